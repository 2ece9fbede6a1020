// Message buttons in the running program: digital window 1's port is a TNC on a pseudo-terminal.
// The operator opens the window from the Window menu and, with the buttons a fresh data folder
// makes (the shipped digital messages; rows 24 and 25 "*"), clicks TX, a message button and RX:
// the TNC receives row 24, the message, then row 25, in that order; back in the entry window, F1
// sends its digital message to the same TNC.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

class TxButtonWalk : public EndToEnd::ProgramWalk {
protected:
    // What the TNC has received once there are at least n bytes (or the wait is over).
    static QByteArray TxWalkReceived(TestSupport::PtyPair& tnc, QByteArray& got, int n) {
        EndToEnd::Eventually([&] {
            got += tnc.Read(1, 50);
            return got.size() >= n;
        });
        return got;
    }
};

TEST_F(TxButtonWalk, TxAMessageButtonAndRxGoToTheTncInOrder) {
    TestSupport::PtyPair tnc;
    ASSERT_TRUE(tnc.IsOpen());
    SetSetting("Ports", "IsDigitalPort1", "True");
    SetSetting("Ports", "AssociatedDigWndNr1", "1");
    SetSetting("Ports", "PortDevice1", tnc.SlaveName());
    SetSetting("Radio", "Digital 1 Type", "Other");
    ProgramDriver program(home.path());
    StartAndFillStation(program);
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("DigitalInterface#1")).value(QStringLiteral("found")).toBool();
    })) << ProgramDriver::ModalText(program.LastState()).toStdString();
    // The TNC's own buttons beside TX and RX, from the set the window made.
    ASSERT_TRUE(Shows(program, QStringLiteral("Macro24"), QStringLiteral("TX")));
    ASSERT_TRUE(Shows(program, QStringLiteral("Macro25"), QStringLiteral("RX")));
    EnterCommand(program, QStringLiteral("RTTY"));
    tnc.Read(1 << 16, 300);  // whatever the TNC's start wrote

    // Row 24 "*"; the first button, the shipped CQ, keyed between its own TX and RX rows; row 25
    // "*".
    program.Click(QStringLiteral("Macro24"));
    program.Click(QStringLiteral("Macro0"));
    program.Click(QStringLiteral("Macro25"));
    QByteArray got;
    const QByteArray cq = "**\r\nCQ TEST DL1ABC DL1ABC TEST **";
    EXPECT_EQ(TxWalkReceived(tnc, got, int(cq.size())), cq);
    // RX gives the keyboard back to the entry window; its F1 (the shipped S&P key, the own call
    // twice between {TX} and {RX}) goes to the TNC between the TX and RX rows.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow");
    })) << ProgramDriver::ActiveClass(program.LastState()).toStdString();
    program.Key(QStringLiteral("F1"));
    EXPECT_EQ(TxWalkReceived(tnc, got, int(cq.size()) + 18), cq + "*\r\nDL1ABC DL1ABC *");
    EXPECT_TRUE(ProgramDriver::ModalClass(program.State()).isEmpty()) << ProgramDriver::ModalText(program.LastState()).toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
