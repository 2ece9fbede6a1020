#pragma once
// A test that needs an outside program (fldigi, hamlib's tools, sox, sqlite3 ...) or a package's
// files skips where they are missing and says which. ctest then reports the suite skipped, not
// passed: a suite whose tests passed but one of which skipped so ends with kPeerMissingExit.
// A run that has installed every outside program (./test sets TOVO_TEST_PEERS_REQUIRED) fails
// such a test instead, so that a peer that went missing cannot hide a fault.
//
//   if (sox.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "sox is not installed";
//
// A plain GTEST_SKIP is for a test that is not a test of its own (a child process's part).

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {

// The exit status of a suite that passed with tests skipped for a missing outside program
// (SKIP_RETURN_CODE of its ctest entries).
constexpr int kPeerMissingExit = 77;

// Counts a test that found an outside program missing; the result it ends with.
::testing::TestPartResult::Type PeerMissing();
// Tests of this run that found an outside program missing.
int PeersMissing();
// A part of a test that needs a missing outside program is left out and the rest runs: counted
// as a skip is, and a failure of the test where every outside program is required.
void PartLeftOutWithoutPeer(const std::string& why);

// What cannot run on this machine although everything ./test installs is there (no second
// loopback address, a known crash of the installed peer's version): the part is left out, the
// test goes on or skips, and a line "[ NOT RUN  ] Suite.Test: why" tells scripts/ctest-tries,
// which lists every such line at the end of the run. Not a failure: the machine, not the
// program, lacks it.
void PartLeftOutOnThisMachine(const std::string& why);

}  // namespace TestSupport

// The whole test is left out on this machine (see PartLeftOutOnThisMachine).
#define TOVO_SKIP_ON_THIS_MACHINE(why)                   \
    do {                                                 \
        ::TestSupport::PartLeftOutOnThisMachine(why);    \
        GTEST_SKIP() << "left out on this machine: " << (why); \
    } while (0)

#define TOVO_SKIP_WITHOUT_PEER() \
    return GTEST_MESSAGE_AT_(__FILE__, __LINE__, "an outside program is missing", ::TestSupport::PeerMissing())
