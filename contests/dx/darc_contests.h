#pragma once
// What the contests of the German society share: the DOK a German station sends (its first
// letter is its district, checked against the district list) and the Cabrillo tail their lines
// end with (the networked computer in a multi-multi log, the run in a multi-two log).

#include <QString>

class Contact;
class ContestPlugInAPI;

namespace DarcContests {

// The district of a DOK: its first letter A-Z, upper case ("" when the text holds none).
QString DokDistrict(const QString& dok);
// The district letter is one of the district list (Lookup type "DOK").
bool IsKnownDistrict(const QString& district);
// The end of a QSO: line, written right after the preceding field's blank: the contact's
// networked computer in a MULTI-MULTI log, its run (1 or 2) in a MULTI-TWO log, else nothing.
QString CabrilloTransmitter(ContestPlugInAPI& api, Contact& contact);
// The head of their printed log line: "yyyymmdd hhnn", the frequency with one decimal
// right-aligned in 9, one blank and the mode in 4 (cut to 4).
QString PrintLineHead(const Contact& contact);

}  // namespace DarcContests
