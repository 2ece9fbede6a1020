#include <gtest/gtest.h>

#include <QFile>

#include "logdb/recordset.h"
#include "logdb/walked_rows.h"
#include "tests/logdb/contact_log_fixture.h"

namespace {

using DBInterface::IsDuplicate;

// A cluster spot as far as the queries read it.
struct Spot : Country {
    QString call;
    double kHz;
    QString mode;
    Spot(const char* c, double f, const char* m) : call(c), kHz(f), mode(m) {}
    QString CallSign() const override { return call; }
    double Freq() const override { return kHz; }
    QString Mode() const override { return mode; }
    Kind FieldsKind() const override { return Kind::Spot; }
};

class DupeQueries : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        Logged("K1ABC", "2024-02-01 10:00:00", 14025, "CW");
        Logged("W1AW", "2024-02-01 10:01:00", 14200, "USB");
    }
    bool Dupe(const char* call, double kHz, const char* mode, const char* ts = "2024-02-01 11:00:00") {
        auto c = Make(call, ts, kHz, mode);
        return IsDuplicate(*c);
    }
};

TEST_F(DupeQueries, DupeTypesWithMultiModeGrouping) {
    struct Case {
        int dupeType;
        const char* category;
        const char* call;
        double kHz;
        const char* mode;
        bool dupe;
    } cases[] = {
        {1, "CW", "K1ABC", 7025, "CW", true},      {1, "CW", "K2ABC", 14025, "CW", false},
        {2, "CW", "K1ABC", 14030, "CW", true},     {2, "CW", "K1ABC", 7025, "CW", false},
        {3, "CW", "K1ABC", 14200, "USB", true},    // single-mode log: per band only
        {3, "MIXED", "K1ABC", 14200, "USB", false},
        {3, "MIXED", "W1AW", 14300, "LSB", true},  {3, "MIXED", "W1AW", 14300, "FM", true},
        {3, "MIXED", "W1AW", 14030, "CW", false},  {3, "MIXED", "W1AW", 7200, "LSB", false},
        {3, "MIXED+DIG", "K1ABC", 14030, "CW", true},
        {4, "CW", "K1ABC", 14025, "CW", false},    {4, "CW", "Busy@14025", 14025, "CW", true},
        {1, "CW", "", 14025, "CW", false},
    };
    for (const auto& k : cases) {
        contest->SetDupeType(k.dupeType);
        log->SetModeCategory(k.category);
        EXPECT_EQ(Dupe(k.call, k.kHz, k.mode), k.dupe)
            << "type " << k.dupeType << " " << k.category << " " << k.call << " " << k.mode;
    }
    // The contest's digital-mode condition replaces the mode part for non-phone modes.
    contest->SetDupeType(3);
    log->SetModeCategory("MIXED");
    rules->digital = [](ContactFields&) { return QStringLiteral(" and Mode in ('CW', 'RTTY')"); };
    EXPECT_TRUE(Dupe("K1ABC", 14080, "RTTY"));
}

// Within a walk the repeated dupe question is answered once; any change of the question
// (call, band, mode, time, the contest's condition) is answered anew.
TEST_F(DupeQueries, AWalkAnswersEachDifferentDupeQuestionAnew) {
    contest->SetDupeType(3);
    log->SetModeCategory("MIXED");
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ZUZOR WHERE") + contest->SQLWhereString() +
                                QStringLiteral("ORDER BY TS"));
    DBInterface::WalkedRows walk(*db, rs, contest->SQLWhereString());
    walk.Current(2);
    auto c = Make("K1ABC", "2024-02-01 11:00:00", 14030, "CW");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool dupe;
    } steps[] = {
        {"worked on the band and mode", [] {}, true},
        {"asked again", [] {}, true},
        {"another mode", [&] { c->SetMode("USB"); c->SetFreq(14200); }, false},
        {"another call", [&] { c->SetCallSign("W1AW"); }, true},
        {"another band", [&] { c->SetFreq(7200); }, false},
        {"back on the band", [&] { c->SetFreq(14250); }, true},
        {"before the worked row", [&] { c->SetTimestamp(At("2024-02-01 10:01:00")); }, false},
        {"a condition of the contest", [&] {
             c->SetTimestamp(At("2024-02-01 11:00:00"));
             rules->dupe = [](ContactFields&) { return QStringLiteral(" and Sect = 'XX'"); };
         }, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(IsDuplicate(*c), s.dupe) << s.what;
    }
}

