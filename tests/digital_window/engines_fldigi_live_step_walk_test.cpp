// The real program with the real fldigi, as a PSK operator meets it across restarts: the entry
// window shows and logs fldigi's modem from the first moment of every start (also for a modem the
// window has no number of its own for), the digital window keeps the place the operator gave it,
// fldigi's waterfall opens clear of the digital window's controls, and the status line says what
// fldigi hears with. Skipped with a message where fldigi, Xvfb or pulseaudio is not installed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>
#include <iostream>

#include "tests/digital_window/fldigi_live_calls.h"
#include "tests/support/fldigi_peer.h"
#include "tests/support/peer_skip.h"
#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

qint64 FldigiStepProcess(const QString& configDir) { return FldigiLiveCalls::ProcessOf(configDir); }
QString FldigiStepCall(quint16 port, const QString& method, const QString& text = QString()) {
    return FldigiLiveCalls::Call(port, method, text);
}

QRect FldigiStepRect(const QJsonValue& r) {
    const QJsonArray a = r.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

// The shown window of that name as the program describes it.
QJsonObject FldigiStepWindow(ProgramDriver& program, const QString& name) {
    for (const QJsonValue& v : program.Windows())
        if (v.toObject().value(QStringLiteral("name")).toString() == name) return v.toObject();
    return {};
}

// The words of entry window A's caption (its mode among them).
QStringList FldigiStepEntryWords(const QJsonObject& state) {
    static const QRegularExpression windowA(QStringLiteral("- A\\s*$"));
    return EndToEnd::WindowCaptions(state, QStringLiteral("EntryWindow")).filter(windowA).value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

class EnginesFldigiStepWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        EndToEnd::ProgramWalk::SetUp();
        peer = std::make_unique<TestSupport::FldigiPeer>();
        if (!peer->SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer->SkipReason().toStdString();
        ASSERT_TRUE(peer->Error().isEmpty()) << peer->Error().toStdString();
        SetSetting("Radio", "Digital 1 Type", "Soundcard");
        port = TestSupport::FldigiPeer::FreePort();
        ports = QStringLiteral("7362:%1,7366:%2").arg(port).arg(TestSupport::FldigiPeer::FreePort());
        configDir = home.filePath(QStringLiteral("fldigi1"));
    }
    // The logger on the peer's display and sound server, with its own fldigi port.
    void Prepare(ProgramDriver& logger) {
        logger.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"),
                              QStringLiteral("13010:%1,12040:%2,").arg(logger.Port(13010)).arg(logger.Port(12040)) + ports);
        logger.SetEnvironment(QStringLiteral("DISPLAY"), peer->Display());
        logger.SetEnvironment(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + peer->PulseSocket());
    }
    void OpenDigitalWindow(ProgramDriver& logger) {
        Menu(logger, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) {
            return logger.Text(QStringLiteral("DigitalInterface#1")).value(QStringLiteral("found")).toBool();
        })) << ProgramDriver::ModalText(logger.LastState()).toStdString();
    }
    // The logger started on a fresh folder, the digital window opened and Interface > Fldigi
    // chosen, until fldigi answers.
    void StartWithFldigi(ProgramDriver& logger) {
        StartAndFillStation(logger);
        ASSERT_FALSE(HasFatalFailure());
        OpenDigitalWindow(logger);
        ASSERT_FALSE(HasFatalFailure());
        Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
        ASSERT_TRUE(FldigiRuns(logger, QString()));
    }
    // fldigi up and polled in that modem: the digital window's caption names it.
    bool FldigiRuns(ProgramDriver& logger, const QString& modem, int ms = 90000) {
        const bool runs = logger.WaitFor(
            [&](const QJsonObject& s) {
                return !EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("DI1 Fldigi - ") + modem).isEmpty();
            },
            ms);
        if (!runs)
            std::cout << "[ fldigi not up ] " << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString() << " / "
                      << QJsonDocument(logger.LastState()).toJson(QJsonDocument::Compact).toStdString() << "\n";
        return runs;
    }
    // A contact typed into entry window 1 and logged with Enter; its stored mode.
    QString LogContact(ProgramDriver& logger, const QString& call) {
        logger.Click(QStringLiteral("CallSign#1"));
        logger.Type(call);
        logger.Click(QStringLiteral("CQZoneText#1"));
        logger.Type(QStringLiteral("15"));
        logger.Key(QStringLiteral("Return"));
        const QString sql = QStringLiteral("select Mode from ZUZOR where Call = '%1'").arg(call);
        const bool logged = EndToEnd::Eventually([&] { return !Sqlite(sql).trimmed().isEmpty(); }, 30000);
        EXPECT_TRUE(logged) << call.toStdString() << " not logged: \"" << TextOf(logger, QStringLiteral("StatusPanel1#1")).toStdString()
                            << "\", call box \"" << TextOf(logger, QStringLiteral("CallSign#1")).toStdString() << "\", zone box \""
                            << TextOf(logger, QStringLiteral("CQZoneText#1")).toStdString() << "\" "
                            << Sqlite(QStringLiteral("select Call, Mode from ZUZOR")).toStdString();
        return Sqlite(sql).trimmed();
    }

    std::unique_ptr<TestSupport::FldigiPeer> peer;
    quint16 port = 0;
    QString ports;
    QString configDir;
};

