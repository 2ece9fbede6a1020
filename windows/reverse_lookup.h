#pragma once
// The reverse look-up of the check window: from what the operator typed into an exchange
// field, the calls of the log (and optionally of the call history) whose stored data fits.

#include <QString>

#include "logdb/recordset.h"

namespace DBInterface {

// The texts of the entry window's exchange fields.
struct ReverseLookupTexts {
    QString exchange1, gridSquare, sect, miscText, name;
};

// Calls of the current log (at most 100 per part) beginning with call (or holding it, unless
// noLeadingWildcard) whose fields hold every non-empty text; with callHistory also those of
// the call history, its State standing for the section and its Locator2 for the grid. The
// columns: Call, the other non-empty fields, and ExchData, the column of typedField
// ("Exchange1", "Sect", "Name", "GridSquare" or "MiscText", in any case). Typed texts are
// matched as they stand: quotes, "%", "_" and the classic wildcards are plain characters.
Recordset ReverseLookup(bool noLeadingWildcard, bool callHistory, const QString& call, const ReverseLookupTexts& texts,
                        const QString& typedField);

}  // namespace DBInterface
