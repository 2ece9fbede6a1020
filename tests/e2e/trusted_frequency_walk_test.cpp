// A frequency the operator can trust. Without a radio: each contact is logged on the frequency
// its own entry window shows, with two entry windows and with one, and a frequency typed right
// after File > New is not overruled by the new log's defaults. With hamlib's TS-2000 emulation:
// frequencies typed faster than the radio is polled end with the rig and the caption on the
// last one. A first start through the station dialog names the call entered on the status
// line, and the first configuration of a TS-2000 asks nothing the operator did not choose.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ProgramDriver;
using EndToEnd::WindowCaptions;

class TrustedFrequencyWalk : public EndToEnd::ProgramWalk {
protected:
    // A first run made the data folder; the station list and networked-computer mode go in,
    // as the networked walk had them (the other computer is not running), and the radios
    // worked by hand start on these frequencies.
    void PrepareNetworkedFolderWithoutRadio(bool twoWindows) {
        {
            ProgramDriver first(home.path());
            StartUntilReady(first);
            ASSERT_FALSE(HasFailure());
            ASSERT_TRUE(first.Signal(SIGTERM, 30000));
        }
        Sqlite(QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', '0:Run', '%1'); "
                              "insert into Lookup (Type, Abbreviation, Key) values ('StationIP', '1:Mult', '%2');")
                   .arg(OwnAddress(), OtherAddress()));
        SetSetting("Network", "MultiOp Mode", "True");
        SetSetting("Radio", "Radio1Freq", "14025");
        SetSetting("Radio", "Radio2Freq", "21025");
        if (!twoWindows) {
            // SO1V: one radio, one entry window.
            SetSetting("Configurer", "SO2R", "False");
            SetSetting("Configurer", "IsNeverShow2ndWindow", "True");
            SetSetting("Configurer", "TwoWindow", "False");
        }
    }
    // The frequency an entry window's caption shows ("7012.00 CW Manual - A"), as sqlite3
    // prints the logged frequency ("7012.0").
    static QString CaptionKHz(const QString& caption) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d)")).match(caption);
        return m.hasMatch() ? m.captured(1) + QLatin1Char('.') + m.captured(2) : QString();
    }
    // The caption of the entry window whose caption ends in " - A" (radio 1) or " - B".
    static QString WindowCaption(const QJsonObject& s, const QString& vfo) {
        for (const QString& c : WindowCaptions(s, QStringLiteral("EntryWindow")))
            if (c.trimmed().endsWith(QStringLiteral("- ") + vfo)) return c;
        return {};
    }
    // Call, Space, the zone, Enter in the window that has the keyboard, three seconds of the
    // program's clock after the last (the dupe check wants whole seconds between contacts).
    void LogContact(ProgramDriver& program, const QString& callField, const QString& call) {
        ASSERT_TRUE(program.MoveClock(QStringLiteral("+3"))) << "the program runs without a test clock";
        program.Click(callField);
        program.Type(call.toLower());
        program.Key(QStringLiteral("Space"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CQZoneText"); }))
            << call.toStdString() << ": focus " << ProgramDriver::FocusName(program.LastState()).toStdString();
        program.Type(QStringLiteral("5"));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(EndToEnd::Eventually([&] { return !Logged(call).isEmpty(); })) << call.toStdString() << " was not logged: "
                                                                                   << ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    void WalkWithoutRadio(bool twoWindows);
    // This run's loop-back address and the other (not running) computer's, in 127.*.2.*, which
    // no other walk uses: the other computer must never be a running program of another walk,
    // or this walk's contacts land in that walk's log.
    static QString OwnAddress() { return QStringLiteral("127.%1.2.11").arg(20 + QCoreApplication::applicationPid() % 200); }
    static QString OtherAddress() { return QStringLiteral("127.%1.2.12").arg(20 + QCoreApplication::applicationPid() % 200); }
    // "Freq|RadioNr" of the contact with that call.
    QString Logged(const QString& call) const {
        return Sqlite(QStringLiteral("select Freq || '|' || RadioNr from ZUZOR where Call = '%1'").arg(call.toUpper()));
    }
};

// Without a radio, networked: File > New with the operator's frequency typed at once, then
// contacts in each entry window.
void TrustedFrequencyWalk::WalkWithoutRadio(bool twoWindows) {
    PrepareNetworkedFolderWithoutRadio(twoWindows);
    ASSERT_FALSE(HasFailure());
    ProgramDriver program(home.path());
    program.SetEnvironment(QStringLiteral("TOVO_TEST_LOCAL_ADDRESS"), OwnAddress());
    program.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"),
                           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());

    // File > New, CQ WW CW; the operator's frequency typed at once after OK, before the
    // program has finished with the new log. Twice: the moment the keys arrive varies.
    for (const QString kHz : {QStringLiteral("7014"), QStringLiteral("7012")}) {
        Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
        ASSERT_TRUE(program.ChooseContest(QStringLiteral("CQWWCW"))) << program.Error().toStdString();
        program.Click(QStringLiteral("OkButton"));
        program.Type(kHz);
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
        // Once the program has taken every key, the new log's work is over; the typed frequency
        // is still there, in radio 1's window, which has the keyboard.
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("pending")).toInt() == 0; }));
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return WindowCaption(s, "A").startsWith(kHz + ".00 CW"); }, 5000))
            << WindowCaptions(program.LastState(), "EntryWindow").join(" | ").toStdString();
        EXPECT_TRUE(program.State().value(QStringLiteral("focus")).toObject().value(QStringLiteral("title")).toString().trimmed().endsWith("- A"))
            << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
    }

    // Radio 1's window: its contacts carry 7012 kHz, radio 1.
    LogContact(program, QStringLiteral("CallSign"), QStringLiteral("K1ABC"));
    LogContact(program, QStringLiteral("CallSign"), QStringLiteral("W2XYZ"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Logged("K1ABC"), "7012.0|1");
    EXPECT_EQ(Logged("W2XYZ"), "7012.0|1");

    if (twoWindows) {
        // Radio 2's window: what its caption shows.
        const QString second = WindowCaption(program.State(), "B");
        ASSERT_FALSE(CaptionKHz(second).isEmpty()) << second.toStdString();
        // Ctrl+Right: radio 2's window takes the keyboard.
        program.Key(QStringLiteral("Ctrl+Right"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("focus")).toObject().value(QStringLiteral("title")).toString().trimmed().endsWith("- B");
        })) << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
        LogContact(program, QStringLiteral("CallSign"), QStringLiteral("DL2AA"));
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(Logged("DL2AA"), CaptionKHz(WindowCaption(program.State(), "B")) + "|2");
        // And radio 1's window again (Ctrl+Left), after radio 2 logged.
        program.Key(QStringLiteral("Ctrl+Left"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("focus")).toObject().value(QStringLiteral("title")).toString().trimmed().endsWith("- A");
        })) << QJsonDocument(program.LastState()).toJson(QJsonDocument::Compact).toStdString();
        LogContact(program, QStringLiteral("CallSign"), QStringLiteral("OK1AB"));
        ASSERT_FALSE(HasFailure());
        EXPECT_EQ(Logged("OK1AB"), "7012.0|1");
    }
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

