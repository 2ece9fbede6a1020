#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "core/globals.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "platform/file_dialog.h"
#include "platform/ini_file.h"
#include "platform/window_placement.h"
#include "tests/support/program_state_fixture.h"

using namespace SharedCode;

namespace {

class WindowPersistenceTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        gIniFilePath = DataFile("Tovo Logger.ini");
    }
    void TearDown() override {
        gIniFilePath.clear();
        ProgramStateTest::TearDown();
    }
    QString Ini(const QString& section, const QString& key) {
        return Platform::IniFile(gIniFilePath).Read(section, key, "<none>");
    }
};

TEST_F(WindowPersistenceTest, GeometryRoundTripsInTwips) {
    QWidget w;
    w.setObjectName("Log");
    w.setGeometry(120, 80, 400, 300);
    SaveWindowPosition(&w, " 1");
    SaveWindowSize(&w, " 1");
    SaveWindowState(&w, " 1");
    EXPECT_EQ(Ini("Log 1", "Left"), QString::number(w.x() * 15));
    EXPECT_EQ(Ini("Log 1", "Width"), "6000");
    EXPECT_EQ(Ini("Log 1", "WindowState"), "0");

    QWidget other;
    other.setObjectName("Log");
    other.setGeometry(0, 0, 50, 50);
    RestoreWindowSize(&other, " 1");
    RestoreWindowPosition(&other, " 1");
    EXPECT_EQ(other.width(), 400);
    EXPECT_EQ(other.height(), 300);
    EXPECT_EQ(other.x(), w.x());
}

TEST_F(WindowPersistenceTest, MaximisedWindowKeepsItsNormalGeometry) {
    QWidget w;
    w.setObjectName("Score");
    w.setWindowState(Qt::WindowMaximized);
    SaveWindowPosition(&w);
    SaveWindowSize(&w);
    EXPECT_EQ(Ini("Score", "Top"), "<none>");
    EXPECT_EQ(Ini("Score", "Height"), "<none>");
}

TEST_F(WindowPersistenceTest, PositionOffEveryScreenComesBackIntoView) {
    Platform::IniFile ini(gIniFilePath);
    ini.Write("Band", "Left", "-30000");
    QWidget w;
    w.setObjectName("Band");
    w.move(10, 20);
    RestoreWindowPosition(&w);
    EXPECT_GE(w.x() * 15, MonitorMinLeft());
    EXPECT_EQ(w.y(), 20) << "a missing Top keeps the current one";
}

// A window opened for the first time shows its content, wholly on the screen and clear of the
// other windows' menu bars; once the operator's layout is stored, it decides.
TEST_F(WindowPersistenceTest, FirstOpeningShowsTheContentClearOfOtherMenuBars) {
    QWidget entry;
    entry.setObjectName("EntryWindow");
    auto* entryLayout = new QVBoxLayout(&entry);
    auto* bar = new QMenuBar(&entry);
    bar->addMenu("File");
    entryLayout->setMenuBar(bar);
    entryLayout->addWidget(new QLabel("entry"));
    entry.setGeometry(0, 0, 400, 300);
    entry.show();
    const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    ASSERT_FALSE(barRect.isEmpty());

    QWidget log;
    log.setObjectName("Log");
    auto* content = new QLabel("content");
    content->setMinimumSize(320, 200);
    (new QVBoxLayout(&log))->addWidget(content);
    log.setGeometry(0, 0, 100, 25);  // what a window never shown may report
    RestoreWindowPosition(&log);
    RestoreWindowSize(&log);
    log.show();
    const QRect screen = log.screen()->availableGeometry();
    EXPECT_GE(log.width(), log.minimumSizeHint().width());
    EXPECT_GE(log.height(), log.minimumSizeHint().height());
    EXPECT_TRUE(screen.contains(log.frameGeometry())) << log.x() << "," << log.y();
    EXPECT_FALSE(log.frameGeometry().intersects(barRect));

    Platform::IniFile ini(gIniFilePath);
    for (const auto& [key, value] : {std::pair{"Top", "1500"}, {"Left", "3000"}, {"Width", "6000"}, {"Height", "4500"}})
        ini.Write("Log", key, value);
    QWidget again;
    again.setObjectName("Log");
    RestoreWindowPosition(&again);
    RestoreWindowSize(&again);
    EXPECT_EQ(again.geometry(), QRect(200, 100, 400, 300));
}

