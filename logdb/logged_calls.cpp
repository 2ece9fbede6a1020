#include "logdb/logged_calls.h"

#include <QSet>

#include "contest/contest.h"
#include "core/globals.h"
#include "core/station.h"
#include "logdb/globals.h"

namespace DBInterface {

namespace {

// Room is made in steps, so that logging a contact seldom moves the whole list.
constexpr qsizetype kGrowthStep = 1000;

struct LoggedCallList {
    QStringList calls;
    QSet<QString> members;
    bool loaded = false;
};

LoggedCallList& List() {
    static LoggedCallList list;
    return list;
}

void Append(LoggedCallList& list, const QString& call) {
    if (list.calls.size() == list.calls.capacity())
        list.calls.reserve(list.calls.isEmpty() ? kGrowthStep + 1 : list.calls.size() + kGrowthStep);
    list.calls.append(call);
    list.members.insert(call);
}

void EnsureLoaded() {
    if (!List().loaded) LoadLoggedCalls();
}

}  // namespace

void LoadLoggedCalls() {
    LoggedCallList& list = List();
    list = LoggedCallList{};
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // Without a log there is nothing to load; the next user tries again.
    if (!gLogDatabase || !contest) return;
    Recordset rs = gLogDatabase->OpenRecordset(
        QStringLiteral("SELECT DISTINCT CALL FROM ZUZOR WHERE ") + contest->SQLWhereString(), RecordsetKind::Snapshot);
    LoggedCallList loaded;
    loaded.calls.reserve(rs.RecordCount() + kGrowthStep);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString call = rs.Field(0).toString();
        // The query compares without regard to case; the list keeps the calls as written.
        if (loaded.members.contains(call)) continue;
        loaded.calls.append(call);
        loaded.members.insert(call);
    }
    loaded.loaded = true;
    list = std::move(loaded);
}

void MarkLoggedCallsNotLoaded() { List() = LoggedCallList{}; }

void AddLoggedCall(const QString& call) {
    LoggedCallList& list = List();
    // A list not loaded yet is read from the log by its next user, this contact included.
    if (!list.loaded || list.members.contains(call)) return;
    Append(list, call);
}

bool IsLoggedCall(const QString& call) {
    EnsureLoaded();
    return List().members.contains(call);
}

const QStringList& LoggedCalls() {
    EnsureLoaded();
    return List().calls;
}

QStringList LoggedCallsContaining(const QString& text) {
    QStringList out;
    for (const QString& call : LoggedCalls())
        if (call.contains(text, Qt::CaseSensitive)) out << call;
    return out;
}

}  // namespace DBInterface
