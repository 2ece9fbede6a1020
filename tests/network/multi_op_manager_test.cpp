// The network of logging computers inside one program: this computer's number from the
// station list, connecting and binding peers over real loop-back sockets (each computer on
// its own loop-back address), what strangers cannot do, talk messages, the transmit interlock,
// the retry of a taken local port, and the timers of networked mode.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "entry/entry_network.h"
#include "core/startup_settings.h"
#include "entry/globals.h"
#include "network/datagram_sender.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/lookup_rows.h"
#include "windows/hidden_main_window.h"

namespace {

using Platform::MsgBoxRecorder;

const QString kInvalidName =
    QStringLiteral("Networked Computer Station Name Invalid - Correct format is number[0-16]:name");

// Loop-back addresses of this process's block: 127.<block>.0.<last>, so runs side by side never
// share a port.
QString Address(int last) {
    return QStringLiteral("127.%1.0.%2").arg(TestSupport::LoopbackBlock::OfThisProcess()).arg(last);
}

// The time only bounds a failing wait: a loaded machine may take seconds for a loop-back answer.
bool WaitUntil(const std::function<bool()>& test, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!test()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

class NetworkManagerTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        qputenv("TOVO_TESTING", "1");
        qputenv("TOVO_TEST_LOCAL_ADDRESS", Address(11).toLatin1());
        RoadTest::SetUp();
        gMyNetworkedNr = 0;
        net = EntryNetwork::First();
        ASSERT_NE(net, nullptr);
        // The test says when a tick comes.
        net->findChild<QTimer*>(QStringLiteral("StatsTimer"))->stop();
        info = new QWidget;
        info->setObjectName("InfoWindow");
        status = new QLabel(info);
        status->setObjectName("Status");
    }
    void TearDown() override {
        net->CloseAll();
        gMultiOpMode = false;
        delete info;
        qunsetenv("TOVO_TEST_LOCAL_ADDRESS");
        gForceStopTransmitting = gBlockOtherTx = gDisableInterlocks = false;
        RoadTest::TearDown();
    }