// On a small screen every place for a new window covers some menu bar: it goes where it covers
// the fewest controls kept clear, and where it is exactly as wide as the room beside them that
// is flush with the screen's right edge (not a step short of it, over their last pixels).
TEST_F(WindowPersistenceTest, AWindowAsWideAsTheRoomLeftGoesFlushWithTheRightEdge) {
    QWidget probe;
    const QRect screen = probe.screen()->availableGeometry();
    const int keeperWidth = 515;  // its frame ends off the steps of a coarse search
    QWidget entry;
    entry.setObjectName("EntryWindow");
    entry.setGeometry(screen.left(), screen.top(), keeperWidth, screen.height() / 2);
    auto* boxes = new QLineEdit(&entry);
    boxes->setGeometry(0, 0, keeperWidth, screen.height() / 2);
    entry.show();
    Platform::KeepClear(boxes);
    const QSize extra = entry.frameGeometry().size() - entry.size();
    const QRect boxesRect(boxes->mapToGlobal(QPoint(0, 0)), boxes->size());
    // A tool window beside it, its menu bar across the right column half way down.
    QWidget tool;
    tool.setObjectName("Log");
    auto* toolLayout = new QVBoxLayout(&tool);
    auto* bar = new QMenuBar(&tool);
    bar->addMenu("Help");
    toolLayout->setMenuBar(bar);
    toolLayout->addWidget(new QLabel("log"));
    const int room = screen.right() - entry.frameGeometry().right();
    tool.setGeometry(entry.frameGeometry().right() + 1, screen.top() + screen.height() / 2, room - extra.width(), 100);
    tool.show();

    QWidget form;
    form.setObjectName("DigitalInterface");
    // Exactly as wide as the room, and tall enough to meet that bar anywhere.
    const QSize size(room - extra.width(), screen.height() / 2 + 40);
    form.setMinimumSize(size);
    PlaceNear(&form, size, QPoint(entry.frameGeometry().right() + 1, screen.top()));
    const QRect frame(form.pos(), form.size() + extra);
    EXPECT_EQ(frame.left(), entry.frameGeometry().right() + 1);
    EXPECT_FALSE(frame.intersects(boxesRect)) << frame.x() << "," << frame.y();
    EXPECT_TRUE(screen.contains(frame));
}

// A window left where the screen is now too small for it (a larger screen, a second monitor
// gone) comes back whole, its right and bottom edges too, at its own size where that fits; a
// stored place that still fits is kept. Position and size are restored in either order.
TEST_F(WindowPersistenceTest, RestoredWindowShowsWholeOnTheScreen) {
    QWidget shown;  // a window on the screen, whose frame tells what the window system adds
    shown.setGeometry(0, 0, 100, 100);
    shown.show();
    const QRect screen = shown.screen()->availableGeometry();
    const struct {
        const char* what;
        QRect stored, expected;  // the inner geometry; expected empty: wholly on the screen, size kept
    } cases[] = {
        {"a place that fits", QRect(100, 80, 300, 200), QRect(100, 80, 300, 200)},
        {"past the right and bottom edges", QRect(screen.width() - 200, screen.height() - 100, 400, 300), {}},
        {"past the left and top edges", QRect(-500, -400, 400, 300), {}},
        {"larger than the screen", QRect(300, 200, screen.width() + 200, screen.height() + 100), {}},
    };
    for (const bool sizeFirst : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sizeFirst ? ", size restored first" : ", place restored first"));
            Platform::IniFile ini(gIniFilePath);
            ini.Write("DigitalInterface1", "Left", QString::number(c.stored.x() * 15));
            ini.Write("DigitalInterface1", "Top", QString::number(c.stored.y() * 15));
            ini.Write("DigitalInterface1", "Width", QString::number(c.stored.width() * 15));
            ini.Write("DigitalInterface1", "Height", QString::number(c.stored.height() * 15));
            QWidget w;
            w.setObjectName("DigitalInterface1");
            w.setGeometry(10, 10, 640, 480);  // its size before the layout is read
            if (sizeFirst) RestoreWindowSize(&w);
            RestoreWindowPosition(&w);
            if (!sizeFirst) RestoreWindowSize(&w);
            const QRect frame(w.pos(), w.size() + (shown.frameGeometry().size() - shown.size()));
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            if (!c.expected.isEmpty()) EXPECT_EQ(w.geometry(), c.expected);
            else if (c.stored.width() <= screen.width() - 8) EXPECT_EQ(w.size(), c.stored.size());
            else EXPECT_GE(w.width() * 2, screen.width()) << "as large as the screen allows";
        }
}

TEST_F(WindowPersistenceTest, OpenFlagIsExactlyTrue) {
    EXPECT_FALSE(WasWindowOpen("Log"));
    SaveWindowIsOpen(true, "Log");
    EXPECT_TRUE(WasWindowOpen("Log"));
    Platform::IniFile(gIniFilePath).Write("Log", "IsOpen", "true");
    EXPECT_FALSE(WasWindowOpen("Log"));
}

