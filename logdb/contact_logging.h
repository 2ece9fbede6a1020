#pragma once
// The life of a contact in the log: taken from a radio, logged as a new row, opened for
// editing, deleted (first into the deleted contacts, log number -1, then for good), rescored
// and spotted. The members are Contact's own (logdb/contact.h); this header holds what they
// need of windows and of the network that are built elsewhere.

#include <QDateTime>
#include <QString>
#include <functional>

class Contact;

namespace ContactLoggingHooks {

// One spot for the spot list (and the network).
struct SpotRow {
    QString call;
    QString timeText;
    double kHz = 0;
    QString comment;
    double xmitKHz = 0;
    QString spotter;
    bool isWorked = false;
    bool flag1 = false;
    bool flag2 = false;
};
// Adds the spot to the spot list. Unset: there is no spot list.
inline std::function<void(const SpotRow& spot, Contact& contact)> AddSpotRow;

}  // namespace ContactLoggingHooks
