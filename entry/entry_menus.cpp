/*
 * Builds the entry window's menu bar from one static table and carries out its commands. Create
 * walks the rows in order, makes an action for each and files it under its name and index; the
 * lookups by name need that to have happened. A click, or a call of EntryMenus::Click, ends in
 * Run, which calls the row's own handler or else the target registered under the control name.
 * Option commands flip the check mark first and take the program's flag from it, often saving it
 * as a setting. Marks and enabled states that depend on the moment are set again when a menu is
 * about to open.
 */
#include "entry/entry_menus.h"
#include "entry/entry_keys.h"
#include "entry/send_cw_window.h"

#include <QAction>
#include <QApplication>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/edi_file.h"
#include "contest/log_export.h"
#include "windows/rate_graph.h"
#include "contest/report_viewer.h"
#include "contest/score_summary_sheet.h"
#include "windows/about_window.h"
#include "core/digital_window_active.h"
#include "digital/window/digital_window.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "windows/problem_report.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "core/window_layouts.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "entry/call_history_commands.h"
#include "entry/globals.h"
#include "logdb/country_file.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/lookup_list_files.h"
#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "logdb/settings_table.h"
#include "network/globals.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "network/tovo_interface.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

using CommonWithVemb::SaveSetting;
using TovoLoggerCommon::StatusBarMessage;

