/*
 * Scores Russian-only RTTY contacts by two values, a zone number and an oblast. ComputePoints
 * reads the worked zone from the received exchange and stores it in MiscText, with the oblast in
 * Sect. The multiplier queries search the log on those two fields and fill them in from the call
 * when they hold nothing usable. Oblast lookups share one rule set, and one call-to-zone table
 * serves both the own and the worked station.
 */
#include "contests/regional/c_ru_cup_rtty.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "contests/regional/c_rf_champ.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Built on the first call and kept until the program ends. The initializers are positional, so
// their order must match the members of RussianOblasts::Rules.
const RussianOblasts::Rules& RuCupRules() {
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

}  // namespace

void CRUCupRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RUCUPRTTY", "RUCUP RTTY", "RUCup RTTY", "RTTY", 2, "Sect", "MiscText", "N/A", 1, 1, "2.0"}});
}

bool CRUCupRTTY::IsPortable1(ContactFields& contact) const { return RulesKit::IsPortable1(contact); }

bool CRUCupRTTY::IsRussianStation(ContactFields& contact) const { return RussianOblasts::IsRussian(RuCupRules(), contact); }

QString CRUCupRTTY::OblastFor(ContactFields& contact) const { return RussianOblasts::OblastFor(RuCupRules(), contact); }

// The first digit gives a provisional zone, which the digit and the character after it can then
// replace from the table. The pair "3A" is in no row and keeps zone 2; "9C" starts at 0 and
// becomes 3. A call that ends at its digit skips the table.
int CRUCupRTTY::GetZoneFromCall(const QString& call) {
    qsizetype digit = 0;
    while (digit < call.size() && !call.at(digit).isDigit()) ++digit;
    if (digit >= call.size()) return 0;
    const QString pair = call.mid(digit, 2);
    int zone = 0;
    const QChar first = pair.at(0);
    if (first == QLatin1Char('1') || first == QLatin1Char('2')) zone = 1;
    else if (first == QLatin1Char('3') || first == QLatin1Char('4') || first == QLatin1Char('6')) zone = 2;
    static const struct {
        int zone;
        const char* pairs;
    } overrides[] = {
        {3, "9A 9B 9C 9D 9E 9F 9G 9L 9Q 9R 9S 9T 9W 9X"},
        {4, "9H 9I 9J 9K 9M 9N 9O 9P 9U 9V 9Y 9Z 0A 0W 0Y"},
        {5, "0B 0H 0O 0S 0T 0U 0V"},
        {6, "0C 0D 0E 0F 0J 0L 0M 0N 0Q"},
        {7, "0I 0K 0X 0Z"},
    };
    if (pair.size() == 2)
        for (const auto& row : overrides)
            if (QString::fromLatin1(row.pairs).split(QLatin1Char(' ')).contains(pair)) zone = row.zone;
    return zone;
}

QString CRUCupRTTY::MyZoneText() const {
    const int zone = GetZoneFromCall(Api().MyCall());
    return (zone < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(qAbs(zone));
}

// Without a station or a current log the answer is false, as it is for every category but
// MULTI-TWO.
bool CRUCupRTTY::IsQsoNumbersByBand() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log && log->OperatorCategory() == QLatin1String("MULTI-TWO");
}

QString CRUCupRTTY::SetSentExch(const QString& text) { return MyZoneText() + text; }

// Zone 2 and serial 7 give " 2007": a blank, the zone, then the serial padded to three digits.
QString CRUCupRTTY::SentExch(Contact& contact) { return MyZoneText() + Zeros(contact.SentNR(), 3); }

QString CRUCupRTTY::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 4); }

QString CRUCupRTTY::MultSqlString(ContactFields& contact) {
    if (!IsRussianStation(contact)) return kExit;
    if (contact.Sect().isEmpty()) contact.SetSect(OblastFor(contact));
    // A station whose oblast nobody can tell is no oblast of its own.
    if (contact.Sect().isEmpty()) return kExit;
    return InSession(Equals(QStringLiteral("Sect"), contact.Sect()), contact);
}

QString CRUCupRTTY::MultSqlString2(ContactFields& contact) {
    if (!IsRussianStation(contact)) return kExit;
    // ComputePoints stores "0" when the exchange does not begin with a digit, so "0" is treated
    // like an empty field and the zone is taken from the call.
    if (contact.MiscText().isEmpty() || contact.MiscText() == QLatin1String("0"))
        contact.SetMiscText(QString::number(GetZoneFromCall(contact.CallSign())));
    // Zone 0 is no zone of Russia: no multiplier.
    if (contact.MiscText() == QLatin1String("0")) return kExit;
    return InSession(Equals(QStringLiteral("MiscText"), contact.MiscText()), contact);
}

void CRUCupRTTY::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit*) {
    const QString call = contact.CallSign();
    if (call.endsWith(QLatin1String("/MM")) || !IsRussianStation(contact)) return;
    // An oblast already logged for this call wins over the one derived from the call.
    const QString logged = Api().LogGetColumn(call, QStringLiteral("Sect"));
    contact.SetSect(logged.isEmpty() ? OblastFor(contact) : logged);
}

int CRUCupRTTY::ComputePoints(Contact& contact) {
    if (!IsRussianStation(contact)) return 0;
    const int ownZone = GetZoneFromCall(gStation ? gStation->MyCall() : Api().MyCall());
    const QString exchange = contact.Exchange1();
    // Zone and serial arrive as one number, so "2007" means zone 2; an empty exchange or a leading
    // non-digit gives 0.
    const int workedZone = !exchange.isEmpty() && exchange.at(0).isDigit() ? exchange.at(0).digitValue() : 0;
    // Both fields are overwritten each time, so a corrected exchange or call also changes what the
    // multiplier queries look for.
    contact.SetMiscText(QString::number(workedZone));
    contact.SetSect(OblastFor(contact));
    return CRFChamp::ZonePairPoints(ownZone, workedZone);
}

QString CRUCupRTTY::QsoErrorString(Contact& contact) {
    if (!IsRussianStation(contact)) return QStringLiteral("Only Russian Stations");
    if (!IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid Exchange");
    return QString();
}

void CRUCupRTTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SntNrText 600, Exchange1Text 600"));
}

void CRUCupRTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 600, SNT 500, RCV 500, SentNR 500, Sect 500, "
                                     "Exchange1 600, MiscText 500, Points 600"));
}
