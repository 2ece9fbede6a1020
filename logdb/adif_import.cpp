/*
 * Turns ADIF text into rows of the current contest's log. ImportADIF reads the file and hands its
 * text to an ADIFSource, whose position ReadADIFField moves tag by tag while filling one Contact.
 * StoreADIFRecords completes that contact at each EOR, lets HeldSeconds settle its second, and
 * writes the row. All rows share one transaction, committed only after the whole text was read, so
 * a field error or a cancel travels up as an exception and leaves nothing stored. The current
 * contest and the open log database come from globals and must be set beforehand.
 */
#include "logdb/adif_import.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringView>
#include <limits>
#include <memory>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/ansi_text.h"
#include "core/dialog_helpers.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/long_work.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contest_table.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"
#include "platform/msg_box.h"

namespace TovoLoggerCommon {

namespace {

const QString kImportTitle = QStringLiteral("ADIF Import");
const QString kImportErrorTitle = QStringLiteral("ADIF Import Error");

// The first n characters, blanks around them removed.
QString Cut(const QString& value, int n) { return VB::Trim(QStringView(value).left(n)); }
QString Upper(const QString& value, int n) { return Cut(value.toUpper(), n); }

// The value's leading number, rounded into a 16-bit or 32-bit column.
int Number(const QString& field, const QString& value, bool wide) {
    // Only the size separates the two cases: 40000 overflows the 16-bit column but fits the 32-bit
    // one.
    const double v = VB::Val(value);
    try {
        return wide ? VB::CLng(v) : VB::CInt(v);
    } catch (const OverflowError&) {
        // Rethrown as a field error, so that ImportADIF can name the record and line instead of
        // reporting a bare overflow.
        throw ADIFFieldError(field, field + QStringLiteral(" '") + value + QStringLiteral("' is too large."));
    }
}

// MHz text to kHz, whatever the locale's decimal sign: 14.025 gives 14025, 14.0255 gives
// 14025.5, 7.1 gives 7100.
double ParseMHz(const QString& value) {
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    // Without a point the text is whole MHz: 14 gives 14000.
    if (point < 0) return VB::Val(value) * 1000.0;
    double kHz = VB::Val(QStringView(value).left(point)) * 1000.0;
    qsizetype end = point + 1;
    while (end < value.size() && value.at(end).isDigit()) ++end;
    const QStringView digits = QStringView(value).mid(point + 1, end - point - 1);
    if (!digits.isEmpty()) {
        double fraction = 0;
        // The decimals are gathered as a whole number, leading zeros included in the digit count:
        // 0255 gives 255 from four digits.
        for (const QChar d : digits) fraction = fraction * 10 + d.digitValue();
        // Three decimals are whole kHz, so the shift is the digits beyond three. For 14.0255 it is
        // 1 and 255 becomes 25.5; for 7.1 it is -2 and 1 becomes 100. Scaling whole numbers keeps
        // 10.000 at exactly 10000, which the equality tests of CorrectBandName need.
        int shift = int(digits.size()) - 3;
        for (; shift > 0; --shift) fraction /= 10.0;
        for (; shift < 0; ++shift) fraction *= 10.0;
        kHz += fraction;
    }
    return kHz;
}

// Frequencies that files use as band names.
double CorrectBandName(double kHz) {
    // Only the exact round figure is replaced; 10001 stays as it is.
    if (kHz == 10000) return 10100;
    if (kHz == 18000) return 18068;
    if (kHz == 24000) return 24890;
    if (kHz == 220000) return 222000;
    return kHz;
}

// A frequency in kHz to stand for the band when a record gives no other. The name is matched in
// any case, and an unknown band gives 0, which the BAND field takes as nothing to set.
double BandKHz(const QString& band) {
    static const QHash<QString, double> table = {
        {QStringLiteral("2190M"), 136},         {QStringLiteral("160M"), 1800},
        {QStringLiteral("80M"), 3500},          {QStringLiteral("60M"), 5250},
        {QStringLiteral("40M"), 7000},          {QStringLiteral("30M"), 10100},
        {QStringLiteral("20M"), 14000},         {QStringLiteral("17M"), 18068},
        {QStringLiteral("15M"), 21000},         {QStringLiteral("12M"), 24890},
        {QStringLiteral("10M"), 28000},         {QStringLiteral("6M"), 50000},
        {QStringLiteral("4M"), 70000},          {QStringLiteral("2M"), 144000},
        {QStringLiteral("1.25M"), 220000},      {QStringLiteral("70CM"), 432000},
        {QStringLiteral("33CM"), 902000},       {QStringLiteral("23CM"), 1300000},
        {QStringLiteral("13CM"), 2300000},      {QStringLiteral("9CM"), 3300000},
        {QStringLiteral("6CM"), 5660000},       {QStringLiteral("3CM"), 10000000},
        {QStringLiteral("1.25CM"), 24000000},   {QStringLiteral("6MM"), 47000000},
        {QStringLiteral("4MM"), 75000000},      {QStringLiteral("2.5MM"), 120000000},
        {QStringLiteral("2MM"), 142000000},     {QStringLiteral("1MM"), 241000000}};
    return table.value(band.toUpper(), 0);
}

// Empty text is not a number here, so it gives false.
bool AllDigits(QStringView s) {
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    return !s.isEmpty();
}

void AddDate(Contact& c, const QString& field, const QString& value) {
    const QDate date(VB::Val(QStringView(value).mid(0, 4)), VB::Val(QStringView(value).mid(4, 2)),
                     VB::Val(QStringView(value).mid(6, 2)));
    // The digits are tested as well because Val stops quietly at what it cannot read. 20240231
    // passes that test and fails as a date; anything after the eighth character is ignored.
    if (value.size() < 8 || !AllDigits(QStringView(value).left(8)) || !date.isValid())
        throw ADIFFieldError(field, field + QStringLiteral(" '") + value + QStringLiteral("' is not a date."));
    // The days are added to the stamp, not set, so QSO_DATE and TIME_ON may come in either order.
    // The sum is the wanted date only if the stamp still stands on day zero, which is why each
    // record needs a new Contact.
    c.SetTimestamp(c.Timestamp().addDays(DayNumber::Zero().date().daysTo(date)));
}

void AddTime(Contact& c, const QString& field, const QString& value) {
    // A value of any other length leaves the stamp unchanged and raises no error.
    if (value.size() == 4 || value.size() == 6) {
        const int h = int(VB::Val(QStringView(value).mid(0, 2)));
        const int m = int(VB::Val(QStringView(value).mid(2, 2)));
        const int s = value.size() == 6 ? int(VB::Val(QStringView(value).mid(4, 2))) : 0;
        if (!AllDigits(value) || h > 23 || m > 59 || s > 59)
            throw ADIFFieldError(field, field + QStringLiteral(" '") + value + QStringLiteral("' is not a time."));
        // 1305 adds 13 * 3600 + 5 * 60 = 47100 seconds, and 130507 adds 47107. The date part is
        // not touched.
        c.SetTimestamp(c.Timestamp().addSecs(h * 3600 + m * 60 + s));
    }
}

void CheckContest(Contact& c, const QString& field, const QString& value) {
    const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr;
    if (!contest) throw ObjectNotSetError();
    // The value is compared only up to the length of the longer contest name, so a longer
    // identifier that begins with that name still matches it.
    const int n = int(std::max(contest->CabrilloName().size(), contest->name().size()));
    const QString text = Cut(value, n);
    c.SetContestName(text);
    // A DX log takes any contest identifier; other contests need one of their two names, in the
    // same case. StoreADIFRecords later overwrites the name set here with the log's own.
    if (contest->name() == QLatin1String("DX") || text == contest->CabrilloName() || text == contest->name()) return;
    throw ADIFFieldError(field, QStringLiteral("This file must be imported into a contest of type: ") + value);
}

// The comparison is case-sensitive: names must arrive in capitals, as ReadADIFField makes them.
bool Is(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == QLatin1String(n)) return true;
    return false;
}

// Gives empty text when there is no contest, where CheckContest throws.
QString CurrentContestName() {
    const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr;
    return contest ? contest->name() : QString();
}

// A row is known on every networked computer by its second and the computer that logged it,
// so no two rows of one computer in a log share a second. An imported record whose second is
// taken moves to the nearest free one (later first, on a tie), never out of the contest's
// period it was logged in: at the contest's end it moves back instead.
class HeldSeconds {
public:
    // The seconds the log's rows hold already, with their calls.
    HeldSeconds(DBInterface::Database& db, int contestNr) {
        // Read once, before the import adds its first row. Seconds taken during the import are
        // kept apart in m_imported.
        DBInterface::Recordset rs = db.OpenRecordset(
            QStringLiteral("select TS, NetworkedCompNr, Call from ZUZOR where ContestNR = ?"),
            DBInterface::RecordsetKind::Snapshot, {contestNr});
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDateTime ts = DBInterface::SqlToDateTime(rs.Field(0));
            if (!ts.isValid()) continue;
            // The clock reading is relabelled as UTC, not converted, just as Place does it;
            // otherwise the two sides would compare different seconds. Rows sharing a key collect
            // their calls in one list.
            m_logged[{QDateTime(ts.date(), ts.time(), Qt::UTC).toSecsSinceEpoch(), rs.Field(1).toInt()}]
                << rs.Field(2).toString();
        }
    }

