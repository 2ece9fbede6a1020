/*
 * Turns the text of a country file into rows of three tables and reads zones back for a logged
 * contact. ImportCountryFile chooses the path and tells the operator the outcome; ImportInto does
 * the work. ReadLines decodes the text, LoadCountryLines passes each line to a parser, and the
 * parsers push rows into a CtyRowSink, here TableWriter, which inserts them and keeps a copy. The
 * deletes, the inserts and the file date share one transaction, and the kept copy is handed to the
 * look-ups only after it. The zone queries at the end stand apart from the import and write into
 * two integers the caller has already set.
 */
#include "logdb/country_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include "core/call_sign.h"
#include "core/date_utils.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/country.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/recordset.h"
#include "platform/data_folder.h"
#include "platform/file_dialog.h"
#include "platform/msg_box.h"

namespace CountryFile {

namespace {

// A line as the loaders see it: tabs made blanks, trimmed.
QString CleanLine(const QString& raw) {
    QString line = raw;
    line.replace(u'\t', u' ');
    return VB::Trim(line);
}

// Expects a line that has been through CleanLine: a blank or tab left behind the colon would hide
// the header.
bool IsHeaderLine(const QString& line) { return line.endsWith(u':'); }

// The whole number between open and close; throws when it is missing or not a number.
int BracketZone(const QString& item, qsizetype open, QChar close) {
    // The search starts behind the opening bracket. For "K1(5)" with open 2, end is 4 and the text
    // between is "5"; empty brackets give an empty text, which fails as a number below.
    const qsizetype end = item.indexOf(close, open + 1);
    if (end < 0) {
        throw InvalidCallError(QStringLiteral("Zone override '%1' lacks its '%2'").arg(item, QString(close)));
    }
    const QString text = item.mid(open + 1, end - open - 1);
    bool ok = false;
    const int zone = text.toInt(&ok);
    if (!ok) throw TypeMismatchError(QStringLiteral("Zone override '%1' holds no whole number").arg(item));
    return zone;
}

}  // namespace

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failed open does not say why, so a second look at the disk separates a missing file
        // from one that cannot be read.
        if (!file.exists()) throw FileError::NotFound(path);
        throw FileError::Access(path);
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The bytes are converted as the text is assigned, so hasError has an answer only after this
    // line. Latin-1 has a character for every byte, which is why the second decoding cannot fail.
    QString text = utf8(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    // The pair has to go first: replacing the single carriage return earlier would turn each
    // "\r\n" into two line ends and add an empty line after every real one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A text that ends with a line end splits into one empty piece too many: "a\n" gives "a" and
    // "". An empty file therefore ends as an empty list.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool IsCountryFile(const QStringList& lines) {
    for (const QString& raw : lines)
        if (IsHeaderLine(CleanLine(raw))) return true;
    return false;
}

void LoadCountryLines(const QStringList& lines, CtyRowSink& sink) {
    QString masterPrefix;
    // A country's prefix list ends with ";": a file that ends inside one was cut short, and
    // its last country would be loaded with part of its prefixes.
    bool insideCountry = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = CleanLine(lines[i]);
        // The "#" test comes before the header test, so an override entry whose first line ends
        // with ":" is not taken for a country.
        if (line.startsWith(u'#')) {
            // The index goes in by reference and comes back on the last line of the entry, so the
            // loop's own step moves on to the line behind it.
            LoadCtyPrefixLine(lines, i, sink);
        } else if (line.isEmpty()) {
            continue;
        } else if (IsHeaderLine(line)) {
            // The prefix returned here is carried along to the prefix lines that follow, until the
            // next header replaces it.
            masterPrefix = TovoLoggerCommon::AddCtyCountry(line, sink);
            insideCountry = true;
        } else {
            TovoLoggerCommon::AddCtyPrefixes(line, masterPrefix, sink);
            // The state follows the latest prefix line: "K,W," leaves the country open and "N;"
            // closes it. Empty lines and override entries in between do not change it.
            insideCountry = !line.endsWith(u';');
        }
    }
    if (insideCountry)
        throw InvalidCallError(
            QStringLiteral("The country file ends inside the entry of %1: the file is cut short").arg(masterPrefix));
}

