// Every contest that reckons its points from the own position, opened with no own position:
// its log is refused with where to set it; the own locator or a square in the sent exchange
// gives it one, and the sent square scores as the same own locator would.

#include <gtest/gtest.h>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/own_position.h"
#include "contests/contest_factory.h"
#include "logdb/contact.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class OwnPositionMatrix : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        SetupContests::RegisterBuiltInContests();
    }
};

struct Band {
    double kHz;
    const char* mode;
};

Band BandOf(const QString& key) {
    if (key == QLatin1String("BREVANT")) return {1830, "CW"};
    if (key == QLatin1String("MAKRORTTY") || key == QLatin1String("RFCDIGI")) return {14080, "RTTY"};
    if (key == QLatin1String("NRAU10M")) return {28025, "CW"};
    if (key == QLatin1String("RFCSSB")) return {14200, "USB"};
    if (key == QLatin1String("RFCCW") || key == QLatin1String("VESKCUP")) return {14025, "CW"};
    if (key == QLatin1String("UKSMG")) return {50100, "USB"};
    return {144300, "USB"};
}

TEST_F(OwnPositionMatrix, NoLogWithoutAnOwnPositionTheSentSquareStandsInForTheLocator) {
    QStringList wrong;
    for (const QString& key : OwnPosition::Keys()) {
        SCOPED_TRACE(key.toStdString());
        LoadContest(key);
        SetMe(QStringLiteral("DL1ABC cq=14 itu=28 grid="));
        log->SetPowerCategory(QStringLiteral("HIGH"));
        const QString refusal = OwnPosition::Refusal(key, QStringLiteral("001"));
        if (!refusal.contains(QLatin1String("Grid Square")) || !refusal.contains(QLatin1String("Sent Exchange box")))
            wrong << key + ": no own position, yet \"" + refusal + "\"";
        if (!OwnPosition::Refusal(key, QStringLiteral("001 JO62")).isEmpty()) wrong << key + ": the sent square is not taken";
        // The same contact scored from the sent square and from the own locator.
        const Band band = BandOf(key);
        log->SetSentExchange(QStringLiteral("001 JO62"));
        auto fromSent = Make(QStringLiteral("DL2AA"), QStringLiteral("12:00"), band.kHz, QString::fromLatin1(band.mode));
        fromSent->SetGridSquare(QStringLiteral("JO50"));
        const int sentPoints = contest->ComputePoints(*fromSent);
        station->SetGridSquare(QStringLiteral("JO62"));
        log->SetSentExchange(QStringLiteral("001"));
        if (!OwnPosition::Refusal(key, QStringLiteral("001")).isEmpty()) wrong << key + ": the own locator is not taken";
        auto fromOwn = Make(QStringLiteral("DL2AA"), QStringLiteral("12:00"), band.kHz, QString::fromLatin1(band.mode));
        fromOwn->SetGridSquare(QStringLiteral("JO50"));
        const int ownPoints = contest->ComputePoints(*fromOwn);
        // From Germany some of them score a German station nothing whatever the distance.
        static const QStringList kNoPointsFromGermany = {"NRRLVINTER", "RFCCW", "RFCSSB", "VESKCUP"};
        if (sentPoints <= 0 && !kNoPointsFromGermany.contains(key)) wrong << key + ": no points from the sent square";
        if (sentPoints != ownPoints)
            wrong << key + ": " + QString::number(sentPoints) + " points from the sent square, " +
                         QString::number(ownPoints) + " from the own locator";
        station->SetGridSquare(QString());
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    // Contests that score from nothing of the own position need none.
    EXPECT_EQ(OwnPosition::Refusal(QStringLiteral("CQWWCW"), QString()).toStdString(), "");
}

}  // namespace
