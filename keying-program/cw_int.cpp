/*
 * Sends CW for the logger, which passes text, speed, call and stop requests through a shared
 * memory record. A send gets a number and is marked in the record; after the delay it goes to the
 * Winkey or, for line keying, to the engine on a worker thread. The number keeps the end of an old
 * send from clearing a newer one, and the count of stop requests noted at the start shows whether
 * a stop came since. Both threads use the members, so these are guarded by a recursive mutex that
 * nested calls may take again.
 */
#include "keying-program/cw_int.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <thread>

#include "keying-program/key_timing.h"
#include "keying-program/keying_engine.h"
#include "keying-program/keylink_main.h"
#include "keying-program/winkey.h"
#include "radio/cw/cw_timing.h"
#include "tovo_version.h"

namespace Keylink {

// Runs line keying away from the thread that answers the logger.
class KeyingThread {
public:
    KeyingThread() : m_thread([this] { Run(); }) {}
    // Does not drop waiting work: Run leaves its loop only when the queue is empty, so the join
    // lasts until each posted task has run.
    ~KeyingThread() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_quit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void Post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_cv.notify_all();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> l(m_mutex);
        // The queue alone is not enough, because a running task has already been taken out of it;
        // m_busy covers that time.
        m_cv.wait(l, [this] { return m_tasks.empty() && !m_busy; });
    }

private:
    void Run() {
        std::unique_lock<std::mutex> l(m_mutex);
        for (;;) {
            m_cv.wait(l, [this] { return m_quit || !m_tasks.empty(); });
            if (m_tasks.empty()) return;
            auto task = std::move(m_tasks.front());
            m_tasks.pop_front();
            m_busy = true;
            // The task runs unlocked, so Post can add work meanwhile; m_busy was set before the
            // lock was given up, so WaitIdle sees no gap.
            l.unlock();
            task();
            l.lock();
            m_busy = false;
            // Wakes WaitIdle, which shares the condition variable with Run; that is why the
            // notifications go to all waiters.
            m_cv.notify_all();
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_quit = false;
    // Declared last so that it is constructed last: Run starts at once and uses the mutex, the
    // queue and the flags above.
    std::thread m_thread;
};

namespace {
// The counter's rate is known (nanoseconds), so the timing constant needs no measuring:
// one unit is 1.250625 / wpm seconds.
constexpr int kWaitUnits = 125'062'500;
}  // namespace

CWInt::CWInt(KeylinkMain* main, QObject* parent) : QObject(parent), m_main(main) {
    // The clock is made before the engine that is given it, and the shared memory is opened before
    // the first read from it.
    m_ownClock = std::make_unique<RealKeyClock>();
    m_engine = std::make_unique<KeyingEngine>(*this, *m_ownClock, *this);
    CW::OpenSharedMemory();
    RetrieveFromFileMap(true);
    // At 25 wpm a unit lasts 1.250625 / 25 = 0.050025 seconds.
    m_waitUnits = kWaitUnits;
    SetIsSending(false);
    SetIsLeadingZeroFilled(false);
}

CWInt::~CWInt() {
    // The worker is joined first, since its tasks use the engine and the shared memory.
    m_thread.reset();
    CW::CloseSharedMemory();
}

// Null goes back to the built-in clock; for the hardware below, null means this object's own
// KeyDown and KeyUp.
void CWInt::SetClock(KeyClock* clock) { m_engine->SetClock(clock ? *clock : *m_ownClock); }
void CWInt::SetHardware(KeyingHardware* hardware) {
    m_hardware = hardware ? hardware : this;
    m_engine->SetHardware(*m_hardware);
}

QString CWInt::FSPortNumber() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return QString::number(m_FSPortNumber);
}
void CWInt::SetFSPortNumber(const QString& v) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_FSPortNumber = v.trimmed().toInt();
}
KeyingPort* CWInt::FSCommPort() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_fsCommPort;
}
KeyingPort* CWInt::CommPort() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_commPort;
}
QString CWInt::AppPath() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_AppPath;
}
void CWInt::SetAppPath(const QString& path) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_AppPath = path;
    QDir::setCurrent(path);  // errors ignored
}
QString CWInt::WinkeyPin5Func() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return QString::number(m_WinkeyPin5Func);
}
void CWInt::SetWinkeyPin5Func(const QString& v) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_WinkeyPin5Func = v.trimmed().toInt();
}
QString CWInt::WinkeyToneFreq() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return QString::number(m_WinkeyToneFreq);
}
void CWInt::SetWinkeyToneFreq(const QString& v) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_WinkeyToneFreq = v.trimmed().toInt();
}
bool CWInt::IsMonitorOn() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_IsMonitorOn;
}
void CWInt::SetIsMonitorOn(bool on) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_IsMonitorOn = on;
    CW::gSpeakerClickOn = on;
}
QString CWInt::CallToSend() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_CallToSend;
}
void CWInt::SetCallToSend(const QString& call) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_CallToSend = call.toUpper();
}
bool CWInt::IsSending() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_IsSending;
}

