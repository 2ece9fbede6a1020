/*
 * Joins the entry windows, tool windows, scheduler, menus and keyboard at run time through global
 * hook tables and service interfaces, so that a caller needs a slot or an interface and not the
 * other side's class. Install fills the tables and registers the tool windows by name; key actions
 * and menu items are stored under text names and run with the entry window passed to them. The two
 * service objects declare no fields: they look up the window they need on every call. The handlers
 * likewise read globals such as gStation when they run, not when they are installed. Install
 * therefore has to come before the first key, menu command or tool window that relies on these
 * slots.
 */
#include "entry/entry_wiring.h"
#include "entry/call_field_commands.h"
#include "contest/report_viewer.h"

#include "contest/cabrillo_file.h"
#include "contest/new_log_dialog.h"
#include "windows/score_summary_window.h"
#include "contest/stats_grid.h"
#include "windows/visible_dupesheet.h"
#include "digital/window/digital_window.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/help_pages.h"
#include "windows/problem_report.h"
#include "station/scheduler.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "core/window_registry.h"
#include "core/recent_contests.h"
#include "core/window_layouts.h"
#include "core/call_checks.h"
#include "windows/call_lookups.h"
#include "windows/available_window.h"
#include "windows/band_map.h"
#include "windows/check_window.h"
#include "windows/info_window.h"
#include "windows/mults_by_band_window.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/performance_benchmark.h"
#include "entry/entry_network.h"
#include "entry/key_commands.h"
#include "entry/cq_repeat.h"
#include "entry/message_sending.h"
#include "messages/digital_sending.h"
#include "network/network_contacts.h"
#include "network/stack_manager.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "entry/so2r_modes.h"
#include "logdb/log_table_model.h"
#include "windows/log_window.h"
#include "logdb/shared_routines.h"
#include "network/globals.h"
#include "logdb/contact.h"
#include "logdb/packet_spot.h"
#include "network/packet_window.h"
#include "network/spot_comment_dialog.h"
#include "radio/radio_interface.h"
#include "core/globals.h"
#include "station/station.h"
#include "platform/key_codes.h"
#include "radio/sound_module.h"
#include "digital/window/digital_logger_if.h"

#include <QCursor>
#include <QMenu>
#include <QHash>
#include <cmath>
#include <QKeyEvent>
#include <QUrl>
#include <QLineEdit>

