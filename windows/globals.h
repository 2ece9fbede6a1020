#pragma once
// Program-wide objects of the operating-aid windows.

#include <memory>

class BustedCallCheckerServices;
class CallMatcher;

// The busted-call pattern checker, created at start-up.
inline BustedCallCheckerServices* gBustedCallChecker = nullptr;

// The call matcher of the partial-call searches; each user puts a new one here before use.
inline std::shared_ptr<CallMatcher> gCallMatcher;
