// The QSO parties' points, bonus stations, multipliers, Cabrillo lines and log columns, in
// process: the rules class loaded from its registered row, contacts through the space bar,
// the exchange, the check, the points and the multiplier tests into a real log. Expected
// figures are the parties' rules worked by hand beside each row.

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/log_items.h"
#include "contests/regional/c_qso_party.h"
#include "contests/regional/c_qso_party_points_tables.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "logdb/settings_table.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "platform/msg_box.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

using QsoPartyTables::PointInputs;

class QsoPartyScoreTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        gBonusStationCalls.clear();
        gBonusStationQsos = 0;
        gBonusPoints = 0;
        gBonusCallsShown = false;
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        gBonusStationCalls.clear();
        gBonusCallsShown = false;
        RulesHarness::TearDown();
    }

    // The own station and a new log of the party. category: the log's operator category
    // (ROVER makes a rover log: the contest writes Cabrillo 2.0).
    void Party(const QString& party, const QString& me, const QString& section, const QString& power = "HIGH",
               const QString& category = "SINGLE-OP") {
        SetMe(me);
        station->SetARRLSection(section);
        station->SetState(QString());
        log->SetSubType(party);
        log->SetPowerCategory(power);
        log->SetOperatorCategory(category);
        // A rover as both Cabrillo versions name it (the version goes by the party).
        log->SetStationCategory(category == QLatin1String("ROVER") ? category : QStringLiteral("FIXED"));
        LoadContest(QStringLiteral("QSOPARTY"));
    }
    // The settings table of the shipped defaults, so the parties' lists can be set.
    void UseSettings() {
        QFile::copy(qEnvironmentVariable("TOVO_SOURCE_DIR") + "/data/Default Settings.txt", "Default Settings.txt");
        gIniFilePath = DataFile(QStringLiteral("Tovo Logger.ini"));
        TovoLoggerCommon::LoadDefaultSettings();
    }
    CQSOPartyNR& Rules() { return dynamic_cast<CQSOPartyNR&>(*contest->contestobj()); }

    // Rows of the county list of a party (abbreviation=key, or the abbreviation alone).
    void Counties(const QString& party, const QStringList& rows) {
        for (const QString& row : rows) {
            const QString abbreviation = row.section(QLatin1Char('='), 0, 0);
            const QString key = row.contains(QLatin1Char('=')) ? row.section(QLatin1Char('='), 1) : abbreviation;
            db->Execute(QStringLiteral("insert into Lookup (Type, Abbreviation, Key, SubType) values ('QSOPARTY', ?, ?, ?)"),
                        {abbreviation, key, party});
        }
    }
    void States(const QString& list, const QStringList& states) {
        for (const QString& s : states) AddLookup(list, s, s);
    }

    // A logged row as the bonus counts read it.
    void Logged(const QString& call, double kHz, const QString& mode, int points = 1, const QString& rover = {},
                const QString& exchange = {}) {
        static int second = 0;
        ++second;
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, Freq, Band, Mode, ContestNR, Points, RoverLocation, "
                                   "Exchange1) values (datetime('2026-11-28 16:00:00', ? || ' seconds'), ?, ?, ?, ?, "
                                   "?, ?, ?, ?)"),
                    {QString::number(second), call, kHz, TovoLoggerCommon::BandFromFreq(kHz), mode, log->ContestNR(),
                     points, rover, exchange});
    }
    // A contact of the current log, its exchange as the entry window leaves it.
    std::shared_ptr<Contact> Worked(const QString& call, double kHz, const QString& mode, const QString& exchange,
                                    const QString& when = QStringLiteral("2026-11-28 17:00")) {
        auto c = Make(call, when, kHz, mode);
        c->SetExchange1(exchange);
        contest->Exchange1Changed(*c, nullptr);
        return c;
    }
};

// ---------------------------------------------------------------- points