    // Gives the contact a second of its own; the move in seconds (earlier: negative), 0 also
    // for a contact the log holds already.
    qint64 Place(Contact& c) {
        const QDateTime ts = c.Timestamp();
        // A contact without a valid stamp has no second to hold and is passed on as it is.
        if (!ts.isValid()) return 0;
        // Stamps are UTC whatever their time spec says.
        const QDateTime utc(ts.date(), ts.time(), Qt::UTC);
        const int computer = int(c.ContactNetworkedCompNr());
        const qint64 second = utc.toSecsSinceEpoch();
        // Free and Known both end here with the stamp unchanged, and Take has already claimed the
        // second.
        if (Take(second, computer, c.CallSign()) != Second::Taken) return 0;
        // The period the contact was logged in: it stays on its side of the start and the end.
        qint64 first = std::numeric_limits<qint64>::min(), last = std::numeric_limits<qint64>::max();
        if (const Contest* contest = gStation ? gStation->CurrentContest().get() : nullptr) {
            try {
                const QDateTime start = contest->StartOfContest(utc), end = contest->EndOfContest(utc);
                // A contact logged at or after the start may not move before it; one logged
                // earlier gets no lower bound.
                if (start.isValid() && utc >= start) first = start.toSecsSinceEpoch();
                // The end itself lies outside the period, so with an end at 00:00:00 the last
                // second allowed is 23:59:59.
                if (end.isValid() && utc < end) last = end.toSecsSinceEpoch() - 1;
            } catch (const std::exception&) {
                // A contest without a period of its own: no bound.
            }
        }
        // A run of taken seconds is a burst of rows; an hour of them is none, and the record
        // keeps its second (the log's key decides).
        for (qint64 d = 1; d <= 3600; ++d) {
            // Tries +1, -1, +2, -2 and so on. If 100 and 101 are taken and 99 is free, a contact
            // at 100 moves by -1.
            for (const qint64 move : {d, -d}) {
                const qint64 to = second + move;
                // Skips just this side, since the other direction may still have room.
                if (to < first || to > last) continue;
                const Second found = Take(to, computer, c.CallSign());
                if (found == Second::Taken) continue;
                c.SetTimestamp(ts.addSecs(move));
                // Known at a moved second means that an earlier import had moved this same contact
                // there. It takes that stamp again so that the log refuses it as a duplicate, and
                // it is not counted as moved. Without this, importing a file twice would store
                // such contacts again at further seconds.
                return found == Second::Free ? move : 0;
            }
        }
        return 0;
    }

