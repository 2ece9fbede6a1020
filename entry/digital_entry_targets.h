#pragma once
// The entry windows' side of the digital windows' transmit path (installed at start-up).

#include "digital/window/digital_entry_targets.h"

class EntryDigitalTargets : public DigitalEntryTargets {
public:
    static EntryDigitalTargets& Instance();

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
};
