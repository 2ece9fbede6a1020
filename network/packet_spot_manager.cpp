/*
 * Keeps the spots in memory in frequency order, with a second index by call and band, beside the
 * PacketSpots table of the log. Refresh fills the store from the table; later spots come through
 * Add, which merges them with their neighbours before inserting. Many look-ups start from the
 * binary search in FindSpotBelow, so the frequency order must hold after each change. Ageing,
 * deletion and contest updates walk the same list, and listeners hear of changes through signals
 * of gStation. Positions count from 1, while the vector underneath counts from 0.
 */
#include "network/packet_spot_manager.h"

#include <QtMath>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "core/dialog_helpers.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "logdb/spot_rows.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/db_error.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/spot_filter.h"
#include "radio/cw/cw_timing.h"

namespace {

const QString kCQ = QStringLiteral("CQ-Frequency");

// The date that stands for "no spot to watch" (31 December 2099).
QDateTime NoOldestSpot() { return QDateTime(QDate(2099, 12, 31), QTime(0, 0), Qt::UTC); }

Contest* PacketSpotManagerCurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

bool SameBand(double a, double b) { return TovoLoggerCommon::BandFromFreq(a) == TovoLoggerCommon::BandFromFreq(b); }

std::unique_ptr<PacketSpotManager>& Owned() {
    static std::unique_ptr<PacketSpotManager> store;
    return store;
}

}  // namespace

PacketSpotManager::PacketSpotManager() {
    // With 1900 as the oldest time, a first RemoveOldSpots pass gets a limit before 1920: it drops
    // no real spot and only finds the true oldest time.
    m_OldestSpotTS = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    Refresh(false);
    m_IsAllowingSpots = true;
}

PacketSpotManager::~PacketSpotManager() = default;

PacketSpotManager* PacketSpotManager::Current() { return dynamic_cast<PacketSpotManager*>(gSpotManager); }

// The old store is destroyed before the new one is built, and gSpotManager is null in between. The
// new store loads itself in its constructor, so a slot run by that SpotsRefreshed does not yet
// find it through Current().
void PacketSpotManager::ReplaceCurrent(bool makeNew) {
    std::unique_ptr<PacketSpotManager>& owned = Owned();
    if (gSpotManager == owned.get()) gSpotManager = nullptr;
    owned.reset();
    if (!makeNew) return;
    owned = std::make_unique<PacketSpotManager>();
    gSpotManager = owned.get();
}

// One key stands for one call on one band, so the store keeps a call once per band. CQ-Frequency
// at 14025 and at 14200 both give "CQ-Frequency 14".
QString PacketSpotManager::KeyFor(const QString& call, double kHz) {
    // The band as a single-precision number in its shortest form: 1.8, 3.5, 14, 144.
    char buffer[32];
    const float band = float(TovoLoggerCommon::BandFromFreq(kHz));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, band);
    return call + QLatin1Char(' ') + QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// ---------------------------------------------------------------- events

void PacketSpotManager::RaiseSpotsRefreshed() {
    if (gStation) emit gStation->SpotsRefreshed();
}

void PacketSpotManager::RaiseStationSpotted(const SpotPtr& spot) {
    if (gStation) emit gStation->StationSpotted(spot);
}

void PacketSpotManager::RaiseSpotDeleted(const SpotPtr& spot) {
    if (gStation) emit gStation->SpotDeleted(spot);
}

bool PacketSpotManager::ActiveWindowHasStackedCalls() const {
    const EntryWindowServices* w = gStation ? gStation->ActiveWindow() : nullptr;
    return w && w->IsCallsStacked();
}

// ---------------------------------------------------------------- collection

PacketSpotManager::SpotPtr PacketSpotManager::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return m_spots[size_t(index - 1)];
}

PacketSpotManager::SpotPtr PacketSpotManager::item(const QString& key) const { return m_byKey.value(key); }

// Takes a spot out of both list and index. The position is not checked: callers must pass 1 to
// count(). Later spots move down by one, which is why loops that delete several spots run from the
// top downwards.
void PacketSpotManager::RemoveAt(int position) {
    const SpotPtr spot = m_spots[size_t(position - 1)];
    const QString key = KeyFor(spot->CallSign(), spot->Freq());
    // The key may already lead to another spot object, whose entry must stay.
    if (m_byKey.value(key) == spot) m_byKey.remove(key);
    m_spots.erase(m_spots.begin() + (position - 1));
}

