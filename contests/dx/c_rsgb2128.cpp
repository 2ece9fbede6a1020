/*
 * Scores contacts between the UK and the rest of the world, with the own side deciding what counts
 * as a multiplier. Sect has two uses: for a UK contact it holds the district, and for a UK
 * operator working one of six large countries it holds the call area. Exchange1Changed(),
 * MultSqlString() and ComputePoints() each write Sect, and all take the call area from the same
 * helper so that they agree. QsoErrorString() also writes it, replacing a district with its key
 * from the lookup list.
 */
#include "contests/dx/c_rsgb2128.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/uk_side.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kRsgb2128Districts = QStringLiteral("RSGB");

// The countries a UK station counts by call area.
bool Rsgb2128ByCallArea(const QString& countryPrefix) {
    // The match is on the whole country prefix, so a country with any other prefix counts once as
    // a country, not by area.
    static const QStringList byArea = {"K", "VE", "VK", "ZL", "ZS", "JA"};
    return byArea.contains(countryPrefix);
}

// The country prefix, followed by the call district when the prefix names none (K1, VE3, JA7).
QString Rsgb2128CallArea(const ContactFields& station) {
    const QString country = station.CountryPrefix();
    const QString wpx = station.WPXPrefix();
    // The digit comes from the end of the call's WPX prefix: W6 and K6 both have country K and
    // give K6, one multiplier. A country prefix that already ends in a digit, or a station without
    // a WPX prefix, gives the country prefix unchanged.
    if ((!country.isEmpty() && country.back().isDigit()) || wpx.isEmpty()) return country;
    return country + wpx.back();
}

// A UK station counts the call areas of six countries, kept in Sect: a serial number typed
// into the exchange must not empty it, or the stored contact would hold no call area and the
// next contact of that area would count again.
QString Rsgb2128SectOfNumber(ContestPlugInAPI& api, const ContactFields& station) {
    // All three conditions must hold. For a UK contact the result is empty, since its Sect is for
    // the district.
    if (IsOwnStationUK(api) && !IsUKStation(station) && Rsgb2128ByCallArea(station.CountryPrefix()))
        return Rsgb2128CallArea(station);
    return QString();
}

// The own district: the last word of the sent exchange.
QString Rsgb2128OwnDistrict(ContestPlugInAPI& api) {
    return VB::Trim(TovoLoggerCommon::TextFromLast(api.ContestSentExch()));
}
}  // namespace

void CRSGB2128::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGB2128", "RSGB 21/28 MHz", "RSGB-21/28", "Both", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "2.0"}});
}

// Names what the own side collects: countries for a UK station, districts for one abroad.
QString CRSGB2128::ScoreSummaryMultNames() { return IsOwnStationUK(Api()) ? QStringLiteral("Cty") : QStringLiteral("Dis"); }

QString CRSGB2128::DefaultContestExchange(ContestInstance&) {
    return IsOwnStationUK(Api()) ? QStringLiteral("001 District") : QStringLiteral("001");
}

QString CRSGB2128::SentExch(Contact& contact) {
    return IsOwnStationUK(Api()) ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CRSGB2128::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

bool CRSGB2128::IsWorkable(ContactFields& contact) { return IsOwnStationUK(Api()) || IsUKStation(contact); }

// Besides scoring, this writes the call area into the contact, so calling it can change Sect.
int CRSGB2128::ComputePoints(Contact& contact) {
    const QString area = Rsgb2128SectOfNumber(Api(), contact);
    if (!area.isEmpty()) contact.SetSect(area);
    // The comparison is true when exactly one of the two is in the UK. Two UK stations, or two
    // stations abroad, score 0.
    return IsOwnStationUK(Api()) != IsUKStation(contact) ? 3 : 0;
}

QString CRSGB2128::MultSqlString(ContactFields& contact) {
    if (IsOwnStationUK(Api())) {
        // UK stations gain no multiplier from each other, just as they gain no points.
        if (IsUKStation(contact)) return kExit;
        if (Rsgb2128ByCallArea(contact.CountryPrefix())) {
            // Sect is set before the condition is built from it, so the value searched for is the
            // one the contact carries: a Japanese station with prefix JA7 is looked up as Sect
            // JA7.
            contact.SetSect(Rsgb2128CallArea(contact));
            return Equals(QStringLiteral("Sect"), contact.Sect());
        }
        return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    }
    // From here the own station is abroad and collects districts, which UK contacts alone can
    // bring.
    if (!IsUKStation(contact)) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CRSGB2128::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    // The text in the entry box wins; the stored exchange serves when no box is passed.
    const QString text = VB::Trim(exchangeField ? BoxText(exchangeField) : contact.Exchange1());
    // A number is taken as the serial and anything else as a district. For a UK contact a number
    // also empties Sect, so the district must be entered after it.
    if (IsNumber(text)) {
        contact.SetNR(WholeVal(text));
        contact.SetSect(Rsgb2128SectOfNumber(Api(), contact));
        return;
    }
    // Text that is not in the list gives an empty key, which clears both Sect and Exchange1. The
    // serial number in NR is left as it was.
    const QString key = text.isEmpty() ? QString() : Api().ValidateViaLookup(kRsgb2128Districts, text);
    contact.SetSect(key);
    contact.SetExchange1(key);
}

void CRSGB2128::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    PrefillFromLog(Api(), contact, exchangeField, isDupe, QStringLiteral("Exchange1"));
}

