/*
 * Shows the current contest's log in one grid and the rows matching a partly typed call in a
 * second grid below it, with a draggable bar between them. Both grids read the log database
 * through their own table model but share one column layout, rebuilt whenever the contest changes.
 * Station signals and the free functions at the end drive refreshes; clicks and keys go through
 * the event filter to the menu, the selection list and the entry window. The selection is kept as
 * a list of rowids and painted onto the grid. A database must be open before the window is
 * created.
 */
#include "windows/log_window.h"
#include "core/help_pages.h"
#include "core/long_work.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "windows/rate_graph.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/log_tool_services.h"
#include "windows/log_window_internal.h"
#include "logdb/logged_calls.h"
#include "logdb/recordset.h"
#include "network/serial_numbers_table.h"
#include "platform/ini_file.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "windows/hidden_main_window.h"

namespace LogWindow {

void Refocus() {
    if (gToolWindowServices) gToolWindowServices->RefocusEntryWindow();
}

// The hook may be unset, which counts as not editing; a radio number other than zero means an edit
// is under way.
bool IsQuickEditing() { return ContactHooks::QuickEditRadioNr && ContactHooks::QuickEditRadioNr() != 0; }

std::shared_ptr<Contest> CurrentContest() { return gStation ? gStation->CurrentContest() : nullptr; }

// Gives the SQL condition that limits a query to the current contest. It throws without a contest,
// so callers run inside a guard or let the error pass up to one.
QString ContestFilter() {
    const auto contest = CurrentContest();
    if (!contest) throw ObjectNotSetError();
    return contest->SQLWhereString();
}

namespace {

// In WAE the rows of contacts and of QTC traffic are looked at apart, as the state stands.
QString QtcStateFilter() {
    // The result begins with " and ", so it can only follow a condition that is already complete.
    // Outside WAE it is empty and the query stays as it was.
    const auto contest = CurrentContest();
    if (!contest || !contest->name().startsWith(QLatin1String("WAE"))) return QString();
    return gQTCState == QLatin1String("QSO") ? QStringLiteral(" and Exchange1 = 'QSO'")
                                             : QStringLiteral(" and Exchange1 <> 'QSO'");
}

// The ini section for column widths, the bar position and the fonts. Changing it would lose the
// operator's stored layout.
const QString kSection = QStringLiteral("Log");
// The query that binds the grids to every field before the first real one.
const QString kEmptyWhere = QStringLiteral("Call = 'AAAAA'");
// Twips, converted with Pixels before use. At 15 twips to a pixel the bar is 5 pixels high and
// starts at 276.
constexpr int kSizingBarTwips = 75;
constexpr int kDefaultSizingBarTop = 4140;

// The designed fields of the grids' columns, in order.
const QStringList& DesignedFields() {
    // The order matters: stn_ContestChanged reassigns columns from index 3 on, so TS, Call and
    // Freq stay in the first three places in both grids, whatever the contest.
    static const QStringList fields = {
        QStringLiteral("TS"),         QStringLiteral("Call"),          QStringLiteral("Freq"),
        QStringLiteral("QSXFreq"),    QStringLiteral("Mode"),          QStringLiteral("ContestName"),
        QStringLiteral("SNT"),        QStringLiteral("RCV"),           QStringLiteral("CountryPrefix"),
        QStringLiteral("StationPrefix"), QStringLiteral("QTH"),        QStringLiteral("Name"),
        QStringLiteral("Comment"),    QStringLiteral("NR"),            QStringLiteral("Sect"),
        QStringLiteral("Prec"),       QStringLiteral("CK"),            QStringLiteral("ZN"),
        QStringLiteral("SentNR"),     QStringLiteral("Points"),        QStringLiteral("IsMultiplier1"),
        QStringLiteral("IsMultiplier2"), QStringLiteral("Power"),      QStringLiteral("Band"),
        QStringLiteral("WPXPrefix"),  QStringLiteral("Exchange1")};
    return fields;
}

using TheWindow = WindowRegistry::OneWindow<Log>;

int Twips(int pixels) { return SharedCode::PixelsToTwips(pixels); }
int Pixels(int twips) { return SharedCode::TwipsToPixels(twips); }


// Packs the modifiers into the bit mask kept in m_pressShift: Shift and Ctrl together give 1 | 2 =
// 3. grd_log_RowColChange tests bits 1 and 2 to decide how the selection grows.
int ShiftBits(Qt::KeyboardModifiers m) {
    int shift = 0;
    if (m & Qt::ShiftModifier) shift |= 1;
    if (m & Qt::ControlModifier) shift |= 2;
    if (m & Qt::AltModifier) shift |= 4;
    return shift;
}

}  // namespace

// ------------------------------------------------------------------------------ creation

Log::Log(QWidget* parent) : QWidget(parent, Qt::Tool) {
    // The order here counts: the controls must exist before a station signal or Form_Load touches
    // them, and gLogWindowServices is set last so that others reach the window only after it has
    // loaded.
    setObjectName(QStringLiteral("Log"));
    TovoLoggerCommon::SetHelpContext(this, 5);
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    // The station is remembered, so Form_Unload disconnects from the very object connected here
    // even if gStation has changed by then.
    stn = gStation;
    if (stn) {
        connect(stn, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged), this,
                [this](const std::shared_ptr<Contest>& contest, bool flag) {
                    // stn_ContestChanged throws when there is no contest or database, and an
                    // exception must not travel out through Qt's signal delivery, hence the guard
                    // around the call.
                    CommonWithVemb::Guard(this, "stn_ContestChanged", [&] { stn_ContestChanged(contest, flag); });
                });
        connect(stn, &Station::ContactDeleted, this, &Log::stn_ContactDeleted);
        connect(stn, &Station::GMTTimer, this, &Log::stn_GMTTimer);
        connect(stn, &Station::ContactLogged, this, &Log::stn_ContactLogged);
    }
    Form_Load();
    gLogWindowServices = this;
}

Log::~Log() {
    // The global is cleared only if it still points here; a newer window may have put itself in
    // its place.
    if (gLogWindowServices == this) gLogWindowServices = nullptr;
    // A window destroyed without having been closed still saves its position and disconnects.
    if (!m_unloaded) Form_Unload();
}

// Builds a grid owned by this window, with the settings both grids share. The model must be set by
// the caller before anything is connected to the grid's selection model, because setModel installs
// a new one.
QTableView* Log::MakeGrid() {
    auto* grid = new QTableView(this);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The window keeps its own selection list and applies it to the grid.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setFixedWidth(12);
    grid->horizontalHeader()->setSectionsClickable(true);
    // Narrow widths of the stored layouts are kept as they are.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    // Two filters are needed: key presses arrive at the grid itself, mouse presses at its
    // viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    return grid;
}

