/*
 * Finds the settings file and keeps window position, size and state in it. ResolveIniPath sets the
 * path that the later reads and writes share, so it has to run first. Positions and sizes are
 * stored in twips and converted at the edge, while callers and widgets work in pixels.
 */
#include "score-reporter/common.h"

#include <QWidget>
#include <cmath>

#include "platform/data_folder.h"
#include "platform/ini_file.h"

namespace Common {

// A bare name such as "my.ini" is looked for in the data folder; text with a "/" is used as it
// stands, so a relative path there depends on the working directory.
QString ResolveIniPath(const QString& commandLine) {
    const QString folder = Platform::DataFolder();
    if (commandLine.isEmpty())
        gIniFilePath = folder + "/Tallyfeeder.ini";
    else if (!commandLine.contains('/'))
        gIniFilePath = folder + '/' + commandLine;
    else
        gIniFilePath = commandLine;
    return gIniFilePath;
}

QString ReadIni(const QString& section, const QString& key, const QString& fallback) {
    QString value = Platform::IniFile::ReadValue(gIniFilePath, section, key, fallback);
    const int nul = value.indexOf(QChar(0));
    if (nul >= 0) value.truncate(nul);
    return value;
}

bool WriteIni(const QString& section, const QString& key, const QString& value) {
    // A null text would remove the key; the reporter always means a value.
    return Platform::IniFile::WriteValue(gIniFilePath, section, key, value.isNull() ? QString("") : value);
}

namespace {

// Missing, unreadable or infinite values give back the current pixels. Otherwise the result is
// rounded: at 15 twips per pixel, 1510 gives 101.
int ReadTwips(const QString& section, const QString& key, int currentPixels) {
    const QString text = ReadIni(section, key, QString::number(currentPixels * kTwipsPerPixel));
    bool ok = false;
    const double twips = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(twips)) return currentPixels;
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

void WriteTwips(const QString& section, const QString& key, int pixels) {
    WriteIni(section, key, QString::number(static_cast<float>(pixels * kTwipsPerPixel)));
}

bool IsNormal(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

void RestoreWindowPosition(QWidget* window, const QString& section) {
    // Both fallbacks come from the position before the move, so one missing key leaves that
    // coordinate unchanged.
    const QPoint at = window->pos();
    window->move(ReadTwips(section, "Left", at.x()), ReadTwips(section, "Top", at.y()));
}

void RestoreWindowSize(QWidget* window, const QString& section) {
    // The stored size is the outer size; the frame is whatever the window system adds.
    const QSize outer = window->frameGeometry().size();
    // resize takes the inner size, so the frame is subtracted: a stored width of 1000 pixels with
    // 16 of frame gives 984.
    const QSize extra = outer - window->size();
    const int width = ReadTwips(section, "Width", outer.width()) - extra.width();
    const int height = ReadTwips(section, "Height", outer.height()) - extra.height();
    // A stored size no larger than the frame would leave nothing inside, so the window keeps its
    // size.
    if (width > 0 && height > 0) window->resize(width, height);
}

void RestoreWindowState(QWidget* window, const QString& section) {
    const Qt::WindowStates state = window->windowState();
    // Minimized is tested first, so a window that is both minimized and maximized counts as 1.
    const int current = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    bool ok = false;
    const int stored = ReadIni(section, "WindowState", QString::number(current)).trimmed().toInt(&ok);
    // Text that is no whole number leaves the state alone, as does any code other than 0, 1 or 2.
    if (!ok) return;
    if (stored == 1)
        window->setWindowState(Qt::WindowMinimized);
    else if (stored == 2)
        window->setWindowState(Qt::WindowMaximized);
    else if (stored == 0)
        window->setWindowState(Qt::WindowNoState);
}

void SaveWindowPosition(QWidget* window, const QString& section) {
    if (!IsNormal(window)) return;
    WriteTwips(section, "Top", window->pos().y());
    WriteTwips(section, "Left", window->pos().x());
}

void SaveWindowSize(QWidget* window, const QString& section) {
    // The last normal size stays in the file, ready for when the window is no longer maximized or
    // minimized.
    if (!IsNormal(window)) return;
    const QSize outer = window->frameGeometry().size();
    WriteTwips(section, "Height", outer.height());
    WriteTwips(section, "Width", outer.width());
}

// Unlike position and size, the state is written in every case; full screen has no code of its own
// and is stored as 0.
void SaveWindowState(QWidget* window, const QString& section) {
    const Qt::WindowStates state = window->windowState();
    const int code = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    WriteIni(section, "WindowState", QString::number(code));
}

}  // namespace Common
