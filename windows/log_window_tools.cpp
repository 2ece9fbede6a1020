// The Log window's Tools menu: operations on the logged contacts of the current log.
//
// Every change to several rows (a time shift, a bulk change, an interpolation, a paste) is
// one transaction: a row that cannot be written leaves the whole log as it was.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPalette>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "core/long_work.h"
#include "logdb/adif_import.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_tool_services.h"
#include "windows/log_window.h"
#include "windows/log_window_internal.h"
#include "logdb/recordset.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

// ------------------------------------------------------------------------------ services

QString LogToolServices::CallLookupHost() const { return QUrl(gCallbookPageUrl).host(); }

// An empty call returns before anything is opened, so the bare lookup page never comes up.
// Otherwise the call is put unchanged behind gCallbookPageUrl, which therefore has to end where
// the call belongs.
void LogToolServices::ShowCallLookupPage(const QString& call) {
    if (call.isEmpty()) return;
    TovoLoggerCommon::ShellOpen(gCallbookPageUrl + call);
}

// Hands out the installed services object or, while none is set, a default one built on the first
// such call. The pointer is read on each call, so a newly installed object takes effect with the
// next call. The caller gets a reference and owns nothing; a reference kept for longer would miss
// a later change of gLogToolServices.
LogToolServices& LogTools() {
    static LogToolServices defaults;
    return gLogToolServices ? *gLogToolServices : defaults;
}

