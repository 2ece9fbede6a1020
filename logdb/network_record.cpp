#include "logdb/network_record.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/date_utils.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/number_utils.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/scheduler.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/log_window_services.h"
#include "logdb/logged_calls.h"
#include "logdb/recordset.h"
#include "logdb/transaction_log.h"

namespace TovoLoggerCommon {

namespace {

const QString kNoOldTimestamp = QStringLiteral("1900-01-01 00:00:00");

// A row that ToRow refused (and reported): the record's changes are undone.
struct RowNotStored {};

QString Whole(double value) { return QString::number(static_cast<qint64>(value)); }

// Takes the next field off the front of the record: the text before the next "%"; past the
// last separator, whatever is left.
class FieldReader {
public:
    explicit FieldReader(const QString& record) : m_text(record) {}

    QString Next() {
        const qsizetype end = m_text.indexOf(QLatin1Char('%'), m_pos);
        QString field;
        if (end < 0) {
            field = m_text.mid(m_pos);
            m_pos = m_text.size();
        } else {
            field = m_text.mid(m_pos, end - m_pos);
            m_pos = end + 1;
        }
        return field;
    }

    // A whole number in the C form; a record from another locale reads the same.
    qint64 Number(qint64 min, qint64 max) {
        const QString field = Next();
        bool ok = false;
        const qint64 v = field.trimmed().toLongLong(&ok);
        if (!ok) throw TypeMismatchError(QStringLiteral("Type mismatch: \"") + field + QLatin1Char('"'));
        if (v < min || v > max) throw OverflowError();
        return v;
    }
    int Int16() { return static_cast<int>(Number(-32768, 32767)); }
    int Int32() { return static_cast<int>(Number(INT32_MIN, INT32_MAX)); }

    double Decimal() {
        const QString field = Next().trimmed();
        // A whole number written without a point is read as well.
        bool ok = false;
        const qint64 whole = field.toLongLong(&ok);
        if (ok) return static_cast<double>(whole);
        return ParseDotDecimal(field);
    }

    QDateTime Timestamp() {
        const QString field = Next();
        QDateTime t = QDateTime::fromString(field.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid()) throw TypeMismatchError(QStringLiteral("Type mismatch: \"") + field + QLatin1Char('"'));
        t.setTimeSpec(Qt::UTC);
        return t;
    }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// The band as its shortest decimal text, always with a point (1.8, 3.5, 14, 10368).
QString BandText(double band) { return QString::number(band, 'f', QLocale::FloatingPointShortest); }

qint64 TenHertz(double kHz) { return static_cast<qint64>(VB::Round(kHz * 100)); }

}  // namespace

QString NetworkFieldText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('%'), QLatin1Char('!'));
    return t;
}

namespace {

// Writes the fields of a record one after another into one buffer, each followed by "%".
// Journal lines and network messages are built for every stored contact (a rescore writes
// thousands at once): no text of its own per field.
class RecordWriter {
public:
    RecordWriter() : m_text(256, Qt::Uninitialized), m_out(Begin()), m_end(m_out + m_text.size()) {}

    // Free text made safe as NetworkFieldText makes it: a "%" would shift the receiver's fields.
    void Text(const QString& text) {
        const qsizetype n = text.size();
        Room(n + 1);
        const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
        for (qsizetype i = 0; i < n; ++i) m_out[i] = from[i] == u'%' ? u'!' : from[i];
        m_out += n;
        *m_out++ = u'%';
    }

