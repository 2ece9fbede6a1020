#pragma once
// The spots of the current contest: kept in ascending frequency order and reachable under
// the key "<call> <band>", so a call has at most one spot per band; mirrored by table
// PacketSpots. It answers the look-ups of the entry windows, band maps and digital windows,
// ages spots out, and raises the station's spot events.
//
// Positions are 1 .. count() as the callers count them.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "core/station_services.h"

class Contact;
class PacketSpot;

class PacketSpotManager : public SpotStoreServices {
public:
    using SpotPtr = std::shared_ptr<PacketSpot>;

    // How the digital call stack picks among the calls stacked on one frequency.
    enum class StackOrder { FirstInFirstOut, LastInFirstOut, MultipliersFirst };

    // Creating the store loads table PacketSpots.
    PacketSpotManager();
    ~PacketSpotManager() override;

    // The store of the running program (gSpotManager when it is one); nullptr when none.
    static PacketSpotManager* Current();
    // Replaces the store with a new one (a contest or log change); empties it at the end
    // of the run when called with false.
    static void ReplaceCurrent(bool makeNew = true);

    // The key of a call on the band of a frequency: "<call> <band in MHz>" (14, 1.8 …).
    static QString KeyFor(const QString& call, double kHz);

    bool IsAllowingSpots() const { return m_IsAllowingSpots; }
    void SetIsAllowingSpots(bool v) { m_IsAllowingSpots = v; }
    QDateTime OldestSpotTS() const { return m_OldestSpotTS; }
    void SetOldestSpotTS(const QDateTime& v) { m_OldestSpotTS = v; }
    StackOrder CallStackOrder() const { return m_stackOrder; }
    void SetCallStackOrder(StackOrder order) { m_stackOrder = order; }

    bool Add(const SpotPtr& spot, bool sort);
    int PositionFor(double kHz, int start) const;
    void RemoveLastIfMoreThanTwoOnThisFrequency(const PacketSpot& spot);
    void Refresh(bool sort) override;
    SpotPtr item(int index) const;
    SpotPtr item(const QString& key) const;
    int count() const { return int(m_spots.size()); }
    void Remove(int index);
    void Remove(const QString& key);
    const std::vector<SpotPtr>& Spots() const override { return m_spots; }
    void DeleteBandSpots(double kHz, bool keepOwn);
    // ageMinutes < 0: the spot time-out.
    void DeleteOldSpots(int ageMinutes, bool keepOwnSpots) override;
    void QuickSort(int first, int last);
    SpotPtr SpotAbove(double kHz, const QString& call, bool localOnly);
    SpotPtr SpotBelow(double kHz, const QString& call, bool localOnly);
    SpotPtr MultAbove(double kHz, const QString& call);
    SpotPtr MultBelow(double kHz, const QString& call);
    SpotPtr CheckForSpotAtFrequency(double kHz, const QString& call, bool ignorePseudoSpots,
                                    const QString& preferredCall) override;
    SpotPtr CheckForCallStackedAtFrequency(double kHz, const QString& call, bool ignorePseudoSpots,
                                           const QString& preferredCall) override;
    void DeleteStackedCallsatFrequency(double kHz);
    void StationWorked(Contact& contact) override;
    void DeleteSpot(const QString& call, double kHz);
    void DeleteExactSpot(const QString& call, double kHz) override;
    SpotPtr FindspotOnThisBand(const QString& call, double kHz) const;
    void ContactDeleted(const QString& call, double kHz);
    QString FullDescription() const;
    bool StopAtStation(PacketSpot& spot);
    bool IsCQFrequency(double kHz) const override;
    void ReComputeAll();
    void ReSpotAll();
    double CQFrequencyFor(double kHz) const;
    void UpdateStationsCachedData(Contact& contact) override;
    void RemoveOldSpots() override;
    void DeleteUnusableSpots();
    int FindSpotBelow(double kHz) const;
    SpotPtr LatestSpotForAFreq(double kHz);
    int IndexFor(const QString& call, double kHz) const;
    void ClearCachedMode();
    bool IsSpotOfCall(const SpotPtr& spot, const QString& call) override;

private:
    // The spot at a position (1-based), which must exist.
    PacketSpot& At(int position) const { return *m_spots[size_t(position - 1)]; }
    void RemoveAt(int position);
    // Compares a new spot with the stored spots near its frequency; false: it is not added.
    bool MergeWithNeighbours(const SpotPtr& spot);
    void RaiseSpotsRefreshed();
    void RaiseStationSpotted(const SpotPtr& spot);
    void RaiseSpotDeleted(const SpotPtr& spot);
    bool ActiveWindowHasStackedCalls() const;

    std::vector<SpotPtr> m_spots;
    QHash<QString, SpotPtr> m_byKey;
    bool m_IsAllowingSpots = false;
    QDateTime m_OldestSpotTS;
    bool m_refreshing = false;
    StackOrder m_stackOrder = StackOrder::FirstInFirstOut;
};
