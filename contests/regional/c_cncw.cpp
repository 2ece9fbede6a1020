/*
 * Derives two multipliers from the one province in Sect: the province itself and, through the
 * District table, its call district. MultSqlString2 stores the district in Exchange1 while it
 * builds its condition, so the logged district depends on that call. The own province and district
 * are read from the contest's sent exchange. District compares exactly, so a code in another case
 * finds no district.
 */
#include "contests/regional/c_cncw.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// The call must end in /M; one that ends in /MM does not match.
bool CncwIsMobile(ContactFields& contact) { return contact.CallSign().endsWith(QLatin1String("/M")); }

}  // namespace

void CCNCW::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CNCW", "CNCW", "CNCW", "CW", 3, "Sect", "MiscText", "N/A", 1, 1, "2.0"},
                      });
}

bool CCNCW::IsEA(ContactFields& contact) { return contact.CountryPrefix().startsWith(QLatin1String("EA")); }

QString CCNCW::District(const QString& province) {
    // Built once and kept. A province stands in one row, so the order of the rows does not matter.
    static const struct {
        const char* district;
        QStringList provinces;
    } kDistricts[] = {
        {"EA1", {"O", "AV", "BU", "S", "C", "LE", "LU", "OU", "P", "PO", "LO", "SA", "SG", "SO", "VA", "ZA"}},
        {"EA2", {"VI", "SS", "HU", "NA", "TE", "BI", "Z"}},
        {"EA3", {"B", "GI", "L", "T"}},
        {"EA4", {"BA", "CC", "CR", "CU", "GU", "M", "TO"}},
        {"EA5", {"AB", "A", "CS", "MU", "V"}},
        {"EA6", {"IB"}},
        {"EA7", {"AL", "CA", "CO", "GR", "H", "J", "MA", "SE"}},
        {"EA8", {"GC", "TF"}},
        {"EA9", {"CE", "ML"}},
    };
    for (const auto& row : kDistricts)
        if (row.provinces.contains(province)) return QString::fromLatin1(row.district);
    return QString();
}

int CCNCW::ComputePoints(Contact& contact) { return CncwIsMobile(contact) || IsEA(contact) ? 1 : 0; }

ScoreValue CCNCW::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // 200 points with 30 provinces and 7 districts give 200 * 37 = 7400.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CCNCW::MultSqlString(ContactFields& contact) {
    const QString province = contact.Sect();
    if (CncwIsMobile(contact) || province.isEmpty() || province == Api().ContestSentExch().trimmed()) return kExit;
    return Equals(QStringLiteral("Sect"), province);
}

QString CCNCW::MultSqlString2(ContactFields& contact) {
    // An object that is not a Contact leaves here, before the write to Exchange1 below, so it is
    // not changed.
    if (!dynamic_cast<Contact*>(&contact) || CncwIsMobile(contact)) return kExit;
    const QString own = District(Api().ContestSentExch().trimmed());
    const QString district = District(contact.Sect());
    // Stored before the tests, so the own district is logged too and an unknown province clears an
    // older entry. With "M" sent, "TO" gives EA4 and no multiplier, "B" gives EA3 and a condition
    // on it.
    contact.SetExchange1(district);
    if (district.isEmpty() || district == own) return kExit;
    return Equals(QStringLiteral("Exchange1"), district);
}

QString CCNCW::QsoErrorString(Contact& contact) {
    if (!IsEA(contact)) return QStringLiteral("Only EA stations allowed!");
    const QString key = Api().ValidateViaLookup(QStringLiteral("CNCW"), contact.Sect());
    if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section!");
    // The code as the lookup spells it goes into the contact, so that MultSqlString compares one
    // spelling per province.
    contact.SetSect(key);
    return QString();
}

// The province goes into the section box, the box that shows the received exchange.
void CCNCW::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (!sectionField || !sectionField->text().isEmpty() || !IsEA(contact)) return;
    sectionField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

void CCNCW::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CCNCW::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

QString CCNCW::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CCNCW::RcvdExch(Contact& contact) { return contact.Sect(); }

void CCNCW::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 600")); }

void CCNCW::LogInfo(LogItems& items) {
    // Exchange1 is shown as the district that goes with IsMultiplier2.
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 500, "
                                     "IsMultiplier1 450, Exchange1 500, IsMultiplier2 450, Points 500"));
}
