// The digital window's menus in the started program: Settings and the restart of both windows
// after Save, the right click's opening at the message buttons, the daily text output with an
// injected clock, the Setup options and their settings, the mixer, Send Text File, Paste, the
// sort order, digital call stacking in both windows, the Interface menu and Help.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "core/help_pages.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/window/digital_window_menus.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/digital_window/switch_fldigi_standin.h"
#include "digital/engines/mmvari_engine_window.h"
#include "entry/entry_window.h"
#include <csignal>
#include <QLabel>
#include "tests/support/modal_dialog.h"
#include "tests/support/pty_pair.h"
#include "digital/engines/mmvari_fake.h"
#include <QTemporaryDir>
#include <QTest>
#include "tests/digital_engines/dxp38_support.h"

namespace {

using FrameTest::DigitalFrameTest;

class DigitalMenusTest : public DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        CW::SetUtcNowSource([this] { return now; });
    }
    void TearDown() override {
        CW::SetUtcNowSource({});
        QLocale::setDefault(savedLocale);
        TovoLoggerCommon::SetShellOpenRecorder({});
        Platform::FileDialogRecorder::Clear();
        gDigitalSetupAtMessages = gDigitalSetupCancelled = false;
        DigitalWindowSetupHost::SetRestartLimits(DigitalWindowSetupHost::kRestartEndLimitMs,
                                                 DigitalWindowSetupHost::kRestartFldigiReadyLimitMs,
                                                 DigitalWindowSetupHost::kRestartMmttyReadyLimitMs);
        DigitalFrameTest::TearDown();
    }
    // Both windows open, window 2 for radio 2.
    std::pair<DigitalWindow*, DigitalWindow*> OpenBoth() {
        gSO2R = true;
        DigitalWindow* one = Open(1);
        DigitalWindow* two = Open(2);
        return {one, two};
    }
    static QByteArray FileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray Line(const char* what, const char* date, const char* time) {
        return QByteArray("\r\n\r\n") + what + date + " " + time + "Z \r\n\r\n\r\n";
    }
    void At(const char* instant) {
        now = QDateTime::fromString(QString::fromLatin1(instant), "yyyy-MM-dd HH:mm:ss");
        now.setTimeSpec(Qt::UTC);
    }

    QDateTime now = QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0), Qt::UTC);
    QLocale savedLocale;
    // Outlives the windows, so that a fldigi still running ends through it.
    SwitchTest::FldigiStandIn fldigi;
};

// ---------------------------------------------------------------- Settings

TEST_F(DigitalMenusTest, SettingsSavedFromWindowOneStoresTheOffsetAndRestartsBothWindows) {
    Start();
    auto [one, two] = OpenBoth();
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(one->PSKEngine && two->PSKEngine);
    QPointer<PskEngineWindow> oldOne = one->PSKEngine, oldTwo = two->PSKEngine;
    QStringList stopped;
    QObject::connect(one->PSKEngine, &PskEngineWindow::Unloaded, [&] { stopped << "1"; });
    QObject::connect(two->PSKEngine, &PskEngineWindow::Unloaded, [&] { stopped << "2"; });
    one->MacroSetName.clear();
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) {
        EXPECT_EQ(gMacroSetName2, "SoundcardPSK") << "window 1 hands over the set of its engine";
        d->BoxFor("DigitalSFCFrequency1")->setText("-170");
        d->cmdSave[0]->click();
    });
    one->mnusettings->trigger();
    EXPECT_EQ(Get("DigitalSFCFrequency1", "?"), "A170");
    // Both engines are stopped and started again, window 1's (on MMVARI) first; the windows stay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !DigitalWindowSetupHost::IsRestarting(); }, 20000));
    EXPECT_EQ(stopped, QStringList({"1", "2"}));
    EXPECT_TRUE(oldOne.isNull() && oldTwo.isNull());
    ASSERT_EQ(DigitalWindows::Loaded(1), one);
    ASSERT_EQ(DigitalWindows::Loaded(2), two);
    EXPECT_TRUE(one->PSKEngine && one->PSKLoaded && two->PSKEngine && two->PSKLoaded);
    EXPECT_EQ(one->InterfaceType, "MMVARI");
    EXPECT_EQ(one->MacroSetName, "SoundcardPSK") << "the buttons of the set the dialog showed";
    EXPECT_TRUE(one->isVisible());
    EXPECT_TRUE(two->isVisible());
    EXPECT_EQ(one->SFCOffsetText(), "-170") << "the engine start reads the stored A170 back as -170";
    EXPECT_TRUE(one->Timer2->isActive());
    EXPECT_FALSE(gDigitalSetupAtMessages);
}

