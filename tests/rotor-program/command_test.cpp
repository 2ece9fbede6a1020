// The logger's command datagrams and the heading reports, over UDP on loopback.
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QUdpSocket>

#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "rotor-program/rotor_command.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_manager.h"
#include "tests/rotor-program/rotor_test_support.h"
#include "tests/support/peer_skip.h"

using namespace RotorTest;
using Kind = RotorCommand::Kind;

namespace {

// A row marked as not taken needs only its text, because the loop leaves it after checking that a
// reason was given. Taken rows show the lenient reading: "45deg" gives 45, "-10,5" gives -10.5,
// and of two bidirectional elements the later one counts, with 2 meaning true. The hwnd row
// expects an empty rotor and heading 0 although its document names both, since a registration
// carries neither.
TEST(RotorCommandParse, ReadsTheLoggersDocuments) {
    struct Case {
        QString text;
        bool taken;
        Kind kind = Kind::Turn;
        QString rotor = {};
        double heading = 0, offset = 0;
        bool bidirectional = false;
    } cases[] = {
        {"<TovoRotor><rotor>Tower</rotor><goazi>123.5</goazi><offset>0</offset><bidirectional>0</bidirectional>"
         "<freqband>14</freqband></TovoRotor>",
         true, Kind::Turn, "Tower", 123.5, 0, false},
        {"<?xml version=\"1.0\"?><TovoRotor><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>", false},
        {"<!-- x --><TovoRotor><rotor>Tower</rotor></TovoRotor>", false},
        {"<Other><rotor>Tower</rotor></Other>", false},
        {"<TovoRotor><rotor>Tower</rotor>", false},
        {"rotate Tower 90", false},
        {"", false},
        {"<TovoRotor><rotor>Tower</rotor></TovoRotor>", true, Kind::Turn, "Tower", 0, 0, false},
        {"<TovoRotor><goazi>45deg</goazi><offset>-10,5</offset><bidirectional>True</bidirectional>"
         "<rotor>*</rotor></TovoRotor>",
         true, Kind::Turn, "*", 45, -10.5, true},
        {"<TovoRotor><bidirectional>false</bidirectional><bidirectional>2</bidirectional></TovoRotor>", true,
         Kind::Turn, "", 0, 0, true},
        {"<TovoRotor><stop><rotor>Mast</rotor><freqband>7</freqband></stop></TovoRotor>", true, Kind::Stop, "Mast"},
        {"<TovoRotor><hwnd>1234</hwnd><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>", true,
         Kind::RegisterWindow},
        {"<TovoRotor><stopprogram></stopprogram></TovoRotor>", true, Kind::StopProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString why;
        const auto cmd = RotorModule::ParseRotorCommand(c.text, &why);
        ASSERT_EQ(cmd.has_value(), c.taken);
        if (!cmd) {
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        EXPECT_EQ(cmd->kind, c.kind);
        EXPECT_EQ(cmd->rotor, c.rotor);
        EXPECT_DOUBLE_EQ(cmd->heading, c.heading);
        EXPECT_DOUBLE_EQ(cmd->offset, c.offset);
        EXPECT_EQ(cmd->bidirectional, c.bidirectional);
    }
    // The window handle has no column in the table, so it is checked here, with the optional
    // reason argument left out.
    EXPECT_EQ(RotorModule::ParseRotorCommand("<TovoRotor><hwnd>1234</hwnd></TovoRotor>")->hwnd, 1234);
    // An unreadable flag throws instead of returning an empty result, so callers have to handle
    // both ways of failing.
    EXPECT_THROW(RotorModule::ParseRotorCommand("<TovoRotor><bidirectional>yes</bidirectional></TovoRotor>"),
                 RotorError);
}

// Headings round to the nearest degree, with 7.5 going up to 8. The degree sign is the single
// Latin-1 byte B0, not the two bytes of UTF-8.
TEST(RotorCommandParse, ReportsNameAndWholeDegrees) {
    EXPECT_EQ(RotorModule::HeadingReport("Tower", 123.4), QByteArray("Tower @ 123\xB0"));
    EXPECT_EQ(RotorModule::HeadingReport("Mast", 7.5), QByteArray("Mast @ 8\xB0"));
}

// Loopback covers the whole 127 range and ::1. An IPv4 address that arrives mapped into IPv6, as
// on a dual-stack socket, has to match its plain form, both for loopback and for listed hosts.
TEST(RotorCommandParse, OnlyLoopbackAndAllowedHostsAreObeyed) {
    const QList<QHostAddress> allowed = RotorModule::ResolveHosts({"192.0.2.7", "localhost"});
    struct Case {
        const char* sender;
        bool ok;
    } cases[] = {{"127.0.0.1", true}, {"127.3.2.1", true}, {"::1", true},           {"::ffff:127.0.0.1", true},
                 {"192.0.2.7", true}, {"::ffff:192.0.2.7", true}, {"192.0.2.8", false}, {"198.51.100.1", false}};
    for (const Case& c : cases) EXPECT_EQ(RotorModule::SenderAllowed(QHostAddress(c.sender), allowed), c.ok) << c.sender;
    // The address accepted above is refused once the list is empty, so it was the list that let it
    // in.
    EXPECT_FALSE(RotorModule::SenderAllowed(QHostAddress("192.0.2.7"), {}));
}

class CommandTest : public RotorFormTest {
protected:
    void SetUp() override {
        RotorFormTest::SetUp();
        Load("[Rotors]\nCom1=0-5-Tower\nCom2=0-5-3\nCom3=0-5-Mast\nCom4=0-0\nSelected Rotor=1\n"
             "RotorReportingIP=127.0.0.1 192.0.2.40\n");
        // A fatal failure in SetUp keeps the test body from running, so no test sends to port 0.
        ASSERT_NE(form->CommandSocketPort(), 0);
    }
    // Sends a datagram from loopback and lets the window take it.
    void Send(const QByteArray& text) {
        QUdpSocket sender;
        sender.writeDatagram(text, QHostAddress::LocalHost, form->CommandSocketPort());
        Settle(100);
    }
    // The texts go in unescaped, so they must not contain XML markup characters. Offset 0 and
    // bidirectional 0 leave the heading as given.
    QByteArray Turn(const QString& rotor, const QString& heading) {
        return ("<TovoRotor><rotor>" + rotor + "</rotor><goazi>" + heading + "</goazi><offset>0</offset>"
                "<bidirectional>0</bidirectional><freqband>14</freqband></TovoRotor>").toLatin1();
    }
};

// "3" turns port 3, not the rotor on port 2 that bears that name. "17" and "*" both reach the
// selected rotor on port 1, while "tower" finds nothing because names are case-sensitive.
TEST_F(CommandTest, TurnsTheRotorNamedOrNumbered) {
    struct Case {
        QString rotor;
        int port;  // 0: nothing turns
    } cases[] = {{"Tower", 1}, {"3", 3}, {"17", 1}, {"*", 1}, {"Mast", 3}, {"20", 0}, {"", 0}, {"tower", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotor.toStdString());
        Send(Turn(c.rotor, "123.5"));
        // All three ports are read, so a command that reaches the wrong rotor shows up too. The
        // expected port may take 1500 ms, the others are only watched for 50 ms. The heading 123.5
        // goes out rounded, as M124.
        for (int port = 1; port <= 3; ++port)
            EXPECT_EQ(ReadPort(port, 5, port == c.port ? 1500 : 50), port == c.port ? "M124\r" : "");
    }
    EXPECT_EQ(form->Azimuth->text(), "123.5");  // the selected rotor's box follows its commands
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(CommandTest, DropsCommandsFromSendersNotAllowed) {
    const QByteArray turn = Turn("Tower", "90");
    // The handler is called directly because a datagram sent over loopback could not carry this
    // sender address.
    form->RotorWinsock_Datagram(turn, QHostAddress("192.0.2.99"), 0);
    form->RotorWinsock_Datagram("<TovoRotor><stopprogram></stopprogram></TovoRotor>", QHostAddress("192.0.2.99"), 0);
    EXPECT_TRUE(ReadPort(1, 5, 100).isEmpty());
    EXPECT_TRUE(form->isVisible());
    // a host that receives the heading reports is the logger's
    form->RotorWinsock_Datagram(turn, QHostAddress("192.0.2.40"), 0);
    EXPECT_EQ(ReadPort(1, 5), "M090\r");
}

// Here the rotor's name sits inside the stop element, not beside it as in a turn. Port 1 is the
// selected rotor, so its silence shows that the name was read and the stop did not fall back to
// the selection.
TEST_F(CommandTest, StopsTheRotorNamedInsideTheStop) {
    Send("<TovoRotor><stop><rotor>Mast</rotor><freqband>14</freqband></stop></TovoRotor>");
    EXPECT_EQ(ReadPort(3, 2), "S\r");
    EXPECT_TRUE(ReadPort(1, 2, 50).isEmpty());
}

TEST_F(CommandTest, BadCommandsGoToTheStatusLineWithoutABox) {
    Send(Turn("4", "90"));  // a port without a controller
    EXPECT_EQ(RotorModule::LastStatus(), "Unsupported Rotor type = 0");
    // The parser throws on this flag, and the handler turns that into a status line. The whole
    // command is dropped, so Tower does not turn even though its name was valid.
    Send("<TovoRotor><rotor>Tower</rotor><bidirectional>perhaps</bidirectional></TovoRotor>");
    EXPECT_TRUE(RotorModule::LastStatus().startsWith("RotorForm(HandleRotorXML)"));
    EXPECT_TRUE(ReadPort(1, 5, 50).isEmpty());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

// A document with an hwnd only registers the window: the turn it also contains is not carried out.
// Stopping the program must close the serial port as well as hide the window; RotorComm counts
// from 0, so entry 0 is port 1.
TEST_F(CommandTest, RegistersTheLoggerAndEndsOnStopProgram) {
    Send("<TovoRotor><hwnd>4027</hwnd><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>");
    EXPECT_EQ(RotorModule::gRotorManager->Hwnd(), 4027);
    EXPECT_TRUE(ReadPort(1, 5, 50).isEmpty());
    Send("<TovoRotor><stopprogram></stopprogram></TovoRotor>");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->RotorComm(0)->PortOpen());
}

// Two sockets act as two receivers of the same report. One port number serves every address, so
// the second socket must bind the port the system picked for the first.
class ReportTest : public RotorFormTest {
protected:
    void SetUp() override {
        RotorFormTest::SetUp();
        ASSERT_TRUE(first.bind(QHostAddress("127.0.0.1"), 0));
        RotorModule::gReportPortOverride = first.localPort();
        if (!second.bind(QHostAddress("127.0.0.2"), first.localPort()))
            TOVO_SKIP_ON_THIS_MACHINE("127.0.0.2 is no loopback address here: reports to a second address are not checked");
        Load("[Rotors]\nCom1=0-2-Tower\nRotorReportingIP=127.0.0.1 127.0.0.2\n");
    }
    // Collects for the whole waiting time instead of returning at the first datagram, so that an
    // empty list shows silence and a single entry shows there was no duplicate.
    QList<QByteArray> Received(QUdpSocket& s, int waitMs = 300) {
        QList<QByteArray> out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            QCoreApplication::processEvents();
            while (s.hasPendingDatagrams()) out << s.receiveDatagram().data();
            QTest::qWait(10);
        }
        return out;
    }
    // Plays the controller by writing its answer to the far end of port 1, then gives the program
    // time to read it and report.
    void Reply(const QByteArray& bytes) {
        Pty(1).Write(bytes);
        Settle(150);
    }
    QUdpSocket first, second;
};

// The test moves the clock through now, so the fifteen seconds pass without waiting.
TEST_F(ReportTest, ReportsChangesAtOnceAndOtherwiseEveryFifteenSeconds) {
    Pty(1).Read(100, 600);  // the start-up command
    now = 50000;
    Reply("A P=100.0 S=9 ST\r");
    EXPECT_EQ(Received(first), QList<QByteArray>{"Tower @ 100\xB0"});
    // A short wait is enough, since the events were already processed while the first socket was
    // being read.
    EXPECT_EQ(Received(second, 50), QList<QByteArray>{"Tower @ 100\xB0"});

    // One second after the report, a move of 2 degrees is too small to be sent at once.
    now += 1000;
    Reply("A P=102.0 S=9 ST\r");
    EXPECT_TRUE(Received(first).isEmpty());
    // The clock is now at 65001, which is 15001 ms after the report at 50000, so the heading is
    // due even though it equals the previous answer.
    now += 14001;
    Reply("A P=102.0 S=9 ST\r");
    EXPECT_EQ(Received(first), QList<QByteArray>{"Tower @ 102\xB0"});
    // Only 10 ms later, 104.5 is 2.5 degrees from the reported 102, enough to be sent at once,
    // rounded to 105.
    now += 10;
    Reply("A P=104.5 S=9 ST\r");
    EXPECT_EQ(Received(first), QList<QByteArray>{"Tower @ 105\xB0"});
}

}  // namespace
