#pragma once
// The digital window as the host of the engines that are not sound-card programs of their own:
// the DXP-38 modem object (a TNC or DXP-38 on the window's serial digital port) and the MMVARI
// engine window. Each contract is met by a small adapter the window holds, so the window class
// keeps its own bases and the engines see only what they asked for.

#include <QByteArray>
#include <QString>

#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/mmvari_engine_window.h"

class DigitalWindow;
class Dxp38TuningIndicator;
class QKeyEvent;
class QFrame;
class RadioInterface;
class TovoPort;

// The tuning indicator as the modem draws it: the drawing goes to the indicator widget, the
// showing and hiding to the window's "Tuningind" frame that holds it.
class DigitalWindowTuningBox : public Dxp38TuningBox {
public:
    DigitalWindowTuningBox(QFrame& frame, Dxp38TuningIndicator& indicator) : m_frame(frame), m_indicator(indicator) {}
    void Cls() override;
    void Scale(double left, double top, double right, double bottom) override;
    void Print(double x, double y, const QString& text) override;
    void Line(double x1, double y1, double x2, double y2, const QColor& color) override;
    void SetVisible(bool visible) override;
    Dxp38TuningIndicator& Indicator() { return m_indicator; }

private:
    QFrame& m_frame;
    Dxp38TuningIndicator& m_indicator;
};

// The window as the DXP-38 modem's host. The reset cycle's unload and show stop the window's
// serial engine (port closed, modem object gone) and start it again, so the window itself, its
// received text and its grab list stay while the modem restarts.
class DigitalWindowDxp38Host : public Dxp38Host {
public:
    explicit DigitalWindowDxp38Host(DigitalWindow& window);
    ~DigitalWindowDxp38Host() override;

    void SendCommand(const QByteArray& text) override;
    Dxp38TuningBox& Tuningind() override;
    void Form_Resize() override;
    void mnuDXPTestMode_Click() override;
    void UnloadHostForm() override;
    void ShowHostForm() override;
    Dxp38Clock& Clock() override;

    // A test's clock in place of the program's timers (nullptr: the program's again).
    void SetClock(Dxp38Clock* clock) { m_clock = clock; }

private:
    DigitalWindow& m_window;
    Dxp38Clock* m_clock = nullptr;
};

// The window as the opener of the setup dialog in its TNC-only form ("Setup TNC").
class DigitalWindowTncSetupHost : public DigitalSetupHost {
public:
    explicit DigitalWindowTncSetupHost(DigitalWindow& window) : m_window(window) {}
    void SaveEngineSettings(int windowNr) override;
    QString MacroSetName(int windowNr) const override;
    void RestartDigitalWindows() override;
    void ReinitialiseDxp38(int windowNr) override;

private:
    DigitalWindow& m_window;
};

// The window as the host of its MMVARI engine window.
class DigitalWindowMmvariHost : public MmvariHost {
public:
    explicit DigitalWindowMmvariHost(DigitalWindow& window) : m_window(window) {}

    void PSKTextHandler(const QString& text, int channel) override;
    bool IsBrowserLoaded() const override;
    void RecieveDatafromMMVARI(const QString& text, int channel) override;
    void UnloadBrowser() override;
    void SwapRxBoxes(int boxA, int boxB) override;

    void ShowTransmitButtons(bool transmitting) override;
    void ColourReceiveButtons(int windowNr) override;
    void ClearTransmitBox() override;
    void FocusTransmitBox() override;
    bool IsEntryWindowMinimised() const override;

    int PSKChannelCount() const override;
    QString KeyingType() const override;
    int DigitalModeCode() const override;
    void SetDigitalModeCode(int code) override;
    TovoPort* DigitalPort() override;
    bool IsShuttingDown() const override;
    void SetDigitalXmitOn(bool on) override;
    void SetDigitalTransmitting(bool on) override;
    void SetSendGuard(bool on) override;
    void SetTransmittingDI(int windowNr) override;
    void SetFocusWindowNr(int nr) override;

    RadioInterface* WindowRadio() override;
    RadioInterface* ActiveRadio() override;
    void MakeActiveRadio(RadioInterface* radio) override;
    void StationSetXmit(bool transmitting, const QString& caption) override;
    void SetDotColors(int entryWindowNr, int colour) override;
    void RefocusEntryWindow() override;
    void FocusActiveWindow() override;
    void ForwardKey(QKeyEvent* event) override;

    void EndStepM() override;
    void EndStepR(int timerWindowNr) override;
    void EndStepF(int windowRadioNr) override;
    void EndStepN() override;
    bool IsDuelingHandOverDue() override;
    void EndStepD() override;

    void LoadButtonSet(const QString& name) override;
    bool IsAutoTRXUpdate() const override;
    void SetCaptionFrequency(double kHz) override;
    bool IsSelfSpotOnTune() const override;
    void SetSelfSpotOnTune(bool on) override;
    void SetSpotLocalFrequency(double kHz) override;

private:
    DigitalWindow& m_window;
};
