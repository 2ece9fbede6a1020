#include "core/digital_window_active.h"

namespace TovoLoggerCommon {

namespace {
std::function<bool()>& Source() {
    static std::function<bool()> source;
    return source;
}
}  // namespace

void SetDigitalWindowActiveSource(std::function<bool()> source) { Source() = std::move(source); }

bool IsDigitalWindowActive() { return Source() && Source()(); }

}  // namespace TovoLoggerCommon
