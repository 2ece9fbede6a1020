// The log dialog's contest files (function-key messages, partial-check master file, call
// history), its QSO-party state list and section-list buttons, the off times, the operators
// button, the web pages, and the deletion of a log.

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <QUrlQuery>

#include "core/version.h"
#include "contest/contest.h"
#include "contest/contest_plugin_api.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/new_log_dialog.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/recent_contests.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/dialog_helpers.h"
#include "logdb/call_history.h"
#include "logdb/contest_table.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/section_lists.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

// Serves three purposes at once: the contest name tested with a case-sensitive ==, the Type under
// which Lookup keeps the party states, and the list type handed to the section import. A different
// spelling would break all of them together.
const QString kQsoParty = QStringLiteral("QSOPARTY");
const QString kOpenFiles = QStringLiteral("Open Files");
const QString kFileNotFound = QStringLiteral("File not found");
// The contest-file service and the program's documentation site.
const QString kContestFileService = CommonWithVemb::kProgramWebSite + QStringLiteral("contestfiles");
const QString kSampleFunctionKeysPage = CommonWithVemb::kProgramWebSite + QStringLiteral("help?page=Sample+Function+Keys");
const QString kLogDialogHelpPage = CommonWithVemb::kProgramWebSite + QStringLiteral("help?page=New+or+Existing+Contest+Log");

// Stops with ObjectNotSetError when no log database is open, so callers can use the reference
// without a null test of their own. The reference is fetched anew for each use rather than kept.
DBInterface::Database& LogDialogFilesLogDb() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// The current directory is process-wide, and relative names such as "./x.mc" resolve against it.
// The file choosers below call this before and after their dialog, and again in their catch
// blocks, so that every way out after a failure leaves the data folder current.
void ToDataFolder() { QDir::setCurrent(Platform::DataFolder()); }

// The subtype counts only for QSO parties: contest QSOPARTY with state OH and setup.csv gives
// "?file=setup.csv&id=QSOP_OH", while for any other contest the id is the contest name alone and
// the subtype is ignored.
QString ListAddress(const QString& file, const QString& contestName, const QString& subtype) {
    const QString id = contestName == kQsoParty ? QStringLiteral("QSOP_") + subtype : contestName;
    QUrl url(kContestFileService);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("file"), file);
    query.addQueryItem(QStringLiteral("id"), id);
    url.setQuery(query);
    // Fully encoded, so that a space or other special character in a contest name survives when
    // OpenWebPage parses the text into a QUrl again.
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

// ================================================================ section controls

void LogTypeSelectionDialog::SetUpSectionControls(const QString& contestName) {
    // Two names are at work here: contestName decides between the party and the ordinary layout,
    // while rulesName, taken from the type list for a new log and from the working log otherwise,
    // tells which multiplier list applies.
    const QString rulesName = IsNewLogMode() ? LogTypeCombo->itemText(LogTypeCombo->currentIndex())
                                             : m_working->ContestName();
    QString multWindowType;
    // With nothing selected in the type list there are no rules to ask; the window type then stays
    // empty, which hides the import button below.
    if (!rulesName.isEmpty()) {
        std::shared_ptr<IContest> rules = Contest::CreateContestObject(rulesName);
        rules->Initialize(std::make_shared<ContestPlugInAPI>());
        multWindowType = rules->MultWindowType();
    }
    if (contestName != kQsoParty) {
        SectionCombo->hide();
        EditSectionList->hide();
        // An ordinary contest offers the import only when its rules name a list and that list's
        // .sec file is already in the data folder; a rules object naming "ABC" needs ABC.sec
        // there.
        ImportSectionList->setVisible(!multWindowType.isEmpty() &&
                                      QFileInfo::exists(Platform::DataPath(multWindowType + QStringLiteral(".sec"))));
        return;
    }
    FillQSOPartyStates();
    SectionCombo->show();
    EditSectionList->show();
    ImportSectionList->show();
    // The state may be chosen only while the log is being made; for an existing log the list just
    // shows it.
    SectionCombo->setEnabled(IsNewLogMode());
}

