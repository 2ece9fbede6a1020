/*
 * Scores and checks contacts between Scandinavia and the rest of the world, with the own station's
 * side deciding which half of each rule applies. One points method serves both logged contacts and
 * spots, so a spot is workable exactly when it would score. The call area is derived from country
 * and WPX prefix; its looked-up form is stored in Sect for the log, while the multiplier condition
 * derives the area afresh.
 */
#include "contests/dx/c_sac.h"

#include "contest/contest_plugin_api.h"
#include "contest/contest_instance.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "core/globals.h"
#include "station/station.h"

using namespace DxRules;

namespace {

// The call area as the contact and the spot give it: the country prefix when it ends in a
// digit, else the country prefix and the last character of the WPX prefix (SM and 5: SM5).
QString SacCallArea(const ContactFields& station) {
    const QString country = station.CountryPrefix();
    // The test for an empty prefix must come first, since back() may not be called on an empty
    // string.
    if (!country.isEmpty() && country.back().isDigit()) return country;
    const QString wpx = station.WPXPrefix();
    return wpx.isEmpty() ? country : country + wpx.back();
}

// The country object's continent is preferred; the contact's own field is used when there is no
// such object.
QString SacContinent(const ContactFields& station) {
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : station.Continent();
}

}  // namespace

void cSAC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"SACCW", "SAC CW", "SAC-CW", "CW", 2, "CountryPrefix", "N/A", "N/A", 2, 3, "2.0"},
                          {"SACSSB", "SAC SSB", "SAC-SSB", "SSB", 2, "CountryPrefix", "N/A", "N/A", 2, 3, "2.0"},
                      });
}

bool cSAC::IsSACPrefix(const QString& prefix) { return ScandinavianCountries().contains(prefix); }

bool cSAC::IsMeSAC() { return IsSACPrefix(Api().MyCountryPrefix()); }

QString cSAC::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4); }

// Two blanks after a two-character report and one after a longer one make the serial number start
// in the same column: 59 and 599 both fill four places.
QString cSAC::RcvdExch(Contact& contact) {
    const QString rcv = contact.RCV();
    return rcv + (rcv.length() == 2 ? QStringLiteral("  ") : QStringLiteral(" ")) + Zeros(contact.NR(), 4);
}

// Without a station or a loaded contest the answer is false.
bool cSAC::IsQsoNumbersByBand() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log && log->IsMultiMulti();
}

// Zero means the contact does not count, as both stations are on the same side. IsWorkable relies
// on that.
int cSAC::PointsFor(ContactFields& station) {
    const bool scandinavian = IsSACPrefix(station.CountryPrefix());
    if (IsMeSAC()) {
        if (scandinavian) return 0;
        return SacContinent(station) == QStringLiteral("EU") ? 2 : 3;
    }
    if (!scandinavian) return 0;
    if (Api().MyContinent() == QStringLiteral("EU")) return 1;
    // Applies to own stations outside Europe, since European ones have returned above: a frequency
    // of 14020 gives 1 point and 7010 gives 3.
    if (station.Freq() >= 14000) return 1;
    return 3;
}

int cSAC::ComputePoints(Contact& contact) { return PointsFor(contact); }

bool cSAC::IsWorkable(ContactFields& contact) { return PointsFor(contact) > 0; }

QString cSAC::SACArea(ContactFields& station) {
    return Api().ValidateViaLookup(QStringLiteral("SAC"), SacCallArea(station));
}

void cSAC::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    contact.SetSect(SACArea(contact));
}

QString cSAC::QsoErrorString(Contact& contact) {
    if (!IsMeSAC()) {
        // Sect is set again here, so the check does not depend on SpacePressed having run. An area
        // that the SAC list lacks leaves it empty and the contact is refused.
        contact.SetSect(SACArea(contact));
        if (contact.Sect().isEmpty()) return QStringLiteral("Not a SAC Station");
    }
    if (contact.NR() <= 0) return QStringLiteral("Invalid NR");
    return QString();
}

// A contact on the own side returns kExit, matching its zero points.
QString cSAC::MultSqlString(ContactFields& contact) {
    const bool scandinavian = IsSACPrefix(contact.CountryPrefix());
    if (IsMeSAC()) return scandinavian ? kExit : Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    return scandinavian ? Equals(QStringLiteral("Sect"), SacCallArea(contact)) : kExit;
}

void cSAC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, SntNrText 700, RCVText 450, RcvNrText 700"));
}

void cSAC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, RCV 500, NR 500"));
    // Shows the value MultSqlString compares: the country for Scandinavians, the call area for
    // others. The three calls must keep this order for the columns to do so.
    AddColumns(items, IsMeSAC() ? QStringLiteral("CountryPrefix 600") : QStringLiteral("Sect 600"));
    AddColumns(items, QStringLiteral("IsMultiplier1 500, Points 500"));
}
