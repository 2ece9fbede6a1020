// Spotting from the entry window against a cluster node on 127.0.0.1: S&pot It with a split
// radio and for the last contact, the cluster look-ups of the View menu, Store and Mark into
// the spot store, the spot comment template, and Turn Rotor over UDP.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "entry/globals.h"
#include "logdb/country_file.h"
#include "network/globals.h"
#include "network/rotor_commands.h"
#include "network/tovo_interface.h"
#include "platform/ini_file.h"
#include "tests/core/qstring_print.h"
#include "tests/network/cluster_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/fldigi_peer.h"
#include "tests/support/peer_skip.h"

namespace {

using ClusterFixture::ClusterTest;

// Each test starts with the cluster window open on the node and logged on, so a test can look at
// what its own commands send.
class SpottingTest : public ClusterTest {
protected:
    void SetUp() override {
        ClusterTest::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so it has to be asked
        // for here before the radio and the window are used.
        if (HasFatalFailure()) return;
        radio->SetMode(QStringLiteral("CW"));
        p = OpenOnNode();
        ASSERT_NE(p, nullptr);
        LogOn(p);
    }
    // Equal frequencies switch the split off, so Split(14025.0, 14025.0) gives a radio on a single
    // frequency.
    void Split(double rx, double tx) {
        radio->SetVFOAFrequency(rx);
        radio->SetVFOBFrequency(tx);
        radio->SetIsSplit(tx != rx);
    }
    // Takes what the node has received and empties it, so the next call sees only new bytes. The
    // 50 ms give a late or unwanted line time to arrive, which is what gives an empty result its
    // meaning.
    QByteArray Sent() {
        QTest::qWait(50);
        const QByteArray bytes = node.received;
        node.received.clear();
        return bytes;
    }
    PacketWindow* p = nullptr;
};

TEST_F(SpottingTest, SpotItNamesTheSplitAndSpotsTheLastContactWhenTheFieldIsEmpty) {
    Split(14025.0, 14027.3);
    w->CallSign->setText("JA1ABC");
    QTest::mouseClick(w->SpotIt, Qt::LeftButton);
    ASSERT_TRUE(node.WaitFor("\r\n"));
    EXPECT_TRUE(Sent().startsWith("dx 14025.00 JA1ABC QSX 14027.30")) << node.received.constData();

    Split(14025.0, 14025.0);
    w->CallSign->setText("JA1ABC");
    QTest::mouseClick(w->SpotIt, Qt::LeftButton);
    ASSERT_TRUE(node.WaitFor("\r\n"));
    EXPECT_TRUE(Sent().startsWith("dx 14025.00 JA1ABC ")) << "no QSX without split";

    // An empty field: the last contact logged here, at its logged frequency.
    ASSERT_TRUE(Log("DL1ABC", {{w->RcvNrText, "5"}})) << w->StatusPanels[0]->text().toStdString();
    // The radio leaves the frequency of the contact, so the 14025.00 in the spot can only come
    // from the log.
    Split(14033.0, 14033.0);
    ASSERT_EQ(w->CallSign->text(), "");
    QTest::mouseClick(w->SpotIt, Qt::LeftButton);
    ASSERT_TRUE(node.WaitFor("\r\n"));
    const QByteArray last = Sent();
    EXPECT_TRUE(last.startsWith("dx 14025.00 DL1ABC")) << last.constData();

    // Ctrl+P asks for the comment; Cancel sends nothing.
    w->CallSign->setText("JA1ABC");
    Platform::MsgBoxRecorder::QueueInput("");
    w->SpotItCommand(true, QString());
    EXPECT_EQ(Sent(), "");
}

TEST_F(SpottingTest, ClusterLookUpsOfTheViewMenu) {
    // The country file gives sh/sun its prefix: DL1ABC becomes DL, while QQ9ZZ belongs to no
    // country and sends nothing.
    CountryFile::ImportInto(*db, qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    struct Case {
        int index;
        const char* call;
        const char* sent;
    } cases[] = {
        {0, "JA1ABC", "sh/dx/10 JA1ABC\r\n"}, {1, "JA1ABC", "sh/buck JA1ABC\r\n"}, {2, "JA1ABC", "sh/sta JA1ABC\r\n"},
        {3, "JA1ABC", "sh/qsl JA1ABC\r\n"},   {4, "DL1ABC", "sh/sun DL\r\n"},       {5, "JA1ABC", "sh/dx JA1ABC\r\n"},
        {4, "QQ9ZZ", ""},  // no country: nothing
        {2, "", ""},
    };
    for (const Case& c : cases) {
        w->CallSign->setText(c.call);
        EntryMenus::Click(*w, "mnu_ShowArray", c.index);
        if (*c.sent) {
            EXPECT_TRUE(node.WaitFor(c.sent)) << c.index;
        }
        // Compared as a whole, so a second command or stray text would fail too.
        EXPECT_EQ(Sent(), QByteArray(c.sent)) << c.index << " " << c.call;
    }
}

TEST_F(SpottingTest, StoreAndMarkPutLocalSpotsIntoTheStore) {
    now = QDateTime(QDate(2026, 5, 30), QTime(14, 3, 7), Qt::UTC);
    Split(14025.0, 14025.0);
    w->CallSign->setText("DL1ABC");
    QTest::mouseClick(w->Store, Qt::LeftButton);
    ASSERT_NE(Spot("DL1ABC", 14025), nullptr);
    EXPECT_TRUE(Spot("DL1ABC", 14025)->Comment().contains("Self Spotted"));

    Split(14031.0, 14031.0);
    QTest::mouseClick(w->Mark, Qt::LeftButton);
    // Mark stores no callsign but a name made from the UTC clock, here 14:03:07.
    const auto busy = Spot("Busy@14:03:07", 14031);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->Comment(), "Non-Counting Station");
}

TEST(SpotComment, EachMacroIsReplacedOnceOnly) {
    Contact contact;
    contact.SetSect("ONS");
    // Only the first place is filled in: {SECT} becomes ONS, the {sect} after it stays as typed.
    EXPECT_EQ(TovoLoggerCommon::ExpandSpotComment("{SECT} {sect}", contact), "ONS {sect}");
}

TEST(RotorDocuments, TurnAndStopDatagrams) {
    // The bearing and the band are written with one decimal, 275 as 275.0 and 14 as 14.0, and
    // false as 0.
    EXPECT_EQ(TovoLoggerCommon::GoAziDocument(275, "*", 0, false, 14),
              "<TovoRotor><rotor>*</rotor><goazi>275.0</goazi><offset>0.0</offset><bidirectional>0</bidirectional>"
              "<freqband>14.0</freqband></TovoRotor>");
    EXPECT_EQ(TovoLoggerCommon::StopRotorDocument("*", 7),
              "<TovoRotor><stop><rotor>*</rotor><freqband>7.0</freqband></stop></TovoRotor>");
}

TEST_F(SpottingTest, TurnRotorSendsTheTypedBearingAndUsesItUp) {
    QUdpSocket rotor;
    // Port 0 lets the system choose a free port. Its number has to be in the settings before
    // Initialize, which takes the rotor port from there.
    ASSERT_TRUE(rotor.bind(QHostAddress::LocalHost, 0));
    gStation->leftradio()->SetVFOAFrequency(14025);
    Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Network", "RotorStartPort", QString::number(rotor.localPort()));
    dynamic_cast<TovoInterface&>(*gTovoInterface).Initialize(nullptr);
    // Gives the oldest waiting datagram, or an empty string after two seconds without one.
    auto next = [&]() -> QString {
        if (!rotor.hasPendingDatagrams() && !rotor.waitForReadyRead(2000)) return {};
        return QString::fromLatin1(rotor.receiveDatagram().data());
    };
    w->CallSign->setText("275");
    EntryMenus::Click(*w, "mnu_TurnRotor");
    EXPECT_TRUE(next().contains("<goazi>275.0</goazi>"));
    EXPECT_EQ(w->CallSign->text(), "");

    w->CallSign->setText("361");  // no bearing: nothing
    EntryMenus::Click(*w, "mnu_TurnRotor");
    w->CallSign->setText("DL");
    EntryMenus::Click(*w, "mnu_TurnRotor");
    EXPECT_EQ(w->StatusPanels[0]->text(), "Enter full callsign");
    EntryMenus::Click(*w, "mnu_StopRotor");
    // The datagrams are read in the order they came, so a stop document here also shows that 361
    // and DL sent nothing before it.
    EXPECT_TRUE(next().startsWith("<TovoRotor><stop>"));
    // Only an outside rotor program's conversation would be told on the status line.
    EXPECT_EQ(w->StatusPanels[0]->text(), "Enter full callsign");
}

}  // namespace

