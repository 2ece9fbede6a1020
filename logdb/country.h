#pragma once
// Where a call belongs: its country (DXCC entity) from the country tables, its CQ and IARU
// zones, continent, position and time offset, and the texts shown to the operator.
//
// The look-up runs on every keystroke in the call field and for every cluster spot, so it
// does not query the database: CountryTables holds the three country tables in memory
// (the prefixes in the order of the table's "Prefix" index), read once from the log database
// and again after every import, and the look-up seeks and walks that copy exactly as it
// would walk the indexed table.

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/cty_lines.h"
#include "logdb/contact_fields.h"

namespace DBInterface {
class Database;
}

// A read-only copy of the three country tables, shared by every Country object.
class CountryTables {
public:
    static std::shared_ptr<const CountryTables> Build(std::vector<CountryRecord> countries,
                                                      std::vector<PrefixRecord> prefixes,
                                                      std::vector<ZoneOverrideRecord> overrides);
    // Reads the three tables of a database.
    static std::shared_ptr<const CountryTables> Load(DBInterface::Database& db);

    // The tables the look-ups use: those set by SetCurrent, else those of the open log
    // database, read at first use and again whenever another database has been opened.
    static std::shared_ptr<const CountryTables> Current();
    static void SetCurrent(std::shared_ptr<const CountryTables> tables);
    // Forgets the copy, so the next look-up reads the log database again (after an import).
    static void Invalidate();
    // The copy of what an import has just written to the database file at that path: the next
    // connection to that file takes it instead of reading the tables back.
    static void Adopt(const QString& databasePath, std::shared_ptr<const CountryTables> tables);
    // The file of an adopted copy got another name (a new database built under a working name).
    static void AdoptedFileRenamed(const QString& from, const QString& to);

    // The prefix row a look-up of the normalised call n settles on, or nullptr: a seek to the
    // first prefix not below n, then a walk backwards to the first row that matches. Starred
    // rows count only when usesWAECountries. The walk gives up at a row of another first
    // letter (unless it is the first row examined) and after 5000 rows.
    const PrefixRecord* FindPrefix(const QString& n, bool usesWAECountries) const;

    // The CTYDAT row of a master prefix (compared without regard to case), or nullptr.
    const CountryRecord* CountryFor(const QString& masterPrefix) const;

    // The CTYDAT row of a row returned by FindPrefix, or nullptr.
    const CountryRecord* CountryOf(const PrefixRecord* row) const {
        const int c = m_rowCountry[size_t(row - m_prefixes.data())];
        return c < 0 ? nullptr : &m_countries[size_t(c)];
    }

    // The CtyPrefix rows of a key, in the order of their prefix; empty when none.
    const std::vector<ZoneOverrideRecord>& OverridesFor(const QString& masterPrefix) const;

    int CountryCount() const { return int(m_countries.size()); }
    int PrefixCount() const { return int(m_prefixes.size()); }

    static constexpr int kWalkLimit = 5000;

private:
    std::vector<CountryRecord> m_countries;
    QHash<QString, int> m_countryByPrefix;  // folded master prefix -> row
    std::vector<PrefixRecord> m_prefixes;   // in index order
    std::vector<QString> m_sortKeys;        // folded prefixes, parallel to m_prefixes
    // The first eight characters of each sort key packed into two numbers, side by side in
    // memory, so that the seek compares numbers and reads the texts only to break a tie.
    struct KeyHead {
        quint64 high;
        quint64 low;
    };
    std::vector<KeyHead> m_keyHeads;
    // Where the keys of each pair of first two characters begin (ASCII; anything above
    // counts as the last code), so the seek searches only among keys that begin alike.
    static constexpr int kBucketCodes = 128;
    std::vector<qint32> m_bucketStart;
    qsizetype Seek(const QString& n) const;
    // What the walk reads of each row, side by side in memory: the first eight characters
    // of the prefix as written (packed like the sort key), its length and flags. The texts
    // themselves are read only for prefixes longer than that.
    struct WalkRow {
        quint64 high;
        quint64 low;
        // For a whole-call row that is not its country's master prefix: where its run of
        // such rows with the same first letter begins, else -1. Walking backwards such a row
        // can neither match (only the first row examined can equal the call) nor stop the
        // walk (same first letter as the call), so the walk passes a run in one step.
        qint32 callRunStart;
        quint16 length;
        quint8 flags;
    };
    static constexpr quint8 kStarred = 1;
    static constexpr quint8 kMatchesLongerCalls = 2;  // a prefix, or the master prefix itself
    std::vector<WalkRow> m_walkRows;
    std::vector<int> m_rowCountry;  // CTYDAT row of each prefix row, -1 when none
    QHash<QString, std::vector<ZoneOverrideRecord>> m_overrides;  // folded key -> rows by prefix
};

