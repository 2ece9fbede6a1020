#pragma once
// The status line of the entry windows, the Info window's status and messages, and the
// trace files: procedures mark their start and end under a category bit, and only the
// categories chosen in the trace menu reach the file, timed to the millisecond.

#include <QString>
#include <cstdint>

// Category mask of the trace; 0 = off, -1 = everything.
inline std::int32_t gTraceLevel = 0;
inline QString gTraceFilePath;
// The networked-computer message trace; empty = off.
inline QString gNetworkTraceFilePath;

namespace TovoLoggerCommon {

// Trace categories.
enum TraceCategory : std::int32_t {
    kTraceRadioControl = 1,
    kTraceBandmap = 2,
    kTraceCheckPartial = 4,
    kTraceMultiWindow = 8,
    kTracePacket = 16,
    kTraceAvailable = 32,
    kTraceInfoWindow = 64,
    kTraceScoreWindow = 128,
    kTraceGeneral = 256,
    kTraceLog = 512,
    kTraceDigital = 1024,
    kTracePerformance = 2048,
    kTraceAll = -1,
};

// radioNr 0 = the entry window that has the focus.
void StatusBarMessage(const QString& text, bool red = false, bool beep = false, int radioNr = 0);
// A refusal: red, kept on the status line until the operator's next key in that window.
void RefusalMessage(const QString& text, bool beep, int radioNr);
void StatusBarMessageBoth(const QString& text, bool red = false, bool beep = false);
void InfoWindowStatus(const QString& text, bool flag = false, bool beep = false);
void InfoWindowMessage(const QString& text);

void TraceStart(const QString& name, std::int32_t category);
void TraceEnd(const QString& name, std::int32_t category);
void TraceLine(const QString& text, std::int32_t category);
// Asks for the trace file and opens it for appending; false when cancelled or failed.
bool TraceFileOpen();
void TraceFileClose();
void TraceNetworkMessage(const QString& text, const QString& detail);
// Opens (replacing) or closes the networked-computer message trace.
bool NetworkTraceFileOpen(const QString& path);
void NetworkTraceFileClose();

// The trace level of a trace-menu entry, by its caption ("General" → 256; unknown → 0).
std::int32_t TraceLevelForMenuEntry(const QString& caption);

// Milliseconds since the system started (64-bit: never wraps).
std::int64_t TickCount();

// Ends the trace scope on every way out of a procedure.
class TraceScope {
public:
    TraceScope(QString name, std::int32_t category) : m_name(std::move(name)), m_category(category) {
        TraceStart(m_name, m_category);
    }
    ~TraceScope() { TraceEnd(m_name, m_category); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    QString m_name;
    std::int32_t m_category;
};

// Test access to the trace stack's depth.
int TraceDepth();
void ResetTrace();

}  // namespace TovoLoggerCommon
