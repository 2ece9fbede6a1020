/*
 * Tests the logger's start and shutdown, partly inside the test process and partly against real
 * child processes. A test plants files, settings, hooks or a competing lock in the data folder,
 * calls SharedCode::Main, which returns with the program up, and then inspects the globals,
 * windows, message boxes, trace, error log and ini file left behind. Whatever should influence the
 * start must therefore be in place before Main. Much of the state is global, so tests that start
 * repeatedly call EndProgram between runs, and the fixture's TearDown ends the program and resets
 * the shared globals before the next test.
 */
#include <gtest/gtest.h>

#include "tests/support/program_process.h"
#include "contest/contest.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <cmath>

#include "core/call_checks.h"
#include "core/window_registry.h"
#include "network/datagram_sender.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "app/program_startup.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "entry/globals.h"
#include "windows/rotor_form.h"
#include "logdb/database_files.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "network/globals.h"
#include "network/tovo_interface.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "tests/support/fake_entry_window.h"
#include "tests/support/program_state_fixture.h"
#include "logdb/call_matcher.h"
#include "core/station_services.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "windows/hidden_main_window.h"
#include "tests/support/peer_skip.h"

using Platform::MsgBoxRecorder;

namespace {

// A file that can't be opened reads as empty, the same as a file with no content. Comparing two
// missing files would therefore succeed, so tests check for existence where that matters.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture for tests that start the program in process. It adds ini, trace and error log helpers to
// the data folder handling of ProgramStateTest, and puts back the globals a start or a test
// changes.
class StartupTest : public TestSupport::ProgramStateTest {
protected:
    // GoogleTest runs this after a failed ASSERT too, so a test that stops halfway still has its
    // program ended. EndProgram comes first, while the globals are still set, and the base class
    // comes last, after the database handles and the trace file are closed.
    void TearDown() override {
        SharedCode::EndProgram();
        // Both hooks are process-wide. One left installed would run in the next test's start,
        // possibly with references to locals of a test that has returned.
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        TovoLoggerCommon::gStationInitializeHook = nullptr;
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        TovoLoggerCommon::TraceFileClose();
        gTraceLevel = 0;
        gTraceFilePath.clear();
        TovoLoggerCommon::ResetTrace();
        gOperator.clear();
        gDisplayAllRotors = false;
        gMultiOpMode = false;
        gMultiOpManager = nullptr;
        ProgramStateTest::TearDown();
    }

    // An absent key reads as "<missing>", so a test can tell a deleted key from one stored with an
    // empty value. Each call builds a new IniFile on the path, as SetIni does.
    QString Ini(const QString& section, const QString& key) {
        return Platform::IniFile(DataFile("Tovo Logger.ini")).Read(section, key, "<missing>");
    }
    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }

    QString ShippedFile(const QString& name) { return Platform::ShippedDataFolder() + '/' + name; }

    // Opens the trace at General level. The answer is queued before TraceFileOpen because the
    // recorder stands in for the file dialog. A failed ASSERT in here leaves this helper only: the
    // test is marked failed, but its body goes on.
    void OpenTrace() {
        gTraceLevel = TovoLoggerCommon::kTraceGeneral;
        Platform::FileDialogRecorder::QueueAnswer(DataFile("QV.TRC"));
        ASSERT_TRUE(TovoLoggerCommon::TraceFileOpen());
    }

    // Without a log file this gives an empty string, so a search for an entry simply finds
    // nothing.
    QString ErrorLog() { return QString::fromUtf8(ReadAll(DataFile("ErrorLog.txt"))); }
};

