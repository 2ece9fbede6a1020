// The computers of a networked station talking to each other: the wire form of the messages,
// what each kind does at the receiving computer, the peer object's state rules and its
// connection, and a fuzz run that proves a refused message changes nothing.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWidget>
#include <random>

#include "audio-control/audio_device.h"
#include "audio-control/fake_audio.h"
#include "audio-control/tovo_v5_wave.h"
#include "core/band_plan.h"
#include "core/long_work.h"
#include "core/network_helpers.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "network/multi_message.h"
#include "network/multi_station.h"
#include "network/multi_station_services.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/globals.h"
#include "tests/core/qstring_print.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using MultiMessage::FieldReader;
using MultiMessage::Frame;

// ============================================================ the codec alone

TEST(MultiMessageCodec, FramesAsTheWireCarriesThem) {
    // Frequencies travel as whole hundredths of a kHz, so 14025.12 becomes 1402512 and no decimal
    // separator appears on the wire. Frame adds the closing "~"; the "%" after the last field is
    // the caller's to write.
    EXPECT_EQ(Frame(QStringLiteral("FREQ%") + MultiMessage::FrequencyField(14025.12) + "%"), QByteArray("FREQ%1402512%~"));
    EXPECT_EQ(Frame("IAM% 3%"), QByteArray("IAM% 3%~"));
    EXPECT_EQ(MultiMessage::FrequencyField(14025.3), "1402530");
    // Frame turns a "~" inside the body into "!", because a second "~" would end the message early
    // at the receiver. It leaves "%" alone, since it cannot tell a field separator from text.
    // FreeText, which sees one field before it is framed, replaces both signs.
    EXPECT_EQ(Frame("TALK%a~b%"), QByteArray("TALK%a!b%~"));
    EXPECT_EQ(MultiMessage::FreeText("50% off ~ now"), "50! off ! now");
    // One byte per character.
    EXPECT_EQ(Frame(QString::fromLatin1("TALK%\xe9%")), QByteArray("TALK%\xe9%~"));
    // An invalid time still has to fill its field, so it goes out as the fixed date 1900-01-01 and
    // the field count stays the same.
    EXPECT_EQ(MultiMessage::TimeStampField({}), "1900-01-01 00:00:00");
    EXPECT_EQ(MultiMessage::FlagField(true), "-1");
}

// TakeMessage cuts the first message, with its "~", out of the buffer it is given and leaves the
// rest for the next call. Without a "~" it returns nothing and keeps the bytes, here "ECHO%", so
// that a later chunk can complete them.
TEST(MultiMessageCodec, TakesOneCompleteMessageAtATime) {
    QByteArray buffer("FREQ%1%~STOPIAM%~ECHO%");
    EXPECT_EQ(MultiMessage::TakeMessage(buffer), QByteArray("FREQ%1%~"));
    EXPECT_EQ(MultiMessage::TakeMessage(buffer), QByteArray("STOPIAM%~"));
    EXPECT_FALSE(MultiMessage::TakeMessage(buffer).has_value());
    EXPECT_EQ(buffer, QByteArray("ECHO%"));
}

// The reader hands out fields strictly in wire order: Kind is the part before the first "%", and
// each later call consumes one field. The calls therefore have to match the layout of the message
// in type and sequence.
TEST(MultiMessageCodec, ReaderRefusesWhatAFieldCannotHold) {
    FieldReader ok(QByteArray("STATUS%1402500% 12%-1%K1AB%2026-05-30 12:00:00%True%~"));
    EXPECT_EQ(ok.Kind(), "STATUS");
    EXPECT_DOUBLE_EQ(ok.Frequency(), 14025.0);
    // The blank in front of 12 is accepted; numbers are also sent in this form, as in "IAM% 3%".
    EXPECT_EQ(ok.Number16(), 12);
    EXPECT_TRUE(ok.NumericFlag());
    EXPECT_EQ(ok.Text(), "K1AB");
    EXPECT_EQ(ok.TimeStamp(), QDateTime(QDate(2026, 5, 30), QTime(12, 0), Qt::UTC));
    EXPECT_TRUE(ok.WordFlag());
    // Past the last field there is nothing, never the end mark.
    EXPECT_THROW(ok.Text(), MultiMessage::MessageError);

    struct Case {
        const char* message;
        std::function<void(FieldReader&)> read;
    };
    // Numbers are checked against the range of their type: 40000 is above 32767 and 3000000000
    // above 2147483647. An empty field is no number, a frequency must be a whole count of
    // hundredths, and a time stamp needs a real date together with a time of day.
    const std::vector<Case> refused{
        {"X%40000%~", [](FieldReader& r) { r.Number16(); }},
        {"X%3000000000%~", [](FieldReader& r) { r.Number32(); }},
        {"X%12a%~", [](FieldReader& r) { r.Number32(); }},
        {"X%%~", [](FieldReader& r) { r.Number32(); }},
        {"X%14025.5%~", [](FieldReader& r) { r.Frequency(); }},
        {"X%2026-13-01 00:00:00%~", [](FieldReader& r) { r.TimeStamp(); }},
        {"X%2026-05-30%~", [](FieldReader& r) { r.TimeStamp(); }},
        {"X%yes%~", [](FieldReader& r) { r.WordFlag(); }},
        {"X%1%~", [](FieldReader& r) { r.Text(), r.Text(); }},
        // Text after the last "%" is no field.
        {"X%1%2~", [](FieldReader& r) { r.Text(), r.Text(); }},
    };
    for (const Case& c : refused) {
        // A new reader for each case, since a reader keeps its position and the first field would
        // be gone after one use.
        FieldReader r{QByteArray(c.message)};
        EXPECT_THROW(c.read(r), MultiMessage::MessageError) << c.message;
    }
    // IAMStationNr gives a number only for an IAM message with a usable station number. 16 is out
    // of range, a missing field gives nothing, and the same digits under another kind do not
    // count.
    EXPECT_EQ(MultiMessage::IAMStationNr("IAM% 3%~"), 3);
    EXPECT_FALSE(MultiMessage::IAMStationNr("IAM% 16%~").has_value());
    EXPECT_FALSE(MultiMessage::IAMStationNr("IAM%~").has_value());
    EXPECT_FALSE(MultiMessage::IAMStationNr("STOPIAM% 3%~").has_value());
}

// ============================================================ the program around the peers

// The network manager as a peer sees it: this computer is station 1.
class FakeManager : public LoggingRoadTest::FakeNetwork {
public:
    int MyStationNr() const override { return 1; }
    int LastPort() const override { return lastPort; }
    void SetLastPort(int port) override { lastPort = port; }
    QString LocalAddress() const override { return QStringLiteral("127.0.0.1"); }
    // QMap::value gives a null pointer for a number that was not registered, so an unknown station
    // looks absent to the peer instead of being created.
    MultiStation* StationForStationNr(int nr) override { return stations.value(nr); }
    // The send methods put no bytes on a wire. They append a short text to one shared list, so a
    // test can check which were called, with what values and in what order.
    void SendEchoReq() override { calls << "ECHOREQ"; }
    void SendFreq(double kHz) override { calls << QStringLiteral("FREQ %1").arg(kHz); }
    void SendLastQAT(int nr) override { calls << QStringLiteral("LASTQAT %1").arg(nr); }
    void SendCQFreq(double kHz) override { calls << QStringLiteral("CQFREQ %1").arg(kHz); }
    void SendPassFreq(double kHz) override { calls << QStringLiteral("PASSFREQ %1").arg(kHz); }
    int lastPort = 0;
    // Holds plain pointers without ownership; the peers belong to the fixture or the test that
    // registers them.
    QMap<int, MultiStation*> stations;
    QStringList calls;
};

