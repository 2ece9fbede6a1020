/*
 * Scores a contest where the start of an exchange decides whether a station is a club member. Two
 * separate questions are asked: IsMemberEntry looks at the own sent exchange and shapes the
 * windows and the sent text, while the other station is judged by its Sect. Exchange1Changed and
 * SetRcvdExch put a received exchange into either Sect or NR, and ComputePoints, MultSqlString and
 * RcvdExch then go by Sect.
 */
#include "contests/regional/c_naval.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/startup_settings.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/exchange_lookups.h"

using namespace RulesKit;

void CNaval::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"NAVAL", "NAVAL", "NAVAL", "Both", 3, "Sect", "N/A", "N/A", 1, 1, "2.0"}});
}

// Compares just the first two characters, in upper case: "MF123" passes through "MF", while an
// empty or one-letter text fails. The number behind them is checked by QsoErrorString.
bool CNaval::IsClubDesignator(const QString& text) {
    static const QStringList designators = {"AX", "BM", "CA", "FN", "IN", "MA", "MF", "MI", "RN", "YO", "PN"};
    return designators.contains(text.left(2));
}

bool CNaval::IsMemberEntry() const { return IsClubDesignator(Api().ContestSentExch()); }

ScoreValue CNaval::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

QString CNaval::FrameText(Contact&) {
    return IsMemberEntry() ? QStringLiteral(" Snt         Rcv      Exch ") : QStringLiteral(" Snt       SentNr     Rcv       Exch ");
}

QString CNaval::DefaultContestExchange(ContestInstance& log) {
    // Asks the log handed in, whereas IsMemberEntry would ask the current contest.
    return IsClubDesignator(log.SentExchange()) ? QStringLiteral("Club/number") : QStringLiteral("001");
}

QString CNaval::SentExch(Contact& contact) {
    return IsMemberEntry() ? Api().ContestSentExch() : Zeros(contact.SentNR(), 4);
}

QString CNaval::RcvdExch(Contact& contact) {
    return IsClubDesignator(contact.Sect()) ? contact.Sect() : Zeros(contact.NR(), 4);
}

QString CNaval::SetSentExch(const QString& text) { return text.mid(48, 6); }

void CNaval::SetRcvdExch(const QString& text, Contact& contact) {
    // Fixed columns, counted from 0: the call fills 55 to 67 and the exchange 73 to 78, as the own
    // exchange fills 48 to 53 in SetSentExch.
    contact.SetCallSign(text.mid(55, 13).trimmed());
    contact.SetExchange1(text.mid(73, 6).trimmed());
    // The line read back tells a member by its designator, whichever entry the own log is:
    // a member's exchange read as a number would lose both its points and its multiplier.
    if (IsClubDesignator(contact.Exchange1()))
        contact.SetSect(contact.Exchange1());
    else
        contact.SetNR(VB::ValLong(contact.Exchange1()));
}

void CNaval::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = BoxText(exchangeField).trimmed().toUpper();
    // A corrected box replaces what the earlier text set, so a member turned serial (or the
    // reverse) is scored as it stands now.
    if (IsNumber(text.left(2))) {
        // Two leading digits are enough to take the text as a serial. Clearing Sect takes away the
        // 10 points and the multiplier that an earlier member exchange would have given.
        contact.SetNR(VB::ValLong(text));
        contact.SetSect(QString());
    } else {
        contact.SetSect(text);
        contact.SetNR(0);
    }
}

QString CNaval::QsoErrorString(Contact& contact) {
    const QString sect = contact.Sect();
    if (!sect.isEmpty()) {
        // Exchange1Changed puts any text without a numeric start into Sect, so a mistyped exchange
        // such as "XX12" is reported here as a bad designator. "MF123" goes on with "123" as the
        // number to check.
        if (!IsClubDesignator(sect)) return QStringLiteral("Missing/Invalid Naval Club Designator!");
        if (!IsNumber(sect.mid(2))) return QStringLiteral("Missing/Invalid Membership Number!");
        return QString();
    }
    if (contact.Exchange1().isEmpty() || !IsNumber(contact.Exchange1())) return QStringLiteral("Missing/Invalid NR");
    return QString();
}

int CNaval::ComputePoints(Contact& contact) { return IsClubDesignator(contact.Sect()) ? 10 : 1; }

QString CNaval::MultSqlString(ContactFields& object) {
    if (!IsClubDesignator(object.Sect())) return kExit;
    // Kept before the call history is read, since that can change the object: if Sect comes back
    // empty, the exchange as logged still makes the condition.
    QString sect = object.Sect();
    if (gCallHistoryLookup) {
        // A contact reads its own record; a spot a fresh one.
        if (auto* contact = dynamic_cast<Contact*>(&object))
            contact->UpdateFromCallHistory();
        else
            TovoLoggerCommon::UpdateFromCallHistory(object);
        if (!object.Sect().isEmpty()) sect = object.Sect();
    }
    return Equals(QStringLiteral("Sect"), sect);
}

void CNaval::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    // An exchange already logged for this call goes before the call history, and it replaces
    // whatever the box holds.
    const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!earlier.isEmpty()) {
        exchangeField->setText(earlier);
        return;
    }
    PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
}

void CNaval::EntryWindowInfo(LogItems& items) {
    if (IsMemberEntry())
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 900"));
    else
        AddColumns(items, QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 900"));
}

void CNaval::LogInfo(LogItems& items) {
    // Added in three steps so that SentNR stands between SNT and RCV when the own log sends
    // serials.
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500"));
    if (!IsMemberEntry()) AddColumns(items, QStringLiteral("SentNR 500"));
    AddColumns(items, QStringLiteral("RCV 500, Exchange1 600, IsMultiplier1 500, Points 600"));
}
