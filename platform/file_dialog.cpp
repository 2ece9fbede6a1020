/*
 * Shows the file, font and colour dialogs, or answers them from a script while message boxes are
 * being recorded. The recorder fills queues in one shared state; each Show function then takes the
 * front answer of its own queue, so answers must be queued before the call. An empty queue counts
 * as a cancel. File and colour calls also log what they were asked, font calls do not.
 */
#include "platform/file_dialog.h"
#include "platform/active_window.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QMimeDatabase>
#include <deque>

#include "platform/msg_box.h"

namespace Platform {

namespace {
class FileIconsByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        // Passing only the generic kind keeps the base class from looking at the file itself;
        // isDir needs just its status.
        return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QFileIconProvider::type(info);
        // MatchExtension decides by the name alone, without reading contents.
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
    }
};

}  // namespace

QAbstractFileIconProvider& FileDialogIcons() {
    static FileIconsByName icons;
    return icons;
}

namespace {
// Lives as long as the process, so unused answers carry over to later dialogs until Clear is
// called.
struct State {
    std::deque<QString> answers;
    std::deque<std::optional<QFont>> fonts;
    std::vector<FileDialogRequest> requests;
    std::deque<std::optional<QColor>> colors;
    std::vector<QColor> colorRequests;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void FileDialogRecorder::QueueAnswer(const QString& path) { S().answers.push_back(path); }
// An empty optional scripts a cancel at that place in the queue.
void FileDialogRecorder::QueueFont(const std::optional<QFont>& font) { S().fonts.push_back(font); }
const std::vector<FileDialogRequest>& FileDialogRecorder::Requests() { return S().requests; }
void FileDialogRecorder::QueueColor(const std::optional<QColor>& color) { S().colors.push_back(color); }
const std::vector<QColor>& FileDialogRecorder::ColorRequests() { return S().colorRequests; }
void FileDialogRecorder::Clear() {
    S().colors.clear();
    S().colorRequests.clear();
    S().answers.clear();
    S().fonts.clear();
    S().requests.clear();
}

QStringList NameFiltersFrom(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Steps by pairs, so a last description without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        // Qt reads the patterns from the last parentheses of each filter.
        const QString tail = "(" + patterns + ")";
        // "TRC files|*.TRC" gives "TRC files (*.TRC)", and "*.a;*.b" becomes "(*.a *.b)". "All
        // files (*.*)" with "*.*" already ends in its pattern and stays as it is.
        out << (desc.endsWith(tail) ? desc : desc + " " + tail);
    }
    return out;
}

QString ShowFileDialog(const FileDialogRequest& request, QWidget* parent) {
    if (MsgBoxRecorder::IsRecording()) {
        // Logged before the answer is looked up, so cancelled dialogs are listed too.
        S().requests.push_back(request);
        if (S().answers.empty()) return QString("");
        const QString a = S().answers.front();
        S().answers.pop_front();
        return a;
    }
    const KeepActiveWindow keep;
    QFileDialog dlg(parent, request.title);
    dlg.setIconProvider(&FileDialogIcons());
    dlg.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = NameFiltersFrom(request.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1: with two filters, 1 gives entry 0, while 0 is held at 0 and 9
        // at 1. The bounds need at least one filter, hence the check above.
        const int index = qBound(0, request.filterIndex - 1, static_cast<int>(filters.size()) - 1);
        dlg.selectNameFilter(filters[index]);
    }
    if (!request.fileName.isEmpty()) dlg.selectFile(request.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString("");
    return dlg.selectedFiles().first();
}

std::optional<QFont> ShowFontDialog(const QFont& initial, QWidget* parent) {
    if (MsgBoxRecorder::IsRecording()) {
        if (S().fonts.empty()) return std::nullopt;
        auto f = S().fonts.front();
        S().fonts.pop_front();
        return f;
    }
    bool ok = false;
    const KeepActiveWindow keep;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return f;
}

std::optional<QColor> ShowColorDialog(const QColor& initial, QWidget* parent) {
    if (MsgBoxRecorder::IsRecording()) {
        S().colorRequests.push_back(initial);
        if (S().colors.empty()) return std::nullopt;
        auto c = S().colors.front();
        S().colors.pop_front();
        return c;
    }
    const KeepActiveWindow keep;
    const QColor c = QColorDialog::getColor(initial, parent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
}

}  // namespace Platform
