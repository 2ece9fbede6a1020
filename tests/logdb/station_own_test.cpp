/*
 * Checks how a Station saves and loads its own row, derives country facts from its call, formats
 * its call and address, starts up, and switches contests. The tests share one fixture, which
 * installs country tables built from a small file, points gStation at the station under test and
 * saves a DX contest definition. A test typically prepares the database or the station, calls one
 * Station method, then compares the object with expected values and often with the stored row,
 * recorded message boxes or emitted signals. gStation, gIniFilePath and the current country tables
 * outlive a single test, so tear-down resets them.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "logdb/contest_table.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "station/opened_logs.h"
#include "station/station.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "tests/logdb/logdb_fixture.h"

namespace {

// TOVO_SOURCE_DIR must be set in the environment. When it is unset the prefix is empty, and the
// path starts at the file system root.
QString StationOwnFixturePath() {
    return qEnvironmentVariable("TOVO_SOURCE_DIR") + QStringLiteral("/tests/logdb/fixtures/country_small.dat");
}

// GoogleTest builds a new fixture object per test, so the station member starts out fresh each
// time.
class OwnStation : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        CtyRowList rows;
        CountryFile::LoadCountryLines(CountryFile::ReadLines(StationOwnFixturePath()), rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));
        gStation = &station;
        // The ContestInstance rows inserted by later tests carry the name DX, which refers to this
        // definition.
        DBInterface::SaveContestDefinition("DX", "General DX logging", "DX", "MIXED", 1, "Country", "N/A", "N/A",
                                           0, 1, "3.0");
    }
    void TearDown() override {
        // The station is a member of the fixture and dies with it, so the global pointer is
        // dropped first.
        gStation = nullptr;
        // Only the start-up tests set this path; clearing it here keeps their settings file out of
        // the tests that follow.
        gIniFilePath.clear();
        CountryTables::Invalidate();
        LogDatabaseTest::TearDown();
    }
    Station station;
};

TEST_F(OwnStation, RowRoundTripWithBlanksAndCuts) {
    station.SetMyCall("W1AW");
    station.Setname("Hiram");
    station.SetStreet1("225 Main St");
    station.SetCity("");
    station.SetState("CT");
    station.SetZip("06111");
    station.SetGridSquare("fn31pr");
    station.SetLatitude(41.71);
    station.SetLongitude(72.73);
    station.SetARRLSection("");
    station.SetClub("");
    station.SetIARUZone(8);
    station.SetCQZone(5);
    // These five texts are longer than what survives the round trip: 60 characters come back as
    // 50, 25 as 20, 31 as 30, and both 16s as 15.
    station.SetSTXEq(QString(60, 'x'));
    station.SetSPowe(QString(25, 'p'));
    station.SetSAnte(QString(31, 'a'));
    station.SetSAntH1(QString(16, '1'));
    station.SetSAntH2(QString(16, '2'));
    station.ToRow();

    // The blanks written for empty texts are also held by the station.
    EXPECT_EQ(station.City(), " ");
    EXPECT_EQ(station.Club(), " ");
    EXPECT_EQ(station.ARRLSection(), " ");
    EXPECT_EQ(db->Scalar("select GridSquare from Station").toString(), "FN31PR");
    EXPECT_EQ(db->Scalar("select Club from Station").toString(), " ");

    // A second, untouched Station does the loading, so the values checked below can only have come
    // from the row and not from the setters above.
    Station loaded;
    gStation = &loaded;
    loaded.LoadStationInfo();
    EXPECT_EQ(loaded.MyCall(), "W1AW");
    EXPECT_EQ(loaded.name(), "Hiram");
    EXPECT_EQ(loaded.City(), " ");
    // The zip is kept as text; as a number it would lose its leading zero.
    EXPECT_EQ(loaded.Zip(), "06111");
    EXPECT_DOUBLE_EQ(loaded.Latitude(), 41.71);
    EXPECT_EQ(loaded.IARUZone(), 8);
    EXPECT_EQ(loaded.CQZone(), 5);
    EXPECT_EQ(loaded.STXEq().size(), 50);
    EXPECT_EQ(loaded.SPowe().size(), 20);
    EXPECT_EQ(loaded.SAnte().size(), 30);
    EXPECT_EQ(loaded.SAntH1().size(), 15);
    EXPECT_EQ(loaded.SAntH2().size(), 15);
}

TEST_F(OwnStation, NullColumnsReadAsClearedValues) {
    db->Execute("update Station set Call = 'DL1ABC', Street1 = null, CQZone = 0, Latitude = null");
    // Old values are put in memory first. Without them the checks could pass on a new station's
    // defaults even if loading skipped null columns.
    station.SetStreet1("old street");
    station.SetCQZone(14);
    station.SetLatitude(12);
    station.LoadStationInfo();
    EXPECT_EQ(station.MyCall(), "DL1ABC");
    EXPECT_EQ(station.Street1(), "");
    EXPECT_EQ(station.CQZone(), 0);
    EXPECT_EQ(station.Latitude(), 0);
}

TEST_F(OwnStation, CountryFactsFromTheOwnCall) {
    struct Case {
        const char* call;
        const char* section;
        bool us, ve, usve;
        const char* state;
    };
    // Both Ontario sections, ONS and GTA, must lead to the state ON, while a call outside the US
    // and Canada gets an empty state.
    const Case cases[] = {
        {"W1AW", "CT", true, false, true, "CT"},
        {"VE3ABC", "ONS", false, true, true, "ON"},
        {"VE3ABC", "GTA", false, true, true, "ON"},
        {"DL1ABC", "DX", false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        station.SetMyCall(c.call);
        // The added blank makes the section arrive padded, as "CT ", and the state must still come
        // out as "CT".
        station.SetARRLSection(QString::fromUtf8(c.section) + " ");
        // One station runs through all the rows, so each call must also undo the flags of the row
        // before: going from W1AW to VE3ABC has to turn IsUS off again.
        station.InitCountry();
        EXPECT_EQ(station.IsUS(), c.us);
        EXPECT_EQ(station.IsVE(), c.ve);
        EXPECT_EQ(station.IsUSVE(), c.usve);
        EXPECT_EQ(station.MyState(), c.state);
    }
    station.SetMyCall("DL1ABC");
    // The station's own latitude must replace the one its country has from the country file.
    station.SetLatitude(50.5);
    station.InitCountry();
    ASSERT_TRUE(station.MyCountry());
    EXPECT_DOUBLE_EQ(station.MyCountry()->Latitude(), 50.5);

    Country german;
    german.FindCountry("DA0X");
    Country italian;
    italian.FindCountry("I1ABC");
    Country american;
    american.FindCountry("K1ABC");
    EXPECT_TRUE(station.IsSameCountry(german));
    EXPECT_FALSE(station.IsSameCountry(italian));
    EXPECT_TRUE(station.IsSameContinent(italian));
    EXPECT_FALSE(station.IsSameContinent(american));
}

TEST_F(OwnStation, AddressAndFileNameForms) {
    station.SetMyCall("PA/W1AW/P");
    EXPECT_EQ(station.MyCallAsFileName(), "PAW1AWP");
    station.SetMyCall("W1AW");
    EXPECT_EQ(station.MyCallAsFileName(), "W1AW");
    // Quotes, punctuation and the backslash all drop out, leaving only the four letters.
    station.SetMyCall("a\"b'c!@#$%^&*()-_+=;:{[}]|,.?><\\d");
    EXPECT_EQ(station.MyCallAsFileName(), "abcd");

    station.SetMyCall("DL1ABC");
    station.Setname("Hans");
    station.SetStreet1("Hauptstr. 1");
    station.SetCity("Berlin");
    station.SetCountry("Germany");
    // The empty second street adds no blank line, and with no state or zip the country name
    // follows the city.
    EXPECT_EQ(station.NameAndAddress(), "DL1ABC\r\nHans\r\nHauptstr. 1\r\nBerlin,  Germany");
    station.SetStreet2("Hinterhaus");
    station.SetState("CT");
    station.SetZip("06111");
    // Country is still Germany here, but the filled state and zip take its place on the last line.
    EXPECT_EQ(station.NameAndAddress(), "DL1ABC\r\nHans\r\nHauptstr. 1\r\nHinterhaus\r\nBerlin,  CT 06111");
}

TEST_F(OwnStation, InitializeBringsTheStationUpAndRepairsAMissingZone) {
    db->Execute("update Station set Call = 'DL1ABC', CQZone = 0");
    db->Execute("insert into ContestInstance (ContestNR, ContestName) values (7, 'DX')");
    // The copy goes to the working directory and must be there before LoadDefaultSettings runs.
    // QFile::copy doesn't overwrite, so a file already present stays as it is.
    QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Default Settings.txt", "Default Settings.txt");
    gIniFilePath = DataFile("Tovo Logger.ini");
    TovoLoggerCommon::LoadDefaultSettings();
    // These two settings select what Initialize opens: contest type DX, instance 7.
    CommonWithVemb::SaveSetting("Contest Type", "DX");
    CommonWithVemb::SaveSetting("Contest NR", 7);
    Platform::MsgBoxRecorder::Clear();

    station.Initialize();
    ASSERT_TRUE(station.LeftContact());
    ASSERT_TRUE(station.RightContact());
    ASSERT_TRUE(station.ActiveRadio());
    EXPECT_EQ(station.ActiveRadio()->RadioNr(), 1);
    EXPECT_EQ(station.leftradio(), station.ActiveRadio());
    ASSERT_TRUE(station.SecondRadio());
    EXPECT_EQ(station.SecondRadio()->RadioNr(), 2);
    EXPECT_EQ(gContestType, "DX");
    ASSERT_TRUE(station.CurrentContestInstance());
    EXPECT_EQ(station.CurrentContestInstance()->ContestNR(), 7);
    ASSERT_TRUE(station.MyCountry());
    EXPECT_EQ(station.MyCountry()->CountryPrefix(), "DL");

    // The zone follows from the German call, and must reach both the object and the row.
    EXPECT_EQ(station.CQZone(), 14);
    EXPECT_EQ(DBInterface::gLogDatabase->Scalar("select CQZone from Station").toInt(), 14);
    const QString box = "Adding your CQ Zone as 14. If this is incorrect, go to 'Config/Change Your Station "
                        "Data' and correct it.";
    // The count matches the whole text exactly, so a changed wording fails too.
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().count(box), 1);

    // A second run keeps the contest objects and finds the zone in place.
    const auto contest = station.CurrentContest();
    station.Initialize();
    EXPECT_EQ(station.CurrentContest(), contest);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().count(box), 1);
}

TEST_F(OwnStation, ThePlaceholderCallGetsNoGuessedZone) {
    // A new database's station dialog asks for the zone; no box comes before it.
    db->Execute("update Station set Call = 'QQ0QQQ', CQZone = 0");
    QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Default Settings.txt", "Default Settings.txt");
    gIniFilePath = DataFile("Tovo Logger.ini");
    TovoLoggerCommon::LoadDefaultSettings();
    Platform::MsgBoxRecorder::Clear();
    station.Initialize();
    EXPECT_EQ(station.CQZone(), 0);
    EXPECT_EQ(DBInterface::gLogDatabase->Scalar("select CQZone from Station").toInt(), 0);
    // The filter matches part of a text, so a box mentioning the CQ Zone in any wording fails the
    // test.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().filter("CQ Zone").isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
}

TEST_F(OwnStation, ContestChangeReloadsAndTellsEveryone) {
    db->Execute("insert into ContestInstance (ContestNR, ContestName) values (3, 'DX')");
    station.SetLeftContact(std::make_shared<Contact>());
    station.LeftContact()->SetCallSign("K1ABC");
    gScoreSummaryBonusCalls = "W1AW";

    QStringList order;
    QObject::connect(&station, &Station::SpotsCleared, [&] { order << "SpotsCleared"; });
    // ContestChanged is also the method called below with a type and a number, so qOverload is
    // needed to pick the signal.
    QObject::connect(&station, qOverload<const std::shared_ptr<Contest>&, bool>(&Station::ContestChanged),
                     [&](const std::shared_ptr<Contest>& c, bool flag) {
                         EXPECT_TRUE(flag);
                         // By the time the signal arrives, CurrentContest must already return the
                         // new contest.
                         EXPECT_EQ(c, station.CurrentContest());
                         order << "ContestChanged";
                     });
    // Connected after the call was set, so only the repeat announcement from ContestChanged is
    // logged. Old and new call are equal because the call itself stays.
    QObject::connect(station.LeftContact().get(), &Contact::CallsignChanged,
                     [&](const QString& oldCall, const QString& newCall) {
                         EXPECT_EQ(oldCall, "K1ABC");
                         EXPECT_EQ(newCall, "K1ABC");
                         order << "CallChanged";
                     });
    station.ContestChanged("DX", 3);
    EXPECT_EQ(order, QStringList({"SpotsCleared", "ContestChanged", "CallChanged"}));
    EXPECT_EQ(station.CurrentContestInstance()->ContestNR(), 3);
    EXPECT_TRUE(gScoreSummaryBonusCalls.isEmpty());
}

// Another log opened starts both radios' contacts afresh: nothing the contact of the log before
// held (a call, a WAE "no number" and row kind, a check of "none") reaches the new log. The
// same log reloaded (a rescore, new station data) keeps the contact in progress.
TEST_F(OwnStation, AnotherLogStartsTheRadiosContactsAfresh) {
    db->Execute("insert into ContestInstance (ContestNR, ContestName) values (3, 'DX')");
    // Both instances share the contest name, so the number alone makes the second one another log.
    db->Execute("insert into ContestInstance (ContestNR, ContestName) values (4, 'DX')");
    station.SetLeftContact(std::make_shared<Contact>());
    station.SetRightContact(std::make_shared<Contact>());
    station.ContestChanged("DX", 3);
    // Taken after the first opening, as the baseline for both later comparisons.
    const int opened = StationLogs::OpenedLogCount();
    for (const auto& c : {station.LeftContact(), station.RightContact()}) {
        c->SetCallSign("K1ABC");
        // The -1 values differ from the 0 of a cleared contact, so the checks can tell a kept
        // value from a reset one.
        c->SetNR(-1);
        c->SetCK(-1);
        c->SetExchange1("QSO");
        c->SetPower("100");
    }
    station.ContestChanged("DX", 3);
    EXPECT_EQ(StationLogs::OpenedLogCount(), opened);
    EXPECT_EQ(station.LeftContact()->CallSign(), "K1ABC");
    EXPECT_EQ(station.RightContact()->CK(), -1);

    station.ContestChanged("DX", 4);
    EXPECT_EQ(StationLogs::OpenedLogCount(), opened + 1);
    // The contacts are fetched from the station again, so the checks hold whether it cleared the
    // old objects or put new ones in their place.
    for (const auto& c : {station.LeftContact(), station.RightContact()}) {
        EXPECT_EQ(c->CallSign(), "");
        EXPECT_EQ(c->NR(), 0);
        EXPECT_EQ(c->CK(), 0);
        EXPECT_EQ(c->Exchange1(), "");
        EXPECT_EQ(c->Power(), "");
    }
}

}  // namespace
