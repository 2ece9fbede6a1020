#pragma once
// A digital window's side of a TNC or DXP-38 modem on its serial digital port, as far as it
// needs no window: the text a port event carries, the DTR reset and the modem's menu commands.
// The window's port event, its end of a TNC transmission at the "cmd:" prompt and its menu
// handlers build on these.

#include <QString>
#include <optional>

#include "digital/engines/dxp38_tnc.h"

namespace Platform {
class CommPort;
}

// The text of the port event being reported: empty (no value) for any event but receive;
// otherwise the bytes waiting, passed through the modem's parser when a DXP-38 drives the port
// (modem set), else as they came. The port type "Dxp38" is the window's to check.
std::optional<QString> TncReceivedText(Platform::CommPort& port, Dxp38TNC* modem);

// Resets the TNC or modem on the port: DTR off and the unsent output dropped at once, DTR on
// again 600 ms later on the clock; the port's events run meanwhile. Nothing is left to do when
// the port is gone before then.
void DTRReset(Platform::CommPort& port, Dxp38Clock& clock = ProgramDxp38Clock());
inline constexpr int kDtrResetMs = 600;

// The DXP-38 commands of the "TNC" menu.
enum class Dxp38MenuItem {
    TuningIndicatorOn,
    TuningIndicatorOff,
    EchoOn,
    EchoOff,
    TonesNormal,
    TonesReverse,
    RFGain0,
    RFGain6,
    RFGain12,
    FilterNarrow,
    FilterMid,
    FilterWide,
    HardReset,
};

// Gives the modem the item's command. While the port is closed (or no modem is bound) nothing
// is sent and the text for the window's status line comes back; "" when the command went out.
// A failure of the port while writing is the caller's, as for any command.
QString RunDxp38MenuItem(Dxp38TNC* modem, Dxp38MenuItem item, bool portOpen);
inline const QString kTncPortClosedStatus = QStringLiteral("TNC port is closed: command not sent");
