// The entry window's keyboard: the order of the dispatcher's tests, what reaches a field, the
// field filters, Space and Tab navigation and the exchange pre-fill.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>

#include "core/error_handler.h"
#include "logdb/call_history.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "tests/entry/keyboard_fixture.h"
#include "tests/support/fake_log_window.h"
#include "tests/support/loaded_digital_window.h"

using namespace KeyboardTesting;
using Platform::VK::F1;

namespace {

// ---------------------------------------------------------------- the translator

TEST(KeyTranslator, QtKeysBecomeVirtualKeysAndBack) {
    using namespace Platform;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int keyCode, shift, ascii;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'A', 0, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A', 1, 'A'},
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, "d", 'D', 6, 0},  // Alt types nothing
        {Qt::Key_A, Qt::ControlModifier, "a", 'A', 2, 1},                    // Ctrl+A is code 1
        {Qt::Key_F1, Qt::NoModifier, "", 112, 0, 0},
        {Qt::Key_F12, Qt::ShiftModifier, "", 123, 1, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {Qt::Key_Semicolon, Qt::NoModifier, ";", 186, 0, ';'},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", 222, 0, '\''},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\"", 222, 1, '"'},
        {Qt::Key_Equal, Qt::NoModifier, "=", 187, 0, '='},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", 107, 0, '+'},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", '1', 1, '!'},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 46, 0, 0},
        {Qt::Key_Super_L, Qt::NoModifier, "", 91, 0, 0},
        {Qt::Key_Alt, Qt::NoModifier, "", 18, 4, 0},  // the modifier's own press holds it
        {Qt::Key_Pause, Qt::NoModifier, "", 19, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyCode);
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        const KeyStroke k = KeyStrokeFromEvent(e);
        EXPECT_EQ(k.KeyCode, c.keyCode);
        EXPECT_EQ(k.Shift, c.shift);
        EXPECT_EQ(k.KeyAscii, c.ascii);
    }
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(KeyStrokeFromEvent(altUp).Shift, 0);
    for (int code : {int('A'), int('7'), 112, 123, 13, 27, 186, 187, 222, 107, 33, 40})
        EXPECT_EQ(VirtualKeyFromQt(QtKeyFromVirtualKey(code), IsKeypadVirtualKey(code)), code) << code;
    EXPECT_EQ(QtModifiersFromShiftMask(7), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// ---------------------------------------------------------------- the dispatcher

TEST_F(KeyboardTest, KeysGoToTheirCommandsInTheDispatchersOrder) {
    ASSERT_NE(Start(), nullptr);
    struct Case {
        const char* keys;
        QStringList expected;   // recorded commands, in order
        const char* call;       // the call field afterwards
        std::function<void()> setUp = nullptr;
        const char* status = nullptr;  // the status line afterwards, when given
    };
    const Case cases[] = {
        // Characters pass to the field, upper-cased there.
        {"k1abc", {}, "K1ABC"},
        // Message keys; F-keys type nothing.
        {"{F2}{F12}", {"send 1", "send 11"}, ""},
        // Ctrl+Alt+D toggles dual receive and then blacklists the spot, in this order.
        {"{Ctrl+Alt+D}", {"Ctrl+Alt+D", "Ctrl+Alt+D (spot)"}, ""},
        {"{Ctrl+Alt+R}{Ctrl+Alt+F3}", {"Ctrl+Alt+R", "dvk 3"}, ""},
        // Alt alone: listed keys act; F5 goes on to the second stage, which swallows it.
        {"{Alt+Q}{Alt+F5}{Alt+F9}", {"Alt+Q", "Alt+F5", "Alt+F9"}, ""},
        // Alt with a key no test lists: nothing happens and nothing is typed.
        {"K1{Alt+B}", {}, "K1"},
        {"{Alt+Shift+Y}{Ctrl+Shift+J}", {"Alt+Shift+Y", "Ctrl+Shift+J"}, ""},
        // Ctrl+Shift+F-keys record the file the key's message names (Shift shows the S&P
        // set); Esc then ends the recording and stops nothing.
        {"{Ctrl+Shift+F4}{Esc}", {}, "", nullptr, "Recording saved in MyCall2.wav"},
        {"{Ctrl+Alt+Shift+T}", {"Ctrl+Alt+Shift+T"}, ""},
        // The spot steps: with one VFO Ctrl+Alt+Shift+Down falls through to Ctrl+Alt+Down.
        {"{Ctrl+Alt+Shift+Down}{Ctrl+Up}{Up}", {"Ctrl+Alt+Shift+Down", "Ctrl+Up", "Up"}, ""},
        {"{Ctrl+Alt+Shift+Down}{Ctrl+Right}", {"Ctrl+Alt+Down"}, "", [] { gSO1V = true; }},
        {"{Num+}{PageUp}{Ctrl+PageDown}", {"Num+", "PageUp", "Ctrl+PageDown"}, ""},
        // Shift+Enter neither sends nor logs.
        {"K1ABC{Shift+Enter}", {}, "K1ABC"},
        // Enter with ESM off logs.
        {"K1ABC{Enter}", {"log"}, ""},
        // A command typed into the call field goes to the commands, not to the log; a
        // frequency or a mode is taken by the radio and leaves the field empty.
        {"TOUR{Enter}", {}, ""},  // the dupe sessions: the window's own command
        {"14025{Enter}", {}, ""},
        {"CW{Enter}", {}, ""},
        {"14025{Ctrl+Enter}", {}, ""},
        // With one entry window Ctrl+F-keys and Ctrl+Enter do nothing.
        {"K1ABC{Ctrl+F3}{Ctrl+Enter}", {}, "K1ABC", [] { gTwoWindow = false; }},
        // The TU-and-log key (apostrophe) and Alt+Enter: TU, then log; not for a short call.
        {"K1ABC'", {"send 2", "log"}, ""},
        {"K1{Alt+Enter}", {}, "K1"},
        {"K1ABC{Alt+Enter}", {"send 2", "log"}, ""},
        // Insert and the semicolon key send the pair; the semicolon is not typed.
        {"K1ABC{Insert};", {"send 244", "send 244"}, "K1ABC"},
        // Resend repeats the last key; "=" is not typed.
        {"K1ABC=", {"send 6"}, "K1ABC", [this] { w->LastKeyIndex = 6; }},
        // With the CW window up "=" is typed and the apostrophe too (into the call field,
        // whose own filter refuses it).
        {"14=", {}, "14=", [this] { cwWindow = true; }},
        // Esc stops, switching tuning off first; during a recording it ends the recording.
        {"{Esc}", {"stop"}, ""},
        {"{Esc}", {"stop"}, "", [this] { w->mnuToolTune->setChecked(true); }},
        {"{Esc}", {}, "", [this] { w->RecordingKeyNr = 3, w->RecordingFileName = "CQ.wav"; },
         "Recording saved in CQ.wav"},
        {"{Esc}", {"dvk 1"}, "", [this] { w->IsDVKRecording = true; }},
        // Ctrl+Alt+Enter logs by force, except while the window edits a logged contact.
        {"K1ABC{Ctrl+Alt+Enter}", {"log forced"}, ""},
        // Quick edit with no row under edit saves nothing; in "SQTC" with nothing to send
        // nothing is logged.
        {"K1ABC{Enter}", {}, "K1ABC", [] { gQuickEditRadioNr = 1; }},
        {"K1ABC{Enter}", {}, "K1ABC", [] { gQTCState = "SQTC"; }},
        // Editing a logged contact: a received QTC line is saved as a QTC line (the edit
        // ends), a sent one is an ordinary quick edit.
        {"K1ABC{Enter}", {}, "", [] { gQTCState = "RQTC"; gQuickEditRadioNr = 1; }},
        {"K1ABC{Enter}", {}, "K1ABC", [] { gQTCState = "SQTC"; gQuickEditRadioNr = 1; }},
    };
    const bool so1v = gSO1V, twoWindow = gTwoWindow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        gSO1V = so1v;
        gTwoWindow = twoWindow;
        w->CallSign->clear();
        w->CallSign->setFocus();
        actions.clear();
        cwWindow = false;
        w->mnuToolTune->setChecked(false);
        w->RecordingKeyNr = 0;
        w->IsDVKRecording = false;
        gQuickEditRadioNr = 0;
        gQTCState = "QSO";
        if (c.setUp) c.setUp();
        Type(c.keys);
        EXPECT_EQ(actions, c.expected);
        EXPECT_EQ(w->CallSign->text(), c.call);
        if (c.status) EXPECT_EQ(w->StatusPanels[0]->text(), QString::fromLatin1(c.status));
        EXPECT_EQ(w->RecordingKeyNr, 0);
    }
    gSO1V = so1v;
    gTwoWindow = twoWindow;
}