namespace EntryWiring {

namespace {

// Calls f for the first window, then the second. A dynamic_cast of a null pointer gives null, so a
// window that does not exist is skipped and f can take a reference.
void ForEachEntryWindow(const std::function<void(EntryWindow&)>& f) {
    for (EntryWindowServices* s : {gEntryWindow1, gEntryWindow2})
        if (auto* w = dynamic_cast<EntryWindow*>(s)) f(*w);
}

// Runs the log dialog in its new-log (1) or open-log (2) mode; the caller loads the chosen log.
bool LogTypeDialog(EntryWindow& w, int option) {
    // The flag is global and keeps its value from one dialog to the next, so it is cleared first;
    // otherwise an earlier acceptance could count for this run.
    gLogDialogAccepted = false;
    LogTypeSelectionDialog dialog(&w);
    // Option 2 becomes index 1 and any other value index 0, so the caller's 1 and 2 arrive as 0
    // and 1.
    dialog.Option1_Click(option == 2 ? 1 : 0);
    // The window that opened the dialog takes the keyboard the moment the dialog goes: left
    // to the window system, the keys typed next may reach the other radio's window.
    QObject::connect(&dialog, &QDialog::finished, &w, [&w] { EntryMenus::Refocus(w); });
    // exec blocks in its own event loop, and finished fires before it returns, so the focus is
    // already back when the caller gets the answer. Both conditions must hold: closing the dialog
    // as accepted counts only if gLogDialogAccepted was set during this run as well.
    return dialog.exec() == QDialog::Accepted && gLogDialogAccepted;
}

// The window layouts reach the program's windows through the menus' window finder and the
// entry windows.
class EntryLayoutServices : public WindowLayoutServices {
public:
    // The registry is asked first; a name it has no window for falls through to the base class.
    QWidget* LoadWindow(const QString& name) override {
        QWidget* w = WindowRegistry::Window(name);
        return w ? w : WindowLayoutServices::LoadWindow(name);
    }
    // Works on the first entry window only, and does nothing while there is none.
    void ReloadEntryButtons() override {
        auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
        if (first) first->LoadButtons(false, true, false);
    }
    QWidget* ShowDigitalWindow(int n) override { return DigitalWindows::Show(n); }
    QWidget* ShowBandMap(int n) override { return BandMaps::Show(n); }
    // The radio number is set on every call, so the window handed back to the layout code is tied
    // to radio 2 whatever it was tied to before.
    QWidget* ShowSecondEntryWindow() override {
        EntryWindow* second = TovoLoggerCommon::SecondEntryWindow();
        second->SetRadioNr(2);
        return second;
    }
};
// Install hands out the address of this object, so it lives at namespace scope and not inside a
// function.
EntryLayoutServices gLayoutServices;

// The tool windows' way to the entry windows, and the scheduler's to the open windows.
class ProgramWindows : public ToolWindowServices, public SchedulerWindowServices {
public:
    // ---- ToolWindowServices ----
    int HandleKey(int keyCode, int shift) override {
        // The key code goes back to the caller unchanged, whatever the focus window did with the
        // key.
        TovoLoggerCommon::HandleKeyInFocusWindow(keyCode, shift, true);
        return keyCode;
    }
    void RefocusEntryWindow() override { CommonWithVemb::RefocusEntryWindow(); }
    void ShowHelpPage(int helpContext) override { TovoLoggerCommon::ShowHelpPage(helpContext); }
    // Returns false for an unknown field name, for no focus window and for a hidden box, and
    // leaves *text untouched in those cases. The text pointer may be null when only the visibility
    // matters. isHidden asks whether the box itself was hidden, so a box in a window that is
    // merely not on screen still counts as shown.
    bool EntryFieldShown(const QString& field, QString* text) override {
        QLineEdit* box = FieldBox(field);
        if (!box || box->isHidden()) return false;
        if (text) *text = box->text();
        return true;
    }
    // Accepts the same five names as FieldBox below; a new field has to be added in both places.
    // The data goes through the window's own Populate methods and not straight into the box, and
    // an unknown name is ignored.
    void PopulateEntryField(const QString& field, const QString& data) override {
        EntryWindow* w = TovoLoggerCommon::FocusEntryWindow();
        if (!w) return;
        if (field == QLatin1String("Exchange1")) w->PopulateExchangeBox(data);
        else if (field == QLatin1String("GridSquare")) w->PopulateGridSqBox(data);
        else if (field == QLatin1String("Sect")) w->PopulateSectBox(data);
        else if (field == QLatin1String("MiscText")) w->PopulateMiscBox(data);
        else if (field == QLatin1String("Name")) w->PopulateNameBox(data);
    }
    void SetFocusCall(const QString& call) override {
        if (EntryWindow* w = TovoLoggerCommon::FocusEntryWindow()) w->CallSign->setText(call);
    }
    // Runs the menu command on the first entry window, whichever window has the focus.
    void ShowConfiguration() override {
        if (auto* w = dynamic_cast<EntryWindow*>(gEntryWindow1))
            EntryMenus::CallTarget(*w, QStringLiteral("mnu_ToolsConfigure"), -1);
    }
    // Radio 2 means the second window and any other number the first. The value is dropped when
    // that window does not exist.
    void SetLastChangedRadioFreq(int radioNr, double kHz) override {
        EntryWindow* w = radioNr == 2 ? dynamic_cast<EntryWindow*>(gEntryWindow2) : dynamic_cast<EntryWindow*>(gEntryWindow1);
        if (w) w->LastChangedRadioFreq = kHz;
    }
    // Called for its side effect: the returned window is not used. Other radio numbers need
    // nothing here.
    void EnsureEntryWindow(int radioNr) override {
        if (radioNr == 2) TovoLoggerCommon::SecondEntryWindow();
    }
    // With activeWindow the station decides which window edits, and the first entry window stands
    // in when there is no station. Without it the window with the focus is used, which can be a
    // different one.
    void QuickEdit(bool activeWindow) override {
        EntryWindow* w = activeWindow ? dynamic_cast<EntryWindow*>(gStation ? gStation->ActiveWindow() : gEntryWindow1)
                                      : TovoLoggerCommon::FocusEntryWindow();
        if (w) w->QuickEdit();
    }
    // Without a focus window the result is an empty string, so callers cannot tell that case from
    // an empty call frame.
    QString CallFrameCall() const override {
        EntryWindow* w = TovoLoggerCommon::FocusEntryWindow();
        return w ? w->CallFrameCall() : QString();
    }
    QString CallSignText() const override {
        EntryWindow* w = TovoLoggerCommon::FocusEntryWindow();
        return w ? w->CallSignText() : QString();
    }
    void SetProspectiveCall(const QString& call) override {
        if (EntryWindow* w = TovoLoggerCommon::FocusEntryWindow()) w->SetProspectiveCall(call, false);
    }
    void UpdateContactCounts() override {
        if (auto* w = dynamic_cast<EntryWindow*>(gEntryWindow1)) w->UpdateContactCounts();
    }

