#pragma once
// A block of loop-back addresses, 127.<n>.0.0/16, that no other test process on this machine
// holds at the same time. Suites side by side (ctest's shards, the network walks, the network
// suites) each put their computers in a block of their own, so one never hears another's
// peers nor finds its ports taken. A block is held by a socket bound in it (127.<n>.255.254)
// for as long as its holder lives; a random one is taken that nobody holds and where no
// computer listens yet.

namespace TestSupport {

class LoopbackBlock {
public:
    LoopbackBlock();
    ~LoopbackBlock();
    LoopbackBlock(const LoopbackBlock&) = delete;
    LoopbackBlock& operator=(const LoopbackBlock&) = delete;

    // n of 127.<n>.x.y, between 100 and 249.
    int Number() const { return m_number; }

    // The block this process holds until it ends.
    static int OfThisProcess();

private:
    int m_number = 0;
    int m_claim = -1;
};

}  // namespace TestSupport
