#pragma once
// A stand-in MMVARI modem: it keeps every property set, logs every property write and method
// call in order, names its modes through p80, answers p14 and p20 with the event sequences of
// the real modem (after the current handler, from the event loop), can loop the queued text
// back as received text, and lets a test raise any event itself.

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "digital/engines/mmvari_control.h"

class FakeMmvari : public MmvariModem {
    Q_OBJECT
public:
    explicit FakeMmvari(QObject* parent = nullptr);

    QVariant Property(int id, int index = -1) const override;
    void SetProperty(int id, const QVariant& value, int index = -1) override;
    void Invoke(int method, const QVariantList& args = {}) override;
    // m68 answers with these values.
    QList<int> spectrum;
    QList<int> ReadSpectrum(int a, int count) override {
        Invoke(68, {a, count});
        return spectrum;
    }
    void Raise16(int a) { emit SpectrumReady(a); }

    // Every write and call in order: "p83(0)=1500", "p22= 1, 2", "m62(CQ CQ)".
    QStringList calls;
    // The writes and calls whose entries start with prefix ("p83(", "m62(").
    QStringList CallsOf(const QString& prefix) const;
    // The last value written to pN / pN(index); invalid when never written.
    QVariant Written(int id, int index = -1) const;
    void ClearCalls() { calls.clear(); }

    // The text queued by m62 / m69 since the last transmission began.
    QString Queued() const { return m_queue; }
    // Everything sent in finished transmissions, in order.
    QString Sent() const { return m_sent; }
    bool IsTransmitting() const { return m_transmitting; }
    // Queued text comes back as event 22 on channel 0 when the transmission ends.
    void SetLoopBack(bool on) { m_loopBack = on; }

    // The modem's own events still to come; delivered by the event loop or at once by this.
    void DeliverPending();
    bool HasPending() const { return !m_pending.isEmpty(); }

    // Injected events.
    void Raise12(int on) { emit TransmitSwitched(on); }
    void Raise13(int state) { emit TransmitState(state); }
    void Raise18(int hz) { emit TxToneMoved(hz); }
    void Raise19(int ch, int hz) { emit RxToneMoved(ch, hz); }
    void Raise20(int state) { emit NetChanged(state); }
    void Raise22(int ch, const QString& text) { emit TextReceived(ch, text); }

    // The mode names p80(0..p19-1) in order.
    static const QStringList& ModeNames();

private:
    void Queue(std::function<void()> event);
    void EndTransmission();
    static qint64 Key(int id, int index) { return (qint64(id) << 32) | quint32(index); }

    QHash<qint64, QVariant> m_values;
    QString m_queue;
    QString m_sent;
    bool m_transmitting = false;
    bool m_loopBack = false;
    QList<std::function<void()>> m_pending;
    QTimer m_deliver;
};

// The provider tests install: each new modem is a FakeMmvari, kept reachable by instance.
class FakeMmvariEngines : public MmvariEngines {
public:
    std::unique_ptr<MmvariModem> CreateMmvariModem(int instance) override;
    FakeMmvari* Last(int instance) const { return instance == 2 ? m_last2 : m_last1; }
    int created = 0;

private:
    FakeMmvari* m_last1 = nullptr;
    FakeMmvari* m_last2 = nullptr;
};
