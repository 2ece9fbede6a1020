// The Norwegian and Spanish national contests beside the log: who may work whom, the county of
// a call's suffix, the session windows in which a multiplier counts again, the exchange checks
// in their order and the printed and Cabrillo lines.

#include <gtest/gtest.h>

#include <QDateTime>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "contest/log_items.h"
#include "contests/regional/c_cncw.h"
#include "contests/regional/c_nrrl.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The worldwide test countries and Norway, Svalbard, Jan Mayen, Sweden, the Balearic Islands,
// Ceuta and Melilla.
class NorwaySpainRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"norway_spain.dat"});
        station->InitCountry();
    }
    void TearDown() override {
        // The sources are globals, so a session plan set by one test has to be taken out here
        // before the next one runs without a plan.
        DBInterface::gResetDupesTimeSource = nullptr;
        DBInterface::gTourDurationMinSource = nullptr;
        RulesHarness::TearDown();
    }
    IContest& Rules() { return *contest->contestobj(); }
    // Sessions of the given length, the current one from the given time of the contest Saturday.
    void Sessions(QTime start, int minutes) {
        const QDateTime at(QDate(2026, 11, 28), start, Qt::UTC);
        // Captured by value, because the functions stay in the globals after this call has ended
        // and its locals are gone.
        DBInterface::gResetDupesTimeSource = [at] { return at; };
        DBInterface::gTourDurationMinSource = [minutes] { return minutes; };
    }
    std::shared_ptr<Contact> At(const QString& call, QTime time, double kHz = 3550) {
        auto c = Make(call, QStringLiteral("10:00"), kHz, QStringLiteral("CW"));
        // The time given to Make is replaced here with one exact to the second, which the tests at
        // session boundaries need.
        c->SetTimestamp(QDateTime(QDate(2026, 11, 28), time, Qt::UTC));
        return c;
    }
};

// One letter after the slash names the county; G, two letters or a missing suffix give none. For
// JW and JX calls the prefix decides, even against a suffix: JX7A/A is JAN, though /A on an LA
// call is OSL.
TEST_F(NorwaySpainRulesTest, NrrlCountyOfTheCallSuffix) {
    SetMe(QStringLiteral("LA1AB sent=BUS"));
    LoadContest(QStringLiteral("NRRLFYLKE"));
    // FylkeFromCall and BigGrid are called on the concrete class. A cast to a reference throws
    // when the type does not fit, so a wrong contest would fail the test here.
    auto& nrrl = dynamic_cast<CNRRL&>(Rules());
    const struct {
        const char* call;
        const char* county;
    } cases[] = {
        {"LA2AB/A", "OSL"}, {"LA2AB/Z", "VES"}, {"LA2AB/H", "TEL"}, {"LA2AB/G", ""},
        {"LA2AB", ""},      {"LA2AB/AA", ""},   {"JW5X", "SVA"},    {"JX7A/A", "JAN"},
    };
    for (const auto& k : cases) {
        auto c = At(QString::fromLatin1(k.call), QTime(10, 0));
        EXPECT_EQ(nrrl.FylkeFromCall(*c), QString::fromLatin1(k.county)) << k.call;
    }
    // Without a county, and for the own county, no multiplier; the own county is not kept.
    auto g = At(QStringLiteral("LA2AB/G"), QTime(10, 0));
    EXPECT_EQ(Rules().MultSqlString(*g), QStringLiteral("EXIT"));
    // The own county comes from the station's sent exchange, BUS, and the suffix F stands for it.
    // Sect has to be empty afterwards, so that the contact is not stored with a county that does
    // not count.
    auto own = At(QStringLiteral("LA2AB/F"), QTime(10, 0));
    EXPECT_EQ(Rules().MultSqlString(*own), QStringLiteral("EXIT"));
    EXPECT_EQ(own->Sect(), QString());
    // No session plan: the county counts once.
    auto a = At(QStringLiteral("LA2AB/A"), QTime(10, 0));
    EXPECT_EQ(Rules().MultSqlString(*a), QStringLiteral("Sect = 'OSL'"));
    EXPECT_EQ(nrrl.BigGrid(QStringLiteral("LA")), QStringLiteral("JP"));
    EXPECT_FALSE(Rules().IsWorkable(*At(QStringLiteral("SM5AA"), QTime(10, 0))));
    EXPECT_TRUE(Rules().IsWorkable(*At(QStringLiteral("JW5X"), QTime(10, 0))));
}

