/*
 * Supplies the rules of five sprint logs from one class, with the contest name choosing the
 * variant. IsSprintNsLadd sets the two NS logs apart, which widen North America by a list of
 * islands and write KH6 as HI, and IsSPRINTLADD switches on the looser dupe rule. For a contact,
 * MultSqlString first asks QsoErrorString, so one with an error brings no multiplier. The SQL
 * methods answer in fragments: an empty string adds no condition, while kExit stands for no
 * multiplier.
 */
#include "contests/regional/c_na_sprint.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kNaSprintContinent = QStringLiteral("NA");

// The USA, Canada and Alaska.
bool NaSprintIsUSVEKL(const ContactFields& station) {
    const QString prefix = station.CountryPrefix();
    return prefix == kUSA || prefix == kCanada || prefix.startsWith(QLatin1String("KL"));
}

// In North America, or on one of the islands the NS sprints count with it.
bool NaSprintIsNsNorthAmerican(const QString& continent, const QString& prefix) {
    return continent == kNaSprintContinent || NsSprintIslandCountries().contains(prefix);
}

}  // namespace

void CNASprint::RegisterContests(ContestPlugInAPI& api) {
    // The first string of a row is the name that the tests on ContestName() look for, so a rename
    // here must be followed there. The two NS rows share NS-SPRINT-CW, and the code tells them
    // apart by that first name.
    RegisterRows(api, {
                          {"SPRINTCW", "NA Sprint CW", "NA-SPRINT-CW", "CW", 2, "Sect", "N/A", "N/A", 2, 2, "2.0"},
                          {"SPRINTSSB", "NA Sprint SSB", "NA-SPRINT-SSB", "SSB", 2, "Sect", "N/A", "N/A", 2, 2, "2.0"},
                          {"SPRINTRTTY", "NA Sprint RTTY", "NA-SPRINT-RTTY", "RTTY", 2, "Sect", "N/A", "N/A", 2, 2, "2.0"},
                          {"SPRINTLADD", "NS with Same-Band Dupes Allowed", "NS-SPRINT-CW", "CW", 2, "Sect", "N/A", "N/A", 2,
                           2, "2.0"},
                          {"SPRINTNS", "NS with No Same-Band Dupes Allowed", "NS-SPRINT-CW", "CW", 2, "Sect", "N/A", "N/A",
                           2, 2, "2.0"},
                      });
}

bool CNASprint::IsSPRINTLADD() const { return ContestName() == QLatin1String("SPRINTLADD"); }

bool CNASprint::IsSprintNsLadd() const {
    const QString name = ContestName();
    return name == QLatin1String("SPRINTNS") || name == QLatin1String("SPRINTLADD");
}

// QsoErrorString looks sections up under the same two names; change them together, or the window
// and the check will disagree.
QString CNASprint::MultWindowType() const {
    return IsSprintNsLadd() ? QStringLiteral("50SDC8P") : QStringLiteral("49S8P");
}

// Converting first forms the product in ScoreValue and not in int. With 150 points and 40 sections
// the score is 150 * 40 = 6000. MultSqlString2 and MultSqlString3 never yield a multiplier, which
// keeps this equal to the score query's m1 * TotalPoints.
ScoreValue CNASprint::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CNASprint::CreateKeysSQLString(Contact&) {
    // Hawaii is no multiplier of the RTTY sprint.
    return IsRTTY() ? QStringLiteral(" and key <> 'HI' ") : QString();
}

QString CNASprint::DupeSqlString(ContactFields& object) {
    if (!IsSPRINTLADD() || object.FieldsKind() != ContactFields::Kind::Contact) return QString();
    const auto last = Api().LastContact();
    // The same call on the same band straight after itself stays under the ordinary dupe check.
    // Otherwise the condition below is false for every row, so no earlier contact can match.
    if (last && last->CallSign() == object.CallSign() && last->Band() == object.Band()) return QString();
    // Any contact in between makes the station new again on the band.
    return QStringLiteral(" and 1 <> 1");
}

