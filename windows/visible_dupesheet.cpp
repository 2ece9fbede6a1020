/*
 * Turns the calls already in the log into a ten-column sheet for one radio. DupesheetSql builds a
 * query from the contest's dupe rule and the radio's present band and mode; UpdateDupesheet runs
 * it, splits the calls, and passes them through Layout to Render, which hands the lines to the
 * column widgets. Station signals, a two-second timer, a font choice and a changed column length
 * lead back to UpdateDupesheet. InitRadio must run before the sheet means anything, since the
 * radio supplies the band, the mode, the settings section and the suffix under which the window's
 * place is kept.
 */
#include "windows/visible_dupesheet.h"
#include "core/help_pages.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/data_folder.h"
#include "platform/ini_file.h"
#include "radio/radio_interface.h"
#include "windows/hidden_main_window.h"

// ---------------------------------------------------------------- layout of the calls

namespace Dupesheet {

Call Split(const QString& call) {
    return {call, TovoLoggerCommon::CallPrefix(call), TovoLoggerCommon::CallAreaDigit(call),
            TovoLoggerCommon::CallSuffix(call)};
}

// Indexed by digit, which must be 0 to 9 because nothing here checks it. The relation is not
// symmetric: 5 overflows into 4, but 4 overflows into 3. Columns 2, 7 and 8 each take the overflow
// of two digits, for example 2 that of 1 and 3.
int OverflowColumn(int digit) {
    static constexpr int kNeighbour[10] = {9, 2, 1, 2, 3, 4, 7, 8, 7, 8};
    return kNeighbour[digit];
}

// The constants differ per font because they stand for the window's fixed parts and the height of
// one line. At 4500 twips the small font gives (4500 - 825) / 162 - 2 = 20.7, so 21 lines, and the
// large font (4500 - 770) / 225 - 1 = 15.6, so 16. A very low window gives zero or a negative
// number, which Layout accepts.
int LinesPerColumn(int heightTwips, bool smallFont) {
    const double lines = smallFont ? (heightTwips - 825) / 162.0 - 2 : (heightTwips - 770) / 225.0 - 1;
    return int(std::nearbyint(lines));
}

namespace {
// A call without a digit, or whose digit text is not a decimal digit (digitValue gives -1), is
// filed under 1, so the result can index the ten-element arrays directly.
int DigitOf(const Call& c) {
    const int d = c.digit.isEmpty() ? 1 : c.digit.at(0).digitValue();
    return d < 0 ? 1 : d;
}
}  // namespace

// Works in two passes over the sorted calls: the first fills the columns with their own digits,
// the second moves what did not fit. With linesPerColumn 2 and three calls of digit 5, the first
// two by suffix stay in column 5 and the third goes to column 4 below a separator. With zero or
// fewer lines no call fits its own column, so they all land in the neighbour columns.
Columns Layout(QVector<Call> calls, int linesPerColumn) {
    // The sort has to be stable: calls with equal suffixes keep the order they came in, which is
    // call order when they come from the query.
    std::stable_sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.suffix < b.suffix; });
    Columns columns;
    std::array<int, 10> total{}, written{}, seen{};
    std::array<bool, 10> separated{};
    for (const Call& c : calls) ++total[DigitOf(c)];
    for (const Call& c : calls) {
        const int d = DigitOf(c);
        if (written[d] < linesPerColumn) {
            columns[d].append({c.prefix, c.suffix, false});
            ++written[d];
        }
    }
    bool overflow = false;
    for (int d = 0; d < 10; ++d) overflow = overflow || total[d] > written[d];
    if (!overflow) return columns;
    // This starts after the first pass has finished for all digits, so that a column's own calls
    // stand above the separator and the guests below it. It walks the same sorted order, so the
    // overflow is sorted by suffix too.
    for (const Call& c : calls) {
        const int d = DigitOf(c);
        // The first written[d] calls of a digit are the ones the first pass placed; counting them
        // again skips exactly those.
        if (++seen[d] <= written[d]) continue;
        const int target = OverflowColumn(d);
        // Two digits can share a target, so the flag keeps it to one separator. When both 1 and 3
        // overflow, their calls follow the same separator in column 2, mixed in suffix order. The
        // target may grow past linesPerColumn; the column then scrolls.
        if (!separated[target]) {
            columns[target].append({QString(), QString(), true});
            separated[target] = true;
        }
        columns[target].append({c.prefix, c.suffix, false});
    }
    return columns;
}

}  // namespace Dupesheet

