/*
 * Answers the questions of contest rules by passing each call on to the station, its current
 * contest or its current log, and to the lookup table and the log window. Three private helpers
 * fetch the shared objects and turn a missing one into ObjectNotSetError, so the forwarding
 * members need no checks of their own. The country and continent tests build on MyCountryPrefix
 * and MyContinent, which are empty for an own call at sea or in the air. The padding members build
 * fixed-width columns of text and touch no shared object.
 */
#include "contest/contest_plugin_api.h"

#include "contest/list_hint.h"
#include "contest/own_position.h"

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/region_tables.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/contest_table.h"
#include "logdb/country.h"
#include "logdb/log_window_services.h"
#include "logdb/lookup_table.h"
#include "logdb/shared_routines.h"
#include "core/station_services.h"

namespace {

// Keys of table Contest hold at most this many characters.
constexpr int kContestNameLength = 10;

// The global pointer is read anew at each call, so the members follow a change of station at once
// and nothing here may store the reference.
Station& RequireStation() {
    if (!gStation) throw ObjectNotSetError();
    return *gStation;
}

// The reference outlives the local pointer c, so it is good only while the station keeps holding
// that contest. The callers here use it within one expression. The two helpers below work the same
// way for the log and the country.
Contest& CurrentContest() {
    const auto c = RequireStation().CurrentContest();
    if (!c) throw ObjectNotSetError();
    return *c;
}

ContestInstance& ContestPluginApiCurrentLog() {
    const auto log = RequireStation().CurrentContestInstance();
    if (!log) throw ObjectNotSetError();
    return *log;
}

Country& MyCountryObject() {
    const auto c = RequireStation().MyCountry();
    if (!c) throw ObjectNotSetError();
    return *c;
}

}  // namespace

// These tests compare the prefix of the country record, not the letters of the call, and need an
// exact match: a country entered under a prefix of its own is neither K nor VE. Off land the
// prefix is empty, so all three answer false.
bool ContestPlugInAPI::IsUSVE() { return IsUS() || MyCountryPrefix() == QLatin1String("VE"); }
bool ContestPlugInAPI::IsUS() { return MyCountryPrefix() == QLatin1String("K"); }
bool ContestPlugInAPI::IsVE() { return MyCountryPrefix() == QLatin1String("VE"); }
bool ContestPlugInAPI::IsCommonwealth() { return TovoLoggerCommon::IsCommonwealthCountry(MyCountryPrefix()); }
int ContestPlugInAPI::ContestPointsPerContact() { return CurrentContest().PointsPerContact(); }
QString ContestPlugInAPI::ContestSentExch() { return ContestPluginApiCurrentLog().SentExchange(); }

QString ContestPlugInAPI::ValidateViaLookup(const QString& type, const QString& abbreviation) {
    // An empty key means that the abbreviation was not found. ListHint is told the outcome for
    // this type in both cases, before the key goes back to the rules.
    QString key = DBInterface::ValidateInLookup(type, abbreviation, QString());
    ListHint::NoteLookup(type, !key.isEmpty());
    return key;
}

bool ContestPlugInAPI::IsSameCountry(ContactFields& contact) {
    // A station at sea or in the air is in no country, the own one neither.
    return !TovoLoggerCommon::IsMobileOffLand(contact.CallSign()) && contact.CountryPrefix() == MyCountryPrefix();
}

bool ContestPlugInAPI::IsSameContinent(ContactFields& contact) {
    const ::Country* country = contact.CountryObject();
    // The continent of the country record goes first, and the contact's own field serves only when
    // the contact has no country object.
    const QString continent = country ? country->Continent() : contact.Continent();
    return continent == MyContinent();
}

