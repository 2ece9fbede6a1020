/*
 * Holds the rules of several club contests in four classes, with small helpers for splitting the
 * sent exchange and judging a station's location. Each class prefills with the space bar, checks
 * in QsoErrorString and returns multiplier conditions, or kExit for a contact that cannot count.
 * The classes differ in where they keep the received exchange: Exchange1 can be a member number, a
 * country or a state. CCWOPS serves three contests at once and branches on the active one.
 */
#include "contests/regional/c_cw_clubs.h"

#include <QLineEdit>
#include <algorithm>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "core/mode.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/database.h"
#include "logdb/dupe_mult_queries.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kCwClubsStates = QStringLiteral("50S13P");

QString CwClubsPad(const QString& text, int width) { return ContestPlugInAPI::StrPad(text, width); }

// The last word of a sent exchange of more than one word, else "".
QString CwClubsSecondWord(const QString& sent) {
    // Trimmed first, so a blank after a single word does not make it look like two: "ANNA " gives
    // "", "ANNA 1234" gives "1234".
    const QString t = sent.trimmed();
    return t.contains(QLatin1Char(' ')) ? ExchangeLastWord(t) : QString();
}

// The number the log's category writes after a QSO line: the networked computer in a
// multi-multi log, the run in a multi-two log.
QString CwClubsTransmitter(ContestPlugInAPI& api, Contact& contact) {
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) return VB::NumberText(contact.ContactNetworkedCompNr());
    if (category == QLatin1String("MULTI-TWO")) return QString::number(contact.Run1Run2());
    return QString();
}

// A station outside the USA and Canada whose country is neither Hawaii nor Alaska: it gives
// its country prefix as location.
bool CwClubsGivesCountry(Contact& contact) {
    // KH6 and KL are left out because CCWOPS::SpacePressed gives them the states HI and AK.
    const QString prefix = contact.CountryPrefix();
    return !contact.IsUSVE() && prefix != QLatin1String("KH6") && prefix != QLatin1String("KL");
}

bool CwClubsIsPhone(const QString& mode) { return TovoLoggerCommon::ModeKind(mode) == TovoLoggerCommon::kPhoneKind; }

}  // namespace

// ---- CWops ---------------------------------------------------------------------------------

void CCWOPS::RegisterContests(ContestPlugInAPI& api) {
    // The three contests share this class, so code outside the IsCWOPSOPEN, IsFOCBWQP and IsRST
    // branches acts on all of them.
    RegisterRows(api, {
                          {"CWOPS", "CWOPS", "CW-Ops", "CW", 2, "Sect", "N/A", "N/A", 1, 1, nullptr},
                          {"CWOPSOPEN", "CWOPSOPEN", "CWOPS-Open", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "3.0"},
                          {"FOCBWQP", "FOCBWQP", "FOC-BWQP", "CW", 2, "Sect", "N/A", "N/A", 1, 1, nullptr},
                      });
}

QString CCWOPS::MultSqlString(ContactFields& contact) { return Equals(QStringLiteral("Call"), contact.CallSign()); }

ScoreValue CCWOPS::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CCWOPS::FrameText(Contact&) {
    // The headings follow the order in which EntryWindowInfo adds its boxes: reports, serial
    // numbers, name, exchange. A change in one needs the other.
    QString text = IsRST() ? QStringLiteral("Snt    Rcv") : QString();
    text += IsCWOPSOPEN() ? QStringLiteral("  SentNR       RcvNr      Name") : QStringLiteral(" Name      Exch");
    return text;
}

QString CCWOPS::DefaultContestExchange(ContestInstance& log) {
    // The contest is asked of the log passed in, not of IsCWOPSOPEN. The name comes last for
    // CWOPSOPEN and first otherwise; CabrilloString and GenericPrintString pick the words by that
    // position, so the order must stay.
    return log.ContestName() == QLatin1String("CWOPSOPEN") ? QStringLiteral("001 Name") : QStringLiteral("Name Exch");
}

QString CCWOPS::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CCWOPS::RcvdExch(Contact& contact) {
    // CabrilloString prints this text as its received exchange, so a changed width or order here
    // also changes the Cabrillo log. The report is cut to four characters and then filled up to
    // four.
    QString text = IsRST() ? contact.RCV().left(4).leftJustified(4, QLatin1Char(' ')) : QString();
    if (IsCWOPSOPEN())
        text += CwClubsPad(QString::number(contact.NR()), 5) + CwClubsPad(contact.name(), 10);
    else
        text += CwClubsPad(contact.name(), 10) + CwClubsPad(contact.Exchange1(), 5);
    return text;
}

