// The operator's window arrangement and the About window, reached from the entry window's
// menus of the started program: Tools > Save/Restore Window Positions keep one layout file per
// operator, Help > About shows the program and station.

#include <gtest/gtest.h>

#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "windows/about_window.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "windows/log_window.h"
#include "platform/msg_box.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using Platform::MsgBoxRecorder;

// Notes an About window being shown.
class SplashWatch : public QObject {
public:
    // Once set it stays true even after the window has gone, so it can be read when the start is
    // over.
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The match is by object name, so it needs no pointer to a window that does not exist when
        // the watch begins.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("About")) shown = true;
        // False lets the event go on to its receiver; true would swallow it and disturb the start
        // being watched.
        return false;
    }
};

// Runs the real start through SharedCode::Main() and then drives the windows by their menu
// actions. SetUp installs the hooks the start uses, keeps what the splash watch saw and opens the
// log window. TearDown puts the hooks, the operator and the paths back, because these globals
// outlive a test.
class WindowLayoutWalk : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
        EntryWiring::Install();
        // The splash shows while the first window loads.
        SplashWatch watch;
        // A filter on the application object sees the events of its widgets, including ones
        // created later, which is how a window born inside Main() is noticed.
        qApp->installEventFilter(&watch);
        const bool started = SharedCode::Main();
        qApp->removeEventFilter(&watch);
        aboutDuringLoad = watch.shown;
        // A failed ASSERT in SetUp skips the test body, but TearDown still runs, so it has to cope
        // with a start that went only part of the way.
        ASSERT_TRUE(started);
        w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        ASSERT_NE(w, nullptr);
        w->show();
        log = LogWindow::ShowLog();
        ASSERT_NE(log, nullptr);
        QCoreApplication::processEvents();
        // Boxes recorded during the start are dropped, so a test that expects none counts just its
        // own.
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gOperator.clear();
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryKeyTargets = EntryKeyTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        TovoLoggerCommon::ResetTrace();
        gIniFilePath.clear();
        gTwoWindow = false;
        MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    // trigger() runs the connected slots before it returns, so the menu command is finished, modal
    // window included, when Click() comes back.
    void Click(const char* item) { w->MenuItem(QString::fromLatin1(item))->trigger(); }

    // Reads the layout file with an outside INI program, so a mistake shared by the program's own
    // writer and reader would still show. Failures come back as marker texts in angle brackets,
    // which match no expected value.
    static QString Crudini(const QString& file, const QString& section, const QString& key) {
        QProcess p;
        p.start("crudini", {"--get", file, section, key});
        if (!p.waitForFinished(10000)) return "<crudini did not finish>";
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : "<missing>";
    }

    // Places both windows; the entry window keeps its size, which its controls decide.
    void Arrange(QRect logGeometry, QPoint entryPlace) {
        log->showNormal();
        // setGeometry() places the area inside the frame, while move() places the frame itself.
        // The log's x() and y() may therefore differ from the numbers given here.
        log->setGeometry(logGeometry);
        w->move(entryPlace);
        QCoreApplication::processEvents();
    }

    // What Help > About showed, read while it is open, then closed with its OK button.
    struct AboutSeen {
        int heightTwips = 0;
        QString call, versionBlock, dataLines;
    };
    AboutSeen OpenAbout() {
        AboutSeen seen;
        // The shot is queued before the click because Click() does not return while the modal
        // window is open. The window's own event loop then runs the lambda, so the locals captured
        // by reference are still alive.
        QTimer::singleShot(0, [&] {
            auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
            if (!about) return;
            seen.heightTwips = SharedCode::PixelsToTwips(about->height());
            seen.call = about->Label4->text();
            seen.versionBlock = about->Label1[1]->text();
            seen.dataLines = about->Label2->text();
            QTest::mouseClick(about->Command1[0], Qt::LeftButton);
        });
        Click("mnu_HelpAbout");
        return seen;
    }

    EntryWindow* w = nullptr;
    QWidget* log = nullptr;
    bool aboutDuringLoad = false;
};

