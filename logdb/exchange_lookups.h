#pragma once
// Exchange values derived without the operator typing them: the province of a Canadian
// call, the oblast of a Russian call, a state or section named in a spot's or contact's
// comment, and the empty exchange fields of a spot or contact filled as the current
// contest's multiplier list asks, from the call or from the call history. The lists come
// from table Lookup ("48S14P", "9P", "OBLAST", "SECTION", "50SDC14P").

#include <QString>

class CallHistory;
class ContactFields;

namespace TovoLoggerCommon {

// The state named by a two-letter word of the comment (its last word never counts); "".
QString StateFromComment(const QString& comment);
// The section named by a word of the comment, up to the first double blank; "".
QString SectionFromComment(const QString& comment);

// The province of a Canadian call by list "48S14P"; by list "9P", where Ontario gives "".
// Each remembers its last call and answer.
QString ProvinceFromCall(const QString& call);
QString ProvinceFromCall9P(const QString& call);
// "ON" for an Ontario section (GTA, ONE, ONN, ONS), else the section unchanged.
QString OntarioSectionToProvince(const QString& section);
// The oblast of a Russian call by list "OBLAST", or the area digit of a portable call;
// remembers its last call and answer.
QString OblastFromCall(const QString& call);
// Forgets the remembered answers (the lists changed).
void ClearExchangeLookupMemos();

// Fills an empty Sect of a spot or contact from its call or comment.
void FindSect(ContactFields& item);
// Fills the empty Sect, grid, name, exchange and other text of a spot or contact from the
// call history; history is the record to use (a contact's own), or none for a fresh one.
void UpdateFromCallHistory(ContactFields& item, CallHistory* history = nullptr);

}  // namespace TovoLoggerCommon