// ---------------------------------------------------------------- one column

DupesheetColumn::DupesheetColumn(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport is the child widget that is painted on, so the background belongs to it and not
    // to the scroll area.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// Measures the prefixes with the font in force now, so the font has to be set before the lines.
// The suffixes start one space after the widest prefix, which lines them up although the prefixes
// differ in length. A separator has an empty prefix and does not widen the column.
void DupesheetColumn::SetLines(QVector<Dupesheet::Line> lines, const QString& separator) {
    m_lines = std::move(lines);
    m_separator = separator;
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    for (const Dupesheet::Line& line : m_lines) widest = std::max(widest, metrics.horizontalAdvance(line.prefix));
    m_suffixLeft = widest + metrics.horizontalAdvance(QLatin1Char(' '));
    verticalScrollBar()->setValue(0);
    UpdateScrollBar();
    viewport()->update();
}

QSize DupesheetColumn::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QStringLiteral("W1AB")) + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
                 3 * metrics.lineSpacing() + 2 * frameWidth());
}

void DupesheetColumn::clear() { SetLines({}, m_separator); }

QString DupesheetColumn::toPlainText() const {
    QStringList texts;
    for (const Dupesheet::Line& line : m_lines)
        texts << (line.separator ? m_separator : line.prefix + QLatin1Char('\t') + line.suffix);
    return texts.join(QLatin1Char('\n'));
}

