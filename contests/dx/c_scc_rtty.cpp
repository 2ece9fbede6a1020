/*
 * Turns the received year into the contest's multiplier and scores contacts by distance. The typed
 * text is looked up in the Years list as it changes, and the result in Sect is what the error
 * check, the displayed exchange and the multiplier condition use. Exchange1Changed must therefore
 * have run before those are asked.
 */
#include "contests/dx/c_scc_rtty.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
// The countries whose call areas score apart within the country.
const QStringList& SccRttyCallAreaCountries() {
    static const QStringList list = {"K", "VE", "JA", "VK", "ZL", "PY", "LU", "ZS", "UA9"};
    return list;
}
QString SccRttyHistorySect(const CallHistory& history) { return history.Sect(); }
}  // namespace

void CSccRTTY::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"SCCRTTY", "SCC RTTY", "SCC-RTTY", "RTTY", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"}});
}

QString CSccRTTY::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CSccRTTY::RcvdExch(Contact& contact) { return ZerosText(contact.Sect(), 4); }

// Sect gets the lookup's result and not the typed text; clearing the box clears Sect as well.
void CSccRTTY::Exchange1Changed(Contact& contact, QLineEdit*) {
    const QString year = contact.Exchange1().trimmed();
    contact.SetSect(year.isEmpty() ? QString() : DBInterface::ValidateInLookup(QStringLiteral("Years"), year));
}

void CSccRTTY::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    // An exchange logged earlier for this call is tried before call history, and the log is
    // searched just when the box is empty.
    if (exchangeField->text().isEmpty())
        FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    PrefillFromCallHistory(contact, exchangeField, SccRttyHistorySect);
}

int CSccRTTY::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    if (api.IsSameCountry(contact)) {
        const QString mine = api.MyCallArea();
        const QString wpx = contact.WPXPrefix();
        // Call areas are compared by the last character of the prefixes: W6 against an own area
        // ending in 1 gives 2 points, W1 gives 1. If either prefix is empty, the contact counts as
        // the same area.
        if (SccRttyCallAreaCountries().contains(contact.CountryPrefix()) && !wpx.isEmpty() && !mine.isEmpty() &&
            wpx.right(1) != mine.right(1))
            return 2;
        return 1;
    }
    return api.IsSameContinent(contact) ? 2 : 3;
}

QString CSccRTTY::MultSqlString(ContactFields& contact) { return Equals(QStringLiteral("Sect"), contact.Sect()); }

// Tests Sect and not the box, so a year is judged by its lookup result.
QString CSccRTTY::QsoErrorString(Contact& contact) {
    return IsNumber(contact.Sect()) ? QString() : QStringLiteral("Missing/Invalid Exchange");
}

void CSccRTTY::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                     "IsMultiplier1 500, Points 500"));
}

void CSccRTTY::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700"));
}
