// The per-band, per-mode frequency memory of a radio: which mode a frequency is kept under,
// one memory per band and mode, and the rows of table BandModeFrequency it loads and writes
// back as one transaction.

#include <gtest/gtest.h>

#include <vector>

#include "radio/frequency_manager.h"
#include "tests/core/settings_fixture.h"

namespace {

// Fills a frequency manager, lets it write back and reads the table directly to see what was
// stored. Initialize ties a manager to a radio number and loads its rows, AddReplace changes only
// the memories it holds, and Release or destruction stores them. A test therefore has to release a
// manager before it looks at the rows. The database is shared by the managers within a test.
class FrequencyMemoryTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
    }
    QStringList Rows(int radioNr) {
        QStringList out;
        // Sorting by frequency makes the result independent of the order of insertion: 14280 is
        // added before 7010 below but listed after it.
        auto rs = db->OpenRecordset("select Mode, Frequency from BandModeFrequency where RadioNr = ? order by Frequency",
                                    QVariantList{radioNr});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Field("Mode").toString() + " " + QString::number(rs.Field("Frequency").toDouble());
        return out;
    }
};

TEST_F(FrequencyMemoryTest, ModesAreKeptUnderFiveNames) {
    struct Case {
        const char* mode;
        double kHz;
        const char* kept;
    };
    // The frequency decides the sideband even when the mode names one: USB at 3700 is kept as LSB.
    // A mode without a memory gives an empty name, and names are matched closely: PSK is refused
    // though PSK31 is kept, and RTTY-R is not folded into RTTY the way CW-R is into CW.
    const std::vector<Case> cases = {
        {"SSB", 7050, "LSB"},  {"SSB", 10120, "USB"}, {"USB", 3700, "LSB"},  {"LSB", 14200, "USB"},
        {"CW-R", 14025, "CW"}, {"CW", 14025, "CW"},   {"RTTY", 14080, "RTTY"}, {"PSK31", 14070, "PSK31"},
        {"AM", 7200, ""},      {"FM", 29600, ""},     {"PSK", 14070, ""},      {"RTTY-R", 14080, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FrequencyManager::NormalizedMode(c.mode, c.kHz), c.kept) << c.mode << c.kHz;
}

TEST_F(FrequencyMemoryTest, OneMemoryPerBandAndMode) {
    FrequencyManager m;
    m.Initialize(1);
    EXPECT_TRUE(m.AddReplace("USB", 14250));
    EXPECT_FALSE(m.AddReplace("SSB", 14280)) << "the same band and mode: overwritten";
    ASSERT_EQ(m.count(), 1);
    EXPECT_EQ(m.item(1)->Frequency, 14280);
    EXPECT_EQ(m.item(1)->Mode, "USB");
    EXPECT_EQ(m.item(1)->Band(), 14);
    m.AddReplace("CW", 14010);
    m.AddReplace("CW-R", 14030);  // shares the CW memory
    // False means refused here but overwritten above, so the result alone does not tell the two
    // apart; the null lookup for AM below does.
    EXPECT_FALSE(m.AddReplace("AM", 14300));
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.BandModeFrequencyFor(14100, "CW")->Frequency, 14030);
    m.AddReplace("LSB", 3750);
    // The lookup normalizes its mode too: SSB at 3700 becomes LSB and finds the memory stored at
    // 3750.
    EXPECT_EQ(m.BandModeFrequencyFor(3700, "SSB")->Frequency, 3750);
    EXPECT_EQ(m.BandModeFrequencyFor(7000, "CW"), nullptr);
    EXPECT_EQ(m.BandModeFrequencyFor(14100, "AM"), nullptr);
}

TEST_F(FrequencyMemoryTest, RowsAreWrittenBackPerRadioAndOffBandMemoriesAreDropped) {
    {
        FrequencyManager one, two;
        one.Initialize(1);
        two.Initialize(2);
        one.AddReplace("USB", 14280);
        one.AddReplace("CW", 7010);
        one.AddReplace("LSB", 6000);   // off every band
        one.AddReplace("USB", 10050);  // 30 m starts at 10100
        two.AddReplace("CW", 21025);
    }  // released: written back
    EXPECT_EQ(Rows(1), QStringList({"CW 7010", "USB 14280"}));
    EXPECT_EQ(Rows(2), QStringList({"CW 21025"}));

    FrequencyManager again;
    again.Initialize(1);
    EXPECT_EQ(again.count(), 2);
    EXPECT_EQ(again.BandModeFrequencyFor(14000, "USB")->Frequency, 14280);
    // Replaces the 14280 that was loaded from the table, so the radio still has two rows
    // afterwards.
    again.AddReplace("USB", 14300);
    again.Release();
    again.Release();  // once
    EXPECT_EQ(Rows(1), QStringList({"CW 7010", "USB 14300"}));
}

TEST_F(FrequencyMemoryTest, AFailedWriteBackKeepsTheRowsStoredBefore) {
    {
        FrequencyManager m;
        m.Initialize(1);
        m.AddReplace("CW", 7010);
        m.AddReplace("USB", 14280);
    }
    // The engine refuses one of the new rows half-way.
    db->Execute("create trigger refuse before insert on BandModeFrequency when new.Frequency = 21300 "
                "begin select raise(abort, 'refused'); end");
    FrequencyManager m;
    m.Initialize(1);
    m.AddReplace("CW", 7020);
    m.AddReplace("USB", 21300);
    // Released by hand because the exception has to be caught here; one leaving a destructor would
    // end the program.
    EXPECT_ANY_THROW(m.Release());
    // CW still reads 7010 and not 7020, so neither the removal of the old rows nor an insert made
    // before the refusal has lasted.
    EXPECT_EQ(Rows(1), QStringList({"CW 7010", "USB 14280"}));
}

}  // namespace
