// The real program with the real fldigi, as an RTTY operator meets it on a fresh data folder: a
// CQ WW RTTY log, Window > Digital Interface, Interface > Fldigi. The logger's fldigi hears the
// station (a second fldigi on the same private sound server, reached as the desktop's sound
// server), the call is grabbed, F2 keys the logger's fldigi with the shipped message and the
// station decodes the exchange, and the contact is logged. Then the logger's fldigi is killed: the
// operator reads so at once, F2 says nothing was sent, and Interface > Fldigi starts it again.
// Skipped with a message where fldigi, Xvfb or pulseaudio is not installed.
//
// And without fldigi: a program that holds fldigi's port and never answers does not hold up the
// call field while the operator chooses fldigi.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <iostream>

#include "tests/digital_window/fldigi_live_calls.h"
#include "tests/support/fldigi_peer.h"
#include "tests/support/program_walk.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;

// A shown digital window's caption contains the text.
bool FldigiWalkCaption(const QJsonObject& state, const QString& part) {
    return !EndToEnd::WindowCaptions(state, QStringLiteral("DigitalWindow")).filter(part).isEmpty();
}

qint64 FldigiWalkProcess(const QString& configDir) { return FldigiLiveCalls::ProcessOf(configDir); }
QString FldigiWalkCall(quint16 port, const QString& method, const QString& text = QString()) {
    return FldigiLiveCalls::Call(port, method, text);
}

int FldigiWalkPref(const QString& configDir, const QString& name) { return FldigiLiveCalls::Pref(configDir, name); }

class EnginesFldigiLiveWalk : public EndToEnd::ProgramWalk {
protected:
    // The frame of the shown window of that name.
    static QRect FrameOf(ProgramDriver& program, const QString& name) {
        for (const QJsonValue& v : program.Windows()) {
            const QJsonObject w = v.toObject();
            if (w.value(QStringLiteral("name")).toString() != name) continue;
            const QJsonArray r = w.value(QStringLiteral("frame")).toArray();
            return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        }
        return {};
    }
    void OpenDigitalWindow(ProgramDriver& logger) {
        Menu(logger, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) {
            return logger.Text(QStringLiteral("DigitalInterface#1")).value(QStringLiteral("found")).toBool();
        })) << ProgramDriver::ModalText(logger.LastState()).toStdString();
    }
    // Interface > Fldigi, and fldigi up: the caption names its modem.
    void ChooseFldigi(ProgramDriver& logger) {
        Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiWalkCaption(s, QStringLiteral("DI1 Fldigi - RTTY")); },
                                   90000))
            << QJsonDocument(logger.LastState()).toJson().toStdString();
    }
};

