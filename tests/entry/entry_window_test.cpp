#include "entry/entry_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "contest/contest.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/globals.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "core/window_persistence.h"
#include "tests/support/program_state_fixture.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/hidden_main_window.h"

using Platform::MsgBoxRecorder;

namespace {

class EntryWindowTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        MsgBoxRecorder::Clear();
        EntryWindowStart::Install();
        SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
    }
    void TearDown() override {
        SharedCode::EndProgram();
        SharedCode::gLoadFirstEntryWindowHook = nullptr;
        gEntryWindowHooks = EntryWindowHooks{};
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::ForgetLastInitializedDatabase();
        gIniFilePath.clear();
        gTwoWindow = false;
        gMultiOpMode = false;
        MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }

    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(DataFile("Tovo Logger.ini")).Write(section, key, value);
    }
    QString Ini(const QString& section, const QString& key) {
        return Platform::IniFile(DataFile("Tovo Logger.ini")).Read(section, key, "<missing>");
    }

    EntryWindow* Start() {
        EXPECT_TRUE(SharedCode::Main());
        auto* w = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
        EXPECT_NE(w, nullptr);
        return w;
    }
    static EntryWindow* Second() { return dynamic_cast<EntryWindow*>(gEntryWindow2); }

    // The visible exchange fields, left to right.
    static QStringList VisibleFields(EntryWindow* w) {
        QList<QLineEdit*> shown;
        for (const QString& name : EntryWindow::ExchangeFieldNames())
            if (!w->ExchangeField(name)->isHidden()) shown << w->ExchangeField(name);
        std::sort(shown.begin(), shown.end(), [](QLineEdit* a, QLineEdit* b) { return a->x() < b->x(); });
        QStringList names;
        for (QLineEdit* f : shown) names << f->objectName();
        return names;
    }
};

// Every expected step appears, in this order (others may come between).
void ExpectInOrder(const QStringList& steps, const QStringList& expected) {
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype found = steps.indexOf(e, at);
        ASSERT_GE(found, 0) << "missing or out of order: " << e.toStdString() << "\nsteps: "
                            << steps.join(" | ").toStdString();
        at = found + 1;
    }
}

TEST_F(EntryWindowTest, StartUpRunsItsStepsInOrderAndShowsTheCurrentContestsFields) {
    SetIni("Other", "Record QSOs", "True");
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ExpectInOrder(w->Steps(),
                  {"Program_Initialize", "Station.Initialize", "mnu_EditWipe", "Start",
                   "Before Setting up 2nd Entry Window", "SetUpSecondEntryWindow", "After Setting up 2nd Entry Window",
                   "InitializeMenusAndOptions", "Before LoadRecentContests in SO2R, SO2V",
                   "Before IsShuttingDown Test. IsShutting down = False", "Before GetSettings", "After GetSettings",
                   "Setting up Keylink", "After Keylink setup", "Before LoadWindows", "LoadWindows",
                   "Show EntryWindow 1", "After LoadWindows", "After CTY.DAT check", "After SetUpMultiOp",
                   "After PlaceWindowControls", "LayoutEntryControls", "MainWindow", "After RotorWinsock.Bind"});
    // The About window is the start's splash; the keying program runs.
    EXPECT_FALSE(w->Steps().contains("skip About"));
    EXPECT_NE(gCWInt, nullptr);
    EXPECT_EQ(gEntryWindow1, static_cast<EntryWindowServices*>(w));
    EXPECT_EQ(w->RadioNr(), 1);
    EXPECT_TRUE(gIsStartupComplete);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(gMainWindow, nullptr);
    EXPECT_EQ(Ini("Other", "Record QSOs"), "<missing>");  // off, the default
    EXPECT_TRUE(w->GMTTimer->Enabled());
    EXPECT_TRUE(w->ScheduleTimer->Enabled());
    EXPECT_FALSE(w->RepeatTimer->Enabled());
    EXPECT_EQ(w->RepeatTimer->Interval(), 1800);
    EXPECT_EQ(w->RepeatTimer->Tag(), "-1");
    EXPECT_EQ(w->StatusPanels[0]->text(), "This database is for: " + gStation->MyCall());

    // General logging: RST sent and received, name and comment, in a row inside the frame.
    EXPECT_EQ(VisibleFields(w), (QStringList{"SNTText", "RCVText", "NameText", "CommentText"}));
    const int factor100 = (w->OuterWidth() - 320) * 100 / 5050;
    EXPECT_NEAR(EntryWindow::WidthOf(w->SNTText), 450 * factor100 / 100, 30);
    EXPECT_EQ(EntryWindow::Left(w->SNTText), 45);  // 50 twips on whole pixels
    EXPECT_NEAR(EntryWindow::Left(w->RCVText), w->NextControlLeft(w->SNTText), 15);
    EXPECT_EQ(w->ZUZORFrame->x(), w->CallFrame->x() + w->CallFrame->width());
    EXPECT_GE(w->CallSign->height(), w->CallSign->sizeHint().height());  // typed text never clipped
    // A picture of the window for a look by eye, when asked for.
    if (qEnvironmentVariableIsSet("TOVO_ENTRY_SCREENSHOT")) w->grab().save(qEnvironmentVariable("TOVO_ENTRY_SCREENSHOT"));
}

