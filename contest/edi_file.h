#pragma once
// EDI (REG1TEST) files, the submission format of VHF and higher contests: one file per band,
// named after the chosen path with "_" and the band (MHz) put before the extension, each with
// a header of key=value lines (station, band, claimed-score summary) and one line per contact.
// Band files are written under temporary names and put in place together once all are
// complete.

#include <QString>

class Station;
namespace DBInterface {
class Recordset;
}

namespace DBInterface {

// The summary queries of one band of the current log ("scored" = ContactType empty).
// A: scored contacts; B: their points; D: their distinct 4-character squares; E: their
// distinct countries; F: every row of the band.
int REG1TESTContactCount(double band);
int REG1TESTPointsSum(double band);
int REG1TESTSquareCount(double band);
int REG1TESTCountryCount(double band);
int REG1TESTRecordCount(double band);
// C: the scored contact with the most points as "call;grid;points", ";;" when none.
QString REG1TESTBestDX(double band);

}  // namespace DBInterface

namespace EDIFile {

// The band's text in the header ("144 MHz", "432 MHz" for 420, "1,3 GHz" ...).
QString BandText(double band);
// The band multiplier of the total score (NAC's microwave bands count more).
int BandMultiplier(double band, bool nac);
// The band file for the chosen path: "log.edi" and band 144 give "log_144.edi".
QString BandFileName(const QString& chosenPath, double band);

// The header of the band's file, up to the "[QSORecords;N]" line (no line end after it).
QString REG1TESTString(const Station& station, double band);

// Writes the recordset's contacts (ordered by band, then time) as band files; asks for the
// file unless a path is given (a path without an extension gets ".edi"). True when the files
// were written.
bool ExportREG1TESTToFile(DBInterface::Recordset& rs, const QString& path = {});

// "Export EDI to file by band...": the current log by band, then the special instructions.
void ExportREG1TESTByBand(const QString& path = {});

}  // namespace EDIFile

namespace TovoLoggerCommon {

// The EDI save (or open) dialog; the chosen path, or "" when cancelled.
QString ChooseEDIFile(const QString& fileName, bool save, const QString& title = {});

}  // namespace TovoLoggerCommon
