#include "entry/send_cw_window.h"
#include "entry/entry_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "core/globals.h"
#include "core/help_pages.h"
#include "app/program_startup.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "network/spot_filter.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "tests/support/program_state_fixture.h"
#include "windows/hidden_main_window.h"

using Platform::FileDialogRecorder;
using Platform::MsgBoxRecorder;

namespace {

// One line of the expected tree. The rows are compared by position, so a new menu item needs its
// row at the same place in the table. A key that is merely spelled out in the caption, such as
// Alt+F4 in the Exit item, leaves shortcut empty, because the action itself carries no shortcut.
struct Row {
    int level;
    const char* name;
    // -1 marks an item without an Index property, which keeps it apart from element 0 of a control
    // array.
    int index;
    // Kept with its ampersands as Qt stores them: a single one marks the access key and a double
    // one shows as a plain ampersand. A separator is listed as "-".
    const char* caption;
    const char* shortcut;
};

// The menu tree as the operator sees it after the window's load: level, control name, index in
// its control array, caption and shortcut. %DB% stands for the open database's path.
const Row kExpectedTree[] = {
    {0, "mnu_File", -1, "&File", ""},
    {1, "mnuSetLogType", -1, "New Log in Database: %DB%", ""},
    {1, "mnu_FileOpenLog", -1, "Open Log in Database: %DB%", ""},
    {1, "mnu_FileDash", -1, "-", ""},
    {1, "mnu_FileCreate", -1, "New Database...", ""},
    {1, "mnu_FileOpen", -1, "&Open Database...", ""},
    {1, "mnu_FileCopyDatabase", -1, "Copy (and Compact) Database...", ""},
    {1, "mnu_ExportLog", -1, "Copy This Contest to Another Database...", ""},
    {1, "mnu_RepairCorruptDatabase", -1, "Repairing a corrupted database (Internet)", ""},
    {1, "mnu_FileDash3", -1, "-", ""},
    {1, "mnu_FileExportCabrillo", -1, "Generate Cabrillo File", ""},
    {1, "mnu_FileImport", -1, "Import", ""},
    {2, "mnu_FileImportADIF", -1, "Import ADIF from file...", ""},
    {2, "mnu_FileImportDynamic", 0, "Import Call History...", ""},
    {2, "mnu_FileImportDynamic", 1, "Import Packet/Telnet Buttons from file...", ""},
    {2, "mnu_FileImportDynamic", 2, "Import Telnet Clusters...", ""},
    {2, "mnu_FileImportDynamic", 3, "Import Blacklisted Calls from file...", ""},
    {2, "mnu_FileImportStateAndProvince", -1, "Import State and Province Abbreviations...", ""},
    {2, "mnufileimport", -1, "Import Function Keys from File", ""},
    {3, "mnu_ImportFunctionkeysfromFile", 0, "SSB Function Keys...", ""},
    {3, "mnu_ImportFunctionkeysfromFile", 1, "CW Function Keys...", ""},
    {3, "mnu_ImportFunctionkeysfromFile", 2, "Digital Function Keys...", ""},
    {2, "mnu_FileImportTransactionLog", -1, "Recover QSOs from a Transaction Log...", ""},
    {1, "mnu_FileExport", -1, "Export", ""},
    {2, "mnu_FileExportADIFNone", -1, "Export ADIF to file", ""},
    {3, "mnu_FileExportADIF", -1, "Export ADIF to file...", ""},
    {3, "mnu_FileExportADIFByDate", -1, "Export ADIF to file by date...", ""},
    {3, "mnu_FileExportADIFByDateAll", -1, "Export ADIF to file by date from ALL contests...", ""},
    {3, "mnu_FileExportADIFByStationNr", -1, "Export ADIF by Multi-User Station Number...", ""},
    {2, "mnu_FileExportToFile", -1, "Export to File (Generic)", ""},
    {3, "mnu_FileExportToFileByTime", -1, "Export to File (Generic), order by QSO Time (normal)...", ""},
    {3, "mnu_FileExportToFileByBand", -1, "Export to File (Generic), order by Band...", ""},
    {2, "mnu_FileExportREG1TESTByBand", -1, "Export EDI to file by band...", ""},
    {2, "mnu_FilePrintScoreSummary", -1, "Print Score Summary to File...", ""},
    {2, "mnu_FileExportDynamic", 0, "Export Call History...", ""},
    {2, "mnu_FileExportDynamic", 1, "Export Packet/Telnet Buttons to file...", ""},
    {2, "mnu_FileExportDynamic", 2, "Export Telnet Clusters...", ""},
    {2, "mnu_FileExportDynamic", 3, "Export Blacklisted Calls...", ""},
    {2, "mnuexport", -1, "Export Function Keys to File", ""},
    {3, "mnu_ExportFunctionkeystoFile", 0, "SSB Function Keys...", ""},
    {3, "mnu_ExportFunctionkeystoFile", 1, "CW Function Keys...", ""},
    {3, "mnu_ExportFunctionkeystoFile", 2, "Digital Function Keys...", ""},
    {1, "mnu_dash9", -1, "-", ""},
    {1, "mnu_FileContests", 0, "1", ""},
    {1, "mnu_FileContests", 1, "2", ""},
    {1, "mnu_FileContests", 2, "3", ""},
    {1, "mnu_FileContests", 3, "4", ""},
    {1, "mnu_FileContests", 4, "5", ""},
    {1, "mnu_FileContests", 5, "6", ""},
    {1, "mnu_FileContests", 6, "7", ""},
    {1, "mnu_FileContests", 7, "8", ""},
    {1, "mnu_FileContests", 8, "9", ""},
    {1, "mnu_FileDash2", -1, "-", ""},
    {1, "mnu_FileExit", -1, "&Exit                  Alt+F4", ""},
    {0, "mnu_Edit", -1, "&Edit", ""},
    {1, "mnu_EditWipe", -1, "&Wipe Out Entry Fields", "Ctrl+W"},
    {1, "mnu_Separator", -1, "-", ""},
    {1, "mnu_EditLastContact", -1, "Edit Last Contact", "Ctrl+Y"},
    {1, "mnu_EditNote", -1, "Add a Note to Last/Current Contact", "Ctrl+N"},
    {1, "mnu_EditCurrentContact", -1, "Edit Current Contact", ""},
    {1, "mnu_EditQuickEditBack", -1, "Quick Edit Previous Contacts (Back)", "Ctrl+Q"},
    {1, "mnu_EditQuickEditFwd", -1, "Quick Edit Previous  Contacts (Forward)", "Ctrl+A"},
    {1, "mnu_ToolsBumpNR", -1, "Increase Received NR by 1", "Ctrl+U"},
    {1, "mnu_Separator2", -1, "-", ""},
    {1, "mnu_EditFind", -1, "Find/Find Again", "Ctrl+F"},
    {0, "mnu_View", -1, "&View", ""},
    {1, "mnu_ViewMaxRates", -1, "Max Rates", ""},
    {1, "mnu_ViewOffTimes", -1, "Off Times", ""},
    {1, "mnu_ViewRuns", -1, "Runs", ""},
    {1, "mnu_ViewSuspectCalls", -1, "Suspect Calls", ""},
    {1, "mnu_ViewSuspectZones", -1, "Suspect Zones", ""},
    {1, "mnu_ViewVaryingZones", -1, "Varying Zones", ""},
    {1, "mnu_ViewPassedQSOs", -1, "Passed QSOs", ""},
    {1, "mnu_ViewCrossCheck", -1, "Cross Check Exchanges", ""},
    {1, "mnu_UniqueCalls", -1, "Unique Calls not in Master.dta", ""},
    {1, "mnu_ViewNotes", -1, "Notes", ""},
    {1, "mnu_Statistics", -1, "Statistics", ""},
    {1, "mnu_dash", -1, "-", ""},
    {1, "mnu_ShowArray", 0, "Show Last 10 Spots", ""},
    {1, "mnu_ShowArray", 1, "Show Buck/Packet", ""},
    {1, "mnu_ShowArray", 2, "Show Station", ""},
    {1, "mnu_ShowArray", 3, "Show QSL/Packet", ""},
    {1, "mnu_ShowArray", 4, "Show Sunrise/Sunset", ""},
    {1, "mnu_ShowArray", 5, "SH/DX Current Call or Spot", ""},
    {1, "mnu_Dash2", -1, "-", ""},
    {1, "mnu_ViewBuckInternet", -1, "Show QRZ (Internet)", ""},
    {1, "mnu_ViewGoogle", -1, "Show Google (Internet)", ""},
    {1, "mnu_ViewShowBuckLocal", -1, "Show Buck (Local)", ""},
    {1, "mnu_Dash16", -1, "-", ""},
    {1, "mnu_ViewSetFont", -1, "Set Font", ""},
    {0, "mnu_Tools", -1, "Tools", ""},
    {1, "mnu_ToolsRescoreContest", -1, "Rescore Current Contest", ""},
    {1, "mnu_ToolsRescoreLastNHours", -1, "Rescore last N Hours", ""},
    {1, "mnu_ReloadMasterDTA", -1, "Download Latest Check Partial file (Master.DTA) (Internet)", ""},
    {1, "mnuToolTune", -1, "Tune (CW mode)", "Ctrl+T"},
    {1, "mnu_ToolsDash1", -1, "-", ""},
    {1, "mnu_DownloadManualPdf", -1, "Download latest Tovo Logger pdf manual (Internet)", ""},
    {1, "mnu_DownloadCTYDAT", -1, "Download latest country file (wl_cty.dat) (Internet)", ""},
    {1, "mnu_ReloadCTYDAT", -1, "Import country list from downloaded file", ""},
    {1, "mnu_ToolsAddCallToCountry", -1, "Add call to country", ""},
    {1, "mnu_ToolsBeacon", -1, "Tune to beacon for this band  (20m - 10m)", ""},
    {1, "mnu_dashT3", -1, "-", ""},
    {1, "mnu_ToolsUpdateCallHistory", 0, "Update Call History with Current Log", ""},
    {1, "mnu_ToolsUpdateCallHistory", 1, "Clear Call History then Update with Current Log", ""},
    {1, "mnu_dashT2", -1, "-", ""},
    {1, "mnu_TurnRotor", -1, "Turn Rotor                                             Alt+J", ""},
    {1, "mnu_StopRotor", -1, "Stop Rotor                                             Ctrl+Alt+J", ""},
    {1, "mnu_ToolsPacketWindow", -1, "Packet Window Tools", ""},
    {1, "mnu_ProgExecLogging", -1, "Program Execution Logging (debugging only)", ""},
    {2, "mnu_TraceConfig", 1, "Disable", ""},
    {2, "mnu_TraceConfig", 2, "All", ""},
    {2, "mnu_TraceConfig", 3, "Available Window", ""},
    {2, "mnu_TraceConfig", 4, "Bandmap Window", ""},
    {2, "mnu_TraceConfig", 5, "Check Partial Window", ""},
    {2, "mnu_TraceConfig", 6, "Digital", ""},
    {2, "mnu_TraceConfig", 7, "General", ""},
    {2, "mnu_TraceConfig", 8, "Info Window", ""},
    {2, "mnu_TraceConfig", 9, "Log", ""},
    {2, "mnu_TraceConfig", 10, "Multi Window", ""},
    {2, "mnu_TraceConfig", 11, "Packet & Telnet Window", ""},
    {2, "mnu_TraceConfig", 12, "Performance", ""},
    {2, "mnu_TraceConfig", 13, "Radio Control", ""},
    {2, "mnu_TraceConfig", 14, "Score Window", ""},
    {1, "mnu_ToolsSaveWindowPositions", -1, "Save Window Positions", ""},
    {1, "mnu_ToolsRestoreWindowPositions", -1, "Restore Window Positions", ""},
    {0, "mnu_Config", -1, "&Config", ""},
    {1, "mnu_ToolsConfigure", -1, "Configure Ports, Mode Control, Audio, Other", ""},
    {1, "mnu_ToolsChangeStation", -1, "Change Your Station Data", ""},
    {1, "mnu_ConfigChangeSubBands", -1, "Change Band Plan", ""},
    {2, "mnu_ChangeSubBands", 0, "CW Sub Bands", ""},
    {2, "mnu_ChangeSubBands", 1, "SSB Sub Bands", ""},
    {2, "mnu_ChangeSubBands", 2, "Digital Sub Bands", ""},
    {1, "mnu_ConfigClearSettings", -1, "Clear INI file settings", ""},
    {1, "mnu_ConfigFindAllWindows", -1, "Find all windows (move to within 800 x 600) ", ""},
    {1, "mnu_ConfigDash1", -1, "-", ""},
    {1, "mnu_EnterSendsMessages", -1, "Enter Sends Message (ESM mode)", "Ctrl+M"},
    {1, "mnu_ConfigSpotAllQs", -1, "Spot all S&&P QSO's", ""},
    {1, "mnu_ConfigSpotAllCallsLocally", -1, "QSYing wipes the call && spots QSO in bandmap (S&&P)", ""},
    {1, "mnu_ConfigDoNotRunCq", -1, "Do Not Automatically Switch to Run on CQ Frequency", ""},
    {1, "mnu_ConfigShowNonWorkableSpots", -1, "Show Non-Workable Spots in Bandmap", ""},
    {1, "mnu_ConfigResetRx", -1, "Reset RX freq to TX when QSO is logged (RUN && Split)", ""},
    {1, "mnu_ConfigDualRx", -1, "Dual Rx always on", ""},
    {1, "mnu_ConfigCQRepeat", -1, "CQ Repeat                                           Alt+R", ""},
    {1, "mnu_ConfigRepeatTime", -1, "Set CQ repeat time ", "Ctrl+R"},
    {1, "mnu_ConfigAutoSendThreshold", -1, "CW AutoSend Threshold", ""},
    {1, "mnu_ConfigCallHistoryLookup", -1, "Call History Lookup", ""},
    {1, "mnu_FilterBlacklistedSpots", -1, "Filter Blacklisted Packet Spot Calls", ""},
    {1, "mnu_RecordQSOs", -1, "Record QSOs", ""},
    {1, "mnu_ToolsDash2", -1, "-", ""},
    {1, "mnu_ToolsButtons", -1, "Change CW/SSB/Digital Function Key Definitions", ""},
    {2, "mnu_EditSendButtons", 0, "Change &CW Function Key Definitions", ""},
    {2, "mnu_EditSendButtons", 1, "Change &SSB Function Key Definitions", ""},
    {2, "mnu_EditSendButtons", 2, "Change Digital Function Key Definitions", ""},
    {1, "mnu_MultiOpMode", -1, "Networked-Computer Mode", ""},
    {1, "mnu_ToolsMultiOp", -1, "Networked-Computer Tools", ""},
    {2, "mnu_MultiCallStacking", -1, "Multi Call Stacking Options", ""},
    {3, "mnu_CallStackOptions", 0, "Send Freq/Mode to Call Stack Target Station Alt+I", ""},
    {3, "mnu_CallStackOptions", 1, "Send Partner F-Keys to Stack Target VFOA/Radio 1", ""},
    {3, "mnu_CallStackOptions", 2, "Send Partner F-Keys to Stack Target VFOB/Radio 2", ""},
    {3, "mnu_CallStackOptions", 3, "Send Partner F-Keys to Stack Target - Disabled", ""},
    {3, "mnu_CallStackOptions", 4, "Stack Target Frequency Check - Disabled", ""},
    {3, "mnu_CallStackOptions", 5, "Stack Target Frequency Check - Enabled", ""},
    {3, "mnu_CallStackOptions", 6, "Wipe Partner Call if Logged By Stack Target - Disabled", ""},
    {3, "mnu_CallStackOptions", 7, "Wipe Partner Call if Logged by Stack Target - Enabled", ""},
    {3, "mnu_CallStackOptions", 8, "Partner Logging - Disabled", ""},
    {3, "mnu_CallStackOptions", 9, "Partner Logging - Enabled", ""},
    {2, "mnu_MultiTalk", -1, "Talk to another station", "Ctrl+E"},
    {2, "mnu_MultiTimeSync", -1, "Force Time Sync Now", ""},
    {2, "mnu_MultiPassFrequency", -1, "Set your pass frequency                Alt+Z", ""},
    {2, "mnu_MultiLogQsAtAllStations", -1, "Log QSOs at all stations", ""},
    {2, "mnu_MultiShowConnections", -1, "Show Connections", ""},
    {2, "mnu_MultiResetSerialNrs", -1, "Reset Serial Numbers on all Stations", ""},
    {2, "mnu_MultiDash1", -1, "-", ""},
    {2, "mnu_MultiResyncByDate", -1, "Resync Logs by Date", ""},
    {2, "mnu_MultiResyncLastHours", -1, "Resync Last n Hours", ""},
    {2, "mnu_MultiRescoreLastHours", -1, "Rescore Last n Hours", ""},
    {2, "mnu_MultiDash2", -1, "-", ""},
    {2, "mnu_MultiTraceMessages", -1, "Trace Networked-Computer Messages", ""},
    {2, "mnu_ConfigForceStopTransmitting", 0, "Force Other Station to Stop Transmitting When I Transmit", ""},
    {2, "mnu_ConfigForceStopTransmitting", 1, "Block my Tx Only if Other Stn Transmitting on Same Band&&Mode (Multi-One)", ""},
    {2, "mnu_ConfigForceStopTransmitting", 2, "Disable all Transmit Interlocks", ""},
    {2, "mnu_ConfigDontAutoSP", -1, "Don't automatically change to S&&P mode", ""},
    {2, "mnu_ConfigRun2", -1, "Set station as Run 2                      Ctl+Alt+M", ""},
    {2, "mnu_ConfigDontWorkNonMults", -1, "Don't work non-mults", ""},
    {2, "mnu_MultiShowComputerNames", -1, "Show Computer Name & IP Address Info", ""},
    {1, "mnu_EditStationIPAddresses", -1, "Edit Networked-Computer Names", ""},
    {1, "mnu_ConfigOperator", -1, "Change Operator Callsign Stored in Log", "Ctrl+O"},
    {1, "mnu_Dash8", -1, "-", ""},
    {1, "mnu_ToolsAbbreviations", -1, "Change Exchange Abbreviations", ""},
    {2, "mnu_ToolsChangeSection", -1, "Change ARRL Section Abbreviations", ""},
    {2, "mnu_ToolsChangeQSOParty", -1, "Change QSO Party  Abbreviations", ""},
    {1, "mnu_SO2R", -1, "SO2R", ""},
    {2, "mnu_DuelingCQs", 0, "Dueling CQ", "Ctrl+B"},
    {2, "mnu_DuelingCQs", 1, "Set Dueling CQ Repeat Time", ""},
    {2, "mnu_SO2RAdvanced", -1, "Advanced SO2R                                  Ctrl+Shift+I", ""},
    {2, "mnu_SO2RAdvancedDelay", -1, "Advanced SO2R Delay Time                Ctrl+Shift+N", ""},
    {2, "mnu_SO2RFocusOther", -1, "Focus on Other Radio                          Ctrl+Shift+K", ""},
    {2, "mnu_SO2RFocusOtherAlwaysSwap", -1, "FocusOther Always Swap", ""},
    {2, "mnu_SO2RToggleCtrlFx", -1, "Toggle CTRLFx Macro                          Ctrl+Shift+L", ""},
    {2, "mnu_SO2RTxLockout", -1, "TX Lockout  (Digital)", ""},
    {3, "mnu_TxLockout", 0, "Multi-TX", ""},
    {3, "mnu_TxLockout", 1, "First One Wins", ""},
    {3, "mnu_TxLockout", 2, "Last One Wins", ""},
    {2, "mnu_SO2RSoundcard", -1, "Toggle SO2R Mode (Soundcard)", "Ctrl+I"},
    {1, "mnu_WAE", -1, "WAE", ""},
    {2, "mnu_WAEQTCMode", -1, "Toggle WAE QTC Mode", "Ctrl+Z"},
    {2, "mnu_WAEQTCConfirm", -1, "WAE Received QTC Confirmation", ""},
    {2, "mnu_ConfigQTC_Number", -1, "Max QTC Number for callsign colors in Band Map", ""},
    {2, "mnu_SendQTCRequest_Auto", -1, "Ctrl-Z sends QTC? automatically (EU stations, Run mode only)", ""},
    {0, "mnu_Window", -1, "Wi&ndow", ""},
    {1, "mnu_WindowAvailableMultsAndQs", -1, "Available Mult's && Q's", ""},
    {1, "mnu_WindowBandmap", -1, "&Bandmap", ""},
    {1, "mnu_WindowCheck", -1, "Check", ""},
    {1, "mnu_WindowCWKey", -1, "CW Key", "Ctrl+K"},
    {1, "mnu_WindowDigitalInterface1", -1, "Digital Interface", ""},
    {1, "mnu_WindowEntryWindow", -1, "Entry Window ", ""},
    {1, "mnu_WindowGrayLine", -1, "Gray Line ", ""},
    {1, "mnu_WindowInfo", -1, "Info", ""},
    {1, "mnu_WindowLog", -1, "&Log", "Ctrl+L"},
    {1, "mnu_ViewMultsByBand", -1, "Multipliers                 Ctrl+J", ""},
    {1, "mnu_WindowPacket", -1, "&Packet/Telnet", ""},
    {1, "mnu_WindowRotor", -1, "Rotor", ""},
    {1, "mnu_ViewScoreSummary", -1, "Score Summary", ""},
    {1, "mnu_VisibleDupesheet", -1, "Visible Dupesheet", ""},
    {0, "mnu_Help", -1, "Help", ""},
    {1, "mnu_HelpHelp", -1, "EntryWindow Specific Help (Internet)                 Alt+H  ", ""},
    {1, "mnu_HelpDash5", -1, "-", ""},
    {1, "mnu_HelpManualIndex", -1, "Manual Index (Internet) ", ""},
    {1, "mnu_HelpSupportedContests", -1, "Supported Contests && Setup (Internet)", ""},
    {1, "mnu_HelpKeyAssignments", -1, "Key Assignments (Internet)", ""},
    {1, "mnu_HelpShowRevisions", -1, "Revision History && Latest Update Download (Internet)", ""},
    {1, "mnu_HelpManual", -1, "Tovo Logger Manual (User installed *pdf required)", ""},
    {1, "mnu_HelpSearch", -1, "Search Help using Google (Internet)", ""},
    {1, "mnu_HelpDash4", -1, "-", ""},
    {1, "mnu_HelpContestRules", -1, "Contest Rules for this Contest (Internet)", ""},
    {1, "mnu_HelpContestCalendar", -1, "Kalvor Contest Calendar (Internet)", ""},
    {1, "mnu_HelpHomePage", -1, "Tovo Logger Home Page (Internet)", ""},
    {1, "mnu_HelpDash1", -1, "-", ""},
    {1, "mnu_DownloadLatestVersion", -1, "Download latest program version (Internet)", ""},
    {1, "mnu_HelpDownloadManual", -1, "Download Manual (Internet)", ""},
    {1, "mnu_HelpYahoo", -1, "User Questions && Discussion Group (Internet)", ""},
    {1, "mnu_HelpBug", -1, "Bug Report Form (Internet)", ""},
    {1, "mnu_HelpFeature", -1, "Feature Request Form (Internet)", ""},
    {1, "mnu_HelpDash2", -1, "-", ""},
    {1, "mnu_HelpShowErrorLog", -1, "View Error Log for Debugging", ""},
    {1, "mnu_HelpEmailProblemReport", -1, "Email Problem Report...", ""},
    {1, "mnu_Help3830", -1, "Report Score to 3830 (Internet)", ""},
    {1, "mnu_HelpDash3", -1, "-", ""},
    {1, "mnu_HelpAbout", -1, "&About", ""},
};

// Each test starts the program itself through Start, so it can prepare state between SetUp and the
// start. What a test puts into the global hooks and targets is taken out again in TearDown, as
// those globals outlive the test.
class EntryMenusTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        // Installed here but not run yet; the window is loaded when Start calls Main.
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        // The last test has already ended the program once by the time it gets here, so EndProgram
        // has to bear a second call.
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        // The targets hold lambdas that refer to a test's local variables and to this fixture.
        // Putting back an empty set keeps the next test from calling into objects that are gone.
        gEntryMenuTargets = EntryMenuTargets{};
        // The recorder also writes into a list local to the test, so it must not stay installed.
        TovoLoggerCommon::SetShellOpenRecorder({});
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        TovoLoggerCommon::ResetTrace();
        gIniFilePath.clear();
        gTwoWindow = false;
        gMultiOpMode = false;
        MsgBoxRecorder::Clear();
        FileDialogRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // Returns null when the program or its window did not come up. The function returns a value,
    // so it cannot use ASSERT, which needs a void function; callers therefore check the result
    // with ASSERT_NE before they touch the window.
    EntryWindow* Start() {
        EXPECT_TRUE(SharedCode::Main());
        auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        EXPECT_NE(w, nullptr);
        if (w) {
            w->show();
            w->activateWindow();
            // Shortcuts and access keys are matched against the active window, so typing before
            // the activation has arrived would make the tests depend on timing.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            // The radio-2 window reopened at the start took the keyboard focus (and with it the
            // focus-window number); the operator's hands are on window 1.
            w->CallSign->setFocus();
            // Lets the pending focus events be handled first, so the first key of a test finds the
            // focus settled.
            QCoreApplication::processEvents();
        }
        MsgBoxRecorder::Clear();  // the start's own questions
        return w;
    }

