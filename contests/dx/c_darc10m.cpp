/*
 * Runs two 10 m contests from one class: IsDigital() looks at the contest name, and most methods
 * branch on it. The Sect column has two uses. In DARC10M it holds the DOK received, which counts
 * as the second multiplier; in DARC10MDIG it holds a call-area key built from the call, which
 * takes the place of the country in the first multiplier. ComputePoints stores that key with the
 * row and MultSqlString builds the same key to search for it, so both must go on using
 * Darc10mCallArea. The print and Cabrillo methods leave out or blank the DOK columns in the
 * digital contest.
 */
#include "contests/dx/c_darc10m.h"

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contests/dx/darc_contests.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {

// The countries whose call areas count in DARC10MDIG.
bool Darc10mAreaCountry(const QString& prefix) {
    return prefix == QLatin1String("K") || prefix == QLatin1String("VE") || prefix == QLatin1String("JA");
}

// Joins the country prefix and the last character of the WPX prefix, so calls with different
// prefixes in one area share a key: W6 and N6 both give "K6". A country prefix that already ends
// in a digit is returned as it is, and without a WPX prefix the country stands alone.
QString Darc10mCallArea(const ContactFields& station) {
    const QString country = station.CountryPrefix();
    if (!country.isEmpty() && country.back().isDigit()) return country;
    const QString wpx = station.WPXPrefix();
    return wpx.isEmpty() ? country : country + wpx.back();
}

// The digital contest's six hours fall on the Sunday of the contest weekend, as its sponsor
// holds it.
constexpr double kDarc10mDigitalDay = 1;

}  // namespace

// The name DARC10MDIG is the one IsDigital() compares with. If it were changed here alone, the
// digital contest would get the DOK rules.
void CDARC10M::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"DARC10M", "DARC 10M", "DARC-10M", "Both", 2, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"},
                          {"DARC10MDIG", "DARC 10M DIGI", "DARC-10M-DIGI", "RTTY", 2, "CountryPrefix", "N/A", "N/A", 2,
                           1, "2.0"},
                      });
}

int CDARC10M::ComputePoints(Contact& contact) {
    // The call-area key goes into the row with the points, for the multiplier checks of later
    // contacts to compare with, whether or not the space bar was pressed.
    if (IsDigital() && Darc10mAreaCountry(RulesKit::LandCountryPrefix(contact))) contact.SetSect(Darc10mCallArea(contact));
    return 1;
}

// The digital contest has one multiplier because areas and countries share the first. This number,
// the sum in ScoreSqlString, the names in ScoreSummaryMultNames and the kExit in MultSqlString2
// have to agree.
int CDARC10M::Nummults() { return IsDigital() ? 1 : 2; }

// 28500 kHz serves as a frequency inside the 10 m band, from which the band's index is looked up.
int CDARC10M::MultiplierBands() { return TovoLoggerCommon::BandIndexFromFreq(28500); }

QString CDARC10M::SectionADIFName() { return IsDigital() ? QString() : QStringLiteral("DOK"); }

void CDARC10M::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

// Gives an empty text when there is no station or no current log, so callers need no check of
// their own. The line writers take the text untrimmed and pad it to their column width.
QString CDARC10M::SentExchangeAsStored() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SentExchange() : QString();
}

QString CDARC10M::SentExch(Contact& contact) { return SentExchange().left(3) + Zeros(contact.SentNR(), 3); }

QString CDARC10M::RcvdExch(Contact& contact) { return contact.Sect() + Zeros(contact.NR(), 3); }

QString CDARC10M::ScoreSqlString() {
    return IsDigital() ? QStringLiteral("(m1)* TotalPoints as TotalScore") : QStringLiteral("(m1 + m2)* TotalPoints as TotalScore");
}

QString CDARC10M::ScoreSummaryMultNames() { return IsDigital() ? QStringLiteral("DXC") : QStringLiteral("DXC,DOK"); }

QString CDARC10M::FrameText(Contact&) {
    return IsDigital() ? QStringLiteral(" Snt    SntNR   Rcv   RcvdNR") : QStringLiteral(" Snt    SntNR   Rcv   RcvdNR   DOK");
}

QString CDARC10M::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time  Freq    Md    MyCall      Exch  Sent DOK    Call           Exch Received     "
                          "Mult1  Mult2 Pts");
}

// Builds the condition that finds earlier contacts with the same first multiplier. In the digital
// contest a K, VE or JA station is compared by area key, so K6 still counts after K1; other
// stations are compared by country.
QString CDARC10M::MultSqlString(ContactFields& contact) {
    const QString country = contact.CountryPrefix();
    if (IsDigital() && Darc10mAreaCountry(country)) {
        // Setting the key here as well means the check does not depend on ComputePoints or the
        // space bar having come first.
        contact.SetSect(Darc10mCallArea(contact));
        return Equals(QStringLiteral("Sect"), contact.Sect());
    }
    return Equals(QStringLiteral("CountryPrefix"), country);
}

