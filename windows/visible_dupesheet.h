#pragma once
// The visible dupe sheet: the calls already worked that count as dupes on one radio's band
// (and mode, where the contest counts dupes per mode), laid out like a paper dupe sheet in
// ten columns, one per call-area digit, each call split into its prefix (black) and suffix
// (red) and sorted by suffix. One window per radio; it follows its radio's band and mode
// and every logged or deleted contact and contest change.

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class Contact;
class Contest;
class RadioInterface;
class Station;

namespace Dupesheet {

// The most calls one sheet shows.
inline constexpr int kMaxCalls = 800;

struct Call {
    QString call, prefix, digit, suffix;
};
// One line of a column: a call, or the separator above the calls that overflowed into it.
struct Line {
    QString prefix, suffix;
    bool separator = false;
};
// The lines of the ten columns, indexed by the call-area digit they hold.
using Columns = std::array<QVector<Line>, 10>;

// The calls split for the sheet (prefix, digit, suffix), in the order given.
Call Split(const QString& call);
// The columns of the calls: sorted by suffix, each column holds up to linesPerColumn calls
// of its digit, and the calls beyond that go under a separator in the neighbour column.
Columns Layout(QVector<Call> calls, int linesPerColumn);
// The neighbour column of a digit's overflow.
int OverflowColumn(int digit);
// Lines that fit in a window of that height (twips) with the small or the large font.
int LinesPerColumn(int heightTwips, bool smallFont);

}  // namespace Dupesheet

// One column of the sheet: prefixes in black, suffixes in red after the column's longest
// prefix, separators in black. Only the lines in view are drawn, so a full sheet is shown at
// once however long its columns are.
class DupesheetColumn : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DupesheetColumn(QWidget* parent = nullptr);
    void SetLines(QVector<Dupesheet::Line> lines, const QString& separator);
    void clear();
    // The lines as text: prefix, TAB and suffix, or the separator; joined by line breaks.
    QString toPlainText() const;
    // A column as narrow as a short call with its scroll bar, a few lines high: ten of them
    // fit beside two entry windows on a small screen.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateScrollBar();
    QVector<Dupesheet::Line> m_lines;
    QString m_separator;
    qreal m_suffixLeft = 0;
};

class VisibleDupesheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 17;

    explicit VisibleDupesheet(QWidget* parent = nullptr);
    ~VisibleDupesheet() override;

    // The sheet's own first size: ten columns as wide as the whole screen would leave no room
    // beside it for the other radio's sheet or the other windows.
    QSize sizeHint() const override;

    // Binds the window to a radio (the opener calls it before showing the window).
    void InitRadio(const std::shared_ptr<RadioInterface>& radio);
    // Reads the calls of the radio's band and mode and rebuilds the columns.
    void UpdateDupesheet();
    // The status panel's text, with the red dot when warning.
    void ShowStatus(const QString& text, bool warning);

    const std::shared_ptr<RadioInterface>& DupesheetRadio() const { return m_radio; }
    int RadioNr() const;
    int LinesPerColumn() const { return m_linesPerColumn; }
    bool IsSmallFont() const;
    // The status panel's text and whether it shows the red dot.
    QString StatusText() const;
    bool IsStatusWarning() const;
    // The calls the last rebuild read, in call order (at most kMaxCalls).
    const QVector<Dupesheet::Call>& Calls() const { return m_calls; }
    // The SQL and values of the query for the radio's band and mode as it stands.
    QString DupesheetSql(QVariantList& params) const;

    std::array<DupesheetColumn*, 10> Callarea{};
    // The call-area digit over each column.
    std::array<QLabel*, 10> lblCallarea{};
    QStatusBar* StatusBar1 = nullptr;
    QTimer* VisbleDupesheetTimer = nullptr;
    QMenuBar* MenuBar = nullptr;
    QMenu* mnu_view = nullptr;
    QAction* mnu_smallfont = nullptr;
    QAction* mnu_largefont = nullptr;
    QAction* mnu_Help = nullptr;

    void mnu_smallfont_Click();
    void mnu_largefont_Click();
    void VisbleDupesheetTimer_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void Form_Resize();
    void Subscribe();
    void FormatBoxes();
    void SetFont(bool small);
    void ComputeLinesPerColumn();
    void Render(const Dupesheet::Columns& columns);
    double RadioBand() const;
    QString RadioMode() const;
    QString Section() const;

    QPointer<Station> stn;
    std::shared_ptr<RadioInterface> m_radio;
    QLabel* m_statusText = nullptr;
    QLabel* m_statusPicture = nullptr;
    bool m_statusWarning = false;
    int m_linesPerColumn = 0;
    double m_lastBand = 0;
    QString m_lastMode;
    QVector<Dupesheet::Call> m_calls;
    bool m_unloaded = false;
};

namespace VisibleDupesheets {
// The sheet of that radio (1 or 2): the one kept for it or a new one, bound to the radio
// (InitRadio) and kept as that radio's sheet; not shown. nullptr for radio 2 with one
// entry window only ("IsNeverShow2ndWindow").
VisibleDupesheet* Open(int radioNr);
// The sheet kept for that radio while it is loaded.
VisibleDupesheet* Loaded(int radioNr);
// Registers "VisibleDupesheet 1" and "VisibleDupesheet 2" in the window registry.
void Register();
}  // namespace VisibleDupesheets
