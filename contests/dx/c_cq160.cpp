/*
 * Scores two families of contests in which stations of the USA and Canada give a state or
 * province. StateSpotRulesBase holds what they share: points, the country multiplier and reading a
 * state from a spot's comment. CCQ160 and CLotW add the exchange handling. A typed exchange ends
 * up in Sect for a state or province and in Exchange1 for a zone or country; MultSqlString turns
 * the state into the first multiplier, MultSqlString2 the country into the second. Several query
 * and check methods also write to the contact, so calling them is not free of effects.
 */
#include "contests/dx/c_cq160.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
// The states and provinces both contests count.
const QString kStateSpotList = QStringLiteral("48SDC14P");

// Both SpacePressed methods hand this to PrefillFromCallHistory to say which part of a history
// record goes into the exchange box.
QString StateSpotHistoryState(const CallHistory& history) { return history.State(); }
}  // namespace

// ---- shared -------------------------------------------------------------------------------

bool StateSpotRulesBase::IsUSVE(const ContactFields& station) {
    // Only the country prefix counts here. A station whose country has its own prefix, such as KL
    // for Alaska or KH6 for Hawaii, fails the test and is handled as a country, not as a state.
    const QString country = station.CountryPrefix();
    return country == kUSA || country == kCanada;
}

// The cleaned comment is stored before the lookup, so the spot changes even when no state is
// found. A comment "oh'599" is kept as "oh 599" and the word looked up is "OH".
QString StateSpotRulesBase::StateFromSpotComment(ContactFields& spot) {
    QString comment = spot.Comment();
    comment.replace(QLatin1Char('\''), QLatin1Char(' '));
    spot.SetComment(comment);
    const QString word = TovoLoggerCommon::TextBefore(comment.toUpper(), QStringLiteral(" "));
    return word.isEmpty() ? QString() : DBInterface::ValidateInLookup(kStateSpotList, word);
}

// The order matters: a maritime mobile gets its 5 before continent or country is asked. After that
// a station in the USA gets 10 for Europe, 2 for its own country and 5 for Canada.
int StateSpotRulesBase::ComputePoints(Contact& contact) {
    if (IsMaritimeMobile(contact.CallSign())) return 5;
    if (!Api().IsSameContinent(contact)) return 10;
    if (Api().IsSameCountry(contact)) return 2;
    return 5;
}

QString StateSpotRulesBase::SentExch(Contact&) { return Api().ContestSentExch(); }

// The USA and Canada leave here because they count through their states and provinces in
// MultSqlString; without this test they would count as countries too.
QString StateSpotRulesBase::MultSqlString2(ContactFields& object) {
    if (IsUSVE(object)) return kExit;
    return LandCountryEquals(object);
}

// ---- CQ 160 m -----------------------------------------------------------------------------

void CCQ160::RegisterContests(ContestPlugInAPI& api) {
    // The multiplier kinds stand in the order of the query methods: state or province belongs to
    // MultSqlString, country to MultSqlString2.
    RegisterRows(api, {
                          {"CQ160CW", "CQ 160M CW Contest", "CQ-160-CW", "CW", 1, "StateProvince", "CountryPrefix",
                           "N/A", 2, 1, "3.0"},
                          {"CQ160SSB", "CQ 160M SSB Contest", "CQ-160-SSB", "SSB", 1, "StateProvince",
                           "CountryPrefix", "N/A", 2, 1, "3.0"},
                      });
}

// 1850 kHz lies in the 160 m band, so that band's index is the only one given.
int CCQ160::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(1850); }

QString CCQ160::DefaultContestExchange(ContestInstance&) {
    return Api().IsUSVE() ? Api().MyState() : Api().MyZone();
}

// The last argument is a fraction of a day: 22/24 means 22:00 on the Friday. EndOfContest adds two
// days to this, which gives Sunday 22:00.
QDateTime CCQ160::StartOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Friday, 22.0 / 24.0); }

