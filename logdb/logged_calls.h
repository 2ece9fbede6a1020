#pragma once
// The distinct calls of the current log, kept in memory in the order they were added, so
// that the partial-match searches need not ask the database on every keystroke.

#include <QString>
#include <QStringList>

namespace DBInterface {

// Fills the list from the current log (the current contest's rows). Without an open log or
// a current contest, and after a database error (which goes to the caller), the list stays
// empty and its next user tries again.
void LoadLoggedCalls();

// Forgets the list; its next user loads it again (a new database, another contest).
void MarkLoggedCallsNotLoaded();

// Adds the call behind the others unless the list holds it. A list not loaded yet stays so:
// its next user reads the log, which holds the contact by then.
void AddLoggedCall(const QString& call);

// The list (loaded first when it is not) holds the call (exact, letter case counts).
bool IsLoggedCall(const QString& call);

// The list, loaded first when it is not.
const QStringList& LoggedCalls();

// The list's calls that contain the text (letter case counts), in list order. Callers that
// put them into SQL quote each through SqlText or bind them.
QStringList LoggedCallsContaining(const QString& text);

}  // namespace DBInterface
