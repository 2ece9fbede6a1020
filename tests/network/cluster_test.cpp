// The cluster window in the running program: a fake telnet node on 127.0.0.1 and a TNC on a
// pseudo-terminal, the byte filter and line splitting of the telnet link, the spot comment
// dialog and the window's menu commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QCheckBox>

#include "core/call_checks.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/lookup_table.h"
#include "network/multi_station.h"
#include "network/multi_station_services.h"
#include "network/packet_interface.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/spot_comment_dialog.h"
#include "network/telnet_interface.h"
#include "platform/comm_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/network/cluster_fixture.h"
#include "tests/support/pty_pair.h"
#include "tests/support/reserved_ports.h"

namespace {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// ---------------------------------------------------------------- the telnet link alone

TEST(TelnetBytes, NegotiationAndControlBytesGoLineEndsBecomeCR) {
    struct Case {
        QByteArray in;
        QString out;
    } cases[] = {
        {"a\r\nb", "a\rb"},                       // CR LF: one CR
        {"a\nb", "a\rb"},                         // lone LF
        {"a\n\nb", "a\r\rb"},                     // LF LF: two
        {"\nb", "\rb"},                           // LF first in the chunk
        {"\xff\xfb\x01x\xff\xfd\x18", QString("x") + QChar(253) + QChar(24)},  // IAC WILL ECHO, IAC DO TTYPE
        {"\xfd\xfe", QString(QChar(253)) + QChar(254)},  // 253 and 254 pass
        {"it's", "it-s"},                         // apostrophe
        {QByteArray("\x00\x07z\x08", 4), QString("z") + QChar(8)},
    };
    for (const Case& c : cases) EXPECT_EQ(TelnetInterface::FilterBytes(c.in), c.out) << c.in.toHex().constData();
}

// A link with its drain timer running, fed as the socket would feed it.
class TelnetLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer.setInterval(1000);
        timer.start();
        link.SetTelnetTimer(&timer);
        QObject::connect(&link, &TelnetInterface::LineArrived, [this](const QString& l) { lines << l; });
    }
    void Feed(const QByteArray& bytes) { link.OnComm(int(bytes.size()), {}, &bytes); }
    // The window's timer ticks until no line is left.
    void Drain() {
        for (int i = 0; i < 10; ++i) link.OnComm(0);
    }
    QTimer timer;
    TelnetInterface link;
    QStringList lines;
};

