// The CW club and member-number contests beside the log: the FOC marathon's repeat and
// country bonuses, the CWops and QCWA checks in their order, ARCI's member points and power
// multiplier, the AG CW, DIG and HSC member numbers, the XMAS serial in the printed line and
// the CWJF MM points of North and South American stations.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/log_items.h"
#include "contest/rules_kit.h"
#include "contests/regional/c_cw_clubs.h"
#include "contests/regional/c_member_clubs.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/startup_settings.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Fixture for the CW club rules. Tables given to Run check whole contacts with points, multipliers
// and score, while Load and Worked serve the checks made directly on a rules object.
class CwClubRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"north_america.dat"});
        station->InitCountry();
    }
    // Turns the global lookup option off after each test, also when an expectation failed, so a
    // test may switch it on without restoring it.
    void TearDown() override {
        gCallHistoryLookup = false;
        RulesHarness::TearDown();
    }
    // The cast gives null unless the loaded contest uses the class asked for. One class can serve
    // several contest names, so both the name and the class are given.
    template <class Rules>
    Rules& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<Rules*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    // These contacts do not pass through the log, so the country prefix is filled in here for the
    // rules that read it. A call without a country gets an empty prefix.
    std::shared_ptr<Contact> Worked(const QString& call, double kHz = 14025, const QString& mode = QStringLiteral("CW")) {
        auto c = Make(call, QStringLiteral("2026-11-28 10:00"), kHz, mode);
        c->SetCountryPrefix(c->CountryObject() ? c->CountryObject()->CountryPrefix() : QString());
        return c;
    }
};

// The score is the points alone: 8 + 3 + 0 + 3 + 1 + 1 + 1 + 11 + 6 + 1 + 2 = 37, although three
// countries and one continent are counted beside it. G4FOC brings no new country, so its 2 are the
// ordinary point and the extra one.
TEST_F(CwClubRulesTest, TheFocMarathonPaysCountriesContinentsAndTheFifthAndSixthContact) {
    Run(R"(
me W1AW cq=5 itu=8 sent=1234
contest FOCCW
# a new country on a new continent: 3 + 5
qso 10:00 | 14025 | CW | DL1AA | Exchange1=100  | 8 | 110 |
qso 10:01 | 14025 | CW | G3AA  | Exchange1=200  | 3 | 100 |
# no member: nothing, and Italy stays unworked for the next contact
qso 10:02 | 14025 | CW | I1AA  | Exchange1=9999 | 0 | 000 |
qso 10:03 | 7025  | CW | I1AB  | Exchange1=300  | 3 | 100 |
qso 10:04 | 14025 | CW | PY1AA | Exchange1=0    |   |     | Missing/Invalid FOC Number
# the same member again: the fifth contact 1 + 10, the sixth 1 + 5, the seventh 1
qso 10:05 | 7025  | CW | DL1AA | Exchange1=100  | 1 | 000 |
qso 10:06 | 3525  | CW | DL1AA | Exchange1=100  | 1 | 000 |
qso 10:07 | 1825  | CW | DL1AA | Exchange1=100  | 1 | 000 |
qso 10:08 | 21025 | CW | DL1AA | Exchange1=100  | 11 | 000 |
qso 10:09 | 28025 | CW | DL1AA | Exchange1=100  | 6 | 000 |
qso 10:10 | 50090 | CW | DL1AA | Exchange1=100  | 1 | 000 |
# the club station scores a point more
qso 10:11 | 14025 | CW | G4FOC | Exchange1=1    | 2 | 000 |
cab 1234 / 0001
total points=37 m1=3 m2=1 m3=0 score=37
)");
}

