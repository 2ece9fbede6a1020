#pragma once
// The entry windows as the digital windows' grab list sees them.

class DigitalEntryTarget;

namespace DigitalGrab {

// The entry windows' answer to the grab list (installed at start-up).
DigitalEntryTarget& EntryTarget();

}  // namespace DigitalGrab