// The marks and small controls say what they are: "Dupe!" and "Split" whole inside the window,
// the Run / S&P mark in front of the dot it is read on, the CW speed box named by its caption
// and its tip.
TEST_F(EntryWindowTest, MarksAndSmallControlsSayWhatTheyAre) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->lbl_Dupe->show();
    w->lbl_Split->show();
    w->LayoutEntryControls();
    QWidget* client = w->lbl_Dupe->parentWidget();
    for (QLabel* mark : {w->lbl_Dupe, w->lbl_Split}) {
        SCOPED_TRACE(mark->text().toStdString());
        EXPECT_GE(mark->width(), mark->sizeHint().width());
        EXPECT_TRUE(client->rect().contains(mark->geometry()));
    }
    ASSERT_TRUE(w->RunLabel->isVisible());
    EXPECT_EQ(client->childAt(w->RunLabel->geometry().center()), w->RunLabel);
    EXPECT_FALSE(w->CWSpeed->toolTip().isEmpty());
    ASSERT_NE(w->CWSpeedLabel, nullptr);
    EXPECT_EQ(w->CWSpeedLabel->text(), "wpm");
    EXPECT_LE(w->CWSpeedLabel->fontMetrics().horizontalAdvance("wpm"), w->CWSpeedLabel->width());
    EXPECT_LE(w->CWSpeedLabel->geometry().right(), w->sendBtn[8]->x());
    EXPECT_LE(w->CWUpDown1->geometry().right(), w->CWSpeedLabel->x());
}

TEST_F(EntryWindowTest, ThePlaceholderOwnCallOpensTheStationDialogUnlessItsFileIsThere) {
    int dialogs = 0;
    gEntryWindowHooks.ChangeStation = [&](EntryWindow&) { ++dialogs; };
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    // A shipped database that carried an own call would start every new station as someone else.
    ASSERT_EQ(gStation->MyCall(), "QQ0QQQ") << "the shipped database carries an own call";
    EXPECT_EQ(dialogs, 1);
    SharedCode::EndProgram();
    WriteDataFile("I am QQ0QQQ.txt", "");
    Start();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(EntryWindowTest, AFreshStartLeavesTheOperatorInRadioOnesCallField) {
    // The station dialog of a first start takes the focus away while it is open.
    gEntryWindowHooks.ChangeStation = [](EntryWindow&) {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        dialog.exec();
    };
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(gSO2R);  // the defaults: two radios, so window 2 is shown as well
    ASSERT_NE(Second(), nullptr);
    EXPECT_TRUE(Second()->isVisible());
    for (int i = 0; i < 20 && QApplication::focusWidget() != w->CallSign; ++i) QTest::qWait(10);
    EXPECT_EQ(QApplication::activeWindow(), w);
    EXPECT_EQ(QApplication::focusWidget(), w->CallSign)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
}

TEST_F(EntryWindowTest, TwoWindowCreatesTheSecondWindowDuringTheFirstsLoad) {
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Configurer", "TwoWindow", "True");
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Second(), nullptr);
    EXPECT_EQ(Second()->RadioNr(), 2);
    EXPECT_TRUE(gTwoWindow);
    EXPECT_TRUE(Second()->isVisible());
    ExpectInOrder(w->Steps(), {"After Keylink setup", "Create EntryWindow 2", "Before LoadWindows",
                               "After PlaceWindowControls", "Show EntryWindow 2", "LayoutEntryControls"});
    // Window 2's load ends after its recent-contests marker; its clock and schedule stay off.
    EXPECT_EQ(Second()->ProgressMarker(), "Before LoadRecentContests in SO2R, SO2V");
    EXPECT_FALSE(Second()->GMTTimer->Enabled());
    EXPECT_FALSE(Second()->ScheduleTimer->Enabled());
    // A further window object while one exists is radio 2 too.
    EXPECT_EQ(TovoLoggerCommon::SecondEntryWindow(), Second());
}

