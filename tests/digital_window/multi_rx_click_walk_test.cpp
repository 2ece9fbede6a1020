// Clicks on received words in the additional receive windows of the started program, into its
// real entry windows: an MMTTY window and a TNC window on a pseudo-terminal opened from digital
// window 1's menu, their text received through their engines; the call field, the digital call
// stack in both orders, the exchange words with the "599" and ":" rules and the Shift reading of
// MMTTY windows; the entry window a click, a double click and the right button go to in SO2V.

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "logdb/contact.h"
#include "network/serial_numbers_table.h"
#include "platform/comm_port.h"
#include "radio/radio_interface.h"
#include "station/station.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/additional_rx_windows.h"
#include "tests/support/pty_pair.h"

namespace {

class MultiRxClickWalk : public FrameTest::DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        m_savedEngines = gMmttyEngines;
        gMmttyEngines = &engines;
    }
    void TearDown() override {
        DigitalFrameTest::TearDown();
        QCoreApplication::processEvents();
        gMmttyEngines = m_savedEngines;
        TestSupport::ForgetAdditionalRxWindows();
        gSO2V = false;
    }
    // Slot 1 an MMTTY window; with a device, slot 2 a TNC on it as COM7.
    void SetUpSlots(const QString& tncDevice = QString()) {
        SetIni("Configurer", "Dig1RxWindowType1", "MMTTY");
        SetIni("Configurer", "Dig1RxWindowMMTTYPath1", DataFile("mmtty.exe"));
        WriteDataFile("mmtty.exe", "x");
        if (tncDevice.isEmpty()) return;
        Platform::CommPort::SetDeviceFor(7, tncDevice);
        SetIni("Configurer", "Dig1RxWindowType2", "TNC");
        SetIni("Configurer", "Dig1RXWindowTNCComPortName2", "COM7");
    }
    // The program started, window 1 open and its additional windows opened from its menu; the
    // MMTTY window shows the text its engine received.
    DigitalMultiRXWindow* StartWith(int windows, const QString& mmttyText) {
        Start();
        DigitalWindow* one = Open(1);
        if (!one) return nullptr;
        for (int k = 0; k < windows; ++k) one->mnuOpenRXWindows->trigger();
        QCoreApplication::processEvents();
        entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
        DigitalMultiRXWindow* rx = DigitalMultiRx::Windows(1)[0];
        RecordingMmttyControl* control = engines.Last(1);
        if (!rx || !control || !entry) return nullptr;
        control->RaiseCharacters(mmttyText);
        return rx->rtfRX->toPlainText().contains(mmttyText.trimmed()) ? rx : nullptr;
    }
    static QPoint PointOf(DigitalMultiRXWindow* rx, const QString& word) {
        QTextCursor cursor(rx->rtfRX->document());
        cursor.setPosition(int(rx->rtfRX->toPlainText().indexOf(word)) + 1);
        const QRect r = rx->rtfRX->cursorRect(cursor);
        return QPoint(r.left() + 2, r.center().y());
    }
    // The pointer moved onto the word (as the window system delivers a move with no button), then
    // clicked or double-clicked there.
    static QPoint Hover(DigitalMultiRXWindow* rx, const QString& word) {
        const QPoint p = PointOf(rx, word);
        QWidget* viewport = rx->rtfRX->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        return p;
    }
    static void Click(DigitalMultiRXWindow* rx, const QString& word, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(rx->rtfRX->viewport(), button, mods, Hover(rx, word));
    }
    static void DoubleClick(DigitalMultiRXWindow* rx, const QString& word) {
        QTest::mouseDClick(rx->rtfRX->viewport(), Qt::LeftButton, {}, Hover(rx, word));
    }
    static void Reset(EntryWindow* e) {
        for (QLineEdit* f : {e->CallSign, e->SNTText, e->RCVText, e->NameText, e->CommentText})
            if (f) f->clear();
        e->LastControl = e->CallSign;
        e->IsExchangeAlreadySent = false;
        e->CallsStacked = false;
        e->SetCallFrameCall(QString());
    }

    RecordingMmttyEngines engines;
    EntryWindow* entry = nullptr;

private:
    MmttyEngines* m_savedEngines = nullptr;
};