// Shows one value of the stored contact: the serial number if there is one, say 17, otherwise
// Sect.
void CRSGB2128::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

QString CRSGB2128::QsoErrorString(Contact& contact) {
    const bool meUK = IsOwnStationUK(Api());
    const bool heUK = IsUKStation(contact);
    // These two tests leave exactly one UK station, so below this point a UK contact means that
    // the own station is abroad.
    if (!meUK && !heUK) return QStringLiteral("Only UK stations allowed!!");
    if (meUK && heUK) return QStringLiteral("Only non-UK stations allowed!!");
    if (heUK) {
        const QString key = contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kRsgb2128Districts, contact.Sect());
        if (key.isEmpty()) return QStringLiteral("Invalid District!!");
        // The check also normalises: the contact leaves with the list's key in place of the text
        // it came with.
        contact.SetSect(key);
    }
    // A serial number is required in both directions, from UK stations as well as from those
    // abroad.
    if (contact.NR() == 0) return QStringLiteral("Invalid Number!!");
    return QString();
}

QDateTime CRSGB2128::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

// One day after the start of the same weekend, whichever date is handed in.
QDateTime CRSGB2128::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(1); }

void CRSGB2128::LogInfo(LogItems& items) {
    // The mode column appears just for a mixed-mode entry; in a single-mode log it would repeat
    // one value.
    const QString mode = Api().ModeCategory() == QLatin1String("MIXED") ? QStringLiteral("Mode 500, ") : QString();
    const QString side = IsOwnStationUK(Api()) ? QStringLiteral("Exchange1 500, CountryPrefix 500, ") : QStringLiteral("Sect 500, ");
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, ") + mode +
                          QStringLiteral("SNT 500, SentNR 400, RCV 500, NR 400, ") + side +
                          QStringLiteral("IsMultiplier1 400, Points 500"));
}

void CRSGB2128::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, Exchange1Text 800"));
}

QString CRSGB2128::CabrilloString(Contact& contact) {
    const bool meUK = IsOwnStationUK(Api());
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 4);
    if (meUK) {
        const QString district = Rsgb2128OwnDistrict(Api());
        // If the sent exchange is "001" with no district, its last word is a number, and the line
        // shows question marks instead. This mark and the dashes below have the same length, so
        // the call sign after them starts at the same place.
        line += IsNumber(district) ? QStringLiteral("??     ") : ContestPlugInAPI::StrPad(district, 6);
    } else {
        line += QStringLiteral("--     ");
    }
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
            ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4);
    line += IsUKStation(contact) ? ContestPlugInAPI::StrPad(VB::Trim(ZerosText(contact.Sect(), 3)), 4) : QStringLiteral("--");
    const QString category = Api().OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI"))
        line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

QString CRSGB2128::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq  Mode  MyCall       RST  Snt        Call            RST  Rcv         Mult   Pts");
}

QString CRSGB2128::GenericPrintString(Contact& contact) {
    const bool meUK = IsOwnStationUK(Api());
    QString line = ReportPrintHead(contact);
    line += PrintedSerial(contact.SentNR());
    if (meUK) {
        const QString district = Rsgb2128OwnDistrict(Api());
        // Only a two-character word is printed as the district; a bare "001" has three and prints
        // as question marks.
        line += district.size() == 2 ? QStringLiteral("  ") + district : QStringLiteral("  ??");
    } else {
        line += QStringLiteral("  --");
    }
    line += QStringLiteral("    ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += PrintedSerial(contact.NR());
    // A UK operator sees the received exchange, padded on the left; an operator abroad sees the
    // contact's district.
    line += meUK ? ContestPlugInAPI::StrPadRightJustify(ZerosText(contact.Exchange1(), 3), 6)
                 : QStringLiteral("   ") + contact.Sect();
    const QString mult = meUK ? contact.CountryPrefix() : contact.Sect();
    // The multiplier is printed for the contact that brought it, and six blanks otherwise, so the
    // points stay aligned. A UK operator sees the country prefix here even where the call area was
    // counted.
    line += QStringLiteral("    ") + (contact.IsMultiplier1() ? LeftIn(mult, 6) : QString(6, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