// Stands in for the cluster side. It reports a telnet client and a loaded cluster window, so
// packet messages have somewhere to go, and keeps what arrives: telnet text in one list, port
// output and closing in the other.
class FakeClusterLink : public ClusterLinkServices {
public:
    bool HasTelnetClient() const override { return true; }
    void AppendTelnetText(const QString& text) override { telnet << text; }
    bool IsClusterWindowLoaded() const override { return true; }
    // The text is inserted last, because a later arg() call would also replace a "%1" or "%2" that
    // the text itself contains.
    void Output(const QString& text, int nr) override { output << QStringLiteral("%1 %2").arg(nr).arg(text); }
    void ClosePort() override { output << "CLOSEPORT"; }
    QStringList telnet, output;
};

class FakeContacts : public NetworkContactServices {
public:
    // The kind has already been read from the message when this is called, so Rest() holds just
    // the fields behind it. They are joined with "|", which lets a test compare sender, kind and
    // fields as a single string.
    void ContactMessage(MultiStation& sender, const QString& kind, FieldReader& fields) override {
        handled << QStringLiteral("%1 %2 %3").arg(sender.stationnr()).arg(kind).arg(fields.Rest().join('|'));
    }
    QStringList handled;
};

class FakePartner : public NetworkPartnerServices {
public:
    void SendPartnerFunctionKey(int radioNr, const QString& call, int key) override {
        keys << QStringLiteral("%1 %2 %3").arg(radioNr).arg(call).arg(key);
    }
    void ArmDoublingCheck() override { ++doublingChecks; }
    int PTTDelay(int) override { return 0; }
    QStringList keys;
    int doublingChecks = 0;
};

// Counts stop requests. It reports that nothing is being sent, so a counted stop shows that the
// request was made regardless of that answer.
class FakeSending : public SendingServices {
public:
    bool IsSending() const override { return false; }
    void StopSending(bool) override { ++stops; }
    int stops = 0;
};

// A program clock that rejects each new time, used to reach the failure path of the TIME message.
class RefusingClock : public ProgramClockServices {
public:
    bool SetProgramUtc(const QDateTime&) override { return false; }
};

// A connected pair of sockets on 127.0.0.1: the peer object is bound to one end, the test
// writes and reads raw bytes on the other.
struct SocketPair {
    // Port 0 lets the system pick a free port, so runs cannot collide. The checks are EXPECT and
    // not ASSERT, because ASSERT returns from the function and cannot be used in a constructor.
    SocketPair() {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        far.connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(server.waitForNewConnection(5000));
        // The accepted socket is a child of the server and dies with it, so whoever is bound to
        // near has to be gone, or let go of it, before the pair is destroyed.
        near = server.nextPendingConnection();
        EXPECT_TRUE(far.waitForConnected(5000));
    }
    QTcpServer server;
    QTcpSocket far;
    QTcpSocket* near = nullptr;
};

// Fixture for one peer, station 2, as seen by this computer, station 1. The services around the
// peer are fakes reached through globals, its connection is a real local socket, and time is the
// fixture's now, which tests move by hand.
class MultiStationTest : public LoggingRoadTest::RoadTest {
protected:
    void SetUp() override {
        // The base comes first: the lines below already use gStation and open a log.
        RoadTest::SetUp();
        gIsRandomizeSpots = false;
        gStation->SetMyCall("DL0TV");
        OpenLog("CQWPXCW");
        gMultiOpManager = &manager;
        gClusterLink = &cluster;
        gNetworkContacts = &contacts;
        gNetworkPartner = &partner;
        gSending = &sending;
        // The status label is a child of the window, so deleting info in TearDown frees both. The
        // tests read connection messages from this label.
        info = new QWidget;
        info->setObjectName("InfoWindow");
        status = new QLabel(info);
        status->setObjectName("Status");
        // The clock offset is global state that a TIME message changes, so it is cleared here and
        // again in TearDown to keep one test from shifting the time of the next.
        CW::SetClockOffset(0);
        peer = std::make_shared<MultiStation>();
        peer->Setstationnr(2);
        peer->Setname("Mult");
        peer->SetIPAddress("127.0.0.1");
        manager.stations[2] = peer.get();
        pair = std::make_unique<SocketPair>();
        peer->SetConnection(pair->near);
    }
    // The peer goes before the pair, because its connection is a socket owned by the pair's
    // server. The globals are then cleared, as they point to fakes that are members of this
    // fixture and end with it.
    void TearDown() override {
        peer.reset();
        pair.reset();
        delete info;
        gClusterLink = nullptr;
        gNetworkContacts = nullptr;
        gNetworkPartner = nullptr;
        // Not set in SetUp: the TIME test points it to a clock on its own stack, which no longer
        // exists at this point.
        gProgramClock = nullptr;
        gSending = nullptr;
        CW::SetClockOffset(0);
        gIsRandomizeSpots = true;
        RoadTest::TearDown();
    }

    // Hands the bytes to the peer as its socket would, all messages of the chunk.
    void Feed(const QByteArray& bytes) {
        // One call of DataArrival handles at most one message and returns nonzero while there is
        // more to do. The empty calls work off the rest of the buffer; an incomplete message stays
        // in it for the next Feed.
        int more = peer->DataArrival(bytes);
        while (more != 0) more = peer->DataArrival({});
    }
    // What the peer wrote to the far end.
    QByteArray Sent() {
        // Collects until nothing has come for 300 ms, because one answer may arrive in several
        // pieces. Each call therefore takes at least that long, also when the peer wrote nothing.
        QByteArray bytes;
        while (pair->far.waitForReadyRead(300)) bytes += pair->far.readAll();
        return bytes;
    }
    // Runs act and returns the texts listed in the meantime. The handler refers to the local list,
    // so it has to be disconnected before the function returns, or a later message would write to
    // a dead object.
    QStringList InfoMessages(const std::function<void()>& act) {
        QStringList lines;
        auto c = QObject::connect(gStation, &Station::MessageArrived,
                                  [&](const QString& text, quint32) { lines << text; });
        act();
        QObject::disconnect(c);
        return lines;
    }
    // Returns the first spot with this call, or null if there is none; the tests use the null to
    // prove that a spot was deleted.
    std::shared_ptr<PacketSpot> SpotOf(const QString& call) {
        for (const auto& s : PacketSpotManager::Current()->Spots())
            if (s->CallSign() == call) return s;
        return nullptr;
    }

    // Everything a refused message must leave as it was.
    QString Snapshot() {
        // State is flattened into one string, so a before and after comparison is a single check.
        // It covers spots, row counts of three tables, serial numbers, the clock offset, the
        // peer's own values and what the fakes recorded. New state that a message can change has
        // to be added here, or the fuzz run will not notice it.
        QStringList parts;
        for (const auto& s : PacketSpotManager::Current()->Spots())
            parts << QStringLiteral("%1@%2").arg(s->CallSign()).arg(s->Freq());
        parts << db->Scalar("select count(*) from PacketSpots").toString()
              << db->Scalar("select count(*) from Lookup").toString()
              << db->Scalar("select count(*) from ZUZOR").toString();
        for (int n : gQSONrs) parts << QString::number(n);
        parts << QString::number(gReservedQSONr[1]) << QString::number(CW::ClockOffset());
        parts << QString::number(peer->Freq()) << QString::number(peer->CQFrequency())
              << QString::number(peer->StoredPassFrequency()) << peer->Operator() << peer->Mode();
        parts << cluster.telnet << cluster.output << contacts.handled << partner.keys;
        parts << QString::number(sending.stops) << QString::number(Platform::MsgBoxRecorder::Boxes().size());
        return parts.join(',');
    }

