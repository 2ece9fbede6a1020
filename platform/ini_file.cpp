#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Platform {

namespace {

struct LineKind {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // raw value for a key line, trimmed
};

LineKind Classify(const QString& line) {
    LineKind k;
    const QString t = line.trimmed();
    if (t.startsWith('[')) {
        const int close = t.indexOf(']');
        if (close > 0) {
            k.kind = LineKind::Section;
            k.name = t.mid(1, close - 1).trimmed();
        }
        return k;
    }
    if (t.isEmpty() || t.startsWith(';')) return k;
    const int eq = t.indexOf('=');
    if (eq <= 0) return k;
    k.kind = LineKind::Key;
    k.name = t.left(eq).trimmed();
    k.value = t.mid(eq + 1).trimmed();
    return k;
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
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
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
    const QStringList lines = LoadLines();
    const SectionRange r = FindSection(lines, section);
    if (r.header < 0) return fallback;
    for (int i = r.header + 1; i < r.end; ++i) {
        const LineKind k = Classify(lines[i]);
        if (k.kind == LineKind::Key && SameName(k.name, key)) {
            QString v = k.value;
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            return v.left(kMaxValueLength);
        }
    }
    return fallback;
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    static const QString marker = QStringLiteral("\x01\x02absent\x02\x01");
    return Read(section, key, marker) != marker;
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

QStringList IniFile::Sections() const {
    QStringList out;
    for (const QString& l : LoadLines()) {
        const LineKind k = Classify(l);
        if (k.kind == LineKind::Section) out << k.name;
    }
    return out;
}

QStringList IniFile::Keys(const QString& section) const {
    const QStringList lines = LoadLines();
    const SectionRange r = FindSection(lines, section);
    QStringList out;
    if (r.header < 0) return out;
    for (int i = r.header + 1; i < r.end; ++i) {
        const LineKind k = Classify(lines[i]);
        if (k.kind == LineKind::Key) out << k.name;
    }
    return out;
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

}  // namespace Platform
