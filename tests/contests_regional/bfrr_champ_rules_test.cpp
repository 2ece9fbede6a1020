// The Belarusian championship beside the log: the points of a new and a known region, the
// checks in their order, what a station outside Belarus sees, the space bar, the session plan
// and the Cabrillo and printed lines.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/rules_kit.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// The first entry window as the set-up of the sessions finds it.
class BfrrSessionWindow : public RulesKit::SessionWindowServices {
public:
    double resetDupesTime = 2.0;
    QString snt;
    int resets = 0;
    double ResetDupesTime() const override { return resetDupesTime; }
    void SetSNTText(const QString& text) override { snt = text; }
    void ResetDupes() override {
        ++resets;
        resetDupesTime = 46000.0;
    }
};

class BfrrChampRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"belarus.dat"});
        station->InitCountry();
        m_savedWindow = RulesKit::gSessionWindow;
        m_savedMults = gMultsEverySession;
    }
    void TearDown() override {
        RulesKit::gSessionWindow = m_savedWindow;
        gMultsEverySession = m_savedMults;
        RulesHarness::TearDown();
    }
    IContest& Rules() { return *contest->contestobj(); }

private:
    RulesKit::SessionWindowServices* m_savedWindow = nullptr;
    bool m_savedMults = true;
};

TEST_F(BfrrChampRulesTest, FromMinskANewRegionIsWorthFourAndTheChecksGoInOrder) {
    Run(QStringLiteral(R"(
me EW1AA sent=001_CT
contest BFRRCHCW
lookup BFRRChamp MI=MI CT=CT BR=BR
qso 04:01 | 3550 | CW | EU1AA | Exchange1=MI NR=1 | 4 | 100 |
qso 04:02 | 3550 | CW | EW2BB | Exchange1=MI NR=2 | 2 | 000 |
# a region counts on every band
qso 04:03 | 7010 | CW | EU1AA | Exchange1=MI NR=3 | 4 | 100 |
qso 04:04 | 3550 | CW | EV3CC | Exchange1=BR NR=4 | 4 | 100 |
# a number is no region; an unknown region wins over a bad serial number
qso 04:05 | 3550 | CW | EU4DD | Exchange1=12   NR=5    |   |     | Missing/Invalid District
qso 04:05 | 3550 | CW | EU4DD | Exchange1=XX   NR=1234 |   |     | Missing/Invalid District!
qso 04:05 | 3550 | CW | EU4DD | Exchange1=CT   NR=1000 |   |     | Missing/Invalid Serial Number
qso 04:05 | 3550 | CW | EU4DD | Exchange1=CT   NR=0    |   |     | Missing/Invalid Serial Number
qso 04:06 | 3550 | CW | EU4DD | Exchange1=CT   NR=999 SentNR=7 | 4 | 100 |
cab 007 / 999
cab99 "EW1AA         007  CT     EU4DD         999  CT   "
total points=18 m1=4 m2=0 m3=0 score=18
)"));
    // A call already in the log on the band is told from the log itself, whatever window is open:
    // 1 with a known region, 3 with a region new on the band; another call 2.
    const struct {
        const char* call;
        double kHz;
        const char* region;
        int points;
    } repeats[] = {{"EU1AA", 3550, "MI", 1}, {"EU1AA", 3550, "GO", 3}, {"EU9ZZ", 3550, "MI", 2}, {"EU9ZZ", 3550, "GO", 4}};
    for (const auto& k : repeats) {
        auto c = Make(QString::fromLatin1(k.call), QStringLiteral("04:10"), k.kHz, QStringLiteral("CW"));
        c->SetSect(QString::fromLatin1(k.region));
        EXPECT_EQ(Rules().ComputePoints(*c), k.points) << k.call << " " << k.region;
    }
    // Another station's region is no multiplier of the own country's contest; a short call none.
    auto dl = Make(QStringLiteral("DL1AA"), QStringLiteral("04:10"), 3550, QStringLiteral("CW"));
    EXPECT_FALSE(Rules().IsWorkable(*dl));
    EXPECT_EQ(Rules().MultSqlString(*dl), QString());
    auto shortCall = Make(QStringLiteral("EU"), QStringLiteral("04:10"), 3550, QStringLiteral("CW"));
    EXPECT_EQ(Rules().MultSqlString(*shortCall), QStringLiteral("EXIT"));
}

TEST_F(BfrrChampRulesTest, FromOutsideBelarusNoStationIsWorkableAndEveryContactPasses) {
    SetMe(QStringLiteral("DL1ABC sent=001_CT"));
    LoadContest(QStringLiteral("BFRRCHSSB"));
    auto c = Make(QStringLiteral("EU1AA"), QStringLiteral("04:10"), 3700, QStringLiteral("LSB"));
    c->SetExchange1(QStringLiteral("12"));
    EXPECT_FALSE(Rules().IsWorkable(*c));
    EXPECT_EQ(Rules().QsoErrorString(*c), QString());
}

TEST_F(BfrrChampRulesTest, SpaceBarBringsBackTheRegionOfABelarusianCallOnly) {
    SetMe(QStringLiteral("EW1AA sent=001_CT"));
    LoadContest(QStringLiteral("BFRRCHCW"));
    logWindow.column = [](const QString& call, const QString& field) {
        return call == QLatin1String("EU1AA") && field == QLatin1String("Exchange1") ? QStringLiteral("MI") : QString();
    };
    const struct {
        const char* call;
        const char* typed;
        const char* after;
    } cases[] = {
        {"EU1AA", "", "MI"},      // logged before: its region comes back
        {"DL1AA", "XY", "XY"},    // not Belarusian: left alone
        {"EU2BB/P", "BRX", "BRX"}, // a portable call keeps what was typed
        {"EU2BB/3", "BRX", ""},   // another call with "/" tells no region
        {"EU2BB/3", "BR", "BR"},  // two letters stand
    };
    for (const auto& k : cases) {
        auto c = Make(QString::fromLatin1(k.call), QStringLiteral("04:10"), 3550, QStringLiteral("CW"));
        QLineEdit box(QString::fromLatin1(k.typed));
        Rules().SpacePressed(*c, false, &box, nullptr, nullptr, nullptr);
        EXPECT_EQ(box.text(), QString::fromLatin1(k.after)) << k.call << " " << k.typed;
    }
}

TEST_F(BfrrChampRulesTest, SessionsOfThirtyMinutesFromFourAreSetUpOnce) {
    SetMe(QStringLiteral("EW1AA sent=001_CT"));
    LoadContest(QStringLiteral("BFRRCHCW"));
    BfrrSessionWindow window;
    RulesKit::gSessionWindow = &window;
    gMultsEverySession = false;
    LogItems items;
    Rules().EntryWindowInfo(items);
    EXPECT_EQ(window.snt, QStringLiteral("0400/30"));
    EXPECT_EQ(window.resets, 1);
    EXPECT_TRUE(gMultsEverySession);
    Rules().EntryWindowInfo(items);
    EXPECT_EQ(window.resets, 1);
}

TEST_F(BfrrChampRulesTest, ThePrintedLineKeepsMinskTimeAndItsDate) {
    SetMe(QStringLiteral("EW1AA sent=001_CT"));
    LoadContest(QStringLiteral("BFRRCHCW"));
    EXPECT_EQ(Rules().GenericPrintStringHeader(),
              QStringLiteral("Date     Time   Freq   Mode  MyCall        Exch       Call             Exch"));
    // 22:30 UTC is 01:30 in Minsk, on the next day.
    auto c = Make(QStringLiteral("EU1AA"), QStringLiteral("2026-11-28 22:30"), 3550, QStringLiteral("CW"));
    c->SetSentNR(7);
    c->SetNR(12);
    c->SetExchange1(QStringLiteral("MI"));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261129 0130   3550.0 CW    EW1AA         007    CT  EU1AA            012    MI"));
    c->SetTimestamp(QDateTime(QDate(2026, 11, 28), QTime(4, 5), Qt::UTC));
    EXPECT_TRUE(Rules().GenericPrintString(*c).startsWith(QStringLiteral("20261128 0705")));
}

}  // namespace