void LogTypeSelectionDialog::FillQSOPartyStates() {
    DBInterface::Recordset rs = LogDialogFilesLogDb().OpenRecordset(
        QStringLiteral("Select distinct SubType from Lookup where Type = ?"), DBInterface::RecordsetKind::Snapshot,
        {kQsoParty});
    // Without party rows in Lookup the list keeps what it held, and the working log's subtype is
    // left alone.
    if (rs.Bof() && rs.Eof()) return;
    // Raised while the code itself clears and selects in the list, to tell these changes from the
    // operator's; it has to be lowered again once the selection stands.
    m_filling = true;
    SectionCombo->clear();
    // The counter bounds the loop: n runs from 0 to 1000, so at most 1001 states are taken even if
    // the recordset holds more.
    for (int n = 0; !rs.Eof() && n <= 1000; ++n, rs.MoveNext()) SectionCombo->addItem(rs.Field(0).toString());
    // findText gives -1 when the working log's state is not in the list, for instance after
    // another contest type was shown; the first state is then selected.
    int index = SectionCombo->findText(m_working->SubType(), Qt::MatchExactly);
    SectionCombo->setCurrentIndex(index >= 0 ? index : 0);
    m_filling = false;
    // A new log is of the party the list shows (its first when the working log has none of
    // them): the proposed sent exchange and the log made follow it.
    if (IsNewLogMode()) m_working->SetSubType(SectionCombo->currentText());
}

void LogTypeSelectionDialog::SectionCombo_Click() {
    const int index = SectionCombo->currentIndex();
    const QString state = SectionCombo->itemText(index);
    m_working->SetSubType(state);
    // Only a real change of state in a new log proposes a sent exchange. Picking the same state
    // again leaves the text in SentExchange as it is, including anything the operator typed there.
    if (index != LastSectionIndex && IsNewLogMode()) {
        // The station's current contest instance gets the state as well, and before
        // DefaultSentExchange is called, so the proposal is made with both objects on the same
        // state.
        if (gStation && gStation->CurrentContestInstance()) gStation->CurrentContestInstance()->SetSubType(state);
        SentExchange->setText(DefaultSentExchange(LogTypeCombo->currentText()));
        m_working->SetSubType(state);
        LastSectionIndex = index;
    }
    // Done for every click, also for an existing log or an unchanged state, and after the subtype
    // is stored, because the Cabrillo version is looked up by contest and subtype.
    FillCategoryLists(DBInterface::GetCabrilloVersion(WorkingContestName(), WorkingSubTypeName()));
}

void LogTypeSelectionDialog::EditSectionList_Click() {
    // The state selects which party's rows are edited: it is passed as the subtype beneath the
    // contest name, the same pair under which FillQSOPartyStates finds the states.
    const QString state = SectionCombo->itemText(SectionCombo->currentIndex());
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Edit ") + state + QStringLiteral(" QSO Party List"),
                                          m_working->ContestName(), QStringLiteral("Abbreviation"),
                                          QStringLiteral("Section"), state, false, this);
}

