#pragma once
// One radio (or, with one rig worked as two, one VFO). This base class is a radio without
// CAT control; the radio-control classes derive from it and talk to the rig.

#include <QObject>
#include <QString>
#include <memory>

class ControlPinPort;
class StationPort;

class RadioInterface : public QObject {
    Q_OBJECT
public:
    explicit RadioInterface(int radioNr = 1, QObject* parent = nullptr);
    ~RadioInterface() override;

    int RadioNr() const { return m_radioNr; }
    void SetRadioNr(int nr) { m_radioNr = nr; }

    // 0 manual (no CAT), 1 own port, 2 main VFO of a rig worked as two, 3 its second VFO.
    int RadioInterfaceType() const { return m_interfaceType; }
    void SetRadioInterfaceType(int t) { m_interfaceType = t; }
    bool IsNoRadio() const { return m_interfaceType == 0; }

    virtual StationPort* CommPort() const { return m_commPort.get(); }
    void SetCommPort(std::shared_ptr<StationPort> port) { m_commPort = std::move(port); }

    std::shared_ptr<ControlPinPort> RadioControlPort() const { return m_controlPort; }
    void SetRadioControlPort(std::shared_ptr<ControlPinPort> port) { m_controlPort = std::move(port); }

    // Millisecond clock value until which VFO-swap reports from the rig are ignored.
    qint64 IgnoreSwapsUntil() const { return m_ignoreSwapsUntil; }
    void SetIgnoreSwapsUntil(qint64 ms) { m_ignoreSwapsUntil = ms; }

    virtual double Frequency() const { return m_vfoA; }
    double VFOAFrequency() const { return m_vfoA; }
    void SetVFOAFrequency(double kHz) { m_vfoA = kHz; }
    double VFOBFrequency() const { return m_vfoB; }
    void SetVFOBFrequency(double kHz) { m_vfoB = kHz; }
    virtual QString Mode() const { return m_mode; }
    void SetMode(const QString& mode) { m_mode = mode; }
    // The frequency last asked of SetFrequency (kHz).
    double RequestedFrequency() const { return m_requestedFrequency; }
    // The radio transmits on its other VFO.
    bool IsSplit() const { return m_isSplit; }
    void SetIsSplit(bool split) { m_isSplit = split; }
    // The transmit frequency: VFO B when split or when this is the second VFO of one rig.
    virtual double TXFreq() const { return (m_isSplit || m_interfaceType == 3) ? m_vfoB : m_vfoA; }

    bool isRX() const { return m_isRx; }
    void SetisRX(bool rx) { m_isRx = rx; }
    int CWPortSelection() const { return m_cwPortSelection; }
    void SetCWPortSelection(int index) { m_cwPortSelection = index; }

    // Tunes the radio. A frequency below 1800 kHz is refused with a status text.
    virtual void SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB,
                              bool removeQueuedCommands);
    // Puts the transmit frequency on the other VFO and switches split on; a frequency outside
    // every band is refused with a status text.
    virtual void SetSplitFrequency(double kHz);
    // Puts the mode on the radio and returns it; "SSB" is the sideband of the frequency
    // (LSB below 8000 kHz). The queue flag matters only to rigs with a command queue.
    virtual QString SetMode(const QString& mode, bool force, bool queue);
    virtual void SetSplit(bool on);
    // A radio without CAT control takes the current contest's mode and, when forced or still
    // untuned, the default frequency of that mode for this radio.
    void SetManualRadioMode(bool forceFrequency);
    // Tells the radio's followers that its frequency, mode or split changed.
    void InitiateInterrupt();
    virtual void Output(const QString& command);
    virtual void SwapVFOFreqs();
    virtual void SetXmit(bool transmitting);
    virtual void setLPTPort(bool forced);
    virtual void setRotorForms();
    virtual void GetFreqWithToggleCmd();
    virtual void BroadcastInfo(bool forced);

signals:
    void RadioInterrupt();
    void ModeChange();

private:
    int m_radioNr;
    double m_requestedFrequency = 0;
    int m_interfaceType = 0;
    std::shared_ptr<StationPort> m_commPort;
    std::shared_ptr<ControlPinPort> m_controlPort;
    qint64 m_ignoreSwapsUntil = 0;
    double m_vfoA = 0;
    double m_vfoB = 0;
    QString m_mode;
    bool m_isSplit = false;
    bool m_isRx = true;
    int m_cwPortSelection = 0;
};
