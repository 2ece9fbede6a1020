/*
 * Picks the field day rules from the own country prefix, which is asked of the plug-in API on each
 * call, so the class stores nothing about the country. ComputePoints goes through the groups of
 * own countries and returns from the branch that fits. HasMultipliers is the switch the other
 * methods share: the multiplier key, the total, its SQL form, the log columns and the printed
 * lines depend on it, so a log without multipliers shows none and scores its bare points. The
 * country lists are constants built on first use.
 */
#include "contests/regional/c_fd_reg1.h"

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"

using namespace RulesKit;

namespace {

// The last two characters are compared exactly and in upper case. A call ending in "/MM" or "/AM"
// fails here, because its last two characters are "MM" or "AM".
bool EndsPortable(const QString& call) {
    const QString two = call.right(2);
    return two == QLatin1String("/P") || two == QLatin1String("/M");
}

// Adds the two endings that EndsPortable misses. Rules that treat maritime and aeronautical
// mobiles as fixed must call EndsPortable instead.
bool EndsPortableOrMobile(const QString& call) {
    return EndsPortable(call) || IsMaritimeMobile(call) || IsAeroMobile(call);
}

// Four points for a European, six for anyone else when portable; two or three when not.
int PortableOrFixed(bool portable, bool europe) {
    if (portable) return europe ? 4 : 6;
    return europe ? 2 : 3;
}

}  // namespace

// Both contests run through this one class. IsQsoNumbersByBand and SpecialInstructions tell them
// apart by ContestName, so the key "FDREG1" must stay the same in all three places.
void CFdReg1::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"NRRLNFD", "NRRL Fieldday", "NRRL-FIELDDAY", "Both", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"},
                          {"FDREG1", "IARU Reg. 1 Fieldday", "FIELDDAY-REGION-1", "Both", 2, "CountryPrefix", "N/A", "N/A", 1,
                           1, "2.0"},
                      });
}

// LA, ON and PA are here but not in WAECountries; ScoreSummaryMultNames relies on that difference
// to choose its heading.
const QStringList& CFdReg1::MultiplierCountries() {
    static const QStringList list = {"DL", "F",  "LA", "ON",  "PA", "UA", "UA2", "UA9",
                                     "S5", "I",  "IT9", "IS", "IG9", "SV", "SV5", "SV9"};
    return list;
}

const QStringList& CFdReg1::BritishCountries() {
    static const QStringList list = {"G", "GM", "GW", "GI", "GD", "GJ", "GU"};
    return list;
}

const QStringList& CFdReg1::WAECountries() {
    static const QStringList list = {"F", "DL", "UA", "UA9", "UA2", "S5", "I", "IT9", "IS", "IG9", "SV", "SV5", "SV9"};
    return list;
}

// EI and HB have branches in ComputePoints but stand in neither list, so they are added by hand. A
// new branch there needs its prefix here or in one of the lists.
QStringList CFdReg1::RuledCountries() {
    return MultiplierCountries() + BritishCountries() + QStringList{"EI", "HB"};
}

QString CFdReg1::MyCountry() const { return Api().MyCountryPrefix(); }

bool CFdReg1::IAmPortable() const { return EndsPortableOrMobile(Api().MyCall()); }
bool CFdReg1::IsPortable1(const ContactFields& contact) { return EndsPortableOrMobile(contact.CallSign()); }
bool CFdReg1::IsPortable2(const ContactFields& contact) { return EndsPortable(contact.CallSign()); }

bool CFdReg1::IsIARUreg1(const ContactFields& contact) {
    const Country* country = contact.CountryObject();
    // With no country object the station counts as outside the region, which gives it 3 points in
    // a British SSB log.
    if (!country) return false;
    if (country->Continent() == QLatin1String("EU") || country->Continent() == QLatin1String("AF")) return true;
    return country->IARUZone() >= 17 && country->IARUZone() <= 39;
}

bool CFdReg1::IsSSB() const { return Api().ModeCategory() == QLatin1String("SSB"); }