// The restart waits on the engines: window 2's MMTTY and then window 1's fldigi are each let go
// and started again, fldigi only once its program has ended, and the restart ends once the new
// fldigi answers. A fldigi that does not answer in time lets the restart finish with a line on
// the status bar.
TEST_F(DigitalMenusTest, TheRestartWaitsForEachEngineToEndAndToComeUpAgain) {
    Start();
    const QString program = WriteDataFile(QStringLiteral("bin/fake-fldigi"), SwitchTest::FldigiStandIn::Program());
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), program);
    fldigi.SetPidFile(DataFile(QStringLiteral("fldigi1/pid.txt")));
    CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QStringLiteral("Fldigi"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    CommonWithVemb::SaveSetting(QStringLiteral("DI2LastUsedInterface"), QStringLiteral("MMTTY"));
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTY2 Path"), WriteDataFile(QStringLiteral("mmtty/MMTTY.exe"), "stand-in"));
    RecordingMmttyEngines engines;
    gMmttyEngines = &engines;
    struct Restore {
        ~Restore() {
            for (int n : {2, 1})
                if (DigitalWindow* w = DigitalWindows::Loaded(n)) delete w;
            gMmttyEngines = &UnavailableMmttyEngines::Instance();
        }
    } restore;
    auto [one, two] = OpenBoth();
    ASSERT_TRUE(one && two);
    ASSERT_TRUE(QTest::qWaitFor([&] { return one->FldigiLoaded == 1; }, 20000));
    ASSERT_EQ(two->MMTTYLoaded, 1);
    const qint64 firstPid = fldigi.Pid();
    const int mmttyStarts = engines.Created();
    ASSERT_GT(firstPid, 0);
    fldigi.server.ClearCalls();
    Platform::MsgBoxRecorder::Clear();
    auto save = [](DigitalInterfaceSetup* d) { d->cmdSave[0]->click(); };
    TestSupport::OnModalDialog<DigitalInterfaceSetup>(save);
    one->mnusettings->trigger();
    EXPECT_TRUE(DigitalWindowSetupHost::IsRestarting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !DigitalWindowSetupHost::IsRestarting(); }, 30000));
    // Window 2's MMTTY came back as a new start of the engine.
    EXPECT_EQ(engines.Created(), mmttyStarts + 1);
    EXPECT_EQ(two->MMTTYLoaded, 1);
    EXPECT_EQ(two->InterfaceType, "MMTTY");
    // fldigi was told to end, its program is gone, and a new one answers.
    EXPECT_EQ(one->FldigiLoaded, 1);
    EXPECT_EQ(one->InterfaceType, "Fldigi");
    const qint64 secondPid = fldigi.Pid();
    EXPECT_GT(secondPid, 0);
    EXPECT_NE(secondPid, firstPid);
    EXPECT_NE(::kill(pid_t(firstPid), 0), 0) << "the first fldigi has ended";
    const QStringList methods = fldigi.server.Methods();
    const qsizetype terminated = methods.indexOf("fldigi.terminate");
    EXPECT_GE(terminated, 0) << methods.join(',').toStdString();
    EXPECT_GT(methods.indexOf("modem.set_by_name", terminated), terminated) << "started again after it ended";
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
    EXPECT_TRUE(one->Timer2->isActive());

    // fldigi does not answer after its new start: the restart does not wait beyond its limit.
    DigitalWindowSetupHost::SetRestartLimits(0, 300, 0);
    fldigi.SetSilent(true);
    auto* entry1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry1, nullptr);
    entry1->SetStatusBarText(QString(), QString());
    TestSupport::OnModalDialog<DigitalInterfaceSetup>(save);
    one->mnusettings->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !DigitalWindowSetupHost::IsRestarting(); }, 30000));
    EXPECT_EQ(entry1->StatusPanels[0]->text(), "Digital Interface 1: the engine did not report ready in time");
    EXPECT_EQ(one->FldigiLoaded, 0) << "fldigi is still on its way up";
    EXPECT_NE(one->Fldigi, nullptr);
    EXPECT_TRUE(one->Timer2->isActive());
    // It answers later: the window takes it up as usual.
    fldigi.SetSilent(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return one->FldigiLoaded == 1; }, 20000));
}

