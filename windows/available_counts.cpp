/*
 * Works out how a grid of band rows and mode columns is laid out for the running contest, and
 * where a given band or mode falls in it. ModeColumns without arguments and CurrentBandRowKind
 * read contest, log and station through gStation and fall back to one column of HF rows when there
 * is no contest. PassesMode is the mode filter behind both the list check and the counting check.
 * MultValue feeds AddMultValue, whose lists must be sorted before CountDistinct reads them.
 * ConditionWithoutMode stands apart and works on SQL text alone.
 */
#include "windows/available_counts.h"

#include <QRegularExpression>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "logdb/contact.h"
#include "logdb/contest_table.h"
#include "logdb/country.h"
#include "logdb/packet_spot.h"
#include "radio/radio_interface.h"

namespace AvailableWindow {

namespace {

// A tag only has to fall inside its band, because rows are matched through BandFromFreq and not by
// exact frequency. Keep kRows entries in each table: a missing one would be filled in with tag 0
// and a null caption.
const std::array<BandRow, kRows> kHF{{{1800, "160M"},
                                      {3500, "80M"},
                                      {7000, "40M"},
                                      {10100, "30M"},
                                      {14000, "20M"},
                                      {18068, "17M"},
                                      {21000, "15M"},
                                      {24890, "12M"},
                                      {28000, "10M"}}};
const std::array<BandRow, kRows> kVhfOutsideNA{{{50000, "50 MHz"},
                                                {144300, "144 MHz"},
                                                {432200, "432 MHz"},
                                                {1296200, "1296 MHz"},
                                                {2320200, "2320 MHz"},
                                                {3400100, "3400 MHz"},
                                                {5760100, "5760 MHz"},
                                                {10368100, "10.368 GHz"},
                                                {24048100, "24.047 GHz"}}};
// Tag and caption may name different frequencies of one band, as with 420000 and "432 MHz".
// Comparisons use the tag, the caption is only text.
const std::array<BandRow, kRows> kVhfInsideNA{{{50000, "50 MHz"},
                                               {144000, "144 MHz"},
                                               {222000, "222 MHz"},
                                               {420000, "432 MHz"},
                                               {902000, "902 MHz"},
                                               {1240000, "1296 MHz"},
                                               {2300000, "2304 MHz"},
                                               {3300000, "3456 MHz"},
                                               {5650000, "5650 MHz"}}};

// The pointer is borrowed from the station's smart pointer, so use it at once and do not store it.
Contest* CurrentContest() { return gStation ? gStation->CurrentContest().get() : nullptr; }

QString CurrentModeCategory() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->ModeCategory() : QString();
}

// Without a station or an active radio the mode is empty, and option 6 of PassesMode then passes
// only spots whose own mode is empty.
QString ActiveRadioMode() {
    const auto radio = gStation ? gStation->ActiveRadio() : nullptr;
    return radio ? radio->Mode() : QString();
}

bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The text with every quoted value blanked out (same length), so that words and brackets
// are only found in the SQL itself; false when a quote is left open.
bool BlankQuoted(const QString& text, QString* blanked) {
    // The quote marks stay and only the text between them is blanked, so a position in the result
    // is the same position in the source. ConditionWithoutMode relies on this when it searches the
    // blanked text and cuts the original.
    QString out = text;
    bool inQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\'') {
            inQuote = !inQuote;  // a doubled quote inside a value toggles twice
            continue;
        }
        if (inQuote) out[i] = u' ';
    }
    *blanked = out;
    return !inQuote;
}

bool ParenthesesBalance(const QString& blanked) {
    int depth = 0;
    for (QChar c : blanked) {
        if (c == u'(') ++depth;
        // The depth drops inside the test, so a closing bracket without an opener fails at once:
        // ")(" is refused although its brackets are equal in number.
        if (c == u')' && --depth < 0) return false;
    }
    return depth == 0;
}

}  // namespace

int ModeColumnsInfo::Count() const {
    switch (shape) {
    case ColumnShape::One: return 1;
    case ColumnShape::Two:
    case ColumnShape::DigitalPair: return 2;
    case ColumnShape::Three: return 3;
    case ColumnShape::Four: return 4;
    }
    return 1;
}

