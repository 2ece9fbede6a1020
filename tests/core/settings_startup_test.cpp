/*
 * Checks how LoadGlobalSettings fills the program's global variables from the ini file and the
 * Settings table. A test loads the shipped default table, optionally stores ini values, runs the
 * load and compares the globals; the table-driven tests first set the variables to wrong values so
 * that one left untouched is noticed. Covered are the defaults, the conversion of stored texts,
 * the handling of unusable values and the takeover of sound card settings from older files. The
 * Settings table must be loaded before a value is stored, because Store looks up the key's section
 * there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <utility>
#include <variant>
#include <vector>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/globals.h"
#include "locale_guard.h"
#include "logdb/settings_table.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "qstring_print.h"
#include "radio/cw/cw_timing.h"
#include "settings_fixture.h"

namespace {

using Variable = std::variant<bool*, int*, double*, QString*>;

// Sets the variable to something other than value, so a load that forgets it shows.
void Scramble(const Variable& var, const QVariant& value) {
    // The variant holds a pointer, and the lambda is compiled once for each pointed-to type. A
    // bool is inverted, a number becomes value + 1 (0.3 turns into 1.3) and a text becomes a word
    // that no expectation uses.
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) *p = !value.toBool();
            else if constexpr (std::is_same_v<T, QString>) *p = QStringLiteral("scrambled");
            else *p = static_cast<T>(value.toDouble() + 1);
        },
        var);
}

// The expected value is converted to the variable's own type before the comparison, so an int in a
// table row can stand for a double variable, as 2 does for gCWPgUpDnKeybdIncr. Doubles are
// compared with a small tolerance because decimals such as 0.3 have no exact binary form.
void ExpectValue(const Variable& var, const QVariant& expected, const std::string& what) {
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, double>) EXPECT_DOUBLE_EQ(*p, expected.toDouble()) << what;
            else if constexpr (std::is_same_v<T, QString>) EXPECT_EQ(*p, expected.toString()) << what;
            else EXPECT_EQ(*p, expected.value<T>()) << what;
        },
        var);
}

class StartupSettings : public SettingsTest::SettingsFixture {
protected:
    // Writes a value straight into the key's section, as a user's ini file holds it.
    void Store(const QString& key, const QString& value) {
        // The section comes from the key's row in the Settings table, so tests name just the key.
        // The assertion prevents reading a field of a missing row; it leaves this helper, not the
        // calling test.
        auto rs = DBInterface::OpenSettingsRow(key);
        ASSERT_FALSE(rs.Eof()) << key.toStdString();
        Platform::IniFile(gIniFilePath).Write(rs.Field("Section").toString(), key, value);
    }
};

struct Expected {
    const char* name;
    Variable var;
    QVariant value;
};

TEST_F(StartupSettings, AnIniFileWithoutValuesGivesTheDefaults) {
    LoadShippedTable();
    const QString folder = DataDir() + "/";
// The macro records the variable's source text for failure messages along with its address, so the
// name shown cannot drift from the variable checked.
#define V(var, value) Expected{#var, &var, value}
    const std::vector<Expected> expected = {
        V(gPacketTimeout, 60),
        // flags on by default
        V(gIsRandomizeSpots, true), V(gSendCorrectedCall, true), V(gSendPartialCalls, true),
        V(gIsKeepTransactionLog, true), V(gStopSendingCQ, true), V(gFillExchange, true), V(gWorkDupes, true),
        V(gContestWordSpacing, true), V(gSO2R, true), V(gIsNPlus1, true), V(gIsChLookup, true),
        V(gShowNonWorkableSpots, true), V(gSpotAllCallsLocally, true), V(gLogQsAtAllStations, true),
        V(gWinkeySideTone, true), V(gWinkeyPaddleOnlySideTone, true),
        // "IsNeverShow2ndWindow" is on by default but gives way to "SO2R"
        V(gIsNeverShow2ndWindow, false),
        // flags off by default
        V(gSO2RSoundControl, false), V(gDontWorkNonMults, false), V(gEnterMode, false), V(gDualRx, false),
        V(gIsRun2, false), V(gDontAutoSP, false), V(gDontRunCQ, false), V(gDuelingCQs, false), V(gARFF, false),
        V(gResumeCQOnRunRadio, false), V(gAutoCompletionMode, false), V(gReverseCWMode[1], false),
        V(gReverseCWMode[2], false), V(gDXSpider, false), V(gLeadingZeroFilled, false),
        V(gIsScoreSumTotalsOnly, false), V(gCutNumbers, false), V(gReversePaddles, false),
        V(gWinkeyIgnorePot, false), V(gCQRepeat, false), V(gIsChLookupUserWildCard, false), V(gIsMuteMic, false),
        V(gClearPopulatedExch, false), V(gTwoWindow, false), V(gCallHistoryLookup, false), V(gRecordQSOs, false),
        V(gFocusOther, false), V(gFocusOtherAlwaysSwap, false), V(gDisplayMyRotors, false),
        V(gDisplayAllRotors, false), V(gCTRLFXToggle, false), V(gForceStopTransmitting, false),
        V(gBlockOtherTx, false), V(gDisableInterlocks, false), V(gWinkeyTwoLeadPot, false),
        V(gWinkeyAutospace, false), V(gWinkeyUse2ndOutput, false),
        // reset by the load
        V(CW::gSpeakerClickOn, false), V(gIsStereoOn, false),
        // integers
        V(gDVKSoundCard, 0), V(gDVKInputLine, 0), V(gTXSoundCard, 0), V(gMessageSoundCard, 0),
        V(gQSOSoundCard, 0), V(gSO2RSoundCard, 0), V(gDVKQSOLine, 0), V(gDVKMuteLine, 0),
        V(gDVKRecordingBits, 0), V(gDVKRecordChannels, 0), V(gTXSoundCard2, 0), V(gDVKMuteLine2, 0),
        V(gSO2RLeftRadioPort, 0), V(gSO2RRightRadioPort, 0), V(gSO2RRadioPort, 0), V(gDuelingCQTime, 0),
        V(gAutoSendThreshold, 0), V(gCutNumberStyle, 0), V(gWinkeyPin5Function, 0), V(gWinkeyLeadTime, 0),
        V(gWinkeyTailTime, 0), V(gWinkeyCharExtension, 0), V(gWinkeyKeyingCompensation, 0),
        V(gWinkeyHangTime, 0), V(gShowBandsOption, 0), V(gShowModeOption, 0), V(gDVKRecordLength, 30),
        V(gSO2ROption, 1), V(gSecondaryChannelVolume, 100), V(gRepeatTime, 1800), V(gCWWeight, 50),
        V(gWinkeyKeyingMode, 1), V(gWinkeyToneFrequency, 7), V(gChLookThres, 2), V(gGraphAverage, 1),
        V(gGraphBars, 10), V(gGraphMinutes, 60), V(gDVKSampleRate, 0), V(gSO2RSingleTxLockout, 0),
        V(gHeadsetVolume, 40000), V(gSO2VSwitchover, 350), V(gTransceiverTimeout[1], 14),
        V(gTransceiverTimeout[2], 14),
        // kHz, decimals, keyboard steps
        V(gSSBTuningTolerance, 0.3), V(gCWTuningTolerance, 0.3), V(gRTTYTuningTolerance, 0.3),
        V(gCWUpDownIncrement, 0.02), V(gSSBUpDownIncrement, 0.1), V(gPageUpPageDnIncrement, 10.0),
        V(gCWPgUpDnKeybdIncr, 2), V(gCWPgUpDnKeybdIncr2, 4),
        // texts
        V(gContestType, "DX"), V(gDefaultNRSpots, "30"), V(gRunningScoreLocation, ""),
        V(gWavFilePath, folder), V(gLettersFilePath, folder),
    };
#undef V
    // Defaults such as 0.3 must load alike whether the user's decimal mark is a point or a comma.
    for (const QLocale& locale : {TestSupport::UsEnglish(), TestSupport::German()}) {
        TestSupport::LocaleGuard guard(locale);
        // Scrambling is repeated for each locale, since the first pass leaves correct values
        // behind that would hide a load doing nothing in the second.
        for (const Expected& e : expected) Scramble(e.var, e.value);
        TovoLoggerCommon::LoadGlobalSettings();
        for (const Expected& e : expected) ExpectValue(e.var, e.value, e.name + (" in " + locale.name().toStdString()));
    }
    // Every key has its row, and the migrations of an empty file store nothing but defaults.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty()) << Platform::MsgBoxRecorder::Texts().join('\n').toStdString();
    // An equals sign would mean that the load had written a value into the file. Section headings
    // alone would still pass.
    EXPECT_FALSE(IniText().contains('='));
}

TEST_F(StartupSettings, StoredValuesAreConverted) {
    LoadShippedTable();
    struct Case {
        std::vector<std::pair<QString, QString>> stored;
        Variable var;
        QVariant value;
    };
    // The cases fix the conversion rules. "yes" is not true, so it switches off a flag whose
    // default is on. A tolerance of 500 is divided by 1000 to give 0.5 kHz. "-3.7" becomes 3 for
    // the keyboard step, which drops sign and fraction, but -4 for the weight, which is rounded.
    // Text after a number is ignored, so "7.5 s" gives 8, and an empty value gives the default.
    const Case cases[] = {
        {{{"SO2R", "true"}}, &gSO2R, true},
        {{{"SO2R", "yes"}}, &gSO2R, false},
        {{{"SO2R", "False"}, {"IsNeverShow2ndWindow", "TRUE"}}, &gIsNeverShow2ndWindow, true},
        {{{"SO2R", "True"}, {"IsNeverShow2ndWindow", "TRUE"}}, &gIsNeverShow2ndWindow, false},
        {{{"Winkey SideTone", "false"}}, &gWinkeySideTone, false},
        {{{"CW Tuning Tolerance", "500"}}, &gCWTuningTolerance, 0.5},
        {{{"CW PgUpDn Keybd Incr", "-3.7"}}, &gCWPgUpDnKeybdIncr, 3},
        {{{"CW Weight", "-3.7"}}, &gCWWeight, -4},
        {{{"CW Weight", "12abc"}}, &gCWWeight, 12},
        {{{"Transceiver 1 Timeout", "7.5 s"}}, &gTransceiverTimeout[1], 8},
        {{{"Packet Timeout", "90.4"}}, &gPacketTimeout, 90},
        {{{"PageUp PageDn Increment", "2,5"}}, &gPageUpPageDnIncrement, 2.5},
        {{{"SSB Up Down Increment", "0.25"}}, &gSSBUpDownIncrement, 0.25},
        {{{"Default NR Spots", "25 spots"}}, &gDefaultNRSpots, "25"},
        {{{"Contest Type", "CQWW"}}, &gContestType, "CQWW"},
        {{{"Wav File Path", ".\\wav"}}, &gWavFilePath, ".\\wav"},
        {{{"Letters File Path", "/srv/letters/"}}, &gLettersFilePath, "/srv/letters/"},
        {{{"ReverseCWModeRadio2", "True"}}, &gReverseCWMode[2], true},
        {{{"CW Up Down Increment", ""}}, &gCWUpDownIncrement, 0.02},
        // values that do not fit their number type give the key's default
        {{{"Repeat Time", "70000"}}, &gRepeatTime, 1800},
        {{{"Headset Volume", "99999999999"}}, &gHeadsetVolume, 40000},
        {{{"CW Tuning Tolerance", "fast"}}, &gCWTuningTolerance, 0.3},
    };
    for (const QLocale& locale : {TestSupport::UsEnglish(), TestSupport::German()}) {
        TestSupport::LocaleGuard guard(locale);
        for (const Case& c : cases) {
            // The file is removed so that values from the previous case, or ones the load itself
            // wrote back, cannot affect this one. The Settings rows that Store needs are in the
            // database and remain.
            QFile::remove(gIniFilePath);
            // Some cases store two keys because one setting depends on the other:
            // "IsNeverShow2ndWindow" takes effect only while "SO2R" is off.
            for (const auto& [key, value] : c.stored) Store(key, value);
            Scramble(c.var, c.value);
            TovoLoggerCommon::LoadGlobalSettings();
            // The message names the first stored pair, which is enough to find the case, and the
            // locale in which it failed.
            ExpectValue(c.var, c.value, (c.stored[0].first + "=" + c.stored[0].second + " in " + locale.name()).toStdString());
        }
    }
}

TEST_F(StartupSettings, AValueThatCannotBeUsedIsLoggedAndTheStartGoesOn) {
    LoadShippedTable();
    // The number is well formed but too large for this key, so it passes as text and fails in the
    // conversion.
    Store("Repeat Time", "99999");
    TovoLoggerCommon::LoadGlobalSettings();
    EXPECT_EQ(gRepeatTime, 1800);
    EXPECT_FALSE(gDisableInterlocks);  // the last key is still read
    QFile log(DataFile("ErrorLog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log entry has to name the key, so that a user can tell which line of the ini file was
    // ignored.
    EXPECT_TRUE(log.readAll().contains("Repeat Time"));
}

TEST_F(StartupSettings, SoundCardsOfAnOlderIniFileAreTakenFromTheVoiceKeyer) {
    LoadShippedTable();
    WriteIni("[Other]\nDVK Sound Card=2\nDVK InputLine=3\nDVK MuteLine=4\n");
    TovoLoggerCommon::LoadGlobalSettings();
    EXPECT_EQ(gTXSoundCard, 2);
    EXPECT_EQ(gMessageSoundCard, 2);
    EXPECT_EQ(gQSOSoundCard, 2);
    EXPECT_EQ(gDVKQSOLine, 3);
    EXPECT_EQ(gTXSoundCard2, 2);
    EXPECT_EQ(gDVKMuteLine2, 4);
    const QString ini = IniText();
    // The values taken over are also stored in the ini file. The line break in each text makes
    // sure the whole value is matched, so "=2" cannot pass for "=20".
    for (const char* line : {"TX Sound Card=2\n", "Message Sound Card=2\n", "QSO Sound Card=2\n", "DVK QSOLine=3\n",
                             "TX Sound Card 2=2\n", "DVK MuteLine 2=4\n"})
        EXPECT_TRUE(ini.contains(line)) << line;

    // A file that has the first radio's card only gets the second radio's.
    WriteIni("[Other]\nDVK Sound Card=2\nTX Sound Card=1\nDVK MuteLine=4\n");
    TovoLoggerCommon::LoadGlobalSettings();
    // A transmit card of its own marks the file as newer, so voice keyer card 2 is not spread and
    // the message card keeps its default of 0. The second radio copies card 1 from the first
    // radio, not card 2 from the voice keyer.
    EXPECT_EQ(gMessageSoundCard, 0);
    EXPECT_EQ(gTXSoundCard2, 1);
    EXPECT_EQ(gDVKMuteLine2, 4);

    // Nothing is taken over once both are there.
    WriteIni("[Other]\nTX Sound Card=1\nTX Sound Card 2=3\nDVK MuteLine=4\n");
    TovoLoggerCommon::LoadGlobalSettings();
    EXPECT_EQ(gTXSoundCard2, 3);
    // The presence of the second transmit card decides for the mute line as well: it stays 0
    // although the first radio's line is 4.
    EXPECT_EQ(gDVKMuteLine2, 0);
}

}  // namespace
