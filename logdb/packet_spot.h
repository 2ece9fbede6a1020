#pragma once
// One DX spot: a station heard on a frequency, from a DX cluster, another networked computer,
// this station's own spotting, or a pseudo entry marking a frequency ("CQ-Frequency",
// "Busy@…"). Besides the announced data it carries what the logger derives for the current
// contest (country, zone, exchange data, bearing, sun times, dupe, multiplier and workable
// state). Contest rules read it by the same field names as a contact.
//
// One row of table PacketSpots keeps a spot across restarts.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "logdb/contact_fields.h"

class Country;
namespace DBInterface {
class Database;
class Recordset;
}  // namespace DBInterface

class PacketSpot : public ContactFields {
public:
    PacketSpot();
    ~PacketSpot() override;

    // ---- fields ----
    double SunRise() const { return m_SunRise; }
    void SetSunRise(double v) { m_SunRise = v; }
    double SunSet() const { return m_SunSet; }
    void SetSunSet(double v) { m_SunSet = v; }
    quint32 HiResTS() const { return m_HiResTS; }
    void SetHiResTS(quint32 v) { m_HiResTS = v; }
    QString Sect() const override { return m_Sect; }
    void SetSect(const QString& v) override { m_Sect = v; }
    QString name() const override { return m_name; }
    void Setname(const QString& v) override { m_name = v; }
    int NR() const override { return m_NR; }
    void SetNR(int v) override { m_NR = v; }
    int count() const { return m_count; }
    void Setcount(int v) { m_count = v; }
    QString Exchange1() const override { return m_Exchange1; }
    void SetExchange1(const QString& v) override { m_Exchange1 = v; }
    QString GridSquare() const override { return m_GridSquare; }
    void SetGridSquare(const QString& v) override { m_GridSquare = v; }
    QString MiscText() const override { return m_MiscText; }
    void SetMiscText(const QString& v) override { m_MiscText = v; }
    QString Continent() const override { return m_Continent; }
    void SetContinent(const QString& v) override { m_Continent = v; }
    int ZN() const override { return m_ZN; }
    void SetZN(int v) override { m_ZN = v; }
    QString WPXPrefix() const override { return m_WPXPrefix; }
    void SetWPXPrefix(const QString& v) override { m_WPXPrefix = v; }
    QString CountryPrefix() const override { return m_CountryPrefix; }
    void SetCountryPrefix(const QString& v) override { m_CountryPrefix = v; }
    bool IsMult() const { return m_IsMult; }
    void SetIsMult(bool v) { m_IsMult = v; }
    bool IsMult1() const { return m_IsMult1; }
    void SetIsMult1(bool v) { m_IsMult1 = v; }
    bool IsMult2() const { return m_IsMult2; }
    void SetIsMult2(bool v) { m_IsMult2 = v; }
    bool IsMult3() const { return m_IsMult3; }
    void SetIsMult3(bool v) { m_IsMult3 = v; }
    // Asks the contest once (some contests every time) and keeps the answer.
    bool IsWorkable();
    void SetIsWorkable(int cache) { m_workable = cache; }
    int WorkableCache() const { return m_workable; }
    bool IsDupe() const { return m_IsDupe; }
    void SetIsDupe(bool v) { m_IsDupe = v; }
    bool IsQTCSR() const { return m_IsQTCSR; }
    void SetIsQTCSR(bool v) { m_IsQTCSR = v; }
    QString CallSign() const override { return m_CallSign; }
    // A different call of more than two characters finds its country again.
    void SetCallSign(const QString& call) override;
    double Bearing() const { return m_Bearing; }
    void SetBearing(double v) { m_Bearing = v; }
    QString spotter() const { return m_spotter; }
    void Setspotter(const QString& v) { m_spotter = v; }
    QString Comment() const override { return m_Comment; }
    void SetComment(const QString& v) override { m_Comment = v; }
    double QSXFreq() const { return m_QSXFreq; }
    void SetQSXFreq(double v) { m_QSXFreq = v; }
    QDateTime Timestamp() const override { return m_Timestamp; }
    void SetTimestamp(const QDateTime& v) override { m_Timestamp = v; }
    double Freq() const override { return m_Freq; }
    void SetFreq(double v) override { m_Freq = v; }
    // The country of the call, made (and looked up) on first use.
    ::Country& Country() const;
    ::Country* CountryObject() const override { return &Country(); }

    // ---- rows of table PacketSpots ----
    // Fills the spot from the current row; Null columns keep the defaults (call "Q0Q", now).
    void FromRow(DBInterface::Recordset& rs, bool worked, const QString& sect, int zone);
    // Writes the spot as the row rowid (0: a new row). False when the database refused it.
    bool ToRow(DBInterface::Database& db, qint64 rowid);
    // Deletes this call's rows on this spot's band.
    void RemoveAllFromDB();

