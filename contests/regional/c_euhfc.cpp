/*
 * Applies two sets of rules through one class, chosen by IsEUHFC. Sect holds the received year:
 * QsoErrorString checks it, MultSqlString counts it and SpacePressed may bring it back. For EUHFC
 * the continents of both stations decide whether a contact counts; otherwise IsKvpContact decides,
 * and points and multipliers share it so that the two cannot disagree.
 */
#include "contests/regional/c_euhfc.h"

#include <QLineEdit>
#include <QtGlobal>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

const QString kEuhfcEurope = QStringLiteral("EU");
const QString kEuhfcSlovenia = QStringLiteral("S5");

}  // namespace

void CEUHFC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"EUHFC", "EUHFC", "EUHFC", "Both", 3, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"KVP", "KVP(Slovenian)", "KVP", "Both", 3, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CEUHFC::IsKvpContact(ContactFields& contact) {
    // Band is compared as a floating-point number, hence qFuzzyCompare instead of ==; 3.5 stands
    // for the 80 m band.
    return contact.CountryPrefix() == kEuhfcSlovenia && Api().MyCountryPrefix() == kEuhfcSlovenia &&
           qFuzzyCompare(contact.Band(), 3.5);
}

int CEUHFC::ComputePoints(Contact& contact) {
    if (IsEUHFC()) return ContinentOf(contact) == kEuhfcEurope && Api().MyContinent() == kEuhfcEurope ? 1 : 0;
    if (!IsKvpContact(contact)) return 0;
    // Phone on 80 m is normally LSB, so a counting contact earns 2 points in CW, 1 in LSB and 0 in
    // any other mode.
    if (contact.Mode() == QLatin1String("CW")) return 2;
    if (contact.Mode() == QLatin1String("LSB")) return 1;
    return 0;
}

bool CEUHFC::IsWorkable(ContactFields& contact) {
    // The own continent or country is not asked here, unlike in ComputePoints, so a station can be
    // workable and still earn 0.
    if (IsEUHFC()) return ContinentOf(contact) == kEuhfcEurope;
    return RulesKit::LandCountryPrefix(contact) == kEuhfcSlovenia;
}

QString CEUHFC::MultSqlString(ContactFields& contact) {
    if (contact.Sect().isEmpty()) return QString();
    const bool counts = IsEUHFC()
                            ? ContinentOf(contact) == kEuhfcEurope && Api().MyContinent() == kEuhfcEurope
                            : IsKvpContact(contact);
    // A year from a contact that earns no credit gives kExit, so it does not count as a
    // multiplier.
    return counts ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CEUHFC::QsoErrorString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString year = contact.Sect();
    if (year.isEmpty()) return QStringLiteral("Not a 2 digit year");
    if (!IsNumber(year)) return QStringLiteral("Exchange Not numeric");
    // The list is asked last, so that an empty field and text that is not a number are caught
    // before the lookup.
    if (api.ValidateViaLookup(QStringLiteral("0099"), year).isEmpty()) return QStringLiteral("Not a 2 digit year");
    if (IsEUHFC()) {
        // Contacts outside Europe are logged (the other station may count them) but earn nothing.
        if (ContinentOf(contact) != kEuhfcEurope || api.MyContinent() != kEuhfcEurope)
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Only EU-EU contacts allowed"), false, false);
        return QString();
    }
    // KVP is stricter: a wrong country or band is an error here, whereas EUHFC only shows a
    // message and accepts the contact.
    if (contact.CountryPrefix() != kEuhfcSlovenia || api.MyCountryPrefix() != kEuhfcSlovenia)
        return QStringLiteral("Only S5 to S5 contacts allowed");
    if (!qFuzzyCompare(contact.Band(), 3.5)) return QStringLiteral("Only 80 m contacts allowed");
    return QString();
}

void CEUHFC::SpacePressed(Contact& contact, bool isDupe, QLineEdit*, QLineEdit* sectionField, QLineEdit*,
                          QLineEdit*) {
    if (!sectionField || !sectionField->text().isEmpty()) return;
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect"));
    // With 73 logged earlier, the box stays empty for a new contact and gets 73 for a dupe.
    if (isDupe || !IsNumber(earlier)) sectionField->setText(earlier);
}

QString CEUHFC::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CEUHFC::RcvdExch(Contact& contact) { return ZerosText(contact.Sect(), 2); }

ScoreValue CEUHFC::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

void CEUHFC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, SectionText 500"));
}

void CEUHFC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 600, IsMultiplier1 500, "
                                     "Points 500"));
}
