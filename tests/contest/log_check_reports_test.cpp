// The log-check reports over small hand-made logs: each text as the operator reads it, with
// the figures worked out by hand beside the rows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "contest/log_check_reports.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/recordset.h"
#include "radio/cw/cw_timing.h"
#include "tests/contest/score_fixture.h"
#include "tests/support/peer_skip.h"

namespace {

using namespace DBInterface;

// Each test inserts contacts into the ZUZOR table through Add, fixes the clock, and compares a
// report with text worked out by hand. Some reports take the Recordset from LogInTimeOrder, while
// others take no log argument, so the table itself must hold the right rows before they are
// called. The clock decides whether the contest counts as still running, and the call sources
// decide which calls count as known. Both are set outside the fixture object, so TearDown resets
// them for the next test.
const QString kCrLf = QStringLiteral("\r\n");

struct Q {
    const char* ts;
    const char* call;
    double kHz;
    const char* op = "K1AB";
    QVariant comment = QVariant();
    int mult1 = 0;
};

// Fixture for a contest running 24 hours from 2026-11-28 0000Z with the station N1XX. The clock
// starts out days after that period, so unless a test moves it the reports see a finished contest.
class LogCheckReportsTest : public ScoreTest::ScoreStateTest {
protected:
    // The base SetUp runs first because the lines after it work on the inherited contest and
    // station. The display name and call set here are the ones Header expects in the report
    // titles.
    void SetUp() override {
        ScoreStateTest::SetUp();
        contest->SetDisplayName(QStringLiteral("Test Contest"));
        station->SetMyCall(QStringLiteral("N1XX"));
        Clock(QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC));
    }
    // Both settings outlive a single test, so they are cleared here. Otherwise a later test could
    // run with a stopped clock or with a pointer to a call source that lived on the stack of an
    // earlier test body.
    void TearDown() override {
        CW::SetUtcNowSource({});
        SetLogCheckCallSources(nullptr);
        ScoreStateTest::TearDown();
    }
    // The time is copied into the function, so the clock stands still until Clock is called again.
    // A test that moves it must do so before it asks for the report.
    static void Clock(const QDateTime& now) {
        CW::SetUtcNowSource([now] { return now; });
    }

    // One contact row with the columns the reports read.
    void Add(const QString& ts, const QString& call, double kHz, const QString& op, const QVariant& comment = {},
             int mult1 = 0, int contestNr = 1, const QVariantMap& more = {}) {
        // Columns and values are matched by position, so an entry added to one list needs its
        // partner at the same place in the other.
        QStringList columns = {"TS", "Call", "Freq", "QSXFreq", "Band", "Mode", "Operator", "Comment",
                               "IsMultiplier1", "ContestNR", "ContestName"};
        // Freq and QSXFreq get the same value, and the band is the whole number of MHz below 144
        // MHz: 7010 gives 7 and 21025 gives 21.
        QVariantList values = {ts,      call, kHz, kHz, kHz >= 144000 ? 144.0 : std::floor(kHz / 1000), "CW",
                               op,      comment, mult1, contestNr, "TEST"};
        // Extra columns such as ZN or GridSquare go on the end of both lists together. Their keys
        // should not name a column already listed above, since an insert may name a column only
        // once.
        for (auto it = more.begin(); it != more.end(); ++it) {
            columns << it.key();
            values << it.value();
        }
        // The marks are counted after the extra columns are in, so there is one for each value: 11
        // for a plain row, 12 when ZN is added.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        db->Execute("insert into ZUZOR (" + columns.join(',') + ") values (" + marks.join(',') + ")", values);
    }

