// Contacts from the other computers in this computer's log: applied once, re-keyed by an
// edit, deleted on the sender's word, and a re-sent slice taken as a whole or not at all.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/date_utils.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/network_record.h"
#include "network/multi_message.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/globals.h"
#include "network/network_contacts.h"
#include "network/packet_spot_manager.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "network/stack_manager.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

class NetworkContactsTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        peer.Setstationnr(2);
    }

    static QDateTime At(const char* text) {
        QDateTime t = QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        t.setTimeSpec(Qt::UTC);
        return t;
    }

    // A record of station 2's contact as the network carries it.
    QString Record(const QString& call, const char* ts, const char* old = "1900-01-01 00:00:00",
                   const QString& contestName = {}) {
        Contact c;
        c.SetTimestamp(At(ts));
        c.SetCallSign(call);
        c.SetFreq(14025);
        c.SetBand(14);
        c.SetMode(QStringLiteral("CW"));
        c.SetContestName(contestName.isEmpty() ? gStation->CurrentContest()->name() : contestName);
        c.SetContestNR(gStation->CurrentContestInstance()->ContestNR());
        c.SetPoints(3);
        c.SetIsMultiplier1(1);
        c.SetContactNetworkedCompNr(2);
        return QLatin1String(old) + QLatin1Char('%') + TovoLoggerCommon::QSOString(c);
    }

    void Receive(const QString& kind, const QString& fields) {
        MultiMessage::FieldReader reader(kind + QLatin1Char('%') + fields);
        contacts.ContactMessage(peer, reader.Kind(), reader);
    }

    // Rows of the current log (call@time), by time.
    QStringList Rows(const char* where = "1 = 1") {
        QStringList rows;
        auto rs = db->OpenRecordset(QStringLiteral("select Call, TS, Points, IsMultiplier1 from ZUZOR where ContestNR <> -1 "
                                                   "and ") +
                                        QLatin1String(where) + QStringLiteral(" order by TS"),
                                    DBInterface::RecordsetKind::Snapshot);
        if (rs.Bof() && rs.Eof()) return rows;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            rows << rs.Field(0).toString() + QLatin1Char('@') +
                        TovoLoggerCommon::FormatDateTime(DBInterface::SqlToDateTime(rs.Field(1))) + QLatin1Char('/') +
                        rs.Field(2).toString() + QLatin1Char('/') + rs.Field(3).toString();
        return rows;
    }

    NetworkContacts contacts;
    MultiStation peer;
};

TEST_F(NetworkContactsTest, AContactIsWrittenOnceKeepsTheSendersScoreAndAnEditReKeysIt) {
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL1AAA"), "2026-05-30 10:01:00"));
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL1AAA"), "2026-05-30 10:01:00"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("DL1AAA@2026-05-30 10:01:00/3/1")});

    Receive(QStringLiteral("ReEditQSO"),
            Record(QStringLiteral("DL1AAA"), "2026-05-30 10:03:30", "2026-05-30 10:01:00"));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("DL1AAA@2026-05-30 10:03:30"))) << rows[0].toStdString();

    Receive(QStringLiteral("QSODELETE"), QStringLiteral("DL1AAA%2026-05-30 10:03:30%"));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(db->Scalar(QStringLiteral("select count(*) from ZUZOR where Call = 'DL1AAA' and ContestNR = -1")).toInt(), 1);
}

TEST_F(NetworkContactsTest, ARecordOfAnotherContestOrAnUnreadableOneChangesNothing) {
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL1AAA"), "2026-05-30 10:01:00"));
    const QStringList before = Rows();
    // Its old time stamp names the row above: still nothing goes.
    Receive(QStringLiteral("ReEditQSO"), Record(QStringLiteral("DL1AAA"), "2026-05-30 10:02:00", "2026-05-30 10:01:00",
                                                QStringLiteral("OTHERTEST")));
    EXPECT_EQ(Rows(), before);
    QString broken = Record(QStringLiteral("DL1AAA"), "2026-05-30 10:02:00", "2026-05-30 10:01:00");
    broken.replace(QStringLiteral("%3%1%"), QStringLiteral("%3x%1%"));
    EXPECT_THROW(Receive(QStringLiteral("ReEditQSO"), broken), MultiMessage::MessageError);
    EXPECT_EQ(Rows(), before);
}

