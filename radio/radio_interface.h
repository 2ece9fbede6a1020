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
    // The radio transmits on its other VFO.
    bool IsSplit() const { return m_isSplit; }
    void SetIsSplit(bool split) { m_isSplit = split; }
    // The transmit frequency: VFO B when split or when this is the second VFO of one rig.
    virtual double TXFreq() const { return (m_isSplit || m_interfaceType == 3) ? m_vfoB : m_vfoA; }

    bool isRX() const { return m_isRx; }
    void SetisRX(bool rx) { m_isRx = rx; }
    int CWPortSelection() const { return m_cwPortSelection; }
    void SetCWPortSelection(int index) { m_cwPortSelection = index; }

    virtual void SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB,
                              bool removeQueuedCommands);
    virtual void Output(const QString& command);
    virtual void SwapVFOFreqs();
    virtual void SetXmit(bool transmitting);
    virtual void setLPTPort(bool forced);
    virtual void setRotorForms();
    virtual void GetFreqWithToggleCmd();
    virtual void BroadcastInfo(bool forced);

private:
    int m_radioNr;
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
