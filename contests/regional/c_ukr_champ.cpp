/*
 * Runs a family of Ukrainian contests in which oblast and serial are exchanged; IsOpen separates
 * the one that admits stations abroad from the others. The received oblast goes from the exchange
 * box into Sect, filled by typing in Exchange1Changed or beforehand by SpacePressed. From there
 * QsoErrorString checks it and MultSqlString makes it the multiplier condition for the current
 * session, set up in EntryWindowInfo. The one state kept between calls is m_splitBox, which
 * remembers the box whose text was last split into oblast and serial.
 */
#include "contests/regional/c_ukr_champ.h"

#include <QDate>
#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/russian_oblasts.h"
#include "core/globals.h"
#include "core/station_services.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/call_history.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/dupe_mult_queries.h"
#include "radio/cw/cw_timing.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// Has to equal the name registered for the open contest below. The name "UKR-CHAMP-RTTY" will not
// do to recognise it, since UKRCHRTTY carries that one too.
const QString kUkrOpenRtty = QStringLiteral("UKRRTTYOPN");

// The entry window being typed in, where a serial typed after the oblast goes.
EntryWindowServices* UkrChampFocusWindow() { return gStation ? gStation->FocusWindow() : nullptr; }

}  // namespace

void CUkrChamp::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"UKRCHRTTY", "UKR CHAMP RTTY", "UKR-CHAMP-RTTY", "RTTY", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"UKRCHCW", "UKR CHAMP CW", "UKR-CHAMP-CW", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"UKRCHSSB", "UKR CHAMP SSB", "UKR-CHAMP-SSB", "SSB", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                          {"UKRRTTYOPN", "UKR CHAMP RTTY OPEN", "UKR-CHAMP-RTTY", "RTTY", 2, "Sect", "N/A", "N/A", 1, 1,
                           "2.0"},
                          {"UKRCUPLP", "UKR CUP LP", "UKR-CUP-LP", "CW", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

bool CUkrChamp::IsOpen() const { return ContestName() == kUkrOpenRtty; }

bool CUkrChamp::IsUkrainian(ContactFields& contact) { return contact.CountryPrefix() == QLatin1String("UR"); }

bool CUkrChamp::IsMeUkrainian() const { return Api().MyCountryPrefix() == QLatin1String("UR"); }

// The contest exchange is the oblast followed by a serial, so "KV 001" gives "KV".
QString CUkrChamp::SentDistrict() const { return TovoLoggerCommon::TextBefore(Api().ContestSentExch(), QStringLiteral(" ")); }

bool CUkrChamp::IsWorkable(ContactFields& contact) {
    if (IsOpen()) return true;
    // Outside the open contest both ends must be Ukrainian: a station abroad finds nobody
    // workable.
    return IsMeUkrainian() && IsUkrainian(contact);
}

QString CUkrChamp::DefaultContestExchange(ContestInstance&) {
    // A Ukrainian station's oblast is its operator's to give: an oblast's code (Kyiv's "KV")
    // would go out as the station's own unnoticed. A station abroad sends its state or province,
    // or its country.
    ContestPlugInAPI& api = Api();
    if (IsMeUkrainian()) return QStringLiteral("Oblast 001");
    const QString state = api.IsUSVE() ? api.MyState() : QString();
    // The state is used only for a US or Canadian station that has one set; without it the country
    // prefix steps in. The space before "001" matters, as SentDistrict cuts there.
    return (state.isEmpty() ? api.MyCountryPrefix() : state) + QStringLiteral(" 001");
}

QString CUkrChamp::SetSentExch(const QString& text) { return RussianOblasts::Column(text, RussianOblasts::kSentColumn, 6); }

QString CUkrChamp::FrameText(Contact&) {
    return IsOpen() ? QStringLiteral("SentNr   Obl/St/Pr    RcvNr") : QStringLiteral("SentNr     Oblast   RcvNr");
}

QString CUkrChamp::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }

QString CUkrChamp::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

// A new multiplier is worth 12 points instead of 2, so ten contacts with three multipliers among
// them bring 3 * 12 + 7 * 2 = 50 points.
int CUkrChamp::ComputePoints(Contact& contact) { return DBInterface::IsMultiplier(contact) ? 12 : 2; }

// In the open contest the oblast and the serial are often typed into one box ("KV123"): the
// serial goes on into the received-number box of the window being typed in. Typed key by key,
// every digit after the oblast arrives on its own behind the two letters left in the box: it
// continues the number begun there instead of replacing it, so "KV123" gives 123, not 3.
void CUkrChamp::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (!exchangeField) return;
    const QString typed = exchangeField->text();
    if (IsOpen() && typed.size() > 2 && !IsNumber(typed.left(2)) && typed.back().isDigit()) {
        // One digit behind the two letters, in the box split last, continues the number: after
        // "KV1" the box is back to "KV", and "KV2" turns "1" into "12". A longer text such as a
        // pasted "KV123" starts a new number.
        const bool continuing = m_splitBox == exchangeField && typed.size() == 3;
        if (EntryWindowServices* window = UkrChampFocusWindow())
            window->SetReceivedNumberText((continuing ? window->ReceivedNumberText() : QString()) + typed.mid(2));
        m_splitBox = exchangeField;
        exchangeField->setText(typed.left(2));
    } else if (typed.size() != 2) {
        // Two characters is what a split leaves in the box, so that length must not end the
        // number, even if shortening the text calls this method again. Any other length means the
        // box is being edited afresh.
        m_splitBox = nullptr;
    }
    // Read again from the box, since typed still holds the digits that were just moved out.
    contact.SetSect(exchangeField->text());
}

