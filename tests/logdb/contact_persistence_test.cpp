// The log as a whole: current-log query, finding a log, undelete, rescoring, wiping, and the
// resynchronisation slices with their checksums.

#include <gtest/gtest.h>

#include <QLocale>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "entry/globals.h"
#include "logdb/contact_persistence.h"
#include "logdb/recordset.h"
#include "logdb/template_database.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "tests/logdb/contact_log_fixture.h"
#include "tests/support/fake_log_window.h"
#include "core/station_services.h"

namespace {

using Platform::MsgBoxRecorder;

// Exercises the DBInterface functions that treat a log as a whole. A test stores contacts, often
// bends their rows by SQL into the state it needs, calls the function and reads the table back.
// The small recorder classes take the place of the entry window, the network manager and the
// resync sender; they are reached through global pointers, which are set before the call and
// cleared in TearDown. Deleting means giving a row ContestNR -1, so most checks count rows by that
// number. The clock is fixed, because undelete and the last contact time depend on the current
// time.
class RecordingEntryWindow : public EntryWindowServices {
public:
    QStringList status;
    void SetStatusBarText(const QString& text, const QString&) override { status << text; }
    QString CallOrSpot() const override { return {}; }
    void SetDupeColor() override {}
    void SetMultColor() override {}
};

// A running network manager as far as the log asks it: this computer's number.
class PersistenceNetwork : public MultiOpServices {
public:
    void SetXmit(bool, const QString&) override {}
    int MyStationNr() const override { return stationNr; }
    int stationNr = 0;
};

// What a resync sends to the peers.
class PersistenceResync : public LogResyncServices {
public:
    void DeleteQsForStation(const QDateTime&, int nr) override { deleteAsked << nr; }
    // The contact is only lent for the call, so its call sign and the number are copied out as one
    // string, such as DL1AAA>4. The old time goes to a second list in the same order.
    void SendReSyncQSO(Contact& c, int nr, const QDateTime& old) override {
        resent << c.CallSign() + QLatin1Char('>') + QString::number(nr);
        resentOld << old;
    }
    QList<int> deleteAsked;
    QStringList resent;
    QList<QDateTime> resentOld;
};

class ContactPersistenceTest : public ContactTest::ContactLogTest {
protected:
    void SetUp() override {
        ContactLogTest::SetUp();
        MsgBoxRecorder::Clear();
        gEntryWindow1 = &entry;
        // The morning after the 7 March contacts that the tests use, which makes them recent
        // enough to be undeleted.
        CW::SetUtcNowSource([] { return At("2026-03-08 09:00:00"); });
    }
    void TearDown() override {
        gEntryWindow1 = nullptr;
        gMultiOpMode = false;
        gMultiOpManager = nullptr;
        gLogResync = nullptr;
        CW::SetUtcNowSource(nullptr);
        // The checksum test sets a German default locale, which Qt keeps for the whole process;
        // later tests would otherwise format numbers with it.
        QLocale::setDefault(QLocale::c());
        MsgBoxRecorder::Clear();
        ContactLogTest::TearDown();
    }
    // Logged with the zone that the entry window would have filled in.
    void LoggedWithZone(const QString& call, const QString& ts) {
        auto c = Make(call, ts);
        // With the default zone of the call's country and the points computed from it, a rescore
        // under the same rules finds nothing to change.
        c->SetZN(c->Country().DefaultCQZone(*c));
        c->ComputePoints();
        EXPECT_TRUE(Log(*c));
    }
    int Rows(const QString& where) { return Count(QStringLiteral("select count(*) from ZUZOR where ") + where); }
    // Writes the deleted state straight into the table, so no prompt appears and no ContactDeleted
    // signal mixes with the ones a test listens for. The radio number tells undelete which entry
    // window the contact belongs to.
    void Delete(const QString& call, const QString& ts, int radioNr = 1) {
        db->Execute(QStringLiteral("update ZUZOR set ContestNR = -1, RadioNR = ?, ContestName = 'TEST' where Call = ? "
                                   "and TS = ?"),
                    {radioNr, call, ts});
    }

