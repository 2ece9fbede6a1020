#pragma once
// The common file and font dialogs. Under test (recording on, as for message boxes) nothing
// is shown: each request is recorded and answered from a script, an empty path meaning the
// operator cancelled.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class QAbstractFileIconProvider;
class QWidget;

namespace Platform {

struct FileDialogRequest {
    QString title;
    // Pairs of description and pattern joined by "|": "TRC files|*.TRC|All files (*.*)|*.*".
    QString filter;
    int filterIndex = 1;
    QString fileName;
    bool save = false;
};

// Shows the open or save dialog; returns the chosen path, or "" when cancelled.
QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

// Shows the font dialog preset with the font; no value when cancelled.
std::optional<QFont> ShowFontDialog(const QFont& initial, QWidget* parent = nullptr);

// Shows the full colour dialog starting at the colour; no value when cancelled.
std::optional<QColor> ShowColorDialog(const QColor& initial, QWidget* parent = nullptr);

class FileDialogRecorder {
public:
    // Answers for the next file dialogs, in order; with none queued a dialog is cancelled.
    static void QueueAnswer(const QString& path);
    static void QueueFont(const std::optional<QFont>& font);
    // Answers for the next colour dialogs; with none queued a dialog is cancelled.
    static void QueueColor(const std::optional<QColor>& color);
    // The starting colour of each colour dialog shown under test, in order.
    static const std::vector<QColor>& ColorRequests();
    static const std::vector<FileDialogRequest>& Requests();
    static void Clear();
};

// What the file dialog shows of each listed file: icon and type from the name alone. The
// dialog lists the data folder, where the open log database lives beside its write-ahead log;
// a file this process opens and closes again gives up every lock the process holds on it, and
// the database engine relies on those locks to keep other readers from removing the log files
// it is writing. So the dialog never opens a listed file to guess its type.
QAbstractFileIconProvider& FileDialogIcons();

// Turns "desc|pattern|desc|pattern" into the name filters of Qt's dialogs.
QStringList NameFiltersFrom(const QString& filter);

}  // namespace Platform
