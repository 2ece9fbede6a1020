// The mouse and keys on a real digital window of the started program: clicks at the characters
// of known text in an RX box fill the real entry window; the key preview sends control codes to
// a TNC on a pseudo-terminal and hands the other keys on; the operator's scroll pauses a box of
// the window that owns transmit; the QTC line boxes show no edit menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "radio/radio_interface.h"
#include "contest/contest.h"
#include "core/settings_store.h"
#include "digital/engines/rx_word_click.h"
#include "digital/window/digital_window_mouse.h"
#include "digital/window/rx_box.h"
#include "entry/rx_click_entry.h"
#include "entry/send_cw_window.h"
#include "core/startup_settings.h"
#include "logdb/globals.h"
#include "messages/globals.h"
#include "platform/comm_port.h"
#include "platform/ini_file.h"
#include "radio/globals.h"
#include "radio/tovo_port.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

class MouseWindowTest : public FrameTest::DigitalFrameTest {
protected:
    void TearDown() override {
        gDigitalPort1 = nullptr;
        gTransmittingDI = 0;
        gDigitalTransmitting = false;
        gQTCState = QStringLiteral("QSO");
        gRxClickEntries = &EntryRxClickEntries::Instance();
        FrameTest::DigitalFrameTest::TearDown();
    }
    // The program started with window 1 open and its first RX box holding the text.
    DigitalWindow* OpenWith(const QString& text) {
        Start();
        entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
        EXPECT_NE(entry, nullptr);
        DigitalWindow* w = Open(1);
        if (!w) return nullptr;
        box = w->rtfRX[0];
        box->setPlainText(text);
        QCoreApplication::processEvents();
        return w;
    }
    // The viewport point of the character `offset` into the first occurrence of `word`.
    QPoint PointOf(const QString& word, int offset = 1) {
        QTextCursor cursor(box->document());
        cursor.setPosition(int(box->toPlainText().indexOf(word)) + offset);
        const QRect r = box->cursorRect(cursor);
        return QPoint(r.left() + 2, r.center().y());
    }
    // The pointer moved onto a point of the box (a move with no button held is delivered as the
    // window system would: the test's own move helper does not reach a widget offscreen).
    void Move(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(box->viewport()->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, mods);
        QApplication::sendEvent(box->viewport(), &move);
    }
    void Click(const QString& word, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint p = PointOf(word);
        Move(p, mods);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, mods, p);
    }
    void DoubleClick(const QString& word) {
        const QPoint p = PointOf(word);
        Move(p);
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void Reset() {
        for (QLineEdit* f : {entry->CallSign, entry->SNTText, entry->RCVText, entry->SntNrText, entry->RcvNrText,
                             entry->NameText, entry->Exchange1Text, entry->SectionText, entry->CQZoneText,
                             entry->PowerText, entry->GridSquareText, entry->CommentText, entry->MiscText})
            if (f) f->clear();
        entry->LastControl = entry->CallSign;
        entry->IsExchangeAlreadySent = false;
        entry->CallsStacked = false;
        entry->SetCallFrameCall(QString());
    }
    EntryWindow* entry = nullptr;
    RxBox* box = nullptr;
};

// ---------------------------------------------------------------- clicks