TEST_F(StartupTest, FreshStartPutsFilesInPlaceOpensTheDatabaseAndCreatesTheObjectsInOrder) {
    // The trace has to be open before Main, or the entries of the start checked at the end of this
    // test would not be written.
    OpenTrace();
    ASSERT_TRUE(SharedCode::Main());

    // Shipped files in the data folder under their working names.
    EXPECT_TRUE(QFileInfo::exists(DataFile("Default Settings.txt")));
    // Compared only when the shipped folder holds the template. The missing cty.dat.init in the
    // data folder shows that the file arrives under its working name without its template beside
    // it.
    if (QFileInfo::exists(ShippedFile("cty.dat.init"))) {
        EXPECT_EQ(ReadAll(DataFile("cty.dat")), ReadAll(ShippedFile("cty.dat.init")));
        EXPECT_EQ(ReadAll(DataFile("wl_cty.dat")), ReadAll(ShippedFile("wl_cty.dat.init")));
        EXPECT_FALSE(QFileInfo::exists(DataFile("cty.dat.init")));
    }
    // The call-sign aids: the partial-call file the build wrote, and the pattern file loaded
    // into the checker that the call-validity test asks.
    EXPECT_TRUE(QFileInfo::exists(DataFile("callsign.pat")));
    EXPECT_EQ(TovoLoggerCommon::CallChecks().checkcallsign("W1AW2XX", "14", "CW"),
              "Error - Maybe missing portable, or parts of 2 calls?");
    if (QFileInfo::exists(ShippedFile("master.dta.init"))) {
        EXPECT_EQ(ReadAll(DataFile("master.dta")), ReadAll(ShippedFile("master.dta.init")));
        // The matcher gets its call before the master file is read. It is a global that
        // StartupTest::TearDown does not reset, so the test drops it again, after closing the
        // file.
        gCallMatcher = std::make_shared<CallMatcher>();
        gCallMatcher->SetCopiedCall("W1AW");
        EXPECT_TRUE(DBInterface::ReadMasterDTA("W1AW", true, 12000).split("\r\n").contains("W1AW"));
        DBInterface::CloseMasterDTA();
        gCallMatcher.reset();
    }
    // The database made, opened and held.
    EXPECT_TRUE(QFileInfo(DataFile("ham.db")).isFile());
    ASSERT_TRUE(DBInterface::gLogDatabase);
    EXPECT_TRUE(QFileInfo::exists(DataFile("ham.db.lock")));
    EXPECT_TRUE(QFileInfo::exists(DataFile("Tovo Logger.lock")));
    EXPECT_EQ(gIniFilePath, DataFile("Tovo Logger.ini"));
    // The canonical path has symbolic links resolved, so a data folder reached through a link
    // still compares equal to the current directory.
    EXPECT_EQ(QDir::currentPath(), QDir(DataDir()).canonicalPath());
    // Opening registered the built-in contests; the station came up on the general log.
    EXPECT_EQ(DBInterface::gLogDatabase->Scalar("select count(*) from Contest where Name = 'DX'").toInt(), 1);
    ASSERT_TRUE(gStation->CurrentContest());
    EXPECT_EQ(gStation->CurrentContest()->name(), "DX");

    // The comparison is by position, so a step that is added, dropped or moved fails here.
    // Changing the order of the start means changing this list as well.
    const QStringList expected = {"BustedCallChecker", "Database_Initialize", "LoadBandLists",     "PortManager",
                                  "RotorFormManager",  "RotorForms",          "SpotFilter",        "LoadGlobalSettings",
                                  "Mode",              "Station",             "PacketInterface",   "Scheduler",
                                  "AntennaMap"};
    EXPECT_EQ(TovoLoggerCommon::ProgramInitializeSteps(), expected);
    EXPECT_EQ(TovoLoggerCommon::ProgramInitializeMarker(), "After Chdir App.Path");
    EXPECT_TRUE(gBustedCallChecker && gPortManager && gRotorFormManager && gSpotFilter && gMode && gStation &&
                gPacketInterface && gScheduler && gAntennaMap);
    // The rotor windows exist from the start but stay hidden; a heading from the rotor program is
    // what shows one, as the rotor test below checks.
    for (auto* form : gRotorForms) {
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->Form()->isVisible());
    }
    EXPECT_EQ(Ini("Configurer", "LastVersionExecuted"), CommonWithVemb::VersionString());
    EXPECT_EQ(gWAEConfirmString, "R");
    EXPECT_EQ(gQTCColorLimit, 10);
    EXPECT_EQ(gBackColorCyan, QColor(96, 255, 255));

    // The first window is up, the start complete, the hidden main window loaded with the audio control.
    QWidget* first = SharedCode::FirstEntryWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(gIsStartupComplete);
    ASSERT_NE(gMainWindow, nullptr);
    EXPECT_FALSE(gMainWindow->isVisible());
    EXPECT_EQ(gWaveControl, gMainWindow->TovoWave);

    // The start is traced as one General entry around the database's.
    const QString trace = QString::fromUtf8(ReadAll(gTraceFilePath));
    // Three positions prove the nesting: the first Program_Initialize comes before
    // Database_Initialize, and the last one comes after it. A single mention would make the first
    // and last positions equal and fail. Depth 0 shows that each entry was matched by an exit.
    const qsizetype start = trace.indexOf("Program_Initialize");
    const qsizetype db = trace.indexOf("Database_Initialize");
    EXPECT_TRUE(start >= 0 && db > start && trace.lastIndexOf("Program_Initialize") > db) << trace.toStdString();
    EXPECT_EQ(TovoLoggerCommon::TraceDepth(), 0);
}