TEST_F(DupeQueries, OnlyEarlierRowsOfTheSameLogCount) {
    contest->SetDupeType(1);
    // Rescoring the first contact: the later one with the same call is no earlier row.
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:00:00"));
    // A row exactly one second older is not compared either.
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:00:01"));
    EXPECT_TRUE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:00:02"));
    log->SetContestNR(2);
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW"));
    // A spot has no time of its own: every row counts.
    log->SetContestNR(1);
    Spot spot("K1ABC", 14010, "CW");
    EXPECT_TRUE(IsDuplicate(spot));
}

// A contact stamped ahead of this computer's clock (logged while the clock ran fast, or by a
// networked computer whose clock did) has been worked: the call the operator enters now is a
// dupe, and its country no new multiplier, on each radio. A stored contact still looks only
// backwards, so a rescore keeps the earlier of two contacts; and the entered contact, once
// stored, is no dupe of its own row.
TEST_F(DupeQueries, AContactStampedAheadCountsForTheContactBeingEntered) {
    contest->SetDupeType(1);
    rules->mult1 = [](ContactFields& c) { return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(c.CountryPrefix()); };
    rules->per[1] = 4;
    Logged("VU2FST", "2024-02-01 10:03:00");
    station->SetLeftContact(std::make_shared<Contact>());
    station->SetRightContact(std::make_shared<Contact>());
    for (const int radio : {1, 2}) {
        const auto entered = station->CurrentContact(radio);
        ASSERT_NE(entered, nullptr);
        entered->SetCallSign("VU2FST");
        entered->SetTimestamp(At("2024-02-01 10:00:00"));
        entered->SetFreq(14025);
        entered->SetMode("CW");
        entered->SetContestNR(log->ContestNR());
        EXPECT_TRUE(IsDuplicate(*entered)) << "radio " << radio;
        EXPECT_TRUE(entered->IsDupe()) << "radio " << radio;
        EXPECT_EQ(entered->ContactType(), "D");
        entered->SetCallSign("VU3XYZ");
        EXPECT_FALSE(IsDuplicate(*entered));
        EXPECT_FALSE(DBInterface::IsMultiplier(*entered)) << "the country was worked, 3 minutes ahead";
    }
    // The same call stamped the same second, as a rescore reads it: only earlier rows count.
    EXPECT_FALSE(Dupe("VU2FST", 14025, "CW", "2024-02-01 10:00:00"));
    // A stored contact opened for quick edit is no contact being entered.
    DBInterface::Recordset rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR"));
    const auto edited = station->CurrentContact(1);
    edited->SetCallSign("VU2FST");
    edited->Setrs(&rs);
    EXPECT_FALSE(IsDuplicate(*edited));
    edited->Setrs(nullptr);
    // Entered and stored, the contact is no dupe of itself.
    const auto own = station->CurrentContact(2);
    own->SetCallSign("K1NEW");
    own->SetTimestamp(At("2024-02-01 10:00:30"));
    ASSERT_TRUE(Log(*own));
    EXPECT_FALSE(IsDuplicate(*own));
    EXPECT_EQ(Column("ContactType", "K1NEW", "2024-02-01 10:00:30").toString(), "");
    // Logged from the radio while the contact stamped ahead is in the log: stored as a dupe.
    const auto again = station->CurrentContact(1);
    again->SetCallSign("VU2FST");
    again->SetTimestamp(At("2024-02-01 10:01:00"));
    ASSERT_TRUE(Log(*again));
    EXPECT_EQ(Column("ContactType", "VU2FST", "2024-02-01 10:01:00").toString(), "D");
    EXPECT_EQ(Column("Points", "VU2FST", "2024-02-01 10:01:00").toInt(), 0);
}

