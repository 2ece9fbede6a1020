/*
 * Gives contact tests a small but complete logging setup. SetUp builds it from the database
 * upwards and ties the global station, the mode settings and the contact hooks to members of the
 * fixture. A test then shapes the rules through their function members, creates contacts with
 * Make, stores them with Log or Logged and reads single values back with Column. Since the globals
 * point into the fixture, TearDown has to release them before its members go.
 */
#pragma once
// A real log database with a current contest whose rules hand out fragments as a contest's
// rules class does, a station, the small country file, and the contact's neighbours
// (journal, score) recorded.

#include <QStringList>
#include <functional>
#include <memory>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_rules_base.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/logdb/logdb_fixture.h"

namespace ContactTest {

// Rules whose fragments the test chooses; by default country multipliers per band, zone
// multipliers per band, no third kind, no extra dupe condition.
class TestRules : public ContestRulesBase {
public:
    // The index is the multiplier kind, 1 to 3, and entry 0 is a filler. IsMultPer does not check
    // its argument, so it must be between 0 and 3.
    int per[4] = {0, 1, 1, 0};
    bool workable = true;
    bool cqZones = false;
    // SqlText turns the prefix into an SQL text value; the zone in mult2 is a number and needs no
    // quoting.
    std::function<QString(ContactFields&)> mult1 = [](ContactFields& c) {
        return QStringLiteral("CountryPrefix = ") + DBInterface::SqlText(c.CountryPrefix());
    };
    std::function<QString(ContactFields&)> mult2 = [](ContactFields& c) {
        return QStringLiteral("ZN = ") + QString::number(c.ZN());
    };
    std::function<QString(ContactFields&)> mult3;
    std::function<QString(ContactFields&)> dupe;
    std::function<QString(ContactFields&)> digital;
    std::function<int(Contact&)> points;

    // EXIT instead of a condition says that the contest has no multiplier of this kind. An unset
    // dupe or digital function gives an empty text instead, meaning no extra condition.
    QString MultSqlString(ContactFields& c) override { return mult1 ? mult1(c) : QStringLiteral("EXIT"); }
    QString MultSqlString2(ContactFields& c) override { return mult2 ? mult2(c) : QStringLiteral("EXIT"); }
    QString MultSqlString3(ContactFields& c) override { return mult3 ? mult3(c) : QStringLiteral("EXIT"); }
    QString DupeSqlString(ContactFields& c) override { return dupe ? dupe(c) : QString(); }
    QString DigitalModeSqlString(ContactFields& c) override { return digital ? digital(c) : QString(); }
    int IsMultPer(int k) override { return per[k]; }
    bool IsWorkable(ContactFields&) override { return workable; }
    // Unless a test sets points, the base class computes them.
    int ComputePoints(Contact& c) override { return points ? points(c) : ContestRulesBase::ComputePoints(c); }
    bool IsCQZoneMultContest() override { return cqZones; }
};

class ContactLogTest : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        CtyRowList rows;
        // The path starts from TOVO_SOURCE_DIR, so the tests need that variable set to the source
        // tree. The tables built from the file become the current ones for the whole process until
        // TearDown invalidates them.
        CountryFile::LoadCountryLines(
            CountryFile::ReadLines(qEnvironmentVariable("TOVO_SOURCE_DIR") +
                                   QStringLiteral("/tests/logdb/fixtures/country_small.dat")),
            rows);
        CountryTables::SetCurrent(CountryTables::Build(rows.countries, rows.prefixes, rows.overrides));

        station = std::make_unique<Station>();
        station->SetMyCall(QStringLiteral("DL1OWN"));
        // This is a plain pointer; the station member keeps ownership.
        gStation = station.get();
        rules = std::make_shared<TestRules>();
        contest = std::make_shared<Contest>();
        contest->Setcontestobj(rules);
        SetContest(QStringLiteral("TEST"), 2);
        log = std::make_shared<ContestInstance>();
        log->SetContestNR(1);
        log->SetContestName(QStringLiteral("TEST"));
        log->SetModeCategory(QStringLiteral("CW"));
        station->SetCurrentContest(contest);
        station->SetCurrentContestInstance(log);
        TovoLoggerCommon::SetContestModeSettings(contest.get());

