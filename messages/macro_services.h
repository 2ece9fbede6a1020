#pragma once
// What the macros ask of parts of the program that are not in it yet: window operations (the
// other entry window's focus, the call stack, notes, the digital windows, the info window's
// pass).
// Each part installs its own once at start-up; until then the default traces the call as
// "not available" and the macro is removed as usual.

#include <QString>
#include <memory>

class EntryWindow;
class MultiStation;

class MacroWindowOperations {
public:
    virtual ~MacroWindowOperations() = default;
    virtual void FocusOtherEntryWindow();
    virtual void StackAnother(EntryWindow& window);
    virtual void SOCallStack(EntryWindow& window);
    // Stores the note on the focus contact, or on the last logged one with an empty call
    // field; an empty note asks for one.
    virtual void EditNote(const QString& note);
    // Clears the receive panes of the digital window that owns transmit.
    virtual void RouteClearRX();
    // digitalWindow 1 or 2; status 0 on, 1 off.
    virtual void SetAFCStatus(int digitalWindow, int status);
    virtual void SetNetStatus(int digitalWindow, int status);
    // Passes the current call to the networked computer (none: nothing).
    virtual void PassCurrentLastQSO(MultiStation* station);
};

namespace Macros {

// The installed operations (the defaults while none is installed); nullptr restores them.
MacroWindowOperations& WindowOperations();
void SetWindowOperations(MacroWindowOperations* operations);

// Traces "<operation>: not available".
void NotAvailable(const QString& operation);

}  // namespace Macros
