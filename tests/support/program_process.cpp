/*
 * Ends a program run as a separate process and removes the shared block that a killed run leaves,
 * found by its data folder.
 */
#include "tests/support/program_process.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "radio/cw/shared_block.h"

namespace TestSupport {

void RemoveKilledProgramBlock(const QString& dataDir) {
    const QString name = CW::StationBlockName(dataDir);
    QElapsedTimer waited;
    // Removal is tried at least once, then every 50 ms for about five seconds; giving up is
    // silent.
    waited.start();
    while (!CW::RemoveAbandonedBlock(name) && waited.elapsed() < 5000) QThread::msleep(50);
}

void KillProgram(QProcess& program, const QString& dataDir) {
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    RemoveBlockIfKilled(program, dataDir);
}

void RemoveBlockIfKilled(const QProcess& program, const QString& dataDir) {
    // A normal exit is left alone.
    if (program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::CrashExit)
        RemoveKilledProgramBlock(dataDir);
}

}  // namespace TestSupport
