#pragma once
// The two text forms that carry a whole contact to other programs: the network record
// (how a contact travels between the computers of a networked station and how the
// transaction log keeps it) and the contactinfo XML document for outside listeners.

#include <QString>
#include <memory>

class Contact;
namespace DBInterface {
class Recordset;
}

namespace TovoLoggerCommon {

// Free text made safe for a record field: every "%" becomes "!" (the receiver keeps the "!").
QString NetworkFieldText(const QString& text);

// The 38 fields of the record, each followed by "%", without a line end.
QString QSOString(const Contact& contact);

// Reads the 38 fields of a record (as QSOString writes them) into a new contact; "!" stays
// as it is. A log number other than -1 becomes the current log's. Text after the 38th field
// (such as a message's end mark) is ignored. Throws TypeMismatchError when a number or the
// time stamp cannot be read, OverflowError when a 16-bit field is out of range.
std::shared_ptr<Contact> ParseQSOString(const QString& record);
inline std::shared_ptr<Contact> ContactFromQSOString(const QString& record) { return ParseQSOString(record); }

// The contactinfo document of a contact, lines ended by CR LF; values are escaped for XML.
QString ContactInfoDocument(const Contact& contact, const QString& myCall);

// Builds the contactinfo document and hands it to the program's broadcaster (nothing when
// there is none). Callers decide whether to broadcast.
void BroadcastContact(const Contact& contact);

// Applies a record carried after its message word: the old time stamp, "%", then the 38
// fields. The record is read whole and a record of another contest is skipped (status text)
// before anything changes; then, in one transaction, the row of the old time stamp (unless
// it is 1900-01-01 00:00:00) goes and the contact's row is found or added in the view and
// written. station is the sender's number, -1 for a file. The contact written; nullptr when
// the record was skipped or its row could not be written.
std::shared_ptr<Contact> ApplyQSOString(const QString& record, DBInterface::Recordset& view, int station,
                                        bool reEdit, bool bulk, bool byNetworkedNr);

// Lets a stored contact write its line into the transaction log.
void InstallContactRecordHooks();

}  // namespace TovoLoggerCommon
