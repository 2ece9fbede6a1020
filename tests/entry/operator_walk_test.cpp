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
#include "logdb/country_file.h"
#include "logdb/log_table_model.h"
#include "logdb/logged_calls.h"
#include "core/mode.h"
#include <QLabel>
#include "contest/new_log_dialog.h"
#include "windows/log_window.h"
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

// A computer whose clock ran 3 minutes fast logged JA1FST (its row stamped 3 minutes ahead),
// then its clock was put right. The call typed now has been worked all the same: grey and
// marked as a dupe as it is typed, and logged anyway it is a dupe that scores nothing. So is
// a call another computer logged ahead of this one's clock.
TEST_F(OperatorWalkTest, ACallLoggedAheadOfTheClockIsADupeWhenTypedNow) {
    const QDateTime right = now;
    now = right.addSecs(180);
    Contact("ja1fst", "5");
    ASSERT_EQ(Texts(Column("TS")), QStringList{"2026-05-30 12:03:00"});
    // Another computer's contact, stamped ahead as it arrived.
    db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Points, ContactType, "
                               "NetworkedCompNr) values ('2026-05-30 12:02:30', 'K1FST', 14030, 14, 'CW', ?, 1, '', 2)"),
                {kLogNr});
    DBInterface::AddLoggedCall(QStringLiteral("K1FST"));

    now = right.addSecs(5);
    for (const char* call : {"ja1fst", "k1fst"}) {
        SCOPED_TRACE(call);
        Keys(call);
        EXPECT_EQ(w->CallColor().name(), gColorGrayText.name());
        EXPECT_TRUE(w->lbl_Dupe->isVisible());
        Key(Qt::Key_Space);
        Keys("6");
        Key(Qt::Key_Return);
        QCoreApplication::processEvents();
        now = now.addSecs(10);
    }
    // In time order: the two typed now come first.
    EXPECT_EQ(Texts(Column("Call")), (QStringList{"JA1FST", "K1FST", "K1FST", "JA1FST"}));
    EXPECT_EQ(Texts(Column("ContactType")).mid(0, 2), (QStringList{"D", "D"}));
    EXPECT_EQ(Numbers(Column("Points")).mid(0, 2), (QList<int>{0, 0}));
    EXPECT_TRUE(MsgBoxRecorder::Texts().isEmpty()) << MsgBoxRecorder::Texts().join(" | ").toStdString();
}