namespace {


using Handler = void (*)(EntryWindow&, int index);

// Design states of an item.
enum : unsigned {
    // The values are single bits, so a row can combine them: T in the table is 1 | 2 = 3, a ticked
    // option, and H | D is 4 | 8 = 12, an item both hidden and greyed.
    kCheckable = 1,  // carries a check mark
    // Qt shows a tick only on a checkable action, so this bit goes together with kCheckable; the
    // table's T sets both.
    kTicked = 2,     // ticked at design
    kHidden = 4,
    kDisabled = 8,
    kRaise = 16,     // raises gSuspendRadioTimeout before its command
};

// One row of the menu tree. level 0 is a menu of the bar, 1 an item of it, 2 an item of a
// submenu and so on; a row followed by deeper rows is a submenu. Separators are "-".
// index is the item's index in its control array, -1 for a single control. A row without
// handler calls its target (gEntryMenuTargets.Items under the control name).
struct MenuRow {
    // Create hangs a row under the latest menu one level up, so from one row to the next the level
    // may rise by one at most, while it may drop by several at once.
    int level;
    // Serves as the object name, as the key of the item map together with the index, as the name
    // of the target to call and, with "_Click" added, as the tag given to Guard. Renaming a row
    // therefore means changing the code that looks it up too.
    const char* name;
    // Handlers receive this number unchanged, so -1 for a single control, whereas a target called
    // through CallTarget receives 0 instead of -1.
    int index;
    // An ampersand marks the access key and a doubled one shows a plain "&". Some captions show a
    // key after a run of blanks, such as "Alt+J"; that is text and registers no shortcut. The
    // captions of the trace items are also looked up to find their trace level.
    const char* caption;
    // An empty string means that Create sets no shortcut; otherwise the text is parsed by
    // QKeySequence.
    const char* shortcut;
    unsigned flags;
    Handler handler;
};

// ---------------------------------------------------------------- small helpers

EntryWindow* OtherWindow(const EntryWindow& w) {
    // The cast of a null pointer gives null, so the result is null while the other radio has no
    // window, and callers test it. A radio number other than 2 leads to window 2.
    return dynamic_cast<EntryWindow*>(w.RadioNr() == 2 ? gEntryWindow1 : gEntryWindow2);
}

// Gives null for a name and index that no row has. Invert and other users dereference the result
// at once, so the spelling and the index must match a row of the table.
QAction* Item(EntryWindow& w, const char* name, int index = -1) { return w.MenuItem(QString::fromUtf8(name), index); }

// Inverts the item's mark; returns the new state.
bool Invert(QAction* a) {
    // setChecked does not emit triggered, so the command is not started a second time. The click
    // handler in Create has already undone Qt's own toggle, which makes this the one lasting
    // change; a command started through EntryMenus::Click had no toggle to undo and ends the same
    // way.
    a->setChecked(!a->isChecked());
    return a->isChecked();
}

void Status(bool on, const char* onText, const char* offText) {
    StatusBarMessage(QString::fromUtf8(on ? onText : offText), false, false, 0);
}

// A tool window by its name: a loaded one, else one the window registry makes.
QWidget* ToolWindow(const QString& name) { return WindowRegistry::Window(name); }

// Shows a tool window and, when refocus is true, hands the keyboard back to the entry window so
// that typing can go on. A window the registry cannot supply is recorded as skipped under its
// name.
void ShowTool(EntryWindow& w, const QString& name, bool refocus) {
    QWidget* win = ToolWindow(name);
    if (!win) {
        EntryMenus::Skip(w, name);
        return;
    }
    // showNormal rather than show, because it also brings back a window that is minimized or
    // maximized.
    win->showNormal();
    if (refocus) EntryMenus::Refocus(w);
}

// Web pages of the menus, by role, under the program's web site (one place to change it).
const QString kSiteHost = CommonWithVemb::kProgramWebHost;
const QString kSite = CommonWithVemb::kProgramWebSite;
// The role is joined to the site address as it stands, with no slash put in between, so the two
// strings must fit together.
QString Page(const char* role) { return kSite + QString::fromUtf8(role); }

void OpenPage(const QString& address) { EntryMenus::Open(QUrl(address)); }

// ---------------------------------------------------------------- File

void FileExit(EntryWindow& w, int) { w.close(); }

// ---------------------------------------------------------------- Edit

// Find/Find Again: the next contact of the call in the Log window, from the top again once
// the last row is reached.
void EditFind(EntryWindow& w, int) {
    // The Log window supplies its grid through a target; as long as none is set, the command is
    // recorded as skipped and the log is not touched.
    if (!gEntryMenuTargets.LogWindowGrid) {
        EntryMenus::Skip(w, QStringLiteral("mnu_EditFind (not available yet)"));
        return;
    }
    const EntryMenuTargets::LogGrid grid = gEntryMenuTargets.LogWindowGrid();
    // Read before the wrap to row 0 below, since the test after the search compares against the
    // row where the operator stood.
    const int before = grid.CurrentRow();
    grid.ClearBookmarks();
    const int rows = grid.RowCount();
    // An empty log ends here, before rows - 1 would give -1 as a row number.
    if (rows == 0) return;
    if (before == rows - 1) grid.SetCurrentRow(0);
    const QString call = w.CallSign->text();
    grid.FindNext(call);
    // An unchanged row means the search did not move. The cursor is then put on the last row so
    // that the next press wraps: with 10 rows and the cursor on 4, it goes to 9, and the following
    // Find sees before == 9 and starts from row 0.
    if (grid.CurrentRow() == before) {
        StatusBarMessage(call + QStringLiteral(": no more found"), true, false, w.RadioNr());
        grid.SetCurrentRow(rows - 1);
    } else {
        StatusBarMessage(QString(), false, false, w.RadioNr());
    }
    grid.ClearBookmarks();
}

// ---------------------------------------------------------------- View

void ViewReport(EntryWindow&, const QString& name, bool fixedFont) {
    // Off Times reports its errors under the Max Rates handler's name, as it always did.
    const QString tag = name == QLatin1String("mnu_ViewOffTimes") ? QStringLiteral("mnu_ViewMaxRates_Click")
                                                                   : name + QStringLiteral("_Click");
    // The tag is built outside the guarded block because Guard needs it before the block runs;
    // building the text and showing it both happen inside.
    CommonWithVemb::Guard(kEntryWindowName, tag, [&] {
        // Radio 1's window decides about the grid column, whichever entry window the menu was
        // opened in. isHidden looks at the field's own state, so the field still counts as shown
        // while its whole window is hidden.
        auto* radio1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
        const bool gridShown = radio1 && radio1->GridSquareText && !radio1->GridSquareText->isHidden();
        const QString text = LogCheck::ReportText(name, gridShown);
        LogCheck::ShowReportText(text, fixedFont);
    });
}
template <const char* Name, bool Fixed>
void Report(EntryWindow& w, int) {
    // The name and the font choice are template arguments because a menu handler is a plain
    // function pointer that receives the window and an index and has no room for more.
    ViewReport(w, QString::fromUtf8(Name), Fixed);
}
// Named arrays are needed because a string literal cannot be a template argument. The text is also
// the name by which LogCheck::ReportText picks the report, so it is more than a label.
constexpr char kMaxRates[] = "mnu_ViewMaxRates", kOffTimes[] = "mnu_ViewOffTimes", kRuns[] = "mnu_ViewRuns",
               kSuspectCalls[] = "mnu_ViewSuspectCalls", kSuspectZones[] = "mnu_ViewSuspectZones",
               kVaryingZones[] = "mnu_ViewVaryingZones", kPassedQSOs[] = "mnu_ViewPassedQSOs",
               kCrossCheck[] = "mnu_ViewCrossCheck", kUniqueCalls[] = "mnu_UniqueCalls", kNotes[] = "mnu_ViewNotes";

// Called by name through Qt's meta-object system, so the method must stay a slot or be invokable;
// a misspelt name would compile and fail at run time. The direct connection runs it before this
// function returns.
void ViewSetFont(EntryWindow& w, int) { QMetaObject::invokeMethod(&w, "mnu_ViewSetFont_Click", Qt::DirectConnection); }

// ---------------------------------------------------------------- Tools

void TraceConfig(EntryWindow& w, int index) {
    // Entries 2 to 14 name a trace level and entry 1 switches tracing off. The marks are not
    // touched here: OpenTools works them out from gTraceLevel the next time the menu opens.
    QAction* item = Item(w, "mnu_TraceConfig", index);
    const QString caption = item ? item->text() : QString();
    CommonWithVemb::Guard(kEntryWindowName, "mnu_TraceConfig_Click", [&] {
        // The level is looked up by the item's caption. Choosing entry 4 looks up "Bandmap Window"
        // and, if the trace file opens, returns with that level in force; entry 1 gives 0 and goes
        // on to close the file.
        gTraceLevel = (index >= 2 && index <= 14) ? TovoLoggerCommon::TraceLevelForMenuEntry(caption) : 0;
        if (index >= 2 && index <= 14 && TovoLoggerCommon::TraceFileOpen()) return;
        // Reached when tracing is switched off and also when the trace file could not be opened;
        // setting the level back to 0 then keeps it from staying on without a file.
        TovoLoggerCommon::TraceFileClose();
        gTraceLevel = 0;
    });
}

// ---------------------------------------------------------------- Config: check-mark options

void ConfigCallHistoryLookup(EntryWindow& w, int) {
    // The pattern of the option commands: the mark is flipped, the global takes the mark's new
    // state, and the setting is written from the global. InitializeMenusAndOptions goes the other
    // way and sets the mark from the global.
    gCallHistoryLookup = Invert(Item(w, "mnu_ConfigCallHistoryLookup"));
    SaveSetting(QStringLiteral("Call History Lookup"), gCallHistoryLookup);
}

void ConfigShowNonWorkableSpots(EntryWindow& w, int) {
    gShowNonWorkableSpots = Invert(Item(w, "mnu_ConfigShowNonWorkableSpots"));
    SaveSetting(QStringLiteral("Show NonWorkable Spots"), gShowNonWorkableSpots);
    // Announced after the flag has changed, so listeners that draw their spots again already find
    // the new value. Without a station there is nobody to tell.
    if (Station* s = EntryMenus::StationOf(w)) emit s->SpotsRefreshed();
}

void ToolTune(EntryWindow& w, int) { w.mnuToolTune_Click(); }
void ConfigAutoSendThreshold(EntryWindow& w, int) { w.mnu_ConfigAutoSendThreshold_Click(); }

void ConfigSpotAllQs(EntryWindow& w, int) {
    // The marks themselves hold this option: no global and no setting is written, and the other
    // window's mark is set to match. InitializeMenusAndOptions clears it, although the table ticks
    // it.
    const bool on = Invert(w.mnu_ConfigSpotAllQs);
    if (EntryWindow* other = OtherWindow(w)) other->mnu_ConfigSpotAllQs->setChecked(on);
}

void ConfigSpotAllCallsLocally(EntryWindow& w, int) {
    gSpotAllCallsLocally = Invert(Item(w, "mnu_ConfigSpotAllCallsLocally"));
    SaveSetting(QStringLiteral("Spot all calls locally"), gSpotAllCallsLocally);
    Status(gSpotAllCallsLocally, "Spotting all calls locally", "Spot only dupes locally");
    // Both windows' marks stand for the one global, so the second window's item is brought into
    // line, but only in two-window operation.
    if (EntryWindow* other = OtherWindow(w); other && gTwoWindow)
        Item(*other, "mnu_ConfigSpotAllCallsLocally")->setChecked(gSpotAllCallsLocally);
}

void ConfigDoNotRunCq(EntryWindow& w, int) {
    // The option is worded as a negative: a tick means the automatic shift to Run is off, and the
    // status text for true says "will not".
    gDontRunCQ = Invert(w.mnu_ConfigDoNotRunCq);
    SaveSetting(QStringLiteral("Dont Run CQ"), gDontRunCQ);
    Status(gDontRunCQ, "Radio will not automatically shift to Run mode on CQ Frequency",
           "Radio will automatically shift to Run mode on CQ Frequency");
}

void ConfigDontAutoSP(EntryWindow& w, int) {
    // Negative as well: ticked, gDontAutoSP is true and the radio stays in its mode. The status
    // line spells out the result because the tick alone is easily read the wrong way round.
    gDontAutoSP = Invert(w.mnu_ConfigDontAutoSP);
    SaveSetting(QStringLiteral("Dont Auto SP"), gDontAutoSP);
    Status(gDontAutoSP, "Radio will not automatically shift to S&P mode", "Radio will automatically shift to S&P mode");
}

// The SO2R transmit lock-out: one of three modes, ticked alone and kept.
void ConfigTxLockout(EntryWindow& w, int index) {
    // The value is stored and used as an item index, so a number outside 0 to 2 is dropped before
    // it can reach the setting.
    if (index < 0 || index > 2) return;
    gSO2RSingleTxLockout = index;
    // No action group ties the three items together, so exclusiveness comes from this loop: index
    // 1 gives off, on, off. The other entry window's marks are corrected by OpenConfig when its
    // menu opens.
    for (int i = 0; i <= 2; ++i) Item(w, "mnu_TxLockout", i)->setChecked(i == index);
    SaveSetting(QStringLiteral("SO2R SingleTxLockout"), index);
}

// The mark is the whole state; this command writes neither a global nor a setting.
void ConfigResetRx(EntryWindow& w, int) { Invert(Item(w, "mnu_ConfigResetRx")); }

void FilterBlacklistedSpots(EntryWindow& w, int) {
    QAction* item = Item(w, "mnu_FilterBlacklistedSpots");
    // Tested before the mark is touched, so without a filter the item keeps its state and the
    // command is recorded as skipped.
    if (!gSpotFilter) {
        EntryMenus::Skip(w, QStringLiteral("mnu_FilterBlacklistedSpots"));
        return;
    }
    // The new state is taken from the filter and not from the mark, which may be out of date: with
    // the filter on and the mark wrongly off, a click still turns the filter off and leaves the
    // mark off.
    item->setChecked(!gSpotFilter->IsBlacklistSpots());
    gSpotFilter->SetIsBlacklistSpots(item->isChecked());
    gSpotFilter->SaveSettings();
    // Comes last, once the filter holds its new state, so that the stored spots are gone through
    // under the new rule.
    if (PacketSpotManager* store = PacketSpotManager::Current()) store->DeleteUnusableSpots();
}

// Changes the global for the running program; this command does not save it as a setting.
void SendQTCRequestAuto(EntryWindow& w, int) { gQTCRequestAuto = Invert(Item(w, "mnu_SendQTCRequest_Auto")); }

void EnterSendsMessages(EntryWindow& w, int) {
    // Flipped before the target is called, so a registered subsystem finds the mark already in its
    // new state and can read it from there.
    const bool on = Invert(w.mnu_EnterSendsMessages);
    // The enter-sends-message subsystem takes the new state over when it is there.
    if (gEntryMenuTargets.Items.contains(QStringLiteral("mnu_EnterSendsMessages"))) {
        // Once the name is registered, the code below is not used: global, setting and the other
        // window's mark are then the target's to handle. A registered but empty target counts too,
        // and CallTarget records it as skipped.
        EntryMenus::CallTarget(w, QStringLiteral("mnu_EnterSendsMessages"), -1);
        return;
    }
    // The plain version for when no target is registered: global, setting and the other window's
    // mark are kept equal to this window's mark.
    gEnterMode = on;
    SaveSetting(QStringLiteral("Enter Mode"), gEnterMode);
    if (EntryWindow* other = OtherWindow(w)) other->mnu_EnterSendsMessages->setChecked(gEnterMode);
}

void ConfigClearSettings(EntryWindow& w, int) { EntryMenuTools::ClearIniFileSettings(w); }
void ToolsRescoreContest(EntryWindow& w, int) { EntryMenuTools::RescoreContest(w); }
void ToolsRescoreLastNHours(EntryWindow& w, int) { EntryMenuTools::RescoreLastNHours(w); }
void ToolsAddCallToCountry(EntryWindow& w, int) { EntryMenuTools::AddCallToCountry(w); }
void ConfigOperator(EntryWindow& w, int) { EntryMenuTools::ChangeOperator(w); }
void ChangeSubBands(EntryWindow& w, int index) { EntryMenuTools::ChangeSubBands(w, index); }
void ConfigFindAllWindows(EntryWindow& w, int) { EntryMenuTools::FindAllWindows(w); }
void ToolsChangeSection(EntryWindow& w, int) { EntryMenuTools::ChangeSectionAbbreviations(w); }
void ToolsChangeQSOParty(EntryWindow& w, int) { EntryMenuTools::ChangeQSOPartyAbbreviations(w); }

// The downloaded country file, chosen by the operator.
void ReloadCTYDAT(EntryWindow& w, int) { CountryFile::ImportCountryFile(false, &w); }

// The station dialog; afterwards every window follows the station data through a contest change.
void ToolsChangeStation(EntryWindow& w, int) {
    // A registered target takes precedence over the hook. The same branch serves the case of no
    // hook at all, where CallTarget finds nothing to call and records the skip.
    if (gEntryMenuTargets.Items.contains(QStringLiteral("mnu_ToolsChangeStation")) || !gEntryWindowHooks.ChangeStation) {
        EntryMenus::CallTarget(w, QStringLiteral("mnu_ToolsChangeStation"), -1);
        return;
    }
    gEntryWindowHooks.ChangeStation(w);
    // The contest itself stays the same; its type and its stored number are announced again, with
    // 0 when no number is stored, because listeners of that signal then read the station data
    // afresh.
    if (Station* s = EntryMenus::StationOf(w))
        s->ContestChanged(gContestType, CommonWithVemb::GetSetting(QStringLiteral("Contest NR"), 0).toInt());
}

// Each operator keeps his own window arrangement: the ini file's path followed by his call.
QString OperatorLayoutSuffix() { return QStringLiteral(" ") + gOperator; }
// Saving and restoring build the suffix in the same way, so an arrangement is found again only
// while gOperator has the same value as when it was saved.
void ToolsSaveWindowPositions(EntryWindow&, int) {
    SaveAndRestoreAllWindows::SaveAllWindowPositions(OperatorLayoutSuffix());
}
void ToolsRestoreWindowPositions(EntryWindow&, int) {
    SaveAndRestoreAllWindows::RestoreAllWindowPositions(OperatorLayoutSuffix());
}

// ---------------------------------------------------------------- Window

void WindowToggle(EntryWindow& w, const QString& name) {
    // Works as a three-way switch: a hidden window is shown, a minimized or maximized one returns
    // to its normal size, and one of normal size is minimized.
    QWidget* win = ToolWindow(name);
    if (!win) {
        EntryMenus::Skip(w, name);
        return;
    }
    // A window that was hidden is shown without a call to Refocus, unlike the other two cases. Qt
    // counts a minimized window as visible, so that case passes this test and is dealt with below.
    if (!win->isVisible()) {
        win->show();
        return;
    }
    if (win->isMinimized() || win->isMaximized())
        win->showNormal();
    else
        win->showMinimized();
    EntryMenus::Refocus(w);
}

void WindowLog(EntryWindow& w, int) { WindowToggle(w, QStringLiteral("Log")); }
void WindowPacket(EntryWindow& w, int) { WindowToggle(w, QStringLiteral("PacketWindow")); }
// Passes true so that the keyboard returns to the entry field; the Check window below passes false
// and no focus is asked back.
void WindowAvailable(EntryWindow& w, int) { ShowTool(w, QStringLiteral("AvailableMultsAndQs"), true); }
void WindowCheck(EntryWindow& w, int) { ShowTool(w, QStringLiteral("SuperCheckPartial"), false); }
// In a digital mode the key turns the digital transmitter on or off instead of opening the
// CW keyboard: window 1 for either entry window, window 2 for radio 2's.
void WindowCWKey(EntryWindow& w, int) {
    // Stays null when no digital window is loaded with its mode above 0, and the CW keyboard then
    // opens. Window 1 is tried first without looking at the radio number, so with both modes on
    // radio 2's entry window also takes window 1.
    DigitalWindow* digital = nullptr;
    if (DigitalWindow* one = DigitalWindows::Loaded(1); one && gDigitalMode1 > 0)
        digital = one;
    else if (DigitalWindow* two = DigitalWindows::Loaded(2); two && w.RadioNr() == 2 && gDigitalMode2 > 0)
        digital = two;
    if (digital) {
        // Stopped before the transmitter is toggled, so that no tick of this timer comes in
        // between.
        if (digital->Timer2) digital->Timer2->stop();
        w.ToggleDigitalTransmit();
        return;
    }
    CWWindow::ShowFrom(w);
}
// Window > Digital Interface: the digital window of this entry window's radio, once its port
// type is set up; then the function keys are loaded again for the digital modes.
void WindowDigitalInterface(EntryWindow& w, int) {
    const QString none = QStringLiteral("None");
    if (w.RadioNr() == 2) {
        // SO2R passes without looking at the setting. In SO2V the second port type must be
        // something other than "None", and an unset type reads as "None" through the default, so
        // it brings the message. With neither mode on, radio 2 gets the message too.
        if (!gSO2R && !(gSO2V && CommonWithVemb::GetSetting(QStringLiteral("Digital 2 Type"), none) != none)) {
            MsgBox(TovoLoggerCommon::DigitalInterfaceNotConfigured(2), vbOKOnly, QString(), &w);
            return;
        }
        if (!WindowRegistry::Show(QStringLiteral("DigitalIo2"))) EntryMenus::Skip(w, QStringLiteral("DigitalIo2"));
    } else {
        // The same default makes a type that was never set equal to one set to "None"; the
        // operator is told and the function keys are left as they are.
        if (CommonWithVemb::GetSetting(QStringLiteral("Digital 1 Type"), none) == none) {
            MsgBox(TovoLoggerCommon::DigitalInterfaceNotConfigured(1), vbOKOnly, QString(), &w);
            return;
        }
        if (!WindowRegistry::Show(QStringLiteral("DigitalInterface"))) EntryMenus::Skip(w, QStringLiteral("DigitalInterface"));
    }
    w.LoadButtons(false, true, false);
}
void WindowMultipliers(EntryWindow& w, int) { ShowTool(w, QStringLiteral("MultsByBand"), true); }

void WindowInfo(EntryWindow& w, int) {
    QWidget* win = ToolWindow(QStringLiteral("InfoWindow"));
    if (!win) {
        EntryMenus::Skip(w, QStringLiteral("InfoWindow"));
        return;
    }
    // The window is shown first and the network status raised after it, so the status is announced
    // while the window is up. showNormal then undoes a minimized state, which show alone would
    // keep.
    win->show();
    if (Station* s = EntryMenus::StationOf(w)) s->RaiseNetworkStatus();
    win->showNormal();
    EntryMenus::Refocus(w);
}

void WindowEntryWindow(EntryWindow&, int) {
    // Leads to radio 1's window, whichever entry window the command came from; nothing happens
    // while there is none.
    if (auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1)) first->showNormal();
}