    // A night of a 24-hour contest starting Saturday 2026-11-28 00:00Z: a run of 11 on 14025
    // (00:10-00:20), four on 7010 (00:21-00:23, two in minute 00:22), a run of ten on 14030
    // (00:54-01:03) and a run of 11 on 21025 ending the log (01:40-01:50).
    void AddNight() {
        // The rows come to 11 + 4 + 10 + 11 = 36, the count the report titles must show. The
        // expected texts depend on these exact minutes, operators and comments, so a changed row
        // means working the figures out again.
        const QDate day(2026, 11, 28);
        auto at = [&](int h, int m, int s = 0) {
            return QDateTime(day, QTime(h, m, s), Qt::UTC).toString("yyyy-MM-dd HH:mm:ss");
        };
        // The first and last contacts of this run, W3AA at 00:10 and DL1PAS at 00:20, come back on
        // 7010 below. One returns after eleven minutes and the other after two, which puts them on
        // either side of the limit for a passed contact.
        for (int m = 10; m <= 20; ++m)
            Add(at(0, m), m == 10 ? "W3AA" : m == 20 ? "DL1PAS" : QString("K1A%1").arg(m), 14025, "K1AB",
                m == 10 ? QVariant("first of the night") : QVariant());
        Add(at(0, 21), "W3AA", 7010, "W2CD");
        Add(at(0, 22), "DL1PAS", 7010, "W2CD", {}, 1);  // passed from 20 m two minutes earlier
        // The comment here is an empty string rather than an absent value. The notes report must
        // give no line for either kind.
        Add(at(0, 22, 30), "W3BB", 7010, "W2CD", QString(""));
        Add(at(0, 23), "W3CC", 7010, "W2CD");
        // The minute count runs past the hour, so it is split: 59 gives 00:59, 60 gives 01:00 and
        // 63 gives 01:03. Ten contacts stay just short of the "more than 10" a run needs.
        for (int m = 54; m < 64; ++m)
            Add(at(m / 60, m % 60), QString("K4A%1").arg(m - 54), 14030, "K1AB",
                m == 58 ? QVariant("QRM from 14031") : QVariant());
        for (int m = 40; m <= 50; ++m) Add(at(1, m), QString("K5A%1").arg(m), 21025, "N5EF");
    }

    // The first two lines and the blank line shared by several reports. The period is the
    // contest's own and does not follow the contacts, while count must equal the rows in the log.
    QString Header(int count, const QString& title) const {
        return "Test Contest - 2026-11-28 0000Z to 2026-11-29 0000Z - " + QString::number(count) + " QSOs" + kCrLf +
               "N1XX" + title + kCrLf + kCrLf;
    }
};

TEST_F(LogCheckReportsTest, TimesAndRatesOfANight) {
    AddNight();
    Recordset log = LogInTimeOrder();

    // Gaps between contacts count both end minutes: after 00:23 and before 00:54 lie 00:24 to
    // 00:53, 30 minutes. The late start is listed although its 10 minutes are under the minimum.
    // The total is 10 + 30 + 36 + 1328 = 1404, which leaves 1440 - 1404 = 36 minutes on.
    const TimeOffResult off = TimeOff(log);
    EXPECT_EQ(off.text.toStdString(),
              (Header(36, " - Off Times >= 30 Minutes") +
               "2026-11-28 00:00Z - 2026-11-28 00:09Z     00:10  (10 mins)   (Start late)\r\n"
               "2026-11-28 00:24Z - 2026-11-28 00:53Z     00:30  (30 mins)\r\n"
               "2026-11-28 01:04Z - 2026-11-28 01:39Z     00:36  (36 mins)\r\n"
               "2026-11-28 01:51Z - 2026-11-28 23:59Z     22:08  (1328 mins)   End early\r\n"
               "\r\nTotal Time Off 23:24  (1404 mins)\r\n"
               "Total Time On 00:36  (36 mins)\r\n")
                  .toStdString());
    EXPECT_EQ(off.totalTimeOff, "23:24");
    EXPECT_EQ(off.totalTimeOn, "00:36");

    // 1 minute: 00:22 and 00:22:30; 10 minutes: 00:13 to 00:22:30; 60 minutes: 00:10 to 01:03.
    EXPECT_EQ(MaxRatesReport(log).toStdString(),
              (Header(36, " Max Rates:") +
               "2026-11-28 0022Z - 2.0 per minute  (1 minute(s)), 120 per hour by W2CD\r\n"
               "2026-11-28 0022Z - 1.1 per minute  (10 minute(s)), 66 per hour by K1AB\r\n"
               "2026-11-28 0103Z - 0.4 per minute  (60 minute(s)), 25 per hour by K1AB\r\n\r\n")
                  .toStdString());

    // The ten on 14030 are no run; the last run has no operator.
    EXPECT_EQ(RunsReport(log).toStdString(),
              (Header(36, " Runs >10 QSOs:") +
               "2026-11-28 0010 - 0020Z,   14025 kHz, 11 Qs, 66.0/hr W2CD\r\n"
               "2026-11-28 0140Z - 01:50,   21025 kHz, 11 Qs, 66.0/hr\r\n")
                  .toStdString());

    // Two lines from 36 contacts: the title counts the whole log, but only rows with comment text
    // are printed.
    EXPECT_EQ(NotesReport(log).toStdString(), (Header(36, " Notes:") +
                                               "K1AB 2026-11-28 0010Z 14025 W3AA - first of the night\r\n"
                                               "K1AB 2026-11-28 0058Z 14030 K4A4 - QRM from 14031\r\n")
                                                  .toStdString());

    // W3AA on 40 m eleven minutes after 20 m is no pass.
    EXPECT_EQ(PassedQSOsReport().toStdString(),
              "Passed QSOs\rOperator\t   Band\tQSOs\tMults\r\nK1AB\t        14\t    1\t    1\r\n");
}

