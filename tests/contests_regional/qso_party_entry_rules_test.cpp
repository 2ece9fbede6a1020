// The state QSO parties beside the log: every party's period, in-state test, lists, layout and
// sent exchange, transcribed from the parties' tables; what the space bar puts in the box, how
// a typed exchange becomes the contact's county, state or DX, and the checks before logging.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_qso_party.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The text is parsed without a zone and then only labelled as UTC, so the hours stay as written:
// "2026-11-29 03:30" means 03:30 UTC in whatever zone the tests run.
QDateTime QsoPartyEntryAt(const QString& text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// The fixture keeps one rules object for all parties of a test. Which party it answers for depends
// on the subtype in the log, and whether the entry is inside the area depends on the station. A
// test therefore calls Party and Me first and asks the rules afterwards, and lookup rows have to
// be in the database before an exchange is checked.
class QsoPartyEntryRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        // The harness comes first because it provides the log and the station used in the next
        // lines.
        RulesHarness::SetUp();
        UseCountryFixtures({"north_america.dat", "qso_party_islands.dat"});
        // The start date is a Saturday, the base day of nearly all the parties.
        log->SetStartDate(QsoPartyEntryAt(QStringLiteral("2026-11-28 12:00")));
        // Both flags are globals and outlive a test. Without the reset, a notice shown in one test
        // would keep the next one from seeing it, and a call history switched on would fill boxes
        // that should stay empty.
        gQsoPartyNoticeShown = false;
        gCallHistoryLookup = false;
    }
    void TearDown() override {
        gQsoPartyNoticeShown = false;
        gCallHistoryLookup = false;
        RulesHarness::TearDown();
    }
    // Only the first call loads the contest; later calls change the subtype in the log and return
    // the same object. Two references obtained for different parties are therefore one object, and
    // both answer for the party named last. A test that goes back to an earlier reference has to
    // call Party again with that name.
    CQSOPartyNR& Party(const QString& party) {
        log->SetSubType(party);
        if (!rules) {
            LoadContest(QStringLiteral("QSOPARTY"));
            // The loaded contest owns the object and this pointer only borrows it, so a test that
            // uses Party should not load another contest afterwards.
            rules = dynamic_cast<CQSOPartyNR*>(contest->contestobj().get());
            EXPECT_TRUE(rules);
        }
        return *rules;
    }
    // The own station: call, ARRL section and state.
    void Me(const QString& call, const QString& section, const QString& state) {
        station->SetMyCall(call);
        // The country follows from the call, so it is worked out again whenever the call changes.
        // KH6BB and VE3BB need this: with the country of an earlier call they would not count as
        // stations of Hawaii or Ontario.
        station->InitCountry();
        station->SetARRLSection(section);
        station->SetState(state);
    }
    // The counties of all parties share the type QSOPARTY and are told apart by the subtype. The
    // same county has to be entered once for each party that should know it.
    void County(const QString& party, const QString& abbreviation, const QString& key) {
        Lookup(QStringLiteral("QSOPARTY"), abbreviation, key, party);
    }
    // The abbreviation is what may be typed and the key is what gets stored, as with VE3 and ON.
    // Lists of states and provinces use the list's name as their type and need no subtype.
    void Lookup(const QString& type, const QString& abbreviation, const QString& key, const QString& subType = {}) {
        db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key, SubType) values (?, ?, ?, ?)"),
                    {type, abbreviation, key, subType});
    }
    std::shared_ptr<Contact> Worked(const QString& call) {
        return Make(call, QStringLiteral("18:30"), 7040, QStringLiteral("CW"));
    }
    // The exchange typed into the box, as the entry window hands it over.
    std::shared_ptr<Contact> Typed(CQSOPartyNR& rules, const QString& call, const QString& text, QLineEdit& box) {
        // The parameter rules hides the member of the same name, so the caller passes the object
        // that Party returned.
        auto c = Worked(call);
        box.setText(text);
        // A valid serial keeps the check for a missing number out of the way. A test about serials
        // sets it to 0 after this call.
        c->SetNR(1);
        c->SetExchange1(text.trimmed());
        // The contact already holds the trimmed text when the rules see it. They replace it with
        // the stored key and may rewrite the box too, which is why both are handed over.
        rules.Exchange1Changed(*c, &box);
        return c;
    }
    // It is null until the first call of Party. GoogleTest builds a new fixture for each test, so
    // no test starts with an object of the one before.
    CQSOPartyNR* rules = nullptr;
};

// The period of every party, for a Saturday, a Sunday and a Friday: the base day, start and
// end as the parties' table gives them.
TEST_F(QsoPartyEntryRulesTest, EveryPartyRunsOnItsOwnWeekendHours) {
    // The start time lies on the base day, and the end carries its own weekday because a party can
    // run into the next day or the one after. ZZ is not a party with hours of its own and gets the
    // whole weekend, from Saturday 00:00 to Monday 00:00.
    const struct {
        const char* party;
        const char* base;
        const char* start;
        const char* end;
    } periods[] = {
        {"AL", "Sat", "16:00", "Sun 04:00"},    {"AR", "Sat", "14:00", "Sun 02:00"},
        {"AZ", "Sat", "16:00", "Sun 23:59"},    {"BC", "Sat", "16:00", "Sun 04:00"},
        {"CA", "Sat", "16:00", "Sun 22:00"},    {"CO", "Sat", "12:00", "Sun 04:00"},
        {"CT", "Sat", "00:00", "Sat 23:59"},    {"DE", "Sat", "17:00", "Sun 23:59"},
        {"FL", "Sat", "16:00", "Sun 21:59"},    {"GA", "Sat", "18:00", "Sun 23:59"},
        {"HI", "Sat", "04:00", "Sun 22:00"},    {"IA", "Sat", "14:00", "Sun 23:00"},
        {"ID", "Sat", "19:00", "Sun 19:00"},    {"IL", "Sun", "17:00", "Mon 01:00"},
        {"IN", "Sat", "16:00", "Sun 04:00"},    {"KS", "Sat", "14:00", "Sun 20:00"},
        {"KY", "Sat", "14:00", "Sun 02:00"},    {"LA", "Sat", "15:00", "Sun 03:00"},
        {"MARAC", "Sat", "12:00", "Sun 23:59"}, {"MCC", "Sat", "12:00", "Sun 00:00"},
        {"MD", "Sat", "16:00", "Mon 00:00"},    {"ME", "Sat", "00:00", "Sat 23:59"},
        {"MI", "Sat", "16:00", "Sun 04:00"},    {"MN", "Sat", "14:00", "Sun 00:00"},
        {"MO", "Sat", "18:00", "Sun 23:59"},    {"MS", "Sat", "14:00", "Sun 02:00"},
        {"MT", "Sat", "00:00", "Sun 00:00"},    {"NC", "Sat", "15:00", "Sat 23:59"},
        {"ND", "Sat", "18:00", "Sun 18:00"},    {"NE", "Sat", "11:00", "Sun 17:00"},
        {"NEWE", "Sat", "20:00", "Mon 00:00"},  {"NH", "Sat", "16:00", "Sun 22:00"},
        {"NJ", "Sat", "16:00", "Sun 20:00"},    {"NM", "Sat", "14:00", "Sun 02:00"},
        {"NV", "Sat", "17:00", "Sun 17:00"},    {"NY", "Sat", "14:00", "Sun 02:00"},
        {"OH", "Sat", "16:00", "Sun 04:00"},    {"OK", "Sat", "13:00", "Sun 19:00"},
        {"ON", "Sat", "18:00", "Sun 18:00"},    {"PA", "Sat", "16:00", "Sun 22:00"},
        {"SC", "Sat", "14:00", "Mon 03:00"},    {"SD", "Sat", "17:00", "Sun 17:00"},
        {"TN", "Sun", "18:00", "Mon 03:00"},    {"TX", "Sat", "14:00", "Sun 20:00"},
        {"VA", "Sat", "14:00", "Mon 00:00"},    {"VT", "Sat", "00:00", "Mon 00:00"},
        {"WA", "Sat", "16:00", "Sun 00:00"},    {"WI", "Sun", "18:00", "Mon 01:00"},
        {"WV", "Sat", "16:00", "Sun 02:00"},    {"7QP", "Sat", "13:00", "Sun 07:00"},
        // the whole weekend
        {"AK", "Sat", "00:00", "Mon 00:00"},    {"IN7QPNE", "Sat", "00:00", "Mon 00:00"},
        {"MAQP", "Sat", "00:00", "Mon 00:00"},  {"OR", "Sat", "00:00", "Mon 00:00"},
        {"ZZ", "Sat", "00:00", "Mon 00:00"},
    };
    // The position in this list serves as the day number, so the difference of two positions is
    // the length in days.
    const QStringList days{"Sat", "Sun", "Mon"};
    // Saturday 2026-11-28, Sunday 2026-11-29 and Friday 2026-12-04, each at some hour.
    const QStringList dates{"2026-11-28 10:00", "2026-11-29 03:30", "2026-12-04 20:00"};
    // Each party is asked for all three dates. Going back to the base day matters most for the
    // Friday: 2026-12-04 belongs to the weekend before it, the 28th or the 29th, and not to the
    // one that follows. For a party based on Sunday, the Saturday date goes back to the 22nd.
    for (const auto& p : periods) {
        auto& qp = Party(QString::fromLatin1(p.party));
        const bool sunday = QLatin1String(p.base) == QLatin1String("Sun");
        // A Saturday base takes the Saturday on or before; a Sunday base the Sunday on or before.
        const QDate baseDays[] = {sunday ? QDate(2026, 11, 22) : QDate(2026, 11, 28), QDate(2026, 11, sunday ? 29 : 28),
                                  sunday ? QDate(2026, 11, 29) : QDate(2026, 11, 28)};
        for (int i = 0; i < 3; ++i) {
            // The trace names party and date, since the checks below sit in two nested loops and
            // would otherwise not show which entry failed.
            SCOPED_TRACE(std::string(p.party) + " " + dates[i].toStdString());
            const QDateTime start(baseDays[i], QTime::fromString(QString::fromLatin1(p.start), QStringLiteral("HH:mm")), Qt::UTC);
            const QString end = QString::fromLatin1(p.end);
            // For IL the base is Sun, position 1, and the end "Mon 01:00" has position 2: one day
            // is added. For SC, from Sat to "Mon 03:00", it is two days. CT ends on "Sat 23:59"
            // and adds none.
            const int endDay = days.indexOf(end.left(3)) - days.indexOf(QString::fromLatin1(p.base));
            // Four characters are skipped, the weekday and the blank, so that "Sun 04:00" leaves
            // "04:00".
            const QDateTime finish(baseDays[i].addDays(endDay), QTime::fromString(end.mid(4), QStringLiteral("HH:mm")), Qt::UTC);
            EXPECT_EQ(qp.StartOfContest(QsoPartyEntryAt(dates[i])), start);
            EXPECT_EQ(qp.EndOfContest(QsoPartyEntryAt(dates[i])), finish);
        }
    }
    // A late Alabama contact on Sunday belongs to the party that began on Saturday.
    auto& al = Party(QStringLiteral("AL"));
    EXPECT_EQ(al.StartOfContest(QsoPartyEntryAt(QStringLiteral("2026-11-29 03:30"))),
              QsoPartyEntryAt(QStringLiteral("2026-11-28 16:00")));
    EXPECT_EQ(al.EndOfContest(QsoPartyEntryAt(QStringLiteral("2026-11-29 03:30"))),
              QsoPartyEntryAt(QStringLiteral("2026-11-29 04:00")));
}

