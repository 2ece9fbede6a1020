// The score table filled from the score query and kept up to date contact by contact.

#include <gtest/gtest.h>

#include <QLocale>

#include "contests/contest_factory.h"
#include "logdb/country_file.h"
#include "tests/contest/score_fixture.h"

namespace {

using ScoreTest::Row;

class ScoreTableTest : public ScoreTest::ScoreStateTest {};

// Every shape of the query against a GROUP BY written here: the rows, the total row and the
// score, which must be the contest's ComputeScore of the totals.
TEST_F(ScoreTableTest, RowsAndTotalsMatchAnIndependentGroupByForEveryShape) {
    InsertMixedLog();
    for (int n : {3, 2, 1, 0, -2}) {
        SCOPED_TRACE(n);
        rules->nummults = n;
        auto table = ScoreFramework::BuildScore();

        auto expected = db->OpenRecordset(
            "select Band, Mode, count(*), sum(Points), sum(IsMultiplier1), sum(IsMultiplier2), sum(IsMultiplier3) "
            "from ZUZOR where ContestNR = 1 and (ContactType is null or ContactType <> 'D') "
            "group by Band, Mode order by Band, Mode",
            DBInterface::RecordsetKind::Snapshot);
        ASSERT_EQ(table->count(), expected.RecordCount() + 1);
        int i = 1;
        for (; !expected.Eof(); expected.MoveNext(), ++i) {
            const auto row = table->item(i);
            EXPECT_EQ(row->RowName(), Score::BandKey(expected.Field(0).toDouble()) + " " + expected.Field(1).toString());
            EXPECT_EQ(row->ValidQs(), expected.Field(2).toInt());
            EXPECT_EQ(row->TotalQs(), expected.Field(2).toInt());
            EXPECT_EQ(row->TotalPoints(), expected.Field(3).toInt());
            EXPECT_EQ(row->Mult1(), n >= 1 ? expected.Field(4).toInt() : 0);
            EXPECT_EQ(row->Mult2(), n >= 2 ? expected.Field(5).toInt() : 0);
            EXPECT_EQ(row->Mult3(), n >= 3 ? expected.Field(6).toInt() : 0);
        }
        const auto total = table->TotalRow();
        EXPECT_EQ(table->item(table->count()), total);
        EXPECT_EQ(total->RowName(), "999999 Both");
        EXPECT_EQ(total->ValidQs(), 7);
        EXPECT_EQ(total->TotalPoints(), 15);
        EXPECT_EQ(total->Mult1(), n >= 1 ? 5 : 0);
        EXPECT_EQ(total->Mult2(), n >= 2 ? 3 : 0);
        EXPECT_EQ(total->Mult3(), n >= 3 ? 3 : 0);
        const double computed = rules->ComputeScore(15, total->Mult1(), total->Mult2(), total->Mult3());
        EXPECT_EQ(table->score(), computed);
        EXPECT_EQ(gLogHasScore, computed > 0);

        // The query's own TotalScore column agrees with the rules wherever both apply.
        auto rs = DBInterface::OpenScoreRecordset(false);
        for (; !rs.Eof(); rs.MoveNext()) {
            const double points = rs.Field("TotalPoints").toDouble();
            if (n < 0) {
                EXPECT_EQ(rs.Field("m1").toInt(), 2);
                EXPECT_EQ(rs.Field("TotalScore").toDouble(), 2 * points);
            } else if (n > 0) {
                auto row = table->item(rs.AbsolutePosition() + 1);
                EXPECT_EQ(rs.Field("TotalScore").toDouble(), row->Total());
            }
        }
    }
}

TEST_F(ScoreTableTest, EmptyLogGivesATotalRowOfZeros) {
    rules->nummults = 2;
    for (bool totalOnly : {false, true}) {
        auto table = ScoreFramework::BuildScore(totalOnly);
        ASSERT_EQ(table->count(), 1);
        const auto total = table->TotalRow();
        EXPECT_EQ(total->ValidQs(), 0);
        EXPECT_EQ(total->TotalPoints(), 0);
        EXPECT_EQ(total->Mult1(), 0);
        EXPECT_EQ(total->Mult2(), 0);
        EXPECT_EQ(table->score(), 0);
        EXPECT_FALSE(gLogHasScore);
        EXPECT_EQ(table->ScoreBreakdown(), "0/0/0");
        EXPECT_EQ(table->QsPerMult(), 0.0f);
        EXPECT_EQ(table->CW_SSB_Percentage(), "");
    }
    // A log with contacts and the total-only flag: one row with the log's totals.
    InsertMixedLog();
    auto table = ScoreFramework::BuildScore(true);
    ASSERT_EQ(table->count(), 1);
    EXPECT_EQ(table->TotalRow()->ValidQs(), 7);

    // A table never filled has no total row; its texts say so, as the callers expect.
    Score empty;
    EXPECT_THROW(empty.TotalRow(), SubscriptOutOfRangeError);
    EXPECT_EQ(empty.PrintDescription(), " ");
}

// The full query adds its total row up from its groups; the total-only query reads the rows.
// Both agree in every column and type, also over rows without points, band or mode, modes
// of either case, a moved-aside "d" (counted: only "D" is moved aside) and an empty log.
TEST_F(ScoreTableTest, TotalRowOfTheGroupsEqualsTheTotalOverTheRows) {
    auto compareTotals = [&] {
        for (bool wae : {false, true}) {
            contest->Setname(wae ? "WAEDC" : "TEST");
            for (int n : {3, 2, 1, 0, -2}) {
                SCOPED_TRACE(testing::Message() << "wae " << wae << " n " << n);
                rules->nummults = n;
                auto full = DBInterface::OpenScoreRecordset(false);
                auto total = DBInterface::OpenScoreRecordset(true);
                ASSERT_EQ(total.RecordCount(), 1);
                full.MoveLast();
                ASSERT_EQ(full.FieldCount(), total.FieldCount());
                for (int f = 0; f < full.FieldCount(); ++f) {
                    EXPECT_EQ(full.Field(f).typeId(), total.Field(f).typeId()) << f;
                    EXPECT_EQ(full.Field(f), total.Field(f)) << f;
                }
            }
        }
    };
    compareTotals();
    InsertMixedLog();
    const QVariant none;
    const QVariantList odd[] = {
        {none, 14.0, "CW", 1, 1, none, "QSO"},   {2, none, "CW", 1, 0, 1, "QTC"},
        {4, 14.0, none, none, 1, 1, none},        {-3, 14.0, "cw", 1, none, 0, "qso"},
        {5, 7.0, "CW", 1, 1, 1, ""},              {none, none, none, none, none, none, none},
    };
    for (int i = 0; i < int(std::size(odd)); ++i) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Points, Band, Mode, IsMultiplier1, IsMultiplier2, "
                                   "IsMultiplier3, Exchange1, ContactType, ContestNR) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                    QVariantList{QStringLiteral("2026-12-07 10:00:0%1").arg(i), QStringLiteral("N%1ZZ").arg(i)} + odd[i] +
                        QVariantList{i == 4 ? QVariant(QStringLiteral("d")) : none});
    }
    compareTotals();
}

