#include "contests/dx/c_sp_dx.h"

#include <algorithm>

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {

const QString kSpDxPoland = QStringLiteral("SP");
const QString kSpDxProvinces = QStringLiteral("BCDFGJKLMOPRSUWZ");

// The station's country; a station at sea or in the air is in none (and in no province).
QString SpDxCountryOf(const ContactFields& station) {
    // The prefixes below are read without regard to where the station is, so this test alone keeps
    // a station at sea or in the air out.
    if (LandCountryPrefix(station).isEmpty()) return QString();
    const ::Country* country = station.CountryObject();
    return country ? country->CountryPrefix() : station.CountryPrefix();
}

bool SpDxIsPolish(const ContactFields& station) { return LandCountryPrefix(station) == kSpDxPoland; }

// Without a country object the continent already stored in the contact is used.
QString SpDxContinentOf(const ContactFields& station) {
    const ::Country* country = station.CountryObject();
    return country ? country->Continent() : station.Continent();
}

}  // namespace

void CSPDx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"SPDX", "SP DX", "SP-DX", "Both", 3, "CountryPrefix", "N/A", "N/A", 1, 3, "2.0"},
                          {"SPDXRTTY", "SPDX RTTY", "SP-DX-RTTY", "RTTY", 3, "CountryPrefix", "Sect", "Continent", 1, 3,
                           "2.0"},
                      });
}

// The length is tested first because contains() would also accept an empty text or a run such as
// BCD. B gives B, while b and BC give an empty text.
QString CSPDx::SPMult(const QString& text) {
    return text.size() == 1 && kSpDxProvinces.contains(text, Qt::CaseSensitive) ? text : QString();
}

bool CSPDx::IsMeSP() { return Api().MyCountryPrefix() == kSpDxPoland; }

// A number of 0 marks a contact that came with a letter, as Exchange1Changed leaves it, so the box
// then shows the province.
void CSPDx::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (!exchangeField) return;
    exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

int CSPDx::Nummults() { return IsSPDXRtty() ? 3 : 1; }

QString CSPDx::ScoreSqlString() {
    return IsSPDXRtty() ? QStringLiteral("((m1 + m2) * TotalPoints)* mults2 as TotalScore")
                        : QStringLiteral("m1 * TotalPoints as TotalScore");
}

QString CSPDx::ScoreSummaryMultNames() { return IsSPDXRtty() ? QStringLiteral("DXC,Prv,Con") : QStringLiteral("Mul"); }

ScoreValue CSPDx::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // The continents multiply from one before the first is counted, as the score query does;
    // SP DX counts its countries or provinces alone, as its query does, whatever second flag a
    // Polish contact carries.
    if (IsSPDXRtty()) return ScoreTimesContinents(points, mult1, mult2, std::max(mult3, 1));
    // Both factors are converted before the multiplication, so 300 points and 20 multipliers give
    // 6000 as a ScoreValue.
    return ScoreValue(points) * ScoreValue(mult1);
}

QString CSPDx::DefaultContestExchange(ContestInstance&) { return IsMeSP() ? QString() : QStringLiteral("001"); }

QString CSPDx::SentExch(Contact& contact) {
    // Three blanks and one letter take the same four places as a padded serial number.
    if (IsMeSP()) return QStringLiteral("   ") + Api().ContestSentExch();
    return Zeros(contact.SentNR(), 4);
}

// Lines the exchange up in four places: B becomes three blanks and B, 7 becomes a blank and 007,
// 1234 stays as it is. A foreign station in SP DX types no exchange text, so its province comes
// from Sect.
QString CSPDx::RcvdExch(Contact& contact) {
    if (!TypesExchange()) return QStringLiteral("   ") + contact.Sect();
    const QString exchange = contact.Exchange1();
    if (!IsNumber(exchange)) return QStringLiteral("   ") + exchange;
    const int n = WholeVal(exchange);
    return n < 1000 ? QLatin1Char(' ') + Zeros(n, 3) : Zeros(n, 4);
}

// Agrees with ComputePoints, which gives a foreign station in SP DX nothing for other countries,
// and with QsoErrorString, which refuses them.
bool CSPDx::IsWorkable(ContactFields& contact) {
    if (IsMeSP() || IsSPDXRtty()) return true;
    return SpDxIsPolish(contact);
}

int CSPDx::ComputePoints(Contact& contact) {
    int points = 0;
    if (IsSPDXRtty())
        points = Api().IsSameCountry(contact) ? 2 : Api().IsSameContinent(contact) ? 5 : 10;
    else if (IsMeSP())
        points = Api().IsSameCountry(contact) ? 0 : Api().IsSameContinent(contact) ? 1 : 3;
    else
        points = SpDxIsPolish(contact) ? 3 : 0;
    contact.SetContinent(SpDxContinentOf(contact));
    return points;
}

