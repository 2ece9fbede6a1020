/*
 * Builds the program's version texts. VersionString formats the version macros once and returns
 * that string from then on; RunTimeVersionDescription adds the path of the executable and its
 * modification time, or a fixed note when the time can't be read.
 */
#include "rotor-program/rotor_common.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "tovo_version.h"

namespace CommonWithVemb {

bool IsCompiled() { return true; }

QString VersionString() {
    static const QString version = QString("Tovo Rotor V%1.%2.%3")
                                       .arg(TOVO_VERSION_MAJOR)
                                       .arg(TOVO_VERSION_MINOR)
                                       .arg(TOVO_VERSION_PATCH);
    return version;
}

QString RunTimeVersionDescription() {
    const QString path = QCoreApplication::applicationFilePath();
    QString text = VersionString() + "\r\n  " + path + " \r\n";
    const QFileInfo info(path);
    if (info.exists() && info.lastModified().isValid())
        text += info.lastModified().toString("yyyy-MM-dd HH:mm:ss");
    else
        text += "Run time version above not found.";
    return text;
}

}  // namespace CommonWithVemb
