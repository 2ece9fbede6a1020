/*
 * Runs the dialog in which the operator starts a contest log or opens an existing one. Choosing a
 * contest in LogTypeCombo or a row in ContestGrid refills the categories, the sent exchange and
 * the file labels, with m_working as the log behind the controls. OK checks the controls, copies
 * them into m_working, writes that through the Contests recordset and hands the result to
 * gStation; RunLogDialog then has the station change contest. While m_filling is set, the handlers
 * that test it ignore changes made by code.
 */
#include "contest/new_log_dialog.h"

#include "contest/sent_exchange_check.h"
#include "core/help_pages.h"

#include "core/text_utils.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "contest/contest.h"
#include "contest/contest_plugin_api.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/own_position.h"
#include "contest/score_document.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/recent_contests.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/typed_text_filter.h"
#include "core/vb_compat.h"
#include "logdb/contest_table.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/log_queries.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace {

const QString kReenter = QStringLiteral("Please reenter");
// The window size is given in twips: 8400 by 7440 becomes 560 by 496 pixels.
constexpr int kTwipsPerPixel = 15;

// These texts go into the log as they stand and are found again by exact match in SelectIn. A
// changed spelling would leave logs that hold the old text without a selection.
const QStringList kOperatorItems = {"SINGLE-OP",  "SINGLE-OP-ASSISTED", "MULTI-ONE",          "MULTI-TWO",
                                    "MULTI-MULTI", "SCHOOL-CLUB",       "CHECKLOG",           "SINGLE-OP-PORTABLE",
                                    "ROVER",       "MULTI-UNLIMITED",   "MULTI-LIMITED"};
// The names ending in 2, with kOperatorItems, belong to Cabrillo version 2.0 and those ending in 3
// to version 3.0; FillCategoryLists swaps them. The remaining lists do not depend on the version.
const QStringList kBandItems2 = {"ALL", "160M", "80M", "40M", "20M", "15M", "10M", "LIMITED", "CHECKLOG"};
const QStringList kPowerItems = {"HIGH", "LOW", "QRP", "MEDIUM"};
const QStringList kModeItems = {"CW", "SSB", "RTTY", "PSK", "MIXED", "DIGITAL", "MIXED+DIG"};
const QStringList kOverlayItems2 = {"N/A",    "ROOKIE", "BAND-LIMITED", "TB-WIRES",
                                    "OVER-50", "HQ",    "NOVICE-TECH",  "EXPERT"};
const QStringList kStationItems = {"FIXED", "MOBILE", "PORTABLE", "ROVER", "EXPEDITION", "HQ", "SCHOOL"};
const QStringList kAssistedItems = {"ASSISTED", "NON-ASSISTED"};
const QStringList kTransmitterItems = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
const QStringList kTimeItems = {"N/A", "6-HOURS", "12-HOURS", "24-HOURS"};
const QStringList kOperatorItems3 = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
const QStringList kBandItems3 = {"ALL",  "160M", "80M",  "40M",  "20M", "15M", "10M", "6M",
                                 "2M",   "222",  "432",  "902",  "1.2G", "2.3G", "3.4G", "5.7G",
                                 "10G",  "24G",  "47G",  "75G",  "119G", "142G", "241G", "LIGHT"};
const QStringList kOverlayItems3 = {"N/A", "TB-WIRES", "NOVICE-TECH", "OVER-50", "ROOKIE", "CLASSIC"};

// The contests a new log may not be made for.
const QString kContestListQuery = QStringLiteral(
    "Select Name, DisplayName from Contest where name <> 'NAQSOSSB' and name <> 'NAQSOCW' and "
    "name <> 'DELETEDQS' and name <> 'ARRL160M' and name <> 'RSGBJubile' and name <> 'RSGBCMWLTH' and "
    "name <> 'ANARTSRTTY' and name <> 'CWJFMM' and name <> 'DLDCRTTY' order by Name ");

// Callers must be ready for the exception: Form_Load runs inside a Guard, and
// SetModeCategoryFromContest catches it itself.
DBInterface::Database& NewLogDialogLogDb() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// A drop-down list: holds its items, shows nothing until one is chosen.
void SetItems(QComboBox* list, const QStringList& items) {
    list->clear();
    list->addItems(items);
    // QComboBox selects the first item by itself when an empty box is filled. Without this line
    // the checks for a blank category in OkButton_Click would never find one.
    list->setCurrentIndex(-1);
}

