/*
 * Applies the rules of an SSB contest in which Russian stations count by oblast and others by
 * country. Who is Russian, and which oblast a call implies, comes from the RussianOblasts helpers,
 * driven by the one table in DruzhbaRules. The oblast is kept in Sect, and the received text in
 * Exchange1 with its number in NR. Whether the own station is Russian sets the width of the sent
 * exchange, so CabrilloString, which writes the line, and SetRcvdExch, which reads it back, must
 * agree on the columns.
 */
#include "contests/dx/c_druzhba.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/band_plan.h"
#include "core/call_sign.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {

// The table is built at the first call and then shared, so its use of USeriesAndR() does not
// depend on the order in which static objects of different files are set up.
const RussianOblasts::Rules& DruzhbaRules() {
    static const RussianOblasts::Rules rules = {
        {"UA", "UA2", "UA9", "R1MV", "R1FJ"},
        {"R1AN"},
        RussianOblasts::USeriesAndR(),
        {"R1AN"},
        true,
        RussianOblasts::SlashRule::PortableHasNone,
        0,
    };
    return rules;
}

const QString kDruzhbaThreeMinutes = QStringLiteral("You can not work this station yet (3 minutes rule).");

// The call-area columns of the own line: the call and the received exchange follow a sent
// exchange of 6 characters when the own station is Russian, of 5 otherwise.
int DruzhbaCallColumn(bool meRussian) { return meRussian ? RussianOblasts::kCallColumn + 1 : RussianOblasts::kCallColumn; }

}  // namespace

void CDruzhba::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"DRUZHBA", "DRUZHBA", "DRUZHBA", "SSB", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "3.0"}});
}

bool CDruzhba::IsRussianStation(ContactFields& station) const { return RussianOblasts::IsRussian(DruzhbaRules(), station); }

// Tests the own prefix and call against the same table as the contacts, anew at each call, so a
// changed station call takes effect at once.
bool CDruzhba::IsMeRussianStation() const {
    return RussianOblasts::IsRussian(DruzhbaRules(), Api().MyCountryPrefix(), Api().MyCall());
}

QString CDruzhba::DefaultContestExchange(ContestInstance&) {
    return IsMeRussianStation() ? QStringLiteral("19 001") : QStringLiteral("001");
}

QString CDruzhba::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CDruzhba::RcvdExch(Contact& contact) {
    return IsRussianStation(contact) ? contact.Sect() : Zeros(contact.NR(), 4);
}

// Six characters cover both widths that CabrilloString writes; in the five-character form the last
// one is the separating blank.
QString CDruzhba::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

// The line this class writes has no received report: the received exchange follows the call.
void CDruzhba::SetRcvdExch(const QString& text, Contact& contact) {
    const bool meRussian = IsMeRussianStation();
    const int callColumn = DruzhbaCallColumn(meRussian);
    // The exchange is read 14 columns after the start of the call. A change to the field widths in
    // CabrilloString has to be followed here and in DruzhbaCallColumn.
    RussianOblasts::ReadReceivedColumns(text, contact, meRussian, callColumn, callColumn + 14);
}

// Keeps NR in step with the box, because RcvdExch shows NR for stations that are not Russian.
void CDruzhba::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    contact.SetNR(WholeVal(BoxText(exchangeField)));
}

QString CDruzhba::QsoErrorString(Contact& contact) {
    const int wavelength = TovoLoggerCommon::WavelengthFromFreq(contact.Freq());
    // A wavelength of 0, for a frequency that matches no band, passes; a known band other than 40
    // m or 20 m is refused.
    if (wavelength != 0 && wavelength != 40 && wavelength != 20) return QStringLiteral("No contest on this band!");
    if (contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid NR");
    // The hourly periods alone would allow a station worked at 09:58 to be worked again at 10:00;
    // this test refuses it, and 10:05 is accepted. Dupes are left out and don't get this message.
    if (!contact.IsDupe() && RussianOblasts::WorkedWithinMinutes(contact, 3)) return kDruzhbaThreeMinutes;
    return QString();
}

QString CDruzhba::MultSqlString(ContactFields& contact) {
    // The first five prefixes also stand in the first list of DruzhbaRules, so a change to one
    // list needs a look at the other. UR, UN and EU give no country multiplier either.
    static const QStringList notCountries = {"UA", "UA2", "UA9", "R1MV", "R1FJ", "UR", "UN", "EU"};
    if (notCountries.contains(contact.CountryPrefix())) return kExit;
    return LandCountryEquals(contact);
}

QString CDruzhba::MultSqlString2(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign()) || !IsRussianStation(contact)) return kExit;
    const QString exchange = contact.Exchange1();
    if (!IsSpot(contact) && exchange.size() == 2 && !IsNumber(exchange)) contact.SetSect(exchange);
    // With no oblast stored, it is derived from the call and written into the contact. A call that
    // has no suffix yet is not looked up.
    if (contact.Sect().isEmpty() && !TovoLoggerCommon::CallSuffix(contact.CallSign()).isEmpty())
        contact.SetSect(RussianOblasts::OblastFor(DruzhbaRules(), contact));
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

// Fills the box from the best source at hand: the exchange logged earlier for this call, then the
// call history, then the oblast the call implies. FillIfEmpty leaves a history entry in place. The
// three-minute notice appears here already, before QsoErrorString refuses the contact.
void CDruzhba::SpacePressed(Contact& contact, bool isDupe, QLineEdit* exchangeField, QLineEdit*, QLineEdit*,
                            QLineEdit*) {
    if (IsMaritimeMobile(contact.CallSign())) return;
    if (IsRussianStation(contact)) {
        const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
        if (!earlier.isEmpty()) {
            if (exchangeField) exchangeField->setText(earlier);
        } else {
            PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& h) { return h.Sect(); });
            FillIfEmpty(exchangeField, RussianOblasts::OblastFor(DruzhbaRules(), contact));
        }
    }
    if (!isDupe && RussianOblasts::WorkedWithinMinutes(contact, 3)) RussianOblasts::ShowMinutesRule(kDruzhbaThreeMinutes);
}

QString CDruzhba::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const bool meRussian = IsMeRussianStation();
    // A Russian station sends the same contest exchange each time, in six columns; others send
    // their serial number in five, 7 as "007".
    const QString sent = meRussian ? api.ContestSentExch().toUpper().trimmed() : Zeros(contact.SentNR(), 3);
    return api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(sent, meRussian ? 6 : 5) +
           QLatin1Char(' ') + api.CallPad(contact.CallSign(), 13) + api.StrPad(ZerosText(contact.Exchange1(), 3), 5);
}

void CDruzhba::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Exchange1 800, IsMultiplier1 500, IsMultiplier2 500"));
}

// The hourly periods are set up here along with the boxes, so they depend on this method being
// called.
void CDruzhba::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 600, Exchange1Text 600"));
    // Each clock hour is a period of its own: a station may be worked again in the next.
    SetUpSessions(QStringLiteral("0000"), Hhmm{60});
}