TEST(QsoPartyScorePoints, ThePartiesTablesByModePowerAndBand) {
    const QSet<QString> counties{"FFX", "KAN", "AND"};
    struct Case {
        const char* party;
        const char* mode;
        double kHz;
        const char* power;
        const char* own;
        const char* worked;
        const char* call;
        const char* exchange;
        const char* name;
        bool rover;
        int points;
    };
    const Case cases[] = {
        {"AR", "USB", 14200, "", "K", "K", "W5A", "X", "", false, 1},
        {"AR", "CW", 14025, "", "K", "K", "W5A", "X", "", false, 2},
        {"AR", "RTTY", 14080, "", "K", "K", "W5A", "X", "", false, 2},
        {"NY", "RTTY", 14080, "", "K", "K", "W2A", "X", "", false, 3},
        {"OH", "RTTY", 14080, "", "K", "K", "W8A", "X", "", false, 0},
        {"OH", "CW", 14025, "", "K", "K", "W8A", "X", "", false, 2},
        // California: RTTY and PSK score nothing, other digital modes 2, FM is phone.
        {"CA", "PSK31", 14070, "", "K", "K", "W6A", "X", "", false, 0},
        {"CA", "RTTY", 14080, "", "K", "K", "W6A", "X", "", false, 0},
        {"CA", "FT8", 14074, "", "K", "K", "W6A", "X", "", false, 2},
        {"CA", "FM", 145500, "", "K", "K", "W6A", "X", "", false, 2},
        {"CA", "CW", 14025, "", "K", "K", "W6A", "X", "", false, 3},
        {"KS", "CW", 14025, "", "K", "K", "W0A", "X", "", false, 3},
        {"7QP", "PSK31", 14070, "", "K", "K", "W7A", "X", "", false, 3},
        {"BC", "CW", 14025, "", "VE", "VE", "VE7A", "X", "", false, 4},
        {"LA", "LSB", 7200, "", "K", "K", "W5A", "X", "", false, 2},
        // Points by power: p, 2p, 2p.
        {"FL", "CW", 14025, "MEDIUM", "K", "K", "W4A", "X", "", false, 0},
        {"FL", "CW", 14025, "LOW", "K", "K", "W4A", "X", "", false, 4},
        {"FL", "USB", 14200, "QRP", "K", "K", "W4A", "X", "", false, 3},
        {"MT", "CW", 14025, "HIGH", "K", "K", "W7A", "X", "", false, 2},
        {"NE", "USB", 14200, "", "K", "K", "W0A", "X", "", false, 1},
        {"NE", "CW", 14025, "QRP", "K", "K", "W0A", "X", "", false, 6},
        {"NM", "USB", 14200, "QRP", "K", "K", "W5A", "X", "", false, 5},
        {"NM", "CW", 14025, "", "K", "K", "W5A", "X", "", false, 0},
        {"WI", "CW", 14025, "LOW", "K", "K", "W9A", "X", "", false, 2},
        {"WI", "CW", 14025, "QRP", "K", "K", "W9A", "X", "", false, 4},
        // Colorado doubles what crosses the border of the USA and Canada, either way.
        {"CO", "CW", 14025, "LOW", "DL", "K", "W0A", "X", "", false, 8},
        {"CO", "CW", 14025, "LOW", "K", "K", "W0A", "X", "", false, 4},
        {"CO", "CW", 14025, "LOW", "K", "DL", "DL1A", "X", "", false, 8},
        {"CO", "USB", 14200, "HIGH", "KL", "VE", "VE3A", "X", "", false, 1},
        {"PA", "CW", 14025, "", "K", "K", "W3A", "X", "", false, 2},
        {"PA", "CW", 14025, "QRP", "K", "K", "W3A", "X", "", false, 4},
        {"PA", "USB", 14200, "QRP", "K", "K", "W3A", "X", "", false, 2},
        {"MAQP", "USB", 14200, "", "K", "K", "W3A/M", "X", "", false, 3},
        {"MAQP", "CW", 14025, "", "K", "K", "W3A", "X", "", false, 2},
        {"VA", "USB", 14200, "", "K", "K", "W4A/M", "FFX", "", false, 3},
        {"VA", "USB", 14200, "", "K", "K", "W4A/M", "FAIRF", "", false, 1},
        {"VA", "CW", 14025, "", "K", "K", "W4A", "FFX", "", false, 2},
        {"MN", "USB", 14200, "", "K", "K", "W0A", "X", "", false, 2},
        {"ND", "CW", 14025, "", "K", "K", "W0A", "X", "", false, 1},
        {"NJ", "RTTY", 14080, "", "K", "K", "W2A", "X", "", false, 1},
        {"ME", "CW", 14025, "", "K", "K", "W1A", "AND", "", false, 2},
        {"ME", "CW", 14025, "", "K", "K", "W1A", "NH", "", false, 1},
        // Maryland by the worked station's category.
        {"MD", "USB", 14200, "", "K", "K", "W3A", "X", "CLUB", false, 10},
        {"MD", "USB", 14200, "", "K", "K", "W3A", "X", "MOBILE", false, 5},
        {"MD", "CW", 14025, "", "K", "K", "W3A", "X", "QRP", false, 4},
        {"MD", "USB", 14200, "", "K", "K", "W3A", "X", "STD", false, 1},
        {"MD", "CW", 14025, "", "K", "K", "W3A", "X", "STD", false, 3},
        {"MD", "CW", 14025, "", "K", "K", "W3A", "X", "ERR", false, 0},
        // Hawaii by band.
        {"HI", "RTTY", 1840, "", "KH6", "K", "W6A", "X", "", false, 30},
        {"HI", "RTTY", 14080, "", "KH6", "K", "W6A", "X", "", false, 5},
        {"HI", "CW", 3510, "", "KH6", "K", "W6A", "X", "", false, 6},
        {"HI", "USB", 28400, "", "KH6", "K", "W6A", "X", "", false, 3},
        {"HI", "CW", 7010, "", "KH6", "K", "W6A", "X", "", false, 4},
        {"HI", "USB", 21200, "", "KH6", "K", "W6A", "X", "", false, 2},
        {"HI", "USB", 14200, "", "KH6", "K", "W6A", "X", "", false, 1},
        // MARAC: DX 5 for a station in the USA, nothing for others; mobiles 15.
        {"MARAC", "CW", 14025, "", "K", "DL", "DL1A", "DX", "", false, 5},
        {"MARAC", "CW", 14025, "", "DL", "DL", "DL1A", "DX", "", false, 0},
        {"MARAC", "CW", 14025, "", "K", "K", "W1A/M", "X", "", false, 15},
        {"MARAC", "CW", 14025, "", "K", "K", "W1A", "X", "", false, 1},
        // West Virginia: one more for a rover, a mobile in a county, a station signing its county.
        {"WV", "RTTY", 14080, "", "K", "K", "W8A", "X", "", false, 2},
        {"WV", "USB", 14200, "", "K", "K", "W8A", "X", "", false, 1},
        {"WV", "CW", 14025, "", "K", "K", "W8A", "X", "", false, 2},
        {"WV", "USB", 14200, "", "K", "K", "W8A", "X", "", true, 2},
        {"WV", "CW", 14025, "", "K", "K", "W8A", "X", "", true, 3},
        {"WV", "USB", 14200, "", "K", "K", "W8A/M", "KAN", "", false, 2},
        {"WV", "USB", 14200, "", "K", "K", "W8A/M", "X", "", false, 1},
        {"WV", "USB", 14200, "", "K", "K", "W8A/KAN", "X", "", false, 2},
        {"WV", "USB", 14200, "", "K", "K", "W8A/KA", "X", "", false, 1},
        // A party the tables do not name.
        {"XX", "USB", 14200, "", "K", "K", "W1A", "X", "", false, 1},
        {"XX", "CW", 14025, "", "K", "K", "W1A", "X", "", false, 2},
        {"AK", "PSK63", 14070, "", "K", "K", "W1A", "X", "", false, 2},
    };
    for (const Case& c : cases) {
        PointInputs in;
        in.party = c.party;
        in.mode = c.mode;
        in.kHz = c.kHz;
        in.power = c.power;
        in.ownCountry = c.own;
        in.contactCountry = c.worked;
        in.call = c.call;
        in.exchange1 = c.exchange;
        in.name = c.name;
        in.roverLog = c.rover;
        in.isCounty = [&](const QString& text) { return counties.contains(text); };
        EXPECT_EQ(QsoPartyTables::ContactPoints(in), c.points)
            << c.party << " " << c.mode << " " << c.kHz << " " << c.power << " " << c.call << " " << c.exchange;
    }
}

