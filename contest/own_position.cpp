#include "contest/own_position.h"

#include "core/globals.h"
#include "core/grid_square.h"
#include "station/station.h"

namespace OwnPosition {

const QStringList& Keys() {
    // Distances from the own square score the contact (or the own square decides a
    // multiplier): the 160 m distance contest, the Makrothen, NRAU 10 m and VHF, the Norwegian
    // VHF winter contest, the Russian Federation Cup, the Vesk Cup, UKSMG and the Region 1
    // VHF contests.
    static const QStringList keys = {"BREVANT",   "MAKRORTTY", "NRAU10M",   "NRAUVHF", "NRRLVINTER", "RFCCW",
                                     "RFCSSB",    "RFCDIGI",   "VESKCUP",   "UKSMG",   "VHFREG1",    "VHFHELV26",
                                     "VHFHGOB",   "VHFNAC",    "VHFCFO",    "VHFVESKCUP"};
    return keys;
}

bool Needed(const QString& contestKey) { return Keys().contains(contestKey.trimmed().toUpper()); }

QString GridIn(const QString& sent) {
    for (QString word : sent.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if ((word.size() == 4 || word.size() == 6) && !word.at(0).isDigit() &&
            TovoLoggerCommon::IsValidGridSquare(word, int(word.size())))
            return word;
    return QString();
}

QString Refusal(const QString& contestKey, const QString& sent) {
    if (!Needed(contestKey) || !gStation) return QString();
    if (!gStation->GridSquare().trimmed().isEmpty() || !GridIn(sent).isEmpty()) return QString();
    return QStringLiteral("This contest reckons its points from your own position, and this log has none: put your "
                          "locator in the station data (Config, Change Your Station Data, Grid Square) or your "
                          "square in the Sent Exchange box.");
}

}  // namespace OwnPosition
