#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QStringList IniFile::LoadLines() const {
    QStringList lines = ReadText(m_path).split('\n');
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
    return f.commit();
}

QString IniFile::Read(const QString& section, const QString& key, const QString& fallback) const {
    return IniSnapshot(m_path).Read(section, key, fallback);
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    return IniSnapshot(m_path).HasKey(section, key);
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
            lines[i] = k.name + '=' + value;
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

QStringList IniFile::Sections() const { return IniSnapshot(m_path).Sections(); }

QStringList IniFile::Keys(const QString& section) const { return IniSnapshot(m_path).Keys(section); }

QString IniFile::ReadValue(const QString& path, const QString& section, const QString& key,
                           const QString& fallback) {
    return IniFile(path).Read(section, key, fallback);
}

bool IniFile::WriteValue(const QString& path, const QString& section, const QString& key,
                         const QString& value) {
    IniFile f(path);
    return f.Write(section, key, value);
}

IniSnapshot::IniSnapshot(const QString& path) : m_path(path), m_text(ReadText(path)) {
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
