/*
 * Carries one log between its database row and memory, answers questions about its categories and
 * builds its part of the Cabrillo header. FromRow fills the fields, ToRow stores them, and the
 * category tests and CabrilloString work on the same fields in between. Which field decides a
 * category depends on the Cabrillo version of the contest in use, asked anew at each call and not
 * stored with the log. The log number links the object to its contacts in ZUZOR and its off times
 * in Lookup.
 */
#include "contest/contest_instance.h"

#include <cmath>

#include "contest/contest.h"
#include "core/errors.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace {

// Text per line without its tag: 71 characters and the nine of "SOAPBOX: " make a line of 80.
constexpr int kSoapboxWidth = 71;

// Reads a text column into a field; a Null column leaves the field as it was.
void ReadText(const DBInterface::Recordset& rs, const char* column, QString& field) {
    const QVariant v = rs.Field(QLatin1String(column));
    // The text is taken as stored, so a field saved empty through NeverEmpty comes back as one
    // blank, not as an empty string.
    if (!v.isNull()) field = v.toString();
}

// The stored form of a text that must never be empty.
QString NeverEmpty(const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; }

// Whole scores without decimals; the point is always ".", whatever the locale.
QString ScoreText(ScoreValue score) {
    if (std::floor(score) == score) return QString::number(score, 'f', 0);
    // Example: 1234.5 becomes "1234.5000" and loses its zeros to give "1234.5". Whole scores have
    // to leave above, as 1200 would end here as "1200." with a bare point.
    QString t = QString::number(score, 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    return t;
}

std::shared_ptr<DBInterface::Database> LogDatabase() {
    // Queries on the log go through here, so without an open log database they end in an exception
    // instead of a null pointer access.
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return DBInterface::gLogDatabase;
}

}  // namespace

void ContestInstance::FromRow(DBInterface::Recordset& rs) {
    // Bof and Eof both true mean a recordset without rows; the fields then keep their values.
    if (!rs.IsOpen() || (rs.Bof() && rs.Eof())) return;
    m_ContestID = rs.Field(QStringLiteral("ContestID")).toInt();
    m_ContestName = rs.Field(QStringLiteral("ContestName")).toString();
    m_StartDate = DBInterface::SqlToDateTime(rs.Field(QStringLiteral("StartDate")));
    m_ContestNR = rs.Field(QStringLiteral("ContestNR")).toInt();
    // Cleared first because the column is read for three contests alone; an object loaded a second
    // time would otherwise keep the sub type of the log before.
    m_SubType.clear();
    ReadText(rs, "OperatorCategory", m_OperatorCategory);
    ReadText(rs, "AssistedCategory", m_AssistedCategory);
    ReadText(rs, "BandCategory", m_BandCategory);
    ReadText(rs, "ModeCategory", m_ModeCategory);
    ReadText(rs, "PowerCategory", m_PowerCategory);
    ReadText(rs, "StationCategory", m_StationCategory);
    ReadText(rs, "TransmitterCategory", m_TransmitterCategory);
    ReadText(rs, "TimeCategory", m_TimeCategory);
    ReadText(rs, "OverlayCategory", m_OverlayCategory);
    const QVariant score = rs.Field(QStringLiteral("ClaimedScore"));
    if (!score.isNull()) m_ClaimedScore = score.toDouble();
    ReadText(rs, "SentExchange", m_SentExchange);
    ReadText(rs, "Operators", m_Operators);
    ReadText(rs, "Soapbox", m_Soapbox);
    if (m_ContestName == QLatin1String("QSOPARTY") || m_ContestName == QLatin1String("EARTTY") ||
        m_ContestName == QLatin1String("EAPSK"))
        ReadText(rs, "SubType", m_SubType);
}

void ContestInstance::ToRow(DBInterface::Recordset* rs) const {
    if (!rs || !rs->IsOpen()) return;
    rs->SetField(QStringLiteral("ContestName"), m_ContestName);
    rs->SetField(QStringLiteral("StartDate"), DBInterface::DateTimeToSql(m_StartDate));
    rs->SetField(QStringLiteral("OperatorCategory"), NeverEmpty(m_OperatorCategory));
    rs->SetField(QStringLiteral("ContestNR"), m_ContestNR);
    rs->SetField(QStringLiteral("BandCategory"), NeverEmpty(m_BandCategory));
    rs->SetField(QStringLiteral("PowerCategory"), NeverEmpty(m_PowerCategory));
    rs->SetField(QStringLiteral("ModeCategory"), NeverEmpty(m_ModeCategory));
    rs->SetField(QStringLiteral("OverlayCategory"), NeverEmpty(m_OverlayCategory));
    rs->SetField(QStringLiteral("TransmitterCategory"), NeverEmpty(m_TransmitterCategory));
    rs->SetField(QStringLiteral("AssistedCategory"), NeverEmpty(m_AssistedCategory));
    rs->SetField(QStringLiteral("StationCategory"), NeverEmpty(m_StationCategory));
    rs->SetField(QStringLiteral("TimeCategory"), NeverEmpty(m_TimeCategory));
    rs->SetField(QStringLiteral("ClaimedScore"), m_ClaimedScore);
    // Operators and Soapbox are stored as they are and may be empty, unlike the categories, which
    // go through NeverEmpty.
    rs->SetField(QStringLiteral("Operators"), m_Operators);
    rs->SetField(QStringLiteral("SentExchange"), NeverEmpty(m_SentExchange));
    rs->SetField(QStringLiteral("Soapbox"), m_Soapbox);
    rs->SetField(QStringLiteral("SubType"), NeverEmpty(m_SubType));
    rs->Update();
}