    // Lets the seconds go.
    void Clear() {
        m_logged = {};
        m_imported = {};
    }

private:
    using Key = QPair<qint64, int>;
    // Take has claimed the second when it answers Free or Known; on Taken nothing has changed.
    enum class Second { Free, Taken, Known };
    // Whether the contact may have the second, which it then holds. A row of the log with the
    // same call there is the same contact, imported before (Known): it takes that second again,
    // where the log's key refuses it.
    Second Take(qint64 second, int computer, const QString& call) {
        const Key key{second, computer};
        // Tested before the log and without regard to the call: two records of the file with the
        // same call and second do not share it, and the later one is moved.
        if (m_imported.contains(key)) return Second::Taken;
        const auto logged = m_logged.constFind(key);
        if (logged != m_logged.cend() && !logged->contains(call)) return Second::Taken;
        m_imported.insert(key);
        return logged != m_logged.cend() ? Second::Known : Second::Free;
    }

    // Second and computer number, with the calls the log holds there. Not added to after
    // construction.
    QHash<Key, QStringList> m_logged;
    // Grows with each contact placed, whether its second was free or already known from the log.
    QSet<Key> m_imported;
};

}  // namespace

// ---------------------------------------------------------------- source

ADIFFieldError::ADIFFieldError(const QString& field, const QString& message)
    : std::runtime_error(message.toStdString()), m_field(field), m_message(message) {}

ADIFSource::ADIFSource(QString text, bool skipHeader) : m_text(std::move(text)) {
    qsizetype start = 0;
    if (skipHeader) {
        // If no end of header is found, the whole text is searched for fields from its beginning.
        const qsizetype eoh = m_text.indexOf(QLatin1String("<EOH>"));
        if (eoh >= 0) start = eoh + 5;
    }
    SkipTo(m_text.indexOf(QLatin1Char('<'), start));
}