namespace LogWindow {

namespace {

const QString kLogWindowToolsSection = QStringLiteral("Log");
const QString kBackupWarning = QStringLiteral("THIS PROCESS IS NOT REVERSABLE. MAKE A BACKUP BEFORE PROCEEDING!");

// Throws instead of returning null, so callers use the reference unchecked. The pointer is read
// anew on each call, because the open log may have changed since the last one.
DBInterface::Database& LogDb() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// A key-changing shift first parks the rows this far ahead, where no contact lies, so that
// no row meets another row's old time stamp on the way. A multiple of 400 years keeps every
// date (29 February included) the same calendar day.
const QString kParkAhead = QStringLiteral("+4000 years");
// Has to be the exact opposite of kParkAhead. ChangeTimestamps needs it because its new time is
// worked out from the old one; InterpolateTimes writes absolute times and simply overwrites the
// parked ones.
const QString kParkBack = QStringLiteral("-4000 years");

// First half of a time change. It must run inside the caller's transaction, and the same
// transaction must give each of these rows its final time, or the rows would stay 4000 years
// ahead. A contact of 2024 waits in 6024, which is still inside the range of SQLite's datetime(),
// ending with the year 9999.
void ParkRows(DBInterface::Database& db, const QVector<qint64>& rowids) {
    for (const qint64 rowid : rowids)
        db.ExecuteStrict(QStringLiteral("UPDATE ZUZOR SET TS = datetime(TS, ?) WHERE rowid = ?"), {kParkAhead, rowid});
}

// Leaves out the seconds: a contact at 14:05:37 is offered as 14:05 in the interpolation prompts.
QString RowTimeText(const QDateTime& ts) { return ts.toString(QStringLiteral("yyyy-MM-dd h:mm")); }

}  // namespace

// Call this once, after the menu and its actions exist. A second call would connect each action
// again, and one click would then run its handler twice. Passing the window as context ends the
// connections when it is destroyed, so no lambda runs on a dead window.
void Log::CreateToolItems() {
    connect(mnu_Tools, &QMenu::aboutToShow, this, [this] { mnu_Tools_Click(); });
    connect(mnu_EditComment, &QAction::triggered, this, [this] { mnu_EditComment_Click(); });
    connect(mnu_EditDelete, &QAction::triggered, this, [this] { mnu_EditDelete_Click(); });
    connect(mnu_ToolsPlayContact, &QAction::triggered, this, [this] { mnu_ToolsPlayContact_Click(); });
    connect(mnu_ToolsJumpToFrequency, &QAction::triggered, this, [this] { mnu_ToolsJumpToFrequency_Click(); });
    connect(mnu_ShowQRZ, &QAction::triggered, this, [this] { mnu_ShowQRZ_Click(); });
    connect(mnu_ChangeTime, &QAction::triggered, this, [this] { mnu_ChangeTime_click(); });
    // The numbers 1 to 4 select both the prompt in AskChangeData and the assigned columns in
    // ChangeData, so the three places have to be kept in step.
    connect(mnu_ToolsChangeOperator, &QAction::triggered, this, [this] { AskChangeData(1); });
    connect(mnu_ToolsChangeMode, &QAction::triggered, this, [this] { AskChangeData(2); });
    connect(mnu_ToolsChangeFrequency, &QAction::triggered, this, [this] { AskChangeData(3); });
    connect(mnu_ToolsChangeStationNumber, &QAction::triggered, this, [this] { AskChangeData(4); });
    connect(mnu_ToolsFindAllContacts, &QAction::triggered, this, [this] { mnu_ToolsFindAllContacts_Click(); });
    connect(mnu_SetStartInterpolationTime, &QAction::triggered, this,
            [this] { mnu_SetStartInterpolationTime_Click(); });
    connect(mnu_SetStopInterpolationTime, &QAction::triggered, this, [this] { mnu_SetStopInterpolationTime_Click(); });
    connect(mnu_ToolsRescore, &QAction::triggered, this, [this] { mnu_ToolsRescore_Click(); });
    connect(mnu_DeleteCustomColumnWidths, &QAction::triggered, this, [this] { mnu_DeleteCustomColumnWidths_Click(); });
    connect(mnu_ToolsSelectAll, &QAction::triggered, this, [this] { mnu_ToolsSelectAll_Click(); });
    connect(mnu_ToolsCopyGenericString, &QAction::triggered, this, [this] { mnu_ToolsCopy_Click(false); });
    connect(mnu_ToolsCopyADIFString, &QAction::triggered, this, [this] { mnu_ToolsCopy_Click(true); });
    // The clipboard is read when the item is chosen, not when the menu is built. Without a
    // clipboard the paste gets an empty text.
    connect(mnu_ToolsPasteContacts, &QAction::triggered, this, [this] {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        PasteContacts(clipboard ? clipboard->text() : QString());
    });
    connect(mnu_ToolsSetFont, &QAction::triggered, this, [this] { mnu_ToolsSetFont_Click(); });
    // The help page number is looked up at the click, so a property set after this connection
    // still counts; an unset property gives 0.
    connect(mnu_Help, &QAction::triggered, this, [this] {
        TovoLoggerCommon::ShowHelpPage(property(TovoLoggerCommon::kHelpContextProperty).toInt());
    });
}

// Runs each time the menu is about to open and sets the enabled states for the log as it is then.
// They are not kept up to date in between, so the handlers check their own conditions as well.
void Log::mnu_Tools_Click() {
    // Bulk changes of the log are made at one computer only: the others would not follow.
    for (QAction* a : {mnu_SetStartInterpolationTime, mnu_ChangeTime, mnu_ToolsChangeFrequency, mnu_ToolsChangeMode,
                       mnu_ToolsChangeOperator, mnu_ToolsChangeStationNumber})
        a->setEnabled(!gMultiOpMode);
    // -1 means that no start is set. The current row must lie below the start row: with a start at
    // row 10, row 10 leaves the item disabled and row 11 enables it.
    mnu_SetStopInterpolationTime->setEnabled(m_interpolationStartRow >= 0 && m_interpolationStartRow < CurrentRow());
    // No selection counts as one row too, since these commands work on the current row. Two or
    // more selected rows disable them, as it would be unclear which contact is meant.
    const bool oneRow = Data_Log->RowCount() > 0 && SelectedRowids().size() <= 1;
    for (QAction* a : {mnu_ToolsRescore, mnu_EditDelete, mnu_EditComment, mnu_ToolsJumpToFrequency, mnu_ShowQRZ})
        a->setEnabled(oneRow);
}

// Joins two sources: the grid's selection decides which rows belong, m_bookmarks only decides
// their order. If the grid has the rowids 5, 8 and 9 selected and the list holds 9, 5 and 3, the
// result is 9, 5, 8: 3 is dropped because the grid does not select it, and 8 follows as a row the
// list lacks. A rowid that is twice in the list comes out once.
QVector<qint64> Log::SelectedRowids() const {
    // The grid's selected rows: those of the selection list in the order they were picked,
    // then any others the grid holds (Select all) in the grid's order.
    QVector<qint64> out;
    const QModelIndexList rows = grd_log->selectionModel()->selectedRows();
    if (rows.isEmpty()) return out;
    QSet<qint64> selected;
    QVector<int> positions;
    for (const QModelIndex& i : rows) {
        selected.insert(Data_Log->RowidAt(i.row()));
        positions.append(i.row());
    }
    QSet<qint64> taken;
    for (const qint64 rowid : m_bookmarks)
        if (selected.contains(rowid) && !taken.contains(rowid)) {
            out.append(rowid);
            taken.insert(rowid);
        }
    // The selection model promises no order for its rows, so the positions are sorted to get the
    // order on the screen.
    std::sort(positions.begin(), positions.end());
    for (const int r : positions) {
        const qint64 rowid = Data_Log->RowidAt(r);
        if (!taken.contains(rowid)) out.append(rowid);
    }
    return out;
}

// Reads the contact from the database by rowid, not from the values the grid holds. The result is
// null when there is no current row or when the row is no longer in the table, so each caller has
// to test it.
std::shared_ptr<Contact> Log::CurrentRowContact(bool findCountry) const {
    const int row = CurrentRow();
    if (row < 0 || row >= Data_Log->RowCount()) return nullptr;
    DBInterface::Recordset rs =
        LogDb().OpenRecordset(QStringLiteral("select * from ZUZOR where rowid = ?"), {Data_Log->RowidAt(row)});
    if (rs.Eof()) return nullptr;
    auto contact = std::make_shared<Contact>();
    contact->FromRow(rs, findCountry);
    return contact;
}

// ------------------------------------------------------------------------------ row operations

void Log::mnu_EditComment_Click() {
    CommonWithVemb::Guard(this, "grd_log_DblClick", [&] { EditCurrentContact(); });
}

void Log::EditCurrentContact() {
    const int row = CurrentRow();
    if (row < 0 || row >= Data_Log->RowCount()) return;
    DBInterface::Recordset rs = LogRecordset();
    // The recordset is positioned by rowid, because a row number of the grid means nothing in
    // another recordset.
    rs.SetBookmark(Data_Log->RowidAt(row));
    auto contact = std::make_shared<Contact>();
    // The window may be destroyed while the contact is being edited. The pointer then turns null,
    // and the method leaves before it touches a member.
    QPointer<Log> self(this);
    contact->EditRow(rs);
    if (!self) return;
    // The row shown last takes its place in the grid (its time may have changed).
    if (!contact->CallSign().isEmpty()) stn_ContactLogged(contact);
    RefreshDupeTable(QStringLiteral("9999999"));
    Refocus();
}

// Deletes one contact at most. With nothing selected the last row is selected first; with several
// rows selected nothing happens.
void Log::mnu_EditDelete_Click() {
    if (IsQuickEditing()) return;
    CommonWithVemb::Guard(this, "mnu_EditDelete_Click", [&] {
        const int rows = Data_Log->RowCount();
        if (rows == 0) return;
        // Without a selection the last row is taken, which is row 119 in a log of 120. It is made
        // current and put through ApplySelection, so that the grid shows which contact is about to
        // go.
        if (SelectedRowids().isEmpty()) {
            SetCurrentRow(rows - 1);
            if (m_bookmarks.isEmpty()) m_bookmarks.append(Data_Log->RowidAt(rows - 1));
            ApplySelection();
        }
        // Counted again, because the block above may just have changed the selection.
        if (SelectedRowids().size() != 1) return;
        const auto contact = CurrentRowContact(true);
        if (!contact) return;
        // As in EditCurrentContact, the window may be gone when the call returns; no member may be
        // used before this pointer has been tested.
        QPointer<Log> self(this);
        contact->DeleteContact();
        if (!self) return;
        if (Data_Log->RowCount() > 0 && CurrentRow() < Data_Log->RowCount()) SetCurrentRow(Data_Log->RowCount() - 1);
        Refocus();
    });
}

void Log::mnu_ToolsPlayContact_Click() {
    CommonWithVemb::Guard(this, "mnu_ToolsPlayContact_Click", [&] {
        const auto contact = CurrentRowContact(false);
        // A missing contact or an empty file name means that there is nothing to play. The focus
        // still goes back to the entry window in both cases.
        if (contact) {
            const QString file = LogTools().ContactMP3Name(*contact);
            // fromLocalFile escapes the path, so a # or % in a file name is not read as part of
            // the URL syntax.
            if (!file.isEmpty()) TovoLoggerCommon::ShellOpen(QUrl::fromLocalFile(file));
        }
        Refocus();
    });
}

void Log::mnu_ToolsJumpToFrequency_Click() {
    CommonWithVemb::Guard(this, "mnu_ToolsJumpToFrequency_Click", [&] {
        const auto contact = CurrentRowContact(false);
        const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
        if (contact && radio) {
            radio->SetFrequency(contact->Freq(), true, false, false, true);
            const double qsx = contact->XmitFrequency();
            // Split is set only for a transmit frequency that is present and different. With Freq
            // 14195, a value of 14200 sets split, while 0 or 14195 leaves the radio with the one
            // frequency set above.
            if (qsx != 0 && qsx != contact->Freq()) radio->SetSplitFrequency(qsx);
        }
        Refocus();
    });
}

void Log::mnu_ShowQRZ_Click() {
    CommonWithVemb::Guard(this, "mnu_ShowQRZ_Click", [&] {
        const int row = CurrentRow();
        if (row < 0 || row >= Data_Log->RowCount()) return;
        // The call comes from the grid, so no database read is needed. An empty call is dropped by
        // ShowCallLookupPage.
        LogTools().ShowCallLookupPage(Data_Log->Value(row, QStringLiteral("Call")).toString());
    });
}

// ------------------------------------------------------------------------------ bulk changes

void Log::mnu_ChangeTime_click() {
    CommonWithVemb::Guard(this, "mnu_ChangeTime_click", [&] {
        const QString answer = InputBox(QStringLiteral("Enter number of minutes to change ALL log entries.  Note: there "
                                                       "are 1440 minutes in a day. Negative numbers are allowed."),
                                        QStringLiteral("Change Log Times"), QStringLiteral("60"), this);
        const double minutes = VB::CDbl(answer);
        if (minutes == 0) return;
        // floor also works for negative input: -90 passes, while 1.5 and -1.5 are refused.
        // ChangeTimestamps cuts its argument to a whole number, so without this test a fraction
        // would be lost silently.
        if (minutes != std::floor(minutes)) {
            MsgBox(QStringLiteral("Fractional minute input is not allowed. "), vbCritical, QStringLiteral("Input Error"),
                   this);
            return;
        }
        ChangeTimestamps(minutes);
        Refocus();
    });
}

// Moves the contacts in two passes inside one transaction. The first parks all rows, the second
// takes each one straight from its parked time to its shifted time. As all rows move by the same
// amount, two different times cannot become equal.
void Log::ChangeTimestamps(double minutes) {
    DBInterface::Database& db = LogDb();
    // Builds an SQLite time modifier. A negative number brings its own sign, a positive one gets a
    // plus: 60 becomes "+60 minutes" and -90 becomes "-90 minutes".
    const QString shift = (minutes < 0 ? QString() : QStringLiteral("+")) + QString::number(qint64(minutes)) +
                          QStringLiteral(" minutes");
    // The window's rows are the current log's.
    QVector<qint64> rowids;
    rowids.reserve(Data_Log->RowCount());
    for (int r = 0; r < Data_Log->RowCount(); ++r) rowids.append(Data_Log->RowidAt(r));
    DBInterface::OneTransaction(db, [&] {
        ParkRows(db, rowids);
        // SQLite applies the modifiers from left to right. A contact of 2024-05-01 12:00 is parked
        // in 6024, goes back to 2024 and ends at 13:00 for a shift of 60 minutes. This loop may
        // start only after all rows are parked, because a new time can equal the old time of a
        // neighbouring row.
        for (const qint64 rowid : rowids)
            db.ExecuteStrict(QStringLiteral("UPDATE ZUZOR SET TS = datetime(TS, ?, ?) WHERE rowid = ?"),
                             {kParkBack, shift, rowid});
    });
    // The updates went to the database without passing through the grid's model, so the table is
    // read again. If the transaction throws, this is skipped; the log is then unchanged and the
    // grid still fits it.
    RefreshLogTable();
}

// Asks for the new value and passes it to ChangeData, which confirms and writes it. Only the
// station number is checked here. An empty answer for the other kinds goes through and is dropped
// there.
void Log::AskChangeData(int kind) {
    struct Ask {
        const char* prompt;
        const char* title;
    };
    // The order is that of the kinds: kind 1 uses the first entry, found below with kind - 1.
    static const Ask asks[] = {{"Enter operator call", "Change Operator"},
                               {"Enter Mode", "Change Mode"},
                               {"Enter Frequency", "Change Rx & Tx Freq & Band"},
                               {"Enter Station Number", "Change Station Number (0-15)"}};
    // Has to come before the table is indexed, since another kind would read outside it.
    if (kind < 1 || kind > 4) return;
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    // Without a station or an active radio the prompt just starts empty.
    QString defaultText;
    if (kind == 1 && gStation) defaultText = gStation->MyCall();
    if (kind == 2 && radio) defaultText = radio->Mode();
    if (kind == 3 && radio) defaultText = VB::NumberText(radio->Frequency());
    const Ask& ask = asks[kind - 1];
    const QString answer = InputBox(QLatin1String(ask.prompt), QLatin1String(ask.title), defaultText, this);
    if (kind == 4) {
        // -1 stands for text that is not a number, which keeps CDbl from being called on it. The
        // refusal matters because ChangeData uses Val, which reads text without a leading number
        // as 0, and 0 is a valid station number.
        const double nr = VB::IsNumeric(answer) ? VB::CDbl(answer) : -1;
        if (!VB::IsNumeric(answer) || nr < 0 || nr > 15) {
            MsgBox(QStringLiteral("Invalid station number"), vbCritical, QStringLiteral("Error"), this);
            return;
        }
    }
    ChangeData(kind, answer, QLatin1String(ask.title));
}

// Writes one value into the chosen columns of the selected rows, or of the current row when none
// is selected. Nothing is changed, not even the selection, until the user has answered Yes.
void Log::ChangeData(int kind, const QString& value, const QString& label) {
    Q_UNUSED(label);
    CommonWithVemb::Guard(this, "ChangeData", [&] {
        if (value.isEmpty()) return;
        QVector<qint64> rowids = SelectedRowids();
        // An empty selection is announced as 1 row, because the current row will stand in for it.
        const int n = rowids.isEmpty() ? 1 : int(rowids.size());
        if (MsgBox(QStringLiteral("You are applying this change to ") + QString::number(n) +
                       QStringLiteral(" row(s). This operation is not reversible - continue?"),
                   vbYesNo | vbDefaultButton2, QStringLiteral("Change Log Data"), this) != vbYes)
            return;
        // Done only after the confirmation, so that No leaves the selection as it was. The list
        // and the grid are both set, which shows the row that is going to change.
        if (rowids.isEmpty()) {
            const int row = CurrentRow();
            if (row < 0 || row >= Data_Log->RowCount()) return;
            m_bookmarks = {Data_Log->RowidAt(row)};
            ApplySelection();
            rowids = m_bookmarks;
        }
        // Only fixed column names go into the SQL text; what the user typed is passed as a bound
        // value. Each case needs as many values as it has question marks, in the same order, since
        // the rowid is added last for the WHERE clause.
        QString assignments;
        QVariantList values;
        switch (kind) {
        case 1:
            assignments = QStringLiteral("Operator = ?");
            values = {value.toUpper()};
            break;
        case 2:
            assignments = QStringLiteral("Mode = ?");
            values = {value.toUpper()};
            break;
        // One number in kHz sets three columns. Entering 14025 stores 14025 as both receive and
        // transmit frequency and works out the band from it, so the band cannot disagree with the
        // frequency. A split contact loses its separate transmit frequency.
        case 3: {
            const double kHz = VB::Val(value);
            assignments = QStringLiteral("Freq = ?, QSXFreq = ?, Band = ?");
            values = {kHz, kHz, TovoLoggerCommon::BandFromFreq(kHz)};
            break;
        }
        // The range of 0 to 15 is checked in AskChangeData only; another caller would have to
        // check it too.
        case 4:
            assignments = QStringLiteral("RadioNr = ?");
            values = {VB::CInt(VB::Val(value))};
            break;
        default:
            return;
        }
        DBInterface::Database& db = LogDb();
        DBInterface::OneTransaction(db, [&] {
            for (const qint64 rowid : rowids)
                db.ExecuteStrict(QStringLiteral("UPDATE ZUZOR SET ") + assignments + QStringLiteral(" WHERE rowid = ?"),
                                 values + QVariantList{rowid});
        });
        // No time changes here, so refreshing the touched rows one by one is enough, where the
        // time changes reload the whole table. The selection is then applied again.
        for (const qint64 rowid : rowids) Data_Log->InsertOrUpdate(rowid);
        ApplySelection();
        Refocus();
    });
}

void Log::mnu_ToolsFindAllContacts_Click() {
    CommonWithVemb::Guard(this, "mnu_ToolsFindAllContacts_Click", [&] {
        const QString call = InputBox(QStringLiteral("Enter the call you are trying to find."),
                                      QStringLiteral("Find all contacts"), QString(), this);
        if (!call.isEmpty()) FindContacts(call.toUpper());
    });
}

// ------------------------------------------------------------------------------ interpolation

void Log::mnu_SetStartInterpolationTime_Click() {
    // The old start is dropped before the question. If the user cancels or enters an invalid time,
    // no start is left and the menu keeps the stop item disabled.
    m_interpolationStartRow = -1;
    CommonWithVemb::Guard(this, "mnu_SetStartInterpolationTime_Click", [&] { AskInterpolationStart(); });
}

// Keeps a row position and the time wanted for it until the stop is chosen. A position is stored
// and not a rowid, because InterpolateTimes works on all rows between two positions of the grid.
void Log::AskInterpolationStart() {
    const int row = CurrentRow();
    if (Data_Log->RowCount() == 0 || row < 0) return;
    const QDateTime ts = DBInterface::SqlToDateTime(Data_Log->Value(row, QStringLiteral("TS")));
    const QString answer =
        InputBox(QStringLiteral("Enter start time for the range of contacts to be interpolated"),
                 QStringLiteral("Interpolation Start Time"), RowTimeText(ts), this);
    if (answer.isEmpty()) return;
    try {
        // The time is converted first: if CDate throws, the row is still -1 and no half-set start
        // remains.
        m_interpolationStartTime = VB::CDate(answer);
        m_interpolationStartRow = row;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Invalid time entered"), vbCritical, QStringLiteral("Error entering time"), this);
    }
    Refocus();
}

void Log::mnu_SetStopInterpolationTime_Click() {
    CommonWithVemb::Guard(this, "mnu_SetStopInterpolationTime_Click", [&] { AskInterpolationStop(); });
}

void Log::AskInterpolationStop() {
    const int stopRow = CurrentRow();
    // A start of -1 gets past this test, since no row number is smaller; the next test catches it.
    if (stopRow < m_interpolationStartRow) {
        MsgBox(QStringLiteral("Stopping point must be after starting point"), vbCritical, {}, this);
        return;
    }
    if (Data_Log->RowCount() == 0 || stopRow < 0 || m_interpolationStartRow < 0) return;
    const QDateTime ts = DBInterface::SqlToDateTime(Data_Log->Value(stopRow, QStringLiteral("TS")));
    const QString answer = InputBox(kBackupWarning + QStringLiteral("\r\n\r\nEnter stop time for the range of contacts "
                                                                    "to be interpolated"),
                                    QStringLiteral("Interpolation Start Time"), RowTimeText(ts), this);
    // Begins as an invalid time and stays so when CDate throws. The test below can then treat
    // unreadable text and a stop that is not later than the start alike, with one message.
    QDateTime stopTime;
    try {
        stopTime = VB::CDate(answer);
    } catch (const std::exception&) {
    }
    if (!stopTime.isValid() || stopTime <= m_interpolationStartTime) {
        MsgBox(QStringLiteral("Invalid time entered"), vbCritical, QStringLiteral("Error entering time"), this);
        Refocus();
        return;
    }
    // No is the default button. Answering No keeps the start, so another stop can be chosen
    // without setting the start again.
    if (MsgBox(kBackupWarning + QStringLiteral("\r\n\r\nDo you want to interpolate the times between contacts ") +
                   QString::number(m_interpolationStartRow) + QStringLiteral(" and ") + QString::number(stopRow) +
                   QStringLiteral(" to times between ") + VB::FormatGeneralDate(m_interpolationStartTime) +
                   QStringLiteral(" and ") + VB::FormatGeneralDate(stopTime) + QStringLiteral("?"),
               vbYesNo | vbDefaultButton2, QStringLiteral("Please confirm"), this) != vbYes)
        return;
    InterpolateTimes(m_interpolationStartRow, m_interpolationStartTime, stopRow, stopTime);
    // The start has been used up. Since this comes after the call, a failed interpolation keeps it
    // for another try.
    m_interpolationStartRow = -1;
    Refocus();
}

// Spreads the rows from startRow to stopRow evenly over the given time, in the grid's order and
// whatever their old times were. The first row gets startTime exactly; the others follow in equal
// steps of whole seconds.
void Log::InterpolateTimes(int startRow, const QDateTime& startTime, int stopRow, const QDateTime& stopTime) {
    // Counts the gaps, not the rows. Rows 10 to 20 are 11 contacts with 10 gaps; from 12:00 to
    // 13:00 that is 3600 / 10 = 360 seconds, so row 10 gets 12:00, row 11 gets 12:06 and row 20
    // gets 13:00. The lower limit of 1 prevents a division by zero when both rows are the same.
    const int n = std::max(stopRow - startRow, 1);
    // Rounding can put the last row slightly off stopTime: 100 seconds over 3 gaps give a step of
    // 33, and the last contact lands at 99 seconds.
    const qint64 step = qint64(VB::Round(double(startTime.secsTo(stopTime)) / n));
    QVector<qint64> rowids;
    for (int r = std::max(startRow, 0); r <= stopRow && r < Data_Log->RowCount(); ++r)
        rowids.append(Data_Log->RowidAt(r));
    DBInterface::Database& db = LogDb();
    DBInterface::OneTransaction(db, [&] {
        // Only the rows of the range are parked, so that a new time cannot meet the old time of a
        // row that is still waiting for its turn.
        ParkRows(db, rowids);
        QDateTime t = startTime;
        for (const qint64 rowid : rowids) {
            db.ExecuteStrict(QStringLiteral("UPDATE ZUZOR SET TS = ? WHERE rowid = ?"),
                             {DBInterface::DateTimeToSql(t), rowid});
            t = t.addSecs(step);
        }
    });
    RefreshLogTable();
}

void Log::mnu_ToolsRescore_Click() {
    CommonWithVemb::Guard(this, "mnu_ToolsRescore_Click", [&] {
        const int row = CurrentRow();
        const auto contest = CurrentContest();
        const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
        if (row < 0 || row >= Data_Log->RowCount() || !contest || !log) return;
        // From the row's time on, whatever order the window shows.
        const QDateTime from = DBInterface::SqlToDateTime(Data_Log->Value(row, QStringLiteral("TS")));
        {
            // The block ends the hourglass before the focus goes back to the entry window.
            TovoLoggerCommon::Hourglass hourglass;
            // One second is taken off so that the chosen contact itself lies after the starting
            // time: for a row at 12:00:00 the rescore starts from 11:59:59. Other contacts of the
            // same second are included in this way too.
            DBInterface::RescoreContacts(*contest, 0, from.addSecs(-1));
            gStation->ContestChanged(contest->name(), log->ContestNR());
        }
        Refocus();
    });
}

// ------------------------------------------------------------------------------ layout and selection

void Log::mnu_DeleteCustomColumnWidths_Click() {
    // Each name completes a key such as "ColWidth TS". A column that is missing from this list
    // keeps its stored width, so a new grid column has to be added here as well.
    static const char* const fields[] = {
        "TS",          "Callsign",      "Freq",          "QSXFreq",       "Mode",      "ContestName", "SNT",
        "RCV",         "CountryPrefix", "StationPrefix", "QTH",           "Name",      "Comment",     "NR",
        "Prec",        "Sect",          "CK",            "ZN",            "SentNR",    "Points",      "IsMultiplier1",
        "IsMultiplier2", "IsMultiplier3", "MiscText",    "Continent",     "ContactType", "Run1Run2",  "Power",
        "Band",        "WPXPrefix",     "Exchange1"};
    CommonWithVemb::Guard(this, "mnu_DeleteCustomColumnWidths_Click", [&] {
        Platform::IniFile ini(gIniFilePath);
        for (const char* field : fields) ini.RemoveKey(kLogWindowToolsSection, QStringLiteral("ColWidth ") + QLatin1String(field));
        stn_ContestChanged(CurrentContest(), false);
        Refocus();
    });
}

void Log::mnu_ToolsSelectAll_Click() {
    // The grid selects every row; the window's own selection list stays as it was.
    grd_log->selectionModel()->clearSelection();
    if (Data_Log->RowCount() > 0) {
        // The range has to reach the last column, because selectedRows(), on which SelectedRowids
        // relies, reports a row only when all its columns are selected. The lower limit keeps the
        // index from becoming -1 in a grid without columns.
        const int lastColumn = std::max(0, Data_Log->ColumnCount() - 1);
        grd_log->selectionModel()->select(
            QItemSelection(Data_Log->index(0, 0), Data_Log->index(Data_Log->RowCount() - 1, lastColumn)),
            QItemSelectionModel::Select);
    }
    m_anchor = CurrentRow();
    Refocus();
}

// ------------------------------------------------------------------------------ copy and paste

QString Log::CopySelectedRows(bool adif) {
    // Builds one text from the selected rows in the order of SelectedRowids, puts it on the
    // clipboard and also returns it. Each contact ends with a carriage return and line feed.
    TovoLoggerCommon::Hourglass hourglass;
    QString text;
    int count = 0;
    DBInterface::Database& db = LogDb();
    for (const qint64 rowid : SelectedRowids()) {
        DBInterface::Recordset rs =
            db.OpenRecordset(QStringLiteral("select * from ZUZOR where rowid = ?"), DBInterface::RecordsetKind::Snapshot,
                             {rowid});
        // A row that has left the table since it was selected is passed over and not counted.
        if (rs.Eof()) continue;
        Contact contact;
        contact.FromRow(rs, false);
        text += (adif ? contact.ADIFString() : contact.GenericPrintString()) + QStringLiteral("\r\n");
        // Reports progress after each 100 rows. For 250 rows the status shows 100 and 200, and the
        // message after the loop gives the 250.
        if (++count % 100 == 0)
            TovoLoggerCommon::StatusBarMessage(QString::number(count) + QStringLiteral(" rows copied "));
    }
    // With nothing copied, the clipboard keeps what it had.
    if (!text.isEmpty())
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    TovoLoggerCommon::StatusBarMessage(QString::number(count) + QStringLiteral(" rows copied "));
    return text;
}

void Log::mnu_ToolsCopy_Click(bool adif) {
    CommonWithVemb::Guard(this, adif ? "mnu_ToolsCopyADIFString_Click" : "mnu_ToolsCopyGenericString_Click",
                          [&] { CopySelectedRows(adif); });
    Refocus();
}

void Log::PasteContacts(const QString& clipboardText) {
    const auto contest = CurrentContest();
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!contest || !log) return;
    // Name and number are copied now because the message boxes below let other events run. The
    // final ContestChanged then names the log that got the contacts, even if the current one has
    // changed meanwhile.
    const QString contestName = contest->name();
    const int contestNr = log->ContestNR();
    CommonWithVemb::Guard(this, "mnu_ToolsPasteContacts_Click", [&] {
        // Text copied here begins with a blank; text from another program may begin with "<".
        QString input = clipboardText;
        // Removes a single blank, not all leading white space.
        if (input.startsWith(QLatin1Char(' '))) input.remove(0, 1);
        // Declared outside the try block, as the handler for a bad field still asks it which
        // record was being read.
        TovoLoggerCommon::ADIFSource source(input);
        TovoLoggerCommon::ADIFStoreCount count;
        try {
            count = TovoLoggerCommon::StoreADIFRecords(source, contestName, contestNr);
        } catch (const TovoLoggerCommon::WorkCancelled&) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Paste cancelled: nothing was pasted."));
            return;
        } catch (const TovoLoggerCommon::ADIFFieldError& e) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("0 Contacts imported"));
            MsgBox(e.Message() + QStringLiteral("\r\rRecord ") + QString::number(source.RecordNr()) +
                       QStringLiteral(". Nothing was pasted."),
                   vbCritical, QStringLiteral("ADIF Paste"), this);
            return;
        }
        TovoLoggerCommon::StatusBarMessage(QString::number(count.read) + QStringLiteral(" rows read, ") +
                                           QString::number(count.refused) + QStringLiteral(" rej/dupes") +
                                           TovoLoggerCommon::MovedSummary(count));
        // Without refusals the advice is to rescore; a single refused record is enough to show the
        // hint about duplicates instead.
        MsgBox(count.refused == 0 ? QStringLiteral("Tools/Rescore is recommended after pasting contacts")
                                  : QStringLiteral("The most common cause of errors is that the contacts have already "
                                                   "been loaded into this database in this or another contest."),
               vbInformation, QStringLiteral("ADIF Paste"), this);
    });
    // The returns above leave only the lambda, so this also runs after a cancelled or refused
    // paste. The station is tested again because it may have gone while a message box was open.
    if (gStation) gStation->ContestChanged(contestName, contestNr);
}

void Log::mnu_ToolsSetFont_Click() {
    CommonWithVemb::Guard(this, "mnu_ToolsSetFont_Click", [&] {
        // The list of dupes follows the log's grid only when a font was chosen. Its palette is
        // copied, changed in the text colour alone and set back, so its other colours stay as they
        // were.
        if (SharedCode::ChooseFont(grd_log, kLogWindowToolsSection)) {
            grd_Dupes->setFont(grd_log->font());
            QPalette palette = grd_Dupes->palette();
            palette.setColor(QPalette::Text, grd_log->palette().color(QPalette::Text));
            grd_Dupes->setPalette(palette);
        }
        Refocus();
    });
}

}  // namespace LogWindow