// Takes one of three ways: an ordinary contest reads one chosen file into its own list; a QSO
// party reads the two standard files after a Yes, or one chosen party file after a No. Leaving a
// file dialog without a choice ends the whole action with nothing imported.
void LogTypeSelectionDialog::ImportSectionList_Click() {
    CommonWithVemb::Guard(this, "ImportSectionList_Click", [&] {
        using TovoLoggerCommon::SectionImport;
        // Fixes the arguments that are the same for every import here, so the calls below differ
        // only in path, list type and whether a subtype is required.
        const auto import = [this](const QString& path, const QString& type, bool subtypeRequired) {
            return TovoLoggerCommon::ImportSectionList(this, path, type, subtypeRequired, true, true);
        };
        // What an import read, in a line of its own; empty for a problem already shown in a box.
        const auto outcome = [](const QString& path, const QString& type, const SectionImport& read) {
            if (!read.problem.isEmpty()) return read.told ? QString() : read.problem + QStringLiteral("\r\nNothing was imported.");
            // Reading no entries is not a problem to the importer, but the list has been replaced
            // all the same; the operator has to be told that it is now empty.
            if (read.entries == 0)
                return QStringLiteral("No entries were read from ") + path + QStringLiteral(": the ") + type +
                       QStringLiteral(" list is now empty.");
            // The path and type go in through one two-argument arg call, which replaces both in a
            // single pass. With separate calls, a path that itself contained "%3" would be altered
            // by the next replacement.
            return QStringLiteral("%1 entries were read from %2 into the %3 list.").arg(read.entries).arg(path, type);
        };
        const auto tell = [&](const QString& path, const QString& type, const SectionImport& read) {
            const QString text = outcome(path, type, read);
            if (text.isEmpty()) return;
            // Three outcomes lead to three boxes: a problem shows the critical icon, zero entries
            // the exclamation mark, and one or more entries the information icon. Only a problem
            // changes the title from "Import Complete".
            const bool good = read.problem.isEmpty() && read.entries > 0;
            MsgBox(text, read.problem.isEmpty() ? (good ? vbInformation : vbExclamation) : vbCritical,
                   read.problem.isEmpty() ? QStringLiteral("Import Complete") : QStringLiteral("Import Section List"), this);
        };
        const QString rulesName = IsNewLogMode() ? LogTypeCombo->itemText(LogTypeCombo->currentIndex())
                                                 : m_working->ContestName();
        std::shared_ptr<IContest> rules = Contest::CreateContestObject(rulesName);
        rules->Initialize(std::make_shared<ContestPlugInAPI>());
        if (m_working->ContestName() != kQsoParty) {
            // The operator picks the list to read, the sponsor's newest one say; the dialog opens
            // on the data folder's copy, which OK takes as it is.
            const QString type = rules->MultWindowType();
            const QString path = TovoLoggerCommon::ChooseSectionFile(
                QStringLiteral("Import Section List"), false, Platform::DataPath(type + QStringLiteral(".sec")));
            if (path.isEmpty()) return;
            tell(path, type, import(path, type, false));
        } else if (MsgBox(QStringLiteral("Do you want to import the Section and County files (recommended)?"),
                          vbYesNo | vbDefaultButton2, QStringLiteral("Import Standard Files"), this) == vbYes) {
            const QString states = Platform::DataPath(QStringLiteral("StatesAndProvinces.sec"));
            const QString parties = Platform::DataPath(QStringLiteral("QSOPARTY.sec"));
            QStringList lines;
            // "state and province" is only the wording of the message; the import itself gets an
            // empty type. The second import runs whatever the first one returned, so one bad file
            // does not hold back the other.
            lines << outcome(states, QStringLiteral("state and province"), import(states, QString(), false));
            lines << outcome(parties, kQsoParty, import(parties, kQsoParty, true));
            // A problem already shown in its own box comes back as an empty line. Dropping those
            // avoids blank rows, and if both files ended that way no further box appears.
            lines.removeAll(QString());
            if (!lines.isEmpty()) MsgBox(lines.join(QStringLiteral("\r\n")), vbInformation, QStringLiteral("Import Complete"), this);
        } else {
            const QString path = TovoLoggerCommon::ChooseSectionFile(QStringLiteral("Import Section List"), false);
            if (path.isEmpty()) return;
            if (!QFileInfo::exists(path)) {
                MsgBox(QStringLiteral("File not found."), vbCritical, QStringLiteral("Try again"), this);
                return;
            }
            tell(path, kQsoParty, import(path, kQsoParty, true));
        }
        lblContacts->setText(QString::number(m_working->NumContacts()) + QStringLiteral(" Contacts"));
        SectionCombo->update();
    });
}