// Anything below the 80 m band passes: 160 m is in, 80 m at 3.5 is out. The points and both
// multiplier queries rely on this test.
bool CCQ160::IsWorkable(ContactFields& contact) { return contact.Band() < 3.5; }

int CCQ160::ComputePoints(Contact& contact) {
    return IsWorkable(contact) ? StateSpotRulesBase::ComputePoints(contact) : 0;
}

// The band test is for logged contacts only; a spot goes on to the shared rule whatever its band.
QString CCQ160::MultSqlString2(ContactFields& object) {
    if (!IsSpot(object) && !IsWorkable(object)) return kExit;
    return StateSpotRulesBase::MultSqlString2(object);
}

QString CCQ160::RcvdExch(Contact& contact) { return IsUSVE(contact) ? contact.Sect() : contact.Exchange1(); }

// Mirror of RcvdExch: both choose the field by country prefix, so the prefix must be set on the
// contact before this is called.
void CCQ160::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsUSVE(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void CCQ160::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.IsUSVE() ? contact.Sect() : contact.Exchange1());
}

// The text chooses the field, not the country. "14" is stored as a zone and clears Sect, so no old
// state stays behind; letters set Sect to the list's key, or empty it when the list has no such
// entry.
void CCQ160::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (IsNumber(text)) {
        contact.SetExchange1(text);
        contact.SetSect(QString());
    } else {
        contact.SetSect(DBInterface::ValidateInLookup(kStateSpotList, text));
    }
}

// Only an empty box is filled, so typed text is never overwritten. Outside the USA and Canada the
// zone is the one held for the country, which need not be the station's own where a country spans
// several zones.
void CCQ160::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    if (!contact.IsUSVE()) {
        exchangeField->setText(QString::number(contact.Country().CQZone()));
        return;
    }
    PrefillFromCallHistory(contact, exchangeField, StateSpotHistoryState);
    // The call is used only when the history gave nothing, and only for Canada. A station in the
    // USA without a history entry leaves the box empty.
    if (exchangeField->text().isEmpty() && contact.IsVE())
        FillIfEmpty(exchangeField, ProvinceFromCall(contact, kStateSpotList));
}

QString CCQ160::QsoErrorString(Contact& contact) {
    const QString country = contact.CountryPrefix();
    if (country == kUSA || country == kCanada) {
        const bool us = country == kUSA;
        if (contact.Exchange1().isEmpty()) return us ? QStringLiteral("Missing State") : QStringLiteral("Missing Province");
        if (Api().ValidateViaLookup(kStateSpotList, contact.Sect()).isEmpty())
            return us ? QStringLiteral("Invalid State!") : QStringLiteral("Invalid Province!");
        return QString();
    }
    const QString zone = contact.Exchange1();
    if (zone.isEmpty()) return QStringLiteral("Missing Zone");
    if (!IsNumber(zone) || VB::Val(zone) < 0 || VB::Val(zone) > 40) return QStringLiteral("Missing/Invalid Zone");
    return QString();
}

// A logged contact's Sect is used as it stands, while a spot's state must pass the list. The Sect
// of a spot goes before its comment.
QString CCQ160::MultSqlString(ContactFields& object) {
    if (IsMaritimeMobile(object.CallSign()) || !IsUSVE(object)) return kExit;
    if (!IsSpot(object) && !IsWorkable(object)) return kExit;
    QString value;
    if (!IsSpot(object)) {
        value = object.Sect();
    } else {
        // A spot carries its state only when the cluster data gave one, else in its comment.
        value = object.Sect().isEmpty() ? StateFromSpotComment(object)
                                        : DBInterface::ValidateInLookup(kStateSpotList, object.Sect().toUpper());
        if (value.isEmpty()) return kExit;
        // The state found is kept in the spot itself, so later readers of Exchange1 get it without
        // another lookup.
        object.SetExchange1(value);
    }
    return value.isEmpty() ? kExit : RegionEquals(QStringLiteral("Sect"), value, object);
}

void CCQ160::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 400, CountryPrefix 500, IsMultiplier2 400, Points 500"));
}

