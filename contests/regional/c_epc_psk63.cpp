/*
 * Scores and formats a contest whose contacts carry either a club number or a serial number.
 * Typing in the exchange box copies text that is not a number to MiscText, from which
 * MultSqlString builds the multiplier condition, while ComputePoints reads Exchange1 directly.
 * SendsSerials looks only at the log's own sent exchange and decides the frame heading, the sent
 * text, the columns and the Cabrillo layout, so these change together.
 */
#include "contests/regional/c_epc_psk63.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

void CEPCPSK63::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"EPCPSK63QP", "EPC PSK63 QP ", "EPC-PSK63", "PSK", 2, "MiscText", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CEPCPSK63::SendsSerials() const { return Api().ContestSentExch().startsWith(QLatin1String("001")); }

QString CEPCPSK63::FrameText(Contact&) {
    return SendsSerials() ? QStringLiteral("Snt    Rcv  SentNr Exchange") : QStringLiteral("Snt    Rcv     Exchange");
}

QString CEPCPSK63::SentExch(Contact& contact) { return SendsSerials() ? Zeros(contact.SentNR(), 4) : Api().ContestSentExch(); }

QString CEPCPSK63::RcvdExch(Contact& contact) { return contact.Exchange1(); }

void CEPCPSK63::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField);
    // A serial number such as 057 is not copied to MiscText, the field the multiplier condition is
    // built from.
    if (!IsNumber(text)) contact.SetMiscText(text);
}

int CEPCPSK63::ComputePoints(Contact& contact) {
    // Only the first three characters decide: EPC123 gives 5 points and 057 gives 1. What follows
    // the letters is not checked.
    const QString head = contact.Exchange1().left(3);
    return head == QLatin1String("EPC") || head == QLatin1String("epc") ? 5 : 1;
}

QString CEPCPSK63::MultSqlString(ContactFields& contact) {
    if (contact.MiscText().isEmpty()) return kExit;
    return Equals(QStringLiteral("MiscText"), contact.MiscText());
}

// Only a member's number comes back: a serial number changes with every contact.
void CEPCPSK63::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !exchangeField->text().isEmpty()) return;
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    exchangeField->setText(logged.contains(QLatin1String("EPC"), Qt::CaseInsensitive) ? logged : QString());
}

QString CEPCPSK63::QsoErrorString(Contact& contact) {
    if (contact.Mode() != QLatin1String("PSK63")) return QStringLiteral("Wrong Mode PSK63 Only");
    if (contact.Exchange1().isEmpty()) return QStringLiteral("Missing/Invalid Exchange");
    return QString();
}

QString CEPCPSK63::CabrilloMemberNumber(const QString& sent) {
    // Fewer than three characters leave no number to widen; the text is written as it is.
    if (sent.size() > 7 || sent.size() < 3) return sent;
    // EPC7 splits into EPC and 7, and the 7 is widened to five digits, which makes eight
    // characters. Longer texts have already returned above, since eight characters fill the field
    // that CabrilloString gives them.
    return (sent.left(3) + ZerosText(sent.mid(3), 5)).trimmed();
}

QString CEPCPSK63::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3);
    // Both branches take eight columns, seven and a blank or eight at once, so the call that
    // follows starts at the same place. The serial number is written with three digits here but
    // with four in SentExch: 7 becomes 007 in this line and 0007 there.
    if (SendsSerials())
        line += ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 7) + QLatin1Char(' ');
    else
        line += ContestPlugInAPI::StrPad(CabrilloMemberNumber(api.ContestSentExch()), 8);
    return line + ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
           contact.Exchange1() + QLatin1Char(' ');
}

void CEPCPSK63::EntryWindowInfo(LogItems& items) {
    AddColumns(items, SendsSerials() ? QStringLiteral("SNTText 450, RCVText 450, SntNrText 600, Exchange1Text 1000")
                                     : QStringLiteral("SNTText 450, RCVText 450, Exchange1Text 1000"));
}

void CEPCPSK63::LogInfo(LogItems& items) {
    AddColumns(items, SendsSerials() ? QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 600, "
                                                      "Exchange1 1000, IsMultiplier1 500, Points 500")
                                     : QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, "
                                                      "Exchange1 1000, IsMultiplier1 500, Points 500"));
}