TEST_F(TelnetLinkTest, LinesLeaveOneAtATimeAndPromptsWithoutLineEndShow) {
    Feed("\r\nlogin: ");  // the first call only learns the computer
    Drain();
    EXPECT_EQ(lines, QStringList{"login: \r\n"});
    Feed("Password :");
    Drain();
    Feed("Hello DL0TV\r\nsecond\r\n");
    EXPECT_EQ(lines.size(), 3);  // one line per call
    Drain();
    EXPECT_EQ(lines, (QStringList{"login: \r\n", "Password :\r\n", "Hello DL0TV\r\n", "second\r\n"}));
    Feed("no prompt here");
    Drain();
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(TelnetLinkTest, ALongBufferSwitchesTheTimerToDrainFast) {
    Feed("x\r");
    Drain();
    QByteArray burst;
    for (int i = 0; i < 5; ++i) burst += "DX de N0XYZ:     14025.0  JA1ABC       CQ TEST                        1130Z\r\n";
    Feed(burst);
    EXPECT_EQ(timer.interval(), 1);
}

// ---------------------------------------------------------------- the running program

using ClusterFixture::ClusterTest;
using ClusterFixture::FakeRadio;
using ClusterFixture::kDxLine;

TEST_F(ClusterTest, OperatorLogsOnSpotsArriveRepeatsAreOnlyShownAndAClickTunes) {
    PacketWindow* p = OpenOnNode(true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(CommonWithVemb::GetSetting("Telnet Port", ""), "Fake node");
    // The log-in button sends the call, byte for byte.
    QTest::mouseClick(p->btn[0], Qt::LeftButton);
    ASSERT_TRUE(node.WaitFor("DL0TV\r\n"));
    EXPECT_EQ(node.received, QByteArray("DL0TV\r\n"));
    EXPECT_TRUE(p->windowTitle().startsWith("Telnet Window - Host: 127.0.0.1 - Timeout "));

    QSignalSpy repeats(p->Telnet(), &TelnetInterface::RepeatArrived);
    node.Send("login: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(p->TelnetText, "login: ") == 1; }, 5000));
    node.Send(kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025) != nullptr; }, 5000));
    EXPECT_EQ(ColorOfLine(p->TelnetText, "DX de N0XYZ"), QColor(0, 0, 255));
    EXPECT_EQ(Lines(p->TelnetText, "login: "), 1);
    EXPECT_EQ(db->Scalar("select count(*) from PacketSpots where Call = 'JA1ABC'").toInt(), 1);
    EXPECT_DOUBLE_EQ(Spot("JA1ABC", 14025)->QSXFreq(), 14027.3);

    // The same line within two minutes is only shown; the own call as spotter always counts.
    now = now.addSecs(60);
    node.Send(kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return repeats.size() == 1; }, 5000));
    EXPECT_EQ(Lines(p->TelnetText, "DX de N0XYZ"), 2);
    node.Send("DX de DL0TV:     14025.0  JA1ABC       QSX 14027.3                    1130Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025)->spotter() == "DL0TV"; }, 5000));
    EXPECT_EQ(repeats.size(), 1);
    now = now.addSecs(121);
    node.Send(kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025)->spotter() == "N0XYZ"; }, 5000));
    EXPECT_EQ(repeats.size(), 1);

    // A click on the spot line tunes the radio, split from the QSX.
    const QTextBlock line = p->TelnetText->document()->findBlockByNumber(2);
    ASSERT_TRUE(line.text().startsWith("DX de N0XYZ")) << line.text().toStdString();
    QTextCursor at(line);
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
    const QPoint point = p->TelnetText->cursorRect(at).center();
    QTest::mouseClick(p->TelnetText->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(radio->tuned, QList<double>{14025});
    EXPECT_TRUE(radio->active);
    EXPECT_EQ(radio->split, QList<double>{14027.3});
    // A listing line in MHz reads below 1800 kHz and tunes nothing.
    p->Telnet_PacketArrived("  7.010  K1ABC        30-May-2026 1200Z  CQ                     <DL1XX>\r\n");
    p->TuneFromText(p->TelnetText, p->TelnetText->toPlainText().lastIndexOf("7.010") + 2, false);
    EXPECT_EQ(radio->tuned.size(), 1);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(ClusterTest, SpotsKeepAliveAndCommandLineKeysGoToTheNode) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);

    // An S&P contact logged with "Spot all S&P QSO's" goes out with the comment template.
    UseRules("ROADTEST", std::make_shared<LoggingRoadTest::TestRules>());
    gSpotCommentTemplate = "TNX {MODE}";
    w->mnu_ConfigSpotAllQs->setChecked(true);
    w->RunBox->setChecked(false);
    Tune(1, 14025, "CW");
    ASSERT_TRUE(Log("K1ABC", {{w->RcvNrText, "1"}}));
    ASSERT_TRUE(node.WaitFor("\r\n"));
    EXPECT_TRUE(node.received.startsWith("dx 14025.00 K1ABC ")) << node.received.constData();
    EXPECT_TRUE(node.received.endsWith(" TNX CW\r\n")) << node.received.constData();
    node.received.clear();

    // Nine idle minutes bring a keep-alive, eight do not.
    for (int i = 0; i < 8; ++i) p->StayAliveTimer_Timer();
    QTest::qWait(50);
    EXPECT_TRUE(node.received.isEmpty());
    p->StayAliveTimer_Timer();
    ASSERT_TRUE(node.WaitFor("\r\n"));
    EXPECT_EQ(node.received, QByteArray("\r\n"));
    node.received.clear();

    // Typed commands, Ctrl+C and Ctrl+Z.
    p->PacketEntry->setFocus();
    QTest::keyClicks(p->PacketEntry, "sh/dx");
    QTest::keyClick(p->PacketEntry, Qt::Key_Return);
    QTest::keyClick(p->PacketEntry, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(p->PacketEntry, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(node.WaitFor("\x1a\r\n"));
    EXPECT_EQ(node.received, QByteArray("sh/dx\r\n\x03\r\n\x1a\r\n"));
    EXPECT_TRUE(p->PacketEntry->text().isEmpty());
}

TEST_F(ClusterTest, WaitCommandsFollowATimerAndTheWindowKeepsWorking) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    db->Execute("update Lookup set Key = 'SH/DX{wait}SH/WWV' where Type = 'PACKET' and Abbreviation = 'SH/DX'");
    p->LoadButtons();
    QTest::mouseClick(p->btn[2], Qt::LeftButton);
    ASSERT_TRUE(node.WaitFor("SH/DX\r\n"));
    EXPECT_EQ(p->PendingCommands(), 1);
    auto* wait = p->findChild<QTimer*>("WaitTimer");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isActive());
    EXPECT_EQ(wait->interval(), 5000);
    // Meanwhile the window takes lines as ever.
    node.Send(kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025) != nullptr; }, 5000));
    EXPECT_EQ(node.received, QByteArray("SH/DX\r\n"));
    wait->setInterval(1);
    ASSERT_TRUE(node.WaitFor("SH/WWV\r\n"));
    EXPECT_EQ(node.received, QByteArray("SH/DX\r\nSH/WWV\r\n"));
}