        // The hooks capture the fixture, not copies of its values, so a test can change hasScore
        // or addGivesRow between two contacts. They also record what was called, for the test to
        // compare.
        ContactHooks::WriteTransactionLog = [this](const QString& line) { journal << line; };
        ContactHooks::QSOString = [](const Contact& c) { return QStringLiteral("rec ") + c.CallSign(); };
        ContactHooks::HasScore = [this] { return hasScore; };
        ContactHooks::RebuildScore = [this] { ++rebuilds; };
        ContactHooks::AddToScore = [this](Contact& c) {
            scored << c.CallSign();
            return addGivesRow;
        };
        // No context object is given, so the connection lasts as long as the station, which
        // TearDown destroys while the fixture still exists.
        QObject::connect(station.get(), &Station::ContactLogged,
                         [this](const std::shared_ptr<Contact>& c) { loggedEvents << c->CallSign(); });
    }

    void TearDown() override {
        ContactHooks::WriteTransactionLog = nullptr;
        ContactHooks::QSOString = nullptr;
        ContactHooks::HasScore = nullptr;
        ContactHooks::RebuildScore = nullptr;
        ContactHooks::AddToScore = nullptr;
        ContactHooks::QTCState = nullptr;
        ContactHooks::QuickEditRadioNr = nullptr;
        // These sources are not set here but may be set by a test. They are cleared along with the
        // hooks, so that a function holding a finished test's data is not called later.
        DBInterface::gResetDupesTimeSource = nullptr;
        DBInterface::gTourDurationMinSource = nullptr;
        DBInterface::ResetMultiplierDiagnostics();
        gDupeTimeStampWarned = false;
        TovoLoggerCommon::SetContestModeSettings(nullptr);
        // The global pointer is cleared before the station is destroyed, so it does not point at a
        // dead object. The database base class is taken down last, the reverse of SetUp.
        gStation = nullptr;
        station.reset();
        CountryTables::Invalidate();
        LogDatabaseTest::TearDown();
    }

    // Changes name and dupe type of the existing contest; its rules stay, and so does the contest
    // name held by the log.
    void SetContest(const QString& name, int dupeType) {
        contest->Setname(name);
        contest->SetDupeType(dupeType);
    }

    static QDateTime At(const QString& text) {
        return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUTC();
    }

    // A contact of the current log; frequencies in kHz.
    std::shared_ptr<Contact> Make(const QString& call, const QString& ts, double kHz = 14025,
                                  const QString& mode = QStringLiteral("CW")) {
        auto c = std::make_shared<Contact>();
        c->SetCallSign(call);
        QDateTime t = QDateTime::fromString(ts, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The text is parsed as local time. setTimeSpec then relabels it as UTC without shifting
        // the clock, so 10:00 stays 10:00 in any time zone.
        t.setTimeSpec(Qt::UTC);
        c->SetTimestamp(t);
        c->SetFreq(kHz);
        c->SetXmitFrequency(kHz);
        c->SetMode(mode);
        c->SetContestNR(log->ContestNR());
        return c;
    }

    // Writes a new row the way logging does, into a log that has its row (as every log the
    // program opens has).
    bool Log(Contact& c, bool noLookup = false) {
        // The insert does nothing when the log already has its row, so Log can be called for many
        // contacts.
        db->Execute(QStringLiteral("insert into ContestInstance (ContestNR, ContestName) select ?, 'TEST' where not "
                                   "exists (select 1 from ContestInstance where ContestNR = ?)"),
                    {c.ContestNR(), c.ContestNR()});
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ?"), {c.ContestNR()});
        rs.AddNew();
        return c.ToRow(&rs, true, noLookup, false);
    }

    std::shared_ptr<Contact> Logged(const QString& call, const QString& ts, double kHz = 14025,
                                    const QString& mode = QStringLiteral("CW")) {
        auto c = Make(call, ts, kHz, mode);
        // EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
        // failure the contact is still returned and the test goes on.
        EXPECT_TRUE(Log(*c)) << call.toStdString() << " " << ts.toStdString();
        return c;
    }

    QVariant Column(const QString& column, const QString& call, const QString& ts) {
        // A column name cannot be bound as a parameter, so it is joined into the text and must be
        // a real ZUZOR column. The call and timestamp are bound.
        return db->Scalar(QStringLiteral("select ") + column + QStringLiteral(" from ZUZOR where Call = ? and TS = ?"),
                          {call, ts});
    }

    std::unique_ptr<Station> station;
    std::shared_ptr<TestRules> rules;
    std::shared_ptr<Contest> contest;
    std::shared_ptr<ContestInstance> log;
    QStringList journal;
    QStringList scored;
    QStringList loggedEvents;
    bool hasScore = true;
    bool addGivesRow = true;
    int rebuilds = 0;
};

}  // namespace ContactTest