// The object name is more than a label: FillCategoryLists looks up a contest's category list by it
// through findChild.
QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    SetItems(list, items);
    return list;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them;
    // this turns that off.
    b->setAutoDefault(false);
    return b;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption = {}) {
    auto* l = new QLabel(caption, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The number at the start of a caption; 0 when none.
double LeadingNumber(const QString& text) { return VB::Val(text.trimmed()); }

}  // namespace

// ================================================================ construction

LogTypeSelectionDialog::LogTypeSelectionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LogTypeSelectionDialog"));
    TovoLoggerCommon::SetHelpContext(this, 11);
    setWindowTitle(QStringLiteral("Select a New or Existing Contest Log"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The controls must exist before Form_Load, which fills them and calls their handlers.
    CreateControls();
    resize(8400 / kTwipsPerPixel, 7440 / kTwipsPerPixel);
    Form_Load();
}

LogTypeSelectionDialog::~LogTypeSelectionDialog() = default;

void LogTypeSelectionDialog::CreateControls() {
    auto* top = new QVBoxLayout(this);

    ContestFrame = new QGroupBox(QStringLiteral("Choose one"), this);
    ContestFrame->setObjectName(QStringLiteral("ContestFrame"));
    auto* modeRow = new QHBoxLayout(ContestFrame);
    Option1[0] = new QRadioButton(QStringLiteral("Start a new log for a  contest"), ContestFrame);
    Option1[1] = new QRadioButton(QStringLiteral("Open an existing log for a contest"), ContestFrame);
    for (int i = 0; i < 2; ++i) {
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        modeRow->addWidget(Option1[i]);
        // The clicked signal comes from the operator only, not from setChecked, so Option1_Click
        // can set the buttons without calling itself again.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Hidden, yet still in use: IsNewLogMode reads the state of Option1[0], and Option1_Click sets
    // it.
    ContestFrame->hide();
    top->addWidget(ContestFrame);

    NewContest = new QGroupBox(QStringLiteral("Select Contest Type for New Log"), this);
    NewContest->setObjectName(QStringLiteral("NewContest"));
    auto* newForm = new QFormLayout(NewContest);
    LogTypeCombo = new QComboBox(NewContest);
    LogTypeCombo->setObjectName(QStringLiteral("LogTypeCombo"));
    // The contest is found by its key typed into the box, at whatever pace: a list's own
    // type-ahead starts afresh after a short pause between keys and lands on another contest.
    // As keys come, the box completes them to the first contest that begins so (the rest
    // selected, so that the next key replaces it); its list still shows every contest.
    LogTypeCombo->setEditable(true);
    // Without NoInsert, Enter would add the typed text as a new item, one that has no contest
    // behind it and no entry in DisplayNames.
    LogTypeCombo->setInsertPolicy(QComboBox::NoInsert);
    // A combo box has a completer only once it is editable, so setEditable has to come first.
    if (QCompleter* completer = LogTypeCombo->completer()) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchStartsWith);
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
    // Sent on Enter and when the box loses focus. LogTypeCombo_Typed returns early if the text is
    // still that of the chosen item, so repeated signals do no harm to the fields.
    connect(LogTypeCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] { LogTypeCombo_Typed(); });
    StartDateText = new QLineEdit(NewContest);
    StartDateText->setObjectName(QStringLiteral("StartDateText"));
    newForm->addRow(QStringLiteral("Log Type"), LogTypeCombo);
    newForm->addRow(QStringLiteral("Start Date"), StartDateText);
    // The activated signal is not sent by setCurrentIndex; code that changes the contest has to
    // call LogTypeCombo_Click itself, as LogTypeCombo_Typed does.
    connect(LogTypeCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { LogTypeCombo_Click(); });
    top->addWidget(NewContest);

    PreviousContest = new QGroupBox(QStringLiteral("Select Existing Log"), this);
    PreviousContest->setObjectName(QStringLiteral("PreviousContest"));
    auto* prevBox = new QVBoxLayout(PreviousContest);
    ContestGrid = new QTableWidget(0, 3, PreviousContest);
    ContestGrid->setObjectName(QStringLiteral("ContestGrid"));
    ContestGrid->setHorizontalHeaderLabels({QStringLiteral("Contest"), QStringLiteral("Start Date"),
                                            QStringLiteral("ContestID")});
    ContestGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ContestGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ContestGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ContestGrid->verticalHeader()->hide();
    ContestGrid->setToolTip(QStringLiteral("Press the delete key to PERMANENTLY delete a contest and its QSOs."));
    // The Delete key is caught in eventFilter before the table sees it.
    ContestGrid->installEventFilter(this);
    prevBox->addWidget(ContestGrid);
    connect(ContestGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Moving between cells of one row must not reload the log, as that would overwrite what
        // the operator has changed in the fields. Row -1 means that there is no current cell.
        if (m_filling || row < 0 || row == previousRow) return;
        ContestGrid_RowColChange();
    });
    // A double click goes through the same checks as the OK button.
    connect(ContestGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OkButton_Click(); });
    top->addWidget(PreviousContest);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    top->addWidget(SSTab1, 1);

    // ---- tab "Contest"
    auto* contestTab = new QWidget;
    SSTab1->addTab(contestTab, QStringLiteral("Contest"));
    auto* grid = new QGridLayout(contestTab);
    OperatorCategory = NewList(contestTab, "OperatorCategory", kOperatorItems);
    BandCategory = NewList(contestTab, "BandCategory", kBandItems2);
    PowerCategory = NewList(contestTab, "PowerCategory", kPowerItems);
    ModeCategory = NewList(contestTab, "ModeCategory", kModeItems);
    OverlayCategory = NewList(contestTab, "OverlayCategory", kOverlayItems2);
    StationCategory = NewList(contestTab, "StationCategory", kStationItems);
    AssistedCategory = NewList(contestTab, "AssistedCategory", kAssistedItems);
    TransmitterCategory = NewList(contestTab, "TransmitterCategory", kTransmitterItems);
    TimeCategory = NewList(contestTab, "TimeCategory", kTimeItems);
    lblStationCategory = NewLabel(contestTab, "lblStationCategory", QStringLiteral("Station Category"));
    lblAssistedCategory = NewLabel(contestTab, "lblAssistedCategory", QStringLiteral("Assisted Category"));
    lblTransmitterCategory = NewLabel(contestTab, "lblTransmitterCategory", QStringLiteral("Xmitter Category"));
    lblTimeCategory = NewLabel(contestTab, "lblTimeCategory", QStringLiteral("Time Category"));
    int row = 0;
    // The lambda holds row by reference, so each ++row below moves the next pairs down. Column 0
    // starts the left pair and column 2 the right one.
    auto addPair = [&](QWidget* label, QWidget* field, int column) {
        grid->addWidget(label, row, column);
        grid->addWidget(field, row, column + 1);
    };
    addPair(NewLabel(contestTab, nullptr, QStringLiteral("Operator Category")), OperatorCategory, 0);
    addPair(lblStationCategory, StationCategory, 2);
    ++row;
    addPair(NewLabel(contestTab, nullptr, QStringLiteral("Band Category")), BandCategory, 0);
    addPair(lblAssistedCategory, AssistedCategory, 2);
    ++row;
    addPair(NewLabel(contestTab, nullptr, QStringLiteral("Power Category")), PowerCategory, 0);
    addPair(lblTransmitterCategory, TransmitterCategory, 2);
    ++row;
    addPair(NewLabel(contestTab, nullptr, QStringLiteral("Mode Category")), ModeCategory, 0);
    addPair(lblTimeCategory, TimeCategory, 2);
    ++row;
    addPair(NewLabel(contestTab, nullptr, QStringLiteral("Overlay Category")), OverlayCategory, 0);
    ++row;

    SentExchange = new QLineEdit(contestTab);
    SentExchange->setObjectName(QStringLiteral("SentExchange"));
    SentExchange->setMaxLength(50);
    SentExchange->setToolTip(QStringLiteral("Omit RST. E.g. CQWW: 05     SS: A 56 EMA"));
    grid->addWidget(NewLabel(contestTab, nullptr, QStringLiteral("Sent Exchange")), row, 0);
    grid->addWidget(SentExchange, row, 1, 1, 3);
    ++row;
    Operators = new QLineEdit(contestTab);
    Operators->setObjectName(QStringLiteral("Operators"));
    FindOperators = NewButton(contestTab, "FindOperators", QStringLiteral("Update Ops from Log"));
    FindOperators->setToolTip(
        QStringLiteral("Click to update with the calls of all operators entered for this contest. "));
    grid->addWidget(NewLabel(contestTab, nullptr, QStringLiteral("Operators")), row, 0);
    grid->addWidget(Operators, row, 1, 1, 2);
    grid->addWidget(FindOperators, row, 3);
    ++row;
    Soapbox = new QPlainTextEdit(contestTab);
    Soapbox->setObjectName(QStringLiteral("Soapbox"));
    Soapbox->setMaximumHeight(60);
    grid->addWidget(NewLabel(contestTab, nullptr, QStringLiteral("Soapbox Comments")), row, 0);
    grid->addWidget(Soapbox, row, 1, 1, 3);
    ++row;
    lblClaimedScore = NewLabel(contestTab, "lblClaimedScore", QStringLiteral("Claimed Score"));
    ClaimedScore = NewLabel(contestTab, "ClaimedScore");
    // The score label is in no layout and stays hidden, but it carries the value:
    // ContestGrid_RowColChange writes the log's score into it and CopyFieldsToInstance reads it
    // back.
    lblClaimedScore->hide();
    ClaimedScore->hide();
    lblContacts = NewLabel(contestTab, "lblContacts");
    grid->addWidget(lblContacts, row, 0, 1, 2);

    Frame6 = new QGroupBox(QStringLiteral("State for Log Type QSOPARTY"), contestTab);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    auto* stateRow = new QHBoxLayout(Frame6);
    SectionCombo = new QComboBox(Frame6);
    SectionCombo->setObjectName(QStringLiteral("SectionCombo"));
    stateRow->addWidget(SectionCombo);
    grid->addWidget(Frame6, row, 2, 1, 2);
    connect(SectionCombo, qOverload<int>(&QComboBox::activated), this, [this](int) { SectionCombo_Click(); });
    // This signal also comes when code changes the text, hence the m_filling test. m_working is
    // made only in Form_Load, so the box must stay empty until then.
    connect(SectionCombo, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_filling) m_working->SetSubType(text);
    });
    ++row;

    auto* buttons = new QHBoxLayout;
    EditSectionList = NewButton(contestTab, "EditSectionList", QStringLiteral("Edit Section List"));
    ImportSectionList = NewButton(contestTab, "ImportSectionList", QStringLiteral("Import Section List"));
    ShowRules = NewButton(contestTab, "ShowRules", QStringLiteral("Show Rules"));
    ShowSetup = NewButton(contestTab, "ShowSetup", QStringLiteral("Show Setup"));
    EditOffTimesButton = NewButton(contestTab, "EditOffTimesButton", QStringLiteral("Edit Off Times"));
    for (QPushButton* b : {EditSectionList, ImportSectionList, ShowRules, ShowSetup, EditOffTimesButton})
        buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 4);
    ++row;
    grid->addWidget(NewLabel(contestTab, nullptr,
                             QStringLiteral("Note -  the program does not validate categories. Check the contest rules "
                                            "for valid categories.")),
                    row, 0, 1, 4);

    // ---- tab "Associated Files"
    auto* filesTab = new QWidget;
    SSTab1->addTab(filesTab, QStringLiteral("Associated Files"));
    auto* files = new QGridLayout(filesTab);
    MasterFileName = NewLabel(filesTab, "MasterFileName");
    CWFile = NewLabel(filesTab, "CWFile");
    SSBFile = NewLabel(filesTab, "SSBFile");
    DigiFile = NewLabel(filesTab, "DigiFile");
    CallHistFile = NewLabel(filesTab, "CallHistFile");
    ChangeMaster = NewButton(filesTab, "ChangeMaster", QStringLiteral("Change"));
    CWBtn = NewButton(filesTab, "CWBtn", QStringLiteral("Change"));
    SSBBtn = NewButton(filesTab, "SSBBtn", QStringLiteral("Change"));
    DigiBtn = NewButton(filesTab, "DigiBtn", QStringLiteral("Change"));
    ChangeCallHist = NewButton(filesTab, "ChangeCallHist", QStringLiteral("Change"));
    CallHistClear = NewButton(filesTab, "CallHistClear", QStringLiteral("Clear"));
    for (int i = 0; i < 3; ++i) {
        ClearFile[i] = NewButton(filesTab, "", QStringLiteral("Clear"));
        ClearFile[i]->setObjectName(QStringLiteral("ClearFile_%1").arg(i));
        connect(ClearFile[i], &QPushButton::clicked, this, [this, i] { ClearFile_Click(i); });
    }
    DownloadSamples = NewButton(filesTab, "DownloadSamples", QStringLiteral("Sample Function Keys"));
    // One line of the file tab. A null clear pointer means that the row gets no Clear button, as
    // for the master file.
    struct FileRow {
        const char* caption;
        QLabel* label;
        QPushButton* change;
        QPushButton* clear;
    };
    // The index in ClearFile is not the row order: 0 clears the SSB file, 1 the CW file and 2 the
    // digital one. ClearFile_Click gets that index.
    const FileRow fileRows[] = {{"Master.DTA Filename", MasterFileName, ChangeMaster, nullptr},
                                {"CW Function Key Filename", CWFile, CWBtn, ClearFile[1]},
                                {"SSB Function Key Filename", SSBFile, SSBBtn, ClearFile[0]},
                                {"Digital Function Key Filename", DigiFile, DigiBtn, ClearFile[2]},
                                {"Call History Filename", CallHistFile, ChangeCallHist, CallHistClear}};
    int fileRow = 0;
    for (const FileRow& r : fileRows) {
        files->addWidget(NewLabel(filesTab, nullptr, QString::fromLatin1(r.caption)), fileRow, 0);
        files->addWidget(r.label, fileRow, 1);
        files->addWidget(r.change, fileRow, 2);
        if (r.clear) files->addWidget(r.clear, fileRow, 3);
        ++fileRow;
    }
    files->addWidget(DownloadSamples, fileRow, 0, 1, 2);
    // The empty row below takes up the spare height and keeps the file rows together at the top.
    files->setRowStretch(fileRow + 1, 1);

    // ---- bottom row
    auto* bottom = new QHBoxLayout;
    lblLoading = NewLabel(this, "lblLoading", QStringLiteral("Loading..."));
    lblLoading->hide();
    OkButton = NewButton(this, "OkButton", QStringLiteral("OK"));
    CancelButton = NewButton(this, "CancelButton", QStringLiteral("Cancel"));
    HelpBtn = NewButton(this, "HelpBtn", QStringLiteral("Help"));
    bottom->addWidget(lblLoading, 1);
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    bottom->addWidget(HelpBtn);
    top->addLayout(bottom);

    connect(OkButton, &QPushButton::clicked, this, [this] { OkButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    connect(FindOperators, &QPushButton::clicked, this, [this] { FindOperators_Click(); });
    connect(EditSectionList, &QPushButton::clicked, this, [this] { EditSectionList_Click(); });
    connect(ImportSectionList, &QPushButton::clicked, this, [this] { ImportSectionList_Click(); });
    connect(ShowRules, &QPushButton::clicked, this, [this] { ShowRules_Click(); });
    connect(ShowSetup, &QPushButton::clicked, this, [this] { ShowSetup_Click(); });
    connect(EditOffTimesButton, &QPushButton::clicked, this, [this] { EditOffTimesButton_Click(); });
    connect(ChangeMaster, &QPushButton::clicked, this, [this] { ChangeMaster_Click(); });
    connect(SSBBtn, &QPushButton::clicked, this, [this] { ChooseMessageFile(DBInterface::kPhoneMessages); });
    connect(CWBtn, &QPushButton::clicked, this, [this] { ChooseMessageFile(DBInterface::kCWMessages); });
    connect(DigiBtn, &QPushButton::clicked, this, [this] { ChooseMessageFile(DBInterface::kDigitalMessages); });
    connect(ChangeCallHist, &QPushButton::clicked, this, [this] { ChangeCallHist_Click(); });
    connect(CallHistClear, &QPushButton::clicked, this, [this] { CallHistClear_Click(); });
    connect(DownloadSamples, &QPushButton::clicked, this, [this] { DownloadSamples_Click(); });
    // Connected after both tabs are added, because adding the first tab already changes the
    // current one. WorkingContestName would then read m_working, which does not exist before
    // Form_Load.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        if (WorkingContestName().isEmpty()) return;
        ShowMessageFiles();
        UpdateClearButtons();
        ShowCallHistFile();
    });

    // Typed text is upper case; a signal report does not belong into the sent exchange.
    TovoLoggerCommon::FilterTypedText(SentExchange, TovoLoggerCommon::UpperCaseTyped);
    TovoLoggerCommon::FilterTypedText(Operators, TovoLoggerCommon::UpperCaseTyped);
    TovoLoggerCommon::FilterTypedText(SectionCombo, TovoLoggerCommon::UpperCaseTyped);
    // textChanged also follows setText, so a proposed or stored exchange is tested as well as a
    // typed one. The message only warns; the text stays as it is.
    connect(SentExchange, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.contains(QLatin1String("5NN")) || text.contains(QLatin1String("599")))
            MsgBox(QStringLiteral("Don't put signal report in the sent exchange. It will cause incorrect cabrillo "
                                  "output."),
                   vbCritical, QStringLiteral("Bad data entered"), this);
    });
}

