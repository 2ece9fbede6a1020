// The keying program's UDP link: every message written is well-formed XML (checked by xmllint
// on what socat caught on 127.0.0.1:12080) and reads back through our own reader; the
// receiving side obeys only this computer.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUdpSocket>

#include "core/globals.h"
#include "platform/comm_port.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/keylink_interface.h"
#include "radio/tovo_comm.h"
#include "radio/tovo_port_manager.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/wait_until.h"
#include "tests/support/peer_skip.h"

namespace {

using KeylinkMessages::Parameter;

// Runs one document through xmllint on its standard input ("-"), with --noout so that only
// diagnostics come back. The result is true only for a normal exit with code 0. On a false result,
// error holds what xmllint wrote to standard error, or the note that it did not start.
bool XmlLintAccepts(const QByteArray& document, QString* error) {
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    if (!lint.waitForStarted(5000)) {
        *error = QStringLiteral("xmllint did not start");
        return false;
    }
    lint.write(document);
    // xmllint reads "-" to end of file, so the channel must be closed before the wait; left open,
    // the wait would run to its limit.
    lint.closeWriteChannel();
    lint.waitForFinished(10000);
    *error = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// Builds a fresh link over two sockets for each test. The link gets plain pointers to the sockets,
// so they must outlive it; they are declared first and therefore destroyed after it.
class KeylinkLinkTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        link = std::make_unique<KeylinkInterface>(&incoming, &outgoing);
    }
    void TearDown() override {
        // A test may have published its link in gCWInt. The global is cleared before the link is
        // freed, and only when it points at this link, so no later test reaches a dead object.
        if (gCWInt == link.get()) gCWInt = nullptr;
        link.reset();
        ProgramStateTest::TearDown();
    }
    QUdpSocket incoming, outgoing;
    std::unique_ptr<KeylinkInterface> link;
};

