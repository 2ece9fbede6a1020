// The Russian championships, the Russian Cup RTTY, the championship of Asiatic Russia, the RCC
// Cup and the RFC contests beside the log: the oblast and zone look-ups, the exchange checks
// in their order, the points by zone pair, coarse position and distance, the printed lines,
// and the sessions that the rules set up only once.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contest/log_items.h"
#include "contest/rules_kit.h"
#include "contests/regional/c_as_ru_champ.h"
#include "contests/regional/c_rcc.h"
#include "contests/regional/c_rf_champ.h"
#include "contests/regional/c_rfc.h"
#include "contests/regional/c_ru_cup_rtty.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

class RussianRulesTest : public DxRulesTest::RulesHarness {
protected:
    void SetUp() override {
        RulesHarness::SetUp();
        for (const auto& [pair, oblast] : {std::pair{"9A", "CB"}, {"0I", "MG"}, {"0K", "CK"}, {"3A", "MA"}, {"0C", "HK"}})
            AddLookup(QStringLiteral("OBLAST"), QString::fromLatin1(pair), QString::fromLatin1(oblast));
    }
    template <class Rules>
    Rules& Load(const QString& name) {
        LoadContest(name);
        auto* rules = dynamic_cast<Rules*>(contest->contestobj().get());
        EXPECT_TRUE(rules);
        return *rules;
    }
    std::shared_ptr<Contact> Worked(const QString& call, const QString& mode = QStringLiteral("CW"), double kHz = 14025) {
        auto c = Make(call, QStringLiteral("17:30"), kHz, mode);
        c->SetBand(kHz >= 14000 ? 14 : 7);
        return c;
    }
};

TEST_F(RussianRulesTest, ChampionshipOblastsZonesAndExchangeChecks) {
    SetMe(QStringLiteral("UA9AA"));
    auto& rf = Load<CRFChamp>(QStringLiteral("RFCHAMPCW"));
    EXPECT_EQ(rf.MyOblast(), QStringLiteral("CB"));
    EXPECT_EQ(CRFChamp::RFZoneForObl(QStringLiteral("CB")), 3);
    EXPECT_EQ(CRFChamp::RFZoneForObl(QStringLiteral("cb")), 0);
    EXPECT_EQ(CRFChamp::ZonePairPoints(3, 7), 21);
    EXPECT_EQ(CRFChamp::ZonePairPoints(7, 1), 25);
    EXPECT_EQ(CRFChamp::ZonePairPoints(8, 1), 0);
    // The oblast of a call: a slashed call only when portable or signing an area of one oblast
    // (here area 0 has three); Sect written only without "/".
    const struct {
        const char* call;
        const char* oblast;
        const char* sect;
    } calls[] = {{"UA0IA", "MG", "MG"}, {"UA3AA/P", "MA", ""},  {"UA3AA/M", "MA", ""}, {"UA3AA/0", "", ""},
                 {"UA3AA/MM", "", ""},  {"UA3AA/QRP", "", ""},  {"R/A/P", "", ""},     {"UA", "", ""},
                 {"ABCDEF", "", ""}};
    for (const auto& k : calls) {
        auto c = Worked(QString::fromLatin1(k.call));
        c->SetSect(QStringLiteral("XX"));
        EXPECT_EQ(rf.OblastFor(*c), QString::fromLatin1(k.oblast)) << k.call;
        EXPECT_EQ(c->Sect(), QString::fromLatin1(k.sect)) << k.call;
    }
    // The exchange box: more than one character gives the zone digit.
    auto c = Worked(QStringLiteral("UA3AA"));
    QLineEdit box;
    box.setText(QStringLiteral("3"));
    rf.Exchange1Changed(*c, &box);
    EXPECT_EQ(c->MiscText(), QString());
    box.setText(QStringLiteral("3012"));
    rf.Exchange1Changed(*c, &box);
    EXPECT_EQ(c->MiscText(), QStringLiteral("3"));
    // A two-character call gives no multiplier and the space bar leaves everything alone.
    auto two = Worked(QStringLiteral("R3"));
    EXPECT_EQ(rf.MultSqlString(*two), RulesKit::kExit);
    EXPECT_EQ(rf.MultSqlString2(*two), RulesKit::kExit);
    QLineEdit empty;
    rf.SpacePressed(*two, false, &empty, nullptr, nullptr, nullptr);
    EXPECT_EQ(empty.text(), QString());
    // A station of another country still gets its zone written, and no multiplier.
    auto dl = Worked(QStringLiteral("DL3AA"));
    AddLookup(QStringLiteral("OBLAST"), QStringLiteral("3A"), QStringLiteral("MA"));
    EXPECT_EQ(rf.MultSqlString2(*dl), RulesKit::kExit);
    EXPECT_EQ(dl->MiscText(), QStringLiteral("2"));
    // A portable station keeps the oblast the first multiplier wrote while the zone is looked up.
    auto portable = Worked(QStringLiteral("UA3AC/P"));
    EXPECT_EQ(rf.MultSqlString(*portable), QStringLiteral("Sect = 'MA'"));
    EXPECT_EQ(rf.MultSqlString2(*portable), QStringLiteral("MiscText = '2'"));
    EXPECT_EQ(portable->Sect(), QStringLiteral("MA"));
    // The condition values are quoted safely.
    auto ua = Worked(QStringLiteral("UA3AB"));
    ua->SetSect(QStringLiteral("M'A"));
    EXPECT_EQ(rf.MultSqlString(*ua), RulesKit::Equals(QStringLiteral("Sect"), QStringLiteral("M'A")));
    // The checks in their order.
    const struct {
        const char* call;
        const char* exchange;
        const char* error;
    } checks[] = {
        {"DL1AA", "3012", "Only Russian Federation stations allowed"},
        {"UA3AA", "3", "Missing Zone/Serial Number"},
        {"UA3AA", "3X12", "Check RcvdNr !!!"},
        {"UA3AA", "3012345", "max. 5 characters - zone(1) + serial number(4) required!"},
        {"UA3AA", "301", "min. 4 characters - zone(1)+ serial number(3) required!"},
        {"UA3AA", "33500", "Check RcvdNr : serial > 3000 ???"},
        {"UA3AA", "8012", "Zone number should be from 1 to 7!"},
        {"UA3AA", "31234", ""},
    };
    for (const auto& k : checks) {
        auto q = Worked(QString::fromLatin1(k.call));
        q->SetExchange1(QString::fromLatin1(k.exchange));
        EXPECT_EQ(rf.QsoErrorString(*q), QString::fromLatin1(k.error)) << k.exchange;
        if (!*k.error) {
            EXPECT_EQ(q->ZN(), 3);
        }
    }
    // The printed line: own call, own zone, serial, call, zone and serial received.
    auto line = Worked(QStringLiteral("UA0IA"));
    line->SetSentNR(12);
    line->SetExchange1(QStringLiteral("71234"));
    EXPECT_EQ(rf.CabrilloString(*line), QStringLiteral("UA9AA         3   012    UA0IA         7   1234   "));
}