QString ContestInstance::SQLWhereString() const {
    // Every dupe and multiplier test asks for it, a rescore thousands of times: the text of
    // the last log number is kept.
    thread_local int lastNr = 0;
    // The memory is shared by all logs used on a thread and keyed by the number alone; one copy
    // per thread needs no lock. The isNull test serves the first call: a log with number 0 equals
    // the starting lastNr and would otherwise get a null string.
    thread_local QString last;
    if (last.isNull() || lastNr != m_ContestNR) {
        // The blanks at both ends let the text be joined to other SQL without running into a
        // neighbouring word.
        last = QStringLiteral(" ContestNR = ") + QString::number(m_ContestNR) + QLatin1Char(' ');
        lastNr = m_ContestNR;
    }
    return last;
}

int ContestInstance::NumContacts() const {
    return LogDatabase()->Scalar(QStringLiteral("select count(*) from ZUZOR where ContestNR = ?"), {m_ContestNR})
        .toInt();
}

// ---------------------------------------------------------------- categories

QString ContestInstance::CurrentCabrilloVersion() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // Without a contest the version is empty: the category tests then take their branch for
    // versions other than 2.0, and CabrilloString writes nothing.
    return contest ? contest->CabrilloVersion() : QString();
}

// A substring test, so it holds for "MULTI-ONE", "MULTI-TWO" and "MULTI-MULTI" of version 2.0 as
// well as for a plain "MULTI-OP".
bool ContestInstance::IsMultiOp() const { return m_OperatorCategory.contains(QLatin1String("MULTI")); }

bool ContestInstance::IsMultiOne() const {
    if (!IsMultiOp()) return false;
    // Version 2.0 names the class in the operator category itself, other versions in the
    // transmitter category. The IsMultiOp test above matters for the latter: a single operator
    // with transmitter "ONE" is not multi-one.
    return IsVersion2() ? m_OperatorCategory == QLatin1String("MULTI-ONE")
                        : m_TransmitterCategory == QLatin1String("ONE");
}

bool ContestInstance::IsMultiTwo() const {
    if (!IsMultiOp()) return false;
    return IsVersion2() ? m_OperatorCategory == QLatin1String("MULTI-TWO")
                        : m_TransmitterCategory == QLatin1String("TWO");
}

bool ContestInstance::IsMultiMulti() const {
    if (!IsMultiOp()) return false;
    return IsVersion2() ? m_OperatorCategory == QLatin1String("MULTI-MULTI")
                        : m_TransmitterCategory == QLatin1String("UNLIMITED");
}

bool ContestInstance::IsSingleOpAssisted() const {
    if (IsVersion2()) return m_OperatorCategory == QLatin1String("SINGLE-OP-ASSISTED");
    // A multi-operator log may carry "ASSISTED" too, hence the second condition.
    return m_AssistedCategory == QLatin1String("ASSISTED") && !IsMultiOp();
}

bool ContestInstance::IsRoverMode() const {
    if (IsVersion2()) return m_OperatorCategory == QLatin1String("ROVER");
    // Outside version 2.0, mobile and expedition stations are treated as rovers too.
    return m_StationCategory == QLatin1String("ROVER") || m_StationCategory == QLatin1String("MOBILE") ||
           m_StationCategory == QLatin1String("EXPEDITION");
}

bool ContestInstance::IsCQWWMS() const {
    if (!IsMultiOne()) return false;
    // A list of exceptions: a multi-one log in a contest not named here gives true, so a new
    // contest with other rules must be added.
    static const QStringList kOwnRules = {
        QStringLiteral("SCCRTTY"),   QStringLiteral("9ACW"),       QStringLiteral("ARRLDXCW"),
        QStringLiteral("ARRLDXSSB"), QStringLiteral("ARRLRTTY"),   QStringLiteral("CQWPXRTTY"),
        QStringLiteral("IARU"),      QStringLiteral("RUSDXRTTY"),  QStringLiteral("SPDX"),
        QStringLiteral("RFCHAMPCW"), QStringLiteral("RFCHAMPSSB"), QStringLiteral("CQWPXCW"),
        QStringLiteral("CQWPXSSB")};
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // The contest in use goes before the name stored in the log, which serves when no contest is
    // loaded.
    const QString name = contest ? contest->name() : m_ContestName;
    return !kOwnRules.contains(name);
}

