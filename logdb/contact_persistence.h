#pragma once
// The log as a whole: the saved query of the current log, finding a log, restoring the
// latest deleted contact, rescoring, wiping, and the database side of the networked logs'
// resynchronisation (the latest contact of a station, its contacts of one 10-minute slice,
// the slice's checksum, sending it, and setting aside a station's slice before it comes again).
//
// A station is a networked computer (column NetworkedCompNr) when the network flag is set,
// otherwise an entry window (column RadioNR). Deleted contacts keep their rows with log
// number -1.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "logdb/recordset.h"

class Contact;
class Contest;
class ContestInstance;

// What the log's side of a resync needs of the running network; installed once at start-up
// by the networked contacts. Without one nothing is sent.
class LogResyncServices {
public:
    virtual ~LogResyncServices() = default;
    // Asks that station to delete its copies of this computer's contacts of the slice.
    virtual void DeleteQsForStation(const QDateTime& sliceStart, int stationNr) = 0;
    // Sends one contact to that station as a resync record; oldTimestamp 1900-01-01 00:00:00
    // stands for none.
    virtual void SendReSyncQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) = 0;
};
inline LogResyncServices* gLogResync = nullptr;

namespace DBInterface {

// Recreates the saved query "CurrentContest": the rows of the current log.
void CreateCurrentContest();

// The log of that number; with number -99999 the log of that contest name and start date.
// nullptr when there is none.
std::shared_ptr<ContestInstance> GetContestInstance(const QString& contestName, const QString& startDate,
                                                    int contestNr);

// Offers the latest deleted contact of the focus entry window and the current contest
// (deleted at most one calendar day ago) for restoring.
void UnDeleteContact();

struct RescoreCount {
    int rescored = 0;
    int changed = 0;
    // The operator cancelled: nothing was written.
    bool cancelled = false;
};
// Rescores the current log's contacts, in time order, from the row at position on, that are
// later than the time; changed rows are written back, all in one transaction. Shows its
// progress and keeps the windows alive (LongWork); the operator's Cancel rolls it back.
RescoreCount RescoreContacts(Contest& contest, int position, const QDateTime& time);

// IsMultiplier1 := 0 in every row of the current log whose Exchange1 is "DX".
void ClearDXMultipliers(Contest& contest);

// Moves every contact of the current log to the deleted contacts (networkFlag: find the rows
// by the logging computer's number rather than the radio number).
void DeleteAllContacts(bool networkFlag);

// A contact's row is known on every networked computer by its time stamp and the number of
// the computer that logged it. The first whole second from ts on at which the current log
// holds no row of that computer: a computer that logs two rows in one second (two radios, a
// quick pair of contacts, a run of QTC lines) gives the later one the next free second, so
// that no row of it can stand for another on any computer.
QDateTime FirstFreeSecond(const QDateTime& ts, int networkedCompNr);

// The time of the station's latest contact in the current log; without one, now minus 3 days
// for this computer and minus 1 day for another station.
QDateTime LastContactTime(int stationNr, bool networkFlag);

// The station's contacts of the current log in the 10 minutes from sliceStart, by time and
// call: TS and 37 more columns, the sixth being the current contest's name in place of the
// computer's own log number.
Recordset OpenLogSlice(const QDateTime& sliceStart, int stationNr, bool networkFlag);

// The CRC-32 of the slice's values; 0 for an empty slice. The same contacts give the same
// number on every computer, whatever its log numbering and its locale.
std::int32_t ComputeLogChecksum(const QDateTime& sliceStart, int stationNr, bool networkFlag);
// The text the checksum is taken of (for diagnosis).
QString LogChecksumText(const QDateTime& sliceStart, int stationNr, bool networkFlag);

// Sends this computer's contacts of the slice to the other station.
void SendResyncQSOs(const QDateTime& sliceStart, int otherStationNr, bool networkFlag);

// Moves the station's contacts of the slice to the deleted contacts, one second later than
// they were (earlier deleted copies in the slice move one second on first); all or nothing.
void DeleteQsFor(const QDateTime& sliceStart, int stationNr, bool networkFlag);

}  // namespace DBInterface
