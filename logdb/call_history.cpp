/*
 * Looks up what table CallHist knows of a call, puts it into words for display, and updates that
 * table from rows of the log. A CallHistory object holds one row: Lookup and FromRow fetch it in
 * different ways, but both fill the fields through FromValues, which relies on the column order of
 * kRowColumns. Lookup keeps one prepared statement and remembers its last call, so asking for the
 * same call again costs no query. Two further functions read and store the history file name that
 * belongs to a contest.
 */
#include "logdb/call_history.h"

#include <QSqlError>
#include <QSqlQuery>
#include <iterator>
#include <memory>

#include "contest/contest.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "station/station.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "radio/cw/cw_timing.h"

namespace {

// The one contest whose history file depends on a subtype as well as on the name.
const QString kQsoParty = QStringLiteral("QSOPARTY");

DBInterface::Database& LogDb() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

// Stands for "not known": an age counted from 1900 is 100 or more from the year 2000 on, and the
// descriptions leave such ages out.
QDateTime UnknownBirthDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC); }

QString Trimmed(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The blank comes only with a text, so empty items leave no gaps when joined. A description that
// is not empty therefore ends in a blank.
QString Item(const QString& text) { return text.isEmpty() ? QString() : text + QLatin1Char(' '); }

// The columns a CallHistory holds, in the order FromValues reads them.
const char* const kRowColumns[] = {"Call",      "Locator1", "Locator2", "Name",     "Sect",           "State",
                                   "Exchange1", "MiscText", "UserText", "LastUpdateNote", "CK", "BirthDate"};
// Twelve columns: 0 to 9 are texts, 10 is CK and 11 is BirthDate. FromValues uses these positions,
// so a column added before CK shifts both numbers there.
constexpr int kRowColumnCount = int(std::size(kRowColumns));

// The look-up runs for every call the operator types, so its statement is prepared once per
// connection and kept (never deleted: the connection finalizes it when it closes).
QSqlQuery& CallHistRowQuery() {
    struct Prepared {
        QString connection;
        std::unique_ptr<QSqlQuery> query;
    };
    static Prepared* const prepared = new Prepared;
    DBInterface::Database& db = LogDb();
    // A log opened under another connection name gets a statement of its own, as the kept one
    // belongs to the earlier connection.
    if (!prepared->query || prepared->connection != db.ConnectionName()) {
        prepared->query.reset();
        auto q = std::make_unique<QSqlQuery>(db.Connection());
        q->setForwardOnly(true);
        QString sql = QStringLiteral("SELECT ");
        // Building the list from kRowColumns makes result column i the value that FromValues
        // expects at i.
        for (int i = 0; i < kRowColumnCount; ++i) sql += (i ? QStringLiteral(", ") : QString()) + QLatin1String(kRowColumns[i]);
        if (!q->prepare(sql + QStringLiteral(" FROM CallHist WHERE Call = ? LIMIT 1")))
            throw DatabaseError(q->lastError().text());
        // Kept only once it is prepared: after a failure the pointer stays empty, and the next
        // look-up tries again.
        prepared->query = std::move(q);
        prepared->connection = db.ConnectionName();
    }
    return *prepared->query;
}

}  // namespace

CallHistory::CallHistory() : m_BirthDate(DayNumber::Zero()) {}

// Leaves m_CallHistoryValid alone; Lookup sets that itself. CK becomes -1 because 0 is a real
// value, which the descriptions show as "CK 0".
void CallHistory::ClearCallHistory() {
    for (QString* s : {&m_CallSign, &m_Locator1, &m_Locator2, &m_name, &m_Sect, &m_State, &m_Exchange1, &m_MiscText,
                       &m_LastUpdateNote, &m_UserText})
        s->clear();
    m_CK = -1;
    m_BirthDate = UnknownBirthDate();
}