TEST_F(LogCheckReportsTest, OffTimesEdges) {
    // During the contest the idle time counts only from the minimum off time on.
    AddNight();
    // At 02:10 the idle time since 01:50 is still under 30 minutes, so it counts as time on. Off
    // time is 10 + 30 + 36 = 76, and the 130 minutes elapsed so far leave 54 on.
    Clock(QDateTime(QDate(2026, 11, 28), QTime(2, 10), Qt::UTC));
    TimeOffResult off = TimeOff(LogInTimeOrder());
    EXPECT_FALSE(off.text.contains("01:51Z")) << off.text.toStdString();
    EXPECT_TRUE(off.text.endsWith("Total Time Off 01:16  (76 mins)\r\nTotal Time On 00:54  (54 mins)\r\n"))
        << off.text.toStdString();
    // Twenty minutes later the idle stretch has passed the minimum and gets its own line. The line
    // ends in blanks without "End early", because the contest is still running.
    Clock(QDateTime(QDate(2026, 11, 28), QTime(2, 30), Qt::UTC));
    off = TimeOff(LogInTimeOrder());
    EXPECT_TRUE(off.text.contains("2026-11-28 01:51Z - 2026-11-28 02:29Z     00:38  (38 mins)   \r\n"))
        << off.text.toStdString();

    // One contact: the late start and the early end only.
    Clock(QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC));
    db->Execute("delete from ZUZOR");
    // The seconds are dropped: a contact at 12:00:20 takes up minute 12:00, so off time resumes at
    // 12:01. The two gaps give 720 + 718 = 1438 minutes, leaving 2 of the 1440.
    Add("2026-11-28 12:00:20", "DL1ABC", 14025, "K1AB");
    off = TimeOff(LogInTimeOrder());
    EXPECT_EQ(off.text.toStdString(),
              (Header(1, " - Off Times >= 30 Minutes") +
               "2026-11-28 00:00Z - 2026-11-28 11:59Z     12:00  (720 mins)   (Start late)\r\n"
               "2026-11-28 12:01Z - 2026-11-28 23:59Z     11:58  (718 mins)   End early\r\n"
               "\r\nTotal Time Off 23:58  (1438 mins)\r\nTotal Time On 00:02  (2 mins)\r\n")
                  .toStdString());
    Recordset one = LogInTimeOrder();
    // A single contact is still divided by the full window: 1/10 gives 0.1 a minute and 6 an hour,
    // while 1/60 rounds to 0.0 a minute yet still shows 1 an hour.
    const QString rates = MaxRatesReport(one);
    EXPECT_TRUE(rates.contains("1.0 per minute  (1 minute(s)), 60 per hour by K1AB")) << rates.toStdString();
    EXPECT_TRUE(rates.contains("0.1 per minute  (10 minute(s)), 6 per hour by K1AB"));
    EXPECT_TRUE(rates.contains("0.0 per minute  (60 minute(s)), 1 per hour by K1AB"));
    EXPECT_EQ(RunsReport(one), Header(1, " Runs >10 QSOs:"));

    // A gap of exactly the minimum counts: 12:00 and 12:31 give 12:01 to 12:30.
    Add("2026-11-28 12:31:00", "DL2ABC", 14025, "K1AB");
    EXPECT_TRUE(TimeOff(LogInTimeOrder()).text.contains("2026-11-28 12:01Z - 2026-11-28 12:30Z     00:30  (30 mins)\r\n"));

    // Contacts in a later contest period: the warning, and a total over 48 hours prints no total.
    Add("2026-12-05 12:00:00", "DL3ABC", 14025, "K1AB");
    // The clock moves past the December contact, so that the last row does not lie in the future.
    Clock(QDateTime(QDate(2026, 12, 9), QTime(0, 0), Qt::UTC));
    off = TimeOff(LogInTimeOrder());
    EXPECT_TRUE(off.text.contains("Warning: The computed contest start date shown above does not match the log."));
    // The gap of a week shows that hours are not wrapped at 24: 167 x 60 + 28 = 10048 minutes.
    EXPECT_TRUE(off.text.contains("2026-11-28 12:32Z - 2026-12-05 11:59Z     167:28  (10048 mins)\r\n"))
        << off.text.toStdString();
    EXPECT_FALSE(off.text.contains("Total Time Off"));
    EXPECT_EQ(off.totalTimeOff, "---");

    // An empty log.
    db->Execute("delete from ZUZOR");
    // This recordset serves the reports that take a log. The others in the list below take none,
    // which is why the table is emptied as well.
    Recordset none = LogInTimeOrder();
    EXPECT_EQ(TimeOff(none).text, kNoContactsText);
    EXPECT_EQ(TimeOff(none).totalTimeOn, "---");
    // With no contacts each report gives the same fixed text in place of a title with nothing
    // under it.
    for (const QString& text : {MaxRatesReport(none), RunsReport(none), NotesReport(none), PassedQSOsReport(),
                                VaryingZonesReport(), SuspectZonesReport(), UniqueCallsReport(),
                                SuspectCallsReport(none), CrossCheckReport(true)})
        EXPECT_EQ(text, kNoContactsText);
}

