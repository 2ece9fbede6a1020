// SO2R controllers on a pseudo-terminal, byte for byte; the voice-keyer and footswitch lines.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/globals.h"
#include "platform/comm_port.h"
#include "platform/port_io.h"
#include "radio/cw/printer_port.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

// A serial control whose DSR line the test holds (a pseudo-terminal has no modem lines).
class DsrPort : public Platform::CommPort {
public:
    // Stands in for a contact wired to DSR; a test sets it directly, and the next ReadLines
    // reports it.
    bool dsr = false;

protected:
    // Only DSR can be set in the result, so the other modem lines read as low whatever the test
    // does.
    int ReadLines() const override { return dsr ? Platform::LineDSR : 0; }
    void WriteLine(Platform::ModemLine, bool) override {}
};

// Fixture with eleven ports numbered 0 to 10, of which one is an other-port with an open control
// on the pseudo-terminal. Its protocol is left at the default, so a test must choose one before
// the manager treats the port as a controller.
class ControllerTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(pty.IsOpen());
        control.SetDeviceName(pty.SlaveName());
        control.SetPortOpen(true);
        for (int n = 0; n <= 10; ++n) manager.Add(std::make_shared<TovoPort>(n));
        // Items count from 1 while port numbers count from 0, so item 4 is port number 3.
        controller = manager.item(4);
        controller->SetIsOtherPort(true);
        controller->SetCommPort(&control);
        gPortManager = &manager;
        gSO1V = false;
        gSO2R = true;
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before the manager is
        // destroyed.
        gPortManager = nullptr;
        gSO1V = true;
        gSO2R = false;
        ProgramStateTest::TearDown();
    }
    // What went out to the controller since the last call.
    QByteArray Sent() { return pty.Read(1, 150) + pty.Read(10000, 20); }

    TestSupport::PtyPair pty;
    // Declared before the manager, so it is destroyed after it; the port was given the address of
    // this control.
    DsrPort control;
    TovoPortManager manager;
    TovoPort* controller = nullptr;
};

