// The rate graph: bar values for the period, averaging and bar options, the picture with
// its two colours and goal line, and the popup's options redrawing the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include "windows/rate_graph.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "core/startup_settings.h"
#include "radio/cw/cw_timing.h"
#include "tests/contest/score_fixture.h"
#include "windows/hidden_main_window.h"

namespace {

using Graphing::ComputeGraphBars;
using Graphing::GraphContact;

// Contacts at these many seconds before the end of a period of that many minutes, for the
// query start of the options.
QVector<GraphContact> Before(const QVector<std::pair<int, int>>& secondsAndRadio, int minutes, int bars, int average) {
    const QDateTime end(QDate(2026, 12, 5), QTime(12, 0), Qt::UTC);
    const QDateTime q = Graphing::GraphQueryStart(end, minutes, bars, average);
    QVector<GraphContact> out;
    for (const auto& [s, radio] : secondsAndRadio) out.push_back({q.secsTo(end.addSecs(-s)), radio});
    return out;
}

TEST(RateGraphBars, TableOfOptions) {
    QVector<std::pair<int, int>> lastSix;
    for (int s : {10, 70, 130, 190, 250, 310}) lastSix.push_back({s, 1});
    struct Case {
        const char* name;
        QVector<std::pair<int, int>> contacts;
        int minutes, bars, average, goal;
        QVector<int> radio1, radio2;
        int top;
    };
    const Case cases[] = {
        {"hourly rate, six in the last six minutes", lastSix, 60, 10, 1, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 60}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 66},
        {"raw count, top ten percent above", {{10, 1}, {20, 1}, {400, 1}, {3500, 1}}, 60, 10, 0, 0,
         {1, 0, 0, 0, 0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
        {"raw count of ten: top just above", {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {11, 1}, {12, 1}, {13, 1},
                                              {14, 1}, {15, 1}},
         30, 6, 0, 0, {0, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 0, 0}, 11},
        // 10-minute window, 6-minute bars: the extra window counts the last four minutes again.
        {"moving window adds the last W-I seconds", {{60, 1}, {300, 1}, {500, 1}}, 60, 10, 2, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 6, 18 + 6}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 19},
        {"two radios stacked, goal sets the top", {{30, 1}, {40, 2}, {50, 2}}, 30, 15, 1, 90,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60}, 150},
        {"a goal of 300 scales to the data", {{30, 1}}, 60, 20, 1, 300,
         QVector<int>(19, 0) << 20, QVector<int>(20, 0), 22},
        // A busy station's rate: far beyond what a 16-bit scale holds.
        {"large rates keep their scale", QVector<std::pair<int, int>>(3000, {1, 1}), 60, 10, 1, 0,
         QVector<int>(9, 0) << 30000, QVector<int>(10, 0), 33000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = ComputeGraphBars(Before(c.contacts, c.minutes, c.bars, c.average), c.minutes, c.bars,
                                        c.average, c.goal);
        EXPECT_EQ(g.radio1, c.radio1);
        EXPECT_EQ(g.radio2, c.radio2);
        EXPECT_EQ(g.top, c.top);
    }
}

TEST(RateGraphBars, WindowsOfTheAveragingChoices) {
    EXPECT_EQ(Graphing::GraphWindowFor(0, 360).seconds, 360);
    EXPECT_EQ(Graphing::GraphWindowFor(0, 360).factor, 1);
    EXPECT_EQ(Graphing::GraphWindowFor(1, 360).factor, 10);
    EXPECT_EQ(Graphing::GraphWindowFor(3, 360).seconds, 900);
    EXPECT_EQ(Graphing::GraphWindowFor(3, 360).factor, 4);
    EXPECT_EQ(Graphing::GraphWindowFor(4, 360).factor, 2);
    EXPECT_EQ(Graphing::GraphWindowFor(7, 180).factor, 20);
}

class RateGraphTest : public ScoreTest::ScoreStateTest {
protected:
    void SetUp() override {
        ScoreStateTest::SetUp();
        gGraphMinutes = 60, gGraphBars = 10, gGraphAverage = 1;
        gSO2R = true;
    }
    void TearDown() override {
        gSO2R = false;
        gGraphMinutes = 60, gGraphBars = 10, gGraphAverage = 1;
        if (LogRateGraph* w = LogRateGraph::Loaded()) delete w;
        UnloadMainWindow();
        ScoreStateTest::TearDown();
    }
    void Add(const QDateTime& ts, int radio) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Band, Mode, RadioNr, ContestNR) "
                                   "values (?, ?, 14, 'CW', ?, 1)"),
                    {DBInterface::DateTimeToSql(ts), QStringLiteral("K%1AA").arg(++calls), radio});
    }
    static QColor At(GraphPicture& box, double x, double y, int top) {
        const QImage& img = box.Image();
        return img.pixelColor(std::min(img.width() - 1, int(x * img.width() / 60.0)),
                              std::min(img.height() - 1, int((1.0 - y / top) * img.height())));
    }
    const QDateTime end{QDate(2026, 12, 5), QTime(12, 0), Qt::UTC};
};