TEST_F(OperatorWalkTest, TheCabrilloFileIsWrittenFromTheFileMenuByKeyboard) {
    Contact("dl1abc", "5");
    now = now.addSecs(40);
    Contact("k1abc", "17");

    // What a WPX station really sends: its serial number (the export refuses an exchange the
    // contest would refuse from another station).
    gStation->CurrentContestInstance()->SetSentExchange(QStringLiteral("001"));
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


// ---------------------------------------------------------------- a radio worked by hand

TEST_F(OperatorWalkTest, TypedFrequenciesAndModesTuneTheRadioWorkedByHand) {
    const auto radio1 = gStation->RadioFor(1);
    const auto radio2 = gStation->RadioFor(2);
    ASSERT_TRUE(radio1->IsNoRadio());
    struct Case {
        const char* typed;
        Qt::KeyboardModifiers modifiers;
        double from;           // radio 1 before
        double vfoA, vfoB;     // radio 1 after
        bool split;
        const char* mode;      // radio 1's mode after
        const char* field;     // the call field after
        const char* status;    // the status line after ("" none)
    } const cases[] = {
        {"14025", Qt::NoModifier, 7010, 14025, 0, false, "CW", "", ""},
        {"7010.5", Qt::NoModifier, 14025, 7010.5, 0, false, "CW", "", ""},
        {"3500", Qt::NoModifier, 14025, 3500, 0, false, "CW", "", ""},
        {"3025", Qt::NoModifier, 14025, 3525, 0, false, "CW", "", ""},
        {"1025", Qt::NoModifier, 14025, 1825, 0, false, "CW", "", ""},
        {"1825", Qt::NoModifier, 14025, 1825, 0, false, "CW", "", ""},
        // Below 1000: within the present MHz.
        {"025", Qt::NoModifier, 14100, 14025, 0, false, "CW", "", ""},
        {"3.5", Qt::NoModifier, 14025, 14003.5, 0, false, "CW", "", ""},
        // An untuned radio has no MHz to add: the frequency is refused (the emptied call
        // field then clears the status line).
        {"500", Qt::NoModifier, 0, 0, 0, false, "CW", "", ""},
        // Alt+Enter and Ctrl+Enter set the split frequency; one outside every band is refused
        // and stays in the field for correction.
        {"14027", Qt::AltModifier, 14025, 14025, 14027, true, "CW", "", ""},
        // The log is CW only: a radio left in USB hears why a contact would count nothing.
        {"14030", Qt::ControlModifier, 14025, 14025, 14030, true, "USB", "", "USB not in this contest: 0 points"},
        {"14500", Qt::ControlModifier, 14025, 14025, 0, false, "USB", "14500", "14500.0 is not within band limits"},
        // The mode names, typed in any case.
        {"usb", Qt::NoModifier, 14025, 14025, 0, false, "USB", "", "USB not in this contest: 0 points"},
        {"ssb", Qt::NoModifier, 7050, 7050, 0, false, "LSB", "", "LSB not in this contest: 0 points"},
        {"CW", Qt::NoModifier, 14025, 14025, 0, false, "CW", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        radio1->SetVFOAFrequency(c.from);
        radio1->SetVFOBFrequency(0);
        radio1->SetIsSplit(false);
        radio1->SetMode("USB");
        w->CallSign->clear();
        w->SetStatusBarText(QString(), QString());
        w->CallSign->setFocus();
        Keys(c.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, c.modifiers);
        EXPECT_DOUBLE_EQ(radio1->VFOAFrequency(), c.vfoA);
        EXPECT_DOUBLE_EQ(radio1->VFOBFrequency(), c.vfoB);
        EXPECT_EQ(radio1->IsSplit(), c.split);
        EXPECT_EQ(radio1->Mode(), c.mode);
        EXPECT_EQ(w->CallSign->text(), c.field);
        EXPECT_EQ(w->StatusPanels[0]->text(), c.status);
    }
    // A split frequency of 0 switches split off.
    radio1->SetIsSplit(true);
    w->CallSign->clear();
    Keys("0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(radio1->IsSplit());

    // A slash tunes the other radio and leaves this one alone.
    radio1->SetVFOAFrequency(14025);
    w->CallSign->clear();
    Keys("/7010");
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(radio2->VFOAFrequency(), 7010);
    EXPECT_DOUBLE_EQ(radio1->VFOAFrequency(), 14025);
    EXPECT_TRUE(w->CallSign->text().isEmpty());

    // A phone mode in a CW log tunes the radio; the contacts are logged as what the radio
    // works, and count nothing.
    w->CallSign->clear();
    Keys("usb");
    Key(Qt::Key_Return);
    EXPECT_EQ(radio1->Mode(), "USB");
    EXPECT_EQ(gMode->ContactMode(1, -1), "USB");
    EXPECT_EQ(w->StatusPanels[0]->text(), "USB not in this contest: 0 points");

    // A digital mode is refused in a log without one; the text stays.
    MsgBoxRecorder::Clear();
    w->CallSign->clear();
    Keys("rtty");
    Key(Qt::Key_Return);
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Mode Disabled");
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith(
        "The selected contest or the User selectable contest 'Mode Category' does not include Digital Modes!"));
    EXPECT_EQ(w->CallSign->text(), "RTTY");
    EXPECT_EQ(radio1->Mode(), "USB");
}

TEST_F(OperatorWalkTest, ANewLogGivesTheRadioWorkedByHandTheContestsModeAndFrequency) {
    struct Case {
        const char* contestMode;
        int radioNr;
        bool so2r;
        bool force;
        double before;
        const char* mode;
        double vfoA, vfoB;
    } const cases[] = {
        {"CW", 1, false, true, 14100, "CW", 14025, 0},
        {"CW", 2, false, true, 14100, "CW", 14035, 14035},
        {"CW", 2, true, true, 14100, "CW", 21025, 0},
        {"RTTY", 1, false, true, 14100, "RTTY", 14070, 0},
        {"RTTY", 2, true, true, 14100, "RTTY", 21070, 0},
        {"", 1, false, true, 14100, "USB", 14200, 0},
        {"BOTH", 2, false, true, 14100, "USB", 14230, 14230},
        {"SSB", 2, true, true, 14100, "USB", 21300, 0},
        // Not forced: a tuned radio keeps its frequency and takes only the mode.
        {"CW", 1, false, false, 14100, "CW", 14100, 0},
        {"CW", 1, false, false, 0, "CW", 14025, 0},
    };
    const bool so2r = gSO2R;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contestMode) + " radio " + std::to_string(c.radioNr));
        gSO2R = c.so2r;
        gStation->CurrentContest()->SetMode(c.contestMode);
        // The log's mode category follows the contest's, as a new log's does.
        gStation->CurrentContestInstance()->SetModeCategory(QString(c.contestMode).isEmpty() ? "SSB" : c.contestMode);
        const auto radio = gStation->RadioFor(c.radioNr);
        radio->SetVFOAFrequency(c.before);
        radio->SetVFOBFrequency(0);
        radio->SetMode("FM");
        radio->SetManualRadioMode(c.force);
        EXPECT_EQ(radio->Mode(), c.mode);
        EXPECT_DOUBLE_EQ(radio->VFOAFrequency(), c.vfoA);
        EXPECT_DOUBLE_EQ(radio->VFOBFrequency(), c.vfoB);
    }
    gSO2R = so2r;
}

