/*
 * Supplies time, waits, register access, thread scheduling and number texts for keying. Time of
 * day and elapsed time are kept apart: UtcNow adds a shared offset to a replaceable clock, while
 * Milliseconds, Seconds and BusyWait follow a steady clock that the offset does not touch. The
 * offset is atomic, but the replaceable source is not, so it must not be exchanged while another
 * thread reads the time.
 */
#include "radio/cw/cw_timing.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/port_io.h"

namespace CW {

namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialization.
std::function<QDateTime()>& UtcSource() {
    static std::function<QDateTime()> source;
    return source;
}

// Read on the GUI thread and by keying threads alike.
std::atomic<qint64> gClockOffsetSeconds{0};

}  // namespace

void Wait(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QDateTime SystemUtcNow() { return (UtcSource() ? UtcSource()() : QDateTime::currentDateTimeUtc()).toUTC(); }

QDateTime UtcNow() {
    QDateTime now = SystemUtcNow().addSecs(gClockOffsetSeconds.load());
    // Rebuilding the time from its parts drops the milliseconds: 12:00:05.870 becomes 12:00:05.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

void SetUtcNowSource(std::function<QDateTime()> source) { UtcSource() = std::move(source); }

void SetClockOffset(qint64 seconds) { gClockOffsetSeconds.store(seconds); }

qint64 ClockOffset() { return gClockOffsetSeconds.load(); }

qint64 Milliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void BusyWait(double seconds) {
    // The end is fixed once, so time lost inside the loop does not add up. The loop occupies a
    // processor core throughout.
    const double end = Seconds() + seconds;
    while (Seconds() < end) {
    }
}

void WaitOnEvent(int ms) { Wait(ms); }

bool IsWindowsNT() { return true; }
bool IsVistaOrLater() { return true; }

void PortOut(int address, int value) { Platform::CurrentPortIO().WriteByte(address & 0xFFFF, value & 0xFF); }
int PortIn(int address) { return Platform::CurrentPortIO().ReadByte(address & 0xFFFF); }
int PortInWord(int address) { return Platform::CurrentPortIO().ReadWord(address & 0xFFFF); }

std::optional<int> PortBaseAddress(int index) {
    static const int kBases[] = {1016, 760, 1000, 744, 752, 992, 736, 608, 888, 632, 956};
    // Must come before the lookup, which uses index - 1: 9 gives 888, 12 gives no value.
    if (index < 1 || index > 11) return std::nullopt;
    return kBases[index - 1];
}

void SpeakerTone(bool on) {
    // IsWindowsNT is constantly true here, so an enabled SpeakerClick amounts to a 6 ms wait.
    if (IsWindowsNT()) return;
    SpeakerFrequency(on ? 10000 : 0);
}

void SpeakerFrequency(int) {}

void SpeakerClick() {
    if (!gSpeakerClickOn) return;
    SpeakerTone(true);
    Wait(6);
    SpeakerTone(false);
}

bool SetPriority(PriorityClass priorityClass, ThreadPriority threadPriority) {
    sched_param param{};
    // Either argument alone is enough to ask for real-time scheduling.
    if (priorityClass == PriorityClass::RealTime || threadPriority == ThreadPriority::TimeCritical) {
        param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 40;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
    }
    // Normal scheduling takes priority 0. A refused real-time request also ends here and reports
    // false.
    param.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &param);
    return false;
}

RaisedPriority::RaisedPriority() {
    sched_param old{};
    // If the old scheduling cannot be read, nothing is raised, since the destructor could not
    // restore it.
    if (pthread_getschedparam(pthread_self(), &m_oldPolicy, &old) != 0) return;
    m_oldPriority = old.sched_priority;
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 40;
    m_raised = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

RaisedPriority::~RaisedPriority() {
    // Scheduling belongs to the calling thread, so the object must be destroyed on the thread that
    // created it.
    if (!m_raised) return;
    sched_param old{};
    old.sched_priority = m_oldPriority;
    pthread_setschedparam(pthread_self(), m_oldPolicy, &old);
}

QString CutNumber(int style, const QString& text, bool zeroFill) {
    auto fill = [&](const QString& prefix) {
        // Takes just the missing characters: "7" in style 1 gives "TT7", "42" gives "T42".
        if (zeroFill && text.size() < 3) return prefix.right(3 - text.size()) + text;
        return text;
    };
    struct Map { QChar from, to; };
    auto replace = [](QString s, std::initializer_list<Map> maps) {
        for (const Map& m : maps) s.replace(m.from, m.to);
        return s;
    };
    switch (style) {
        case 0: return fill("00");
        case 1: return fill("TT");
        case 2: return fill("OO");
        // Zeros inside the number change too: "100" becomes "1TT", where style 1 leaves it as it
        // is.
        case 3: return replace(fill("00"), {{'0', 'T'}});
        case 4: return replace(fill("00"), {{'0', 'O'}});
        case 5: return replace(fill("00"), {{'0', 'T'}, {'9', 'N'}});
        case 6: return replace(fill("00"), {{'0', 'O'}, {'9', 'N'}});
        case 7: return replace(fill("00"), {{'0', 'T'}, {'1', 'A'}, {'9', 'N'}});
        case 8: return replace(fill("00"), {{'0', 'T'}, {'1', 'A'}, {'5', 'E'}, {'9', 'N'}});
        case 9: return replace(fill("00"), {{'0', 'T'}, {'1', 'A'}, {'2', 'U'}, {'5', 'E'}, {'8', 'D'}, {'9', 'N'}});
        // An unknown style returns the text without zero fill.
        default: return text;
    }
}

}  // namespace CW