// The scroll bar counts lines, not pixels: its value is the index of the first line drawn. With 30
// lines and room for 13 the maximum is 17, which puts the last line at the bottom. Both std::max
// calls with 1 keep a tiny viewport or an odd font from dividing by zero or giving a page of no
// lines.
void DupesheetColumn::UpdateScrollBar() {
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    const int visible = std::max(1, viewport()->height() / lineHeight);
    verticalScrollBar()->setRange(0, std::max(0, int(m_lines.size()) - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void DupesheetColumn::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

// A new font changes how many lines fit, so the range is recomputed. The suffix position is not;
// it is measured again with the next SetLines.
void DupesheetColumn::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateScrollBar();
}

// Here y is the baseline of the line, so y minus the ascent is about its top edge. The loop runs
// until that top passes the viewport's bottom, which means a partly visible last line is still
// drawn.
void DupesheetColumn::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const int left = 2;
    int y = metrics.ascent() + 1;
    const QColor black(0, 0, 0), red(255, 0, 0);
    for (qsizetype i = verticalScrollBar()->value(); i < m_lines.size() && y - metrics.ascent() < viewport()->height();
         ++i, y += lineHeight) {
        const Dupesheet::Line& line = m_lines[i];
        painter.setPen(black);
        if (line.separator) {
            painter.drawText(left, y, m_separator);
            continue;
        }
        painter.drawText(left, y, line.prefix);
        painter.setPen(red);
        painter.drawText(QPointF(left + m_suffixLeft, y), line.suffix);
    }
}

// ---------------------------------------------------------------- the window

namespace {

const QString kVisibleDupesheetName = QStringLiteral("VisibleDupesheet");
const QString kMaxCallsText = QStringLiteral("Visible Dupesheet displays ") + QString::number(Dupesheet::kMaxCalls) +
                              QStringLiteral(" calls maximum. Additional calls are not be displayed.");

QFont SheetFont(bool small) {
    QFont font(small ? QStringLiteral("Small Fonts") : QStringLiteral("Andale Mono"));
    font.setPointSize(small ? 7 : 10);
    if (!small) font.setStyleHint(QFont::TypeWriter);
    return font;
}

// Indexed directly by radio number, 1 or 2, so element 0 stays empty. The QPointer becomes null by
// itself when a closed sheet is deleted, and Open then makes a new one.
std::array<QPointer<VisibleDupesheet>, 3>& Sheets() {
    static std::array<QPointer<VisibleDupesheet>, 3> sheets;
    return sheets;
}

// The radio's short label as the caption shows it.
QString RadioDescription(const RadioInterface& radio) {
    const QString side = radio.RadioNr() == 2 ? QStringLiteral("B") : QStringLiteral("A");
    if (radio.IsNoRadio()) return QStringLiteral("Manual - ") + side;
    QString text = QStringLiteral("Radio ") + QString::number(radio.RadioNr());
    if (radio.RadioInterfaceType() >= 2) text += QStringLiteral(" VFO ") + side;
    return text;
}

}  // namespace

// Builds the whole window before Form_Load runs at the end, because that uses the columns, the
// menu actions and the timer. Closing deletes the object, so code that holds a sheet must do so
// through a QPointer.
VisibleDupesheet::VisibleDupesheet(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kVisibleDupesheetName);
    TovoLoggerCommon::SetHelpContext(this, kHelpContext);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dupesheet"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window's height decides how many calls a column holds, down to none.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    MenuBar = new QMenuBar(this);
    mnu_view = new QMenu(QStringLiteral("&View"), this);
    mnu_view->setObjectName(QStringLiteral("mnu_view"));
    mnu_smallfont = mnu_view->addAction(QStringLiteral("Small Font"));
    mnu_smallfont->setObjectName(QStringLiteral("mnu_smallfont"));
    mnu_smallfont->setCheckable(true);
    mnu_largefont = mnu_view->addAction(QStringLiteral("Large Font"));
    mnu_largefont->setObjectName(QStringLiteral("mnu_largefont"));
    mnu_largefont->setCheckable(true);
    mnu_Help = MenuBar->addAction(QStringLiteral("Help"));
    mnu_Help->setObjectName(QStringLiteral("mnu_Help"));
    layout->setMenuBar(MenuBar);

    auto* row = new QGridLayout;
    row->setHorizontalSpacing(1);
    row->setVerticalSpacing(0);
    // Left to right the digits 1 ... 9, then 0, each column headed by its digit.
    for (int position = 0; position < 10; ++position) {
        // Positions 0 to 8 give the digits 1 to 9 and position 9 gives (9 + 1) % 10 = 0. The
        // arrays are indexed by digit while the grid is indexed by position.
        const int digit = (position + 1) % 10;
        auto* heading = new QLabel(QString::number(digit), this);
        heading->setObjectName(QStringLiteral("lblCallarea(%1)").arg(digit));
        heading->setAlignment(Qt::AlignCenter);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        lblCallarea[digit] = heading;
        row->addWidget(heading, 0, position);
        auto* box = new DupesheetColumn(this);
        box->setObjectName(QStringLiteral("Callarea(%1)").arg(digit));
        // A mouse press over a column goes to its viewport, so the filter is needed there for the
        // right-click menu to open over the calls.
        box->viewport()->installEventFilter(this);
        Callarea[digit] = box;
        row->addWidget(box, 1, position);
        row->setColumnStretch(position, 1);
    }
    row->setRowStretch(1, 1);
    layout->addLayout(row, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    m_statusPicture = new QLabel(StatusBar1);
    m_statusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_statusPicture);
    StatusBar1->addWidget(m_statusText, 1);
    m_statusPicture->hide();
    layout->addWidget(StatusBar1);

    VisbleDupesheetTimer = new QTimer(this);
    VisbleDupesheetTimer->setInterval(2000);
    connect(VisbleDupesheetTimer, &QTimer::timeout, this, &VisibleDupesheet::VisbleDupesheetTimer_Timer);
    connect(mnu_smallfont, &QAction::triggered, this, &VisibleDupesheet::mnu_smallfont_Click);
    connect(mnu_largefont, &QAction::triggered, this, &VisibleDupesheet::mnu_largefont_Click);
    connect(mnu_Help, &QAction::triggered, this, [] {
        if (gToolWindowServices) gToolWindowServices->ShowHelpPage(kHelpContext);
    });
    Form_Load();
}

// Covers a sheet destroyed without being closed, for example along with its parent; after a close
// the unload has already run.
VisibleDupesheet::~VisibleDupesheet() {
    if (!m_unloaded) Form_Unload();
}

// Gives 0 while no radio is bound, a number that matches neither kept sheet.
int VisibleDupesheet::RadioNr() const { return m_radio ? m_radio->RadioNr() : 0; }
bool VisibleDupesheet::IsSmallFont() const { return mnu_smallfont->isChecked(); }
QString VisibleDupesheet::StatusText() const { return m_statusText->text(); }
bool VisibleDupesheet::IsStatusWarning() const { return m_statusWarning; }
QString VisibleDupesheet::Section() const { return kVisibleDupesheetName + QLatin1Char(' ') + QString::number(RadioNr()); }

