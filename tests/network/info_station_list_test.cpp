// The info window with networked computers: a row per computer with its glyph, state colour,
// pass button and frequency (red where a harmonic meets this radio), the operator cell
// following the transmit reports, the doubling check that makes the higher-numbered computer
// give way, its resumption, and passing a contact to another computer.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "core/startup_settings.h"
#include "entry/entry_network.h"
#include "entry/entry_wiring.h"
#include "entry/globals.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/multi_station_services.h"
#include "radio/cw/cw_timing.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/loopback_block.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/info_window.h"

namespace {

// The third octet is 1 here, where the manager test uses 0, so the two sets of addresses never
// overlap even within one process. With block 7, station address 13 becomes 127.7.1.13.
QString InfoAddress(int last) {
    return QStringLiteral("127.%1.1.%2").arg(TestSupport::LoopbackBlock::OfThisProcess()).arg(last);
}

// Polls every 10 ms. The wait runs the event loop, without which neither sockets nor timers would
// make progress. The condition is tried before the clock is read, so one that already holds
// returns true without any wait.
bool InfoWaitUntil(const std::function<bool()>& test, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!test()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// Claims to be sending at all times and records the keepRepeat argument of each stop, so a test
// can compare both how often sending was stopped and with which argument.
class InfoSending : public SendingServices {
public:
    bool IsSending() const override { return true; }
    void StopSending(bool keepRepeat) override { stops << keepRepeat; }
    QList<bool> stops;
};

class InfoStationListTest : public LoggingRoadTest::RoadTest {
protected:
    // The local address set here is the one listed below for "2:Mult"; that match is what makes
    // this computer station 2. It has to be in place before SetUpMultiOp looks for the number.
    void SetUp() override {
        qputenv("TOVO_TESTING", "1");
        qputenv("TOVO_TEST_LOCAL_ADDRESS", InfoAddress(13).toLatin1());
        RoadTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // asked for here before its objects are used.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        gMyNetworkedNr = 0;
        net = EntryNetwork::First();
        ASSERT_NE(net, nullptr);
        // With the periodic tick stopped, no reconnection attempt comes in between the steps of a
        // test.
        net->findChild<QTimer*>(QStringLiteral("StatsTimer"))->stop();
        now = QDateTime(QDate(2026, 5, 30), QTime(14, 0, 0), Qt::UTC);
        // The lambda reads the fixture's own clock value, so time stands still unless a test
        // changes it. It holds a pointer to the fixture, which is why TearDown must replace it.
        CW::SetUtcNowSource([this] { return now; });
        gSending = &sending;
        // This computer is station 2 "Mult"; 0 "Run" and 1 "Spare" are the others.
        db->Execute(QStringLiteral("delete from Lookup where Type = 'StationIP'"));
        for (const auto& [abbreviation, address] :
             std::vector<std::pair<QString, QString>>{{"0:Run", InfoAddress(11)}, {"1:Spare", InfoAddress(12)},
                                                      {"2:Mult", InfoAddress(13)}})
            db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', ?, ?)"),
                        {abbreviation, address});
        OpenLog(QStringLiteral("CQWPXCW"), QStringLiteral("MULTI-TWO"));
        gStation->CurrentContestInstance()->SetTransmitterCategory(QStringLiteral("TWO"));
        Tune(1, 7005, QStringLiteral("CW"));
        gMultiOpMode = true;
        net->SetUpMultiOp();
        // Marks the current frequency as already announced, so that peers are not sent a frequency
        // line the test did not ask for.
        gLastNetworkFreq = gStation->ActiveRadio()->Frequency();
        m = EntryNetwork::Manager();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->MyStationNr(), 2);
        info = InfoWindowRegistry::Instance();
        info->show();
    }
    void TearDown() override {
        delete InfoWindowRegistry::LoadedInstance();
        // TearDown runs even when SetUp stopped early, so net may still be null.
        if (net) net->CloseAll();
        gMultiOpMode = false;
        gCQRepeat = false;
        // Both this pointer and the clock source refer to members of the fixture and must not
        // outlive it.
        gSending = nullptr;
        gNetworkPartner = nullptr;
        CW::SetUtcNowSource({});
        qunsetenv("TOVO_TEST_LOCAL_ADDRESS");
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }

