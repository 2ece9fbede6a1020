#pragma once
// The contest-file editor's one way to the file it edits: a current file, section, key and
// default, and single reads and writes with the private-profile rules. Nothing is cached: every
// read and write goes to the file, except that reads made while a HeldReading lives share one.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace Platform {
class IniSnapshot;
}

class cInifile {
public:
    // While one lives, the object's reads of its file come from one reading taken at its start
    // (or the enclosing one's, when of the same file), so a whole list is filled from one parse
    // of the file rather than one per value. A write ends the sharing; the reads after it go to
    // the file again.
    class HeldReading {
    public:
        explicit HeldReading(cInifile& ini);
        ~HeldReading();
        HeldReading(const HeldReading&) = delete;
        HeldReading& operator=(const HeldReading&) = delete;

    private:
        cInifile& m_ini;
        std::shared_ptr<const Platform::IniSnapshot> m_outer;
    };

    static constexpr int kTwipsPerPixel = 15;
    // What one list read returns at most, terminators included.
    static constexpr int kListBufferSize = 8192;

    const QString& Path() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }
    const QString& Section() const { return m_section; }
    void SetSection(const QString& section) { m_section = section; }
    const QString& Key() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }
    const QString& Default() const { return m_default; }
    void SetDefault(const QString& value) { m_default = value; }

    // Result of the last write: not 0 is success. Reads leave it alone.
    long LastReturnCode() const { return m_lastReturnCode; }
    bool Success() const { return m_lastReturnCode != 0; }

    // The key's value (at most 254 characters), or Default when the key or section is missing.
    QString Value() const;
    // Writes the key. NUL characters are taken out of sValue first (the caller sees the cleaned
    // text) and an empty value is written as one blank. Names that would break the file's
    // lines (line breaks, "=" in a key, "]" in a section, an empty name) make the write fail.
    void SetValue(QString& sValue);

    // Key names of Section, each followed by a NUL, in file order (Default when the section is
    // missing); Sections likewise for the section names. Both are cut to the list buffer.
    QString INISection() const;
    QString Sections() const;

    // Fill the list with the names, in file order; iCount is how many. Empty key names count,
    // empty section names do not.
    void EnumerateCurrentSection(QStringList& sKey, int& iCount) const;
    void EnumerateAllSections(QStringList& sSections, int& iCount) const;

    // The text as a 32-bit whole number (halves round to even), or lDefault when it is no
    // number or out of range.
    static long CLngDefault(const QString& sString, long lDefault);

    // Places the window from the keys Left, Top, Width, Height (twips) and Maximised of the
    // current Section, keeping it on the screen; a missing key keeps the window's own value.
    void LoadFormPosition(QWidget* frmThis, long lMinWidth, long lMinHeight);

private:
    // The held reading when it is of Path, otherwise a fresh one.
    std::shared_ptr<const Platform::IniSnapshot> Reading() const;

    std::shared_ptr<const Platform::IniSnapshot> m_held;
    QString m_path;
    QString m_section;
    QString m_key;
    QString m_default;
    long m_lastReturnCode = 0;
};
