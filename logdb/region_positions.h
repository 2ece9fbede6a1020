#pragma once
// Representative points of US states, Canadian provinces, ARRL and RAC sections, Russian
// oblasts and Australian states, for bearing and distance to the large countries.
// Latitudes are north positive and longitudes west positive (Russia and Australia have
// negative longitudes). An unknown position is latitude 180 with longitude 360.

#include <QString>

namespace TovoLoggerCommon {

inline constexpr double kUnknownLatitude = 180;
inline constexpr double kUnknownLongitude = 360;

// Section, state or province abbreviation (exact, at most 3 characters), else a call.
double LatFromSect(const QString& text);
double LongFromSect(const QString& text);
// Both at once.
void PositionFromSect(const QString& text, double* latitude, double* longitude);

// A call of the USA (by its area digit) or Canada (by its province).
double LatFromCallArea(const QString& call);
double LongFromCallArea(const QString& call);

// Oblast code, area digit, else a Russian call.
double LatFromOblast(const QString& text);
double LongFromOblast(const QString& text);
double LatFromOblastOfCall(const QString& call);
double LongFromOblastOfCall(const QString& call);

// Australian state (its capital), else an Australian call.
double LatFromVKState(const QString& text);
double LongFromVKState(const QString& text);
double VKLatFromCall(const QString& call);
double VKLongFromCall(const QString& call);

// The Australian state of a call by the area digit of its WPX prefix, empty when none.
QString VKStateFromCall(const QString& call);

}  // namespace TovoLoggerCommon
