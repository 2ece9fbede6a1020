#pragma once
// User-defined contests: the small settings files an operator writes to describe a contest the
// program does not know. They live in the data folder's "UserDefinedContests" (*.udc), one
// [Contest] section each. This module finds them, reads their keys into the one shared set of
// settings (UdcSettings) that every CUserChoice answers from, registers each file's contest at
// start-up and finds the file of a contest again when it is loaded.
//
// Operators write these files by hand, so reading never fails: a key that cannot be used
// keeps its default, and each problem is noted with the file and line it stands on. The notes
// go to the error log, to the status line at start-up and to one message box when the contest
// is loaded.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class IContest;

namespace UserDefContest {

// The 66 keys of a file, as read (texts marked TEXT are upper-cased, numbers are whole).
// Per-multiplier keys are arrays: [0] multiplier 1 (no suffix), [1] "2", [2] "3".
struct Settings {
    QString Name = QStringLiteral("DEFAULT");
    QString DisplayName = QStringLiteral("Default");
    QString CabrilloName = QStringLiteral("Default");
    QString Mode = QStringLiteral("CW");
    int DupeType = 2;
    std::array<QString, 3> MultiplierName = {QStringLiteral("N/A"), QStringLiteral("N/A"), QStringLiteral("N/A")};
    int Period = 2;
    QString PointsPerContact = QStringLiteral("1");
    bool ShowMyCountryStations = true;
    bool ShowWarcBands = false;
    QString ZoneType = QStringLiteral("CQ");
    QString SetSentExch;
    QString MultWindowType = QStringLiteral("OFF");
    bool CQZoneMultContest = false;
    int NumMults = 1;
    QString BonusPoints;
    std::array<QString, 3> MultSqlString = {QStringLiteral("N/A"), QStringLiteral("N/A"), QStringLiteral("N/A")};
    QString QsoErrorString;
    QString LogInfo = QStringLiteral("SentReport, 500, SentNR, 500,ReceiveReport, 500, NR, 500");
    QString FrameText = QStringLiteral("SentReport   SentNR  ReceiveReport   NR");
    QString EntryWindowInfo = QStringLiteral("SentReport, 500, SentNR, 500,ReceiveReport, 500, NR, 500");
    int CabrilloFormat = 1;
    QString DefaultContestExchange = QStringLiteral("001");
    QString IsWorkable = QStringLiteral("Any");
    QString SpecialInstructions;
    int DupeSqlString = 0;
    QString StartOfContest = QStringLiteral("6, 0");
    QString EndOfContest = QStringLiteral("7, 0");
    int IsMultPer = 0;
    std::array<int, 3> IsMultNPer = {0, 0, 0};
    int MinimumOffTime = 30;
    bool UsesWAECountries = false;
    bool SetSentTimeForContact = false;
    QString ScoreSummaryMultNames = QStringLiteral("Mult");
    QString CabrilloString = QStringLiteral("SNT, 4,SentNR, 4, CallSign, 13, RCV, 4, RcvNr, 4, Comment, 40");
    QString WebAddress;
    QString GenericPrintString = QStringLiteral("SNT, 4, SentNR, 0, CallSign, 15, RCV, 4, RcvNr, 0, Comment, 12");
    QString GenericPrintStringHeader = QStringLiteral(
        "Date     Time   Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd    Comment");
    int MultiplierBands = 1;
    bool DigitalModeSqlString = false;
    QString MultipleSessions = QStringLiteral(" ");
    bool ResetMultsEverySession = false;
    QString CabrilloVersion = QStringLiteral("2.0");
    QString BonusPoints2;
    std::array<bool, 3> DoNotCountMeAsMult = {false, false, false};
    std::array<QString, 3> CountMultOnlyFor;
    std::array<QString, 3> DoNotCountMultOnlyFor;
    std::array<QString, 3> CountMultOnlyForSec;
    int QsoNumbersByBand = 0;
    std::array<int, 3> MultMult = {1, 1, 1};

    bool operator==(const Settings&) const = default;
};

// The settings of the file loaded last, shared by every CUserChoice.
inline Settings UdcSettings;

// One thing in a file that could not be used as written.
struct Problem {
    QString file;  // the file's name, without the folder
    int line = 0;  // 1 for the first line; 0 when the problem has no line of its own
    QString text;
    QString Describe() const;  // "name.udc line 7: text"
};

// One name, width pair of a list setting (LogInfo, EntryWindowInfo, CabrilloString,
// GenericPrintString).
struct Field {
    QString name;
    int width = 0;
};
// The pairs of a list setting, in order: every part that is no number followed by one that is.
// Empty for an empty setting or one of fewer than three parts.
QList<Field> Pairs(const QString& setting);

// The weekday (1 Sunday to 7 Saturday) and hours of a StartOfContest or EndOfContest setting.
struct DayHour {
    int day = 0;
    double hours = 0;
};
// None unless the setting is exactly two numbers and the first a whole weekday number.
std::optional<DayHour> DayHourOf(const QString& setting);

// The path of a bonus file named in BonusPoints2: a file of the data folder; "" for a name
// that would lead out of it.
QString BonusFilePath(const QString& name);

// The files found at start-up (names without the folder) and the highest index of that list,
// -1 when none was found.
inline QStringList FileNames;
inline int FileCount = -1;
// Full path of the file that reads go to.
inline QString CurrentFile;

// The folder of the files.
QString Folder();

// Fills names with the file names in the folder that match the pattern (without regard to
// case), in name order; the highest index, or -1 (names untouched) when nothing matches.
int ListMatchingFiles(const QString& folder, const QString& pattern, QStringList& names);

// The key's value in section "Contest" of CurrentFile as the file reader gives it (trimmed,
// unquoted, at most 253 characters); the default when the key is absent or empty.
QString ReadUdcValue(const QString& key, const QString& defaultValue);

// Reads all 66 keys of CurrentFile into UdcSettings and sets gMultsEverySession from the file.
// Returns the problems found (also kept as LastProblems()).
QList<Problem> LoadUserDefinedContest();
const QList<Problem>& LastProblems();

// The start-up registration: lists the files, then loads each and saves its contest row. A
// file that fails is noted and the rest still register.
void RegisterUserDefinedContests();
// The problems of every file the registration read, in file order.
const QList<Problem>& RegistrationProblems();
// Puts a summary of the registration's problems on the status line (nothing when none).
void ShowRegistrationProblems();

// The full paths of the listed files, in order.
QStringList FilePaths();
// The name under which a file's contest is registered and loaded: its Name upper-cased.
QString ContestNameOfFile(const QString& path);
// Whether the file holds that contest: its name, whole or as table Contest keeps it (10
// characters), equals the contest name.
bool IsFileOfContest(const QString& path, const QString& contestName);
// Loads the file for a contest that is being loaded: its settings become UdcSettings and the
// operator is told once of the file's problems. Returns the rules object.
std::unique_ptr<IContest> LoadContestFile(const QString& path);

// Forgets the files found, the settings and every note, as at a fresh start.
void Reset();

// The bonus file of BonusPoints2 is read for every contact: its absence is written to the error
// log once per load of the contest, not once per contact. True the first time for the name.
bool NoteMissingBonusFileOnce(const QString& fileName);

}  // namespace UserDefContest
