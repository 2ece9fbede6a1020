#pragma once
// The Log window: the current log in the contest's columns, and under it the partial-match
// grid of logged contacts whose call matches what the operator is typing. There is one such
// window, made on first use (LogWindow::Instance) and kept until it is closed.
//
// The log grid follows the station: a contest change lays its columns out anew, a deleted
// contact re-queries it, and a logged contact (new or edited) is placed into the rows as they
// stand, without running the log's query again. The partial-match grid is asked to follow
// the call field through RefreshDupeTable (LogWindow::RefreshDupeTableIfLoaded).

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "logdb/log_table_model.h"
#include "logdb/log_window_services.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTableView;
class Contact;
class Contest;
class Station;
namespace DBInterface {
class Recordset;
}

namespace LogWindow {

// While it lives the window is the log's LogWindowServices (gLogWindowServices).
class Log : public QWidget, public LogWindowServices {
    Q_OBJECT
public:
    explicit Log(QWidget* parent = nullptr);
    ~Log() override;

    // ---- the window's public members ----
    void RefreshLogTable() override;
    void RefreshDupeTable(const QString& text);
    QString GetColumn(const QString& call, const QString& fieldName) override;
    void SetCol(QTableView* grid, int columnIndex, const QString& fieldName, const QString& caption = {});
    void SortByTS();
    void ForceTS() override;
    std::shared_ptr<Contact> LastContact() override;
    bool PositionedOnLast() const override;
    void ClearBookmarks();
    void FindNext(const QString& call);
    void FindContacts(const QString& call);
    void stn_ContestChanged(const std::shared_ptr<Contest>& contest, bool flag);
    void stn_ContactDeleted(const QString& call, double frequency);
    void stn_GMTTimer();
    // A contact row was written (Station.ContactLogged): placed into the log grid's rows.
    void stn_ContactLogged(const std::shared_ptr<Contact>& contact);

    // ---- the Tools menu (log_window_tools.cpp) ----
    // Opens the Edit Contact dialog on the current row; returns when it closes.
    void mnu_EditComment_Click();
    // Deletes the current row after confirmation (exactly one row selected).
    void mnu_EditDelete_Click();
    void EditCurrentContact();
    // Sets one field of the selected rows (the current row when none is selected), after the
    // operator confirms: kind 1 Operator, 2 Mode, 3 Freq, QSXFreq and Band, 4 RadioNr. The
    // rows change together or not at all. The label is not used.
    void ChangeData(int kind, const QString& value, const QString& label);
    // Moves every row of the current log by that many whole minutes, all or nothing.
    void ChangeTimestamps(double minutes);
    // Rewrites the TS of the rows from the interpolation start row to the stop row so that
    // they run evenly from the start to the stop time.
    void InterpolateTimes(int startRow, const QDateTime& startTime, int stopRow, const QDateTime& stopTime);
    // The grid's selected rows (row ids): those of the selection list in the order they were
    // picked, then the others in the grid's order.
    QVector<qint64> SelectedRowids() const;
    // The selected rows as text: generic print lines or ADIF records, one per line.
    QString CopySelectedRows(bool adif);
    // Adds the ADIF records of the text to the current log as one transaction.
    void PasteContacts(const QString& clipboardText);
    int InterpolationStartRow() const { return m_interpolationStartRow; }

    QAction* mnu_ToolsJumpToFrequency = nullptr;
    QAction* mnu_ShowQRZ = nullptr;
    QAction* mnu_ChangeTime = nullptr;
    QAction* mnu_ToolsChangeOperator = nullptr;
    QAction* mnu_ToolsChangeMode = nullptr;
    QAction* mnu_ToolsChangeFrequency = nullptr;
    QAction* mnu_ToolsChangeStationNumber = nullptr;
    QAction* mnu_ToolsFindAllContacts = nullptr;
    QAction* mnu_SetStartInterpolationTime = nullptr;
    QAction* mnu_SetStopInterpolationTime = nullptr;
    QAction* mnu_ToolsRescore = nullptr;
    QAction* mnu_DeleteCustomColumnWidths = nullptr;
    QAction* mnu_ToolsSelectAll = nullptr;
    QMenu* mnu_ToolsCopy = nullptr;
    QAction* mnu_ToolsCopyGenericString = nullptr;
    QAction* mnu_ToolsCopyADIFString = nullptr;
    QAction* mnu_ToolsPasteContacts = nullptr;
    QAction* mnu_ToolsSetFont = nullptr;
    QAction* mnu_Help = nullptr;

    // ---- state ----
    const QString& SortOrder() const { return m_sortOrder; }
    bool ShowDate() const { return m_showDate; }
    void SetShowDate(bool on);
    bool ShowMode() const;
    void SetShowMode(bool on);
    // The selection list (row ids of the log) and the anchor of Shift selections.
    const QVector<qint64>& Bookmarks() const { return m_bookmarks; }
    int Anchor() const { return m_anchor; }
    // The log grid's current row (0-based; -1 = none) and moving it, as a row change.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The operator moves the log grid to the row with Shift, Ctrl and Alt (bits 0, 1, 2) held.
    void SelectRow(int row, int shift);
    double SplitRatio() const { return m_splitRatio; }
    // The splitter's top, in twips.
    int SizingBarTop() const;
    // The operator dropped the splitter on a grid, y twips below that grid's top.
    void DropSplitter(QTableView* grid, int yTwips);
    // The operator clicked a column of the log grid (-1: the row selector).
    void ClickColumn(int column);
    // A column of the log grid was resized by the operator to that width in twips.
    void grd_log_ColResize(int column, int widthTwips);
    // A copy of the log grid's rows as a recordset, at its first row.
    DBInterface::Recordset LogRecordset() const override;
    // The calls of the partial-match grid, top to bottom.
    QStringList DupeTableCalls() const override;
    // The field of a column of either grid.
    QString ColumnField(QTableView* grid, int column) const;

