#include "core/day_number.h"

#include <cmath>

namespace DayNumber {

namespace {
constexpr qint64 kMsPerDay = 86400000;
const QDate kEpoch(1899, 12, 30);
}  // namespace

QDateTime Zero() { return QDateTime(kEpoch, QTime(0, 0), Qt::UTC); }

double FromDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return 0.0;
    const qint64 days = kEpoch.daysTo(dt.date());
    const double fraction = dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
    // Before the epoch the whole days run backwards but the fraction still runs forwards.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime ToDateTime(double days) {
    if (!std::isfinite(days)) return Zero();
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    if (ms >= kMsPerDay) {  // rounding reached the next midnight
        ms -= kMsPerDay;
        whole += days >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

double TimeFraction(const QDateTime& dt) {
    return dt.isValid() ? dt.time().msecsSinceStartOfDay() / double(kMsPerDay) : 0.0;
}

}  // namespace DayNumber