TEST_F(KeyboardTest, CancelledKeysAndTheWindowsKey) {
    ASSERT_NE(Start(), nullptr);
    auto down = [&](int code, int shift) {
        w->Form_KeyDown(code, shift);
        return code;
    };
    // F1 and F10 send and are then cancelled; other F-keys stay; the Alt key alone is cancelled.
    EXPECT_EQ(down(F1, 0), 0);
    EXPECT_EQ(down(F1 + 9, 0), 0);
    EXPECT_EQ(down(F1 + 1, 0), F1 + 1);
    EXPECT_EQ(down(Platform::VK::Menu, Platform::kAltMask), 0);
    EXPECT_EQ(actions, (QStringList{"send 0", "send 9", "send 1"}));
    // Ctrl+Shift+F10 records (here a key without a message) and is cancelled.
    w->sendBtn[9]->setProperty("Tag", QString());
    EXPECT_EQ(down(F1 + 9, 3), 0);
    EXPECT_EQ(w->RecordingKeyNr, 0);

    // KeyCode 0 and the Windows key do nothing else, but swallow the character.
    actions.clear();
    gSuppressKeyPress = false;
    EXPECT_EQ(down(0, 0), 0);
    EXPECT_TRUE(gSuppressKeyPress);
    QTest::keyPress(w->CallSign, Qt::Key_Super_L);
    EXPECT_TRUE(w->IsWindowsKeyDown);
    EXPECT_TRUE(actions.isEmpty());
    int ascii = 'A';
    w->Form_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
    // Releasing any key clears the flag.
    QTest::keyRelease(w->CallSign, Qt::Key_A);
    EXPECT_FALSE(w->IsWindowsKeyDown);
}

