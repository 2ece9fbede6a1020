// Table Contest: registration, attached files, Cabrillo versions and log numbers.

#include <gtest/gtest.h>

#include <QFile>

#include "logdb/contest_table.h"
#include "logdb/shared_routines.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using LogDbTest::LogDatabaseTest;

class ContestTableTest : public LogDatabaseTest {
protected:
    // Saves a definition in which just the name, display name and version vary. The rest is fixed,
    // so a second call with the same three counts as an unchanged definition.
    void Register(const QString& name, const QString& display, const QString& version = "3.0") {
        DBInterface::SaveContestDefinition(name, display, "CQ-WW-CW", "CW", 3, "CountryPrefix", "ZN", "N/A", 1, 1,
                                           version);
    }
    // One message per set, so each written file shows which set it came from.
    void StoreOneMessagePerSet() {
        DBInterface::ExecuteSQL("insert into Lookup (Type, Abbreviation, Key) values ('SSBBUTTON', 'CQ', 'cq.wav'), "
                                "('CWBUTTON', 'CQ', 'CQ TEST'), ('RTTYBTN', 'CQ', 'CQ CQ')");
    }
    // The message files of the data folder that exist, with their contents.
    QStringList MessageFiles(const QStringList& names) {
        // Names without a file are skipped, so the size of the list tells how many of the files
        // exist.
        QStringList found;
        for (const QString& name : names) {
            QFile f(DataFile(name));
            if (f.open(QIODevice::ReadOnly)) found << name + ":" + QString::fromUtf8(f.readAll());
        }
        return found;
    }
};

TEST_F(ContestTableTest, RegisteringTwiceLeavesOneRowWithTheSecondValues) {
    Register("cqww", "CQ WW", "2.0");
    EXPECT_EQ(DBInterface::GetCabrilloVersion("CQWW", ""), "2.0");  // a new row has its version at once
    // The quote in O'Brien's would end an SQL string early if the value were pasted in as it
    // stands.
    Register("CQWW", "CQ World-Wide DX Contest (O'Brien's)");
    // Names compare without regard to letter case: the second call found the row cqww and replaced
    // its name as well.
    EXPECT_EQ(Count("select count(*) from Contest where Name = 'cqww'"), 1);
    auto row = DBInterface::OpenContestRow("cqww");
    EXPECT_EQ(row.Field("Name").toString(), "CQWW");
    EXPECT_EQ(row.Field("DisplayName").toString(), "CQ World-Wide DX Contest (O'Brien's)");
    EXPECT_EQ(DBInterface::GetCabrilloVersion("CQWW", ""), "3.0");

    // An unchanged definition is not written again.
    const qint64 before = db->TotalChanges();
    Register("CQWW", "CQ World-Wide DX Contest (O'Brien's)");
    EXPECT_EQ(db->TotalChanges(), before);

    // A user-defined name is matched exactly: no wildcards.
    Register("MY_TEST%", "Mine");
    // If _ and % worked as wildcards, the stored MY_TEST% would match this name. Letter case is
    // still ignored, as the next check shows.
    EXPECT_EQ(DBInterface::OpenContestRow("MYXTEST%").RecordCount(), 0);
    EXPECT_EQ(DBInterface::OpenContestRow("my_test%").RecordCount(), 1);
}

