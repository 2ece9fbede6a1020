// The UA2 QSO Party beside the log: who counts as a Kaliningrad station, the points from
// inside and outside the region, the exchange checks in their order, the space bar, the
// imported line and the Cabrillo line.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_ua2qp.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// Checks the UA2QP rules object through the points, messages, scores and Cabrillo text it returns.
// Each test first sets its own station with SetMe, because the same contact scores differently
// from inside and outside Kaliningrad. The contest is then loaded, either by Load for direct calls
// on the rules or by a contest row in the table given to Run. Both ways leave the rules in the
// harness's contest member, so direct calls and table rows can be mixed within one test.
class Ua2PartyRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        // Keys are a call's digit and the letter after it: UA3AA gives 3A and so MA, RA2FA gives
        // 2F and so KA.
        for (const auto& [pair, oblast] : {std::pair{"3A", "MA"}, {"2F", "KA"}})
            AddLookup(QStringLiteral("OBLAST"), QString::fromLatin1(pair), QString::fromLatin1(oblast));
    }
    // The reference points into the object held by contest, so it is good only while that contest
    // stays loaded.
    CUA2QP& Load() {
        LoadContest(QStringLiteral("UA2QP"));
        auto* rules = dynamic_cast<CUA2QP*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
};

TEST_F(Ua2PartyRulesTest, KaliningradByTheCountryFileAndTheOblastOfACall) {
    SetMe(QStringLiteral("DL1ABC"));
    auto& qp = Load();
    EXPECT_EQ(qp.MyOblast(), QString());
    // The country file spells Kaliningrad UA2 (calls R2F..., RA2...): those are the 5-point
    // stations; another Russian oblast, a Ukrainian and a slashed non-portable call are not.
    const struct {
        const char* call;
        const char* oblast;
        int points;
    } calls[] = {{"R2FA", "KA", 5}, {"RA2FA", "KA", 5}, {"UA3AA", "MA", 1}, {"UR5AA", "", 1},
                 {"UA3AA/3", "", 1}, {"RA2FA/P", "KA", 5}, {"R1ANA", "AN", 1}, {"RA", "", 0}};
    for (const auto& k : calls) {
        auto c = Make(QString::fromLatin1(k.call), QStringLiteral("13:30"), 14025, QStringLiteral("CW"));
        EXPECT_EQ(qp.OblastFor(*c), QString::fromLatin1(k.oblast)) << k.call;
        EXPECT_EQ(qp.ComputePoints(*c), k.points) << k.call;
        EXPECT_EQ(qp.MultSqlString(*c), QStringLiteral("EXIT")) << k.call;
        // Only the call without points, RA, ends the second multiplier with EXIT; a scoring
        // contact gets an empty condition.
        EXPECT_EQ(qp.MultSqlString2(*c), k.points == 0 ? QStringLiteral("EXIT") : QString()) << k.call;
    }
    // Twenty hours into the day is past the end at 17, yet the start stays at 13 hours of the same
    // day.
    EXPECT_EQ(qp.StartOfContest(saturday.addSecs(20 * 3600)), saturday.addSecs(13 * 3600));
    EXPECT_EQ(qp.EndOfContest(saturday), saturday.addSecs(17 * 3600));
}

