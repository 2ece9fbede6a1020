// A contest of one digital mode in the real program on a fresh data folder, as its operator works
// it: File > New with the EU PSK DX contest (PSK63 only), Window > Digital Interface with fldigi,
// whose own last modem was RTTY. The window and fldigi come up in BPSK63 and the entry window's
// caption names the mode that is logged; the mode commands typed in the call field reach
// fldigi's modems ("psk" the contest's PSK63, "psk63" and fldigi's own "bpsk31" by name); a
// contact in another mode is refused with the way to set the contest's mode. fldigi is a
// stand-in: a program that waits and a stand-in XML-RPC server keeping the modem it is given.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>

#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/digital_window/digital_walk.h"
#include "tests/digital_window/switch_fldigi_standin.h"

namespace {

using EndToEnd::ProgramDriver;

class ContestModeWalk : public DigitalWalk {
protected:
    // The fresh data folder as it is: no engine settings at all.
    void SetUp() override { EndToEnd::ProgramWalk::SetUp(); }

    // A command typed into the call field once it has the keys, and Enter.
    static void TypeCommand(ProgramDriver& program, const QString& text) {
        program.Click(QStringLiteral("CallSign"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CallSign"); }))
            << QJsonDocument(program.LastState()).toJson().toStdString();
        EnterCommand(program, text);
    }
    static QString EntryCaption(const QJsonObject& state) {
        // Entry window A's.
        static const QRegularExpression windowA(QStringLiteral("- A\\s*$"));
        return EndToEnd::WindowCaptions(state, QStringLiteral("EntryWindow")).filter(windowA).value(0);
    }
};

TEST_F(ContestModeWalk, EuPskDxOpensInPsk63AndTheTypedModeCommandsReachFldigisModems) {
    SwitchTest::FldigiStandIn standIn;
    standIn.SetModem(QStringLiteral("RTTY"));  // fldigi's own last modem
    const QString program = standIn.InstallProgramIn(home.path());
    ASSERT_FALSE(program.isEmpty());

    ProgramDriver logger(home.path());
    UseFldigi(logger, program, standIn.server.Port());
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());
    NewLog(logger, QStringLiteral("EUPSKDX"), [&] {
        logger.Click(QStringLiteral("SentExchange"));
        logger.Key(QStringLiteral("Ctrl+A"));
        logger.Type(QStringLiteral("ALBEBE"));
    });
    ASSERT_FALSE(HasFailure());
    EnterCommand(logger, QStringLiteral("14070"));
    ASSERT_FALSE(HasFailure());

    OpenDigitalWindow(logger);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Shows(logger, QStringLiteral("StatusPanel1#1"), QStringLiteral("Fldigi: running"), 30000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " " << standIn.server.Methods().join(' ').toStdString();
    // fldigi and the window in the contest's mode; the entry window's caption names it, the
    // radio's USB beside it.
    EXPECT_EQ(standIn.Modem(), QStringLiteral("BPSK63"));
    EXPECT_TRUE(logger.WaitFor([](const QJsonObject& s) {
        return !EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("BPSK63")).isEmpty();
    })) << EndToEnd::WindowCaptions(logger.LastState(), QStringLiteral("DigitalWindow")).join(" | ").toStdString();
    EXPECT_TRUE(logger.WaitFor([](const QJsonObject& s) { return EntryCaption(s).contains(QStringLiteral(" PSK63 on USB ")); }))
        << EntryCaption(logger.LastState()).toStdString();

    // Each mode command as the operator types it, and the modem fldigi is then asked for.
    struct Command {
        const char* typed;
        const char* modem;
    };
    const Command commands[] = {{"rtty", "RTTY"}, {"psk", "BPSK63"}, {"rtty", "RTTY"}, {"psk63", "BPSK63"}, {"bpsk31", "BPSK31"}};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.typed);
        TypeCommand(logger, QString::fromLatin1(c.typed));
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(EndToEnd::Eventually([&] { return standIn.Modem() == QLatin1String(c.modem); }, 10000))
            << standIn.Modem().toStdString() << " " << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " "
            << standIn.server.Methods().filter(QStringLiteral("modem")).join(' ').toStdString();
    }
    EXPECT_TRUE(logger.WaitFor([](const QJsonObject& s) { return EntryCaption(s).contains(QStringLiteral(" PSK31 on USB ")); }))
        << EntryCaption(logger.LastState()).toStdString();

    // A contact in BPSK31 is refused, and the refusal says how to set PSK63.
    logger.Click(QStringLiteral("CallSign"));
    logger.Type(QStringLiteral("I1AA"));
    logger.Key(QStringLiteral("Space"));
    logger.Click(QStringLiteral("Exchange1Text"));
    logger.Type(QStringLiteral("ALBEBE"));
    logger.Key(QStringLiteral("Return"));
    EXPECT_TRUE(Shows(logger, QStringLiteral("StatusPanel1#1"),
                      QStringLiteral("Wrong Mode, PSK63 Only - enter PSK63 in the call box"), 15000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString();
    EXPECT_EQ(Sqlite(QStringLiteral("select count(*) from ZUZOR where Call = 'I1AA'")), QStringLiteral("0"));
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

}  // namespace