// Adds the stopped signal to WriteSending. EndSend uses the two separately so that it can signal
// after giving up its lock.
void CWInt::SetIsSending(bool sending) {
    WriteSending(sending);
    if (!sending) StoppedSending();
}

void CWInt::WriteSending(bool sending) {
    // Held throughout so that a send starting on the other thread sees this change whole.
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_IsSending = sending;
    // The record is read first, so the values written back below are the logger's latest and not
    // older ones kept in the members.
    RetrievePartialFromFileMap(true);
    const QString myCall = MyCall();
    const QString call = CallToSend();
    const int speed = wpm();
    const int number = NumToSend();
    // One locked change: a stop the logger asks for from now on ends this send.
    CW::UpdateRecord([&](CW::ControlRecord& r) {
        r.myCall = myCall;
        r.callToSend = call;
        r.speed = speed;
        r.number = number;
        r.stop = !sending;
        // The stop count is noted inside the same locked change that marks the send, so no stop
        // request can fall between the two.
        if (sending) m_stopsAtStart = r.stopRequests;
    });
}

quint64 CWInt::CurrentSend() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return m_send;
}

bool CWInt::IsCurrentSend(quint64 send) const { return CurrentSend() == send; }

void CWInt::EndSend(quint64 send) {
    {
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        // A later send has already written "sending" and its own stop count: clearing them
        // here would end it before its first element.
        if (send == m_send) WriteSending(false);
    }
    // Both signals go out after this method's lock is released, and for an outdated send as well.
    StoppedSending();
    RaiseMessageCompleted();
}

int CWInt::wpm() {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    // The floor is stored, not just returned: a speed of 5 is 8 from then on.
    if (m_wpm < 8) m_wpm = 8;
    return m_wpm;
}

void CWInt::Setwpm(int speed) {
    bool toKeyer = false;
    {
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        toKeyer = speed != m_wpm && speed > 0 && IsWinkey() && m_winkey;
    }
    // The keyer is told only of a real change to a speed above zero, and before the new value is
    // stored, as the comparison needs the old one.
    if (toKeyer) m_winkey->SetBufWPM(speed);
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_wpm = speed;
}

// Stores the speed without passing it on to the keyer.
void CWInt::SetWPMPrivate(int speed) {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_wpm = speed;
}

void CWInt::waitunit(int waitUnits, double num, bool sleep) { m_engine->waitunit(waitUnits, num, sleep); }

void CWInt::sendstr(const QString& text, const QString& radiomode, int delay) {
    quint64 send = 0;
    {
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        // Number and sending mark change under one lock, so an older send that ends just now
        // either finishes before or sees that it is outdated.
        send = ++m_send;
        WriteSending(true);
    }
    SetSendString(text);
    Setmode(radiomode);
    RetrievePartialFromFileMap(true);
    // Keeps the speed the send began with; RetrieveFromFileMap goes back to it once the send is
    // stopped.
    SetHoldWPM(wpm());
    SetXmitDelay(delay);
    // The function carries its own send number through the delay, and the mode is tested when it
    // fires, so a change from CW by then sends nothing.
    const auto fire = [this, send] {
        if (mode() == "CW") sendCW(send);
    };
    if (m_synchronous) fire();
    else QTimer::singleShot(delay > 0 ? delay : 1, this, fire);
}