TEST_F(EnginesFldigiLiveWalk, TheStationIsHeardAnsweredAndLoggedAndFldigiGoneIsToldAndStartedAgain) {
    TestSupport::FldigiPeer peer;
    if (!peer.SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    ASSERT_TRUE(peer.StartStation()) << peer.Error().toStdString();
    peer.StationCall(QStringLiteral("modem.set_by_name"), "<param><value><string>RTTY</string></value></param>");

    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    ProgramDriver logger(home.path());
    const quint16 loggersFldigi = TestSupport::FldigiPeer::FreePort();
    logger.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"), QStringLiteral("13010:%1,12040:%2,7362:%3,7366:%4")
                                                                  .arg(logger.Port(13010))
                                                                  .arg(logger.Port(12040))
                                                                  .arg(loggersFldigi)
                                                                  .arg(TestSupport::FldigiPeer::FreePort()));
    // The desktop the logger runs on: its display and its sound server.
    logger.SetEnvironment(QStringLiteral("DISPLAY"), peer.Display());
    logger.SetEnvironment(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + peer.PulseSocket());
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());
    // File > New: CQ WW RTTY, the zone as the sent exchange.
    Menu(logger, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(logger.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
    ASSERT_TRUE(logger.ChooseContest(QStringLiteral("CQWWRTTY"))) << logger.Error().toStdString();
    if (TextOf(logger, QStringLiteral("SentExchange")).trimmed().isEmpty()) {
        logger.Click(QStringLiteral("SentExchange"));
        logger.Type(QStringLiteral("14"));
    }
    logger.Click(QStringLiteral("OkButton"));
    ASSERT_TRUE(AnswerBoxesUntilReady(logger, QStringLiteral("LogTypeSelectionDialog"))) << QJsonDocument(logger.LastState()).toJson().toStdString();
    EnterCommand(logger, QStringLiteral("14080"));
    OpenDigitalWindow(logger);
    ASSERT_FALSE(HasFailure());
    ChooseFldigi(logger);
    ASSERT_FALSE(HasFatalFailure());
    const QString configDir = QDir(home.path()).absoluteFilePath(QStringLiteral("fldigi1"));
    // With the desktop's sound server (a null sink here) fldigi has its sound: the status says it runs.
    EXPECT_EQ(TextOf(logger, QStringLiteral("StatusPanel1#1")), QStringLiteral("Fldigi: running"));

    // The station calls CQ (after a few letters for the decoder to settle), again until the
    // logger's fldigi has one clean copy; Grab takes the call.
    ASSERT_TRUE(peer.StationRepeatUntil(QStringLiteral("RYRYRYRY CQ TEST DE K1ABC K1ABC K1ABC K"),
                                        [&] { return TextOf(logger, QStringLiteral("rtfRX4")).contains(QLatin1String("K1ABC K")); },
                                        120000))
        << TextOf(logger, QStringLiteral("rtfRX4")).toStdString();
    ASSERT_TRUE(EndToEnd::Eventually(
        [&] { return peer.StationText(QStringLiteral("main.get_trx_status")) == QLatin1String("rx"); }, 60000));
    peer.StationReceived();
    logger.Click(QStringLiteral("Callsend"));
    ASSERT_TRUE(Shows(logger, QStringLiteral("CallSign#1"), QStringLiteral("K1ABC")))
        << TextOf(logger, QStringLiteral("CallSign#1")).toStdString() << " from "
        << TextOf(logger, QStringLiteral("rtfRX4")).toStdString();

    // F2 in the entry window: the shipped exchange message keys the logger's fldigi, the station
    // decodes it, and fldigi goes back to receive. A copy the station could not read is sent
    // again with F2, as the operator does when asked for a repeat.
    QString decoded;
    const auto copied = [&] {
        decoded += peer.StationReceived();
        return decoded.contains(QLatin1String("599 14 14"));
    };
    for (int sends = 0; sends < 3 && !copied(); ++sends) {
        logger.Click(QStringLiteral("CallSign"));
        logger.Key(QStringLiteral("F2"));
        bool sending = false;
        EndToEnd::Eventually(
            [&] {
                if (copied()) return true;
                const QString trx = FldigiWalkCall(loggersFldigi, QStringLiteral("main.get_trx_status"));
                sending = sending || trx == QLatin1String("tx");
                return sending && trx == QLatin1String("rx");
            },
            90000);
        EndToEnd::Eventually(copied, 3000);
    }
    EXPECT_TRUE(copied()) << decoded.toStdString();
    // The station's exchange (zone and state), typed by the operator; Enter logs the contact.
    logger.Click(QStringLiteral("CQZoneText#1"));
    logger.Type(QStringLiteral("05"));
    logger.Click(QStringLiteral("SectionText#1"));
    logger.Type(QStringLiteral("MA"));
    logger.Key(QStringLiteral("Return"));
    EXPECT_TRUE(EndToEnd::Eventually([&] { return Sqlite(QStringLiteral("select Call from ZUZOR")).contains(QLatin1String("K1ABC")); },
                                     30000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString()
        << QJsonDocument(logger.LastState()).toJson().toStdString();
    EXPECT_TRUE(Sqlite(QStringLiteral("select Call, ZN from ZUZOR")).startsWith(QLatin1String("K1ABC|5")))
        << Sqlite(QStringLiteral("select * from ZUZOR")).toStdString();

    // The logger's fldigi is killed: the status line and the caption say so at once, and F2 says
    // nothing was sent.
    const qint64 pid = FldigiWalkProcess(configDir);
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    EXPECT_TRUE(EndToEnd::Eventually(
        [&] { return TextOf(logger, QStringLiteral("StatusPanel1#1")).startsWith(QLatin1String("Fldigi has ended")); }))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString();
    EXPECT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiWalkCaption(s, QStringLiteral("Fldigi has ended")); }));
    logger.Click(QStringLiteral("CallSign"));
    logger.Key(QStringLiteral("Ctrl+A"));
    logger.Type(QStringLiteral("K2DEF"));
    logger.Key(QStringLiteral("F2"));
    EXPECT_TRUE(EndToEnd::Eventually([&] {
        return TextOf(logger, QStringLiteral("StatusPanel1#1")).startsWith(QLatin1String("Nothing sent: fldigi is not running"));
    })) << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString();

    // Interface > Fldigi starts it again, and it hears the station again.
    ChooseFldigi(logger);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(FldigiWalkProcess(configDir), 0);
    EXPECT_TRUE(peer.StationRepeatUntil(QStringLiteral("QRZ DE K1ABC K1ABC K"),
                                        [&] { return TextOf(logger, QStringLiteral("rtfRX4")).contains(QLatin1String("QRZ")); }, 90000))
        << TextOf(logger, QStringLiteral("rtfRX4")).toStdString();
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    EXPECT_TRUE(EndToEnd::Eventually([&] { return FldigiWalkProcess(configDir) == 0; }, 20000)) << "our fldigi was ended";
}

