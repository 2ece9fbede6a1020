/*
 * Gives the macros one place to reach the radios and the windows: each accessor returns the
 * installed operations object, or a built-in default while none is installed. The default methods
 * either pass the request on to the entry and info window code or just trace that the operation is
 * not available.
 */
#include "messages/macro_services.h"

#include "core/status_trace.h"
#include "entry/entry_window.h"
#include "entry/notes_sessions.h"
#include "windows/info_window.h"

namespace {
MacroRadioOperations gDefaultRadioOperations;
MacroWindowOperations gDefaultWindowOperations;
// Null means that the default object above is used.
MacroRadioOperations* gRadioOperations = nullptr;
MacroWindowOperations* gWindowOperations = nullptr;
}  // namespace

namespace Macros {

// The choice is made at each call, so a reference kept across SetRadioOperations still names the
// earlier object.
MacroRadioOperations& RadioOperations() { return gRadioOperations ? *gRadioOperations : gDefaultRadioOperations; }
// Stores the pointer without taking ownership: the object must outlive its use here. Null brings
// the default back.
void SetRadioOperations(MacroRadioOperations* operations) { gRadioOperations = operations; }
MacroWindowOperations& WindowOperations() {
    return gWindowOperations ? *gWindowOperations : gDefaultWindowOperations;
}
void SetWindowOperations(MacroWindowOperations* operations) { gWindowOperations = operations; }

void NotAvailable(const QString& operation) {
    TovoLoggerCommon::TraceLine(operation + QStringLiteral(": not available"), TovoLoggerCommon::kTraceGeneral);
}

}  // namespace Macros

void MacroRadioOperations::ClearRIT(RadioInterface&) { Macros::NotAvailable(QStringLiteral("ClearRIT")); }
void MacroRadioOperations::AFGainToggle(RadioInterface&, int) { Macros::NotAvailable(QStringLiteral("AFGainToggle")); }
void MacroRadioOperations::RadioAntRxAnt(RadioInterface&, int) {
    Macros::NotAvailable(QStringLiteral("RadioAntRxAnt"));
}
void MacroRadioOperations::QsyMainReceiver(RadioInterface&, const std::shared_ptr<PacketSpot>&, bool) {
    Macros::NotAvailable(QStringLiteral("QsyMainReceiver"));
}

// The namespace prefix is needed: without it the name would find this method and call itself
// without end.
void MacroWindowOperations::FocusOtherEntryWindow() { TovoLoggerCommon::FocusOtherEntryWindow(); }
void MacroWindowOperations::StackAnother(EntryWindow& window) { window.StackAnother(); }
// Reports an empty stack through the window's NoCallPopped, which the sender reads.
void MacroWindowOperations::SOCallStack(EntryWindow& window) { window.SOCallStack(true, false); }
void MacroWindowOperations::EditNote(const QString& note) {
    // The copy keeps the caller's note unchanged, whatever EditNote does with its argument.
    QString text = note;
    TovoLoggerCommon::EditNote(text);
}
void MacroWindowOperations::RouteClearRX() { Macros::NotAvailable(QStringLiteral("RouteClearRX")); }
void MacroWindowOperations::SetAFCStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetAFCStatus")); }
void MacroWindowOperations::SetNetStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetNetStatus")); }
void MacroWindowOperations::PassCurrentLastQSO(MultiStation* station) {
    // Without an info window the pass is silently dropped.
    if (InfoWindow* info = InfoWindowRegistry::Instance()) info->PassCurrentLastQSO(station);
}