TEST_F(MouseWindowTest, ClicksPutCallsAndExchangeWordsIntoTheEntryWindow) {
    SetIni("Configurer", "EnableDigCallstack", "True");
    SetIni("Configurer", "DCSLastInFirstOut", "1");
    // The sound-card engine starts in the mode of its first channel's list entry: RTTY.
    SetIni("Configurer", "PSKMODE1", "5");
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC W1AW TOM 599007 QWE FN42 KA1BCDEFGHIJK"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(gDigitalMode1, 1) << "window 1 starts in RTTY";
    auto fields = [&] {
        QStringList texts;
        for (QLineEdit* f : {entry->CallSign, entry->SNTText, entry->RCVText, entry->NameText, entry->CommentText,
                             entry->GridSquareText})
            texts << f->text();
        return texts.join('|');
    };

    // An empty call box takes a valid call, which leaves the grab list; the labels show it.
    Reset();
    w->Calltext->addItem(QStringLiteral("K1ABC"));
    Click(QStringLiteral("K1ABC"));
    EXPECT_EQ(w->Txt, "K1ABC");
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(w->MouseOver->text(), "K1ABC");
    EXPECT_EQ(w->letfigs->text(), RxWordClick::LettersFigsSwap("K1ABC"));
    EXPECT_TRUE(w->Calltext->findItems(QStringLiteral("K1ABC"), Qt::MatchExactly).isEmpty());
    // With "DigitalSendSpaceonCallClick" the call box moves on as if a space were typed.
    Reset();
    w->CallSignSpace = true;
    Click(QStringLiteral("K1ABC"));
    EXPECT_EQ(fields(), "K1ABC|599|599|||");
    w->CallSignSpace = false;

    // Run with stacking: last in first out stacks the old call and shows the clicked one,
    // first in first out stacks the clicked one.
    // Stacking holds only on the run's frequency, which its CQ marks; off it Run ends.
    Reset();
    entry->RunBox->setChecked(true);
    entry->MarkCQFrequency();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    Click(QStringLiteral("W1AW"));
    EXPECT_TRUE(entry->RunBox->isChecked());
    EXPECT_EQ(entry->CallSign->text(), "W1AW");
    EXPECT_TRUE(entry->CallsStacked);
    EXPECT_EQ(entry->CallFrameCall(), "K1ABC") << "the stacked call shows in the frame";
    CommonWithVemb::SaveSetting(QStringLiteral("DCSLastInFirstOut"), QStringLiteral("0"));
    Reset();
    entry->MarkCQFrequency();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    Click(QStringLiteral("W1AW"));
    EXPECT_TRUE(entry->RunBox->isChecked());
    EXPECT_EQ(entry->CallSign->text(), "K1ABC") << "the clicked call is stacked, the call box keeps its call";
    EXPECT_TRUE(entry->CallsStacked);
    EXPECT_EQ(entry->CallFrameCall(), "K1ABC") << "first in, first out: the frame shows the call stacked first";
    EXPECT_TRUE(w->IsCallClicked);
    EXPECT_EQ(entry->NameText->text(), "");
    entry->RunBox->setChecked(false);

    // A word that is no call: into the field that last had the focus when it holds text, else
    // into the first empty field.
    Reset();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    entry->NameText->setText(QStringLiteral("BOB"));
    entry->LastControl = entry->NameText;
    Click(QStringLiteral("TOM"));
    EXPECT_EQ(entry->NameText->text(), "TOM");
    Reset();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    Click(QStringLiteral("TOM"));
    EXPECT_EQ(fields(), "K1ABC|599|599|TOM||") << "the space action fills the reports first";
    // "599" before a number goes; Shift on an RTTY word reads the other shift.
    Reset();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    entry->NameText->setText(QStringLiteral("BOB"));
    entry->LastControl = entry->NameText;
    Click(QStringLiteral("599007"));
    EXPECT_EQ(entry->NameText->text(), "007");
    Click(QStringLiteral("QWE"), Qt::ShiftModifier);
    EXPECT_EQ(entry->NameText->text(), "123");
    // A grid square goes to the grid box while it shows.
    Reset();
    entry->GridSquareText->show();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    for (QLineEdit* f : {entry->SNTText, entry->RCVText, entry->NameText, entry->CommentText}) f->setText("X");
    Click(QStringLiteral("FN42"));
    EXPECT_EQ(entry->GridSquareText->text(), "FN42") << fields().toStdString();
    entry->GridSquareText->hide();

    // A word of 13 characters never reaches the call box, by a click or a double click; a double
    // click on a call replaces the call.
    Reset();
    Click(QStringLiteral("KA1BCDEFGHIJK"));
    DoubleClick(QStringLiteral("KA1BCDEFGHIJK"));
    EXPECT_EQ(entry->CallSign->text(), "");
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    DoubleClick(QStringLiteral("W1AW"));
    EXPECT_EQ(entry->CallSign->text(), "W1AW");
}

// ---------------------------------------------------------------- keys, right button, scroll

// An entry window that only records the keys handed to it.
class MouseKeysEntry : public RxClickEntry {
public:
    QStringList keys;
    QString call;
    QString CallText() const override { return call; }
    void SetCallText(const QString& text) override { call = text; }
    void FocusCall() override {}
    QString CallFrameCaption() const override { return {}; }
    void ClearCallFrameCaption() override {}
    bool IsRunChecked() const override { return false; }
    bool IsCallsStacked() const override { return false; }
    bool IsExchangeAlreadySent() const override { return false; }
    bool IsGridSquareShown() const override { return false; }
    QString SentExchangeText() const override { return {}; }
    void DigitalCallStack(const QString&) override {}
    void CallSignKeyPress(int) override {}
    void NextDigitalElementReceived(const QString&) override {}
    bool SetLastControlText(const QString&, bool) override { return false; }
    int HandleKey(int keyCode, int shift, bool handleAll) override {
        keys << QStringLiteral("%1/%2/%3").arg(keyCode).arg(shift).arg(handleAll ? "all" : "own");
        return keyCode;
    }
    void EditWipe() override {}
    void WAEQTCModeClick() override { keys << "WAEQTCMode"; }
    void WindowCWKeyClick() override { keys << "CWKey"; }
};

