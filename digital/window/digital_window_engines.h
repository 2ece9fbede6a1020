#pragma once
// The digital window's side of the fldigi and MMTTY engines: what each engine's host contract
// asks of the window (its radio, its received-text entry, its caption, its buttons, its transmit
// state and the end-of-transmission steps), answered from the window.

#include <QObject>
#include <QPointer>
#include <QString>

#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/window/digital_window.h"

// The fldigi engine of one start: the engine lives inside it, and the window reaches the engine
// through DigitalWindow::Fldigi while it is the window's engine. Once the window has let it go
// (UnloadFldigi), what the engine still reports while its process ends no longer reaches the
// window, and it deletes itself when the process is gone.
class DigitalWindow::FldigiJoin : public QObject, public FldigiHost {
public:
    explicit FldigiJoin(DigitalWindow& window);
    FldigiEngine* Engine() const { return m_engine; }
    // The window let the engine go: stop it and end quietly.
    void Release();
    bool IsReleased() const { return m_released; }
    // What the operator reads when fldigi has gone.
    static QString FldigiEndedText();

    RadioState FldigiRadioState() override;
    void FldigiSetDigiOffset(double kHz) override;
    void PSKTextHandler(const QString& text, int rxIndex) override;
    void FldigiCaption(const QString& caption, double captionFrequencyKHz) override;
    void FldigiModeChanged(int digitalMode, bool revEnabled) override;
    void FldigiTransmitStarted() override;
    void FldigiTransmitEnded() override;
    void FldigiStarted() override;
    void FldigiStopped() override;
    void FldigiLost() override;
    void FldigiStatusMessage(const QString& text) override;
    std::optional<QPoint> FldigiWindowPlace(const QSize& size) override;

private:
    DigitalWindow& m_window;
    FldigiEngine* m_engine = nullptr;
    bool m_released = false;
    QString m_displayCaptionFreq;
    // The digital mode number fldigi's modem last gave; 0 until its first reading after a start.
    int m_modemMode = 0;
};

// MMTTY's host: the window's answers to the MMTTY adapter.
class DigitalWindow::MmttyJoin : public QObject, public MmttyHost {
public:
    explicit MmttyJoin(DigitalWindow& window);
    // The settings the MMTTY start reads (keying type, help, caption frequency, SFC).
    void ReadStartSettings();

    void SetCaption(const QString& caption) override;
    void RxComData(const QString& text, int rxIndex) override;
    void ColourButton(MmttyButton button, MmttyColour colour) override;
    void SetAlignEnabled(bool enabled) override;
    void ClearTransmitBox() override;
    void LoadRTTYini() override;
    QString PortType() const override;
    QString MmttyPath() const override;
    QString KeyingType() const override { return m_keyingType; }
    bool IsGiveMMTTYHelp() const override { return m_giveHelp; }
    bool IsLoading() const override;
    bool IsUnloading() const override;
    bool IsAborted() const override;
    void SetIsAborted(bool on) override;
    void SetIsTransmitting(bool on) override;
    void SetIsStopRequested(bool on) override;
    bool IsAutoTRXUpdate() const override;
    bool IsSfcEnabled() const override;
    QString SfcFrequencyText() const override;
    QString DisplayCaptionFreq() const override { return m_displayCaptionFreq; }
    void SetDigitalXmitOn(bool on) override;
    void SetDigitalTransmitting(bool on) override;
    void SetSendGuard(bool on) override;
    RadioInterface* WindowRadio() override;
    RadioInterface* ActiveRadio() override;
    void StationSetXmit(bool transmitting, const QString& caption) override;
    bool IsMultiComputer() const override;
    void SetDotColors(int entryWindowNr) override;
    void RefocusEntryWindow() override;
    void CloseDigitalPort() override;
    void EnableTimer2() override;
    void EndStepF() override;
    void EndStepM() override;
    void EndStepR(int dotWindowNr, int timerWindowNr) override;
    bool IsDuelingHandOverDue() override;
    void EndStepD() override;
    void EndStepN() override;

private:
    DigitalWindow& m_window;
    QString m_keyingType = QStringLiteral("AFSK");
    bool m_giveHelp = false;
    QString m_displayCaptionFreq = QStringLiteral("Exact");
};

namespace DigitalEngines {

// The colours of the engine buttons: on pale green (192, 255, 192), off the button face; the RX
// button green (0, 192, 0) while receiving, the TX button red while transmitting.
void ColourButton(QWidget* button, MmttyColour colour);
// The colour a button shows now.
QColor ButtonColour(const QWidget* button);

}  // namespace DigitalEngines
