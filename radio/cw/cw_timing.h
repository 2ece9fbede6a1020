#pragma once
// Clocks, waits, port access, thread priority and cut numbers of the CW module, shared by
// the logger and the keying program.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace CW {

// Blocks the calling thread for ms milliseconds.
void Wait(int ms);
// Current UTC date and time to the whole second.
QDateTime UtcNow();
// Replaces the system clock behind UtcNow (tests); an empty function restores it.
void SetUtcNowSource(std::function<QDateTime()> source);
// The clock behind UtcNow without the program's offset.
QDateTime SystemUtcNow();
// Seconds UtcNow runs ahead of the system clock: the networked master's time is taken as
// the program's own without setting the system clock.
void SetClockOffset(qint64 seconds);
qint64 ClockOffset();

// Milliseconds of a 64-bit monotonic clock: never wraps, never jumps with the wall clock.
qint64 Milliseconds();
// The same clock in seconds.
double Seconds();
// Spins until Seconds() has advanced by the given amount.
void BusyWait(double seconds);
// A bounded wait; another program cannot end it early here.
void WaitOnEvent(int ms);

// The system tests of the port driver choice; both always hold here.
bool IsWindowsNT();
bool IsVistaOrLater();

// Byte and word access to I/O registers (parallel ports) through the platform's port layer.
// Failures throw Platform::PortIOError.
void PortOut(int address, int value);
int PortIn(int address);
int PortInWord(int address);
// Standard I/O base address of station port index 1-11 (COM1-8, LPT1-3); empty otherwise.
std::optional<int> PortBaseAddress(int index);

// PC-speaker tone and click: there is no PC speaker to program on this system, so the tone
// does nothing, as on every NT-class system.
void SpeakerTone(bool on);
void SpeakerFrequency(int frequency);
void SpeakerClick();
inline bool gSpeakerClickOn = false;

// Priority classes and thread priorities of SetPriority.
enum class PriorityClass { Normal, RealTime };
enum class ThreadPriority { Normal, TimeCritical };
// Raises or restores the calling thread's scheduling: real-time scheduling where the system
// allows it, otherwise normal. Returns whether real-time scheduling is in force.
bool SetPriority(PriorityClass priorityClass, ThreadPriority threadPriority);

// Real-time scheduling of the calling thread for the life of the object (where allowed);
// the previous scheduling is restored on every way out of the scope.
class RaisedPriority {
public:
    RaisedPriority();
    ~RaisedPriority();
    RaisedPriority(const RaisedPriority&) = delete;
    RaisedPriority& operator=(const RaisedPriority&) = delete;
    bool IsRealTime() const { return m_raised; }

private:
    bool m_raised = false;
    int m_oldPolicy = 0;
    int m_oldPriority = 0;
};

// The serial number text converted by a cut-number style (0 plain, 1-9 the styles).
QString CutNumber(int style, const QString& text, bool zeroFill);

}  // namespace CW