    RecordingEntryWindow entry;
};

TEST_F(ContactPersistenceTest, CurrentContestShowsTheCurrentLogOnly) {
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    AddContact(QStringLiteral("2026-03-07 10:01:00"), QStringLiteral("I1ZZZ"), 14, 2);
    DBInterface::CreateCurrentContest();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CurrentContest")), 1);
    // Building the query a second time replaces the earlier selection: log 2's I1ZZZ is read from
    // it, and DL1AAA of log 1 no longer comes first.
    log->SetContestNR(2);
    DBInterface::CreateCurrentContest();
    EXPECT_EQ(db->Scalar(QStringLiteral("select Call from CurrentContest")).toString(), QStringLiteral("I1ZZZ"));
}

TEST_F(ContactPersistenceTest, FindsALogByNumberOrByNameAndStartDate) {
    db->Execute(QStringLiteral("insert into ContestInstance (ContestNR, ContestName, StartDate) values "
                               "(4, 'CQWW', '2025-11-29 00:00:00')"));
    auto byNr = DBInterface::GetContestInstance({}, {}, 4);
    ASSERT_TRUE(byNr);
    EXPECT_EQ(byNr->ContestName(), QStringLiteral("CQWW"));
    // With -99999 as the number, name and start date decide. The date is given without a time, yet
    // matches the stored 2025-11-29 00:00:00.
    auto byName = DBInterface::GetContestInstance(QStringLiteral("CQWW"), QStringLiteral("2025-11-29"), -99999);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->ContestNR(), 4);
    // The right name with a date one day off finds nothing; the result is null and not the nearest
    // log.
    EXPECT_FALSE(DBInterface::GetContestInstance(QStringLiteral("CQWW"), QStringLiteral("2025-11-30"), -99999));
    EXPECT_FALSE(DBInterface::GetContestInstance({}, {}, 5));
}

TEST_F(ContactPersistenceTest, UndeleteRestoresTheLatestDeletedContactOfTheFocusWindow) {
    QStringList events;
    QObject::connect(station.get(), &Station::ContactDeleted,
                     [&](const QString& call, double kHz) { events << call + QLatin1Char('@') + QString::number(kHz); });
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:05:00"));
    Logged(QStringLiteral("DL1BBB"), QStringLiteral("2026-03-07 10:00:00"));
    Logged(QStringLiteral("DL1CCC"), QStringLiteral("2026-03-07 10:09:00"));
    // Deleted in this order; the latest by time stamp wins, not the row stored last.
    Delete(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:05:00"));
    Delete(QStringLiteral("DL1BBB"), QStringLiteral("2026-03-07 10:00:00"));
    // At 10:09 this is the latest of the three, so it would be offered first if the radio number
    // were not compared.
    Delete(QStringLiteral("DL1CCC"), QStringLiteral("2026-03-07 10:09:00"), 2);  // the other window's

    MsgBoxRecorder::QueueAnswer(vbNo);
    DBInterface::UnDeleteContact();
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.startsWith(QStringLiteral("Undelete contact with DL1AAA at ")));
    EXPECT_TRUE(MsgBoxRecorder::Boxes()[0].text.endsWith(QStringLiteral(" ?")));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Undelete"));
    // After a No, all three contacts are still under -1, and DL1AAA can be offered again.
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1")), 0);

    MsgBoxRecorder::QueueAnswer(vbYes);
    DBInterface::UnDeleteContact();
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1 and Call = 'DL1AAA'")), 1);
    // The only signal comes from the undelete that was confirmed. It carries the fixed values
    // IGNORE and 1801 in place of the contact's own call and frequency.
    EXPECT_EQ(events, QStringList{QStringLiteral("IGNORE@1801")});
}

TEST_F(ContactPersistenceTest, UndeleteOffersNothingOlderThanOneCalendarDay) {
    // The clock says 09:00 on 8 March, so this contact is 33 hours old and two dates back. The
    // contacts of the test before, from 7 March, are one date back and were offered.
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-06 23:59:00"));
    Delete(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-06 23:59:00"));
    DBInterface::UnDeleteContact();
    // The one box is a notice and not a question, so no answer has to be queued.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].text, QStringLiteral("No contacts to Undelete!"));
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, QStringLiteral("Undelete Contact"));
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1")), 1);
}

