/*
 * Reads one received exchange either as a serial number or as a state or province, and matches the
 * two kinds as separate multipliers. The country of the worked station decides which kind is
 * valid. SetRcvdExch and Exchange1Changed fill the contact, and QsoErrorString then checks that it
 * carries the kind its country calls for. MultSqlString and MultSqlString2 split the stations
 * between them by answering kExit for the other's group. The own side is asked from the API on
 * each call and decides the sent exchange, the captions and the columns.
 */
#include "contests/dx/c_arrl_rtty.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
// The same list name as in MultWindowType(); typed sections and provinces derived from a call both
// go through it.
const QString kArrlRttyStates = QStringLiteral("48SDC14P");

// Takes ContactFields because the multiplier queries receive that type rather than a Contact.
bool ArrlRttyIsUSVE(const ContactFields& station) {
    return station.CountryPrefix() == kUSA || station.CountryPrefix() == kCanada;
}

// Handed to PrefillFromCallHistory as the reader of the state; a history that is not valid yields
// an empty text.
QString ArrlRttyHistoryState(const CallHistory& history) {
    return history.CallHistoryValid() ? history.State() : QString();
}
}  // namespace

void CArrlRtty::RegisterContests(ContestPlugInAPI& api) {
    // Sect comes before CountryPrefix here, in the order of MultSqlString and MultSqlString2.
    RegisterRows(api, {{"ARRLRTTY", "ARRL RTTY Roundup", "ARRL-RTTY", "RTTY", 2, "Sect", "CountryPrefix", "N/A", 1, 1, "3.0"}});
}

QString CArrlRtty::DigitalModeSqlString(ContactFields&) { return DigitalGroupClause(QStringLiteral("RTTY")); }

QString CArrlRtty::FrameText(Contact&) {
    return Api().IsUSVE() ? QStringLiteral("Snt    Rcv    Exch") : QStringLiteral("Snt      SentNR    Rcv      Exch");
}

QString CArrlRtty::DefaultContestExchange(ContestInstance&) {
    return Api().IsUSVE() ? Api().MyState() : QStringLiteral("001");
}

QString CArrlRtty::SentExch(Contact& contact) {
    return Api().IsUSVE() ? Api().ContestSentExch() : QString::number(contact.SentNR());
}

QString CArrlRtty::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 4); }

// The text stays in Exchange1 as received and is copied to Sect or NR. The other of these two
// fields is not cleared, and QsoErrorString refuses a contact that has both.
void CArrlRtty::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetExchange1(text);
    if (contact.IsUSVE())
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

// NR 0 stands for no serial number, so the section is shown then; NR 15 shows as 15.
void CArrlRtty::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

void CArrlRtty::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    NumberOrSection(contact, BoxText(exchangeField), kArrlRttyStates);
    // Without a number in the box, Exchange1 follows the section, even when that is empty. A box
    // holding a number is left out although NR may be 0.
    if (contact.NR() == 0 && !IsNumber(VB::Trim(BoxText(exchangeField)))) contact.SetExchange1(contact.Sect());
}

void CArrlRtty::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A serial number cannot be foretold from earlier contacts, so only W/VE stations get a
    // suggestion.
    if (!exchangeField || !contact.IsUSVE()) return;
    if (exchangeField->text().isEmpty())
        FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // The history is asked after the own log; the province guessed from a Canadian call comes
    // last, and only while the field is still empty.
    PrefillFromCallHistory(contact, exchangeField, ArrlRttyHistoryState);
    if (exchangeField->text().isEmpty() && contact.IsVE())
        FillIfEmpty(exchangeField, ProvinceFromCall(contact, kArrlRttyStates));
}

QString CArrlRtty::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty()) return QStringLiteral("Missing/Invalid Exch");
    if (ArrlRttyIsUSVE(contact)) {
        // A maritime mobile station passes with any exchange that is not empty, which is why the
        // empty test stands before this one.
        if (IsMaritimeMobile(contact.CallSign())) return QString();
        if (contact.NR() != 0 || contact.Sect().isEmpty() || IsNumber(exchange)) return QStringLiteral("Missing/Invalid Exch");
        return QString();
    }
    // The mirror of the W/VE test: 123 with NR 123 and no section passes, while a state is
    // refused.
    if (contact.NR() == 0 || !contact.Sect().isEmpty() || !IsNumber(exchange)) return QStringLiteral("Missing/Invalid Exch");
    return QString();
}

QString CArrlRtty::MultSqlString(ContactFields& contact) {
    if (!ArrlRttyIsUSVE(contact)) return kExit;
    // A W/VE station without a section gives an empty text, so nothing is ever compared with an
    // empty Sect.
    return contact.Sect().isEmpty() ? QString() : RegionEquals(QStringLiteral("Sect"), contact.Sect(), contact);
}

QString CArrlRtty::MultSqlString2(ContactFields& contact) {
    if (ArrlRttyIsUSVE(contact)) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

void CArrlRtty::LogInfo(LogItems& items) {
    AddColumns(items, Api().IsUSVE() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 600, "
                                                      "IsMultiplier1 400, IsMultiplier2 400")
                                     : QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 600, RCV 500, "
                                                      "Exchange1 600, IsMultiplier1 400, IsMultiplier2 400"));
}

void CArrlRtty::EntryWindowInfo(LogItems& items) {
    AddColumns(items, Api().IsUSVE() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 600")
                                     : QStringLiteral("SNTText 450, SntNrText 700, RCVText 450, Exchange1Text 600"));
}
