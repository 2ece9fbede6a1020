#pragma once
// Whether a digital-mode window is at work: loaded with a digital mode chosen in it (the
// first window's "DigitalMode" or the second's "DigitalMode2" not 0). The digital windows
// register the answer; without them none is active.

#include <functional>

namespace TovoLoggerCommon {

void SetDigitalWindowActiveSource(std::function<bool()> source);
bool IsDigitalWindowActive();

}  // namespace TovoLoggerCommon