void CCQ160::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 700"));
}

// ---- LOTW ---------------------------------------------------------------------------------

void CLotW::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"LOTWCW", "LOTW CW Contest", "LOTW-CW", "CW", 2, "StateProvince", "CountryPrefix", "N/A",
                           2, 1, "2.0"},
                          {"LOTWSSB", "LOTW SSB Contest", "LOTW-SSB", "SSB", 2, "StateProvince", "CountryPrefix",
                           "N/A", 2, 1, "2.0"},
                          {"LOTWRTTY", "LOTW RTTY Contest", "LOTW-RTTY", "RTTY", 2, "StateProvince",
                           "CountryPrefix", "N/A", 2, 1, "2.0"},
                      });
}

QString CLotW::DefaultContestExchange(ContestInstance&) {
    return Api().IsUSVE() ? Api().MyState() : Api().MyCountryPrefix();
}

QString CLotW::RcvdExch(Contact& contact) { return IsUSVE(contact) ? contact.Sect() : contact.Exchange1(); }

void CLotW::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsUSVE(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void CLotW::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.IsUSVE() ? contact.Sect() : contact.Exchange1());
}

// Unlike in CCQ160 the country chooses the field, since both kinds of exchange are letters here
// and the text could not tell them apart.
void CLotW::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (IsUSVE(contact))
        contact.SetSect(DBInterface::ValidateInLookup(kStateSpotList, text));
    else
        contact.SetExchange1(text);
}

void CLotW::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    if (!contact.IsUSVE()) {
        exchangeField->setText(contact.CountryPrefix());
        return;
    }
    PrefillFromCallHistory(contact, exchangeField, StateSpotHistoryState);
}

// The check also settles Sect: emptied outside the USA and Canada, the list's key for a known
// state, the typed text for an unknown one. A missing exchange returns before Sect is touched.
QString CLotW::QsoErrorString(Contact& contact) {
    if (!IsUSVE(contact)) {
        contact.SetSect(QString());
        return contact.Exchange1().isEmpty() ? QStringLiteral("Missing Country Exchange") : QString();
    }
    const bool us = contact.CountryPrefix() == kUSA;
    if (contact.Exchange1().isEmpty()) return us ? QStringLiteral("Missing State") : QStringLiteral("Missing Province");
    // The list's key, not the typed form: PEI and PE are one province.
    const QString key = Api().ValidateViaLookup(kStateSpotList, contact.Exchange1());
    if (key.isEmpty()) {
        contact.SetSect(contact.Exchange1());
        return us ? QStringLiteral("Invalid State!") : QStringLiteral("Invalid Province!");
    }
    contact.SetSect(key);
    return QString();
}

// Sect is brought up to date from Exchange1 before the query, so the contact is changed here as
// well.
QString CLotW::MultSqlString(ContactFields& object) {
    if (IsMaritimeMobile(object.CallSign()) || !IsUSVE(object)) return kExit;
    if (!IsSpot(object)) {
        // The typed exchange decides; a contact read from a Cabrillo file has only its Sect.
        const QString typed = object.Exchange1();
        // An empty Exchange1 must not reach the assignment below, or it would wipe the Sect of a
        // contact that has nothing else.
        if (!typed.isEmpty()) {
            const QString key = DBInterface::ValidateInLookup(kStateSpotList, typed);
            object.SetSect(key.isEmpty() ? typed : key);
        }
        return object.Sect().isEmpty() ? kExit : RegionEquals(QStringLiteral("Sect"), object.Sect(), object);
    }
    // A state in the comment replaces the spot's Exchange1; without one, an Exchange1 already
    // there is used.
    const QString state = StateFromSpotComment(object);
    if (!state.isEmpty()) object.SetExchange1(state);
    return object.Exchange1().isEmpty() ? kExit : RegionEquals(QStringLiteral("Sect"), object.Exchange1(), object);
}

void CLotW::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 400, CountryPrefix 500, IsMultiplier2 400, Points 500"));
}

void CLotW::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 700"));
}