    // A raw peer that dials in as station n; what binding sends is read off.
    std::unique_ptr<QTcpSocket> Dial(int n) {
        auto s = std::make_unique<QTcpSocket>();
        // The source address has to be bound before connecting, because a peer is accepted by its
        // address: station 0 comes from 11, station 1 from 12. Port 0 lets the system pick a free
        // one.
        EXPECT_TRUE(s->bind(QHostAddress(InfoAddress(11 + n)), 0));
        // A computer listens on the base port plus its own number, here 2.
        s->connectToHost(QHostAddress(InfoAddress(13)), quint16(MultiOpManager::kBasePort + 2));
        EXPECT_TRUE(InfoWaitUntil([&] { return s->state() == QAbstractSocket::ConnectedState; }));
        s->write(QStringLiteral("IAM% %1%~").arg(n).toLatin1());
        // Waits for the manager to bind the socket to the station, not just for the TCP
        // connection, so that whatever a test writes next is credited to station n.
        EXPECT_TRUE(InfoWaitUntil([&] { return m->StationForStationNr(n)->Isconnected(); }));
        Received(*s);
        return s;
    }
    // Always takes the full time, since there is no end mark to wait for; bytes arriving later are
    // left for the next call. The waits in between let the event loop deliver the data.
    static QByteArray Received(QTcpSocket& s, int ms = 400) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QTest::qWait(20);
            got += s.readAll();
        }
        return got;
    }
    QColor Colour(const QWidget* w) const { return w->palette().color(QPalette::WindowText); }

    EntryNetwork* net = nullptr;
    MultiOpManager* m = nullptr;
    InfoWindow* info = nullptr;
    InfoSending sending;
    QDateTime now;
};

