#pragma once
// What the multipliers-by-band window shows, apart from any widget: the column counting and
// numbering of the cells, the band and mode filters, the grid squares of the map, and the
// picture itself: labels and cells with their places (twips, inside the frame) and colours.
// The window paints this model and hit-tests clicks against it.

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace MultsByBandModel {

// The views, in the order of the option buttons (the numbers of "Mults for Countries").
enum class View { Country = 1, Zone = 2, Section = 3, Other = 4 };

// The entries of the band list, the mode list and the continent tabs.
const QStringList& BandChoices();
const QStringList& ModeChoices();
const QStringList& ContinentTabs();

// Colours.
inline const QColor kWorked(255, 176, 176);
// A worked cell: the same red, dark enough to stand out from an unworked white cell (3:1).
inline const QColor kWorkedCell(255, 88, 88);
inline const QColor kOwnGrid(16, 192, 16);
inline const QColor kUnworked(255, 255, 255);
inline const QColor kLabelText(0, 0, 255);

// ---- columns ----
// Band columns of each label: 1 with the grid field; else by the contest's counting rule
// (IsMultPer of the first multiplier) and the band list.
int BandColumns(bool gridFieldShown, int isMultPer, const QString& bandChoice, int multiplierBands);
// Mode columns of each band.
int ModeColumns(const QString& modeChoice, int isMultPer, bool multiMode, const QString& contestName,
                const QString& subType);
// The column of a band (MHz) among `columns` band columns. Nine columns hold the nine HF
// bands; VHF bands there take the VHF order of the six-column table, so they are coloured.
int BandColumn(double band, int columns);
// The column of a mode among `modeColumns` mode columns.
int ModeColumn(const QString& mode, int modeColumns);
// What the cells of a label stand for, left to right ("Boxes: 1.8 3.5 7 14 21 28 MHz"); the
// nine columns hold the VHF bands when vhf is set. Empty for a single cell.
QString CellLegend(int bandColumns, int modeColumns, bool vhf);
inline int CellNumber(int label, int bandColumn, int modeColumn, int bandColumns, int modeColumns) {
    return (label * bandColumns + bandColumn) * modeColumns + modeColumn;
}

// ---- filters ----
// The SQL added to the queries for the band list's choice (focusBand: the focus radio's band
// in MHz, for "Current") and for the mode list's choice (activeRadioMode for "Rev").
QString BandFilter(const QString& choice, double focusBand);
QString ModeFilter(const QString& choice, const QString& activeRadioMode);
// A band value as the band list writes it ("1.8", "14", "10000").
QString BandText(double band);
// The same filters asked of one contact's band and mode.
bool BandPasses(const QString& choice, double band, double focusBand);
bool ModePasses(const QString& choice, const QString& mode, const QString& activeRadioMode);

// ---- grid squares ----
// The four-character square `east` squares east and `north` squares north of grid (negative:
// west, south); the digits wrap into the neighbouring field letters.
QString GridStep(const QString& grid, int east, int north);
// The map's caption of a square: field letters, a line break, the two digits.
QString GridCaption(const QString& grid);

// ---- the picture ----
struct Cell {
    QRect place;  // twips, in the frame
    bool worked = false;
    bool shaded = false;  // a second or third mode column: the window's background until worked
};

struct Label {
    QString caption;
    QRect place;  // twips, in the frame
    QColor back;  // invalid: the frame's background
    bool boxed = false;  // a grid square: single border, centred text
    int firstCell = 0;
    int cellCount = 0;
};

// A heading of the section view: a list group's name above the frame, at a label's right edge.
struct Heading {
    QString caption;
    int right = 0;  // twips, in the frame's scale
};

class Picture {
public:
    // The shape of the labels of the view being laid out.
    struct Shape {
        int labelWidth = 550;
        int labelHeight = 240;
        int bandColumns = 1;
        int modeColumns = 1;
        bool withCells = true;
        int frameHeight = 3000;  // twips
    };
    static constexpr int kCellSize = 120;
    static constexpr int kLeft = 60;  // label 0's place in the frame
    static constexpr int kTop = 60;
    static constexpr int kSpanCap = 32767;

    const Shape& shape() const { return m_shape; }
    void SetShape(const Shape& shape) { m_shape = shape; }

    // Everything hidden; the list size, the worked count and the lowest top reset.
    void Clear();
    // The next label (and its cells) after the others; newColumn starts a new column.
    int AddLabel(const QString& caption, bool newColumn = false);
    // A grid square at column and row of the map (labels overlap by 30 twips); back: its colour
    // (invalid: the frame's background).
    int AddSquare(const QString& caption, int column, int row, int stepX, int stepY, const QColor& back = {});
    void AddHeading(const QString& caption, int labelIndex);

    // Colours the cell worked; true when it was not worked before (the count grows then).
    bool MarkCell(int labelIndex, int bandColumn, int modeColumn);
    // The label of a grid square takes that colour; true when it was not worked before.
    bool MarkLabel(int labelIndex, const QColor& colour);
    // The indexes of the labels with that caption.
    QVector<int> LabelsWithCaption(const QString& caption) const;

    const QVector<Label>& Labels() const { return m_labels; }
    const QVector<Cell>& Cells() const { return m_cells; }
    const QVector<Heading>& Headings() const { return m_headings; }
    int ListSize() const { return m_listSize; }
    void SetListSize(int n) { m_listSize = n; }
    int WorkedCount() const { return m_worked; }
    int LowestTop() const { return m_lowestTop; }
    // The right end of the last cell (or label) of the last label; 0 when there is none.
    int LastRight() const;
    // The scroll bar's maximum: the labels' span, at most kSpanCap.
    int Span() const;
    // The label under a point of the frame (twips, scroll offset taken off already).
    std::optional<int> LabelAt(const QPoint& twips) const;

private:
    Shape m_shape;
    QVector<Label> m_labels;
    QVector<Cell> m_cells;
    QVector<Heading> m_headings;
    int m_listSize = 0;
    int m_worked = 0;
    int m_lowestTop = 0;
};

}  // namespace MultsByBandModel
