#pragma once
// The digital windows' answer to the entry windows: which of the two windows a route reaches
// (by the focus window, a radio, or the window that owns transmit), the call-status colour and
// dupe test of received calls, and the entry-window operations the grab list needs.

#include <QColor>
#include <QString>

#include "messages/digital_sending.h"

class DigitalWindow;

// The routes of the digital windows (installed as gDigitalLogger at start-up).
class DigitalWindowRoutes : public DigitalLoggerIf {
public:
    static DigitalWindowRoutes& Instance();

    void SetTransmittingDI(int radioNr) override;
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

    // The call-colour cache forgets its calls: a logged contact or another contest changes
    // what a call's colour is.
    void ClearCallColourCache();
    // Whether the last call coloured had a known country, and its country description.
    bool LastCallCountryKnown() const { return m_lastCallCountryKnown; }
    QString LastCallCountry() const { return m_lastCallCountry; }

    // The window a key reaches: 1 window 1 if loaded; 2 window 2 if loaded, else window 1 if
    // loaded; anything else none.
    static DigitalWindow* WindowForKey(int key);

    // The route taken last and the window it reached ("RouteAlign 2", "RouteTXButton none";
    // "RouteAbortXmit 1 2" when it reached both): what the trace and the tests follow.
    QString LastRoute;

private:
    DigitalWindow* Reach(const char* route, DigitalWindow* window);
    QColor StatusColour(const QString& call, int radioNr);

    QString m_lastSentCall[3];
    QString m_lastColoredCall[3];
    QColor m_lastCallColor[3];
    bool m_lastColoredKnown[3] = {false, false, false};
    bool m_lastCallCountryKnown = false;
    QString m_lastCallCountry;
};
