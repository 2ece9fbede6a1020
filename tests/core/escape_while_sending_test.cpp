#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/dialog_helpers.h"
#include "core/station_services.h"

namespace {

class CountingSending : public SendingServices {
public:
    bool IsSending() const override {
        ++asked;
        return false;
    }
    void StopSending(bool) override {}
    mutable int asked = 0;
};

// Long loops (a rescore, a report) ask per row; the keying state behind the answer takes a
// lock shared with the keying program, so an idle answer stands for 50 ms. Another sending
// service is asked at once.
TEST(CheckEscapeWhileSending, AsksTheIdleKeyingStateAtMostEvery50Ms) {
    CountingSending first, second;
    SendingServices* const installed = gSending;
    gSending = &first;
    QElapsedTimer clock;
    clock.start();
    for (int row = 0; row < 10000; ++row) TovoLoggerCommon::CheckEscapeWhileSending();
    const qint64 elapsedMs = clock.elapsed();
    EXPECT_GE(first.asked, 1);
    EXPECT_LE(first.asked, 2 + elapsedMs / 50);
    gSending = &second;
    TovoLoggerCommon::CheckEscapeWhileSending();
    EXPECT_EQ(second.asked, 1);
    gSending = installed;
}

}  // namespace
