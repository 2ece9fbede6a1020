// The typed lists of table Lookup.

#include <gtest/gtest.h>

#include <QFile>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"
#include "logdb/shared_routines.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

using LogDbTest::LogDatabaseTest;

// The multipliers window as the group set-up sees it: full redraws (a contact without a call).
class LookupMultsWindows : public SchedulerWindowServices {
public:
    // Reports each window as open, so whether a refresh happens in these tests is decided by the
    // open state saved in the ini file.
    bool IsWindowOpen(const QString&) const override { return true; }
    void LogRefreshDupeTable(const QString&) override {}
    void LogRefreshLogTable() override {}
    void SuperCheckRefreshCalls(const QString&) override {}
    void ShowNeededMultsForContest() override {}
    void RefreshScoreSummary() override {}
    void ShowMults(const std::shared_ptr<Contact>& contact, bool focus) override {
        // A contact with a call would be an ordinary update for that station. Counting just the
        // empty call with focus keeps such updates out of the number of full redraws.
        if (contact && contact->CallSign().isEmpty() && focus) ++refreshed;
    }
    int refreshed = 0;
};

// Fills table Lookup row by row and checks what the look-up, set-up and upgrade routines read from
// it or change in it. The database is new for each test, so counts of rows can be exact.
class LookupTest : public LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // These tests bring their own cluster nodes in place of the shipped example.
        DBInterface::ExecuteSQL("delete from Lookup where Type = 'NODE'");
    }
    // Key and subtype are variants so that a row can hold NULL: leaving out the subtype stores
    // NULL, and the offset test does the same with the key.
    void AddRow(const QString& type, const QVariant& key, const QString& abbreviation, const QVariant& subtype = {}) {
        DBInterface::ExecuteSQL("insert into Lookup (Type, Key, Abbreviation, SubType) values (?, ?, ?, ?)",
                                {type, key, abbreviation, subtype});
    }
    QString SubTypeOf(const QString& type, const QString& key) {
        // NULL turns into an empty string here, so a row without a group and a row whose group was
        // cleared look the same.
        return db->Scalar("select SubType from Lookup where Type = ? and Key = ?", {type, key}).toString();
    }
};

TEST_F(LookupTest, ValidateInLookupFindsTheFirstMatchingRow) {
    // The types are written in mixed case on purpose; the look-up has to match SECTION, section
    // and Section alike.
    AddRow("Section", "CT", "CT", "1");
    AddRow("SECTION", "CT", "CONN", "1");
    AddRow("SECTION", "ENY", "ENY", "2");
    AddRow("Provincie", "NH", "N'Holland");
    // In the E_Y case the underscore would match ENY if the text were used as a LIKE pattern, so
    // the empty result proves a plain comparison.
    const struct {
        const char* type;
        const char* abbreviation;
        const char* subtype;
        const char* key;
    } cases[] = {
        {"SECTION", "conn", "", "CT"},      // any letter case, any group
        {"section", "ENY", "2", "ENY"},     // in its group
        {"SECTION", "ENY", "1", ""},        // not in another group
        {"PROVINCIE", "N'Holland", "", "NH"},  // an apostrophe is a value like any other
        {"SECTION", "E_Y", "", ""},         // no wildcards
        {"STATE", "CT", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.abbreviation);
        EXPECT_EQ(DBInterface::ValidateInLookup(c.type, c.abbreviation, c.subtype), c.key);
    }
    // Failed queries are written to this file. Its absence shows that the empty results above are
    // real misses, and that the apostrophe did not break the statement.
    EXPECT_FALSE(QFile::exists(DataFile("ErrorLog.txt")));

    // A query that cannot run is reported under the look-up's name and gives "".
    DBInterface::CloseLogDatabaseHandles();
    // With the handles closed the query has no database to run on. The caller gets the same empty
    // string as for a miss, so the error log is the one place where the difference shows.
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("SECTION", "CT", ""), "");
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("ValidateInLookup"));
}