// The row says 2.0, so 3.0 can only come from the rule for the subtypes NEWE and 7QP. Written in
// lower case, qsoparty or newe misses that rule and the row decides. A contest without a row gets
// 2.0 too.
TEST_F(ContestTableTest, CabrilloVersionOfQsoParties) {
    Register("qsoparty", "State QSO parties", "2.0");
    const struct {
        const char* name;
        const char* subtype;
        const char* version;
    } cases[] = {
        {"QSOPARTY", "CA", "2.0"},      {"QSOPARTY", "NEWE", "3.0"}, {"QSOPARTY", "7QP", "3.0"},
        {"QSOPARTY", "newe", "2.0"},    {"qsoparty", "NEWE", "2.0"},  // lower case reads the table
        {"NOSUCHCONTEST", "", "2.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBInterface::GetCabrilloVersion(c.name, c.subtype), c.version) << c.name << " " << c.subtype;
}

TEST_F(ContestTableTest, PartialCheckAndMessageFilesOfAContest) {
    Register("CQWW", "CQ WW");
    EXPECT_EQ(DBInterface::GetMasterDTA("CQWW"), "Master.DTA");
    EXPECT_EQ(DBInterface::GetMasterDTA("NONE"), "Master.DTA");
    DBInterface::SetMasterDTA("cqww", "cqww.dta");
    EXPECT_EQ(DBInterface::GetMasterDTA("CQWW"), "cqww.dta");

    StoreOneMessagePerSet();
    EXPECT_EQ(DBInterface::GetMessageFileName("CQWW", DBInterface::kCWMessages), "");
    // Naming a file for a contest also writes the default file of that set from the stored
    // messages if it is missing.
    DBInterface::SetMessageFileName("CQWW", "my cw.mc", DBInterface::kCWMessages);
    // The default file now holds the CW set; a second association leaves it alone.
    WriteDataFile("CW Default Messages.mc", "F1,MINE\r\n");
    DBInterface::SetMessageFileName("CQWW", "my cw 2.mc", DBInterface::kCWMessages);
    // 7 is none of the message sets, so the call changes nothing and the CW name stays my cw 2.mc.
    DBInterface::SetMessageFileName("CQWW", "ignored.mc", 7);
    EXPECT_EQ(DBInterface::GetMessageFileName("CQWW", DBInterface::kCWMessages), "my cw 2.mc");
    EXPECT_EQ(MessageFiles({"CW Default Messages.mc", "SSB Default Messages.mc"}),
              QStringList{"CW Default Messages.mc:F1,MINE\r\n"});
    // Unlike GetMasterDTA, this has no default for a contest without a row; callers must expect
    // the exception.
    EXPECT_THROW(DBInterface::GetMessageFileName("NONE", DBInterface::kPhoneMessages), DBInterface::DatabaseError);
}

TEST_F(ContestTableTest, DefaultMessageFilesAndPerDatabaseCopies) {
    StoreOneMessagePerSet();
    Register("CQWW", "CQ WW");
    Register("ARRLDX", "ARRL DX");
    DBInterface::SetMessageFileName("ARRLDX", "arrl.mc", DBInterface::kCWMessages);
    // The association above wrote this file. With it gone, the six files checked below have to
    // come from SetDefaultMessageFiles.
    QFile::remove(DataFile("CW Default Messages.mc"));

    DBInterface::SetDefaultMessageFiles();
    const QStringList all{"CW Default Messages.mc",        "SSB Default Messages.mc",
                          "Digi Default Messages.mc",      "ham.db CW Default Messages.mc",
                          "ham.db SSB Default Messages.mc", "ham.db Digi Default Messages.mc"};
    EXPECT_EQ(MessageFiles(all), (QStringList{"CW Default Messages.mc:CQ,CQ TEST\r\n", "SSB Default Messages.mc:CQ,cq.wav\r\n",
                                              "Digi Default Messages.mc:CQ,CQ CQ\r\n",
                                              "ham.db CW Default Messages.mc:CQ,CQ TEST\r\n",
                                              "ham.db SSB Default Messages.mc:CQ,cq.wav\r\n",
                                              "ham.db Digi Default Messages.mc:CQ,CQ CQ\r\n"}));
    // CQWW had no file names and gets the defaults. ARRLDX keeps its own CW file and gets the
    // names it lacked.
    EXPECT_EQ(db->Scalar("select CWMessages from Contest where Name = 'CQWW'").toString(), "CW Default Messages.mc");
    EXPECT_EQ(db->Scalar("select CWMessages from Contest where Name = 'ARRLDX'").toString(), "arrl.mc");
    EXPECT_EQ(db->Scalar("select DigiMessages from Contest where Name = 'ARRLDX'").toString(),
              "Digi Default Messages.mc");

    // Every contest has its files now: no copies are written.
    for (const char* f : {"CW", "SSB", "Digi"}) QFile::remove(DataFile(QString("ham.db %1 Default Messages.mc").arg(f)));
    DBInterface::SetDefaultMessageFiles();
    EXPECT_EQ(MessageFiles(all).size(), 3);
}

TEST_F(ContestTableTest, NextContestNumber) {
    EXPECT_EQ(DBInterface::NextContestNR(), 1);  // the template's "DX" log is 0
    DBInterface::ExecuteSQL("delete from ContestInstance");
    EXPECT_EQ(DBInterface::NextContestNR(), 1);  // none at all
    DBInterface::ExecuteSQL("insert into ContestInstance (ContestName, ContestNR) values ('DELETEDQS', -1)");
    // One above -1 is 0, so a lone deleted log is not treated like an empty table, which gives 1.
    EXPECT_EQ(DBInterface::NextContestNR(), 0);
    // The highest number counts, not the first free one: 3 leads to 4, and the gaps 1 and 2 stay
    // unused.
    DBInterface::ExecuteSQL("insert into ContestInstance (ContestName, ContestNR) values ('DX', 0), ('CQWW', 3)");
    EXPECT_EQ(DBInterface::NextContestNR(), 4);

    const QString other = DataFile("other.db");
    DBInterface::CreateTemplateDatabase(other);
    // Gives the other file the number 7. The open log would answer 4, so the 8 below shows that
    // the named file was read.
    DBInterface::Database::Open(other)->Execute("update ContestInstance set ContestNR = 7");
    EXPECT_EQ(DBInterface::NextContestNR(other), 8);
    // A file that does not exist answers like an empty table.
    EXPECT_EQ(DBInterface::NextContestNR(DataFile("missing.db")), 1);
}

// In these cases the result is one less than the number of CW, RTTY and PSK31 names found in any
// letter case: all three give 2, rtty alone gives 0, and a fragment with none of them gives -1.
// The empty fragment stands apart and gives 0.
TEST(DigitalModeGroupingTest, CountsTheModesTheFragmentNames) {
    const struct {
        const char* fragment;
        int grouping;
    } cases[] = {
        {"", 0},
        {" and (Mode = 'RTTY' or Mode = 'PSK31')", 1},
        {" and Mode = 'rtty'", 0},
        {" and Mode in ('CW', 'RTTY', 'PSK31')", 2},
        {" and Mode <> 'SSB'", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(DBInterface::DigitalModeGrouping(c.fragment), c.grouping) << c.fragment;
}

}  // namespace
