/*
 * Builds a window that cross-tabulates the current contest log by one row choice and one column
 * choice. Fill asks BuildStatisticsQueries for the table and keeps it as text in m_cells, with the
 * headings in entry 0 and the records after them. ShowCells, TableText and the print command then
 * work from m_cells alone, so they agree on what was last filled. m_recordCount tells the two
 * print commands whether the latest query found anything, because an older table may still stand
 * in m_cells.
 */
#include "contest/stats_grid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score_queries.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "platform/key_codes.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"
#include "printing/text_printer.h"

namespace {

// Width in characters of one print zone in the text file; TableText pads each cell to a multiple
// of it.
constexpr int kPrintZone = 14;
constexpr int kFirstColumnTwips = 400;

// Tells Fill which column holds the counts that a running total adds up.
bool IsCountColumn(const QString& name) {
    return name == QLatin1String("Total") || name == QLatin1String("True");
}

}  // namespace

// The entries go to BuildStatisticsQueries exactly as spelled here, and Fill starts with entry 0
// (Band), so both spelling and order matter. The list is built once, so the reference stays valid.
const QStringList& StatsGrid::RowChoices() {
    static const QStringList choices = {
        "Band",     "Operator",   "Hour",     "RadioNr",     "Mode",      "CountryPrefix", "Zone",
        "Section",  "CK",         "Prec",     "Points",      "Mult1",     "Mult2",         "Mult3",
        "WPXPrefix", "GridSquare", "Run1Run2", "MiscText",   "ContactType", "Day",         "Mode & Band",
        "Exchange1", "Call",      "RoverLocation", "NetworkedCompNr"};
    return choices;
}

// The row list without Hour, CountryPrefix, CK, WPXPrefix, MiscText and Call. Fill starts with
// entry 1 here (Operator), so that a new window does not set Band against Band.
const QStringList& StatsGrid::ColumnChoices() {
    static const QStringList choices = {"Band",     "Operator",   "RadioNr",  "Mode",        "Zone",
                                        "Section",  "Prec",       "Points",   "Mult1",       "Mult2",
                                        "Mult3",    "GridSquare", "Run1Run2", "ContactType", "Day",
                                        "Mode & Band", "Exchange1", "RoverLocation", "NetworkedCompNr"};
    return choices;
}

