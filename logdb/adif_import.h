#pragma once
// Reading ADIF: the field reader that applies one field after another to a contact (used by
// the import of a file into the current log and by anything that reads ADIF records from
// text, such as a pasted record), the import itself, and the ADIF file dialog.
//
// An ADIF text is a header ending in "<EOH>", then fields "<NAME:length>value" (an optional
// type after a second ":"), each record closed by "<EOR>". Lengths count the bytes of the
// file's single-byte code page, which are its characters once decoded.

#include <QString>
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

// ADIF text not yet read, and the record being read.
class ADIFSource {
public:
    // The whole text. With skipHeader, reading starts after the first "<EOH>" (upper case
    // only); without one, at the first "<".
    explicit ADIFSource(QString text, bool skipHeader = true);

    bool AtEnd() const { return m_pos < 0; }
    // 1-based line of the next field, and of the first field of the record being read.
    int Line() const;
    int RecordLine() const { return m_recordLine; }
    // 1-based number of the record being read.
    int RecordNr() const { return m_recordNr; }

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

// The reader's two values that persist for the program's run: the last time stamp read and
// the same-second counter. Start state again (program start).
void ResetADIFTimeRule();

// Stores every record of the source as a new row of the current log (that contest name and
// log number; SSB becomes the sideband of the frequency) as one transaction: every record or
// none. Rows the log refuses for their key are counted, not stored. Journal lines follow the
// commit; the score is left to the caller's contest reload. Throws ADIFFieldError for a
// value the reader cannot take (nothing is kept).
struct ADIFStoreCount {
    int read = 0;
    int refused = 0;
};
ADIFStoreCount StoreADIFRecords(ADIFSource& source, const QString& contestName, int contestNr);

// Imports the file into the current log as one transaction: every record or none. A wrong
// CONTEST_ID or an unreadable value refuses the whole file, the message naming the record
// and its line; rows the log refuses for their key are counted as "rej/dupes". Journal
// lines and the score follow the commit. Messages go through MsgBox.
void ImportADIF(const QString& path);

// The ADIF open or save dialog; the chosen path, "" when cancelled.
QString ChooseADIFFile(const QString& fileName, bool save, const QString& title = {});

}  // namespace TovoLoggerCommon
