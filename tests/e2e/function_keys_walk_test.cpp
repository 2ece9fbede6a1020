// The function keys in the running program, from an empty data folder: a new CQ WW CW log
// shows the shipped CW messages on F1-F12, Shift held shows the S&P ones, USB the phone set;
// a right click on F1 opens the editor, and an edited line saved reaches the file (read as
// bytes), the message table (read with sqlite3) and the button.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <csignal>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class FunctionKeysWalkTest : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        ProgramWalk::SetUp();
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }
    // Radio 1's window: with a box open in front, radio 2's window may be the first one found.
    static QString Caption(ProgramDriver& program, int key) {
        return program.Text(QStringLiteral("sendBtn%1#1").arg(key - 1)).value(QStringLiteral("text")).toString();
    }
    static bool WaitForCaption(ProgramDriver& program, int key, const QString& caption) {
        return program.WaitFor([&](const QJsonObject&) { return Caption(program, key) == caption; }, 10000);
    }
};

TEST_F(FunctionKeysWalkTest, ShippedMessagesShiftModesAndTheEditor) {
    // The operator logs in the radio's own mode (the contest's mode would keep the CW keys).
    SetSetting("Radio", "Log Mode Rule", "0");
    ProgramDriver program(home.path());
    StartAndFillStation(program);
    ASSERT_FALSE(HasFatalFailure());
    NewLog(program, QStringLiteral("CQWWCW"));
    ASSERT_FALSE(HasFatalFailure());
    EnterCommand(program, QStringLiteral("14025"));
    EnterCommand(program, QStringLiteral("CW"));
    ASSERT_FALSE(HasFatalFailure());

    // The operator runs: the Run keys of the shipped CW file.
    if (!WaitForCaption(program, 1, QStringLiteral("CQ"))) program.Click(QStringLiteral("RunBox"));
    EXPECT_TRUE(WaitForCaption(program, 1, QStringLiteral("CQ"))) << Caption(program, 1).toStdString();
    EXPECT_EQ(Caption(program, 2), QStringLiteral("Exch"));
    EXPECT_EQ(Caption(program, 12), QStringLiteral("QRL?"));
    program.Press(QStringLiteral("Shift"));
    EXPECT_TRUE(WaitForCaption(program, 1, QStringLiteral("S&&P Call"))) << Caption(program, 1).toStdString();
    EXPECT_EQ(Caption(program, 2), QStringLiteral("S&&P Exch"));
    program.Release(QStringLiteral("Shift"));
    EXPECT_TRUE(WaitForCaption(program, 1, QStringLiteral("CQ"))) << Caption(program, 1).toStdString();

    // Phone: the shipped voice messages (Run or S&P keys, as the mode change left the window).
    EnterCommand(program, QStringLiteral("USB"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        const QString f1 = Caption(program, 1);
        return f1 == QLatin1String("Voice CQ") || f1 == QLatin1String("S&&P Voice Call");
    })) << Caption(program, 1).toStdString();
    EnterCommand(program, QStringLiteral("CW"));
    if (!WaitForCaption(program, 1, QStringLiteral("CQ"))) program.Click(QStringLiteral("RunBox"));
    EXPECT_TRUE(WaitForCaption(program, 1, QStringLiteral("CQ"))) << Caption(program, 1).toStdString();

    // A right click on F1 opens the CW editor on the contest's file.
    program.RightClick(QStringLiteral("sendBtn0"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("MsgForm"); }))
        << ProgramDriver::ModalClass(program.LastState()).toStdString();
    EXPECT_TRUE(program.LastState().value(QStringLiteral("modal")).toObject().value(QStringLiteral("title")).toString()
                    .startsWith(QStringLiteral("CW Message Editor - File: ")));
    // The third line is F1's: "CQ,CQ TEST * TEST" becomes "CQX,CQ TEST * TEST QRZ".
    for (const char* key : {"Ctrl+Home", "Down", "Down", "Home", "Right", "Right"}) program.Key(QString::fromLatin1(key));
    program.Type(QStringLiteral("X"));
    program.Key(QStringLiteral("End"));
    program.Type(QStringLiteral(" QRZ"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return ProgramDriver::FocusText(s).contains(QStringLiteral("CQX,CQ TEST * TEST QRZ"));
    })) << ProgramDriver::FocusText(program.LastState()).toStdString();
    // Save: a click on it, then Space on the button the click has given the keyboard to.
    program.Click(QStringLiteral("SaveBtn"));
    if (!WaitForCaption(program, 1, QStringLiteral("CQX"))) program.Key(QStringLiteral("Space"));
    EXPECT_TRUE(WaitForCaption(program, 1, QStringLiteral("CQX"))) << Caption(program, 1).toStdString();
    // Esc closes the editor; nothing is left unsaved to ask about.
    program.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();

    QFile file(home.filePath(QStringLiteral("CW Default Messages.mc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\r\nCQX,CQ TEST * TEST QRZ\r\nExch,") && !bytes.contains("\n\n") &&
                bytes.count('\n') == bytes.count("\r\n"))
        << bytes.toStdString();
    EXPECT_EQ(Sqlite(QStringLiteral("select Abbreviation, Key from Lookup where Type = 'CWBUTTON' and "
                                    "Abbreviation not like '#%' order by AutoNR limit 2")),
              QStringLiteral("CQX|CQ TEST * TEST QRZ\nExch|! 5NN {EXCH}"));

    ASSERT_TRUE(program.Signal(SIGTERM));
}

}  // namespace
