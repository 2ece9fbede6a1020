/*
 * Checks, scores and formats contacts for a PSK63 contest, and splits typed text into contact
 * fields. A received number lives in one of two places: Exchange1Changed puts a four-digit one in
 * Exchange1 with NR at 0, a shorter one in NR with Exchange1 empty. QsoErrorString, ComputePoints
 * and CabrilloString read that split, so code that sets one field has to clear the other. The
 * Russian station tests and the oblast lookup share one rule set, which keeps them in agreement.
 */
#include "contests/dx/c_epc_ru_dx.h"

#include <QLineEdit>
#include <QRegularExpression>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/call_sign.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/station_services.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {

const RussianOblasts::Rules& EpcRuRules() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values are matched to the members of Rules by position.
    static const RussianOblasts::Rules rules = {
        {"UA", "UA2", "UA9", "R1MV", "R1FJ"},
        {"R1AN"},
        {"R"},
        {"R1AN"},
        true,
        RussianOblasts::SlashRule::OnlyPortableKeepsIt,
        0,
    };
    return rules;
}

// 160 m: a frequency of 2000 kHz or less.
int EpcRuBandFactor(const Contact& contact) { return contact.Freq() <= 2000 ? 2 : 1; }

}  // namespace

void CEPCRUDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"EPCRUDX", "EPC RU DX", "EPC-RU-DX", "PSK", 2, "CountryPrefix", "GridSquare", "Sect", 1, 1, "2.0"}});
}

bool CEPCRUDX::IsRussianStation(ContactFields& station) const { return RussianOblasts::IsRussian(EpcRuRules(), station); }

bool CEPCRUDX::IsMeRussianStation() const {
    return RussianOblasts::IsRussian(EpcRuRules(), Api().MyCountryPrefix(), Api().MyCall());
}

QString CEPCRUDX::DefaultContestExchange(ContestInstance&) {
    // The three-digit first word matters: CabrilloString takes a first word of three characters to
    // mean that serials are sent.
    return QStringLiteral("001 ") + Api().MyGridSquare().left(4);
}

QString CEPCRUDX::SentExch(Contact&) { return Api().ContestSentExch().trimmed(); }

QString CEPCRUDX::RcvdExch(Contact& contact) {
    return QString::number(contact.NR()) + QLatin1Char(' ') + contact.GridSquare();
}

void CEPCRUDX::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString t = BoxText(exchangeField);
    if (IsNumber(t) && t.size() == 4) {
        contact.SetExchange1(t);
        contact.SetNR(0);
    } else if (IsNumber(t) && t.size() <= 3) {
        contact.SetNR(WholeVal(t));
        contact.SetExchange1(QString());
    }
    // The number and the square typed as one word: 005KO85 or 1234KO85. The box changes with
    // every key, so the last four must look like a square (two letters, two digits): the first
    // seven keys of 1234KO85 are no serial number and square.
    static const QRegularExpression square(QStringLiteral("^[A-Za-z]{2}[0-9]{2}$"));
    // For example, 1234KO8 has seven characters and starts with 123, but its last four are 4KO8,
    // so it stops here; 1234KO85 goes on with KO85 as the square.
    if ((t.size() != 7 && t.size() != 8) || !IsNumber(t.left(3)) || IsNumber(t.right(4).left(2)) ||
        !square.match(t.right(4)).hasMatch())
        return;
    const QString grid = t.right(4);
    contact.SetGridSquare(grid);
    if (gStation)
        if (EntryWindowServices* window = gStation->FocusWindow()) window->SetGridSquareText(grid);
    const QString number = t.left(t.size() - 4);
    // Seven characters hold a serial, 005KO85 giving NR 5; eight hold a four-digit number,
    // 1234KO85 giving Exchange1 1234 and NR 0.
    if (t.size() == 7) {
        contact.SetNR(WholeVal(number));
        contact.SetExchange1(QString());
    } else {
        contact.SetNR(0);
        contact.SetExchange1(number);
    }
    if (exchangeField) exchangeField->setText(number);
}

