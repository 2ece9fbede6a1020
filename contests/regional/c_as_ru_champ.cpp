/*
 * Rules for a contest whose exchange packs a coarse position into two or three digits: the first
 * is the latitude, the rest the longitude, both in tens of degrees. TensOfDegrees produces these
 * numbers for the default exchange as well as for the own side of the distance in ComputePoints,
 * so both round alike. QsoErrorString enforces the digit layout that ComputePoints takes apart.
 * The sent exchange holds the position before its first space, and the serial comes from each
 * contact.
 */
#include "contests/regional/c_as_ru_champ.h"

#include <QLineEdit>
#include <cmath>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

void CAsRuChamp::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ASRUCHAMP", "Asiatic Russia Championship", "AS-CHAMP", "BOTH", 3, "Sect", "MiscText", "N/A", 2, 1,
                        "3.0"}});
}

int CAsRuChamp::TensOfDegrees(double degrees) {
    // Halves go to the even neighbour: 45 degrees are 4, 55 are 6.
    const double tens = degrees / 10.0;
    // floor() keeps rest between 0 and 1 for southern latitudes too: -47 gives -5 and a rest of
    // 0.3, hence -5.
    const double down = std::floor(tens);
    const double rest = tens - down;
    if (rest > 0.5) return int(down) + 1;
    if (rest < 0.5) return int(down);
    return std::fmod(down, 2.0) == 0 ? int(down) : int(down) + 1;
}

bool CAsRuChamp::IsWorkable(ContactFields& contact) { return RulesKit::LandCountryPrefix(contact) == QLatin1String("UA9"); }

QString CAsRuChamp::DefaultContestExchange(ContestInstance&) {
    const double latitude = gStation ? gStation->Latitude() : 0;
    const double longitude = gStation ? gStation->Longitude() : 0;
    // A station at 56.3 north and 92.9 east gets "69 001", one at 104 east "610 001". The sign of
    // the longitude is dropped, so east and west read the same. The space matters: SentExch and
    // CabrilloString take what stands before it as the position.
    return QString::number(TensOfDegrees(latitude)) + QString::number(TensOfDegrees(std::fabs(longitude))) +
           QStringLiteral(" 001");
}

void CAsRuChamp::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (contact.CallSign().isEmpty() || !exchangeField) return;
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    // A call not logged before leaves the operator's typing alone.
    if (!logged.isEmpty()) exchangeField->setText(logged);
}

QString CAsRuChamp::SentExch(Contact& contact) {
    // With the sent exchange "69 001" and serial 12 this is "690012"; the "001" in the exchange is
    // not used.
    return TovoLoggerCommon::TextBefore(Api().ContestSentExch(), QStringLiteral(" ")) + Zeros(contact.SentNR(), 4);
}

QString CAsRuChamp::RcvdExch(Contact& contact) { return contact.Exchange1() + Zeros(contact.NR(), 4); }

// Adds the steps in latitude and longitude, then a bonus for the mode. From 6 and 9, a station
// sending "610" is 0 + 1 = 1 away: 11 points on CW, 6 on phone. The own side comes from the
// station data, not from the sent exchange. Without a serial or with a single digit the distance
// stays 0, but the bonus still counts.
int CAsRuChamp::ComputePoints(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (contact.CallSign().size() < 3 || exchange.isEmpty()) return 0;
    int distance = 0;
    if (contact.NR() != 0 && exchange.size() > 1) {
        const int workedLatitude = WholeVal(exchange.left(1));
        const int workedLongitude = WholeVal(exchange.mid(1));
        const int ownLatitude = TensOfDegrees(gStation ? gStation->Latitude() : 0);
        const int ownLongitude = TensOfDegrees(std::fabs(gStation ? gStation->Longitude() : 0));
        distance = std::abs(ownLatitude - workedLatitude) + std::abs(ownLongitude - workedLongitude);
    }
    const QString mode = contact.Mode();
    if (mode == QLatin1String("CW")) return distance + 10;
    // Covers SSB, USB and LSB alike; modes other than these and CW score the bare distance.
    if (mode.endsWith(QLatin1String("SB"))) return distance + 5;
    return distance;
}

QString CAsRuChamp::QsoErrorString(Contact& contact) {
    if (!IsWorkable(contact)) return QStringLiteral("Only Asiatic Russia stations allowed");
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty()) return QStringLiteral("Missing coordinates!");
    // A single character skips this test and gets the message about the minimum length below.
    if (exchange.size() > 1 && !IsNumber(exchange)) return QStringLiteral("Check Coordinates !");
    if (exchange.size() > 3) return QStringLiteral("Max. 3 digits for coordinates !");
    if (exchange.size() < 2) return QStringLiteral("Min. 2 digits for coordinates!");
    if (contact.NR() == 0) return QStringLiteral("Check RcvdNr !!!");
    return QString();
}

QString CAsRuChamp::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) +
           ContestPlugInAPI::StrPad(TovoLoggerCommon::TextBefore(api.ContestSentExch(), QStringLiteral(" ")), 3) +
           ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(contact.Exchange1(), 4) + ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 6);
}

void CAsRuChamp::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 1000, Exchange1Text 600, RcvNrText 800"));
    // The length is in hours and minutes: 300 means 3:00, not 300 minutes.
    SetUpSessions(QStringLiteral("1300"), Hhmm{300});
}

void CAsRuChamp::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 600, SentNR 600, Exchange1 600, NR 700, Points 700"));
}