TEST_F(InfoStationListTest, RowsShowStateFrequencyAndTransmission) {
    // The socket must stay in scope: destroying it would close the connection and row 0 would no
    // longer show as connected.
    auto zero = Dial(0);
    MultiStation* run = m->StationForStationNr(0);
    run->SetOperator(QStringLiteral("K1ZZ"));
    run->SetFreq(3502);  // its second harmonic, 7004, falls on this receiver
    run->SetPassFrequency(14010);
    run->SetIsRunning(true);
    run->SetLast10(88);
    // Station 1 never dials in, and with its reconnection held back its row is expected in blue
    // with the frequency cell hidden.
    m->StationForStationNr(1)->SetIsPreventReconnectAttempts(true);
    gStation->RaiseNetworkStatus();

    ASSERT_EQ(info->StationRowCount(), 3);
    EXPECT_TRUE(info->StationList->isVisible());
    struct Case {
        int n;
        QColor glyph;
        bool cellsShown;
    };
    for (const Case& c : std::vector<Case>{{0, QColor(0, 255, 0), true},
                                           {1, QColor(0, 0, 255), false},
                                           {2, QColor(0, 255, 0), true}}) {
        const auto* row = info->Row(c.n);
        EXPECT_EQ(row->NetStatus->text(), InfoWindow::StationGlyph(c.n));
        EXPECT_EQ(Colour(row->NetStatus), c.glyph) << c.n;
        // isHidden tells whether the cell itself was hidden, whatever the state of its parents.
        EXPECT_EQ(!row->StationFreq->isHidden(), c.cellsShown) << c.n;
    }
    const auto* row0 = info->Row(0);
    EXPECT_EQ(row0->StationName->text(), "Run");
    EXPECT_EQ(row0->StationFreq->text(), "3502.00");
    EXPECT_EQ(Colour(row0->StationFreq), QColor(255, 0, 0));
    EXPECT_TRUE(row0->StationRun->isChecked());
    EXPECT_EQ(row0->StationLast10->text(), "88");
    EXPECT_EQ(row0->StationLast100->text(), "");
    EXPECT_EQ(row0->StationOperator->text(), "K1ZZ");
    EXPECT_EQ(info->Row(2)->StationName->text(), "Mult Run 1");

    // Away from the harmonic the frequency turns black again as the radio moves.
    run->SetFreq(3510);
    // The second harmonic of 3510 is 7020, 14 kHz away from this radio, where 7004 was only 1 kHz
    // from 7005.
    Tune(1, 7006, QStringLiteral("CW"));
    // Raised by hand, as no real radio reports the move to the window.
    emit gStation->RadioFor(1)->RadioInterrupt();
    EXPECT_EQ(Colour(row0->StationFreq), QColor(0, 0, 0));

    // The peer transmits: its operator cell turns red with the message's caption, and the
    // doubling check is armed.
    QSignalSpy checked(info->ChekForDoubling, &QTimer::timeout);
    // The first field carries the state, -1 for transmitting and 0 for the end, and the third the
    // caption shown in the operator cell.
    zero->write("XMIT%-1%0%CQ TEST K1ZZ%0%~");
    ASSERT_TRUE(InfoWaitUntil([&] { return Colour(row0->StationOperator) == QColor(255, 0, 0); }));
    EXPECT_EQ(row0->StationOperator->text(), "CQ TEST K1ZZ");
    EXPECT_TRUE(gStation->IsStationTransmitting(0));
    // The timeout may already have come during the wait for the red cell, and wait() only sees a
    // new one, so the count is looked at first.
    EXPECT_TRUE(checked.count() > 0 || checked.wait(2000));
    zero->write("XMIT%0%0%%0%~");
    ASSERT_TRUE(InfoWaitUntil([&] { return Colour(row0->StationOperator) == QColor(0, 0, 0); }));
    EXPECT_EQ(row0->StationOperator->text(), "K1ZZ");

    // A changed station list takes the rows above 0 away; the next refresh brings them back.
    gStation->RaiseNetworkStationsChanged();
    EXPECT_EQ(info->StationRowCount(), 1);
    gStation->RaiseNetworkStatus();
    EXPECT_EQ(info->StationRowCount(), 3);
}