TEST_F(RussianRulesTest, ChampionshipPointsThroughTheLog) {
    SetMe(QStringLiteral("UA9AA"));
    Run(QStringLiteral(R"(
contest RFCHAMPCW
qso 17:31 | 14025 | CW | UA0IA | Exchange1=7012 Sect=MG | 121 | 110 |
qso 17:32 | 14025 | CW | UA0KA | Exchange1=7013 Sect=CK | 71  | 100 |
qso 17:33 | 14025 | CW | UA0IB | Exchange1=7014 Sect=MG | 21  | 000 |
total points=213 m1=2 m2=1 m3=0 score=213
)"));
}

TEST_F(RussianRulesTest, CupZonesStationsAndScore) {
    SetMe(QStringLiteral("UA9AA"));
    auto& cup = Load<CRUCupRTTY>(QStringLiteral("RUCUPRTTY"));
    const struct {
        const char* call;
        int zone;
    } zones[] = {{"UA1AA", 1}, {"R2FA", 1},  {"UA3AA", 2}, {"UA6AA", 2}, {"UA9AA", 3}, {"UA9HA", 4}, {"UA0AA", 4},
                 {"UA0BA", 5}, {"UA0CA", 6}, {"UA0IA", 7}, {"UA9BA", 3}, {"UA5AA", 0}, {"UA0GA", 0}, {"RAAA", 0}, {"UA9", 0}};
    for (const auto& k : zones) EXPECT_EQ(CRUCupRTTY::GetZoneFromCall(QString::fromLatin1(k.call)), k.zone) << k.call;
    // Russian by country, by the Antarctic call or by its /ANT ending; the oblast follows. A
    // station at sea or in the air is in no country.
    const struct {
        const char* call;
        bool russian;
        const char* oblast;
    } stations[] = {{"UA3AA", true, "MA"},  {"R1ANA", true, "AN"},    {"RI1ANZ/ANT", true, "AN"},
                    {"UA3AA/P", true, "MA"}, {"UA3AA/MM", false, ""}, {"UA3AA/AM", false, ""},
                    {"DL1AA", false, ""}};
    for (const auto& k : stations) {
        auto c = Worked(QString::fromLatin1(k.call), QStringLiteral("RTTY"), 14085);
        EXPECT_EQ(cup.IsRussianStation(*c), k.russian) << k.call;
        if (k.russian) {
            EXPECT_EQ(cup.OblastFor(*c), QString::fromLatin1(k.oblast)) << k.call;
        }
    }
    // Own zone 3 working an exchange of zone 6: 18 points, MiscText 6; another country 0.
    auto c = Worked(QStringLiteral("UA0CA"), QStringLiteral("RTTY"), 14085);
    c->SetExchange1(QStringLiteral("6012"));
    EXPECT_EQ(cup.ComputePoints(*c), 18);
    EXPECT_EQ(c->MiscText(), QStringLiteral("6"));
    EXPECT_EQ(c->Sect(), QStringLiteral("HK"));
    auto dl = Worked(QStringLiteral("DL1AA"), QStringLiteral("RTTY"), 14085);
    dl->SetExchange1(QStringLiteral("6012"));
    EXPECT_EQ(cup.ComputePoints(*dl), 0);
    EXPECT_EQ(cup.QsoErrorString(*dl), QStringLiteral("Only Russian Stations"));
    // The sent exchange keeps the blank of the zone's sign.
    c->SetSentNR(12);
    EXPECT_EQ(cup.SentExch(*c), QStringLiteral(" 3012"));
    EXPECT_EQ(cup.SetSentExch(QStringLiteral("001")), QStringLiteral(" 3001"));
    EXPECT_EQ(cup.ComputeScore(120, 5, 3, 0), 520);
    // An oblast or zone nobody can tell is no multiplier.
    auto mm = Worked(QStringLiteral("UA5AA/MM"), QStringLiteral("RTTY"), 14085);
    EXPECT_EQ(cup.MultSqlString(*mm), RulesKit::kExit);
    EXPECT_EQ(cup.MultSqlString2(*mm), RulesKit::kExit);
}

TEST_F(RussianRulesTest, AsiaticRussiaPositionsAndChecks) {
    SetMe(QStringLiteral("UA9AA sent=68_001"));
    auto& as = Load<CAsRuChamp>(QStringLiteral("ASRUCHAMP"));
    for (const auto& [degrees, tens] : {std::pair{45.0, 4}, {55.0, 6}, {65.0, 6}, {83.0, 8}, {-83.0, -8}, {54.9, 5}})
        EXPECT_EQ(CAsRuChamp::TensOfDegrees(degrees), tens) << degrees;
    station->SetLatitude(55);
    station->SetLongitude(-83);
    ContestInstance any;
    EXPECT_EQ(as.DefaultContestExchange(any), QStringLiteral("68 001"));
    for (const auto& [mode, points] : {std::pair{"CW", 11}, {"USB", 6}, {"RTTY", 1}}) {
        auto c = Worked(QStringLiteral("UA9AB"), QString::fromLatin1(mode));
        c->SetExchange1(QStringLiteral("58"));
        c->SetNR(1);
        EXPECT_EQ(as.ComputePoints(*c), points) << mode;
    }
    const struct {
        const char* call;
        const char* exchange;
        int nr;
        const char* error;
    } checks[] = {
        {"UA3AA", "58", 1, "Only Asiatic Russia stations allowed"}, {"UA9AB", "", 1, "Missing coordinates!"},
        {"UA9AB", "6X", 1, "Check Coordinates !"},   {"UA9AB", "1234", 1, "Max. 3 digits for coordinates !"},
        {"UA9AB", "6", 1, "Min. 2 digits for coordinates!"}, {"UA9AB", "58", 0, "Check RcvdNr !!!"},
        {"UA9AB", "710", 1, ""},
    };
    for (const auto& k : checks) {
        auto c = Worked(QString::fromLatin1(k.call));
        c->SetExchange1(QString::fromLatin1(k.exchange));
        c->SetNR(k.nr);
        EXPECT_EQ(as.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.exchange;
    }
    auto c = Worked(QStringLiteral("UA9AB"));
    c->SetExchange1(QStringLiteral("58"));
    c->SetNR(7);
    c->SetSentNR(12);
    EXPECT_EQ(as.CabrilloString(*c), QStringLiteral("UA9AA         68  012    UA9AB         58   007    "));
    EXPECT_EQ(as.SentExch(*c), QStringLiteral("680012"));
}

TEST_F(RussianRulesTest, RccCupZonesMembersAndChecks) {
    SetMe(QStringLiteral("UA3AA itu=29 sent=29"));
    auto& rcc = Load<CRCC>(QStringLiteral("RCCCUP"));
    AddLookup(QStringLiteral("RCC"), QStringLiteral("RCC12"), QStringLiteral("RCC12"));
    const struct {
        const char* typed;
        const char* sect;
        const char* error;
    } checks[] = {
        {"R12", "RCC12", ""}, {"RCC12", "RCC12", ""},  {"5", "05", ""},    {"0", "00", "Invalid Zone"},
        {"ABC", "ABC", "Invalid RCC #"}, {"R13", "RCC13", "RCC13 is not registered!!!"},
        {"RCCX", "RCCX", "RCCX is not registered!!!"}, {"", "", "Section"},
    };
    for (const auto& k : checks) {
        auto c = Worked(QStringLiteral("UA3AB"));
        c->SetSect(QString::fromLatin1(k.typed));
        EXPECT_EQ(rcc.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.typed;
        EXPECT_EQ(c->Sect(), QString::fromLatin1(k.sect)) << k.typed;
    }
    // Points: the own zone 1, the own continent 3, another 5, a member 1.
    const struct {
        const char* call;
        const char* sect;
        int points;
        const char* mult1;
        const char* mult2;
    } points[] = {{"UA3AB", "29", 1, "Sect = '29'", "EXIT"}, {"DL1AA", "28", 3, "Sect = '28'", "EXIT"},
                  {"K1AA", "08", 5, "Sect = '08'", "EXIT"},   {"UA3AC", "RCC12", 1, "EXIT", "Sect = 'RCC12'"}};
    for (const auto& k : points) {
        auto c = Worked(QString::fromLatin1(k.call));
        c->SetSect(QString::fromLatin1(k.sect));
        EXPECT_EQ(rcc.ComputePoints(*c), k.points) << k.call;
        EXPECT_EQ(rcc.MultSqlString(*c), QString::fromLatin1(k.mult1)) << k.call;
        EXPECT_EQ(rcc.MultSqlString2(*c), QString::fromLatin1(k.mult2)) << k.call;
    }
    // The space bar fills an empty section box with the zone, two digits, and leaves a typed one.
    auto c = Worked(QStringLiteral("UA3AB"));
    QLineEdit section;
    rcc.SpacePressed(*c, false, nullptr, &section, nullptr, nullptr);
    EXPECT_EQ(section.text(), QStringLiteral("29"));
    section.setText(QStringLiteral("RCC12"));
    rcc.SpacePressed(*c, false, nullptr, &section, nullptr, nullptr);
    EXPECT_EQ(section.text(), QStringLiteral("RCC12"));
    c->SetSNT(QStringLiteral("599"));
    c->SetRCV(QStringLiteral("599"));
    c->SetSect(QStringLiteral("RCC12"));
    EXPECT_EQ(rcc.CabrilloString(*c), QStringLiteral("UA3AA         599 29     UA3AB         599 RCC12    "));
    EXPECT_EQ(rcc.SentExch(*c), QStringLiteral("29"));
    const QDateTime saturdayNoon(QDate(2026, 7, 11), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(rcc.StartOfContest(saturdayNoon), QDateTime(QDate(2026, 7, 12), QTime(2, 0), Qt::UTC));
    EXPECT_EQ(rcc.EndOfContest(saturdayNoon), QDateTime(QDate(2026, 7, 12), QTime(8, 0), Qt::UTC));
}

TEST_F(RussianRulesTest, RfcDistancesGridsSerialsAndLines) {
    // The distance bands, and north of 66 degrees the rounded 1.1 times (35 x 1.1 is 38).
    const struct {
        int km;
        int points;
        int north;
    } bands[] = {{0, 31, 34},     {1000, 31, 34},   {1001, 35, 38},   {2001, 38, 42},  {3001, 42, 46},
                 {4001, 47, 52}, {5001, 52, 57},   {6001, 57, 63},   {7001, 62, 68}};
    for (const auto& k : bands) {
        EXPECT_EQ(CRFC::DistancePoints(k.km, false), k.points) << k.km;
        EXPECT_EQ(CRFC::DistancePoints(k.km, true), k.north) << k.km;
    }
    SetMe(QStringLiteral("UA3AA grid=KO85 sent=001_KO85"));
    auto& rfc = Load<CRFC>(QStringLiteral("RFCCW"));
    const struct {
        const char* call;
        const char* grid;
        int nr;
        const char* error;
    } checks[] = {
        {"DL1AA", "JO62", 1, "Only CIS/ES/YL/LY stations allowed."}, {"UA9AA", "MO05AA", 1, "4 character grid required!"},
        {"UA9AA", "SS00", 1, "Grid range is: AA00 - RR99"},         {"UA9AA", "MO05", 0, "Missing Serial Number"},
        {"LY1AA", "KO24", 1, ""},
    };
    for (const auto& k : checks) {
        auto c = Worked(QString::fromLatin1(k.call));
        c->SetGridSquare(QString::fromLatin1(k.grid));
        c->SetNR(k.nr);
        EXPECT_EQ(rfc.QsoErrorString(*c), QString::fromLatin1(k.error)) << k.call << " " << k.grid;
    }
    // MO05 is 1504 km from KO85: 35, and 100 for the field new on the band.
    auto c = Worked(QStringLiteral("UA9AA"));
    c->SetGridSquare(QStringLiteral("MO05"));
    EXPECT_EQ(rfc.ComputePoints(*c), 135);
    EXPECT_EQ(c->Sect(), QStringLiteral("MO"));
    station->SetLatitude(67);
    EXPECT_EQ(rfc.ComputePoints(*c), 138);
    // A spot without a grid is no multiplier; a contact without a field stops the test.
    auto none = Worked(QStringLiteral("UA9AB"));
    EXPECT_EQ(rfc.MultSqlString(*none), RulesKit::kExit);
    // Serials below 1000 take a blank, from 1000 four digits.
    for (const auto& [sent, line] : {std::pair{999, "UA3AA          999  KO85 UA9AA           999  MO05"},
                                    {1000, "UA3AA         1000  KO85 UA9AA          1000  MO05"}}) {
        c->SetSentNR(sent);
        c->SetNR(sent);
        EXPECT_EQ(rfc.CabrilloString(*c), QString::fromLatin1(line));
    }
    EXPECT_EQ(rfc.SentExch(*c), QStringLiteral("0011000"));
    // From Germany the CW and phone contests are closed.
    SetMe(QStringLiteral("DL1ABC grid=JO62"));
    auto ua = Worked(QStringLiteral("UA9AA"));
    ua->SetGridSquare(QStringLiteral("MO05"));
    ua->SetNR(1);
    EXPECT_EQ(rfc.QsoErrorString(*ua),
              QStringLiteral("Only CIS/ES/YL/LY stations can participate in this contest. But you are in DL"));
}

TEST_F(RussianRulesTest, SessionsAreSetUpOnceAtTheFirstLayout) {
    struct Window : RulesKit::SessionWindowServices {
        double start = 2.0;
        QStringList plans;
        double ResetDupesTime() const override { return start; }
        void SetSNTText(const QString& text) override { plans << text; }
        void ResetDupes() override { start = 46000; }
    } window;
    RulesKit::gSessionWindow = &window;
    const bool everySession = gMultsEverySession;
    const struct {
        const char* contest;
        const char* plan;
    } contests[] = {{"RFCHAMPCW", "1700/400"}, {"ASRUCHAMP", "1300/300"}, {"RFCDIGI", "1500/1500"}, {"RUCUPRTTY", ""}};
    for (const auto& k : contests) {
        window.start = 2.0;
        window.plans.clear();
        LoadContest(QString::fromLatin1(k.contest));
        LogItems items;
        contest->contestobj()->EntryWindowInfo(items);
        // A second layout pass of the same contest leaves the session the operator has.
        contest->contestobj()->EntryWindowInfo(items);
        EXPECT_EQ(window.plans, *k.plan ? QStringList{QString::fromLatin1(k.plan)} : QStringList()) << k.contest;
    }
    RulesKit::gSessionWindow = nullptr;
    gMultsEverySession = everySession;
}

}  // namespace
