#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/station_services.h"
#include "core/status_trace.h"
#include "tests/entry/logging_road_fixture.h"

namespace LoggingRoadTest {
namespace {

using TovoLoggerCommon::BandIndexFromFreq;
using TovoLoggerCommon::LoadQSONrsFromLog;
using TovoLoggerCommon::MaxQSONr;
using TovoLoggerCommon::ReserveQSONr;
using TovoLoggerCommon::ResetQSONrs;

class SerialNumberTest : public RoadTest {
protected:
    // A row of the log as another session logged it.
    void Logged(const QString& call, double band, int sentNr, const QString& exchange1 = QStringLiteral("")) {
        db->Execute(QStringLiteral("insert into ZUZOR (Call, TS, Band, Freq, Mode, SentNR, Exchange1, ContestNR) "
                                   "values (?, ?, ?, ?, 'CW', ?, ?, ?)"),
                    {call, QStringLiteral("2026-05-30 10:%1:00").arg(sentNr, 2, 10, QLatin1Char('0')), band,
                     band * 1000, sentNr, exchange1, kLogNr});
    }
    void Call(int radioNr, const QString& call) { gStation->ContactFor(radioNr)->SetCallSign(call); }
};

TEST_F(SerialNumberTest, WholeLogNumbersAreReservedShownReleasedAndTakenOver) {
    OpenLog("CQWPXCW");
    Logged("DL1AAA", 14, 13);
    Logged("DL1BBB", 7, 14);
    Logged("DL1QTC", 7, 99, "SQTC");  // QTC traffic does not count
    ResetQSONrs(false);
    EXPECT_EQ(MaxQSONr(), 14);
    EXPECT_EQ(gLastQSONr[1], 14);

    // A call typed: the next number, in the call colour, becomes the contact's.
    Type("K1ABC");
    w->ReserveSerialNr();
    EXPECT_EQ(gReservedQSONr[1], 15);
    EXPECT_EQ(w->SntNrText->text(), "15");
    EXPECT_EQ(w->SntNrText->palette().color(QPalette::Text), gColorBlue);
    EXPECT_EQ(gStation->ContactFor(1)->SentNR(), 15);
    w->ReserveSerialNr();  // held: no new number
    EXPECT_EQ(gReservedQSONr[1], 15);

    // Wiped unlogged: the number is not used up.
    w->RemoveUnusedSerialNrFromQSONrs();
    EXPECT_EQ(gReservedQSONr[1], 0);
    EXPECT_EQ(MaxQSONr(), 14);
    w->ReserveSerialNr();
    EXPECT_EQ(gReservedQSONr[1], 15);
    w->RemoveUnusedSerialNrFromQSONrs();

    // Radio 2 reserves 15 and its call is abandoned: radio 1 takes 15 over ...
    Call(2, "K2AAA");
    ReserveQSONr(2);
    EXPECT_EQ(gReservedQSONr[2], 15);
    Call(2, "");
    ReserveQSONr(1);
    EXPECT_EQ(gReservedQSONr[1], 15);
    EXPECT_EQ(gReservedQSONr[2], 0);
    // ... but not while radio 2 still works its station.
    w->RemoveUnusedSerialNrFromQSONrs();
    Call(2, "K2AAA");
    ReserveQSONr(2);
    ReserveQSONr(1);
    EXPECT_EQ(gReservedQSONr[2], 15);
    EXPECT_EQ(gReservedQSONr[1], 16);
}

TEST_F(SerialNumberTest, PerBandNumbersRunIndependently) {
    auto rules = std::make_shared<TestRules>();
    rules->byBand = true;
    UseRules("ROADTEST", rules);
    Logged("DL1AAA", 14, 3);
    Logged("DL1BBB", 7, 7);
    Tune(2, 7025, "CW");
    ResetQSONrs(false);
    EXPECT_EQ(gLastQSONr[1], 3);
    EXPECT_EQ(gLastQSONr[2], 7);
    ReserveQSONr(1);
    ReserveQSONr(2);
    EXPECT_EQ(gReservedQSONr[1], 4);
    EXPECT_EQ(gReservedQSONr[2], 8);
    // The rebuild keeps what the radios hold.
    LoadQSONrsFromLog(false);
    EXPECT_EQ(gQSONrs[BandIndexFromFreq(14025)], 4);
    EXPECT_EQ(gQSONrs[BandIndexFromFreq(7025)], 8);
}

TEST_F(SerialNumberTest, ARebuildNeverForgetsANumberAnotherRadioHolds) {
    auto rules = std::make_shared<TestRules>();
    UseRules("ROADTEST", rules);
    Call(2, "K2AAA");
    ReserveQSONr(2);  // radio 2, tuned nowhere yet, holds 1
    ReserveQSONr(1);
    EXPECT_EQ(gReservedQSONr[1], 2);
    // Radio 1's call is wiped: the log has no rows yet.
    gReservedQSONr[1] = 0;
    LoadQSONrsFromLog(false);
    ReserveQSONr(1);
    EXPECT_EQ(gReservedQSONr[1], 2);
}

TEST_F(SerialNumberTest, AnEmptyCallFieldShowsTheLastSentNumberInGrey) {
    auto rules = std::make_shared<TestRules>();
    rules->boxes = QStringLiteral("SntNrText 600, RcvNrText 600");
    UseRules("ROADTEST", rules);
    ASSERT_TRUE(Log("DL1ABC", {{w->RcvNrText, "1"}}));
    EXPECT_EQ(Column("SentNR").value(0).toInt(), 1);
    w->ShowSentNr();
    EXPECT_EQ(w->SntNrText->text(), "1");
    EXPECT_EQ(w->SntNrText->palette().color(QPalette::Text), gColorGrayText);
    // A reset forgets the last numbers and rebuilds from the log.
    ResetQSONrs(false);
    EXPECT_EQ(gLastLoggedContact[1]->SentNR(), 0);
    EXPECT_EQ(MaxQSONr(), 1);
}

TEST_F(SerialNumberTest, NetworkedComputersShareTheHighestNumber) {
    OpenLog("CQWPXCW");
    FakeNetwork network;
    gMultiOpManager = &network;
    const int band20 = BandIndexFromFreq(14025);
    const int band40 = BandIndexFromFreq(7025);

    ReserveQSONr(1);
    ASSERT_EQ(network.reserved.size(), 1);
    EXPECT_EQ(network.reserved[0].first, 1);
    EXPECT_EQ(network.reserved[0].second, 14025);

    // A higher reservation elsewhere lifts the table; the same one is a race avoided; a lower
    // one makes this computer tell everybody its table.
    TovoLoggerCommon::ReserveNrReceived(9, 702500);
    EXPECT_EQ(gQSONrs[band40], 9);
    EXPECT_TRUE(network.tables.isEmpty());
    TovoLoggerCommon::ReserveNrReceived(9, 702500);
    EXPECT_TRUE(network.tables.isEmpty());
    TovoLoggerCommon::ReserveNrReceived(3, 1402500);
    EXPECT_EQ(network.tables, QList<int>{-1});
    EXPECT_EQ(gQSONrs[band20], 1);

    // Tables of the same contest raise each entry; others are ignored.
    QList<int> table(gQSONrs.size(), 0);
    table[band20] = 20;
    TovoLoggerCommon::QSONrsReceived("CQWPXSSB", table);
    EXPECT_EQ(gQSONrs[band20], 1);
    gIsQsoNrExchangeOn = false;
    TovoLoggerCommon::QSONrsReceived("CQWPXCW", table);
    EXPECT_EQ(gQSONrs[band20], 1);
    gIsQsoNrExchangeOn = true;
    TovoLoggerCommon::QSONrsReceived("CQWPXCW", table);
    EXPECT_EQ(gQSONrs[band20], 20);
    EXPECT_EQ(gQSONrs[band40], 9);

    // A rejected number: the window reserves anew at once.
    Type("K1ABC");
    EXPECT_EQ(gReservedQSONr[1], 1);
    TovoLoggerCommon::RejectNrReceived(1);
    EXPECT_EQ(gReservedQSONr[1], 21);
    EXPECT_EQ(w->SntNrText->text(), "21");
}

}  // namespace
}  // namespace LoggingRoadTest
