#pragma once
// Call-history files: plain text lists of stations (name, grids, section, state, check, birth
// date, exchange, free texts) that fill table CallHist, and the file the program writes from
// it. Lines starting with "#" are comments; "!!Order!!" and the other "!!...!!" directives
// steer the lines after them.

#include <QString>

namespace TovoLoggerCommon {

// Replaces the whole call history by the file's data; an empty path asks for the file. The
// import is all or nothing: a line that cannot be read leaves the table as it was, and the
// message names the file and the line. A line whose call is not a call sign is skipped; when
// lines were skipped or values cut to their column, a box at the end says how many, with the
// first few line numbers.
void ImportCallHistFromFile(const QString& path);

// Asks for a file and writes the call history into it. The file appears only when it is
// complete.
void ExportCallHistory();

// Writes the call history into the file, replacing it; returns the rows read.
int WriteCallHistFile(const QString& path);

}  // namespace TovoLoggerCommon
