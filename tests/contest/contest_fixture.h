#pragma once
// A program state with a station, a fresh log database, a current contest and a current log,
// and a fake contact-like object for the dupe and multiplier members.

#include <QDateTime>
#include <QString>
#include <memory>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/contest_rules_base.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "logdb/template_database.h"
#include "tests/support/program_state_fixture.h"

namespace ContestTest {

// A spot-like record: only the call, the country prefix and the continent are held.
class FakeFields : public ContactFields {
public:
    explicit FakeFields(QString call = {}) : m_call(std::move(call)) {}
    QString CallSign() const override { return m_call; }
    void SetCallSign(const QString& v) override { m_call = v; }
    QString CountryPrefix() const override { return m_prefix; }
    void SetCountryPrefix(const QString& v) override { m_prefix = v; }
    QString Continent() const override { return m_continent; }
    void SetContinent(const QString& v) override { m_continent = v; }

private:
    QString m_call, m_prefix, m_continent;
};

class ContestStateTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        DBInterface::CloseLogDatabaseHandles();
        DBInterface::gDatabaseName = DataFile("ham.db");
        DBInterface::CreateTemplateDatabase(DBInterface::gDatabaseName);
        db = DBInterface::Database::Open(DBInterface::gDatabaseName);
        DBInterface::gLogDatabase = db;
        DBInterface::gLogDatabaseRef = db;
        station = std::make_unique<Station>();
        gStation = station.get();
        contest = std::make_shared<Contest>();
        log = std::make_shared<ContestInstance>();
        station->SetCurrentContest(contest);
        station->SetCurrentContestInstance(log);
    }
    void TearDown() override {
        Contest::SetFactory({});
        gStation = nullptr;
        station.reset();
        contest.reset();
        log.reset();
        db.reset();
        DBInterface::CloseLogDatabaseHandles();
        ProgramStateTest::TearDown();
    }

    // Loads the contest of that name from table Contest into the current contest.
    void LoadContest(const QString& name) {
        auto rs = db->OpenRecordset(QStringLiteral("select * from Contest where Name = ?"), {name});
        ASSERT_FALSE(rs.Eof()) << name.toStdString();
        contest->FromRow(rs);
    }

    // A Contest row with the given Cabrillo version, loaded as the current contest.
    void UseContest(const QString& name, const QString& cabrilloVersion) {
        db->Execute(QStringLiteral("delete from Contest where Name = ?"), {name});
        db->Execute(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, "
                                   "Multiplier1Name, Multiplier2Name, Multiplier3Name, Period, PointsPerContact, "
                                   "CabrilloVersion) values (?, ?, ?, 'CW', 2, 'CountryPrefix', 'n/a', 'N/A', 2, 1, ?)"),
                    {name, name + QStringLiteral(" Contest"), name, cabrilloVersion});
        LoadContest(name);
    }

    std::shared_ptr<DBInterface::Database> db;
    std::unique_ptr<Station> station;
    std::shared_ptr<Contest> contest;
    std::shared_ptr<ContestInstance> log;
};

}  // namespace ContestTest
