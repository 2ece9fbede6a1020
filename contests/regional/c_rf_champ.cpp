#include "contests/regional/c_rf_champ.h"

#include <QLineEdit>
#include <QMap>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// The countries of Russia as the country file names them.
bool RfChampIsRussianPrefix(const QString& prefix) {
    return prefix == QLatin1String("UA") || prefix == QLatin1String("UA2") || prefix == QLatin1String("UA9");
}

// The call-area digit a call signs from when it is not its home one: the single digit after a
// final "/" (RA3ABC/1, UA9ABC/3); "" for any other call.
QString RfChampSignedDistrict(const QString& call) {
    const qsizetype n = call.size();
    if (n >= 4 && call.at(n - 2) == QLatin1Char('/') && call.at(n - 1).isDigit()) return call.right(1);
    return QString();
}

// The oblasts the "OBLAST" list gives a call area: its digit with each letter after it.
QStringList RfChampDistrictOblasts(const QString& district) {
    QStringList oblasts;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const QString oblast = RussianOblasts::OblastFromList(district + QLatin1Char(letter));
        if (!oblast.isEmpty() && !oblasts.contains(oblast)) oblasts << oblast;
    }
    return oblasts;
}

// The oblast of a call by its first digit and the character after it. A call signing another
// call area ("/1") has the oblast of that area when the area holds only one (/2 Kaliningrad).
// Any other call holding "/" has one only when it is portable ("/P", "/M", "/A") without a
// second "/" before those letters: /MM or /QRP after the slash leaves it without an oblast.
QString RfChampOblastOfCall(const QString& call, bool portable) {
    if (const QString district = RfChampSignedDistrict(call); !district.isEmpty()) {
        const QStringList oblasts = RfChampDistrictOblasts(district);
        return oblasts.size() == 1 ? oblasts.first() : QString();
    }
    if (call.contains(QLatin1Char('/'))) {
        if (!portable) return QString();
        if (call.size() >= 4 && call.at(call.size() - 4) == QLatin1Char('/')) return QString();
    }
    return RussianOblasts::OblastFromList(call);
}

}  // namespace

void CRFChamp::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"RFCHAMPCW", "RFChamp CW", "RF-Champ-CW", "CW", 2, "Sect", "MiscText", "N/A", 2, 1, "2.0"},
                          {"RFCHAMPSSB", "RFChamp SSB", "RF-Champ-SSB", "SSB", 2, "Sect", "MiscText", "N/A", 2, 1, "2.0"},
                      });
}

bool CRFChamp::IsPortable1(ContactFields& contact) const { return RulesKit::IsPortable1(contact); }

bool CRFChamp::IsMePortable1() const { return RussianOblasts::IsPortableCall(Api().MyCall()); }

bool CRFChamp::IsWorkable(ContactFields& contact) { return RfChampIsRussianPrefix(RulesKit::LandCountryPrefix(contact)); }

int CRFChamp::RFZoneForObl(const QString& oblast) {
    static const QMap<QString, int> zones = [] {
        const char* const rows[] = {
            "SP LO KL AR NO VO NV PS MU AN FJ MV KA",
            "MA MO OR LP TV VR SM YR KS TL TB RA NN IV VL KU KG BR BO VG SA PE SR UL KI TA MR MD UD CU KR KC ST KM SO "
            "RO CN IN AO DA KB AD",
            "CB SV PM KP TN KN OB BA KO",
            "TO HM YN OM NS KE AL GA KK HA TU",
            "TM EV BU IR ZK UO AB",
            "AM HK EA SL PK YA",
            "MG CK KY KT",
        };
        QMap<QString, int> map;
        for (int zone = 1; zone <= 7; ++zone)
            for (const QString& code : QString::fromLatin1(rows[zone - 1]).split(QLatin1Char(' ')))
                map.insert(code, zone);
        return map;
    }();
    return zones.value(oblast, 0);
}

int CRFChamp::ZonePairPoints(int ownZone, int workedZone) {
    static const int table[7][7] = {
        {11, 12, 13, 14, 16, 20, 25}, {12, 11, 12, 13, 15, 19, 23}, {13, 12, 11, 12, 14, 18, 21},
        {14, 13, 12, 11, 12, 15, 18}, {16, 15, 14, 12, 11, 12, 14}, {20, 19, 18, 15, 12, 11, 12},
        {25, 23, 21, 18, 14, 12, 11},
    };
    if (ownZone < 1 || ownZone > 7 || workedZone < 1 || workedZone > 7) return 0;
    return table[ownZone - 1][workedZone - 1];
}

QString CRFChamp::MyOblast() const {
    const QString call = MyCallSign();
    if (call.size() <= 2) return QString();
    return RfChampOblastOfCall(call, IsMePortable1());
}

int CRFChamp::ZoneOfCall(const QString& call, bool portable, const QString& sentExchange) {
    if (call.size() < 3) return 0;
    const QString district = RfChampSignedDistrict(call);
    if (district.isEmpty()) return RFZoneForObl(RfChampOblastOfCall(call, portable));
    QList<int> zones;
    for (const QString& oblast : RfChampDistrictOblasts(district))
        if (const int zone = RFZoneForObl(oblast); zone != 0 && !zones.contains(zone)) zones << zone;
    if (zones.size() == 1) return zones.first();
    // An area of several zones (9, 0): the zone the station sends, when it lies in the area.
    const int sent = !sentExchange.isEmpty() && sentExchange.at(0).isDigit() ? sentExchange.at(0).digitValue() : 0;
    return zones.contains(sent) ? sent : 0;
}

