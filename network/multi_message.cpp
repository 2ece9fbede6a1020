/*
 * Writes and reads the text form of the station's network messages. On the sending side the field
 * functions make the texts and Frame closes the message. On the receiving side bytes gather in a
 * buffer, TakeMessage cuts off one message at a time, and FieldReader splits it on construction
 * and then hands out its fields from left to right. The typed reads go through Text, which checks
 * for the end and moves the position forward.
 */
#include "network/multi_message.h"

#include <QTime>
#include <cmath>

namespace MultiMessage {

QByteArray Frame(const QString& text) {
    QString framed = text;
    // Done before the end mark is added, so the message holds exactly one "~". A "%" is left alone
    // because it separates fields; free text must pass through FreeText first.
    framed.replace(QLatin1Char(kMessageEnd), QLatin1Char('!'));
    framed += QLatin1Char(kMessageEnd);
    return framed.toLatin1();
}

std::optional<QByteArray> TakeMessage(QByteArray& buffer) {
    const qsizetype end = buffer.indexOf(kMessageEnd);
    if (end < 0) return std::nullopt;
    // Bytes after the "~" stay for the next call: "A%1%~B%" gives "A%1%~" and leaves "B%" waiting
    // for its end.
    QByteArray message = buffer.left(end + 1);
    buffer.remove(0, end + 1);
    return message;
}

bool HasMessage(const QByteArray& buffer) { return buffer.contains(kMessageEnd); }

// Rounding, not cutting, keeps a product just below a whole number from losing a hundredth.
// 14025.5 is sent as "1402550".
QString FrequencyField(double kHz) { return QString::number(std::llround(kHz * 100.0)); }

QString FlagField(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

QString TimeStampField(const QDateTime& utc) {
    if (!utc.isValid()) return QString::fromLatin1(kNoTimeStamp);
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString FreeText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char(kFieldEnd), QLatin1Char('!'));
    t.replace(QLatin1Char(kMessageEnd), QLatin1Char('!'));
    return t;
}

FieldReader::FieldReader(const QByteArray& message) : FieldReader(QString::fromLatin1(message)) {}

FieldReader::FieldReader(const QString& message) {
    QString body = message;
    const qsizetype end = body.indexOf(QLatin1Char(kMessageEnd));
    if (end >= 0) body.truncate(end);
    // Only text followed by "%" is a field; what stands after the last "%" is not one.
    m_fields = body.split(QLatin1Char(kFieldEnd));
    // "IAM% 3%" splits into "IAM", " 3" and an empty piece; dropping the last leaves the kind and
    // one field. Without a "%" the list is now empty and the whole body is the kind.
    m_fields.removeLast();
    if (m_fields.isEmpty()) {
        m_kind = body;
        return;
    }
    m_kind = m_fields.takeFirst();
}

QString FieldReader::Text() {
    if (AtEnd()) throw MessageError(QStringLiteral("Field %1 of %2 is missing").arg(m_next + 1).arg(m_kind));
    return m_fields[m_next++];
}

qint64 FieldReader::Number(qint64 low, qint64 high) {
    const QString text = Text().trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // An empty field fails the conversion and is refused too. Text has already moved m_next on, so
    // here it is the field's number counted from 1.
    if (!ok || value < low || value > high)
        throw MessageError(QStringLiteral("Field %1 of %2 is not a number in range: %3").arg(m_next).arg(m_kind, text));
    return value;
}

double FieldReader::Frequency() {
    // Up to the highest band's kHz × 100, either sign (a pass frequency may be kept negative).
    constexpr qint64 kLimit = 1000000000000LL;
    return double(Number(-kLimit, kLimit)) / 100.0;
}

bool FieldReader::NumericFlag() { return Number16() != 0; }

bool FieldReader::WordFlag() {
    const QString text = Text().trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    throw MessageError(QStringLiteral("Field %1 of %2 is not True or False: %3").arg(m_next).arg(m_kind, text));
}

QDateTime FieldReader::TimeStamp() {
    const QString text = Text();
    // Tested first, because this text would otherwise parse as a real date in 1900.
    if (text == QLatin1String(kNoTimeStamp)) return {};
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid() || text.size() != 19)
        throw MessageError(QStringLiteral("Field %1 of %2 is not a time stamp: %3").arg(m_next).arg(m_kind, text));
    // Changes the label, not the clock digits: the parsed value would otherwise count as local
    // time.
    t.setTimeSpec(Qt::UTC);
    return t;
}

QStringList FieldReader::Rest() {
    QStringList rest = m_fields.mid(m_next);
    // Moves the position to the end, so AtEnd holds afterwards.
    m_next = int(m_fields.size());
    return rest;
}

std::optional<int> IAMStationNr(const QByteArray& message) {
    FieldReader fields(message);
    if (fields.Kind() != QLatin1String("IAM")) return std::nullopt;
    try {
        return int(fields.Number(0, 15));
    } catch (const MessageError&) {
        return std::nullopt;
    }
}

}  // namespace MultiMessage