void PacketSpotManager::Remove(int index) {
    if (index >= 1 && index <= count()) RemoveAt(index);
}

void PacketSpotManager::Remove(const QString& key) {
    const SpotPtr spot = m_byKey.value(key);
    if (!spot) return;
    const auto it = std::find(m_spots.begin(), m_spots.end(), spot);
    if (it != m_spots.end()) m_spots.erase(it);
    m_byKey.remove(key);
}

// Binary search for the last spot strictly below f; 1 when none is below or the store is empty.
// With 7010, 7020, 7020 and 7030 stored, f = 7020 tests position 3, then 2, and returns 1. Since 1
// does not prove that the first spot is below f, callers still compare frequencies.
int PacketSpotManager::FindSpotBelow(double f) const {
    int low = 1, high = count();
    while (low <= high) {
        const int middle = int(std::lround((low + high) / 2.0));
        if (f <= At(middle).Freq()) {
            if (middle > 1 && f > At(middle - 1).Freq()) return middle - 1;
            if (middle <= 1) return 1;
            high = middle - 1;
        } else {
            if (middle >= high) return high;
            low = middle + 1;
        }
    }
    return 1;
}

// Gives the position of the first higher spot, or count() + 1 for the end. start must not lie
// beyond that spot, or it is passed over.
int PacketSpotManager::PositionFor(double kHz, int start) const {
    for (int i = std::max(1, start); i <= count(); ++i)
        if (At(i).Freq() > kHz) return i;
    return count() + 1;
}

// Not found is count() + 1, not 0. The frequency must equal the stored one exactly.
int PacketSpotManager::IndexFor(const QString& call, double kHz) const {
    for (int i = FindSpotBelow(kHz); i <= count(); ++i)
        if (At(i).CallSign() == call && At(i).Freq() == kHz) return i;
    return count() + 1;
}

// Returns false when the new spot must not be stored. The walk goes downwards, so RemoveAt moves
// only spots already passed. A spot at 14025 is compared with those from 14024 to 14026.5.
bool PacketSpotManager::MergeWithNeighbours(const SpotPtr& spot) {
    // Every stored spot from 1.5 kHz above down to 1 kHz below is compared: a stale copy of
    // the same call a little off the new frequency must not survive beside it.
    const double f = spot->Freq();
    for (int i = std::min(count(), FindSpotBelow(f + 1.5) + 1); i >= 1; --i) {
        PacketSpot& stored = At(i);
        if (stored.Freq() < f - 1) break;
        if (stored.Freq() > f + 1.5) continue;
        // A repeat only raises the count of the stored spot; the new object is dropped.
        if (stored.IsIdenticalTo(*spot)) {
            stored.Setcount(stored.count() + 1);
            return false;
        }
        if (stored.IsBustFor(*spot) || spot->IsBustFor(stored)) {
            RemoveAt(i);
            return false;
        }
        if (spot->IsSameAs(stored)) {
            // A "Busy" mark does not push out the stored spot it matches; the mark is dropped
            // instead.
            if (spot->CallSign().startsWith(QLatin1String("Busy"))) return false;
            RemoveAt(i);
        }
    }
    return true;
}

// With sort the spot is merged, counted and announced. The constructor's load passes false: its
// rows are only indexed and inserted. The result is false when the spot is null or the merge
// turned it away. The table is not written here.
bool PacketSpotManager::Add(const SpotPtr& spot, bool sort) {
    if (!spot) return false;
    if (sort) {
        if (!MergeWithNeighbours(spot)) return false;
        spot->Setcount(spot->count() + 1);
        RemoveLastIfMoreThanTwoOnThisFrequency(*spot);
    }
    const QString key = KeyFor(spot->CallSign(), spot->Freq());
    // The call is stored elsewhere on this band, perhaps outside the merge range. The newer spot
    // replaces it, since a key can lead to only one spot.
    if (m_byKey.contains(key)) Remove(key);

    if (m_spots.empty()) {
        m_spots.push_back(spot);
    } else {
        int position = PositionFor(spot->Freq(), FindSpotBelow(spot->Freq()));
        const int next = std::min(position + 1, count());
        if (At(next).Freq() == spot->Freq()) position = next;
        if (position > count())
            m_spots.push_back(spot);
        else
            m_spots.insert(m_spots.begin() + (position - 1), spot);
    }
    m_byKey.insert(key, spot);
    if (sort) RaiseStationSpotted(spot->copy());
    return true;
}