// The name is checked before the location or number. K1AA on a second band adds a point but no
// multiplier, so five points and four calls give 20.
TEST_F(CwClubRulesTest, CwopsChecksNameThenLocationOrMemberNumber) {
    Run(R"(
me W1AW cq=5 itu=8 sent=JOE_CT
contest CWOPS
qso 10:00 | 14025 | CW | K1AA  | Name=BOB Exchange1=CT    | 1 | 100 |
# a DX member gives the number, a DX non-member its country prefix (the space bar's)
qso 10:01 | 14025 | CW | DL1AA | Name=HANS Exchange1=1234 | 1 | 100 |
qso 10:02 | 14025 | CW | G3AA  | Name=TOM                 | 1 | 100 |
qso 10:03 | 14025 | CW | I1AA  | Name=UGO Exchange1=DL    |   |     | Invalid Exchange, log with country prefix: I
qso 10:04 | 14025 | CW | KH6AA | Name=AL                  | 1 | 100 |
qso 10:05 | 14025 | CW | JA1AA | Exchange1=JA             |   |     | Missing Exchange
qso 10:06 | 14025 | CW | JA1AA | Name=123 Exchange1=JA    |   |     | Invalid Exchange
qso 10:07 | 14025 | CW | K2AA  | Name=AL                  |   |     | Missing Exchange
qso 10:08 | 7025  | CW | K1AA  | Name=BOB Exchange1=CT    | 1 | 000 |
cab99 "W1AW            JOE          CT    K1AA            BOB        CT        "
total points=5 m1=4 m3=0 score=20
)");
    // The same class also serves FOCBWQP and CWOPSOPEN, where it asks for other things, so each is
    // loaded under its own name.
    auto& cwops = Load<CCWOPS>(QStringLiteral("FOCBWQP"));
    // Here the number may be left out, but if it is given it has to be numeric. The name is always
    // required, and a valid number does not make up for it.
    const struct {
        const char* name;
        const char* number;
        const char* error;
    } bwqp[] = {{"BOB", "", ""}, {"BOB", "123", ""}, {"BOB", "ABC", "Invalid Exchange"}, {"", "123", "Missing Exchange"}};
    for (const auto& k : bwqp) {
        auto c = Worked(QStringLiteral("DL1AA"));
        c->Setname(QString::fromLatin1(k.name));
        c->SetExchange1(QString::fromLatin1(k.number));
        EXPECT_EQ(cwops.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.name << "/" << k.number;
    }
    auto& open = Load<CCWOPS>(QStringLiteral("CWOPSOPEN"));
    auto c = Worked(QStringLiteral("DL1AA"));
    c->Setname(QStringLiteral("HANS"));
    // The open contest accepts the name without Exchange1 but insists on a serial number; setting
    // it is all that is needed for the contact to pass.
    EXPECT_EQ(open.QsoErrorString(*c), "Missing/Invalid Serial #");
    c->SetNR(7);
    EXPECT_EQ(open.QsoErrorString(*c), "");
}

// 2 + 5 + 4 = 11 points, two countries and one state, so 11 x (2 + 1) x 7 = 231. JA1AA gets 5 for
// its member number where another continent alone would give 4.
TEST_F(CwClubRulesTest, ArciMembersScoreFiveAndAQrpLogTimesSeven) {
    // Lookup and power category are set before the table runs: MA has to be known when its contact
    // is checked, and the factor of 7 depends on the category.
    AddLookup("50S13P", "MA", "MA");
    log->SetPowerCategory(QStringLiteral("QRP"));
    Run(R"(
me W1AW cq=5 itu=8 sent=CT_5W
contest ARCI
qso 10:00 | 14025 | CW | K1AA  | Exchange1=MA Power=5W   | 2 | 010 |
qso 10:01 | 14025 | CW | JA1AA | Exchange1=JA Power=1234 | 5 | 100 |
qso 10:02 | 14025 | CW | DL1AA | Power=5W                | 4 | 100 |
qso 10:03 | 14025 | CW | K2AA  | Power=5W                |   |     | Missing/Invalid State
qso 10:04 | 14025 | CW | VE3AA | Exchange1=XX Power=5W   |   |     | Missing/Invalid Province
total points=11 m1=2 m2=1 m3=0 score=231
)");
}

// With everything empty the location is reported first, then the year, then the name. The test
// fills them in that order, so each call shows the next refusal.
TEST_F(CwClubRulesTest, QcwaRefusesInOrderAndWritesTheWholeSentExchange) {
    // The category is what makes the Cabrillo line end in a transmitter number further down.
    SetMe(QStringLiteral("W1AW sent=1965_ROBERT_CT category=MULTI-MULTI"));
    auto& qcwa = Load<CQCWAQSO>(QStringLiteral("QCWAQSO"));
    auto c = Worked(QStringLiteral("K1AA"));
    EXPECT_EQ(qcwa.QsoErrorString(*c), "Missing or Invalid Exchange");
    c->SetExchange1(QStringLiteral("MA"));
    EXPECT_EQ(qcwa.QsoErrorString(*c), "Missing Year Exchange");
    // With only the location filled in, the contact is still incomplete and pays nothing;
    // complete, it pays 2 on CW and 1 on phone.
    EXPECT_EQ(qcwa.ComputePoints(*c), 0);
    c->SetMiscText(QStringLiteral("1960"));
    EXPECT_EQ(qcwa.QsoErrorString(*c), "Missing Name Exchange");
    c->Setname(QStringLiteral("BOB"));
    EXPECT_EQ(qcwa.QsoErrorString(*c), "");
    EXPECT_EQ(qcwa.ComputePoints(*c), 2);
    c->SetMode(QStringLiteral("USB"));
    EXPECT_EQ(qcwa.ComputePoints(*c), 1);
    // A multi-multi log names the transmitter by its networked computer, as the other club
    // contests do.
    c->SetContactNetworkedCompNr(3);
    EXPECT_EQ(qcwa.CabrilloString(*c), "W1AW            1965 ROBERT CT K1AA            1960 BOB             MA    3");
    // Another location is another contact.
    EXPECT_EQ(qcwa.DupeSqlString(*c), " and exchange1 = 'MA' ");
    // A quote in the field is doubled, so that O'X stays one SQL string and does not end it early.
    c->SetExchange1(QStringLiteral("O'X"));
    EXPECT_EQ(qcwa.DupeSqlString(*c), " and exchange1 = 'O''X' ");
}

// Member 1234 counts once per band: DL4AA repeats it on 7025 for a point only, DL5AA brings it on
// 3525. That makes 4 x 2 = 8. NR=0 is treated as a missing serial.
TEST_F(CwClubRulesTest, AgcwCountsMemberNumbersNotNonMembers) {
    Run(R"(
me DL1ABC cq=14 itu=28 sent=001_NM
contest AGCW
qso 10:00 | 7025 | CW | DL1AA | NR=5 Exchange1=1234 | 1 | 100 |
qso 10:01 | 7025 | CW | DL2AA | NR=6 Exchange1=NM   | 1 | 000 |
qso 10:02 | 7025 | CW | DL3AA | NR=0 Exchange1=NM   |   |     | Missing/Invalid Serial #
qso 10:03 | 7025 | CW | DL3AA | NR=7                |   |     | Missing Exchange
qso 10:04 | 7025 | CW | DL3AA | NR=7 Exchange1=X1   |   |     | Invalid Exchange
qso 10:05 | 7025 | CW | DL4AA | NR=8 Exchange1=1234 | 1 | 000 |
qso 10:06 | 3525 | CW | DL5AA | NR=9 Exchange1=1234 | 1 | 100 |
total points=4 m1=2 m3=0 score=8
)");
    // The space bar: a call neither logged nor in the call history gets "NM" only with the
    // call-history lookup on.
    auto& agcw = Load<CAGCW>(QStringLiteral("AGCW"));
    QLineEdit box;
    auto c = Worked(QStringLiteral("DL9ZZ"));
    // The option is still off here, so an unknown station leaves the box empty.
    agcw.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.text(), "");
    gCallHistoryLookup = true;
    agcw.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.text(), "NM");
}

