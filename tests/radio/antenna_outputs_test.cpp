// The antennas of table Antennas per band, and what a radio's band change puts out: the
// antenna code on the SO2R controller's line and on the data pins of the radio's parallel
// port, once per band; the keyboard's step to the band's next antenna.

#include <gtest/gtest.h>

#include "core/band_plan.h"
#include "core/globals.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "platform/msg_box.h"
#include "platform/port_io.h"
#include "radio/antenna_map.h"
#include "radio/cw/printer_port.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/tovo_port_manager.h"
#include "tests/radio/radio_line_fixture.h"

namespace {

struct AntennaRow {
    int code;
    const char* name;
    const char* bands;
    const char* ports = "";
    const char* offset = "";
    bool bidirectional = false;
};

// Records the radio-state documents instead of sending them.
class AntennaTestBroadcaster : public BroadcastServices {
public:
    bool IsBroadcastRadio() const override { return false; }
    void BroadcastRadio(const QString& document) override { sent << document; }
    QStringList sent;
};

class AntennaOutputsTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        Platform::SetPortIO(&io);
        gAntennaMap = &map;
        gPortManager = &ports;
        for (int n = 0; n <= 10; ++n) ports.Add(std::make_shared<TovoPort>(n));
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        CW::CloseSharedMemory();
        gTovoInterface = nullptr;
        gAntennaMap = nullptr;
        gPortManager = nullptr;
        Platform::SetPortIO(nullptr);
        RadioLineFixture::TearDown();
    }
    void Describe(const std::vector<AntennaRow>& rows) {
        for (const AntennaRow& r : rows)
            DBInterface::gLogDatabase->Execute(
                "update Antennas set Antenna = ?, Bands = ?, Ports = ?, Offset = ?, Bidirectional = ? where Code = ?",
                {r.name, r.bands, r.ports, r.offset, r.bidirectional ? 1 : 0, r.code});
        map.init();
    }
    // An SO2R controller of that protocol on the pty, and LPT1 serving radio 1.
    void WireStation(const QString& protocol) {
        TovoPort* controller = ports.item(4);
        controller->SetIsOtherPort(true);
        controller->SetTwoRadioProtocol(protocol);
        line.SetDeviceName(pty.SlaveName());
        line.SetPortOpen(true);
        controller->SetCommPort(&line);
        LPT(0, 1);
    }
    TovoPort* LPT(int index, int radioNr) {
        TovoPort* lpt = ports.item(9 + index);  // LPT1 is the ninth port
        lpt->SetIsOtherPort(true);
        lpt->SetAssociatedRadioNr(radioNr);
        return lpt;
    }
    QByteArray ControllerHeard() { return pty.Read(1, 150) + pty.Read(10000, 20); }
    // The antenna code on data bits 0, 5, 6 and 7 of a port's data register.
    int PinCode(int address = 888) {
        const int d = io.ReadByte(address);
        return (d & 1) | ((d >> 4) & 2) | ((d >> 4) & 4) | ((d >> 4) & 8);
    }

    Platform::FakePortIO io;
    AntennaMap map;
    TovoPortManager ports;
};

TEST_F(AntennaOutputsTest, BandListsNamesRotorsAndTheWarcBandValues) {
    Describe({{1, "Tribander", "14,21 28", "Tower", "12.5", true},
              {2, "Dipole", "10 18  24", "Mast,Roof"},
              {4, "Vertical", "", ""}});
    struct Case {
        double kHz;
        std::vector<int> list;
    };
    const Case cases[] = {{14025, {1}}, {21025, {1}}, {28400, {1}}, {10110, {2}}, {18100, {2}}, {24900, {2}},
                          {7025, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kHz);
        const auto& list = map.BandList(TovoLoggerCommon::BandIndexFromFreq(c.kHz));
        std::vector<int> held;
        for (int code : list)
            if (code >= 0) held.push_back(code);
        EXPECT_EQ(held, c.list);
    }
    EXPECT_EQ(map.AntennaNameFor(1), "Tribander");
    EXPECT_EQ(map.AntennaNameFor(-1), "No Antenna Defined");
    EXPECT_EQ(map.PortFor(2), "Mast,Roof");
    EXPECT_EQ(map.PortFor(-1), "-1");
    EXPECT_EQ(map.OffsetFor(1), "12.5");
    EXPECT_EQ(map.OffsetFor(-1), "0");
    EXPECT_TRUE(map.BidirectionalFor(1));
    EXPECT_FALSE(map.BidirectionalFor(2));
    EXPECT_FALSE(map.BidirectionalFor(-1));
    // Loading again starts from scratch.
    Describe({{1, "Tribander", "14"}});
    EXPECT_EQ(map.BandList(TovoLoggerCommon::BandIndexFromFreq(21025))[0], -1);
}

TEST_F(AntennaOutputsTest, StepsThroughABandsAntennasAndWraps) {
    Describe({{2, "A", "14"}, {5, "B", "14"}, {9, "C", "14 7"}});
    int code = -1;
    std::vector<int> steps;
    for (int i = 0; i < 4; ++i) steps.push_back(code = map.NextAntennaForBand(code, 14025));
    EXPECT_EQ(steps, (std::vector<int>{2, 5, 9, 2}));
    EXPECT_EQ(map.NextAntennaForBand(7, 14025), 2) << "a code not on the band gives its first antenna";
    EXPECT_EQ(map.NextAntennaForBand(9, 7025), 9) << "a band's only antenna follows itself";
    EXPECT_EQ(map.NextAntennaForBand(-1, 3525), -1) << "a band without antennas";
    EXPECT_EQ(map.NextAntennaForBand(2, 500), 0) << "off every band";
}