TEST_F(TrustedFrequencyWalk, TwoWindowsEachContactCarriesItsOwnWindowsFrequencyAndATypedOneSurvivesANewLog) {
    WalkWithoutRadio(true);
}

TEST_F(TrustedFrequencyWalk, OneWindowContactsCarryItsFrequencyAndATypedOneSurvivesANewLog) { WalkWithoutRadio(false); }

// Ten frequencies typed as fast as the keys go, faster than the rig is polled: the rig and
// the caption end on the last one and stay there.
TEST_F(TrustedFrequencyWalk, TenFastFrequencyKeysEndWithTheRigAndTheCaptionOnTheLast) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig;
    rig.RecordCommands();
    ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig.RadioDevice());
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "14025.00 CW TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    program.Click(QStringLiteral("CallSign"));
    const QStringList keys = {"7012", "14030", "21025", "7015", "14031", "3525", "7020", "14032", "21030", "7030"};
    for (const QString& kHz : keys) {
        program.Type(kHz);
        program.Key(QStringLiteral("Return"));
    }
    QElapsedTimer t;
    t.start();
    const auto rigOnLast = [&] { return rig.Reads("f") == QLatin1String("7030000"); };
    ASSERT_TRUE(EndToEnd::Eventually(rigOnLast, 15000)) << rig.Reads("f").toStdString();
    ASSERT_TRUE(CaptionShows(program, "7030.00 CW TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    // Several polls later neither has gone back.
    static const QRegularExpression kPoll(QStringLiteral("^(IF|FA);$"));
    const qsizetype polled = rig.CommandsHeard().filter(kPoll).size();
    ASSERT_TRUE(EndToEnd::Eventually([&] { return rig.CommandsHeard().filter(kPoll).size() >= polled + 5; }, 30000))
        << rig.CommandsHeard().join(' ').right(300).toStdString();
    EXPECT_TRUE(EndToEnd::ActiveCaption(program.State()).startsWith(QLatin1String("7030.00 CW TS-2000")))
        << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    EXPECT_EQ(rig.Reads("f"), "7030000");
    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

// A newcomer's first start: the station dialog with K1ABC, then Config > Configure Ports with a
// TS-2000 on COM1 and OK. The status line names K1ABC, and no box comes that the operator did
// not ask for.
TEST_F(TrustedFrequencyWalk, AFirstStartAndAFirstTs2000ShowTheCallEnteredAndNoBoxUnasked) {
    if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    TestSupport::Ts2000Emulation rig;
    ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
    ASSERT_TRUE(QFile::remove(home.filePath("I am QQ0QQQ.txt")));
    ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }, 60000));
        const QJsonObject s = program.LastState();
        if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
        const QString text = ProgramDriver::ModalText(s);
        program.Key(QStringLiteral("Return"));
        program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    for (const auto& [box, text] : {std::pair{"CallSign", "K1ABC"}, {"CQZone", "5"}, {"IARUZone", "8"}, {"ARRLSection", "CT"}}) {
        program.Click(QString::fromLatin1(box));
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(QString::fromLatin1(text));
    }
    program.Click(QStringLiteral("OKBtn"));
    ASSERT_TRUE(program.WaitFor(EndToEnd::IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("This database is for: K1ABC")))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();

    // Config > Configure Ports: a TS-2000 on COM1, its device in the port's set-up, OK.
    Menu(program, QStringLiteral("mnu_Config"), QStringLiteral("mnu_ToolsConfigure"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("Configurer"); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Click(QStringLiteral("RadioCombo_0"));  // COM1
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !s.value(QStringLiteral("popup")).toObject().isEmpty(); }));
    program.Type(QStringLiteral("TS-2000"));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().isEmpty() && TextOf(program, QStringLiteral("RadioCombo_0")) == "TS-2000";
    })) << TextOf(program, QStringLiteral("RadioCombo_0")).toStdString();
    // The port's set-up: its "Set" button, unless choosing the radio opened it.
    const auto portDialog = [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("ConfigurerDialog"); };
    if (!program.WaitFor(portDialog, 1500)) program.Click(QStringLiteral("Adv_0"));
    ASSERT_TRUE(program.WaitFor(portDialog)) << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Click(QStringLiteral("PortDevice"));
    program.Key(QStringLiteral("Ctrl+A"));
    program.Type(rig.RadioDevice());
    program.Click(QStringLiteral("cmdOk"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("Configurer"); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    program.Click(QStringLiteral("cmdOk"));
    // The dialog closes and the entry window is in front with no box; it stays so while the
    // radio is taken up and followed.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) != QLatin1String("Configurer"); }, 30000));
    QStringList boxes;
    program.WaitFor(
        [&](const QJsonObject& s) {
            if (!ProgramDriver::ModalClass(s).isEmpty() && !boxes.contains(ProgramDriver::ModalText(s)))
                boxes << ProgramDriver::ModalText(s);
            return !boxes.isEmpty() ||
                   (WindowCaptions(s, QStringLiteral("EntryWindow")).filter(QStringLiteral("14025.00 CW TS-2000")).size() == 1 &&
                    EndToEnd::IsEntryWindowReady(s));
        },
        5000);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    EXPECT_TRUE(CaptionShows(program, "14025.00 CW TS-2000", 10000)) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    EXPECT_EQ(TextOf(program, QStringLiteral("StatusPanel1")).startsWith(QLatin1String("Invalid")), false);
    for (int i = 0; i < 5 && !ProgramDriver::ModalClass(program.State()).isEmpty(); ++i) {
        const QString text = ProgramDriver::ModalText(program.LastState());
        program.Key(QStringLiteral("Return"));
        program.WaitFor([&](const QJsonObject& s) { return ProgramDriver::ModalText(s) != text; }, 5000);
    }
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
