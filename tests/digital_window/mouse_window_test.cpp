// The mouse and keys on a real digital window of the started program: clicks at the characters
// of known text in an RX box fill the real entry window; the key preview sends control codes to
// a TNC on a pseudo-terminal and hands the other keys on; the operator's scroll pauses a box of
// the window that owns transmit; the QTC line boxes show no edit menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "contest/contest.h"
#include "core/settings_store.h"
#include "digital/engines/rx_word_click.h"
#include "digital/window/digital_window_mouse.h"
#include "digital/window/rx_box.h"
#include "entry/rx_click_entry.h"
#include "logdb/globals.h"
#include "messages/globals.h"
#include "platform/comm_port.h"
#include "radio/globals.h"
#include "radio/tovo_port.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

class MouseWindowTest : public FrameTest::DigitalFrameTest {
protected:
    void TearDown() override {
        EntryRxClickEntries::StackedCalls().clear();
        gDigitalPort1 = nullptr;
        gTransmittingDI = 0;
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
        EntryRxClickEntries::StackedCalls().clear();
    }
    EntryWindow* entry = nullptr;
    RxBox* box = nullptr;
};

// ---------------------------------------------------------------- clicks

TEST_F(MouseWindowTest, ClicksPutCallsAndExchangeWordsIntoTheEntryWindow) {
    SetIni("Configurer", "EnableDigCallstack", "True");
    SetIni("Configurer", "DCSLastInFirstOut", "1");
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
    Click(QStringLiteral("K1ABC"));
    EXPECT_EQ(w->Txt, "K1ABC");
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(w->MouseOver->text(), "K1ABC");
    EXPECT_EQ(w->letfigs->text(), RxWordClick::LettersFigsSwap("K1ABC"));
    EXPECT_TRUE(w->PendingCalls.contains("RemoveCallfromList|K1ABC"));
    // With "DigitalSendSpaceonCallClick" the call box moves on as if a space were typed.
    Reset();
    w->CallSignSpace = true;
    Click(QStringLiteral("K1ABC"));
    EXPECT_EQ(fields(), "K1ABC|599|599|||");
    w->CallSignSpace = false;

    // Run with stacking: last in first out stacks the old call and shows the clicked one,
    // first in first out stacks the clicked one.
    Reset();
    entry->RunBox->setChecked(true);
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    Click(QStringLiteral("W1AW"));
    EXPECT_EQ(entry->CallSign->text(), "W1AW");
    EXPECT_EQ(EntryRxClickEntries::StackedCalls(), QStringList{"1|K1ABC"});
    CommonWithVemb::SaveSetting(QStringLiteral("DCSLastInFirstOut"), QStringLiteral("0"));
    Reset();
    entry->CallSign->setText(QStringLiteral("K1ABC"));
    Click(QStringLiteral("W1AW"));
    EXPECT_EQ(entry->CallSign->text(), "K1ABC");
    EXPECT_EQ(EntryRxClickEntries::StackedCalls(), QStringList{"1|W1AW"});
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

}  // namespace