// ================================================================ load and modes

void LogTypeSelectionDialog::Form_Load() {
    // Cleared for each dialog, so that the OK of an earlier one cannot count for this one in
    // RunLogDialog.
    gLogDialogAccepted = false;
    DeletingLog = false;
    // Made outside the Guard, because the handlers use m_working without a null test even when the
    // rest of the load fails.
    m_working = std::make_shared<ContestInstance>();
    CommonWithVemb::Guard(this, "Form_Load", [&] {
        SSTab1->setCurrentIndex(0);
        setWindowTitle(DBInterface::gDatabaseName);
        BindContests();
        const auto current = gStation ? gStation->CurrentContestInstance() : nullptr;
        // Starts on the station's current log if it is in the list, otherwise on row 0, the log
        // with the latest start date.
        if (!(current && SelectLog(current->ContestNR())) && ContestGrid->rowCount() > 0) {
            ContestGrid->setCurrentCell(0, 0);
            // Called directly as well, because no signal comes when row 0 is already the current
            // one.
            ContestGrid_RowColChange();
        }

        DBInterface::Recordset contests =
            NewLogDialogLogDb().OpenRecordset(kContestListQuery, DBInterface::RecordsetKind::Snapshot);
        // With no contest to offer, the dialog goes to new-log mode and the list below is not
        // filled.
        if (contests.Bof() && contests.Eof()) {
            Option1_Click(0);
            return;
        }
        // Only a starting state: RunLogDialog calls Option1_Click again with the mode the command
        // asked for once the constructor is done.
        Option1_Click(1);
        m_filling = true;
        LogTypeCombo->clear();
        DisplayNames.clear();
        // DisplayNames grows in step with the combo box, because LogTypeCombo_Click uses the box's
        // index to find the tool tip. The limit lets at most 1001 contests in, n running from 0 to
        // 1000.
        for (int n = 0; !contests.Eof() && n <= 1000; ++n, contests.MoveNext()) {
            LogTypeCombo->addItem(contests.Field(QStringLiteral("Name")).toString());
            DisplayNames << contests.Field(QStringLiteral("DisplayName")).toString();
        }
        // If gContestType is not in the list, findText gives -1 and the box shows nothing.
        LogTypeCombo->setCurrentIndex(LogTypeCombo->findText(gContestType, Qt::MatchExactly));
        m_filling = false;

        if (Contests.RecordCount() == 0) return;
        ShowLogFiles(gContestType);
    });
}

