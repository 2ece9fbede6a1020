/*
 * Answers questions about the typed lists in table Lookup and maintains their rows. Reads go
 * through LookupDatabase, which throws when no log is open, except SubBandRows, which then returns
 * nothing. The entry-window look-ups wrap their query in GuardValue, so an error ends in an empty
 * result, while the other reads let it reach the caller. Maintenance mostly deletes a Type and
 * writes it again, or updates SubType in place. During a rescore ValidateInLookup also keeps its
 * answers in the active WalkedRows.
 */
#include "logdb/lookup_table.h"

#include <QDateTime>
#include <QRegularExpression>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/globals.h"
#include "logdb/shared_routines.h"
#include "logdb/walked_rows.h"

namespace DBInterface {

namespace {

// Turns a missing database into an exception, which the guarded look-ups convert into their empty
// value.
Database& LookupDatabase() {
    if (!gLogDatabaseRef) throw ObjectNotSetError();
    return *gLogDatabaseRef;
}

// The rows of a Type with one more condition, and the SubType when given, in list order.
Recordset OpenTypeRows(const QString& type, const QString& column, const QString& value, const QString& subtype) {
    // The column name is spliced into the statement, so it must come from the code and never from
    // input; the values are bound as parameters.
    QString sql = QStringLiteral("select * from Lookup where Type = ? and ") + column + QStringLiteral(" = ?");
    QVariantList params{type, value};
    // An empty subtype means "any group", not "rows without a group". The parameter has to be
    // appended after type and value to match the order of the question marks.
    if (!subtype.isEmpty()) {
        sql += QStringLiteral(" and SubType = ?");
        params << subtype;
    }
    return LookupDatabase().OpenRecordset(sql + QStringLiteral(" order by AutoNR"), RecordsetKind::Snapshot, params);
}

// Call-area groups of the multiplier lists, in the order they are assigned.
struct AreaGroup {
    // Both texts are pasted into the update statements of SetUpMultWindowSubtypes; keys is already
    // a quoted, comma-separated SQL list.
    const char* group;
    const char* keys;
};
// The order matters: a row given a group by one entry no longer counts as open for the entries
// after it, so a key listed twice would keep its first group.
const AreaGroup kAreaGroups[] = {
    {"1", "'CT', 'MA', 'EMA', 'WMA', 'RI', 'VT', 'NH', 'ME'"},
    {"2", "'ENY', 'NLI', 'NNJ', 'NNY', 'SNJ', 'WNY', 'NY', 'NJ', 'VI'"},
    {"3", "'DE', 'EPA', 'MDC', 'WPA', 'DC', 'MD', 'PA', 'BALT'"},
    {"4", "'AL', 'GA', 'KY', 'NC', 'FL', 'NFL', 'SC', 'SFL', 'WCF', 'TN', 'VA', 'PR'"},
    {"5", "'AR', 'LA', 'MS', 'NM', 'TX', 'WTX', 'NTX', 'OK', 'STX'"},
    {"6", "'HI', 'CA', 'PAC', 'EB', 'LAX', 'ORG', 'SB', 'SCV', 'SDG', 'SF', 'SJV', 'SV'"},
    {"7", "'AK', 'AZ', 'ID', 'MT', 'NV', 'OR', 'UT', 'WA', 'EWA', 'WWA', 'WY'"},
    {"8", "'MI', 'OH', 'WV'"},
    {"9", "'IL', 'IN', 'WI'"},
    {"0", "'CO', 'IA', 'KS', 'MN', 'MO', 'NE', 'ND', 'SD'"},
    {"VE",
     "'NWT', 'MAR', 'YUK', 'MR', 'NL', 'PQ', 'ON', 'ONE', 'ONN', 'ONS', 'GTA', 'MB', 'SK', 'AB', 'BC', 'YT', 'LB', "
     "'NB', 'NF', 'NS', 'NT', 'NU', 'PE', 'QC', 'PEI', 'SAB', 'VE0', 'VE1', 'VE2', 'VE3', 'VE4', 'VE5', 'VE6', "
     "'VE7', 'VE8', 'VE9', 'VO1', 'V02'"},
    {"XE",
     "'AGS', 'BAC', 'BCS', 'CAM', 'CHI', 'CHH', 'COA', 'COL', 'DFE', 'DGO', 'EMX', 'GTO', 'GRO', 'HGO', 'JAL', 'MIC', "
     "'MOR', 'NAY', 'NLE', 'OAX', 'PUE', 'QRO', 'QUI', 'SLP', 'SIN', 'SON', 'TAB', 'TAM', 'TLX', 'VER', 'YUC', 'ZAC'"},
    {"MM", "'R1', 'R2', 'R3'"},
};

// Accepts sign, decimals, exponent and surrounding blanks, so "160", "-1.5" and "59E2" count as
// numbers, while "48S14P" does not.
bool IsWhollyNumeric(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re.match(s).hasMatch();
}

// The other ways of writing a number of up to three digits with leading zeros; none for
// anything else.
QStringList SameNumberForms(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    if (!digits.match(text).hasMatch()) return {};
    // Reduced to the shortest form first, keeping one digit so that "000" becomes "0" and not an
    // empty string.
    QString bare = text;
    while (bare.size() > 1 && bare.startsWith(QLatin1Char('0'))) bare.remove(0, 1);
    QStringList forms;
    // Pads the bare number to each width up to three and leaves out the form already tried: "05"
    // gives "5" and "005", "5" gives "05" and "005", "100" gives none.
    for (int width = bare.size(); width <= 3; ++width) {
        const QString form = bare.rightJustified(width, QLatin1Char('0'));
        if (form != text) forms << form;
    }
    return forms;
}

}  // namespace

QString ValidateInLookup(const QString& type, const QString& abbreviation, const QString& subtype) {
    // A rescore asks the same few questions for thousands of contacts.
    WalkedRows* walk = WalkedRows::Active();
    // Stays empty outside a rescore, where neither the question nor its answer is stored.
    QString question;
    if (walk) {
        // The separator character keeps the three parts apart; without it "A" with "BC" and "AB"
        // with "C" would share one remembered answer.
        question = type + QChar(0x1f) + abbreviation + QChar(0x1f) + subtype;
        if (const auto answer = walk->RememberedLookup(question)) return *answer;
    }
    const QString answer = CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "ValidateInLookup", QString(), [&] {
        Recordset rs = OpenTypeRows(type, QStringLiteral("Abbreviation"), abbreviation, subtype);
        // The spelling as typed has priority; the padded forms are queried only after it finds no
        // row.
        if (!rs.Eof()) return rs.Field(QStringLiteral("Key")).toString();
        // A number typed with more or fewer leading zeros than the list writes it ("5", "05",
        // "005") names the same entry: the colour, the multiplier and the stored value are then
        // decided on the one value the list holds.
        for (const QString& form : SameNumberForms(abbreviation)) {
            // With "5" typed and "005" in the list, the query for "05" finds nothing and the next
            // one returns the Key of "005". The first form that has a row wins.
            Recordset other = OpenTypeRows(type, QStringLiteral("Abbreviation"), form, subtype);
            if (!other.Eof()) return other.Field(QStringLiteral("Key")).toString();
        }
        return QString();
    });
    // An empty answer is remembered as well, so an entry that is not in the list does not cost up
    // to three queries for each contact.
    if (walk) walk->RememberLookup(question, answer);
    return answer;
}

