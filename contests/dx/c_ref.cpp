/*
 * Scores and checks the CW and SSB contests between stations of the REF countries, which send a
 * department or an overseas prefix, and the rest of the world, which sends a serial number.
 * IsREFStation decides which side a station is on, and IsMeREF and IsREF apply it to the own and
 * the worked station. Exchange1Changed sorts typed text into Sect or Exchange1; QsoErrorString
 * validates it and writes the final Sect, which the multiplier clause and the printed line read. A
 * contact brings a department or a country, not both, since the two multiplier methods accept
 * opposite sides.
 */
#include "contests/dx/c_ref.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/rules_kit.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/lookup_table.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kRefDepartments = QStringLiteral("REF");

// The prefix an overseas station sends in place of a department, as the list writes it; an
// example where the list does not hold the station's prefix.
QString OverseasPrefixText(const Contact& contact) {
    const QString prefix = contact.CountryPrefix();
    // The prefix is looked up first so that the hint does not propose one that QsoErrorString
    // would then reject.
    if (!prefix.isEmpty() && !DBInterface::ValidateInLookup(kRefDepartments, prefix).isEmpty())
        return QStringLiteral("(") + prefix + QStringLiteral(")");
    return QStringLiteral("(FM for Martinique)");
}

QString OverseasDepartmentText(const Contact& contact) {
    return QStringLiteral("Overseas stations send their prefix as department ") + OverseasPrefixText(contact) +
           QStringLiteral(", not a number");
}

// In CW a number may come in cut letters ("1TT" for 100): they are the digits they stand for.
// Text with any other letter is left as typed.
QString CutNumberDigits(const QString& text) {
    // The two strings are read side by side, so they have to keep the same length and order: N is
    // the eighth letter and stands for the eighth digit, 9. Both E and S give 5, and both T and O
    // give 0.
    static const QString cut = QStringLiteral("AUWESGDNTO");
    static const QString digit = QStringLiteral("1235578900");
    QString digits;
    for (const QChar c : text) {
        const int at = cut.indexOf(c.toUpper());
        if (c.isDigit()) digits += c;
        else if (at >= 0) digits += digit.at(at);
        else return text;
    }
    return digits;
}

}  // namespace

void CREF::RegisterContests(ContestPlugInAPI& api) {
    // Each mode is a contest of its own. Sect comes before CountryPrefix, matching MultSqlString
    // and MultSqlString2; a station outside the REF countries uses only the first, as Nummults
    // tells.
    RegisterRows(api, {
                          {"REFCW", "REF CW", "REF-CW", "CW", 2, "Sect", "CountryPrefix", "N/A", 1, 1, "2.0"},
                          {"REFSSB", "REF SSB", "REF-SSB", "SSB", 2, "Sect", "CountryPrefix", "N/A", 1, 1, "2.0"},
                      });
}

bool CREF::IsREFStation(const QString& countryPrefix, const QString& call) {
    // The country file spells several of the entities otherwise than the rules do.
    static const QStringList spelled = [] {
        QStringList list;
        for (const QString& prefix : REFCountries()) list << CountryFileSpelling(prefix);
        return list;
    }();
    if (countryPrefix.isEmpty()) return false;
    if (spelled.contains(countryPrefix)) return true;
    // Under the CE9 prefix the country alone does not decide: a call starting with F belongs to
    // the REF side. That is why the call is passed along with the prefix.
    return countryPrefix == QLatin1String("CE9") && call.startsWith(QLatin1Char('F'));
}

bool CREF::IsMeREF() { return IsREFStation(Api().MyCountryPrefix(), Api().MyCall()); }

bool CREF::IsREF(const ContactFields& contact) { return IsREFStation(contact.CountryPrefix(), contact.CallSign()); }

QString CREF::RcvdExch(Contact& contact) { return IsREF(contact) ? contact.Sect() : contact.Exchange1(); }