// Takes the result of indexOf as it comes: -1 means that no tag is left, and ReadADIFField and
// Line both rely on that.
void ADIFSource::SkipTo(qsizetype pos) { m_pos = pos; }

// Counts only the line ends between the last position asked for and the present one, then
// remembers both. Asking at every record therefore passes over the text once in total. After the
// last tag it counts to the end of the text.
int ADIFSource::Line() const {
    const qsizetype to = m_pos < 0 ? m_text.size() : m_pos;
    if (to > m_linePos) {
        m_line += int(QStringView(m_text).mid(m_linePos, to - m_linePos).count(QLatin1Char('\n')));
        m_linePos = to;
    }
    return m_line;
}

// Consumes one tag with its value, stores it in the contact if the name is known, and returns the
// name in capitals. Unknown fields are skipped but still returned. The caller must pass the same
// contact until EOR comes back, and a new one after it. A value that cannot be converted throws
// ADIFFieldError.
QString ReadADIFField(Contact& c, ADIFSource& s) {
    if (s.m_pos < 0) return QString();
    const QString& t = s.m_text;
    // A lone < at the end, or one with no > after it, cannot be a tag and ends the reading.
    const qsizetype gt = t.size() - s.m_pos < 2 ? -1 : t.indexOf(QLatin1Char('>'), s.m_pos);
    if (gt < 0) {
        s.m_pos = -1;
        return QString();
    }
    // Zero means that no record is open, so the record's first tag fixes its line. This has to
    // happen before the position moves on.
    if (s.m_recordLine == 0) s.m_recordLine = s.Line();

    const QStringView tag = QStringView(t).mid(s.m_pos + 1, gt - s.m_pos - 1);
    const qsizetype colon = tag.indexOf(QLatin1Char(':'));
    const QString name = (colon < 0 ? tag : tag.left(colon)).toString().toUpper();
    qsizetype length = 0;
    if (colon >= 0) {
        QStringView number = tag.mid(colon + 1);
        const qsizetype type = number.indexOf(QLatin1Char(':'));
        // A data type after the length is dropped: CALL:5:S gives the name CALL and the length 5.
        if (type >= 0) number = number.left(type);
        const double v = VB::Round(VB::Val(number));
        // A missing, unreadable or negative length counts as 0. A huge one is limited to the size
        // of the text before the cast, since a double too large for the integer type must not be
        // converted.
        length = v <= 0 ? 0 : v >= double(t.size()) ? t.size() : qsizetype(v);
    }
    const QString value = t.mid(gt + 1, length);
    // A length past the end of the text takes what is there; the record is then cut off,
    // which the import refuses.
    if (length > value.size()) s.m_cutOff = {name, length, value.size()};
    // The field is consumed whatever its value turns out to be.
    s.m_pos = t.indexOf(QLatin1Char('<'), gt + 1 + value.size());

    // The first n characters, blanks around them removed; a value that loses more than blanks
    // is noted, so the import can say what it did not take.
    auto Cut = [&](const QString& text, int n) {
        // The qualified name is needed: within its own initializer, plain Cut would mean this
        // lambda.
        const QString kept = TovoLoggerCommon::Cut(text, n);
        if (kept.size() < VB::Trim(text).size()) {
            // Counts each cut, while details are kept only for the first kNotedCuts. The import's
            // message compares the two to say that its list is partial.
            ++s.m_cutCount;
            if (s.m_cuts.size() < ADIFSource::kNotedCuts)
                s.m_cuts << ADIFCut{name, s.m_recordNr, s.m_recordLine, VB::Trim(text).size(), kept.size()};
        }
        return kept;
    };
    // Capitals come first because they can lengthen a text (the German sharp s becomes SS); cut
    // afterwards, the result still fits the column.
    auto Upper = [&](const QString& text, int n) { return Cut(text.toUpper(), n); };

    if (name == QLatin1String("EOR")) {
        // Kept because the running line is reset below, while a refused record is reported only
        // after it has closed.
        s.m_closedRecordLine = s.m_recordLine;
        // From here the number belongs to the next record, so the one just closed is RecordNr() -
        // 1.
        ++s.m_recordNr;
        s.m_recordLine = 0;
        s.m_freqRxSeen = false;
        s.m_cutOff = {};
    } else if (name == QLatin1String("CALL")) {
        c.SetCallSign(Upper(value, 15));
    } else if (name == QLatin1String("QSO_DATE")) {
        AddDate(c, name, value);
    } else if (name == QLatin1String("TIME_ON")) {
        AddTime(c, name, value);
    } else if (name == QLatin1String("CONTEST_ID")) {
        CheckContest(c, name, value);
    } else if (name == QLatin1String("MODE")) {
        c.SetMode(Upper(value, 6));
    } else if (name == QLatin1String("FREQ")) {
        // The transmit frequency; also the receive one unless the record gives that.
        const double kHz = CorrectBandName(ParseMHz(value));
        c.SetXmitFrequency(kHz);
        // With the flag, FREQ and FREQ_RX may come in either order and the receive frequency wins.
        if (!s.m_freqRxSeen) c.SetFreq(kHz);
    } else if (name == QLatin1String("FREQ_RX")) {
        c.SetFreq(ParseMHz(value));
        s.m_freqRxSeen = true;
    } else if (name == QLatin1String("BAND")) {
        // BAND only fills a gap. A FREQ that follows it replaces the band's value, so the order of
        // the two does not matter.
        if (c.Freq() == 0) {
            const double kHz = BandKHz(VB::Trim(value));
            if (kHz != 0) c.SetFreq(kHz);
        }
    } else if (Is(name, {"ARRL_SECT", "SECT", "STATE", "IARU_ZONE", "ITUZ", "SECTION", "NAQSO_SECT", "VE_PROV",
                         "APP_TOVO_SECT", "APP_TOVO_HQ"})) {
        // These names share one column; if a record has several, the last one read stays.
        c.SetSect(Upper(value, 8));
    } else if (Is(name, {"APP_TOVO_PREC", "PRECEDENCE"})) {
        c.SetPrec(Upper(value, 1));
    } else if (Is(name, {"APP_TOVO_CK", "CHECK"})) {
        c.SetCK(Number(name, value, false));
    } else if (name == QLatin1String("COMMENT")) {
        c.SetComment(Cut(value, 60));
    } else if (name == QLatin1String("CQZ")) {
        c.SetZN(Number(name, value, false));
    } else if (name == QLatin1String("GRIDSQUARE")) {
        c.SetGridSquare(Upper(value, 6));
    } else if (name == QLatin1String("NAME")) {
        c.Setname(Cut(value, 20));
    } else if (name == QLatin1String("RST_RCVD")) {
        c.SetRCV(Upper(value, 15));
    } else if (name == QLatin1String("RST_SENT")) {
        c.SetSNT(Upper(value, 10));
    } else if (name == QLatin1String("TX_PWR")) {
        // The own station's power, not the contact's.
        const QString power = Upper(value, 15);
        // Changes the station and not the record, so the last numeric TX_PWR read is the one that
        // remains.
        if (!power.isEmpty() && VB::IsNumeric(power) && gStation) gStation->SetSPowe(power);
    } else if (name == QLatin1String("RX_PWR")) {
        c.SetPower(Upper(value, 8));
    } else if (name == QLatin1String("SRX")) {
        c.SetNR(Number(name, value, false));
    } else if (name == QLatin1String("STX")) {
        c.SetSentNR(Number(name, value, true));
    } else if (name == QLatin1String("QTH")) {
        c.SetQTH(Cut(value, 25));
    } else if (Is(name, {"APP_TOVO_EXCHANGE1", "EXCHANGE1"})) {
        const QString exchange = Upper(value, 20);
        c.SetExchange1(exchange);
        const QString contest = CurrentContestName();
        // In these two contests the exchange also serves as the section, replacing one read
        // earlier in the record.
        if (contest == QLatin1String("RDAC") || contest == QLatin1String("SCCRTTY")) c.SetSect(exchange);
    } else if (Is(name, {"APP_TOVO_RADIO_NR", "RADIO_NR"})) {
        c.SetRadioNr(Number(name, value, false));
    } else if (Is(name, {"APP_TOVO_POINTS", "POINTS"})) {
        c.SetPoints(Number(name, value, true));
    } else if (name == QLatin1String("OPERATOR")) {
        c.SetOperator(Upper(value, 20));
    } else if (name == QLatin1String("APP_TOVO_MISCTEXT")) {
        c.SetMiscText(Upper(value, 20));
    } else if (name == QLatin1String("APP_TOVO_CONTINENT")) {
        c.SetContinent(Upper(value, 2));
    } else if (name == QLatin1String("APP_TOVO_CONTACTTYPE")) {
        c.SetContactType(Upper(value, 1));
    } else if (name == QLatin1String("APP_TOVO_RUN1RUN2")) {
        c.SetRun1Run2(Number(name, value, false));
    } else if (name == QLatin1String("APP_TOVO_RADIOINTERFACED")) {
        c.SetRadioInterfaced(Number(name, value, false));
    } else if (name == QLatin1String("APP_TOVO_ROVERQTH")) {
        c.SetRoverLocation(Upper(value, 10));
    } else if (name == QLatin1String("APP_TOVO_NETWORKEDCOMPNR")) {
        c.SetContactNetworkedCompNr(Number(name, value, false));
    }
    return name;
}

