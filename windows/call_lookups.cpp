/*
 * Looks a call up in an outside call book, on a web page or in the master call database. A
 * call-book look-up goes from LookupCall through the library reached by CallBook() to ParseReply,
 * which fills the fields that LongDescription then turns into text. ShowCallBookInfo runs that
 * chain when the library is there and otherwise opens the web page. The two web functions build an
 * address from a setting and the escaped text. The database check stands apart and uses only the
 * shared gCallsDatabase.
 */
#include "windows/call_lookups.h"

#include <QHash>
#include <QUrlQuery>

#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/help_pages.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/vb_compat.h"
#include "logdb/country.h"
#include "logdb/globals.h"
#include "platform/msg_box.h"

namespace {

// Returns a reference to the pointer, so SetCallBook can assign through it. The pointer does not
// own its object: a look-up that was set must live until it is replaced.
CallBookLookup*& CurrentCallBook() {
    static CallBookLookup* current = nullptr;
    return current;
}

// A tag's value runs up to the next tag character (code 180 or more), a NUL or the end.
bool EndsValue(unsigned char c) { return c == 0 || c >= 180; }

// An unknown letter gives an empty string, on which ParseReply keeps the class it had.
QString LicenceClassName(const QString& letter) {
    static const QHash<QString, QString> names{{"E", "Extra"},       {"A", "Advanced"},   {"G", "General"},
                                               {"P", "Tech.Plus"},   {"T", "Technician"}, {"N", "Novice"}};
    return names.value(letter);
}

QString OneDecimal(double v) { return QString::number(v, 'f', 1); }

}  // namespace

CallBookLookup& CallBook() {
    static CallBookLookup notAvailable;
    CallBookLookup* current = CurrentCallBook();
    return current ? *current : notAvailable;
}

void SetCallBook(CallBookLookup* lookup) { CurrentCallBook() = lookup; }

// Only a positive result is parsed. The fields are not cleared first, so a reused object keeps
// earlier values that the new reply does not carry; ShowCallBookInfo takes a fresh object each
// time.
int Buckmaster::LookupCall(const QString& call) {
    m_SearchCall = call;
    if (call.isEmpty()) return 0;
    CallBookLookup& book = CallBook();
    if (!book.IsAvailable()) {
        MsgBox(QStringLiteral("Hamcal32.dll not found in current directory"), vbOKOnly,
               QStringLiteral("Can't find Buckmaster .dll."));
        return 0;
    }
    constexpr int kReplyLength = 500;
    // Filled with blanks, so the unused rest of the reply falls away when ParseReply trims it.
    QByteArray buffer(kReplyLength, ' ');
    const QByteArray folder = TovoLoggerCommon::CallDatabasePath().toLatin1();
    const int result = book.LookupCallSign(folder, call.toLatin1(), kReplyLength, buffer);
    if (result > 0) ParseReply(buffer.left(kReplyLength));
    return result;
}

void Buckmaster::ParseReply(const QByteArray& reply) {
    // The reply starts with the call and no tag. Putting 181 in front lets the loop treat it like
    // the other fields: "N0CALL", 191, "BOSTON" yields the call and then the city.
    const QByteArray text = (QByteArray(1, char(181)) + reply).trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        const auto tag = static_cast<unsigned char>(text[i]);
        // Moves past the tag in every round, so the loop ends even when a value is empty.
        qsizetype end = ++i;
        while (end < text.size() && !EndsValue(static_cast<unsigned char>(text[end]))) ++end;
        const QString value = QString::fromLatin1(text.constData() + i, end - i).trimmed();
        i = end;
        // A NUL ends a value but carries none of its own.
        while (i < text.size() && text[i] == '\0') ++i;
        switch (tag) {
        case 181: m_CallSign = value; break;
        case 182: {
            const QString name = LicenceClassName(value);
            if (!name.isEmpty()) m_LicenseClass = name;
            break;
        }
        case 184: m_FirstName = value; break;
        case 185: m_MiddleName = value; break;
        case 186: m_LastName = value; break;
        case 188: m_Address = value; break;
        case 191: m_City = value; break;
        case 192: m_State = value; break;
        case 193: m_PostalCode = value; break;
        case 194: m_BirthDate = value; break;
        case 198: m_County = value; break;
        case 200: m_Latitude = VB::Val(value); break;
        // The sign is turned round: a value of 71.5 is stored as -71.5.
        case 201: m_Longitude = -VB::Val(value); break;
        case 202: m_GridSquare = value; break;
        case 207: m_Email = value; break;
        case 208: m_QSLManager = value; break;
        case 210: m_URL = value; break;
        default: break;
        }
    }
}

