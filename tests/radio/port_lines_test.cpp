// The ports' lines at start with the real keying program: a CW port is handed to the keying
// program (its descriptor is lent, the logger keeps the port), a port that cannot be opened is
// reported; and the PTT lines of the manager's transmit switch.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "platform/port_io.h"
#include "radio/cw/printer_port.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

using Platform::MsgBoxRecorder;

// A serial control that records what its DTR and RTS lines are told.
class LinePort : public Platform::CommPort {
public:
    QStringList lines;

protected:
    int ReadLines() const override { return 0; }
    void WriteLine(Platform::ModemLine line, bool on) override {
        lines << QStringLiteral("%1=%2").arg(line == Platform::LineDTR ? "DTR" : "RTS").arg(on ? 1 : 0);
    }
};

class PortLinesTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        for (int n = 0; n <= 10; ++n) manager.Add(std::make_shared<TovoPort>(n));
        gPortManager = &manager;
    }
    void TearDown() override {
        gCWInt = nullptr;
        keying.reset();
        CW::CloseSharedMemory();
        CW::SetSharedMemoryName(QStringLiteral("Tovo"));
        gPortManager = nullptr;
        gSO2R = false;
        Platform::CommPort::ClearDeviceMap();
        MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }
    void StartKeying() {
        CW::SetSharedMemoryName(QStringLiteral("TovoPortLines%1").arg(QCoreApplication::applicationPid()));
        CW::RemoveStaleSharedMemory();
        ASSERT_TRUE(CW::OpenSharedMemory());
        keying = std::make_unique<CWInt>();
        keying->Start();
        keying->Initialize(0);
        gCWInt = keying.get();
    }

    TovoPortManager manager;
    std::unique_ptr<CWInt> keying;
};

TEST_F(PortLinesTest, ACWPortIsLentToTheKeyingProgramAndAnUnopenablePortIsReported) {
    TestSupport::PtyPair line;
    Platform::CommPort::SetDeviceFor(2, line.SlaveName());
    Platform::CommPort::SetDeviceFor(5, QStringLiteral("/dev/no-such-tty"));
    StartKeying();
    Platform::CommPort own2, own5;
    own2.SetCommPort(2);
    own5.SetCommPort(5);
    TovoPort* com2 = manager.item(2);
    com2->SetCommPort(&own2);
    com2->SetIsOtherPort(true);
    com2->SetDTRFunction("CW");
    com2->SetRTSFunction("PTT");
    TovoPort* com5 = manager.item(5);
    com5->SetCommPort(&own5);
    com5->SetIsOtherPort(true);
    com5->SetRTSFunction("CW");

    manager.SetRTSDTR();
    // COM2 is keyed by the keying program on the logger's own port.
    Platform::CommPort* lent = com2->CommPort();
    ASSERT_NE(lent, &own2);
    EXPECT_TRUE(keying->IsLentPort(lent));
    EXPECT_TRUE(com2->IsPortOpen());
    EXPECT_EQ(lent->Handshaking(), Platform::comNone);
    EXPECT_FALSE(lent->RTSEnable());  // "PTT": off until transmitting
    // COM5 was the keying program's last CW port: it stays closed, and the operator is told.
    EXPECT_FALSE(com5->IsPortOpen());
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Error opening port 5");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Open Error");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);

    // CAT bytes on the lent port still leave from the logger.
    lent->Output(QByteArray("FA;"));
    EXPECT_EQ(line.Read(3), "FA;");
}

TEST_F(PortLinesTest, TheManagersTransmitSwitchKeysThePTTPortOfTheRadio) {
    LinePort control;
    TestSupport::PtyPair line;
    control.SetDeviceName(line.SlaveName());
    control.SetPortOpen(true);
    TovoPort* com3 = manager.item(3);
    com3->SetCommPort(&control);
    com3->SetIsOtherPort(true);
    com3->SetDTRFunction("PTT");
    com3->SetRTSFunction("CW");
    control.lines.clear();
    manager.SetXmit(true, 1, nullptr);
    manager.SetXmit(false, 1, nullptr);
    EXPECT_EQ(control.lines, (QStringList{"DTR=1", "DTR=0"}));

    // An LPT other-port of radio 2 keys pin 16; in SO2R radio 1 has no PTT port then.
    Platform::FakePortIO io;
    Platform::SetPortIO(&io);
    PrinterPort lpt;
    lpt.SetBasePortAddress(888);
    com3->SetIsOtherPort(false);
    TovoPort* lpt1 = manager.item(9);
    lpt1->SetIsOtherPort(true);
    lpt1->SetAssociatedRadioNr(2);
    lpt1->SetOtherDefaults();
    manager.SetXmit(true, 2, &lpt);
    ASSERT_EQ(io.writes.size(), 1u);
    EXPECT_EQ(io.writes[0], (Platform::FakePortIO::Write{890, 4}));
    gSO2R = true;
    manager.SetXmit(true, 1, &lpt);
    EXPECT_EQ(io.writes.size(), 1u);
    Platform::SetPortIO(nullptr);
}

}  // namespace