TEST_F(LogCheckReportsTest, VaryingZonesComparesWithEveryLogOfTheContest) {
    const QString t = "2026-11-28 10:00:00";
    // Contest number 1 is the log being checked and number 2 is another log in the same database.
    // Zone 4 here against 5 there gives the only expected line, "04 05", with this log's zone
    // first.
    Add(t, "W1VZ", 14025, "K1AB", {}, 0, 1, {{"ZN", 4}});
    const QString t2 = "2026-11-28 10:00:30";  // time and call are unique in the whole database
    Add(t2, "W1VZ", 14025, "K9ZZ", {}, 0, 2, {{"ZN", 5}});  // another log: this log's zone is lower
    Add(t, "W2VZ", 7010, "K1AB", {}, 0, 1, {{"ZN", 5}});
    Add(t2, "W2VZ", 7010, "K9ZZ", {}, 0, 2, {{"ZN", 4}});  // this log's zone is higher: no line
    // The same call twice in this log with the same zone: a repeat alone must give no line.
    Add(t, "W3VZ", 3510, "K1AB", {}, 0, 1, {{"ZN", 3}});
    Add("2026-11-28 10:05:00", "W3VZ", 7010, "K1AB", {}, 0, 1, {{"ZN", 3}});
    EXPECT_EQ(VaryingZonesReport().toStdString(),
              "Varying Zones\rFirst zone is zone from this contest, second zone is zone from any other contest or "
              "this contest.\r\r04 05 2026-11-28 10:00:00 W1VZ logged by K1AB\r\n");
}