// Layout, multipliers, lists and sent exchange of every party, for an entry inside the party's
// area and one outside it (a German station without state or section).
TEST_F(QsoPartyEntryRulesTest, EveryPartyHasItsLayoutListsAndSentExchange) {
    gQsoPartyNoticeShown = true;  // the one-time notices have their own test
    // A row describes one party twice, for an entry inside its area and for the German one
    // outside. Columns without such a suffix, the three exchange flags, hold for the party as a
    // whole and are checked from the inside. Only a few parties have different lists for the two
    // sides: IN, NEWE and 7QP.
    const struct {
        const char* party;
        const char* section;  // of an entry inside
        const char* state;
        bool rst, nr, name;
        // This is the number of multiplier kinds for an inside entry. From outside it is 1 for
        // each of these parties, so it needs no column.
        int multsInside;
        bool countyMultInside;
        const char* listInside;
        const char* listOutside;
        // The parts are separated by blanks here, while the dialog in the road tests shows the
        // same proposal with underscores. COUNTY is a placeholder that the operator replaces; only
        // the combined entry gives the state itself, IN.
        const char* sentInside;
        // An outside entry without a state sends DX or its country prefix, and the party decides
        // which: DL1ABC gets "DX" for AL but "DL" for AK. Where a serial, name or category is
        // exchanged, it stays in front, as in "001 DL".
        const char* sentOutside;
    } parties[] = {
        {"AK", "AK", "AK", true, false, false, 1, false, "50SDC14P", "50SDC14P", "COUNTY", "DL"},
        {"AL", "AL", "AL", true, false, false, 1, false, "50S13P", "50S13P", "COUNTY", "DX"},
        {"AR", "AR", "AR", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DX"},
        {"AZ", "AZ", "AZ", false, true, false, 1, false, "50S13P", "50S13P", "001 COUNTY", "001 DL"},
        {"BC", "BC", "BC", true, false, false, 2, true, "50S13RAC", "50S13RAC", "COUNTY", "DX"},
        {"CA", "SV", "CA", false, true, false, 1, false, "50S8P", "50S8P", "001 COUNTY", "001 DX"},
        {"CO", "CO", "CO", false, false, true, 2, true, "50SDC13P", "50SDC13P", "MYNAME COUNTY", "MYNAME DL"},
        {"CT", "CT", "CT", true, false, false, 1, false, "50S13P", "50S13P", "COUNTY", "DL"},
        {"DE", "DE", "DE", true, false, false, 1, false, "50S13P", "50S13P", "COUNTY", "DL"},
        {"FL", "NFL", "FL", true, false, false, 1, false, "50SDC13P", "50SDC13P", "COUNTY", "DL"},
        {"GA", "GA", "GA", true, false, false, 1, false, "50SDC13P", "50SDC13P", "COUNTY", "DX"},
        {"HI", "PAC", "HI", true, false, false, 2, true, "50SDC13P", "50SDC13P", "COUNTY", "DX"},
        {"IA", "IA", "IA", true, false, false, 2, true, "50S14P", "50S14P", "COUNTY", "DX"},
        {"ID", "ID", "ID", true, false, false, 1, false, "50S14P", "50S14P", "COUNTY", "DL"},
        {"IL", "IL", "IL", true, false, false, 2, true, "50SDC13P", "50SDC13P", "COUNTY", "DL"},
        {"IN", "IN", "IN", true, false, false, 1, true, "50SINInSt", "50S13P7QP", "COUNTY", "DX"},
        {"IN7QPNE", "IN", "IN", true, false, false, 1, true, "15S0P", "15S0P", "IN", "DL"},
        {"KS", "KS", "KS", true, false, false, 1, false, "50S13P", "50S13P", "COUNTY", "DX"},
        {"KY", "KY", "KY", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"LA", "LA", "LA", true, false, false, 1, true, "50S13PLA", "50S13PLA", "COUNTY", "DL"},
        {"MAQP", "EPA", "PA", false, true, false, 2, true, "50S13PCY0", "50S13PCY0", "001 COUNTY", "001 DX"},
        {"MARAC", "WPA", "PA", true, false, false, 1, true, "50S0P", "50S0P", "COUNTY", "DX"},
        {"MCC", "MAR", "NS", true, false, false, 1, true, "50S14P", "50S14P", "COUNTY", "DL"},
        {"MD", "MDC", "MD", false, false, true, 1, true, "50S9P", "50S9P", "STD COUNTY", "STD DL"},
        {"MI", "MI", "MI", false, true, false, 1, true, "50S13P", "50S13P", "001 COUNTY", "001 DX"},
        {"MN", "MN", "MN", false, false, true, 1, true, "50SDC13P", "50SDC13P", "MYNAME COUNTY", "MYNAME DX"},
        {"MO", "MO", "MO", true, true, false, 1, true, "50S13MO", "50S13MO", "001 COUNTY", "001 DX"},
        {"MS", "MS", "MS", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"MT", "MT", "MT", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DX"},
        {"NC", "NC", "NC", false, false, false, 1, true, "50SDC13P", "50SDC13P", "COUNTY", "DX"},
        {"ND", "ND", "ND", true, false, false, 1, true, "50SDC13P", "50SDC13P", "COUNTY", "DX"},
        {"NE", "NE", "NE", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"NEWE", "WMA", "MA", true, false, false, 1, false, "50SNEInSt", "50S14PNEW", "COUNTY", "DX"},
        {"NH", "NH", "NH", true, false, false, 1, true, "50S9P", "50S9P", "COUNTY", "DX"},
        {"NJ", "SNJ", "NJ", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DX"},
        {"NM", "NM", "NM", false, false, true, 2, true, "50S13P", "50S13P", "MYNAME COUNTY", "MYNAME DL"},
        {"NV", "NV", "NV", true, false, false, 1, false, "50SDC13P", "50SDC13P", "COUNTY", "DL"},
        {"NY", "NLI", "NY", true, false, false, 2, true, "50S9P", "50S9P", "COUNTY", "DX"},
        {"OH", "OH", "OH", false, true, false, 1, true, "50S11P", "50S11P", "001 COUNTY", "001 DX"},
        {"OK", "OK", "OK", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"ON", "ONE", "ON", true, false, false, 1, true, "50SDC14P", "50SDC14P", "COUNTY", "DL"},
        {"OR", "OR", "OR", false, true, false, 1, false, "50SDC14P", "50SDC14P", "001 COUNTY", "001 DL"},
        {"PA", "EPA", "PA", false, true, false, 2, true, "71SEC13WB", "71SEC13WB", "001 COUNTY", "001 DX"},
        {"SC", "SC", "SC", true, false, false, 2, false, "50SDC13P", "50SDC13P", "COUNTY", "DX"},
        {"SD", "SD", "SD", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"TN", "TN", "TN", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"TX", "STX", "TX", true, false, false, 1, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"VA", "VA", "VA", false, true, false, 1, true, "50SDC14P", "50SDC14P", "001 COUNTY", "001 DL"},
        {"VT", "VT", "VT", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"WA", "WWA", "WA", true, false, false, 1, true, "50S8P", "50S8P", "COUNTY", "DL"},
        {"WI", "WI", "WI", false, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DX"},
        {"WV", "WV", "WV", true, false, false, 2, true, "50S13P", "50S13P", "COUNTY", "DL"},
        {"7QP", "EWA", "WA", true, false, false, 1, false, "50s7QInSt", "50S13P7QP", "COUNTY", "DX"},
        {"ZZ", "ZZ", "ZZ", true, false, false, 1, true, "50SDC14P", "50SDC14P", "COUNTY", "DL"},
    };
    for (const auto& p : parties) {
        SCOPED_TRACE(p.party);
        // Party comes before Me and the questions, because the answers are computed from the log's
        // subtype and the station at the moment of asking.
        auto& qp = Party(QString::fromLatin1(p.party));
        // The own state comes from the section and the country: Hawaii and Ontario need theirs.
        const QString call = QLatin1String(p.party) == QLatin1String("HI")   ? QStringLiteral("KH6BB")
                             : QLatin1String(p.party) == QLatin1String("ON") ? QStringLiteral("VE3BB")
                                                                             : QStringLiteral("W3AA");
        Me(call, QString::fromLatin1(p.section), QString::fromLatin1(p.state));
        EXPECT_TRUE(qp.MyStateContest());
        EXPECT_EQ(qp.IsRST(), p.rst);
        EXPECT_EQ(qp.IsNR(), p.nr);
        EXPECT_EQ(qp.IsName(), p.name);
        EXPECT_EQ(qp.Nummults(), p.multsInside);
        // The caption has to agree with Nummults: two names for two kinds of multipliers, one name
        // otherwise.
        EXPECT_EQ(qp.ScoreSummaryMultNames(), p.multsInside == 2 ? "Mul, Mt2" : "Mul");
        EXPECT_EQ(qp.IsCountyAMult(), p.countyMultInside);
        EXPECT_EQ(qp.MultWindowType(), p.listInside);
        EXPECT_EQ(qp.DefaultContestExchange(*log), p.sentInside);
        // California counts a break from 15 minutes on; the other parties in the table need 30.
        EXPECT_EQ(qp.MinimumOffTime(), QLatin1String(p.party) == QLatin1String("CA") ? 15 : 30);
        // The same object is now asked as a station outside all the areas in the table. Nothing is
        // loaded again, so this also shows that no answer from the inside entry is kept.
        Me(QStringLiteral("DL1ABC"), QStringLiteral("DX"), QString());
        EXPECT_FALSE(qp.MyStateContest());
        EXPECT_EQ(qp.Nummults(), 1);
        // From outside, counties are the multipliers for all of these parties, even for those like
        // CA and TX whose inside flags differ.
        EXPECT_EQ(qp.IsCountyAMult(), true);
        EXPECT_EQ(qp.MultWindowType(), p.listOutside);
        EXPECT_EQ(qp.DefaultContestExchange(*log), p.sentOutside);
    }
    // Every Maine entry is an in-state one, whatever its section.
    auto& me = Party(QStringLiteral("ME"));
    // The station is still DL1ABC with section DX from the end of the loop, so the in-state answer
    // cannot come from the section, the state or the call.
    EXPECT_TRUE(me.MyStateContest());
    EXPECT_EQ(me.Nummults(), 2);
    EXPECT_EQ(me.MultWindowType(), "50S14P");
    EXPECT_EQ(me.IsRST(), true);
}

TEST_F(QsoPartyEntryRulesTest, TheCaptionShowsTheBoxesOfTheParty) {
    // The caption has to stand over the boxes that the party uses. AZ has serials but no report,
    // MO has both, MD shows the letters of its categories in place of a name, and NC has only the
    // exchange.
    auto c = Worked(QStringLiteral("W8AA"));
    const struct {
        const char* party;
        const char* frame;
    } frames[] = {
        {"AL", "Snt    Rcv     Exch"},
        {"AZ", "SentNR  RcvNR     Exch"},
        {"MO", "Snt    Rcv     SentNR  RcvNR     Exch"},
        {"MD", "  C,M,Q,S        Exch"},
        {"CO", "  Name           Exch"},
        {"NC", "     Exch"},
    };
    // The blanks in the captions are part of the comparison, since they place each word above its
    // box.
    for (const auto& f : frames) EXPECT_EQ(Party(QString::fromLatin1(f.party)).FrameText(*c), f.frame) << f.party;
}

// Who is in-state, whose exchange lies inside the area, and whom an entry outside may work.
TEST_F(QsoPartyEntryRulesTest, InStateEntriesAndWorkableStations) {
    // Several rows are inside entries of IN7QPNE, NEWE and 7QP. With the flag set beforehand,
    // their one-time notices stay away.
    gQsoPartyNoticeShown = true;
    // From outside, the area of the party limits whom one may work: for AK, KL7AA passes and W7ABC
    // does not. A call ending in /R passes all the same, as W7ABC/R for AK and VE3AA/R for OH
    // show. The inside entries listed here may work DX too. Where a party spans several states the
    // station's state decides: NY is inside MAQP, FL is not.
    const struct {
        const char* party;
        const char* me;
        const char* section;
        const char* state;
        bool inside;
        const char* worked;
        bool workable;
    } cases[] = {
        {"ME", "DL1ABC", "DX", "", true, "JA1AA", true},
        {"MCC", "CY9AA", "", "", true, "W1AW", true},
        {"MCC", "CY0AA", "", "", true, "DL2AA", true},
        {"MCC", "VE1AA", "NS", "NS", false, "CY0XX", true},
        {"MCC", "VE1AA", "NS", "NS", false, "W1AW", false},
        {"MARAC", "W3AA", "DX", "", true, "DL2AA", true},
        {"MARAC", "DL1ABC", "DX", "", false, "KL7AA", true},
        {"MARAC", "DL1ABC", "DX", "", false, "VE3AA", false},
        {"AK", "W1AW", "CT", "CT", false, "KL7AA", true},
        {"AK", "W1AW", "CT", "CT", false, "W7ABC", false},
        {"AK", "W1AW", "CT", "CT", false, "W7ABC/R", true},
        {"BC", "W1AW", "CT", "CT", false, "VE7AA", true},
        {"BC", "W1AW", "CT", "CT", false, "W7ABC", false},
        {"ON", "W1AW", "CT", "CT", false, "VE3AA", true},
        {"HI", "W1AW", "CT", "CT", false, "KH6AA", true},
        {"HI", "W1AW", "CT", "CT", false, "W6AA", false},
        {"OH", "W1AW", "CT", "CT", false, "W8AA", true},
        {"OH", "W1AW", "CT", "CT", false, "VE3AA", false},
        {"OH", "W1AW", "CT", "CT", false, "VE3AA/R", true},
        {"OH", "W8AA", "OH", "OH", true, "DL2AA", true},
        {"NEWE", "W1AW", "EMA", "MA", true, "DL2AA", true},
        {"NEWE", "W1AW", "ENY", "NY", false, "W1AW", true},
        {"MAQP", "W2AA", "NLI", "NY", true, "DL2AA", true},
        {"MAQP", "W2AA", "SFL", "FL", false, "DL2AA", false},
        {"7QP", "W7AA", "UT", "UT", true, "DL2AA", true},
        {"7QP", "W7AA", "CO", "CO", false, "DL2AA", false},
        {"IN7QPNE", "W1AW", "ME", "ME", true, "W9AA", true},
        {"IN7QPNE", "W4AA", "GA", "GA", false, "W9AA", true},
        {"ZZ", "W4AA", "ZZ", "ZZ", true, "DL2AA", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.party) + " " + k.me + " " + k.section + " " + k.worked);
        auto& qp = Party(QString::fromLatin1(k.party));
        Me(QString::fromLatin1(k.me), QString::fromLatin1(k.section), QString::fromLatin1(k.state));
        EXPECT_EQ(qp.MyStateContest(), k.inside);
        auto c = Worked(QString::fromLatin1(k.worked));
        // The worked contact holds only its call at this point. The answer has to come from the
        // call, before an exchange is typed.
        EXPECT_EQ(qp.IsWorkable(*c), k.workable);
    }
    // IsQsoMyState looks at the exchange of a contact and not at the own entry. Some spellings
    // depend on the party: MD accepts the section MDC but not MD, and for HI the section PAC
    // counts only with the prefix KH6, because it does not name Hawaii by itself. For ME the own
    // state NH makes no difference, and ME is still inside.
    const struct {
        const char* party;
        const char* myState;
        const char* exchange;
        const char* prefix;
        bool inside;
    } exchanges[] = {
        {"HI", "HI", "KH6", "K", true},      {"HI", "HI", "PAC", "KH6", true}, {"HI", "HI", "PAC", "K", false},
        {"MD", "MD", "MDC", "K", true},      {"MD", "MD", "MD", "K", false},   {"ME", "NH", "ME", "K", true},
        {"NEWE", "MA", "EMA", "K", true},    {"NEWE", "MA", "ENY", "K", false}, {"MAQP", "PA", "NLI", "K", true},
        {"MAQP", "PA", "DC", "K", true},     {"MAQP", "PA", "OH", "K", false}, {"MCC", "NS", "PEI", "VE", true},
        {"MCC", "NS", "CY9", "CY9", true},   {"MCC", "NS", "QC", "VE", false}, {"7QP", "WA", "WWA", "K", true},
        {"7QP", "WA", "UT", "K", true},      {"7QP", "WA", "CO", "K", false},  {"PA", "PA", "WPA", "K", true},
        {"PA", "PA", "OH", "K", false},      {"OH", "OH", "OH", "K", true},    {"OH", "OH", "MI", "K", false},
    };
    for (const auto& e : exchanges) {
        auto& qp = Party(QString::fromLatin1(e.party));
        // The own state is passed in, so this part needs no call of Me, and the station left over
        // from the loop above does not matter.
        EXPECT_EQ(qp.IsQsoMyState(QString::fromLatin1(e.myState), QString::fromLatin1(e.exchange),
                                  QString::fromLatin1(e.prefix)),
                  e.inside)
            << e.party << " " << e.exchange;
    }
}

// The notice of an in-state IN, 7QP or NEWE entry and the error of an in-state IN7QPNE entry
// come once, until a database is opened again; entries outside see none.
TEST_F(QsoPartyEntryRulesTest, TheMultiPartyNoticesComeOncePerDatabase) {
    // The texts are compared in full, with the bare \r that separates their lines. The first three
    // are information; the last one, for the combined entry, is an error with a title of its own.
    const struct {
        const char* party;
        const char* section;
        const char* title;
        const char* text;
    } notices[] = {
        {"IN", "IN", "User Information",
         "Counties logged from the NEWE and 7QP QSO parties will be automatically mapped to the correct state.\r"
         "Log the complete NEWE and 7QP county exchange if you want to submit a log to the other QSO parties."},
        {"7QP", "OR", "User Information",
         "Counties logged from the IN and NEWE QSO parties will be automatically mapped to the correct state.\r"
         "Log the complete IN and NEWE county exchange if you want to submit a log to the other QSO parties."},
        {"NEWE", "RI", "User Information",
         "Counties logged from the IN and 7QP QSO parties will be automatically mapped to the correct state.\r"
         "Log the complete IN and 7QP county exchanges if you want to submit a log to the other QSO parties."},
        {"IN7QPNE", "NH", "Incorrect QSO Party Selection, In-State User",
         "This contest is not designed for In-State users of the IN, NEWE, or 7QP QSO Party.\r\r"
         "Open the correct QSO party contest (IN, NEWE, or 7QP)."},
    };
    for (const auto& n : notices) {
        SCOPED_TRACE(n.party);
        // The flag is shared by all four parties. Without this reset, the notice for IN would
        // silence the other three.
        gQsoPartyNoticeShown = false;
        Platform::MsgBoxRecorder::Clear();
        auto& qp = Party(QString::fromLatin1(n.party));
        // Wisconsin lies outside all four areas, so the call of MultWindowType below must not
        // raise a box. If it did, the flag would also be used up before the inside entry is tried.
        Me(QStringLiteral("W9AA"), QStringLiteral("WI"), QStringLiteral("WI"));
        qp.MultWindowType();
        EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
        // The section doubles as the state, which works because IN, OR, RI and NH are written the
        // same way in both.
        Me(QStringLiteral("W9AA"), QString::fromLatin1(n.section), QString::fromLatin1(n.section));
        const QString list = qp.MultWindowType();
        // The second call is the point of the test: the count below must still be one.
        qp.MultWindowType();
        // A fatal check is needed here, because the next lines read the first box and would run
        // past the end of an empty list.
        ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, n.title);
        EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text, n.text);
        EXPECT_TRUE(gQsoPartyNoticeShown);
        // The error does not stop the call: the combined entry still returns its list.
        if (QLatin1String(n.party) == QLatin1String("IN7QPNE")) EXPECT_EQ(list, "15S0P");
    }
}

// The proposals follow an order of sources: a county after the call, the province of a Canadian
// call, the islands, then Alaska, Hawaii and DX. The cases stay with calls that can be read
// without a call history, which has a test of its own.
TEST_F(QsoPartyEntryRulesTest, TheSpaceBarProposesCountyProvinceIslandOrDx) {
    // Only counties entered here can be proposed. K3ABC/XYZ leaves the box empty because XYZ is
    // not among them.
    County("PA", "CHE", "CHE");
    County("PA", "ALL", "ALL");
    County("MCC", "HAL", "HAL");
    // A province is found by the call's prefix in the party's own list: VE2AA for PA leads through
    // VE2 in 71SEC13WB to QC. The type must therefore be the list that MultWindowType gives for
    // the party, and the same prefix is entered once for each list.
    Lookup("71SEC13WB", "VE3", "ON");
    Lookup("71SEC13WB", "VE2", "QC");
    Lookup("50S13RAC", "VE7", "BC");
    Lookup("50S13RAC", "VE3", "ON");
    Lookup("50S14P", "VE1", "NS");
    Lookup("50S14P", "VE2", "QC");
    Lookup("50SDC13P", "VE3", "ON");
    gQsoPartyNoticeShown = true;
    // The same station can give different proposals. KH6AA is HI for OH but PAC for PA, which
    // counts sections; DL2AA is DX for OH but DL for CO. For MARAC even VE3AA is DX. An outside
    // entry gets nothing for KH6AA or DL2AA, since it can only use counties. DL2AA/P gets no
    // proposal either, although DL2AA does.
    const struct {
        const char* party;
        const char* me;
        const char* section;
        const char* state;
        const char* worked;
        const char* box;
    } cases[] = {
        // a county after the call, in and outside the area; one letter is too short
        {"PA", "W1AW", "CT", "CT", "K3ABC/CHE", "CHE"},
        {"PA", "W3AA", "EPA", "PA", "K3ABC/ALL", "ALL"},
        {"PA", "W3AA", "EPA", "PA", "K3ABC/M", ""},
        {"PA", "W3AA", "EPA", "PA", "K3ABC/XYZ", ""},
        // a Canadian station's province, except the party's own
        {"PA", "W1AW", "CT", "CT", "VE2AA", "QC"},
        {"PA", "W3AA", "EPA", "PA", "VE3AA", ""},
        {"BC", "W1AW", "CT", "CT", "VE7AA", ""},
        {"BC", "W1AW", "CT", "CT", "VE3AA", "ON"},
        {"MCC", "VE1AA", "MAR", "NS", "VE1BB", ""},
        {"MCC", "VE1AA", "MAR", "NS", "VE2AA", "QC"},
        // the Maritimes' islands, for every entry
        {"MCC", "W1AW", "CT", "CT", "CY0AA", "HAL"},
        {"MCC", "W1AW", "CT", "CT", "CY9AA", "VIS"},
        // Alaska and Hawaii, in-state only
        {"OH", "W8AA", "OH", "OH", "KL7AA", "AK"},
        {"OH", "W8AA", "OH", "OH", "KH6AA", "HI"},
        {"OH", "W1AW", "CT", "CT", "KH6AA", ""},
        {"PA", "W3AA", "EPA", "PA", "KH6AA", "PAC"},
        {"PA", "W3AA", "EPA", "PA", "KP2AA", "VI"},
        {"PA", "W3AA", "EPA", "PA", "KP4AA", "PR"},
        {"HI", "KH6BB", "PAC", "HI", "KL7AA", "AK"},
        {"AK", "KL7BB", "AK", "AK", "KH6AA", "HI"},
        {"MARAC", "W3AA", "EPA", "PA", "KH6AA", ""},
        // DX stations, in-state only
        {"OH", "W8AA", "OH", "OH", "DL2AA", "DX"},
        {"OH", "W1AW", "CT", "CT", "DL2AA", ""},
        {"CO", "W0AA", "CO", "CO", "DL2AA", "DL"},
        {"MCC", "VE1AA", "MAR", "NS", "DL2AA", "DL"},
        {"PA", "W3AA", "EPA", "PA", "DL2AA", "DX"},
        {"MARAC", "W3AA", "EPA", "PA", "VE3AA", "DX"},
        {"OH", "W8AA", "OH", "OH", "DL2AA/P", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.party) + " " + k.me + " " + k.worked);
        auto& qp = Party(QString::fromLatin1(k.party));
        Me(QString::fromLatin1(k.me), QString::fromLatin1(k.section), QString::fromLatin1(k.state));
        auto c = Worked(QString::fromLatin1(k.worked));
        // Each case needs a new box, because text left by the case before would suppress the
        // proposal.
        QLineEdit box;
        qp.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), k.box);
    }
    // A box that already holds text is left alone.
    auto& pa = Party(QStringLiteral("PA"));
    Me(QStringLiteral("W1AW"), QStringLiteral("CT"), QStringLiteral("CT"));
    auto c = Worked(QStringLiteral("K3ABC/CHE"));
    QLineEdit box;
    box.setText(QStringLiteral("ALL"));
    pa.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
    // The same call with an empty box gives CHE in the first case of the table, so the unchanged
    // ALL shows that typed text wins.
    EXPECT_EQ(box.text(), "ALL");
}

