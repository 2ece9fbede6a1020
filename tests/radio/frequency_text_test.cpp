// Retuning the radios with text and short byte commands (Kenwood, Elecraft, Flex, Ten-Tec,
// Alinco): the bytes each sends for a frequency and for a split frequency, the VFO, split,
// dual-receive and active-radio state it leaves, and the pause the K3 needs.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "tests/radio/frequency_fixture.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using TextSlot = CatCode RadioCodeSet::*;

// One expected write: literal bytes, or the command of a slot of radio 1.
struct TextPiece {
    QByteArray bytes;
    // When set, the slot wins and bytes stays empty. It is resolved only in Expected, so a table
    // can be written before its model is bound.
    TextSlot slot = nullptr;
    // Not explicit, so that a braced list can mix texts, byte arrays and slots. A text ends at its
    // first zero byte, which is why frames containing one, like the Jupiter's 2A 41 00, are given
    // as QByteArray.
    TextPiece(const char* text) : bytes(text) {}  // NOLINT
    TextPiece(const QByteArray& b) : bytes(b) {}  // NOLINT
    TextPiece(TextSlot s) : slot(s) {}            // NOLINT
};

// Lets a table list its expected writes as pieces and turns them into bytes after the row's model
// has been bound.
class FrequencyTextTest : public TestSupport::RecordedRadioFixture {
protected:
    void SetUp() override {
        RecordedRadioFixture::SetUp();
        gTransceiverTimeout[1] = gTransceiverTimeout[2] = 0;
    }
    QList<QByteArray> Expected(const QList<TextPiece>& pieces, int radioNr = 1) const {
        QList<QByteArray> out;
        for (const TextPiece& p : pieces) out << (p.slot ? SlotOf(p.slot, radioNr) : p.bytes);
        return out;
    }
    // The polls that follow some retunes are not part of the comparison.
    QList<QByteArray> FirstWrites(qsizetype n) { return Writes().mid(0, n); }
};

