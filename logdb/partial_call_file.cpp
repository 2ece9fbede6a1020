#include "logdb/partial_call_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <cstring>
#include <string>
#include <string_view>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "logdb/log_queries.h"
#include "logdb/logged_calls.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_layout.h"

namespace DBInterface {

namespace {

const QString kNotAvailable = QStringLiteral("N/A");
constexpr qint64 kBlockBytes = 512;
// No section of a sound file comes near this; a longer one is a damaged index.
constexpr qint64 kMaxSectionBytes = qint64(4) << 20;

// The open file, the block held in memory and what the operator was told.
struct Reader {
    QFile file;
    QString path;
    qint64 size = 0;
    qint64 heldBlock = -1;
    qint64 heldBytes = 0;
    char block[kBlockBytes] = {};
    // The bytes of the last section walked (with its neighbours), read at once: typing on
    // in the same call mostly walks the same section again.
    int sectionEntry = -1;
    qint64 sectionFrom = 0;
    std::string section;
    // The index at the head of the file, read once at the opening (shorter when the file is).
    QByteArray index;
    bool missingShown = false;
    bool damageLogged = false;
    // The last folder and name looked up, and the path it was found under.
    QString foundName, foundPath;
};

Reader& R() {
    static Reader reader;
    return reader;
}

int ResultLimit() { return TovoLoggerCommon::IsDigitalWindowLoaded() ? 350 : 50; }

void Close(Reader& r) {
    if (r.file.isOpen()) r.file.close();
    r.path.clear();
    r.size = 0;
    r.heldBlock = -1;
    r.heldBytes = 0;
    r.sectionEntry = -1;
    r.section.clear();
    r.index.clear();
    r.damageLogged = false;
}

// Opens the file at path unless it is the one open; a file of another contest is closed
// first, so no block of it can answer.
bool Open(Reader& r, const QString& path) {
    if (r.file.isOpen() && r.path == path) return true;
    Close(r);
    r.file.setFileName(path);
    if (!r.file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    r.path = path;
    r.size = r.file.size();
    r.index = r.file.read(PartialCallLayout::kIndexBytes);
    return true;
}

// The byte at the offset, through the held block; a NUL outside the file.
char ByteAt(Reader& r, qint64 offset) {
    if (offset < 0 || offset >= r.size) return '\0';
    const qint64 block = offset / kBlockBytes;
    if (block != r.heldBlock) {
        r.heldBlock = block;
        r.heldBytes = 0;
        if (r.file.seek(block * kBlockBytes)) r.heldBytes = std::max<qint64>(0, r.file.read(r.block, kBlockBytes));
    }
    const qint64 at = offset - block * kBlockBytes;
    return at < r.heldBytes ? r.block[at] : '\0';
}

bool ReadEntry(Reader& r, int entry, qint32& value) {
    if (entry < 0 || qint64(4) * entry + 4 > r.index.size()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(r.index.constData()) + qint64(4) * entry;
    value = static_cast<qint32>(quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
                                quint32(bytes[3]) << 24);
    return true;
}

void LogDamage(Reader& r, const QString& what) {
    if (r.damageLogged) return;
    r.damageLogged = true;
    CommonWithVemb::WriteErrorLog(QStringLiteral("ReadMasterDTA: the index of ") + r.path + QStringLiteral(" is damaged (") +
                                  what + QStringLiteral("); no search in it."));
}

// The index entry of the pair: neighbouring characters without "?", the last such pair
// or the first; -1 when there is none.
int ChoosePair(const QString& partial, bool useLastPair) {
    const qsizetype n = partial.size();
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const qsizetype i = useLastPair ? n - 2 - k : k;
        const QChar a = partial[i], b = partial[i + 1];
        if (a != QLatin1Char('?') && b != QLatin1Char('?'))
            return PartialCallLayout::PairEntry(a.unicode(), b.unicode());
    }
    return -1;
}

}  // namespace

QString MasterDTAName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->MasterDTA() : QStringLiteral("Master.DTA");
}

QString MasterDTAPath() {
    Reader& r = R();
    const QString name = MasterDTAName();
    const QString folder = Platform::DataFolder();
    const QString key = folder + QLatin1Char('/') + name;
    // The common case costs one look at the file; the folder is read only when that fails.
    if (r.foundName == key && !r.foundPath.isEmpty() && QFileInfo(r.foundPath).isFile()) return r.foundPath;
    r.foundName = key;
    r.foundPath = SharedCode::FindFileIgnoringCase(folder, name);
    return r.foundPath;
}

QString ReadMasterDTA(const QString& partialCall, bool useLastPair, int lengthCap) {
    const int limit = ResultLimit();
    TovoLoggerCommon::TraceScope trace(QStringLiteral("ReadMasterDTA"), TovoLoggerCommon::kTracePerformance);
    const QString partial = partialCall.toUpper();
    if (partial.size() <= 1 || (partial.size() <= 2 && partial.contains(QLatin1Char('?')))) return kNotAvailable;

    Reader& r = R();
    const QString path = MasterDTAPath();
    if (path.isEmpty()) {
        if (!r.missingShown) {
            MsgBox(MasterDTAName() + QStringLiteral(" not found in ") + Platform::DataFolder() +
                       QStringLiteral(" -- download from the internet and try again."),
                   vbCritical, QStringLiteral("MASTER.DTA Error"));
            r.missingShown = true;
        }
        return kNotAvailable;
    }
    r.missingShown = false;

    const int entry = ChoosePair(partial, useLastPair);
    if (entry < 0) return kNotAvailable;
    if (!Open(r, path)) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("ReadMasterDTA: ") + path + QStringLiteral(": ") +
                                      r.file.errorString());
        return kNotAvailable;
    }
    qint32 start = 0, end = 0;
    if (r.size < PartialCallLayout::kIndexBytes || !ReadEntry(r, entry, start) || !ReadEntry(r, entry + 1, end)) {
        LogDamage(r, QStringLiteral("the file is shorter than its index"));
        return kNotAvailable;
    }
    if (start < PartialCallLayout::kIndexBytes || end > r.size || end < start || end - start > kMaxSectionBytes) {
        LogDamage(r, QStringLiteral("entry %1 gives %2 to %3 in a file of %4 bytes").arg(entry).arg(start).arg(end).arg(r.size));
        return kNotAvailable;
    }

    if (!gCallMatcher) {
        gCallMatcher = std::make_shared<CallMatcher>();
        gCallMatcher->SetCopiedCall(partial);
    }
    CallMatcher& matcher = *gCallMatcher;

    // The walk reads from the byte before the section to two bytes past it.
    const qint64 from = std::max<qint64>(0, qint64(start) - 1), to = std::min<qint64>(r.size, qint64(end) + 2);
    if (r.sectionEntry != entry) {
        r.sectionEntry = -1;
        r.section.assign(static_cast<size_t>(to - from), '\0');
        if (!r.file.seek(from) || r.file.read(r.section.data(), to - from) != to - from) {
            CommonWithVemb::WriteErrorLog(QStringLiteral("ReadMasterDTA: ") + path + QStringLiteral(": ") +
                                          r.file.errorString());
            return kNotAvailable;
        }
        r.sectionEntry = entry;
        r.sectionFrom = from;
    }
    // Backwards from two bytes past the section to the byte before it: a section stored in
    // descending order gives its calls ascending. A NUL closes the text gathered since the
    // last one, which is a candidate; bytes past the end of the file count as NULs.
    const char* const bytes = r.section.data();
    const qint64 lo = qint64(start) - 1 - r.sectionFrom;
    qint64 p = std::min<qint64>(qint64(end) + 1 - r.sectionFrom, static_cast<qint64>(r.section.size()) - 1);
    std::string result;
    std::string_view previous;
    bool accepted = false;
    int count = 0;
    while (p >= lo) {
        if (bytes[p] == '\0') {  // neighbouring NULs hold no call
            --p;
            continue;
        }
        const void* nul = memrchr(bytes + lo, '\0', static_cast<size_t>(p - lo + 1));
        if (!nul) break;  // text that no NUL closes within the walk is no candidate
        const qint64 q = static_cast<const char*>(nul) - bytes;
        const std::string_view gathered(bytes + q + 1, static_cast<size_t>(p - q));
        p = q - 1;
        const QLatin1String candidate(gathered.data(), static_cast<qsizetype>(gathered.size()));
        bool stop = false;
        // The limit counts every call of the result, the first one too.
        if (!accepted) {
            if (matcher.IsMatch(candidate)) {
                result = gathered;
                accepted = true;
                stop = ++count >= limit;
            }
        } else if (gathered != previous && matcher.IsMatch(candidate)) {
            result += "\r\n";
            result += gathered;
            stop = ++count >= limit;
        }
        previous = gathered;
        if (stop || static_cast<qint64>(result.size()) > lengthCap) break;
    }

    for (char& c : result) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 14 || u == 11 || (u >= 1 && u <= 8)) c = ' ';
    }
    return QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size())).toUpper();
}