    void Stations(std::initializer_list<std::pair<QString, QString>> rows) {
        db->Execute(QStringLiteral("delete from Lookup where Type = 'StationIP'"));
        for (const auto& [abbreviation, key] : rows)
            db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', ?, ?)"),
                        {abbreviation, key});
    }
    // This computer is station 0 "Run"; 1 "Mult" and 2 "Spare" are the others.
    void ThreeStations() {
        Stations({{"0:Run", Address(11)}, {"1:Mult", Address(12)}, {"2:Spare", Address(13)}});
    }
    MultiOpManager* Start() {
        gMultiOpMode = true;
        net->SetUpMultiOp();
        // The frequency is announced already: the peers hear only what the test sends.
        gLastNetworkFreq = gStation->ActiveRadio()->Frequency();
        return EntryNetwork::Manager();
    }
    int ListenPort() const { return MultiOpManager::kBasePort + EntryNetwork::Manager()->MyStationNr(); }

    // A raw peer at that address, connected to this computer's listening socket; the
    // greeting it got is read off.
    std::unique_ptr<QTcpSocket> Dial(int last, QByteArray* greeting = nullptr) {
        auto s = std::make_unique<QTcpSocket>();
        EXPECT_TRUE(s->bind(QHostAddress(Address(last)), 0));
        s->connectToHost(QHostAddress(Address(11)), quint16(ListenPort()));
        EXPECT_TRUE(WaitUntil([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        QByteArray got;
        WaitUntil([&] {
            got += s->readAll();
            return got.count('~') >= 2 || s->state() != QAbstractSocket::ConnectedState;
        });
        if (greeting) *greeting = got;
        return s;
    }
    // Asks the manager for a line to every connected peer (a request for their CQ frequency,
    // which changes nothing here): what reaches a raw peer before it is all that was sent to
    // it before.
    static void SendMarker(MultiOpManager& m) { m.RequestCQFrequency(); }
    // What arrived at the raw peer before the marker; "<no marker>" after it when it never came.
    static QByteArray ReceivedBeforeMarker(QTcpSocket& s) {
        static const QByteArray marker = "REQCQFREQ%~";
        QByteArray got;
        if (!WaitUntil([&] {
                got += s.readAll();
                return got.endsWith(marker);
            }, 30000))
            return got + "<no marker>";
        got.chop(marker.size());
        return got;
    }

    EntryNetwork* net = nullptr;
    QWidget* info = nullptr;
    QLabel* status = nullptr;
};

// ============================================================ this computer's number

TEST_F(NetworkManagerTest, FindsItsNumberInTheStationList) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> rows;
        int myNr;
        int networkedNr;   // gMyNetworkedNr afterwards (-1: left as it was)
        int startNr;       // GetMyNetworkedNumber at the window's start
        bool invalidBox;
    };
    const std::vector<Case> cases{
        {"own address", {{"0:Run", Address(12)}, {"3:Spare", Address(11)}}, 3, 3, 3, false},
        {"a row with * matches every computer", {{"5:All*", Address(99)}, {"3:Spare", Address(11)}}, 5, 5, 5, false},
        {"two rows for this computer: the first decides", {{"1:A", Address(11)}, {"2:B", Address(11)}}, 1, 1, 1, false},
        {"a number that is no number", {{"X:Run", Address(11)}}, 0, -1, -1, true},
        {"not in the list", {{"0:Run", Address(12)}, {"1:Mult", Address(13)}}, 0, -1, 17, false},
    };
    for (const Case& c : cases) {
        db->Execute(QStringLiteral("delete from Lookup where Type = 'StationIP'"));
        for (const auto& [a, k] : c.rows)
            db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', ?, ?)"), {a, k});
        MsgBoxRecorder::Clear();
        gMyNetworkedNr = -1;
        MultiOpManager manager;
        manager.FindMyStationNr();
        EXPECT_EQ(manager.MyStationNr(), c.myNr) << c.what;
        EXPECT_EQ(gMyNetworkedNr, c.networkedNr) << c.what;
        const bool box = !MsgBoxRecorder::Boxes().empty() && MsgBoxRecorder::Boxes()[0].text == kInvalidName;
        EXPECT_EQ(box, c.invalidBox) << c.what;
        if (c.myNr && !c.invalidBox) {
            ASSERT_EQ(manager.count(), 1) << c.what;
            EXPECT_EQ(manager.item(0)->stationnr(), c.myNr) << c.what;
        }
        gMyNetworkedNr = -1;
        net->GetMyNetworkedNumber();
        EXPECT_EQ(gMyNetworkedNr, c.startNr) << c.what;
    }
}

// ============================================================ connecting and binding

TEST_F(NetworkManagerTest, ConnectsOutFromItsPortAndBindsAPeerByItsIAM) {
    ThreeStations();
    // Station 1 listens; station 2 is not there.
    QTcpServer mult;
    ASSERT_TRUE(mult.listen(QHostAddress(Address(12)), 12071));
    MultiOpManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MyStationNr(), 0);
    ASSERT_TRUE(WaitUntil([&] { return mult.hasPendingConnections() || mult.waitForNewConnection(50); }));
    std::unique_ptr<QTcpSocket> in(mult.nextPendingConnection());
    EXPECT_EQ(in->peerPort(), 12086);  // LastPort + own number
    EXPECT_EQ(QHostAddress(in->peerAddress().toIPv4Address()).toString(), Address(11));
    // The other way: station 1 dials in, is greeted and names itself; what follows its IAM in
    // the same chunk is station 1's too.
    QByteArray greeting;
    auto dial = Dial(12, &greeting);
    EXPECT_EQ(greeting, QByteArray("WHOAREU%~IAM% 0%~"));
    dial->write("IAM% 1%~FREQ%1402500%~");
    MultiStation* one = m->StationForStationNr(1);
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return one->Freq() == 14025.0; }));
    EXPECT_EQ(one->Connection()->peerPort(), dial->localPort());
    // The status the operator reads: station 1 connected, station 2 not.
    const QString text = m->ConnectionStatus();
    EXPECT_TRUE(text.contains("Station: 1:Mult on " + Address(12))) << text.toStdString();
    EXPECT_TRUE(text.contains("Status: Connected")) << text.toStdString();
    EXPECT_TRUE(text.contains("Station: 0:Run on " + Address(11) + " is this station.")) << text.toStdString();
    // Closed by the peer: shown closed.
    dial->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return !one->Isconnected(); }));
    EXPECT_TRUE(m->ConnectionStatus().contains("Station: 1:Mult on " + Address(12)));
}

