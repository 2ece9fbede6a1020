// However a run of the program ends, the block it shares with its keying program leaves the
// system with it. A terminate request or a hang-up while the first start's station dialog
// waits ends the run the ordinary way; what a killed run cannot give back is removed by the
// next start on the same data folder, and by the test helper that killed it.

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "radio/cw/shared_block.h"
#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

// The system's ids of a data folder's block and of its lock; -1 where there is none.
struct BlockIds {
    int block = -1;
    int lock = -1;
};

int IdByKeyFile(const QString& file, bool lock) {
    if (!QFileInfo::exists(file)) return -1;
    const key_t key = ::ftok(QFile::encodeName(file).constData(), 'Q');
    return lock ? ::semget(key, 0, 0) : ::shmget(key, 0, 0);
}

BlockIds FindBlock(const QString& dataDir) {
    const QString blockFile = QSharedMemory(CW::StationBlockName(dataDir)).nativeKey();
    QString lockFile = blockFile;
    lockFile.replace(QStringLiteral("qipc_sharedmemory_"), QStringLiteral("qipc_systemsem_"));
    return {IdByKeyFile(blockFile, false), IdByKeyFile(lockFile, true)};
}

int Attached(int block) {
    shmid_ds info{};
    return block != -1 && ::shmctl(block, IPC_STAT, &info) == 0 ? static_cast<int>(info.shm_nattch) : -1;
}
bool BlockExists(int id) { return Attached(id) >= 0; }
bool LockExists(int id) { return id != -1 && ::semctl(id, 0, GETVAL) != -1; }

bool Within(int ms, const std::function<bool()>& test) {
    QElapsedTimer t;
    t.start();
    while (!test() && t.elapsed() < ms) QThread::msleep(50);
    return test();
}

// Starts the program and waits until the first start's station dialog is up and the keying
// program shares the block with it; the ids it uses then. False (with a failure) otherwise.
bool StartToStationDialog(ProgramDriver& program, const QString& dataDir, BlockIds& ids) {
    if (!program.Start()) {
        ADD_FAILURE() << program.Error().toStdString();
        return false;
    }
    if (!program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("StationDialog"); }, 60000)) {
        ADD_FAILURE() << "no station dialog: " << ProgramDriver::ModalText(program.LastState()).toStdString();
        return false;
    }
    if (!Within(15000, [&] {
            ids = FindBlock(dataDir);
            return Attached(ids.block) == 2 && ids.lock != -1;
        })) {
        ADD_FAILURE() << "block " << ids.block << " attached " << Attached(ids.block) << ", lock " << ids.lock;
        return false;
    }
    return true;
}

bool NothingLeft(const BlockIds& used, const QString& dataDir) {
    return Within(5000, [&] {
        const BlockIds now = FindBlock(dataDir);
        return !BlockExists(used.block) && !LockExists(used.lock) && now.block == -1 && now.lock == -1;
    });
}

TEST(KeyingBlockWalk, NoWayARunEndsLeavesItsKeyingBlockBehind) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber == SIGTERM ? "terminate request" : "hang-up");
        ProgramDriver program(home.path());
        BlockIds used;
        ASSERT_TRUE(StartToStationDialog(program, home.path(), used));
        ASSERT_TRUE(program.Signal(signalNumber, 30000));
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(NothingLeft(used, home.path()));
    }

    // Killed, the program gives nothing back: its keying program lets go of the block and
    // ends, the lock the program made stays. The next start removes it.
    ProgramDriver killed(home.path());
    BlockIds stale;
    ASSERT_TRUE(StartToStationDialog(killed, home.path(), stale));
    ::kill(pid_t(killed.Process().processId()), SIGKILL);
    ASSERT_TRUE(killed.Process().waitForFinished(15000));
    ASSERT_TRUE(Within(5000, [&] { return !BlockExists(stale.block); }));
    ASSERT_TRUE(LockExists(stale.lock));

    ProgramDriver next(home.path());
    BlockIds used;
    ASSERT_TRUE(StartToStationDialog(next, home.path(), used));
    EXPECT_FALSE(LockExists(stale.lock));
    // Killed again: the helper that killed it removes what is left.
    ASSERT_TRUE(next.Signal(SIGKILL));
    EXPECT_TRUE(NothingLeft(used, home.path()));
}

}  // namespace