// The button row shows the list's commands and no blank buttons after them; a command added to
// the list gets its button.
TEST_F(ClusterTest, OnlyButtonsWithACommandShow) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    const int listed = db->Scalar("select count(*) from Lookup where Type = 'PACKET'").toInt();
    ASSERT_GT(listed, 0);
    ASSERT_LT(listed, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(p->btn[i]->isHidden(), i >= listed) << i;
        if (!p->btn[i]->isHidden()) EXPECT_FALSE(p->btn[i]->text().isEmpty()) << i;
    }
    db->Execute("insert into Lookup (Type, Abbreviation, Key) values ('PACKET', 'SH/QSL', 'SH/QSL')");
    p->LoadButtons();
    EXPECT_FALSE(p->btn[listed]->isHidden());
    EXPECT_EQ(p->btn[listed]->text(), "SH/QSL");
    EXPECT_TRUE(p->btn[listed + 1]->isHidden());
}

TEST_F(ClusterTest, ABurstOfDxLinesLowersTheCapAndAPauseRestoresIt) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    qint64 tick = 1000000;
    p->SetTickSource([&] { return tick; });
    const QString line = QString::fromLatin1(kDxLine);
    p->Telnet_PacketArrived(line);
    EXPECT_EQ(p->TextCap(), 48000);
    QList<int> caps;
    for (int i = 0; i < 41; ++i) {
        tick += 150;
        p->Telnet_PacketArrived(line);
        caps << p->TextCap();
    }
    EXPECT_EQ(caps.first(), 47200);
    EXPECT_EQ(caps[39], 16000);
    EXPECT_EQ(caps.last(), 16000);
    tick += 250;
    p->Telnet_PacketArrived(line);
    EXPECT_EQ(p->TextCap(), 48000);

    // A minimised window still processes its lines but shows one notice only.
    p->setWindowState(Qt::WindowMinimized);
    const int before = p->TelnetText->document()->blockCount();
    p->Telnet_PacketArrived("DX de N0XYZ:     21025.0  JA2ABC       CQ                             1130Z\r\n");
    p->Telnet_PacketArrived("DX de N0XYZ:     28025.0  JA3ABC       CQ                             1130Z\r\n");
    EXPECT_NE(Spot("JA3ABC", 28025), nullptr);
    EXPECT_EQ(p->TelnetText->document()->blockCount(), before + 1);
    EXPECT_EQ(Lines(p->TelnetText, "(Telnet messages are suppressed while window is minimized.)"), 1);
}

TEST_F(ClusterTest, ABadNodeShowsOnTheStatusLineNotInABox) {
    const quint16 closedPort = TestSupport::ReservedPort();
    db->Execute("update Lookup set Key = ? where Type = 'NODE' and Abbreviation = 'Fake node'",
                {QString("127.0.0.1:%1").arg(closedPort)});
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->btn[0], Qt::LeftButton);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(Status().startsWith("Telnet failed! ")) << Status().toStdString();
    EXPECT_TRUE(StatusIsRed());
    // One line for the one-line status bar: the node, why, and where.
    EXPECT_EQ(Status(), QString("Telnet failed! Fake node: Connection refused at 127.0.0.1:%1 (Winsock State = 9)")
                            .arg(closedPort));
    EXPECT_FALSE(Status().contains('\r') || Status().contains('\n'));
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("A Telnet Communications Error Occurred"));
}