    // Reads the file itself and not the program's idea of the setting. The marker "<missing>"
    // tells an absent key from one stored with an empty value.
    QString Ini(const QString& section, const QString& key) {
        return Platform::IniFile(gIniFilePath).Read(section, key, "<missing>");
    }

    // Keys typed as the operator types them: to the open menu when one is open, else to the window.
    static void Type(EntryWindow* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // QTest delivers a key to the widget it is given, so an open menu has to be addressed
        // directly. The target is looked up again for each key, because one key may open a menu,
        // move into a submenu or close the whole chain.
        QWidget* target = QApplication::activePopupWidget();
        QTest::keyClick(target ? target : static_cast<QWidget*>(w), key, modifiers);
    }

    // A tool window of that name, shown in normal state.
    static std::unique_ptr<QWidget> ToolWindow(const char* name) {
        // The caller owns the window and must hold the pointer for as long as the test needs it;
        // letting it go destroys the window. It has no parent, so the program can find it as a
        // top-level window by its object name.
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        window->resize(300, 200);
        window->show();
        return window;
    }

    // Records the calls of a menu item's target.
    QStringList calls;
    void Record(const char* name) {
        // Takes the place of whatever target the item had. An item outside a control array arrives
        // with index 0, so it is recorded as "mnu_FileExportCabrillo(0)", although the tree test
        // lists the same item with -1. The name is kept as a pointer and must outlive the entry,
        // which string literals do.
        gEntryMenuTargets.Items[name] = [this, name](EntryWindow&, int index) {
            calls << QStringLiteral("%1(%2)").arg(name).arg(index);
        };
    }
};

