/*
 * Holds the rules of a contest around 4X stations, with the received exchange kept in one of two
 * places: the area of a 4X contact in Sect, the number of any other contact in Exchange1. Storing,
 * showing and refilling the field choose between them by the contact's country prefix, so the
 * prefix has to be set before the exchange is handled. Sect gives the first multiplier; countries
 * give a second one in a 4X log only. IsMe4X also selects the sent exchange, the log columns and
 * the entry fields.
 */
#include "contests/dx/c_holyland.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
const QString kHolylandIsrael = QStringLiteral("4X");
const QString kHolylandAreas = QStringLiteral("HOLYLAND");

bool HolylandIs4X(const ContactFields& contact) { return contact.CountryPrefix() == kHolylandIsrael; }
}  // namespace

void CHOLYLAND::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"HOLYLAND", "HOLYLAND DX", "HOLYLAND-DX", "BOTH", 3, "Sect", "CountryPrefix", "N/A", 1, 1, "2.0"}});
}

bool CHOLYLAND::IsMe4X() const { return Api().MyCountryPrefix() == kHolylandIsrael; }

QString CHOLYLAND::RcvdExch(Contact& contact) { return HolylandIs4X(contact) ? contact.Sect() : contact.Exchange1(); }

QString CHOLYLAND::ScoreSummaryMultNames() { return IsMe4X() ? QStringLiteral("DXC,Are") : QStringLiteral("Are"); }

QString CHOLYLAND::FrameText(Contact&) {
    return IsMe4X() ? QStringLiteral("Snt     Rcv     Exchange") : QStringLiteral("Snt     SntNr     Rcv        Area");
}

// A 4X station sends the same text from the log settings each time; a station abroad sends its
// running number, 7 as "0007".
QString CHOLYLAND::SentExch(Contact& contact) { return IsMe4X() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4); }

bool CHOLYLAND::IsWorkable(ContactFields& contact) { return IsMe4X() || HolylandIs4X(contact); }

// Stores the text unchecked; an area is looked up later, in Exchange1Changed or QsoErrorString.
void CHOLYLAND::SetRcvdExch(const QString& text, Contact& contact) {
    if (HolylandIs4X(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

void CHOLYLAND::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    // The text in the entry field takes precedence; the stored Exchange1 serves only when no field
    // is handed in.
    const QString text = exchangeField ? exchangeField->text() : contact.Exchange1();
    if (HolylandIs4X(contact))
        contact.SetSect(DBInterface::ValidateInLookup(kHolylandAreas, text, QString()));
    else
        contact.SetExchange1(text);
}

void CHOLYLAND::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // The counterpart of Exchange1Changed: it reads the same member that method writes, so both
    // must keep the same test.
    if (exchangeField) exchangeField->setText(HolylandIs4X(contact) ? contact.Sect() : contact.Exchange1());
}

void CHOLYLAND::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // Contacts outside 4X are left alone because their serial number changes from contact to
    // contact, whereas an area can be taken over from the log.
    if (!exchangeField || !HolylandIs4X(contact) || !exchangeField->text().isEmpty()) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

QString CHOLYLAND::QsoErrorString(Contact& contact) {
    if (HolylandIs4X(contact)) {
        const QString key = Api().ValidateViaLookup(kHolylandAreas, contact.Sect());
        if (key.isEmpty()) return QStringLiteral("Missing/Invalid Section!");
        // Stores the key of the table, so that the multiplier clause compares a uniform spelling.
        contact.SetSect(key);
        return QString();
    }
    // The contact is not 4X from here on, which rules it out for a log from abroad; the serial
    // number checks below therefore apply to 4X logs only.
    if (!IsMe4X()) return QStringLiteral("Only 4X stations allowed");
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Serial number needed");
    if (!IsNumber(contact.Exchange1())) return QStringLiteral("Only numbers allowed");
    return QString();
}

// The limit itself belongs to the upper group: 7050 gives 2 points, 14000 gives 1.
int CHOLYLAND::ComputePoints(Contact& contact) { return contact.Freq() < 14000 ? 2 : 1; }

QString CHOLYLAND::MultSqlString(ContactFields& contact) {
    return contact.Sect().isEmpty() ? QString() : Equals(QStringLiteral("Sect"), contact.Sect());
}

QString CHOLYLAND::MultSqlString2(ContactFields& contact) {
    // A 4X contact already counts through its area, and a log from abroad has no country
    // multiplier, so neither gets a clause; spots are left out as well.
    if (IsSpot(contact) || HolylandIs4X(contact) || !IsMe4X()) return QString();
    return QLatin1Char(' ') + Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

QDateTime CHOLYLAND::StartOfContest(const QDateTime& date) {
    // 22:00 on the Friday before the Saturday on or before the date; a time stamp of Friday
    // from 22:00 on is already in the contest that starts that evening, not a week before.
    QDateTime start = FridayBefore(date, 22.0 / 24.0);
    // On Friday the 17th at 23:00, FridayBefore gives the 10th at 22:00; seven days later is not
    // after the date, so the start moves to the 17th. At 21:00 it stays on the 10th. EndOfContest
    // builds on this result and moves with it.
    if (date.toUTC() >= start.addDays(7)) start = start.addDays(7);
    return start;
}

void CHOLYLAND::LogInfo(LogItems& items) {
    // A 4X log shows the received number and the country multiplier; a log from abroad shows the
    // number sent instead.
    AddColumns(items, IsMe4X() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, "
                                                "Exchange1 600, Sect 500, IsMultiplier1 400, CountryPrefix 500, "
                                                "IsMultiplier2 400, Points 500")
                               : QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, "
                                                "RCV 500, Sect 600, IsMultiplier1 400, Points 500"));
}

void CHOLYLAND::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMe4X() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 1000")
                               : QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 1000"));
}
