#pragma once
// Each operator's arrangement of the program's windows, in a layout file beside the ini
// file (its path followed by a suffix, " " + the operator's call from the menus), and the
// top-left bound of the desktop that window placement respects.

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// What the layouts need of the subsystems that own the windows. The defaults serve a program
// without them: windows are only found among the loaded ones, none is created (a trace line
// says so), and the layout's placing of that window is skipped.
class WindowLayoutServices {
public:
    virtual ~WindowLayoutServices() = default;
    // The program window of that name ("Log", "InfoWindow", "PSKEngine" ...), loaded when it
    // is not; nullptr when there is no such window.
    virtual QWidget* LoadWindow(const QString& name);
    // Shows the window of digital interface n (1 or 2); nullptr when it cannot be shown.
    virtual QWidget* ShowDigitalWindow(int n);
    // The first entry window reloads its function-key buttons (shift state 0, forced).
    virtual void ReloadEntryButtons() {}
    // Band map n (1 left radio, 2 right radio), created when absent, bound to its radio,
    // initialised and shown; nullptr when there is none.
    virtual QWidget* ShowBandMap(int n);
    // The second entry window, created when absent, with RadioNr 2, shown; nullptr when
    // there is none.
    virtual QWidget* ShowSecondEntryWindow();
};

namespace SaveAndRestoreAllWindows {

// Installs the services (once at start-up; nullptr: the defaults again). Not owned.
void SetServices(WindowLayoutServices* services);

// Writes the layout of every window of the fixed list to the file gIniFilePath + fileSuffix.
void SaveAllWindowPositions(const QString& fileSuffix);
// Opens, closes and places the windows as the file gIniFilePath + fileSuffix says. A missing
// file reads every window as closed. Errors are reported, and the rest is skipped.
void RestoreAllWindowPositions(const QString& fileSuffix);

// One program window: geometry and state (when loaded) and IsOpen, to section
// name + sectionSuffix; the suffix also selects the instance by its RadioNr.
void SaveWindow(const QString& name, const QString& fileSuffix, const QString& sectionSuffix = {});
void RestoreWindow(const QString& name, const QString& fileSuffix, const QString& sectionSuffix = {});

// One outside program's window, found by a part of its title. Windows of other programs are
// not reachable here: they are saved as not open, and a restore leaves them alone.
void SaveExternalWindow(const QString& title, const QString& fileSuffix, const QString& sectionSuffix = {});
void RestoreExternalWindow(const QString& title, const QString& fileSuffix, const QString& sectionSuffix = {});

}  // namespace SaveAndRestoreAllWindows

namespace SysInfo {

// gMinMonitorLeft and gMinMonitorTop from the available areas of the screens (100000 each
// when there is none).
void UpdateMonitorBounds();
// The same from given work areas in pixels.
void UpdateMonitorBounds(const QList<QRect>& workAreas);

// The text without its NUL characters.
QString RemoveNulls(const QString& text);

}  // namespace SysInfo