// The operator works PSK with fldigi: fldigi is killed and started again from the menu, and the
// logger is closed and started again with the digital window open. Every contact logged while
// fldigi comes back is stored in fldigi's modem, the entry window never shows RTTY meanwhile, and
// the caption of the outage names the modem. BPSK1000, a modem the window has no number of its
// own for, comes back logged as it was logged before the logger closed.
TEST_F(EnginesFldigiStepWalk, TheSavedModemIsShownAndLoggedFromTheFirstMomentOfEveryStart) {
    // Never RTTY in the entry window from that moment on.
    QStringList rttyShown;
    auto watch = [&](const QJsonObject& s) {
        const QStringList words = FldigiStepEntryWords(s);
        if (words.contains(QStringLiteral("RTTY")) && !rttyShown.contains(words.join(QLatin1Char(' '))))
            rttyShown << words.join(QLatin1Char(' '));
        return false;
    };
    QString bpsk1000Mode;
    {
        ProgramDriver logger(home.path());
        Prepare(logger);
        StartAndFillStation(logger);
        ASSERT_FALSE(HasFailure());
        NewLog(logger, QStringLiteral("CQWWRTTY"), [&] {
            if (TextOf(logger, QStringLiteral("SentExchange")).trimmed().isEmpty()) {
                logger.Click(QStringLiteral("SentExchange"));
                logger.Type(QStringLiteral("14"));
            }
        });
        ASSERT_FALSE(HasFailure());
        EnterCommand(logger, QStringLiteral("14070"));
        OpenDigitalWindow(logger);
        ASSERT_FALSE(HasFailure());
        Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
        ASSERT_TRUE(FldigiRuns(logger, QStringLiteral("RTTY")));
        // The operator picks BPSK31 in fldigi; the entry window follows.
        FldigiStepCall(port, QStringLiteral("modem.set_by_name"), QStringLiteral("BPSK31"));
        ASSERT_TRUE(FldigiRuns(logger, QStringLiteral("BPSK31")));
        ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return FldigiStepEntryWords(s).contains(QStringLiteral("USB")); }))
            << FldigiStepEntryWords(logger.LastState()).join(QLatin1Char(' ')).toStdString();

        // fldigi is killed: the caption of the outage names its modem, not RTTY.
        ::kill(pid_t(FldigiStepProcess(configDir)), SIGKILL);
        QString outage;
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) {
            watch(s);
            outage = EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("Fldigi has ended")).value(0);
            return !outage.isEmpty();
        }));
        EXPECT_FALSE(outage.contains(QLatin1String("RTTY"))) << outage.toStdString();
        EXPECT_TRUE(outage.contains(QLatin1String("BPSK31"))) << outage.toStdString();

        // Interface > Fldigi: a contact logged while fldigi starts is a PSK31 contact.
        Menu(logger, QStringLiteral("mnumode"), QStringLiteral("mnumodedisplay2"));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) {
            watch(s);
            return FldigiStepProcess(configDir) > 0;
        }));
        const bool answeredBefore = !EndToEnd::WindowCaptions(logger.State(), QStringLiteral("DigitalWindow"))
                                         .filter(QStringLiteral("DI1 Fldigi - ")).isEmpty();
        std::cout << "[ measured ] the contact was logged " << (answeredBefore ? "after" : "before") << " fldigi answered\n";
        EXPECT_EQ(LogContact(logger, QStringLiteral("HG5ABC")), QStringLiteral("PSK31"));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) {
            watch(s);
            return !EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("DI1 Fldigi - BPSK31")).isEmpty();
        }, 90000));
        EXPECT_TRUE(rttyShown.isEmpty()) << rttyShown.join(QStringLiteral(" | ")).toStdString();

        // BPSK1000: no number of the window's own; what it logs now it logs after the restart.
        FldigiStepCall(port, QStringLiteral("modem.set_by_name"), QStringLiteral("BPSK1000"));
        ASSERT_TRUE(FldigiRuns(logger, QStringLiteral("BPSK1000")));
        bpsk1000Mode = LogContact(logger, QStringLiteral("HG5ABD"));
        std::cout << "[ measured ] logged in BPSK1000 as " << bpsk1000Mode.toStdString() << "\n";
        EXPECT_NE(bpsk1000Mode, QStringLiteral("RTTY"));
        ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    }
    ASSERT_TRUE(EndToEnd::Eventually([&] { return FldigiStepProcess(configDir) == 0; }, 20000));

    // The logger starts again with the digital window open: from its first look the entry window
    // is in step with fldigi's modem, and a contact logged before fldigi answers is stored so.
    ProgramDriver logger(home.path());
    Prepare(logger);
    ASSERT_TRUE(logger.Start()) << logger.Error().toStdString();
    ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) {
        watch(s);
        return EndToEnd::IsEntryWindowReady(s) && !FldigiStepEntryWords(s).isEmpty() &&
               !EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).isEmpty();
    }, 60000));
    EXPECT_EQ(LogContact(logger, QStringLiteral("HG5ABE")), bpsk1000Mode);
    ASSERT_TRUE(logger.WaitFor([&](const QJsonObject& s) {
        watch(s);
        return !EndToEnd::WindowCaptions(s, QStringLiteral("DigitalWindow")).filter(QStringLiteral("DI1 Fldigi - BPSK1000")).isEmpty();
    }, 90000));
    EXPECT_EQ(LogContact(logger, QStringLiteral("HG5ABF")), bpsk1000Mode);
    EXPECT_TRUE(rttyShown.isEmpty()) << rttyShown.join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

