/*
 * Decides, for a contact in either RSGB contest, which call area it belongs to, whether it may be
 * worked, what it scores and what error to show. Country prefix and WPX prefix together give the
 * area, since neither is enough for Canada, Antarctica or the South Atlantic. MultSqlString leaves
 * the area's key in Exchange1 and MultSqlString2 reads it there, so the first has to run before
 * the second. ComputePoints reads the contact's multiplier flag, which must therefore be settled
 * beforehand. IsBeru switches between the two rule sets throughout.
 */
#include "contests/dx/c_rsgb_jubilee.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "core/globals.h"
#include "core/region_tables.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {

// IsBeru compares the contest name with this text exactly, so it must stay spelled like the first
// field of the BERU row in RegisterContests.
const QString kJubileeBeru = QStringLiteral("RSGBBERU");
// The mark is matched both in a contact's Sect and in the own sent exchange. MultSqlString also
// spells it out inside its SQL text, so a change here has to be made there too.
const QString kJubileeHQ = QStringLiteral("HQ");

// The British Isles are one call area. The country file keeps Shetland apart (GM/s): it is
// Scotland all the same, and a Commonwealth station.
const QStringList& JubileeBritishIsles() {
    static const QStringList isles = {"G", "GM", "GW", "GU", "GJ", "GI", "GD", "GM/s"};
    return isles;
}

// The three Canadian call-area groups by the first two characters of a call or WPX prefix; a
// VO or VY prefix names its own area, any other Canadian prefix counts by its district.
const QStringList& JubileeCanadianGroup(const QString& firstTwo) {
    // The lists are static because the function returns a reference to them. IsSameCCA looks up
    // the worked station's group and then asks whether the own call begins with a member of the
    // same list. The VO and VY lists are repeated in JubileeCanadianArea and have to be kept
    // equal.
    static const QStringList ve = {"VE", "VA", "VB", "VC", "CF", "CG", "CJ", "CK", "VG", "VX", "XL", "XM"};
    static const QStringList vo = {"CH", "CY", "VD", "XJ", "XN", "VO"};
    static const QStringList vy = {"CI", "CZ", "VF", "XK", "XO", "VY"};
    static const QStringList none;
    if (ve.contains(firstTwo)) return ve;
    if (vo.contains(firstTwo)) return vo;
    if (vy.contains(firstTwo)) return vy;
    // An empty list means the two characters are in no Canadian group; IsSameCCA takes that as
    // "not the same area".
    return none;
}

// The WPX prefixes of Commonwealth stations in Antarctica (country prefix CE9).
const QStringList& JubileeAntarcticPrefixes() {
    static const QStringList antarctic = {"VP8", "VU3", "AX0", "AT10", "VH0", "VI0", "VJ0", "VK0",
                                          "VL0", "VM0", "VN0", "VZ0", "ZL5", "ZM5", "ZS7"};
    return antarctic;
}

// The sub-entities of the South Atlantic: Commonwealth only for a VP8 call.
const QStringList& JubileeSouthAtlantic() {
    static const QStringList south = {"VP8/g", "VP8/h", "VP8/o", "VP8/s"};
    return south;
}

// The Canadian area a WPX prefix names itself (VO1, VY0 ...); "" for a district counted as VE.
QString JubileeCanadianArea(const QString& wpx) {
    // Only prefixes of two characters and one digit can name an area. CY2 gives "VO2" and CZ0
    // gives "VY0", while VE3 falls through to "" and is keyed by its district.
    if (wpx.size() != 3) return QString();
    const QString digit = wpx.right(1);
    const QString firstTwo = wpx.left(2);
    static const QStringList vo = {"CH", "CY", "VD", "XJ", "XN", "VO"};
    static const QStringList vy = {"CI", "CZ", "VF", "XK", "XO", "VY"};
    if (vo.contains(firstTwo) && (digit == QLatin1String("1") || digit == QLatin1String("2"))) return "VO" + digit;
    if (vy.contains(firstTwo) && (digit == QLatin1String("0") || digit == QLatin1String("1") || digit == QLatin1String("2")))
        return "VY" + digit;
    return QString();
}

