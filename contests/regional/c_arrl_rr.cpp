/*
 * Applies the rules of a contest that rewards contacts with newly licensed operators: the
 * two-digit check, set against the log's year, makes a station a rookie. Outside RTTY a single box
 * holds name, check and section, and ParseExchange sorts its words into the contact; in RTTY they
 * come from separate boxes. ComputePoints, MultSqlString and QsoErrorString work on those contact
 * fields, so the exchange has to be read before they run. For a Canadian contact the province of
 * the call replaces the received section, both at reading and in the multiplier test.
 */
#include "contests/regional/c_arrl_rr.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "logdb/exchange_lookups.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kArrlRrStates = QStringLiteral("50SDC13P2");
constexpr int kArrlRrMaxCheck = 99;

// Keeps a word with a digit in it from becoming the name in ParseExchange.
bool ArrlRrHasNoDigits(const QString& text) {
    for (const QChar c : text)
        if (c.isDigit()) return false;
    return true;
}

// A check typed as a number, kept up to 99.
int ArrlRrCheck(const QString& digits) {
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // "150" ends as 99, and so does a digit string too long for qlonglong, which leaves ok false.
    // "05" gives 5.
    return !ok || value > kArrlRrMaxCheck ? kArrlRrMaxCheck : int(value);
}

// The province of a Canadian call, which the multiplier test counts whatever was received; ""
// for any other station.
QString ArrlRrCanadianProvince(const ContactFields& contact) {
    const Country* country = contact.CountryObject();
    if (!country || country->CountryPrefix() != kCanada) return QString();
    return TovoLoggerCommon::ProvinceFromCall(contact.CallSign());
}

// The log keeps the section the multiplier test counted: the row is written before that test
// runs, so a Canadian contact that sent a section takes its province as soon as its exchange
// is read.
void ArrlRrKeepCountedProvince(Contact& contact) {
    const QString province = ArrlRrCanadianProvince(contact);
    // An empty section stays empty so that QsoErrorString can still report it, and a call that
    // yields no province keeps the section received.
    if (!province.isEmpty() && !contact.Sect().isEmpty()) contact.SetSect(province);
}

}  // namespace

void CArrlRR::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"RRCW", "ARRL RR CW", "ARRL-RR-CW", "CW", 2, "Sect", "N/A", "N/A", 2, 2, "3.0"},
                          {"RRSSB", "ARRL RR SSB", "ARRL-RR-SSB", "SSB", 2, "Sect", "N/A", "N/A", 2, 2, "3.0"},
                          {"RRRTTY", "ARRL RR RTTY", "ARRL-RR-RTTY", "RTTY", 2, "Sect", "N/A", "N/A", 2, 2, "3.0"},
                      });
}

ScoreValue CArrlRR::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

int CArrlRR::LogYear() const {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    // IsRookie turns this exception into false; IsOwnRookie lets it pass to its caller.
    if (!log || !log->StartDate().isValid()) throw ObjectNotSetError();
    // Counted from 2000 to match a two-digit check: a log starting in 2014 gives 14.
    return log->StartDate().toUTC().date().year() - 2000;
}

QString CArrlRR::SentCheck(const QString& sentExchange) {
    const QStringList words = sentExchange.split(QLatin1Char(' '));
    // Exactly three words separated by single blanks are needed, with the check in the middle.
    // "JOHN 14 CT" and "JOHN 2014 CT" both give "14"; a doubled blank makes a fourth, empty word
    // and leads to the "10" below.
    if (words.size() == 3 && IsNumber(words[1].trimmed())) return words[1].trimmed().right(2);
    return QStringLiteral("10");
}

bool CArrlRR::IsOwnUSVE() const {
    ContestPlugInAPI& api = Api();
    const QString own = api.MyCountryPrefix();
    // Alaska (KL) and Hawaii (KH6) have country prefixes of their own, so they are named here
    // beside IsUSVE.
    return api.IsUSVE() || own == QLatin1String("KL") || own == QLatin1String("KH6");
}

bool CArrlRR::IsOwnNorthAmerican() const { return IsOwnUSVE() || Api().MyCountryPrefix() == QLatin1String("XE"); }