TEST(QsoPartyScorePoints, SpecialStations) {
    const QStringList nh{"W1NH", "K1NH"};
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH", "USB", nh), 5);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH", "FM", nh), 5);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "K1NH/M", "LSB", nh), 5);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH", "CW", nh), 10);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH", "AM", nh), 5);  // AM is phone
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NHX", "CW", nh), 0);  // exact texts only
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH/P", "CW", nh), 0);
    const QStringList on{"VE3RAC"};
    EXPECT_EQ(QsoPartyTables::SpecialPoints("ON", "VE3RAC/P", "USB", on), 10);  // a part of the call
    EXPECT_EQ(QsoPartyTables::SpecialPoints("ON", "VE3RA", "USB", on), 0);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("PA", "VE3RAC", "USB", on), 0);
    EXPECT_EQ(QsoPartyTables::SpecialPoints("NH", "W1NH", "CW", {}), 0);
}

// The special stations come before every check, the exchange check before the table, and
// Maine remembers its last exchange.
TEST_F(QsoPartyScoreTest, SpecialStationsScoreBeforeTheChecksAndMaineRemembers) {
    UseSettings();
    Party("NH", "W1AW", "NH");
    CommonWithVemb::SaveSetting("QSO Party Special Calls NH", "w1nh, k1nh");
    auto special = Worked("W1NH", 14200, "USB", "");
    EXPECT_EQ(Rules().QsoErrorString(*special), "Missing/Invalid Exchange");
    EXPECT_EQ(contest->ComputePoints(*special), 5);
    special->SetMode("CW");
    EXPECT_EQ(contest->ComputePoints(*special), 10);
    auto plain = Worked("W1XX", 14200, "USB", "");
    EXPECT_EQ(contest->ComputePoints(*plain), 0);

    // A missing serial number keeps the points.
    Party("CA", "W6AA", "SCV");
    Counties("CA", {"ALAM"});
    auto noNr = Worked("K6AA", 14025, "CW", "ALAM");
    EXPECT_EQ(Rules().QsoErrorString(*noNr), "Missing/Invalid Serial Number");
    EXPECT_EQ(contest->ComputePoints(*noNr), 3);

    Party("ME", "W1AW", "ME");
    Counties("ME", {"AND"});
    auto county = Worked("K1AA", 14025, "CW", "AND");
    EXPECT_EQ(contest->ComputePoints(*county), 2);
    // The list changes behind the class's back: the remembered exchange still scores 2 ...
    db->Execute("delete from Lookup where Type = 'QSOPARTY'");
    EXPECT_EQ(contest->ComputePoints(*county), 2);
    // ... another exchange is looked up again.
    auto other = Worked("K1AB", 14025, "CW", "ME");
    other->SetExchange1("ARO");
    other->SetSect("ME");
    EXPECT_EQ(contest->ComputePoints(*other), 1);
}

// ---------------------------------------------------------------- bonus stations