TEST_F(KeyboardTest, CtrlFKeysAndCtrlEnterAreHandledByTheOtherWindowAsPlainKeys) {
    SetIni("Configurer", "IsNeverShow2ndWindow", "False");
    SetIni("Configurer", "TwoWindow", "True");
    ASSERT_NE(Start(), nullptr);
    auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2);
    ASSERT_NE(second, nullptr);
    second->CallSign->setText("DL1XYZ");
    w->activateWindow();
    QApplication::setActiveWindow(w);
    w->CallSign->setFocus();
    Type("K1ABC{Ctrl+F3}{Ctrl+Enter}");
    // F3 and Enter arrive in window 2 with no Shift: its message, then its logging.
    EXPECT_EQ(actions, (QStringList{"w2 send 2", "w2 log"}));
    EXPECT_TRUE(gSentOnOtherWindow);
    EXPECT_TRUE(gNoCQRepeat);
    EXPECT_EQ(w->CallSign->text(), "K1ABC");
    EXPECT_EQ(second->CallSign->text(), "");
}

TEST_F(KeyboardTest, TheEsmHintFollowsEverySwallowedKeyButNotShiftEnter) {
    SetIni("Configurer", "Enter Mode", "True");
    ASSERT_NE(Start(), nullptr);
    ASSERT_TRUE(w->IsESM());
    w->RunBox->setChecked(true);
    w->LastControl = w->CallSign;
    gStation->ActiveRadio()->SetMode("CW");
    auto lit = [&] {
        QStringList on;
        for (int i = 0; i < 12; ++i)
            if (w->sendBtn[i]->property("EsmHighlight").toBool()) on << QString::number(i);
        return on.join(",");
    };
    Type("{F9}");  // swallowed: the hint is refreshed
    EXPECT_EQ(lit(), "0");  // CQ on an empty call field
    Type("K1ABC");  // letters pass: no refresh
    EXPECT_EQ(lit(), "0");
    Type("{Shift+Enter}");
    EXPECT_EQ(lit(), "0");
    Type("{F9}");
    EXPECT_EQ(lit(), "1,4");  // the shipped CW keys have a HisCall message: his call and the exchange
}

