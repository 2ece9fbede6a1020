/*
 * Applies the contact messages from the other computers of a station network to this log, and
 * answers and drives the comparison of the logs. ContactMessage sorts messages by kind: contact
 * records go to ApplyNetworkRecord, while CHECKSUM, CONFIRMED and LASTQAT go to their Receive
 * methods. A repair depends on the order of messages: DELETEQS opens a slice for the sender in
 * m_held, ReSyncQSO records gather in it, and CONFIRMED takes it out and applies it. CONFIRMED
 * then asks for the next slice until the start has passed the end. The menu methods work out a
 * period and pass it to the manager.
 */
#include "network/network_contacts.h"

#include <QAction>
#include <QLineEdit>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/score.h"
#include "core/date_utils.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_persistence.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/network_record.h"
#include "logdb/recordset.h"
#include "network/globals.h"
#include "network/multi_message.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet.h"
#include "network/stack_manager.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"

using MultiMessage::FieldReader;
using MultiMessage::MessageError;
using TovoLoggerCommon::InfoWindowMessage;
using TovoLoggerCommon::StatusBarMessage;

namespace {

QString NetworkContactsNum(qint64 n) { return QString::number(n); }

QString CurrentContestName() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->name() : QString();
}

QString MyCall() { return gStation ? gStation->MyCall() : QString(); }

// Null both when no manager is set and when the one set is of another type, so callers test the
// result before using it.
MultiOpManager* Manager() { return dynamic_cast<MultiOpManager*>(gMultiOpManager); }

// The network record of a message: the fields after the kind as they came.
QString RecordOf(FieldReader& fields) {
    // Takes everything still unread in the message. The mark follows the last field too: "a" and
    // "b" become "a%b%".
    const QStringList rest = fields.Rest();
    QString record;
    for (const QString& f : rest) record += f + QLatin1Char('%');
    return record;
}

// A record that cannot be read refuses its message; nothing has changed yet then.
void CheckReadable(const QString& record) {
    const qsizetype sep = record.indexOf(QLatin1Char('%'));
    const QString old = record.left(sep).trimmed();
    // Two forms of the first field pass: the fixed kNoTimeStamp text, which is no date, and a full
    // date with time. When there is no "%" at all, left(-1) yields the whole record, so the test
    // on sep has to refuse it by itself.
    if (sep < 0 || (old != QLatin1String(MultiMessage::kNoTimeStamp) &&
                    !QDateTime::fromString(old, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()))
        throw MessageError(QStringLiteral("A record without its old time stamp"));
    try {
        // The parsed contact is thrown away; the call is made only for the error it raises on a
        // bad record, which is passed on as a MessageError.
        TovoLoggerCommon::ParseQSOString(record.mid(sep + 1));
    } catch (const TovoError& e) {
        throw MessageError(e.Description());
    }
}

QString TimeText(const QDateTime& t) { return VB::FormatGeneralDate(t.toUTC()); }

void Message(const QString& text, unsigned colour = 0) {
    if (gStation) emit gStation->MessageArrived(text, colour);
}

// A contact of the network on the frequency of a running radio is a worked spot there.
void SpotForRunningRadio(Contact& c) {
    // Both radios are looked at first and one row is added at the end, so a contact that fits both
    // running radios still gives a single spot.
    bool onRun = false;
    for (int radioNr : {1, 2}) {
        EntryWindowServices* window = radioNr == 1 ? gEntryWindow1 : gEntryWindow2;
        const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
        if (window && radio && window->IsRunning() && TovoLoggerCommon::IsOnFrequency(c.Freq(), radio->Frequency()))
            onRun = true;
    }
    if (!onRun) return;
    // A named variable is needed because AddRow takes the time by reference and may rewrite it.
    // The two flags passed on mark the spot as worked, which skips the dupe lookup, and keep it
    // from being sent to the network again.
    QString stamp = TovoLoggerCommon::FormatDateTime(c.Timestamp());
    Packet::AddRow(c.CallSign(), stamp, c.Freq(), c.Comment(), c.XmitFrequency(), QStringLiteral("27"), true, false,
                   nullptr);
}

// The partner logged the call this computer was stacking for it: the entry window is free
// for the next one.
void WipeForPartner(const Contact& c) {
    if (!gWipePartnerCallsign || !gMultiOpManager) return;
    EntryWindowServices* first = gEntryWindow1;
    // The wipe needs an exact match with the text in the first entry window. Any other call there
    // means that the operator has moved on, and nothing is touched.
    if (!first || !first->CallSignField() || first->CallSignText() != c.CallSign()) return;
    if (!gMultiOpManager->IsStackingForOtherStations()) return;
    EntryWindowServices* focus = gStation ? gStation->FocusWindow() : gEntryWindow1;
    if (!focus) focus = first;
    focus->EditWipe();
}


}  // namespace

