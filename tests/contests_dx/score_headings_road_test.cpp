// The score summary's headings on the real road from an empty data folder: one contact logged
// for each multiplier kind, each heading read over its count in Window > Score Summary. A
// heading stands over the count of what it names, whatever order the contest lists its words
// in, and a count the contest names no word for is headed by what it counts.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>

#include "tests/support/program_driver.h"
#include "tests/support/road_table_runner.h"

namespace {

class ScoreHeadingsRoad : public TestSupport::RoadTableTest {
protected:
    // The summary's multiplier headings (after "Pts") with the total row's counts under them.
    static QStringList HeadingsOverCounts(const QString& summary) {
        const QStringList lines = summary.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        QStringList heads, totals;
        for (const QString& line : lines) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(0) == QLatin1String("Band")) heads = words.mid(words.indexOf(QStringLiteral("Pts")) + 1);
            if (words.value(0) == QLatin1String("Total")) totals = words;
        }
        QStringList pairs;
        for (int i = 0; i < heads.size(); ++i)
            pairs << heads[i] + QLatin1Char('=') + totals.value(totals.size() - heads.size() + i);
        return pairs;
    }
    static QString Summary(TestSupport::RoadTableRunner& road) {
        return road.Program().Text(QStringLiteral("Scorelbl")).value(QStringLiteral("text")).toString();
    }
};

TEST_F(ScoreHeadingsRoad, EachHeadingStandsOverItsOwnCount) {
    TestSupport::RoadTableRunner road(home.path());
    // The 6 m French departments contest: three grids, one department.
    road.Run(R"(
me F5ABC cq=14 itu=27 section=DX state=- grid=JN18
contest DDFM50 sent=001_JN18
qso 50100 | USB | F6AAA | RcvNrText=1 GridSquareText=JN05 SectionText=75 | - | 110 |
qso 50100 | USB | F6AAB | RcvNrText=2 GridSquareText=JN06 SectionText=75 | - | 100 |
qso 50100 | USB | DL1AA | RcvNrText=3 GridSquareText=JO62 | - | 100 |
window mnu_ViewScoreSummary Scorelbl
)");
    EXPECT_EQ(HeadingsOverCounts(Summary(road)), (QStringList{"Grd=3", "Dpt=1"})) << Summary(road).toStdString();

    // The CQ MM DX contest from land: the prefix of the one South American station, and three
    // countries, the own one too.
    road.Run(R"(
me DL1ABC cq=14 itu=28 section=DX state=-
contest CQMMDX proposed=EU
qso 14025 | CW | PY1AA | SectionText=SA | - | 110 |
qso 14025 | CW | W1AA  | SectionText=NA | - | 010 |
qso 14025 | CW | DL2AA | SectionText=EU | - | 010 |
window mnu_ViewScoreSummary Scorelbl
)");
    EXPECT_EQ(HeadingsOverCounts(Summary(road)), (QStringList{"Pfx=1", "Cty=3"})) << Summary(road).toStdString();
    EXPECT_TRUE(road.Stop());
}

}  // namespace
