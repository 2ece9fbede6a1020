/*
 * Scores an RTTY contest in which a station counts either by call area or by country, depending on
 * whether IsDresk finds its prefix among five countries. ComputePoints looks up the area and
 * stores it in Sect, where MultSqlString2 later searches for it; MultSqlString handles the other
 * countries. ComputeScore adds a further multiplier that the per-contact checks can't give: DXMult
 * recounts it from the whole log into m_intercontinental. The own call area is judged by
 * IsOwnCallArea alone, so points, multipliers and error messages agree about it.
 */
#include "contests/dx/c_dresk_rtty.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "station/station.h"

using namespace DxRules;

namespace {
// Names the area list for the contact's area and for the own one. Both lookups have to use the
// same list, or equal areas might not compare equal.
const QString kDreskList = QStringLiteral("Dresk");
// Prefixes are matched whole, so KH6 or KL does not fall under K and counts as a country.
const QStringList kDreskCountries = {QStringLiteral("K"), QStringLiteral("VE"), QStringLiteral("JA"), QStringLiteral("VK"),
                                     QStringLiteral("ZL")};

// Gives 0 when there is no station or no current log; the queries below then ask for contest
// number 0.
int DreskCurrentLogNr() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->ContestNR() : 0;
}
}  // namespace

void CDreskRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"DRESKRTTY", "Dresk RTTY Contest", "DRESK-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 2, 1,
                        "2.0"}});
    m_intercontinental = 0;
}

bool CDreskRTTY::IsDresk(ContactFields& contact) { return kDreskCountries.contains(contact.CountryPrefix()); }

bool CDreskRTTY::IsOwnCallArea(ContactFields& contact, const QString& area) {
    ContestPlugInAPI& api = Api();
    // A prefix the area list does not hold has no known area: it is nobody's own area (two
    // empty texts compared equal and refused stations of other countries).
    if (area.isEmpty() || !IsDresk(contact) || api.MyCountryPrefix() == kUSA) return false;
    // The own area goes through the list too, so that two values from the same list are compared.
    return area == api.ValidateViaLookup(kDreskList, api.MyCallArea());
}

// For a station in zone 14 this gives "# 14".
QString CDreskRTTY::DefaultContestExchange(ContestInstance&) { return QStringLiteral("# ") + QString::number(Api().CQZone()); }

QString CDreskRTTY::SentExch(Contact& contact) {
    return Zeros(contact.SentNR(), 4) + QLatin1Char(' ') + ZerosText(contact.MiscText(), 4);
}

QString CDreskRTTY::RcvdExch(Contact& contact) {
    return Zeros(contact.NR(), 4) + QLatin1Char(' ') + ZerosText(contact.Exchange1(), 4);
}

void CDreskRTTY::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit* zoneField, QLineEdit*) {
    // A zone already in the box is kept; the call's zone goes into an empty box.
    if (!zoneField || !zoneField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    // Zone 0 means the country has no known zone. QsoErrorString accepts 1 to 40, so the box stays
    // empty for the operator to fill.
    if (contact.Country().CQZone() == 0) return;
    zoneField->setText(CqZoneFromCall(contact));
}

// Stations of the five countries pass even when they are in the own country, because there the own
// area matters and not the country. QsoErrorString and ComputePoints deal with the own area.
bool CDreskRTTY::IsWorkable(ContactFields& contact) {
    return IsDresk(contact) || RulesKit::LandCountryPrefix(contact) != Api().MyCountryPrefix();
}

// Takes the value of the zone pair, doubles it where that applies, then sets it to 0 for a station
// that does not count. A pair worth 12 gives 24 on 3580 kHz between continents, 12 on 14080 kHz,
// and 0 in the own call area on either. The contact's zone must be set before the call.
int CDreskRTTY::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    int points = ZonePairPoints(api.CQZone(), contact.ZN());
    const double kHz = contact.Freq();
    const bool doubledBand = (kHz >= 3500.0 && kHz <= 4000.0) || (kHz >= 28000.0 && kHz <= 29999.0);
    if (doubledBand && !api.IsSameContinent(contact)) points *= 2;
    const bool dresk = IsDresk(contact);
    const QString area = dresk ? CallAreaFromLookup(contact, kDreskList) : QString();
    // Comes after the doubling so that 0 is final. In the five countries the area decides, so
    // another area of the own country keeps its points; elsewhere the whole own country gives
    // none.
    if (dresk ? IsOwnCallArea(contact, area) : RulesKit::LandCountryPrefix(contact) == api.MyCountryPrefix()) points = 0;
    // Outside the five countries the area is empty, which clears an area left from an earlier
    // call. A call of one or two characters leaves Sect alone.
    if (contact.CallSign().length() > 2) contact.SetSect(area);
    return points;
}