// fldigi's settings folder chose file audio (the operator's choice in fldigi) on a desktop whose
// sound server answers: the status line says fldigi takes its sound from files, not that the
// machine has no sound.
TEST_F(EnginesFldigiStepWalk, FileAudioChosenInFldigiIsToldAsSuchBesideAnAnsweringSoundServer) {
    ASSERT_TRUE(QDir().mkpath(configDir));
    {
        QFile defs(QDir(configDir).filePath(QStringLiteral("fldigi_def.xml")));
        ASSERT_TRUE(defs.open(QIODevice::WriteOnly));
        defs.write("<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES><AUDIOIO>3</AUDIOIO></FLDIGI_DEFS>\n");
    }
    ProgramDriver logger(home.path());
    Prepare(logger);
    StartWithFldigi(logger);
    ASSERT_FALSE(HasFatalFailure());
    QString status;
    EXPECT_TRUE(logger.WaitFor([&](const QJsonObject&) {
        status = TextOf(logger, QStringLiteral("StatusPanel1#1"));
        return status.startsWith(QLatin1String("Fldigi"));
    })) << status.toStdString();
    std::cout << "[ measured ] status line: \"" << status.toStdString() << "\"\n";
    EXPECT_FALSE(status.contains(QLatin1String("no sound card or server"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QLatin1String("files"))) << status.toStdString();
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

// On a laptop's and a desktop's screen: fldigi's waterfall opens clear of the digital window's
// buttons (Clr RX, Align, TX, RX and the message buttons) and of the entry windows' boxes, keys
// and status lines, and the digital window the operator
// moved comes back where he left it and at its size, reopened and after the logger's restart:
// moved in as far as it takes for all of it to show on the screen.
class EnginesFldigiStepPlaceWalk : public EnginesFldigiStepWalk, public testing::WithParamInterface<QSize> {
protected:
    // The digital window's buttons and the entry windows' kept-clear areas that fldigi's
    // waterfall covers.
    QStringList CoveredButtons(ProgramDriver& logger) {
        const QRect waterfall(FldigiLiveCalls::Pref(configDir, QStringLiteral("main_x"), 50),
                              FldigiLiveCalls::Pref(configDir, QStringLiteral("main_y"), 50),
                              FldigiLiveCalls::Pref(configDir, QStringLiteral("main_w"), 800), 167);
        const QJsonObject digital = FldigiStepWindow(logger, QStringLiteral("DigitalInterface"));
        const QPoint inside = FldigiStepRect(digital.value(QStringLiteral("geometry"))).topLeft();
        QStringList covered;
        int buttons = 0;
        for (const QJsonValue& v : digital.value(QStringLiteral("texts")).toArray()) {
            const QJsonObject t = v.toObject();
            if (!t.value(QStringLiteral("control")).toString().startsWith(QLatin1String("QPushButton:"))) continue;
            ++buttons;
            if (FldigiStepRect(t.value(QStringLiteral("rect"))).translated(inside).intersects(waterfall))
                covered << t.value(QStringLiteral("text")).toString();
        }
        // Nor does it cover what the operator types into or reads in an entry window.
        for (const QJsonValue& v : logger.Windows()) {
            const QJsonObject w = v.toObject();
            if (w.value(QStringLiteral("name")).toString() != QLatin1String("EntryWindow")) continue;
            for (const QJsonValue& area : w.value(QStringLiteral("keepClear")).toArray())
                if (FldigiStepRect(area).intersects(waterfall))
                    covered << QStringLiteral("entry window %1 at %2,%3").arg(w.value(QStringLiteral("RadioNr")).toInt())
                                   .arg(FldigiStepRect(area).x()).arg(FldigiStepRect(area).y());
        }
        std::cout << "[ measured ] " << GetParam().width() << "x" << GetParam().height() << ": waterfall " << waterfall.x() << ","
                  << waterfall.y() << " " << waterfall.width() << "x" << waterfall.height() << ", digital window "
                  << QJsonDocument(digital.value(QStringLiteral("frame")).toArray()).toJson(QJsonDocument::Compact).toStdString()
                  << ", " << buttons << " buttons, covered: " << covered.join(QStringLiteral(", ")).toStdString() << "\n";
        EXPECT_GT(buttons, 10);
        return covered;
    }
};

TEST_P(EnginesFldigiStepPlaceWalk, TheWaterfallKeepsClearOfTheButtonsAndTheWindowKeepsItsPlace) {
    const QPoint moved(880, 520);
    QSize size;
    QPoint whole;
    {
        ProgramDriver logger(home.path());
        Prepare(logger);
        OnScreen(logger, GetParam());
        StartWithFldigi(logger);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(CoveredButtons(logger).isEmpty());

        // The operator moves the digital window and closes it; reopened, it stands where he left it.
        logger.Move(QStringLiteral("DigitalInterface"), moved.x(), moved.y());
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) {
            return FldigiStepRect(FldigiStepWindow(logger, QStringLiteral("DigitalInterface")).value(QStringLiteral("frame"))).topLeft() == moved;
        }));
        size = FldigiStepRect(FldigiStepWindow(logger, QStringLiteral("DigitalInterface")).value(QStringLiteral("frame"))).size();
        // Where the place left runs past the screen's right or bottom edge, the window comes
        // back moved in until all of it shows, at its size.
        whole = QPoint(std::min(moved.x(), GetParam().width() - size.width()), std::min(moved.y(), GetParam().height() - size.height()));
        logger.Close(QStringLiteral("DigitalInterface"));
        ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) { return FldigiStepWindow(logger, QStringLiteral("DigitalInterface")).isEmpty(); }));
        ASSERT_TRUE(EndToEnd::Eventually([&] { return FldigiStepProcess(configDir) == 0; }, 20000));
        OpenDigitalWindow(logger);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(FldigiRuns(logger, QString()));
        const QRect reopened = FldigiStepRect(FldigiStepWindow(logger, QStringLiteral("DigitalInterface")).value(QStringLiteral("frame")));
        EXPECT_EQ(reopened.topLeft(), whole) << "reopened at " << reopened.x() << "," << reopened.y();
        EXPECT_EQ(reopened.size(), size);
        ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
    }
    ASSERT_TRUE(EndToEnd::Eventually([&] { return FldigiStepProcess(configDir) == 0; }, 20000));
    // The logger starts again with the window open.
    ProgramDriver logger(home.path());
    Prepare(logger);
    OnScreen(logger, GetParam());
    ASSERT_TRUE(logger.Start()) << logger.Error().toStdString();
    ASSERT_TRUE(FldigiRuns(logger, QString()));
    const QRect restarted = FldigiStepRect(FldigiStepWindow(logger, QStringLiteral("DigitalInterface")).value(QStringLiteral("frame")));
    EXPECT_EQ(restarted.topLeft(), whole) << "after the restart at " << restarted.x() << "," << restarted.y();
    EXPECT_EQ(restarted.size(), size);
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

INSTANTIATE_TEST_SUITE_P(Screens, EnginesFldigiStepPlaceWalk, testing::Values(QSize(1366, 768), QSize(1600, 1000)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
