#include <gtest/gtest.h>

#include <QFile>

#include "platform/ini_file.h"
#include "tests/support/program_state_fixture.h"

using Platform::IniFile;
using Platform::IniSnapshot;

namespace {

class IniFileTest : public TestSupport::ProgramStateTest {
protected:
    QString Text(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndTrims) {
    const QString path = WriteDataFile("a.ini",
        "; comment kept\n[Radio]\nCW Speed 1 = 28 \nName=\"quoted value\"\n[Other]\nx=1\n");
    IniFile ini(path);
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Radio", "CW Speed 1", "28"},
        {"RADIO", "cw speed 1", "28"},
        {"radio", "NAME", "quoted value"},
        {"Other", "X", "1"},
        {"Other", "missing", "fallback"},
        {"Nowhere", "x", "fallback"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.Read(c.section, c.key, "fallback"), QString(c.expected)) << c.section << "/" << c.key;
}

TEST_F(IniFileTest, CutsValuesAt254Characters) {
    const QString path = DataFile("long.ini");
    IniFile ini(path);
    ASSERT_TRUE(ini.Write("S", "k", QString(300, 'x')));
    EXPECT_EQ(ini.Read("S", "k").size(), 254);
}

TEST_F(IniFileTest, CreatesFileAtFirstWriteAndRemovesOnNullValue) {
    const QString path = DataFile("sub/new.ini");
    IniFile ini(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ini.Read("S", "k", "d"), "d");
    EXPECT_FALSE(QFile::exists(path)) << "reading must not create the file";
    ASSERT_TRUE(ini.Write("Main", "Key", "v"));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Text(path), "[Main]\nKey=v\n");

    ASSERT_TRUE(ini.Write("MAIN", "key", "w"));  // same key, other case: replaced in place
    ASSERT_TRUE(ini.Write("Main", "Second", ""));  // empty is a value, not a removal
    EXPECT_EQ(Text(path), "[Main]\nKey=w\nSecond=\n");
    EXPECT_TRUE(ini.HasKey("main", "second"));

    ASSERT_TRUE(ini.Write("Main", "Key", QString()));
    EXPECT_EQ(Text(path), "[Main]\nSecond=\n");
    EXPECT_FALSE(ini.HasKey("Main", "Key"));
}

TEST_F(IniFileTest, KeepsUnknownLinesAndOrder) {
    const QString path = WriteDataFile("keep.ini",
        "; top comment\n[A]\nx=1\n# odd line\n\n[B]\ny=2\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.Write("A", "z", "3"));
    ASSERT_TRUE(ini.Write("C", "w", "4"));
    EXPECT_EQ(Text(path), "; top comment\n[A]\nx=1\nz=3\n# odd line\n\n[B]\ny=2\n[C]\nw=4\n");
    EXPECT_EQ(ini.Sections(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.Keys("a"), QStringList({"x", "z"}));
    ASSERT_TRUE(ini.RemoveSection("b"));
    EXPECT_EQ(ini.Sections(), QStringList({"A", "C"}));
}

TEST_F(IniFileTest, ReadsWindowsLineEndings) {
    const QString path = WriteDataFile("crlf.ini", "[S]\r\nk=v\r\n");
    EXPECT_EQ(IniFile::ReadValue(path, "s", "K"), "v");
}

TEST_F(IniFileTest, SnapshotAnswersAsTheFileDoes) {
    // Repeated names (the first counts), keys before any section, case, quotes and a long value.
    const QString path = WriteDataFile("snap.ini",
        "orphan=0\n[A]\nk=1\nK=2\n[b]\nq=\"x y\"\n[a]\nk=3\nz=4\n[Long]\nv=" + QByteArray(300, 'v') + "\n");
    const IniFile file(path);
    const IniSnapshot snapshot(path);
    EXPECT_EQ(snapshot.Sections(), QStringList({"A", "b", "a", "Long"}));
    EXPECT_EQ(snapshot.Sections(), file.Sections());
    for (const char* section : {"A", "a", "B", "long", "none", ""}) {
        EXPECT_EQ(snapshot.Keys(section), file.Keys(section)) << section;
        EXPECT_EQ(snapshot.HasSection(section), QString(section) != "none" && QString(section) != "") << section;
        for (const char* key : {"k", "K", "z", "q", "v", "orphan", "none"}) {
            EXPECT_EQ(snapshot.Read(section, key, "-"), file.Read(section, key, "-")) << section << "/" << key;
            EXPECT_EQ(snapshot.HasKey(section, key), file.HasKey(section, key)) << section << "/" << key;
        }
    }
    EXPECT_EQ(snapshot.Read("a", "K"), "1");
    EXPECT_EQ(snapshot.Read("A", "z", "absent"), "absent") << "only the first [A] counts";
    EXPECT_EQ(snapshot.Read("B", "Q"), "x y");
    EXPECT_EQ(snapshot.Read("Long", "v").size(), IniFile::kMaxValueLength);
    EXPECT_TRUE(IniSnapshot(DataFile("missing.ini")).Sections().isEmpty());
    EXPECT_TRUE(IniSnapshot(DataDir()).Sections().isEmpty()) << "a folder reads as an empty file";
}

TEST_F(IniFileTest, NulInANameIsAnInvalidCharacterNotASplit) {
    const QByteArray text("[Con\0test]\nna\0me=x\0y\n[B]\nk=v\n", 29);
    const QString path = WriteDataFile("nul.ini", text);
    const QString section = QString("Con") + QChar(QChar::ReplacementCharacter) + "test";
    const QString key = QString("na") + QChar(QChar::ReplacementCharacter) + "me";
    IniFile ini(path);
    EXPECT_EQ(ini.Sections(), QStringList({section, "B"}));
    EXPECT_EQ(ini.Keys(section), QStringList{key});
    EXPECT_EQ(ini.Read(section, key), QString("x") + QChar(0) + "y") << "values are left to their readers";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text) << "reading changes nothing";
    f.close();
    ASSERT_TRUE(ini.Write(section, "more", "1"));
    EXPECT_EQ(ini.Keys(section), QStringList({key, "more"})) << "the name shown is the name that finds the section";
}

}  // namespace