TEST_F(ScoreTableTest, WaeRowsPerContactTypeAndWeightedMultipliers) {
    contest->Setname("WAEDC");
    rules->nummults = 1;
    Insert({"2026-12-05 10:00:00", 14, "CW", 1, 2, 0, 0, QString(), 1, "QSO"});
    Insert({"2026-12-05 10:01:00", 14, "CW", 1, 0, 0, 0, QString(), 1, "QTC"});
    Insert({"2026-12-05 10:02:00", 14, "CW", 1, 0, 0, 0, QString(), 1, "QTC"});
    Insert({"2026-12-05 10:03:00", 7, "CW", 1, 3, 0, 0, QString(), 1, "QSO"});
    auto table = ScoreFramework::BuildScore();
    ASSERT_EQ(table->count(), 4);
    EXPECT_EQ(table->item(1)->RowName(), "7 CW QSO");
    EXPECT_EQ(table->item(2)->RowName(), "14 CW QSO");
    EXPECT_EQ(table->item("14 cw qtc")->ValidQs(), 2);
    EXPECT_EQ(table->TotalRow()->RowName(), "999999 Both All");
    EXPECT_EQ(table->TotalRow()->Mult1(), 5);

    // A contact's key never holds its type, so a WAE table cannot take it: the caller rebuilds.
    Contact c;
    c.SetBand(14);
    c.SetMode("CW");
    c.SetExchange1("QSO");
    EXPECT_EQ(table->AddContact(c), nullptr);
    EXPECT_EQ(table->TotalRow()->ValidQs(), 4);

    // Added one by one, a first-kind multiplier weighs 4 / 3 / 2 by band, nothing elsewhere.
    const struct {
        double band;
        int weight;
    } weights[] = {{3.5, 4}, {7, 3}, {14, 2}, {21, 2}, {28, 2}, {1.8, 0}, {144, 0}};
    for (const auto& w : weights) {
        ScoreRow row;
        Contact m;
        m.SetBand(w.band);
        m.SetMode("CW");
        m.SetExchange1("QSO");
        m.SetIsMultiplier1(1);
        m.SetIsMultiplier2(1);
        m.SetPoints(1);
        row.AddContact(m);
        EXPECT_EQ(row.Mult1(), w.weight) << w.band;
        EXPECT_EQ(row.Mult2(), 0);
        EXPECT_EQ(row.QSOType(), "QSO");
    }
}

