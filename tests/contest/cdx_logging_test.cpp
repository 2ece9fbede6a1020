// General logging end to end: the contest chosen from the registered rows, contacts logged
// and scored by its rules.

#include <gtest/gtest.h>

#include "contests/contest_factory.h"
#include "contests/dx/c_dx.h"
#include "core/mode.h"
#include "logdb/country_file.h"
#include "tests/contest/contest_fixture.h"

namespace {

class CDxLoggingTest : public ContestTest::ContestStateTest {
protected:
    void SetUp() override {
        ContestStateTest::SetUp();
        CtyRowList rows;
        CountryFile::LoadCountryLines(
            CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat"),
            rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        SetupContests::InstallHooks();
        SetupContests::RegisterBuiltInContests();
        station->SetMyCall("G4ABC");
        log->SetContestNR(1);
        log->SetContestName("DX");
        log->SetModeCategory("MIXED");
        LoadContest("DX");
        TovoLoggerCommon::SetContestModeSettings(contest.get());
    }
    void TearDown() override {
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        SetupContests::RemoveHooks();
        CountryTables::Invalidate();
        ContestStateTest::TearDown();
    }

    // Scores and logs a contact the way the logging road does; returns its points and first multiplier.
    QPair<int, int> Log(const QString& call, const QString& ts, double kHz, const QString& mode) {
        Contact c;
        c.SetCallSign(call);
        QDateTime t = QDateTime::fromString(ts, "yyyy-MM-dd HH:mm:ss");
        t.setTimeSpec(Qt::UTC);
        c.SetTimestamp(t);
        c.SetFreq(kHz);
        c.SetMode(mode);
        c.SetContestNR(1);
        c.SetPoints(contest->ComputePoints(c));
        // The log the contact goes into has its row, as every log the program opens has.
        db->Execute("insert into ContestInstance (ContestNR, ContestName) select ?, 'TEST' where not exists "
                    "(select 1 from ContestInstance where ContestNR = ?)", {1, 1});
        auto rs = db->OpenRecordset("select * from ZUZOR where ContestNR = 1");
        rs.AddNew();
        EXPECT_TRUE(c.ToRow(&rs, true, false, false)) << call.toStdString();
        auto row = db->OpenRecordset("select Points, IsMultiplier1 from ZUZOR where Call = ? and TS = ?",
                                     DBInterface::RecordsetKind::Snapshot, {call, ts});
        return {row.Field(0).toInt(), row.Field(1).toInt()};
    }
};

TEST_F(CDxLoggingTest, EachCountryCountsOncePerBandAndModeInAMixedLog) {
    ASSERT_NE(dynamic_cast<CDx*>(contest->contestobj().get()), nullptr);
    EXPECT_EQ(Log("DL1AA", "2026-12-05 10:00:00", 14025, "CW"), qMakePair(1, 1));
    EXPECT_EQ(Log("DL2BB", "2026-12-05 10:01:00", 14030, "CW"), qMakePair(1, 0));
    EXPECT_EQ(Log("DL3CC", "2026-12-05 10:02:00", 7025, "CW"), qMakePair(1, 1));
    EXPECT_EQ(Log("DL4DD", "2026-12-05 10:03:00", 14250, "USB"), qMakePair(1, 1));
    EXPECT_EQ(Log("K1ABC", "2026-12-05 10:04:00", 14026, "CW"), qMakePair(1, 1));

    // A single-mode log counts each country once per band.
    log->SetModeCategory("CW");
    EXPECT_EQ(Log("DL5EE", "2026-12-05 10:05:00", 14255, "USB"), qMakePair(1, 0));
    EXPECT_EQ(Log("DL6FF", "2026-12-05 10:06:00", 21025, "CW"), qMakePair(1, 1));
}

}  // namespace
