/*
 * Keeps the whole received exchange, a zone or the club text, in Sect, and derives points and both
 * multipliers from it. QsoErrorString brings a zone to two digits, the form MultSqlString
 * compares. A contact with a member gives no zone, but can give the country as second multiplier.
 */
#include "contests/dx/c_trc_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace DxRules;

namespace {
const QString kTrcdxMember = QStringLiteral("TRC");
}  // namespace

void CTRCDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"TRCDX", "TRCDX", "TRCDX", "Both", 3, "Zone", "CountryPrefix", "N/A", 2, 1, "2.0"}});
}

// Offers the operator's own zone. A member has to enter the club text instead, because
// ComputePoints reads it from the sent exchange.
QString CTRCDX::DefaultContestExchange(ContestInstance&) { return QString::number(Api().IARUZone()); }

QString CTRCDX::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CTRCDX::RcvdExch(Contact& contact) { return contact.Sect(); }
void CTRCDX::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CTRCDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

int CTRCDX::ComputePoints(Contact& contact) {
    // Two members working each other score as any other pair.
    return contact.Sect() == kTrcdxMember && Api().ContestSentExch() != kTrcdxMember ? 10 : 1;
}

QString CTRCDX::MultSqlString(ContactFields& contact) {
    if (IsSpot(contact)) {
        // A spot carries no exchange: the zone of its call stands for it.
        const int zone = ConvertZone(contact);
        // The contact gets the zone unpadded while the condition pads it: zone 8 is stored as 8
        // and compared as 08.
        if (contact.Sect().isEmpty()) contact.SetSect(QString::number(zone));
        return Equals(QStringLiteral("Sect"), PaddedZone(zone));
    }
    // The club text is no zone, so a member's contact ends here with an empty condition.
    if (!IsZone(contact.Sect())) return QString();
    return Equals(QStringLiteral("Sect"), ZerosText(contact.Sect(), 2));
}

QString CTRCDX::MultSqlString2(ContactFields& contact) {
    // Both columns are compared, so a country worked earlier through a station outside the club is
    // still new when its first member is worked.
    if (contact.Sect() != kTrcdxMember) return kExit;
    return Equals(QStringLiteral("Sect"), kTrcdxMember) + QStringLiteral(" and ") +
           Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

void CTRCDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 900"));
}

// The zone always comes from the call, for a dupe too; the log is not asked.
void CTRCDX::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

QString CTRCDX::QsoErrorString(Contact& contact) {
    // The band is tested first, so on 160 m the contact is refused whatever its exchange and Sect
    // stays unchanged.
    if (TovoLoggerCommon::WavelengthFromFreq(contact.Freq()) == 160) return QStringLiteral("No contest on this band!");
    if (contact.Sect().isEmpty()) return QStringLiteral("Invalid Zone");
    // A zone is stored in the one form its multiplier compares, however it was typed.
    contact.SetSect(PaddedZone(contact.Sect()));
    const QString sect = contact.Sect();
    // Zone 0 has the form of a zone but is refused. Any text that is no zone must be exactly the
    // club text.
    if (IsZone(sect)) return VB::Val(sect) == 0 ? QStringLiteral("Invalid Zone") : QString();
    return sect == kTrcdxMember ? QString() : QStringLiteral("Invalid ID, need TRC");
}

void CTRCDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 600, IsMultiplier1 500, "
                                     "IsMultiplier2 500, Points 600"));
}

QString CTRCDX::CabrilloString(Contact& contact) { return ZoneExchangeCabrilloLine(Api(), contact); }