// The number 100 counts once in the contest, but G counts again on 7025. With DL that makes three
// countries, so 31 x (1 + 3) = 124.
TEST_F(CwClubRulesTest, DigMembersScoreTenAndCountriesCountPerBand) {
    Run(R"(
me DL1ABC cq=14 itu=28 sent=1234
contest DIGCW
qso 11:00 | 14025 | CW | G3AA  | Sect=100 | 10 | 110 |
# member 0 scores as a member, but is no multiplier
qso 11:01 | 14025 | CW | G3AB  | Sect=0   | 10 | 000 |
qso 11:02 | 14025 | CW | DL2AA |          | 1  | 010 |
qso 11:03 | 14025 | CW | DL3AA | Sect=A12 |    |     | Invalid Exchange
# the same country on another band counts again
qso 11:04 | 7025  | CW | G3AC  | Sect=100 | 10 | 010 |
total points=31 m1=1 m2=3 m3=0 score=124
)");
}

// The first entry window as the session contests set it up.
class CwClubSessionWindow : public RulesKit::SessionWindowServices {
public:
    // Decides whether the rules set up a session: with this starting value they do, with the 46000
    // the test puts in later they leave the session alone.
    double resetDupesTime = 2;
    QString sntText;
    // A count and not a flag, so that a second reset of the dupes would be noticed.
    int resets = 0;
    double ResetDupesTime() const override { return resetDupesTime; }
    void SetSNTText(const QString& text) override { sntText = text; }
    void ResetDupes() override { ++resets; }
};