void CWInt::SendImmediate(const QString& text) {
    if (IsWinkey() && m_winkey) m_winkey->sendCW(text, false);
    else SetSendString(SendString() + text);
}

void CWInt::RunKeying(std::function<void()> task) {
    if (m_synchronous) {
        task();
        return;
    }
    // The worker is made on first use; in synchronous mode the task has already run on the
    // caller's thread.
    if (!m_thread) m_thread = std::make_unique<KeyingThread>();
    m_thread->Post(std::move(task));
}

void CWInt::WaitUntilIdle() {
    if (m_thread) m_thread->WaitIdle();
}

void CWInt::sendCW() { sendCW(CurrentSend()); }

void CWInt::sendCW(quint64 send) {
    if (IsWinkey()) {
        // The keyer times the elements: no raised priority for this path.
        RetrieveFromFileMap(true);
        if (m_winkey) m_winkey->sendCW(CW::GetSendText(), true);
        return;
    }
    RunKeying([this, send] { m_engine->SendCW(send); });
}

void CWInt::Initialize(int portNumber) {
    SetIsMonitorOn(false);
    if (weight() == 0) Setweight(0.5);
    {
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        // Read directly, because wpm() would turn the 0 into 8 before it could be tested.
        if (m_wpm == 0) m_wpm = 30;
    }
    SetIsPreventStopSending(false);
    if (!m_winkey) {
        m_ownWinkey = std::make_unique<Winkey>(m_main);
        m_winkey = m_ownWinkey.get();
        m_winkey->SetCWIntObj(this);
    }
    // The CW port comes first: if the footswitch number is the same, SetFSComPort takes over the
    // port object set here.
    SetComPort(portNumber);
    SetFSComPort(FSPortNumber().toInt());
    if (m_main) m_main->SetObjects(m_winkey, this);
}

void CWInt::SetComPort(int portNumber) {
    if (portNumber <= 0 || !m_main) return;
    KeyingPort* port = m_main->CommPortFor(portNumber);
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_commPort = port;
}

void CWInt::SetFSComPort(int fsPortNumber) {
    // Only 1 to 8 have a port object; FootswitchPressed reads 9 to 11 by their address.
    if (fsPortNumber < 1 || fsPortNumber > 8 || !m_main) return;
    KeyingPort* port = fsPortNumber == CWPort() ? CommPort() : m_main->CommPortFor(fsPortNumber);
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    m_fsCommPort = port;
}

QString CWInt::RetrievePartialFromFileMap(bool updatewpm) {
    const CW::ControlRecord r = CW::Record();
    const QByteArray text = CW::ReadRecord();
    if (updatewpm) Setwpm(r.speed);
    SetMyCall(r.myCall);
    SetCallToSend(r.callToSend);
    // A zero in the record keeps the number from before.
    if (r.number != 0) SetNumToSend(r.number);
    return QString::fromLatin1(text);
}

void CWInt::RetrieveFromFileMap(bool updatewpm) {
    RetrievePartialFromFileMap(updatewpm);
    bool sending = false;
    {
        // Read under the lock a starting send holds, so a record from before it is never
        // judged against its stop count.
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        const CW::ControlRecord r = CW::Record();
        // A stop the logger asked for after this send began counts even if the flag was
        // written "sending" again since.
        sending = !r.stop && r.stopRequests == m_stopsAtStart;
        m_IsSending = sending;
    }
    if (!sending) Setwpm(HoldWPM());
}

// Looks at the request count alone, not at the record's stop flag.
bool CWInt::IsStopRequestedSinceStart() const {
    std::lock_guard<std::recursive_mutex> l(m_mutex);
    return CW::StopRequests() != m_stopsAtStart;
}

