#pragma once
// A stand-in for the digital windows' routes: remembers what reached them, in order, so that a
// test can tell what a digital message or an entry-window key asked of the digital windows.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "messages/digital_sending.h"

class RecordingDigitalLogger : public DigitalLoggerIf {
public:
    struct Call {
        QString route;    // "RouteSendRequest", "ChangeBaudRate" ...
        QString text;     // the text or call
        QString caption;  // the caption of a send request
        int number = 0;   // index, radio or window number, rate
    };

    void SetTransmittingDI(int digitalWindowNr) override;
    void RouteGrabCall(bool insertPressed, bool altDown) override;
    void RouteSendRequest(const QString& text, const QString& caption, int index) override;
    void RouteAlign(int radioNr) override;
    void RouteTXButton() override;
    void RouteRXButton() override;
    void SetLastSentCall(const QString& call, int radioNr) override;
    QString LastSentCall(int radioNr) const override;
    void ChangeBaudRate(int digitalWindowNr, int hundredthsOfBaud) override;
    QString InterfaceType(int digitalWindowNr) const override;
    void ClickEngineAlign(int engineNr) override;
    void AbortXmit(int digitalWindowNr) override;
    void RouteAbortXmit(int radioNr) override;
    void RouteAFCOff(int focusWindowNr) override;
    void RouteAFCOn(int focusWindowNr) override;
    void RouteNetOff(int focusWindowNr) override;
    void RouteNetOn(int focusWindowNr) override;
    void RouteClearGrabList(int focusWindowNr) override;
    void RouteClearRX() override;
    QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) override;
    bool IsDupeOnRadio(const QString& call, int radioNr) override;
    QString SystemDirectory() const override { return {}; }

    QList<Call> Calls;
    // The engine each window reports (index 1, 2).
    QString Engine[3];
    // The routes that reached it, by name, in order.
    QStringList Routes() const;

private:
    QString m_lastSentCall[3];
};

namespace TestSupport {

// Installs the one recording stand-in as the digital windows' routes and returns it emptied.
RecordingDigitalLogger& InstallRecordingDigitalLogger();

}  // namespace TestSupport