TEST_F(QsoPartyScoreTest, BonusStationsCountOnceEachEntryEveryContactOrPerSlot) {
    struct Case {
        const char* party;
        const char* list;
        int bonus;
        int qsos;
    };
    // The log of every case: the bonus calls W1B (three bands, CW and phone), W1C (twice on
    // 20 m CW) and a contact of W1B/M without points.
    const Case cases[] = {
        {"AZ", "W1B, W1B/M", 100, 1},            // once
        {"BC", "W1B", 60, 3},                    // every contact: 20 each
        {"AR", "W1B,W1C", 1000, 5},              // every contact: 200 each
        {"KS", "W1B, W1C, W1D", 200, 2},         // each entry once
        {"MD", "w1b , w1c", 100, 2},             // each entry once, 50; blanks and case ignored
        {"MCC", "W1B, W1C", 400, 4},             // W1B 14 CW, 21 CW, 14 USB; W1C 14 CW
        {"WA", "W1B, W1C", 1000, 2},             // once on CW, once on phone
        {"WV", "W1B", 300, 3},                   // 20 CW, 15 CW, 20 phone
        {"NC", "W1B, W1C", 150, 2},              // both entries: 150
        {"NC", "W1B", 50, 1},                    // one entry: 50
        {"PA", "W1C", 400, 2},                   // every contact: 200 each
        {"NJ", "W1X", 0, 0},                     // a list that names no worked station
        {"OH", "W1B", 0, 0},                     // a party without a bonus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.party);
        db->Execute("delete from ZUZOR");
        Party(c.party, "W1AW", "CT");
        Logged("W1B", 14025, "CW");
        Logged("W1B", 21025, "CW");
        Logged("W1B", 14200, "USB");
        Logged("W1C", 14025, "CW");
        Logged("W1C", 14030, "CW");
        Logged("W1B/M", 14030, "CW", 0);
        gBonusStationCalls = c.list;
        gBonusStationQsos = -1;
        EXPECT_EQ(contest->ComputeScore(0, 0, 0, 0), c.bonus);
        EXPECT_EQ(gBonusPoints, c.bonus);
        // A party without a list leaves the count as it was.
        EXPECT_EQ(gBonusStationQsos, std::string(c.party) == "OH" ? -1 : c.qsos);
    }
}

TEST_F(QsoPartyScoreTest, NorthCarolinaCountiesAndRoverLocations) {
    // NC: one contact with each of the two counties (Transylvania and Hyde, by the keys of the
    // shipped county list) gives 150 more; one of them 50.
    Party("NC", "W4AA", "NC");
    Logged("W4B", 14025, "CW");
    Logged("K4T", 14025, "CW", 1, {}, "TRAN");
    gBonusStationCalls = "W4B";
    EXPECT_EQ(contest->ComputeScore(3, 0, 0, 0), 3 + 50 + 50);
    Logged("K4H", 14025, "CW", 1, {}, "HYDE");
    Logged("K4I", 7025, "CW", 1, {}, "HYDE");
    EXPECT_EQ(contest->ComputeScore(3, 0, 0, 0), 3 + 50 + 150);
    EXPECT_EQ(gBonusStationQsos, 1);

    // Rover locations only count for a rover log: TX counts locations with 5 contacts.
    db->Execute("delete from ZUZOR");
    Party("TX", "W5AA", "STX");
    for (int i = 0; i < 5; ++i) Logged("K5A" + QString::number(i), 14025, "CW", 3, "HARR");
    for (int i = 0; i < 4; ++i) Logged("K5B" + QString::number(i), 14025, "CW", 3, "BEXA");
    gBonusPoints = -1;
    gBonusStationQsos = 7;
    EXPECT_EQ(contest->ComputeScore(27, 2, 0, 0), 54);
    EXPECT_EQ(gBonusPoints, 0);
    Party("TX", "W5AA", "STX", "HIGH", "ROVER");
    ASSERT_TRUE(log->IsRoverMode());
    EXPECT_EQ(contest->ComputeScore(27, 2, 0, 0), 54 + 1000);
    // Parties with a rover count only leave the bonus-station count as it was.
    EXPECT_EQ(gBonusStationQsos, 7);

    // VA: the bonus station once (500) and every rover location (100 each).
    Party("VA", "W4AA", "VA", "HIGH", "ROVER");
    gBonusStationCalls = "K5A0,K5B0";
    EXPECT_EQ(contest->ComputeScore(0, 0, 0, 0), 500 + 200);
    // KY: locations with 10 contacts, 1000 each: none here.
    Party("KY", "W4AA", "KY", "HIGH", "ROVER");
    gBonusStationCalls = "K5A1";
    EXPECT_EQ(contest->ComputeScore(0, 0, 0, 0), 500);
}

