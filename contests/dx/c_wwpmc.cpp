/*
 * Scores and formats a contest in which each side sends either a CQ zone or a three-letter key of
 * the PMC list. LogOpened brings the log's own exchange into a valid form first, because
 * ComputePoints later weighs it against what each contact sent. Text from the entry box goes into
 * Sect, while points and error checks read Exchange1. The zone test and the list test are shared
 * by points, multipliers and error messages, so a change to either shifts them together.
 */
#include "contests/dx/c_wwpmc.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/msg_box.h"
#include "station/station.h"

using namespace DxRules;

namespace {
// The log's sent exchange as stored; "" without a current log.
QString WwpmcSentExchange() {
    // Fetched anew for each contact scored, so an edited sent exchange applies from the next
    // computation on.
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    return log ? log->SentExchange().trimmed() : QString();
}
}  // namespace

void CWWPMC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"WWPMC", "WWPMC", "WWPMC", "Both", 3, "Sect", "N/A", "N/A", 1, 1, nullptr}});
}

bool CWWPMC::IsCQZoneNumber(const QString& text) {
    // IsNumber goes first so that WholeVal is not asked to convert letters. The value counts, not
    // the spelling: 7 and 07 both pass, 0 and 41 fail.
    if (!IsNumber(text)) return false;
    const int zone = WholeVal(text);
    return zone >= 1 && zone <= 40;
}

bool CWWPMC::IsPMCAbbreviation(const QString& text) {
    // The length test spares a query for text that cannot match. Without the reference database no
    // abbreviation is recognised, so it has to be open before exchanges are judged.
    if (text.size() != 3 || !DBInterface::gLogDatabaseRef) return false;
    // The typed text is bound, never spliced into the query.
    auto rs = DBInterface::gLogDatabaseRef->OpenRecordset(
        QStringLiteral("SELECT distinct Key From Lookup where Type = 'WWPMC' and Key = ?"),
        DBInterface::RecordsetKind::Snapshot, {text});
    return !rs.Eof();
}

// The order of the tests carries the rules. A received zone gives 5 whatever the log sends, so
// below that line the contact is a list member. With own ABC, receiving ABC gives 5 and another
// listed key 10; with own zone 14, receiving ABC gives 25.
int CWWPMC::PointsFor(const QString& received, const QString& own) {
    if (IsCQZoneNumber(received)) return 5;
    if (!IsPMCAbbreviation(received)) return 0;
    if (received == own) return 5;
    if (IsPMCAbbreviation(own)) return 10;
    if (IsCQZoneNumber(own)) return 25;
    return 0;
}

void CWWPMC::LogOpened(ContestInstance& log) {
    const QString sent = log.SentExchange().trimmed();
    QString wanted = sent;
    if (!IsCQZoneNumber(sent) && !IsPMCAbbreviation(sent)) {
        MsgBox(QStringLiteral("The PMC or CQ zone you enterd does not exist. Use only 3 letter abbreviations.\r\n"
                              "Entered value was replaced by CQ zone 01! To change it please select\r\n"
                              "File -> Open Log in Database and change the value of the Sent Exchange field."),
               vbInformation, QStringLiteral("Wrong PMC"));
        wanted = QStringLiteral("01");
    } else if (IsCQZoneNumber(sent)) {
        // A zone is stored with two digits, so 7 becomes 07; an abbreviation is kept as trimmed.
        wanted = Zeros(WholeVal(sent), 2);
    }
    // The subtype names the list the multiplier window shows.
    const bool subTypeChanges = log.SubType() != QLatin1String("PMC");
    // The comparison uses the untrimmed stored text, so surrounding blanks alone cause a rewrite.
    // A log already in order is left without a database update.
    if (wanted == log.SentExchange() && !subTypeChanges) return;
    log.SetSentExchange(wanted);
    log.SetSubType(QStringLiteral("PMC"));
    // The log object has its new values by now; this writes the same pair to its row, found by
    // ContestNR, so that the next opening reads them back.
    if (DBInterface::gLogDatabase)
        DBInterface::gLogDatabase->Execute(
            QStringLiteral("update ContestInstance set SentExchange = ?, SubType = ? where ContestNR = ?"),
            {wanted, QStringLiteral("PMC"), log.ContestNR()});
}

QString CWWPMC::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CWWPMC::RcvdExch(Contact& contact) { return contact.Sect(); }

void CWWPMC::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) { contact.SetSect(BoxText(exchangeField)); }

int CWWPMC::ComputePoints(Contact& contact) { return PointsFor(contact.Exchange1(), WwpmcSentExchange()); }

QString CWWPMC::MultSqlString(ContactFields& contact) {
    // A received zone scores points but is no multiplier. For an abbreviation the mode is part of
    // the condition, so the same key counts again in the other mode.
    if (IsCQZoneNumber(contact.Exchange1())) return kExit;
    return QLatin1Char('(') + Equals(QStringLiteral("Sect"), contact.Sect()) + ModeClause(contact.Mode()) +
           QLatin1Char(')');
}

QString CWWPMC::QsoErrorString(Contact& contact) {
    const QString received = contact.Exchange1();
    QString error;
    if (received.isEmpty())
        error = QStringLiteral("Empty exchange");
    else if (!IsCQZoneNumber(received) && !IsPMCAbbreviation(received))
        error = QStringLiteral("Invalid PMC or CQ zone");
    // Spelling is evened out after the check, so 7 is kept as 07; invalid text stays as typed for
    // the operator to correct.
    if (IsCQZoneNumber(received)) contact.SetExchange1(Zeros(WholeVal(received), 2));
    return error;
}

void CWWPMC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, SentNR 500, Exchange1 600, "
                                     "IsMultiplier1 400, Points 500"));
}

void CWWPMC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, SntNrText 600, RCVText 600, Exchange1Text 1380"));
}

QString CWWPMC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // Zones get three digits here, 14 becoming 014, which makes them as wide as an abbreviation.
    const QString received = IsCQZoneNumber(contact.Sect()) ? Zeros(WholeVal(contact.Sect()), 3) : contact.Sect();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) +
                   TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" ")) + QLatin1Char(' ') +
                   api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) + received;
    // The transmitter number is added for these two categories; in others the line ends with the
    // received exchange.
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI"))
        line += QLatin1Char(' ') + QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QLatin1Char(' ') + QString::number(contact.Run1Run2());
    return line;
}
