#include "radio/cw/shared_block.h"

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSharedMemory>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"

namespace CW {

namespace {

struct BlockState {
    std::unique_ptr<QSharedMemory> memory;
    QString name = QStringLiteral("Tovo");
    BlockSide side = BlockSide::Logger;
};

BlockState& State() {
    static BlockState s;
    return s;
}

char* Data() {
    auto& m = State().memory;
    return (m && m->isAttached()) ? static_cast<char*>(m->data()) : nullptr;
}

// Threads of one process take turns first: the block's own lock knows only processes.
std::recursive_mutex& ThreadLock() {
    static std::recursive_mutex m;
    return m;
}

// Holds the block's lock for a scope; data() is null when there is no block.
class Locked {
public:
    Locked() : m_guard(ThreadLock()) {
        if (Data() && State().memory->lock()) m_data = Data();
    }
    ~Locked() {
        if (m_data) State().memory->unlock();
    }
    char* data() const { return m_data; }

private:
    std::lock_guard<std::recursive_mutex> m_guard;
    char* m_data = nullptr;
};

QByteArray TextAt(const char* data, int offset, int max) {
    const char* p = data + offset;
    return QByteArray(p, static_cast<int>(strnlen(p, static_cast<size_t>(max))));
}

void PutTextAt(char* data, int offset, int max, const QByteArray& text) {
    const int n = std::min<int>(static_cast<int>(text.size()), max);
    std::memcpy(data + offset, text.constData(), static_cast<size_t>(n));
    data[offset + n] = '\0';
}

QByteArray Latin(const QString& text) { return text.toLatin1(); }

// A key made from a file's inode can meet another program's: what another living process
// made or used last is never taken for ours.
bool OtherLivingProcess(pid_t pid) {
    return pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

quint32 StopCount(const char* data) {
    quint32 v = 0;
    std::memcpy(&v, data + kStopRequestOffset, sizeof v);
    return v;
}

// Writes the record with the lock character freed.
void WriteRecord(char* data, const QByteArray& record) {
    data[40] = '1';
    std::memcpy(data, record.constData(), static_cast<size_t>(kRecordLength));
    data[40] = '0';
    data[41] = '\0';
}

QString CutCall(const QString& call, const char* what) {
    if (call.size() <= kCallWidth) return call;
    LogError(QStringLiteral("SetCWControlString: %1 \"%2\" cut to %3 characters").arg(what, call).arg(kCallWidth));
    return call.left(kCallWidth);
}

}  // namespace

void SetBlockSide(BlockSide side) { State().side = side; }
BlockSide CurrentBlockSide() { return State().side; }

void SetSharedMemoryName(const QString& name) { State().name = name; }
QString SharedMemoryName() { return State().name; }

QString StationBlockName(const QString& dataFolder) {
    const QByteArray folder = QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Md5);
    return QStringLiteral("Tovo-") + QString::fromLatin1(folder.toHex().left(12));
}

bool OpenSharedMemory() {
    auto& s = State();
    if (s.memory && s.memory->isAttached()) return true;
    s.memory = std::make_unique<QSharedMemory>(s.name);
    // Attach first: a create that finds the block there already resets its lock and takes it
    // over, after which the two programs no longer keep each other out.
    bool attached = s.memory->attach();
    if (!attached && s.memory->error() == QSharedMemory::NotFound) {
        if (s.memory->create(kBlockSize)) {
            std::memset(s.memory->data(), 0, kBlockSize);
            return true;
        }
        // The other program made it in the meantime.
        attached = s.memory->error() == QSharedMemory::AlreadyExists && s.memory->attach();
    }
    if (attached && s.memory->size() >= kBlockSize) return true;
    MsgBox(QStringLiteral("CreateFileMapping failed - lastError: %1").arg(static_cast<int>(s.memory->error())) +
               " (" + s.memory->errorString() + ")",
           vbOKOnly);
    if (s.memory->isAttached()) s.memory->detach();
    s.memory.reset();
    return false;
}

void CloseSharedMemory() {
    std::lock_guard<std::recursive_mutex> guard(ThreadLock());
    auto& m = State().memory;
    if (m && m->isAttached()) m->detach();
    m.reset();
}

bool IsSharedMemoryOpen() { return Data() != nullptr; }

void RemoveStaleSharedMemory() {
    CloseSharedMemory();
    if (RemoveAbandonedBlock(State().name)) return;
    // Still attached by a process of an earlier run: its contents are cleared, and the block
    // goes with the last detach.
    QSharedMemory stale(State().name);
    if (stale.attach()) {
        stale.lock();
        std::memset(stale.data(), 0, static_cast<size_t>(std::min<qsizetype>(stale.size(), kBlockSize)));
        stale.unlock();
        stale.detach();
    }
}

bool RemoveAbandonedBlock(const QString& name) {
    // The block and its lock are found as the library finds them: by the keys of two files in
    // the temporary folder, the block's and the lock's, which differ only in their prefix.
    const QFileInfo blockFile(QSharedMemory(name).nativeKey());
    QString lockName = blockFile.fileName();
    lockName.replace(QLatin1String("qipc_sharedmemory_"), QLatin1String("qipc_systemsem_"));
    const QString lockFile = blockFile.dir().filePath(lockName);
    constexpr int kKeyProject = 'Q';
    if (blockFile.exists()) {
        const key_t key = ::ftok(QFile::encodeName(blockFile.filePath()).constData(), kKeyProject);
        const int id = key == -1 ? -1 : ::shmget(key, 0, 0);
        if (id != -1) {
            shmid_ds info{};
            if (::shmctl(id, IPC_STAT, &info) != 0 || info.shm_nattch > 0 || OtherLivingProcess(info.shm_cpid))
                return false;
            ::shmctl(id, IPC_RMID, nullptr);
        }
        QFile::remove(blockFile.filePath());
    }
    // No block is left, so the lock is only still in use by a process on its way out.
    if (QFile::exists(lockFile)) {
        const key_t key = ::ftok(QFile::encodeName(lockFile).constData(), kKeyProject);
        const int id = key == -1 ? -1 : ::semget(key, 0, 0);
        if (id != -1) {
            if (OtherLivingProcess(::semctl(id, 0, GETPID))) return false;
            ::semctl(id, 0, IPC_RMID);
        }
        QFile::remove(lockFile);
    }
    return true;
}

ControlRecord ParseRecord(const QByteArray& record) {
    ControlRecord r;
    const QString text = QString::fromLatin1(record);
    r.myCall = text.mid(0, 15).trimmed();
    r.callToSend = text.mid(15, 15).trimmed().toUpper();
    r.speed = text.mid(30, 3).trimmed().toInt();
    r.number = text.mid(33, 5).trimmed().toInt();
    r.stop = text.mid(38, 1).toUpper() == "Y";
    r.preventStop = text.mid(39, 1) == "Y";
    r.locked = text.mid(40, 1) == "1";
    return r;
}

QByteArray BuildRecord(const QString& myCall, const QString& callToSend, int speed, int number, bool stop,
                       bool preventStop) {
    QByteArray r;
    r += Latin(CutCall(myCall, "own call")).leftJustified(kCallWidth, ' ');
    r += Latin(CutCall(callToSend, "call")).leftJustified(kCallWidth, ' ');
    r += QByteArray::number(std::clamp(speed, 0, 999)).rightJustified(3, '0');
    r += QByteArray::number(std::clamp(number, 0, 99999)).rightJustified(5, '0');
    r += stop ? 'Y' : 'N';
    r += preventStop ? 'Y' : 'N';
    return r;
}

namespace {

void Update(const std::function<void(ControlRecord&)>& change, bool stopRequested) {
    Locked lock;
    char* data = lock.data();
    if (!data) return;
    ControlRecord r = ParseRecord(TextAt(data, 0, 100));
    r.stopRequests = StopCount(data);
    const bool wasStopped = r.stop;
    change(r);
    bool stop = r.stop;
    if (State().side == BlockSide::Logger) {
        // The logger never says "sending": only the keying program knows that.
        if (!stop) stop = wasStopped;
        if (stopRequested) {
            const quint32 n = r.stopRequests + 1;
            std::memcpy(data + kStopRequestOffset, &n, sizeof n);
        }
    }
    WriteRecord(data, BuildRecord(r.myCall, r.callToSend, r.speed, r.number, stop, r.preventStop));
}

}  // namespace

void UpdateRecord(const std::function<void(ControlRecord&)>& change) { Update(change, false); }

void SetCWControlString(const QString& myCall, const QString& callToSend, int speed, int number,
                        std::optional<bool> stop, std::optional<bool> preventStop) {
    const bool stopRequested = stop.value_or(false) && State().side == BlockSide::Logger;
    Update(
        [&](ControlRecord& r) {
            // Without a flag the current state is kept, read under the same lock as the write.
            r.myCall = myCall;
            r.callToSend = callToSend;
            r.speed = speed;
            r.number = number;
            r.stop = stop.value_or(r.stop);
            r.preventStop = preventStop.value_or(r.preventStop);
        },
        stopRequested);
}

void SetRecordSpeed(int speed) {
    UpdateRecord([&](ControlRecord& r) { r.speed = speed; });
}

QByteArray ReadRecord() {
    Locked lock;
    return lock.data() ? TextAt(lock.data(), 0, 100) : QByteArray();
}

ControlRecord Record() {
    Locked lock;
    if (!lock.data()) return ParseRecord(QByteArray());
    ControlRecord r = ParseRecord(TextAt(lock.data(), 0, 100));
    r.stopRequests = StopCount(lock.data());
    return r;
}

quint32 StopRequests() {
    Locked lock;
    return lock.data() ? StopCount(lock.data()) : 0;
}

bool IsRecordSending() {
    const QByteArray r = ReadRecord();
    return r.size() < 39 || QChar::fromLatin1(r[38]).toUpper() != 'Y';
}

bool IsSending() { return IsRecordSending() || gTuneOn; }

bool IsPreventStop() {
    const QByteArray r = ReadRecord();
    return r.size() >= 40 && r[39] == 'Y';
}

void PutSendText(const QString& text) {
    const QByteArray bytes = Latin(text);
    if (bytes.size() > kSendTextMax) LogError(QStringLiteral("PutSendText: text cut to %1 characters").arg(kSendTextMax));
    Locked lock;
    if (lock.data()) PutTextAt(lock.data(), kSendTextOffset, kSendTextMax, bytes);
}

QString GetSendText() {
    Locked lock;
    return lock.data() ? QString::fromLatin1(TextAt(lock.data(), kSendTextOffset, kSendTextMax)) : QString();
}

void PutSentText(const QString& text) {
    // Only the latest characters matter to the reader.
    const QByteArray bytes = Latin(text).right(kSentTextMax);
    Locked lock;
    if (lock.data()) PutTextAt(lock.data(), kSentTextOffset, kSentTextMax, bytes);
}

QString GetSentText() {
    Locked lock;
    return lock.data() ? QString::fromLatin1(TextAt(lock.data(), kSentTextOffset, kSentTextMax)) : QString();
}

void LogError(const QString& text) {
    QFile f(QStringLiteral("ErrorLog.txt"));
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out << UtcNow().toString("yyyy-MM-dd HH:mm:ss") << " - " << text << "\n";
}

}  // namespace CW