    // ---- controls (design names) ----
    QTableView* grd_log = nullptr;
    QTableView* grd_Dupes = nullptr;
    LogTableModel* Data_Log = nullptr;
    LogTableModel* Data_Dupes = nullptr;
    QLabel* lbl_SizingBar = nullptr;
    QMenu* mnu_Tools = nullptr;
    QAction* mnu_QuickEdit = nullptr;
    QAction* mnu_EditComment = nullptr;
    QAction* mnu_EditDelete = nullptr;
    QAction* mnu_ToolsPlayContact = nullptr;
    QAction* mnu_ToolsGraphQRates = nullptr;
    QAction* mnu_ToolsShowMode = nullptr;
    QAction* mnu_ToolsShowDate = nullptr;

    // The designed columns of both grids.
    static constexpr int kDesignedColumns = 26;
    // The heading of a field's column.
    static QString ColumnCaption(const QString& fieldName);

    // The window shows its columns' headings and a dozen rows; at the least the time, call and
    // frequency columns and a few rows of each grid.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void CreateControls();
    void SetColWidth(int columnIndex, int width, QTableView* grid);
    // Pixels that show a column's heading and a typical value of its kind.
    int ShowingWidth(int column) const;
    // Pixels that show one value of the log grid whole.
    int CellWidth(const QString& text) const;
    // Widens the columns whose width the operator has not set to the values in view (or to
    // those of one row, a contact just logged).
    void FitColumnsToValues(int onlyRow = -1);
    void ComputeSplitRatio();
    void ApplyDateFormat();
    void ApplyEmptyQuery();
    void grd_log_Click();
    void grd_log_RowColChange();
    void grd_Dupes_RowColChange();
    void ApplySelection();
    void EnableRowItems(bool on);
    bool HandleWindowKey(QKeyEvent* event);
    QString DateFormat() const;
    LogTableModel::Column ColumnFor(const QString& fieldName, const QString& caption) const;
    QTableView* MakeGrid();
    // The Tools menu's items after the first five, their handlers, and its enabling rules.
    void CreateToolItems();
    void mnu_Tools_Click();
    void mnu_ToolsPlayContact_Click();
    void mnu_ToolsJumpToFrequency_Click();
    void mnu_ShowQRZ_Click();
    void mnu_ChangeTime_click();
    void AskChangeData(int kind);
    void mnu_ToolsFindAllContacts_Click();
    void mnu_SetStartInterpolationTime_Click();
    void mnu_SetStopInterpolationTime_Click();
    void AskInterpolationStart();
    void AskInterpolationStop();
    void mnu_ToolsRescore_Click();
    void mnu_DeleteCustomColumnWidths_Click();
    void mnu_ToolsSelectAll_Click();
    void mnu_ToolsCopy_Click(bool adif);
    void mnu_ToolsSetFont_Click();
    // The current row's contact (nullptr without a current row).
    std::shared_ptr<Contact> CurrentRowContact(bool findCountry) const;

    QPointer<Station> stn;  // the station whose events the window follows
    QString m_sortOrder = QStringLiteral("TS");
    QString m_lastSortColumn;
    QString m_lastSortDirection;
    QVector<qint64> m_bookmarks;
    int m_anchor = -1;
    int m_pressShift = 0;
    double m_splitRatio = 0.5;
    int m_interpolationStartRow = -1;
    QDateTime m_interpolationStartTime;
    bool m_dupesGridPressed = false;
    bool m_showDate = true;
    bool m_layingOut = false;
    // Per column: its width follows the values shown (no width the operator set).
    QVector<bool> m_fitsValues;
    bool m_inRowChange = false;
    bool m_draggingSplitter = false;
    bool m_unloaded = false;
};

// The window, made and loaded (not shown) on first use.
Log* Instance();
// The window when it exists; nullptr otherwise.
Log* LoadedInstance();
bool IsLoaded();
// Shows the window (Window > Log), making it when needed, and brings it to the front.
Log* ShowLog();
// Window > Log as a toggle: closes a visible window, shows it otherwise.
void ToggleLog();
// Closes (unloads) the window when it exists.
void UnloadLog();

// What the scheduler and the entry window call; nothing when the window is not loaded.
// The entry window calls RefreshDupeTableIfLoaded with the call field's text after every
// change of it (and with "" from the grid field when the call is empty).
void RefreshDupeTableIfLoaded(const QString& text);
void RefreshLogTableIfLoaded();
// The calls of the partial-match grid, top to bottom; none when the window is not loaded.
QStringList DupeTableCallsIfLoaded();
// The partial-match grid's rows (call, band in MHz, mode), top to bottom; nullopt when the
// window is not loaded.
struct DupeRow {
    QString call;
    double band = 0;
    QString mode;
};
std::optional<QList<DupeRow>> DupeTableRowsIfLoaded();
// A contact row that was written without Station.ContactLogged (a logged dupe) is placed into
// the log grid as a logged one is.
void ContactWrittenIfLoaded(const std::shared_ptr<Contact>& contact);

}  // namespace LogWindow
