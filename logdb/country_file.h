#pragma once
// The country file ("wl_cty.dat"): reading it into the country tables CTYDAT, Prefixes and
// CtyPrefix, and the zone queries that read those tables back for a logged contact.
//
// The file is lines of text. After a line is trimmed and its tabs made blanks: a line
// beginning with "#" is a zone-override entry "#key: prefix(cq)[iaru], ...;" that may run
// over several lines up to its ";"; an empty line is skipped; a line ending with ":" is a
// country header line; any other line lists prefixes of the last country.

#include <QString>
#include <QStringList>

#include "core/cty_lines.h"

class QWidget;

namespace CountryFile {

// The lines of a country file, decoded as UTF-8 (Latin-1 when it is not valid UTF-8).
// Throws FileError when the file cannot be read.
QStringList ReadLines(const QString& path);

// Whether the lines hold at least one country header line: anything else is not a
// country file and is refused before the tables are touched.
bool IsCountryFile(const QStringList& lines);

// Hands every line to its loader. Throws when a failure ends the import (a bracket error,
// a bad override entry).
void LoadCountryLines(const QStringList& lines, CtyRowSink& sink);

// Reads the zone-override entry that begins at lines[index], taking further lines up to its
// ";" (at most 1000); index is left on the last line used. Throws InvalidCallError for an
// entry without ":", a zone that is not a whole number or lacks its closing bracket, a pair
// (key, prefix) given twice, or a file that ends inside the entry.
void LoadCtyPrefixLine(const QStringList& lines, qsizetype& index, CtyRowSink& sink);

}  // namespace CountryFile