TEST_F(ClusterTest, TheTncTakesCommandsWithCRAndItsLinesMakeSpots) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(2, pty.SlaveName());
    TovoPort* port = ThePortManager()->item(2);
    ASSERT_NE(port, nullptr);
    port->SetIsPacketPort(true);
    port->SetPortSpeed("9600");
    port->SetPortStopBits("1");
    port->SetRTSFunction("Always On");
    port->SetDTRFunction("Always On");

    EntryMenus::Click(*w, "mnu_WindowPacket");
    PacketWindow* p = PacketWindow::LoadedInstance();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->PacketTab->currentIndex(), PacketWindow::kTncTab);
    EXPECT_TRUE(p->windowTitle().startsWith("Packet Window - Com2 - Timeout ")) << p->windowTitle().toStdString();
    QTest::keyClicks(p->PacketEntry, "C DB0XX");
    QTest::keyClick(p->PacketEntry, Qt::Key_Return);
    EXPECT_EQ(pty.Read(8), QByteArray("C DB0XX\r"));

    pty.Write("Connected to DB0XX\r\n" + kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025) != nullptr; }, 5000));
    EXPECT_EQ(Lines(p->PacketText, "Connected to DB0XX"), 1);
    EXPECT_EQ(ColorOfLine(p->PacketText, "DX de N0XYZ"), QColor(0, 0, 255));
    EXPECT_FALSE(p->PacketText->toPlainText().contains("\r"));
    delete p;
    Platform::CommPort::ClearDeviceMap();
}

// The network manager as the cluster window and links see it.
class ClusterNetwork : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    bool IsMaster() const override { return master; }
    void SendPacketString(const QString& line) override { forwarded << line; }
    void SendPacketMessage(const QString& text) override { messages << text; }
    void SendClosePort() override { ++closeRequests; }
    QString StationName(int stationNr) const override { return stationNr < 0 ? "RUN" : "MULT"; }
    bool master = false;
    QStringList forwarded, messages;
    int closeRequests = 0;
};

TEST_F(ClusterTest, NetworkedComputersGoThroughTheMaster) {
    ClusterNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);

    // Not the master: commands and the port's closing are the master's to do.
    p->Output("sh/dx", true);
    p->ClosePort();
    EXPECT_EQ(network.messages, QStringList{"sh/dx\r\n"});
    EXPECT_EQ(network.closeRequests, 1);
    EXPECT_EQ(Lines(p->TelnetText, "[RUN] sh/dx"), 1);
    EXPECT_EQ(node.peer, nullptr);

    // The master sends for the others and passes every received line on.
    network.master = true;
    p->Output("sh/wwv", true, 3);
    ASSERT_TRUE(node.WaitFor("sh/wwv\r\n"));
    EXPECT_EQ(Lines(p->TelnetText, "[MULT] sh/wwv"), 1);
    node.Send(kDxLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !network.forwarded.isEmpty(); }, 5000));
    EXPECT_EQ(network.forwarded, QStringList{QString::fromLatin1(kDxLine)});
    delete p;
    gMultiOpMode = false;
    gMultiOpManager = nullptr;
}

TEST_F(ClusterTest, TheOtherComputersMessagesReachTheLinkOfThisOne) {
    ClusterNetwork network;
    network.master = true;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    ASSERT_NE(gClusterLink, nullptr);
    MultiStation mult;
    mult.Setstationnr(3);
    auto feed = [&](const QByteArray& message) {
        int more = mult.DataArrival(message);
        while (more != 0) more = mult.DataArrival({});
    };

    // A line the master passed on is read as if this computer's node had sent it.
    feed("PACKET%" + kDxLine.chopped(1) + "%~");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA1ABC", 14025) != nullptr; }, 5000));
    // Another computer's command goes to the node, marked with its name.
    feed("PACKETSTRING%sh/wwv\r\n%~");
    ASSERT_TRUE(node.WaitFor("sh/wwv\r\n"));
    EXPECT_EQ(Lines(p->TelnetText, "[MULT] sh/wwv"), 1);
    // Its request closes this computer's port.
    feed("CLOSEPORT%~");
    EXPECT_TRUE(QTest::qWaitFor([&] { return node.peer->state() != QAbstractSocket::ConnectedState; }, 5000));
    delete p;
    gMultiOpMode = false;
    gMultiOpManager = nullptr;
}

