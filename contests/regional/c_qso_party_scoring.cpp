// The QSO parties' points, bonus stations, multipliers, Cabrillo QSO line and log columns. The
// parties' figures are the tables of c_qso_party_points_tables.cpp; what needs the log, the
// county lists or the own station is read here.

#include "contests/regional/c_qso_party.h"

#include <QStringList>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/regional/c_qso_party_points_tables.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/log_queries.h"
#include "logdb/packet_spot.h"
#include "radio/cw/cw_timing.h"

using namespace RulesKit;

namespace {

bool QsoPartyScoreIn(const QString& text, std::initializer_list<const char*> set) {
    for (const char* one : set)
        if (text == QLatin1String(one)) return true;
    return false;
}

// The object has been worked before under the party's dupe rule.
bool QsoPartyScoreIsDupe(ContactFields& object) {
    if (auto* contact = dynamic_cast<Contact*>(&object)) return contact->IsDupe();
    if (auto* spot = dynamic_cast<PacketSpot*>(&object)) return spot->IsDupe();
    return false;
}

// "Column <> 'value'", the value quoted safely.
QString QsoPartyScoreNotEquals(const QString& column, const QString& value) {
    return column + QStringLiteral(" <> ") + DBInterface::SqlText(value);
}

// The rows that hold the county and are no country of the same name.
QString QsoPartyScoreCounty(const QString& county) {
    return Equals(QStringLiteral("Exchange1"), county) + QStringLiteral(" and ") +
           QsoPartyScoreNotEquals(QStringLiteral("CountryPrefix"), county);
}

// The calls of a comma-separated list, upper case, blanks around them dropped.
QStringList QsoPartyScoreCalls(const QString& list) {
    QStringList calls;
    for (const QString& one : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString call = one.trimmed().toUpper();
        if (!call.isEmpty()) calls << call;
    }
    return calls;
}

}  // namespace

// ================================================================ points

CQSOPartyNR::ModeClass CQSOPartyNR::ModeClassOf(const QString& mode) {
    switch (QsoPartyTables::ModeClassOf(mode)) {
    case QsoPartyTables::ModeClass::Phone:
        return ModeClass::Phone;
    case QsoPartyTables::ModeClass::CW:
        return ModeClass::Cw;
    case QsoPartyTables::ModeClass::Digital:
        break;
    }
    return ModeClass::Digital;
}

int CQSOPartyNR::SpecialPoints(Contact& contact) {
    const QString party = Party();
    const QString setting = QsoPartyTables::SpecialCallsSetting(party);
    if (setting.isEmpty()) return 0;
    const QStringList calls = QsoPartyScoreCalls(CommonWithVemb::GetSetting(setting, QString()));
    return QsoPartyTables::SpecialPoints(party, contact.CallSign(), contact.Mode(), calls);
}

int CQSOPartyNR::ComputePoints(Contact& contact) {
    const int special = SpecialPoints(contact);
    if (special > 0) return special;
    // A missing serial number does not cost the points; a missing exchange does.
    if (QsoErrorString(contact).contains(QLatin1String("Exchange"))) return 0;
    return PartyPoints(contact);
}

int CQSOPartyNR::PartyPoints(Contact& contact) {
    const QString party = Party();
    const QString exchange = contact.Exchange1();
    // Maine looks its county up: a run of contacts with one exchange asks the list once.
    if (party == QLatin1String("ME") && !m_meExchange.isEmpty() && exchange == m_meExchange) return m_mePoints;
    ContestPlugInAPI& api = Api();
    QsoPartyTables::PointInputs in;
    in.party = party;
    in.mode = contact.Mode();
    in.call = contact.CallSign();
    in.exchange1 = exchange;
    in.name = contact.name();
    in.kHz = contact.Freq();
    in.power = api.ContestPower();
    in.ownCountry = MyCountryPrefix();
    in.contactCountry = contact.CountryPrefix();
    in.roverLog = api.IsRoverMode();
    in.isCounty = [this, &contact](const QString& text) { return !CountyKeyOf(contact, text).isEmpty(); };
    const int points = QsoPartyTables::ContactPoints(in);
    if (party == QLatin1String("ME")) {
        m_meExchange = exchange;
        m_mePoints = points;
    }
    return points;
}

// ================================================================ bonus stations

QString CQSOPartyNR::DefaultBonusStationCalls() const {
    const QString setting = QsoPartyTables::BonusCallsSetting(Party());
    if (setting.isEmpty()) return QString();
    return QsoPartyScoreCalls(CommonWithVemb::GetSetting(setting, QString())).join(QStringLiteral(", "));
}

