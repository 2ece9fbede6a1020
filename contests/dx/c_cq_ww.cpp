/*
 * Gives the CQ WW contests and GACW their points, multipliers, exchange texts and entry help. Many
 * methods branch on whether the contest name holds RTTY, which adds the section as a third
 * multiplier and changes the points. The registered fields, the three multiplier conditions and
 * the score formula share one order: zone, country, section. Some checks and conditions write a
 * looked-up zone or section back into the contact, so later steps see the changed value.
 */
#include "contests/dx/c_cq_ww.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/region_tables.h"
#include "core/startup_settings.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/dupe_mult_queries.h"

using namespace DxRules;

namespace {
// One list name serves the multiplier window, the section check and the search for a province, so
// a change here moves all three.
const QString kCqWwRttyStates = QStringLiteral("48S14P");
}

void CCqWw::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CQWWCW", "CQ WW CW", "CQ-WW-CW", "CW", 2, "ZN", "CountryPrefix", "N/A", 2, 3, "3.0"},
                          {"CQWWSSB", "CQ WW SSB", "CQ-WW-SSB", "SSB", 2, "ZN", "CountryPrefix", "N/A", 2, 3, "3.0"},
                          {"CQWWRTTY", "CQ WW RTTY", "CQ-WW-RTTY", "RTTY", 2, "ZN", "CountryPrefix", "Sect", 2, 3,
                           "3.0"},
                          {"GACW", "GACW", "GACW", "CW", 2, "ZN", "CountryPrefix", "N/A", 2, 3, "2.0"},
                      });
}

QString CCqWw::MultWindowType() const { return IsRttyContest() ? kCqWwRttyStates : QStringLiteral("Section"); }
QString CCqWw::SectionADIFName() { return IsRttyContest() ? QStringLiteral("STATE") : QString(); }

// Takes HI and AK out of the RTTY keys, in line with MultSqlString3, where only the country
// prefixes K and VE bring a section.
QString CCqWw::CreateKeysSQLString(Contact&) {
    return IsRttyContest() ? QStringLiteral(" and key <> 'HI' and key <> 'AK' ") : QString();
}

// With 20 zones, 50 countries, 30 sections and 1000 points, RTTY gives 100 * 1000 = 100000; the
// other contests leave out m3 and give 70000.
QString CCqWw::ScoreSqlString() {
    return IsRttyContest() ? QStringLiteral("(m1 + m2 + m3) * TotalPoints as TotalScore")
                           : QStringLiteral("(m1 + m2) * TotalPoints as TotalScore");
}

QString CCqWw::FrameText(Contact&) {
    return IsRttyContest() ? QStringLiteral("Snt        Rcv       State/RAC        CQ-Zone")
                           : QStringLiteral("Snt        Rcv       CQ-Zone");
}

QString CCqWw::DefaultContestExchange(ContestInstance& log) {
    if (!log.ContestName().contains(QLatin1String("RTTY"))) return Api().MyZone();
    const QString state = Api().MyState();
    // Outside the USA and Canada (Hawaii and Alaska count as DX) the zone alone is the exchange:
    // a new log proposes it rather than nothing.
    if (state.isEmpty() || state == QLatin1String("HI") || state == QLatin1String("AK")) return PaddedZone(Api().MyZone());
    return PaddedZone(Api().MyZone()) + QLatin1Char(' ') + state;
}

// In RTTY a station outside the USA and Canada sends its zone and DX, whatever follows the first
// space in the stored exchange: 14 XX goes out as 14 DX.
QString CCqWw::SentExch(Contact&) {
    const QString sent = Api().ContestSentExch();
    if (!IsRttyContest() || Api().IsUSVE()) return sent;
    return TovoLoggerCommon::TextBefore(sent, QStringLiteral(" ")) + QStringLiteral(" DX");
}

QString CCqWw::RcvdExch(Contact& contact) {
    const QString zone = PaddedZone(contact.ZN());
    if (!IsRttyContest()) return zone;
    return contact.IsUSVE() ? zone + QLatin1Char(' ') + contact.Sect() : zone + QStringLiteral(" DX");
}

void CCqWw::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(VB::Trim(text)); }

