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

namespace DBInterface {
class Database;
class Recordset;
}

namespace CountryFile {

// The lines of a country file, decoded as UTF-8 (Latin-1 when it is not valid UTF-8).
// Throws FileError when the file cannot be read.
QStringList ReadLines(const QString& path);

// Whether the lines hold at least one country header line: anything else is not a
// country file and is refused before the tables are touched.
bool IsCountryFile(const QStringList& lines);

// Hands every line to its loader. Throws when a failure ends the import (a bracket error,
// a bad override entry, a file that ends inside a country's prefix list).
void LoadCountryLines(const QStringList& lines, CtyRowSink& sink);

// Reads the zone-override entry that begins at lines[index], taking further lines up to its
// ";" (at most 1000); index is left on the last line used. Throws InvalidCallError for an
// entry without ":", a zone that is not a whole number or lacks its closing bracket, a pair
// (key, prefix) given twice, or a file that ends inside the entry.
void LoadCtyPrefixLine(const QStringList& lines, qsizetype& index, CtyRowSink& sink);

}  // namespace CountryFile

namespace CountryFile {

// Replaces the three country tables of db with the file's contents and records the file's
// date (UTC) as the date of the loaded country information, all in one transaction: on any
// failure the exception goes on to the caller and db keeps its old tables. A file without a
// country header line throws InvalidCallError before anything is touched. The country
// look-ups read the new tables from then on.
void ImportInto(DBInterface::Database& db, const QString& path);

// The entry window's import of the country file into the log database: the data folder's
// "wl_cty.dat" (useDefaultFile), or a file the operator chooses. A file that is not a
// country file is refused with "Invalid wl_cty.dat file"; a failure leaves the tables as they
// were and is shown with its reason (in that box and on the status line) and reported under
// "mnu_ReloadCTYDAT_Click".
void ImportCountryFile(bool useDefaultFile, QWidget* parent = nullptr);

}  // namespace CountryFile

namespace DBInterface {

// Zones for a logged contact (a recordset on ZUZOR positioned on its row), as the
// suspect-zones report compares them. Each sets the two zones it finds and leaves the
// others as they were.
// The country's zones (CTYDAT of the row's CountryPrefix); a missing country or zone throws.
void GetCountryZones(const Recordset& contact, int& cqZone, int& iaruZone);
// The zones written beside the row's call as a whole call of its country.
void GetCallZones(const Recordset& contact, int& cqZone, int& iaruZone);
// The zones of the longest prefix of the country that the call begins with and that carries
// a zone (searched among prefixes beginning like the row's WPX prefix); an empty WPX prefix
// throws.
void GetPrefixZones(const Recordset& contact, int& cqZone, int& iaruZone);
// The call-area zones of the country (CtyPrefix).
void GetCtyPrefixZones(const Recordset& contact, int& cqZone, int& iaruZone);

}  // namespace DBInterface