void Log::CreateControls() {
    Data_Log = new LogTableModel(this);
    Data_Dupes = new LogTableModel(this);
    // Both models start from the same columns, so a column index means the same field in either
    // grid and widths can be copied across by index.
    QVector<LogTableModel::Column> columns;
    for (const QString& field : DesignedFields()) columns.append(ColumnFor(field, field));
    Data_Log->SetColumns(columns);
    Data_Dupes->SetColumns(columns);

    grd_log = MakeGrid();
    grd_log->setObjectName(QStringLiteral("grd_log"));
    grd_log->setModel(Data_Log);
    grd_Dupes = MakeGrid();
    grd_Dupes->setObjectName(QStringLiteral("grd_Dupes"));
    grd_Dupes->setModel(Data_Dupes);
    // The lower grid lines up under the columns of the upper one and needs no headings of its own.
    grd_Dupes->horizontalHeader()->hide();
    grd_Dupes->hide();

    lbl_SizingBar = new QLabel(this);
    lbl_SizingBar->setObjectName(QStringLiteral("lbl_SizingBar"));
    lbl_SizingBar->setCursor(Qt::SizeVerCursor);
    lbl_SizingBar->setFixedHeight(Pixels(kSizingBarTwips));
    lbl_SizingBar->installEventFilter(this);

    mnu_Tools = new QMenu(QStringLiteral("&Tools"), this);
    mnu_Tools->setObjectName(QStringLiteral("mnu_Tools"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = mnu_Tools->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnu_QuickEdit = item("mnu_QuickEdit", QStringLiteral("Quick Edit Contact"));
    mnu_EditComment = item("mnu_EditComment", QStringLiteral("Edit Contact"));
    mnu_EditDelete = item("mnu_EditDelete", QStringLiteral("Delete Contact"));
    mnu_ToolsPlayContact = item("mnu_ToolsPlayContact", QStringLiteral("Play contact"));
    mnu_ToolsJumpToFrequency = item("mnu_ToolsJumpToFrequency", QStringLiteral("Jump to this frequency"));
    mnu_ToolsGraphQRates = item("mnu_ToolsGraphQRates", QStringLiteral("Graph Q rates up to this entry"));
    mnu_ShowQRZ = item("mnu_ShowQRZ", LogTools().CallLookupHost());
    mnu_Tools->addSeparator();
    mnu_ChangeTime = item("mnu_ChangeTime", QStringLiteral("Change Timestamps of the entire log by a fixed amount"));
    mnu_ToolsChangeOperator = item("mnu_ToolsChangeOperator", QStringLiteral("Change Operator "));
    mnu_ToolsChangeMode = item("mnu_ToolsChangeMode", QStringLiteral("Change Mode"));
    mnu_ToolsChangeFrequency = item("mnu_ToolsChangeFrequency", QStringLiteral("Change Rx & Tx Frequency (and band)"));
    mnu_ToolsChangeStationNumber = item("mnu_ToolsChangeStationNumber", QStringLiteral("Change Station Number"));
    mnu_ToolsFindAllContacts = item("mnu_ToolsFindAllContacts", QStringLiteral("Find all contacts with a station"));
    mnu_Tools->addSeparator();
    mnu_SetStartInterpolationTime =
        item("mnu_SetStartInterpolationTime", QStringLiteral("Set Start Interpolation Time & Row"));
    mnu_SetStopInterpolationTime = item("mnu_SetStopInterpolationTime", QStringLiteral("Set Stop Interpolation Time & Row"));
    mnu_ToolsRescore = item("mnu_ToolsRescore", QStringLiteral("Rescore from this point on"));
    mnu_Tools->addSeparator();
    mnu_DeleteCustomColumnWidths = item("mnu_DeleteCustomColumnWidths", QStringLiteral("Delete custom column widths"));
    mnu_ToolsShowMode = item("mnu_ToolsShowMode", QStringLiteral("Show Mode"));
    mnu_ToolsShowMode->setCheckable(true);
    mnu_ToolsShowDate = item("mnu_ToolsShowDate", QStringLiteral("Show Date"));
    mnu_ToolsShowDate->setCheckable(true);
    mnu_Tools->addSeparator();
    mnu_ToolsSelectAll = item("mnu_ToolsSelectAll", QStringLiteral("Select all"));
    mnu_ToolsCopy = mnu_Tools->addMenu(QStringLiteral("Copy"));
    mnu_ToolsCopy->setObjectName(QStringLiteral("mnu_ToolsCopy"));
    mnu_ToolsCopyGenericString = mnu_ToolsCopy->addAction(QStringLiteral("Copy Generic Print String"));
    mnu_ToolsCopyGenericString->setObjectName(QStringLiteral("mnu_ToolsCopyGenericString"));
    mnu_ToolsCopyADIFString = mnu_ToolsCopy->addAction(QStringLiteral("Copy ADIF String"));
    mnu_ToolsCopyADIFString->setObjectName(QStringLiteral("mnu_ToolsCopyADIFString"));
    mnu_ToolsPasteContacts = item("mnu_ToolsPasteContacts", QStringLiteral("Paste Contacts"));
    mnu_Tools->addSeparator();
    mnu_ToolsSetFont = item("mnu_ToolsSetFont", QStringLiteral("Set Font"));
    mnu_Help = item("mnu_Help", QStringLiteral("Help"));

    connect(mnu_QuickEdit, &QAction::triggered, this, [] {
        if (gToolWindowServices) gToolWindowServices->QuickEdit(false);
    });
    CreateToolItems();
    connect(mnu_ToolsGraphQRates, &QAction::triggered, this, [this] {
        CommonWithVemb::Guard(this, "mnu_ToolsGraphQRates_Click", [&] {
            const int row = CurrentRow();
            if (row < 0 || !Data_Log || row >= Data_Log->RowCount()) {
                MsgBox(QStringLiteral("Please select a record from the log\r\nto be the end point of the graph."),
                       vbOKOnly, {}, this);
                return;
            }
            UpdateLogRateGraph(DBInterface::SqlToDateTime(Data_Log->Value(row, QStringLiteral("TS"))));
        });
    });
    // The signal is triggered, not toggled: SetShowMode and SetShowDate call setChecked
    // themselves, which does not emit triggered, so they are not called again from within.
    connect(mnu_ToolsShowMode, &QAction::triggered, this, [this](bool on) { SetShowMode(on); });
    connect(mnu_ToolsShowDate, &QAction::triggered, this, [this](bool on) { SetShowDate(on); });

    // A column sorts by a click on its heading: were a click on a cell to sort, every click
    // that picks rows would reorder the log under the operator's hand.
    connect(grd_log->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { ClickColumn(column); });
    // A click on a row heading passes -1, which ClickColumn takes as "do not sort".
    connect(grd_log->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int) { ClickColumn(-1); });
    connect(grd_log, &QTableView::doubleClicked, this, [this](const QModelIndex&) { mnu_QuickEdit->trigger(); });
    connect(grd_log->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { grd_log_RowColChange(); });
    // Qt sends this signal for the program's own width changes too. m_layingOut marks those;
    // without the test they would be written to the ini file as widths the operator had chosen.
    connect(grd_log->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (m_layingOut) return;
        // A width the operator set is his: it no longer follows the values.
        if (column < m_fitsValues.size()) m_fitsValues[column] = false;
        grd_log_ColResize(column, Twips(width));
    });
    // Scrolling brings unmeasured rows into view, and their values may need wider columns.
    connect(grd_log->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitColumnsToValues(); });
    connect(grd_Dupes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { grd_Dupes_RowColChange(); });
    connect(grd_Dupes, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
        // Outside developer mode a double click in the lower grid does nothing.
        if (!gIsDeveloperMode) return;
        if (gToolWindowServices) gToolWindowServices->QuickEdit(true);
        m_dupesGridPressed = false;
    });
}

// Chooses the display format from the field name, then lets the caption override it. The caption
// "Mult2" made by ColumnCaption gives YesNo, while the designed caption "IsMultiplier1" does not
// start with "Mult" and stays General.
LogTableModel::Column Log::ColumnFor(const QString& fieldName, const QString& caption) const {
    LogTableModel::Column column;
    column.field = fieldName;
    column.caption = caption.isEmpty() ? fieldName : caption;
    if (fieldName.compare(QLatin1String("TS"), Qt::CaseInsensitive) == 0) {
        column.format = LogTableModel::Format::DateTime;
        column.dateFormat = DateFormat();
    } else if (fieldName.compare(QLatin1String("CK"), Qt::CaseInsensitive) == 0) {
        column.format = LogTableModel::Format::TwoDigits;
    } else if (fieldName.compare(QLatin1String("Freq"), Qt::CaseInsensitive) == 0) {
        column.format = LogTableModel::Format::Fixed2;
    }
    if (column.caption.startsWith(QLatin1String("Mult"))) column.format = LogTableModel::Format::YesNo;
    return column;
}

