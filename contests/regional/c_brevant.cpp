/*
 * Scores 160 m contacts by distance and power. ComputePoints measures from the own grid to the
 * contact's, lets DistancePoints turn kilometres into points and weighs them by the power
 * category. QsoErrorString asks for a valid grid of four characters, on which the distance rests.
 */
#include "contests/regional/c_brevant.h"

#include <cmath>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CBrevant::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"BREVANT", "BREVANT 160", "BREVANT", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

QDateTime CBrevant::StartOfContest(const QDateTime& date) { return WeekendStart(date).addSecs(15 * 3600); }

QDateTime CBrevant::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(24 * 3600); }

// The band is compared in MHz.
bool CBrevant::IsWorkable(ContactFields& object) { return object.Band() < 3.5; }

int CBrevant::DistancePoints(double km) {
    // Whole kilometres first, a half to the even neighbour; then a point for each started 500 km.
    const double whole = std::nearbyint(km);
    // 0 to 499 km give 1 point and 500 already gives 2. As the rounding comes first, 499.4 km
    // stays at 1 while 499.5 becomes 500 and earns 2.
    return int(std::floor(whole / 500)) + 1;
}

int CBrevant::ComputePoints(Contact& contact) {
    const int points = DistancePoints(contact.KMDistance(Api().MyGridSquare()));
    const QString power = Api().PowerCategory();
    if (power == QLatin1String("HIGH")) return points;
    // Halves go to the even number: 3 points become 4.5 and then 4, 5 become 7.5 and then 8.
    if (power == QLatin1String("LOW")) return int(std::nearbyint(1.5 * points));
    if (power == QLatin1String("QRP")) return 3 * points;
    // A category other than these three scores nothing.
    return 0;
}

QString CBrevant::QsoErrorString(Contact& contact) {
    // A copy, so the check cannot alter the grid in the contact.
    QString grid = contact.GridSquare();
    if (!Api().IsValidGrid(grid, 4)) return QStringLiteral("Grid range is: AA00 - RR99");
    return QString();
}

QString CBrevant::DefaultContestExchange(ContestInstance&) {
    const QString own = Api().MyGridSquare();
    // Without an own grid the text is a prompt for the operator, not an exchange to send.
    if (own.isEmpty()) return QStringLiteral("4 digit Grid");
    return own.left(4).trimmed();
}

QString CBrevant::SentExch(Contact&) { return Api().ContestSentExch().trimmed(); }

QString CBrevant::RcvdExch(Contact& contact) { return contact.GridSquare(); }

void CBrevant::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("GridSquareText 900")); }

void CBrevant::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, GridSquare 1000, Points 600"));
}