// The number in each result is the index of the last button shown, nine rows times the columns
// less one: 8, 17, 26 or 35. Keep it in step with the shape beside it.
ModeColumnsInfo ModeColumns(const QString& contestMode, const QString& modeCategory, int digitalGrouping,
                            bool perBandOnly) {
    if (perBandOnly || contestMode.toUpper() != QLatin1String("BOTH")) return {ColumnShape::One, 8};
    const QString category = modeCategory.toUpper();
    if (category == QLatin1String("DIGITAL")) return {ColumnShape::DigitalPair, 17};
    if (category == QLatin1String("MIXED")) return {ColumnShape::Two, 17};
    if (category == QLatin1String("MIXED+DIG")) {
        if (digitalGrouping == 0) return {ColumnShape::Four, 35};
        if (digitalGrouping == 1) return {ColumnShape::Three, 26};
        return {ColumnShape::Two, 17};
    }
    return {ColumnShape::One, 8};
}

int CurrentDigitalModeGrouping() {
    Contest* contest = CurrentContest();
    if (!contest) return 0;
    // The grouping is not stored anywhere here. The contest writes its digital-mode SQL for this
    // probe contact, and DBInterface reads the grouping back out of that text.
    Contact probe;
    probe.SetMode(QStringLiteral("4"));
    return DBInterface::DigitalModeGrouping(contest->DigitalModeSqlString(probe));
}

ModeColumnsInfo ModeColumns() {
    Contest* contest = CurrentContest();
    if (!contest) return {};
    // All four tests must hold; a contest that counts even one multiplier in another way keeps its
    // mode columns.
    const bool perBandOnly = contest->IsMultPer(1) == 1 && contest->IsMultPer(2) == 1 && contest->IsMultPer(3) == 1 &&
                             contest->DupeType() == 2;
    const QString category = CurrentModeCategory();
    // Only MIXED+DIG looks at the grouping, so the SQL is asked for in that case alone.
    const int grouping = category.toUpper() == QLatin1String("MIXED+DIG") ? CurrentDigitalModeGrouping() : 0;
    return ModeColumns(contest->Mode(), category, grouping, perBandOnly);
}

const std::array<BandRow, kRows>& BandRows(BandRowKind kind) {
    switch (kind) {
    case BandRowKind::HF: return kHF;
    case BandRowKind::VhfOutsideNA: return kVhfOutsideNA;
    case BandRowKind::VhfInsideNA: return kVhfInsideNA;
    }
    return kHF;
}

BandRowKind CurrentBandRowKind() {
    Contest* contest = CurrentContest();
    if (!contest || !contest->IsVhfUhf()) return BandRowKind::HF;
    // A station without a known country gets the rows for outside North America.
    const auto country = gStation ? gStation->MyCountry() : nullptr;
    return country && country->Continent() == QLatin1String("NA") ? BandRowKind::VhfInsideNA
                                                                  : BandRowKind::VhfOutsideNA;
}

QString ButtonCaption(double tagKHz) {
    QString caption = QString::number(TovoLoggerCommon::WavelengthFromFreq(tagKHz));
    // The unit is chosen from the tag afterwards, so one rule serves two bands. If the wavelength
    // comes out as 1, tag 222000 reads "1.25 m" and tag 24048100 reads "1.25 cm".
    if (caption == QLatin1String("1")) caption = QStringLiteral("1.25");
    if (tagKHz > 30000 && tagKHz < 300000) return caption + QStringLiteral(" m");
    if (tagKHz >= 300000 && tagKHz < 30000000) return caption + QStringLiteral(" cm");
    if (tagKHz >= 30000000) return caption + QStringLiteral(" mm");
    return caption;
}

// The exact comparison of doubles holds only if the caller's band also came from BandFromFreq. The
// first matching row wins, and the result kRows is one past the end, so test it before using it as
// an index.
int BandPosition(double band, const std::array<BandRow, kRows>& rows) {
    for (int i = 0; i < kRows; ++i)
        if (TovoLoggerCommon::BandFromFreq(rows[size_t(i)].tagKHz) == band) return i;
    return kRows;
}