// Takes the district digit off a prefix or call area: "VK6" gives "6", and an empty text gives an
// empty text.
QString JubileeLastChar(const QString& text) { return text.right(1); }

void JubileeRedStatus(const QString& text) { TovoLoggerCommon::StatusBarMessage(text, true, false); }

// The entry window that has the focus when it is window 1 or 2; nullptr for any other number
// or where no window stands.
EntryWindowServices* JubileeFocusWindow() {
    if (!gStation) return nullptr;
    const int nr = gStation->FocusWindowNr();
    if (nr != 1 && nr != 2) return nullptr;
    return gStation->EntryWindowFor(nr);
}

}  // namespace

void CRSGBJubilee::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGBJubile", "RSGB Jubile", "RSGB-Jubile", "Both", 2, "CountryPrefix", "N/A", "N/A", 1, 5, "2.0"},
                       {"RSGBBERU", "RSGB BERU", "RSGB-BERU", "CW", 2, "CountryPrefix", "Sect", "N/A", 1, 5, "2.0"}});
}

bool CRSGBJubilee::IsBeru() const { return ContestName() == kJubileeBeru; }

bool CRSGBJubilee::OwnStationSendsHQ() {
    // The comparison is case-sensitive, and only the last word counts: "001 HQ" makes the own
    // station a headquarters station, "HQ 001" does not.
    return TovoLoggerCommon::TextFromLast(Api().ContestSentExch()) == kJubileeHQ;
}

bool CRSGBJubilee::IsOwnStationCommonwealth() {
    const QString country = Api().MyCountryPrefix();
    // The British Isles are tested apart from the station's Commonwealth flag. The Antarctic and
    // 1S cases below depend on the own call area, because the country alone does not settle them.
    if (Api().IsCommonwealth() || JubileeBritishIsles().contains(country)) return true;
    const QString wpx = Api().MyCallArea();
    if (country == QLatin1String("CE9")) return JubileeAntarcticPrefixes().contains(wpx);
    return country == QLatin1String("1S") && wpx == QLatin1String("9M0");
}

bool CRSGBJubilee::IsCommonwealthStation(const ContactFields& station) {
    // A station at sea or in the air is in no country of the Commonwealth.
    const QString country = LandCountryPrefix(station);
    if (country.isEmpty()) return false;
    const QString wpx = station.WPXPrefix();
    // This test has to come before the general country test: for these islands the VP8 prefix
    // alone decides, and the answer is final either way.
    if (JubileeSouthAtlantic().contains(country)) return wpx == QLatin1String("VP8");
    if (TovoLoggerCommon::IsCommonwealthCountry(country) || JubileeBritishIsles().contains(country)) return true;
    // In Antarctica the prefix decides: CE9 with VK0 is a Commonwealth station, CE9 with a prefix
    // outside the list is not.
    if (country == QLatin1String("CE9")) return JubileeAntarcticPrefixes().contains(wpx);
    return country == QLatin1String("1S") && wpx == QLatin1String("9M0");
}

bool CRSGBJubilee::IsSameCCA(ContactFields& station, bool evenWhenHQ) {
    // An own HQ station gets "not the same area" at once, which lifts the ban on working its own
    // area in IsWorkable, ComputePoints and QsoErrorString. Passing true skips this exemption.
    if (!evenWhenHQ && OwnStationSendsHQ()) return false;
    const QString country = station.CountryPrefix();
    const QString myCountry = Api().MyCountryPrefix();
    // Districts play no part in the British Isles: a GM station worked from G is in the same area.
    if (JubileeBritishIsles().contains(country)) return JubileeBritishIsles().contains(myCountry);
    // Both sides are reduced to the last character of their call area, so only the digits are
    // compared and the country or group has to be checked as well.
    const QString district = JubileeLastChar(TovoLoggerCommon::WPXCallArea(country, station.WPXPrefix()));
    const QString myDistrict = JubileeLastChar(Api().MyCallArea());
    if (country == QLatin1String("VK") || country == QLatin1String("ZL") || country == QLatin1String("ZS"))
        return Api().IsSameCountry(station) && district == myDistrict;
    if (country == QLatin1String("VE")) {
        const QStringList& group = JubileeCanadianGroup(station.WPXPrefix().left(2));
        // The digit alone is not enough in Canada. VA3 and VE3 share a group and the digit 3, so
        // they are one area; VO1 and VE1 share the digit 1 but not the group, so they are two.
        if (group.isEmpty() || !group.contains(Api().MyCall().left(2))) return false;
        return district == myDistrict;
    }
    // Any other country is one area as a whole.
    return country == myCountry;
}