// The plan is carried on in both directions from the one known start, in steps of its length. From
// 11:00 with 120 minutes, 09:30 falls in the session from 09:00, one second before 09:00 belongs
// to the one from 07:00, and 13:00 opens the next. The queries include both bounds, so the end is
// written one second before the next start; with times in whole seconds no contact falls into two
// sessions or between them.
TEST_F(NorwaySpainRulesTest, NrrlSessionWindowsAreHalfOpen) {
    SetMe(QStringLiteral("LA1AB sent=BUS"));
    LoadContest(QStringLiteral("NRRLFYLKE"));
    Sessions(QTime(11, 0), 120);
    const struct {
        QTime at;
        const char* window;
    } cases[] = {
        // an earlier session when the log is rescored
        {QTime(9, 30), "TS >= '2026-11-28 09:00:00' and TS <= '2026-11-28 10:59:59'"},
        {QTime(9, 0), "TS >= '2026-11-28 09:00:00' and TS <= '2026-11-28 10:59:59'"},
        {QTime(8, 59, 59), "TS >= '2026-11-28 07:00:00' and TS <= '2026-11-28 08:59:59'"},
        // the first second of the current session is in it, not before it
        {QTime(11, 0), "TS >= '2026-11-28 11:00:00' and TS <= '2026-11-28 12:59:59'"},
        {QTime(11, 30), "TS >= '2026-11-28 11:00:00' and TS <= '2026-11-28 12:59:59'"},
        // past the current session before the window's clock moved the plan on
        {QTime(13, 0), "TS >= '2026-11-28 13:00:00' and TS <= '2026-11-28 14:59:59'"},
    };
    for (const auto& k : cases) {
        auto c = At(QStringLiteral("LA2AB/A"), k.at);
        EXPECT_EQ(Rules().MultSqlString(*c), QStringLiteral("Sect = 'OSL' and ") + QString::fromLatin1(k.window))
            << k.at.toString().toStdString();
    }
    // A plan without a length: the time before the current start, and from it.
    Sessions(QTime(11, 0), 0);
    EXPECT_EQ(Rules().MultSqlString(*At(QStringLiteral("LA2AB/A"), QTime(9, 30))),
              QStringLiteral("Sect = 'OSL' and TS < '2026-11-28 11:00:00'"));
    EXPECT_EQ(Rules().MultSqlString(*At(QStringLiteral("LA2AB/A"), QTime(11, 0))),
              QStringLiteral("Sect = 'OSL' and TS >= '2026-11-28 11:00:00'"));
}

// OSL counts at 09:30 and again at 11:00, in a new session, but not at 11:30; at 11:31 the other
// band makes it new. With SVA and OPP that gives 5 multipliers, and 6 contacts of 2 points make 12
// x 5 = 60. The band check works with outer limits: 3499 and 7401 are refused, and 5300 between
// them is taken.
TEST_F(NorwaySpainRulesTest, NrrlFylkeCountsEachCountyOncePerSession) {
    // The plan has to be in place before the table runs, as the multiplier queries ask for it
    // while the rows are scored.
    Sessions(QTime(11, 0), 120);
    Run(R"(
me LA1AB sent=BUS
contest NRRLFYLKE
lookup FYLKE OSL=OSL OPP=OPP SVA=SVA
# two points a contact; the county of the call's suffix once per band and mode in a session
qso 09:30 | 3550 | CW | LA2AB/A | MiscText=OSL | 2 | 100 |
qso 11:00 | 3550 | CW | LA3AB/A | MiscText=OSL | 2 | 100 |
qso 11:30 | 3550 | CW | LA4AB/A | MiscText=OSL | 2 | 000 |
qso 11:31 | 7010 | CW | LA4AB/A | MiscText=OSL | 2 | 100 |
qso 11:32 | 3550 | CW | JW9ABC  | MiscText=SVA | 2 | 100 |
# the checks in their order
qso 11:33 | 3550 | CW | SM5AA   | MiscText=OSL |   |     | Only LA, JX, JW stations can be worked.
qso 11:33 | 3499 | CW | LA5AB/E | MiscText=OSL |   |     | QSO on wrong band! Use 80m or 40m bands only.
qso 11:33 | 7401 | CW | LA5AB/E | MiscText=OSL |   |     | QSO on wrong band! Use 80m or 40m bands only.
qso 11:33 | 3550 | CW | LA5AB/E |              |   |     | Missing Exchange!
qso 11:33 | 3550 | CW | LA5AB/E | MiscText=XYZ |   |     | Not a valid Fylke
qso 11:34 | 5300 | CW | LA5AB/E | MiscText=OPP | 2 | 100 |
total points=12 m1=5 score=60
)");
    // The own station changes and the contest stays loaded. LA2AB/A with OSL is a valid contact
    // for an LA station, so the message comes from the check on the own country.
    SetMe(QStringLiteral("DL1ABC sent=BUS"));
    auto c = At(QStringLiteral("LA2AB/A"), QTime(12, 0));
    c->SetMiscText(QStringLiteral("OSL"));
    EXPECT_EQ(Rules().QsoErrorString(*c), QStringLiteral("This contest is for LA, JX, JW stations only."));
}

