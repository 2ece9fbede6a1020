#pragma once
// The environment a test gives a program it starts as a separate process: its own data folder,
// offscreen, and (unless the test wants real boxes) message boxes recorded instead of shown.

#include <QProcessEnvironment>
#include <QString>

namespace TestSupport {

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