// An own prefix "G" has multipliers in an SSB log and none in a CW log; "EI" and "HB" have none in
// either.
bool CFdReg1::HasMultipliers() const {
    const QString own = MyCountry();
    return MultiplierCountries().contains(own) || (BritishCountries().contains(own) && IsSSB());
}

int CFdReg1::IsMultPer(int) { return MyCountry() == QLatin1String("LA") ? 3 : 1; }

int CFdReg1::Nummults() { return HasMultipliers() ? 1 : 0; }

bool CFdReg1::UsesWAECountries() { return WAECountries().contains(MyCountry()); }

bool CFdReg1::IsQsoNumbersByBand() {
    // An NRRL log is numbered straight through, even for a Norwegian multi-multi station.
    if (ContestName() != QLatin1String("FDREG1")) return false;
    const QString own = MyCountry();
    return (own == QLatin1String("PA") || own == QLatin1String("LA")) && Api().IsMultiMulti();
}

QString CFdReg1::SpecialInstructions() {
    if (ContestName() != QLatin1String("FDREG1")) return QString();
    return QStringList{"This contest is only supported for:", "- Belgium", "- France", "- Germany", "- Great Britain",
                       "- Ireland (only CW)", "- Italy", "- Netherlands", "- Russia (european and asiatic)",
                       "- Slovenia", "- Switzerland"}
        .join(QStringLiteral("\r\n"));
}

QString CFdReg1::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4); }
QString CFdReg1::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4); }

// No own prefix fits two branches, so the order of the branches is free, but the order of the
// tests inside a branch is not.
int CFdReg1::ComputePoints(Contact& contact) {
    const QString own = MyCountry();
    const bool europe = ContinentOf(contact) == QLatin1String("EU");
    const bool portable = IsPortable1(contact);
    auto in = [&own](std::initializer_list<const char*> list) {
        for (const char* c : list)
            if (own == QLatin1String(c)) return true;
        return false;
    };
    if (in({"DL", "S5", "SV", "SV5", "SV9"})) {
        if (portable) return europe ? 4 : 6;
        // Two fixed stations score nothing in this group. Serial 0 still scores, in line with
        // QsoErrorString, which lets it pass within the own country; a negative serial gives 0.
        if (!IAmPortable() || contact.NR() < 0) return 0;
        return europe ? 2 : 3;
    }
    if (own == QLatin1String("EI")) return PortableOrFixed(IsPortable2(contact), europe);
    if (in({"F", "PA"})) return PortableOrFixed(portable, europe);
    if (BritishCountries().contains(own)) {
        if (IsSSB()) {
            // The region is tested before the portable ending, so a portable station outside the
            // region gets 3 points and not 5.
            if (!IsIARUreg1(contact)) return 3;
            return IsPortable2(contact) ? 5 : 2;
        }
        const int points = PortableOrFixed(IsPortable2(contact), europe);
        const double kHz = contact.Freq();
        // Frequencies are in kHz, and contacts from 28000 up or 2000 down count double. A portable
        // European on 1840 gives 4, then 8; on 7020 it stays 4.
        return kHz >= 28000 || kHz <= 2000 ? 2 * points : points;
    }
    if (own == QLatin1String("HB")) {
        if (portable) return 5;
        return europe ? 1 : 2;
    }
    // Compares with the own continent instead of with "EU", so an own station outside Europe gets
    // the lower value for its own continent.
    if (in({"I", "IT9", "IS", "IG9"})) return PortableOrFixed(portable, Api().IsSameContinent(contact));
    if (own == QLatin1String("ON")) {
        if (contact.CountryPrefix() == QLatin1String("ON")) return portable ? 10 : 1;
        return portable ? 4 : 2;
    }
    if (own == QLatin1String("LA")) {
        if (europe) return portable ? 3 : 1;
        return portable ? 4 : 2;
    }
    if (in({"UA", "UA9", "UA2"})) {
        if (portable) return 4;
        return Api().IsSameContinent(contact) ? 2 : 3;
    }
    // An own country without a branch scores 1 for each contact, wherever the other station is.
    return 1;
}

