// The first entry window's station ports: an SO2R controller configured in the settings file
// hears the active radio at start and again when it changes; the keying program runs from the
// load to the unload.

#include <gtest/gtest.h>

#include <QFile>

#include "core/globals.h"
#include "app/program_startup.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/comm_port.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"
#include "tests/entry/started_program_fixture.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

class EntryPortsTest : public TestSupport::StartedProgramTest {};

TEST_F(EntryPortsTest, TheControllerHearsTheActiveRadioAndTheKeyingProgramLivesWithTheWindow) {
    TestSupport::PtyPair line;
    ASSERT_TRUE(line.IsOpen());
    SetIni("Ports", "IsOtherPort5", "True");
    SetIni("Ports", "TwoRadioProtocol5", "OTRSP");
    SetIni("Ports", "IsMK2RPort5", "True");
    SetIni("Ports", "PortSpeed5", "9600");
    SetIni("Ports", "PortStopBits5", "1");
    SetIni("Ports", "PortDevice5", line.SlaveName());
    ASSERT_TRUE(SharedCode::Main());
    auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gSO2R);

    // The keying program runs for this window.
    CWInt* keying = KeyingObject();
    ASSERT_NE(keying, nullptr);
    EXPECT_TRUE(keying->IsRunning());
    const qint64 pid = keying->KeylinkPid();

    TovoPortManager* ports = ThePortManager();
    ASSERT_NE(ports, nullptr);
    TovoPort* controller = ports->item(6);
    EXPECT_EQ(ports->SerialControlPortFor(1), controller);
    EXPECT_EQ(controller->CommPort()->Settings(), "9600,N,8,1");
    const QByteArray atStart = line.Read(4) + line.Read(100000, 100);
    EXPECT_TRUE(atStart.endsWith("TX1\r")) << atStart.toStdString();

    gStation->SwapRadios();
    EXPECT_EQ(line.Read(4), "TX2\r");
    EXPECT_TRUE(w->Steps().contains("After SetRTSDTR"));

    SharedCode::EndProgram();
    EXPECT_EQ(gCWInt, nullptr);
    // The keying program is gone with the window.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    EXPECT_FALSE(comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "keylink");
}

}  // namespace