TEST_F(DigitalMenusTest, ARttyWindowRestartsTheOtherWindowFirstAndClosingTheDialogRestartsNothing) {
    EXPECT_EQ(DigitalWindowSetupHost::RestartOrder(1, "MMTTY"), QList<int>({2, 1}));
    EXPECT_EQ(DigitalWindowSetupHost::RestartOrder(2, "Fldigi"), QList<int>({1, 2}));
    EXPECT_EQ(DigitalWindowSetupHost::RestartOrder(2, "MMVARI"), QList<int>({2, 1}));
    EXPECT_EQ(DigitalWindowSetupHost::MacroSetOf("Dxp38"), "Dxp38");
    EXPECT_EQ(DigitalWindowSetupHost::MacroSetOf("Other"), "Other");
    EXPECT_EQ(DigitalWindowSetupHost::MacroSetOf("Fldigi"), "SoundcardRTTY");
    Start();
    DigitalWindow* one = Open(1);
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([](DigitalInterfaceSetup* d) {
        d->CheckFor("RXWindowaddtoGrab")->click();  // written at once
        d->BoxFor("DigitalSFCFrequency1")->setText("-85");
        d->close();  // the title bar's close
    });
    one->mnusettings->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(DigitalWindows::Loaded(1), one) << "a closed dialog restarts nothing and keeps nothing";
    EXPECT_FALSE(gDigitalSetupCancelled);
    auto crudini = [&](const char* key) {
        QProcess p;
        p.start("crudini", {"--get", DataFile("Tovo Logger.ini"), "Configurer", key});
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QStringLiteral("<none>");
    };
    EXPECT_EQ(crudini("RXWindowaddtoGrab"), "<none>");
    EXPECT_EQ(crudini("DigitalSFCFrequency1"), "<none>");
}

TEST_F(DigitalMenusTest, ARightClickOnAnRttyWindowOpensTheMessageButtonsWithItsSet) {
    SetIni("Configurer", "DI1LastUsedInterface", "MMTTY");
    SetIni("Radio", "MMTTY1 Path", WriteDataFile("mmtty/MMTTY.exe", "stand-in"));
    Start();
    // An MMTTY stands in for the one this program does not have.
    RecordingMmttyEngines engines;
    gMmttyEngines = &engines;
    struct Restore {
        ~Restore() { gMmttyEngines = &UnavailableMmttyEngines::Instance(); }
    } restore;
    DigitalWindow* one = Open(1);
    ASSERT_EQ(one->InterfaceType, "MMTTY");
    bool shown = false;
    TestSupport::OnModalDialog<DigitalInterfaceSetup>([&](DigitalInterfaceSetup* d) {
        shown = true;
        EXPECT_EQ(d->Tabs->tabText(d->Tabs->currentIndex()), "Message Setup");
        EXPECT_EQ(d->Macrotype->currentText(), "MMTTY,Fldigi");
        d->close();
    });
    one->OpenSetupOnMessages();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(gDigitalSetupAtMessages) << "the next Settings opens on the first tab again";
    EXPECT_EQ(DigitalWindows::Loaded(1), one);
}

