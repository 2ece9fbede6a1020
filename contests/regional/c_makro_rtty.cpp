#include "contests/regional/c_makro_rtty.h"

#include <QLineEdit>
#include <cmath>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CMAKRORTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"MAKRORTTY", "MAKROTHEN RTTY", "MAKROTHEN-RTTY", "RTTY", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

int CMAKRORTTY::ComputePoints(Contact& contact) {
    // The contest counts squares: a six-character locator is its square, whenever the points
    // are worked out (before the check too).
    QString locator = contact.GridSquare().trimmed();
    if (locator.size() == 6 && Api().IsValidGrid(locator, 6)) contact.SetGridSquare(locator.left(4));
    // The own square is the one the log sends; the station's grid where the log sends none.
    QString ownSquare = Api().ContestSentExch().trimmed().left(4);
    if (!Api().IsValidGrid(ownSquare, 4)) ownSquare = Api().MyGridSquare().left(4);
    if (contact.GridSquare() == ownSquare) return 100;
    // Whole numbers round half to the even neighbour throughout.
    double d = std::nearbyint(contact.KMDistance(ownSquare));
    const double kHz = contact.Freq();
    if (kHz >= 1600 && kHz <= 2000)
        d = 0;
    else if (kHz >= 3500 && kHz <= 4000)
        d = 2 * d;
    else if (kHz >= 7000 && kHz <= 7500)
        d = std::nearbyint(1.5 * d);
    else if (!((kHz >= 14000 && kHz <= 14500) || (kHz >= 21000 && kHz <= 21500) || (kHz >= 28000 && kHz <= 29999)))
        return 0;
    // An odd distance goes up to the next even number, an even one stays.
    return int(std::nearbyint(d + 0.5));
}

QString CMAKRORTTY::SentExch(Contact&) { return Api().ContestSentExch().trimmed(); }

QString CMAKRORTTY::RcvdExch(Contact& contact) { return contact.GridSquare(); }

void CMAKRORTTY::SpacePressed(Contact&, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit* gridField) {
    if (!gridField) return;
    QString grid = gridField->text();
    if (grid.size() == 6 && Api().IsValidGrid(grid, 6)) gridField->setText(grid.left(4));
}

QString CMAKRORTTY::QsoErrorString(Contact& contact) {
    QString grid = contact.GridSquare().trimmed();
    // The contest counts squares: a six-character locator is its first four characters, as the
    // space bar already takes it.
    QString square = grid.left(4);
    if (grid.size() == 6 && Api().IsValidGrid(grid, 6) && Api().IsValidGrid(square, 4)) {
        contact.SetGridSquare(square);
        return QString();
    }
    if (grid.size() != 4 || !Api().IsValidGrid(grid, 4))
        return QStringLiteral("Four-character grid needed (AA00 - RR99), e.g. JO62");
    return QString();
}

QString CMAKRORTTY::DefaultContestExchange(ContestInstance&) {
    const QString own = Api().MyGridSquare();
    return own.isEmpty() ? QStringLiteral("4 digit Grid") : own.left(4).trimmed();
}

void CMAKRORTTY::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("GridSquareText 1000")); }

void CMAKRORTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, GridSquare 1000, Points 600"));
}
