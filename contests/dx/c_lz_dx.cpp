#include "contests/dx/c_lz_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace DxRules;

namespace {
const QString kLzdxDistricts = QStringLiteral("LZDX");
}  // namespace

void CLZDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"LZDX", "LZ DX", "LZ-DX", "Both", 3, "Sect", "N/A", "N/A", 2, 1, "2.0"}});
}

bool CLZDX::IsLZ(const ContactFields& contact) { return contact.CountryPrefix() == QLatin1String("LZ"); }

// A Bulgarian station sends its district, which only the operator knows, instead of its zone.
QString CLZDX::DefaultContestExchange(ContestInstance&) {
    return Api().MyCountryPrefix() == QLatin1String("LZ") ? QStringLiteral("District") : QString::number(Api().IARUZone());
}

// A district code is no number and passes the zone format unchanged.
QString CLZDX::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CLZDX::RcvdExch(Contact& contact) { return contact.Sect(); }
void CLZDX::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CLZDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

int CLZDX::ComputePoints(Contact& contact) {
    if (IsLZ(contact)) return 10;
    return Api().IsSameContinent(contact) ? 1 : 3;
}

QString CLZDX::MultSqlString(ContactFields& contact) {
    if (IsLZ(contact)) return Equals(QStringLiteral("Sect"), contact.Sect());
    // The zone of the station's call counts, whatever zone was received, so a wrong copy of
    // the zone never makes a new multiplier.
    const int zone = ConvertZone(contact);
    if (contact.Sect().isEmpty()) contact.SetSect(QString::number(zone));
    return Equals(QStringLiteral("Sect"), PaddedZone(zone));
}

QString CLZDX::QsoErrorString(Contact& contact) {
    if (IsLZ(contact)) {
        if (Api().ValidateViaLookup(kLzdxDistricts, contact.Sect()).isEmpty())
            return QStringLiteral("Missing/Invalid District!");
        return QString();
    }
    if (contact.Sect().isEmpty()) return QStringLiteral("Section");
    // A zone is stored in the one form its multiplier compares, however it was typed.
    contact.SetSect(PaddedZone(contact.Sect()));
    return QString();
}

void CLZDX::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (!IsLZ(contact)) FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

void CLZDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 1000, "
                                     "IsMultiplier1 400, Points 500"));
}

void CLZDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 900"));
}

QString CLZDX::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq   Mode MyCall     Snt Exch    Call          Rec Exch  Mult Pts");
}

QString CLZDX::GenericPrintString(Contact& contact) {
    const QString sect = ZerosText(contact.Sect(), 2);
    QString line = ReportPrintHead(contact);
    line += QLatin1Char(' ') + LeftIn(ZerosText(VB::Trim(Api().ContestSentExch()), 2), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QLatin1Char(' ') + sect;
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? sect : QStringLiteral("  "));
    line += QStringLiteral("   ") + RightIn(QString::number(contact.Points()), 2);
    return line;
}