QSize VisibleDupesheet::sizeHint() const {
    return QSize(SharedCode::TwipsToPixels(9000), SharedCode::TwipsToPixels(4500)).expandedTo(minimumSizeHint());
}

// Sets a usable state before a radio is known: small font, empty columns and a line count from the
// default size. The count is computed here because Qt holds back the resize event of a hidden
// widget until it is shown.
void VisibleDupesheet::Form_Load() {
    resize(sizeHint());
    mnu_smallfont->setChecked(true);
    Subscribe();
    FormatBoxes();
    ComputeLinesPerColumn();
    VisbleDupesheetTimer->start();
}

// May be called repeatedly: the old connections are dropped first, otherwise one logged contact
// would rebuild the sheet several times. It takes whatever gStation is now, so a later call picks
// up a station that was set or replaced after the window was made.
void VisibleDupesheet::Subscribe() {
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = gStation;
    if (!stn) return;
    connect(stn, &Station::ContactLogged, this, [this](const std::shared_ptr<Contact>&) { UpdateDupesheet(); });
    connect(stn, &Station::ContactDeleted, this, [this](const QString&, double) { UpdateDupesheet(); });
    connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
            [this](const std::shared_ptr<Contest>&, bool) { UpdateDupesheet(); });
}

void VisibleDupesheet::FormatBoxes() {
    const QFont font = SheetFont(IsSmallFont());
    for (DupesheetColumn* box : Callarea) {
        box->clear();
        box->setFont(font);
    }
}

void VisibleDupesheet::ComputeLinesPerColumn() {
    m_linesPerColumn = Dupesheet::LinesPerColumn(SharedCode::PixelsToTwips(height()), IsSmallFont());
}

// The order matters. The radio comes first because the settings section and the window suffix
// carry its number; the size and font come before the line count that depends on them; the rebuild
// comes last. Remembering band and mode here keeps the next timer tick from rebuilding a sheet
// that is already current. The radio may be null, which leaves the caption without a description.
void VisibleDupesheet::InitRadio(const std::shared_ptr<RadioInterface>& radio) {
    CommonWithVemb::Guard(this, "InitRadio", [&] {
        m_radio = radio;
        setProperty("RadioNr", RadioNr());
        const QString suffix = QLatin1Char(' ') + QString::number(RadioNr());
        SharedCode::RestoreWindowPosition(this, suffix);
        SharedCode::RestoreWindowSize(this, suffix);
        // A missing entry counts as "1", the small font; any other value selects the large one.
        SetFont(CommonWithVemb::ReadIni(Section(), QStringLiteral("FontSize"), QStringLiteral("1")) ==
                QLatin1String("1"));
        setWindowTitle(QStringLiteral("Dupesheet - ") + (m_radio ? RadioDescription(*m_radio) : QString()));
        ComputeLinesPerColumn();
        m_lastBand = RadioBand();
        m_lastMode = RadioMode();
        UpdateDupesheet();
    });
}

// Keeps the two menu items exclusive by hand. setChecked does not emit triggered, so the click
// handlers do not run again. FormatBoxes empties the columns, so a caller has to follow with
// ComputeLinesPerColumn and UpdateDupesheet to fill them for the new font.
void VisibleDupesheet::SetFont(bool small) {
    mnu_smallfont->setChecked(small);
    mnu_largefont->setChecked(!small);
    FormatBoxes();
}

void VisibleDupesheet::mnu_smallfont_Click() {
    CommonWithVemb::Guard(this, "mnu_smallfont_Click", [&] {
        Subscribe();
        SetFont(true);
        ComputeLinesPerColumn();
        UpdateDupesheet();
    });
}

void VisibleDupesheet::mnu_largefont_Click() {
    CommonWithVemb::Guard(this, "mnu_largefont_Click", [&] {
        Subscribe();
        SetFont(false);
        ComputeLinesPerColumn();
        UpdateDupesheet();
    });
}

// Polls the radio and queries the log only when its band or mode differs from the last one seen;
// tuning within a band costs no query.
void VisibleDupesheet::VisbleDupesheetTimer_Timer() {
    CommonWithVemb::Guard(this, "VisbleDupesheetTimer_Timer", [&] {
        const double band = RadioBand();
        const QString mode = RadioMode();
        if (band == m_lastBand && mode == m_lastMode) return;
        UpdateDupesheet();
        m_lastBand = band;
        m_lastMode = mode;
    });
}

