#pragma once
// File and folder helpers. Paths use "/"; relative paths refer to the data folder, which
// is the current folder from start-up on.

#include <QString>

namespace SharedCode {

// An existing file (not a folder); any failure gives false.
bool FileExists(const QString& path);
// An existing, visible file whose owner may not write it.
bool IsReadOnlyFile(const QString& path);
// The part after the last "/" (or "\" of a path written the old way); the whole text when none.
QString FileNameOfPath(const QString& path);
// A path inside the data folder as "./" + the rest; any other path unchanged. The
// comparison is case-sensitive.
QString RelativeToAppPath(const QString& path);
// Creates the folder with its missing parents; when it still does not exist afterwards the
// message box "Unable to create directory: " + path ("Make Directory Error", error icon).
void MakeDirectory(const QString& path);
// Creates the folder with its missing parents, silently; "\" in path become "/" (in the
// caller's variable).
void CreateDirectoryTree(QString& path);
// The path of the file in the folder whose name equals name without regard to letter case
// (the name as written wins when both spellings exist); "" when there is none.
QString FindFileIgnoringCase(const QString& folder, const QString& name);
// Free bytes on the disk of path (all of them, not the caller's quota); 0 when unknown.
qint64 DiskFreeBytes(const QString& path);

}  // namespace SharedCode