// Reads by column name, so the order of the recordset's own columns does not matter.
void CallHistory::FromRow(const DBInterface::Recordset& rs) {
    FromValues([&](int i) { return rs.Field(QString::fromLatin1(kRowColumns[i])); });
}

template <class ValueOf>
void CallHistory::FromValues(ValueOf&& valueOf) {
    // Clearing first means that a Null column shows as empty and cannot keep the value of the call
    // before.
    ClearCallHistory();
    QString* const texts[] = {&m_CallSign, &m_Locator1,  &m_Locator2, &m_name,     &m_Sect,
                              &m_State,    &m_Exchange1, &m_MiscText, &m_UserText, &m_LastUpdateNote};
    for (int i = 0; i < int(std::size(texts)); ++i) {
        const QVariant v = valueOf(i);
        if (!v.isNull()) *texts[i] = v.toString().trimmed();
    }
    const QVariant ck = valueOf(10);
    // Going through trimmed text reads a CK stored as " 75 " the same as the number 75.
    if (!ck.isNull()) m_CK = ck.toString().trimmed().toInt();
    const QDateTime birth = DBInterface::SqlToDateTime(valueOf(11));
    // A Null or unreadable date leaves the unknown birth date set by the clearing above.
    if (birth.isValid()) m_BirthDate = birth;
}

bool CallHistory::Lookup(const QString& call) {
    // Answers a repeated call from the fields, whether it was found or not. A change made to the
    // table in between shows only after another call has been looked up.
    if (call == m_CallSign) return m_CallHistoryValid;
    const bool ok = CommonWithVemb::Guard(QStringLiteral("EntryWindow"), "CallHistory Lookup", [&] {
        QSqlQuery& q = CallHistRowQuery();
        q.bindValue(0, call);
        if (!q.exec()) throw DatabaseError(q.lastError().text());
        if (!q.next()) {
            q.finish();
            m_CallHistoryValid = false;
            ClearCallHistory();
            // Must follow the clearing, which empties m_CallSign too. With the call noted, asking
            // again for an unknown call needs no query.
            m_CallSign = call;
        } else {
            m_CallHistoryValid = true;
            FromValues([&](int i) { return q.value(i); });
            // Reset at once, so the kept statement holds no read open on the log.
            q.finish();
        }
    });
    if (!ok) {
        m_CallHistoryValid = false;
        // Also forgets the call, so that the next look-up of it goes to the database again and
        // does not repeat the failure's answer.
        ClearCallHistory();
    }
    return m_CallHistoryValid;
}

int CallHistory::Age() const {
    const QDate today = CW::UtcNow().date();
    const QDate birth = m_BirthDate.date();
    int years = today.year() - birth.year();
    // Takes a year off until the birthday is reached: born 1980-06-15, the age on 2024-06-14 is 44
    // - 1 = 43, and 44 a day later.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --years;
    return years;
}

// Joins the known items in a fixed order. With name Bob, locator FN42, CK 75, state MA and no
// known birth date the result is "Bob FN42 CK 75 MA ".
QString CallHistory::Description() const {
    const int age = Age();
    return Item(m_name) + Item(m_Locator1) + Item(m_Locator2) +
           (m_CK >= 0 ? QStringLiteral("CK ") + QString::number(m_CK) + QLatin1Char(' ') : QString()) +
           Item(m_State) + Item(m_Sect) + Item(m_Exchange1) + Item(m_MiscText) +
           (age < 100 ? QStringLiteral("Age ") + QString::number(age) + QLatin1Char(' ') : QString());
}

// Besides dropping the locators, shows a repeated value once: state, section and exchange all "MA"
// give one "MA", while section and exchange "EMA" give "MA EMA".
QString CallHistory::DescriptionNoGridSq() const {
    const int age = Age();
    return Item(m_name) +
           (m_CK >= 0 ? QStringLiteral("CK ") + QString::number(m_CK) + QLatin1Char(' ') : QString()) +
           Item(m_State) + (m_Sect != m_State ? Item(m_Sect) : QString()) +
           (m_Exchange1 != m_State && m_Exchange1 != m_Sect ? Item(m_Exchange1) : QString()) + Item(m_MiscText) +
           (age < 100 ? QStringLiteral("Age ") + QString::number(age) + QLatin1Char(' ') : QString());
}

