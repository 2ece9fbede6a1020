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
    void TearDown() override {
        DBInterface::gSaveMacrosToFileHook = nullptr;
        LogDatabaseTest::TearDown();
    }
    void Register(const QString& name, const QString& display, const QString& version = "3.0") {
        DBInterface::SaveContestDefinition(name, display, "CQ-WW-CW", "CW", 3, "CountryPrefix", "ZN", "N/A", 1, 1,
                                           version);
    }
    // Records the message files written through the function-key messages.
    void RecordMacroWrites() {
        DBInterface::gSaveMacrosToFileHook = [this](int kind, const QString& path) {
            m_written << QString("%1:%2").arg(kind).arg(path);
            WriteDataFile(path, "F1,CQ\r\n");
        };
    }
    QStringList m_written;
};

TEST_F(ContestTableTest, RegisteringTwiceLeavesOneRowWithTheSecondValues) {
    Register("cqww", "CQ WW", "2.0");
    EXPECT_EQ(DBInterface::GetCabrilloVersion("CQWW", ""), "2.0");  // a new row has its version at once
    Register("CQWW", "CQ World-Wide DX Contest (O'Brien's)");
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
    EXPECT_EQ(DBInterface::OpenContestRow("MYXTEST%").RecordCount(), 0);
    EXPECT_EQ(DBInterface::OpenContestRow("my_test%").RecordCount(), 1);
}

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

    RecordMacroWrites();
    EXPECT_EQ(DBInterface::GetMessageFileName("CQWW", DBInterface::kCWMessages), "");
    DBInterface::SetMessageFileName("CQWW", "my cw.mc", DBInterface::kCWMessages);
    DBInterface::SetMessageFileName("CQWW", "my cw 2.mc", DBInterface::kCWMessages);  // default exists now
    DBInterface::SetMessageFileName("CQWW", "ignored.mc", 7);
    EXPECT_EQ(DBInterface::GetMessageFileName("CQWW", DBInterface::kCWMessages), "my cw 2.mc");
    EXPECT_EQ(m_written, QStringList{"1:CW Default Messages.mc"});
    EXPECT_THROW(DBInterface::GetMessageFileName("NONE", DBInterface::kPhoneMessages), DBInterface::DatabaseError);
}

TEST_F(ContestTableTest, DefaultMessageFilesAndPerDatabaseCopies) {
    RecordMacroWrites();
    Register("CQWW", "CQ WW");
    Register("ARRLDX", "ARRL DX");
    DBInterface::SetMessageFileName("ARRLDX", "arrl.mc", DBInterface::kCWMessages);
    m_written.clear();
    QFile::remove(DataFile("CW Default Messages.mc"));

    DBInterface::SetDefaultMessageFiles();
    EXPECT_EQ(m_written, (QStringList{"1:CW Default Messages.mc", "0:SSB Default Messages.mc",
                                      "2:Digi Default Messages.mc", "1:ham.db CW Default Messages.mc",
                                      "0:ham.db SSB Default Messages.mc", "2:ham.db Digi Default Messages.mc"}));
    EXPECT_EQ(db->Scalar("select CWMessages from Contest where Name = 'CQWW'").toString(), "CW Default Messages.mc");
    EXPECT_EQ(db->Scalar("select CWMessages from Contest where Name = 'ARRLDX'").toString(), "arrl.mc");
    EXPECT_EQ(db->Scalar("select DigiMessages from Contest where Name = 'ARRLDX'").toString(),
              "Digi Default Messages.mc");

    // Every contest has its files now: no copies are written.
    m_written.clear();
    for (const char* f : {"CW", "SSB", "Digi"}) QFile::remove(DataFile(QString("ham.db %1 Default Messages.mc").arg(f)));
    DBInterface::SetDefaultMessageFiles();
    EXPECT_TRUE(m_written.isEmpty());
}

TEST_F(ContestTableTest, NextContestNumber) {
    EXPECT_EQ(DBInterface::NextContestNR(), 1);  // the template's "DX" log is 0
    DBInterface::ExecuteSQL("delete from ContestInstance");
    EXPECT_EQ(DBInterface::NextContestNR(), 1);  // none at all
    DBInterface::ExecuteSQL("insert into ContestInstance (ContestName, ContestNR) values ('DELETEDQS', -1)");
    EXPECT_EQ(DBInterface::NextContestNR(), 0);
    DBInterface::ExecuteSQL("insert into ContestInstance (ContestName, ContestNR) values ('DX', 0), ('CQWW', 3)");
    EXPECT_EQ(DBInterface::NextContestNR(), 4);

    const QString other = DataFile("other.db");
    DBInterface::CreateTemplateDatabase(other);
    DBInterface::Database::Open(other)->Execute("update ContestInstance set ContestNR = 7");
    EXPECT_EQ(DBInterface::NextContestNR(other), 8);
    EXPECT_EQ(DBInterface::NextContestNR(DataFile("missing.db")), 1);
}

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
