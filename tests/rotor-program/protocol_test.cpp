// Each controller type against a pseudo-terminal: start-up, turn, stop and poll bytes, and
// a reply parsed into a heading.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "tests/rotor-program/rotor_test_support.h"

using namespace RotorTest;

namespace {

// One row per controller type: the bytes expected for start-up, turn, stop and poll, and a reply
// that must read as 90 degrees. An empty field means the call must put nothing on the wire.
struct ControllerCase {
    int type;
    QByteArray startup;  // after the port opens
    QByteArray turn90;   // turn to 90 degrees
    QByteArray stop;
    QByteArray poll;
    QByteArray reply;    // the controller saying 90 degrees
};

// A 13-byte frame: "W", ten zero bytes, then 0x0F and 0x20. The zeros come from the fill
// constructor because a QByteArray made from a plain literal ends at the first zero byte.
const QByteArray kSpidStop = QByteArray("W") + QByteArray(10, '\0') + Bytes({0x0F, 0x20});
const QByteArray kSpidPoll = QByteArray("W") + QByteArray(10, '\0') + Bytes({0x1F, 0x20});

// The literals are split after "\x02" because a hex escape takes in every hex digit that follows:
// "\x02A" would be the single byte 0x2A. The two Spid types carry headings with 360 added, so 90
// goes out as the text 450 and comes back as the raw digit values 4, 5, 0.
std::vector<ControllerCase> Controllers() {
    return {
        {kRotorDCU1, "", "AP1090;AM1;", ";\r", "", "090;"},
        {kRotorEZ, "", "AP1090;AM1;", ";\r", "AI1;", ";090;"},
        {kRotorM2Orion, QByteArray(22, 'A') + "\r", "A90.0\r", "S\r", "", "A P=90.0 S=9 ST\r"},
        {kRotorRC2800PX, QByteArray(22, 'A') + "\r", "A90.0\r", "S\r", "", "A=90.0 S=9 S\r"},
        {kRotorRC2800PA, "U\r\r", "90\r", "S\r", "", "A=90.0 S=9 S\r"},
        {kRotorProsistel, "?", "\x02" "AG90\r", "\x02" "AG977\r", "\x02" "A?\r", "\x02" "A,?,90\r"},
        {kRotorProsistelD, "?", "\x02" "AG90\r", "\x02" "AG977\r", "", "\x02" "A,?,090\r"},
        {kRotorProsistelC, "", "\x02" "90\r", "0", "", "340\r"},
        {kRotorAlfaSpid, "", QByteArray("W450") + Bytes({0, 1, 0, 0, 0, 0, 0, 0x2F, 0x20}), kSpidStop, kSpidPoll,
         Bytes({0x57, 4, 5, 0, 0x20})},
        {kRotorAlfaSpidROT2, "", QByteArray("W0450") + Bytes({1}) + "0360" + Bytes({1, 0x2F, 0x20}), kSpidStop,
         kSpidPoll, Bytes({0x57, 4, 5, 0, 0, 1, 3, 6, 0, 0, 1, 0x20})},
        {kRotorYaesu, "", "M090\r", "S\r", "C\r", "+0090\r\n"},
    };
}

// Works on ports from CreateSerialPort opened on pseudo-terminals, so the bytes pass through the
// serial layer, unlike the in-memory port of TurnTest.
class ControllerTest : public RotorStateTest {};

// Runs one fixed sequence for each row on the same COM1 terminal, reading the expected bytes after
// each call so that the next check starts with an empty line.
TEST_F(ControllerTest, EachTypeStartsTurnsStopsPollsAndReadsItsReply) {
    for (const ControllerCase& c : Controllers()) {
        SCOPED_TRACE(RotorTypeName(c.type).toStdString());
        const int com = 1;
        Pty(com).Read(1000, 20);  // nothing left from the previous type
        // Declared before the rotor, so it is destroyed after the rotor that was handed its
        // pointer.
        auto port = RotorModule::CreateSerialPort();
        port->SetCommPort(com);
        Rotor rotor;
        rotor.SetPortNumber(com);
        rotor.SetRotorType(c.type);
        rotor.SetDescription("Tower");
        rotor.SetCommPort(port.get());
        rotor.OpenPort();
        ASSERT_TRUE(port->PortOpen());
        QSignalSpy position(&rotor, &Rotor::Position);

        rotor.InitializeIndividualRotor();
        // ReadPort returns at once when asked for zero bytes, which would prove nothing. A silent
        // type therefore asks for one byte and must still have none after 300 ms.
        EXPECT_EQ(ReadPort(com, std::max<int>(1, static_cast<int>(c.startup.size())), c.startup.isEmpty() ? 300 : 1500),
                  c.startup);
        rotor.GoAzi(90, 0, false);
        // A two-part turn such as "AP1090;AM1;" (11 bytes) sends its second part from the event
        // loop, which ReadPort keeps running while it waits.
        EXPECT_EQ(ReadPort(com, static_cast<int>(c.turn90.size())), c.turn90);
        rotor.StopRotor();
        EXPECT_EQ(ReadPort(com, static_cast<int>(c.stop.size())), c.stop);
        rotor.Poll();
        EXPECT_EQ(ReadPort(com, std::max<int>(1, static_cast<int>(c.poll.size())), c.poll.isEmpty() ? 100 : 1500),
                  c.poll);

        Pty(com).Write(c.reply);
        // The count is checked first because wait() reacts to a new signal and would time out if
        // the heading had already come in.
        ASSERT_TRUE(position.count() > 0 || position.wait(2000));
        EXPECT_DOUBLE_EQ(position.last().at(0).toDouble(), 90);
        EXPECT_DOUBLE_EQ(rotor.Posn(), 90);
        // Frees COM1 before the next row opens the same terminal with a new port object.
        rotor.ClosePort();
    }
    // Checked after the loop, so a box raised for any of the types fails here, with its text in
    // the message.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty()) << Platform::MsgBoxRecorder::Texts().join('\n').toStdString();
}

TEST_F(ControllerTest, OpeningAMissingPortSaysSoAndLeavesItClosed) {
    // The path does not exist, so opening fails whatever hardware the machine has. TearDown clears
    // the mapping again.
    Platform::CommPort::SetDeviceFor(7, "/dev/no-such-rotor-port");
    auto port = RotorModule::CreateSerialPort();
    port->SetCommPort(7);
    Rotor rotor;
    rotor.SetPortNumber(7);
    rotor.SetRotorType(kRotorYaesu);
    rotor.SetCommPort(port.get());
    rotor.OpenPort();
    EXPECT_FALSE(port->PortOpen());
    // Must stop the test on a mismatch, since the next lines index the first box.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text, "Com7 does not exist on this computer.");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Rotor Setup Error");
}

// Turning arithmetic and number formats, on an in-memory port.
class TurnTest : public RotorStateTest {
protected:
    // Turns the rotor and returns the bytes that call produced. After two seconds without
    // completion it returns what has gone out so far, so an unfinished turn shows up as a wrong
    // byte string.
    QByteArray Turn(int type, double heading, double offset = 0, bool bidirectional = false) {
        rotor.SetRotorType(type);
        rotor.GoAzi(heading, offset, bidirectional);
        // The parts after a gap go out from the event loop.
        QTest::qWaitFor([this] { return rotor.IsSent(); }, 2000);
        // Taking the bytes also empties the port, so one turn's output cannot run into the next.
        return port.TakeSent();
    }
    void SetUp() override {
        RotorStateTest::SetUp();
        rotor.SetPortNumber(3);
        // A FakePort starts out open, so the rotor can send without a call to OpenPort.
        rotor.SetCommPort(&port);
    }
    // Comes before the rotor so that it outlives it: members are destroyed in reverse order.
    FakePort port;
    Rotor rotor;
};

// The offset is added and the sum wrapped: 355 + 10 gives 5 and 10 - 20 gives 350. Rounding
// depends on the type: Yaesu sends 7.5 as 008, M2Orion keeps one decimal, and Prosistel C cuts
// 123.9 to 123.
TEST_F(TurnTest, HeadingsBecomeControllerHeadings) {
    struct Case {
        int type;
        double heading, offset;
        bool bidirectional;
        // Degrees kept clear on both sides of north: with 5, a heading of 2 becomes 5 and 358
        // becomes 355. The rows with 0 are not limited.
        int limit;
        QByteArray sent;
        // Expected BidirectionalOffset after the turn. A heading above 180 is reversed, so 200
        // goes out as 020 with -180; 180 itself is not. That next row also shows the value going
        // back to 0.
        int flipped;
    } cases[] = {
        {kRotorYaesu, 7.4, 0, false, 0, "M007\r", 0},
        {kRotorYaesu, 7.5, 0, false, 0, "M008\r", 0},
        {kRotorM2Orion, 7.46, 0, false, 0, "A7.5\r", 0},
        {kRotorYaesu, 355, 10, false, 0, "M005\r", 0},
        {kRotorYaesu, 10, -20, false, 0, "M350\r", 0},
        {kRotorYaesu, 450, 0, false, 0, "M090\r", 0},
        {kRotorYaesu, 200, 0, true, 0, "M020\r", -180},
        {kRotorYaesu, 180, 0, true, 0, "M180\r", 0},
        {kRotorYaesu, 2, 0, false, 5, "M005\r", 0},
        {kRotorYaesu, 358, 0, false, 5, "M355\r", 0},
        {kRotorRC2800PA, 123.5, 0, false, 0, "124\r", 0},
        {kRotorProsistelC, 123.9, 0, false, 0, "\x02" "123\r", 0},
    };
    // The decimal point stays "." whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German));
    // The rows share one rotor, so their order matters where a value must be reset by the
    // following turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        RotorModule::RotationLimit = c.limit;
        EXPECT_EQ(Turn(c.type, c.heading, c.offset, c.bidirectional), c.sent);
        EXPECT_EQ(rotor.BidirectionalOffset(), c.flipped);
    }
    // The default locale belongs to the whole process; left German, it would give later tests a
    // decimal comma.
    QLocale::setDefault(QLocale::c());
    // The last two rows have no limit and leave the status alone, so this is still the text from
    // the 358 row.
    EXPECT_EQ(RotorModule::LastStatus(), "Limiting rotation to 355 degrees");
}

