/*
 * Scores and logs a contest whose received exchange is a report, a class letter kept in MiscText
 * and a QTH kept in Exchange1. Typed text passes through Exchange1Changed, and SpacePressed can
 * prefill the QTH box. QsoErrorString then judges the contact, and both the points and the three
 * multiplier conditions depend on its verdict. The multiplier and dupe methods return SQL
 * conditions or kExit, while ComputeScore weighs the resulting counts. The remaining methods lay
 * out the exchange for the log, the entry window and Cabrillo.
 */
#include "contests/regional/c_arrl_sru.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/startup_settings.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"
#include "logdb/packet_spot.h"

using namespace RulesKit;

namespace {

// Lookup key for valid QTH entries; MultWindowType in the header returns the same text, so change
// both together.
const QString kArrlSruStates = QStringLiteral("50S13P");

// Splits modes into the two groups used for points and dupes. The "SB" ending covers USB and LSB;
// whatever is not matched here counts as CW or digital.
bool ArrlSruIsPhone(const QString& mode) {
    return mode == QLatin1String("AM") || mode == QLatin1String("FM") || mode.endsWith(QLatin1String("SB"));
}

// The object has been worked before under the contest's dupe rule.
bool ArrlSruIsDupe(ContactFields& object) {
    // The object may be a logged contact or a packet spot, each with its own IsDupe; any other
    // kind is reported as not worked.
    if (auto* contact = dynamic_cast<Contact*>(&object)) return contact->IsDupe();
    if (auto* spot = dynamic_cast<PacketSpot*>(&object)) return spot->IsDupe();
    return false;
}

// A missing or wrong exchange: every error of this contest names the exchange.
bool ArrlSruBadExchange(cArrlSru& rules, ContactFields& object) {
    auto* contact = dynamic_cast<Contact*>(&object);
    // Only a contact has an exchange to judge, so a spot is never bad here and can still be tested
    // as a multiplier.
    return contact && rules.QsoErrorString(*contact).contains(QLatin1String("Exchange"));
}

}  // namespace

void cArrlSru::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ARRL-SCR", "ARRL School RoundUp", "ARRL-SCR", "Both", 1, "Sect", "Mul", "N/A", 2, 1, "3.0"}});
}

QDateTime cArrlSru::StartOfContest(const QDateTime& date) {
    // Any day of the week leads back to its Monday: a Wednesday gives the Monday two days earlier,
    // a Sunday the one six days earlier.
    return WeekdayOnOrBefore(date, Qt::Monday).addSecs(12 * 3600 + 59 * 60);
}

QDateTime cArrlSru::EndOfContest(const QDateTime& date) {
    return StartOfContest(date).addSecs(4 * 86400 + 10 * 3600);
}

ScoreValue cArrlSru::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // With 40 points, 10 QTHs, 3 clubs and 2 schools this gives (10 + 6 + 10) * 40 = 1040.
    // ScoreSqlString holds the same weights for the database and must stay in step.
    return (ScoreValue(mult1) + 2 * ScoreValue(mult2) + 5 * ScoreValue(mult3)) * ScoreValue(points);
}

// Each message must contain "Exchange" with a capital E: ComputePoints and ArrlSruBadExchange
// search for that word, so an error without it would still earn points and multipliers.
QString cArrlSru::QsoErrorString(Contact& contact) {
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid QTH Exchange");
    const QString schoolClass = contact.MiscText();
    if (schoolClass.isEmpty()) return QStringLiteral("Missing Class Exchange");
    if (schoolClass != QLatin1String("I") && schoolClass != QLatin1String("C") && schoolClass != QLatin1String("S"))
        return QStringLiteral("Invalid Class Exchange");
    return QString();
}

int cArrlSru::ComputePoints(Contact& contact) {
    if (QsoErrorString(contact).contains(QLatin1String("Exchange"))) return 0;
    return ArrlSruIsPhone(contact.Mode()) ? 1 : 2;
}

// The condition limits the search for an earlier contact to the mode group of this one, so a call
// worked on phone can be worked again on CW. Objects other than contacts add no condition.
QString cArrlSru::DupeSqlString(ContactFields& object) {
    if (object.FieldsKind() != ContactFields::Kind::Contact) return QString();
    if (ArrlSruIsPhone(object.Mode()))
        return QStringLiteral(" and (Mode = 'USB' or Mode = 'LSB' or Mode = 'FM' or Mode = 'AM')");
    return QStringLiteral(" and (Mode = 'CW' or Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')");
}

QString cArrlSru::MultSqlString(ContactFields& object) {
    if (ArrlSruIsDupe(object) || ArrlSruBadExchange(*this, object)) return kExit;
    // The country is part of the key, so the same QTH text under two country prefixes gives two
    // multipliers.
    return Equals(QStringLiteral("Exchange1"), object.Exchange1()) + QStringLiteral(" and ") +
           Equals(QStringLiteral("CountryPrefix"), object.CountryPrefix());
}

