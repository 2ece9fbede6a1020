/*
 * Looks a port up in the environment's pair list, parsed afresh on each call, and falls back to
 * the port given.
 */
#include "platform/test_ports.h"

#include <QString>
#include <QStringList>

namespace Platform {

quint16 FixedPort(quint16 fixed) {
    // A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("TOVO_TESTING") && qEnvironmentVariableIsEmpty("TOVO_TEST_CONTROL")) return fixed;
    const QStringList pairs = qEnvironmentVariable("TOVO_TEST_PORTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char(':'));
        if (parts.size() != 2 || parts[0].trimmed().toUInt() != fixed) continue;
        bool ok = false;
        const uint moved = parts[1].trimmed().toUInt(&ok);
        // An unusable target doesn't end the search: "13010:0,13010:40123" still moves 13010 to
        // 40123.
        if (ok && moved > 0 && moved <= 65535) return static_cast<quint16>(moved);
    }
    return fixed;
}

}  // namespace Platform