QDateTime NetworkContacts::FirstResyncableDay() { return QDateTime(QDate(2011, 12, 6), QTime(0, 0), Qt::UTC); }

std::optional<QDateTime> NetworkContacts::HeldSliceStart(int stationNr) const {
    const auto it = m_held.find(stationNr);
    if (it == m_held.end()) return std::nullopt;
    return it->second.start;
}

std::shared_ptr<Contact> NetworkContacts::ApplyNetworkRecord(const QString& record, int station, bool reEdit,
                                                             bool bulk) {
    if (!DBInterface::gLogDatabase || !gStation || !gStation->CurrentContestInstance()) return nullptr;
    // Only the rows of the two time stamps can be touched: the view holds just those.
    const qsizetype sep = record.indexOf(QLatin1Char('%'));
    // For a record "A%B%C" the old time is "A" and the new one "B". An edit may move a contact in
    // time, so its row can be under the first and its new place under the second.
    const QString oldText = record.left(sep).trimmed();
    const QString newText = record.mid(sep + 1).section(QLatin1Char('%'), 0, 0).trimmed();
    DBInterface::Recordset view = DBInterface::gLogDatabase->OpenRecordset(
        QStringLiteral("SELECT * FROM ZUZOR WHERE (") + gStation->CurrentContestInstance()->SQLWhereString() +
            QStringLiteral(") AND TS IN (?, ?)"),
        QVariantList{oldText, newText});
    std::shared_ptr<Contact> c = TovoLoggerCommon::ApplyQSOString(record, view, station, reEdit, bulk, true);
    // A skipped record ends here, so it causes no spot, no wipe, no worked mark and no broadcast.
    if (!c) return nullptr;
    // The spot and the worked mark are left out for bulk records, as a resync brings in older
    // contacts in quantity. The wipe and the broadcast below run for both sorts.
    if (!bulk) SpotForRunningRadio(*c);
    WipeForPartner(*c);
    if (!bulk && gSpotManager) gSpotManager->StationWorked(*c);
    // The master speaks for the whole station to the programs listening for contacts.
    if (gMultiOpMode && RunningNetworkStationNr() == 0 && gTovoInterface && gTovoInterface->IsBroadcastContact() &&
        gTovoInterface->IsBroadcastAllQsos())
        TovoLoggerCommon::BroadcastContact(*c);
    return c;
}

