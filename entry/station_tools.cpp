// The Tools and Config menus' log maintenance and station commands: rescoring, adding a call
// to a country, the operator's call, the band plan and recovering windows that were lost off
// the screen.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "core/settings_store.h"
#include "core/window_persistence.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_layouts.h"
#include "core/window_registry.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/send_cw_window.h"
#include "entry/so2r_modes.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "logdb/lookup_table.h"
#include "network/globals.h"
#include "network/packet_spot_manager.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "windows/band_map.h"
#include "windows/hidden_main_window.h"
#include "radio/sound_module.h"

namespace {

// Carries out menu commands that change the log, its look-up tables or the station's settings, and
// then makes whatever depends on them read the new values. A typical command asks for input,
// writes to the database or a global, and only then refreshes windows or drops cached data, so the
// order of steps matters. Both rescoring commands pass through RescoreFrom and finish with
// RefreshLogWindow. Configure has the widest reach: it sets up radios, sound and windows again
// after its dialog.
constexpr int kDefaultRescoreHours = 4;
// Kept per window for the run only.
constexpr char kRescoreHoursProperty[] = "tovoRescoreHours";

// The hourglass for as long as the command runs, also when it fails.
struct StationToolsWaitCursor {
    StationToolsWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~StationToolsWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, and each one set needs one restore. A copy would restore twice
    // and remove a cursor that belongs to someone else.
    StationToolsWaitCursor(const StationToolsWaitCursor&) = delete;
    StationToolsWaitCursor& operator=(const StationToolsWaitCursor&) = delete;
};

// Rescores the contacts from the given time on and then tells the station that the log changed.
// Without a current contest nothing is done.
void RescoreFrom(EntryWindow& w, const QDateTime& after) {
    Station* s = EntryMenus::StationOf(w);
    const auto contest = s ? s->CurrentContest() : nullptr;
    if (!contest) return;
    // After a cancelled rescore the change notice is skipped, but both callers still refresh the
    // log window.
    if (DBInterface::RescoreContacts(*contest, 0, after).cancelled) return;
    // The windows read the rescored log again (the serial numbers by band): aside, under a bar
    // once it takes a second.
    TovoLoggerCommon::LongWork work(QStringLiteral("Rescore"), QStringLiteral("Loading the log"), false);
    // An empty contact is passed, so the notice names no particular entry. The progress object
    // above is still in scope and covers this call.
    s->ContactChanged(std::make_shared<Contact>());
}

void RefreshLogWindow() {
    LogWindow::RefreshDupeTableIfLoaded(QString());
    LogWindow::RefreshLogTableIfLoaded();
}

// Compares object names, not titles. Qt's list of top-level widgets includes hidden ones, so a
// loaded but hidden window counts.
bool IsTopLevelLoaded(const QString& name) {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](QWidget* t) { return t->objectName() == name; });
}

}  // namespace

namespace EntryMenuTools {

// Until a number has been entered in this window the property is invalid and the answer is 4;
// after that it is the last accepted number.
int RescoreHours(const EntryWindow& w) {
    const QVariant v = w.property(kRescoreHoursProperty);
    return v.isValid() ? v.toInt() : kDefaultRescoreHours;
}

void RescoreContest(EntryWindow& w) {
    gSuspendRadioTimeout = true;
    {
        // The inner block ends the hourglass before the log window is refreshed.
        StationToolsWaitCursor hourglass;
        // The start lies ahead of any real log entry, so the whole contest is covered.
        RescoreFrom(w, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    }
    RefreshLogWindow();
}

void RescoreLastNHours(EntryWindow& w) {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ToolsRescoreLastNHours_Click", [&] {
        gSuspendRadioTimeout = true;
        StationToolsWaitCursor hourglass;
        const QString answer = InputBox(QStringLiteral("Enter number of hours to rescore"), QStringLiteral("Rescore"),
                                        QString::number(RescoreHours(w)), &w);
        const double value = VB::Val(answer);
        // Cancel, text and 0 all read as 0; the hours are a 16-bit count.
        const int hours = int(std::clamp(value, -32768.0, 32767.0));
        if (hours == 0) return;
        // Stored before the rescore starts, so the number is offered again even if the rescore is
        // cancelled.
        w.setProperty(kRescoreHoursProperty, hours);
        // With the default of 4 the start is 14400 seconds before the present UTC time.
        RescoreFrom(w, CW::UtcNow().addSecs(-qint64(hours) * 3600));
        RefreshLogWindow();
    });
}