// Acts only when the new spot is the station's own, but counts all spots on that exact frequency.
// It runs before the insertion: with three stored there, the last goes, leaving two beside the new
// one. Stacked calls and the CQ frequency are exempt.
void PacketSpotManager::RemoveLastIfMoreThanTwoOnThisFrequency(const PacketSpot& spot) {
    if (!gStation || spot.spotter() != gStation->MyCall()) return;
    int found = 0, last = 0;
    for (int i = 1; i <= count() && At(i).Freq() <= spot.Freq(); ++i) {
        if (At(i).Freq() == spot.Freq()) {
            ++found;
            last = i;
        }
    }
    if (found >= 3 && !ActiveWindowHasStackedCalls() && !IsCQFrequency(spot.Freq())) RemoveAt(last);
}

// Sorts positions first to last, both included; spots that compare equal keep their order.
void PacketSpotManager::QuickSort(int first, int last) {
    if (first < 1 || last > count() || first >= last) return;
    std::stable_sort(m_spots.begin() + (first - 1), m_spots.begin() + last,
                     [](const SpotPtr& a, const SpotPtr& b) { return a->IsLessThan(*b); });
}

void PacketSpotManager::Refresh(bool sort) {
    // m_refreshing turns away a nested call, which would clear the list while rows are still being
    // added. Without an entry window or a log the old content stays.
    if (m_refreshing || !SharedCode::IsFormLoaded(QStringLiteral("EntryWindow")) || !DBInterface::gLogDatabase) return;
    m_refreshing = true;
    CommonWithVemb::Guard(QStringLiteral("PacketSpotManager"), "Refresh", [&] {
        m_spots.clear();
        m_byKey.clear();
        // Spots still waiting to be written must reach the table before it is read, or the reload
        // would lose them.
        SpotRows::WritePending();
        DBInterface::Recordset rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select * from PacketSpots order by Freq"), DBInterface::RecordsetKind::Snapshot);
        if (rs.Bof() && rs.Eof()) return;
        const int total = rs.RecordCount();
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            ++n;
            auto spot = std::make_shared<PacketSpot>();
            spot->FromRow(rs, false, QString(), 0);
            if (!gSpotFilter ||
                gSpotFilter->IsUseableSpot(spot->CallSign(), spot->Freq(), spot->QSXFreq(), spot->spotter(),
                                           spot->Comment())) {
                Add(spot, sort);
                TovoLoggerCommon::CheckEscapeWhileSending();
                // Row 10 of 16 gives 62.5 + 0.5, cut to 63 percent.
                if (n % 10 == 0)
                    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Spots ") +
                                                       QString::number(int(100.0 * n / total + 0.5)) +
                                                       QStringLiteral("% loaded."));
            }
        }
        QuickSort(1, count());
        RaiseSpotsRefreshed();
        TovoLoggerCommon::StatusBarMessage(QString::number(total) + QStringLiteral(" spots. ") +
                                           QString::number(count()) + QStringLiteral(" loaded after filtering."));
    });
    m_refreshing = false;
}

// ---------------------------------------------------------------- ageing

