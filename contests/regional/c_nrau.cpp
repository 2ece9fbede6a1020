/*
 * Runs four logs of two kinds from one class, and IsNRAU10MOrVHF is the switch between them in
 * nearly every method. The CW and SSB logs exchange a serial and a section, give a flat 2 points
 * and multiply points by sections. The 10 m and VHF logs exchange a grid square, give points by
 * distance and add a bonus for each big square. The score is stated twice, in ComputeScore and in
 * ScoreSqlString, and both must change together. The same holds for the columns of
 * GenericPrintString and its header.
 */
#include "contests/regional/c_nrau.h"

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/dx/rules_kit.h"
#include "contests/regional/vhf_locator.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// The factor of the microwave band (MHz, both bounds included) in the VHF contest.
int NrauBandFactor(double bandMHz) {
    // The ranges do not overlap, so their order does not matter. A band of 5760 lies between 5650
    // and 5925 and gives 4; one outside all the ranges, such as 144, gives 1.
    static const struct {
        double from;
        double to;
        int factor;
    } factors[] = {{2300, 2450, 2}, {3300, 3500, 3}, {5650, 5925, 4}, {10000, 10500, 5}, {24000, 24250, 6}, {47000, 47200, 7}};
    for (const auto& f : factors)
        if (bandMHz >= f.from && bandMHz <= f.to) return f.factor;
    return 1;
}

// The first entry window has a session plan.
bool NrauSessionSet() { return gSessionWindow && gSessionWindow->ResetDupesTime() != 2.0; }

// "  000" below 1000, " 0000" from there: the printed serial.
QString NrauSerial(int nr) { return DxRules::PrintedSerial(nr); }

}  // namespace

void CNRAU::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"NRAUCW", "NRAU CW", "NRAU-CW", "CW", 2, "Sect", "N/A", "N/A", 2, 2, "2.0"},
                          {"NRAUSSB", "NRAU SSB", "NRAU-SSB", "SSB", 2, "Sect", "N/A", "N/A", 2, 2, "2.0"},
                          {"NRAU10M", "NRAU 10M", "NRAU-10M", "BOTH", 3, "Sect", "CountryPrefix", "N/A", 2, 2, "2.0"},
                          {"NRAUVHF", "NRAU VHF", "NRAU-VHF", "BOTH", 3, "Sect", "CountryPrefix", "N/A", 2, 2, "2.0"},
                      });
}

bool CNRAU::IsNRAU10MOrVHF() const { return IsNRAU10M() || IsNRAUVHF(); }
bool CNRAU::IsNRAU10M() const { return ContestName() == QLatin1String("NRAU10M"); }
bool CNRAU::IsNRAUVHF() const { return ContestName() == QLatin1String("NRAUVHF"); }

// The grid contests have no fixed list of multipliers to show. QsoErrorString checks sections
// against the same "NRAU" list.
QString CNRAU::MultWindowType() const { return IsNRAU10MOrVHF() ? QString() : QStringLiteral("NRAU"); }

QString CNRAU::SectionADIFName() { return IsNRAU10MOrVHF() ? QStringLiteral("GRID") : QStringLiteral("SECTION"); }

QString CNRAU::FrameText(Contact&) {
    return IsNRAU10MOrVHF() ? QStringLiteral(" Snt       Rcv    Grid")
                            : QStringLiteral(" Snt       SntNR    Rcv    RcvdNR  Section");
}

QString CNRAU::DefaultContestExchange(ContestInstance& log) {
    // File > New asks for the log type chosen there, before it is the current contest.
    const QString name = log.ContestName();
    // Keep these two names in step with IsNRAU10M and IsNRAUVHF, which ask the current contest and
    // so cannot be used here.
    const bool grid = name == QLatin1String("NRAU10M") || name == QLatin1String("NRAUVHF");
    return grid ? Api().MyGridSquare() : QStringLiteral("001 XX");
}

bool CNRAU::IsWorkable(ContactFields& object) {
    // Frequencies are in kHz, so this means 10 m and up; the grid contests set no limit on the
    // country.
    if (IsNRAU10MOrVHF()) return object.Freq() >= 28000;
    return NRAUCountries().contains(RulesKit::LandCountryPrefix(object));
}

int CNRAU::ComputePoints(Contact& contact) {
    if (!IsNRAU10MOrVHF()) return 2;
    const QString grid = contact.GridSquare();
    // Without a locator of 4 or 6 characters there is no distance to reckon, so the contact gets a
    // flat 2 points, with no band factor either.
    if (grid.size() != 4 && grid.size() != 6) return 2;
    const QString own = Api().MyGridSquare();
    // Compares the whole locator, so KP20 and KP20LE are not the same here. This return comes
    // before the band factor, and the point stays 1 on every band.
    if (grid == own) return 1;
    const int points = VhfLocator::KmPoints(contact.KMDistance(own));
    if (IsNRAU10M()) return points;
    // Only the VHF log gets this far. If the distance is worth 30 points and the band lies between
    // 10000 and 10500, the contact makes 30 * 5 = 150.
    return points * NrauBandFactor(TovoLoggerCommon::BandFromFreq(contact.Freq()));
}

QString CNRAU::MultSqlString(ContactFields& object) {
    if (!IsNRAU10MOrVHF()) return object.Sect().isEmpty() ? kExit : Equals(QStringLiteral("Sect"), object.Sect());
    // The first four characters name the big square, so KP20LE and KP20AB count as one multiplier.
    QString condition = StartsWith(QStringLiteral("GridSquare"), object.GridSquare().left(4));
    // On 10 m a big square counts again in each clock hour while the hourly sessions run.
    const QDateTime at = object.Timestamp();
    // Limits the search for earlier contacts to the clock hour of this one: at 14:25 only the hour
    // from 14:00 is looked at, and a square worked at 13:50 counts again. Without a valid time the
    // square is sought in the whole log.
    if (IsNRAU10M() && NrauSessionSet() && gMultsEverySession && at.isValid())
        condition += QStringLiteral(" and ") + TsWithin(ClockHourStart(at), ClockHourEnd(at));
    return condition;
}