QString CUkrChamp::MultSqlString(ContactFields& contact) {
    // With fewer than three characters there is no complete call to judge yet.
    if (contact.CallSign().size() < 3) return kExit;
    QString condition;
    // In the open contest the code counts together with its country, so the same letters sent from
    // two countries make two multipliers.
    if (IsOpen())
        condition = Equals(QStringLiteral("Sect"), contact.Sect()) + QStringLiteral(" and ") +
                    Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    else if (IsUkrainian(contact))
        condition = Equals(QStringLiteral("Sect"), contact.Sect());
    // A station that brings no oblast keeps its empty condition: nothing is limited to the session.
    return InSession(condition, contact);
}

QString CUkrChamp::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty() || IsNumber(exchange)) return QStringLiteral("Missing/Invalid District");
    QString result;
    // A bad serial is only noted at first. A Ukrainian station's district is still looked up, and
    // an error there is reported in preference to the serial's.
    if (contact.NR() <= 0 || contact.NR() > 999) result = QStringLiteral("Missing/Invalid Serial Number(max 3 digits)");
    if (!IsUkrainian(contact)) return result;
    const QString district = Api().ValidateViaLookup(QStringLiteral("Ukrainian"), contact.Sect());
    if (district.isEmpty()) return QStringLiteral("Missing/Invalid District!");
    // Sect takes the lookup's form of the district even when a serial error is returned
    // afterwards.
    contact.SetSect(district);
    return result;
}

// Guesses the oblast from the form of the call and gives an empty text when it cannot, so the
// caller can leave the box alone.
QString CUkrChamp::DistrictFromCall(const QString& text) {
    const QString call = text.trimmed();
    if (!IsPlainHomeCall(call)) return QString();
    // Must come before the test for "UU", which also matches these calls and would make them "KR".
    if (call.startsWith(QLatin1String("UU9"))) return QStringLiteral("SL");
    if (call.startsWith(QLatin1String("UU"))) return QStringLiteral("KR");
    // The fourth character is read below and has to exist.
    if (call.size() < 4) return QString();
    // Each letter's position picks the entry in districts, so both lists need the same length and
    // order: "E" is at 4 and gives "DN". "O" and "U" are missing; "O" gives no oblast, and "U" is
    // handled on its own.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNPQRSTVWXYZ");
    static const char* const districts[] = {"SU", "TE", "CH", "ZA", "DN", "OD", "HE", "PO", "DO", "SL", "RI", "HA",
                                            "LU", "VI", "VO", "ZP", "CR", "IF", "HM", "KI", "LV", "ZH", "CN", "NI"};
    const QChar fourth = call.at(3);
    // "U" stands for two oblasts, and the second letter of the call decides: "S" or "R" gives
    // "KO", any other "KV".
    if (fourth == QLatin1Char('U'))
        return call.at(1) == QLatin1Char('S') || call.at(1) == QLatin1Char('R') ? QStringLiteral("KO") : QStringLiteral("KV");
    const qsizetype at = letters.indexOf(fourth);
    return at < 0 ? QString() : QString::fromLatin1(districts[at]);
}

void CUkrChamp::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField) return;
    // The sources are asked in order: this log first, then the call history unless the call is
    // portable, and last the guess from the call, which goes only into a box that is still empty.
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    if (!logged.isEmpty()) {
        exchangeField->setText(logged);
    } else if (IsUkrainian(contact)) {
        if (!IsPortable1(contact))
            PrefillFromCallHistory(contact, exchangeField, [](const CallHistory& history) { return history.Sect(); });
        FillIfEmpty(exchangeField, DistrictFromCall(contact.CallSign()));
    }
    // An oblast is two letters: with one in the box the serial is typed next.
    if (exchangeField->text().size() == 2)
        if (EntryWindowServices* window = UkrChampFocusWindow()) window->NextTab();
}

void CUkrChamp::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 600, Exchange1Text 600, RcvNrText 600"));
    const QString contest = ContestName();
    // The CW and SSB championships take the last branch. For the open contest the start depends on
    // the UTC weekday at the moment the window is set up: 0800 on a Sunday, 1800 on any other day.
    if (contest == QLatin1String("UKRCHRTTY"))
        SetUpSessions(QStringLiteral("0000"), Hhmm{60});
    else if (contest == QLatin1String("UKRCUPLP"))
        SetUpSessions(QStringLiteral("0100"), Hhmm{200});
    else if (contest == kUkrOpenRtty)
        SetUpSessions(CW::UtcNow().date().dayOfWeek() == Qt::Sunday ? QStringLiteral("0800") : QStringLiteral("1800"),
                      Hhmm{300});
    else
        SetUpSessions(QStringLiteral("0000"), Hhmm{200});
}

void CUkrChamp::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SentNR 600, Exchange1 600, NR 600, "
                                     "Points 500"));
}

QString CUkrChamp::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The serial comes from the contact's SentNR; the "001" in the contest exchange is dropped by
    // SentDistrict.
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(SentDistrict(), 6) +
           ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 4) + ContestPlugInAPI::CallPad(contact.CallSign(), 13) +
           ContestPlugInAPI::StrPad(contact.Exchange1(), 4) + ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4);
}

QString CUkrChamp::GenericPrintString(Contact& contact) {
    // Converted to UTC before formatting, so that date and time both belong to the same UTC day.
    QString line = contact.Timestamp().toUTC().toString(QStringLiteral("yyyyMMdd HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    // Four characters leave room for "RTTY" in full.
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QStringLiteral("  ") + LeftIn(Api().MyCall(), 12);
    line += RightIn(SentDistrict(), 6);
    line += QStringLiteral("  ") + Zeros(contact.SentNR(), 3);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += QStringLiteral("    ") + ZerosText(contact.Exchange1(), 3);
    line += QStringLiteral("  ") + Zeros(contact.NR(), 3);
    return line;
}
