/*
 * Looks up a log's band-change limits by contest name and category, and tells whether a contact is
 * a band change that counts. The two limit functions are plain decisions on a BandChangeCategory;
 * the ContestInstance forms build one with CategoryOf and pass it on. BandChangeMemory compares a
 * contact with the last one in a slot and then stores it there, so contacts must come in log order
 * and once each: asked again, the same contact finds its own band.
 */
#include "contest/band_change.h"

#include <QStringList>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/date_utils.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact_fields.h"

namespace BandChange {

namespace {

bool IsOneOf(const QString& name, const QStringList& names) { return names.contains(name); }

const QStringList kRfcChampionships = {"RFCHAMPCW", "RFCHAMPSSB", "RFCCW", "RFCSSB", "RFCDIGI", "OBRU", "ASRUCHAMP"};
const QStringList kBartgSprints = {"BARTGSRTTY", "BARTGRTTYS", "BAR75RTTYS"};
const QStringList kCqwwLike = {"CQWWCW", "CQWWSSB", "RUSSIANDX"};

}  // namespace

int BandChangeCountMax(const BandChangeCategory& log) {
    const QString& name = log.contestName;
    // VHF/UHF is asked before the operator class and overrules it. The multi flags matter only
    // when isSingleOp is false, and a log with no class set gets 0.
    if (log.isVhfUhf) return 0;
    if (log.isSingleOp) {
        if (name == QLatin1String("EUHFC") || name == QLatin1String("RCCCUP") || IsOneOf(name, kRfcChampionships))
            return 10;
        return name == QLatin1String("SPDX") ? 12 : 0;
    }
    if (!log.isMultiOne && !log.isMultiTwo) return 0;
    if (name == QLatin1String("SPDX")) return 12;
    // Multi-two logs have a count here, while multi-one logs get 0 and are held by the 10 minutes
    // from BandChangeTimerDuration instead.
    if (IsOneOf(name, kCqwwLike)) return log.isMultiTwo ? 8 : 0;
    if (name == QLatin1String("CQWPXCW") || name == QLatin1String("CQWPXSSB")) return 10;
    if (name == QLatin1String("CQWPXRTTY")) return 8;
    if (IsOneOf(name, {"ARRLDXCW", "ARRLDXSSB", "ARRLRTTY", "CQWWRTTY", "IOTA"})) return 6;
    if (IsOneOf(name, kRfcChampionships)) return 10;
    return 0;
}

int BandChangeTimerDuration(const BandChangeCategory& log) {
    const QString& name = log.contestName;
    if (log.isVhfUhf) return 0;
    if (log.isSingleOp) {
        if (IsOneOf(name, kBartgSprints)) return log.operatorCategory == QLatin1String("EXPERT") ? 0 : 5;
        if (name == QLatin1String("OKDXRTTY")) return 5;
        if (IsOneOf(name, {"UKRCHCW", "UKRCHSSB", "UKRCHRTTY", "UKRCUPLP", "UKRAINDX", "UKRAINRTTY"})) return 10;
        return 0;
    }
    if (!log.isMultiOne && !log.isMultiTwo) return 0;
    // Multi-operator logs fall through to 10 minutes at the end, so a contest without a timer has
    // to be named here. In BandChangeCountMax it is the other way round: an unnamed contest gets
    // 0.
    if (IsOneOf(name, {"SCCRTTY", "ARRLDXCW", "ARRLDXSSB", "ARRLRTTY", "ARRL10M", "CQWWRTTY", "CQWPXRTTY", "EUHFC",
                       "SPDX", "CQWPXCW", "CQWPXSSB", "CVADXCW", "CVADXSSB"}))
        return 0;
    if (name == QLatin1String("ARIDX")) return 10;
    if (IsOneOf(name, kCqwwLike) || name == QLatin1String("9ACW")) return log.isMultiOne ? 10 : 0;
    if (IsOneOf(name, kBartgSprints) || IsOneOf(name, kRfcChampionships) ||
        IsOneOf(name, {"RSGBBERU", "RRTC", "RRTCT", "IOTA"}))
        return 0;
    if (name == QLatin1String("QSOPARTY"))
        return log.subType == QLatin1String("MCC") || log.subType == QLatin1String("NY") ? 0 : 10;
    if (name == QLatin1String("DMCRTTY") || name == QLatin1String("NALVOCUP")) return 5;
    return 10;
}

BandChangeCategory CategoryOf(const ContestInstance& log) {
    BandChangeCategory category;
    category.contestName = log.ContestName();
    // This fact comes from the station's current contest and not from the log, so it is right only
    // when the two belong together. Without a station or contest it is false.
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    category.isVhfUhf = contest && contest->IsVhfUhf();
    category.isSingleOp = log.IsSingleOp();
    category.isMultiOne = log.IsMultiOne();
    category.isMultiTwo = log.IsMultiTwo();
    category.isCQWWMS = log.IsCQWWMS();
    category.operatorCategory = log.OperatorCategory();
    category.subType = log.SubType();
    return category;
}

int BandChangeCountMax(const ContestInstance& log) { return BandChangeCountMax(CategoryOf(log)); }

int BandChangeTimerDuration(const ContestInstance& log) { return BandChangeTimerDuration(CategoryOf(log)); }

}  // namespace BandChange