void CCWOPS::EntryWindowInfo(LogItems& items) {
    if (IsRST()) AddColumns(items, QStringLiteral("SNTText 500, RCVText 500"));
    if (IsCWOPSOPEN()) AddColumns(items, QStringLiteral("SntNrText 500, RcvNrText 500"));
    AddColumns(items, QStringLiteral("NameText 1000"));
    if (!IsCWOPSOPEN()) AddColumns(items, QStringLiteral("Exchange1Text 700"));
}

void CCWOPS::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500"));
    if (IsFOCBWQP()) AddColumns(items, QStringLiteral("SNT 500, RCV 500"));
    if (IsCWOPSOPEN()) AddColumns(items, QStringLiteral("SentNR 500, NR 500"));
    AddColumns(items, QStringLiteral("Name 1200"));
    if (!IsCWOPSOPEN()) AddColumns(items, QStringLiteral("Exchange1 700"));
    AddColumns(items, QStringLiteral("IsMultiplier1 400, Points 600"));
}

// The last argument of the weekday call is a part of a day: 0.375 * 24 = 9 hours. FOCBWQP takes
// the weekend start instead.
QDateTime CCWOPS::StartOfContest(const QDateTime& date) {
    if (IsFOCBWQP()) return WeekendStart(date);
    // The weekly test: the Wednesday on or before the date, 09:00 UTC.
    return WeekdayOnOrBefore(date, Qt::Wednesday, 0.375);
}

QString CCWOPS::QsoErrorString(Contact& contact) {
    const QString name = contact.name();
    const QString exchange = contact.Exchange1();
    if (name.isEmpty()) return QStringLiteral("Missing Exchange");
    if (IsNumber(name)) return QStringLiteral("Invalid Exchange");
    if (IsFOCBWQP()) {
        // The member number may be left out, but what is given must be one.
        if (!exchange.isEmpty() && !IsNumber(exchange)) return QStringLiteral("Invalid Exchange");
        return QString();
    }
    if (IsCWOPSOPEN()) return contact.NR() < 1 ? QStringLiteral("Missing/Invalid Serial #") : QString();
    if (exchange.isEmpty()) return QStringLiteral("Missing Exchange");
    if (IsNumber(exchange)) return QString();
    // Text from a station abroad must be its country prefix: with prefix DL, "DL" passes and "GER"
    // is refused with a hint. For the USA, Canada, KH6 and KL the text is accepted as it is.
    if (CwClubsGivesCountry(contact) && exchange != contact.CountryPrefix())
        return QStringLiteral("Invalid Exchange, log with country prefix: ") + contact.CountryPrefix();
    return QString();
}

void CCWOPS::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // CWOPSOPEN has no exchange box, and a FOCBWQP member number cannot be told from the call.
    if (IsCWOPSOPEN() || IsFOCBWQP()) return;
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    // The first source that fills the box ends the search: call history, the province from a
    // Canadian prefix, the country prefix, then the two states. A station in the USA without
    // history stays empty, as its call does not tell the state.
    if (PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.State().trimmed(); })) return;
    if (contact.IsVE() && FillIfEmpty(exchangeField, DBInterface::ValidateInLookup(kCwClubsStates, contact.WPXPrefix())))
        return;
    const QString prefix = contact.CountryPrefix();
    if (CwClubsGivesCountry(contact) && FillIfEmpty(exchangeField, prefix)) return;
    if (prefix == QLatin1String("KH6")) FillIfEmpty(exchangeField, QStringLiteral("HI"));
    else if (prefix == QLatin1String("KL")) FillIfEmpty(exchangeField, QStringLiteral("AK"));
}