// Brings the window to its first usable state. The steps depend on each other: the models are
// bound to a query before the refreshes, and the window size is restored before the bar position
// is turned into a ratio.
void Log::Form_Load() {
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        TovoLoggerCommon::TraceLine(QStringLiteral("Log Form_Load"), TovoLoggerCommon::kTraceLog);
        mnu_ToolsShowMode->setChecked(false);
        // The sort order must be set before RefreshLogTable, which passes it on to the query.
        m_sortOrder = QStringLiteral("TS");
        m_bookmarks.clear();
        m_dupesGridPressed = false;
        m_interpolationStartRow = -1;
        ApplyEmptyQuery();
        RefreshLogTable();
        // A text that no logged call is expected to contain, used to leave the lower grid empty.
        RefreshDupeTable(QStringLiteral("9999999"));
        stn_ContestChanged(CurrentContest(), true);
        m_showDate = CommonWithVemb::GetSetting(QStringLiteral("Log Show Date"), QStringLiteral("True")).toUpper() ==
                     QLatin1String("TRUE");
        mnu_ToolsShowDate->setChecked(m_showDate);
        ApplyDateFormat();
        // The restores come after stn_ContestChanged, which clears the minimized and maximized
        // flags; done earlier, the restored window state would be lost.
        SharedCode::RestoreWindowPosition(this);
        SharedCode::RestoreWindowSize(this);
        SharedCode::RestoreWindowState(this);
        const int barTop =
            CommonWithVemb::ReadIni(kSection, QStringLiteral("Log Sizing Bar Top"), QString::number(kDefaultSizingBarTop))
                .toInt();
        lbl_SizingBar->move(0, Pixels(barTop));
        // The ratio is taken from the bar just placed and the height just restored. Form_Resize
        // then lays out the grids from the ratio alone.
        ComputeSplitRatio();
        SharedCode::RestoreFont(grd_log, kSection);
        SharedCode::RestoreFont(grd_Dupes, kSection);
        Form_Resize();
    });
}

// Binds both grids to a condition meant to match nothing. stn_ContactLogged recognises this
// condition and adds no rows while it stands.
void Log::ApplyEmptyQuery() {
    const auto db = DBInterface::gLogDatabase;
    if (!db) throw ObjectNotSetError();
    Data_Log->SetQuery(db, kEmptyWhere, {});
    Data_Dupes->SetQuery(db, kEmptyWhere, {});
}

// ------------------------------------------------------------------------------ queries

void Log::EnableRowItems(bool on) {
    mnu_EditDelete->setEnabled(on);
    mnu_EditComment->setEnabled(on);
}

// Reads the whole log again under the current contest and sort order and moves to the last row.
// Row numbers change here, so a caller that wants to return to a row must remember something other
// than its number, as ClickColumn does with the time stamp.
void Log::RefreshLogTable() {
    CommonWithVemb::Guard(this, "RefreshLogTable", [&] {
        TovoLoggerCommon::TraceScope trace(QStringLiteral("Log RefreshLogTable"), TovoLoggerCommon::kTraceLog);
        // A big log's rows and serial numbers are read aside, the windows answering meanwhile.
        TovoLoggerCommon::LongWork work(QStringLiteral("Log"), QStringLiteral("Reading the log"), false);
        // The row items are off until a row is known to exist. Play is switched off before
        // SetCurrentRow, because the row change that call sets off may switch it on again.
        EnableRowItems(false);
        mnu_ToolsPlayContact->setEnabled(false);
        const auto db = DBInterface::gLogDatabase;
        if (!db) throw ObjectNotSetError();
        Data_Log->SetQuery(db, ContestFilter(), m_sortOrder);
        if (Data_Log->RowCount() > 0) {
            SetCurrentRow(Data_Log->RowCount() - 1);
            EnableRowItems(true);
        }
        FitColumnsToValues();
        TovoLoggerCommon::LoadQSONrsFromLog(true);
        // Emitted last, so that listeners find both the rows and the serial numbers already
        // renewed. An error in an earlier step skips it.
        if (gStation) emit gStation->LogTableRefreshed();
    });
}

// Fills the lower grid from what the operator has typed. An empty text searches by the grid square
// of the focused contact, one or two characters leave the grid as it is, "K?A*" becomes the
// pattern "K_A%", and other texts are looked up in the list of logged calls. The rows come ordered
// by band, call and time.
void Log::RefreshDupeTable(const QString& text) {
    TovoLoggerCommon::TraceLine(QStringLiteral("Log RefreshDupeTable"), TovoLoggerCommon::kTraceLog);
    mnu_ToolsPlayContact->setEnabled(false);
    const auto db = DBInterface::gLogDatabase;
    if (!db) throw ObjectNotSetError();
    QString where;
    if (text.isEmpty()) {
        const auto focus = gStation ? gStation->FocusContact() : nullptr;
        const QString grid = focus ? focus->GridSquare() : QString();
        // With neither a call nor a grid square there is nothing to search for, and the rows on
        // show stay.
        if (grid.isEmpty()) return;
        where = QStringLiteral("gridsquare like ") + DBInterface::SqlText(QLatin1Char('%') + grid + QLatin1Char('%')) +
                QStringLiteral(" and ") + ContestFilter();
    } else if (text.size() < 3) {
        // One or two characters would match too much of the log to be of use.
        return;
    } else if (text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('*'))) {
        // The operator's wildcards are the database's.
        QString pattern = text;
        pattern.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
        where = QStringLiteral("call like ") + DBInterface::SqlText(pattern) + QStringLiteral(" and ") + ContestFilter();
    } else {
        // The in-memory list of logged calls saves a search of the log on every keystroke.
        const QStringList calls = DBInterface::LoggedCallsContaining(text);
        // An empty list would make "call in ()", so a condition that matches no real call takes
        // its place and clears the grid.
        if (calls.isEmpty()) {
            where = QStringLiteral("call = '###'");
        } else {
            QStringList quoted;
            quoted.reserve(calls.size());
            for (const QString& call : calls) quoted << DBInterface::SqlText(call);
            where = QStringLiteral("call in (") + quoted.join(QLatin1Char(',')) + QStringLiteral(") and ") +
                    ContestFilter();
        }
    }
    where += QtcStateFilter();
    Data_Dupes->SetQuery(db, where, QStringLiteral("band, call, ts"));
    TovoLoggerCommon::TraceLine(QStringLiteral("Log End RefreshDupeTable"), TovoLoggerCommon::kTraceLog);

    // Walks from the last row back to the first call that begins with the typed text and offers it
    // as the prospective call. The search ends at that row even when the entry window does not
    // need the offer. Matches in the middle of a call are passed over: "1AB" finds K1ABC for the
    // grid but does not offer it.
    for (int r = Data_Dupes->RowCount() - 1; r >= 0; --r) {
        const QString call = Data_Dupes->Value(r, QStringLiteral("Call")).toString();
        if (!call.startsWith(text)) continue;
        if (gToolWindowServices && gToolWindowServices->CallFrameCall() != gToolWindowServices->CallSignText())
            gToolWindowServices->SetProspectiveCall(call);
        break;
    }
}

