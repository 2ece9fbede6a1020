#include "contests/regional/c_rsgb_short.h"

#include <QString>

#include "contest/contest_plugin_api.h"
#include "contest/rules_kit.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

// ---- shared -------------------------------------------------------------------------------

QString RsgbShortRulesBase::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3); }
QString RsgbShortRulesBase::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3); }

QString RsgbShortRulesBase::PrintLineStart(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    return ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm")) +
           RightIn(VB::FormatFixed(contact.Freq(), 1), 9) + QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
}

QString RsgbShortRulesBase::Transmitter(Contact& contact) {
    const QString category = Api().OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI")) return VB::NumberText(contact.ContactNetworkedCompNr());
    if (category == QLatin1String("MULTI-TWO")) return QString::number(contact.Run1Run2());
    return QString();
}

// ---- the 80 m club championship -----------------------------------------------------------

void CRSGB80MCC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGB80MCC", "RSGB 80M CC", "RSGB-80M-CC", "Both", 3, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

bool CRSGB80MCC::IsMeUK() { return UKCountries().contains(Api().MyCountryPrefix()); }
bool CRSGB80MCC::IsUK(const ContactFields& contact) { return UKCountries().contains(contact.CountryPrefix()); }

bool CRSGB80MCC::IsWorkable(ContactFields& contact) { return IsMeUK() || IsUK(contact); }

QString CRSGB80MCC::QsoErrorString(Contact& contact) {
    if (!IsMeUK() && !IsUK(contact)) return QStringLiteral("At least one RSGB-station needed in qso");
    if (!IsValidSerial(contact.NR())) return QStringLiteral("Missing/Invalid Serial Number");
    return QString();
}

void CRSGB80MCC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 700, RCVText 500, RcvNrText 700"));
}

void CRSGB80MCC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "Points 500"));
}

// The hour follows the month of the date asked about, so a log of another month (an old log
// reopened, one prepared ahead) gets that month's hour, whatever today's date is.
QDateTime CRSGB80MCC::StartOfContest(const QDateTime& date) {
    const int month = date.toUTC().date().month();
    const double hour = (month == 2 || month == 3) ? 20.0 : 19.0;
    return WeekdayOnOrBefore(date, Qt::Monday, hour / 24.0);
}

QDateTime CRSGB80MCC::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(90 * 60); }

QString CRSGB80MCC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.StrPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 3), 6) +
                   api.StrPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(Zeros(contact.NR(), 3), 4);
    return line + Transmitter(contact);
}

QString CRSGB80MCC::GenericPrintString(Contact& contact) {
    return PrintLineStart(contact) + QStringLiteral("  ") + LeftIn(Api().MyCall(), 12) + RightIn(contact.SNT().left(3), 4) +
           QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) +
           RightIn(contact.RCV().left(3), 4) + QStringLiteral("  ") + Zeros(contact.NR(), 3) + QStringLiteral("  ") +
           QString::number(contact.Points());
}

// ---- the low-power contest ----------------------------------------------------------------

void CRSGBLP::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"RSGBLP", "RSGB LOW POWER", "RSGB-LOW-POWER", "CW", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"}});
}

namespace {
// The power report with "W" as the decimal mark or unit read as watts (W5 0.5, 1W5 1.5,
// 10W 10); false when it is no number.
bool RsgbLpWatts(const QString& power, double& watts) {
    QString text = power;
    text.replace(QLatin1Char('W'), QLatin1Char('.'));
    if (!VB::IsNumeric(text)) return false;
    watts = VB::CDbl(text);
    return true;
}
}  // namespace

int CRSGBLP::ComputePoints(Contact& contact) {
    const QString power = contact.Power();
    if (power == QLatin1String("QRO")) return 5;
    double watts = 100;
    if (!RsgbLpWatts(power, watts)) watts = 100;
    if (watts > 10) return 5;
    const QString call = contact.CallSign();
    return call.endsWith(QLatin1String("/P")) || call.endsWith(QLatin1String("/M")) ? 15 : 10;
}

QString CRSGBLP::QsoErrorString(Contact& contact) {
    if (!IsValidSerial(contact.NR())) return QStringLiteral("Missing/Invalid Serial Number");
    const QString power = contact.Power();
    if (power.isEmpty()) return QStringLiteral("Missing power exchange");
    double watts = 0;
    if (power != QLatin1String("QRO") && !RsgbLpWatts(power, watts))
        return QStringLiteral("Wrong format for Power. Use W5, 1W5, 10W or QRO.");
    return QString();
}

void CRSGBLP::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, PowerText 600"));
}

void CRSGBLP::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 600, RCV 500, NR 600, "
                                     "Power 600, Points 500"));
}

QDateTime CRSGBLP::StartOfContest(const QDateTime& date) { return WeekdayOnOrBefore(date, Qt::Monday, 1.375); }
QDateTime CRSGBLP::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(3 * 3600); }

QString CRSGBLP::SentPower() { return TovoLoggerCommon::TextFromLast(Api().ContestSentExch(), QStringLiteral(" ")); }

QString CRSGBLP::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.StrPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) + api.StrPad(Zeros(contact.SentNR(), 3), 4) +
                   api.StrPad(SentPower(), 6) + api.StrPad(contact.CallSign(), 13) + api.StrPad(contact.RCV(), 3) +
                   api.StrPad(Zeros(contact.NR(), 3), 4) + api.StrPad(contact.Power(), 4);
    return line + Transmitter(contact);
}

QString CRSGBLP::GenericPrintString(Contact& contact) {
    return PrintLineStart(contact) + QStringLiteral("  ") + LeftIn(Api().MyCall(), 12) + RightIn(contact.SNT().left(3), 4) +
           QStringLiteral("  ") + Zeros(contact.SentNR(), 3) + RightIn(SentPower(), 6) + QStringLiteral("  ") +
           LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 4) + QStringLiteral("  ") +
           Zeros(contact.NR(), 3) + RightIn(ZerosText(contact.Power(), 3), 4) + RightIn(QString::number(contact.Points()), 4);
}