// Any band value between 1.7 and 2 becomes exactly 1.8, since the query tests Band for equality.
// Without a radio the band is 0.
double VisibleDupesheet::RadioBand() const {
    if (!m_radio) return 0;
    const double band = TovoLoggerCommon::BandFromFreq(m_radio->Frequency());
    return band > 1.7 && band < 2 ? 1.8 : band;
}

QString VisibleDupesheet::RadioMode() const { return m_radio ? m_radio->Mode() : QString(); }

// Builds the text and the values together: each question mark is followed at once by its value,
// and a new condition must keep that order. A contest that counts per band filters on Band; one
// that counts per band and mode adds the mode only when the contest is multi-mode; with neither
// rule a call counts on whatever band it was worked. Throws when there is no station, contest or
// log.
QString VisibleDupesheet::DupesheetSql(QVariantList& params) const {
    params.clear();
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!contest || !log) throw ObjectNotSetError();
    const double band = RadioBand();
    const QString mode = RadioMode();
    QString sql = QStringLiteral("select distinct Call from ZUZOR where") + log->SQLWhereString();
    // For these contests, rows whose Exchange1 is not 'QSO' are kept off the sheet.
    if (contest->name().startsWith(QLatin1String("WAE"))) sql += QStringLiteral(" and Exchange1 = 'QSO'");
    if (contest->IsEachBand()) {
        sql += QStringLiteral(" and Band = ?");
        params << band;
    } else if (contest->IsEachBandMode() && TovoLoggerCommon::IsMultiModeContest()) {
        sql += QStringLiteral(" and Band = ?");
        params << band;
        // The voice modes count as one: with the radio on USB, a call worked on LSB or FM is
        // listed as well. Other modes must match exactly.
        if (mode.endsWith(QLatin1String("SB")) || mode == QLatin1String("FM")) {
            sql += QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB' or Mode = 'FM')");
        } else {
            sql += QStringLiteral(" and Mode = ?");
            params << mode;
        }
    } else if (contest->IsEachBandMode()) {
        sql += QStringLiteral(" and Band = ?");
        params << band;
    }
    // gStation needs no test here, because a null station has already led to the throw above.
    if (!gStation->RoverQTH().isEmpty() && log->IsRoverMode()) {
        sql += QStringLiteral(" and RoverLocation = ?");
        params << gStation->RoverQTH();
    }
    // When a reset time is set, contacts up to and including that moment no longer count. An
    // invalid time or the start of 1900 means no reset, so the condition is left out.
    if (DBInterface::gResetDupesTimeSource) {
        static const QDateTime kNoSession(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime start = DBInterface::gResetDupesTimeSource();
        if (start.isValid() && start != kNoSession) {
            sql += QStringLiteral(" and TS > ?");
            params << TovoLoggerCommon::FormatDateTime(start);
        }
    }
    // One more than the sheet shows tells whether calls were left out.
    return sql + QStringLiteral(" order by Call limit ") + QString::number(Dupesheet::kMaxCalls + 1);
}

// The columns and m_calls are emptied first, so without an open log or without matching rows the
// sheet stays blank instead of showing the calls of the previous band.
void VisibleDupesheet::UpdateDupesheet() {
    CommonWithVemb::Guard(this, "UpdateDupesheet", [&] {
        for (DupesheetColumn* box : Callarea) box->clear();
        m_calls.clear();
        if (!m_statusWarning) ShowStatus(QString(), false);
        TovoLoggerCommon::CheckEscapeWhileSending();
        if (!DBInterface::gLogDatabase) return;
        QVariantList params;
        const QString sql = DupesheetSql(params);
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(sql, DBInterface::RecordsetKind::Snapshot, params);
        TovoLoggerCommon::CheckEscapeWhileSending();
        if (rs.Eof()) return;
        bool more = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            // Row 801 is not stored; its presence alone raises the warning. As the rows come in
            // call order, the calls left out are the last by call, not by suffix.
            if (m_calls.size() == Dupesheet::kMaxCalls) {
                more = true;
                break;
            }
            m_calls.append(Dupesheet::Split(rs.Field(0).toString()));
        }
        if (more)
            ShowStatus(kMaxCallsText, true);
        else
            ShowStatus(QString(), false);
        TovoLoggerCommon::CheckEscapeWhileSending();
        Render(Dupesheet::Layout(m_calls, m_linesPerColumn));
    });
}

