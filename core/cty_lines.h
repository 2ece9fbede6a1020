#pragma once
// The two kinds of line of the country file: a country header line (eight fields, each
// ending with ":") and a prefix line (entries separated by ",", a ";" closing the country).
// AddCtyCountry and AddCtyPrefixes turn them into rows of CTYDAT and Prefixes and hand the
// rows to a CtyRowSink: the import's table writer, or a list in memory.

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// One row of CTYDAT. Null columns read as empty or 0.
struct CountryRecord {
    QString masterPrefix;  // without the star
    QString name;
    double cqZone = 0;
    double iaruZone = 0;
    QString continent;     // two letters
    double latitude = 0;   // north positive
    double longitude = 0;  // west positive
    double gmtCorrection = 0;
    int isStarred = 0;     // 1: a starred (WAE-only) country
};

// One row of Prefixes: a prefix, or a whole call (isCall), with the zones written beside it.
struct PrefixRecord {
    QString prefix;
    QString masterPrefix;
    bool isCall = false;
    std::optional<int> cqZone;
    std::optional<int> iaruZone;
    int isStarred = 0;
};

// One row of CtyPrefix: the zones of a call area of a large country.
struct ZoneOverrideRecord {
    QString masterPrefix;
    QString prefix;
    std::optional<int> cqZone;
    std::optional<int> iaruZone;
};

// Receives the rows of one import. It enforces the tables' keys as the tables themselves
// did: one CTYDAT row per master prefix, one Prefixes row per prefix, one CtyPrefix row per
// (master prefix, prefix), all compared without regard to case.
class CtyRowSink {
public:
    virtual ~CtyRowSink() = default;

    // False (nothing stored) when the key is stored already; a failure to store throws.
    bool AddCountry(const CountryRecord& row);
    bool AddPrefix(const PrefixRecord& row);
    bool AddZoneOverride(const ZoneOverrideRecord& row);

protected:
    virtual void StoreCountry(const CountryRecord& row) = 0;
    virtual void StorePrefix(const PrefixRecord& row) = 0;
    virtual void StoreZoneOverride(const ZoneOverrideRecord& row) = 0;

private:
    QSet<QString> m_masterPrefixes;
    QSet<QString> m_prefixes;
    QSet<QString> m_overrides;
};

// Keeps the rows in memory, in the order they came.
class CtyRowList : public CtyRowSink {
public:
    std::vector<CountryRecord> countries;
    std::vector<PrefixRecord> prefixes;
    std::vector<ZoneOverrideRecord> overrides;

protected:
    void StoreCountry(const CountryRecord& row) override { countries.push_back(row); }
    void StorePrefix(const PrefixRecord& row) override { prefixes.push_back(row); }
    void StoreZoneOverride(const ZoneOverrideRecord& row) override { overrides.push_back(row); }
};

namespace TovoLoggerCommon {

// The fields of a country header line. Numbers are the value of the number each field
// begins with (0 when none); masterPrefix is the field as read, with its "*" when starred.
struct CtyCountryLine {
    QString name;
    double cqZone = 0;
    double iaruZone = 0;
    QString continent;
    double latitude = 0;
    double longitude = 0;
    double gmtCorrection = 0;
    QString masterPrefix;
};

// Throws InvalidCallError when one of the first seven fields lacks its ":".
CtyCountryLine ParseCtyCountryLine(const QString& line);

// One entry of a prefix line.
struct CtyPrefixEntry {
    QString prefix;  // normalised, without "=" and brackets
    bool isCall = false;
    std::optional<int> cqZone;    // "(n)"
    std::optional<int> iaruZone;  // "[n]"
};

// Parses one entry cut out of a line. An opening bracket without its closing one makes the
// entry unreadable: InvalidCallError.
CtyPrefixEntry ParseCtyPrefixEntry(const QString& entry);

// Adds the CTYDAT row of a header line and returns the master prefix field as read (with
// its "*"). A line that cannot be read or stored is reported on the status line and in the
// error log and skipped; the master prefix is still returned when it was read, so the
// prefix lines that follow stay with it; otherwise "" is returned.
QString AddCtyCountry(const QString& headerLine, CtyRowSink& ctydat);

// Adds one Prefixes row per entry of the line for the country masterPrefix (as returned by
// AddCtyCountry). A prefix already stored is dropped without a word; any other entry that
// cannot be stored is reported and bypassed. A bracket error throws and ends the import.
void AddCtyPrefixes(const QString& prefixLine, const QString& masterPrefix, CtyRowSink& prefixes);

}  // namespace TovoLoggerCommon
