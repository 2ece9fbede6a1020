/*
 * Scores and checks a contest of serial numbers around one question: is a station in
 * BalticCountries()? That list is asked for the worked station and for the own one, and the two
 * answers choose the points, while the first also decides whether a contact can be a multiplier.
 */
#include "contests/regional/c_baltic.h"

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CBaltic::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"BALTIC", "BALTIC", "BALTIC-CONTEST", "Both", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CBaltic::IsBaltic(const ContactFields& station) { return BalticCountries().contains(station.CountryPrefix()); }

bool CBaltic::IsMeBaltic() const { return BalticCountries().contains(Api().MyCountryPrefix()); }

// The own side is settled first, so for a Baltic operator only the continent matters, even when
// the other station is Baltic too: that contact scores 1.
int CBaltic::ComputePoints(Contact& contact) {
    const QString myContinent = Api().MyContinent();
    if (IsMeBaltic()) return ContinentOf(contact) != myContinent ? 2 : 1;
    if (!IsBaltic(contact)) return 1;
    return myContinent == QLatin1String("EU") ? 10 : 20;
}

QString CBaltic::MultSqlString(ContactFields& object) {
    // The multiplier is the call itself, not its country, so two Estonian stations are two
    // multipliers.
    return IsBaltic(object) ? Equals(QStringLiteral("Call"), object.CallSign()) : kExit;
}

QString CBaltic::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString CBaltic::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

// Reads a line of fixed columns, counted from 0: the call in 55 to 67, the serial in 73 to 78. A
// shift in that layout would put wrong text into the contact.
void CBaltic::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetCallSign(text.mid(55, 13).trimmed());
    contact.SetNR(WholeVal(text.mid(73, 6).trimmed()));
}

QString CBaltic::QsoErrorString(Contact& contact) {
    // A serial of at most three digits and not 0.
    if (contact.NR() <= 0 || contact.NR() > 999) return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

void CBaltic::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, RcvNrText 700"));
}

void CBaltic::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 600, NR 600, "
                                     "Points 600"));
}
