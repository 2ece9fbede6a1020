// A radio configured in the settings file is set up when the program starts: its CAT port
// hears the model's start command, the operator's stored filter command is in its slot, and
// the radio carries the port's model name.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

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
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "tests/entry/started_program_fixture.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

class EntryRadioTest : public TestSupport::StartedProgramTest {};

// What the radio hears until its line has been quiet a while; commands held for their gap
// leave meanwhile, as they do in the running program.
QByteArray Heard(TestSupport::PtyPair& cat) {
    QByteArray got;
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const QByteArray more = cat.Read(1, 5);
        if (!more.isEmpty()) {
            got += more;
            quiet.restart();
        }
    }
    return got;
}

TEST_F(EntryRadioTest, TheConfiguredRadioIsSetUpAtStart) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    SetIni("Ports", "RadioType0", "130");
    SetIni("Ports", "RadioName0", "TS-2000");
    SetIni("Ports", "PortSpeed0", "9600");
    SetIni("Ports", "PortDevice0", cat.SlaveName());
    SetIni("Radio", "CW Narrow - 1", "FL009009;FL010009;");
    ASSERT_TRUE(SharedCode::Main());
    ASSERT_NE(gStation, nullptr);
    ASSERT_TRUE(gSO2R);

    const QByteArray atStart = Heard(cat);
    EXPECT_TRUE(atStart.startsWith("FR1;IF;FR0;AI0;")) << atStart.toStdString();
    const auto radio1 = gStation->leftradio();
    EXPECT_EQ(radio1->RadioInterfaceType(), 1);
    EXPECT_EQ(radio1->Description(), "TS-2000");
    EXPECT_EQ(radio1->OutputMinDelay(), 75);
    EXPECT_EQ(RadioCodes::Codes(1).CWNarrowCode.ToText(), "FL009009;FL010009;");
    EXPECT_EQ(RadioCodes::Codes(1).PollCode.ToText(), "IF;FA;FB;AG0;");
    // Radio 2 has no port of its own: worked by hand.
    EXPECT_EQ(gStation->rightradio()->Description(), "Manual - B");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().filter("Invalid RadioType").isEmpty());
}

TEST_F(EntryRadioTest, OneRigWorkedAsTwoSharesItsPort) {
    TestSupport::PtyPair cat;
    ASSERT_TRUE(cat.IsOpen());
    SetIni("Configurer", "SO2R", "False");
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Ports", "RadioType0", "181");
    SetIni("Ports", "RadioName0", "K3");
    SetIni("Ports", "PortDevice0", cat.SlaveName());
    ASSERT_TRUE(SharedCode::Main());
    ASSERT_TRUE(gSO2V);
    const auto radio1 = gStation->leftradio();
    const auto radio2 = gStation->rightradio();
    EXPECT_EQ(radio1->Description(), "K3 VFO A");
    EXPECT_EQ(radio2->Description(), "K3 VFO B");
    EXPECT_EQ(radio1->CommPort(), radio2->CommPort());
    // Each VFO's set: radio 2 addresses the sub receiver.
    EXPECT_EQ(RadioCodes::Codes(1).USBModeCode.ToText(), "MD2;MD2;");
    EXPECT_EQ(RadioCodes::Codes(2).USBModeCode.ToText(), "MD$2;MD$2;");
    EXPECT_TRUE(RadioCodes::IsSO2VDualRx);
    const QByteArray atStart = Heard(cat);
    EXPECT_TRUE(atStart.startsWith("AI0;K31;IF;SB0;AI0;K31;IF;")) << atStart.toStdString();
}

}  // namespace
