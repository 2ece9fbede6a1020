#pragma once
// Judges whether a typed call looks miscopied, by the operator's pattern file
// "callsign.pat": pairs of a message line and a pattern line; the first pattern that fits
// the call (with its band and mode) gives its message, none gives "OK".
//
// The pattern language, elements one after the other:
//   any other allowed character   that character
//   [members]  [!members]         one character that is (is not) a member; x-y is a range
//   :A :D :N                      one letter, digit, letter or digit
//   -A -D -N                      an optional one
//   +A +D +N                      one or more, as many as there are (nothing is given back)
//   *A *D *N                      none or more, as many as there are
// A pattern fits when it fits the beginning of the key: the call, "=", the band class
// (1.8 -> 1, 3.5 -> 2, 7 -> 3, 14 -> 4, 21 -> 5, 28 -> 6) and the mode class (C for CW,
// S for USB and LSB, O for the rest).

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "core/station_services.h"

class BustedCallChecker : public BustedCallCheckerServices {
public:
    // The message of the first pattern fitting the call on the band (MHz as text) and mode;
    // "OK" when none fits; "" when the band has no class.
    QString Checkcallsign(const QString& call, const QString& band, const QString& mode) override;
    // Loads "callsign.pat" of the data folder; its complaints are message boxes, a missing
    // file goes to the error log and leaves every call "OK".
    void ComPat() override;

    // The number of message and pattern pairs loaded.
    int Count() const { return static_cast<int>(m_messages.size()); }

private:
    // One pattern in its compiled form; compile errors are shown and the elements that
    // compiled are kept.
    std::string CompilePattern(const QString& pattern);
    // The class starting after "[" at position i; i ends after "]".
    void CompileClass(const QString& pattern, qsizetype& i, std::string& out);
    static bool Fits(const std::string& compiled, const QString& key);

    std::vector<std::string> m_patterns;
    QStringList m_messages;
};