// Returns the newest non-empty value of one field among the contacts with this exact call in the
// current contest, or an empty string. fieldName becomes part of the query text, so it must be a
// column of the log table; the call is bound as a parameter.
QString Log::GetColumn(const QString& call, const QString& fieldName) {
    // The open log's own rows: the partial-match grid may still hold the rows of another log
    // (or of another call) when the look-up comes, and a pre-fill must never bring the
    // exchange of another contest.
    const auto db = DBInterface::gLogDatabase;
    if (!db) throw ObjectNotSetError();
    // The call as written: the column compares without case (and is indexed so), the look-up does not.
    QString where = QStringLiteral("Call = ? and Call = ? COLLATE BINARY and ") + ContestFilter();
    where += QtcStateFilter();
    DBInterface::Recordset rs = db->OpenRecordset(
        QStringLiteral("select ") + fieldName + QStringLiteral(", TS from ZUZOR where ") + where, {call, call});
    QString result;
    // A floor below the log's own times, so the first row with a valid stamp wins at once. Rows
    // without a valid time are never chosen.
    QDateTime best(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString text = LogTableModel::FormatValue(rs.Field(fieldName), LogTableModel::Column{});
        // An empty value is skipped before its time is looked at, so a newer contact with a blank
        // field does not hide an older one that has it filled.
        if (text.isEmpty()) continue;
        const QDateTime ts = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("TS")));
        // Strictly later: of two contacts with the same stamp, the one read first is kept.
        if (ts.isValid() && ts > best) {
            best = ts;
            result = text;
        }
    }
    return result;
}

void Log::SortByTS() {
    m_sortOrder = QStringLiteral("TS");
    RefreshLogTable();
}

// Any order other than plain ascending time is replaced, "TS DESC, TS" included. The refresh also
// moves the current row to the end.
void Log::ForceTS() {
    if (m_sortOrder != QLatin1String("TS")) SortByTS();
}

// Returns the newest contact of the current contest, and a blank contact rather than null when the
// log is empty. ForceTS comes first because "last row" means "newest" only in time order; as a
// side effect the grid the operator sees may be sorted anew.
std::shared_ptr<Contact> Log::LastContact() {
    ForceTS();
    auto contact = std::make_shared<Contact>();
    const int n = Data_Log->RowCount();
    if (n == 0 || !DBInterface::gLogDatabase) return contact;
    DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("select * from ZUZOR where rowid = ?"), {Data_Log->RowidAt(n - 1)});
    if (!rs.Eof()) contact->FromRow(rs, true);
    return contact;
}

// An empty log without a current row also counts as positioned on the last: 0 == -1 + 1.
bool Log::PositionedOnLast() const { return Data_Log->RowCount() == CurrentRow() + 1; }

DBInterface::Recordset Log::LogRecordset() const {
    DBInterface::Recordset rs = Data_Log->OpenRecordset();
    return rs;
}

// One entry for each row, so a call worked on three bands appears three times.
QStringList Log::DupeTableCalls() const {
    QStringList calls;
    if (!Data_Dupes) return calls;
    const int n = Data_Dupes->RowCount();
    for (int r = 0; r < n; ++r) calls << Data_Dupes->Value(r, QStringLiteral("Call")).toString();
    return calls;
}

// ------------------------------------------------------------------------------ column layout

QString Log::ColumnCaption(const QString& fieldName) {
    const auto contest = CurrentContest();
    const QString name = contest ? contest->name() : QString();
    const bool wae = name.startsWith(QLatin1String("WAE"));
    const bool vhf = name.startsWith(QLatin1String("VHF"));
    static const QHash<QString, QString> fixed = {
        {QStringLiteral("CallSign"), QStringLiteral("Call")},
        {QStringLiteral("ContestName"), QStringLiteral("Contest")},
        {QStringLiteral("CountryPrefix"), QStringLiteral("Prefix")},
        {QStringLiteral("StationPrefix"), QStringLiteral("Station")},
        {QStringLiteral("IsMultiplier1"), QStringLiteral("Mult")},
        {QStringLiteral("IsMultiplier2"), QStringLiteral("Mult2")},
        {QStringLiteral("IsMultiplier3"), QStringLiteral("Mult3")},
        {QStringLiteral("Run1Run2"), QStringLiteral("Run#")},
        {QStringLiteral("Continent"), QStringLiteral("Cont")},
        {QStringLiteral("SentNR"), QStringLiteral("Sent")},
        {QStringLiteral("WPXPrefix"), QStringLiteral("Prefix")},
        {QStringLiteral("GridSquare"), QStringLiteral("Grid")},
        {QStringLiteral("RoverLocation"), QStringLiteral("RoverQth")},
    };
    if (fieldName.compare(QLatin1String("MiscText"), Qt::CaseInsensitive) == 0)
        return wae ? QStringLiteral("QTC?") : vhf ? QStringLiteral("Bearing") : QStringLiteral("Misc");
    if (fieldName.compare(QLatin1String("Exchange1"), Qt::CaseInsensitive) == 0)
        return wae ? QStringLiteral("Series") : QStringLiteral("Exch");
    if (fieldName.compare(QLatin1String("Points"), Qt::CaseInsensitive) == 0)
        return vhf ? QStringLiteral("Km") : QStringLiteral("Points");
    // The table is walked rather than looked up by key, since QHash compares case exactly and
    // field names may arrive in another case: "sentnr" still gives "Sent".
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        if (it.key().compare(fieldName, Qt::CaseInsensitive) == 0) return it.value();
    return fieldName;
}

// Points one column of a grid's model at another field. Any grid other than grd_Dupes is taken to
// be the log grid.
void Log::SetCol(QTableView* grid, int columnIndex, const QString& fieldName, const QString& caption) {
    auto* model = grid == grd_Dupes ? Data_Dupes : Data_Log;
    // The column list names the call column "Callsign"; the row's field is Call.
    const QString field =
        fieldName.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Call") : fieldName;
    LogTableModel::Column column = ColumnFor(field, caption.isEmpty() ? fieldName : caption);
    model->SetColumn(columnIndex, column);
}

QString Log::ColumnField(QTableView* grid, int column) const {
    auto* model = grid == grd_Dupes ? Data_Dupes : Data_Log;
    // An index out of range gives an empty name, which ClickColumn takes as a sign not to sort.
    if (column < 0 || column >= model->ColumnCount()) return {};
    return model->ColumnAt(column).field;
}

// The width in pixels that a column needs for its heading and a sample value of its format. It
// measures the log grid only; the caller gives both grids the same width.
int Log::ShowingWidth(int column) const {
    const LogTableModel::Column c = Data_Log->ColumnAt(column);
    QString typical;
    switch (c.format) {
        case LogTableModel::Format::DateTime:
            typical = QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59), Qt::UTC).toString(c.dateFormat);
            break;
        case LogTableModel::Format::Fixed2: typical = QStringLiteral("28888.88"); break;
        case LogTableModel::Format::YesNo: typical = QStringLiteral("Yes"); break;
        case LogTableModel::Format::TwoDigits: typical = QStringLiteral("00"); break;
        case LogTableModel::Format::General:
            typical = c.field.compare(QLatin1String("Call"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DL0ABC/MM")
                                                                                    : QStringLiteral("599");
            break;
    }
    return std::max(CellWidth(typical), grd_log->horizontalHeader()->sectionSizeHint(column));
}

// The width of a text plus the cell's margin on both sides. With an empty text it is the margin
// alone, which FitColumnsToValues adds to its own measurements.
int Log::CellWidth(const QString& text) const {
    const int margin = 2 * grd_log->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grd_log) + 8;
    return QFontMetrics(grd_log->font()).horizontalAdvance(text) + margin;
}