// In twips, as the stored window positions are.
QRect TwipsRect(const QWidget* w) {
    // Pixels times the twips factor. For a top-level window x and y include the frame while width
    // and height do not, so the rectangle is slightly smaller than what is seen on the screen.
    const int t = SharedCode::kTwipsPerPixel;
    return QRect(w->x() * t, w->y() * t, w->width() * t, w->height() * t);
}

void ViewScoreSummary(EntryWindow& w, int) {
    QWidget* summary = ToolWindow(QStringLiteral("ScoreSummary"));
    if (!summary) {
        EntryMenus::Skip(w, QStringLiteral("ScoreSummary"));
        return;
    }
    // Shown before it is measured, and so normal in size: the rectangle below would otherwise
    // describe a minimized or maximized window.
    summary->showNormal();
    EntryMenus::Refocus(w);
    auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
    if (!first) return;
    const QRect e = TwipsRect(first), s = TwipsRect(summary);
    // A tolerance in twips. With the entry window at left 3000 and 6000 wide, the summary counts
    // as inside from left 2800 up to a right edge of 9200.
    const int m = 200;
    // Left plus width is used and not QRect::right, which for historical reasons lies one unit
    // short of it. The four conditions must hold together; a summary that sticks out further on
    // one side stays where it is.
    const bool inside = s.left() >= e.left() - m && s.left() + s.width() <= e.left() + e.width() + m &&
                        s.top() >= e.top() - m && s.top() + s.height() <= e.top() + e.height() + m;
    if (!inside) return;
    // The free place is the top of the screen, unless the entry window is there itself. With its
    // top at 3000 the summary goes to 0; with its top at 0 and a height of 4000 it goes to 4000,
    // just below. The result is turned back into pixels for the move.
    const int top = e.top() != 0 ? 0 : e.height();
    summary->move(0, SharedCode::TwipsToPixels(top));
}

// One sheet per radio: radio 2's first (none with one entry window), then radio 1's.
void VisibleDupesheets(EntryWindow& w, int) {
    for (const char* section : {"VisibleDupesheet 2", "VisibleDupesheet 1"}) {
        const QString name = QString::fromUtf8(section);
        // The names are both the registry's keys and the source of the radio number, so the last
        // character tells which sheet is radio 2's. With gSO1V set just the second name of the
        // list is shown.
        if (name.endsWith(QLatin1Char('2')) && gSO1V) continue;
        if (!WindowRegistry::Show(name)) EntryMenus::Skip(w, name);
    }
    // After the loop, since showing a sheet can take the keyboard away; one call is enough for
    // both.
    EntryMenus::Refocus(w);
}

void WindowGrayLine(EntryWindow& w, int) {
    const QString program = Platform::DataPath(QStringLiteral("GrayLine/GrayLine.exe"));
    // Checked first so that a missing program brings a message to the operator instead of a failed
    // start.
    if (!QFileInfo::exists(program)) {
        MsgBox(QStringLiteral("Gray Line program is not installed"), vbInformation, QStringLiteral("Tovo Logger"), &w);
        return;
    }
    TovoLoggerCommon::StartOutsideProgram(program);
}

// A running rotor program comes to the front; otherwise it is started.
void WindowRotor(EntryWindow& w, int) {
    // Tried before the file check, so a rotor program that is already running is used even when it
    // is not at the expected path.
    if (TovoLoggerCommon::ActivateRotorProgram()) return;
    const QString program = TovoLoggerCommon::RotorProgramPath();
    if (!QFileInfo::exists(program)) {
        MsgBox(QStringLiteral("The Tovo Rotor program is not installed"), vbInformation, QStringLiteral("Tovo Logger"),
               &w);
        return;
    }
    TovoLoggerCommon::StartOutsideProgram(program);
}

// ---------------------------------------------------------------- Help

template <const char* Role>
void HelpPage(EntryWindow&, int) {
    // As with the reports, the page is a template argument, which gives each page a handler of the
    // plain type that the table needs.
    OpenPage(Page(Role));
}
// Roles below the program's site, joined to its address by Page. They are named arrays for the
// same reason as the report names: a template cannot take a string literal.
constexpr char kPageIndex[] = "help/index",
               kPageContests[] = "help/supported-contests",
               kPageRevisions[] = "revisions", kPageCalendar[] = "contest-calendar",
               kPageManual[] = "download/manual", kPageGroup[] = "discussion", kPageBug[] = "forms/bug-report",
               kPageFeature[] = "forms/feature-request", kPageRepair[] = "help/repairing-a-database",
               kPageMasterDTA[] = "download/master-dta", kPageManualPdf[] = "download/manual-pdf",
               kPageCountryFile[] = "download/country-file";

// Pages of the windows' help context numbers.
template <int Context>
void HelpContext(EntryWindow&, int) {
    // The number comes from the table row, such as HelpContext<16>, and is handed on as a help
    // context number, not as a page address.
    TovoLoggerCommon::ShowHelpPage(Context);
}
void DownloadLatestVersion(EntryWindow&, int) { CommonWithVemb::DownloadLatestVersion(); }
void HelpEmailProblemReport(EntryWindow&, int) { TovoLoggerCommon::EmailProblemReport(QString()); }

void Help3830(EntryWindow&, int) { OpenPage(QStringLiteral("https://www.3830scores.com/")); }

void HelpAbout(EntryWindow& w, int) {
    // The dialog is a local object: exec blocks until it is closed, and it is destroyed when the
    // function returns.
    About about(&w);
    about.exec();
}

void HelpShowErrorLog(EntryWindow&, int) {
    EntryMenus::Open(QUrl::fromLocalFile(Platform::DataPath(QStringLiteral("ErrorLog.txt"))));
}

void HelpManual(EntryWindow& w, int) {
    // The manual is looked for in the data folder and is not downloaded here; if it is missing,
    // the message names that folder so the operator knows where to put it.
    const QString pdf = Platform::DataPath(QStringLiteral("Tovologger.pdf"));
    if (QFileInfo::exists(pdf)) {
        EntryMenus::Open(QUrl::fromLocalFile(pdf));
        return;
    }
    MsgBox(QStringLiteral("You must load Tovologger.pdf in ") + Platform::DataFolder() +
               QStringLiteral(" to display the manual.  You must also have Adobe Acrobat Reader installed."),
           vbInformation, QStringLiteral("Can't display manual"), &w);
}

void HelpSearch(EntryWindow& w, int) {
    QString criteria = InputBox(QStringLiteral("Enter Google search criteria "), QStringLiteral("Search Help"), {}, &w);
    // Cancelling and confirming an empty box look the same here, and neither opens a search.
    if (criteria.isEmpty()) return;
    criteria.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    QUrl url(QStringLiteral("https://www.google.com/search"));
    QUrlQuery query;
    // The "site:" term limits the results to the program's own web site; the blank after the host
    // separates it from the operator's words.
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("site:") + kSiteHost + QLatin1Char(' ') + criteria);
    url.setQuery(query);
    EntryMenus::Open(url);
}

// ---------------------------------------------------------------- File (5.166 commands)

