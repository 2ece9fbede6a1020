/*
 * Scores CQ-M with the country as its one multiplier and a serial number as the exchange. Whether
 * a station is Russian, and which oblast it is in, is decided by RussianOblasts from one shared
 * set of rules, for the contact and the own station alike. ComputePoints builds on these answers:
 * federal districts matter between two Russian stations, continents and countries elsewhere.
 * MultSqlString joins the two Russian prefixes and keeps maritime mobiles out.
 */
#include "contests/dx/c_cqm.h"

#include <QHash>
#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/text_utils.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {

const RussianOblasts::Rules& CqmRules() {
    using RulesKit::CQMRussia;
    static const RussianOblasts::Rules rules = {
        CQMRussia(),
        {"RI1AN"},
        {"UA", "R"},
        {"RI1AN"},
        true,
        RussianOblasts::SlashRule::PortableHasNone,
        0,
    };
    return rules;
}

}  // namespace

int CCQM::FedDistForObl(const QString& oblast) {
    // Built once, on the first call, by turning the rows round: the row index plus 1 is the
    // district. SP stands in the third row, so d is 2 and the result 3. The lookup is
    // case-sensitive, and a new row also needs a higher loop bound than 8.
    static const QHash<QString, int> districts = [] {
        const char* table[] = {
            "HK EA SL MG AM CK PK YA KY KT",
            "NN SA PE SR UL KI TA MR MD UD CU PM OB BA",
            "SP LO KL AR NO VO NV PS MU KA KO",
            "AB UO TO OM NS KE AL GA KK TM EV BU IR CT HA TU",
            "CB SV HM TN YN KN",
            "MA MO OR LP TV -- SM YR KS TL VR TB RA IV VL KU KG BR BO",
            "VG KR KM RO AO AD",
            "KC ST SO CN IN DA KB",
        };
        QHash<QString, int> h;
        for (int d = 0; d < 8; ++d)
            for (const QString& code : QString::fromLatin1(table[d]).split(QLatin1Char(' '))) h.insert(code, d + 1);
        return h;
    }();
    return districts.value(oblast, 0);
}

void CCQM::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"CQM", "CQ M", "CQ-M", "BOTH", 3, "CountryPrefix", "N/A", "N/A", 1, 1, "3.0"}});
}

bool CCQM::IsRussianStation(ContactFields& station) const { return RussianOblasts::IsRussian(CqmRules(), station); }

bool CCQM::IsMeRussianStation() const {
    return RussianOblasts::IsRussian(CqmRules(), Api().MyCountryPrefix(), Api().MyCall());
}

QString CCQM::OblastFor(ContactFields& station) const { return RussianOblasts::OblastFor(CqmRules(), station); }

QString CCQM::MyOblast() const { return RussianOblasts::OblastFor(CqmRules(), Api().MyCountryPrefix(), Api().MyCall()); }

// SP and KL are both in district 3, so such a contact scores 1; SP and MA are in 3 and 6, which
// scores 2.
bool CCQM::IsSameFederalDistrict(ContactFields& station) const {
    const QString theirs = OblastFor(station);
    const QString mine = MyOblast();
    return theirs == mine || FedDistForObl(theirs) == FedDistForObl(mine);
}

QString CCQM::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString CCQM::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }
void CCQM::SetRcvdExch(const QString& text, Contact& contact) { contact.SetExchange1(text); }

void CCQM::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Only an empty field is filled, so an exchange already typed is not replaced by an older one
    // from the log.
    if (!exchangeField || !exchangeField->text().isEmpty() || contact.CallSign().isEmpty()) return;
    FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

QString CCQM::QsoErrorString(Contact& contact) {
    return contact.NR() == 0 ? QStringLiteral("Missing number") : QString();
}

int CCQM::ComputePoints(Contact& contact) {
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    ContestPlugInAPI& api = Api();
    const bool russian = IsRussianStation(contact);
    // Russia lies in both Europe and Asia, so either counts as the own continent: a Russian
    // station gets 2 points for Germany and 3 for Brazil. The branch after this one mirrors the
    // rule for the other side.
    if (IsMeRussianStation()) {
        if (russian) return IsSameFederalDistrict(contact) ? 1 : 2;
        const QString continent = ContinentOf(contact);
        return continent == QLatin1String("EU") || continent == QLatin1String("AS") ? 2 : 3;
    }
    if (russian) {
        const QString mine = api.MyContinent();
        return mine == QLatin1String("EU") || mine == QLatin1String("AS") ? 2 : 3;
    }
    // From here on neither station is Russian.
    if (contact.CountryPrefix() == api.MyCountryPrefix()) return 1;
    return ContinentOf(contact) == api.MyContinent() ? 2 : 3;
}

QString CCQM::MultSqlString(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign())) return kExit;
    const QString europe = CountryFileSpelling(QStringLiteral("RA"));
    const QString asia = CountryFileSpelling(QStringLiteral("RA9"));
    const QString prefix = contact.CountryPrefix();
    // Either Russian prefix must find an earlier contact with the other, hence the OR. The
    // brackets are needed because AND binds tighter: without them the maritime mobile condition
    // added below would cover only the second prefix.
    const QString country = prefix == europe || prefix == asia
                                ? QStringLiteral("(") + Equals(QStringLiteral("CountryPrefix"), europe) +
                                      QStringLiteral(" OR ") + Equals(QStringLiteral("CountryPrefix"), asia) +
                                      QStringLiteral(")")
                                : Equals(QStringLiteral("CountryPrefix"), prefix);
    // An earlier maritime mobile contact is never the country's first contact.
    return country + QStringLiteral(" and  Right(Call, 3)  <> '/MM' ");
}

void CCQM::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1600, Callsign 1200, Freq 800, Mode 500, SNT 500, SentNR 500, RCV 500, NR 500,"
                                     "CountryPrefix 500, IsMultiplier1 400, Points 600"));
}

void CCQM::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 650, SntNrText 750, RCVText 650, RcvNrText 850"));
}
