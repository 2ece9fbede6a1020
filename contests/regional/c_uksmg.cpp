/*
 * Rules for a 50 MHz contest that scores distance and counts three multipliers. The three
 * MultSqlString methods each give the condition that looks for earlier contacts with the same
 * country, square or member number, or kExit when the contact has nothing to count. MultSqlString2
 * also writes the square into the contact's Sect, so it changes what it is asked about.
 * ComputeScore adds the three counts to the distance points, and the print and Cabrillo methods
 * turn the stored fields into fixed-width lines.
 */
#include "contests/regional/c_uksmg.h"

#include <QStringList>

#include "contest/contest_plugin_api.h"
#include "contests/regional/vhf_locator.h"
#include "core/band_plan.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CUKSMG::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"UKSMG", "UKSMG 50 MHz Summer", "UKSMG", "BOTH", 2, "CountryPrefix", "GridSquare", "Comment", 1, 1,
                        "3.0"}});
}

// Both times are fractions of a day counted from the Friday's midnight: 0.9167 of a day is 22:00,
// and 1.75 days more make 42 hours, so the end falls at 2.6667 days, the Sunday at 16:00.
QDateTime CUKSMG::StartOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666); }
QDateTime CUKSMG::EndOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666 + 1.75); }

// The band index is looked up from a frequency inside the band, so it follows the band table and
// not a number fixed here.
int CUKSMG::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(50100); }

QString CUKSMG::DefaultContestExchange(ContestInstance&) { return Api().MyGridSquare().left(6); }

QString CUKSMG::SpecialInstructions() {
    return QStringLiteral("Please make sure that information in the header of the log file is correct.");
}

int CUKSMG::ComputePoints(Contact& contact) {
    const QString grid = contact.GridSquare();
    // A locator that is neither four nor six characters long gives no distance, so the contact
    // scores nothing.
    if (grid.size() != 4 && grid.size() != 6) return 0;
    const QString own = Api().MyGridSquare();
    // The same locator on both sides scores one point without a distance being worked out. The
    // texts must match in full: a four-character square does not equal an own six-character
    // locator that lies in it.
    if (grid == own) return 1;
    return VhfLocator::DistancePoints(contact, own);
}

QString CUKSMG::MultSqlString(ContactFields& contact) { return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()); }

QString CUKSMG::MultSqlString2(ContactFields& contact) {
    const QString grid = contact.GridSquare();
    // A six-character locator is cut to its square, so IO91WM sets Sect to IO91. With any other
    // length Sect stays as it was, and the next line decides on that value.
    if (grid.size() == 6) contact.SetSect(grid.left(4));
    if (contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CUKSMG::MultSqlString3(ContactFields& contact) {
    // Without a member number there is nothing to compare; an empty text would otherwise be
    // matched against the Comment of other contacts.
    if (contact.Comment().isEmpty()) return kExit;
    return Equals(QStringLiteral("Comment"), contact.Comment());
}

ScoreValue CUKSMG::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Each count is converted before the arithmetic, so the sum and the product are worked out as
    // ScoreValue and not as int. 12000 points with 10 countries, 20 squares and 5 members give
    // 12000 + 500 * 35 = 29500, the same total as ScoreSqlString.
    return ScoreValue(points) + 500 * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// The first fault found is the one shown, and an empty text accepts the contact. The serial number
// comes first, then the locator, which must have all six characters here although ComputePoints
// also scores a four-character one. The member number is not checked.
QString CUKSMG::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number");
    QString grid = contact.GridSquare();
    if (grid.size() == 6) {
        if (!TovoLoggerCommon::IsValidGridSquare(grid, 6)) return QStringLiteral("Wrong format grid. Format = AA##AA");
        return QString();
    }
    return QStringLiteral("Grid length should be 6 digits");
}

QString CUKSMG::SentExch(Contact&) { return Api().ContestSentExch().trimmed(); }

QString CUKSMG::RcvdExch(Contact& contact) { return contact.GridSquare() + QLatin1Char(' ') + contact.Comment(); }

void CUKSMG::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 470, SntNrText 500, RCVText 470, RcvNrText 500, GridSquareText 800, "
                                     "CommentText 600"));
}

void CUKSMG::LogInfo(LogItems& items) {
    // Each multiplier flag follows the field it is counted from, and the numbers follow the
    // MultSqlString methods: 1 is the country, 2 the square, 3 the member number.
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, RCV 500, NR 500, "
                                     "GridSquare 800, IsMultiplier2 400, CountryPrefix 500, IsMultiplier1 400, Comment 500, "
                                     "IsMultiplier3 400, Points 400"));
}

QString CUKSMG::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString sent = api.ContestSentExch();
    // The sponsor reads the locator and the member number: a sent exchange of another shape
    // gets the non-member's 0.
    if (sent.split(QLatin1Char(' ')).size() != 3) sent += QStringLiteral(" 0");
    // The received side also ends in 0 when Comment is empty, so the last column is never blank.
    return api.CallPad(api.MyCall(), 13) + QLatin1Char(' ') + api.StrPad(contact.SNT(), 3) + QLatin1Char(' ') +
           api.StrPad(Zeros(contact.SentNR(), 4), 4) + api.StrPad(sent.trimmed(), 11) + api.CallPad(contact.CallSign(), 13) +
           QLatin1Char(' ') + api.StrPad(contact.RCV(), 3) + QLatin1Char(' ') + api.StrPad(Zeros(contact.NR(), 4), 4) +
           contact.GridSquare() + QLatin1Char(' ') + (contact.Comment().isEmpty() ? QStringLiteral("0") : contact.Comment());
}

QString CUKSMG::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time Freq     Mode MyCall        Rst  Nr Grid    Call             RST  Nr Grid   Mlt1 Mlt2 Mlt3  Pts");
}

QString CUKSMG::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 2), 9);
    line += RightIn(contact.Mode(), 5);
    line += QLatin1Char(' ') + LeftIn(Api().MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 5);
    const int sent = contact.SentNR();
    // The number takes four places either way: 7 prints as a blank and 007, while 1000 uses the
    // blank's place for its fourth digit.
    line += sent < 1000 ? QLatin1Char(' ') + Zeros(sent, 3) : Zeros(sent, 4);
    line += RightIn(Api().MyGridSquare(), 7);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 5);
    line += QLatin1Char(' ') + Zeros(contact.NR(), 3);
    const QString grid = contact.GridSquare();
    // The locator is filled up to seven places: one blank after six characters, three after four.
    line += QLatin1Char(' ') + grid + QString(qMax(0, 7 - int(grid.left(6).size())), QLatin1Char(' '));
    // The three multiplier columns print a value only where the contact was new for that
    // multiplier. The blanks have the width of the value they replace, which keeps the points in
    // line.
    line += contact.IsMultiplier1() ? RightIn(contact.CountryPrefix(), 4) : QString(4, QLatin1Char(' '));
    line += contact.IsMultiplier2() ? QLatin1Char(' ') + grid.left(4) : QString(5, QLatin1Char(' '));
    line += contact.IsMultiplier3() ? RightIn(contact.Comment(), 5) : QString(5, QLatin1Char(' '));
    line += contact.Points() != 0 ? RightIn(QString::number(contact.Points()), 5) : QStringLiteral(" DUPE");
    return line;
}