// The call history proposes the state of a station outside the area, for in-state entries only,
// from the record of the contact handed in.
TEST_F(QsoPartyEntryRulesTest, TheCallHistoryProposesOnlyStatesOutsideTheArea) {
    gQsoPartyNoticeShown = true;
    // SetUp leaves this flag off, and TearDown switches it off again for the tests that follow.
    gCallHistoryLookup = true;
    // PA takes the section from the record and the other parties take the state: the same station
    // in NY with ENY gives ENY for PA and NY for NEWE. Nothing is proposed when the state lies in
    // the area, such as NH for NEWE or UT for 7QP, because such a station sends a county. MARAC
    // covers the United States, so MI stays empty there. The last row is an outside entry.
    const struct {
        const char* party;
        const char* section;
        const char* state;
        const char* historyState;
        const char* historySect;
        const char* box;
    } cases[] = {
        {"OH", "OH", "OH", "MI", "MI", "MI"},     {"OH", "OH", "OH", "OH", "OH", ""},
        {"NEWE", "CT", "CT", "NH", "NH", ""},     {"NEWE", "CT", "CT", "NY", "ENY", "NY"},
        {"PA", "EPA", "PA", "PA", "WPA", ""},     {"PA", "EPA", "PA", "NY", "ENY", "ENY"},
        {"7QP", "OR", "OR", "UT", "UT", ""},      {"IN7QPNE", "IN", "IN", "IN", "IN", ""},
        {"MARAC", "EPA", "PA", "MI", "MI", ""},   {"OH", "CT", "CT", "MI", "MI", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.party) + " " + k.historyState);
        auto& qp = Party(QString::fromLatin1(k.party));
        Me(QStringLiteral("W8AA"), QString::fromLatin1(k.section), QString::fromLatin1(k.state));
        auto c = Worked(QStringLiteral("W8ZZ"));
        // The record hangs on the contact itself. It is filled and marked valid by hand here, so
        // no call history file takes part.
        const auto history = c->CallHist();
        history->SetCallHistoryValid(true);
        history->SetState(QString::fromLatin1(k.historyState));
        history->SetSect(QString::fromLatin1(k.historySect));
        QLineEdit box;
        qp.SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), k.box);
    }
}

