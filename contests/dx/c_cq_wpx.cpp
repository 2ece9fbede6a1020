/*
 * Scores, labels and checks contacts for the three CQ WPX rows; the RTTY rules are told from the
 * others by the contest name.
 */
#include "contests/dx/c_cq_wpx.h"

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

void CCqWpx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CQWPXRTTY", "WPX RTTY", "CQ-WPX-RTTY", "RTTY", 2, "WPXPrefix", "N/A", "N/A", 2, 2, "3.0"},
                          {"CQWPXCW", "WPX  CW", "CQ-WPX-CW", "CW", 2, "WPXPrefix", "N/A", "N/A", 2, 2, "3.0"},
                          {"CQWPXSSB", "WPX SSB", "CQ-WPX-SSB", "SSB", 2, "WPXPrefix", "N/A", "N/A", 2, 2, "3.0"},
                      });
}

QString CCqWpx::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4); }
QString CCqWpx::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4); }

QString CCqWpx::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Missing/Invalid Serial Number") : QString();
}

// Same country is settled first, then other continents, so the last two lines see only another
// country on the own continent. A North American contact there means that both stations are in
// North America. On 7 MHz such a pair gets 4 points; a European pair gets 2 in CW or SSB and 4 in
// RTTY.
int CCqWpx::ComputePoints(Contact& contact) {
    // The bands from 14 MHz up score half of the lower bands.
    const bool high = contact.Freq() >= 14000.0;
    if (Api().IsSameCountry(contact)) return IsRttyContest() && !high ? 2 : 1;
    if (!Api().IsSameContinent(contact)) return high ? 3 : 6;
    if (IsRttyContest() || contact.Country().Continent() == QLatin1String("NA")) return high ? 2 : 4;
    return high ? 1 : 2;
}

QString CCqWpx::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
}

void CCqWpx::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 600, NR 600,"
                                     "WPXPrefix 600, IsMultiplier1 500, Points 500"));
}

void CCqWpx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, RcvNrText 700"));
}

// Without a station or a current contest this answers false, so numbers are not kept per band.
bool CCqWpx::IsQsoNumbersByBand() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log && log->IsMultiMultiOrMultiTwo();
}
