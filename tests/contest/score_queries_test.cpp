// The statistics crosstab: contact counts of the current log by a row and a column choice.

#include <gtest/gtest.h>

#include "tests/contest/score_fixture.h"

namespace {

// Looks up cells of the crosstab by row heading and column name instead of by position, so the
// tests depend on order only where they check it.
class StatisticsQueryTest : public ScoreTest::ScoreStateTest {
protected:
    // The row whose first cells are these, as texts.
    static QVector<QVariant> RowOf(const CommonWithVemb::StatisticsTable& t, const QStringList& heads) {
        // Only the leading cells are compared, as many as there are headings; the first matching
        // row wins.
        for (const auto& row : t.rows) {
            bool match = true;
            for (int i = 0; i < heads.size(); ++i) match = match && row[i].toString() == heads[i];
            if (match) return row;
        }
        // The test goes on after this failure with an empty row, which Cell turns into a question
        // mark instead of indexing into it.
        ADD_FAILURE() << "no row " << heads.join(' ').toStdString();
        return {};
    }
    static QString Cell(const CommonWithVemb::StatisticsTable& t, const QVector<QVariant>& row, const QString& column) {
        const int i = t.ColumnIndex(column);
        return i < 0 || row.isEmpty() ? QStringLiteral("?") : row[i].toString();
    }
};

TEST_F(StatisticsQueryTest, ModeAndBandByBand) {
    InsertMixedLog();
    const auto t = CommonWithVemb::BuildStatisticsQueries("Mode & Band", "Band");
    // Bands are ordered by number, not as text, which would put 14 before 3.5.
    EXPECT_EQ(t.columns, QStringList({"Mode", "Band", "Total", "1.8", "3.5", "7", "14", "144"}));
    ASSERT_EQ(t.rows.size(), 7);  // CW 1.8, CW 7, CW 14, FM 144, LSB 3.5, USB 14, total
    const auto cw14 = RowOf(t, {"CW", "14"});
    EXPECT_EQ(Cell(t, cw14, "Total"), "2");
    EXPECT_EQ(Cell(t, cw14, "14"), "2");
    // A combination without contacts leaves the cell null rather than zero.
    EXPECT_TRUE(cw14[t.ColumnIndex("7")].isNull());
    const auto total = t.rows.last();
    EXPECT_EQ(total[0].toString(), "Total");
    // The trailing blank belongs to the text.
    EXPECT_EQ(total[1].toString(), "All ");
    EXPECT_EQ(Cell(t, total, "Total"), "7");
    // Two CW contacts and one USB contact; the total row adds up over the modes.
    EXPECT_EQ(Cell(t, total, "14"), "3");
    EXPECT_EQ(Cell(t, total, "144"), "1");
}

TEST_F(StatisticsQueryTest, HourByModeAndBandAndMultByDay) {
    InsertMixedLog();
    // As a column choice, mode and band merge into one heading such as CW 14; as a row choice they
    // fill two columns.
    auto t = CommonWithVemb::BuildStatisticsQueries("Hour", "Mode & Band");
    EXPECT_EQ(t.columns.mid(0, 3), QStringList({"Date", "Hour", "Total"}));
    EXPECT_TRUE(t.columns.contains("CW 14"));
    EXPECT_TRUE(t.columns.contains("LSB 3.5"));
    ASSERT_EQ(t.rows.size(), 4);  // 5 Dec 10h and 11h, 6 Dec 9h, total
    // The third contact of this hour is the one on 7 MHz, so the CW 14 column holds only 2.
    EXPECT_EQ(Cell(t, RowOf(t, {"2026-12-05", "10"}), "Total"), "3");
    EXPECT_EQ(Cell(t, RowOf(t, {"2026-12-05", "10"}), "CW 14"), "2");
    EXPECT_EQ(Cell(t, RowOf(t, {"2026-12-05", "11"}), "USB 14"), "1");
    EXPECT_EQ(t.rows.last()[1].toString(), "All Hours");

    t = CommonWithVemb::BuildStatisticsQueries("Mult2", "Day");
    EXPECT_EQ(t.columns, QStringList({"Mult2", "Total", "2026-12-05", "2026-12-06"}));
    // Multiplier flags become the row headings True and False. Of the seven contacts three carry
    // the second flag, all on 5 December, and four do not.
    EXPECT_EQ(Cell(t, RowOf(t, {"True"}), "2026-12-05"), "3");
    EXPECT_EQ(Cell(t, RowOf(t, {"False"}), "Total"), "4");
    // The total row must have a cell for every column, or looking one up by column index would run
    // past its end.
    EXPECT_EQ(t.rows.last().size(), t.columns.size());
    EXPECT_EQ(Cell(t, t.rows.last(), "2026-12-06"), "1");

    // A choice outside the window's lists never reaches the SQL.
    EXPECT_THROW(CommonWithVemb::BuildStatisticsQueries("Band; drop table ZUZOR", "Band"), InvalidCallError);
    // The column choice is checked just like the row choice.
    EXPECT_THROW(CommonWithVemb::BuildStatisticsQueries("Band", "Call) --"), InvalidCallError);
}

}  // namespace
