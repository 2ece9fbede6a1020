// The RSGB Jubile and BERU rules beside the log: Commonwealth call areas and their keys, the
// points from a G and a VE3 station, and the checks that read the entry window's boxes.
// File > New does not offer Jubile, so its rules are proven here; BERU also runs on the road.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "logdb/packet_spot.h"
#include "tests/contests_dx/rules_harness.h"
#include "tests/support/fake_entry_window.h"

namespace DxRulesTest {
namespace {

// The focus entry window as the BERU checks read it: its received-number box and whether the
// call shows the colour of a single new multiplier.
struct JubileeWindow : TestSupport::StatusWindow {
    QString received;
    bool singleNewMult = false;
    QString ReceivedNumberText() const override { return received; }
    bool CallShowsSingleNewMultColor() const override { return singleNewMult; }
};

class JubileeRulesTest : public RulesHarness {
protected:
    void TearDown() override {
        gEntryWindow1 = nullptr;
        RulesHarness::TearDown();
    }
    IContest& Rules() { return *contest->contestobj(); }
    std::shared_ptr<Contact> Worked(const char* call, double kHz = 14025) {
        return Make(QString::fromLatin1(call), QStringLiteral("12:00"), kHz, QStringLiteral("CW"));
    }
};

TEST_F(JubileeRulesTest, FromEngland) {
    Run(QStringLiteral(R"(
me G3ABC cq=14 itu=27 sent=001
contest RSGBJUBILE
# the British Isles are one call area, and a station outside the Commonwealth is refused
qso 12:01 | 14025 | CW | GM4AA  | NR=1 |    |     | QSO not permitted
qso 12:02 | 14025 | CW | DL1AA  | NR=2 |    |     | QSO not valid - not Commonwealth area.
# a call area new on the band 25, a known one 5; on another band it is new again
qso 12:03 | 14025 | CW | VE3AA  | NR=3 | 25 | 100 |
qso 12:04 | 14025 | CW | VE3AB  | NR=4 | 5  | 000 |
qso 12:05 | 7025  | CW | VE3AA  | NR=5 | 25 | 100 |
# an HQ station 25; in Jubile it is no multiplier
qso 12:06 | 14025 | CW | VK2HQ  | NR=6 Sect=HQ | 25 | 000 |
# on 1.8 MHz nothing counts
qso 12:07 | 1830  | CW | VE3AC  | NR=7 | 0  | 000 |
# an own HQ station may work the British Isles: the area is new once, then 5
me G3ABC cq=14 itu=27 sent=001_HQ
qso 12:08 | 14025 | CW | GU3AA  | NR=8 | 25 | 100 |
qso 12:09 | 14025 | CW | GM4AA  | NR=9 | 5  | 000 |
# 25 + 5 + 25 + 25 + 0 + 25 + 5; areas VE3 on 20 and 40 m, G on 20 m
total points=110 m1=3 m2=0 m3=0 score=330
)"));
    // Without the HQ mark the same contact scores nothing.
    SetMe(QStringLiteral("G3ABC cq=14 itu=27 sent=001"));
    EXPECT_EQ(Rules().ComputePoints(*Worked("GM4BB")), 0);
}

TEST_F(JubileeRulesTest, FromCanada) {
    Run(QStringLiteral(R"(
me VE3ABC cq=4 itu=4 sent=001
contest RSGBJUBILE
# the own call district is the own area; VE7 is another
qso 12:01 | 14025 | CW | VA3AA  | NR=1 |    |     | QSO not permitted
qso 12:02 | 14025 | CW | VE7AA  | NR=2 | 25 | 100 |
qso 12:03 | 14025 | CW | VE7AB  | NR=3 | 5  | 000 |
# CY1 counts as VO1, a VK0 call in Antarctica as VP8/a, South Orkney only with a VP8 call
qso 12:04 | 14025 | CW | CY1AA  | NR=4 | 25 | 100 |
qso 12:05 | 14025 | CW | VK0LD  | NR=5 | 25 | 100 |
qso 12:06 | 14025 | CW | KC4AAA | NR=6 |    |     | QSO not valid - not Commonwealth area.
qso 12:07 | 14025 | CW | LU1ZA  | NR=7 |    |     | QSO not valid - not Commonwealth area.
qso 12:08 | 14025 | CW | VP8ORK | NR=8 | 25 | 100 |
# Shetland is the British Isles' area like England
qso 12:09 | 14025 | CW | G4AA   | NR=9 | 25 | 100 |
qso 12:10 | 14025 | CW | GM0SHE | NR=10 | 5 | 000 |
total points=135 m1=5 m2=0 m3=0 score=675
)"));
    EXPECT_EQ(db->Scalar(QStringLiteral("select group_concat(Exchange1, ' ') from (select Exchange1 from ZUZOR order by TS)"))
                  .toString(),
              QStringLiteral("VE7 VE7 VO1 VP8/a VP8/o G G"));
}

// The area key written into Exchange1 and the multiplier condition, from a Commonwealth station
// and from one outside.
TEST_F(JubileeRulesTest, CallAreaKeys) {
    const struct {
        const char* me;
        const char* call;
        double kHz;
        const char* condition;
        const char* key;
    } cases[] = {
        {"VE3ABC", "VA3AA", 14025, "EXIT", "VE3"},
        {"VE3ABC", "CY1AA", 14025, "Sect <> 'HQ' and Exchange1 = 'VO1'", "VO1"},
        {"VE3ABC", "VK0LD", 14025, "Sect <> 'HQ' and Exchange1 = 'VP8/a'", "VP8/a"},
        {"VE3ABC", "KC4AAA", 14025, "", ""},
        {"VE3ABC", "LU1ZA", 14025, "", ""},
        {"VE3ABC", "VP8ORK", 14025, "Sect <> 'HQ' and Exchange1 = 'VP8/o'", "VP8/o"},
        {"VE3ABC", "VE7AA", 1830, "EXIT", ""},
        {"G3ABC", "GM0SHE", 14025, "EXIT", "G"},
        {"DL1ABC", "CY1AA", 14025, "Exchange1 = 'VE1'", "VE1"},
        {"DL1ABC", "GM4AA", 14025, "Exchange1 = 'G'", "G"},
        {"DL1ABC", "VK0LD", 14025, "Exchange1 = 'CE9'", "CE9"},
        {"DL1ABC", "F1AA", 14025, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.me) + " works " + c.call);
        SetMe(QString::fromLatin1(c.me) + QStringLiteral(" sent=001"));
        LoadContest(QStringLiteral("RSGBJUBILE"));
        auto contact = Worked(c.call, c.kHz);
        EXPECT_EQ(Rules().MultSqlString(*contact).toStdString(), c.condition);
        EXPECT_EQ(contact->Exchange1().toStdString(), c.key);
    }
    // A spot shows its area without taking a key.
    SetMe(QStringLiteral("VE3ABC sent=001"));
    PacketSpot spot;
    spot.SetCallSign(QStringLiteral("VE7AA"));
    spot.SetCountryPrefix(QStringLiteral("VE"));
    spot.SetWPXPrefix(QStringLiteral("VE7"));
    spot.SetFreq(14025);
    EXPECT_EQ(Rules().MultSqlString(spot).toStdString(), "Sect <> 'HQ' and Exchange1 = 'VE7'");
    EXPECT_EQ(spot.Exchange1().toStdString(), "");
    // Same district: nothing, and the VE3 station may not work VA3.
    EXPECT_EQ(Rules().ComputePoints(*Worked("VA3AB")), 0);
}

// The checks of the contact being entered, with the focus entry window's boxes as the
// operator left them.
TEST_F(JubileeRulesTest, BeruChecksReadTheFocusWindow) {
    SetMe(QStringLiteral("VE3ABC sent=001"));
    LoadContest(QStringLiteral("RSGBBERU"));
    JubileeWindow window;
    gEntryWindow1 = &window;
    const struct {
        const char* sent;
        const char* call;
        const char* sect;
        const char* received;
        bool singleNewMult;
        const char* error;
        const char* status;
    } cases[] = {
        // the serial number is checked before the HQ tests
        {"001", "G4AA", "HQ", "", false, "Missing Serial Number", ""},
        {"001", "G4AA", "", "", true, "Missing Serial Number", ""},
        // an HQ whose call is no new multiplier: the area's HQ is logged already
        {"001", "G4AA", "HQ", "5", false, "The HQ station from this CCA is already in the log.", ""},
        {"001", "G4AA", "HQ", "5", true, "", ""},
        {"001", "G4AA", "X", "5", false, "Only HQ is allowed in HQ field.", ""},
        {"001", "F1AA", "", "5", false, "QSO not valid - not Commonwealth area.", ""},
        {"001", "VA3AA", "", "5", false, "QSO not permitted", "QSO not permitted"},
        {"001 HQ", "VA3AA", "", "5", false, "", ""},
        {"001 HQ", "VA3HQ", "HQ", "5", true, "Another HQ in my CCA?", "Another HQ in my CCA?"},
        {"001", "VE3ABC", "", "5", false, "QSO not permitted", "QSO not permitted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " /" + c.sect + "/" + c.received);
        SetMe(QStringLiteral("VE3ABC sent=") + QString::fromLatin1(c.sent).replace(' ', '_'));
        window.text.clear();
        window.received = QString::fromLatin1(c.received);
        window.singleNewMult = c.singleNewMult;
        auto contact = Worked(c.call);
        contact->SetSect(QString::fromLatin1(c.sect));
        EXPECT_EQ(Rules().QsoErrorString(*contact).toStdString(), c.error);
        EXPECT_EQ(window.text.toStdString(), c.status);
    }
    // The space bar warns at once.
    SetMe(QStringLiteral("VE3ABC sent=001"));
    QLineEdit exchange, section, zone, grid;
    auto same = Worked("VA3AA");
    contest->SpacePressed(*same, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(window.text, QStringLiteral("QSO not permitted"));
    EXPECT_FALSE(window.picture.isEmpty()) << "shown in red";
    auto hq = Worked("G4HQ");
    hq->SetSect(QStringLiteral("HQ"));
    window.singleNewMult = false;
    contest->SpacePressed(*hq, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(window.text, QStringLiteral("The HQ station from this CCA is already in the log."));
    window.singleNewMult = true;
    contest->SpacePressed(*hq, false, &exchange, &section, &zone, &grid);
    EXPECT_EQ(window.text, QStringLiteral(" "));
    // "H" in the HQ box is the HQ mark: the area's multiplier leaves the HQ station out, the HQ
    // multiplier counts the area's key, and the points are an HQ's.
    for (const char* member : {"MultSqlString2", "ComputePoints", "QsoErrorString"}) {
        SCOPED_TRACE(member);
        auto typed = Worked("G4HQ");
        typed->SetSect(QStringLiteral("H"));
        if (QLatin1String(member) == QLatin1String("ComputePoints")) EXPECT_EQ(Rules().ComputePoints(*typed), 25);
        if (QLatin1String(member) == QLatin1String("QsoErrorString")) Rules().QsoErrorString(*typed);
        if (QLatin1String(member) == QLatin1String("MultSqlString2")) {
            EXPECT_EQ(Rules().MultSqlString(*typed).toStdString(), "EXIT");
            EXPECT_EQ(Rules().MultSqlString2(*typed).toStdString(), "Sect = 'HQ' and Exchange1 = 'G'");
        }
        EXPECT_EQ(typed->Sect(), QStringLiteral("HQ"));
    }
}

// BERU is for Commonwealth stations: from Germany every contact scores nothing, and says why.
TEST_F(JubileeRulesTest, BeruFromOutsideTheCommonwealth) {
    SetMe(QStringLiteral("DL1ABC sent=001"));
    LoadContest(QStringLiteral("RSGBBERU"));
    JubileeWindow window;
    gEntryWindow1 = &window;
    EXPECT_EQ(Rules().ComputePoints(*Worked("G4AA")), 0);
    EXPECT_EQ(window.text, QStringLiteral("RSGB BERU contest is for Commonwealth stations only!"));
    EXPECT_FALSE(window.picture.isEmpty()) << "shown in red";
    // From Canada a station outside the Commonwealth scores nothing in BERU, 5 in Jubile.
    SetMe(QStringLiteral("VE3ABC sent=001"));
    EXPECT_EQ(Rules().ComputePoints(*Worked("F1AA")), 0);
    EXPECT_EQ(window.text, QStringLiteral("QSO not valid - not Commonwealth area."));
    EXPECT_FALSE(Rules().IsWorkable(*Worked("F1AA")));
    EXPECT_FALSE(Rules().IsWorkable(*Worked("VA3AA")));
    auto hq = Worked("VA3HQ");
    hq->SetSect(QStringLiteral("HQ"));
    EXPECT_TRUE(Rules().IsWorkable(*hq));
    LoadContest(QStringLiteral("RSGBJUBILE"));
    EXPECT_EQ(Rules().ComputePoints(*Worked("F1AA")), 5);
    EXPECT_TRUE(Rules().IsWorkable(*Worked("VA3AA")));
}

TEST_F(JubileeRulesTest, PeriodsLinesAndScore) {
    const QDateTime sunday(QDate(2026, 3, 8), QTime(15, 0), Qt::UTC);
    LoadContest(QStringLiteral("RSGBBERU"));
    EXPECT_EQ(Rules().StartOfContest(sunday), QDateTime(QDate(2026, 3, 7), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(sunday), QDateTime(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(Rules().ComputeScore(300, 4, 2, 0), 300);
    EXPECT_EQ(Rules().Nummults(), 2);
    LoadContest(QStringLiteral("RSGBJUBILE"));
    EXPECT_EQ(Rules().StartOfContest(sunday), QDateTime(QDate(2026, 3, 7), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Rules().EndOfContest(sunday), QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Rules().ComputeScore(300, 4, 0, 0), 1200);
    EXPECT_EQ(Rules().Nummults(), 1);

    for (const bool hq : {false, true}) {
        SetMe(hq ? QStringLiteral("G3ABC sent=001_HQ") : QStringLiteral("G3ABC sent=001"));
        auto contact = Worked("VE3AA");
        contact->SetSNT(QStringLiteral("599"));
        contact->SetRCV(QStringLiteral("579"));
        contact->SetSentNR(7);
        contact->SetNR(12);
        contact->SetSect(hq ? QStringLiteral("HQ") : QString());
        EXPECT_EQ(Rules().CabrilloString(*contact).toStdString(),
                  hq ? "G3ABC         599 007  HQ     VE3AA         579 012  HQ "
                     : "G3ABC         599 007  --     VE3AA         579 012  -- ");
        EXPECT_EQ(Rules().SentExch(*contact).toStdString(), "0007");
        EXPECT_EQ(Rules().RcvdExch(*contact).toStdString(), "0012");
    }
}

}  // namespace
}  // namespace DxRulesTest
