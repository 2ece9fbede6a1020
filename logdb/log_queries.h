#pragma once
// Smaller questions that contest rules, the entry window, the log selection, the network and
// the WAE QTC handling ask of the log: worked within the last minutes, counts of contacts with
// listed calls or exchanges, of DX countries and rover locations, a log's operators, the
// highest serial number per band, row counts, the first contact time, the last received
// exchange, and the QTC queries.

#include <QDateTime>
#include <QString>
#include <functional>

#include "logdb/recordset.h"

class Contact;
class ContactFields;

// What the queries need of the entry and log windows.
namespace LogQueryHooks {
// The entry field of that name ("RcvNrText", "Exchange1Text", "SectionText", "MiscText",
// "CommentText", "PowerText") is visible in the focus entry window. Unset: none is.
inline std::function<bool(const QString& fieldName)> IsEntryFieldVisible;
// Shows the text on the focus entry window's QTC label. Unset: not shown.
inline std::function<void(const QString& text)> SetQTCInfo;
}  // namespace LogQueryHooks

namespace DBInterface {

// Mode classes of the two counting procedures.
enum ModeClass { kAnyMode = 0, kModeCW = 1, kModePhone = 2, kModeRTTY = 3, kModePSK = 4, kModeRTTYOrPSK = 5 };

// The call was worked in the current log (on the band of the frequency, unless any band
// counts) before the time, less than the given minutes before it: by whole minute boundaries,
// or with fractional set by the exact seconds. show: the Info window tells the result.
bool IsRecentlyWorked(const QString& call, const QString& frequencyText, const QDateTime& time, int minutes,
                      bool fractional, bool anyBand, bool show);

// Contacts with points of the comma-separated calls (or Exchange1 values), each item counted
// at most capPerItem times (0: no cap), the sum capped at overallCap (0: none); kHz 0 = any band.
int CountQSOsWithCalls(const QString& calls, int modeClass, int overallCap, double kHz, int capPerItem);
int CountQSOsWithExchange1(const QString& values, int modeClass, int overallCap, double kHz, int capPerItem);

// Distinct countries other than K, VE, KH6 and KL worked with points at least one second
// before the time.
int CountDXCountriesBefore(const QDateTime& time);

// Distinct rover locations worked with points; with minimum above 1, those worked at least
// that many times.
int CountRoverLocations(int minimum);

// The distinct operators of the log, joined with ", ".
QString GetContestOperators(int contestNr);

// Band and maxnr: the highest sent serial number per band of the current log (QTC rows left out).
Recordset GetMaxSentNrByBand();

int CountLogRows();
int CountContestQSOs(int contestNr);

// The first contact's time of the recordset; the contest's start for the log's start date
// when it has none.
QDateTime FirstContactTime(const Recordset& rs);

// The exchange received in the last contact, for contests that send it on; "" for other
// contests, "??" on failure.
QString GetLastExchange();
// Forgets the remembered exchange texts (program start).
void ResetLastExchange();

// The station's QTC exchange counts as complete (for the band map colours).
bool IsQTCSntRcvd(ContactFields& object);

// QTC rows with the call in the current log; shows the QTC label and warns when a received
// exchange goes over the limit.
int CountQTCsWithCall(const QString& call, const QString& unused = {});

// The current log's contacts (not dupes) that no QTC row reports yet, other than those with
// the contact's call, by time; read-only.
Recordset GetUnsentQTCs(const Contact& contact);

}  // namespace DBInterface
