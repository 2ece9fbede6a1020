#pragma once
// Runs a contest's rules over a small table of contacts, the way the logger does: the
// contest is registered and loaded from its row of table Contest, each contact goes through
// the space bar, the exchange change, the error check, the points and the multiplier tests and
// is written into a real log; at the end the log's totals are compared.
//
// The table, one item per line ("#" starts a comment); "me" before "contest" when the
// registration depends on the own station:
//   contest CQWWCW
//   me DL1ABC cq=14 itu=28 state=MA sent=14 category=SINGLE-OP mode=CW grid=JO62
//   lookup 48S14P MA=MA ONT=ON              (Lookup rows: abbreviation=key)
//   qso 00:01 | 14025 | CW | K1XX | ZN=5 Sect=MA | 3 | 110 | error text
//       time (HH:MM on the contest Saturday, or "yyyy-MM-dd HH:MM"), kHz, mode, call, the
//       received exchange, expected points, multiplier flags m1 m2 m3 ("D" for a dupe), and
//       the expected error (the contact is then refused and not logged). In the exchange,
//       ZN, Sect, Exchange1 and GridSquare are typed into their boxes (the space bar fills empty ones);
//       the others (NR, Power, RCV, SNT, SentNR, Name, MiscText) are set on the contact.
//   cab 14 / 05                             the last contact's sent / received exchange
//   cab99 "DL1ABC        599 28    ..."     the last contact's Cabrillo tail
//   total points=3 m1=1 m2=1 m3=0 score=6   sums over the log, and ComputeScore of them

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

#include "station/station.h"
#include "tests/logdb/logdb_fixture.h"
#include "tests/support/fake_log_window.h"

class Contest;
class ContestInstance;
class Station;
class Contact;

namespace DxRulesTest {

class RulesHarness : public LogDbTest::LogDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a whole table; every mismatch is a test failure naming its line.
    void Run(const QString& table);

    // Loads a contest by its registered name through the factory and table Contest.
    void LoadContest(const QString& name);
    // Loads every contest of the factory's table whose class is built, in the table's order
    // (a QSO party as Delaware's, the log's mode category the contest's), and hands each name
    // to `each`; the number loaded. Stops at a contest that cannot be loaded.
    int LoadEachBuiltContest(const std::function<void(const QString& name)>& each);
    // The look-ups' countries: the worldwide test file and these files of
    // tests/contests_regional/fixtures after it.
    static void UseCountryFixtures(std::initializer_list<const char*> regionalFiles);
    // The shipped region lists of data/, as a new data folder imports them.
    static void ImportShippedSectionLists();
    // Sets the own station and log ("me" line without the leading word).
    void SetMe(const QString& spec);
    void AddLookup(const QString& type, const QString& abbreviation, const QString& key);
    // A new contact of the current log.
    std::shared_ptr<Contact> Make(const QString& call, const QString& when, double kHz, const QString& mode);

    std::unique_ptr<Station> station;
    // The Log window as the rules look into it: no earlier values unless a test gives them.
    TestSupport::FakeLogWindow logWindow;
    std::shared_ptr<Contest> contest;
    std::shared_ptr<ContestInstance> log;
    QDateTime saturday;
};

}  // namespace DxRulesTest