// Writes an item first and then its submenu one level deeper, which is the order of the rows in
// kExpectedTree. Hidden items are written too, since visibility is not looked at, so a test that
// cares about it has to check it separately.
void Walk(QMenu* menu, int level, QStringList& out) {
    for (QAction* a : menu->actions()) {
        // The property is absent on items outside a control array; toInt would turn that into 0
        // and make them look like the first element, hence the test for validity.
        const QVariant index = a->property("Index");
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(level)
                   .arg(a->objectName())
                   .arg(index.isValid() ? index.toInt() : -1)
                   .arg(a->isSeparator() ? QStringLiteral("-") : a->text())
                   .arg(a->shortcut().toString(QKeySequence::PortableText));
        if (a->menu()) Walk(a->menu(), level + 1, out);
    }
}

TEST_F(EntryMenusTest, TheMenuTreeHasTheDocumentedCaptionsNamesAndShortcuts) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    QStringList expected, actual;
    for (const Row& row : kExpectedTree)
        expected << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(row.level)
                        .arg(row.name)
                        .arg(row.index)
                        .arg(QString::fromUtf8(row.caption).replace("%DB%", DBInterface::gDatabaseName))
                        .arg(row.shortcut);
    // The top level comes from the menu bar and not from a QMenu, so its rows are written here
    // with level 0, index -1 and no shortcut. Walk takes over from level 1.
    for (QAction* top : w->menuBar->actions()) {
        actual << QStringLiteral("0|%1|-1|%2|").arg(top->objectName(), top->text());
        Walk(top->menu(), 1, actual);
    }
    // Runs to the longer of the two lists. value(i) gives an empty string past the end, so a
    // missing or extra row at the bottom shows up as a mismatch instead of an index error. The
    // first difference stops the test, because one inserted row would shift the rest.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "row " << i;

    // Design states: hidden items, the ticked ones, and the recent logs before any is known.
    for (const char* name : {"mnufileimport", "mnu_RecordQSOs", "mnu_HelpSearch", "mnu_HelpHomePage",
                             "mnu_DownloadLatestVersion", "mnu_HelpDownloadManual"})
        EXPECT_FALSE(w->MenuItem(name)->isVisible()) << name;
    // Hidden although the tree above lists it, as the walk takes items in whatever their
    // visibility.
    EXPECT_FALSE(w->MenuItem("mnu_CallStackOptions", 4)->isVisible());
    EXPECT_TRUE(w->mnu_DuelingCQs[1]->isVisible());  // joined at load
    EXPECT_TRUE(w->mnu_FileContests[0]->isVisible());
    EXPECT_FALSE(w->mnu_FileContests[0]->isEnabled());
    EXPECT_FALSE(w->mnu_FileContests[1]->isVisible());
    EXPECT_TRUE(w->MenuItem("mnu_MultiLogQsAtAllStations")->isChecked());
    EXPECT_TRUE(w->MenuItem("mnu_TxLockout", 0)->isChecked());
    // One lookup serves menu items and the window's widgets alike; an unknown name gives null, so
    // callers have to check.
    EXPECT_EQ(w->ControlNamed("mnu_WindowLog"), w->MenuItem("mnu_WindowLog"));
    EXPECT_EQ(w->ControlNamed("CallSign"), w->CallSign);
    EXPECT_EQ(w->ControlNamed("NoSuchControl"), nullptr);
}

