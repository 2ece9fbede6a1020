/*
 * Converts between Maidenhead locator texts and coordinates, and works out bearings and distances
 * on a sphere. GridBearing turns two locators into their centre points and hands these to
 * BearingBetween, which like DistanceBetween finishes through ArcCos. Nothing is kept between
 * calls. The two functions that read coordinates from a locator do not check its characters, so
 * typed text belongs through IsValidGridSquare or GridSquareError first.
 */
#include "core/grid_square.h"

#include <algorithm>
#include <cmath>

namespace TovoLoggerCommon {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kDegreesPerRadian = 57.29577951308238;
constexpr double kHalfCircumferenceKm = 20016;

double Radians(double degrees) { return degrees * kPi / 180; }

bool InRange(QChar c, char16_t low, char16_t high) { return c >= low && c <= high; }

// The value of a square digit; anything else counts as 0.
int DigitValue(QChar c) { return InRange(c, u'0', u'9') ? c.unicode() - u'0' : 0; }

// Needs an upper-case letter: A gives 0, R gives 17. Unlike DigitValue it has no fallback for
// other characters.
int LetterIndex(QChar c) { return c.unicode() - u'A'; }

}  // namespace

bool IsValidGridSquare(QString& grid, int length) {
    // The length test comes first because the fixed indexes below rely on it.
    if (grid.size() != length || (length != 4 && length != 6)) return false;
    grid = grid.toUpper();
    if (!InRange(grid[0], u'A', u'R') || !InRange(grid[1], u'A', u'R')) return false;
    // Square digits are digits: "FN.5" or "FN 1" is not a locator.
    if (!InRange(grid[2], u'0', u'9') || !InRange(grid[3], u'0', u'9')) return false;
    if (length == 6 && (!InRange(grid[4], u'A', u'X') || !InRange(grid[5], u'A', u'X')))
        return false;
    return true;
}

QString GridSquareError(const QString& grid, int length) {
    if (grid.size() != length) return QString::number(length) + QLatin1String(" char grid required.");
    const QString g = grid.toUpper();
    // The size test makes a missing character count as a wrong one: "FN3" with length 3 gets the
    // message about the 3rd and 4th characters.
    auto charIn = [&g](qsizetype i, char16_t low, char16_t high) {
        return i < g.size() && InRange(g[i], low, high);
    };
    if (!charIn(0, u'A', u'R') || !charIn(1, u'A', u'R')) return QStringLiteral("First two chars must be A-R");
    if (!charIn(2, u'0', u'9') || !charIn(3, u'0', u'9')) return QStringLiteral("3rd & 4th chars must be 0-9");
    if (length == 6 && (!charIn(4, u'A', u'X') || !charIn(5, u'A', u'X')))
        return QStringLiteral("5th & 6th chars must be a-x");
    return QString();
}

QString GridFromLatLong(double latitude, double longitude, GridRangeFault* fault) {
    GridRangeFault found = GridRangeFault::None;
    // Written as negated ranges so that NaN, which fails every comparison, is rejected too. With
    // both coordinates wrong, the latitude is the one reported.
    if (!(latitude >= -90 && latitude <= 90))
        found = GridRangeFault::Latitude;
    else if (!(longitude >= -180 && longitude <= 180))
        found = GridRangeFault::Longitude;
    if (fault) *fault = found;
    if (found != GridRangeFault::None) return QString();

    // East longitude in 20-degree fields counted from 180 W. Each index is kept inside the
    // grid, so 90 N and 180 E fall in field R, square 9, subsquare x.
    double a = -longitude / 20 + 9;
    const int b = std::min(static_cast<int>(std::floor(a)), 17);
    const int c = std::min(static_cast<int>(std::floor(latitude / 10 + 9)), 17);
    // The remainder within the field, in squares. For 41.7 N, 72.7 W, a is 5.365, so b is 5 (F)
    // and a becomes 3.65: square 3, then 0.65 * 24 gives subsquare 15 (p). With the latitude steps
    // the result is FN31pq.
    a = (a - b) * 10;
    const int d = std::min(static_cast<int>(std::floor(a)), 9);
    const double ePrime = (latitude / 10 + 9 - c) * 10;
    const int e = std::min(static_cast<int>(std::floor(ePrime)), 9);
    const int f = std::min(static_cast<int>(std::floor((a - d) * 24)), 23);
    const int g = std::min(static_cast<int>(std::floor((ePrime - e) * 24)), 23);

    QString grid(6, Qt::Uninitialized);
    grid[0] = QChar(u'A' + b);
    grid[1] = QChar(u'A' + c);
    grid[2] = QChar(u'0' + d);
    grid[3] = QChar(u'0' + e);
    grid[4] = QChar(u'a' + f);
    grid[5] = QChar(u'a' + g);
    return grid;
}

