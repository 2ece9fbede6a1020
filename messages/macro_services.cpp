#include "messages/macro_services.h"

#include "core/status_trace.h"

namespace {
MacroRadioOperations gDefaultRadioOperations;
MacroWindowOperations gDefaultWindowOperations;
MacroRadioOperations* gRadioOperations = nullptr;
MacroWindowOperations* gWindowOperations = nullptr;
}  // namespace

namespace Macros {

MacroRadioOperations& RadioOperations() { return gRadioOperations ? *gRadioOperations : gDefaultRadioOperations; }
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

void MacroWindowOperations::FocusOtherEntryWindow() { Macros::NotAvailable(QStringLiteral("FocusOtherEntryWindow")); }
void MacroWindowOperations::StackAnother(EntryWindow&) { Macros::NotAvailable(QStringLiteral("StackAnother")); }
void MacroWindowOperations::SOCallStack(EntryWindow&) { Macros::NotAvailable(QStringLiteral("SOCallStack")); }
void MacroWindowOperations::EditNote(const QString&) { Macros::NotAvailable(QStringLiteral("EditNote")); }
void MacroWindowOperations::RouteClearRX() { Macros::NotAvailable(QStringLiteral("RouteClearRX")); }
void MacroWindowOperations::SetAFCStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetAFCStatus")); }
void MacroWindowOperations::SetNetStatus(int, int) { Macros::NotAvailable(QStringLiteral("SetNetStatus")); }
void MacroWindowOperations::PassCurrentLastQSO(MultiStation*) {
    Macros::NotAvailable(QStringLiteral("PassCurrentLastQSO"));
}
