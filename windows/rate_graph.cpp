/*
 * Draws the contact rate of the last 30 or 60 minutes as a bar graph, from the contact times in
 * the log. The query result is counted into bars over a sliding window, scaled and painted into an
 * in-memory image, which the picture box copies to the screen when it repaints. Period, bar count
 * and averaging are shared globals; the arithmetic divides by them, so they must hold the values
 * GraphApplyOptions allows. The rate window keeps only the end time, which is enough to draw the
 * same period again after a change of options.
 */
#include "windows/rate_graph.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_plugin_api.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "windows/hidden_main_window.h"
#include "core/station_services.h"

namespace Graphing {

namespace {

bool IsGoal(int goal) { return goal >= 1 && goal <= 299; }

// Bar width and gap in units of the 60-wide horizontal scale.
void BarGeometry(int bars, int& width, int& gap) {
    // Bars times width plus gap always fills the scale: 6 x 10, 15 x 4, 20 x 3 and, for the
    // default of 10 bars, 10 x 6 are all 60.
    switch (bars) {
        case 6: width = 7, gap = 3; break;
        case 15: width = 3, gap = 1; break;
        case 20: width = 2, gap = 1; break;
        default: width = 4, gap = 2; break;
    }
}

// Clears the picture and maps x 0..60 left to right and y top..0 top to bottom.
QTransform ScaledPicture(GraphPicture& box, int top) {
    box.SyncSize();
    box.Cls();
    const QSize size = box.Image().size();
    QTransform t;
    // A point is shifted first and scaled second, since QTransform applies the last added step
    // first. With a picture 150 pixels high and top 100, y = 60 becomes (60 - 100) x -1.5, that is
    // 60 pixels from the upper edge. A top of 0 would divide by zero.
    t.scale(size.width() / 60.0, -size.height() / static_cast<double>(top));
    t.translate(0, -top);
    return t;
}

// A filled box between two corners given in scale units, both corners inside it.
void FillBox(QPainter& p, const QTransform& t, double x1, double y1, double x2, double y2, const QColor& colour) {
    const QPoint a = t.map(QPointF(x1, y1)).toPoint();
    const QPoint b = t.map(QPointF(x2, y2)).toPoint();
    p.fillRect(QRect(a, b).normalized(), colour);
}

// The points are mapped by hand instead of giving the painter the transform, which would stretch
// the pen along with the line.
void Line(QPainter& p, const QTransform& t, double x1, double y1, double x2, double y2) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(t.map(QPointF(x1, y1)).toPoint(), t.map(QPointF(x2, y2)).toPoint());
}

}  // namespace

// Average 0 keeps the plain count per bar; the other choices scale the count to an hour. For 60
// minutes in 10 bars, choice 1 counts 360 seconds and multiplies by 10, while choice 4 counts 1800
// seconds and multiplies by 2.
GraphWindow GraphWindowFor(int average, int intervalSeconds) {
    int seconds = intervalSeconds;
    switch (average) {
        case 2: seconds = 600; break;
        case 3: seconds = 900; break;  // the "20 min" choice has always counted 15 minutes
        case 4: seconds = 1800; break;
        default: break;
    }
    if (average == 0) return {seconds, 1};
    return {seconds, static_cast<int>(std::lround(3600.0 / seconds))};
}

// A window longer than a bar makes the first bar look back before the period, so the query has to
// start earlier. With 60 minutes, 10 bars and average 4 that is 3600 + 1800 - 360 = 5040 seconds
// before the end; with average 0 or 1 it is the period's own start.
QDateTime GraphQueryStart(const QDateTime& end, int minutes, int bars, int average) {
    const int period = minutes * 60;
    const int interval = period / bars;
    return end.addSecs(-(period + GraphWindowFor(average, interval).seconds - interval));
}

// Offsets count from GraphQueryStart, not from the start of the period shown. Bar i takes offsets
// above i x interval up to and including the window's end, so with 360-second bars and windows a
// contact at 360 belongs to bar 0, not bar 1. A longer window overlaps its neighbours, and one
// contact then raises several bars.
GraphBars ComputeGraphBars(const QVector<GraphContact>& contacts, int minutes, int bars, int average, int goal) {
    const qint64 interval = minutes * 60 / bars;
    const GraphWindow w = GraphWindowFor(average, static_cast<int>(interval));
    GraphBars out;
    out.radio1 = QVector<int>(bars + 1, 0);
    out.radio2 = QVector<int>(bars + 1, 0);
    for (int i = 0; i <= bars; ++i) {
        for (const GraphContact& c : contacts) {
            if (c.offsetSeconds <= i * interval || c.offsetSeconds > i * interval + w.seconds) continue;
            if (c.radioNr == 1) ++out.radio1[i];
            else if (c.radioNr == 2) ++out.radio2[i];
        }
        out.radio1[i] *= w.factor;
        out.radio2[i] *= w.factor;
        out.largest = std::max(out.largest, out.radio1[i] + out.radio2[i]);
    }
    out.radio1[bars - 1] += out.radio1[bars];
    out.radio2[bars - 1] += out.radio2[bars];
    out.radio1.resize(bars);
    out.radio2.resize(bars);
    if (IsGoal(goal)) {
        // This puts the goal line at three fifths of the height: a goal of 60 gives a top of 100.
        out.top = goal * 5 / 3;
    } else if (out.largest < 1) {
        out.top = 100;
    } else {
        // A tenth of headroom above the tallest bar: 120 gives 132. For small counts the division
        // drops it (5 gives 5), so the next line adds one.
        out.top = static_cast<int>(static_cast<qint64>(out.largest) * 11 / 10);
        if (out.top == out.largest) out.top = out.largest + 1;
    }
    return out;
}

