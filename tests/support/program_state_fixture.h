#pragma once
// Gives each test a fresh temporary data folder (TOVO_LOGGER_HOME, also the current
// folder, as at start-up) and a clean program state, torn down after the test.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace TestSupport {

// Subsystems that keep program-wide state register a reset here, so tests never leak
// state into each other.
void RegisterStateReset(const char* name, std::function<void()> reset);
void ResetProgramState();

// Suites that link the program install its services in each test's set-up, as the program
// does at its start; tests then put their fakes over them.
void SetServicesInstaller(std::function<void()> install);

class ProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the test's data folder.
    QString DataFile(const QString& name) const;
    const QString& DataDir() const { return m_dataDir; }

    // Writes a text file into the data folder and returns its path.
    QString WriteDataFile(const QString& name, const QByteArray& contents) const;

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dataDir;
    QString m_oldCwd;
    QByteArray m_oldHome;
};

}  // namespace TestSupport