void PacketSpotManager::DeleteOldSpots(int ageMinutes, bool keepOwnSpots) {
    if (TovoLoggerCommon::LongWork::Running()) {
        // The spot table is part of the log: its ageing (a timer's) waits for the work's end
        // rather than deleting inside the work's transaction.
        TovoLoggerCommon::LongWork::WhenIdle([ageMinutes, keepOwnSpots] {
            // The store is looked up again, as it may have been replaced during the wait.
            if (PacketSpotManager* store = Current()) store->DeleteOldSpots(ageMinutes, keepOwnSpots);
        });
        return;
    }
    if (!m_IsAllowingSpots) return;
    // The flag works as a lock: while it is false, DeleteOldSpots and RemoveOldSpots return at
    // once. Each way out below must set it again, or ageing stops for good.
    m_IsAllowingSpots = false;
    // A negative age stands for gPacketTimeout. Ages are minutes: 60 puts the cutoff 3600 seconds
    // before now.
    const int age = ageMinutes < 0 ? gPacketTimeout : ageMinutes;
    const QDateTime now = CW::UtcNow();
    const QDateTime cutoff = now.addSecs(-qint64(age) * 60);
    try {
        if (DBInterface::gLogDatabase) {
            SpotRows::WritePending();
            // Rows dated over 60 days ahead go too; the cutoff would not reach them for a long
            // time.
            QString sql = QStringLiteral("delete from PacketSpots where (TS < ? or TS > ?)");
            // At age 0 the cutoff is now, which takes in nearly the whole table, so the CQ
            // frequencies are spared.
            if (age == 0) sql += QStringLiteral(" and Call <> 'CQ-Frequency'");
            DBInterface::gLogDatabase->ExecuteStrict(
                sql, {DBInterface::DateTimeToSql(cutoff), DBInterface::DateTimeToSql(now.addDays(60))});
        }
    } catch (...) {
        m_IsAllowingSpots = true;
        CommonWithVemb::ErrorHandler(QStringLiteral("PacketSpotManager"), QStringLiteral("DeleteOldSpots"));
        return;
    }
    // Skimmer spots last 20 minutes at most: with age 60 they go after 20, with age 10 after 10.
    const QDateTime skimmerCutoff = now.addSecs(-qint64(std::min(age, 20)) * 60);
    QDateTime oldest = NoOldestSpot();
    for (int i = count(); i >= 1; --i) {
        PacketSpot& s = At(i);
        bool remove;
        if (s.IsSkimmerSpot())
            remove = s.Timestamp() < skimmerCutoff;
        else if (keepOwnSpots)
            remove = s.Timestamp() < cutoff && !s.IsSelfSpot();
        else
            remove = s.Timestamp() < cutoff && !s.IsCQ();
        if (remove) {
            RemoveAt(i);
        } else if (!s.IsSelfSpot() && !s.IsCQ() && s.Timestamp() < oldest) {
            oldest = s.Timestamp();
        }
    }
    // Own spots and CQ marks do not count for the oldest time, because RemoveOldSpots leaves them
    // alone. With no other spot left it is the 2099 date.
    m_OldestSpotTS = oldest;
    RaiseSpotsRefreshed();
    m_IsAllowingSpots = true;
}

// Thins the list by age: the oldest tenth of the span from the oldest spot to now goes. An oldest
// spot of 100 minutes gives a step of 10, so spots older than 90 minutes are removed. This pass
// does not touch the table.
void PacketSpotManager::RemoveOldSpots() {
    if (!m_IsAllowingSpots) return;
    // The 2099 date means that no spot was left to watch. Add does not update it, so
    // DeleteOldSpots looks again for spots that came since.
    if (m_OldestSpotTS == NoOldestSpot()) DeleteOldSpots(-1, false);
    if (!m_IsAllowingSpots) return;
    m_IsAllowingSpots = false;
    const QDateTime now = CW::UtcNow();
    const qint64 step = qRound64(0.1 * double(m_OldestSpotTS.secsTo(now)));
    const QDateTime limit = m_OldestSpotTS.addSecs(step);
    QDateTime oldest = NoOldestSpot();
    for (int i = count(); i >= 1; --i) {
        PacketSpot& s = At(i);
        if (s.IsSelfSpot() || s.IsCQ()) continue;
        if (s.Timestamp() < limit)
            RemoveAt(i);
        else if (s.Timestamp() < oldest)
            oldest = s.Timestamp();
    }
    m_OldestSpotTS = oldest;
    RaiseSpotsRefreshed();
    m_IsAllowingSpots = true;
}

void PacketSpotManager::DeleteBandSpots(double kHz, bool keepOwn) {
    CommonWithVemb::Guard(QStringLiteral("PacketSpotManager"), "DeleteBandSpots", [&] {
        SpotRows::WritePending();
        // The table goes first: if the delete throws, the list is not touched.
        if (DBInterface::gLogDatabase)
            DBInterface::gLogDatabase->ExecuteStrict(
                QStringLiteral("delete from PacketSpots where Freq >= ? and Freq <= ?"),
                {TovoLoggerCommon::SubBandLowEdge(kHz, QString()), TovoLoggerCommon::SubBandHighEdge(kHz, QString())});
        for (int i = count(); i >= 1; --i) {
            const PacketSpot& s = At(i);
            if (!SameBand(s.Freq(), kHz)) continue;
            if (keepOwn ? s.IsSelfSpot() : s.IsCQ()) continue;
            RemoveAt(i);
        }
        RaiseSpotsRefreshed();
    });
}

