// Retuning, the part every make shares: the frequency encoders of the binary protocols, the
// checks on the dial frequency (offsets off, floor and ceilings, the band change under CW),
// the manual radio, and the pause a radio needs after some commands.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "platform/comm_port.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/frequency_fixture.h"

namespace {

// Checks the frequency encoders byte for byte, then drives radio objects through their setters and
// looks at three places: the bytes on the recording line, the text and expected frequency in the
// status window, and the radio's own state. Offsets and the last reading are set before a request,
// because they take part in its checks. Writes appear as virtual time advances, so a test moves
// the clock before it compares them. The window keeps its last text, so a test that expects
// silence has to clear it first.
class FrequencySettingTest : public TestSupport::RecordedRadioFixture {};

TEST(FrequencyEncoders, TheWorkedExamplesEncodeAsTheRadiosExpect) {
    struct Case {
        const char* label;
        QByteArray got, expected;
    };
    // IcomBCDByte is called on an object because its frame depends on the model: the IC-735 test
    // below gets four frequency bytes where this radio gets five.
    RadioInterface radio(1);
    // The encoders put the lowest digit pair first. BCDString counts in 10 Hz: 7001.23 kHz is
    // 00700123, sent as 23 01 70 00. The CI-V frame counts in hertz: 14025.12 kHz is 0014025120,
    // sent as 20 51 02 14 00, and 144300.127 loses its last digit to become 0144300120. In the
    // clarifier the third byte is the sign, 00 for plus and FF for minus, after an offset in 10
    // Hz: 9.99 is 0999, sent as 99 09.
    const Case cases[] = {
        {"BCDString 7001.23", RadioInterface::BCDString(7001.23).toLatin1(), QByteArray::fromHex("23017000")},
        {"BCDString 14025", RadioInterface::BCDString(14025).toLatin1(), QByteArray::fromHex("00254001")},
        {"BCDString 1 GHz keeps two leading digits", RadioInterface::BCDString(1296000).toLatin1(),
         QByteArray::fromHex("00006012")},
        {"BCDByte sub VFO", RadioInterface::BCDByte(14025, 0x8A), QByteArray::fromHex("002540018A")},
        {"IcomBCDByte 14025.12 to 5E", radio.IcomBCDByte(14025.12, 5, 0x5E), QByteArray::fromHex("FEFE5EE0052051021400FD")},
        {"IcomBCDByte transfer, 1 Hz dropped", radio.IcomBCDByte(144300.127, 0, 0x88),
         QByteArray::fromHex("FEFE88E0002001304401FD")},
        {"IcomBCDByte below 100 kHz", radio.IcomBCDByte(99.99, 5, 0x5E), QByteArray()},
        {"YaesuClarifierCmd -0.12", RadioInterface::YaesuClarifierCmd(-0.12), QByteArray::fromHex("1200FFFF09")},
        {"YaesuClarifierCmd +0.12", RadioInterface::YaesuClarifierCmd(0.12), QByteArray::fromHex("120000FF09")},
        {"YaesuClarifierCmd 0 counts as minus", RadioInterface::YaesuClarifierCmd(0), QByteArray::fromHex("0000FFFF09")},
        {"YaesuClarifierCmd +9.99", RadioInterface::YaesuClarifierCmd(9.99), QByteArray::fromHex("990900FF09")},
        {"BandSelectCommand 1850", RadioInterface::BandSelectCommand(1850).toLatin1(), "BS00;"},
        {"BandSelectCommand 5357", RadioInterface::BandSelectCommand(5357).toLatin1(), "BS02;"},
        {"BandSelectCommand 50100", RadioInterface::BandSelectCommand(50100).toLatin1(), "BS10;"},
        {"BandSelectCommand 144200", RadioInterface::BandSelectCommand(144200).toLatin1(), "BS11;"},
    };
    // Comparing spaced hex text makes a mismatch readable in the failure message.
    for (const Case& c : cases) EXPECT_EQ(c.got.toHex(' '), c.expected.toHex(' ')) << c.label;
}

TEST_F(FrequencySettingTest, TheIC735FrameCarriesFourBCDBytes) {
    // The model has to be bound first, as it decides the frame length. 7025.5 kHz is 07025500 Hz,
    // sent as 00 55 02 07.
    Bind(left, 320);
    EXPECT_EQ(left->IcomBCDByte(7025.5, 5, 0x04).toHex(' '), QByteArray::fromHex("FEFE04E00500550207FD").toHex(' '));
    EXPECT_EQ(left->IcomBCDString(7025.5).size(), 4);
}

TEST_F(FrequencySettingTest, TheFT817BlockGoesOutAsOneWriteAndRecordsVFOA) {
    Bind(left, 280);
    left->SetTrvrOffset(0);
    // The offset shows up only in the recorded value: the block carries 7074.00 as 00 70 74 00,
    // highest pair first, while VFO A becomes 7074 + 1.5 = 7075.5.
    left->SetDigiOffset(1.5);
    left->SendFT817Frequency(7074.00);
    left->SendFT817Frequency(0.05);  // nothing below 0.1 kHz
    EXPECT_EQ(Writes(), (QList<QByteArray>{QByteArray::fromHex("0070740001")}));
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 7075.5);
}