QString Buckmaster::LongDescription() const {
    const QChar cr(u'\r');
    if (m_CallSign.isEmpty()) return m_SearchCall + QStringLiteral(" - Call not found.") + cr;
    QString d = m_CallSign + QStringLiteral(" - ") + m_FirstName + u' ' + m_MiddleName + u' ' + m_LastName + cr;
    d += m_Address + cr;
    d += m_City + QStringLiteral(", ") + m_State + u' ' + m_PostalCode + cr;
    // Cuts eight digits into month, day and year: "19500423" becomes "04/23/1950".
    d += m_BirthDate.mid(4, 2) + u'/' + m_BirthDate.mid(6, 2) + u'/' + m_BirthDate.left(4) + cr;
    d += QStringLiteral("Latitude: ") + OneDecimal(m_Latitude) + QStringLiteral(", Longitude:") +
         OneDecimal(m_Longitude) + cr;
    d += QStringLiteral("Grid: ") + m_GridSquare + cr;
    if (!m_Email.isEmpty()) d += QStringLiteral("Email: ") + m_Email + cr;
    if (!m_URL.isEmpty()) d += QStringLiteral("URL: ") + m_URL + cr;
    // Zero for both stands for no position given, and no bearing is worked out.
    if (m_Latitude != 0 || m_Longitude != 0) {
        Country place;
        place.SetCountryPrefix(QStringLiteral("K"));
        place.SetLatitude(m_Latitude);
        place.SetLongitude(m_Longitude);
        const QString bearing = place.BearingDescription();
        if (!bearing.isEmpty()) d += bearing + cr;
    }
    return d;
}

namespace TovoLoggerCommon {

QUrl CallLookupPageUrl(const QString& call) {
    // The call is added straight to the setting's text, so that text must end where the call
    // belongs, as with the "/" of the default. "DL/N0CALL" is added as "DL%2FN0CALL".
    const QString page = CommonWithVemb::GetSetting(QStringLiteral("Call Lookup Page"), QStringLiteral("https://www.qrz.com/db/"));
    // The call is one path segment: a "/" of a portable call or any other character cannot
    // change where the address leads.
    return QUrl(page + QString::fromLatin1(QUrl::toPercentEncoding(call)), QUrl::StrictMode);
}

QUrl WebSearchUrl(const QString& text) {
    QUrl url(CommonWithVemb::GetSetting(QStringLiteral("Web Search Page"), QStringLiteral("https://www.google.com/search")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sourceid"), QStringLiteral("navclient"));
    query.addQueryItem(QStringLiteral("ie"), QStringLiteral("UTF-8"));
    query.addQueryItem(QStringLiteral("oe"), QStringLiteral("UTF-8"));
    query.addQueryItem(QStringLiteral("num"), QStringLiteral("100"));
    // Escaped beforehand because QUrlQuery leaves "+" as it is, which a search page reads as a
    // blank; "A+B" goes in as "A%2BB".
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    // Replaces any query that the address in the setting already has.
    url.setQuery(query);
    return url;
}

void ShowCallBookInfo(const QString& call) {
    // Asked first, so LookupCall's own box about the missing library does not come up on this way.
    if (!CallBook().IsAvailable()) {
        ShowCallLookupPage(call);
        return;
    }
    Buckmaster book;
    book.LookupCall(call);
    MsgBox(book.LongDescription(), vbOKOnly, QStringLiteral("Buckmaster Information"));
}

void ShowCallLookupPage(const QString& call) {
    if (call.isEmpty()) return;
    ShellOpen(CallLookupPageUrl(call));
}

void ShowWebSearch(const QString& text) {
    if (text.isEmpty()) return;
    ShellOpen(WebSearchUrl(text));
}

}  // namespace TovoLoggerCommon

namespace DBInterface {

bool IsMasterCallDatabaseOpen() { return gCallsDatabase != nullptr; }

bool CheckCall(const QString& call) {
    const QString base = TovoLoggerCommon::BaseCall(call);
    return CommonWithVemb::GuardValue(QStringLiteral("DBInterface"), "CheckCall", false, [&] {
        // The copied shared pointer keeps the database alive until the query is done, even if the
        // global is reset meanwhile.
        const std::shared_ptr<Database> db = gCallsDatabase;
        if (!db) return false;
        return !db->Scalar(QStringLiteral("select Call from Callsign where Call = ?"), {base}).isNull();
    });
}

}  // namespace DBInterface
