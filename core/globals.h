#pragma once
// Program-wide variables of the core services, declared once.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

namespace CommonWithVemb {

inline const QString kProgramTitle = QStringLiteral("Tovo Logger");

}  // namespace CommonWithVemb

// The program is closing; many subsystems skip work while it is set.
inline bool gIsShuttingDown = false;
// Full path of the settings (ini) file.
inline QString gIniFilePath;
// Set at the end of the first entry window's load; until then errors are reported as the
// entry window's, whatever window failed.
inline bool gIsStartupComplete = false;
// Set by long operations (file dialogs, imports); the radio poll then restarts its
// lost-communication check so the pause is not taken for a dead radio.
inline bool gSuspendRadioTimeout = false;
// The smallest left and top, in twips, of the screens' available areas (100000 when there is
// no screen); window placement keeps windows right of and below them.
inline int gMinMonitorLeft = 100000;
inline int gMinMonitorTop = 100000;
// The current operator's call; empty when no operator is set.
inline QString gOperator;
// Whether a corrected call is sent again in part ("Send Partial Calls").
inline bool gSendPartialCalls = true;
class Station;
class Scheduler;
class Mode;

// The mode rules, created at start-up.
inline Mode* gMode = nullptr;
// The mode numbers (1-22) of the digital-mode windows of radio 1 and 2, kept by those windows.
inline int gDigitalMode1 = 0;
inline int gDigitalMode2 = 0;
// Tuning tolerances in kHz (the settings hold hertz).
inline double gSSBTuningTolerance = 0.3;
inline double gCWTuningTolerance = 0.3;
inline double gRTTYTuningTolerance = 0.3;

// The station state object and the deferred-refresh scheduler, created at start-up.
inline Station* gStation = nullptr;
inline Scheduler* gScheduler = nullptr;
// The open windows the scheduler refreshes; the program installs them before start-up.
class SchedulerWindowServices;
inline SchedulerWindowServices* gSchedulerWindows = nullptr;

// Operation mode: exactly one is true after start-up (two radios; one radio whose two VFOs act
// as radio 1 and 2; one radio with one VFO).
inline bool gSO2R = false;
inline bool gSO2V = false;
inline bool gSO1V = true;
// A label that the radios' status text ends with; empty in normal operation.
inline QString gProgramModeLabel;
// The hidden developer mode: the partial-match grid of the Log window reacts to the mouse.
inline bool gIsDeveloperMode = false;
// Multi-computer network mode is on.
inline bool gMultiOpMode = false;
// The current contest's short name ("Contest Type" setting).
inline QString gContestType;

// The score summary's worked bonus-station calls, printed after "        Callsign(s) : ";
// emptied at every contest change.
inline QString gScoreSummaryBonusCalls;
// The QSO-party bonus figures the score summary sheet prints: the worked bonus-station calls
// (the same text as gScoreSummaryBonusCalls), the contacts with bonus stations, the points.
inline QString& gBonusStationCalls = gScoreSummaryBonusCalls;
inline int gBonusStationQsos = 0;
inline int gBonusPoints = 0;
// A QSO party's one-time notice about its multi-party counties has been shown; cleared when a
// database is opened.
inline bool gQsoPartyNoticeShown = false;
// The QSO party's bonus-station calls have been shown once; cleared when a database is opened.
inline bool gBonusCallsShown = false;

// Makers of the objects of subsystems that install them at start-up: the call stack, an
// empty cluster spot and a fresh spot store. Unset, the station goes without them.
class StackManager;
class PacketSpot;
inline std::function<std::shared_ptr<StackManager>()> gNewStackManager;
inline std::function<std::shared_ptr<PacketSpot>()> gNewPacketSpot;
inline std::function<void()> gResetSpotManager;

// The one-time box about a failed contact write has been shown.
inline bool gIsToRowErrorShown = false;
// Multipliers count anew in every session of a multi-session contest.
inline bool gMultsEverySession = true;
// The call-book web site's look-up page; a call is appended to it.
inline QString gCallbookPageUrl = QStringLiteral("https://www.qrz.com/db/");

// The colour palette of the entry windows, band maps and multiplier windows, set at start-up
// (three of them are the user's system colours).
inline QColor gColorBlue{0, 0, 255};         // call text: no multiplier
// A typed call's colours for one and for two or more new multipliers: pure red and a light
// green darkened to 4.5:1 and more on the white of the call box.
inline const QColor kCallRed{224, 0, 0};
inline const QColor kCallGreen{11, 131, 11};
inline QColor gColorRed = kCallRed;      // call text: one multiplier
inline QColor gColorGreen = kCallGreen;  // call text: two or more multipliers
inline QColor gColorGrayText{128, 128, 128}; // call text: a dupe or not workable (disabled text)
inline QColor gColorWindowText{0, 0, 0};     // window text
inline QColor gColorBlack{0, 0, 0};
inline QColor gBackColorCyan{96, 255, 255};
inline QColor gBackColorLightBlue{134, 173, 247};
inline QColor gBackColorPink{255, 176, 176};
inline QColor gBackColorGreen{16, 192, 16};
inline QColor gBackColorButtonFace{240, 240, 240};  // button faces

// The entry window's name as its errors report it.
inline const QString kEntryWindowName = QStringLiteral("EntryWindow");
// Two entry windows are in use.
inline bool gTwoWindow = false;

// The sent time the contest rules stored per window (hhmm; index 0 unused).
inline int gSentTimeHHMM[3] = {0, 0, 0};

// A digital window is transmitting (set when a transmission starts, cleared at its end).
inline bool gDigitalTransmitting = false;
// Digital window 1's / 2's send is being started: the radio's make-active rule leaves it alone.
inline bool gSendGuard1 = false;
inline bool gSendGuard2 = false;
// The MMVARI channel count ("PSKNumberofChannels", 1-4; 5 counts as 1) read at the engine start.
inline int gPSKChannelCount = 1;