void NewLog(EntryWindow& w, int) { LogDbCommands::NewLog(w); }
void OpenLog(EntryWindow& w, int) { LogDbCommands::OpenLog(w); }
void OpenDatabase(EntryWindow& w, int) { LogDbCommands::OpenDatabase(w); }
void PrintScoreSummary(EntryWindow&, int) { DBInterface::PrintScoreSummary(); }
void NewDatabase(EntryWindow& w, int) { LogDbCommands::NewDatabase(w); }
void CopyDatabase(EntryWindow& w, int) { LogDbCommands::CopyAndCompactDatabase(w); }
void ExportLog(EntryWindow& w, int) { LogDbCommands::CopyContestToDatabase(w); }
void ImportADIF(EntryWindow& w, int) { LogDbCommands::ImportADIF(w); }
void ImportTransactionLog(EntryWindow& w, int) { LogDbCommands::RecoverTransactionLog(w); }
// The index is the position in the list of recent logs, 0 to 8, while the captions in the table
// start at "1".
void FileContests(EntryWindow& w, int i) { LogDbCommands::OpenRecentLog(w, i); }
void ImportStateAndProvince(EntryWindow& w, int) {
    TovoLoggerCommon::ImportSectionFile(&w, Platform::DataPath(QStringLiteral("StatesAndProvinces.sec")), QString(),
                                        false, true, true);
    // Done after the import so that the multiplier window's subtypes are set up from the new
    // section list. Without a station or a contest an empty window type is passed.
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    DBInterface::SetUpMultWindowSubtypes(contest ? contest->MultWindowType() : QString());
}
// File > Export: ADIF, generic and EDI files.
void ExportADIF(EntryWindow&, int) { LogExport::ExportADIF(); }
void ExportADIFByDate(EntryWindow&, int) { LogExport::ExportADIFByDate(false); }
void ExportADIFByDateAll(EntryWindow&, int) { LogExport::ExportADIFByDate(true); }
void ExportADIFByStationNr(EntryWindow&, int) { LogExport::ExportADIFByStationNumber(); }
// The offer to rescore before a listing or an EDI file; false when the operator cancelled.
bool OfferRescore(EntryWindow& w) {
    // Three answers: Yes rescores and goes on, No goes on with the log as it stands, and Cancel
    // makes the callers leave without exporting.
    const int answer = MsgBox(QStringLiteral("It's good to rescore the contest before exporting the log.\r\n\r\n"
                                             "Would you like to rescore it?"),
                              vbYesNoCancel, QStringLiteral("Rescoring information"), &w);
    if (answer == vbCancel) return false;
    // Goes through Click and not straight to the rescore function, so that the row's kRaise flag
    // and the guard apply as they do for a menu click.
    if (answer == vbYes) EntryMenus::Click(w, QStringLiteral("mnu_ToolsRescoreContest"));
    return true;
}
// The order of the export is a template argument, so the table can list two handlers of the plain
// type, ExportGeneric<false> by time and ExportGeneric<true> by band.
template <bool byBand>
void ExportGeneric(EntryWindow& w, int) {
    if (OfferRescore(w)) LogExport::ExportGeneric(byBand);
}
void ExportEDI(EntryWindow& w, int) {
    if (OfferRescore(w)) EDIFile::ExportREG1TESTByBand();
}
// Items 1-3 of the dynamic lists' menus.
void ImportPacketButtons(EntryWindow&, int) { TovoLoggerCommon::ImportPacketButtons(); }
void ImportTelnetClusters(EntryWindow&, int) { TovoLoggerCommon::ImportTelnetClusters(); }
void ImportBlacklist(EntryWindow&, int) { TovoLoggerCommon::ImportBlacklist(); }
void ExportPacketButtons(EntryWindow&, int) { TovoLoggerCommon::ExportPacketButtons(); }
void ExportTelnetClusters(EntryWindow&, int) { TovoLoggerCommon::ExportTelnetClusters(); }
void ExportBlacklist(EntryWindow&, int) { TovoLoggerCommon::ExportBlacklist(); }
// Function keys: import and export by kind (0 phone, 1 CW, 2 digital), the editors.
void ImportFunctionKeys(EntryWindow& w, int i) { w.mnu_ImportFunctionkeysfromFile_Click(i); }
void ExportFunctionKeys(EntryWindow& w, int i) { w.mnu_ExportFunctionkeystoFile_Click(i); }
// The index counts differently here: by the captions 0 is CW and 1 is SSB, while the import and
// export items above have SSB at 0 and CW at 1. Digital is 2 in both.
void EditSendButtons(EntryWindow& w, int i) { w.mnu_EditSendButtons_Click(i); }
void ToggleCtrlFx(EntryWindow& w, int) { w.mnuCTRLFx_Toggle_Click(); }
void RecordQSOs(EntryWindow& w, int) { w.mnu_RecordQSOs_Click(); }

// ---------------------------------------------------------------- the tree

constexpr unsigned K = kCheckable, T = kCheckable | kTicked, H = kHidden, D = kDisabled, R = kRaise;

