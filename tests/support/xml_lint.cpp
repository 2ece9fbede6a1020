/*
 * Pipes the document through xmllint's standard input and turns the exit status into a text, with
 * a reason of its own when the program is absent, does not start or does not finish.
 */
#include "tests/support/xml_lint.h"

#include <QProcess>
#include <QStandardPaths>

namespace TestSupport {

QString XmlLintVerdict(const QByteArray& document) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) return QStringLiteral("xmllint is not installed (package libxml2-utils)");
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("-")});
    if (!p.waitForStarted(10000)) return QStringLiteral("xmllint did not start");
    p.write(document);
    // xmllint reads until the end of its input, so the channel has to be closed before waiting for
    // it to finish.
    p.closeWriteChannel();
    if (!p.waitForFinished(10000)) return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" exit ") + QString::number(p.exitCode());
}

}  // namespace TestSupport
