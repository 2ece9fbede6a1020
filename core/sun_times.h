#pragma once
// Sunrise and sunset for a date and a place, after the NOAA solar equations (the Sun's
// declination and the equation of time, refined once at the moment of each event). Good to
// about a minute between the polar circles.

namespace TovoLoggerCommon {

// Sunrise and sunset in hours of the UTC day (0 to below 24) for the given date, latitude
// (degrees north) and longitude (degrees EAST, as the calculation is usually written).
// Where the Sun stays up all day the two times lie 24 hours apart around local noon (both
// then read as the same hour); where it stays down both are local noon.
void SunCalcs(int year, int month, int day, double latitude, double longitudeEast, double& sunrise,
              double& sunset);

}  // namespace TovoLoggerCommon
