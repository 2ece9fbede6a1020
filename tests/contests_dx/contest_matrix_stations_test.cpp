// The stations every contest treats alike, over every contest key the factory knows, each from
// a fresh log and through the doors the entry window's logging road passes: the space bar, the
// exchange check, the points, and the row written (dupe, workability, multipliers).
//  - A station the contest does not allow is logged for the record: 0 points, no multiplier,
//    and the exchange it brought takes nothing from the next station that may be worked.
//  - Where the entry window shows the zone box the zone is scored or counted: a box emptied
//    is refused with a zone message, a box holding a zone is not.
//  - The space bar guesses no region (oblast, province, state) from a prefix/call or a
//    portable call: two such calls of one country whose letters point at different regions
//    get the same boxes.
//  - A station at sea or in the air (/MM, /AM) is in no country, region or district: whatever
//    its home call's country, every contest refuses, scores and counts it alike. It counts no
//    multiplier but a zone where the contest counts zones, and its row takes nothing from a
//    later station on land of its home call's country, prefix or region.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include "contest/contest.h"
#include "contest/contest_bands_modes.h"
#include "contest/contest_instance.h"
#include "contest/log_items.h"
#include "contests/contest_factory.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "contest/i_contest.h"
#include "logdb/off_land_rows.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

// What the space bar left in the boxes, or what the operator typed there.
struct Boxes {
    QString exchange, section, zone, grid;
};

struct Logged {
    int points = -1;
    QString flags;  // m1 m2 m3, or "D" for a dupe
    QString type;   // ContactType as written
};

class ContestMatrixStations : public DxRulesTest::RulesHarness {
protected:
    // A frequency and mode on which the contest counts its contacts.
    double kHz = 14030;
    QString mode;

    void ChooseBandAndMode() {
        const QString m = contest->Mode().toUpper();
        if (m == QLatin1String("SSB") || m == QLatin1String("PHONE")) mode = QStringLiteral("USB");
        else if (m == QLatin1String("RTTY") || m == QLatin1String("DIGI") || m == QLatin1String("DIGITAL")) mode = QStringLiteral("RTTY");
        else if (m == QLatin1String("PSK")) mode = QStringLiteral("PSK63");
        else if (m.startsWith(QLatin1String("PSK"))) mode = m;
        else if (m == QLatin1String("FM")) mode = QStringLiteral("FM");
        else mode = QStringLiteral("CW");
        for (double f : {14030.0, 7030.0, 3530.0, 1830.0, 28030.0, 21030.0, 50100.0, 144100.0, 432100.0}) {
            if (!contest->BandNotCounted(f).isEmpty()) continue;
            kHz = f;
            if (mode == QLatin1String("USB") && f < 10000) mode = QStringLiteral("LSB");
            return;
        }
    }

    std::shared_ptr<Contact> New(const QString& call, const QString& when) { return Make(call, when, kHz, mode); }

    // The space bar on empty boxes, as the operator presses it after the call.
    Boxes Space(Contact& c) {
        QLineEdit exchange, section, zone, grid;
        contest->SpacePressed(c, false, &exchange, &section, &zone, &grid);
        return {exchange.text().trimmed(), section.text().trimmed(), zone.text().trimmed(), grid.text().trimmed()};
    }

    // The boxes as the operator leaves them, written into the contact as the window does.
    void Type(Contact& c, const Boxes& b) {
        QLineEdit exchange(b.exchange), section(b.section), zone(b.zone), grid(b.grid);
        contest->SpacePressed(c, false, &exchange, &section, &zone, &grid);
        exchange.setText(b.exchange);
        section.setText(b.section);
        zone.setText(b.zone);
        c.SetNR(5);
        c.SetSentNR(7);
        c.SetSect(b.section);
        c.SetZN(b.zone.toInt());
        if (!b.grid.isEmpty()) c.SetGridSquare(b.grid);
        c.SetExchange1(b.exchange);
        contest->Exchange1Changed(c, &exchange);
    }

