// The word under the mouse in received text, its cleaning for the labels, the teleprinter
// letters/figures reading, and the click decision against a recorded entry window (the rules
// of the digital windows and of the additional RX windows side by side).

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>
#include <QTest>

#include "core/call_checks.h"
#include "digital/engines/rx_word_click.h"
#include "tests/support/recording_rx_click_entry.h"

namespace {

bool MouseWordsValid(const char* call) {
    QString c = QString::fromLatin1(call);
    return TovoLoggerCommon::IsValidCall(c);
}

struct MouseWordCase {
    const char* text;
    const char* pointAt;  // the character under the mouse: the first occurrence of this text, its first char + offset
    int offset;
    bool rqtc;
    const char* word;
};

TEST(MouseWords, TheWordUnderTheMouse) {
    ASSERT_TRUE(MouseWordsValid("K1ABC/P"));
    ASSERT_FALSE(MouseWordsValid("K1ABC/QQQQQQ"));
    const MouseWordCase cases[] = {
        // A call between blanks, wherever the mouse is on it.
        {"CQ DE K1ABC K1ABC", "K1ABC", 0, false, "K1ABC"},
        {"CQ DE K1ABC K1ABC", "K1ABC", 4, false, "K1ABC"},
        // Punctuation around a call ends it.
        {"QSL (K1ABC), TU.", "K1ABC", 2, false, "K1ABC"},
        // "/" inside a valid call stays; in an invalid one it splits.
        {"DE K1ABC/P K", "K1ABC/P", 2, false, "K1ABC/P"},
        {"DE K1ABC/QQQQQQ K", "K1ABC/QQQQQQ", 1, false, "K1ABC"},
        {"DE K1ABC/QQQQQQ K", "QQQQQQ", 2, false, "QQQQQQ"},
        // A blank under the mouse, and the first character of a line, give nothing.
        {"CQ DE K1ABC", " K1ABC", 0, false, ""},
        {"TU\nK1ABC", "K1ABC", 0, false, ""},
        {"TU\nK1ABC", "K1ABC", 1, false, "K1ABC"},
        // A received QTC line: time, call and number joined by "-" are three words.
        {"QTC 1234-K1ABC-005", "1234", 1, true, "1234"},
        {"QTC 1234-K1ABC-005", "K1ABC", 3, true, "K1ABC"},
        {"QTC 1234-K1ABC-005", "005", 1, true, "005"},
        // In the QTC mode "." does not split and "/" always does.
        {"X 12.34 Y", "12", 1, true, "12.34"},
        {"X K1ABC/P Y", "K1ABC", 1, true, "K1ABC"},
    };
    for (const MouseWordCase& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const int at = int(text.indexOf(QString::fromLatin1(c.pointAt))) + c.offset;
        SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(at));
        EXPECT_EQ(RxWordClick::WordAt(text, at, c.rqtc), QString::fromLatin1(c.word));
    }
    EXPECT_EQ(RxWordClick::WordAt(QStringLiteral("K1ABC"), -1, false), "");
    EXPECT_EQ(RxWordClick::WordAt(QStringLiteral("K1ABC"), 5, false), "");
}

// In a real text box: the point of a character gives its word, a point past a line's end none.
TEST(MouseWords, RichWordOverInATextBox) {
    QTextEdit box;
    box.resize(400, 200);
    box.setPlainText(QStringLiteral("CQ DE K1ABC/P K1ABC/QQQQQQ\nTU 599 007"));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    auto pointOf = [&](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        const QRect r = box.cursorRect(cursor);
        return QPoint(r.left() + 2, r.center().y());
    };
    const QString text = box.toPlainText();
    EXPECT_EQ(RxWordClick::RichWordOver(&box, pointOf(int(text.indexOf("K1ABC/P")) + 2), false), "K1ABC/P");
    EXPECT_EQ(RxWordClick::RichWordOver(&box, pointOf(int(text.indexOf("QQQQQQ")) + 1), false), "QQQQQQ");
    EXPECT_EQ(RxWordClick::RichWordOver(&box, pointOf(int(text.indexOf("007")) + 1), false), "007");
    // Right of the end of the first line there is no character.
    const QPoint end = pointOf(int(text.indexOf('\n')) - 1);
    EXPECT_EQ(RxWordClick::RichWordOver(&box, QPoint(end.x() + 200, end.y()), false), "");
    EXPECT_EQ(RxWordClick::CharacterIndexAt(&box, QPoint(end.x() + 200, end.y())), -1);
}