TEST_F(OperatorWalkTest, TypingOverAPrefilledZoneReplacesIt) {
    CountryFile::ImportInto(*db, qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    db->Execute("update ContestInstance set ContestName = 'CQWWCW'");
    gStation->ContestChanged("CQWWCW", kLogNr);
    ASSERT_EQ(gStation->CurrentContest()->name(), "CQWWCW");
    gContestType = "CQWWCW";
    w->CallSign->setFocus();
    Keys("dl1abc");
    Key(Qt::Key_Space);
    QCoreApplication::processEvents();  // the focus change's own deferred work
    ASSERT_EQ(QApplication::focusWidget(), w->CQZoneText) << FocusName();
    EXPECT_EQ(w->CQZoneText->text(), "14");
    Keys("15");
    EXPECT_EQ(w->CQZoneText->text(), "15");
}

// Keys reach the window's own focus field while the window system holds another window active.
TEST_F(OperatorWalkTest, APrefilledZoneIsSelectedWhileAnotherWindowIsActive) {
    CountryFile::ImportInto(*db, qEnvironmentVariable("TOVO_SOURCE_DIR") + "/tests/logdb/fixtures/country_small.dat");
    db->Execute("update ContestInstance set ContestName = 'CQWWCW'");
    gStation->ContestChanged("CQWWCW", kLogNr);
    gContestType = "CQWWCW";
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->CallSign->setFocus();
    QTest::keyClicks(w->CallSign, "dl1abc");
    QTest::keyClick(w->CallSign, Qt::Key_Space);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->focusWidget(), w->CQZoneText);
    EXPECT_EQ(w->CQZoneText->text(), "14");
    EXPECT_EQ(w->CQZoneText->selectedText(), "14");
}

TEST_F(OperatorWalkTest, FindWalksTheLogWindowsRows) {
    Contact("dl1abc", "5");
    now = now.addSecs(40);
    Contact("k1abc", "17");
    now = now.addSecs(40);
    Contact("dl1abc", "22");
    LogWindow::Log* log = LogWindow::Instance();
    log->SetCurrentRow(0);
    w->activateWindow();
    w->CallSign->setFocus();
    Keys("dl1abc");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(log->CurrentRow(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(w->StatusPanels[0]->text(), "DL1ABC: no more found");
}

}  // namespace
