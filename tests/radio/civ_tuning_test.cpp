// Retuning a CI-V radio: what SetFrequency and SetSplitFrequency put into the command queue,
// and the VFO, split and dual-receive state they leave, per model and station mode.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/civ_radio.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;

// Binds one or two radio objects to a CI-V model, retunes one of them and compares everything left
// in the command queue, in order, with the expected pairs of type and bytes. Each table row passes
// through Bind, which empties the queue, then OnBand, then the call under test, so only what that
// call queued remains. Rows share the same radio objects, station and global mode flags, so a row
// has to set or undo whatever could reach the next one. The queue is read before anything is sent,
// and the radio objects' own state is checked beside it.
class CivTuningTest : public TestSupport::RadioLineFixture {
public:
    // The table rows set the station up through these.
    using RadioLineFixture::left;
    using RadioLineFixture::right;
    using RadioLineFixture::station;

protected:
    // A global outlives the fixture object, so clearing it here keeps a dual-receive setting out
    // of the next test.
    void TearDown() override {
        gDualRx = false;
        RadioLineFixture::TearDown();
    }
    // Radio 1 as that model on its own port (SO2R) or radio 1 and 2 as the two VFOs of it
    // (SO2V), at the model's default address, with nothing queued.
    void Bind(int type, bool so2v) {
        // Both flags are written on each call, because a row may follow one of the other mode: the
        // IC-735 row wants SO2R back after the SO2V rows of the IC-775.
        gSO2R = !so2v;
        gSO2V = so2v;
        auto port = OpenPort(type);
        // Frequency() builds its expected frames with the same default address, so the two agree
        // only while both take it from DefaultIcomAddress.
        port->SetIcomCode(RadioCodes::DefaultIcomAddress(type));
        left->SetCommPort(port);
        // Interface type 1 is a radio on its own port. Types 2 and 3 are the main and the second
        // VFO of one rig, which is why right gets the same port object below.
        left->SetRadioInterfaceType(so2v ? 2 : 1);
        left->Initialize(1);
        if (so2v) {
            right->SetCommPort(port);
            right->SetRadioInterfaceType(3);
            right->Initialize(2);
        }
        // Items count from 1, so each pass takes the type of the first command and removes by that
        // type. The loop ends only because each removal shortens the queue. Emptying it also drops
        // what an earlier row left behind.
        auto queue = left->CmdManager();
        while (queue->count() > 0) queue->RemoveCmd(queue->item(1)->CommandType);
    }
    // Both radios' VFOs on the band of the request: without a keying program CW counts as
    // being sent, which holds back a band change of the active radio.
    void OnBand(double kHz) {
        for (const auto& r : {left, right}) {
            // The queue is not emptied again after this, so the comparison relies on these setters
            // changing the stored frequencies without queueing a command.
            r->SetVFOAFrequency(kHz);
            r->SetVFOBFrequency(kHz);
        }
    }
    // The queue as (type, bytes) pairs.
    std::vector<std::pair<int, QByteArray>> Queue() const {
        std::vector<std::pair<int, QByteArray>> out;
        // Reads left's queue even for rows that tune right, since in SO2V the commands of both
        // VFOs are expected there. Pairs let a single comparison cover type, bytes and order.
        for (const auto& c : *left->CmdManager()) out.emplace_back(c->CommandType, c->CommandString);
        return out;
    }
    // The slot is a pointer to member, so one function can read any code of a radio's set. The
    // rows leave nr at 1, also when right is the radio being tuned.
    static QByteArray Slot(CatCode RadioCodeSet::*slot, int nr = 1) { return (RadioCodes::Codes(nr).*slot).Data(); }
    // A CI-V frequency frame of ours, built here from the radio's side of the bus.
    static QByteArray Frequency(int type, int command, qint64 hz) {
        // The payload is whole hertz: 14025.12 kHz in the first row is passed as 14025120. Two
        // digits go into a byte, so the four bytes of type 320 hold eight digits, up to 99999999
        // Hz, and the five bytes of the others hold ten.
        const int address = RadioCodes::DefaultIcomAddress(type);
        return QByteArray("\xFE\xFE", 2) + char(address) + '\xE0' + char(command) +
               TestSupport::CivRadio::Bcd(hz, type == 320 ? 4 : 5) + '\xFD';
    }
};