// ---------------------------------------------------------------- field filters

TEST_F(KeyboardTest, FieldFiltersShapeWhatIsTyped) {
    ASSERT_NE(Start(), nullptr);
    gStation->ContestChanged("DXSERIAL", 0);
    struct Case {
        const char* field;
        const char* keys;
        const char* expected;
        const char* mode = "CW";
        bool exchangeTyped = false;
        std::function<void()> setUp = nullptr;
    };
    const Case cases[] = {
        {"CallSign", "k1abc/p", "K1ABC/P"},
        {"CallSign", "K1.A,B", "K1AB"},       // punctuation refused after letters
        {"CallSign", "14025.5", "14025.5"},    // accepted after the digits of a frequency
        {"CallSign", "K1'?", "K1?"},           // "?" kept, apostrophe never
        {"CallSign", "K1+-", "K1+-"},          // signs are not refused
        {"RcvNrText", "5nn", "599"},           // cut numbers in CW
        {"RcvNrText", "t1x", "01"},            // letters outside the table refused
        {"RcvNrText", "5nn", "5NN", "SSB"},    // typed as letters in SSB
        {"SntNrText", "12", ""},               // the sent number is not typed into in QSO state
        {"SntNrText", "1a", "1a", "CW", false, [] { gQTCState = "SQTC"; }},
        {"CQZoneText", "1a5", "15", "CW", true},
        {"Exchange1Text", "ma,x", "MAX", "CW", true},
        {"SectionText", "ct.", "CT", "CW", true},
        {"SSExchange", "5a 07 xx", "5A 07 XX", "CW", true},
        {"GridSquareText", "fn31", "FN31", "CW", true},
        {"MiscText", "ab-c", "ABC", "CW", true},
        {"PowerText", "k+w", "KW", "CW", true},
        {"CommentText", "hi there", "hi there"},  // a comment with text takes blanks, no capitals
        {"NameText", "joe", "JOE", "CW", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        QLineEdit* f = QString(c.field) == "CallSign" ? w->CallSign : w->ExchangeField(c.field);
        ASSERT_NE(f, nullptr);
        gQTCState = "QSO";
        w->ExchangeTyped = false;
        // The exchange boxes' change re-stamps the contact from the radio: the radio sets the mode.
        gStation->ActiveRadio()->SetMode(c.mode);
        w->contact()->SetMode(c.mode);
        if (c.setUp) c.setUp();
        f->show();
        f->clear();
        f->setFocus();
        Type(c.keys);
        EXPECT_EQ(f->text(), c.expected);
        EXPECT_EQ(w->ExchangeTyped, c.exchangeTyped);
    }
    EXPECT_EQ(EntryWindow::CutNumberToDigit('a'), 'a');  // only capitals are mapped
}

TEST_F(KeyboardTest, SpaceInTheNameBoxOfGeneralLoggingKeepsTwoWordsAsTyped) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(gStation->CurrentContest()->name(), "DX");
    w->NameText->setFocus();
    Type("john smith");
    EXPECT_EQ(w->NameText->text(), "john smith");
    EXPECT_EQ(w->focusWidget(), w->NameText);
    // A blank comment is left by Space.
    w->CommentText->setFocus();
    Type(" ");
    EXPECT_EQ(w->CommentText->text(), "");
    EXPECT_NE(w->focusWidget(), w->CommentText);
}

