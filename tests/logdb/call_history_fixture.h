/*
 * Gives call history tests a fresh log database, a global station and a contest that can be
 * changed in the middle of a test. SetUp chooses CQWWCW, and a test that needs another contest
 * calls UseContest, which swaps in new rules. Row and Dump turn table rows into text, so that a
 * whole table can be compared as a list of strings.
 */
#pragma once
// A log database with a current contest whose name, multiplier list and section ADIF name
// each test chooses, and helpers to read table CallHist back.

#include <QStringList>
#include <memory>

#include "contest/contest.h"
#include "contest/contest_rules_base.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/exchange_lookups.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/lookup_rows.h"

namespace CallHistoryTest {

// Returns whatever the test has put in its two fields; UseContest fills them.
class Rules : public ContestRulesBase {
public:
    QString multWindowType, sectionADIFName;
    QString MultWindowType() const override { return multWindowType; }
    QString SectionADIFName() override { return sectionADIFName; }
};

class Fixture : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override {
        LogDatabaseTest::SetUp();
        // Lookups remembered from an earlier test's database must not answer for this one.
        TovoLoggerCommon::ClearExchangeLookupMemos();
        gStation = &station;
        UseContest("CQWWCW");
    }
    void TearDown() override {
        gStation = nullptr;
        LogDatabaseTest::TearDown();
    }

    // The new contest replaces the station's current one. The fixture keeps the rules as well, so
    // a test can alter their fields afterwards.
    void UseContest(const QString& name, const QString& multWindowType = {}, const QString& sectionADIFName = {}) {
        auto contest = std::make_shared<Contest>();
        contest->Setname(name);
        rules = std::make_shared<Rules>();
        rules->multWindowType = multWindowType;
        rules->sectionADIFName = sectionADIFName;
        contest->Setcontestobj(rules);
        station.SetCurrentContest(contest);
    }

    // The row of a call as "Call|Locator1|Locator2|Name|CK|Sect|State|BirthDate|Exchange1|
    // MiscText|UserText|LastUpdateNote", Null as "~"; "" when there is none.
    QString Row(const QString& call) {
        auto rs = db->OpenRecordset("select * from CallHist where Call = ?", DBInterface::RecordsetKind::Snapshot, {call});
        if (rs.Eof()) return {};
        return RowText(rs, true);
    }
    static QString RowText(const DBInterface::Recordset& rs, bool withNote) {
        QStringList parts;
        for (const char* c : {"Call", "Locator1", "Locator2", "Name", "CK", "Sect", "State", "BirthDate", "Exchange1",
                              "MiscText", "UserText", "LastUpdateNote"}) {
            // Dump leaves the note out, so rows with equal data compare equal however they were
            // written.
            if (!withNote && QLatin1String(c) == QLatin1String("LastUpdateNote")) continue;
            const QVariant v = rs.Field(c);
            parts << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        return parts.join('|');
    }
    // Every row in table order, notes left out.
    QStringList Dump() {
        QStringList rows;
        // Ordering by rowid gives the order of insertion after an import, which tests compare with
        // the order of the file.
        auto rs = db->OpenRecordset("select * from CallHist order by rowid", DBInterface::RecordsetKind::Snapshot);
        for (; !rs.Eof(); rs.MoveNext()) rows << RowText(rs, false);
        return rows;
    }

    Station station;
    std::shared_ptr<Rules> rules;
};

}  // namespace CallHistoryTest