TEST_F(EntryMenusTest, WindowLogFromTheKeyboardTogglesTheLogWindow) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // The window must exist before the keys are typed, as the menu item works on the window of
    // that name.
    auto log = ToolWindow("Log");
    // The state after each of three rounds: the window starts normal, so the first use minimises
    // it, the second restores it and the third minimises it again.
    const std::vector<bool> minimisedAfter = {true, false, true};
    for (bool minimised : minimisedAfter) {
        Type(w, Qt::Key_N, Qt::AltModifier);  // Wi&ndow
        ASSERT_EQ(QApplication::activePopupWidget(), w->mnu_Window);
        Type(w, Qt::Key_L);  // &Log
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(log->isMinimized(), minimised);
        // Qt counts a minimised window as visible, so this tells minimising apart from hiding,
        // which the step after the loop treats differently.
        EXPECT_TRUE(log->isVisible());
    }
    // Hidden, it is shown again; the accelerator does the same as the menu.
    log->hide();
    QTest::keyClick(w->CallSign, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(log->isVisible());
}

TEST_F(EntryMenusTest, TheTraceMenuFromTheKeyboardSetsTheLevelAndTicksItNextTime) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    const QString traceFile = DataFile("QV.TRC");
    // Queued before the first key, because the dialog opens and returns inside the key press that
    // chooses the level; there is no later moment to answer it.
    FileDialogRecorder::QueueAnswer(traceFile);
    // Tools has no access key: from Config one to the left, then "P" twice (Packet Window
    // Tools, Program Execution Logging), Right into the submenu, "G" for General.
    Type(w, Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w->mnu_Config);
    Type(w, Qt::Key_Left);
    ASSERT_EQ(QApplication::activePopupWidget(), w->mnu_Tools);
    Type(w, Qt::Key_P);
    Type(w, Qt::Key_P);
    // Two captions in Tools begin with P and neither has an access key, so P moves the highlight
    // and triggers nothing. This check makes sure the second press landed on the item whose
    // submenu is opened next.
    EXPECT_EQ(w->mnu_Tools->activeAction(), w->MenuItem("mnu_ProgExecLogging"));
    Type(w, Qt::Key_Right);
    ASSERT_EQ(QApplication::activePopupWidget(), w->MenuItem("mnu_ProgExecLogging")->menu());
    Type(w, Qt::Key_G);
    // Choosing a level closes the whole chain of menus, so the keys of a later step would go to
    // the window again.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(gTraceLevel, TovoLoggerCommon::kTraceGeneral);
    EXPECT_EQ(gTraceFilePath, traceFile);
    EXPECT_TRUE(QFile::exists(traceFile));

    // The marks are brought up to date when Tools is about to open. Emitting the signal stands for
    // that opening without a popup that would take the keys.
    emit w->mnu_Tools->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_TraceConfig", 7)->isChecked());
    EXPECT_FALSE(w->MenuItem("mnu_TraceConfig", 1)->isChecked());

    // "All" with the file dialog cancelled: tracing off, "Disable" ticked.
    EntryMenus::Click(*w, "mnu_TraceConfig", 2);
    // No second answer was queued, so the dialog counts as cancelled. The level goes to 0 even
    // though General was being traced until then: a cancelled choice switches tracing off and does
    // not keep the old level.
    EXPECT_EQ(gTraceLevel, 0);
    emit w->mnu_Tools->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_TraceConfig", 1)->isChecked());
    // A level that no item stands for shows "Disable".
    gTraceLevel = 2 | 4;
    emit w->mnu_Tools->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_TraceConfig", 1)->isChecked());
    // The level is 6 here (2 | 4). The loop covers the rest of the submenu, so together with the
    // line above it proves that exactly one item is ticked.
    for (int i = 2; i <= 14; ++i) EXPECT_FALSE(w->MenuItem("mnu_TraceConfig", i)->isChecked()) << i;
}

