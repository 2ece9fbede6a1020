#pragma once
// The program's sending services: what the call field, serial numbers, menus and macros ask
// about a transmission, answered by the entry windows' senders.

#include <QString>

class EntryWindow;

namespace MessageSending {

// Installs the senders as the program's sending services and the keys' send and stop targets.
void Install();

// The senders' shared steps. Expands the message with the window's key messages and applies
// the abort and TU-instead flags; false (text empty) when nothing is to be sent.
bool ExpandMessage(EntryWindow& w, QString& text, const QString& prefixForTU);
// Takes the logging macros out of the text and logs the window's contact when one asked for it
// (not in the window being quick-edited: there the macros only go).
void LogByMacros(EntryWindow& w, QString& text);

}  // namespace MessageSending
