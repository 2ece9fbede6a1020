/*
 * Runs a contest in which the exchange set up for the log, 73 or 88, decides which received
 * exchanges are accepted. The sent exchange comes from the contest setup and not from the contact,
 * points are one fixed value per contact, and QsoErrorString weighs the two exchanges against each
 * other.
 */
#include "contests/regional/c_rus_ylom.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CRusYLOM::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RUSYLOM", "RUSSIAN YL OM", "RUSSIAN-YL-OM", "BOTH", 3, "N/A", "N/A", "N/A", 1, 0, "2.0"}});
}

int CRusYLOM::ComputePoints(Contact&) { return Api().ContestPointsPerContact(); }

QString CRusYLOM::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }

QString CRusYLOM::RcvdExch(Contact& contact) { return contact.Exchange1(); }

// The box always shows what this station sent last time, and is cleared for a station not
// worked before: a man's and a woman's exchange differ, so a guess would log the wrong one.
void CRusYLOM::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

// An empty result means the contact is valid. Sending 88 accepts 73 or 88; sending 73 accepts only
// 88, and a received 73 then gets its own message. Any other sent value is reported as a setup
// error, whatever was received. Both sides are trimmed first, so stray blanks do not matter.
QString CRusYLOM::QsoErrorString(Contact& contact) {
    static const QString kBadExchange = QStringLiteral("Incorrect Exchange, must be 88 for YL's or 73 for OM's");
    const QString sent = Api().ContestSentExch().trimmed();
    const QString received = contact.Exchange1().trimmed();
    const bool receivedValid = received == QLatin1String("88") || received == QLatin1String("73");
    if (sent == QLatin1String("88")) return receivedValid ? QString() : kBadExchange;
    if (sent != QLatin1String("73")) return QStringLiteral("Check your SentExch Field in Setup, must be 73 for OM or 88 for YL");
    if (received == QLatin1String("88")) return QString();
    if (received == QLatin1String("73")) return QStringLiteral("You must work YL's only");
    return kBadExchange;
}

void CRusYLOM::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600")); }

void CRusYLOM::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600"));
}