TEST_F(DigitalMenusTest, TheHostSavesTheEngineSettingsAndLeavesTheModemRestartRecorded) {
    Start();
    DigitalWindow* one = Open(1);
    one->mnuAFCwithCQ->setChecked(true);
    DigitalWindowSetupHost host(one);
    host.SaveEngineSettings(1);
    EXPECT_EQ(Get("AFC Toggle w/ CQ1", "?"), "True");
    // No DXP-38 on the window: nothing to set up again.
    host.ReinitialiseDxp38(1);
    EXPECT_EQ(one->Dxp38, nullptr);
}

// A DXP-38 on window 1's port: the host's re-initialisation writes the modem's set-up again.
TEST_F(DigitalMenusTest, TheHostSetsUpTheDxp38AgainOnItsPort) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    SetIni("Ports", "IsDigitalPort1", "True");
    SetIni("Ports", "AssociatedDigWndNr1", "1");
    SetIni("Ports", "PortDevice1", pty.SlaveName());
    SetIni("Radio", "Digital 1 Type", "Dxp38");
    Start();
    DigitalWindow* one = Open(1);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->StartSerialEngine("Dxp38"), "Dxp38");
    ASSERT_NE(one->Dxp38, nullptr);
    // The set-up's own bytes, read as they arrive.
    const QByteArray setUp = Dxp38Test::Bytes("80 EC 80 08 80 4D 80 08 80 F7");
    auto readSetUp = [&pty, &setUp] {
        QByteArray got;
        while (!got.contains(setUp)) {
            const QByteArray more = pty.Read(1, 2000);
            if (more.isEmpty()) break;
            got += more;
        }
        return got.contains(setUp);
    };
    ASSERT_TRUE(readSetUp()) << "the engine start";
    DigitalWindowSetupHost host(one);
    host.ReinitialiseDxp38(1);
    EXPECT_TRUE(readSetUp());
    for (QString& type : gDigitalPortType) type.clear();
}

// ---------------------------------------------------------------- text output

TEST_F(DigitalMenusTest, TheTextOutputWritesStartAndStopLinesAndMovesToANewFileAtMidnight) {
    Start();
    DigitalWindow* one = Open(1);
    const QString day1 = DataFile("03152024DigitalInterface1Output.txt");
    const QString day2 = DataFile("03162024DigitalInterface1Output.txt");
    one->mnuTextOutput->trigger();
    EXPECT_TRUE(one->mnuTextOutput->isChecked());
    EXPECT_TRUE(one->TextOutputDateTimer->isActive());
    EXPECT_EQ(Get("DI1TextOutput", "?"), "True");
    one->PrintToTextOutput("CQ TEST DE DL1ABC", 4);
    one->PrintToTextOutput("channel", 1);  // not a box of the main area's two
    one->PrintToTextOutput("K", 0);
    At("2024-03-15 10:05:00");
    one->mnuTextOutput->trigger();
    EXPECT_FALSE(one->mnuTextOutput->isChecked());
    EXPECT_FALSE(one->TextOutputDateTimer->isActive());
    EXPECT_EQ(Get("DI1TextOutput", "?"), "False");
    one->PrintToTextOutput("lost", 4);
    // Started again the same day: a second start line in the same file.
    At("2024-03-15 23:59:30");
    one->mnuTextOutput->trigger();
    one->PrintToTextOutput("5NN", 4);
    At("2024-03-15 23:59:59");
    one->TextOutputDateTimer_Timer();
    At("2024-03-16 00:00:30");
    one->TextOutputDateTimer_Timer();
    EXPECT_TRUE(one->mnuTextOutput->isChecked());
    EXPECT_TRUE(one->TextOutputDateTimer->isActive());
    one->PrintToTextOutput("TU", 4);
    EXPECT_EQ(FileBytes(day1), Line("Output Started: ", "3/15/24", "10:00:00") + "CQ TEST DE DL1ABCK" +
                                   Line("Output Stopped: ", "3/15/24", "10:05:00") + Line("Output Started: ", "3/15/24", "23:59:30") +
                                   "5NN" + Line("Output Stopped: ", "3/16/24", "00:00:30"));
    EXPECT_EQ(FileBytes(day2), Line("Output Started: ", "3/16/24", "00:00:30") + "TU");
    // Closing the window ends the file; the setting stays on, so the next load starts again.
    At("2024-03-16 00:10:00");
    delete one;
    EXPECT_EQ(Get("DI1TextOutput", "?"), "True");
    EXPECT_TRUE(FileBytes(day2).endsWith(Line("Output Stopped: ", "3/16/24", "00:10:00")));
    one = Open(1);
    EXPECT_TRUE(one->IsTextOutputOn());
    EXPECT_TRUE(FileBytes(day2).endsWith(Line("Output Started: ", "3/16/24", "00:10:00")));
    // An engine start reads the setting again and keeps the running output.
    one->LoadPSKini();
    EXPECT_TRUE(one->IsTextOutputOn());
    EXPECT_EQ(FileBytes(day2).count("Output Started"), 2);
}

