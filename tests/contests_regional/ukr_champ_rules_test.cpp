// The Ukrainian championships and cup beside the log: the oblast a call tells, the points of a
// new and a known oblast, the checks in their order, the open contest's oblast-and-country
// multipliers and its serial typed behind the oblast, the space bar, the session plans and the
// Cabrillo and printed lines.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/rules_kit.h"
#include "contests/regional/c_ukr_champ.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "radio/cw/cw_timing.h"
#include "tests/contests_dx/rules_harness.h"
#include "tests/support/fake_entry_window.h"

namespace {

// The entry window being typed in: its received-number box and its moves to the next box.
struct UkrFocusWindow : TestSupport::StatusWindow {
    // Plain storage, so a test can put a marker in first and see afterwards whether the rules
    // wrote to the box.
    QString received;
    // Counts the moves without making them; a test that loops over rows has to set it back to 0
    // itself.
    int tabs = 0;
    QString ReceivedNumberText() const override { return received; }
    void SetReceivedNumberText(const QString& text) override { received = text; }
    void NextTab() override { ++tabs; }
};

// The first entry window as the set-up of the sessions finds it.
class UkrSessionWindow : public RulesKit::SessionWindowServices {
public:
    // Reads 2.0 until ResetDupes() is called and 46000.0 afterwards, so code that reads it again
    // after a reset gets a different value.
    double resetDupesTime = 2.0;
    // Catches the session plan the rules write, which is the text the plan table is compared with.
    QString snt;
    double ResetDupesTime() const override { return resetDupesTime; }
    void SetSNTText(const QString& text) override { snt = text; }
    void ResetDupes() override { resetDupesTime = 46000.0; }
};

class UkrChampRulesTest : public DxRulesTest::RulesHarness {
protected:
    // The base goes first, so that whatever it does to the globals, the entry window ends up being
    // the one of this fixture.
    void SetUp() override {
        RulesHarness::SetUp();
        m_savedWindow = RulesKit::gSessionWindow;
        m_savedMults = gMultsEverySession;
        m_savedSource = DBInterface::gResetDupesTimeSource;
        gEntryWindow1 = &window;
    }
    // Runs even when a test stops at a failed assertion, so the tests need not clean up these
    // globals themselves. The entry window pointer is cleared because the window it points to dies
    // with the fixture.
    void TearDown() override {
        gEntryWindow1 = nullptr;
        RulesKit::gSessionWindow = m_savedWindow;
        gMultsEverySession = m_savedMults;
        DBInterface::gResetDupesTimeSource = m_savedSource;
        RulesHarness::TearDown();
    }
    // Asks the loaded contest anew on each call, so after a second LoadContest() it answers for
    // the new contest. A contest must have been loaded before the first use.
    IContest& Rules() { return *contest->contestobj(); }
    // Only the call varies. The fixed date, time and band matter to callers: 12:34 lies after the
    // 12:00 session start used below, and PrintedLine expects exactly these values.
    std::shared_ptr<Contact> Worked(const char* call) {
        return Make(QString::fromLatin1(call), QStringLiteral("2026-11-28 12:34"), 14025, QStringLiteral("CW"));
    }
    UkrFocusWindow window;

private:
    RulesKit::SessionWindowServices* m_savedWindow = nullptr;
    bool m_savedMults = true;
    std::function<QDateTime()> m_savedSource;
};

// The fourth character chooses the oblast and for some letters the second one has a say: UT5UAA is
// KV while UR5UAA and US5UAA are KO. Blanks around the call are ignored, and a call that is too
// short, has a digit in fourth place (UR55AA) or a letter without an oblast (UR5OAA) gives an
// empty text.
TEST_F(UkrChampRulesTest, TheOblastACallTells) {
    const struct {
        const char* call;
        const char* district;
    } calls[] = {{"UU9JA", "SL"}, {"UU5AA", "KR"},  {"UR5AAA", "SU"}, {"UT1JA", "SL"}, {"UR5KAA", "RI"},
                 {"UX1QA", "ZP"}, {"UT1TA", "HM"},  {"UX1VA", "KI"},  {"UY1ZA", "NI"}, {"US5UAA", "KO"},
                 {"UR5UAA", "KO"}, {"UT5UAA", "KV"}, {"UR5OAA", ""},   {"UR55AA", ""},  {"UR5", ""},
                 {" UR5EAA ", "DN"}};
    for (const auto& k : calls)
        EXPECT_EQ(CUkrChamp::DistrictFromCall(QString::fromLatin1(k.call)), QString::fromLatin1(k.district)) << k.call;
}

// The accepted rows give 12 + 2 + 12 + 12 = 38. The three new oblasts are already paid for in the
// points, so the score stays 38 and is not multiplied by 3.
TEST_F(UkrChampRulesTest, ChampionshipFromUkraineANewOblastIsWorthTwelve) {
    // The lookup line limits the known oblasts to KV, KO and DN, which makes XX unknown. Digits
    // and unknown letters are told apart by the exclamation mark at the end of the message, so it
    // must not be tidied away.
    Run(QStringLiteral(R"(
me UR5EAA sent=KV_001
contest UKRCHCW
lookup Ukrainian KV=KV KO=KO DN=DN
qso 12:01 | 14025 | CW | UT5UAA | Exchange1=KV NR=1 | 12 | 100 |
qso 12:02 | 14025 | CW | UT5UAB | Exchange1=KV NR=2 | 2  | 000 |
# an oblast counts on every band
qso 12:03 | 7025  | CW | UT5UAA | Exchange1=KV NR=3 | 12 | 100 |
# digits are no oblast; a bad serial and then an unknown oblast: the oblast wins
qso 12:04 | 14025 | CW | UR5EBB | Exchange1=123 NR=4  |  |  | Missing/Invalid District
qso 12:04 | 14025 | CW | UR5EBB | Exchange1=DN NR=1234 |  |  | Missing/Invalid Serial Number(max 3 digits)
qso 12:04 | 14025 | CW | UR5EBB | Exchange1=XX NR=1234 |  |  | Missing/Invalid District!
# a station outside Ukraine with a bad serial hears of the serial only
qso 12:05 | 14025 | CW | DL1AA  | Exchange1=KV NR=0    |  |  | Missing/Invalid Serial Number(max 3 digits)
qso 12:06 | 14025 | CW | US5UAA | Exchange1=KO NR=12 SentNR=7 | 12 | 100 |
cab 007 / 012
cab99 "UR5EAA        KV     007  US5UAA        KO   012  "
total points=38 m1=3 m2=0 m3=0 score=38
)"));
    auto dl = Worked("DL1AA");
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    EXPECT_EQ(Rules().MultSqlString(*dl), QString());
    // A bare Ukrainian prefix without an oblast gives the word EXIT, where the German station
    // gives an empty condition; callers can tell the two cases apart.
    EXPECT_EQ(Rules().MultSqlString(*Worked("UT")), QStringLiteral("EXIT"));
    // In sessions an oblast counts anew; a station that brings none keeps its empty condition.
    gMultsEverySession = true;
    // Fixes the session start at 12:00, which reappears as the lower time limit in the condition.
    // TearDown() puts the former source back.
    DBInterface::gResetDupesTimeSource = [] { return QDateTime(QDate(2026, 11, 28), QTime(12, 0), Qt::UTC); };
    auto ut = Worked("UT5UAA");
    ut->SetSect(QStringLiteral("KV"));
    EXPECT_EQ(Rules().MultSqlString(*ut), QStringLiteral("Sect = 'KV' and TS > '2026-11-28 12:00:00'"));
    EXPECT_EQ(Rules().MultSqlString(*dl), QString());
}

// KV counts once for Ukraine and once more for Germany; DL2AA brings the same pair as DL1AA and
// gets 2, so 12 + 12 + 2 = 26.
TEST_F(UkrChampRulesTest, TheOpenContestCountsAnOblastInEachCountry) {
    Run(QStringLiteral(R"(
me DL1ABC sent=DL_001
contest UKRRTTYOPN
lookup Ukrainian KV=KV
qso 12:01 | 14085 | RTTY | UT5UAA | Exchange1=KV NR=1 | 12 | 100 |
qso 12:02 | 14085 | RTTY | DL1AA  | Exchange1=KV NR=2 | 12 | 100 |
qso 12:03 | 14085 | RTTY | DL2AA  | Exchange1=KV NR=3 | 2  | 000 |
total points=26 m1=2 m2=0 m3=0 score=26
)"));
    // The oblast must be set by hand here, as the condition takes it from the contact and a German
    // call tells none.
    auto dl = Worked("DL1AA");
    dl->SetSect(QStringLiteral("KV"));
    EXPECT_TRUE(Rules().IsWorkable(*dl));
    EXPECT_EQ(Rules().MultSqlString(*dl), QStringLiteral("Sect = 'KV' and CountryPrefix = 'DL'"));
}

// The split needs exactly two letters with digits behind them. Other texts have to stay in the box
// untouched, or a half-typed exchange would be torn apart.
TEST_F(UkrChampRulesTest, TheOpenContestSplitsASerialTypedBehindTheOblast) {
    SetMe(QStringLiteral("DL1ABC sent=DL_001"));
    LoadContest(QStringLiteral("UKRRTTYOPN"));
    auto c = Worked("UT5UAA");
    QLineEdit box;
    // Key by key, as the box's change brings each key.
    for (const char* key : {"K", "V", "1", "2", "3"}) {
        // The next key is added to whatever the last call left in the box. If the digits are moved
        // out one by one, they must still gather to 123 in the other box and not replace each
        // other.
        box.setText(box.text() + QLatin1String(key));
        Rules().Exchange1Changed(*c, &box);
    }
    EXPECT_EQ(box.text(), QStringLiteral("KV"));
    EXPECT_EQ(window.received, QStringLiteral("123"));
    EXPECT_EQ(c->Sect(), QStringLiteral("KV"));
    // At once, and what is left as typed.
    const struct {
        const char* typed;
        const char* box;
        const char* received;
    } cases[] = {{"KO45", "KO", "45"}, {"KV", "KV", "-"}, {"123", "123", "-"}, {"KVA", "KVA", "-"}, {"K1", "K1", "-"}};
    for (const auto& k : cases) {
        // The dash marks a received number nobody wrote: KO45 turns it into 45, while the four
        // rows that are not split must leave it standing.
        window.received = QStringLiteral("-");
        box.clear();
        // The rules see the emptied box before the new text, so a row starts from an empty box and
        // not from what the row before left there.
        Rules().Exchange1Changed(*c, &box);
        box.setText(QString::fromLatin1(k.typed));
        Rules().Exchange1Changed(*c, &box);
        EXPECT_EQ(box.text(), QString::fromLatin1(k.box)) << k.typed;
        EXPECT_EQ(window.received, QString::fromLatin1(k.received)) << k.typed;
    }
    // The other contests leave it as typed.
    LoadContest(QStringLiteral("UKRCHRTTY"));
    window.received.clear();
    box.setText(QStringLiteral("KV123"));
    Rules().Exchange1Changed(*c, &box);
    EXPECT_EQ(box.text(), QStringLiteral("KV123"));
    EXPECT_EQ(window.received, QString());
}

TEST_F(UkrChampRulesTest, SpaceBarFillsTheOblastAndMovesOnAfterTwoLetters) {
    SetMe(QStringLiteral("UR5EAA sent=KV_001"));
    LoadContest(QStringLiteral("UKRCHCW"));
    // Only UT5EAA has an earlier contact to offer. The empty answer for the other calls makes the
    // rules fall back on the call itself.
    logWindow.column = [](const QString& call, const QString& field) {
        return call == QLatin1String("UT5EAA") && field == QLatin1String("Exchange1") ? QStringLiteral("PO") : QString();
    };
    const struct {
        const char* call;
        const char* typed;
        const char* after;
        int tabs;
    } cases[] = {
        {"UT5EAA", "", "PO", 1},    // logged before: that oblast, whatever the call tells
        {"US5UAA", "", "KO", 1},    // fourth U, second S
        {"UR5OAA", "", "", 0},      // fourth O tells none: the focus stays
        {"UR5EAA", "ZZZ", "ZZZ", 0}, // a typed text stays
        {"DL1AA", "", "", 0},       // no Ukrainian: nothing filled
    };
    for (const auto& k : cases) {
        // The window is shared by the rows, so without this the count of one row would run on into
        // the next.
        window.tabs = 0;
        auto c = Worked(k.call);
        QLineEdit box(QString::fromLatin1(k.typed));
        // Only the exchange box is handed over; the other boxes are null, so filling the oblast
        // and moving on must work without them.
        Rules().SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), QString::fromLatin1(k.after)) << k.call;
        EXPECT_EQ(window.tabs, k.tabs) << k.call;
    }
}

TEST_F(UkrChampRulesTest, EachContestSetsUpItsSessions) {
    // The open contest starts at 08:00 on a Sunday and at 18:00 on other days, by UTC. The test
    // runs on whatever day it is, so the expected plan is worked out at run time.
    const QString openStart = CW::UtcNow().date().dayOfWeek() == Qt::Sunday ? QStringLiteral("0800/300")
                                                                             : QStringLiteral("1800/300");
    const std::pair<const char*, QString> plans[] = {{"UKRCHRTTY", QStringLiteral("0000/60")},
                                                     {"UKRCUPLP", QStringLiteral("0100/200")},
                                                     {"UKRCHCW", QStringLiteral("0000/200")},
                                                     {"UKRCHSSB", QStringLiteral("0000/200")},
                                                     {"UKRRTTYOPN", openStart}};
    for (const auto& [name, plan] : plans) {
        LoadContest(QString::fromLatin1(name));
        // A fresh window for each contest, so a plan written by the contest before cannot pass for
        // this one's.
        UkrSessionWindow sessions;
        RulesKit::gSessionWindow = &sessions;
        LogItems items;
        Rules().EntryWindowInfo(items);
        EXPECT_EQ(sessions.snt, plan) << name;
        // The global points to a local of this pass and has to be cleared before that local goes
        // away.
        RulesKit::gSessionWindow = nullptr;
    }
}

TEST_F(UkrChampRulesTest, PrintedLine) {
    SetMe(QStringLiteral("UR5EAA sent=KV_001"));
    LoadContest(QStringLiteral("UKRCHCW"));
    EXPECT_EQ(Rules().GenericPrintStringHeader(),
              QStringLiteral("Date     Time   Freq   Mode  MyCall          Exch     Call               Exch"));
    auto c = Worked("UT5UAA");
    c->SetSentNR(1);
    c->SetNR(12);
    // KO is set on purpose against the call, which tells KV: the printed line must show the oblast
    // received. The serials 1 and 12 are padded to 001 and 012, and the own KV comes from the sent
    // exchange.
    c->SetExchange1(QStringLiteral("KO"));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261128 1234  14025.0 CW    UR5EAA          KV  001  UT5UAA             KO  012"));
}

}  // namespace