TEST_F(NetworkContactsTest, ASliceIsReplacedOnlyWhenItsSenderConfirmsIt) {
    for (const char* ts : {"2026-05-30 10:01:00", "2026-05-30 10:04:00"})
        Receive(QStringLiteral("QSO"), Record(QStringLiteral("OK1ABC"), ts));
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("OK1ABC"), "2026-05-30 10:12:00"));
    const QStringList before = Rows();
    ASSERT_EQ(before.size(), 3);

    // A DELETEQS that names another station than its sender is not taken.
    Receive(QStringLiteral("DELETEQS"), QStringLiteral("2026-05-30 10:00:00%3%"));
    EXPECT_FALSE(contacts.HeldSliceStart(2).has_value());
    Receive(QStringLiteral("CONFIRMED"), QStringLiteral("2026-05-30 10:00:00%2026-05-30 12:00:00%0%"));
    EXPECT_EQ(Rows(), before);

    // The walk breaks off after a DELETEQS and one record: the slice stays as it was.
    Receive(QStringLiteral("DELETEQS"), QStringLiteral("2026-05-30 10:00:00%2%"));
    Receive(QStringLiteral("ReSyncQSO"), Record(QStringLiteral("SP1XYZ"), "2026-05-30 10:02:00"));
    EXPECT_EQ(Rows(), before);

    // The next walk runs to its CONFIRMED: the slice holds what the sender has.
    Receive(QStringLiteral("DELETEQS"), QStringLiteral("2026-05-30 10:00:00%2%"));
    Receive(QStringLiteral("DELETEQS"), QStringLiteral("2026-05-30 10:00:00%2%"));
    Receive(QStringLiteral("ReSyncQSO"), Record(QStringLiteral("SP1XYZ"), "2026-05-30 10:02:00"));
    Receive(QStringLiteral("ReSyncQSO"), Record(QStringLiteral("OK1ABC"), "2026-05-30 10:04:00"));
    EXPECT_EQ(Rows(), before);
    Receive(QStringLiteral("CONFIRMED"), QStringLiteral("2026-05-30 10:00:00%2026-05-30 12:00:00%0%"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("SP1XYZ@2026-05-30 10:02:00/3/1"),
                                   QStringLiteral("OK1ABC@2026-05-30 10:04:00/3/1"),
                                   QStringLiteral("OK1ABC@2026-05-30 10:12:00/3/1")}));
    EXPECT_FALSE(contacts.HeldSliceStart(2).has_value());
}

// A computer that gave two contacts one second (as computers did before they kept their
// seconds apart) still has both in every log: each is the row of its own call, and an edit or
// a delete of one leaves the other.
TEST_F(NetworkContactsTest, TwoContactsOfOneComputerInOneSecondAreTwoRowsEverywhere) {
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("G3AAA"), "2026-05-30 10:01:00"));
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("F5BBB"), "2026-05-30 10:01:00"));
    // Received twice: still one row each.
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("G3AAA"), "2026-05-30 10:01:00"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("F5BBB@2026-05-30 10:01:00/3/1"),
                                   QStringLiteral("G3AAA@2026-05-30 10:01:00/3/1")}));

    // The edit of the second one moves that one only.
    Receive(QStringLiteral("ReEditQSO"), Record(QStringLiteral("F5BBB"), "2026-05-30 10:02:00", "2026-05-30 10:01:00"));
    QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2) << rows.join(' ').toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("G3AAA@2026-05-30 10:01:00"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("F5BBB@2026-05-30 10:02:00"))) << rows[1].toStdString();

    // An edit that keeps the time changes that row only.
    QString edited = Record(QStringLiteral("G3AAA"), "2026-05-30 10:01:00", "2026-05-30 10:01:00");
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("F5BBB"), "2026-05-30 10:01:00"));
    Receive(QStringLiteral("ReEditQSO"), edited.replace(QStringLiteral("%CW%"), QStringLiteral("%SSB%")));
    EXPECT_EQ(db->Scalar(QStringLiteral("select group_concat(Call || ' ' || Mode, ',') from (select * from ZUZOR where "
                                        "ContestNR <> -1 and TS = '2026-05-30 10:01:00' order by Call)"))
                  .toString(),
              QStringLiteral("F5BBB CW,G3AAA SSB"));
    Receive(QStringLiteral("QSODELETE"), QStringLiteral("F5BBB%2026-05-30 10:01:00%"));

    // So does a delete.
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("OK1CCC"), "2026-05-30 10:02:00"));
    Receive(QStringLiteral("QSODELETE"), QStringLiteral("F5BBB%2026-05-30 10:02:00%"));
    rows = Rows();
    ASSERT_EQ(rows.size(), 2) << rows.join(' ').toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("G3AAA@"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("OK1CCC@2026-05-30 10:02:00"))) << rows[1].toStdString();
}