bool IsDigitalMode(const QString& mode) {
    return mode == QLatin1String("RTTY") || TovoLoggerCommon::IsSoundCardDigitalMode(mode);
}

// RTTY falls in column 0, 2, 2 or 0 for the shapes Two, Three, Four and DigitalPair. The pair has
// no place for CW or phone and gives -1, while One takes even an unknown mode. Mode names are
// compared with their case, so "cw" is not CW here.
int ModeColumn(const QString& mode, ColumnShape shape) {
    const bool cw = mode == QLatin1String("CW");
    const bool phone = TovoLoggerCommon::IsPhoneMode(mode);
    const bool rtty = mode == QLatin1String("RTTY");
    const bool digital = IsDigitalMode(mode);
    switch (shape) {
    case ColumnShape::One: return 0;
    case ColumnShape::Two: return cw || digital ? 0 : phone ? 1 : -1;
    case ColumnShape::Three: return cw ? 0 : phone ? 1 : digital ? 2 : -1;
    case ColumnShape::Four: return cw ? 0 : phone ? 1 : rtty ? 2 : digital ? 3 : -1;
    case ColumnShape::DigitalPair: return rtty ? 0 : digital ? 1 : -1;
    }
    return -1;
}

// Option 5 calls the function again with option 1 to 4 for a single-mode category, which goes just
// one level deep. A category without a rule, MIXED+DIG and an empty one included, lets every spot
// through, as does an option outside 1 to 6.
bool PassesMode(int option, const QString& spotMode, const QString& modeCategory, const QString& radioMode,
                bool forCount) {
    const QString category = modeCategory.toUpper();
    switch (option) {
    case 1: return spotMode == QLatin1String("CW");
    case 2: return spotMode.endsWith(QLatin1String("SB"));
    case 3: return spotMode == QLatin1String("RTTY");
    case 4: return spotMode.startsWith(QLatin1String("PSK"));
    case 5:
        if (category == QLatin1String("CW")) return PassesMode(1, spotMode, {}, {}, forCount);
        if (category == QLatin1String("SSB")) return PassesMode(2, spotMode, {}, {}, forCount);
        if (category == QLatin1String("RTTY")) return PassesMode(3, spotMode, {}, {}, forCount);
        if (category == QLatin1String("PSK")) return PassesMode(4, spotMode, {}, {}, forCount);
        if (category == QLatin1String("MIXED"))
            return spotMode == QLatin1String("CW") || spotMode.endsWith(QLatin1String("SB"));
        if (category == QLatin1String("DIGITAL"))
            return spotMode == QLatin1String("RTTY") || spotMode.startsWith(QLatin1String("PSK"));
        return true;
    case 6:
        // With the radio on USB an LSB spot is counted, but it does not pass when forCount is
        // false.
        if (spotMode == radioMode) return true;
        return forCount && spotMode.endsWith(QLatin1String("SB")) && radioMode.endsWith(QLatin1String("SB"));
    default: return true;
    }
}

bool PassesModeOption(PacketSpot& spot, const QString& modeCategory) {
    return PassesMode(gShowModeOption, spot.CachedMode(), modeCategory, ActiveRadioMode(), false);
}

bool PassesModeOptionForCount(PacketSpot& spot) {
    return PassesMode(gShowModeOption, spot.Mode(), CurrentModeCategory().toUpper(), ActiveRadioMode(), true);
}

bool MultValue(const PacketSpot& spot, const QString& name, bool perMode, QString* value) {
    // Numbers are turned into text so that every kind of multiplier fits the same list. With
    // perMode, zone 14 on CW becomes "14 CW" and so differs from "14 RTTY". For an unknown name
    // the caller's value is left untouched.
    QString v;
    if (name == QLatin1String("CountryPrefix")) v = spot.CountryPrefix();
    else if (name == QLatin1String("ZN")) v = QString::number(spot.ZN());
    else if (name == QLatin1String("GridSquare")) v = spot.GridSquare();
    else if (name == QLatin1String("Sect") || name == QLatin1String("SECT")) v = spot.Sect();
    else if (name == QLatin1String("IARU")) v = QString::number(spot.ZN()) + QLatin1Char(' ') + spot.Sect();
    else if (name == QLatin1String("WPXPrefix")) v = spot.WPXPrefix();
    else if (name == QLatin1String("MiscText")) v = spot.MiscText();
    else if (name == QLatin1String("Continent")) v = spot.Continent();
    else if (name == QLatin1String("Comment")) v = spot.Comment();
    else if (name == QLatin1String("Callsign")) v = spot.CallSign();
    else return false;
    if (perMode) v += QLatin1Char(' ') + spot.Mode();
    *value = v;
    return true;
}

