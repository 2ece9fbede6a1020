#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Platform {

QString DataFolder() {
    const QString home = qEnvironmentVariable("TOVO_LOGGER_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(home);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::homePath() + "/.local/share";
    return QDir::cleanPath(xdg + "/tovo-logger");
}

QString ShippedDataFolder() {
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    return QDir::cleanPath(dir + "/data");
}

bool EnsureDataFolder() { return QDir().mkpath(DataFolder()); }

QString DataPath(const QString& name) {
    if (QFileInfo(name).isAbsolute()) return name;
    return QDir::cleanPath(DataFolder() + '/' + name);
}

}  // namespace Platform