namespace {

// Tools > Turn Rotor with the rotor program running and its emulated controller on a
// pseudo-terminal (type 0 answers "C" polls with "+0nnn").
TEST_F(SpottingTest, TurnRotorTurnsTheRotorProgramsRotor) {
    const QString program = QCoreApplication::applicationDirPath() + "/tovorotor";
    if (!QFile::exists(program)) TOVO_SKIP_WITHOUT_PEER() << "tovorotor is not built";
    // A port of this run for the rotor program's commands, in place of 12040, which another run
    // or the operator's own rotor program may hold: the rotor program takes it from the
    // environment, the logger from its setting.
    quint16 commands = 0;
    {
        // The probe is closed at the end of this block, so that the rotor program can bind the
        // port it found.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::Any, 0, QUdpSocket::DontShareAddress));
        commands = probe.localPort();
    }
    // This must come before systemEnvironment is read for the rotor program below, which gets the
    // port mapping that way.
    TestSupport::ScopedEnv ports("TOVO_TEST_PORTS", qgetenv("TOVO_TEST_PORTS") + ",12040:" + QByteArray::number(commands));
    Platform::IniFile(DataFile("Tovo Logger.ini")).Write("Network", "RotorStartPort", QString::number(commands));
    dynamic_cast<TovoInterface&>(*gTovoInterface).Initialize(nullptr);
    TestSupport::PtyPair controller;
    ASSERT_TRUE(controller.IsOpen());
    QTemporaryDir home;
    QFile ini(home.filePath("TovoRotor.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Rotors]\nCom3=0-5-Tower\n");
    ini.close();
    QProcess rotor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOVO_LOGGER_HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TOVO_COM3", controller.SlaveName());
    rotor.setProcessEnvironment(env);
    rotor.start(program, {});
    ASSERT_TRUE(rotor.waitForStarted(5000));
    // The first poll shows that the program is up and has its controller open; a datagram sent
    // earlier could be lost, since UDP does not repeat it.
    ASSERT_EQ(controller.Read(2, 8000), "C\r") << "the rotor program never polled its controller";

    w->CallSign->setText("275");
    EntryMenus::Click(*w, "mnu_TurnRotor");
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (!got.contains("M275\r") && t.elapsed() < 5000) {
        got += controller.Read(1, 100);
        // Polls go on while the turn is awaited. They are cut out of all the bytes gathered so
        // far, so a poll that came in two pieces is removed as well.
        got.replace("C\r", "");
    }
    EXPECT_TRUE(got.contains("M275\r")) << got.constData();
    EXPECT_EQ(w->CallSign->text(), "");
    // The process is ended before the pseudo-terminal and its home directory go at the end of the
    // test.
    rotor.kill();
    rotor.waitForFinished(3000);
}

}  // namespace
