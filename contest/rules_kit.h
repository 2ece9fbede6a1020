#pragma once
// What every contest's rules class repeats, whichever family it belongs to: registration rows,
// multiplier conditions with safely quoted values, number and text shapes, print-line
// alignment, column lists, box pre-fill from the call history, contest periods counted from a
// weekday, time conditions and the set-up of contests that run in sessions. The families'
// own kits (contests/dx/rules_kit.h, contests/regional/regional_rules_base.h) build on it.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

#include "contest/contest_rules_base.h"

class CallHistory;
class Contact;
class ContactFields;
class ContestPlugInAPI;
class LogItems;
class QLineEdit;

namespace RulesKit {

// ---- calls and objects --------------------------------------------------------------------

// Maritime mobile: the call's last three characters are "/MM" (case-sensitive).
bool IsMaritimeMobile(const QString& call);
// Aeronautical mobile: "/AM".
bool IsAeroMobile(const QString& call);
// The object handed to a multiplier member is not a contact (a spot or a country).
bool IsSpot(const ContactFields& object);
// The continent of the station's country ("" without a country).
QString ContinentOf(const ContactFields& station);
// The call ends in "/P", "/M" or "/A" (upper case only).
bool IsPortable1(ContactFields& contact);
// A plain home call ("UR5EAA", no "/" anywhere): the only call a region (oblast, province,
// state) may be guessed from. A prefix/call (UT/DL1ABC) or a portable call (UR5EAA/P) is
// operated away from where its letters point: its region is what the station sends, or what
// it sent earlier in the log, never a guess.
bool IsPlainHomeCall(const QString& call);
// The ITU zone of the station; a USA call whose prefix row names no zone gets the zone of its
// call district (1-4, 8, 9: 8; 5, 0: 7; others: 6).
int ConvertZone(ContactFields& contact);

// ---- fixed country prefixes ---------------------------------------------------------------

// The country prefixes the rules compare with by name.
inline const QString kUSA = QStringLiteral("K");
inline const QString kCanada = QStringLiteral("VE");
inline const QString kCroatia = QStringLiteral("9A");
// The countries whose call areas count apart.
const QStringList& BARTGCountries();
// The United Kingdom's countries.
const QStringList& UKCountries();
// The countries of the CIS.
const QStringList& CISCountries();
// The ARRL area: the USA, Canada and the US possessions, as the ARRL contests' rules name them.
const QStringList& ArrlAreaPrefixes();
// The countries of Scandinavia as the Scandinavian contests name them (OH0 and OJ0 apart).
const QStringList& ScandinavianCountries();
// The countries whose stations the Sweepstakes may work: the USA, Canada and the US possessions.
const QStringList& SweepstakesCountries();
// The countries beside North America whose stations the NS sprints count as North American.
const QStringList& NsSprintIslandCountries();
// The country records that count as Russia in CQ-M.
const QStringList& CQMRussia();
// The member countries of the Black Sea contest (BSCI).
const QStringList& BSCICountries();
// The entities of the REF stations, as the REF contest's rules name them (29).
const QStringList& REFCountries();
// The European countries the UBA DX contest scores and counts apart (48; Belgium not).
const QStringList& UBAEuropeanCountries();
// The Asia-Pacific Sprint's countries as its rules name them (55).
const QStringList& AsiaPacificCountries();
// The member countries of the NRAU-Baltic contests (13; OH0 apart).
const QStringList& NRAUCountries();
// Estonia, Latvia and Lithuania.
const QStringList& BalticCountries();
// Every fixed list with its owner ("IsBARTG", "CDx UK", ...), so that one check finds a
// prefix the country file no longer spells that way. A family's list of prefixes goes here.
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

// ---- exchange words -----------------------------------------------------------------------

// Every character is a digit 0-9 (and there is one): a typed number, never a sign or a point.
bool IsDigits(const QString& text);
// A word that reads as a call: the part before its first "/" is longer than 2 characters,
// begins and ends with a letter A-Z and holds a digit between them.
bool IsCallLike(const QString& word);
// Cuts the last blank-separated word off the text: the word in `word`, the text before it
// left in `rest`. False when nothing but blanks is left. The exchanges typed into one box are
// read this way, right to left, so that a value typed again at the end wins.
bool TakeLastWord(QString& rest, QString& word);
// The first and the last blank-separated word of a text ("" for an empty one).
QString ExchangeFirstWord(const QString& text);
QString ExchangeLastWord(const QString& text);

// ---- conditions ---------------------------------------------------------------------------

inline const QString kExit = QStringLiteral("EXIT");
// "Column = 'value'", the value quoted safely.
QString Equals(const QString& column, const QString& value);
// "Column = n".
QString Equals(const QString& column, int value);
// The country of a station on land; "" for a maritime or aeronautical mobile station, which
// is in no country, province or district whatever its call's prefix says. Every rule that
// asks "is this a station of ..." (who may be worked, points, districts) asks this.
QString LandCountryPrefix(const ContactFields& station);
// The country multiplier of a station on land: "CountryPrefix = 'G'", and only rows of
// stations on land stand for it. A maritime or aeronautical mobile station is in no country:
// "EXIT".
QString LandCountryEquals(const ContactFields& station);
// The multiplier of a state, province or section the station sent, counted for the country
// whose list holds it: "Sect = 'BC' and CountryPrefix = 'VE'", the USA with Alaska and Hawaii
// as one country. A US state sent by a Canadian station, or a province by a US one, counts
// nothing ("EXIT"); a value of no US or Canadian list counts for the station's own country.
QString RegionEquals(const QString& column, const QString& region, const ContactFields& station);
// One form of a typed number where a multiplier compares texts: its value with at least
// `digits` digits ("008" and "8" both "08"); any text that is not all digits stays as typed.
QString NumberForm(const QString& text, int digits);
// "Column like 'value%' escape '\'": the rows whose column begins with the value. A typed or
// spotted value's own "%" and "_" match only themselves, never any character.
QString StartsWith(const QString& column, const QString& value);
// " and (Mode = 'USB' or Mode = 'LSB')" for a sideband mode (one phone mode), else
// " and Mode = 'mode'".
QString ModeClause(const QString& mode);
// " and Mode = 'CW'" for CW; for any other mode the digital modes as one:
// " and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')".
QString DigitalGroupClause(const QString& mode);
// " and band = 14.00": the band of the frequency, two decimals and a point.
QString BandClause(double kHz);
// "Continent = 'EU'" for the object's continent, taken from its country first when it has
// none; a leading blank where a family writes one.
QString ContinentCondition(ContactFields& object, bool leadingBlank = false);
// "TS >= 'from' and TS <= 'to'": the contacts logged within both instants.
QString TsWithin(const QDateTime& from, const QDateTime& to);
// The first and the last second of the clock hour of the instant (hh:00:00, hh:59:59).
QDateTime ClockHourStart(const QDateTime& at);
QDateTime ClockHourEnd(const QDateTime& at);

// ---- contest period -----------------------------------------------------------------------

// The given weekday on or before the date (its time of day dropped), 00:00 UTC, plus the
// offset in days (0.5 for 12:00 UTC), rounded to the millisecond.
QDateTime WeekdayOnOrBefore(const QDateTime& date, Qt::DayOfWeek weekday, double offsetDays = 0);
// The Saturday on or before the date plus the offset (the usual contest weekend).
QDateTime WeekendStart(const QDateTime& date, double offsetDays = 0);
// The Friday before that Saturday plus the offset.
QDateTime FridayBefore(const QDateTime& date, double offsetDays = 0);

// ---- the entry window ---------------------------------------------------------------------

// The state of the call-history record of the contact handed in ("" without a record). In
// SO2R each entry window has its own contact, so a rules class reads the one it is given,
// never the station's active one.
QString CallHistoryState(const Contact& contact);
// The space-bar pre-fill from the call history: with the call-history lookup on, an empty box
// and a record for the contact handed in, the box takes the record's value when that is not
// empty. True when it wrote.
bool PrefillFromCallHistory(const Contact& contact, QLineEdit* box,
                            const std::function<QString(const CallHistory&)>& value);
// Writes the text into the box when the box exists and is empty; true when it wrote.
bool FillIfEmpty(QLineEdit* box, const QString& text);
// The box's text, "" without a box.
QString BoxText(const QLineEdit* box);
// The sent time of a contest that sends the time in its exchange: the program's UTC time as
// "hhmm", kept as a number (930 for 09:30) in gSentTimeHHMM of the entry window in focus,
// where the macros read it.
QString SentTimeForFocusWindow();

// The first entry window as the contests that run in sessions set it up.
class SessionWindowServices {
public:
    virtual ~SessionWindowServices() = default;
    // The window's session start as a day number (2 while none is set).
    virtual double ResetDupesTime() const = 0;
    // Writes the sent-report box (which holds the session plan "HHMM/minutes").
    virtual void SetSNTText(const QString& text) = 0;
    // Starts the dupe and multiplier sessions from the plan.
    virtual void ResetDupes() = 0;
};
// Installed by the entry windows at start; nullptr: no window to set up.
inline SessionWindowServices* gSessionWindow = nullptr;
// A length of time as the session plan writes it: hours and minutes in one number, HHMM
// (200 is two hours; 60 and 100 are both an hour, 90 is an hour and a half). A count of
// minutes is no such number past 59, so a length is always written out as Hhmm{...}.
struct Hhmm {
    int value;
};
// When the first entry window has no session start yet: writes "HHMM/HHMM" (firstStart, then
// the session length) as its plan, starts the sessions and makes multipliers count anew in
// each. True when it set up.
bool SetUpSessions(const QString& firstStart, Hhmm length);
// With multipliers counted anew in every session and a session set on the first entry window:
// the condition limited to the contact's own session (" and TS > 'start'", for an older
// contact also " and TS < 'end'"); unchanged otherwise.
void LimitToSession(QString& condition, ContactFields& contact);
// The multiplier condition limited so; "EXIT" and an empty one stay as they are.
QString InSession(const QString& condition, ContactFields& contact);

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

// ---- windows ------------------------------------------------------------------------------

// Appends the columns of a list written as "TS 1500, Callsign 1200, ...": column names as the
// log's column table names them, each with its width in twips. An unknown name is a fault of
// the class and throws.
void AddColumns(LogItems& items, const QString& columns);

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

}  // namespace RulesKit

// A rules class that reads the logger through its api.
class KitRulesBase : public ContestRulesBase {
protected:
    ContestPlugInAPI& Api() const;
    // The current contest's short name, read anew on every call.
    QString ContestName() const;
    bool ContestNameHas(const QString& part) const;
};