TEST_F(ClusterTest, SpotTimeoutBoxAcceptsWholeMinutesOfAtLeastOne) {
    PacketWindow* p = PacketWindow::Instance();
    struct Case {
        const char* answer;
        int timeout;
    } cases[] = {{"30", 30}, {"0", 30}, {"abc", 30}, {"0.5", 1}, {"-5", 1}, {"99999999", 14400000}};
    gPacketTimeout = 30;
    for (const Case& c : cases) {
        MsgBoxRecorder::QueueInput(c.answer);
        p->mnu_SpotTimeout_Click();
        EXPECT_EQ(gPacketTimeout, c.timeout) << c.answer;
    }
    EXPECT_EQ(CommonWithVemb::GetSetting("Packet Timeout", 0).toInt(), 14400000);
}

// ---------------------------------------------------------------- floods and malformed lines

// A DX line in the cluster's columns: spotter to column 16, frequency to 24, call from 27,
// comment from 40, time at 71.
QByteArray DxLine(const QString& frequency, const QString& call, const QString& comment = "CQ TEST") {
    return (QString("DX de N0XYZ:").leftJustified(16) + frequency.rightJustified(8) + "  " + call.leftJustified(13) +
            comment.leftJustified(31) + "1130Z\r\n")
        .toLatin1();
}

// A SH/DX listing line: frequency, call, date (its "-" in column 25), time, comment, spotter.
QByteArray ListingLine(const QString& frequency, const QString& call) {
    return (frequency.rightJustified(9) + "  " + call.leftJustified(11) + "30-May-2026 1200Z  " +
            QString("CQ TEST").leftJustified(31) + "<DL1XX>\r\n")
        .toLatin1();
}

TEST_F(ClusterTest, MalformedSpotLinesAreShownAsTextAndMakeNoSpot) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    struct Case {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"no call", DxLine("14025.0", "", "")},
        {"a call of 300 characters", DxLine("14025.0", QString(300, 'X'))},
        {"a long call cut at the comment", DxLine("14025.0", "DL1ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {"a frequency of 99999999999.9 kHz", DxLine("99999999999.9", "K1BAD")},
        {"a frequency of 1e308 kHz", DxLine("1e308", "K2BAD")},
        {"no frequency at all", DxLine("nan", "K3BAD")},
        {"an infinite frequency", DxLine("inf", "K4BAD")},
        {"a negative frequency", DxLine("-14025.0", "K5BAD")},
        {"a frequency between the bands", DxLine("15000.0", "K6BAD")},
        {"a frequency below 160 m", DxLine("1500.0", "K7BAD")},
        {"a decimal comma", DxLine("14025,0", "K8BAD")},
        {"a call without a digit", DxLine("14025.0", "KBAD")},
        {"a call of digits", DxLine("14025.0", "12345")},
        {"a call with punctuation", DxLine("14025.0", "K9-BAD")},
        {"a locator for a call", DxLine("14025.0", "JO62QM")},
        {"a call of 16 characters", DxLine("14025.0", "VP2E/KH1BAD/QRPP")},
        {"a listing line off the bands", ListingLine("99999999999.9", "K1LST")},
        {"a listing line with 1e308 kHz", ListingLine("1e308", "K2LST")},
        {"a listing line without a call", ListingLine("14025.0", "---")},
        {"a listing line with a bad call", ListingLine("14025.0", "KLST")},
    };
    // Good lines around every bad one; a lower-case call is taken in upper case.
    QByteArray burst;
    QStringList good;
    int n = 0;
    for (const Case& c : cases) {
        const QString call = QString("JA%1GD%2").arg(n % 10).arg(QChar('A' + n));
        good << call;
        burst += DxLine(QString::number(14001.0 + n, 'f', 1), n == 3 ? call.toLower() : call);
        burst += c.line;
        ++n;
    }
    good << "JA9END";
    burst += DxLine("21001.0", "JA9END");
    node.Send(burst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA9END", 21001) != nullptr; }, 20000));
    QTest::qWait(0);

    // Only the good lines are spots, in the order they came.
    QStringList rows;
    DBInterface::Recordset rs = db->OpenRecordset("select Call from PacketSpots order by rowid");
    for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(0).toString();
    EXPECT_EQ(rows, good);
    EXPECT_EQ(PacketSpotManager::Current()->count(), good.size());
    EXPECT_NE(Spot("JA3GDD", 14004), nullptr);
    // Every bad line is there to read, as plain text in black.
    const QString shown = p->TelnetText->toPlainText();
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line).trimmed();
        EXPECT_TRUE(shown.contains(line.left(40))) << c.what;
        if (line.startsWith("DX")) EXPECT_EQ(ColorOfLine(p->TelnetText, line.left(40)), QColor(0, 0, 0)) << c.what;
    }
    EXPECT_EQ(ColorOfLine(p->TelnetText, QString::fromLatin1(DxLine("21001.0", "JA9END")).left(40)), QColor(0, 0, 255));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// Special-event calls end in a digit or carry more than three letters after their digit: the