// What a typed exchange leaves in the contact: the stored key, the multiplier field, the full
// county code, and the check before logging.
TEST_F(QsoPartyEntryRulesTest, TheTypedExchangeBecomesCountyStateOrDx) {
    // These rows are the only counties, states and provinces that the cases can find; whatever
    // else is typed has to come out as an error or as DX.
    County("OH", "ASHT", "ASHT");
    County("OH", "CUYA", "CUYA");
    County("PA", "ALL", "ALL");
    // Both rows lead to the key ALL. The longer abbreviation carries the section behind the
    // county, and the rules take WPA from it when only ALL is typed.
    County("PA", "ALLWPA", "ALL");
    County("NEWE", "FAICT", "FAICT");
    County("7QP", "ORBAK", "ORBAK");
    County("MAQP", "KENDE", "KENDE");
    County("MARAC", "AKANC", "AKANC");
    // New York's county is entered under MARAC, the party of all states. The New Jersey case finds
    // it there and takes NY from its first two letters.
    County("MARAC", "NYALB", "NYALB");
    County("IN", "MARI", "MARI");
    // MARI is entered a second time because the combined entry looks under its own subtype, not
    // under IN.
    County("IN7QPNE", "MARI", "MARI");
    County("IN7QPNE", "AZPMA", "AZPMA");
    County("IN7QPNE", "BARMA", "BARMA");
    County("IN7QPNE", "ORBAK", "ORBAK");
    County("IN7QPNE", "FAICT", "FAICT");
    County("MCC", "HAL", "HAL");
    // These are the lists of the inside entries: 50S11P for OH, 50S13P for NJ, 71SEC13WB for PA
    // and 50S13PCY0 for MAQP.
    Lookup("50S11P", "MI", "MI");
    Lookup("50S11P", "VE3", "ON");
    Lookup("50S13P", "NY", "NY");
    Lookup("71SEC13WB", "ENY", "ENY");
    Lookup("50S13PCY0", "NY", "NY");
    gQsoPartyNoticeShown = true;
    // A row gives what is typed and then what is left in four fields: the key in Exchange1, the
    // multiplier value in Sect, the full county code in MiscText and the refusal. MiscText is
    // filled only for the parties spanning several states and for IN. The last column is for the
    // one case where the rules rewrite the box.
    const struct {
        const char* party;
        const char* me;
        const char* section;
        const char* state;
        const char* worked;
        const char* typed;
        const char* exchange1;
        const char* sect;
        const char* misc;
        const char* error;
        const char* box;  // nullptr: as typed
    } cases[] = {
        // a county of the party counts as the party's state; a county line keeps the first
        {"OH", "W1AW", "CT", "CT", "W8AA", "CUYA", "CUYA", "OH", "", "", nullptr},
        {"OH", "W8BB", "OH", "OH", "W8AA", "ASHT/CUYA", "ASHT", "OH", "", "", nullptr},
        // an out-of-state entry takes only counties
        {"OH", "W1AW", "CT", "CT", "W9AA", "MI", "MI", "ERR", "", "Missing/Invalid Exchange", nullptr},
        {"OH", "W1AW", "CT", "CT", "W8AA", "", "", "ERR", "", "Missing/Invalid Exchange", nullptr},
        // an in-state entry takes states, provinces and DX
        {"OH", "W8BB", "OH", "OH", "W9AA", "MI", "MI", "MI", "", "", nullptr},
        {"OH", "W8BB", "OH", "OH", "VE3AA", "VE3", "ON", "ON", "", "", nullptr},
        {"OH", "W8BB", "OH", "OH", "DL2AA", "DX", "DX", "DX", "", "", nullptr},
        {"OH", "W8BB", "OH", "OH", "W9AA", "DX", "DX", "ERR", "", "Missing/Invalid Exchange", nullptr},
        // the other parties take a DX station's country prefix
        {"CO", "W0BB", "CO", "CO", "DL2AA", "DL", "DL", "", "", "", nullptr},
        {"ME", "W1BB", "ME", "ME", "DL2AA", "DX", "DX", "", "", "", nullptr},
        // New Jersey: a longer exchange is a county of the all-states list
        {"NJ", "W2BB", "SNJ", "NJ", "W2AA", "NY", "NY", "NY", "", "", nullptr},
        {"NJ", "W2BB", "SNJ", "NJ", "W2AA", "NYALB", "NYALB", "NY", "", "", nullptr},
        // the multi-state parties keep the full code and take the state from it
        {"NEWE", "W1BB", "CT", "CT", "W1AA", "FAICT", "FAICT", "CT", "FAICT", "", nullptr},
        {"7QP", "W7BB", "OR", "OR", "W7AA", "ORBAK", "ORBAK", "OR", "ORBAK", "", nullptr},
        {"MAQP", "W3BB", "EPA", "PA", "W3AA", "KENDE", "KENDE", "DE", "KENDE", "", nullptr},
        {"MAQP", "W3BB", "EPA", "PA", "DL2AA", "ZZ", "DX", "DL", "", "", "DX"},
        {"MARAC", "W3BB", "EPA", "PA", "KL7AA", "AKANC", "AKANC", "AK", "AKANC", "", nullptr},
        {"IN", "W9BB", "IN", "IN", "W9AA", "MARI", "MARI", "IN", "MARI", "", nullptr},
        // Pennsylvania: the county's long form carries its section
        {"PA", "W3BB", "EPA", "PA", "W3AA", "ALL", "ALL", "WPA", "", "", nullptr},
        {"PA", "W3BB", "EPA", "PA", "W2AA", "ENY", "ENY", "ENY", "", "", nullptr},
        // the combined out-of-state entry of IN, 7QP and New England
        {"IN7QPNE", "W4BB", "GA", "GA", "W9AA", "MARI", "MARI", "IN", "MARI", "", nullptr},
        {"IN7QPNE", "W4BB", "GA", "GA", "W7AA", "AZPMA", "AZPMA", "AZ", "AZPMA", "", nullptr},
        {"IN7QPNE", "W4BB", "GA", "GA", "W1AA", "BARMA", "BARMA", "MA", "BARMA", "", nullptr},
        {"IN7QPNE", "W4BB", "GA", "GA", "W7AA", "ORBAK", "ORBAK", "OR", "ORBAK", "", nullptr},
        {"IN7QPNE", "W4BB", "GA", "GA", "W1AA", "FAICT", "FAICT", "CT", "FAICT", "", nullptr},
        // the Maritimes' stations send their county, never their province
        {"MCC", "W1AW", "CT", "CT", "VE1AA", "HAL", "HAL", "MCC", "", "", nullptr},
        {"MCC", "W1AW", "CT", "CT", "VE1AA", "NS", "NS", "ERR", "", "Missing/Invalid Exchange", nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.party) + " " + k.me + " " + k.worked + " " + k.typed);
        auto& qp = Party(QString::fromLatin1(k.party));
        Me(QString::fromLatin1(k.me), QString::fromLatin1(k.section), QString::fromLatin1(k.state));
        QLineEdit box;
        // Typed runs the change handler once, on the complete text, so the fields below show the
        // result of one pass and not of typing letter by letter.
        auto c = Typed(qp, QString::fromLatin1(k.worked), QString::fromLatin1(k.typed), box);
        // The key replaces what was typed: VE3 becomes ON, and the county line ASHT/CUYA keeps its
        // first county. A text that is not found stays in the contact as it is, as MI does for the
        // outside entry.
        EXPECT_EQ(c->Exchange1(), k.exchange1);
        // ERR in Sect marks an exchange that was not accepted, and each such case also gives the
        // refusal below. An empty Sect is no error: CO with DL passes that way.
        EXPECT_EQ(c->Sect(), k.sect);
        EXPECT_EQ(c->MiscText(), k.misc);
        EXPECT_EQ(qp.QsoErrorString(*c), k.error);
        // The box normally keeps the operator's text, even where the contact holds another value:
        // VE3 stays visible while ON is stored. For MAQP the unknown ZZ of a German station turns
        // into DX in the box as well.
        EXPECT_EQ(box.text(), k.box ? k.box : k.typed);
    }
    // A missing serial number is refused where the party exchanges one, after the exchange.
    auto& pa = Party(QStringLiteral("PA"));
    Me(QStringLiteral("W3BB"), QStringLiteral("EPA"), QStringLiteral("PA"));
    QLineEdit box;
    auto c = Typed(pa, QStringLiteral("W3AA"), QStringLiteral("ALL"), box);
    // Typed has set the serial to 1, so it is taken away only now. ALL is a good county, which
    // leaves the number as the one thing wrong.
    c->SetNR(0);
    EXPECT_EQ(pa.QsoErrorString(*c), "Missing/Invalid Serial Number");
    c = Typed(pa, QStringLiteral("W3AA"), QStringLiteral("ZZZ"), box);
    c->SetNR(0);
    // With both the exchange and the serial wrong, the exchange is reported, so the operator hears
    // of the serial only after correcting it.
    EXPECT_EQ(pa.QsoErrorString(*c), "Missing/Invalid Exchange");
}

