// The operator's way to the log-check reports: each View item, picked by keyboard, shows its
// report in the report window; an empty log says so; a report that fails is logged and shows
// nothing.

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include "contest/log_check_reports.h"
#include "core/window_persistence.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "platform/data_folder.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using LoggingRoadTest::RoadTest;

class ReportWalkTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        gContestType = "CQWPXCW";
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        delete SharedCode::FindLoadedForm("MsgForm", QString());
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    // View, then the item, by keyboard; the report window's text afterwards ("" without one).
    QString View(const char* item) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << item;
        QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(popup, nullptr) << item;
        if (!popup) return {};
        popup->setActiveAction(w->MenuItem(item));
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
        return Text();
    }
    static QPlainTextEdit* Viewer() {
        QWidget* form = SharedCode::FindLoadedForm("MsgForm", QString());
        return form ? form->findChild<QPlainTextEdit*>("MsgText") : nullptr;
    }
    static QString Text() { return Viewer() && Viewer()->window()->isVisible() ? Viewer()->toPlainText() : QString(); }
};

TEST_F(ReportWalkTest, EveryViewReportFromTheKeyboard) {
    EXPECT_EQ(View("mnu_ViewMaxRates"), DBInterface::kNoContactsText);
    // Esc closes the report and gives the keyboard back to the entry window.
    QTest::keyClick(Viewer(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }));
    EXPECT_EQ(Text(), "");

    KeyInContact("dl1abc", "5");
    now = now.addSecs(600);
    KeyInContact("k1abc", "17");
    now = now.addSecs(60);
    KeyInContact("k2abc", "3");

    struct Case {
        const char* item;
        const char* shows;
        bool fixed;
    };
    const Case cases[] = {
        {"mnu_ViewMaxRates", " Max Rates:", false},
        {"mnu_ViewOffTimes", " - Off Times >= ", false},
        {"mnu_ViewRuns", " Runs >10 QSOs:", false},
        {"mnu_ViewSuspectCalls", " Suspect Calls:", false},
        {"mnu_ViewSuspectZones", "Suspect Zones\r", false},
        {"mnu_ViewVaryingZones", "Varying Zones\r", false},
        {"mnu_ViewPassedQSOs", "Passed QSOs\r", false},
        {"mnu_ViewCrossCheck", " Cross Check:", true},
        {"mnu_UniqueCalls", "Contest Callsign: ", true},
        {"mnu_ViewNotes", " Notes:", false},
    };
    for (const Case& c : cases) {
        const QString text = View(c.item);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.shows).replace('\r', '\n'))) << c.item << ": " << text.toStdString();
        ASSERT_NE(Viewer(), nullptr);
        EXPECT_EQ(QFontInfo(Viewer()->font()).fixedPitch(), c.fixed) << c.item;
        EXPECT_EQ(Viewer()->window()->windowTitle(), text.split(QRegularExpression("[\r\n]")).first().trimmed()) << c.item;
        EXPECT_FALSE(Viewer()->window()->windowTitle().isEmpty()) << c.item;
    }
    EXPECT_TRUE(View("mnu_ViewMaxRates").contains("3 QSOs"));

    // A report that fails is written to the error log and shows nothing new.
    const QString before = Text();
    db->Execute("drop table CTYDAT");
    QFile::remove("ErrorLog.txt");
    EXPECT_EQ(View("mnu_ViewSuspectZones"), before);
    QFile log("ErrorLog.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("mnu_ViewSuspectZones_Click"));
}

// Unique Calls against the real partial-call file made from MASTER.SCP: a call the file knows is
// not listed, made-up calls logged once are, each with the logged call near it and its count.
TEST_F(ReportWalkTest, UniqueCallsAgainstTheRealMasterFile) {
    const QString shipped = Platform::ShippedDataFolder() + "/master.dta.init";
    if (!QFile::exists(shipped)) TOVO_SKIP_WITHOUT_PEER() << "no partial-call file shipped (hamradio-files missing)";
    QFile::remove(DataFile("master.dta"));
    ASSERT_TRUE(QFile::copy(shipped, DataFile("master.dta")));
    KeyInContact("k1zm", "1");
    now = now.addSecs(60);
    KeyInContact("zz9zzq", "2");
    now = now.addSecs(60);
    KeyInContact("zz9zzz", "3");
    const QString text = View("mnu_UniqueCalls");
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(lines.filter(QRegularExpression("^K1ZM ")).isEmpty()) << text.toStdString();
    // Two made-up calls, one place apart: each is listed with the other from the log.
    const QStringList made = lines.filter(QRegularExpression("^ZZ9ZZ[QZ]     - "));
    ASSERT_EQ(made.size(), 2) << text.toStdString();
    EXPECT_TRUE(made[0].startsWith("ZZ9ZZQ     -   ZZ9ZZZ(1)")) << made[0].toStdString();
    EXPECT_TRUE(made[1].startsWith("ZZ9ZZZ     -   ZZ9ZZQ(1)")) << made[1].toStdString();
}

}  // namespace