TEST_F(Ua2PartyRulesTest, FromOutsideKaliningradDistrictsAreCheckedAndWorthFive) {
    SetMe(QStringLiteral("DL1ABC"));
    // Refused rows bring no points, so the total is 5 + 1 = 6. KA01 is in the lookup and fails
    // only for its band, while KA99 has no row there. The cab rows show the last contact, with
    // serials 7 and 12.
    Run(QStringLiteral(R"(
contest UA2QP
lookup RDACUA2 KA01=KA-01 KA-01=KA-01
qso 13:31 | 14025 | CW | RA2FA  | Exchange1=KA-01 | 5 | 000 |
qso 13:32 | 21025 | CW | RA2FB  | Exchange1=KA01  | 0 | 000 | No contest on this band!
qso 13:33 | 14026 | CW | RA2FC  | Exchange1=KA99  | 0 | 000 | Missing/Invalid RDA!
qso 13:34 | 14027 | CW | UA3BB  | Exchange1=0     | 0 | 000 | Missing/Invalid NR
qso 13:35 | 14028 | CW | UR5AA  | Exchange1=A1    | 0 | 000 | Missing/Invalid NR
qso 13:36 | 7025  | CW | UA3AA  | Exchange1=12 SNT=599 RCV=599 SentNR=7 | 1 | 000 |
cab 0007 / 0012
cab99 "DL1ABC        599 007    UA3AA         599 12   "
total points=6 m1=0 m2=0 m3=0 score=6
)"));
    // Taken after Run, since the table's contest row is what loads the rules.
    auto& qp = *dynamic_cast<CUA2QP*>(contest->contestobj().get());
    // The space bar brings back a Kaliningrad station's district, never another's serial.
    logWindow.column = [](const QString& call, const QString& field) {
        // Other calls are offered 12, so an empty box for UA3AA proves that the rules held the
        // serial back, not that the log had none.
        return call == QLatin1String("RA2FA") && field == QLatin1String("Exchange1") ? QStringLiteral("KA-01")
               : field == QLatin1String("Exchange1")                              ? QStringLiteral("12")
                                                                                  : QString();
    };
    QLineEdit box;
    auto again = Make(QStringLiteral("RA2FA"), QStringLiteral("13:40"), 3525, QStringLiteral("CW"));
    qp.SpacePressed(*again, false, &box, nullptr, nullptr, nullptr);
    EXPECT_EQ(box.text(), QStringLiteral("KA-01"));
    QLineEdit other;
    auto serial = Make(QStringLiteral("UA3AA"), QStringLiteral("13:41"), 3525, QStringLiteral("CW"));
    qp.SpacePressed(*serial, false, &other, nullptr, nullptr, nullptr);
    EXPECT_EQ(other.text(), QString());
    // An imported line: the call from column 56, the exchange from 74, as a serial from outside.
    const QString line = QString(55, QLatin1Char(' ')) + QStringLiteral("UA3AA").leftJustified(18) + QStringLiteral("0042");
    // The call is left empty so that it can only come from the line. Its 55 blanks and the 18-wide
    // call field put the exchange at index 73, which is column 74.
    auto imported = Make(QString(), QStringLiteral("13:42"), 3525, QStringLiteral("CW"));
    qp.SetRcvdExch(line, *imported);
    EXPECT_EQ(imported->CallSign(), QStringLiteral("UA3AA"));
    EXPECT_EQ(imported->Exchange1(), QStringLiteral("0042"));
    EXPECT_EQ(imported->NR(), 42);
}

TEST_F(Ua2PartyRulesTest, FromInsideKaliningradEveryContactIsWorthOne) {
    SetMe(QStringLiteral("RA2FX sent=KA03"));
    auto& qp = Load();
    EXPECT_EQ(qp.MyOblast(), QStringLiteral("KA"));
    auto any = Make(QStringLiteral("UA3AA"), QStringLiteral("13:30"), 14025, QStringLiteral("CW"));
    EXPECT_EQ(qp.FrameText(*any), QStringLiteral(" Snt         Rcv      Exch "));
    // Load has already set the contest, so no contest row is needed. RA2FA brings 1 here against 5
    // from outside, and the total is 1 + 0 + 1 = 2. The sent side carries the district KA03 in
    // place of a serial.
    Run(QStringLiteral(R"(
qso 13:31 | 14025 | CW | RA2FA | Exchange1=KA02 | 1 | 000 |
qso 13:32 | 14025 | CW | RA2FB | Exchange1=     | 0 | 000 | Missing/Invalid RDA!
qso 13:33 | 14025 | CW | UA3AA | Exchange1=5 SNT=599 RCV=599 | 1 | 000 |
cab KA03 / 0005
cab99 "RA2FX         599 KA03    UA3AA         599 5    "
total points=2 m1=0 m2=0 m3=0 score=2
)"));
}

}  // namespace