TEST_F(WindowPersistenceTest, ChosenFontIsRestoredNextTime) {
    QLineEdit edit;
    QFont f("Monospace", 14);
    f.setStrikeOut(true);
    Platform::FileDialogRecorder::QueueFont(f);
    ASSERT_TRUE(ChooseFont(&edit, "Log Font"));
    EXPECT_EQ(Ini("Log Font", "FontStrikethru"), "True");
    QLineEdit later;
    RestoreFont(&later, "Log Font");
    EXPECT_TRUE(later.font().strikeOut());
    EXPECT_EQ(later.font().pointSizeF(), 14);
    EXPECT_FALSE(ChooseFont(&later, "Log Font")) << "cancelled: nothing changes";
}

TEST_F(WindowPersistenceTest, LoadedFormsByNameAndRadio) {
    EXPECT_FALSE(IsFormLoaded("Log"));
    QWidget map1, map2;
    map1.setObjectName("GraphicalBandMap");
    map1.setProperty("RadioNr", 1);
    map2.setObjectName("GraphicalBandMap");
    map2.setProperty("RadioNr", 2);
    EXPECT_TRUE(IsFormLoaded("GraphicalBandMap"));
    EXPECT_FALSE(IsFormLoaded("graphicalbandmap"));
    EXPECT_EQ(FindLoadedForm("GraphicalBandMap", " 2 "), &map2);
    EXPECT_FALSE(IsFormLoadedForRadio("GraphicalBandMap", "3"));
    EXPECT_FALSE(IsFormVisible("GraphicalBandMap"));
}

// Loaded windows are known without a walk over every widget: a window made, a widget made
// without a parent and then put inside another, one taken out to be a window of its own, a
// window put inside another, and windows deleted (also from their own destroyed signal).
TEST_F(WindowPersistenceTest, LoadedFormsFollowWindowsMadeMovedAndDeleted) {
    EXPECT_FALSE(IsFormLoaded("Probe"));
    auto* host = new QWidget;
    host->setObjectName("Host");
    auto* probe = new QWidget;
    probe->setObjectName("Probe");
    EXPECT_EQ(FindLoadedForm("Probe", {}), probe);
    probe->setParent(host);
    EXPECT_FALSE(IsFormLoaded("Probe")) << "inside another window it is no window";
    probe->setParent(nullptr);
    EXPECT_EQ(FindLoadedForm("Probe", {}), probe);
    auto* child = new QWidget(host);
    child->setObjectName("Child");
    EXPECT_FALSE(IsFormLoaded("Child"));
    child->setWindowFlags(Qt::Window);
    EXPECT_EQ(FindLoadedForm("Child", {}), child);
    bool loadedWhileDying = true;
    QObject::connect(probe, &QObject::destroyed, [&] { loadedWhileDying = IsFormLoaded("Probe"); });
    delete probe;
    EXPECT_TRUE(loadedWhileDying) << "as the toolkit's own list says while the window goes";
    EXPECT_FALSE(IsFormLoaded("Probe"));
    delete host;
    EXPECT_FALSE(IsFormLoaded("Host"));
    EXPECT_FALSE(IsFormLoaded("Child"));
    // The same windows as the toolkit's walk finds, in any order.
    QList<QWidget*> watched = WindowRegistry::LoadedWindows(), walked;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() != Qt::Desktop) walked << w;
    std::sort(watched.begin(), watched.end());
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(watched, walked);
}

// A dialog registered by name runs modally over the window that asks for it, and is gone when
// it closes; the owner below the windows' folder is whatever window named itself, while it lives.
TEST_F(WindowPersistenceTest, RegisteredDialogRunsModallyOverItsAskerAndOwnerFollowsItsWindow) {
    QWidget asker;
    QPointer<QDialog> made;
    QWidget* parentWhileShown = nullptr;
    bool modalWhileShown = false;
    WindowRegistry::Register("TestDialog", [&]() -> QWidget* {
        made = new QDialog;
        made->setObjectName("TestDialog");
        QTimer::singleShot(0, made, [&] {
            parentWhileShown = made->parentWidget();
            modalWhileShown = made->isModal() && made->isVisible();
            made->reject();
        });
        return made;
    });
    EXPECT_TRUE(WindowRegistry::Exec("TestDialog", &asker));
    EXPECT_EQ(parentWhileShown, &asker);
    EXPECT_TRUE(modalWhileShown);
    EXPECT_TRUE(made.isNull());
    EXPECT_FALSE(WindowRegistry::Exec("NoSuchDialog", &asker));
    WindowRegistry::Register("TestDialog", nullptr);

    {
        QWidget owner;
        WindowRegistry::SetOwner(&owner);
        EXPECT_EQ(WindowRegistry::Owner(), &owner);
    }
    EXPECT_EQ(WindowRegistry::Owner(), nullptr);
}

}  // namespace