// The resync of a slice repairs a log that lost one of the sender's rows, also one that shares
// its second with another of the sender's rows.
TEST_F(NetworkContactsTest, TheResyncBringsBackALostRowThatSharesItsSecond) {
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("G3AAA"), "2026-05-30 10:01:00"));
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL1DDD"), "2026-05-30 10:05:00"));
    ASSERT_EQ(Rows().size(), 2);
    // F5BBB of the same second never arrived (it was overwritten or the link was down).
    Receive(QStringLiteral("DELETEQS"), QStringLiteral("2026-05-30 10:00:00%2%"));
    for (const auto& [call, ts] : {std::pair{"G3AAA", "2026-05-30 10:01:00"}, std::pair{"F5BBB", "2026-05-30 10:01:00"},
                                   std::pair{"DL1DDD", "2026-05-30 10:05:00"}})
        Receive(QStringLiteral("ReSyncQSO"), Record(QLatin1String(call), ts));
    Receive(QStringLiteral("CONFIRMED"), QStringLiteral("2026-05-30 10:00:00%2026-05-30 12:00:00%0%"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("F5BBB@2026-05-30 10:01:00/3/1"),
                                   QStringLiteral("G3AAA@2026-05-30 10:01:00/3/1"),
                                   QStringLiteral("DL1DDD@2026-05-30 10:05:00/3/1")}));
}

// This computer's own rows: a second it holds already in the log is taken by no new row.
TEST_F(NetworkContactsTest, TheFirstFreeSecondSkipsOnlyThisComputersRowsOfThisLog) {
    const int log = gStation->CurrentContestInstance()->ContestNR();
    const auto row = [&](const char* ts, const char* call, int computer, int contestNr) {
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, NetworkedCompNr, RadioNR, ContestNR) values (?, ?, ?, 1, ?)"),
                    {QLatin1String(ts), QLatin1String(call), computer, contestNr});
    };
    row("2026-05-30 10:00:00", "G3AAA", 1, log);
    row("2026-05-30 10:00:01", "F5BBB", 1, log);
    row("2026-05-30 10:00:02", "OK1CCC", 2, log);   // another computer's
    row("2026-05-30 10:00:03", "DL1DDD", 1, -1);    // a deleted contact
    row("2026-05-30 10:00:05", "SP1EEE", 1, log);
    struct Case {
        const char* asked;
        int computer;
        const char* given;
    };
    for (const Case& c : {Case{"2026-05-30 10:00:00", 1, "2026-05-30 10:00:02"},
                          Case{"2026-05-30 10:00:01", 1, "2026-05-30 10:00:02"},
                          Case{"2026-05-30 10:00:04", 1, "2026-05-30 10:00:04"},
                          Case{"2026-05-30 10:00:05", 1, "2026-05-30 10:00:06"},
                          Case{"2026-05-30 10:00:02", 2, "2026-05-30 10:00:03"},
                          Case{"2026-05-30 10:00:00", 3, "2026-05-30 10:00:00"}})
        EXPECT_EQ(TovoLoggerCommon::FormatDateTime(DBInterface::FirstFreeSecond(At(c.asked), c.computer)),
                  QLatin1String(c.given))
            << c.asked << " of computer " << c.computer;
}