// Worked from inside any party's area, a station of another country than the party's sends its
// state, province or country: a county of the party with the same letters (New York's Ontario
// County is "ONT") stays the party's own stations', and the foreign value is refused as a county.
TEST_F(QsoPartyEntryRulesTest, AForeignStationsValueIsNeverACountyOfTheParty) {
    gQsoPartyNoticeShown = true;
    // Home and foreign depend on the party. For BC, MCC and ON the home station is Canadian and
    // K2DEF is the foreigner; for the others it is the reverse, with VE3DEF or DL2ABC as the
    // foreign call. NY and ON stand in the list twice, to try both a neighbour and a station from
    // overseas.
    const struct {
        const char* party;
        const char* me;  // call, section and state of an entry inside
        const char* section;
        const char* state;
        const char* home;  // a station of the party's country
        const char* foreign;
    } parties[] = {
        {"AK", "W3AA", "AK", "AK", "K2DEF", "VE3DEF"},      {"AL", "W3AA", "AL", "AL", "K2DEF", "VE3DEF"},
        {"AR", "W3AA", "AR", "AR", "K2DEF", "DL2ABC"},      {"AZ", "W3AA", "AZ", "AZ", "K2DEF", "VE3DEF"},
        {"BC", "VE7BB", "BC", "BC", "VE7DEF", "K2DEF"},     {"CA", "W3AA", "SV", "CA", "K2DEF", "VE3DEF"},
        {"CO", "W3AA", "CO", "CO", "K2DEF", "DL2ABC"},      {"CT", "W3AA", "CT", "CT", "K2DEF", "VE3DEF"},
        {"DE", "W3AA", "DE", "DE", "K2DEF", "VE3DEF"},      {"FL", "W3AA", "NFL", "FL", "K2DEF", "VE3DEF"},
        {"GA", "W3AA", "GA", "GA", "K2DEF", "DL2ABC"},      {"HI", "KH6BB", "PAC", "HI", "K2DEF", "VE3DEF"},
        {"IA", "W3AA", "IA", "IA", "K2DEF", "VE3DEF"},      {"ID", "W3AA", "ID", "ID", "K2DEF", "VE3DEF"},
        {"IL", "W3AA", "IL", "IL", "K2DEF", "DL2ABC"},      {"IN", "W3AA", "IN", "IN", "K2DEF", "VE3DEF"},
        {"KS", "W3AA", "KS", "KS", "K2DEF", "VE3DEF"},      {"KY", "W3AA", "KY", "KY", "K2DEF", "DL2ABC"},
        {"LA", "W3AA", "LA", "LA", "K2DEF", "VE3DEF"},      {"MAQP", "W3AA", "EPA", "PA", "K2DEF", "VE3DEF"},
        {"MARAC", "W3AA", "WPA", "PA", "K2DEF", "VE3DEF"},  {"MCC", "VE1BB", "MAR", "NS", "VE1DEF", "K2DEF"},
        {"MD", "W3AA", "MDC", "MD", "K2DEF", "VE3DEF"},     {"ME", "W1AA", "ME", "ME", "K2DEF", "VE3DEF"},
        {"MI", "W3AA", "MI", "MI", "K2DEF", "DL2ABC"},      {"MN", "W3AA", "MN", "MN", "K2DEF", "VE3DEF"},
        {"MO", "W3AA", "MO", "MO", "K2DEF", "VE3DEF"},      {"MS", "W3AA", "MS", "MS", "K2DEF", "VE3DEF"},
        {"MT", "W3AA", "MT", "MT", "K2DEF", "VE3DEF"},      {"NC", "W3AA", "NC", "NC", "K2DEF", "DL2ABC"},
        {"ND", "W3AA", "ND", "ND", "K2DEF", "VE3DEF"},      {"NE", "W3AA", "NE", "NE", "K2DEF", "VE3DEF"},
        {"NEWE", "W3AA", "WMA", "MA", "K2DEF", "VE3DEF"},   {"NH", "W3AA", "NH", "NH", "K2DEF", "VE3DEF"},
        {"NJ", "W3AA", "SNJ", "NJ", "K2DEF", "VE3DEF"},     {"NM", "W3AA", "NM", "NM", "K2DEF", "VE3DEF"},
        {"NV", "W3AA", "NV", "NV", "K2DEF", "VE3DEF"},      {"NY", "W3AA", "NLI", "NY", "K2DEF", "VE3DEF"},
        {"NY", "W3AA", "NLI", "NY", "K2DEF", "DL2ABC"},     {"OH", "W3AA", "OH", "OH", "K2DEF", "VE3DEF"},
        {"OK", "W3AA", "OK", "OK", "K2DEF", "VE3DEF"},      {"ON", "VE3BB", "ONE", "ON", "VE3DEF", "K2DEF"},
        {"ON", "VE3BB", "ONE", "ON", "VE3DEF", "DL2ABC"},   {"OR", "W3AA", "OR", "OR", "K2DEF", "VE3DEF"},
        {"PA", "W3AA", "EPA", "PA", "K2DEF", "VE3DEF"},     {"SC", "W3AA", "SC", "SC", "K2DEF", "VE3DEF"},
        {"SD", "W3AA", "SD", "SD", "K2DEF", "VE3DEF"},      {"TN", "W3AA", "TN", "TN", "K2DEF", "VE3DEF"},
        {"TX", "W3AA", "STX", "TX", "K2DEF", "VE3DEF"},     {"VA", "W3AA", "VA", "VA", "K2DEF", "DL2ABC"},
        {"VT", "W3AA", "VT", "VT", "K2DEF", "VE3DEF"},      {"WA", "W3AA", "WWA", "WA", "K2DEF", "VE3DEF"},
        {"WI", "W3AA", "WI", "WI", "K2DEF", "VE3DEF"},      {"WV", "W3AA", "WV", "WV", "K2DEF", "VE3DEF"},
        {"7QP", "W3AA", "EWA", "WA", "K2DEF", "VE3DEF"},
    };
    // One box is enough for all cases, because Typed sets its text anew each time.
    QLineEdit box;
    for (const auto& p : parties) {
        SCOPED_TRACE(std::string(p.party) + " " + p.foreign);
        const QString party = QString::fromLatin1(p.party);
        // ONT becomes a county of each party in turn, so the same three letters are a valid county
        // everywhere. For NY and ON the row is inserted twice, which does not change the result.
        County(party, QStringLiteral("ONT"), QStringLiteral("ONT"));
        auto& qp = Party(party);
        Me(QString::fromLatin1(p.me), QString::fromLatin1(p.section), QString::fromLatin1(p.state));
        // The rule under test concerns inside entries. If the station did not count as one, the
        // checks below would say nothing about it, so the test stops here.
        ASSERT_TRUE(qp.MyStateContest());
        // The accepted value differs from party to party, a state for one and a section or a full
        // code's state for another. It is enough that the home station is not refused.
        EXPECT_NE(Typed(qp, QString::fromLatin1(p.home), QStringLiteral("ONT"), box)->Sect(), "ERR");
        // The text and the lookup row are the same as for the home station. Only the call differs,
        // so a refusal can come only from the station's country.
        const auto foreign = Typed(qp, QString::fromLatin1(p.foreign), QStringLiteral("ONT"), box);
        EXPECT_EQ(foreign->Sect(), "ERR");
        EXPECT_EQ(qp.QsoErrorString(*foreign), "Missing/Invalid Exchange");
    }
}

