// Band-change limits of a log and which contacts count as band changes.

#include <gtest/gtest.h>

#include <QDateTime>

#include "contest/band_change.h"
#include "contest/contest_plugin_api.h"
#include "logdb/contact_fields.h"
#include "tests/contest/contest_fixture.h"

namespace {

using BandChange::BandChangeCategory;

// The few fields the band-change rules read; the rest answer empty.
class BandContact : public ContactFields {
public:
    BandContact(double band, const QString& mode, const QString& time, int run = 1)
        : m_band(band), m_mode(mode), m_time(QDateTime::fromString(time, Qt::ISODate)), m_run(run) {
        // A time text without an offset is parsed as local time. Changing the spec keeps the clock
        // reading and only relabels it, so 10:05 becomes 10:05 UTC on a machine in any time zone;
        // a conversion would shift it and could move a contact into another clock hour.
        m_time.setTimeSpec(Qt::UTC);
    }
    double Band() const override { return m_band; }
    QString Mode() const override { return m_mode; }
    QDateTime Timestamp() const override { return m_time; }
    int Run1Run2() const override { return m_run; }

private:
    double m_band;
    QString m_mode;
    QDateTime m_time;
    int m_run;
};

// MultiMulti sets none of the three category flags that Log() fills in, so the rules see such a
// log only as MULTI-OP.
enum class Cat { SingleOp, MultiOne, MultiTwo, MultiMulti };

// Fills the category by hand, so the rules can be tested without a database or a log object. An
// operator category left empty follows from cat; a given one such as EXPERT replaces the text
// while isSingleOp stays true.
BandChangeCategory Log(const QString& contest, Cat cat, const QString& operatorCategory = {},
                       const QString& subType = {}) {
    BandChangeCategory log;
    log.contestName = contest;
    // EUHFC contains the letters UHF and would pass for a VHF/UHF contest without the exception,
    // losing its limit of 10 changes.
    log.isVhfUhf = (contest.contains("VHF") || contest.contains("UHF")) && contest != "EUHFC";
    log.isSingleOp = cat == Cat::SingleOp;
    log.isMultiOne = cat == Cat::MultiOne;
    log.isMultiTwo = cat == Cat::MultiTwo;
    log.isCQWWMS = log.isMultiOne && contest == "CQWWCW";
    log.operatorCategory = operatorCategory.isEmpty() ? (cat == Cat::SingleOp ? "SINGLE-OP" : "MULTI-OP")
                                                      : operatorCategory;
    log.subType = subType;
    return log;
}

// Zero means that no limit of that kind applies. No row has both a count and a duration: a log is
// held to a number of changes, to a timer, or to neither.
TEST(BandChangeLimits, CountAndDurationByContestAndCategory) {
    struct Case {
        BandChangeCategory log;
        int count;
        int minutes;
    };
    // Some rows differ from a neighbour in one input only: the operator category EXPERT turns the
    // 5 minutes of BARTGRTTYS into 0, and the subtype NY turns the 10 minutes of QSOPARTY into 0
    // where CA keeps them.
    const Case cases[] = {
        {Log("CQWWCW", Cat::MultiTwo), 8, 0},
        {Log("CQWWCW", Cat::MultiOne), 0, 10},
        {Log("CQWWCW", Cat::SingleOp), 0, 0},
        {Log("CQWWCW", Cat::MultiMulti), 0, 0},
        {Log("SPDX", Cat::SingleOp), 12, 0},
        {Log("SPDX", Cat::MultiOne), 12, 0},
        {Log("EUHFC", Cat::SingleOp), 10, 0},
        {Log("CQWPXCW", Cat::MultiOne), 10, 0},
        {Log("CQWPXRTTY", Cat::MultiTwo), 8, 0},
        {Log("IOTA", Cat::MultiOne), 6, 0},
        {Log("ARIDX", Cat::MultiOne), 0, 10},
        {Log("9ACW", Cat::MultiTwo), 0, 0},
        {Log("BARTGRTTYS", Cat::SingleOp), 0, 5},
        {Log("BARTGRTTYS", Cat::SingleOp, "EXPERT"), 0, 0},
        {Log("UKRAINDX", Cat::SingleOp), 0, 10},
        {Log("QSOPARTY", Cat::MultiOne, {}, "NY"), 0, 0},
        {Log("QSOPARTY", Cat::MultiOne, {}, "CA"), 0, 10},
        {Log("DMCRTTY", Cat::MultiTwo), 0, 5},
        {Log("WAECW", Cat::MultiOne), 0, 10},
        {Log("ARRLVHFJUN", Cat::MultiTwo), 0, 0},
        {Log("ARRLUHFAUG", Cat::SingleOp), 0, 0},
    };
    for (const Case& c : cases) {
        // A failed check in the loop reports the same line for each row, so the trace names the
        // contest and the category flags.
        SCOPED_TRACE(c.log.contestName.toStdString() + " multi-one " + std::to_string(c.log.isMultiOne) +
                     " multi-two " + std::to_string(c.log.isMultiTwo));
        EXPECT_EQ(BandChange::BandChangeCountMax(c.log), c.count);
        EXPECT_EQ(BandChange::BandChangeTimerDuration(c.log), c.minutes);
    }
}

TEST(BandChangeCounting, MultiTwoCountsEachRunStationsChangesWithinTheHour) {
    BandChangeMemory memory;
    const auto log = Log("CQWWCW", Cat::MultiTwo);
    // The first contact after an empty memory never counts under a count limit.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(7, "CW", "2026-11-28T10:05:00"), log, 1));
    // Same band as the contact before, so there is no change; the next one goes from 7 to 14
    // within the ten o'clock hour and counts.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(7, "CW", "2026-11-28T10:10:00"), log, 1));
    EXPECT_TRUE(memory.IsCountableBandChange(BandContact(14, "CW", "2026-11-28T10:20:00"), log, 1));
    // A contact of the other run station is neither counted nor recorded.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(21, "CW", "2026-11-28T10:25:00", 2), log, 1));
    // Still 14 and not 21: the other station's contact left no trace, and slot 2 keeps its empty
    // value 0.
    EXPECT_FLOAT_EQ(memory.SlotAt(0).band, 14.f);
    EXPECT_FLOAT_EQ(memory.SlotAt(2).band, 0.f);
    // A change whose previous contact lies in the previous clock hour does not count.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(21, "CW", "2026-11-28T11:01:00"), log, 1));
    // The contact at 11:01 did not count but was recorded, so this one is compared with band 21 in
    // the same clock hour and counts.
    EXPECT_TRUE(memory.IsCountableBandChange(BandContact(28, "CW", "2026-11-28T11:02:00"), log, 1));
}

TEST(BandChangeCounting, MultiOneRunAndMultiplierStationsKeepSeparateSlots) {
    BandChangeMemory memory;
    const auto log = Log("CQWWCW", Cat::MultiOne);
    ASSERT_TRUE(log.isCQWWMS);
    // Under the timer rule the very first contact counts as a change, unlike under a count limit,
    // where an empty memory gives false.
    EXPECT_TRUE(memory.IsCountableBandChange(BandContact(14, "CW", "2026-11-28T10:00:00", 1), log, 1));
    // The multiplier station's contacts are judged in its own window against its own slot.
    EXPECT_TRUE(memory.IsCountableBandChange(BandContact(21, "CW", "2026-11-28T10:01:00", 2), log, 2));
    // Slot 1 still holds 14 from 10:00, so this is no change for the run station, although the
    // multiplier station was on 21 in between. With one shared slot it would count.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(14, "CW", "2026-11-28T10:02:00", 1), log, 1));
    EXPECT_FLOAT_EQ(memory.SlotAt(1).band, 14.f);
    EXPECT_FLOAT_EQ(memory.SlotAt(2).band, 21.f);
    EXPECT_FLOAT_EQ(memory.SlotAt(0).band, 14.f);
}

TEST(BandChangeCounting, ModeChangesCountWhereTheContestSaysSo) {
    // Each contest gets a memory of its own, so no contact of the first part serves as the
    // predecessor in the second.
    BandChangeMemory spdx;
    const auto single = Log("SPDX", Cat::SingleOp);
    EXPECT_FALSE(spdx.IsCountableBandChange(BandContact(14, "USB", "2026-04-04T15:00:00"), single, 1));
    EXPECT_TRUE(spdx.IsCountableBandChange(BandContact(14, "CW", "2026-04-04T15:10:00"), single, 1));
    EXPECT_FALSE(spdx.IsCountableBandChange(BandContact(14, "CW", "2026-04-04T15:11:00"), single, 1));

    BandChangeMemory rfc;
    const auto rfcLog = Log("RFCCW", Cat::SingleOp);
    EXPECT_FALSE(rfc.IsCountableBandChange(BandContact(14, "USB", "2026-04-04T15:00:00"), rfcLog, 1));
    EXPECT_FALSE(rfc.IsCountableBandChange(BandContact(14, "CW", "2026-04-04T15:10:00"), rfcLog, 1));
    EXPECT_TRUE(rfc.IsCountableBandChange(BandContact(7, "CW", "2026-04-04T15:20:00"), rfcLog, 1));
}

TEST(BandChangeCounting, ContestsWithoutRulesCountNothingAndRecordNothing) {
    BandChangeMemory memory;
    // Both categories have neither a count nor a timer. They share one memory, so the empty slot
    // at the end shows that none of the four contacts was recorded.
    for (const auto& log : {Log("CQWWCW", Cat::SingleOp), Log("CQWWCW", Cat::MultiMulti)}) {
        EXPECT_FALSE(memory.IsCountableBandChange(BandContact(7, "CW", "2026-11-28T10:00:00"), log, 1));
        EXPECT_FALSE(memory.IsCountableBandChange(BandContact(14, "CW", "2026-11-28T10:05:00"), log, 1));
    }
    EXPECT_FLOAT_EQ(memory.SlotAt(0).band, 0.f);
}

TEST(BandChangeCounting, ClearingEmptiesBandsAndTimesButKeepsModes) {
    BandChangeMemory memory;
    const auto log = Log("SPDX", Cat::SingleOp);
    memory.IsCountableBandChange(BandContact(7, "CW", "2026-04-04T15:00:00"), log, 1);
    memory.ClearLastQSOBands();
    EXPECT_FLOAT_EQ(memory.SlotAt(0).band, 0.f);
    EXPECT_FALSE(memory.SlotAt(0).time.isValid());
    EXPECT_EQ(memory.SlotAt(0).mode, "CW");
    // A contact of run station 1 is written to slot 1 as well as to slot 0, and the mode survives
    // clearing in both.
    EXPECT_EQ(memory.SlotAt(1).mode, "CW");
    // Under a count limit the first contact after clearing does not count.
    EXPECT_FALSE(memory.IsCountableBandChange(BandContact(14, "CW", "2026-04-04T15:05:00"), log, 1));
}

class LogBandChangeTest : public ContestTest::ContestStateTest {
protected:
    // The hook is global; left in place, it would go on answering run 2 in later tests.
    void TearDown() override {
        ContestPlugInHooks::gRun1Run2Val = nullptr;
        ContestStateTest::TearDown();
    }
};

// Here the log object works out the category from its own texts and from the loaded contest, in
// place of the flags set by hand in Log().
TEST_F(LogBandChangeTest, TheLogsCategoryAndTheWindowsRunSettingDecide) {
    UseContest("CQWWCW", "3.0");
    log->SetContestName("CQWWCW");
    log->SetOperatorCategory("MULTI-OP");
    log->SetTransmitterCategory("TWO");
    EXPECT_EQ(log->BandChangeCountMax(), 8);
    EXPECT_EQ(log->BandChangeTimerDuration(), 0);

    // The window is set to run 2, so the contacts sent as run 2 are judged, while the run 1
    // contact on 21 is ignored and slot 1 stays empty.
    ContestPlugInHooks::gRun1Run2Val = [] { return 2; };
    EXPECT_FALSE(log->IsCountableBandChange(BandContact(7, "CW", "2026-11-28T10:00:00", 2)));
    EXPECT_TRUE(log->IsCountableBandChange(BandContact(14, "CW", "2026-11-28T10:10:00", 2)));
    EXPECT_FALSE(log->IsCountableBandChange(BandContact(21, "CW", "2026-11-28T10:20:00", 1)));
    EXPECT_FLOAT_EQ(log->BandChanges().SlotAt(1).band, 0.f);
    log->ClearLastQSOBands();
    EXPECT_FLOAT_EQ(log->BandChanges().SlotAt(2).band, 0.f);

    // The limits follow the category as it stands at the call: the same log goes from 8 changes to
    // a 10 minute timer once the transmitter category is ONE.
    log->SetTransmitterCategory("ONE");
    EXPECT_EQ(log->BandChangeCountMax(), 0);
    EXPECT_EQ(log->BandChangeTimerDuration(), 10);

    // A VHF/UHF contest has no band-change rules.
    UseContest("ARRLVHFJUN", "3.0");
    log->SetContestName("SPDX");
    log->SetOperatorCategory("SINGLE-OP");
    EXPECT_EQ(log->BandChangeCountMax(), 0);
}

}  // namespace