// clang-format off
const MenuRow kMenuRows[] = {
    {0, "mnu_File", -1, "&File", "", 0, nullptr},
    {1, "mnuSetLogType", -1, "New", "", 0, NewLog},
    {1, "mnu_FileOpenLog", -1, "Open Log ", "", 0, OpenLog},
    {1, "mnu_FileDash", -1, "-", "", 0, nullptr},
    {1, "mnu_FileCreate", -1, "New Database...", "", R, NewDatabase},
    {1, "mnu_FileOpen", -1, "&Open Database...", "", 0, OpenDatabase},
    {1, "mnu_FileCopyDatabase", -1, "Copy (and Compact) Database...", "", R, CopyDatabase},
    {1, "mnu_ExportLog", -1, "Copy This Contest to Another Database...", "", 0, ExportLog},
    {1, "mnu_RepairCorruptDatabase", -1, "Repairing a corrupted database (Internet)", "", 0, HelpPage<kPageRepair>},
    {1, "mnu_FileDash3", -1, "-", "", 0, nullptr},
    {1, "mnu_FileExportCabrillo", -1, "Generate Cabrillo File", "", R, nullptr},
    {1, "mnu_FileImport", -1, "Import", "", 0, nullptr},
    {2, "mnu_FileImportADIF", -1, "Import ADIF from file...", "", 0, ImportADIF},
    {2, "mnu_FileImportDynamic", 0, "Import Call History...", "", R, CallHistoryCommands::Import},
    {2, "mnu_FileImportDynamic", 1, "Import Packet/Telnet Buttons from file...", "", R, ImportPacketButtons},
    {2, "mnu_FileImportDynamic", 2, "Import Telnet Clusters...", "", R, ImportTelnetClusters},
    {2, "mnu_FileImportDynamic", 3, "Import Blacklisted Calls from file...", "", R, ImportBlacklist},
    {2, "mnu_FileImportStateAndProvince", -1, "Import State and Province Abbreviations...", "", R, ImportStateAndProvince},
    {2, "mnufileimport", -1, "Import Function Keys from File", "", H, nullptr},
    {3, "mnu_ImportFunctionkeysfromFile", 0, "SSB Function Keys...", "", R, ImportFunctionKeys},
    {3, "mnu_ImportFunctionkeysfromFile", 1, "CW Function Keys...", "", R, ImportFunctionKeys},
    {3, "mnu_ImportFunctionkeysfromFile", 2, "Digital Function Keys...", "", R, ImportFunctionKeys},
    {2, "mnu_FileImportTransactionLog", -1, "Recover QSOs from a Transaction Log...", "", 0, ImportTransactionLog},
    {1, "mnu_FileExport", -1, "Export", "", 0, nullptr},
    {2, "mnu_FileExportADIFNone", -1, "Export ADIF to file", "", 0, nullptr},
    {3, "mnu_FileExportADIF", -1, "Export ADIF to file...", "", R, ExportADIF},
    {3, "mnu_FileExportADIFByDate", -1, "Export ADIF to file by date...", "", R, ExportADIFByDate},
    {3, "mnu_FileExportADIFByDateAll", -1, "Export ADIF to file by date from ALL contests...", "", R, ExportADIFByDateAll},
    {3, "mnu_FileExportADIFByStationNr", -1, "Export ADIF by Multi-User Station Number...", "", R, ExportADIFByStationNr},
    {2, "mnu_FileExportToFile", -1, "Export to File (Generic)", "", 0, nullptr},
    {3, "mnu_FileExportToFileByTime", -1, "Export to File (Generic), order by QSO Time (normal)...", "", R, ExportGeneric<false>},
    {3, "mnu_FileExportToFileByBand", -1, "Export to File (Generic), order by Band...", "", R, ExportGeneric<true>},
    {2, "mnu_FileExportREG1TESTByBand", -1, "Export EDI to file by band...", "", R, ExportEDI},
    {2, "mnu_FilePrintScoreSummary", -1, "Print Score Summary to File...", "", R, PrintScoreSummary},
    {2, "mnu_FileExportDynamic", 0, "Export Call History...", "", R, CallHistoryCommands::Export},
    {2, "mnu_FileExportDynamic", 1, "Export Packet/Telnet Buttons to file...", "", R, ExportPacketButtons},
    {2, "mnu_FileExportDynamic", 2, "Export Telnet Clusters...", "", R, ExportTelnetClusters},
    {2, "mnu_FileExportDynamic", 3, "Export Blacklisted Calls...", "", R, ExportBlacklist},
    {2, "mnuexport", -1, "Export Function Keys to File", "", 0, nullptr},
    {3, "mnu_ExportFunctionkeystoFile", 0, "SSB Function Keys...", "", R, ExportFunctionKeys},
    {3, "mnu_ExportFunctionkeystoFile", 1, "CW Function Keys...", "", R, ExportFunctionKeys},
    {3, "mnu_ExportFunctionkeystoFile", 2, "Digital Function Keys...", "", R, ExportFunctionKeys},
    {1, "mnu_dash9", -1, "-", "", 0, nullptr},
    {1, "mnu_FileContests", 0, "1", "", D, FileContests},
    {1, "mnu_FileContests", 1, "2", "", H | D, FileContests},
    {1, "mnu_FileContests", 2, "3", "", H | D, FileContests},
    {1, "mnu_FileContests", 3, "4", "", H | D, FileContests},
    {1, "mnu_FileContests", 4, "5", "", H | D, FileContests},
    {1, "mnu_FileContests", 5, "6", "", H | D, FileContests},
    {1, "mnu_FileContests", 6, "7", "", H | D, FileContests},
    {1, "mnu_FileContests", 7, "8", "", H | D, FileContests},
    {1, "mnu_FileContests", 8, "9", "", H | D, FileContests},
    {1, "mnu_FileDash2", -1, "-", "", 0, nullptr},
    {1, "mnu_FileExit", -1, "&Exit                  Alt+F4", "", R, FileExit},

    {0, "mnu_Edit", -1, "&Edit", "", 0, nullptr},
    {1, "mnu_EditWipe", -1, "&Wipe Out Entry Fields", "Ctrl+W", 0, nullptr},
    {1, "mnu_Separator", -1, "-", "", 0, nullptr},
    {1, "mnu_EditLastContact", -1, "Edit Last Contact", "Ctrl+Y", 0, nullptr},
    {1, "mnu_EditNote", -1, "Add a Note to Last/Current Contact", "Ctrl+N", 0, nullptr},
    {1, "mnu_EditCurrentContact", -1, "Edit Current Contact", "", 0, nullptr},
    {1, "mnu_EditQuickEditBack", -1, "Quick Edit Previous Contacts (Back)", "Ctrl+Q", 0, nullptr},
    {1, "mnu_EditQuickEditFwd", -1, "Quick Edit Previous  Contacts (Forward)", "Ctrl+A", 0, nullptr},
    {1, "mnu_ToolsBumpNR", -1, "Increase Received NR by 1", "Ctrl+U", 0, nullptr},
    {1, "mnu_Separator2", -1, "-", "", 0, nullptr},
    {1, "mnu_EditFind", -1, "Find/Find Again", "Ctrl+F", 0, EditFind},

    {0, "mnu_View", -1, "&View", "", 0, nullptr},
    {1, "mnu_ViewMaxRates", -1, "Max Rates", "", 0, Report<kMaxRates, false>},
    {1, "mnu_ViewOffTimes", -1, "Off Times", "", 0, Report<kOffTimes, false>},
    {1, "mnu_ViewRuns", -1, "Runs", "", 0, Report<kRuns, false>},
    {1, "mnu_ViewSuspectCalls", -1, "Suspect Calls", "", 0, Report<kSuspectCalls, false>},
    {1, "mnu_ViewSuspectZones", -1, "Suspect Zones", "", 0, Report<kSuspectZones, false>},
    {1, "mnu_ViewVaryingZones", -1, "Varying Zones", "", 0, Report<kVaryingZones, false>},
    {1, "mnu_ViewPassedQSOs", -1, "Passed QSOs", "", 0, Report<kPassedQSOs, false>},
    {1, "mnu_ViewCrossCheck", -1, "Cross Check Exchanges", "", 0, Report<kCrossCheck, true>},
    {1, "mnu_UniqueCalls", -1, "Unique Calls not in Master.dta", "", 0, Report<kUniqueCalls, true>},
    {1, "mnu_ViewNotes", -1, "Notes", "", 0, Report<kNotes, false>},
    {1, "mnu_Statistics", -1, "Statistics", "", 0, nullptr},
    {1, "mnu_dash", -1, "-", "", 0, nullptr},
    {1, "mnu_ShowArray", 0, "Show Last 10 Spots", "", 0, nullptr},
    {1, "mnu_ShowArray", 1, "Show Buck/Packet", "", 0, nullptr},
    {1, "mnu_ShowArray", 2, "Show Station", "", 0, nullptr},
    {1, "mnu_ShowArray", 3, "Show QSL/Packet", "", 0, nullptr},
    {1, "mnu_ShowArray", 4, "Show Sunrise/Sunset", "", 0, nullptr},
    {1, "mnu_ShowArray", 5, "SH/DX Current Call or Spot", "", 0, nullptr},
    {1, "mnu_Dash2", -1, "-", "", 0, nullptr},
    {1, "mnu_ViewBuckInternet", -1, "Show QRZ (Internet)", "", 0, nullptr},
    {1, "mnu_ViewGoogle", -1, "Show Google (Internet)", "", 0, nullptr},
    {1, "mnu_ViewShowBuckLocal", -1, "Show Buck (Local)", "", 0, nullptr},
    {1, "mnu_Dash16", -1, "-", "", 0, nullptr},
    {1, "mnu_ViewSetFont", -1, "Set Font", "", 0, ViewSetFont},

    {0, "mnu_Tools", -1, "Tools", "", 0, nullptr},
    {1, "mnu_ToolsRescoreContest", -1, "Rescore Current Contest", "", R, ToolsRescoreContest},
    {1, "mnu_ToolsRescoreLastNHours", -1, "Rescore last N Hours", "", R, ToolsRescoreLastNHours},
    {1, "mnu_ReloadMasterDTA", -1, "Download Latest Check Partial file (Master.DTA) (Internet)", "", 0, HelpPage<kPageMasterDTA>},
    {1, "mnuToolTune", -1, "Tune (CW mode)", "Ctrl+T", T, ToolTune},
    {1, "mnu_ToolsDash1", -1, "-", "", 0, nullptr},
    {1, "mnu_DownloadManualPdf", -1, "Download latest Tovo Logger pdf manual (Internet)", "", 0, HelpPage<kPageManualPdf>},
    {1, "mnu_DownloadCTYDAT", -1, "Download latest country file (wl_cty.dat) (Internet)", "", 0, HelpPage<kPageCountryFile>},
    {1, "mnu_ReloadCTYDAT", -1, "Import country list from downloaded file", "", 0, ReloadCTYDAT},
    {1, "mnu_ToolsAddCallToCountry", -1, "Add call to country", "", R, ToolsAddCallToCountry},
    {1, "mnu_ToolsBeacon", -1, "Tune to beacon for this band  (20m - 10m)", "", 0, nullptr},
    {1, "mnu_dashT3", -1, "-", "", 0, nullptr},
    {1, "mnu_ToolsUpdateCallHistory", 0, "Update Call History with Current Log", "", R, CallHistoryCommands::UpdateFromLog},
    {1, "mnu_ToolsUpdateCallHistory", 1, "Clear Call History then Update with Current Log", "", R, CallHistoryCommands::UpdateFromLog},
    {1, "mnu_dashT2", -1, "-", "", 0, nullptr},
    {1, "mnu_TurnRotor", -1, "Turn Rotor                                             Alt+J", "", 0, nullptr},
    {1, "mnu_StopRotor", -1, "Stop Rotor                                             Ctrl+Alt+J", "", 0, nullptr},
    {1, "mnu_ToolsPacketWindow", -1, "Packet Window Tools", "", 0, nullptr},
    {1, "mnu_ProgExecLogging", -1, "Program Execution Logging (debugging only)", "", 0, nullptr},
    {2, "mnu_TraceConfig", 1, "Disable", "", T, TraceConfig},
    {2, "mnu_TraceConfig", 2, "All", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 3, "Available Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 4, "Bandmap Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 5, "Check Partial Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 6, "Digital", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 7, "General", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 8, "Info Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 9, "Log", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 10, "Multi Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 11, "Packet & Telnet Window", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 12, "Performance", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 13, "Radio Control", "", K, TraceConfig},
    {2, "mnu_TraceConfig", 14, "Score Window", "", K, TraceConfig},
    {1, "mnu_ToolsSaveWindowPositions", -1, "Save Window Positions", "", 0, ToolsSaveWindowPositions},
    {1, "mnu_ToolsRestoreWindowPositions", -1, "Restore Window Positions", "", 0, ToolsRestoreWindowPositions},

    {0, "mnu_Config", -1, "&Config", "", 0, nullptr},
    {1, "mnu_ToolsConfigure", -1, "Configure Ports, Mode Control, Audio, Other", "", R, nullptr},
    {1, "mnu_ToolsChangeStation", -1, "Change Your Station Data", "", R, ToolsChangeStation},
    {1, "mnu_ConfigChangeSubBands", -1, "Change Band Plan", "", 0, nullptr},
    {2, "mnu_ChangeSubBands", 0, "CW Sub Bands", "", 0, ChangeSubBands},
    {2, "mnu_ChangeSubBands", 1, "SSB Sub Bands", "", 0, ChangeSubBands},
    {2, "mnu_ChangeSubBands", 2, "Digital Sub Bands", "", 0, ChangeSubBands},
    {1, "mnu_ConfigClearSettings", -1, "Clear INI file settings", "", 0, ConfigClearSettings},
    {1, "mnu_ConfigFindAllWindows", -1, "Find all windows (move to within 800 x 600) ", "", 0, ConfigFindAllWindows},
    {1, "mnu_ConfigDash1", -1, "-", "", 0, nullptr},
    {1, "mnu_EnterSendsMessages", -1, "Enter Sends Message (ESM mode)", "Ctrl+M", T, EnterSendsMessages},
    {1, "mnu_ConfigSpotAllQs", -1, "Spot all S&&P QSO's", "", T, ConfigSpotAllQs},
    {1, "mnu_ConfigSpotAllCallsLocally", -1, "QSYing wipes the call && spots QSO in bandmap (S&&P)", "", K, ConfigSpotAllCallsLocally},
    {1, "mnu_ConfigDoNotRunCq", -1, "Do Not Automatically Switch to Run on CQ Frequency", "", K, ConfigDoNotRunCq},
    {1, "mnu_ConfigShowNonWorkableSpots", -1, "Show Non-Workable Spots in Bandmap", "", T, ConfigShowNonWorkableSpots},
    {1, "mnu_ConfigResetRx", -1, "Reset RX freq to TX when QSO is logged (RUN && Split)", "", K, ConfigResetRx},
    {1, "mnu_ConfigDualRx", -1, "Dual Rx always on", "", T, nullptr},
    {1, "mnu_ConfigCQRepeat", -1, "CQ Repeat                                           Alt+R", "", T, nullptr},
    {1, "mnu_ConfigRepeatTime", -1, "Set CQ repeat time ", "Ctrl+R", 0, nullptr},
    {1, "mnu_ConfigAutoSendThreshold", -1, "CW AutoSend Threshold", "", K, ConfigAutoSendThreshold},
    {1, "mnu_ConfigCallHistoryLookup", -1, "Call History Lookup", "", T, ConfigCallHistoryLookup},
    {1, "mnu_FilterBlacklistedSpots", -1, "Filter Blacklisted Packet Spot Calls", "", T, FilterBlacklistedSpots},
    {1, "mnu_RecordQSOs", -1, "Record QSOs", "", H | K, RecordQSOs},
    {1, "mnu_ToolsDash2", -1, "-", "", 0, nullptr},
    {1, "mnu_ToolsButtons", -1, "Change CW/SSB/Digital Function Key Definitions", "", 0, nullptr},
    {2, "mnu_EditSendButtons", 0, "Change &CW Function Key Definitions", "", 0, EditSendButtons},
    {2, "mnu_EditSendButtons", 1, "Change &SSB Function Key Definitions", "", 0, EditSendButtons},
    {2, "mnu_EditSendButtons", 2, "Change Digital Function Key Definitions", "", 0, EditSendButtons},
    {1, "mnu_MultiOpMode", -1, "Networked-Computer Mode", "", K, nullptr},
    {1, "mnu_ToolsMultiOp", -1, "Networked-Computer Tools", "", 0, nullptr},
    {2, "mnu_MultiCallStacking", -1, "Multi Call Stacking Options", "", 0, nullptr},
    {3, "mnu_CallStackOptions", 0, "Send Freq/Mode to Call Stack Target Station Alt+I", "", 0, nullptr},
    {3, "mnu_CallStackOptions", 1, "Send Partner F-Keys to Stack Target VFOA/Radio 1", "", K, nullptr},
    {3, "mnu_CallStackOptions", 2, "Send Partner F-Keys to Stack Target VFOB/Radio 2", "", K, nullptr},
    {3, "mnu_CallStackOptions", 3, "Send Partner F-Keys to Stack Target - Disabled", "", K, nullptr},
    {3, "mnu_CallStackOptions", 4, "Stack Target Frequency Check - Disabled", "", H | K, nullptr},
    {3, "mnu_CallStackOptions", 5, "Stack Target Frequency Check - Enabled", "", H | K, nullptr},
    {3, "mnu_CallStackOptions", 6, "Wipe Partner Call if Logged By Stack Target - Disabled", "", K, nullptr},
    {3, "mnu_CallStackOptions", 7, "Wipe Partner Call if Logged by Stack Target - Enabled", "", K, nullptr},
    {3, "mnu_CallStackOptions", 8, "Partner Logging - Disabled", "", K, nullptr},
    {3, "mnu_CallStackOptions", 9, "Partner Logging - Enabled", "", K, nullptr},
    {2, "mnu_MultiTalk", -1, "Talk to another station", "Ctrl+E", 0, nullptr},
    {2, "mnu_MultiTimeSync", -1, "Force Time Sync Now", "", 0, nullptr},
    {2, "mnu_MultiPassFrequency", -1, "Set your pass frequency                Alt+Z", "", 0, nullptr},
    {2, "mnu_MultiLogQsAtAllStations", -1, "Log QSOs at all stations", "", T, nullptr},
    {2, "mnu_MultiShowConnections", -1, "Show Connections", "", 0, nullptr},
    {2, "mnu_MultiResetSerialNrs", -1, "Reset Serial Numbers on all Stations", "", 0, nullptr},
    {2, "mnu_MultiDash1", -1, "-", "", 0, nullptr},
    {2, "mnu_MultiResyncByDate", -1, "Resync Logs by Date", "", 0, nullptr},
    {2, "mnu_MultiResyncLastHours", -1, "Resync Last n Hours", "", 0, nullptr},
    {2, "mnu_MultiRescoreLastHours", -1, "Rescore Last n Hours", "", R, ToolsRescoreLastNHours},
    {2, "mnu_MultiDash2", -1, "-", "", 0, nullptr},
    {2, "mnu_MultiTraceMessages", -1, "Trace Networked-Computer Messages", "", T, nullptr},
    {2, "mnu_ConfigForceStopTransmitting", 0, "Force Other Station to Stop Transmitting When I Transmit", "", T, nullptr},
    {2, "mnu_ConfigForceStopTransmitting", 1, "Block my Tx Only if Other Stn Transmitting on Same Band&&Mode (Multi-One)", "", K, nullptr},
    {2, "mnu_ConfigForceStopTransmitting", 2, "Disable all Transmit Interlocks", "", K, nullptr},
    {2, "mnu_ConfigDontAutoSP", -1, "Don't automatically change to S&&P mode", "", K, ConfigDontAutoSP},
    {2, "mnu_ConfigRun2", -1, "Set station as Run 2                      Ctl+Alt+M", "", T, nullptr},
    {2, "mnu_ConfigDontWorkNonMults", -1, "Don't work non-mults", "", T, nullptr},
    {2, "mnu_MultiShowComputerNames", -1, "Show Computer Name & IP Address Info", "", 0, nullptr},
    {1, "mnu_EditStationIPAddresses", -1, "Edit Networked-Computer Names", "", 0, nullptr},
    {1, "mnu_ConfigOperator", -1, "Change Operator Callsign Stored in Log", "Ctrl+O", 0, ConfigOperator},
    {1, "mnu_Dash8", -1, "-", "", 0, nullptr},
    {1, "mnu_ToolsAbbreviations", -1, "Change Exchange Abbreviations", "", 0, nullptr},
    {2, "mnu_ToolsChangeSection", -1, "Change ARRL Section Abbreviations", "", 0, ToolsChangeSection},
    {2, "mnu_ToolsChangeQSOParty", -1, "Change QSO Party  Abbreviations", "", 0, ToolsChangeQSOParty},
    {1, "mnu_SO2R", -1, "SO2R", "", 0, nullptr},
    {2, "mnu_DuelingCQs", 0, "Dueling CQ's", "Ctrl+B", T, nullptr},
    {2, "mnu_DuelingCQs", 1, "Set Dueling CQ Repeat Time", "", H, nullptr},
    {2, "mnu_SO2RAdvanced", -1, "Advanced SO2R                                  Ctrl+Shift+I", "", K, nullptr},
    {2, "mnu_SO2RAdvancedDelay", -1, "Advanced SO2R Delay Time                Ctrl+Shift+N", "", 0, nullptr},
    {2, "mnu_SO2RFocusOther", -1, "Focus on Other Radio                          Ctrl+Shift+K", "", K, nullptr},
    {2, "mnu_SO2RFocusOtherAlwaysSwap", -1, "FocusOther Always Swap", "", K, nullptr},
    {2, "mnu_SO2RToggleCtrlFx", -1, "Toggle CTRLFx Macro                          Ctrl+Shift+L", "", K, ToggleCtrlFx},
    {2, "mnu_SO2RTxLockout", -1, "TX Lockout  (Digital)", "", 0, nullptr},
    {3, "mnu_TxLockout", 0, "Multi-TX", "", T, ConfigTxLockout},
    {3, "mnu_TxLockout", 1, "First One Wins", "", K, ConfigTxLockout},
    {3, "mnu_TxLockout", 2, "Last One Wins", "", K, ConfigTxLockout},
    {2, "mnu_SO2RSoundcard", -1, "Toggle SO2R Mode (Soundcard)", "Ctrl+I", K, nullptr},
    {1, "mnu_WAE", -1, "WAE", "", 0, nullptr},
    {2, "mnu_WAEQTCMode", -1, "Toggle WAE QTC Mode", "Ctrl+Z", 0, nullptr},
    {2, "mnu_WAEQTCConfirm", -1, "WAE Received QTC Confirmation", "", 0, nullptr},
    {2, "mnu_ConfigQTC_Number", -1, "Max QTC Number for callsign colors in Band Map", "", 0, nullptr},
    {2, "mnu_SendQTCRequest_Auto", -1, "Ctrl-Z sends QTC? automatically (EU stations, Run mode only)", "", K, SendQTCRequestAuto},

    {0, "mnu_Window", -1, "Wi&ndow", "", 0, nullptr},
    {1, "mnu_WindowAvailableMultsAndQs", -1, "Available Mult's && Q's", "", 0, WindowAvailable},
    {1, "mnu_WindowBandmap", -1, "&Bandmap", "", 0, nullptr},
    {1, "mnu_WindowCheck", -1, "Check", "", 0, WindowCheck},
    {1, "mnu_WindowCWKey", -1, "CW Key", "Ctrl+K", 0, WindowCWKey},
    {1, "mnu_WindowDigitalInterface1", -1, "Digital Interface", "", 0, WindowDigitalInterface},
    {1, "mnu_WindowEntryWindow", -1, "Entry Window ", "", 0, WindowEntryWindow},
    {1, "mnu_WindowGrayLine", -1, "Gray Line ", "", 0, WindowGrayLine},
    {1, "mnu_WindowInfo", -1, "Info", "", 0, WindowInfo},
    {1, "mnu_WindowLog", -1, "&Log", "Ctrl+L", 0, WindowLog},
    {1, "mnu_ViewMultsByBand", -1, "Multipliers                 Ctrl+J", "", 0, WindowMultipliers},
    {1, "mnu_WindowPacket", -1, "&Packet/Telnet", "", 0, WindowPacket},
    {1, "mnu_WindowRotor", -1, "Rotor", "", 0, WindowRotor},
    {1, "mnu_ViewScoreSummary", -1, "Score Summary", "", 0, ViewScoreSummary},
    {1, "mnu_VisibleDupesheet", -1, "Visible Dupesheet", "", 0, VisibleDupesheets},

    {0, "mnu_Help", -1, "Help", "", 0, nullptr},
    {1, "mnu_HelpHelp", -1, "EntryWindow Specific Help (Internet)                 Alt+H  ", "", 0, HelpContext<1>},
    {1, "mnu_HelpDash5", -1, "-", "", 0, nullptr},
    {1, "mnu_HelpManualIndex", -1, "Manual Index (Internet) ", "", 0, HelpPage<kPageIndex>},
    {1, "mnu_HelpSupportedContests", -1, "Supported Contests && Setup (Internet)", "", 0, HelpPage<kPageContests>},
    {1, "mnu_HelpKeyAssignments", -1, "Key Assignments (Internet)", "", 0, HelpContext<16>},
    {1, "mnu_HelpShowRevisions", -1, "Revision History && Latest Update Download (Internet)", "", 0, HelpPage<kPageRevisions>},
    {1, "mnu_HelpManual", -1, "Tovo Logger Manual (User installed *pdf required)", "", 0, HelpManual},
    {1, "mnu_HelpSearch", -1, "Search Help using Google (Internet)", "", H | R, HelpSearch},
    {1, "mnu_HelpDash4", -1, "-", "", 0, nullptr},
    {1, "mnu_HelpContestRules", -1, "Contest Rules for this Contest (Internet)", "", 0, nullptr},
    {1, "mnu_HelpContestCalendar", -1, "Kalvor Contest Calendar (Internet)", "", 0, HelpPage<kPageCalendar>},
    {1, "mnu_HelpHomePage", -1, "Tovo Logger Home Page (Internet)", "", H, HelpContext<14>},
    {1, "mnu_HelpDash1", -1, "-", "", 0, nullptr},
    {1, "mnu_DownloadLatestVersion", -1, "Download latest program version (Internet)", "", H, DownloadLatestVersion},
    {1, "mnu_HelpDownloadManual", -1, "Download Manual (Internet)", "", H, HelpPage<kPageManual>},
    {1, "mnu_HelpYahoo", -1, "User Questions && Discussion Group (Internet)", "", 0, HelpPage<kPageGroup>},
    {1, "mnu_HelpBug", -1, "Bug Report Form (Internet)", "", 0, HelpPage<kPageBug>},
    {1, "mnu_HelpFeature", -1, "Feature Request Form (Internet)", "", 0, HelpPage<kPageFeature>},
    {1, "mnu_HelpDash2", -1, "-", "", 0, nullptr},
    {1, "mnu_HelpShowErrorLog", -1, "View Error Log for Debugging", "", 0, HelpShowErrorLog},
    {1, "mnu_HelpEmailProblemReport", -1, "Email Problem Report...", "", 0, HelpEmailProblemReport},
    {1, "mnu_Help3830", -1, "Report Score to 3830 (Internet)", "", 0, Help3830},
    {1, "mnu_HelpDash3", -1, "-", "", 0, nullptr},
    {1, "mnu_HelpAbout", -1, "&About", "", 0, HelpAbout},
};
// clang-format on

QString Key(const QString& name, int index) {
    // Gives "mnu_File" for a single control and "mnu_TxLockout(1)" for an array member, so members
    // that share a name still have separate entries in the item map.
    return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// Both name and index must agree: asking for "mnu_TxLockout" with index -1 finds nothing, because
// its rows have the indexes 0 to 2. Null means there is no such row.
const MenuRow* FindRow(const QString& name, int index) {
    for (const MenuRow& row : kMenuRows)
        if (name == QLatin1String(row.name) && row.index == index) return &row;
    return nullptr;
}

void Run(EntryWindow& w, const MenuRow& row) {
    const QString name = QString::fromUtf8(row.name);
    const int index = row.index;
    // Set before the command begins, so it already holds while a dialog of the command is open. It
    // is not cleared here.
    if (row.flags & kRaise) gSuspendRadioTimeout = true;
    // The tag names the command, "mnu_FileExit_Click" for instance, so an error caught by the
    // guard can be traced to its menu item. Handlers and outside targets run under the same guard.
    CommonWithVemb::Guard(kEntryWindowName, name + QStringLiteral("_Click"), [&] {
        if (row.handler)
            row.handler(w, index);
        else
            EntryMenus::CallTarget(w, name, index);
    });
}

// Windows' menus select an item by its first letter when no item has that letter as its
// access key: once the item when only one starts with it, else the next such item.
class FirstLetterKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false leaves the key to the menu's normal handling, and true swallows it. Only a
    // key press with one letter or digit as its text is considered, so arrows, Enter and Escape
    // pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!menu || key->text().size() != 1 || !key->text().at(0).isLetterOrNumber()) return false;
        // With Ctrl or Meta held the key is a command and not a letter choice. Shift, Alt and the
        // keypad flag do not change which letter is meant.
        if (key->modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier)) return false;
        const QChar c = key->text().at(0).toUpper();
        // Collects the candidates in menu order; the stepping further down relies on that order.
        QList<QAction*> matches;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            // An item with an access key of its own answers to that key alone. If it is the typed
            // one, Qt takes over; if not, the item is passed over even when its caption starts
            // with the letter.
            if (!mnemonic.isEmpty()) {
                if (QChar(static_cast<char16_t>(mnemonic[0].key() & 0xffff)).toUpper() == c) return false;  // Qt's own handling
                continue;
            }
            const QString text = a->text().trimmed();
            // Disabled items are left out, since the cursor could stop there without the item
            // being usable.
            if (!text.isEmpty() && text.at(0).toUpper() == c && a->isEnabled()) matches << a;
        }
        if (matches.isEmpty()) return false;
        // indexOf gives -1 when the active item is not a candidate, so the first candidate is
        // taken. With three candidates and the third active, (2 + 1) % 3 = 0 leads back to the
        // first.
        QAction* next = matches.value((matches.indexOf(menu->activeAction()) + 1) % matches.size());
        // Moved to as the arrow keys move, so a submenu opens only when chosen.
        const QList<QAction*> all = menu->actions();
        // Compares places in the whole menu: from item 3 to a target at 1 the step is Up, to one
        // at 5 it is Down. With no active item the index is -1, so the step is Down.
        const Qt::Key step = all.indexOf(next) < all.indexOf(menu->activeAction()) ? Qt::Key_Up : Qt::Key_Down;
        // Bounded by the number of entries, so a target that the arrows cannot reach ends the loop
        // instead of hanging it. The made-up arrow events have no text, so this filter lets them
        // pass to the menu.
        for (qsizetype guard = 0; guard < all.size() && menu->activeAction() != next; ++guard) {
            QKeyEvent arrow(QEvent::KeyPress, step, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &arrow);
        }
        // A single candidate is also chosen, by a made-up Enter; with several, the cursor just
        // moves and the operator confirms or types the letter again.
        if (matches.size() == 1) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
        // Keeps the menu from handling the same letter a second time.
        return true;
    }
};