// Fields are read strictly in the order they were sent, so a new field must be read at its own
// place. A kind not named here falls through without effect. Bad content is reported by throwing
// MessageError.
void NetworkContacts::ContactMessage(MultiStation& sender, const QString& kind, FieldReader& fields) {
    const int n = sender.stationnr();
    if (kind == QLatin1String("QSO") || kind == QLatin1String("ReEditQSO") || kind == QLatin1String("ReSyncQSO")) {
        const QString record = RecordOf(fields);
        if (kind == QLatin1String("ReSyncQSO")) {
            // A held record is applied later: it must be readable now.
            CheckReadable(record);
            auto held = m_held.find(n);
            if (held != m_held.end()) {
                // While the sender has a slice open, its records are only collected and the log
                // stays as it is. Without an open slice the record is applied at once as a bulk
                // one.
                held->second.records << record;
                return;
            }
            ApplyNetworkRecord(record, n, false, true);
        } else {
            // The record is read whole before the log changes; reading it once more here
            // would only delay the contact's row.
            try {
                ApplyNetworkRecord(record, n, kind == QLatin1String("ReEditQSO"), false);
            } catch (const MessageError&) {
                // MessageError passes unchanged; the two conversion errors below are turned into
                // it, so that the caller sees one kind of refusal for a bad record. Other errors
                // go up as they are.
                throw;
            } catch (const TypeMismatchError& e) {
                throw MessageError(e.Description());
            } catch (const OverflowError& e) {
                throw MessageError(e.Description());
            }
        }
    } else if (kind == QLatin1String("QSODELETE")) {
        const QString call = fields.Text();
        const QDateTime ts = fields.TimeStamp();
        if (!ts.isValid()) throw MessageError(QStringLiteral("QSODELETE without a time"));
        // This contact is only a key for the deletion: call, time and the sender's station number.
        // The number comes from the connection and not from the message.
        Contact c;
        c.SetCallSign(call);
        c.SetTimestamp(ts);
        c.SetContactNetworkedCompNr(n);
        if (DBInterface::gLogDatabase) c.DeleteContactNoPrompt(true);
    } else if (kind == QLatin1String("DELETEQS")) {
        // Despite its name, this message deletes nothing when it arrives. It notes the start of
        // the slice, and the old rows go when CONFIRMED applies it.
        const QDateTime start = fields.TimeStamp();
        const int named = fields.Number16();
        if (!start.isValid()) throw MessageError(QStringLiteral("DELETEQS without a slice"));
        // Only the sender's own contacts may be set aside on its word.
        if (named != n) {
            TovoLoggerCommon::TraceNetworkMessage(QStringLiteral("DELETEQS"),
                                                  QStringLiteral("ignored: stn ") + NetworkContactsNum(n) +
                                                      QStringLiteral(" named stn ") + NetworkContactsNum(named));
            return;
        }
        // A second DELETEQS replaces the slice still open for that station, and the records
        // collected so far are dropped with it.
        m_held[n] = HeldSlice{start, {}};
    } else if (kind == QLatin1String("CHECKSUM")) {
        ReceiveCheckSum(sender, fields);
    } else if (kind == QLatin1String("CONFIRMED")) {
        ReceiveConfirmed(sender, fields);
    } else if (kind == QLatin1String("LASTQAT")) {
        ReceiveLastQAT(sender, fields);
    } else if (kind == QLatin1String("STACKCALL")) {
        const QString record = RecordOf(fields);
        std::shared_ptr<Contact> c;
        try {
            c = TovoLoggerCommon::ParseQSOString(record);
        } catch (const TovoError& e) {
            throw MessageError(e.Description());
        }
        if (gStation && gStation->Stack()) gStation->Stack()->StackContact(*c);
    }
}

// Swaps the sender's rows of one slice for the records it sent. Deleting and adding share one
// transaction, because a failure between them would otherwise leave the slice without its
// contacts. The caller must have checked that the log database is open.
void NetworkContacts::ApplyHeldSlice(int stationNr, const HeldSlice& held) {
    auto& db = *DBInterface::gLogDatabase;
    DBInterface::OneTransaction(db, [&] {
        DBInterface::DeleteQsFor(held.start, stationNr, true);
        for (const QString& record : held.records) ApplyNetworkRecord(record, stationNr, false, true);
    });
}