// The rules reach the entry window only through the global pointer, so the recording window is
// installed before the contest is loaded and EntryWindowInfo is called.
TEST_F(CwClubRulesTest, HscSetsUpTwoHourSessionsFromOneOClockOnce) {
    CwClubSessionWindow window;
    // Kept and put back at the end, since this global may be changed by the session contest and
    // would then affect later tests.
    const bool multsBefore = gMultsEverySession;
    // exchange installs the window and returns the former pointer in one step.
    RulesKit::SessionWindowServices* before = std::exchange(RulesKit::gSessionWindow, &window);
    auto& hsc = Load<CHSCCW>(QStringLiteral("HSCCW"));
    LogItems items;
    hsc.EntryWindowInfo(items);
    EXPECT_EQ(window.sntText, "0100/200");
    EXPECT_EQ(window.resets, 1);
    // A session already set is left as it is.
    window.resetDupesTime = 46000;
    // Emptied first, so that an empty text after the second call proves that nothing was written;
    // the reset count has to stay at 1 too.
    window.sntText.clear();
    hsc.EntryWindowInfo(items);
    EXPECT_EQ(window.sntText, "");
    EXPECT_EQ(window.resets, 1);
    // Put back before the local window goes out of scope, as the pointer would otherwise outlive
    // it.
    RulesKit::gSessionWindow = before;
    gMultsEverySession = multsBefore;
    auto& agcw = Load<CAGCW>(QStringLiteral("AGCW"));
    EXPECT_EQ(agcw.DefaultContestExchange(*log), "001 NM/AGCW_nr");
}

// A number marks a member and pays 5, NM pays 1. Any other text is invalid, while an empty field
// is reported as missing.
TEST_F(CwClubRulesTest, HscMembersScoreFiveNonMembersOne) {
    Run(R"(
me DL1ABC cq=14 itu=28 sent=NM
contest HSCCW
qso 12:00 | 14025 | CW | G3BA  | Exchange1=NM   | 1 | 000 |
qso 12:01 | 14025 | CW | G3BB  | Exchange1=1234 | 5 | 000 |
qso 12:02 | 14025 | CW | G3BC  | Exchange1=ABC  |   |     | Invalid Exchange
qso 12:03 | 14025 | CW | G3BC  |                |   |     | Missing Exchange
)");
}

// The entry window in focus as far as the status line goes.
class CwClubStatusWindow : public EntryWindowServices {
public:
    // Collects every text in order, so a test can tell no warning, one warning and repeated
    // warnings apart.
    QStringList status;
    void SetStatusBarText(const QString& text, const QString&) override { status << text; }
    // This and the two colour methods do nothing, because the test reads only the status texts.
    QString CallOrSpot() const override { return {}; }
    void SetDupeColor() override {}
    void SetMultColor() override {}
};

// The warning and the refusal take separate ways: the check returns an empty string in every row,
// so the contact is logged, and the hint goes to the window behind gEntryWindow1.
TEST_F(CwClubRulesTest, XmasWarnsAboutAGermanDokOnTheStatusLineAndLogsAnyway) {
    CwClubStatusWindow window;
    EntryWindowServices* before = std::exchange(gEntryWindow1, &window);
    SetMe(QStringLiteral("DL1ABC sent=B01"));
    auto& xmas = Load<CXMAS>(QStringLiteral("XMAS"));
    // A null warning stands for an untouched status line: a full DOK such as B01 needs no hint,
    // and a station outside Germany may leave the field empty.
    const struct {
        const char* call;
        const char* dok;
        const char* warning;
    } cases[] = {{"DL2AA", "", "DL station non DARC member"},
                 {"DL2AA", "B", "DL station with DOK length 1"},
                 {"DL2AA", "12", "DOK with only numbers"},
                 {"DL2AA", "B01", nullptr},
                 {"G3AA", "", nullptr}};
    for (const auto& k : cases) {
        // Cleared for each row, because the whole list is compared and an earlier warning would
        // count against the next row.
        window.status.clear();
        auto c = Worked(QString::fromLatin1(k.call));
        c->SetSect(QString::fromLatin1(k.dok));
        EXPECT_EQ(xmas.QsoErrorString(*c), "") << k.call << " " << k.dok;
        EXPECT_EQ(window.status, k.warning ? QStringList{QString::fromLatin1(k.warning)} : QStringList())
            << k.call << " " << k.dok;
    }
    // The window is local to the test, so the former pointer has to be back before it is
    // destroyed.
    gEntryWindow1 = before;
}