    FakeManager manager;
    FakeClusterLink cluster;
    FakeContacts contacts;
    FakePartner partner;
    FakeSending sending;
    QWidget* info = nullptr;
    QLabel* status = nullptr;
    std::unique_ptr<SocketPair> pair;
    // Declared after pair and so destroyed before it, which keeps the socket alive for as long as
    // the peer exists.
    std::shared_ptr<MultiStation> peer;
};

// ============================================================ each kind at the receiver

TEST_F(MultiStationTest, EachKindTakesEffectAtTheReceiver) {
    struct Case {
        QByteArray message;
        std::function<void()> check;
    };
    const int band14 = TovoLoggerCommon::BandIndexFromFreq(14025);
    // The number that the RejectNr message below names, so that the rejection applies to it.
    gReservedQSONr[1] = 5;
    // The cases run in order on the same peer and log, and later ones build on earlier ones.
    // DELETESPOT removes what ADDSPOT made, and CLOSEPORT is the second output entry after
    // PACKETSTRING. The 57 from ReserveNr survives the 900s of a table for another contest and
    // gives way to the 90s of a table for this one. Reordering or inserting cases can break such
    // pairs.
    const std::vector<Case> cases{
        // The entry window takes a fresh number for the rejected one.
        {"RejectNr%5%~", [&] { EXPECT_NE(gReservedQSONr[1], 5); }},
        {"FREQ%1402512%~", [&] { EXPECT_DOUBLE_EQ(peer->Freq(), 14025.12); }},
        {"PASSFREQ%1403000%~", [&] { EXPECT_DOUBLE_EQ(peer->PassFrequency(), 14030.0); }},
        {"CQFREQ%1402500%~",
         [&] {
             EXPECT_DOUBLE_EQ(peer->CQFrequency(), 14025.0);
             // A CQ frequency also appears as a spot under a fixed pseudo call, with the station
             // number in its comment.
             const auto spot = SpotOf("CQ-Frequency");
             ASSERT_NE(spot, nullptr);
             EXPECT_DOUBLE_EQ(spot->Freq(), 14025.0);
             EXPECT_EQ(spot->Comment().trimmed(), "Station 2");
         }},
        {"STATUS%1403000%1402600%-1%K1AB%12%34%CW%SINGLE-OP%ONE%~",
         [&] {
             EXPECT_DOUBLE_EQ(peer->PassFrequency(), 14030.0);
             EXPECT_DOUBLE_EQ(peer->Freq(), 14026.0);
             EXPECT_TRUE(peer->IsRunning());
             EXPECT_EQ(peer->Operator(), "K1AB");
             // Checks two counts at once: 12 for the last ten and 34 for the last hundred give 12
             // * 1000 + 34 = 12034, so swapped fields would give 34012 and fail.
             EXPECT_EQ(peer->Last10() * 1000 + peer->Last100(), 12034);
             EXPECT_EQ(peer->Mode(), "CW");
             EXPECT_EQ(peer->LastCQ(), now);
         }},
        {"STATUS%0%0%0%K1AB%0%0%RTTY%SINGLE-OP%ONE%~", [&] { EXPECT_EQ(peer->Mode(), "??"); }},
        {"STOPIAM%~", [&] { EXPECT_FALSE(peer->IsSendIAM()); }},
        {"ECHOREQ%2026-05-30%12:00:00%~", [&] { EXPECT_EQ(Sent(), QByteArray("ECHO%2026-05-30%12:00:00%~")); }},
        {"IAM% 3%~", [&] { EXPECT_EQ(Sent(), QByteArray("STOPIAM%~")); }},
        {"WHOAREU%~",
         [&] {
             // Being asked for its identity, this computer first answers with its own number, then
             // starts an echo request and sends its frequency and last QAT entry. The joined list
             // pins that order.
             EXPECT_EQ(Sent(), QByteArray("IAM% 1%~"));
             EXPECT_EQ(manager.calls.join(','), "ECHOREQ,FREQ 14025,LASTQAT 2");
         }},
        {"ADDSPOT%DL1AB%2026-05-30 11:59:00%1402300%cq!test%0%W1AW%0%~",
         [&] {
             const auto spot = SpotOf("DL1AB");
             ASSERT_NE(spot, nullptr);
             EXPECT_DOUBLE_EQ(spot->Freq(), 14023.0);
             EXPECT_EQ(spot->spotter(), "W1AW");
         }},
        {"DELETESPOT%DL1AB%1402300%~", [&] { EXPECT_EQ(SpotOf("DL1AB"), nullptr); }},
        {"ADDBLACKLISTCALL%X1'); drop table Lookup;--%~",
         [&] {
             // The quote and the statement in the call are stored as plain text. The count of 1
             // shows both that the row holds the exact string and that the table named in it still
             // exists.
             EXPECT_EQ(db->Scalar("select count(*) from Lookup where Type = 'BADSPOTS' and Abbreviation = ?",
                                  {"X1'); drop table Lookup;--"})
                           .toInt(),
                       1);
         }},
        {"ReserveNr%57%1402500%~", [&] { EXPECT_EQ(gQSONrs[band14], 57); }},
        {"QSONRS%CQWWCW%" + QByteArray("900%").repeated(int(gQSONrs.size())) + "~",
         [&] { EXPECT_EQ(gQSONrs[band14], 57); }},
        {"QSONRS%CQWPXCW%" + QByteArray("90%").repeated(int(gQSONrs.size())) + "~",
         [&] { EXPECT_EQ(gQSONrs[band14], 90); }},
        {"RESETQSONRS%~", [&] { EXPECT_EQ(gQSONrs[band14], 0); }},
        {"CONTESTNAME%2%CQWWCW%~",
         [&] {
             ASSERT_FALSE(Platform::MsgBoxRecorder::Boxes().empty());
             const auto& box = Platform::MsgBoxRecorder::Boxes().back();
             EXPECT_EQ(box.text, "Your contest is CQWPXCW but station 2 is logging using CQWWCW");
             EXPECT_EQ(box.title, "Mismatched Contests");
             // The style is a set of bits, so just the critical bit is tested and other bits may
             // be set beside it.
             EXPECT_EQ(box.style & vbCritical, vbCritical);
         }},
        {"REQCONTESTNAME%2%x%~", [&] { EXPECT_EQ(Sent(), QByteArray("CONTESTNAME%1%CQWPXCW%~")); }},
        {"PACKET%DX de W1AW:     14025.0  K1ABC        599                 1200Z%~",
         [&] { EXPECT_EQ(cluster.telnet.value(0), "DX de W1AW:     14025.0  K1ABC        599                 1200Z"); }},
        {"PACKETSTRING%SH/DX\r\n%~", [&] { EXPECT_EQ(cluster.output.value(0), "2 SH/DX\r\n"); }},
        {"CLOSEPORT%~", [&] { EXPECT_EQ(cluster.output.value(1), "CLOSEPORT"); }},
        {"FUNCTIONKEY%2%K1ABC%3%~", [&] { EXPECT_EQ(partner.keys.value(0), "2 K1ABC 3"); }},
        {"FREQMODE%2102500%RTTY%False%~",
         [&] {
             EXPECT_DOUBLE_EQ(gStation->RadioFor(2)->RequestedFrequency(), 21025.0);
             EXPECT_EQ(gStation->RadioFor(2)->Mode(), "RTTY");
         }},
        {"QSODELETE%K1ABC%2026-05-30 11:00:00%~",
         [&] { EXPECT_EQ(contacts.handled.value(0), "2 QSODELETE K1ABC|2026-05-30 11:00:00"); }},
        {"REQCQFREQ%~", [&] { EXPECT_TRUE(manager.calls.contains("CQFREQ 0")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.constData());
        // WHOAREU is compared with the complete list of calls, so anything left from an earlier
        // case would spoil it.
        manager.calls.clear();
        // An invalid time first, so that the stamp checked below can come from nothing but this
        // message.
        peer->SetEchoReceived({});
        Feed(c.message);
        c.check();
        EXPECT_EQ(peer->EchoReceived(), now) << "a handled message stamps the echo";
    }
}

// The own call DL0TV, set in SetUp, is in the configured list, and the message carries True. The
// frequency and mode then go to radio 1, which also becomes the active one, while radio 2 keeps
// its frequency.
TEST_F(MultiStationTest, FreqModeOnTheLeftRadioForTheListedOwnCalls) {
    CommonWithVemb::SaveSetting("FreqMode Left Radio Calls", "K3LR,DL0TV");
    Feed("FREQMODE%2102500%RTTY%True%~");
    EXPECT_DOUBLE_EQ(gStation->RadioFor(1)->RequestedFrequency(), 21025.0);
    EXPECT_EQ(gStation->RadioFor(1)->Mode(), "RTTY");
    EXPECT_EQ(gStation->ActiveRadio(), gStation->RadioFor(1));
    EXPECT_NE(gStation->RadioFor(2)->RequestedFrequency(), 21025.0);
    // Settings outlive the assignment, so the list is emptied again to keep it from steering a
    // later FREQMODE.
    CommonWithVemb::SaveSetting("FreqMode Left Radio Calls", "");
}

TEST_F(MultiStationTest, ReserveNrRaisesTheTableOrAnswersWithIt) {
    auto rules = std::make_shared<LoggingRoadTest::TestRules>();
    db->Execute("delete from ContestInstance where ContestNR = ?", {kLogNr});
    UseRules("NUMTEST", rules);
    const int b14 = TovoLoggerCommon::BandIndexFromFreq(14025);
    const int b7 = TovoLoggerCommon::BandIndexFromFreq(7025);
    struct Case {
        bool byBand;
        int before14, before7, nr;
        int after14;
        bool sendsTable;
    };
    // With one number series for the whole log, 10 on 14 MHz is refused when 7 MHz already has 10:
    // the band entry stays 0 and the table goes out. If 14 MHz itself has the 10, it counts as the
    // same reservation. With a series per band, 6 beats 5 although 7 MHz stands at 50, but an
    // equal number is refused.
    const std::vector<Case> cases{
        {false, 0, 10, 11, 11, false},  // above the whole log's highest
        {false, 0, 10, 10, 0, true},    // taken elsewhere in the log: the table goes out
        {false, 10, 0, 10, 10, false},  // the same number on the same band: no reject
        {true, 5, 50, 6, 6, false},     // by band only the band counts
        {true, 5, 0, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.byBand << " " << c.before14 << " " << c.before7 << " " << c.nr);
        // The open contest shares this rules object, so changing the flag switches the numbering
        // for the next message without opening the log again.
        rules->byBand = c.byBand;
        gQSONrs.fill(0);
        gQSONrs[b14] = c.before14;
        gQSONrs[b7] = c.before7;
        manager.tables.clear();
        Feed("ReserveNr%" + QByteArray::number(c.nr) + "%1402500%~");
        EXPECT_EQ(gQSONrs[b14], c.after14);
        // The recorded value is the station the table was sent to; -1 means all of them.
        EXPECT_EQ(manager.tables, c.sendsTable ? QList<int>{-1} : QList<int>{});
    }
    Contest::SetFactory({});
}

TEST_F(MultiStationTest, StatusCategoryWarningOncePerPeer) {
    // Both messages arrive in one chunk and carry the same mismatch. Comparing the full list of
    // boxes shows that the first one warned and the second did not.
    Feed("STATUS%0%0%0%K1AB%0%0%CW%MULTI-OP%ONE%~STATUS%0%0%0%K1AB%0%0%CW%MULTI-OP%ONE%~");
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{"The OPERATOR CATEGORY or TRANSMITTER CATEGORY for Station 2 is different than this "
                          "station. This must be corrected."});
}

TEST_F(MultiStationTest, TalkListsInRedAndAssistancePlaysTheSound) {
    auto backend = std::make_shared<TovoV5WAVELib::FakeAudioBackend>();
    TovoV5WAVELib::TovoV5Wave wave(backend, std::make_shared<TovoV5WAVELib::UnavailableMixer>());
    wave.SetPlayDeviceIndex(0);
    // The global is pointed at a local object for this test, and the previous pointer is kept to
    // be put back.
    auto* old = std::exchange(gWaveControl, &wave);
    QSignalSpy spy(gStation, &Station::MessageArrived);
    Feed("TALK%[Run] hello%~");
    EXPECT_EQ(wave.PlayFileName(), "");
    Feed("TALK%[Run] 1 needs assistance.%~");
    // Restored before the ASSERT below, which may leave the function early and would otherwise
    // leave the global pointing to a destroyed object.
    gWaveControl = old;
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), "[Run] 1 needs assistance.");
    // 255 is pure red in a color value whose lowest byte is the red part.
    EXPECT_EQ(spy.at(1).at(1).toUInt(), 255u);
    EXPECT_TRUE(QFile::exists("ASSIST.WAV")) << "shipped with the program";
    // Playing is waited for, up to five seconds, on device 0, the one selected above. The player
    // is still alive here although the global no longer points to it.
    EXPECT_TRUE(backend->WaitPlayed(0, 1, 5000)) << "ASSIST.WAV played";
}

