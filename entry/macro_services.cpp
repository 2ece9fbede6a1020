/*
 * Gives macros one object through which to act on the program's windows. WindowOperations returns
 * the installed object, or the built-in default while none is set. The default forwards to the
 * entry, notes and info windows, while its three digital operations only write a "not available"
 * trace line.
 */
#include "messages/macro_services.h"

#include "core/status_trace.h"
#include "entry/entry_window.h"
#include "entry/notes_sessions.h"
#include "windows/info_window.h"

namespace {
MacroWindowOperations gDefaultWindowOperations;
MacroWindowOperations* gWindowOperations = nullptr;
}  // namespace

namespace Macros {

MacroWindowOperations& WindowOperations() {
    return gWindowOperations ? *gWindowOperations : gDefaultWindowOperations;
}
// Only the pointer is kept, so the object must live as long as it is installed; nullptr brings the
// default back.
void SetWindowOperations(MacroWindowOperations* operations) { gWindowOperations = operations; }

void NotAvailable(const QString& operation) {
    TovoLoggerCommon::TraceLine(operation + QStringLiteral(": not available"), TovoLoggerCommon::kTraceGeneral);
}

}  // namespace Macros

void MacroWindowOperations::FocusOtherEntryWindow() { TovoLoggerCommon::FocusOtherEntryWindow(); }
void MacroWindowOperations::StackAnother(EntryWindow& window) { window.StackAnother(); }
// Reports an empty stack through the window's NoCallPopped, which the sender reads.
void MacroWindowOperations::SOCallStack(EntryWindow& window) { window.SOCallStack(true, false); }
void MacroWindowOperations::EditNote(const QString& note) {
    // EditNote gets a copy, so a change it makes to the text does not reach the caller.
    QString text = note;
    TovoLoggerCommon::EditNote(text);
}
void MacroWindowOperations::RouteClearRX() { Macros::NotAvailable(QStringLiteral("RouteClearRX")); }
void MacroWindowOperations::SetAFCStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetAFCStatus")); }
void MacroWindowOperations::SetNetStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetNetStatus")); }
void MacroWindowOperations::PassCurrentLastQSO(MultiStation* station) {
    if (InfoWindow* info = InfoWindowRegistry::Instance()) info->PassCurrentLastQSO(station);
}
