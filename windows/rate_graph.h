#pragma once
// The rate graph: bars of contacts per time slice over the last half hour or hour, radio 1
// blue stacked under radio 2 green, with an optional goal line. One drawing routine serves
// the rate-graph window (opened from the Log window for a chosen contact) and the info
// window (up to now, with the goal of the hour). The three options (period, bars,
// averaging) are program-wide settings ticked in the hidden main window's popup mnu_Graph.

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QVector>
#include <QWidget>

class QLabel;

namespace Graphing {

// One contact of the graph's query: its offset in seconds from the query start and radio.
struct GraphContact {
    qint64 offsetSeconds;
    int radioNr;
};

// What the drawing shows: per shown bar the (scaled) counts of radio 1 and radio 2, the
// largest sum over all counted bars and the top of the vertical scale. Values are 32-bit:
// a busy multi-transmitter log must not overflow the scale.
struct GraphBars {
    QVector<int> radio1;
    QVector<int> radio2;
    int largest = 0;
    int top = 100;
};

// The counting window W and factor k of an averaging choice for a bar interval in seconds.
struct GraphWindow {
    int seconds;
    int factor;  // 1 for the raw count
};
GraphWindow GraphWindowFor(int average, int intervalSeconds);

// The bar values for the current options (minutes, bars, average) and goal.
GraphBars ComputeGraphBars(const QVector<GraphContact>& contacts, int minutes, int bars, int average, int goal);

// The query start for a period ending at end: early enough that the first bar's window is full.
QDateTime GraphQueryStart(const QDateTime& end, int minutes, int bars, int average);

// Ticks the popup's items for the three options (out-of-list values become the defaults),
// saves the three settings and redraws an open rate-graph window.
void GraphApplyOptions();

// Draws the graph of the period ending at end into box (a GraphPicture); goal 1 to 299
// draws the goal line. Returns the period's start; the current time when it fails.
QDateTime GraphUpdateGraph(QObject* box, int goal, const QDateTime& end);

}  // namespace Graphing

// A picture box with persistent drawing: what is drawn stays until cleared.
class GraphPicture : public QWidget {
    Q_OBJECT
public:
    explicit GraphPicture(QWidget* parent = nullptr);
    QImage& Image() { return m_image; }
    // Clears to the background colour.
    void Cls();
    // Gives the picture the widget's size (also before the widget is first shown).
    void SyncSize();

signals:
    void MouseDown(Qt::MouseButton button, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};

class LogRateGraph : public QDialog {
    Q_OBJECT
public:
    explicit LogRateGraph(QWidget* parent = nullptr);
    ~LogRateGraph() override;

    GraphPicture* GraphBox;
    QLabel* PeriodStartDate;
    QLabel* PeriodEndDate;
    QDateTime endingdate;

    // Draws again for the remembered end time.
    void Redraw();

    // The loaded window, if any.
    static LogRateGraph* Loaded();

private:
    void GraphBox_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
};

// Loads the rate-graph window, draws the period that ends at end (no goal), sets the period
// labels and shows it.
void UpdateLogRateGraph(const QDateTime& end);
