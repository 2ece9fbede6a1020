// The check window against a real log and partial-call file: the list's text and runs while
// calls are typed, "Unique" with the busted-call message, the reverse look-up, clicks,
// stepping, the menu's threshold and the file notice.

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <vector>

#include "core/startup_settings.h"
#include "core/station_services.h"
#include "core/window_registry.h"
#include "logdb/globals.h"
#include "platform/msg_box.h"
#include "tests/core/qstring_print.h"
#include "tests/logdb/contact_log_fixture.h"
#include "windows/check_window.h"
#include "core/station_services.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "logdb/partial_call_layout.h"

namespace {

// Gives the same message for every call and keeps the calls it was asked about in order, so a test
// can tell both what the window shows and whether it consulted the checker at all.
class FixedChecker : public BustedCallCheckerServices {
public:
    void ComPat() override {}
    QString Checkcallsign(const QString& call, const QString&, const QString&) override {
        asked << call;
        return message;
    }
    QString message = QStringLiteral("OK");
    QStringList asked;
};

// The entry window's exchange fields as the check window sees them.
class FakeEntryFields : public ToolWindowServices {
public:
    int HandleKey(int keyCode, int) override { return keyCode; }
    void RefocusEntryWindow() override { ++refocused; }
    void ShowHelpPage(int) override {}
    // A field counts as shown when it is in the shown table, even with empty text; for others text
    // is left untouched. The caller may pass null when it needs only the answer.
    bool EntryFieldShown(const QString& field, QString* text) override {
        if (!shown.contains(field)) return false;
        if (text) *text = shown.value(field);
        return true;
    }
    void PopulateEntryField(const QString& field, const QString& data) override { populated << field + "=" + data; }
    QHash<QString, QString> shown;
    QStringList populated;
    int refocused = 0;
};

class CheckWindowTest : public ContactTest::ContactLogTest {
protected:
    // The contest, the services, the partial-call file and the first log row are all in place
    // before any window exists, because Window() builds it on first use. K1ABC is both in the file
    // and in the log.
    void SetUp() override {
        ContactLogTest::SetUp();
        SetContest("TEST", 1);  // once per contest
        gBustedCallChecker = &checker;
        gToolWindowServices = &fields;
        WriteDataFile("MASTER.DTA",
                      PartialCallLayout::Build({"K1ABC", "K1ABCD", "K1ABD", "N1ABC", "XK1ABC", "W9ZZZ", "G4ABC"}));
        Row("K1ABC");
    }
    // The window goes first, while the checker, the fields and the files it may use still exist.
    // The option globals outlive a test, so they are put back here: N+1 on, look-up on, threshold
    // 2.
    void TearDown() override {
        delete window;
        DBInterface::CloseMasterDTA();
        DBInterface::gCallsDatabase.reset();
        gBustedCallChecker = nullptr;
        gToolWindowServices = nullptr;
        gCallMatcher.reset();
        gIsNPlus1 = true;
        gIsChLookup = true;
        gChLookThres = 2;
        ContactLogTest::TearDown();
    }
    // Each row gets its own minute, the first 10:01:00 and the second 10:02:00, so the order in
    // time is fixed and no two rows share a time stamp.
    void Row(const QString& call, const QString& name = {}) {
        db->Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Name) values (?, ?, 14025, 14, 'CW', 1, ?)",
                    {QStringLiteral("2026-03-07 10:%1:00").arg(++minute, 2, 10, QLatin1Char('0')), call, name});
    }
    SuperCheckPartial& Window() {
        if (!window) window = new SuperCheckPartial();
        return *window;
    }
    QString Type(const QString& call, const QString& name = {}, const QString& field = {}) {
        Window().Update(call, {}, {}, {}, {}, name, field);
        return Window().ListText();
    }
    // The format of the character at offset k of the first occurrence of text in the list.
    QTextCharFormat FormatAt(const QString& text, int k = 0) {
        const qsizetype at = Window().ListText().indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        QTextCursor c(Window().CallsText->document());
        // charFormat describes the character before the cursor, so the cursor goes one past the
        // wanted one: for "K1ABD" with k = 4 it stands just behind the "D".
        c.setPosition(int(at + k) + 1);
        return c.charFormat();
    }
    QStringList Preloaded(const std::function<void()>& act) {
        QSignalSpy spy(station.get(), &Station::CheckCallSelectedForPreload);
        act();
        QStringList calls;
        for (const auto& args : spy) calls << args.at(0).toString();
        return calls;
    }

    FixedChecker checker;
    FakeEntryFields fields;
    SuperCheckPartial* window = nullptr;
    int minute = 0;
};