TEST_F(LookupTest, ValidateKeyInLookupPrefersLongAbbreviations) {
    // Two rows share the key NEWE. The abbreviation NE is too short to be chosen, so NEWENG is
    // returned. VT has nothing but its two letters and gives an empty string, while the four
    // letters of BERK are enough.
    AddRow("QSOPARTY", "NEWE", "NE");
    AddRow("QSOPARTY", "NEWE", "NEWENG");
    AddRow("QSOPARTY", "VT", "VT");
    AddRow("QSOPARTY", "BERK", "BERK", "MA");
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "newe", ""), "NEWENG");
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "VT", ""), "");  // only a short one
    // The last argument limits the search to one group: BERK is found under MA and not under CT.
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "BERK", "MA"), "BERK");
    EXPECT_EQ(DBInterface::ValidateKeyInLookup("QSOPARTY", "BERK", "CT"), "");
}

TEST_F(LookupTest, KeysDatesAndPacketButtons) {
    AddRow("NODE", "dxc.example.net", "First");
    AddRow("NODE", "other.example.net", "Second");
    // Without an abbreviation the first row of the type answers, which is why SetUp had to remove
    // the shipped nodes.
    EXPECT_EQ(DBInterface::GetLookupKey("node"), "dxc.example.net");
    EXPECT_EQ(DBInterface::GetLookupKey("NODE", "Second"), "other.example.net");
    EXPECT_EQ(DBInterface::GetLookupKey("NONE"), "");

    AddRow("Off Times", "a", "b", "3");
    AddRow("Off Times", "c", "d", "4");
    // Given a subtype, just the rows of that group go and the row with 4 stays. The call without
    // one then removes the rest, in any letter case.
    DBInterface::DeleteLookupType("Off Times", "3");
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'Off Times'"), 1);
    DBInterface::DeleteLookupType("OFF TIMES");
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'Off Times'"), 0);

    EXPECT_EQ(DBInterface::GetCountryFileDate(), "");
    DBInterface::SetCountryFileDate("2024-01-15 08:00:00");
    // The second date replaces the first, so the type keeps a single row.
    DBInterface::SetCountryFileDate("2024-02-15 08:00:00");
    EXPECT_EQ(DBInterface::GetCountryFileDate(), "2024-02-15 08:00:00");
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CTYDAT'"), 1);

    // The stored key is the complete connect command, so the node name gets a leading "C ".
    DBInterface::SetPacketConnectNode("dxc.example.net");
    EXPECT_EQ(db->Scalar("select Key from Lookup where Type = 'PACKET' and Abbreviation = 'CONN'").toString(),
              "C dxc.example.net");
    // The call fills both the key and the abbreviation of the placeholder row. A second call finds
    // no placeholder any more and must leave W1AW in place.
    DBInterface::SetPacketMyCall("W1AW");
    DBInterface::SetPacketMyCall("K1ABC");  // the placeholder is gone after the first call
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'PACKET' and Key = 'W1AW' and Abbreviation = 'W1AW'"), 1);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'PACKET' and Key = 'K1ABC'"), 0);
}