QString CCWOPS::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 15);
    if (IsCWOPSOPEN()) {
        text += CwClubsPad(QString::number(contact.SentNR()), 5) + CwClubsPad(ExchangeLastWord(sent), 10);
    } else {
        if (IsFOCBWQP()) text += CwClubsPad(contact.SNT(), 3);
        // CwClubsSecondWord is used rather than ExchangeLastWord, so that an exchange of one word
        // leaves the second column blank and does not print the name twice.
        text += CwClubsPad(ExchangeFirstWord(sent), 12) + CwClubsPad(CwClubsSecondWord(sent), 5);
    }
    text += ContestPlugInAPI::CallPad(contact.CallSign(), 15) + CwClubsPad(RcvdExch(contact), 20);
    return text + CwClubsTransmitter(api, contact);
}

QString CCWOPS::GenericPrintStringHeader() {
    return QStringLiteral(
        "Date     Time   Freq   Mode  MyCall           ----- Sent Exch -----  Call             ----- Rcvd Exch -----");
}

QString CCWOPS::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    const QDateTime ts = contact.Timestamp().toUTC();
    const bool open = IsCWOPSOPEN(), rst = IsFOCBWQP();
    QString line = CwClubsPad(ts.toString(QStringLiteral("yyyyMMdd")), 8) + CwClubsPad(ts.toString(QStringLiteral("HHmm")), 4) +
                   RightIn(VB::FormatFixed(contact.Freq(), 1), 8) + RightIn(contact.Mode(), 4) + QStringLiteral("   ") +
                   ContestPlugInAPI::CallPad(api.MyCall(), 15);
    // Blanks take the place of the report, so the columns after it do not move to the left in
    // contests without one.
    line += rst ? CwClubsPad(contact.SNT(), 4) : QStringLiteral("     ");
    line += open ? CwClubsPad(QString::number(contact.SentNR()), 5) : CwClubsPad(ExchangeFirstWord(sent), 12);
    // Both layouts take the same room, 5 + 12 for serial and name or 12 + 5 for name and exchange,
    // so the call starts at the same place.
    line += CwClubsPad(CwClubsSecondWord(sent), open ? 12 : 5);
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 15);
    line += rst ? CwClubsPad(contact.RCV(), 4) : QStringLiteral("     ");
    if (open) line += CwClubsPad(QString::number(contact.NR()), 6);
    line += CwClubsPad(contact.name(), 12);
    if (!open) line += CwClubsPad(contact.Exchange1(), 5);
    return line;
}

// ---- FOC marathon --------------------------------------------------------------------------

void CFOC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"FOCCW", "FOC", "FOC", "CW", 2, "CountryPrefix", "Continent", "N/A", 2, 2, "2.0"}});
}

QString CFOC::QsoErrorString(Contact& contact) {
    // A value of 0 is refused. 9999 passes, so a station that is no member can be logged;
    // FocScores then keeps it from scoring.
    return WholeVal(contact.Exchange1()) == 0 ? QStringLiteral("Missing/Invalid FOC Number") : QString();
}

namespace {
// A member number that scores: 9999 stands for no member.
bool FocScores(const QString& memberNumber) {
    const int number = WholeVal(memberNumber);
    return number >= 1 && number != 9999;
}
}  // namespace

// Points add up from a base of 1, or 3 if IsMult() holds: 1 more for the special station, 5 for a
// new second multiplier, then a bonus for repeated contacts. A new country on a new continent
// gives 3 + 5 = 8.
int CFOC::ComputePoints(Contact& contact) {
    if (!FocScores(contact.Exchange1())) return 0;
    const bool special = contact.CallSign() == SpecialStation();
    int points = contact.IsMult() ? 3 : 1;
    if (special) points += 1;
    if (DBInterface::IsMultiplierTwo(contact)) points += 5;
    const int earlier = PriorScoringContacts(contact);
    // The count leaves out this contact, so 4 means the fifth scoring contact with the call and 5
    // the sixth; from the seventh on there is no bonus. A fifth contact that is no multiplier
    // gives 1 + 10 = 11, with the special station 1 + 1 + 20 = 22.
    if (earlier == 4) points += special ? 20 : 10;
    else if (earlier == 5) points += special ? 10 : 5;
    return points;
}

