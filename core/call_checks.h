#pragma once
// Whether a text can be a call sign, and the character classes of the input fields.

#include <QString>
#include <functional>

namespace TovoLoggerCommon {

// What the call-validity test needs from other parts of the program. Each part fills
// its own member when it starts; a member left empty answers "not available" (no master
// database, no complaint from the pattern checker).
struct CallCheckServices {
    // True while the master call-sign database is open.
    std::function<bool()> isMasterCallDatabaseOpen;
    // True when the master call-sign database holds the call.
    std::function<bool(const QString& call)> checkCall;
    // The busted-call pattern checker: the message of the first pattern that matches the
    // call for the band (MHz as text, "14", "3.5") and mode, "OK" when none matches.
    std::function<QString(const QString& call, const QString& band, const QString& mode)>
        checkcallsign;
    // The band (MHz) of the active contact.
    std::function<double()> activeContactBand;
    // The mode to log for the radio of the focused entry window.
    std::function<QString()> focusContactMode;
};

// The services in use; fill or replace members at start-up.
CallCheckServices& CallChecks();

// A maritime ("/MM") or aeronautical ("/AM") mobile call: a station in no country, whatever
// its call's prefix says.
bool IsMobileOffLand(const QString& call);
// The log database's function of the same test, 1 or 0: a multiplier condition adds
// "MobileOffLand(Call) = 0" so that such rows never stand for a country worked.
inline constexpr char kMobileOffLandFunction[] = "MobileOffLand";

// Only "/", digits and upper-case letters, and a plausible short form.
bool IsCallCharacters(const QString& text);

// The shape of a call: 3 to 10 call characters with a digit in the first six.
bool IsCallFormat(const QString& text);

// The strict test of whether a text can be logged as a call. A text of 4 or 6 characters
// that is checked as a locator is upper-cased in place.
bool IsValidCall(QString& text);
// The same, except that the shapes of special-event calls pass: one that ends in a digit or
// has more than three letters after its digit (the entry window logs them).
bool IsCallOfAnyShape(QString& text);

// The key is punctuation that exchange fields refuse (an empty key counts).
bool IsPunctuation(const QString& key);

// The same, except that "+" and "-" are let through to their own key handling.
bool IsPunctuationNotSign(const QString& key);

// "A" <= text <= "Z", compared as whole texts; meant for single characters.
bool IsLetter(const QString& text);

// The first character that is a letter in upper case, returned as written.
QString FirstLetter(const QString& text);

// Every character a letter in upper case; true for the empty text.
bool IsAllLetters(const QString& text);

}  // namespace TovoLoggerCommon
