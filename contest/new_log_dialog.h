#pragma once
// The log dialog: a new log (contest instance) is created or an existing log of the open
// database is chosen, with its Cabrillo categories, sent exchange, operators and soapbox. OK
// stores the log row, remembers it in the settings and in the recent-logs list, broadcasts the
// app-info document when asked to, and hands the chosen contest name and log number to the
// station; the caller then loads the log (DialogCommands::NewLog / OpenLog do both).
//
// The second tab chooses the contest's files (function-key messages per mode, the partial-check
// master file, the call-history file); the "Contest" tab also offers the QSO-party state list,
// the section-list, off-time and web-page buttons. The Delete key in the grid of existing logs
// deletes the chosen log with its contacts and its off times, after a confirmation.

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "logdb/recordset.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class ContestInstance;
class IContest;

// True once OK has passed its first checks; the caller reads it after the dialog closed.
inline bool gLogDialogAccepted = false;

class LogTypeSelectionDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog in open-log mode with the current log selected; the caller then chooses
    // the mode with Option1_Click(0) (new log) or Option1_Click(1) (open log).
    explicit LogTypeSelectionDialog(QWidget* parent = nullptr);
    ~LogTypeSelectionDialog() override;

    // ---- public members ----
    // Sends the app-info document of the working log.
    void BroadcastAppInfo();
    QString WorkingContestName() const;
    QString WorkingSubTypeName() const;
    // The app-info document: the open database and the working log.
    QString AppInfoDocument() const;
    ContestInstance& WorkingInstance() { return *m_working; }
    bool IsNewLogMode() const;

    // ---- mode and choices (also what the controls' handlers run) ----
    void Option1_Click(int index);
    void LogTypeCombo_Click();
    // The key typed into the contest box, taken as the box is left or Return is pressed.
    void LogTypeCombo_Typed();
    void ContestGrid_RowColChange();
    // Selects the grid row of that log number; false when the grid has none.
    bool SelectLog(int contestNr);
    void OkButton_Click();
    void CancelButton_Click();
    // The Delete key in the grid: deletes the current log after the confirmation.
    void DeleteCurrentLog();
    // Refills the category lists for a Cabrillo version and, in new-log mode, selects the
    // defaults.
    void FillCategoryLists(const QString& cabrilloVersion);
    // The default sent exchange of a contest (by the contest's own rules).
    QString DefaultSentExchange(const QString& contestName);
    // The QSO-party participation text of a new "QSOPARTY" log.
    QString QsoPartyMessage() const;

    // ---- contest files, section lists, off times, web pages ----
    void SetUpSectionControls(const QString& contestName);
    void FillQSOPartyStates();
    void SectionCombo_Click();
    void EditSectionList_Click();
    void ImportSectionList_Click();
    void ShowMessageFiles();
    void UpdateClearButtons();
    void ChooseMessageFile(int modeIndex);
    void ClearFile_Click(int modeIndex);
    void ChangeMaster_Click();
    void ChangeCallHist_Click();
    void CallHistClear_Click();
    void ShowCallHistFile();
    void EditOffTimesButton_Click();
    void FindOperators_Click();
    void ShowRules_Click();
    void ShowSetup_Click();
    void DownloadSamples_Click();
    void HelpBtn_Click();
    // The default message file of a mode index (".\SSB Default Messages.mc" ...); "" otherwise.
    static QString DefaultMessageFile(int modeIndex);

    // ---- controls (design names) ----
    QGroupBox* ContestFrame = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    QGroupBox* NewContest = nullptr;
    QComboBox* LogTypeCombo = nullptr;
    QLineEdit* StartDateText = nullptr;
    QGroupBox* PreviousContest = nullptr;
    QTableWidget* ContestGrid = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QComboBox *OperatorCategory = nullptr, *BandCategory = nullptr, *PowerCategory = nullptr,
              *ModeCategory = nullptr, *OverlayCategory = nullptr, *StationCategory = nullptr,
              *AssistedCategory = nullptr, *TransmitterCategory = nullptr, *TimeCategory = nullptr;
    QLabel *lblStationCategory = nullptr, *lblAssistedCategory = nullptr, *lblTransmitterCategory = nullptr,
           *lblTimeCategory = nullptr;
    QLineEdit* SentExchange = nullptr;
    QLineEdit* Operators = nullptr;
    QPushButton* FindOperators = nullptr;
    QPlainTextEdit* Soapbox = nullptr;
    QLabel* ClaimedScore = nullptr;
    QLabel* lblClaimedScore = nullptr;
    QLabel* lblContacts = nullptr;
    QGroupBox* Frame6 = nullptr;
    QComboBox* SectionCombo = nullptr;
    QPushButton *EditSectionList = nullptr, *ImportSectionList = nullptr, *ShowRules = nullptr,
                *ShowSetup = nullptr, *EditOffTimesButton = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr, *HelpBtn = nullptr;
    QLabel* lblLoading = nullptr;
    // "Associated Files"
    QLabel *MasterFileName = nullptr, *CWFile = nullptr, *SSBFile = nullptr, *DigiFile = nullptr,
           *CallHistFile = nullptr;
    QPushButton *ChangeMaster = nullptr, *CWBtn = nullptr, *SSBBtn = nullptr, *DigiBtn = nullptr,
                *ChangeCallHist = nullptr, *CallHistClear = nullptr, *DownloadSamples = nullptr;
    std::array<QPushButton*, 3> ClearFile{};

    // The logs of the grid, in grid order (the data behind ContestGrid).
    DBInterface::Recordset Contests;
    QStringList DisplayNames;
    bool DeletingLog = false;
    int LastSectionIndex = -1;

    // Cancel, Esc and closing the window; after a deletion they run OK instead.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Form_Load();
    void BindContests();
    void FillGrid();
    void SetModeCategoryFromContest();
    void CopyFieldsToInstance();
    void CreateNewLog();
    void OpenExistingLog();
    void ShowLoading(const QString& contestName);
    void Finish();
    QString GridContestName() const;
    // The contest whose files the buttons change: the combo's text in new-log mode, else the
    // working log's contest.
    QString FilesContest() const;
    void SelectIn(QComboBox* list, const QString& item);
    void ShowLogFiles(const QString& contestName);
    // A rules object of the contest, ready to be asked about a log of it.
    static std::shared_ptr<IContest> RulesOf(const QString& contestName);

    std::shared_ptr<ContestInstance> m_working;
    // The lists that the contest's rules narrowed, with all their items.
    std::vector<std::pair<QComboBox*, QStringList>> m_narrowed;
    bool m_filling = false;
    bool m_finished = false;
};