QString ValidateKeyInLookup(const QString& type, const QString& key, const QString& subtype) {
    return CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "ValidateInLookup", QString(), [&] {
        Recordset rs = OpenTypeRows(type, QStringLiteral("Key"), key, subtype);
        if (rs.Eof()) return QString();
        // Moves on by one row at most, and the second row is not measured again. With "CT" before
        // "CONN" under the same Key the result is "CONN"; with "CT" alone the step runs off the
        // end and the next line returns an empty text.
        if (rs.Field(QStringLiteral("Abbreviation")).toString().size() < 4) rs.MoveNext();
        return rs.Eof() ? QString() : rs.Field(QStringLiteral("Abbreviation")).toString();
    });
}

// Has no guard, unlike ValidateInLookup: a missing database raises an error in the caller. It also
// tries no other spelling of a number.
QString GetLookupKey(const QString& type, const QString& abbreviation) {
    QString sql = QStringLiteral("select Key from Lookup where Type = ?");
    QVariantList params{type};
    if (!abbreviation.isEmpty()) {
        sql += QStringLiteral(" and Abbreviation = ?");
        params << abbreviation;
    }
    return LookupDatabase().Scalar(sql + QStringLiteral(" order by AutoNR"), params).toString();
}

QStringList LookupAbbreviations(const QString& type, int limit) {
    return CommonWithVemb::GuardValue(QStringLiteral("EntryWindow"), "LookupAbbreviations", QStringList(), [&] {
        // Filled inside the guarded function, so a failure halfway discards what was read and the
        // caller gets an empty list, not a partial one.
        QStringList list;
        Recordset rs = LookupDatabase().OpenRecordset(
            QStringLiteral("select Abbreviation from Lookup where Type = ? order by AutoNR limit ?"),
            RecordsetKind::Snapshot, {type, limit});
        for (; !rs.Eof(); rs.MoveNext()) list << rs.Field(QStringLiteral("Abbreviation")).toString();
        return list;
    });
}

