/*
 * Checks how the pins of a parallel port map to its registers, using a fake port that lists the
 * writes. Data sits at the base address, status one above and control two above; the base is 888
 * unless another is set. PrinterPort changes single bits in its own copies of the registers, so
 * earlier calls show in later writes.
 */
#include <gtest/gtest.h>

#include "platform/msg_box.h"
#include "platform/port_io.h"
#include "radio/cw/printer_port.h"
#include "tests/support/program_state_fixture.h"

namespace {

using W = Platform::FakePortIO::Write;

class PrinterPortTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::SetPortIO(&io);
        Platform::MsgBoxRecorder::Clear();
    }
    // The fake is a member of the fixture, so the global pointer to it must go before the fixture
    // does. The address lookup is static and would otherwise reach later tests.
    void TearDown() override {
        Platform::SetPortIO(nullptr);
        PrinterPort::SetPortAddressLookup({});
        ProgramStateTest::TearDown();
    }
    Platform::FakePortIO io;
    PrinterPort port;
};

TEST_F(PrinterPortTest, PinsWriteTheirRegisterWithInvertedControlBits) {
    struct Case { int pin; bool on; int address; int value; };
    // From zero copies; each case starts afresh.
    const Case cases[] = {
        {2, true, 888, 1},     {9, true, 888, 128},   {1, true, 890, 0},   {1, false, 890, 1},
        {14, false, 890, 2},   {16, true, 890, 4},    {17, false, 890, 8}, {33, true, 890, 32},
        {999, true, 890, 0},   {999, false, 890, 9},
    };
    for (const auto& c : cases) {
        PrinterPort p;
        io.writes.clear();
        p.PinSet(c.pin, c.on);
        ASSERT_EQ(io.writes.size(), 1u) << c.pin;
        EXPECT_EQ(io.writes[0], (W{c.address, c.value})) << c.pin << " " << c.on;
    }
    // Bits accumulate in the copy: pin 16 then pin 1 active.
    port.PinSet(16, true);
    port.PinSet(1, true);
    EXPECT_EQ(port.RegC(), 4);
    port.PinSet(1, false);
    EXPECT_EQ(port.RegC(), 5);
}

TEST_F(PrinterPortTest, UnsupportedPinsShowAMessageAndWriteNothing) {
    port.PinSet(13, true);
    EXPECT_FALSE(port.PinGet(13));
    EXPECT_TRUE(io.writes.empty());
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              (QStringList{"Unsupported pin specified: 13", "Unsupported pin specified: 13"}));
}

TEST_F(PrinterPortTest, PinGetReadsStatusBitThree) {
    port.SetBasePort(10);
    EXPECT_EQ(port.BasePort(), 632);
    io.registers[633] = 8 | 0x40;
    EXPECT_TRUE(port.PinGet(15));
    // The status copy keeps bit 3 alone; the 0x40 read with it is dropped.
    EXPECT_EQ(port.RegS(), 8);
    io.registers[633] = 0x40;
    EXPECT_FALSE(port.PinGet(15));
}

TEST_F(PrinterPortTest, AntennaCodeUsesDataBitsZeroFiveSixSeven) {
    port.SetRegD(30);  // pins 3-6 high
    port.SetAntennaCode(5);
    // Code bits 0 to 3 go to data bits 0, 5, 6 and 7. Code 5 is 1 + 4, giving 1 + 64 = 65, and the
    // 30 on the other data bits stays: 95.
    EXPECT_EQ(io.writes, (std::vector<W>{{888, 30}, {888, 95}}));
    io.writes.clear();
    port.SetAntennaCode(16);
    port.SetAntennaCode(-1);
    EXPECT_TRUE(io.writes.empty());
    const int masks[] = {0, 1, 32, 33, 64, 65, 96, 97, 128, 129, 160, 161, 192, 193, 224, 225};
    for (int code = 0; code < 16; ++code) {
        PrinterPort p;
        p.SetAntennaCode(code);
        EXPECT_EQ(p.RegD(), masks[code]) << code;
    }
}

TEST_F(PrinterPortTest, SetAllDrivesEveryOutputPinButDirection) {
    port.SetAll(true);
    EXPECT_EQ(port.RegD(), 255);
    EXPECT_EQ(port.RegC(), 4);  // 1, 14, 17 active (bits cleared), 16 active (bit set), 33 untouched
    EXPECT_EQ(io.writes.size(), 11u);
    port.SetAll(false);
    EXPECT_EQ(port.RegD(), 0);
    // Off sets the inverted bits of pins 1, 14 and 17 (1 + 2 + 8) and clears pin 16's 4.
    EXPECT_EQ(port.RegC(), 11);
}

TEST_F(PrinterPortTest, BaseComesFromThePortManagerWhenItHasOne) {
    PrinterPort::SetPortAddressLookup([](int index) { return index == 9 ? 0xD800 : 0; });
    port.SetBasePort(9);
    port.PinSet(2, true);
    EXPECT_EQ(io.writes.back(), (W{0xD800, 1}));
}

}  // namespace