// The row with serial 0 and the malformed JP5A fails on two counts and reports the serial, so that
// check is the earlier one. JP50 counts on CW and again on LSB in the same band, and 4 contacts of
// 2 points make 8 x 2 = 16.
TEST_F(NorwaySpainRulesTest, NrrlVinterChecksTheLocatorAndSerial) {
    Run(R"(
me LA1AB sent=001 grid=JO59JW mode=MIXED
contest NRRLVINTER
# the four-character locator once per band and mode; the own square is none
qso 10:00 | 3550 | CW  | LA2AB | NR=1 SentNR=1 GridSquare=JP50 | 2 | 100 |
cab 001 / 001 JP50
qso 10:01 | 3550 | CW  | LA3AB | NR=2 SentNR=2 GridSquare=JP50 | 2 | 000 |
qso 10:02 | 3700 | LSB | LA3AB | NR=3 SentNR=3 GridSquare=JP50 | 2 | 100 |
qso 10:03 | 3550 | CW  | LA4AB | NR=4 SentNR=4 GridSquare=JO59 | 2 | 000 |
qso 10:04 | 3550 | CW  | LA5AB | NR=5 GridSquare=IP90          |   |     | Wrong Grid! Valid Grids: JO, JP, JQ, KQ, IQ and KP
qso 10:04 | 3550 | CW  | LA5AB | NR=5 GridSquare=JP50AB        |   |     | 4 character grid required!
qso 10:04 | 3550 | CW  | LA5AB | NR=5 GridSquare=JP5A          |   |     | Wrong format grid. Format = AA##AA
qso 10:04 | 3550 | CW  | LA5AB | NR=0 GridSquare=JP5A          |   |     | Missing Serial Number!
qso 10:04 | 3550 | CW  | LA5AB | NR=0 GridSquare=JP50          |   |     | Missing Serial Number!
total points=8 m1=2 score=16
)");
}

TEST_F(NorwaySpainRulesTest, NrrlPrintedAndCabrilloLines) {
    SetMe(QStringLiteral("LA1AB sent=BUS grid=JO59JW"));
    LoadContest(QStringLiteral("NRRLFYLKE"));
    auto c = At(QStringLiteral("LA2AB/A"), QTime(10, 5), 3550.5);
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("579"));
    // Differs from the station's BUS, and the lines below print AKE: the county sent is the one
    // kept with the contact, not the present setting.
    c->SetExchange1(QStringLiteral("AKE"));
    c->SetMiscText(QStringLiteral("OSL"));
    c->SetSect(QStringLiteral("OSL"));
    c->SetPoints(2);
    c->SetIsMultiplier1(1);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("LA1AB         599 AKE  LA2AB/A       579 OSL  "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261128 1005") + "     3550.50" + "   CW" + " LA1AB       " + "  599" + " AKE " +
                  "  LA2AB/A        " + "  579" + "  OSL" + "  OSL" + "    2" + " ");
    // A contact without points gets DUPE after the points, and its multiplier column is filled
    // with blanks, so the columns behind it keep their place.
    c->SetIsMultiplier1(0);
    c->SetPoints(0);
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261128 1005") + "     3550.50" + "   CW" + " LA1AB       " + "  599" + " AKE " +
                  "  LA2AB/A        " + "  579" + "  OSL" + "     " + "    0" + " DUPE" + " ");

    LoadContest(QStringLiteral("NRRLVINTER"));
    auto v = At(QStringLiteral("LA2AB"), QTime(10, 5), 7010);
    v->SetSNT(QStringLiteral("599"));
    v->SetRCV(QStringLiteral("579"));
    v->SetSentNR(7);
    v->SetNR(12);
    v->SetGridSquare(QStringLiteral("JP50"));
    v->SetSect(QStringLiteral("JP50"));
    v->SetPoints(2);
    v->SetIsMultiplier1(1);
    // The blanks around the comment are trimmed: the printed line ends with one separating blank
    // and the text.
    v->SetComment(QStringLiteral("  hi "));
    EXPECT_EQ(Rules().CabrilloString(*v), QStringLiteral("LA1AB         599 JO59  007    LA2AB         579 JP50    012  "));
    const QString tail = QStringLiteral("  LA2AB          ") + "  579" + " 012 JP50   " + " JP50" + "    2" + " hi";
    const QString head = QStringLiteral("20261128 1005") + "     7010.00" + "   CW" + " LA1AB       " + "  599";
    EXPECT_EQ(Rules().GenericPrintString(*v), head + " 007" + " JO59" + tail);
    // The sent serial has a field of four characters: 7 prints as a blank and 007, while 1234
    // fills the field, so the text on both sides stays the same.
    v->SetSentNR(1234);
    EXPECT_EQ(Rules().GenericPrintString(*v), head + "1234" + " JO59" + tail);
}

