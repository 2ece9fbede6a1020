/*
 * Works out folder paths from the environment and the running program, and tests a folder by
 * really writing in it. Nothing is cached, so a changed variable counts at the next call.
 */
#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Platform {

QString DataFolder() {
    const QString home = qEnvironmentVariable("TOVO_LOGGER_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(home);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::homePath() + "/.local/share";
    return QDir::cleanPath(xdg + "/tovo-logger");
}

QString ShippedDataFolder() {
    // The executable's folder is known only once the application object exists; before that the
    // current directory stands in.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return QDir::cleanPath(dir + "/data");
}

bool EnsureDataFolder() { return QDir().mkpath(DataFolder()); }

QString FolderWriteProblem(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) return QStringLiteral("it is a file, not a folder");
    // A missing folder is created by this check and stays behind afterwards.
    if (!info.exists() && !QDir().mkpath(folder)) return QStringLiteral("it does not exist and cannot be made");
    // Permission bits do not tell a read-only mount, nor what the administrator may do.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    // The probe file is removed when the object goes out of scope.
    if (!probe.open()) return QStringLiteral("no file can be written in it (") + probe.errorString() + QLatin1Char(')');
    return {};
}

QString DataPath(const QString& name) {
    if (QFileInfo(name).isAbsolute()) return name;
    return QDir::cleanPath(DataFolder() + '/' + name);
}

}  // namespace Platform