QString CRSGBJubilee::MultSqlString(ContactFields& station) {
    TakeHQMark(station);
    // Contacts at 3000 or below earn no multiplier here and no points in ComputePoints; the two
    // limits belong together.
    if (station.Freq() <= 3000) return kExit;
    const QString country = station.CountryPrefix();
    const QString wpx = station.WPXPrefix();
    QString key;
    bool headquarters = false;
    // A Commonwealth station at the own end gets the finer keys: VE3 stays "VE3", CY1 becomes
    // "VO1", VK6 stays "VK6", GM becomes "G", a listed prefix in CE9 becomes "VP8/a" and 9M0 in 1S
    // stays "9M0".
    if (!country.isEmpty() && IsOwnStationCommonwealth()) {
        if (!IsCommonwealthStation(station)) return QString();
        static const QStringList byPrefix = {"VE", "VK", "ZL", "ZS", "CE9", "1S"};
        if (byPrefix.contains(country)) {
            const QString canadian = JubileeCanadianArea(wpx);
            if (!canadian.isEmpty()) key = canadian;
            else if (JubileeAntarcticPrefixes().contains(wpx)) {
                // An Antarctic prefix counts only with the Antarctic country. VK0 under the
                // country VK would otherwise get the key "VK0" as though it were a mainland
                // district.
                if (country != QLatin1String("CE9")) return kExit;
                key = QStringLiteral("VP8/a");
            } else if (wpx == QLatin1String("9M0") && country == QLatin1String("1S")) key = wpx;
            else key = country + JubileeLastChar(wpx);
        } else if (JubileeBritishIsles().contains(country)) {
            key = QStringLiteral("G");
        } else if (!JubileeSouthAtlantic().contains(country) || wpx == QLatin1String("VP8")) {
            key = country;
        } else {
            return kExit;
        }
        // Set when the own station is in the Commonwealth; the query below then keeps HQ contacts
        // out of the area's count.
        headquarters = true;
    } else {
        if (!IsCommonwealthStation(station)) return QString();
        static const QStringList byDistrict = {"VE", "VK", "ZL", "ZS"};
        static const QStringList ownAreas = {"VO1", "VO2", "VY1", "VY2"};
        if (byDistrict.contains(country)) key = ownAreas.contains(wpx) ? wpx : country + JubileeLastChar(wpx);
        else if (JubileeBritishIsles().contains(country)) key = QStringLiteral("G");
        else key = country;
    }
    // The area's key stays with a contact, where the HQ multiplier and the log read it.
    if (!IsSpot(station)) station.SetExchange1(key);
    if (!headquarters) return Equals(QStringLiteral("Exchange1"), key);
    // These exits come after the key is stored on purpose: an HQ contact earns nothing here, but
    // MultSqlString2 still needs its Exchange1.
    if (IsSameCCA(station, false) || station.Sect() == kJubileeHQ) return kExit;
    return QStringLiteral("Sect <> 'HQ' and ") + Equals(QStringLiteral("Exchange1"), key);
}

// In BERU an "H" in the HQ box is the HQ mark, and the contact keeps it as "HQ". The window
// writes its boxes into the contact again as the contact is logged, so the "H" comes back as
// typed: every member that reads the mark takes it, not only the HQ multiplier.
void CRSGBJubilee::TakeHQMark(ContactFields& station) {
    // Calling this again does no harm, since "HQ" is no longer "H". Outside BERU an "H" stays as
    // typed, and QsoErrorString then objects to it.
    if (IsBeru() && station.Sect() == QLatin1String("H")) station.SetSect(kJubileeHQ);
}

