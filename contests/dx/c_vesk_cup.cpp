/*
 * Runs two contests in one: entrants in the home oblasts, SP and LO, multiply points by countries
 * and oblasts, while all others add 300 per district to points made from distance and bonuses.
 * IsMeHomeOblast selects the side in nearly every method, and IsHomeOblast does the same for the
 * worked station. Both rest on RussianOblasts with a shared rule set. The scoring method also
 * writes to the contact, setting its square and, for entrants outside the home oblasts, its Sect.
 */
#include "contests/dx/c_vesk_cup.h"

#include <QLineEdit>
#include <cmath>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/band_plan.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {

const RussianOblasts::Rules& VeskRules() {
    // The values are matched to the fields by position, so their order must follow the Rules type.
    // The own and the worked station are judged by this same set.
    static const RussianOblasts::Rules rules = {
        {"UA", "UA2", "UA9", "R1MV", "R1FJ"},
        {"R1AN", "RI1AN"},
        RussianOblasts::USeriesAndR(),
        {"R1AN", "RI1AN"},
        false,
        RussianOblasts::SlashRule::OnlyPortableKeepsIt,
        3,
    };
    return rules;
}

bool VeskIsHomeCode(const QString& oblast) { return oblast == QLatin1String("SP") || oblast == QLatin1String("LO"); }

}  // namespace

void CVESKCUP::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"VESKCUP", "Vesk Cup", "ALRS-VESK-CUP", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"}});
}

QString CVESKCUP::OblastFor(ContactFields& station) const { return RussianOblasts::OblastFor(VeskRules(), station); }

QString CVESKCUP::MyOblast() const {
    return RussianOblasts::OblastFor(VeskRules(), Api().MyCountryPrefix(), Api().MyCall());
}

// Only a Russian own station is a home entrant: a foreign call's first digit and letter may
// spell a home oblast's row (DL1A... reads as 1A).
bool CVESKCUP::IsMeHomeOblast() const {
    // The country test comes first, so the oblast is worked out only for a Russian call.
    return RussianOblasts::IsRussian(VeskRules(), Api().MyCountryPrefix(), Api().MyCall()) && VeskIsHomeCode(MyOblast());
}

bool CVESKCUP::IsRussianStation(ContactFields& station) const { return RussianOblasts::IsRussian(VeskRules(), station); }

bool CVESKCUP::IsHomeOblast(ContactFields& station) const {
    return IsRussianStation(station) && VeskIsHomeCode(OblastFor(station));
}

bool CVESKCUP::IsNamesake(const QString& call) {
    // A call is a namesake when the VESKCUPCALL table knows it; an empty call is turned away
    // before the lookup.
    return !call.isEmpty() && !DBInterface::ValidateInLookup(QStringLiteral("VESKCUPCALL"), call).isEmpty();
}

QString CVESKCUP::MultWindowType() const { return IsMeHomeOblast() ? QStringLiteral("Oblast") : QStringLiteral("RDACSPLO"); }

// The 1 goes with conditions that name the band, the 4 with the district condition, which names
// none.
int CVESKCUP::IsMultPer(int) { return IsMeHomeOblast() ? 1 : 4; }

QString CVESKCUP::ScoreSqlString() {
    // ComputeScore does the same sum in code, so both must change together.
    return IsMeHomeOblast() ? QStringLiteral("(m1+m2) * TotalPoints as TotalScore")
                            : QStringLiteral("(m2*300) + TotalPoints as TotalScore");
}

ScoreValue CVESKCUP::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // With 200 points, 10 and 5 multipliers and none of the third kind, a home entrant has 200 *
    // 15 = 3000; any other has 200 + 300 * 5 = 1700. The values are converted first, so the
    // product is formed in ScoreValue and not in int.
    if (IsMeHomeOblast()) return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
    return ScoreValue(points) + ScoreValue(300) * ScoreValue(mult2);
}

QString CVESKCUP::ScoreSummaryMultNames() { return IsMeHomeOblast() ? QStringLiteral("Dis,DXC") : QStringLiteral(" - ,DXC"); }

QString CVESKCUP::DefaultContestExchange(ContestInstance&) {
    return IsMeHomeOblast() ? QStringLiteral("District") : Api().MyGridSquare().left(4);
}

