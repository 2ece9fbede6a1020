#pragma once
// Commands that the operator types into the call field beyond frequencies and modes: the
// rover location, the county-line list and the bonus stations of a QSO party, and the WAE
// QTC helpers that the entry window and the log queries share.

#include <QString>

class Contact;

namespace TovoLoggerCommon {

// Asks for a new rover location (a county in a QSO party, or a grid square) and stores it in
// the Station row; a grid square may also move the station's own grid and position.
void ChangeRoverQTH();
// Asks for the counties of a county-line position; receivedNrVisible: the window shows the
// received-number box (only then the serial numbers may step per county).
void CountyLineSetup(bool receivedNrVisible);
// Asks for the calls of the QSO party's bonus stations.
void ChangeBonusStations();
// The number of the last QTC group sent in the current log (0 when none).
int LastSentQTCNr(const Contact& contact);
// Shows the text on the QTC counts line of that radio's entry window (0: the focus window).
void SetQTCInfo(const QString& text, int radioNr);

}  // namespace TovoLoggerCommon

namespace EntryWiring {
// The typed commands' and QTC traffic's keys, menu items and the log queries' view of them.
void InstallCallFieldCommands();
}