// Here m1 is the provinces and m2 the districts. O, B, TO, IB and SMR on 40 m and O again on 80 m
// make 6; EA1, EA3 and EA6 on 40 m and EA1 again on 80 m make 4, so 8 points x (6 + 4) = 80. The
// own M and EA4 are left out, which is why TO brings a province but no district.
TEST_F(NorwaySpainRulesTest, CncwCountsProvincesAndDistrictsButNeverTheOwn) {
    Run(R"(
me EA4ABC sent=M
contest CNCW
lookup CNCW O=O B=B TO=TO M=M LU=LU IB=IB SMR=SMR OVI=O
# a point a Spanish contact; the province once a band, the district (EA1 to EA9) once a band
qso 16:10 | 7020 | CW | EA1AA   | Sect=O   | 1 | 110 |
cab M / O
qso 16:11 | 7020 | CW | EA3AA   | Sect=B   | 1 | 110 |
# the own district, then the own province
qso 16:12 | 7020 | CW | EA4BB   | Sect=TO  | 1 | 100 |
qso 16:13 | 7020 | CW | EA4CC   | Sect=M   | 1 | 000 |
# a mobile station scores but counts nothing
qso 16:14 | 7020 | CW | EA1BB/M | Sect=LU  | 1 | 000 |
qso 16:15 | 7020 | CW | EA6AA   | Sect=IB  | 1 | 110 |
# a known abbreviation becomes its key; a section of no district is no district
qso 16:16 | 3550 | CW | EA1CC   | Sect=OVI | 1 | 110 |
cab M / O
qso 16:17 | 7020 | CW | EA0JC   | Sect=SMR | 1 | 100 |
qso 16:18 | 7020 | CW | EA5AA   | Sect=XX  |   |     | Missing/Invalid Section!
qso 16:18 | 7020 | CW | DL1AA   | Sect=M   |   |     | Only EA stations allowed!
total points=8 m1=6 m2=4 score=80
)");
    const struct {
        const char* province;
        const char* district;
    } cases[] = {{"O", "EA1"}, {"Z", "EA2"}, {"T", "EA3"}, {"M", "EA4"}, {"V", "EA5"}, {"IB", "EA6"},
                 {"SE", "EA7"}, {"TF", "EA8"}, {"ML", "EA9"}, {"SMR", ""}, {"m", ""}};
    // The district is worked out from the province and not from the call. The table has one
    // province for each of the nine districts; SMR belongs to none, and a lower-case m is not
    // matched, so the caller has to pass capitals.
    for (const auto& k : cases)
        EXPECT_EQ(CCNCW::District(QString::fromLatin1(k.province)), QString::fromLatin1(k.district)) << k.province;
    auto dl = At(QStringLiteral("DL1AA"), QTime(16, 20));
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    // ComputePoints gives 0 for a station that may not be worked, so its result does not depend on
    // IsWorkable having been asked first.
    EXPECT_EQ(Rules().ComputePoints(*dl), 0);
}

