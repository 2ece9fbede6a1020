#include "core/sun_times.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace TovoLoggerCommon {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// The Sun's centre this far below the horizon: its radius and the refraction at the horizon.
constexpr double kZenith = 90.833;

struct SolarState {
    double declination;   // degrees
    double equationOfTime;  // minutes
};

// Declination and equation of time at a Julian date.
SolarState SolarAt(double julianDate) {
    const double t = (julianDate - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(m * kDeg) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                     std::sin(2 * m * kDeg) * (0.019993 - 0.000101 * t) + std::sin(3 * m * kDeg) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(omega * kDeg);
    const double seconds = 21.448 - t * (46.815 + t * (0.00059 - t * 0.001813));
    const double epsilon = 23.0 + (26.0 + seconds / 60.0) / 60.0 + 0.00256 * std::cos(omega * kDeg);

    SolarState s{};
    s.declination = std::asin(std::sin(epsilon * kDeg) * std::sin(lambda * kDeg)) / kDeg;
    const double y = std::pow(std::tan(epsilon * kDeg / 2), 2);
    const double l0r = l0 * kDeg;
    const double mr = m * kDeg;
    const double eq = y * std::sin(2 * l0r) - 2 * e * std::sin(mr) + 4 * e * y * std::sin(mr) * std::cos(2 * l0r) -
                      0.5 * y * y * std::sin(4 * l0r) - 1.25 * e * e * std::sin(2 * mr);
    s.equationOfTime = 4 * eq / kDeg;
    return s;
}

// Minutes after 0h UTC of the event (rise or set) for the day that starts at julianDay0.
double EventMinutes(bool rise, double julianDay0, double latitude, double longitudeEast) {
    double minutes = 720.0 - 4.0 * longitudeEast;  // first guess: local noon
    for (int pass = 0; pass < 2; ++pass) {
        const SolarState s = SolarAt(julianDay0 + minutes / 1440.0);
        const double cosH = std::cos(kZenith * kDeg) / (std::cos(latitude * kDeg) * std::cos(s.declination * kDeg)) -
                            std::tan(latitude * kDeg) * std::tan(s.declination * kDeg);
        // Beyond the polar circles the Sun may neither rise nor set: the hour angle is then
        // half a day (always up) or none (always down).
        const double h = std::acos(std::clamp(cosH, -1.0, 1.0)) / kDeg;
        minutes = 720.0 - 4.0 * (longitudeEast + (rise ? h : -h)) - s.equationOfTime;
    }
    return minutes;
}

double UtcHoursOfDay(double minutes) {
    double hours = std::fmod(minutes / 60.0, 24.0);
    if (hours < 0) hours += 24.0;
    if (hours >= 24.0) hours = 0;
    return hours;
}

}  // namespace

void SunCalcs(int year, int month, int day, double latitude, double longitudeEast, double& sunrise,
              double& sunset) {
    // Julian date at 0h UTC (QDate counts Julian days from noon).
    const double jd0 = static_cast<double>(QDate(year, month, day).toJulianDay()) - 0.5;
    latitude = std::clamp(latitude, -89.99, 89.99);
    sunrise = UtcHoursOfDay(EventMinutes(true, jd0, latitude, longitudeEast));
    sunset = UtcHoursOfDay(EventMinutes(false, jd0, latitude, longitudeEast));
}

}  // namespace TovoLoggerCommon
