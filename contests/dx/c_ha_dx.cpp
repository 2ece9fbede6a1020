/*
 * Runs a contest with two sides, and IsMeHA and IsHA pick the rules for the entrant and for the
 * station worked. A Hungarian station's exchange ends up in Sect with NR at 0, another station's
 * in NR with Sect empty; Exchange1Changed keeps this split while typing. QsoErrorString later
 * rewrites a Hungarian exchange in its normal form, which the multiplier test and the printed
 * report then use.
 */
#include "contests/dx/c_ha_dx.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace DxRules;

namespace {
// MultWindowType returns the same name, so the two have to change together.
const QString kHadxCounties = QStringLiteral("HADX");

// What a Hungarian station's exchange counts as: its county's key, or the HA-DXC member number
// it may send in place of its county, written without leading zeros so that one member is one
// multiplier however the number was copied; "" for neither. Counties are letters, so a member
// number never stands for a county.
QString HungarianExchange(ContestPlugInAPI& api, const QString& text) {
    const QString value = text.trimmed();
    if (IsDigits(value)) {
        // Five digits at most keep the value far inside the range of int; longer input becomes 0
        // and so counts as neither. 00123 gives 123, while 0 and 123456 give an empty string.
        const int number = value.size() <= 5 ? value.toInt() : 0;
        return number > 0 ? QString::number(number) : QString();
    }
    return api.ValidateViaLookup(kHadxCounties, value);
}
}  // namespace

void CHADX::RegisterContests(ContestPlugInAPI& api) {
    // The row names SECT, but for a Hungarian entrant MultSqlString switches to the country prefix
    // at run time.
    RegisterRows(api, {{"HADX", "HA DX", "HA-DX", "BOTH", 3, "SECT", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CHADX::IsHA(const ContactFields& contact) { return contact.CountryPrefix() == QLatin1String("HA"); }

bool CHADX::IsMeHA() { return Api().MyCountryPrefix() == QLatin1String("HA"); }

bool CHADX::IsQsoNumbersByBand() {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log && log->IsMultiMulti();
}

QString CHADX::FrameText(Contact&) {
    return IsMeHA() ? QStringLiteral("Snt       Rcv    Exchange") : QStringLiteral("Snt        Nr         Rcv   Exchange");
}

QString CHADX::SentExch(Contact& contact) { return IsMeHA() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString CHADX::RcvdExch(Contact& contact) { return ZerosText(contact.Exchange1(), 3); }

void CHADX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // NR is 0 for a Hungarian station, so 0 means that the exchange to show is in Sect.
    if (exchangeField) exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

int CHADX::ComputePoints(Contact& contact) {
    if (IsMeHA()) {
        // From Hungary, the own country gives 1, the rest of the continent 3 and other continents
        // 5.
        if (IsHA(contact) || Api().IsSameCountry(contact)) return 1;
        return Api().IsSameContinent(contact) ? 3 : 5;
    }
    // Tested before the continent, as a European entrant would otherwise get 1 instead of 6 for a
    // Hungarian station.
    if (IsHA(contact)) return 6;
    if (Api().IsSameCountry(contact) || Api().IsSameContinent(contact)) return 1;
    return 3;
}

QString CHADX::MultSqlString(ContactFields& contact) {
    if (IsMeHA()) return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    // Without a county or member number there is nothing to count, so a contact with a serial
    // number leaves with kExit.
    if (contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CHADX::Exchange1Changed(Contact& contact, QLineEdit*) {
    const QString text = contact.Exchange1();
    if (IsHA(contact)) {
        // Exchange1 keeps the text as typed, so the box and the field still agree during typing;
        // only Sect gets the normal form here.
        contact.SetSect(HungarianExchange(Api(), text));
        contact.SetNR(0);
        return;
    }
    contact.SetNR(WholeVal(text));
    contact.SetSect(QString());
}

void CHADX::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A county or a member number stays with the station, so the log's last one for the call is
    // always offered, a number too.
    if (IsHA(contact)) PrefillFromLog(Api(), contact, exchangeField, true, QStringLiteral("Exchange1"));
}

QString CHADX::QsoErrorString(Contact& contact) {
    if (IsHA(contact)) {
        const QString county = HungarianExchange(Api(), contact.Exchange1());
        if (county.isEmpty()) return QStringLiteral("Missing/Invalid HA county!");
        // This check also changes the contact. A member number typed as 00123 is stored as 123 in
        // both fields, so it matches the same member logged as 123 before.
        contact.SetSect(county);
        contact.SetExchange1(county);
        contact.SetNR(0);
        return QString();
    }
    return IsNumber(contact.Exchange1()) ? QString() : QStringLiteral("Missing/Invalid qsonr!!");
}

void CHADX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeHA() ? QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 700")
                               : QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, Exchange1Text 700"));
}

void CHADX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    // Mode gets a column just for a mixed-mode entry, since in a single-mode log it would tell
    // nothing new. The list is built in pieces so that this one and SentNR can fall between the
    // fixed columns.
    if (Api().ModeCategory() == QLatin1String("MIXED")) AddColumns(items, QStringLiteral("Mode 500"));
    AddColumns(items, QStringLiteral("SNT 500"));
    if (!IsMeHA()) AddColumns(items, QStringLiteral("SentNR 600"));
    AddColumns(items, QStringLiteral("RCV 500, Exchange1 500, CountryPrefix 500, IsMultiplier1 400, Points 500"));
}

QString CHADX::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time  Freq    Mode MyCall       RST  Snt  Call            RST  Rcvd  Mult Pts");
}

QString CHADX::GenericPrintString(Contact& contact) {
    // The pieces follow the order of GenericPrintStringHeader, so a width changed here has to be
    // changed there too.
    const bool meHA = IsMeHA();
    QString line = ReportPrintHead(contact);
    line += meHA ? QStringLiteral("  ") + LeftIn(VB::Trim(Api().ContestSentExch()), 4) : PrintedSerial(contact.SentNR());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += ContestPlugInAPI::StrPadRightJustify(ZerosText(contact.Exchange1(), 3), 6);
    // The same choice as in MultSqlString: countries for a Hungarian entrant, the received
    // exchange for others. Five blanks stand in when the contact is no multiplier, which keeps the
    // points in their column.
    const QString mult = meHA ? contact.CountryPrefix() : contact.Exchange1();
    line += QStringLiteral("  ") + (contact.IsMultiplier1() ? LeftIn(mult, 5) : QString(5, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