// Reads a single record from a text of its own. False means that the text ended before EOR; the
// contact then keeps the fields read so far. Field errors pass through to the caller.
bool ReadADIFRecord(Contact& contact, const QString& text) {
    ADIFSource source(text, text.contains(QLatin1String("<EOH>")));
    for (;;) {
        const QString name = ReadADIFField(contact, source);
        if (name.isEmpty()) return false;
        if (name == QLatin1String("EOR")) return true;
    }
}

// ---------------------------------------------------------------- import

QString MovedNote(const ADIFStoreCount& count) {
    return QStringLiteral("%1 %2 a second with another contact of the same computer and %3 moved to the nearest free "
                          "second, by at most %4 second%5.")
        .arg(count.moved)
        .arg(count.moved == 1 ? QStringLiteral("contact shared") : QStringLiteral("contacts shared"))
        .arg(count.moved == 1 ? QStringLiteral("was") : QStringLiteral("were"))
        .arg(count.largestMove)
        .arg(count.largestMove == 1 ? QString() : QStringLiteral("s"));
}

QString MovedSummary(const ADIFStoreCount& count) {
    // Empty when nothing moved, so the caller can append it to its summary unconditionally.
    if (count.moved == 0) return QString();
    return QStringLiteral(", %1 moved by at most %2 s").arg(count.moved).arg(count.largestMove);
}

