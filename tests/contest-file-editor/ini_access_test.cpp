/*
 * Exercises cInifile against real files: writing, reading, listing, number conversion and placing
 * a window. The object carries its path, section, key and default from call to call, so the tests
 * set these first and then read or write. Files are also read back as raw bytes, to see what was
 * really stored. A second fixture builds on the first to check how saved positions are turned into
 * pixels and fitted to the screen.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QScreen>
#include <QWidget>

#include "contest-file-editor/ini_access.h"
#include "tests/support/program_state_fixture.h"

namespace {

class IniAccessTest : public TestSupport::ProgramStateTest {
protected:
    // Reads the bytes without cInifile, so that a fault in its reading cannot hide one in its
    // writing.
    QByteArray Text(const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

TEST_F(IniAccessTest, WritesEmptyValuesAsOneBlankAndCleansNul) {
    cInifile ini;
    ini.SetPath(DataFile("c.udc"));
    ini.SetSection("Contest");
    ini.SetKey("Name");
    QString value = QString("AB") + QChar(0) + "C";
    // SetValue takes the string by reference and removes the NUL in place, so "AB", NUL, "C"
    // becomes "ABC" both here and in the file.
    ini.SetValue(value);
    EXPECT_TRUE(ini.Success());
    EXPECT_EQ(ini.LastReturnCode(), 1);
    EXPECT_EQ(value, "ABC") << "the caller's text is cleaned too";
    ini.SetKey("Mode");
    QString empty;
    ini.SetValue(empty);
    EXPECT_EQ(Text(DataFile("c.udc")), "[Contest]\nName=ABC\nMode= \n");
    EXPECT_EQ(ini.Value().trimmed(), "");

    // Keys are found whatever their case: "NAME" reads the key written as "Name".
    ini.SetKey("NAME");
    EXPECT_EQ(ini.Value(), "ABC");
    ini.SetKey("Missing");
    // The default stands in for a missing key and, further down, for a missing section as well.
    ini.SetDefault("dflt");
    EXPECT_EQ(ini.Value(), "dflt");
    ini.SetSection("Nowhere");
    EXPECT_EQ(ini.Value(), "dflt");
}

TEST_F(IniAccessTest, FailedWritesLeaveTheFileAndReportZero) {
    const QString path = WriteDataFile("c.udc", "[Contest]\nName=X\n");
    struct Case { const char* section; const char* key; const char* value; };
    // Each case would damage the line structure of the file: a nameless key or section, "=" inside
    // a key, "]" inside a section name, a line break in a value, or a key that would read as a
    // header.
    const Case cases[] = {
        {"Contest", "", "v"}, {"", "Key", "v"}, {"Contest", "a=b", "v"}, {"Con]test", "Key", "v"},
        {"Contest", "Key", "two\nlines"}, {"Contest", "[Section", "v"},
    };
    cInifile ini;
    ini.SetPath(path);
    for (const auto& c : cases) {
        ini.SetSection(c.section);
        ini.SetKey(c.key);
        QString v = c.value;
        ini.SetValue(v);
        EXPECT_FALSE(ini.Success()) << c.section << "/" << c.key;
    }
    EXPECT_EQ(Text(path), "[Contest]\nName=X\n");

    ini.SetPath(DataDir());  // a folder cannot be written as a file
    ini.SetSection("Contest");
    ini.SetKey("Name");
    QString v = "Y";
    ini.SetValue(v);
    EXPECT_EQ(ini.LastReturnCode(), 0);
    // The folder write left the code at 0. The read that follows succeeds, yet the code must still
    // be that of the last write.
    ini.SetPath(path);
    EXPECT_EQ(ini.Value(), "X");
    EXPECT_EQ(ini.LastReturnCode(), 0) << "reads leave the code alone";
}

TEST_F(IniAccessTest, EnumeratesSectionsAndKeysInFileOrder) {
    cInifile ini;
    QStringList names;
    // Starts at -1 so that the 0 expected for a missing file must come from the call itself.
    int count = -1;
    ini.SetPath(DataFile("missing.udc"));
    ini.EnumerateAllSections(names, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    ini.SetPath(WriteDataFile("ab.udc", "[A]\nz=1\ny=\nx=3\n[B]\n"));
    ini.EnumerateAllSections(names, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, QStringList({"A", "B"}));
    // Each name is followed by its own NUL, the last one included.
    EXPECT_EQ(ini.Sections(), QString("A") + QChar(0) + "B" + QChar(0));

    ini.SetSection("a");
    ini.EnumerateCurrentSection(names, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, QStringList({"z", "y", "x"}));
    // "B" exists without keys and "C" does not exist; both must reset the count left at 3 by the
    // section before.
    for (const char* section : {"B", "C"}) {
        ini.SetSection(section);
        ini.EnumerateCurrentSection(names, count);
        EXPECT_EQ(count, 0) << section;
    }
}

TEST_F(IniAccessTest, ListsAndValuesAreCutToTheirBuffers) {
    QByteArray text = "[Big]\n";
    // Counting from 100000 keeps every key nine characters long, so each takes exactly ten places
    // in the list buffer and the expected count is a plain division.
    for (int i = 0; i < 1000; ++i) text += "Key" + QByteArray::number(100000 + i) + "=1\n";
    text += "[Long]\nv=" + QByteArray(300, 'x') + "\n";
    cInifile ini;
    ini.SetPath(WriteDataFile("big.udc", text));
    ini.SetSection("Big");
    QStringList keys;
    int count = 0;
    ini.EnumerateCurrentSection(keys, count);
    EXPECT_EQ(count, (cInifile::kListBufferSize - 2) / 10);  // 9 characters and a NUL each
    EXPECT_EQ(keys.first(), "Key100000");
    ini.SetSection("Long");
    ini.SetKey("v");
    // The value written has 300 characters; reading returns the first 254 at most.
    EXPECT_EQ(ini.Value().size(), 254);
}

TEST(IniAccess, ConvertsTextToWholeNumbers) {
    struct Case { const char* text; long expected; };
    // Halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14. Text that is not wholly
    // a number, or that falls outside the signed 32-bit range, gives the default 7.
    const Case cases[] = {
        {"1200", 1200}, {"", 7}, {"FAIL", 7}, {" -42 ", -42}, {"12.5", 12}, {"13.5", 14}, {"2.6", 3},
        {"1e3", 1000}, {"&H10", 16}, {"&O17", 15}, {"2147483647", 2147483647}, {"2147483648", 7},
        {"-2147483649", 7}, {"12abc", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(cInifile::CLngDefault(c.text, 7), c.expected) << c.text;
}

class FormPositionTest : public IniAccessTest {
protected:
    // Places a window from the file's [W] section and returns its outer rectangle in pixels.
    QRect Place(const QByteArray& keys, QRect start, long minWidth = 3000, long minHeight = 1500) {
        window = std::make_unique<QWidget>();
        window->setGeometry(start);
        ini.SetPath(WriteDataFile("w.udc", "[W]\n" + keys));
        ini.SetSection("W");
        ini.SetKey("kept");
        ini.LoadFormPosition(window.get(), minWidth, minHeight);
        // Loading has to look up several keys of its own, so the caller's key must be put back and
        // no default left behind.
        EXPECT_EQ(ini.Key(), "kept");
        EXPECT_EQ(ini.Default(), "");
        return window->frameGeometry();
    }
    cInifile ini;
    std::unique_ptr<QWidget> window;
};

TEST_F(FormPositionTest, PlacesTheWindowInsideTheScreen) {
    const QRect screen = QWidget().screen()->geometry();
    const int w = screen.width(), h = screen.height();
    // Divided by 15, the values 1500, 3000, 6000 and 4500 give 100, 200, 400 and 300 pixels.
    EXPECT_EQ(Place("Left=1500\nTop=3000\nWidth=6000\nHeight=4500\n", {0, 0, 100, 100}), QRect(100, 200, 400, 300));
    EXPECT_EQ(Place("", {0, 1, 250, 150}), QRect(4, 4, 250, 150)) << "own place, pulled inside the margin";
    EXPECT_EQ(Place("Width=1500\nHeight=300\n", {50, 50, 300, 300}), QRect(50, 50, 200, 100))
        << "raised to the minimum size";
    // Left is a full screen width, so the window is pulled back until its right edge is 4 pixels
    // from the screen's; Top is -40 pixels and becomes 4.
    EXPECT_EQ(Place(QByteArray("Left=") + QByteArray::number(w * 15) + "\nTop=-600\n", {0, 0, 300, 200}),
              QRect(w - 4 - 300, 4, 300, 200));
    // A width 100 pixels beyond the screen is cut to leave 4 pixels on both sides, which also
    // moves the left edge from 10 to 4.
    EXPECT_EQ(Place(QByteArray("Width=") + QByteArray::number((w + 100) * 15) + "\n", {10, 10, 300, 200}),
              QRect(4, 10, w - 8, 200));
    // Too small a screen for the minimum size: the window stays where it was.
    EXPECT_EQ(Place("Left=1500\n", {20, 20, 300, 200}, (w + 10) * 15), QRect(20, 20, 300, 200));
    Place("Maximised=1\n", {10, 10, 300, 200});
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    Place("Maximised=0\n", {10, 10, 300, 200});
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    (void)h;
}

}  // namespace
