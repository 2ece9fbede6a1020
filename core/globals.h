#pragma once
// Program-wide variables of the core services, declared once.

#include <QString>

namespace CommonWithVemb {

inline const QString kProgramTitle = QStringLiteral("Tovo Logger");

}  // namespace CommonWithVemb

class Station;
class Scheduler;

// The station state object and the deferred-refresh scheduler, created at start-up.
inline Station* gStation = nullptr;
inline Scheduler* gScheduler = nullptr;

// Operation mode: exactly one is true after start-up (two radios; one radio whose two VFOs act
// as radio 1 and 2; one radio with one VFO).
inline bool gSO2R = false;
inline bool gSO2V = false;
inline bool gSO1V = true;
// Multi-computer network mode is on.
inline bool gMultiOpMode = false;
// The current contest's short name ("Contest Type" setting).
inline QString gContestType;