StatsGrid::StatsGrid(QWidget* parent) : QWidget(parent, Qt::Window) {
    // ShowStatsGrid looks for an open window under this same name; changing one without the other
    // would open a second window.
    setObjectName(QStringLiteral("StatsGrid"));
    // The window frees itself when closed, so a pointer from ShowStatsGrid must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_File"));
    mnu_Print = file->addAction(QStringLiteral("Print"));
    mnu_Print->setObjectName(QStringLiteral("mnu_Print"));
    mnu_PrintToFile = file->addAction(QStringLiteral("Print to File"));
    mnu_PrintToFile->setObjectName(QStringLiteral("mnu_PrintToFile"));

    StatGrid = new QTableWidget(this);
    StatGrid->setObjectName(QStringLiteral("StatGrid"));
    StatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StatGrid->verticalHeader()->setFixedWidth(SharedCode::TwipsToPixels(kFirstColumnTwips));
    StatGrid->horizontalHeader()->setHighlightSections(false);

    rowLabel = new QLabel(QStringLiteral("Row"), this);
    columnLabel = new QLabel(QStringLiteral("Column"), this);
    RowLabelCB = new QComboBox(this);
    RowLabelCB->setObjectName(QStringLiteral("RowLabelCB"));
    ColumnLabelCB = new QComboBox(this);
    ColumnLabelCB->setObjectName(QStringLiteral("ColumnLabelCB"));
    for (QComboBox* cb : {RowLabelCB, ColumnLabelCB}) {
        // Typed text may stand in the box, but only a list entry is a choice.
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMinimumContentsLength(14);
    }
    RowLabelCB->addItems(RowChoices());
    ColumnLabelCB->addItems(ColumnChoices());
    // Adding items to an empty list selects the first one. Going back to -1 lets Fill see that
    // nothing was chosen yet and set its own defaults.
    RowLabelCB->setCurrentIndex(-1);
    ColumnLabelCB->setCurrentIndex(-1);
    RefreshBtn = new QPushButton(QStringLiteral("Refresh"), this);
    RefreshBtn->setObjectName(QStringLiteral("RefreshBtn"));
    RefreshBtn->setDefault(true);

    connect(mnu_Print, &QAction::triggered, this, [this] { mnu_Print_Click(); });
    connect(mnu_PrintToFile, &QAction::triggered, this, [this] { mnu_PrintToFile_Click(); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { ShowGrid(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so the defaults that
    // Fill sets do not start another ShowGrid.
    connect(RowLabelCB, &QComboBox::activated, this, [this](int) { ShowGrid(); });
    connect(ColumnLabelCB, &QComboBox::activated, this, [this](int) { ShowGrid(); });
    if (gStation)
        connect(gStation, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                [this](const std::shared_ptr<Contest>&, bool) { ShowGrid(); });

    // The default size has to come before the restore calls, or it would replace a restored size.
    resize(640, 400);
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);
    ShowGrid();
}

StatsGrid::~StatsGrid() = default;

void StatsGrid::closeEvent(QCloseEvent* event) {
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowSize(this);
    QWidget::closeEvent(event);
}

// Serves the window caption and the printed title; the first defaults give "Operator by Band".
QString StatsGrid::ChoiceTitle() const { return ColumnLabelCB->currentText() + QStringLiteral(" by ") + RowLabelCB->currentText(); }

// Row 0 holds the headings and column 1 is the first text column, so TextMatrix(0, 1) reads
// m_cells[0][0]. Column 0 and positions outside the table give an empty string.
QString StatsGrid::TextMatrix(int row, int column) const {
    if (row < 0 || row >= m_cells.size() || column < 1) return {};
    const QStringList& cells = m_cells[row];
    return column - 1 < cells.size() ? cells[column - 1] : QString();
}

// ShowCells stands outside the guarded call: when Fill stops on an error that Guard handles, the
// cells kept from before are drawn again.
void StatsGrid::ShowGrid() {
    CommonWithVemb::Guard(this, "ShowGrid", [&] { Fill(); });
    ShowCells();
}

void StatsGrid::Fill() {
    if (RowLabelCB->currentIndex() < 0) RowLabelCB->setCurrentIndex(0);
    if (ColumnLabelCB->currentIndex() < 0) ColumnLabelCB->setCurrentIndex(1);
    // A typed text that is no list entry goes back to the chosen entry.
    RowLabelCB->setEditText(RowLabelCB->itemText(RowLabelCB->currentIndex()));
    ColumnLabelCB->setEditText(ColumnLabelCB->itemText(ColumnLabelCB->currentIndex()));
    // Thrown before the caption, the counts or m_cells are touched, so without a contest the
    // earlier table stays whole.
    if (!gStation || !gStation->CurrentContest()) throw ObjectNotSetError();
    const auto log = gStation->CurrentContestInstance();
    setWindowTitle(QStringLiteral("Statistics for ") + gStation->CurrentContest()->name() + QStringLiteral(" - ") +
                   (log ? QLocale().toString(log->StartDate().date(), QLocale::ShortFormat) : QString()) +
                   QStringLiteral(" - ") + ChoiceTitle());

    const auto table = CommonWithVemb::BuildStatisticsQueries(RowLabelCB->currentText(), ColumnLabelCB->currentText());
    // Set ahead of the test for an empty result, so that printing is refused for an empty log even
    // while the old table is still shown. The extra column counted below is the fixed one that
    // TextMatrix numbers 0.
    m_recordCount = table.rows.size();
    m_columnCount = table.columns.size() + 1;
    if (table.rows.isEmpty()) return;  // an empty log leaves the last table standing

    m_cells.clear();
    m_cells << table.columns;
    // A running total makes sense only where the rows follow time, which a Date or Time heading
    // shows. If several headings are count columns, the last one is used.
    bool timeRow = false;
    int countColumn = -1;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i] == QLatin1String("Date") || table.columns[i] == QLatin1String("Time")) timeRow = true;
        if (IsCountColumn(table.columns[i])) countColumn = i;
    }
    for (const auto& record : table.rows) {
        QStringList cells;
        // A null value stays blank in the grid, while TableText writes it as 0.
        for (const QVariant& v : record) cells << (v.isNull() ? QString() : v.toString());
        m_cells << cells;
    }
    // Counts of 5 and 3 followed by a total of 8 give running totals of 5, 8 and a blank. The last
    // record is taken as the total row by its position alone. Each record must have as many cells
    // as there are headings, or the appended value would land under the wrong one.
    if (timeRow && countColumn >= 0) {
        m_cells[0] << QStringLiteral("Running Total");
        ++m_columnCount;
        qint64 sum = 0;
        for (int r = 1; r < m_cells.size(); ++r) {
            if (r == m_cells.size() - 1) {
                m_cells[r] << QString();  // the total row
                break;
            }
            sum += m_cells[r][countColumn].toLongLong();
            m_cells[r] << QString::number(sum);
        }
    }
}

