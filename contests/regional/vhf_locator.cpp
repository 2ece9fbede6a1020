/*
 * Turns short grid locators into full ones and scores contacts by distance. BigGrid finds a
 * country's field in one constant table; PrefillGrid and CompleteShortGrid put that field before a
 * typed square, store the grid in the contact and then score it through CorePoints. CorePoints
 * reads the grid back from the contact, so the grid must be stored first. It leaves the bearing in
 * MiscText but only returns the points, which its callers store. PrintLine later formats the
 * finished contact.
 */
#include "contests/regional/vhf_locator.h"

#include <QDateTime>
#include <QLineEdit>
#include <cmath>

#include "contest/rules_kit.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"

namespace VhfLocator {

namespace {

struct VhfLocatorFieldRow {
    const char* field;
    QStringList prefixes;
};

// Where each country's stations mostly lie, tried from the top.
const std::vector<VhfLocatorFieldRow>& VhfLocatorBigGridTable() {
    // No prefix stands in two rows here, so the first hit in BigGrid is also the only one; a
    // prefix added twice would make the row order matter.
    static const std::vector<VhfLocatorFieldRow> rows = {
        {"HP", {"TF"}},
        {"IL", {"EA8"}},
        {"IM", {"CN", "CU"}},
        {"IN", {"EA", "CT", "GJ", "GU"}},
        {"IO", {"EI", "G", "GD", "GI", "GM", "GW"}},
        {"JM", {"EA6"}},
        {"JN", {"F", "HB", "HB0", "I", "IS", "LX", "OE", "OK", "S5", "TK", "T9", "YU", "9A"}},
        {"JO", {"DL", "ON", "OZ", "PA", "SP", "UA2"}},
        {"JP", {"LA"}},
        {"KM", {"OD", "SV", "TA", "3V", "5A", "5B", "4X", "7X"}},
        {"KN", {"ER", "HA", "LZ", "OM", "YO", "UA", "UR", "ZA", "4N"}},
    };
    return rows;
}

// The countries that may lie in each field; a field not named here may hold any.
const std::vector<VhfLocatorFieldRow>& VhfLocatorCountryTable() {
    // A country may stand in several rows, as EA does in IM, IN, JM and JN. The table is therefore
    // searched by field, not by prefix.
    static const std::vector<VhfLocatorFieldRow> rows = {
        {"HP", {"TF"}},
        {"IL", {"EA8"}},
        {"IM", {"CN", "CT", "CU", "EA", "EA9", "ZB"}},
        {"IN", {"CT", "EA", "F", "GJ", "GU"}},
        {"IO", {"EI", "G", "GD", "GI", "GM", "GW"}},
        {"IP", {"GM", "TF"}},
        {"JM", {"EA", "EA6", "I", "IS", "IT9", "SV", "9H"}},
        {"JN", {"DL", "EA", "EA6", "F", "HA", "HB", "HB0", "HV", "I", "IS", "LX", "OE", "OK", "OM", "ON", "SP", "S5",
                "TK", "T7", "T9", "YU", "ZA", "1A", "3A", "4U1I", "9A"}},
        {"JO", {"DL", "F", "G", "LA", "LX", "OK", "ON", "OZ", "PA", "SM", "SP", "S5", "UA2"}},
        {"JP", {"GM", "LA", "OH0", "SM"}},
        {"KM", {"OD", "SV", "SV5", "SV9", "TA", "3V", "5A", "5B", "4X", "7X"}},
        {"KN", {"ER", "HA", "LZ", "OM", "SP", "SV", "YO", "YU", "UA", "UA2", "UR", "ZA", "Z3", "4N"}},
    };
    return rows;
}

// Keeps the order of first appearance and drops repeats: EA stands in four rows of the country
// table but is listed once.
QStringList VhfLocatorAllPrefixes(const std::vector<VhfLocatorFieldRow>& rows) {
    QStringList all;
    for (const VhfLocatorFieldRow& row : rows)
        for (const QString& prefix : row.prefixes)
            if (!all.contains(prefix)) all << prefix;
    return all;
}

}  // namespace

QString BigGrid(const QString& countryPrefix, const QString& ownGrid) {
    // The case is kept, so "JN58" gives "JN"; the DL test below compares with capitals.
    const QString ownField = ownGrid.trimmed().left(2);
    for (const VhfLocatorFieldRow& row : VhfLocatorBigGridTable()) {
        if (!row.prefixes.contains(countryPrefix)) continue;
        // DL's own row says JO, so this exception must come before the row's field is returned:
        // own grid JN58 gives JN, while JO62 or IO91 gives JO.
        if (countryPrefix == QLatin1String("DL") && ownField == QLatin1String("JN")) return ownField;
        return QString::fromLatin1(row.field);
    }
    return ownField;
}

bool CheckCountryBigGrid(const QString& field, const QString& countryPrefix) {
    // The row of the field alone decides: JP with DL is refused. A field without a row, such as
    // FN, falls through to true.
    for (const VhfLocatorFieldRow& row : VhfLocatorCountryTable())
        if (field == QLatin1String(row.field)) return row.prefixes.contains(countryPrefix);
    return true;
}

QStringList BigGridPrefixes() { return VhfLocatorAllPrefixes(VhfLocatorBigGridTable()); }
QStringList CheckCountryBigGridPrefixes() { return VhfLocatorAllPrefixes(VhfLocatorCountryTable()); }

// A fractional distance goes up to the next whole kilometre: 124.01 + 0.5 = 124.51 gives 125. Only
// whole distances meet the tie, where the even neighbour wins, so 0 km gives 0.
int KmPoints(double km) { return int(VB::Round(km + 0.5)); }

int DistancePoints(const Contact& contact, const QString& ownGrid) {
    const int length = int(contact.GridSquare().size());
    if (length != 4 && length != 6) return 0;
    return KmPoints(contact.KMDistance(ownGrid));
}

QString BearingText(const QString& ownGrid, const QString& grid) {
    const float bearing = TovoLoggerCommon::GridBearing(ownGrid, grid);
    return VB::FormatZeros(VB::Round(double(bearing)), 3);
}

// The length is tested before the comparison with the own grid, so two empty grids give 0 and not
// the single point of an equal grid.
int CorePoints(Contact& contact, const QString& ownGrid) {
    const QString grid = contact.GridSquare();
    if (grid.size() != 4 && grid.size() != 6) return 0;
    // Zero kilometres would round to 0 points, which PrintLine marks as a dupe; the own grid is
    // therefore answered here with 1.
    if (grid == ownGrid) {
        contact.SetMiscText(QStringLiteral("-"));
        return 1;
    }
    contact.SetMiscText(BearingText(ownGrid, grid));
    return DistancePoints(contact, ownGrid);
}

bool IsShortGrid(const QString& grid) {
    return grid.size() == 4 && RulesKit::IsDigits(grid.trimmed().left(2));
}

void PrefillGrid(Contact& contact, QLineEdit* gridBox, const QString& ownGrid) {
    if (!gridBox) return;
    const QString typed = contact.GridSquare();
    const QString field = BigGrid(contact.CountryPrefix(), ownGrid);
    const std::shared_ptr<CallHistory> history = contact.CallHist();
    const QString remembered = history ? history->Locator1() : QString();
    // The box's change handler writes the contact's grid in the program; the contact is written
    // here too, so that the points below see the new grid wherever the box stands alone.
    auto put = [&](const QString& grid) {
        gridBox->setText(grid);
        contact.SetGridSquare(grid);
    };
    // An empty box first gets the field from the last step below, even when a locator is
    // remembered. The remembered one replaces it on a later call, when the grid is just that
    // field.
    if (!remembered.isEmpty() && typed.size() == 2 && typed == field) {
        put(remembered);
        return;
    }
    // With field JO a typed "07AB" becomes "JO07AB". With an empty field the four characters stay
    // as typed.
    if (IsShortGrid(typed)) {
        put(field + typed.trimmed());
        // The bearing follows the completed grid too, not the digits typed before.
        contact.SetPoints(CorePoints(contact, ownGrid));
        return;
    }
    if (typed.isEmpty() && !field.isEmpty()) put(field);
}

// Does the same completion as PrefillGrid without needing a box or the call history, and refuses
// early when no field is known, leaving the contact unchanged.
bool CompleteShortGrid(Contact& contact, const QString& ownGrid) {
    const QString typed = contact.GridSquare();
    if (!IsShortGrid(typed)) return false;
    const QString field = BigGrid(contact.CountryPrefix(), ownGrid);
    if (field.isEmpty()) return false;
    const QString grid = field + typed.trimmed();
    contact.SetGridSquare(grid);
    // The points were worked out on the digits alone before the check: points and bearing
    // follow the completed grid.
    contact.SetPoints(CorePoints(contact, ownGrid));
    MsgBox(grid.left(2) + QStringLiteral(" added. Grid now: ") + grid, vbOKOnly | vbCritical, QStringLiteral("Warning!"));
    return true;
}

QString PrintLine(const Contact& contact, const QString& myCall, const QString& ownGrid, PrintLayout layout) {
    using RulesKit::LeftIn;
    using RulesKit::RightIn;
    // Date and time both come from the UTC value, so the date changes together with the hour at
    // UTC midnight.
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 2), 12);
    line += RightIn(contact.Mode(), 5);
    line += QLatin1Char(' ') + LeftIn(myCall, 12);
    line += RightIn(contact.SNT().left(3), 5);
    if (layout.numbers) {
        const int sent = contact.SentNR();
        // Both forms fill four columns: 7 gives " 007" and 1234 gives "1234".
        line += sent < 1000 ? QLatin1Char(' ') + VB::FormatZeros(sent, 3) : VB::FormatZeros(sent, 4);
    }
    line += RightIn(ownGrid, 7);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 5);
    if (layout.numbers) line += QLatin1Char(' ') + VB::FormatZeros(contact.NR(), 3);
    const QString grid = contact.GridSquare();
    // The padding counts at most six characters of the grid: four are followed by three blanks,
    // six or more by one.
    line += QLatin1Char(' ') + grid + QString(qMax(0, 7 - int(grid.left(6).size())), QLatin1Char(' '));
    // A contact that is no multiplier still gets five blanks, so the points stay in their column.
    if (layout.multiplierColumn) line += contact.IsMultiplier1() ? RightIn(contact.Sect(), 5) : QString(5, QLatin1Char(' '));
    line += RightIn(QString::number(contact.Points()), 5);
    line += contact.Points() == 0 ? QStringLiteral(" DUPE") : QString(5, QLatin1Char(' '));
    line += QLatin1Char(' ') + contact.Comment().trimmed();
    return line;
}

}  // namespace VhfLocator