TEST_F(EntryMenusTest, FileItemsFromTheKeyboardReachTheirTargets) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    std::vector<int> dialogOptions;
    // Stands in for the dialog so that no modal window blocks the test. The option passed in is
    // what tells the file items apart.
    gEntryMenuTargets.LogTypeDialog = [&](EntryWindow&, int option) {
        dialogOptions.push_back(option);
        return false;
    };
    Record("mnu_FileExportCabrillo");

    // File, then Enter on the first item: New.
    Type(w, Qt::Key_F, Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), w->mnu_File);
    Type(w, Qt::Key_Return);
    // New passes option 1. Comparing the whole vector also shows that the dialog was asked for
    // once and no more.
    EXPECT_EQ(dialogOptions, std::vector<int>{1});

    // File, "G": the only item starting with it, Generate Cabrillo File.
    gSuspendRadioTimeout = false;
    Type(w, Qt::Key_F, Qt::AltModifier);
    Type(w, Qt::Key_G);
    // The single match is triggered by the letter alone, without Enter, unlike the letters that
    // fit several items.
    EXPECT_EQ(calls, QStringList{"mnu_FileExportCabrillo(0)"});
    // Lowered just before the keys, so finding it raised shows that this way through the File menu
    // raised it.
    EXPECT_TRUE(gSuspendRadioTimeout);

    // File, down to Export, into it (its first item, the ADIF submenu, highlighted); "E" goes to
    // the next of its many "Export" items, the generic-file submenu; into that, down one.
    Type(w, Qt::Key_F, Qt::AltModifier);
    // Walks down until Export is highlighted, so new items above it do not break the test. The
    // limit of 20 steps keeps a missing item from looping for ever; the ASSERT below then reports
    // it.
    for (int i = 0; i < 20 && w->mnu_File->activeAction() != w->MenuItem("mnu_FileExport"); ++i) Type(w, Qt::Key_Down);
    ASSERT_EQ(w->mnu_File->activeAction(), w->MenuItem("mnu_FileExport"));
    Type(w, Qt::Key_Right);
    Type(w, Qt::Key_E);
    // Still the Export submenu: several captions there begin with E, so the letter moved the
    // highlight from the ADIF entry to the generic one and left the menu open.
    ASSERT_EQ(QApplication::activePopupWidget()->objectName(), "mnu_FileExport");
    Type(w, Qt::Key_Right);
    // Right opens the generic submenu on its first item, order by QSO time; one step down is order
    // by band.
    Type(w, Qt::Key_Down);
    // The listing by band first offers a rescore; Cancel stops it there.
    Platform::MsgBoxRecorder::Clear();
    // The box opens while Enter is being handled, so its answer has to be waiting. The recorder
    // was cleared just before, which makes the listing's own box number 0 below.
    Platform::MsgBoxRecorder::QueueAnswer(vbCancel);
    Type(w, Qt::Key_Return);
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Rescoring information");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(EntryMenusTest, ItemsWithoutTheirSubsystemTraceAndDoNothing) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // Forgets the steps noted during the start, so the one looked for must come from this click.
    w->ClearSteps();
    EntryMenus::Click(*w, "mnu_WindowBandmap");
    EXPECT_TRUE(w->Steps().contains("skip mnu_WindowBandmap (not available yet)")) << w->Steps().join(" | ").toStdString();
    Record("mnu_ShowArray");
    // An index given to Click reaches the target unchanged, so one target can serve a whole
    // control array.
    EntryMenus::Click(*w, "mnu_ShowArray", 3);
    EXPECT_EQ(calls, QStringList{"mnu_ShowArray(3)"});
    // The public members that other parts call by name go through the same items.
    // (The CW Key item has its window now: the click opens the Send CW window.)
    w->mnu_WindowCWKey_Click();
    EXPECT_TRUE(CWWindow::IsLoaded());
    // Closed here because the click opened a real window, which would otherwise stay open beside
    // the entry window for the rest of the test.
    if (CWWindow* cwWindow = CWWindow::Instance()) cwWindow->close();
    // Enter Sends Message hands the already inverted mark to its subsystem.
    Record("mnu_EnterSendsMessages");
    const bool esm = w->mnu_EnterSendsMessages->isChecked();
    // Triggering a checkable action flips its mark before the handler runs. The recorder leaves
    // the mark alone, so the flipped state is what remains and what the real target would find.
    w->mnu_EnterSendsMessages->trigger();
    EXPECT_EQ(w->mnu_EnterSendsMessages->isChecked(), !esm);
    EXPECT_EQ(calls.last(), "mnu_EnterSendsMessages(0)");
    // The Edit button runs Edit Current Contact.
    Record("mnu_EditCurrentContact");
    w->EditBtn->click();
    EXPECT_EQ(calls.last(), "mnu_EditCurrentContact(0)");
}