namespace LogDialogs {

// Deletes a log of the open database in one transaction: its ContestInstance row, its
// contacts and its off-time rows ("Off Times" rows of table Lookup whose SubType is the log's
// number). Returns the number of contacts deleted.
int DeleteLogRows(int contestNr);

// The web addresses of the contest-file service's rules and setup lists for a contest
// ("QSOP_" + subtype for a QSO party).
QString SponsorsListAddress(const QString& contestName, const QString& subtype);
QString SetupListAddress(const QString& contestName, const QString& subtype);

// Opens a web page in the browser; under test the address is only recorded.
void OpenWebPage(const QString& address);
QStringList& OpenedWebPages();

}  // namespace LogDialogs

namespace DialogCommands {

// File > New Log: the log dialog in new-log mode; after OK the new log is loaded
// (Station::ContestChanged). True when a log was created.
bool NewLog(QWidget* parent = nullptr);
// File > Open Log: the log dialog in open-log mode (its grid's Delete key deletes a log);
// after OK the chosen log is loaded. True when a log was opened.
bool OpenLog(QWidget* parent = nullptr);
// Deletes one log of the open database after the confirmation of the log dialog (never the
// "DELETEDQS" log); true when deleted.
bool DeleteLog(int contestNr, QWidget* parent = nullptr);

}  // namespace DialogCommands
