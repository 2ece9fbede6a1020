// A station at sea or in the air (/MM, /AM) is in no country, province or district: the rules
// that ask "is this a station of ..." (who may be worked, points, districts) answer no for it,
// whatever its call's prefix says. Beside it the home side's own country: SP DX from Poland
// counts no Polish country, and the RSGB 80 m championship scores nothing for a contact
// between two stations outside the UK.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "logdb/contact.h"
#include "logdb/dupe_mult_queries.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class OffLandStationsTest : public DxRulesTest::RulesHarness {};

struct OffLandCase {
    const char* contest;
    const char* me;
    const char* call;
    int workable;  // -1: not asked
    int points;    // -1: not asked
    int mult;      // whether the contact stands for a new multiplier of any kind; -1: not asked
};

TEST_F(OffLandStationsTest, AStationAtSeaIsOfNoCountryForWhoMayBeWorkedPointsAndDistricts) {
    const OffLandCase cases[] = {
        // SP DX from England: Polish stations only, 3 points and their province.
        {"SPDX", "G4ZZP", "SP5ABC", 1, 3, 1},
        {"SPDX", "G4ZZP", "SP5ABC/MM", 0, 0, 0},
        {"SPDX", "G4ZZP", "SP5ABC/AM", 0, 0, 0},
        // SP DX from Poland: Poland gives no points and no country; a ship off Poland is no
        // Polish station but counts no country either.
        {"SPDX", "SP5ZZZ", "DL1ABC", 1, 1, 1},
        {"SPDX", "SP5ZZZ", "SP6XYZ", 1, 0, 0},
        {"SPDX", "SP5ZZZ", "SP5ABC/MM", 1, 1, 0},
        // RSGB 80 m club championship from outside the UK: UK stations only.
        {"RSGB80MCC", "DL1ABC", "G4ABC", 1, 1, -1},
        {"RSGB80MCC", "DL1ABC", "G4ABC/MM", 0, 0, -1},
        {"RSGB80MCC", "DL1ABC", "F5ABC", 0, 0, -1},
        {"RSGB80MCC", "G4ZZP", "F5ABC", 1, 1, -1},
        // WAG from abroad: German stations only.
        {"WAG", "G4ZZP", "DL1ABC", 1, -1, -1},
        {"WAG", "G4ZZP", "DL1ABC/MM", 0, -1, -1},
        // RAC: a Canadian station 10 points and its province, any other 2 and no province.
        {"RAC", "DL1ABC", "VE3ABC", -1, 10, 1},
        {"RAC", "DL1ABC", "VE3ABC/MM", -1, 2, 0},
        // Contests of one country's stations: a ship is none of them.
        {"HELVETIA", "DL1ABC", "HB9ABC", 1, -1, -1},
        {"HELVETIA", "DL1ABC", "HB9ABC/MM", 0, -1, -1},
        {"PABEKERCW", "PA3ZZZ", "PA3ABC", 1, -1, -1},
        {"PABEKERCW", "PA3ZZZ", "PA3ABC/AM", 0, -1, -1},
        {"JADOMESTIC", "JA1ZZZ", "JA1ABC", 1, -1, -1},
        {"JADOMESTIC", "JA1ZZZ", "JA1ABC/MM", 0, -1, -1},
        {"RFCHAMPCW", "UA3ZZZ", "UA3ABC", 1, -1, -1},
        {"RFCHAMPCW", "UA3ZZZ", "UA3ABC/MM", 0, -1, -1},
        {"NRAUCW", "SM5ZZZ", "SM5ABC", 1, -1, -1},
        {"NRAUCW", "SM5ZZZ", "SM5ABC/MM", 0, -1, -1},
        // Russian DX: a Russian station 10 points, the own country 2, the own continent 3; a
        // plane over Russia or over the own country is neither.
        {"RUSSIANDX", "DL1ABC", "UA3ABC", -1, 10, -1},
        {"RUSSIANDX", "DL1ABC", "UA3ABC/AM", -1, 3, -1},
        {"RUSSIANDX", "DL1ABC", "DL2ABC/AM", -1, 3, -1},
        // The Commonwealth contest: Commonwealth stations only.
        {"RSGBBERU", "G4ZZP", "VE3ABC", 1, -1, -1},
        {"RSGBBERU", "G4ZZP", "VE3ABC/MM", 0, -1, -1},
        // The call-area contests: a ship gives no call area, nor the country instead.
        {"JARTSWWRTY", "DL1ABC", "W1ABC", -1, -1, 1},
        {"JARTSWWRTY", "DL1ABC", "W1ABC/MM", -1, -1, 0},
        // CQ WPX on 80 m: the own country's station at sea counts as another country's.
        {"CQWPXCW", "DL1ABC", "DL2ABC/MM", -1, 2, -1},
    };
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    for (const OffLandCase& k : cases) {
        const QString name = QString::fromLatin1(k.contest);
        SCOPED_TRACE(name.toStdString() + " from " + k.me + ": " + k.call);
        db->Execute(QStringLiteral("delete from ZUZOR"));
        log->SetModeCategory(QString());
        SetMe(QString::fromLatin1(k.me) + QStringLiteral(" cq=15 itu=28 state=- sent=001"));
        LoadContest(name);
        if (::testing::Test::HasFatalFailure()) return;
        // In a mode the contest takes: an RTTY contest counts no CW contact.
        const QString mode = contest->Mode().toUpper() == QLatin1String("RTTY") ? QStringLiteral("RTTY") : QStringLiteral("CW");
        auto c = Make(QString::fromLatin1(k.call), QStringLiteral("12:00"), 3550, mode);
        QLineEdit exchange(QStringLiteral("M")), section(QStringLiteral("M")), zone, grid;
        contest->SpacePressed(*c, false, &exchange, &section, &zone, &grid);
        c->SetNR(5);
        c->SetSect(QStringLiteral("M"));
        c->SetExchange1(QStringLiteral("M"));
        contest->Exchange1Changed(*c, &exchange);
        c->SetSect(QStringLiteral("M"));
        if (k.workable >= 0) EXPECT_EQ(contest->contestobj()->IsWorkable(*c), k.workable == 1);
        if (k.points >= 0) EXPECT_EQ(contest->ComputePoints(*c), k.points);
        if (k.mult >= 0) {
            // The kinds the contest counts, as the logging step asks them.
            const int kinds = contest->Nummults();
            const bool mult = DBInterface::IsMultiplier(*c) || (kinds > 1 && DBInterface::IsMultiplierTwo(*c)) ||
                              (kinds > 2 && DBInterface::IsMultiplierThree(*c));
            EXPECT_EQ(mult, k.mult == 1);
        }
    }
}

}  // namespace
