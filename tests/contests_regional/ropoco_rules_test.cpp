// The postcode contest and the Bulgarian open contests beside the log: the United Kingdom
// rule, the band and postcode checks, the open contests' exchange checks and re-work window,
// the periods, the Cabrillo and printed lines, and the sweep of the spot store's dupe marks.
// Every figure is worked by hand from the contests' rules.

#include <gtest/gtest.h>

#include <QObject>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "contests/regional/c_rsgb_short.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/log_window_services.h"
#include "logdb/packet_spot.h"
#include "radio/cw/cw_timing.h"
#include "station/station.h"
#include "tests/contests_dx/rules_harness.h"

namespace {

QDateTime RopocoAt(const QString& text) {
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

// A spot store of fixture spots, as the running program's store hands them out.
class RopocoFixtureSpots : public SpotStoreServices {
public:
    std::shared_ptr<PacketSpot> CheckForSpotAtFrequency(double, const QString&, bool, const QString&) override {
        return nullptr;
    }
    std::shared_ptr<PacketSpot> CheckForCallStackedAtFrequency(double, const QString&, bool, const QString&) override {
        return nullptr;
    }
    const std::vector<std::shared_ptr<PacketSpot>>& Spots() const override { return spots; }
    void Add(const QString& call, double kHz, bool dupe) {
        auto spot = std::make_shared<PacketSpot>();
        spot->SetCallSign(call);
        spot->SetFreq(kHz);
        spot->SetIsDupe(dupe);
        spots.push_back(spot);
    }
    std::vector<std::shared_ptr<PacketSpot>> spots;
};

class RopocoRulesTest : public DxRulesTest::RulesHarness {
protected:
    void TearDown() override {
        CW::SetUtcNowSource({});
        gSpotManager = nullptr;
        DxRulesTest::RulesHarness::TearDown();
    }
    IContest& Rules() { return *contest->contestobj(); }
    std::shared_ptr<Contact> Postcode(const QString& call, double kHz, const QString& postcode) {
        auto c = Make(call, QStringLiteral("2026-11-29 07:15"), kHz, QStringLiteral("CW"));
        c->SetSNT(QStringLiteral("599"));
        c->SetRCV(QStringLiteral("599"));
        c->SetComment(postcode);
        return c;
    }
    std::shared_ptr<Contact> Open(const QString& call, const QString& when, int sent, const QString& received) {
        auto c = Make(call, when, 3520, QStringLiteral("CW"));
        c->SetSentNR(sent);
        c->SetMiscText(received);
        return c;
    }
};

TEST_F(RopocoRulesTest, PostcodeChecksFirstMatchWins) {
    SetMe(QStringLiteral("G4ABC sent=SW1A"));
    LoadContest(QStringLiteral("ROPOCO"));
    const struct {
        const char* call;
        double kHz;
        const char* postcode;
        const char* error;
    } cases[] = {
        {"G3XYZ", 3550, "b1", ""},
        {"GW3XYZ", 3999, "CF1", ""},
        // the band rule replaces the missing postcode
        {"G3XYZ", 3550, "", "Missing Postcode"},
        {"G3XYZ", 7020, "B1", "QSO on wrong band"},
        {"G3XYZ", 7020, "", "QSO on wrong band"},
        {"G3XYZ", 3499, "B1", "QSO on wrong band"},
        {"DL1AA", 3550, "B1", "Only RSGB stations may be worked"},
    };
    for (const auto& c : cases) {
        auto contact = Postcode(QLatin1String(c.call), c.kHz, QLatin1String(c.postcode));
        EXPECT_EQ(Rules().QsoErrorString(*contact), QLatin1String(c.error)) << c.call << " " << c.kHz;
    }
    // the checked contact sends the postcode received last: on an empty log the own one (read
    // from the log itself, as without a Log window)
    gLogWindowServices = nullptr;
    auto first = Postcode(QStringLiteral("G3XYZ"), 3550, QStringLiteral("b1"));
    Rules().QsoErrorString(*first);
    EXPECT_EQ(first->Exchange1(), QStringLiteral("SW1A"));
    // a UK station scores 10 and its postcode is kept upper case
    EXPECT_EQ(Rules().ComputePoints(*first), 10);
    EXPECT_EQ(first->Comment(), QStringLiteral("B1"));
    EXPECT_TRUE(Rules().IsWorkable(*first));
    EXPECT_FALSE(Rules().IsWorkable(*Postcode(QStringLiteral("DL1AA"), 3550, QStringLiteral("B1"))));

    // from abroad every contact is refused, and none scores
    SetMe(QStringLiteral("DL1ABC"));
    EXPECT_EQ(Rules().QsoErrorString(*Postcode(QStringLiteral("G3XYZ"), 3550, QStringLiteral("B1"))),
              QStringLiteral("Sorry internal RSGB contest"));
    EXPECT_EQ(Rules().ComputePoints(*Postcode(QStringLiteral("F5AA"), 3550, QStringLiteral("B1"))), 0);
}

TEST_F(RopocoRulesTest, PostcodeLinesPeriodAndDefaults) {
    SetMe(QStringLiteral("G4ABC"));
    station->SetZip(QStringLiteral("SW1A"));
    LoadContest(QStringLiteral("ROPOCO"));
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("SW1A"));
    auto c = Postcode(QStringLiteral("G3XYZ"), 3550, QStringLiteral("B1"));
    c->SetExchange1(QStringLiteral("SW1A"));
    c->SetPoints(10);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("G4ABC         599 SW1A        G3XYZ         599 B1          "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261129 0715   3550.0 CW   G4ABC        599  SW1A          G3XYZ           599  B1           10"));
    // the Sunday after the Saturday on or before the date, 07:00 to 09:00
    for (const char* given : {"2026-11-28 12:00:00", "2026-11-29 23:00:00", "2026-12-04 08:00:00"}) {
        EXPECT_EQ(Rules().StartOfContest(RopocoAt(QLatin1String(given))), RopocoAt(QStringLiteral("2026-11-29 07:00:00")))
            << given;
        EXPECT_EQ(Rules().EndOfContest(RopocoAt(QLatin1String(given))), RopocoAt(QStringLiteral("2026-11-29 09:00:00")));
    }
}

TEST_F(RopocoRulesTest, OpenContestExchangeChecksLastFailingTestWins) {
    SetMe(QStringLiteral("LZ1ABC"));
    LoadContest(QStringLiteral("LZOPEN"));
    const struct {
        const char* received;
        const char* error;
    } cases[] = {
        {"001", "4 to 6 character Exch needed"},
        {"0011", ""},
        {"034ABC", ""},
        {"1234567", "4 to 6 character Exch needed"},
        // too long and no number in front: the number test runs last
        {"ABCDEFG", "Exchange must begin with 3 numbers"},
        {"AB12", "Exchange must begin with 3 numbers"},
        // an empty exchange fails all three tests
        {"", "Exchange must begin with 3 numbers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules().QsoErrorString(*Open(QStringLiteral("LZ2AA"), QStringLiteral("00:10"), 1,
                                               QLatin1String(c.received))),
                  QLatin1String(c.error))
            << c.received;
}

TEST_F(RopocoRulesTest, OpenContestsReworkWindowOnAnyBand) {
    Run(R"(
me LZ1ABC
contest LZFIELD60
qso 2026-11-29 00:10 | 3520 | CW | LZ2AA | MiscText=001ABC | 1 | 000 |
qso 2026-11-29 00:11 | 3520 | CW | LZ2BB | MiscText=002ABC | 1 | 000 |
# another band 59 minute boundaries later: logged, no point; 60: a point again
qso 2026-11-29 01:09 | 7020 | CW | LZ2AA | MiscText=011ABC | 0 | 000 |
qso 2026-11-29 01:11 | 7020 | CW | LZ2BB | MiscText=012ABC | 1 | 000 |
total points=3 score=3
contest LZOPEN
qso 2026-11-29 02:00 | 3520 | CW | LZ3CC | MiscText=001ABC | 1 | 000 |
qso 2026-11-29 02:01 | 3520 | CW | LZ3DD | MiscText=002ABC | 1 | 000 |
qso 2026-11-29 02:29 | 7020 | CW | LZ3CC | MiscText=011ABC | 0 | 000 |
qso 2026-11-29 02:31 | 7020 | CW | LZ3DD | MiscText=012ABC | 1 | 000 |
)");
    // asked now: 59 minutes after the last contact not workable, 60 minutes after workable
    LoadContest(QStringLiteral("LZFIELD60"));
    QDateTime now = RopocoAt(QStringLiteral("2026-11-29 02:10:00"));
    CW::SetUtcNowSource([&now] { return now; });
    auto probe = Open(QStringLiteral("LZ2BB"), QStringLiteral("03:00"), 1, QStringLiteral("001A"));
    EXPECT_FALSE(Rules().IsWorkable(*probe));
    now = RopocoAt(QStringLiteral("2026-11-29 02:11:00"));
    EXPECT_TRUE(Rules().IsWorkable(*probe));
    // in LZOPEN the window is 30 minutes
    LoadContest(QStringLiteral("LZOPEN"));
    now = RopocoAt(QStringLiteral("2026-11-29 03:00:00"));
    auto again = Open(QStringLiteral("LZ3DD"), QStringLiteral("03:00"), 1, QStringLiteral("001A"));
    EXPECT_FALSE(Rules().IsWorkable(*again));
    now = RopocoAt(QStringLiteral("2026-11-29 03:01:00"));
    EXPECT_TRUE(Rules().IsWorkable(*again));
}

TEST_F(RopocoRulesTest, OpenContestLinesWriteTheWholeSerial) {
    SetMe(QStringLiteral("LZ1ABC"));
    LoadContest(QStringLiteral("LZOPEN"));
    EXPECT_EQ(Rules().DefaultContestExchange(*log), QStringLiteral("001"));
    auto c = Open(QStringLiteral("LZ2AA"), QStringLiteral("2026-11-29 00:10"), 7, QStringLiteral("034ABC"));
    c->SetExchange1(QStringLiteral("012"));
    c->SetPoints(1);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("LZ1ABC        007 012       LZ2AA         034 ABC      "));
    EXPECT_EQ(Rules().GenericPrintString(*c),
              QStringLiteral("20261129 0010   3520.0 CW   LZ1ABC       007  012  LZ2AA            034 1"));
    // serial 1000 stays 1000, never "100"
    c->SetSentNR(1000);
    EXPECT_EQ(Rules().CabrilloString(*c), QStringLiteral("LZ1ABC        1000 012       LZ2AA         034 ABC      "));
    // the Sunday of the contest weekend, 00:00 to 15:00
    EXPECT_EQ(Rules().StartOfContest(RopocoAt(QStringLiteral("2026-12-03 08:00:00"))),
              RopocoAt(QStringLiteral("2026-11-29 00:00:00")));
    EXPECT_EQ(Rules().EndOfContest(RopocoAt(QStringLiteral("2026-11-28 08:00:00"))),
              RopocoAt(QStringLiteral("2026-11-29 15:00:00")));
}