// Counts stored contacts with points above 0 and a time before this one, so the contact does not
// count itself. Earlier contacts must have their points stored first, so a log has to be rescored
// in order of time. The bound values must keep the order of the two question marks.
int CFOC::PriorScoringContacts(Contact& contact) {
    const auto db = DBInterface::gLogDatabaseRef;
    // Without an open log, a station or a current contest the count is 0, which means no bonus
    // rather than an error.
    if (!db || !gStation || !gStation->CurrentContest()) return 0;
    // The call and the time are bound, never pasted into the query.
    return db->Scalar(QStringLiteral("Select count(Call) as Cnt from ZUZOR where ") +
                          gStation->CurrentContest()->SQLWhereString() +
                          QStringLiteral(" and Call = ? and TS < ? and Points > 0"),
                      {contact.CallSign(), DBInterface::DateTimeToSql(contact.Timestamp())})
        .toInt();
}

QString CFOC::MultSqlString(ContactFields& contact) {
    // A contact that scores nothing works no country for the contacts after it, and is none.
    if (!IsSpot(contact) && !FocScores(contact.Exchange1())) return kExit;
    // The test on points keeps the country open after a contact with 9999, which scores 0. A spot
    // gets this far without a member number, because it is judged by its country alone.
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + QStringLiteral(" and points <> 0");
}

QString CFOC::MultSqlString2(ContactFields& contact) {
    if (!IsSpot(contact) && !FocScores(contact.Exchange1())) return kExit;
    // The continent is kept in MiscText by the space bar.
    return Equals(QStringLiteral("MiscText"), ContinentOf(contact)) + QStringLiteral(" and points <> 0");
}

void CFOC::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Set even if the exchange box is already filled, because MultSqlString2 compares this column
    // in stored contacts.
    contact.SetMiscText(ContinentOf(contact));
    PrefillFromCallHistory(contact, exchangeField,
                           [](const CallHistory& h) { return h.CK() >= 0 ? QString::number(h.CK()) : QString(); });
}

QString CFOC::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 4); }

// Reduced to a number and back, so "12" and "012" both read 0012.
QString CFOC::RcvdExch(Contact& contact) { return Zeros(WholeVal(contact.Exchange1()), 4); }

void CFOC::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 850")); }

void CFOC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, CountryPrefix 600, "
                                     "IsMultiplier1 500, MiscText 400, IsMultiplier2 500, Points 500"));
}

// ---- ARCI QRP contest ----------------------------------------------------------------------

namespace {
// Compares the prefix itself, so KH6 and KL fall on the country side and are kept in Exchange1.
bool ArciSendsState(const ContactFields& contact) {
    const QString prefix = contact.CountryPrefix();
    return prefix == kUSA || prefix == kCanada;
}
}  // namespace

void CArci::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ARCI", "ARCI QRP Contest", "ARCI", "BOTH", 3, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"}});
}

// This choice of field must match SetRcvdExch and Exchange1Changed, or the box would show another
// field than the one written.
QString CArci::RcvdExch(Contact& contact) { return ArciSendsState(contact) ? contact.Sect() : contact.Exchange1(); }

void CArci::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(RcvdExch(contact));
}

void CArci::SetRcvdExch(const QString& text, Contact& contact) {
    if (ArciSendsState(contact)) contact.SetSect(text);
    else contact.SetExchange1(text);
}

void CArci::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (ArciSendsState(contact)) contact.SetSect(DBInterface::ValidateInLookup(kCwClubsStates, BoxText(exchangeField), QString()));
    else contact.SetExchange1(BoxText(exchangeField));
}

QString CArci::QsoErrorString(Contact& contact) {
    const QString prefix = contact.CountryPrefix();
    QString field, message;
    if (prefix == kUSA) {
        field = contact.Sect();
        message = QStringLiteral("Missing/Invalid State");
    } else if (prefix == kCanada) {
        field = contact.Sect();
        message = QStringLiteral("Missing/Invalid Province");
    } else {
        field = contact.Exchange1();
        message = QStringLiteral("Missing/Invalid Country");
    }
    if (field.isEmpty()) return message;
    // Exchange1 is needed even where Sect has passed, since CabrilloString and the space bar read
    // that field whatever the country.
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid S/P/C");
    return QString();
}

// A bare number such as 1234 gives 5 points on any continent, so a power has to carry its unit, as
// in 100mW, to be told from a member number. Without a member number a contact gives 2 on the own
// continent and 4 elsewhere.
int CArci::ComputePoints(Contact& contact) {
    // A member sends the member number in place of the power.
    if (IsNumber(contact.Power())) return 5;
    return Api().IsSameContinent(contact) ? 2 : 4;
}