int CQSOPartyNR::BonusPoints() {
    using QsoPartyTables::BonusCount;
    const QsoPartyTables::BonusRule rule = QsoPartyTables::BonusRuleOf(Party());
    int bonus = 0;
    if (rule.count != BonusCount::None) {
        if (gBonusStationCalls.trimmed().isEmpty()) gBonusStationCalls = DefaultBonusStationCalls();
        const QString calls = QsoPartyScoreCalls(gBonusStationCalls).join(QLatin1Char(','));
        constexpr int anyMode = DBInterface::kAnyMode;
        int qsos = 0;
        switch (rule.count) {
        case BonusCount::EveryContact:
            qsos = DBInterface::CountQSOsWithCalls(calls, anyMode, 0, 0, 0);
            bonus = qsos * rule.points;
            break;
        case BonusCount::Once:
            qsos = DBInterface::CountQSOsWithCalls(calls, anyMode, 1, 0, 0);
            bonus = qsos * rule.points;
            break;
        case BonusCount::EachEntry:
            qsos = DBInterface::CountQSOsWithCalls(calls, anyMode, 0, 0, 1);
            bonus = qsos * rule.points;
            break;
        case BonusCount::ModeBandSlots:
            // Each listed call once in each slot.
            for (const QsoPartyTables::BonusSlot& slot : QsoPartyTables::BonusSlots(rule.count))
                qsos += DBInterface::CountQSOsWithCalls(calls, slot.modeClass, 0, slot.kHz, 1);
            bonus = qsos * rule.points;
            break;
        case BonusCount::ModeSlots:
        case BonusCount::WvSlots:
            // One contact with any listed call in each slot.
            for (const QsoPartyTables::BonusSlot& slot : QsoPartyTables::BonusSlots(rule.count))
                qsos += DBInterface::CountQSOsWithCalls(calls, slot.modeClass, 1, slot.kHz, 0);
            bonus = qsos * rule.points;
            break;
        case BonusCount::NcTiers: {
            qsos = DBInterface::CountQSOsWithCalls(calls, anyMode, 0, 0, 1);
            const int counties =
                DBInterface::CountQSOsWithExchange1(QsoPartyTables::kNcBonusCounties, anyMode, 0, 0, 1);
            bonus = QsoPartyTables::NcTierPoints(qsos) + QsoPartyTables::NcTierPoints(counties);
            // The score summary prints the count under the bonus-station calls: the count of
            // contacts with those calls, not the one of the two counties.
            break;
        }
        case BonusCount::None:
            break;
        }
        gBonusStationQsos = qsos;
    }
    if (rule.roverMinimum > 0 && Api().IsRoverMode())
        bonus += DBInterface::CountRoverLocations(rule.roverMinimum) * rule.roverPoints;
    gBonusPoints = bonus;
    if (!gBonusCallsShown && !gBonusStationCalls.isEmpty()) {
        // Set first: a score asked for while the box is up shows no second one.
        gBonusCallsShown = true;
        CurrentBonusStationCalls();
    }
    return bonus;
}

// ================================================================ multipliers

