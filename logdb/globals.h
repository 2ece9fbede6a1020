#pragma once
// Program-wide handles of the log database module, shared by every part that touches the
// database. Transactions belong to a database here (Database::BeginTransaction,
// OneTransaction), so the classic engine's default workspace has no handle of its own.

#include <QString>
#include <memory>

#include "logdb/database.h"
#include "logdb/recordset.h"

class CallMatcher;

namespace DBInterface {

// Path of the open log database (setting "Database Name").
inline QString gDatabaseName;
// The open log database.
inline std::shared_ptr<Database> gLogDatabase;
// The same open database, always set together with gLogDatabase; look-ups and read-only
// queries use it.
inline std::shared_ptr<Database> gLogDatabaseRef;
// The data folder's master call-sign database, "Tovo_Calls.db".
inline QString gCallsDatabasePath;
// The master call-sign database, open only when its file exists.
inline std::shared_ptr<Database> gCallsDatabase;

// Forgets every handle (the databases close when no recordset holds them any more).
void CloseLogDatabaseHandles();

}  // namespace DBInterface

// This computer's station number in the network (17 when it is not in the station list);
// stamped into every contact taken from a radio.
inline int gMyNetworkedNr = 0;

// The counties of a QSO-party rover's county-line logging, comma-separated; empty when off.
inline QString gCountyLine;
// QTC count at which a station's QTC exchange counts as complete for the band-map colours.
inline int gQTCColorLimit = 10;
// The automatic QTC request choice.
inline bool gQTCRequestAuto = false;
// The entry window in a QTC exchange (0 = none), and how many logged contacts are still
// available to be sent as QTCs.
inline int gQTCRadioNr = 0;
inline int gUnsentQTCCount = 0;
// The WAE QTC entry state shared by both entry windows: "QSO", "SQTC" or "RQTC".
inline QString gQTCState = QStringLiteral("QSO");

// The call matcher of the partial-call searches; each user puts a new one here before use.
inline std::shared_ptr<CallMatcher> gCallMatcher;
