/*
 * Rules for a contest with two multipliers, in which a Venezuelan station can count both as a
 * country and as a call area. The area is not typed by the operator: MultSqlString2 derives it
 * from the WPX prefix and stores it in Sect. The log window and the printed report show that
 * field, so they depend on this step having run.
 */
#include "contests/dx/c_yv.h"

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kYvVenezuela = QStringLiteral("YV");

}  // namespace

void CYV::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"YV", "YV", "YV", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

QString CYV::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString CYV::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

int CYV::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The own country is tested first; such a station would otherwise fall under the continent
    // rule and get 3 points.
    if (api.IsSameCountry(contact)) return 1;
    return api.IsSameContinent(contact) ? 3 : 5;
}

QString CYV::MultSqlString(ContactFields& contact) {
    // No country is left out, Venezuela included, unlike in MultSqlString2.
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CYV::MultSqlString2(ContactFields& contact) {
    if (RulesKit::LandCountryPrefix(contact) != kYvVenezuela) {
        // Building the condition also changes the contact: an area left from an earlier call is
        // removed when the station is not Venezuelan.
        contact.SetSect(QString());
        return kExit;
    }
    // The last character of the prefix names the area, so YV5 and YY5 both give YV5 and count as
    // one multiplier.
    contact.SetSect(kYvVenezuela + contact.WPXPrefix().right(1));
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CYV::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Invalid received number!") : QString();
}

void CYV::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    // The mode column appears in mixed logs, where contacts can differ in mode.
    if (Api().ModeCategory() == QStringLiteral("MIXED")) AddColumns(items, QStringLiteral("Mode 500"));
    AddColumns(items, QStringLiteral("SNT 500, SentNR 400, RCV 500, NR 500, CountryPrefix 500, IsMultiplier1 400, "
                                     "Sect 500, IsMultiplier2 400, Points 500"));
}

void CYV::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, SntNrText 800, RCVText 600, RcvNrText 800"));
}

QString CYV::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) +
                   api.StrPad(Zeros(contact.SentNR(), 3), 6) + api.CallPad(contact.CallSign(), 13) +
                   api.StrPad(contact.RCV(), 3) + api.StrPad(Zeros(contact.NR(), 3), 4);
    // Two categories get a transmitter number at the end: the networked computer for MULTI-MULTI,
    // the run number for MULTI-TWO.
    const QString category = api.OperatorCategory();
    if (category == QStringLiteral("MULTI-MULTI"))
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QStringLiteral("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

QString CYV::GenericPrintString(Contact& contact) {
    QString line = ReportPrintHead(contact);
    line += PrintedSerial(contact.SentNR());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += PrintedSerial(contact.NR());
    // Both multiplier columns are written for each contact, with empty text where it did not
    // count, so that a line keeps the order of the header.
    line += QStringLiteral("  ") + LeftIn(contact.IsMultiplier1() ? contact.CountryPrefix() : QString(), 6);
    line += QStringLiteral("  ") + LeftIn(contact.IsMultiplier2() ? contact.Sect() : QString(), 6);
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
