/*
 * Scores and logs a VHF contest in which Dutch stations are treated apart from all others: the
 * prefix PA decides the points, whether the locator counts as a multiplier, and whether the
 * locator is prefilled from the call history. The received serial number and grid square come from
 * the contact; QsoErrorString checks them, and the exchange text, the Cabrillo line and the
 * printed log line write them out. The operator category also matters, as it selects the serial
 * numbering and the last Cabrillo column.
 */
#include "contests/regional/c_regio_vhf.h"

#include <QStringList>

#include "contest/contest_plugin_api.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

const QString kRegioVhfDutch = QStringLiteral("PA");

// A serial number as the Cabrillo line writes it: three digits, a longer one whole, and a
// blank.
QString RegioVhfNumber(int value) { return LeftIn(Zeros(value, 3), 3) + QLatin1Char(' '); }

// The grid padded behind to 7, counted on its first 6 characters.
QString RegioVhfGrid(const QString& grid) { return grid + QString(qMax(0, 7 - int(grid.left(6).size())), QLatin1Char(' ')); }

}  // namespace

void CREGIOVHF::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"REGIOVHF", "WANLC", "NED-LOC", "BOTH", 2, "Gridsquare", "CountryPrefix", "N/A", 1, 1, "2.0"}});
}

QDateTime CREGIOVHF::StartOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Tuesday); }
// The same Tuesday as the start plus 0.125 of a day, which is 3 hours. Both methods must keep the
// same weekday.
QDateTime CREGIOVHF::EndOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Tuesday, 0.125); }

// Every category except the assisted one numbers per band, including the SINGLE-OP that
// EntryCategories gives a new log. SpecialInstructions tells the operator about this switch, so
// the two must agree.
bool CREGIOVHF::IsQsoNumbersByBand() { return Api().OperatorCategory() != QLatin1String("SINGLE-OP-ASSISTED"); }

QString CREGIOVHF::SpecialInstructions() {
    return QStringList{QStringLiteral("De multipliers en punten voor /M en /P stations gewerkt voor een tweede keer worden "
                                      "NIET door het programma automatisch bepaald. Dit dient u dus zelf achteraf te doen!"),
                       QStringLiteral("Selecteer SINGLE-OP-ASSISTED indien doorlopende nummering over de banden heen is "
                                      "gewenst!")}
        .join(QStringLiteral("\r\n"));
}

// The prefix is tested first, so the mobile checks matter for Dutch calls only: a Dutch maritime
// or aeronautical mobile gets 3, another Dutch station 1.
int CREGIOVHF::ComputePoints(Contact& contact) {
    if (contact.CountryPrefix() != kRegioVhfDutch) return 3;
    const QString call = contact.CallSign();
    return IsMaritimeMobile(call) || IsAeroMobile(call) ? 3 : 1;
}

// Locator multiplier, for Dutch stations only. The length test comes first, so an incomplete grid
// returns an empty string, not kExit, whatever the country.
QString CREGIOVHF::MultSqlString(ContactFields& contact) {
    if (contact.GridSquare().size() != 6) return QString();
    if (contact.CountryPrefix() != kRegioVhfDutch) return kExit;
    return Equals(QStringLiteral("GridSquare"), contact.GridSquare());
}

// Has no country test, so a Dutch contact with a full grid takes part in both queries and can
// count for its locator and for its country.
QString CREGIOVHF::MultSqlString2(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

ScoreValue CREGIOVHF::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Each value is converted before the arithmetic, so sum and product are formed as ScoreValue
    // and not as int. With 120 points, 10 locators and 4 countries the score is 120 * 14 = 1680.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CREGIOVHF::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit* gridField) {
    // Other countries' locators are no multipliers, so nothing is prefilled for them.
    if (contact.CountryPrefix() != kRegioVhfDutch) return;
    PrefillFromCallHistory(contact, gridField, [](const CallHistory& h) { return h.Locator1().toUpper(); });
}

// Returns the first problem found, or an empty string when the contact passes. A serial number of
// 0 counts as not received. The length is tested before the format so that a short grid gets its
// own message.
QString CREGIOVHF::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number!");
    QString grid = contact.GridSquare();
    if (grid.size() != 6) return QStringLiteral("6 character grid required!");
    if (!TovoLoggerCommon::IsValidGridSquare(grid, 6)) return QStringLiteral("Wrong format grid. Format = AA##AA");
    return QString();
}

// Serial number first, then the contest exchange without its first five characters; an exchange of
// five characters or fewer adds nothing.
QString CREGIOVHF::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3) + Api().ContestSentExch().mid(5); }

QString CREGIOVHF::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3) + QLatin1Char(' ') + contact.GridSquare(); }

void CREGIOVHF::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 500, RCVText 500, RcvNrText 500, GridSquareText 1000"));
}

void CREGIOVHF::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                     "GridSquare 800, IsMultiplier1 400, IsMultiplier2 400, Points 600"));
}

QString CREGIOVHF::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // RegioVhfNumber already ends in a blank, so the separator after each serial number makes a
    // gap of two.
    QString line = api.CallPad(api.MyCall(), 13) + QLatin1Char(' ') + api.StrPad(contact.SNT(), 3) + QLatin1Char(' ') +
                   RegioVhfNumber(contact.SentNR()) + QLatin1Char(' ') + api.CallPad(contact.CallSign(), 13) +
                   QLatin1Char(' ') + api.StrPad(contact.RCV(), 3) + QLatin1Char(' ') + RegioVhfNumber(contact.NR()) +
                   QLatin1Char(' ') + contact.GridSquare() + QLatin1Char(' ') + contact.Sect();
    // Only the two multi-operator categories get a closing number: the networked computer's for
    // MULTI-MULTI, the run station's for MULTI-TWO. Other lines end after Sect.
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI"))
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

// Builds one fixed-width line to stand under GenericPrintStringHeader; a changed width here needs
// the same change in the header text.
QString CREGIOVHF::GenericPrintString(Contact& contact) {
    // Converted once, so that date and time both come from the same UTC moment.
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    const QString band = VB::NumberText(contact.Band());
    // Pads the band to 3 but never cuts it: "50" gets one blank, "144" none, and a four-digit band
    // is written whole.
    line += QStringLiteral("  ") + band + QString(qMax(0, 3 - int(band.left(3).size())), QLatin1Char(' '));
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.SNT().left(3), 4);
    line += QLatin1Char(' ') + Zeros(contact.SentNR(), 3);
    line += RightIn(Api().MyGridSquare(), 7);
    line += RightIn(contact.RCV().left(3), 4);
    line += QLatin1Char(' ') + Zeros(contact.NR(), 3);
    const QString grid = RegioVhfGrid(contact.GridSquare());
    line += QStringLiteral("  ") + grid;
    // The 8 blanks stand for the separator plus a grid padded to 7, so the columns behind stay in
    // place when the locator is no new multiplier.
    line += contact.IsMultiplier1() ? QLatin1Char(' ') + grid : QString(8, QLatin1Char(' '));
    // Likewise 6 blanks replace two separators and a prefix of width 4.
    line += contact.IsMultiplier2() ? QStringLiteral("  ") + LeftIn(contact.CountryPrefix(), 4) : QString(6, QLatin1Char(' '));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
