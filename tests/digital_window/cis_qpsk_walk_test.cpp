// The CIS DX QPSK contest in the real program on a fresh data folder, as its operator works it:
// File > New with the contest, the digital window opened from the Window menu with fldigi, the
// modem picked in fldigi's own window, a contact typed into the entry window and entered. The
// contact is logged in the modem fldigi runs (not the contest's category), and the program's
// own Cabrillo export gives the sponsor that mode's code. fldigi is a stand-in here: a program
// that waits and a stand-in XML-RPC server whose modem the walk sets as the operator would.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>

#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/digital_window/digital_walk.h"
#include "tests/digital_window/switch_fldigi_standin.h"

namespace {

using EndToEnd::ProgramDriver;

class CisQpskWalk : public DigitalWalk {
protected:
    // The fresh data folder as it is: no engine settings at all.
    void SetUp() override { EndToEnd::ProgramWalk::SetUp(); }

    // The caption of digital window 1 names the modem fldigi runs: the window has polled it.
    static bool CaptionNamesModem(const QJsonObject& state, const QString& modem) {
        for (const QString& caption : EndToEnd::WindowCaptions(state, QStringLiteral("DigitalWindow")))
            if (caption.contains(QStringLiteral("DI1 Fldigi - ") + modem)) return true;
        return false;
    }

    // The QSO: lines of a Cabrillo file.
    static QStringList QsoLines(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QString& line : QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n"))))
            if (line.startsWith(QLatin1String("QSO:"))) lines << line;
        return lines;
    }

    // File > Generate Cabrillo File into path, the export's own questions taken as offered and
    // its last word closed.
    static void ExportCabrillo(ProgramDriver& program, const QString& path) {
        Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnu_FileExportCabrillo"));
        bool exported = false;
        for (int step = 0; step < 10 && !exported; ++step) {
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }))
                << "the export stopped without a word";
            const QJsonObject s = program.LastState();
            const QString text = ProgramDriver::ModalText(s);
            if (ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog")) {
                EXPECT_TRUE(program.ChooseFile(path)) << program.Error().toStdString();
            } else if (text.contains(QStringLiteral("Export complete"))) {
                program.Key(QStringLiteral("Escape"));
                exported = true;
            } else {
                ASSERT_TRUE(text.contains(QStringLiteral("sent exchange")) || text.contains(QStringLiteral("category")) ||
                            text.contains(QStringLiteral("rescore")))
                    << text.toStdString();
                program.Key(text.contains(QStringLiteral("rescore")) ? QStringLiteral("n") : QStringLiteral("Return"));
            }
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        ASSERT_TRUE(exported) << "no \"Export complete\"";
        ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
};

TEST_F(CisQpskWalk, TheContactIsLoggedAndExportedInTheModemFldigiRuns) {
    SwitchTest::FldigiStandIn standIn;
    const QString program = standIn.InstallProgramIn(home.path());
    ASSERT_FALSE(program.isEmpty());
    FldigiTest::FakeServer& server = standIn.server;

    ProgramDriver logger(home.path());
    UseFldigi(logger, program, server.Port());
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());
    // A station outside the CIS sends its serial number in place of the proposed DXDA number.
    NewLog(logger, QStringLiteral("CISDXQPSK"), [&] {
        logger.Click(QStringLiteral("SentExchange"));
        logger.Key(QStringLiteral("Ctrl+A"));
        logger.Type(QStringLiteral("001"));
    });
    ASSERT_FALSE(HasFailure());
    EnterCommand(logger, QStringLiteral("14080"));
    ASSERT_FALSE(HasFailure());

    Menu(logger, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) { return Shown(logger, QStringLiteral("DigitalInterface#1")); }, 30000))
        << ProgramDriver::ModalText(logger.LastState()).toStdString();
    ASSERT_TRUE(Shows(logger, QStringLiteral("StatusPanel1#1"), QStringLiteral("Fldigi: running"), 30000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " " << server.Methods().join(' ').toStdString();

    struct Case {
        const char* modem;     // as fldigi names it
        const char* call;
        const char* exchange;  // the DXDA number
        const char* logged;    // the log's mode
        const char* cabrillo;  // the QSO: line's mode
    };
    const Case cases[] = {
        {"QPSK63", "UR5AA", "2500", "QPSK63", "QM"},
        {"BPSK63", "UA3AA", "3777", "PSK63", "PK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modem);
        const QString call = QString::fromLatin1(c.call);
        // The operator picks the modem in fldigi; the window shows it once it has polled fldigi.
        standIn.SetModem(QString::fromLatin1(c.modem));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) { return CaptionNamesModem(s, QString::fromLatin1(c.modem)); }, 30000))
            << EndToEnd::WindowCaptions(logger.LastState(), QStringLiteral("DigitalWindow")).join(" | ").toStdString();

        logger.Click(QStringLiteral("CallSign"));
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CallSign"); }))
            << QJsonDocument(logger.LastState()).toJson().toStdString();
        logger.Type(call);
        logger.Key(QStringLiteral("Space"));
        logger.Click(QStringLiteral("Exchange1Text"));
        logger.Key(QStringLiteral("End"));
        logger.Key(QStringLiteral("Shift+Home"));
        logger.Type(QString::fromLatin1(c.exchange));
        logger.Key(QStringLiteral("Return"));
        const QString where = QStringLiteral(" from ZUZOR where Call = '%1'").arg(call);
        ASSERT_TRUE(EndToEnd::Eventually([&] { return Sqlite(QStringLiteral("select count(*)") + where) == QLatin1String("1"); }, 30000))
            << "not logged: " << Sqlite(QStringLiteral("select count(*)") + where).toStdString() << " call "
            << TextOf(logger, QStringLiteral("CallSign")).toStdString() << " exchange "
            << TextOf(logger, QStringLiteral("Exchange1Text")).toStdString() << " "
            << QJsonDocument(logger.State()).toJson().toStdString() << server.Methods().join(' ').toStdString();
        EXPECT_EQ(Sqlite(QStringLiteral("select Mode") + where), QString::fromLatin1(c.logged));
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) {
            return EndToEnd::IsEntryWindowReady(s) && ProgramDriver::FocusName(s) == QLatin1String("CallSign") &&
                   ProgramDriver::FocusText(s).isEmpty();
        })) << ProgramDriver::FocusName(logger.LastState()).toStdString();
    }

    const QString cabrillo = QDir(home.path()).absoluteFilePath(QStringLiteral("CISDXQPSK.log"));
    ExportCabrillo(logger, cabrillo);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList lines = QsoLines(cabrillo);
    EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modem);
        // "QSO: 14080 QM 2026-12-16 1139 DL1ABC ... UR5AA ...": the mode is the third field.
        const QStringList found = lines.filter(QRegularExpression(QStringLiteral("\\s%1\\s").arg(QLatin1String(c.call))));
        ASSERT_EQ(found.size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(found.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2), QString::fromLatin1(c.cabrillo))
            << found.first().toStdString();
    }

    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    EXPECT_FALSE(QFile::exists(standIn.PidFile())) << "our fldigi was ended";
}

}  // namespace