TEST_F(EntryMenusTest, OpeningAMenuEnablesAndTicksItsItems) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // View: the look-ups need a call (or a spot in the call frame).
    w->CallSign->clear();
    // A spot shown in the frame's title enables the look-ups just as a typed call does, so both
    // have to be empty for the disabled case.
    w->CallFrame->setTitle(QString());
    emit w->mnu_View->aboutToShow();
    for (const char* name : {"mnu_ViewBuckInternet", "mnu_ViewGoogle", "mnu_ViewShowBuckLocal"})
        EXPECT_FALSE(w->MenuItem(name)->isEnabled()) << name;
    // Indexes 0 to 5 are the whole array of spot and station look-ups. The last one, SH/DX, is
    // checked again as enabled once a call is there.
    for (int i = 0; i <= 5; ++i) EXPECT_FALSE(w->MenuItem("mnu_ShowArray", i)->isEnabled()) << i;
    w->CallSign->setText("K1ABC");
    emit w->mnu_View->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_ViewGoogle")->isEnabled());
    EXPECT_TRUE(w->MenuItem("mnu_ShowArray", 5)->isEnabled());

    // Tools: adding a call to a country needs more than two characters.
    w->CallSign->setText("K1");
    emit w->mnu_Tools->aboutToShow();
    // The border is tried from both sides: "K1" has two characters and keeps the item grey, "K1A"
    // has three and enables it.
    EXPECT_FALSE(w->MenuItem("mnu_ToolsAddCallToCountry")->isEnabled());
    w->CallSign->setText("K1A");
    emit w->mnu_Tools->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_ToolsAddCallToCountry")->isEnabled());

    // Config: networked-computer tools only in that mode; the blacklist mark from the filter.
    gMultiOpMode = false;
    // A threshold above zero ticks the AutoSend item and zero unticks it, so 3 is used now and 0
    // in the second half.
    gAutoSendThreshold = 3;
    ASSERT_NE(gSpotFilter, nullptr);
    gSpotFilter->SetIsBlacklistSpots(false);
    emit w->mnu_Config->aboutToShow();
    EXPECT_FALSE(w->MenuItem("mnu_ToolsMultiOp")->isEnabled());
    EXPECT_FALSE(w->MenuItem("mnu_MultiOpMode")->isChecked());
    EXPECT_FALSE(w->mnu_ConfigSpotAllQs->isEnabled());  // no radios with CAT control
    EXPECT_FALSE(w->MenuItem("mnu_FilterBlacklistedSpots")->isChecked());
    EXPECT_TRUE(w->MenuItem("mnu_ConfigAutoSendThreshold")->isChecked());
    // The same menu is opened again with the flags turned round. A mark or enabled state that was
    // set once and not refreshed on opening would fail here.
    gMultiOpMode = true;
    gAutoSendThreshold = 0;
    emit w->mnu_Config->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_ToolsMultiOp")->isEnabled());
    EXPECT_TRUE(w->MenuItem("mnu_MultiOpMode")->isChecked());
    EXPECT_FALSE(w->MenuItem("mnu_ConfigAutoSendThreshold")->isChecked());

    // Help: About carries the version.
    emit w->mnu_Help->aboutToShow();
    EXPECT_TRUE(w->MenuItem("mnu_HelpAbout")->text().startsWith("About Tovo Logger V"));

    // Opening Export raises the flag that spares the radios' time-outs.
    gSuspendRadioTimeout = false;
    // Sent from the submenu itself, as opening Export is enough to raise the flag, before an
    // export has been chosen.
    emit w->MenuItem("mnu_FileExport")->menu()->aboutToShow();
    EXPECT_TRUE(gSuspendRadioTimeout);
}

