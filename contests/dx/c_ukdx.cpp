/*
 * Scores and formats contacts for an entry whose side, UK or overseas, is asked of IsOwnStationUK
 * on each call. Typed text enters through Exchange1Changed, which files it as a number or as an
 * area in Sect. The error check, the second multiplier condition and the printed line then read
 * those fields, so they depend on that step having run. The entry frame, entry columns and print
 * line use the same side test and have to change together.
 */
#include "contests/dx/c_ukdx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/uk_side.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kUkdxAreas = QStringLiteral("UKDX");

// The UK's countries that earn an overseas station 5 points: Shetland is not among them.
bool UkdxFivePointCountry(const QString& countryPrefix) {
    // Adding a prefix here changes only the overseas side's points; the country multiplier does
    // not use this list.
    static const QStringList five = {"G", "GD", "GI", "GJ", "GM", "GU", "GW"};
    return five.contains(countryPrefix);
}

}  // namespace

void CUKDX::RegisterContests(ContestPlugInAPI& api) {
    // The rows differ only in their names and mode, so a change to the multiplier columns or the
    // numbers belongs in all three.
    RegisterRows(api, {{"UKDXCW", "UKDX CW", "UKDX-CW", "CW", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                       {"UKDXSSB", "UKDX SSB", "UKDX-SSB", "SSB", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                       {"UKDXRTTY", "UKDX RTTY", "UKDX-RTTY", "RTTY", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"}});
}

QString CUKDX::FrameText(Contact&) {
    return IsOwnStationUK(Api()) ? QStringLiteral("Snt       Rcv    Exchange")
                                 : QStringLiteral("Snt      SntNr     Rcv    Exchange");
}

QString CUKDX::SentExch(Contact& contact) {
    return IsOwnStationUK(Api()) ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CUKDX::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

int CUKDX::ComputePoints(Contact& contact) {
    // The order decides: a station at sea gets 3 before its prefix is looked at. An overseas
    // entrant working GM then gets 5, while a UK entrant working GM goes on to the country and
    // continent tests for 1, 2 or 3.
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    if (UkdxFivePointCountry(contact.CountryPrefix()) && !IsOwnStationUK(Api())) return 5;
    if (Api().IsSameCountry(contact)) return 1;
    return Api().IsSameContinent(contact) ? 2 : 3;
}

QString CUKDX::MultSqlString(ContactFields& contact) {
    // A station at sea counts for no country, so its prefix must not reach the condition.
    if (IsMaritimeMobile(contact.CallSign())) return QString();
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CUKDX::MultSqlString2(ContactFields& contact) {
    // A spot never shows a UK area as needed: only a logged exchange names one.
    if (IsSpot(contact) || IsMaritimeMobile(contact.CallSign()) || contact.Sect().isEmpty()) return QString();
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CUKDX::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = VB::Trim(exchangeField ? BoxText(exchangeField) : contact.Exchange1());
    NumberOrSection(contact, text, kUkdxAreas);
    // Text that is no number is replaced by the Sect left after NumberOrSection, so that both
    // fields name the same area.
    if (!IsNumber(text)) contact.SetExchange1(contact.Sect());
}

void CUKDX::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Exchange1"));
}

void CUKDX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // NR 0 stands for "no serial received": the box then shows the area, otherwise the plain
    // number, 45 as "45".
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

QString CUKDX::QsoErrorString(Contact& contact) {
    // A UK station is judged by Sect alone, any other by the text in Exchange1.
    if (IsUKStation(contact)) return contact.Sect().isEmpty() ? QStringLiteral("Missing/Invalid Area code!") : QString();
    return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Missing/Invalid qsonr!!");
}

// The offset is a fraction of a day: 0.5 is 12:00.
QDateTime CUKDX::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

QDateTime CUKDX::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(1); }

void CUKDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 500, NR 500, "
                                     "CountryPrefix 500, IsMultiplier1 400, Sect 500, IsMultiplier2 400, Points 500"));
}

void CUKDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsOwnStationUK(Api()) ? QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 700")
                                            : QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, Exchange1Text 700"));
}

QString CUKDX::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time  Freq    Mode MyCall       RST  Snt   Call            RST  Rcvd   Mult1  Mult2 Pts");
}

QString CUKDX::GenericPrintString(Contact& contact) {
    QString line = ReportPrintHead(contact);
    if (IsOwnStationUK(Api()))
        line += QStringLiteral("  ") + LeftIn(Api().ContestSentExch().trimmed(), 4);
    else
        line += PrintedSerial(contact.SentNR());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += ContestPlugInAPI::StrPadRightJustify(ZerosText(contact.Exchange1(), 3), 6);
    // Blanks as wide as the value stand in when the contact is no new multiplier; without them the
    // columns after it would shift from the header.
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? LeftIn(contact.CountryPrefix(), 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + (contact.IsMultiplier2() ? LeftIn(contact.Sect(), 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
