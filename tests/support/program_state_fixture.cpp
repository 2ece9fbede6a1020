/*
 * Surrounds each test with a temporary data folder of its own and runs the registered resets both
 * before and after it. The environment variable, the current folder and the recorders belong to
 * the whole process, so SetUp saves or clears them and TearDown puts them back or clears them
 * again.
 */
#include "tests/support/program_state_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/msg_box.h"

namespace TestSupport {

namespace {
std::vector<std::pair<const char*, std::function<void()>>>& Resets() {
    // Built on first use, so a registration made by another source's static initialiser finds the
    // list whatever the order of initialisation.
    static std::vector<std::pair<const char*, std::function<void()>>> r;
    return r;
}
std::function<void()>& ServicesInstaller() {
    static std::function<void()> install;
    return install;
}
}  // namespace

void SetServicesInstaller(std::function<void()> install) { ServicesInstaller() = std::move(install); }

void RegisterStateReset(const char* name, std::function<void()> reset) {
    Resets().emplace_back(name, std::move(reset));
}

void ResetProgramState() {
    for (auto& r : Resets()) r.second();
}

void ProgramStateTest::SetUp() {
    m_tmp = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_tmp->isValid());
    m_dataDir = m_tmp->path();
    m_oldHome = qgetenv("TOVO_LOGGER_HOME");
    qputenv("TOVO_LOGGER_HOME", m_dataDir.toUtf8());
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dataDir);
    Platform::MsgBoxRecorder::SetRecording(true);
    Platform::MsgBoxRecorder::Clear();
    Platform::FileDialogRecorder::Clear();
    ResetProgramState();
    // Comes after the resets, so that none of them can undo what is installed here.
    if (ServicesInstaller()) ServicesInstaller()();
}

void ProgramStateTest::TearDown() {
    ResetProgramState();
    Platform::MsgBoxRecorder::Clear();
    Platform::FileDialogRecorder::Clear();
    // The current folder has to leave the data folder before m_tmp deletes it below.
    QDir::setCurrent(m_oldCwd);
    if (m_oldHome.isEmpty())
        qunsetenv("TOVO_LOGGER_HOME");
    else
        qputenv("TOVO_LOGGER_HOME", m_oldHome);
    m_tmp.reset();
}

QString ProgramStateTest::DataFile(const QString& name) const { return m_dataDir + '/' + name; }

QString ProgramStateTest::WriteDataFile(const QString& name, const QByteArray& contents) const {
    const QString path = DataFile(name);
    // A name such as a/b.txt needs its folder a first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(contents);
    return path;
}

}  // namespace TestSupport
