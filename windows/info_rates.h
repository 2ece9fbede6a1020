#pragma once
// The figures of the info window's rates section, computed from the log: the rate over the
// last n contacts, the contacts of the last minutes, the hourly goal, the colours the boxes
// take against the goal, the band-change colours, the caption and the rules of the message
// list. The clock is passed in, so each figure is exact for a given moment.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace InfoRates {

// Box colours: reached, at least half way, and short or empty.
inline const QColor kGood(192, 255, 192);
inline const QColor kWarning(255, 255, 192);
inline const QColor kBad(255, 192, 192);

// Minute boundaries between a and b (b later: positive), as all minute gaps of the rates.
qint64 MinuteBoundaries(const QDateTime& a, const QDateTime& b);

// The rate (contacts per hour) over the last n contacts of the current log, up to now: the
// walk back ends at a break longer than the contest's minimum off time, and the rate is
// taken over at least one minute. Contacts of other computers (networked mode) and, in WAE,
// QTC rows do not count. 0 for an empty log.
double RateOfLastQsos(int n, const QDateTime& now);

// The counting contacts of the current log after now minus k minutes.
int QsosInLastMinutes(int k, const QDateTime& now);

// The contest day of now: 1 on the day the contest (as the rules place it) starts.
int ContestDayNumber(const QDateTime& now);

// The goal that applies at that hour code (day number * 100 + UTC hour): the latest goal
// row at or before it; nullopt when no row is that early.
std::optional<int> GoalAtOrBefore(int hourCode);

// A rate box's colour for its text against a target.
QColor RateBoxColour(const QString& value, int target);

// The band-change counter's colour for count against the limit max.
QColor BandChangesColour(int count, int max);

// The band timer: "mm:ss" left of the minimum time on the band (duration minutes) and its
// back colour, secondsOnBand after the last band change.
struct BandTimer {
    QString text;
    QColor colour;
};
BandTimer BandTimerFor(int durationMinutes, qint64 secondsOnBand);

// The window's caption: the own call and the exchange sent, a serial "001" replaced by the
// next number (nextNr) written as at least three digits, at most the last four.
QString CaptionText(const QString& myCall, bool rstContest, const QString& radioMode, const QString& sentExchange,
                    int nextNr);

// The messages the list leaves out: empty ones and propagation bulletins.
bool IsListedMessage(const QString& text);

}  // namespace InfoRates