TEST_F(InfoStationListTest, DoublingCheckLetsTheLowerNumberGoOn) {
    // No peer dials in for this test; station 0's state is set directly on its object and through
    // the transmit signal.
    MultiStation* run = m->StationForStationNr(0);
    // 7010 CW shares band and mode group with this radio on 7005 CW, which in the two-transmitter
    // category is what blocks sending.
    run->SetFreq(7010);
    run->SetMode(QStringLiteral("CW"));
    gCQRepeat = true;
    auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        const char* mine;   // "" = this computer is not transmitting
        const char* theirs;
        bool givesWay;
    };
    // What decides is this computer's own message: a CQ gives way whatever the other sends, while
    // an answer to a caller goes on.
    const std::vector<Case> cases{
        {"both call CQ", "CQ TEST DL1AA", "CQ TEST K1ZZ", true},
        {"this one answers a caller", "DL1AA 599 001", "CQ TEST K1ZZ", false},
        {"this one calls CQ, the other answers", "CQ TEST DL1AA", "OK1AB 599", true},
        {"this one is not transmitting", "", "CQ TEST K1ZZ", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, or a stop, flag or status left by the previous one would count as
        // this one's result.
        sending.stops.clear();
        first->ReadyGo = false;
        w->StatusPanels[0]->clear();
        // A report more than 30 s old counts as ended; stamping it with the frozen clock keeps it
        // current.
        run->SetTransmitOnTS(now);
        gStation->RaiseIsTx(0, true, c.theirs);
        gStation->RaiseIsTx(2, *c.mine != 0, c.mine);
        // Confirms that station 0 really blocks, so a case that does not give way owes it to the
        // message and not to a missing conflict.
        ASSERT_TRUE(m->IsSendingProhibited());
        ASSERT_EQ(m->OtherStationNr(), 0);
        info->ChekForDoubling->start(InfoWindow::kDoublingCheckMs);
        // The spy can follow the start, because the timer cannot fire until wait() runs the event
        // loop.
        QSignalSpy ticked(info->ChekForDoubling, &QTimer::timeout);
        ASSERT_TRUE(ticked.wait(2000));
        EXPECT_FALSE(info->ChekForDoubling->isActive());
        EXPECT_EQ(Status() == "Another station is already sending", c.givesWay) << c.what << ": " << Status().toStdString();
        EXPECT_EQ(first->ReadyGo, c.givesWay) << c.what;
        // Exactly one stop is expected, with keepRepeat true, so the CQ repeat survives giving
        // way.
        EXPECT_EQ(sending.stops, c.givesWay ? QList<bool>{true} : QList<bool>{}) << c.what;
        if (c.givesWay) EXPECT_TRUE(StatusIsRed());
    }

    // Waiting: the window resumes once the other computer's transmission ends, and the CQ
    // repeat runs at once.
    first->ReadyGo = true;
    gStation->RaiseIsTx(0, true, QStringLiteral("CQ TEST K1ZZ"));
    // Set up before the first resume call, so the count of one also proves that the call made
    // during the other's transmission did not start the repeat.
    QSignalSpy repeat(first->RepeatTimer, &TovoLoggerCTimer::Timer);
    EntryNetwork::ResumeAfterOtherStation(*first);
    EXPECT_TRUE(first->ReadyGo);
    gStation->RaiseIsTx(0, false, QString());
    EntryNetwork::ResumeAfterOtherStation(*first);
    EXPECT_FALSE(first->ReadyGo);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(repeat.count(), 1);
}

TEST_F(InfoStationListTest, PassingAContactSpotsItAndTellsThePeer) {
    auto zero = Dial(0);
    MultiStation* run = m->StationForStationNr(0);
    gStation->RaiseNetworkStatus();

    // No pass frequency: only the complaint goes out.
    w->CallSign->setText(QStringLiteral("OK1AB"));
    info->Row(0)->StationPassFreq->click();
    // The window's clock may announce its serial numbers in between: only the talk line counts.
    EXPECT_TRUE(Received(*zero).contains("TALK%[Mult] 2 I wanted to pass a station, but your pass freq is 0.%~"));
    // The refused pass must leave no spot behind either.
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from PacketSpots")).toInt(), 0);

    run->SetPassFrequency(14012.5);
    // Points the menu at station 0 first, since the action itself carries no station number.
    ASSERT_TRUE(info->PrepareFileMenu(0));
    info->mnu_PassQSO->trigger();
    const QByteArray got = Received(*zero);
    EXPECT_TRUE(got.contains("TALK%[Mult] 2 Passing OK1AB on 14012.5%~")) << got.constData();
    EXPECT_EQ(db->Scalar(QStringLiteral("select Comment from PacketSpots where Call = 'OK1AB'")).toString(),
              " Passed Station");
    // The File menu follows the station.
    EXPECT_FALSE(info->mnu_OpenConnection->isEnabled());
    EXPECT_TRUE(info->mnu_SendMessage->isEnabled());
    ASSERT_TRUE(info->PrepareFileMenu(2));
    // Station 2 is this computer, which has no connection to itself to close.
    EXPECT_FALSE(info->mnu_CloseConnection->isEnabled());
    // Number 9 is not in the station list, so there is nothing to prepare.
    EXPECT_FALSE(info->PrepareFileMenu(9));
}

}  // namespace
