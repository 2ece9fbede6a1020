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