TEST_F(StartupTest, ShippedFilesNeverReplaceTheUsersOwn) {
    // Sets up the different situations side by side: ham.db and master.dta have a template and no
    // working file, cty.dat has a working file and no template, and Tovo Logger.ini has both.
    // Tallyfeeder.ini has a template too, but is expected to end up under another name.
    WriteDataFile("ham.db.init", "template");
    WriteDataFile("cty.dat", "my own country file");
    WriteDataFile("master.dta.init", "partial calls");
    WriteDataFile("Tallyfeeder.ini", "old name");
    WriteDataFile("Tallyfeeder.ini.init", "shipped reporter settings");
    WriteDataFile("Tovo Logger.ini", "[Configurer]\r\nOperator=K1ABC\r\n");
    WriteDataFile("Tovo Logger.ini.init", "[Configurer]\r\n");

    TovoLoggerCommon::PutShippedFilesInPlace();

    EXPECT_EQ(ReadAll(DataFile("ham.db")), "template");              // renamed: absent before
    EXPECT_FALSE(QFileInfo::exists(DataFile("ham.db.init")));
    EXPECT_EQ(ReadAll(DataFile("master.dta")), "partial calls");
    EXPECT_EQ(ReadAll(DataFile("cty.dat")), "my own country file");  // kept
    EXPECT_EQ(ReadAll(DataFile("Tovo Logger.ini")), "[Configurer]\r\nOperator=K1ABC\r\n");
    // Where the user's file exists, the template is left lying beside it unchanged instead of
    // being renamed or deleted.
    EXPECT_EQ(ReadAll(DataFile("Tovo Logger.ini.init")), "[Configurer]\r\n");
    // The settings move to Tallyfeed.ini with the content of the template, not the "old name"
    // text, and the file under the former name is gone.
    EXPECT_FALSE(QFileInfo::exists(DataFile("Tallyfeeder.ini")));
    EXPECT_EQ(ReadAll(DataFile("Tallyfeed.ini")), "shipped reporter settings");

    // A second start changes nothing more: the database is not replaced by a reinstalled template.
    WriteDataFile("ham.db.init", "reinstalled template");
    TovoLoggerCommon::PutShippedFilesInPlace();
    EXPECT_EQ(ReadAll(DataFile("ham.db")), "template");
    EXPECT_EQ(ReadAll(DataFile("ham.db.init")), "reinstalled template");
}

TEST_F(StartupTest, ProgramFilesFollowANewerRelease) {
    const QString shipped = ShippedFile("Default Settings.txt");
    // Without this check a missing shipped file would read as empty, and the comparison below
    // could pass for the wrong reason.
    ASSERT_TRUE(QFileInfo::exists(shipped));
    // An older copy is replaced, a copy the user changed later is kept.
    const QString copy = WriteDataFile("Default Settings.txt", "old release");
    QFile f(copy);
    // setFileTime needs an open file. ReadWrite keeps the "old release" text, where WriteOnly
    // alone would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The age is set relative to the shipped file, one day before it, so the result does not
    // depend on when the build or the test ran.
    f.setFileTime(QFileInfo(shipped).lastModified().addDays(-1), QFileDevice::FileModificationTime);
    f.close();
    TovoLoggerCommon::PutShippedFilesInPlace();
    EXPECT_EQ(ReadAll(copy), ReadAll(shipped));

    // Writing the file again gives it the present time, later than the shipped file's, and that is
    // what marks it as the user's own edit.
    WriteDataFile("Default Settings.txt", "edited by the user");
    TovoLoggerCommon::PutShippedFilesInPlace();
    EXPECT_EQ(ReadAll(copy), "edited by the user");
}