QString CVESKCUP::SpecialInstructions() {
    return QStringLiteral("Please correct the header of the Cabrillo file to match contest rules requirements (mostly "
                          "CATEGORY lines and your e-mail). ");
}

// The start is 14:00 as a fraction of a day. With 14 / 24 the integer division would give 0.
QDateTime CVESKCUP::StartOfContest(const QDateTime& date) { return WeekendStart(date, 14.0 / 24); }

QString CVESKCUP::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CVESKCUP::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

QString CVESKCUP::RcvdExch(Contact& contact) { return IsHomeOblast(contact) ? contact.Sect() : contact.Exchange1(); }

void CVESKCUP::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetCallSign(RussianOblasts::Column(text, RussianOblasts::kCallColumn, 13));
    contact.SetExchange1(RussianOblasts::Column(text, RussianOblasts::kReceivedColumn, 6));
    // Other entrants get their Sect from ComputePoints instead.
    if (IsMeHomeOblast()) contact.SetSect(contact.Exchange1());
}

// Ten times the decimal logarithm of the distance, rounded, with odd results raised to the next
// even number: 1000 km gives 30; 2000 km gives 33.01, then 33, then 34.
int CVESKCUP::DistanceScore(double km) {
    // Written as a negation so that NaN is caught along with zero and negative distances.
    if (!(km > 0)) return -1;
    const double n = std::nearbyint(10 * std::log10(km));  // a half to the even neighbour
    const int whole = int(n);
    return whole % 2 == 0 ? whole : whole + 1;
}

int CVESKCUP::DistancePoints(Contact& contact, int sameSquare) const {
    const int score = DistanceScore(contact.KMDistance(Api().MyGridSquare()));
    // Distances well under 1 km have a negative logarithm, so they too end up with the same-square
    // value.
    return score < 0 ? sameSquare : score;
}

QString CVESKCUP::QsoErrorString(Contact& contact) {
    if (TovoLoggerCommon::WavelengthFromFreq(contact.Freq()) == 160) return QStringLiteral("No contest on this band!");
    if (IsHomeOblast(contact)) {
        // A home entrant's Sect only has to be filled; any other entrant needs a district the
        // table knows, and its key is stored.
        const QString district = IsMeHomeOblast() ? contact.Sect()
                                                  : Api().ValidateViaLookup(QStringLiteral("RDACSPLO"), contact.Exchange1());
        if (!district.isEmpty()) {
            contact.SetSect(district);
            return QString();
        }
        // A namesake in a home oblast may be logged without a district.
        return IsNamesake(contact.CallSign()) ? QString() : QStringLiteral("Missing/Invalid Section!");
    }
    QString grid = contact.Exchange1();
    // Stations outside the home oblasts must give a square, of exactly four characters.
    if (grid.size() != 4) return QStringLiteral("4 character grid required!");
    if (!Api().IsValidGrid(grid, 4)) return QStringLiteral("Grid range is: AA00 - RR99");
    contact.SetExchange1(grid);
    return QString();
}

int CVESKCUP::ComputePoints(Contact& contact) {
    if (contact.CallSign().size() < 3) return 0;
    const QString ownSquare = Api().MyGridSquare().left(4);
    const QString exchange = contact.Exchange1();
    if (!IsMeHomeOblast()) {
        const bool home = IsHomeOblast(contact);
        const bool namesake = IsNamesake(contact.CallSign());
        int base = 0;
        if (home) {
            // Measured from the home oblasts' square, not from the district code received.
            contact.SetGridSquare(kHomeSquare);
            // The bonus is added to the distance points: a namesake in a home oblast 1000 km away
            // brings 150 + 30 = 180, an ordinary station there 50 + 30 = 80.
            base = namesake ? 150 : 50;
        } else {
            base = namesake ? 100 : 0;
            if (exchange.size() == 4) contact.SetGridSquare(exchange);
        }
        // The district condition in MultSqlString2 reads Sect, not Exchange1.
        contact.SetSect(exchange);
        if (contact.GridSquare() == ownSquare) return base + 5;
        // Without a square there is no distance to measure, so only the bonus remains. Home
        // stations pass, as their square was set above.
        if (!home && exchange.size() != 4) return base;
        return base + DistancePoints(contact, 5);
    }
    // For a home entrant, another home station is worth a flat 5, or nothing when portable;
    // distance counts only for the rest.
    if (IsHomeOblast(contact)) return RussianOblasts::IsPortableCall(contact.CallSign()) ? 0 : 5;
    if (exchange.size() != 4) return 0;
    if (exchange == ownSquare) return 5;
    contact.SetGridSquare(exchange);
    return DistancePoints(contact, 5);
}