void LoadCtyPrefixLine(const QStringList& lines, qsizetype& index, CtyRowSink& sink) {
    const QString line = CleanLine(lines[index]);
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) throw InvalidCallError(QStringLiteral("Zone override entry '%1' lacks its ':'").arg(line));
    QString key = line.left(colon);
    // "#" and blanks are removed wherever they stand in the key, so "# U A" and "#UA" both give
    // "UA".
    key.remove(u'#').remove(u' ');
    // The list is the text between the first colon and a second one, if there is one; otherwise it
    // runs to the end of the line.
    const qsizetype nextColon = line.indexOf(u':', colon + 1);
    QString list = nextColon < 0 ? line.mid(colon + 1) : line.mid(colon + 1, nextColon - colon - 1);

    // Further lines are appended as they stand, without CleanLine, because the blanks and tabs are
    // removed from the joined text afterwards. The index is raised before the line is read, which
    // keeps it on a line that was really used.
    for (int more = 0; !list.contains(u';') && more < 1000; ++more) {
        if (index + 1 >= lines.size()) {
            throw InvalidCallError(QStringLiteral("The country file ends inside the zone override entry '%1'").arg(key));
        }
        list += lines[++index];
    }
    // Blanks inside an item go as well, so "VE3 (4) [9]" becomes "VE3(4)[9]" before it is taken
    // apart.
    for (const QChar c : {QChar(u' '), QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), QChar(u';')}) list.remove(c);

    for (const QString& item : list.split(u',')) {
        if (item.isEmpty()) continue;  // a "," before the closing ";"
        ZoneOverrideRecord row;
        row.masterPrefix = VB::Trim(key);
        qsizetype end = item.size();
        // The prefix ends at whichever bracket comes first, so the two zones may stand in either
        // order and either may be absent. In "VE3(4)[9]" round is 3 and square is 6: end becomes
        // 3, the prefix "VE3", the CQ zone 4 and the IARU zone 9. An absent bracket leaves its
        // field as the new record started.
        const qsizetype round = item.indexOf(u'(');
        const qsizetype square = item.indexOf(u'[');
        if (round >= 0) {
            row.cqZone = BracketZone(item, round, u')');
            end = std::min(end, round);
        }
        if (square >= 0) {
            row.iaruZone = BracketZone(item, square, u']');
            end = std::min(end, square);
        }
        row.prefix = VB::Trim(item.left(end));
        // A refused row ends the whole load. Under ImportInto the exception also undoes the rows
        // that were already written.
        if (!sink.AddZoneOverride(row)) {
            throw InvalidCallError(
                QStringLiteral("Zone override %1 of %2 is given twice").arg(row.prefix, row.masterPrefix));
        }
    }
}

}  // namespace CountryFile

// ---------------------------------------------------------------- import into the database