    // ---- comparisons ----
    bool IsLessThan(const PacketSpot& other) const;
    bool IsSplit() const { return TXFreq() != m_Freq; }
    bool IsSameAs(const PacketSpot& other) const;
    bool IsIdenticalTo(const PacketSpot& other) const;
    bool IsBustFor(const PacketSpot& other) const;
    bool IsBust() const { return m_CallSign.contains(QLatin1String("BUST")); }
    bool IsMyCall() const;
    double Band() const override;

    void Swap(PacketSpot& other);
    std::shared_ptr<PacketSpot> copy() const;

    // ---- contest state ----
    void SetIsMult();
    // The number of multiplier flags (1-3) of a multiplier spot; none for another spot.
    std::optional<int> MultCount();
    std::optional<int> CachedMultCount() const;
    void SetIsDupe();
    void SetIsQTCSR();
    int IsWorkableCheck();
    void SetWPXPrefix();

    // ---- texts ----
    QString SpotDescription(const QDateTime& now) const;
    QString FullDescription() const;
    QString Description() const;
    QString BearingDescription() const;
    QString SunDescription() const;
    QString GridBearingDescription() const;
    double KMDistance(const QString& grid) const;
    double LatFromGridSquare() const;
    double LongFromGridSquare() const;

    // ---- mode ----
    void ClearCachedMode() { m_cachedMode.clear(); }
    QString CachedMode() const;
    QString Mode() const override;
    bool IsCW() const { return Mode() == QLatin1String("CW"); }
    bool IsSSB() const { return Mode().endsWith(QLatin1String("SB")); }
    bool IsRTTY() const { return Mode() == QLatin1String("RTTY"); }
    bool IsProperMode() const;

    // ---- tests and derived values ----
    bool IsCQ() const { return m_CallSign == QLatin1String("CQ-Frequency"); }
    bool IsBusy() const { return m_CallSign.left(5) == QLatin1String("Busy@"); }
    bool IsUS() const { return m_CountryPrefix == QLatin1String("K"); }
    bool IsUSVE() const { return IsUS() || m_CountryPrefix == QLatin1String("VE"); }
    bool IsUSVEKL() const { return IsUSVE() || m_CountryPrefix.startsWith(QLatin1String("KL")); }
    bool IsUSVEKLKH() const { return IsUSVEKL() || m_CountryPrefix.startsWith(QLatin1String("KH")); }
    QString WPXCallArea() const;
    bool IsCommonwealth() const;
    QString Callarea() const;
    QString GridSquareName() const;
    double TXFreq() const { return m_QSXFreq > 0 ? m_QSXFreq : m_Freq; }
    bool IsSelfSpot() const { return m_Comment.contains(QLatin1String("Self Spotted")); }
    bool IsSkimmerSpot() const { return m_spotter.contains(QLatin1Char('#')); }

    // ---- state from the log ----
    void UpdateStationsCachedData(const QString& baseCall, const ContactFields& contact);
    bool IsSpotSameMultAs(const ContactFields& contact, const QStringList& multNames) const;
    void FillInFromLog();
    QString SectionFromComment() const;
    QString StateFromComment() const;
    void FindSect();
    void UpdateFromCallHistory();

    // Moves a plain CW spot by a small random step so that stacked spots stand apart.
    void Randomize();

    Kind FieldsKind() const override { return Kind::Spot; }

private:
    QString m_CallSign;
    double m_Freq = 0;
    QDateTime m_Timestamp;
    double m_QSXFreq = 0;
    QString m_Comment;
    QString m_spotter;
    double m_Bearing = 0;
    QString m_Exchange1, m_GridSquare, m_MiscText, m_Continent, m_name;
    int m_NR = 0;
    mutable QString m_cachedMode;
    bool m_IsDupe = false, m_IsQTCSR = false, m_IsMult = false, m_IsMult1 = false, m_IsMult2 = false,
         m_IsMult3 = false;
    int m_workable = 0;
    QString m_CountryPrefix, m_WPXPrefix, m_Sect;
    int m_ZN = 0;
    quint32 m_HiResTS = 0;
    int m_count = 0;
    double m_SunRise = 0, m_SunSet = 0;
    mutable std::unique_ptr<::Country> m_country;
};

namespace TovoLoggerCommon {
// -0.06, -0.03, +0.03 or +0.06 kHz with equal chance.
double RandomSpotOffset();
}  // namespace TovoLoggerCommon
