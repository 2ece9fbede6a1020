#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <optional>

namespace Platform {

namespace {

struct LineKind {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // raw value for a key line, trimmed
};

// A NUL in a name is shown as an invalid character, the way undecodable bytes are: readers that
// hand names on as NUL-separated lists would otherwise split one name in two.
QString CleanName(QStringView name) {
    QString out = name.toString();
    out.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return out;
}

// The name of a section header, when the trimmed line t is one.
std::optional<QString> HeaderName(QStringView t) {
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close <= 0) return std::nullopt;
    return CleanName(t.sliced(1, close - 1).trimmed());
}

LineKind Classify(QStringView line) {
    LineKind k;
    const QStringView t = line.trimmed();
    if (t.startsWith(u'[')) {
        if (auto name = HeaderName(t)) {
            k.kind = LineKind::Section;
            k.name = std::move(*name);
        }
        return k;
    }
    if (t.isEmpty() || t.startsWith(u';')) return k;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) return k;
    k.kind = LineKind::Key;
    k.name = CleanName(t.first(eq).trimmed());
    k.value = t.sliced(eq + 1).trimmed().toString();
    return k;
}

// The file's text with every line ending as "\n"; empty when it cannot be read.
QString ReadText(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString Folded(const QString& name) { return name.toCaseFolded(); }

// A raw value as a reader returns it: one pair of matching quotes removed, cut to the limit.
QString ReadableValue(QString v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
    return v.left(IniFile::kMaxValueLength);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the lines after a section's header, or begin = -1.
struct SectionRange {
    int header = -1;
    int end = -1;
    int lastKey = -1;
};

SectionRange FindSection(const QStringList& lines, const QString& section) {
    SectionRange r;
    for (int i = 0; i < lines.size(); ++i) {
        const LineKind k = Classify(lines[i]);
        if (k.kind != LineKind::Section) continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (SameName(k.name, section)) r.header = i;
    }
    if (r.header >= 0) r.end = lines.size();
    return r;
}

// What the file system tells of a file without reading it; equal stamps, one taken before a
// reading, say the contents are still what was read.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileStamp StampOf(const QByteArray& nativePath) {
    FileStamp stamp;
    struct stat info {};
    if (nativePath.isEmpty() || ::stat(nativePath.constData(), &info) != 0) return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = Nanoseconds(info.st_mtim);
    stamp.changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

std::int64_t WallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

}  // namespace

// The files as last read, per path. A file's time stamps advance by the system's clock tick, so
// a file written within a tick of its reading could change again without a new stamp: such a
// reading is not trusted, and the file is read again at the next look-up.
class IniFileMemory {
public:
    static IniFileMemory& Instance() {
        static IniFileMemory memory;
        return memory;
    }

    // Calls read with the file's current contents, under the memory's lock.
    template <class Read>
    auto With(const QString& path, Read&& read) {
        std::lock_guard<std::mutex> guard(m_lock);
        return read(Current(path));
    }

    // The file's current text, every line ending as "\n".
    QString Text(const QString& path) {
        std::lock_guard<std::mutex> guard(m_lock);
        return Current(path).m_text;
    }

    // The program wrote the file: the next look-up reads it.
    void Forget(const QString& path) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_files.remove(path);
    }

private:
    // Long enough for the coarsest tick of a file system's time stamps.
    static constexpr std::int64_t kStampTickNs = 20'000'000;
    // Programs read a handful of settings files; more is a caller walking through many.
    static constexpr int kMaxFiles = 64;

    struct Remembered {
        QByteArray nativePath;
        FileStamp stamp;
        bool trusted = false;
        std::shared_ptr<IniSnapshot> snapshot;
    };

    const IniSnapshot& Current(const QString& path) {
        auto it = m_files.find(path);
        if (it == m_files.end()) {
            if (m_files.size() >= kMaxFiles) m_files.clear();
            it = m_files.insert(path, Remembered{});
            it->nativePath = QFile::encodeName(path);
        }
        Remembered& file = *it;
        const FileStamp stamp = StampOf(file.nativePath);
        if (!file.snapshot || !file.trusted || stamp != file.stamp) {
            const std::int64_t readAt = WallClockNs();
            file.snapshot.reset(new IniSnapshot(path, stamp.exists ? ReadText(path) : QString()));
            file.stamp = stamp;
            file.trusted = !stamp.exists || (stamp.modifiedNs < readAt - kStampTickNs &&
                                              stamp.changedNs < readAt - kStampTickNs);
        }
        return *file.snapshot;
    }

    std::mutex m_lock;
    QHash<QString, Remembered> m_files;
};

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QStringList IniFile::LoadLines() const {
    QStringList lines = IniFileMemory::Instance().Text(m_path).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool IniFile::SaveLines(const QStringList& lines) const {
    if (m_path.isEmpty()) return false;
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += '\n';
    }
    f.write(data);
    const bool saved = f.commit();
    IniFileMemory::Instance().Forget(m_path);
    return saved;
}

QString IniFile::Read(const QString& section, const QString& key, const QString& fallback) const {
    return IniFileMemory::Instance().With(m_path, [&](const IniSnapshot& s) { return s.Read(section, key, fallback); });
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    return IniFileMemory::Instance().With(m_path, [&](const IniSnapshot& s) { return s.HasKey(section, key); });
}

