#pragma once
// The macro expander: turns an operator's message (function keys, digital and cluster
// buttons, TNC strings, captions) into the text to send. Text macros are filled in from the
// station, the contacts, the radios and the clock; action and hardware macros act while the
// message is expanded and leave the text. Passes run until one changes nothing.

#include <QString>
#include <QStringList>
#include <cstdint>

class RadioInterface;

namespace TovoLoggerCommon {

// The expanded message. functionKeyTexts: the messages behind F1 ... F12 of the caller's
// button set ("{F1}" ... "{F12}"), fewer or none for callers without buttons. Empty in,
// empty out; any failure gives the empty text.
QString StringSubstitutions(const QString& text, const QStringList& functionKeyTexts = {});

// The radio's frequency as the frequency macros send it: "#####.0" (14025R5), "#####.00"
// while a digital window is loaded; cut keeps only the kHz within the band's MHz (25, 225R5).
QString FrequencyText(const RadioInterface* radio, bool cut);
// Every "." and "," becomes "R" (3.5 gives 3R5).
QString DecimalPointToR(QString text);
// The "{H" form: "{H0D0A}" becomes carriage return and line feed (upper-case H and digits).
QString HexCharsMacro(const QString& text);
// The other station's locator for that radio: its current contact's, else its last logged.
QString ContactGridFor(int radioNr);
// Kilometres from the own locator to that one (0 unless it has 4 or 6 characters).
double KmDistanceToGrid(const QString& locator);
// The radio's LPT port exists and serves a voice keyer.
bool IsDVKFor(int radioNr);

// ---- rotation, captions, stripping ----
// Replaces the first "{VARYMSG1"/"{VARYMSG2" macro (name) by one of its variants; counter
// is that name's rotation counter.
void SelectMessage(QString& text, const QString& name, std::int32_t& counter);
// What a function-key button shows for its caption text.
QString CaptionSubstitution(const QString& text);
// The text without its macros (an unclosed "{" ends the stripping).
QString RemoveAllMacros(const QString& text);
// The text after the first start mark (exact case) up to the first end mark; "" without it.
QString TextBetween(const QString& text, const QString& startMark, const QString& endMark);
// The value of a "{Baud:" macro ("75").
QString BaudMacroValue(const QString& text);
// Trailing blanks, tabs, CR and LF gone; a final "," gets one blank after it.
QString TrimMessageEnd(const QString& text);

// The QSO-replay macro "{BACKUP <argument>}"; argumentPosition: where its argument starts.
void BackupMacro(QString& text, qsizetype argumentPosition);

}  // namespace TovoLoggerCommon

namespace Macros {

// An expansion is running, or CAT commands of one still wait behind a "{CATDELAY" pause: a
// sender asked to send now waits until this is false, so messages never interleave.
bool IsExpansionBusy();

}  // namespace Macros
