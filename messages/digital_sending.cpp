// The stand-in that answers for the digital windows until they are part of the program, and
// the small rules of digital messages that the entry window's digital sending
// (entry/digital_transmit.cpp) applies.

#include "messages/digital_sending.h"

#include <QStringList>

#include "contest/contest.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"

// ================================================================ the stand-in

void RecordingDigitalLogger::SetTransmittingDI(int digitalWindowNr) {
    gTransmittingDI = digitalWindowNr;
    Calls.append({QStringLiteral("SetTransmittingDI"), {}, {}, digitalWindowNr});
}
void RecordingDigitalLogger::RouteGrabCall(bool insertPressed, bool altDown) {
    Calls.append({QStringLiteral("RouteGrabCall"), {}, {}, (insertPressed ? 1 : 0) + (altDown ? 2 : 0)});
}
void RecordingDigitalLogger::RouteSendRequest(const QString& text, const QString& caption, int index) {
    Calls.append({QStringLiteral("RouteSendRequest"), text, caption, index});
}
void RecordingDigitalLogger::RouteAlign(int radioNr) { Calls.append({QStringLiteral("RouteAlign"), {}, {}, radioNr}); }
void RecordingDigitalLogger::RouteTXButton() { Calls.append({QStringLiteral("RouteTXButton"), {}, {}, 0}); }
void RecordingDigitalLogger::RouteRXButton() { Calls.append({QStringLiteral("RouteRXButton"), {}, {}, 0}); }
void RecordingDigitalLogger::SetLastSentCall(const QString& call, int radioNr) {
    if (radioNr == 1 || radioNr == 2) m_lastSentCall[radioNr] = call;
    Calls.append({QStringLiteral("SetLastSentCall"), call, {}, radioNr});
}
QString RecordingDigitalLogger::LastSentCall(int radioNr) const {
    return radioNr == 1 || radioNr == 2 ? m_lastSentCall[radioNr] : QString();
}
void RecordingDigitalLogger::ChangeBaudRate(int digitalWindowNr, int hundredthsOfBaud) {
    Calls.append({QStringLiteral("ChangeBaudRate"), QString::number(digitalWindowNr), {}, hundredthsOfBaud});
}
QString RecordingDigitalLogger::InterfaceType(int digitalWindowNr) const {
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

namespace DigitalSending {

RecordingDigitalLogger& InstallStandIn() {
    static RecordingDigitalLogger standIn;
    gDigitalLogger = &standIn;
    return standIn;
}

int BaudHundredths(const QString& rate) {
    if (rate == QLatin1String("45")) return 4545;
    // The leading number of the rate, in whole baud; what does not read as one is 0.
    int digits = 0;
    while (digits < rate.size() && digits < 6 && rate.at(digits).isDigit()) ++digits;
    return rate.left(digits).toInt() * 100;
}

bool IsCtrlFHandOver(const QString& text) {
    if (!text.startsWith(QLatin1String("{CTRLF"), Qt::CaseInsensitive)) return false;
    const int close = text.indexOf(QLatin1Char('}'));
    return close == 7 || close == 8;
}

}  // namespace DigitalSending