// Drops from the list what the current filter rejects. The rows stay in the table, so a Refresh
// under a wider filter can load them again. No signal is raised; announcing the change is left to
// the caller.
void PacketSpotManager::DeleteUnusableSpots() {
    if (!gSpotFilter) return;
    for (int i = count(); i >= 1; --i) {
        const PacketSpot& s = At(i);
        if (!gSpotFilter->IsUseableSpot(s.CallSign(), s.Freq(), s.QSXFreq(), s.spotter(), s.Comment())) RemoveAt(i);
    }
}

// ---------------------------------------------------------------- deleting one spot

void PacketSpotManager::DeleteSpot(const QString& call, double kHz) {
    for (int i = FindSpotBelow(kHz - 1); i <= count(); ++i) {
        if (At(i).CallSign() != call || !SameBand(At(i).Freq(), kHz)) continue;
        const SpotPtr spot = m_spots[size_t(i - 1)];
        spot->RemoveAllFromDB();
        RaiseSpotDeleted(spot);
        RemoveAt(i);
        RaiseSpotsRefreshed();
        // A CQ mark is deleted here only. For other calls the networked computers get the
        // frequency asked for, which may differ from that of the spot found.
        if (gMultiOpMode && gMultiOpManager && call != kCQ) gMultiOpManager->SendDeleteSpot(call, kHz);
        return;
    }
}

// Stricter than DeleteSpot: the frequency must be equal, and only SpotsRefreshed follows, with no
// SpotDeleted and no network message.
void PacketSpotManager::DeleteExactSpot(const QString& call, double kHz) {
    for (int i = FindSpotBelow(kHz - 1); i <= count(); ++i) {
        if (At(i).CallSign() != call || At(i).Freq() != kHz) continue;
        At(i).RemoveAllFromDB();
        RemoveAt(i);
        RaiseSpotsRefreshed();
        return;
    }
}

// Does nothing unless the active window has stacked calls. The calls on exactly this frequency go,
// except a CQ mark.
void PacketSpotManager::DeleteStackedCallsatFrequency(double kHz) {
    if (!ActiveWindowHasStackedCalls()) return;
    for (int i = count(); i >= 1; --i) {
        if (At(i).Freq() != kHz || At(i).IsCQ()) continue;
        const SpotPtr spot = m_spots[size_t(i - 1)];
        spot->RemoveAllFromDB();
        RaiseSpotDeleted(spot);
        RemoveAt(i);
        RaiseSpotsRefreshed();
    }
}

// The contact may have made other spots dupes or used up their multipliers, so all are worked out
// again.
void PacketSpotManager::ContactDeleted(const QString& call, double kHz) {
    DeleteExactSpot(call, kHz);
    ReComputeAll();
}

// ---------------------------------------------------------------- look-ups

PacketSpotManager::SpotPtr PacketSpotManager::FindspotOnThisBand(const QString& call, double kHz) const {
    // Only the text before the first space is used as the call. The key makes any frequency of the
    // band find the spot.
    return item(KeyFor(call.section(QLatin1Char(' '), 0, 0), kHz));
}

bool PacketSpotManager::IsCQFrequency(double kHz) const {
    for (int i = FindSpotBelow(kHz - 1); i <= count(); ++i) {
        const PacketSpot& s = At(i);
        if (s.Freq() > kHz + 1) break;
        if (s.IsCQ() && TovoLoggerCommon::IsOnFrequency(s.Freq(), kHz)) return true;
    }
    return false;
}

// The key allows one CQ mark per band; 0 means there is none.
double PacketSpotManager::CQFrequencyFor(double kHz) const {
    const SpotPtr spot = FindspotOnThisBand(kCQ, kHz);
    return spot ? spot->TXFreq() : 0;
}