// Contacts logged here in one second (the clock stands still in this test): each takes a second
// of its own, also after a row that the other radio logged in that second, and each goes out.
TEST_F(NetworkContactsTest, ContactsLoggedInOneSecondGetSecondsOfTheirOwnAndAllGoOut) {
    LoggingRoadTest::FakeNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    const bool logAtAll = gLogQsAtAllStations;
    gLogQsAtAllStations = true;
    ASSERT_TRUE(Log(QStringLiteral("G3AAA")));
    // The second radio of this computer logs in the next second.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, NetworkedCompNr, RadioNR, ContestNR) values (?, 'OK1CCC', ?, 2, ?)"),
                {QStringLiteral("2026-05-30 12:00:01"), gMyNetworkedNr, gStation->CurrentContestInstance()->ContestNR()});
    ASSERT_TRUE(Log(QStringLiteral("F5BBB")));
    ASSERT_TRUE(Log(QStringLiteral("DL1DDD")));
    QStringList rows;
    for (const QString& row : Rows()) rows << row.section(QLatin1Char('/'), 0, 0);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("G3AAA@2026-05-30 12:00:00"), QStringLiteral("OK1CCC@2026-05-30 12:00:01"),
                                   QStringLiteral("F5BBB@2026-05-30 12:00:02"), QStringLiteral("DL1DDD@2026-05-30 12:00:03")}));
    EXPECT_EQ(network.sent, (QStringList{QStringLiteral("G3AAA"), QStringLiteral("F5BBB"), QStringLiteral("DL1DDD")}));
    gLogQsAtAllStations = logAtAll;
}

// CQ WPX on two networked computers, this one and station 2 (whose messages the test plays):
// each reserves the number above the highest it knows and tells the other at once. A number
// whose reservation reached the other computer before that one reserved is never issued
// again. Two reservations that cross on the wire (each sent before the other arrived) carry the
// same number; the scheme notes that in the trace only ("reject avoided") and nothing rejects
// either, so both contacts go out with that number.
TEST_F(NetworkContactsTest, WpxSerialNumbersOfTwoComputersAreDistinctUnlessTheirReservationsCross) {
    OpenLog(QStringLiteral("CQWPXCW"));
    ASSERT_FALSE(TovoLoggerCommon::IsNumberedByBand());
    LoggingRoadTest::FakeNetwork network;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    const auto LogWpx = [&](const QString& call) { return Log(call, {{w->RcvNrText, QStringLiteral("5")}}); };
    const auto reserved = [&] {
        QList<int> numbers;
        for (const auto& [nr, kHz] : network.reserved) numbers << nr;
        return numbers;
    };

    // In turn: 1 here, then 2 there (heard here), 3 here, 4 and 5 there, 6 here.
    ASSERT_TRUE(LogWpx(QStringLiteral("G3AAA"))) << Status().toStdString() << MsgBoxRecorder::Texts().join('|').toStdString();
    TovoLoggerCommon::ReserveNrReceived(2, 1402500);
    ASSERT_TRUE(LogWpx(QStringLiteral("F5BBB")));
    TovoLoggerCommon::ReserveNrReceived(4, 702500);
    TovoLoggerCommon::ReserveNrReceived(5, 702500);
    ASSERT_TRUE(LogWpx(QStringLiteral("OK1CCC")));
    EXPECT_EQ(reserved(), (QList<int>{1, 3, 6}));
    EXPECT_EQ(LoggingRoadTest::Numbers(Column(QStringLiteral("SentNR"))), (QList<int>{1, 3, 6}));

    // At the same moment: both computers reserve 7 before either hears the other.
    Type(QStringLiteral("SP1DDD"), {{w->RcvNrText, QStringLiteral("5")}});
    EXPECT_EQ(gReservedQSONr[1], 7);
    TovoLoggerCommon::ReserveNrReceived(7, 1402500);
    EXPECT_TRUE(network.tables.isEmpty()) << "no table goes out for a crossing on the same band";
    EXPECT_EQ(gReservedQSONr[1], 7) << "the crossing is not undone";
    w->LogContact(false, true);
    ASSERT_FALSE(w->LogFailed);
    EXPECT_EQ(LoggingRoadTest::Numbers(Column(QStringLiteral("SentNR"))), (QList<int>{1, 3, 6, 7}));
    // The next reservation here is above both.
    Type(QStringLiteral("DL1EEE"));
    EXPECT_EQ(gReservedQSONr[1], 8);
}

