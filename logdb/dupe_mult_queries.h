#pragma once
// Is a contact (or a spot, or a country) a dupe, and does it give a new multiplier of each
// kind? The current contest's rules decide what counts: they hand over SQL fragments and
// counting rules, and the procedures here put them together into one query over table ZUZOR
// for the current log and answer by whether it returns a row.
//
// Values of the tested object (call, mode, rover location, times) are bound parameters; the
// rules' fragments carry theirs through SqlText.

#include <QDateTime>
#include <QString>
#include <functional>

#include "logdb/recordset.h"

class ContactFields;

namespace DBInterface {

// The entry window's dupe-reset session: its start, and its length in minutes (0 when not
// set). A start of 1900-01-01 00:00 (or none) means no session rule. Unset: no session rule.
inline std::function<QDateTime()> gResetDupesTimeSource;
inline std::function<int()> gTourDurationMinSource;

// True when the object is a dupe in the current log.
bool IsDuplicate(ContactFields& object);
// True when the object gives a new multiplier of kind 1, 2 or 3.
bool IsMultiplier(ContactFields& object);
bool IsMultiplierTwo(ContactFields& object);
bool IsMultiplierThree(ContactFields& object);
// The condition that counts a multiplier per mode (USB, LSB and FM as one mode; the
// contest's digital-mode condition for the digital modes and CW where it gives one).
QString ModeSqlString(ContactFields& object);
// True when no earlier row of the current log holds the section (or the second section,
// when given), for the country prefix when given, counted as multiplier kind 1 is.
bool IsNewSectMult(ContactFields& object, const QString& section, const QString& section2,
                   const QString& countryPrefix);
// The distinct bands and modes (and, in RSGBBERU, calls) of the current log's rows that
// meet the condition of a contact of askingCall, the rows that may stand for it as a
// multiplier question finds them (logdb/off_land_rows.h); a read-only recordset.
Recordset GetWorkedBandModes(const QString& condition, const QString& askingCall = QString());

// The assembled text and parameters of the tests, for the benchmark and for diagnosis.
struct LogQuery {
    QString sql;
    QVariantList params;
};
// The dupe query of an object; no query (empty sql) when the answer needs none, and then
// answer holds it.
LogQuery DupeQuery(ContactFields& object, bool* answer);

// Forgets which multiplier kinds already reported an empty quoted value (tests).
void ResetMultiplierDiagnostics();

}  // namespace DBInterface