TEST_F(KeylinkLinkTest, EveryMessageIsWellFormedAndReadsBack) {
    if (QStandardPaths::findExecutable("socat").isEmpty() || QStandardPaths::findExecutable("xmllint").isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "socat or xmllint is not installed (scripts/install-deps installs them)";
    const QString caught = DataFile("caught.bin");
    QProcess socat;
    // With -u socat only receives: each datagram sent to port 12080 on the loopback address is
    // appended to the file, so the file holds the messages one after the other in arrival order.
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("-u"), QStringLiteral("UDP-RECV:12080,bind=127.0.0.1,reuseaddr"),
                 QStringLiteral("OPEN:%1,creat,append").arg(caught)});
    ASSERT_TRUE(socat.waitForStarted(5000));
    // socat listens once a datagram sent to it is in the file; what comes before the first
    // document is passed over below.
    QUdpSocket probe;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        probe.writeDatagram("-", QHostAddress(QHostAddress::LocalHost), 12080);
        return QFileInfo(caught).size() > 0;
    }, 30000)) << "socat does not listen on 12080";

    // What each operation must write: group, port, and its parameters.
    struct Expected {
        QString group;
        int port;
        QList<Parameter> values;
    };
    // Filled beside the calls and compared by position later, so a call and its expected documents
    // must stay together and in order. One call may add several entries or none.
    QList<Expected> expected;
    // Holds all five characters that XML reserves (< > & " '), so a missed escape shows either in
    // xmllint or in the text read back.
    const QString awkward = QStringLiteral("CQ <TEST> de K&R \"x\" 'y'");
    link->SetAppPath(QStringLiteral("/home/op/Tovo & Co"));
    expected << Expected{"AppPath", 0, {{"Value", "/home/op/Tovo & Co"}}};
    link->SetBufPTT(true, false);
    expected << Expected{"SetBufPTT", 0, {{"IsOn", "True"}, {"IsDisablePTTPin", "False"}}};
    // Parallel ports are written 92 higher than they are given, 10 as 102 and 9 as 101 below,
    // while COM numbers such as 3 and 4 go out unchanged.
    link->SetCWPort(10);  // LPT2
    expected << Expected{"CWPort", 0, {{"Value", "102"}}};
    link->SetValue("ContestWordSpacing", "6");
    expected << Expected{"ContestWordSpacing", 0, {{"Value", "6"}}};
    link->SetIsCWWindowOpen(false);
    expected << Expected{"IsCWWindowOpen", 0, {{"Value", "False"}}};
    link->Tune();
    expected << Expected{"Tune", 0, {{"Value", ""}}};
    link->SetFSComPort(4);
    expected << Expected{"FSComPort", 0, {{"Value", "4"}}};
    // One call writes three documents, and the port given here is remembered: the Winkey messages
    // that follow carry port 3 without being told.
    link->init(3);
    expected << Expected{"IsWinkey", 3, {{"Value", "True"}}} << Expected{"CWPort", 0, {{"Value", "3"}}}
             << Expected{"Init", 3, {{"Value", ""}}};
    link->SetWinkeyValue("LeadTime", "4");
    expected << Expected{"LeadTime", 3, {{"Value", "4"}}};
    link->PutChar(awkward);
    expected << Expected{"WinkeyPutChar", 3, {{"Value", awkward}}};
    link->SendCW(awkward, true);
    expected << Expected{"SendCW", 3, {{"SendString", awkward}, {"Initial", "True"}}};
    // Writes nothing by itself. It changes the port of the next CWSendStr and CWControlString to
    // 101, while StopSending and Term further down still carry port 3 from init.
    link->SetComport(9);
    link->sendstr(awkward, "CW", 20);
    expected << Expected{"CWSendStr", 101, {{"CWString", awkward}, {"Delay", "20"}}};
    // The speed goes out first as a document of its own. The number is capped at five digits, so
    // 123456 is written as 99999.
    link->SetCWControlString("K1<A>", "DL&1", 32, 123456, false, true);
    expected << Expected{"wpm", 0, {{"Value", "32"}}}
             << Expected{"CWControlString", 101,
                         {{"mycall", "K1<A>"}, {"callsign", "DL&1"}, {"speed", "32"}, {"qsonumber", "99999"},
                          {"stopit", "False"}, {"preventstop", "True"}}};
    link->StopSending();
    expected << Expected{"StopSending", 3, {{"Value", ""}}};
    link->term();
    expected << Expected{"Term", 3, {{"Value", ""}}};
    // A station port's serial control through the link.
    gCWInt = link.get();
    TovoComm com;
    com.SetCommPort(5);
    expected << Expected{"CommPort", 5, {{"Value", "5"}}};
    com.SetSettings("9600,N,8,1");
    expected << Expected{"Settings", 5, {{"Value", "9600,N,8,1"}}};
    com.SetPortOpen(true);
    expected << Expected{"PortOpen", 5, {{"Value", "True"}}};
    // Being the last thing sent, these six bytes (05, TX1 and the carriage return) also serve as
    // the end mark: once the file ends with them, the capture is complete.
    com.Output(QByteArray("TX1\r"));  // raw, with the COM number in front

    QByteArray all;
    QElapsedTimer t;
    t.start();
    // Reads the whole file again every 50 ms until the end mark is there, for at most 30 seconds.
    while (t.elapsed() < 30000) {
        QFile f(caught);
        if (f.open(QIODevice::ReadOnly)) all = f.readAll();
        if (all.endsWith("05TX1\r")) break;
        QThread::msleep(50);
    }
    // Stopped before the assertion, which would otherwise leave the test with socat still holding
    // the port.
    socat.kill();
    socat.waitForFinished(3000);
    ASSERT_TRUE(all.endsWith("05TX1\r")) << all.toStdString();
    all.chop(6);

    QList<QByteArray> documents;
    // Cuts the capture into documents. Splitting removes each "<", so it is put back; a piece
    // starting with "?xml" opens a new document and the others extend the last one. "-<?xml
    // ...?><Tune>" gives "-", "?xml ...?>" and "Tune>": the probe's dash comes before any document
    // and is dropped. Escaped text holds no bare "<" and cannot cause a false cut.
    for (const QByteArray& piece : all.split('<')) {
        if (piece.startsWith("?xml"))
            documents << "<" + piece;
        else if (!documents.isEmpty())
            documents.last() += "<" + piece;
    }
    // Must be fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(documents.size(), expected.size());
    for (int i = 0; i < documents.size(); ++i) {
        SCOPED_TRACE(documents[i].toStdString());
        EXPECT_TRUE(documents[i].startsWith("<?xml version=\"1.0\"?>\r\n"));
        EXPECT_TRUE(documents[i].endsWith("</" + expected[i].group.toLatin1() + ">\r\n"));
        QString error;
        EXPECT_TRUE(XmlLintAccepts(documents[i], &error)) << error.toStdString();
        // Comparing with the unescaped originals tests writer and reader together. An empty Value,
        // as in Tune, must come back as an element with empty text and not vanish.
        const KeylinkMessages::Parsed back = KeylinkMessages::Parse(documents[i]);
        EXPECT_EQ(back.root, expected[i].group);
        EXPECT_EQ(back.portNr, expected[i].port);
        EXPECT_EQ(back.elements, expected[i].values);
    }
}