TEST_F(MultiStationTest, UnknownKindIsListedWithTheWholeMessage) {
    // Kinds are compared with case: "QSO" goes to the contact service, while "Qso" is unknown and
    // is listed as an error. It still counts as a sign of life, so the echo is stamped.
    const QStringList lines = InfoMessages([&] { Feed("Qso%1900-01-01 00:00:00%~"); });
    EXPECT_EQ(lines, QStringList{"Error from Station # 2:\r\nQso%1900-01-01 00:00:00%~"});
    EXPECT_TRUE(contacts.handled.isEmpty());
    EXPECT_EQ(peer->EchoReceived(), now);
}

TEST_F(MultiStationTest, TimeOnlyFromTheMasterAsTheProgramClockOffset) {
    Feed("TIME%2026-05-30 12:00:42%~");  // station 2 is not the master
    EXPECT_EQ(CW::ClockOffset(), 0);
    // Station number 0 is the master, the one whose time this computer takes over.
    peer->Setstationnr(0);
    Feed("TIME%2026-05-30 12:00:42%~");
    // The fixture's time is 12:00:00 and the message says 12:00:42. Without a program clock
    // installed, the difference is kept as an offset of 42 seconds and the system time is left
    // alone.
    EXPECT_EQ(CW::ClockOffset(), 42);
    EXPECT_EQ(CW::UtcNow(), now.addSecs(42));

    // With a program clock installed, that clock is asked to take the time. When it refuses, the
    // offset stays at 42 and the refusal is listed.
    RefusingClock refusing;
    gProgramClock = &refusing;
    QStringList lines = InfoMessages([&] {
        for (int i = 0; i < 5; ++i) Feed("TIME%2026-05-30 12:01:00%~");
    });
    // Five messages are refused but three are reported, with two lines each, which makes the six
    // lines.
    EXPECT_EQ(lines.size(), 6) << "three refusals reported, two lines each, then silence";
    EXPECT_EQ(lines.value(1), "This message will be supressed after several warnings.");
    EXPECT_EQ(CW::ClockOffset(), 42);
}

