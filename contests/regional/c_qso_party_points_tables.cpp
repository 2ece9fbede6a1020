/*
 * Turns a party's name into its scoring figures: contact points, bonus rule, Cabrillo columns,
 * multiplier period and digital-mode clause. Nothing here changes state or reads the log; what a
 * rule needs arrives as arguments, and the county lookup as a callback. The rules class asks
 * SpecialPoints first and goes on to ContactPoints only when that gives 0, while BonusRuleOf names
 * the way of counting that BonusSlots or NcTierPoints then completes. Names are compared whole and
 * in exact case, mostly through one list helper, and a party found in no list gets the last return
 * of each function.
 */
#include "contests/regional/c_qso_party_points_tables.h"

#include "contest/rules_kit.h"
#include "core/band_plan.h"
#include "core/mode.h"

namespace QsoPartyTables {

namespace {

// The whole name must match, so "IN" never takes a row meant for "IN7QPNE".
bool QsoPartyTablesIn(const QString& party, std::initializer_list<const char*> parties) {
    for (const char* p : parties)
        if (party == QLatin1String(p)) return true;
    return false;
}

// The points of the three mode classes.
int QsoPartyTablesPick(ModeClass mode, int phone, int cw, int digital) {
    switch (mode) {
    case ModeClass::Phone:
        return phone;
    case ModeClass::CW:
        return cw;
    case ModeClass::Digital:
        break;
    }
    return digital;
}

// Hawaii scores the low bands and the digital modes higher.
int QsoPartyTablesHawaii(ModeClass mode, double kHz) {
    // The bands are compared as exact doubles, so these literals must stay the very values
    // BandFromFreq returns. A CW contact on 7 scores 4; a band not named here, an unrecognised one
    // included, scores 1, 2 or 5.
    const double band = TovoLoggerCommon::BandFromFreq(kHz);
    if (band == 1.8) return QsoPartyTablesPick(mode, 6, 12, 30);
    if (band == 3.5 || band == 28) return QsoPartyTablesPick(mode, 3, 6, 15);
    if (band == 7 || band == 21) return QsoPartyTablesPick(mode, 2, 4, 10);
    return QsoPartyTablesPick(mode, 1, 2, 5);
}

// The text after the call's "/" ("" without one).
QString QsoPartyTablesSuffix(const QString& call) {
    // Cuts at the first slash, so a call with two keeps the rest: "X/ABC/M" gives "ABC/M", which
    // the three-character county test then turns down.
    const int slash = call.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : call.mid(slash + 1);
}

// Calling an empty std::function throws, hence the test of the callback itself; an empty text is
// answered without a lookup.
bool QsoPartyTablesIsCounty(const PointInputs& in, const QString& text) {
    return !text.isEmpty() && in.isCounty && in.isCounty(text);
}

// The countries whose stations count as the USA and Canada in the Colorado party.
bool QsoPartyTablesNorthAmerican(const QString& prefix) {
    return prefix == QLatin1String("K") || prefix == QLatin1String("VE") || prefix == QLatin1String("KL") ||
           prefix == QLatin1String("KH6");
}

}  // namespace

// Every kind other than phone and CW ends up as Digital, an unrecognised mode included.
ModeClass ModeClassOf(const QString& mode) {
    switch (TovoLoggerCommon::ModeKind(mode)) {
    case TovoLoggerCommon::kPhoneKind: return ModeClass::Phone;
    case TovoLoggerCommon::kCWKind: return ModeClass::CW;
    default: return ModeClass::Digital;
    }
}

// The factor multiplies the contact's points, so a 0 here wipes them out. FL, MT, CO, NM and WI
// give 0 for a power text they do not list; NE gives 1 for anything but LOW and QRP, an empty text
// included.
int PowerFactor(const QString& party, const QString& power) {
    if (QsoPartyTablesIn(party, {"FL", "MT", "CO"})) {
        if (power == QLatin1String("HIGH")) return 1;
        if (power == QLatin1String("LOW")) return 2;
        if (power == QLatin1String("QRP")) return 3;
        return 0;
    }
    if (party == QLatin1String("NE")) {
        if (power == QLatin1String("LOW")) return 2;
        if (power == QLatin1String("QRP")) return 3;
        return 1;
    }
    if (party == QLatin1String("NM")) {
        if (power == QLatin1String("HIGH")) return 1;
        if (power == QLatin1String("LOW")) return 2;
        if (power == QLatin1String("QRP")) return 5;
        return 0;
    }
    if (party == QLatin1String("WI")) {
        if (power == QLatin1String("HIGH") || power == QLatin1String("LOW")) return 1;
        if (power == QLatin1String("QRP")) return 2;
        return 0;
    }
    return 1;
}

// The mode class is settled once, then the first matching party returns. The result is for one
// contact, before any bonus or multiplier.
int ContactPoints(const PointInputs& in) {
    const QString& party = in.party;
    const ModeClass mode = ModeClassOf(in.mode);
    if (QsoPartyTablesIn(party, {"AR", "AZ", "ID", "IA", "MCC", "MS", "ON"})) return QsoPartyTablesPick(mode, 1, 2, 2);
    if (party == QLatin1String("NY")) return QsoPartyTablesPick(mode, 1, 2, 3);
    // A digital contact earns nothing in this party.
    if (party == QLatin1String("OH")) return QsoPartyTablesPick(mode, 1, 2, 0);
    if (party == QLatin1String("CA")) {
        // Modes beginning "RT" or "PS" score 0; the remaining digital modes get the 2 points
        // below.
        if (mode == ModeClass::Digital &&
            (in.mode.startsWith(QLatin1String("RT")) || in.mode.startsWith(QLatin1String("PS"))))
            return 0;
        return QsoPartyTablesPick(mode, 2, 3, 2);
    }
    if (QsoPartyTablesIn(party, {"KS", "NC", "OK", "TN", "TX", "7QP", "WA"})) return QsoPartyTablesPick(mode, 2, 3, 3);
    if (QsoPartyTablesIn(party, {"BC", "LA", "SD"})) return QsoPartyTablesPick(mode, 2, 4, 4);
    if (QsoPartyTablesIn(party, {"FL", "MT", "CO", "NE", "NM", "WI"})) {
        const int p = PowerFactor(party, in.power);
        // Phone earns p and the other modes 2p. In CO a QRP entry has p = 3, so a CW contact gives
        // 6, and 12 once the border rule below doubles it.
        int points = QsoPartyTablesPick(mode, p, 2 * p, 2 * p);
        // Colorado doubles what crosses the border of the USA and Canada, either way.
        if (party == QLatin1String("CO") &&
            (!QsoPartyTablesNorthAmerican(in.ownCountry) || !QsoPartyTablesNorthAmerican(in.contactCountry)))
            points *= 2;
        return points;
    }
    if (party == QLatin1String("PA")) {
        const int p = in.power == QLatin1String("QRP") ? 2 : 1;
        return QsoPartyTablesPick(mode, p, 2 * p, 2 * p);
    }
    if (party == QLatin1String("MAQP")) {
        // A mobile is worth 3 in every mode, so this must come before the mode table.
        if (in.call.endsWith(QLatin1String("/M"))) return 3;
        return QsoPartyTablesPick(mode, 1, 2, 2);
    }
    if (party == QLatin1String("VA")) {
        // Both conditions are needed: a "/M" call whose exchange is not three characters long
        // scores by mode like a fixed station.
        if (in.call.endsWith(QLatin1String("/M")) && in.exchange1.size() == 3) return 3;
        return QsoPartyTablesPick(mode, 1, 2, 2);
    }
    if (party == QLatin1String("MN")) return 2;
    if (QsoPartyTablesIn(party, {"ND", "NJ", "NV"})) return 1;
    // Mode and power play no part. The rules class keeps the last exchange with its points and
    // reuses them for the same exchange, so a further input here would also have to enter that
    // comparison.
    if (party == QLatin1String("ME")) return QsoPartyTablesIsCounty(in, in.exchange1) ? 2 : 1;
    // The points follow the worked station's category, and only STD looks at the mode. A category
    // outside these four, or an empty one, scores 0.
    if (party == QLatin1String("MD")) {
        if (in.name == QLatin1String("CLUB")) return 10;
        if (in.name == QLatin1String("MOBILE")) return 5;
        if (in.name == QLatin1String("QRP")) return 4;
        if (in.name == QLatin1String("STD")) return mode == ModeClass::Phone ? 1 : 3;
        return 0;
    }
    if (party == QLatin1String("HI")) return QsoPartyTablesHawaii(mode, in.kHz);
    if (party == QLatin1String("MARAC")) {
        // A "DX" exchange is settled here and never reaches the slash test: 5 points for an own
        // station in K, KL or KH6, otherwise 0.
        if (in.exchange1 == QLatin1String("DX"))
            return QsoPartyTablesIn(in.ownCountry, {"K", "KL", "KH6"}) ? 5 : 0;
        return in.call.contains(QLatin1Char('/')) ? 15 : 1;
    }
    if (party == QLatin1String("WV")) {
        // Digital is a flat 2 without the extra point for moving stations, which is why it returns
        // before that test.
        if (mode == ModeClass::Digital) return 2;
        const QString suffix = QsoPartyTablesSuffix(in.call);
        // A rover, a mobile in a county of the party or a station signing its county.
        const bool moving = in.roverLog ||
                            (in.call.endsWith(QLatin1String("/M")) && QsoPartyTablesIsCounty(in, in.exchange1)) ||
                            (suffix.size() == 3 && QsoPartyTablesIsCounty(in, suffix));
        // The digital 0 is never reached, since that class returned above. A CW contact with a
        // "/M" station in a county of the party gives 2 + 1 = 3.
        return QsoPartyTablesPick(mode, 1, 2, 0) + (moving ? 1 : 0);
    }
    return QsoPartyTablesPick(mode, 1, 2, 2);
}

// The party's name ends the setting's name, so each party has its own list. An empty result lets
// the rules class stop before it reads any setting.
QString SpecialCallsSetting(const QString& party) {
    if (party == QLatin1String("ON") || party == QLatin1String("NH"))
        return QStringLiteral("QSO Party Special Calls ") + party;
    return QString();
}

int SpecialPoints(const QString& party, const QString& call, const QString& mode, const QStringList& specialCalls) {
    if (call.isEmpty()) return 0;
    if (party == QLatin1String("ON")) {
        // An entry matches anywhere in the call, so prefixes and suffixes do no harm. Empty
        // entries must be skipped because every string contains the empty one.
        for (const QString& special : specialCalls)
            if (!special.isEmpty() && call.contains(special)) return 10;
        return 0;
    }
    if (party == QLatin1String("NH")) {
        for (const QString& special : specialCalls) {
            if (special.isEmpty()) continue;
            // Here the call must equal the entry, with or without "/M"; other suffixes do not
            // count. CW and digital both give 10.
            if (call == special || call == special + QLatin1String("/M"))
                return ModeClassOf(mode) == ModeClass::Phone ? 5 : 10;
        }
    }
    return 0;
}

// The columns are the way of counting, points per count, rover minimum and points per rover
// location. A row may have BonusCount::None and still pay for rover locations, as CO, NM, TX and
// WI do.
BonusRule BonusRuleOf(const QString& party) {
    struct Row {
        const char* party;
        BonusRule rule;
    };
    static const Row rows[] = {
        {"AR", {BonusCount::EveryContact, 200, 0, 0}},
        {"AZ", {BonusCount::Once, 100, 0, 0}},
        {"BC", {BonusCount::EveryContact, 20, 0, 0}},
        {"CO", {BonusCount::None, 0, 5, 50}},
        {"CT", {BonusCount::Once, 100, 0, 0}},
        {"IA", {BonusCount::Once, 100, 0, 0}},
        {"IN", {BonusCount::Once, 50, 0, 0}},
        {"KS", {BonusCount::EachEntry, 100, 0, 0}},
        {"KY", {BonusCount::Once, 500, 10, 1000}},
        {"LA", {BonusCount::Once, 100, 0, 0}},
        {"MCC", {BonusCount::ModeBandSlots, 100, 0, 0}},
        {"MD", {BonusCount::EachEntry, 50, 0, 0}},
        {"MO", {BonusCount::Once, 100, 0, 0}},
        {"NC", {BonusCount::NcTiers, 0, 0, 0}},
        {"NJ", {BonusCount::Once, 100, 0, 0}},
        {"NM", {BonusCount::None, 0, 15, 5000}},
        {"PA", {BonusCount::EveryContact, 200, 10, 500}},
        {"TN", {BonusCount::EveryContact, 100, 10, 500}},
        {"TX", {BonusCount::None, 0, 5, 1000}},
        {"VA", {BonusCount::Once, 500, 1, 100}},
        {"WA", {BonusCount::ModeSlots, 500, 0, 0}},
        {"WI", {BonusCount::None, 0, 12, 500}},
        {"WV", {BonusCount::WvSlots, 100, 0, 0}},
    };
    for (const Row& row : rows)
        if (party == QLatin1String(row.party)) return row.rule;
    // The default members apply: no list, no points and no rover bonus.
    return {};
}

// Follows the counting column alone, so TX, with only a rover bonus, has no list setting.
QString BonusCallsSetting(const QString& party) {
    if (BonusRuleOf(party).count == BonusCount::None) return QString();
    return QStringLiteral("QSO Party Bonus Calls ") + party;
}

std::vector<BonusSlot> BonusSlots(BonusCount count) {
    // The mode classes of the counting queries.
    constexpr int cw = 1, phone = 2, rttyOrPsk = 5;
    std::vector<BonusSlot> chosen;
    if (count == BonusCount::ModeBandSlots) {
        // Each frequency only has to fall inside its band. Eight bands in two modes make 16 slots,
        // so one listed call can bring up to 1600 points at 100 each.
        for (double kHz : {1801.0, 3501.0, 7001.0, 14001.0, 21001.0, 28001.0, 50001.0, 144001.0}) {
            chosen.push_back({cw, kHz});
            chosen.push_back({phone, kHz});
        }
    } else if (count == BonusCount::ModeSlots) {
        chosen = {{cw, 0}, {phone, 0}, {rttyOrPsk, 0}};
    } else if (count == BonusCount::WvSlots) {
        // Three modes on five bands make 15 slots; with one contact counted in each, the bonus
        // cannot pass 1500.
        for (int mode : {cw, phone, rttyOrPsk})
            for (double kHz : {3501.0, 7001.0, 14001.0, 21001.0, 28001.0}) chosen.push_back({mode, kHz});
    }
    // Empty for the other ways of counting, which the rules class answers without slots.
    return chosen;
}

// Used twice, for the listed calls and for the two counties, and the results are added: one call
// and both counties give 50 + 150 = 200.
int NcTierPoints(int worked) {
    if (worked <= 0) return 0;
    return worked == 1 ? 50 : 150;
}

// The columns are written in the order given here, so moving one changes the line. CO, MN and NM
// take the first word of the received exchange; the other layouts take the last.
std::vector<CabColumn> CabrilloLayout(const QString& party) {
    using F = CabField;
    if (QsoPartyTablesIn(party, {"AL", "AR", "BC", "CT", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "IN7QPNE",
                                 "KS", "KY", "LA", "MARAC", "MCC", "ME", "MS", "MT", "ND", "NE", "NEWE", "NH", "NJ",
                                 "NV", "NY", "OK", "ON", "SC", "SD", "TN", "TX", "VT", "WA", "WV", "7QP"}))
        return {{F::MyCall, 13}, {F::SNT, 3}, {F::Location, 6}, {F::Call, 13}, {F::RCV, 3}, {F::RcvdLast, 10}};
    if (party == QLatin1String("NC"))
        return {{F::MyCall, 13}, {F::Location, 6}, {F::Call, 13}, {F::RcvdLast, 10}};
    if (party == QLatin1String("WI"))
        return {{F::MyCall, 17}, {F::Location, 6}, {F::Call, 17}, {F::RcvdLast, 6}};
    if (QsoPartyTablesIn(party, {"AZ", "CA", "MAQP", "MI", "OH", "PA", "VA"}))
        return {{F::MyCall, 13}, {F::SentNR, 0}, {F::Location, 5}, {F::Call, 13}, {F::NR, 0}, {F::RcvdLast, 5}};
    if (party == QLatin1String("MO"))
        return {{F::MyCall, 13}, {F::SNT, 3},  {F::SentNR, 0}, {F::Location, 5},
                {F::Call, 13},   {F::RCV, 3},  {F::NR, 0},     {F::RcvdLast, 5}};
    if (party == QLatin1String("MD"))
        return {{F::MyCall, 13}, {F::SentFirst, 6}, {F::Location, 5}, {F::Call, 13}, {F::Name, 6}, {F::RcvdLast, 5}};
    if (party == QLatin1String("CO") || party == QLatin1String("MN"))
        return {{F::MyCall, 13}, {F::SentFirst, 10}, {F::Location, 5}, {F::Call, 13}, {F::Name, 10}, {F::RcvdFirst, 5}};
    if (party == QLatin1String("NM"))
        return {{F::MyCall, 10}, {F::SentFirst, 10}, {F::Location, 3}, {F::Call, 10}, {F::Name, 10}, {F::RcvdFirst, 3}};
    return {};
}

// Derived from the layout, so giving a party columns is enough to switch it to its own line.
int CabrilloFormat(const QString& party) { return CabrilloLayout(party).empty() ? 1 : 99; }

int MultPer(const QString& party, bool inState) {
    if (QsoPartyTablesIn(party, {"ON", "TN"})) return 1;
    if (QsoPartyTablesIn(party, {"AL", "CO", "FL", "GA", "ID", "IN", "IN7QPNE", "MARAC", "MI", "MT", "OH", "OR", "SC",
                                 "VT"}))
        return 2;
    // AZ and HI alone depend on the entry's side: AZ counts per mode inside and per band and mode
    // outside, HI once inside and per band outside.
    if (party == QLatin1String("AZ")) return inState ? 2 : 3;
    if (party == QLatin1String("HI")) return inState ? 4 : 1;
    if (QsoPartyTablesIn(party, {"BC", "DE", "LA", "MCC", "ME"})) return 3;
    return 4;
}

// The clause written out here begins with " and ", so it has to follow an existing condition. It
// names its modes one by one; a digital mode missing from it is not grouped with CW.
QString DigitalModeClause(const QString& party, const QString& mode) {
    if (QsoPartyTablesIn(party, {"AZ", "BC", "CO", "CT", "DE", "ID", "IN7QPNE", "KS", "KY", "MS", "MT", "NC", "ND",
                                 "NE", "NM", "NY", "SD", "TN", "TX", "VA", "WV", "7QP"}))
        return RulesKit::DigitalGroupClause(mode);
    if (QsoPartyTablesIn(party, {"GA", "IA", "IL", "LA", "MD", "MN", "NEWE", "NH", "OK", "SC"}))
        return QStringLiteral(" and (Mode = 'CW' or Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or "
                              "Mode = 'PSK125')");
    return QString();
}

}  // namespace QsoPartyTables
