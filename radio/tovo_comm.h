#pragma once
// A station port's serial control whose traffic goes through the keying program's UDP link:
// property changes become link messages, output goes raw with the two-digit COM number in
// front, and what the keying program receives on the port arrives through SetInp. Used only
// while gIsPortsViaKeyingProgram is on, which nothing switches on.

#include <QDateTime>

#include "platform/comm_port.h"

class KeylinkInterface;

class TovoComm : public Platform::CommPort {
    Q_OBJECT
public:
    explicit TovoComm(QObject* parent = nullptr);

    void SetCommPort(int portNumber) override;
    int CommNumber() const { return m_commNumber; }
    void SetSettings(const QString& settings) override;
    void SetHandshaking(int value) override;
    void SetInputLen(int n) override;
    void SetRThreshold(int n) override;
    void SetInputMode(int mode) override;
    bool PortOpen() const override { return m_open; }
    void SetPortOpen(bool open) override;
    void SetRTSEnable(bool on) override;
    void SetDTREnable(bool on) override;
    bool CTSHolding() const override { return m_cts; }
    void SetCTSHolding(bool on) { m_cts = on; }
    int InBufferCount() override { return static_cast<int>(m_bytes.size()); }
    // Text mode: the text so far (emptied); binary mode: the bytes, or the first byte when
    // InputLen is 1.
    QByteArray Input() override;
    void Output(const QByteArray& bytes) override;
    using Platform::CommPort::Output;
    // Always a receive event.
    int CommEvent() const override { return Platform::comEvReceive; }

    // What the keying program received on the port.
    void SetInp(const QByteArray& data);
    QDateTime LastPulse() const { return m_lastPulse; }
    void Pulse();
    // The link object (the program's keying object when it is the link).
    KeylinkInterface* KeylinkInt() const;

private:
    void Post(const QString& property, const QString& value);

    int m_commNumber = 0;
    bool m_open = false;
    bool m_cts = true;
    QByteArray m_bytes;
    QByteArray m_text;
    QDateTime m_lastPulse;
};
