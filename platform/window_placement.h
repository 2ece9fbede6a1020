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

// The kept-clear controls that window shows, in screen coordinates.
QList<QRect> KeptClearOf(QWidget* window);

// What the window system adds around a window (title bar, borders), as a shown window has it.
QSize FrameExtra(QWidget* form);
// The available area of the window's screen.
QRect AvailableArea(QWidget* form);
// The shown windows other than this one that a window placed anew keeps clear of.
bool IsOtherWindow(QWidget* form, QWidget* w);

// What a window placed anew finds around it: the frames of the other windows, their menu
// bars, their kept-clear controls and the frames of the windows that hold them (with those of
// the programs beside), and the places of the other windows' top-left corners.
struct Surroundings {
    QList<QRect> windows, menuBars, keptClear, keepersOfClear;
    QList<QPoint> corners;
};
Surroundings SurroundingsOf(QWidget* form);

// The window, at that inner size, goes wholly onto the screen at the place nearest to the one
// wanted that covers no other window. Where there is no such room it may cover other tool
// windows, or open smaller (never below its smallest usable size), before it covers any part of
// a window holding kept-clear controls, and then only outside those controls; it never covers a
// menu bar nor lands exactly where another window is. Failing all that, it goes to the nearest
// place clear of menu bars. The window is moved and, where it had to open smaller, resized.
// Windows to come (placed, not shown yet) count as shown. Further controls to keep clear (screen
// rectangles) count as kept-clear controls of the windows holding them, for this placing only.
void PlaceAnew(QWidget* form, const QSize& size, const QPoint& wanted, const QList<QWidget*>& windowsToCome = {},
               const QList<QRect>& controlsKeptClear = {});

// Whether the window now stands where a window placed anew must not: off the screen, over a
// menu bar or a kept-clear control, or exactly on another window.
bool StandsBadly(QWidget* form, bool keepClearOfControls);

}  // namespace Platform
