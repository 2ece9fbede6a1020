// WAE DX and the German, Swiss, Czech-Slovak and Polish contests over small cases worked by
// hand from their rules: the QTC checks, the periods, the claimed scores and the lines the road
// tables leave out.

#include <gtest/gtest.h>

#include <QDateTime>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/i_contest.h"
#include "logdb/contact.h"
#include "tests/contests_dx/rules_harness.h"

namespace DxRulesTest {
namespace {

using WaeCentralEuropeRulesTest = RulesHarness;

// Qt::UTC keeps the expected stamps independent of the time zone of the machine that runs the
// tests; the minute can be left out for a full hour.
QDateTime Utc(int y, int m, int d, int h, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// Each row gives the exact message, and an empty string means the record is accepted. With 3/ as
// series and OH as call two checks fail and the series text is returned, so a new order of checks
// in the rules would change the message.
TEST_F(WaeCentralEuropeRulesTest, WaeQtcRecordsAreCheckedInOrderAndTheLastFailureDecides) {
    Run(R"(
contest WAECW
me DL1ABC sent=001
)");
    IContest& rules = *contest->contestobj();
    // A QTC record borrows the fields of a QSO: the kind goes into Exchange1 and the series into
    // MiscText, while SNT and RCV, which hold the reports in a QSO, carry the time and the
    // reported call.
    struct Case {
        const char* kind;
        const char* call;
        // Without a slash (310) the message ends in a full stop, with nothing behind the slash
        // (3/) it does not, so the exact comparison tells the two failures apart.
        const char* series;
        const char* time;
        const char* reported;
        const char* error;
    } cases[] = {
        {"RQTC", "W1ABC", "3/10", "0000", "OH2AB", ""},
        {"RQTC", "W1ABC", "3/10", "1234", "OH2AB", ""},
        // the numeric value of 12a4 is 12; ab12 has none
        {"RQTC", "W1ABC", "3/10", "12a4", "OH2AB", ""},
        {"RQTC", "W1ABC", "3/10", "ab12", "OH2AB", "Missing/invalid QTC QSO time."},
        {"RQTC", "W1ABC", "3/10", "123", "OH2AB", "Missing/invalid QTC QSO time."},
        {"RQTC", "W1ABC", "3/10", "1234", "OH", "Missing/invalid QTC callsign"},
        {"RQTC", "W1ABC", "3/10", "1234", "599", "Missing/invalid QTC callsign"},
        {"RQTC", "W1ABC", "310", "1234", "OH2AB", "Invalid series."},
        {"RQTC", "W1ABC", "3/", "1234", "OH2AB", "Invalid series"},
        // a bad call and a bad series: the series is checked last
        {"RQTC", "W1ABC", "3/", "1234", "OH", "Invalid series"},
        // from the own continent: not workable in CW, which replaces every other message
        {"RQTC", "F5ABC", "3/10", "1234", "OH2AB", "Not a workable station."},
        // a sent QTC is never tested for workability, only for a numeric call
        {"SQTC", "F5ABC", "1/5", "1200", "DL1ABC", ""},
        {"SQTC", "W1ABC", "1/5", "1200", "1234", "Invalid sent QTC callsign."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.call + " " + c.series + " " + c.time + " " + c.reported);
        // A new contact for each row, because QsoErrorString can write to its argument, as the
        // check of the empty kind below shows.
        auto qtc = Make(QString::fromLatin1(c.call), QStringLiteral("12:00"), 14025, QStringLiteral("CW"));
        qtc->SetExchange1(QString::fromLatin1(c.kind));
        qtc->SetMiscText(QString::fromLatin1(c.series));
        qtc->SetSNT(QString::fromLatin1(c.time));
        qtc->SetRCV(QString::fromLatin1(c.reported));
        qtc->SetSentNR(42);
        EXPECT_EQ(rules.QsoErrorString(*qtc), QString::fromLatin1(c.error));
    }

    // A contact of no kind yet is stored as a QSO; NR -1 (nothing typed) is refused, 0 is not.
    auto contact = Make(QStringLiteral("W1ABC"), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
    // The kind is filled in although the same call returns an error, so Exchange1 is read after
    // the refused check. The next check then runs on a contact that is already a QSO.
    contact->SetNR(-1);
    EXPECT_EQ(rules.QsoErrorString(*contact), QStringLiteral("No/Invalid serial number."));
    EXPECT_EQ(contact->Exchange1(), QStringLiteral("QSO"));
    contact->SetNR(0);
    EXPECT_EQ(rules.QsoErrorString(*contact), QString());

    // A QSO counts only on the five bands, a QTC record on any.
    for (double kHz : {1830.0, 10110.0, 14025.0}) {
        contact->SetFreq(kHz);
        // The frequency is in kHz and the band in MHz: 1830 goes with 1.8, 10110 with 10 and 14025
        // with 14. Both are set so that they agree in each pass.
        contact->SetBand(kHz < 2000 ? 1.8 : kHz < 11000 ? 10 : 14);
        // The kind has to be set again, since the pass before left the contact as SQTC.
        contact->SetExchange1(QStringLiteral("QSO"));
        EXPECT_EQ(rules.ComputePoints(*contact), kHz == 14025.0 ? 1 : 0) << kHz;
        contact->SetExchange1(QStringLiteral("SQTC"));
        EXPECT_EQ(rules.ComputePoints(*contact), 1) << kHz;
    }
}

// The sent word AB123 leaves as AB-123, a hyphen between letters and digits. The lines are
// compared as whole strings, so a change of one blank in a column width fails here.
TEST_F(WaeCentralEuropeRulesTest, WaeCabrilloLinesOfAMultiTwoLogAndASplitSentWord) {
    Run(R"(
contest WAECW
me DL1ABC sent=001_AB123 category=MULTI-TWO
)");
    IContest& rules = *contest->contestobj();
    auto contact = Make(QStringLiteral("W1ABC"), QStringLiteral("12:01"), 14025, QStringLiteral("CW"));
    contact->SetExchange1(QStringLiteral("QSO"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetSentNR(7);
    contact->SetNR(12);
    // This value is the digit that closes the QSO line of the MULTI-TWO log.
    contact->SetRun1Run2(2);
    EXPECT_EQ(rules.CabrilloString(*contact), QStringLiteral("DL1ABC        599 0007   AB-123 W1ABC         599 0012 2"));
    auto qtc = Make(QStringLiteral("W1ABC"), QStringLiteral("12:02"), 14025, QStringLiteral("CW"));
    qtc->SetExchange1(QStringLiteral("RQTC"));
    qtc->SetMiscText(QStringLiteral("3/10"));
    qtc->SetSNT(QStringLiteral("1130"));
    qtc->SetRCV(QStringLiteral("OH2AB"));
    qtc->SetSentNR(42);
    // The received QTC keeps its own column order: series, sending station, time, reported call
    // and the number padded to four digits, 42 as 0042. The sent word AB-123 is not part of it.
    EXPECT_EQ(rules.CabrilloString(*qtc), QStringLiteral("DL1ABC        3/10       W1ABC         1130 OH2AB         0042"));
    EXPECT_EQ(rules.FrameText(*qtc), QStringLiteral("N/N     Time         Call                        Nr"));
}

// Each stamp lies inside its contest, often on the second day, so the start has to be found
// backwards: for WAG, Sunday the 18th at 14:59 gives Saturday the 17th at 15:00. The end is the
// full hour at which the contest is over, not its last minute.
TEST_F(WaeCentralEuropeRulesTest, ContestPeriods) {
    const struct {
        const char* contest;
        QDateTime stamp, start, end;
    } cases[] = {
        {"WAECW", Utc(2026, 8, 9, 23, 59), Utc(2026, 8, 8, 0), Utc(2026, 8, 10, 0)},
        {"WAG", Utc(2026, 10, 18, 14, 59), Utc(2026, 10, 17, 15), Utc(2026, 10, 18, 15)},
        {"DARC10M", Utc(2026, 1, 11, 9), Utc(2026, 1, 10, 0), Utc(2026, 1, 12, 0)},
        // the digital contest's six hours fall on the Sunday
        {"DARC10MDIG", Utc(2026, 3, 1, 12), Utc(2026, 3, 1, 11), Utc(2026, 3, 1, 17)},
        {"HELVETIA", Utc(2026, 4, 25, 13), Utc(2026, 4, 25, 0), Utc(2026, 4, 26, 0)},
        {"OKOMDX", Utc(2026, 11, 8, 23), Utc(2026, 11, 7, 12), Utc(2026, 11, 9, 6)},
        {"SPDX", Utc(2026, 4, 5, 14, 59), Utc(2026, 4, 4, 15), Utc(2026, 4, 5, 15)},
        {"SPDXRTTY", Utc(2026, 4, 26, 11), Utc(2026, 4, 25, 12), Utc(2026, 4, 26, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contest);
        LoadContest(QString::fromLatin1(c.contest));
        // Fetched after LoadContest in each pass, so that the periods come from the contest of
        // this row.
        IContest& rules = *contest->contestobj();
        EXPECT_EQ(rules.StartOfContest(c.stamp), c.start);
        EXPECT_EQ(rules.EndOfContest(c.stamp), c.end);
    }
}

// A qso row gives time, kHz, mode, call, fields, points, multiplier flags and error. A refused row
// leaves points and flags blank. The letter A is refused although it is upper case, so the case of
// the letter alone is not enough.
TEST_F(WaeCentralEuropeRulesTest, PolishProvincesAreUpperCaseLettersOnly) {
    Run(R"(
contest SPDX
me SP5ABC sent=B
# the province also sets the second flag, which SP DX does not count; Poland is no country
# for a Polish station
qso 00:01 | 14025 | CW | SP6ABC | Exchange1=D | 0 | 010 |
qso 00:02 | 14025 | CW | SP7ABC | Exchange1=d |   |   | Missing/Invalid Province
qso 00:03 | 14025 | CW | SP8ABC | Exchange1=A |   |   | Missing/Invalid Province
)");
}

// Seen from abroad the province sits in Sect instead of Exchange1, and its message ends in an
// exclamation mark. An accepted contact brings 3 points and sets both flags, the country now
// counting too.
TEST_F(WaeCentralEuropeRulesTest, AForeignStationsProvinceIsAnUpperCaseLetterToo) {
    Run(R"(
contest SPDX
me DL1ABC sent=001
qso 00:01 | 14025 | CW | SP6ABC | Sect=D | 3 | 110 |
qso 00:02 | 14025 | CW | SP7ABC | Sect=b |   |   | Missing/Invalid Province!
)");
}

TEST_F(WaeCentralEuropeRulesTest, SpDxRttyNumbersAndTheScoreBeforeTheFirstContinent) {
    // A received number goes out as a blank and three digits, a larger one as four.
    LoadContest(QStringLiteral("SPDXRTTY"));
    IContest& rules = *contest->contestobj();
    auto contact = Make(QStringLiteral("DL2ABC"), QStringLiteral("12:00"), 14085, QStringLiteral("RTTY"));
    contact->SetExchange1(QStringLiteral("7"));
    EXPECT_EQ(rules.RcvdExch(*contact), QStringLiteral(" 007"));
    contact->SetExchange1(QStringLiteral("1234"));
    EXPECT_EQ(rules.RcvdExch(*contact), QStringLiteral("1234"));
    // The continents multiply from one before the first is counted, as the score query does.
    EXPECT_EQ(rules.ComputeScore(10, 2, 1, 0), 30);
    // 10 points x (2 + 1) multipliers x 2 continents is 60; with 0 continents the last factor is
    // 1, which gives 30.
    EXPECT_EQ(rules.ComputeScore(10, 2, 1, 2), 60);
}

// The lookup lines supply the values for B and P, the first letters of B36 and P40. The print line
// is then compared blank by blank for both contests.
TEST_F(WaeCentralEuropeRulesTest, AWagOrDarcPrintLine) {
    Run(R"(
contest WAG
me G4ABC sent=001
lookup DOK B=B P=P
qso 00:01 | 14025 | CW | DL1ABC | Exchange1=B36 | 3 | 100 |
)");
    IContest& rules = *contest->contestobj();
    auto contact = Make(QStringLiteral("DL2ABC"), QStringLiteral("12:05"), 14025.4, QStringLiteral("CW"));
    contact->SetSNT(QStringLiteral("599"));
    contact->SetRCV(QStringLiteral("599"));
    contact->SetSentNR(12);
    contact->SetExchange1(QStringLiteral("P40"));
    contact->SetSect(QStringLiteral("P"));
    contact->SetIsMultiplier1(1);
    contact->SetPoints(3);
    EXPECT_EQ(rules.GenericPrintString(*contact),
              QStringLiteral("20261128 1205  14025.4 CW   599  012  DL2ABC          599   P40 P      3"));
    // Four digits take the place of the blank and 012, so the columns behind stay put. With the
    // flag off, the P turns into a blank of the same width and the 3 points do not move.
    contact->SetSentNR(1234);
    contact->SetIsMultiplier1(0);
    EXPECT_EQ(rules.GenericPrintString(*contact),
              QStringLiteral("20261128 1205  14025.4 CW   599 1234  DL2ABC          599   P40        3"));

    // The contact is used again: date, time, mode, call, reports and Exchange1 stay from the WAG
    // part, and what differs is set below. The own B36 comes from the sent exchange of the log and
    // is printed behind the sent number.
    LoadContest(QStringLiteral("DARC10M"));
    log->SetSentExchange(QStringLiteral("B36"));
    contact->SetFreq(28025.0);
    contact->SetSect(QStringLiteral("P40"));
    contact->SetNR(5);
    contact->SetSentNR(12);
    contact->SetIsMultiplier1(1);
    contact->SetIsMultiplier2(1);
    contact->SetPoints(1);
    // The contest object is asked for again, because the reference above was taken from WAG before
    // the second LoadContest.
    EXPECT_EQ(contest->contestobj()->GenericPrintString(*contact),
              QStringLiteral("20261128 1205  28025.0 CW    G4ABC        599  012 B36     DL2ABC          599  005   P40   DL     "
                             "P40    1"));
}

}  // namespace
}  // namespace DxRulesTest