PacketSpotManager::SpotPtr PacketSpotManager::CheckForSpotAtFrequency(double f, const QString& call,
                                                                      bool ignorePseudoSpots,
                                                                      const QString& preferredCall) {
    // The nearest spot within the tolerance wins, but a spot of the wanted call is returned as
    // soon as the scan meets it. preferredCall, when given, replaces call.
    const double t = TovoLoggerCommon::FrequencyTolerance();
    SpotPtr best;
    for (int i = FindSpotBelow(f - 1); i <= count(); ++i) {
        const SpotPtr& s = m_spots[size_t(i - 1)];
        if (s->Freq() < f - t) continue;
        if (ignorePseudoSpots && (s->IsCQ() || s->IsBusy())) continue;
        if (s->Freq() > f + t) break;
        if (best && std::abs(s->Freq() - f) > std::abs(best->Freq() - f)) {
            // Farther than the best so far: the scan ends with the spot just before it.
            return m_spots[size_t(i - 2)];
        }
        if (!preferredCall.isEmpty() ? s->CallSign() == preferredCall : (!call.isEmpty() && s->CallSign() == call))
            return s;
        // Equal distances go to the later spot: for 7010.25 between 7010 and 7010.5 the answer is
        // 7010.5, given a tolerance of at least 0.25.
        best = s;
    }
    return best;
}

PacketSpotManager::SpotPtr PacketSpotManager::CheckForCallStackedAtFrequency(double f, const QString&,
                                                                             bool ignorePseudoSpots,
                                                                             const QString&) {
    auto matches = [&](const PacketSpot& s) {
        if (s.Freq() != f) return false;
        return !(ignorePseudoSpots && (s.IsCQ() || s.IsBusy()));
    };
    switch (m_stackOrder) {
        case StackOrder::FirstInFirstOut:
            for (int i = 1; i <= count(); ++i)
                if (matches(At(i))) return m_spots[size_t(i - 1)];
            return nullptr;
        case StackOrder::LastInFirstOut:
            for (int i = count(); i >= 1; --i)
                if (matches(At(i))) return m_spots[size_t(i - 1)];
            return nullptr;
        case StackOrder::MultipliersFirst:
            // Passes 3, 2 and 1 want exactly that many multipliers, pass 0 a spot that is no
            // multiplier, pass -1 a CQ mark. With counts 1, 2 and 1 on the frequency, the second
            // pass finds the 2. Within a pass the highest position wins.
            for (int pass = 3; pass >= -1; --pass) {
                for (int i = count(); i >= 1; --i) {
                    PacketSpot& s = At(i);
                    if (!matches(s)) continue;
                    bool hit;
                    if (pass >= 1)
                        hit = !s.IsCQ() && s.MultCount().value_or(0) == pass;
                    else if (pass == 0)
                        hit = !s.IsCQ() && !s.IsMult();
                    else
                        hit = s.IsCQ();
                    if (hit) return m_spots[size_t(i - 1)];
                }
            }
            return nullptr;
    }
    return nullptr;
}

bool PacketSpotManager::StopAtStation(PacketSpot& spot) {
    Contest* contest = PacketSpotManagerCurrentContest();
    return (!contest || contest->IsWorkable(spot)) || spot.IsMult();
}

// Finds the next spot from f upwards on the same band. With a call, the first spot of that call on
// the band is the start and is stepped past; if there is none, the answer is null. Spots exactly
// on f still count, so another call on the same frequency can follow.
PacketSpotManager::SpotPtr PacketSpotManager::SpotAbove(double f, const QString& call, bool localOnly) {
    if (m_spots.empty()) return nullptr;
    int start = 0;
    for (int i = 1; i <= count(); ++i) {
        const PacketSpot& s = At(i);
        if (!SameBand(s.Freq(), f)) continue;
        if (call.isEmpty() || s.CallSign() == call) {
            start = i;
            break;
        }
    }
    // Only a starting spot that is stepped past can leave nothing to scan: without a call it is
    // the first candidate itself, even as the last spot of the store.
    if (start == 0) return nullptr;
    if (!call.isEmpty() && At(start).CallSign() == call) ++start;
    const Contest* contest = PacketSpotManagerCurrentContest();
    const bool dx = contest && contest->IsDX();
    for (int i = start; i <= count(); ++i) {
        PacketSpot& s = At(i);
        if (s.Freq() < f || !SameBand(s.Freq(), f)) continue;
        // When the contest's IsDX is true none of these tests applies, localOnly included: the
        // next spot on the band is taken.
        if (!dx) {
            if (s.IsBust() || !StopAtStation(s) || (!s.IsCQ() && s.IsDupe())) continue;
            if (localOnly && !s.IsSelfSpot()) continue;
        }
        return m_spots[size_t(i - 1)];
    }
    return nullptr;
}

