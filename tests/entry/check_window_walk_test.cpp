// The operator's way to the check window: Window > Check opens it, typing calls into the entry
// window lists what fits from a 10,000-contact log and the partial-call file made from
// MASTER.SCP, a click on a listed call puts it into the call field, and Alt+Y and
// Alt+Shift+Y step through the list, wrapping both ways.

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "core/station_services.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "windows/log_window.h"
#include "logdb/logged_calls.h"
#include "platform/data_folder.h"
#include "tests/entry/logging_road_fixture.h"
#include "windows/check_window.h"
#include "core/station_services.h"
#include "logdb/partial_call_layout.h"
#include "tests/support/peer_skip.h"

namespace {

using LoggingRoadTest::RoadTest;

class CheckWindowWalkTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        const QString shipped = Platform::ShippedDataFolder() + "/master.dta.init";
        const QString list = "/usr/share/hamradio-files/MASTER.SCP";
        if (!QFile::exists(shipped) || !QFile::exists(list)) TOVO_SKIP_WITHOUT_PEER() << "hamradio-files missing: no partial-call file";
        QFile::remove(DataFile("master.dta"));
        ASSERT_TRUE(QFile::copy(shipped, DataFile("master.dta")));
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        calls = PartialCallLayout::ReadCallList(list);
        DBInterface::OneTransaction(*db, [&] {
            for (int i = 0; i < 10000; ++i)
                db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR) values "
                            "(datetime('2026-05-30 00:00:00', ? || ' seconds'), ?, 14025, 14, 'CW', ?)",
                            {QString::number(i * 4), Logged(i), kLogNr});
        });
        DBInterface::MarkLoggedCallsNotLoaded();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->MenuItem("mnu_WindowCheck")->trigger();
        check = CheckWindow::LoadedInstance();
        ASSERT_NE(check, nullptr);
        w->CallSign->setFocus();
    }
    void TearDown() override {
        delete check.data();
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        RoadTest::TearDown();
    }
    QString Logged(int i) const { return calls[(qsizetype(i) * 104729) % calls.size()]; }
    // Types the call into the empty call field, key by key.
    QString TypeCall(const QString& call) {
        w->CallSign->clear();
        QTest::keyClicks(w->CallSign, call);
        QCoreApplication::processEvents();
        return check->ListText();
    }
    QTextCharFormat FormatAt(const QString& text, int k = 0) {
        const qsizetype at = check->ListText().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        QTextCursor c(check->CallsText->document());
        c.setPosition(int(at + k) + 1);
        return c.charFormat();
    }

    QStringList calls;
    QPointer<SuperCheckPartial> check;
};

TEST_F(CheckWindowWalkTest, TypingClickingAndStepping) {
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->windowTitle(), "Check");

    // A logged call: first, bold and black with " - Dupe!" in red; file calls follow in blue.
    // (a logged call with neighbours in the file)
    QString dupe, text;
    auto entries = [](QString t) { return t.replace('\n', '\t').remove(" - Dupe!").remove(' ').split('\t', Qt::SkipEmptyParts); };
    for (int i = 0; i < 200 && entries(text).size() < 3; ++i) text = TypeCall(dupe = Logged(i));
    EXPECT_TRUE(text.startsWith(dupe + " - Dupe!\t")) << text.toStdString();
    EXPECT_EQ(FormatAt(dupe).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(dupe).foreground().color(), QColor(0, 0, 0));
    EXPECT_EQ(FormatAt(" - Dupe!").foreground().color(), QColor(255, 0, 0));
    const QStringList listed = entries(text);
    ASSERT_GE(listed.size(), 2) << text.toStdString();
    for (const QString& c : listed) EXPECT_TRUE(c.size() == dupe.size() || c.contains(dupe)) << c.toStdString();

    // A made-up call: "Unique", with the pattern checker's message when it has one.
    const QString unique = TypeCall("QQ0QQQQ");
    EXPECT_TRUE(unique.startsWith("Unique")) << unique.toStdString();
    const QString message = gBustedCallChecker->Checkcallsign("QQ0QQQQ", "14", "CW");
    if (message != "OK" && !message.isEmpty()) EXPECT_EQ(unique, "Unique\n" + message);

    // A click on a listed call puts it into the call field.
    TypeCall(dupe);
    const QString second = listed[1];
    const qsizetype at = check->ListText().indexOf(second, dupe.size());
    ASSERT_GT(at, 0);
    check->CallsText_Click(int(at) + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->CallSign->text(), second);

    // Alt+Y steps on, Alt+Shift+Y back; both wrap.
    TypeCall(dupe);
    const QStringList order = entries(check->ListText());
    w->SkipCheckUpdate = true;
    w->CallSign->setText(order.last());
    QTest::keyClick(w->CallSign, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(w->CallSign->text(), order.first());
    QTest::keyClick(w->CallSign, Qt::Key_Y, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->CallSign->text(), order.last());
    QTest::keyClick(w->CallSign, Qt::Key_Y, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->CallSign->text(), order[order.size() - 2]);
}

}  // namespace
