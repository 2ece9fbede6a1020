#pragma once
// The additional receive windows' program-wide lists as a fresh program has them.

#include "digital/engines/digital_multi_rx_window.h"

namespace TestSupport {

// No slot open and none remembered, in both digital windows.
inline void ForgetAdditionalRxWindows() {
    for (int n : {1, 2}) {
        DigitalMultiRx::OpenFlags(n).fill(0);
        DigitalMultiRx::Count(n) = 0;
        for (auto& w : DigitalMultiRx::Windows(n)) w = nullptr;
    }
}

}  // namespace TestSupport
