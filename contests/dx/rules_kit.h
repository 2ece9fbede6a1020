#pragma once
// What the worldwide contests' rules classes have in common beyond the kit of all contests
// (contest/rules_kit.h): the four small rule routines several classes carry, the fixed country
// lists, band tables, the transmitter tail and the zone-report print line. A class built on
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

// Whether the current contest sends a time in its exchange. Every rules class sets it when it
// is initialised, so the contest loaded last decides, not the class registered last.
inline bool gTimeInExchange = false;

namespace DxRules {

// Everything the kit of all contests offers.
using namespace RulesKit;

// ---- the shared rule routines -------------------------------------------------------------

// The call ends in "/P", "/M" or "/A" (upper case only).
bool IsPortable1(ContactFields& contact);
// The ITU zone of the station; a USA call whose prefix row names no zone gets the zone of its
// call district (1-4, 8, 9: 8; 5, 0: 7; others: 6).
int ConvertZone(ContactFields& contact);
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

// A zone as two digits ("8" -> "08", 5 -> "05"). A text of one character whose value is below
// 10 gets the "0" (a single letter too, its value being 0); longer texts stay as they are.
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
// the district's prefix ("" when the list has no row for it).
QString ProvinceFromCall(ContactFields& contact, const QString& lookupType);
// A received text that is either a serial number or a section: a number goes into NR and
// empties Sect; any other text is looked up in the list of that type and its key goes into
// Sect ("" when the list does not hold it) and NR becomes 0.
void NumberOrSection(Contact& contact, const QString& text, const QString& lookupType);
// The space bar's offer from the log: with the box empty, the value the log last holds in that
// column for the call goes into the box when the contact is a dupe or the value is no number
// (a section is offered again, a serial number is not). True when it wrote.
bool PrefillFromLog(ContestPlugInAPI& api, Contact& contact, QLineEdit* box, bool isDupe, const QString& column);

// ---- fixed country prefixes ---------------------------------------------------------------

// The country prefixes the rules compare with by name.
inline const QString kUSA = QStringLiteral("K");
inline const QString kCanada = QStringLiteral("VE");
inline const QString kCroatia = QStringLiteral("9A");
// The countries whose call areas count apart.
const QStringList& BARTGCountries();
// The United Kingdom's countries.
const QStringList& UKCountries();
// Every fixed list with its owner ("IsBARTG", "CDx UK", ...), so that one check finds a
// prefix the country file no longer spells that way.
struct FixedPrefixList {
    QString owner;
    QStringList prefixes;
};
std::vector<FixedPrefixList> FixedCountryPrefixLists();
// A prefix as the rules name it, spelled as the country file spells its master prefix
// (RA -> UA, RA9 -> UA9, FR/g -> FT/g ...); other prefixes unchanged.
QString CountryFileSpelling(const QString& rulesPrefix);
// Prefixes the rules still name whose entity the country file no longer holds (deleted
// entities); a list that names them does no harm, they simply never match.
const QStringList& DeletedEntityPrefixes();

// ---- points -------------------------------------------------------------------------------

// One row of a points table by frequency: from and to in kHz, both included.
struct BandPoints {
    double fromKHz;
    double toKHz;
    int points;
};
// The points of the first row that holds the frequency; 0 outside every row.
int PointsFromBandTable(double kHz, std::initializer_list<BandPoints> table);

// ---- score -------------------------------------------------------------------------------

// Points times the sum of the first two multipliers times the continents (the third count):
// the contests whose continents multiply the score instead of adding to it.
double ScoreTimesContinents(int points, int mult1, int mult2, int continents);
// Its form in the score query; Mults2 is the third count, or 1 while none is counted.
inline const QString kScoreTimesContinentsSql = QStringLiteral("(m1 + m2) * TotalPoints * Mults2 as TotalScore");

// ---- printed lines ------------------------------------------------------------------------

// Which number a multi-operator log writes for the transmitter of a contact.
enum class TransmitterTail {
    None,            // nothing
    Run1Run2Minus1,  // multi-one and multi-two logs: the run (1, 2) less one
    Run1Run2,        // multi-one and multi-two logs: the run itself
    NetworkedNr,     // multi-multi logs: the networked computer's number; else Run1Run2Minus1
};
// The tail, led by a blank, for the contact; "" where the log's category writes none.
QString TransmitterText(ContestPlugInAPI& api, Contact& contact, TransmitterTail kind);

// The print line shared by the contests whose exchange is a report and a zone: date, time,
// frequency, mode, own call, sent report, serial, own zone, call, received report, the zone
// of the worked country, then the multiplier pieces handed in, the points (" DUPE" for none),
// the transmitter tail and the comment.
QString ZoneReportPrintLine(ContestPlugInAPI& api, Contact& contact, const QString& multiplierPieces);

}  // namespace DxRules

// The base of the worldwide contests' rules classes.
class DxRulesBase : public KitRulesBase {
public:
    // Sets gTimeInExchange for this contest, then keeps the api and registers.
    void Initialize(std::shared_ptr<ContestPlugInAPI> api) override;

protected:
    // Whether the contest sends a time in its exchange.
    virtual bool TimeInExchange() const { return false; }
};