QString CRSGBJubilee::MultSqlString2(ContactFields& station) {
    if (!IsBeru()) return kExit;
    TakeHQMark(station);
    // Without the HQ mark there is no condition to build. With it, an HQ worked in area VK6 is
    // looked up by Sect 'HQ' together with Exchange1 'VK6', so each area's HQ is counted apart.
    if (station.Sect() != kJubileeHQ) return QString();
    TovoLoggerCommon::StatusBarMessage(QStringLiteral(" "));
    return Equals(QStringLiteral("Sect"), kJubileeHQ) + QStringLiteral(" and ") +
           Equals(QStringLiteral("Exchange1"), station.Exchange1());
}

bool CRSGBJubilee::IsWorkable(ContactFields& contact) {
    TakeHQMark(contact);
    if (contact.CallSign().isEmpty()) return false;
    // Outside BERU a call sign is all that is needed; the area rules below apply to BERU alone.
    if (!IsBeru()) return true;
    return IsCommonwealthStation(contact) && (contact.Sect() == kJubileeHQ || !IsSameCCA(contact, false));
}

int CRSGBJubilee::ComputePoints(Contact& contact) {
    TakeHQMark(contact);
    if (contact.Freq() <= 3000) return 0;
    int points = 0;
    // Sets the base points by case, and the multiplier bonus comes last. The HQ case precedes the
    // country tests, so an HQ in the own area still scores 25.
    if (IsOwnStationCommonwealth()) {
        if (!IsCommonwealthStation(contact)) {
            points = 5;
            if (IsBeru()) {
                points = 0;
                JubileeRedStatus(QStringLiteral("QSO not valid - not Commonwealth area."));
            }
        } else if (contact.Sect() == kJubileeHQ) {
            points = 25;
        } else if (Api().IsSameCountry(contact)) {
            // Within the own country only another area scores: VK2 working VK3 gets 5, VK2 working
            // VK2 gets 0, unless the own station sends HQ.
            points = IsSameCCA(contact, false) ? 0 : 5;
        } else {
            // The British Isles are one area: a G station works the other islands only as an HQ.
            const bool islands = Api().MyCountryPrefix().startsWith(QLatin1Char('G')) && !OwnStationSendsHQ() &&
                                 contact.CountryPrefix().startsWith(QLatin1Char('G'));
            points = islands ? 0 : 5;
        }
    } else if (IsBeru()) {
        JubileeRedStatus(QStringLiteral("RSGB BERU contest is for Commonwealth stations only!"));
        points = 0;
    } else {
        points = IsCommonwealthStation(contact) ? 5 : 0;
    }
    // Raises the points to 25 instead of adding to them, and only for a contact that already
    // scores: 5 becomes 25, an HQ contact stays at 25 and a contact worth 0 stays at 0.
    if (points != 0 && contact.IsMult()) points = 25;
    return points;
}

void CRSGBJubilee::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    TakeHQMark(contact);
    const bool hq = contact.Sect() == kJubileeHQ;
    if (!contact.CallSign().isEmpty() && !hq && IsSameCCA(contact, false))
        JubileeRedStatus(QStringLiteral("QSO not permitted"));
    if (!contact.CallSign().isEmpty() && hq) TovoLoggerCommon::StatusBarMessage(QStringLiteral(" "));
    EntryWindowServices* window = JubileeFocusWindow();
    // Whether this HQ is new is read from the colour the entry window gives the call, not from the
    // log. With no window in focus the warning is left out.
    if (window && hq && !window->CallShowsSingleNewMultColor())
        JubileeRedStatus(QStringLiteral("The HQ station from this CCA is already in the log."));
}