// A program holds fldigi's port and never answers: while the operator chooses fldigi, every key
// typed into the call field shows within 100 ms, the refusal comes as a box, and the box has
// taken none of the keys typed before it.
TEST_F(EnginesFldigiLiveWalk, APortThatNeverAnswersKeepsTheCallFieldAnswering) {
    QTcpServer holder;  // takes connections and never answers
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const QString program = QDir(home.path()).absoluteFilePath(QStringLiteral("bin/fake-fldigi"));
    QDir().mkpath(QFileInfo(program).absolutePath());
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 120\n");
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    ProgramDriver logger(home.path());
    UseFldigi(logger, program, holder.serverPort());
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());
    OpenDigitalWindow(logger);
    ASSERT_FALSE(HasFailure());
    logger.SetQuickPolls(true);
    Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
    logger.Click(QStringLiteral("CallSign"));
    ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CallSign"); }));

    // Keys until the box comes, a letter and Backspace by turns: each shows in the call field,
    // answered by the running program.
    QString shows;
    int keys = 0;
    qint64 slowest = 0;
    bool boxShown = false;
    QElapsedTimer walk;
    walk.start();
    for (int i = 0; walk.elapsed() < 30000 && !boxShown; ++i) {
        const bool letter = i % 2 == 0;
        const QString next = letter ? QStringLiteral("A") : QString();
        QElapsedTimer answer;
        answer.start();
        if (letter)
            logger.Type(QStringLiteral("A"));
        else
            logger.Key(QStringLiteral("Backspace"));
        const bool shown = logger.WaitFor(
            [&](const QJsonObject& s) {
                boxShown = !ProgramDriver::ModalClass(s).isEmpty();
                return boxShown || ProgramDriver::FocusText(s) == next;
            },
            5000);
        if (boxShown) break;
        ASSERT_TRUE(shown) << ProgramDriver::FocusText(logger.LastState()).toStdString();
        shows = next;
        ++keys;
        slowest = std::max(slowest, answer.elapsed());
    }
    ASSERT_TRUE(boxShown) << "no refusal: " << QJsonDocument(logger.LastState()).toJson().toStdString();
    EXPECT_GT(keys, 3);
    EXPECT_LT(slowest, 100) << "a key waited " << slowest << " ms";
    EXPECT_TRUE(ProgramDriver::ModalText(logger.LastState()).contains(QLatin1String("Another program holds port")))
        << ProgramDriver::ModalText(logger.LastState()).toStdString();
    logger.Key(QStringLiteral("Return"));
    ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
    // The call field kept its keys (the one typed as the box came may have reached either).
    const QString field = TextOf(logger, QStringLiteral("CallSign#1"));
    EXPECT_TRUE(field == shows || field == (shows.isEmpty() ? QStringLiteral("A") : QString())) << field.toStdString();
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