// The own station at sea or in the air is in no country and on no continent, whatever its home
// call says: no contest counts it as a station of its home country.
QString ContestPlugInAPI::MyContinent() {
    // The test for a mobile call comes before MyCountryObject, which throws when the station has
    // no country. An own station at sea therefore gets its empty answer without needing a country
    // record.
    return TovoLoggerCommon::IsMobileOffLand(MyCall()) ? QString() : MyCountryObject().Continent();
}
QString ContestPlugInAPI::MyCountryPrefix() {
    return TovoLoggerCommon::IsMobileOffLand(MyCall()) ? QString() : MyCountryObject().CountryPrefix();
}
QString ContestPlugInAPI::ContestName() { return CurrentContest().name(); }
bool ContestPlugInAPI::ContestNameHas(const QString& part) { return CurrentContest().NameHas(part); }
QString ContestPlugInAPI::PowerCategory() { return ContestPluginApiCurrentLog().PowerCategory(); }
QString ContestPlugInAPI::MyCallArea() { return TovoLoggerCommon::WPXPrefix(MyCall()); }

void ContestPlugInAPI::AddChgContest(const QString& name, const QString& displayName, const QString& cabrilloName,
                                     const QString& mode, int dupeType, const QString& multiplier1Name,
                                     const QString& multiplier2Name, const QString& multiplier3Name, int period,
                                     int pointsPerContact, const QString& cabrilloVersion) {
    // Registration runs at every load of a contest; a log database that cannot take the row
    // must not stop the contest from loading, so a failure leaves the table as it was.
    try {
        // Upper-casing can lengthen a text, so the cut comes after it and the key keeps to its
        // limit: contest-alpha becomes CONTEST-AL. Two names that agree in their first ten
        // characters end up with the same key. An exception not derived from std::exception still
        // reaches the caller.
        DBInterface::SaveContestDefinition(name.toUpper().left(kContestNameLength), displayName, cabrilloName, mode,
                                           dupeType, multiplier1Name, multiplier2Name, multiplier3Name, period,
                                           pointsPerContact, cabrilloVersion);
    } catch (const std::exception&) {
    }
}

QString ContestPlugInAPI::LogGetColumn(const QString& call, const QString& columnName) {
    return LoadedLogWindow().GetColumn(call, columnName);
}

QString ContestPlugInAPI::MyCall() { return RequireStation().MyCall(); }
int ContestPlugInAPI::IARUZone() { return RequireStation().IARUZone(); }
int ContestPlugInAPI::CQZone() { return RequireStation().CQZone(); }
QString ContestPlugInAPI::SubType() { return ContestPluginApiCurrentLog().SubType(); }
// The log's sub type is compared with the station's state letter for letter, upper and lower case
// being different.
bool ContestPlugInAPI::MyStateContest() { return MyState() == ContestPluginApiCurrentLog().SubType(); }
// The CQ zone as text, whatever zones the contest counts. Rules that need the IARU zone must ask
// IARUZone.
QString ContestPlugInAPI::MyZone() { return QString::number(CQZone()); }
// ContestSubType, ContestPower, ModeCategory and ContestOperatorCategory are second names that
// forward to SubType, PowerCategory, Mode and OperatorCategory, so a change to one of those
// reaches both names.
QString ContestPlugInAPI::ContestSubType() { return SubType(); }
QString ContestPlugInAPI::ARRLSection() { return RequireStation().ARRLSection(); }
QString ContestPlugInAPI::MyState() { return RequireStation().State(); }
QString ContestPlugInAPI::MyGridSquare() {
    Station& station = RequireStation();
    // Trimmed, so that a locator field holding only blanks counts as missing.
    const QString own = station.GridSquare().trimmed();
    if (!own.isEmpty() || !HandlingContact::InForce()) return own;
    // Without an own locator in the station data, the contest's distances and squares are
    // reckoned from the square the log sends, never from 0 N 0 E.
    const auto log = station.CurrentContestInstance();
    // This fallback asks the station directly and not through ContestPluginApiCurrentLog, because
    // a missing log must give an empty square here and not an exception.
    return log ? OwnPosition::GridIn(log->SentExchange()) : own;
}
QString ContestPlugInAPI::Mode() { return ContestPluginApiCurrentLog().ModeCategory(); }
QString ContestPlugInAPI::ContestPower() { return PowerCategory(); }
QString ContestPlugInAPI::ModeCategory() { return Mode(); }