// ComputeScore and ScoreSqlString both take the factor from here, which keeps the two totals
// equal. With QRP, 100 points and 10 + 5 multipliers give 100 * 15 * 7 = 10500, otherwise 1500.
int CArci::PowerFactor() { return Api().ContestPower() == QLatin1String("QRP") ? 7 : 1; }

ScoreValue CArci::ComputeScore(int points, int mult1, int mult2, int) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2)) * PowerFactor();
}

QString CArci::ScoreSqlString() {
    return QStringLiteral("(m1 + m2) * TotalPoints * %1 as TotalScore").arg(PowerFactor());
}

QString CArci::MultSqlString(ContactFields& contact) {
    const QString prefix = contact.CountryPrefix();
    // The USA and Canada count by state or province in MultSqlString2, so a contact can bring one
    // of the two multipliers but not both.
    if (prefix.isEmpty() || prefix == kUSA || prefix == kCanada) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), prefix);
}

QString CArci::MultSqlString2(ContactFields& contact) {
    if (contact.Sect().isEmpty() || !ArciSendsState(contact)) return kExit;
    return RegionEquals(QStringLiteral("Sect"), contact.Sect(), contact);
}

void CArci::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (isDupe) {
        exchangeField->setText(earlier);
        return;
    }
    // A dupe has taken the earlier exchange as it was. In a new contact a bare number is not
    // carried over as a location; stations outside the USA and Canada get their country prefix
    // instead.
    if (!IsNumber(earlier)) exchangeField->setText(earlier);
    if (exchangeField->text().isEmpty() && !contact.IsUSVE()) exchangeField->setText(contact.CountryPrefix());
}

// The 7 in this text repeats the value in PowerFactor; change them together.
QString CArci::SpecialInstructions() {
    return QStringLiteral("Note: Cabrillo has one QRP level. If QRP is selected in the\r\n"
                          "contest setup a power multiplier of 7 is applied to the score.\r\n"
                          "If you are running less than 1 watt, the score will not include\r\n"
                          "the X10 to X20 multiplier for lower power.\r\n"
                          "Power exchanges less than 1 w need to be entered in mW (100mW).");
}

QString CArci::SentExch(Contact&) { return Api().ContestSentExch(); }

void CArci::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 800, PowerText 800"));
}

void CArci::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, IsMultiplier1 500, "
                                     "IsMultiplier2 500, Power 600, Points 500"));
}

QString CArci::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + CwClubsPad(contact.SNT(), 4) + CwClubsPad(api.ContestSentExch(), 8) +
           ContestPlugInAPI::CallPad(contact.CallSign(), 13) + CwClubsPad(contact.RCV(), 4) + CwClubsPad(contact.Exchange1(), 4) +
           CwClubsPad(contact.Power(), 6);
}

// ---- QCWA QSO party ------------------------------------------------------------------------

void CQCWAQSO::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"QCWAQSO", "QCWAQSO", "QCWAQSO", "BOTH", 3, "Sect", "N/A", "N/A", 1, 1, "3.0"}});
}

QString CQCWAQSO::DefaultContestExchange(ContestInstance&) {
    // The year first licensed is the operator's to give, a number would go out unnoticed; the
    // name from the station data; the state or province, or the country abroad.
    ContestPlugInAPI& api = Api();
    const QString name = gStation ? gStation->name() : QString();
    const QString first = TovoLoggerCommon::TextBefore(name.trimmed(), QStringLiteral(" ")).trimmed().toUpper();
    // An operator in the USA or Canada without a state in the station data gets the country
    // prefix. "Mary Lee" in OH gives "Year MARY OH", and without a name "Year Name OH".
    const QString where = api.IsUSVE() && !api.MyState().isEmpty() ? api.MyState() : api.MyCountryPrefix();
    return QStringLiteral("Year ") + (first.isEmpty() ? QStringLiteral("Name") : first) + QLatin1Char(' ') + where;
}

// MultSqlString looks for the word "Exchange" in these messages, so a new or reworded one must
// contain it, or an incomplete contact could count as a multiplier.
QString CQCWAQSO::QsoErrorString(Contact& contact) {
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing or Invalid Exchange");
    if (contact.MiscText().isEmpty()) return QStringLiteral("Missing Year Exchange");
    if (contact.name().isEmpty()) return QStringLiteral("Missing Name Exchange");
    return QString();
}

