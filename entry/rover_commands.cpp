// The rover location, county-line and bonus-station commands of the call field.

#include <QStringList>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/call_field_commands.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/lookup_table.h"
#include "network/packet_spot_manager.h"
#include "platform/msg_box.h"

namespace {

// Serves two purposes: the contest name that IsQsoParty compares with, and the name of the lookup
// that IsCountyOfLog searches.
const QString kRoverCommandsQsoParty = QStringLiteral("QSOPARTY");

// False when there is no station or no current contest, so callers need no null check of their own
// before asking.
bool IsQsoParty() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest && contest->name() == kRoverCommandsQsoParty;
}

// Gives an empty subtype when there is no station or no log, and that empty text then goes into
// the county lookup as it is.
QString LogSubType() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SubType() : QString();
}

// The lookup answers with text, and a non-empty answer counts as a match. The log's subtype goes
// along with the county.
bool IsCountyOfLog(const QString& county) {
    return !DBInterface::ValidateInLookup(kRoverCommandsQsoParty, county, LogSubType()).isEmpty();
}

// The station's own grid square and position follow the square.
void MoveStationTo(const QString& square) {
    // The caller must have checked both gStation and the square. ToRow comes last so that the row
    // takes the square, latitude and longitude together.
    gStation->SetGridSquare(square);
    gStation->SetLatitude(TovoLoggerCommon::LatFromGridSquare(square));
    gStation->SetLongitude(TovoLoggerCommon::LongFromGridSquare(square));
    gStation->ToRow();
}

}  // namespace