TEST_F(ScoreTableTest, AddContactKeepsTheTableInStepWithTheLog) {
    rules->nummults = 3;
    InsertMixedLog();
    auto table = ScoreFramework::BuildScore();
    const int before = table->count();

    Contact c;
    c.SetBand(14);
    c.SetMode("CW");
    c.SetPoints(3);
    c.SetIsMultiplier1(1);
    c.SetIsMultiplier3(1);
    auto row = table->AddContact(c);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->RowName(), "14 CW");
    EXPECT_EQ(row->ValidQs(), 3);
    EXPECT_EQ(row->TotalPoints(), 9);
    EXPECT_EQ(row->Mult1(), 2);
    EXPECT_EQ(row->Mult3(), 2);
    EXPECT_EQ(table->TotalRow()->ValidQs(), 8);
    EXPECT_EQ(table->TotalRow()->TotalPoints(), 18);

    // A dupe counts as a contact and nothing more.
    ScoreRow dupeRow;
    c.SetContactType("D");
    dupeRow.AddContact(c);
    EXPECT_EQ(dupeRow.ValidQs(), 1);
    EXPECT_EQ(dupeRow.TotalPoints(), 0);
    EXPECT_EQ(dupeRow.Mult1(), 0);
    // ... and the table does not take one at all.
    EXPECT_EQ(table->AddContact(c), nullptr);

    // No row for 21 CW: nothing changes, the total row included.
    Contact other;
    other.SetBand(21);
    other.SetMode("CW");
    other.SetPoints(3);
    EXPECT_EQ(table->AddContact(other), nullptr);
    EXPECT_EQ(table->count(), before);
    EXPECT_EQ(table->TotalRow()->ValidQs(), 8);
    EXPECT_EQ(table->PositionFor(other), 5);  // before 144 FM
}

// Logged through the contact record, contacts reach the running score; a contact on a new
// band and mode makes the table rebuild from the log.
TEST_F(ScoreTableTest, LoggedContactsReachTheRunningScore) {
    CtyRowList rows;
    CountryFile::LoadCountryLines(
        CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat"), rows);
    CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
    SetupContests::InstallHooks();
    SetupContests::RegisterBuiltInContests();
    ScoreFramework::InstallScoreHooks();
    station->SetMyCall("G4ABC");
    log->SetModeCategory("MIXED");
    LoadContest("DX");

    auto logContact = [&](const QString& call, const QString& ts, double kHz, const QString& mode) {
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
    };
    logContact("DL1AA", "2026-12-05 10:00:00", 14025, "CW");
    ASSERT_NE(gScore, nullptr);  // no table yet: the first contact builds it
    auto first = gScore;
    logContact("DL2BB", "2026-12-05 10:01:00", 14030, "CW");
    EXPECT_EQ(gScore, first);  // added in place
    logContact("K1ABC", "2026-12-05 10:02:00", 14026, "CW");
    logContact("DL4DD", "2026-12-05 10:03:00", 7250, "LSB");
    EXPECT_NE(gScore, first);  // a new row: rebuilt

    logContact("DL5EE", "2026-12-05 10:04:00", 7255, "LSB");
    auto rebuilt = ScoreFramework::BuildScore();
    ASSERT_EQ(gScore->count(), rebuilt->count());
    for (int i = 1; i <= rebuilt->count(); ++i) {
        EXPECT_EQ(gScore->item(i)->RowName(), rebuilt->item(i)->RowName());
        EXPECT_EQ(gScore->item(i)->ValidQs(), rebuilt->item(i)->ValidQs());
        EXPECT_EQ(gScore->item(i)->TotalPoints(), rebuilt->item(i)->TotalPoints());
        EXPECT_EQ(gScore->item(i)->Mult1(), rebuilt->item(i)->Mult1());
    }
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 5);
    EXPECT_EQ(gScore->score(), contest->ComputeScore(rebuilt->TotalRow()->TotalPoints(), rebuilt->TotalRow()->Mult1(), 0, 0));
    EXPECT_GT(gScore->score(), 0);

    ScoreFramework::RemoveScoreHooks();
    SetupContests::RemoveHooks();
    CountryTables::Invalidate();
}

