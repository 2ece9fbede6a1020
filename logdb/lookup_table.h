#pragma once
// The typed lists of table Lookup: look-ups and maintenance. A list is a Type; a row maps the
// entry that is looked up (Abbreviation) to the value it stands for (Key), optionally within
// a group (SubType). Lists read "in order" are read by AutoNR. Types and values compare
// without regard to case.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/band_plan.h"

namespace DBInterface {

class Database;

// Key of the first row with that Type and Abbreviation (and SubType when not empty);
// "" when none. A failing query is reported (as "ValidateInLookup") and gives "".
QString ValidateInLookup(const QString& type, const QString& abbreviation, const QString& subtype = {});

// Abbreviation of a row with that Type and Key (and SubType when given): the first row, or
// the row after it when the first one's Abbreviation has fewer than 4 characters; "" when
// there is no such row.
QString ValidateKeyInLookup(const QString& type, const QString& key, const QString& subtype = {});

// Key of the first row of the Type (with that Abbreviation when not empty); "" when none.
QString GetLookupKey(const QString& type, const QString& abbreviation = {});

// The Abbreviations of the Type's rows, in list order (at most `limit`); none when the query fails.
QStringList LookupAbbreviations(const QString& type, int limit = 500);

// Deletes the rows of the Type (only those of the SubType when given).
void DeleteLookupType(const QString& type, const QString& subtype = {});

// The date-time text of the imported country file (Key of the CTYDAT row); "" when none.
QString GetCountryFileDate();
// Replaces the CTYDAT row: Key the country file's date text, Abbreviation the UTC time now.
void SetCountryFileDate(const QString& dateText);
// The same in the database given (an import into a database that is not the open log).
void SetCountryFileDate(Database& db, const QString& dateText);

// The packet buttons whose label ends in "CONN" connect to the node.
void SetPacketConnectNode(const QString& node);
// The placeholder packet button "Tovo" becomes a button that sends the own call.
void SetPacketMyCall(const QString& call);

// Assigns the call-area groups of the current multiplier list (the contest's
// multiplier-window Type), or clears them for a Type that has none, then refreshes the
// multipliers-by-band window.
void SetUpMultWindowSubtypes(const QString& multWindowType);
// "('SECTION', 'STATE', 'PROVINCE', 'CQWWRTTYS', '<T>')": the Types that get groups.
QString MultWindowTypeList(const QString& multWindowType);

// Offset in kHz of a transverter for a band given in whole MHz: low edge minus radio
// frequency of the first OFFSETS row whose band frequency lies on that band; 0 when none.
double GetTransverterOffset(int bandMHz);

// Completes the sub-band lists CWBANDS, SSBBANDS and DIGIBANDS: the user's edges are kept
// and the built-in defaults fill the other bands. Nothing changes once a CW edge on the
// 47 GHz band exists.
void UpgradeSubBandLists();

// The rows of a sub-band list for the band plan (registered as its source when the log
// database opens).
QList<TovoLoggerCommon::SubBandRow> SubBandRows(const QString& lookupType);

}  // namespace DBInterface
