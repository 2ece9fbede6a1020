/*
 * Implements scoring, exchange and window layout for two contests that share one set of rules.
 * CallsignChanged and Exchange1Changed prepare the contact while it is typed: the call area goes
 * into Sect, a recognised province into MiscText. MultSqlString2 and MultSqlString3 then build
 * their conditions from those two fields, and MultSqlString covers the country. Whether the own
 * station is Spanish decides what is sent and whether a serial number appears in the windows.
 */
#include "contests/dx/c_ea_rtty.h"

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

void CEARtty::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"EARTTY", "EA RTTY", "EA-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "MiscText", 1, 1, "2.0"},
                          {"EAPSK", "EA PSK", "EA-PSK", "RTTY", 2, "CountryPrefix", "Sect", "MiscText", 1, 1, "2.0"},
                      });
}

const QStringList& CEARtty::Provinces() {
    static const QStringList provinces = {
        "A",  "AB", "AL", "AV", "B",  "BA", "BI", "BU", "C",  "CA", "CC", "CE", "CO", "CR", "CS", "CU", "GC", "GI",
        "GR", "GU", "H",  "HQ", "HU", "IB", "J",  "L",  "LE", "LO", "LU", "M",  "MA", "ML", "MU", "NA", "O",  "OU",
        "P",  "PO", "S",  "SA", "SE", "SG", "SO", "SS", "T",  "TE", "TF", "TO", "V",  "VA", "VI", "Z",  "ZA"};
    return provinces;
}

// Compares two characters only, so EA6, EA8 and EA9 count as Spanish along with EA.
bool CEARtty::IsEA(const ContactFields& contact) { return contact.CountryPrefix().left(2) == QStringLiteral("EA"); }

bool CEARtty::IsMeEA() {
    static const QStringList spain = {"EA", "EA6", "EA8", "EA9"};
    return spain.contains(Api().MyCountryPrefix());
}

bool CEARtty::IsMeSpanish() { return Api().MyCountryPrefix().startsWith(QStringLiteral("EA")); }

// In these two categories each band has its own run of serial numbers; in the others one run
// covers the log.
bool CEARtty::IsQsoNumbersByBand() {
    const QString category = Api().ContestOperatorCategory();
    return category == QStringLiteral("MULTI-TWO") || category == QStringLiteral("MULTI-MULTI");
}

// A Spanish station sends its province, which only the operator knows: the new log asks for it.
QString CEARtty::DefaultContestExchange(ContestInstance&) {
    return IsMeSpanish() ? QStringLiteral("Province") : QStringLiteral("001");
}

// A Spanish station sends the same text to everyone; the others send the contact's number in four
// digits, 7 as "0007".
QString CEARtty::SentExch(Contact& contact) {
    return IsMeSpanish() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4);
}

QString CEARtty::RcvdExch(Contact& contact) {
    return contact.CountryPrefix() == QStringLiteral("EA") ? contact.Exchange1() : ZerosText(contact.Exchange1(), 4);
}

// The province is copied because MultSqlString3 counts by MiscText. A serial number is not in the
// list and leaves MiscText alone.
void CEARtty::Exchange1Changed(Contact& contact, QLineEdit*) {
    if (IsEA(contact) && Provinces().contains(contact.Exchange1())) contact.SetMiscText(contact.Exchange1());
}

void CEARtty::CallsignChanged(Contact& contact) {
    if (contact.CallSign().length() <= 2) return;
    // Sect is set again on each change of the call, so the area of a call typed earlier does not
    // remain after a correction.
    contact.SetSect(IsBARTG(contact) ? CallAreaFromLookup(contact, QStringLiteral("BARTG")) : QString());
    // The exchange is filled in only for a Spanish call and only while it is empty, so typed text
    // is not overwritten.
    if (!IsEA(contact) || !contact.Exchange1().isEmpty() || !gStation) return;
    // The province the call sent before goes into the window being typed in, not the other.
    const int nr = gStation->FocusWindowNr();
    if (nr != 1 && nr != 2) return;
    if (EntryWindowServices* window = gStation->EntryWindowFor(nr))
        window->SetExchange1Text(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
}

int CEARtty::ComputePoints(Contact& contact) {
    // The worked station is tested first: a Spanish station working DL gets 1, DL working EA8 gets
    // 3, and EA working EA6 gets 2.
    if (!IsEA(contact)) return 1;
    return IsMeEA() ? 2 : 3;
}

QString CEARtty::MultSqlString(ContactFields& contact) {
    return LandCountryEquals(contact);
}

QString CEARtty::MultSqlString2(ContactFields& contact) {
    const bool areas = IsBARTG(contact);
    // Fills Sect for a contact that did not get it from CallsignChanged; a value already present
    // is kept.
    if (contact.Sect().isEmpty())
        contact.SetSect(areas ? CallAreaFromLookup(contact, QStringLiteral("BARTG")) : QString());
    return areas ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CEARtty::MultSqlString3(ContactFields& contact) {
    // A Spanish station that sent a number named no province: no empty province to count.
    if (!IsEA(contact) || contact.MiscText().isEmpty()) return kExit;
    return Equals(QStringLiteral("MiscText"), contact.MiscText());
}

QString CEARtty::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty()) return QStringLiteral("Missing/Invalid Exchange");
    // Any number or any listed province is accepted, whatever the country of the worked station.
    if (IsNumber(exchange) || Provinces().contains(exchange)) return QString();
    return QStringLiteral("Invalid EA Province");
}

QDateTime CEARtty::StartOfContest(const QDateTime& date) {
    // The sponsor's start as the rules give it: a fraction that lands 6 ms before 16:00 UTC.
    return WeekendStart(date, 0.6666666);
}

void CEARtty::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500"));
    // The own number is added between the reports and the received exchange, and only where one is
    // sent. The three calls must stay in this order to keep that position.
    if (!IsMeSpanish()) AddColumns(items, QStringLiteral("SentNR 600"));
    AddColumns(items, QStringLiteral("Exchange1 600, CountryPrefix 600, IsMultiplier1 500, Sect 500, IsMultiplier2 500, "
                                     "IsMultiplier3 500, Points 500"));
}

// The choice matches FrameText: the SntNrText field and the SntNR caption appear together or not
// at all.
void CEARtty::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeSpanish() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                                    : QStringLiteral("SNTText 450, RCVText 450, SntNrText 700, Exchange1Text 700"));
}

QString CEARtty::FrameText(Contact&) {
    return IsMeSpanish() ? QStringLiteral("Snt    Rcv    RcvExc") : QStringLiteral("Snt    Rcv    SntNR     RcvExc");
}