double LatFromGridSquare(const QString& grid) {
    const QString g = grid.trimmed().toUpper();
    if (g.size() <= 3) return 0;
    double v = LetterIndex(g[1]) * 10 + DigitValue(g[3]);
    // Adds half a cell to reach the centre. FN31 gives 131.5 - 90 = 41.5; FN31pq gives 131 + 16/24
    // + 1/48 - 90 = 41.6875.
    v += g.size() >= 6 ? LetterIndex(g[5]) / 24.0 + 1.0 / 48 : 0.5;
    return v - 90;
}

double LongFromGridSquare(const QString& grid) {
    const QString g = grid.trimmed().toUpper();
    if (g.size() <= 3) return 0;
    double v = LetterIndex(g[0]) * 20 + DigitValue(g[2]) * 2;
    v += g.size() >= 5 ? LetterIndex(g[4]) / 12.0 + 1.0 / 24 : 1.0;
    // The sum counts eastward from 180 W, so subtracting it from 180 gives the west-positive
    // value: FN31 sums to 107 and yields 73.
    return 180 - v;
}

float GridBearing(const QString& fromGrid, const QString& toGrid) {
    // Compares the texts exactly; the same locator in another letter case still gives 0, through
    // the equal coordinates in BearingBetween.
    if (fromGrid == toGrid) return 0;
    return static_cast<float>(BearingBetween(LatFromGridSquare(fromGrid), LongFromGridSquare(fromGrid),
                                             LatFromGridSquare(toGrid), LongFromGridSquare(toGrid)));
}

double ArcCos(double x) {
    const double square = 1 - x * x;
    double s = square >= 0 ? std::sqrt(square) : 0;
    // Keeps the division below finite at x = 1 or -1, so the result there is about 1e-8 away from
    // 0 or pi, not exact.
    if (s == 0) s = 1e-8;
    return std::atan(-x / s) + 2 * std::atan(1.0);
}

double DistanceBetween(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0;
    const double p1 = Radians(lat1), p2 = Radians(lat2);
    const double x = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(Radians(lon2 - lon1));
    // The angle as a share of a half circle: 90 degrees apart gives 10008 km.
    return kHalfCircumferenceKm * ArcCos(x) / kPi;
}

double BearingBetween(double lat1, double lon1, double lat2, double lon2) {
    // No direction leads from a point to itself, and every direction leads south from a
    // pole: the formula divides by zero there, so both give 0.
    if ((lat1 == lat2 && lon1 == lon2) || std::abs(lat1) >= 90) return 0;
    const double p1 = Radians(lat1), p2 = Radians(lat2);
    const double x = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(Radians(lon1 - lon2));
    if (x >= 1) return 0;  // the same point, written with another longitude (180 W = 180 E)
    const double d = ArcCos(x);
    // The cosine of the bearing. The early returns above keep cos(p1) and sin(d) from being zero
    // here.
    const double y = (std::sin(p2) - std::sin(p1) * std::cos(d)) / (std::sin(d) * std::cos(p1));
    // ArcCos covers 0 to 180 degrees only, so the side decides. Longitudes are west positive, so a
    // negative sine means point 2 lies to the east: from 0, 0 to 0, -90 gives 90, and to 0, 90
    // gives 270. Due north takes the other branch and comes out as practically 360.
    if (std::sin(Radians(lon2 - lon1)) < 0) return kDegreesPerRadian * ArcCos(y);
    return kDegreesPerRadian * (kTwoPi - ArcCos(y));
}

}  // namespace TovoLoggerCommon
