// Mode, split and transmit of a radio: the mode command chosen by make, bandwidth and text,
// the CI-V queue, split by command or by the transmit VFO, PTT by CAT command against the
// station's hardware PTT lines.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/support/pty_pair.h"
#include "tests/radio/frequency_fixture.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;

// Puts back the globals that these tests change. gPortManager is pointed at a manager local to one
// test, and a reverse CW flag left on would change the mode commands of the next.
class ModeTransmitTest : public TestSupport::RecordedRadioFixture {
protected:
    void TearDown() override {
        gIsReverseCW[1] = false;
        gPortManager = nullptr;
        RecordedRadioFixture::TearDown();
    }
};

TEST_F(ModeTransmitTest, SetModeSendsTheCommandOfTheModeOnceAndStoresItInUpperCase) {
    Bind(left, 130);
    QSignalSpy changes(left.get(), &RadioInterface::ModeChange);
    // "SSB" is resolved by the frequency of VFO A: 7050 gives LSB and 10100 gives USB, and SetMode
    // returns the resolved text.
    left->SetVFOAFrequency(7050);
    EXPECT_EQ(left->SetMode("SSB", false, true), "LSB");
    left->SetVFOAFrequency(10100);
    EXPECT_EQ(left->SetMode("SSB", false, true), "USB");
    // The returned text keeps the caller's spelling, while the stored mode is in upper case.
    EXPECT_EQ(left->SetMode("cw", false, true), "cw");
    EXPECT_EQ(left->Mode(), "CW");
    left->SetMode("CW", false, true);  // the same mode again: nothing
    left->SetMode("CW", true, true);   // forced: once more
    left->SetMode("FAX", false, true);
    EXPECT_EQ(Writes(), (QList<QByteArray>{SlotOf(&RadioCodeSet::LSBModeCode), SlotOf(&RadioCodeSet::USBModeCode),
                                           SlotOf(&RadioCodeSet::CWModeCode), SlotOf(&RadioCodeSet::CWModeCode)}));
    EXPECT_EQ(left->Mode(), "FAX") << "a mode without a command is still taken";
    // Six calls less the unforced repeat: a forced repeat and a mode without a command both
    // announce a change.
    EXPECT_EQ(changes.count(), 5);

    // Reverse CW turns only the exact text "CW" into "CW-R".
    gIsReverseCW[1] = true;
    left->SetMode("USB", false, true);
    left->SetMode("cw", false, true);
    EXPECT_EQ(left->Mode(), "CW");
    // The stored mode is already CW, yet this is no repeat: the text becomes CW-R before it is
    // compared with the stored mode.
    left->SetMode("CW", false, true);
    EXPECT_EQ(left->Mode(), "CW-R");
}

TEST_F(ModeTransmitTest, ACIVModeGoesIntoTheQueueAheadOfTheReadsItWouldMeet) {
    Bind(left, 394);
    auto queue = std::make_shared<RadioCommandManager>();
    left->SetCmdManager(queue);
    left->SetIsBandwidthNarrow(true);
    // Four entries are waiting. The new mode replaces the old one of type 6 and removes the reads
    // of types 4 and 3, while the frequency of type 5 stays ahead of it.
    queue->Add(5, "frequency");
    queue->Add(6, "old mode");
    queue->Add(4, "read mode");
    queue->Add(3, "read frequency");
    left->SetMode("USB", false, true);
    ASSERT_EQ(queue->count(), 2);
    // Items are counted from 1.
    EXPECT_EQ(queue->item(1)->CommandType, 5);
    EXPECT_EQ(queue->item(2)->CommandType, 6);
    // The type alone could not tell the new entry from the old one, so the command is compared as
    // well. With narrow bandwidth USB takes the SSB narrow slot.
    EXPECT_EQ(queue->item(2)->CommandString, SlotOf(&RadioCodeSet::SSBNarrowCode));
    EXPECT_TRUE(Writes().isEmpty());

    // Without the queue the command goes out at once; wide bandwidth takes the wide slot.
    left->SetIsBandwidthNarrow(false);
    // The last argument false bypasses the queue even though one is set.
    left->SetMode("LSB", false, false);
    EXPECT_EQ(Writes(), (QList<QByteArray>{SlotOf(&RadioCodeSet::LSBWideCode)}));
}

