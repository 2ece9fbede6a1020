#include "contests/regional/c_bfrr_champ.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/dupe_mult_queries.h"

using namespace RulesKit;

namespace {

// Belarus as the contest names it: the country file's prefix and the two other call blocks.
bool BfrrIsBelarusPrefix(const QString& prefix) {
    return prefix == QLatin1String("EU") || prefix == QLatin1String("EW") || prefix == QLatin1String("EV");
}

}  // namespace

void CBFRRChamp::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"BFRRCHCW", "BFRR CHAMP CW", "BFRR-CHAMP-CW", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"BFRRCHSSB", "BFRR CHAMP SSB", "BFRR-CHAMP-SSB", "SSB", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CBFRRChamp::IsBelarus(ContactFields& contact) { return BfrrIsBelarusPrefix(contact.CountryPrefix()); }

bool CBFRRChamp::IsMeBelarus() const { return BfrrIsBelarusPrefix(Api().MyCountryPrefix()); }

QString CBFRRChamp::SentRegion() const { return TovoLoggerCommon::TextFromLast(Api().ContestSentExch()).trimmed(); }

bool CBFRRChamp::IsWorkable(ContactFields& contact) { return IsMeBelarus() && IsBelarus(contact); }

QString CBFRRChamp::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

QString CBFRRChamp::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString CBFRRChamp::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

void CBFRRChamp::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (IsBelarus(contact)) contact.SetSect(BoxText(exchangeField));
}

// A call already in the log on this band in the session is worth less. The log decides, not
// the check window's list: the points must not change with a window being open or with
// whatever call that window shows when the log is scored again.
int CBFRRChamp::ComputePoints(Contact& contact) {
    const bool newDistrict = DBInterface::IsMultiplier(contact);
    if (DBInterface::IsDuplicate(contact)) return newDistrict ? 3 : 1;
    return newDistrict ? 4 : 2;
}

QString CBFRRChamp::MultSqlString(ContactFields& contact) {
    if (contact.CallSign().size() < 3) return kExit;
    if (!IsBelarus(contact)) return QString();
    return InSession(Equals(QStringLiteral("Sect"), contact.Sect()), contact);
}

QString CBFRRChamp::QsoErrorString(Contact& contact) {
    if (!IsMeBelarus()) return QString();
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty() || IsNumber(exchange)) return QStringLiteral("Missing/Invalid District");
    QString result;
    if (contact.NR() <= 0 || contact.NR() > 999) result = QStringLiteral("Missing/Invalid Serial Number");
    const QString district = Api().ValidateViaLookup(QStringLiteral("BFRRChamp"), contact.Sect());
    if (district.isEmpty()) return QStringLiteral("Missing/Invalid District!");
    contact.SetSect(district);
    return result;
}

void CBFRRChamp::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !IsBelarus(contact)) return;
    const QString call = contact.CallSign();
    const QString logged = Api().LogGetColumn(call, QStringLiteral("Exchange1"));
    if (!logged.isEmpty()) {
        exchangeField->setText(logged);
        return;
    }
    if (!IsPortable1(contact))
        PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
    // A call with "/" tells no region of its own: only a plain portable call keeps what the box holds.
    if (exchangeField->text().size() == 2 || !call.contains(QLatin1Char('/'))) return;
    const bool keeps = IsPortable1(contact) && !(call.size() >= 4 && call.at(call.size() - 4) == QLatin1Char('/'));
    if (!keeps) exchangeField->clear();
}

QString CBFRRChamp::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 4) +
           ContestPlugInAPI::StrPad(SentRegion(), 6) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4) + ContestPlugInAPI::StrPad(contact.Exchange1(), 4);
}

// The printed log keeps Minsk time, three hours ahead of UTC; past midnight the date moves on
// with the time, so the line keeps its place in the day's order.
QString CBFRRChamp::GenericPrintString(Contact& contact) {
    const QDateTime minsk = contact.Timestamp().toUTC().addSecs(3 * 3600);
    QString line = minsk.toString(QStringLiteral("yyyyMMdd HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QStringLiteral("  ") + LeftIn(Api().MyCall(), 12);
    line += QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + RightIn(SentRegion(), 6);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += QStringLiteral("  ") + Zeros(contact.NR(), 3);
    line += QStringLiteral("    ") + ZerosText(contact.Exchange1(), 3);
    return line;
}

void CBFRRChamp::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 600, RcvNrText 600, Exchange1Text 600"));
    SetUpSessions(QStringLiteral("0400"), Hhmm{30});
}

void CBFRRChamp::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 600, NR 600, Exchange1 600, "
                                     "Points 500"));
}