// Returns the first error found, or an empty string for a contact that passes. With a nonzero NR,
// Exchange1 is not looked at.
QString CEPCRUDX::QsoErrorString(Contact& contact) {
    if (contact.Mode() != QLatin1String("PSK63")) return QStringLiteral("Wrong Mode! BPSK63 only.");
    const QString epc = contact.Exchange1();
    if (epc.isEmpty() && contact.NR() == 0) return QStringLiteral("Missing Serial or EPC Number");
    if (contact.NR() == 0 && (!IsNumber(epc) || epc.size() != 4)) return QStringLiteral("Wrong EPC Number (4 digits needed)");
    QString square = contact.GridSquare();
    if (square.size() == 4)
        return TovoLoggerCommon::IsValidGridSquare(square, 4) ? QString() : QStringLiteral("Grid range is: AA00 - RR99");
    return QStringLiteral("Grid length should be 4 digits");
}

// The order of the tests decides: two Russian stations earn their own points even if a four-digit
// number was received, and that number counts before country or continent is asked. On 160 m it
// gives 4 * 2 = 8.
int CEPCRUDX::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString continent = ContinentOf(contact);
    const QString mine = api.MyContinent();
    // Two empty continents would compare equal, so a missing one gives 0 instead of same-continent
    // points.
    const bool knownContinents = !continent.isEmpty() && !mine.isEmpty();
    const int factor = EpcRuBandFactor(contact);
    if (IsMeRussianStation() && IsRussianStation(contact))
        return knownContinents ? (continent == mine ? 1 : 2) * factor : 0;
    if (contact.Exchange1().size() == 4) return 4 * factor;
    if (RulesKit::LandCountryPrefix(contact) == api.MyCountryPrefix()) return 1;
    return knownContinents ? (continent == mine ? 2 : 3) * factor : 0;
}

QString CEPCRUDX::MultSqlString(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QString CEPCRUDX::MultSqlString2(ContactFields& contact) {
    return Equals(QStringLiteral("GridSquare"), contact.GridSquare());
}

QString CEPCRUDX::MultSqlString3(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign()) || !IsRussianStation(contact)) return kExit;
    // Writes Sect into the contact itself, so asking for the condition can change the contact. A
    // Sect that is already set is kept.
    if (contact.Sect().isEmpty() && !TovoLoggerCommon::CallSuffix(contact.CallSign()).isEmpty())
        contact.SetSect(RussianOblasts::OblastFor(EpcRuRules(), contact));
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CEPCRUDX::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sentExchange = api.ContestSentExch();
    const QString first = TovoLoggerCommon::TextBefore(sentExchange, QStringLiteral(" "));
    // With 001 KO85 as the sent exchange, the first word has three characters and the contact's
    // own SentNR is written. Otherwise the first word is a fixed number, the same in each line.
    const QString number = first.size() == 3 ? Zeros(contact.SentNR(), 3) : ZerosText(first, 4);
    const QString received = contact.Exchange1().isEmpty() ? Zeros(contact.NR(), 3) : contact.Exchange1();
    return api.CallPad(api.MyCall(), 13) + api.StrPad(number, 5) +
           TovoLoggerCommon::TextFromLast(sentExchange, QStringLiteral(" ")).toUpper().trimmed() + QLatin1Char(' ') +
           api.CallPad(contact.CallSign(), 13) + RightIn(received, 5) + QLatin1Char(' ') + contact.GridSquare();
}

void CEPCRUDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 500, NR 500, Exchange1 500,"
                                     "GridSquare 600, IsMultiplier2 400, CountryPrefix 500, IsMultiplier1 400, Sect 500,"
                                     "IsMultiplier3 400, Points 500"));
}

void CEPCRUDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 500, Exchange1Text 700, GridSquareText 700"));
}
