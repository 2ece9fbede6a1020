#pragma once
// The entry windows as the digital windows' QTC panels reach them.

#include "digital/window/qtc_panel.h"

namespace EntryWiring {

// Installed by the program at start-up as gQTCPanelEntry.
QTCPanelEntry& EntryQTCPanel();

}  // namespace EntryWiring
