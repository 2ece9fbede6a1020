/*
 * Applies the rules of a party in which nearly everything depends on whether the own and the
 * worked station are in oblast "KA". MyOblast and OblastFor work that out from country prefix and
 * call through the shared RussianOblasts code, and IsMeUA2 and IsUA2 turn it into yes or no. The
 * own side decides what is sent and which boxes and columns appear; the worked side decides
 * whether the received text is a district in Sect or a serial in NR. QsoErrorString then checks
 * that text and stores the district it accepts.
 */
#include "contests/regional/c_ua2qp.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// Who counts as Russian in this party and how a call gives its oblast. The country prefixes are
// compared through the country file's spelling, so Kaliningrad is found under the name the
// country file gives it whichever name the rules use.
const RussianOblasts::Rules& Ua2qpRules() {
    // Built once, on the first call, and handed out by reference after that. The values are
    // positional, so they must stay in the order in which Rules declares its fields.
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

}  // namespace

void CUA2QP::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"UA2QP", "UA2 QSO Party", "UA2-QP", "Both", 3, "N/A", "N/A", "N/A", 1, 1, "3.0"}});
}

// Worked out anew at each call from the own prefix and call. IsMeUA2 compares the result with
// "KA", so an empty answer puts the own station outside the region.
QString CUA2QP::MyOblast() const {
    ContestPlugInAPI& api = Api();
    return RussianOblasts::OblastFor(Ua2qpRules(), CountryFileSpelling(api.MyCountryPrefix()), api.MyCall());
}

QString CUA2QP::OblastFor(ContactFields& contact) const {
    return RussianOblasts::OblastFor(Ua2qpRules(), CountryFileSpelling(contact.CountryPrefix()), contact.CallSign());
}

bool CUA2QP::IsMePortable1() const { return RussianOblasts::IsPortableCall(Api().MyCall()); }

bool CUA2QP::IsRussianStation(ContactFields& contact) const { return RussianOblasts::IsRussian(Ua2qpRules(), contact); }

// Both tests must hold; a Russian station whose call tells no oblast therefore counts as outside
// the region and is expected to send a serial.
bool CUA2QP::IsUA2(ContactFields& contact) const {
    return IsRussianStation(contact) && OblastFor(contact) == QLatin1String("KA");
}

// The headings have to follow the boxes of EntryWindowInfo: three inside the region, four outside,
// where the sent number has a box.
QString CUA2QP::FrameText(Contact&) {
    return IsMeUA2() ? QStringLiteral(" Snt         Rcv      Exch ") : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

QString CUA2QP::DefaultContestExchange(ContestInstance&) {
    return IsMeUA2() ? QStringLiteral("KA00") : QStringLiteral("001");
}

// Inside the region the same district goes to everybody; outside, the contact's own serial is
// padded to four digits, so 7 becomes "0007". The Cabrillo line pads it to three.
QString CUA2QP::SentExch(Contact& contact) { return IsMeUA2() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4); }

QString CUA2QP::RcvdExch(Contact& contact) { return IsUA2(contact) ? contact.Sect() : Zeros(contact.NR(), 4); }

QString CUA2QP::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

void CUA2QP::SetRcvdExch(const QString& text, Contact& contact) {
    RussianOblasts::ReadReceivedColumns(text, contact, IsMeUA2());
}

// A Kaliningrad station's exchange is its district (Sect), any other station's its serial
// (NR), whichever region the own station is in: RcvdExch and the error test read them so.
void CUA2QP::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField).trimmed();
    if (IsUA2(contact))
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

void CUA2QP::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only a district can be filled in beforehand, because it stays the same from contact to
    // contact; a serial is new each time and has to be copied from the air.
    if (!exchangeField || !IsUA2(contact)) return;
    // What this call gave earlier in the log comes first and replaces whatever is in the box.
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!logged.isEmpty()) {
        exchangeField->setText(logged);
        return;
    }
    // A portable station may be in another district than the one its call history names, so the
    // history is not used for it.
    if (IsPortable1(contact)) return;
    PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
}

int CUA2QP::ComputePoints(Contact& contact) {
    // A call of one or two characters is not complete yet and scores nothing.
    if (contact.CallSign().size() < 3) return 0;
    // Asked before the worked station's region, so a contact between two Kaliningrad stations
    // gives 1 point and not 5.
    if (IsMeUA2()) return 1;
    return IsUA2(contact) ? 5 : 1;
}

QString CUA2QP::MultSqlString2(ContactFields& contact) { return contact.CallSign().size() < 3 ? kExit : QString(); }

QString CUA2QP::QsoErrorString(Contact& contact) {
    const int band = TovoLoggerCommon::WavelengthFromFreq(contact.Freq());
    // The band is tested first: a contact on 160, 15 or 10 m is refused whatever its exchange
    // holds.
    if (band == 160 || band == 15 || band == 10) return QStringLiteral("No contest on this band!");
    if (!IsUA2(contact)) {
        const QString exchange = contact.Exchange1().trimmed();
        // "000" is a number but has the value 0, so it needs the last test to be refused; "012"
        // passes as 12.
        if (exchange.isEmpty() || !IsNumber(exchange) || WholeVal(exchange) == 0) return QStringLiteral("Missing/Invalid NR");
        return QString();
    }
    const QString district =
        IsMeUA2() ? contact.Sect() : Api().ValidateViaLookup(QStringLiteral("RDACUA2"), contact.Exchange1().trimmed());
    if (district.isEmpty()) return QStringLiteral("Missing/Invalid RDA!");
    // The test changes the contact: from outside the region Sect receives the district as the
    // lookup returned it, and RcvdExch shows that. A refused contact keeps the Sect it had.
    contact.SetSect(district);
    return QString();
}

QString CUA2QP::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The sent field is as wide as its content: four for a district such as "KA00", three for a
    // serial, where 7 is written "007".
    const QString sent = IsMeUA2() ? ContestPlugInAPI::StrPad(api.ContestSentExch(), 4)
                                   : ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 3);
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) + sent +
           ContestPlugInAPI::StrPad(QStringLiteral("  "), 2) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(contact.RCV(), 3) + ContestPlugInAPI::StrPad(contact.Exchange1(), 4);
}

void CUA2QP::EntryWindowInfo(LogItems& items) {
    // There is no SntNrText box inside the region, since the district sent there comes from the
    // contest exchange and is not typed for each contact.
    AddColumns(items, IsMeUA2() ? QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900")
                                : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 900"));
}

void CUA2QP::LogInfo(LogItems& items) {
    AddColumns(items, IsMeUA2() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, Points 600")
                                : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, Exchange1 600, "
                                                 "Points 600"));
}