namespace DBInterface {

Recordset OpenCallHistRow(const QString& call) {
    return LogDb().OpenRecordset(QStringLiteral("Select * from CallHist where Call = ?"), RecordsetKind::Snapshot,
                                 {call});
}

// Takes over the current row of the log only; stepping through the log is the caller's part. An
// empty grid, section, name, exchange or misc text in the log leaves the stored one as it is. The
// note tells which kind of change was made last.
void AddToCallHist(const Recordset& log) {
    CommonWithVemb::Guard(QStringLiteral("DBInterface"), "AddToCallHist", [&] {
        const QString call = Trimmed(log.Field(QStringLiteral("Call")));
        Recordset hist = LogDb().OpenRecordset(QStringLiteral("Select * from CallHist where Call = ?"),
                                               RecordsetKind::Dynaset, {call});
        QString note;
        if (!hist.Eof()) {
            // Edit and AddNew both start a pending row: the fields set below are stored by the
            // single Update near the end.
            hist.Edit();
            note = QStringLiteral("Log update no change");
        } else {
            hist.AddNew();
            hist.SetField(QStringLiteral("Call"), call);
            note = QStringLiteral("Log update new entry");
        }
        const QString edited = QStringLiteral("Log update edit fields");

        const QString grid = Trimmed(log.Field(QStringLiteral("GridSquare")));
        if (!grid.isEmpty()) {
            const QString loc1 = Trimmed(hist.Field(QStringLiteral("Locator1")));
            const QString loc2 = Trimmed(hist.Field(QStringLiteral("Locator2")));
            // The newest grid belongs in Locator1 and the one it replaces moves to Locator2. With
            // JO62 and JO61 stored, a contact from JN58 leaves JN58 and JO62, and JO61 is gone. A
            // grid equal to Locator1 changes nothing.
            if (!loc1.isEmpty() && loc1 != grid) {
                note = edited;
                hist.SetField(QStringLiteral("Locator2"), loc1);
                hist.SetField(QStringLiteral("Locator1"), grid);
            } else if (loc1.isEmpty() && loc2 != grid) {
                note = edited;
                hist.SetField(QStringLiteral("Locator1"), grid);
            } else if (loc1.isEmpty()) {
                // Reached only when Locator2 already holds this grid: it moves up to Locator1, and
                // Locator2 is emptied so that the grid is not stored twice.
                note = edited;
                hist.SetField(QStringLiteral("Locator1"), loc2);
                hist.SetField(QStringLiteral("Locator2"), QStringLiteral(""));
            }
        }

        // A stored Null is filled without counting as an edit.
        auto set = [&](const QString& column, const QString& value) {
            const QVariant stored = hist.Field(column);
            // Compares before the new value is set, so the note changes only when a stored value
            // really differs.
            if (!stored.isNull() && stored.toString().trimmed() != value) note = edited;
            hist.SetField(column, value);
        };
        const QString sect = Trimmed(log.Field(QStringLiteral("Sect")));
        // "DX" and "ERR" are not taken over, so a section or state stored earlier survives such a
        // contact.
        if (!sect.isEmpty() && sect != QLatin1String("DX") && sect != QLatin1String("ERR")) {
            const auto contest = gStation ? gStation->CurrentContest() : nullptr;
            // In a contest whose section goes by the ADIF name STATE, the log's Sect column holds
            // a state and belongs in State. Without a current contest it goes to Sect.
            const bool state = contest && contest->SectionADIFName() == QLatin1String("STATE");
            set(state ? QStringLiteral("State") : QStringLiteral("Sect"), sect);
        }
        const QString name = Trimmed(log.Field(QStringLiteral("Name")));
        if (!name.isEmpty()) set(QStringLiteral("Name"), name);
        if (hist.Field(QStringLiteral("BirthDate")).isNull())
            hist.SetField(QStringLiteral("BirthDate"), DateTimeToSql(UnknownBirthDate()));
        const QString exchange = Trimmed(log.Field(QStringLiteral("Exchange1")));
        if (!exchange.isEmpty() && exchange != QLatin1String("DX")) set(QStringLiteral("Exchange1"), exchange);
        const QString misc = Trimmed(log.Field(QStringLiteral("MiscText")));
        if (!misc.isEmpty()) set(QStringLiteral("MiscText"), misc);
        const auto contest = gStation ? gStation->CurrentContest() : nullptr;
        // CK is touched only in these contests; after any other, the stored one stays.
        if (contest && (contest->IsARRLRR() || contest->name().startsWith(QLatin1String("SS")))) {
            const QVariant ck = log.Field(QStringLiteral("CK"));
            const QVariant stored = hist.Field(QStringLiteral("CK"));
            if (!stored.isNull() && stored.toInt() != ck.toInt()) note = edited;
            hist.SetField(QStringLiteral("CK"), ck);
        }

        const int position = log.AbsolutePosition();
        // Positions start at 0, so the status line changes at rows 0, 25, 50 and so on, sparing an
        // update for each contact.
        if (position % 25 == 0)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Updating Call Hist with Q # ") + QString::number(position));
        hist.SetField(QStringLiteral("LastUpdateNote"), note);
        hist.Update();
        // The last of 100 rows is at position 99, and the message then says 100 Qs.
        if (position >= log.RecordCount() - 1)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Call Hist updated with ") + QString::number(position + 1) +
                                               QStringLiteral(" Qs"));
    });
}