// A typical value does not tell every log's widest: a frequency of 144300.00 kHz, a QTC's time
// in a column of signal reports, a band in GHz. The rows in view (or the last ones, where the
// grid stands, before it is shown) are measured; a column only grows, so it does not jump as
// the operator scrolls, and one whose width the operator set keeps it.
void Log::FitColumnsToValues(int onlyRow) {
    constexpr int kMostRowsMeasured = 60;
    const int rows = Data_Log->RowCount();
    if (rows == 0 || m_fitsValues.isEmpty()) return;
    // A row passed in is measured by itself. With 200 rows in a hidden grid, first and last both
    // start at -1, first becomes 200 - 60 = 140 and last 199, so exactly the last sixty rows are
    // measured.
    int first = onlyRow >= 0 ? onlyRow : grd_log->isVisible() ? grd_log->rowAt(0) : -1;
    int last = onlyRow >= 0 ? onlyRow : first < 0 ? -1 : grd_log->rowAt(grd_log->viewport()->height() - 1);
    if (first < 0) first = std::max(0, rows - kMostRowsMeasured);
    // rowAt gives -1 when the rows end above the lower edge of the view; the last row of the log
    // is meant then.
    if (last < 0 || last >= rows) last = rows - 1;
    last = std::min(last, first + kMostRowsMeasured - 1);
    const QFontMetrics metrics(grd_log->font());
    const int margin = CellWidth(QString());
    const bool wasLayingOut = m_layingOut;
    // Kept up during the loop so that these changes are not stored as the operator's. The earlier
    // value is put back, not false, because stn_ContestChanged calls this while it is laying out
    // itself.
    m_layingOut = true;
    for (int c = 0; c < m_fitsValues.size() && c < Data_Log->ColumnCount(); ++c) {
        if (!m_fitsValues[c] || grd_log->isColumnHidden(c)) continue;
        int widest = grd_log->columnWidth(c);
        const int before = widest;
        for (int r = first; r <= last; ++r)
            widest = std::max(widest, metrics.horizontalAdvance(Data_Log->index(r, c).data().toString()) + margin);
        if (widest == before) continue;
        grd_log->setColumnWidth(c, widest);
        grd_Dupes->setColumnWidth(c, widest);
    }
    m_layingOut = wasLayingOut;
}

// The width is in twips; zero or less hides the column, which is how stn_ContestChanged clears the
// columns of the previous contest.
void Log::SetColWidth(int columnIndex, int width, QTableView* grid) {
    if (width > 0) {
        grid->setColumnHidden(columnIndex, false);
        grid->setColumnWidth(columnIndex, Pixels(width));
    } else {
        grid->setColumnHidden(columnIndex, true);
    }
}

// Rebuilds rows and columns for a contest. The columns are the contest's own items plus those the
// station's setup calls for, such as Operator in a multi-operator log. Both grids get the same
// fields and widths, index by index. SetShowMode calls this too, as the Mode column is added here.
void Log::stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool flag) {
    Q_UNUSED(flag);
    TovoLoggerCommon::TraceLine(QStringLiteral("Log handling stn_ContestChanged"), TovoLoggerCommon::kTraceLog);
    const bool wasLayingOut = m_layingOut;
    m_layingOut = true;
    // Puts m_layingOut back on every way out, the throw below included. Left set, it would stop
    // the operator's own widths from being stored.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_layingOut, wasLayingOut};

    // The grids are unbound from the old contest first, so its rows are gone even if the refresh
    // that follows fails.
    ApplyEmptyQuery();
    RefreshLogTable();
    RefreshDupeTable(QStringLiteral("9999999"));
    grd_log->hide();
    grd_Dupes->hide();

    if (!contest) throw ObjectNotSetError();
    LogItems items = contest->LogInfo();
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (gMultiOpMode) items.Add(LogItemCode::NetworkedCompNr, 500);
    if (log && (log->IsMultiOne() || log->IsMultiTwo())) items.Add(LogItemCode::Run1Run2, 500);
    if (log && log->IsMultiOp()) items.Add(LogItemCode::Operator, 800);
    if (mnu_ToolsShowMode->isChecked()) items.Add(LogItemCode::Mode, 500);

    for (QTableView* grid : {grd_log, grd_Dupes}) {
        auto* model = grid == grd_Dupes ? Data_Dupes : Data_Log;
        // Everything from the fourth column on is hidden; the loop below shows again the ones this
        // contest uses.
        for (int c = 3; c < model->ColumnCount(); ++c) SetColWidth(c, 0, grid);
    }
    m_fitsValues = QVector<bool>(items.Count(), false);
    for (int i = 0; i < items.Count(); ++i) {
        const QString name = items.Item(i).ItemNameText();
        const QString stored = CommonWithVemb::ReadIni(kSection, QStringLiteral("ColWidth ") + name, QString());
        // A column without a stored width follows its values. One with a stored width stays as it
        // was set, since FitColumnsToValues passes over it.
        m_fitsValues[i] = stored.isEmpty();
        for (QTableView* grid : {grd_log, grd_Dupes}) {
            if (i >= 3) SetCol(grid, i, name, ColumnCaption(name));
            grid->setColumnHidden(i, false);  // a hidden heading has no width of its own
        }
        // Must come before ShowingWidth, which writes its sample date in the column's own format.
        ApplyDateFormat();
        // A width the operator set stays; otherwise the column shows its heading and a
        // typical value of its kind.
        const int width = stored.isEmpty() ? std::max(items.Item(i).ItemWidth(), Twips(ShowingWidth(i)))
                                           : std::max(stored.toInt(), 100);
        for (QTableView* grid : {grd_log, grd_Dupes}) SetColWidth(i, width, grid);
    }
    ApplyDateFormat();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (Data_Log->RowCount() > 0) SetCurrentRow(Data_Log->RowCount() - 1);
    // The grids are hidden at this point, so the last rows of the log are measured, which is where
    // the current row has just been put.
    FitColumnsToValues();
    grd_log->show();
    grd_Dupes->show();
    if (gToolWindowServices) gToolWindowServices->UpdateContactCounts();
}

QString Log::DateFormat() const {
    return m_showDate ? TovoLoggerCommon::ShortDateFormat() + QStringLiteral(" HH:mm:ss") : QStringLiteral("HH:mm:ss");
}

// The models hold copies of their column descriptions, so each date column is read, changed and
// set again in both of them.
void Log::ApplyDateFormat() {
    for (LogTableModel* model : {Data_Log, Data_Dupes}) {
        for (int c = 0; c < model->ColumnCount(); ++c) {
            LogTableModel::Column column = model->ColumnAt(c);
            if (column.format != LogTableModel::Format::DateTime) continue;
            column.dateFormat = DateFormat();
            model->SetColumn(c, column);
        }
    }
}

void Log::SetShowDate(bool on) {
    m_showDate = on;
    mnu_ToolsShowDate->setChecked(on);
    // Stored so that Form_Load finds it again; Show Mode, by contrast, starts unchecked each time.
    CommonWithVemb::SaveSetting(QStringLiteral("Log Show Date"), on);
    ApplyDateFormat();
    FitColumnsToValues();
}

bool Log::ShowMode() const { return mnu_ToolsShowMode->isChecked(); }

void Log::SetShowMode(bool on) {
    mnu_ToolsShowMode->setChecked(on);
    CommonWithVemb::Guard(this, "mnu_ToolsShowMode_Click", [&] { stn_ContestChanged(CurrentContest(), false); });
}

// Follows a width the operator has dragged: the lower grid takes the same width, and the value is
// stored in twips under the key that stn_ContestChanged reads. A column outside the contest's own
// items is left alone.
void Log::grd_log_ColResize(int column, int widthTwips) {
    CommonWithVemb::Guard(this, "grd_log_ColResize", [&] {
        const auto contest = CurrentContest();
        if (!contest) return;
        const LogItems items = contest->LogInfo();
        if (column < 0 || column >= items.Count()) return;
        const bool was = m_layingOut;
        // The lower grid is resized under the layout mark like every other width set by the
        // program.
        m_layingOut = true;
        grd_Dupes->setColumnWidth(column, Pixels(widthTwips));
        m_layingOut = was;
        Platform::IniFile(gIniFilePath)
            .Write(kSection, QStringLiteral("ColWidth ") + items.Item(column).ItemNameText(), QString::number(widthTwips));
    });
}

// ------------------------------------------------------------------------------ station events