// A click on the exchange frame acts as a typed blank.
class FrameClick : public QObject {
public:
    // The window is also the QObject parent and deletes the filter with itself, so m_window does
    // not outlive its target.
    FrameClick(EntryWindow* w) : QObject(w), m_window(w) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        QWidget* target = QApplication::focusWidget();
        // The blank goes to the focused field if that belongs to this window; with the focus
        // elsewhere, or nowhere, the callsign field takes it.
        if (!target || target->window() != m_window) target = m_window->CallSign;
        // Posted and not sent, so the blank is handled after the mouse release is finished.
        // postEvent takes ownership, which is why both events are made with new and not deleted
        // here.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        return false;
    }

private:
    EntryWindow* m_window;
};

// ---------------------------------------------------------------- opening a menu

void OpenView(EntryWindow& w) {
    // These commands need a call to look up, so they stay grey while there is neither a typed call
    // nor a spot to take it from.
    const bool hasCall = !w.CallOrSpot().isEmpty();
    for (const char* name : {"mnu_ViewBuckInternet", "mnu_ViewGoogle", "mnu_ViewShowBuckLocal"})
        Item(w, name)->setEnabled(hasCall);
    for (int i = 0; i <= 5; ++i) Item(w, "mnu_ShowArray", i)->setEnabled(hasCall);
}

