/*
 * Scores and logs a contest whose received exchange is a single text, the contact's Sect, holding
 * either a zone number or a member number with a letter prefix. Nearly every method branches on
 * whether that text is numeric: the two multiplier queries split the contacts between them, and
 * the points follow the same split. QsoErrorString both checks Sect and rewrites it into its
 * stored form, a two-digit zone or the full RCC prefix, which the multiplier queries and the
 * Cabrillo line then use.
 */
#include "contests/regional/c_rcc.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Serves both as the prefix of a stored member number and as the lookup name given to
// ValidateViaLookup.
const QString kRccMember = QStringLiteral("RCC");

}  // namespace

void CRCC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RCCCUP", "RCC Cup", "RCC-CUP", "Both", 3, "Sect", "RCC", "N/A", 2, 1, "3.0"}});
}

QString CRCC::DefaultContestExchange(ContestInstance&) { return QString::number(Api().IARUZone()); }

QString CRCC::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }

QString CRCC::RcvdExch(Contact& contact) { return contact.Sect(); }

void CRCC::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CRCC::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CRCC::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    FillIfEmpty(sectionField, Zeros(ConvertZone(contact), 2));
}

// Builds the zone multiplier query. A logged contact uses its received zone; any other kind of
// fields uses the zone worked out from the call, even when Sect already holds one.
QString CRCC::MultSqlString(ContactFields& contact) {
    const QString sect = contact.Sect();
    // Member numbers leave here because MultSqlString2 counts them.
    if (!sect.isEmpty() && !IsNumber(sect)) return kExit;
    QString zone = sect;
    if (contact.FieldsKind() != ContactFields::Kind::Contact) {
        zone = Zeros(ConvertZone(contact), 2);
        // Writes to the caller's fields: an empty Sect with zone 8 leaves here as "08".
        if (sect.isEmpty()) contact.SetSect(zone);
    }
    // A contact without a received zone yet is no zone of its own.
    if (zone.isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), ZerosText(zone, 2));
}

// Counterpart of MultSqlString: only a non-numeric Sect is queried, and it is compared as it
// stands.
QString CRCC::MultSqlString2(ContactFields& contact) {
    const QString sect = contact.Sect();
    if (!sect.isEmpty() && !IsNumber(sect)) return Equals(QStringLiteral("Sect"), sect);
    return kExit;
}

int CRCC::ComputePoints(Contact& contact) {
    const QString sect = contact.Sect();
    if (IsNumber(sect)) {
        ContestPlugInAPI& api = Api();
        // Compared as numbers, so "08" equals zone 8. This test precedes the continent test,
        // otherwise the own zone would score 3.
        if (WholeVal(sect) == api.IARUZone()) return 1;
        return api.IsSameContinent(contact) ? 3 : 5;
    }
    // Testing the bare R lets the short form "R123" score as well, before QsoErrorString has
    // expanded it.
    return sect.startsWith(QLatin1Char('R')) ? 1 : 0;
}

QString CRCC::QsoErrorString(Contact& contact) {
    QString sect = contact.Sect();
    // Expands "R123" to "RCC123". The digit test keeps an already expanded number from being
    // expanded again.
    if (sect.size() > 1 && sect.startsWith(QLatin1Char('R')) && sect.at(1).isDigit()) {
        sect.replace(QLatin1Char('R'), kRccMember);
        contact.SetSect(sect);
    }
    if (sect.isEmpty()) return QStringLiteral("Section");
    if (sect.size() == 1 && WholeVal(sect) < 10) {
        sect = QLatin1Char('0') + sect;
        contact.SetSect(sect);
    }
    // The checks below run in turn and a later message replaces an earlier one, so a failed lookup
    // has the last word.
    QString message;
    const bool numeric = IsNumber(sect);
    if (numeric && WholeVal(sect) == 0) message = QStringLiteral("Invalid Zone");
    if (!numeric && (!sect.startsWith(kRccMember) || !IsNumber(sect.mid(3, 5)))) message = QStringLiteral("Invalid RCC #");
    if (sect.startsWith(kRccMember) && Api().ValidateViaLookup(kRccMember, sect).isEmpty())
        message = sect + QStringLiteral(" is not registered!!!");
    return message;
}

QString CRCC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Only the last word of the sent exchange goes into the line; a number is written with two
    // digits in a field of 5, other text in upper case in a field of 7.
    const QString sent = TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" "));
    const QString sentField = IsNumber(sent) ? ContestPlugInAPI::StrPad(Zeros(WholeVal(sent), 2), 5)
                                             : ContestPlugInAPI::StrPad(sent.toUpper().trimmed(), 7);
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) + sentField +
           QLatin1Char(' ') + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
           ContestPlugInAPI::StrPad(contact.Sect(), 8);
}

void CRCC::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 1000")); }

void CRCC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 1200, "
                                     "IsMultiplier2 400, IsMultiplier1 400, Points 400"));
}