bool IniFile::Write(const QString& section, const QString& key, const QString& value) {
    if (value.isNull()) return RemoveKey(section, key);
    QStringList lines = LoadLines();
    const SectionRange r = FindSection(lines, section);
    const QString line = key + '=' + value;
    if (r.header < 0) {
        lines << ('[' + section + ']') << line;
        return SaveLines(lines);
    }
    int lastKey = r.header;
    for (int i = r.header + 1; i < r.end; ++i) {
        const LineKind k = Classify(lines[i]);
        if (k.kind != LineKind::Key) continue;
        lastKey = i;
        if (SameName(k.name, key)) {
            const QString changed = k.name + '=' + value;
            if (lines[i] == changed) return true;  // the file says so already
            lines[i] = changed;
            return SaveLines(lines);
        }
    }
    lines.insert(lastKey + 1, line);
    return SaveLines(lines);
}

bool IniFile::RemoveKey(const QString& section, const QString& key) {
    QStringList lines = LoadLines();
    const SectionRange r = FindSection(lines, section);
    if (r.header < 0) return true;
    for (int i = r.header + 1; i < r.end; ++i) {
        const LineKind k = Classify(lines[i]);
        if (k.kind == LineKind::Key && SameName(k.name, key)) {
            lines.removeAt(i);
            return SaveLines(lines);
        }
    }
    return true;
}

bool IniFile::RemoveSection(const QString& section) {
    QStringList lines = LoadLines();
    const SectionRange r = FindSection(lines, section);
    if (r.header < 0) return true;
    lines.erase(lines.begin() + r.header, lines.begin() + r.end);
    return SaveLines(lines);
}

QStringList IniFile::Sections() const {
    return IniFileMemory::Instance().With(m_path, [](const IniSnapshot& s) { return s.Sections(); });
}

QStringList IniFile::Keys(const QString& section) const {
    return IniFileMemory::Instance().With(m_path, [&](const IniSnapshot& s) { return s.Keys(section); });
}

QString IniFile::ReadValue(const QString& path, const QString& section, const QString& key,
                           const QString& fallback) {
    return IniFile(path).Read(section, key, fallback);
}

bool IniFile::WriteValue(const QString& path, const QString& section, const QString& key,
                         const QString& value) {
    IniFile f(path);
    return f.Write(section, key, value);
}

IniSnapshot::IniSnapshot(const QString& path) : IniSnapshot(path, ReadText(path)) {}

IniSnapshot::IniSnapshot(const QString& path, QString text) : m_path(path), m_text(std::move(text)) {
    // Only the headers are picked out here; a section's keys are parsed when it is first asked
    // about, so a few reads in a large file cost little more than reading it.
    const QStringView all(m_text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0) end = all.size();
        if (auto name = HeaderName(all.sliced(start, end - start).trimmed())) {
            if (!m_sections.isEmpty()) m_sections.last().bodyEnd = start;
            m_sections.append(Section{std::move(*name), end, all.size()});
            const QString folded = Folded(m_sections.last().name);
            if (!m_firstSection.contains(folded)) m_firstSection.insert(folded, static_cast<int>(m_sections.size()) - 1);
        }
        start = end + 1;
    }
}

const IniSnapshot::Section* IniSnapshot::Find(const QString& section) const {
    const auto it = m_firstSection.constFind(Folded(section));
    if (it == m_firstSection.cend()) return nullptr;
    const Section& s = m_sections[*it];
    if (!s.parsed) {
        s.parsed = true;
        const QStringView body = QStringView(m_text).sliced(s.bodyStart, s.bodyEnd - s.bodyStart);
        for (qsizetype start = 0; start < body.size();) {
            qsizetype end = body.indexOf(u'\n', start);
            if (end < 0) end = body.size();
            LineKind k = Classify(body.sliced(start, end - start));
            start = end + 1;
            if (k.kind != LineKind::Key) continue;
            const QString folded = Folded(k.name);
            s.entries.append(Entry{std::move(k.name), std::move(k.value)});
            if (!s.firstEntry.contains(folded)) s.firstEntry.insert(folded, static_cast<int>(s.entries.size()) - 1);
        }
    }
    return &s;
}

const IniSnapshot::Entry* IniSnapshot::Find(const QString& section, const QString& key) const {
    const Section* s = Find(section);
    if (!s) return nullptr;
    const auto it = s->firstEntry.constFind(Folded(key));
    return it == s->firstEntry.cend() ? nullptr : &s->entries[*it];
}

QString IniSnapshot::Read(const QString& section, const QString& key, const QString& fallback) const {
    const Entry* e = Find(section, key);
    return e ? ReadableValue(e->value) : fallback;
}

bool IniSnapshot::HasKey(const QString& section, const QString& key) const { return Find(section, key) != nullptr; }

QStringList IniSnapshot::Sections() const {
    QStringList out;
    out.reserve(m_sections.size());
    for (const Section& s : m_sections) out << s.name;
    return out;
}

QStringList IniSnapshot::Keys(const QString& section) const {
    QStringList out;
    if (const Section* s = Find(section)) {
        out.reserve(s->entries.size());
        for (const Entry& e : s->entries) out << e.key;
    }
    return out;
}

}  // namespace Platform