TEST_F(RopocoRulesTest, SweepFreesSpotsWhoseWindowRanOutAtMostEveryTenSeconds) {
    Run(R"(
me LZ1ABC
contest LZOPEN
qso 2026-11-29 02:00 | 3520 | CW | LZ3CC | MiscText=001ABC | 1 | 000 |
qso 2026-11-29 02:20 | 7020 | CW | LZ3DD | MiscText=002ABC | 1 | 000 |
)");
    QDateTime now = RopocoAt(QStringLiteral("2026-11-29 02:35:00"));
    CW::SetUtcNowSource([&now] { return now; });
    RopocoFixtureSpots store;
    store.Add(QStringLiteral("LZ3CC"), 14020, true);   // worked 35 minutes ago: free again
    store.Add(QStringLiteral("LZ3DD"), 14021, true);   // worked 15 minutes ago: still a dupe
    store.Add(QStringLiteral("LZ9ZZ"), 14022, false);  // never worked, never marked
    gSpotManager = &store;
    int refreshed = 0;
    QObject::connect(station.get(), &Station::SpotsRefreshed, [&refreshed] { ++refreshed; });
    auto& rules = dynamic_cast<CROPOCO&>(Rules());

    EXPECT_TRUE(rules.SweepSpotStore(-100'000));
    EXPECT_FALSE(store.spots[0]->IsDupe());
    EXPECT_TRUE(store.spots[1]->IsDupe());
    EXPECT_FALSE(store.spots[2]->IsDupe());
    EXPECT_EQ(refreshed, 1);

    // within 10 s nothing is swept, even with a window run out meanwhile
    now = RopocoAt(QStringLiteral("2026-11-29 02:55:00"));
    EXPECT_FALSE(rules.SweepSpotStore(-90'000));
    EXPECT_TRUE(store.spots[1]->IsDupe());
    EXPECT_EQ(refreshed, 1);
    // past 10 s it sweeps again; a sweep that changes nothing tells nobody
    EXPECT_TRUE(rules.SweepSpotStore(-89'999));
    EXPECT_FALSE(store.spots[1]->IsDupe());
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(rules.SweepSpotStore(-70'000));
    EXPECT_EQ(refreshed, 2);

    // the spot windows' question with an empty call sweeps on the program's tick, which is
    // past the fixture's ticks
    store.spots[1]->SetIsDupe(true);
    auto empty = Open(QString(), QStringLiteral("03:00"), 1, QString());
    EXPECT_TRUE(rules.IsWorkable(*empty));
    EXPECT_FALSE(store.spots[1]->IsDupe());
    EXPECT_EQ(refreshed, 3);
}

}  // namespace
