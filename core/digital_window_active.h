#pragma once
// Whether the digital-mode windows are open and at work. Each window is a top-level form whose
// objectName names it; the answer follows the loaded forms, so nothing has to register or
// unregister a window for it to count.

#include <QString>

namespace TovoLoggerCommon {

// The objectNames of digital window 1 (radio 1) and digital window 2 (radio 2).
inline const QString kDigitalWindow1Name = QStringLiteral("DigitalInterface");
inline const QString kDigitalWindow2Name = QStringLiteral("DigitalIo2");

// windowNr 1 or 2: that digital window is loaded; 0 (the default): either of them is.
// Any other number: false.
bool IsDigitalWindowLoaded(int windowNr = 0);

// A digital window is loaded with a digital mode chosen in it: window 1 with gDigitalMode1
// not 0, or window 2 with gDigitalMode2 not 0.
bool IsDigitalWindowActive();

// What the operator is told when digital window 1 or 2 is asked for before its interface has a
// type: which interface, and where its type is chosen.
QString DigitalInterfaceNotConfigured(int windowNr);

}  // namespace TovoLoggerCommon
