// The CI-V reply side: the field decoders, which frames concern the program and what each
// one sets, the answers that tell the command queue, the limit on radio events while a radio
// is tuned in transceive operation, and a scripted radio on a pseudo-terminal followed poll
// by poll.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <vector>

#include "core/globals.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/radio/virtual_time.h"
#include "tests/support/civ_radio.h"

namespace {

// The decoders are called here as static functions on bare hex text, so no radio, port or queue
// has to exist.
TEST(CivDecoders, FrequencyRitAndTransceiveFrames) {
    struct Freq {
        const char* digits;
        double kHz;
    };
    // The digit pairs come lowest first. 20 51 02 14 00 is read backwards as 00 14 02 51 20, which
    // is 14025120 Hz or 14025.12 kHz. A letter ends the number of its own pair only: 1A counts as
    // 1, so 00 1A 02 14 00 gives 14020100 Hz, not a carry into the next pair.
    for (const Freq& c : std::vector<Freq>{{"0050021400", 14025.0},
                                           {"2051021400", 14025.12},
                                           {"0000052801", 128050.0},   // 1.28 GHz: the fifth byte counts
                                           {"00500214", 14025.0},      // four bytes
                                           {"0C50021400", 14025.0},    // a hex letter ends a pair's number
                                           {"001A021400", 14020.1}}) {
        EXPECT_DOUBLE_EQ(RadioInterface::DecodeIcomFrequency(c.digits), c.kHz) << c.digits;
    }
    struct Rit {
        const char* digits;
        double kHz;
    };
    // Two pairs of offset in Hz, lowest first, then a sign pair where 01 means negative. 25 99 01
    // is 9925 Hz with the sign set, thus -9.925 kHz.
    for (const Rit& c : std::vector<Rit>{{"500101", -0.150}, {"500100", 0.150}, {"259901", -9.925}, {"000000", 0}}) {
        EXPECT_DOUBLE_EQ(RadioInterface::DecodeIcomRitFreq(c.digits), c.kHz) << c.digits;
    }
    struct Transceive {
        const char* frame;
        bool is;
    };
    // The first row is the accepted shape: destination 00, command 00, five frequency bytes and
    // the FD end mark. The rows after it depart from that shape, so a loosened check shows up as a
    // wrong true.
    for (const Transceive& c : std::vector<Transceive>{{"FEFE007A000050021400FD", true},
                                                       {"FEFEE07A000050021400FD", false},  // to us: an answer
                                                       {"FEFE007A00005002140000", false},  // no end mark
                                                       {"FEFE007A0100FD", false},          // a mode frame
                                                       {"FEFE00040000500214FD", false}}) {  // four bytes
        EXPECT_EQ(RadioInterface::IsTransceiveFrame(c.frame), c.is) << c.frame;
    }
}

// Feeds whole frames as hex text straight into InterpretResponse, so what a frame sets is tested
// apart from how bytes are collected on the line.
class CivRepliesTest : public TestSupport::RadioLineFixture {
public:
    // The table rows set the station up through these.
    using RadioLineFixture::left;
    using RadioLineFixture::right;
    using RadioLineFixture::station;

protected:
    // Radio 1 as that model on its own port, set to 14000 kHz USB with a 1 kHz digital offset.
    void Bind(int type) {
        // A new radio for every row, so that data mode, split, RIT and the last readings of one
        // row cannot leak into the next. The station must be given the new object as well, or it
        // would go on using the one before.
        left = std::make_shared<RadioInterface>(1);
        station.Setleftradio(left);
        station.SetActiveRadio(left);
        BindLeft(type);
        // With this offset in USB a frequency on the air is one kHz above the one in the frame:
        // 14025 in a reply is expected as 14026, and the 14001 set below stands for a dial at
        // 14000.
        left->SetDigiOffset(1);
        left->SetMode("USB");
        // The last reading and VFO A start on the same band as most frames in the table, so a
        // single reading of 14025 is taken at once. The 7025 row has to send its frame twice.
        left->SetLastVFOAReading(14001);
        left->SetVFOAFrequency(14001);
    }
    // The frames go in the order given, which matters for rows where an earlier frame changes how
    // a later one is read, such as data mode before mode.
    void Feed(const QStringList& frames, const std::shared_ptr<RadioInterface>& radio = {}) {
        for (const QString& f : frames) (radio ? radio : left)->InterpretResponse(f.toLatin1());
    }
};

TEST_F(CivRepliesTest, WhatEachFrameSets) {
    struct Row {
        const char* label;
        int type;
        QStringList frames;
        std::function<void(RadioInterface&)> check;
        // Runs after Bind and before the frames, and gets the whole fixture because some rows need
        // the station or the other radio too.
        std::function<void(CivRepliesTest&)> setup = {};
    };
    const std::vector<Row> rows = {
        {"a read reply: VFO A with the offsets", 394, {"FEFEE05E030050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14026); }},
        {"a new band is taken at its second reading", 394, {"FEFEE05E030050020700FD", "FEFEE05E030050020700FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 7026); }},
        {"the bus copy of our own command is ignored", 394, {"FEFE5EE0050050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14001); }},
        {"a transceive frequency frame is taken", 394, {"FEFE005E000050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14026); }},
        {"a transceive mode frame is ignored", 394, {"FEFE005E010302FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "USB"); }},
        {"a field shorter than the radio's is ignored", 394, {"FEFEE05E0300500214FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14001); }},
        {"the IC-735 ignores a five-byte field", 320, {"FEFEE004030050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14001); }},
        {"the IC-735 reads four bytes", 320, {"FEFEE0040300500214FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14026); }},
        {"mode 0x0C reads as 0: LSB, wide filter", 394, {"FEFEE05E040C01FD"},
         [](RadioInterface& r) {
             // The same pair rule as in the frequency decoder: the letter ends the number, so 0C
             // gives 0, which is LSB. Bind left the radio in USB, so LSB can only come from this
             // frame.
             EXPECT_EQ(r.Mode(), "LSB");
             EXPECT_FALSE(r.IsBandwidthNarrow());
         }},
        {"mode 0x1A reads as 1: USB", 304, {"FEFEE058040302FD", "FEFEE058041A01FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "USB"); }},
        {"CW with the narrow filter", 394, {"FEFEE05E040302FD"},
         [](RadioInterface& r) {
             // Mode byte 03 is CW and filter byte 02 is narrow on this model; the Omni VI row
             // below needs 03 for the same result.
             EXPECT_EQ(r.Mode(), "CW");
             EXPECT_TRUE(r.IsBandwidthNarrow());
         }},
        {"the Omni VI's narrow filter is 3", 399, {"FEFEE004040303FD"},
         [](RadioInterface& r) { EXPECT_TRUE(r.IsBandwidthNarrow()); }},
        {"data mode on: mode 1 is AFSK-R, mode 0 AFSK", 394, {"FEFEE05E1A0601FD", "FEFEE05E040101FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "AFSK-R"); }},
        {"data mode on, then off again", 394,
         {"FEFEE05E1A0601FD", "FEFEE05E040001FD", "FEFEE05E1A0600FD", "FEFEE05E040001FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "LSB"); }},
        {"a radio without a data-mode read forgets it", 304, {"FEFEE0581A0601FD", "FEFEE058040101FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "USB"); }},
        {"the IC-7200 reads its data mode at sub-command 4", 393, {"FEFEE0761A040101FD", "FEFEE076040001FD"},
         [](RadioInterface& r) { EXPECT_EQ(r.Mode(), "AFSK"); }},
        {"RIT 50 01 01 is -0.150 kHz, and switched on", 397, {"FEFEE06A2100500101FD", "FEFEE06A210101FD"},
         [](RadioInterface& r) {
             // Two frames are needed: sub-command 00 of command 21 carries the offset and its
             // sign, sub-command 01 the on/off state. 50 01 reads as 0150 Hz.
             EXPECT_DOUBLE_EQ(r.RITFrequency(), -0.150);
             EXPECT_TRUE(r.IsRITOn());
         }},
        {"the AF level", 394, {"FEFEE05E14010128FD"}, [](RadioInterface& r) { EXPECT_EQ(r.AFGain(), 128); }},
        {"split on a radio that reads it", 394, {"FEFEE05E0F01FD"}, [](RadioInterface& r) { EXPECT_TRUE(r.IsSplit()); }},
        {"split on a radio that does not read it", 304, {"FEFEE0580F01FD"},
         [](RadioInterface& r) { EXPECT_FALSE(r.IsSplit()); }},
        {"split reads inverted for radio 2 on the sub receiver", 394, {"FEFEE05E0F00FD"},
         [](RadioInterface& r) { EXPECT_TRUE(r.IsSplit()); },
         [](CivRepliesTest& t) {
             // One radio shared by two VFOs, with radio 2 the active one. In this state a split
             // byte of 00 is expected to read as split on.
             gSO2R = false;
             gSO2V = true;
             t.left->SetRadioInterfaceType(2);
             t.station.SetActiveRadio(t.right);
         }},
        {"in split the transmit VFO's report is not VFO A", 304, {"FEFEE058030000001400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOAFrequency(), 14005); },
         [](CivRepliesTest& t) {
             // The frame carries 14000, which becomes 14001 with the offset and so equals VFO B.
             // During split such a reading is the transmit VFO, and VFO A must keep its 14005.
             t.left->SetIsSplit(true);
             t.left->SetVFOBFrequency(14001);
             t.left->SetVFOAFrequency(14005);
             t.left->SetLastVFOAReading(14005);
         }},
        {"the IC-775 takes VFO B while the poll counter is below 12", 390, {"FEFEE046030050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOBFrequency(), 14026); },
         [](CivRepliesTest& t) {
             // This row and the next differ only in the counter, 11 against 12, and so pin the
             // exact limit. VFO B of a newly bound radio is 0, which is what the second row
             // expects to find untouched.
             t.left->SetRadioInterfaceType(2);
             t.left->SetIsVFOA(false);
             t.left->SetIcomCnt(11);
         }},
        {"... and not from 12 on", 390, {"FEFEE046030050021400FD"},
         [](RadioInterface& r) { EXPECT_DOUBLE_EQ(r.VFOBFrequency(), 0); },
         [](CivRepliesTest& t) {
             t.left->SetRadioInterfaceType(2);
             t.left->SetIsVFOA(false);
             t.left->SetIcomCnt(12);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Bind(row.type);
        if (row.setup) row.setup(*this);
        Feed(row.frames);
        row.check(*left);
        // The setup steps may have changed these globals. They are put back after each row, since
        // the next Bind does not reset them.
        gSO2R = true;
        gSO2V = false;
    }
}

TEST_F(CivRepliesTest, WhichAnswersTellTheQueue) {
    struct Row {
        const char* label;
        const char* frame;
        bool sentAgain;
        // Type 1 is a radio that owns its queue. Type 3 is the second VFO of a shared rig, whose
        // answers must not touch the command in flight.
        int interfaceType = 1;
    };
    const std::vector<Row> rows = {
        {"a plain refusal", "FEFEE07AFAFD", true},
        {"a refusal with data", "FEFEE07AFA00FD", true},
        {"an answer of a command this side does not read", "FEFEE07A150201FD", true},
        {"a plain OK", "FEFEE07AFBFD", false},
        {"a frequency answer", "FEFEE07A030050021400FD", false},
        {"the bus copy of the command itself", "FEFE7AE0050050021400FD", false},
        {"the second VFO of one rig leaves the queue to the main VFO", "FEFEE07AFAFD", false, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Bind(394);
        left->SetRadioInterfaceType(row.interfaceType);
        auto queue = left->CmdManager();
        ASSERT_TRUE(queue);
        while (queue->count() > 0) queue->RemoveCmd(queue->item(1)->CommandType);
        // The text never reaches a decoder; only type 5 matters, because it makes this a set
        // command with retries left.
        queue->Add(5, "set");
        // TimerPop takes the command off the queue and keeps it as the one in flight. After the
        // frame is fed, a count of 1 therefore means it was put back to be sent again.
        ASSERT_TRUE(queue->TimerPop(&line));
        Feed({row.frame});
        EXPECT_EQ(queue->count(), row.sentAgain ? 1 : 0);
        // Once answered, a later report finds nothing in flight.
        if (!row.sentAgain && row.interfaceType == 1 && QByteArray(row.frame).startsWith("FEFEE0")) {
            // A good answer must have cleared the command in flight, so this report has nothing to
            // put back. The bus copy and the second VFO are left out of this check: neither counts
            // as an answer, so their command is still in flight.
            queue->GotBadResponse();
            EXPECT_EQ(queue->count(), 0);
        }
        pty.Read(1, 50);
    }
}

// A radio tuned in transceive operation: 50 frames in one second.
TEST_F(CivRepliesTest, ATuningBurstRaisesAtMostOneEventPer200Ms) {
    TestSupport::VirtualTime vt{station};
    Bind(394);
    // Without the offset the reported frequencies equal those in the frames, so the last one can
    // be compared with 14004.9 directly.
    left->SetDigiOffset(0);
    left->SetLastVFOAReading(14000);
    std::vector<qint64> at;
    std::vector<double> told;
    QObject::connect(left.get(), &RadioInterface::RadioInterrupt, [&] {
        // Records the virtual time and the frequency the radio holds at the moment of the event,
        // so the gaps can be checked without depending on the speed of the machine.
        at.push_back(vt.now);
        told.push_back(left->VFOAFrequency());
    });
    // Fifty steps of 100 Hz, 20 ms apart: the frames run from 14000.0 to 14004.9 kHz and take 1000
    // ms of virtual time.
    for (int i = 0; i < 50; ++i) {
        const QByteArray hz = TestSupport::CivRadio::Bcd(14000000 + 100 * i, 5).toHex().toUpper();
        left->InterpretResponse("FEFE007A00" + hz + "FD");
        vt.Advance(20);
    }
    ASSERT_FALSE(at.empty());
    // Gaps must be longer than 200 ms, so the tightest series is 0, 201, 402, 603 and 804; a sixth
    // event could not come before 1005.
    EXPECT_LE(at.size(), 5u);
    // The last step is told once the interval is over.
    vt.Advance(200);
    // The final step may have fallen inside a closed interval. It must still be told later, or
    // listeners would stay on an old frequency after the dial stops; this adds one event at most,
    // hence the limit of 6 below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty() && told.back() == 14004.9; }, 1000));
    EXPECT_LE(at.size(), 6u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 200) << "event " << i;
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14004.9);
}

// An IC-7800 of ours on the pty, polled as the running program polls it.
class CivRadioFollowTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        left->Settimer(&poll);
        gTransceiverTimeout[1] = 0;
        // Both connections are tied to the radio that exists now. A test of this class must keep
        // this object and not replace it as Bind does above, or the new radio would get no bytes
        // and framed would stop counting.
        QObject::connect(&line, &Platform::CommPort::OnComm, left.get(), [this] { left->OnComm(); });
        QObject::connect(left.get(), &RadioInterface::ReplyFramed, [this](const QByteArray&) { ++framed; });
    }
    // One poll tick, until the radio's echo and answer are in.
    void Tick() {
        // Taken before the write, so that a quick echo is not missed. Advancing by the current
        // poll interval lets the gap between commands pass, so the tick writes its command instead
        // of holding it.
        const int before = framed;
        vt.Advance(poll.interval());
        left->TimerPop();
        // Each command brings two frames: its own copy from the bus and the radio's answer, be it
        // data, OK or refusal. Waiting for both keeps the next tick from running ahead of the
        // answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return framed >= before + 2; }, 1000)) << "no echo and answer";
    }
    QTimer poll;
    TestSupport::VirtualTime vt{station};
    // Counts echoes and answers alike and is never reset, so Tick compares it with its earlier
    // value.
    int framed = 0;
};

TEST_F(CivRadioFollowTest, TheRadioIsFollowedAndARefusedSetIsSentAgain) {
    // The code table, the port and the scripted radio must all name the same address, 6A, and the
    // first two are set before Initialize.
    RadioCodes::IcomAddress[1] = 0x6A;
    auto port = OpenPort(397);
    port->SetIcomCode(0x6A);
    left->SetCommPort(port);
    left->SetRadioInterfaceType(1);
    left->Initialize(1);
    auto queue = left->CmdManager();
    ASSERT_TRUE(queue);
    while (queue->count() > 0) queue->RemoveCmd(queue->item(1)->CommandType);  // the start-up split off
    TestSupport::CivRadio radio(pty, 0x6A);
    radio.SetFrequency(14025120);
    radio.SetMode(0x01, 0x02);
    radio.SetDataMode(1);
    // Possible only because the start-up command was removed from the queue above; it would have
    // been written first and switched split off again.
    radio.SetSplit(true);
    radio.SetRit(-150, true);
    radio.SetAFLevel(128);
    // A tick writes one command, and frequency, mode, data mode, split, RIT and AF level each need
    // a read of their own, so several ticks pass before all of them have been asked for.
    for (int i = 0; i < 16; ++i) Tick();
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14025.12);
    EXPECT_EQ(left->Mode(), "AFSK-R") << "USB with the data mode on";
    EXPECT_TRUE(left->IsBandwidthNarrow());
    EXPECT_TRUE(left->IsSplit());
    EXPECT_DOUBLE_EQ(left->RITFrequency(), -0.150);
    EXPECT_TRUE(left->IsRITOn());
    EXPECT_EQ(left->AFGain(), 128);

    // The operator turns the dial with transceive on.
    QSignalSpy interrupts(left.get(), &RadioInterface::RadioInterrupt);
    // Longer than the 200 ms limit on radio events, so the dial change is not held back by an
    // earlier one.
    vt.Advance(300);
    radio.SendTransceive(14030000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left->VFOAFrequency() == 14030; }, 2000));
    EXPECT_GE(interrupts.count(), 1);

    // A set the radio refuses once: its own echo changes nothing, the queue sends it again.
    const QByteArray set = QByteArray::fromHex("FEFE6AE005") + TestSupport::CivRadio::Bcd(14010000, 5) + '\xFD';
    radio.Refuse(0x05, 1);
    // Adding a set drops the reads that wait, so this command is the one the next tick writes.
    left->CmdManager()->Add(5, set);
    Tick();
    EXPECT_EQ(radio.ReceivedCount(0x05), 1);
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14030) << "the echo of our own command is not a reading";
    EXPECT_EQ(radio.Frequency(), 14030000);
    // The refused command was put back ahead of any read, so a single tick is enough for the
    // second write, which the radio accepts.
    Tick();
    EXPECT_EQ(radio.ReceivedCount(0x05), 2) << "the refused set went again";
    EXPECT_EQ(radio.Frequency(), 14010000);
    // These ticks show that no third write follows, and they also give the poll time to read the
    // frequency: 14010 reaches VFO A from the radio's answer to a read, not from the set itself.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(radio.ReceivedCount(0x05), 2) << "accepted: not a third time";
    EXPECT_DOUBLE_EQ(left->VFOAFrequency(), 14010);
}

}  // namespace