class PartnerNetwork : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    bool IsStackingForOtherStations() const override { return true; }
    int MyStationNr() const override { return stationNr; }
    int stationNr = 0;
};

class ContactListener : public BroadcastServices {
public:
    bool IsBroadcastRadio() const override { return false; }
    bool IsBroadcastContact() const override { return true; }
    bool IsBroadcastAllQsos() const override { return true; }
    void BroadcastContact(const QString& document) override { sent << document; }
    QStringList sent;
};

TEST_F(NetworkContactsTest, APartnersContactIsSpottedOnTheRunFrequencyFreesTheStackedCallAndTheMasterBroadcastsIt) {
    PartnerNetwork network;
    ContactListener listener;
    gMultiOpManager = &network;
    gMultiOpMode = true;
    gTovoInterface = &listener;
    gWipePartnerCallsign = true;
    w->RunBox->setChecked(true);
    w->CallSign->setText(QStringLiteral("DL1AAA"));

    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL1AAA"), "2026-05-30 11:59:00"));
    PacketSpotManager* spots = PacketSpotManager::Current();
    ASSERT_NE(spots, nullptr);
    const auto spot = spots->item(PacketSpotManager::KeyFor(QStringLiteral("DL1AAA"), 14025));
    ASSERT_NE(spot, nullptr) << "no worked spot on the running radio's frequency";
    EXPECT_TRUE(spot->IsDupe());
    EXPECT_EQ(w->CallSign->text(), QString()) << "the call the partner logged stays in the entry window";
    ASSERT_EQ(listener.sent.size(), 1);
    EXPECT_TRUE(listener.sent[0].contains(QStringLiteral("<call>DL1AAA</call>")));

    // Another computer than the master broadcasts nothing; a radio that is not running
    // gets no spot; a call other than the partner's stays.
    network.stationNr = 1;
    w->RunBox->setChecked(false);
    w->CallSign->setText(QStringLiteral("OK1XYZ"));
    Receive(QStringLiteral("QSO"), Record(QStringLiteral("DL2BBB"), "2026-05-30 11:59:30"));
    EXPECT_EQ(spots->item(PacketSpotManager::KeyFor(QStringLiteral("DL2BBB"), 14025)), nullptr);
    EXPECT_EQ(w->CallSign->text(), QStringLiteral("OK1XYZ"));
    EXPECT_EQ(listener.sent.size(), 1);

    gTovoInterface = nullptr;
    gWipePartnerCallsign = false;
}

// The real network manager with station 2 bound to one end of a loop-back pair; the test
// reads what this computer answers at the other end.
class ChecksumWalkTest : public NetworkContactsTest {
protected:
    void SetUp() override {
        NetworkContactsTest::SetUp();
        if (HasFatalFailure()) return;
        gStation->SetMyCall(QStringLiteral("DL0TV"));
        gStation->CurrentContestInstance()->SetStartDate(QDateTime(QDate(2026, 5, 30), QTime(0, 0), Qt::UTC));
        manager.SetMyStationNr(1);
        gMultiOpManager = &manager;
        gMultiOpMode = true;
        auto station = std::make_shared<MultiStation>();
        station->Setstationnr(2);
        station->Setname(QStringLiteral("Mult"));
        sender = manager.Add(station);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        far.connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(server.waitForNewConnection(5000));
        ASSERT_TRUE(far.waitForConnected(5000));
        sender->SetConnection(server.nextPendingConnection());
    }
    void TearDown() override {
        if (sender) sender->SetConnection(nullptr);
        gMultiOpManager = nullptr;
        NetworkContactsTest::TearDown();
    }
    QString Answer(const QString& fields, const QString& kind = QStringLiteral("CHECKSUM")) {
        MultiMessage::FieldReader reader(kind + QLatin1Char('%') + fields);
        contacts.ContactMessage(*sender, reader.Kind(), reader);
        QByteArray bytes;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 600) {
            QCoreApplication::processEvents();
            far.waitForReadyRead(20);
            bytes += far.readAll();
        }
        return QString::fromLatin1(bytes);
    }
    MultiOpManager manager;
    MultiStation* sender = nullptr;
    QTcpServer server;
    QTcpSocket far;
};