TEST_F(MultiStationTest, XmitStopsThisComputerByLogCategory) {
    struct Case {
        const char* category;
        const char* xmit;
        bool run2;
        double peerKHz;
        bool stops;
    };
    // This computer is on 14025 and on the first run station. SINGLE-OP and MULTI-ONE stop on
    // another band too. MULTI-TWO compares the last field, the sender's run flag, with the own
    // one: 0 stops, -1 does not. MULTI-MULTI compares bands: 14030 stops, 7025 does not. With 0 in
    // the second field nothing is stopped, and the doubling check is armed instead.
    const std::vector<Case> cases{
        {"SINGLE-OP", "XMIT%-1%-1%F1%0%~", false, 7025, true},
        {"MULTI-ONE", "XMIT%-1%-1%F1%0%~", false, 7025, true},
        {"MULTI-TWO", "XMIT%-1%-1%F1%0%~", false, 7025, true},
        {"MULTI-TWO", "XMIT%-1%-1%F1%-1%~", false, 14025, false},
        {"MULTI-MULTI", "XMIT%-1%-1%F1%0%~", false, 14030, true},
        {"MULTI-MULTI", "XMIT%-1%-1%F1%0%~", false, 7025, false},
        {"SINGLE-OP", "XMIT%-1%0%F1%0%~", false, 14025, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.xmit);
        const QString category(c.category);
        gStation->CurrentContestInstance()->SetOperatorCategory(category);
        // For the multi categories the transmitter category is what follows the six characters of
        // "MULTI-": "MULTI-TWO" gives "TWO". "MULTI-MULTI" is the exception and becomes
        // "UNLIMITED".
        gStation->CurrentContestInstance()->SetTransmitterCategory(category.startsWith("SINGLE") ? "ONE"
                                                                   : category.endsWith("MULTI")   ? "UNLIMITED"
                                                                                                  : category.mid(6));
        gIsRun2 = c.run2;
        peer->SetFreq(c.peerKHz);
        sending.stops = 0;
        partner.doublingChecks = 0;
        // Created inside the loop, so it counts the signals of this one case.
        QSignalSpy isTx(gStation, &Station::IsTx);
        Feed(c.xmit);
        EXPECT_EQ(sending.stops, c.stops ? 1 : 0);
        EXPECT_EQ(partner.doublingChecks, QByteArray(c.xmit).startsWith("XMIT%-1%0%") ? 1 : 0);
        ASSERT_EQ(isTx.count(), 1);
        EXPECT_EQ(isTx.at(0).at(0).toInt(), 2);
        EXPECT_TRUE(isTx.at(0).at(1).toBool());
        EXPECT_EQ(isTx.at(0).at(2).toString(), "F1");
    }
    gIsRun2 = false;
    // On for 30 s after the last report, even without a report of the end.
    now = now.addSecs(29);
    // At 29 seconds the last report still holds; two seconds later, at 31, the limit of 30 is
    // passed and the peer counts as no longer transmitting.
    EXPECT_TRUE(peer->IsTx());
    now = now.addSecs(2);
    EXPECT_FALSE(peer->IsTx());
    // Set to zero so that the end report below visibly stamps it.
    gLastTxEndTick = 0;
    Feed("XMIT%0%0%%0%~");
    EXPECT_GT(gLastTxEndTick, 0);
    EXPECT_FALSE(peer->IsTx());
}

// ============================================================ byte stream and buffer

TEST_F(MultiStationTest, ChunksOfAnyCutHandleEachMessageOnce) {
    const QByteArray stream = "FREQ%1402512%~TALK%a!b%~FREQ%1403000%~";
    // The stream has 38 bytes, so the cuts run from 0 to 38. The two end values feed one empty
    // chunk, and a cut at 14 falls exactly between two messages.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        QStringList talks = InfoMessages([&] {
            peer->SetFreq(0);
            // Created after SetFreq, so that just the updates from the stream are counted. The two
            // FREQ messages raise one each and TALK raises none, so a message handled twice or
            // lost would change the count.
            QSignalSpy updates(gStation, &Station::StationStatusUpdate);
            Feed(stream.left(cut));
            Feed(stream.mid(cut));
            EXPECT_EQ(updates.count(), 2) << cut;
        });
        EXPECT_EQ(talks, QStringList{"a!b"}) << cut;
        EXPECT_DOUBLE_EQ(peer->Freq(), 14030.0);
        EXPECT_TRUE(peer->ReceiveBuffer().isEmpty());
    }
    // A peer that never ends its message is cut off, and its next message is read again.
    Feed(QByteArray(MultiStation::kMaxBuffer + 1, 'x'));
    EXPECT_TRUE(peer->ReceiveBuffer().isEmpty());
    EXPECT_TRUE(status->text().contains("without message end dropped"));
    Feed("FREQ%700000%~");
    EXPECT_DOUBLE_EQ(peer->Freq(), 7000.0);
}

TEST_F(MultiStationTest, RealSocketsBetweenTwoPeers) {
    // Two peer objects over 127.0.0.1: what one sends the other reads from its own socket.
    auto other = std::make_shared<MultiStation>();
    other->Setstationnr(3);
    // Both ends are now driven by peer objects, so the bytes pass through the real reading and
    // writing of each, without Feed.
    other->SetConnection(&pair->far);
    for (QTcpSocket* bound : {pair->near, &pair->far})
        EXPECT_EQ(bound->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1) << "a connected socket bound late";
    other->SendData("STATUS%" + other->StatusString());
    other->SendData("FREQ%1402512%");
    // The spy can be created after the writes, because the receiving peer reads its socket from
    // the event loop, which does not run until wait().
    QSignalSpy updates(gStation, &Station::StationStatusUpdate);
    ASSERT_TRUE(updates.wait(5000));
    EXPECT_DOUBLE_EQ(peer->Freq(), 14025.12);
    peer->SendData("ECHOREQ%2026-05-30%12:00:00%");
    // Gives the request and its answer up to 50 * 20 ms, one second, to make the round trip. The
    // peer answers by itself, and the ECHO that comes back stamps the other object.
    for (int i = 0; i < 50 && other->EchoReceived() != now; ++i) QTest::qWait(20);
    EXPECT_EQ(other->EchoReceived(), now);
    EXPECT_EQ(peer->Operator(), "") << "STATUS carried an empty operator";
    // The far socket belongs to the pair, so this peer lets go of it before it is destroyed.
    other->SetConnection(nullptr);
}

// ============================================================ serial numbers across computers