TEST_F(QsoPartyScoreTest, TheDefaultListTheBoxOnceAndThePowerMultiplier) {
    UseSettings();
    Party("IN", "W9AA", "IN");
    CommonWithVemb::SaveSetting("QSO Party Bonus Calls IN", "w9b, W9B/M");
    Logged("W9B/M", 7025, "CW");
    EXPECT_EQ(contest->ComputeScore(10, 2, 0, 0), 20 + 50);
    EXPECT_EQ(gBonusStationCalls, "W9B, W9B/M");
    EXPECT_EQ(contest->ComputeScore(10, 2, 0, 0), 70);
    // The list shows once.
    ASSERT_EQ(Platform::MsgBoxRecorder::Texts().size(), 1);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts()[0],
              "The current bonus station callsigns are: W9B, W9B/M\r\rTo update the bonus station callsigns enter "
              "BONUS in the Entrywindow callsign box and press Enter.");
    // The operator's list wins over the default.
    gBonusStationCalls = "K9X";
    EXPECT_EQ(contest->ComputeScore(10, 2, 0, 0), 20);

    // Delaware and Vermont multiply by power; no multiplier worked counts as one.
    struct Case {
        const char* party;
        const char* power;
        double score;
    };
    for (const Case& c : {Case{"DE", "LOW", 2 * (3 * 10)}, Case{"DE", "MEDIUM", 60}, Case{"DE", "HIGH", 30},
                          Case{"DE", "QRP", 90}, Case{"DE", "", 0}, Case{"VT", "QRP", 90}, Case{"NY", "", 30}}) {
        Party(c.party, "W3AA", "DE", c.power);
        EXPECT_EQ(contest->ComputeScore(10, 2, 1, 0), c.score) << c.party << " " << c.power;
    }
    Party("DE", "W3AA", "DE", "LOW");
    EXPECT_EQ(contest->ComputeScore(10, 0, 0, 0), 20);
}

// ---------------------------------------------------------------- multipliers

// In-state California counts its own state once, through the first county, and the other
// states F2 until then, F1 after.
TEST_F(QsoPartyScoreTest, InStateCaliforniaCountsItsFirstCountyOnly) {
    Party("CA", "W6AA", "SCV");
    Counties("CA", {"ALAM", "SDIE"});
    States("50S8P", {"OH", "NY"});
    auto ohio = Worked("K8AA", 14025, "CW", "OH");
    EXPECT_EQ(Rules().MultSqlString(*ohio), "Exchange1 = 'OH'");
    Run(R"(
qso 16:01 | 14025 | CW    | K8AA  | Exchange1=OH NR=1   | 3 | 100
qso 16:02 | 14025 | CW    | K6AA  | Exchange1=ALAM NR=2 | 3 | 100
qso 16:03 | 14025 | CW    | K6BB  | Exchange1=SDIE NR=3 | 3 | 000
qso 16:04 | 14025 | CW    | K8BB  | Exchange1=OH NR=4   | 3 | 000
qso 16:05 | 14025 | CW    | K6AA  | Exchange1=ALAM NR=5 | 0 | D
qso 16:06 | 14070 | PSK31 | K6CC  | Exchange1=SDIE NR=6 | 0 | 000
qso 16:07 | 14025 | CW    | K2AA  | Exchange1=NY        |   |     | Missing/Invalid Serial Number
qso 16:08 | 14025 | CW    | DL1AA | Exchange1=DX NR=7   | 3 | 000
total points=15 m1=2 m2=0 score=30
)");
    auto later = Worked("K8CC", 14025, "CW", "OH", "2026-11-28 17:00");
    EXPECT_EQ(Rules().MultSqlString(*later), "Exchange1 = 'OH' and CountryPrefix <> 'OH'");
    auto county = Worked("K6DD", 14025, "CW", "SDIE", "2026-11-28 17:00");
    EXPECT_EQ(Rules().MultSqlString(*county), "EXIT");
}

// In-state 7QP counts the first county of each state, and ten DX countries.
TEST_F(QsoPartyScoreTest, InStateSevenQpCountsTheFirstCountyOfEachStateAndTenCountries) {
    Party("7QP", "W7AA", "OR");
    Counties("7QP", {"ORBAK", "ORBEN", "WAKIN"});
    Run(R"(
qso 16:01 | 14025 | CW | W7BB  | Exchange1=ORBAK | 3 | 100
qso 16:02 | 14025 | CW | W7CC  | Exchange1=ORBEN | 3 | 000
qso 16:03 | 14025 | CW | W7DD  | Exchange1=WAKIN | 3 | 100
qso 16:04 | 14025 | CW | W7BB  | Exchange1=ORBAK | 0 | D
qso 16:05 | 21025 | CW | W7BB  | Exchange1=ORBAK | 3 | 000
qso 16:11 | 14025 | CW | DL1AA | Exchange1=DL    | 3 | 100
qso 16:12 | 14025 | CW | I1AA  | Exchange1=I     | 3 | 100
qso 16:13 | 14025 | CW | UA3AA | Exchange1=UA    | 3 | 100
qso 16:14 | 14025 | CW | JA1AA | Exchange1=JA    | 3 | 100
qso 16:15 | 14025 | CW | PY1AA | Exchange1=PY    | 3 | 100
qso 16:16 | 14025 | CW | ZS1AA | Exchange1=ZS    | 3 | 100
qso 16:17 | 14025 | CW | G3AA  | Exchange1=G     | 3 | 100
qso 16:18 | 14025 | CW | F5AA  | Exchange1=F     | 3 | 100
qso 16:19 | 14025 | CW | EA1AA | Exchange1=EA    | 3 | 100
qso 16:20 | 14025 | CW | SM5AA | Exchange1=SM    | 3 | 100
# the eleventh country
qso 16:21 | 14025 | CW | OK1AA | Exchange1=OK    | 3 | 000
total points=45 m1=12 m2=0 score=540
)");
}