bool ContestPlugInAPI::IsValidGrid(QString& grid, int length) {
    return TovoLoggerCommon::IsValidGridSquare(grid, length);
}

QString ContestPlugInAPI::GridErrorString(const QString& grid, int length) {
    return TovoLoggerCommon::GridSquareError(grid, length);
}

QString ContestPlugInAPI::StrPad(const QString& text, int width) {
    // The last argument makes leftJustified cut a longer text, so the column is always width + 1
    // characters: with width 4, AB gives AB and three blanks, ABCDEF gives ABCD and one.
    return text.leftJustified(width, QLatin1Char(' '), true) + QLatin1Char(' ');
}

QString ContestPlugInAPI::CallPad(const QString& call, int width) {
    // Without the truncate argument a longer text comes back whole: a six-character call in width
    // 4 takes seven characters with its blank.
    return call.leftJustified(width, QLatin1Char(' ')) + QLatin1Char(' ');
}

QString ContestPlugInAPI::StrPadRightJustify(const QString& text, int width) {
    // QString::right gives back the whole text for a negative count, so a negative width must be
    // caught before it gets there.
    if (width <= 0) return QString();
    // Putting width blanks in front makes the text long enough for right to cut: in width 3, 7
    // becomes two blanks and 7, and 1234 becomes 234.
    return (QString(width, QLatin1Char(' ')) + text).right(width);
}

std::shared_ptr<Contact> ContestPlugInAPI::FocusContact() { return RequireStation().FocusContact(); }

std::shared_ptr<Contact> ContestPlugInAPI::LastContact() { return LoadedLogWindow().LastContact(); }

QString ContestPlugInAPI::OperatorCategory() { return ContestPluginApiCurrentLog().OperatorCategory(); }
bool ContestPlugInAPI::IsMultiOp() { return ContestPluginApiCurrentLog().IsMultiOp(); }
bool ContestPlugInAPI::IsMultiMulti() { return ContestPluginApiCurrentLog().IsMultiMulti(); }
bool ContestPlugInAPI::IsMultiTwo() { return ContestPluginApiCurrentLog().IsMultiTwo(); }
bool ContestPlugInAPI::IsMultiOne() { return ContestPluginApiCurrentLog().IsMultiOne(); }
bool ContestPlugInAPI::IsMultiOneOrTwo() { return ContestPluginApiCurrentLog().IsMultiOneOrTwo(); }
bool ContestPlugInAPI::IsSingleOp() { return ContestPluginApiCurrentLog().IsSingleOp(); }
bool ContestPlugInAPI::IsRoverMode() { return ContestPluginApiCurrentLog().IsRoverMode(); }
QString ContestPlugInAPI::VEBasePrefix(const QString& prefix) { return TovoLoggerCommon::CanadianPrefix(prefix); }
QString ContestPlugInAPI::ContestOperatorCategory() { return OperatorCategory(); }

QString ContestPlugInAPI::MyStationNr() {
    const std::optional<int> nr = RunningNetworkStationNr();
    // The optional is tested, not the number in it, so a station number of 0 still comes out as 0.
    return nr ? QString::number(*nr) : QString();
}

int ContestPlugInAPI::Run1Run2Val() {
    // Calling an empty std::function throws, so the hook is tested first. It is asked at each call
    // and its answer is not kept.
    return ContestPlugInHooks::gRun1Run2Val ? ContestPlugInHooks::gRun1Run2Val() : 1;
}

QString ContestPlugInAPI::GetQSOElement(const QString& call, const QString& element, DBInterface::Recordset& rs) {
    return DBInterface::GetElement(call, element, rs);
}
