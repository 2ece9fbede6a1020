/*
 * Turns a caught exception into one line of the error log and then hands the focus back through an
 * installed hook. ErrorHandler gets number and text from DescribeError, puts the window and
 * procedure names in front and passes the line to WriteErrorLog. The decision of IsCompiled and
 * the hook are kept for the whole process, with no locking.
 */
#include "core/error_handler.h"

#include <QApplication>
#include <QFile>
#include <QMetaObject>

#include "core/globals.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "platform/msg_box.h"

namespace CommonWithVemb {

namespace {

enum class Compiled { Unknown, Yes, No };
Compiled gCompiled = Compiled::Unknown;

// A function-local static is built on first use, so the hook can be set or asked for at any point
// of start-up.
std::function<void()>& RefocusHook() {
    static std::function<void()> hook;
    return hook;
}

// A relative name: the log lands in whatever folder is current at the time of writing.
const QString kErrorLogFile = QStringLiteral("ErrorLog.txt");

}  // namespace

QString ErrorSource::Name() const {
    if (!m_hasObject) return m_name;
    if (!m_object) throw ObjectNotSetError();
    // Windows are classes of their design name; a plain Qt object is known by its object name.
    QString name = QString::fromLatin1(m_object->metaObject()->className());
    // Drops the namespaces, so "CommonWithVemb::Log" would be named "Log".
    const qsizetype colons = name.lastIndexOf(QStringLiteral("::"));
    if (colons >= 0) name = name.mid(colons + 2);
    // "QLabel" counts as a Qt class, "Query" doesn't, because its second letter is lower case.
    const bool isQtClass = name.size() > 1 && name[0] == QLatin1Char('Q') && name[1].isUpper();
    if (isQtClass && !m_object->objectName().isEmpty()) return m_object->objectName();
    return name;
}

bool IsCompiled() {
    if (gCompiled == Compiled::Unknown) {
        const QByteArray dev = qgetenv("TOVO_DEVELOPMENT");
        gCompiled = (dev.isEmpty() || dev == "0") ? Compiled::Yes : Compiled::No;
    }
    return gCompiled == Compiled::Yes;
}

void ResetIsCompiled() { gCompiled = Compiled::Unknown; }

void ErrorHandler(const ErrorSource& window, const QString& procedureName, const QString& associatedData) {
    // The exception is captured here, while the caller's catch block is still active.
    ErrorHandler(window, procedureName, associatedData, std::current_exception());
}

void ErrorHandler(const ErrorSource& window, const QString& procedureName, const QString& associatedData,
                  std::exception_ptr error) {
    // An hourglass set by the failing procedure would otherwise stay.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    // With a TypeMismatchError in KillTime of EntryWindow the finished line reads
    // "EntryWindow(KillTime) - 13 - Type mismatch".
    ErrorInfo info = DescribeError(error);
    if (info.number == 0)
        info.description = QStringLiteral("Error Num = 0, Check for already handled prior to ErrorHandler.");
    if (!associatedData.isEmpty()) info.description += QStringLiteral("\r\nAssociated data: ") + associatedData;

    QString prefix;
    try {
        // Until start-up is complete the window isn't asked for its name, so a null object can't
        // fail here.
        prefix = gIsStartupComplete ? window.Name() + QLatin1Char('(') : QStringLiteral("EntryWindow (");
    } catch (...) {
        // Naming the window can throw for a null object. A development run passes that on;
        // otherwise a message box replaces the log line and the focus step.
        if (!IsCompiled()) throw;
        const ErrorInfo nameError = DescribeError(std::current_exception());
        MsgBox(QStringLiteral("ErrorHandler Error %1 - %2").arg(nameError.number).arg(nameError.description),
               vbCritical, QStringLiteral("An error occured while preparing your error report"));
        return;
    }

    const QString line =
        prefix + procedureName + QStringLiteral(") - ") + QString::number(info.number) + QStringLiteral(" - ") +
        info.description;
    // The network layer here is Qt's own: there is no socket control version to warn about
    // for error 10014.
    WriteErrorLog(line, false);

    RefocusEntryWindow();
}

void RefocusEntryWindow() {
    if (!RefocusHook()) return;
    // This runs while another error is being reported, so a failure of the hook is dropped rather
    // than replacing that report.
    try {
        RefocusHook()();
    } catch (...) {
    }
}

void WriteErrorLog(const QString& text, bool raw) {
    try {
        QString line;
        if (raw) {
            line = text;
        } else {
            QDateTime now = QDateTime::currentDateTimeUtc();
            // Cuts the time to whole seconds before formatting.
            now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
            line = VersionString() + QLatin1Char(' ') + VB::FormatGeneralDate(now) + QStringLiteral(" - ") + text;
        }
        line += QStringLiteral("\r\n");
        QFile file(kErrorLogFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        file.write(line.toUtf8());
    } catch (...) {
        // Logging must never raise.
    }
}

// A later call replaces the earlier hook; an empty function removes it.
void SetRefocusEntryWindow(std::function<void()> refocus) { RefocusHook() = std::move(refocus); }

}  // namespace CommonWithVemb
