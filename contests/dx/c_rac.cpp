/*
 * Scores and checks the Canadian contest, in which a received exchange is either a province or a
 * serial number. Exchange1Changed, SetRcvdExch and SpacePressed bring the exchange in from the
 * keyboard, from given text and from earlier data; the first two sort it into Sect or NR and keep
 * the text in Exchange1, which RcvdExch returns. QsoErrorString and MultSqlString then rely on
 * Sect being filled for Canadian stations. Points depend on a list of calls read from the data
 * folder.
 */
#include "contests/dx/c_rac.h"

#include <QFileInfo>
#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "platform/data_folder.h"

using namespace DxRules;

namespace {
// The same list name is returned by MultWindowType in the header; the two have to stay equal, or
// the window would show another list than the one entries are checked against.
const QString kRacProvinces = QStringLiteral("13P");

QString RacHistoryState(const CallHistory& history) { return history.State(); }
}  // namespace

QStringList CRAC::OfficialStations() {
    const QString path = Platform::DataPath(kRacOfficialStationsFile);
    QStringList calls;
    if (!QFileInfo::exists(path)) return calls;
    for (const QString& line : TovoLoggerCommon::ReadAnsiLines(path)) {
        // Only the first word counts, and only a space ends it: "va2rac Quebec" yields VA2RAC.
        // Blank lines and notes drop out in the next line.
        const QString call = VB::Trim(line).section(QLatin1Char(' '), 0, 0).toUpper();
        if (!call.isEmpty() && !call.startsWith(QLatin1Char('\''))) calls << call;
    }
    return calls;
}

bool CRAC::IsMeVE() const { return Api().IsVE(); }

void CRAC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RAC", "RAC", "RAC", "Both", 3, "Sect", "N/A", "N/A", 2, 1, "2.0"}});
}

QString CRAC::FrameText(Contact&) {
    return IsMeVE() ? QStringLiteral("Snt        Rcv       Exch") : QStringLiteral("Snt        Rcv       SentNR   Exch");
}

QString CRAC::DefaultContestExchange(ContestInstance&) { return IsMeVE() ? Api().MyState() : QStringLiteral("001"); }

QString CRAC::SentExch(Contact& contact) {
    return IsMeVE() ? Api().ContestSentExch() : QString::number(contact.SentNR());
}

int CRAC::ComputePoints(Contact& contact) {
    // Tested before the country, since an official station in Canada would otherwise get 10. The
    // file is read again on each call, so an edit counts from the next scoring on. The match is on
    // the whole call: one with /P added has to be listed that way.
    if (OfficialStations().contains(contact.CallSign().toUpper())) return 20;
    return RulesKit::LandCountryPrefix(contact) == kCanada ? 10 : 2;
}

QString CRAC::MultSqlString(ContactFields& contact) {
    if (RulesKit::LandCountryPrefix(contact) != kCanada || contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect()) + ModeClause(contact.Mode());
}

void CRAC::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    const QString text = VB::Trim(BoxText(exchangeField));
    NumberOrSection(contact, text, kRacProvinces);
    // NumberOrSection has to run first, because Exchange1 is overwritten here with the Sect it
    // leaves in the contact.
    if (!IsNumber(text)) contact.SetExchange1(contact.Sect());
}

void CRAC::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetExchange1(text);
    if (contact.IsVE())
        contact.SetSect(text);
    else
        contact.SetNR(WholeVal(text));
}

void CRAC::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    if (exchangeField->text().isEmpty())
        FillIfEmpty(exchangeField, Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1")));
    // Only a Canadian station with a box still empty goes on to the weaker sources: first the call
    // history, then the province its call prefix points to.
    if (!contact.IsVE() || !exchangeField->text().isEmpty()) return;
    PrefillFromCallHistory(contact, exchangeField, RacHistoryState);
    if (exchangeField->text().isEmpty())
        FillIfEmpty(exchangeField, TovoLoggerCommon::CanadianPrefix(contact.WPXPrefix()));
    if (!exchangeField->text().isEmpty())
        exchangeField->setText(DBInterface::ValidateInLookup(kRacProvinces, exchangeField->text()));
}

void CRAC::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    // An NR of 0 means that no serial number was received, so the province is shown; an NR of 15
    // shows "15".
    if (exchangeField)
        exchangeField->setText(contact.NR() == 0 ? contact.Sect() : QString::number(contact.NR()));
}

QString CRAC::QsoErrorString(Contact& contact) {
    if (contact.CountryPrefix() == kCanada) {
        return contact.Sect().isEmpty() ? QStringLiteral("Missing/Invalid Section") : QString();
    }
    return contact.Exchange1().isEmpty() ? QStringLiteral("Missing/Invalid Exch") : QString();
}

QDateTime CRAC::StartOfContest(const QDateTime& date) {
    // The year is taken after conversion to UTC: 00:30 on 1 January in a zone one hour ahead still
    // belongs to the old year.
    return QDateTime(QDate(date.toUTC().date().year(), 7, 1), QTime(0, 0), Qt::UTC);
}

void CRAC::LogInfo(LogItems& items) {
    const QString mode = Api().ModeCategory() == QLatin1String("MIXED") ? QStringLiteral("Mode 500, ") : QString();
    const QString sentNr = IsMeVE() ? QString() : QStringLiteral("SentNR 600, ");
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, ") + mode + QStringLiteral("SNT 500, RCV 500, ") +
                          sentNr + QStringLiteral("Exchange1 600, IsMultiplier1 400, Points 400"));
}

void CRAC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, IsMeVE() ? QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 600")
                               : QStringLiteral("SNTText 550, RCVText 550, SntNrText 600, Exchange1Text 600"));
}