TEST_F(CheckWindowTest, TypingListsLogCallsFileCallsAndNPlus1Calls) {
    EXPECT_TRUE(Window().ListText().startsWith("Master.DTA:\n", Qt::CaseInsensitive)) << Window().ListText().toStdString();
    EXPECT_EQ(gCheckWindow, window);
    // The typed call stands alone on top, then come the file calls that contain it, each with a
    // blank before the tab, then those with one differing character, without the blank. G4ABC
    // differs from K1ABC in two places and W9ZZZ in all five, so neither is listed.
    EXPECT_EQ(Type("K1ABC"), "K1ABC - Dupe!\t\n\nK1ABCD \tXK1ABC \tK1ABD\tN1ABC\t");
    const double base = Window().CallsText->font().pointSizeF();
    const QTextCharFormat typed = FormatAt("K1ABC");
    EXPECT_EQ(typed.fontWeight(), QFont::Bold);
    EXPECT_EQ(typed.foreground().color(), QColor(0, 0, 0));  // a dupe
    EXPECT_DOUBLE_EQ(typed.fontPointSize(), base + 2);
    EXPECT_EQ(FormatAt(" - Dupe!").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt("XK1ABC").foreground().color(), QColor(0, 0, 255));
    EXPECT_NE(FormatAt("XK1ABC").fontWeight(), QFont::Bold);
    // The differing character of an N+1 call is bold, the rest not.
    EXPECT_EQ(FormatAt("K1ABD", 4).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt("K1ABD", 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt("N1ABC", 0).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt("N1ABC", 1).fontWeight(), QFont::Bold);

    // Another band counts under a per-band rule: no longer a dupe, shown blue.
    SetContest("TEST", 2);
    EXPECT_EQ(Type("K1ABC").left(6), "K1ABC\t");
    EXPECT_EQ(FormatAt("K1ABC").foreground().color(), QColor(0, 0, 255));

    // N+1 off: only calls holding what was typed.
    gIsNPlus1 = false;
    // The logged K1ABC leads the list and is not repeated among the file calls, though the file
    // holds it too. K1ABD is left out because it does not contain "1ABC".
    EXPECT_EQ(Type("1ABC"), "K1ABC\t\n\nK1ABCD \tN1ABC \tXK1ABC \t");

    // A quote in the call is data in the log query.
    EXPECT_EQ(Type("K1'AB"), "Unique");
    EXPECT_TRUE(QFile(DataFile("ErrorLog.txt")).size() <= 0);
}

TEST_F(CheckWindowTest, NothingFitsGivesUniqueWithTheCheckersMessage) {
    auto db2 = DBInterface::Database::CreateEmpty(DataFile("Tovo_Calls.db"));
    db2->Execute("create table Callsign (Call text collate nocase)");
    db2->Execute("insert into Callsign (Call) values ('QQ1QQX')");
    struct Case {
        const char* contest;
        const char* call;
        const char* message;
        const char* list;
        // The calls the checker must have been asked about, joined with commas; empty means that
        // it must not be asked at all.
        const char* checked;
    };
    const std::vector<Case> cases{
        {"TEST", "QQ1QQX", "Bad prefix", "Unique\nBad prefix", "QQ1QQX"},
        {"TEST", "QQ1QQX", "OK", "Unique", "QQ1QQX"},
        {"TEST", "DL/QQ2QQ", "Bad prefix", "Unique\nBad prefix\nDL/QQ2QQ not in call database!", "QQ2QQ"},
        {"TEST", "5995", "Bad prefix", "Unique", ""},       // a number
        {"WRTC", "QQ1QQX", "Bad prefix", "", ""},           // no partial-call help
        {"WRTC", "K1ABC", "Bad prefix", "K1ABC - Dupe!\t\n\n", ""},  // log calls still shown
    };
    for (const Case& c : cases) {
        SetContest(c.contest, 1);
        checker.message = c.message;
        checker.asked.clear();
        // Only the call with a slash gets a database. That call is judged by its base part, QQ2QQ,
        // which the one-row table lacks, so the extra line names the full DL/QQ2QQ; without a
        // database no such line appears.
        DBInterface::gCallsDatabase = QString(c.call).contains('/') ? db2 : nullptr;
        EXPECT_EQ(Type(c.call), c.list) << c.contest << " " << c.call;
        EXPECT_EQ(checker.asked.join(","), c.checked) << c.call;
    }
    // Unique in big red letters.
    SetContest("TEST", 1);
    Type("QQ1QQX");
    EXPECT_EQ(FormatAt("Unique").foreground().color(), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(FormatAt("Unique").fontPointSize(), Window().CallsText->font().pointSizeF() + 6);
    // One character clears the list.
    EXPECT_EQ(Type("Q", {}, "Name"), "");
}

TEST_F(CheckWindowTest, ReverseLookupWhileTypingANameAndClicksPreload) {
    Row("G4ABC", "O'BRIEN");
    Row("G4XYZ", "OBAMA");
    // The file notice stays until a call is typed.
    EXPECT_EQ(Type("", "O'Brien", "Name"), "");
    EXPECT_EQ(Type("", "O'Brien", "Name"), "\n\nG4ABC (O'BRIEN) \t");
    EXPECT_EQ(Type("", "O", "Name"), "\n\nG4ABC (O'BRIEN) \t");  // under the threshold: unchanged
    // Emptied first, so that the next result can't be text left from before; with the threshold at
    // 1 the single "O" is long enough and fits both names.
    Window().CallsText->clear();
    gChLookThres = 1;
    EXPECT_EQ(Type("", "O", "Name"), "\n\nG4ABC (O'BRIEN) \tG4XYZ (OBAMA) \t");

    // A click on an entry preloads its call and gives its data to the field that holds part of it.
    fields.shown = {{"Exchange1", ""}, {"Name", "O"}};
    const QString text = Window().ListText();
    EXPECT_EQ(Preloaded([&] { Window().CallsText_Click(int(text.indexOf("G4XYZ")) + 2); }), QStringList{"G4XYZ"});
    EXPECT_EQ(fields.populated, QStringList{"Name=OBAMA"});
    EXPECT_EQ(fields.refocused, 1);
    // Stepping with data: from an entry whose data the field already holds, on to the next.
    fields.shown = {{"Name", "OBAMA"}};
    EXPECT_EQ(Preloaded([&] { emit station->LoadNextCheckCall("G4XYZ", false); }), QStringList{"G4ABC"});
    EXPECT_EQ(Preloaded([&] { emit station->LoadNextCheckCall("", false); }), QStringList{"G4ABC"});
}

TEST_F(CheckWindowTest, SteppingWrapsBothWaysAndClicksPreload) {
    ASSERT_EQ(Type("K1ABC"), "K1ABC - Dupe!\t\n\nK1ABCD \tXK1ABC \tK1ABD\tN1ABC\t");
    struct Step {
        const char* from;
        bool reverse;
        const char* to;
    };
    // The order walked is K1ABC, K1ABCD, XK1ABC, K1ABD, N1ABC, straight across the typed call and
    // both groups. A step past either end wraps round, and a start call that is not listed leads
    // to the first entry.
    for (const Step& s : std::vector<Step>{{"N1ABC", false, "K1ABC"},
                                           {"K1ABC", true, "N1ABC"},
                                           {"K1ABCD", false, "XK1ABC"},
                                           {"K1ABD", true, "XK1ABC"},
                                           {"NOTLISTED", false, "K1ABC"}})
        EXPECT_EQ(Preloaded([&] { emit station->LoadNextCheckCall(s.from, s.reverse); }), QStringList{s.to}) << s.from;

    const QString text = Window().ListText();
    EXPECT_EQ(Preloaded([&] { Window().CallsText_Click(int(text.indexOf("XK1ABC")) + 3); }), QStringList{"XK1ABC"});
    EXPECT_EQ(Preloaded([&] { Window().CallsText_Click(3); }), QStringList{"K1ABC"});  // " - Dupe!" is no data
    EXPECT_TRUE(fields.populated.isEmpty());

    emit station->NeededMults("2x: 20 Mul: 40");
    EXPECT_EQ(Window().windowTitle(), "Check - 2x: 20 Mul: 40");
}

TEST_F(CheckWindowTest, ThresholdInputOutsideOneToSevenBecomesTwo) {
    using Platform::MsgBoxRecorder;
    // Input within the range is rounded to a whole number, so 3.6 becomes 4; 0 and 8 lie just
    // outside and give 2.
    for (const auto& [input, value] : std::vector<std::pair<const char*, int>>{{"0", 2}, {"8", 2}, {"5", 5}, {"3.6", 4}}) {
        MsgBoxRecorder::QueueInput(input);
        Window().mnu_SetThreshold_Click();
        EXPECT_EQ(gChLookThres, value) << input;
    }
    EXPECT_EQ(MsgBoxRecorder::Boxes().front().title, "Reverse Look Up Threshold");
}

TEST_F(CheckWindowTest, FileNoticeTellsAMissingOrOldFile) {
    QFile file(DataFile("MASTER.DTA"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The time can be set only while the file is open. Ten months back is enough to make the
    // notice add its download hint.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addMonths(-10), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(Window().ListText().startsWith("See Tools/Download latest check partial file...\nMaster.DTA:\n",
                                               Qt::CaseInsensitive))
        << Window().ListText().toStdString();
    // The notice is read from a freshly built window, so the missing file needs a new one. The
    // pointer is cleared so that Window() builds again and TearDown does not delete twice.
    delete window;
    window = nullptr;

    ASSERT_TRUE(QFile::remove(DataFile("MASTER.DTA")));
    EXPECT_TRUE(Window().ListText().startsWith("Missing\n")) << Window().ListText().toStdString();
    EXPECT_TRUE(Window().ListText().endsWith("\nGet it from Internet"));
    EXPECT_EQ(Type("K1ABC"), Window().ListText());
    EXPECT_TRUE(Window().ListText().startsWith("Missing\n"));
}

TEST_F(CheckWindowTest, WindowCheckOpensTheOneWindow) {
    CheckWindow::Register();
    QWidget* w = WindowRegistry::Window("SuperCheckPartial");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, CheckWindow::LoadedInstance());
    EXPECT_EQ(WindowRegistry::Window("SuperCheckPartial"), w);
    EXPECT_EQ(w->windowTitle(), "Check");
    // This window came from the registry, not from Window(), so TearDown does not know it and the
    // test must delete it; that also clears gCheckWindow.
    delete w;
    EXPECT_EQ(gCheckWindow, nullptr);
}

}  // namespace