// A desktop without a sound server: the logger gives a new fldigi no sound system it would hang
// on, so fldigi answers at once and the operator reads that it runs without sound. Its waterfall
// opens where it covers none of the program's windows.
TEST_F(EnginesFldigiLiveWalk, WithoutASoundServerFldigiStartsAndTheOperatorIsToldItHasNoSound) {
    TestSupport::FldigiPeer peer;  // the display only: the logger is given no sound server
    if (!peer.SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    ProgramDriver logger(home.path());
    OnLaptopScreen(logger);
    const quint16 port = TestSupport::FldigiPeer::FreePort();
    logger.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"), QStringLiteral("13010:%1,12040:%2,7362:%3,7366:%4")
                                                                  .arg(logger.Port(13010))
                                                                  .arg(logger.Port(12040))
                                                                  .arg(port)
                                                                  .arg(TestSupport::FldigiPeer::FreePort()));
    logger.SetEnvironment(QStringLiteral("DISPLAY"), peer.Display());
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    logger.SetEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    logger.SetEnvironment(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"));
    StartAndFillStation(logger);
    ASSERT_FALSE(HasFailure());
    OpenDigitalWindow(logger);
    ASSERT_FALSE(HasFailure());
    QElapsedTimer started;
    started.start();
    Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
    ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiWalkCaption(s, QStringLiteral("DI1 Fldigi - ")); }, 25000))
        << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " / "
        << ProgramDriver::ModalText(logger.LastState()).toStdString();
    std::cout << "[ measured ] fldigi answered and polled " << started.elapsed() << " ms after Interface > Fldigi, without sound\n";
    // The server is withheld; a sound card the machine has is still fldigi's sound.
    const QString status = TextOf(logger, QStringLiteral("StatusPanel1#1"));
    if (QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System | QDir::Files).isEmpty())
        EXPECT_EQ(status, QStringLiteral("Fldigi has no sound: no sound card or server here"));
    else
        EXPECT_FALSE(status.startsWith(QLatin1String("Fldigi has no sound"))) << status.toStdString();
    EXPECT_EQ(FldigiWalkCall(port, QStringLiteral("fldigi.name")), QStringLiteral("fldigi"));

    // fldigi's waterfall: placed in its settings, clear of the entry and digital windows.
    const QString configDir = home.filePath(QStringLiteral("fldigi1"));
    const QRect waterfall(FldigiWalkPref(configDir, QStringLiteral("main_x")), FldigiWalkPref(configDir, QStringLiteral("main_y")),
                          800, 167);
    const QRect entry = FrameOf(logger, QStringLiteral("EntryWindow"));
    const QRect digital = FrameOf(logger, QStringLiteral("DigitalInterface"));
    std::cout << "[ measured ] fldigi's waterfall at " << waterfall.x() << "," << waterfall.y() << "; entry window "
              << entry.x() << "," << entry.y() << " " << entry.width() << "x" << entry.height() << "; digital window "
              << digital.x() << "," << digital.y() << " " << digital.width() << "x" << digital.height() << "\n";
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_NE(waterfall.topLeft(), QPoint(50, 50));
    EXPECT_FALSE(waterfall.intersects(entry)) << "over the entry window";
    // The digital window may fill the screen's height; no window's menu bar is covered either way.
    for (const QJsonValue& v : logger.Windows()) {
        const QJsonArray bar = v.toObject().value(QStringLiteral("menuBar")).toArray();
        if (bar.size() == 4)
            EXPECT_FALSE(waterfall.intersects(QRect(bar[0].toInt(), bar[1].toInt(), bar[2].toInt(), bar[3].toInt())))
                << v.toObject().value(QStringLiteral("name")).toString().toStdString();
    }
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    // fldigi kept that place itself when it ended (give or take its own rounding).
    EXPECT_TRUE(EndToEnd::Eventually([&] { return FldigiWalkProcess(configDir) == 0; }, 20000));
    const QPoint kept(FldigiWalkPref(configDir, QStringLiteral("main_x")), FldigiWalkPref(configDir, QStringLiteral("main_y")));
    EXPECT_LE((kept - waterfall.topLeft()).manhattanLength(), 4) << kept.x() << "," << kept.y();
}

