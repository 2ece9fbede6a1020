/*
 * Scores and checks a contest with two sides, in which a contact counts only between a Japanese
 * and a non-Japanese station. IsMeJA settles the own side and IsJA the other, and most rules
 * branch on one of them. QsoErrorString does more than check: it stores the validated prefecture
 * in Sect or the zone in ZN, and the multiplier conditions and the printed multiplier columns read
 * those fields. An entered contact therefore has to pass through it before its multipliers are
 * worked out.
 */
#include "contests/dx/c_jidx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "station/station.h"

using namespace DxRules;

namespace {
// Three country prefixes make up the Japanese side; a comparison with "JA" alone would put the two
// JD entries on the other side.
bool JidxIsJapanese(const QString& countryPrefix) {
    return countryPrefix == QLatin1String("JA") || countryPrefix == QLatin1String("JD/m") ||
           countryPrefix == QLatin1String("JD/o");
}
}  // namespace

void CJIDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"JIDXCW", "JIDX CW", "JIDX-CW", "CW", 2, "Sect", "ZN", "CountryPrefix", 1, 1, "2.0"},
                          {"JIDXSSB", "JIDX SSB", "JIDX-SSB", "SSB", 2, "Sect", "ZN", "CountryPrefix", 1, 1, "2.0"},
                      });
}

bool CJIDX::IsMeJA() const { return JidxIsJapanese(Api().MyCountryPrefix()); }

// The prefix of the country record wins; the one stored in the contact serves only when there is
// no record.
bool CJIDX::IsJA(const ContactFields& contact) {
    const Country* country = contact.CountryObject();
    return JidxIsJapanese(country ? country->CountryPrefix() : contact.CountryPrefix());
}

QString CJIDX::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CJIDX::RcvdExch(Contact& contact) { return contact.Sect(); }

// m2 is left out for a station outside Japan, in step with Nummults giving 1 and MultSqlString2
// giving kExit there. With m1 = 30, m2 = 20 and 100 points a Japanese station scores 5000, any
// other 3000.
QString CJIDX::ScoreSqlString() {
    return IsMeJA() ? QStringLiteral("(m1 + m2) * TotalPoints as TotalScore")
                    : QStringLiteral("(m1) * TotalPoints as TotalScore");
}

QString CJIDX::ScoreSummaryMultNames() { return IsMeJA() ? QStringLiteral("DXC, Zn") : QStringLiteral("Pfx"); }

QString CJIDX::DefaultContestExchange(ContestInstance&) {
    // A station outside Japan sends its CQ zone, which the Japanese side checks as one.
    return IsMeJA() ? QStringLiteral("Prefecture") : Api().MyZone();
}

QString CJIDX::GenericPrintStringHeader() {
    return IsMeJA() ? QStringLiteral("Date     Time   Freq   Mode MyCall       Snt Exch   Call            Rcvd Exch  "
                                     "Cty  Zn Pts")
                    : QStringLiteral("Date     Time   Freq   Mode MyCall       Snt Exch   Call            Rcvd Exch Mult "
                                     "Pts");
}

// Unequal answers mean one station on each side. QsoErrorString refuses the equal pairs with a
// message, so the two must change together.
bool CJIDX::IsWorkable(ContactFields& contact) { return IsJA(contact) != IsMeJA(); }

QString CJIDX::QsoErrorString(Contact& contact) {
    // The frequency is in kHz: 1840 is refused in SSB, while the CW contest lets it pass.
    if (ContestName() == QStringLiteral("JIDXSSB") && contact.Freq() <= 3500)
        return QStringLiteral("160 mtr qsos NOT allowed");
    const bool meJA = IsMeJA();
    const bool ja = IsJA(contact);
    // Both refusals come before the exchange is read, so from here on ja alone tells what was
    // received: a prefecture if true, a zone if false.
    if (!ja && !meJA) return QStringLiteral("Only JA stations allowed");
    if (ja && meJA) return QStringLiteral("Only DX stations allowed");
    const QString exchange = contact.Exchange1();
    if (!IsNumber(exchange)) return QStringLiteral("Only Numbers allowed!");
    if (ja) {
        // A prefecture is kept as its list writes it ("3" and "03" are one), so it counts once.
        const QString prefecture = Api().ValidateViaLookup(QStringLiteral("0150"), NumberForm(exchange, 2));
        if (prefecture.isEmpty()) return QStringLiteral("Missing/Invalid Prefecture");
        contact.SetSect(prefecture);
        return QString();
    }
    const int zone = WholeVal(exchange);
    // Zones 1 to 40 pass; 0 and 41 are refused.
    if (zone > 40 || zone == 0) return QStringLiteral("Missing/Invalid Zone");
    // MultSqlString2 compares ZN and not Exchange1, so the received zone has to replace whatever
    // zone the contact held.
    contact.SetZN(zone);
    return QString();
}