// What a request is refused with, on the dial frequency after the offsets.
TEST_F(FrequencySettingTest, TheDialFrequencyIsCheckedAfterTheOffsetsComeOff) {
    struct Case {
        const char* label;
        int interfaceType, type;
        double offset, kHz;
        const char* refusal;  // "" when taken
    };
    // The dial frequency is kHz minus offset: 117799 - 116000 = 1799 is refused and 117800 gives
    // 1800, which is taken. The floor itself is allowed, but a request equal to a ceiling is
    // refused. The manual radio gets the same floor check: 51000 - 50000 = 1000.
    const Case cases[] = {
        {"below the floor", 1, 130, 0, 1799.99, "Freq less than 1800, input ignored"},
        {"at the floor", 1, 130, 0, 1800.00, ""},
        {"behind a transverter, dial 1799", 1, 130, 116000, 117799, "Freq less than 1800, input ignored"},
        {"behind a transverter, dial 1800", 1, 130, 116000, 117800, ""},
        {"CI-V at its ceiling", 1, 350, 0, 2000000, "Freq Error, exceeds defined radio"},
        {"Kenwood far above the CI-V ceiling", 1, 130, 0, 2000000, ""},
        {"Kenwood at its ceiling", 1, 130, 0, 90000000, "Freq Error, input ignored"},
        {"manual radio has only the floor", 0, 130, 50000, 51000, "Freq less than 1800, input ignored"},
        {"manual radio behind a transverter", 0, 130, 50000, 51800, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bind(left, c.type, c.interfaceType);
        // Window and radio are shared by the rows, so text and expected frequency are reset;
        // otherwise a refusal from the row before could pass for this one's.
        window.text.clear();
        window.lastRxFreq = 0;
        left->SetTrvrOffset(c.offset);
        // A last reading on the band of the request: the offset stays as set.
        left->SetLastVFOAReading(c.kHz);
        // Zero is a value no accepted request leaves, so finding it afterwards proves that a
        // refused one did not tune the radio.
        left->SetVFOAFrequency(0);
        left->SetFrequency(c.kHz, false, false, false, true);
        EXPECT_EQ(window.text, c.refusal);
        // Holds for refused requests as well: the wish is recorded whether or not the radio is
        // tuned.
        EXPECT_DOUBLE_EQ(left->RequestedFrequency(), c.kHz);
        // Tests the first character, so an empty string counts as taken.
        if (*c.refusal) {
            EXPECT_DOUBLE_EQ(window.lastRxFreq, 0);
            EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 0);
        } else {
            EXPECT_DOUBLE_EQ(window.lastRxFreq, c.kHz) << "the window expects the radio's report";
            // Only interface type 0 is checked for the new frequency, since no radio will report
            // it and the object has to be set directly.
            if (c.interfaceType == 0) {
                EXPECT_DOUBLE_EQ(left->VFOAFrequency(), c.kHz) << "the manual radio is tuned";
            }
        }
    }
}

TEST_F(FrequencySettingTest, TheManualRadioTakesTheFrequencyAndLeavesSplit) {
    left->SetRadioInterfaceType(0);
    left->SetIsSplit(true);
    // A spy counts from its construction, so it is created after the setup and just before the
    // call that must raise exactly one interrupt.
    QSignalSpy interrupts(left.get(), &RadioInterface::RadioInterrupt);
    left->SetFrequency(14025, true, false, false, true);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025);
    EXPECT_FALSE(left->IsSplit());
    EXPECT_EQ(interrupts.count(), 1);

    // A split frequency outside every band is refused; inside one it goes to VFO B with split on.
    left->SetSplitFrequency(14400);
    EXPECT_EQ(window.text, "14400.0 is not within band limits");
    EXPECT_FALSE(left->IsSplit());
    left->SetSplitFrequency(14027);
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 14027);
    EXPECT_TRUE(left->IsSplit());
}

TEST_F(FrequencySettingTest, TheActiveRadioChangesNoBandWhileCWIsSent) {
    left->SetRadioInterfaceType(0);
    // Puts the radio on 20 m while nothing is being sent, so that the 7025 below is a real band
    // change.
    left->SetFrequency(14025, false, false, false, true);
    CW::gTuneOn = true;
    left->SetFrequency(7025, false, false, false, true);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025) << "a band change of the active radio waits";
    EXPECT_EQ(window.text, "Can't QSY while sending") << "and the operator hears why";
    // Cleared so that the empty text at the end proves the later requests raised no message.
    window.text.clear();
    left->SetFrequency(14030, false, false, false, true);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14030) << "within the band it follows";
    right->SetRadioInterfaceType(0);
    // Moves the other radio to 15 m first; without that step the 7025 after it might not be a
    // change of band.
    right->SetFrequency(21025, false, false, false, true);
    right->SetFrequency(7025, false, false, false, true);
    EXPECT_DOUBLE_EQ(right->VFOAFrequency(), 7025) << "the other radio is free";
    EXPECT_EQ(window.text, "");
}

TEST_F(FrequencySettingTest, AHeldPortWritesTheNextCommandOnlyAfterThePause) {
    Bind(left, 181);
    // The usual gap of 40 ms is far below the hold of 300 ms, so a second command that stays away
    // until 300 shows that the hold decides. The clock stands still between the calls, so the hold
    // counts from the first write.
    left->SetOutputMinDelay(40);
    left->Output(RadioCodes::CatCode::FromText("SB1;"));
    left->HoldOutput(300);
    left->Output(RadioCodes::CatCode::FromText("FT1;"));
    time->Advance(299);
    EXPECT_EQ(recorder.writes, (QList<QByteArray>{"SB1;"}));
    time->Advance(1);
    EXPECT_EQ(recorder.writes, (QList<QByteArray>{"SB1;", "FT1;"}));
}

}  // namespace