    // The whole part, as the record's numbers are written (a computer number of 4.7 is 4).
    void Whole(double value) {
        const qint64 whole = static_cast<qint64>(value);
        quint64 rest = whole < 0 ? 0 - quint64(whole) : quint64(whole);
        char16_t reversed[20];
        int n = 0;
        do {
            reversed[n++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        Room(n + 2);
        if (whole < 0) *m_out++ = u'-';
        while (n > 0) *m_out++ = reversed[--n];
        *m_out++ = u'%';
    }

    void Decimal(double value) {
        char16_t text[20];
        if (const int n = WriteDotDecimal(value, text))
            Chars(text, n);
        else
            Plain(DotDecimal(value));
    }

    void Stamp(const QDateTime& t) {
        char16_t text[19];
        if (WriteDateTime(t, text))
            Chars(text, 19);
        else
            Plain(FormatDateTime(t));
    }

    QString Take() {
        m_text.truncate(m_out - Begin());
        return std::move(m_text);
    }

private:
    char16_t* Begin() { return reinterpret_cast<char16_t*>(m_text.data()); }

    // At least n more characters fit.
    void Room(qsizetype n) {
        if (m_end - m_out >= n) return;
        const qsizetype used = m_out - Begin();
        m_text.resize(std::max(2 * m_text.size(), used + n));
        m_out = Begin() + used;
        m_end = Begin() + m_text.size();
    }

    void Chars(const char16_t* text, qsizetype n) {
        Room(n + 1);
        std::copy_n(text, n, m_out);
        m_out += n;
        *m_out++ = u'%';
    }

    // Our own number and time texts hold no "%".
    void Plain(const QString& text) { Chars(reinterpret_cast<const char16_t*>(text.constData()), text.size()); }

    QString m_text;
    char16_t* m_out;
    char16_t* m_end;
};

}  // namespace

QString QSOString(const Contact& c) {
    RecordWriter w;
    w.Stamp(c.Timestamp());
    w.Text(c.CallSign());
    w.Decimal(c.Freq());
    w.Decimal(c.XmitFrequency());
    w.Text(c.Mode());
    w.Text(c.ContestName());
    w.Text(c.SNT());
    w.Text(c.RCV());
    w.Text(c.CountryPrefix());
    w.Text(c.StationPrefix());
    w.Text(c.QTH());
    w.Text(c.name());
    w.Text(c.Comment());
    w.Whole(c.NR());
    w.Text(c.Sect());
    w.Text(c.Prec());
    w.Whole(c.CK());
    w.Whole(c.ZN());
    w.Whole(c.SentNR());
    w.Whole(c.Points());
    w.Whole(c.IsMultiplier1());
    w.Whole(c.IsMultiplier2());
    w.Text(c.Power());
    w.Decimal(c.Band());
    w.Text(c.WPXPrefix());
    w.Text(c.Exchange1());
    w.Whole(c.RadioNr());
    w.Text(c.Operator());
    w.Text(c.GridSquare());
    w.Whole(c.ContestNR());
    w.Whole(c.IsMultiplier3());
    w.Text(c.MiscText());
    w.Text(c.Continent());
    w.Text(c.ContactType());
    w.Whole(c.Run1Run2());
    w.Text(c.RoverLocation());
    w.Whole(c.RadioInterfaced());
    w.Whole(c.ContactNetworkedCompNr());
    return w.Take();
}

std::shared_ptr<Contact> ParseQSOString(const QString& record) {
    FieldReader r(record);
    auto c = std::make_shared<Contact>();
    c->SetTimestamp(r.Timestamp());
    c->SetCallSign(r.Next());
    c->SetFreq(r.Decimal());
    c->SetXmitFrequency(r.Decimal());
    c->SetMode(r.Next());
    c->SetContestName(r.Next());
    c->SetSNT(r.Next());
    c->SetRCV(r.Next());
    c->SetCountryPrefix(r.Next());
    c->SetStationPrefix(r.Next());
    c->SetQTH(r.Next());
    c->Setname(r.Next());
    c->SetComment(r.Next());
    c->SetNR(r.Int16());
    c->SetSect(r.Next());
    c->SetPrec(r.Next());
    c->SetCK(r.Int16());
    c->SetZN(r.Int16());
    c->SetSentNR(r.Int32());
    c->SetPoints(r.Int32());
    c->SetIsMultiplier1(r.Int16());
    c->SetIsMultiplier2(r.Int16());
    c->SetPower(r.Next());
    c->SetBand(r.Decimal());
    c->SetWPXPrefix(r.Next());
    c->SetExchange1(r.Next());
    c->SetRadioNr(r.Int16());
    c->SetOperator(r.Next());
    c->SetGridSquare(r.Next());
    int contestNr = r.Int16();
    // The contact lands in this computer's current log; a deleted contact stays deleted.
    if (contestNr != -1 && gStation && gStation->CurrentContestInstance())
        contestNr = gStation->CurrentContestInstance()->ContestNR();
    c->SetContestNR(contestNr);
    c->SetIsMultiplier3(r.Int16());
    c->SetMiscText(r.Next());
    c->SetContinent(r.Next());
    c->SetContactType(r.Next());
    c->SetRun1Run2(r.Int16());
    c->SetRoverLocation(r.Next());
    c->SetRadioInterfaced(r.Int16());
    {
        FieldReader peek = r;
        if (!peek.Next().isEmpty()) c->SetContactNetworkedCompNr(r.Int16());
    }
    return c;
}

QString ContactInfoDocument(const Contact& c, const QString& myCall) {
    const QString crlf = QStringLiteral("\r\n");
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>") + crlf + QStringLiteral("<contactinfo>") + crlf;
    auto add = [&](const char* tag, const QString& value) {
        const QString t = QLatin1String(tag);
        // Escaped, so a call or comment holding "<" or "&" still gives a well-formed document.
        doc += QStringLiteral("\t<") + t + QLatin1Char('>') + value.toHtmlEscaped() +
               QStringLiteral("</") + t + QLatin1Char('>') + crlf;
    };
    add("contestname", c.ContestName());
    add("contestnr", Whole(c.ContestNR()));
    add("timestamp", FormatDateTime(c.Timestamp()));
    add("mycall", myCall);
    add("band", BandText(c.Band()));
    add("rxfreq", QString::number(TenHertz(c.Freq())));
    add("txfreq", QString::number(TenHertz(c.XmitFrequency())));
    add("operator", c.Operator());
    add("mode", c.Mode());
    add("call", c.CallSign());
    add("countryprefix", c.CountryPrefix());
    add("wpxprefix", c.WPXPrefix());
    add("stationprefix", c.StationPrefix());
    add("continent", c.Continent());
    add("snt", c.SNT());
    add("sntnr", Whole(c.SentNR()));
    add("rcv", c.RCV());
    add("rcvnr", Whole(c.NR()));
    add("gridsquare", c.GridSquare());
    add("exchange1", c.Exchange1());
    add("section", c.Sect());
    add("comment", c.Comment());
    add("qth", c.QTH());
    add("name", c.name());
    add("power", c.Power());
    add("misctext", c.MiscText());
    add("zone", Whole(c.ZN()));
    add("prec", c.Prec());
    add("ck", Whole(c.CK()));
    add("ismultiplier1", Whole(c.IsMultiplier1()));
    add("ismultiplier2", Whole(c.IsMultiplier2()));
    add("ismultiplier3", Whole(c.IsMultiplier3()));
    add("points", Whole(c.Points()));
    add("radionr", Whole(c.RadioNr()));
    add("RoverLocation", c.RoverLocation());
    add("RadioInterfaced", Whole(c.RadioInterfaced()));
    add("NetworkedCompNr", Whole(c.ContactNetworkedCompNr()));
    doc += QStringLiteral("</contactinfo>") + crlf;
    return doc;
}

void BroadcastContact(const Contact& contact) {
    if (!gTovoInterface) return;
    gTovoInterface->BroadcastContact(ContactInfoDocument(contact, gStation ? gStation->MyCall() : QString()));
}

std::shared_ptr<Contact> ApplyQSOString(const QString& record, DBInterface::Recordset& view, int station, bool reEdit,
                                        bool bulk, bool byNetworkedNr) {
    // A Log window that is not loaded follows nothing.
    const bool logWasOnLast = gLogWindowServices && gLogWindowServices->PositionedOnLast();
    // The whole record is read and judged before the log changes: a record that cannot be
    // read, or one of another contest, leaves every row as it was.
    const qsizetype sep = record.indexOf(QLatin1Char('%'));
    const QString oldText = sep < 0 ? record : record.left(sep);
    std::shared_ptr<Contact> c = ParseQSOString(sep < 0 ? QString() : record.mid(sep + 1));
    const QString oldTrimmed = oldText.trimmed();
    QDateTime old;
    if (oldTrimmed != kNoOldTimestamp) {
        old = QDateTime::fromString(oldTrimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!old.isValid()) throw TypeMismatchError(QStringLiteral("Type mismatch: \"") + oldText + QLatin1Char('"'));
        old.setTimeSpec(Qt::UTC);
    }

    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const QString currentName = contest ? contest->name() : QString();
    if (c->ContestName() != currentName) {
        StatusBarMessage(QStringLiteral("Stn ") + QString::number(station) + QStringLiteral(" qso for ") +
                         c->ContestName() + QStringLiteral(" - ignored."));
        return nullptr;
    }

    // The old row goes and the new one comes in one step: a failed write keeps the old row.
    bool stored = false;
    auto apply = [&] {
        if (old.isValid()) {
            QString criteria = QStringLiteral("TS = ") + DBInterface::SqlDateTime(old);
            if (station != -1) {
                criteria += reEdit && byNetworkedNr
                                ? QStringLiteral(" and NetworkedCompNr = ") + Whole(c->ContactNetworkedCompNr())
                                : QStringLiteral(" and RadioNr = ") + QString::number(station);
            }
            // Of two rows that share the old second (a log written before a computer kept its
            // seconds apart) the one of the edited call goes.
            const QString sameCall = QStringLiteral(" and Call = ") + DBInterface::SqlText(c->CallSign());
            if (view.FindFirst(criteria + sameCall) || view.FindFirst(criteria)) view.Delete();
        }
        QString own = QStringLiteral("TS = ") + DBInterface::SqlDateTime(c->Timestamp()) +
                      (byNetworkedNr ? QStringLiteral(" and NetworkedCompNr = ") + Whole(c->ContactNetworkedCompNr())
                                     : QStringLiteral(" and RadioNr = ") + QString::number(station));
        // A contact from another computer is the row of its call: a row of the same second and
        // computer with another call is another contact (sent by a computer that gave two
        // contacts one second), which it must not overwrite. An edit's old row went above.
        if (station != -1) own += QStringLiteral(" and Call = ") + DBInterface::SqlText(c->CallSign());
        bool edit = false;
        if (view.FindFirst(own)) {
            const int rowStation =
                view.Field(byNetworkedNr ? QStringLiteral("NetworkedCompNr") : QStringLiteral("RadioNr")).toInt();
            edit = station == -1 || rowStation == station;
        }
        if (edit)
            view.Edit();
        else
            view.AddNew();

        if (bulk)
            stored = c->ToRow(&view, false, true, false);
        else if (reEdit && byNetworkedNr)
            stored = c->ToRow(&view, true, false, true);
        else
            stored = c->ToRow(&view, true, true, false);
        if (!stored) throw RowNotStored();
    };
    try {
        // A record that replaces an older row needs both steps in one transaction. A new row is
        // one statement: committed on its own it is in every reader's log at once, before its
        // journal line is synced and before the score and the windows follow it.
        if (DBInterface::gLogDatabase && old.isValid())
            DBInterface::OneTransaction(*DBInterface::gLogDatabase, apply);
        else
            apply();
    } catch (const RowNotStored&) {
        // ToRow has told the operator already; the rows are as they were.
        return nullptr;
    }

    DBInterface::AddLoggedCall(c->CallSign());
    if (station != -1) view.SetBookmark(view.LastModified());
    if (logWasOnLast) {
        if (gLogWindowServices) gLogWindowServices->RefreshLogTable();
        if (gScheduler) gScheduler->IsFullLogRefreshScheduled = true;
    }
    if (reEdit && gStation) emit gStation->ContactChanged(c);
    return c;
}

void InstallContactRecordHooks() {
    ContactHooks::QSOString = [](const Contact& c) { return QSOString(c); };
    ContactHooks::WriteTransactionLog = [](const QString& line) { WriteTransactionLog(line); };
}

}  // namespace TovoLoggerCommon
