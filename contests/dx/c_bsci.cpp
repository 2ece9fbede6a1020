/*
 * Handles an exchange that is either a zone or a headquarters designation, both kept in Sect.
 * IsZone tells the two apart wherever points, multipliers or checks depend on the kind.
 * QsoErrorString brings a typed zone into the padded form that MultSqlString2 compares. Member
 * countries are recognised by their prefix and form a multiplier of their own, independent of what
 * was received.
 */
#include "contests/dx/c_bsci.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace DxRules;

namespace {
// A headquarters designation: "BS", then anything, ending in a digit.
bool BsciIsHeadquarters(const QString& sect) {
    // BS1 qualifies, while BS alone does not because its last character is a letter.
    return sect.startsWith(QLatin1String("BS")) && !sect.isEmpty() && sect.back().isDigit();
}
}  // namespace

void CBSCI::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"BSCI", "BSCI", "BSCI-HF", "Both", 3, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"}});
}

bool CBSCI::IsBSCountry(const QString& countryPrefix) { return BSCICountries().contains(countryPrefix); }

// The zone is stored without padding, and SentExch adds the zero: zone 8 is sent as 08.
QString CBSCI::DefaultContestExchange(ContestInstance&) { return QString::number(Api().IARUZone()); }

QString CBSCI::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CBSCI::RcvdExch(Contact& contact) { return contact.Sect(); }
void CBSCI::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CBSCI::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

int CBSCI::ComputePoints(Contact& contact) {
    // The country is tested first, so a member station earns 10 points even if it sends the own
    // zone.
    if (IsBSCountry(RulesKit::LandCountryPrefix(contact))) return 10;
    const QString sect = contact.Sect();
    if (IsZone(sect)) {
        // The own zone gives 1 point on whatever continent it lies. With own zone 28, a contact in
        // zone 27 gives 3 points on the same continent and 5 on another.
        if (WholeVal(sect) == Api().IARUZone()) return 1;
        return Api().IsSameContinent(contact) ? 3 : 5;
    }
    // An exchange that is neither a zone nor a designation still gives 1 point.
    return BsciIsHeadquarters(sect) ? 10 : 1;
}

QString CBSCI::MultSqlString(ContactFields& contact) {
    // Other countries do not count here, but their zone still can in MultSqlString2.
    if (!IsBSCountry(contact.CountryPrefix())) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CBSCI::MultSqlString2(ContactFields& contact) {
    if (IsSpot(contact)) {
        // A spot carries no exchange: the zone of its call stands for it.
        const int zone = ConvertZone(contact);
        // The spot itself is changed here, but a section it already has is kept.
        if (contact.Sect().isEmpty()) contact.SetSect(QString::number(zone));
        return Equals(QStringLiteral("Sect"), PaddedZone(zone));
    }
    const QString sect = contact.Sect();
    // A received 8 is compared as 08, and a designation is compared as it stands.
    return Equals(QStringLiteral("Sect"), IsZone(sect) ? ZerosText(sect, 2) : sect);
}

QString CBSCI::QsoErrorString(Contact& contact) {
    if (contact.Sect().isEmpty()) return QStringLiteral("Zone is missing.");
    // A zone is stored in the one form its multiplier compares, however it was typed.
    contact.SetSect(PaddedZone(contact.Sect()));
    // VB::Val reads a designation such as BS1 as 0, so IsZone has to be asked first.
    if (IsZone(contact.Sect()) && VB::Val(contact.Sect()) == 0) return QStringLiteral("Invalid Zone");
    return QString();
}

void CBSCI::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (!sectionField) return;
    // The zone from an earlier contact with this call is the first choice.
    if (sectionField->text().isEmpty() && !contact.CallSign().isEmpty())
        sectionField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
    // The call history of the contact this window works, not of whichever window is active.
    if (!IsPortable1(contact))
        PrefillFromCallHistory(contact, sectionField, [](const CallHistory& history) { return history.Sect(); });
    // If the field is still empty, the zone is derived from the call, in padded form.
    FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

void CBSCI::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 1000, "
                                     "IsMultiplier1 400, IsMultiplier2 400, Points 500"));
}

void CBSCI::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 1500"));
}

QString CBSCI::CabrilloString(Contact& contact) { return ZoneExchangeCabrilloLine(Api(), contact); }
