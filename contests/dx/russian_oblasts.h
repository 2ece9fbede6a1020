#pragma once
// What the Russian oblast contests share: whether a station counts as Russian, the oblast of a
// call by the "OBLAST" list (a call-area digit and the character after it), the rule that a
// station may be worked again only some minutes later, and the import of the fixed-column
// Cabrillo lines these contests write. The contests differ in small ways (which prefixes
// count, how an Antarctic base or a slashed call is read); each passes its own rules.

#include <QString>
#include <QStringList>

class Contact;
class ContactFields;
class QLineEdit;

namespace RussianOblasts {

// How a call holding "/" is read.
enum class SlashRule {
    // A portable call ("/P", "/M", "/A") or one ending in "/" and three characters ("/QRP") has
    // no oblast; any other slashed call ("/1") is read by its first digit.
    PortableHasNone,
    // Only a portable call keeps its oblast; any other slashed call, and one ending in "/" and
    // three characters, has none.
    OnlyPortableKeepsIt,
};

struct Rules {
    // The country-file prefixes of the countries that count as Russia.
    QStringList russianPrefixes;
    // Call beginnings that make a station Russian (the Antarctic bases' "R1AN", "RI1AN").
    QStringList antarcticCalls;
    // Call beginnings for which an "/ANT" ending makes a station Russian ("UA" ... "UI", "R").
    QStringList antSuffixCalls;
    // Call beginnings whose oblast is "AN".
    QStringList antarcticOblastCalls;
    // Whether a call of antSuffixCalls ending in "/ANT" has oblast "AN".
    bool antSuffixGivesAN = true;
    SlashRule slash = SlashRule::PortableHasNone;
    // A call shorter than this has no oblast (0: any length).
    int minimumLength = 0;
};

// The U-series beginnings, then "R": the calls whose "/ANT" ending is Antarctica.
const QStringList& USeriesAndR();
// The call's first two characters are one of UA ... UI.
bool IsUSeriesCall(const QString& call);
// The call ends in "/P", "/M" or "/A".
bool IsPortableCall(const QString& call);

// The station with this country prefix and call counts as Russian.
bool IsRussian(const Rules& rules, const QString& countryPrefix, const QString& call);
bool IsRussian(const Rules& rules, ContactFields& station);

// The oblast code of a Russian call: the fixed codes of Kaliningrad ("KA"), Malyj Vysotskij
// ("MV"), Franz Josef Land ("FJ") and the Antarctic bases ("AN"), else the "OBLAST" list's key
// for the call's first digit and the character after it; "" when nothing gives one. A call too
// short to hold "/" three characters from its end has no slash there.
QString OblastFor(const Rules& rules, const QString& countryPrefix, const QString& call);
QString OblastFor(const Rules& rules, ContactFields& station);
// The list's key for the call's first digit and the character after it; "" without a row.
QString OblastFromList(const QString& call);

// The call was logged on the contact's band less than the minutes before the contact's own
// time stamp (the current time while it has none); the contact's own row never counts.
bool WorkedWithinMinutes(Contact& contact, int minutes);
// The red status-bar text of the rule, without a beep, on the entry window that has the focus.
void ShowMinutesRule(const QString& text);

// A field of a Cabrillo line these contests write: the characters from the 1-based position
// on, at most `length`, trimmed; "" where the line is too short. Most write the sent exchange
// from 49 (6), the call from 56 (13) and the received exchange from 74 (6).
QString Column(const QString& line, int position, int length);
inline constexpr int kSentColumn = 49;
inline constexpr int kCallColumn = 56;
inline constexpr int kReceivedColumn = 74;
// The contact's call and Exchange1 from a line with the call and the received exchange at
// those positions; then Sect (asSect) or NR takes Exchange1.
void ReadReceivedColumns(const QString& line, Contact& contact, bool asSect, int callColumn = kCallColumn,
                         int receivedColumn = kReceivedColumn);

}  // namespace RussianOblasts
