#pragma once
// The colours of a window's controls.

#include <QColor>

class QWidget;

// The text colour of a label, a check box or a frame's caption: the palette's WindowText.
// Controls inside a frame take it too unless they have a colour of their own.
void SetLabelColor(QWidget* widget, const QColor& color);
