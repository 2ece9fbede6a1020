/*
 * Applies the rules of a contest in which at least one side of a contact must be in the
 * Asia-Pacific region and WPX prefixes are the multipliers. A station is inside when its country
 * prefix is listed or its WPX prefix is a district-0 form. IsWorkable and QsoErrorString state the
 * same rule, once as a permission and once as an error, so a change to one has to be made in the
 * other.
 */
#include "contests/regional/c_ap_sprint.h"

#include <QSet>

#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

bool ApSprintIsAsiaPacific(const ContactFields& station) {
    // Either test is enough. The second goes by the WPX prefix, so a district-0 call counts
    // whatever its country prefix is.
    return CAPSprint::IsAPMult(station.CountryPrefix()) || CAPSprint::IsUA0Prefix(station.WPXPrefix());
}

}  // namespace

void CAPSprint::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"APSCW", "Asia Pacific Sprint CW", "AP-Sprint-CW", "CW", 2, "WPXprefix", "N/A", "N/A", 1, 1, "2.0"},
                          {"APSSSB", "Asia Pacific Sprint SSB", "AP-Sprint-SSB", "SSB", 2, "WPXprefix", "N/A", "N/A", 1, 1,
                           "2.0"},
                      });
}

const QStringList& CAPSprint::APCountries() {
    // Christmas Island, the Cocos and the Chatham and Kermadec Islands lie in the region too.
    static const QStringList countries =
        AsiaPacificCountries() + QStringList{"VK9C", "VK9X", "VK9Y", "ZL7", "ZL8"};
    return countries;
}

bool CAPSprint::IsAPMult(const QString& prefix) {
    // Built on first use, then only read. Holding both spellings of a country lets callers pass
    // either without converting it.
    static const QSet<QString> spelled = [] {
        QSet<QString> set;
        for (const QString& p : APCountries()) {
            set.insert(p);
            set.insert(CountryFileSpelling(p));
        }
        return set;
    }();
    // A station without a country prefix is never in the region by this test.
    return !prefix.isEmpty() && spelled.contains(prefix);
}

bool CAPSprint::IsUA0Prefix(const QString& prefix) {
    // Eleven fixed forms and the 26 from RA0 to RZ0 make 37 entries. UA9 and RA9 are not among
    // them.
    static const QSet<QString> district0 = [] {
        QSet<QString> set = {"UA0", "UB0", "UC0", "UD0", "UE0", "UF0", "UG0", "UH0", "UI0", "U0", "R0"};
        for (char letter = 'A'; letter <= 'Z'; ++letter) set.insert(QStringLiteral("R") + QLatin1Char(letter) + QLatin1Char('0'));
        return set;
    }();
    return district0.contains(prefix);
}

bool CAPSprint::IsMeAsiaPacific() const {
    ContestPlugInAPI& api = Api();
    // The own WPX prefix is worked out from the call, where ApSprintIsAsiaPacific reads it from
    // the station's fields. Both need the same pair of tests, or the two sides would be judged
    // differently.
    return IsAPMult(api.MyCountryPrefix()) || IsUA0Prefix(TovoLoggerCommon::WPXPrefix(api.MyCall()));
}

ScoreValue CAPSprint::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // ScoreSqlString multiplies by m1 alone, so the two agree while mult2 and mult3 are 0: 200
    // points and 80 prefixes give 16000 in both.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// The contact does not matter here: one that breaks the region rule is reported by QsoErrorString,
// not scored lower.
int CAPSprint::ComputePoints(Contact&) { return Api().ContestPointsPerContact(); }

bool CAPSprint::IsWorkable(ContactFields& object) { return IsMeAsiaPacific() || ApSprintIsAsiaPacific(object); }

QString CAPSprint::QsoErrorString(Contact& contact) {
    if (!IsMeAsiaPacific() && !ApSprintIsAsiaPacific(contact)) return QStringLiteral("Non Asia-Pacific Station!");
    // NR 0 stands for no number, so a received 000 is refused too. The region is tested first and
    // its message wins when both fail.
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number!");
    return QString();
}

QString CAPSprint::MultSqlString(ContactFields& object) { return Equals(QStringLiteral("WPXPrefix"), object.WPXPrefix()); }

QString CAPSprint::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString CAPSprint::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

void CAPSprint::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, SntNrText 700, RCVText 450, RcvNrText 700"));
}

void CAPSprint::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 600, NR 600, WPXPrefix 600, "
                                     "IsMultiplier1 500, Points 500"));
}