class MouseKeysEntries : public RxClickEntries {
public:
    MouseKeysEntry entry;
    RxClickEntry* EntryFor(int, bool) override { return &entry; }
};

TEST_F(MouseWindowTest, CtrlLettersGoToATncPortAndOtherKeysWithoutShiftToTheEntryWindow) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    SetIni("Radio", "Digital 1 Type", "Other");
    DigitalWindow* w = OpenWith(QString());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->PortType(), "Other");
    Platform::CommPort comm;
    comm.SetDeviceName(pty.SlaveName());
    comm.SetPortOpen(true);
    ASSERT_TRUE(comm.PortOpen());
    TovoPort port(9);
    port.SetCommPort(&comm);
    gDigitalPort1 = &port;
    MouseKeysEntries entries;
    gRxClickEntries = &entries;

    QTest::keyClick(w->rtfTx, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(pty.Read(1, 2000), QByteArray("\x03"));
    EXPECT_EQ(entries.entry.keys, QStringList{}) << "a Ctrl letter for the modem goes no further";
    QTest::keyClick(w->rtfTx, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(pty.Read(1, 2000), QByteArray("\x1B"));
    // Without Ctrl the key goes to the entry window (Enter without the message logic); with
    // Shift (capitals typed into the TX box) it does not; the quote key never.
    QTest::keyClick(w->rtfTx, Qt::Key_A);
    QTest::keyClick(w->rtfTx, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(w->rtfTx, Qt::Key_Apostrophe);
    QTest::keyClick(w->rtfTx, Qt::Key_Return);
    EXPECT_EQ(entries.entry.keys, (QStringList{"65/0/own", "13/0/own"}));
    // What is typed into the TX box goes to the modem upper-cased, the Ctrl letters did not.
    EXPECT_EQ(pty.Read(4, 2000), QByteArray("AA'\r"));
    // Ctrl+K runs the CW Key command and also goes to the modem.
    entries.entry.keys.clear();
    QTest::keyClick(w->rtfTx, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(pty.Read(1, 2000), QByteArray("\x0B"));
    EXPECT_EQ(entries.entry.keys, QStringList{"CWKey"});
    // A key to the window itself right after one to its TX box is a key of its own.
    entries.entry.keys.clear();
    QTest::keyClick(w->rtfTx, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_B);
    EXPECT_EQ(entries.entry.keys, (QStringList{"65/0/own", "66/0/own"}));

    // A window whose port is missing sends nothing and survives the key.
    gDigitalPort1 = nullptr;
    QTest::keyClick(w->rtfTx, Qt::Key_C, Qt::ControlModifier);
    port.SetCommPort(nullptr);
    comm.SetPortOpen(false);
}

TEST_F(MouseWindowTest, CtrlKWithASoundCardEngineTogglesDigitalTransmit) {
    DigitalWindow* w = OpenWith(QString());
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->PortType(), "Soundcard");
    ASSERT_GT(gDigitalMode1, 0);
    RecordingDigitalLogger* routes = Routes();
    w->Timer2->start();
    QTest::keyClick(w->rtfTx, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_FALSE(CWWindow::IsLoaded()) << "not the CW keyboard";
    EXPECT_TRUE(routes->Routes().contains("RouteTXButton")) << routes->Routes().join(" ").toStdString();
    QTest::keyClick(w->rtfTx, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(routes->Routes().filter("RXButton").size(), 1);
}

TEST_F(MouseWindowTest, TheRightButtonIsEnterOrTheMenuAndTheSO2RLockOutStopsIt) {
    SetIni("Configurer", "Digital1RightClick", "True");
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsRightClickReturn());
    MouseKeysEntries entries;
    gRxClickEntries = &entries;
    const QPoint p = PointOf(QStringLiteral("K1ABC"));
    auto rightClick = [&] {
        Move(p);
        QTest::mouseClick(box->viewport(), Qt::RightButton, Qt::NoModifier, p);
    };
    rightClick();
    EXPECT_EQ(entries.entry.keys, QStringList{"13/0/all"});
    // SO2R with "First One Wins" while the other radio transmits: nothing.
    const auto other = w->OtherRadio();
    ASSERT_NE(other, nullptr);
    gSO2R = true;
    gSO2RSingleTxLockout = 1;
    other->SetisRX(false);
    entries.entry.keys.clear();
    w->SetAbortRequested(false);
    gDigitalTransmitting = true;
    rightClick();
    EXPECT_EQ(entries.entry.keys, QStringList{});
    EXPECT_FALSE(w->AbortRequested());
    EXPECT_TRUE(gDigitalTransmitting);
    // "Last One Wins" ends every digital transmission first: the window's engine is stopped.
    gSO2RSingleTxLockout = 2;
    rightClick();
    EXPECT_EQ(entries.entry.keys, QStringList{"13/0/all"});
    EXPECT_TRUE(w->AbortRequested());
    EXPECT_FALSE(gDigitalTransmitting);
    other->SetisRX(true);
    gSO2R = false;
    gSO2RSingleTxLockout = 0;
}

TEST_F(MouseWindowTest, PausesByMouseAndScrollBarAndTheQtcBoxesHaveNoEditMenu) {
    SetIni("Configurer", "EnableRXWinCallPause", "True");
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC K1ABC\nTU"));
    ASSERT_NE(w, nullptr);
    DigitalMouseJoins& joins = w->MouseJoins();
    // Resting on a call while the call box is empty holds the box; moving off the call, or
    // to another box, lets it go.
    Move(PointOf(QStringLiteral("K1ABC")));
    EXPECT_TRUE(joins.ChannelPaused(0));
    Move(PointOf(QStringLiteral("DE")));
    EXPECT_FALSE(joins.ChannelPaused(0));
    Move(PointOf(QStringLiteral("K1ABC")));
    ASSERT_TRUE(joins.ChannelPaused(0));
    w->rtfRX_MouseMove(1, 0, QPoint(1, 1));
    EXPECT_FALSE(joins.ChannelPaused(0));
    EXPECT_EQ(w->MouseIndex, 1);
    // Without "Rt Click = Return" the right button opens the box's menu.
    ASSERT_FALSE(w->IsRightClickReturn());
    const QPoint tu = PointOf(QStringLiteral("TU"));
    Move(tu);
    QTest::mouseClick(box->viewport(), Qt::RightButton, Qt::NoModifier, tu);
    EXPECT_EQ(QApplication::activePopupWidget(), w->mnudigitalif);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    // The operator's scroll pauses a box of the window that owns transmit only.
    QString many;
    for (int i = 0; i < 60; ++i) many += QStringLiteral("LINE %1\n").arg(i);
    box->setPlainText(many);
    QCoreApplication::processEvents();
    ASSERT_GT(box->verticalScrollBar()->maximum(), 0);
    gTransmittingDI = 2;
    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(joins.ChannelPaused(0)) << "window 2 owns transmit";
    gTransmittingDI = 1;
    box->verticalScrollBar()->setValue(0);  // the program's own scroll is no operator's
    EXPECT_FALSE(joins.ChannelPaused(0));
    box->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(joins.ChannelPaused(0));
    EXPECT_TRUE(joins.BtnClicked());

    // No edit menu on any of the 30 QTC line boxes.
    for (auto* column : {&w->QTCLinesA, &w->QTCLinesB, &w->QTCLinesC})
        for (QLineEdit* qtc : *column) EXPECT_EQ(qtc->contextMenuPolicy(), Qt::PreventContextMenu);
    w->ShowQTCPanel(true);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), w->QTCLinesB[3]->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->QTCLinesB[3], &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MouseWindowTest, HoverModeFillsAnEmptyCallUntilAClickOrAnExchangeIsThere) {
    SetIni("Configurer", "UseHoverMode", "True");
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC W1AW"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsHoverMode());
    Reset();
    Move(PointOf(QStringLiteral("K1ABC")));
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(w->HoverCall, "K1ABC");
    // A click confirms the hovered call; from then on hovering leaves the call box alone.
    Click(QStringLiteral("K1ABC"));
    EXPECT_TRUE(w->IsCallClicked);
    Move(PointOf(QStringLiteral("W1AW")));
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    w->MouseJoins().SetCallClicked(false);
    // Not while the sent exchange holds text.
    Reset();
    entry->SNTText->setText(QStringLiteral("599"));
    Move(PointOf(QStringLiteral("W1AW")));
    EXPECT_EQ(entry->CallSign->text(), "");
    // The station's event for a received exchange element reaches the entry window.
    Reset();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    entry->NameText->setText(QStringLiteral("BOB"));
    entry->LastControl = entry->NameText;
    gStation->RaiseDigitalEvent(QStringLiteral("TOM"));
    EXPECT_EQ(entry->NameText->text(), "TOM");
}

// A press in an RX box while the QTC panel is open holds the box still and unpainted until the
// button is let go (or the box's pause ends, or the panel closes); one box at a time.
TEST_F(MouseWindowTest, APressWithTheQtcPanelOpenLocksTheBoxUntilReleased) {
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC K1ABC\nTU"));
    ASSERT_NE(w, nullptr);
    const QPoint call = PointOf(QStringLiteral("K1ABC"));
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, call);
    EXPECT_FALSE(box->UpdatesLocked()) << "no lock without the panel";
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, call);
    w->ShowQTCPanel(true);
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, call);
    EXPECT_TRUE(box->UpdatesLocked());
    EXPECT_FALSE(box->viewport()->updatesEnabled());
    EXPECT_EQ(w->UpdatesLockedBox(), box);
    EXPECT_TRUE(w->MouseJoins().ChannelPaused(0));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, call);
    EXPECT_FALSE(box->UpdatesLocked());
    EXPECT_TRUE(box->viewport()->updatesEnabled());
    EXPECT_EQ(w->UpdatesLockedBox(), nullptr);
    // A lock the release never came for goes with the pause, and with the panel.
    w->rtfRX_MouseDown(0, 1, 0, call);
    ASSERT_TRUE(box->UpdatesLocked());
    w->ChannelpauseRtn(0, QStringLiteral("False"));
    EXPECT_FALSE(box->UpdatesLocked());
    w->rtfRX_MouseDown(0, 1, 0, call);
    ASSERT_TRUE(box->UpdatesLocked());
    w->ShowQTCPanel(false);
    EXPECT_FALSE(box->UpdatesLocked());
}

