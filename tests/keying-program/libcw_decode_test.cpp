// An independent check of the keyed timing: the unixcw library decodes what our engine keyed.
#include "tests/keying-program/keying_fixture.h"

#ifdef TOVO_HAVE_LIBCW
#include <libcw.h>
#include <sys/time.h>
#include "tests/support/peer_skip.h"
#endif

namespace {

using KeyingTest::KeyingFixture;

#ifdef TOVO_HAVE_LIBCW
// Splits nanoseconds into whole seconds and microseconds for libcw: 1'500'000'000 ns gives 1 s and
// 500'000 us. The remainder below a microsecond is cut off, not rounded.
timeval At(qint64 ns) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    tv.tv_usec = static_cast<suseconds_t>((ns % 1'000'000'000) / 1000);
    return tv;
}

QString Decode(const std::vector<KeyingTest::RecordingLine::Edge>& edges, qint64 end, int wpm) {
    cw_reset_receive();
    // Adaptive receive goes off first, so that libcw measures dots and dashes against the speed
    // set on the next line and does not track the sender.
    cw_disable_adaptive_receive();
    cw_set_receive_speed(wpm);
    QString text;
    // Edges are taken in pairs, key down and then key up; an odd last edge is left out.
    for (size_t i = 0; i + 1 < edges.size(); i += 2) {
        const timeval down = At(edges[i].at);
        const timeval up = At(edges[i + 1].at);
        cw_start_receive_tone(&down);
        cw_end_receive_tone(&up);
        // The silence after a tone runs to the next key down, or to the end time for the last
        // tone.
        const qint64 gapEnd = i + 2 < edges.size() ? edges[i + 2].at : end;
        const timeval now = At(gapEnd);
        char c = 0;
        bool endOfWord = false;
        bool error = false;
        if (cw_receive_character(&now, &c, &endOfWord, &error)) {
            text += QChar::fromLatin1(c);
            // The last character gets no space, though the closing silence may also count as the
            // end of a word.
            if (endOfWord && i + 2 < edges.size()) text += ' ';
            cw_clear_receive_buffer();
        }
    }
    return text;
}
#endif

TEST_F(KeyingFixture, UnixcwDecodesWhatWasKeyed) {
#ifndef TOVO_HAVE_LIBCW
    TOVO_SKIP_WITHOUT_PEER() << "libcw-dev is not installed";
#else
    const QString message = "CQ TEST DE DL1ABC DL1ABC 5NN 073 TU QRZ?";
    ASSERT_EQ(message.size(), 40);
    for (int wpm : {25, 40}) {
        Send(message, wpm);
        EXPECT_EQ(Decode(line.edges, clock.Now(), wpm), message) << wpm;
    }
#endif
}

}  // namespace