// Covers the low side, where 2 is raised to 5; the high side is checked at the end of the test
// above.
TEST_F(TurnTest, LimitsAreShownOnTheStatusLine) {
    RotorModule::RotationLimit = 5;
    Turn(kRotorYaesu, 2);
    EXPECT_EQ(RotorModule::LastStatus(), "Limiting rotation to 5 degrees");
}

TEST_F(TurnTest, UnsupportedTypeBoxesForTheOperatorButNotForTheNetwork) {
    EXPECT_TRUE(Turn(kRotorNone, 90).isEmpty());
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Unsupported Rotor type = 0"});
    // Without this the box from the first turn would still be there when the network turn is
    // checked for none.
    Platform::MsgBoxRecorder::Clear();
    {
        // While this object lives, the error goes to the status line instead of a box. The inner
        // braces end its life before the checks.
        RotorModule::OutsideInput fromNetwork;
        Turn(kRotorNone, 90);
    }
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(RotorModule::LastStatus(), "Unsupported Rotor type = 0");
}

TEST_F(TurnTest, CalibrationOnlyForTheM2Controllers) {
    rotor.SetRotorType(kRotorM2Orion);
    rotor.CalibrateRotor();
    EXPECT_EQ(port.TakeSent(), "CAL\r");
    rotor.SetRotorType(kRotorYaesu);
    rotor.CalibrateRotor();
    EXPECT_TRUE(port.TakeSent().isEmpty());
    // The single entry also shows that the M2 calibration before it raised no box.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Not Supported for this Rotor"});
}

