#pragma once
// Where each tool window was, how large, whether maximised or open, and which font its text
// uses, kept in the ini file under the window's name; and finding loaded windows by name.
// Positions and sizes are stored in twips (15 per pixel at 96 dpi), as the ini files of
// earlier versions hold them.

#include <QString>

class QWidget;

namespace SharedCode {

inline constexpr int kTwipsPerPixel = 15;
int PixelsToTwips(int pixels);
int TwipsToPixels(int twips);

// form: a top-level window whose objectName is its Name. sectionSuffix "", " 1" or " 2";
// fileSuffix appended to the ini path ("" for the main ini file).
void SaveWindowState(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void RestoreWindowState(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void SaveWindowPosition(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void RestoreWindowPosition(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void SaveWindowSize(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void RestoreWindowSize(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
void SaveWindowIsOpen(bool isOpen, const QString& section, const QString& fileSuffix = {});
// Whether the window's position was ever saved (a first opening has none).
bool HasStoredPosition(QWidget* form, const QString& sectionSuffix = {}, const QString& fileSuffix = {});
bool WasWindowOpen(const QString& section, const QString& fileSuffix = {});

// Fonts of a control, in the main ini file.
void RestoreFont(QWidget* control, const QString& section);
// Lets the operator choose the control's font and stores it; false when cancelled.
bool ChooseFont(QWidget* control, const QString& section);

// Loaded windows: top-level widgets, matched by objectName (case-sensitive) and, for
// windows that exist per radio, by their "RadioNr" property.
bool IsFormLoaded(const QString& name);
bool IsFormVisible(const QString& name);
bool IsFormLoadedForRadio(const QString& name, const QString& radioNrText);
QWidget* FindLoadedForm(const QString& name, const QString& radioNrText);

// From now on a window that no stored layout places, and that would open partly off the
// screen, over another window's menu bar, over an entry window's call box or exchange boxes
// (a box to be answered first excepted) or exactly on another window, opens at the nearest
// place clear of them.
void InstallWindowPlacement();
// The window at that size goes wholly onto the screen, at the place nearest to the one wanted
// that covers no other window, else none of the controls kept clear (Platform::PlaceAnew).
void PlaceNear(QWidget* form, const QSize& size, const QPoint& wanted, const QList<QWidget*>& windowsToCome = {},
               const QList<QRect>& controlsKeptClear = {});

// The smallest left and top of the available screen areas, in twips.
int MonitorMinLeft();
int MonitorMinTop();

}  // namespace SharedCode