TEST_F(EntryWindowTest, ClosingWindowTwoAloneReturnsToOneWindowOnRadioOne) {
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Configurer", "TwoWindow", "True");
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Second(), nullptr);
    gStation->SwapRadios();
    ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), 2);
    MsgBoxRecorder::Clear();
    EXPECT_TRUE(Second()->close());
    EXPECT_EQ(gEntryWindow2, nullptr);
    EXPECT_FALSE(gTwoWindow);
    EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 1);
    EXPECT_EQ(gStation->FocusWindowNr(), 1);
    EXPECT_EQ(Ini("Configurer", "TwoWindow"), "<missing>");  // saved as off, the default
    EXPECT_NE(Ini("EntryWindow2", "Width"), "<missing>");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());  // window 2 never asks
    EXPECT_TRUE(w->isVisible());
}

TEST_F(EntryWindowTest, ExitQuestionsForAnUnloggedCall) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    const QString unlogged =
        "You have an unlogged contact (K1ABC). Do want to log it before exiting Tovo Logger?";
    const QString reallyExit = "Do you really want to exit Tovo Logger?";

    struct Case {
        int answer;           // to the unlogged-contact question
        bool logs;            // the logging road accepts the contact
        int confirm;          // to the exit confirmation (0: not asked)
        bool closes;
    };
    const Case cases[] = {
        {vbCancel, false, 0, false},
        {vbYes, false, 0, false},  // refused: the program stays with the call in the field
        {vbNo, false, vbNo, false},
        {vbYes, true, vbYes, true},
    };
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        MsgBoxRecorder::Clear();
        w->CallSign->setText("K1ABC");
        gEntryWindowHooks.LogContact = [&, logs = c.logs](EntryWindow& window, bool resetRX, bool force) {
            EXPECT_TRUE(resetRX);
            EXPECT_FALSE(force);
            if (!logs) return false;
            ++logged;
            window.CallSign->clear();
            return true;
        };
        MsgBoxRecorder::QueueAnswer(c.answer);
        if (c.confirm) MsgBoxRecorder::QueueAnswer(c.confirm);
        EXPECT_EQ(w->close(), c.closes);
        const auto& boxes = MsgBoxRecorder::Boxes();
        ASSERT_EQ(boxes.size(), c.confirm ? 2u : 1u);
        EXPECT_EQ(boxes[0].text, unlogged);
        EXPECT_EQ(boxes[0].style, vbQuestion | vbYesNoCancel);
        if (c.confirm) {
            EXPECT_EQ(boxes[1].text, reallyExit);
            EXPECT_EQ(boxes[1].style, vbQuestion | vbYesNo);
        }
        EXPECT_EQ(gIsShuttingDown, c.closes);
        if (!c.closes) {
            EXPECT_EQ(w->CallSign->text(), "K1ABC");
        }
    }
    EXPECT_EQ(logged, 1);
}

TEST_F(EntryWindowTest, ShutDownRunsInOrderSavesTheWindowAndARestartRestoresIt) {
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Configurer", "TwoWindow", "True");
    SetIni("InfoWindow", "IsOpen", "True");
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Second(), nullptr);
    gStation->leftradio()->SetVFOAFrequency(14025.5);
    gStation->leftradio()->SetMode("CW");
    w->resize(620, 330);
    QCoreApplication::processEvents();
    const QSize size = w->size();
    const bool infoOpen = SharedCode::IsFormVisible("InfoWindow");
    w->ClearSteps();
    MsgBoxRecorder::QueueAnswer(vbYes);
    ASSERT_TRUE(w->close());
    ExpectInOrder(w->Steps(), {"QueryUnload", "CloseTovoTimers", "StopSending", "Save radios", "Save EntryWindow",
                               "Transmit off", "Open states", "Unload windows", "Unload EntryWindow 2",
                               "Keylink exit", "Unload MainWindow", "Timers off", "End"});
    EXPECT_TRUE(gIsShuttingDown);
    EXPECT_EQ(gEntryWindow2, nullptr);
    EXPECT_EQ(gMainWindow, nullptr);
    EXPECT_EQ(w->GMTTimer, nullptr);
    EXPECT_EQ(Ini("Configurer", "TwoWindow"), "True");  // closed with window 2 open
    // Marked open only when the start reopened it (the window is registered) and it is still open.
    EXPECT_EQ(Ini("InfoWindow", "IsOpen"), infoOpen ? "True" : "False");
    EXPECT_EQ(Ini("GraphicalBandMap 1", "IsOpen"), "False");
    EXPECT_EQ(CommonWithVemb::GetSetting("Radio1Freq", "").toDouble(), 14025.5);
    EXPECT_EQ(CommonWithVemb::GetSetting("Radio1Mode", ""), "CW");
    EXPECT_EQ(CommonWithVemb::GetSetting("Radio2Freq", ""), "21200");  // radio 2 never had a frequency

    SharedCode::EndProgram();
    EntryWindow* again = Start();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), size);
    EXPECT_NE(Second(), nullptr);  // the two-window setup comes back
}

