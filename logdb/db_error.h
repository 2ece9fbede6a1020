#pragma once
// Failures of the log database: the program's DatabaseError, with the numbers the error log
// has always shown for database failures, so callers that test a number (a duplicate key on
// logging) keep working.

#include "core/errors.h"

namespace DBInterface {

namespace DbErrNumber {
inline constexpr int Failure = ErrNumber::Database;  // a statement that cannot run
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int ReadOnly = 3027;
inline constexpr int RecordDeleted = 3167;
inline constexpr int NotSupported = 3251;
inline constexpr int ItemNotFound = 3265;
}  // namespace DbErrNumber

using DatabaseError = ::DatabaseError;

}  // namespace DBInterface
