#include "logdb/logged_calls.h"

#include <QHash>
#include <QSet>

#include "contest/contest.h"
#include "core/globals.h"
#include "station/station.h"
#include "logdb/aside_query.h"
#include "logdb/globals.h"

namespace DBInterface {

namespace {

// Room is made in steps, so that logging a contact seldom moves the whole list.
constexpr qsizetype kGrowthStep = 1000;

struct LoggedCallList {
    QStringList calls;
    QSet<QString> members;
    bool loaded = false;
    // Where each pair of neighbouring characters occurs: the positions in `calls` of the calls
    // holding it, ascending. Built on first use and brought up to date lazily, so that the
    // check window's search on every keystroke does not walk the whole log.
    QHash<quint32, QList<qsizetype>> pairs;
    qsizetype pairsUpTo = 0;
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

quint32 PairKey(QChar a, QChar b) { return quint32(a.unicode()) << 16 | b.unicode(); }

void IndexPairs(LoggedCallList& list) {
    for (; list.pairsUpTo < list.calls.size(); ++list.pairsUpTo) {
        const QString& call = list.calls[list.pairsUpTo];
        for (qsizetype i = 0; i + 1 < call.size(); ++i) {
            QList<qsizetype>& at = list.pairs[PairKey(call[i], call[i + 1])];
            if (at.isEmpty() || at.last() != list.pairsUpTo) at.append(list.pairsUpTo);
        }
    }
}

}  // namespace

void LoadLoggedCalls() {
    LoggedCallList& list = List();
    list = LoggedCallList{};
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    // Without a log there is nothing to load; the next user tries again.
    if (!gLogDatabase || !contest) return;
    // A sort of the whole log: aside while long work runs.
    Recordset rs = OpenRecordsetAside(
        *gLogDatabase, QStringLiteral("SELECT DISTINCT CALL FROM ZUZOR WHERE ") + contest->SQLWhereString(),
        RecordsetKind::Snapshot);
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
    const QStringList& calls = LoggedCalls();
    if (text.size() < 2) {
        for (const QString& call : calls)
            if (call.contains(text, Qt::CaseSensitive)) out << call;
        return out;
    }
    // Only the calls that hold the text's first pair can hold the text.
    LoggedCallList& list = List();
    IndexPairs(list);
    const auto it = list.pairs.constFind(PairKey(text[0], text[1]));
    if (it == list.pairs.cend()) return out;
    for (const qsizetype i : *it)
        if (text.size() == 2 || calls[i].contains(text, Qt::CaseSensitive)) out << calls[i];
    return out;
}

}  // namespace DBInterface