bool BandChangeMemory::IsCountableBandChange(const ContactFields& contact, const ContestInstance& log) {
    return IsCountableBandChange(contact, BandChange::CategoryOf(log), ContestPlugInAPI().Run1Run2Val());
}

bool BandChangeMemory::IsCountableBandChange(const ContactFields& contact, const BandChange::BandChangeCategory& log,
                                             int currentRun) {
    const QString& name = log.contestName;
    const int max = BandChange::BandChangeCountMax(log);
    if (log.isSingleOp) {
        // For these contests a change of band alone counts; for the two named below a change of
        // mode on the same band does too. In other single-op contests nothing is recorded.
        static const QStringList wholeStation = {"BARTGSRTTY", "BARTGRTTYS", "BAR75RTTYS", "RFCHAMPCW", "RFCHAMPSSB",
                                                 "RFCCW",      "RFCSSB",     "RFCDIGI",    "OBRU",      "ASRUCHAMP",
                                                 "OKDXRTTY",   "RCCCUP",     "UKRCHCW",    "UKRCHSSB",  "UKRCHRTTY",
                                                 "UKRCUPLP"};
        if (wholeStation.contains(name)) return WholeStationCheck(0, contact, false, max);
        if (name == QLatin1String("SPDX") || name == QLatin1String("EUHFC"))
            return WholeStationCheck(0, contact, true, max);
        return false;
    }
    int slot = -1;
    bool modeCounts = false;
    if (log.isMultiOne) {
        if (!log.isCQWWMS) {
            // The whole station shares one memory here, whichever run station made the contact.
            // Otherwise the contact's own run number picks the slot.
            slot = 0;
            modeCounts = name == QLatin1String("IARU") || name == QLatin1String("SPDX");
        } else {
            slot = contact.Run1Run2();
            modeCounts = name == QLatin1String("ARIDX") || name == QLatin1String("IOTA");
        }
    } else if (log.isMultiTwo) {
        slot = contact.Run1Run2();
    } else {
        return false;
    }
    if (slot != 0) {
        // The other run station's contact is not this window's business.
        if (contact.Run1Run2() != currentRun) return false;
        // at() throws outside slots 0 to 2, so other run numbers are turned away first.
        if (slot != 1 && slot != 2) return false;
    }
    return WholeStationCheck(slot, contact, modeCounts, max);
}

bool BandChangeMemory::WholeStationCheck(int slotIndex, const ContactFields& contact, bool modeCounts, int max) {
    const Slot& slot = m_slots.at(slotIndex);
    // Both sides of the comparison are single precision, so equal bands compare equal; a value
    // such as 1.8 held as double would not match its float.
    const float band = float(contact.Band());
    // An empty slot counts as the same place when there is a limit, so the first contact uses up
    // no change. With max 0 the first contact does count as a change.
    const bool samePlace = modeCounts ? (band == slot.band && contact.Mode() == slot.mode) || (slot.band == 0 && max != 0)
                                      : band == slot.band;
    const bool first = modeCounts ? slot.mode.isEmpty() : slot.band == 0;
    bool countable = false;
    if (!samePlace && !(first && max != 0)) {
        countable = true;
        // With a count limit only changes within one clock hour count.
        if (max > 0) countable = TovoLoggerCommon::IsSameHour(contact.Timestamp(), slot.time);
    }
    // slot refers to the stored entry itself, so recording any earlier would compare the contact
    // with itself. Contacts that do not count are stored too.
    Record(contact);
    return countable;
}

void BandChangeMemory::Record(const ContactFields& contact) {
    Slot& whole = m_slots[0];
    whole.band = float(contact.Band());
    whole.time = contact.Timestamp();
    whole.mode = contact.Mode();
    const int run = contact.Run1Run2();
    // A run-1 contact updates slots 0 and 1 and leaves slot 2 alone, so the run stations keep
    // separate last bands.
    if (run == 1 || run == 2) m_slots[run] = whole;
}

void BandChangeMemory::ClearLastQSOBands() {
    for (Slot& slot : m_slots) {
        // Band 0 is enough for the next contact to be taken as the first under a count limit,
        // although the old mode is still there.
        slot.band = 0;
        slot.time = QDateTime();
    }
}