void LogTypeSelectionDialog::BindContests() {
    // Opened as a Dynaset, unlike the Snapshot for the contest list, since CreateNewLog and
    // OpenExistingLog write through this recordset.
    Contests = NewLogDialogLogDb().OpenRecordset(QStringLiteral("SELECT * FROM ContestInstance order by startDate desc"),
                                     DBInterface::RecordsetKind::Dynaset);
    FillGrid();
}

void LogTypeSelectionDialog::FillGrid() {
    // Emptying and refilling the table can move its current cell; the flag keeps that from loading
    // a log halfway through.
    m_filling = true;
    ContestGrid->setRowCount(0);
    const QString dateFormat = TovoLoggerCommon::ShortDateFormat();
    int row = 0;
    // Table row n stands for recordset position n. SelectLog, ContestGrid_RowColChange and
    // OpenExistingLog rely on this, so the table must not be sorted or filtered on its own.
    ContestGrid->setRowCount(Contests.RecordCount());
    if (Contests.RecordCount() > 0) {
        for (Contests.MoveFirst(); !Contests.Eof(); Contests.MoveNext(), ++row) {
            const QDateTime start = DBInterface::SqlToDateTime(Contests.Field(QStringLiteral("StartDate")));
            ContestGrid->setItem(row, 0, new QTableWidgetItem(Contests.Field(QStringLiteral("ContestName")).toString()));
            ContestGrid->setItem(row, 1, new QTableWidgetItem(QLocale().toString(start.date(), dateFormat)));
            ContestGrid->setItem(row, 2, new QTableWidgetItem(Contests.Field(QStringLiteral("ContestID")).toString()));
        }
        // The loop ends past the last row; this puts the recordset back on a row whose fields can
        // be read.
        Contests.MoveFirst();
    }
    m_filling = false;
}

// Searches row by row and leaves the recordset on the row it finds. When nothing matches, the
// recordset stays on the last row and the caller has to choose another.
bool LogTypeSelectionDialog::SelectLog(int contestNr) {
    if (Contests.RecordCount() == 0) return false;
    for (int row = 0; row < Contests.RecordCount(); ++row) {
        Contests.SetAbsolutePosition(row);
        if (Contests.Field(QStringLiteral("ContestNR")).toInt() == contestNr) {
            // The flag silences the cell-change signal, so the log is loaded once, by the call
            // below, whether or not the cell really changed.
            m_filling = true;
            ContestGrid->setCurrentCell(row, 0);
            m_filling = false;
            ContestGrid_RowColChange();
            return true;
        }
    }
    return false;
}

bool LogTypeSelectionDialog::IsNewLogMode() const { return Option1[0]->isChecked(); }

void LogTypeSelectionDialog::Option1_Click(int index) {
    // Opening an existing log only swaps the frames; the fields keep what the selected grid row
    // put there. The new-log branch resets them instead.
    if (index == 1) {
        NewContest->hide();
        PreviousContest->show();
        Option1[0]->setChecked(false);
        Option1[1]->setChecked(true);
        return;
    }
    NewContest->show();
    PreviousContest->hide();
    Option1[1]->setChecked(false);
    // The two buttons share a parent and exclude each other, so checking one unchecks the other.
    // It has to happen before LogTypeCombo_Click, which asks IsNewLogMode whether to propose an
    // exchange.
    Option1[0]->setChecked(true);
    SentExchange->setText(DefaultSentExchange(QStringLiteral("DX")));
    Operators->setText(gStation ? gStation->MyCall() : QString());
    Soapbox->clear();
    // An empty score label is read as 0 by CopyFieldsToInstance, so a new log does not inherit the
    // score of the log shown before.
    ClaimedScore->clear();
    lblContacts->clear();
    SetModeCategoryFromContest();
    LogTypeCombo_Click();
}

// Each call builds a new rules object, apart from the station's current Contest, and initializes
// it before handing it out.
std::shared_ptr<IContest> LogTypeSelectionDialog::RulesOf(const QString& contestName) {
    std::shared_ptr<IContest> rules = Contest::CreateContestObject(contestName);
    rules->Initialize(std::make_shared<ContestPlugInAPI>());
    return rules;
}

QString LogTypeSelectionDialog::DefaultSentExchange(const QString& contestName) {
    if (contestName.isEmpty()) return QString();
    std::shared_ptr<IContest> rules = RulesOf(contestName);
    // A side effect to remember: asking for the default also renames m_working. The name is set
    // first because the rules are given m_working to work out the exchange. An empty name returns
    // before this and changes nothing.
    m_working->SetContestName(contestName);
    return rules->DefaultContestExchange(*m_working);
}

