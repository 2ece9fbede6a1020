#pragma once
// Taking amateur call signs apart: the look-up form of a call, its base call, prefix,
// suffix, area digit, WPX prefix and Canadian district prefix, the operator's call and
// the part of a corrected call that has to be sent again.
//
// Every routine accepts any text (the empty text included), keeps no state and never
// fails. Comparisons are exact: callers pass upper case; only WPXPrefix upper-cases.

#include <QString>

namespace TovoLoggerCommon {

// The text without a final "/0" ... "/9".
QString StripAreaSuffix(const QString& text);

// Takes off one operating ending ("/P", "/QRP", "/MM", "/R" ...) or, when none matches, a
// leading "/"; then a final area ending.
QString StripCallSuffixes(const QString& call);

// The two sides of the first "/" exchanged.
QString SwapCallParts(const QString& text);

// A two-part call with its short, prefix-like part put in front.
QString OrderCallParts(const QString& text);

// The same station's call with its country prefix written on the other side of the home call
// ("JA1ZZZ/DU" for "DU/JA1ZZZ" and back); empty for a call of another shape, and for one whose
// short part is an operating ending ("/MM", "/P", "/3"): "MM/DL1ABC" is a station in Scotland,
// "DL1ABC/MM" one at sea.
QString OtherWrittenOrder(const QString& call);

// The form of a call used for every look-up: operating designators removed, a two-part
// call as prefix/call in both of its written orders, "M/" and "MM/" kept in front.
QString NormalizedCall(const QString& call);

// The shorter of the first two "/"-separated pieces (the second when equally long);
// empty for a call without "/" or with "/" first or last.
QString PortablePart(const QString& call);

// The call without its portable part.
QString BaseCall(const QString& call);

// The base call up to its last digit, after it, and that digit ("1" when none).
QString CallPrefix(const QString& call);
QString CallSuffix(const QString& call);
QString CallAreaDigit(const QString& call);

// The WPX prefix of a call (upper-cased first), empty when none can be formed. A one-digit
// portable designator is the area digit (K1ABC/8 gives K8).
QString WPXPrefix(const QString& call);

// The country prefix followed by the call-area digit of the WPX prefix (VE + VA3 = VE3).
QString WPXCallArea(const QString& countryPrefix, const QString& wpxPrefix);

// "VE", "VO" or "VY" plus the rest of a Canadian WPX prefix; empty for any other.
QString CanadianPrefix(const QString& wpxPrefix);

// True when any of the first six characters is a digit.
bool HasDigitInFirstSix(const QString& text);

// The current operator's call: gOperator, else the longer part of the own call
// (empty before the station exists).
QString OperatorCall();

// What the keyer sends again when the operator corrects a call already sent: the changed
// prefix, suffix or portable part, the whole call, or the empty text when nothing changed.
QString CorrectedCallPart(const QString& sent, const QString& call);

}  // namespace TovoLoggerCommon
