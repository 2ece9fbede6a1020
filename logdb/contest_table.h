#pragma once
// Table Contest: one row per contest type the program knows, keyed by its upper-case name;
// the message files and partial-check file attached to a contest, its Cabrillo version and
// the next free log number.

#include <QString>
#include <functional>

#include "logdb/recordset.h"

namespace DBInterface {

// Mode index of the message files.
inline constexpr int kPhoneMessages = 0;
inline constexpr int kCWMessages = 1;
inline constexpr int kDigitalMessages = 2;

// Default message file of a mode index ("SSB Default Messages.mc" ...); "" for another index.
QString DefaultMessageFileName(int modeIndex);

// The row of that name holds the values afterwards (a new row, or the known row updated).
void SaveContestDefinition(const QString& name, const QString& displayName, const QString& cabrilloName,
                           const QString& mode, int dupeType, const QString& multiplier1Name,
                           const QString& multiplier2Name, const QString& multiplier3Name, int period,
                           int pointsPerContact, const QString& cabrilloVersion);

// The contest's row, matched exactly (without regard to case).
Recordset OpenContestRow(const QString& name);

QString GetCabrilloVersion(const QString& contestName, const QString& subtype);
QString GetMasterDTA(const QString& contestName);
void SetMasterDTA(const QString& contestName, const QString& fileName);
// Fails (no current record) for a contest without a row.
QString GetMessageFileName(const QString& contestName, int modeIndex);
void SetMessageFileName(const QString& contestName, const QString& fileName, int modeIndex);
void WriteDefaultMessageFiles();
void SetDefaultMessageFiles();

// Next free log number of the log database, or of the database file at path.
int NextContestNR(const QString& path = {});

// The log database has a ContestInstance row for that log number. A log number without its
// row (a damaged or hand-edited database) is no log: contacts are never stored under it.
bool HasLogRow(int contestNr);
// The message for the operator about a log number without its row.
QString MissingLogRowMessage(int contestNr);

// How digital modes count in a contest whose digital-mode fragment is given: 2 together with
// CW, 1 RTTY and PSK as one mode, 0 each by itself.
int DigitalModeGrouping(const QString& digitalModeFragment);

}  // namespace DBInterface