    // The write at the end of the logging road: the points, then the row (dupe, workability,
    // multipliers), read back as stored.
    Logged Log(Contact& c) {
        c.SetPoints(contest->ComputePoints(c));
        db->Execute("insert into ContestInstance (ContestNR, ContestName) select ?, 'TEST' where not exists "
                    "(select 1 from ContestInstance where ContestNR = ?)",
                    {c.ContestNR(), c.ContestNR()});
        auto rs = db->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR = ?"), {c.ContestNR()});
        rs.AddNew();
        EXPECT_TRUE(c.ToRow(&rs, true, false, false));
        Logged l;
        auto row = db->OpenRecordset(QStringLiteral("select Points, IsMultiplier1, IsMultiplier2, IsMultiplier3, "
                                                    "ContactType from ZUZOR where ContestNR = ? and Call = ? order by TS desc"),
                                     {c.ContestNR(), c.CallSign()});
        if (row.Eof()) return l;
        l.points = row.Field(QStringLiteral("Points")).toInt();
        l.type = row.Field(QStringLiteral("ContactType")).toString();
        l.flags = l.type == QLatin1String("D") ? QStringLiteral("D")
                                               : QString::number(row.Field(QStringLiteral("IsMultiplier1")).toInt()) +
                                                     QString::number(row.Field(QStringLiteral("IsMultiplier2")).toInt()) +
                                                     QString::number(row.Field(QStringLiteral("IsMultiplier3")).toInt());
        return l;
    }

    // Rescores the log as Tools > Rescore does, and gives its rows as stored: "call points flags;".
    QString Rescored() {
        DBInterface::RescoreContacts(*contest, 0, saturday);
        QString text;
        auto rows = db->OpenRecordset(QStringLiteral("select Call, Points, IsMultiplier1, IsMultiplier2, IsMultiplier3 "
                                                     "from ZUZOR order by TS"));
        for (; !rows.Eof(); rows.MoveNext())
            text += rows.Field(QStringLiteral("Call")).toString() + QLatin1Char(' ') +
                    rows.Field(QStringLiteral("Points")).toString() + QLatin1Char(' ') +
                    rows.Field(QStringLiteral("IsMultiplier1")).toString() +
                    rows.Field(QStringLiteral("IsMultiplier2")).toString() +
                    rows.Field(QStringLiteral("IsMultiplier3")).toString() + QLatin1Char(';');
        return text;
    }

    // A new log, started on the contest Saturday.
    void FreshLog() {
        db->Execute(QStringLiteral("delete from ZUZOR"));
        log->SetStartDate(saturday);
    }

    // Every contest the factory builds, from the own station given, in the table's order.
    template <typename Each>
    int EveryContest(const QString& me, Each each) {
        SetMe(me + QStringLiteral(" cq=14 itu=28 state=- sent=001"));
        return LoadEachBuiltContest([&](const QString& name) {
            FreshLog();
            ChooseBandAndMode();
            each(name);
        });
    }
    // The same for the contests `wanted` names, each loaded as LoadEachBuiltContest does.
    template <typename Wanted, typename Each>
    void ForContests(Wanted wanted, Each each) {
        for (const SetupContests::FactoryKey& k : SetupContests::FactoryKeys()) {
            const QString name = QString::fromLatin1(k.key);
            if (!SetupContests::IsClassBuilt(QString::fromLatin1(k.className)) || !wanted(name)) continue;
            SCOPED_TRACE(name.toStdString());
            log->SetSubType(name == QLatin1String("QSOPARTY") ? QStringLiteral("DE") : QString());
            log->SetModeCategory(QString());
            LoadContest(name);
            if (HasFatalFailure()) return;
            FreshLog();
            ChooseBandAndMode();
            each(name);
        }
    }
};

// Stations of many countries and every continent, to find in each contest one it allows and
// one it does not.
const char* const kStations[] = {"EW2ABC", "UR5ABC", "DL1ABC", "SP5ABC", "G4ABC",  "W1ABC",  "VE3ABC", "JA1ABC",
                                 "UA3ABC", "UA9ABC", "ON4ABC", "F5ABC",  "HB9ABC", "PA3ABC", "OK1ABC", "OM3ABC",
                                 "LU1ABC", "PY1ABC", "VK2ABC", "ZS1ABC", "9A1ABC", "YO3ABC", "4X1ABC", "BY1ABC",
                                 "OH2ABC", "SM5ABC", "LA1ABC", "OZ1ABC", "I1ABC",  "EA1ABC", "LZ1ABC", "S51ABC",
                                 "YU1ABC", "HA1ABC", "UN7ABC", "VU2ABC", "XE1ABC", "KL7ABC", "KH6ABC", "4L1ABC",
                                 "ES1ABC", "YL2ABC", "LY1ABC", "CT1ABC", "EI1ABC", "GM4ABC", "9M2ABC", "HL1ABC"};
