// The RTTY call-area contests and the Scandinavian contests over small tables of contacts
// worked by hand from their rules: the cases the road tables leave out.

#include <gtest/gtest.h>

#include <QDateTime>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contests/dx/c_ea_rtty.h"
#include "contests/dx/c_sartg_ny.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using RttyScandinavianRulesTest = RulesHarness;

// EA3ABC with 0123 is accepted and scores 3, but shows 000: its country was taken by EA1ABC on the
// same band, and a number adds no province. XX is neither a number nor a province and is refused.
TEST_F(RttyScandinavianRulesTest, EaProvincesAreExactAndANumberIsNoProvince) {
    Run(R"(
contest EARTTY
me DL1ABC sent=001
# HQ is a province; a number is a valid exchange but names no province
qso 00:01 | 14085 | RTTY | EA1ABC | Exchange1=HQ   | 3 | 101 |
qso 00:02 | 14085 | RTTY | EA3ABC | Exchange1=0123 | 3 | 000 |
qso 00:03 | 14085 | RTTY | EA5ABC | Exchange1=XX   |   |     | Invalid EA Province
qso 00:04 | 14085 | RTTY | EA7ABC |                |   |     | Missing/Invalid Exchange
)");
    // Lower case is no province: refused, and MiscText stays empty.
    auto contact = Make(QStringLiteral("EA1XYZ"), QStringLiteral("00:05"), 14085, QStringLiteral("RTTY"));
    // The road table accepts a capital M, so the letter case alone causes the refusal.
    contact->SetExchange1(QStringLiteral("m"));
    // Called by hand because the contact is made in the test and no entry window reports the
    // change.
    contest->contestobj()->Exchange1Changed(*contact, nullptr);
    EXPECT_EQ(contact->MiscText(), QString());
    EXPECT_EQ(contest->contestobj()->QsoErrorString(*contact), QStringLiteral("Invalid EA Province"));
    // Pins the size of the province table, so that an entry added or lost is noticed even when no
    // row uses it.
    EXPECT_EQ(CEARtty::Provinces().size(), 53);
    // A call of two characters changes no section.
    auto shortCall = Make(QStringLiteral("EA"), QStringLiteral("00:06"), 14085, QStringLiteral("RTTY"));
    // A value set beforehand tells a section left alone from one that was cleared.
    shortCall->SetSect(QStringLiteral("KEEP"));
    contest->contestobj()->CallsignChanged(*shortCall);
    EXPECT_EQ(shortCall->Sect(), QStringLiteral("KEEP"));
}

// Given a Sunday morning, the contest must answer with the start on the day before, not with the
// coming weekend.
TEST_F(RttyScandinavianRulesTest, EaStartsJustBeforeFourOnSaturday) {
    LoadContest(QStringLiteral("EARTTY"));
    const QDateTime start = contest->contestobj()->StartOfContest(QDateTime(QDate(2026, 4, 12), QTime(10, 0), Qt::UTC));
    // The last figure is milliseconds: the start lies 6 ms before 16:00 UTC.
    EXPECT_EQ(start, QDateTime(QDate(2026, 4, 11), QTime(15, 59, 59, 994), Qt::UTC));
}

TEST_F(RttyScandinavianRulesTest, SartgNewYearPrintsSerialsOfThreeAndFourDigits) {
    // Without contact rows this sets up the contest and the own station, whose sent name is HANS,
    // cut at the slash.
    Run(R"(
contest SARTGNYRTY
me SM5ABC sent=001_HANS/HNY
)");
    auto contact = Make(QStringLiteral("DL2ABC"), QStringLiteral("00:02"), 14085, QStringLiteral("RTTY"));
    // 1000 received against 999 sent puts both sides of the change from three to four digits into
    // one line.
    contact->SetNR(1000);
    contact->SetSentNR(999);
    contact->SetMiscText(QStringLiteral("KARL/HAPPY NEW YEAR"));
    contact->SetPoints(1);
    const QString line = contest->contestobj()->GenericPrintString(*contact);
    // The fourth digit takes the blank after the report, 5991000 against 599 999, so the columns
    // behind it stay in place. The Cabrillo line below pads to four digits instead, 0999 and 1000.
    EXPECT_TRUE(line.contains(QStringLiteral("599 999       HANS  5991000       KARL"))) << line.toStdString();
    const QString cab = contest->contestobj()->CabrilloString(*contact);
    EXPECT_TRUE(cab.contains(QStringLiteral("0999 HANS        DL2ABC        599   1000 KARL"))) << cab.toStdString();
    // With 0 points the printed line must end in DUPE.
    contact->SetPoints(0);
    EXPECT_TRUE(contest->contestobj()->GenericPrintString(*contact).endsWith(QStringLiteral(" DUPE")));
}

// The contact rows check that the category changes neither points nor refusals; the run number
// concerns the Cabrillo line.
TEST_F(RttyScandinavianRulesTest, JartsMultiTwoEndsWithTheRunAsStored) {
    Run(R"(
contest JARTSWWRTY
me DL1ABC sent=35 category=MULTI-TWO
qso 00:01 | 14085 | RTTY | JA1ABC | Exchange1=5  | 3 | 010 |
qso 00:02 | 14085 | RTTY | G4ABC  | Exchange1=OM |   |     | Missing/Invalid Age
)");
    auto contact = Make(QStringLiteral("JA2ABC"), QStringLiteral("00:03"), 14085, QStringLiteral("RTTY"));
    contact->SetExchange1(QStringLiteral("5"));
    // Run 2 must come out as 2; a line that counted runs from 0 would end in 1. The received
    // exchange stays 05, without the run.
    contact->SetRun1Run2(2);
    EXPECT_EQ(contest->contestobj()->CabrilloString(*contact), QStringLiteral("DL1ABC       599 35     JA2ABC       599 05 2"));
    EXPECT_EQ(contest->contestobj()->RcvdExch(*contact), QStringLiteral("05"));
}

}  // namespace
}  // namespace DxRulesTest