// Draws m_cells afresh; before the first successful Fill there is nothing to draw and the grid is
// left alone.
void StatsGrid::ShowCells() {
    if (m_cells.isEmpty()) return;
    const int columns = m_cells[0].size();
    // clear removes items and headings but keeps the dimensions, so both counts are set again
    // next.
    StatGrid->clear();
    StatGrid->setColumnCount(columns);
    // The headings go into the header, so entry r of m_cells becomes grid row r - 1.
    StatGrid->setRowCount(m_cells.size() - 1);
    StatGrid->setHorizontalHeaderLabels(m_cells[0]);
    // Blank labels replace the row numbers Qt would otherwise show.
    StatGrid->setVerticalHeaderLabels(QStringList(m_cells.size() - 1, QString()));
    QFont bold = StatGrid->font();
    bold.setBold(true);
    for (int r = 1; r < m_cells.size(); ++r) {
        // The last row is styled as a total only if its first cell says so.
        const bool totalRow = r == m_cells.size() - 1 && m_cells[r].value(0) == QLatin1String("Total");
        for (int c = 0; c < columns; ++c) {
            auto* item = new QTableWidgetItem(m_cells[r].value(c));
            // Text that reads wholly as a number goes to the right, so "40" is right-aligned while
            // "CW" and a blank cell stay left.
            bool number = false;
            m_cells[r].value(c).toDouble(&number);
            item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
            if (totalRow || m_cells[0].value(c) == QLatin1String("Total")) item->setFont(bold);
            if (totalRow) item->setBackground(StatGrid->palette().alternateBase());
            // The grid takes ownership of the item, and the next clear deletes it.
            StatGrid->setItem(r - 1, c, item);
        }
    }
    StatGrid->resizeColumnsToContents();
    // The extra width must come after resizeColumnsToContents, which would undo it. The trailing
    // spaces in the measured text give the column some room.
    const int runningTotal = m_cells[0].indexOf(QStringLiteral("Running Total"));
    if (runningTotal >= 0)
        StatGrid->setColumnWidth(runningTotal,
                                 std::max(StatGrid->columnWidth(runningTotal),
                                          fontMetrics().horizontalAdvance(QStringLiteral("Running Total     "))));
}

// Writes headings and records as fixed-width lines, each with as many cells as there are headings.
// Blank cells become 0, including the running total's blank in the last row.
QString StatsGrid::TableText() const {
    QString out;
    const int columns = m_cells.isEmpty() ? 0 : m_cells[0].size();
    for (const QStringList& row : m_cells) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            const QString text = row.value(c);
            line += text.isEmpty() ? QStringLiteral("0") : text;
            // The next print zone: always at least one step on, even from a zone's start.
            line += QString((line.size() / kPrintZone + 1) * kPrintZone - line.size(), QLatin1Char(' '));
        }
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

void StatsGrid::mnu_Print_Click() {
    // The error handler hears of a printer that fails as well as of a grid that does.
    CommonWithVemb::Guard(this, "mnu_Print_Click", [&] {
        const std::optional<QFont> font = Platform::ShowFontDialog(StatGrid->font(), this);
        if (!font) return;
        Printing::TextPrinter printer;
        const std::optional<Printing::PrinterChoice> choice = printer.ShowPrinterDialog(this);
        if (!choice) return;
        QFont printFont = *font;
        // Qt accepts only point sizes above zero, and a font sized in pixels reports -1, hence the
        // lower limit of 1.
        printFont.setPointSize(std::max(1, qRound(font->pointSizeF())));
        printer.SetFont(printFont);
        if (m_recordCount == 0) {
            // Nothing has gone to the printer yet: the job is dropped rather than finished.
            printer.KillDoc();
            MsgBox(QStringLiteral("Nothing to print"), vbExclamation, QStringLiteral("Statistics Print"), this);
            return;
        }

        const QString title = ChoiceTitle();
        printer.SetCurrentX(printer.ScaleWidth() / 2 - printer.TextWidth(title));
        printer.Print(title);
        printer.NewLine();
        // Measured after SetFont, since the column spacing depends on the chosen font.
        const int pitch = printer.TextWidth(QStringLiteral("WWWWWWWWWW"));
        for (int copy = 0; copy < choice->copies; ++copy) {
            for (const QStringList& row : m_cells) {
                for (int c = 0; c < row.size(); ++c) {
                    const QString& cell = row[c];
                    // The first column starts at the left and the others are right-aligned. With a
                    // pitch of 1200, a cell 300 wide in c = 2 starts at 2400 + 500 - 300 = 2600
                    // and ends at 2900.
                    if (c == 0) {
                        printer.Print(cell);
                        printer.NextZone();
                    } else {
                        // Grid column c + 1 ends at the pitch times c, plus 500 twips.
                        printer.SetCurrentX(pitch * c + 500 - printer.TextWidth(cell));
                        printer.Print(cell);
                    }
                }
                printer.NewLine();
            }
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Printed Statistics Summary "));
        }
        if (!printer.EndDoc()) throw TovoError(482, printer.Error());
    });
}

