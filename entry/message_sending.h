#pragma once
// The program's sending services: what the call field, serial numbers, menus and macros ask
// about a transmission, answered by the entry windows' senders.

namespace MessageSending {

// Installs the senders as the program's sending services and the keys' send and stop targets.
void Install();

}  // namespace MessageSending