QString CRFChamp::MyCallSign() const { return gStation ? gStation->MyCall() : QString(); }

int CRFChamp::MyZone() { return ZoneOfCall(MyCallSign(), IsMePortable1(), Api().ContestSentExch()); }

QString CRFChamp::DefaultContestExchange(ContestInstance&) {
    // A station whose call does not tell its zone replaces the word with the zone it sends.
    const int zone = ZoneOfCall(MyCallSign(), IsMePortable1(), QString());
    return zone != 0 ? QString::number(zone) : QStringLiteral("Zone");
}

QString CRFChamp::OblastFor(ContactFields& contact) const {
    contact.SetSect(QString());
    const QString call = contact.CallSign();
    if (call.size() < 3) return QString();
    const QString oblast = RfChampOblastOfCall(call, IsPortable1(contact));
    if (!call.contains(QLatin1Char('/'))) contact.SetSect(oblast);
    return oblast;
}

void CRFChamp::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (text.size() > 1) contact.SetMiscText(text.left(1));
}

void CRFChamp::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (contact.CallSign().size() < 3) return;
    OblastFor(contact);
    const int zone = ZoneOfCall(contact.CallSign(), IsPortable1(contact), QString());
    if (zone == 0) return;
    FillIfEmpty(exchangeField, QString::number(zone));
    if (contact.MiscText().isEmpty()) contact.SetMiscText(QString::number(zone));
}

QString CRFChamp::MultSqlString(ContactFields& contact) {
    if (contact.CallSign().size() < 3) return kExit;
    if (contact.Sect().isEmpty()) contact.SetSect(OblastFor(contact));
    if (contact.Sect().isEmpty()) return kExit;
    if (!RfChampIsRussianPrefix(contact.CountryPrefix())) return kExit;
    return InSession(Equals(QStringLiteral("Sect"), contact.Sect()), contact);
}

QString CRFChamp::MultSqlString2(ContactFields& contact) {
    if (contact.CallSign().size() < 3) return kExit;
    // The call's own look-up: going through OblastFor would empty the Sect of a portable call
    // that the oblast test has just written, and the contact would score nothing. Only a zone
    // the call bears out is kept: a zone typed for a station that has none would count as
    // worked and take the next station's bonus.
    const int zone = ZoneOfCall(contact.CallSign(), IsPortable1(contact), contact.Exchange1());
    contact.SetMiscText(zone != 0 ? QString::number(zone) : QString());
    if (zone == 0 || !RfChampIsRussianPrefix(contact.CountryPrefix())) return kExit;
    return InSession(Equals(QStringLiteral("MiscText"), contact.MiscText()), contact);
}

int CRFChamp::ComputePoints(Contact& contact) {
    // A station signing another call area has no oblast but scores by its zone.
    if (contact.CallSign().size() < 3 || !IsWorkable(contact)) return 0;
    int points = 0;
    if (!contact.MiscText().isEmpty() && !contact.Exchange1().isEmpty())
        points = ZonePairPoints(MyZone(), WholeVal(contact.MiscText()));
    if (contact.IsMult()) points += 50;
    if (contact.IsMultZN()) points += 50;
    return points;
}

QString CRFChamp::QsoErrorString(Contact& contact) {
    if (!IsWorkable(contact)) return QStringLiteral("Only Russian Federation stations allowed");
    const QString exchange = contact.Exchange1();
    if (exchange.size() <= 1) return QStringLiteral("Missing Zone/Serial Number");
    if (!IsNumber(exchange.mid(1))) return QStringLiteral("Check RcvdNr !!!");
    if (exchange.size() > 5) return QStringLiteral("max. 5 characters - zone(1) + serial number(4) required!");
    if (exchange.size() < 4) return QStringLiteral("min. 4 characters - zone(1)+ serial number(3) required!");
    if (exchange.size() == 5 && WholeVal(exchange.mid(1)) > 3000) return QStringLiteral("Check RcvdNr : serial > 3000 ???");
    const QChar zone = exchange.at(0);
    if (zone < QLatin1Char('1') || zone > QLatin1Char('7')) return QStringLiteral("Zone number should be from 1 to 7!");
    contact.SetZN(zone.digitValue());
    return QString();
}

QString CRFChamp::SentExch(Contact& contact) { return Api().ContestSentExch() + Zeros(contact.SentNR(), 4); }

QString CRFChamp::RcvdExch(Contact& contact) { return contact.Sect() + Zeros(contact.NR(), 4); }

QString CRFChamp::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString exchange = contact.Exchange1();
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13) +
                   ContestPlugInAPI::StrPad(QString::number(MyZone()), 3) +
                   ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
                   ContestPlugInAPI::StrPad(exchange.left(1), 3);
    if (exchange.size() == 4) line += ContestPlugInAPI::StrPad(exchange.right(3), 6);
    else if (exchange.size() == 5) line += ContestPlugInAPI::StrPad(exchange.right(4), 6);
    return line;
}

void CRFChamp::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 1000, Exchange1Text 1000"));
    SetUpSessions(QStringLiteral("1700"), Hhmm{400});
}

void CRFChamp::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 600, Exchange1 600, Sect 600, MiscText 600, "
                                     "Points 700"));
}