TEST_F(DupeQueries, WaeQtcRowsNeverMakeOrAreDupes) {
    SetContest("WAEDC", 2);
    auto traffic = Make("DL1ABC", "2024-02-01 10:10:00");
    traffic->SetExchange1("SQTC");
    ASSERT_TRUE(Log(*traffic));
    auto qso = Make("DL1ABC", "2024-02-01 10:20:00");
    qso->SetExchange1("QSO");
    EXPECT_FALSE(IsDuplicate(*qso));
    ASSERT_TRUE(Log(*qso));
    auto moreTraffic = Make("DL1ABC", "2024-02-01 10:30:00");
    moreTraffic->SetExchange1("RQTC");
    EXPECT_FALSE(IsDuplicate(*moreTraffic));
    auto again = Make("DL1ABC", "2024-02-01 10:40:00");
    again->SetExchange1("QSO");
    EXPECT_TRUE(IsDuplicate(*again));
}

TEST_F(DupeQueries, ContestsOwnQueryForms) {
    contest->SetDupeType(2);
    // The prefix alone: the call anywhere in the log, bands ignored, the time clause kept.
    rules->dupe = [](ContactFields&) { return QStringLiteral("SqlStr= "); };
    EXPECT_TRUE(Dupe("K1ABC", 7025, "CW"));
    EXPECT_FALSE(Dupe("K1ABC", 7025, "CW", "2024-02-01 10:00:00"));
    // A whole query of the contest's making.
    rules->dupe = [](ContactFields& c) {
        return QStringLiteral("SqlStr= select ts from ZUZOR where Call = ") + DBInterface::SqlText(c.CallSign()) +
               QStringLiteral(" and Mode = 'USB'");
    };
    EXPECT_TRUE(Dupe("W1AW", 7025, "CW"));
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW"));
    // An extra condition is appended to the standard query.
    rules->dupe = [](ContactFields&) { return QStringLiteral(" and Mode = 'RTTY'"); };
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW"));
    // Values with apostrophes stay values.
    rules->dupe = nullptr;
    Logged("O'NEIL", "2024-02-01 10:02:00", 14025, "CW");
    EXPECT_TRUE(Dupe("O'NEIL", 14025, "CW"));
}

TEST_F(DupeQueries, DupeSessions) {
    contest->SetDupeType(1);
    const QDateTime r = At("2024-02-01 12:00:00");
    DBInterface::gResetDupesTimeSource = [r] { return r; };
    DBInterface::gTourDurationMinSource = [] { return 60; };
    // After the session start only the current session counts.
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW", "2024-02-01 12:30:00"));
    Logged("K1ABC", "2024-02-01 12:10:00");
    EXPECT_TRUE(Dupe("K1ABC", 14025, "CW", "2024-02-01 12:30:00"));
    // 90 minutes before the start: only rows strictly between 10:00 and 11:00 count.
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:30:00"));
    Logged("K1ABC", "2024-02-01 10:20:00");
    EXPECT_TRUE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:30:00"));
    // Exactly at the start: an empty window.
    EXPECT_FALSE(Dupe("K1ABC", 14025, "CW", "2024-02-01 12:00:00"));
    // Sessions of no length: the walk ends and the whole earlier log counts.
    DBInterface::gTourDurationMinSource = [] { return 0; };
    EXPECT_TRUE(Dupe("K1ABC", 14025, "CW", "2024-02-01 10:30:00"));
    // A spot counts from the session start.
    Spot spot("K1ABC", 14010, "CW");
    EXPECT_TRUE(IsDuplicate(spot));
    DBInterface::gResetDupesTimeSource = [] { return At("2024-02-01 13:00:00"); };
    EXPECT_FALSE(IsDuplicate(spot));
    // The date that means no session rule.
    DBInterface::gResetDupesTimeSource = [] { return At("1900-01-01 00:00:00"); };
    EXPECT_TRUE(IsDuplicate(spot));
}