    // ---- SchedulerWindowServices ----
    bool IsWindowOpen(const QString& windowName) const override { return SharedCode::IsFormLoaded(windowName); }
    // The scheduler's refreshes from here on go only to windows that are already loaded. They use
    // the IfLoaded and LoadedInstance forms, because a refresh in the background must not bring up
    // a window the operator has not opened.
    void LogRefreshDupeTable(const QString& call) override { LogWindow::RefreshDupeTableIfLoaded(call); }
    void LogRefreshLogTable() override { LogWindow::RefreshLogTableIfLoaded(); }
    void SuperCheckRefreshCalls(const QString& call) override {
        if (SuperCheckPartial* check = CheckWindow::LoadedInstance()) check->RefreshCalls(call);
    }
    void ShowNeededMultsForContest() override {
        if (AvailableMultsAndQs* available = AvailableWindow::LoadedInstance()) available->ShowNeededMultsForContest();
    }
    void RefreshScoreSummary() override {
        if (ScoreSummary* summary = ScoreSummaryWindow::LoadedInstance()) summary->RefreshScoreSummary();
    }
    void ShowMults(const std::shared_ptr<Contact>& contact, bool focus) override {
        if (MultsByBand* mults = MultsByBandWindow::LoadedInstance()) mults->ShowMults(contact, focus);
    }

private:
    // Null means either that there is no focus window or that the name is unknown. The box belongs
    // to the window focused at this moment, so the pointer should be used at once and not kept.
    static QLineEdit* FieldBox(const QString& field) {
        EntryWindow* w = TovoLoggerCommon::FocusEntryWindow();
        if (!w) return nullptr;
        if (field == QLatin1String("Exchange1")) return w->Exchange1Text;
        if (field == QLatin1String("GridSquare")) return w->GridSquareText;
        if (field == QLatin1String("Sect")) return w->SectionText;
        if (field == QLatin1String("MiscText")) return w->MiscText;
        if (field == QLatin1String("Name")) return w->NameText;
        return nullptr;
    }
};

// One object serves both interfaces. Install stores its address in globals and in the scheduler,
// so it has to outlive them all.
ProgramWindows gProgramWindows;

}  // namespace

void Install() {
    // Tool windows by name, and their services.
    WindowRegistry::Register(QStringLiteral("Log"), []() -> QWidget* { return LogWindow::Instance(); });
    // Each tool window enters itself in the registry, as the Log window is entered by hand above.
    ScoreSummaryWindow::Register();
    VisibleDupesheets::Register();
    CheckWindow::Register();
    AvailableWindow::Register();
    InfoWindowRegistry::Register();
    BandMaps::Register();
    MultsByBandWindow::Register();
    DigitalWindows::Register();
    // The call-validity test asks the master call-sign database.
    TovoLoggerCommon::CallChecks().isMasterCallDatabaseOpen = [] { return DBInterface::IsMasterCallDatabaseOpen(); };
    TovoLoggerCommon::CallChecks().checkCall = [](const QString& call) { return DBInterface::CheckCall(call); };
    PacketWindow::Register();
    gToolWindowServices = &gProgramWindows;
    gSchedulerWindows = &gProgramWindows;
    // A scheduler that already exists gets the windows directly; gSchedulerWindows is set in
    // either case, so the pointer can also be picked up from there.
    if (gScheduler) gScheduler->SetWindows(&gProgramWindows);

    // The call and exchange fields reach the keyboard's navigation and hint, the serial numbers
    // and the log window.
    gEntryFieldHooks.SpacePressed = [](EntryWindow& w) { w.SpacePressed(); };
    gEntryFieldHooks.TabPressed = [](EntryWindow& w) { w.TabPressed(); };
    gEntryFieldHooks.RefreshEsmHint = [](EntryWindow& w) { w.ShowEsmHint(); };
    gEntryFieldHooks.ReserveSerialNr = [](EntryWindow& w) { w.ReserveSerialNr(); };
    // This hook takes no window: the reset goes to the shared serial number routine and not to one
    // entry window.
    gEntryFieldHooks.ClearSerialNumbers = [] { TovoLoggerCommon::ResetQSONrs(true); };
    gEntryFieldHooks.LogRefreshDupeTable = [](const QString& call) { LogWindow::RefreshDupeTableIfLoaded(call); };
    // One sender for both: the message subsystem fills the keyboard's target.
    gEntryFieldHooks.SendInfo = [](EntryWindow& w, int keyIndex, const QString& text) {
        // The target is looked up when a message is sent, not copied here, because the message
        // subsystem is installed only near the end of Install. While the slot is empty the request
        // is ignored.
        if (gEntryKeyTargets.SendInfo) gEntryKeyTargets.SendInfo(w, keyIndex, text);
    };

    // The keyboard's pre-fill and hint reach the same services.
    gEntryKeyTargets.ReserveSerialNr = [](EntryWindow& w) { w.ReserveSerialNr(); };
    gEntryKeyTargets.ShowCallInfoLine = [](EntryWindow& w) { w.ShowCallInfoLine(); };
    gEntryKeyTargets.CallFrameCall = [](EntryWindow& w) { return w.CallFrameCall(); };
    // The spot of the station at the window radio's frequency pre-fills the exchange.
    gEntryKeyTargets.SpotAtFrequency = [](EntryWindow& w) -> std::optional<SpotFacts> {
        // No pre-fill is offered unless the station, the window's radio, its current contact and
        // the spot manager are all there. The contact's call sign goes into the search along with
        // the radio's frequency.
        Station* stn = gStation;
        const auto radio = stn ? stn->RadioFor(w.RadioNr()) : nullptr;
        const auto contact = stn ? stn->CurrentContact(w.RadioNr()) : nullptr;
        if (!gSpotManager || !radio || !contact) return std::nullopt;
        const auto spot = gSpotManager->CheckForSpotAtFrequency(radio->Frequency(), contact->CallSign(), false, {});
        if (!spot) return std::nullopt;
        // The values are matched by position, so their order must follow SpotFacts. Swapping two
        // of them would still compile if both are text and would pre-fill the wrong box.
        return SpotFacts{spot->CallSign(), spot->Sect(),     spot->Exchange1(), spot->GridSquare(),
                         spot->MiscText(), spot->name(),     spot->Comment(),   spot->NR()};
    };
    // The hidden speed measurement, on a benchmark database only.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Alt+Shift+T"),
                                    [](EntryWindow& w, int&, int) { PerformanceBenchmark::RunBenchmark(w); });
    // Alt+Y and Alt+Shift+Y step through the check window's list.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+Y"), [](EntryWindow& w, int&, int) {
        // The two shortcuts differ only in the last argument, false here and true with Shift. Both
        // send the call sign text as it stands in the window where the key was pressed.
        if (gStation) emit gStation->LoadNextCheckCall(w.CallSign->text(), false);
    });
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+Shift+Y"), [](EntryWindow& w, int&, int) {
        if (gStation) emit gStation->LoadNextCheckCall(w.CallSign->text(), true);
    });
    gEntryKeyTargets.RefreshDupeTable = [](const QString& call) { LogWindow::RefreshDupeTableIfLoaded(call); };

    // Menu items whose commands live elsewhere in the program.
    auto& items = gEntryMenuTargets.Items;
    // The second parameter is the menu item's index. The handlers here leave it unnamed, except
    // the one for mnu_ShowArray, which passes it on to tell its entries apart.
    items.insert(QStringLiteral("mnu_EnterSendsMessages"), [](EntryWindow& w, int) { w.mnu_EnterSendsMessages_Click(); });
    items.insert(QStringLiteral("mnu_ToolsBumpNR"), [](EntryWindow& w, int) { w.mnu_ToolsBumpNR_Click(); });
    items.insert(QStringLiteral("mnu_FileExportCabrillo"), [](EntryWindow&, int) { CabrilloFile::GenerateCabrilloFile(); });
    items.insert(QStringLiteral("mnu_Statistics"), [](EntryWindow&, int) { ShowStatsGrid(); });
    gEntryMenuTargets.LogTypeDialog = LogTypeDialog;
    // After another database is opened the operator picks one of its logs (or starts one).
    DBInterface::gShowLogTypeSelectionHook = [] {
        // The dialog needs an entry window as its parent, so nothing is asked before the first one
        // exists. The 2 selects the open-log mode.
        if (auto* w = dynamic_cast<EntryWindow*>(gEntryWindow1)) LogTypeDialog(*w, 2);
    };
    gEntryMenuTargets.AddRecentContest = [](const QString& name, const QDateTime& start, const QString& database,
                                            int contestNr) {
        // The recent list takes its date and contest number as text, so both are converted here;
        // contest number 5 is passed as "5".
        TovoLoggerCommon::AddRecentContest(name, TovoLoggerCommon::RecentContestDateText(start), database,
                                           QString::number(contestNr));
    };
    gEntryMenuTargets.LastQSONrFor = [](int radioNr) { return TovoLoggerCommon::LastQSONrFor(radioNr); };
    gEntryMenuTargets.ShowSentNr = [](EntryWindow& w) { w.ShowSentNr(); };
    // Find/Find Again walks the Log window's grid (made, not shown, when it is not open).
    gEntryMenuTargets.LogWindowGrid = [] {
        // The functions below hold this plain pointer, so a grid is valid only as long as the Log
        // window lives. Fetch a new one for each search and do not store it.
        LogWindow::Log* log = LogWindow::Instance();
        EntryMenuTargets::LogGrid grid;
        // The count is read at each call, so it follows changes to the table. A log window without
        // a table counts as 0 rows, which gives a search nothing to walk.
        grid.RowCount = [log] { return log->Data_Log ? log->Data_Log->RowCount() : 0; };
        grid.CurrentRow = [log] { return log->CurrentRow(); };
        grid.SetCurrentRow = [log](int row) { log->SetCurrentRow(row); };
        grid.ClearBookmarks = [log] { log->ClearBookmarks(); };
        grid.FindNext = [log](const QString& call) { log->FindNext(call); };
        return grid;
    };
    TovoLoggerCommon::gRecentContestsChangedHook = [] {
        // Both entry windows carry the recent list, so both reload it when it changes.
        ForEachEntryWindow([](EntryWindow& w) { w.LoadRecentContests(); });
    };

    CommonWithVemb::SetRefocusEntryWindow([] {
        // A hidden entry window is left alone. Activation comes before setFocus because a widget
        // receives keys only in the active window. The cursor returns to the field last used, or
        // to the call sign box if none has been recorded.
        if (EntryWindow* w = TovoLoggerCommon::FocusEntryWindow(); w && w->isVisible()) {
            w->activateWindow();
            (w->LastControl ? w->LastControl : w->CallSign)->setFocus();
        }
    });

    // Only the address is passed, so the layout code works with this one shared object.
    SaveAndRestoreAllWindows::SetServices(&gLayoutServices);

    // The cluster window: its buttons after a database change, its Tools menu from the entry
    // window, and the logging road's own spots with the operator's comment template.
    gEntryMenuTargets.PacketWindowLoadButtons = [] {
        if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->LoadButtons();
    };
    items.insert(QStringLiteral("mnu_ToolsPacketWindow"), [](EntryWindow&, int) {
        // The menu opens at the mouse pointer, as the command comes from another window's menu.
        // popup returns at once and does not wait for a choice. Without a loaded cluster window
        // the item does nothing.
        if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->mnu_Tools->popup(QCursor::pos());
    });
    // The band maps: Window > Bandmap, the numeric pad's zoom (with Shift the other radio's
    // map), and their lines in the problem report.
    items.insert(QStringLiteral("mnu_WindowBandmap"), [](EntryWindow&, int) { BandMaps::ShowFromMenu(); });
    // The two loops produce four shortcuts: Num+, Num-, Shift+Num+ and Shift+Num-. Both flags are
    // captured by value, since the loop variables are gone by the time a key is pressed.
    for (const bool other : {false, true})
        for (const bool in : {true, false})
            gEntryKeyTargets.Actions.insert(QString(other ? "Shift+" : "") + (in ? "Num+" : "Num-"),
                                            [other, in](EntryWindow& w, int& KeyCode, int) {
                                                const auto radio = w.WindowRadio();
                                                // The side is worked out at each key press by
                                                // comparing the window's radio with the station's
                                                // left radio. With no station or no radio the left
                                                // side is assumed.
                                                const bool left = !gStation || !radio || radio == gStation->leftradio();
                                                // For example, Shift+Num+ in a window whose radio is
                                                // not the left one calls Zoom(2, true, true) and
                                                // then clears the key code; Num- in the left window
                                                // calls Zoom(1, false, false) and leaves the code as
                                                // it was.
                                                BandMaps::Zoom(left ? 1 : 2, other, in);
                                                // Zooming in ends the key; the minus key goes on.
                                                if (in) KeyCode = 0;
                                            });
    // Band maps are numbered from 1 and the array from 0, hence n - 1: map 2 fills slot 1. The map
    // is looked up when the report asks for it, and an absent one gives an empty string.
    for (int n : {1, 2})
        TovoLoggerCommon::gProblemReportSources.BandMapDescription[n - 1] = [n] {
            GraphicalBandMap* map = BandMaps::Of(n);
            return map ? map->FullDescription() : QString();
        };
    // The spot and look-up commands of the View and Tools menus, and the self spot of a run.
    items.insert(QStringLiteral("mnu_ShowArray"), [](EntryWindow& w, int index) { w.mnu_ShowArray_Click(index); });
    // This item and the web search below use CallForLookup, so the entry window decides which call
    // is meant and both look up the same one.
    items.insert(QStringLiteral("mnu_ViewBuckInternet"),
                 [](EntryWindow& w, int) { TovoLoggerCommon::ShowCallLookupPage(w.CallForLookup()); });
    items.insert(QStringLiteral("mnu_ViewGoogle"),
                 [](EntryWindow& w, int) { TovoLoggerCommon::ShowWebSearch(w.CallForLookup()); });
    items.insert(QStringLiteral("mnu_ViewShowBuckLocal"), [](EntryWindow& w, int) { w.Buck_Click(); });
    // The argument picks the path: false here and for Alt+J, true for the long path on Alt+L.
    items.insert(QStringLiteral("mnu_TurnRotor"), [](EntryWindow& w, int) { w.TurnRotor(false); });
    items.insert(QStringLiteral("mnu_StopRotor"), [](EntryWindow& w, int) { w.mnu_StopRotor_Click(); });
    // Alt+J turns the rotor, Alt+L by the long path, Ctrl+Alt+J stops it.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+J"), [](EntryWindow& w, int&, int) { w.TurnRotor(false); });
    // Not a rotor key, despite its place among them: it clicks the SO2R menu item by name, so the
    // key and the menu share one command.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Shift+L"), [](EntryWindow& w, int&, int) {
        EntryMenus::Click(w, QStringLiteral("mnu_SO2RToggleCtrlFx"));
    });
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+L"), [](EntryWindow& w, int&, int) { w.TurnRotor(true); });
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Alt+J"), [](EntryWindow& w, int&, int) { w.mnu_StopRotor_Click(); });
    // Alt+F9 steps the window radio to the band's next antenna and names it on the status line.
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+F9"), [](EntryWindow& w, int&, int) {
        if (const auto radio = w.WindowRadio())
            TovoLoggerCommon::StatusBarMessage(radio->NextAntenna(), false, false, w.RadioNr());
    });
    // Ctrl+J shows the multipliers window (and, when it was open, its next view), Alt+Shift+J
    // its next continent; Ctrl+Shift+J minimises or restores it.
    auto showMults = [](void (MultsByBand::*next)()) {
        // Builds the action for a shortcut around the given member function, so Ctrl+J and
        // Alt+Shift+J share the same steps and differ only in what they advance. The member
        // pointer is copied into the returned lambda, which outlives this call.
        return [next](EntryWindow&, int&, int) {
            // This must be read before Instance, which makes the window if need be and would blur
            // the difference. With the window closed, the first Ctrl+J only shows it in its
            // present view; the second finds it open and calls NextView.
            const bool wasOpen = SharedCode::WasWindowOpen(QStringLiteral("MultsByBand"));
            MultsByBand* mults = MultsByBandWindow::Instance();
            // showNormal also brings back a minimised window, so the view never advances out of
            // sight.
            mults->showNormal();
            if (wasOpen) (mults->*next)();
            // Showing the window can take the keyboard away, so the focus goes back to the entry
            // window and typing can continue.
            CommonWithVemb::RefocusEntryWindow();
        };
    };
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+J"), showMults(&MultsByBand::NextView));
    gEntryKeyTargets.Actions.insert(QStringLiteral("Alt+Shift+J"), showMults(&MultsByBand::NextContinent));
    gEntryKeyTargets.Actions.insert(QStringLiteral("Ctrl+Shift+J"), [](EntryWindow&, int&, int) {
        // LoadedInstance does not make a window, so this can tell a missing one from an open one.
        // A missing window is made and shown at normal size, never minimised, and the toggle below
        // is skipped.
        MultsByBand* mults = MultsByBandWindow::LoadedInstance();
        if (!mults) {
            MultsByBandWindow::Instance()->showNormal();
            return;
        }
        if (mults->isMinimized())
            mults->showNormal();
        else
            mults->showMinimized();
        CommonWithVemb::RefocusEntryWindow();
    });
    gEntryKeyTargets.AddCQFrequencySelfSpot = [](EntryWindow& w) {
        // The spot takes its frequencies from the station's active radio, not from the radio of
        // the window passed in; that window only enters the spot. With no station or no active
        // radio, nothing is added.
        const auto active = gStation ? gStation->ActiveRadio() : nullptr;
        if (active) w.AddCQFrequencySpot(active->Frequency(), active->SplitFrequency(), QStringLiteral("Self Spotted"));
    };

    // The remaining subsystems install themselves last, when the window services, field hooks and
    // menu entries above are already in place.
    EntryKeyCommands::InstallTuningKeys();
    EntryKeyCommands::InstallStationKeys();
    SoundModules::Install();  // the voice messages' sound devices and the headphone routing
    MessageSending::Install();
    CqRepeat::Install();
    // Stores the address of a shared instance, so the digital windows' logging goes through this
    // one object.
    gDigitalLogger = &DigitalWindowRoutes::Instance();
    So2rModes::Install();  // the SO2R options, focus swaps, dots and beacon tuning
    InstallWipeAndStack();
    InstallCallFieldCommands();
    LogCheck::InstallCallSources();
    InstallNetworkPartner();
    EntryNetwork::Install();
    NetworkContacts::Install();
    StackManager::Install();
}

}  // namespace EntryWiring