TEST_F(MultiStationTest, AnotherComputersReservedNumberRaisesTheTableOrIsAnsweredWithIt) {
    auto rules = std::make_shared<LoggingRoadTest::TestRules>();
    UseRules("NETNUMBERS", rules);
    const int b20 = TovoLoggerCommon::BandIndexFromFreq(14025);
    const int b40 = TovoLoggerCommon::BandIndexFromFreq(7025);
    struct Case {
        const char* what;
        bool byBand;
        std::map<int, int> table;  // band index → highest number
        int reserved;              // ReserveNr on 20 m
        std::map<int, int> after;
        bool answered;             // our table goes back to all (QSONRS)
    };
    // In the third case 7 is above the 5 on its own band but not above the 9 on 40 m, so a series
    // for the whole log refuses it. By band, 6 is accepted despite that 9. An equal number on the
    // same band passes for the whole log but is refused by band.
    const std::vector<Case> cases{
        {"whole log: a higher number is taken", false, {{b20, 5}}, 6, {{b20, 6}}, false},
        {"whole log: higher than all, on another band", false, {{b40, 9}}, 10, {{b40, 9}, {b20, 10}}, false},
        {"whole log: a number already given elsewhere is answered", false, {{b40, 9}, {b20, 5}}, 7, {{b40, 9}, {b20, 5}}, true},
        {"whole log: the same number on the same band is no collision", false, {{b20, 7}}, 7, {{b20, 7}}, false},
        {"by band: only the band counts", true, {{b40, 9}, {b20, 5}}, 6, {{b40, 9}, {b20, 6}}, false},
        {"by band: a number not above ours is answered", true, {{b20, 6}}, 6, {{b20, 6}}, true},
    };
    for (const Case& c : cases) {
        rules->byBand = c.byBand;
        gQSONrs.fill(0);
        for (const auto& [band, nr] : c.table) gQSONrs[size_t(band)] = nr;
        manager.tables.clear();
        Feed("ReserveNr%" + QByteArray::number(c.reserved) + "%1402500%~");
        // Starts with all bands at zero and is compared with the whole table, so a number written
        // to the wrong band shows up as well.
        std::array<int, TovoLoggerCommon::kBandCount + 1> expected{};
        for (const auto& [band, nr] : c.after) expected[size_t(band)] = nr;
        EXPECT_EQ(gQSONrs, expected) << c.what;
        // Answered: the table goes to every computer (-1) once.
        EXPECT_EQ(manager.tables.size(), c.answered ? 1 : 0) << c.what;
        // The size check above does not stop the test, so an empty list has to be excluded before
        // first() is called.
        if (c.answered && !manager.tables.isEmpty()) EXPECT_EQ(manager.tables.first(), -1) << c.what;
    }
}

// ============================================================ the peer's own rules

TEST_F(MultiStationTest, PassFrequencyKeepsTheOldCQFrequency) {
    MultiStation s;
    // The second call moves 14025 to the pass frequency, stored with a minus sign to mark it as a
    // former CQ frequency; PassFrequency() returns it without the sign. While the station is not
    // running the combined value is this 14025, and once it runs it is the current CQ frequency,
    // 14030.
    s.SetCQFrequency(14025);
    s.SetCQFrequency(14030);
    EXPECT_DOUBLE_EQ(s.StoredPassFrequency(), -14025);
    EXPECT_DOUBLE_EQ(s.PassFrequency(), 14025);
    EXPECT_DOUBLE_EQ(s.PassOrCQFrequency(), 14025);
    s.SetIsRunning(true);
    EXPECT_DOUBLE_EQ(s.PassOrCQFrequency(), 14030);

    struct Case {
        double kHz;
        const char* mode;
        const char* text;
    };
    // In SSB the fraction is kept if there is one. In CW the text is rounded to whole kHz, with
    // halves going to the even number: 14025.5 gives 14026, but 14024.5 gives 14024.
    for (const Case& c : std::vector<Case>{{14025.0, "SSB", "14025"},
                                           {14025.5, "SSB", "14025.5"},
                                           {14025.5, "CW", "14026"},
                                           {14024.5, "CW", "14024"}}) {
        // The mode that decides the format is that of this computer's radio; the peer object has
        // none set here.
        Tune(1, 14025, c.mode);
        s.SetCQFrequency(c.kHz);
        EXPECT_EQ(s.PassOrCQFrequencyString(), c.text) << c.kHz << c.mode;
    }
}

TEST_F(MultiStationTest, StatusStringAfterAMinuteIdleGivesThePassFrequency) {
    MultiStation s;
    s.SetCQFrequency(14025);
    s.SetFreq(14025.12);
    s.SetOperator("K1AB");
    s.SetMode("CW");
    // The two categories at the end of the message are this computer's own, taken from the open
    // contest instance.
    const QString categories = "SINGLE-OP%" + gStation->CurrentContestInstance()->TransmitterCategory() + "%";
    EXPECT_EQ(s.StatusString(), "1402500%1402512%0%K1AB%0%0%CW%" + categories);
    // Just past the limit of one minute without activity. The first field drops from 1402500 to 0
    // while the peer's actual frequency is still sent.
    now = now.addSecs(61);
    EXPECT_EQ(s.StatusString(), "0%1402512%0%K1AB%0%0%CW%" + categories);
    EXPECT_DOUBLE_EQ(s.CQFrequency(), 0);
    EXPECT_DOUBLE_EQ(s.PassFrequency(), 14025) << "the old CQ frequency is kept to pass to";
    s.SetIsRunning(true);
    s.SetLast10(7);
    EXPECT_EQ(s.StatusString(), "0%1402512%-1%K1AB%7%0%CW%" + categories);
}

TEST_F(MultiStationTest, WorkingAndStateTexts) {
    MultiStation s;
    s.Setstationnr(4);
    EXPECT_EQ(s.DescriptionForWinsockState(), "Not Initialized");
    EXPECT_FALSE(s.IsWorking());
    // The own station number counts as working without a connection or an echo, since this
    // computer cannot be cut off from itself.
    s.Setstationnr(1);
    EXPECT_TRUE(s.IsWorking()) << "this computer";
    EXPECT_EQ(peer->DescriptionForWinsockState(), "Connected");
    peer->SetEchoReceived(now);
    // The request is later than the last answer, so an echo is outstanding. A peer still counts as
    // working 120 seconds after its last answer and no longer at 122.
    peer->SetEchoSent(now.addSecs(1));
    now = now.addSecs(120);
    EXPECT_TRUE(peer->IsWorking());
    now = now.addSecs(2);
    EXPECT_FALSE(peer->IsWorking());
    EXPECT_TRUE(peer->LongConnectionStatus().endsWith("Last echo received: 2 minutes ago"));
    peer->CloseConnection();
    EXPECT_EQ(peer->DescriptionForWinsockState(), "Closed");
    EXPECT_FALSE(peer->EchoReceived().isValid());
    // The first 11 characters stand in front of the message proper and are left out of the
    // comparison.
    EXPECT_EQ(status->text().mid(11), "127.0.0.1 (Mult) closed. ");
}