TEST_F(ControllerTest, MK2RAndOTRSPCommandsByteForByte) {
    struct Case {
        const char* protocol;
        bool so1v;
        // The lambdas keep the radio in a variable because SetActiveRadio takes it by reference
        // and may change it.
        std::function<void(TovoPort&)> request;
        QByteArray expected;
    };
    // An antenna command is the radio digit followed by a two-digit antenna: radio 1, antenna 5
    // gives 105, and radio 2, antenna 12 gives 212. In one-radio mode radio 2 is sent as 1 and the
    // stereo suffix is dropped, so RX2S becomes RX1. SetOtrsp on the port itself sends even with
    // protocol None.
    const Case cases[] = {
        {"MK2R", false, [](TovoPort& p) { int r = 2; p.SetActiveRadio(r); }, "FT2\r"},
        {"MK2R", false, [](TovoPort& p) { int r = 1; p.SetStereo(r, true); }, "FRS\r"},
        {"MK2R", false, [](TovoPort& p) { int r = 2; p.SetStereo(r, false); }, "FR2\r"},
        {"MK2R", false, [](TovoPort& p) { int r = 1; p.SetAntenna(r, 5); }, "AS105\r"},
        {"MK2R", false, [](TovoPort& p) { p.RecMK2R(3); }, "MR3\r"},
        {"MK2R", false, [](TovoPort& p) { p.StopRecMK2R(); }, "MRS\r"},
        {"OTRSP", false, [](TovoPort& p) { int r = 2; p.SetActiveRadio(r); }, "TX2\r"},
        {"OTRSP", false, [](TovoPort& p) { int r = 2; p.SetStereo(r, true); }, "RX2S\r"},
        {"OTRSP", false, [](TovoPort& p) { int r = 1; p.SetStereo(r, false); }, "RX1\r"},
        {"OTRSP", false, [](TovoPort& p) { int r = 2; p.SetAntenna(r, 12); }, "AUX212\r"},
        {"OTRSP", false, [](TovoPort& p) { p.SetOtrsp("?NAME"); }, "?NAME\r"},
        {"OTRSP", false, [](TovoPort& p) { p.RecMK2R(3); }, ""},
        {"OTRSP", true, [](TovoPort& p) { int r = 2; p.SetActiveRadio(r); }, "TX1\r"},
        {"OTRSP", true, [](TovoPort& p) { int r = 2; p.SetStereo(r, true); }, "RX1\r"},
        {"OTRSP", true, [](TovoPort& p) { int r = 2; p.SetAntenna(r, 3); }, "AUX103\r"},
        {"None", false, [](TovoPort& p) { int r = 2; p.SetActiveRadio(r); }, ""},
        {"None", false, [](TovoPort& p) { p.SetOtrsp("RX1"); }, "RX1\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.protocol) + " " + c.expected.toStdString());
        controller->SetTwoRadioProtocol(c.protocol);
        // Set again for each case, since a one-radio case would otherwise carry over into the rows
        // after it.
        gSO1V = c.so1v;
        c.request(*controller);
        EXPECT_EQ(Sent(), c.expected);
    }
    // In one-radio mode the caller's radio number becomes 1.
    gSO1V = true;
    // The last row of the table left the protocol at None, under which SetActiveRadio sends
    // nothing.
    controller->SetTwoRadioProtocol("OTRSP");
    int radio = 2;
    controller->SetActiveRadio(radio);
    EXPECT_EQ(radio, 1);
    EXPECT_EQ(Sent(), "TX1\r");
}

TEST_F(ControllerTest, VoiceKeyerMessagesAndPTTMemory) {
    controller->SetTwoRadioProtocol("MK2R");
    EXPECT_FALSE(controller->SetDVK(1, 3));  // not a voice-keyer port
    EXPECT_EQ(Sent(), "");
    controller->SetIsDVK(true);
    // A positive number plays a message, a negative one gives the same MR command as RecMK2R, and
    // 0 sends MA. Numbers such as 12 and -10 are out of range and send nothing.
    const std::pair<int, QByteArray> messages[] = {{3, "MP3\r"}, {-2, "MR2\r"}, {0, "MA\r"}, {12, ""}, {-10, ""}};
    for (const auto& [message, expected] : messages) {
        SCOPED_TRACE(message);
        // The result tells that the port is a voice keyer, not that a command went out: it is true
        // for 12 as well.
        EXPECT_TRUE(controller->SetDVK(1, message));
        EXPECT_EQ(Sent(), expected);
    }
    // The two digits are the PTT states of radio 1 and radio 2. A command carries both, so the
    // port has to remember the other radio: keying 2, then 1, then releasing 2 gives 01, 11, 10.
    controller->SetMK2RPTT(2, true);
    EXPECT_EQ(Sent(), "P01\r");
    controller->SetMK2RPTT(1, true);
    EXPECT_EQ(Sent(), "P11\r");
    controller->SetMK2RPTT(2, false);
    EXPECT_EQ(Sent(), "P10\r");
    EXPECT_TRUE(controller->MK2RPTT(1));
}

TEST_F(ControllerTest, TheManagerFindsTheOpenControllerAndDropsRepeatedStereoRequests) {
    // Without an open controller port nothing is forwarded.
    EXPECT_FALSE(manager.SetDVK(1, 1));
    EXPECT_FALSE(manager.RecMK2R(1, 1));
    manager.SetActiveRadio(2);
    EXPECT_EQ(Sent(), "");

    // The port has been open since SetUp; setting the protocol is what makes the manager find it.
    controller->SetTwoRadioProtocol("OTRSP");
    manager.SetActiveRadio(2);
    EXPECT_EQ(Sent(), "TX2\r");
    manager.SetStereo(1, true);
    // The repeat is dropped, so the two calls leave a single RX1S; the change back to mono below
    // is sent again.
    manager.SetStereo(1, true);
    EXPECT_EQ(Sent(), "RX1S\r");
    manager.SetStereo(1, false);
    EXPECT_EQ(Sent(), "RX1\r");
    manager.SetOtrsp("?NAME", 1);
    EXPECT_EQ(Sent(), "?NAME\r");
    EXPECT_TRUE(manager.RecMK2R(1, 2));  // OTRSP records nothing, but a controller is there
    EXPECT_EQ(Sent(), "");

    // Two open controller ports: the later one in port order is the controller.
    TestSupport::PtyPair second;
    Platform::CommPort control2;
    control2.SetDeviceName(second.SlaveName());
    control2.SetPortOpen(true);
    TovoPort* later = manager.item(7);
    later->SetIsOtherPort(true);
    later->SetTwoRadioProtocol("MK2R");
    later->SetCommPort(&control2);
    // Both ports serve radio 1 by default, and item 7 comes after item 4, so the manager returns
    // item 7.
    EXPECT_EQ(manager.SerialControlPortFor(1), later);
    manager.SetActiveRadio(1);
    EXPECT_EQ(second.Read(4), "FT1\r");
    EXPECT_EQ(Sent(), "");
    // The OTRSP macro goes only to an OTRSP controller.
    manager.SetOtrsp("RX2", 1);
    // The chosen controller is now the MK2R one, so the manager drops the macro, whereas SetOtrsp
    // called on a port sends without looking at the protocol.
    EXPECT_EQ(second.Read(1, 100), "");
}

TEST_F(ControllerTest, FootswitchOnACOMPortReadsReleasedWhileCWIsSent) {
    // The process id keeps test programs running at the same time from sharing one block.
    CW::SetSharedMemoryName(QStringLiteral("TovoFootswitchTest%1").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(CW::OpenSharedMemory());
    CW::SetCWControlString("Tovo", "", 30, 1, true);  // not sending
    controller->SetFSFunction("Switch Radios");
    control.dsr = true;
    EXPECT_TRUE(controller->IsFSOn(nullptr));
    // The manager answers with the function name of the pressed switch, or an empty string when
    // none is pressed.
    EXPECT_EQ(manager.IsAnyFSOn(nullptr), "Switch Radios");
    CW::gTuneOn = true;  // the Tune carrier counts as sending
    // DSR is still high here, so the tune flag alone makes the switch read as released.
    EXPECT_FALSE(controller->IsFSOn(nullptr));
    CW::gTuneOn = false;
    control.dsr = false;
    EXPECT_EQ(manager.IsAnyFSOn(nullptr), "");
    CW::CloseSharedMemory();
    CW::SetSharedMemoryName(QStringLiteral("Tovo"));
}

class LinesTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::SetPortIO(&io);
        lpt.SetBasePortAddress(888);
        port.SetIsOtherPort(true);
    }
    void TearDown() override {
        // Port I/O is global and points at this fixture's fake, so it is detached before the fake
        // is destroyed.
        Platform::SetPortIO(nullptr);
        ProgramStateTest::TearDown();
    }
    Platform::FakePortIO io;
    PrinterPort lpt;
    // Numbers 0 to 7 are COM ports, so 8 is LPT1.
    TovoPort port{8};
};

