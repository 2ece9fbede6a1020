/*
 * Shows messages on the entry windows' status lines and in the Info window, and writes two trace
 * files, one for nested procedures and one for network messages. TraceStart pushes a name with its
 * start time; TraceEnd looks that name up again, writes the elapsed time and unwinds the stack.
 * Both first test their category against gTraceLevel. The stack and both files sit in the one
 * state behind T(), while the level and the paths are globals that the open, close and reset
 * functions keep in step with it.
 */
#include "core/status_trace.h"

#include <time.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"
#include "platform/file_dialog.h"

namespace TovoLoggerCommon {

namespace {

constexpr int kMaxTraceDepth = 15;

struct TraceEntry {
    QString name;
    std::int64_t start;
};

// The stack is kept even while no file is open, so indents are right when a file is opened in the
// middle of nested calls. Resetting a pointer closes its file.
struct TraceState {
    std::vector<TraceEntry> stack;
    std::unique_ptr<QFile> file;
    std::unique_ptr<QFile> networkFile;
};

TraceState& T() {
    static TraceState t;
    return t;
}

// One common bit is enough: level 257 (256 + 1) lets categories 1 and 256 through but not 2. Level
// -1 has all bits set and so passes any nonzero category.
bool Traced(std::int32_t category) { return (gTraceLevel & category) != 0; }

QString Seconds(std::int64_t ms) { return QString::number(static_cast<double>(ms) / 1000.0, 'f', 3); }

QString UtcDateTime() { return QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss"); }

void WriteLine(QFile* f, const QString& line) {
    if (!f || !f->isOpen()) return;
    f->write(line.toUtf8());
    f->write("\r\n");
    // Without the flush, the last lines would sit in QFile's buffer and be lost if the program
    // died.
    f->flush();
}

// The time of day at the start and the text from column 10 on.
QString Columns(const QString& first, const QString& second, int column) {
    // Columns count from 1, so column 10 pads to 9 characters and "12:34:56" gets one blank after
    // it. A longer first part is not cut; it pushes the second to the right.
    return first.leftJustified(column - 1, ' ') + second;
}

}  // namespace

std::int64_t TickCount() {
    timespec ts{};
    // The monotonic clock does not jump when the system time is set, so the durations TraceEnd
    // computes stay right. 5 s and 250,999,999 ns give 5250: the rest of the millisecond is
    // dropped.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {

EntryWindowServices* StatusWindowFor(int radioNr) {
    StationView& station = Installed(gStationView);
    if (!station.Exists()) return nullptr;
    return radioNr != 0 ? station.EntryWindowFor(radioNr) : station.FocusWindow();
}

}  // namespace

void StatusBarMessage(const QString& text, bool red, bool beep, int radioNr) {
    if (!Installed(gStationView).Exists()) return;
    if (EntryWindowServices* target = StatusWindowFor(radioNr))
        target->SetStatusBarText(text, red ? Platform::DataPath("reddot.gif") : QString());
    // The click does not depend on the window test: it sounds even when StatusWindowFor found no
    // window.
    if (beep) CW::SpeakerClick();
}

void RefusalMessage(const QString& text, bool beep, int radioNr) {
    if (!Installed(gStationView).Exists()) return;
    if (EntryWindowServices* target = StatusWindowFor(radioNr))
        target->HoldStatusBarText(text, Platform::DataPath("reddot.gif"));
    if (beep) CW::SpeakerClick();
}

void StatusBarMessageBoth(const QString& text, bool red, bool beep) {
    StatusBarMessage(text, red, beep, 1);
    StatusBarMessage(text, red, beep, 2);
}

void InfoWindowStatus(const QString& text, bool, bool beep) {
    QWidget* info = SharedCode::FindLoadedForm("InfoWindow", QString());
    if (!info) return;
    if (auto* status = info->findChild<QLabel*>("Status"))
        status->setText(QDateTime::currentDateTimeUtc().toString("HH:mm:ss") + " - " + text);
    if (beep) CW::SpeakerClick();
}

void InfoWindowMessage(const QString& text) {
    StationView& station = Installed(gStationView);
    if (station.Exists() && SharedCode::IsFormLoaded("InfoWindow")) station.ShowInfoMessage(text);
}

void TraceStart(const QString& name, std::int32_t category) {
    if (!Traced(category)) return;
    auto& t = T();
    // With 15 entries open, a further start is neither stacked nor written, which also limits the
    // indent to 28 blanks.
    if (static_cast<int>(t.stack.size()) >= kMaxTraceDepth) return;
    const std::int64_t now = TickCount();
    // Taken before the push: a start with two entries open gets 4 blanks, and its end, found at p
    // = 3, gets the same 2 * (3 - 1).
    const QString indent(2 * static_cast<int>(t.stack.size()), ' ');
    t.stack.push_back({name, now});
    WriteLine(t.file.get(), indent + Seconds(now) + " - Start " + name);
}

void TraceEnd(const QString& name, std::int32_t category) {
    if (!Traced(category)) return;
    auto& t = T();
    // Searching from the top closes the innermost entry when a procedure calls itself. A name that
    // is not on the stack, say because tracing was switched on after its start, writes nothing.
    for (int p = static_cast<int>(t.stack.size()); p >= 1; --p) {
        if (t.stack[p - 1].name != name) continue;
        const std::int64_t now = TickCount();
        const QString indent(2 * (p - 1), ' ');
        WriteLine(t.file.get(), indent + Seconds(now) + " (" + Seconds(now - t.stack[p - 1].start) + ") - End " +
                                    name);
        // Drops the match and everything above it, so entries whose own end never came cannot skew
        // later indents.
        t.stack.resize(p - 1);
        return;
    }
}

void TraceLine(const QString& text, std::int32_t category) {
    if (!Traced(category) || !T().file) return;
    WriteLine(T().file.get(), Columns(QDateTime::currentDateTimeUtc().toString("HH:mm:ss"), text, 10));
}

bool TraceFileOpen() {
    Platform::FileDialogRequest r;
    r.title = "Trace Debug";
    r.filter = "TRC files|*.TRC|All files (*.*)|*.*";
    r.fileName = "QV.TRC";
    const QString path = FileDialog(r);
    if (path.isEmpty()) {
        TraceFileClose();
        return false;
    }
    return CommonWithVemb::GuardValue("EntryWindow", "TraceFileOpen", false, [&] {
        gTraceFilePath = path;
        auto& t = T();
        // The old file is closed before the new one is opened, so no trace file is left open when
        // the open fails.
        t.file.reset();
        auto f = std::make_unique<QFile>(path);
        if (!f->open(QIODevice::Append)) throw TovoError(ErrNumber::FileAccess, "Path/File access error");
        t.file = std::move(f);
        WriteLine(t.file.get(), "");
        WriteLine(t.file.get(), "");
        WriteLine(t.file.get(), "New Program Start: " + UtcDateTime() + "  Trace Level: 0x" +
                                    QString::number(static_cast<quint32>(gTraceLevel), 16).toUpper());
        WriteLine(t.file.get(), "");
        const char* mode = gSO2R   ? "Program mode is SO2R"
                           : gSO2V ? "Program mode is SO2V"
                           : gSO1V ? "Program mode is SO1V"
                                   : nullptr;
        if (mode) {
            WriteLine(t.file.get(), mode);
            WriteLine(t.file.get(), "");
        }
        return true;
    });
}

void TraceFileClose() {
    auto& t = T();
    if (t.file) {
        WriteLine(t.file.get(), "End: " + UtcDateTime() + "  Trace Level: " + QString::number(gTraceLevel));
        WriteLine(t.file.get(), "");
    }
    gNetworkTraceFilePath.clear();
    gTraceFilePath.clear();
    t.file.reset();
}

void TraceNetworkMessage(const QString& text, const QString& detail) {
    if (gNetworkTraceFilePath.isEmpty() || !T().networkFile) return;
    const QString head = QDateTime::currentDateTimeUtc().toString("HH:mm:ss") + " " + QString::number(TickCount());
    // The blank added before the padding keeps text and detail apart even when the text runs past
    // column 39.
    WriteLine(T().networkFile.get(), Columns(Columns(head, text, 10) + " ", detail, 40));
}

bool NetworkTraceFileOpen(const QString& path) {
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Replaced only after a successful open, so a failure leaves a running network trace and its
    // path as they were.
    T().networkFile = std::move(f);
    gNetworkTraceFilePath = path;
    WriteLine(T().networkFile.get(), "Start: " + UtcDateTime());
    return true;
}

void NetworkTraceFileClose() {
    WriteLine(T().networkFile.get(), "End: " + UtcDateTime());
    gNetworkTraceFilePath.clear();
    T().networkFile.reset();
}

std::int32_t TraceLevelForMenuEntry(const QString& caption) {
    static const std::pair<const char*, std::int32_t> table[] = {
        {"All", kTraceAll},          {"Available Window", 32}, {"Bandmap Window", 2},
        {"Check Partial Window", 4}, {"Digital", 1024},        {"General", 256},
        {"Info Window", 64},         {"Log", 512},             {"Multi Window", 8},
        {"Packet & Telnet Window", 16}, {"Performance", 2048}, {"Radio Control", 1},
        {"Score Window", 128},
    };
    for (const auto& [name, level] : table)
        if (caption == QLatin1String(name)) return level;
    return 0;
}

int TraceDepth() { return static_cast<int>(T().stack.size()); }

// Drops both files without the end lines that the close functions write.
void ResetTrace() {
    T().stack.clear();
    T().file.reset();
    T().networkFile.reset();
    gTraceLevel = 0;
    gTraceFilePath.clear();
    gNetworkTraceFilePath.clear();
}

}  // namespace TovoLoggerCommon