TEST_F(DupeQueries, RoverLocations) {
    contest->SetDupeType(1);
    log->SetStationCategory("ROVER");
    station->SetRoverQTH("FN31");
    auto first = Make("N1ROV", "2024-02-01 10:05:00");
    first->SetRoverLocation("FN31");
    ASSERT_TRUE(Log(*first));
    auto moved = Make("N1ROV", "2024-02-01 11:00:00");
    moved->SetRoverLocation("FN32");
    EXPECT_FALSE(IsDuplicate(*moved));
    moved->SetRoverLocation("FN31");
    EXPECT_TRUE(IsDuplicate(*moved));
    station->SetRoverQTH("FN42");  // a spot is tested at the station's location
    Spot spot("N1ROV", 14010, "CW");
    EXPECT_FALSE(IsDuplicate(spot));
}

class MultQueries : public ContactTest::ContactLogTest {
protected:
    bool Mult(int kind, const char* call, double kHz, const char* mode, const char* ts = "2024-02-01 11:00:00") {
        auto c = Make(call, ts, kHz, mode);
        return kind == 1 ? DBInterface::IsMultiplier(*c)
                         : (kind == 2 ? DBInterface::IsMultiplierTwo(*c) : DBInterface::IsMultiplierThree(*c));
    }
};

TEST_F(MultQueries, CountingPerBandModeOrOnce) {
    Logged("DL1ABC", "2024-02-01 10:00:00", 14025, "CW");
    Logged("I1ABC", "2024-02-01 10:01:00", 14200, "USB");
    rules->mult3 = [](ContactFields& c) { return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(c.CountryPrefix()); };
    struct Case {
        int per;
        const char* call;
        double kHz;
        const char* mode;
        bool isNew;
    } cases[] = {
        {1, "DL2XYZ", 14030, "USB", false}, {1, "DL2XYZ", 7025, "CW", true},
        {2, "DL2XYZ", 7025, "CW", false},   {2, "DL2XYZ", 7025, "USB", true},
        {2, "I2XYZ", 7080, "LSB", false},   {2, "I2XYZ", 7080, "FM", false},
        {3, "I2XYZ", 14300, "LSB", false},  {3, "I2XYZ", 7080, "LSB", true}, {3, "DL2XYZ", 14030, "RTTY", true},
        {4, "DL2XYZ", 7025, "RTTY", false}, {4, "K1ABC", 7025, "RTTY", true},
        {0, "K1ABC", 7025, "RTTY", false},
    };
    for (const auto& k : cases) {
        rules->per[3] = k.per;
        EXPECT_EQ(Mult(3, k.call, k.kHz, k.mode), k.isNew) << "per " << k.per << " " << k.call << " " << k.mode;
    }
    // The contest's digital condition groups CW and the digital modes when counted per mode.
    rules->per[3] = 2;
    rules->digital = [](ContactFields&) { return QStringLiteral(" and Mode in ('CW', 'RTTY', 'PSK31')"); };
    EXPECT_FALSE(Mult(3, "DL2XYZ", 7040, "RTTY"));
    // Only earlier rows count.
    rules->per[3] = 4;
    EXPECT_TRUE(Mult(3, "DL2XYZ", 7040, "CW", "2024-02-01 10:00:00"));
}

// A walk answers a contact's repeated question once; a question that differs in any part
// (condition, band, mode, time, contact or spot) is answered anew.
TEST_F(MultQueries, AWalkAnswersEachDifferentQuestionAnew) {
    Logged("DL1ABC", "2024-02-01 10:00:00", 14025, "CW");
    Logged("I1ABC", "2024-02-01 10:01:00", 7080, "USB");
    Logged("F1ABC", "2024-02-01 10:30:00", 21025, "CW");
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ZUZOR WHERE") + contest->SQLWhereString() +
                                QStringLiteral("ORDER BY TS"));
    DBInterface::WalkedRows walk(*db, rs, contest->SQLWhereString());
    walk.Current(2);
    rules->per[1] = 3;
    auto c = Make("DL2XYZ", "2024-02-01 10:20:00", 14030, "CW");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool isNew;
    } steps[] = {
        {"worked on the band and mode", [] {}, false},
        {"asked again", [] {}, false},
        {"another band", [&] { c->SetFreq(7030); }, true},
        {"back on the band", [&] { c->SetFreq(14030); }, false},
        {"another mode", [&] { c->SetMode("RTTY"); }, true},
        {"phone modes are one", [&] { c->SetFreq(7090); c->SetMode("LSB"); c->SetCallSign("I2XYZ"); }, false},
        {"another condition", [&] { rules->mult1 = [](ContactFields&) { return QStringLiteral("ZN = 33"); }; }, true},
        {"before the worked row", [&] {
             rules->mult1 = [](ContactFields& o) { return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(o.CountryPrefix()); };
             c->SetTimestamp(At("2024-02-01 10:01:00"));
         }, true},
        {"after it", [&] { c->SetTimestamp(At("2024-02-01 10:01:02")); }, false},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(DBInterface::IsMultiplier(*c), s.isNew) << s.what;
    }
    // A spot has no time bound: the database answers, whatever the walk kept.
    Spot spot("F2XYZ", 21030, "CW");
    EXPECT_FALSE(DBInterface::IsMultiplier(spot));
}