TEST_F(LookupTest, CallAreaGroupsOfTheMultiplierList) {
    // The rows cover the different starting points: no group, a group that gets corrected, a group
    // that is kept, a call area nobody knows, and an earlier UNK that is worked out anew.
    AddRow("SECTION", "CT", "CT");
    AddRow("SECTION", "VI", "VI", "4");
    AddRow("SECTION", "WY", "WY", "5");  // a group of its own stays
    AddRow("SECTION", "ZZ", "ZZ");
    AddRow("SECTION", "ONE", "ONE", "UNK");
    AddRow("48S14P", "V02", "V02");
    AddRow("50", "CT", "CT", "1");
    AddRow("HQ", "CT", "CT");  // not a list that gets groups
    // The multipliers window was open at its last close: each change of groups refreshes it.
    LookupMultsWindows windows;
    gSchedulerWindows = &windows;
    const QString savedIni = gIniFilePath;
    // Saving the window state writes to the ini file, so the path is moved into the test's data
    // folder first and put back at the end.
    gIniFilePath = DataFile("Tovo Logger.ini");
    SharedCode::SaveWindowIsOpen(true, "MultsByBand");

    // Setting up 48S14P also sorts the SECTION list. CT gets 1, VI moves from 4 to 2, WY keeps 5,
    // ZZ is unknown and becomes UNK, and ONE changes from UNK to VE.
    DBInterface::SetUpMultWindowSubtypes("48S14P");
    EXPECT_EQ(SubTypeOf("SECTION", "CT"), "1");
    EXPECT_EQ(SubTypeOf("SECTION", "VI"), "2");
    EXPECT_EQ(SubTypeOf("SECTION", "WY"), "5");
    EXPECT_EQ(SubTypeOf("SECTION", "ZZ"), "UNK");
    EXPECT_EQ(SubTypeOf("SECTION", "ONE"), "VE");
    EXPECT_EQ(SubTypeOf("48S14P", "V02"), "VE");
    EXPECT_EQ(SubTypeOf("HQ", "CT"), "");

    DBInterface::SetUpMultWindowSubtypes("50");  // wholly numeric: groups cleared
    EXPECT_EQ(SubTypeOf("50", "CT"), "");
    // Clearing the groups of list 50 must not reach into SECTION, although both contain CT.
    EXPECT_EQ(SubTypeOf("SECTION", "CT"), "1");
    // One redraw for each of the two set-up calls. After the window is saved as closed, the third
    // call leaves the number at 2.
    EXPECT_EQ(windows.refreshed, 2);
    SharedCode::SaveWindowIsOpen(false, "MultsByBand");
    DBInterface::SetUpMultWindowSubtypes("50");
    EXPECT_EQ(windows.refreshed, 2);
    // The pointer refers to a local object, so it has to be reset before the test returns.
    gSchedulerWindows = nullptr;
    gIniFilePath = savedIni;
}

TEST_F(LookupTest, TransverterOffsetOfABand) {
    EXPECT_EQ(DBInterface::GetTransverterOffset(1296), 0);
    // The key is the radio frequency and the abbreviation the band frequency, both in kHz. The
    // offset is their difference: 1296000 - 28000 = 1268000 and 144000 - 28000 = 116000. The band
    // is asked for in MHz.
    AddRow("OFFSETS", "28000", "144000");
    AddRow("OFFSETS", "28000", "1296000");
    AddRow("OFFSETS", QVariant(), "432000");
    EXPECT_DOUBLE_EQ(DBInterface::GetTransverterOffset(1296), 1268000);
    EXPECT_DOUBLE_EQ(DBInterface::GetTransverterOffset(144), 116000);
    EXPECT_DOUBLE_EQ(DBInterface::GetTransverterOffset(432), 0);  // its row has no radio frequency
    // A band without a row gives zero, just like an empty table.
    EXPECT_DOUBLE_EQ(DBInterface::GetTransverterOffset(14), 0);
}

TEST_F(LookupTest, SubBandListsAreCompletedOnce) {
    // Makes the band lists read their edges from table Lookup instead of their built-in values.
    TovoLoggerCommon::SetSubBandRowsSource(DBInterface::SubBandRows);
    AddRow("CWBANDS", "14070", "14010");  // the operator's own 20 m edges
    DBInterface::UpgradeSubBandLists();
    // The operator's row is one of the 26. The upgrade adds the missing bands around it and
    // neither overwrites nor doubles the 14010 to 14070 entry, as the checks below confirm.
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CWBANDS'"), 26);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'SSBBANDS'"), 26);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'DIGIBANDS'"), 0);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CWBANDS' and Abbreviation = '14010' and Key = '14070'"), 1);
    EXPECT_EQ(Count("select count(*) from Lookup where Type = 'CWBANDS' and Abbreviation = '1800'"), 1);

    // The counter of changed rows stays the same over a second run, which shows that nothing is
    // written at all; equal row counts alone would not reveal rows deleted and inserted again.
    const qint64 before = db->TotalChanges();
    DBInterface::UpgradeSubBandLists();
    EXPECT_EQ(db->TotalChanges(), before);
    // The source is detached before the lists are loaded again, so that the edges of this test's
    // database do not stay in memory for later tests.
    TovoLoggerCommon::SetSubBandRowsSource(nullptr);
    TovoLoggerCommon::LoadBandLists();
}

}  // namespace