TEST_F(DigitalMenusTest, WindowTwoWritesItsOwnFileAndAFileThatCannotBeOpenedStopsTheOutput) {
    Start();
    auto [one, two] = OpenBoth();
    two->mnuTextOutput->trigger();
    one->PrintToTextOutput("for window 2", 9);  // routed by the box to its window
    two->PrintToTextOutput("not mine", 4);
    EXPECT_EQ(FileBytes(DataFile("03152024DigitalInterface2Output.txt")),
              Line("Output Started: ", "3/15/24", "10:00:00") + "for window 2");
    EXPECT_FALSE(QFile::exists(DataFile("03152024DigitalInterface1Output.txt")));
    // A folder where the file should be: the error is reported and nothing runs.
    ASSERT_TRUE(QDir().mkpath(DataFile("03152024DigitalInterface1Output.txt")));
    one->mnuTextOutput->trigger();
    EXPECT_FALSE(one->IsTextOutputOn());
    EXPECT_FALSE(one->mnuTextOutput->isChecked());
    EXPECT_FALSE(one->TextOutputDateTimer->isActive());
    EXPECT_EQ(Get("DI1TextOutput", "?"), "False");
    EXPECT_TRUE(FileBytes(DataFile("ErrorLog.txt")).contains("(mnuTextOutput_Click) - 75 - "))
        << FileBytes(DataFile("ErrorLog.txt")).toStdString();
}

// ---------------------------------------------------------------- options

