/*
 * Works out how the multiplier picture is laid out and which contacts count for it, without
 * drawing anything itself. The contest's rules and the user's choices first give a number of band
 * and mode columns; BandColumn and ModeColumn then find the box of a contact, and Picture keeps
 * the labels, boxes and marks with their positions. Picture reads its shape both when labels are
 * added and when boxes are marked, so the shape has to be set first and stay the same until Clear.
 * Band and mode choices exist as SQL text and as tests in memory, and both forms have to be
 * changed together.
 */
#include "windows/mults_by_band_model.h"

#include <QPoint>
#include <algorithm>

#include "core/band_plan.h"
#include "core/number_utils.h"

namespace MultsByBandModel {

// Apart from the five named choices, BandFilter puts these texts into SQL as they are. A new entry
// must therefore be a plain number with a decimal point, written as BandText would write it.
const QStringList& BandChoices() {
    static const QStringList choices{"Auto",  "Current", "HF",   "VHF",   "HF+WARC", "1.8",    "3.5",
                                     "5",     "7",       "10",   "14",    "18",      "21",     "24",
                                     "28",    "50",      "70",   "144",   "222",     "420",    "902",
                                     "1240",  "2300",    "3300", "5650",  "10000",   "24000",  "47000",
                                     "76000", "142000",  "241000"};
    return choices;
}

const QStringList& ModeChoices() {
    static const QStringList choices{"Auto", "CW", "SSB", "Digi", "Rev"};
    return choices;
}

const QStringList& ContinentTabs() {
    static const QStringList tabs{"AF", "AS", "EU", "NA", "OC", "SA", "All"};
    return tabs;
}

// Gives the number of boxes for bands beside each label. A result above 1 must be a layout that
// BandColumn and CellLegend both know, which are 6, 8 and 9; 0 leaves no box at all.
int BandColumns(bool gridFieldShown, int isMultPer, const QString& bandChoice, int multiplierBands) {
    if (gridFieldShown) return 1;
    switch (isMultPer) {
    case 0:
        return 0;
    case 2:
    case 4:
        return 1;
    case 1:
    case 3:
        if (bandChoice == QLatin1String("Auto")) {
            switch (multiplierBands) {
            case 1000: return 6;
            case 1001:
            case 1003: return 9;
            case 1002: return 8;
            default: return 1;
            }
        }
        if (bandChoice == QLatin1String("HF")) return 6;
        if (bandChoice == QLatin1String("VHF") || bandChoice == QLatin1String("HF+WARC")) return 9;
        return 1;
    default:
        return 1;
    }
}

// A chosen mode leaves one column, since there is nothing left to tell apart. With "Auto" the
// split depends on the multiplier rule and on whether the contest has several modes. The three
// columns are for the listed QSO parties only.
int ModeColumns(const QString& modeChoice, int isMultPer, bool multiMode, const QString& contestName,
                const QString& subType) {
    if (modeChoice != QLatin1String("Auto")) return 1;
    switch (isMultPer) {
    case 1:
    case 4:
        return 1;
    case 2:
        if (!multiMode) return 1;
        if (contestName == QLatin1String("QSOPARTY") &&
            QStringList{"CO", "ID", "MT", "VT"}.contains(subType))
            return 3;
        return 2;
    default:
        return multiMode ? 2 : 1;
    }
}

namespace {

// Two band series share the same numbers: 14 and 222 MHz both give column 3. The caller must know
// which series the picture shows. A band without an entry falls into column 0.
int SixColumn(double band) {
    if (band == 1.8) return 0;
    if (band == 3.5) return 1;
    if (band == 7) return 2;
    if (band == 14) return 3;
    if (band == 21) return 4;
    if (band == 28) return 5;
    if (band == 50) return 0;
    if (band == 70) return 1;
    if (band == 144) return 2;
    if (band >= 222 && band <= 225) return 3;
    if (band >= 420 && band <= 450) return 4;
    if (band >= 902 && band <= 928) return 5;
    if (band >= 1240 && band <= 1300) return 6;
    if (band >= 2300 && band <= 2450) return 7;
    if (band >= 3300 && band <= 3500) return 8;
    if (band >= 5650 && band <= 5925) return 9;
    if (band >= 10000 && band <= 10500) return 10;
    if (band >= 24000 && band <= 24250) return 11;
    if (band >= 47000 && band <= 47200) return 12;
    if (band >= 75500 && band <= 81000) return 13;
    if (band >= 142000 && band <= 149000) return 14;
    if (band >= 241000) return 15;
    return 0;
}

}  // namespace

int BandColumn(double band, int columns) {
    if (columns == 1) return 0;
    // Here 50 and 144 MHz follow the six HF bands. SixColumn would give them columns 0 and 2, on
    // top of 1.8 and 7 MHz.
    if (columns == 8) {
        if (band == 50) return 6;
        if (band == 144) return 7;
        return SixColumn(band);
    }
    if (columns == 9) {
        // The HF bands by their index (60 m shares the 80 m column); above them the VHF order.
        if (band >= 50) return SixColumn(band);
        const int index = TovoLoggerCommon::BandIndexFromFreq(band * 1000);
        if (index == 0) return 0;
        // The index counts 60 m as a band of its own, so above 4 MHz one more is taken off: index
        // 2 for 80 m and index 3 for 60 m both lead to column 1.
        return band <= 4 ? index - 1 : index - 2;
    }
    return SixColumn(band);
}

// The vhf flag matters for nine columns only, the one layout used by both series. Six bands with
// two modes read "Boxes: 1.8 3.5 7 14 21 28 MHz, each CW/Digital | Phone". With a single box there
// is nothing to explain and the text is empty.
QString CellLegend(int bandColumns, int modeColumns, bool vhf) {
    // The bands in the order BandColumn gives them their columns.
    QStringList bands;
    switch (bandColumns) {
    case 6: bands = {"1.8", "3.5", "7", "14", "21", "28"}; break;
    case 8: bands = {"1.8", "3.5", "7", "14", "21", "28", "50", "144"}; break;
    case 9:
        bands = vhf ? QStringList{"50", "70", "144", "222", "432", "902", "1296", "2304", "3400"}
                    : QStringList{"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28"};
        break;
    default: break;
    }
    QStringList modes;
    if (modeColumns == 2) modes = {"CW/Digital", "Phone"};
    if (modeColumns == 3) modes = {"CW", "Phone", "Digital"};
    if (bands.isEmpty() && modes.isEmpty()) return {};
    QString legend = QStringLiteral("Boxes: ");
    if (!bands.isEmpty()) legend += bands.join(QLatin1Char(' ')) + QStringLiteral(" MHz");
    if (!modes.isEmpty()) legend += (bands.isEmpty() ? QString() : QStringLiteral(", each ")) + modes.join(QStringLiteral(" | "));
    return legend;
}

// The mode must be in upper case. With two columns all modes but USB and LSB go to the first; with
// three, a mode that is not listed joins CW there.
int ModeColumn(const QString& mode, int modeColumns) {
    const bool phone = mode == QLatin1String("USB") || mode == QLatin1String("LSB");
    if (modeColumns == 2) return phone ? 1 : 0;
    if (modeColumns == 3) {
        if (phone) return 1;
        if (QStringList{"RTTY", "PSK31", "PSK63", "PSK125"}.contains(mode)) return 2;
    }
    return 0;
}

namespace {

// Used both as SQL numbers and for comparison with BandText, so the spelling has to suit the two.
const QStringList kHfBands{"1.8", "3.5", "7", "10", "14", "21", "28"};

// The mode list's choice that "Rev" stands for with the active radio in that mode.
QString Reversed(const QString& activeRadioMode) {
    if (activeRadioMode == QLatin1String("CW") || activeRadioMode == QLatin1String("CW-R")) return QStringLiteral("SSB");
    if (activeRadioMode == QLatin1String("LSB") || activeRadioMode == QLatin1String("USB")) return QStringLiteral("CW");
    return QStringLiteral("Digi");
}

}  // namespace

// The result starts with " and", so it can only be added to a condition that already exists; an
// empty result means no restriction.
QString BandFilter(const QString& choice, double focusBand) {
    if (choice == QLatin1String("Auto") || choice.isEmpty()) return {};
    // The number is written with a decimal point whatever the system's language, since a comma
    // would break the SQL.
    if (choice == QLatin1String("Current")) return QStringLiteral(" and band = ") + TovoLoggerCommon::DotDecimal(focusBand);
    if (choice == QLatin1String("HF")) {
        QStringList terms;
        for (const QString& b : kHfBands) terms << QStringLiteral("band = ") + b;
        return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (choice == QLatin1String("HF+WARC")) return QStringLiteral(" and band < 29");
    if (choice == QLatin1String("VHF")) return QStringLiteral(" and band > 29");
    // Only the list's own band texts come here.
    if (!BandChoices().contains(choice)) return {};
    return QStringLiteral(" and band = ") + choice;
}

QString ModeFilter(const QString& choice, const QString& activeRadioMode) {
    if (choice == QLatin1String("CW")) return QStringLiteral(" and mode = 'CW'");
    if (choice == QLatin1String("SSB")) return QStringLiteral(" and (mode = 'USB' or mode = 'LSB')");
    if (choice == QLatin1String("Digi")) return QStringLiteral(" and mode = 'RTTY'");
    // Reversed returns "SSB", "CW" or "Digi" but never "Rev", so this calls itself only once.
    if (choice == QLatin1String("Rev")) return ModeFilter(Reversed(activeRadioMode), activeRadioMode);
    return {};
}

// Gives 14.0 as "14" and 1.8 as "1.8", the same spelling as in the choice list.
QString BandText(double band) { return QString::number(band, 'g', 10); }

// The counterpart of BandFilter for a contact that is already in memory. For the choices of the
// list both must let the same bands through, or the picture would differ between reading the log
// and adding a contact.
bool BandPasses(const QString& choice, double band, double focusBand) {
    if (choice == QLatin1String("Auto") || choice.isEmpty()) return true;
    if (choice == QLatin1String("Current")) return band == focusBand;
    if (choice == QLatin1String("HF")) return kHfBands.contains(BandText(band));
    if (choice == QLatin1String("HF+WARC")) return band < 29;
    if (choice == QLatin1String("VHF")) return band > 29;
    return BandText(band) == choice;
}

bool ModePasses(const QString& choice, const QString& mode, const QString& activeRadioMode) {
    const QString m = mode.toUpper();
    if (choice == QLatin1String("CW")) return m == QLatin1String("CW");
    if (choice == QLatin1String("SSB")) return m == QLatin1String("USB") || m == QLatin1String("LSB");
    if (choice == QLatin1String("Digi")) return m == QLatin1String("RTTY");
    if (choice == QLatin1String("Rev")) return ModePasses(Reversed(activeRadioMode), mode, activeRadioMode);
    return true;
}

namespace {

// One step of a square coordinate: the digit (0-9) and its field letter (A-R) as one number.
QString Stepped(QChar letter, QChar digit, int steps) {
    // 18 letters with 10 digits each make 180 steps around. C++ keeps the sign in a remainder, so
    // a full circle is added before the second one: A0 minus 1 gives -1, then 179, which is R9.
    const int fields = 18;
    int value = (letter.unicode() - 'A') * 10 + (digit.unicode() - '0') + steps;
    const int all = fields * 10;
    value = ((value % all) + all) % all;
    return QString(QChar('A' + value / 10)) + QString(QChar('0' + value % 10));
}

}  // namespace

// Characters 1 and 3 are the longitude, 2 and 4 the latitude, so each pair is stepped by itself
// and then woven together again. One step east of FN31 is FN41. Text of fewer than four characters
// comes back without a step.
QString GridStep(const QString& grid, int east, int north) {
    const QString g = grid.left(4).toUpper();
    if (g.size() < 4) return g;
    const QString lon = Stepped(g[0], g[2], east);
    const QString lat = Stepped(g[1], g[3], north);
    return QString(lon[0]) + lat[0] + lon[1] + lat[1];
}

QString GridCaption(const QString& grid) { return grid.left(2) + QLatin1Char('\n') + grid.mid(2, 2); }

// ---------------------------------------------------------------- picture

void Picture::Clear() {
    // Labels point into the cell list by index, so the two lists have to be emptied together. The
    // shape is kept for the next picture.
    m_labels.clear();
    m_cells.clear();
    m_headings.clear();
    m_listSize = 0;
    m_worked = 0;
    m_lowestTop = 0;
}

int Picture::AddLabel(const QString& caption, bool newColumn) {
    const Shape& s = m_shape;
    Label label;
    label.caption = caption;
    int left = kLeft, top = kTop;
    if (!m_labels.isEmpty()) {
        const Label& previous = m_labels.last();
        // The new label would end 20 twips plus two label heights below the top of the previous
        // one; the 50 leave another 30 free at the bottom. Otherwise a new column starts.
        if (s.frameHeight > previous.place.top() + 2 * s.labelHeight + 50 && !newColumn) {
            left = previous.place.left();
            top = previous.place.top() + s.labelHeight + 20;
        } else {
            int right = previous.place.left() + previous.place.width();
            if (previous.cellCount > 0) {
                // The new column has to clear the boxes as well as the caption. Left plus width is
                // used because QRect::right() is one less.
                const QRect last = m_cells[previous.firstCell + previous.cellCount - 1].place;
                right = last.left() + last.width();
            }
            left = right + 100;
        }
    }
    label.place = QRect(left, top, s.labelWidth, s.labelHeight);
    label.firstCell = int(m_cells.size());
    if (s.withCells) {
        const int count = s.bandColumns * s.modeColumns;
        int cellLeft = left + s.labelWidth + 50;
        for (int j = 0; j < count; ++j) {
            // More than ten boxes get a gap in the middle: with 6 bands and 2 modes it comes
            // before box 6, the seventh.
            if (count > 10 && j == count / 2) cellLeft += 100;
            Cell cell;
            cell.place = QRect(cellLeft, top + 60, kCellSize, kCellSize);
            cell.shaded = s.modeColumns > 1 && j % s.modeColumns > 0;
            m_cells << cell;
            // The step is 15 less than the box size, so neighbouring boxes overlap by that much.
            cellLeft += kCellSize - 15;
        }
        label.cellCount = count;
    }
    m_lowestTop = std::max(m_lowestTop, top);
    m_labels << label;
    return int(m_labels.size()) - 1;
}

// Places a square by column and row, independent of the label before it. It adds no cells, so it
// is marked through MarkLabel.
int Picture::AddSquare(const QString& caption, int column, int row, int stepX, int stepY, const QColor& back) {
    Label label;
    label.caption = caption;
    label.boxed = true;
    label.back = back;
    label.place = QRect(kLeft + column * stepX, kTop + row * stepY, m_shape.labelWidth, m_shape.labelHeight);
    label.firstCell = int(m_cells.size());
    m_lowestTop = std::max(m_lowestTop, label.place.top());
    m_labels << label;
    return int(m_labels.size()) - 1;
}

void Picture::AddHeading(const QString& caption, int labelIndex) {
    if (labelIndex < 0 || labelIndex >= m_labels.size()) return;
    const QRect& p = m_labels[labelIndex].place;
    m_headings << Heading{caption, p.left() + p.width()};
}

// Returns true only when the box was not marked before, so a multiplier worked twice is counted
// once.
bool Picture::MarkCell(int labelIndex, int bandColumn, int modeColumn) {
    if (labelIndex < 0 || labelIndex >= m_labels.size()) return false;
    if (bandColumn < 0 || bandColumn >= m_shape.bandColumns || modeColumn < 0 || modeColumn >= m_shape.modeColumns)
        return false;
    const Label& label = m_labels[labelIndex];
    // The modes of one band lie side by side: band column 3 and mode column 1 with two modes give
    // box 3 * 2 + 1 = 7.
    const int j = bandColumn * m_shape.modeColumns + modeColumn;
    // Keeps a label with fewer cells than the shape allows from marking a box that belongs to the
    // next label.
    if (j >= label.cellCount) return false;
    Cell& cell = m_cells[label.firstCell + j];
    if (cell.worked) return false;
    cell.worked = true;
    ++m_worked;
    return true;
}

bool Picture::MarkLabel(int labelIndex, const QColor& colour) {
    if (labelIndex < 0 || labelIndex >= m_labels.size()) return false;
    Label& label = m_labels[labelIndex];
    // The old colour has to be read before it is replaced. The label takes the new colour on each
    // call, but the count rises only if it had neither of these two colours.
    const bool before = label.back == kWorked || label.back == kOwnGrid;
    label.back = colour;
    if (before) return false;
    ++m_worked;
    return true;
}

QVector<int> Picture::LabelsWithCaption(const QString& caption) const {
    QVector<int> found;
    for (int i = 0; i < m_labels.size(); ++i)
        if (m_labels[i].caption == caption) found << i;
    return found;
}

int Picture::LastRight() const {
    int right = 0;
    for (const Label& label : m_labels) {
        right = std::max(right, label.place.left() + label.place.width());
        if (label.cellCount > 0) {
            const QRect& last = m_cells[label.firstCell + label.cellCount - 1].place;
            right = std::max(right, last.left() + last.width());
        }
    }
    return right;
}

// An empty picture has a right edge of 0; the lower limit keeps the width from becoming negative.
int Picture::Span() const { return std::clamp(LastRight() - kLeft, 0, kSpanCap); }

std::optional<int> Picture::LabelAt(const QPoint& twips) const {
    // Searches backwards, so the label added last wins where two overlap. Only the label's own
    // rectangle counts, not its boxes.
    for (int i = int(m_labels.size()) - 1; i >= 0; --i)
        if (m_labels[i].place.contains(twips)) return i;
    return std::nullopt;
}

}  // namespace MultsByBandModel