QString CDARC10M::MultSqlString2(ContactFields& contact) {
    if (IsDigital()) return kExit;
    // A spot, or a contact without DOK, counts no DOK.
    if (IsSpot(contact) || contact.Sect().isEmpty()) return QString();
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CDARC10M::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (IsDigital() && Darc10mAreaCountry(contact.CountryPrefix())) contact.SetSect(Darc10mCallArea(contact));
}

// A returned text is an error for the contact, while a status bar message is just a warning and
// lets it be logged.
QString CDARC10M::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number");
    if (!IsDigital()) {
        const QString dok = contact.Sect();
        if (contact.CountryPrefix() == QLatin1String("DL")) {
            if (dok.size() <= 1) return QString();
            if (IsNumber(dok)) {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("DOK with only numbers"), false, false);
                return QString();
            }
        } else if (!dok.isEmpty()) {
            // MultSqlString2 counts a filled Sect without looking at the country, so this test
            // keeps a DOK entered for a station outside DL from becoming a multiplier.
            return QStringLiteral("DOK not possible!");
        }
    }
    // Logged all the same: a contact off the band only earns a warning.
    const double kHz = contact.Freq();
    if (kHz <= 28000 || kHz > 29700) TovoLoggerCommon::StatusBarMessage(QStringLiteral("QSO on wrong band"), false, false);
    return QString();
}

// The offset is in days from Saturday 00:00 UTC: 1 + 11/24 is Sunday 11:00, and the 1 + 17/24 in
// EndOfContest is Sunday 17:00, six hours later.
QDateTime CDARC10M::StartOfContest(const QDateTime& date) {
    if (IsDigital()) return WeekendStart(date, kDarc10mDigitalDay + 11.0 / 24.0);
    return WeekendStart(date);
}

QDateTime CDARC10M::EndOfContest(const QDateTime& date) {
    if (IsDigital()) return WeekendStart(date, kDarc10mDigitalDay + 17.0 / 24.0);
    return WeekendStart(date).addDays(2);
}

void CDARC10M::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "IsMultiplier1 500"));
    // Added between the two other calls so that Points stays the last column in both contests.
    if (!IsDigital()) AddColumns(items, QStringLiteral("Sect 600, IsMultiplier2 500"));
    AddColumns(items, QStringLiteral("Points 500"));
}

void CDARC10M::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 550, RCVText 500, RcvNrText 550"));
    if (!IsDigital()) AddColumns(items, QStringLiteral("SectionText 850"));
}

QString CDARC10M::CabrilloString(Contact& contact) {
    using P = ContestPlugInAPI;
    QString line = P::CallPad(Api().MyCall(), 13) + P::StrPad(contact.SNT(), 3) + P::StrPad(Zeros(contact.SentNR(), 3), 4);
    if (!IsDigital()) line += P::StrPad(SentExchangeAsStored(), 6);
    line += P::CallPad(contact.CallSign(), 13) + P::StrPad(contact.RCV(), 3) + P::StrPad(Zeros(contact.NR(), 3), 4);
    if (!IsDigital()) line += P::StrPad(contact.Sect(), 6);
    return line + DarcContests::CabrilloTransmitter(Api(), contact);
}

QString CDARC10M::GenericPrintString(Contact& contact) {
    QString line = DarcContests::PrintLineHead(contact);
    line += QStringLiteral("  ") + LeftIn(gStation ? gStation->MyCall() : QString(), 12);
    line += RightIn(contact.SNT().left(3), 4);
    // Both forms take five columns: 47 prints as two blanks and "047", 1234 as one blank and
    // "1234".
    line += contact.SentNR() < 1000 ? QStringLiteral("  ") + Zeros(contact.SentNR(), 3)
                                    : QStringLiteral(" ") + Zeros(contact.SentNR(), 4);
    // The true argument cuts a longer exchange to six characters, and the digital contest prints
    // six blanks, so the call that follows keeps its column.
    line += QLatin1Char(' ') + (IsDigital() ? QString(6, QLatin1Char(' '))
                                            : SentExchangeAsStored().leftJustified(6, QLatin1Char(' '), true));
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("  ") + Zeros(contact.NR(), 3);
    line += IsDigital() ? QString(6, QLatin1Char(' ')) : RightIn(ZerosText(contact.Sect(), 3), 6).right(6);
    const QString first = contact.IsMultiplier1() ? (IsDigital() ? Darc10mCallArea(contact) : contact.CountryPrefix()) : QString();
    line += QStringLiteral("   ") + first.leftJustified(6);
    // A contact that is no new multiplier leaves this text empty, and the padding to six still
    // holds the place of the points.
    const QString second = contact.IsMultiplier2() ? contact.Sect() : QString();
    line += QLatin1Char(' ') + second.leftJustified(6);
    return line + QLatin1Char(' ') + QString::number(contact.Points());
}