void GraphApplyOptions() {
    if (gGraphAverage < 0 || gGraphAverage > 4) gGraphAverage = 1;
    if (gGraphBars != 6 && gGraphBars != 10 && gGraphBars != 15 && gGraphBars != 20) gGraphBars = 10;
    if (gGraphMinutes != 30) gGraphMinutes = 60;
    if (gMainWindow) {
        // The indexes below rely on the order of this list: two periods, then four bar counts,
        // then five averages, eleven items at least.
        const QList<QAction*> items = gMainWindow->GraphMenuItems();
        const int minutes[] = {30, 60};
        const int bars[] = {6, 10, 15, 20};
        for (int i = 0; i < 2; ++i) items[i]->setChecked(gGraphMinutes == minutes[i]);
        for (int i = 0; i < 4; ++i) items[2 + i]->setChecked(gGraphBars == bars[i]);
        for (int i = 0; i < 5; ++i) items[6 + i]->setChecked(gGraphAverage == i);
    }
    CommonWithVemb::SaveSetting(QStringLiteral("GraphAverage"), gGraphAverage);
    CommonWithVemb::SaveSetting(QStringLiteral("GraphBars"), gGraphBars);
    CommonWithVemb::SaveSetting(QStringLiteral("GraphMinutes"), gGraphMinutes);
    if (LogRateGraph* w = LogRateGraph::Loaded()) w->Redraw();
}

QDateTime GraphUpdateGraph(QObject* object, int goal, const QDateTime& end) {
    auto* box = qobject_cast<GraphPicture*>(object);
    if (!box) {
        MsgBox(QStringLiteral("Graphing Module Error 0:\r\n\r\n"), vbCritical);
        return CW::UtcNow();
    }
    return CommonWithVemb::GuardValue(QStringLiteral("LogRateGraph"), "GraphUpdateGraph", CW::UtcNow(), [&] {
        if (!gStation || !gStation->CurrentContest() || !DBInterface::gLogDatabase) throw ObjectNotSetError();
        const Contest& contest = *gStation->CurrentContest();
        const int minutes = gGraphMinutes, bars = gGraphBars, average = gGraphAverage;
        const QDateTime periodStart = end.addSecs(-minutes * 60);
        const QDateTime queryStart = GraphQueryStart(end, minutes, bars, average);

        QString sql;
        QVariantList params;
        const QString times = QStringLiteral(" and TS > ? and TS <= ?");
        const std::optional<int> stationNr = RunningNetworkStationNr();
        if (gMultiOpMode) {
            // On a network only this station's own contacts count, and the constant 1 puts them
            // all under radio 1. The values must follow the order of the question marks, so the
            // contest's own condition may not contain one.
            sql = QStringLiteral("select TS, 1 as RadioNr FROM ZUZOR WHERE ") + contest.SQLWhereString() + times +
                  QStringLiteral(" and NetworkedCompNr = ?");
            params = {DBInterface::DateTimeToSql(queryStart), DBInterface::DateTimeToSql(end), stationNr.value_or(0)};
        } else {
            sql = (gSO2R ? QStringLiteral("select TS, RadioNr FROM ZUZOR WHERE ")
                         : QStringLiteral("select TS, 1 as RadioNr FROM ZUZOR WHERE ")) +
                  contest.SQLWhereString() + times + (gSO2R ? QStringLiteral(" and ( RadioNr=1 OR RadioNr=2 )") : QString());
            params = {DBInterface::DateTimeToSql(queryStart), DBInterface::DateTimeToSql(end)};
        }
        if (contest.IsWAE()) sql += QStringLiteral(" and Exchange1 = 'QSO'");

        auto rs = DBInterface::gLogDatabase->OpenRecordset(sql, params);
        QVector<GraphContact> contacts;
        for (; !rs.Eof(); rs.MoveNext())
            contacts.push_back({queryStart.secsTo(DBInterface::SqlToDateTime(rs.Field(0))), rs.Field(1).toInt()});

        if (contacts.isEmpty()) {
            if (IsGoal(goal)) {
                // With no contacts the goal line still goes to 60 of 100, the same height it has
                // above a drawn graph.
                const QTransform t = ScaledPicture(*box, 100);
                QPainter p(&box->Image());
                Line(p, t, 0, 60, 60, 60);
                box->update();
            }
            return periodStart;
        }

        const GraphBars g = ComputeGraphBars(contacts, minutes, bars, average, goal);
        // This has to come before the painter is made, because it may replace the image the
        // painter would be working on.
        const QTransform t = ScaledPicture(*box, g.top);
        QPainter p(&box->Image());
        int width = 4, gap = 2;
        BarGeometry(bars, width, gap);
        for (int i = 0; i < bars; ++i) {
            const int left = 1 + i * (width + gap);
            const int right = left + width - 1;
            // The green box reaches from the base to the sum of both radios, and the blue one then
            // covers its lower part; drawn in the other order, green would hide blue.
            if (g.radio2[i] > 0) FillBox(p, t, left, g.radio1[i] + g.radio2[i], right, 0, Qt::green);
            if (g.radio1[i] > 0) FillBox(p, t, left, g.radio1[i], right, 0, Qt::blue);
        }
        if (IsGoal(goal)) Line(p, t, 0, goal, 61, goal);
        box->update();
        return periodStart;
    });
}

}  // namespace Graphing

