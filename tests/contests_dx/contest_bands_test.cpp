// Contacts on bands a contest does not use: a WARC band where the contest does not show the
// WARC bands, or an HF band outside its multiplier bands. Such a contact is logged for the
// record, scores 0 and stands for no multiplier, in every contest the factory knows; a contest
// that shows the WARC bands scores it as before.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ContestBandsTest : public DxRulesTest::RulesHarness {
protected:
    // A contact as the entry window hands it over, with a value in every box a multiplier reads.
    std::shared_ptr<Contact> Typed(const QString& call, double kHz) {
        auto c = Make(call, QStringLiteral("12:00"), kHz, QStringLiteral("CW"));
        QLineEdit exchange(QStringLiteral("15")), section(QStringLiteral("M")), zone(QStringLiteral("15")),
            grid(QStringLiteral("JO90"));
        contest->SpacePressed(*c, false, &exchange, &section, &zone, &grid);
        c->SetZN(15);
        c->SetNR(15);
        c->SetSect(QStringLiteral("M"));
        c->SetExchange1(QStringLiteral("15"));
        c->SetGridSquare(QStringLiteral("JO90"));
        contest->Exchange1Changed(*c, &exchange);
        return c;
    }

    // The kinds the contest counts, as the logging step asks them.
    bool AnyMultiplier(Contact& c) {
        const int kinds = contest->Nummults();
        return DBInterface::IsMultiplier(c) || (kinds > 1 && DBInterface::IsMultiplierTwo(c)) ||
               (kinds > 2 && DBInterface::IsMultiplierThree(c));
    }
};

TEST_F(ContestBandsTest, EveryContestCountsNothingOnABandItDoesNotUse) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    SetMe(QStringLiteral("G4ZZP cq=14 itu=27 state=- sent=001"));
    QStringList scored, unchanged;
    int notShowing = 0, showing = 0;
    LoadEachBuiltContest([&](const QString& name) {
        auto warc = Typed(QStringLiteral("SP5ABC"), 10115);
        const int rulesPoints = contest->contestobj()->ComputePoints(*warc);
        const int points = contest->ComputePoints(*warc);
        if (contest->IsShowWARCBands()) {
            ++showing;
            if (points != rulesPoints) unchanged << name;
            return;
        }
        ++notShowing;
        if (points != 0 || AnyMultiplier(*warc)) scored << name + QStringLiteral(" (30m)");
        // A single-band contest counts nothing on another HF band either.
        const int bands = contest->MultiplierBands();
        if (bands >= 1 && bands <= 10 && !Contest::IsOnMultiplierBand(6, bands)) {
            auto off = Typed(QStringLiteral("SP5ABC"), 14025);
            if (contest->ComputePoints(*off) != 0 || AnyMultiplier(*off)) scored << name + QStringLiteral(" (20m)");
        }
    });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GE(notShowing, 100);
    EXPECT_GE(showing, 1);
    EXPECT_TRUE(scored.isEmpty()) << scored.size() << " contests count a band they do not use: "
                                  << scored.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unchanged.isEmpty()) << "contests that show the WARC bands changed: "
                                     << unchanged.join(QStringLiteral(", ")).toStdString();
}

// The contest's own bands keep their points and multipliers; a row logged on a WARC band
// stands for no multiplier a later contact on a contest band would have counted.
TEST_F(ContestBandsTest, ARowOnAWarcBandLeavesTheMultiplierToTheContestBands) {
    Run(QStringLiteral(
        "me DL1ABC cq=14 itu=28 state=- sent=001\n"
        "contest CQWPXCW\n"
        "qso 12:00 | 10115 | CW | SP5ABC | NR=1 | 0 | 000\n"
        "qso 12:01 | 14025 | CW | SP5ABD | NR=2 | 1 | 100\n"
        "qso 12:02 | 18080 | CW | SP6XYZ | NR=3 | 0 | 000\n"
        "total points=1 m1=1 m2=0 m3=0\n"));
}

}  // namespace