void VisibleDupesheet::Render(const Dupesheet::Columns& columns) {
    const QString separator = IsSmallFont() ? QStringLiteral("---------") : QStringLiteral("-------");
    for (int digit = 0; digit < 10; ++digit) Callarea[digit]->SetLines(columns[digit], separator);
}

// An empty text without a radio leaves the panel blank. The closing repaint draws the bar at once
// instead of waiting for the event loop, which the rest of a rebuild would hold up.
void VisibleDupesheet::ShowStatus(const QString& text, bool warning) {
    // With nothing to warn of, the status bar says whose calls the sheet shows: the two
    // sheets of two radios look alike otherwise.
    m_statusText->setText(text.isEmpty() && m_radio ? QStringLiteral("Worked on ") + RadioDescription(*m_radio) : text);
    m_statusWarning = warning;
    if (warning) {
        QPixmap dot(Platform::DataPath(QStringLiteral("reddot.gif")));
        if (dot.isNull()) {
            // Without the shipped picture the dot is drawn.
            dot = QPixmap(12, 12);
            dot.fill(Qt::transparent);
            QPainter painter(&dot);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(255, 0, 0));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(1, 1, 10, 10);
        }
        m_statusPicture->setPixmap(dot);
        m_statusPicture->show();
    } else {
        m_statusPicture->clear();
        m_statusPicture->hide();
    }
    StatusBar1->repaint();
}

void VisibleDupesheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Dragging the window changes its height many times, but a rebuild, which queries the log again,
// happens only when the rounded line count changes. Before InitRadio there is no band to query
// for, so only the count is updated.
void VisibleDupesheet::Form_Resize() {
    if (isMinimized()) return;
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        const int before = m_linesPerColumn;
        ComputeLinesPerColumn();
        // The columns change only when their length does.
        if (m_linesPerColumn != before && m_radio) UpdateDupesheet();
    });
}

void VisibleDupesheet::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) mnu_view->popup(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

// Opens the same menu as mousePressEvent, for clicks over the columns. Returning true stops the
// press there, so the column does not handle it too; other buttons pass through.
bool VisibleDupesheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            mnu_view->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The settings are saved while the window and its geometry still exist; deletion follows the
// accepted close.
void VisibleDupesheet::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Runs once, whether reached from closeEvent or from the destructor, because the flag is set
// before the work. Without a radio nothing is saved, since the section and suffix would carry the
// number 0. The disconnect stands outside the radio test so that station signals stop in either
// case.
void VisibleDupesheet::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    VisbleDupesheetTimer->stop();
    if (m_radio) {
        CommonWithVemb::Guard(this, "Form_Unload", [&] {
            const QString suffix = QLatin1Char(' ') + QString::number(RadioNr());
            SharedCode::SaveWindowState(this, suffix);
            SharedCode::SaveWindowPosition(this, suffix);
            SharedCode::SaveWindowSize(this, suffix);
            Platform::IniFile(gIniFilePath)
                .Write(Section(), QStringLiteral("FontSize"), IsSmallFont() ? QStringLiteral("1") : QStringLiteral("2"));
        });
    }
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

namespace VisibleDupesheets {

// The number is checked before it is used as an index; another number gives nullptr, as does a
// sheet that has been deleted.
VisibleDupesheet* Loaded(int radioNr) { return radioNr == 1 || radioNr == 2 ? Sheets()[radioNr].data() : nullptr; }

// A sheet that is already open is bound again through InitRadio, which restores its saved place
// and font and rebuilds the calls. The main window is the parent and owns the sheet; the array
// only watches it.
VisibleDupesheet* Open(int radioNr) {
    if (radioNr != 1 && radioNr != 2) return nullptr;
    if (radioNr == 2 && gSO1V) return nullptr;
    QPointer<VisibleDupesheet>& sheet = Sheets()[radioNr];
    if (!sheet) sheet = new VisibleDupesheet(gMainWindow);
    sheet->InitRadio(gStation ? gStation->RadioFor(radioNr) : nullptr);
    return sheet;
}

// The number is captured by value because the loop variable is gone when the registry calls the
// function. No window is made until then.
void Register() {
    for (int radioNr : {1, 2})
        WindowRegistry::Register(kVisibleDupesheetName + QLatin1Char(' ') + QString::number(radioNr),
                                 [radioNr]() -> QWidget* { return Open(radioNr); });
}

}  // namespace VisibleDupesheets