// Replies parsed, fed through an in-memory port.
class ReplyTest : public TurnTest {
protected:
    // Signal values in the order they were emitted, so tests can check sequence as well as
    // content.
    struct Seen {
        QList<double> headings;
        QList<double> speeds;
        QList<bool> runs;
    };
    // FakePort emits OnComm inside Feed, so the reply is parsed before the call returns and no
    // event loop is needed. The lambdas hold a reference to the local result and are disconnected
    // before it goes out of scope.
    Seen Feed(int type, const QByteArray& bytes) {
        rotor.SetRotorType(type);
        Seen seen;
        auto a = QObject::connect(&rotor, &Rotor::Position, [&](double h) { seen.headings << h; });
        auto b = QObject::connect(&rotor, &Rotor::Speed, [&](double v) { seen.speeds << v; });
        auto c = QObject::connect(&rotor, &Rotor::setrun, [&](bool r) { seen.runs << r; });
        port.Feed(bytes);
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(c);
        return seen;
    }
};

// One burst may hold several replies, as ";123;124;" does, while "12;" is too short to give any.
// For AlfaSpid 360 is taken off: 450 gives 90 and 359 gives -1, with no wrapping.
TEST_F(ReplyTest, RepliesBecomeHeadings) {
    struct Case {
        int type;
        QByteArray bytes;
        QList<double> headings;
        // "S" adds 110 to the reply and "N" takes off 70, both wrapped: 300 gives 410, so 50; 050
        // gives -20, so 340; 430 gives 360, so 0.
        QString stop;  // Prosistel C stop position
    } cases[] = {
        {kRotorDCU1, ";123;124;", {123, 124}, "S"},
        {kRotorDCU1, "12;", {}, "S"},
        {kRotorProsistel, "\x02" "A,?,123\r", {123}, "S"},
        {kRotorProsistel, "\x02" "A,G,123\r", {}, "S"},
        {kRotorAlfaSpid, Bytes({0x57, 4, 5, 0, 0x20}), {90}, "S"},
        {kRotorAlfaSpid, Bytes({0x57, 3, 5, 9, 0x20}), {-1}, "S"},
        {kRotorYaesu, "+0123\r\n", {123}, "S"},
        {kRotorYaesu, "?>\r", {}, "S"},
        {kRotorProsistelC, "300\r100\r", {50, 210}, "S"},
        {kRotorProsistelC, "100\r050\r430\r", {30, 340, 0}, "N"},
        {kRotorProsistelC, "1234\r", {}, "S"},  // five characters: waits for more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        RotorModule::ProsistelCStop = c.stop;
        // Starts each row with an empty message, so leftovers of an incomplete reply cannot join
        // the next one.
        rotor.SetMessage({});
        EXPECT_EQ(Feed(c.type, c.bytes).headings, c.headings);
    }
}

