/*
 * Checks, scores and formats contacts that exchange a class, held in Exchange1, and a section,
 * held in Sect. The own exchange is one text with a blank between the two, which ComputePoints and
 * SentExch take apart. Mode and class set the points of a contact, while power enters only in the
 * total, through PowerFactor, which ComputeScore and ScoreSqlString share so that both give the
 * same result.
 */
#include "contests/regional/c_fd.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/mode.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace RulesKit;

namespace {

const QString kFdClassError = QStringLiteral("Missing/Invalid Class");

// The kinds of station a class may end in.
const QString kFdStationKinds = QStringLiteral("ABCDEF");

// AM and FM are phone as USB and LSB are.
bool FdIsPhone(const QString& mode) { return TovoLoggerCommon::ModeKind(mode) == TovoLoggerCommon::kPhoneKind; }

// A home station (class D) has the last letter D.
bool FdIsHomeClass(const QString& fieldDayClass) {
    // Trimming and upper case let "1d" and "1D " count as home classes too.
    return fieldDayClass.trimmed().toUpper().endsWith(QLatin1Char('D'));
}

}  // namespace

void CFd::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"FD", "Field Day", "ARRL-FIELD-DAY", "Both", 3, "N/A", "N/A", "N/A", 2, 1, "3.0"}});
}

QDateTime CFd::StartOfContest(const QDateTime& date) { return WeekendStart(date).addSecs(18 * 3600); }

// Saturday 18:00 plus 27 hours is Sunday 21:00 UTC.
QDateTime CFd::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(27 * 3600); }

int CFd::ComputePoints(Contact& contact) {
    const QString ownClass = TovoLoggerCommon::TextBefore(Api().ContestSentExch(), QStringLiteral(" "));
    // Home to home earns nothing in any mode, so this comes before the mode is looked at. From 1D,
    // working 2D gives 0, and working 3A gives 2 in CW and 1 in USB.
    if (FdIsHomeClass(ownClass) && FdIsHomeClass(contact.Exchange1())) return 0;
    return FdIsPhone(contact.Mode()) ? 1 : 2;
}

int CFd::PowerFactor() {
    const QString power = Api().PowerCategory();
    if (power == QLatin1String("HIGH")) return 1;
    if (power == QLatin1String("LOW")) return 2;
    if (power == QLatin1String("QRP")) return 5;
    // Any other category makes the whole score 0, however many points were logged.
    return 0;
}

ScoreValue CFd::ComputeScore(int points, int, int, int) { return ScoreValue(points) * PowerFactor(); }

// The factor goes into the query as a plain number, so a query text built before a change of power
// category keeps the old factor.
QString CFd::ScoreSqlString() { return QStringLiteral("TotalPoints * %1 as TotalScore").arg(PowerFactor()); }

QString CFd::DigitalModeSqlString(ContactFields& contact) { return DigitalGroupClause(contact.Mode()); }

// The class (transmitters and category) is the operator's to give: "1A" would go out as the
// station's own unnoticed.
QString CFd::DefaultContestExchange(ContestInstance&) { return QStringLiteral("Class ") + Api().ARRLSection(); }

QString CFd::SentExch(Contact&) {
    const QString sent = Api().ContestSentExch();
    return TovoLoggerCommon::TextBefore(sent, QStringLiteral(" ")) + QStringLiteral("     ") +
           TovoLoggerCommon::TextFromLast(sent, QStringLiteral(" "));
}

QString CFd::RcvdExch(Contact& contact) { return contact.Exchange1() + QStringLiteral("   ") + contact.Sect(); }

QString CFd::QsoErrorString(Contact& contact) {
    const QString fieldDayClass = contact.Exchange1();
    // The length has to be checked first: contains is true for an empty text, and chopped needs a
    // character to remove. The shortest class is a digit and a letter.
    if (fieldDayClass.size() < 2) return kFdClassError;
    // A station outside the areas named in the call passes with section DX after the length check
    // alone; its class letter and number are not examined.
    if (!contact.IsUSVEKLKH6KP4KP2() && contact.Sect() == QLatin1String("DX")) return QString();
    if (!kFdStationKinds.contains(fieldDayClass.right(1).toUpper())) return kFdClassError;
    const QString transmitters = fieldDayClass.chopped(1);
    // 3A leaves 3 and passes, 0A leaves 0 and is refused.
    if (!IsNumber(transmitters) || transmitters.toDouble() == 0) return kFdClassError;
    const QString section = DBInterface::ValidateInLookup(QStringLiteral("Section"), contact.Sect());
    if (section.isEmpty()) return QStringLiteral("Missing/Invalid Section");
    // The lookup's result replaces the typed section, so a successful check also changes the
    // contact.
    contact.SetSect(section);
    return QString();
}

void CFd::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (!sectionField || !sectionField->text().isEmpty()) return;
    const QString prefix = contact.CountryPrefix();
    if (prefix == QLatin1String("VE")) {
        if (FillIfEmpty(sectionField, DBInterface::ValidateInLookup(QStringLiteral("ARRL8VE"), contact.WPXPrefix())))
            return;
    } else if (prefix == QLatin1String("KP4")) {
        FillIfEmpty(sectionField, QStringLiteral("PR"));
        return;
    } else if (prefix == QLatin1String("KP2")) {
        FillIfEmpty(sectionField, QStringLiteral("VI"));
        return;
    } else if (prefix == QLatin1String("KL")) {
        FillIfEmpty(sectionField, QStringLiteral("AK"));
        return;
    }
    // The KH prefixes are tested before the general case, so they get PAC and not DX. A mainland
    // US station gets no proposal, because its prefix does not tell the section.
    if (prefix.startsWith(QLatin1String("KH")))
        FillIfEmpty(sectionField, QStringLiteral("PAC"));
    else if (!contact.IsUSVEKLKH6KP4KP2())
        FillIfEmpty(sectionField, QStringLiteral("DX"));
}

void CFd::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("Exchange1Text 600, SectionText 800")); }

void CFd::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, Exchange1 500, Sect 600, Points 500"));
}
