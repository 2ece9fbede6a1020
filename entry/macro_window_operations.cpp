/*
 * Carries out the macros' window operations on the windows that are open at the moment of the
 * call. Operations with a radio number find their entry window through MacroWindowFor and do
 * nothing when there is none. Digital operations go to the digital logger or to a loaded digital
 * window. No window pointer is kept between calls, so each call looks its window up again.
 */
#include "entry/macro_window_operations.h"

#include "core/globals.h"
#include "digital/window/digital_window.h"
#include "entry/entry_window.h"
#include "entry/notes_sessions.h"
#include "station/station.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/info_window.h"
#include "messages/digital_sending.h"
#include "core/station_services.h"

namespace {

// The entry window of that radio number (nullptr when none is open).
EntryWindow* MacroWindowFor(int radioNr) {
    // The cast also yields nullptr when the station's window is not an EntryWindow, so callers
    // need just one test.
    return gStation ? dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(radioNr)) : nullptr;
}

}  // namespace

void EntryMacroWindowOperations::FocusOtherEntryWindow() { TovoLoggerCommon::FocusOtherEntryWindow(); }
void EntryMacroWindowOperations::SecondEntryWindow() { TovoLoggerCommon::SecondEntryWindow(); }
void EntryMacroWindowOperations::FocusEntryWindow(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->setFocus();
}
void EntryMacroWindowOperations::StackAnother(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->StackAnother();
}
// Reports an empty stack through the window's NoCallPopped, which the sender reads.
void EntryMacroWindowOperations::SOCallStack(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->SOCallStack(true, false);
}
void EntryMacroWindowOperations::LogThenPop(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->LogThenPop();
}
void EntryMacroWindowOperations::LogThenGrab(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->LogThenGrab();
}
void EntryMacroWindowOperations::TurnRotor(int radioNr, bool longPath) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->TurnRotor(longPath);
}
void EntryMacroWindowOperations::StopRotor(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->mnu_StopRotor_Click();
}
void EntryMacroWindowOperations::ResumeRepeat(int radioNr) {
    // The tag is the index of the key to repeat, or negative for no repeat: tag 0 turns the timer
    // on, tag -1 turns it off.
    if (EntryWindow* w = MacroWindowFor(radioNr); w && w->RepeatTimer)
        w->RepeatTimer->SetEnabled(w->RepeatTimer->Tag().toInt() >= 0);
}
void EntryMacroWindowOperations::SetAltQPressed(int radioNr) {
    if (EntryWindow* w = MacroWindowFor(radioNr)) w->IsAltQPressed = true;
}
void EntryMacroWindowOperations::WAEQTCMode() {
    // This works on entry window 1 whichever radio's macro asked, and leaves a trace line when
    // that window is not there.
    if (auto* w = dynamic_cast<EntryWindow*>(gEntryWindow1))
        w->mnu_WAEQTCMode_Click();
    else
        Macros::NotAvailable(QStringLiteral("mnu_WAEQTCMode"));
}
void EntryMacroWindowOperations::EditNote(const QString& note) {
    QString text = note;
    TovoLoggerCommon::EditNote(text);
}
void EntryMacroWindowOperations::RouteClearRX() { Installed(gDigitalLogger).RouteClearRX(); }
// The transmitting digital window (1 or 2) switches its engine; 0 names none.
void EntryMacroWindowOperations::SetAFCStatus(int digitalWindow, int status) {
    // The number is checked first, so Loaded is asked for window 1 or 2 only; 0 ends here without
    // effect.
    if (DigitalWindow* w = digitalWindow == 1 || digitalWindow == 2 ? DigitalWindows::Loaded(digitalWindow) : nullptr)
        w->SetAFCStatus(status);
}
void EntryMacroWindowOperations::SetNetStatus(int digitalWindow, int status) {
    if (DigitalWindow* w = digitalWindow == 1 || digitalWindow == 2 ? DigitalWindows::Loaded(digitalWindow) : nullptr)
        w->SetNetStatus(status);
}
void EntryMacroWindowOperations::PassCurrentLastQSO(MultiStation* station) {
    if (InfoWindow* info = InfoWindowRegistry::Instance()) info->PassCurrentLastQSO(station);
}
