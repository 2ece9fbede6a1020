/*
 * Splits the received exchange, a code with one power letter at its end, and scores by the code
 * alone. Exchange1 keeps the whole text for the log, Cabrillo and printed lines, while Sect holds
 * the code and is the multiplier key. SpacePressed can set Sect early; QsoErrorString sets it
 * again once the code is found in the lookup. MultSqlString only reads Sect, so one of the two has
 * to run before a contact can count as a multiplier.
 */
#include "contests/regional/c_ja_domestic.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// The match is exact, including the small letters after the stroke in "JD/m" and "JD/o".
bool JaDomesticIsJapanese(const QString& countryPrefix) {
    return countryPrefix == QLatin1String("JA") || countryPrefix == QLatin1String("JD/m") ||
           countryPrefix == QLatin1String("JD/o");
}

// Knows capitals only, so callers convert the text first. An empty text has no power letter.
bool JaDomesticIsPowerLetter(const QString& text) {
    return text.endsWith(QLatin1Char('H')) || text.endsWith(QLatin1Char('M')) || text.endsWith(QLatin1Char('L')) ||
           text.endsWith(QLatin1Char('P'));
}

}  // namespace

void CJADOMESTIC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"JADOMESTIC", "JA DOMESTIC", "JA-DOMESTIC", "Both", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CJADOMESTIC::IsWorkable(ContactFields& object) { return JaDomesticIsJapanese(RulesKit::LandCountryPrefix(object)); }

QString CJADOMESTIC::MultSqlString(ContactFields& object) {
    // Sect stays empty until a code has been split off, and an empty key would match other rows
    // without a code.
    if (object.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), object.Sect());
}

QString CJADOMESTIC::SentExch(Contact&) { return Api().ContestSentExch(); }
// Gives the code without its power letter; the Cabrillo and printed lines take Exchange1, which
// still has it.
QString CJADOMESTIC::RcvdExch(Contact& contact) { return contact.Sect(); }

void CJADOMESTIC::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    // A press on an empty box only fills it, first from the log and then from the call history.
    // Sect is set by a press on a box that already holds text.
    if (exchangeField->text().isEmpty()) {
        FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
        // Only a box the log left empty takes the call history's code.
        PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
    } else {
        const QString text = exchangeField->text().trimmed();
        // Drops the last character whatever it is: "101H" gives "101". A single character leaves
        // Sect empty, so MultSqlString finds no key.
        contact.SetSect(text.left(text.size() - 1));
    }
}

// The stations are checked before the exchange, so a contact with the wrong country is reported as
// such and not as a bad code.
QString CJADOMESTIC::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1().trimmed();
    if (exchange.isEmpty()) return QString();
    if (!JaDomesticIsJapanese(Api().MyCountryPrefix())) return QStringLiteral("Only for JA stations");
    if (!JaDomesticIsJapanese(contact.CountryPrefix())) return QStringLiteral("Not a JA station");
    // The letter is demanded only if the own sent exchange ends in one. With "10H" sent, a
    // received "101" is refused here.
    if (JaDomesticIsPowerLetter(Api().ContestSentExch().trimmed().toUpper()) && !JaDomesticIsPowerLetter(exchange.toUpper()))
        return QStringLiteral("Letter must be H, M, L or P");
    const QString code = exchange.left(exchange.size() - 1);
    // The empty test comes first, so an exchange of one letter is refused without a lookup.
    if (code.isEmpty() || Api().ValidateViaLookup(QStringLiteral("JA"), code).isEmpty())
        return QStringLiteral("Missing/Invalid Section");
    // Written only after the lookup has found the code, so a refused contact does not get its code
    // from here.
    contact.SetSect(code);
    return QString();
}

void CJADOMESTIC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 900"));
}

void CJADOMESTIC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 400, Points 500"));
}

QString CJADOMESTIC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(api.ContestSentExch().trimmed().toUpper(), 8) +
                   ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
                   ContestPlugInAPI::StrPad(contact.Exchange1(), 8);
    // Just these two categories add a transmitter number; lines of other logs end after the
    // received exchange.
    if (api.IsMultiMulti())
        text += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (api.IsMultiTwo())
        text += QString::number(contact.Run1Run2());
    return text;
}

QString CJADOMESTIC::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq   Mode MyCall       Snt Exch   Call            Rcvd Exch     Mult   Pts");
}

QString CJADOMESTIC::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // Without a station object the own call is left empty instead of being read through a null
    // pointer.
    const QString myCall = gStation ? gStation->MyCall() : QString();
    const QString sent = Api().ContestSentExch();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QLatin1Char(' ') + LeftIn(myCall, 12) + RightIn(contact.SNT().left(3), 4);
    // Eight blanks stand for the two separators and the six-character exchange, which keeps the
    // later columns in place.
    line += sent.isEmpty() ? QString(8, QLatin1Char(' ')) : QStringLiteral("  ") + LeftIn(sent.trimmed(), 6);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("   ") + LeftIn(contact.Exchange1(), 6);
    // The code appears a second time only when it counted as a new multiplier; six blanks hold the
    // column otherwise.
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? LeftIn(contact.Sect(), 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
