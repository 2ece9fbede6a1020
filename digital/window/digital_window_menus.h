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
    // Both windows unloaded and loaded again, one after the other on the program's timers.
    void RestartDigitalWindows() override;
    // The DXP-38 modem's new start belongs to the window's serial engines: recorded for them.
    void ReinitialiseDxp38(int windowNr) override;

    // The button set of an engine: "SoundcardPSK", "SoundcardRTTY", "Other" or "Dxp38".
    static QString MacroSetOf(const QString& interfaceType);
    // The order of the restart: a window on MMVARI first, else the other window first.
    static QList<int> RestartOrder(int windowNr, const QString& interfaceType);

private:
    QPointer<DigitalWindow> m_window;
};