TEST_F(CivTuningTest, SetFrequencyQueues) {
    struct Row {
        const char* label;
        int type;
        bool so2v;
        double band;  // where both radios are before
        // Runs after Bind and OnBand, so it can override what they set.
        std::function<void(CivTuningTest&)> setup;
        std::function<void(CivTuningTest&)> act;
        // A function rather than a value, because the table is built before any row is bound. It
        // is called after act and so reads the slots as they stand for the model of its own row.
        std::function<std::vector<std::pair<int, QByteArray>>()> expected;
        std::function<void(CivTuningTest&)> check;
    };
    const std::vector<Row> rows = {
        {"IC-7600 own port, focus on window 1: the main band and the frame only", 394, false, 14000,
         [](CivTuningTest& t) { t.station.SetFocusWindowNr(1); },
         [](CivTuningTest& t) { t.left->SetFrequency(14025.12, false, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::MainBandCode)},
                                                             {5, Frequency(394, 5, 14025120)}}; },
         [](CivTuningTest& t) {
             // The object already holds the new frequency although the frame is still waiting in
             // the queue; no answer from the radio is needed for it.
             EXPECT_TRUE(t.left->IsVFOA());
             EXPECT_DOUBLE_EQ(t.left->VFOAFrequency(), 14025.12);
         }},
        {"IC-7600, focus on window 2 outside SO2R: back to the sub band", 394, false, 7000,
         [](CivTuningTest& t) {
             // Bind has just switched SO2R on for this row, so it has to be switched off here. The
             // loop clears gSO1V at the end of the row, and the next Bind rewrites gSO2R.
             gSO2R = false;
             gSO1V = true;
             t.station.SetFocusWindowNr(2);
         },
         [](CivTuningTest& t) { t.left->SetFrequency(7025, false, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::MainBandCode)},
                                                             {5, Frequency(394, 5, 7025000)},
                                                             {7, Slot(&RadioCodeSet::SubBandCode)}}; },
         [](CivTuningTest& t) { EXPECT_FALSE(t.left->IsVFOA()); }},
        {"IC-706 as the second VFO, made active: VFO B, the frame, split off", 304, true, 14000,
         [](CivTuningTest& t) {
             t.station.SetFocusWindowNr(2);
             t.left->SetIsSplit(true);
         },
         [](CivTuningTest& t) { t.right->SetFrequency(14030, true, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::RxVFOBCode)},
                                                             {5, Frequency(304, 5, 14030000)},
                                                             {15, Slot(&RadioCodeSet::SplitOffCode)}}; },
         [](CivTuningTest& t) {
             // Split was switched on through left and the request went through right, yet both
             // objects have to agree, as they stand for two VFOs of one rig.
             for (const auto& r : {t.left, t.right}) {
                 EXPECT_FALSE(r->IsSplit());
                 EXPECT_FALSE(r->IsVFOA());
             }
             EXPECT_DOUBLE_EQ(t.right->VFOBFrequency(), 14030);
             EXPECT_EQ(t.station.ActiveRadio(), t.right) << "the swap rule";
         }},
        {"IC-775 second VFO: split, copy, the frame, back to VFO A", 390, true, 3500,
         [](CivTuningTest& t) { t.station.SetFocusWindowNr(2); },
         [](CivTuningTest& t) { t.right->SetFrequency(3525, false, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{15, Slot(&RadioCodeSet::SplitOnCode)},
                                                             {7, Slot(&RadioCodeSet::VFOAtoBCode)},
                                                             {5, Frequency(390, 5, 3525000)},
                                                             {7, Slot(&RadioCodeSet::RxVFOACode)}}; },
         [](CivTuningTest& t) {
             // Only right was tuned, but VFO B belongs to the shared rig, so left has to record
             // the same frequency.
             EXPECT_DOUBLE_EQ(t.right->VFOBFrequency(), 3525);
             EXPECT_DOUBLE_EQ(t.left->VFOBFrequency(), 3525);
         }},
        {"IC-775 main VFO with transmit following: the frame, split off, dual receive off", 390, true, 21000,
         [](CivTuningTest& t) { t.station.SetFocusWindowNr(1); },
         [](CivTuningTest& t) { t.left->SetFrequency(21025, true, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{5, Frequency(390, 5, 21025000)},
                                                             {15, Slot(&RadioCodeSet::SplitOffCode)},
                                                             {7, Slot(&RadioCodeSet::DualRxOffCode)}}; },
         [](CivTuningTest& t) { EXPECT_FALSE(t.right->IsDualReceive()); }},
        {"the IC-735 frame carries four bytes", 320, false, 7000, [](CivTuningTest&) {},
         [](CivTuningTest& t) { t.left->SetFrequency(7025, false, false, false, false); },
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::RxVFOACode)},
                                                             {5, Frequency(320, 5, 7025000)}}; },
         [](CivTuningTest&) {}},
        {"two quick retunes replacing the queued frequency leave the second", 304, false, 14000, [](CivTuningTest&) {},
         [](CivTuningTest& t) {
             // With the last argument true, a request replaces the frequency command still queued.
             // The frame for 14025 disappears and the one for 14026 stands at the end, while the
             // type 7 selection of each call stays: 7, 7, 5.
             t.left->SetFrequency(14025, false, false, false, true);
             t.left->SetFrequency(14026, false, false, false, true);
         },
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::RxVFOACode)},
                                                             {7, Slot(&RadioCodeSet::RxVFOACode)},
                                                             {5, Frequency(304, 5, 14026000)}}; },
         [](CivTuningTest&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Bind(row.type, row.so2v);
        station.SetActiveRadio(left);
        // Has to come before setup and act: a request for another band than the stored one would
        // be held back on the active radio.
        OnBand(row.band);
        row.setup(*this);
        row.act(*this);
        EXPECT_EQ(Queue(), row.expected());
        row.check(*this);
        // Bind does not touch split or gSO1V, so without these resets the state of one row would
        // be the starting point of the next.
        left->SetIsSplit(false);
        right->SetIsSplit(false);
        gSO1V = false;
    }
}

