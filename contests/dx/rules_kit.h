#pragma once
// What the worldwide contests' rules classes have in common beyond the kit of all contests
// (contest/rules_kit.h): the call-area and zone routines several classes carry, exchange pieces,
// the score that continents multiply and the zone-report print line. A class built on
// DxRulesBase then reads as its contest's rules: rows, constants and its own logic.

#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QStringList>

#include "contest/rules_kit.h"

class Contact;
class ContactFields;
class ContestPlugInAPI;
class LogItems;
class QLineEdit;

namespace DxRules {

// Everything the kit of all contests offers.
using namespace RulesKit;

// ---- the shared rule routines -------------------------------------------------------------

// The station is in one of the countries whose call areas count apart (K, VE, JA, VK).
bool IsBARTG(ContactFields& contact);
// The CQ zone of a Canadian call ("1" ... "5"); "" for other calls and for VE8, VE9, VY0.
QString GetVeZoneFromCall(const QString& call);
// The CQ zone the space bar offers for the station: its country's zone; for a USA or Canadian
// call whose prefix row names no zone of its own, the zone of its call district (USA: 1-4
// give 5, 5, 8, 9 and 0 give 4, others 3; Canada: GetVeZoneFromCall, possibly ""). "" without
// a call or when the country has no zone.
QString CqZoneFromCall(ContactFields& contact);

// ---- exchange pieces ----------------------------------------------------------------------

// A zone as two digits ("8", "008" -> "08", 5 -> "05"): a number typed with any count of
// leading zeros takes the one form the zone multipliers compare. Any other text of one
// character gets a "0" in front (a single letter too, its value being 0); longer texts stay as
// they are.
QString PaddedZone(const QString& zone);
QString PaddedZone(int zone);
// A received Sect that is a zone (a number) rather than an identifier (a society, a letter code).
bool IsZone(const QString& sect);
// The checks of an exchange that is either a zone or an identifier, kept in Sect: empty gives
// "Section"; a one-character value is padded first (PaddedZone); zone 0 gives "Invalid Zone";
// with identifierLength above 0, an identifier of another length gives "Invalid 3 letter ID"
// (the length's digit in front). "" when the exchange passes.
QString ZoneOrIdentifierError(Contact& contact, int identifierLength = 0);
// The call area of a station whose country's areas count apart, as the Lookup list of that type
// maps its WPX prefix ("" when the list has no row for the prefix or the station has none).
QString CallAreaFromLookup(ContactFields& contact, const QString& lookupType);
// The province of a Canadian call by its call district, as the Lookup list of that type maps
// the district's prefix ("" when the list has no row for it, and for a call that is no plain
// home call: IsPlainHomeCall).
QString ProvinceFromCall(ContactFields& contact, const QString& lookupType);
// A received text that is either a serial number or a section: a number goes into NR and
// empties Sect; any other text is looked up in the list of that type and its key goes into
// Sect ("" when the list does not hold it) and NR becomes 0.
void NumberOrSection(Contact& contact, const QString& text, const QString& lookupType);
// The space bar's offer from the log: with the box empty, the value the log last holds in that
// column for the call goes into the box when the contact is a dupe or the value is no number
// (a section is offered again, a serial number is not). True when it wrote.
bool PrefillFromLog(ContestPlugInAPI& api, Contact& contact, QLineEdit* box, bool isDupe, const QString& column);

// ---- zone pairs and times ----------------------------------------------------------------

// The points of a contact between two CQ zones, from the Lookup list ExchPoint: its row for
// the own zone and the worked zone, two digits each ("1405"), its key's value rounded; 0 for
// a pair the list does not hold.
int ZonePairPoints(int ownZone, int workedZone);
// A received time as the time contests keep it: every ":" taken out, then every upper-case
// "Z", and what is left cut to four characters ("12:30Z" gives "1230").
QString CleanedTime(const QString& text);

// ---- score -------------------------------------------------------------------------------

// Points times the sum of the first two multipliers times the continents (the third count):
// the contests whose continents multiply the score instead of adding to it.
double ScoreTimesContinents(int points, int mult1, int mult2, int continents);
// Its form in the score query; Mults2 is the third count, or 1 while none is counted.
inline const QString kScoreTimesContinentsSql = QStringLiteral("(m1 + m2) * TotalPoints * Mults2 as TotalScore");

// ---- printed lines ------------------------------------------------------------------------

// The print line shared by the contests whose exchange is a report and a zone: date, time,
// frequency, mode, own call, sent report, serial, own zone, call, received report, the zone
// of the worked country, then the multiplier pieces handed in, the points (" DUPE" for none),
// the transmitter tail and the comment.
QString ZoneReportPrintLine(ContestPlugInAPI& api, Contact& contact, const QString& multiplierPieces);
// The first pieces of the print lines of the contests that print report and exchange: date and
// time, the frequency with one decimal in 9, the mode in 4 (cut to 4), the own call in 12 and
// the first three characters of the sent report in 4.
QString ReportPrintHead(Contact& contact);
// A serial number as those lines print it: two blanks and three digits below 1000, else one
// blank and four digits.
QString PrintedSerial(int nr);

// ---- Cabrillo lines -----------------------------------------------------------------------

// The QSO line tail of the contests whose exchange is a zone or an identifier kept in Sect:
// own call, sent report, the last word of the sent exchange (a number with two digits, else
// upper case), call, received report and Sect in a field of eight plus its blank.
QString ZoneExchangeCabrilloLine(ContestPlugInAPI& api, Contact& contact);

}  // namespace DxRules

// The base of the worldwide contests' rules classes.
class DxRulesBase : public KitRulesBase {};