QString CCqWw::QsoErrorString(Contact& contact) {
    if (contact.ZN() == 0 || contact.ZN() > 40) return QStringLiteral("Missing/Invalid Zone");
    if (!IsRttyContest()) return QString();
    // A valid section is replaced by the key from the lookup, so this check also changes the
    // contact. Other countries must have no section; RcvdExch shows DX for them without storing
    // it.
    if (contact.IsUSVE()) {
        const QString key = Api().ValidateViaLookup(kCqWwRttyStates, contact.Sect());
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section");
        contact.SetSect(key);
        return QString();
    }
    return contact.Sect().isEmpty() ? QString() : QStringLiteral("Missing/Invalid Section");
}

bool CCqWw::IsWorkable(ContactFields& contact) {
    // An own-country contact scores a point in RTTY, so none is turned away there; in the other
    // contests it scores 0.
    if (IsRttyContest()) return true;
    // An own-country station is worth a contact only for a multiplier it brings, of any kind:
    // its country the first time, a new zone. One that brings one is never marked not
    // workable, for such a contact counts for nothing.
    if (contact.CountryPrefix() != Api().MyCountryPrefix()) return true;
    return DBInterface::IsMultiplier(contact) || DBInterface::IsMultiplierTwo(contact) ||
           DBInterface::IsMultiplierThree(contact);
}

int CCqWw::ComputePoints(Contact& contact) {
    if (IsMaritimeMobile(contact.CallSign())) return MaritimeMobilePoints(contact);
    const bool rtty = IsRttyContest();
    // Country is tested before continent, since the own country is on the own continent too and
    // would get 1 or 2 points in CW instead of 0.
    if (Api().IsSameCountry(contact)) return rtty ? 1 : 0;
    if (Api().IsSameContinent(contact)) return rtty || Api().MyContinent() == QLatin1String("NA") ? 2 : 1;
    // Reached only for another continent: a European GACW station gets 5 points for zone 11, while
    // a South American one working its own continent has already got 1 above.
    if (!rtty && IsGACW() && contact.ZN() >= 9 && contact.ZN() <= 13) return 5;
    return 3;
}

// A maritime mobile station has no country: its zone stands for a continent.
int CCqWw::MaritimeMobilePoints(Contact& contact) {
    const bool rtty = IsRttyContest();
    const int zone = contact.ZN();
    // Only RTTY gives 1 point for the own zone. This must come before the zone ranges, which would
    // give 2 for the own continent.
    if (rtty && zone == WholeVal(Api().ContestSentExch())) return 1;
    const QString my = Api().MyContinent();
    const int sameContinent = rtty ? 2 : 1;
    auto ownIn = [&](std::initializer_list<const char*> continents) {
        for (const char* c : continents)
            if (my == QLatin1String(c)) return true;
        return false;
    };
    // The own continent in the list gives the same-continent points, otherwise 3. A European
    // station working zone 14 in CW gets 1, and 3 for zone 25.
    auto points = [&](std::initializer_list<const char*> continents) { return ownIn(continents) ? sameContinent : 3; };
    if (zone >= 1 && zone <= 8) return my == QLatin1String("NA") ? 2 : 3;
    if (zone >= 9 && zone <= 13) return my == QLatin1String("SA") ? sameContinent : (IsGACW() ? 5 : 3);
    if (zone >= 14 && zone <= 16) return points({"EU"});
    if ((zone >= 17 && zone <= 19) || (zone >= 21 && zone <= 26)) return points({"AS"});
    // Zones 20, 27, 28 and 40 count for two continents, so a station on either one gets the lower
    // points.
    if (zone == 20) return points({"EU", "AS"});
    if (zone == 27 || zone == 28) return points({"OC", "AS"});
    if (zone >= 29 && zone <= 32) return points({"OC"});
    if (zone >= 33 && zone <= 39) return points({"AF"});
    if (zone == 40) return my == QLatin1String("NA") ? 2 : points({"EU"});
    // A zone outside 1 to 40 scores nothing.
    return 0;
}

