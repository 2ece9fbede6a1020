// The parties' tables: the contest period and the state and province list of each party.

#include <QStringList>

#include "contest/contest_plugin_api.h"
#include "contests/regional/c_qso_party.h"

namespace {

// One party's period as written in the table: the weekday that anchors it, the start hour in UTC
// on that day, and a length split into hours and minutes. PeriodOf turns this into minutes, so the
// rest of the code never reads the split form.
struct QsoPartyPeriodRow {
    const char* party;
    Qt::DayOfWeek base;
    int startHour;
    int hours;
    int minutes;
};

// Start in UTC and length; a party that runs "hours and 59 minutes" ends at minute 59.
constexpr QsoPartyPeriodRow kQsoPartyPeriods[] = {
    {"AL", Qt::Saturday, 16, 12, 0},    {"AR", Qt::Saturday, 14, 12, 0},    {"AZ", Qt::Saturday, 16, 31, 59},
    {"BC", Qt::Saturday, 16, 12, 0},    {"CA", Qt::Saturday, 16, 30, 0},    {"CO", Qt::Saturday, 12, 16, 0},
    {"CT", Qt::Saturday, 0, 23, 59},    {"DE", Qt::Saturday, 17, 30, 59},   {"FL", Qt::Saturday, 16, 29, 59},
    {"GA", Qt::Saturday, 18, 29, 59},   {"HI", Qt::Saturday, 4, 42, 0},     {"IA", Qt::Saturday, 14, 33, 0},
    {"ID", Qt::Saturday, 19, 24, 0},    {"IL", Qt::Sunday, 17, 8, 0},       {"IN", Qt::Saturday, 16, 12, 0},
    {"KS", Qt::Saturday, 14, 30, 0},    {"KY", Qt::Saturday, 14, 12, 0},    {"LA", Qt::Saturday, 15, 12, 0},
    {"MARAC", Qt::Saturday, 12, 35, 59}, {"MCC", Qt::Saturday, 12, 12, 0},  {"MD", Qt::Saturday, 16, 32, 0},
    {"ME", Qt::Saturday, 0, 23, 59},    {"MI", Qt::Saturday, 16, 12, 0},    {"MN", Qt::Saturday, 14, 10, 0},
    {"MO", Qt::Saturday, 18, 29, 59},   {"MS", Qt::Saturday, 14, 12, 0},    {"MT", Qt::Saturday, 0, 24, 0},
    {"NC", Qt::Saturday, 15, 8, 59},    {"ND", Qt::Saturday, 18, 24, 0},    {"NE", Qt::Saturday, 11, 30, 0},
    {"NEWE", Qt::Saturday, 20, 28, 0},  {"NH", Qt::Saturday, 16, 30, 0},    {"NJ", Qt::Saturday, 16, 28, 0},
    {"NM", Qt::Saturday, 14, 12, 0},    {"NV", Qt::Saturday, 17, 24, 0},    {"NY", Qt::Saturday, 14, 12, 0},
    {"OH", Qt::Saturday, 16, 12, 0},    {"OK", Qt::Saturday, 13, 30, 0},    {"ON", Qt::Saturday, 18, 24, 0},
    {"PA", Qt::Saturday, 16, 30, 0},    {"SC", Qt::Saturday, 14, 37, 0},    {"SD", Qt::Saturday, 17, 24, 0},
    {"TN", Qt::Sunday, 18, 9, 0},       {"TX", Qt::Saturday, 14, 30, 0},    {"VA", Qt::Saturday, 14, 34, 0},
    {"VT", Qt::Saturday, 0, 48, 0},     {"WA", Qt::Saturday, 16, 8, 0},     {"WI", Qt::Sunday, 18, 7, 0},
    {"WV", Qt::Saturday, 16, 10, 0},    {"7QP", Qt::Saturday, 13, 18, 0},
};

// Maps one state list name to the parties that share it. StateListOf searches from party to list,
// so a party belongs in one row only: with a second entry, the earlier row would win.
struct QsoPartyListRow {
    const char* list;
    std::initializer_list<const char*> parties;
};

// The parties whose list does not depend on where the entry is.
const QsoPartyListRow kQsoPartyLists[] = {
    {"50S8P", {"CA", "WA"}},
    {"50S13RAC", {"BC"}},
    {"50S13P", {"AL", "AR", "AZ", "CT", "DE", "KS", "KY", "MI", "MS", "MT", "NE", "NJ", "NM", "OK", "SD", "TN", "TX",
                "VT", "WI", "WV"}},
    {"50SDC13P", {"CO", "FL", "GA", "HI", "IL", "MN", "NC", "ND", "NV", "SC"}},
    {"50S13PCY0", {"MAQP"}},
    {"50S0P", {"MARAC"}},
    {"50S13MO", {"MO"}},
    {"50S14P", {"IA", "ID", "MCC", "ME"}},
    {"15S0P", {"IN7QPNE"}},
    {"71SEC13WB", {"PA"}},
    {"50S9P", {"MD", "NH", "NY"}},
    {"50S11P", {"OH"}},
    {"50S13PLA", {"LA"}},
};

}  // namespace

// Converts a party's row into minutes: the start counts from 00:00 of the base weekday, the length
// from the start. AZ with 16, 31, 59 gives 960 and 31 * 60 + 59 = 1919, so it runs from Saturday
// 16:00 to Sunday 23:59. The match is exact and case-sensitive. MAQP and IN7QPNE have a state list
// but no period row, so they get the fallback.
CQSOPartyNR::Period CQSOPartyNR::PeriodOf(const QString& party) {
    for (const auto& row : kQsoPartyPeriods)
        if (party == QLatin1String(row.party)) return {row.base, row.startHour * 60, row.hours * 60 + row.minutes};
    // Any other party: the whole weekend.
    return {Qt::Saturday, 0, 48 * 60};
}

// Goes back to the party's base weekday, then adds the start offset; addSecs wants seconds, hence
// the factor 60. IL is anchored on Sunday and starts 17 * 60 = 1020 minutes into it.
QDateTime CQSOPartyNR::StartOfContest(const QDateTime& date) {
    const Period period = PeriodOf(Party());
    return RulesKit::WeekdayOnOrBefore(date, period.base).addSecs(qint64(period.startMinutes) * 60);
}

// Built on StartOfContest so that both ends share one anchor day. HI starts Saturday 04:00 and, 42
// hours later, ends Sunday 22:00.
QDateTime CQSOPartyNR::EndOfContest(const QDateTime& date) {
    return StartOfContest(date).addSecs(qint64(PeriodOf(Party()).lengthMinutes) * 60);
}

// Only IN, 7QP and NEWE look at inState; they are answered before the table search, which cannot
// tell the two sides apart.
QString CQSOPartyNR::StateListOf(const QString& party, bool inState) {
    if (party == QLatin1String("IN")) return inState ? QStringLiteral("50SINInSt") : QStringLiteral("50S13P7QP");
    if (party == QLatin1String("7QP")) return inState ? QStringLiteral("50s7QInSt") : QStringLiteral("50S13P7QP");
    if (party == QLatin1String("NEWE")) return inState ? QStringLiteral("50SNEInSt") : QStringLiteral("50S14PNEW");
    for (const auto& row : kQsoPartyLists)
        for (const char* one : row.parties)
            if (party == QLatin1String(one)) return QString::fromLatin1(row.list);
    // ON and VA have a period row but no list row, so they end here, as does any unknown party
    // name.
    return QStringLiteral("50SDC14P");
}