TEST_F(DigitalMenusTest, TheSetupOptionsFlipTheirChecksAndWriteTheirSettings) {
    Start();
    auto [one, two] = OpenBoth();
    struct Case {
        int window;
        const char* action;
        const char* key;
        const char* mirrored;  // the other window's entry that follows, or ""
    } cases[] = {
        {1, "mnuHoverMode", "UseHoverMode", ""},
        {2, "mnuHoverMode", "UseHoverMode2", ""},
        {1, "mnuRtClick", "Digital1RightClick", ""},
        {2, "mnuRtClick", "Digital2RightClick", ""},
        {2, "mnuAutoTRXUpdateSwitch", "AutoTRXOfsetUpdate2", ""},
        {1, "mnuBringToForeground", "DI1BringToForground", "mnuBringToForeground"},
        {2, "mnuEnableRXWinCallPause", "EnableRXWinCallPause", "mnuEnableRXWinCallPause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " of window " + std::to_string(c.window));
        DigitalWindow* w = c.window == 1 ? one : two;
        DigitalWindow* other = c.window == 1 ? two : one;
        auto* a = w->findChild<QAction*>(c.action);
        ASSERT_NE(a, nullptr);
        for (const char* expected : {"True", "False"}) {
            a->trigger();
            EXPECT_EQ(a->isChecked(), QString(expected) == "True");
            EXPECT_EQ(Get(c.key, "?"), expected);
            if (*c.mirrored) EXPECT_EQ(other->findChild<QAction*>(c.mirrored)->isChecked(), a->isChecked());
        }
    }
    // Window 2 names the state the entry would switch to; window 1 keeps one caption.
    two->mnuAutoTRXUpdateSwitch->trigger();
    EXPECT_TRUE(two->AutoOffset());
    EXPECT_EQ(two->mnuAutoTRXUpdateSwitch->text(), "Turn AutoTRXUpdate (Off)");
    two->mnuAutoTRXUpdateSwitch->trigger();
    EXPECT_EQ(two->mnuAutoTRXUpdateSwitch->text(), "Turn AutoTRXUpdate (On)");
    one->mnuAutoTRXUpdateSwitch->trigger();
    EXPECT_EQ(one->mnuAutoTRXUpdateSwitch->text(), "Turn AutoTRXUpdate On/Off");
    EXPECT_EQ(Get("AutoTRXOfsetUpdate1", "?"), "True");
    EXPECT_TRUE(one->IsHoverMode() == false && one->IsRightClickReturn() == false);
}

TEST_F(DigitalMenusTest, SortOrderEmptiesTheGrabListAndCallStackingTicksMirrorInBothWindows) {
    Start();
    auto [one, two] = OpenBoth();
    for (int order : {1, 1, 0}) {
        one->Calltext->addItems({"DL1ABC", "F5XYZ"});
        one->mnuSortOrder[order]->trigger();
        EXPECT_EQ(one->Calltext->count(), 0) << "emptied even when the order stays";
        EXPECT_EQ(one->GrabWindSortOrder, order);
        EXPECT_TRUE(one->mnuSortOrder[order]->isChecked());
        EXPECT_FALSE(one->mnuSortOrder[1 - order]->isChecked());
        EXPECT_EQ(Get("DI1GrabWindSortOrder", "?"), QString::number(order));
    }
    two->mnuSortOrder[1]->trigger();
    EXPECT_EQ(Get("DI2GrabWindSortOrder", "?"), "1");
    EXPECT_EQ(one->GrabWindSortOrder, 0);

    struct Case {
        DigitalWindow* from;
        int entry;
        const char* on;
    } cases[] = {{one, 3, "False"}, {one, 0, "True"}, {two, 1, "True"}, {two, 2, "True"}, {one, 3, "False"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        c.from->mnuEnableDigCallstack[c.entry]->trigger();
        for (DigitalWindow* w : {one, two})
            for (int i = 0; i < 4; ++i) EXPECT_EQ(w->mnuEnableDigCallstack[i]->isChecked(), i == c.entry) << "entry " << i;
        EXPECT_EQ(Get("EnableDigCallstack", "?"), c.on);
        EXPECT_EQ(Get("DCSLastInFirstOut", "?"), QString::number(c.entry));
    }
}

// ---------------------------------------------------------------- mixer, file, paste, interface, help

TEST_F(DigitalMenusTest, MixerTextFilePasteInterfaceAndHelp) {
    Start();
    // The sound-card modems are stand-ins that keep what they are given to send.
    FakeMmvariEngines modems;
    MmvariEngines* const installed = gMmvariEngines;
    gMmvariEngines = &modems;
    struct Restore {
        MmvariEngines* engines;
        ~Restore() { gMmvariEngines = engines; }
    } restore{installed};
    auto [one, two] = OpenBoth();
    // Window 1 hides its mixer menu; window 2 explains why there is none.
    EXPECT_FALSE(one->mnusound->menuAction()->isVisible());
    Platform::MsgBoxRecorder::Clear();
    two->findChild<QAction*>("mnusoundmixer1")->trigger();
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList({"Unable to use this feature with Vista.\rPlease use Vista's built-in Mixer controls."}));
    EXPECT_EQ(one->MixerDeviceNumber(0), 0);

    // Send Text File: the file chosen goes to the sending unchanged; the current folder stays.
    const QString folder = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString chosen = elsewhere.filePath("exchange.txt");
    {
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("UR 599 EXCHANGE\n");
    }
    FakeMmvari* modem = modems.Last(2);
    ASSERT_NE(modem, nullptr);
    modem->ClearCalls();
    Platform::FileDialogRecorder::QueueAnswer(chosen);
    two->mnusendtxtfile->trigger();
    ASSERT_EQ(Platform::FileDialogRecorder::Requests().size(), 1u);
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].title, "Open Files");
    EXPECT_EQ(Platform::FileDialogRecorder::Requests()[0].filter, "Text Files (*.txt)|*.txt|All files (*.*)|*.*");
    EXPECT_FALSE(Platform::FileDialogRecorder::Requests()[0].save);
    // The file's text reaches window 2's modem.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modem->CallsOf("m62(").join("").contains("UR 599 EXCHANGE"); }, 5000));
    EXPECT_EQ(QDir::currentPath(), folder);
    modem->ClearCalls();
    two->mnusendtxtfile->trigger();  // cancelled
    QCoreApplication::processEvents();
    EXPECT_TRUE(modem->CallsOf("m62(").isEmpty());

    QApplication::clipboard()->setText("UR 599 001");
    one->rtfTx->setPlainText("old text");
    one->mnuPastetext->trigger();
    EXPECT_EQ(one->rtfTx->toPlainText(), "UR 599 001");

    // Interface: each entry switches to its engine; TNC and DXP-38 both start the port's
    // engine, the one stored as the last.
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), DataFile(QStringLiteral("nofldigi")));
    Platform::MsgBoxRecorder::Clear();
    one->mnumodedisplay[0]->trigger();  // MMVARI, which runs already: nothing changes
    EXPECT_EQ(one->InterfaceType, "MMVARI");
    // MMTTY, which this program does not have: the switch stores the engine chosen, as every
    // switch does, and the start says on the status line that there is none.
    one->mnumodedisplay[1]->trigger();
    EXPECT_EQ(one->InterfaceType, "");
    EXPECT_EQ(one->Mmtty, nullptr);
    EXPECT_EQ(one->PSKEngine, nullptr) << "the sound-card engine was stopped for it";
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "MMTTY");
    auto* entry1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry1, nullptr);
    EXPECT_EQ(entry1->StatusPanels[0]->text(), "MMTTY: not available");
    one->mnumodedisplay[2]->trigger();  // fldigi, whose program is not there
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList({"Fldigi.exe cannot be found. Check the Fldigi path or Set the Fldigi path in the Main Setup Area's "
                           "Digital Tab."}));
    for (const auto& [entry, engine] : {std::pair{3, "Other"}, std::pair{4, "Dxp38"}}) {
        CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QString::fromLatin1(engine));
        one->mnumodedisplay[entry]->trigger();
        EXPECT_EQ(one->InterfaceType, QString::fromLatin1(engine)) << entry;
    }

    QList<QUrl> opened;
    TovoLoggerCommon::SetShellOpenRecorder([&](const QUrl& url) { opened << url; });
    auto* help = one->MenuBar->findChild<QMenu*>("mnuHelpHelp");
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(one->MenuBar, Qt::LeftButton, {}, one->MenuBar->actionGeometry(help->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 5000));
    EXPECT_EQ(opened[0], QUrl(TovoLoggerCommon::HelpPageAddress(15)));
    EXPECT_EQ(one->property(TovoLoggerCommon::kHelpContextProperty).toInt(), 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !help->isVisible(); }, 5000));
}

}  // namespace