TEST_F(ModeTransmitTest, TheSecondVFOOfAYaesuMarksItsListCommands) {
    gSO2R = false;
    gSO2V = true;
    auto port = Bind(left, 270, 2);
    // Both radio objects write to one port, as main (type 2) and second VFO (type 3) of the same
    // rig. Radio 2 needs its own code set, which the direct set-up call below provides.
    right->SetCommPort(port);
    right->SetRadioInterfaceType(3);
    RadioCodes::SetUpRadioCodes(270, 2);
    QByteArray marked = SlotOf(&RadioCodeSet::CWModeCode, 2);
    // Guards the access to the fourth byte.
    ASSERT_EQ(marked.size(), 5);
    // The second VFO's command differs from the main's only in the high bit of its fourth byte;
    // 0x02, for instance, would become 0x82.
    marked[3] = char(marked[3] | 0x80);
    right->SetMode("CW", false, true);
    left->SetMode("CW", false, true);
    EXPECT_EQ(Writes(), (QList<QByteArray>{marked, SlotOf(&RadioCodeSet::CWModeCode, 1)}));
}

TEST_F(ModeTransmitTest, SplitIsACommandOrAMoveOfTheTransmitVFO) {
    struct Case {
        const char* label;
        int type;
        bool vfoA, on;
        // A pointer to the slot and not its bytes: the codes depend on the make, so they are
        // looked up only after that case's Bind.
        CatCode RadioCodeSet::*sent;
    };
    const Case cases[] = {
        {"FT-450 on VFO A: transmit on B", 202, true, true, &RadioCodeSet::TxVFOBCode},
        {"FT-450 on VFO B: transmit on A", 202, false, true, &RadioCodeSet::TxVFOACode},
        {"FT-450 off on VFO A", 202, true, false, &RadioCodeSet::TxVFOACode},
        {"TS-940 has split commands", 140, true, true, &RadioCodeSet::SplitOnCode},
        {"TS-940 off", 140, false, false, &RadioCodeSet::SplitOffCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.writes.clear();
        Bind(left, c.type);
        // This decides the route. With a split command the rig gets on or off whichever VFO is
        // active. Without one, split on moves transmit to the other VFO and split off brings it
        // back to the active one, so off on VFO A sends TxVFOA.
        ASSERT_EQ(RadioCodes::Codes(1).SplitOnCode.HasCommand(), c.type == 140);
        left->SetIsVFOA(c.vfoA);
        left->SetSplit(c.on);
        EXPECT_EQ(Writes(), (QList<QByteArray>{SlotOf(c.sent)}));
        EXPECT_EQ(left->IsSplit(), c.on);
    }

    // A CI-V radio queues it; the second VFO of a rig with a sub receiver undoes the main's split.
    gSO2R = false;
    gSO2V = true;
    auto port = Bind(left, 394, 2);
    auto queue = std::make_shared<RadioCommandManager>();
    // The two objects share one queue, so a command from either lands in the same order of
    // sending.
    left->SetCmdManager(queue);
    right->SetCmdManager(queue);
    right->SetCommPort(port);
    right->SetRadioInterfaceType(3);
    RadioCodes::SetUpRadioCodes(394, 2);
    ASSERT_TRUE(RadioCodes::Codes(2).DualRxOnCode.HasCommand());
    // Asking for split on the second VFO queues a split-off command, yet the split flag is set on
    // both objects: the flag is the request, not the command sent.
    right->SetSplit(true);
    ASSERT_EQ(queue->count(), 1);
    EXPECT_EQ(queue->item(1)->CommandType, 15);
    EXPECT_EQ(queue->item(1)->CommandString, SlotOf(&RadioCodeSet::SplitOffCode, 2));
    EXPECT_TRUE(left->IsSplit()) << "both objects of the rig";
}

// A serial control that records what its DTR and RTS lines are told.
class XmitLinePort : public Platform::CommPort {
public:
    QStringList lines;

protected:
    int ReadLines() const override { return 0; }
    // Records each call, repeats included, so the test can tell a line set once from one set
    // twice.
    void WriteLine(Platform::ModemLine line, bool on) override {
        lines << QStringLiteral("%1=%2").arg(line == Platform::LineDTR ? "DTR" : "RTS").arg(on ? 1 : 0);
    }
};

TEST_F(ModeTransmitTest, PTTGoesByCATCommandOrByTheHardwareLines) {
    gSO2R = false;
    TovoPortManager manager;
    for (int n = 0; n <= 10; ++n) manager.Add(std::make_shared<TovoPort>(n));
    gPortManager = &manager;
    XmitLinePort pttLine;
    TestSupport::PtyPair pttPty;
    // A pseudo-terminal gives the control a real device to open.
    pttLine.SetDeviceName(pttPty.SlaveName());
    pttLine.SetPortOpen(true);
    TovoPort* ptt = manager.item(3);
    ptt->SetCommPort(&pttLine);
    // The PTT line sits on port 3, apart from the radio's CAT port. Only DTR has a function, so
    // the table expects no RTS entries.
    ptt->SetIsOtherPort(true);
    ptt->SetDTRFunction("PTT");

    // Bits that combine into one number per case: Cw | Both is 17, and each setter below tests its
    // own bit.
    enum Option { Cw = 1, Ssb = 2, Digital = 4, Acc = 8, Both = 16, Codec = 32 };
    struct Case {
        const char* label;
        int type, interfaceType;
        const char* mode;
        int options;
        QList<bool> calls;  // SetXmit(true/false) in order
        QList<CatCode RadioCodeSet::*> sent;
        QStringList lines;
    };
    // A repeated request sends no second CAT command, but the lines differ. They are set again for
    // a manual radio and for CW keyed both ways, and only once for SSB without CAT PTT. For the
    // Orion the CAT option changes nothing and the lines key it. A codec or the accessory jack
    // changes only the transmit command; in the codec case that also ends transmission, the
    // ordinary RXCode does it.
    const Case cases[] = {
        {"Kenwood CW by CAT: a repeated request does nothing", 130, 1, "CW", Cw, {true, true, false},
         {&RadioCodeSet::TXCode, &RadioCodeSet::RXCode}, {}},
        {"Kenwood CW by CAT and lines", 130, 1, "CW", Cw | Both, {true, true},
         {&RadioCodeSet::TXCode}, {"DTR=1", "DTR=1"}},
        {"Orion CW keys itself: lines only", 500, 1, "CW", Cw, {true}, {}, {"DTR=1"}},
        {"Kenwood SSB without CAT PTT: lines, once", 130, 1, "USB", Cw, {true, true, false}, {}, {"DTR=1", "DTR=0"}},
        {"TS-590 SSB through its codec", 120, 1, "USB", Ssb | Codec, {true, false},
         {&RadioCodeSet::VoiceCodecOnCode, &RadioCodeSet::RXCode}, {}},
        {"TS-590 SSB without the codec", 120, 1, "LSB", Ssb, {true}, {&RadioCodeSet::TXCode}, {}},
        {"TS-480 RTTY on the accessory jack", 118, 1, "RTTY", Acc | Digital, {true}, {&RadioCodeSet::DataTXCode}, {}},
        {"TS-990 digital through its codec", 145, 1, "PSK", Digital | Codec, {true},
         {&RadioCodeSet::VoiceCodecOnCode}, {}},
        {"Kenwood digital by CAT", 130, 1, "RTTY", Digital, {true}, {&RadioCodeSet::TXCode}, {}},
        {"Orion digital: lines only", 500, 1, "RTTY", Digital, {true}, {}, {"DTR=1"}},
        {"manual radio: lines every time", 130, 0, "CW", Cw, {true, true}, {}, {"DTR=1", "DTR=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.writes.clear();
        // The line control outlives the cases, so its record must start empty for each.
        pttLine.lines.clear();
        auto cat = Bind(left, c.type, c.interfaceType);
        cat->SetIsPTTviaRadioCw(c.options & Cw);
        cat->SetIsPTTviaRadioSsb(c.options & Ssb);
        cat->SetIsPTTviaRadioDigital(c.options & Digital);
        cat->SetIsDigitalAccPtt(c.options & Acc);
        cat->SetIsHdwAndSoftPtt(c.options & Both);
        left->SetIsRadioCodec(c.options & Codec);
        left->SetMode(QString::fromLatin1(c.mode));
        // Some cases end transmitting. Starting from receive makes the first SetXmit(true) a real
        // change and not a repeat.
        left->SetisRX(true);
        for (bool on : c.calls) left->SetXmit(on);
        QList<QByteArray> expected;
        // The slots are resolved here because Bind has just chosen this case's make.
        for (auto slot : c.sent) expected << SlotOf(slot);
        EXPECT_EQ(Writes(), expected);
        EXPECT_EQ(pttLine.lines, c.lines);
        // The state follows the last request whichever route carried it, so each case needs at
        // least one call.
        EXPECT_EQ(left->isRX(), !c.calls.back());
    }
}

}  // namespace