// ------------------------------------------------------------------------------ picture box

GraphPicture::GraphPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphBox"));
    // A painter needs a valid image, so one pixel stands in until the first resize. Its memory is
    // uninitialised until Cls fills it.
    m_image = QImage(1, 1, QImage::Format_RGB32);
    Cls();
}

void GraphPicture::Cls() { m_image.fill(palette().color(QPalette::Window)); }

void GraphPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void GraphPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SyncSize();
}

// The old drawing is copied to the upper left corner, so a resize keeps it, cropped if the box
// shrank, until the next redraw. The size never falls below 1 x 1, as an empty image cannot be
// painted on.
void GraphPicture::SyncSize() {
    if (m_image.size() == size().expandedTo(QSize(1, 1))) return;
    QImage bigger(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bigger.fill(palette().color(QPalette::Window));
    QPainter p(&bigger);
    p.drawImage(0, 0, m_image);
    p.end();
    m_image = bigger;
}

void GraphPicture::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(event->button(), event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

// ------------------------------------------------------------------------------ window

LogRateGraph::LogRateGraph(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("LogRateGraph"));
    // Closing destroys the window, so no pointer to it may be kept; Loaded() looks it up by its
    // object name each time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" QSO Rate from Log"));
    GraphBox = new GraphPicture(this);
    GraphBox->setFixedSize(300, 150);
    PeriodStartDate = new QLabel(this);
    PeriodStartDate->setObjectName(QStringLiteral("PeriodStartDate"));
    PeriodEndDate = new QLabel(this);
    PeriodEndDate->setObjectName(QStringLiteral("PeriodEndDate"));
    auto* labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("For period from:"), this));
    labels->addWidget(PeriodStartDate);
    labels->addWidget(new QLabel(QStringLiteral("through:"), this));
    labels->addWidget(PeriodEndDate);
    labels->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GraphBox);
    layout->addLayout(labels);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(GraphBox, &GraphPicture::MouseDown, this, &LogRateGraph::GraphBox_MouseDown);
}

LogRateGraph::~LogRateGraph() = default;

LogRateGraph* LogRateGraph::Loaded() {
    return qobject_cast<LogRateGraph*>(SharedCode::FindLoadedForm(QStringLiteral("LogRateGraph"), QString()));
}

void LogRateGraph::Redraw() {
    if (endingdate.isValid()) Graphing::GraphUpdateGraph(GraphBox, 0, endingdate);
}

void LogRateGraph::GraphBox_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
    // The menu's choices redraw the graph as they are applied; the redraw here shows the
    // log's latest contacts after any click.
    if (button == Qt::RightButton && gMainWindow) gMainWindow->mnu_Graph->popup(globalPos);
    // popup returns at once, so this redraw runs while the menu is still open.
    Redraw();
}

// Reuses the loaded window or makes one, which deletes itself when closed. The end time is stored
// for later redraws. The labels get a "Z" without any conversion, so the caller must pass UTC.
void UpdateLogRateGraph(const QDateTime& end) {
    LogRateGraph* w = LogRateGraph::Loaded();
    if (!w) w = new LogRateGraph;
    w->endingdate = end;
    const QDateTime start = Graphing::GraphUpdateGraph(w->GraphBox, 0, end);
    const QString format = TovoLoggerCommon::ShortDateFormat();
    auto label = [&](const QDateTime& t) {
        return t.toString(format) + QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('Z');
    };
    w->PeriodStartDate->setText(label(start));
    w->PeriodEndDate->setText(label(end));
    w->show();
    w->raise();
}