// Countries and provinces share one value, while the continents use 4, the value TARA RTTY returns
// for multipliers that count once in the contest. A number outside 0 to 3 gives 0.
int CSPDx::IsMultPer(int multNr) {
    if (multNr >= 0 && multNr <= 2) return 1;
    return multNr == 3 ? 4 : 0;
}

QString CSPDx::MultSqlString(ContactFields& contact) {
    if (!IsSPDXRtty() && !IsMeSP()) {
        // A contact without a province is turned away here, or the blank would be compared as if
        // it were a province.
        if (contact.Sect().isEmpty() || !SpDxIsPolish(contact)) return kExit;
        return Equals(QStringLiteral("Sect"), contact.Sect());
    }
    // A Polish station works Poland for no points and no country: the countries it counts are
    // the others.
    if (!IsSPDXRtty() && contact.CountryPrefix() == kSpDxPoland) return kExit;
    return LandCountryEquals(contact);
}

// The contest is not asked, so a Polish contact in SP DX gets a condition too; Nummults and the
// score leave it out there.
QString CSPDx::MultSqlString2(ContactFields& contact) {
    if (contact.Sect().isEmpty() || !SpDxIsPolish(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CSPDx::MultSqlString3(ContactFields& contact) {
    if (!IsSPDXRtty()) return kExit;
    return ContinentCondition(contact);
}

QString CSPDx::FrameText(Contact&) {
    if (IsMeSP()) return QStringLiteral("Snt     Rcv     Exch");
    if (IsSPDXRtty()) return QStringLiteral("Snt    Rcv    SntNR  Exch");
    return QStringLiteral("Snt    Rcv    SntNR  Province");
}

void CSPDx::EntryWindowInfo(LogItems& items) {
    if (IsMeSP()) {
        AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600"));
        return;
    }
    // The box has to match TypesExchange: in SP DX a foreign station gets the section box, which
    // QsoErrorString then reads through Sect.
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SntNrText 600"));
    AddColumns(items, IsSPDXRtty() ? QStringLiteral("Exchange1Text 615") : QStringLiteral("SectionText 615"));
}

// Keeps NR and Sect exclusive: a number clears the province and a letter sets the number to 0.
// UpdateContactInfoFromContact depends on this to tell the two forms apart.
void CSPDx::Exchange1Changed(Contact& contact, QLineEdit*) {
    // A foreign station in SP DX types the province into the section box: the exchange box
    // holds nothing of it.
    if (!TypesExchange()) return;
    const QString exchange = contact.Exchange1();
    if (IsNumber(exchange)) {
        contact.SetNR(WholeVal(exchange));
        contact.SetSect(QString());
        return;
    }
    contact.SetSect(DBInterface::ValidateInLookup(QStringLiteral("SPProv"), SPMult(exchange)));
    contact.SetNR(0);
}

void CSPDx::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Exchange1"));
}

// An empty text accepts the contact. Where the exchange box is used, a Polish station needs a
// letter and the others a number; elsewhere the letter comes from Sect. An accepted letter is
// written to Sect, so the multiplier conditions find the checked value.
QString CSPDx::QsoErrorString(Contact& contact) {
    const bool polish = SpDxCountryOf(contact) == kSpDxPoland;
    if (TypesExchange()) {
        if (!polish) return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Missing/Invalid number!!");
        const QString province = SPMult(contact.Exchange1());
        if (province.isEmpty()) return QStringLiteral("Missing/Invalid Province");
        contact.SetSect(province);
        return QString();
    }
    if (!polish) return QStringLiteral("Only SP stations allowed!");
    const QString province = SPMult(contact.Sect());
    if (province.isEmpty()) return QStringLiteral("Missing/Invalid Province!");
    contact.SetSect(province);
    return QString();
}

QDateTime CSPDx::StartOfContest(const QDateTime& date) { return WeekendStart(date, IsSPDXRtty() ? 0.5 : 0.625); }

void CSPDx::LogInfo(LogItems& items) {
    if (IsSPDXRtty()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500"));
        // A Polish station sends its province and no number, so its log has no such column; the
        // split call keeps SentNR between SNT and RCV for the others.
        if (!IsMeSP()) AddColumns(items, QStringLiteral("SentNR 400"));
        AddColumns(items, QStringLiteral("RCV 500, NR 500, CountryPrefix 500, IsMultiplier1 400, Sect 500, IsMultiplier2 400, "
                                         "Continent 500, IsMultiplier3 400, Points 500"));
    } else if (IsMeSP()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, NR 500, Sect 500, "
                                         "CountryPrefix 500, IsMultiplier1 400, Points 500"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, RCV 500, Sect 500, "
                                         "IsMultiplier1 400, Points 500"));
    }
}
