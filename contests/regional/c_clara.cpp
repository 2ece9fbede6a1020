/*
 * Turns the status number a station sends, kept in Power, into the contact's points, and its QTH,
 * kept in Sect, into multipliers. A contact can count for a province or for a country, not for
 * both, since the two condition methods test for Canada in opposite ways. The space bar fills the
 * fields, QsoErrorString refuses or shortens them, and the print methods cut name and QTH to the
 * same lengths. MultSqlString also writes to the contact it is asked about.
 */
#include "contests/regional/c_clara.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kClaraProvinces = QStringLiteral("13P");

}  // namespace

void CCLARA::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"CLARA", "CLARA", "CLARA", "BOTH", 3, "Sect", "CountryPrefix", "N/A", 1, 0, "2.0"}});
}

ScoreValue CCLARA::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // Each count is converted before the addition, so sum and product are formed in ScoreValue:
    // 120 points with 8 provinces and 3 countries give 120 * 11 = 1320.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

int CCLARA::ComputePoints(Contact& contact) {
    // A status of "10" gives 10 points, an empty one 0. Whether the number is one of the five
    // valid statuses is checked in QsoErrorString, not here.
    return contact.Power().isEmpty() ? 0 : int(VB::Val(contact.Power()));
}

QString CCLARA::MultSqlString(ContactFields& object) {
    if (object.Sect().isEmpty() || object.CountryPrefix() != kCanada || IsMaritimeMobile(object.CallSign())) return kExit;
    const QString key = Api().ValidateViaLookup(kClaraProvinces, object.Sect());
    if (key.isEmpty()) return kExit;
    // The spelling from the lookup replaces the typed one, so the stored Sect and the condition
    // returned below agree.
    object.SetSect(key);
    return Equals(QStringLiteral("Sect"), key);
}

QString CCLARA::MultSqlString2(ContactFields& object) {
    if (object.CallSign().size() < 2) return kExit;
    const QString power = object.Power().trimmed();
    if ((power != QLatin1String("4") && power != QLatin1String("10")) || object.CountryPrefix() == kCanada ||
        object.CountryPrefix().isEmpty())
        return kExit;
    // The Power test keeps a country open after a contact with a non-member: a 5 from one country
    // does not use it up for a later 10 from there.
    return Equals(QStringLiteral("CountryPrefix"), object.CountryPrefix()) +
           QStringLiteral(" and (Power = '4' or Power = '10') ");
}

QString CCLARA::DefaultContestExchange(ContestInstance&) {
    ContestPlugInAPI& api = Api();
    const QString name = gStation ? gStation->name() : QString();
    const QString firstName = TovoLoggerCommon::TextBefore(name.trimmed(), QStringLiteral(" ")).trimmed().toUpper();
    // In Canada the lookup turns the call area into a province; elsewhere the prefix serves as
    // QTH. A name "Mary Lee" with prefix G ends up as "MARY G 1".
    const QString qth = api.MyCountryPrefix() == kCanada ? api.ValidateViaLookup(kClaraProvinces, api.MyCallArea())
                                                         : api.MyCountryPrefix();
    return firstName + QLatin1Char(' ') + qth + QStringLiteral(" 1");
}

QString CCLARA::SentExch(Contact&) { return Api().ContestSentExch(); }
QString CCLARA::RcvdExch(Contact& contact) { return contact.Sect(); }