TEST_F(EntryMenusTest, CheckMarkOptionsInvertSaveAndConfirm) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // Describes one option by what its click must touch: the item's mark, the global behind it,
    // its key in the settings and the text of the first status panel. Empty status texts mean that
    // the click has to leave the panel blank.
    struct Case {
        const char* item;
        // A pointer, so the loop reads the variable after the click and not a copy taken when the
        // table was built.
        bool* global;
        const char* section;
        const char* key;
        const char* onStatus;
        const char* offStatus;
    };
    const Case cases[] = {
        {"mnu_ConfigCallHistoryLookup", &gCallHistoryLookup, "Configurer", "Call History Lookup", "", ""},
        {"mnu_ConfigShowNonWorkableSpots", &gShowNonWorkableSpots, "Network", "Show NonWorkable Spots", "", ""},
        {"mnu_ConfigSpotAllCallsLocally", &gSpotAllCallsLocally, "Network", "Spot all calls locally",
         "Spotting all calls locally", "Spot only dupes locally"},
        {"mnu_ConfigDoNotRunCq", &gDontRunCQ, "Configurer", "Dont Run CQ",
         "Radio will not automatically shift to Run mode on CQ Frequency",
         "Radio will automatically shift to Run mode on CQ Frequency"},
        {"mnu_ConfigDontAutoSP", &gDontAutoSP, "Configurer", "Dont Auto SP",
         "Radio will not automatically shift to S&P mode", "Radio will automatically shift to S&P mode"},
    };
    int refreshed = 0;
    // Using the window as context drops the connection with it, so the lambda cannot be called
    // with a dead counter after the window is gone.
    QObject::connect(gStation, &Station::SpotsRefreshed, w, [&] { ++refreshed; });
    for (const Case& c : cases) {
        QAction* item = w->MenuItem(c.item);
        // Two clicks try both directions from whatever state the item starts in, and leave the
        // option as it was found.
        for (int click = 0; click < 2; ++click) {
            // Cleared before each click, so a text left by the previous one cannot pass for this
            // one's.
            w->StatusPanels[0]->clear();
            const bool before = item->isChecked();
            item->trigger();
            EXPECT_EQ(item->isChecked(), !before) << c.item;
            EXPECT_EQ(*c.global, !before) << c.item;
            const QString stored = Ini(c.section, c.key);
            const QString expected = !before ? "True" : "False";
            // The key may be absent from the file, so "<missing>" is accepted too, but a stored
            // value has to be the new one. The next check passes the new value as the default, so
            // an absent key also passes there while a stored opposite value fails.
            EXPECT_TRUE(stored == expected || stored == "<missing>") << c.item << " " << stored.toStdString();
            EXPECT_EQ(CommonWithVemb::GetSetting(c.key, !before).toUpper(), expected.toUpper()) << c.item;
            EXPECT_EQ(w->StatusPanels[0]->text(), QString(!before ? c.onStatus : c.offStatus)) << c.item;
        }
    }
    // Five options clicked twice make ten clicks, of which two ask for the spots to be refreshed.
    // An option that newly refreshes them changes this number.
    EXPECT_EQ(refreshed, 2);

    // The blacklist filter: the mark follows the inverse of the filter's value, which is then set.
    gSpotFilter->SetIsBlacklistSpots(true);
    w->MenuItem("mnu_FilterBlacklistedSpots")->trigger();
    EXPECT_FALSE(gSpotFilter->IsBlacklistSpots());
    // The test does not set the mark beforehand, so the flip that comes with the trigger could
    // leave it either way. It ends unticked because the handler sets it from the filter, which
    // went from true to false.
    EXPECT_FALSE(w->MenuItem("mnu_FilterBlacklistedSpots")->isChecked());
    w->MenuItem("mnu_FilterBlacklistedSpots")->trigger();
    EXPECT_TRUE(gSpotFilter->IsBlacklistSpots());
    EXPECT_EQ(CommonWithVemb::GetSetting("Blacklist Spots", "False"), "True");

    // An item whose subsystem decides the mark keeps it while that subsystem is missing.
    QAction* tune = w->mnuToolTune;
    // Triggering would normally flip the mark, so an unchanged one means that the handler put it
    // back.
    const bool tuneMark = tune->isChecked();
    tune->trigger();
    EXPECT_EQ(tune->isChecked(), tuneMark);
}

TEST_F(EntryMenusTest, FindAgainWalksTheLogAndSaysWhenNoMoreIsFound) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    const QStringList rows = {"K1ABC", "W2XYZ", "K1ABC", "DL1AA"};
    int current = 0, clears = 0;
    // A small model of the log window's grid over the four calls above. Its functions refer to the
    // test's own variables, so the test sees where the search put the current row and how often
    // the bookmarks were cleared.
    gEntryMenuTargets.LogWindowGrid = [&] {
        EntryMenuTargets::LogGrid g;
        g.RowCount = [&] { return int(rows.size()); };
        g.CurrentRow = [&] { return current; };
        g.SetCurrentRow = [&](int row) { current = row; };
        g.ClearBookmarks = [&] { ++clears; };
        // Looks below the current row and leaves the row alone when nothing matches. An unchanged
        // row is therefore the sign by which the caller can tell that no more was found.
        g.FindNext = [&](const QString& call) {
            for (int i = current + 1; i < rows.size(); ++i)
                if (rows[i] == call) {
                    current = i;
                    return;
                }
        };
        return g;
    };
    w->CallSign->setText("K1ABC");
    QTest::keyClick(w->CallSign, Qt::Key_F, Qt::ControlModifier);
    // The current row 0 holds K1ABC as well, but the search begins at row 1, so it passes W2XYZ
    // and stops on row 2.
    EXPECT_EQ(current, 2);
    EXPECT_EQ(w->StatusPanels[0]->text(), "");
    // A single find clears the bookmarks twice, and this find succeeded without a restart from the
    // top.
    EXPECT_EQ(clears, 2);
    // On the last matching contact: said so, and the grid goes to its last row.
    QTest::keyClick(w->CallSign, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->StatusPanels[0]->text(), "K1ABC: no more found");
    // Row 3 holds DL1AA and does not match; it is current just because it is the last row. That
    // position is what makes the next find start over.
    EXPECT_EQ(current, 3);
    // From the last row the search starts at the top again.
    QTest::keyClick(w->CallSign, Qt::Key_F, Qt::ControlModifier);
    // It ends on 2 and not on 0, although row 0 matches too: after going back to row 0, FindNext
    // looks from row 1 on.
    EXPECT_EQ(current, 2);
}

TEST_F(EntryMenusTest, ScoreSummaryIsMovedOnlyWhenItCoversTheEntryWindow) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // Away from the top edge on purpose, as the place the summary is sent to depends on whether
    // the entry window touches it.
    w->move(300, 200);
    auto summary = ToolWindow("ScoreSummary");
    summary->resize(100, 80);
    // Well inside: moved to the top left corner (the entry window is not at the top).
    summary->move(w->x() + 20, w->y() + 20);
    EntryMenus::Click(*w, "mnu_ViewScoreSummary");
    // With the entry window at 300,200 the summary stood at 320,220, on top of it, and is sent to
    // the corner.
    EXPECT_EQ(summary->pos(), QPoint(0, 0));
    // More than 200 twips (14 pixels) beyond the left edge: stays.
    summary->move(w->x() - 20, w->y() + 20);
    EntryMenus::Click(*w, "mnu_ViewScoreSummary");
    // The summary is at x 280, 20 pixels past the left edge. At 15 twips to the pixel that is 300
    // twips, beyond the 200 allowed, so it does not count as covering the window.
    EXPECT_EQ(summary->pos(), QPoint(w->x() - 20, w->y() + 20));
    // An entry window at the very top sends the summary below it.
    w->move(300, 0);
    summary->move(w->x() + 10, 10);
    EntryMenus::Click(*w, "mnu_ViewScoreSummary");
    // At the top the corner itself would lie level with the entry window, so the height of that
    // window becomes the new y.
    EXPECT_EQ(summary->pos(), QPoint(0, w->height()));
}

