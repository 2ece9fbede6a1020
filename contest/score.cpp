/*
 * Keeps a log's running score as rows of contact, point and multiplier counts, and turns them into
 * totals and text. BuildScore reads the score query, ScoreRow::FromRow fills a row from each
 * record, and Score files it under its upper-cased row name. After that the contact hooks pass
 * logged contacts to Score::AddContact, which adds each one to its own row and to the total row,
 * or returns nullptr when no row takes it. Totals and headings ask the station's current contest
 * at the moment of the call, so the table must be rebuilt when the contest or log changes.
 */
#include "contest/score.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

#include "contest/contest.h"
#include "contest/i_contest.h"
#include "contest/score_queries.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/recordset.h"

namespace {


// The pointer is borrowed from the station and is null without a station or a current contest, so
// test it before use.
const Contest* ScoreCurrentContest() { return gStation ? gStation->CurrentContestObject() : nullptr; }

bool IsWAE() {
    const Contest* c = ScoreCurrentContest();
    return c && c->IsWAE();
}

// The multiplier kinds the summary and the breakdown show (at most three).
int ShownMults() {
    const Contest* c = ScoreCurrentContest();
    return c ? std::clamp(c->Nummults(), 0, 3) : 0;
}

// Right-aligned in a column; a wider text keeps its last characters.
QString ScoreRightIn(const QString& text, int width) {
    // 1234567 in six columns shows as 234567: the column stays aligned, but the leading digits are
    // lost.
    if (text.size() >= width) return text.right(width);
    return text.rightJustified(width, QLatin1Char(' '));
}

// Left-aligned in a column, padded or cut.
QString ScoreLeftIn(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// The field passes through NullToEmpty before it is parsed, so a database null, as from a sum over
// no rows, reaches ValLong as empty text.
int CountColumn(DBInterface::Recordset& rs, const QString& name) {
    return VB::ValLong(TovoLoggerCommon::NullToEmpty(rs.Field(name)));
}

// Halves round away from zero: 1234.5 becomes 1235, shown as 1,235 in an English locale. For
// display only, since the grouping sign follows the default locale.
QString GroupedWhole(ScoreValue value) { return QLocale().toString(qint64(std::llround(value))); }

}  // namespace

// ---- ScoreRow ----

QString ScoreRow::RowName() const {
    // The key must be built the same way as in ContactRowName and TotalRow, which look rows up by
    // it. In a WAE contest the contact type is a third part, so one band and mode can have several
    // rows.
    QString key = Score::BandKey(m_Band) + QLatin1Char(' ') + m_Mode;
    if (!m_QSOType.isEmpty()) key += QLatin1Char(' ') + m_QSOType;
    return key;
}

// The columns here must follow the same conditions and order as the header in Score::Description.
// The total row yields two lines, its counts and then the score line, and Score::PrintDescription
// relies on that.
QString ScoreRow::Description() const {
    QString line;
    if (IsTotalRow())
        line = QStringLiteral(" Total  ");
    else
        line = ScoreRightIn(RowName().section(QLatin1Char(' '), 0, 0), 6) + QStringLiteral("  ");
    // Only the first word of the row name, the band, was used above, so mode and type get columns
    // of their own.
    if (TovoLoggerCommon::IsMultiModeContest()) line += ScoreLeftIn(m_Mode, 4);
    if (IsWAE()) line += ScoreRightIn(m_QSOType, 5);
    line += ScoreRightIn(QString::number(m_ValidQs), 6);
    line += ScoreRightIn(QString::number(m_TotalPoints), 8);
    const int kinds = ShownMults();
    for (int k = 1; k <= kinds; ++k) line += ScoreRightIn(QString::number(MultCount(k)), 5);
    if (IsTotalRow()) line += kCrLf + QStringLiteral("Score: ") + ScoreString();
    return line;
}

QString ScoreRow::ScoreString() const { return GroupedWhole(Total()); }

// Needs a current contest and throws without one, because the rules for combining points and
// multipliers belong to the contest. The result is rounded to four decimals: 1234.56789 becomes
// 1234.5679.
ScoreValue ScoreRow::Total() const {
    const Contest* c = ScoreCurrentContest();
    if (!c) throw ObjectNotSetError();
    const ScoreValue v = c->ComputeScore(m_TotalPoints, m_Mult1, m_Mult2, m_Mult3);
    // A currency value: four decimals.
    return std::round(v * 10000.0) / 10000.0;
}

// Changes the counts of this row alone; Score::AddContact calls it for the band row and again for
// the total row. m_TotalQs stays as loaded, so after the first call it differs from m_ValidQs.
void ScoreRow::AddContact(const Contact& contact) {
    ++m_ValidQs;
    // The contact is counted before this test, so a "D" contact raises the contact count but
    // brings neither points nor multipliers.
    if (contact.ContactType() == QLatin1String("D")) return;
    m_TotalPoints += contact.Points();
    if (IsWAE()) {
        m_QSOType = contact.Exchange1();
        if (contact.IsMultiplier1() != 0) {
            // WAE weights a multiplier by band: a new one on 3.5 adds 4 to m_Mult1, on 7 adds 3,
            // on 14, 21 or 28 adds 2, and on other bands nothing. Comparing doubles with == works
            // because these band values are exact in binary.
            const double b = contact.Band();
            if (b == 3.5)
                m_Mult1 += 4;
            else if (b == 7)
                m_Mult1 += 3;
            else if (b == 14 || b == 21 || b == 28)
                m_Mult1 += 2;
        }
        // Leaves here so that the weighted multiplier is not counted once more below; the second
        // and third kinds are not counted in a WAE contest.
        return;
    }
    if (contact.IsMultiplier1() != 0) ++m_Mult1;
    if (contact.IsMultiplier2() != 0) ++m_Mult2;
    if (contact.IsMultiplier3() != 0) ++m_Mult3;
}

// Band, mode and type must be set before RowName is called, since Score::init files the row under
// that name at once.
void ScoreRow::FromRow(DBInterface::Recordset& rs) {
    m_Band = rs.Field(QStringLiteral("Band")).toDouble();
    m_Mode = TovoLoggerCommon::NullToEmpty(rs.Field(QStringLiteral("Mode")));
    // The column is looked for first because a score query need not return it; without it the type
    // stays empty and the row name has two parts.
    if (IsWAE() && rs.HasField(QStringLiteral("Exchange1")))
        m_QSOType = TovoLoggerCommon::NullToEmpty(rs.Field(QStringLiteral("Exchange1")));
    const Contest* c = ScoreCurrentContest();
    const int n = c ? c->Nummults() : 0;
    // Multiplier columns are read only for the kinds the contest has. With two kinds m1 and m2 are
    // read, m3 is not asked for and m_Mult3 stays 0.
    if (n > 0) m_Mult1 = CountColumn(rs, QStringLiteral("m1"));
    if (n > 1) m_Mult2 = CountColumn(rs, QStringLiteral("m2"));
    if (n > 2) m_Mult3 = CountColumn(rs, QStringLiteral("m3"));
    m_TotalQs = CountColumn(rs, QStringLiteral("TotalContacts"));
    m_TotalPoints = CountColumn(rs, QStringLiteral("TotalPoints"));
    // Both contact counts start from the same column; only m_ValidQs grows later, as contacts are
    // added.
    m_ValidQs = CountColumn(rs, QStringLiteral("TotalContacts"));
}

// A number outside 1 to 3 gives 0 and does not throw, so Score::MultsWorked cannot tell a wrong
// number from a count of zero.
int ScoreRow::MultCount(int multNr) const {
    switch (multNr) {
        case 1: return m_Mult1;
        case 2: return m_Mult2;
        case 3: return m_Mult3;
        default: return 0;
    }
}

// ---- Score ----

QString Score::BandKey(double band) {
    // 14 gives "14.0" and then "14", while 3.5 stays "3.5". Rows and contacts both go through
    // here, so small differences beyond one decimal do not split a band: 3.54 also gives "3.5".
    QString text = VB::FormatFixed(band, 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

// Holds no contact type. A WAE row filed as "7 CW QSO" is therefore not found as "7 CW", and
// Score::AddContact then returns nullptr.
QString Score::ContactRowName(const Contact& contact) {
    return BandKey(contact.Band()) + QLatin1Char(' ') + contact.Mode();
}

// Names other than the three known ones are cut or padded to three characters: "SECT" gives "SEC"
// and "ZN" gives "ZN" with a space.
QString Score::MultAbbreviation(const QString& multName) {
    const QString upper = multName.toUpper();
    if (upper == QLatin1String("COUNTRYPREFIX")) return QStringLiteral("Cty");
    if (upper == QLatin1String("CONTINENT")) return QStringLiteral("Cnt");
    if (upper == QLatin1String("GRIDSQUARE")) return QStringLiteral("Grd");
    return ScoreLeftIn(multName, 3);
}

namespace {

// What a multiplier kind counts, as far as its heading goes.
enum class Counts { Country, Grid, Prefix, Zone, Continent, Region, Unknown };

// The kind a multiplier's condition (or the column its registration names) counts: the first
// column of a known kind the condition compares; a region (a section, department, county,
// oblast...) otherwise.
Counts CountsOf(const QString& condition) {
    // Static, so the patterns are compiled once. The word boundaries keep a column name from
    // matching inside a longer identifier.
    static const std::pair<QRegularExpression, Counts> columns[] = {
        {QRegularExpression(QStringLiteral("\\bCountryPrefix\\b"), QRegularExpression::CaseInsensitiveOption), Counts::Country},
        {QRegularExpression(QStringLiteral("\\bGridSquare\\b"), QRegularExpression::CaseInsensitiveOption), Counts::Grid},
        {QRegularExpression(QStringLiteral("\\bWPXPrefix\\b"), QRegularExpression::CaseInsensitiveOption), Counts::Prefix},
        {QRegularExpression(QStringLiteral("\\b(ZN|Zone|CQZone|IARUZone)\\b"), QRegularExpression::CaseInsensitiveOption), Counts::Zone},
        {QRegularExpression(QStringLiteral("\\bContinent\\b"), QRegularExpression::CaseInsensitiveOption), Counts::Continent},
    };
    // A registration that names no column says nothing of what the kind counts.
    const QString bare = condition.trimmed();
    if (bare.isEmpty() || bare.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0) return Counts::Unknown;
    // The leftmost match wins, not the order of the table. In "GridSquare = 'JN58' and
    // CountryPrefix = 'DL'" the country matches first at a later position, then the grid at 0
    // replaces it, so the result is Grid.
    qsizetype first = -1;
    Counts counts = Counts::Region;
    for (const auto& [column, kind] : columns) {
        const auto m = column.match(condition);
        if (m.hasMatch() && (first < 0 || m.capturedStart() < first)) {
            first = m.capturedStart();
            counts = kind;
        }
    }
    return counts;
}

// What a heading word of a contest's own list names: a word of a known kind ("DXC", "Grd",
// "WPX", "ZN", "Con"), one of two kinds ("Cty" a country or a county, "Pfx" a prefix or a
// prefecture), any multiplier ("Mlt"), or a word of its own ("Dpt", "Obl", "ZHQ").
enum class Word { Known, Either, Any, Own };

// Writes *known and *other only where the word has such a kind, so the caller sets both to Unknown
// beforehand. Case and outer spaces do not matter.
Word KindOfWord(const QString& w, Counts* known, Counts* other) {
    static const std::pair<QStringList, Counts> families[] = {
        {{"DXC", "DXCC", "DX", "W/D", "CTRY"}, Counts::Country}, {{"GRD", "GRID", "LOC", "SQ"}, Counts::Grid},
        {{"WPX", "PRF"}, Counts::Prefix},                         {{"ZN", "ZONE", "ZON"}, Counts::Zone},
        {{"CON", "CNT"}, Counts::Continent}};
    static const QStringList any = {"MLT", "MUL", "MULT", "MT2", "-", ""};
    const QString u = w.trimmed().toUpper();
    // An empty word and "-" count as placeholders; MultHeadings turns them into a blank heading.
    if (any.contains(u)) return Word::Any;
    if (u == QLatin1String("CTY") || u == QLatin1String("PFX")) {
        *known = u == QLatin1String("CTY") ? Counts::Country : Counts::Prefix;
        *other = Counts::Region;
        return Word::Either;
    }
    for (const auto& [words, counts] : families)
        if (words.contains(u)) {
            *known = counts;
            return Word::Known;
        }
    return Word::Own;
}

// Whether a word names what a kind counts (`exact`), or may stand over it where no word does.
bool WordFits(const QString& word, Counts counts, bool exact) {
    // "Cty" over a Region count fails the exact test, because its first meaning is Country, but
    // passes the loose one through its second meaning. Words of the kinds Any and Own pass only
    // the loose test, whatever is counted.
    Counts known = Counts::Unknown, other = Counts::Unknown;
    switch (KindOfWord(word, &known, &other)) {
        // A word of a known kind left over may still head a count of a region, which the
        // contest may keep in a column of its own (a zone in MiscText).
        case Word::Known:
            return known == counts || (!exact && (counts == Counts::Unknown || counts == Counts::Region));
        case Word::Either: return known == counts || (!exact && (other == counts || counts == Counts::Unknown));
        case Word::Any:
        case Word::Own: return !exact;
    }
    return false;
}

// The condition of the first contact of the log that counted multiplier kind k; "" when none.
QString FirstCountedCondition(const Contest& contest, int k) {
    if (!DBInterface::gLogDatabase || !contest.contestobj()) return QString();
    try {
        // The coalesce keeps contacts whose ContactType is null: in SQL a null compared with 'D'
        // is neither true nor false, and the row would drop out.
        auto rs = DBInterface::gLogDatabase->OpenRecordset(
            QStringLiteral("select * from ZUZOR where ") + contest.SQLWhereString() +
                QStringLiteral(" and coalesce(ContactType, '') <> 'D' and IsMultiplier") + QString::number(k) +
                QStringLiteral(" <> 0 order by TS limit 1"),
            DBInterface::RecordsetKind::Snapshot);
        if (rs.Eof()) return QString();
        Contact contact;
        contact.FromRow(rs, false);
        IContest& rules = *contest.contestobj();
        // The contest's rules are asked for this one contact, and the columns named in their
        // condition tell CountsOf what the kind counts.
        const QString condition = k == 1   ? rules.MultSqlString(contact)
                                  : k == 2 ? rules.MultSqlString2(contact)
                                           : rules.MultSqlString3(contact);
        // "EXIT" is treated as no condition; handed on, it would name no known column and be taken
        // for a region.
        return condition.trimmed().compare(QLatin1String("EXIT"), Qt::CaseInsensitive) == 0 ? QString() : condition;
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace

// Works in three steps: find what each kind counts, hand out the contest's words in an exact and
// then a loose pass, and fill the gaps with standard names. It may run one query for each kind, so
// avoid calling it in a tight loop.
QStringList Score::MultHeadings() const {
    const Contest* c = ScoreCurrentContest();
    const int kinds = ShownMults();
    QStringList headings;
    if (!c || kinds <= 0) return headings;
    // The contest's own words for its counts, each put over the count it fits; a count that no
    // word fits is headed by what it counts.
    QStringList words;
    const QString names = c->ScoreSummaryMultNames();
    // A blank text must not be split: the split would give one empty word, which would fit in the
    // loose pass and blank a heading.
    if (!names.trimmed().isEmpty())
        for (const QString& w : names.split(QLatin1Char(','))) words << w.trimmed();
    QList<bool> used(words.size(), false);
    const QString multNames[3] = {c->Multiplier1Name(), c->Multiplier2Name(), c->Multiplier3Name()};
    QList<Counts> counted;
    for (int k = 1; k <= kinds; ++k) {
        QString condition = FirstCountedCondition(*c, k);
        if (condition.isEmpty()) condition = multNames[k - 1];
        counted << CountsOf(condition);
    }
    // First the words that name what a kind counts, then the others in their order over the
    // kinds left.
    QStringList chosen(kinds, QString());
    // With the words "Dpt, DXC" and kinds that count Country and Region, the exact pass puts DXC
    // over the first kind and the loose pass leaves Dpt for the second. In a single loose pass Dpt
    // would have taken the first kind.
    for (const bool exact : {true, false})
        for (int k = 0; k < kinds; ++k)
            for (int i = 0; i < words.size() && chosen[k].isEmpty(); ++i)
                if (!used[i] && WordFits(words[i], counted[k], exact)) {
                    // A word is used up once placed, so it heads one kind at most.
                    used[i] = true;
                    // The single space marks the kind as served. An empty text would let the
                    // search go on and the default heading be filled in below.
                    chosen[k] = words[i].isEmpty() || words[i] == QLatin1String("-") ? QStringLiteral(" ") : words[i];
                }
    for (int k = 1; k <= kinds; ++k) {
        const Counts counts = counted[k - 1];
        QString heading = chosen[k - 1];
        if (heading.isEmpty()) {
            switch (counts) {
                case Counts::Country: heading = QStringLiteral("Cty"); break;
                case Counts::Grid: heading = QStringLiteral("Grd"); break;
                case Counts::Prefix: heading = QStringLiteral("Pfx"); break;
                case Counts::Zone: heading = QStringLiteral("ZN"); break;
                case Counts::Continent: heading = QStringLiteral("Cnt"); break;
                case Counts::Region: heading = MultAbbreviation(multNames[k - 1]); break;
                case Counts::Unknown: heading = QStringLiteral("Mt") + QString::number(k); break;
            }
        }
        headings << heading;
    }
    return headings;
}

// Such a row is reached only by position or through Rows, not by key.
Score::RowPtr Score::Add(RowPtr row) {
    m_rows.append(row);
    return row;
}

Score::RowPtr Score::Add(RowPtr row, const QString& key) {
    const QString k = key.toUpper();
    if (m_keys.contains(k)) throw InvalidCallError(QStringLiteral("This key is already associated with an element of this collection"));
    // The index is the size before the append, so this line must come before the call to Add. The
    // duplicate test comes earlier still, so a refused key leaves the table unchanged.
    m_keys.insert(k, int(m_rows.size()));
    return Add(std::move(row));
}

Score::RowPtr Score::item(const QString& key) const {
    const auto it = m_keys.constFind(key.toUpper());
    if (it == m_keys.constEnd()) throw SubscriptOutOfRangeError();
    return m_rows.at(*it);
}

Score::RowPtr Score::item(int position) const {
    if (position < 1 || position > m_rows.size()) throw SubscriptOutOfRangeError();
    return m_rows.at(position - 1);
}

// Each record must give a different row name, or Add throws and the rows read so far stay. An
// empty recordset leaves the table without a total row, and TotalRow then throws.
void Score::init(DBInterface::Recordset& rs) {
    if (rs.Bof() && rs.Eof()) return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        auto row = std::make_shared<ScoreRow>();
        row->FromRow(rs);
        Add(row, row->RowName());
    }
}

// The query must deliver this row itself, with mode "Both" and, in a WAE contest, type "All";
// nothing here creates it from the other rows.
Score::RowPtr Score::TotalRow() const {
    return item(BandKey(ScoreRow::kTotalBand) + (IsWAE() ? QStringLiteral(" Both All") : QStringLiteral(" Both")));
}

Score::RowPtr Score::GetRow(const Contact& contact) const {
    const auto it = m_keys.constFind(ContactRowName(contact).toUpper());
    return it == m_keys.constEnd() ? nullptr : m_rows.at(*it);
}

// Does not check whether the contact was added before, so passing the same one twice counts it
// twice.
Score::RowPtr Score::AddContact(const Contact& contact) {
    if (contact.ContactType() == QLatin1String("D")) return nullptr;
    RowPtr row = GetRow(contact);
    if (!row) return nullptr;
    // Looked up before either row changes: if the total row is missing, the exception leaves the
    // band row untouched and the two stay in step.
    RowPtr total = TotalRow();
    row->AddContact(contact);
    total->AddContact(contact);
    return row;
}

// Expects rows sorted by band, then mode. Bands are compared in whole MHz, so 3.5 counts as 3.
// Rows of the same band and mode are counted too: with 7 CW, 14 CW, 14 LSB and the total, a 14 LSB
// contact gives 3.
int Score::PositionFor(const Contact& contact) const {
    const qint64 band = qint64(contact.Band());
    int n = 0;
    for (const RowPtr& row : m_rows) {
        const qint64 rowBand = qint64(row->Band());
        if (rowBand == band && row->Mode() > contact.Mode()) break;
        if (rowBand > band) break;
        ++n;
    }
    return n;
}

ScoreValue Score::score() const {
    const ScoreValue v = TotalRow()->Total();
    // A const method with a global side effect: ScoreString, PrintDescription and XMLDescription
    // refresh the flag through it, whereas Description takes the total row's own score and does
    // not.
    gLogHasScore = v > 0;
    return v;
}

QString Score::ScoreString() const { return GroupedWhole(score()); }

QString Score::ScoreBreakdown() const {
    const RowPtr total = TotalRow();
    QString text = QString::number(total->ValidQs());
    const int kinds = ShownMults();
    for (int k = 1; k <= kinds; ++k) text += QLatin1Char('/') + QString::number(total->MultCount(k));
    return text;
}

float Score::QsPerMult() const {
    const RowPtr total = TotalRow();
    // Summed in 64 bits so that three large counts cannot overflow. 300 contacts with 120
    // multipliers give 2.5; without multipliers the result is 0, not a division by zero.
    const qint64 mults = qint64(total->Mult1()) + total->Mult2() + total->Mult3();
    if (mults <= 0) return 0;
    return float(double(total->ValidQs()) / double(mults));
}

int Score::MultsWorked(int multNr, const QString& bandText, const QString& mode) const {
    QString band = bandText.trimmed();
    // Accepts a decimal comma: "3,5" becomes 3.5 and, with mode CW, the key "3.5 CW".
    band.replace(QLatin1Char(','), QLatin1Char('.'));
    return item(BandKey(VB::Val(band)) + QLatin1Char(' ') + mode)->MultCount(multNr);
}

// The total row has mode "Both" and is passed over, so nothing is counted twice. Other modes are
// left out of the hundred: 300 CW and 100 phone contacts give 75.0 and 25.0 whatever else is
// logged. Empty unless both kinds occur.
QString Score::CW_SSB_Percentage() const {
    qint64 cw = 0, phone = 0;
    for (const RowPtr& row : m_rows) {
        if (row->Mode() == QLatin1String("CW"))
            cw += row->ValidQs();
        else if (row->Mode() == QLatin1String("LSB") || row->Mode() == QLatin1String("USB"))
            phone += row->ValidQs();
    }
    if (cw <= 0 || phone <= 0) return {};
    const double all = double(cw + phone);
    auto share = [&](qint64 n) { return VB::FormatFixed(double(n) / all * 100.0, 1).rightJustified(4, QLatin1Char('0')); };
    return kCrLf + QStringLiteral("CW = ") + share(cw) + QStringLiteral("% ") + QStringLiteral("SSB = ") + share(phone) +
           QStringLiteral("%");
}

// Rows appear in table order, so the score line ends the text only if the total row is last.
QString Score::Description() const {
    const Contest* c = ScoreCurrentContest();
    QString header = QStringLiteral(" Band  ");
    if (TovoLoggerCommon::IsMultiModeContest()) header += QStringLiteral("Mode");
    if (IsWAE()) header += QStringLiteral(" Q/QTC");
    header += QStringLiteral("  QSOs  ") + QStringLiteral("  Pts  ");
    for (const QString& heading : MultHeadings()) header += ScoreLeftIn(heading, 6);
    QString text = VB::RTrim(header);
    for (const RowPtr& row : m_rows) text += kCrLf + row->Description();
    if (text.endsWith(kCrLf)) text.chop(2);
    return VB::RTrim(text);
}

QString Score::PrintDescription() const {
    const QStringList lines = Description().split(kCrLf);
    QString text = QStringLiteral(" ");
    // Leaves out the last line, which is the total row's score line when that row is last; the
    // line below prints the score in its own layout instead.
    for (int i = 0; i + 1 < lines.size(); ++i) text += QStringLiteral("      ") + lines[i] + kCrLf;
    if (lines.size() > 1) text += kCrLf + kCrLf + QStringLiteral("            Score : ") + ScoreString();
    return text;
}

// ---- building and hooks ----

namespace ScoreFramework {

std::shared_ptr<Score> BuildScore(bool totalOnly) {
    auto table = std::make_shared<Score>();
    auto rs = DBInterface::OpenScoreRecordset(totalOnly);
    table->init(rs);
    return table;
}

// The new table is complete before gScore is replaced, so if the query fails the old one stays.
// Code that holds its own shared pointer keeps reading the old table.
void RebuildScore(bool totalOnly) {
    // Without a current contest and an open log there is no score to keep.
    if (!ScoreCurrentContest() || !DBInterface::gLogDatabase) {
        gScore.reset();
        return;
    }
    gScore = BuildScore(totalOnly);
}

void InstallScoreHooks() {
    ContactHooks::HasScore = [] { return gScore != nullptr; };
    ContactHooks::RebuildScore = [] { RebuildScore(); };
    // The hooks look at gScore when they are called, so they follow a rebuilt table without being
    // installed again. False means that no row took the contact.
    ContactHooks::AddToScore = [](Contact& contact) { return gScore && gScore->AddContact(contact) != nullptr; };
}

// Only cuts the link from the contact record; gScore keeps its table.
void RemoveScoreHooks() {
    ContactHooks::HasScore = nullptr;
    ContactHooks::RebuildScore = nullptr;
    ContactHooks::AddToScore = nullptr;
}

}  // namespace ScoreFramework
