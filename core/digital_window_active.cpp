/*
 * Answers from the currently loaded forms and the two digital mode globals, keeping no state of
 * its own.
 */
#include "core/digital_window_active.h"

#include "core/globals.h"
#include "core/window_persistence.h"

namespace TovoLoggerCommon {

bool IsDigitalWindowLoaded(int windowNr) {
    switch (windowNr) {
    // Asks for each window by its own number, so the recursion ends after one step.
    case 0: return IsDigitalWindowLoaded(1) || IsDigitalWindowLoaded(2);
    case 1: return SharedCode::IsFormLoaded(kDigitalWindow1Name);
    case 2: return SharedCode::IsFormLoaded(kDigitalWindow2Name);
    default: return false;
    }
}

bool IsDigitalWindowActive() {
    // Mode and window are paired: a mode set for window 1 doesn't count while only window 2 is
    // loaded.
    return (gDigitalMode1 != 0 && IsDigitalWindowLoaded(1)) || (gDigitalMode2 != 0 && IsDigitalWindowLoaded(2));
}

QString DigitalInterfaceNotConfigured(int windowNr) {
    return (windowNr == 2 ? QStringLiteral("Second Digital Interface needs to be configured")
                          : QStringLiteral("Digital Interface needs to be configured")) +
           QStringLiteral(":\r\nchoose its TU Type under Config > Configure Ports, Mode Control, Audio, Other > "
                          "Digital Modes.");
}

}  // namespace TovoLoggerCommon