void LogTypeSelectionDialog::SetModeCategoryFromContest() {
    try {
        const QVariant mode = NewLogDialogLogDb().Scalar(QStringLiteral("select mode from Contest where name = ?"),
                                             {LogTypeCombo->currentText()});
        if (mode.isNull()) return;
        const QString text = mode.toString();
        // The mode list has no "BOTH", so that value is shown as "MIXED". A mode the list does not
        // hold leaves the selection unchanged, as SelectIn does nothing then.
        SelectIn(ModeCategory, text.toUpper() == QLatin1String("BOTH") ? QStringLiteral("MIXED") : text);
    } catch (const std::exception&) {
        // A contest without a row keeps the list as it is.
    }
}

void LogTypeSelectionDialog::LogTypeCombo_Click() {
    SetModeCategoryFromContest();
    SetUpSectionControls(LogTypeCombo->currentText());
    // Today's date in UTC. Each choice of a contest sets it again, so a date typed earlier is
    // replaced.
    StartDateText->setText(TovoLoggerCommon::FormatDate(CW::UtcNow()));
    // DefaultSentExchange also puts the chosen name into m_working. WorkingSubTypeName tests that
    // name for "QSOPARTY", so in new-log mode this must run before the Cabrillo version is looked
    // up.
    if (IsNewLogMode()) SentExchange->setText(DefaultSentExchange(LogTypeCombo->currentText()));
    const QString name = WorkingContestName();
    if (!name.isEmpty()) {
        ShowLogFiles(name);
        FillCategoryLists(DBInterface::GetCabrilloVersion(name, WorkingSubTypeName()));
    }
    const int index = LogTypeCombo->currentIndex();
    // The index is -1 when nothing is chosen; the range test covers that and a list of display
    // names shorter than the box.
    LogTypeCombo->setToolTip(index >= 0 && index < DisplayNames.size() ? DisplayNames[index] : QString());
}

void LogTypeSelectionDialog::LogTypeCombo_Typed() {
    if (m_filling) return;
    const int current = LogTypeCombo->currentIndex();
    const QString chosen = current >= 0 ? LogTypeCombo->itemText(current) : QString();
    const QString typed = LogTypeCombo->currentText().trimmed();
    // Nothing new was typed. This makes the method cheap to call again, from editingFinished and
    // once more from OkButton_Click.
    if (typed == chosen) return;
    // The contest of that key in any case, else the first whose key begins so; a key that no
    // contest has gives the box back to the contest chosen before.
    int index = typed.isEmpty() ? -1 : LogTypeCombo->findText(typed, Qt::MatchFixedString);
    // If the list holds CQWWCW and CQWWSSB, "cqwws" matches no whole key and takes CQWWSSB here,
    // while "cqww" takes whichever of the two comes first.
    if (index < 0 && !typed.isEmpty()) index = LogTypeCombo->findText(typed, Qt::MatchStartsWith);
    if (index < 0) {
        LogTypeCombo->setEditText(chosen);
        return;
    }
    LogTypeCombo->setCurrentIndex(index);
    // Needed even when the index stays the same: "fd" typed over the chosen "FD" would otherwise
    // stay in the box in lower case, and later comparisons with the key are case-sensitive.
    LogTypeCombo->setEditText(LogTypeCombo->itemText(index));
    // Typing the chosen contest's key again does not refill the fields, so the date and categories
    // already entered survive.
    if (index != current) LogTypeCombo_Click();
}

// A value that is not in the list leaves the current selection alone. Callers rely on this when
// they offer a default that only one Cabrillo version or an unnarrowed list knows.
void LogTypeSelectionDialog::SelectIn(QComboBox* list, const QString& item) {
    const int index = list->findText(item, Qt::MatchExactly);
    if (index >= 0) list->setCurrentIndex(index);
}

void LogTypeSelectionDialog::FillCategoryLists(const QString& cabrilloVersion) {
    // These controls are shown for version 3.0 and hidden for 2.0. Hiding does not clear them, and
    // CopyFieldsToInstance still reads the lists.
    const QList<QWidget*> version3 = {StationCategory,    lblStationCategory,     AssistedCategory,
                                      lblAssistedCategory, TransmitterCategory, lblTransmitterCategory,
                                      TimeCategory,       lblTimeCategory,        EditOffTimesButton};
    // A list the previous contest narrowed offers all its items again.
    for (const auto& [list, items] : m_narrowed) SetItems(list, items);
    // The restored lists include power, mode, station and others that the version branches below
    // do not refill, so this is the only place where they get their items back.
    m_narrowed.clear();
    // For a version other than "2.0" and "3.0" neither branch runs, and the lists and their
    // visibility stay as the previous contest left them.
    if (cabrilloVersion == QLatin1String("2.0")) {
        SetItems(OperatorCategory, kOperatorItems);
        SetItems(BandCategory, kBandItems2);
        SetItems(OverlayCategory, kOverlayItems2);
        for (QWidget* w : version3) w->hide();
    } else if (cabrilloVersion == QLatin1String("3.0")) {
        SetItems(OperatorCategory, kOperatorItems3);
        SetItems(BandCategory, kBandItems3);
        SetItems(OverlayCategory, kOverlayItems3);
        for (QWidget* w : version3) w->show();
    }
    // An existing log gets its categories from its own row in ContestGrid_RowColChange, so no
    // defaults are set.
    if (!IsNewLogMode()) return;
    // The categories the contest asks for: a new log starts with them, and a list whose other
    // values the contest's rules refuse offers nothing else.
    const QString contestName = WorkingContestName();
    m_working->SetContestName(contestName);
    const std::vector<EntryCategory> asked =
        contestName.isEmpty() ? std::vector<EntryCategory>{} : RulesOf(contestName)->EntryCategories(*m_working);
    for (const EntryCategory& category : asked) {
        auto* list = findChild<QComboBox*>(category.list);
        // category.list is the object name of a combo box. An unknown name is skipped, and a
        // category that is not marked "only" just sets a starting value further down.
        if (!list || !category.only) continue;
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        // The items are saved before SetItems replaces them, so that the next call can put the
        // whole list back.
        m_narrowed.emplace_back(list, items);
        SetItems(list, {category.value});
    }
    // Version 2.0 puts assistance into the operator category, while 3.0 has a list of its own for
    // it. Together with the "ASSISTED" default below, a new log starts as assisted under both.
    SelectIn(OperatorCategory, cabrilloVersion == QLatin1String("2.0") ? QStringLiteral("SINGLE-OP-ASSISTED")
                                                                       : QStringLiteral("SINGLE-OP"));
    SelectIn(BandCategory, QStringLiteral("ALL"));
    SelectIn(PowerCategory, QStringLiteral("HIGH"));
    SelectIn(OverlayCategory, QStringLiteral("N/A"));
    SelectIn(StationCategory, QStringLiteral("FIXED"));
    SelectIn(AssistedCategory, QStringLiteral("ASSISTED"));
    SelectIn(TransmitterCategory, QStringLiteral("ONE"));
    SelectIn(TimeCategory, QStringLiteral("N/A"));
    // Applied last so that the contest's own values win over the general defaults. A narrowed list
    // has lost its selection, and a default it does not contain cannot restore it; this step
    // selects its one item.
    for (const EntryCategory& category : asked)
        if (auto* list = findChild<QComboBox*>(category.list)) SelectIn(list, category.value);
}