// Answers a peer that wants a slice compared. If the sums differ, this side sends its own contacts
// again; in both cases it ends with a confirmation carrying its sum, which is what moves the peer
// on to the next slice.
void NetworkContacts::ReceiveCheckSum(MultiStation& sender, FieldReader& fields) {
    const QDateTime start = fields.TimeStamp();
    const QDateTime end = fields.TimeStamp();
    const qint64 theirs = fields.Number32();
    const QString theirContest = fields.Text();
    const QString theirCall = fields.Text();
    if (!start.isValid() || !end.isValid()) throw MessageError(QStringLiteral("CHECKSUM without its period"));
    auto* manager = Manager();
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    if (!manager || !log) return;
    const int a = sender.stationnr();
    if (log->StartDate() < FirstResyncableDay()) {
        InfoWindowMessage(QStringLiteral("Cannot resync a log created before 6 December 2011"));
        return;
    }
    // A different callsign is only reported and the comparison goes on. A different contest,
    // tested further down, stops it without a confirmation.
    if (theirCall != MyCall())
        manager->SendMessage(NetworkContactsNum(a) + QStringLiteral(" My callsign: ") + MyCall() + QStringLiteral(", yours: ") +
                             theirCall);
    // The sum covers the contacts logged under this computer's own number. This log is the source
    // for those, so a difference is settled by sending them and not by asking for them.
    const std::int32_t mine = DBInterface::ComputeLogChecksum(start, manager->MyStationNr(), true);
    if (theirContest != CurrentContestName()) {
        manager->SendMessage(NetworkContactsNum(a) + QStringLiteral(" My contest: ") + CurrentContestName() +
                             QStringLiteral(", yours: ") + theirContest);
        return;
    }
    if (mine != theirs) {
        InfoWindowMessage(QStringLiteral("Initiating sync with station nr: ") + NetworkContactsNum(a) + QStringLiteral(" at time: ") +
                          TimeText(start));
        // The order matters to the receiver: this message opens its held slice, the records that
        // follow fill it, and the confirmation below closes it. Records sent first would be
        // applied one by one.
        manager->DeleteQsForStation(start, a);
        DBInterface::SendResyncQSOs(start, a, true);
    }
    manager->SendConfirmation(a, start, end, mine);
}

// Closes the slice a peer has answered for and goes on to the next. With a period from 12:00 to
// 12:15, the confirmations for 12:00 and 12:10 each lead to another request, and the one for 12:20
// lies past the end and finishes the walk.
void NetworkContacts::ReceiveConfirmed(MultiStation& sender, FieldReader& fields) {
    const QDateTime start = fields.TimeStamp();
    const QDateTime end = fields.TimeStamp();
    const qint64 theirs = fields.Number32();
    if (!start.isValid() || !end.isValid()) throw MessageError(QStringLiteral("CONFIRMED without its period"));
    const int b = sender.stationnr();
    const auto held = m_held.find(b);
    if (held != m_held.end()) {
        // The slice is copied and taken out of the map before it is applied, so an error while
        // applying cannot leave it behind for a later confirmation. A slice whose start differs
        // from the confirmed one is dropped unapplied.
        const HeldSlice slice = held->second;
        m_held.erase(held);
        if (slice.start == start && DBInterface::gLogDatabase) ApplyHeldSlice(b, slice);
    }
    if (start > end) {
        InfoWindowMessage(QStringLiteral("Resync complete, stn: ") + NetworkContactsNum(b));
        if (gStation) gStation->RaiseResyncCompleted();
        return;
    }
    // The sum is worked out after the slice was applied, so it shows whether the repair worked. A
    // difference is only reported; the walk continues with the next ten minutes.
    if (DBInterface::ComputeLogChecksum(start, b, true) != theirs)
        InfoWindowMessage(QStringLiteral("Resync incomplete: ") + NetworkContactsNum(b) + QLatin1Char(' ') + TimeText(start));
    sender.StnCheckSum(start.addSecs(600), end);
}

// Compares the last contact a newly connected station reports with the last one held here under
// its number, and starts a resync when this log is behind. A missing time or an unready log ends
// it quietly instead of refusing the message.
void NetworkContacts::ReceiveLastQAT(MultiStation& sender, FieldReader& fields) {
    const QDateTime theirs = fields.TimeStamp();
    if (!theirs.isValid() || !DBInterface::gLogDatabase || !gStation || !gStation->CurrentContestInstance()) return;
    const int n = sender.stationnr();
    const QDateTime mine = DBInterface::LastContactTime(n, true);
    if (mine >= theirs) return;
    // The score is read now: the score window may never have asked for it.
    if (!(gScore && gScore->score() > 0)) {
        Message(QStringLiteral("Auto Re-Sync suppressed because this log is empty.  Re-sync may be needed with Stn#: ") +
                    NetworkContactsNum(n),
                255u);
        return;
    }
    Message(QStringLiteral("Station #:") + NetworkContactsNum(n) + QStringLiteral(" connected has last QSO Time:") + TimeText(theirs));
    Message(QStringLiteral("Last QSO time in this log for Station #:") + NetworkContactsNum(n) + QStringLiteral(" is:") +
            TimeText(mine));
    Message(QStringLiteral("Will Re-Sync with Stn#: ") + NetworkContactsNum(n));
    // Only the time from the newest contact held here up to now is compared; gaps further back are
    // left to the menu's resync.
    sender.StnCheckSum(mine, CW::UtcNow());
}