// In-state Illinois: five DX countries; the state once more as the second multiplier.
TEST_F(QsoPartyScoreTest, InStateIllinoisCountsFiveCountriesAndItsStateAgain) {
    Party("IL", "W9AA", "IL");
    Counties("IL", {"COOK", "ADAM"});
    Run(R"(
qso 18:01 | 14025 | CW  | W9BB  | Exchange1=COOK | 2 | 110
qso 18:02 | 14025 | CW  | W9CC  | Exchange1=ADAM | 2 | 100
qso 18:03 | 14200 | USB | W9CC  | Exchange1=ADAM | 1 | 000
qso 18:11 | 14025 | CW  | DL1AA | Exchange1=DL   | 2 | 100
qso 18:12 | 14025 | CW  | I1AA  | Exchange1=I    | 2 | 100
qso 18:13 | 14025 | CW  | UA3AA | Exchange1=UA   | 2 | 100
qso 18:14 | 14025 | CW  | JA1AA | Exchange1=JA   | 2 | 100
qso 18:15 | 14025 | CW  | PY1AA | Exchange1=PY   | 2 | 100
# the sixth country
qso 18:16 | 14025 | CW  | ZS1AA | Exchange1=ZS   | 2 | 000
total points=17 m1=7 m2=1 score=136
)");
}

// In-state MAQP: DX countries apart from the states, the counties as the second multiplier;
// New Jersey counts another state whether it is sent as a state or a county.
TEST_F(QsoPartyScoreTest, MidAtlanticAndNewJerseyFragments) {
    Party("MAQP", "W3AA", "EPA");
    Counties("MAQP", {"KENDE", "SUSDE"});
    auto dx = Worked("DL1AA", 14025, "CW", "DX");
    EXPECT_EQ(dx->Sect(), "DL");
    EXPECT_EQ(Rules().MultSqlString(*dx), "Sect = 'DL' and exchange1 = 'DX'");
    auto county = Worked("W3BB", 14025, "CW", "KENDE");
    EXPECT_EQ(Rules().MultSqlString(*county), "Sect = 'DE' and exchange1 <> 'DX'");
    EXPECT_EQ(Rules().MultSqlString2(*county), "MiscText = 'KENDE' and CountryPrefix <> 'KENDE'");
    Run(R"(
qso 16:01 | 14025 | CW | DL1AA | Exchange1=DX NR=1    | 2 | 100
qso 16:02 | 14025 | CW | DL2AA | Exchange1=DX NR=2    | 2 | 000
qso 16:03 | 14025 | CW | W3BB  | Exchange1=KENDE NR=3 | 2 | 110
qso 16:04 | 14025 | CW | W3CC  | Exchange1=SUSDE NR=4 | 2 | 010
total points=8 m1=2 m2=2 score=32
)");

    db->Execute("delete from ZUZOR");
    Party("NJ", "W2AA", "SNJ");
    Counties("NJ", {"ATL", "BER"});
    Counties("MARAC", {"PAADA", "NYALB"});
    States("50S13P", {"PA", "NY"});
    Run(R"(
qso 16:01 | 14025 | CW | W2BB  | Exchange1=ATL   | 1 | 100
qso 16:02 | 14025 | CW | W3BB  | Exchange1=PA    | 1 | 100
# a county of Pennsylvania counts as Pennsylvania, which counted already
qso 16:03 | 14025 | CW | W3CC  | Exchange1=PAADA | 1 | 000
qso 16:04 | 14025 | CW | W2CC  | Exchange1=NYALB | 1 | 100
qso 16:05 | 14025 | CW | DL1AA | Exchange1=DX    | 1 | 100
qso 16:06 | 14025 | CW | F5AA  | Exchange1=DX    | 1 | 000
# once in the contest
qso 16:07 | 7025  | CW | W2DD  | Exchange1=ATL   | 1 | 000
total points=7 m1=4 score=28
)");
    auto state = Worked("W3DD", 14025, "CW", "PA");
    EXPECT_EQ(Rules().MultSqlString(*state), "LEFT(Exchange1, 2) = 'PA' and CountryPrefix <> 'PA'");
}

// In-state Pennsylvania counts its counties, DX once, and its two ARRL sections.
TEST_F(QsoPartyScoreTest, InStatePennsylvaniaCountsItsSectionsAsTheSecondMultiplier) {
    Party("PA", "W3AA", "EPA");
    Counties("PA", {"ADA", "ADAEPA=ADA", "ALL", "ALLWPA=ALL", "BER", "BEREPA=BER"});
    Run(R"(
qso 16:01 | 14025 | CW  | W3BB  | Exchange1=ADA NR=1 | 2 | 110
qso 16:02 | 14025 | CW  | W3CC  | Exchange1=ALL NR=2 | 2 | 110
qso 16:03 | 14025 | CW  | W3DD  | Exchange1=BER NR=3 | 2 | 100
qso 16:04 | 14200 | USB | W3DD  | Exchange1=BER NR=4 | 1 | 000
qso 16:05 | 14025 | CW  | DL1AA | Exchange1=DX NR=5  | 2 | 100
qso 16:06 | 14025 | CW  | F5AA  | Exchange1=DX NR=6  | 2 | 000
total points=11 m1=4 m2=2 score=66
)");
}

