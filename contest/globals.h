#pragma once
// Program-wide state of the contest framework.

// Multipliers count anew in every operating session (the session contests' periods); the
// session set-up of a contest that divides its period switches it on.
inline bool gResetMultsEverySession = true;