TEST_F(RateGraphTest, PictureStacksBlueUnderGreenWithGoalAtThreeFifths) {
    // Last bar: one radio-1 and two radio-2 contacts: 10 and 20 an hour, under a goal of 60.
    Add(end.addSecs(-30), 1);
    Add(end.addSecs(-40), 2);
    Add(end.addSecs(-50), 2);
    GraphPicture box;
    box.resize(300, 200);
    EXPECT_EQ(Graphing::GraphUpdateGraph(&box, 60, end), end.addSecs(-3600));
    const int top = 100;
    const double middle = 1 + 9 * 6 + 2;  // of the last bar
    EXPECT_EQ(At(box, middle, 5, top), QColor(Qt::blue));
    EXPECT_EQ(At(box, middle, 15, top), QColor(Qt::green));
    EXPECT_EQ(At(box, middle, 35, top), QColor(box.palette().color(QPalette::Window)));
    EXPECT_EQ(At(box, 5, 5, top), QColor(box.palette().color(QPalette::Window)));  // empty first bar
    // The goal line lies at three fifths of the height from the bottom.
    const int lineRow = int(box.Image().height() * 2 / 5.0);
    int black = -1;
    for (int y = lineRow - 2; y <= lineRow + 2; ++y)
        if (box.Image().pixelColor(10, y) == QColor(Qt::black)) black = y;
    EXPECT_NE(black, -1);

    // An empty period with a goal shows only the line; without a goal the picture stays.
    GraphPicture empty;
    empty.resize(300, 200);
    Graphing::GraphUpdateGraph(&empty, 0, end.addDays(-1));
    const QImage before = empty.Image();
    Graphing::GraphUpdateGraph(&empty, 0, end.addDays(-1));
    EXPECT_EQ(empty.Image(), before);
    Graphing::GraphUpdateGraph(&empty, 120, end.addDays(-1));
    EXPECT_EQ(empty.Image().pixelColor(150, int(200 * 0.4)), QColor(Qt::black));
    EXPECT_EQ(empty.Image().pixelColor(150, 190), QColor(empty.palette().color(QPalette::Window)));
}

TEST_F(RateGraphTest, PopupChoiceRedrawsTheWindowAndIsStored) {
    for (int s = 30; s < 3600; s += 300) Add(end.addSecs(-s), 1);
    QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Default Settings.txt", "Default Settings.txt");
    gIniFilePath = DataFile("Tovo Logger.ini");
    TovoLoggerCommon::LoadDefaultSettings();
    LoadMainWindow();
    UpdateLogRateGraph(end);
    LogRateGraph* w = LogRateGraph::Loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), " QSO Rate from Log");
    EXPECT_TRUE(w->PeriodStartDate->text().endsWith("11:00:00Z"));
    EXPECT_TRUE(w->PeriodEndDate->text().endsWith("12:00:00Z"));
    // Ten bars: the gap after the first bar (units 5 and 6) is empty.
    GraphPicture& box = *w->GraphBox;
    const QColor background = box.palette().color(QPalette::Window);
    EXPECT_EQ(At(box, 5.5, 0.5, 100), background);

    QAction* sixBars = gMainWindow->GraphMenuItems()[2];
    ASSERT_EQ(sixBars->text(), "6 bars");
    sixBars->trigger();
    EXPECT_EQ(gGraphBars, 6);
    EXPECT_TRUE(sixBars->isChecked());
    EXPECT_EQ(CommonWithVemb::ReadIni("Configurer", "GraphBars", ""), "6");
    EXPECT_EQ(At(box, 5.5, 0.5, 100), QColor(Qt::blue));  // the first of six bars spans units 1 to 7
    EXPECT_EQ(At(box, 9, 0.5, 100), background);
}

}  // namespace