TEST_F(ChecksumWalkTest, AnEqualSliceIsOnlyConfirmedAndMismatchesAreTold) {
    const QString contest = gStation->CurrentContest()->name();
    const QString period = QStringLiteral("2026-05-30 10:00:00%2026-05-30 12:00:00%");
    struct Case {
        const char* what;
        QString fields;
        QStringList told;  // talk lines, in order
        bool confirmed;
    };
    const std::vector<Case> cases = {
        {"equal empty slices", period + QStringLiteral("0%") + contest + QStringLiteral("%DL0TV%"), {}, true},
        {"another call", period + QStringLiteral("0%") + contest + QStringLiteral("%DL9XX%"),
         {QStringLiteral("My callsign: DL0TV, yours: DL9XX")}, true},
        {"another contest", period + QStringLiteral("0%OTHERTEST%DL0TV%"),
         {QStringLiteral("My contest: ") + contest + QStringLiteral(", yours: OTHERTEST")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString sent = Answer(c.fields);
        for (const QString& line : c.told) EXPECT_TRUE(sent.contains(QStringLiteral("TALK%")) && sent.contains(line)) << sent.toStdString();
        if (c.told.isEmpty()) EXPECT_FALSE(sent.contains(QStringLiteral("TALK%"))) << sent.toStdString();
        EXPECT_EQ(sent.contains(QStringLiteral("CONFIRMED%2026-05-30 10:00:00%2026-05-30 12:00:00%0%")), c.confirmed)
            << sent.toStdString();
        EXPECT_FALSE(sent.contains(QStringLiteral("DELETEQS"))) << sent.toStdString();
    }

    // A log begun before 6 December 2011 is never walked: no answer at all.
    gStation->CurrentContestInstance()->SetStartDate(QDateTime(QDate(2011, 12, 5), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Answer(period + QStringLiteral("0%") + contest + QStringLiteral("%DL0TV%")), QString());
}

TEST_F(ChecksumWalkTest, EachConfirmationAsksForTheNextSliceUntilThePeriodIsPassed) {
    const QString end = QStringLiteral("%2026-05-30 10:30:00%0%");
    for (const char* start : {"2026-05-30 10:00:00", "2026-05-30 10:10:00", "2026-05-30 10:20:00"}) {
        const QDateTime next = At(start).addSecs(600);
        EXPECT_TRUE(Answer(QLatin1String(start) + end, QStringLiteral("CONFIRMED"))
                        .startsWith(QStringLiteral("CHECKSUM%") + TovoLoggerCommon::FormatDateTime(next) +
                                    QStringLiteral("%2026-05-30 10:30:00%")))
            << start;
    }
    // The slice at the end is checked too; the one after it ends the walk.
    EXPECT_TRUE(Answer(QStringLiteral("2026-05-30 10:30:00") + end, QStringLiteral("CONFIRMED"))
                    .startsWith(QStringLiteral("CHECKSUM%2026-05-30 10:40:00%")));
    int completed = 0;
    QObject::connect(gStation, &Station::ResyncCompleted, [&] { ++completed; });
    EXPECT_EQ(Answer(QStringLiteral("2026-05-30 10:40:00") + end, QStringLiteral("CONFIRMED")), QString());
    EXPECT_EQ(completed, 1);
}

TEST(StackManagerTest, StackingReplacesAndPopEmpties) {
    StackManager stack;
    EXPECT_EQ(stack.DisplayCall(), QString());
    EXPECT_EQ(stack.PopContact(), nullptr);
    Contact first, second;
    first.SetCallSign(QStringLiteral("DL1AAA"));
    second.SetCallSign(QStringLiteral("OK1ABC"));
    second.SetFreq(14025.1);
    stack.StackContact(first);
    stack.StackContact(second);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.DisplayCall(), QStringLiteral("OK1ABC"));
    Contact other;
    other.SetCallSign(QStringLiteral("OK1ABC"));
    other.SetFreq(14025.2);
    stack.RemoveContact(other);
    EXPECT_TRUE(stack.IsStackedCallAvailable());
    auto popped = stack.PopContact();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->CallSign(), QStringLiteral("OK1ABC"));
    EXPECT_FALSE(stack.IsStackedCallAvailable());
}

}  // namespace
