#pragma once
// Where a window opens that no stored layout places: wholly on the screen, never over the
// controls an operator types into during a contest (an entry window's call box and exchange
// boxes) nor exactly on another window, in this program and in the programs beside it.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Platform {

// The control (and what it holds) stays clear of every window placed anew while its own
// window shows. The areas are also written to a file in the data folder, for the companion
// programs, which place their windows clear of them too.
void KeepClear(QWidget* control);

// The window's frame is written to that file too, so that the companion programs open off its
// corner and, where there is room, beside it.
void SharePlace(QWidget* window);

// The kept-clear controls that window shows, in screen coordinates.
QList<QRect> KeptClearOf(QWidget* window);

// What the window system adds around a window (title bar, borders), as a shown window has it.
QSize FrameExtra(QWidget* form);
// The window's frame on the screen; for a window shown but not yet framed by the window
// manager, the frame it is about to get.
QRect FrameOf(QWidget* w);
// The available area of the window's screen.
QRect AvailableArea(QWidget* form);
// The shown windows other than this one that a window placed anew keeps clear of.
bool IsOtherWindow(QWidget* form, QWidget* w);
// A companion opened together with the window and placed anew once the window stands: the
// window's own placing does not count it (nullptr: it counts again).
void PlaceAfter(QWidget* companion, QWidget* form);

// A window the operator answers or closes again (a modal box or a dialog), rather than a tool
// window kept open beside the others.
bool IsDialog(QWidget* form);
// The smallest size the window may open at, within the screen: a dialog's size hint, a tool
// window's smallest usable size (that size where it tells none).
QSize SmallestSize(QWidget* form, const QSize& size);

// What a window placed anew finds around it: the frames of the other windows, their menu
// bars, their kept-clear controls and the frames of the windows that hold them (with those of
// the programs beside), and the places of the other windows' top-left corners.
struct Surroundings {
    QList<QRect> windows, menuBars, keptClear, keepersOfClear;
    QList<QPoint> corners;
};
Surroundings SurroundingsOf(QWidget* form);

// The window, at that inner size (a dialog at least at its size hint), goes wholly onto the
// screen at the place nearest to the one wanted that covers no other window. Where there is no
// such room it covers other tool windows, then opens smaller (never below its smallest usable
// size), before it covers any part of a window holding kept-clear controls, and then only
// outside those controls; it covers no menu bar and stands off the other windows' corners.
// Failing all that, it opens at its smallest usable size where it covers the fewest kept-clear
// controls, then menu bars. The window is moved and, where its size changes, resized.
// Windows to come (placed, not shown yet) count as shown. Further controls to keep clear (screen
// rectangles) count as kept-clear controls of the windows holding them, for this placing only.
// Areas never to be covered (screen rectangles) are kept clear at every step, the last one too,
// as long as the screen has any such place.
void PlaceAnew(QWidget* form, const QSize& size, const QPoint& wanted, const QList<QWidget*>& windowsToCome = {},
               const QList<QRect>& controlsKeptClear = {}, const QList<QRect>& neverCovered = {});

// A window placed while the window manager had not framed it yet is moved there once the
// window manager reports its frame (a window moved before that may have its frame put a border
// and a title bar off the place it was given), and again at each report that shows it
// elsewhere, until its frame is seen there. exposed: the window shows on the screen; one still
// without a frame then gets none.
void KeepPlacedFrame(QWidget* form, bool exposed = false);

// Whether the window now stands where a window placed anew must not: off the screen, over a
// menu bar or a kept-clear control, or exactly on another window.
bool StandsBadly(QWidget* form, bool keepClearOfControls);

}  // namespace Platform