QString CVESKCUP::MultSqlString(ContactFields& contact) {
    if (contact.CallSign().size() < 3) return QString();
    // Countries are multipliers for home entrants only.
    if (!IsMeHomeOblast()) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + BandClause(contact.Freq());
}

QString CVESKCUP::MultSqlString2(ContactFields& contact) {
    if (contact.CallSign().size() < 3) return QString();
    // Home entrants count oblasts of Russian stations per band. The others count a home oblast's
    // district without regard to the band.
    if (IsMeHomeOblast())
        return IsRussianStation(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) + BandClause(contact.Freq())
                                         : kExit;
    return IsHomeOblast(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

void CVESKCUP::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (contact.CallSign().size() < 3) return;
    const QString text = BoxText(exchangeField);
    if (!IsMeHomeOblast()) {
        // A home oblast's district, or the square of any other station.
        if (IsHomeOblast(contact))
            contact.SetSect(text);
        else
            contact.SetGridSquare(text.toUpper());
        return;
    }
    if (IsRussianStation(contact)) {
        // The home side takes the oblast from the call, not from the typed square; if none is
        // found, Sect stays unchanged.
        const QString oblast = OblastFor(contact);
        if (!oblast.isEmpty()) contact.SetSect(oblast);
    }
}

void CVESKCUP::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    const QString call = contact.CallSign();
    if (call.size() < 3 || !exchangeField) return;
    const QString earlier = Api().LogGetColumn(call, QStringLiteral("Exchange1"));
    if (!IsHomeOblast(contact)) {
        FillIfEmpty(exchangeField, earlier);
        return;
    }
    // For a home station the logged exchange replaces the box's text, whereas above it only fills
    // an empty box.
    if (!earlier.isEmpty()) {
        exchangeField->setText(earlier);
        return;
    }
    // A portable station may have left the district its history names.
    if (!RussianOblasts::IsPortableCall(call))
        PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
    // Four characters are taken as a complete exchange; anything else gives way to the oblast code
    // found below.
    if (exchangeField->text().size() == 4) return;
    // The country decides first, then the forms of the call that mean "AN". The last resort reads
    // the call alone, with an empty country and empty prefix lists.
    const QString country = contact.CountryPrefix();
    QString oblast;
    if (country == QLatin1String("UA2"))
        oblast = QStringLiteral("KA");
    else if (country == QLatin1String("R1MV"))
        oblast = QStringLiteral("MV");
    else if (country == QLatin1String("R1FJ"))
        oblast = QStringLiteral("FJ");
    else if (call.startsWith(QLatin1String("RI1AN")) ||
             (call.endsWith(QLatin1String("/ANT")) &&
              (call.startsWith(QLatin1Char('R')) || RussianOblasts::IsUSeriesCall(call))))
        oblast = QStringLiteral("AN");
    else
        oblast = RussianOblasts::OblastFor(
            {{}, {}, {}, {}, false, RussianOblasts::SlashRule::OnlyPortableKeepsIt, 0}, QString(), call);
    exchangeField->setText(oblast);
}

QString CVESKCUP::CabrilloString(Contact& contact) {
    // Fixed widths keep the columns in line; the call takes 13 characters, as many as SetRcvdExch
    // reads back.
    ContestPlugInAPI& api = Api();
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(api.ContestSentExch(), 4) +
           QStringLiteral("  ") + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
           api.StrPad(contact.Exchange1(), 4);
}

void CVESKCUP::LogInfo(LogItems& items) {
    // The IsMultiplier1 column is missing for entrants outside the home oblasts, who have no
    // country multiplier.
    AddColumns(items, IsMeHomeOblast() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600,"
                                                        "IsMultiplier2 500, IsMultiplier1 500, Points 600")
                                       : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600,"
                                                        "IsMultiplier2 500, Points 600"));
}

void CVESKCUP::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900"));
}