TEST_F(QsoPartyEntryRulesTest, MarylandTakesACategoryInTheNameBox) {
    auto& md = Party(QStringLiteral("MD"));
    // One capital letter is expanded to the full word in both the box and the contact, and a
    // complete category such as STD stays as it is. Anything else, a small q included, empties the
    // box and puts ERR into the name. That mark is what the check before logging refuses.
    const struct {
        const char* typed;
        const char* box;
        const char* name;
    } cases[] = {{"C", "CLUB", "CLUB"}, {"M", "MOBILE", "MOBILE"}, {"Q", "QRP", "QRP"}, {"STD", "STD", "STD"},
                 {"q", "", "ERR"},      {"X", "", "ERR"},           {"", "", "ERR"}};
    for (const auto& k : cases) {
        auto c = Worked(QStringLiteral("W3AA"));
        QLineEdit box;
        box.setText(QString::fromLatin1(k.typed));
        md.NameChanged(*c, &box);
        EXPECT_EQ(box.text(), k.box) << k.typed;
        EXPECT_EQ(c->name(), k.name) << k.typed;
    }
    // Without a category the contact is refused.
    County("MD", "MDC", "MDC");
    // The own station is outside Maryland, so the county MDC entered above is a valid exchange and
    // the name alone decides the result.
    Me(QStringLiteral("W1AW"), QStringLiteral("CT"), QStringLiteral("CT"));
    QLineEdit box;
    auto c = Typed(md, QStringLiteral("W3AA"), QStringLiteral("MDC"), box);
    // ERR is the value NameChanged leaves after an unknown category; it is set directly here to
    // test the check by itself.
    c->Setname(QStringLiteral("ERR"));
    // A bad category gives the same text as a bad county, not a message of its own.
    EXPECT_EQ(md.QsoErrorString(*c), "Missing/Invalid Exchange");
    c->Setname(QStringLiteral("QRP"));
    EXPECT_EQ(md.QsoErrorString(*c), "");
    // Other parties leave the name box alone.
    auto& co = Party(QStringLiteral("CO"));
    box.setText(QStringLiteral("q"));
    // The contact is still the one from Maryland, but the rules now answer for CO. The small q,
    // which Maryland clears, has to survive.
    co.NameChanged(*c, &box);
    EXPECT_EQ(box.text(), "q");
}