// A step of this computer's clock (a time correction from the master) makes every peer look
// silent for that long; the echo sent just after it is not yet unanswered. A working peer is
// neither stalled nor shown as gone until its answer has had time to come.
TEST_F(MultiStationTest, AClockStepLeavesAWorkingPeerWorkingUntilAnEchoGoesUnanswered) {
    // One step is past the stall limit but, with the waiting time added, may stay within the two
    // minutes of IsWorking; the other, 130, is beyond them from the start.
    for (const int step : {MultiStation::kStallSecs + 25, 130}) {
        SCOPED_TRACE(step);
        // Sent and received at the same moment means the echo is answered and none is outstanding
        // before the clock jumps.
        peer->SetEchoSent(now);
        peer->SetEchoReceived(now);
        now = now.addSecs(step);
        peer->SetEchoSent(now);
        EXPECT_FALSE(peer->IsStalled());
        EXPECT_TRUE(peer->IsWorking());
        now = now.addSecs(MultiStation::kEchoAnswerSecs - 1);
        // A further echo must not restart the waiting time, or a peer that is asked again and
        // again would never be found stalled.
        peer->SetEchoSent(now);
        EXPECT_FALSE(peer->IsStalled()) << "the first echo counts, not the latest";
        now = now.addSecs(1);
        EXPECT_TRUE(peer->IsStalled());
        // Once the waiting time is over, the two-minute limit applies again. With a step of 130
        // the sum is above 120, so the peer is shown as gone as soon as the echo counts as
        // unanswered.
        EXPECT_EQ(peer->IsWorking(), step + MultiStation::kEchoAnswerSecs <= 120);
        // Any word from the peer answers.
        peer->SetEchoReceived(now);
        EXPECT_FALSE(peer->IsStalled());
        EXPECT_TRUE(peer->IsWorking());
    }
}

// ============================================================ connecting

class ConnectTest : public MultiStationTest {
protected:
    std::shared_ptr<MultiStation> Target(int nr) {
        auto s = std::make_shared<MultiStation>();
        s->Setstationnr(nr);
        s->Setname("Spare");
        s->SetIPAddress("127.0.0.1");
        return s;
    }
    // The spy exists before the attempt starts, because the attempt may end inside OpenConnection.
    // In that case the signal is already there and waiting for another would time out. No signal
    // within five seconds also counts as failure.
    bool Attempt(MultiStation& s) {
        QSignalSpy ended(&s, &MultiStation::ConnectionAttemptEnded);
        s.OpenConnection();
        if (ended.isEmpty() && !ended.wait(5000)) return false;
        return ended.at(0).at(0).toBool();
    }
};

TEST_F(ConnectTest, ConnectsFromTheLocalPortBlockAndMovesOnWhenTaken) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, MultiStation::kBasePort + 13)) << "port 12083 in use";
    QTcpServer squatter;  // holds 12086 + 1
    // Holds the first local port the peer would try, which forces it to move on.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, MultiStation::kFirstClientPort + 1));
    auto target = Target(13);
    ASSERT_TRUE(Attempt(*target));
    // The taken port makes the peer advance by 320: from 12086 to 12406. The local port is that
    // base plus one, 12407, and the base is stored in the manager so that later attempts continue
    // from there.
    EXPECT_EQ(manager.lastPort, MultiStation::kFirstClientPort + 320);
    EXPECT_EQ(target->Connection()->localPort(), MultiStation::kFirstClientPort + 320 + 1);
    EXPECT_TRUE(target->IsSendIAM());
    EXPECT_EQ(target->StnRemotePort(), 12083);
    // A message never waits for the acknowledgement of the one before it (a contact logged
    // right after a status message would wait for the peer's delayed acknowledgement).
    EXPECT_EQ(target->Connection()->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
    ASSERT_TRUE(listener.hasPendingConnections() || listener.waitForNewConnection(5000));
    QTcpSocket* accepted = listener.nextPendingConnection();
    // The test plays the remote program here: its question must be answered with the own number,
    // 1, and its identification with STOPIAM, in that order.
    accepted->write("WHOAREU%~IAM% 13%~");
    ASSERT_TRUE(accepted->waitForBytesWritten(2000));
    QByteArray answer;
    // Waits up to five seconds. The event loop has to run in between, as the target reads and
    // answers from it.
    for (int i = 0; i < 250 && !answer.contains("STOPIAM%~"); ++i) {
        QTest::qWait(20);
        answer += accepted->readAll();
    }
    EXPECT_EQ(answer, QByteArray("IAM% 1%~STOPIAM%~"));
    EXPECT_TRUE(target->ConnectionStatus().startsWith(
        "Station: 13:Spare on 127.0.0.1 (port 12083) - Status: Connected as Client via local port 12407"));
}

TEST_F(ConnectTest, PortRetriesEndAtTheSixteenBitLimit) {
    // The first try is 32701, which is taken. The next base would be 32700 + 320 = 33020, above
    // 32767, so the search ends and the stored port stays as it was.
    manager.lastPort = 32700;
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 32701));
    auto target = Target(13);
    EXPECT_FALSE(Attempt(*target));
    EXPECT_EQ(manager.lastPort, 32700);
    EXPECT_EQ(status->text().mid(11), "Error 10048 connecting to 127.0.0.1 (Spare): no free local port");
}

TEST_F(ConnectTest, ThreeFailuresStopTheReconnection) {
    auto target = Target(14);  // nothing listens on 12084
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(target->IsReconnectable());
        EXPECT_FALSE(Attempt(*target));
    }
    EXPECT_TRUE(target->IsPreventReconnectAttempts());
    EXPECT_FALSE(target->IsReconnectable());
    SharedCode::SetHostResolver([](const QString&) { return QString(); });
    auto unresolved = Target(5);
    unresolved->SetIPAddress("");
    unresolved->SetComputerName("no-such-host.invalid");
    // Failed name lookups count towards the same limit of three as failed connections. No end
    // signal is awaited, since the flag is already set when the third call returns.
    for (int i = 0; i < 3; ++i) unresolved->OpenConnection();
    EXPECT_TRUE(unresolved->IsPreventReconnectAttempts());
    // The resolver is shared by the whole program, so the replacement is taken out again.
    SharedCode::SetHostResolver({});
}

// A peer silent past the stall rule with an echo outstanding is reached on a fresh connection
// beside the old one: a connection that is accepted and dropped without a word changes nothing;
// one on which the peer answers becomes the peer's, the old one is closed and the greeting is
// answered as on any new connection.
TEST_F(ConnectTest, AStalledPeerIsReachedAnewAndTheOldConnectionClosedOnceThePeerAnswers) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, MultiStation::kBasePort + 2)) << "port 12072 in use";
    peer->SetEchoReceived(now);
    peer->SetEchoSent(now.addSecs(1));
    // The limit itself is still allowed: silence of exactly kStallSecs is no stall and ReachAgain
    // does nothing. One second more is a stall.
    now = now.addSecs(MultiStation::kStallSecs);
    EXPECT_FALSE(peer->IsStalled());
    peer->ReachAgain();
    EXPECT_FALSE(peer->IsReaching());
    now = now.addSecs(1);
    ASSERT_TRUE(peer->IsStalled());
    EXPECT_TRUE(peer->IsWorking()) << "the Info window's two minutes are not waited for";

    // Accepted and dropped without a word.
    peer->ReachAgain();
    ASSERT_TRUE(peer->IsReaching());
    ASSERT_TRUE(listener.waitForNewConnection(5000));
    QTcpSocket* mute = listener.nextPendingConnection();
    mute->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !peer->IsReaching(); }, 5000));
    EXPECT_EQ(peer->ReachFailures(), 1);
    // The peer keeps its old connection until the new one has proved itself, so a failed try costs
    // no more than one count in ReachFailures.
    EXPECT_EQ(peer->Connection(), pair->near);

    // Answered.
    manager.calls.clear();
    peer->ReachAgain();
    ASSERT_TRUE(listener.waitForNewConnection(5000));
    QTcpSocket* fresh = listener.nextPendingConnection();
    // The first bytes from the other side are what makes the new connection the peer's. They also
    // have to be handled as messages, which the two answers below prove.
    fresh->write("WHOAREU%~IAM% 2%~");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer->Connection() != pair->near; }, 5000));
    EXPECT_FALSE(peer->IsReaching());
    EXPECT_EQ(peer->ReachFailures(), 0);
    EXPECT_FALSE(peer->IsStalled());
    EXPECT_EQ(peer->Connection()->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pair->far.state() == QAbstractSocket::UnconnectedState; }, 5000))
        << "the old connection is closed";
    // Collected over several polls, because the two answers may arrive separately.
    QByteArray answer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (answer += fresh->readAll()).contains("STOPIAM%~"); }, 5000));
    EXPECT_EQ(answer, QByteArray("IAM% 1%~STOPIAM%~"));
    EXPECT_TRUE(manager.calls.contains("LASTQAT 2")) << manager.calls.join(',').toStdString();
    // Compared up to the "vi" of "via", since the text after that contains a port that depends on
    // the run.
    EXPECT_EQ(status->text().mid(11).left(32), "Connected to 127.0.0.1 (Mult) vi");
}

