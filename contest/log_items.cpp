/*
 * Translates log column codes to their fixed names and back, and gives LogItems its search and
 * 1-based access. Bad codes give an empty name from LogItemName but an exception from
 * ItemNameText.
 */
#include "contest/log_items.h"

#include <array>

#include "core/errors.h"

namespace {
// The index is the LogItemCode value, so the order must follow the enum: entry 36 is "RCVText".
// Too few names would still compile and leave null pointers at the end.
constexpr std::array<const char*, kLogItemCodeCount> kNames = {
    "TS",          "Callsign",       "Freq",          "QSXFreq",        "Mode",          "ContestName",
    "SNT",         "RCV",            "CountryPrefix", "StationPrefix",  "QTH",           "Name",
    "Comment",     "NR",             "Sect",          "Prec",           "CK",            "ZN",
    "SentNR",      "Points",         "IsMultiplier1", "IsMultiplier2",  "Power",         "Band",
    "WPXPrefix",   "Exchange1",      "GridSquare",    "Operator",       "RadioNr",       "Run1Run2",
    "NetworkedCompNr", "Hold6",      "Hold7",         "Hold8",          "Hold9",         "Hold10",
    "RCVText",     "SNTText",        "SectionText",   "PowerText",      "NameText",      "CommentText",
    "CQZoneText",  "SntNrText",      "RcvNrText",     "Exchange1Text",  "SSExchange",    "GridSquareText",
    "IsMultiplier3", "MiscText",     "Continent",     "RoverLocation"};
}  // namespace

QString LogItemName(int code) {
    if (code < 0 || code >= kLogItemCodeCount) return QString();
    return QLatin1String(kNames[size_t(code)]);
}

int LogItemCodeOf(const QString& name) {
    for (int i = 0; i < kLogItemCodeCount; ++i)
        if (name == QLatin1String(kNames[size_t(i)])) return i;
    return -1;
}

// The overload by name passes -1 for an unknown name, which matches only an item that was added
// with code -1.
bool LogItems::Contains(LogItemCode code) const {
    for (const LogItem& item : m_items)
        if (item.Code() == static_cast<int>(code)) return true;
    return false;
}

QString LogItem::ItemNameText() const {
    if (m_code < 0 || m_code >= kLogItemCodeCount) throw SubscriptOutOfRangeError();
    return LogItemName(m_code);
}

const LogItem& LogItems::item(int position) const {
    // Position 1 is list index 0.
    if (position < 1 || position > Count()) throw SubscriptOutOfRangeError();
    return m_items.at(position - 1);
}

LogItem& LogItems::item(int position) {
    if (position < 1 || position > Count()) throw SubscriptOutOfRangeError();
    return m_items[position - 1];
}

// Later items move down one position, so remove several from the last to the first.
void LogItems::Remove(int position) {
    if (position < 1 || position > Count()) throw SubscriptOutOfRangeError();
    m_items.removeAt(position - 1);
}