TEST_F(StartupTest, OnlyTheFirstMissingCompanionFileIsReported) {
    QTemporaryDir folder;
    // The folder is empty, so several companions are missing, yet one box is expected: the check
    // stops at the first file it can't find.
    EXPECT_FALSE(SharedCode::CheckRequiredFiles(folder.path()));
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    const auto& box = MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Missing File");
    EXPECT_EQ(box.style, vbCritical);
    EXPECT_EQ(box.text, "Program start is aborted because necessary file is missing.\r\rThis file was installed by the "
                        "program installer.\r\rMissing file:  libtovologgertimer.so");

    // A folder of that name does not count; the next missing file is named.
    MsgBoxRecorder::Clear();
    // A directory under the library's name makes a plain existence test succeed, so this fails
    // unless the check asks for a regular file.
    QDir(folder.path()).mkdir("libtovologgertimer.so");
    EXPECT_FALSE(SharedCode::CheckRequiredFile("libtovologgertimer.so", folder.path()));
    QDir(folder.path()).rmdir("libtovologgertimer.so");
    // Opening for writing creates empty files, which is enough because the check looks for
    // presence and not content. With the first two names satisfied, the third one, keylink, is
    // reported.
    for (const QString& name : {QString("libtovologgertimer.so"), QString("libtovov5wave.so")}) {
        QFile f(folder.path() + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Drops the box from the directory case so that the count of one below belongs to the next
    // call alone.
    MsgBoxRecorder::Clear();
    EXPECT_FALSE(SharedCode::CheckRequiredFiles(folder.path()));
    ASSERT_EQ(MsgBoxRecorder::Texts().size(), 1);
    EXPECT_TRUE(MsgBoxRecorder::Texts()[0].endsWith("Missing file:  keylink"));

    // The build puts every companion beside the programs.
    MsgBoxRecorder::Clear();
    EXPECT_TRUE(SharedCode::CheckRequiredFiles(QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// ./run builds the target tovo-logger-start: a file the start-up check asks for that the target
// does not build stops a fresh clone's logger at once ("Missing file: ...").
TEST(StartFilesTest, TheRunTargetBuildsEveryFileTheStartChecks) {
    // The macro gives the path of a list with one file name per line. Skipping empty parts keeps
    // the final line break from adding an empty name.
    QFile list(QStringLiteral(TOVO_START_FILES_LIST));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << TOVO_START_FILES_LIST;
    QStringList built = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList required = SharedCode::RequiredFiles();
    // Both lists are sorted because their order carries no meaning here. Comparing whole lists
    // still catches a surplus name or a duplicate as well as a missing one.
    built.sort();
    required.sort();
    EXPECT_EQ(built, required);
}

TEST_F(StartupTest, ASecondCopyAndASecondCopyOnTheSameDatabaseAreRefused) {
    struct Case {
        const char* what;
        QString lockPath;
    };
    const Case cases[] = {
        {"program running", SharedCode::ProgramLockPath()},
        {"database in use", Platform::InstanceLock::LockPathFor(DataFile("ham.db"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgBoxRecorder::Clear();
        Platform::InstanceLock other;
        // The competing copy is a second lock object in this same process, so the lock must also
        // refuse a holder that shares its process.
        ASSERT_TRUE(other.TryLock(c.lockPath));
        EXPECT_FALSE(SharedCode::Main());
        ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Tovo Logger is already running.");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Shutting down.");
        EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);
        // The refusal has to come before the database is created: a refused start leaves no ham.db
        // and no entry window.
        EXPECT_FALSE(QFileInfo::exists(DataFile("ham.db")));
        EXPECT_EQ(SharedCode::FirstEntryWindow(), nullptr);
        // Ends the refused start too, so that nothing it had already taken carries over into the
        // next case.
        SharedCode::EndProgram();
    }
}

TEST_F(StartupTest, TheDatabaseLockFollowsTheOpenDatabase) {
    // One database lock is held at a time. Asking for the same path again succeeds, and moving to
    // other.db gives ham.db back, which a second lock object proves by taking it. While that
    // object holds it, a request for ham.db must fail.
    ASSERT_TRUE(SharedCode::HoldDatabaseLock(DataFile("ham.db")));
    EXPECT_TRUE(SharedCode::HoldDatabaseLock(DataFile("ham.db")));  // held already
    ASSERT_TRUE(SharedCode::HoldDatabaseLock(DataFile("other.db")));
    Platform::InstanceLock other;
    EXPECT_TRUE(other.TryLock(Platform::InstanceLock::LockPathFor(DataFile("ham.db"))));  // given back
    EXPECT_FALSE(SharedCode::HoldDatabaseLock(DataFile("ham.db")));
}

TEST_F(StartupTest, StoredOperatorPlaceholdersAreReplacedByTheOwnCall) {
    struct Case {
        const char* stored;
        const char* expected;
        const char* written;
    };
    const Case cases[] = {
        {"None", "W1AW", "W1AW"},
        {"QQ0QQQ", "W1AW", "W1AW"},
        {"K1ABC", "K1ABC", "K1ABC"},
    };
    // The station gets its call during the start, through the hook. The call carries "/3" on
    // purpose: None and QQ0QQQ must become W1AW, without the suffix, while a real call such as
    // K1ABC stays as stored.
    TovoLoggerCommon::gStationInitializeHook = [] { gStation->SetMyCall("W1AW/3"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetIni("Configurer", "Operator", c.stored);
        // A value from outside the settings shows that the start sets the operator itself and does
        // not keep what the previous case left.
        gOperator = "stale";
        ASSERT_TRUE(SharedCode::Main());
        EXPECT_EQ(gOperator, c.expected);
        EXPECT_EQ(Ini("Configurer", "Operator"), c.written);
        SharedCode::EndProgram();
        // Closes the handles before the next case opens the same database again.
        DBInterface::CloseLogDatabaseHandles();
    }
}

TEST_F(StartupTest, OperatingModeFollowsTheTwoRadioSettings) {
    struct Case {
        const char* so2r;
        const char* neverShow2nd;
        bool so1v, so2v;
    };
    // With SO2R False, IsNeverShow2ndWindow decides between SO1V (True) and SO2V (False). With
    // SO2R True, the mode is SO2R even though the second window is set never to show.
    const Case cases[] = {
        {"False", "True", true, false},
        {"False", "False", false, true},
        {"True", "True", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.so2r) + " " + c.neverShow2nd);
        SetIni("Configurer", "SO2R", c.so2r);
        SetIni("Configurer", "IsNeverShow2ndWindow", c.neverShow2nd);
        // Written again for each case, because the first one ends with the key removed from the
        // ini file.
        SetIni("Configurer", "TwoWindow", "True");
        ASSERT_TRUE(SharedCode::Main());
        EXPECT_EQ(gSO1V, c.so1v);
        EXPECT_EQ(gSO2V, c.so2v);
        EXPECT_EQ(gSO2R, QString(c.so2r) == "True");
        // The modes exclude one another: exactly one of the three flags may be set after a start.
        EXPECT_EQ(int(gSO1V) + int(gSO2V) + int(gSO2R), 1);
        // One radio with one VFO never shows the second window.
        EXPECT_EQ(gTwoWindow, !c.so1v);
        // In the SO1V case the stored True is deleted, not overwritten with False, so the key
        // reads as "<missing>". The other two cases keep it.
        EXPECT_EQ(Ini("Configurer", "TwoWindow"), c.so1v ? "<missing>" : "True");
        SharedCode::EndProgram();
        DBInterface::CloseLogDatabaseHandles();
    }
}

TEST_F(StartupTest, AFailedStepIsReportedWithTheLastMarkerAndTheRestSkipped) {
    OpenTrace();
    // The exception leaves the station step halfway. Its number, 13, and the marker set just
    // before the step both appear in the log line checked below.
    TovoLoggerCommon::gStationInitializeHook = [] { throw TypeMismatchError(); };
    ASSERT_TRUE(SharedCode::Main());  // the window goes on loading with what exists
    EXPECT_TRUE(ErrorLog().contains("EntryWindow (Program_Initialize - Before Station.Initialize) - 13"))
        << ErrorLog().toStdString();
    // A step's name is recorded even though the step fails, so the last name tells where the start
    // stopped. The scheduler comes later in the order and must not exist.
    EXPECT_EQ(TovoLoggerCommon::ProgramInitializeSteps().last(), "Station");
    EXPECT_EQ(gScheduler, nullptr);
    EXPECT_NE(SharedCode::FirstEntryWindow(), nullptr);
    // The trace depth must return to 0 although an exception cut the step short, or later entries
    // would be nested too deep.
    EXPECT_EQ(TovoLoggerCommon::TraceDepth(), 0);
}

TEST_F(StartupTest, TheLoggerRunsOnceOnADataFolder) {
    const QString program = QCoreApplication::applicationDirPath() + "/tovo-logger";
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    const QProcessEnvironment env = TestSupport::ProgramEnvironment(DataDir());  // boxes recorded

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    // Polls until the lock and the database file both exist, for at most 30 seconds, and gives up
    // early if the program exits. Starting the second copy sooner could let it win the lock.
    while (t.elapsed() < 30000 && first.state() == QProcess::Running &&
           !(QFileInfo::exists(DataFile("ham.db.lock")) && QFileInfo::exists(DataFile("ham.db"))))
        QThread::msleep(50);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(DataFile("ham.db")));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    // The second copy must end by itself with code 1, while the first keeps running.
    EXPECT_EQ(second.exitCode(), 1);

    // A terminate request ends the run the ordinary way: the locks are given back.
    first.terminate();
    EXPECT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_FALSE(QFileInfo::exists(DataFile("Tovo Logger.lock")));
    EXPECT_FALSE(QFileInfo::exists(DataFile("ham.db.lock")));
    TestSupport::KillProgram(first, DataDir());

    // The lock of a copy that died is taken over.
    {
        // ham.db is already there from the first run, so this time the new lock file alone tells
        // that the program has come far enough to be killed.
        QProcess crashed;
        crashed.setProcessEnvironment(env);
        crashed.start(program, {});
        ASSERT_TRUE(crashed.waitForStarted(5000));
        t.restart();
        while (t.elapsed() < 30000 && !QFileInfo::exists(DataFile("ham.db.lock"))) QThread::msleep(50);
        TestSupport::KillProgram(crashed, DataDir());
    }
    // The lock file left behind shows that the killed copy did not clean up. Main succeeding
    // afterwards is then a real takeover and not a start in a free folder.
    EXPECT_TRUE(QFileInfo::exists(DataFile("Tovo Logger.lock")));
    ASSERT_TRUE(SharedCode::Main());
}

// ---- the hidden main window ----

class RecordingMultiOp : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    // Number and sender are appended together, so equal positions in the two lists belong to the
    // same call.
    void CheckForReConnect(int stationNr, const QString& sender) override {
        reconnects << stationNr;
        senders << sender;
    }
    QStringList senders;
    QList<int> reconnects;
};

TEST_F(StartupTest, HiddenWindowShowsRotorHeadingsFromTheRotorProgram) {
    ASSERT_TRUE(SharedCode::Main());
    MainWindow* main = gMainWindow;
    // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
    // chosen port is read back for the sender.
    ASSERT_TRUE(main->BindRotorListener(0));
    const quint16 port = main->RotorWinsock->localPort();
    auto send = [&](const QByteArray& datagram) {
        QUdpSocket peer;
        peer.writeDatagram(datagram, QHostAddress::LocalHost, port);
        ASSERT_TRUE(main->RotorWinsock->waitForReadyRead(2000));  // the handler runs inside
    };
    auto* slot0 = static_cast<RotorForm*>(gRotorForms[0]);
    // The bearing the window's line points to, in whole degrees.
    auto bearing = [&] {
        const double dx = slot0->Line1->property("X2").toDouble() - slot0->Line1->property("X1").toDouble();
        // Screen Y grows downward, so this difference is turned round to make upward positive.
        // Passing dx before dy to atan2 then measures clockwise from straight up.
        const double dy = slot0->Line1->property("Y1").toDouble() - slot0->Line1->property("Y2").toDouble();
        // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder brings that to 0 to
        // 359. A line pointing left has a negative dx and dy 0, which gives -90 and so 270.
        return (qRound(std::atan2(dx, dy) * 180 / M_PI) + 360) % 360;
    };

    // Unknown rotor, all rotors not shown: ignored.
    send(QByteArray("Tower @ 123") + char(0xB0));
    EXPECT_EQ(gRotorFormManager->GetIndex("Tower"), -1);

    // Shown: a window opens at the position stored for that rotor.
    gDisplayAllRotors = true;
    // The position is stored before the datagram arrives because it is applied when the window
    // opens. Fifteen stored units make one pixel, so 1500 and 3000 become 100 and 200.
    SetIni("RotorFormTower", "Left", "1500");
    SetIni("RotorFormTower", "Top", "3000");
    send(QByteArray("Tower @ 123") + char(0xB0));
    EXPECT_EQ(gRotorFormManager->GetIndex("Tower"), 0);
    EXPECT_EQ(slot0->windowTitle(), "Tower");
    EXPECT_TRUE(slot0->isVisible());
    EXPECT_EQ(slot0->pos(), QPoint(100, 200));
    EXPECT_EQ(slot0->AziLabel->text(), "123");
    EXPECT_EQ(bearing(), 123);

    // A known rotor only turns; a bad datagram changes nothing and is logged.
    send(QByteArray("Tower @ 270") + char(0xB0));
    EXPECT_EQ(bearing(), 270);
    // One datagram has no rotor and heading at all, the other has a heading that is not a number.
    // The count of two also shows that the unknown rotor ignored earlier was not logged as an
    // error.
    send("no heading here");
    send(QByteArray("Tower @ north") + char(0xB0));
    EXPECT_EQ(bearing(), 270);
    EXPECT_EQ(ErrorLog().count("UPDClient_DataArrival"), 2) << ErrorLog().toStdString();
}

TEST_F(StartupTest, HiddenWindowPlacementNetworkPromptsAndGraphMenu) {
    // The hidden window takes its place from the entry window's settings. Left 750 becomes 50
    // pixels at fifteen units each, and the negative Top is raised to 0.
    SetIni("EntryWindow", "Top", "-600");
    SetIni("EntryWindow", "Left", "750");
    ASSERT_TRUE(SharedCode::Main());
    MainWindow* main = gMainWindow;
    EXPECT_EQ(main->pos(), QPoint(50, 0));
    // Loaded, it owns the tool windows made below its folder and sends the networked
    // computers' wake-up datagrams.
    EXPECT_EQ(WindowRegistry::Owner(), main);
    EXPECT_EQ(gDatagramSender, main);

    RecordingMultiOp multi;
    gMultiOpManager = &multi;
    // Of the three datagrams only the last may cause a reconnect: the first comes while networked
    // mode is off, and "hello" is not a station number.
    main->MultiUDPDatagramArrived("3", "127.0.0.12");  // networked mode off
    gMultiOpMode = true;
    main->MultiUDPDatagramArrived("hello", "127.0.0.12");
    main->MultiUDPDatagramArrived("3", "127.0.0.12");
    EXPECT_EQ(multi.reconnects, QList<int>{3});
    // The sender's address travels with the number.
    EXPECT_EQ(multi.senders, QStringList{"127.0.0.12"});

    const QList<QAction*> items = main->GraphMenuItems();
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items[4]->text(), "15 bars");
    // The items are addressed by position, so inserting a menu entry shifts these indexes. Item 4
    // sets the bars to 15 and item 0 the minutes to 30; both choices reach the ini file at once,
    // and items not chosen lose their check mark.
    items[4]->trigger();
    items[0]->trigger();
    EXPECT_EQ(gGraphBars, 15);
    EXPECT_EQ(gGraphMinutes, 30);
    EXPECT_TRUE(items[4]->isChecked());
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(Ini("Configurer", "GraphBars"), "15");
    EXPECT_EQ(Ini("Configurer", "GraphMinutes"), "30");

    // Text arriving for the broadcast interface is shown on the status line.
    TestSupport::StatusWindow entry;
    gEntryWindow1 = &entry;
    ASSERT_TRUE(main->UDPClient->bind(QHostAddress::LocalHost, 0));
    QUdpSocket sender;
    sender.writeDatagram("Score posted", QHostAddress::LocalHost, main->UDPClient->localPort());
    ASSERT_TRUE(main->UDPClient->waitForReadyRead(2000));
    EXPECT_EQ(entry.text, "Score posted");
    EXPECT_EQ(entry.picture, "");
    // The status window is a local object, so the global pointer has to be cleared before the test
    // returns and destroys it.
    gEntryWindow1 = nullptr;

    // Sending to a peer on this computer.
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress::LocalHost, 0));
    // The percent sign must arrive as sent, which shows that the text is not treated as a format
    // string.
    gDatagramSender->SendToIP("127.0.0.1", peer.localPort(), "PING%");
    ASSERT_TRUE(peer.waitForReadyRead(2000));
    EXPECT_EQ(peer.receiveDatagram().data(), "PING%");

    // Unloaded, it is neither.
    UnloadMainWindow();
    EXPECT_EQ(WindowRegistry::Owner(), nullptr);
    EXPECT_EQ(gDatagramSender, nullptr);
}

}  // namespace

