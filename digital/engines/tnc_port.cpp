/*
 * Serves a modem on a serial port without needing a window: it turns a receive event into text,
 * pulses the port's DTR line and maps menu items to modem commands. The three functions keep no
 * state between calls; the port and the modem belong to the caller.
 */
#include "digital/engines/tnc_port.h"

#include <QPointer>

#include "digital/engines/dxp38_tnc.h"
#include "platform/comm_port.h"

std::optional<QString> TncReceivedText(Platform::CommPort& port, Dxp38TNC* modem) {
    if (port.CommEvent() != Platform::comEvReceive) return std::nullopt;
    // Read only after the event test, so any other event leaves the waiting bytes in the port.
    const QByteArray chunk = port.Input();
    if (modem) return modem->ReadRecievedChr(chunk);
    return QString::fromLatin1(chunk);
}

void DTRReset(Platform::CommPort& port, Dxp38Clock& clock) {
    port.SetDTREnable(false);
    if (port.PortOpen()) port.SetOutBufferCount(0);
    // The QPointer turns null once the port is destroyed. The callback runs after this function
    // has returned, so it must test that before it raises DTR.
    QPointer<Platform::CommPort> guarded(&port);
    clock.After(kDtrResetMs, &port, [guarded] {
        if (guarded) guarded->SetDTREnable(true);
    });
}

QString RunDxp38MenuItem(Dxp38TNC* modem, Dxp38MenuItem item, bool portOpen) {
    // Written to a closed port, a command would only fail inside the modem object.
    if (!modem || !portOpen) return kTncPortClosedStatus;
    switch (item) {
        case Dxp38MenuItem::TuningIndicatorOn: modem->SetTuningindOn(); break;
        case Dxp38MenuItem::TuningIndicatorOff: modem->SetTuningindOff(); break;
        case Dxp38MenuItem::EchoOn: modem->SetEchoOn(); break;
        case Dxp38MenuItem::EchoOff: modem->SetEchoOff(); break;
        case Dxp38MenuItem::TonesNormal: modem->SetToneSenseNormal(); break;
        case Dxp38MenuItem::TonesReverse: modem->SetToneSenseReverse(); break;
        case Dxp38MenuItem::RFGain0: modem->SetRFGainOff(); break;
        case Dxp38MenuItem::RFGain6: modem->SetRFGainMid(); break;
        case Dxp38MenuItem::RFGain12: modem->SetRFGainHigh(); break;
        case Dxp38MenuItem::FilterNarrow: modem->SetFilterWidthNarrow(); break;
        case Dxp38MenuItem::FilterMid: modem->SetFilterWidthMid(); break;
        case Dxp38MenuItem::FilterWide: modem->SetFilterWidthWide(); break;
        case Dxp38MenuItem::HardReset: modem->HardwareReset(); break;
    }
    return {};
}
