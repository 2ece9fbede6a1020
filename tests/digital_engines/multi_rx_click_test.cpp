// Word clicks in an additional receive window against recorded entry windows: the word under the
// mouse with its cleaning, the search for known calls in garbled words and the tool tip; the
// right button as Enter on the window's own radio; the keys handed to the entry window once each
// (Esc left to the modem's command box in its test mode); the Shift reading by window type; a
// double click on a number; a click beside the words.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>
#include <utility>

#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/dxp38_tnc.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/engines/rx_word_click.h"
#include "platform/msg_box.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/additional_rx_windows.h"
#include "tests/support/recording_rx_click_entry.h"

namespace {

// The processor's search for known calls: answers by pair, the word for any other pair.
class MultiRxClickProcessor : public MultiRxProcessor {
public:
    bool garbage = false;
    QStringList pairs;
    void RxComData(QString&, int) override {}
    void SetPaused(int, bool) override {}
    bool FindCallsInGarbage() const override { return garbage; }
    QString MasterMatchinGarbage(const QString& word, const QString& pair) override {
        pairs << pair;
        return pair == QLatin1String("W1") ? QStringLiteral("W1AW") : word;
    }
};

class MultiRxClickHostWindow : public DigitalMultiRxHost {
public:
    QString name = QStringLiteral("DigitalInterface");
    MultiRxClickProcessor* processor = nullptr;
    QString HostName() const override { return name; }
    QTextEdit* CreateRxBox(int, QWidget* parent) override { return new QTextEdit(parent); }
    std::unique_ptr<MultiRxProcessor> CreateProcessor(DigitalMultiRXWindow&, QTextEdit*) override {
        auto p = std::make_unique<MultiRxClickProcessor>();
        processor = p.get();
        return p;
    }
    void Form_Resize() override {}
    bool IsContainerVisible() const override { return false; }
    void FillIntRXWindow(QString&, int) override {}
    void SetTimer2Enabled(bool) override {}
    void RefreshOpenCaptions() override {}
};

class MultiRxClickTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        m_savedEngines = std::exchange(gMmttyEngines, &m_engines);
        m_savedEntries = std::exchange(gRxClickEntries, &entries);
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        window.reset();
        TestSupport::ForgetAdditionalRxWindows();
        gDxpTestMode = false;
        gRxClickEntries = m_savedEntries;
        gMmttyEngines = m_savedEngines;
        Platform::MsgBoxRecorder::Clear();
        SettingsFixture::TearDown();
    }
    // An MMTTY window in slot 1 of digital window 1 (or of window 2 for host "DigitalIo2"),
    // loaded and showing the text.
    DigitalMultiRXWindow* Load(const QString& text) {
        const int n = host.name == QLatin1String("DigitalIo2") ? 2 : 1;
        CommonWithVemb::SaveSetting(DigitalMultiRx::Key(n, QStringLiteral("RxWindowType"), 1), QStringLiteral("MMTTY"));
        CommonWithVemb::SaveSetting(DigitalMultiRx::Key(n, QStringLiteral("RxWindowMMTTYPath"), 1), DataFile("mmtty.exe"));
        WriteDataFile("mmtty.exe", "x");
        window = std::make_unique<DigitalMultiRXWindow>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->InitializeHostForm(&host, 1);
        window->resize(600, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->rtfRX->setPlainText(text);
        return window.get();
    }
    // The viewport point of a character of the first occurrence of a word.
    QPoint PointOf(const QString& word, int offset = 1) const {
        QTextCursor cursor(window->rtfRX->document());
        cursor.setPosition(int(window->rtfRX->toPlainText().indexOf(word)) + offset);
        const QRect r = window->rtfRX->cursorRect(cursor);
        return QPoint(r.left() + 2, r.center().y());
    }
    // A move with no button, as the window system delivers it.
    void Move(const QPoint& p) {
        QWidget* viewport = window->rtfRX->viewport();
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    void Click(const QString& word, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        const QPoint p = PointOf(word);
        Move(p);
        QTest::mouseClick(window->rtfRX->viewport(), button, mods, p);
    }

    MultiRxClickHostWindow host;
    TestSupport::RecordingRxClickEntries entries;
    std::unique_ptr<DigitalMultiRXWindow> window;

private:
    RecordingMmttyEngines m_engines;
    MmttyEngines* m_savedEngines = nullptr;
    RxClickEntries* m_savedEntries = nullptr;
};

TEST_F(MultiRxClickTest, TheWordUnderTheMouseItsGarbageSearchAndTheToolTip) {
    DigitalMultiRXWindow* w = Load(QStringLiteral("CQ DE K1A'BC   Q#W1AWTT #59 QWE"));
    ASSERT_NE(host.processor, nullptr);
    struct Case {
        const char* at;
        bool garbage;
        const char* hover;
        const char* toolTip;  // "" when the tip stays as it was
        const char* pairs;
    } cases[] = {
        {"K1A'BC", false, "K1ABC", "K1ABC / (Q-?:", ""},
        {"Q#W1AWTT", false, "Q#W1AWTT", "Q#W1AWTT / 1#2Q-255", ""},
        {"Q#W1AWTT", true, "W1AW", "W1AW / 2Q-2", "Q#|W1|AW|TT"},
        {"K1A'BC", true, "K1ABC", "K1ABC / (Q-?:", ""},
        {"#59", true, "#59", "#59 / #TO", "#5|9"},
        {"   ", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        host.processor->garbage = c.garbage;
        host.processor->pairs.clear();
        w->rtfRX->setToolTip(QStringLiteral("before"));
        Move(PointOf(QString::fromLatin1(c.at)));
        EXPECT_EQ(w->HoverWord, QString::fromLatin1(c.hover));
        EXPECT_EQ(w->rtfRX->toolTip(), *c.toolTip ? QString::fromLatin1(c.toolTip) : QStringLiteral("before"));
        EXPECT_EQ(host.processor->pairs.join('|'), QString::fromLatin1(c.pairs));
    }
    EXPECT_EQ(w->rtfRX->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MultiRxClickTest, ClicksShiftByWindowTypeDoubleClicksAndClicksBesideTheWords) {
    DigitalMultiRXWindow* w = Load(QStringLiteral("CQ DE K1ABC   599 QWE W1AW"));
    TestSupport::RecordingRxClickEntry& e = entries.radio1;
    Click(QStringLiteral("K1ABC"));
    EXPECT_EQ(e.call, "K1ABC") << "an empty call field takes the call";
    EXPECT_EQ(entries.asked, QStringList{"1+"});

    struct Case {
        const char* type;
        const char* word;  // "" a click beside the words
        Qt::KeyboardModifiers mods;
        const char* log;
    } cases[] = {
        {"MMTTY", "QWE", Qt::ShiftModifier, "element 123"},
        {"TNC", "QWE", Qt::ShiftModifier, "element QWE"},
        {"Dxp38", "QWE", Qt::ShiftModifier, "element QWE"},
        {"MMTTY", "QWE", Qt::NoModifier, "element QWE"},
        {"MMTTY", "599", Qt::NoModifier, "element 599"},
        // A click on the blanks would empty the field the operator filled: nothing goes.
        {"MMTTY", "  ", Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.word);
        e.log.clear();
        w->WindowType = QString::fromLatin1(c.type);
        Click(QString::fromLatin1(c.word), Qt::LeftButton, c.mods);
        EXPECT_EQ(e.log.join('|'), QString::fromLatin1(c.log));
        EXPECT_EQ(e.call, "K1ABC");
    }

    // A double click on a number does nothing; on a call it replaces the call.
    e.log.clear();
    Move(PointOf("599"));
    QTest::mouseDClick(w->rtfRX->viewport(), Qt::LeftButton, {}, PointOf("599"));
    EXPECT_EQ(e.call, "K1ABC");
    Move(PointOf("W1AW"));
    QTest::mouseDClick(w->rtfRX->viewport(), Qt::LeftButton, {}, PointOf("W1AW"));
    EXPECT_EQ(e.call, "W1AW");
    EXPECT_TRUE(e.log.contains("caption") && e.log.contains("focus")) << e.log.join('|').toStdString();
}

TEST_F(MultiRxClickTest, RightButtonAsEnterOnTheOwnRadioAndKeysToTheEntryWindow) {
    // Window 2's window: its own radio is 2.
    host.name = QStringLiteral("DigitalIo2");
    CommonWithVemb::SaveSetting(QStringLiteral("Digital1RightClick"), QStringLiteral("True"));
    DigitalMultiRXWindow* w = Load(QStringLiteral("CQ DE K1ABC"));
    ASSERT_TRUE(w->IsRightClickEnter);
    TestSupport::RecordingRxClickEntry& e = entries.radio2;
    Click(QStringLiteral("K1ABC"), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(e.log.join('|'), "handle 13 1 all");
    EXPECT_EQ(e.call, "") << "the right click puts no word anywhere";
    EXPECT_TRUE(entries.radio1.log.isEmpty());

    // Without the setting the right button clicks the word as the left one does.
    w->IsRightClickEnter = false;
    e.log.clear();
    Click(QStringLiteral("K1ABC"), Qt::RightButton);
    EXPECT_EQ(e.call, "K1ABC");
    EXPECT_TRUE(e.log.isEmpty()) << e.log.join('|').toStdString();

    // Keys go to the entry window once each, without the Enter logic; Esc stays with the
    // modem's command box while its test mode runs.
    struct Case {
        QWidget* to;
        int key;
        Qt::KeyboardModifiers mods;
        bool testMode;
        const char* log;
    } cases[] = {
        {w->rtfRX, Qt::Key_F2, Qt::NoModifier, false, "handle 113 0 own"},
        {w->rtfRX, Qt::Key_A, Qt::ShiftModifier, false, "handle 16 1 own|handle 65 1 own"},
        {w->rtfRX, Qt::Key_Return, Qt::NoModifier, false, "handle 13 0 own"},
        {w, Qt::Key_Escape, Qt::NoModifier, false, "handle 27 0 own"},
        {w->TNCCmdWnd, Qt::Key_Escape, Qt::NoModifier, true, ""},
        {w->rtfRX, Qt::Key_Escape, Qt::NoModifier, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        e.log.clear();
        gDxpTestMode = c.testMode;
        QTest::keyClick(c.to, Qt::Key(c.key), c.mods);
        EXPECT_EQ(e.log.join('|'), QString::fromLatin1(c.log));
    }
    gDxpTestMode = false;
    EXPECT_TRUE(entries.radio1.log.isEmpty());
}

}  // namespace
