/*
 * Builds the program's version text and number from the build's version macros; the block for
 * problem reports adds the program file's path and modification time.
 */
#include "core/version.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/globals.h"
#include "core/vb_compat.h"
#include "tovo_version.h"

namespace CommonWithVemb {

QString VersionString() {
    static const QString version = kProgramTitle + QStringLiteral(" V%1.%2.%3")
                                                       .arg(TOVO_VERSION_MAJOR)
                                                       .arg(TOVO_VERSION_MINOR)
                                                       .arg(TOVO_VERSION_PATCH);
    return version;
}

// Version 2.5.17 gives 2005017. Minor and patch have to stay below 1000, or a later version could
// compare as lower.
int VersionNumber() { return TOVO_VERSION_MAJOR * 1000000 + TOVO_VERSION_MINOR * 1000 + TOVO_VERSION_PATCH; }

QString RunTimeVersionDescription() {
    // The program file lives beside the shipped files, not in the data folder.
    const QString path = QCoreApplication::applicationFilePath();
    QString text = VersionString() + QStringLiteral("\r\n  ") + path + QStringLiteral(" \r\n");
    const QFileInfo info(path);
    // The time is local; its date and clock reading are copied unchanged into a UTC value for the
    // formatter, without conversion.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (modified.isValid())
        text += VB::FormatGeneralDate(QDateTime(modified.date(), modified.time(), Qt::UTC));
    else
        text += QStringLiteral("Run time version above not found.");
    return text;
}

}  // namespace CommonWithVemb