// ================================================================ function-key, master and call-history files

QString LogTypeSelectionDialog::DefaultMessageFile(int modeIndex) {
    // An empty default stays empty; prefixing it would turn "no file" into the path "./".
    const QString name = DBInterface::DefaultMessageFileName(modeIndex);
    return name.isEmpty() ? QString() : QStringLiteral("./") + name;
}

// The contest whose file names are changed by the buttons: for a new log the type now selected,
// otherwise the working log's contest.
QString LogTypeSelectionDialog::FilesContest() const {
    return IsNewLogMode() ? LogTypeCombo->currentText() : m_working->ContestName();
}

// Every label is filled in a step of its own, so a lookup that throws leaves only its own label
// unchanged and the rest still get filled. UpdateClearButtons comes last because it judges by the
// label texts.
void LogTypeSelectionDialog::ShowLogFiles(const QString& contestName) {
    auto ignoring = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    ignoring([&] { MasterFileName->setText(DBInterface::GetMasterDTA(contestName)); });
    ignoring([&] { SSBFile->setText(DBInterface::GetMessageFileName(contestName, DBInterface::kPhoneMessages)); });
    ignoring([&] { CWFile->setText(DBInterface::GetMessageFileName(contestName, DBInterface::kCWMessages)); });
    ignoring([&] { DigiFile->setText(DBInterface::GetMessageFileName(contestName, DBInterface::kDigitalMessages)); });
    ignoring([&] { ShowCallHistFile(); });
    UpdateClearButtons();
}

void LogTypeSelectionDialog::ShowMessageFiles() { ShowLogFiles(WorkingContestName()); }

void LogTypeSelectionDialog::ShowCallHistFile() {
    QString subtype = WorkingSubTypeName();
    CallHistFile->setText(DBInterface::GetCallHistFileName(WorkingContestName(), subtype));
}

// Judges by the text on the labels, not by the database, so it must run after any change to them.
void LogTypeSelectionDialog::UpdateClearButtons() {
    const std::pair<QLabel*, int> rows[] = {{SSBFile, DBInterface::kPhoneMessages},
                                            {CWFile, DBInterface::kCWMessages},
                                            {DigiFile, DBInterface::kDigitalMessages}};
    for (const auto& [label, mode] : rows) {
        const QString name = DBInterface::DefaultMessageFileName(mode);
        const QString shown = label->text();
        // The default file may be written in three ways: for "x.mc" the texts "x.mc", "./x.mc" and
        // ".\x.mc" all count as the default and disable the button. The mode constants double as
        // indexes into ClearFile.
        const bool isDefault = shown == name || shown == QStringLiteral("./") + name || shown == QStringLiteral(".\\") + name;
        ClearFile[mode]->setEnabled(!isDefault);
    }
}

// Any index other than phone or CW is treated as digital. The database is written before the
// label, so if storing the name throws, the label still shows the old file.
void LogTypeSelectionDialog::ChooseMessageFile(int modeIndex) {
    QLabel* label = modeIndex == DBInterface::kPhoneMessages ? SSBFile
                    : modeIndex == DBInterface::kCWMessages  ? CWFile
                                                             : DigiFile;
    try {
        const QString current = DBInterface::GetMessageFileName(m_working->ContestName(), modeIndex);
        ToDataFolder();
        Platform::FileDialogRequest request;
        request.title = kOpenFiles;
        request.filter = QStringLiteral("Function Key.mc Files (*.mc)|*.mc|All files (*.*)|*.*");
        request.fileName = current;
        const QString chosen = TovoLoggerCommon::FileDialog(request);
        ToDataFolder();
        if (chosen.isEmpty()) return;
        if (!QFileInfo::exists(chosen)) {
            MsgBox(QStringLiteral("File is missing"), vbExclamation, kFileNotFound, this);
            return;
        }
        // The name is made absolute first and then relative to the program's folder; label and
        // database get the same text, which UpdateClearButtons then compares with the default.
        const QString stored = SharedCode::RelativeToAppPath(QFileInfo(chosen).absoluteFilePath());
        DBInterface::SetMessageFileName(FilesContest(), stored, modeIndex);
        label->setText(stored);
        UpdateClearButtons();
    } catch (const std::exception&) {
        // The failure ends here without a message; only the current directory is put back.
        ToDataFolder();
    }
}

