#pragma once
// WAE QTC traffic in the digital windows: the state both windows' QTC panels share and the
// procedures that fill the send panel, read the receive panel and save a group as log rows.

#include <QString>
#include <array>

#include "messages/globals.h"

class Contact;
class DigitalWindow;

namespace DigitalMMTYIo {

// The send panel's group header ("QTC: " group "/" count) and the receiving station's call.
inline QString SendQTCHeader;
inline QString QTCPanelCall;
// The last line of the send panel that holds a QTC.
inline int QTCLastLine = 0;
// The station the panel works with (a sent "!" stands for it) is QTCPartnerCall of
// messages/globals.h.
// The group's lines: time "HHMM", call, the serial of the line, the other serial.
inline std::array<QString, 10> QTCTime;
inline std::array<QString, 10> QTCCall;
inline std::array<int, 10> QTCNr{};
inline std::array<QString, 10> QTCSentNr;
// The last check found red fields or no header; the operator saves despite them (Ctrl + Save).
inline bool QTCFormatError = false;
inline bool QTCSaveOverride = false;

// At most this many QTCs are exchanged with one station over all groups.
inline constexpr int kQTCsPerStation = 10;

// Prepares the send panel of the window with up to count unsent contacts for the contact's
// call; count comes back as the number the group may hold (0: the panel was cancelled).
void FillSendQTCLines(Contact& contact, int& count, DigitalWindow& window);
// Writes the panel's full lines as QTC rows for the call.
void SaveQTCs(Contact& contact, const QString& call, DigitalWindow& window);
// Reads the receive panel's header and full lines into the group's tables.
void ReadReceivedQTCs(Contact& contact, const QString& call, DigitalWindow& window);
// Sets QTCFormatError when the header is empty or a line holds a red field (not with the
// override).
void CheckQTCFormat(DigitalWindow& window);

// A number text in the form "000#" (minDigits 4) or "00#" (3): a text of digits loses its
// leading zeros and is padded to minDigits; any other text is kept as it is.
QString QTCNumberText(const QString& text, int minDigits);
// The text holds only digits (and at least one).
bool IsQTCNumber(const QString& text);

}  // namespace DigitalMMTYIo
