#pragma once
// The log written to text files for other programs: ADIF for logging programs and a generic
// column listing for reading and printing (EDI is in edi_file.h, Cabrillo in
// cabrillo_file.h). Each writer asks for the file (unless given a path), then writes it
// under a temporary name and puts it in place only once it is complete: a failed or
// stopped export never leaves a half file, nor replaces an earlier one. Writing a big log
// shows its progress with Cancel (LongWork).
//
// Files are in the single-byte code page, every line ended by CR LF.

#include <QString>
#include <memory>

class QSaveFile;
class Station;
namespace DBInterface {
class Recordset;
}

namespace LogExport {

// A text file written under a temporary name: Commit puts it in place; destroyed without
// Commit, nothing is left.
class ExportTextFile {
public:
    explicit ExportTextFile(const QString& path);
    ~ExportTextFile();
    ExportTextFile(const ExportTextFile&) = delete;
    ExportTextFile& operator=(const ExportTextFile&) = delete;
    // False when the temporary file cannot be made.
    bool Open();
    // The line and CR LF; throws FileError when it cannot be written.
    void WriteLine(const QString& line);
    // Throws FileError when the file cannot be put in place.
    void Commit();

private:
    std::unique_ptr<QSaveFile> m_file;
};

// The ADIF file's header: "ADIF Export from " and the version block, the own call with the
// time of writing, "Contest Name: " and the contest text (the log's name and start date when
// empty), "<EOH>", each line ended by CR LF.
QString ADIFString(const Station& station, const QString& contestText);

// Writes the recordset's contacts (QTC traffic rows left out) as an ADIF file; asks for the
// file unless a path is given. True when a file was written.
bool ExportADIFToFile(DBInterface::Recordset& rs, const QString& contestText, const QString& path = {});

// Writes the recordset's contacts as the generic listing, then opens it in the text editor
// (CabrilloFile::OpenInTextEditor). True when a file was written.
bool ExportToFile(DBInterface::Recordset& rs, const QString& path = {});

// The contacts from a start time on whose rows meet the SQL tail, as ADIF. An empty prompt
// means from 1900-01-01 without asking; otherwise the operator gives the time, pre-filled
// with "ADIF Export Timestamp", which moves to now once a file has been written.
void ExportADIFFromDate(const QString& prompt, const QString& sqlTail, const QString& path = {});

// The File > Export commands (the entry window's handlers call them).
// "Export ADIF to file...": the log as the Log window holds it, sorted by time.
void ExportADIF(const QString& path = {});
// "... by date..." (this log) and "... by date from ALL contests...".
void ExportADIFByDate(bool allLogs, const QString& path = {});
// "Export ADIF by Multi-User Station Number...".
void ExportADIFByStationNumber(const QString& path = {});
// The two generic exports (by time as the Log window holds it, or by band then time), then
// the contest's special instructions.
void ExportGeneric(bool byBand, const QString& path = {});

}  // namespace LogExport
