/*
 * Applies rules that turn on two separate questions. Whether the own station is German decides the
 * points, the multiplier and who may be worked; whether the sent exchange is a number decides the
 * columns and the printed lines. The received exchange is kept in Exchange1, and QsoErrorString
 * derives the district from it into Sect. MultSqlString and the print line then read Sect, so the
 * check has to run for a German contact before its stored district can be relied on.
 */
#include "contests/dx/c_wag.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contests/dx/darc_contests.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kWagGermany = QStringLiteral("DL");
const QString kWagNoDok = QStringLiteral("NM");
}  // namespace

void CWAG::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"WAG", "WAG", "WAG", "BOTH", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CWAG::IsMeDL() { return Api().MyCountryPrefix() == kWagGermany; }

QString CWAG::SentExchange() {
    // With no station or no current log the result is an empty string, so callers need no null
    // check.
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SentExchange() : QString();
}

// Looks at what is sent, not at the country: an exchange of "001" selects the layouts with a
// serial number, a DOK those without.
bool CWAG::IsSendingDOK() { return !IsNumber(SentExchange()); }

QString CWAG::DefaultContestExchange(ContestInstance&) {
    // Left unchanged as the sent exchange, "DOK" is no number and selects the DOK layouts, while
    // "001" selects the serial ones.
    return IsMeDL() ? QStringLiteral("DOK") : QStringLiteral("001");
}

QString CWAG::ScoreSummaryMultNames() { return IsMeDL() ? QStringLiteral("DXC") : QStringLiteral("Dst"); }

bool CWAG::IsWorkable(ContactFields& contact) { return IsMeDL() || RulesKit::LandCountryPrefix(contact) == kWagGermany; }

void CWAG::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

QString CWAG::FrameText(Contact&) {
    if (IsSendingDOK()) return QStringLiteral("Snt        Rcv        Nr/DOK ");
    return QStringLiteral("Snt        Rcv       SentNR    DOK");
}

int CWAG::ComputePoints(Contact& contact) {
    // A flat 3 is enough outside Germany, because IsWorkable leaves only German stations to work.
    if (!IsMeDL()) return 3;
    // Must come before the continent test: a German station is on the same continent too and would
    // get 3 instead of 1.
    if (RulesKit::LandCountryPrefix(contact) == kWagGermany) return 1;
    return Api().IsSameContinent(contact) ? 3 : 5;
}

QString CWAG::MultSqlString(ContactFields& contact) {
    if (IsMeDL()) return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    // "NM" stands for no district. Sect is emptied so that a district from an earlier exchange
    // isn't counted, and the empty condition asks for no multiplier.
    if (contact.Exchange1() == kWagNoDok) {
        contact.SetSect(QString());
        return QString();
    }
    // While typing, the check may not have filled Sect yet; the district is then worked out from
    // the exchange for this query only and not stored.
    if (contact.Sect().isEmpty()) {
        const QString district = DarcContests::DokDistrict(contact.Exchange1());
        return district.isEmpty() ? QString() : Equals(QStringLiteral("Sect"), district);
    }
    // A stored district takes precedence over the exchange. After Exchange1 changes,
    // QsoErrorString has to run again to bring Sect up to date.
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

// A refusal reaches the status bar through the entry window, which shows every refusal there;
// written there beforehand as well, it would read as the operator's second Enter on the same
// refusal and bring up the "log it anyway" question at the first. Only the warning on a
// contact that is logged is written here.
QString CWAG::QsoErrorString(Contact& contact) {
    if (contact.CountryPrefix() == kWagGermany) {
        const QString exchange = contact.Exchange1();
        // A German station that gives a number is logged with a warning only. This returns before
        // Sect is touched.
        if (IsNumber(exchange)) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("DL station sending a number, not a DOK"), false, false);
            return QString();
        }
        if (exchange == kWagNoDok) return QString();
        // Stored before the checks below, so Sect follows the exchange even when the contact is
        // refused.
        contact.SetSect(DarcContests::DokDistrict(exchange));
        // A single letter may name a valid district but is no complete DOK, so length is tested
        // before the district.
        if (exchange.size() < 2) return QStringLiteral("Minimum length DOK = 2");
        if (DarcContests::IsKnownDistrict(contact.Sect())) return QString();
        return QStringLiteral("Missing/Invalid DOK ");
    }
    // From here on the other station is not German: a German operator needs a serial number from
    // it, and anyone else may not work it at all.
    if (IsMeDL()) return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Not a number");
    return QStringLiteral("Only DL stations allowed.");
}

void CWAG::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only German stations have a DOK to look up, and the field pointer may be null.
    if (contact.CountryPrefix() != kWagGermany || !exchangeField) return;
    // A DOK found in the log replaces whatever was typed.
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!logged.isEmpty()) exchangeField->setText(logged);
}

void CWAG::LogInfo(LogItems& items) {
    // Whoever sends a DOK has no serial number to show and sees the country; the other list has
    // SentNR and the district in Sect.
    if (IsSendingDOK())
        AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 800, "
                                         "CountryPrefix 500, IsMultiplier1 400, Points 500"));
    else
        AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, RCV 500, "
                                         "Exchange1 700, Sect 400, IsMultiplier1 400, Points 500"));
}

void CWAG::EntryWindowInfo(LogItems& items) {
    if (IsSendingDOK())
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 800"));
    else
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SntNrText 600, Exchange1Text 800"));
}

QString CWAG::CabrilloString(Contact& contact) {
    using P = ContestPlugInAPI;
    QString line = P::CallPad(Api().MyCall(), 13) + P::StrPad(contact.SNT(), 3);
    // DOK and serial number share a slot of four: serial 7 becomes "007" plus a blank, and 1234
    // fills it.
    line += IsSendingDOK() ? P::StrPad(Api().ContestSentExch(), 4) : P::StrPad(Zeros(contact.SentNR(), 3), 4);
    line += P::CallPad(contact.CallSign(), 13) + P::StrPad(contact.RCV(), 3) + P::StrPad(contact.Exchange1(), 6);
    return line + DarcContests::CabrilloTransmitter(Api(), contact);
}

QString CWAG::GenericPrintString(Contact& contact) {
    QString line = DarcContests::PrintLineHead(contact);
    line += RightIn(contact.SNT().left(3), 4);
    // A DOK takes a blank and six characters, longer text being cut. Serials take five in either
    // branch: 7 gives two blanks and "007", 1234 gives one blank and "1234", so the call that
    // follows stays in its column.
    if (IsSendingDOK())
        line += QLatin1Char(' ') + SentExchange().leftJustified(6, QLatin1Char(' '), true);
    else if (contact.SentNR() < 1000)
        line += QStringLiteral("  ") + Zeros(contact.SentNR(), 3);
    else
        line += QLatin1Char(' ') + Zeros(contact.SentNR(), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    // The final cut keeps the last six characters of a longer exchange, so the columns after it
    // don't shift.
    line += RightIn(ZerosText(contact.Exchange1(), 3), 6).right(6);
    // Filled only when the contact counted as a multiplier; otherwise six blanks hold the place
    // before the points.
    const QString mult = contact.IsMultiplier1() ? (IsMeDL() ? contact.CountryPrefix() : contact.Sect()) : QString();
    line += QLatin1Char(' ') + mult.leftJustified(6);
    return line + QLatin1Char(' ') + QString::number(contact.Points());
}
