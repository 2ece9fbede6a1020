#pragma once
// The log-check reports of the View menu: texts the operator reads before sending the log.
// Each report is a function returning its whole text (CR LF line ends) over the current log;
// none of them changes data. The ones that walk the log take a recordset of the current log
// in time order (the Log window's, after ForceTS, or LogInTimeOrder()).

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace DBInterface {

class Recordset;

// The whole text of a report over a log without contacts.
inline const QString kNoContactsText = QStringLiteral("No contacts have been made in this contest.");

// What the call reports need of the master call-sign file, the call matcher and the
// busted-call checker. The default answers as a station without those files: the master file
// is missing ("N/A"), no pattern flags a call, no near calls.
class LogCheckCallSources {
public:
    virtual ~LogCheckCallSources() = default;
    // Matching calls of the master file, one per line (CR LF between), at most maxChars
    // characters; "" when nothing matches, "N/A" when the call is too short or the file missing.
    virtual QString ReadMasterDTA(const QString& call, bool fromEnd, int maxChars);
    // The message of the first busted-call pattern the call matches, "OK" when none does, ""
    // when the band or mode has no pattern class.
    virtual QString Checkcallsign(const QString& call, double band, const QString& mode);
    // Makes the call matcher when there is none and gives it the call under examination.
    virtual void SetCopiedCall(const QString& call);
    // Logged calls that are near calls of the copied call (one difference).
    virtual QStringList NearLoggedCalls();
    // The calls of the Log window's partial-match rows.
    virtual QStringList PartialMatchCalls();
};

// The sources in use; the program installs its own once at start-up (nullptr: the default).
void SetLogCheckCallSources(LogCheckCallSources* sources);
LogCheckCallSources& CallSources();

// A recordset of the current log's contacts in time order, at its first row.
Recordset LogInTimeOrder();

// ---- times and rates ----
struct TimeOffResult {
    QString text;
    QString totalTimeOn = QStringLiteral("---");
    QString totalTimeOff = QStringLiteral("---");
};
TimeOffResult TimeOff(const Recordset& log);
QString MaxRatesReport(Recordset& log);
QString BestRateLine(const Recordset& log, short periodMinutes);
QString RunsReport(const Recordset& log);
QString NotesReport(const Recordset& log);
QString PassedQSOsReport();

// ---- calls and zones ----
QString UniqueCallsReport();
// Distinct call, band and mode of the candidate calls of a call, ordered by call and band.
Recordset OpenCandidateCalls(const QString& call);
QString SuspectCallsReport(const Recordset& log);
QString VaryingZonesReport();
QString SuspectZonesReport();
void AppendSuspectZoneLine(const Recordset& row, int cqZone, int iaruZone, QString& text);

// ---- cross-check ----
// gridFieldShown: the radio-1 entry window shows a grid-square box.
QString CrossCheckReport(bool gridFieldShown);
QString CrossCheckExchanges();
QString CrossCheckCallGroup(Recordset& rs);
QString LongDistanceQsos();
QString CrossCheckGrids();
QString GridsWithSeveralCalls();
QString CheckGridsAgainstCallHistory();

// Minutes as hours and minutes: "02:05" for 125, "50:00" for 3000.
QString HoursAndMinutes(int minutes);

}  // namespace DBInterface