void CREF::SetRcvdExch(const QString& text, Contact& contact) {
    if (IsREF(contact)) contact.SetSect(text);
    else contact.SetExchange1(text);
}

void CREF::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(IsREF(contact) ? contact.Sect() : contact.Exchange1());
}

// The number has to match the names in ScoreSummaryMultNames: departments and countries for a REF
// station, departments alone for all others.
int CREF::Nummults() { return IsMeREF() ? 2 : 1; }

QString CREF::ScoreSummaryMultNames() { return IsMeREF() ? QStringLiteral("Sec,DXC") : QStringLiteral("Sec"); }

QString CREF::DefaultContestExchange(ContestInstance&) {
    return IsMeREF() ? QStringLiteral("Department") : QStringLiteral("001");
}

QString CREF::FrameText(Contact&) {
    return IsMeREF() ? QStringLiteral("Snt    Rcv    Exch") : QStringLiteral("Snt    SnrNr    Rcv    Department");
}

QString CREF::SentExch(Contact& contact) { return IsMeREF() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4); }

// ComputePoints does not ask whether the worked station counts when the own one is outside the REF
// countries; it leaves that to this test and to QsoErrorString.
bool CREF::IsWorkable(ContactFields& contact) { return IsMeREF() || IsREF(contact); }

QString CREF::GenericPrintStringHeader() {
    return IsMeREF()
               ? QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt   Call            RST   Rcv  Mult  Pts")
               : QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt  Call            RST    Rcv Mult   Pts");
}

// The own side is tested first, then the worked side, then the continent. A station in France gets
// 6 for another in France, 15 for Martinique, 1 for Germany and 2 for Japan; a German station gets
// 1 for France and 3 for Martinique.
int CREF::ComputePoints(Contact& contact) {
    const bool sameContinent = contact.Country().Continent() == Api().MyContinent();
    if (!IsMeREF()) return sameContinent ? 1 : 3;
    if (IsREF(contact)) return sameContinent ? 6 : 15;
    return sameContinent ? 1 : 2;
}

void CREF::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeREF() ? QStringLiteral("SNTText 650, RCVText 650, Exchange1Text 700")
                                : QStringLiteral("SNTText 650, SntNrText 650, RCVText 650, Exchange1Text 700"));
}

void CREF::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    QString text = exchangeField ? BoxText(exchangeField) : contact.Exchange1();
    // The serial number of a station outside the REF countries, keyed with cut numbers. A
    // department is left as typed: read letter by letter, "AB" would become "1B".
    if (!IsREF(contact) && contact.Mode().contains(QLatin1String("CW")) && CutNumberDigits(text) != text) {
        text = CutNumberDigits(text);
        // Writing to the box can bring on another change event. That ends by itself, since the
        // converted text holds only digits and a second conversion leaves it as it is.
        if (exchangeField) exchangeField->setText(text);
        contact.SetExchange1(text);
    }
    // Sect holds only what the list confirms: while a department is half typed, or is unknown, the
    // lookup gives an empty text and Sect stays empty.
    if (IsREF(contact)) contact.SetSect(text.isEmpty() ? QString() : DBInterface::ValidateInLookup(kRefDepartments, text));
    else contact.SetExchange1(text);
}

void CREF::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!IsREF(contact) || contact.CallSign().isEmpty()) return;
    // Offers the department logged earlier for this call. Stations that send a serial number were
    // left out above, as theirs changes with each contact.
    FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