void Log::stn_ContactDeleted(const QString& call, double frequency) {
    Q_UNUSED(call);
    Q_UNUSED(frequency);
    // The whole log is read again, since a deletion can change what the remaining rows and serial
    // numbers show.
    RefreshLogTable();
    CommonWithVemb::Guard(this, "stn_ContactDeleted", [&] {
        const auto left = gStation ? gStation->LeftContact() : nullptr;
        // With no contact on the left, the empty text makes RefreshDupeTable fall back to the grid
        // square of the focused contact.
        RefreshDupeTable(left ? left->CallSign() : QString());
    });
}

// Runs on the station's clock: it renews the title with UTC time, contest and log file name,
// leaving the contest parts blank when there is none. It also locks the log grid during a quick
// edit, so the lock follows at the next tick rather than at once.
void Log::stn_GMTTimer() {
    CommonWithVemb::Guard(this, "stn_GMTTimer", [&] {
        const QDateTime now = CW::UtcNow();
        const auto contest = CurrentContest();
        const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
        setWindowTitle(now.toString(TovoLoggerCommon::ShortDateFormat()) + QLatin1Char(' ') +
                       now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("Z ") +
                       (log ? log->SubType() : QString()) + QLatin1Char(' ') +
                       (contest ? contest->DisplayName() : QString()) + QStringLiteral(" - ") +
                       QFileInfo(DBInterface::gDatabaseName).fileName());
        grd_log->setEnabled(!IsQuickEditing());
    });
}

// Brings one written contact into the grid without reading the log again. The row is found by time
// stamp and call; a contact not found in the database changes nothing.
void Log::stn_ContactLogged(const std::shared_ptr<Contact>& contact) {
    CommonWithVemb::Guard(this, "stn_ContactLogged", [&] {
        if (!contact || !DBInterface::gLogDatabase || Data_Log->Where() == kEmptyWhere) return;
        const QVariant rowid = DBInterface::gLogDatabase->Scalar(
            QStringLiteral("SELECT rowid FROM ZUZOR WHERE TS = ? AND Call = ?"),
            {DBInterface::DateTimeToSql(contact->Timestamp()), contact->CallSign()});
        if (rowid.isNull()) return;
        // Asked before the insert, because the new row changes the count that PositionedOnLast
        // compares with. An operator who has moved up to an older contact is not pulled back to
        // the end.
        const bool followLast = Data_Log->RowCount() == 0 || PositionedOnLast();
        const int row = Data_Log->InsertOrUpdate(rowid.toLongLong());
        if (row < 0) return;
        if (followLast) SetCurrentRow(Data_Log->RowCount() - 1);
        EnableRowItems(true);
        // Measuring the one new row is enough; the others were measured when they came into view.
        FitColumnsToValues(row);
    });
}

// ------------------------------------------------------------------------------ rows and selection

