#pragma once
// The locator routines the VHF and 6 m contests share: the field (big grid) of a country, the
// countries a field may hold, the field letters put in front of a short locator, the distance
// points and bearing of a contact, and the VHF printed line. The exchange carries the worked
// station's locator; an operator often types only its square and subsquare (07AB) and lets the
// program add the field of the worked country.

#include <QString>
#include <QStringList>
#include <vector>

class Contact;
class QLineEdit;

namespace VhfLocator {

// The field of a country prefix: the first row of the field table holding it, else the own
// field (the first two characters of the trimmed own grid; "" without an own grid). DL lies in
// JN when the own field is JN, else in JO.
QString BigGrid(const QString& countryPrefix, const QString& ownGrid);

// The country may lie in the field; every country may lie in a field the table does not name.
bool CheckCountryBigGrid(const QString& field, const QString& countryPrefix);

// Every prefix the two tables name, for the check against the country file.
QStringList BigGridPrefixes();
QStringList CheckCountryBigGridPrefixes();

// The kilometres plus a half, rounded half to even: 123.2 km give 124, 124 km 124, 125 km 126.
int KmPoints(double km);
// The distance points of a contact with a 4 or 6 character grid, from the own grid; 0 for any
// other grid length.
int DistancePoints(const Contact& contact, const QString& ownGrid);
// The bearing from the own grid to the grid, rounded, at least three digits ("007", "245").
QString BearingText(const QString& ownGrid, const QString& grid);

// The points of a contact as the distance contests count them: 0 for a grid of neither 4 nor 6
// characters (MiscText untouched); 1 and MiscText "-" for the own grid (exact text); else the
// distance points, with the bearing text in MiscText.
int CorePoints(Contact& contact, const QString& ownGrid);

// The grid box's pre-fill when Space leaves the call field: the call history's locator when the
// box holds only the country's field; the field in front of a typed square and subsquare (the
// contact's points and bearing then follow the completed grid); the country's field in an
// empty box.
void PrefillGrid(Contact& contact, QLineEdit* gridBox, const QString& ownGrid);

// A locator of four characters beginning with two digits: the square and subsquare alone.
bool IsShortGrid(const QString& grid);
// Before the checks of a contact: a short locator gets its country's field in front, the
// points and the bearing (CorePoints) follow the new grid and a "Warning!" box tells the
// operator what was added. True when
// the grid was completed. Without an own grid nothing can be added for a country outside the
// field table; the grid is then left as typed, without a box, for the length check to refuse.
bool CompleteShortGrid(Contact& contact, const QString& ownGrid);

// The VHF printed line: date, time, frequency, mode, own call, sent report (and number), own
// grid, call, received report (and number), grid, the multiplier column (Sect of a multiplier),
// the points (" DUPE" behind 0) and the comment. A value longer than its column is written whole.
struct PrintLayout {
    bool numbers = true;           // the sent and received serial numbers
    bool multiplierColumn = false;  // Sect when the contact is a first multiplier
};
QString PrintLine(const Contact& contact, const QString& myCall, const QString& ownGrid, PrintLayout layout);

}  // namespace VhfLocator