// Out-of-state entries count only counties: per band in Ontario, per band and mode in Maine.
TEST_F(QsoPartyScoreTest, OutOfStateEntriesCountOnlyCounties) {
    Party("ON", "W1AW", "CT");
    Counties("ON", {"ALG", "BRA"});
    Run(R"(
qso 18:01 | 14025 | CW  | VE3AA | Exchange1=ALG | 2 | 100
qso 18:02 | 7025  | CW  | VE3AA | Exchange1=ALG | 2 | 100
qso 18:03 | 7200  | LSB | VE3AA | Exchange1=ALG | 1 | 000
qso 18:04 | 7025  | CW  | VE3BB | Exchange1=BRA | 2 | 100
qso 18:05 | 7025  | CW  | VE3CC | Exchange1=QC  |   |     | Missing/Invalid Exchange
total points=7 m1=3 score=21
)");
    // A station that sends its province instead of a county.
    auto state = Make("VE3DD", "2026-11-28 19:00", 14025, "CW");
    state->SetExchange1("QC");
    state->SetSect("QC");
    EXPECT_EQ(Rules().MultSqlString(*state), "EXIT");

    // Maine: every entry is in-state; the state once more per band and mode, as its counties.
    db->Execute("delete from ZUZOR");
    Party("ME", "W1AW", "CT");
    Counties("ME", {"AND", "ARO"});
    States("50S14P", {"NH"});
    Run(R"(
qso 19:01 | 14025 | CW  | W1BB | Exchange1=AND | 2 | 110
qso 19:02 | 14200 | USB | W1BB | Exchange1=AND | 2 | 110
qso 19:03 | 14025 | CW  | W1CC | Exchange1=ARO | 2 | 100
qso 19:04 | 14025 | CW  | W1DD | Exchange1=NH  | 1 | 100
total points=7 m1=4 m2=2 score=42
)");
}

TEST(QsoPartyScoreMultipliers, CountedAgainPerBandPerModeOrOnce) {
    struct Case {
        const char* party;
        bool inState;
        int per;
    };
    for (const Case& c : {Case{"ON", false, 1}, Case{"TN", true, 1}, Case{"AL", true, 2}, Case{"OR", false, 2},
                          Case{"VT", true, 2}, Case{"AZ", true, 2}, Case{"AZ", false, 3}, Case{"HI", true, 4},
                          Case{"HI", false, 1}, Case{"ME", true, 3}, Case{"MCC", false, 3}, Case{"NJ", true, 4},
                          Case{"CA", true, 4}, Case{"XX", false, 4}})
        EXPECT_EQ(QsoPartyTables::MultPer(c.party, c.inState), c.per) << c.party;

    const QString apart = " and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')";
    const QString together = " and (Mode = 'CW' or Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')";
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("AZ", "CW"), " and Mode = 'CW'");
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("7QP", "RTTY"), apart);
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("WV", "PSK31"), apart);
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("GA", "CW"), together);
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("NEWE", "RTTY"), together);
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("CA", "CW"), "");
    EXPECT_EQ(QsoPartyTables::DigitalModeClause("XX", "RTTY"), "");
}

// A county, state or prefix with a quote stays a value: the fragments quote it.
TEST_F(QsoPartyScoreTest, ReceivedTextsEnterTheFragmentsQuoted) {
    Party("NJ", "W2AA", "SNJ");
    Counties("NJ", {"AT'L"});
    Counties("MARAC", {"P'ADA"});
    auto county = Worked("W2BB", 14025, "CW", "AT'L");
    EXPECT_EQ(Rules().MultSqlString(*county), "Exchange1 = 'AT''L' and CountryPrefix <> 'AT''L'");
    auto other = Worked("W3BB", 14025, "CW", "P'ADA");
    EXPECT_EQ(Rules().MultSqlString(*other), "LEFT(Exchange1, 2) = 'P''' and CountryPrefix <> 'P'''");
    // The query runs: nothing of the state is logged yet.
    EXPECT_TRUE(DBInterface::IsMultiplier(*other));
    Run(R"(
qso 16:01 | 14025 | CW | W2BB | Exchange1=AT'L | 1 | 100
qso 16:02 | 14025 | CW | W2CC | Exchange1=AT'L | 1 | 000
)");
}

// ---------------------------------------------------------------- Cabrillo lines and columns