TEST_F(NetworkManagerTest, StrangersAndImpostorsChangeNothing) {
    ThreeStations();
    MultiOpManager* m = Start();
    ASSERT_NE(m, nullptr);
    MultiStation* one = m->StationForStationNr(1);
    MultiStation* two = m->StationForStationNr(2);
    ASSERT_TRUE(one && two);

    // An address outside the list is not greeted and is cut off.
    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(Address(99)), 0));
    stranger.connectToHost(QHostAddress(Address(11)), quint16(ListenPort()));
    QByteArray greeting;
    EXPECT_TRUE(WaitUntil([&] {
        greeting += stranger.readAll();
        return stranger.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(greeting.isEmpty()) << greeting.constData();

    // Station 2's computer claims to be station 1: not bound, its bytes go nowhere. Then it
    // names itself truly: bound, and only what follows is station 2's.
    auto impostor = Dial(13);
    impostor->write("IAM% 1%~FREQ%1402500%~STATUS%0%700000%-1%X%1%1%CW%MULTI%ONE%~");
    impostor->write("IAM% 2%~FREQ%2102500%~");
    ASSERT_TRUE(WaitUntil([&] { return two->Isconnected() && two->Freq() != 0.0; }));
    EXPECT_EQ(two->Freq(), 21025.0);
    EXPECT_EQ(one->Freq(), 0.0);
    EXPECT_NE(one->Connection(), nullptr);
    EXPECT_FALSE(one->Isconnected());

    // A wake-up from a foreign address leaves the peer's reconnection stopped; one from its
    // own address resumes it. Datagrams are read in the order they came: station 2's own
    // wake-up, sent after the foreign one, says when that one has been read.
    one->SetIsPreventReconnectAttempts(true);
    impostor->abort();
    ASSERT_TRUE(WaitUntil([&] { return !two->Isconnected(); }));
    two->SetIsPreventReconnectAttempts(true);
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(QHostAddress(Address(99)), 0));
    udp.writeDatagram("1", QHostAddress(Address(11)), quint16(ListenPort()));
    QUdpSocket fromTwo;
    ASSERT_TRUE(fromTwo.bind(QHostAddress(Address(13)), 0));
    fromTwo.writeDatagram("2", QHostAddress(Address(11)), quint16(ListenPort()));
    ASSERT_TRUE(WaitUntil([&] { return !two->IsPreventReconnectAttempts(); }));
    EXPECT_TRUE(one->IsPreventReconnectAttempts());
    QUdpSocket own;
    ASSERT_TRUE(own.bind(QHostAddress(Address(12)), 0));
    own.writeDatagram("1", QHostAddress(Address(11)), quint16(ListenPort()));
    EXPECT_TRUE(WaitUntil([&] { return !one->IsPreventReconnectAttempts(); }));
}

// ============================================================ talk

TEST_F(NetworkManagerTest, TalkMessagesReachTheirTargets) {
    // This computer is station 2; stations 0 and 3 dial in.
    Stations({{"0:Run", Address(12)}, {"2:Spare", Address(11)}, {"3:Mult", Address(13)}});
    MultiOpManager* m = Start();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->MyStationNr(), 2);
    auto zero = Dial(12);
    zero->write("IAM% 0%~");
    auto three = Dial(13);
    three->write("IAM% 3%~");
    ASSERT_TRUE(WaitUntil([&] { return m->StationForStationNr(0)->Isconnected() && m->StationForStationNr(3)->Isconnected(); }));
    SendMarker(*m);
    for (QTcpSocket* peer : {zero.get(), three.get()})  // what binding sends
        ASSERT_FALSE(ReceivedBeforeMarker(*peer).endsWith("<no marker>"));

    QStringList shown;
    QObject::connect(gStation, &Station::MessageArrived, [&](const QString& text, quint32) { shown << text; });
    struct Case {
        const char* typed;
        bool result;
        const char* atZero;
        const char* atThree;
        const char* status;
    };
    const std::vector<Case> cases{
        {"2 hello", false, "", "", ""},
        {"3 hello", true, "", "TALK%[Spare] hello%~", ""},
        {"* CQ test", true, "TALK%[Spare] CQ test%~", "TALK%[Spare] CQ test%~", ""},
        {"x test", true, "TALK%[Spare] x test%~", "TALK%[Spare] x test%~", ""},
        {"7 hi", true, "", "", "Invalid station #7"},
    };
    for (const Case& c : cases) {
        w->StatusPanels[0]->clear();
        EXPECT_EQ(m->SendMessage(c.typed), c.result) << c.typed;
        SendMarker(*m);
        EXPECT_EQ(ReceivedBeforeMarker(*zero), QByteArray(c.atZero)) << c.typed;
        EXPECT_EQ(ReceivedBeforeMarker(*three), QByteArray(c.atThree)) << c.typed;
        EXPECT_EQ(Status(), c.status) << c.typed;
    }
    EXPECT_TRUE(StatusIsRed());
    EXPECT_EQ(shown, (QStringList{"[Spare] 3 hello", "[Spare] * CQ test", "[Spare] x test"}));
}

