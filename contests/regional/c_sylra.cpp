/*
 * Scores contacts by the received exchange, 88 or 73, and multiplies the point total by the
 * countries worked. ComputePoints and QsoErrorString compare against the same two constants, so
 * points and validation agree on what a good exchange is. The sent exchange comes from the contest
 * setup, not from the contact.
 */
#include "contests/regional/c_sylra.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

const QString kSylraYl = QStringLiteral("88");
const QString kSylraOm = QStringLiteral("73");

}  // namespace

void CSYLRA::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"SYLRA", "SYLRA", "SYLRA", "BOTH", 3, "CountryPrefix", "N/A", "N/A", 1, 0, "2.0"}});
}

// The match is exact: an empty exchange, or one with a blank around it, scores 0, and
// QsoErrorString rejects it too.
int CSYLRA::ComputePoints(Contact& contact) {
    if (contact.Exchange1() == kSylraYl) return 10;
    if (contact.Exchange1() == kSylraOm) return 2;
    return 0;
}

QString CSYLRA::MultSqlString(ContactFields& object) {
    return LandCountryEquals(object);
}

QString CSYLRA::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }

QString CSYLRA::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CSYLRA::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

QString CSYLRA::QsoErrorString(Contact& contact) {
    const QString sent = Api().ContestSentExch().trimmed();
    if (sent != kSylraYl && sent != kSylraOm)
        return QStringLiteral("Check your SentExch Field in Setup, must be 73 for OM or 88 for YL");
    if (contact.Exchange1() != kSylraYl && contact.Exchange1() != kSylraOm)
        return QStringLiteral("Incorrect Exchange, must be 88 for YL's or 73 for OM's");
    return QString();
}

// Three contacts at 10 and one at 2 make 32 points; with five countries the score is 160, and with
// none it is 0. The second and third multiplier queries are switched off in this class, so the sum
// agrees with the m1 * TotalPoints of ScoreSqlString.
ScoreValue CSYLRA::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CSYLRA::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600"));
}

void CSYLRA::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, IsMultiplier1 500, "
                                     "Exchange1 600, Points 600"));
}
