/*
 * Checks how the text of the default settings file becomes rows of table Settings, and how the
 * version number is read from that file. A test hands a text to the loader and gets the table back
 * through Rows, in the order of writing. That order matters: the version row has to come last, so
 * a load that breaks off leaves no version behind. The version reader is tested on the file alone
 * and gives 0 when it finds no usable version line.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "logdb/settings_table.h"
#include "tests/core/qstring_print.h"
#include "tests/core/settings_fixture.h"

namespace {

class DefaultSettingsFile : public SettingsTest::SettingsFixture {
protected:
    QStringList Rows() {
        QStringList rows;
        auto rs = db->OpenRecordset("select Section, Keyy, \"Default\" from Settings order by rowid",
                                    DBInterface::RecordsetKind::Snapshot);
        for (; !rs.Eof(); rs.MoveNext())
            rows << rs.Field(0).toString() + "|" + rs.Field(1).toString() + "|" + rs.Field(2).toString();
        return rows;
    }
};

TEST_F(DefaultSettingsFile, LoadsEveryLineWithTheVersionRowLast) {
    // Fields are trimmed and a fourth one is dropped. TIMEOUT repeats Timeout in another case, so
    // the first value, 60, stays; an empty value is still a row.
    LoadTable(
        "; comment, with, commas\n"
        "General, Version, 140\n"
        "Test,\tTimeout ,  60  , ignored\n"
        "\n"
        "Test, Name, O'Brien\n"
        "Test, TIMEOUT, 30\n"
        "Test, Empty,\n");
    EXPECT_EQ(Rows(), (QStringList{"Test|Timeout|60", "Test|Name|O'Brien", "Test|Empty|", "General|Version|140"}));
}

TEST_F(DefaultSettingsFile, AShortLineEndsTheLoadWithoutAVersion) {
    OpenDatabase();
    // The stale row must vanish even though the load stops at the second line, so the table is
    // cleared before the lines are read.
    db->Execute("insert into Settings (Section, Keyy, \"Default\") values ('Old', 'Stale', '1')");
    LoadTable(
        "Test, A, 1\n"
        "Test, B\n"
        "Test, C, 3\n"
        "General, Version, 140\n");
    EXPECT_EQ(Rows(), QStringList{"Test|A|1"});

    // Without the file the table stays as it is.
    QFile::remove(DataFile(TovoLoggerCommon::kDefaultSettingsFileName));
    TovoLoggerCommon::LoadDefaultSettings();
    EXPECT_EQ(Rows(), QStringList{"Test|A|1"});
}

TEST_F(DefaultSettingsFile, VersionComesFromTheGeneralVersionLine) {
    struct Case {
        QByteArray text;
        int version;
    };
    const Case cases[] = {
        {"Test, A, 1\nGeneral, Version, 140\n", 140},
        {"General,Version,140\n", 140},
        {"general ,\tVERSION , 141 , x\nGeneral, Version, 150\n", 141},  // the first line decides
        {";General, Version, 150\n", 0},
        {"General, Version, new\n", 0},
        {"Test, A, 1\n", 0},
        {"Test\nGeneral, Version, 140\n", 0},  // a broken line ends the reading
    };
    for (const Case& c : cases) {
        WriteDataFile(TovoLoggerCommon::kDefaultSettingsFileName, c.text);
        EXPECT_EQ(TovoLoggerCommon::DefaultSettingsVersion(), c.version) << c.text.toStdString();
    }
    QFile::remove(DataFile(TovoLoggerCommon::kDefaultSettingsFileName));
    EXPECT_EQ(TovoLoggerCommon::DefaultSettingsVersion(), 0);
}

}  // namespace
