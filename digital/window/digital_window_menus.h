#pragma once
// The digital window as the setup dialog's opener: what the dialog needs of the window before
// it shows and after Save, answered for the window that opened it.

#include <QPointer>
#include <QString>

#include "digital/engines/digital_setup_dialog.h"

class DigitalWindow;

class DigitalWindowSetupHost : public DigitalSetupHost {
public:
    explicit DigitalWindowSetupHost(DigitalWindow* window) : m_window(window) {}
    // The window's MMVARI settings (while its MMVARI window is loaded) and its MMTTY settings.
    void SaveEngineSettings(int windowNr) override;
    // The button set of the window's engine.
    QString MacroSetName(int windowNr) const override;
    // Both windows' engines stopped and started again, one window after the other: each step
    // continues when the engine reports it has ended or come up, or after its time-out with a
    // line on the status bar. Returns at once.
    void RestartDigitalWindows() override;
    // The DXP-38 modem's new start belongs to the window's serial engines: recorded for them.
    void ReinitialiseDxp38(int windowNr) override;

    // The button set of an engine: "SoundcardPSK", "SoundcardRTTY", "Other" or "Dxp38".
    static QString MacroSetOf(const QString& interfaceType);
    // The order of the restart: a window on MMVARI first, else the other window first.
    static QList<int> RestartOrder(int windowNr, const QString& interfaceType);
    // Whether a restart is still on its way.
    static bool IsRestarting();
    // How long the restart waits for an engine to end, and for fldigi and MMTTY to come up
    // (tests shorten them; 0 or less keeps the value).
    static void SetRestartLimits(int endMs, int fldigiReadyMs, int mmttyReadyMs);
    static constexpr int kRestartEndLimitMs = 15000;
    static constexpr int kRestartFldigiReadyLimitMs = 40000;
    static constexpr int kRestartMmttyReadyLimitMs = 10000;

private:
    friend class DigitalWindowRestart;
    // A window's MMTTY let go as an engine switch lets it go.
    static void ReleaseMmtty(DigitalWindow& window);
    QPointer<DigitalWindow> m_window;
};