// ---------------------------------------------------------------- Cabrillo header

QString ContestInstance::CabrilloString() {
    // Versions other than "3.0" and "2.0" match neither branch and give an empty block. Off times
    // are written for 3.0 only.
    const QString version = CurrentCabrilloVersion();
    QString out;
    auto line = [&out](const QString& text) { out += text + kCrLf; };

    if (version == QLatin1String("3.0")) {
        line(QStringLiteral("CATEGORY-OPERATOR: ") + m_OperatorCategory);
        line(QStringLiteral("CATEGORY-ASSISTED: ") + m_AssistedCategory);
        line(QStringLiteral("CATEGORY-BAND: ") + m_BandCategory);
        line(QStringLiteral("CATEGORY-MODE: ") + m_ModeCategory);
        line(QStringLiteral("CATEGORY-POWER: ") + m_PowerCategory);
        line(QStringLiteral("CATEGORY-STATION: ") + m_StationCategory);
        if (m_TimeCategory != QLatin1String("N/A")) line(QStringLiteral("CATEGORY-TIME: ") + m_TimeCategory);
        line(QStringLiteral("CATEGORY-TRANSMITTER: ") + m_TransmitterCategory);
        if (m_OverlayCategory != QLatin1String("N/A"))
            line(QStringLiteral("CATEGORY-OVERLAY: ") + m_OverlayCategory);
        line(QStringLiteral("CLAIMED-SCORE: ") + ScoreText(m_ClaimedScore));
        line(QStringLiteral("OPERATORS: ") + m_Operators);
        out += OffTimes();
        out += SoapboxLines();
    } else if (version == QLatin1String("2.0")) {
        // The blank would split the category into two words on the CATEGORY line, and
        // IsSingleOpAssisted compares with the hyphenated form. The correction changes this
        // object, which is why the method is not const; it reaches the database only with a later
        // ToRow.
        if (m_OperatorCategory == QLatin1String("SINGLE-OP ASSISTED")) {
            m_OperatorCategory = QStringLiteral("SINGLE-OP-ASSISTED");
            MsgBox(QStringLiteral("Invalid Category SINGLE-OP ASSISTED has been corrected.") + kCrLf +
                       QStringLiteral("Please report this fault to the makers of ") + CommonWithVemb::kProgramTitle +
                       QLatin1Char('.'),
                   vbCritical, QStringLiteral("Export Cabrillo Category Bug"));
        }
        QString category = QStringLiteral("CATEGORY: ") + m_OperatorCategory + QLatin1Char(' ') + m_BandCategory +
                           QLatin1Char(' ') + m_PowerCategory;
        // Other mode categories are left off, so the line then ends with the power: "CATEGORY:
        // SINGLE-OP ALL HIGH" against "CATEGORY: SINGLE-OP ALL HIGH CW".
        if (m_ModeCategory == QLatin1String("CW") || m_ModeCategory == QLatin1String("SSB") ||
            m_ModeCategory == QLatin1String("MIXED"))
            category += QLatin1Char(' ') + m_ModeCategory;
        line(category);
        if (m_OverlayCategory != QLatin1String("N/A"))
            line(QStringLiteral("CATEGORY-OVERLAY: ") + m_OverlayCategory);
        line(QStringLiteral("CLAIMED-SCORE: ") + ScoreText(m_ClaimedScore));
        line(QStringLiteral("OPERATORS: ") + m_Operators);
        out += SoapboxLines();
    }
    return out;
}

QString ContestInstance::OffTimes() const {
    // Off times share table Lookup with other entries; the log number is matched as text in
    // subtype, and AutoNR fixes the order of the lines.
    DBInterface::Recordset rs = LogDatabase()->OpenRecordset(
        QStringLiteral("SELECT * FROM Lookup where type = 'Off Times' and subtype = ? order by AutoNR"),
        DBInterface::RecordsetKind::Snapshot, {QString::number(m_ContestNR)});
    QString out;
    for (; !rs.Eof(); rs.MoveNext())
        out += QStringLiteral("OFFTIME: ") + rs.Field(QStringLiteral("Abbreviation")).toString() +
               QLatin1Char(' ') + rs.Field(QStringLiteral("Key")).toString() + kCrLf;
    return out;
}

QString ContestInstance::SoapboxLines() const {
    QString out;
    QString rest = m_Soapbox;
    // A single blank counts as no soapbox text and ends the loop like an empty rest.
    while (!rest.isEmpty() && rest != QLatin1String(" ")) {
        const QString piece =
            rest.size() <= kSoapboxWidth ? rest : SharedCode::FirstWrappedLine(rest, kSoapboxWidth);
        out += QStringLiteral("SOAPBOX: ") + piece + kCrLf;
        // The piece is cut off by its length alone, so it must be a non-empty leading part of rest
        // with nothing trimmed or replaced; an empty piece would keep the loop running for ever.
        rest = rest.mid(piece.size());
    }
    return out;
}