// Clearing means returning to the mode's default file, not to none. The label then reads "./" plus
// the default name, so UpdateClearButtons disables the button that was just pressed.
void LogTypeSelectionDialog::ClearFile_Click(int modeIndex) {
    QLabel* label = modeIndex == DBInterface::kPhoneMessages ? SSBFile
                    : modeIndex == DBInterface::kCWMessages  ? CWFile
                                                             : DigiFile;
    CommonWithVemb::Guard(this, "ClearFile_Click", [&] {
        const QString file = DefaultMessageFile(modeIndex);
        label->setText(file);
        DBInterface::SetMessageFileName(FilesContest(), file, modeIndex);
        UpdateClearButtons();
    });
}

void LogTypeSelectionDialog::ChangeMaster_Click() {
    try {
        ToDataFolder();
        const QString chosen = TovoLoggerCommon::FileDialog(
            QStringLiteral("Master.DTA Files (*.dta)|*.dta|All files (*.*)|*.*"), QString(), false, kOpenFiles);
        if (chosen.isEmpty()) return;
        const QString name = SharedCode::FileNameOfPath(chosen);
        ToDataFolder();
        // Stored by name only, so the file must lie in the data folder itself.
        const QFileInfo inFolder(Platform::DataPath(name));
        const QFileInfo picked(chosen);
        // An equal name is not enough: with master.dta in the data folder, picking another
        // master.dta from a different folder passes the exists test but fails the path comparison,
        // and is refused.
        if (inFolder.exists() && picked.absoluteFilePath() == inFolder.absoluteFilePath()) {
            DBInterface::SetMasterDTA(FilesContest(), name);
            MasterFileName->setText(name);
        } else {
            MsgBox(QStringLiteral("File must be in ") + Platform::DataFolder(), vbExclamation, kFileNotFound, this);
        }
    } catch (const std::exception&) {
        ToDataFolder();
    }
}

void LogTypeSelectionDialog::ChangeCallHist_Click() {
    try {
        QString subtype = WorkingSubTypeName();
        const QString current = DBInterface::GetCallHistFileName(WorkingContestName(), subtype);
        ToDataFolder();
        const QString chosen = TovoLoggerCommon::FileDialog(
            QStringLiteral("Call History Files (*.txt)|*.txt|All files (*.*)|*.*"), current, false, kOpenFiles);
        if (chosen.isEmpty()) return;
        ToDataFolder();
        // Unlike the master file, a call history file may lie in any folder, since its full path
        // is stored, under contest and subtype together.
        const QString full = QFileInfo(chosen).absoluteFilePath();
        DBInterface::SetCallHistFileName(WorkingContestName(), subtype, full);
        CallHistFile->setText(full);
    } catch (const std::exception&) {
        ToDataFolder();
    }
}

// There is no default call history file, so clearing stores an empty name for this contest and
// subtype.
void LogTypeSelectionDialog::CallHistClear_Click() {
    CommonWithVemb::Guard(this, "CallHistClear_Click", [&] {
        QString subtype = WorkingSubTypeName();
        DBInterface::SetCallHistFileName(WorkingContestName(), subtype, QString());
        CallHistFile->clear();
    });
}

// ================================================================ off times, operators, web pages

void LogTypeSelectionDialog::EditOffTimesButton_Click() {
    // Off times are Lookup rows of type "Off Times" whose subtype is the contest number written as
    // text, so each log has its own. DeleteLogRows finds them by the same pair.
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Edit Off Times For this Contest (if req'd) "),
                                          QStringLiteral("Off Times"), QStringLiteral("Start Time (yyyy-mm-dd hhmm)"),
                                          QStringLiteral("Stop Time (yyyy-mm-dd hhmm)"),
                                          QString::number(m_working->ContestNR()), false, this);
}