// The exchange texts, the dupe condition and the score.
TEST_F(QsoPartyEntryRulesTest, ExchangeTextsDupeConditionAndScore) {
    gQsoPartyNoticeShown = true;
    auto& mo = Party(QStringLiteral("MO"));
    // The 001 in the log's exchange only holds the place of the serial: with the sent number 7,
    // SentExch gives "007 MO".
    log->SetSentExchange(QStringLiteral("001 MO"));
    auto c = Worked(QStringLiteral("W0AA"));
    c->SetSentNR(7);
    c->SetNR(12);
    c->SetRCV(QStringLiteral("599"));
    c->SetExchange1(QStringLiteral("STL"));
    EXPECT_EQ(mo.SentExch(*c), "007 MO");
    // Missouri exchanges both a report and a serial, so both stand before the county, the serial
    // padded to three digits.
    EXPECT_EQ(mo.RcvdExch(*c), "599  012 STL");
    mo.SetRcvdExch(QStringLiteral("BOO"), *c);
    EXPECT_EQ(c->Exchange1(), "BOO");
    // Setting the received exchange fills Sect along with Exchange1, which keeps the two fields
    // from holding different values.
    EXPECT_EQ(c->Sect(), "BOO");

    // IN, MARAC, NEWE and 7QP write the full county code when it is longer.
    auto& in = Party(QStringLiteral("IN"));
    c->SetExchange1(QStringLiteral("IN"));
    c->SetMiscText(QStringLiteral("MARI"));
    // MARI from MiscText is longer than the two letters in Exchange1 and takes their place.
    EXPECT_EQ(in.RcvdExch(*c), "599  MARI");

    // A station counts again from every other county; a quote in the county stays a value.
    auto& oh = Party(QStringLiteral("OH"));
    c->SetExchange1(QStringLiteral("CUYA"));
    c->SetMiscText(QStringLiteral("X"));
    // The text is a piece to be added to a longer condition, hence the leading "and". MiscText
    // holds X here, but Ohio does not use it.
    EXPECT_EQ(oh.DupeSqlString(*c), " and exchange1 = 'CUYA' ");
    c->SetExchange1(QStringLiteral("X' or '1'='1"));
    // Each quote inside the value is doubled, so the database reads the whole text as one string
    // and the "or" does not become part of the condition.
    EXPECT_EQ(oh.DupeSqlString(*c), " and exchange1 = 'X'' or ''1''=''1' ");
    c->SetExchange1(QString());
    // Without a county there is nothing to tell two contacts apart, so no condition is added.
    EXPECT_EQ(oh.DupeSqlString(*c), "");
    Me(QStringLiteral("W9AA"), QStringLiteral("IN"), QStringLiteral("IN"));
    c->SetExchange1(QStringLiteral("IN"));
    c->SetMiscText(QStringLiteral("MARI"));
    // The references in and oh are the same object, and the last call of Party chose OH. This call
    // switches the log back to IN before in is used again.
    Party(QStringLiteral("IN"));
    // For an inside entry the Indiana counties all have IN in Exchange1, so MiscText has to join
    // the condition. Otherwise a mobile in a second county would count as a dupe.
    EXPECT_EQ(in.DupeSqlString(*c), " and exchange1 = 'IN'  and MiscText = 'MARI' ");
    Me(QStringLiteral("W1AW"), QStringLiteral("CT"), QStringLiteral("CT"));
    EXPECT_EQ(in.DupeSqlString(*c), " and exchange1 = 'IN' ");

    // Score: (multipliers, or 1 without any) x points, times the power multiplier of DE and VT.
    gBonusPoints = 0;
    // OH has no power factor: 3 + 2 multipliers times 100 points give 500, and without multipliers
    // the 100 points stand as they are. DE has 2 multipliers throughout: factor 1 for HIGH gives
    // 200, factor 2 for LOW and MEDIUM gives 400. VT with QRP has factor 3, so 2 x 100 x 3 = 600.
    const struct {
        const char* party;
        const char* power;
        int points, m1, m2;
        double score;
    } scores[] = {
        {"OH", "LOW", 100, 0, 0, 100},  {"OH", "LOW", 100, 3, 2, 500}, {"DE", "HIGH", 100, 2, 0, 200},
        {"DE", "LOW", 100, 2, 0, 400},  {"DE", "MEDIUM", 100, 2, 0, 400}, {"VT", "QRP", 100, 2, 0, 600},
        {"DE", "", 100, 2, 0, 0},
    };
    for (const auto& s : scores) {
        auto& qp = Party(QString::fromLatin1(s.party));
        // The power category is read from the log when the score is computed, so it has to be set
        // before each call.
        log->SetPowerCategory(QString::fromLatin1(s.power));
        EXPECT_EQ(qp.ComputeScore(s.points, s.m1, s.m2, 0), s.score) << s.party << " " << s.power;
    }
    // The numbering runs per band for the multi-multi entries of AZ, CA and MO only.
    log->SetOperatorCategory(QStringLiteral("MULTI-OP"));
    log->SetTransmitterCategory(QStringLiteral("UNLIMITED"));
    // What counts as multi-multi is left to the log. The test only asks that California follows
    // that answer, while Ohio says no to the same log.
    const bool multiMulti = log->IsMultiMulti();
    EXPECT_EQ(Party(QStringLiteral("CA")).IsQsoNumbersByBand(), multiMulti);
    EXPECT_FALSE(Party(QStringLiteral("OH")).IsQsoNumbersByBand());
    log->SetOperatorCategory(QStringLiteral("SINGLE-OP"));
    // The operator category alone has changed; the transmitter category is still UNLIMITED.
    EXPECT_FALSE(Party(QStringLiteral("CA")).IsQsoNumbersByBand());
    EXPECT_EQ(Party(QStringLiteral("OH")).SpecialInstructions(),
              "Note: QSO parties can have unusual rules.  Special point assigments \r\n"
              "for specific stations, bonus points of any kind, \r\n"
              "bonus mults of any kind, vhf rules, etc. have not been \r\n"
              "implemented.  Please check your score and adjust for these special rules. ");
    // The bonus-station list and how to change it.
    gBonusStationCalls = QStringLiteral("W3A,W3A/M");
    // The recorder keeps boxes from earlier calls, and the count of one below holds only if it
    // starts empty.
    Platform::MsgBoxRecorder::Clear();
    Party(QStringLiteral("PA")).CurrentBonusStationCalls();
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text,
              "The current bonus station callsigns are: W3A,W3A/M\r\rTo update the bonus station callsigns enter "
              "BONUS in the Entrywindow callsign box and press Enter.");
    // SetUp and TearDown do not reset this global, so the test has to clear it itself, or the
    // calls would stay set for later tests.
    gBonusStationCalls.clear();
}

}  // namespace
