#pragma once
// A refusal of a value that a list holds says how the list writes it: "Missing/Invalid HA
// county!" becomes "Missing/Invalid HA county! (county, two letters such as BA)". The rules
// look values up through ContestPlugInAPI::ValidateViaLookup, which tells this watch of each
// value its list does not hold; the refusal the rules then give gets the hint of that list.

#include <QString>

namespace ListHint {

// Notes a look-up in a list: found or not. Only a watch in force listens.
void NoteLookup(const QString& type, bool found);

// While it lives, the look-ups that fail are noted; the outermost watch in force listens.
class Watch {
public:
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    // The refusal with the hint of the last list that did not hold a value, when the refusal
    // names an invalid or missing value and the list was not answered since; else as it is.
    QString WithHint(const QString& refusal) const;

private:
    Watch* m_outer;
    QString m_failedType;
    friend void NoteLookup(const QString& type, bool found);
};

// "county, two letters such as BA": what the refusal names, how the list's entries are
// written and its first entry; "" for a list without entries.
QString Hint(const QString& refusal, const QString& type);

// What a refusal names: "Missing/Invalid HA county!" names a county, "Missing/Invalid
// Oblasts!!" an oblast; "" when it names no missing or invalid thing.
QString Named(const QString& refusal);

// The hint a refusal ends with ("" when none).
QString HintIn(const QString& refusal);

}  // namespace ListHint