TEST_F(LogCheckReportsTest, SuspectZonesAgainstTheCountryFile) {
    // The test needs the real country file, since the expected zones come from it. Where the file
    // is absent the test is skipped rather than failed.
    const QString file = QCoreApplication::applicationDirPath() + "/data/wl_cty.dat.init";
    if (!QFileInfo::exists(file)) TOVO_SKIP_WITHOUT_PEER() << "no shipped country file beside the tests: " << file.toStdString();
    CountryFile::ImportInto(*db, file);
    // CountryPrefix, WPXPrefix and Sect are given by hand because the insert goes straight to the
    // table. They are what the expected zone is looked up from, so each row must carry a
    // consistent set.
    auto add = [&](const char* ts, const char* call, const char* country, const char* wpx, int zone,
                   const char* sect = "") {
        Add(ts, call, 14025, "K1AB", {}, 0, 1,
            {{"ZN", zone}, {"CountryPrefix", country}, {"WPXPrefix", wpx}, {"Sect", sect}});
    };
    add("2026-11-28 10:00:00", "DL1ABC", "DL", "DL1", 15);  // Germany is zone 14
    add("2026-11-28 10:01:00", "DL2ABC", "DL", "DL2", 14);
    add("2026-11-28 10:02:00", "K1ABC", "K", "K1", 5, "MA");  // Massachusetts: zone 5
    add("2026-11-28 10:03:00", "K1ABD", "K", "K1", 4, "MA");
    add("2026-11-28 10:04:00", "VE3ABC", "VE", "VE3", 4);  // Ontario: zone 4
    add("2026-11-28 10:05:00", "VE7ABC", "VE", "VE7", 4);  // British Columbia: zone 3
    add("2026-11-28 10:06:00", "VE9ABC", "VE", "", 5);    // no WPX prefix: the country's zone
    // The lines come out by logged zone and then by time, so DL1ABC with zone 15 is last although
    // it was logged first.
    const QString text = SuspectZonesReport();
    EXPECT_TRUE(text.startsWith("Suspect Zones\rFirst zone is zone from this contest, second zone is zone from "
                                "cty.dat loaded "));
    EXPECT_TRUE(text.contains("\r\rDo not change zones just because it appears on this list!  These are SUSPECTS.\r"));
    // "SUSPECTS.\r" is 10 characters long, so this keeps just the lines after the heading. What
    // follows "cty.dat loaded " in the heading depends on the import and is left unchecked.
    const QString lines = text.mid(text.indexOf("SUSPECTS.\r") + 10);
    EXPECT_EQ(lines.toStdString(),
              "04 05 2026-11-28 10:03:00 14025 K1ABD logged by K1AB\r\n"
              "04 03 2026-11-28 10:05:00 14025 VE7ABC logged by K1AB\r\n"
              "15 14 2026-11-28 10:00:00 14025 DL1ABC logged by K1AB\r\n");

    // IARU: a society abbreviation in Sect is never a suspect.
    contest->Setname("IARU");
    // With this zone type the logged zone is read from Sect instead of ZN, which is why the rows
    // below have ZN 0. "27" is compared with Germany's ITU zone 28, while "DARC" is not a number
    // and is passed over.
    struct IaruRules : ScoreTest::ShapedRules {
        QString ZoneType() override { return "IARU"; }
    };
    contest->Setcontestobj(std::make_shared<IaruRules>());
    db->Execute("delete from ZUZOR");
    add("2026-11-28 10:00:00", "DL1ABC", "DL", "DL1", 0, "DARC");
    add("2026-11-28 10:01:00", "DL2ABC", "DL", "DL2", 0, "27");
    const QString iaru = SuspectZonesReport();
    EXPECT_TRUE(iaru.endsWith("SUSPECTS.\r27 28 2026-11-28 10:01:00 14025 DL2ABC logged by K1AB\r\n"))
        << iaru.toStdString();
}

// The call reports with a master file of three calls and one busted-call pattern.
class FakeCallSources : public LogCheckCallSources {
public:
    // Tests may add to this list while the fake is installed, and the next lookup sees the change.
    QStringList master = {"DL1ABC", "DL1ABD", "K1ABC"};
    QString copied;
    // Matches the last three characters or the first four, so a result can hold neighbours without
    // the call itself. DL1ABX finds nothing from the end, but DL1ABC and DL1ABD from the start,
    // and must still count as unknown.
    QString ReadMasterDTA(const QString& call, bool fromEnd, int maxChars) override {
        EXPECT_EQ(maxChars, 12000);
        QStringList found;
        for (const QString& m : master)
            if (fromEnd ? m.endsWith(call.right(3)) : m.startsWith(call.left(4))) found << m;
        return found.join("\r\n");
    }
    // Any answer other than "OK" flags the call, and its text is printed at the end of the suspect
    // line.
    QString Checkcallsign(const QString& call, double, const QString&) override {
        return call.startsWith("Q") ? "Q is no prefix" : "OK";
    }
    // NearLoggedCalls takes no call of its own and answers for the one stored here, so this has to
    // be called first.
    void SetCopiedCall(const QString& call) override { copied = call; }
    QStringList NearLoggedCalls() override { return copied == "DL1ABX" ? QStringList{"DL1ABC"} : QStringList{}; }
    // An apostrophe would end a quoted SQL string early if the call were pasted into a query as it
    // stands. No row has this call, and the expected list does not show it.
    QStringList PartialMatchCalls() override { return {"O'BRIEN"}; }
};