QString CCqWw::MultSqlString(ContactFields& contact) {
    // A contact without a zone takes that of its country and keeps it. A spot is left unchanged,
    // so with zone 0 it ends in kExit.
    if (!IsSpot(contact) && contact.ZN() == 0 && contact.CountryObject())
        contact.SetZN(contact.CountryObject()->CQZone());
    return contact.ZN() != 0 ? Equals(QStringLiteral("ZN"), contact.ZN()) : kExit;
}

QString CCqWw::MultSqlString2(ContactFields& contact) {
    return LandCountryEquals(contact);
}

QString CCqWw::MultSqlString3(ContactFields& contact) {
    if (!IsRttyContest()) return kExit;
    const QString country = contact.CountryPrefix();
    if (country != QLatin1String("K") && country != QLatin1String("VE")) return kExit;
    // An empty section is searched from the call and stored in the contact before the condition is
    // built from it.
    if (contact.Sect().isEmpty()) contact.SetSect(ProvinceFromCall(contact, kCqWwRttyStates));
    return RegionEquals(QStringLiteral("sect"), contact.Sect(), contact);
}

void CCqWw::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit* zoneField,
                         QLineEdit*) {
    // With the zone box empty, a missing call or a country without a zone ends the whole step, so
    // the section is not tried either.
    if (BoxText(zoneField).isEmpty()) {
        if (contact.CallSign().isEmpty()) return;
        const int zone = contact.Country().CQZone();
        if (zone == 0) return;
        FillIfEmpty(zoneField, QString::number(zone));
    }
    if (!IsRttyContest() || !sectionField) return;
    // Each source is used only while the field is still empty: first the log, then the call
    // history, and for Canada the call itself.
    if (sectionField->text().isEmpty()) {
        sectionField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
        if (sectionField->text().isEmpty() && gCallHistoryLookup) {
            const QString state = CallHistoryState(contact);
            if (state != QLatin1String("HI") && state != QLatin1String("AK")) sectionField->setText(state);
        }
        if (sectionField->text().isEmpty() && contact.IsVE())
            sectionField->setText(ProvinceFromCall(contact, kCqWwRttyStates));
    }
    // The USA spans several CQ zones, so the zone of the state replaces the one filled in from the
    // country above.
    if (sectionField->text().size() >= 2 && contact.IsUS()) {
        const QString key = Api().ValidateViaLookup(kCqWwRttyStates, sectionField->text());
        if (key != sectionField->text()) sectionField->setText(key);
        if (zoneField) zoneField->setText(QString::number(TovoLoggerCommon::CQZoneFromState(sectionField->text())));
    }
}

void CCqWw::LogInfo(LogItems& items) {
    if (IsRttyContest()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, ZN 500, IsMultiplier1 350,"
                                         "CountryPrefix 500, IsMultiplier2 350, Sect 600, IsMultiplier3 350, Points 500"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, IsMultiplier1 350,"
                                         "ZN 500, IsMultiplier2 350, CountryPrefix 500, Points 500"));
    }
}

void CCqWw::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsRttyContest() ? QStringLiteral("SNTText 600, RCVText 600, SectionText 600, CQZoneText 600")
                                      : QStringLiteral("SNTText 600, RCVText 600, CQZoneText 600"));
}

QString CCqWw::GenericPrintStringHeader() {
    if (!IsRttyContest()) return QString();
    return QStringLiteral(
        "Date     Time    Freq     Mode MyCall        Rst  Nr Zn  Call             RST Zn       M1 M2 M3 Pts R "
        "Comment");
}

QString CCqWw::GenericPrintString(Contact& contact) {
    if (!IsRttyContest()) return QString();
    const QString zone = QString::number(contact.Country().CQZone());
    // Blanks of the same width stand for a multiplier the contact does not bring, which keeps the
    // 4, 3 and 3 places of the cells aligned.
    QString mults = contact.IsMultiplier1() ? RightIn(contact.CountryPrefix(), 4) : QString(4, QLatin1Char(' '));
    mults += contact.IsMultiplier2() ? RightIn(zone, 3) : QString(3, QLatin1Char(' '));
    mults += contact.IsMultiplier3() ? RightIn(contact.Sect(), 3) : QString(3, QLatin1Char(' '));
    return ZoneReportPrintLine(Api(), contact, mults);
}