TEST_F(KeyboardTest, SpaceInTheCallFieldWhileRunningWithEsmMarksTheExchangeSent) {
    ASSERT_NE(Start(), nullptr);
    w->RunBox->setChecked(true);
    Type("K1ABC ");
    EXPECT_FALSE(w->IsExchangeAlreadySent);  // ESM off
    w->mnu_EnterSendsMessages->setChecked(true);
    w->CallSign->setFocus();
    Type(" ");
    EXPECT_TRUE(w->IsExchangeAlreadySent);
    // Not with a digital window loaded.
    w->IsExchangeAlreadySent = false;
    const TestSupport::LoadedDigitalWindow digital(1);
    w->CallSign->setFocus();
    Type(" ");
    EXPECT_FALSE(w->IsExchangeAlreadySent);
}

// ---------------------------------------------------------------- Space and Tab

TEST_F(KeyboardTest, SpaceWalksTheFieldsAndWraps) {
    ASSERT_NE(Start(), nullptr);
    gStation->ContestChanged("DXSERIAL", 0);
    gMode->SetLogModeRule(4);
    gMode->SetForcedLogMode("CW");
    w->contact()->SetMode("CW");
    w->CallSign->setFocus();
    Type("K1ABC ");
    // Reports and the sent number are skipped in QSO state; the reports are filled.
    EXPECT_EQ(w->focusWidget(), w->RcvNrText);
    EXPECT_EQ(w->SNTText->text(), "599");
    EXPECT_EQ(w->RCVText->text(), "599");
    Type("5nn ");
    EXPECT_EQ(w->RcvNrText->text(), "599");
    EXPECT_EQ(w->focusWidget(), w->CommentText);
    Type(" ");  // nothing after the comment: back to the first field, the call
    EXPECT_EQ(w->focusWidget(), w->CallSign);
    EXPECT_EQ(w->NextTab(w->CommentText, true), w->CallSign);
    EXPECT_EQ(w->NextAnyTab(w->CallSign), w->SNTText);
    EXPECT_EQ(w->NextAnyTab(w->CommentText), nullptr);

    // In a QTC state the reports are targets, the sent number too, and the wrap lands on SNT.
    gQTCState = "RQTC";
    EXPECT_EQ(w->NextTab(w->CallSign, true), w->SNTText);
    gQTCState = "SQTC";
    EXPECT_EQ(w->NextTab(w->CallSign, true), w->SntNrText);
    EXPECT_EQ(w->NextTab(w->CommentText, false), w->SNTText);
    EXPECT_EQ(w->focusWidget(), w->SNTText);
}

TEST_F(KeyboardTest, CtrlHomeReturnsToTheCallFieldSelectingItAtFocus) {
    ASSERT_NE(Start(), nullptr);
    w->NameText->setFocus();
    Type("{Ctrl+Home}");
    EXPECT_EQ(w->focusWidget(), w->CallSign);
    EXPECT_EQ(w->LastControl, w->CallSign);
    EXPECT_TRUE(w->IsSelectCallOnFocus);
    Type("k");
    EXPECT_FALSE(w->IsSelectCallOnFocus);  // typing into the call clears it
    w->NameText->setFocus();
    w->LastControl = w->NameText;
    Type("{Ctrl+Alt+Home}");
    EXPECT_EQ(w->focusWidget(), w->CallSign);
    EXPECT_EQ(w->LastControl, w->CallSign);
}

