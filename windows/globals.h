#pragma once
// Program-wide objects of the operating-aid windows.

class BustedCallCheckerServices;

// The busted-call pattern checker, created at start-up.
inline BustedCallCheckerServices* gBustedCallChecker = nullptr;
