#pragma once
// The program's version texts: they head every error-log line and appear in reports and
// exports. The numbers come from the project version of the build.

#include <QString>

namespace CommonWithVemb {

// "Tovo Logger V" + major + "." + minor + "." + revision.
QString VersionString();

// major * 1000000 + minor * 1000 + revision; the database's version bookkeeping compares it.
int VersionNumber();

// The version block of problem reports: the version text, the program file's path and its
// last-modified date and time ("Run time version above not found." when unreadable).
QString RunTimeVersionDescription();

// The host of the program's own web site (help pages, contest files, documentation).
inline const QString kProgramWebHost = QStringLiteral("tovologger.example");
inline const QString kProgramWebSite = QStringLiteral("https://tovologger.example/");

}  // namespace CommonWithVemb