QString CQSOPartyNR::MultSqlString(ContactFields& object) {
    const QString party = Party();
    auto* contact = dynamic_cast<Contact*>(&object);
    // 1. A dupe, or a contact whose exchange is wrong.
    if (QsoPartyScoreIsDupe(object)) return kExit;
    if (contact && QsoErrorString(*contact).contains(QLatin1String("Exchange"))) return kExit;
    const bool inState = MyStateContest();
    const QString county = FirstCounty(object.Exchange1());
    const QString key = CountyKeyOf(object, county);
    const QString prefix = object.CountryPrefix();

    // 2. Whether this entry has already counted what the contact would count: its own state
    // (through its first county), or for the multi-state parties the contact's state.
    bool counted = true;
    if (inState && QsoPartyScoreIn(party, {"AL", "AZ", "CA", "CT", "DE", "FL", "GA", "KS", "SC"}))
        counted = !DBInterface::IsNewSectMult(object, party, QString(), QString());
    else if (inState && QsoPartyScoreIn(party, {"NEWE", "7QP"}))
        counted = !DBInterface::IsNewSectMult(object, object.Sect(), QString(), QString());

    const bool countyMult = IsCountyAMult();
    // 3. An out-of-state entry counts only counties.
    if (key.isEmpty() && countyMult && !inState) return kExit;
    // 4. A county of the own state, which counted already.
    if (!key.isEmpty() && counted && !countyMult) {
        FixPortableCountry(object);
        return kExit;
    }
    const QString f1 = QsoPartyScoreCounty(county);
    const QString f2 = Equals(QStringLiteral("Exchange1"), county);
    const QString fdx = QStringLiteral("sect = 'DX'");
    const QString fcp = Equals(QStringLiteral("CountryPrefix"), prefix);
    const bool noStation = key.isEmpty() && !IsUSVEStation(object);

    QString result;
    if (QsoPartyScoreIn(party, {"AL", "BC", "CA", "GA", "IA", "IN", "IN7QPNE", "MI", "MT", "ND", "NY", "SC", "WI"})) {
        // 5.
        if (noStation) return kExit;
        result = counted ? f1 : f2;
    } else if (QsoPartyScoreIn(party, {"AR", "KS", "MN", "MO", "NC", "NH", "OH"})) {
        result = noStation ? fdx : f1;
    } else if (party == QLatin1String("PA")) {
        result = noStation && !QsoPartyScoreIn(prefix, {"KP2", "KP4"}) ? fdx : f1;
    } else if (party == QLatin1String("NJ")) {
        if (noStation) {
            result = fdx;
        } else if (object.Sect() != QLatin1String("NJ")) {
            // Counties of other states count by their state, the first two characters.
            const QString state = county.left(2);
            result = QStringLiteral("LEFT(Exchange1, 2) = ") + DBInterface::SqlText(state) + QStringLiteral(" and ") +
                     QsoPartyScoreNotEquals(QStringLiteral("CountryPrefix"), state);
        } else {
            result = f1;
        }
    } else if (party == QLatin1String("MCC")) {
        result = noStation && !QsoPartyScoreIn(prefix, {"CY0", "CY9"}) ? fcp : f1;
    } else if (party == QLatin1String("MARAC")) {
        if (key.isEmpty() && !IsUSStation(object)) return kExit;
        result = f1;
    } else if (!key.isEmpty() || IsUSVEStation(object)) {
        FixPortableCountry(object);
        result = counted ? f1 : f2;
    } else {
        // A DX station: 7QP counts ten countries, IL five.
        const int cap = party == QLatin1String("7QP") ? 10 : party == QLatin1String("IL") ? 5 : 0;
        if (cap > 0) {
            const QDateTime at = object.Timestamp().isValid() ? object.Timestamp() : CW::UtcNow();
            if (DBInterface::CountDXCountriesBefore(at) >= cap) return kExit;
        }
        result = fcp;
    }
    // 7. The Mid-Atlantic party counts DX countries apart from the states of the same name.
    if (party == QLatin1String("MAQP") && inState) {
        const QString sect = object.Sect();
        result = Equals(QStringLiteral("Sect"), sect) +
                 (prefix == sect ? QStringLiteral(" and exchange1 = 'DX'") : QStringLiteral(" and exchange1 <> 'DX'"));
    }
    return result;
}

QString CQSOPartyNR::MultSqlString2(ContactFields& object) {
    if (!MyStateContest() || QsoPartyScoreIsDupe(object)) return kExit;
    const QString party = Party();
    const QString county = FirstCounty(object.Exchange1());
    const QString key = CountyKeyOf(object, county);
    if (party == QLatin1String("MAQP")) {
        const QString misc = object.MiscText();
        if (misc.isEmpty()) return kExit;
        return Equals(QStringLiteral("MiscText"), misc) + QStringLiteral(" and ") +
               QsoPartyScoreNotEquals(QStringLiteral("CountryPrefix"), county);
    }
    if (party == QLatin1String("BC")) {
        if (county.size() < 3 || object.CountryPrefix() == kUSA) return kExit;
        if (!key.isEmpty() && DBInterface::IsNewSectMult(object, party, QString(), QString()))
            return QStringLiteral("Sect = 'BC'");
        return kExit;
    }
    // The own state once more, through the first county of the party worked.
    if (QsoPartyScoreIn(party, {"CO", "HI", "IA", "IL", "KY", "MT", "NM", "NY", "OK", "SC", "SD", "VT", "WI", "WV"})) {
        if (county.size() >= 3 && !key.isEmpty() && DBInterface::IsNewSectMult(object, party, QString(), QString()))
            return Equals(QStringLiteral("Sect"), party);
        return kExit;
    }
    if (party == QLatin1String("ME")) {
        if (county.size() == 3 && !key.isEmpty() && DBInterface::IsNewSectMult(object, party, QString(), QString()))
            return QStringLiteral("Sect = 'ME'");
        return kExit;
    }
    if (party == QLatin1String("PA")) {
        // Pennsylvania's two ARRL sections.
        const QString sect = object.Sect();
        if (county.size() >= 3 && !key.isEmpty() && !sect.isEmpty()) return Equals(QStringLiteral("Sect"), sect);
        return kExit;
    }
    return kExit;
}

