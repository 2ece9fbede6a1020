/*
 * Checks the conversion between 24-bit and 32-bit samples, and that device numbers past the end of
 * Qt's lists are refused, both by the backend and through the control.
 */
#include <gtest/gtest.h>

#include "audio-control/qt_audio_backend.h"
#include "audio-control/tovo_v5_wave.h"

namespace {

using namespace TovoV5WAVELib;

TEST(QtAudioBackend, TwentyFourBitSamplesCrossQtAsThirtyTwoBits) {
    const QByteArray s24("\x01\x02\x03\xfd\xfe\xff", 6);
    // Each little-endian sample gains a zero low byte in front: 01 02 03 becomes 00 01 02 03. The
    // top byte, which holds the sign, stays last.
    const QByteArray s32("\x00\x01\x02\x03\x00\xfd\xfe\xff", 8);
    EXPECT_EQ(Expand24To32(s24), s32);
    EXPECT_EQ(Pack32To24(s32), s24);
    // Packing drops the low byte, even when it is not zero.
    EXPECT_EQ(Pack32To24(QByteArray("\x09\x01\x02\x03", 4)), QByteArray("\x01\x02\x03", 3));
}

TEST(QtAudioBackend, DevicesThatDoNotExistAreRefused) {
    // Whatever sound devices this machine has, none is numbered past its lists.
    QtAudioBackend qt;
    const int outputs = int(qt.OutputDevices().size());
    // Numbering starts at 0, so the list's size is the first number without a device, even on a
    // machine that has none.
    EXPECT_EQ(qt.OpenOutput(outputs, {1, 8000, 16}, [] {}), nullptr);
    EXPECT_EQ(qt.OpenInput(int(qt.InputDevices().size()), {1, 8000, 16}), nullptr);
    EXPECT_FALSE(qt.IsOutputFormatSupported(outputs, {1, 8000, 16}));

    TovoV5Wave wave(std::make_shared<QtAudioBackend>(), std::make_shared<UnavailableMixer>());
    wave.SetPlayDeviceIndex(outputs);
    wave.SetPlayFileName("any.wav");
    // The index is checked before the file; a missing file would give 8.
    EXPECT_EQ(wave.StartPlay(), 14);
    EXPECT_EQ(wave.GetDeviceList(), qt.OutputDevices().join(','));
}

}  // namespace
