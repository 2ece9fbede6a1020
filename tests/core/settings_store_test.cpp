/*
 * Checks how program settings travel between callers, a table of known keys with their defaults,
 * and the INI file. Most tests load a table, write an INI text, call the read, save or delete
 * functions, and then compare the returned text or the whole file. Message boxes go to a recorder,
 * so a test can demand that a call complained or stayed silent. Whether a table has been loaded
 * matters: without one, nearly all settings are out of reach. The last test covers how the path of
 * the INI file is chosen from the command line.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/error_handler.h"
#include "core/settings_store.h"
#include "locale_guard.h"
#include "logdb/settings_table.h"
#include "platform/msg_box.h"
#include "qstring_print.h"
#include "settings_fixture.h"

namespace {

using CommonWithVemb::DeleteSetting;
using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;
using Platform::MsgBoxRecorder;

// The fields are section, key and default. With the third row, Timeout belongs to [Test] and reads
// 60 when nothing is stored there. "Empty Default" has nothing after its last comma, so a read of
// it ends at the caller's fallback.
const QByteArray kSmallTable =
    "; a small table\n"
    "Test, Timeout, 60\n"
    "Test, Count, 7\n"
    "Test, Empty Default,\n"
    "Test, Flag, True\n"
    "General, Version, 140\n";

class SettingsStore : public SettingsTest::SettingsFixture {};

TEST_F(SettingsStore, SavingTheDefaultRemovesTheKeyAndAnyOtherValueIsWritten) {
    LoadShippedTable();
    SaveSetting("Log Show Date", false);
    EXPECT_EQ(IniText(), "[Configurer]\nLog Show Date=False\n");
    // The fallback is the opposite of the stored value, so an answer that came from the fallback
    // would fail here.
    EXPECT_EQ(GetSetting("Log Show Date", "True"), "False");

    SaveSetting("Log Show Date", true);
    EXPECT_FALSE(IniText().contains("Log Show Date"));
    // The line is gone from the file and the fallback says "False", so "True" can only come from
    // the table.
    EXPECT_EQ(GetSetting("Log Show Date", "False"), "True");

    // The comparison with the default is exact: "true" is not "True".
    SaveSetting("Log Show Date", "true");
    EXPECT_EQ(IniText(), "[Configurer]\nLog Show Date=true\n");
    // An empty text is a value of its own, not a removal; reading it gives the fallback.
    SaveSetting("Log Show Date", "");
    EXPECT_EQ(IniText(), "[Configurer]\nLog Show Date=\n");
    EXPECT_EQ(GetSetting("Log Show Date", "x"), "x");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SettingsStore, ReadsTheKeyFromItsSectionWithTheTablesDefault) {
    LoadTable(kSmallTable);
    // Timeout=99 stands under [Configurer] although its row names [Test]. The read must not pick
    // it up and gives 60.
    WriteIni(
        "[Test]\nCount=12abc\nFlag=\n"
        "[Configurer]\nUnknown=stored\nTimeout=99\n");
    struct Case {
        const char* key;
        QVariant fallback;
        const char* expected;
    };
    // The type of the fallback selects the form of the answer. With "12abc" stored, the number 5
    // asks for a number and gets "12", while the text "5" gets everything.
    const Case cases[] = {
        {"Timeout", "30", "60"},         // the row's default beats the caller's fallback
        {"timeout", 30, "60"},           // keys compare without regard to case
        {"Count", 5, "12"},              // a number as fallback: the leading number
        {"Count", "5", "12abc"},         // text as fallback: the text as stored
        {"Flag", 5, "5"},                // stored empty: the fallback
        {"Flag", true, "True"},          // a boolean fallback as text
        {"Empty Default", "x", "x"},     // missing and no default: the fallback
        {"Unknown", "f", "stored"},      // no row: section "Configurer"
        {"Not Anywhere", 25, "25"},      // no row, not stored: the fallback
    };
    for (const Case& c : cases) EXPECT_EQ(GetSetting(c.key, c.fallback), c.expected) << c.key;
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SettingsStore, AChangeThroughTheProgramAndAnEditOfTheFileBothReachTheProgram) {
    LoadTable(kSmallTable);
    WriteIni("[Test]\nTimeout=61\n");
    EXPECT_EQ(GetSetting("Timeout", 30), "61");
    // The read just before returned 61, so a value remembered from it would show up in the next
    // line.
    SaveSetting("Timeout", 62);
    EXPECT_EQ(GetSetting("Timeout", 30), "62");
    EXPECT_EQ(IniText(), "[Test]\nTimeout=62\n");
    // The operator edits the file while the program runs: one value changed, one added.
    WriteIni("[Test]\nTimeout=63\nCount=8\n");
    // The program itself saved 62 last. Getting 63 shows that the file wins over what the program
    // wrote.
    EXPECT_EQ(GetSetting("Timeout", 30), "63");
    EXPECT_EQ(GetSetting("Count", 5), "8");
    // Saving Count must leave the edited Timeout alone. A store that wrote back its own last state
    // would restore 62 here.
    SaveSetting("Count", 9);
    EXPECT_EQ(IniText(), "[Test]\nTimeout=63\nCount=9\n") << "the edit is kept by the next write";
    WriteIni("[Test]\n");
    EXPECT_EQ(GetSetting("Timeout", 30), "60") << "a removed value reads its default";
    EXPECT_EQ(GetSetting("Count", 5), "7");
}

TEST_F(SettingsStore, NumbersAreWrittenBackInTheUsersForm) {
    LoadTable(kSmallTable);
    WriteIni("[Test]\nCount=-3.7 kHz\n");
    TestSupport::LocaleGuard de(TestSupport::German());
    // The number as fallback cuts "-3.7 kHz" to its leading number. That is read with a point
    // whatever the locale, and only the answer takes the German comma.
    EXPECT_EQ(GetSetting("Count", 0), "-3,7");
    SaveSetting("Count", 2.5);
    EXPECT_EQ(IniText(), "[Test]\nCount=2,5\n");
}

// No table is loaded in this test, and that is what stands for the database not being open.
TEST_F(SettingsStore, BeforeTheDatabaseIsOpenOnlyTheDatabaseNameCanBeRead) {
    WriteIni("[Configurer]\nDatabase Name=/logs/contest.db\nContest Type=CQWW\n");
    EXPECT_EQ(GetSetting("Database Name", "ham.db"), "/logs/contest.db");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());

    // CQWW is in the file, yet the caller gets its own fallback and one message box.
    EXPECT_EQ(GetSetting("Contest Type", "DX"), "DX");
    // ASSERT rather than EXPECT, because the next lines index the first box and must not run on an
    // empty list.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, "Can't find default for Contest Type");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Element missing in INI file.");
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].style, vbCritical);

    // Writes and deletions are dropped silently.
    MsgBoxRecorder::Clear();
    const QString before = IniText();
    SaveSetting("Contest Type", "WPX");
    DeleteSetting("Contest Type");
    EXPECT_EQ(IniText(), before);
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SettingsStore, KeysTheTableLacksCannotBeWrittenOrDeleted) {
    LoadTable(kSmallTable);
    WriteIni("[Configurer]\nUnknown=stored\n");
    // Reading "Unknown" works without a row, through [Configurer], but changing it does not: the
    // file stays as it was. The save and the delete each raise a box of their own, which makes
    // two.
    SaveSetting("Unknown", "new");
    DeleteSetting("Unknown");
    EXPECT_EQ(IniText(), "[Configurer]\nUnknown=stored\n");
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 2u);
    for (const Platform::RecordedBox& box : MsgBoxRecorder::Boxes()) {
        EXPECT_EQ(box.text, "Can't find default for Unknown");
        EXPECT_EQ(box.title, "INI File Error");
    }
}

TEST_F(SettingsStore, DeleteSettingRemovesTheKeyFromItsSection) {
    LoadTable(kSmallTable);
    WriteIni("[Test]\nCount=3\nTimeout=5\n[Other]\nCount=4\n");
    // The key is given in capitals and still matches "Count". The row places it in [Test], so the
    // key of the same name under [Other] has to survive.
    DeleteSetting("COUNT");
    EXPECT_EQ(IniText(), "[Test]\nTimeout=5\n[Other]\nCount=4\n");
    EXPECT_EQ(GetSetting("Count", 0), "7");
}

TEST_F(SettingsStore, ReadIniReadsAnotherFileOfTheSameNameWithoutTheTable) {
    // The array holds a NUL in the middle. Passing sizeof raw - 1 keeps the bytes behind it and
    // drops only the terminator; built from the bare pointer, the QByteArray would end at the NUL.
    // The value read must stop there too, giving "12" without "junk".
    static const char raw[] = "[EntryWindow]\nTop=12\0junk\n";
    WriteDataFile("Tovo Logger.ini K1ABC", QByteArray(raw, sizeof raw - 1));
    // The last argument is added to the usual file name, which leads to the file written above.
    // Without it, as in the third call, the usual INI file is read, and that has no such key.
    EXPECT_EQ(CommonWithVemb::ReadIni("EntryWindow", "Top", "0", " K1ABC"), "12");
    EXPECT_EQ(CommonWithVemb::ReadIni("EntryWindow", "Left", "7", " K1ABC"), "7");
    EXPECT_EQ(CommonWithVemb::ReadIni("EntryWindow", "Top", "0"), "0");
}

TEST_F(SettingsStore, ResetSettingsToDefaultsRemovesEveryKnownKey) {
    LoadTable(kSmallTable);
    WriteIni("[Test]\nCount=3\nFlag=False\n[Log]\nTop=100\n[Configurer]\nUnknown=1\n");
    DBInterface::ResetSettingsToDefaults();
    // Only keys with a row are removed. Top and Unknown have none and stay, and so does the header
    // of [Test], though its section is now empty.
    EXPECT_EQ(IniText(), "[Test]\n[Log]\nTop=100\n[Configurer]\nUnknown=1\n");
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

TEST_F(SettingsStore, OpenSettingsRowMatchesKeyAndSection) {
    // Without a loaded table the result is a closed record set, not an error.
    EXPECT_FALSE(DBInterface::OpenSettingsRow("Count").IsOpen());
    LoadTable(kSmallTable);
    EXPECT_EQ(DBInterface::OpenSettingsRow("count").RecordCount(), 1);
    EXPECT_EQ(DBInterface::OpenSettingsRow("Count", "TEST").RecordCount(), 1);
    EXPECT_EQ(DBInterface::OpenSettingsRow("Count", "Other").RecordCount(), 0);
    // The quotes must count as part of the key. Taken as query text, the condition would be true
    // for each row and the count would not be 0.
    EXPECT_EQ(DBInterface::OpenSettingsRow("Count' or '1'='1").RecordCount(), 0);
}

TEST_F(SettingsStore, SetIniFilePathFromTheCommandLine) {
    const QString dir = DataDir();
    // The file has to exist before the loop, since a missing one sends the path back to the usual
    // file.
    WriteDataFile("contest.ini", "");
    struct Case {
        QString commandLine;
        QString expected;
        bool logged;
    };
    const Case cases[] = {
        {"", dir + "/Tovo Logger.ini", false},
        {"contest.ini", dir + "/contest.ini", false},                      // a bare name: the data folder
        {dir + "/contest.ini", dir + "/contest.ini", false},
        {"/no/such/folder/other.ini", dir + "/Tovo Logger.ini", true},     // missing: the usual file
        {"missing.ini", dir + "/Tovo Logger.ini", true},
        {"/no/such/folder/Tovo Logger.ini", "/no/such/folder/Tovo Logger.ini", false},  // created at first write
        {"./a.ini", "./a.ini", false},                                     // too short to test
    };
    for (const Case& c : cases) {
        // Clears the log before each case. Otherwise the line from a missing file would still be
        // there when a later case expects no log at all.
        QFile::remove(DataFile("ErrorLog.txt"));
        TovoLoggerCommon::SetIniFilePath(c.commandLine);
        EXPECT_EQ(gIniFilePath, c.expected) << c.commandLine.toStdString();
        QFile log(DataFile("ErrorLog.txt"));
        if (c.logged) {
            ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.commandLine.toStdString();
            const QString text = QString::fromUtf8(log.readAll());
            // A bare name is looked up in the data folder, so the log shows the joined path:
            // "missing.ini" is reported as the data folder plus "/missing.ini".
            const QString path = c.commandLine.contains('/') ? c.commandLine : dir + "/" + c.commandLine;
            EXPECT_TRUE(text.contains(" - The *.ini file does not exist: " + path + "\r\n")) << text.toStdString();
        } else {
            EXPECT_FALSE(log.exists()) << c.commandLine.toStdString();
        }
    }
}

}  // namespace
