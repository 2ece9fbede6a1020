// The RadioInfo document: what outside programs learn of each radio (frequencies, mode,
// operator, run state, focus window and antenna), sent as one datagram whenever it changes
// and, for the first entry window's radio, every ten seconds.

#include <QWidget>
#include <cmath>

#include "contest/score_document.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/text_utils.h"
#include "radio/radio_interface.h"

namespace {

// Tens of hertz, whole, as plain digits.
QString TensOfHertz(double kHz) { return QString::number(std::llround(kHz * 100)); }

QString Line(const QString& element, const QString& value) {
    return QStringLiteral("\t<") + element + QLatin1Char('>') + value + QStringLiteral("</") + element +
           QStringLiteral(">\r\n");
}

}  // namespace

RadioInterface::SentState RadioInterface::StateToSend() {
    SentState s;
    s.rx = Frequency();
    s.tx = TXFreq();
    s.mode = Mode();
    s.opCall = gOperator;
    const EntryWindowServices* own = gStation ? gStation->EntryWindowFor(m_radioNr) : nullptr;
    s.running = own && own->IsRunning();
    s.antenna = m_antennaCode;
    auto* focus = gStation ? dynamic_cast<QWidget*>(gStation->FocusWindow()) : nullptr;
    s.focus = focus ? static_cast<quint64>(focus->winId()) : 0;
    return s;
}

QString RadioInterface::XMLDescription() {
    const SentState s = StateToSend();
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\r\n<RadioInfo>\r\n");
    if (gMultiOpMode) {
        if (const auto nr = RunningNetworkStationNr()) doc += Line(QStringLiteral("StationNr"), QString::number(*nr));
    }
    doc += Line(QStringLiteral("RadioNr"), QString::number(m_radioNr));
    doc += Line(QStringLiteral("Freq"), TensOfHertz(s.rx));
    doc += Line(QStringLiteral("TXFreq"), TensOfHertz(s.tx));
    // Typed texts are escaped: an "&" or "<" in them would break the document for every reader.
    doc += Line(QStringLiteral("Mode"), TovoLoggerCommon::XmlEscaped(s.mode));
    doc += Line(QStringLiteral("OpCall"), TovoLoggerCommon::XmlEscaped(s.opCall));
    doc += Line(QStringLiteral("IsRunning"), s.running ? QStringLiteral("True") : QStringLiteral("False"));
    doc += Line(QStringLiteral("FocusEntry"), TovoLoggerCommon::UnsignedHandle(s.focus));
    doc += Line(QStringLiteral("Antenna"), QString::number(s.antenna));
    return doc + QStringLiteral("</RadioInfo>\r\n");
}

void RadioInterface::BroadcastInfo(bool forced) {
    if (gSO1V && m_radioNr == 2) return;
    const SentState now = StateToSend();
    if (now == m_lastSent && !forced) return;
    m_lastSent = now;
    if (gTovoInterface) gTovoInterface->BroadcastRadio(XMLDescription());
}
