// The radio object: set-up from its port's model over a real serial line, the values derived
// from its state and its descriptions.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "platform/comm_port.h"
#include "platform/ini_file.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"

namespace {

using Link = RadioInterface::LinkValues;
constexpr int kText = Platform::comInputModeText;
constexpr int kBytes = Platform::comInputModeBinary;

// Sent() lets held commands go out while it reads.
class RadioObjectTest : public TestSupport::RadioLineFixture {};

TEST_F(RadioObjectTest, LinkValuesPerModel) {
    // The five link values are, in order, the poll interval, InputLen, RThreshold, the input mode
    // and the minimum delay between outputs. The TS-990 set-up in the next test shows it: type 145
    // has {400, 0, 1, kText, 20} here, and there the timer gets 400, RThreshold 1 and
    // OutputMinDelay 20.
    struct Case {
        int type, baud;
        Link link;
    };
    // Speed matters only for some models, so those have two rows. Type 394 needs a delay of 250 at
    // 4800 baud but 60 at 9600, while 397 at 19200 also polls faster, every 200 instead of 250.
    const std::vector<Case> cases = {
        {100, 4800, {500, 0, 1, kText, 75}},   {130, 4800, {500, 0, 1, kText, 75}},
        {199, 4800, {500, 0, 1, kText, 75}},   {101, 4800, {500, 0, 1, kText, 100}},
        {120, 4800, {500, 0, 1, kText, 40}},   {145, 4800, {400, 0, 1, kText, 20}},
        {181, 4800, {300, 0, 1, kBytes, 40}},  {200, 4800, {400, 0, 40, kBytes, 50}},
        {202, 4800, {400, 0, 1, kText, 200}},  {204, 4800, {1500, 0, 1, kBytes, 300}},
        {205, 4800, {500, 0, 75, kBytes, 250}}, {235, 4800, {400, 0, 23, kBytes, 150}},
        {220, 4800, {500, 5, 1, kBytes, 150}}, {225, 4800, {400, 7, 1, kBytes, 150}},
        {230, 4800, {400, 0, 22, kBytes, 150}}, {280, 4800, {300, 0, 1, kBytes, 200}},
        {240, 4800, {500, 0, 36, kBytes, 150}}, {290, 4800, {300, 0, 1, kText, 150}},
        {250, 4800, {500, 1, 1, kText, 150}},  {271, 4800, {270, 0, 1, kBytes, 80}},
        {394, 4800, {250, 1, 1, kBytes, 250}}, {394, 9600, {250, 1, 1, kBytes, 60}},
        {397, 4800, {250, 1, 1, kBytes, 250}}, {397, 19200, {200, 1, 1, kBytes, 50}},
        {399, 9600, {250, 1, 1, kBytes, 60}},  {500, 57600, {80, 0, 1, kText, 80}},
        {510, 4800, {300, 0, 1, kText, 200}},  {525, 4800, {150, 0, 1, kBytes, 50}},
        {540, 4800, {150, 0, 1, kBytes, 50}},  {600, 4800, {300, 0, 1, kText, 150}},
        {610, 4800, {300, 0, 1, kText, 5}},    {625, 4800, {500, 1, 1, kText, 150}},
    };
    for (const Case& c : cases) EXPECT_EQ(RadioInterface::LinkValuesFor(c.type, c.baud), c.link) << c.type << " at " << c.baud;
}

TEST_F(RadioObjectTest, InitializeSetsTheLineUpAndSendsTheStartCommands) {
    ASSERT_TRUE(pty.IsOpen());
    gDualRx = true;
    QTimer poll;
    // The timer is handed over before Initialize, which sets its interval from the link values and
    // starts it.
    left->Settimer(&poll);
    left->SetCommPort(OpenPort(145));  // TS-990
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    EXPECT_EQ(left->name(), "Rig");
    EXPECT_EQ(left->Description(), "Rig");
    EXPECT_EQ(poll.interval(), 400);
    EXPECT_TRUE(poll.isActive());
    EXPECT_EQ(line.InputMode(), kText);
    EXPECT_EQ(line.RThreshold(), 1);
    EXPECT_EQ(left->OutputMinDelay(), 20);
    EXPECT_EQ(Sent(), "FR1;IF;FR0;AI0;SB1;") << "start command, then dual receive";
    EXPECT_TRUE(left->IsDualReceive());

    // The slow Kenwood gets its start commands one by one; without dual receive commands the
    // flag stays off.
    left->SetCommPort(OpenPort(101));
    left->SetRadioInterfaceType(1);
    // gDualRx is still true and the flag was left true by the TS-990, so this run shows that
    // Initialize clears it for a model without such commands.
    left->Initialize(1);
    EXPECT_EQ(Sent(), "FR1;IF;FR0;AI0;");
    EXPECT_FALSE(left->IsDualReceive());

    // A CI-V radio starts with split off (no init command) at its port's address.
    gDualRx = false;
    auto icom = OpenPort(394, "19200");
    // The address has to be set before Initialize, because the queued start commands are built
    // with it: 7A is the third byte of both frames below.
    icom->SetIcomCode(0x7A);
    left->SetCommPort(icom);
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    // Nothing goes on the shared bus directly: the start commands wait in the queue.
    ASSERT_TRUE(left->CmdManager());
    // A fatal check, since item() is read next. Items count from 1, so the two commands are
    // item(1) and item(2).
    ASSERT_EQ(left->CmdManager()->count(), 2);
    // For these frames the CommandType is the command byte after the two addresses: 0x0F is 15,
    // and 0x07 in the second frame is 7.
    EXPECT_EQ(left->CmdManager()->item(1)->CommandType, 15);
    EXPECT_EQ(left->CmdManager()->item(1)->CommandString.toHex(' '), "fe fe 7a e0 0f 00 fd");
    EXPECT_EQ(left->CmdManager()->item(2)->CommandType, 7);
    EXPECT_EQ(left->CmdManager()->item(2)->CommandString.toHex(' '), "fe fe 7a e0 07 c0 fd");
    EXPECT_EQ(line.InputLen(), 1);
    // At 19200 baud this model keeps the 60 of its 9600 row; the shorter delay of 50 belongs to
    // type 397.
    EXPECT_EQ(left->OutputMinDelay(), 60);
    EXPECT_EQ(left->PollInterval(), 250);

    // The FT-847 says goodbye before its port closes.
    left->SetCommPort(OpenPort(220));
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    // Drains the start commands, so that the read after ClosePort sees nothing but the closing
    // bytes.
    Sent();
    left->ClosePort();
    EXPECT_EQ(pty.Read(5).toHex(' '), "00 00 00 00 80");
    EXPECT_FALSE(line.PortOpen());
}

TEST_F(RadioObjectTest, ClosedLineOrNoPortMakesAManualRadio) {
    // Both settings are stored per radio number and must be in the file before Initialize(2) reads
    // them. The offset is written with a decimal comma: "116000,5" comes back as 116000.5.
    Platform::IniFile(gIniFilePath).Write("Radio", "OffsetRadio 2", "116000,5");
    Platform::IniFile(gIniFilePath).Write("Radio", "IsRadioCodec 2", "True");
    // This port has a model but is never given a line, which is enough for Initialize to fall back
    // to interface type 0.
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(130);
    right->SetCommPort(port);
    right->SetRadioInterfaceType(1);
    // Split is switched on first, so that finding it off afterwards proves Initialize cleared it.
    right->SetIsSplit(true);
    right->Initialize(2);
    EXPECT_EQ(right->RadioInterfaceType(), 0);
    EXPECT_EQ(right->name(), "Manual");
    EXPECT_EQ(right->Description(), "Manual - B");
    EXPECT_FALSE(right->IsSplit());
    EXPECT_DOUBLE_EQ(right->TrvrOffset(), 116000.5);
    EXPECT_TRUE(right->IsRadioCodec());
    EXPECT_EQ(RadioCodes::Codes(2).PollCode.ToText(), "IF;FA;FB;AG0;") << "the port's model still sets the slots";

    // Without a port there is no model either: the slots filled from type 130 a moment ago must be
    // emptied, not left over.
    right->SetCommPort(nullptr);
    right->Initialize(2);
    EXPECT_TRUE(RadioCodes::Codes(2).PollCode.IsUnset());
    EXPECT_FALSE(right->IsRadioCode(RadioCodes::Codes(2).TXCode));
}

TEST_F(RadioObjectTest, FrequenciesOfTheVfos) {
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(130);
    left->SetCommPort(port);
    left->SetVFOAFrequency(14025);
    left->SetRadioInterfaceType(1);
    left->SetIsVFOA(false);
    EXPECT_EQ(left->Frequency(), 14025) << "an unset VFO B takes VFO A's value";
    EXPECT_EQ(left->VFOBFrequency(), 14025);
    left->SetVFOBFrequency(14030);
    EXPECT_EQ(left->Frequency(), 14030);
    // No Initialize follows, so Frequency() must ask the port for its model at each call. VFO B is
    // still selected and holds 14030, yet the answer is VFO A's 14025.
    port->SetRadioType(270);  // reports on VFO A whichever is selected
    EXPECT_EQ(left->Frequency(), 14025);

    // The second VFO of one rig: receives and transmits on B; its other VFO is A in split.
    right->SetRadioInterfaceType(3);
    right->SetVFOAFrequency(7000);
    right->SetVFOBFrequency(7010);
    EXPECT_EQ(right->Frequency(), 7010);
    EXPECT_EQ(right->TXFreq(), 7010);
    EXPECT_EQ(right->SplitFrequency(), 7010);
    right->SetIsSplit(true);
    EXPECT_EQ(right->SplitFrequency(), 7000);

    // The dial frequency for the digital engines takes the offsets off by sideband.
    left->SetIsVFOA(true);
    left->SetTrvrOffset(116000);
    left->SetMode("USB");
    // In USB the offset is subtracted: 130200 - 116000 = 14200. AM gives 0 instead of a frequency.
    left->SetVFOAFrequency(130200);
    EXPECT_EQ(left->RadioFrequency(), 14200);
    left->SetMode("AM");
    EXPECT_EQ(left->RadioFrequency(), 0);
    // The offset of 116000 is still set, but Band() and MHz() work on the VFO reading itself: 1830
    // kHz is band 1.8 and, cut to whole megahertz, 1.
    left->SetVFOAFrequency(1830);
    EXPECT_EQ(left->Band(), 1.8);
    EXPECT_EQ(left->MHz(), 1);
}

TEST_F(RadioObjectTest, StatusTexts) {
    left->SetRadioInterfaceType(2);
    left->Setname("K3");
    left->SetMode("CW");
    left->SetVFOAFrequency(14025.5);
    left->SetVFOBFrequency(14027);
    left->SetIsSplit(true);
    left->SetIsRITOn(true);
    left->SetRITFrequency(0.25);
    // The RIT is shown with its sign and two decimals, and the other VFO appears in brackets only
    // while split is on.
    EXPECT_EQ(left->FullDescription(), "14025.50+0.25 (14027.00) CW K3 VFO A ");
    left->SetIsSplit(false);
    left->SetRITFrequency(-1);
    EXPECT_EQ(left->FullDescription(), "14025.50-1.00 CW K3 VFO A ");
    left->SetIsRITOn(false);
    // At these microwave frequencies the band's wavelength replaces the kHz figure, whereas
    // StatusDescription below still prints the plain number.
    left->SetVFOAFrequency(1296000);
    EXPECT_EQ(left->FullDescription(), "23 cm CW K3 VFO A ");
    left->SetVFOAFrequency(47088000);
    EXPECT_EQ(left->FullDescription(), "6.4 mm CW K3 VFO A ");
    EXPECT_EQ(left->StatusDescription(),
              "Radio # 1\r\nK3 VFO A\r\nSplit: False\r\nVFOA: 47088000\r\nVFOB: 14027\r\nIsVFOA: True\r\n");

    // A muted receiver keeps its gain; a zero microphone level is no reading.
    left->SetAFGain(40);
    left->SetAFGain(0);
    EXPECT_TRUE(left->Mute());
    EXPECT_EQ(left->AFGain(), 40);
    left->SetMicLevel(30);
    left->SetMicLevel(0);
    EXPECT_EQ(left->MicLevel(), 30);
}

TEST_F(RadioObjectTest, CwSpeedComesFromAndGoesToTheSettings) {
    Platform::IniFile(gIniFilePath).Write("CW", "CW Speed 2", "28");
    EXPECT_EQ(right->CWSpeed(), 28);
    right->SetCWSpeed(33);
    // A second IniFile object reads the value back, so the speed must have reached the file; the
    // empty default would show up if the key were absent.
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("CW", "CW Speed 2", ""), "33");
}

TEST_F(RadioObjectTest, MakeActiveRadioSwapsUnlessActiveOrSendingCW) {
    // SetUp made the left radio active, so a swap would be visible here.
    right->MakeActiveRadio();
    EXPECT_EQ(station.ActiveRadio(), left) << "no keying block: CW counts as being sent";
    ASSERT_TRUE(CW::OpenSharedMemory());
    // With the block open and this control string set, CW no longer counts as being sent and the
    // same call now swaps.
    CW::SetCWControlString("Tovo", "", 30, 1, true);
    right->MakeActiveRadio();
    EXPECT_EQ(station.ActiveRadio(), right);
    // Calling it on the radio that is already active must not toggle back to the left one.
    right->MakeActiveRadio();
    EXPECT_EQ(station.ActiveRadio(), right);
    left->MakeActiveRadio();
    EXPECT_EQ(station.ActiveRadio(), left);
    // The first expectation of this test needs the block closed, so it is not left open at the
    // end.
    CW::CloseSharedMemory();
}

}  // namespace
