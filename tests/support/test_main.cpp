// The one main() of every test executable: a QApplication (offscreen under ctest) so
// widget, timer and socket tests have an event loop, and message boxes recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <QStringList>

#include "platform/msg_box.h"
#include "tests/support/peer_skip.h"
#include "tests/support/reserved_ports.h"

namespace {

// fldigi's fixed XML-RPC ports (digital windows 1 and 2) move to free ports of this run unless a
// test names its own: an operator's fldigi, or another test run's, may hold the fixed ones.
void MoveFldigiPorts() {
    QStringList pairs = qEnvironmentVariable("TOVO_TEST_PORTS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const quint16 fixed : {quint16(7362), quint16(7366)}) {
        const QString prefix = QStringLiteral("%1:").arg(fixed);
        if (std::any_of(pairs.cbegin(), pairs.cend(), [&](const QString& p) { return p.trimmed().startsWith(prefix); }))
            continue;
        if (const quint16 port = TestSupport::ReservedPort()) pairs << prefix + QString::number(port);
    }
    qputenv("TOVO_TEST_PORTS", pairs.join(QLatin1Char(',')).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TOVO_TESTING", "1");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Tovo Logger");
    Platform::MsgBoxRecorder::SetRecording(true);
    MoveFldigiPorts();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && TestSupport::PeersMissing() > 0) {
        std::printf("%d test(s) skipped: an outside program they need is missing (scripts/install-deps installs them)\n",
                    TestSupport::PeersMissing());
        return TestSupport::kPeerMissingExit;
    }
    return result;
}