QString GetCallHistFileName(const QString& contestName, QString& subtype) {
    // Changes the caller's variable too: for a contest other than the QSO party the subtype comes
    // back empty.
    if (contestName != kQsoParty) subtype.clear();
    const QVariant v =
        contestName == kQsoParty
            ? LogDb().Scalar(QStringLiteral("select HistFileName from CallHistFileName where Name = ? and "
                                            "ifnull(trim(SubType), '') = ?"),
                             {contestName, subtype.trimmed()})
            : LogDb().Scalar(QStringLiteral("select HistFileName from CallHistFileName where Name = ?"), {contestName});
    // Gives an empty text both for a contest without a row and for a row whose file name is Null.
    return v.isNull() ? QString() : v.toString();
}

void SetCallHistFileName(const QString& contestName, QString& subtype, const QString& fileName) {
    if (contestName != kQsoParty) subtype.clear();
    const bool party = contestName == kQsoParty;
    // The same condition and key serve the check and the update, so the row found is the row
    // changed.
    const QString where = party ? QStringLiteral(" where Name = ? and ifnull(trim(SubType), '') = ?")
                                : QStringLiteral(" where Name = ?");
    QVariantList key{contestName};
    if (party) key << subtype.trimmed();
    OneTransaction(LogDb(), [&] {
        // Name is a safe column to test: a matching row has the name asked for, so a Null can only
        // mean that there is no row.
        if (LogDb().Scalar(QStringLiteral("select Name from CallHistFileName") + where, key).isNull()) {
            LogDb().ExecuteStrict(
                QStringLiteral("Insert into CallHistFileName (Name, SubType, HistFileName) values (?, ?, ?)"),
                {contestName, subtype, fileName});
        } else {
            // The file name comes first because its placeholder, in the set clause, stands before
            // those of the condition.
            QVariantList params{fileName};
            params << key;
            LogDb().ExecuteStrict(QStringLiteral("Update CallHistFileName set HistFileName = ?") + where, params);
        }
    });
}

}  // namespace DBInterface