bool CArrlRR::IsRookie(const ContactFields& contact) const {
    try {
        const int years = LogYear() - contact.CK();
        // In a 2014 log the checks 14, 13 and 12 give 0, 1 and 2 years and pass, while 11 gives 3
        // and fails. A check of 98 gives -84, which the lower bound turns down.
        return years >= 0 && years < 3;
    } catch (const std::exception&) {
        return false;
    }
}

bool CArrlRR::IsOwnRookie() const {
    // The region limits only the own side; IsRookie judges a worked station by its check alone.
    if (!IsOwnNorthAmerican()) return false;
    const int years = LogYear() - WholeVal(SentCheck(Api().ContestSentExch()));
    return years >= 0 && years < 3;
}

int CArrlRR::ComputePoints(Contact& contact) {
    // The worked station is tested first, so a contact between two rookies is worth 2, not 1.
    if (IsRookie(contact)) return 2;
    return IsOwnRookie() ? 1 : 0;
}

QString CArrlRR::MultSqlString(ContactFields& contact) {
    // The same two tests decide the points, so a contact worth 0 is no multiplier either.
    if (!IsOwnRookie() && !IsRookie(contact)) return kExit;
    const Country* country = contact.CountryObject();
    // This changes the contact while building the query. A Canadian station gets its province even
    // if no section was received; if the call yields none, Sect becomes empty and the size test
    // below ends in kExit.
    if (country && country->CountryPrefix() == kCanada) contact.SetSect(ArrlRrCanadianProvince(contact));
    return contact.Sect().size() >= 2 ? Equals(QStringLiteral("Sect"), contact.Sect()) : kExit;
}

QString CArrlRR::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CArrlRR::QsoErrorString(Contact& contact) {
    return CommonWithVemb::GuardValue("ARRL RR contest", "Icontest_QsoErrorString", QString(), [&] {
        if (contact.name().isEmpty()) return QStringLiteral("Missing Name");
        // ParseExchange stores -1 when no check was typed. A check of 0 is valid, being the year
        // 2000 sent as "00".
        if (contact.CK() == -1) return QStringLiteral("Missing/Invalid Check");
        if (!IsRTTY() && contact.Sect().isEmpty()) return QStringLiteral("Missing/Invalid State/Prov");
        return QString();
    });
}

void CArrlRR::NameChanged(Contact& contact, QLineEdit* nameField) {
    // In the other modes the name comes out of ParseExchange, and writing it here as well would
    // overwrite that.
    if (IsRTTY()) contact.Setname(BoxText(nameField));
}

void CArrlRR::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    if (!IsRTTY()) {
        ParseExchange(contact, BoxText(exchangeField));
        return;
    }
    // In RTTY the check is taken from the received number, kept to the same limit as a typed one.
    contact.SetCK(qMin(contact.NR(), kArrlRrMaxCheck));
    const QString text = BoxText(exchangeField);
    if (text.toUpper() == QLatin1String("DX")) {
        contact.SetSect(QStringLiteral("DX"));
    } else if (!text.isEmpty()) {
        // Text the lookup does not know leaves Sect as it was.
        const QString key = Api().ValidateViaLookup(kArrlRrStates, text);
        if (!key.isEmpty()) contact.SetSect(key);
    }
    ArrlRrKeepCountedProvince(contact);
}

