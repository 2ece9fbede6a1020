/*
 * Exercises saving and restoring named window arrangements, and the monitor limits used when
 * windows are placed. A suffix such as " K1ABC" is appended to the main ini path, so each
 * arrangement has a file of its own. Tests fill that file by a real save or key by key, restore
 * it, and then check geometry, visibility, message boxes and the requests made to other
 * subsystems. Those requests reach a fake, registered before each test and removed after it, that
 * answers with plain widgets. Positions and sizes are stored in twips, 15 to a pixel.
 */
#include "core/window_layouts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <memory>
#include <type_traits>

#include "core/globals.h"
#include "platform/min_max.h"
#include "core/settings_store.h"
#include "core/window_persistence.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using Platform::MsgBoxRecorder;

// Windows of other subsystems as the layouts see them: made on request, and every request noted.
class FakeServices : public WindowLayoutServices {
public:
    // Owns the widgets handed out as raw pointers. They stay valid while the vector grows, because
    // only the unique_ptrs move; clearing the vector deletes them.
    std::vector<std::unique_ptr<QWidget>> made;
    // Kept in order of arrival, so a test can check the sequence of requests as well as their
    // presence.
    QStringList calls;

    // The object name and the RadioNr property are what a later lookup matches. The widget is left
    // hidden, and a radioNr of 0 leaves the property unset.
    QWidget* Make(const QString& name, int radioNr) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        if (radioNr) w->setProperty("RadioNr", radioNr);
        w->resize(200, 100);
        made.push_back(std::move(w));
        return made.back().get();
    }
    QWidget* Find(const QString& name, int radioNr) {
        return SharedCode::FindLoadedForm(name, radioNr ? QString::number(radioNr) : QString());
    }
    QWidget* Show(const QString& name, int radioNr) {
        // Looks before making, so a window the test has already opened is reused and no second one
        // with the same name and radio appears.
        QWidget* w = Find(name, radioNr);
        if (!w) w = Make(name, radioNr);
        w->show();
        return w;
    }

    // Returns the window without showing it. A test that finds such a window visible has therefore
    // proved that the restore itself showed it.
    QWidget* LoadWindow(const QString& name) override {
        calls << "load " + name;
        QWidget* w = Find(name, 0);
        return w ? w : Make(name, 0);
    }
    QWidget* ShowDigitalWindow(int n) override {
        calls << QStringLiteral("digital %1").arg(n);
        return Show(n == 1 ? "DigitalInterface" : "DigitalIo2", 0);
    }
    // Has no window to return; the note in the list is its whole effect, and the tests count how
    // often it appears.
    void ReloadEntryButtons() override { calls << "buttons"; }
    QWidget* ShowBandMap(int n) override {
        calls << QStringLiteral("bandmap %1").arg(n);
        return Show("GraphicalBandMap", n);
    }
    QWidget* ShowSecondEntryWindow() override {
        calls << "entry 2";
        return Show("EntryWindow", 2);
    }
};

class WindowLayoutsTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        SaveAndRestoreAllWindows::SetServices(&services);
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The layouts hold the address of a member of this fixture, so it is withdrawn before the
        // widgets and the fixture go away.
        SaveAndRestoreAllWindows::SetServices(nullptr);
        windows.clear();
        services.made.clear();
        // A global that outlives the test; several tests set it to false, and the next one must
        // not inherit that.
        gSO1V = true;
        MsgBoxRecorder::Clear();
        SettingsFixture::TearDown();
    }

    // A shown program window at a known place.
    QWidget* Window(const QString& name, QRect geometry, int radioNr = 0) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        // Stored as text here but as a number by the fake's Make, so lookups by radio have to
        // match both forms.
        if (radioNr) w->setProperty("RadioNr", QString::number(radioNr));
        w->setGeometry(geometry);
        w->show();
        windows.push_back(std::move(w));
        return windows.back().get();
    }

    // A key of a layout file as an outside reader of ini files sees it.
    static QString Crudini(const QString& file, const QString& section, const QString& key) {
        QProcess p;
        p.start("crudini", {"--get", file, section, key});
        // A program that cannot start or hangs yields its own text, so a failed comparison shows
        // that cause and not a missing key.
        if (!p.waitForFinished(10000)) return "<crudini did not finish>";
        // Any non-zero exit code counts as a missing key. Trimming drops the line end that follows
        // the printed value.
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : "<missing>";
    }
    static void SkipWithoutCrudini() {
        if (QStandardPaths::findExecutable("crudini").isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "crudini is not installed";
    }

    static void WriteLayout(const QString& suffix, const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(gIniFilePath + suffix).Write(section, key, value);
    }

    FakeServices services;
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(WindowLayoutsTest, EachOperatorGetsHisOwnArrangementBack) {
    SkipWithoutCrudini();
    // A skip raised inside a helper leaves only that helper, so the test body has to return by
    // itself.
    if (IsSkipped()) return;
    QWidget* log = Window("Log", {30, 45, 400, 300});
    // Both wholly on the bare 800 x 600 test screen: a restored window is pulled in whole.
    QWidget* entry = Window("EntryWindow", {280, 60, 500, 200}, 1);
    SaveAndRestoreAllWindows::SaveAllWindowPositions(" K1ABC");

    const QString file = gIniFilePath + " K1ABC";
    ASSERT_TRUE(QFile::exists(file));
    struct Expect {
        const char* section;
        const char* key;
        QString value;
    };
    // Top and Left are those of the frame, as the toolkit's move() takes them.
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    // Sizes are exact multiples: 300 x 15 = 4500 and 400 x 15 = 6000 for the log, 200 x 15 = 3000
    // and 500 x 15 = 7500 for the entry window. Top and Left are computed from the live window
    // because a frame may shift them.
    const Expect rows[] = {
        {"Log", "Top", twips(log->y())},     {"Log", "Left", twips(log->x())},
        {"Log", "Height", "4500"},           {"Log", "Width", "6000"},
        {"Log", "WindowState", "0"},         {"Log", "IsOpen", "True"},
        {"EntryWindow", "Top", twips(entry->y())}, {"EntryWindow", "Left", twips(entry->x())},
        {"EntryWindow", "Height", "3000"},   {"EntryWindow", "Width", "7500"},
        {"EntryWindow", "IsOpen", "True"},
        // Windows not loaded, and the outside engines, are saved as not open.
        {"InfoWindow", "IsOpen", "False"}, {"GraphicalBandMap 2", "IsOpen", "False"},
        {"EntryWindow2", "IsOpen", "False"}, {"RTTY Engine 1", "IsOpen", "False"},
        {"PSKEngine2", "IsOpen", "False"},
    };
    for (const Expect& r : rows) EXPECT_EQ(Crudini(file, r.section, r.key), r.value) << r.section << "/" << r.key;
    // A window that is not loaded has no geometry to store, so the key is absent and not zero.
    EXPECT_EQ(Crudini(file, "InfoWindow", "Top"), "<missing>");

    // A second operator arranges the windows his way.
    log->setGeometry(300, 300, 250, 150);
    entry->setGeometry(20, 20, 600, 220);
    SaveAndRestoreAllWindows::SaveAllWindowPositions(" W2XYZ");

    // The first arrangement is read only after the second was saved, which shows that the second
    // save left the first file alone.
    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" K1ABC");
    EXPECT_EQ(log->geometry(), QRect(30, 45, 400, 300));
    EXPECT_EQ(entry->geometry(), QRect(280, 60, 500, 200));
    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" W2XYZ");
    EXPECT_EQ(log->geometry(), QRect(300, 300, 250, 150));
    EXPECT_EQ(entry->geometry(), QRect(20, 20, 600, 220));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(WindowLayoutsTest, RestoreOpensClosesAndPlacesTheRadioAndDigitalWindows) {
    // The box text serves twice: an empty one also means that the first digital window is expected
    // to be visible.
    struct Case {
        const char* what;
        bool so1v;
        const char* digital1Type;
        QStringList expectedCalls;
        bool entry2Visible, bandMap2Visible;
        QString box;
    };
    const Case cases[] = {
        {"SO2V, digital configured", false, "Soundcard",
         {"digital 1", "buttons", "buttons", "load DigitalIo2", "bandmap 2", "bandmap 1", "entry 2"}, true, true, ""},
        // In SO1V the second entry window and band map 2 close; band map 1 does not care.
        {"SO1V", true, "Soundcard", {"digital 1", "buttons", "buttons", "load DigitalIo2", "bandmap 1"}, false, false, ""},
        // An interface that is not configured is named and nothing of it is placed.
        {"digital None", false, "None", {"buttons", "load DigitalIo2", "bandmap 2", "bandmap 1", "entry 2"}, true, true,
         "Digital Interface needs to be configured:\r\nchoose its TU Type under Config > Configure Ports, Mode Control, "
         "Audio, Other > Digital Modes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* section : {"DigitalInterface", "DigitalIo2", "GraphicalBandMap 1", "GraphicalBandMap 2",
                                    "EntryWindow2"})
            WriteLayout(" OP", section, "IsOpen", "True");
        // In pixels: Left 1500 / 15 = 100, Left 3000 / 15 = 200 and Width 4500 / 15 = 300, the
        // figures checked below.
        WriteLayout(" OP", "EntryWindow2", "Left", "1500");
        WriteLayout(" OP", "DigitalInterface", "Left", "3000");
        WriteLayout(" OP", "GraphicalBandMap 2", "Width", "4500");
        CommonWithVemb::SaveSetting("Digital 1 Type", c.digital1Type);
        // Both windows start at values other than the stored ones (x 10, width 100), so the later
        // checks pass only if the restore really moved and resized them.
        QWidget* entry2 = Window("EntryWindow", {10, 10, 300, 100}, 2);
        QWidget* bandMap2 = Window("GraphicalBandMap", {10, 10, 100, 100}, 2);
        gSO1V = c.so1v;
        // Emptied for each case, since the expected list is compared whole and in order.
        services.calls.clear();
        MsgBoxRecorder::Clear();

        SaveAndRestoreAllWindows::RestoreAllWindowPositions(" OP");

        EXPECT_EQ(services.calls.join(", ").toStdString(), c.expectedCalls.join(", ").toStdString());
        EXPECT_EQ(entry2->isVisible(), c.entry2Visible);
        EXPECT_EQ(bandMap2->isVisible(), c.bandMap2Visible);
        if (c.entry2Visible) {
            EXPECT_EQ(entry2->x(), 100);
        }
        if (c.bandMap2Visible) {
            EXPECT_EQ(bandMap2->width(), 300);
        }
        QWidget* digital = SharedCode::FindLoadedForm("DigitalInterface", {});
        // With type None no "digital 1" request is made, so the lookup gives null, and both sides
        // are false because a box text is expected.
        EXPECT_EQ(digital && digital->isVisible(), c.box.isEmpty());
        if (digital && digital->isVisible()) {
            EXPECT_EQ(digital->x(), 200);
        }
        EXPECT_EQ(MsgBoxRecorder::Texts().join("|"), c.box);
        // Windows of one case must be gone before the next, or lookups by name would find the old
        // ones.
        windows.clear();
        services.made.clear();
    }
}

