// The operator's own hands on the merged program: calls and exchanges typed with the keyboard,
// Space into the exchange and Enter to log, with every part connected as at the program's start.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTest>

#include "core/recent_contests.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/log_table_model.h"
#include "contest/new_log_dialog.h"
#include "logdb/log_window.h"
#include "platform/file_dialog.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::Numbers;
using LoggingRoadTest::RoadTest;
using LoggingRoadTest::Texts;
using Platform::MsgBoxRecorder;

class OperatorWalkTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        OpenLog("CQWPXCW");
        gContestType = "CQWPXCW";  // as the log dialog leaves it for the log it opened
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        LogWindow::ShowLog();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->CallSign->setFocus();
        QCoreApplication::processEvents();
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gEntryKeyTargets = EntryKeyTargets{};
        TovoLoggerCommon::gRecentContestsChangedHook = nullptr;
        RoadTest::TearDown();
    }

    // Keys go where the operator's focus is.
    static void Keys(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    static std::string FocusName() {
        QWidget* f = QApplication::focusWidget();
        return f ? (f->objectName() + " in " + f->window()->objectName()).toStdString() : "none";
    }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Call, Space, the received number, Enter.
    void Contact(const QString& call, const QString& number) {
        ASSERT_EQ(QApplication::focusWidget(), w->CallSign) << FocusName();
        Keys(call);
        Key(Qt::Key_Space);
        ASSERT_EQ(QApplication::focusWidget(), w->RcvNrText) << call.toStdString();
        Keys(number);
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(OperatorWalkTest, TypedContactsAreLoggedNumberedScoredAndShownInTheLogWindow) {
    Contact("dl1abc", "5");
    now = now.addSecs(40);
    Contact("k1abc", "17");

    EXPECT_EQ(Texts(Column("Call")), (QStringList{"DL1ABC", "K1ABC"}));
    EXPECT_EQ(Texts(Column("Band")), (QStringList{"14", "14"}));
    EXPECT_EQ(Texts(Column("Mode")), (QStringList{"CW", "CW"}));
    EXPECT_EQ(Numbers(Column("SentNR")), (QList<int>{1, 2}));
    EXPECT_EQ(Numbers(Column("NR")), (QList<int>{5, 17}));
    EXPECT_EQ(Numbers(Column("IsMultiplier1")), (QList<int>{1, 1}));
    ASSERT_NE(gScore, nullptr);
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 2);

    // The window is ready for the next call, and the log window follows the log.
    EXPECT_TRUE(w->CallSign->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->CallSign)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    ASSERT_TRUE(LogWindow::IsLoaded());
    EXPECT_EQ(LogWindow::Instance()->Data_Log->rowCount(), 2);

    // A dupe typed again is greyed as it is typed.
    now = now.addSecs(40);
    Keys("k1abc");
    EXPECT_EQ(w->CallColor().name(), gColorGrayText.name());
    EXPECT_TRUE(w->lbl_Dupe->isVisible());
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();

    // Logged anyway, the dupe is in the log and in the log window, though it scores nothing.
    Key(Qt::Key_Space);
    Keys("22");
    Key(Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(Texts(Column("Call")), (QStringList{"DL1ABC", "K1ABC", "K1ABC"}));
    EXPECT_EQ(Texts(Column("ContactType")).last(), "D");
    EXPECT_EQ(gScore->TotalRow()->ValidQs(), 2);
    EXPECT_EQ(LogWindow::Instance()->Data_Log->rowCount(), 3);
}

TEST_F(OperatorWalkTest, TheCabrilloFileIsWrittenFromTheFileMenuByKeyboard) {
    Contact("dl1abc", "5");
    now = now.addSecs(40);
    Contact("k1abc", "17");

    const QString path = QDir::current().absoluteFilePath("walk.log");
    Platform::FileDialogRecorder::Clear();
    Platform::FileDialogRecorder::QueueAnswer(path);
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);  // File
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_G);  // Generate Cabrillo File
    QCoreApplication::processEvents();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << MsgBoxRecorder::Texts().join(" | ").toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("START-OF-LOG:"));
    EXPECT_TRUE(lines.last().startsWith("END-OF-LOG:"));
    QStringList qsos;
    for (const QString& line : lines)
        if (line.startsWith("QSO:")) qsos << line;
    ASSERT_EQ(qsos.size(), 2);
    EXPECT_TRUE(qsos[0].contains("DL1ABC"));
    EXPECT_TRUE(qsos[1].contains("K1ABC"));
}

TEST_F(OperatorWalkTest, FileNewOpensTheLogDialogInItsNewLogMode) {
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<LogTypeSelectionDialog*>(modal)) {
            seen = dialog->windowTitle();
            dialog->reject();
        } else if (modal) {
            seen = "other: " + modal->objectName();
            modal->close();
        }
    });
    QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);                     // File
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);  // New
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.startsWith("other"));
    // Cancelled: the log stays the one that was open.
    EXPECT_EQ(gStation->CurrentContest()->name(), "CQWPXCW");
}

}  // namespace
