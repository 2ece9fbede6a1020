/*
 * Scores, checks and formats contacts for a PSK63 contest whose exchange is a report and a serial
 * number. The serials stay in SentNR and NR as integers and are turned into text when shown or
 * written out. Points depend on country, continent and frequency, while the multiplier is the
 * country prefix alone.
 */
#include "contests/dx/c_epc_ww_dx.h"

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"

using namespace DxRules;

void CEPCWWDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"EPCWWDX", "EPC WW DX", "EPC-WW-DX", "PSK", 2, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

QString CEPCWWDX::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString CEPCWWDX::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

QString CEPCWWDX::QsoErrorString(Contact& contact) {
    if (contact.Mode() != QLatin1String("PSK63")) return QStringLiteral("Wrong Mode PSK63 Only");
    // Accepts 1 to 9999: 0 means that no number was received, and 10000 has five digits.
    if (contact.NR() <= 0 || QString::number(contact.NR()).size() > 4)
        return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

int CEPCWWDX::ComputePoints(Contact& contact) {
    // Comes first so that a ship scores 3 whatever country or continent its call points to.
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    ContestPlugInAPI& api = Api();
    if (contact.CountryPrefix() == api.MyCountryPrefix()) return 1;
    // Frequencies are in kHz. Within the continent 14070 gives 2 and 21070 gives 3; to another
    // continent both give 4 from the table below.
    if (ContinentOf(contact) == api.MyContinent()) return contact.Freq() > 14500 ? 3 : 2;
    return PointsFromBandTable(contact.Freq(), {{3500, 4000, 6},
                                                {7000, 7500, 4},
                                                {14000, 14500, 4},
                                                {21000, 21500, 4},
                                                {28000, 29999, 5}});
}

QString CEPCWWDX::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

void CEPCWWDX::SetRcvdExch(const QString& text, Contact& contact) {
    // Reads fixed, zero-based positions: 13 characters from 55 for the call, 6 from 73 for the
    // number. A line too short for them yields empty text, not an error.
    contact.SetCallSign(text.mid(55, 13).trimmed());
    contact.SetNR(WholeVal(text.mid(73, 6).trimmed()));
}

void CEPCWWDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 600, NR 600, "
                                     "CountryPrefix 600, IsMultiplier1 500, Points 600"));
}

void CEPCWWDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, RcvNrText 700"));
}

QString CEPCWWDX::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 3), 4) +
           api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) + QString::number(contact.NR());
}
