#include "digital/engines/engine_windows.h"

#include <QPointer>
#include <QProcess>
#include <QSerialPort>
#include <map>

#include "platform/comm_port.h"
#include "platform/msg_box.h"

namespace DigitalMMTYIo {

namespace {

std::map<QString, QPointer<QProcess>>& EngineWindowsProcesses() {
    static std::map<QString, QPointer<QProcess>> processes;
    return processes;
}

std::array<QRgb, kWaterfallColours>& EngineWindowsPalette() {
    static std::array<QRgb, kWaterfallColours> palette{};
    return palette;
}

// The running registered process of that handle, nullptr when there is none.
QProcess* EngineWindowsProcessOf(qint64 handle) {
    for (const auto& [title, process] : EngineWindowsProcesses())
        if (process && process->state() != QProcess::NotRunning && process->processId() == handle) return process;
    return nullptr;
}

}  // namespace

int ShowEngineWindow(const QString&) { return 0; }

int SetEngineWindowState(const QString&, int) { return 0; }

void RegisterEngineProcess(const QString& title, QProcess* process) {
    if (process) EngineWindowsProcesses()[title] = process;
    else EngineWindowsProcesses().erase(title);
}

void UnregisterEngineProcess(const QString& title) { EngineWindowsProcesses().erase(title); }

qint64 FindEngineProcess(const QString& titleText) {
    for (const auto& [title, process] : EngineWindowsProcesses())
        if (process && process->state() != QProcess::NotRunning && title.contains(titleText, Qt::CaseInsensitive))
            return process->processId();
    return 0;
}

bool EndTask(qint64 handle) {
    if (handle == 0) return false;
    QProcess* process = EngineWindowsProcessOf(handle);
    if (!process) {
        MsgBox(QStringLiteral("EndTask: cannot terminate task"));
        return false;
    }
    process->terminate();
    return true;
}

bool ComPortExists(int portNumber) {
    // The serial port's own open takes the device's lock as every holder here does, so a port
    // another program or window holds is refused rather than shared.
    QSerialPort port(Platform::CommPort::DeviceFor(portNumber));
    if (!port.open(QIODevice::ReadWrite)) return false;
    port.close();
    return true;
}

void BuildWaterfallPalette() {
    auto& palette = EngineWindowsPalette();
    for (int i = 0; i < 64; ++i) {
        const int up = 4 * i;
        palette[i] = qRgb(0, 0, up);
        palette[64 + i] = qRgb(0, up, 255);
        palette[128 + i] = qRgb(up, 255, 255 - up);
        palette[192 + i] = qRgb(255, 255, up);
    }
    // Steps of 4 stop at 252: each ramp ends on its full colour.
    palette[63] = qRgb(0, 0, 255);
    palette[127] = qRgb(0, 255, 255);
    palette[191] = qRgb(255, 255, 0);
    palette[255] = qRgb(255, 255, 255);
}

const std::array<QRgb, kWaterfallColours>& WaterfallPalette() { return EngineWindowsPalette(); }

int ClampColourIndex(int limit, int value) {
    const int smaller = value < limit ? value : limit;
    return smaller < 0 ? 0 : smaller;
}

}  // namespace DigitalMMTYIo