void StatsGrid::mnu_PrintToFile_Click() {
    CommonWithVemb::Guard(this, "mnu_PrintToFile_Click", [&] {
        // Tests the latest query's count and not m_cells, which may still hold an earlier table.
        if (m_recordCount == 0) {
            MsgBox(QStringLiteral("Nothing to print"), vbExclamation, QStringLiteral("Statistics Print"), this);
            return;
        }
        const QString name = gStation && gStation->CurrentContest() ? gStation->CurrentContest()->name() : QString();
        const QString path =
            TovoLoggerCommon::AnyFileDialog(name + QStringLiteral(".TXT"), true, QStringLiteral("Print to File"));
        if (path.isEmpty()) return;
        // Asked before the file is opened, because opening with Truncate empties it at once. The
        // second button, No, is the default.
        if (QFileInfo::exists(path) &&
            MsgBox(path + QStringLiteral(" already exists.  Overwrite?"), vbYesNo | vbDefaultButton2,
                   QStringLiteral("File Exists"), this) != vbYes)
            return;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            MsgBox(QStringLiteral("Error opening ") + path + QStringLiteral(" -- Export aborted"), vbCritical,
                   QStringLiteral("Open Error"), this);
            return;
        }
        // The file is opened without text mode, so the CR LF pairs from TableText are written
        // unchanged. Characters the local encoding lacks are lost here.
        f.write(TableText().toLocal8Bit());
        f.close();
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Printed Statistics Summary to ") + path);
    });
}

// Keys pressed in this window are meant for the entry window. Focus moves there first, so that
// focusWidget below finds its field; then HandleKey may act on the key, and a result of 0 stops
// the character from being passed on.
void StatsGrid::keyPressEvent(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    int keyCode = k.KeyCode;
    CommonWithVemb::RefocusEntryWindow();
    if (gToolWindowServices) keyCode = gToolWindowServices->HandleKey(keyCode, k.Shift);
    // A typed character goes on to the entry window's field as a keystroke.
    const QString text = event->text();
    if (keyCode != 0 && !text.isEmpty() && text[0].isPrint()) {
        // The window test prevents a loop: a key sent back into this window could arrive here
        // again.
        if (QWidget* target = QApplication::focusWidget(); target && target->window() != this) {
            QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), text);
            // sendEvent delivers at once and takes no ownership, so an event on the stack is
            // enough.
            QApplication::sendEvent(target, &copy);
        }
    }
    event->accept();
}

void StatsGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Lays the window out by hand: menu on top, the row of choices near the bottom, the grid in
// between.
void StatsGrid::Form_Resize() {
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const int comboHeight = RowLabelCB->sizeHint().height();
    // If 900 twips come to 60 pixels, a window 400 high with boxes of 24 puts the row at 316. In a
    // very low window the row stops at the menu's lower edge.
    const int lineTop = std::max(menuHeight, height() - SharedCode::TwipsToPixels(900) - comboHeight);
    int x = 8;
    // Each call moves x on by the widget's width plus 8, so the order of the calls is the order
    // from left to right. A caption 20 high beside a box of 24 sits 2 pixels lower, on the same
    // centre line.
    auto place = [&](QWidget* w) {
        const QSize s = w->sizeHint();
        w->setGeometry(x, lineTop + (comboHeight - s.height()) / 2, s.width(), s.height());
        x += s.width() + 8;
    };
    place(rowLabel);
    place(RowLabelCB);
    place(columnLabel);
    place(ColumnLabelCB);
    place(RefreshBtn);
    // The limits of 0 keep the grid from getting a negative size when the row meets the menu.
    StatGrid->setGeometry(0, menuHeight, std::max(0, width()),
                          std::max(0, lineTop - SharedCode::TwipsToPixels(100) - menuHeight));
}

// Keeps the row of choices from being cut off and leaves height for about eight grid rows.
QSize StatsGrid::minimumSizeHint() const {
    // The row of choices as Form_Resize lays it out: two captions, two lists and the button.
    int row = 8;
    // Adds widths as Form_Resize places them: five widgets 400 wide together need 8 + 400 + 5 * 8
    // = 448. Any further direct child widget would be counted too, while separate windows such as
    // dialogs are left out.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != menuBar && w != StatGrid && !w->isWindow()) row += w->sizeHint().width() + 8;
    return QSize(row, menuBar->sizeHint().height() + 8 * StatGrid->verticalHeader()->defaultSectionSize() + 60);
}

// Keeps to one statistics window: an open one is brought to the front as it stands, and only a new
// one is filled here, by its constructor.
StatsGrid* ShowStatsGrid() {
    auto* w = qobject_cast<StatsGrid*>(SharedCode::FindLoadedForm(QStringLiteral("StatsGrid"), QString()));
    if (!w) w = new StatsGrid;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}