QString CREF::QsoErrorString(Contact& contact) {
    if (IsREF(contact)) {
        QString exchange = contact.Exchange1();
        // Calls on the society list are held to department 00, and this comes before the general
        // rules so that the operator reads the specific message.
        const bool society = !contact.CallSign().isEmpty() &&
                             !DBInterface::ValidateInLookup(kSocietyStationList, contact.CallSign()).isEmpty();
        if (society && exchange != QLatin1String("00")) return contact.CallSign() + QStringLiteral(" has department 00");
        const bool france = contact.CountryPrefix() == QLatin1String("F");
        if (france && !IsNumber(exchange))
            return QStringLiteral("A station in France sends its department number (01-95)");
        // The two number tests split the REF side: France has to send digits and the overseas
        // stations letters. Each wrong kind gets its own message before the list is consulted.
        if (!france && IsNumber(exchange)) return OverseasDepartmentText(contact);
        // A department typed with one digit is stored with two, as the list holds it.
        if (exchange.size() == 1 && VB::Val(exchange) < 10) {
            // "6" becomes "06", in the contact as well, because the lookup below would not find
            // the single digit.
            exchange = QLatin1Char('0') + exchange;
            contact.SetExchange1(exchange);
        }
        const QString key = exchange.isEmpty() ? QString() : Api().ValidateViaLookup(kRefDepartments, exchange);
        if (key.isEmpty())
            return france ? QStringLiteral("Missing/Invalid department: 01-95")
                          : QStringLiteral("Missing/Invalid department: overseas stations send their prefix ") +
                                OverseasPrefixText(contact);
        // The key from the list is stored, not the typed text, so MultSqlString compares one
        // spelling for each department.
        contact.SetSect(key);
        return QString();
    }
    if (!IsMeREF()) return QStringLiteral("Only REF stations can be logged!");
    // A station outside the REF countries has no department. Clearing Sect removes one left from
    // before, for instance when the call was corrected after the exchange was typed.
    contact.SetSect(QString());
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Serial number needed");
    return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Only numbers allowed");
}

// There are three answers: kExit when the station can bring no department, an empty text when it
// can but none is known yet, and otherwise the clause on Sect.
QString CREF::MultSqlString(ContactFields& contact) {
    if (!IsREF(contact)) return kExit;
    if (contact.Sect().isEmpty()) return QString();
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CREF::MultSqlString2(ContactFields& contact) {
    // Countries count only for a REF station, and only from contacts outside the REF countries;
    // those inside count through their department.
    if (!IsMeREF() || IsREF(contact)) return kExit;
    return QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QDateTime CREF::StartOfContest(const QDateTime& date) {
    // The contest runs from Saturday 06:00 to Sunday 18:00 UTC (REF contest rules, 2024): a
    // start on the Friday before would leave every Sunday contact outside the period.
    return WeekendStart(date, 0.25);
}

// Counted from the start, so both move together: Saturday 06:00 plus 36 hours is Sunday 18:00.
QDateTime CREF::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(36 * 3600); }

void CREF::LogInfo(LogItems& items) {
    AddColumns(items, IsMeREF() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, "
                                                 "Exchange1 600, Sect 500, IsMultiplier1 400, CountryPrefix 500, "
                                                 "IsMultiplier2 500, Points 500")
                                : QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, "
                                                 "RCV 500, Sect 500, IsMultiplier1 400, Points 500"));
}

QString CREF::GenericPrintString(Contact& contact) {
    const bool meREF = IsMeREF();
    QString line = ReportPrintHead(contact);
    if (meREF) {
        const QString sent = Api().ContestSentExch();
        line += sent.size() < 3 ? QStringLiteral("  ") + LeftIn(VB::Trim(sent), 4) : QStringLiteral("  ??");
    } else {
        line += PrintedSerial(contact.SentNR());
    }
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    // A station outside the REF countries works only REF stations, so it can print Sect directly;
    // a REF station may have received a serial number and prints Exchange1.
    line += meREF ? RightIn(ZerosText(contact.Exchange1(), 3), 6).right(6) : QStringLiteral("     ") + contact.Sect();
    const QString mult = IsREF(contact) ? contact.Sect() : contact.CountryPrefix();
    // One column serves both multipliers, since a contact can bring only one of them; the line
    // above picks the department or the country by the side of the worked station.
    const bool isMult = contact.IsMultiplier1() || contact.IsMultiplier2();
    line += QStringLiteral("  ") + (isMult ? LeftIn(mult, 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