void OpenTools(EntryWindow& w) {
    // At least three characters are needed before a call can be added to a country; "K1" leaves
    // the item grey.
    Item(w, "mnu_ToolsAddCallToCountry")->setEnabled(w.CallSign->text().size() > 2);
    // Starts at 1, the Disable entry, which stays ticked when no caption stands for the current
    // level. If two captions gave the same level, the later one would win, so that one item is
    // ticked.
    int ticked = 1;
    for (int i = 2; i <= 14; ++i)
        if (TovoLoggerCommon::TraceLevelForMenuEntry(Item(w, "mnu_TraceConfig", i)->text()) == gTraceLevel) ticked = i;
    for (int i = 1; i <= 14; ++i) Item(w, "mnu_TraceConfig", i)->setChecked(i == ticked);
}

void OpenConfig(EntryWindow& w) {
    Item(w, "mnu_ToolsMultiOp")->setEnabled(gMultiOpMode);
    // The mark is set from the global at each opening, so it is right even when the mode was
    // changed by something other than this item.
    QAction* mode = Item(w, "mnu_MultiOpMode");
    mode->setChecked(gMultiOpMode);
    mode->setEnabled(true);
    Station* s = EntryMenus::StationOf(w);
    // A radio counts when it exists and its interface type is not 0.
    const auto hasType = [](const std::shared_ptr<RadioInterface>& r) { return r && r->RadioInterfaceType() != 0; };
    // Needs a station with both a left and a right radio that pass the test; one missing radio
    // greys the option without changing its mark.
    w.mnu_ConfigSpotAllQs->setEnabled(s && hasType(s->leftradio()) && hasType(s->rightradio()));
    if (gSpotFilter) Item(w, "mnu_FilterBlacklistedSpots")->setChecked(gSpotFilter->IsBlacklistSpots());
    // The tick means that the threshold is in use: 0 shows none, another value shows a tick.
    Item(w, "mnu_ConfigAutoSendThreshold")->setChecked(gAutoSendThreshold != 0);
    for (int i = 0; i <= 2; ++i) Item(w, "mnu_TxLockout", i)->setChecked(i == gSO2RSingleTxLockout);
}

void OpenHelp(EntryWindow& w) {
    // The table's plain "&About" is replaced when the menu opens, so the version text comes from
    // VersionString and is not written into the table.
    Item(w, "mnu_HelpAbout")->setText(QStringLiteral("About ") + CommonWithVemb::VersionString());
}

void OpenAbbreviations(EntryWindow& w) {
    Station* s = EntryMenus::StationOf(w);
    const auto instance = s ? s->CurrentContestInstance() : nullptr;
    // The item needs a contest instance with a subtype; one made up of blanks counts as none
    // because of the trim.
    Item(w, "mnu_ToolsChangeQSOParty")->setEnabled(instance && !instance->SubType().trimmed().isEmpty());
}

}  // namespace

// ================================================================ EntryMenus