namespace TovoLoggerCommon {

// Setting a single Rover QTH ends any county line, and it does so before the question is asked: an
// invalid or empty answer leaves the QTH alone but the county line is already off.
void ChangeRoverQTH() {
    gCountyLine.clear();
    gCountyLineIncrementNrs = false;
    gSuspendRadioTimeout = true;
    if (!gStation) return;
    QString answer = InputBox(QStringLiteral("Enter the new Rover QTH.")).toUpper();
    if (IsQsoParty() && !IsCountyOfLog(answer.trimmed())) {
        MsgBox(QStringLiteral("  Invalid county, no change made.  "), vbCritical, QStringLiteral("Invalid County"));
        return;
    }
    const QString title = QStringLiteral("Change Station Information?");
    const QString offer = QStringLiteral("Would you like the Station Information Grid Square, Long/Lat updated to '");
    QString grid = answer.trimmed();
    // Answering No here skips only the move of the station. The four characters still become the
    // Rover QTH further down.
    if (grid.size() == 4 && IsValidGridSquare(grid, 4)) {
        if (MsgBox(QStringLiteral("Your input appears to be a four character grid square.\r\r") + offer + grid +
                       QStringLiteral("' for beam heading calculations?"),
                   vbYesNo, title) == vbYes)
            MoveStationTo(grid);
    } else if (grid.size() == 6 && IsValidGridSquare(grid, 6)) {
        // Unlike the four-character case, anything but Yes leaves the whole command without a
        // change, because the Rover QTH would have to be shortened. On Yes, FN31PR places the
        // station at FN31PR and sets the Rover QTH to FN31.
        if (MsgBox(QStringLiteral("Your input appears to be a six character grid square.\r\r") + offer + grid +
                       QStringLiteral("' for beam heading calculations and the RoverQTH set to '") + grid.left(4) +
                       QStringLiteral("'?"),
                   vbYesNo, title) != vbYes) {
            MsgBox(QStringLiteral("Open the Station Information window and set Rover QTH and your Grid Square for "
                                  "beam heading calculations.\r\rNote: Mixing four and six character grid square "
                                  "Rover QTH entries will cause dupe check errors."),
                   vbInformation, QStringLiteral("Manual Entry Required"));
            StatusBarMessage(QStringLiteral("RoverQth, input ignored."));
            return;
        }
        MoveStationTo(grid);
        answer = grid.left(4);
    }
    // Outside a QSO party any other text is accepted here, whether or not it looks like a grid
    // square.
    if (answer.trimmed().isEmpty()) {
        StatusBarMessage(QStringLiteral("Zero length RoverQth, input ignored."));
        return;
    }
    // Stored without outer blanks and cut to ten characters, so ABCDEFGHIJKL becomes ABCDEFGHIJ.
    gStation->SetRoverQTH(answer.trimmed().left(10));
    gStation->ToRow();
    StatusBarMessage(QStringLiteral("Recalculating Bandmap spots....."));
    // Runs after the new QTH is in place, since the spots are worked out again from it. The empty
    // message afterwards clears the progress text.
    if (PacketSpotManager* spots = PacketSpotManager::Current()) spots->ReSpotAll();
    StatusBarMessage(QString());
}

// Both globals are reset before any check, so every early return leaves county line logging
// switched off. It is switched on by a non-empty gCountyLine at the end.
void CountyLineSetup(bool receivedNrVisible) {
    gCountyLine.clear();
    gCountyLineIncrementNrs = false;
    if (!IsQsoParty()) {
        MsgBox(QStringLiteral("The current contest is not QSOParty"), vbInformation,
               QStringLiteral("Wrong Contest Selection"));
        return;
    }
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    // Passing this test also proves that gStation is set, which the loop below relies on when it
    // stores the Rover QTH.
    if (!(log && log->IsRoverMode())) {
        MsgBox(QStringLiteral("The current contest is not configured for Mobile, Expedition, or Rover Operation"),
               vbInformation, QStringLiteral("Program Operation Mode Error"));
        return;
    }
    gSuspendRadioTimeout = true;
    const QString answer =
        InputBox(QStringLiteral("Enter the county line abbreviations as a comma separated list.\r\rCancel, no entry, "
                                "program restart, or a contest change disables the County Line logging automation. \r"),
                 QStringLiteral("County Line Abbreviation Input"));
    if (answer.trimmed().isEmpty()) return;
    // Text beyond 50 characters is dropped before the split, so it takes no part in the checks.
    const QString text = answer.toUpper().left(50);
    // A slash anywhere makes the slash the separator and commas then stay inside the pieces:
    // ABC/DEF gives two counties, while ABC/DEF,GHI gives ABC and "DEF,GHI".
    const QStringList elements = text.split(text.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char(','));
    QString rejected;
    QStringList valid;
    for (const QString& element : elements) {
        const QString county = element.trimmed();
        if (!IsCountyOfLog(county)) {
            rejected += QStringLiteral("  ") + county;
            continue;
        }
        // The first valid county becomes the Rover QTH at once, and stays so even if a later
        // abbreviation is rejected.
        if (valid.isEmpty()) gStation->SetRoverQTH(county);
        valid << county;
    }
    gCountyLine = valid.join(QLatin1Char(','));
    // One unknown abbreviation cancels the whole list. With XXX unknown, ABC,XXX,DEF first gives
    // "ABC,DEF", which is then cleared.
    if (!rejected.isEmpty()) {
        MsgBox(QStringLiteral("The following county abbreviation(s) are not recognized:\r  ") + rejected +
                   QStringLiteral("\r\rThe valid county abbreviations are displayed in the Multiplier Window, 'Other' "
                                  "radio button."),
               vbInformation, QStringLiteral("Invalid County Abbreviation"));
        gCountyLine.clear();
    }
    // Counts the valid counties only, so ABC,XXX with XXX unknown shows both the rejection and
    // this message.
    if (valid.size() == 1) {
        MsgBox(QStringLiteral("County Line mode is not used for a single county, use Rover mode.\r\rRoverQTH has "
                              "already been set to the single valid county and Rover mode is enabled.\r"),
               vbInformation, QStringLiteral("Single Valid County Entered"));
        gCountyLine.clear();
    } else if (valid.size() > 1 && receivedNrVisible && !gCountyLine.isEmpty()) {
        // Asked only for two or more counties, none rejected, with the received number on show.
        // The default button is No, which keeps the false set at the start.
        if (MsgBox(QStringLiteral("Should the county line logging automation increment the 'sent' and 'received'\r"
                                  "serial number during logging? The sent serial numbers are determined by the "
                                  "reservation system.\r\r"),
                   vbYesNo | vbDefaultButton2, QStringLiteral("County Line Automation - Increment Serial Numbers")) ==
            vbYes)
            gCountyLineIncrementNrs = true;
    }
}

void ChangeBonusStations() {
    const QString answer = InputBox(
        QStringLiteral(" The current bonus station callsigns are: ") + gBonusStationCalls +
        QStringLiteral("\r\rEnter callsign of the bonus station(s). If more than one callsign, enter as a comma "
                       "separated list.\r\rIf the Bonus station will be logged as fixed and mobile(/M), enter both "
                       "callsigns. \r\rNo input or Cancel will use the current list."));
    // An empty answer keeps the list. Any other answer replaces it whole, in upper case, and
    // nothing is added to the old calls.
    if (!answer.isEmpty()) gBonusStationCalls = answer.toUpper();
}

}  // namespace TovoLoggerCommon
