/*
 * Gives the default answers of a contest's rules, which a derived class overrides where its
 * contest differs. Initialize is the entry point: it sets the global time flag, stores the
 * logger's interface and lets the class register its contests. Several defaults work through other
 * virtual members, so overriding one of those also changes the members built on it.
 */
#include "contest/contest_rules_base.h"

#include "contest/contest_plugin_api.h"
#include "contest/globals.h"
#include "contest/log_items.h"
#include "core/version.h"
#include "logdb/contact.h"

void ContestRulesBase::Initialize(std::shared_ptr<ContestPlugInAPI> api) {
    // The flag is global, so the contest initialized last decides it. It is set even when api is
    // null, in which case only the registration is left out.
    gIsSentTimeExchange = TimeInExchange();
    SetLoggerAPI(api);
    if (api) RegisterContests(*api);
}

void ContestRulesBase::RegisterContests(ContestPlugInAPI&) {}

int ContestRulesBase::ComputePoints(Contact&) { return 1; }
void ContestRulesBase::SetRcvdExch(const QString&, Contact&) {}
// The multiplier queries answer with the word EXIT where the other query members answer with an
// empty text, so the two defaults are not interchangeable.
QString ContestRulesBase::MultSqlString(ContactFields&) { return QStringLiteral("EXIT"); }
QString ContestRulesBase::DupeSqlString(ContactFields&) { return QString(); }
QString ContestRulesBase::SentExch(Contact&) { return QString(); }
QString ContestRulesBase::RcvdExch(Contact&) { return QString(); }
QString ContestRulesBase::QsoErrorString(Contact&) { return QString(); }
QString ContestRulesBase::CreateKeysSQLString(Contact&) { return QString(); }
void ContestRulesBase::LogInfo(LogItems&) {}
void ContestRulesBase::EntryWindowInfo(LogItems&) {}
QString ContestRulesBase::FrameText(Contact&) { return QString(); }
void ContestRulesBase::Exchange1Changed(Contact&, QLineEdit*) {}
void ContestRulesBase::NameChanged(Contact&, QLineEdit*) {}
void ContestRulesBase::SpacePressed(Contact&, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {}
void ContestRulesBase::UpdateContactInfoFromContact(Contact&, QLineEdit*) {}
void ContestRulesBase::GenericLogInfo(LogItems&) {}

QString ContestRulesBase::Version() {
    const int n = CommonWithVemb::VersionNumber();
    // The number holds three decimal digits each for minor and revision: 1002003 gives 1.2.3.
    return QStringLiteral("%1.%2.%3").arg(n / 1000000).arg((n / 1000) % 1000).arg(n % 1000);
}

QString ContestRulesBase::SpotInfo(Contact&) { return QString(); }
QString ContestRulesBase::DefaultContestExchange(ContestInstance&) { return QString(); }
bool ContestRulesBase::IsWorkable(ContactFields&) { return true; }

// StartOfContest is virtual, so a class that moves the start moves this end with it.
QDateTime ContestRulesBase::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(1); }

int ContestRulesBase::IsMultPer(int) { return 1; }
QString ContestRulesBase::MultSqlString2(ContactFields&) { return QStringLiteral("EXIT"); }
QString ContestRulesBase::MultSqlString3(ContactFields&) { return QStringLiteral("EXIT"); }
QString ContestRulesBase::SetSentTimeForContact(Contact&) { return QString(); }

ScoreValue ContestRulesBase::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Each value is converted before the arithmetic, so sum and product are formed in ScoreValue
    // and not in int.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString ContestRulesBase::CabrilloString(Contact&) { return QString(); }
QString ContestRulesBase::GenericPrintString(Contact&) { return QString(); }
void ContestRulesBase::CallsignChanged(Contact&) {}
QString ContestRulesBase::DigitalModeSqlString(ContactFields&) { return QString(); }

QDateTime ContestRulesBase::SaturdayOfContestWeekend(const QDateTime& date) {
    // The conversion to UTC comes before the date is taken, since a local Saturday can still be
    // Friday in UTC and then belongs to the week before.
    const QDate day = date.toUTC().date();
    // Weekday counted with Saturday as day 1 ... Friday as day 7.
    const int saturdayFirst = (day.dayOfWeek() + 1) % 7 + 1;
    // Qt counts Monday as 1 and Sunday as 7. Sunday gives (7 + 1) % 7 + 1 = 2 and goes back one
    // day, Friday gives 7 and goes back six, Saturday gives 1 and stays.
    return QDateTime(day.addDays(-(saturdayFirst - 1)), QTime(0, 0), Qt::UTC);
}