TEST_F(WindowLayoutsTest, MissingLayoutClosesTheLayoutsOwnWindowsAndLeavesTheOthers) {
    QWidget* log = Window("Log", {40, 40, 200, 100});
    QWidget* bandMap1 = Window("GraphicalBandMap", {0, 0, 100, 100}, 1);
    QWidget* bandMap2 = Window("GraphicalBandMap", {0, 0, 100, 100}, 2);
    QWidget* entry2 = Window("EntryWindow", {0, 0, 100, 100}, 2);
    QWidget* digital = Window("DigitalInterface", {0, 0, 100, 100});
    // Rules out single-operation mode as the reason why the second band map and entry window
    // close.
    gSO1V = false;

    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" NOBODY");

    for (QWidget* w : {bandMap1, bandMap2, entry2, digital}) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->geometry(), QRect(40, 40, 200, 100));
    // Closing works on windows already loaded, without a request to the other subsystems.
    EXPECT_TRUE(services.calls.isEmpty());
    // Reading an absent layout must not create its file.
    EXPECT_FALSE(QFile::exists(gIniFilePath + " NOBODY"));
}

TEST_F(WindowLayoutsTest, ClosedBandMapIsSavedClosedAndClosedOnRestore) {
    Window("GraphicalBandMap", {0, 0, 100, 100}, 1);
    QWidget* bandMap2 = Window("GraphicalBandMap", {0, 0, 100, 100}, 2);
    // Hidden but still loaded: the saved flag follows visibility, not existence.
    bandMap2->hide();
    SaveAndRestoreAllWindows::SaveAllWindowPositions(" OP");
    EXPECT_TRUE(SharedCode::WasWindowOpen("GraphicalBandMap 1", " OP"));
    EXPECT_FALSE(SharedCode::WasWindowOpen("GraphicalBandMap 2", " OP"));

    // Opened again so that the restore has something to close; with the mode set to false, the
    // stored flag is what closes it.
    bandMap2->show();
    gSO1V = false;
    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" OP");
    EXPECT_FALSE(bandMap2->isVisible());
}

