#pragma once
// Rotor commands of the entry window and the tool windows: a turn ("GA:" and a bearing of
// three digits) or a stop ("AR:0"), sent as TovoRotor datagrams to the rotor program through
// the broadcaster, for each rotor of the radio's antenna. The outside DDE rotor programs of
// other systems do not exist here: only the rotor program hears the commands. Also the small
// helpers of the cluster windows.

#include <QString>

namespace TovoLoggerCommon {

// Turns the rotor of the radio's antenna: a number 0-360 is a bearing, a call of three or
// more characters the short- or long-path heading of its country.
void mnu_TurnRotorClick(const QString& callOrAzimuth, int radioNr, bool longPath);
// Sends one command ("GA:ddd" or "AR:0") for the radio and shows it on the status line.
void RotorCommand(const QString& countryPrefix, const QString& command, int radioNr);
// The command to the rotor program, for each rotor of the radio's antenna ("*", the
// program's selected rotor, when the antenna names none).
void SendRotorProgramCommand(const QString& command, int radioNr);
// The same, its failures reported to the error log.
void RotorProgramCommand(const QString& command, int radioNr);
// The cluster command that asks the node for a call's address data.
QString ClusterLookupCommand();
// Shows the spot filter's description in the message window.
void ShowSpotFilterDescription();

// "<name>value</name>", the value escaped for XML.
QString XmlElement(const QString& name, const QString& value);
// The datagrams themselves: bearing, offset and band with one decimal and a decimal point.
QString GoAziDocument(double bearing, const QString& rotor, double offset, bool bidirectional, double band);
QString StopRotorDocument(const QString& rotor, double band);

}  // namespace TovoLoggerCommon