int CJIDX::ComputePoints(Contact& contact) {
    const double kHz = contact.Freq();
    // Band index 1 is settled first, whatever the frequency tests below would give. For the other
    // bands the edges matter: 7000 is no longer below the lower limit and earns 1, while 28000
    // already earns 2.
    if (TovoLoggerCommon::BandIndexFromFreq(kHz) == 1) return 4;
    if (kHz >= 28000 || kHz < 7000) return 2;
    return 1;
}

QString CJIDX::MultSqlString(ContactFields& contact) {
    if (IsMeJA())
        return LandCountryEquals(contact);
    // Without a prefecture there is nothing to compare, so kExit takes the place of a condition on
    // an empty Sect.
    if (contact.Sect().isEmpty()) return kExit;
    return QLatin1Char('(') + Equals(QStringLiteral("Sect"), contact.Sect()) + QLatin1Char(')');
}

// Only a Japanese station has a second multiplier; for zone 25 the condition reads "ZN = 25 ".
QString CJIDX::MultSqlString2(ContactFields& contact) {
    return IsMeJA() ? QStringLiteral("ZN = ") + QString::number(contact.ZN()) + QLatin1Char(' ') : kExit;
}

void CJIDX::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (contact.CallSign().isEmpty() || !exchangeField) return;
    // Sources are tried in order: text already in the box stays, then comes the exchange the log
    // gives for this call, and only a box that is still empty goes on to the guesses below.
    FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    if (!exchangeField->text().isEmpty()) return;
    if (IsMeJA()) {
        exchangeField->setText(CqZoneFromCall(contact));
        return;
    }
    // The call history of the contact being entered: in SO2R the other window's contact is
    // another station.
    PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
}

// The IsMultiplier2 column appears only on the side that has a second multiplier.
void CJIDX::LogInfo(LogItems& items) {
    AddColumns(items, IsMeJA() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                                "IsMultiplier1 400, IsMultiplier2 400, Points 500")
                               : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                                "IsMultiplier1 400, Points 500"));
}

void CJIDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, RCVText 500, Exchange1Text 850"));
}

QString CJIDX::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) +
                   api.StrPad(api.ContestSentExch().toUpper().trimmed(), 3) + api.CallPad(contact.CallSign(), 13) +
                   api.StrPad(contact.RCV(), 3) + api.StrPad(contact.Exchange1(), 3);
    // Only these two categories get a closing transmitter field; for all others the line ends with
    // the received exchange.
    const QString category = api.OperatorCategory();
    if (category == QStringLiteral("MULTI-MULTI"))
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QStringLiteral("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

// The widths here have to stay in step with GenericPrintStringHeader, which has the same two
// forms. Counted from 0, the worked call begins at column 52 in both.
QString CJIDX::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    const QString myCall = gStation ? gStation->MyCall() : QString();
    const QString sent = Api().ContestSentExch();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QLatin1Char(' ') + LeftIn(myCall, 12);
    line += RightIn(contact.SNT().left(3), 4);
    // Six blanks stand in for an empty exchange, as many as the two blanks and four characters of
    // a filled one, so the later columns don't shift.
    line += sent.isEmpty() ? QString(6, QLatin1Char(' ')) : QStringLiteral("  ") + LeftIn(sent.trimmed(), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("   ") + LeftIn(contact.Exchange1(), 3);
    if (IsMeJA()) {
        // A country or zone is printed only where it counted as a new multiplier; otherwise an
        // empty text holds the column's place.
        line += QStringLiteral("  ") + LeftIn(contact.IsMultiplier1() ? contact.CountryPrefix() : QString(), 4);
        line += QLatin1Char(' ') + LeftIn(contact.IsMultiplier2() ? QString::number(contact.ZN()) : QString(), 2);
    } else {
        line += QStringLiteral("  ") + LeftIn(contact.IsMultiplier1() ? contact.Sect() : QString(), 2);
    }
    line += QStringLiteral("  ") + QString::number(contact.Points());
    return line;
}
