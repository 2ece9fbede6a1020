#pragma once
// Searches of the partial-call file (calls active in contests) for the calls that fit what
// the operator typed, and the merging of call lists for the check and digital windows.
// The search reads two index entries and one section through a one-block cache, so that it
// stays fast on every keystroke. The file format is described in partial_call_layout.h.

#include <QString>
#include <QStringList>

namespace DBInterface {

// The partial-call file's name for the current contest ("Master.DTA" when it names none).
QString MasterDTAName();
// Its path in the data folder, found without regard to letter case; "" when it is missing.
QString MasterDTAPath();

// The calls of the file that gCallMatcher accepts for the partial, upper case, separated by
// CR LF: the section of the last (useLastPair) or first pair of neighbouring characters
// without "?". At most the result limit (50, 350 while a digital window is loaded) and
// ending once the text is longer than lengthCap. "" when nothing fits; "N/A" when no search
// was possible (partial too short, no pair, missing or damaged file). A missing file is
// told once in a message box until it is found again; a damaged index once in the error log.
QString ReadMasterDTA(const QString& partialCall, bool useLastPair, int lengthCap);

// The character at the byte offset of the file (a NUL outside it).
QString LoadMasterCallsBlock(qint64 offset);

// Closes the file; the next search opens the current contest's file.
void CloseMasterDTA();

// The two ascending lists merged without duplicates between them, at most the result
// limit (one more call of b may follow it).
QStringList MergeCallLists(const QStringList& a, const QStringList& b);

// The calls followed by the logged calls that gCallMatcher takes for N+1 calls of its
// copied call, among the logged calls that hold its first or last two characters. The
// calls unchanged when no call is logged. Callers quote each call through SqlText or bind it.
QStringList AppendNPlus1LoggedCalls(const QStringList& calls);

}  // namespace DBInterface