// Enters the whole call as a prefix of its own that points to the chosen country, and creates the
// country first if needed. A cancelled box and an empty answer both leave the tables alone.
void AddCallToCountry(EntryWindow& w) {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ToolsAddCallToCountry_Click", [&] {
        gSuspendRadioTimeout = true;
        const QString call = w.CallSign->text();
        const QString prefix = InputBox(QStringLiteral("Enter country prefix for ") + call,
                                        QStringLiteral("Add call to callsign list"), QString(), &w)
                                   .toUpper();
        if (prefix.isEmpty()) return;
        DBInterface::Database& db = *DBInterface::gLogDatabase;
        const bool known =
            db.Scalar(QStringLiteral("SELECT count(*) FROM CTYDAT WHERE MasterPrefix = ?"), {prefix}).toInt() > 0;
        if (!known) {
            // No is the default button, so pressing Enter does not create a country from a
            // mistyped prefix.
            if (MsgBox(QStringLiteral("Country prefix ") + prefix +
                           QStringLiteral(" does not exist in database. Add it?"),
                       vbYesNo | vbDefaultButton2, QString(), &w) != vbYes)
                return;
            // The country row goes in before the Prefixes row, so the latter refers to a master
            // prefix that exists.
            db.ExecuteStrict(QStringLiteral("INSERT INTO CTYDAT (MasterPrefix, IsStarred) VALUES (?, 0)"), {prefix});
        }
        db.ExecuteStrict(QStringLiteral("INSERT INTO Prefixes (Prefix, MasterPrefix) VALUES (?, ?)"), {call, prefix});
        // The look-up's index is built from the tables: it must learn the new rows.
        CountryTables::Invalidate();
        // The call field's change handling looks the call up again.
        w.CallSign->setText(QString());
        // QLineEdit emits textChanged() only when the text differs. Setting the same call directly
        // would trigger nothing, hence the blank in between.
        w.CallSign->setText(call);
    });
}

void ChangeOperator(EntryWindow& w) {
    if (gIsShuttingDown) return;
    const QString remembered = gOperator;
    QString call;
    // The call starts empty, so the question is asked at least once. "ab/c" becomes "AB/C", fails
    // on the slash and is offered again for correction. An empty answer takes the remembered
    // operator, which must pass the same test or the question returns.
    while (call.size() <= 2 || call.contains(QLatin1Char('/'))) {
        gSuspendRadioTimeout = true;
        const QString answer = InputBox(QStringLiteral("Enter Operator Call (Min 3 characters, no slash allowed)"),
                                        QStringLiteral("Operator Change"), call, &w);
        call = answer.isEmpty() ? remembered : answer.trimmed().toUpper();
    }
    gOperator = call;
    CommonWithVemb::SaveSetting(QStringLiteral("Operator"), gOperator);
    if (gTovoInterface && gTovoInterface->IsBroadcastRadio())
        if (const auto radio = w.WindowRadio()) radio->BroadcastInfo(false);
    TovoLoggerCommon::StatusBarMessage(QString(), false, false, 0);
    // The rates are updated only if the information window exists, and after gOperator has its new
    // value.
    if (IsTopLevelLoaded(QStringLiteral("InfoWindow")))
        if (const auto contact = w.contact()) contact->UpdateRates(false);
    // Window positions can be kept per operator in a file named after the settings file plus a
    // space and the call: for ABC, the settings path followed by " ABC". Without such a file the
    // windows stay where they are.
    const QString suffix = QStringLiteral(" ") + call;
    if (QFileInfo::exists(gIniFilePath + suffix)) SaveAndRestoreAllWindows::RestoreAllWindowPositions(suffix);
}

void ChangeSubBands(EntryWindow& w, int index) {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ChangeSubBands_Click", [&] {
        (void)w;
        // Index 0 is CW and 1 is SSB; any other index opens the digital sub-bands.
        switch (index) {
        case 0: TovoLoggerCommon::ChangeCWSubBands(); break;
        case 1: TovoLoggerCommon::ChangeSSBSubBands(); break;
        default: TovoLoggerCommon::ChangeDigitalSubBands(); break;
        }
        // Must follow the change, so that modes cached under the former limits are dropped. The
        // cast gives null when there is no spot manager of this type, and the step is skipped.
        if (auto* spots = dynamic_cast<PacketSpotManager*>(gSpotManager)) spots->ClearCachedMode();
    });
}

void ChangeSectionAbbreviations(EntryWindow& w) {
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Change ARRL Section Abbreviations"), QStringLiteral("SECTION"),
                                          QStringLiteral("Abbreviation"), QStringLiteral("Section"), QString(), false,
                                          &w);
    Station* s = EntryMenus::StationOf(w);
    const auto contest = s ? s->CurrentContest() : nullptr;
    // Runs after the dialog, so the subtypes are set up with the table as edited. Without a
    // contest the type passed is empty.
    DBInterface::SetUpMultWindowSubtypes(contest ? contest->MultWindowType() : QString());
}