TEST_F(ContactPersistenceTest, RescoreWritesOnlyChangedContacts) {
    LoggedWithZone(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    LoggedWithZone(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00"));
    // The same call as the first contact, so it is stored as a dupe.
    LoggedWithZone(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:02:00"));

    // The last argument is the earliest time to rescore. The contacts end at 10:02, so a start at
    // 11:00 leaves none, and the status text still reports the zero.
    auto none = DBInterface::RescoreContacts(*contest, 0, At("2026-03-07 11:00:00"));
    EXPECT_EQ(none.rescored, 0);
    EXPECT_EQ(entry.status.last(), QStringLiteral("Rescored 0 contacts, 0 changed."));

    // Points and the dupe state were stored wrongly.
    db->Execute(QStringLiteral("update ZUZOR set Points = 7 where Call = 'I1ABC'"));
    // The dupe now looks like a good contact worth 1 point, and I1ABC has 7 points in place of 1.
    // The first row stays correct, hence three rescored but two changed.
    db->Execute(QStringLiteral("update ZUZOR set ContactType = '', Points = 1 where TS = '2026-03-07 10:02:00'"));
    // Drops the entries made by logging, so that the size checked below counts the rescore alone.
    journal.clear();
    auto all = DBInterface::RescoreContacts(*contest, 0, At("2026-03-07 00:00:00"));
    EXPECT_EQ(all.rescored, 3);
    EXPECT_EQ(all.changed, 2);
    EXPECT_EQ(entry.status.last(), QStringLiteral("Rescored 3 contacts, 2 changed."));
    EXPECT_EQ(Column(QStringLiteral("Points"), QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00")).toInt(), 1);
    EXPECT_EQ(Column(QStringLiteral("ContactType"), QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:02:00")).toString(),
              QStringLiteral("D"));
    // A journal line per changed contact, written once the rows are committed.
    ASSERT_EQ(journal.size(), 1);
    // Both changed contacts share one journal entry, joined by a line break. Two parts also mean
    // that no break follows the last one, which would give an empty third part.
    EXPECT_EQ(journal[0].split(QStringLiteral("\r\n")).size(), 2);

    // From a position on: the first row is skipped.
    auto later = DBInterface::RescoreContacts(*contest, 1, At("2026-03-07 00:00:00"));
    // Positions count from 0, so 1 starts at the second of three rows. Nothing changes, because
    // the run before has stored the corrections.
    EXPECT_EQ(later.rescored, 2);
    EXPECT_EQ(later.changed, 0);
}

// A log whose rows lie among another log's rows, a few or many of them: only its own rows are
// rescored, whichever way they are read.
TEST_F(ContactPersistenceTest, RescoreReadsOnlyItsOwnLogAmongAnotherLogsRows) {
    // The log has two rows of its own: with 1 foreign row it makes up most of the table (2 of 3),
    // with 4 the smaller part (2 of 6).
    for (const int others : {1, 4}) {
        SCOPED_TRACE(others);
        // The second round logs the same calls at the same times, so the rows of the first have to
        // go.
        db->Execute(QStringLiteral("delete from ZUZOR"));
        LoggedWithZone(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
        // OH1AB at 10:01 up to OH4AB at 10:04 fall between the log's own rows at 10:00 and 10:09,
        // so a range of times alone would take them in.
        for (int i = 0; i < others; ++i)
            LoggedWithZone(QStringLiteral("OH%1AB").arg(i + 1), QStringLiteral("2026-03-07 10:0%1:00").arg(i + 1));
        LoggedWithZone(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:09:00"));
        // The helper logs into the current log, so the foreign rows are moved to log 2 afterwards.
        db->Execute(QStringLiteral("update ZUZOR set ContestNR = 2 where Call like 'OH%'"));
        // A wrong value in both logs: rescored rows return to 1 point, and a 7 that remains shows
        // a row left alone.
        db->Execute(QStringLiteral("update ZUZOR set Points = 7"));

        const auto count = DBInterface::RescoreContacts(*contest, 0, At("2026-03-07 00:00:00"));
        EXPECT_EQ(count.rescored, 2);
        EXPECT_EQ(count.changed, 2);
        EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1 and Points = 1")), 2);
        EXPECT_EQ(Rows(QStringLiteral("ContestNR = 2 and Points = 7")), others);
    }
}

// A points rule that stores a multiplier's or a dupe's key (a reference written in full)
// changes what the tests asked before it would answer: the row keeps the later answers.
TEST_F(ContactPersistenceTest, RescoreAsksAgainWhenThePointsRuleStoresATestedKey) {
    // The rule returns SQL with the reference written in as it is at that moment. Asked while the
    // contact still has EU5, it would search for EU5 and miss the earlier EU005.
    rules->mult1 = [](ContactFields& c) { return QStringLiteral("Sect = ") + DBInterface::SqlText(c.Sect()); };
    // Begins with " and " because it narrows an existing condition: a dupe must match in the
    // reference too.
    rules->dupe = [](ContactFields& c) { return QStringLiteral(" and Sect = ") + DBInterface::SqlText(c.Sect()); };
    rules->points = [](Contact& c) {
        // Scoring changes the very field that both conditions above are built from, so answers
        // obtained before this line no longer fit the contact.
        if (c.Sect() == QLatin1String("EU5")) c.SetSect(QStringLiteral("EU005"));
        return 3;
    };
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    Logged(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00"));
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:02:00"));
    db->Execute(QStringLiteral("update ZUZOR set Sect = 'EU005' where TS = '2026-03-07 10:00:00'"));
    // The two later rows get the short reference and the answers that go with it: a new multiplier
    // and no dupe. Keeping the answers for EU5 would leave I1ABC's flag at 1, where 0 is expected.
    db->Execute(QStringLiteral("update ZUZOR set Sect = 'EU5', IsMultiplier1 = 1, ContactType = '', Points = 1 "
                               "where TS > '2026-03-07 10:00:00'"));

    DBInterface::RescoreContacts(*contest, 0, At("2026-03-07 00:00:00"));
    const struct {
        const char* call;
        const char* ts;
        int mult;
        const char* type;
        int points;
    } rows[] = {
        {"DL1AAA", "2026-03-07 10:00:00", 1, "", 3},
        {"I1ABC", "2026-03-07 10:01:00", 0, "", 3},   // EU005 was worked before
        {"DL1AAA", "2026-03-07 10:02:00", 0, "D", 0},  // the same call and reference again
    };
    for (const auto& r : rows) {
        const QString call = QLatin1String(r.call), ts = QLatin1String(r.ts);
        SCOPED_TRACE((call + QLatin1Char(' ') + ts).toStdString());
        EXPECT_EQ(Column(QStringLiteral("Sect"), call, ts).toString(), QStringLiteral("EU005"));
        EXPECT_EQ(Column(QStringLiteral("IsMultiplier1"), call, ts).toInt(), r.mult);
        EXPECT_EQ(Column(QStringLiteral("ContactType"), call, ts).toString(), QLatin1String(r.type));
        // The points rule returns 3 for every contact, so the 0 of the third row comes from its
        // being a dupe.
        EXPECT_EQ(Column(QStringLiteral("Points"), call, ts).toInt(), r.points);
    }
}

TEST_F(ContactPersistenceTest, WipeMovesTheCurrentLogToTheDeletedContacts) {
    Logged(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    Logged(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:01:00"));
    // Has the same time stamp as I1ABC but belongs to log 2, so the wipe has to go by log number.
    AddContact(QStringLiteral("2026-03-07 10:01:00"), QStringLiteral("K1ZZ"), 14, 2);
    DBInterface::DeleteAllContacts(false);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1")), 2);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 2")), 1);
}

TEST_F(ContactPersistenceTest, LastContactTimeOfAStation) {
    PersistenceNetwork network;
    network.stationNr = 2;
    gMultiOpManager = &network;
    // With nothing logged by either station, the answer is counted back from the fixed 09:00 on 8
    // March: three days for this computer's own number 2, one day for another station such as 3.
    EXPECT_EQ(DBInterface::LastContactTime(2, true), At("2026-03-05 09:00:00"));
    EXPECT_EQ(DBInterface::LastContactTime(3, true), At("2026-03-07 09:00:00"));
    auto c = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"));
    c->SetContactNetworkedCompNr(3);
    Log(*c);
    c = Make(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:30:00"));
    c->SetContactNetworkedCompNr(3);
    Log(*c);
    // Once station 3 has contacts, its latest one counts, 10:30 and not 10:00, in place of the
    // one-day default.
    EXPECT_EQ(DBInterface::LastContactTime(3, true), At("2026-03-07 10:30:00"));
}

// The same contacts logged in a second database under another log number, with a locale
// whose decimal sign is a comma.
TEST_F(ContactPersistenceTest, SameSliceGivesTheSameChecksumOnEveryComputer) {
    // A slice covers ten minutes from its start, with the end left out: 10:09:59 belongs to it and
    // 10:10:00 does not.
    const QDateTime slice = At("2026-03-07 10:00:00");
    auto logSlice = [&] {
        // The fractions in the two frequencies bring a decimal sign into the text, which is where
        // a locale could make two computers disagree.
        auto a = Make(QStringLiteral("DL1AAA"), QStringLiteral("2026-03-07 10:00:00"), 14025.5);
        a->SetContactNetworkedCompNr(1);
        Log(*a);
        auto b = Make(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:09:59"), 3512.25);
        b->SetContactNetworkedCompNr(1);
        // A letter outside ASCII, so that the checksum also covers how text is turned into bytes.
        b->SetComment(QStringLiteral("59 Ü"));
        Log(*b);
        auto outside = Make(QStringLiteral("K1ZZ"), QStringLiteral("2026-03-07 10:10:00"));
        outside->SetContactNetworkedCompNr(1);
        Log(*outside);
    };
    logSlice();
    const std::int32_t first = DBInterface::ComputeLogChecksum(slice, 1, true);
    const QString firstText = DBInterface::LogChecksumText(slice, 1, true);
    // A slice without contacts gives 0, as station 2 shows below, so this makes sure that the
    // later comparisons are not between two empty slices.
    EXPECT_NE(first, 0);
    EXPECT_TRUE(firstText.contains(QStringLiteral("14025.5")));
    EXPECT_TRUE(firstText.contains(QStringLiteral("3512.25")));
    EXPECT_FALSE(firstText.contains(QStringLiteral("K1ZZ")));
    EXPECT_EQ(DBInterface::ComputeLogChecksum(slice, 2, true), 0);

    const QString other = DataFile("other.db");
    DBInterface::CreateTemplateDatabase(other);
    // The fixture's handle and both globals are moved together, so that the logging helpers and
    // the DBInterface functions work on the same new file.
    db = DBInterface::Database::Open(other);
    DBInterface::gLogDatabase = db;
    DBInterface::gLogDatabaseRef = db;
    // The log number may differ between computers, so it must not enter the checksum.
    log->SetContestNR(7);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    logSlice();
    // Compared before the number, because a difference in the text can be read while one in the
    // checksum only says that something differs.
    EXPECT_EQ(DBInterface::LogChecksumText(slice, 1, true), firstText);
    EXPECT_EQ(DBInterface::ComputeLogChecksum(slice, 1, true), first);

    // A Null third multiplier flag counts as 0.
    db->Execute(QStringLiteral("update ZUZOR set IsMultiplier3 = NULL"));
    EXPECT_EQ(DBInterface::ComputeLogChecksum(slice, 1, true), first);
    // One edited comment in one contact has to be enough to make the slices differ.
    db->Execute(QStringLiteral("update ZUZOR set Comment = 'x' where Call = 'I1ABC'"));
    EXPECT_NE(DBInterface::ComputeLogChecksum(slice, 1, true), first);
}

TEST_F(ContactPersistenceTest, SendResyncSendsTheOwnContactsOfTheSlice) {
    PersistenceNetwork network;
    network.stationNr = 1;
    gMultiOpManager = &network;
    PersistenceResync resync;
    gLogResync = &resync;
    for (const auto& [call, ts] : {std::pair{"DL1AAA", "2026-03-07 10:01:00"}, std::pair{"I1ABC", "2026-03-07 10:02:00"}}) {
        auto c = Make(QLatin1String(call), QLatin1String(ts));
        // The same number as network.stationNr, which makes these contacts this computer's own and
        // so the ones to send.
        c->SetContactNetworkedCompNr(1);
        Log(*c);
    }
    DBInterface::SendResyncQSOs(At("2026-03-07 10:00:00"), 4, true);
    // One delete request goes out for the slice, not one per contact, with the same number 4 that
    // the contacts are sent to.
    EXPECT_EQ(resync.deleteAsked, QList<int>{4});
    EXPECT_EQ(resync.resent, (QStringList{QStringLiteral("DL1AAA>4"), QStringLiteral("I1ABC>4")}));
    // Both contacts go out with 1900-01-01 as their old time and not with their own time stamps.
    EXPECT_EQ(resync.resentOld, (QList<QDateTime>{At("1900-01-01 00:00:00"), At("1900-01-01 00:00:00")}));
}

class DeleteQsForTest : public ContactPersistenceTest {
protected:
    void SetUp() override {
        ContactPersistenceTest::SetUp();
        // For the slice that starts at 10:00, the first contact lies on its start, the second
        // inside it, and the third exactly on its end and so outside.
        for (const char* ts : {"2026-03-07 10:00:00", "2026-03-07 10:05:00", "2026-03-07 10:10:00"}) {
            auto c = Make(QStringLiteral("DL1AAA"), QLatin1String(ts));
            c->SetContactNetworkedCompNr(2);
            Log(*c);
        }
        // Lies inside the slice but was logged by station 1, so a deletion for station 2 must pass
        // it by.
        auto own = Make(QStringLiteral("I1ABC"), QStringLiteral("2026-03-07 10:03:00"));
        own->SetContactNetworkedCompNr(1);
        Log(*own);
        // An earlier deleted copy of station 2's contact in the slice.
        db->Execute(QStringLiteral("insert into ZUZOR (TS, Call, ContestNR, NetworkedCompNr) values "
                                   "('2026-03-07 10:04:00', 'OK1XX', -1, 2)"));
    }
    // Counts refreshes of the log window: one after a deletion that went through, none after one
    // that failed.
    TestSupport::FakeLogWindow logWindow;
};

TEST_F(DeleteQsForTest, MovesTheStationsSliceToTheDeletedContactsOneSecondLater) {
    DBInterface::DeleteQsFor(At("2026-03-07 10:00:00"), 2, true);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1 and Call = 'DL1AAA' and TS = '2026-03-07 10:00:01'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = -1 and Call = 'DL1AAA' and TS = '2026-03-07 10:05:01'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1 and Call = 'DL1AAA' and TS = '2026-03-07 10:10:00'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1 and Call = 'I1ABC' and TS = '2026-03-07 10:03:00'")), 1);
    // This row was deleted before, yet it is shifted by a second as well, from 10:04:00 to
    // 10:04:01.
    EXPECT_EQ(Rows(QStringLiteral("Call = 'OK1XX' and TS = '2026-03-07 10:04:01'")), 1);
    EXPECT_EQ(logWindow.refreshes, 1);
}

TEST_F(DeleteQsForTest, AFailingSecondStepLeavesTheLogAsItWas) {
    // The trigger refuses a row that enters -1 from another number. Shifting rows that are already
    // at -1 does not meet its condition, so the first step passes and only the move out of the log
    // fails.
    db->ExecuteScript(QStringLiteral(
        "CREATE TRIGGER refuse_delete BEFORE UPDATE OF ContestNR ON ZUZOR WHEN NEW.ContestNR = -1 AND "
        "OLD.ContestNR <> -1 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The refusal does not reach the caller as an exception; the test goes on and reads the
    // outcome from the table.
    DBInterface::DeleteQsFor(At("2026-03-07 10:00:00"), 2, true);
    // Back at 10:04:00 although its shift had succeeded: both steps stand or fall together in one
    // transaction.
    EXPECT_EQ(Rows(QStringLiteral("Call = 'OK1XX' and TS = '2026-03-07 10:04:00'")), 1);
    EXPECT_EQ(Rows(QStringLiteral("ContestNR = 1 and Call = 'DL1AAA'")), 3);
    EXPECT_EQ(logWindow.refreshes, 0);
}

}  // namespace
