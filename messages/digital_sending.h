#pragma once
// The entry windows' side of the digital modes: what a digital message asks of the digital
// windows (the routes below; the digital windows answer them, digital/window/digital_logger_if.h).
//
// A digital message is not keyed here: EntryWindow::SendRTTY performs the entry window's own
// digital macros and hands the text to the digital window of the active radio, whose engine
// transmits it (see entry/digital_transmit.cpp).

#include <QColor>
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

    // ---- the other routes (radio or focus-window numbers) ----
    // Ends the transmission of the radio's digital window; 0 before any transmission: of both.
    virtual void RouteAbortXmit(int radioNr) = 0;
    // AFC and NET of the engine of the focus window's digital window.
    virtual void RouteAFCOff(int focusWindowNr) = 0;
    virtual void RouteAFCOn(int focusWindowNr) = 0;
    virtual void RouteNetOff(int focusWindowNr) = 0;
    virtual void RouteNetOn(int focusWindowNr) = 0;
    // Empties the grab list of the focus window's digital window.
    virtual void RouteClearGrabList(int focusWindowNr) = 0;
    // Clears the received text of the digital window that owns transmit.
    virtual void RouteClearRX() = 0;
    // The colour of a call by its contest status on that radio; countryKnown tells whether
    // the call's country was found.
    virtual QColor CallStatusColor(const QString& call, int radioNr, bool& countryKnown) = 0;
    // The call would be a dupe on that radio.
    virtual bool IsDupeOnRadio(const QString& call, int radioNr) = 0;
    // The system folder the engines' programs are looked for in ("" here: there is none).
    virtual QString SystemDirectory() const = 0;
};

// The digital windows' routes; installed at start-up, never null after it.
inline DigitalLoggerIf* gDigitalLogger = nullptr;

namespace DigitalSending {

// The hundredths of baud a "{Baud:" rate asks for: "45" is 45.45 baud (4545), any other rate
// is whole baud ("75" gives 7500). The rate is read as a number from its start.
int BaudHundredths(const QString& rate);

// A message that is only a "{CTRLF" hand-over: "{CTRLF" and a one- or two-digit key number.
bool IsCtrlFHandOver(const QString& text);

}  // namespace DigitalSending