TEST(MouseWords, CleaningAndTheLettersFiguresReading) {
    const std::pair<const char*, const char*> cleaned[] = {
        {" \"K1ABC.\" ", "K1ABC"}, {"(599),", "599"}, {"#12/3", "#12/3"}, {"$%&'()*+,-.", ""}, {"AB\r\nC", "AB\rC"},
    };
    for (const auto& [in, out] : cleaned) EXPECT_EQ(RxWordClick::CleanHoverWord(QString::fromLatin1(in)), out) << in;
    const std::pair<const char*, const char*> swapped[] = {
        {"QWE", "123"},
        {"ABCDEFGHIKLMNOPQRSTUVWXYZ", "-?:$3!&#8().,9014'57;2/6\""},
        {"0123456789", "PQWERTYUIO"},
        // J, lower case, blanks and punctuation stay.
        {"J a-/ ", "J a-/ "},
        {"TU 599", "57 TOO"},
    };
    for (const auto& [in, out] : swapped) EXPECT_EQ(RxWordClick::LettersFigsSwap(QString::fromLatin1(in)), out) << in;
    EXPECT_EQ(RxWordClick::ScrubWord(QStringLiteral(" k1a\r\nbc ")), "K1ABC");
}

// ---------------------------------------------------------------- the decision, recorded

using MouseWordsEntry = TestSupport::RecordingRxClickEntry;

class MouseWordsHost : public RxClickHost {
public:
    QString hover;
    QStringList log;
    void SetCallClicked() override { log << "clicked"; }
    QString HoverCall() const override { return hover; }
    void RemoveFromGrabList(const QString& c) override { log << "ungrab " + c; }
    void DeleteSpotOfCall(const QString& c) override { log << "spot " + c; }
    QString MyCall() const override { return QStringLiteral("DL1XYZ"); }
};

struct MouseDecisionCase {
    const char* name;
    RxClickRules rules;
    const char* word;
    const char* callBefore;
    bool run;
    bool lifo;
    bool exchangeSent;
    const char* callAfter;
    const char* entryLog;  // the entry window's calls, joined by "|"
};

TEST(MouseWords, TheClickDecisionOfEachKindOfWindow) {
    const RxClickRules one = RxClickRules::DigitalWindow1(true);
    const RxClickRules oneToRadio2 = RxClickRules::DigitalWindow1(false);
    const RxClickRules extra1 = RxClickRules::AdditionalRxWindow(1);
    const RxClickRules extra2 = RxClickRules::AdditionalRxWindow(2);
    const MouseDecisionCase cases[] = {
        {"empty call takes a call", one, "k1abc", "", false, false, false, "K1ABC", "key 32"},
        {"own call refused", one, "DL1XYZ", "", false, false, false, "", ""},
        {"radio-2 entry takes the own call", oneToRadio2, "DL1XYZ", "", false, false, false, "DL1XYZ", "key 32"},
        {"extra window radio 1 refuses it", extra1, "DL1XYZ", "", false, false, false, "", ""},
        {"extra window radio 2 takes it", extra2, "DL1XYZ", "", false, false, false, "DL1XYZ", "key 32"},
        {"13 characters never", one, "K1ABCDEFGHIJK", "", false, false, false, "", ""},
        {"FIFO stacks the clicked call", one, "W1AW", "K1ABC", true, false, false, "K1ABC", "stack W1AW|key 32"},
        {"LIFO stacks the old call", one, "W1AW", "K1ABC", true, true, false, "W1AW", "stack K1ABC|key 32"},
        {"radio-2 entry always stacks old", oneToRadio2, "W1AW", "K1ABC", true, false, false, "W1AW",
         "stack K1ABC|key 32"},
        {"extra window FIFO", extra1, "W1AW", "K1ABC", true, false, false, "K1ABC", "stack W1AW|key 32"},
        {"after the exchange went out", one, "W1AW", "K1ABC", true, false, true, "K1ABC", "stack W1AW"},
        {"the same call again", one, "K1ABC", "K1ABC", true, false, false, "K1ABC", ""},
        {"no run: a call is no exchange", one, "W1AW", "K1ABC", false, false, false, "K1ABC", ""},
        {"599 and a number", one, "599007", "K1ABC", false, false, false, "K1ABC", "element 007"},
        {"599 alone stays", one, "599", "K1ABC", false, false, false, "K1ABC", "element 599"},
        {"colon removed", one, "12:34", "K1ABC", false, false, false, "K1ABC", "element 1234"},
        {"window 2 without two windows", RxClickRules::DigitalWindow2(false), "599007", "K1ABC", false, false, false,
         "K1ABC", ""},
    };
    for (const MouseDecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MouseWordsEntry e;
        MouseWordsHost host;
        e.call = QString::fromLatin1(c.callBefore);
        e.run = c.run;
        e.exchangeSent = c.exchangeSent;
        RxClick click;
        click.word = QString::fromLatin1(c.word);
        click.stackEnabled = true;
        click.lastInFirstOut = c.lifo;
        click.sendSpace = true;
        RxWordClick::MouseUp(c.rules, click, e, host);
        EXPECT_EQ(e.call, QString::fromLatin1(c.callAfter));
        EXPECT_EQ(e.log.join('|'), QString::fromLatin1(c.entryLog));
    }
}

