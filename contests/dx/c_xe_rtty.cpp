/*
 * Rules for an RTTY contest in which the own country and the worked country decide nearly
 * everything. IsMeXE selects the sent exchange, the log columns and the entry boxes, while
 * XeRttyIsMexican sorts contacts for points and multipliers. Exchange1Changed must run before
 * MultSqlString2, since it derives the state in Sect that the second multiplier counts.
 */
#include "contests/dx/c_xe_rtty.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
const QString kXeRttyMexico = QStringLiteral("XE");

bool XeRttyIsMexican(const ContactFields& contact) { return contact.CountryPrefix() == kXeRttyMexico; }
}  // namespace

void CXERTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"XERTTY", "Mexico RTTY Contest", "XE-RTTY", "RTTY", 2, "Countryprefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CXERTTY::IsMeXE() const { return Api().MyCountryPrefix() == kXeRttyMexico; }

QString CXERTTY::SentExch(Contact& contact) {
    const QString sent = Api().ContestSentExch();
    // Outside Mexico the serial number takes the place of the first three characters of the
    // contest exchange, and whatever follows them is kept.
    return IsMeXE() ? sent : Zeros(contact.SentNR(), 4) + sent.mid(3);
}

QString CXERTTY::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 4); }

void CXERTTY::Exchange1Changed(Contact& contact, QLineEdit*) {
    // Reads Exchange1 from the contact, not from the box, so the caller has to store it
    // beforehand. Clearing Sect for other countries keeps an old state from counting after the
    // call is changed.
    contact.SetSect(XeRttyIsMexican(contact)
                        ? DBInterface::ValidateInLookup(kXeRttyMexico, contact.Exchange1(), QString())
                        : QString());
}

int CXERTTY::ComputePoints(Contact& contact) {
    // Tested before the own country, so two Mexican stations get 4 points and not 2.
    if (XeRttyIsMexican(contact)) return 4;
    return Api().IsSameCountry(contact) ? 2 : 3;
}

QString CXERTTY::MultSqlString(ContactFields& contact) {
    // A contact feeds one multiplier at most: its country here, or its state in MultSqlString2 if
    // it is Mexican.
    return XeRttyIsMexican(contact) ? kExit : QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CXERTTY::MultSqlString2(ContactFields& contact) {
    // An abbreviation the list does not hold names no state: nothing to count.
    if (!XeRttyIsMexican(contact) || contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

ScoreValue CXERTTY::ComputeScore(int points, int mult1, int mult2, int) {
    // Operands are converted first, so neither the sum nor the product is formed in int. With 300
    // points, 20 countries and 10 states the score is 9000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
}

QString CXERTTY::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    // A number of any length passes, other text up to three characters. The state list is not
    // consulted here; Exchange1Changed does that.
    if (exchange.isEmpty() || (!IsNumber(exchange) && exchange.size() > 3))
        return QStringLiteral("Missing/Invalid Exchange");
    return QString();
}

void CXERTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500"));
    if (!IsMeXE()) AddColumns(items, QStringLiteral("SentNR 600"));
    AddColumns(items, QStringLiteral("Exchange1 600, IsMultiplier1 500, IsMultiplier2 500, Points 500"));
}

void CXERTTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeXE() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                               : QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, Exchange1Text 700"));
}

QString CXERTTY::FrameText(Contact&) {
    return IsMeXE() ? QStringLiteral("Snt    Rcv       Exch") : QStringLiteral("Snt    Rcv    SentNR     Exch");
}