namespace {

// A process that sleeps under the given program name (what the system reports for it).
class NamedSleeper {
public:
    // Copies the system's sleep program under the wanted name and runs it for 30 seconds, which
    // limits how long it can outlive a broken test. The constructor does not report a failed
    // start, so the test checks the process state itself.
    NamedSleeper(const QString& folder, const QString& name) {
        const QString path = folder + '/' + name;
        QFile::copy("/bin/sleep", path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process.start(path, {"30"});
        process.waitForStarted(5000);
    }
    // Waits for the child after killing it, so it is gone before the QProcess member is destroyed
    // and before the temporary folder, declared earlier in the test, is removed.
    ~NamedSleeper() {
        process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
};

// The state is checked first because waitForFinished returns false for a process that has already
// ended, which would look like a timeout.
bool EndsWithin(QProcess& p, int ms) { return p.state() == QProcess::NotRunning || p.waitForFinished(ms); }

TEST_F(StartupTest, AKeyingProgramLeftByAnEarlierRunIsEnded) {
    QTemporaryDir bin;
    NamedSleeper keylink(bin.path(), "keylink");
    // This name contains "keylink" and ends with it, so a comparison of anything less than the
    // whole name would end the wrong program.
    NamedSleeper other(bin.path(), "notkeylink");
    ASSERT_EQ(keylink.process.state(), QProcess::Running);

    // A pid file naming some other program leaves that program alone.
    WriteDataFile("keylink.pid", QByteArray::number(other.process.processId()));
    TovoLoggerCommon::CloseKeylinkWindow();
    // Running out the 200 ms is the passing result here. The pid file is removed all the same,
    // which is why it is written again for the second half.
    EXPECT_FALSE(EndsWithin(other.process, 200));
    EXPECT_FALSE(QFileInfo::exists(DataFile("keylink.pid")));

    WriteDataFile("keylink.pid", QByteArray::number(keylink.process.processId()));
    TovoLoggerCommon::CloseKeylinkWindow();
    EXPECT_TRUE(EndsWithin(keylink.process, 3000));
}

TEST_F(StartupTest, ARunningRotorProgramIsClosed) {
    const QString program = QCoreApplication::applicationDirPath() + "/tovorotor";
    if (!QFileInfo(program).isExecutable()) TOVO_SKIP_WITHOUT_PEER() << "no rotor program in this build";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The rotor program gets this test's data folder, so its lock file appears where the loop
    // below looks for it. The offscreen platform lets it run without a display.
    env.insert("TOVO_LOGGER_HOME", DataDir());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TOVO_TESTING", "1");
    QProcess rotor;
    rotor.setProcessEnvironment(env);
    rotor.start(program, {});
    ASSERT_TRUE(rotor.waitForStarted(5000));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && rotor.state() == QProcess::Running && !QFileInfo::exists(DataFile("TovoRotor.lock")))
        QThread::msleep(20);
    ASSERT_EQ(rotor.state(), QProcess::Running);

    TovoLoggerCommon::CloseRotorWindow();
    // An EXPECT and not an ASSERT, so that a program which ignores the request is still killed and
    // waited for below instead of being left running.
    EXPECT_TRUE(EndsWithin(rotor, 10000));
    if (rotor.state() != QProcess::NotRunning) rotor.kill();
    rotor.waitForFinished(3000);
}

}  // namespace

namespace {

TEST_F(StartupTest, AnInstalledEntryWindowIsLoadedAfterTheChecks) {
    QString databaseSeen;
    auto* entry = new QWidget;
    SharedCode::gLoadFirstEntryWindowHook = [&]() -> QWidget* {
        // Copies the database name at the moment the loader is called, which proves that the name
        // was settled before the entry window is loaded.
        databaseSeen = DBInterface::gDatabaseName;
        entry->show();
        return entry;
    };
    ASSERT_TRUE(SharedCode::Main());
    EXPECT_EQ(QFileInfo(databaseSeen).fileName(), "ham.db");
    EXPECT_EQ(SharedCode::FirstEntryWindow(), entry);
    EXPECT_TRUE(TovoLoggerCommon::ProgramInitializeSteps().isEmpty());  // the entry window's own to run
    SharedCode::EndProgram();

    // A loader that shows nothing still leaves a window to end the program by.
    SharedCode::gLoadFirstEntryWindowHook = []() -> QWidget* { return nullptr; };
    ASSERT_TRUE(SharedCode::Main());
    ASSERT_NE(SharedCode::FirstEntryWindow(), nullptr);
    EXPECT_TRUE(SharedCode::FirstEntryWindow()->isVisible());
    EXPECT_NE(gMainWindow, nullptr);
}

}  // namespace
