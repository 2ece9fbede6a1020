/*
 * Keeps the received exchange in one of two fields, chosen by the contact's country prefix, and
 * leads typing, redisplay and SetRcvdExch through the pair CmeExchange and SetCmeExchange, so that
 * they agree on the field. The operator's own prefix is a separate switch: through IsMeEA it
 * decides what is sent, the default exchange and the columns shown.
 */
#include "contests/regional/c_cme.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// Compared whole, not by its beginning, so another prefix that starts with EA does not count as
// Spanish here.
bool CmeIsSpanishPrefix(const QString& prefix) {
    return prefix == QLatin1String("EA") || prefix == QLatin1String("EA6") || prefix == QLatin1String("EA8") ||
           prefix == QLatin1String("EA9");
}

}  // namespace

void CCME::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CME", "CME", "CME", "SSB", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CCME::IsEA(ContactFields& contact) { return CmeIsSpanishPrefix(contact.CountryPrefix()); }

bool CCME::IsMeEA() const { return CmeIsSpanishPrefix(Api().MyCountryPrefix()); }

QString CCME::CmeExchange(ContactFields& contact) { return IsEA(contact) ? contact.Sect() : contact.Exchange1(); }

// The prefix must be known before the text is stored. If it changes between Spanish and other
// afterwards, the text stays in the old field and CmeExchange reads the other one.
void CCME::SetCmeExchange(ContactFields& contact, const QString& text) {
    if (IsEA(contact))
        contact.SetSect(text);
    else
        contact.SetExchange1(text);
}

// The contest's rules fix its date, not the log's; every log gets the same day.
QDateTime CCME::StartOfContest(const QDateTime&) { return QDateTime(QDate(2008, 8, 14), QTime(18, 0), Qt::UTC); }

bool CCME::IsQsoNumbersByBand() { return Api().IsMultiMulti() || Api().IsMultiTwo(); }

QString CCME::MultSqlString(ContactFields& contact) {
    if (contact.Sect().isEmpty()) return QString();
    return IsEA(contact) ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CCME::QsoErrorString(Contact& contact) {
    if (IsEA(contact)) {
        const QString ine = contact.Sect();
        // With the length fixed at five, text order equals number order for digits: "18145"
        // passes, "52002" and "00999" are refused, and both limits are valid.
        if (ine.size() != 5 || ine > QLatin1String("52001") || ine < QLatin1String("01001"))
            return QStringLiteral("Missing/Invalid INE!");
        return QString();
    }
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Serial number needed");
    if (!IsNumber(contact.Exchange1())) return QStringLiteral("Only numbers allowed");
    return QString();
}

void CCME::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    // A serial number from an earlier contact says nothing about the next one, so the box of a
    // station outside Spain is left alone.
    if (!exchangeField || !exchangeField->text().isEmpty() || !IsEA(contact)) return;
    exchangeField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

void CCME::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) SetCmeExchange(contact, exchangeField->text());
}

void CCME::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(CmeExchange(contact));
}

void CCME::SetRcvdExch(const QString& text, Contact& contact) { SetCmeExchange(contact, text); }

// A Spanish operator sends the contest's exchange in each contact, others the contact's serial
// number padded to three digits, 7 as 007.
QString CCME::SentExch(Contact& contact) { return IsMeEA() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3); }

QString CCME::RcvdExch(Contact& contact) { return CmeExchange(contact); }

QString CCME::SpotInfo(Contact& contact) { return IsEA(contact) ? contact.Sect() : QString(); }

QString CCME::DefaultContestExchange(ContestInstance&) {
    return IsMeEA() ? QStringLiteral("18145") : QStringLiteral("001");
}

void CCME::EntryWindowInfo(LogItems& items) {
    // A box for the number sent is needed just where SentExch gives a serial number.
    AddColumns(items, IsMeEA() ? QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 700")
                               : QStringLiteral("SNTText 450, SntNrText 600, RCVText 450, Exchange1Text 700"));
}

void CCME::LogInfo(LogItems& items) {
    if (IsMeEA()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Exchange1 600, "
                                         "IsMultiplier1 400, Points 500"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 400, SNT 500, SentNR 400, RCV 500, "
                                         "Exchange1 600, Sect 600, IsMultiplier1 400, Points 500"));
    }
}