bool CNASprint::IsWorkable(ContactFields& contact) {
    ContestPlugInAPI& api = Api();
    if (IsSprintNsLadd()) {
        if (contact.CallSign() == m_workableCall) return m_workableAnswer;
        // Stored as false before the test, so the early return below leaves the right answer
        // beside the call for the next query.
        m_workableAnswer = false;
        m_workableCall = contact.CallSign();
        // Refused only when neither side counts as North American; one of the two is enough.
        if (!NaSprintIsNsNorthAmerican(api.MyContinent(), api.MyCountryPrefix()) &&
            !NaSprintIsNsNorthAmerican(ContinentOf(contact), contact.CountryPrefix()))
            return false;
        m_workableAnswer = true;
        return true;
    }
    if (api.MyContinent() != kNaSprintContinent) return NaSprintIsUSVEKL(contact);
    return true;
}

QString CNASprint::QsoErrorString(Contact& contact) {
    if (contact.FieldsKind() != ContactFields::Kind::Contact) return QString();
    QString result;
    // A section error found below overwrites this text, so a contact with both reports only the
    // section.
    if (contact.NR() == 0) result = QStringLiteral("Missing/Invalid Serial Number");
    const bool ns = IsSprintNsLadd();
    if (NaSprintIsUSVEKL(contact) || (ns && contact.CountryPrefix() == QLatin1String("KH6"))) {
        const QString key = Api().ValidateViaLookup(ns ? QStringLiteral("50SDC8P") : QStringLiteral("49S8P"), contact.Sect());
        if (contact.Sect() != QLatin1String("DX") && key.isEmpty()) result = QStringLiteral("Missing/Invalid Section");
    } else if (contact.Sect() != contact.CountryPrefix()) {
        result = QStringLiteral("Invalid country prefix as section");
    }
    return result;
}

QString CNASprint::MultSqlString(ContactFields& contact) {
    const QString continent = ContinentOf(contact);
    if (IsSprintNsLadd()) {
        if (!NaSprintIsNsNorthAmerican(continent, contact.CountryPrefix())) return kExit;
    } else if (continent != kNaSprintContinent) {
        return kExit;
    }
    auto* worked = dynamic_cast<Contact*>(&contact);
    // Only a logged contact can be checked; a spot is no Contact and passes on its section alone.
    const bool valid = !worked || QsoErrorString(*worked).isEmpty();
    if (contact.Sect().size() < 2 || !valid) return kExit;
    // A station in the USA or Canada that gives "DX" as its location names no section.
    if (contact.Sect() == QLatin1String("DX")) return kExit;
    return RegionEquals(QStringLiteral("Sect"), contact.Sect(), contact);
}

void CNASprint::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // Text already typed is kept, and for the USA, Canada and Alaska the prefix would not tell the
    // state or province.
    if (!sectionField || !sectionField->text().isEmpty() || contact.IsUSVEKL()) return;
    const QString prefix = contact.CountryPrefix();
    sectionField->setText(prefix == QLatin1String("KH6") && IsSprintNsLadd() ? QStringLiteral("HI") : prefix);
}

// mid(3) cuts the three characters of the "001" placeholder and keeps the blank after it: "001 ANN
// MA" leaves " ANN MA" to follow the contact's own serial.
QString CNASprint::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4) + Api().ContestSentExch().mid(3); }

QString CNASprint::RcvdExch(Contact& contact) {
    return Zeros(contact.NR(), 4) + QLatin1Char(' ') + contact.name() + QLatin1Char(' ') + contact.Sect();
}

QString CNASprint::DefaultContestExchange(ContestInstance&) {
    const QString name = gStation ? gStation->name() : QString();
    return QStringLiteral("001 ") + TovoLoggerCommon::TextBefore(name, QStringLiteral(" ")).trimmed().toUpper() +
           QLatin1Char(' ') + Api().MyState();
}

void CNASprint::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 500, RcvNrText 500, NameText 1650, SectionText 600"));
}

void CNASprint::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SentNR 400, NR 400, Name 1400, Sect 500, "
                                     "IsMultiplier1 500, Points 500"));
}