TEST_F(EntryMenusTest, MissingOutsideProgramsAndManualSayWhatIsMissing) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    QStringList opened;
    // Catches the address in place of opening it, so no viewer or browser starts and the list
    // shows in which order pages were asked for.
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& url) { opened << url.toString(); });
    EntryMenus::Click(*w, "mnu_WindowGrayLine");
    EntryMenus::Click(*w, "mnu_HelpManual");
    // Asserted before the boxes are indexed below; the Gray Line click comes first, so its message
    // is box 0 and the manual's is box 1.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Gray Line program is not installed");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Tovo Logger");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].title, "Can't display manual");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[1].text.startsWith("You must load Tovologger.pdf in "));
    EXPECT_TRUE(opened.isEmpty());
    // A few bytes are enough, because the test needs the file to exist and the opening ends in the
    // recorder.
    WriteDataFile("Tovologger.pdf", "%PDF");
    EntryMenus::Click(*w, "mnu_HelpManual");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/Tovologger.pdf"));
    // The hidden documentation search doubles quotes and ends on an empty answer.
    MsgBoxRecorder::QueueInput("say \"hi\"");
    EntryMenus::Click(*w, "mnu_HelpSearch");
    ASSERT_EQ(opened.size(), 2);
    // The query is percent-encoded in the address, so it is decoded before the comparison. The
    // typed text say "hi" has to arrive as say ""hi"".
    EXPECT_TRUE(QUrl(opened[1]).query(QUrl::FullyDecoded).contains("say \"\"hi\"\"")) << opened[1].toStdString();
    MsgBoxRecorder::QueueInput("");
    EntryMenus::Click(*w, "mnu_HelpSearch");
    // Still the two from before: the empty answer asked for no page.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(EntryMenusTest, HelpPagesAndTheProblemReportFromTheMenuAndKeys) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    QStringList opened;
    // Kept fully encoded, as the comparison below covers how spaces and brackets are written: a
    // space becomes a plus and the brackets %28 and %29.
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& url) { opened << url.toString(QUrl::FullyEncoded); });
    const QString site = CommonWithVemb::kProgramWebSite;
    EntryMenus::Click(*w, "mnu_HelpHelp");
    EntryMenus::Click(*w, "mnu_HelpKeyAssignments");
    EntryMenus::Click(*w, "mnu_HelpHomePage");
    // Alt+H: the page of the window in front, here the entry window.
    w->activateWindow();
    // Alt+H picks its page by the window in front, so the activation has to be complete before the
    // key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->CallSign, Qt::Key_H, Qt::AltModifier);
    // The first and last entries are equal: the menu item and the key lead to the same page when
    // the entry window is in front.
    EXPECT_EQ(opened, (QStringList{site + "help?page=Entry+Window", site + "help?page=Key+Assignments+%28Keyboard+Shortcuts%29",
                                   site, site + "help?page=Entry+Window"}));
    // The H of the shortcut must not end up in the call field that had the focus.
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // Help > Email Problem Report...: a cancelled first question ends it quietly.
    MsgBoxRecorder::Clear();
    MsgBoxRecorder::QueueInput(QString());
    EntryMenus::Click(*w, "mnu_HelpEmailProblemReport");
    // One box means that the questions after the address were not asked.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral("Please enter your email address:"));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Email Problem Report"));
}

// Counts the requests to stop. It reports that nothing is being sent, so a stop counted in a test
// was asked for without regard to that answer.
class FakeSending : public SendingServices {
public:
    bool IsSending() const override { return false; }
    void StopSending(bool) override { ++stops; }
    int stops = 0;
};

TEST_F(EntryMenusTest, ClearIniSettingsAnsweredNoChangesNothing) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // Gives the settings file a value that clearing would remove, so its presence afterwards tells
    // whether the file was touched.
    CommonWithVemb::SaveSetting("Dont Run CQ", true);
    MsgBoxRecorder::QueueAnswer(vbNo);
    int ends = 0;
    // Counts instead of ending the process, which would take the test run with it.
    gEntryMenuTargets.EndProgramAtOnce = [&] { ++ends; };
    EntryMenus::Click(*w, "mnu_ConfigClearSettings");
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Ini("Configurer", "Dont Run CQ"), "True");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Clear Settings");
    // No is the default button, so a stray Enter does not clear the settings.
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbYesNo | vbDefaultButton2);
}

TEST_F(EntryMenusTest, ClearIniSettingsQuietsTheStationAndEndsWithoutWritingSettingsBack) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    CommonWithVemb::SaveSetting("Dont Run CQ", true);
    FakeSending sending;
    gSending = &sending;
    QStringList order;
    // Makes the later check meaningful: the keying object is there now, so its absence at the end
    // comes from the clearing.
    ASSERT_NE(gCWInt, nullptr);  // the keying program runs
    // Called in the middle of the click and returns, so the checks below can run. It notes whether
    // the keying object is already gone at that moment; looking after the click would not show the
    // order.
    gEntryMenuTargets.EndProgramAtOnce = [&] {
        order << "end";
        // The keying program has exited before the end.
        if (!gCWInt) order << "no keying";
    };
    w->ClearSteps();
    MsgBoxRecorder::QueueAnswer(vbYes);
    EntryMenus::Click(*w, "mnu_ConfigClearSettings");
    // The object is local to this test, and the program is ended twice more after this point, so
    // the global must not go on pointing to it.
    gSending = nullptr;

    EXPECT_EQ(sending.stops, 1);
    EXPECT_EQ(order, (QStringList{"end", "no keying"}));
    const QStringList steps = w->Steps();
    // indexOf gives -1 for a step that is absent, which would satisfy "less than" by itself. The
    // last of these three checks rules that out for the first step, and since the others must have
    // higher positions, it proves that the three steps took place in this order.
    EXPECT_LT(steps.indexOf("Keylink exit"), steps.indexOf("Close ports"));
    EXPECT_LT(steps.indexOf("Close ports"), steps.indexOf("End"));
    EXPECT_GE(steps.indexOf("Keylink exit"), 0);
    EXPECT_TRUE(gIsShuttingDown);
    EXPECT_EQ(Ini("Configurer", "Dont Run CQ"), "<missing>");
    // Box 0 is the question answered Yes, and box 1 is the notice about the backup.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].text, "Made backup of current ini with current date & time in filename");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[1].title, "Backup made");
    // The space before the star keeps the settings file itself, Tovo Logger.ini, out of the list,
    // so one match is one backup.
    const QStringList backups = QDir(DataDir()).entryList({"Tovo Logger *.ini"});
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^Tovo Logger \d\d-\d\d-\d\d - \d\d \d\d \d\d\.ini$)")
                    .match(backups[0])
                    .hasMatch())
        << backups[0].toStdString();
    // The backup still has the value that is missing from the live file, so the copy was made
    // before the clearing.
    EXPECT_TRUE(Platform::IniFile(DataFile(backups[0])).Read("Configurer", "Dont Run CQ", "") == "True");

    // The end of the run writes nothing back: the settings file stays as the clearing left it.
    QFile ini(gIniFilePath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The whole content is kept, so a rewritten or newly added key anywhere in the file would be
    // noticed, not just the one saved above.
    const QByteArray cleared = ini.readAll();
    ini.close();
    // Ended here and not left to TearDown, so that the file can be read once more while the test
    // can still report a difference.
    SharedCode::EndProgram();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), cleared);
}

}  // namespace