void DeleteLookupType(const QString& type, const QString& subtype) {
    // An empty subtype removes the whole list, including rows that belong to a group. A caller
    // holding a possibly empty group name must check it first.
    if (subtype.isEmpty())
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = ?"), {type});
    else
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = ? and SubType = ?"), {type, subtype});
}

QString GetCountryFileDate() {
    return LookupDatabase()
        .Scalar(QStringLiteral("select Key from Lookup where Type = 'CTYDAT' order by AutoNR"))
        .toString();
}

void SetCountryFileDate(const QString& dateText) {
    // Deleting before inserting keeps a single CTYDAT row, which GetCountryFileDate relies on when
    // it takes the first one.
    ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'CTYDAT'"));
    ExecuteSQL(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values ('CTYDAT', ?, ?)"),
               {dateText, DateTimeToSql(QDateTime::currentDateTimeUtc())});
}

// Works on the database handed in and does not look at the open log, so it can run as a step of an
// import that fills another database.
void SetCountryFileDate(Database& db, const QString& dateText) {
    db.ExecuteStrict(QStringLiteral("delete from Lookup where Type = 'CTYDAT'"));
    db.ExecuteStrict(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values ('CTYDAT', ?, ?)"),
                     {dateText, DateTimeToSql(QDateTime::currentDateTimeUtc())});
}

void SetPacketConnectNode(const QString& node) {
    // The node is joined to the fixed prefix: "AB1C" stores the command "C AB1C". Each packet
    // button whose label ends in CONN receives the same command.
    ExecuteSQL(QStringLiteral("update Lookup set Key = 'C ' || ? where Type = 'PACKET' and Abbreviation like '%CONN'"),
               {node});
}

void SetPacketMyCall(const QString& call) {
    // Label and command both become the call, so the placeholder name is gone afterwards. A later
    // run with another call finds no such row and leaves the button alone.
    ExecuteSQL(QStringLiteral("update Lookup set Key = ?, Abbreviation = ? where Type = 'PACKET' and Abbreviation = 'Tovo'"),
               {call, call});
}

QString MultWindowTypeList(const QString& multWindowType) {
    // The name is quoted by SqlText because the result is pasted into statements as the right side
    // of "in", brackets included, and can not be bound as a parameter.
    return QStringLiteral("('SECTION', 'STATE', 'PROVINCE', 'CQWWRTTYS', ") + SqlText(multWindowType) +
           QLatin1Char(')');
}

void SetUpMultWindowSubtypes(const QString& multWindowType) {
    const QString t = multWindowType;
    // Compared in upper case, since the contest may write the Type in any case.
    const QString upper = t.toUpper();
    const bool namedList = upper == QLatin1String("SECTION") || upper == QLatin1String("STATE") ||
                           upper == QLatin1String("PROVINCE") || upper == QLatin1String("CQWWRTTYS");
    // Lists such as 48S14P (two digits, then letters) also get groups; wholly numeric ones do not.
    const bool grouped = namedList || (!IsWhollyNumeric(t) && t.size() >= 2 && t[0].isDigit() && t[1].isDigit());
    if (grouped) {
        // Covers the four fixed lists besides the current one, so their rows are grouped in the
        // same pass.
        const QString types = MultWindowTypeList(t);
        // Limits the updates to rows without a real group, so a SubType set earlier is kept. UNK
        // counts as open, which gives leftovers of an earlier run another chance.
        const QString open = QStringLiteral(" and (subtype is null or subtype = '' or subtype = 'UNK')");
        for (const AreaGroup& g : kAreaGroups) {
            // The three values are filled in by one arg call; chained calls could mistake a
            // percent sign in a Type name for a further place.
            ExecuteSQL(QStringLiteral("update Lookup set SubType = '%1' where Type in %2 and Key in (%3)")
                           .arg(QLatin1String(g.group), types, QLatin1String(g.keys)) +
                       open);
            // VI rows that already carry group 4 are not open, so the general update passes them
            // by; this statement moves them to group 2.
            if (QLatin1String(g.group) == QLatin1String("2"))
                ExecuteSQL(QStringLiteral("update Lookup set SubType = '2' where Type in ") + types +
                           QStringLiteral(" and Key in ('VI') and (SubType = '4')"));
        }
        // Runs after the groups, so it marks just the rows that none of them claimed.
        ExecuteSQL(QStringLiteral("update Lookup set SubType = 'UNK' where Type in ") + types +
                   QStringLiteral(" and (SubType is null or SubType = '')"));
    } else {
        // Clears groups for this Type alone. Rows whose SubType is null do not satisfy the
        // comparison and stay null.
        ExecuteSQL(QStringLiteral("update Lookup set SubType = '' where Type = ? and SubType <> ''"), {t});
    }
    // The multipliers window shows the new groups when it was open at its last close.
    if (gSchedulerWindows && SharedCode::WasWindowOpen(QStringLiteral("MultsByBand")))
        gSchedulerWindows->ShowMults(std::make_shared<Contact>(), true);
}