// The own stations the contests are played from: home and abroad for most of them.
const char* const kOwnStations[] = {"DL1ZZZ", "UR5ZZZ", "W1ZZZ", "JA1ZZZ", "SP5ZZZ", "G4ZZZ", "UA3ZZZ", "VE3ZZZ",
                                    "ON4ZZZ", "F5ZZZ", "EW1ZZZ", "HB9ZZZ", "PA3ZZZ", "OK1ZZZ", "9A1ZZZ", "4X1ZZZ"};

TEST_F(ContestMatrixStations, AStationTheContestDoesNotAllowCountsForNothingAndBlocksNothing) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    QSet<QString> played;
    QStringList scored, blocking;
    int contests = 0;
    for (const char* me : kOwnStations) {
        SetMe(QString::fromLatin1(me) + QStringLiteral(" cq=14 itu=28 state=- sent=001"));
        ForContests([&](const QString& name) { return !played.contains(name); }, [&](const QString& name) {
            // One station the contest does not allow from here, one it does.
            QString refused, allowed;
            for (const char* call : kStations) {
                auto c = New(QString::fromLatin1(call), QStringLiteral("12:00"));
                const bool workable = contest->IsWorkable(*c);
                if (!workable && refused.isEmpty()) refused = c->CallSign();
                if (workable && allowed.isEmpty()) allowed = c->CallSign();
            }
            if (refused.isEmpty() || allowed.isEmpty()) return;
            played.insert(name);
            ++contests;
            SCOPED_TRACE((name + QStringLiteral(" from ") + QLatin1String(me) + QStringLiteral(": ") + refused +
                          QStringLiteral(" then ") + allowed)
                             .toStdString());
            // The exchange the allowed station brings, typed for both.
            auto probe = New(allowed, QStringLiteral("12:01"));
            Boxes typed = Space(*probe);
            if (typed.exchange.isEmpty()) typed.exchange = QStringLiteral("15");
            if (typed.section.isEmpty()) typed.section = typed.exchange;
            if (typed.zone.isEmpty()) typed.zone = QStringLiteral("15");

            // The allowed station alone in a fresh log: what it counts.
            FreshLog();
            auto alone = New(allowed, QStringLiteral("12:01"));
            Type(*alone, typed);
            const Logged reference = Log(*alone);

            FreshLog();
            auto x = New(refused, QStringLiteral("12:00"));
            Type(*x, typed);
            const int points = contest->ComputePoints(*x);
            const Logged notWorkable = Log(*x);
            EXPECT_EQ(notWorkable.type, QStringLiteral("N"));
            if (points != 0 || notWorkable.points != 0 || notWorkable.flags != QLatin1String("000"))
                scored << name + QStringLiteral(" ") + refused + QStringLiteral(": ") + QString::number(notWorkable.points) +
                              QStringLiteral(" ") + notWorkable.flags;
            auto y = New(allowed, QStringLiteral("12:01"));
            Type(*y, typed);
            const Logged after = Log(*y);
            if (after.points != reference.points || after.flags != reference.flags)
                blocking << name + QStringLiteral(" ") + allowed + QStringLiteral(": ") + QString::number(after.points) +
                                QStringLiteral(" ") + after.flags + QStringLiteral(" instead of ") +
                                QString::number(reference.points) + QStringLiteral(" ") + reference.flags;
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(contests, 55);
    EXPECT_TRUE(scored.isEmpty()) << "not workable, yet counted: " << scored.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(blocking.isEmpty()) << "a not-workable contact took from the next: "
                                    << blocking.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ContestMatrixStations, TheUkrainianChampionshipGivesTheOblastBonusToTheFirstRealStation) {
    // The Belarusian station may not be worked from Ukraine: its "VI" takes nothing from the
    // next Vinnytsia station, which scores the new oblast's 12 points.
    Run(R"(
me UR5ZZZ sent=KV_001
contest UKRCHCW
lookup Ukrainian VI=VI KV=KV
qso 12:00 | 3530 | CW | EW2ABC | Exchange1=VI NR=5 | 0 | 000 |
qso 12:01 | 3530 | CW | UR5NAA | Exchange1=VI NR=6 | 12 | 100 |
qso 12:02 | 3530 | CW | UR5NBB | Exchange1=VI NR=7 | 2 | 000 |
total points=14 m1=1 m2=0 m3=0
)");
}

TEST_F(ContestMatrixStations, AnEmptiedZoneBoxIsRefusedWhereverTheWindowShowsOne) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    QStringList zoneContests, accepted, refusedWithZone;
    const int played = EveryContest(QStringLiteral("DL1ZZZ"), [&](const QString& name) {
        const bool zoneBox = contest->EntryWindowInfo().Contains(LogItemCode::CQZoneText);
        if (!zoneBox) return;
        zoneContests << name;
        for (const char* call : {"W1ABC", "JA1ABC", "F5ABC"}) {
            auto c = New(QString::fromLatin1(call), QStringLiteral("12:00"));
            Boxes b = Space(*c);
            if (b.exchange.isEmpty()) b.exchange = QStringLiteral("5");
            // The zone the space bar offered passes the zone check.
            Type(*c, b);
            const QString withZone = contest->ExchangeError(*c, true);
            if (withZone.contains(QLatin1String("Zone"), Qt::CaseInsensitive))
                refusedWithZone << name + QStringLiteral(" ") + call + QStringLiteral(" zone ") + b.zone + QStringLiteral(": ") + withZone;
            // The box emptied.
            b.zone.clear();
            auto emptied = New(QString::fromLatin1(call), QStringLiteral("12:00"));
            Type(*emptied, b);
            const QString error = contest->ExchangeError(*emptied, true);
            if (!error.contains(QLatin1String("Zone"), Qt::CaseInsensitive))
                accepted << name + QStringLiteral(" ") + call + QStringLiteral(": \"") + error + QLatin1Char('"');
        }
    });
    // Every key the factory knows has its rules built and is played.
    EXPECT_EQ(played, int(SetupContests::FactoryKeys().size()));
    // The contests whose points or multipliers come from the zone box.
    for (const char* key : {"CQWWCW", "CQWWSSB", "CQWWRTTY", "DRCGWWRTTY", "OKDXRTTY"})
        EXPECT_TRUE(zoneContests.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(accepted.isEmpty()) << "an emptied zone box accepted: " << accepted.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(refusedWithZone.isEmpty()) << refusedWithZone.join(QStringLiteral("; ")).toStdString();
}

// Two calls of one country whose letters point at different regions.
struct CallPair {
    const char* a;
    const char* b;
};
const CallPair kAwayCalls[] = {
    // prefix/call: the prefix names the country, the home call behind it nothing
    {"UR/DL1ABC", "UR/F5XYZ"},     {"UT/DL1ABC", "UT/G4NOP"},     {"UA3/DL1ABC", "UA3/F5XYZ"},
    {"VE3/DL1ABC", "VE3/F5XYZ"},   {"PY1/DL1ABC", "PY1/F5WXY"},   {"W1/DL1ABC", "W1/F5XYZ"},
    {"SP5/DL1ABC", "SP5/F5XYZ"},   {"JA1/DL1ABC", "JA1/F5XYZ"},   {"EW/DL1ABC", "EW/F5XYZ"},
    // portable calls: operated away from home
    {"UR5EAA/P", "UR5WAA/P"},      {"UT5EAA/P", "UT5LAA/P"},      {"VE3ABC/P", "VE7ABC/P"},
    {"PY1ABC/P", "PY2ABC/P"},      {"UA3AAA/P", "UA6AAA/P"},      {"EW1ABC/P", "EW6ABC/P"},
    {"VE3ABC/M", "VE2ABC/M"},      {"UR5EAA/QRP", "UR5WAA/QRP"},
};

TEST_F(ContestMatrixStations, TheSpaceBarGuessesNoRegionFromAPrefixCallOrAPortableCall) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    QStringList guessed;
    static const QRegularExpression number(QStringLiteral("^[0-9]*$"));
    EveryContest(QStringLiteral("DL1ZZZ"), [&](const QString& name) {
        for (const CallPair& p : kAwayCalls) {
            auto a = New(QString::fromLatin1(p.a), QStringLiteral("12:00"));
            auto b = New(QString::fromLatin1(p.b), QStringLiteral("12:00"));
            const Boxes ba = Space(*a), bb = Space(*b);
            // A zone or a number is no region.
            auto region = [&](const QString& x, const QString& y) { return x != y && !(number.match(x).hasMatch() && number.match(y).hasMatch()); };
            if (region(ba.exchange, bb.exchange) || region(ba.section, bb.section))
                guessed << name + QStringLiteral(": ") + p.a + QStringLiteral(" \"") + ba.exchange + QLatin1Char('/') +
                               ba.section + QStringLiteral("\", ") + p.b + QStringLiteral(" \"") + bb.exchange +
                               QLatin1Char('/') + bb.section + QLatin1Char('"');
        }
    });
    EXPECT_TRUE(guessed.isEmpty()) << "regions guessed on the space bar: " << guessed.join(QStringLiteral("; ")).toStdString();
}

TEST_F(ContestMatrixStations, TheUkrainianContestsLeaveTheOblastOfAStationAwayFromHomeEmpty) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    for (const char* me : {"DL1ZZZ", "UR5ZZZ"}) {
        SetMe(QString::fromLatin1(me) + QStringLiteral(" cq=16 itu=29 state=- sent=KV_001"));
        for (const char* name : {"UKRAINDX", "UKRCHCW", "UKRRTTYOPN"}) {
            log->SetModeCategory(QString());
            LoadContest(QString::fromLatin1(name));
            ChooseBandAndMode();
            // A plain home call tells its oblast.
            auto home = New(QStringLiteral("UR5EAA"), QStringLiteral("12:00"));
            EXPECT_EQ(Space(*home).exchange, QStringLiteral("DN")) << name << " from " << me;
            for (const char* call : {"UT/DL1ABC", "UR/DL1ABC", "UR5EAA/P", "UR5WAA/M"}) {
                auto c = New(QString::fromLatin1(call), QStringLiteral("12:00"));
                EXPECT_EQ(Space(*c).exchange, QString()) << name << " from " << me << ": " << call;
            }
        }
    }
}