PacketSpotManager::SpotPtr PacketSpotManager::SpotBelow(double f, const QString& call, bool localOnly) {
    if (m_spots.empty()) return nullptr;
    int start = 0;
    // Unlike SpotAbove, the search for the start begins just above f and runs downwards, so with a
    // call it meets the spot nearest to f first.
    for (int i = std::min(FindSpotBelow(f + 1) + 2, count()); i >= 1; --i) {
        const PacketSpot& s = At(i);
        if (!SameBand(s.Freq(), f)) continue;
        if (call.isEmpty() || s.CallSign() == call) {
            start = i;
            break;
        }
    }
    if (start == 0) return nullptr;
    // This may give 0 when the call is the lowest spot; the loop then does not run and null is
    // returned.
    if (!call.isEmpty() && At(start).CallSign() == call) --start;
    const Contest* contest = PacketSpotManagerCurrentContest();
    const bool dx = contest && contest->IsDX();
    for (int i = start; i >= 1; --i) {
        PacketSpot& s = At(i);
        if (s.Freq() > f || !SameBand(s.Freq(), f)) continue;
        if (!dx) {
            if (s.IsBust() || !StopAtStation(s) || (!s.IsCQ() && s.IsDupe())) continue;
            if (localOnly && !s.IsSelfSpot()) continue;
        }
        return m_spots[size_t(i - 1)];
    }
    return nullptr;
}

// Stops only at CQ marks and at multipliers that are not busts, and a spot on f itself is no
// answer. The start is sought from about 1 kHz below f, so a call stored lower down is not found.
PacketSpotManager::SpotPtr PacketSpotManager::MultAbove(double f, const QString& call) {
    if (m_spots.empty()) return nullptr;
    int start = 0;
    for (int i = FindSpotBelow(f - 1); i <= count(); ++i) {
        const PacketSpot& s = At(i);
        if (!SameBand(s.Freq(), f)) continue;
        if (call.isEmpty() || s.CallSign() == call) {
            start = i;
            break;
        }
    }
    if (start == 0) return nullptr;
    if (!call.isEmpty() && At(start).CallSign() == call) ++start;
    for (int i = start; i <= count(); ++i) {
        const PacketSpot& s = At(i);
        if (s.Freq() <= f || !SameBand(s.Freq(), f)) continue;
        if (s.IsCQ() || (s.IsMult() && !s.IsBust())) return m_spots[size_t(i - 1)];
    }
    return nullptr;
}

// Mirror of MultAbove, strictly below f; the search for the start begins about 1 kHz above f and
// runs downwards.
PacketSpotManager::SpotPtr PacketSpotManager::MultBelow(double f, const QString& call) {
    if (m_spots.empty()) return nullptr;
    int start = 0;
    for (int i = std::min(FindSpotBelow(f + 1) + 1, count()); i >= 1; --i) {
        const PacketSpot& s = At(i);
        if (!SameBand(s.Freq(), f)) continue;
        if (call.isEmpty() || s.CallSign() == call) {
            start = i;
            break;
        }
    }
    if (start == 0) return nullptr;
    if (!call.isEmpty() && At(start).CallSign() == call) --start;
    for (int i = start; i >= 1; --i) {
        const PacketSpot& s = At(i);
        if (s.Freq() >= f || !SameBand(s.Freq(), f)) continue;
        if (s.IsCQ() || (s.IsMult() && !s.IsBust())) return m_spots[size_t(i - 1)];
    }
    return nullptr;
}