TEST_F(ReplyTest, M2RepliesTakeTheOffsetOffAndTellTheState) {
    rotor.SetOffset(10);
    // Azimuth keeps the controller's own 123.4, while the signal carries 123.4 - 10 = 113.4.
    const Seen position = Feed(kRotorM2Orion, "A P=123.4 S=9 ST\r");
    EXPECT_EQ(position.headings, QList<double>{113.4});
    EXPECT_DOUBLE_EQ(rotor.Azimuth(), 123.4);
    EXPECT_EQ(position.speeds, QList<double>{9});
    EXPECT_TRUE(rotor.IsStopped());

    // The first heading reply with a state ends with one more "not turning".
    const Seen first = Feed(kRotorM2Orion, "\nA=20.0 S=5 S\r");
    EXPECT_EQ(first.headings, QList<double>{10});
    EXPECT_EQ(first.runs, (QList<bool>{false, false}));
    // "M" in the last field means moving. Just one run signal comes now, as the extra one belongs
    // to the first such reply.
    const Seen moving = Feed(kRotorM2Orion, "A=30.0 S=5 M\r");
    EXPECT_EQ(moving.runs, QList<bool>{true});
    EXPECT_FALSE(rotor.IsStopped());

    struct Status {
        QByteArray reply;
        QString status;
    } statuses[] = {
        {"A ERR=03\r", "Unexpected character returned"},
        {"A ERR=04\r", "Unexpected byte - buffer overflow"},
        {"A ERR=05\r", "Low 12 volts detected"},
        {"XYZ\r", "Unknown message returned: XYZ"},
    };
    for (const Status& s : statuses) {
        Feed(kRotorM2Orion, s.reply);
        EXPECT_EQ(RotorModule::LastStatus(), s.status);
    }
    // A bare "A" carries no heading or state and counts as turning.
    const Seen turning = Feed(kRotorM2Orion, "A\r");
    EXPECT_EQ(turning.runs, QList<bool>{true});

    // The controller restarted: it gets the start-up command again.
    port.TakeSent();
    Feed(kRotorM2Orion, "*M2 RC2800\r");
    EXPECT_TRUE(port.TakeSent().isEmpty());  // not before its half-second pause
    ASSERT_TRUE(QTest::qWaitFor([this] { return rotor.IsSent(); }, 2000));
    EXPECT_EQ(port.TakeSent(), QByteArray(22, 'A') + "\r");
}

TEST_F(ReplyTest, BadDeviceInputGoesToTheStatusLineNotABox) {
    Feed(kRotorProsistel, "\x02" "A,X,1\r");
    EXPECT_EQ(RotorModule::LastStatus(), "Unk message: \x02" "A,X,1\r");
    // Four characters make a complete Prosistel C reply, so this one is parsed and fails on its
    // letters instead of waiting for more.
    Feed(kRotorProsistelC, "ab1\r");
    EXPECT_TRUE(RotorModule::LastStatus().contains("Rotor OnComm")) << RotorModule::LastStatus().toStdString();
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    // and the next good reply is read
    EXPECT_EQ(Feed(kRotorProsistelC, "300\r").headings, QList<double>{50});
}

// This type sends nothing when polled. Poll compares the azimuth with the one at the previous
// poll: new at 10 gives true, unchanged gives false, and dragging gives true even though nothing
// moved.
TEST_F(ReplyTest, RC2800PATurningFollowsTheHeadingBetweenPolls) {
    rotor.SetRotorType(kRotorRC2800PA);
    QSignalSpy run(&rotor, &Rotor::setrun);
    rotor.SetAzimuth(10);
    rotor.Poll();
    rotor.Poll();
    RotorModule::IsDragging = true;
    rotor.Poll();
    ASSERT_EQ(run.count(), 3);
    EXPECT_TRUE(run[0][0].toBool());
    EXPECT_FALSE(run[1][0].toBool());
    EXPECT_TRUE(run[2][0].toBool());
    EXPECT_TRUE(port.TakeSent().isEmpty());
}

}  // namespace