void LogTypeSelectionDialog::ContestGrid_RowColChange() {
    CommonWithVemb::Guard(this, "ContestGrid_RowColChange", [&] {
        if (Contests.RecordCount() == 0) return;
        const int row = ContestGrid->currentRow();
        // The recordset must stand on the grid's row before FromRow copies the fields out of it.
        if (row >= 0 && row < Contests.RecordCount()) Contests.SetAbsolutePosition(row);
        m_working->FromRow(Contests);
        const ContestInstance& log = *m_working;
        // Runs one step and drops its exception, so that a failure in one group of controls, such
        // as the section lists, does not keep the others from being shown.
        auto ignoring = [](auto&& step) {
            try {
                step();
            } catch (const std::exception&) {
            }
        };
        // Must come before the stored categories are selected: it puts in the items of the log's
        // Cabrillo version, and SelectIn can only choose what is there. The operator, band and
        // overlay lists are blank after it, so a stored value they do not know stays blank and OK
        // will ask for it.
        ignoring([&] { FillCategoryLists(DBInterface::GetCabrilloVersion(log.ContestName(), log.SubType())); });
        ignoring([&] { SetUpSectionControls(log.ContestName()); });
        ignoring([&] {
            SelectIn(OperatorCategory, log.OperatorCategory());
            SelectIn(BandCategory, log.BandCategory());
            SelectIn(PowerCategory, log.PowerCategory());
            SelectIn(ModeCategory, log.ModeCategory());
            SelectIn(OverlayCategory, log.OverlayCategory());
            SelectIn(StationCategory, log.StationCategory());
            SelectIn(AssistedCategory, log.AssistedCategory());
            SelectIn(TransmitterCategory, log.TransmitterCategory());
            SelectIn(TimeCategory, log.TimeCategory());
            ClaimedScore->setText(VB::NumberText(log.ClaimedScore()));
            SentExchange->setText(log.SentExchange().trimmed());
            Operators->setText(log.Operators());
            Soapbox->setPlainText(log.Soapbox());
        });
        // Outside the tolerant steps: an exception from here on goes to the Guard around the whole
        // method.
        lblContacts->setText(QString::number(log.NumContacts()) + QStringLiteral(" Contacts"));
        ShowLogFiles(log.ContestName());
    });
}

QString LogTypeSelectionDialog::WorkingContestName() const {
    // In new-log mode this is the text in the box, which may be a key only half typed;
    // LogTypeCombo_Typed settles it on a listed contest.
    return IsNewLogMode() ? LogTypeCombo->currentText() : m_working->ContestName();
}

QString LogTypeSelectionDialog::WorkingSubTypeName() const {
    if (m_working->ContestName() != QLatin1String("QSOPARTY")) return QString();
    // With no section chosen the index is -1, and itemText gives an empty string.
    return IsNewLogMode() ? SectionCombo->itemText(SectionCombo->currentIndex()) : m_working->SubType();
}

QString LogTypeSelectionDialog::GridContestName() const {
    const int row = ContestGrid->currentRow();
    // Empty when no row is selected; OkButton_Click then skips the check against the contest's
    // rules.
    if (row < 0 || !ContestGrid->item(row, 0)) return QString();
    return ContestGrid->item(row, 0)->text();
}

// ================================================================ OK and Cancel

void LogTypeSelectionDialog::OkButton_Click() {
    CommonWithVemb::Guard(this, "OkButton_Click", [&] {
        // A key typed and not yet taken (OK by its shortcut, the box still in focus) counts.
        LogTypeCombo_Typed();
        const bool newLog = IsNewLogMode();
        // Shows the reason and puts the focus on the field to correct. It does not end the check,
        // so each caller returns right after it and the dialog stays open.
        auto refuse = [&](const QString& text, QWidget* focus) {
            MsgBox(text, vbCritical, kReenter, this);
            focus->setFocus();
        };
        if (newLog) {
            try {
                // Only tests that the date can be read; the result is dropped and CreateNewLog
                // converts the text again.
                VB::CDate(StartDateText->text());
            } catch (const std::exception&) {
                refuse(QStringLiteral("Invalid date: ") + StartDateText->text(), StartDateText);
                return;
            }
            // For this contest the two values replace the operator's choice on each OK. "MULTI-OP"
            // exists only in the version 3.0 list, so under 2.0 the operator category stays as it
            // is.
            if (LogTypeCombo->currentText() == QLatin1String("FD")) {
                SelectIn(OperatorCategory, QStringLiteral("MULTI-OP"));
                SelectIn(TransmitterCategory, QStringLiteral("UNLIMITED"));
            }
        }
        // Required for both Cabrillo versions. A list is blank when SetItems refilled it and no
        // item has been selected since.
        const std::pair<QComboBox*, const char*> required[] = {
            {OperatorCategory, "Invalid Operator Category: "}, {BandCategory, "Invalid Band Category: "},
            {PowerCategory, "Invalid Power Category: "},       {ModeCategory, "Invalid Mode Category: "},
            {OverlayCategory, "Invalid Overlay Category: "}};
        for (const auto& [list, text] : required)
            if (list->currentText().isEmpty()) {
                refuse(QString::fromLatin1(text) + list->currentText(), list);
                return;
            }
        const QString version = DBInterface::GetCabrilloVersion(WorkingContestName(), WorkingSubTypeName());
        // Compared as text: "3.0" sorts after "2.0" and an empty version before it, so the four
        // further lists are required only when they are on show.
        if (QString::compare(version, QLatin1String("2.0")) > 0) {
            const std::pair<QComboBox*, const char*> required3[] = {
                {TransmitterCategory, "Invalid transmitter Category: "},
                {StationCategory, "Invalid Station Category: "},
                {AssistedCategory, "Invalid Assisted Category: "},
                {TimeCategory, "Invalid Time Category: "}};
            for (const auto& [list, text] : required3)
                if (list->currentText().isEmpty()) {
                    refuse(QString::fromLatin1(text) + list->currentText(), list);
                    return;
                }
        }
        // A placeholder the new log proposed ("Your Oblast", "Department"), a value the contest
        // would refuse from another station and an empty exchange where the contest's stations
        // send one never go out: the operator is told what to put in the box in front of him,
        // when the log is made and each time it is opened.
        const QString checkedContest = newLog ? LogTypeCombo->currentText() : GridContestName();
        // "ROVER" can be chosen in the operator list of version 2.0 or in the station list, so
        // both are looked at. It lifts the check against the contest's rules, but not the
        // own-position check further down.
        const bool rover = OperatorCategory->currentText().contains(QLatin1String("ROVER")) ||
                           StationCategory->currentText().contains(QLatin1String("ROVER"));
        if (!checkedContest.isEmpty() && !rover) {
            // The check is given m_working along with the rules, so a new log needs the name in it
            // by now; an existing log already has it from its row.
            if (newLog) m_working->SetContestName(checkedContest);
            const QString refusal = SentExchangeCheck::Refusal(*RulesOf(checkedContest), *m_working,
                                                               SentExchange->text(), SentExchangeCheck::kThisDialogsBox);
            if (!refusal.isEmpty()) {
                refuse(refusal, SentExchange);
                return;
            }
        }
        // A contest that reckons its points from the own position opens no log without one.
        if (const QString noPosition = OwnPosition::Refusal(checkedContest, SentExchange->text()); !noPosition.isEmpty()) {
            refuse(noPosition, SentExchange);
            return;
        }
        // An empty sent exchange is refused where the chosen contest asks this station for one:
        // where it sends a report only it is the log's.
        if (newLog && SentExchange->text().isEmpty() && !LogTypeCombo->currentText().startsWith(QLatin1String("DX")) &&
            !DefaultSentExchange(LogTypeCombo->currentText()).isEmpty()) {
            refuse(QStringLiteral("Invalid SentExchange: ") + SentExchange->text(), SentExchange);
            return;
        }
        // The flag alone opens nothing: the checks below can still refuse, and RunLogDialog also
        // requires the dialog to end as accepted.
        gLogDialogAccepted = true;
        const QString gridName = GridContestName();
        // An existing log may keep an empty exchange if its contest proposes none or its name
        // begins with "DX". With no grid row selected there is no contest to ask, and the empty
        // exchange is refused.
        if (!newLog && SentExchange->text().isEmpty() && !gridName.startsWith(QLatin1String("DX")) &&
            (gridName.isEmpty() || !DefaultSentExchange(gridName).isEmpty())) {
            refuse(QStringLiteral("Invalid SentExchange: "), SentExchange);
            return;
        }
        if (Operators->text().isEmpty()) {
            refuse(QStringLiteral("Invalid Operators: "), Operators);
            return;
        }
        // Only QSOPARTY keeps a sub type from the section box. This has to come before
        // CreateNewLog, which gives EARTTY and EAPSK the sub type "EA" afterwards.
        if (m_working->ContestName() != QLatin1String("QSOPARTY")) m_working->SetSubType(QString());
        if (newLog)
            CreateNewLog();
        else
            OpenExistingLog();
    });
}

