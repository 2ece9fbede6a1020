/*
 * Applies the rules of a contest in which countries and single Mongolian stations are the
 * multipliers and the exchange is a CQ zone. The typed zone goes into Sect as it changes, and
 * QsoErrorString checks Exchange1 without storing anything. Points and the Mongolian test take
 * country data from the contact's country record first. CabrilloString writes fixed columns that
 * SetSentExch and SetRcvdExch cut apart again by position, so these three must change together.
 */
#include "contests/dx/c_jt_dx.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

namespace {
const QString kJtDxMongolia = QStringLiteral("JT");

// The contact's own prefix is used only when it has no country record; JtDxContinent falls back in
// the same way.
QString JtDxCountryPrefix(const ContactFields& contact) {
    const Country* country = contact.CountryObject();
    return country ? country->CountryPrefix() : contact.CountryPrefix();
}

QString JtDxContinent(const ContactFields& contact) {
    const Country* country = contact.CountryObject();
    return country ? country->Continent() : contact.Continent();
}
}  // namespace

void CJTDx::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"JTDX", "JT DX", "JT-DX", "Both", 3, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"},
                          {"JTDXRTTY", "JT DX RTTY", "JT-DX-RTTY", "RTTY", 2, "CountryPrefix", "Sect", "N/A", 1, 1, "2.0"},
                      });
}

bool CJTDx::IsMeJT() const { return Api().MyCountryPrefix() == kJtDxMongolia; }

bool CJTDx::IsJT(const ContactFields& contact) { return JtDxCountryPrefix(contact) == kJtDxMongolia; }

QString CJTDx::SentExch(Contact&) { return Api().ContestSentExch(); }

// Gives the zone two digits by cutting from the right: 8 becomes "008" and then "08", 23 becomes
// "0023" and then "23".
QString CJTDx::RcvdExch(Contact& contact) { return (QStringLiteral("00") + QString::number(contact.ZN())).right(2); }

QString CJTDx::DefaultContestExchange(ContestInstance&) { return QString::number(Api().CQZone()); }

bool CJTDx::IsQsoNumbersByBand() { return Api().ContestOperatorCategory() == QStringLiteral("MULTI-TWO"); }

// Sect follows the box while there is one; without a box the stored Exchange1 is copied.
void CJTDx::Exchange1Changed(Contact& contact, QLineEdit* exchangeField) {
    contact.SetSect(exchangeField ? exchangeField->text() : contact.Exchange1());
}

QString CJTDx::QsoErrorString(Contact& contact) {
    const QString exchange = contact.Exchange1();
    if (exchange.isEmpty() || !IsNumber(exchange)) return QStringLiteral("Missing/Invalid NR");
    const int zone = WholeVal(exchange);
    // The accepted zones are 1 to 40.
    if (zone > 40 || zone == 0) return QStringLiteral("Missing/Invalid Zone");
    return QString();
}

void CJTDx::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit* zoneField,
                         QLineEdit*) {
    if (!exchangeField || IsMaritimeMobile(contact.CallSign()) || !BoxText(zoneField).isEmpty() ||
        contact.CallSign().isEmpty())
        return;
    const Country* country = contact.CountryObject();
    // A country record with zone 0 has no zone to offer, so the box is left alone.
    if (!country || country->CQZone() == 0) return;
    // A Canadian call whose district gives no zone leaves the box empty.
    exchangeField->setText(CqZoneFromCall(contact));
}

int CJTDx::ComputePoints(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // The own country has to be tested before the continent, or it would earn 2. From Japan,
    // another Japanese station gives 1, a Korean one 2 and a German one 3; between two Mongolian
    // stations the contact gives 0.
    if (JtDxCountryPrefix(contact) == api.MyCountryPrefix()) return IsMeJT() ? 0 : 1;
    return JtDxContinent(contact) == api.MyContinent() ? 2 : 3;
}

QString CJTDx::MultSqlString(ContactFields& contact) {
    return LandCountryEquals(contact);
}

QString CJTDx::MultSqlString2(ContactFields& contact) {
    if (IsMaritimeMobile(contact.CallSign()) || !IsJT(contact)) return kExit;
    // This changes the contact while the condition is built: a call with a suffix is stored whole
    // in MiscText, which is then compared. Otherwise the MiscText already there is used.
    if (!TovoLoggerCommon::CallSuffix(contact.CallSign()).isEmpty()) contact.SetMiscText(contact.CallSign());
    return Equals(QStringLiteral("MiscText"), contact.MiscText());
}

void CJTDx::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 500, "
                                     "IsMultiplier1 500, IsMultiplier2 500, Points 600"));
}

void CJTDx::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, Exchange1Text 600"));
}

QString CJTDx::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = TovoLoggerCommon::TextFromLast(api.ContestSentExch(), QStringLiteral(" ")).toUpper().trimmed();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(sent, 5) +
                   QLatin1Char(' ') + api.CallPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(ZerosText(contact.Exchange1(), 2), 5);
    // The transmitter field follows the received zone, behind the columns SetRcvdExch reads, so it
    // doesn't disturb the reader.
    const QString category = api.OperatorCategory();
    if (category == QStringLiteral("MULTI-MULTI"))
        line += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QStringLiteral("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

// Offsets count from 0, and a line too short to reach them gives an empty text.
QString CJTDx::SetSentExch(const QString& text) { return text.mid(48, 6); }

// The offsets follow CabrilloString's widths with one blank after each padded field. The sent
// exchange at 48 takes 5 + 1 and the extra blank 1, so the call is at 55; 13 + 1 for the call and
// 3 + 1 for the report lead to 73.
void CJTDx::SetRcvdExch(const QString& text, Contact& contact) {
    contact.SetCallSign(VB::Trim(text.mid(55, 13)));
    contact.SetExchange1(VB::Trim(text.mid(73, 6)));
    // ZN is read back from Exchange1, so it must be set last; RcvdExch shows ZN.
    contact.SetZN(WholeVal(contact.Exchange1()));
}
