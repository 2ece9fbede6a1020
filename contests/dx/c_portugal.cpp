/*
 * Scores and checks a contest in which Portuguese stations send a district and everybody else a
 * serial number. Two tests carry that split: IsMeCT looks at the own country and settles what is
 * sent and which columns appear, while IsCT looks at the worked station and settles whether the
 * received text belongs in Sect or NR. Exchange1Changed and SpacePressed fill these fields,
 * QsoErrorString checks the exchange, and the multiplier clauses and the printed line read the
 * result, so Sect has to be set before the district multiplier is asked for.
 */
#include "contests/dx/c_portugal.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kPortugalDistricts = QStringLiteral("CT");

// The comparison is exact and works on country prefixes, not call signs: CT3 needs its own entry
// because CT does not cover it.
bool PortugalIsHome(const QString& countryPrefix) {
    static const QStringList home = {"CT", "CU", "CT3"};
    return home.contains(countryPrefix);
}
}  // namespace

void CPortugal::RegisterContests(ContestPlugInAPI& api) {
    // CountryPrefix stands first and Sect second, in the order of MultSqlString and
    // MultSqlString2. ComputeScore gives the second count its factor of five, so swapping the two
    // would weight countries instead of districts.
    RegisterRows(api, {{"Portugal", "Portugal", "Portugal", "BOTH", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CPortugal::IsMeCT() { return PortugalIsHome(Api().MyCountryPrefix()); }

bool CPortugal::IsCT(const ContactFields& contact) { return PortugalIsHome(contact.CountryPrefix()); }

QString CPortugal::DefaultContestExchange(ContestInstance&) {
    return IsMeCT() ? QStringLiteral("District") : QStringLiteral("001");
}

QString CPortugal::FrameText(Contact&) {
    return IsMeCT() ? QStringLiteral(" Snt         Rcv      Exch ") : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

QString CPortugal::SentExch(Contact& contact) { return IsMeCT() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString CPortugal::RcvdExch(Contact& contact) { return IsCT(contact) ? contact.Sect() : Zeros(contact.NR(), 3); }

QString CPortugal::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CPortugal::MultSqlString2(ContactFields& contact) {
    // Only a contact with a Portuguese station can bring a district; a spot is turned away before
    // Sect is read.
    if (IsSpot(contact) || !IsCT(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

// The Portuguese test comes first, so distance plays no part there: a German station gets 10 for
// CT, 1 for France and 2 for Japan, while a CT station gets 5 for CU.
int CPortugal::ComputePoints(Contact& contact) {
    if (IsCT(contact)) return IsMeCT() ? 5 : 10;
    if (Api().IsSameContinent(contact) || Api().IsSameCountry(contact)) return 1;
    return 2;
}

// With 100 points, 10 countries and 4 districts the result is 100 * (10 + 5 * 4) = 3000. The
// factor also stands in ScoreSqlString, and both have to change together. Multiplying as double
// keeps a large product from overflowing int.
ScoreValue CPortugal::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return double(points) * (double(mult1) + 5.0 * double(mult2) + double(mult3));
}

QString CPortugal::QsoErrorString(Contact& contact) {
    // The limit is inclusive: 3500 itself is refused, and the first frequency accepted lies just
    // above it.
    if (contact.Freq() <= 3500) return QStringLiteral("160 mtr qsos NOT allowed");
    if (Api().OperatorCategory() != QLatin1String("SINGLE-OP"))
        return QStringLiteral("Only Single-Op All Band category is allowed");
    if (IsCT(contact)) {
        if (contact.Sect().isEmpty() || Api().ValidateViaLookup(kPortugalDistricts, contact.Sect()).isEmpty())
            return QStringLiteral("Missing/Invalid District!");
        return QString();
    }
    if (contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid NR");
    return QString();
}

void CPortugal::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeCT() ? QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900")
                               : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 900"));
}

void CPortugal::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = exchangeField ? BoxText(exchangeField) : contact.Exchange1();
    if (IsCT(contact)) contact.SetSect(text);
    else contact.SetNR(WholeVal(text));
}

void CPortugal::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Text already in the box stops the prefill, so nothing the operator typed is replaced.
    if (!IsCT(contact) || !exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // Sect is copied from the box after each source, the log here and the call history below, so
    // that the contact and the box agree.
    contact.SetSect(exchangeField->text());
    // The call history of the contact being entered, not of the station's active one: with two
    // entry windows they differ.
    if (PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); }))
        contact.SetSect(exchangeField->text());
}

QDateTime CPortugal::StartOfContest(const QDateTime& date) { return WeekendStart(date); }

void CPortugal::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500"));
    if (!IsMeCT()) AddColumns(items, QStringLiteral("SentNR 500"));
    AddColumns(items, QStringLiteral("RCV 500, Exchange1 600, CountryPrefix 500, IsMultiplier1 500, IsMultiplier2 500, "
                                     "Points 600"));
}

QString CPortugal::CabrilloString(Contact& contact) {
    const QString sent = IsMeCT() ? VB::Trim(Api().ContestSentExch().toUpper()) : Zeros(contact.SentNR(), 3);
    return ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
           ContestPlugInAPI::StrPad(sent, 5) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(contact.RCV(), 3) + ContestPlugInAPI::StrPad(ZerosText(contact.Exchange1(), 3), 5);
}

QString CPortugal::GenericPrintString(Contact& contact) {
    QString line = ReportPrintHead(contact);
    line += QStringLiteral("  ") + LeftIn(IsMeCT() ? VB::Trim(Api().ContestSentExch()) : Zeros(contact.SentNR(), 3), 4);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("   ") + LeftIn(ZerosText(contact.Exchange1(), 3), 6);
    // A contact that is no new multiplier prints six blanks, which keeps the district and points
    // columns in line.
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? LeftIn(contact.CountryPrefix(), 6) : QString(6, QLatin1Char(' ')));
    line += QStringLiteral("   ") + (contact.IsMultiplier2() ? LeftIn(contact.Sect(), 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
