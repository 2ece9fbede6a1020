#pragma once
// Documents and web pages opened through the desktop, the documentation page of each window,
// and the program's newest release on the web site.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace TovoLoggerCommon {

// The dynamic property of a window that holds its help context number.
inline constexpr char kHelpContextProperty[] = "HelpContextID";
void SetHelpContext(QWidget* window, int context);

// Asks the desktop to open a web address, a file or a folder with its default program.
// Under test (message boxes recorded) nothing is opened; a recorder, when set, receives the address.
void ShellOpen(const QString& target);
void ShellOpen(const QUrl& target);
void SetShellOpenRecorder(std::function<void(const QUrl&)> recorder);

// The documentation page of a help context number: the site's home page for a number
// without a page of its own.
QString HelpPageAddress(int context);
// Opens the page of the number (-1: the active window's own), then gives the keyboard back
// to the entry window.
void ShowHelpPage(int context);

}  // namespace TovoLoggerCommon

namespace CommonWithVemb {

// The gallery page of the web site, where the releases are listed.
QString GalleryAddress();
// Tests point the gallery at their own server; "" restores the site's.
void SetGalleryAddress(const QString& address);

// The newest release file named on the gallery's revision page ("TovoSetup…zip"), or "" after
// the "Latest version not found" box.
QString FindLatestVersionFile();
// Downloads that file into the data folder and shows the folder (a downloaded program is never
// run from here). A failed download is reported in a box.
void DownloadLatestVersion();

}  // namespace CommonWithVemb