// entry window logs them, and their cluster spots reach the band maps. The shapes that are no
// call stay text.
TEST_F(ClusterTest, SpotsOfSpecialEventCallsReachTheBandMapsOtherBadShapesStayText) {
    // The call-sign patterns the program ships.
    QFile shipped(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/callsign.pat");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteDataFile("callsign.pat", shipped.readAll());
    ASSERT_NE(gBustedCallChecker, nullptr);
    gBustedCallChecker->ComPat();
    // The calls are judged for 20 m CW, where the fixture's contact has no band of its own.
    TovoLoggerCommon::CallCheckServices& checks = TovoLoggerCommon::CallChecks();
    const TovoLoggerCommon::CallCheckServices installed = checks;
    checks.activeContactBand = [] { return 14.0; };
    checks.focusContactMode = [] { return QStringLiteral("CW"); };
    struct Restore {
        TovoLoggerCommon::CallCheckServices& checks;
        TovoLoggerCommon::CallCheckServices installed;
        ~Restore() { checks = installed; }
    } restore{checks, installed};
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    struct Case {
        const char* call;
        bool spot;
    } cases[] = {
        {"W1ABCD", true},      {"II2MOON", true},   {"GB2018", true},    {"DR2020", true},
        {"W1ABCD/P", true},    {"PA/GB2018", true}, {"K1ABC", true},
        {"ABC1D", false},      {"12ABC", false},    {"3ABC1", false},    {"W1AW2XX", false},
    };
    QByteArray burst;
    int n = 0;
    for (const Case& c : cases) burst += DxLine(QString::number(14001.0 + n++, 'f', 1), c.call);
    burst += DxLine("21001.0", "JA9END");
    node.Send(burst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Spot("JA9END", 21001) != nullptr; }, 20000));
    n = 0;
    for (const Case& c : cases) {
        const double kHz = 14001.0 + n++;
        EXPECT_EQ(Spot(c.call, kHz) != nullptr, c.spot) << c.call;
        const QString line = QString::fromLatin1(DxLine(QString::number(kHz, 'f', 1), c.call)).left(40);
        EXPECT_EQ(ColorOfLine(p->TelnetText, line), c.spot ? QColor(0, 0, 255) : QColor(0, 0, 0)) << c.call;
    }
    // The same calls go into the log from the entry window.
    Tune(1, 14025, "CW");
    for (const char* call : {"W1ABCD", "GB2018"}) EXPECT_TRUE(Log(call, {{w->RcvNrText, "1"}})) << call << " " << Status().toStdString();
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();
}