// A click that confirms the hovered call takes it off the grab list and moves the list's
// selection on as a removal does (the last entry when the removed one was next to last).
TEST_F(MouseWindowTest, ConfirmingAHoveredCallResetsTheGrabListSelection) {
    SetIni("Configurer", "UseHoverMode", "True");
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC W1AW"));
    ASSERT_NE(w, nullptr);
    Reset();
    w->Calltext->clear();
    w->Calltext->addItems({QStringLiteral("N2XX"), QStringLiteral("K1ABC"), QStringLiteral("W9ZZ"), QStringLiteral("G4AAA")});
    w->Calltext->setCurrentRow(1);
    Move(PointOf(QStringLiteral("K1ABC")));
    ASSERT_EQ(w->HoverCall, "K1ABC");
    Click(QStringLiteral("K1ABC"));
    EXPECT_TRUE(w->Calltext->findItems(QStringLiteral("K1ABC"), Qt::MatchExactly).isEmpty());
    ASSERT_EQ(w->Calltext->count(), 3);
    EXPECT_EQ(w->Calltext->currentRow(), 2) << "the last entry";
}

// Window 2's double click without a radio-2 entry window does nothing (and makes none); the
// letters/figures strip lets a paused box go; any ini file can be read.
TEST_F(MouseWindowTest, TheSecondWindowsDoubleClickWithoutASecondEntryWindowAndTheSmallHelpers) {
    DigitalWindow* w = OpenWith(QStringLiteral("CQ DE K1ABC"));
    ASSERT_NE(w, nullptr);
    // The operator closes the second entry window.
    if (auto* second = dynamic_cast<EntryWindow*>(gEntryWindow2)) second->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(gEntryWindow2, nullptr);
    DigitalWindow* w2 = DigitalWindows::Instance(2);
    ASSERT_NE(w2, nullptr);
    w2->Txt = QStringLiteral("W1AW");
    w2->rtfRX_DblClick(5);
    EXPECT_EQ(gEntryWindow2, nullptr);
    EXPECT_EQ(entry->CallSign->text(), "");
    delete w2;

    w->MouseJoins().ChannelpauseRtn(0, QStringLiteral("True"));
    w->MouseIndex = 0;
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(w->lblfigs->mapToGlobal(QPoint(2, 2))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->lblfigs, &move);
    EXPECT_FALSE(w->MouseJoins().ChannelPaused(0));

    const QString ini = DataFile("MMTTY.ini");
    Platform::IniFile(ini).Write("Define", "Baud", "45.45   ");
    EXPECT_EQ(DigitalWindow::ReadPrivateIni(ini, "define", "BAUD", "x"), "45.45");
    EXPECT_EQ(DigitalWindow::ReadPrivateIni(ini, "Define", "Missing", "x"), "x");
    EXPECT_EQ(DigitalWindow::ReadPrivateIni(DataFile("none.ini"), "Define", "Baud", "y"), "y");
}

}  // namespace