QString CDreskRTTY::MultSqlString(ContactFields& contact) {
    // The five countries count through their areas in MultSqlString2; leaving them out here keeps
    // one contact from counting as both.
    if (IsDresk(contact) || contact.CountryPrefix() == Api().MyCountryPrefix()) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CDreskRTTY::MultSqlString2(ContactFields& contact) {
    const bool dresk = IsDresk(contact);
    // The same list as the points, so a spot and a logged contact agree on the area (New
    // Zealand's areas are in no other list).
    if (contact.Sect().isEmpty()) contact.SetSect(dresk ? CallAreaFromLookup(contact, kDreskList) : QString());
    // An area that the list does not hold stays empty and adds no multiplier.
    if (!dresk || contact.Sect().isEmpty() || IsOwnCallArea(contact, contact.Sect())) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CDreskRTTY::MultSqlString3(ContactFields& contact) { return Equals(QStringLiteral("MiscText"), contact.MiscText()); }

void CDreskRTTY::DXMult() {
    // Cleared first, so that a missing database or a failed query leaves 0 and not the count of an
    // earlier run.
    m_intercontinental = 0;
    const auto db = DBInterface::gLogDatabaseRef;
    if (!db) return;
    // One pass over the log: each country with the number of bands it was worked on (dupes
    // and contacts that do not count included, as the sponsor counts the bands).
    QString ownContinent;
    QList<QPair<QString, int>> countries;
    try {
        ownContinent = Api().MyContinent();
        auto rs = db->OpenRecordset(QStringLiteral("select CountryPrefix, count(distinct Band) from ZUZOR where "
                                                   "ContestNR = ? group by CountryPrefix"),
                                    DBInterface::RecordsetKind::Snapshot, {DreskCurrentLogNr()});
        // The rows are read to the end before the continent lookups begin, so a failure for one
        // country cannot cut the list short.
        for (; !rs.Eof(); rs.MoveNext()) countries.append({rs.Field(0).toString(), rs.Field(1).toInt()});
    } catch (const std::exception& e) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("CDreskRTTY.DXMult: ") + QString::fromUtf8(e.what()));
        return;
    }
    // With the own station in EU, K worked on four bands adds 1, PY on three adds nothing, and F
    // on five adds nothing because it is in EU too. The five call-area countries take part here
    // like the others.
    for (const auto& [prefix, bands] : countries) {
        if (bands < 4 || prefix.isEmpty()) continue;
        // A country the country list does not hold is passed over; the others still count.
        try {
            const QString continent =
                db->Scalar(QStringLiteral("select Continent from CTYDAT where MasterPrefix = ? limit 1"), {prefix}).toString();
            if (!continent.isEmpty() && continent.compare(ownContinent, Qt::CaseInsensitive) != 0) ++m_intercontinental;
        } catch (const std::exception& e) {
            CommonWithVemb::WriteErrorLog(QStringLiteral("CDreskRTTY.DXMult ") + prefix + QStringLiteral(": ") +
                                          QString::fromUtf8(e.what()));
        }
    }
}

ScoreValue CDreskRTTY::ComputeScore(int points, int mult1, int mult2, int) {
    const auto db = DBInterface::gLogDatabaseRef;
    if (!db) return 0;
    // ifnull turns a missing ContactType into an empty text. Without it, comparing NULL with 'D'
    // would give NULL and those contacts would drop out of the count.
    const int valid = db->Scalar(QStringLiteral("select count(*) from ZUZOR where ifnull(ContactType, '') <> 'D' and "
                                                "ifnull(ContactType, '') <> 'N' and ContestNR = ?"),
                                 {DreskCurrentLogNr()})
                          .toInt();
    if (valid == 0) return 0;
    DXMult();
    TovoLoggerCommon::InfoWindowStatus(QStringLiteral("Intercontinental Country Multipliers = ") +
                                       QString::number(m_intercontinental));
    // Each factor is converted before the arithmetic, so the product is not worked out in int. 500
    // points, 20 countries, 15 areas, 5 intercontinental countries and 60 valid contacts give 500
    // x 40 x 60 = 1,200,000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(m_intercontinental)) *
           ScoreValue(valid);
}

// One message is returned, and later tests win: a bad zone returns at once, and the own area or
// country replaces the message about the serial number.
QString CDreskRTTY::QsoErrorString(Contact& contact) {
    QString message;
    if (contact.NR() == 0) message = QStringLiteral("Missing/Invalid Serial Number");
    if (contact.ZN() < 1 || contact.ZN() > 40) return QStringLiteral("Missing/Invalid Zone");
    if (IsDresk(contact)) {
        if (IsOwnCallArea(contact, CallAreaFromLookup(contact, kDreskList)))
            message = QStringLiteral("Can't work your own call area");
    } else if (contact.CountryPrefix() == Api().MyCountryPrefix()) {
        message = QStringLiteral("Can't work your own country");
    }
    return message;
}

void CDreskRTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 600, NR 600, ZN 500, "
                                     "CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500, Points 500"));
}

void CDreskRTTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, RcvNrText 700, CQZoneText 600"));
}

// The line ends with the contact's stored points, so the contact must have been scored before it
// is written.
QString CDreskRTTY::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 4) + api.StrPad(Zeros(contact.SentNR(), 4), 4) +
           api.StrPad(ZerosText(api.MyZone(), 2), 2) + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 4) +
           api.StrPad(Zeros(contact.NR(), 4), 4) + Zeros(contact.ZN(), 2) + QStringLiteral("  ") +
           Zeros(contact.Points(), 3);
}
