#pragma once
// Settings consulted on every key press, radio poll or timer tick, read once at start-up into
// program-wide variables so that no settings query runs on those paths. Each variable is
// named g + the key's words ("Spot all calls locally" → gSpotAllCallsLocally). Dialogs and
// menus that change one of these settings write the variable and the setting together;
// nothing reloads the whole set.
//
// Also loaded here, declared with their owners: gSO2R, gContestType, gSendPartialCalls and the
// tuning tolerances (core/globals.h), gTwoWindow (entry/globals.h); the PC-speaker click
// CW::gSpeakerClickOn (radio/cw/cw_timing.h) is switched off.

#include <QString>

// Spot lifetime in minutes ("Packet Timeout").
inline int gPacketTimeout = 60;

// Operating options.
inline bool gIsRandomizeSpots = true;
inline bool gSendCorrectedCall = true;
inline bool gIsKeepTransactionLog = true;
inline bool gStopSendingCQ = true;
inline bool gFillExchange = true;
inline bool gWorkDupes = true;
inline bool gContestWordSpacing = true;
inline bool gIsNeverShow2ndWindow = true;
inline bool gIsNPlus1 = true;
inline bool gIsChLookup = true;
inline bool gShowNonWorkableSpots = true;
inline bool gSpotAllCallsLocally = true;
inline bool gLogQsAtAllStations = true;
inline bool gSO2RSoundControl = false;
inline bool gDontWorkNonMults = false;
inline bool gEnterMode = false;
inline bool gDualRx = false;
inline bool gIsRun2 = false;
inline bool gDontAutoSP = false;
inline bool gDontRunCQ = false;
inline bool gDuelingCQs = false;
inline bool gARFF = false;
inline bool gResumeCQOnRunRadio = false;
inline bool gAutoCompletionMode = false;
// Reverse CW on radio 1 and 2 ("ReverseCWModeRadio1", "ReverseCWModeRadio2"); index 0 unused.
inline bool gReverseCWMode[3] = {false, false, false};
inline bool gDXSpider = false;
inline bool gLeadingZeroFilled = false;
inline bool gIsScoreSumTotalsOnly = false;
inline bool gCutNumbers = false;
inline bool gReversePaddles = false;
inline bool gCQRepeat = false;
inline bool gIsChLookupUserWildCard = false;
inline bool gIsMuteMic = false;
inline bool gClearPopulatedExch = false;
inline bool gCallHistoryLookup = false;
inline bool gRecordQSOs = false;
inline bool gFocusOther = false;
inline bool gFocusOtherAlwaysSwap = false;
inline bool gDisplayMyRotors = false;
inline bool gDisplayAllRotors = false;
inline bool gCTRLFXToggle = false;
inline bool gForceStopTransmitting = false;
inline bool gBlockOtherTx = false;
inline bool gDisableInterlocks = false;

// Winkey keyer.
inline bool gWinkeySideTone = true;
inline bool gWinkeyPaddleOnlySideTone = true;
inline bool gWinkeyIgnorePot = false;
inline bool gWinkeyTwoLeadPot = false;
inline bool gWinkeyAutospace = false;
inline bool gWinkeyUse2ndOutput = false;
inline int gWinkeyPin5Function = 0;
inline int gWinkeyLeadTime = 0;
inline int gWinkeyTailTime = 0;
inline int gWinkeyCharExtension = 0;
inline int gWinkeyKeyingCompensation = 0;
inline int gWinkeyHangTime = 0;
inline int gWinkeyKeyingMode = 1;
inline int gWinkeyToneFrequency = 7;

// Sound cards and the voice keyer.
inline int gDVKSoundCard = 0;
inline int gDVKInputLine = 0;
inline int gTXSoundCard = 0;
inline int gMessageSoundCard = 0;
inline int gQSOSoundCard = 0;
inline int gSO2RSoundCard = 0;
inline int gDVKQSOLine = 0;
inline int gDVKMuteLine = 0;
inline int gDVKRecordingBits = 0;
inline int gDVKSampleRate = 0;
inline int gDVKRecordLength = 30;
inline int gDVKRecordChannels = 0;
inline int gTXSoundCard2 = 0;
inline int gDVKMuteLine2 = 0;

// SO2R ports, volumes and transmit lock-out.
inline int gSO2RLeftRadioPort = 0;
inline int gSO2RRightRadioPort = 0;
inline int gSO2RRadioPort = 0;
inline int gSO2ROption = 1;
inline int gSecondaryChannelVolume = 100;
inline int gHeadsetVolume = 40000;
inline int gSO2RSingleTxLockout = 0;

// Frequency steps.
inline double gCWUpDownIncrement = 0.02;
inline double gSSBUpDownIncrement = 0.1;
inline double gPageUpPageDnIncrement = 10;
inline int gCWPgUpDnKeybdIncr = 2;
inline int gCWPgUpDnKeybdIncr2 = 4;

// CQ repeat, dueling CQs, spots, CW.
inline int gRepeatTime = 1800;
inline int gDuelingCQTime = 0;
inline QString gDefaultNRSpots = QStringLiteral("30");
inline int gCWWeight = 50;
inline int gAutoSendThreshold = 0;
inline int gCutNumberStyle = 0;

// Windows.
inline int gChLookThres = 2;
inline int gShowBandsOption = 0;
inline int gShowModeOption = 0;
inline int gGraphAverage = 1;
inline int gGraphBars = 10;
inline int gGraphMinutes = 60;

// Seconds without an answer before a radio counts as lost, per radio ("Transceiver 1
// Timeout", "Transceiver 2 Timeout"); index 0 unused; 0 switches the check off.
inline int gTransceiverTimeout[3] = {0, 14, 14};
inline int& gTransceiver1Timeout = gTransceiverTimeout[1];
inline int& gTransceiver2Timeout = gTransceiverTimeout[2];
// "SO2V Switchover".
inline int gSO2VSwitchover = 350;

// Files: a path ending in "/"; the stored ".\" stands for the data folder.
inline QString gRunningScoreLocation;
inline QString gWavFilePath;
inline QString gLettersFilePath;

// The headphone stereo toggle of the entry window; off at start.
inline bool gIsStereoOn = false;

// Names under which some subsystems know the same values.
inline bool& gKeepTransactionLog = gIsKeepTransactionLog;
inline bool& gScoreTotalsOnly = gIsScoreSumTotalsOnly;
inline QString& gRunningScorePath = gRunningScoreLocation;
inline bool (&gIsReverseCW)[3] = gReverseCWMode;
inline bool& gAdvancedSO2R = gARFF;
inline bool& gIsCallHistoryLookup = gCallHistoryLookup;
inline bool& gIsDualRxAlwaysOn = gDualRx;
inline double& gPageStepKHz = gPageUpPageDnIncrement;

namespace TovoLoggerCommon {

// Reads every setting above once; called by the start-up after the log database is open.
// A stored value that does not convert to its variable's number type gives that key's
// default (logged), so one bad line in the ini file cannot stop the start-up.
void LoadGlobalSettings();

// The folder of the call-book look-up data (setting "Call Database Path").
QString CallDatabasePath();

}  // namespace TovoLoggerCommon
