/*
 * Fills the program's global options from the settings store at start-up. Small typed helpers
 * fetch a key's text, convert it and, for numbers, fall back to the default when the conversion
 * throws; LoadGlobalSettings calls them one key after another. Its order matters in places: sound
 * card keys missing from the ini file are filled from globals loaded just before, and one window
 * flag is overridden by another. The log database must be open first, since without it each
 * GetSetting shows a message box and SaveSetting does nothing.
 */
#include "core/startup_settings.h"

#include <QVariant>
#include <cmath>
#include <exception>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "core/vb_compat.h"
#include "platform/data_folder.h"
#include "radio/cw/cw_timing.h"

namespace TovoLoggerCommon {

namespace {

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

// The key's value converted; a value that does not convert (a number too large for its type,
// letters where a number belongs) is logged and replaced by the key's default, so a single
// bad line cannot stop the start-up before the station exists.
template <class Convert>
auto GetSettingConverted(const QString& key, const QVariant& fallback, Convert convert) {
    const QString text = GetSetting(key, fallback);
    try {
        // A success returns at once; the empty handler lets a failure fall through to the log
        // entry and the second try.
        return convert(text);
    } catch (const std::exception&) {
    }
    CommonWithVemb::WriteErrorLog(QStringLiteral("Setting \"") + key + QStringLiteral("\" = \"") + text +
                                  QStringLiteral("\" cannot be used; its default applies."));
    try {
        return convert(CommonWithVemb::GetSettingDefault(key, fallback));
    } catch (const std::exception&) {
    }
    // This last try is outside any handler, so a fallback that does not convert throws out to the
    // caller. A fallback therefore has to suit the conversion it is passed with.
    return convert(VB::CStr(fallback));
}

bool GetSettingFlag(const QString& key, const char* fallback) {
    // Any text other than "true" in some letter case counts as false, and nothing is logged for
    // it. That is why the fallbacks below may be written "True" or "TRUE" alike.
    return GetSetting(key, fallback).toUpper() == QLatin1String("TRUE");
}

int GetSettingInt16(const QString& key, int fallback) {
    // The int fallback makes the store reduce the text to its leading number in the user's format,
    // which CDbl then reads. A value too large for CInt throws and is replaced by the default.
    return GetSettingConverted(key, fallback, [](const QString& t) { return VB::CInt(VB::CDbl(t)); });
}

int GetSettingInt32(const QString& key, int fallback) {
    // For settings that can exceed the range of a 16-bit number.
    return GetSettingConverted(key, fallback, [](const QString& t) { return VB::CLng(VB::CDbl(t)); });
}

// The leading number of the text, rounded. With a number as fallback the store has already
// cut the text to its number, written the user's way ("7,5" where a comma is the mark).
int GetSettingWholeNumber(const QString& key, const QVariant& fallback) {
    // The type of the fallback decides the parser. With a text fallback the stored text arrives
    // whole, and Val takes 60 from "60 s". With a number fallback it arrives as "7,5" for a comma
    // user; CDbl reads that, while Val knows only the point and would stop at 7.
    const bool isNumber = fallback.typeId() != QMetaType::QString;
    return GetSettingConverted(key, fallback,
                               [isNumber](const QString& t) { return VB::CLng(isNumber ? VB::CDbl(t) : VB::Val(t)); });
}

// The setting holds hertz.
double GetSettingKHz(const QString& key, const char* fallback) {
    // A stored 300 becomes 0.3.
    return GetSettingConverted(key, fallback, [](const QString& t) { return VB::CDbl(t) / 1000.0; });
}

// "." or "," as decimal mark.
double GetSettingDecimal(const QString& key, const QString& fallback) {
    // The fallback is text, so the store does not cut the value to a number first and either
    // decimal mark reaches LocaleVal intact.
    return GetSettingConverted(key, fallback, [](const QString& t) { return SharedCode::LocaleVal(t); });
}

// A step of the keyboard's frequency keys: the whole part of the size of the leading number.
int GetSettingKeyboardStep(const QString& key, const char* fallback) {
    // The fraction is cut before CInt, which would otherwise round: "-2.7" becomes 2.7, then 2,
    // not 3. The sign is dropped, so a step is never negative.
    return GetSettingConverted(key, fallback,
                               [](const QString& t) { return VB::CInt(std::trunc(std::fabs(VB::Val(t)))); });
}

// Two decimals in the user's own format, as the configuration dialog writes them.
QString UserDecimal(double value) {
    const QString mark = SharedCode::DecimalSeparator();
    // An empty separator has no first character to take, so the point stands in. With a comma as
    // the mark 0.02 gives "0,02".
    return VB::FormatFixed(value, 2, mark.isEmpty() ? QLatin1Char('.') : mark.at(0));
}

// ".\" (or "./") stands for the data folder.
QString FolderSetting(const QString& value) {
    // Only these two exact texts are replaced; another relative path comes back unchanged. The
    // added slash keeps the result ready for a file name to be appended.
    if (value == QLatin1String(".\\") || value == QLatin1String("./")) return Platform::DataFolder() + QLatin1Char('/');
    return value;
}

}  // namespace

void LoadGlobalSettings() {
    // The text fallback selects Val, so a unit after the number does no harm.
    gPacketTimeout = GetSettingWholeNumber("Packet Timeout", "60");

    // Sound cards and the voice keyer. An ini file from before separate sound cards (and
    // before the second radio's card) gets the new keys from the voice keyer's.
    gDVKSoundCard = GetSettingInt16("DVK Sound Card", 0);
    gDVKInputLine = GetSettingInt16("DVK InputLine", 0);
    // The ini file is asked directly, since GetSetting would answer with the default and hide that
    // the key is missing.
    if (CommonWithVemb::ReadIni(QStringLiteral("Other"), QStringLiteral("TX Sound Card"), QString()).isEmpty()) {
        // Saved here and read back below, so the globals are always set through the same
        // conversion.
        SaveSetting("TX Sound Card", gDVKSoundCard);
        SaveSetting("Message Sound Card", gDVKSoundCard);
        SaveSetting("QSO Sound Card", gDVKSoundCard);
        SaveSetting("DVK QSOLine", gDVKInputLine);
    }
    gTXSoundCard = GetSettingInt16("TX Sound Card", 0);
    gMessageSoundCard = GetSettingInt16("Message Sound Card", 0);
    gQSOSoundCard = GetSettingInt16("QSO Sound Card", 0);
    gSO2RSoundCard = GetSettingInt16("SO2R Sound Card", 0);
    gDVKQSOLine = GetSettingInt16("DVK QSOLine", 0);
    gDVKMuteLine = GetSettingInt16("DVK MuteLine", 0);
    gDVKRecordingBits = GetSettingInt16("DVK RecordingBits", 0);
    gDVKSampleRate = GetSettingInt32("DVK SampleRate", 0);
    gDVKRecordLength = GetSettingInt16("DVK RecordLength", 30);
    gDVKRecordChannels = GetSettingInt16("DVK RecordChannels", 0);
    // Has to follow the reads of gTXSoundCard and gDVKMuteLine, whose values it copies. In an old
    // file with voice keyer card 3, the first block sets the transmit card to 3 and this one
    // passes the 3 on to the second radio.
    if (CommonWithVemb::ReadIni(QStringLiteral("Other"), QStringLiteral("TX Sound Card 2"), QString()).isEmpty()) {
        SaveSetting("TX Sound Card 2", gTXSoundCard);
        SaveSetting("DVK MuteLine 2", gDVKMuteLine);
    }
    gTXSoundCard2 = GetSettingInt16("TX Sound Card 2", 0);
    gDVKMuteLine2 = GetSettingInt16("DVK MuteLine 2", 0);

    gSO2RLeftRadioPort = GetSettingInt16("SO2R LeftRadioPort", 0);
    gSO2RRightRadioPort = GetSettingInt16("SO2R RightRadioPort", 0);
    gSO2RRadioPort = GetSettingInt16("SO2R RadioPort", 0);
    gSO2ROption = GetSettingInt16("SO2R Option", 1);
    gSO2RSoundControl = GetSettingFlag("SO2R Sound Control", "False");
    gSecondaryChannelVolume = GetSettingInt16("Secondary Channel Volume", 100);
    // Needs the wider helper: the default of 40000 is already beyond 32767, the largest signed
    // 16-bit number.
    gHeadsetVolume = GetSettingInt32("Headset Volume", 40000);
    gSO2RSingleTxLockout = GetSettingInt32("SO2R SingleTxLockout", 0);

    gContestType = GetSetting("Contest Type", "DX");

    // The three tolerances are stored in hertz but held in kilohertz, so the fallback "300" means
    // 0.3 here.
    gSSBTuningTolerance = GetSettingKHz("SSB Tuning Tolerance", "300");
    gCWTuningTolerance = GetSettingKHz("CW Tuning Tolerance", "300");
    gRTTYTuningTolerance = GetSettingKHz("RTTY Tuning Tolerance", "300");
    // The fallback is built in the user's format instead of being a fixed "0.02", so it looks the
    // same as a value saved by the configuration dialog.
    gCWUpDownIncrement = GetSettingDecimal("CW Up Down Increment", UserDecimal(0.02));
    gSSBUpDownIncrement = GetSettingDecimal("SSB Up Down Increment", UserDecimal(0.10));
    gPageUpPageDnIncrement = GetSettingDecimal("PageUp PageDn Increment", QStringLiteral("10"));
    // These two steps are whole numbers, unlike the increments above: a stored "2.5" gives 2.
    gCWPgUpDnKeybdIncr = GetSettingKeyboardStep("CW PgUpDn Keybd Incr", "2");
    gCWPgUpDnKeybdIncr2 = GetSettingKeyboardStep("CW PgUpDn Keybd Incr2", "4");

    gRepeatTime = GetSettingInt16("Repeat Time", 1800);
    gDuelingCQTime = GetSettingInt16("Dueling CQ Time", 0);
    // Kept as text without a conversion. The number 30 as fallback still makes the store cut the
    // value to its leading number, so "25 spots" gives "25".
    gDefaultNRSpots = GetSetting("Default NR Spots", 30);
    gCWWeight = GetSettingInt16("CW Weight", 50);

    gSendCorrectedCall = GetSettingFlag("Send Corrected Call", "True");
    gSendPartialCalls = GetSettingFlag("Send Partial Calls", "True");
    // Not read from the settings: this starts switched off at each load, as does gIsStereoOn
    // below.
    CW::gSpeakerClickOn = false;
    gIsKeepTransactionLog = GetSettingFlag("IsKeepTransactionLog", "True");
    gStopSendingCQ = GetSettingFlag("Stop Sending CQ", "True");
    gFillExchange = GetSettingFlag("Fill Exchange", "True");
    gIsStereoOn = false;
    gWorkDupes = GetSettingFlag("Work Dupes", "True");
    gEnterMode = GetSettingFlag("Enter Mode", "False");
    gDontWorkNonMults = GetSettingFlag("DontWorkNonMults", "False");
    gDualRx = GetSettingFlag("Dual Rx", "False");
    gIsRun2 = GetSettingFlag("IsRun2", "False");
    gDontAutoSP = GetSettingFlag("Dont Auto SP", "False");
    gDontRunCQ = GetSettingFlag("Dont Run CQ", "False");
    gDuelingCQs = GetSettingFlag("Dueling CQs", "False");
    gARFF = GetSettingFlag("ARFF", "False");
    gResumeCQOnRunRadio = GetSettingFlag("Resume CQ on Run Radio", "False");
    gAutoCompletionMode = GetSettingFlag("Auto Completion Mode", "False");
    // The index is the radio number, 1 or 2; element 0 is not set here.
    gReverseCWMode[1] = GetSettingFlag("ReverseCWModeRadio1", "False");
    gReverseCWMode[2] = GetSettingFlag("ReverseCWModeRadio2", "False");
    gIsRandomizeSpots = GetSettingFlag("IsRandomizeSpots", "True");
    gDXSpider = GetSettingFlag("DXSpider", "False");
    gContestWordSpacing = GetSettingFlag("Contest Word Spacing", "True");

    gIsScoreSumTotalsOnly = GetSettingFlag("IsScoreSumTotalsOnly", "False");
    gRunningScoreLocation = GetSetting("Running Score Location", "");
    gLeadingZeroFilled = GetSettingFlag("Leading Zero Filled", "False");
    gCutNumbers = GetSettingFlag("Cut Numbers", "False");
    gCutNumberStyle = GetSettingInt16("Cut Number Style", 0);
    gAutoSendThreshold = GetSettingInt16("AutoSend Threshold", 0);

    gReversePaddles = GetSettingFlag("ReversePaddles", "False");
    // The spelling "TRUE" has the same effect as "True" elsewhere, because GetSettingFlag
    // upper-cases the text before comparing.
    gWinkeySideTone = GetSettingFlag("Winkey SideTone", "TRUE");
    gWinkeyPaddleOnlySideTone = GetSettingFlag("Winkey PaddleOnlySideTone", "TRUE");
    gWinkeyIgnorePot = GetSettingFlag("Winkey IgnorePot", "False");
    gWinkeyTwoLeadPot = GetSettingFlag("Winkey Two Lead Pot", "FALSE");
    gWinkeyAutospace = GetSettingFlag("Winkey Autospace", "FALSE");
    gWinkeyUse2ndOutput = GetSettingFlag("Winkey Use2ndOutput", "FALSE");
    gWinkeyKeyingMode = GetSettingInt16("Winkey Keying Mode", 1);
    gWinkeyToneFrequency = GetSettingInt16("Winkey Tone Frequency", 7);
    gWinkeyPin5Function = GetSettingInt16("Winkey Pin 5 Function", 0);
    gWinkeyLeadTime = GetSettingInt16("Winkey LeadTime", 0);
    gWinkeyTailTime = GetSettingInt16("Winkey TailTime", 0);
    gWinkeyCharExtension = GetSettingInt16("Winkey CharExtension", 0);
    gWinkeyKeyingCompensation = GetSettingInt16("Winkey KeyingCompensation", 0);
    gWinkeyHangTime = GetSettingInt16("Winkey HangTime", 0);

    gCQRepeat = GetSettingFlag("CQ Repeat", "False");
    gSO2R = GetSettingFlag("SO2R", "True");
    gIsNeverShow2ndWindow = GetSettingFlag("IsNeverShow2ndWindow", "True");
    // Must come after both reads. When gSO2R is on, the stored choice is overruled in memory only;
    // the setting keeps its value and counts again at a load with SO2R off.
    if (gSO2R) gIsNeverShow2ndWindow = false;

    gIsChLookup = GetSettingFlag("IsChLookup", "True");
    gIsChLookupUserWildCard = GetSettingFlag("IsChLookupUserWildCard", "False");
    gChLookThres = GetSettingInt16("ChLookThres", 2);
    gCallHistoryLookup = GetSettingFlag("Call History Lookup", "False");
    gClearPopulatedExch = GetSettingFlag("ClearPopulatedExch", "False");
    gIsMuteMic = GetSettingFlag("IsMuteMic", "False");
    gTwoWindow = GetSettingFlag("TwoWindow", "False");
    gRecordQSOs = GetSettingFlag("Record QSOs", "False");
    gIsNPlus1 = GetSettingFlag("IsNPlus1", "True");
    gShowNonWorkableSpots = GetSettingFlag("Show NonWorkable Spots", "True");
    gSpotAllCallsLocally = GetSettingFlag("Spot all calls locally", "True");
    gLogQsAtAllStations = GetSettingFlag("Log Qs at All Stations", "True");
    gShowBandsOption = GetSettingInt16("Show Bands Option", 0);
    gShowModeOption = GetSettingInt16("Show Mode Option", 0);

    // The fallback is a number here, not text as for the packet timeout, so the value is read in
    // the user's number format. Index 1 and 2 are the transceivers.
    gTransceiverTimeout[1] = GetSettingWholeNumber("Transceiver 1 Timeout", 14);
    gTransceiverTimeout[2] = GetSettingWholeNumber("Transceiver 2 Timeout", 14);

    // The literal is a dot and one backslash, which FolderSetting turns into the data folder with
    // a slash at its end. The same holds for the letters path.
    gWavFilePath = FolderSetting(GetSetting("Wav File Path", ".\\"));
    gLettersFilePath = FolderSetting(GetSetting("Letters File Path", ".\\"));

    // Read as a 32-bit value, so a stored number above 32767 is accepted instead of being logged
    // and replaced.
    gSO2VSwitchover = GetSettingInt32("SO2V Switchover", 350);
    gFocusOther = GetSettingFlag("Focus Other", "False");
    gFocusOtherAlwaysSwap = GetSettingFlag("Focus Other Always Swap", "False");
    gCTRLFXToggle = GetSettingFlag("CTRLFX Toggle", "False");

    gDisplayMyRotors = GetSettingFlag("Display My Rotors", "False");
    gDisplayAllRotors = GetSettingFlag("Display All Rotors", "False");

    gGraphAverage = GetSettingInt16("GraphAverage", 1);
    gGraphBars = GetSettingInt16("GraphBars", 10);
    gGraphMinutes = GetSettingInt16("GraphMinutes", 60);

    gForceStopTransmitting = GetSettingFlag("Force Stop Transmitting", "False");
    gBlockOtherTx = GetSettingFlag("Block Other Tx", "False");
    gDisableInterlocks = GetSettingFlag("Disable Interlocks", "False");
}

// Read from the store at each call and not kept in a global, so a changed setting takes effect at
// the next call. The text comes back as stored, without the data folder replacement of
// FolderSetting.
QString CallDatabasePath() {
    return CommonWithVemb::GetSetting(QStringLiteral("Call Database Path"), QStringLiteral("./CallDB/"));
}

}  // namespace TovoLoggerCommon
