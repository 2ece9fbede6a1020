// Window operations whose behaviour is still to come: each records its call so that the routes
// leading to it can be followed, and does nothing else.

#include <QString>
#include <QStringList>

#include "digital/window/digital_window.h"

namespace {
// Logs the calls of window operations as text entries appended to PendingCalls, in the order they
// arrive. An operation with arguments joins its name and values with bars, numbers in decimal, so
// EndStepR(1, 2) becomes "EndStepR|1|2"; one without arguments adds its bare name.
QString PendingCall(const QStringList& parts) { return parts.join(QLatin1Char('|')); }
}  // namespace

// The text comes by reference but is left unchanged, so the caller keeps what it passed.
void DigitalWindow::XmitMsg(QString& text, const QString& caption, int index) {
    PendingCalls << PendingCall({QStringLiteral("XmitMsg"), text, caption, QString::number(index)});
}
void DigitalWindow::XmitOn(const QString& caption) { PendingCalls << PendingCall({QStringLiteral("XmitOn"), caption}); }
void DigitalWindow::XmitOff() { PendingCalls << QStringLiteral("XmitOff"); }
void DigitalWindow::AbortXmit() { PendingCalls << QStringLiteral("AbortXmit"); }
void DigitalWindow::cmdTx_Click() { PendingCalls << QStringLiteral("cmdTx_Click"); }
void DigitalWindow::cmdAbort_Click() { PendingCalls << QStringLiteral("cmdAbort_Click"); }
void DigitalWindow::EndStepF(int windowRadioNr) {
    PendingCalls << PendingCall({QStringLiteral("EndStepF"), QString::number(windowRadioNr)});
}
void DigitalWindow::EndStepM() { PendingCalls << QStringLiteral("EndStepM"); }
void DigitalWindow::EndStepR(int dotWindowNr, int timerWindowNr) {
    PendingCalls << PendingCall({QStringLiteral("EndStepR"), QString::number(dotWindowNr), QString::number(timerWindowNr)});
}
// The false answer tells the caller that no hand-over is due; the entry in PendingCalls still
// shows that it asked.
bool DigitalWindow::IsDuelingHandOverDue() {
    PendingCalls << QStringLiteral("IsDuelingHandOverDue");
    return false;
}
void DigitalWindow::EndStepD() { PendingCalls << QStringLiteral("EndStepD"); }
void DigitalWindow::EndStepN() { PendingCalls << QStringLiteral("EndStepN"); }
