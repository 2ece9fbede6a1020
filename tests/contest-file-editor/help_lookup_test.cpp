/*
 * Checks how the contest editor finds help text: which language section is searched, which line
 * the viewer lands on, and when the language question is asked. The fixture writes a small
 * help.txt and a one-section contest file, then shows a real window on them. A help click or a
 * list double-click may open a modal language dialog, so a test queues its answer with
 * AnswerLanguage before triggering the lookup. Results are read back as the viewer's current line.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

#include "contest-file-editor/help_lookup.h"
#include "contest-file-editor/rulesmith_window.h"
#include "tests/support/program_state_fixture.h"

namespace {

const QByteArray kHelp =
    "Intro mentions /Mode/ before any language.\n"   // 0
    "[English]\n"                                    // 1
    "//\n"                                           // 2
    "Sections in English.\n"                         // 3
    "/Mode/\n"                                       // 4
    "The mode, in English.\n"                        // 5
    "[Portuguese]\n"                                 // 6
    "//\n"                                           // 7
    "Secoes.\n"                                      // 8
    "/Name/\n"                                       // 9
    "O nome.\n"                                      // 10
    "/Mode/\n"                                       // 11
    "O modo.\n";                                     // 12

class HelpLookupTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        WriteDataFile("help.txt", kHelp);
        // This gives list rows 0 to 2: [Contest], Name=X and Mode=CW. DoubleClick takes these row
        // numbers.
        window = std::make_unique<Rulesmith>(WriteDataFile("c.udc", "[Contest]\nName=X\nMode=CW\n"));
        window->show();
    }

    // Answers the language question when it comes (button index, or -1 to close it without a
    // choice) and counts how often it came.
    void AnswerLanguage(int button) {
        // The click that opens the modal dialog does not return until the dialog closes, so the
        // answer must already be queued. The zero timer then fires inside the dialog's own event
        // loop.
        QTimer::singleShot(0, this->window.get(), [this, button] {
            auto* d = qobject_cast<SelectLanguage*>(QApplication::activeModalWidget());
            if (!d) return;
            ++asked;
            EXPECT_EQ(d->windowTitle(), "Select language");
            if (button < 0)
                d->reject();
            else
                d->cmdEnglish[button]->click();
        });
    }

    int ViewerLine() { return window->Help().Viewer()->CurrentLine(); }

    // Emitting the signal runs the connected handler at once, but unlike a real click it does not
    // select the row.
    void DoubleClick(int row) {
        QListWidgetItem* item = window->lstIni->item(row);
        emit window->lstIni->itemDoubleClicked(item);
    }

    std::unique_ptr<Rulesmith> window;
    int asked = 0;
};

TEST_F(HelpLookupTest, LanguageHeaders) {
    const char* expected[] = {"[English]", "[Russian]", "[Portuguese]", "[Language_4]", "[Language_5]"};
    // Ids without a name get a number one above the id, so 3 gives "[Language_4]".
    for (int id = 0; id < 5; ++id) EXPECT_EQ(HelpLookup::LanguageHeader(id), expected[id]);
    EXPECT_EQ(HelpLookup::LanguageHeader(-1), "[English]");
}

TEST_F(HelpLookupTest, HelpAsksTheLanguageOnceAndShowsItsSection) {
    AnswerLanguage(2);
    QTest::mouseClick(window->cmdHelp, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->Help().HelpLanguage(), "[Portuguese]");
    ASSERT_NE(window->Help().Viewer(), nullptr);
    EXPECT_TRUE(window->Help().Viewer()->isVisible());
    EXPECT_TRUE(window->Help().Viewer()->isReadOnly());
    EXPECT_EQ(ViewerLine(), 7) << "the line after the language header";

    // An open viewer takes the next request without searching.
    window->Help().Viewer()->moveCursor(QTextCursor::End);
    const int before = ViewerLine();
    DoubleClick(2);
    EXPECT_EQ(ViewerLine(), before);

    // Once it is closed, a double-click finds the key below the chosen language, without asking again.
    window->Help().Viewer()->close();
    // Closing leaves the viewer's deletion as a posted event. It is delivered here because no
    // event loop runs between these lines.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->Help().Viewer(), nullptr);
    // Queued as a guard: an unexpected second question would be answered instead of blocking, and
    // asked would become 2.
    AnswerLanguage(0);
    DoubleClick(2);  // Mode=CW
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->txtInfo[2]->text(), "Mode");
    EXPECT_EQ(ViewerLine(), 12);
}

TEST_F(HelpLookupTest, HeaderDoubleClickSearchesTheEmptyKey) {
    AnswerLanguage(-1);  // closed without a choice: English
    DoubleClick(0);      // [Contest]
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->Help().HelpLanguage(), "[English]");
    EXPECT_EQ(window->txtInfo[2]->text(), "");
    EXPECT_EQ(ViewerLine(), 3) << "the line after \"//\" in the English section";
}

TEST_F(HelpLookupTest, KeyDescriptionInEnglishSkipsTheIntroduction) {
    AnswerLanguage(0);
    DoubleClick(2);
    EXPECT_EQ(ViewerLine(), 5);
}

}  // namespace