TEST_F(ScoreTableTest, TextsOfTheTable) {
    rules->nummults = 2;
    InsertMixedLog();
    // Row keys and band parts never take the locale's decimal comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto table = ScoreFramework::BuildScore();
    EXPECT_EQ(table->item(1)->RowName(), "1.8 CW");
    EXPECT_EQ(table->item(2)->RowName(), "3.5 LSB");
    EXPECT_EQ(Score::BandKey(28), "28");
    EXPECT_EQ(Score::BandKey(144), "144");
    EXPECT_EQ(table->MultsWorked(1, "3.5", "LSB"), 1);
    EXPECT_EQ(table->MultsWorked(2, "3,5", "LSB"), 1);
    EXPECT_EQ(table->MultsWorked(4, "14", "CW"), 0);
    EXPECT_THROW(table->MultsWorked(1, "21", "CW"), SubscriptOutOfRangeError);
    QLocale::setDefault(saved);

    EXPECT_EQ(table->ScoreBreakdown(), "7/5/3");
    EXPECT_FLOAT_EQ(table->QsPerMult(), 7.0f / 8.0f);
    // 4 CW and 2 phone contacts.
    EXPECT_EQ(table->CW_SSB_Percentage(), "\r\nCW = 66.7% SSB = 33.3%");

    EXPECT_EQ(table->Description(),
              " Band    QSOs    Pts  Cty   ZN\r\n"
              "   1.8       1       2    1    0\r\n"
              "   3.5       1       1    1    1\r\n"
              "     7       1       2    1    0\r\n"
              "    14       2       6    1    2\r\n"
              "    14       1       3    1    0\r\n"
              "   144       1       1    0    0\r\n"
              " Total       7      15    5    3\r\n"
              "Score: 120");
    const QString print = table->PrintDescription();
    EXPECT_TRUE(print.startsWith("        Band    QSOs    Pts  Cty   ZN\r\n         1.8       1"));
    EXPECT_TRUE(print.endsWith("       Total       7      15    5    3\r\n\r\n\r\n            Score : 120"));

    // Each heading stands over what its kind counts (here countries, then zones): the contest's
    // own words in whatever order it lists them; a word that fits no count heads none.
    rules->summaryNames = "Zone,DXC";
    EXPECT_TRUE(table->Description().startsWith(" Band    QSOs    Pts  DXC   Zone\r\n")) << table->Description().toStdString();
    rules->summaryNames = "Pfx";
    EXPECT_TRUE(table->Description().startsWith(" Band    QSOs    Pts  Cty   ZN\r\n")) << table->Description().toStdString();
}

TEST_F(ScoreTableTest, CwAndPhoneShares) {
    rules->nummults = 1;
    for (int i = 0; i < 30; ++i) Insert({qPrintable(QString("2026-12-05 10:%1:00").arg(i, 2, 10, QChar('0'))), 14, "CW", 1, 0, 0, 0, QString()});
    auto cwOnly = ScoreFramework::BuildScore();
    EXPECT_EQ(cwOnly->CW_SSB_Percentage(), "");
    for (int i = 0; i < 10; ++i) Insert({qPrintable(QString("2026-12-05 11:%1:00").arg(i, 2, 10, QChar('0'))), 7, i < 5 ? "LSB" : "USB", 1, 0, 0, 0, QString()});
    EXPECT_EQ(ScoreFramework::BuildScore()->CW_SSB_Percentage(), "\r\nCW = 75.0% SSB = 25.0%");
}

// The total row of a WAE log exists whatever its multiplier set: the score and the summary
// read it for every contact logged.
TEST_F(ScoreTableTest, AWaeTotalRowForEveryMultiplierSet) {
    contest->Setname("WAECW");
    Insert({"2026-12-05 10:00:00", 14, "CW", 1, 2, 0, 0, QString(), 1, "QSO"});
    Insert({"2026-12-05 10:01:00", 14, "CW", 1, 0, 0, 0, QString(), 1, "SQTC"});
    for (int n : {0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        rules->nummults = n;
        for (bool totalOnly : {false, true}) {
            auto table = ScoreFramework::BuildScore(totalOnly);
            ASSERT_NO_THROW(table->TotalRow());
            EXPECT_EQ(table->TotalRow()->RowName(), "999999 Both All");
            EXPECT_EQ(table->TotalRow()->ValidQs(), 2);
        }
    }
}

}  // namespace
