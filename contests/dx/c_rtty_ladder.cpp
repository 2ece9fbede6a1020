/*
 * Scores and counts multipliers for three RTTY contests from one base class, whose RttyLadderRules
 * hold the texts, area countries, times and serial format of each. ComputePoints takes the points
 * from the virtual BasePoints and stores the call area in the contact's Sect. MultSqlString counts
 * countries, and MultSqlString2 counts areas by reading that Sect, so ComputePoints has to come
 * first unless the contest fills Sect itself, as SARTG does. Derived contests override only the
 * steps where their rules differ.
 */
#include "contests/dx/c_rtty_ladder.h"

#include "contest/contest_plugin_api.h"
#include "core/support_mailbox.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
const QString kRttyLadderSerialError = QStringLiteral("Missing/Invalid Serial Number");
}  // namespace

QString CRttyLadder::SentExch(Contact& contact) {
    // With four digits serial 7 is sent as "0007", with three as "007"; SARTG puts the report in
    // front, as in "599   0007".
    const QString nr = Zeros(contact.SentNR(), m_rules.serialDigits);
    return m_rules.reportInExchange ? contact.SNT() + QStringLiteral("   ") + nr : nr;
}

QString CRttyLadder::RcvdExch(Contact& contact) {
    const QString nr = Zeros(contact.NR(), m_rules.serialDigits);
    return m_rules.reportInExchange ? contact.RCV() + QStringLiteral("   ") + nr : nr;
}

bool CRttyLadder::IsAreaCountry(const ContactFields& contact) const {
    return m_rules.areaCountries.contains(contact.CountryPrefix());
}

QString CRttyLadder::AreaOf(ContactFields& contact) const {
    // The country is checked first, so the lookup is not asked about countries whose areas do not
    // count.
    return IsAreaCountry(contact) ? CallAreaFromLookup(contact, m_rules.areaList) : QString();
}

int CRttyLadder::BasePoints(Contact& contact) {
    // The country has to be tested before the continent, because a station in the own country is
    // on the own continent too.
    if (Api().IsSameCountry(contact)) return 5;
    return Api().IsSameContinent(contact) ? 10 : 15;
}

int CRttyLadder::ComputePoints(Contact& contact) {
    const int points = BasePoints(contact);
    // A call of one or two characters leaves Sect as it was. For a longer one Sect is always
    // rewritten, and outside the area countries it becomes empty, which makes MultSqlString2 exit.
    if (contact.CallSign().length() > 2) contact.SetSect(AreaOf(contact));
    return points;
}

QString CRttyLadder::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CRttyLadder::MultSqlString2(ContactFields& contact) {
    return contact.Sect().isEmpty() ? kExit : Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CRttyLadder::QsoErrorString(Contact& contact) {
    // A serial number of 0 stands for "not received"; any other number passes.
    return contact.NR() == 0 ? kRttyLadderSerialError : QString();
}

// The offset is in days: 0 starts SARTG and the Anatolian contest at midnight, 11.0 / 24.0 starts
// DL-DX at 11:00.
QDateTime CRttyLadder::StartOfContest(const QDateTime& date) { return WeekendStart(date, m_rules.startOffsetDays); }

QDateTime CRttyLadder::EndOfContest(const QDateTime& date) {
    // The length is added to the computed start, so DL-DX with its one day runs from Saturday
    // 11:00 to Sunday 11:00.
    return StartOfContest(date).addDays(m_rules.lengthDays);
}

void CRttyLadder::LogInfo(LogItems& items) { AddColumns(items, m_rules.logColumns); }

void CRttyLadder::EntryWindowInfo(LogItems& items) { AddColumns(items, m_rules.entryFields); }

// ---- SARTG RTTY ---------------------------------------------------------------------------

CSARTGRTTY::CSARTGRTTY()
    : CRttyLadder({QStringLiteral("BARTG"), BARTGCountries(), QStringLiteral("Snt    Rcv    SntNR     RcvNr"),
                   QStringLiteral("Are,DXC"),
                   QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 600, NR 600, "
                                  "CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500, Points 500"),
                   QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, RcvNrText 700"), 0, 2, 4, true}) {}

void CSARTGRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"SARTGRTTY", "SARTG RTTY Contest", "SARTG-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"}});
}