void CWInt::Tune() {
    if (IsWinkey() && m_winkey) m_winkey->Tune();
    else RunKeying([this] { m_engine->KeyDownFor(1); });
}

void CWInt::TuneStop() {
    // With line keying the key-up waits in the same queue, so it runs after a key-down still in
    // progress.
    if (IsWinkey() && m_winkey) m_winkey->StopSending();
    else RunKeying([this] { m_engine->KeyUpFor(1); });
}

void CWInt::CloseCommPort() {
    KeyingPort* port = CommPort();
    if (port && port->PortOpen()) port->SetPortOpen(false);
}

QString CWInt::Version() const {
    return QStringLiteral("%1.%2.%3").arg(TOVO_VERSION_MAJOR).arg(TOVO_VERSION_MINOR).arg(TOVO_VERSION_PATCH);
}

int CWInt::ProcessID() const { return static_cast<int>(::getpid()); }

void CWInt::StoppedSending() {
    // Emptied before the signal, so the next send starts its list of sent characters anew.
    SetSentCharacters(QString());
    emit StoppedSendingEvent();
}

void CWInt::StopSending() {
    if (m_winkey && m_winkey->IsPortOpen()) m_winkey->StopSending();
}

void CWInt::ExitProgram() {
    if (m_main) m_main->ShutdownTimer.start();
}

void CWInt::ReversePaddles(bool on) { if (m_winkey) m_winkey->ReversePaddles = on; }
void CWInt::LeadTime(int v) { if (m_winkey) m_winkey->LeadTime = v; }
void CWInt::TailTime(int v) { if (m_winkey) m_winkey->TailTime = v; }
void CWInt::CharExtension(int v) { if (m_winkey) m_winkey->CharExtension = v; }
void CWInt::KeyComp(int v) { if (m_winkey) m_winkey->KeyComp = v; }
void CWInt::HangTime(int v) { if (m_winkey) m_winkey->HangTime = v; }

void CWInt::RaiseSentCharacter(const QString& text) {
    if (IsCWWindowOpen()) return;
    QString all;
    {
        std::lock_guard<std::recursive_mutex> l(m_mutex);
        // Each call hands over the whole text sent so far, not just the new part.
        m_SentCharacters += text;
        all = m_SentCharacters;
    }
    CW::PutSentText(all);
}

bool CWInt::KeyDown() {
    const int port = CWPort();
    if (port >= 1 && port <= 8) {
        KeyingPort* p = CommPort();
        if (!p) return false;
        // A closed port is passed over but still reported as success; false means that there is no
        // port object.
        if (p->IsOpen()) p->SetDTR(true);
    } else if (port >= 9 && port <= 11) {
        const int address = CWPortAddress();
        // Clears the bit of value 8 and sets that of value 1, leaving the others: 12 becomes 5.
        // KeyUp only sets the 8 again, which makes it 13.
        CW::PortOut(address, (CW::PortIn(address) & ~8) | 1);
    }
    return true;
}

bool CWInt::KeyUp() {
    const int port = CWPort();
    if (port >= 1 && port <= 8) {
        KeyingPort* p = CommPort();
        if (!p) return false;
        if (p->IsOpen()) p->SetDTR(false);
    } else if (port >= 9 && port <= 11) {
        const int address = CWPortAddress();
        CW::PortOut(address, CW::PortIn(address) | 8);
    }
    return true;
}

bool CWInt::FootswitchPressed() {
    const int fs = FSPortNumber().toInt();
    if (fs >= 1 && fs <= 8) {
        KeyingPort* p = FSCommPort();
        return p && p->DSR();
    }
    // The input is active low: the switch counts as pressed while the bit of value 8 in the next
    // register reads 0.
    if (fs >= 9 && fs <= 11) return (CW::PortIn(FSPortAddress() + 1) & 8) == 0;
    return false;
}

}  // namespace Keylink
