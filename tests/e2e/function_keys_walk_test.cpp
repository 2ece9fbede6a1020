// The function keys in the running program, from an empty data folder: a new CQ WW CW log
// shows the shipped CW messages on F1-F12, Shift held shows the S&P ones, USB the phone set;
// a right click on F1 opens the editor, and an edited line saved reaches the file (read as
// bytes), the message table (read with sqlite3) and the button.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "platform/ini_file.h"
#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

QString FunctionKeysSqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

class FunctionKeysWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }
    QString HomeFile(const QString& name) const { return QDir(home.path()).absoluteFilePath(name); }

    static bool EntryReady(const QJsonObject& s) {
        return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
               s.value(QStringLiteral("popup")).toObject().isEmpty();
    }
    static void FillBox(ProgramDriver& program, const QString& name, const QString& text) {
        program.Click(name);
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
    }
    // The first start: boxes a new data folder shows are answered, the station dialog filled.
    void StartAndFillStation(ProgramDriver& program) {
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        for (int step = 0; step < 10; ++step) {
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }));
            const QJsonObject s = program.LastState();
            if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
            const QString text = ProgramDriver::ModalText(s);
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        FillBox(program, QStringLiteral("CallSign"), QStringLiteral("DL1ABC"));
        FillBox(program, QStringLiteral("CQZone"), QStringLiteral("14"));
        FillBox(program, QStringLiteral("IARUZone"), QStringLiteral("28"));
        FillBox(program, QStringLiteral("ARRLSection"), QStringLiteral("DX"));
        program.Click(QStringLiteral("OKBtn"));
        ASSERT_TRUE(program.WaitFor(EntryReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    static void Menu(ProgramDriver& program, const QString& menu, const QString& item) {
        program.Click(menu);
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }));
        program.Click(item);
    }
    void NewCqWwCwLog(ProgramDriver& program) {
        Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
        program.Click(QStringLiteral("LogTypeCombo"));
        program.Type(QStringLiteral("CQWWCW"));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); }));
        program.Click(QStringLiteral("OkButton"));
        for (int step = 0; step < 5 && !program.WaitFor(EntryReady, 3000); ++step) program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(EntryReady(program.LastState())) << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    // A command typed into the call field ("CW", "USB", a frequency).
    static void Command(ProgramDriver& program, const QString& text) {
        program.Click(QStringLiteral("CallSign"));
        program.Type(text);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    }
    // Radio 1's window: with a box open in front, radio 2's window may be the first one found.
    static QString Caption(ProgramDriver& program, int key) {
        return program.Text(QStringLiteral("sendBtn%1#1").arg(key - 1)).value(QStringLiteral("text")).toString();
    }
    static bool WaitForCaption(ProgramDriver& program, int key, const QString& caption) {
        return program.WaitFor([&](const QJsonObject&) { return Caption(program, key) == caption; }, 10000);
    }

    QTemporaryDir home;
};

TEST_F(FunctionKeysWalkTest, ShippedMessagesShiftModesAndTheEditor) {
    // The operator logs in the radio's own mode (the contest's mode would keep the CW keys).
    Platform::IniFile(HomeFile(QStringLiteral("Tovo Logger.ini")))
        .Write(QStringLiteral("Radio"), QStringLiteral("Log Mode Rule"), QStringLiteral("0"));
    ProgramDriver program(home.path());
    StartAndFillStation(program);
    ASSERT_FALSE(HasFatalFailure());
    NewCqWwCwLog(program);
    ASSERT_FALSE(HasFatalFailure());
    Command(program, QStringLiteral("14025"));
    Command(program, QStringLiteral("CW"));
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
    Command(program, QStringLiteral("USB"));
    EXPECT_TRUE(program.WaitFor([&](const QJsonObject&) {
        const QString f1 = Caption(program, 1);
        return f1 == QLatin1String("Voice CQ") || f1 == QLatin1String("S&&P Voice Call");
    })) << Caption(program, 1).toStdString();
    Command(program, QStringLiteral("CW"));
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
    ASSERT_TRUE(program.WaitFor(EntryReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();

    QFile file(HomeFile(QStringLiteral("CW Default Messages.mc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("\r\nCQX,CQ TEST * TEST QRZ\r\nExch,") && !bytes.contains("\n\n") &&
                bytes.count('\n') == bytes.count("\r\n"))
        << bytes.toStdString();
    EXPECT_EQ(FunctionKeysSqlite(HomeFile(QStringLiteral("ham.db")),
                                 QStringLiteral("select Abbreviation, Key from Lookup where Type = 'CWBUTTON' and "
                                                "Abbreviation not like '#%' order by AutoNR limit 2")),
              QStringLiteral("CQX|CQ TEST * TEST QRZ\nExch|! 5NN {EXCH}"));

    ASSERT_TRUE(program.Signal(SIGTERM));
}

}  // namespace