TEST_F(LinesTest, AVoiceKeyerKeysItsOwnPTTInPhoneButPin16IsStillCleared) {
    port.SetIsDVK(true);
    port.SetXmit(true, &lpt, true);
    EXPECT_TRUE(io.writes.empty());
    // Release is written even though keying was not, so a pin 16 left high is still cleared. The
    // write goes to 890, the control register at base 888 plus 2, where the bit of value 4 is pin
    // 16.
    port.SetXmit(false, &lpt, true);
    ASSERT_EQ(io.writes.size(), 1u);
    EXPECT_EQ(io.writes[0].address, 890);
    EXPECT_EQ(io.writes[0].value & 4, 0);
    // In CW the voice-keyer port keys pin 16 as any other-port does.
    port.SetXmit(true, &lpt, false);
    ASSERT_EQ(io.writes.size(), 2u);
    EXPECT_EQ(io.writes[1].value & 4, 4);
}

TEST_F(LinesTest, AnLPTFootswitchIsPressedWhenPin15IsLow) {
    port.SetFSFunction("ESM Enter");
    // The status register is base 888 plus 1, and its bit of value 8 is pin 15.
    io.registers[889] = 0x08;  // pin 15 high
    EXPECT_FALSE(port.IsFSOn(&lpt));
    io.registers[889] = 0x00;
    EXPECT_TRUE(port.IsFSOn(&lpt));
    port.SetFSFunction("None");
    // The register still reads low, so it is the function None that disables the switch.
    EXPECT_FALSE(port.IsFSOn(&lpt));
}

}  // namespace