TEST_F(KeyboardTest, PreFillFillsOnlyEmptyFieldsFromLogHistoryAndSpot) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_EQ(gStation->CurrentContest()->name(), "DX");
    QStringList asked;
    TestSupport::FakeLogWindow logWindow;
    logWindow.column = [&](const QString& call, const QString& column) {
        asked << column;
        return call == "K1ABC" && column == "Name" ? QString("JOE") : QString();
    };
    gIsCallHistoryLookup = true;
    DBInterface::gLogDatabase->ExecuteStrict(
        "insert into CallHist (Call, Name, UserText) values ('K1ABC', 'ANN', 'Old friend')");
    gMode->SetLogModeRule(4);
    gMode->SetForcedLogMode("USB");
    int reserved = 0;
    gEntryKeyTargets.ReserveSerialNr = [&](EntryWindow&) { ++reserved; };

    struct Case {
        const char* name;       // typed into the name box before Space
        const char* snt;        // typed into the sent report
        const char* nameAfter;
        const char* sntAfter;
    };
    const Case cases[] = {
        {"", "", "JOE", "59"},          // from the log (first), the report by mode
        {"BOB", "57", "BOB", "57"},     // typed text is never overwritten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (QLineEdit* f : {w->CallSign, w->NameText, w->SNTText, w->RCVText, w->CommentText}) f->clear();
        w->NameText->setText(c.name);
        w->SNTText->setText(c.snt);
        w->CallSign->setFocus();
        Type("K1ABC ");
        EXPECT_EQ(w->NameText->text(), c.nameAfter);
        EXPECT_EQ(w->SNTText->text(), c.sntAfter);
        EXPECT_EQ(w->focusWidget(), w->NameText);
        // Running it again changes nothing.
        w->TabPressed();
        EXPECT_EQ(w->NameText->text(), c.nameAfter);
        EXPECT_EQ(w->SNTText->text(), c.sntAfter);
    }
    EXPECT_EQ(reserved, 4);
    EXPECT_TRUE(asked.contains("Name"));
    // With nothing in the log the call history fills the name.
    logWindow.column = nullptr;
    w->NameText->clear();
    w->TabPressed();
    EXPECT_EQ(w->NameText->text(), "ANN");

    // A self-spot marks what it fills as typed.
    DBInterface::gLogDatabase->ExecuteStrict("delete from CallHist");
    gStation->CurrentContact(w->RadioNr())->CallHist()->Lookup("X0XXXX");
    gEntryKeyTargets.SpotAtFrequency = [](EntryWindow&) -> std::optional<SpotFacts> {
        SpotFacts s;
        s.Call = "K1ABC";
        s.name = "SAM";
        s.Comment = "self spotted";
        return s;
    };
    w->NameText->clear();
    w->ExchangeTyped = false;
    w->TabPressed();
    EXPECT_EQ(w->NameText->text(), "SAM");
    EXPECT_TRUE(w->ExchangeTyped);
    // An empty call field leaves everything as it is.
    w->CallSign->clear();
    w->NameText->clear();
    w->TabPressed();
    EXPECT_EQ(w->NameText->text(), "");
}

TEST_F(KeyboardTest, SpaceInSAndPTakesTheOfferedCallOrAStackedOne) {
    ASSERT_NE(Start(), nullptr);
    w->RunBox->setChecked(false);
    w->CallFrame->setTitle("DL1ABC ");
    w->CallSign->setFocus();
    Type(" ");
    EXPECT_EQ(w->CallSign->text(), "DL1ABC");
    // A stacked call is popped when the call field is empty and the caption allows it.
    gEntryKeyTargets.IsStackEmpty = [] { return false; };
    gEntryKeyTargets.PopStackedCall = [](EntryWindow&) { return QString(" G4XYZ "); };
    for (const char* caption : {"Busy@K1ABC", "CQ-Frequency", "DL1ABC"}) {
        SCOPED_TRACE(caption);
        w->CallFrame->setTitle(caption);
        w->CallSign->clear();
        w->TabPressed();
        EXPECT_EQ(w->CallSign->text(), QString(caption) == "DL1ABC" ? "G4XYZ" : "");
    }
    EXPECT_EQ(w->CallSign->cursorPosition(), 5);
}

}  // namespace

