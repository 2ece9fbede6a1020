/*
 * Scores a CW contest whose exchange is a continent with an optional letter, held in Sect
 * throughout. SpacePressed proposes the continent, QsoErrorString checks the form, and
 * ComputePoints reads the letter again for the bonus. The two multiplier queries work from the
 * call, its prefix and its country instead, and both first reject calls with an operating suffix.
 * The remaining methods lay out the Cabrillo and print lines in fixed columns.
 */
#include "contests/dx/c_cq_mm_dx.h"

#include "core/call_checks.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/country.h"

using namespace DxRules;

void CCQMMDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"CQMMDX", "CQ MM DX", "CQMMDX", "CW", 2, "WPXPrefix", "CountryPrefix", "N/A", 2, 2, "3.0"}});
}

// Only the end of the call is compared. "/MM" needs its own entry because a call ending so does
// not end in "/M". Suffixes outside the list, such as a call area digit, still count as
// multipliers.
bool CCQMMDX::HasOperatingSuffix(const ContactFields& station) {
    const QString call = station.CallSign();
    for (const char* suffix : {"/MM", "/QRP", "/M", "/P", "/A", "/D"})
        if (call.endsWith(QLatin1String(suffix))) return true;
    return false;
}

// The first multiplier, the prefix, counts per band (1), the second, the country, once in the
// contest (4). There is no third, hence 0.
int CCQMMDX::IsMultPer(int multNr) {
    if (multNr == 1) return 1;
    if (multNr == 2) return 4;
    return 0;
}

// The log handed in decides, not the current one: a new log is not current yet.
QString CCQMMDX::DefaultContestExchange(ContestInstance& log) {
    // A South American multi-operator log gets "SAG", any other there "SA"; both pass
    // QsoErrorString.
    return Api().MyContinent() + (log.IsMultiOp() ? QStringLiteral("G") : QString());
}

QString CCQMMDX::SentExch(Contact& contact) { return contact.Sect(); }
QString CCQMMDX::RcvdExch(Contact& contact) { return contact.Sect(); }

// The length is tested first, so the third character is read only when there is one. The
// comparisons are case-sensitive: "SAG" passes, "sa" fails on the continent and "SAX" on the
// letter.
QString CCQMMDX::QsoErrorString(Contact& contact) {
    static const QStringList continents = {"SA", "NA", "EU", "AF", "AS", "OC"};
    const QString sect = contact.Sect();
    if (sect.size() > 3) return QStringLiteral("Exchange is too long");
    if (sect.size() < 2) return QStringLiteral("Exchange is too short");
    if (!continents.contains(sect.left(2))) return QStringLiteral("Exchange (Continent) is wrong");
    if (sect.size() == 3 && !QStringLiteral("MQYG").contains(sect.at(2))) return QStringLiteral("3-d letter: M, Y, Q, G or Empty");
    return QString();
}

void CCQMMDX::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // A ship's continent is where it sails, which its home call does not tell.
    if (contact.Sect().isEmpty() && !TovoLoggerCommon::IsMobileOffLand(contact.CallSign()))
        FillIfEmpty(sectionField, ContinentOf(contact));
}

// The first matching rule wins, so a maritime mobile gets 3 even when it sends a category letter.
// The letter G is valid but brings no bonus.
int CCQMMDX::ComputePoints(Contact& contact) {
    const double kHz = contact.Freq();
    const QString sect = contact.Sect();
    if (kHz < 3500) return 0;
    if (IsMaritimeMobile(contact.CallSign())) return 3;
    if (sect.size() == 3 && QStringLiteral("MQY").contains(sect.at(2))) return 10;
    if (Api().IsSameCountry(contact)) return 1;
    const bool sameContinent = ContinentOf(contact) == Api().MyContinent();
    // Below 14 MHz a contact is worth twice as much: another continent gives 6 on 7 MHz and 3 on
    // 14 MHz, the own continent 4 and 2.
    if (kHz < 14000) return sameContinent ? 4 : 6;
    return sameContinent ? 2 : 3;
}

// Only South American prefixes count here; the country query below has no such limit, so one
// contact can bring both multipliers.
QString CCQMMDX::MultSqlString(ContactFields& contact) {
    if (HasOperatingSuffix(contact) || ContinentOf(contact) != QLatin1String("SA")) return kExit;
    return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
}

QString CCQMMDX::MultSqlString2(ContactFields& contact) {
    if (HasOperatingSuffix(contact)) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix()) + QLatin1Char(' ');
}

QString CCQMMDX::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    QString line = api.CallPad(api.MyCall(), 13) + api.StrPad(contact.SNT(), 3) +
                   api.StrPad(api.ContestSentExch().toUpper().trimmed(), 6) + api.CallPad(contact.CallSign(), 13) +
                   api.StrPad(contact.RCV(), 3) + api.StrPad(contact.Sect(), 6);
    if (api.IsSingleOp()) return line + QLatin1Char('0');
    // Dropping the first character lets the transmitter text begin in the column where a single
    // operator's 0 stands.
    return line + TransmitterText(api, contact, TransmitterTail::Run1Run2Minus1).mid(1);
}

QString CCQMMDX::GenericPrintStringHeader() {
    return QStringLiteral(
        "Date     Time   Freq   Mode MyCall       Exchange      Call            Exchange        Mult1    Mult2 Pts");
}

// The widths must stay in step with GenericPrintStringHeader. Counted from 0, the own call starts
// at column 28 and the worked call at column 55 in both.
QString CCQMMDX::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp().toUTC();
    // Without a station record the own call is left blank and the line is still built.
    const QString myCall = gStation ? gStation->MyCall() : QString();
    auto mult = [](bool set, const QString& value) {
        // A value is filled up to six characters, and a contact that is no multiplier gets six
        // blanks, so the columns hold. A longer value is printed whole and pushes the rest to the
        // right.
        return set ? value + QString(6 - int(value.left(6).size()), QLatin1Char(' ')) : QString(6, QLatin1Char(' '));
    };
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QLatin1Char(' ') + LeftIn(myCall, 12);
    line += RightIn(contact.SNT().left(3), 4);
    line += QStringLiteral("  ") + LeftIn(Api().ContestSentExch().trimmed(), 7);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("   ") + LeftIn(contact.Sect(), 7);
    line += QStringLiteral("   ") + mult(contact.IsMultiplier1(), contact.WPXPrefix());
    line += QStringLiteral("   ") + mult(contact.IsMultiplier2(), contact.CountryPrefix());
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}

void CCQMMDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Sect 700, WPXPrefix 600,"
                                     "IsMultiplier1 500, CountryPrefix 600, IsMultiplier2 500, Points 500"));
}

void CCQMMDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 1000"));
}
