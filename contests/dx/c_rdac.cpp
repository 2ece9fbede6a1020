/*
 * Scores and checks a contest in which Russian stations send a district and all others a serial
 * number. Nearly each rule asks IsMeRussianStation about the own side, IsRussianStation about the
 * worked side, or both. A received exchange reaches the contact through SetRcvdExch or
 * Exchange1Changed, with SpacePressed offering a start; QsoErrorString then replaces Sect with the
 * key from the district list. MultSqlString2 compares that Sect, so contacts have to pass the
 * check first for different spellings of one district to count as one.
 */
#include "contests/dx/c_rdac.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/mode.h"
#include "logdb/contact.h"

using namespace DxRules;

namespace {

// European and Asiatic Russia, Kaliningrad and Franz Josef Land are separate countries in the
// logger, so all four prefixes are needed. They are compared whole.
bool RdacIsRussianPrefix(const QString& countryPrefix) {
    static const QStringList russian = {"UA", "UA2", "UA9", "R1FJ"};
    return russian.contains(countryPrefix);
}

}  // namespace

void CRDAC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RDAC", "RDAC", "RDAC", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"}});
}

bool CRDAC::IsRussianStation(ContactFields& station) { return RdacIsRussianPrefix(station.CountryPrefix()); }
bool CRDAC::IsMeRussianStation() const { return RdacIsRussianPrefix(Api().MyCountryPrefix()); }

QString CRDAC::DefaultContestExchange(ContestInstance&) {
    return IsMeRussianStation() ? QStringLiteral("District") : QStringLiteral("001");
}

// 1 counts once per band and 4 once in the contest. Districts always get 4; countries get 1 for a
// Russian station, and for others the value has no effect because MultSqlString gives them no
// country clause.
int CRDAC::IsMultPer(int multNr) { return multNr == 1 && IsMeRussianStation() ? 1 : 4; }

QString CRDAC::FrameText(Contact&) {
    return IsMeRussianStation() ? QStringLiteral(" Snt         Rcv      Exch ")
                                : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

// QsoErrorString does not refuse a contact between two stations outside Russia; this test and the
// 0 points in ComputePoints cover that case.
bool CRDAC::IsWorkable(ContactFields& contact) { return IsMeRussianStation() || IsRussianStation(contact); }

QString CRDAC::SentExch(Contact& contact) {
    return IsMeRussianStation() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4);
}

QString CRDAC::RcvdExch(Contact& contact) { return IsRussianStation(contact) ? contact.Sect() : Zeros(contact.NR(), 4); }

QString CRDAC::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

void CRDAC::SetRcvdExch(const QString& text, Contact& contact) {
    RussianOblasts::ReadReceivedColumns(text, contact, IsMeRussianStation());
}

void CRDAC::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    if (IsRussianStation(contact))
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

void CRDAC::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!IsRussianStation(contact) || !exchangeField) return;
    // An earlier contact settles the matter even when it holds a number: the method then ends
    // without guessing an oblast.
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!earlier.isEmpty()) {
        // A district is offered again, a serial number is not.
        if (!IsNumber(earlier)) exchangeField->setText(earlier);
        return;
    }
    // Four characters are taken as a complete district such as MO01 and kept. Shorter text is
    // replaced by the oblast letters, to which the operator adds the number.
    if (exchangeField->text().size() == 4) return;
    const QString country = contact.CountryPrefix();
    const QString call = contact.CallSign();
    QString oblast;
    // These two countries have one oblast each, so the call need not be examined; for the others
    // it is worked out from the call.
    if (country == QLatin1String("UA2"))
        oblast = QStringLiteral("KA");
    else if (country == QLatin1String("R1FJ"))
        oblast = QStringLiteral("AR");
    else
        oblast = RussianOblasts::OblastFor({{}, {}, {}, {}, false, RussianOblasts::SlashRule::PortableHasNone, 0},
                                           QString(), call);
    exchangeField->setText(oblast);
}

QString CRDAC::QsoErrorString(Contact& contact) {
    // A maritime mobile station is in no district, so it skips the list and falls through to the
    // serial number check, which applies only to a Russian own station.
    if (IsRussianStation(contact) && !IsMaritimeMobile(contact.CallSign())) {
        const QString key = Api().ValidateViaLookup(QStringLiteral("RDAC"), contact.Sect());
        if (!key.isEmpty()) {
            contact.SetSect(key);
            return QString();
        }
        // The check changes the contact even when it fails: Sect takes the typed text, so the next
        // attempt tests what the box delivered and not an older Sect.
        contact.SetSect(contact.Exchange1());
        return QStringLiteral("Missing/Invalid Section!");
    }
    if (IsMeRussianStation() && (contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1())))
        return QStringLiteral("Missing/Invalid NR");
    return QString();
}

int CRDAC::ComputePoints(Contact& contact) {
    const bool russian = IsRussianStation(contact);
    if (!IsMeRussianStation()) return russian ? 10 : 0;
    const bool ownContinent = ContinentOf(contact) == Api().MyContinent();
    if (russian) {
        // Has to come before the continent test, which would give a portable station 1 or 2. For a
        // Russian station in Europe, an ordinary UA9 in Asia brings 2, Germany 3 and Japan 5.
        if (RussianOblasts::IsPortableCall(contact.CallSign())) return 10;
        return ownContinent ? 1 : 2;
    }
    return ownContinent ? 3 : 5;
}

QString CRDAC::MultSqlString(ContactFields& contact) {
    return IsMeRussianStation() ? Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) : kExit;
}

QString CRDAC::MultSqlString2(ContactFields& contact) {
    // Without a district there is nothing to compare; a clause on an empty Sect would match other
    // contacts that lack one.
    if (!IsRussianStation(contact) || contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CRDAC::LogInfo(LogItems& items) {
    QString columns = QStringLiteral("TS 1500, Callsign 1200, Freq 900,");
    if (TovoLoggerCommon::IsMultiModeContest()) columns += QStringLiteral(" Mode 500,");
    columns += QStringLiteral(" SNT 500,");
    if (!IsMeRussianStation()) columns += QStringLiteral(" SentNR 500,");
    columns += QStringLiteral(" RCV 500, Exchange1 600, IsMultiplier2 500, IsMultiplier1 500, Points 600");
    AddColumns(items, columns);
}

void CRDAC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeRussianStation() ? QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900")
                                           : QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 900"));
}