// A station outside Germany sends a serial number. It is set to the right in four columns, so 999
// has one blank more before it than 1000, and the call that follows starts in the same column for
// both.
TEST_F(CwClubRulesTest, XmasPrintsTheSentSerialInItsWidth) {
    SetMe(QStringLiteral("G3ABC sent=001"));
    auto& xmas = Load<CXMAS>(QStringLiteral("XMAS"));
    auto c = Worked(QStringLiteral("DL1AA"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetSect(QStringLiteral("B01"));
    c->SetSentNR(999);
    EXPECT_TRUE(xmas.GenericPrintString(*c).contains(QStringLiteral("G3ABC        599  999  DL1AA")))
        << xmas.GenericPrintString(*c).toStdString();
    c->SetSentNR(1000);
    EXPECT_TRUE(xmas.GenericPrintString(*c).contains(QStringLiteral("G3ABC        599 1000  DL1AA")))
        << xmas.GenericPrintString(*c).toStdString();
    // A DL station's DOK counts, another station's field never does.
    EXPECT_EQ(xmas.MultSqlString2(*c), "Sect = 'B01'");
    // The field of G3AA holds a value, yet no multiplier comes of it, since only a DL station's
    // field is taken as a DOK.
    auto g = Worked(QStringLiteral("G3AA"));
    g->SetSect(QStringLiteral("5"));
    EXPECT_EQ(xmas.MultSqlString2(*g), "EXIT");
}

// From Brazil the own country pays 1, another South American country 2, North America 3 and the
// suffix /QRP 5. SA/C is accepted but pays only the 2 of its country. 1 + 2 + 3 + 5 + 1 = 12
// points with five different prefixes give 60.
TEST_F(CwClubRulesTest, CwjfCountsOnlyTheAmericas) {
    Run(R"(
me PY1ABC cq=11 itu=15 sent=SA
contest CWJFMM
qso 10:00 | 14025 | CW | PY2AA | Sect=SA     | 1 | 100 |
qso 10:01 | 14025 | CW | LU1AA | Sect=SA/C   | 2 | 100 |
qso 10:02 | 14025 | CW | W1AA  | Sect=NA     | 3 | 100 |
qso 10:03 | 14025 | CW | LU2AA | Sect=SA/QRP SNT=599 RCV=599 | 5 | 100 |
cab99 "PY1ABC        599 SA      LU2AA        599 SA/QRP   "
# the space bar gives the continent
qso 10:04 | 14025 | CW | PY3AA |             | 1 | 100 |
qso 10:05 | 14025 | CW | PY4AA | Sect=SA/X   |   |     | After / : M, YL, QRP or Empty
qso 10:06 | 14025 | CW | PY4AA | Sect=EU     |   |     | Start Exchange: SA or NA
qso 10:07 | 14025 | CW | DL1AA | Sect=EU     |   |     | Only American stations allowed
total points=12 m1=5 m3=0 score=60
)");
    auto& cwjf = Load<CCWJFMM>(QStringLiteral("CWJFMM"));
    auto dl = Worked(QStringLiteral("DL1AA"));
    // A station outside the Americas is refused in three places: as an error in the table, as not
    // workable here, and with 0 points.
    EXPECT_FALSE(cwjf.IsWorkable(*dl));
    EXPECT_EQ(cwjf.ComputePoints(*dl), 0);
}

// Own country, own continent and South America pay 1, 2 and 3 here as well, and /M pays 5. Only
// PY1 and LU1 count as prefixes, so 11 x 2 = 22.
TEST_F(CwClubRulesTest, CwjfFromNorthAmericaCountsSouthAmericanPrefixesOnly) {
    Run(R"(
me W1AW cq=5 itu=8 sent=NA
contest CWJFMM
qso 10:00 | 14025 | CW | K1AA  | Sect=NA   | 1 | 000 |
qso 10:01 | 14025 | CW | VE3AA | Sect=NA   | 2 | 000 |
qso 10:02 | 14025 | CW | PY1AA | Sect=SA   | 3 | 100 |
qso 10:03 | 14025 | CW | LU1AA | Sect=SA/M | 5 | 100 |
total points=11 m1=2 m3=0 score=22
)");
}

}  // namespace