// Stations at sea or in the air, grouped by the continent of their home call and by the
// ending: a station at sea is in no country, region or district, so the home call's country
// changes nothing. Within a group every contest gives the same refusal, points and
// multipliers (the continent stays: rules that score continents see the home call's, and a
// contest's own rule for ships or for aircraft stays its own).
const std::vector<std::vector<const char*>> kOffLandGroups = {
    {"DL1ABC/MM", "ON4XYZ/MM", "UR5EAA/MM", "F5ZZM/MM", "SP5ABC/MM", "UA3ABC/MM"},
    {"G4ABC/AM", "HB9ABC/AM", "OK1ABC/AM", "9A1ABC/AM"},
    {"W1XYZ/MM", "VE3ABC/MM", "KL7ABC/MM"},
    {"JA1ABC/MM", "UA9ABC/MM", "BY1ABC/MM", "UN7ABC/MM"},
    {"PY1ABC/AM", "LU1ABC/AM"},
};

TEST_F(ContestMatrixStations, AStationAtSeaOrInTheAirIsInNoCountryRegionOrDistrict) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    QStringList differ;
    for (const char* me : {"DL1ZZZ", "UR5ZZZ", "W1ZZZ"}) {
        EveryContest(QString::fromLatin1(me), [&](const QString& name) {
            for (const auto& group : kOffLandGroups) {
                QString first, firstCall;
                for (const char* call : group) {
                    auto c = New(QString::fromLatin1(call), QStringLiteral("12:00"));
                    // The operator types what the station sent: a serial and the zone.
                    Type(*c, Boxes{QString(), QString(), QStringLiteral("15"), QString()});
                    QString error = contest->ExchangeError(*c, false);
                    error.replace(c->CallSign(), QStringLiteral("<call>"));
                    const int points = contest->ComputePoints(*c);
                    // The kinds the contest counts, as the row's write asks them.
                    const int kinds = contest->Nummults();
                    const QString flags = QString::number(DBInterface::IsMultiplier(*c)) +
                                          QString::number(kinds > 1 && DBInterface::IsMultiplierTwo(*c)) +
                                          QString::number(kinds > 2 && DBInterface::IsMultiplierThree(*c));
                    const QString result = QStringLiteral("\"") + error + QStringLiteral("\" ") + QString::number(points) +
                                           QLatin1Char(' ') + QString::number(contest->IsWorkable(*c)) + QLatin1Char(' ') + flags;
                    if (first.isNull()) {
                        first = result;
                        firstCall = c->CallSign();
                    } else if (result != first) {
                        differ << name + QStringLiteral(" from ") + QLatin1String(me) + QStringLiteral(": ") + firstCall +
                                      QLatin1Char(' ') + first + QStringLiteral(", ") + c->CallSign() + QLatin1Char(' ') + result;
                        break;
                    }
                }
            }
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(differ.isEmpty()) << "a station at sea counted as its home country:\n"
                                  << differ.join(QLatin1Char('\n')).toStdString();
}

// A station at sea or in the air and a station on land of its home call's country, prefix and
// call area (the same first letters and digit, so the same region wherever one is guessed),
// worked from home and from abroad.
struct ShipAndLand {
    const char* ship;
    const char* land;
};
struct FromHere {
    const char* me;
    std::vector<ShipAndLand> pairs;
};
const FromHere kShipsAndLand[] = {
    {"DL1ZZZ", {{"ON4XYZ/MM", "ON4ABC"}, {"UR5EAA/MM", "UR5EBB"}, {"F5ZZM/AM", "F5ABC"}, {"SP5XYZ/MM", "SP5ABC"},
                {"W1XYZ/MM", "W1ABC"}, {"DL1XYZ/MM", "DL1ABC"}}},
    {"ON4ZZZ", {{"ON4XYZ/MM", "ON4ABC"}, {"DL1XYZ/AM", "DL1ABC"}}},
    {"UR5ZZZ", {{"UR5EAA/MM", "UR5EBB"}, {"UA3XYZ/MM", "UA3ABC"}}},
    {"F5ZZZ", {{"F5ZZM/MM", "F5ABC"}, {"G4XYZ/AM", "G4ABC"}}},
    {"W1ZZZ", {{"W1XYZ/AM", "W1ABC"}, {"VE3XYZ/MM", "VE3ABC"}, {"JA1XYZ/MM", "JA1ABC"}}},
};

TEST_F(ContestMatrixStations, AStationAtSeaBlocksNoMultiplierOfALaterStationOnLand) {
    // The ship sent the same exchange as the land station (its region, its serial), only its
    // zone differs: where the contest counts what is sent (a zone in CQ WW, a grid in the VHF
    // contests) the ship counts it, and any other kind of multiplier (country, region,
    // district, prefix, call area) stays for the first station on land.
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    QStringList counted, blocked, rescoredOtherwise;
    int cases = 0;
    for (const FromHere& here : kShipsAndLand) {
        const char* me = here.me;
        EveryContest(QString::fromLatin1(me), [&](const QString& name) {
            const QString zoneKinds[3] = {contest->Multiplier1Name(), contest->Multiplier2Name(), contest->Multiplier3Name()};
            // Kinds for which the contest's own rules give a ship a value of its own.
            const ContestBandsModes::Row* row = ContestBandsModes::Find(name);
            const unsigned ownKinds = row ? row->offLandKinds : 0;
            for (const ShipAndLand& p : here.pairs) {
                const QString where = name + QStringLiteral(" from ") + QLatin1String(me) + QStringLiteral(": ");
                auto probe = New(QString::fromLatin1(p.land), QStringLiteral("12:01"));
                Boxes typed = Space(*probe);
                if (typed.exchange.isEmpty()) typed.exchange = QStringLiteral("15");
                if (typed.section.isEmpty()) typed.section = typed.exchange;
                if (typed.zone.isEmpty()) typed.zone = QStringLiteral("15");
                Boxes atSea = typed;
                atSea.zone = typed.zone == QLatin1String("33") ? QStringLiteral("34") : QStringLiteral("33");

                FreshLog();
                auto alone = New(QString::fromLatin1(p.land), QStringLiteral("12:01"));
                Type(*alone, typed);
                const Logged reference = Log(*alone);
                // The rescore is checked on each home station's first pair: every contest still.
                const bool rescore = &p == &here.pairs.front();
                const QString rescoredAlone = rescore ? Rescored() : QString();

                FreshLog();
                auto ship = New(QString::fromLatin1(p.ship), QStringLiteral("12:00"));
                Type(*ship, atSea);
                const Logged fromShip = Log(*ship);
                // The ship counts no multiplier but what it sends where the contest counts what
                // is sent (a zone, a grid square: the rules' condition compares nothing else), or
                // a value of its own where the table says the contest gives it one.
                IContest& rules = *contest->contestobj();
                const QString conditions[3] = {rules.MultSqlString(*ship), rules.MultSqlString2(*ship),
                                               rules.MultSqlString3(*ship)};
                for (int k = 0; k < 3; ++k)
                    if (fromShip.flags.size() == 3 && fromShip.flags[k] == QLatin1Char('1') &&
                        zoneKinds[k].compare(QLatin1String("ZN"), Qt::CaseInsensitive) != 0 &&
                        !DBInterface::IsSentValueCondition(conditions[k]) && (ownKinds & (1u << k)) == 0)
                        counted << where + QLatin1String(p.ship) + QStringLiteral(" ") + fromShip.flags;
                auto land = New(QString::fromLatin1(p.land), QStringLiteral("12:01"));
                Type(*land, typed);
                const Logged after = Log(*land);
                ++cases;
                // A rescore of the log (the walk answers from its own rows) gives the land station
                // what a rescore gives it alone, and the ship what it was logged with.
                const QString rescored = rescore ? Rescored() : QString();
                const QString expected = QLatin1String(p.ship) + QLatin1Char(' ') + QString::number(fromShip.points) +
                                         QLatin1Char(' ') + fromShip.flags + QLatin1Char(';') + rescoredAlone;
                if (rescore && rescored != expected)
                    rescoredOtherwise << where + QStringLiteral("rescored ") + rescored + QStringLiteral(" instead of ") + expected;
                if (after.points != reference.points || after.flags != reference.flags)
                    blocked << where + QLatin1String(p.land) + QStringLiteral(" after ") + QLatin1String(p.ship) +
                                   QStringLiteral(": ") + QString::number(after.points) + QLatin1Char(' ') + after.flags +
                                   QStringLiteral(" instead of ") + QString::number(reference.points) + QLatin1Char(' ') +
                                   reference.flags;
            }
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(cases, 0);
    EXPECT_TRUE(counted.isEmpty()) << "a station at sea counted a multiplier:\n" << counted.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(blocked.isEmpty()) << "a station at sea took a multiplier from a later station on land:\n"
                                   << blocked.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rescoredOtherwise.isEmpty()) << rescoredOtherwise.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ContestMatrixStations, AStationAtSeaIsNeverAskedForARegionNorCountsOne) {
    saturday = QDateTime(QDate(2026, 11, 28), QTime(0, 0), Qt::UTC);
    struct Case {
        const char* me;
        const char* contest;
        const char* call;
        const char* exchange;  // what the station sent besides its serial
        int points;            // -1: not asked
    };
    const Case cases[] = {
        // UBA DX: Belgium 10 points and its province, Europe 3 and its country, others 1.
        {"DL1ZZZ", "UBACW", "ON4XYZ/MM", "", 1},
        {"DL1ZZZ", "UBACW", "DL1ABC/MM", "", 1},
        {"ON4ZZZ", "UBACW", "DL1ABC/AM", "", 3},
        {"ON4ZZZ", "UBACW", "ON4XYZ/MM", "", 3},
        // EU PSK DX: a European station sends its area code, a ship none.
        {"DL1ZZZ", "EUPSKDX", "OH2ABC/MM", "5", -1},
        {"DL1ZZZ", "EUPSKDX", "DL1ABC/AM", "5", -1},
        {"W1ZZZ", "EUPSKDX", "W1XYZ/MM", "5", -1},
        // The Ukrainian DX contest: a ship sends its serial, no oblast.
        {"DL1ZZZ", "UKRAINDX", "UR5EAA/MM", "5", -1},
        {"UR5ZZZ", "UKRAINDX", "UR5EAA/AM", "5", -1},
        // REF from France: a ship, French or not, has no department and is no country.
        {"F5ZZZ", "REFCW", "F5ZZM/MM", "5", -1},
        {"F5ZZZ", "REFCW", "DL1ABC/MM", "5", -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.contest) + " from " + k.me + ": " + k.call);
        SetMe(QString::fromLatin1(k.me) + QStringLiteral(" cq=14 itu=28 state=- sent=001"));
        log->SetModeCategory(QString());
        LoadContest(QString::fromLatin1(k.contest));
        if (HasFatalFailure()) return;
        FreshLog();
        ChooseBandAndMode();
        auto c = New(QString::fromLatin1(k.call), QStringLiteral("12:00"));
        Type(*c, Boxes{QString::fromLatin1(k.exchange), QString(), QStringLiteral("15"), QString()});
        EXPECT_EQ(contest->ExchangeError(*c, false).toStdString(), "");
        const int points = contest->ComputePoints(*c);
        if (k.points >= 0) EXPECT_EQ(points, k.points);
        EXPECT_EQ(Log(*c).flags, QStringLiteral("000"));
    }
}

}  // namespace