// ============================================================ the transmit interlock

// The wake-up datagrams go to every other computer of the list, through the hidden main window
// while it is loaded; before the start-up is complete, or without the window, none go.
TEST_F(NetworkManagerTest, WakeUpDatagramsGoToTheOtherComputersThroughTheLoadedSender) {
    struct SentDatagrams : DatagramSender {
        QStringList sent;
        void SendToIP(const QString& ip, int port, const QString& data) override {
            sent << ip + QLatin1Char(':') + QString::number(port) + QLatin1Char(' ') + data;
        }
    } sender;
    ThreeStations();
    MultiOpManager m;
    m.FindMyStationNr();
    for (int n : {0, 1, 2}) m.Add(m.CreateStation(QString::number(n) + ":P", Address(11 + n), {}));
    // Station 0 is this computer.
    MultiOpServices* const installed = gMultiOpManager;
    gMultiOpManager = &m;
    gDatagramSender = &sender;
    m.SendMultiuserBroadcast();
    EXPECT_TRUE(sender.sent.isEmpty());
    m.SetIsStartupComplete(true);
    m.SendMultiuserBroadcast();
    EXPECT_EQ(sender.sent, (QStringList{Address(12) + ":12071 0", Address(13) + ":12072 0"}));
    gDatagramSender = nullptr;
    m.SendMultiuserBroadcast();
    EXPECT_EQ(sender.sent.size(), 2);
    m.SetIsStartupComplete(false);
    gMultiOpManager = installed;
}

TEST_F(NetworkManagerTest, TheInterlockFollowsTheLogsCategory) {
    ThreeStations();
    OpenLog("CQWPXCW");
    struct Case {
        const char* what;
        QString operatorCategory, transmitterCategory;
        bool blockOtherTx;
        double otherKHz;
        QString otherMode;
        bool prohibited;
        int otherNr;  // OtherStationNr afterwards
    };
    // This computer is on 14025 kHz CW; station 1 transmits.
    const std::vector<Case> cases{
        {"single-op: any other blocks", "SINGLE-OP", "ONE", false, 7025, "SB", true, 0},
        {"multi-two: other band passes", "MULTI-TWO", "TWO", false, 7025, "CW", false, 0},
        {"multi-two: same band, other mode group passes", "MULTI-TWO", "TWO", false, 14200, "SB", false, 0},
        {"multi-two: same band and mode group blocks", "MULTI-TWO", "TWO", false, 14030, "CW", true, 1},
        {"multi-multi: same band and mode group blocks", "MULTI-MULTI", "UNLIMITED", false, 14030, "CW", true, 1},
        {"multi-one: any other blocks", "MULTI-ONE", "ONE", false, 7025, "SB", true, 0},
        {"multi-one, block only same band and mode: other band passes", "MULTI-ONE", "ONE", true, 7025, "CW", false, 0},
        {"multi-one, block only same band and mode: same blocks", "MULTI-ONE", "ONE", true, 14010, "CW", true, 1},
    };
    for (const Case& c : cases) {
        // Both forms of the category (Cabrillo 2 names it in the operator category, 3 in the
        // transmitter category).
        gStation->CurrentContestInstance()->SetOperatorCategory(c.operatorCategory);
        gStation->CurrentContestInstance()->SetTransmitterCategory(c.transmitterCategory);
        Tune(1, 14025, "CW");
        gBlockOtherTx = c.blockOtherTx;
        MultiOpManager m;
        m.FindMyStationNr();
        for (int n : {1, 2}) {
            auto peer = m.CreateStation(QString::number(n) + ":P", Address(11 + n), {});
            m.Add(peer);
        }
        MultiStation* other = m.StationForStationNr(1);
        other->SetFreq(c.otherKHz);
        other->SetMode(c.otherMode);
        other->SetTransmitOnTS(now);
        EXPECT_EQ(m.IsSendingProhibited(), c.prohibited) << c.what;
        EXPECT_EQ(m.OtherStationNr(), c.otherNr) << c.what;
        // A transmission reported more than 30 s ago is over.
        other->SetTransmitOnTS(now.addSecs(-31));
        EXPECT_FALSE(m.IsSendingProhibited()) << c.what;
        other->SetTransmitOnTS(now);
        gDisableInterlocks = true;
        EXPECT_FALSE(m.IsSendingProhibited()) << c.what;
        gDisableInterlocks = false;
        gForceStopTransmitting = true;
        EXPECT_FALSE(m.IsSendingProhibited()) << c.what;
        gForceStopTransmitting = false;
    }
}

