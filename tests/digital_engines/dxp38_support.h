#pragma once
// Test stand-ins around the DXP-38 modem object: a clock the test moves on by hand, a tuning
// box that records its drawing, a host window that owns a real serial port on a pseudo-terminal
// (as the digital windows will), and a scripted modem on the device side of that terminal.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "core/error_handler.h"
#include "digital/engines/dxp38_tnc.h"
#include "platform/comm_port.h"
#include "tests/support/pty_pair.h"

namespace Dxp38Test {

// Bytes written as hex pairs ("80 E8"), for readable comparisons.
inline QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

inline QByteArray Bytes(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

// A clock that moves only when the test moves it: each wait runs when its time is reached, in
// the order of its due time (the earlier started first on a tie).
class ManualClock : public Dxp38Clock {
public:
    void After(int ms, QObject* context, std::function<void()> due) override {
        m_waits.push_back({m_now + ms, m_seq++, QPointer<QObject>(context), std::move(due)});
        started.push_back(ms);
    }

    // Moves the clock on by ms, running every wait that falls due on the way.
    void Advance(qint64 ms) {
        const qint64 until = m_now + ms;
        for (;;) {
            auto next = m_waits.end();
            for (auto it = m_waits.begin(); it != m_waits.end(); ++it)
                if (it->at <= until && (next == m_waits.end() || it->at < next->at ||
                                        (it->at == next->at && it->seq < next->seq)))
                    next = it;
            if (next == m_waits.end()) break;
            Wait w = std::move(*next);
            m_waits.erase(next);
            m_now = w.at;
            if (w.context) w.due();
        }
        m_now = until;
    }

    qint64 Now() const { return m_now; }
    int Pending() const {
        int n = 0;
        for (const auto& w : m_waits) n += w.context ? 1 : 0;
        return n;
    }

    std::vector<int> started;  // the lengths of the waits begun, in order

private:
    struct Wait {
        qint64 at;
        qint64 seq;
        QPointer<QObject> context;
        std::function<void()> due;
    };
    std::vector<Wait> m_waits;
    qint64 m_now = 0;
    qint64 m_seq = 0;
};

// The picture box: each drawing operation as a line of text.
class RecordingBox : public Dxp38TuningBox {
public:
    void Cls() override { ops << QStringLiteral("Cls"); }
    void Scale(double l, double t, double r, double b) override {
        ops << QStringLiteral("Scale %1 %2 %3 %4").arg(l).arg(t).arg(r).arg(b);
    }
    void Print(double x, double y, const QString& text) override {
        ops << QStringLiteral("Print %1 %2 %3").arg(x).arg(y).arg(text);
    }
    void Line(double x1, double y1, double x2, double y2, const QColor& color) override {
        ops << QStringLiteral("Line %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(color.name());
    }
    void SetVisible(bool on) override {
        visible = on;
        ops << QStringLiteral("Visible %1").arg(on ? 1 : 0);
    }
    QStringList ops;
    bool visible = false;
};

// A host that only records what the modem sends: the reference for the bytes on the wire.
class BareHost : public Dxp38Host {
public:
    explicit BareHost(ManualClock& clock) : m_clock(clock) {}
    void SendCommand(const QByteArray& text) override { sent += text; }
    Dxp38TuningBox& Tuningind() override { return box; }
    void Form_Resize() override {}
    void UnloadHostForm() override {}
    void ShowHostForm() override {}
    Dxp38Clock& Clock() override { return m_clock; }
    QByteArray sent;
    RecordingBox box;

private:
    ManualClock& m_clock;
};

// A host window in the small: it owns the port and the modem object as a digital window does,
// hands each received chunk to the parser from its port event, and records what the modem asks
// of it (with the test clock's time) and the text it would show.
class PortHost : public Dxp38Host {
public:
    // windowOne: the host has the test-mode entry of digital window 1.
    PortHost(const QString& device, ManualClock& clock, bool windowOne = true)
        : m_device(device), m_clock(clock), m_windowOne(windowOne) {
        QObject::connect(&port, &Platform::CommPort::OnComm, &port, [this] { OnComm(); });
    }

    // The engine start: open the port, make and bind the modem object, send its set-up.
    void Start() {
        port.SetDeviceName(m_device);
        port.SetSettings(QStringLiteral("9600,N,8,1"));
        port.SetRThreshold(1);
        port.SetInputMode(Platform::comInputModeBinary);
        port.SetPortOpen(true);
        modem = std::make_unique<Dxp38TNC>();
        modem->InitHostForm(this);
        modem->InitializeDXP38();
    }

    void SendCommand(const QByteArray& text) override {
        events << QStringLiteral("%1 send %2").arg(m_clock.Now()).arg(Hex(text));
        port.Output(text);
    }
    Dxp38TuningBox& Tuningind() override { return box; }
    void Form_Resize() override { ++resizes; }
    void mnuDXPTestMode_Click() override {
        if (!m_windowOne) Dxp38Host::mnuDXPTestMode_Click();
        ++testModeEntries;
        events << QStringLiteral("%1 test mode").arg(m_clock.Now());
        gDxpTestMode = true;
        modem->HardwareReset();
    }
    void UnloadHostForm() override {
        events << QStringLiteral("%1 unload").arg(m_clock.Now());
        port.SetPortOpen(false);
        modem.reset();
        // The reload clears the test mode, as the window's load does.
        gDxpTestMode = false;
    }
    void ShowHostForm() override {
        events << QStringLiteral("%1 show").arg(m_clock.Now());
        Start();
    }
    Dxp38Clock& Clock() override { return m_clock; }

    // The window's port event: receive events only, the chunk through the parser; an error is
    // reported under "OnComm" and the chunk dropped.
    void OnComm() {
        CommonWithVemb::GuardAlways("DigitalInterface", "OnComm", [&] {
            if (port.CommEvent() != Platform::comEvReceive) return;
            const QByteArray chunk = port.Input();
            ++chunks;
            if (!modem) return;
            shown += modem->ReadRecievedChr(chunk);
        });
    }

    // Processes events until the port has taken n more chunks (false after 5 s).
    bool TakeChunks(int n) {
        const int want = chunks + n;
        QElapsedTimer t;
        t.start();
        while (chunks < want && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return chunks >= want;
    }

    Platform::CommPort port;
    std::unique_ptr<Dxp38TNC> modem;
    RecordingBox box;
    QStringList events;
    QString shown;
    int chunks = 0;
    int resizes = 0;
    int testModeEntries = 0;

private:
    QString m_device;
    ManualClock& m_clock;
    bool m_windowOne;
};

// The DXP-38 on the device side: answers each command frame it reads with the frame of the same
// code (the status the parser shows), and sends tuning data, text and its test prompt when told.
// Every answer goes out as the chunks given, each taken by the host before the next is written,
// so the parser sees exactly those chunks.
class ScriptedModem {
public:
    ScriptedModem(TestSupport::PtyPair& pty, PortHost& host) : m_pty(pty), m_host(host) {}

    // What the host has sent since the last read (waits up to 2 s for at least minBytes).
    QByteArray Received(int minBytes = 1) { return m_pty.Read(minBytes, 2000); }
    // Whatever the host sent without waiting for more.
    QByteArray Drain() { return m_pty.Read(1 << 20, 50); }

    // Writes the chunks one by one, each taken by the host's port before the next.
    bool Send(const std::vector<QByteArray>& chunks) {
        for (const auto& c : chunks) {
            if (m_pty.Write(c) != c.size()) return false;
            if (!m_host.TakeChunks(1)) return false;
        }
        return true;
    }

    // The modem's answer to a command: 0x80 and the code, as two chunks.
    bool AnswerStatus(unsigned char code) { return Send({QByteArray(1, '\x80'), QByteArray(1, static_cast<char>(code))}); }
    // Tuning data: status 0x7E, then the tuning byte in its own frame.
    bool SendTuning(unsigned char value) {
        return Send({QByteArray(1, '\x80'), QByteArray(1, '\x7E'), QByteArray(1, '\x80'),
                     QByteArray(1, static_cast<char>(value))});
    }

private:
    TestSupport::PtyPair& m_pty;
    PortHost& m_host;
};

}  // namespace Dxp38Test
