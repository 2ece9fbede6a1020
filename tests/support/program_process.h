#pragma once
// The environment a test gives a program it starts as a separate process: its own data folder,
// offscreen, and (unless the test wants real boxes) message boxes recorded instead of shown.

#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace TestSupport {

// A program killed by a signal it cannot handle gives nothing back: its keying block stays in
// the system, and a test run of such kills fills the system's table of shared blocks. These
// remove what a run on that data folder left (only that folder's block, found as the program
// finds it), waiting a little for the keying program, which ends by itself with its logger.
void RemoveKilledProgramBlock(const QString& dataDir);
// Kills the program when it still runs, waits for its end and removes what a killed run left.
void KillProgram(QProcess& program, const QString& dataDir);
// After the program ended: when a signal ended it, removes what it left.
void RemoveBlockIfKilled(const QProcess& program, const QString& dataDir);

inline QProcessEnvironment ProgramEnvironment(const QString& dataDir, bool recordBoxes = true) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOVO_LOGGER_HOME", dataDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (recordBoxes)
        env.insert("TOVO_TESTING", "1");
    else
        env.remove("TOVO_TESTING");
    return env;
}

}  // namespace TestSupport