// Each row asks for a split frequency of 14030 with both radios on 14000. The expected frames
// carry command 0, where those of SetFrequency carry 5.
TEST_F(CivTuningTest, SetSplitFrequencyQueues) {
    struct Row {
        const char* label;
        int type;
        bool so2v;
        // Picks right, the second VFO, as the radio that gets the request; otherwise it is left.
        bool second;
        std::function<std::vector<std::pair<int, QByteArray>>()> expected;
    };
    const std::vector<Row> rows = {
        {"IC-7600 own port", 394, false, false,
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::RxVFOBCode)},
                                                             {5, Frequency(394, 0, 14030000)},
                                                             {7, Slot(&RadioCodeSet::RxVFOACode)},
                                                             {15, Slot(&RadioCodeSet::SplitOnCode)}}; }},
        {"IC-7600 second VFO: split off on the sub receiver", 394, true, true,
         [] { return std::vector<std::pair<int, QByteArray>>{{7, Slot(&RadioCodeSet::RxVFOACode)},
                                                             {5, Frequency(394, 0, 14030000)},
                                                             {7, Slot(&RadioCodeSet::RxVFOBCode)},
                                                             {15, Slot(&RadioCodeSet::SplitOffCode)}}; }},
        {"IC-775 main VFO", 390, true, false,
         [] { return std::vector<std::pair<int, QByteArray>>{{15, Slot(&RadioCodeSet::SplitOnCode)},
                                                             {7, Slot(&RadioCodeSet::VFOAtoBCode)},
                                                             {5, Frequency(390, 0, 14030000)},
                                                             {7, Slot(&RadioCodeSet::RxVFOACode)}}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Bind(row.type, row.so2v);
        auto radio = row.second ? right : left;
        radio->SetMode("CW");
        OnBand(14000);
        radio->SetSplitFrequency(14030);
        // Filtering works on this copy and leaves the radio's queue alone. Removing the type 6
        // entries keeps the others in their order, so the sequence is still checked.
        std::vector<std::pair<int, QByteArray>> queued = Queue();
        // The mode set on the way is the mode branch's business; the frequency commands are ours.
        std::erase_if(queued, [](const auto& c) { return c.first == 6; });
        EXPECT_EQ(queued, row.expected());
        // This is the object's flag, not an echo of the last split command: the IC-7600 second VFO
        // row queues the split-off code and still expects true here.
        EXPECT_TRUE(radio->IsSplit());
        // The split frequency goes to the VFO the radio is not receiving on. The second VFO
        // receives on B, so its 14030 is found in VFO A.
        EXPECT_DOUBLE_EQ(row.second ? radio->VFOAFrequency() : radio->VFOBFrequency(), 14030);
        if (row.so2v) {
            EXPECT_TRUE(radio->OtherRadio()->IsSplit());
        }
    }
}

}  // namespace