// The radio's mode and fldigi's modem agree after every start: the operator picks BPSK31 in
// fldigi, fldigi is killed and started again from the menu, and the logger is closed and started
// again with the digital window open.
TEST_F(EnginesFldigiLiveWalk, TheRadiosModeAndFldigisModemAgreeAfterEveryStart) {
    TestSupport::FldigiPeer peer;
    if (!peer.SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    const quint16 port = TestSupport::FldigiPeer::FreePort();
    const QString ports = QStringLiteral("7362:%1,7366:%2").arg(port).arg(TestSupport::FldigiPeer::FreePort());
    const QString configDir = home.filePath(QStringLiteral("fldigi1"));
    auto start = [&](ProgramDriver& logger) {
        logger.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"), QStringLiteral("13010:%1,12040:%2,").arg(logger.Port(13010)).arg(logger.Port(12040)) + ports);
        logger.SetEnvironment(QStringLiteral("DISPLAY"), peer.Display());
        logger.SetEnvironment(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + peer.PulseSocket());
    };
    // The entry window's mode and the digital window's caption, once both name the modem.
    auto agree = [&](ProgramDriver& logger, const QString& modem, const QString& mode) {
        QString caption, shown;
        const bool ok = logger.WaitFor(
            [&](const QJsonObject& s) {
                const QStringList captions = EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("DI1 Fldigi - "));
                caption = captions.value(0);
                shown = EndToEnd::WindowCaptions(s, QStringLiteral("EntryWindow")).value(0);
                // On the upper sideband the signal is above the dial: the caption adds fldigi's carrier.
                const double captionKHz = caption.section(QLatin1Char(' '), 0, 0).toDouble();
                return caption.endsWith(QStringLiteral("Fldigi - ") + modem) && captionKHz > 14070.0 &&
                       shown.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(mode) &&
                       FldigiWalkCall(port, QStringLiteral("modem.get_name")) == modem;
            },
            60000);
        std::cout << "[ measured ] caption \"" << caption.toStdString() << "\", entry window \"" << shown.toStdString() << "\""
                  << ", fldigi's modem " << FldigiWalkCall(port, QStringLiteral("modem.get_name")).toStdString() << "\n";
        return ok;
    };
    {
        ProgramDriver logger(home.path());
        start(logger);
        StartAndFillStation(logger);
        ASSERT_FALSE(HasFailure());
        EnterCommand(logger, QStringLiteral("14070"));
        OpenDigitalWindow(logger);
        ASSERT_FALSE(HasFailure());
        ChooseFldigi(logger);
        ASSERT_FALSE(HasFatalFailure());
        // The operator picks BPSK31 in fldigi.
        FldigiWalkCall(port, QStringLiteral("modem.set_by_name"), QStringLiteral("BPSK31"));
        EXPECT_TRUE(agree(logger, QStringLiteral("BPSK31"), QStringLiteral("USB")));
        // fldigi is killed and started again from the menu.
        const qint64 pid = FldigiWalkProcess(configDir);
        ASSERT_GT(pid, 0);
        ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiWalkCaption(s, QStringLiteral("Fldigi has ended")); }));
        Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
        EXPECT_TRUE(agree(logger, QStringLiteral("BPSK31"), QStringLiteral("USB")));
        // Killed again, and the logger itself goes.
        ::kill(pid_t(FldigiWalkProcess(configDir)), SIGKILL);
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiWalkCaption(s, QStringLiteral("Fldigi has ended")); }));
        ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    }
    // The logger starts again with the digital window open: fldigi comes up with it.
    ProgramDriver logger(home.path());
    start(logger);
    ASSERT_TRUE(logger.Start()) << logger.Error().toStdString();
    EXPECT_TRUE(agree(logger, QStringLiteral("BPSK31"), QStringLiteral("USB")));
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    EXPECT_TRUE(EndToEnd::Eventually([&] { return FldigiWalkProcess(configDir) == 0; }, 20000));
}

}  // namespace
