#pragma once
// The reporter's settings file and the window placement kept in it.

#include <QString>

class QWidget;

namespace Common {

// The settings file of this run, set once at start-up by ResolveIniPath.
inline QString gIniFilePath;

// Window placements are kept in twips, 15 to the pixel, as the logger keeps them.
inline constexpr int kTwipsPerPixel = 15;

// The settings file named by the command line (taken as one text, quotes kept): none means
// "Tallyfeeder.ini" in the program folder, a bare file name means that file in the program
// folder, anything else is used unchanged. Sets gIniFilePath and returns it.
QString ResolveIniPath(const QString& commandLine);

QString ReadIni(const QString& section, const QString& key, const QString& fallback);
bool WriteIni(const QString& section, const QString& key, const QString& value);

// Each restore reads its keys with the window's current value as the default.
void RestoreWindowPosition(QWidget* window, const QString& section);
void RestoreWindowSize(QWidget* window, const QString& section);
void RestoreWindowState(QWidget* window, const QString& section);
// Position and size are written only while the window is in its normal state.
void SaveWindowPosition(QWidget* window, const QString& section);
void SaveWindowSize(QWidget* window, const QString& section);
void SaveWindowState(QWidget* window, const QString& section);

}  // namespace Common
