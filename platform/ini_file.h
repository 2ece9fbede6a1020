#pragma once
// Private-profile settings files: "[Section]" headers and "key=value" lines.
// Sections and keys are compared without regard to case, a value is read up to 254
// characters, writing a null value removes the key, the file is created at the first
// write, and lines the reader does not understand are kept in their place.
//
// Readers are answered from memory: each file is read once and again only when it changed
// (another program or an editor wrote it), which one look at the file's status tells. A write
// goes to the file at once, and only when it changes the file.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Platform {

class IniFile {
public:
    static constexpr int kMaxValueLength = 254;

    explicit IniFile(QString path = {});

    const QString& Path() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    // The value, cut to 254 characters, or fallback when the section or key is absent.
    // Surrounding white space and one pair of matching quotes are removed, as the
    // private-profile reader does.
    QString Read(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool HasKey(const QString& section, const QString& key) const;

    // Writes the value; a null QString removes the key. Returns false when the file
    // cannot be written.
    bool Write(const QString& section, const QString& key, const QString& value);
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);

    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // Convenience forms for one-off access.
    static QString ReadValue(const QString& path, const QString& section, const QString& key,
                             const QString& fallback = {});
    static bool WriteValue(const QString& path, const QString& section, const QString& key,
                           const QString& value);

private:
    QStringList LoadLines() const;
    bool SaveLines(const QStringList& lines) const;

    QString m_path;
};

// One reading of a file, parsed once, answering as IniFile's readers do: for callers that look
// up many values in one go, where a fresh reading per value would read a large file over and
// over. Where a section or a key stands twice, the first one counts.
class IniSnapshot {
public:
    explicit IniSnapshot(const QString& path);
    IniSnapshot(const IniSnapshot&) = delete;
    IniSnapshot& operator=(const IniSnapshot&) = delete;

    const QString& Path() const { return m_path; }
    QString Read(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool HasKey(const QString& section, const QString& key) const;
    bool HasSection(const QString& section) const { return Find(section) != nullptr; }
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

private:
    friend class IniFileMemory;
    IniSnapshot(const QString& path, QString text);

    struct Entry {
        QString key;
        QString value;  // raw, trimmed
    };
    struct Section {
        QString name;
        qsizetype bodyStart = 0;  // the lines after the header, as offsets in m_text
        qsizetype bodyEnd = 0;
        // Filled when the section is first looked up.
        mutable bool parsed = false;
        mutable QList<Entry> entries;
        mutable QHash<QString, int> firstEntry;  // folded key name -> index in entries
    };
    // The first section of the name, its keys parsed.
    const Section* Find(const QString& section) const;
    const Entry* Find(const QString& section, const QString& key) const;

    QString m_path;
    QString m_text;
    QList<Section> m_sections;
    QHash<QString, int> m_firstSection;  // folded section name -> index in m_sections
};

}  // namespace Platform