// Shared by the club and school multipliers. The condition has no mode test, so a club worked on
// phone and again on CW matches its earlier row although both contacts earn points.
QString cArrlSru::ClassCondition(ContactFields& object, const QString& schoolClass) {
    if (ArrlSruBadExchange(*this, object) || ArrlSruIsDupe(object) || object.MiscText() != schoolClass) return kExit;
    return Equals(QStringLiteral("Call"), object.CallSign()) + QStringLiteral(" and ") +
           Equals(QStringLiteral("MiscText"), schoolClass);
}

QString cArrlSru::MultSqlString2(ContactFields& object) { return ClassCondition(object, QStringLiteral("C")); }
QString cArrlSru::MultSqlString3(ContactFields& object) { return ClassCondition(object, QStringLiteral("S")); }

QString cArrlSru::SentExch(Contact& contact) {
    // Only a sent exchange containing "001" takes the serial number; the default exchange, a class
    // and a state, goes out unchanged.
    return Api().ContestSentExch().replace(QStringLiteral("001"), Zeros(contact.SentNR(), 3));
}

QString cArrlSru::RcvdExch(Contact& contact) {
    // Fixed columns of 4, 2 and 4 characters, longer values being cut: 599, C and CT become "599 C
    // CT  ".
    return contact.RCV().leftJustified(4, QLatin1Char(' '), true) + contact.MiscText().leftJustified(2, QLatin1Char(' '), true) +
           contact.Exchange1().leftJustified(4, QLatin1Char(' '), true);
}

QString cArrlSru::FrameText(Contact&) {
    return QStringLiteral("Snt    Rcv") + QStringLiteral("  I,C,S   ") + QStringLiteral("     QTH-Exch");
}

// Class first and QTH last is the order CabrilloString relies on when it picks the first and last
// words.
QString cArrlSru::DefaultContestExchange(ContestInstance&) { return QStringLiteral("I ") + Api().MyState(); }

QString cArrlSru::SpecialInstructions() {
    return QStringLiteral("Note: This contest does not follow the Cabrillo 3.0 format. \r\n"
                          "Manual editing of the Cabrillo header will be required.");
}

QString cArrlSru::GenericPrintStringHeader() {
    return QStringLiteral("Freq  Md Date       Time MyCall        Exch       Call          Exch             Pt Comment");
}

void cArrlSru::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    // Sect is cleared first so that an entry that no longer validates leaves no old section
    // behind.
    contact.SetSect(QString());
    const QString prefix = contact.CountryPrefix();
    // Other countries have no state to look up, so their text is not validated. A call with a
    // slash is still checked, whatever its prefix.
    if (!contact.CallSign().contains(QLatin1Char('/')) && !contact.IsUSVE() && prefix != QLatin1String("KH6") &&
        prefix != QLatin1String("KL"))
        return;
    const QString key = DBInterface::ValidateInLookup(kArrlSruStates, BoxText(exchangeField));
    contact.SetSect(key);
    // Exchange1 is replaced only by a key the lookup accepted; otherwise it keeps its value.
    if (!key.isEmpty()) contact.SetExchange1(key);
}

// Fills an empty QTH box from the most direct source available: call prefix, country, fixed state,
// then call history. Text already typed is never overwritten.
void cArrlSru::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString prefix = contact.CountryPrefix();
    if (contact.IsVE() && FillIfEmpty(exchangeField, DBInterface::ValidateInLookup(kArrlSruStates, contact.WPXPrefix())))
        return;
    // A call with a slash gets no country prefix, since its QTH may differ from what the prefix
    // suggests.
    if (!contact.IsUSVE() && prefix != QLatin1String("KH6") && prefix != QLatin1String("KL") &&
        !contact.CallSign().contains(QLatin1Char('/'))) {
        if (FillIfEmpty(exchangeField, prefix)) return;
    }
    if (prefix == QLatin1String("KL") && FillIfEmpty(exchangeField, QStringLiteral("AK"))) return;
    if (prefix == QLatin1String("KH6") && FillIfEmpty(exchangeField, QStringLiteral("HI"))) return;
    // Reached by US calls and by Canadian ones whose prefix gave nothing; a state from the history
    // is used only if the lookup knows it.
    if (gIsCallHistoryLookup && contact.IsUSVE()) {
        const auto history = contact.CallHist();
        if (history && history->CallHistoryValid() && !history->State().isEmpty() &&
            !DBInterface::ValidateInLookup(kArrlSruStates, history->State()).isEmpty())
            FillIfEmpty(exchangeField, history->State());
    }
}

QString cArrlSru::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(ExchangeFirstWord(sent), 1) + ContestPlugInAPI::StrPad(ExchangeLastWord(sent), 4) +
                   ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(RcvdExch(contact), 9);
    if (text.isEmpty()) return text;
    // Only multi-transmitter entries get a closing transmitter number: the networked computer for
    // multi-multi, the run field for multi-one or multi-two.
    if (api.IsMultiMulti())
        text += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (api.IsMultiOneOrTwo())
        text += QString::number(contact.Run1Run2());
    return text;
}

void cArrlSru::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, MiscText 600, Exchange1Text 900"));
}

void cArrlSru::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Mode 600, MiscText 500, "
                                     "Exchange1 600, IsMultiplier1 500, IsMultiplier2 500, IsMultiplier3 500, Points 600"));
}