// An empty result accepts the contact. Only serial 0 is looked at further, and it passes just for
// the cases below.
QString CFdReg1::QsoErrorString(Contact& contact) {
    if (contact.NR() != 0) return QString();
    const QString own = MyCountry();
    const QString worked = contact.CountryPrefix();
    static const QStringList numberless = {"DL", "S5", "SV", "SV5", "SV9"};
    // The two prefixes must be equal: "SV" working "SV" may log 0, while "SV" working "SV5" still
    // needs a serial.
    if (own == worked && numberless.contains(own)) return QString();
    if (own == QLatin1String("HB") && worked == QLatin1String("HB") && !IsPortable1(contact)) return QString();
    return QStringLiteral("Missing/Invalid Serial Number");
}

QString CFdReg1::MultSqlString(ContactFields& contact) {
    if (!HasMultipliers()) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

ScoreValue CFdReg1::ComputeScore(int points, int mult1, int mult2, int mult3) {
    if (!HasMultipliers()) return points;
    // The operands are converted first, so the sum and the product are worked out as ScoreValue
    // and not as int. 300 points with 20 multipliers give 6000, and no multipliers give 0.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CFdReg1::ScoreSqlString() {
    // Only m1 appears because MultSqlString2 and MultSqlString3 give no key. A second multiplier
    // would have to be added here as well as in ComputeScore.
    return HasMultipliers() ? QStringLiteral("m1 * TotalPoints as TotalScore") : QStringLiteral("TotalPoints as TotalScore");
}

QString CFdReg1::ScoreSummaryMultNames() {
    const QString own = MyCountry();
    // This test must come first: every WAE country also passes HasMultipliers and would otherwise
    // be headed "DXC".
    if (WAECountries().contains(own)) return QStringLiteral("W/D");
    if (HasMultipliers()) return QStringLiteral("DXC");
    return QStringLiteral("Mlt");
}

void CFdReg1::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1100, Freq 900, Mode 600, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "CountryPrefix 500"));
    if (HasMultipliers()) AddColumns(items, QStringLiteral("IsMultiplier1 400"));
    AddColumns(items, QStringLiteral("Points 600"));
}

void CFdReg1::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, SntNrText 700, RCVText 600, RcvNrText 800"));
}

// The headings follow the same conditions as GenericPrintString, so a change to one column has to
// be made in both.
QString CFdReg1::GenericPrintStringHeader() {
    const QString head = QStringLiteral("Date     Time     Freq     Md   MyCall         Exch     Call              Exch     ");
    if (!HasMultipliers()) return head + QStringLiteral("Pts");
    QString text = head + QStringLiteral("Mult    Pts");
    if (MyCountry() == QLatin1String("LA") && Api().IsMultiOp()) text += QStringLiteral("  OpName");
    return text;
}

QString CFdReg1::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Takes five characters either way: 12 becomes two blanks and "012", 1234 becomes one blank
    // and "1234".
    auto number = [](int nr) { return nr < 1000 ? QStringLiteral("  ") + Zeros(nr, 3) : QLatin1Char(' ') + Zeros(nr, 4); };
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 2), 12);
    line += RightIn(contact.Mode(), 5);
    line += QStringLiteral("  ") + LeftIn(api.MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 5);
    line += number(contact.SentNR());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 5);
    line += number(contact.NR());
    if (HasMultipliers()) {
        const QString prefix = contact.IsMultiplier1() ? contact.CountryPrefix() : QString();
        // Fills the prefix up to six characters, or prints six blanks for a contact that is no
        // multiplier, so the points stay in their column.
        line += QStringLiteral("  ") + prefix + QString(qMax(0, 6 - int(prefix.left(6).size())), QLatin1Char(' '));
    }
    line += RightIn(QString::number(contact.Points()), 4);
    if (MyCountry() == QLatin1String("LA") && api.IsMultiOp()) line += QStringLiteral("   ") + contact.Operator();
    return line;
}
