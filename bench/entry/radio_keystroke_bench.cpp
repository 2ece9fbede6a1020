// Call-field keystroke latency while radio 1, a TS-2000, is polled at the fastest rate of the
// link table (every 80 ms) and its answers are read, against the same keystrokes without a
// radio. The radio's far end is a thread answering on a pseudo-terminal like the rig would.
// Each sample is one keystroke and the multiplier-colour tick; between keystrokes the event
// loop runs a few milliseconds, so polls and replies fall between and before them.
//
//     ./build/bin/bench_entry_radio
//
// Counters: median, p99 and max of the samples (ms).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "station/scheduler.h"
#include "platform/comm_port.h"
#include "radio/tovo_port.h"

namespace {

EntryWindow* gRadioBenchWindow = nullptr;

// The rig's side of the line: answers each poll command as a TS-2000 on 14027 kHz CW would.
class RigThread {
public:
    bool Open() {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) return false;
        m_name = QString::fromLocal8Bit(name);
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    ~RigThread() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
    }
    QString Name() const { return m_name; }
    std::atomic<int> answered{0};

private:
    void Run() {
        QByteArray pending;
        while (!m_stop) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0) continue;
            pending.append(buf, n);
            for (qsizetype end; (end = pending.indexOf(';')) >= 0;) {
                const QByteArray command = pending.left(end + 1);
                pending.remove(0, end + 1);
                QByteArray reply;
                if (command == "IF;") reply = "IF00014025000     +000000000030000000;";
                else if (command == "FA;") reply = "FA00014027000;";
                else if (command == "FB;") reply = "FB00014025000;";
                else if (command == "AG0;") reply = "AG0100;";
                else reply = "?;";
                if (::write(m_master, reply.constData(), size_t(reply.size())) > 0) ++answered;
            }
        }
    }
    int m_master = -1, m_slave = -1;
    QString m_name;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

RigThread* gRig = nullptr;
Platform::CommPort* gRigLine = nullptr;

void BindPolledRadio() {
    const auto radio = gStation->leftradio();
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(130);
    port->SetRadioName("TS-2000");
    port->SetPortSpeed("9600");
    gRigLine = new Platform::CommPort(gRadioBenchWindow);
    gRigLine->SetDeviceName(gRig->Name());
    port->SetCommPort(gRigLine);
    port->SetPortSettings();
    gRigLine->SetPortOpen(true);
    QObject::connect(gRigLine, &Platform::CommPort::OnComm, radio.get(), [radio] { radio->OnComm(); });
    radio->SetCommPort(port);
    radio->SetRadioInterfaceType(1);
    radio->Initialize(1);
    if (radio->timer()) {
        radio->timer()->setInterval(80);
        radio->timer()->start();
    }
}

// Arg 0: no radio; 1: the TS-2000 polled every 80 ms.
void KeystrokeWhilePolled(benchmark::State& state) {
    const bool polled = state.range(0) == 1;
    const auto radio = gStation->leftradio();
    if (polled && radio->IsNoRadio()) BindPolledRadio();
    gRadioBenchWindow->CallSign->setText(QStringLiteral("K1AB"));
    std::vector<double> samples;
    const int answeredBefore = gRig->answered;
    bool typed = false;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 5) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        state.ResumeTiming();
        t.start();
        QTest::keyClick(gRadioBenchWindow->CallSign, typed ? Qt::Key_Backspace : Qt::Key_C);
        gScheduler->TimerPop();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        typed = !typed;
    }
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples[std::min(samples.size() - 1, size_t(q * double(samples.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back();
    state.counters["rig_answers"] = gRig->answered - answeredBefore;
    if (polled && radio->Frequency() != 14027) state.SkipWithError("the radio's answers were not read");
    if (polled && gRig->answered == answeredBefore) state.SkipWithError("the radio was not polled");
}
BENCHMARK(KeystrokeWhilePolled)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RigThread rig;
    if (!rig.Open()) return 1;
    gRig = &rig;
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow* window) {
        gRadioBenchWindow = window;
        BenchSupport::FillLog(10000);
    });
}