// Stores each closed record and returns the counts. A duplicate is only counted and noted, and the
// loop goes on; a bad field, a cut-off last record or a cancel leaves by exception before the
// commit.
ADIFStoreCount StoreADIFRecords(ADIFSource& source, const QString& contestName, int contestNr) {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    DBInterface::Database& db = *DBInterface::gLogDatabase;
    ADIFStoreCount count;
    ContactStoreBatch batch;
    DBInterface::Transaction transaction(db);
    // The condition is never true: the recordset brings the table's columns without any rows and
    // serves only for adding.
    DBInterface::Recordset rs = db.OpenRecordset(QStringLiteral("select * from ZUZOR where 1 = 0"));
    HeldSeconds seconds(db, contestNr);
    // Cancel rolls the transaction back: nothing of the file is kept.
    LongWork work(kImportTitle, QStringLiteral("Importing contact # %1"), true);
    work.SetTotal(source.Size());
    auto contact = std::make_shared<Contact>();
    while (!source.AtEnd()) {
        // Fields gather in the same contact until EOR; what follows in the loop runs once per
        // record.
        if (ReadADIFField(*contact, source) != QLatin1String("EOR")) continue;
        rs.AddNew();
        contact->SetContestName(contestName);
        contact->SetContestNR(contestNr);
        // Decided only now because MODE may come before the frequency. 7100 gives LSB and 14200
        // gives USB; a record with no frequency at all, at 0, becomes LSB.
        if (contact->Mode() == QLatin1String("SSB"))
            contact->SetMode(contact->Freq() < 14000 ? QStringLiteral("LSB") : QStringLiteral("USB"));
        // Must come before ToRow, which writes the stamp that Place may have changed.
        if (const qint64 move = seconds.Place(*contact); move != 0) {
            ++count.moved;
            // Moves to an earlier second are negative, hence the absolute value.
            count.largestMove = std::max(count.largestMove, std::abs(move));
        }
        // Refused records are included, so the number stored is read minus refused.
        ++count.read;
        if (!contact->ToRow(&rs, false, true, false)) {
            ++count.refused;
            if (count.refusedNotes.size() < ADIFSource::kNotedCuts)
                count.refusedNotes << QStringLiteral("Record %1, line %2: %3 at %4 is already in this database")
                                          .arg(source.RecordNr() - 1)
                                          .arg(source.ClosedRecordLine())
                                          .arg(contact->CallSign(),
                                               contact->Timestamp().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        // A new object for the next record; otherwise fields it lacks would keep the values of
        // this one, and its date would be added to the old stamp.
        contact = std::make_shared<Contact>();
        if (count.read % 25 == 0) StatusBarMessage(QStringLiteral("Importing contact # ") + QString::number(count.read));
        work.Check(source.Consumed(), count.read);
    }
    // A last record the file cuts off is an error of the file, never a record quietly left out.
    if (source.InRecord()) {
        // If a field's length ran past the end of the text, the message names that field;
        // otherwise only the closing EOR is missing.
        const ADIFCutOff& cut = source.CutOff();
        if (!cut.field.isEmpty())
            throw ADIFFieldError(cut.field, QStringLiteral("The file ends inside the field %1 of this record: its length "
                                                           "is %2 characters, only %3 are left, and the record has no "
                                                           "<EOR>.")
                                                .arg(cut.field)
                                                .arg(cut.length)
                                                .arg(cut.left));
        throw ADIFFieldError(QStringLiteral("EOR"),
                             QStringLiteral("The file ends inside this record: it is not closed by <EOR>."));
    }
    transaction.Commit();
    work.Breath();
    // Flushed only after the commit, so that nothing is passed on for rows that a rollback would
    // have removed.
    batch.Flush();
    // The rows stored and the seconds held are let go while the windows still breathe.
    work.Breath();
    rs.Close();
    seconds.Clear();
    work.Breath();
    return count;
}

// The operator's entry point: it returns nothing and reports the outcome through message boxes and
// the status bar.
void ImportADIF(const QString& path) {
    if (!QFileInfo::exists(path)) {
        MsgBox(path + QStringLiteral(" not found."), vbCritical, QStringLiteral("File not found"));
        return;
    }
    // A return inside the lambda ends only the lambda, after it has given its own message. The
    // hint at the end is for errors that were not handled in here.
    const bool done = CommonWithVemb::Guard(nullptr, "ImportADIF", [&] {
        if (!gStation || !DBInterface::gLogDatabase) throw ObjectNotSetError();
        const auto contest = gStation->CurrentContest();
        const auto log = gStation->CurrentContestInstance();
        if (!contest || !log) throw ObjectNotSetError();
        const QString contestName = contest->name();
        const int contestNr = log->ContestNR();
        // The contest's reload reads the whole log again (its calls, serial numbers, score):
        // under a bar of its own once it takes a second, its big queries aside.
        auto reload = [&] {
            LongWork work(kImportTitle, QStringLiteral("Loading the log"), false);
            gStation->ContestChanged(contestName, contestNr);
        };
        // The imported rows are filed under this number, so its log must exist before any of the
        // file is read.
        if (!DBInterface::HasLogRow(contestNr)) {
            MsgBox(DBInterface::MissingLogRowMessage(contestNr) + QStringLiteral("\r\rNothing was imported from ") + path +
                       QLatin1Char('.'),
                   vbCritical, kImportErrorTitle);
            return;
        }

        // A big file is read and decoded aside, under a bar once it takes a second.
        QString text, openError;
        try {
            LongWork reading(kImportTitle, QStringLiteral("Reading ") + path, true);
            reading.Aside([&] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    openError = file.errorString();
                else
                    text = Ansi::ToUnicode(file.readAll());
            });
        } catch (const WorkCancelled&) {
            StatusBarMessage(QStringLiteral("Import cancelled: nothing of ") + path + QStringLiteral(" was imported."));
            return;
        }
        // Thrown only now, when the reading is over and its progress bar is gone.
        if (!openError.isEmpty()) throw FileError(53, openError);
        ADIFSource source(std::move(text));
        // Reached when the text has no < to begin a field, for instance an empty file.
        if (source.AtEnd()) throw TovoError(5, QStringLiteral("No ADIF field in ") + path);

        int read = 0;
        int refused = 0;
        QStringList refusedNotes;
        ADIFStoreCount count;
        try {
            count = StoreADIFRecords(source, contestName, contestNr);
            read = count.read;
            refused = count.refused;
            refusedNotes = count.refusedNotes;
        } catch (const WorkCancelled&) {
            // As after an error, the transaction rolled back.
            StatusBarMessage(QStringLiteral("Import cancelled: nothing of ") + path + QStringLiteral(" was imported."));
            return;
        } catch (const ADIFFieldError& e) {
            // Nothing of the file is kept: the transaction rolled back, the batch's journal
            // lines were dropped.
            const int before = source.RecordNr() - 1;
            StatusBarMessage(QStringLiteral("0 Contacts imported"));
            MsgBox(e.Message() + QStringLiteral("\r\r") + QStringLiteral("Record ") + QString::number(source.RecordNr()) +
                       QStringLiteral(", line ") + QString::number(source.RecordLine()) + QStringLiteral(" of ") + path +
                       QStringLiteral(". Nothing was imported.") +
                       (before > 0 ? QStringLiteral(" The %1 records read before it are not stored either.").arg(before)
                                   : QString()),
                   vbCritical, kImportErrorTitle);
            return;
        }

        // Reads, for example, 120 rows read, 3 rej/dupes, 2 moved by at most 1 s.
        const QString summary = QString::number(read) + QStringLiteral(" rows read, ") + QString::number(refused) +
                                QStringLiteral(" rej/dupes") + MovedSummary(count);
        StatusBarMessage(summary);
        // A record begun but not closed has already ended in the error above. What comes here is,
        // for example, text with a < that never becomes a whole tag.
        if (read == 0) {
            MsgBox(QStringLiteral("No record closed by <EOR> was found in ") + path +
                       QStringLiteral(".\r\rIt is not an ADIF log, or its records are damaged. Nothing was imported."),
                   vbExclamation, kImportErrorTitle);
            reload();
            // Set again because the reload writes its own messages to the status bar.
            StatusBarMessage(summary);
            return;
        }
        // What the operator must know beyond the counts: which records were refused,
        // and which values did not fit their columns.
        QString notes;
        // The remark about the first few appears only when more were refused than noted.
        if (!refusedNotes.isEmpty())
            notes += QStringLiteral("\r\rRefused") +
                     (refused > refusedNotes.size() ? QStringLiteral(" (the first %1)").arg(refusedNotes.size()) : QString()) +
                     QStringLiteral(":\r") + refusedNotes.join(QLatin1Char('\r'));
        if (count.moved > 0) notes += QStringLiteral("\r\r") + MovedNote(count);
        // These values are stored in shortened form; the list lets the operator correct them by
        // hand.
        if (source.CutCount() > 0) {
            QStringList cuts;
            for (const ADIFCut& c : source.Cuts())
                cuts << QStringLiteral("%1 of record %2, line %3: %4 characters, %5 kept")
                            .arg(c.field)
                            .arg(c.record)
                            .arg(c.line)
                            .arg(c.length)
                            .arg(c.kept);
            notes += QStringLiteral("\r\r%1 %2 cut to fit %3 column%4")
                         .arg(source.CutCount())
                         .arg(source.CutCount() == 1 ? QStringLiteral("value was") : QStringLiteral("values were"))
                         .arg(source.CutCount() == 1 ? QStringLiteral("its") : QStringLiteral("their"))
                         .arg(source.CutCount() == 1 ? QString() : QStringLiteral("s")) +
                     (source.CutCount() > cuts.size() ? QStringLiteral(" (the first %1)").arg(cuts.size()) : QString()) +
                     QStringLiteral(":\r") + cuts.join(QLatin1Char('\r'));
        }
        // Everything refused usually means that the same file was imported before, so this case
        // gets advice of its own.
        if (refused > 0 && refused == read) {
            MsgBox(QStringLiteral("Every QSO read contains an error.\r\rThis is usually caused by the the user "
                                  "attempting to import duplicate contacts into the current database or contest.  "
                                  "\rCreate a new database and import again.") +
                       notes,
                   vbInformation, kImportTitle);
        } else if (refused > 0) {
            MsgBox(QString::number(read) + QStringLiteral(" QSOs read with ") + QString::number(refused) +
                       QStringLiteral(" errors detected.\r\rThe errors can be caused by duplicate contacts already "
                                      "loaded into this database or incorrect input file.  ") +
                       notes,
                   vbInformation, kImportTitle);
        } else if (!notes.isEmpty()) {
            // Shown only when nothing was refused but values were cut or contacts moved. An import
            // without such notes opens no box and leaves just the summary.
            MsgBox(QString::number(read) + QStringLiteral(" QSOs read, all imported.") + notes, vbInformation,
                   kImportTitle);
        }
        reload();
        // The reload reports on the spot store; the import's summary is what the operator reads last.
        StatusBarMessage(summary);
    });
    if (!done)
        MsgBox(QStringLiteral("The most common cause of errors is that the contacts have already been loaded into this "
                              "database in this or another contest. Duplicates are caused by duplicate timestamp and "
                              "call."),
               vbInformation, kImportTitle);
}

// The filter alternates label and pattern, separated by bars, so a new file type needs both parts.
QString ChooseADIFFile(const QString& fileName, bool save, const QString& title) {
    return FileDialog(QStringLiteral("ADIF Log Files (*.ADI)|*.ADI|ADIF Log Files (*.ADIF)|*.ADIF|All files (*.*)|*.*"),
                      fileName, save, title);
}

}  // namespace TovoLoggerCommon