// What the country look-up asks of the contest in use. The contest framework points these
// at its own routines; unset, no contest counts WAE countries and zones are CQ zones.
namespace CountryHooks {
// Whether starred (WAE-only) countries count in the current contest.
inline std::function<bool()> UsesWAECountries;
// The current contest's zone type, "CQ" or "IARU".
inline std::function<QString()> ZoneType;
}  // namespace CountryHooks

class Country : public ContactFields {
public:
    Country() = default;

    // ---- properties ----
    bool IsStarred() const { return m_IsStarred; }
    void SetIsStarred(bool v) { m_IsStarred = v; }
    bool IsSpecificIARUZone() const { return m_IsSpecificIARUZone; }
    void SetIsSpecificIARUZone(bool v) { m_IsSpecificIARUZone = v; }
    bool IsSpecificCQZone() const { return m_IsSpecificCQZone; }
    void SetIsSpecificCQZone(bool v) { m_IsSpecificCQZone = v; }
    // Hours that local standard time lies behind UTC.
    int GMTCorrection() const { return m_GMTCorrection; }
    void SetGMTCorrection(int v) { m_GMTCorrection = v; }
    // West positive; 360 marks an unknown position.
    double Longitude() const { return m_Longitude; }
    void SetLongitude(double v) { m_Longitude = v; }
    // North positive; 180 marks an unknown position.
    double Latitude() const { return m_Latitude; }
    void SetLatitude(double v) { m_Latitude = v; }
    QString Continent() const override { return m_Continent; }
    void SetContinent(const QString& v) override { m_Continent = v; }
    int IARUZone() const { return m_IARUZone; }
    void SetIARUZone(int v) { m_IARUZone = v; }
    int CQZone() const { return m_CQZone; }
    void SetCQZone(int v) { m_CQZone = v; }
    QString name() const override { return m_name; }
    void Setname(const QString& v) override { m_name = v; }
    // Master prefix of the country; empty when no country was found.
    QString CountryPrefix() const override { return m_CountryPrefix; }
    void SetCountryPrefix(const QString& v) override { m_CountryPrefix = v; }

    // ---- methods ----
    // Loads the country row, then the zones of the prefix row.
    void FromRow(const CountryRecord& country, const PrefixRecord& prefix);
    // The zones of a prefix or whole-call row override the country's when not 0.
    void SetPrefixZones(const PrefixRecord& prefix);
    // Country line and bearing text: "" when both are empty.
    QString Description() const;
    // "Bearing = 47°, 3561  mi, 5731 km, LP = 228°" from the own station; "" without a
    // country or a known position. The argument is not used.
    QString BearingDescription(const QString& text = {}) const;
    // "DL - Fed. Rep. of Germany, Zone 14, EU" (the IARU zone unless the contest counts CQ
    // zones); "" without a country.
    QString CountryDescription() const;
    // What the status line says of a station of that call: CountryDescription, or for a
    // station at sea or in the air (/MM, /AM) that it is there, naming no country.
    QString StationDescription(const QString& call) const;
    // Degrees clockwise from north, from the given point to the country.
    double BearingTo(double latitude, double longitude) const;
    // Fills the object for a call; afterwards CountryPrefix is empty when no country was found.
    void FindCountry(const QString& call);
    // Today's (UTC) sunrise and sunset at the country's position, hours UTC.
    double SunRise() const;
    double SunSet() const;
    // "Sunrise: 05:12Z    Sunset: 17:40Z" with a note when one is within the hour, and the
    // local standard time except for the countries that span several time zones.
    QString SunDescription() const;
    // The zone to log for a contact of this country; sets the contact's WPXPrefix unless
    // the matched prefix gave the zone.
    int DefaultCQZone(ContactFields& contact) const;
    int VeZoneFromCall(const QString& call) const;
    int DefaultIARUZone(ContactFields& contact) const;
    int VeIARUZoneFromCall(const QString& call) const;
    // Short-path and long-path headings from the own station.
    float Heading() const;
    float LPHeading() const;

    // ---- the fields contest rules read by name ----
    ::Country* CountryObject() const override { return const_cast<Country*>(this); }
    Kind FieldsKind() const override { return Kind::Country; }

private:
    void Clear();
    static bool IsUSKG4Call(const QString& call);
    void SetCtyPrefixZones(const QString& n, const QString& m, const CountryTables& tables);
    void Look(const QString& call, const QString& n, const CountryTables& tables);
    void SunTimes(double& rise, double& set) const;

    bool m_IsStarred = false;
    bool m_IsSpecificIARUZone = false;
    bool m_IsSpecificCQZone = false;
    int m_GMTCorrection = 0;
    double m_Longitude = 0;
    double m_Latitude = 0;
    QString m_Continent;
    int m_IARUZone = 0;
    int m_CQZone = 0;
    QString m_name;
    QString m_CountryPrefix;
};
