#pragma once
// Maidenhead locators and great-circle geometry. Angles are degrees; latitudes are north
// positive and longitudes west positive, as in the country file (Europe is negative).

#include <QString>

namespace TovoLoggerCommon {

// A locator of exactly `length` characters (4 or 6): field letters A-R, square digits,
// subsquare letters A-X. Past the length test the text is upper-cased in place.
bool IsValidGridSquare(QString& grid, int length);

// The error text for a wrong locator of `length` characters, empty when it is correct.
QString GridSquareError(const QString& grid, int length);

// Which coordinate GridFromLatLong found outside its range, so that the station dialog
// can mark that box (red) or clear both (white).
enum class GridRangeFault { None, Latitude, Longitude };

// The 6-character locator of a point, subsquare in lower case; empty when the latitude
// lies outside -90..90 or the longitude outside -180..180. The edges 90 N and 180 E lie
// in the last field, square and subsquare.
QString GridFromLatLong(double latitude, double longitude, GridRangeFault* fault = nullptr);

// The centre of a locator (of its subsquare when given); 0 for a text of 3 characters or
// fewer. The text is trimmed and upper-cased first.
double LatFromGridSquare(const QString& grid);
double LongFromGridSquare(const QString& grid);

// Initial bearing from one locator's centre to another's; 0 for equal texts.
float GridBearing(const QString& fromGrid, const QString& toGrid);

// Initial great-circle bearing from point 1 to point 2, 0 to 360 degrees. Where it is not
// defined (identical points, a start at a pole) the bearing is 0.
double BearingBetween(double lat1, double lon1, double lat2, double lon2);

// Great-circle distance in km; 0 for identical points, 20016 for antipodes.
double DistanceBetween(double lat1, double lon1, double lat2, double lon2);

// Arc cosine in radians that tolerates arguments just outside -1..1.
double ArcCos(double x);

}  // namespace TovoLoggerCommon