void LogTypeSelectionDialog::FindOperators_Click() {
    CommonWithVemb::Guard(this, "FindOperators_Click", [&] {
        // A new log has no contacts from which operators could be collected, so the field is
        // emptied instead.
        if (IsNewLogMode())
            Operators->clear();
        else
            Operators->setText(DBInterface::GetContestOperators(m_working->ContestNR()));
    });
}

void LogTypeSelectionDialog::ShowRules_Click() {
    // An existing log takes its contest from the grid row. The state is handed over in either
    // case, but ListAddress uses it only for a QSO party.
    const QString contest = IsNewLogMode() ? LogTypeCombo->currentText() : GridContestName();
    LogDialogs::OpenWebPage(
        LogDialogs::SponsorsListAddress(contest, SectionCombo->itemText(SectionCombo->currentIndex())));
}

void LogTypeSelectionDialog::ShowSetup_Click() {
    const QString contest = IsNewLogMode() ? LogTypeCombo->currentText() : GridContestName();
    LogDialogs::OpenWebPage(LogDialogs::SetupListAddress(contest, SectionCombo->itemText(SectionCombo->currentIndex())));
}

void LogTypeSelectionDialog::DownloadSamples_Click() { LogDialogs::OpenWebPage(kSampleFunctionKeysPage); }

void LogTypeSelectionDialog::HelpBtn_Click() { LogDialogs::OpenWebPage(kLogDialogHelpPage); }

// ================================================================ deleting a log

void LogTypeSelectionDialog::DeleteCurrentLog() {
    CommonWithVemb::Guard(this, "ContestGrid_KeyDown", [&] {
        // currentRow is -1 when no cell is selected; neither that nor an empty list gives a log to
        // delete.
        if (Contests.RecordCount() == 0 || ContestGrid->currentRow() < 0) return;
        // The grid row is used directly as the recordset position, so the grid must show the
        // contests in the recordset's own order. Sorting only the grid would delete the wrong log.
        Contests.SetAbsolutePosition(ContestGrid->currentRow());
        const QString name = Contests.Field(QStringLiteral("ContestName")).toString();
        const int nr = Contests.Field(QStringLiteral("ContestNR")).toInt();
        const QDateTime start = DBInterface::SqlToDateTime(Contests.Field(QStringLiteral("StartDate")));
        // Compared in upper case, so the protected log is recognised however its name is written.
        if (name.toUpper() == QLatin1String("DELETEDQS")) {
            MsgBox(QStringLiteral("You may not delete the DeletedQs contest!"), vbExclamation, {}, this);
            return;
        }
        const int contacts = DBInterface::CountContestQSOs(nr);
        if (MsgBox(QStringLiteral("Do you really want to delete ") + name + QStringLiteral("(") +
                       VB::FormatGeneralDate(start) + QStringLiteral(") and its ") + QString::number(contacts) +
                       QStringLiteral(" contacts?"),
                   vbYesNo, QStringLiteral("Deleting Contest"), this) != vbYes)
            return;
        TovoLoggerCommon::RemoveRecentContest(name, start);
        // The flag is up exactly while the rows are being deleted. The catch lowers it and throws
        // on, so a failed deletion does not leave it set and the surrounding Guard still gets the
        // error.
        DeletingLog = true;
        try {
            LogDialogs::DeleteLogRows(nr);
        } catch (...) {
            DeletingLog = false;
            throw;
        }
        DeletingLog = false;
        // From now on the dialog closes only through OK.
        CancelButton->setEnabled(false);
        BindContests();
        if (ContestGrid->rowCount() > 0) {
            // The flag covers the selection made by code; the row change is then handled by one
            // explicit call, which loads the first remaining log.
            m_filling = true;
            ContestGrid->setCurrentCell(0, 0);
            m_filling = false;
            ContestGrid_RowColChange();
        } else {
            *m_working = ContestInstance();
            // That was the last log: the working log becomes an empty one and the contact count of
            // the deleted log must not stay on display.
            lblContacts->clear();
        }
    });
}