TEST_F(MultQueries, ExitEmptyAndUnusedKindsNeedNoDatabase) {
    rules->mult1 = [](ContactFields&) { return QStringLiteral("EXIT"); };
    rules->mult2 = [](ContactFields&) { return QString(); };
    rules->mult3 = [](ContactFields&) { return QStringLiteral("ZN = 5"); };
    rules->per[3] = 0;
    DBInterface::gLogDatabase.reset();
    DBInterface::gLogDatabaseRef.reset();
    for (int kind : {1, 2, 3}) EXPECT_FALSE(Mult(kind, "DL2XYZ", 7025, "CW")) << kind;
    DBInterface::gLogDatabase = DBInterface::gLogDatabaseRef = db;
}

TEST_F(MultQueries, RsgbFirstThreeContactsOfAMultiplierCount) {
    log->SetContestName("RSGBBERU");
    rules->per[1] = 4;
    for (int i = 0; i < 4; ++i) {
        auto c = Make(QString("DL%1ABC").arg(i), QString("2024-02-01 10:0%1:00").arg(i));
        EXPECT_EQ(DBInterface::IsMultiplier(*c), i < 3) << i;
        ASSERT_TRUE(Log(*c));
    }
    auto rs = DBInterface::GetWorkedBandModes("CountryPrefix = 'I'");
    EXPECT_EQ(rs.RecordCount(), 0);
    auto withCalls = DBInterface::GetWorkedBandModes("Band = 14");
    EXPECT_EQ(withCalls.RecordCount(), 4);  // one row per call in this contest
    EXPECT_EQ(withCalls.FieldCount(), 3);
}

TEST_F(MultQueries, EmptyQuotedValueIsReportedOncePerKind) {
    rules->mult1 = [](ContactFields&) { return QStringLiteral("Sect = ''"); };
    EXPECT_TRUE(Mult(1, "DL2XYZ", 7025, "CW"));  // the query still runs
    EXPECT_TRUE(Mult(1, "DL2XYZ", 7025, "CW"));
    QFile f(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_EQ(text.count("TEST: IsMultiplier search string - Sect = ''"), 1) << text.toStdString();
}

TEST_F(MultQueries, NewSectionMultiplier) {
    auto pa = Make("W3ABC", "2024-02-01 10:00:00", 14025, "CW");
    pa->SetSect("EPA");
    ASSERT_TRUE(Log(*pa));
    auto c = Make("K3XYZ", "2024-02-01 11:00:00", 14030, "CW");
    EXPECT_FALSE(DBInterface::IsNewSectMult(*c, "EPA", "", ""));
    EXPECT_TRUE(DBInterface::IsNewSectMult(*c, "WPA", "", ""));
    EXPECT_FALSE(DBInterface::IsNewSectMult(*c, "WPA", "EPA", ""));  // either section of the state
    EXPECT_TRUE(DBInterface::IsNewSectMult(*c, "EPA", "", "VE"));
    EXPECT_FALSE(DBInterface::IsNewSectMult(*c, "EPA", "", "K"));
    auto on40 = Make("K3XYZ", "2024-02-01 11:00:00", 7030, "CW");
    EXPECT_TRUE(DBInterface::IsNewSectMult(*on40, "EPA", "", ""));
}

}  // namespace
