/*
 * Checks, scores and prints contacts that exchange a serial number and a name. The continents of
 * both stations decide whether a contact is allowed; IsWorkable and QsoErrorString apply the same
 * test in opposite form, so a change to one needs the same change in the other. ComputePoints
 * looks at nothing in the contact and takes the value per contact from the plug-in API.
 */
#include "contests/regional/c_eu_sprint.h"

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

const QString kEuSprintEurope = QStringLiteral("EU");

}  // namespace

void CEUSprint::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"EUSCW", "European Sprint CW", "EU-Sprint-CW", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"EUSSSB", "European Sprint SSB", "EU-Sprint-SSB", "SSB", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

int CEUSprint::ComputePoints(Contact&) { return Api().ContestPointsPerContact(); }

bool CEUSprint::IsWorkable(ContactFields& contact) {
    return Api().MyContinent() == kEuSprintEurope || ContinentOf(contact) == kEuSprintEurope;
}

QString CEUSprint::QsoErrorString(Contact& contact) {
    if (Api().MyContinent() != kEuSprintEurope && ContinentOf(contact) != kEuSprintEurope)
        return QStringLiteral("Non-European station!");
    // Zero stands for a number not yet entered, so 0 cannot be logged as a received serial number.
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number!");
    if (contact.name().isEmpty()) return QStringLiteral("Missing Name!");
    return QString();
}

// The first three characters of the stored exchange are dropped and the running number takes their
// place: with "001 ANN" stored and number 12, the result is "0012 ANN".
QString CEUSprint::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4) + Api().ContestSentExch().mid(3); }

QString CEUSprint::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4) + QLatin1Char(' ') + contact.name(); }

QString CEUSprint::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Both stations get the same widths, 10 for the call, 5 for the number and 14 for the name.
    return ContestPlugInAPI::CallPad(api.MyCall(), 10) +
           ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 4) + QLatin1Char(' '), 5) +
           ContestPlugInAPI::StrPad(TovoLoggerCommon::TextFromLast(api.ContestSentExch().trimmed()), 14) +
           ContestPlugInAPI::CallPad(contact.CallSign(), 10) +
           ContestPlugInAPI::StrPad(Zeros(contact.NR(), 4) + QLatin1Char(' '), 5) +
           ContestPlugInAPI::StrPad(contact.name(), 14);
}

void CEUSprint::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 700, RcvNrText 700, NameText 1000"));
}

void CEUSprint::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 600, NR 600, Name 1200, "
                                     "Points 600"));
}