QString LoadMasterCallsBlock(qint64 offset) {
    Reader& r = R();
    const QString path = MasterDTAPath();
    if (path.isEmpty() || !Open(r, path)) return QString(QChar(u'\0'));
    return QString(QChar(static_cast<unsigned char>(ByteAt(r, offset))));
}

void CloseMasterDTA() { Close(R()); }

QStringList MergeCallLists(const QStringList& a, const QStringList& b) {
    const int limit = ResultLimit();
    QStringList out;
    qsizetype j = 0;
    for (const QString& x : a) {
        for (; j < b.size() && b[j] <= x; ++j)
            if (b[j] != x) out << b[j];
        out << x;
        if (out.size() >= limit) break;
    }
    for (; j < b.size() && out.size() <= limit; ++j) out << b[j];
    return out;
}

QStringList AppendNPlus1LoggedCalls(const QStringList& calls) {
    if (!gCallMatcher || LoggedCalls().isEmpty()) return calls;
    const QString copied = gCallMatcher->CopiedCall();
    // The merge wants ascending lists; the logged calls stand in the order they were logged.
    QStringList byEnd = LoggedCallsContaining(copied.right(2));
    QStringList byStart = LoggedCallsContaining(copied.left(2));
    byEnd.sort();
    byStart.sort();
    QStringList out = calls;
    for (const QString& call : MergeCallLists(byEnd, byStart))
        if (gCallMatcher->IsNPlus1Match(call)) out << call;
    return out;
}

}  // namespace DBInterface
