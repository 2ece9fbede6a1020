#pragma once
// The MMVARI sound-card modem and its three display controls as the PSK engine windows drive
// them. The modem is reached by dispatch number (pN property N, pN(ch) one indexed by channel,
// mN method N) and answers with numbered events; the named wrappers below say what each
// number does. MMVARI itself is a Windows library with no build here: the running program
// installs a provider that has no modem to give, and tests use FakeMmvari (mmvari_fake.h).

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <memory>

#include "core/station_services.h"

// The modem. Properties and methods by number; events as the numbered signals at the end.
class MmvariModem : public QObject {
    Q_OBJECT
public:
    explicit MmvariModem(QObject* parent = nullptr) : QObject(parent) {}
    ~MmvariModem() override = default;

    // pN, or pN(index) when index >= 0.
    virtual QVariant Property(int id, int index = -1) const = 0;
    virtual void SetProperty(int id, const QVariant& value, int index = -1) = 0;
    // mN(args...).
    virtual void Invoke(int method, const QVariantList& args = {}) = 0;

    // ---- named wrappers ----
    void SetViewSource(int source) { SetProperty(1, source); }                       // p1
    void SetTxCarrier(int hz) { SetProperty(2, hz); }                                // p2
    void SetRun(bool on) { SetProperty(4, on); }                                     // p4
    void SetATC(bool on) { SetProperty(5, on); }                                     // p5
    void SetNet(bool on) { SetProperty(8, on); }                                     // p8
    void SetFSKKeying(bool on) { SetProperty(11, on); }                              // p11
    void SetReady() { SetProperty(13, true); }                                       // p13
    void SetTransmit(bool on) { SetProperty(14, on); }                               // p14
    void SetRxClock(double hz) { SetProperty(15, hz); }                              // p15
    void SetTxClock(double hz) { SetProperty(18, hz); }                              // p18
    int ModeCount() const { return Property(19).toInt(); }                           // p19
    void ReceiveWhenQueueEmpty() { SetProperty(20, true); }                          // p20
    void SetSoundCard(const QString& text) { SetProperty(22, text); }                // p22
    void SetSoundChannel(int ch) { SetProperty(23, ch); }                            // p23
    void SetRxFifo(int n) { SetProperty(24, n); }                                    // p24
    void SetTxFifo(int n) { SetProperty(25, n); }                                    // p25
    void SetDigitalOutput(int level) { SetProperty(26, level); }                     // p26
    qint32 DataHandle() const { return Property(27).toInt(); }                       // p27
    void SetAFCWidth(int hz) { SetProperty(29, hz); }                                // p29
    void SetAFCLevel(int db) { SetProperty(30, db); }                                // p30
    void ClearTransmit() { SetProperty(35, 0); }                                     // p35
    void SetPTTPort(const QString& port) { SetProperty(36, port); }                  // p36
    void SetFFTScale(int scale) { SetProperty(38, scale); }                          // p38
    void SetMFSKCenter(const QString& text) { SetProperty(42, text); }               // p42
    void SetRttyShiftAll(int hz) { SetProperty(49, hz); }                            // p49
    void SetSHPF(int on) { SetProperty(54, on); }                                    // p54
    QString ModeName(int j) const { return Property(80, j).toString(); }             // p80(j)
    QString ChannelMode(int ch) const { return Property(81, ch).toString(); }        // p81(ch)
    void SetChannelMode(int ch, const QString& name) { SetProperty(81, name, ch); }
    void SetSpeed(int ch, double speed) { SetProperty(82, speed, ch); }              // p82(ch)
    int RxCarrier(int ch) const { return Property(83, ch).toInt(); }                 // p83(ch)
    void SetRxCarrier(int ch, int hz) { SetProperty(83, hz, ch); }
    void SetSubChannel(int ch, bool on) { SetProperty(84, on, ch); }                 // p84(ch)
    void SetSquelch(int ch, int level) { SetProperty(85, level, ch); }               // p85(ch)
    void SetAFC(int ch, bool on) { SetProperty(89, on, ch); }                        // p89(ch)
    void SetRttyShift(int ch, int hz) { SetProperty(95, hz, ch); }                   // p95(ch)
    void SetPTTOnRTS(bool on) { SetProperty(98, on, 0); }                            // p98(0)
    void SetPTTOnDTR(bool on) { SetProperty(98, on, 1); }                            // p98(1)
    void SetRttyDemodulator(int ch, int kind) { SetProperty(103, kind, ch); }        // p103(ch)