// ============================================================ a taken local port

TEST_F(NetworkManagerTest, ATakenLocalPortMovesOnBySixteenAndStopsAtTheLastPort) {
    Stations({{"2:Me", Address(11)}, {"3:Other", Address(13)}});
    MultiSocketArrays sockets;
    QObject owner;
    sockets.owner = &owner;
    MultiOpManager m(&sockets);
    gMultiOpManager = &m;
    m.FindMyStationNr();
    ASSERT_EQ(m.MyStationNr(), 2);
    m.Add(m.CreateStation("3:Other", Address(13), {}));
    QTcpSocket* three = m.GetFreeWinsock(3);
    ASSERT_TRUE(three->bind(QHostAddress(Address(11)), 12088));
    EXPECT_TRUE(m.ClientSocketError(3, 10048, "Address in use"));
    EXPECT_EQ(three->localPort(), 12104);
    EXPECT_TRUE(m.ClientSocketError(3, 10048, "Address in use"));
    EXPECT_EQ(three->localPort(), 12120);
    EXPECT_EQ(m.LastPort(), 12118);
    // No port is left above the last block: the retry ends.
    m.SetLastPort(65520);
    EXPECT_FALSE(m.ClientSocketError(3, 10048, "Address in use"));
    EXPECT_EQ(m.LastPort(), 65520);
    gMultiOpManager = nullptr;
}

// ============================================================ timers and the pass frequency

TEST_F(NetworkManagerTest, StatsTicksReconnectAfterFortySecondsThenEveryTwenty) {
    ThreeStations();
    ASSERT_NE(Start(), nullptr);
    QList<bool> reconnected;
    for (int i = 0; i < 8; ++i) reconnected << net->StatsTimer_Timer();
    EXPECT_EQ(reconnected, (QList<bool>{false, false, false, true, false, true, false, true}));
}

TEST_F(NetworkManagerTest, AWipeRestsTheSerialNumberTablesUntilTheHourOrTenMinutes) {
    gMultiOpMode = true;
    struct Case {
        QTime wiped;
        int ticksUntilBack;
    };
    for (const Case& c : {Case{QTime(12, 55), 5}, Case{QTime(13, 1), 10}}) {
        now = QDateTime(QDate(2026, 5, 30), c.wiped, Qt::UTC);
        net->StartWipelogTimer();
        int ticks = 0;
        while (!gIsQsoNrExchangeOn && ticks < 20) {
            now = now.addSecs(60);
            net->WipelogTimer_Timer();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticksUntilBack) << c.wiped.toString().toStdString();
        EXPECT_FALSE(net->IsWipelogTimerRunning());
    }
}

TEST(PassFrequency, TypedValuesWithinTheRadiosThousandKilohertz) {
    EXPECT_DOUBLE_EQ(EntryNetwork::PassFrequencyFor(25, 14187.3), 14025);
    EXPECT_DOUBLE_EQ(EntryNetwork::PassFrequencyFor(7025, 14187.3), 7025);
    EXPECT_DOUBLE_EQ(EntryNetwork::PassFrequencyFor(0, 14187.3), 0);
}

}  // namespace