namespace {

TEST_F(KeyboardTest, OtherWindowsHandTheirKeysToTheFocusEntryWindow) {
    ASSERT_NE(Start(), nullptr);
    gStation->SetFocusWindowNr(1);
    w->CallSign->setText("K1ABC");
    QWidget logWindow, packetWindow;
    auto* logBox = new QLineEdit(&logWindow);
    auto* telnetBox = new QLineEdit(&packetWindow);
    EntryKeys::ForwardKeysToEntryWindow(&logWindow, true);
    EntryKeys::ForwardKeysToEntryWindow(&packetWindow, false);
    // Enter logs from the log window, but keeps its own meaning in the packet window.
    QTest::keyClick(telnetBox, Qt::Key_Return);
    EXPECT_TRUE(actions.isEmpty());
    QTest::keyClick(logBox, Qt::Key_F2);
    QTest::keyClick(logBox, Qt::Key_Return);
    EXPECT_EQ(actions, (QStringList{"send 1", "log"}));
    // A key the entry window cancels goes no further; others are the window's own.
    QTest::keyClick(logBox, Qt::Key_F1);
    QTest::keyClick(logBox, Qt::Key_X);
    EXPECT_EQ(logBox->text(), "x");
    // The band map's way: the entry window's key-down, then the focus goes back there.
    int code = Platform::VK::F1 + 2;
    TovoLoggerCommon::ForwardKeyToEntryWindow(code, 0);
    EXPECT_EQ(actions.last(), "send 2");
    EXPECT_EQ(w->focusWidget(), w->CallSign);
}

TEST_F(KeyboardTest, AFailingKeyCommandIsReportedAndTheWindowStaysUsable) {
    ASSERT_NE(Start(), nullptr);
    // The program under test is the compiled one, which reports such errors (a development run
    // would let them surface instead).
    ASSERT_TRUE(CommonWithVemb::IsCompiled());
    gEntryKeyTargets.Actions["Alt+Q"] = [](EntryWindow&, int&, int) { throw std::runtime_error("radio gone"); };
    Type("{Alt+Q}K1");
    EXPECT_EQ(w->CallSign->text(), "K1");
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("HandleKey"));
}

}  // namespace

namespace {

TEST_F(KeyboardTest, QtcTimesAndTheRttySectionRuleOfNavigation) {
    ASSERT_NE(Start(), nullptr);
    gStation->ContestChanged("DXSERIAL", 0);
    // Two digits typed after a full QTC time of 1305 become 13 and the two digits.
    gQTCState = "RQTC";
    w->contact()->SetExchange1("RQTC");
    w->LastQTCTime = "1305";
    w->CallSign->setText("K1ABC");
    w->SNTText->setText("07");
    w->TabPressed();
    EXPECT_EQ(w->SNTText->text(), "1307");
    // Space in the SNT field in RQTC keeps a typed four-digit time for the next line.
    w->SNTText->setText("1422");
    w->SNTText->setFocus();
    Type(" ");
    EXPECT_EQ(w->LastQTCTime, "1422");
    gQTCState = "QSO";

    // In CQWWRTTY the section box is skipped for a station outside the USA and Canada.
    w->SectionText->show();
    w->setTabOrder(w->CallSign, w->SectionText);
    gStation->CurrentContest()->Setname("CQWWRTTY");
    auto& country = w->contact()->Country();
    country.SetCountryPrefix("");
    EXPECT_EQ(w->NextTab(w->CallSign, true), w->SectionText);  // country not known yet
    country.SetCountryPrefix("DL");
    EXPECT_NE(w->NextTab(w->CallSign, true), w->SectionText);
    country.SetCountryPrefix("K");
    EXPECT_EQ(w->NextTab(w->CallSign, true), w->SectionText);
}

}  // namespace