// ============================================================ the menu

void NetworkContacts::ResyncPeriod(const QDateTime& start, const QDateTime& end) {
    const QString text = QStringLiteral("Resync period: ") + TovoLoggerCommon::FormatDateTime(start) +
                         QStringLiteral("  to  ") + TovoLoggerCommon::FormatDateTime(end);
    StatusBarMessage(text);
    InfoWindowMessage(text);
    if (auto* manager = Manager()) manager->CheckSums(start, end);
    StatusBarMessage(QString());
}

// The suggested start is the earliest contact of the contest, else the contest's start date, else
// the present time, each used when the one before gives no valid date.
void NetworkContacts::ResyncLogsByDate(QWidget* parent) {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    QDateTime first;
    if (DBInterface::gLogDatabase && log)
        first = DBInterface::SqlToDateTime(DBInterface::gLogDatabase->Scalar(
            QStringLiteral("SELECT MIN(TS) FROM ZUZOR WHERE") + log->SQLWhereString()));
    if (!first.isValid() && log) first = log->StartDate();
    if (!first.isValid()) first = CW::UtcNow();
    // Cut back to the start of the day: a first contact at 14:37 offers 00:00 of that day in UTC.
    first = QDateTime(first.date(), QTime(0, 0), Qt::UTC);
    const QString answer =
        InputBox(QStringLiteral("Enter start of 48 hour period for resync process"), QStringLiteral("Resync"),
                 TovoLoggerCommon::FormatDateTime(first), parent)
            .trimmed();
    if (answer.isEmpty()) return;
    QDateTime start = QDateTime::fromString(answer, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An answer without a time is tried next and means midnight. If this fails too, start stays
    // invalid and the text is shown as not being a date.
    if (!start.isValid()) start = QDateTime(QDate::fromString(answer, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!start.isValid()) {
        StatusBarMessage(QStringLiteral("Not a date: ") + answer, true, true);
        return;
    }
    // Parsing gives local time; this relabels the typed figures as UTC without shifting them.
    // Converting instead would move the period by the computer's offset.
    start.setTimeSpec(Qt::UTC);
    ResyncPeriod(start, start.addDays(2));
}

void NetworkContacts::ResyncLastHours(QWidget* parent) {
    // Keeps the last accepted number as the next suggestion while the program runs. A refused
    // answer leaves it unchanged.
    static int lastHours = 4;
    const QString answer = InputBox(QStringLiteral("Enter number of hours to resync"), QStringLiteral("Resync"),
                                    NetworkContactsNum(lastHours), parent);
    bool ok = false;
    const int hours = answer.trimmed().toInt(&ok);
    if (!ok || hours <= 0) return;
    lastHours = hours;
    const QDateTime now = CW::UtcNow();
    // The long long factor makes the product 64 bits wide: 600000 hours are 2160000000 seconds,
    // more than an int holds.
    ResyncPeriod(now.addSecs(-3600LL * hours), now);
}

void NetworkContacts::Install() {
    // The one object lives until the program ends, so the raw pointers stay valid. Both service
    // pointers lead to it and thereby share the same held slices.
    static NetworkContacts instance;
    gNetworkContacts = &instance;
    gLogResync = &instance;
}

void NetworkContacts::DeleteQsForStation(const QDateTime& sliceStart, int stationNr) {
    if (auto* manager = Manager()) manager->DeleteQsForStation(sliceStart, stationNr);
}

void NetworkContacts::SendReSyncQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
    if (auto* manager = Manager()) manager->SendReSyncQSO(contact, stationNr, oldTimestamp);
}
