#pragma once
// Text received from a DX cluster (telnet node or packet TNC) turned into spots, messages and
// propagation reports, and the one road by which every spot enters the spot store: cluster
// spots, spots of other networked computers, the station's own spots and stacked calls.

#include <QString>

class Contact;
class PacketSpot;

namespace Packet {

// The classes ProcessClusterLine answers, by which the cluster window colours a line.
enum LineClass { kOtherLine = 0, kDxSpotLine = 1, kPropagationLine = 2, kMessageLine = 4 };

int ProcessClusterLine(const QString& line);
// False for a DX line that carries no spot (no call the call-sign check takes, or a frequency
// on no band of the plan): it is shown as text only.
bool ProcessDxSpotLine(const QString& line);
// A SH/DX listing line.
void UpdateOldSpot(const QString& line);
// The split (QSX) frequency of a DX spot line of that frequency (kHz) in kHz; 0 when none or
// off the band.
double SpotLineQSX(const QString& line, const QString& comment, const QString& spotter, double kHz);
// The split information of a spot line in kHz; negative for down; 0 when none.
double ParseQSXOffset(const QString& text);
// The number after the keyword (kHz; a MHz figure on an amateur band is turned into kHz).
double ParseFreq(const QString& text, const QString& keyword);
// The central add. timeText ("yyyy-mm-dd hh:nn[:ss]", UTC) is moved back a day when it lies
// ahead of now by more than an hour boundary. contact: the station's own contact, or none.
void AddRow(const QString& call, QString& timeText, double kHz, const QString& comment, double qsxKHz,
            const QString& spotter, bool isWorked, bool sendToNetwork, Contact* contact);
QString PacketTimeoutSetting();
bool IsWwvHeaderLine(const QString& line);
// Removes "," and "." from the text (in place) and tells whether the rest is a number.
bool IsNumericWithoutSeparators(QString& text);
// Forgets the last propagation header (a new cluster session).
void ResetLineState();

// The first spot of a session would read the log's pages and prepare the dupe, multiplier and
// country look-ups (tens of milliseconds on the window thread): one spot that is stored nowhere
// goes through them instead, a moment after the start, so that the first real spot finds them
// ready.
void PrepareSpotRoad();

// Puts the spot road in place at start-up: the spot store's maker, the empty spot the
// station holds, and the road of the station's own spots. RemoveSpotRoad undoes it.
void InstallSpotRoad();
void RemoveSpotRoad();

}  // namespace Packet

namespace TovoLoggerCommon {

// Splits a "DX de" line at its fixed columns; outputs stay empty when the line has no ":"
// after the spotter.
void ParseDxDeLine(const QString& line, QString& comment, QString& spotter, QString& frequencyText, QString& call);

}  // namespace TovoLoggerCommon
