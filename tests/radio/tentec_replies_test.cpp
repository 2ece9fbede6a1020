// The Ten-Tec and Alinco replies as the receive path hands them on: the Orion's tuning-knob
// steps sent back once the line is quiet, its VFO assignment rewriting the split and VFO
// commands, the Eagle's, the binary frames of the Jupiter family, and the DX-77's status.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/globals.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "tests/radio/frequency_fixture.h"

namespace {

using RadioCodes::CatCode;

// Feeds single replies, as already framed bytes, to a bound radio and checks the state, signals
// and commands that come out. Reply() goes straight to the interpreter, so no serial line takes
// part. State carries over within a test: an assignment reply decides how a later receiver reply
// is read, and last readings, transverter offset and active radio are set before the reply that
// depends on them. Commands sent in answer land in the fixture's recorder.
class TenTecRepliesTest : public TestSupport::RecordedRadioFixture {
protected:
    void Reply(const QByteArray& reply) { left->InterpretResponse(reply); }
};

TEST_F(TenTecRepliesTest, TheOrionSendsTheKnobStepsBackAfterTheOutstandingReply) {
    Bind(left, 500);
    left->Output(CatCode::FromText("?AF\r"));  // a poll waits for its answer
    Writes();
    Reply("@PV3");
    Reply("@PV2");
    EXPECT_EQ(recorder.writes, (QList<QByteArray>{"?AF\r"})) << "the poll's answer is still due";
    time->Advance(10);
    Reply("@AF14025000");
    Reply("@PV1");
    // The steps add up while the poll is outstanding: 3 + 2 + 1 = 6 steps of 10 Hz go out as one
    // +60, not as three commands.
    EXPECT_EQ(recorder.writes, (QList<QByteArray>{"?AF\r", "*A+60\r"}));
    Reply("@PV-2");
    EXPECT_EQ(recorder.writes.last(), "*A-20\r") << "the sum started again from 0";

    // The second VFO of one rig leaves the knob to the main VFO object.
    left->SetRadioInterfaceType(3);
    const qsizetype before = recorder.writes.size();
    Reply("@PV4");
    EXPECT_EQ(recorder.writes.size(), before);
}

TEST_F(TenTecRepliesTest, TheOrionsVFOAssignmentRewritesItsCommandsAndSetsSplit) {
    Bind(left, 500);
    // Held by reference, so the checks below see the slots as each assignment reply rewrites them.
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(1);
    left->SetIsVFOA(true);
    Reply("@KVABA");  // main on A, sub on B, transmit on A
    EXPECT_FALSE(left->IsSplit());
    EXPECT_EQ(codes.SplitOnCode.ToText(), "*KVABB\r");
    EXPECT_EQ(codes.RxVFOACode.ToText(), "*KVABA\r");
    EXPECT_EQ(codes.TxVFOBCode, codes.RxVFOBCode);
    // The same @UCMS is read through the last assignment: with main on A and sub on B it means
    // dual receive, and after @KVAAB, with both on A, it means diversity.
    Reply("@UCMS");
    EXPECT_TRUE(left->IsDualReceive());
    EXPECT_FALSE(left->IsDiversity());

    Reply("@KVAAB");  // transmit on B while receiving on A
    EXPECT_TRUE(left->IsSplit());
    // The first two letters keep the receivers where the radio reported them; the last one, the
    // transmit VFO, makes the split.
    EXPECT_EQ(codes.SplitOnCode.ToText(), "*KVAAB\r");
    Reply("@UCMS");
    EXPECT_FALSE(left->IsDualReceive());
    EXPECT_TRUE(left->IsDiversity());

    // Split belongs to the active radio only.
    station.SetActiveRadio(right);
    // Split is still on from the earlier @KVAAB, so this reply has to clear it, not merely fail to
    // set it.
    Reply("@KVAAB");
    EXPECT_FALSE(left->IsSplit());

    Reply("@RMM3");
    EXPECT_EQ(left->Mode(), "CW-R");
    Reply("@RMR-120");
    EXPECT_DOUBLE_EQ(left->RITFrequency(), -0.12);
    EXPECT_TRUE(left->IsRITOn());
    Reply("Version 3.032x7");
    EXPECT_EQ(left->RadioID(), " 3.032x7");
    Reply("@XYZ");
    EXPECT_EQ(window.text, "@XYZ Unknown response.");
}

TEST_F(TenTecRepliesTest, TheEagleReadsSplitFromTheTransmitVFO) {
    Bind(left, 510);
    // Starts on B, so the A found after the reply must come from the reply.
    left->SetIsVFOA(false);
    Reply("@KVAAB");
    EXPECT_TRUE(left->IsVFOA());
    EXPECT_TRUE(left->IsSplit());
    QSignalSpy changes(left.get(), &RadioInterface::ModeChange);
    Reply("@RMM1");
    Reply("@RMM1");
    EXPECT_EQ(left->Mode(), "LSB");
    EXPECT_EQ(changes.count(), 1);
    // The last reading is on the reply's band, so the reply is no change of band. 7040500 Hz is
    // 7040.5 kHz, and the offset of 0.5 makes it 7041.
    left->SetLastVFOBReading(7000);
    left->SetTrvrOffset(0.5);
    Reply("@BF7040500");
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 7041);
}

