/*
 * Rules that differ by which side of the contact is Romanian. IsMeYO looks at the own station and
 * shapes the score formula, columns and sent exchange; IsYO looks at the contact and decides where
 * its exchange is kept. A county lives in Sect and a serial number in Exchange1, and the methods
 * that read, set or show the received exchange keep to that split. Typed text passes through
 * Exchange1Changed, and QsoErrorString checks the county once more before the contact is accepted.
 */
#include "contests/dx/c_yo_hf_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
const QString kYohfCounties = QStringLiteral("YO");
}  // namespace

void CYOHFDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"YOHFDX", "YO DX HF", "YO-DX-HF", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CYOHFDX::IsYO(const ContactFields& contact) { return contact.CountryPrefix() == QLatin1String("YO"); }

bool CYOHFDX::IsMeYO() { return Api().MyCountryPrefix() == QLatin1String("YO"); }

// Has to agree with ScoreSqlString and ScoreSummaryMultNames: a Romanian log has m1 alone, others
// have m1 and m2.
int CYOHFDX::Nummults() { return IsMeYO() ? 1 : 2; }

QString CYOHFDX::ScoreSqlString() {
    return IsMeYO() ? QStringLiteral("m1 * TotalPoints as TotalScore") : QStringLiteral("(m1 + m2) * TotalPoints as TotalScore");
}

QString CYOHFDX::ScoreSummaryMultNames() { return IsMeYO() ? QStringLiteral("DXC") : QStringLiteral("DXC,Cty"); }

QString CYOHFDX::DefaultContestExchange(ContestInstance&) {
    return IsMeYO() ? QStringLiteral("County") : QStringLiteral("001");
}

QString CYOHFDX::FrameText(Contact&) {
    return IsMeYO() ? QStringLiteral("Snt    Rcv    Exch") : QStringLiteral("Snt       Nr       Rcv    Exch");
}

QString CYOHFDX::SentExch(Contact& contact) { return IsMeYO() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

// Counterpart of SetRcvdExch; both must pick the same field for the same contact, or a stored
// exchange would not be read back.
QString CYOHFDX::RcvdExch(Contact& contact) { return IsYO(contact) ? contact.Sect() : contact.Exchange1(); }

void CYOHFDX::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsYO(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void CYOHFDX::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    // The box wins when there is one; without it the stored Exchange1 is processed again, so the
    // method also works with no entry window.
    const QString text = exchangeField ? BoxText(exchangeField).trimmed() : contact.Exchange1();
    // A county the list does not hold leaves Sect empty, which MultSqlString2 and QsoErrorString
    // both test for. A serial is padded to three digits, 7 becoming 007.
    if (IsYO(contact))
        contact.SetSect(DBInterface::ValidateInLookup(kYohfCounties, text, QString()));
    else
        contact.SetExchange1(ZerosText(text, 3));
}

void CYOHFDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // A serial number is shown as stored, with its leading zeros.
    if (exchangeField) exchangeField->setText(IsYO(contact) ? contact.Sect() : contact.Exchange1());
}

void CYOHFDX::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A county is never a number, so the log's last one for the call is always offered.
    if (IsYO(contact)) PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Sect"));
}

QString CYOHFDX::QsoErrorString(Contact& contact) {
    if (IsYO(contact)) {
        // Comes before the county check, since no county could make such a contact valid;
        // ComputePoints gives it 0 as well.
        if (IsMeYO()) return QStringLiteral("YO stations not allowed");
        const QString county = Api().ValidateViaLookup(kYohfCounties, contact.Sect());
        if (county.isEmpty()) return QStringLiteral("Missing/Invalid Section!");
        // The spelling returned by the lookup replaces the stored one, so one county is not
        // counted under two forms. This check therefore changes the contact.
        contact.SetSect(county);
        return QString();
    }
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Serial number needed");
    if (!IsNumber(contact.Exchange1())) return QStringLiteral("Only numbers allowed");
    return QString();
}

// From Romania: 0 for a Romanian station, 4 on the own continent, 8 elsewhere. From outside: 8 for
// a Romanian station, 1 in the own country, 2 on the own continent, 4 elsewhere. The country test
// must precede the continent test, because a station in the own country would otherwise get 2.
int CYOHFDX::ComputePoints(Contact& contact) {
    const bool meYO = IsMeYO();
    if (IsYO(contact)) return meYO ? 0 : 8;
    if (!meYO && Api().IsSameCountry(contact)) return 1;
    if (Api().IsSameContinent(contact)) return meYO ? 4 : 2;
    return meYO ? 8 : 4;
}

QString CYOHFDX::MultSqlString(ContactFields& contact) {
    // Romania itself is no country multiplier; its stations count through their counties in
    // MultSqlString2.
    if (IsYO(contact)) return kExit;
    return QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CYOHFDX::MultSqlString2(ContactFields& contact) {
    // Four cases have no county to count: a spot, a Romanian log, an empty Sect and a contact
    // outside Romania.
    if (IsSpot(contact) || IsMeYO() || contact.Sect().isEmpty() || !IsYO(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CYOHFDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeYO() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                               : QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 700"));
}

void CYOHFDX::LogInfo(LogItems& items) {
    // The Romanian layout leaves out SentNR, Sect and IsMultiplier2, as such a log sends a county
    // and has no second multiplier.
    if (IsMeYO())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, "
                                         "CountryPrefix 500, IsMultiplier1 400, Points 500"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, RCV 500, "
                                         "Exchange1 600, Sect 500, IsMultiplier2 400, CountryPrefix 500, "
                                         "IsMultiplier1 400, Points 500"));
}

QString CYOHFDX::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt  Call            RST   Rcv  Mult  Pts");
}

QString CYOHFDX::GenericPrintString(Contact& contact) {
    const bool meYO = IsMeYO();
    QString line = ReportPrintHead(contact);
    // A Romanian log prints its fixed county on each line, others the serial number sent in that
    // contact.
    line += meYO ? QStringLiteral("  ") + LeftIn(VB::Trim(Api().ContestSentExch()), 4) : PrintedSerial(contact.SentNR());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += ContestPlugInAPI::StrPadRightJustify(ZerosText(contact.Exchange1(), 3), 6);
    QString mult;
    // One column serves both multipliers: the county if it counted, otherwise the country prefix,
    // and empty text if neither did.
    if (!meYO && contact.IsMultiplier2())
        mult = contact.Sect();
    else if (contact.IsMultiplier1())
        mult = contact.CountryPrefix();
    line += QStringLiteral("  ") + LeftIn(mult, 6);
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