int CQCWAQSO::ComputePoints(Contact& contact) {
    // An incomplete contact scores 0. Whatever mode is not phone gives 2.
    if (!QsoErrorString(contact).isEmpty()) return 0;
    return CwClubsIsPhone(contact.Mode()) ? 1 : 2;
}

ScoreValue CQCWAQSO::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CQCWAQSO::MultSqlString(ContactFields& contact) {
    // A spot carries no exchange to judge: only a valid contact that is no dupe counts.
    auto* logged = dynamic_cast<Contact*>(&contact);
    if (!logged || logged->IsDupe() || QsoErrorString(*logged).contains(QLatin1String("Exchange"))) return kExit;
    return Equals(QStringLiteral("Exchange1"), contact.Exchange1());
}

// The result carries its own leading " and " to extend a condition; "" adds nothing. A call with a
// slash gets the location test even while Exchange1 is empty.
QString CQCWAQSO::DupeSqlString(ContactFields& contact) {
    // A station counts again from another location.
    if (!contact.CallSign().contains(QLatin1Char('/')) && contact.Exchange1().isEmpty()) return QString();
    return QStringLiteral(" and ") + Equals(QStringLiteral("exchange1"), contact.Exchange1()) + QLatin1Char(' ');
}

void CQCWAQSO::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

QString CQCWAQSO::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CQCWAQSO::RcvdExch(Contact& contact) { return contact.Exchange1(); }

QString CQCWAQSO::GenericPrintStringHeader() {
    QString header = QStringLiteral(
        "Date     Time   Freq    Mode   MyCall                Exch  Call            Year           Name     Exch   Pts");
    // GenericPrintString adds the rover column under the same condition, so the two must change
    // together.
    if (Api().OperatorCategory() == QLatin1String("ROVER")) header += QStringLiteral("    RoverQTH");
    return header;
}

void CQCWAQSO::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("MiscText 500, NameText 1500, Exchange1Text 800")); }

void CQCWAQSO::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, MiscText 900, Name 1500, Exchange1 700, "
                                     "IsMultiplier1 400, Points 600"));
}

QString CQCWAQSO::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The column for this text is at least 6 wide and grows with it, 12 for "1962 MARY OH", so it
    // stays even down the log as long as the exchange does not change. std::max needs two
    // arguments of one type, hence the int() around the size.
    const QString sent = api.ContestSentExch();
    // The whole sent exchange: year, name and state, however long the name is.
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 15) + CwClubsPad(sent, std::max(6, int(sent.size()))) +
                   ContestPlugInAPI::CallPad(contact.CallSign(), 15) + CwClubsPad(contact.MiscText(), 4) + CwClubsPad(contact.name(), 15) +
                   CwClubsPad(contact.Exchange1(), 5);
    return text + CwClubsTransmitter(api, contact);
}

namespace {
// The value cut to n - 1 characters and right-justified in n: at least one blank in front.
QString QcwaRight(const QString& value, int n) { return RightIn(value.left(n - 1), n); }
}  // namespace

QString CQCWAQSO::GenericPrintString(Contact& contact) {
    // The year first licensed keeps its four digits.
    ContestPlugInAPI& api = Api();
    const QDateTime ts = contact.Timestamp().toUTC();
    // Long values are cut so that neighbouring columns do not run together. The sent exchange
    // keeps 9 characters here, "1962 MARY" of "1962 MARY OH"; CabrilloString writes it whole.
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")) +
                   RightIn(VB::FormatFixed(contact.Freq(), 1), 9) + QStringLiteral("   ") + LeftIn(contact.Mode(), 4) +
                   QStringLiteral("  ") + LeftIn(api.MyCall().left(15), 16) + QcwaRight(api.ContestSentExch(), 10) +
                   QStringLiteral("  ") + LeftIn(contact.CallSign().left(15), 16) + RightIn(contact.MiscText().left(4), 5) +
                   QcwaRight(contact.name(), 16) + QcwaRight(contact.Exchange1(), 9) +
                   RightIn(QString::number(contact.Points()).left(2), 5);
    if (api.OperatorCategory() == QLatin1String("ROVER")) line += RightIn(contact.RoverLocation().left(6), 7);
    return line;
}