TEST_F(AntennaOutputsTest, BandChangesPutTheCodeOnPinsAndControllerOncePerBand) {
    ASSERT_TRUE(pty.IsOpen());
    Describe({{3, "Yagi 20", "14"}, {6, "Dipole 40", "7"}, {12, "Beam 15", "21"}});
    WireStation("MK2R");
    left->InitializeParallelPort();
    ASSERT_TRUE(left->AntennaControlPort());
    ControllerHeard();

    struct Case {
        double kHz;
        QByteArray heard;
        int pins;
    };
    const Case cases[] = {
        {14025, "AS103\r", 3}, {14030, "", 3},   // the same band: nothing again
        {7010, "AS106\r", 6},  {21200, "AS112\r", 12},
        {3525, "", 12},                          // no antenna: no controller command, pins stay
        {14025, "AS103\r", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kHz);
        left->SetVFOAFrequency(c.kHz);
        EXPECT_EQ(ControllerHeard(), c.heard);
        EXPECT_EQ(PinCode(), c.pins);
    }
    EXPECT_EQ(left->AntennaCode(), 3);
    // Set-up repeats the output for the same band.
    left->setLPTPort(true);
    EXPECT_EQ(ControllerHeard(), "AS103\r");

    // Only the active radio sends unless the station is SO2R; OTRSP names its AUX output.
    ports.item(4)->SetTwoRadioProtocol("OTRSP");
    gSO2R = false;
    gSO2V = true;
    right->SetVFOAFrequency(7010);
    EXPECT_EQ(ControllerHeard(), "");
    left->SetVFOAFrequency(21200);
    EXPECT_EQ(ControllerHeard(), "AUX112\r");
}

TEST_F(AntennaOutputsTest, NextAntennaStepsNamesSendsAndBroadcasts) {
    ASSERT_TRUE(pty.IsOpen());
    Describe({{2, "Low dipole", "14", "Mast"}, {5, "Yagi", "14", "Tower"}, {9, "Loop", "14"}});
    WireStation("MK2R");
    left->InitializeParallelPort();
    AntennaTestBroadcaster broadcaster;  // radio broadcasting is off
    // Without the keying block CW counts as being sent, when the antenna must not change.
    ASSERT_TRUE(CW::OpenSharedMemory());
    CW::SetCWControlString("Tovo", "", 30, 1, true);
    gTovoInterface = &broadcaster;
    left->SetVFOAFrequency(14025);
    ControllerHeard();
    ASSERT_EQ(left->AntennaCode(), 2);

    const std::pair<const char*, int> steps[] = {{"Yagi", 5}, {"Loop", 9}, {"Low dipole", 2}};
    for (const auto& [name, code] : steps) {
        SCOPED_TRACE(name);
        EXPECT_EQ(left->NextAntenna(), name);
        EXPECT_EQ(ControllerHeard(), QByteArray("AS10") + QByteArray::number(code) + '\r');
        EXPECT_EQ(PinCode(), code);
    }
    EXPECT_EQ(left->CurrentRotorDesc(), "Mast");
    EXPECT_EQ(broadcaster.sent.size(), 3);
    EXPECT_TRUE(broadcaster.sent.last().contains("\t<Antenna>2</Antenna>\r\n"));

    // While the radio transmits nothing changes.
    left->SetXmit(true);
    EXPECT_EQ(left->NextAntenna(), "");
    EXPECT_EQ(left->AntennaCode(), 2);
}

TEST_F(AntennaOutputsTest, ParallelPortsSharedSeparateAndUnopenable) {
    // Both radios on LPT1: one object drives the port; pin 14 set, pin 3 cleared.
    LPT(0, 0);
    right->InitializeParallelPort();
    left->InitializeParallelPort();
    ASSERT_TRUE(left->RadioControlPort());
    EXPECT_EQ(left->RadioControlPort(), right->RadioControlPort());
    EXPECT_EQ(left->AntennaControlPort(), left->RadioControlPort());
    auto pins = std::dynamic_pointer_cast<PrinterPort>(left->RadioControlPort());
    ASSERT_TRUE(pins);
    EXPECT_EQ(pins->BasePort(), 888);
    EXPECT_EQ(pins->RegC() & 2, 0) << "pin 14 is inverted: set clears its bit";
    EXPECT_EQ(pins->RegD() & 2, 0);

    // A port for radio 2's antennas of its own when a port serves both radios.
    LPT(1, 2);
    right->InitializeParallelPort();
    auto antennaPins = std::dynamic_pointer_cast<PrinterPort>(right->AntennaControlPort());
    ASSERT_TRUE(antennaPins);
    EXPECT_NE(right->AntennaControlPort(), right->RadioControlPort());
    EXPECT_EQ(antennaPins->BasePort(), 632);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());

    // A port whose device cannot be opened says how to get the right to it.
    Platform::ParportIO real;
    real.SetDeviceFor(888, DataFile("no-such-parport"));
    Platform::SetPortIO(&real);
    left->InitializeParallelPort();
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    const Platform::RecordedBox& box = Platform::MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "LPT Port Inoperative");
    EXPECT_EQ(box.style, vbCritical);
    EXPECT_TRUE(box.text.startsWith("Tovo Logger cannot open /dev/parport0.")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("group lp"));
}

}  // namespace
