#pragma once
// The wire form of the messages between the logging computers of one station: every field
// followed by "%", the message ended by "~", one byte per character (Latin-1). Pure functions:
// framing, cutting complete messages out of a receive buffer, and a field reader that checks
// every field it hands out, so a message can be read whole before anything acts on it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/errors.h"

namespace MultiMessage {

// A message that cannot be read: a missing field, or one that does not hold what its kind
// says. The message is refused as a whole.
class MessageError : public TypeMismatchError {
public:
    explicit MessageError(const QString& description) : TypeMismatchError(description) {}
};

inline constexpr char kFieldEnd = '%';
inline constexpr char kMessageEnd = '~';
// The text of a time-stamp field that stands for none.
inline constexpr const char* kNoTimeStamp = "1900-01-01 00:00:00";

// The bytes sent for a message text: every "~" turned into "!", then "~" appended.
QByteArray Frame(const QString& text);
// Cuts the first complete message (through its "~") off the front of the buffer; none while
// the buffer holds no "~".
std::optional<QByteArray> TakeMessage(QByteArray& buffer);
// The buffer holds at least one complete message.
bool HasMessage(const QByteArray& buffer);

// Field texts of the sender's side.
QString FrequencyField(double kHz);                // kHz × 100, whole number
QString FlagField(bool value);                     // "-1" / "0"
QString TimeStampField(const QDateTime& utc);      // "yyyy-mm-dd hh:nn:ss"; invalid → none
// A free text for a field: "%" and "~" become "!".
QString FreeText(const QString& text);

// Reads a received message (with or without its "~") field by field.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& message);
    explicit FieldReader(const QString& message);

    // The text before the first "%" (the whole message when it has none).
    const QString& Kind() const { return m_kind; }
    // Fields not read yet.
    int Remaining() const { return int(m_fields.size()) - m_next; }
    bool AtEnd() const { return Remaining() <= 0; }

    // Each throws MessageError when the field is missing or does not hold its kind of value.
    QString Text();
    // A decimal whole number within [low, high]; blanks around it are allowed.
    qint64 Number(qint64 low, qint64 high);
    int Number16() { return int(Number(-32768, 32767)); }
    int Number32() { return int(Number(-2147483647LL - 1, 2147483647LL)); }
    // kHz × 100 on the wire; answered in kHz.
    double Frequency();
    // "-1" true, "0" false (any other 16-bit number counts as true).
    bool NumericFlag();
    // "True" / "False".
    bool WordFlag();
    // "yyyy-mm-dd hh:nn:ss" (UTC); the none value gives an invalid date-time.
    QDateTime TimeStamp();
    // All fields not read yet, as texts.
    QStringList Rest();

private:
    QString m_kind;
    QStringList m_fields;
    int m_next = 0;
};

// The station number an IAM message names (its only field, a blank before the number);
// none for any other message or an unreadable number.
std::optional<int> IAMStationNr(const QByteArray& message);

}  // namespace MultiMessage
