#pragma once
// How often a log may change bands: the band changes allowed per clock hour, the minutes a
// station must stay on a band after a change, and whether a contact is a band change that
// counts. The limits depend on the log's contest and category; the info window is the one user.
//
// The answers are worked out from a BandChangeCategory, the few facts of the log that the
// rules look at, so they can be asked of any log; CategoryOf reads them from a ContestInstance.

#include <QDateTime>
#include <QString>
#include <array>

class ContactFields;
class ContestInstance;

namespace BandChange {

// What the band-change rules need to know of a log.
struct BandChangeCategory {
    QString contestName;        // the contest's key name ("CQWWCW")
    bool isVhfUhf = false;      // a VHF/UHF contest
    bool isSingleOp = true;
    bool isMultiOne = false;
    bool isMultiTwo = false;
    bool isCQWWMS = false;      // a multi-one log whose run and multiplier stations count apart
    QString operatorCategory;   // "EXPERT" lifts the BARTG single-op band timer
    QString subType;            // the QSO party's state
};

// Band changes allowed per clock hour; 0 when the contest sets no count.
int BandChangeCountMax(const BandChangeCategory& log);
// Minutes a station stays on a band after a band change; 0 when there is no such rule.
int BandChangeTimerDuration(const BandChangeCategory& log);

// The facts of a log whose contest is the current contest.
BandChangeCategory CategoryOf(const ContestInstance& log);
int BandChangeCountMax(const ContestInstance& log);
int BandChangeTimerDuration(const ContestInstance& log);

}  // namespace BandChange

// The last contacts of the whole station (slot 0) and of the run-1 and run-2 stations
// (slots 1 and 2). Not stored: it starts empty with every log.
class BandChangeMemory {
public:
    struct Slot {
        float band = 0;  // MHz, single precision as the contact holds it
        QDateTime time;
        QString mode;
    };

    // Whether the contact is a band change that counts for the log; records it where the
    // log's rules look at it. currentRun is the entry window's run setting (1 or 2).
    bool IsCountableBandChange(const ContactFields& contact, const BandChange::BandChangeCategory& log,
                               int currentRun);
    // The same for a log whose contest is the current contest, with the entry window's run setting.
    bool IsCountableBandChange(const ContactFields& contact, const ContestInstance& log);
    // Empties the bands and times of every slot (the modes stay), before the log is replayed.
    void ClearLastQSOBands();

    const Slot& SlotAt(int index) const { return m_slots.at(index); }

private:
    bool WholeStationCheck(int slot, const ContactFields& contact, bool modeCounts, int max);
    void Record(const ContactFields& contact);

    std::array<Slot, 3> m_slots{};
};