QString CNRAU::QsoErrorString(Contact& contact) {
    const bool grid = IsNRAU10MOrVHF();
    if (!grid && contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    // The grid contests are settled inside this branch and never reach the country and section
    // checks below.
    if (grid) {
        if (contact.Freq() <= 28000) return QStringLiteral("QSO on wrong band!");
        return Api().GridErrorString(contact.GridSquare(), 6);
    }
    if (!NRAUCountries().contains(contact.CountryPrefix())) return QStringLiteral("Only NRAU-Baltic stations workable!!");
    if (Api().ValidateViaLookup(QStringLiteral("NRAU"), contact.Sect()).isEmpty())
        return QStringLiteral("Missing/Invalid Section!!");
    return QString();
}

ScoreValue CNRAU::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // The squares are a bonus added to the points and not a factor: 320 points and 12 squares make
    // 320 + 500 * 12 = 6320. The other two multiplier counts play no part here, though the section
    // contests below add them in.
    if (IsNRAU10MOrVHF()) return ScoreValue(points) + 500 * ScoreValue(mult1);
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CNRAU::ScoreSqlString() {
    // The score query states the same score as ComputeScore.
    return IsNRAU10MOrVHF() ? QStringLiteral("TotalPoints + 500 * m1 as TotalScore")
                            : QStringLiteral("m1 * TotalPoints as TotalScore");
}

QString CNRAU::SentExch(Contact& contact) {
    return Api().ContestSentExch().trimmed().left(3) + Zeros(contact.SentNR(), 3);
}

QString CNRAU::RcvdExch(Contact& contact) { return contact.Sect() + Zeros(contact.NR(), 3); }

void CNRAU::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CNRAU::EntryWindowInfo(LogItems& items) {
    if (IsNRAU10MOrVHF()) {
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, GridSquareText 1100"));
    } else {
        AddColumns(items, QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, RcvNrText 600, SectionText 600"));
    }
    // Hourly sessions from 00:00: dupes and big squares start afresh each hour.
    if (IsNRAU10M()) SetUpSessions(QStringLiteral("0000"), Hhmm{60});
}

void CNRAU::LogInfo(LogItems& items) {
    if (IsNRAU10MOrVHF()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, IsMultiplier1 500, "
                                         "GridSquare 700, Points 500"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                         "Sect 600, IsMultiplier1 500, Points 500"));
    }
}

QString CNRAU::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3);
    if (IsNRAU10MOrVHF()) {
        line += api.StrPad(api.ContestSentExch(), 7) + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                api.StrPad(contact.GridSquare(), 7);
    } else {
        // The serial comes from the contact, and from the sent exchange only the text after the
        // last blank is used: "001 XX" gives "XX".
        line += api.StrPad(Zeros(contact.SentNR(), 3), 4) +
                api.StrPad(TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" ")), 4) +
                api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) + api.StrPad(Zeros(contact.NR(), 3), 4) +
                api.StrPad(contact.Sect(), 6);
    }
    // The transmitter follows the last field's blank directly.
    const QString category = api.OperatorCategory();
    // Entries in any other category end with the padded exchange and carry no transmitter number.
    if (category == QLatin1String("MULTI-MULTI"))
        line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

// The titles stand over the columns that GenericPrintString builds by fixed widths, so a width
// changed there must be changed here.
QString CNRAU::GenericPrintStringHeader() {
    return IsNRAU10MOrVHF()
               ? QStringLiteral("Date     Time   Freq   Mode MyCall       RST       Call            RST  Exch   Mult1/2    Pts")
               : QStringLiteral("Date     Time   Freq   Mode MyCall       RST  SntExch  Call           RST  Exch   Mult Pts");
}

QString CNRAU::GenericPrintString(Contact& contact) {
    const bool grid = IsNRAU10MOrVHF();
    const QString sent = Api().ContestSentExch();
    QString line = DxRules::ReportPrintHead(contact);
    if (grid)
        line += QStringLiteral("  ") + sent;
    else
        line += NrauSerial(contact.SentNR()) + QLatin1Char(' ') + TovoLoggerCommon::TextFromLast(sent, QStringLiteral(" "));
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    if (grid) {
        // Three blanks in front and a cut to seven from the right line up both lengths of locator:
        // KP20 prints as "   KP20" and KP20LE as " KP20LE".
        line += (QStringLiteral("   ") + contact.GridSquare()).right(7);
    } else {
        line += NrauSerial(contact.NR());
        line += (QStringLiteral("   ") + ZerosText(contact.Sect(), 3)).right(3);
    }
    line += QStringLiteral("  ");
    if (contact.IsMultiplier1())
        line += grid ? LeftIn(contact.GridSquare().left(4), 5) : LeftIn(contact.Sect().left(4), 4);
    else
        line += QStringLiteral("    ");
    line += QStringLiteral("  ");
    // The second multiplier prints as the country prefix, cut to four characters, with blanks
    // holding its place when there is none.
    line += contact.IsMultiplier2() ? LeftIn(contact.CountryPrefix().left(4), 4) : QStringLiteral("    ");
    line += QLatin1Char(' ') + QString::number(contact.Points());
    // Zero points are read as the mark of a dupe. ComputePoints gives 2 to every contact of the
    // section contests, so a zero there has been set elsewhere.
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    return line;
}