namespace CountryFile {

namespace {

// Stores the rows of an import, each statement prepared once.
class TableWriter : public CtyRowSink {
public:
    // Values are bound by position, so the column order in each INSERT must match the value list
    // in its Store method. A new column needs a placeholder here and a value there.
    explicit TableWriter(DBInterface::Database& db)
        : m_country(Prepare(db, QStringLiteral("INSERT INTO CTYDAT (MasterPrefix, Name, CQZone, IARUZone, Continent, "
                                               "Latitude, Longitude, GMTCorrection, IsStarred) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
          m_prefix(Prepare(db, QStringLiteral("INSERT INTO Prefixes (Prefix, MasterPrefix, IsCall, CQZone, IARUZone, "
                                              "IsStarred) VALUES (?, ?, ?, ?, ?, ?)"))),
          m_override(Prepare(db, QStringLiteral("INSERT INTO CtyPrefix (MasterPrefix, Prefix, CQZone, IARUZone) "
                                                "VALUES (?, ?, ?, ?)"))) {}

    // The rows as written, in their order: the look-up's copy of the tables.
    CtyRowList written;

protected:
    // The Store methods keep the row before inserting it. If the insert throws, that does no harm:
    // the kept lists go away together with the writer.
    void StoreCountry(const CountryRecord& r) override {
        written.countries.push_back(r);
        Run(m_country, {r.masterPrefix, r.name, r.cqZone, r.iaruZone, r.continent, r.latitude, r.longitude,
                        r.gmtCorrection, r.isStarred});
    }
    void StorePrefix(const PrefixRecord& r) override {
        written.prefixes.push_back(r);
        // IsCall is stored as 1 or 0, which GetCallZones and GetPrefixZones test in their
        // conditions. A zone that is not given becomes Null, so those queries can tell it from a
        // real number.
        Run(m_prefix, {r.prefix, r.masterPrefix, r.isCall ? 1 : 0, Nullable(r.cqZone), Nullable(r.iaruZone),
                       r.isStarred});
    }
    void StoreZoneOverride(const ZoneOverrideRecord& r) override {
        written.overrides.push_back(r);
        Run(m_override, {r.masterPrefix, r.prefix, Nullable(r.cqZone), Nullable(r.iaruZone)});
    }

private:
    // The statement goes straight to the connection and not through Database::Execute, so no "OR
    // IGNORE" is added and a row that breaks a key fails the import instead of being dropped.
    static QSqlQuery Prepare(DBInterface::Database& db, const QString& sql) {
        QSqlQuery q(db.Connection());
        if (!q.prepare(sql)) throw DatabaseError(q.lastError().text());
        return q;
    }
    static void Run(QSqlQuery& q, const QVariantList& values) {
        // Positions count from 0, and a full list replaces the values left from the previous row.
        for (int k = 0; k < values.size(); ++k) q.bindValue(k, values[k]);
        if (!q.exec()) throw DatabaseError(q.lastError().text());
    }
    // A variant that has a type but no value is bound as Null.
    static QVariant Nullable(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }

    QSqlQuery m_country;
    QSqlQuery m_prefix;
    QSqlQuery m_override;
};

}  // namespace

void ImportInto(DBInterface::Database& db, const QString& path) {
    const QStringList lines = ReadLines(path);
    if (!IsCountryFile(lines)) throw InvalidCallError(QStringLiteral("Invalid wl_cty.dat file"));
    // The file's time to the second, rounded up: stored dates have whole seconds, and the
    // start-up check must not take the file for newer than what it loaded.
    QDateTime fileTime = QFileInfo(path).lastModified().toUTC();
    // A file time of 12:00:00.250 gets 750 ms added and becomes 12:00:01.000; a time on a whole
    // second stays as it is.
    if (fileTime.time().msec() != 0) fileTime = fileTime.addMSecs(1000 - fileTime.time().msec());
    // Declared outside the transaction because the rows must outlive the writer. They are handed
    // to the look-ups only once the transaction has returned without an exception.
    CtyRowList written;
    try {
        DBInterface::OneTransaction(db, [&] {
            // The old rows go before the first insert, so the file replaces the tables and does
            // not add to them. The deletes belong to the same transaction and are undone if a
            // later line fails.
            db.ExecuteStrict(QStringLiteral("DELETE FROM CTYDAT"));
            db.ExecuteStrict(QStringLiteral("DELETE FROM Prefixes"));
            db.ExecuteStrict(QStringLiteral("DELETE FROM CtyPrefix"));
            // The writer lives only inside this function, so its prepared statements are gone
            // before the transaction is closed.
            TableWriter writer(db);
            LoadCountryLines(lines, writer);
            DBInterface::SetCountryFileDate(db, TovoLoggerCommon::FormatDateTime(fileTime));
            written.countries = std::move(writer.written.countries);
            written.prefixes = std::move(writer.written.prefixes);
            written.overrides = std::move(writer.written.overrides);
        });
    } catch (...) {
        // Everything is caught only to make this call; the bare throw then passes the original
        // exception on with its type, which the caller needs to describe the reason.
        CountryTables::Invalidate();
        throw;
    }
    // Reading the rows back would give these again; a first start then pays for one load only.
    CountryTables::Adopt(db.Path(), CountryTables::Build(std::move(written.countries),
                                                                           std::move(written.prefixes),
                                                                           std::move(written.overrides)));
}

namespace {

void RefusalOnStatusLine(const QString& path, const QString& reason) {
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Reload of ") + path + QStringLiteral(" failed: ") + reason, true);
}

}  // namespace

void ImportCountryFile(bool useDefaultFile, QWidget* parent) {
    gSuspendRadioTimeout = true;
    QString path;
    if (useDefaultFile) {
        path = Platform::DataPath(QStringLiteral("wl_cty.dat"));
    } else {
        Platform::FileDialogRequest request;
        request.title = QStringLiteral("Country File Import");
        request.filter = QStringLiteral("DAT files|*.DAT|All files (*.*)|*.*");
        request.fileName = QStringLiteral("wl_cty.dat");
        path = Platform::ShowFileDialog(request, parent);
        // No chosen file ends the import quietly, without a message or an error report.
        if (path.isEmpty()) return;
        if (!QFileInfo::exists(path)) {
            MsgBox(QStringLiteral("Invalid filename: ") + path, vbCritical, QStringLiteral("File open error"), parent);
            return;
        }
    }
    CommonWithVemb::Guard("EntryWindow", "mnu_ReloadCTYDAT_Click", [&] {
        // The file is read here and again in ImportInto. This first pass lets a file without a
        // header be refused with a plain message, without raising an exception.
        const QStringList lines = ReadLines(path);
        if (!IsCountryFile(lines)) {
            RefusalOnStatusLine(path, QStringLiteral("it holds no country header line"));
            MsgBox(QStringLiteral("Invalid wl_cty.dat file"), vbOKOnly, {}, parent);
            return;
        }
        // A missing database is raised outside the inner try, so it does not show the box about an
        // invalid file.
        if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
        try {
            ImportInto(*DBInterface::gLogDatabase, path);
        } catch (...) {
            // The operator learns why, not only the error log.
            const QString reason = DescribeError(std::current_exception()).description;
            RefusalOnStatusLine(path, reason);
            MsgBox(QStringLiteral("Invalid wl_cty.dat file\r\n") + reason +
                       QStringLiteral("\r\nThe country list in the database is unchanged."),
                   vbOKOnly, {}, parent);
            // The exception goes on after the operator has been told, so that Guard gets it as
            // well.
            throw;
        }
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Reload of ") + path + QStringLiteral(" complete. "));
    });
    // This is reached after a refused file too, because the return above leaves only the inner
    // function.
    QDir::setCurrent(Platform::DataFolder());
}

}  // namespace CountryFile

// ---------------------------------------------------------------- zone queries

namespace DBInterface {

namespace {

// The queries read through gLogDatabaseRef, while the import writes through gLogDatabase. Callers
// get a reference and do not own the database.
Database& ZoneDatabase() {
    if (!gLogDatabaseRef) throw ObjectNotSetError();
    return *gLogDatabaseRef;
}

// A Null field comes back as an empty text, so the callers need no separate test for Null.
QString Text(const Recordset& row, const char* field) { return row.Field(QString::fromLatin1(field)).toString(); }

// Sets each zone of the first row that is not Null; false when there is no row.
bool TakeZones(Recordset& rs, int& cqZone, int& iaruZone) {
    if (rs.Eof()) return false;
    // A Null zone leaves the caller's number alone. The values are taken from the row on which the
    // recordset stands, which GetPrefixZones uses after moving through its rows.
    if (!rs.Field(QStringLiteral("CQZone")).isNull()) cqZone = VB::ClampInt16(rs.Field(QStringLiteral("CQZone")).toDouble());
    if (!rs.Field(QStringLiteral("IARUZone")).isNull())
        iaruZone = VB::ClampInt16(rs.Field(QStringLiteral("IARUZone")).toDouble());
    return true;
}

}  // namespace

void GetCountryZones(const Recordset& contact, int& cqZone, int& iaruZone) {
    Recordset rs = ZoneDatabase().OpenRecordset(QStringLiteral("Select CQZone, IARUZone from CTYDAT where MasterPrefix = ?"),
                                                RecordsetKind::Snapshot, {Text(contact, "CountryPrefix")});
    if (rs.Eof()) throw DatabaseError(QStringLiteral("No current record."), DbErrNumber::NoCurrentRecord);
    const QVariant cq = rs.Field(QStringLiteral("CQZone"));
    const QVariant iaru = rs.Field(QStringLiteral("IARUZone"));
    // Both values are tested before either is assigned, so a failure leaves both of the caller's
    // numbers unchanged.
    if (cq.isNull() || iaru.isNull()) throw TypeMismatchError(QStringLiteral("Invalid use of Null"));
    cqZone = VB::ClampInt16(cq.toDouble());
    iaruZone = VB::ClampInt16(iaru.toDouble());
}

void GetCallZones(const Recordset& contact, int& cqZone, int& iaruZone) {
    Recordset rs = ZoneDatabase().OpenRecordset(
        QStringLiteral("Select CQZone, IARUZone From PREFIXES WHERE Prefix = ? and MasterPrefix = ? and IsCall <> 0"),
        RecordsetKind::Snapshot, {Text(contact, "Call"), Text(contact, "CountryPrefix")});
    // The result is ignored on purpose of the contract: with no matching call the zones stay as
    // the caller set them.
    TakeZones(rs, cqZone, iaruZone);
}

void GetPrefixZones(const Recordset& contact, int& cqZone, int& iaruZone) {
    const QString wpx = Text(contact, "WPXPrefix");
    // With nothing in front of the "%" the search below would match every prefix of the country.
    if (wpx.isEmpty()) throw InvalidCallError(QStringLiteral("No WPX prefix to search by"));
    const QString call = Text(contact, "Call");
    // The pattern drops the last character of the WPX prefix: "VE3" searches for "VE%", which
    // finds "VE3" and "VE" but also "VE7". Rows whose zones are both Null or 0 fall out in the
    // condition.
    Recordset rs = ZoneDatabase().OpenRecordset(
        QStringLiteral("Select Prefix, CQZone, IARUZone From PREFIXES WHERE MasterPrefix = ?"
                       " and ((CQZone <> 0) or (IARUZone <> 0)) and Prefix LIKE ? || '%' and IsCall = 0"
                       " ORDER By Prefix DESC"),
        RecordsetKind::Snapshot, {Text(contact, "CountryPrefix"), wpx.left(wpx.size() - 1)});
    for (; !rs.Eof(); rs.MoveNext()) {
        // Of two prefixes that both begin the call, one is the beginning of the other, and
        // descending order puts the longer one first. For "VE3ABC" the row "VE7" is passed over,
        // then "VE3" matches before "VE", so the first match is the longest.
        if (call.startsWith(rs.Field(QStringLiteral("Prefix")).toString())) {
            TakeZones(rs, cqZone, iaruZone);
            return;
        }
    }
}

void GetCtyPrefixZones(const Recordset& contact, int& cqZone, int& iaruZone) {
    const QString countryPrefix = Text(contact, "CountryPrefix");
    const QString wpx = Text(contact, "WPXPrefix");
    const QString call = Text(contact, "Call");
    QString prefix;
    static const QStringList kBySuffixLetter = {QStringLiteral("BY"), QStringLiteral("LU"), QStringLiteral("UA"),
                                                QStringLiteral("UA9"), QStringLiteral("R"), QStringLiteral("RA9"),
                                                QStringLiteral("UN")};
    // Three ways to build the search key. For country "UA9", WPX prefix "UA9" and call "UA9ABC"
    // the second one joins "UA", "9" and the character at position 3, "A", into "UA9A".
    if (countryPrefix == QLatin1String("VE")) {
        prefix = TovoLoggerCommon::CanadianPrefix(wpx.left(2)) + wpx.right(1);
    } else if (kBySuffixLetter.contains(countryPrefix)) {
        // The call area and the first letter after it, in the form the call-area entries of
        // these countries are written (UA9A).
        prefix = countryPrefix.left(2) + wpx.right(1) + call.mid(wpx.size(), 1);
    } else {
        // Country "K" with WPX prefix "W1" gives "K1": the country's own letters are used, not
        // those of the call.
        prefix = countryPrefix.left(2) + wpx.right(1);
    }
    // The search goes by the built prefix alone, without the country. If several rows carry it,
    // the one with the lowest rowid decides.
    Recordset rs = ZoneDatabase().OpenRecordset(
        QStringLiteral("Select CQZone, IARUZone From CTYPREFIX WHERE Prefix = ? ORDER BY rowid"), RecordsetKind::Snapshot,
        {prefix});
    TakeZones(rs, cqZone, iaruZone);
}

}  // namespace DBInterface
