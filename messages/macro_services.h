#pragma once
// What the macros ask of the entry windows and of parts of the program above them: the other
// entry window's focus, the call stack, logging, the rotor, notes, the digital windows, the
// info window's pass. Each call names the radio whose entry window it is for. The entry
// windows implement it; start-up installs it once (InstallProgramServices).

#include <QString>

#include "core/station_services.h"

class MultiStation;

class MacroWindowOperations {
public:
    virtual ~MacroWindowOperations() = default;
    virtual void FocusOtherEntryWindow() = 0;
    // The second entry window, created (radio 2) and shown when absent.
    virtual void SecondEntryWindow() = 0;
    // The keyboard focus to the entry window of that radio.
    virtual void FocusEntryWindow(int radioNr) = 0;
    // ---- the entry window of that radio; nothing when it is not open ----
    virtual void StackAnother(int radioNr) = 0;
    // Reports an empty stack through the window's NoCallPopped, which the sender reads.
    virtual void SOCallStack(int radioNr) = 0;
    virtual void LogThenPop(int radioNr) = 0;
    virtual void LogThenGrab(int radioNr) = 0;
    // Turns the rotor to the bearing of the window's call (longPath: the long way round).
    virtual void TurnRotor(int radioNr, bool longPath) = 0;
    virtual void StopRotor(int radioNr) = 0;
    // The CQ repeat runs again when the window has a message to repeat.
    virtual void ResumeRepeat(int radioNr) = 0;
    // The window treats the coming QSY as its Alt+Q one.
    virtual void SetAltQPressed(int radioNr) = 0;
    // ---- end entry window of a radio ----
    // One click of the first entry window's WAE QTC-mode menu.
    virtual void WAEQTCMode() = 0;
    // Stores the note on the focus contact, or on the last logged one with an empty call
    // field; an empty note asks for one.
    virtual void EditNote(const QString& note) = 0;
    // Clears the receive panes of the digital window that owns transmit.
    virtual void RouteClearRX() = 0;
    // digitalWindow 1 or 2; status 0 on, 1 off.
    virtual void SetAFCStatus(int digitalWindow, int status) = 0;
    virtual void SetNetStatus(int digitalWindow, int status) = 0;
    // Passes the current call to the networked computer (none: nothing).
    virtual void PassCurrentLastQSO(MultiStation* station) = 0;
};
inline MacroWindowOperations* gMacroWindowOperations = nullptr;

namespace Macros {

// The installed operations.
inline MacroWindowOperations& WindowOperations() { return Installed(gMacroWindowOperations); }

// Traces "<operation>: not available".
void NotAvailable(const QString& operation);

}  // namespace Macros
