/*
 * Takes a DXDA number as exchange, admits it through a lookup list and keeps the result in both
 * Exchange1 and Sect. Exchange1Changed makes that copy; the check and the log output read
 * Exchange1, while the multiplier query reads Sect, so the two fields have to stay equal. Points
 * depend on which side of the CIS country list the own and the worked station stand. The print
 * methods write a log line of fixed-width fields and its matching captions.
 */
#include "contests/dx/c_cis_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {

const QString kCisDxList = QStringLiteral("CISDX");
// The highest DXDA number that QsoErrorString accepts.
constexpr int kCisDxHighest = 3777;

}  // namespace

void CCISDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CISDXCW", "CIS DX CW", "CISDX-CW", "CW", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                          {"CISDXSSB", "CIS DX SSB", "CISDX-SSB", "SSB", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                          {"CISDXRTTY", "CIS DX RTTY", "CISDX-RTTY", "RTTY", 2, "SECT", "N/A", "N/A", 1, 1, "2.0"},
                          {"CISDXQPSK", "CIS QPSK63 DX", "CIS-QPSK63-DX", "RTTY", 2, "SECT", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

// The own country is asked from the API each time, so a change of station takes effect at once.
bool CCISDX::IsMeCISDX() const { return CISCountries().contains(Api().MyCountryPrefix()); }

bool CCISDX::IsCISDX(const ContactFields& contact) { return CISCountries().contains(contact.CountryPrefix()); }

QString CCISDX::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CCISDX::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 4); }

void CCISDX::Exchange1Changed(Contact& contact, QLineEdit*) {
    // Only a number of the list is kept: anything else leaves the exchange empty.
    const QString key =
        contact.Exchange1().isEmpty() ? QString() : Api().ValidateViaLookup(kCisDxList, contact.Exchange1());
    // The key returned by the lookup is stored, not the text as typed.
    contact.SetSect(key);
    contact.SetExchange1(key);
    // A DXDA number is not a serial number, so NR is held at 0.
    contact.SetNR(0);
}

void CCISDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // Sect can stand for the exchange because Exchange1Changed gives both fields the same value.
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CCISDX::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A text already in the field is never overwritten, and without a call there is nothing to
    // look up.
    if (!exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

QString CCISDX::QsoErrorString(Contact& contact) {
    const QString number = contact.Exchange1();
    if (number.isEmpty()) return QStringLiteral("Missing DXDA Number!");
    // IsNumber comes first because VB::Val stops at the first character it cannot read and would
    // take 12A as 12. The number 3777 passes and 3778 does not.
    if (!IsNumber(number) || VB::Val(number) > kCisDxHighest) return QStringLiteral("Invalid DXDA Number!");
    return QString();
}

// Three points need an own station outside the CIS countries and a worked one inside; contacts
// within the CIS, or between two outside stations, give 1.
int CCISDX::ComputePoints(Contact& contact) { return !IsMeCISDX() && IsCISDX(contact) ? 3 : 1; }

QString CCISDX::MultSqlString(ContactFields& contact) {
    // A spot carries no DXDA number, so it never shows as a needed multiplier.
    if (IsSpot(contact) || contact.Sect().isEmpty()) return QString();
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CCISDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 500,"
                                     "IsMultiplier2 400, CountryPrefix 500, IsMultiplier1 400, Points 500"));
}

void CCISDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 700"));
}

QString CCISDX::GenericPrintStringHeader() {
    // The captions follow the order in which GenericPrintString writes its fields, so the two must
    // be changed together.
    return QStringLiteral("Date     Time  Freq    Mode MyCall       RST  Snt   Call            RST  Rcvd   Mult  Pts");
}

QString CCISDX::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Date and time are both taken from the UTC value, so they agree around midnight.
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    // The station object may not exist, and the call then comes from the API.
    line += QLatin1Char(' ') + LeftIn(gStation ? gStation->MyCall() : api.MyCall(), 12);
    // The report is cut to three characters in a field of four, which leaves a blank before it.
    line += RightIn(contact.SNT().left(3), 4);
    // A sent exchange or a call longer than its field (the placeholder "DXDA_Nr") is written whole.
    line += QStringLiteral("  ") + LeftIn(VB::Trim(api.ContestSentExch()), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    // The number 45 is written as 045, set to the right in six characters.
    line += RightIn(ZerosText(contact.Exchange1(), 3).right(6), 6);
    // Six blanks replace the section when the contact is no multiplier, so the points stay in
    // their column.
    line += QLatin1Char(' ') + (contact.IsMultiplier1() ? LeftIn(contact.Sect(), 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