int CQSOPartyNR::IsMultPer(int) { return QsoPartyTables::MultPer(Party(), MyStateContest()); }

QString CQSOPartyNR::DigitalModeSqlString(ContactFields& contact) {
    return QsoPartyTables::DigitalModeClause(Party(), contact.Mode());
}

// ================================================================ Cabrillo line and log columns

int CQSOPartyNR::CabrilloFormat() { return QsoPartyTables::CabrilloFormat(Party()); }

QString CQSOPartyNR::CabrilloLocation(Contact& contact) {
    ContestPlugInAPI& api = Api();
    if (api.IsRoverMode()) return contact.RoverLocation();
    return TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" "));
}

QString CQSOPartyNR::CabrilloString(Contact& contact) {
    using QsoPartyTables::CabField;
    const std::vector<QsoPartyTables::CabColumn> layout = QsoPartyTables::CabrilloLayout(Party());
    if (layout.empty()) return QString();
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    const QString received = RcvdExch(contact);
    const QString blank = QStringLiteral(" ");
    QString text;
    for (const auto& column : layout) {
        QString value;
        switch (column.field) {
        case CabField::MyCall: value = api.MyCall(); break;
        case CabField::SNT: value = contact.SNT(); break;
        case CabField::Location: value = CabrilloLocation(contact); break;
        case CabField::Call: value = contact.CallSign(); break;
        case CabField::RCV: value = contact.RCV(); break;
        case CabField::RcvdLast: value = TovoLoggerCommon::TextFromLast(received, blank); break;
        case CabField::RcvdFirst: value = TovoLoggerCommon::TextBefore(received, blank); break;
        case CabField::SentFirst: value = TovoLoggerCommon::TextBefore(sent, blank); break;
        case CabField::Name: value = contact.name(); break;
        case CabField::SentNR:
            // Serial numbers keep all their digits and shift the rest of the line.
            text += Zeros(contact.SentNR(), 4) + blank;
            continue;
        case CabField::NR:
            text += Zeros(contact.NR(), 4) + blank;
            continue;
        }
        // A call longer than its column is written whole: a cut call names another station.
        const bool call = column.field == CabField::MyCall || column.field == CabField::Call;
        text += call ? ContestPlugInAPI::CallPad(value, column.width) : ContestPlugInAPI::StrPad(value, column.width);
    }
    // The transmitter follows the last field's blank.
    return text + TransmitterText(api, contact, TransmitterTail::NetworkedNr).mid(1);
}

void CQSOPartyNR::LogInfo(LogItems& items) {
    const QString party = Party();
    const bool inState = MyStateContest();
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    if (Api().IsRoverMode()) AddColumns(items, QStringLiteral("RoverLocation 1200"));
    if (IsRST()) AddColumns(items, QStringLiteral("SNT 500, RCV 500"));
    if (TovoLoggerCommon::IsMultiModeContest()) AddColumns(items, QStringLiteral("Mode 500"));
    if (IsNR()) AddColumns(items, QStringLiteral("SentNR 600, NR 600"));
    if (IsName())
        AddColumns(items, party == QLatin1String("MD") ? QStringLiteral("Name 700") : QStringLiteral("Name 1100"));
    AddColumns(items, QsoPartyScoreIn(party, {"MARAC", "NJ"}) ? QStringLiteral("Exchange1 1000")
                                                               : QStringLiteral("Exchange1 600"));
    if (inState && QsoPartyScoreIn(party, {"NEWE", "MAQP", "7QP"})) AddColumns(items, QStringLiteral("Sect 600"));
    AddColumns(items, QStringLiteral("IsMultiplier1 400"));
    if (Nummults() > 1) AddColumns(items, QStringLiteral("IsMultiplier2 500"));
    AddColumns(items, QStringLiteral("Points 500"));
    if (QsoPartyScoreIn(party, {"7QP", "IN", "NEWE"})) AddColumns(items, QStringLiteral("MiscText 800"));
    if (!QsoPartyScoreIn(party, {"AL", "BC", "CA", "GA", "HI", "IA", "IN", "IN7QPNE", "KS", "MARAC", "MI", "MN", "MO",
                                 "MT", "NJ", "NY", "OH", "OK", "PA", "SC", "WI"}))
        AddColumns(items, QStringLiteral("CountryPrefix 500"));
}