QString CCLARA::QsoErrorString(Contact& contact) {
    static const QStringList statuses = {"1", "3", "4", "5", "10"};
    // The status is compared as text after trimming, so " 10 " passes and "04" is refused.
    if (!statuses.contains(contact.Power().trimmed()))
        return QStringLiteral("Incorrect Exchange, must be 10 for CLARA YL Member, 4 for CLARA Family Member, "
                              "5 for YL Non Member, 3 for unlicenced YL, 1 for OM.");
    if (contact.Sect().isEmpty() || IsNumber(contact.Sect()))
        return QStringLiteral("Incorrect Exchange, must be Canadian Province or other QTH");
    // A field too long for the log is cut, and the contact refused once so that the operator
    // sees what will be logged; the next Enter logs it.
    if (contact.name().size() > 10) {
        contact.Setname(contact.name().left(10));
        return QStringLiteral("The Length of Name exceeded 10 characters, was fixed!");
    }
    // Reached when the name already fits, so a contact with both fields too long is refused twice,
    // once for each cut.
    if (contact.Sect().size() > 7) {
        contact.SetSect(contact.Sect().left(7));
        return QStringLiteral("The Length of QTH exceeded 7 characters, was fixed!");
    }
    return QString();
}

void CCLARA::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    ContestPlugInAPI& api = Api();
    const QString call = contact.CallSign();
    FillIfEmpty(sectionField, api.LogGetColumn(call, QStringLiteral("Sect")));
    const QString name = api.LogGetColumn(call, QStringLiteral("Name"));
    if (!name.isEmpty()) contact.Setname(name);
    if (contact.CountryPrefix() == kCanada)
        FillIfEmpty(sectionField, api.ValidateViaLookup(kClaraProvinces, contact.WPXPrefix()));
    else
        FillIfEmpty(sectionField, contact.CountryPrefix());
    // CabrilloString and GenericPrintString print MiscText as the sent exchange, so it has to be
    // stored with the contact here.
    contact.SetMiscText(api.ContestSentExch());
}

void CCLARA::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 450, RCVText 450, NameText 700, SectionText 700, PowerText 500"));
}

void CCLARA::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, MiscText 700, RCV 500, "
                                     "Name 700, Sect 700, IsMultiplier1 500, IsMultiplier2 500, Points 300"));
}

QString CCLARA::CabrilloString(Contact& contact) {
    // Values are cut before they are padded, so a long one cannot push the columns after it; 15
    // characters in a width of 16 leave a blank.
    return ContestPlugInAPI::CallPad(Api().MyCall(), 13) + RightIn(contact.SNT().left(3), 5) + QLatin1Char(' ') +
           LeftIn(contact.MiscText().left(15), 16) + QLatin1Char(' ') + LeftIn(contact.CallSign(), 15) +
           RightIn(contact.RCV().left(3), 5) + QLatin1Char(' ') + LeftIn(contact.name().left(10), 10) + QLatin1Char(' ') +
           LeftIn(contact.Sect().left(7), 7) + RightIn(QString::number(contact.Points()), 2);
}

QString CCLARA::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time    Freq     Mode MyCall        Rst  Sent Exchange     Call             RST Name  "
                          "      QTH    Points M1  M2");
}

QString CCLARA::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    const QString myCall = gStation ? gStation->MyCall() : QString();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 2), 12) + RightIn(contact.Mode(), 5);
    line += QLatin1Char(' ') + LeftIn(myCall, 12) + RightIn(contact.SNT().left(3), 5);
    line += QStringLiteral("  ") + LeftIn(contact.MiscText().left(15), 16);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15) + RightIn(contact.RCV().left(3), 5);
    line += QLatin1Char(' ') + LeftIn(contact.name().left(10), 11) + QLatin1Char(' ') + LeftIn(contact.Sect().left(7), 8);
    line += RightIn(QString::number(contact.Points()), 4);
    if (contact.Points() == 0) line += QStringLiteral(" DUPE");
    // A contact that is no multiplier gets four blanks, so the second multiplier column keeps its
    // place after the first.
    line += contact.IsMultiplier1() ? RightIn(contact.Sect(), 4) : QString(4, QLatin1Char(' '));
    line += contact.IsMultiplier2() ? RightIn(contact.CountryPrefix(), 4) : QString(4, QLatin1Char(' '));
    line += QLatin1Char(' ') + contact.Comment().trimmed();
    return line;
}