// Shared by both ways out of the dialog. It leaves out the name, start date, sub type and number,
// which CreateNewLog sets itself and an existing log already has.
void LogTypeSelectionDialog::CopyFieldsToInstance() {
    ContestInstance& w = *m_working;
    w.SetOperatorCategory(OperatorCategory->currentText());
    w.SetBandCategory(BandCategory->currentText());
    w.SetPowerCategory(PowerCategory->currentText());
    w.SetModeCategory(ModeCategory->currentText());
    w.SetOverlayCategory(OverlayCategory->currentText());
    w.SetStationCategory(StationCategory->currentText());
    w.SetAssistedCategory(AssistedCategory->currentText());
    w.SetTransmitterCategory(TransmitterCategory->currentText());
    w.SetTimeCategory(TimeCategory->currentText());
    // The score goes back from the label's text to a number; an empty label gives 0.
    w.SetClaimedScore(LeadingNumber(ClaimedScore->text()));
    w.SetSentExchange(SentExchange->text());
    w.SetOperators(Operators->text());
    w.SetSoapbox(Soapbox->toPlainText());
}

void LogTypeSelectionDialog::CreateNewLog() {
    const QString name = LogTypeCombo->currentText();
    gContestType = name;
    ContestInstance& w = *m_working;
    w.SetContestName(name);
    if (name == QLatin1String("EARTTY") || name == QLatin1String("EAPSK")) w.SetSubType(QStringLiteral("EA"));
    w.SetStartDate(VB::CDate(StartDateText->text()));
    CopyFieldsToInstance();
    // The number is drawn before the row is written, since ToRow writes m_working as it stands.
    // The settings, the recent list and the station all use the same number afterwards.
    w.SetContestNR(DBInterface::NextContestNR());
    // AddNew starts the row that ToRow then fills. If either throws, the Guard in OkButton_Click
    // ends the method, and the settings and the recent list still name the previous log.
    Contests.AddNew();
    w.ToRow(&Contests);

    CommonWithVemb::SaveSetting(QStringLiteral("Contest Type"), name);
    CommonWithVemb::SaveSetting(QStringLiteral("Contest NR"), w.ContestNR());
    TovoLoggerCommon::AddRecentContest(name, TovoLoggerCommon::RecentContestDateText(w.StartDate()),
                                       DBInterface::gDatabaseName, QString::number(w.ContestNR()));
    if (gTovoInterface && gTovoInterface->IsBroadcastAppInfo()) BroadcastAppInfo();
    if (name == QLatin1String("QSOPARTY"))
        MsgBox(QsoPartyMessage(), vbOKOnly, QStringLiteral("Current QSO Party Configuration"), this);
    ShowLoading(name);
    if (gStation) {
        // RunLogDialog gives up when the station has no contest or no log, so missing ones are
        // created here, for instance on the first log of a session.
        if (!gStation->CurrentContest()) gStation->SetCurrentContest(std::make_shared<Contest>());
        if (!gStation->CurrentContestInstance()) gStation->SetCurrentContestInstance(std::make_shared<ContestInstance>());
        gStation->CurrentContest()->Setname(name);
        // The station receives only the name and the number here; RunLogDialog reads both back and
        // passes them to ContestChanged. OpenExistingLog hands over m_working itself instead.
        gStation->CurrentContestInstance()->SetContestNR(w.ContestNR());
    }
    Finish();
}

void LogTypeSelectionDialog::OpenExistingLog() {
    // Without a log there is no row to edit; the dialog stays open so that one can be created.
    if (Contests.RecordCount() == 0) {
        MsgBox(QStringLiteral("You must create a contest before exiting."), vbOKOnly, {}, this);
        return;
    }
    const int row = ContestGrid->currentRow();
    // Edit and ToRow work on the recordset's current row. Without this line the fields could be
    // written over a different log from the one selected in the grid.
    if (row >= 0 && row < Contests.RecordCount()) Contests.SetAbsolutePosition(row);
    gContestType = Contests.Field(QStringLiteral("ContestName")).toString();
    CopyFieldsToInstance();
    Contests.Edit();
    m_working->ToRow(&Contests);
    // The station shares this very object from now on, so a later change to m_working also changes
    // the station's current log.
    if (gStation) gStation->SetCurrentContestInstance(m_working);

    CommonWithVemb::SaveSetting(QStringLiteral("Contest Type"), gContestType);
    CommonWithVemb::SaveSetting(QStringLiteral("Contest NR"), m_working->ContestNR());
    TovoLoggerCommon::AddRecentContest(gContestType, TovoLoggerCommon::RecentContestDateText(m_working->StartDate()),
                                       DBInterface::gDatabaseName, QString::number(m_working->ContestNR()));
    if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) BroadcastAppInfo();
    ShowLoading(gContestType);
    if (gStation) {
        if (!gStation->CurrentContest()) gStation->SetCurrentContest(std::make_shared<Contest>());
        gStation->CurrentContest()->Setname(gContestType);
        gStation->CurrentContestInstance()->SetContestNR(m_working->ContestNR());
    }
    Finish();
}

void LogTypeSelectionDialog::ShowLoading(const QString& contestName) {
    lblLoading->setText(QStringLiteral("Loading ") + contestName);
    lblLoading->show();
    // repaint draws at once. The update that show asks for would wait for the event loop, and
    // Finish closes the dialog right after this.
    repaint();
}

