#pragma once
// Table Settings of the log database: one row per known settings key with its ini section
// and its default (columns Keyy, Section, "Default").

#include <QString>

#include "logdb/recordset.h"

namespace DBInterface {

// The rows of Settings for the key (any letter case), restricted to the section when one is
// given; a read-only recordset. A closed recordset when the log database is not open.
Recordset OpenSettingsRow(const QString& key, const QString& section = {});

// Saves every row's default, in table order, so every known key leaves the ini file.
void ResetSettingsToDefaults();

}  // namespace DBInterface
