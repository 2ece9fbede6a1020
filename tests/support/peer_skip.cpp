#include "tests/support/peer_skip.h"

#include <QtGlobal>

namespace TestSupport {

namespace {
int gPeersMissing = 0;
}

::testing::TestPartResult::Type PeerMissing() {
    ++gPeersMissing;
    return qEnvironmentVariableIsSet("TOVO_TEST_PEERS_REQUIRED") ? ::testing::TestPartResult::kFatalFailure
                                                                 : ::testing::TestPartResult::kSkip;
}

int PeersMissing() { return gPeersMissing; }

}  // namespace TestSupport