void LogTypeSelectionDialog::Finish() {
    // Set before the dialog closes, so that a reject arriving afterwards returns without doing
    // anything.
    m_finished = true;
    QDialog::accept();
}

void LogTypeSelectionDialog::CancelButton_Click() { reject(); }

void LogTypeSelectionDialog::reject() {
    // Closing the window and pressing Escape arrive here as well as the Cancel button; once the
    // dialog has finished, they must not change its result.
    if (m_finished) return;
    if (!CancelButton->isEnabled()) {
        // A log was deleted: the dialog closes only through OK, which opens or creates a log.
        OkButton_Click();
        // OkButton_Click sets m_finished only when a log was created or opened. If a check
        // refused, the dialog closes as rejected, and RunLogDialog returns false.
        if (!m_finished) {
            m_finished = true;
            QDialog::reject();
        }
        return;
    }
    if (m_working->ContestName() != QLatin1String("QSOPARTY")) m_working->SetSubType(QString());
    m_finished = true;
    QDialog::reject();
}

bool LogTypeSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ContestGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteCurrentLog();
        // Returning true keeps the key from the table. The filter is installed on the grid alone,
        // so Delete still edits text in the other fields.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ app info and QSO parties

QString LogTypeSelectionDialog::AppInfoDocument() const {
    using TovoLoggerCommon::XmlEscaped;
    // The database and contest names are free text and may hold characters such as "&", so they
    // are escaped; the number needs no escaping.
    return QStringLiteral("<?xml version=\"1.0\"?>") + kCrLf + QStringLiteral("<appinfo>") + kCrLf +
           QStringLiteral("\t<dbname>") + XmlEscaped(DBInterface::gDatabaseName) + QStringLiteral("</dbname>") +
           kCrLf + QStringLiteral("\t<contestnr>") + QString::number(m_working->ContestNR()) +
           QStringLiteral("</contestnr>") + kCrLf + QStringLiteral("\t<contestname>") +
           XmlEscaped(m_working->ContestName()) + QStringLiteral("</contestname>") + kCrLf +
           QStringLiteral("</appinfo>") + kCrLf;
}

void LogTypeSelectionDialog::BroadcastAppInfo() {
    if (gTovoInterface) gTovoInterface->BroadcastApp(AppInfoDocument());
}

// Works out whether the station counts as in-state for the chosen party and words the message to
// match. It reads m_working and gStation, so CreateNewLog calls it after the sub type is settled;
// without a station the call, state, section and prefix are simply empty.
QString LogTypeSelectionDialog::QsoPartyMessage() const {
    const QString section = gStation ? gStation->ARRLSection().trimmed() : QString();
    const QString state = gStation ? gStation->MyState() : QString();
    const auto country = gStation ? gStation->MyCountry() : nullptr;
    const QString prefix = country ? country->CountryPrefix() : QString();
    const QString subType = m_working->SubType();
    QString sectionClause = state.isEmpty() ? QStringLiteral("  and your ARRL Section is 'Blank'.")
                                            : QStringLiteral("  and your ARRL Section is  '") + section +
                                                  QStringLiteral("'.");
    // Exact, case-sensitive comparison with a short list of codes; an empty state or prefix
    // matches none of them.
    auto in = [](const QString& s, std::initializer_list<const char*> set) {
        for (const char* one : set)
            if (s == QLatin1String(one)) return true;
        return false;
    };
    const QString inState = QStringLiteral("an IN-STATE"), outOfState = QStringLiteral("an OUT-OF-STATE");
    QString word;
    // Parties that span several states have fixed lists. With sub type "7QP" a station in OR gets
    // "an IN-STATE", one in CA "an OUT-OF-STATE".
    if (subType == QLatin1String("7QP")) {
        word = in(state, {"WA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ"}) ? inState : outOfState;
    } else if (subType == QLatin1String("MAQP")) {
        word = in(state, {"DE", "NJ", "MD", "DC", "NY", "PA", "VA", "WV"}) ? inState : outOfState;
    } else if (subType == QLatin1String("MARAC")) {
        word = in(prefix, {"K", "KL", "KH6"}) ? inState : outOfState;
    } else if (subType == QLatin1String("MCC")) {
        // This party goes by the section, not the state. The prefixes CY0 and CY9 count as
        // in-state whatever the section is, so the sentence about the section is dropped for them.
        word = section == QLatin1String("MAR") ? inState : outOfState;
        if (in(prefix, {"CY0", "CY9"})) {
            word = inState;
            sectionClause.clear();
        }
    } else if (subType == QLatin1String("NEWE")) {
        word = in(state, {"CT", "MA", "RI", "VT", "NH", "ME"}) ? inState : outOfState;
    } else if (subType == QLatin1String("IN7QPNE")) {
        // The states of the 7QP and NEWE lists plus IN. Here the message says whether the choice
        // of party fits the station, not whether it is in-state: a station in one of these states
        // reads "an INCORRECT participant", others "a correct" one.
        word = in(state, {"WA", "OR", "MT", "ID", "NV", "UT", "WY", "AZ", "CT", "MA", "RI", "VT", "NH", "ME", "IN"})
                   ? QStringLiteral("an INCORRECT")
                   : QStringLiteral("a correct");
    } else {
        // A party of a single state uses the state's code as its sub type, so "OH" is in-state
        // only for a station whose state is OH.
        word = subType == state ? inState : outOfState;
    }
    return QStringLiteral("You are entering this QSO Party as ") + word + QStringLiteral(" participant because") +
           kCrLf + QStringLiteral(" your station callsign (") + (gStation ? gStation->MyCall() : QString()) +
           QStringLiteral(") country prefix is  '") + prefix + QStringLiteral("'") + sectionClause + kCrLf + kCrLf +
           QStringLiteral("If this is not correct, change your Callsign and/or ARRL Section with Config, Change Your "
                          "Station Data. ");
}

// ================================================================ commands

namespace DialogCommands {

namespace {

// mode is the index of the option button: 0 starts a new log, 1 opens an existing one. The result
// tells whether a log was chosen; it stays true even if ContestChanged fails inside the Guard.
bool RunLogDialog(int mode, QWidget* parent) {
    gSuspendRadioTimeout = true;
    LogTypeSelectionDialog dialog(parent);
    // Comes after the constructor, because Form_Load sets a mode of its own.
    dialog.Option1_Click(mode);
    const bool accepted = dialog.exec() == QDialog::Accepted && gLogDialogAccepted;
    if (!accepted || !gStation) return false;
    const auto contest = gStation->CurrentContest();
    const auto log = gStation->CurrentContestInstance();
    if (!contest || !log) return false;
    // The station changes contest only after the dialog has ended, using the name and number that
    // CreateNewLog or OpenExistingLog left in it.
    CommonWithVemb::Guard("EntryWindow", mode == 0 ? "mnu_FileNew_Click" : "mnu_FileOpen_Click",
                          [&] { gStation->ContestChanged(contest->name(), log->ContestNR()); });
    return true;
}

}  // namespace

bool NewLog(QWidget* parent) { return RunLogDialog(0, parent); }
bool OpenLog(QWidget* parent) { return RunLogDialog(1, parent); }

}  // namespace DialogCommands