// Every line of a flood is stored in order, or its loss is reported: a machine too slow to
// work off the backlog in time drops what is left of it (the program's load rule), and says how
// many lines went.
TEST_F(ClusterTest, AFloodOfFiveThousandSpotsIsStoredInOrderOrItsLossIsReported) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    LogOn(p);
    QByteArray flood;
    QStringList calls;
    for (int i = 0; i < 5000; ++i) {
        QString tail;
        for (int k = 0, m = i; k < 3; ++k, m /= 26) tail.prepend(QChar('A' + m % 26));
        const QString call = QString("W%1%2").arg(i % 10).arg(tail);
        calls << call;
        flood += DxLine(QString::number(7001 + 0.1 * (i % 200), 'f', 1), call);
    }
    calls << "DL1MRK";
    node.Send(flood);
    node.Send(DxLine("14070.0", "DL1MRK", "MARKER"));
    auto storedRows = [&] {
        QStringList rows;
        DBInterface::Recordset rs = db->OpenRecordset("select Call from PacketSpots order by rowid");
        for (; !rs.Eof(); rs.MoveNext()) rows << rs.Field(0).toString();
        return rows;
    };
    // The lines each drop reported, from the error log.
    auto droppedLines = [&] {
        QFile log(DataFile("ErrorLog.txt"));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        int dropped = 0;
        static const QRegularExpression kDrop(QStringLiteral("Telnet buffer overrun: (\\d+) cluster lines"));
        for (auto m = kDrop.globalMatch(QString::fromLatin1(log.readAll())); m.hasNext();) dropped += m.next().captured(1).toInt();
        return dropped;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (Spot("DL1MRK", 14070) != nullptr) return true;
            const int dropped = droppedLines();
            return dropped > 0 && p->Telnet()->commstring.isEmpty() && storedRows().size() + dropped >= calls.size();
        },
        120000))
        << Status().toStdString() << " / " << p->Telnet()->commstring.size() << " characters waiting";
    QTest::qWait(0);
    const QStringList rows = storedRows();
    const int dropped = droppedLines();
    EXPECT_EQ(rows.size() + dropped, calls.size()) << "lines lost without a word";
    // The stored rows keep the order of the lines, whatever was dropped between them.
    qsizetype next = 0;
    for (const QString& row : rows) {
        next = calls.indexOf(row, next);
        if (next < 0) break;
        ++next;
    }
    EXPECT_GE(next, 0) << "the rows are not in the order of the lines";
    if (dropped == 0) {
        EXPECT_EQ(Lines(p->TelnetText, QString::fromLatin1(DxLine("14070.0", "DL1MRK", "MARKER")).left(40)), 1);
    } else {
        EXPECT_TRUE(Status().startsWith("Telnet buffer overrun: ")) << Status().toStdString();
        RecordProperty("DroppedLines", dropped);
    }
}

TEST_F(ClusterTest, ABacklogThatCannotBeWorkedOffIsDroppedWithAReport) {
    PacketWindow* p = OpenOnNode();
    ASSERT_NE(p, nullptr);
    TelnetInterface* link = p->Telnet();
    link->commstring = QString::fromLatin1(DxLine("14025.0", "K1AAA") + DxLine("14026.0", "K1AAB")).replace("\n", "");
    link->DropBacklog("The program could not keep up.");
    EXPECT_TRUE(link->commstring.isEmpty());
    EXPECT_TRUE(Status().startsWith("Telnet buffer overrun: 2 cluster lines")) << Status().toStdString();
    EXPECT_TRUE(StatusIsRed());
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Telnet buffer overrun: 2 cluster lines"));
}

// ---------------------------------------------------------------- spot comment dialog

TEST_F(ClusterTest, SpotCommentDialogBuildsTheTemplate) {
    QString text;
    {
        SpotCommentDialog d(text);
        for (QCheckBox* c : d.Check) EXPECT_TRUE(c->text().endsWith("( no QSO data )")) << c->text().toStdString();
        EXPECT_EQ(d.Text1->text(), SpotCommentDialog::kPlaceholder);
        d.Check[4]->click();
        EXPECT_TRUE(d.Text1->text().isEmpty());
        d.cmdOK_Click();
    }
    EXPECT_EQ(text, " {ZONE}");
    {
        SpotCommentDialog d(text);
        EXPECT_TRUE(d.Check[4]->isChecked());
        d.Text1->setText("0123456789ABCDEFGHIJKLMNO");
        d.Check[0]->click();
        d.cmdOK_Click();
    }
    EXPECT_EQ(text, "0123456789ABCDEFGHIJ {EXCH} {ZONE}");
    {
        SpotCommentDialog d(text);
        EXPECT_EQ(d.Text1->text(), "0123456789ABCDEFGHIJ");
        EXPECT_TRUE(d.Check[0]->isChecked());
        d.cmdCancel_Click();
    }
    EXPECT_TRUE(text.isEmpty());

    // The menu item keeps the trimmed result as the template of the station's spots.
    Contact c;
    c.SetZN(5);
    c.SetExchange1("599");
    EXPECT_EQ(TovoLoggerCommon::ExpandSpotComment("{exch} {ZONE} {zone}", c), "599 5 {zone}");
}

}  // namespace