TEST_F(LogCheckReportsTest, UniqueAndSuspectCalls) {
    FakeCallSources sources;
    SetLogCheckCallSources(&sources);
    Add("2026-11-28 10:00:00", "DL1ABC", 14025, "K1AB");
    Add("2026-11-28 10:01:00", "DL1ABC", 7010, "K1AB");
    Add("2026-11-28 10:02:00", "DL1ABX", 14025, "K1AB");  // once, unknown: listed with DL1ABC(2)
    Add("2026-11-28 10:03:00", "K1ABC", 14025, "K1AB");   // once, known
    Add("2026-11-28 10:04:00", "QA1ABC/P", 14025, "W2CD");  // flagged, unknown
    Add("2026-11-28 10:05:00", "ZZ9ZZZ", 14025, "K1AB");  // the last call, once, unknown, nothing near
    // DL1ABC is left out because it was logged twice, K1ABC because the master list has it. DL1ABC
    // can appear twice beside DL1ABX: with (2) from the log, and bare from the master list.
    const QString unique = UniqueCallsReport();
    const QString head = "Test Contest - 2026-11-28 0000Z to 2026-11-29 0000Z - 6 QSOs\r\nContest Callsign: N1XX\r\n"
                         "Callsigns logged once that are not in the master callsign database.\r\n"
                         "Possible calls from the log and the master callsign database are listed. If from\r\n"
                         "the log, the number of times logged is shown in parenthesis.\r\n";
    EXPECT_EQ(unique.toStdString(), (head + "DL1ABX     -   DL1ABC(2)  DL1ABC  DL1ABD\r\n"
                                            "QA1ABC/P   - \r\n"
                                            "ZZ9ZZZ     - \r\n")
                                         .toStdString());

    // A flagged call the master file lists is no suspect.
    sources.master << "QB1ABC";
    // The call starts with Q and so is flagged like QA1ABC/P, but it was just added to the master
    // list. Only the title count may change for it, from 6 to 7.
    Add("2026-11-28 10:06:00", "QB1ABC", 14025, "K1AB");
    EXPECT_EQ(SuspectCallsReport(LogInTimeOrder()).toStdString(),
              (Header(7, " Suspect Calls:") + "W2CD 2026-11-28 1004Z 14025 QA1ABC/P Q is no prefix\r\n").toStdString());

    // Without a master file ("N/A") nothing is listed.
    SetLogCheckCallSources(nullptr);
    // The log now has seven rows, so the count in the heading is adjusted. The copy is needed
    // because replace edits its string in place and head is const.
    EXPECT_EQ(UniqueCallsReport(), QString(head).replace("6 QSOs", "7 QSOs"));
}