TEST_F(MultiRxClickWalk, CallsStackingAndExchangeWordsIntoTheEntryWindow) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    SetUpSlots(pty.SlaveName());
    SetIni("Configurer", "EnableDigCallstack", "True");
    SetIni("Configurer", "DCSLastInFirstOut", "0");
    DigitalMultiRXWindow* mmtty =
        StartWith(2, QStringLiteral("CQ DE K1ABC W1AW 599 599007 12:34 QWE KA1BCDEFGHIJK "));
    ASSERT_NE(mmtty, nullptr) << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
    DigitalMultiRXWindow* tnc = DigitalMultiRx::Windows(1)[1];
    ASSERT_TRUE(tnc && tnc->MSComm1 && tnc->MSComm1->PortOpen());
    pty.Write("QWE ");
    QTRY_VERIFY_WITH_TIMEOUT(tnc->rtfRX->toPlainText().contains("QWE"), 5000);

    // An empty call field takes the call; with "DigitalSendSpaceonCallClick" the entry window
    // moves on as if a space were typed, filling the reports.
    Reset(entry);
    Click(mmtty, "K1ABC");
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(entry->SNTText->text(), "");
    Reset(entry);
    mmtty->IsSendSpaceOnCallClick = true;
    Click(mmtty, "K1ABC");
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(entry->SNTText->text() + "|" + entry->RCVText->text(), "599|599");
    mmtty->IsSendSpaceOnCallClick = false;
    // A word of 13 characters never reaches the call field.
    Reset(entry);
    Click(mmtty, "KA1BCDEFGHIJK");
    EXPECT_EQ(entry->CallSign->text(), "");

    // Run with the digital call stack: first in first out stacks the clicked call, last in
    // first out stacks the old one and shows the clicked one.
    struct StackCase {
        const char* order;
        const char* callAfter;
        const char* frameAfter;
    } stacks[] = {{"0", "K1ABC", "W1AW"}, {"1", "W1AW", "K1ABC"}};
    entry->RunBox->setChecked(true);
    for (const StackCase& c : stacks) {
        SCOPED_TRACE(c.order);
        CommonWithVemb::SaveSetting(QStringLiteral("DCSLastInFirstOut"), QString::fromLatin1(c.order));
        Reset(entry);
        // The run's frequency, as its CQ marks it: calls stacked there stay stacked.
        entry->MarkCQFrequency();
        entry->CallSign->setText(QStringLiteral("K1ABC"));
        Click(mmtty, "W1AW");
        EXPECT_TRUE(entry->RunBox->isChecked());
        EXPECT_EQ(entry->CallSign->text(), c.callAfter);
        EXPECT_TRUE(entry->CallsStacked);
        EXPECT_EQ(entry->CallFrameCall(), c.frameAfter);
    }
    entry->RunBox->setChecked(false);

    // With a call in the field, exchange words go to the field last used: "599" alone stays,
    // longer words lose "599" and ":"; Shift reads the other teleprinter shift only in an MMTTY
    // window.
    struct ExchangeCase {
        DigitalMultiRXWindow* rx;
        const char* word;
        Qt::KeyboardModifiers mods;
        const char* name;
    } exchange[] = {
        {mmtty, "599", {}, "599"},         {mmtty, "599007", {}, "007"},
        {mmtty, "12:34", {}, "1234"},      {mmtty, "QWE", Qt::ShiftModifier, "123"},
        {tnc, "QWE", Qt::ShiftModifier, "QWE"},
    };
    for (const ExchangeCase& c : exchange) {
        SCOPED_TRACE(c.word);
        Reset(entry);
        entry->CallSign->setText(QStringLiteral("K1ABC"));
        entry->NameText->setText(QStringLiteral("BOB"));
        entry->LastControl = entry->NameText;
        Click(c.rx, QString::fromLatin1(c.word), Qt::LeftButton, c.mods);
        EXPECT_EQ(entry->NameText->text(), c.name);
        EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    }
}

TEST_F(MultiRxClickWalk, InSo2vClicksFollowTheFocusAndTheRightButtonIsEnterOnTheOwnRadio) {
    SetUpSlots();
    SetIni("Configurer", "Digital1RightClick", "True");
    DigitalMultiRXWindow* rx = StartWith(1, QStringLiteral("CQ DE K1ABC W1AW TOM 1234 "));
    ASSERT_NE(rx, nullptr) << Platform::MsgBoxRecorder::Texts().join(" | ").toStdString();
    ASSERT_TRUE(rx->IsRightClickEnter);
    gTwoWindow = true;
    gSO2V = true;
    auto* entry2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(entry2, nullptr);
    ASSERT_NE(entry2, entry);

    // Only digital window 1 is loaded: a click goes to the entry window with the focus.
    struct Case {
        bool so2v;
        int focus;
        const char* word;
        const char* calls;  // entry window 1 | entry window 2
    } cases[] = {
        {true, 2, "K1ABC", "|K1ABC"},
        {true, 1, "K1ABC", "K1ABC|"},
        {false, 2, "W1AW", "W1AW|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Reset(entry);
        Reset(entry2);
        gSO2V = c.so2v;
        gStation->SetFocusWindowNr(c.focus);
        Click(rx, QString::fromLatin1(c.word));
        EXPECT_EQ(entry->CallSign->text() + "|" + entry2->CallSign->text(), c.calls);
    }

    // A double click goes to the active radio's entry window (the clicks around it to the focus
    // one, where a word that is no call stays out of the empty call field); on a number it does
    // nothing.
    gSO2V = true;
    Reset(entry);
    Reset(entry2);
    gStation->SetActiveRadio(gStation->rightradio());
    gStation->SetFocusWindowNr(1);
    DoubleClick(rx, "1234");
    EXPECT_EQ(entry->CallSign->text() + "|" + entry2->CallSign->text(), "|");
    DoubleClick(rx, "TOM");
    EXPECT_EQ(entry->CallSign->text() + "|" + entry2->CallSign->text(), "|TOM");

    // The right button is Enter on radio 1's entry window, whatever has the focus: the contact
    // in it is logged and the window emptied; radio 2's keeps its call.
    Reset(entry);
    gStation->SetActiveRadio(gStation->leftradio());
    gStation->SetFocusWindowNr(2);
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    entry->SNTText->setText(QStringLiteral("599"));
    entry->RCVText->setText(QStringLiteral("599"));
    Click(rx, "W1AW", Qt::RightButton);
    QTRY_COMPARE(entry->CallSign->text(), QString());
    ASSERT_TRUE(gLastLoggedContact[1]);
    EXPECT_EQ(gLastLoggedContact[1]->CallSign(), "K1ABC");
    EXPECT_FALSE(gLastLoggedContact[2]);
    EXPECT_EQ(entry2->CallSign->text(), "TOM");
}

}  // namespace
