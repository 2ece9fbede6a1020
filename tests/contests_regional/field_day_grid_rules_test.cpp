// Field Day, the ARRL and CQ VHF contests, the grid contest and the 160 m distance contest
// beside the log: class and section checks, the space bar's section, points by mode, band
// and distance, the power weights, grid checks, contest periods and the condition texts
// that carry a typed or spotted grid.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/i_contest.h"
#include "contests/regional/c_arrl_vhf.h"
#include "contests/regional/c_brevant.h"
#include "contests/regional/c_fd.h"
#include "contests/regional/c_tara_grid.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/country_file.h"
#include "logdb/packet_spot.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// fromString reads the text as local time. setTimeSpec then relabels the same clock time as UTC
// without shifting it, so the result does not depend on the time zone of the machine; a conversion
// with toUTC would move the hours.
QDateTime FieldDayGridAt(const char* text) {
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// The worldwide test countries and a few North American ones the rules name.
class FieldDayGridRulesTest : public DxRulesTest::RulesHarness {
protected:
    // The country file is added before InitCountry, so that it works on the full set of countries.
    // The log's start date is the opening of Field Day 2026, and the contacts made by Worked fall
    // an hour and a half into it.
    void SetUp() override {
        RulesHarness::SetUp();
        UseCountryFixtures({"north_america.dat"});
        station->InitCountry();
        log->SetStartDate(FieldDayGridAt("2026-06-27 18:00"));
    }
    // Each call loads the contest anew and hands out the object of that load. The tests take a new
    // reference after every load and use none from before it.
    IContest& Rules(const QString& name) {
        LoadContest(name);
        return *contest->contestobj();
    }
    // Only the object is made here. The tests set the exchange fields themselves and ask the rules
    // directly, so nothing has to be in the log first.
    std::shared_ptr<Contact> Worked(const QString& call, double kHz = 7025, const QString& mode = QStringLiteral("CW")) {
        return Make(call, QStringLiteral("19:30"), kHz, mode);
    }
};

// Each row goes the operator's way: the space bar may fill the section box, then class and section
// are put into the contact, and then the contact is checked.
TEST_F(FieldDayGridRulesTest, FieldDayChecksClassAndSection) {
    // ZZ and DX are left out of this list on purpose of the table below: K1AA is refused with
    // either one, while DL1AA gets through with DX. VE7 finds BC through the second lookup.
    for (const char* section : {"CT", "EMA", "PR", "AK", "PAC", "BC"}) AddLookup("SECTION", section, section);
    AddLookup("ARRL8VE", "VE7", "BC");
    SetMe(QStringLiteral("W1AW state=CT sent=2A_CT"));
    IContest& fd = Rules(QStringLiteral("FD"));
    const struct {
        const char* call;
        const char* fieldDayClass;
        const char* section;  // typed; empty: the space bar's
        const char* error;
        const char* sectionAfter;
    } cases[] = {
        {"K1AA", "2A", "CT", "", "CT"},
        {"K1AA", "12F", "EMA", "", "EMA"},
        {"K1AA", "0A", "CT", "Missing/Invalid Class", "CT"},
        {"K1AA", "A", "CT", "Missing/Invalid Class", "CT"},
        {"K1AA", "2G", "CT", "Missing/Invalid Class", "CT"},
        {"K1AA", "XA", "CT", "Missing/Invalid Class", "CT"},
        {"K1AA", "2A", "ZZ", "Missing/Invalid Section", "ZZ"},
        // a home station's section is no DX
        {"K1AA", "2A", "DX", "Missing/Invalid Section", "DX"},
        // abroad: the section DX lets any class of two characters through
        {"DL1AA", "1Z", "", "", "DX"},
        {"DL1AA", "A", "DX", "Missing/Invalid Class", "DX"},
        // the space bar's sections
        {"KL7AA", "1B", "", "", "AK"},
        {"KP4AA", "1B", "", "", "PR"},
        {"KH6AA", "1B", "", "", "PAC"},
        {"VE7AA", "1B", "", "", "BC"},
        // VE3 is left to the operator
        {"VE3AA", "1B", "", "Missing/Invalid Section", ""},
        {"K1AA", "1B", "", "Missing/Invalid Section", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.fieldDayClass + " " + c.section);
        auto contact = Worked(QString::fromLatin1(c.call));
        QLineEdit exchange, section(QString::fromLatin1(c.section)), zone, grid;
        // A typed section goes into the box before the key is pressed, so these rows also show
        // that the key leaves it alone.
        fd.SpacePressed(*contact, false, &exchange, &section, &zone, &grid);
        contact->SetExchange1(QString::fromLatin1(c.fieldDayClass));
        contact->SetSect(section.text());
        EXPECT_EQ(fd.QsoErrorString(*contact), QString::fromLatin1(c.error));
        // The section is read back after the check, which would show a check that changed the
        // contact.
        EXPECT_EQ(contact->Sect(), QString::fromLatin1(c.sectionAfter));
    }
    // a section already in the box stays
    auto alaska = Worked(QStringLiteral("KL7AA"));
    QLineEdit exchange, section(QStringLiteral("CT")), zone, grid;
    fd.SpacePressed(*alaska, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(section.text(), QStringLiteral("CT"));
    // With neither class nor section set, the received exchange is three blanks and not an empty
    // string.
    EXPECT_EQ(fd.RcvdExch(*Worked(QStringLiteral("K1AA"))), QStringLiteral("   "));
}

// The points turn on the mode and on the class letters of both stations. Zero needs a D on both
// sides, in either case of letter: 2D with 1D gives 0, but 2A with 1D and 2D with 1E give the full
// 2 in CW.
TEST_F(FieldDayGridRulesTest, FieldDayPointsByModeAndScoreByPower) {
    const struct {
        const char* sent;
        const char* received;
        const char* mode;
        int points;
    } cases[] = {
        {"2A CT", "1D", "CW", 2},   {"2A CT", "1D", "USB", 1}, {"2A CT", "1D", "LSB", 1}, {"2A CT", "3A", "FM", 1},
        {"2A CT", "3A", "RTTY", 2}, {"2A CT", "3A", "PSK31", 2}, {"2A CT", "3A", "AM", 1},
        // two home stations
        {"2D CT", "1D", "CW", 0},   {"2d CT", "1d", "USB", 0}, {"2D CT", "1E", "CW", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sent) + " " + c.received + " " + c.mode);
        // SetMe splits its text at blanks, so the blank inside the exchange is written as an
        // underscore.
        SetMe(QStringLiteral("W1AW sent=") + QString::fromLatin1(c.sent).replace(' ', '_'));
        IContest& fd = Rules(QStringLiteral("FD"));
        auto contact = Worked(QStringLiteral("K1AA"), 14025, QString::fromLatin1(c.mode));
        contact->SetExchange1(QString::fromLatin1(c.received));
        EXPECT_EQ(fd.ComputePoints(*contact), c.points);
    }
    IContest& fd = Rules(QStringLiteral("FD"));
    const struct {
        const char* power;
        // The factors are 1, 2 and 5: ten points become 10, 20 and 50. An empty or unknown
        // category scores 0. The multiplier counts passed in are all zero and must not wipe out
        // the score.
        double score;
    } powers[] = {{"HIGH", 10}, {"LOW", 20}, {"QRP", 50}, {"MEDIUM", 0}, {"", 0}};
    for (const auto& p : powers) {
        log->SetPowerCategory(QString::fromLatin1(p.power));
        EXPECT_EQ(fd.ComputeScore(10, 0, 0, 0), p.score) << p.power;
    }
    // The last row of the first table left the station sending 2D, so the exchange is set back
    // before it is compared.
    SetMe(QStringLiteral("W1AW sent=2A_CT"));
    EXPECT_EQ(fd.SentExch(*Worked(QStringLiteral("K1AA"))), QStringLiteral("2A     CT"));
    EXPECT_EQ(fd.DigitalModeSqlString(*Worked(QStringLiteral("K1AA"), 14025, QStringLiteral("CW"))),
              QStringLiteral(" and Mode = 'CW'"));
    // The digital modes form one group, so a station worked in RTTY is a dupe in PSK31, while CW
    // stands alone. The text begins with "and" because it is added to a condition already begun.
    EXPECT_EQ(fd.DigitalModeSqlString(*Worked(QStringLiteral("K1AA"), 14080, QStringLiteral("RTTY"))),
              QStringLiteral(" and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')"));
    // The date given is the Sunday. Both calls find the Saturday before it by themselves, and the
    // period lasts 27 hours.
    EXPECT_EQ(fd.StartOfContest(FieldDayGridAt("2026-06-28 10:00")), FieldDayGridAt("2026-06-27 18:00"));
    EXPECT_EQ(fd.EndOfContest(FieldDayGridAt("2026-06-28 10:00")), FieldDayGridAt("2026-06-28 21:00"));
}

// The five figures of a row follow the order of the contests array, so a contest added or moved
// there needs its column moved too. The odd frequencies sit at the edges of the bands.
TEST_F(FieldDayGridRulesTest, VhfPointsGoByBandAndContest) {
    const char* contests[] = {"CQWWVHF", "ARRLVHFJUN", "ARRLVHFSEP", "ARRLVHFJAN", "ARRLUHFAUG"};
    const struct {
        double kHz;
        // August is the strictest column: 1300000 kHz gives 0 where June gives 3, and its 12
        // points begin at 2299999.99, a hundredth of a kHz after a 0. At that same frequency the
        // June figure is still 3. A negative frequency gives 0 everywhere.
        int points[5];
    } cases[] = {
        {50100, {1, 1, 1, 1, 0}},        {53999.99, {1, 1, 1, 1, 0}},     {144200, {2, 1, 1, 1, 0}},
        {222100, {0, 2, 2, 2, 3}},       {432100, {0, 2, 2, 2, 3}},       {449999.99, {0, 2, 2, 2, 3}},
        {903000, {0, 3, 3, 4, 6}},       {1296100, {0, 3, 3, 4, 6}},      {1300000, {0, 3, 3, 4, 0}},
        {2299999.98, {0, 3, 3, 4, 0}},   {2299999.99, {0, 3, 3, 4, 12}},  {2304100, {0, 4, 4, 8, 12}},
        {10368100, {0, 4, 4, 8, 12}},    {-50100, {0, 0, 0, 0, 0}},
    };
    for (int i = 0; i < 5; ++i) {
        IContest& vhf = Rules(QString::fromLatin1(contests[i]));
        for (const auto& c : cases) {
            auto contact = Worked(QStringLiteral("K1AA"), c.kHz, QStringLiteral("USB"));
            EXPECT_EQ(vhf.ComputePoints(*contact), c.points[i]) << contests[i] << " " << c.kHz << " kHz";
        }
    }
}

// When several tests fail, the later message replaces the earlier one. 1NA1 fails in its first
// pair and again in its second, and the second is reported; F1311A fails in its first and last
// pairs, and the last is reported. Within a pair, a character that is no letter outweighs a letter
// out of range: S131 gets the alpha message, not the A to R one.
TEST_F(FieldDayGridRulesTest, VhfGridChecksReportTheLastFailingTest) {
    IContest& vhf = Rules(QStringLiteral("ARRLVHFJUN"));
    const struct {
        const char* grid;
        const char* error;
    } cases[] = {
        {"FN31", ""},
        {"FN31PR", ""},
        {"FN3", "4 or 6 digit grid required!"},
        {"FN31P", "4 or 6 digit grid required!"},
        {"", "4 or 6 digit grid required!"},
        {"1N31", "1st 2 chars of grid must be alpha"},
        {"F/31", "1st 2 chars of grid must be alpha"},
        // letters past the field letters A to R
        {"ZZ99", "1st 2 chars of grid must be letters A to R"},
        {"SA10", "1st 2 chars of grid must be letters A to R"},
        {"RR99", ""},
        {"S131", "1st 2 chars of grid must be alpha"},
        // subsquare letters run A to X
        {"FN42AY", "last 2 chars of grid must be letters A to X"},
        {"FN42ZA", "last 2 chars of grid must be letters A to X"},
        {"FN42XX", ""},
        {"FN42Y1", "last 2 chars of grid must be alpha"},
        {"FNA1", "2nd 2 chars of grid must be numeric"},
        // the last failing test wins
        {"1NA1", "2nd 2 chars of grid must be numeric"},
        {"F1311A", "last 2 chars of grid must be alpha"},
        {"FN31P1", "last 2 chars of grid must be alpha"},
    };
    for (const auto& c : cases) {
        auto contact = Worked(QStringLiteral("K1AA"), 50125, QStringLiteral("USB"));
        contact->SetGridSquare(QString::fromLatin1(c.grid));
        EXPECT_EQ(vhf.QsoErrorString(*contact), QString::fromLatin1(c.error)) << c.grid;
    }
}

// Grids are compared by their first four characters, both for multipliers and for dupes.
TEST_F(FieldDayGridRulesTest, VhfGridsCountBySquareAndTheirWildcardsMatchOnlyThemselves) {
    SetMe(QStringLiteral("W1AW grid=FN31pr sent=FN31"));
    LoadContest(QStringLiteral("ARRLVHFJUN"));
    IContest& vhf = *contest->contestobj();
    auto contact = Worked(QStringLiteral("K1AA"), 50125, QStringLiteral("USB"));
    contact->SetGridSquare(QStringLiteral("F%_1PR"));
    // The grid is cut to F%_1 and its own % and _ are escaped, then a bare % is added to take in
    // any subsquare. The backslashes are doubled for C++ only; the SQL text has one before each
    // sign.
    EXPECT_EQ(vhf.MultSqlString(*contact), QStringLiteral("GridSquare like 'F\\%\\_1%' escape '\\'"));
    contact->SetGridSquare(QStringLiteral("FN'1"));
    // Dupes use an exact comparison of four characters, so here only the quote needs doubling.
    EXPECT_EQ(vhf.DupeSqlString(*contact), QStringLiteral(" and left(GridSquare,4) = 'FN''1' "));
    contact->SetGridSquare(QStringLiteral("FN42AB"));
    EXPECT_EQ(vhf.DupeSqlString(*contact), QStringLiteral(" and left(GridSquare,4) = 'FN42' "));
    // The line carries the square alone, FN42 for FN42AB, and ends with a blank that the
    // comparison includes.
    EXPECT_EQ(vhf.CabrilloString(*contact), QStringLiteral("W1AW              FN31   K1AA              FN42 "));
    EXPECT_EQ(vhf.SentExch(*contact), QStringLiteral("FN31"));
    // The starts: Saturday 19:00 UTC in January, 18:00 otherwise; a Friday belongs to the week before.
    const struct {
        const char* name;
        const char* date;
        const char* start;
        const char* end;
    } periods[] = {
        {"ARRLVHFJAN", "2026-01-17 10:00", "2026-01-17 19:00", "2026-01-19 03:59"},
        {"ARRLVHFJUN", "2026-06-13 10:00", "2026-06-13 18:00", "2026-06-15 03:00"},
        {"ARRLVHFJUN", "2026-06-12 10:00", "2026-06-06 18:00", "2026-06-08 03:00"},
        {"ARRLVHFSEP", "2026-09-13 10:00", "2026-09-12 18:00", "2026-09-14 03:00"},
        {"CQWWVHF", "2026-07-18 10:00", "2026-07-18 18:00", "2026-07-19 21:00"},
        {"ARRLUHFAUG", "2026-08-01 10:00", "2026-08-01 18:00", "2026-08-02 18:00"},
    };
    // Start and end are both asked with the same raw date, not with the start just found. A
    // Saturday morning before the opening hour already belongs to that day's contest. The January
    // period ends at 03:59, one minute short of 33 hours, while June and September run the full
    // 33.
    for (const auto& p : periods) {
        IContest& rules = Rules(QString::fromLatin1(p.name));
        EXPECT_EQ(rules.StartOfContest(FieldDayGridAt(p.date)), FieldDayGridAt(p.start)) << p.name << " " << p.date;
        EXPECT_EQ(rules.EndOfContest(FieldDayGridAt(p.date)), FieldDayGridAt(p.end)) << p.name << " " << p.date;
    }
}

// Unlike the VHF contests, a Friday counts here as the day of the start, even at 10:00, nine hours
// before it.
TEST_F(FieldDayGridRulesTest, TheGridContestStartsOnItsFriday) {
    SetMe(QStringLiteral("W1AW grid=FN31pr sent=FN31"));
    IContest& tara = Rules(QStringLiteral("TARAGRID"));
    const struct {
        const char* date;
        const char* start;
    } cases[] = {
        {"2026-03-07 10:00", "2026-03-06 19:00"},  // Saturday
        {"2026-03-08 10:00", "2026-03-06 19:00"},  // Sunday
        {"2026-03-06 10:00", "2026-03-06 19:00"},  // the Friday itself, not the week before
        {"2026-03-05 10:00", "2026-02-27 19:00"},  // Thursday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tara.StartOfContest(FieldDayGridAt(c.date)), FieldDayGridAt(c.start)) << c.date;
        // 33 hours from Friday 19:00 end on Sunday at 04:00. Sunday 10:00 is therefore past the
        // end and still belongs to that weekend.
        EXPECT_EQ(tara.EndOfContest(FieldDayGridAt(c.date)), FieldDayGridAt(c.start).addSecs(33 * 3600)) << c.date;
    }
    auto contact = Worked(QStringLiteral("K1AA"), 14080, QStringLiteral("RTTY"));
    contact->Setname(QStringLiteral("BOB"));
    contact->SetGridSquare(QStringLiteral("FN'2"));
    // The multiplier is compared with the whole grid and not by its beginning. That fits the check
    // below, which refuses a six-character grid such as FN42AB.
    EXPECT_EQ(tara.MultSqlString(*contact), QStringLiteral("GridSquare = 'FN''2'"));
    contact->SetGridSquare(QStringLiteral("FN42"));
    EXPECT_EQ(tara.QsoErrorString(*contact), QString());
    EXPECT_EQ(tara.CabrilloString(*contact), QStringLiteral("W1AW          FN31           K1AA          BOB FN42       "));
    contact->SetGridSquare(QStringLiteral("FN42AB"));
    EXPECT_FALSE(tara.QsoErrorString(*contact).isEmpty());
    contact->SetGridSquare(QStringLiteral("SS42"));
    EXPECT_FALSE(tara.QsoErrorString(*contact).isEmpty());
}

TEST_F(FieldDayGridRulesTest, TheDistanceContestCountsStartedSteps) {
    // A point for each started 500 km, the kilometres rounded first (a half to the even one).
    const struct {
        double km;
        int points;
    } steps[] = {{0, 1}, {499, 1}, {499.4, 1}, {499.5, 2}, {500, 2}, {999.4, 2}, {1000, 3}, {5392.9, 11}};
    // The rounded distance is divided by 500 without remainder and one is added: 499.4 becomes 499
    // and gives 1, 499.5 goes to the even 500 and gives 2, 5392.9 becomes 5393 and gives 10 + 1.
    // Distance zero still earns a point.
    for (const auto& s : steps) EXPECT_EQ(CBrevant::DistancePoints(s.km), s.points) << s.km;

    SetMe(QStringLiteral("W1AW grid=FN31"));
    IContest& brevant = Rules(QStringLiteral("BREVANT"));
    // geod on the sphere: FN31-FN42 199 km, FN31-EN61 1165 km, FN31-EM12 2344 km
    const struct {
        const char* grid;
        const char* power;
        int points;
    } cases[] = {
        {"FN42", "HIGH", 1}, {"EN61", "HIGH", 3}, {"EM12", "HIGH", 5},
        {"FN42", "LOW", 2},  {"EN61", "LOW", 4},  {"EM12", "LOW", 8},
        {"FN42", "QRP", 3},  {"EN61", "QRP", 9},  {"EM12", "QRP", 15},
        {"EN61", "", 0},     {"EN61", "MEDIUM", 0},
    };
    // The factor for power is applied to the points of the distance: EN61 is worth 3, which at low
    // power is 4.5 and goes to the even 4, while EM12 with 5 gives 7.5 and goes to 8. An empty or
    // unknown category brings the contact to 0.
    for (const auto& c : cases) {
        log->SetPowerCategory(QString::fromLatin1(c.power));
        auto contact = Worked(QStringLiteral("K1AA"), 1825, QStringLiteral("CW"));
        contact->SetGridSquare(QString::fromLatin1(c.grid));
        EXPECT_EQ(brevant.ComputePoints(*contact), c.points) << c.grid << " " << c.power;
    }
    // One message covers every bad grid, whether it is out of range, too short, empty or has a
    // digit among its letters.
    for (const char* bad : {"SS00", "FN3", "", "F131"}) {
        auto contact = Worked(QStringLiteral("K1AA"), 1825, QStringLiteral("CW"));
        contact->SetGridSquare(QString::fromLatin1(bad));
        EXPECT_EQ(brevant.QsoErrorString(*contact), QStringLiteral("Grid range is: AA00 - RR99")) << bad;
    }
    // only 160 m is worked: a spot on 3.5 MHz or higher is not
    const struct {
        double kHz;
        bool workable;
    } spots[] = {{1810, true}, {1999, true}, {3500, false}, {3510, false}, {7025, false}};
    for (const auto& s : spots) {
        PacketSpot spot;
        spot.SetCallSign(QStringLiteral("K1AA"));
        spot.SetFreq(s.kHz);
        // This is the form of IsWorkable that takes a spot, and it has only the call and the
        // frequency in kHz to go by.
        EXPECT_EQ(brevant.IsWorkable(spot), s.workable) << s.kHz;
    }
    EXPECT_EQ(brevant.DefaultContestExchange(*log), QStringLiteral("FN31"));
    // The station's grid is cleared only after the distance rows, which are measured from FN31.
    // Without a grid the proposed exchange is a prompt for the operator.
    station->SetGridSquare(QString());
    EXPECT_EQ(brevant.DefaultContestExchange(*log), QStringLiteral("4 digit Grid"));
    EXPECT_EQ(brevant.StartOfContest(FieldDayGridAt("2026-12-06 10:00")), FieldDayGridAt("2026-12-05 15:00"));
    EXPECT_EQ(brevant.EndOfContest(FieldDayGridAt("2026-12-06 10:00")), FieldDayGridAt("2026-12-06 15:00"));
}

// Five rows are logged and four of them score. The multipliers are FN31 on 6 m, FN31 on 2 m and
// FN32 on 2 m, so 4 x 3 = 12; the last row is refused for its grid and changes none of the totals.
TEST_F(FieldDayGridRulesTest, RoversAndSubsquaresOnTheLog) {
    // FN31PR then FN31AB: one square, so a dupe and one multiplier; the same grid on
    // another band counts again.
    Run(R"(
me W1AW grid=FN31pr sent=FN31
contest ARRLVHFJUN
qso 19:00 | 50125  | USB | K1AA | GridSquare=FN31PR | 1 | 100 |
qso 19:01 | 50125  | USB | K1AA | GridSquare=FN31AB | 0 | D   |
qso 19:02 | 50125  | USB | K2AA | GridSquare=FN31AB | 1 | 000 |
qso 19:03 | 144200 | USB | K2AA | GridSquare=FN31AB | 1 | 100 |
qso 19:04 | 144200 | USB | K3AA | GridSquare=FN32   | 1 | 100 |
qso 19:05 | 50125  | USB | K4AA | GridSquare=1N31   |   |     | 1st 2 chars of grid must be alpha
total points=4 m1=3 score=12
)");
}

}  // namespace
