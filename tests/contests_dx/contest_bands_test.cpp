// Contacts on bands a contest does not use: a WARC band where the contest does not show the
// WARC bands, or an HF band outside its multiplier bands. Such a contact is logged for the
// record, scores 0 and stands for no multiplier, in every contest the factory knows; a contest
// that shows the WARC bands scores it as before.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_bands_modes.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/contests_dx/contest_row_bands.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class ContestBandsTest : public DxRulesTest::RulesHarness {
protected:
    // A contact as the entry window hands it over, with a value in every box a multiplier reads.
    std::shared_ptr<Contact> Typed(const QString& call, double kHz, const QString& mode = QStringLiteral("CW")) {
        auto c = Make(call, QStringLiteral("12:00"), kHz, mode);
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

// Every band and every kind of mode a contest's row leaves out scores 0 with its word and
// counts no multiplier; on a band and in a mode of the row the contest's own rules score the
// contact untouched, and they refuse none of the row's bands as one they do not use.
TEST_F(ContestBandsTest, EveryBandAndModeOutsideTheRowCountsNothingAndTheRowsOwnCount) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    SetMe(QStringLiteral("G4ZZP cq=14 itu=27 state=- sent=001"));
    // One frequency on each band of the plan up to 23 cm.
    const double kBands[] = {1830,  3550,  5354,   7025,   10115,  14025,  18080,  21025,
                             24900, 28025, 50100, 70100, 144100, 222100, 432100, 1296100};
    const std::pair<unsigned, const char*> kModes[] = {
        {ContestBandsModes::kCW, "CW"}, {ContestBandsModes::kPhone, "USB"}, {ContestBandsModes::kDigital, "RTTY"}};
    QStringList wrong;
    int contests = 0, bandsOut = 0, modesOut = 0, counted = 0;
    LoadEachBuiltContest([&](const QString& name) {
        const ContestBandsModes::Row* row = ContestBandsModes::Find(name);
        if (!row) {
            wrong << name + QStringLiteral(": no row");
            return;
        }
        ++contests;
        const quint32 bands = ContestRowBands::Counted(*row, *contest);
        const unsigned modes = ContestBandsModes::ModesOf(*row);
        QString inMode;
        for (const auto& [kind, mode] : kModes)
            if ((modes & kind) && inMode.isEmpty()) inMode = QString::fromLatin1(mode);
        double inBand = 0;
        auto countsNothing = [&](double kHz, const QString& mode, const QString& word) {
            auto c = Typed(QStringLiteral("SP5ABC"), kHz, mode);
            const QString said = contest->NotCounted(kHz, mode);
            if (said != word || contest->ComputePoints(*c) != 0 || AnyMultiplier(*c))
                wrong << name + QStringLiteral(" ") + QString::number(kHz) + QStringLiteral(" ") + mode +
                             QStringLiteral(": \"") + said + QStringLiteral("\"");
        };
        for (double kHz : kBands) {
            if (!(bands & (quint32(1) << TovoLoggerCommon::BandIndexFromFreq(kHz)))) {
                ++bandsOut;
                countsNothing(kHz, inMode, ContestRowBands::BandWord(kHz));
                continue;
            }
            if (inBand == 0) inBand = kHz;
            // The contest's own check never refuses a band of its row as one it does not use.
            auto c = Typed(QStringLiteral("SP5ABC"), kHz, inMode);
            const QString refusal = contest->contestobj()->QsoErrorString(*c);
            if (refusal.contains(QStringLiteral("band"), Qt::CaseInsensitive) ||
                refusal.contains(QStringLiteral("mtr")) || refusal.contains(QStringLiteral(" m contacts")))
                wrong << name + QStringLiteral(" ") + QString::number(kHz) + QStringLiteral(" refused: ") + refusal;
        }
        for (const auto& [kind, mode] : kModes) {
            if (modes & kind) continue;
            ++modesOut;
            countsNothing(inBand, QString::fromLatin1(mode), QString::fromLatin1(mode) + QStringLiteral(" not in this contest: 0 points"));
        }
        // A station the contest allows, on the row's first band in its first mode: the rules'
        // own points.
        for (const char* call : {"SP5ABC", "K1ABC", "JA1ABC", "UA3ABC", "G4ABC", "ON4ABC", "DL1ABC", "UR5ABC"}) {
            auto in = Typed(QString::fromLatin1(call), inBand, inMode);
            if (!contest->IsWorkable(*in)) continue;
            ++counted;
            if (!contest->NotCounted(inBand, inMode).isEmpty() ||
                contest->ComputePoints(*in) != contest->contestobj()->ComputePoints(*in))
                wrong << name + QStringLiteral(" ") + QString::number(inBand) + QStringLiteral(" ") + inMode +
                             QStringLiteral(" ") + in->CallSign() + QStringLiteral(": not scored by its rules");
            break;
        }
    });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GE(contests, 200);
    EXPECT_GE(bandsOut, 1000);
    EXPECT_GE(modesOut, 250);
    EXPECT_GE(counted, 180);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