TEST_F(TenTecRepliesTest, TheJupiterFamilyReadsItsBinaryFrames) {
    struct Case {
        const char* label;
        int type;
        QByteArray frame;
        double vfoA;
        bool split;
        const char* mode;
    };
    // The frequency frame is a letter, four bytes with the high one first, and a carriage return:
    // 006B6DF4 hex is 7040500 Hz, or 7040.5 kHz.
    const Case cases[] = {
        {"Jupiter VFO A, no offsets", 520, QByteArray::fromHex("41006B6DF40D"), 7040.5, false, "USB"},
        {"Jupiter split", 520, QByteArray::fromHex("4E010D"), 0, true, "USB"},
        {"Jupiter CW-R", 520, "M55\r", 0, false, "CW-R"},
        {"Jupiter unknown mode", 520, "M77\r", 0, false, "USB"},
        {"Omni VII split off", 525, QByteArray::fromHex("4F000D"), 0, false, "USB"},
        {"Argonaut split is a character", 540, "O1\r", 0, true, "USB"},
        {"Argonaut binary split is not", 540, QByteArray::fromHex("4F010D"), 0, false, "USB"},
        {"Argonaut knows no CW-R", 540, "M55\r", 0, false, "USB"},
        {"Argonaut LSB", 540, "M22\r", 0, false, "LSB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bind(left, c.type);
        // Were this offset added, 7040.5 would read 123040.5. The values after it are a fixed
        // start, so a frame the type does not know must leave 0, no split and USB.
        left->SetTrvrOffset(116000);
        left->SetVFOAFrequency(0);
        left->SetIsSplit(false);
        left->SetMode(QStringLiteral("USB"));
        Reply(c.frame);
        EXPECT_DOUBLE_EQ(left->VFOAFrequency(), c.vfoA);
        EXPECT_EQ(left->IsSplit(), c.split);
        EXPECT_EQ(left->Mode(), c.mode);
    }
}

TEST_F(TenTecRepliesTest, TheDX77StatusGivesBothVFOsAndTheMode) {
    Bind(left, 600);
    left->SetLastVFOAReading(14000);
    left->SetLastVFOBReading(7000);
    left->SetMode(QStringLiteral("USB"));
    QSignalSpy changes(left.get(), &RadioInterface::ModeChange);
    const QByteArray status = "AL3H00000" "03" "00" "0014025000" "0007040500" "\r";
    ASSERT_EQ(status.size(), 34);
    // Only the closing carriage return is cut off, and still neither frequency nor mode may be
    // taken.
    Reply(status.left(33));
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 0) << "a short status is dropped";
    EXPECT_EQ(left->Mode(), "USB");
    Reply(status);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025);
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 7040.5);
    EXPECT_EQ(left->Mode(), "CW");
    EXPECT_EQ(changes.count(), 1);

    // Receiving on VFO B, the first frequency is VFO B's.
    left->SetIsVFOA(false);
    Reply("AL3H00000" "00" "00" "0007041000" "0014026000" "\r");
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 7041);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14026);
    EXPECT_EQ(left->Mode(), "LSB");

    Reply("AL3ISPLTON\r");
    EXPECT_TRUE(left->IsSplit());
    Reply("AL3GxxVFOAxx\r");
    EXPECT_TRUE(left->IsVFOA());
}

}  // namespace