TEST_F(WindowLayoutWalk, EachOperatorSavesAndRestoresHisOwnArrangement) {
    if (QStandardPaths::findExecutable("crudini").isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "crudini is not installed";
    const QSize entrySize = w->size();
    gOperator = "K1ABC";
    // In the file these pixels become twips at 15 to the pixel: a log of 600 x 300 gives 9000 and
    // 4500, and the entry window at 200, 400 gives Left 3000 and Top 6000.
    Arrange({30, 45, 600, 300}, {200, 400});
    Click("mnu_ToolsSaveWindowPositions");

    // The operator's file name is the INI path, a space and his call.
    const QString file = gIniFilePath + " K1ABC";
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    // Top and Left are those of the frame, as the toolkit's move() takes them.
    const QString twips[][3] = {
        {"Log", "Top", QString::number(log->y() * 15)},
        {"Log", "Left", QString::number(log->x() * 15)},
        {"Log", "Height", "4500"},
        {"Log", "Width", "9000"},
        {"Log", "WindowState", "0"},
        {"Log", "IsOpen", "True"},
        {"EntryWindow", "Top", "6000"},
        {"EntryWindow", "Left", "3000"},
        {"EntryWindow", "Height", QString::number(entrySize.height() * 15)},
        {"EntryWindow", "Width", QString::number(entrySize.width() * 15)},
        {"EntryWindow", "WindowState", "0"},
        {"EntryWindow", "IsOpen", "True"},
        {"InfoWindow", "IsOpen", "False"},
    };
    for (const auto& row : twips) EXPECT_EQ(Crudini(file, row[0], row[1]), row[2]) << row[0].toStdString() << "/" << row[1].toStdString();

    // Moved away, then back with Restore.
    // Moved where it still shows whole on the bare 800 x 600 test screen, frame included.
    Arrange({290, 20, 500, 250}, {10, 10});
    Click("mnu_ToolsRestoreWindowPositions");
    EXPECT_EQ(log->geometry(), QRect(30, 45, 600, 300));
    EXPECT_EQ(w->pos(), QPoint(200, 400));
    EXPECT_EQ(w->size(), entrySize);

    // A second operator's file holds his arrangement; each gets his own back.
    gOperator = "W2XYZ";
    Arrange({290, 20, 500, 250}, {10, 10});
    Click("mnu_ToolsSaveWindowPositions");
    EXPECT_EQ(Crudini(gIniFilePath + " W2XYZ", "Log", "Left"), QString::number(log->x() * 15));
    // Changing gOperator moves nothing by itself; the windows still stand where W2XYZ put them, so
    // the match below can come only from the restore.
    gOperator = "K1ABC";
    Click("mnu_ToolsRestoreWindowPositions");
    EXPECT_EQ(log->geometry(), QRect(30, 45, 600, 300));
    EXPECT_EQ(w->pos(), QPoint(200, 400));
    gOperator = "W2XYZ";
    Click("mnu_ToolsRestoreWindowPositions");
    EXPECT_EQ(log->geometry(), QRect(290, 20, 500, 250));
    EXPECT_EQ(w->pos(), QPoint(10, 10));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty()) << MsgBoxRecorder::Texts().join("|").toStdString();
}

TEST_F(WindowLayoutWalk, HelpAboutShowsTheProgramAndStationAndIsShorterWithoutTheLog) {
    EXPECT_TRUE(aboutDuringLoad) << "the About window is the splash of the start";
    EXPECT_FALSE(SharedCode::IsFormLoaded("About")) << "and is gone once the entry window is loaded";
    const AboutSeen withLog = OpenAbout();
    EXPECT_EQ(withLog.call, gStation->MyCall());
    EXPECT_TRUE(withLog.versionBlock.startsWith(CommonWithVemb::VersionString())) << withLog.versionBlock.toStdString();
    // An empty data folder has no partial-call file, and its log no country-file date yet.
    EXPECT_TRUE(withLog.dataLines.contains("Master.DTA is missing.")) << withLog.dataLines.toStdString();
    EXPECT_TRUE(withLog.dataLines.contains("Using CTYDAT dated: ")) << withLog.dataLines.toStdString();

    LogWindow::UnloadLog();
    QCoreApplication::processEvents();
    // Without this guard a log that stayed open would give two equal heights, and the failure
    // below would point at the wrong cause.
    ASSERT_FALSE(SharedCode::IsFormLoaded("Log"));
    const AboutSeen withoutLog = OpenAbout();
    // Heights are whole pixels turned into twips, so 2600 cannot be met exactly: 173 pixels make
    // 2595 and 174 make 2610. The tolerance of 15 is one pixel.
    EXPECT_NEAR(withLog.heightTwips - withoutLog.heightTwips, 2600, 15);
    EXPECT_FALSE(SharedCode::IsFormLoaded("About"));
}

}  // namespace
