/*
 * Holds the rules of a contest whose received exchange is a single text in Sect, either a zone
 * number or a designator. IsZone tells the two apart, and that decides both the points and which
 * of the two multiplier clauses is built. Where no zone has been received, SpacePressed and the
 * spot branch derive one through ConvertZone. Zones are compared as padded text, so the padding
 * has to agree wherever a clause is made.
 */
#include "contests/dx/c_iaru.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/call_checks.h"
#include "core/text_utils.h"
#include "logdb/contact.h"

using namespace DxRules;

void CIaru::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"IARU", "IARU", "IARU-HF", "Both", 3, "Sect", "HQ", "N/A", 2, 1, "3.0"}});
}

QString CIaru::DefaultContestExchange(ContestInstance&) { return QString::number(Api().IARUZone()); }

QString CIaru::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CIaru::RcvdExch(Contact& contact) { return contact.Sect(); }
void CIaru::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CIaru::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CIaru::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // Offers the zone derived from the contact, but leaves a zone or designator already entered in
    // place.
    FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

QString CIaru::QsoErrorString(Contact& contact) {
    return ZoneOrIdentifierError(contact);
}

int CIaru::ComputePoints(Contact& contact) {
    const Points p = PointsTable();
    // The order matters: a designator has no zone number to compare, and the own zone must come
    // before the continent, or a contact there could score 3 instead of 1. With the default table
    // and own zone 28, "28" gives 1, another zone on the same continent 3 and one elsewhere 5.
    if (!IsZone(contact.Sect())) return p.headquarters;
    if (WholeVal(contact.Sect()) == Api().IARUZone()) return p.ownZone;
    return Api().IsSameContinent(contact) ? p.ownContinent : p.elsewhere;
}

QString CIaru::MultSqlString(ContactFields& contact) {
    const QString sect = contact.Sect();
    // A designator is left to MultSqlString2. An empty text passes, because a spot can still get
    // its zone below.
    if (!sect.isEmpty() && !IsZone(sect)) return kExit;
    if (IsSpot(contact)) {
        const QString zone = PaddedZone(ConvertZone(contact));
        // Changes the contact handed in, so later calls see the derived zone in Sect.
        if (sect.isEmpty()) contact.SetSect(zone);
        return Equals(QStringLiteral("Sect"), zone);
    }
    // Stands before the test for an empty Sect, so a callsign of letters alone gets a clause even
    // without an exchange.
    if (TovoLoggerCommon::IsAllLetters(contact.CallSign())) return Equals(QStringLiteral("Sect"), contact.CallSign());
    if (sect.isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), ZerosText(sect, 2));
}

QString CIaru::MultSqlString2(ContactFields& contact) {
    const QString sect = contact.Sect();
    if (IsSpot(contact)) {
        // A spot ends the same way whether or not MultSqlString has already filled in its zone.
        if (sect.isEmpty() || IsZone(sect)) return kExit;
    } else {
        if (sect.isEmpty()) return QString();
        if (IsZone(sect)) return kExit;
    }
    return Equals(QStringLiteral("Sect"), sect);
}

QString CIaru::CabrilloString(Contact& contact) { return ZoneExchangeCabrilloLine(Api(), contact); }

void CIaru::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 1000,"
                                     "IsMultiplier2 400, IsMultiplier1 400, Points 500"));
}

void CIaru::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 1500"));
}