// ============================================================ fuzz

TEST_F(MultiStationTest, FuzzedInputNeverCrashesAndRefusedMessagesChangeNothing) {
    const std::vector<QByteArray> valid{
        "FREQ%1402512%~",
        "CQFREQ%1402500%~",
        "PASSFREQ%1403000%~",
        "STATUS%1403000%1402600%-1%K1AB%12%34%CW%SINGLE-OP%%~",
        "ADDSPOT%DL1AB%2026-05-30 11:59:00%1402300%cq%0%W1AW%0%~",
        "DELETESPOT%DL1AB%1402300%~",
        "ADDBLACKLISTCALL%X1X%~",
        "ReserveNr%57%1402500%~",
        "RejectNr%5%~",
        "CONTESTNAME%2%CQWPXCW%~",
        "TIME%2026-05-30 12:00:42%~",
        "XMIT%-1%-1%F1%0%~",
        "FREQMODE%1402500%CW%True%~",
        "FUNCTIONKEY%2%K1ABC%3%~",
        "PACKET%DX de W1AW: 14025.0 K1ABC%~",
        "PACKETSTRING%SH/DX\r\n%~",
        "QSODELETE%K1ABC%2026-05-30 11:00:00%~",
        "ECHO%2026-05-30%12:00:00%~",
    };
    peer->Setstationnr(0);  // the master, so that TIME counts
    // The peer is now also found under its new number, so that a lookup of station 0 does not come
    // back empty.
    manager.stations[0] = peer.get();
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(20261214);
    auto refusedChangesNothing = [&](const QByteArray& message) {
        const QString before = Snapshot();
        peer->SetEchoReceived({});
        Feed(message);
        // The echo stamp tells whether the message was accepted. Damage can leave a message valid,
        // such as "x" as an operator name, and then it may change state; without a stamp it was
        // refused, and the two snapshots have to be equal.
        if (!peer->EchoReceived().isValid()) EXPECT_EQ(Snapshot(), before) << message.constData();
        peer->SetEchoReceived({});
    };
    // The truncations stop two bytes short of the full length, since cutting just the "~" and
    // adding it again would give the intact message.
    for (const QByteArray& m : valid) {
        // Every truncation, ended early.
        for (int n = 0; n < m.size() - 1; ++n) refusedChangesNothing(m.left(n) + "~");
        // One field damaged.
        const QList<QByteArray> fields = m.chopped(1).split('%');
        // Field 0 is the kind and the last part is the empty text behind the final "%"; both stay
        // as they are. For "FREQ%1402512%" that leaves just field 1.
        for (int f = 1; f < fields.size() - 1; ++f) {
            // A text where a number may be expected, a number too large for its field, and nothing
            // at all.
            for (const QByteArray& bad : {QByteArray("x"), QByteArray("99999999999999"), QByteArray("")}) {
                // A fresh copy for each value, so that exactly one field is damaged at a time.
                QList<QByteArray> damaged = fields;
                damaged[f] = bad;
                refusedChangesNothing(damaged.join('%') + "~");
            }
        }
        // Chunk splits at every byte.
        for (int cut = 0; cut <= m.size(); ++cut) {
            Feed(m.left(cut));
            Feed(m.mid(cut));
            EXPECT_TRUE(peer->ReceiveBuffer().isEmpty());
        }
    }
    // Random bytes, "%" and "~" made frequent.
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 39, so messages also spread over several chunks.
        QByteArray bytes(int(random() % 40), '\0');
        for (char& b : bytes) {
            // One byte in ten is made an end mark and two in ten a separator. With evenly spread
            // bytes, complete messages with fields would hardly occur.
            const unsigned r = random() % 10;
            b = r == 0 ? '~' : r < 3 ? '%' : char(random() % 256);
        }
        Feed(bytes);
    }
    // The last random chunk may have ended in the middle of a message. This closes it, after which
    // nothing may be left in the buffer.
    Feed("~");
    EXPECT_TRUE(peer->ReceiveBuffer().isEmpty());
}

// While long work runs (an import, a rescore), the messages that keep the link are acted on as
// they come, and every message that may touch the log waits for the work's end: then they are
// acted on from the event loop in the order they came, a message that arrives meanwhile after
// them.
TEST_F(MultiStationTest, WhileLongWorkRunsOnlyTheLinkActsAtOnceAndTheRestFollowsInOrderAfterIt) {
    using TovoLoggerCommon::LongWork;
    QSignalSpy talk(gStation, &Station::MessageArrived);
    {
        // The work counts as running for as long as this object exists, so the inner braces mark
        // its duration.
        LongWork work("Import", "Importing", true);
        Feed("QSODELETE%K1ABC%2026-05-30 11:00:00%~");
        // Cleared after the first message, so that the stamp checked below comes from the second
        // chunk, with ECHO and TALK.
        peer->SetEchoReceived({});
        Feed("ECHO%05-30-2026%12:00:00%~TALK%[Run] hello%~");
        Feed("CHECKSUM%2026-05-30 10:00:00%2026-05-30 12:00:00%0%CQWPXCW%DL0TV%~"
             "QSO%1900-01-01 00:00:00%x%~QSODELETE%K2ABC%2026-05-30 11:01:00%~");
        EXPECT_TRUE(contacts.handled.isEmpty());
        EXPECT_EQ(talk.count(), 1);
        EXPECT_EQ(peer->EchoReceived(), now) << "the link is kept";
        // The first QSODELETE and the three messages of the last chunk are waiting; ECHO and TALK
        // never entered the queue.
        EXPECT_EQ(LongWork::WaitingCount(), 4);
    }
    // Not from the work's own end: its transaction may still be open there.
    EXPECT_TRUE(contacts.handled.isEmpty());
    // No work is running any more, but older messages still wait. Handling this one directly would
    // let it overtake them, so it has to join the end of the queue.
    Feed("QSODELETE%K3ABC%2026-05-30 11:02:00%~");
    // Runs the event loop until the queue is empty, at most 20 rounds, so a message that never
    // leaves the queue fails the check below and does not hang the test.
    for (int i = 0; i < 20 && LongWork::WaitingCount() > 0; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(contacts.handled,
              (QStringList{"2 QSODELETE K1ABC|2026-05-30 11:00:00",
                           "2 CHECKSUM 2026-05-30 10:00:00|2026-05-30 12:00:00|0|CQWPXCW|DL0TV",
                           "2 QSO 1900-01-01 00:00:00|x", "2 QSODELETE K2ABC|2026-05-30 11:01:00",
                           "2 QSODELETE K3ABC|2026-05-30 11:02:00"}));
}

}  // namespace