TEST_F(QsoPartyScoreTest, CabrilloLinesByLayout) {
    struct Case {
        const char* party;
        const char* section;
        const char* sent;
        const char* call;
        const char* exchange;  // Exchange1 as logged
        const char* rcv;
        int nr;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"NJ", "CT", "CT", "W2BB", "ATL", "579", 0, "", "W1AW          599 CT     W2BB          579 ATL        "},
        {"NC", "CT", "CT", "W4BB", "WAKE", "", 0, "", "W1AW          CT     W4BB          WAKE       "},
        {"WI", "CT", "CT", "W9BB", "DANE", "", 0, "", "W1AW              CT     W9BB              DANE   "},
        {"OH", "CT", "001 CT", "W8BB", "FRAN", "", 7, "", "W1AW          0001 CT    W8BB          0007 FRAN  "},
        // A serial above 9999 keeps its digits and shifts the rest of the line.
        {"MO", "CT", "001 CT", "W0BB", "STL", "599", 12345, "",
         "W1AW          599 0001 CT    W0BB          599 12345 STL   "},
        {"MD", "CT", "STD CT", "W3BB", "MDC", "", 0, "CLUB", "W1AW          STD    CT    W3BB          CLUB   MDC   "},
        {"CO", "CT", "JOE CT", "W0BB", "ADAM", "", 0, "SUE",
         "W1AW          JOE        CT    W0BB          SUE        ADAM  "},
        {"NM", "CT", "JOE CT", "W5BB", "BERN", "", 0, "SUE", "W1AW       JOE        CT  W5BB       SUE        BER "},
        // A call longer than its 13 columns is written whole, moving the rest of the line on:
        // a cut call names another station.
        {"DE", "CT", "CT", "VE3ABCDEFGHIJKL", "KEN", "599", 0, "",
         "W1AW          599 CT     VE3ABCDEFGHIJKL 599 KEN        "},
        {"AK", "CT", "CT", "KL7BB", "ANC", "599", 0, "", ""},
        {"OR", "CT", "CT", "W7BB", "BAK", "599", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.party);
        Party(c.party, "W1AW", c.section);
        log->SetSentExchange(c.sent);
        auto contact = Make(c.call, "2026-11-28 17:00", 14025, "CW");
        contact->SetExchange1(c.exchange);
        contact->SetSNT("599");
        contact->SetRCV(c.rcv);
        contact->SetNR(c.nr);
        contact->SetSentNR(1);
        contact->Setname(c.name);
        EXPECT_EQ(Rules().CabrilloFormat(), QString(c.line).isEmpty() ? 1 : 99);
        EXPECT_EQ(Rules().CabrilloString(*contact).toStdString(), c.line);
    }

    // The rover location in place of the sent location; a multi-two log's run number.
    Party("OH", "W1AW", "CT", "HIGH", "ROVER");
    log->SetSentExchange("001 CT");
    auto rover = Make("W8BB", "2026-11-28 17:00", 14025, "CW");
    rover->SetExchange1("FRAN");
    rover->SetNR(3);
    rover->SetSentNR(2);
    rover->SetRoverLocation("ATHE");
    EXPECT_EQ(Rules().CabrilloString(*rover).toStdString(), "W1AW          0002 ATHE  W8BB          0003 FRAN  ");
    // New Jersey writes Cabrillo 3.0: a multi-two log is a multi-operator log with two transmitters.
    Party("NJ", "W1AW", "CT", "HIGH", "MULTI-OP");
    log->SetTransmitterCategory("TWO");
    log->SetSentExchange("CT");
    auto run2 = Make("W2BB", "2026-11-28 17:00", 14025, "CW");
    run2->SetExchange1("ATL");
    run2->SetSNT("599");
    run2->SetRCV("599");
    run2->SetRun1Run2(2);
    EXPECT_EQ(Rules().CabrilloString(*run2).toStdString(), "W1AW          599 CT     W2BB          599 ATL        1");
    run2->SetRun1Run2(1);
    EXPECT_EQ(Rules().CabrilloString(*run2).toStdString(), "W1AW          599 CT     W2BB          599 ATL        0");
}

TEST_F(QsoPartyScoreTest, LogColumns) {
    auto columns = [&] {
        LogItems items;
        Rules().LogInfo(items);
        QStringList names;
        for (int i = 1; i <= items.Count(); ++i) names << items.item(i).ItemNameText() + " " + QString::number(items.item(i).Width());
        return names.join(", ").toStdString();
    };
    Party("7QP", "W7AA", "OR", "HIGH", "ROVER");
    EXPECT_EQ(columns(), "TS 1500, Callsign 1200, Freq 900, RoverLocation 1200, SNT 500, RCV 500, Mode 500, "
                         "Exchange1 600, Sect 600, IsMultiplier1 400, Points 500, MiscText 800, CountryPrefix 500");
    log->SetModeCategory("CW");
    Party("MD", "W1AW", "CT");
    EXPECT_EQ(columns(), "TS 1500, Callsign 1200, Freq 900, Name 700, Exchange1 600, IsMultiplier1 400, Points 500, "
                         "CountryPrefix 500");
    Party("PA", "W3AA", "EPA");
    EXPECT_EQ(columns(), "TS 1500, Callsign 1200, Freq 900, SentNR 600, NR 600, Exchange1 600, IsMultiplier1 400, "
                         "IsMultiplier2 500, Points 500");
    Party("NJ", "W1AW", "CT");
    EXPECT_EQ(columns(), "TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 1000, IsMultiplier1 400, "
                         "Points 500");
}

}  // namespace