TEST_F(FrequencyTextTest, EachMakeSendsItsFrequencyCommandAndMovesTransmitWhenAsked) {
    struct Case {
        const char* label;
        int type;
        bool vfoA, split, makeActive, dualRxAlwaysOn;
        double kHz;
        QList<TextPiece> sent;
        // The object's flags right after the call, which may lag behind the rig: the Omni VII row
        // sends the split-off code and still expects split true, while the Orion row clears the
        // flag at once.
        bool vfoAAfter, splitAfter;
        bool polls = false;
    };
    // Each make has its own number form. Kenwood and Flex take eleven digits of hertz, so 14025 is
    // 00014025000. The Orion takes megahertz with five decimals, so 7040.5 is 07.04050. The
    // Jupiter takes hertz as four binary bytes, highest first: 7040500 is 00 6B 6D F4.
    const Case cases[] = {
        {"K3 on VFO A, not split, stays where it is", 181, true, false, false, false, 14025, {"FA00014025000;"}, true, false},
        {"K3 with dual receive always on in SO2R", 181, true, false, false, true, 14025,
         {"FA00014025000;", &RadioCodeSet::DualRxOnCode}, true, false},
        {"TS-480 split, made active: receive and transmit on VFO A", 118, true, true, true, false, 14025,
         {"FA00014025000;", &RadioCodeSet::RxVFOACode, &RadioCodeSet::TxVFOACode}, true, true},
        {"TS-480 not split, made active: VFO A is already both", 118, true, false, true, false, 14025,
         {"FA00014025000;"}, true, false},
        {"TS-2000 receiving on VFO B", 130, false, false, false, false, 7040.5, {"FB00007040500;"}, false, false},
        {"Flex on VFO A", 611, true, false, false, false, 21025.25, {"ZZFA00021025250;"}, true, false},
        {"Orion above the SSB sub-band: nothing", 500, true, true, true, false, 14400, {}, true, true},
        {"Orion on VFO A while split: receive on A, split off", 500, true, true, false, false, 7040.5,
         {"*AF07.04050\r", &RadioCodeSet::RxVFOACode}, true, false},
        {"Eagle on VFO B, then a poll", 510, false, false, false, false, 14025, {"*BF14.02500\r"}, false, false, true},
        {"Jupiter 7040.5 on VFO A, then a poll", 520, true, false, false, false, 7040.5,
         {QByteArray::fromHex("2A41006B6DF40D")}, true, false, true},
        {"Omni VII made active leaves split", 525, true, true, true, false, 14025,
         {QByteArray::fromHex("2A4100D601280D"), &RadioCodeSet::SplitOffCode}, true, true, true},
        {"DX-77 on VFO A names VFO B", 600, true, false, false, false, 14025, {"AL0B00014025000\r"}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One recorder serves all the rows. It is cleared before Bind, so a write made by the
        // binding itself would also count.
        recorder.writes.clear();
        Bind(left, c.type);
        gDualRx = c.dualRxAlwaysOn;
        left->SetIsVFOA(c.vfoA);
        left->SetIsSplit(c.split);
        // Starts with dual receive off, so that the true expected in the K3 row must come from the
        // retune.
        left->SetIsDualReceive(false);
        left->SetLastVFOAReading(c.kHz);
        left->SetFrequency(c.kHz, c.makeActive, false, false, true);
        const QList<QByteArray> expected = Expected(c.sent);
        EXPECT_EQ(FirstWrites(expected.size()), expected);
        // Has to follow the line above, because FirstWrites is what moves the clock; before it, a
        // poll that is still due would be missed.
        EXPECT_EQ(recorder.writes.size() > expected.size(), c.polls) << "a poll follows";
        EXPECT_EQ(left->IsVFOA(), c.vfoAAfter);
        EXPECT_EQ(left->IsSplit(), c.splitAfter);
        if (c.dualRxAlwaysOn) {
            EXPECT_TRUE(left->IsDualReceive());
        }
        // A row that sends nothing leaves the radio untuned, so there is no new frequency to look
        // for. Otherwise the VFO in use after the call must hold it.
        if (!c.sent.isEmpty()) {
            EXPECT_DOUBLE_EQ(c.vfoAAfter ? left->VFOAFrequency() : left->VFOBFrequency(), c.kHz);
        }
    }
}

TEST_F(FrequencyTextTest, TheK3TakesThreeHundredMillisecondsAfterDualReceive) {
    gDualRx = true;
    Bind(left, 181);
    left->SetFrequency(14025, false, false, false, true);
    // A third command is needed to make the pause visible: the frequency and the dual-receive code
    // are out by 299 ms, and this one follows at 300.
    left->Output(CatCode::FromText("FB;"));
    time->Advance(299);
    EXPECT_EQ(recorder.writes, Expected({"FA00014025000;", &RadioCodeSet::DualRxOnCode}));
    time->Advance(1);
    EXPECT_EQ(recorder.writes.size(), 3);

    // The TS-990 takes its commands without the pause.
    recorder.writes.clear();
    Bind(left, 145);
    left->SetFrequency(14026, false, false, false, true);
    left->Output(CatCode::FromText("FB;"));
    // Advancing by zero runs only what is due at this instant, so finding all three writes shows
    // that nothing was held.
    time->Advance(0);
    EXPECT_EQ(recorder.writes, Expected({"FA00014026000;", &RadioCodeSet::DualRxOnCode, "FB;"}));
}

// One rig worked as two radios: radio 2 is its second VFO.
class FrequencyTextSO2VTest : public FrequencyTextTest {
protected:
    // The flags are set after the base setup so that they override anything it chose.
    void SetUp() override {
        FrequencyTextTest::SetUp();
        gSO2R = false;
        gSO2V = true;
    }
    // Both radios get the same port object, left as the main VFO (type 2) and right as the second
    // (type 3). Bind fills the command slots of radio 1 only, so those of radio 2 are set up
    // separately.
    void BindRig(int type) {
        auto port = Bind(left, type, 2);
        right->SetCommPort(port);
        right->SetRadioInterfaceType(3);
        RadioCodes::SetUpRadioCodes(type, 2);
    }
};

TEST_F(FrequencyTextSO2VTest, TheSecondVFOTakesTransmitAndBecomesActive) {
    // Flex with diversity on: diversity goes off before transmit moves; dual receive was
    // tested while diversity was still on.
    BindRig(610);
    // Without a command in this slot the expected list would contain an empty entry, so the test
    // stops here instead of failing confusingly later.
    ASSERT_TRUE(RadioCodes::Codes(2).DiversityOffCode.HasCommand());
    right->SetIsDiversity(true);
    right->SetLastVFOBReading(14030);
    right->SetFrequency(14030, true, false, false, true);
    // The slots are read from radio 2, the one being tuned. The order counts: frequency, diversity
    // off, transmit to VFO B.
    EXPECT_EQ(Writes(), Expected({"ZZFB00014030000;", &RadioCodeSet::DiversityOffCode, &RadioCodeSet::TxVFOBCode}, 2));
    EXPECT_FALSE(right->IsDiversity());
    EXPECT_FALSE(right->IsDualReceive());
    EXPECT_FALSE(right->IsVFOA());
    EXPECT_EQ(station.ActiveRadio(), right) << "the tuned VFO is now the active radio";

    // A Kenwood selects receive and transmit on VFO B.
    recorder.writes.clear();
    // The first half left right active, so the roles are put back; otherwise the last check would
    // hold without the Kenwood doing anything.
    station.SetActiveRadio(left);
    station.SetSecondRadio(right);
    BindRig(130);
    right->SetFrequency(14031, true, false, false, true);
    EXPECT_EQ(Writes(), Expected({"FB00014031000;", &RadioCodeSet::RxVFOBCode, &RadioCodeSet::TxVFOBCode}, 2));
    EXPECT_EQ(station.ActiveRadio(), right);
}

TEST_F(FrequencyTextSO2VTest, ASplitFrequencyOnTheSecondVFOCopiesTheModeToTheMainVFO) {
    BindRig(130);
    // The two modes differ on purpose, so that the copy from the second VFO to the main one can be
    // seen in both the bytes and left's state.
    left->SetMode(QStringLiteral("USB"));
    right->SetMode(QStringLiteral("CW"));
    right->SetSplitFrequency(14027);
    // The mode command goes out between selecting VFO A and returning to VFO B, so it falls on the
    // main VFO. It comes from radio 1's slots, while the VFO selections come from radio 2's.
    EXPECT_EQ(Writes(), (QList<QByteArray>{"FA00014027000;", SlotOf(&RadioCodeSet::RxVFOACode, 2),
                                           SlotOf(&RadioCodeSet::CWModeCode, 1), SlotOf(&RadioCodeSet::RxVFOBCode, 2),
                                           SlotOf(&RadioCodeSet::TxVFOACode, 2)}));
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_FALSE(right->IsSplit()) << "the next poll tells";
}

TEST_F(FrequencyTextTest, ASplitFrequencyGoesToTheOtherVFOInTheMakesForm) {
    struct Case {
        const char* label;
        int type;
        QList<TextPiece> sent;
        // Some makes leave the flag false until a poll reports split; the Orion, Argonaut and
        // DX-77 rows expect it true at once.
        bool split;
    };
    // Left receives on VFO A, so the frequency goes to B. For the Argonaut 14027000 Hz is 00 D6 08
    // F8 in binary, of which the frame carries the last three bytes.
    const Case cases[] = {
        {"TS-2000", 130, {"FB00014027000;", &RadioCodeSet::TxVFOBCode}, false},
        {"TS-940 switches split on", 140, {"FB00014027000;", &RadioCodeSet::SplitOnCode}, false},
        {"K3", 181, {"FB00014027000;", &RadioCodeSet::TxVFOBCode}, false},
        {"Flex", 610, {"ZZFB00014027000;", &RadioCodeSet::TxVFOBCode}, false},
        {"Orion", 500, {"*BF14.02700\r", &RadioCodeSet::SplitOnCode}, true},
        {"Argonaut", 540, {QByteArray::fromHex("2A4200D608F80D"), &RadioCodeSet::SplitOnCode}, true},
        {"DX-77", 600, {"AL0A14027000\r", &RadioCodeSet::SplitOnCode}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.writes.clear();
        Bind(left, c.type);
        // The rows share left, so a true left by the row before could otherwise pass for this
        // row's result.
        left->SetIsSplit(false);
        left->SetLastVFOAReading(14025);
        left->SetSplitFrequency(14027);
        const QList<QByteArray> expected = Expected(c.sent);
        EXPECT_EQ(FirstWrites(expected.size()), expected);
        EXPECT_EQ(left->IsSplit(), c.split);
    }
}

}  // namespace
