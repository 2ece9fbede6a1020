#pragma once
// Program-wide values of the configuration dialogs.

#include <QString>

// The keying of the digital engines, "AFSK" or "FSK", per digital window ("MMTTY1Type",
// "MMTTY2Type", "MMVARI1Type", "MMVARI2Type"): read from the store when the configuration
// dialog opens, changed at once by its options and stored at its OK; the engine adapters
// read them when they start.
inline QString gMMTTYType1 = QStringLiteral("AFSK");
inline QString gMMTTYType2 = QStringLiteral("AFSK");
inline QString gMMVARIType1 = QStringLiteral("AFSK");
inline QString gMMVARIType2 = QStringLiteral("AFSK");

// The configuration dialog's "SO2R" option was selected when the per-port dialog opened; the
// per-port dialog offers the radio numbers by it.
inline bool gConfigSO2R = false;
