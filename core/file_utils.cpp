/*
 * File and folder helpers that ask the file system afresh on each call. Paths may use either slash
 * where a name is cut off or a folder is created.
 */
#include "core/file_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace SharedCode {

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool IsReadOnlyFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A hidden file is never reported as read-only, and only the owner's write permission counts.
    return info.exists() && info.isFile() && !info.isHidden() && !(info.permissions() & QFileDevice::WriteOwner);
}

QString FileNameOfPath(const QString& path) {
    // The later of the two slashes decides: "a/b\c.txt" gives "c.txt". Without one, both searches
    // give -1 and the path is returned whole.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString RelativeToAppPath(const QString& path) {
    // The closing slash keeps a sibling out: with "/data" as the folder, "/data2/x" stays as it
    // is.
    const QString folder = Platform::DataFolder() + QLatin1Char('/');
    if (path.startsWith(folder, Qt::CaseSensitive)) return QStringLiteral("./") + path.mid(folder.size());
    return path;
}

QString FindFileIgnoringCase(const QString& folder, const QString& name) {
    // A name with a slash is refused, so the search stays within this one folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return QString();
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // An exact match wins over names that differ only in case.
    if (FileExists(exact)) return exact;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

void CreateDirectoryTree(QString& path) {
    // Changes the caller's string, and must come before the folder test, which needs forward
    // slashes.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || QFileInfo(path).isDir()) return;
    QDir().mkpath(path);
}

void MakeDirectory(const QString& path) {
    if (!path.isEmpty() && QFileInfo(path).isDir()) return;
    // Works on a copy, so the message shows the path as it was given.
    QString p = path;
    CreateDirectoryTree(p);
    // Success is judged by the folder being there afterwards. An empty path also ends in the
    // message.
    if (p.isEmpty() || !QFileInfo(p).isDir())
        MsgBox(QStringLiteral("Unable to create directory: ") + path, vbCritical, QStringLiteral("Make Directory Error"));
}

qint64 DiskFreeBytes(const QString& path) {
    const QStorageInfo storage(path.isEmpty() ? QDir::currentPath() : path);
    if (!storage.isValid() || !storage.isReady()) return 0;
    const qint64 free = storage.bytesFree();
    return free > 0 ? free : 0;
}

}  // namespace SharedCode
