#pragma once
// The colours of a window's controls.

#include <QColor>

class QPalette;
class QWidget;

// The colours every window of the program takes from the program-wide values (the call's
// multiplier colours, the dupe grey, the background marks), set once at the start; the window
// text and button faces come from the palette given.
void SetProgramColours(const QPalette& palette);

// The text colour of a label, a check box or a frame's caption: the palette's WindowText.
// Controls inside a frame take it too unless they have a colour of their own.
void SetLabelColor(QWidget* widget, const QColor& color);

// The contrast of two colours as the accessibility guidelines measure it: 1 (the same
// lightness) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The colour with its hue and saturation kept, made darker (on a light background) or lighter
// (on a dark one) until it has at least the contrast asked for against the background; a
// colour that has it already comes back as it is.
QColor ReadableOn(const QColor& colour, const QColor& background, double ratio);
