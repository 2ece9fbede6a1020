#pragma once
// What a computer of the station network does with the contacts the others send it: logged,
// edited and deleted contacts are applied to its log, and the logs are compared and repaired
// slice by slice (ten minutes each) by checksum. A slice that a peer re-sends is applied as a
// whole when the peer confirms it, so a walk cut off half-way leaves the slice as it was.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "logdb/contact_persistence.h"
#include "network/multi_station_services.h"

class Contact;
class QWidget;

class NetworkContacts : public NetworkContactServices, public LogResyncServices {
public:
    // Logs started before this day carry no networked numbers that a resync could trust.
    static QDateTime FirstResyncableDay();

    void ContactMessage(MultiStation& sender, const QString& kind, MultiMessage::FieldReader& fields) override;
    void DeleteQsForStation(const QDateTime& sliceStart, int stationNr) override;
    void SendReSyncQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) override;

    // Applies a network record (old time stamp, "%", the 38 fields) from that station with the
    // flags of its message kind, and does what a contact from the network does besides the
    // log: the spot for a running radio, the partner wipe, the worked mark, the master's
    // broadcast. The contact written; nullptr when it was skipped.
    std::shared_ptr<Contact> ApplyNetworkRecord(const QString& record, int station, bool reEdit, bool bulk);

    // The slice a peer is re-sending, held until its CONFIRMED; nullopt when none.
    std::optional<QDateTime> HeldSliceStart(int stationNr) const;

    // Config > Networked-Computer Tools > "Resync Logs by Date" / "Resync Last n Hours".
    static void ResyncLogsByDate(QWidget* parent);
    static void ResyncLastHours(QWidget* parent);
    // Shows the period and compares the logs with every connected peer.
    static void ResyncPeriod(const QDateTime& start, const QDateTime& end);

    // Made once at start-up and installed as gNetworkContacts.
    static void Install();

private:
    struct HeldSlice {
        QDateTime start;
        QStringList records;
    };
    void ReceiveCheckSum(MultiStation& sender, MultiMessage::FieldReader& fields);
    void ReceiveConfirmed(MultiStation& sender, MultiMessage::FieldReader& fields);
    void ReceiveLastQAT(MultiStation& sender, MultiMessage::FieldReader& fields);
    void ApplyHeldSlice(int stationNr, const HeldSlice& held);

    std::map<int, HeldSlice> m_held;
};
