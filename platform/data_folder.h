#pragma once
// The program's data folder (what the classic design calls the program folder) and the
// folder of shipped files installed beside the programs.

#include <QString>

namespace Platform {

// $TOVO_LOGGER_HOME, else $XDG_DATA_HOME/tovo-logger, else ~/.local/share/tovo-logger.
QString DataFolder();

// The "data" folder beside the running executable: the shipped files.
QString ShippedDataFolder();

// Creates the data folder when absent; returns false when it cannot be made.
bool EnsureDataFolder();

// Why a folder cannot hold the program's files: "" when it exists (or can be made) and a file
// can be written in it; otherwise the reason in words ("it is a file, not a folder", ...).
// The test writes a temporary file and removes it again.
QString FolderWriteProblem(const QString& folder);

// A path inside the data folder; an absolute path is returned unchanged.
QString DataPath(const QString& name);

}  // namespace Platform
