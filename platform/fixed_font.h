#pragma once
// A fixed-pitch font for texts laid out in columns (reports, listings).

#include <QFont>

namespace Platform {

// The desktop's fixed font when the font system really gives it fixed pitch; otherwise the
// first installed monospace family that it does (DejaVu Sans Mono, installed with the program's
// packages, first). The desktop's size is kept.
QFont FixedPitchFont();

}  // namespace Platform