PacketSpotManager::SpotPtr PacketSpotManager::LatestSpotForAFreq(double f) {
    SpotPtr latest;
    const QDateTime floor(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const int start = std::min(count() + 1, FindSpotBelow(TovoLoggerCommon::BandFromFreq(f) * 1000) + 1);
    for (int i = start; i <= count(); ++i) {
        const SpotPtr& s = m_spots[size_t(i - 1)];
        if (s->Freq() > f + 1000) break;
        if (s->IsDupe() || !s->IsWorkable()) continue;
        // Add does not ask the filter, so a spot it rejects may be in the store.
        if (gSpotFilter && !gSpotFilter->IsUseableSpot(s->CallSign().toUpper(), s->Freq(), s->QSXFreq(),
                                                       s->spotter(), s->Comment()))
            continue;
        if (s->Timestamp() > floor && (!latest || s->Timestamp() > latest->Timestamp())) latest = s;
    }
    return latest;
}

bool PacketSpotManager::IsSpotOfCall(const SpotPtr& spot, const QString& call) {
    return spot && spot->CallSign() == call;
}

// ---------------------------------------------------------------- contest state

void PacketSpotManager::StationWorked(Contact& contact) {
    Contest* contest = PacketSpotManagerCurrentContest();
    if (!contest) return;
    const QString base = TovoLoggerCommon::NormalizedCall(contact.CallSign());
    const double band = TovoLoggerCommon::BandFromFreq(contact.Freq());
    // The last two letters group the modes: USB and LSB both end in SB and count as one.
    const QString modeEnd = contact.Mode().right(2);
    const int dupeType = contest->DupeType();
    const QString name = contest->name();
    for (const SpotPtr& s : m_spots) {
        if (TovoLoggerCommon::NormalizedCall(s->CallSign()) != base) continue;
        bool dupe = false;
        // Type 1 allows one contact per call, 2 one per band, 3 one per band and mode; 4 acts like
        // 1, but only in the contests named. After a 14 MHz CW contact, type 3 leaves a 14 MHz USB
        // spot of the call workable.
        switch (dupeType) {
            case 1: dupe = true; break;
            case 2: dupe = s->Band() == band; break;
            case 3: dupe = s->Band() == band && s->Mode().right(2) == modeEnd; break;
            case 4:
                dupe = name == QLatin1String("LZOPEN") || name == QLatin1String("LZFIELD60") ||
                       name == QLatin1String("LZDOMESTIC");
                break;
            default: break;
        }
        if (!dupe) continue;
        s->SetIsDupe(true);
        // A dupe brings no multiplier; clearing the mark also keeps the spot out of the loop
        // below.
        s->SetIsMult(false);
        RaiseStationSpotted(s);
    }
    const int kinds = contest->Nummults();
    const QStringList names = contest->MultNames();
    // Spots of other calls can lose their multiplier too, when the contact brought the same one on
    // the band or mode that the rule compares.
    for (const SpotPtr& s : m_spots) {
        if (!s->IsMult()) continue;
        for (int j = 1; j <= kinds; ++j) {
            const int per = contest->IsMultPer(j);
            // The same rule as for the kind before gives the same answer: with rules 1, 1 and 4
            // only the first and third are tested.
            if (j > 1 && per == contest->IsMultPer(j - 1)) continue;
            bool ruleMatches = false;
            const bool sameBand = s->Band() == band;
            const bool sameMode = s->Mode().right(2) == modeEnd;
            switch (per) {
                case 1: ruleMatches = sameBand; break;
                case 2: ruleMatches = sameMode; break;
                case 3: ruleMatches = sameBand && sameMode; break;
                case 4: ruleMatches = true; break;
                default: break;
            }
            if (ruleMatches && s->IsSpotSameMultAs(contact, names)) {
                TovoLoggerCommon::CheckEscapeWhileSending();
                // Worked out anew rather than set to false, because the spot may still count for
                // another kind. One match is therefore enough.
                s->SetIsMult();
                RaiseStationSpotted(s);
                break;
            }
        }
    }
}

void PacketSpotManager::UpdateStationsCachedData(Contact& contact) {
    const QString base = TovoLoggerCommon::NormalizedCall(contact.CallSign());
    for (const SpotPtr& s : m_spots) s->UpdateStationsCachedData(base, contact);
}

// Updates the marks without a signal; ReSpotAll does the same and announces each spot.
void PacketSpotManager::ReComputeAll() {
    for (const SpotPtr& s : m_spots) {
        s->SetIsDupe();
        s->SetIsMult();
    }
}

// Slots called directly run inside this loop and must not add or remove spots, which would
// invalidate the iteration over m_spots. The same holds for StationWorked.
void PacketSpotManager::ReSpotAll() {
    for (const SpotPtr& s : m_spots) {
        s->SetIsDupe();
        s->SetIsMult();
        RaiseStationSpotted(s);
    }
}

void PacketSpotManager::ClearCachedMode() {
    for (const SpotPtr& s : m_spots) s->ClearCachedMode();
}

// Follows the list order, with CR LF after each spot; an empty store gives an empty text.
QString PacketSpotManager::FullDescription() const {
    QString text;
    for (const SpotPtr& s : m_spots) text += s->FullDescription() + QStringLiteral("\r\n");
    return text;
}
