// A message button in the running program: digital window 1's port is a TNC on a
// pseudo-terminal. The operator opens the window from the Window menu, sets up the TNC's TX and
// RX rows and a CQ button in the message editor (a right click on a button), saves, and clicks
// the CQ button: the TNC receives the TX row, the text and the RX row, byte for byte.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/pty_pair.h"

namespace {

using EndToEnd::ProgramDriver;

class TxButtonWalk : public EndToEnd::ProgramWalk {
protected:
    static bool TxWalkFound(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    // One button of the message editor: its caption (when given) and its text, then Save Message.
    static void TxWalkEdit(ProgramDriver& program, int button, const QString& caption, const QString& text) {
        program.Click(QStringLiteral("Macro%1").arg(button));
        if (!caption.isEmpty()) {
            program.Click(QStringLiteral("MacroCaption"));
            program.Key(QStringLiteral("Ctrl+A"));
            program.Type(caption);
        }
        program.Click(QStringLiteral("Macrotext"));
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
        program.Click(QStringLiteral("Macrosave"));
    }
};

TEST_F(TxButtonWalk, ACqButtonGoesToTheTncBetweenItsTxAndRxRows) {
    TestSupport::PtyPair tnc;
    ASSERT_TRUE(tnc.IsOpen());
    SetSetting("Ports", "IsDigitalPort1", "True");
    SetSetting("Ports", "AssociatedDigWndNr1", "1");
    SetSetting("Ports", "PortDevice1", tnc.SlaveName());
    SetSetting("Radio", "Digital 1 Type", "Other");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return TxWalkFound(program, QStringLiteral("DigitalInterface#1")); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    ASSERT_TRUE(Shows(program, QStringLiteral("Macro24"), QStringLiteral("TX")));

    // The message editor, opened on the TNC's set by a right click on a button.
    program.RightClick(QStringLiteral("Macro0"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == "DigitalInterfaceSetup"; }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    TxWalkEdit(program, 24, QString(), QStringLiteral("XMIT "));
    TxWalkEdit(program, 25, QString(), QStringLiteral(" RCVE"));
    TxWalkEdit(program, 0, QStringLiteral("CQ"), QStringLiteral("{TX}CQ CQ TEST{RX}"));
    program.Click(QStringLiteral("cmdSave2"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    // The window starts again with the saved set.
    ASSERT_TRUE(Shows(program, QStringLiteral("Macro0"), QStringLiteral("CQ")))
        << TextOf(program, QStringLiteral("Macro0")).toStdString();
    tnc.Read(1 << 16, 300);  // whatever the TNC's start wrote

    program.Click(QStringLiteral("Macro0"));
    const QByteArray expected = "XMIT CQ CQ TEST RCVE";
    QByteArray got;
    EXPECT_TRUE(EndToEnd::Eventually([&] {
        got += tnc.Read(1, 50);
        return got.size() >= expected.size();
    }));
    EXPECT_EQ(got, expected);
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
