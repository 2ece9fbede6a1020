/*
 * Keeps one count for the whole process of the times a test met a missing outside program, and
 * turns each into a skip or a fatal failure by the environment; what this machine lacks is printed
 * but not counted.
 */
#include "tests/support/peer_skip.h"

#include <QtGlobal>
#include <cstdio>

namespace TestSupport {

namespace {
int gPeersMissing = 0;
}

::testing::TestPartResult::Type PeerMissing() {
    ++gPeersMissing;
    // Only the presence of the variable matters: set to an empty value, it still makes the result
    // a failure.
    return qEnvironmentVariableIsSet("TOVO_TEST_PEERS_REQUIRED") ? ::testing::TestPartResult::kFatalFailure
                                                                 : ::testing::TestPartResult::kSkip;
}

int PeersMissing() { return gPeersMissing; }

void PartLeftOutWithoutPeer(const std::string& why) {
    if (PeerMissing() == ::testing::TestPartResult::kFatalFailure)
        ADD_FAILURE() << "an outside program is missing: " << why;
    else
        std::printf("[  SKIPPED ] a part of the test: %s\n", why.c_str());
}

void PartLeftOutOnThisMachine(const std::string& why) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf("[ NOT RUN  ] %s.%s: %s\n", test ? test->test_suite_name() : "?", test ? test->name() : "?", why.c_str());
    std::fflush(stdout);
}

}  // namespace TestSupport