// A VHF log: exchanges that disagree, long-distance contacts, grid changes, grids shared by
// several stations, and grids against the call history.
TEST_F(LogCheckReportsTest, CrossCheckOfAVhfLog) {
    // The name selects the VHF sections of the cross check; the end of this test switches it back
    // to show them disappear.
    contest->Setname("VHFTEST");
    auto add = [&](const char* ts, const char* call, const QVariant& grid, int points, const char* op = "K1AB") {
        Add(ts, call, 144200, op, {}, 0, 1, {{"GridSquare", grid}, {"Points", points}});
    };
    add("2026-11-28 10:00:00", "G4AAA", "IO91", 300);
    add("2026-11-28 10:10:00", "G4AAA/P", "IO92", 300, "W2CD");  // the same station, another grid
    add("2026-11-28 10:20:00", "F1AAA", "JN18", 720);
    add("2026-11-28 10:30:00", "G4BBB", "JN18", 750);
    // The missing grid keeps this pair out of the grid report, but the exchange report still lists
    // both rows, as a missing exchange differs from IO80 there.
    add("2026-11-28 10:40:00", "G4CCC", QVariant(), 100);  // no grid: never different
    add("2026-11-28 10:50:00", "G4CCC", "IO80", 100);
    // G4AAA/P was logged with IO92, which is neither of its two locators, so it is the one
    // suspect, and G4DDD is there to be offered as a call that fits IO92. F1AAA matches its first
    // locator and G4CCC its second, even with the first one NULL.
    db->Execute("insert into CallHist (Call, Locator1, Locator2) values ('G4AAA/P', 'IO91', 'IO90'), "
                "('F1AAA', 'JN18', 'JN19'), ('G4DDD', 'IO92', 'IO93'), ('G4CCC', NULL, 'IO80')");

    // The print lines as the contest writes them, by call order of the log.
    QMap<QString, QString> line;
    // The contact class formats these lines itself, so the test checks which rows each section
    // picks and in what order, not the column layout. The time works as a key because no two rows
    // here share one.
    for (Recordset rs = db->OpenRecordset("select * from ZUZOR order by TS"); !rs.Eof(); rs.MoveNext()) {
        Contact c;
        c.FromRow(rs, true);
        line[rs.Field("TS").toString()] = c.GenericPrintString();
    }
    const QString a1 = line["2026-11-28 10:00:00"], a2 = line["2026-11-28 10:10:00"], f1 = line["2026-11-28 10:20:00"],
                  b1 = line["2026-11-28 10:30:00"], c1 = line["2026-11-28 10:40:00"], c2 = line["2026-11-28 10:50:00"];
    const QString description = "Test Contest - 2026-11-28 0000Z to 2026-11-29 0000Z - 6 QSOs";

    const QString exchanges = CrossCheckExchanges();
    EXPECT_EQ(exchanges.toStdString(),
              (description + "\r\nN1XX Cross Check:\r\n" + "\r\n" + a1 + " K1AB\r\n" + a2 + " W2CD\r\n" + "\r\n" + c1 +
               " K1AB\r\n" + c2 + " K1AB\r\n")
                  .toStdString());
    // Points are compared with the 700 km limit, so 720 and 750 are listed and the rows with 300
    // or 100 are not.
    EXPECT_EQ(LongDistanceQsos().toStdString(),
              ("\r\nQSOs >= 700 km by band \r\n\r\n" + f1 + " Op: K1AB\r\n" + b1 + " Op: K1AB\r\n").toStdString());
    EXPECT_EQ(CrossCheckGrids().toStdString(),
              (description + "\r\n\r\nN1XX Cross Check Grid (only consecutive rows with differences shown):\r\n" +
               "\r\n" + a1 + "\r\n" + a2 + "\r\n\r\n")
                  .toStdString());
    // JN18 is the one grid with two different calls, F1AAA and G4BBB. IO91, IO92 and IO80 each
    // belong to a single call.
    EXPECT_EQ(GridsWithSeveralCalls().toStdString(),
              (description + "\r\n\r\nN1XX GridSquares logged with multiple calls:\r\n" + "\r\n" + f1 + "\r\n" + b1 +
               "\r\n\r\n")
                  .toStdString());
    const QString history = CheckGridsAgainstCallHistory();
    EXPECT_EQ(history.toStdString(),
              ("\r\nSuspect Calls & Grids \r\n\r\n"
               "Warning, locator does not match either locator in call history\r\n" +
               a2 + " Op: W2CD\r\nHistory Call: G4AAA/P -> IO91 IO90\r\nCalls matching locator IO92 from call history\r\n"
                    "History Call: G4DDD -> IO92 IO93\r\n\r\n")
                  .toStdString());
    // The full report is the sections joined in this order with nothing between them, so each must
    // bring its own blank lines. The argument adds only the call history part at the end.
    EXPECT_EQ(CrossCheckReport(true), exchanges + LongDistanceQsos() + CrossCheckGrids() + GridsWithSeveralCalls() + history);
    EXPECT_EQ(CrossCheckReport(false), exchanges + LongDistanceQsos() + CrossCheckGrids() + GridsWithSeveralCalls());
    // The rows still hold their grids and points, so it is the contest name alone that removes the
    // other sections.
    contest->Setname("TEST");
    EXPECT_EQ(CrossCheckReport(false), exchanges);
}

TEST(LogCheckHoursAndMinutes, Table) {
    // 125 is 2 x 60 + 5, with both parts padded to two digits. 3000 must stay 50:00 rather than
    // wrap to a second day, as off times can exceed 24 hours.
    EXPECT_EQ(HoursAndMinutes(125), "02:05");
    EXPECT_EQ(HoursAndMinutes(3000), "50:00");
    EXPECT_EQ(HoursAndMinutes(0), "00:00");
}

}  // namespace
