#pragma once
// Table Settings of the log database: one row per known settings key with its ini section
// and its default (columns Keyy, Section, "Default").

#include <QString>
#include <optional>

#include "core/settings_store.h"
#include "logdb/recordset.h"

namespace DBInterface {

// The rows of Settings for the key (any letter case), restricted to the section when one is
// given; a read-only recordset. A closed recordset when the log database is not open.
Recordset OpenSettingsRow(const QString& key, const QString& section = {});

// Saves every row's default, in table order, so every known key leaves the ini file.
void ResetSettingsToDefaults();

// The settings store's catalog of keys (gSettingsCatalog): this table of the open log database.
class LogSettingsCatalog : public SettingsCatalog {
public:
    static LogSettingsCatalog& Instance();

    bool IsOpen() const override;
    // The first row of the key, any letter case.
    std::optional<Entry> Find(const QString& key) const override;
    // The table was written: the next look-ups read it again.
    static void Forget();
};

}  // namespace DBInterface

namespace TovoLoggerCommon {

// Refills table Settings from "Default Settings.txt" in the data folder. The version row
// ("General", "Version") is written last, so a load that stops early leaves no version and
// the next start loads the file again. In the built program a failure (missing file, a line
// of fewer than three fields) ends the load silently, keeping the rows written so far.
void LoadDefaultSettings();

// Adds to table Settings every key of "Default Settings.txt" the table lacks, leaving the rows
// it holds as they are: a database made before a key was added gets that key's default and
// section. The version row is not touched. Quiet on a missing or broken file.
void AddMissingDefaultSettings();

// The version number on the "General, Version" line of "Default Settings.txt"; 0 when the
// file, the line or a number is missing.
int DefaultSettingsVersion();

}  // namespace TovoLoggerCommon
