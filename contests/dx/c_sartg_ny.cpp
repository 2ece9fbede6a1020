/*
 * Handles an exchange made of a serial number and a name, and writes the log in two fixed-width
 * forms. A contact yields one kind of multiplier: its WPX prefix if it is Scandinavian, its
 * country if not. The stored sent exchange has the form of a three-digit number, a blank and a
 * name; the methods that build the sent text and the export names cut it at those places, so its
 * shape must be kept.
 */
#include "contests/dx/c_sartg_ny.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"
#include "core/globals.h"
#include "station/station.h"

using namespace DxRules;

namespace {

// The name alone: a "/" ends it and a New Year text after it is not written.
QString SartgNyNameOnly(const QString& text) {
    const int slash = text.indexOf(QLatin1Char('/'));
    return slash >= 0 ? text.left(slash) : text;
}

// A serial number of the print line: below 1000 a blank and three digits, else four.
QString SartgNyPrintNumber(int nr) { return nr < 1000 ? QLatin1Char(' ') + Zeros(nr, 3) : Zeros(nr, 4); }

}  // namespace

void CSartgNYRTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"SartgNYRTY", "SartgNYRTY", "SARTG-NY-RTTY", "RTTY", 2, "CountryPrefix", "WPXPrefix", "N/A", 1, 1, "3.0"}});
}

bool CSartgNYRTY::IsScand(const ContactFields& contact) {
    return ScandinavianCountries().contains(contact.CountryPrefix());
}

// The number is followed by the first word of the station's name in capitals, as in "001 ANNA".
// Without a station just "001 " is left.
QString CSartgNYRTY::DefaultContestExchange(ContestInstance&) {
    const QString name = gStation ? gStation->name() : QString();
    return QStringLiteral("001 ") + TovoLoggerCommon::TextBefore(name, QStringLiteral(" ")).toUpper().trimmed();
}

QString CSartgNYRTY::SentExch(Contact& contact) {
    // Drops the stored three digits and puts the contact's number in their place: "001 ANNA" with
    // number 27 becomes "0027 ANNA". The blank comes from the stored text.
    return Zeros(contact.SentNR(), 4) + Api().ContestSentExch().mid(3);
}

QString CSartgNYRTY::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4); }

void CSartgNYRTY::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Text already in the box is kept, and the log is not asked without a call.
    if (!exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

// Besides giving the flat point, this sets Sect: the result of the Scand lookup for a Scandinavian
// prefix, empty for other stations. Calls of one or two characters leave Sect untouched.
int CSartgNYRTY::ComputePoints(Contact& contact) {
    if (contact.CallSign().length() > 2)
        contact.SetSect(IsScand(contact) ? DBInterface::ValidateInLookup(QStringLiteral("Scand"), contact.WPXPrefix())
                                         : QString());
    return 1;
}

// The counterpart of MultSqlString2: for any contact one of the two returns a condition and the
// other kExit, so no contact counts for both.
QString CSartgNYRTY::MultSqlString(ContactFields& contact) {
    return IsScand(contact) ? kExit : Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CSartgNYRTY::MultSqlString2(ContactFields& contact) {
    return IsScand(contact) ? Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix()) : kExit;
}

// Tests the name alone; the serial number is not looked at here.
QString CSartgNYRTY::QsoErrorString(Contact& contact) {
    return contact.MiscText().isEmpty() ? QStringLiteral("Missing/Invalid Exch") : QString();
}

void CSartgNYRTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 600, NR 600, "
                                     "MiscText 1200, CountryPrefix 600, IsMultiplier1 500, IsMultiplier2 500, Points 500"));
}

void CSartgNYRTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 700, RcvNrText 600, MiscText 2000"));
}

// Takes the text after the last blank, cuts it at the slash and limits it to ten characters: "001
// ANNA/HNY" gives "ANNA".
QString CSartgNYRTY::SentName() {
    return SartgNyNameOnly(TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" "))).trimmed().left(10);
}

QString CSartgNYRTY::ReceivedName(const Contact& contact) { return SartgNyNameOnly(contact.MiscText()).left(10); }

// Names have at most ten characters and their fields eleven, which keeps a blank before the next
// column. The first character of the transmitter text is dropped here, while GenericPrintString
// keeps it.
QString CSartgNYRTY::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + Zeros(contact.SentNR(), 4) + QLatin1Char(' ') +
           api.StrPad(SentName(), 11) + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 5) +
           Zeros(contact.NR(), 4) + QLatin1Char(' ') + api.StrPad(ReceivedName(contact).trimmed(), 11) +
           TransmitterText(api, contact, TransmitterTail::NetworkedNr).mid(1);
}

// The captions stand over the fixed widths in GenericPrintString, so a width changed there must be
// changed here too.
QString CSartgNYRTY::GenericPrintStringHeader() {
    return QStringLiteral(" BAND  DATE   TIME  CALLSIGN          EXCHANGE_SENT        EXCHANGE_RECEIVED  MULT1 MULT2 POINTS");
}

QString CSartgNYRTY::GenericPrintString(Contact& contact) {
    // Date and time are both taken from the UTC value, so they can't fall on different days around
    // midnight.
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = QLatin1Char(' ') + QString::number(TovoLoggerCommon::WavelengthFromFreq(contact.Freq())) +
                   QStringLiteral("m ");
    // Eight digits, a blank and four digits fill the 13 places exactly.
    line += LeftIn(ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")), 13);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.SNT().left(3), 5) + SartgNyPrintNumber(contact.SentNR()) + RightIn(SentName(), 11);
    line += RightIn(contact.RCV().left(3), 5) + SartgNyPrintNumber(contact.NR()) + RightIn(ReceivedName(contact), 11);
    // Five blanks hold the place when the contact is no new multiplier, so the points stay in
    // their column.
    line += RightIn(contact.IsMultiplier1() ? contact.CountryPrefix() : QString(5, QLatin1Char(' ')), 5);
    line += RightIn(contact.IsMultiplier2() ? contact.WPXPrefix() : QString(5, QLatin1Char(' ')), 5);
    line += RightIn(QString::number(contact.Points()), 6);
    // ComputePoints gives 1 to each contact, so zero points must have been set elsewhere; the line
    // marks such a contact as a dupe.
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    line += TransmitterText(Api(), contact, TransmitterTail::NetworkedNr);
    return line;
}
