/*
 * Pins down how IniFile reads and rewrites a settings file, and that IniSnapshot gives the same
 * answers from one reading. Most tests write a small file, go through the class, and compare the
 * raw text or the values returned. The later ones deal with caching: an unchanged file must not be
 * opened again, which a kernel watch counts, yet a change made by anyone else must show at the
 * next read. For that reason the order of reads, waits and counts matters in them.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/ini_file.h"
#include "tests/support/program_state_fixture.h"

using Platform::IniFile;
using Platform::IniSnapshot;

namespace {

class IniFileTest : public TestSupport::ProgramStateTest {
protected:
    // Reads the file directly and not through IniFile, so the comparison shows what is really on
    // disk. A file that cannot be opened gives an empty string.
    QString Text(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndTrims) {
    // Spaces around the equals sign and after the value are dropped, and so are the quotes around
    // a value.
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
    // The folder "sub" is not made by the test, so the first write has to make it along with the
    // file.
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

    // A null QString removes the key, whereas the empty but non-null string above is stored as
    // "Second=".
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
    // The new key goes right after the last key of [A], before the odd line and the blank one, and
    // the unknown section is added at the end of the file.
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
    // Sections lists both "A" and "a" as written, although lookups treat them as one name and use
    // the first.
    EXPECT_EQ(snapshot.Sections(), QStringList({"A", "b", "a", "Long"}));
    EXPECT_EQ(snapshot.Sections(), file.Sections());
    // The empty section name is included because "orphan" stands before any header: both classes
    // must treat it alike, and it must not count as a section.
    for (const char* section : {"A", "a", "B", "long", "none", ""}) {
        EXPECT_EQ(snapshot.Keys(section), file.Keys(section)) << section;
        EXPECT_EQ(snapshot.HasSection(section), QString(section) != "none" && QString(section) != "") << section;
        for (const char* key : {"k", "K", "z", "q", "v", "orphan", "none"}) {
            EXPECT_EQ(snapshot.Read(section, key, "-"), file.Read(section, key, "-")) << section << "/" << key;
            EXPECT_EQ(snapshot.HasKey(section, key), file.HasKey(section, key)) << section << "/" << key;
        }
    }
    // K=2 repeats the key within the first [A] and k=3 is in the second, so the first value, 1,
    // wins.
    EXPECT_EQ(snapshot.Read("a", "K"), "1");
    EXPECT_EQ(snapshot.Read("A", "z", "absent"), "absent") << "only the first [A] counts";
    EXPECT_EQ(snapshot.Read("B", "Q"), "x y");
    EXPECT_EQ(snapshot.Read("Long", "v").size(), IniFile::kMaxValueLength);
    EXPECT_TRUE(IniSnapshot(DataFile("missing.ini")).Sections().isEmpty());
    EXPECT_TRUE(IniSnapshot(DataDir()).Sections().isEmpty()) << "a folder reads as an empty file";
}

TEST_F(IniFileTest, NulInANameIsAnInvalidCharacterNotASplit) {
    // The size is given because the text holds zero bytes: 11 bytes for the section line, 10 for
    // the key line and 4 for each of the last two make 29.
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
    // Writing under the name with the replacement character must find the existing section and not
    // add a second one.
    ASSERT_TRUE(ini.Write(section, "more", "1"));
    EXPECT_EQ(ini.Keys(section), QStringList({key, "more"})) << "the name shown is the name that finds the section";
}

// Opens of a file seen by the kernel's file watch, counted as they happen.
class OpenCounter {
public:
    // Non-blocking, so that Take returns when no events are waiting instead of hanging.
    explicit OpenCounter(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK)) {
        if (m_fd >= 0) inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenCounter() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Watching() const { return m_fd >= 0; }
    // Empties the queue, so each call counts only the opens since the one before.
    int Take() {
        int opens = 0;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        // Events vary in size: each is the fixed header plus len bytes of name, which is how the
        // loop below steps to the next.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++opens;
        return opens;
    }

private:
    int m_fd;
};

TEST_F(IniFileTest, AnUnchangedFileIsReadOnceAndAWriteThatChangesNothingLeavesIt) {
    const QString path = WriteDataFile("once.ini", "[S]\nk=1\nj=2\n");
    IniFile ini(path);
    // A file changed within the file system's time-stamp tick may change again unseen, so it is
    // read until it is older than that.
    const auto settled = [&] {
        const QFileInfo info(path);
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-100);
        // Both times must be over 100 ms old, as the change time also moves when only the file's
        // metadata is altered.
        return info.lastModified().toUTC() < before && info.metadataChangeTime().toUTC() < before;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 5000));
    // This read fills the cache before the watch starts, so the one permitted open is not counted.
    EXPECT_EQ(ini.Read("S", "k"), "1");
    OpenCounter opens(path);
    ASSERT_TRUE(opens.Watching());
    for (int i = 0; i < 1000; ++i) {
        // Odd rounds read k and expect 1, even rounds read J and expect 2, so neither a change of
        // key nor of case may cause a new read.
        ASSERT_EQ(ini.Read("s", i % 2 ? "k" : "J"), i % 2 ? "1" : "2");
        ASSERT_TRUE(ini.HasKey("S", "j"));
    }
    // A second object on the same path must not open the file either, so what was read is shared
    // between objects.
    EXPECT_EQ(IniFile(path).Keys("S"), QStringList({"k", "j"}));
    EXPECT_EQ(opens.Take(), 0);
    ASSERT_TRUE(ini.Write("S", "k", "1"));
    // Has to come before the Text call below, which opens the file itself and would be counted.
    EXPECT_EQ(opens.Take(), 0) << "the file already says k=1";
    EXPECT_EQ(Text(path), "[S]\nk=1\nj=2\n");
}

TEST_F(IniFileTest, ChangesMadeOutsideAreReadAtOnce) {
    const QString path = WriteDataFile("outside.ini", "[S]\nk=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.Read("S", "k"), "1");
    // An editor writing in place: the same length, in the same moment.
    {
        // The inner block ends the QFile's life, which flushes and closes it before the next read.
        // Both texts have the same length, so the size alone cannot reveal the change.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[S]\nk=2\n");
    }
    EXPECT_EQ(ini.Read("S", "k"), "2");
    // One that writes a new file and puts it in place.
    const QString other = WriteDataFile("outside.new", "[S]\nk=3\nnew=x\n");
    // The rename puts a different file under the same path, so a cache tied to the old file would
    // go on answering 2.
    ASSERT_TRUE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    EXPECT_EQ(ini.Read("S", "k"), "3");
    EXPECT_EQ(ini.Keys("S"), QStringList({"k", "new"}));
    // The program's own write, then the file removed.
    ASSERT_TRUE(ini.Write("S", "k", "4"));
    // A new object must see the value just written by the other one.
    EXPECT_EQ(IniFile(path).Read("S", "k"), "4");
    ASSERT_TRUE(QFile::remove(path));
    // A removed file must not be answered from the cache; the caller's default comes back instead.
    EXPECT_EQ(ini.Read("S", "k", "gone"), "gone");
    EXPECT_TRUE(ini.Sections().isEmpty());
}

}  // namespace