QString CRSGBJubilee::QsoErrorString(Contact& contact) {
    TakeHQMark(contact);
    QString result;
    if (!IsCommonwealthStation(contact)) result = QStringLiteral("QSO not valid - not Commonwealth area.");
    const bool hq = contact.Sect() == kJubileeHQ;
    // These two checks return at once and so win over everything else. The checks after them
    // overwrite result, so there the last one that applies is the one reported.
    if (EntryWindowServices* window = JubileeFocusWindow()) {
        if (window->ReceivedNumberText().isEmpty()) return QStringLiteral("Missing Serial Number");
        if (hq && !window->CallShowsSingleNewMultColor())
            return QStringLiteral("The HQ station from this CCA is already in the log.");
    }
    if (!contact.Sect().isEmpty() && !hq) result = QStringLiteral("Only HQ is allowed in HQ field.");
    const bool call = !contact.CallSign().isEmpty();
    if (call && !hq && IsSameCCA(contact, false)) {
        result = QStringLiteral("QSO not permitted");
        JubileeRedStatus(result);
    }
    // Passing true matters here: with false, IsSameCCA would answer false for every own HQ station
    // and this message could never appear.
    if (call && hq && OwnStationSendsHQ() && IsSameCCA(contact, true)) {
        result = QStringLiteral("Another HQ in my CCA?");
        JubileeRedStatus(result);
    }
    if (contact.CallSign() == Api().MyCall()) result = QStringLiteral("QSO not permitted");
    return result;
}

QString CRSGBJubilee::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4); }

QString CRSGBJubilee::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4); }

// BERU counts through both MultSqlString and MultSqlString2; in Jubile the second one exits
// straight away.
int CRSGBJubilee::Nummults() { return IsBeru() ? 2 : 1; }

QString CRSGBJubilee::ScoreSummaryMultNames() { return IsBeru() ? QString() : QStringLiteral("DXC"); }

QString CRSGBJubilee::ScoreSqlString() {
    // Must follow the same formula as ComputeScore. BERU leaves the multipliers out because
    // ComputePoints has already turned them into 25-point contacts.
    return IsBeru() ? QStringLiteral("TotalPoints as TotalScore") : QStringLiteral("(m1 + m2 + m3) * TotalPoints as TotalScore");
}

ScoreValue CRSGBJubilee::ComputeScore(int points, int mult1, int mult2, int mult3) {
    if (IsBeru()) return ScoreValue(points);
    return DxRulesBase::ComputeScore(points, mult1, mult2, mult3);
}

QDateTime CRSGBJubilee::StartOfContest(const QDateTime& date) {
    // The offset is a fraction of a day: 10.0 / 24.0 is 10:00.
    return IsBeru() ? WeekendStart(date, 10.0 / 24.0) : WeekendStart(date);
}

QDateTime CRSGBJubilee::EndOfContest(const QDateTime& date) {
    // Counted from the computed start, not from the date passed in, so BERU ends on Sunday at
    // 10:00 and Jubile at midnight as Monday begins.
    return StartOfContest(date).addDays(IsBeru() ? 1 : 2);
}

void CRSGBJubilee::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 600, RCV 500, NR 600, Sect 600, "
                                     "Exchange1 600, Points 500"));
}

void CRSGBJubilee::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, SntNrText 700, RCVText 450, RcvNrText 700, SectionText 700"));
}

QString CRSGBJubilee::GenericPrintStringHeader() {
    return QStringLiteral(
        "Freq  Md Date       Time MyCall        Exch            Call          Exch               Pt Comment");
}

QString CRSGBJubilee::CabrilloString(Contact& contact) {
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13);
    line += ContestPlugInAPI::StrPad(contact.SNT(), 3);
    line += ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 4);
    // The "--" holds the column when there is no HQ mark, on the sent side here and on the
    // received side below.
    line += ContestPlugInAPI::StrPad(OwnStationSendsHQ() ? kJubileeHQ : QStringLiteral("--"), 6);
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 13);
    line += ContestPlugInAPI::StrPad(contact.RCV(), 3);
    line += ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4);
    line += ContestPlugInAPI::StrPad(contact.Sect() == kJubileeHQ ? kJubileeHQ : QStringLiteral("--"), 2);
    return line;
}