// 33044 counts on 20 m and again on 40 m, and 01001 and 52001 bring the codes to 4; with 6
// contacts that makes 6 x 4 = 24. A code needs five digits, and its limits show in pairs: 01001
// passes and 01000 does not, 52001 passes and 52002 does not. The code is not matched with the
// call, as 33044 is taken from both EA1AA and EA9AA.
TEST_F(NorwaySpainRulesTest, CmeCountsTheIneCodesOfSpanishStations) {
    Run(R"(
me EA4ABC sent=28079
contest CME
# a point a contact; the INE code of a Spanish station once a band
qso 18:30 | 14250 | USB | EA1AA | Exchange1=33044 | 1 | 100 |
cab 28079 / 33044
qso 18:31 | 14250 | USB | EA6AA | Exchange1=01001 | 1 | 100 |
qso 18:32 | 14250 | USB | EA8AA | Exchange1=52001 | 1 | 100 |
qso 18:33 | 14250 | USB | EA9AA | Exchange1=33044 | 1 | 000 |
qso 18:34 | 7050  | LSB | EA9AA | Exchange1=33044 | 1 | 100 |
qso 18:35 | 14250 | USB | EA5AA | Exchange1=52002 |   |     | Missing/Invalid INE!
qso 18:35 | 14250 | USB | EA5AA | Exchange1=1001  |   |     | Missing/Invalid INE!
qso 18:35 | 14250 | USB | EA5AA | Exchange1=01000 |   |     | Missing/Invalid INE!
# a station outside Spain sends a serial number and is no multiplier
qso 18:35 | 14250 | USB | F1AA  | Exchange1=12A   |   |     | Only numbers allowed
qso 18:35 | 14250 | USB | F1AA  |                 |   |     | Serial number needed
qso 18:36 | 14250 | USB | F1AA  | Exchange1=12    | 1 | 000 |
cab 28079 / 12
total points=6 m1=4 score=24
)");
    auto f = At(QStringLiteral("F1AA"), QTime(18, 40));
    f->SetExchange1(QStringLiteral("12"));
    EXPECT_EQ(Rules().SpotInfo(*f), QString());
    // In this contest a contact that cannot be a multiplier gives an empty query, where the NRRL
    // contest gives EXIT.
    EXPECT_EQ(Rules().MultSqlString(*f), QString());
    auto ea = At(QStringLiteral("EA1AA"), QTime(18, 40));
    ea->SetSect(QStringLiteral("33044"));
    EXPECT_EQ(Rules().SpotInfo(*ea), QStringLiteral("33044"));
    // The contest's date is fixed, whatever the log's.
    EXPECT_EQ(Rules().StartOfContest(QDateTime(QDate(2026, 11, 28), QTime(10, 0), Qt::UTC)),
              QDateTime(QDate(2008, 8, 14), QTime(18, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(QDateTime(QDate(2026, 11, 28), QTime(10, 0), Qt::UTC)),
              QDateTime(QDate(2008, 8, 15), QTime(18, 0), Qt::UTC));
    // Turns a column list into one string of names and widths, from the entry window or from the
    // log, so that order and width are compared together. A new LogItems for each call keeps the
    // lists from adding up.
    auto columns = [this](bool entry) {
        LogItems items;
        if (entry)
            Rules().EntryWindowInfo(items);
        else
            Rules().LogInfo(items);
        QStringList names;
        // Items are numbered from 1 up to and including Count(), not from 0.
        for (int i = 1; i <= items.Count(); ++i) names << items.item(i).Name() + " " + QString::number(items.item(i).Width());
        return names.join(QStringLiteral(", "));
    };
    EXPECT_EQ(columns(false), QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, "
                                             "IsMultiplier1 400, Points 500"));
    EXPECT_EQ(columns(true), QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700"));
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("18145"));
    // From abroad: the serial number is sent, and shown in its own columns.
    SetMe(QStringLiteral("DL1ABC sent=001"));
    // The station is now outside Spain and the contest has not been loaded again, so the rules
    // have to look at the own country when asked. The sent serial 7 becomes 007, and the proposed
    // exchange changes from 18145 to 001.
    f->SetSentNR(7);
    EXPECT_EQ(Rules().SentExch(*f), QStringLiteral("007"));
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("001"));
    // Compared with the list for a Spanish station, SentNR and Sect are added and Mode shrinks
    // from 500 to 400.
    EXPECT_EQ(columns(false), QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, RCV 500, "
                                             "Exchange1 600, Sect 600, IsMultiplier1 400, Points 500"));
    EXPECT_EQ(columns(true), QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 700"));
}

}  // namespace