double GetTransverterOffset(int bandMHz) {
    Recordset rs = LookupDatabase().OpenRecordset(
        QStringLiteral("select * from Lookup where Type = 'OFFSETS' order by AutoNR"), RecordsetKind::Snapshot);
    if (rs.Eof()) return 0;
    // Whole MHz to kHz, the unit of the band edges: 144 becomes 144000.
    const double f = bandMHz * 1000.0;
    const double low = TovoLoggerCommon::SubBandLowEdge(f, QString());
    const double high = TovoLoggerCommon::SubBandHighEdge(f, QString());
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant abbreviation = rs.Field(QStringLiteral("Abbreviation"));
        const QVariant key = rs.Field(QStringLiteral("Key"));
        // A row lacking either frequency is passed over; converted, it would count as 0 kHz.
        if (abbreviation.isNull() || key.isNull()) continue;
        const double bandFrequency = VB::Val(abbreviation.toString());
        // For band 144, a row with Abbreviation "144000" and Key "28000" lies within the edges and
        // gives 144000 - 28000 = 116000. The first match ends the search.
        if (low <= bandFrequency && bandFrequency <= high) return bandFrequency - VB::Val(key.toString());
    }
    return 0;
}

void UpgradeSubBandLists() {
    using TovoLoggerCommon::SubBandTable;
    constexpr int k47GHz = 23;
    Recordset cw = LookupDatabase().OpenRecordset(QStringLiteral("select Abbreviation from Lookup where Type = 'CWBANDS'"),
                                                  RecordsetKind::Snapshot);
    // One CW edge on that band serves as the sign that the upgrade is done, for the SSB and
    // digital lists too.
    for (; !cw.Eof(); cw.MoveNext())
        if (TovoLoggerCommon::BandIndexFromFreq(VB::Val(cw.Field(0).toString())) == k47GHz) return;

    const struct {
        const char* type;
        SubBandTable table;
        void (*defaults)();
        // False for the digital list, whose defaults are cleared: bands the user never set stay
        // out of the table.
        bool keepEmptyBands;
    } lists[] = {
        {"CWBANDS", SubBandTable::CW, TovoLoggerCommon::DefaultCWSubBands, true},
        {"SSBBANDS", SubBandTable::SSB, TovoLoggerCommon::DefaultSSBSubBands, true},
        {"DIGIBANDS", SubBandTable::Digital, TovoLoggerCommon::ClearDigitalSubBands, false},
    };
    for (const auto& list : lists) {
        const QString type = QLatin1String(list.type);
        // The order is essential: defaults first, then the stored edges over them, then the
        // delete. Deleting before the load would lose the user's edges, and setting the defaults
        // after it would overwrite them.
        list.defaults();
        TovoLoggerCommon::LoadSubBands(type, list.table);
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = ?"), {type});
        for (int band = 1; band <= TovoLoggerCommon::kBandCount; ++band) {
            const double low = TovoLoggerCommon::SubBandEdge(list.table, band, false);
            const double high = TovoLoggerCommon::SubBandEdge(list.table, band, true);
            // A high edge of 0 marks a band without a range.
            if (!list.keepEmptyBands && high == 0) continue;
            // Abbreviation holds the low edge and Key the high one. Fifteen digits are needed
            // because the default of six would turn 1296100.5 into "1.2961e+06".
            ExecuteSQL(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values (?, ?, ?)"),
                       {type, QString::number(high, 'g', 15), QString::number(low, 'g', 15)});
        }
    }
}

QList<TovoLoggerCommon::SubBandRow> SubBandRows(const QString& lookupType) {
    QList<TovoLoggerCommon::SubBandRow> rows;
    // Answers with an empty list where LookupDatabase would throw, so the band plan can ask while
    // no log is open.
    if (!gLogDatabaseRef) return rows;
    Recordset rs = gLogDatabaseRef->OpenRecordset(
        QStringLiteral("select Abbreviation, Key from Lookup where Type = ? order by AutoNR"), RecordsetKind::Snapshot,
        {lookupType});
    // Fields are passed by position, so the select must keep low edge before high edge.
    for (; !rs.Eof(); rs.MoveNext()) rows.append({rs.Field(0).toString(), rs.Field(1).toString()});
    return rows;
}

}  // namespace DBInterface
