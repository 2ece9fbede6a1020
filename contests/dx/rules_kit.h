#pragma once
// What the worldwide contests' rules classes have in common beyond the defaults of
// ContestRulesBase: the four small rule routines several classes carry, and the patterns that
// recur in nearly every class (registration rows, the contest weekend, multiplier conditions,
// zone texts, print-line alignment, column lists, space-bar pre-fill). A class built on
// DxRulesBase then reads as its contest's rules: rows, constants and its own logic.

#include <QDateTime>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include <QStringList>

#include "contest/contest_rules_base.h"

class Contact;
class ContactFields;
class ContestPlugInAPI;
class LogItems;
class QLineEdit;

// Whether the current contest sends a time in its exchange. Every rules class sets it when it
// is initialised, so the contest loaded last decides, not the class registered last.
inline bool gTimeInExchange = false;

namespace DxRules {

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

// ---- calls and objects --------------------------------------------------------------------

// Maritime mobile: the call's last three characters are "/MM" (case-sensitive).
bool IsMaritimeMobile(const QString& call);
// Aeronautical mobile: "/AM".
bool IsAeroMobile(const QString& call);
// The object handed to a multiplier member is not a contact (a spot or a country).
bool IsSpot(const ContactFields& object);

// ---- numbers and texts --------------------------------------------------------------------

// A whole number with at least `digits` digits ("05" for 5 with 2).
QString Zeros(double value, int digits);
// A text formatted with a zeros pattern: a numeric text becomes its number with at least
// `digits` digits, any other text is returned unchanged ("8" -> "08", "DARC" -> "DARC").
QString ZerosText(const QString& text, int digits);
// The text reads as a number.
bool IsNumber(const QString& text);
// The numeric value of the text's leading number, as a whole number; never fails.
int WholeVal(const QString& text);

// ---- multiplier conditions ----------------------------------------------------------------

inline const QString kExit = QStringLiteral("EXIT");
// "Column = 'value'", the value quoted safely.
QString Equals(const QString& column, const QString& value);
// "Column = n".
QString Equals(const QString& column, int value);

// The continent of the station's country ("" without a country).
QString ContinentOf(const ContactFields& station);

// ---- points -------------------------------------------------------------------------------

// One row of a points table by frequency: from and to in kHz, both included.
struct BandPoints {
    double fromKHz;
    double toKHz;
    int points;
};
// The points of the first row that holds the frequency; 0 outside every row.
int PointsFromBandTable(double kHz, std::initializer_list<BandPoints> table);

// ---- the entry window ---------------------------------------------------------------------

// The state of the call-history record of the contact handed in ("" without a record). In
// SO2R each entry window has its own contact, so a rules class reads the one it is given,
// never the station's active one.
QString CallHistoryState(const Contact& contact);

// ---- printed lines ------------------------------------------------------------------------

// The value after blanks up to n characters; a longer value is written whole.
QString RightIn(const QString& value, int n);
// The value followed by blanks up to n characters; a longer value is written whole.
QString LeftIn(const QString& value, int n);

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

// ---- contest period -----------------------------------------------------------------------

// The Saturday on or before the date (its time of day dropped), 00:00 UTC, plus the offset in
// days (0.5 for 12:00 UTC).
QDateTime WeekendStart(const QDateTime& date, double offsetDays = 0);

// ---- windows ------------------------------------------------------------------------------

// Appends the columns of a list written as "TS 1500, Callsign 1200, ...": column names as the
// log's column table names them, each with its width in twips. An unknown name is a fault of
// the class and throws.
void AddColumns(LogItems& items, const QString& columns);
// Writes the text into the box when the box exists and is empty; true when it wrote.
bool FillIfEmpty(QLineEdit* box, const QString& text);
// The box's text, "" without a box.
QString BoxText(const QLineEdit* box);

// ---- registration -------------------------------------------------------------------------

struct ContestRow {
    const char* name;
    const char* displayName;
    const char* cabrilloName;
    const char* mode;
    int dupeType;
    QString multiplier1Name;
    const char* multiplier2Name;
    const char* multiplier3Name;
    int period;
    int pointsPerContact;
    // nullptr: the registration passes no version.
    const char* cabrilloVersion;
};
// One AddChgContest call per row, in order.
void RegisterRows(ContestPlugInAPI& api, std::initializer_list<ContestRow> rows);

}  // namespace DxRules

// The base of the worldwide contests' rules classes.
class DxRulesBase : public ContestRulesBase {
public:
    // Sets gTimeInExchange for this contest, then keeps the api and registers.
    void Initialize(std::shared_ptr<ContestPlugInAPI> api) override;

protected:
    // Whether the contest sends a time in its exchange.
    virtual bool TimeInExchange() const { return false; }
    ContestPlugInAPI& Api() const;
    // The current contest's short name, read anew on every call.
    QString ContestName() const;
    bool ContestNameHas(const QString& part) const { return ContestName().contains(part); }
};