TEST_F(EntryWindowTest, ResizeRulesSnapToTheMinimumAndHideRowsFromTheBottom) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    w->resize(100, 40);
    EXPECT_EQ(w->OuterWidth(), EntryWindow::kMinWidth);
    EXPECT_GE(w->OuterHeight(), EntryWindow::Top(w->CallFrame) + EntryWindow::HeightOf(w->CallFrame) + 1050 - 15);

    // Tall: every row of keys shows.
    w->resize(523, 420);
    for (QPushButton* b : w->sendBtn) EXPECT_FALSE(b->isHidden());
    EXPECT_FALSE(w->btn_stop->isHidden());
    EXPECT_FALSE(w->IsFuncKeyRowHidden);
    const QPoint callAt = w->CallSign->pos();

    // Lower and lower: the bottom row goes first, then the others; the stop button with the first row.
    bool bottomGoneFirst = false;
    for (int h = 420; h >= 80; h -= 5) {
        w->resize(523, h);
        const bool top = !w->sendBtn[0]->isHidden(), middle = !w->sendBtn[4]->isHidden(),
                   bottom = !w->sendBtn[8]->isHidden();
        EXPECT_TRUE(top || !middle);
        EXPECT_TRUE(middle || !bottom);
        EXPECT_EQ(w->btn_stop->isHidden(), w->sendBtn[0]->isHidden());
        if (top && !bottom) bottomGoneFirst = true;
        EXPECT_EQ(w->CallSign->pos(), callAt);
    }
    EXPECT_TRUE(bottomGoneFirst);
    EXPECT_TRUE(w->sendBtn[0]->isHidden());
    EXPECT_TRUE(w->IsFuncKeyRowHidden);
    // At the smallest height the Log It row goes; Wipe moves out of sight but stays.
    EXPECT_TRUE(w->LogIt->isHidden());
    EXPECT_TRUE(w->Buck->isHidden());
    EXPECT_EQ(EntryWindow::Top(w->Wipe), 10005);  // 10000 twips on whole pixels
}

TEST_F(EntryWindowTest, AContestChangeReLaysTheFields) {
    EntryWindow* w = Start();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(VisibleFields(w), (QStringList{"SNTText", "RCVText", "NameText", "CommentText"}));

    gStation->ContestChanged("DXSERIAL", 0);
    ASSERT_EQ(gStation->CurrentContest()->name(), "DXSERIAL");
    EXPECT_EQ(VisibleFields(w), (QStringList{"SNTText", "SntNrText", "RCVText", "RcvNrText", "CommentText"}));
    EXPECT_TRUE(w->NameText->isHidden());
    EXPECT_EQ(w->ResetDupesTime, 2.0);
    EXPECT_NEAR(w->ZUZORFrame->width(), w->CommentText->x() + w->CommentText->width() + 100 / 15, 1);
    EXPECT_EQ(w->BearingInfo->font().pointSizeF(), 8);
    EXPECT_FALSE(w->BearingInfo->font().bold());

    // A contest with a grid box makes the info line large and bold; back again and it is small.
    gStation->ContestChanged("VHFDX", 0);
    EXPECT_EQ(VisibleFields(w), (QStringList{"SNTText", "RCVText", "GridSquareText", "CommentText"}));
    EXPECT_EQ(w->BearingInfo->font().pointSizeF(), 10);
    EXPECT_TRUE(w->BearingInfo->font().bold());
    gStation->ContestChanged("DX", 0);
    EXPECT_EQ(VisibleFields(w), (QStringList{"SNTText", "RCVText", "NameText", "CommentText"}));
    EXPECT_EQ(w->BearingInfo->font().pointSizeF(), 8);
}

}  // namespace
