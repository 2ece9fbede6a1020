/*
 * Appends a Call for each routed request, in the order the requests come, and answers questions
 * with fixed values or with values a test has set. SetTransmittingDI also writes the shared
 * gTransmittingDI, so code that reads that global sees the change. InstallRecordingDigitalLogger
 * empties the list and points gDigitalLogger at one static instance; a test calls it before the
 * code under test routes anything.
 */
#include "tests/support/recording_digital_logger.h"

#include "messages/globals.h"

void RecordingDigitalLogger::SetTransmittingDI(int digitalWindowNr) {
    gTransmittingDI = digitalWindowNr;
    Calls.append({QStringLiteral("SetTransmittingDI"), {}, {}, digitalWindowNr});
}
void RecordingDigitalLogger::RouteGrabCall(bool insertPressed, bool altDown) {
    // Both flags share the one number: insert counts 1 and Alt counts 2, so insert alone gives 1
    // and both together give 3.
    Calls.append({QStringLiteral("RouteGrabCall"), {}, {}, (insertPressed ? 1 : 0) + (altDown ? 2 : 0)});
}
void RecordingDigitalLogger::RouteSendRequest(const QString& text, const QString& caption, int index) {
    Calls.append({QStringLiteral("RouteSendRequest"), text, caption, index});
}
void RecordingDigitalLogger::RouteAlign(int radioNr) { Calls.append({QStringLiteral("RouteAlign"), {}, {}, radioNr}); }
void RecordingDigitalLogger::RouteTXButton() { Calls.append({QStringLiteral("RouteTXButton"), {}, {}, 0}); }
void RecordingDigitalLogger::RouteRXButton() { Calls.append({QStringLiteral("RouteRXButton"), {}, {}, 0}); }
void RecordingDigitalLogger::SetLastSentCall(const QString& call, int radioNr) {
    // Slots 1 and 2 hold the radios' calls. For another number the call is still recorded but not
    // stored, which keeps the index inside the array.
    if (radioNr == 1 || radioNr == 2) m_lastSentCall[radioNr] = call;
    Calls.append({QStringLiteral("SetLastSentCall"), call, {}, radioNr});
}
QString RecordingDigitalLogger::LastSentCall(int radioNr) const {
    return radioNr == 1 || radioNr == 2 ? m_lastSentCall[radioNr] : QString();
}
void RecordingDigitalLogger::ChangeBaudRate(int digitalWindowNr, int hundredthsOfBaud) {
    // The rate takes the number field, so the window goes into the text: window 2 at 45.45 baud is
    // recorded as text "2", number 4545.
    Calls.append({QStringLiteral("ChangeBaudRate"), QString::number(digitalWindowNr), {}, hundredthsOfBaud});
}
QString RecordingDigitalLogger::InterfaceType(int digitalWindowNr) const {
    // Not recorded, so a question about the engine does not show up among the routes a test
    // compares.
    return digitalWindowNr == 1 || digitalWindowNr == 2 ? Engine[digitalWindowNr] : QString();
}
void RecordingDigitalLogger::ClickEngineAlign(int engineNr) {
    Calls.append({QStringLiteral("ClickEngineAlign"), {}, {}, engineNr});
}
void RecordingDigitalLogger::AbortXmit(int digitalWindowNr) {
    Calls.append({QStringLiteral("AbortXmit"), {}, {}, digitalWindowNr});
}
QStringList RecordingDigitalLogger::Routes() const {
    QStringList names;
    for (const Call& c : Calls) names << c.route;
    return names;
}

void RecordingDigitalLogger::RouteAbortXmit(int radioNr) {
    Calls.append({QStringLiteral("RouteAbortXmit"), {}, {}, radioNr});
}
void RecordingDigitalLogger::RouteAFCOff(int focusWindowNr) { Calls.append({QStringLiteral("RouteAFCOff"), {}, {}, focusWindowNr}); }
void RecordingDigitalLogger::RouteAFCOn(int focusWindowNr) { Calls.append({QStringLiteral("RouteAFCOn"), {}, {}, focusWindowNr}); }
void RecordingDigitalLogger::RouteNetOff(int focusWindowNr) { Calls.append({QStringLiteral("RouteNetOff"), {}, {}, focusWindowNr}); }
void RecordingDigitalLogger::RouteNetOn(int focusWindowNr) { Calls.append({QStringLiteral("RouteNetOn"), {}, {}, focusWindowNr}); }
void RecordingDigitalLogger::RouteClearGrabList(int focusWindowNr) {
    Calls.append({QStringLiteral("RouteClearGrabList"), {}, {}, focusWindowNr});
}
void RecordingDigitalLogger::RouteClearRX() { Calls.append({QStringLiteral("RouteClearRX"), {}, {}, 0}); }
QColor RecordingDigitalLogger::CallStatusColor(const QString& call, int radioNr, bool& countryKnown) {
    Calls.append({QStringLiteral("CallStatusColor"), call, {}, radioNr});
    countryKnown = true;
    return QColor(0, 0, 255);
}
bool RecordingDigitalLogger::IsDupeOnRadio(const QString& call, int radioNr) {
    Calls.append({QStringLiteral("IsDupeOnRadio"), call, {}, radioNr});
    return false;
}

namespace TestSupport {

RecordingDigitalLogger& InstallRecordingDigitalLogger() {
    // A function static outlives the single test, so gDigitalLogger stays valid from one test to
    // the next.
    static RecordingDigitalLogger standIn;
    standIn.Calls.clear();
    gDigitalLogger = &standIn;
    return standIn;
}

}  // namespace TestSupport
