#pragma once
// The entry windows' side of the digital modes: what a digital message asks of the digital
// windows (the routes below), and the recording stand-in that answers for them while this
// program has no digital windows of its own.
//
// A digital message is not keyed here: EntryWindow::SendRTTY performs the entry window's own
// digital macros and hands the text to the digital window of the active radio, whose engine
// transmits it (see entry/digital_transmit.cpp).

#include <QList>
#include <QString>
#include <QStringList>

// The routes of the digital windows that the entry windows use. Window numbers: 1 the first
// digital window, 2 the second one (the second radio's); radio numbers 1 and 2.
class DigitalLoggerIf {
public:
    virtual ~DigitalLoggerIf() = default;

    // The digital window (1, 2) that owns transmit from now on (gTransmittingDI).
    virtual void SetTransmittingDI(int digitalWindowNr) = 0;
    // The selected call of the digital window goes into the focus entry window.
    virtual void RouteGrabCall(bool insertPressed, bool altDown) = 0;
    // The text goes out of the digital window of the active radio.
    virtual void RouteSendRequest(const QString& text, const QString& caption, int index) = 0;
    // The engine of the radio's digital window aligns its receive frequency.
    virtual void RouteAlign(int radioNr) = 0;
    // The transmit / receive button of the digital window that owns transmit.
    virtual void RouteTXButton() = 0;
    virtual void RouteRXButton() = 0;
    // The call last sent to in a digital mode, per radio.
    virtual void SetLastSentCall(const QString& call, int radioNr) = 0;
    virtual QString LastSentCall(int radioNr) const = 0;
    // The baud rate of a digital window, in hundredths of baud (4545 is 45.45 baud).
    virtual void ChangeBaudRate(int digitalWindowNr, int hundredthsOfBaud) = 0;
    // The engine a digital window drives: "MMTTY", "Fldigi", "MMVARI" ... ("" when not loaded).
    virtual QString InterfaceType(int digitalWindowNr) const = 0;
    // The Align button of the sound-card engine 1 or 2.
    virtual void ClickEngineAlign(int engineNr) = 0;
    // Ends the transmission of a digital window at once.
    virtual void AbortXmit(int digitalWindowNr) = 0;
};

// The digital windows' routes; installed at start-up, never null after it.
inline DigitalLoggerIf* gDigitalLogger = nullptr;

// Until the digital windows exist: remembers what reached them, in order, so that a test (or
// the trace) can tell what a digital message asked for.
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

    QList<Call> Calls;
    // The engine each window reports (index 1, 2).
    QString Engine[3];
    // The routes that reached it, by name, in order.
    QStringList Routes() const;

private:
    QString m_lastSentCall[3];
};

namespace DigitalSending {

// Installs the stand-in as the digital windows' routes (once, at start-up) and returns it.
RecordingDigitalLogger& InstallStandIn();

// The hundredths of baud a "{Baud:" rate asks for: "45" is 45.45 baud (4545), any other rate
// is whole baud ("75" gives 7500). The rate is read as a number from its start.
int BaudHundredths(const QString& rate);

// A message that is only a "{CTRLF" hand-over: "{CTRLF" and a one- or two-digit key number.
bool IsCtrlFHandOver(const QString& text);

}  // namespace DigitalSending
