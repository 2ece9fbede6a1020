#pragma once
// Reading ADIF: the field reader that applies one field after another to a contact (used by
// the import of a file into the current log and by anything that reads ADIF records from
// text, such as a pasted record), the import itself, and the ADIF file dialog.
//
// An ADIF text is a header ending in "<EOH>", then fields "<NAME:length>value" (an optional
// type after a second ":"), each record closed by "<EOR>". Lengths count the bytes of the
// file's single-byte code page, which are its characters once decoded.

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

class Contact;

namespace TovoLoggerCommon {

// A value the reader cannot take: a CONTEST_ID of another contest, a QSO_DATE or TIME_ON
// that is no date or time, a number too large for its column. what() is the message for the
// operator (without the record's place).
class ADIFFieldError : public std::runtime_error {
public:
    ADIFFieldError(const QString& field, const QString& message);
    const QString& Field() const { return m_field; }
    const QString& Message() const { return m_message; }

private:
    QString m_field, m_message;
};

// A value longer than its column: the field, its record and line, its length and what was kept.
struct ADIFCut {
    QString field;
    int record = 0;
    int line = 0;
    qsizetype length = 0;
    qsizetype kept = 0;
};

// A field whose length runs past the end of the text: its name, the length it gives and the
// characters that were left.
struct ADIFCutOff {
    QString field;
    qsizetype length = 0;
    qsizetype left = 0;
};

// ADIF text not yet read, and the record being read.
class ADIFSource {
public:
    // The whole text. With skipHeader, reading starts after the first "<EOH>" (upper case
    // only); without one, at the first "<".
    explicit ADIFSource(QString text, bool skipHeader = true);

    bool AtEnd() const { return m_pos < 0; }
    // The characters of the text, and those read so far.
    qsizetype Size() const { return m_text.size(); }
    qsizetype Consumed() const { return m_pos < 0 ? m_text.size() : m_pos; }
    // 1-based line of the next field, and of the first field of the record being read.
    int Line() const;
    int RecordLine() const { return m_recordLine; }
    // 1-based number of the record being read.
    int RecordNr() const { return m_recordNr; }
    // 1-based line of the first field of the record the last "EOR" closed.
    int ClosedRecordLine() const { return m_closedRecordLine; }
    // A field of the record being read has been read (the record is not closed yet).
    bool InRecord() const { return m_recordLine != 0; }
    // The field of the record being read that ran past the end of the text (empty field: none).
    const ADIFCutOff& CutOff() const { return m_cutOff; }
    // Values cut to their column, all of them counted and the first few noted.
    static constexpr int kNotedCuts = 5;
    int CutCount() const { return m_cutCount; }
    const QList<ADIFCut>& Cuts() const { return m_cuts; }

private:
    friend QString ReadADIFField(Contact& contact, ADIFSource& source);
    void SkipTo(qsizetype pos);

    QString m_text;
    qsizetype m_pos = -1;  // at a "<"; -1 when nothing is left
    mutable qsizetype m_linePos = 0;
    mutable int m_line = 1;
    int m_recordLine = 0;
    int m_recordNr = 1;
    bool m_freqRxSeen = false;  // the record has given the receive frequency
    int m_closedRecordLine = 0;
    ADIFCutOff m_cutOff;
    int m_cutCount = 0;
    QList<ADIFCut> m_cuts;
};

// Consumes the next field, applies it to the contact and returns its name upper-cased
// ("EOR" at a record end), or "" when no further field is left. FREQ is the transmit
// frequency (and the receive one unless the record has FREQ_RX), FREQ_RX the receive
// frequency. Throws ADIFFieldError for a value it cannot take (the operator has not been
// told); the field is consumed.
QString ReadADIFField(Contact& contact, ADIFSource& source);

// Reads one record of the text into the contact; false when the text has no complete
// record. Throws ADIFFieldError as ReadADIFField.
bool ReadADIFRecord(Contact& contact, const QString& text);

// Stores every record of the source as a new row of the current log (that contest name and
// log number; SSB becomes the sideband of the frequency) as one transaction: every record or
// none. A record whose second another row of the same computer holds (in the log, or read
// before it) moves to the nearest free second, later first, but never out of the contest's
// period it lies in; a record the log holds already (same second and call) stays, and is
// refused. Rows the log refuses for their key are counted, not stored. Journal lines follow
// the commit; the score is left to the caller's contest reload. Throws ADIFFieldError for a
// value the reader cannot take and for a last record the file cuts off (a field running past
// the end, or no "<EOR>"): nothing is kept. Shows its progress and keeps the windows alive
// (LongWork); the operator's Cancel throws WorkCancelled, and nothing is kept either.
struct ADIFStoreCount {
    int read = 0;
    int refused = 0;
    // Records moved to a second of their own, and the largest move in seconds.
    int moved = 0;
    qint64 largestMove = 0;
    // The first few refused records: "Record 4, line 7: K1ABC 2026-05-30 12:00:00 ...".
    QStringList refusedNotes;
};
ADIFStoreCount StoreADIFRecords(ADIFSource& source, const QString& contestName, int contestNr);

// What the operator is told of the records that moved: "3 contacts shared a second with
// another contact of the same computer and were moved to the nearest free second, by at most
// 2 seconds.", and for the status line ", 3 moved by at most 2 s" ("" when none moved).
QString MovedNote(const ADIFStoreCount& count);
QString MovedSummary(const ADIFStoreCount& count);

// Imports the file into the current log as one transaction: every record or none. A wrong
// CONTEST_ID, an unreadable value or a cut-off last record refuses the whole file, the
// message naming the record and its line; rows the log refuses for their key are counted as
// "rej/dupes" and the first few named. A file without a record, and values cut to fit their
// columns, are told in a box too. Journal lines and the score follow the commit. Messages
// go through MsgBox.
void ImportADIF(const QString& path);

// The ADIF open or save dialog; the chosen path, "" when cancelled.
QString ChooseADIFFile(const QString& fileName, bool save, const QString& title = {});

}  // namespace TovoLoggerCommon
