/*
 * Opens help pages, files and folders through the desktop, and fetches the newest release named on
 * the gallery's revision page. Both help and download end in ShellOpen, where a test can watch the
 * address and where recorded message boxes suppress the real opening. DownloadLatestVersion first
 * asks FindLatestVersionFile for a name, then saves that file in the data folder and opens the
 * folder. The recorder and the gallery override are process-wide state held in function-local
 * statics.
 */
#include "core/help_pages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QWidget>

#include "core/error_handler.h"
#include "core/network_helpers.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

std::function<void(const QUrl&)>& Recorder() {
    static std::function<void(const QUrl&)> recorder;
    return recorder;
}

struct HelpPage {
    int context;
    const char* page;
};

// Page names are stored already encoded for the address ("+" for a space, %28 for a bracket), so a
// new row must be too. A number without a row, such as 14, leads to the home page.
const HelpPage kHelpPages[] = {
    {1, "Entry+Window"},
    {2, "Bandmap+Window"},
    {3, "Packet+and+Telnet+Window"},
    {4, "Check+Window"},
    {5, "Log+Window"},
    {6, "Available+Mults+and+Qs+Window"},
    {7, "Edit+Contact+Window"},
    {8, "Info+Window"},
    {9, "Multipliers+by+Band+Window"},
    {10, "Score+Window"},
    {11, "The+Contest+Setup+Dialog"},
    {12, "Station+Window"},
    {13, "Configurer+Window"},
    {15, "Digital+modes"},
    {16, "Key+Assignments+%28Keyboard+Shortcuts%29"},
    {17, "Visual+Dupesheet+Window"},
};

// Climbs from the active window through its parents, so a dialog without a number of its own takes
// its owner's. 0 has no row in the table and so means the home page.
int ActiveWindowContext() {
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        const QVariant v = w->property(kHelpContextProperty);
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

}  // namespace

void SetHelpContext(QWidget* window, int context) {
    if (window) window->setProperty(kHelpContextProperty, context);
}

void SetShellOpenRecorder(std::function<void(const QUrl&)> recorder) { Recorder() = std::move(recorder); }

void ShellOpen(const QUrl& target) {
    // The recorder is called before the test for recorded boxes, so it gets the address whether or
    // not anything is opened.
    if (Recorder()) Recorder()(target);
    if (Platform::MsgBoxRecorder::IsRecording()) return;
    QDesktopServices::openUrl(target);
}

void ShellOpen(const QString& target) {
    const QUrl url(target);
    // A scheme of one letter is taken for a drive: "C:/log.txt" parses with scheme "c" and is
    // opened as a file, as is a path without a scheme, while "https" passes as an address.
    ShellOpen(url.scheme().size() > 1 ? url : QUrl::fromLocalFile(target));
}

QString HelpPageAddress(int context) {
    for (const HelpPage& p : kHelpPages)
        if (p.context == context)
            return CommonWithVemb::kProgramWebSite + QStringLiteral("help?page=") + QString::fromLatin1(p.page);
    return CommonWithVemb::kProgramWebSite;
}

void ShowHelpPage(int context) {
    if (context == -1) context = ActiveWindowContext();
    // The page name is already in its web form: the address must not be encoded again.
    ShellOpen(QUrl(HelpPageAddress(context), QUrl::TolerantMode));
    CommonWithVemb::RefocusEntryWindow();
}

}  // namespace TovoLoggerCommon

namespace CommonWithVemb {

namespace {

QString& GalleryOverride() {
    static QString address;
    return address;
}

}  // namespace

QString GalleryAddress() {
    // An empty override means the site's own gallery.
    return GalleryOverride().isEmpty() ? kProgramWebSite + QStringLiteral("downloads") : GalleryOverride();
}

void SetGalleryAddress(const QString& address) { GalleryOverride() = address; }

QString FindLatestVersionFile() {
    const QString page = SharedCode::DownloadUrl(GalleryAddress() + QStringLiteral("/RevisionHistory.htm"), QString());
    auto notFound = [] {
        MsgBox(QStringLiteral("Latest version not found"), vbCritical, QStringLiteral("Not found"));
        return QString();
    };
    // The first mention on the page counts as the newest release, so the page must list that one
    // first. An empty page ends in the same box as one without a name.
    const qsizetype p = page.indexOf(QLatin1String("TovoSetup"));
    if (p < 0) return notFound();
    // "zip" must end within 30 characters of the start of the name, which keeps a later, unrelated
    // "zip" from being picked up. In "TovoSetup1.0.zip" it is found at 13, so the first 16
    // characters are returned.
    const QString s = page.mid(p, 30);
    const qsizetype q = s.indexOf(QLatin1String("zip"));
    if (q < 0) return notFound();
    return s.left(q + 3);
}

void DownloadLatestVersion() {
    const QString name = FindLatestVersionFile();
    // The box has already been shown by FindLatestVersionFile.
    if (name.isEmpty()) return;
    // A name from the page never leaves the data folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
        MsgBox(QStringLiteral("Latest version not found"), vbCritical, QStringLiteral("Not found"));
        return;
    }
    const QString path = Platform::DataPath(name);
    QString error;
    SharedCode::DownloadUrl(GalleryAddress() + QLatin1Char('/') + name, path, &error);
    // Success is judged by the error text alone; the returned text is not used.
    if (!error.isEmpty()) {
        MsgBox(QStringLiteral("The download of ") + name + QStringLiteral(" failed: ") + error, vbExclamation,
               QStringLiteral("Download failed"));
        return;
    }
    TovoLoggerCommon::StatusBarMessage(name + QStringLiteral(" downloaded to ") + Platform::DataFolder());
    // absolutePath drops the file name, so the folder is opened and not the downloaded file.
    TovoLoggerCommon::ShellOpen(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace CommonWithVemb
