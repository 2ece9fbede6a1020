/*
 * Gives score tests a contest whose scoring they can change through plain fields, and ways to put
 * contacts into the log without going through logging. SetUp ties one rules object to the current
 * contest, so a test that changes nummults or scoreSql afterwards changes what the contest
 * reports. Contacts go in by SQL with their points and multiplier flags already decided, so no
 * contest logic takes part in them. The score table is not built here: a test inserts its rows
 * first and then calls BuildScore.
 */
#pragma once
// A current contest whose rules the test shapes (multiplier kinds, score expression) over a
// fresh log database, and a small log written straight into table ZUZOR.

#include <QVariant>
#include <memory>

#include "contest/score.h"
#include "contest/score_queries.h"
#include "core/mode.h"
#include "tests/contest/contest_fixture.h"

namespace ScoreTest {

// Rules that answer from public fields, read at the time of the call, so a test may change them
// between two builds.
class ShapedRules : public ContestRulesBase {
public:
    int nummults = 2;
    // The alias TotalScore is the column name under which the score query's result is read.
    QString scoreSql = QStringLiteral("TotalPoints * (m1 + m2 + m3) as TotalScore");
    QString summaryNames;
    int Nummults() override { return nummults; }
    QString ScoreSqlString() override { return scoreSql; }
    QString ScoreSummaryMultNames() override { return summaryNames; }
};

// One contact as it goes into the table, the band in MHz. A row that leaves out the last two
// fields belongs to contest 1 and has an empty exchange.
struct Row {
    const char* ts;
    double band;
    const char* mode;
    int points, m1, m2, m3;
    QVariant type;  // ContactType; null for none
    int contestNr = 1;
    const char* exchange1 = "";
};

class ScoreStateTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        rules = std::make_shared<ShapedRules>();
        contest->Setcontestobj(rules);
        contest->Setname(QStringLiteral("TEST"));
        contest->SetCabrilloName(QStringLiteral("TEST-CONTEST"));
        contest->SetMultiplier1Name(QStringLiteral("CountryPrefix"));
        contest->SetMultiplier2Name(QStringLiteral("ZN"));
        contest->SetMultiplier3Name(QStringLiteral("Sect"));
        log->SetContestNR(1);
        log->SetContestName(QStringLiteral("TEST"));
        log->SetModeCategory(QStringLiteral("CW"));
        TovoLoggerCommon::SetContestModeSettings(contest.get());
        // Drops a table left over from an earlier test; gScore stays null until a test builds one.
        gScore.reset();
    }
    void TearDown() override {
        gScore.reset();
        gLogHasScore = false;
        // The settings were given a raw pointer to this contest, so it is withdrawn before the
        // base fixture is torn down.
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        ContestStateTest::TearDown();
    }

    // Calls are numbered through the whole test (K1AA, K2AA and so on), so no two contacts share
    // one. Freq is stored in kHz: band 14 gives 14000.
    void Insert(const Row& r) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, Points, IsMultiplier1, "
                                   "IsMultiplier2, IsMultiplier3, ContactType, ContestNR, Exchange1) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(r.ts), QStringLiteral("K%1AA").arg(++calls), r.band * 1000, r.band,
                     QString::fromLatin1(r.mode), r.points, r.m1, r.m2, r.m3, r.type, r.contestNr,
                     QString::fromLatin1(r.exchange1)});
    }

    // A mixed log: two other-log contacts and a moved-aside one that must not count, and a
    // contact without a type that must.
    void InsertMixedLog() {
        // Seven of the nine count: the row of type D and the one of contest 2 drop out, while the
        // row of type N stays in. Those seven have 15 points and 5, 3 and 3 multipliers of the
        // three kinds. Tests here and in other files rely on these sums, so a changed row changes
        // their expected values.
        const Row rows[] = {
            {"2026-12-05 10:00:00", 14, "CW", 3, 1, 1, 0, QStringLiteral("")},
            {"2026-12-05 10:01:00", 14, "CW", 3, 0, 1, 1, QVariant()},
            {"2026-12-05 10:02:00", 14, "CW", 1, 1, 1, 1, QStringLiteral("D")},
            {"2026-12-05 10:03:00", 7, "CW", 2, 1, 0, 0, QStringLiteral("N")},
            {"2026-12-05 11:04:00", 3.5, "LSB", 1, 1, 1, 1, QStringLiteral("")},
            {"2026-12-05 11:05:00", 14, "USB", 3, 1, 0, 0, QStringLiteral("")},
            {"2026-12-05 11:06:00", 1.8, "CW", 2, 1, 0, 0, QStringLiteral("")},
            {"2026-12-05 11:07:00", 14, "CW", 5, 1, 1, 1, QStringLiteral(""), 2},
            {"2026-12-06 09:08:00", 144, "FM", 1, 0, 0, 1, QStringLiteral("")},
        };
        for (const Row& r : rows) Insert(r);
    }

    // Shared with the contest, not a copy: changes made through this pointer take effect there.
    std::shared_ptr<ShapedRules> rules;
    int calls = 0;
};

}  // namespace ScoreTest