// Shift-click reads the other teleprinter shift only where the window decodes RTTY; a grid goes
// on unchanged while the grid box shows; the hovered call is confirmed; Ctrl and Alt clicks.
TEST(MouseWords, ShiftGridHoverCtrlAndAlt) {
    const RxClickRules one = RxClickRules::DigitalWindow1(true);
    MouseWordsEntry e;
    MouseWordsHost host;
    e.call = QStringLiteral("K1ABC");
    RxClick click;
    click.word = QStringLiteral("QWE");
    click.shift = 1;
    click.lettersFigs = true;
    RxWordClick::MouseUp(one, click, e, host);
    click.lettersFigs = false;
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "element 123|element QWE");

    e.log.clear();
    e.grid = true;
    click = RxClick{};
    click.word = QStringLiteral("fn42");
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "element FN42");

    e.log.clear();
    host.hover = QStringLiteral("K1ABC");
    click.word = QStringLiteral("K1ABC");
    click.sendSpace = true;
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "key 32");
    EXPECT_EQ(host.log.join('|'), "clicked|ungrab K1ABC");

    e.log.clear();
    host.hover.clear();
    click = RxClick{};
    click.word = QStringLiteral("tom");
    click.shift = 2;
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "last TOM");

    // Alt in Run with stacking: window 1 with radio 1's entry window stacks a new call only
    // last in first out; first in first out puts it in and stacks the old one.
    e.log.clear();
    e.run = true;
    click = RxClick{};
    click.word = QStringLiteral("W1AW");
    click.shift = 4;
    click.stackEnabled = true;
    click.lastInFirstOut = true;
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "stack W1AW");
    EXPECT_EQ(e.call, "K1ABC");
    e.log.clear();
    click.lastInFirstOut = false;
    RxWordClick::MouseUp(one, click, e, host);
    EXPECT_EQ(e.log.join('|'), "stack K1ABC");
    EXPECT_EQ(e.call, "W1AW");
    e.log.clear();
    e.call = QStringLiteral("K1ABC");
    RxWordClick::MouseUp(RxClickRules::DigitalWindow2(true), click, e, host);
    EXPECT_EQ(e.log.join('|'), "stack W1AW");
}

TEST(MouseWords, DoubleClicks) {
    struct Case {
        const char* name;
        RxClickRules rules;
        const char* word;
        bool stacked;
        const char* callAfter;
        const char* log;
    };
    const Case cases[] = {
        {"window 1 wipes and replaces", RxClickRules::DigitalWindow1(true), "w1aw", false, "W1AW",
         "caption|wipe|focus|key 32"},
        {"window 2 empties the caption after the wipe", RxClickRules::DigitalWindow2(true), "W1AW", false, "W1AW",
         "wipe|caption|key 32"},
        {"extra window", RxClickRules::AdditionalRxWindow(1), "W1AW", false, "W1AW", "caption|focus|key 32"},
        {"stacked calls: the old call is stacked", RxClickRules::DigitalWindow1(true), "W1AW", true, "W1AW",
         "stack K1ABC"},
        {"a number does nothing", RxClickRules::DigitalWindow1(true), "599", false, "K1ABC", ""},
        {"13 characters do nothing", RxClickRules::DigitalWindow1(true), "K1ABCDEFGHIJK", false, "K1ABC", ""},
        {"nor 2", RxClickRules::AdditionalRxWindow(1), "K1", false, "K1ABC", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseWordsEntry e;
        MouseWordsHost host;
        e.call = QStringLiteral("K1ABC");
        e.stacked = c.stacked;
        RxClick click;
        click.word = QString::fromLatin1(c.word);
        click.stackEnabled = true;
        click.sendSpace = true;
        RxWordClick::DoubleClick(c.rules, click, e, host);
        EXPECT_EQ(e.call, QString::fromLatin1(c.callAfter));
        EXPECT_EQ(e.log.join('|'), QString::fromLatin1(c.log));
    }
}

}  // namespace