int CSARTGRTTY::BasePoints(Contact& contact) {
    // Only contacts in the own country go on to the area test below. It compares the last
    // characters of the two prefixes: from K1, a K5 station scores 10 and another K1 station 5.
    if (!Api().IsSameCountry(contact)) return Api().IsSameContinent(contact) ? 10 : 15;
    // Another call area of a country whose areas count apart is worth a contact abroad.
    if (IsAreaCountry(contact) && contact.WPXPrefix().right(1) != Api().MyCallArea().right(1)) return 10;
    return 5;
}

QString CSARTGRTTY::MultSqlString2(ContactFields& contact) {
    // Filled in here when still empty, so that the area query does not depend on ComputePoints
    // having run. An area already stored is kept.
    if (contact.Sect().isEmpty()) contact.SetSect(AreaOf(contact));
    return IsAreaCountry(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

// ---- Anatolian RTTY -----------------------------------------------------------------------

CAnatRTTY::CAnatRTTY()
    : CRttyLadder({QStringLiteral("Anatol"), QStringList{"K", "VE", "JA", "VK", "TA"},
                   QStringLiteral("Snt        SntNr       Rcv        RcvNR"), QStringLiteral("Are,DXC"),
                   QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 600, NR 600, "
                                  "CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 400, Points 500"),
                   QStringLiteral("SNTText 600, SntNrText 700, RCVText 600, RcvNrText 700"), 0, 2, 4, false}) {}

void CAnatRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"ANATOLRTTY", "Anatolian RTTY Contest", "ANATOL-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 2, 1, "2.0"}});
}

// ---- DL-DX RTTY ---------------------------------------------------------------------------

CDLDX::CDLDX()
    : CRttyLadder({QStringLiteral("BARTG"), BARTGCountries(), QStringLiteral("Snt          Rcv       SentNr      Nr"),
                   QStringLiteral("DXC,Are"),
                   QStringLiteral("TS 1600, Callsign 1200, Freq 900, Mode 600, SNT 500, SentNR 600, RCV 500, NR 600, "
                                  "CountryPrefix 600, IsMultiplier1 400, Sect 500, IsMultiplier2 400, Points 520"),
                   QStringLiteral("SNTText 600, RCVText 600, SntNrText 600, RcvNrText 600"), 11.0 / 24.0, 1, 3, false}) {}

void CDLDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"DLDXRTTY", "DL-DX RTTY", "DL-DX-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

int CDLDX::BasePoints(Contact& contact) {
    // Read from the worked country, as the own station's country and continent are.
    const ::Country* country = contact.CountryObject();
    // The contact's own fields stand in when it has no country object.
    const QString prefix = country ? country->CountryPrefix() : contact.CountryPrefix();
    const QString continent = country ? country->Continent() : contact.Continent();
    // Picks the step of the ladder first; the German bonus goes on top of whichever step applies.
    int points = prefix == Api().MyCountryPrefix() ? 5 : (continent == Api().MyContinent() ? 10 : 15);
    // The bonus depends on the own continent. A DL station scores 5 + 3 = 8 from Germany, 10 + 3 =
    // 13 from elsewhere in Europe and 15 + 5 = 20 from another continent.
    if (prefix == QStringLiteral("DL")) points += Api().MyContinent() == QStringLiteral("EU") ? 3 : 5;
    return points;
}

QString CDLDX::MultSqlString2(ContactFields& contact) {
    // The country decides here whether areas count, but the value compared is still the Sect that
    // ComputePoints stored.
    return IsAreaCountry(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CDLDX::DigitalModeSqlString(ContactFields&) {
    // The text begins with " and " because it continues an existing condition. The parentheses
    // keep the "or" terms together; without them each further mode would match regardless of what
    // comes before.
    return QStringLiteral(" and (Mode = 'RTTY' or Mode = 'PSK31' or Mode = 'PSK63' or Mode = 'PSK125')");
}

QString CDLDX::SpecialInstructions() {
    return QStringLiteral("DL-DX RTTY contest: test version, bug reports to ") + TovoLoggerCommon::kSupportMailbox;
}

ScoreValue CDLDX::ComputeScore(int points, int mult1, int mult2, int) {
    // Converted to ScoreValue before multiplying, so the product is not formed in int. 1000 points
    // with 30 countries and 20 areas give 1000 * 50 = 50000, the same formula as the base class's
    // ScoreSqlString.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
}
