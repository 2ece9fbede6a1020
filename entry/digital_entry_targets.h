/*
 * Lets the digital windows drive and query the entry windows through the DigitalEntryTargets
 * interface, with a radio number in place of a window pointer. A call looks up the window for that
 * number and passes the work to an EntryWindow member or reads its state. The transmit group finds
 * windows through the global window pointers, the grab list through the station, so the grab list
 * also needs gStation to be set. In both groups a missing window means no action, false or an
 * empty string.
 */
#pragma once
// The entry windows' side of the digital windows: transmit path, grab list and QTC panel
// (installed at start-up).

#include "digital/window/digital_entry_targets.h"

class EntryDigitalTargets : public DigitalEntryTargets {
public:
    static EntryDigitalTargets& Instance();

    // The text is an in-out argument: the entry window rewrites and empties it, so a caller that
    // needs the original must keep a copy.
    void SendRTTY(int radioNr, QString& text, const QString& caption, int index) override;
    void PressSendButton(int radioNr, int index) override;
    void SetRedDot(int radioNr, const QColor& colour) override;
    void RearmRepeat(int radioNr) override;
    void ArmDuelingRepeat(int radioNr, const QString& tag, int intervalMs) override;
    void SwapFocus(int radioNr) override;
    bool IsMinimized(int radioNr) const override;
    bool IsEnabledAndVisible(int radioNr) const override;
    void Activate(int radioNr) override;
    bool CallTypedSinceSend() const override;
    bool SentOnOtherWindow() const override;
    void ClearSentOnOtherWindow() override;

    // The grab list (entry/digital_grab.cpp).
    bool HasGrabWindow(int radioNr) const override;
    bool IsRunning(int radioNr) const override;
    QString CallText(int radioNr) const override;
    bool CallsStacked(int radioNr) const override;
    void DigitalCallStack(int radioNr, const QString& call) override;
    void WipeAndFillCall(int radioNr, const QString& call) override;
    void TypeBlankInCall(int radioNr) override;
    void StoreInBandMap(int radioNr) override;

    // The QTC panel (entry/qtc_traffic.cpp).
    bool Exists(int radioNr) const override;
    void StepQTCMode(int radioNr) override;
    void SetUpForQTCsOrNot(int radioNr, Contact& contact) override;
    QString CallSignText(int radioNr) const override;
    void SetCallSignText(int radioNr, const QString& call) override;
    bool LogQTC(int radioNr, Contact& contact) override;
    int LastSentQTCNr(Contact& contact) override;
};