TEST_F(WindowLayoutsTest, RestoredWindowComesBackNormalOrLoadedByName) {
    // A minimised window is set back to normal before its place is applied.
    QWidget* score = Window("ScoreSummary", {50, 50, 200, 100});
    WriteLayout(" OP", "ScoreSummary", "IsOpen", "True");
    WriteLayout(" OP", "ScoreSummary", "Left", "1500");
    WriteLayout(" OP", "ScoreSummary", "WindowState", "0");
    // Minimised after the layout is written, so the stored state 0 contradicts the live one.
    score->showMinimized();
    // A window that is not loaded is loaded by its name and shown.
    WriteLayout(" OP", "InfoWindow", "IsOpen", "True");
    WriteLayout(" OP", "InfoWindow", "Top", "3000");

    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" OP");

    EXPECT_FALSE(score->isMinimized());
    EXPECT_EQ(score->x(), 100);
    QWidget* info = SharedCode::FindLoadedForm("InfoWindow", {});
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    // Stored Top 3000 / 15 = 200.
    EXPECT_EQ(info->y(), 200);
    EXPECT_TRUE(services.calls.contains("load InfoWindow"));
}

TEST_F(WindowLayoutsTest, WithoutTheirSubsystemsWindowsAreSkippedNotMade) {
    // Undoes the registration from SetUp, leaving the restore nobody to ask for windows.
    SaveAndRestoreAllWindows::SetServices(nullptr);
    gSO1V = false;
    for (const char* section : {"InfoWindow", "GraphicalBandMap 1", "EntryWindow2", "PSKEngine"})
        WriteLayout(" OP", section, "IsOpen", "True");
    SaveAndRestoreAllWindows::RestoreAllWindowPositions(" OP");
    // These are object names, not section names: "GraphicalBandMap 1" and "EntryWindow2" belong to
    // windows named GraphicalBandMap and EntryWindow. The check is for loaded windows, so one made
    // but left hidden would fail too.
    for (const char* name : {"InfoWindow", "GraphicalBandMap", "EntryWindow", "PSKEngine"})
        EXPECT_FALSE(SharedCode::IsFormLoaded(name)) << name;
}

TEST(MonitorBounds, SmallestLeftAndTopOfTheWorkAreasInTwips) {
    struct Case {
        const char* what;
        QList<QRect> areas;
        int left, top;
    };
    // With no area both limits come out as 100000. A monitor to the left gives -1280 x 15 =
    // -19200, and its top of 0 wins over the other's 30; a panel of 24 pixels gives 24 x 15 = 360.
    const Case cases[] = {
        {"no monitor", {}, 100000, 100000},
        {"one at the origin", {QRect(0, 0, 1920, 1040)}, 0, 0},
        {"one left of the main one", {QRect(0, 30, 1920, 1040), QRect(-1280, 0, 1280, 1024)}, -19200, 0},
        {"one below a top panel", {QRect(0, 24, 1920, 1040)}, 0, 360},
    };
    for (const Case& c : cases) {
        SysInfo::UpdateMonitorBounds(c.areas);
        EXPECT_EQ(gMinMonitorLeft, c.left) << c.what;
        EXPECT_EQ(gMinMonitorTop, c.top) << c.what;
    }
    // The screens of this session (one at the origin, offscreen) behind the placement bounds.
    SysInfo::UpdateMonitorBounds();
    EXPECT_EQ(SharedCode::MonitorMinLeft(), gMinMonitorLeft);
    EXPECT_EQ(SharedCode::MonitorMinTop(), gMinMonitorTop);
    // Below the no-monitor value, so at least one real screen was counted.
    EXPECT_LT(gMinMonitorLeft, 100000);
}

TEST(MonitorBounds, RemoveNullsAndMixedTypeComparisons) {
    // The nulls are added as QChar(0) because a QString built from a char literal ends at the
    // first null.
    EXPECT_EQ(SysInfo::RemoveNulls(QString("Gen") + QChar(0) + "eric" + QChar(0) + " PnP" + QChar(0)), "Generic PnP");
    EXPECT_EQ(SysInfo::RemoveNulls(""), "");
    using CommonWithVemb::MaxOf;
    using CommonWithVemb::MinOf;
    // Checked at compile time: a result of type int would cut 2.5 down to 2.
    static_assert(std::is_same_v<decltype(MaxOf(1, 2.5)), double>);
    EXPECT_DOUBLE_EQ(MaxOf(1, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(MinOf(3, 2.5), 2.5);
    EXPECT_EQ(MaxOf(-19200, 0), 0);
    EXPECT_EQ(MinOf(100000, -19200), -19200);
    EXPECT_EQ(MaxOf(4, 4), 4);
}

}  // namespace