namespace LogDialogs {

// Returns the number of contacts deleted, which is 0 for a log without any; the value passes out
// through OneTransaction.
int DeleteLogRows(int contestNr) {
    DBInterface::Database& db = LogDialogFilesLogDb();
    // One transaction: the log goes with its contacts and its off times, or nothing goes. The
    // off times go too, since the next new log may be given the same number.
    return DBInterface::OneTransaction(db, [&] {
        const int contacts = db.ExecuteStrict(QStringLiteral("delete from ZUZOR where ContestNR = ?"), {contestNr});
        db.ExecuteStrict(QStringLiteral("delete from ContestInstance where ContestNR = ?"), {contestNr});
        // SubType holds text, so the number is bound as a string: log 17 matches "17", as the
        // off-times editor wrote it.
        db.ExecuteStrict(QStringLiteral("delete from Lookup where Type = 'Off Times' and SubType = ?"),
                         {QString::number(contestNr)});
        return contacts;
    });
}

QString SponsorsListAddress(const QString& contestName, const QString& subtype) {
    return ListAddress(QStringLiteral("sponsors.csv"), contestName, subtype);
}

QString SetupListAddress(const QString& contestName, const QString& subtype) {
    return ListAddress(QStringLiteral("setup.csv"), contestName, subtype);
}

// One list for the whole program, created on first use. It is returned by reference, so a caller
// can also empty it between checks.
QStringList& OpenedWebPages() {
    static QStringList pages;
    return pages;
}

void OpenWebPage(const QString& address) {
    // While message boxes are being recorded no browser is started; the address is noted in
    // OpenedWebPages instead, where it can be read back.
    if (Platform::MsgBoxRecorder::IsRecording()) {
        OpenedWebPages() << address;
        return;
    }
    QDesktopServices::openUrl(QUrl(address));
}

}  // namespace LogDialogs

namespace DialogCommands {

// Deletes a log by its number without needing the log dialog or its grid. The result is true only
// after the rows are gone; an unknown number, the protected DeletedQs log and any answer but Yes
// give false.
bool DeleteLog(int contestNr, QWidget* parent) {
    return CommonWithVemb::GuardValue("LogTypeSelectionDialog", "DeleteLog", false, [&] {
        DBInterface::Recordset row = LogDialogFilesLogDb().OpenRecordset(
            QStringLiteral("select * from ContestInstance where ContestNR = ?"), DBInterface::RecordsetKind::Snapshot,
            {contestNr});
        if (row.Bof() && row.Eof()) return false;
        const QString name = row.Field(QStringLiteral("ContestName")).toString();
        const QDateTime start = DBInterface::SqlToDateTime(row.Field(QStringLiteral("StartDate")));
        if (name.toUpper() == QLatin1String("DELETEDQS")) {
            MsgBox(QStringLiteral("You may not delete the DeletedQs contest!"), vbExclamation, {}, parent);
            return false;
        }
        if (MsgBox(QStringLiteral("Do you really want to delete ") + name + QStringLiteral("(") +
                       VB::FormatGeneralDate(start) + QStringLiteral(") and its ") +
                       QString::number(DBInterface::CountContestQSOs(contestNr)) + QStringLiteral(" contacts?"),
                   vbYesNo, QStringLiteral("Deleting Contest"), parent) != vbYes)
            return false;
        // Recent contests are identified by name and start time, not by number, which is why both
        // were read from the row before it is deleted.
        TovoLoggerCommon::RemoveRecentContest(name, start);
        LogDialogs::DeleteLogRows(contestNr);
        return true;
    });
}

}  // namespace DialogCommands