void EntryMenus::Create(EntryWindow& w) {
    w.menuBar = new QMenuBar(&w);
    // One filter object serves the menus made below and belongs to the window, which deletes it.
    auto* letters = new FirstLetterKeys(&w);
    std::vector<QMenu*> parents;  // parents[level] is the menu that takes rows of level + 1
    const int count = int(std::size(kMenuRows));
    for (int i = 0; i < count; ++i) {
        const MenuRow& row = kMenuRows[i];
        const QString name = QString::fromUtf8(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        // A row is a menu exactly when the next row lies deeper, so taking away a menu's last
        // child turns it into an ordinary item. The last row of the table can never be a menu.
        const bool isMenu = i + 1 < count && kMenuRows[i + 1].level > row.level;
        // Cuts off the menus of deeper levels that have ended and makes room for a new one. Going
        // from a level 3 row to a level 1 row leaves two places, and the bar menu in place 0 stays
        // as the parent.
        parents.resize(size_t(row.level + 1));
        QAction* action = nullptr;
        if (isMenu) {
            QMenu* menu = row.level == 0 ? w.menuBar->addMenu(caption) : parents[size_t(row.level - 1)]->addMenu(caption);
            menu->setObjectName(name);
            menu->installEventFilter(letters);
            parents[size_t(row.level)] = menu;
            // The menu's own action stands for it in the item map, so a submenu can be greyed or
            // hidden through Item just like a command.
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            // Separators are filed by name as well, but have no command connected.
            action = parents[size_t(row.level - 1)]->addSeparator();
        } else {
            action = parents[size_t(row.level - 1)]->addAction(caption);
            if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
            // Comes before setChecked, because Qt does not show an action as checked that is not
            // checkable.
            action->setCheckable(row.flags & kCheckable);
            action->setChecked(row.flags & kTicked);
            EntryWindow* window = &w;
            // Points into the static table, which lives as long as the program, so the connection
            // can keep it. The window is the context object, so the connection ends when it is
            // destroyed.
            const MenuRow* item = &row;
            // Qt toggles a checkable action before it emits triggered. That change is taken back
            // first, so the handler finds the mark as it was before the click: a ticked option is
            // ticked again, and Invert then clears it.
            QObject::connect(action, &QAction::triggered, &w, [window, action, item] {
                // The mark is the command's to change (a click of a check-mark option inverts it).
                if (action->isCheckable()) action->setChecked(!action->isChecked());
                Run(*window, *item);
            });
        }
        action->setObjectName(name);
        // Set for array members alone, so a missing property tells a single control from member 0.
        if (row.index >= 0) action->setProperty("Index", row.index);
        // Visibility and enabling apply to menus and separators too, unlike the shortcut and check
        // flags, which are read for ordinary items only.
        action->setVisible(!(row.flags & kHidden));
        action->setEnabled(!(row.flags & kDisabled));
        // The loop must be finished before the lookups below, which search this map.
        w.m_menuItems.insert(Key(name, row.index), action);
    }

    // The item is used unchecked, so the name must be a row with deeper rows after it. Top-level
    // menus and submenus are found in the same way.
    const auto menu = [&](const char* name) { return qobject_cast<QMenu*>(w.MenuItem(QString::fromUtf8(name))->menu()); };
    w.mnu_File = menu("mnu_File");
    w.mnu_Edit = menu("mnu_Edit");
    w.mnu_View = menu("mnu_View");
    w.mnu_Tools = menu("mnu_Tools");
    w.mnu_Config = menu("mnu_Config");
    w.mnu_Window = menu("mnu_Window");
    w.mnu_Help = menu("mnu_Help");
    w.mnuSetLogType = Item(w, "mnuSetLogType");
    w.mnu_FileOpenLog = Item(w, "mnu_FileOpenLog");
    // Nine fixed places, matching the rows 0 to 8 of mnu_FileContests; a tenth row would need this
    // loop and the member array changed with it.
    for (int i = 0; i < 9; ++i) w.mnu_FileContests[size_t(i)] = Item(w, "mnu_FileContests", i);
    w.mnu_ViewSetFont = Item(w, "mnu_ViewSetFont");
    w.mnu_EnterSendsMessages = Item(w, "mnu_EnterSendsMessages");
    w.mnu_ConfigRun2 = Item(w, "mnu_ConfigRun2");
    w.mnu_ConfigDontAutoSP = Item(w, "mnu_ConfigDontAutoSP");
    w.mnu_ConfigDoNotRunCq = Item(w, "mnu_ConfigDoNotRunCq");
    w.mnu_ConfigDontWorkNonMults = Item(w, "mnu_ConfigDontWorkNonMults");
    w.mnu_ConfigSpotAllQs = Item(w, "mnu_ConfigSpotAllQs");
    w.mnuToolTune = Item(w, "mnuToolTune");
    w.mnu_DuelingCQs = {Item(w, "mnu_DuelingCQs", 0), Item(w, "mnu_DuelingCQs", 1)};
    // Emptied first because the loop below appends; the position in each list must equal the
    // item's index.
    w.mnu_FileImportDynamic.clear();
    w.mnu_FileExportDynamic.clear();
    for (int i = 0; i < 4; ++i) {
        w.mnu_FileImportDynamic << Item(w, "mnu_FileImportDynamic", i);
        w.mnu_FileExportDynamic << Item(w, "mnu_FileExportDynamic", i);
    }

    EntryWindow* window = &w;
    // aboutToShow comes just before the menu appears, so the states are worked out at that moment
    // and need no updating while the menu is closed.
    QObject::connect(w.mnu_View, &QMenu::aboutToShow, &w, [window] { OpenView(*window); });
    QObject::connect(w.mnu_Tools, &QMenu::aboutToShow, &w, [window] { OpenTools(*window); });
    QObject::connect(w.mnu_Config, &QMenu::aboutToShow, &w, [window] { OpenConfig(*window); });
    QObject::connect(w.mnu_Help, &QMenu::aboutToShow, &w, [window] { OpenHelp(*window); });
    QObject::connect(menu("mnu_ToolsAbbreviations"), &QMenu::aboutToShow, &w, [window] { OpenAbbreviations(*window); });
    // Opening this submenu already raises the flag, before an item in it has been chosen.
    QObject::connect(menu("mnu_FileExport"), &QMenu::aboutToShow, &w, [] { gSuspendRadioTimeout = true; });
}

// Runs a command as if its item had been clicked, but does not look at whether the item is enabled
// or visible. A name and index without a row do nothing.
void EntryMenus::Click(EntryWindow& w, const QString& name, int index) {
    if (const MenuRow* row = FindRow(name, index)) Run(w, *row);
}

bool EntryMenus::CallTarget(EntryWindow& w, const QString& name, int index) {
    const auto it = gEntryMenuTargets.Items.constFind(name);
    // A name that is not registered and one registered with an empty function are treated alike:
    // recorded as skipped, with false as the result.
    if (it == gEntryMenuTargets.Items.cend() || !*it) {
        w.Skip(Key(name, index) + QStringLiteral(" (not available yet)"));
        return false;
    }
    // The step is recorded before the call, so it is there even if the target fails. A single
    // control's -1 becomes 0 for the target, while the recorded key keeps the real index.
    w.Step(QStringLiteral("menu ") + Key(name, index));
    (*it)(w, std::max(index, 0));
    return true;
}

void EntryMenus::Open(const QUrl& url) { TovoLoggerCommon::ShellOpen(url); }

void EntryMenus::Refocus(EntryWindow& w) {
    w.activateWindow();
    // LastControl remembers where the operator was typing; until it is set, the callsign field
    // takes the focus. The window is activated first, because Qt gives a field the keyboard only
    // in an active window.
    QWidget* field = w.LastControl ? w.LastControl : w.CallSign;
    field->setFocus();
}

// ================================================================ EntryWindow's menu members

void EntryWindow::CreateMenus() { EntryMenus::Create(*this); }

QAction* EntryWindow::MenuItem(const QString& name, int index) const {
    // Null for an unknown name or index, so callers that are not sure of the name must test the
    // result.
    return m_menuItems.value(Key(name, index), nullptr);
}

QObject* EntryWindow::ControlNamed(const QString& name) const {
    // The map comes first, so a menu's name gives its action and not the QMenu, which carries the
    // same object name. An array member is found in the map under its full key, such as
    // "mnu_TxLockout(1)".
    if (QAction* a = m_menuItems.value(name, nullptr)) return a;
    // Searches the children at every depth, since fields may sit inside frames, and returns the
    // first one with that name.
    for (QObject* child : findChildren<QObject*>())
        if (child->objectName() == name) return child;
    return nullptr;
}

void EntryWindow::InitializeMenusAndOptions() {
    // Needs the menus to exist already, since the items are used without a test, and the globals
    // to hold their values, since the marks are copied from them.
    CommonWithVemb::Guard(kEntryWindowName, "InitializeMenusAndOptions", [&] {
        Step(QStringLiteral("InitializeMenusAndOptions"));
        // This option starts each run switched off, whatever the table says.
        mnu_ConfigSpotAllQs->setChecked(false);
        MenuItem(QStringLiteral("mnu_ConfigCallHistoryLookup"))->setChecked(gCallHistoryLookup);
        MenuItem(QStringLiteral("mnu_SO2RToggleCtrlFx"))->setChecked(gCTRLFXToggle);
        MenuItem(QStringLiteral("mnu_ConfigShowNonWorkableSpots"))->setChecked(gShowNonWorkableSpots);
        MenuItem(QStringLiteral("mnu_ConfigSpotAllCallsLocally"))->setChecked(gSpotAllCallsLocally);
        MenuItem(QStringLiteral("mnu_ConfigDualRx"))->setChecked(gDualRx);
        MenuItem(QStringLiteral("mnu_ConfigCQRepeat"))->setChecked(gCQRepeat);
        ShowSO2ROptions();
        MenuItem(QStringLiteral("mnu_SendQTCRequest_Auto"))->setChecked(gQTCRequestAuto);
        Graphing::GraphApplyOptions();
        // A marker file in the data folder turns on the hidden developer mode; the radios'
        // status text names it so that nobody operates a contest in it unawares.
        gIsDeveloperMode = SharedCode::FileExists(Platform::DataPath(QStringLiteral("tuqo3wefra.txt")));
        // Emptied again when the marker file is gone, so a repeated load leaves no old label
        // behind.
        gProgramModeLabel = gIsDeveloperMode ? QStringLiteral("Developer Mode") : QString();
        // The callsign field gets its font first, and the rest of the window is adapted after it;
        // mnu_ViewSetFont_Click keeps the same order.
        SharedCode::RestoreFont(CallSign, kEntryWindowName);
        ApplyEntryFont(this);
        // Once per window (the load can run this again).
        if (!property("MenuButtonsWired").toBool()) {
            // A dynamic property serves as the mark, set before the wiring. A second connection
            // would run the command twice for one click, and a second filter would post two
            // blanks.
            setProperty("MenuButtonsWired", true);
            connect(EditBtn, &QPushButton::clicked, this,
                    [this] { EntryMenus::Click(*this, QStringLiteral("mnu_EditCurrentContact")); });
            // The filter is a child of the window, so it needs no delete here.
            ZUZORFrame->installEventFilter(new FrameClick(this));
        }
    });
}

void EntryWindow::InitializeMenuArrays() {
    // Replaces the table's caption and, in the next line, shows the item that the table hides;
    // both must run after Create has filled the array.
    mnu_DuelingCQs[0]->setText(QStringLiteral("Dueling CQ"));
    mnu_DuelingCQs[1]->setVisible(true);
    const char* imports[] = {"Import Call History...", "Import Packet/Telnet Buttons from file...",
                             "Import Telnet Clusters...", "Import Blacklisted Calls from file..."};
    const char* exports[] = {"Export Call History...", "Export Packet/Telnet Buttons to file...",
                             "Export Telnet Clusters...", "Export Blacklisted Calls..."};
    // The lists are matched by position, so the order of the texts must stay that of the indexes 0
    // to 3 in the table.
    for (int i = 0; i < 4; ++i) {
        mnu_FileImportDynamic[i]->setText(QString::fromUtf8(imports[i]));
        mnu_FileExportDynamic[i]->setText(QString::fromUtf8(exports[i]));
    }
}

void EntryWindow::mnu_ViewSetFont_Click() {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ViewSetFont_Click", [&] {
        // Raised by the method itself, because the table row for Set Font carries no kRaise flag
        // and the method can be called without the menu.
        gSuspendRadioTimeout = true;
        SharedCode::ChooseFont(CallSign, kEntryWindowName);
        // Applied again from the stored choice, as at the start of the program, so the window
        // looks now as it will after the next start.
        SharedCode::RestoreFont(CallSign, kEntryWindowName);
        ApplyEntryFont(this);
        const int other = m_radioNr == 2 ? 1 : 2;
        // The font belongs to both entry windows, so the other one is given it as well, if it
        // exists. The new layout that follows is done for this window.
        if (auto* w = dynamic_cast<EntryWindow*>(other == 1 ? gEntryWindow1 : gEntryWindow2)) ApplyEntryFont(w);
        Form_Resize();
    });
}

// This and the next method let other code start a menu command by a method call; both take the
// same path as a click, guard included.
void EntryWindow::mnu_WAEQTCMode_Click() { EntryMenus::Click(*this, QStringLiteral("mnu_WAEQTCMode")); }
void EntryWindow::mnu_WindowCWKey_Click() { EntryMenus::Click(*this, QStringLiteral("mnu_WindowCWKey")); }

QString EntryWindow::PadToControlWidth(const QString& text, const QWidget* control) const {
    // Measured in the exchange frame's font and not in the control's own, so the result fits text
    // drawn in that frame. At 80 pixels of text, 4 for a blank and a control of 100, five blanks
    // are added; text that is already wide enough comes back unchanged.
    const QFontMetrics metrics(ZUZORFrame->font());
    QString padded = text;
    while (metrics.horizontalAdvance(padded) < control->width()) padded += QLatin1Char(' ');
    return padded;
}

// ================================================================ Clear INI file settings

namespace EntryMenuTools {

void ClearIniFileSettings(EntryWindow& w) {
    // The second button, No, is the default, so an Enter pressed out of habit does not clear the
    // settings.
    if (MsgBox(QStringLiteral("Are you sure you want to clear all configuration settings and exit the program?"),
               vbYesNo | vbDefaultButton2, QStringLiteral("Clear Settings"), &w) != vbYes)
        return;
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ConfigClearSettings_Click", [&] {
        // Taken once so that date and time agree even across midnight. 5 March 2024, 14:07:09
        // gives "Tovo Logger 03-05-24 - 14 07 09.ini"; blanks separate the time because Windows
        // allows no colon in a file name.
        const QDateTime now = QDateTime::currentDateTime();
        const QString backup = QStringLiteral("Tovo Logger ") + now.toString(QStringLiteral("MM-dd-yy")) +
                               QStringLiteral(" - ") + now.toString(QStringLiteral("hh mm ss")) + QStringLiteral(".ini");
        // The backup goes into the current working directory, which need not be the folder of the
        // ini file.
        const QString backupPath = QDir::current().filePath(backup);
        // QFile::copy does not overwrite, so a file already bearing this name has to go first.
        QFile::remove(backupPath);
        // Must come before ResetSettingsToDefaults, or the copy would hold the defaults instead of
        // the operator's settings.
        QFile::copy(gIniFilePath, backupPath);
        MsgBox(QStringLiteral("Made backup of current ini with current date & time in filename"), vbInformation,
               QStringLiteral("Backup made"), &w);
        DBInterface::ResetSettingsToDefaults();

        // The hardware is left quiet before the program ends: nothing is sent any more, the
        // transmitter is off, the keying program ends and the ports are closed. The windows
        // are not unloaded, so nothing writes the settings back.
        gIsShuttingDown = true;
        EntryMenus::Step(w, QStringLiteral("StopSending"));
        // Sending is ended before the transmitter is switched off, so no message is still running
        // to key it again. gSending can be null, hence the test.
        if (gSending) gSending->StopSending(false);
        EntryMenus::Step(w, QStringLiteral("Transmit off"));
        if (Station* s = EntryMenus::StationOf(w)) {
            s->SetXmit(false, QString());
            s->ClearPTT();
        }
        EntryMenus::Step(w, QStringLiteral("Keylink exit"));
        // The keying program and the ports are closed last, because the steps above may still need
        // them to bring the transmitter down.
        EntryWindow::ExitKeying();
        EntryMenus::Step(w, QStringLiteral("Close ports"));
        EntryWindow::ClosePorts();
        // Both entry windows are marked as unloaded without being closed; a window that does not
        // exist gives null in the cast and is passed over.
        for (EntryWindowServices* e : {gEntryWindow1, gEntryWindow2})
            if (auto* window = dynamic_cast<EntryWindow*>(e)) EntryMenus::MarkUnloaded(*window);
        EntryMenus::Step(w, QStringLiteral("End"));
        // A registered target takes over the ending, and the return keeps the exit below from
        // running should the target come back.
        if (gEntryMenuTargets.EndProgramAtOnce) {
            gEntryMenuTargets.EndProgramAtOnce();
            return;
        }
        // Closed by hand because std::exit does not unwind the stack: local objects are not
        // destroyed, so their cleanup cannot be relied on to do it.
        DBInterface::CloseLogDatabaseHandles();
        std::exit(0);
    });
}

}  // namespace EntryMenuTools