void ChangeQSOPartyAbbreviations(EntryWindow& w) {
    Station* s = EntryMenus::StationOf(w);
    const auto log = s ? s->CurrentContestInstance() : nullptr;
    // A contest without a subtype has no list to edit here and the command ends quietly. Trimming
    // serves this test alone; the subtype is passed on as stored.
    if (!log || log->SubType().trimmed().isEmpty()) return;
    TovoLoggerCommon::ShowEditLookupTable(QStringLiteral("Edit ") + log->SubType() + QStringLiteral(" QSO Party List"),
                                          log->ContestName(), QStringLiteral("Abbreviation"), QStringLiteral("Section"),
                                          log->SubType(), false, &w);
}

// The dialog comes first and the rest applies its result in order: radios and band maps, sound,
// then the windows. A dialog that cannot be run raises an error, so none of the later steps
// happen.
void Configure(EntryWindow& w) {
    CommonWithVemb::Guard(kEntryWindowName, "mnu_ToolsConfigure_Click", [&] {
        gSuspendRadioTimeout = true;
        // The configuration dialog, registered by its own folder, modal over this window.
        if (!WindowRegistry::Exec(QStringLiteral("Configurer"), &w)) throw ObjectNotSetError();
        // The radios and band maps take up the ports as they now stand.
        w.SetUpRadiosAndBandmaps();
        gSuspendRadioTimeout = true;
        for (int n : {2, 1})
            if (GraphicalBandMap* map = BandMaps::Of(n); map && map->isVisible()) map->show();
        if (SoundModule* sound = SoundModules::Current()) sound->SetUpWaveControl();
        // Audio routing follows the set-up of the wave control and uses the number of the window
        // that gave the command.
        if (SoundModule* sound = SoundModules::Current()) sound->SetSO2RAudioRouting(w.RadioNr());
        EntryMenus::Refocus(w);

        auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
        if (gIsNeverShow2ndWindow) {
            if (auto* item = w.MenuItem(QStringLiteral("mnu_SO2RFocusOther")); item && item->isChecked())
                w.mnu_ConfigFocusOther_Click();
            // The command may come from window 2, which is about to close. Focus and transmission
            // move to radio 1 first, and the swap is made only if radio 2 is really the active
            // one.
            if (w.RadioNr() == 2 && gStation) {
                gStation->SetFocusWindowNr(1);
                if (gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == 2) gStation->SwapRadios();
                if (first) {
                    first->activateWindow();
                    first->CallSign->setFocus();
                    EntryMenus::Refocus(*first);
                }
            }
            // Digital window 2 belongs to radio 2 as well.
            if (TovoLoggerCommon::IsDigitalWindowLoaded(2) && gSending)
                gSending->StopSending(false);
            // Maps are chosen by the radio they show, not by their position, since either one may
            // be showing radio 2.
            for (int n : {1, 2})
                if (GraphicalBandMap* map = BandMaps::Of(n); map && map->RadioNr() == 2) map->close();
            if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2)) {
                if (gSending) gSending->StopSending(false);
                // The window closed here may be the one that gave the command, so the code after
                // this point does not use it.
                second->close();
            }
        } else {
            TovoLoggerCommon::SecondEntryWindow();
            // With two windows in use, the focus goes to window 1 wherever the command was given.
            if (gStation) gStation->SetFocusWindowNr(1);
            EntryMenus::Refocus(first ? *first : w);
        }
        // Outside SO2R an Icom rig is also asked for its VFO B frequency, after the focus and any
        // swap have been settled.
        if (!gSO2R && gStation)
            if (const auto radio = gStation->ActiveRadio(); radio && radio->IsIcom()) radio->GetIcomVFOBFreq();
    });
}

void FindAllWindows(EntryWindow&) {
    constexpr int kMaxLeftTwips = 10000, kMaxTopTwips = 8000;
    // The limits are in twips and are divided into whole pixels: at 15 twips to a pixel they come
    // to 666 across and 533 down.
    const int t = SharedCode::kTwipsPerPixel;
    for (QWidget* win : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = win->windowType();
        // Menus, tips and the desktop place themselves or cannot be moved, so they are passed
        // over.
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
        // A minimized or maximized window has to be back to normal before its position is read and
        // changed.
        if (win->isMinimized() || win->isMaximized()) win->showNormal();
        // At 15 twips to a pixel, x = -200 becomes 0, 300 stays and 3000 becomes 666. A window on
        // a second screen to the right is therefore brought back too.
        const int left = std::max(0, std::min(win->x(), kMaxLeftTwips / t));
        const int top = std::max(0, std::min(win->y(), kMaxTopTwips / t));
        if (left != win->x() || top != win->y()) win->move(left, top);
    }
    EditLookupTable::ResetWindowPosition();
    // The CW window's position is reset only while it is loaded, whereas the look-up table
    // editor's is reset regardless.
    if (CWWindow::IsLoaded()) CWWindow::ResetWindowPosition();
}

}  // namespace EntryMenuTools