int Log::CurrentRow() const {
    const QModelIndex index = grd_log->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// Moves the current row as the program's own act. An actual change of row runs
// grd_log_RowColChange, which marks the new row alone; a row number out of range is ignored.
void Log::SetCurrentRow(int row) {
    if (row < 0 || row >= Data_Log->RowCount()) return;
    // A move of the program's own is a plain row change, whatever keys the last click held.
    const int shift = m_pressShift;
    m_pressShift = 0;
    const int column = std::max(0, grd_log->currentIndex().column());
    // NoUpdate leaves the painted selection untouched, as ApplySelection alone decides what is
    // shown as selected.
    grd_log->selectionModel()->setCurrentIndex(Data_Log->index(row, column), QItemSelectionModel::NoUpdate);
    grd_log->scrollTo(Data_Log->index(row, column));
    m_pressShift = shift;
}

// Moves to a row as if it had been clicked with the given keys: 1 extends the selection from the
// anchor, 2 adds the row, 0 selects it alone. Unlike SetCurrentRow, it leaves the keys in
// m_pressShift and does not scroll.
void Log::SelectRow(int row, int shift) {
    if (row < 0 || row >= Data_Log->RowCount()) return;
    m_pressShift = shift;
    const int column = std::max(0, grd_log->currentIndex().column());
    grd_log->selectionModel()->setCurrentIndex(Data_Log->index(row, column), QItemSelectionModel::NoUpdate);
}

// Paints the marked rowids onto the grid. Neighbouring rows are joined into one range: with rows
// 1, 2 and 4 marked, the ranges are 1 to 2 and 4 to 4, which keeps a large selection cheap.
void Log::ApplySelection() {
    QItemSelection selection;
    if (!m_bookmarks.isEmpty()) {
        const QSet<qint64> marked(m_bookmarks.cbegin(), m_bookmarks.cend());
        const int lastColumn = std::max(0, Data_Log->ColumnCount() - 1);
        int start = -1;
        // The loop runs one step past the last row, where nothing is marked, so that a range
        // reaching the end of the log is closed as well.
        for (int r = 0; r <= Data_Log->RowCount(); ++r) {
            const bool in = r < Data_Log->RowCount() && marked.contains(Data_Log->RowidAt(r));
            if (in && start < 0) start = r;
            if (!in && start >= 0) {
                selection.select(Data_Log->index(start, 0), Data_Log->index(r - 1, lastColumn));
                start = -1;
            }
        }
    }
    grd_log->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Turns a change of the current row into a selection, following the keys held at the last press,
// and then decides whether the contact can be played.
void Log::grd_log_RowColChange() {
    // Shuts out a change of row that comes from within this handler, and lets FindContacts move
    // the row without losing its own list.
    if (m_inRowChange) return;
    m_inRowChange = true;
    CommonWithVemb::Guard(this, "grd_log_RowColChange", [&] {
        const int current = CurrentRow();
        if (!(m_pressShift & 1) && !(m_pressShift & 2)) m_bookmarks.clear();
        if (current >= 0) {
            if (m_pressShift & 1) {
                m_bookmarks.clear();
                // The anchor is a row number and may be out of date, so both ends are held within
                // the log. With the anchor at 5, a Shift click on row 2 marks rows 2 to 5. The
                // anchor does not move, so the next Shift click measures from 5 again.
                const int from = std::max(0, std::min(m_anchor, current));
                const int to = std::min(Data_Log->RowCount() - 1, std::max(m_anchor, current));
                for (int r = from; r <= to; ++r) m_bookmarks.append(Data_Log->RowidAt(r));
            } else {
                const qint64 rowid = Data_Log->RowidAt(current);
                // Ctrl keeps the earlier marks and adds this row; without Ctrl the list was
                // emptied above, so the row stands alone. The test keeps a rowid from being listed
                // twice.
                if (!m_bookmarks.contains(rowid)) m_bookmarks.append(rowid);
                m_anchor = current;
            }
        }
        ApplySelection();
        if (Data_Log->RowCount() == 0 || current < 0) return;
        const QString call = Data_Log->Value(current, QStringLiteral("Call")).toString();
        if (call.isEmpty()) return;
        EnableRowItems(true);
        bool play = false;
        {
            DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
                QStringLiteral("select * from ZUZOR where rowid = ?"), {Data_Log->RowidAt(current)});
            if (!rs.Eof()) {
                Contact contact;
                contact.FromRow(rs, false);
                const QString file = LogTools().ContactMP3Name(contact);
                // Playing is offered only if the contact has a recording name and the file exists
                // at this moment.
                play = !file.isEmpty() && QFileInfo::exists(file);
            }
        }
        mnu_ToolsPlayContact->setEnabled(play);
    });
    m_inRowChange = false;
}

void Log::grd_Dupes_RowColChange() {
    // Reacts only to a change that follows a mouse press, which eventFilter records in developer
    // mode. Refilling the grid moves its current row too and must not shift the log. The mark is
    // used up by one change.
    if (!m_dupesGridPressed || Data_Dupes->RowCount() == 0) return;
    m_dupesGridPressed = false;
    CommonWithVemb::Guard(this, "grd_Dupes_RowColChange", [&] {
        const QModelIndex index = grd_Dupes->currentIndex();
        if (!index.isValid()) return;
        const QVariant ts = Data_Dupes->Value(index.row(), QStringLiteral("TS"));
        m_bookmarks.clear();
        grd_log->selectionModel()->clearSelection();
        // The two grids have different row numbers, so the contact is found in the log by its time
        // stamp; of several with the same stamp, the first is taken.
        const QVector<int> rows = Data_Log->RowsWhere(QStringLiteral("TS = ?"), {ts});
        if (!rows.isEmpty()) SetCurrentRow(rows.first());
        Refocus();
    });
}

void Log::ClearBookmarks() {
    // The anchor moves to the current row, so the next Shift click extends from there and not from
    // a selection already dropped.
    m_anchor = CurrentRow();
    m_bookmarks.clear();
    grd_log->selectionModel()->clearSelection();
}

// Moves to the next contact with this call below the current row. It does not wrap round: past the
// last match nothing happens. Without a current row the search starts at the top, as row 0 is
// greater than -1.
void Log::FindNext(const QString& call) {
    const QVector<int> rows = Data_Log->RowsWhere(QStringLiteral("Call = ?"), {call});
    const int current = CurrentRow();
    for (int r : rows) {
        if (r > current) {
            SetCurrentRow(r);
            return;
        }
    }
}

// Selects every contact with a call and reports how many there are. With none found it moves to
// the last row and leaves nothing selected.
void Log::FindContacts(const QString& call) {
    CommonWithVemb::Guard(this, "FindContacts", [&] {
        if (Data_Log->RowCount() == 0) return;
        m_bookmarks.clear();
        const QVector<int> rows = Data_Log->RowsWhere(QStringLiteral("Call = ?"), {call});
        // Held up so that the move does not run grd_log_RowColChange, which would replace the list
        // with the one row moved to.
        m_inRowChange = true;
        if (rows.isEmpty())
            SetCurrentRow(Data_Log->RowCount() - 1);
        else
            SetCurrentRow(rows.last());
        m_inRowChange = false;
        for (int r : rows) m_bookmarks.append(Data_Log->RowidAt(r));
        ApplySelection();
        MsgBox(QString::number(rows.size()) + QStringLiteral(" contact(s) found."), vbInformation,
               QStringLiteral("Find Call"), this);
        Refocus();
    });
}

// Sorts the log by the clicked column and returns to the contact that was current. A second click
// on the same column turns the order round: Call gives "Call, TS", then "Call DESC, TS", then
// "Call, TS" again.
void Log::ClickColumn(int column) {
    CommonWithVemb::Guard(this, "grd_log_Click", [&] {
        if (Data_Log->RowCount() == 0) return;
        if (column < 0) {
            if (CurrentRow() < 0) SetCurrentRow(Data_Log->RowCount() - 1);
            Refocus();
            return;
        }
        const int current = CurrentRow();
        // Read before the refresh: afterwards the same row number would belong to another contact.
        const QVariant ts = current >= 0 ? Data_Log->Value(current, QStringLiteral("TS")) : QVariant();
        const QString field = ColumnField(grd_log, column);
        if (field.isEmpty()) return;
        const QString direction =
            (field == m_lastSortColumn && m_lastSortDirection.isEmpty()) ? QStringLiteral(" DESC") : QString();
        m_lastSortColumn = field;
        m_lastSortDirection = direction;
        m_sortOrder = field + direction;
        // Time settles the order among equal values. Plain "TS" stays bare because ForceTS
        // compares with exactly that text.
        if (m_sortOrder != QLatin1String("TS")) m_sortOrder += QStringLiteral(", TS");
        // With no current row, the row set after the refresh counts as a change even if its number
        // is the same, so the selection is renewed.
        grd_log->setCurrentIndex(QModelIndex());
        RefreshLogTable();
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Log ordered by ") + m_sortOrder);
        if (!ts.isNull()) {
            const QVector<int> rows = Data_Log->RowsWhere(QStringLiteral("TS = ?"), {ts});
            if (!rows.isEmpty()) SetCurrentRow(rows.first());
        }
        Refocus();
    });
}

// ------------------------------------------------------------------------------ splitter and size

int Log::SizingBarTop() const { return Twips(lbl_SizingBar->y()); }

void Log::ComputeSplitRatio() {
    // Twips throughout, with a fixed allowance taken off the frame height. A frame of 8515 and a
    // bar at 4140 give 4140 / 8280 = 0.5. The lower limit of 0.01 avoids a division by zero, and
    // the clamp keeps both grids from vanishing.
    const double height = std::max(double(Twips(frameGeometry().height())) - 235.0, 0.01);
    m_splitRatio = std::clamp(SizingBarTop() / height, 0.1, 0.85);
}

namespace {

// A window size that shows the grid's first columns and rows of the log and the dupe grid.
QSize GridsSize(const QTableView* grid, int columns, int logRows, int dupeRows, int barHeight) {
    // Besides the columns the width must hold the row heading, the frame on both sides and a
    // vertical scroll bar.
    int width = grid->verticalHeader()->width() + 2 * grid->frameWidth() +
                grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // Hidden columns are passed over without being counted, so "three columns" means three that
    // can be seen.
    for (int c = 0, shown = 0; c < grid->model()->columnCount() && shown < columns; ++c) {
        if (grid->isColumnHidden(c)) continue;
        width += grid->columnWidth(c);
        ++shown;
    }
    const int row = grid->verticalHeader()->defaultSectionSize();
    // Only the upper grid has a heading; the four frame widths are the top and bottom edges of the
    // two grids.
    const int height = grid->horizontalHeader()->sizeHint().height() + (logRows + dupeRows) * row +
                       4 * grid->frameWidth() + barHeight;
    return {width, height};
}

}  // namespace

QSize Log::sizeHint() const {
    return GridsSize(grd_log, grd_log->model()->columnCount(), 12, 4, lbl_SizingBar->height());
}

QSize Log::minimumSizeHint() const { return GridsSize(grd_log, 3, 4, 2, lbl_SizingBar->height()); }

// Lays out log grid, bar and lower grid from m_splitRatio. At a height of 600, a ratio of 0.5 and
// a bar of 5, the log takes 300, the bar stands at 300 and the lower grid gets 295 from 305 down.
// A minimized window is left alone, as its size says nothing of the layout.
void Log::Form_Resize() {
    if (isMinimized()) return;
    CommonWithVemb::Guard(this, "Form_Resize", [&] {
        const int width = this->width();
        const int height = this->height();
        const int logHeight = int(height * m_splitRatio);
        grd_log->setGeometry(0, 0, width, logHeight);
        lbl_SizingBar->setGeometry(0, grd_log->y() + logHeight, width, lbl_SizingBar->height());
        const int top = lbl_SizingBar->y() + lbl_SizingBar->height();
        grd_Dupes->setGeometry(0, top, width, std::max(0, height - top));
        // A taller grid shows rows not yet measured.
        FitColumnsToValues();
    });
}

// Moves the split to where the bar was dropped, given in twips from the top of the grid under the
// mouse. In a log grid 300 pixels high, a drop at 250 shortens it by 50 and the lower grid grows
// by 50; a drop 40 pixels into the lower grid makes the log 40 taller. Drops under 10 twips are
// ignored.
void Log::DropSplitter(QTableView* grid, int yTwips) {
    if (yTwips < 10) return;
    const int y = Pixels(yTwips);
    if (grid == grd_log) {
        const int delta = y - grd_log->height();
        grd_Dupes->setGeometry(grd_Dupes->x(), grd_Dupes->y() + delta, grd_Dupes->width(),
                               std::max(0, grd_Dupes->height() - delta));
        lbl_SizingBar->move(lbl_SizingBar->x(), lbl_SizingBar->y() + delta);
        grd_log->resize(grd_log->width(), y);
    } else if (grid == grd_Dupes) {
        grd_Dupes->setGeometry(grd_Dupes->x(), grd_Dupes->y() + y, grd_Dupes->width(),
                               std::max(0, grd_Dupes->height() - y));
        lbl_SizingBar->move(lbl_SizingBar->x(), lbl_SizingBar->y() + y);
        grd_log->resize(grd_log->width(), grd_log->height() + y);
    } else {
        return;
    }
    // The ratio must follow the new bar position, or the next Form_Resize would put the old split
    // back. The position is stored for Form_Load.
    ComputeSplitRatio();
    Platform::IniFile(gIniFilePath)
        .Write(kSection, QStringLiteral("Log Sizing Bar Top"), QString::number(SizingBarTop()));
    Refocus();
}

void Log::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

// ------------------------------------------------------------------------------ mouse and keys

bool Log::HandleWindowKey(QKeyEvent* event) {
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    const bool ctrl = k.Shift & Platform::kCtrlMask;
    if (k.KeyCode == Platform::VK::Return) {
        mnu_QuickEdit->trigger();
    } else if (ctrl && k.KeyCode == 'T') {
        mnu_EditComment->trigger();
    } else if (ctrl && k.KeyCode == 'D') {
        mnu_EditDelete->trigger();
    } else {
        if (gToolWindowServices) gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
    }
    return true;
}

bool Log::eventFilter(QObject* watched, QEvent* event) {
    // Events arrive while the controls are still being made.
    if (!grd_log || !grd_Dupes || !lbl_SizingBar) return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type == QEvent::KeyPress && (watched == grd_log || watched == grd_Dupes)) {
        auto* key = static_cast<QKeyEvent*>(event);
        HandleWindowKey(key);
        // The grid's own Delete handling: one Delete key deletes once.
        if (watched == grd_log && !key->isAutoRepeat() &&
            Platform::KeyStrokeFromEvent(*key).KeyCode == Platform::VK::Delete)
            mnu_EditDelete->trigger();
        // The grids never see a key press, so their own cursor movement and keyboard search do not
        // run.
        return true;
    }
    if (watched == grd_log->viewport() && type == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The filter runs before the grid handles the press, so the keys are already known when
        // the row change reaches grd_log_RowColChange.
        m_pressShift = ShiftBits(mouse->modifiers());
        if (mouse->button() == Qt::RightButton) {
            if (!IsQuickEditing()) mnu_Tools->popup(mouse->globalPosition().toPoint());
            // The press goes no further, so a right click leaves the current row and the selection
            // as they are and the menu acts on those.
            return true;
        }
    }
    if (watched == grd_Dupes->viewport() && type == QEvent::MouseButtonPress) {
        if (gIsDeveloperMode) m_dupesGridPressed = true;
    }
    if ((watched == grd_log->viewport() || watched == grd_Dupes->viewport()) && type == QEvent::MouseMove)
        unsetCursor();
    if (watched == lbl_SizingBar) {
        if (type == QEvent::MouseButtonPress) {
            m_draggingSplitter = true;
            return true;
        }
        if (type == QEvent::MouseButtonRelease && m_draggingSplitter) {
            m_draggingSplitter = false;
            // The bar took the press and so receives the release too, even with the mouse over a
            // grid. The position is therefore taken on the screen and mapped into each grid in
            // turn; a release over neither leaves the split unchanged.
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            for (QTableView* grid : {grd_log, grd_Dupes}) {
                const QPoint local = grid->mapFromGlobal(global);
                if (grid->rect().contains(local)) {
                    DropSplitter(grid, Twips(local.y()));
                    break;
                }
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Handles keys that arrive at the window itself and not at one of its grids.
void Log::keyPressEvent(QKeyEvent* event) {
    HandleWindowKey(event);
    event->accept();
}

void Log::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) mnu_Tools->popup(event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void Log::mouseReleaseEvent(QMouseEvent* event) {
    // Show Mode makes sense only where the log's mode can vary.
    if (TovoLoggerCommon::IsMultiModeContest()) {
        mnu_ToolsShowMode->setEnabled(false);
        mnu_ToolsShowMode->setChecked(false);
    } else {
        mnu_ToolsShowMode->setEnabled(true);
    }
    QWidget::mouseReleaseEvent(event);
}

// ------------------------------------------------------------------------------ lifecycle

void Log::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TovoLoggerCommon::TraceLine(QStringLiteral("Log Form_Activate"), TovoLoggerCommon::kTraceLog);
    SharedCode::SaveWindowIsOpen(true, kSection);
}

void Log::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}

// Saves the window's place and cuts it off from the station. It may be reached from closeEvent and
// again from the destructor, and the flag lets it run once.
void Log::Form_Unload() {
    if (m_unloaded) return;
    m_unloaded = true;
    CommonWithVemb::Guard(this, "Form_Unload", [&] {
        SharedCode::SaveWindowPosition(this);
        SharedCode::SaveWindowSize(this);
        SharedCode::SaveWindowState(this);
    });
    // After a close, Qt deletes the window only later from the event loop; without this, the timer
    // and log signals would still arrive in between.
    if (stn) disconnect(stn, nullptr, this, nullptr);
    stn = nullptr;
}

// ------------------------------------------------------------------------------ the default instance

Log* Instance() { return TheWindow::Instance(gMainWindow); }

// Gives the existing window or null. The functions below whose names end in IfLoaded build on it,
// so they do nothing when there is no window instead of bringing one up.
Log* LoadedInstance() { return TheWindow::Loaded(); }

bool IsLoaded() { return TheWindow::Loaded() != nullptr; }

Log* ShowLog() {
    Log* log = Instance();
    log->show();
    log->raise();
    return log;
}

// A window that is loaded but hidden is shown, not closed.
void ToggleLog() {
    Log* log = LoadedInstance();
    if (log && log->isVisible())
        log->close();
    else
        ShowLog();
}

// Closing first lets closeEvent save the window's place. The explicit delete makes the window gone
// on return; Qt drops the deletion still pending from the close together with the object.
void UnloadLog() {
    if (Log* log = LoadedInstance()) {
        log->close();
        delete log;
    }
}

void RefreshDupeTableIfLoaded(const QString& text) {
    if (Log* log = LoadedInstance()) log->RefreshDupeTable(text);
}

QStringList DupeTableCallsIfLoaded() {
    const Log* log = LoadedInstance();
    return log ? log->DupeTableCalls() : QStringList();
}

// Keeps two cases apart: no value means there is no window to ask, an empty list means the window
// is there and nothing matched. DupeTableCallsIfLoaded gives an empty list for both.
std::optional<QList<DupeRow>> DupeTableRowsIfLoaded() {
    Log* log = LoadedInstance();
    if (!log || !log->Data_Dupes) return std::nullopt;
    QList<DupeRow> rows;
    const int n = log->Data_Dupes->RowCount();
    for (int r = 0; r < n; ++r)
        rows.push_back({log->Data_Dupes->Value(r, QStringLiteral("Call")).toString(),
                        log->Data_Dupes->Value(r, QStringLiteral("Band")).toDouble(),
                        log->Data_Dupes->Value(r, QStringLiteral("Mode")).toString()});
    return rows;
}

void RefreshLogTableIfLoaded() {
    if (Log* log = LoadedInstance()) log->RefreshLogTable();
}

// Takes the same path as the station's own signal. A contact already in the grid goes through
// InsertOrUpdate, so it can be reported this way after a change as well.
void ContactWrittenIfLoaded(const std::shared_ptr<Contact>& contact) {
    if (Log* log = LoadedInstance()) log->stn_ContactLogged(contact);
}

}  // namespace LogWindow