TEST(KeylinkMessageText, LinesAsTheKeyingProgramReadsThem) {
    // A parameter with an empty name is left out entirely.
    EXPECT_EQ(KeylinkMessages::Message("SendCW", 101, {{"SendString", "A<B>&"}, {"", "left out"}, {"Initial", "True"}}),
              "<?xml version=\"1.0\"?>\r\n<SendCW>\r\n\t<PortNr>101</PortNr>\r\n"
              "\t<SendString>A&lt;B&gt;&amp;</SendString>\r\n\t<Initial>True</Initial>\r\n</SendCW>\r\n");
    // The last argument false removes the tab before PortNr only; the other elements keep theirs.
    EXPECT_EQ(KeylinkMessages::Message("CWControlString", 3, {{"speed", "30"}}, false),
              "<?xml version=\"1.0\"?>\r\n<CWControlString>\r\n<PortNr>3</PortNr>\r\n\t<speed>30</speed>\r\n"
              "</CWControlString>\r\n");
    // The reader demands the XML declaration, and in the next line it rejects a PortNr that is
    // never closed. Both are reported by exception, not by an empty result.
    EXPECT_THROW(KeylinkMessages::Parse("<Pulse><PortNr>0</PortNr></Pulse>"), std::runtime_error);
    EXPECT_THROW(KeylinkMessages::Parse("<?xml version=\"1.0\"?><Pulse><PortNr>0</Pulse>"), std::runtime_error);
}

class KeylinkReceiveTest : public KeylinkLinkTest {
protected:
    void SetUp() override {
        KeylinkLinkTest::SetUp();
        // The process number in the name gives this run a keying block of its own, apart from one
        // opened under the usual name or by another test process.
        CW::SetSharedMemoryName(QStringLiteral("TovoLinkTest%1").arg(QCoreApplication::applicationPid()));
        ASSERT_TRUE(CW::OpenSharedMemory());
    }
    void TearDown() override {
        // The block is closed while its test name is still set; only then does the usual name
        // return for later tests.
        CW::CloseSharedMemory();
        CW::SetSharedMemoryName(QStringLiteral("Tovo"));
        KeylinkLinkTest::TearDown();
    }
    // Builds an incoming message with the program's own writer, so a value such as K1<A> arrives
    // escaped.
    static QByteArray Event(const QString& root, int port, const QString& value) {
        return KeylinkMessages::Message(root, port, {{"Value", value}}).toLatin1();
    }
};

TEST_F(KeylinkReceiveTest, OnlyThisComputerIsObeyed) {
    QSignalSpy stopped(link.get(), &KeylinkInterface::StoppedSending);
    QSignalSpy version(link.get(), &KeylinkInterface::WinkeyVersion);
    const QHostAddress outside(QStringLiteral("192.0.2.7"));
    const QHostAddress here(QHostAddress::LocalHost);

    // Both messages are well formed, so the sender's address alone decides that they have no
    // effect.
    link->HandleMessage(Event("StoppedSending", 0, ""), outside);
    link->HandleMessage(Event("SentCharacters", 0, "INJECTED"), outside);
    EXPECT_EQ(stopped.count(), 0);
    EXPECT_EQ(CW::GetSentText(), "");

    link->HandleMessage(Event("StoppedSending", 0, ""), here);
    link->HandleMessage(Event("SentCharacters", 0, "CQ TEST"), here);
    // The IPv6 loopback address counts as this computer too.
    link->HandleMessage(Event("WinkeyVersion", 0, "23"), QHostAddress(QHostAddress::LocalHostIPv6));
    link->HandleMessage(Event("CallSent", 0, "K1<A>"), here);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(CW::GetSentText(), "CQ TEST");
    ASSERT_EQ(version.count(), 1);
    EXPECT_EQ(version.at(0).at(0).toString(), "23");
    EXPECT_EQ(link->CallSent(), "K1<A>");
    // The four messages accepted so far do not make the link count as responding; it takes a
    // Pulse.
    EXPECT_FALSE(link->Isresponding());
    link->HandleMessage(Event("Pulse", 0, ""), here);
    EXPECT_TRUE(link->Isresponding());
}

TEST_F(KeylinkReceiveTest, RawDataGoesToItsPortsControl) {
    TovoPortManager manager;
    for (int n = 0; n <= 10; ++n) manager.Add(std::make_shared<TovoPort>(n));
    gPortManager = &manager;
    TovoComm com;
    com.SetCommPort(2);
    com.SetInputMode(Platform::comInputModeBinary);
    // Input then hands out one byte per call, which is why the count below falls from 2 to 1.
    com.SetInputLen(1);
    manager.item(2)->SetCommPort(&com);
    QSignalSpy arrived(link.get(), &KeylinkInterface::PortDataArrived);
    // The first two characters are the port number and the rest is data, so port 2 receives the
    // bytes 01 and 02.
    link->HandleMessage("02\x01\x02", QHostAddress(QHostAddress::LocalHost));
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toInt(), 2);
    EXPECT_EQ(com.InBufferCount(), 2);
    EXPECT_EQ(com.Input(), QByteArray("\x01"));
    EXPECT_EQ(com.InBufferCount(), 1);
    link->HandleMessage("02\x03", QHostAddress(QStringLiteral("10.0.0.9")));
    EXPECT_EQ(com.InBufferCount(), 1);
    // The manager is local to this test, so the global must not keep pointing at it.
    gPortManager = nullptr;
}

}  // namespace
