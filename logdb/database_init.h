#pragma once
// Opening the log database and bringing it up to the current schema: missing columns,
// tables and indexes, the one-off upgrades of older databases with their version
// bookkeeping, the deleted-contacts log, the settings defaults, contest registration and the
// checks of the country data.
//
// Database_Initialize runs at start-up, at every contest change and whenever another
// database is opened. Its second half runs once per database file per program run.

#include <QString>
#include <functional>

namespace DBInterface {

// Opens and brings up to date the database named by gDatabaseName. Where the program is to
// end (the operator declines the upgrade, the database is missing or read-only) it asks for
// the end (SharedCode::RequestProgramEnd) and returns; a file that is no sound log database
// is refused with one message naming it and error 2000 to the caller, the file untouched.
void Database_Initialize();
// The version test: upgrades a database written by an older program (or carrying the
// always-upgrade version 10012010).
void CheckDatabaseVersion();
// Every schema change, each skipped when already present; writes the version row first.
void UpgradeDatabaseSchema();
// Whether table ZUZOR has the log-number column.
bool HasContestNRColumn();
// One-off upgrade of a database without log numbers, in one transaction: done whole or not
// at all (a failure is shown and the program is to end).
void AddContestNumbers();
// Writes gDatabaseName, log number 0 and contest "DX" into section "Configurer" of the ini file.
void WriteDatabaseNameToIni();
void CheckClubName();
void CheckCountryFilePresent();
// Asks whether to import a newer wl_cty.dat; true for Yes.
bool IsCountryFileOutOfDate();
// Sets unset star marks to 0; true when no prefix is starred (the country data is too old).
bool CheckStarredPrefixes();
void AddZoneColumns();
// Table Antennas with its 16 rows (codes 0-15) when it is missing.
void EnsureAntennasTable();
// The deleted-contacts log: contest "DELETEDQS" and its log -1.
void EnsureDeletedContactsLog();
void DeleteObsoleteBandModeRows();
void FillMultiplier3Names();
void UpgradeContestMultiplierNames();

// The database initialised last in this run ("" before the first); tests forget it.
QString LastInitializedDatabase();
void ForgetLastInitializedDatabase();

// The default log database: "ham.db" in the data folder.
QString DefaultDatabasePath();

// Where later parts plug in. Until they do, each does nothing.
// The section lists and their upgrades.
inline std::function<void()> gLoadSectionListsHook;
// Registration of every built-in and user-defined contest.
inline std::function<void()> gRegisterBuiltInContestsHook;

}  // namespace DBInterface