void AddMultValue(QStringList& list, const QString& name, int& count, const PacketSpot& spot, bool perMode) {
    QString value;
    if (!MultValue(spot, name, perMode, &value) || count >= kMaxValues) return;
    // The list grows when needed but is not shrunk, so places from count onward may hold old
    // values. Readers have to stop at count, as CountDistinct does.
    if (list.size() <= count) list.resize(count + 1);
    list[count] = value;
    ++count;
}

// Each value is compared only with the one before it, so equal values must stand together: A, A, B
// gives 2, but an unsorted A, B, A would give 3. The null string in before equals an empty one in
// Qt, which is why leading empty values add nothing.
int CountDistinct(int count, const QStringList& list) {
    int distinct = 0;
    QString before;
    for (int i = 0; i < count && i < list.size(); ++i) {
        if (list.at(i) != before) ++distinct;
        before = list.at(i);
    }
    return distinct;
}

QString ConditionWithoutMode(const QString& condition) {
    QString blanked;
    if (!BlankQuoted(condition, &blanked) || !ParenthesesBalance(blanked))
        throw TovoError(5, QStringLiteral("Malformed multiplier condition: ") + condition);
    // Cut at the word AND found in the SQL itself, never inside a word or a quoted value.
    QStringList pieces;
    qsizetype start = 0;
    // For (Mode = 'CW' and ZN = 5) and Sect = 'X' the cuts leave three pieces: (Mode = 'CW' and ZN
    // = 5) and Sect = 'X', each taken without the word between them.
    for (qsizetype i = 0; i + 3 <= blanked.size(); ++i) {
        if (blanked.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0) continue;
        if (i > 0 && IsIdentifierChar(blanked.at(i - 1))) continue;
        if (i + 3 < blanked.size() && IsIdentifierChar(blanked.at(i + 3))) continue;
        pieces << condition.mid(start, i - start);
        start = i + 3;
        // Together with the loop's own step this goes on right after the word.
        i += 2;
    }
    pieces << condition.mid(start);

    // The word boundaries count an underscore as part of a word, so a column such as mode_x is not
    // taken for Mode.
    static const QRegularExpression modeWord(QStringLiteral("\\bmode\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString& piece : pieces) {
        QString b;
        // The cuts lie outside quotes, so each piece holds whole quoted values and the result
        // needs no check. A quoted 'mode' is blanked and does not drop its piece.
        BlankQuoted(piece, &b);
        if (!b.contains(modeWord) && !piece.trimmed().isEmpty()) kept << piece.trimmed();
    }
    QString joined = kept.join(QStringLiteral(" and "));
    // The dropped parts may have held an opening or a closing bracket of a group.
    QString b;
    BlankQuoted(joined, &b);
    // In the example ZN = 5) and Sect = 'X' is left. Its closing bracket is met at depth 0, so one
    // opener is put in front, giving (ZN = 5) and Sect = 'X'. Depth left over at the end is closed
    // behind.
    int depth = 0, missingOpen = 0;
    for (QChar c : b) {
        if (c == u'(') ++depth;
        if (c == u')') {
            if (depth == 0) ++missingOpen;
            else --depth;
        }
    }
    joined = QString(missingOpen, u'(') + joined + QString(depth, u')');
    BlankQuoted(joined, &b);
    // Nothing but brackets and blanks would not be valid SQL, so it is replaced by a condition
    // that is true for every row.
    QString inner = b;
    inner.remove(u'(').remove(u')');
    if (inner.trimmed().isEmpty()) return QStringLiteral("1 = 1");
    return joined;
}

}  // namespace AvailableWindow