void CArrlRR::ParseExchange(Contact& contact, const QString& text) {
    ContestPlugInAPI& api = Api();
    QString check, state, name;
    // Reset for each parse, so FrameText shows the call only while the exchange text still
    // contains one.
    m_callSeenInExchange = false;
    QString rest = text;
    QString word;
    // Words are taken from the end and each field keeps the first one that fits, so a correction
    // typed last wins: "JOHN 14 CT 13" gives check 13. The order of the branches matters, since a
    // word goes to the first that accepts it. A single character that is no digit fits none and is
    // dropped.
    while (TakeLastWord(rest, word)) {
        const QString upper = word.toUpper();
        const bool numeric = IsDigits(word);
        if (upper == QLatin1String("DX")) {
            if (state.isEmpty()) state = QStringLiteral("DX");
        } else if (IsCallLike(word)) {
            if (!m_callSeenInExchange) {
                contact.SetCallSign(word);
                m_callSeenInExchange = true;
            }
        } else if (word.size() == 3 && !numeric && word.back().isDigit()) {
            // A call-area code.
            if (state.isEmpty()) state = api.ValidateViaLookup(kArrlRrStates, word);
        } else if (word.size() > 1 && !numeric && upper != QLatin1String("AL")) {
            // Looked up even when the state is already filled, because a known code must not
            // become the name: in "MARY ME CT" the CT is the state, ME is dropped and MARY is the
            // name. AL is kept out of this branch so that "AL 14 CT" can still give the name AL.
            const QString key = api.ValidateViaLookup(kArrlRrStates, word);
            if (state.isEmpty() && !key.isEmpty())
                state = key;
            else if (name.isEmpty() && key.isEmpty() && ArrlRrHasNoDigits(word))
                name = word;
        } else if (upper == QLatin1String("AL")) {
            // Alabama, or a first name.
            if (state.isEmpty())
                state = QStringLiteral("AL");
            else if (name.isEmpty())
                name = word;
        } else if (numeric) {
            if (check.isEmpty()) check = word;
        }
    }
    // Reset first, so that deleting the check from the text also removes it from the contact.
    // Section and name are likewise written even when empty.
    contact.SetCK(-1);
    contact.SetNR(0);
    if (!check.isEmpty()) contact.SetCK(ArrlRrCheck(check));
    contact.SetSect(state);
    contact.Setname(name);
    ArrlRrKeepCountedProvince(contact);
}

QString CArrlRR::FrameText(Contact& contact) {
    if (IsRTTY()) return QStringLiteral("Name             CK     St/Pr/DX");
    if (contact.CallSign().isEmpty()) return QStringLiteral("Name   CK   St/Pr/DX");
    QString name = contact.name().isEmpty() ? QStringLiteral("Name") : contact.name();
    const QString state = contact.Sect().isEmpty() ? QStringLiteral("St/Pr/DX") : contact.Sect();
    if (m_callSeenInExchange) name = contact.CallSign() + QStringLiteral("   ") + name;
    // A negative check means none was read yet, so a placeholder takes its place.
    if (contact.CK() < 0) return (name + QStringLiteral("   Ck   ") + state).trimmed();
    return (name + QStringLiteral("   ") + Zeros(contact.CK(), 2) + QStringLiteral("   ") + state).trimmed();
}

void CArrlRR::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (IsRTTY() || !exchangeField) return;
    QString text = contact.name();
    // Writes name, check and section in an order ParseExchange can read back; a check of 5 becomes
    // "05".
    if (contact.CK() != -1) text += QLatin1Char(' ') + Zeros(contact.CK(), 2);
    if (!contact.Sect().isEmpty()) text += QLatin1Char(' ') + contact.Sect();
    // A contact with no name, no section and a check still at 0 would give just "00", so the box
    // is left alone.
    if (text.trimmed() != QLatin1String("00")) exchangeField->setText(text);
}

QString CArrlRR::DefaultContestExchange(ContestInstance&) {
    ContestPlugInAPI& api = Api();
    const QString name = gStation ? gStation->name() : QString();
    // Only the first name is used: SentCheck needs exactly three words, and a full name would push
    // the check out of the middle.
    const QString first = TovoLoggerCommon::TextBefore(name, QStringLiteral(" ")).trimmed().toUpper();
    QString where = QStringLiteral("DX");
    if (IsOwnUSVE())
        where = api.MyState();
    else if (gStation && gStation->Country() == QLatin1String("XE"))
        where = api.MyCallArea();
    // The check (the year first licensed) is the operator's to give: a number would go out as
    // the station's own unnoticed; "CK" makes no rookie until it is replaced.
    return first + QStringLiteral(" CK ") + where;
}

void CArrlRR::EntryWindowInfo(LogItems& items) {
    // The boxes follow the mode: RTTY feeds NameChanged and Exchange1Changed separately, the other
    // modes put everything through ParseExchange.
    AddColumns(items, IsRTTY() ? QStringLiteral("NameText 900, RcvNrText 450, Exchange1Text 700")
                               : QStringLiteral("SSExchange 3000"));
}

void CArrlRR::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Name 950, CK 500, Sect 600, IsMultiplier1 400, "
                                     "Points 500"));
}
