#pragma once
// The colours of the entry window's status line.

#include <QColor>

namespace EntryStatusColours {

// A refusal or an urgent message: a dark red that reads at better than 4.5:1 on the grey of the
// status line, also on the darker grey of a classic desktop theme (plain red reads at 3.5:1).
inline QColor Refusal() { return QColor(176, 0, 0); }

// Every other message.
inline QColor Plain() { return QColor(Qt::black); }

}  // namespace EntryStatusColours
