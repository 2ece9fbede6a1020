/*
 * Scores contacts by band and counts WPX prefixes, provided that the worked station or the
 * operator is in Oceania. InvolvesOceania decides this for both ComputePoints and MultSqlString,
 * so a contact it turns down brings neither points nor a multiplier. The exchange is a serial
 * number, and zero is treated as missing.
 */
#include "contests/dx/c_oceania.h"

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"

using namespace DxRules;

void COceania::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"OceaniaCW", "Oceania DX  CW", "Oceania-DX-CW", "CW", 2, "WPXPrefix", "N/A", "N/A", 2, 2, "2.0"},
                          {"OceaniaSSB", "Oceania DX SSB", "Oceania-DX-SSB", "SSB", 2, "WPXPrefix", "N/A", "N/A", 2, 2,
                           "2.0"},
                      });
}

bool COceania::InvolvesOceania(const ContactFields& station) const {
    // One side on continent OC is enough, and two Oceania stations may count with each other.
    return ContinentOf(station) == QLatin1String("OC") || Api().MyContinent() == QLatin1String("OC");
}

// Serial numbers run separately on each band only for multi-multi and multi-two entries.
bool COceania::IsQsoNumbersByBand() { return Api().IsMultiMulti() || Api().IsMultiTwo(); }

QString COceania::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString COceania::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

QString COceania::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
}

int COceania::ComputePoints(Contact& contact) {
    if (!InvolvesOceania(contact)) return 0;
    // Each row holds the lower and upper limit in kHz and the points: 7010 falls in the third row
    // and gives 5.
    return PointsFromBandTable(contact.Freq(), {{1600, 2000, 20},
                                                {3500, 4000, 10},
                                                {7000, 7500, 5},
                                                {14000, 14500, 1},
                                                {21000, 21500, 2},
                                                {28000, 29999, 3}});
}

QString COceania::MultSqlString(ContactFields& contact) {
    return InvolvesOceania(contact) ? Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix()) : kExit;
}

void COceania::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 600, NR 600, WPXPrefix 600,"
                                     "IsMultiplier1 500, Points 500"));
}

void COceania::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, SntNrText 800, RCVText 600, RcvNrText 800"));
}