    void SendCWID() { Invoke(61, {3}); }                                             // m61(3)
    void SendTune() { Invoke(61, {4}); }                                             // m61(4)
    void QueueText(const QString& text) { Invoke(62, {text}); }                      // m62
    void SetCWID(const QString& text) { Invoke(63, {text}); }                        // m63
    void SendCharacter(int code) { Invoke(69, {code}); }                             // m69
    // m68(buffer, a, count): the spectrum values of event 16's a.
    virtual QList<int> ReadSpectrum(int a, int count) {
        Invoke(68, {a, count});
        return {};
    }

signals:
    void Redraw();                                              // e9
    void PeriodicUpdate(int a, int b);                          // e10
    void TransmitSwitched(int on);                              // e12: 1 transmitting, 0 receiving
    void TransmitState(int state);                              // e13
    void SpeedChanged(int channel);                             // e15
    void SpectrumReady(int a);                                  // e16
    void TxToneMoved(int hz);                                   // e18
    void RxToneMoved(int channel, int hz);                      // e19
    void NetChanged(int state);                                 // e20
    void ModeChanged(int channel, int modeIndex, const QString& name);  // e21
    void TextReceived(int channel, const QString& text);        // e22
};

// The properties of a display control, kept by number.
class MmvariControlProperties {
public:
    QVariant Property(int id, int index = -1) const { return m_values.value(Key(id, index)); }
    void SetProperty(int id, const QVariant& value, int index = -1) { m_values.insert(Key(id, index), value); }

private:
    static qint64 Key(int id, int index) { return (qint64(id) << 32) | quint32(index); }
    QHash<qint64, QVariant> m_values;
};

// The spectrum / waterfall view. Mouse positions become Hz from its left edge (p3) and span (p4).
class XMMVView : public QWidget, public MmvariControlProperties {
    Q_OBJECT
public:
    explicit XMMVView(QWidget* parent = nullptr);
    // The Hz under pixel column x of the view: p3 + x * p4 / width.
    double HzAt(int x) const;
    // m24 / m25 / m28: draw from the modem's data handle.
    void Draw(qint32 handle);
    void Redraw(qint32 handle);
    void DrawSubChannel(qint32 handle, int channel);
    int DrawCount() const { return m_draws; }

signals:
    void MouseHz(double hz);                          // 9, 10, 11
    void RightClick(double hz);                       // 12
    void ButtonDown(int button, double hz, int x);    // 15
    void ButtonUp(int button, double hz, int x);      // 16
    void Moved(double hz, int x);                     // 19

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_draws = 0;
};

// The level meter.
class XMMVLvl : public QWidget, public MmvariControlProperties {
    Q_OBJECT
public:
    explicit XMMVLvl(QWidget* parent = nullptr);
    // m11: the level of channel ch.
    void DrawLevel(qint32 handle, int channel);
    int LastChannel() const { return m_channel; }

private:
    int m_channel = -1;
};

// The modem's button: p2 caption, p3 colour (255 on, 0 off), p4 enabled, p5 pushed.
class XMMVBtn : public QWidget {
    Q_OBJECT
public:
    explicit XMMVBtn(const QString& caption = {}, QWidget* parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    int Colour() const { return m_colour; }
    void SetColour(int colour);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    bool Pushed() const { return m_pushed; }
    void SetPushed(bool on);
    // A left click: a toggling button flips p5 first (event 9), then OnLButtonClick.
    void Click();
    void SetToggling(bool on) { m_toggling = on; }
    QSize sizeHint() const override { return {60, 22}; }

signals:
    void LButtonClick();
    void PushedToggled();  // 9
    void SecondAction();   // 10

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    int m_colour = 0;
    bool m_enabled = true;
    bool m_pushed = false;
    bool m_toggling = false;
};

// Where an engine window gets its modem from. The program installs one that has none to give
// (MMVARI runs only on Windows); tests install FakeMmvari's provider.
class MmvariEngines {
public:
    virtual ~MmvariEngines() = default;
    // A new modem for engine window instance (1 or 2); nullptr when none is available.
    virtual std::unique_ptr<MmvariModem> CreateMmvariModem(int instance) = 0;
    // Whether this provider can give a modem at all: the windows neither offer nor start an
    // engine that cannot run here.
    virtual bool IsAvailable() const { return true; }
};
inline MmvariEngines* gMmvariEngines = nullptr;

class UnavailableMmvariEngines : public MmvariEngines {
public:
    static UnavailableMmvariEngines& Instance();
    std::unique_ptr<MmvariModem> CreateMmvariModem(int instance) override;
    bool IsAvailable() const override { return false; }
};

namespace MmvariControls {
// The text the status line shows when MMVARI is chosen and none is available.
QString MmvariNotAvailableText();
}  // namespace MmvariControls
