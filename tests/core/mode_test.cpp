/*
 * Pins down how the mode of a contact is chosen from the rule, the contest, the digital windows,
 * the band plan and the radios, and what depends on it: the mode set on the radio, the default
 * report and the tuning tolerance. The fixture points program-wide globals at its own station,
 * Mode and fake contest, so the free functions and the Mode object see the same state. Tests
 * change the rule, a radio or the contest in place and ask again, passing -1 where the radio's own
 * frequency is to be used. TearDown has to put the globals back, because they outlive the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/band_plan.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "qstring_print.h"
#include "radio/radio_interface.h"
#include "tests/support/program_state_fixture.h"
#include "tests/support/loaded_digital_window.h"

using namespace TovoLoggerCommon;

namespace {

// Its fields are read at each call, so assigning category or contactMode takes effect on the next
// question without installing the contest again. Both start empty.
struct ModeFakeContest : ContestModeSettings {
    QString category;
    QString contactMode;
    QString ModeCategory() const override { return category; }
    QString ContactMode() const override { return contactMode; }
    bool IsDX() const override { return false; }
    bool IsShowWARCBands() const override { return false; }
};

// Two radios on a station, a contest, and the mode rules.
class ModeTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        radio1 = std::make_shared<RadioInterface>(1);
        radio2 = std::make_shared<RadioInterface>(2);
        station.Setleftradio(radio1);
        station.Setrightradio(radio2);
        gStation = &station;
        gMode = &mode;
        SetContestModeSettings(&contest);
        // These start values are part of many expectations: a test that sets no mode or frequency
        // relies on radio 1 being in CW on 14010 and radio 2 in LSB on 7150.
        Tune(radio1, 14010, "CW");
        Tune(radio2, 7150, "LSB");
    }
    void TearDown() override {
        // The globals hold plain addresses of fixture members, which die with the test, so they
        // are cleared before the base class tears down.
        gStation = nullptr;
        gMode = nullptr;
        gSO2R = false;
        gSO2V = false;
        gSO1V = true;
        gDigitalMode1 = gDigitalMode2 = 0;
        gSSBTuningTolerance = gCWTuningTolerance = gRTTYTuningTolerance = 0.3;
        SetContestModeSettings(nullptr);
        ProgramStateTest::TearDown();
    }
    static void Tune(const std::shared_ptr<RadioInterface>& r, double kHz, const QString& m) {
        r->SetVFOAFrequency(kHz);
        r->SetMode(m);
    }

    Station station;
    Mode mode;
    ModeFakeContest contest;
    std::shared_ptr<RadioInterface> radio1, radio2;
};

TEST_F(ModeTest, Rule0LogsTheRadioModeRenamed) {
    mode.SetLogModeRule(0);
    contest.category = "MIXED";
    // The ending -R is dropped, AFSK is logged as RTTY and PSK as PSK31. Other modes, and an empty
    // one, pass unchanged.
    const char* rows[][2] = {{"CW-R", "CW"}, {"RTTY-R", "RTTY"}, {"AFSK-R", "RTTY"}, {"PSK-R", "PSK31"},
                             {"USB", "USB"}, {"FM", "FM"}, {"", ""}};
    for (const auto& r : rows) {
        radio1->SetMode(r[0]);
        EXPECT_EQ(mode.ContactMode(1, -1), QString(r[1])) << r[0];
    }
    // There is no radio 3: an unknown number gives an empty mode, not an error.
    EXPECT_EQ(mode.ContactMode(3, -1), "");
}

TEST_F(ModeTest, Rule0SplitTakesTheOtherVfosModeUnlessSO2R) {
    mode.SetLogModeRule(0);
    radio1->SetMode("USB");
    radio2->SetMode("CW-R");
    radio1->SetIsSplit(true);
    gSO1V = false;
    gSO2V = true;
    // Radio 1 is split, so radio 2's CW-R counts and loses its ending. Below, with gSO2R set,
    // radio 1 is still split but keeps its own USB.
    EXPECT_EQ(mode.ContactMode(1, -1), "CW");
    EXPECT_EQ(mode.ContactMode(2, -1), "CW");  // radio 2 is not split
    gSO2V = false;
    gSO2R = true;
    EXPECT_EQ(mode.ContactMode(1, -1), "USB");
}

TEST_F(ModeTest, DigitalWindowDecidesUnlessTheContestIsCWOrSSB) {
    gDigitalMode1 = 3;
    gDigitalMode2 = 22;
    contest.category = "MIXED";
    for (int rule : {0, 2, 3}) {
        mode.SetLogModeRule(rule);
        // The window numbers count from 1, so 3 is PSK63 and 22 the last name, MFSK16. Radio 1 is
        // in CW here and radio 2 in LSB, and both are overruled.
        EXPECT_EQ(mode.ContactMode(1, 14010), "PSK63") << rule;
        EXPECT_EQ(mode.ContactMode(2, 7150), "MFSK16") << rule;
    }
    contest.category = "CW";
    EXPECT_EQ(mode.DigitalModeFor(1), "");
    for (int rule : {0, 2, 3}) {
        mode.SetLogModeRule(rule);
        // gDigitalMode1 is still 3 but is ignored. The contest's category and the mode SetUp gave
        // radio 1 are both CW, so the three rules agree.
        EXPECT_EQ(mode.ContactMode(1, 14010), "CW") << rule;
    }
    contest.category = "RTTY";
    EXPECT_EQ(mode.DigitalModeFor(1), "PSK63");
    EXPECT_EQ(mode.DigitalModeFor(3), "");
    // Valid numbers run from 1 to 22; those just outside, and negative ones, must give an empty
    // name.
    for (int n : {0, 23, -1}) {
        gDigitalMode1 = n;
        EXPECT_EQ(mode.DigitalModeFor(1), "") << n;
    }
    const char* names[] = {"RTTY", "PSK31", "PSK63", "PSK125", "PSK250", "QPSK31", "QPSK63", "QPSK125",
                           "QPSK250", "FSK", "GMSK", "DOMINO", "HELL", "FMHELL", "HELL80", "MT63",
                           "THOR", "THRB", "THRBX", "OLIVIA", "MFSK8", "MFSK16"};
    for (int n = 1; n <= 22; ++n) EXPECT_EQ(DigitalModeName(n), QString(names[n - 1])) << n;
}

TEST_F(ModeTest, Rule1FollowsTheBandPlanAtTheTransmitFrequency) {
    mode.SetLogModeRule(1);
    // Radios that report no mode: the band plan alone decides.
    radio1->SetMode("");
    // With the CW from SetUp, radio 1 would have its own mode logged at 14200 instead of the band
    // plan's USB.
    radio2->SetMode("");
    EXPECT_EQ(mode.ContactMode(1, 14200), "USB");
    EXPECT_EQ(mode.ContactMode(1, -1), "CW");
    radio1->SetVFOBFrequency(14250);
    radio1->SetIsSplit(true);
    EXPECT_EQ(mode.ContactMode(1, -1), "USB");  // transmits on VFO B
    radio2->SetRadioInterfaceType(3);           // the second VFO of one rig transmits on B
    radio2->SetVFOBFrequency(7010);
    EXPECT_EQ(mode.ContactMode(2, -1), "CW");
}

TEST_F(ModeTest, Rule2ContestModeOrBandPlan) {
    mode.SetLogModeRule(2);
    radio1->SetMode("");
    struct Row {
        const char* category;
        double radioKHz;
        double kHz;
        const char* expected;
    };
    // For SSB the radio's VFO A decides, not the frequency passed in: 7150 with 14200 passed gives
    // LSB, and 8000 itself is still LSB. Multi-mode categories use the band plan at the passed
    // frequency, so MIXED with the radio on 14200 and 14010 passed gives CW. "ssb" misses the
    // exact match and comes back as written.
    const Row rows[] = {
        {"SSB", 7150, 14200, "LSB"},  // the radio's frequency picks the sideband
        {"SSB", 14200, 7150, "USB"},  {"SSB", 8000, 14200, "LSB"},
        {"ssb", 14200, 14200, "ssb"}, // this test is case-sensitive
        {"CW", 14200, 14200, "CW"},   {"RTTY", 14010, 14010, "RTTY"},
        {"MIXED", 14200, 14010, "CW"}, {"mixed", 14010, 14200, "USB"}, {"DIGITAL", 7150, 7050, "CW"},
        {"", 14010, 14010, ""},
    };
    for (const Row& r : rows) {
        contest.category = r.category;
        radio1->SetVFOAFrequency(r.radioKHz);
        EXPECT_EQ(mode.ContactMode(1, r.kHz), QString(r.expected)) << r.category << " " << r.radioKHz;
    }
}

TEST_F(ModeTest, Rule3ContestModeOrRadioMode) {
    mode.SetLogModeRule(3);
    contest.category = "MIXED";
    radio1->SetMode("CW-R");
    radio1->SetIsSplit(true);
    radio2->SetMode("USB");
    EXPECT_EQ(mode.ContactMode(1, 14200), "CW");  // own mode, no split handling
    contest.category = "SSB";
    radio1->SetMode("USB");
    radio1->SetVFOAFrequency(7150);
    // The radio shows USB, yet the sideband follows its frequency: 7150 is not above 8000, so LSB
    // is logged.
    EXPECT_EQ(mode.ContactMode(1, 14200), "LSB");
    contest.category = "CW";
    radio1->SetMode("CW-R");
    EXPECT_EQ(mode.ContactMode(1, 14200), "CW");
}

// The window's title shows the radio's mode: under the rules that follow the contest or the
// band plan, a radio working a mode of another kind has the contact logged in its mode. A
// sub-mode of the same kind, a digital mode on a sideband, a digital window's modem and a
// forced mode stay.
TEST_F(ModeTest, ARadioWorkingAnotherKindOfModeIsWhatIsLogged) {
    struct Row {
        int rule;
        const char* category;
        const char* radioMode;
        double kHz;
        const char* expected;
    };
    // In a CW contest, USB on 21200 is another kind of mode and is logged as USB. FM in an SSB
    // contest is phone as well, so the sideband rule answers with USB at 14200. A radio that
    // reports no mode leaves the contest's mode in place.
    const Row rows[] = {
        {3, "CW", "USB", 21200, "USB"},   {2, "CW", "LSB", 7150, "LSB"},     {1, "", "USB", 14025, "USB"},
        {3, "SSB", "CW", 14025, "CW"},    {3, "CW", "RTTY", 14080, "RTTY"},  {3, "CW", "AM", 7290, "AM"},
        {3, "CW", "CW-R", 14025, "CW"},   {3, "SSB", "FM", 14200, "USB"},    {3, "RTTY", "USB", 14080, "RTTY"},
        {3, "RTTY", "CW", 14080, "CW"}, {4, "", "USB", 14025, "RTTY"},      {3, "CW", "", 14025, "CW"},
    };
    // Set once for all rows: the rows under rules 1 to 3 also show that the forced mode does not
    // leak into them.
    mode.SetForcedLogMode("RTTY");
    for (const Row& r : rows) {
        mode.SetLogModeRule(r.rule);
        contest.category = r.category;
        Tune(radio1, r.kHz, r.radioMode);
        EXPECT_EQ(mode.ContactMode(1, -1), QString(r.expected)) << r.rule << " " << r.category << " " << r.radioMode;
    }
    // A digital window's mode is logged whatever the radio works.
    contest.category = "MIXED";
    // The last row leaves rule 3 in force for this check.
    gDigitalMode1 = 3;
    Tune(radio1, 14070, "CW");
    EXPECT_EQ(mode.ContactMode(1, -1), "PSK63");
}

TEST_F(ModeTest, Rule4ForcedMode) {
    mode.SetLogModeRule(4);
    mode.SetForcedLogMode("SSB");
    // The sideband changes above 8000 kHz, judged by the frequency passed in: radio 1 is on 14010,
    // which would give USB.
    EXPECT_EQ(mode.ContactMode(1, 8000), "LSB");
    EXPECT_EQ(mode.ContactMode(1, 8000.01), "USB");
    mode.SetForcedLogMode("RTTY");
    EXPECT_EQ(mode.ContactMode(1, 3580), "RTTY");
    mode.SetLogModeRule(7);
    // A rule number without a meaning gives an empty mode; the forced RTTY is not used as a
    // fallback.
    EXPECT_EQ(mode.ContactMode(1, 3580), "");
}

TEST_F(ModeTest, RadioMode) {
    mode.SetLogModeRule(4);
    struct Row {
        const char* forced;
        const char* rttyRadioMode;
        const char* pskRadioMode;
        double radioKHz;
        const char* expected;
    };
    // RTTY goes through the radio's RTTY setting, PSK31 and OLIVIA through its PSK setting, and
    // "No Change" keeps the CW that SetUp put on the radio. Phone ignores the 14070 passed in: a
    // radio on 7100 gives LSB even when USB is forced.
    const Row rows[] = {
        {"RTTY", "No Change", "USB", 14010, "CW"},  // the radio's current mode
        {"RTTY", "LSB", "USB", 14010, "LSB"},
        {"PSK31", "LSB", "No Change", 14010, "CW"},
        {"OLIVIA", "LSB", "USB", 14010, "USB"},
        {"USB", "LSB", "USB", 7100, "LSB"},          // phone follows the radio's frequency
        {"LSB", "LSB", "USB", 8000, "USB"},
        {"SSB", "LSB", "USB", 14200, "USB"},
        {"CW", "LSB", "USB", 14200, "CW"},
        {"FM", "LSB", "USB", 14200, "FM"},
    };
    for (const Row& r : rows) {
        mode.SetForcedLogMode(r.forced);
        mode.SetRTTYRadioMode(1, r.rttyRadioMode);
        mode.SetPSKRadioMode(1, r.pskRadioMode);
        radio1->SetVFOAFrequency(r.radioKHz);
        EXPECT_EQ(mode.RadioMode(1, 14070), QString(r.expected)) << r.forced << " " << r.rttyRadioMode;
    }
    // The last row left FM forced, which counts for more than the radio's own CW.
    EXPECT_FALSE(mode.IsCW(1, 14010));
    mode.SetForcedLogMode("CW");
    EXPECT_TRUE(mode.IsCW(1, 14010));
}

TEST_F(ModeTest, SecondRadioOfOneVfoTakesRadioOnesMode) {
    mode.SetLogModeRule(4);
    mode.SetForcedLogMode("RTTY");
    mode.SetRTTYRadioMode(2, "RTTY");
    radio1->SetMode("USB");
    gSO1V = true;
    // With gSO1V set, radio 2 answers with the USB that radio 1 shows and skips its own RTTY
    // setting. Radio 1's RTTY on the next line relies on the value a new Mode starts with.
    EXPECT_EQ(mode.RadioMode(2, 14080), "USB");
    EXPECT_EQ(mode.RadioMode(1, 14080), "RTTY");
    gSO1V = false;
    gSO2R = true;
    EXPECT_EQ(mode.RadioMode(2, 14080), "RTTY");
}

TEST_F(ModeTest, InitializeReadsTheSettings) {
    Mode fresh;
    fresh.Initialize();
    EXPECT_EQ(fresh.LogModeRule(), 3);
    EXPECT_EQ(fresh.ForcedLogMode(), "RTTY");
    EXPECT_EQ(fresh.RTTYRadioMode(2), "RTTY");
    EXPECT_EQ(fresh.PSKRadioMode(1), "USB");

    QStringList keys;
    // This reader replaces the settings source. The added "!" shows that a value came through the
    // reader and which fallback was offered. "1.6" becomes rule 2, so the number is rounded, not
    // cut off.
    fresh.Initialize([&keys](const QString& key, const QString& fallback) {
        keys << key;
        if (key == "Log Mode Rule") return QString("1.6");
        if (key == "PSK Radio Mode2") return QString("No Change");
        return fallback + "!";
    });
    EXPECT_EQ(fresh.LogModeRule(), 2);
    EXPECT_EQ(fresh.ForcedLogMode(), "RTTY!");
    EXPECT_EQ(fresh.RTTYRadioMode(1), "RTTY!");
    EXPECT_EQ(fresh.PSKRadioMode(2), "No Change");
    EXPECT_EQ(keys, QStringList({"Log Mode Rule", "Forced Log Mode", "RTTY Radio Mode1", "PSK Radio Mode1",
                                 "RTTY Radio Mode2", "PSK Radio Mode2"}));
    EXPECT_EQ(fresh.RTTYRadioMode(3), "");
}

TEST_F(ModeTest, ModeGroups) {
    for (const char* m : {"USB", "LSB", "AM", "FM"}) EXPECT_TRUE(IsPhoneMode(m)) << m;
    for (const char* m : {"usb", "SSB", "CW", ""}) EXPECT_FALSE(IsPhoneMode(m)) << m;

    struct Row {
        const char* category;
        bool multi;
        bool digital;
    };
    // Categories match in any letter case, unlike the radio modes above. MIXED is multi-mode
    // without being digital, while RTTY is digital but a single mode.
    const Row rows[] = {{"MIXED", true, false},  {"mixed+dig", true, true}, {"Digital", true, true},
                        {"RTTY", false, true},   {"psk", false, true},      {"CW", false, false},
                        {"SSB", false, false},   {"", false, false}};
    for (const Row& r : rows) {
        contest.category = r.category;
        EXPECT_EQ(IsMultiModeContest(), r.multi) << r.category;
        EXPECT_EQ(IsDigitalContest(), r.digital) << r.category;
    }
    SetContestModeSettings(nullptr);
    EXPECT_FALSE(IsMultiModeContest());

    const char* reports[][2] = {{"CW", "599"}, {"CW-R", "599"}, {"RTTY", "599"}, {"OLIVIA", "599"},
                                {"PSK31", "599"}, {"CW-D", "59"}, {"AM", "59"}, {"USB", "59"}, {"", "59"},
                                // a PSK log's category mode is a digital mode too
                                {"PSK", "599"}};
    for (const auto& r : reports) EXPECT_EQ(DefaultRST(r[0]), QString(r[1])) << r[0];
}

TEST_F(ModeTest, ToleranceFollowsTheModeInUse) {
    gCWTuningTolerance = 0.1;
    gRTTYTuningTolerance = 0.2;
    gSSBTuningTolerance = 0.5;
    station.SetActiveRadio(radio1);
    radio1->SetMode("USB");
    EXPECT_EQ(FrequencyTolerance(), 0.5);  // the active radio's mode
    contest.contactMode = "CW";
    EXPECT_EQ(FrequencyTolerance(), 0.1);  // a single-mode contest fixes it
    contest.contactMode = "CW-D";
    // CW-D takes the RTTY tolerance, although DefaultRST gives it 59 and not the 599 of CW.
    EXPECT_EQ(FrequencyTolerance(), 0.2);
    contest.contactMode = "";
    contest.category = "RTTY";
    gDigitalMode2 = 20;
    station.SetFocusWindowNr(2);
    {
        // The window counts as loaded for the life of this object. After the block the radio's
        // mode decides again, so CW-R gives the CW tolerance.
        const TestSupport::LoadedDigitalWindow digital(2);
        EXPECT_EQ(FrequencyTolerance(), 0.2);  // the focused window's digital mode
    }
    radio1->SetMode("CW-R");
    EXPECT_EQ(FrequencyTolerance(), 0.1);
}

TEST_F(ModeTest, OnAndOffFrequencyBothIncludeTheirEnds) {
    station.SetActiveRadio(radio1);
    radio1->SetMode("CW");
    gCWTuningTolerance = 0.3;
    struct Row {
        double kHz;
        bool on;
        bool off;
    };
    // On and off are not opposites: at exactly 0.3 from 14000 both are true. Plain double
    // subtraction does not give exactly 0.3 for 14000.3 or 13999.7, so a bare <= and >= could not
    // both hold; the comparison has to absorb that rounding.
    const Row rows[] = {{14000, true, false}, {14000.2, true, false}, {14000.3, true, true},
                        {13999.7, true, true}, {14000.31, false, true}, {13999.6, false, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(IsOnFrequency(r.kHz, 14000), r.on) << r.kHz;
        EXPECT_EQ(IsOffFrequency(r.kHz, 14000), r.off) << r.kHz;
    }
}

}  // namespace
