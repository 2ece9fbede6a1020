/*
 * Scores a contest with two multiplier conditions: the zone kept in Sect, and a call found in a
 * text list that the operator maintains. QsoErrorString rewrites the zone in padded form, and
 * MultSqlString compares it as text in that same form. SpecialCalls reads and caches the list, and
 * MultSqlString2 looks the worked call up in it under the contact's country. Both multiplier
 * methods also write to the contact they are given, so that the column their condition tests is
 * filled.
 */
#include "contests/dx/c_nalvo_cup.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/section_lists.h"
#include "platform/data_folder.h"
#include "station/station.h"

using namespace DxRules;

const QString CNALVOCUP::kNalvoSpecialCallsFile = QStringLiteral("Nalvo Special Calls.txt");

namespace {

// The special calls as last read, with the file's time then.
struct NalvoSpecialCallsRead {
    // Path, time and size together identify the last read; a difference in one of them makes
    // SpecialCalls read the file again.
    QString path;
    QDateTime modified;
    // A missing file is recorded as -1, which keeps it apart from an empty file of size 0.
    qint64 size = -1;
    QMap<QString, QStringList> calls;
};

// The static lives inside the function, so it is built on first use and stays for the whole run.
// The reference lets SpecialCalls replace its contents in place.
NalvoSpecialCallsRead& NalvoLastRead() {
    static NalvoSpecialCallsRead read;
    return read;
}

// "MiscText = 'call'" for the first group, "MiscText= 'call'" for the others: the two forms
// the contest's multiplier conditions have always had.
QString NalvoSpecialCondition(const QString& call, bool firstGroup) {
    // The two forms differ only in the blank before the equals sign and test the same column for
    // the same call.
    return (firstGroup ? QStringLiteral("MiscText = ") : QStringLiteral("MiscText= ")) + DBInterface::SqlText(call);
}

}  // namespace

// Each usable line is a group, an equals sign and its calls: "un = x1y; x2y" gives the key UN with
// X1Y and X2Y, since both sides are put in capitals.
QMap<QString, QStringList> CNALVOCUP::SpecialCalls() {
    const QString path = Platform::DataPath(kNalvoSpecialCallsFile);
    const QFileInfo info(path);
    NalvoSpecialCallsRead& last = NalvoLastRead();
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (last.path == path && last.modified == modified && last.size == size) return last.calls;
    // The new key is stored with an empty map before anything is read. A missing or unreadable
    // file is therefore remembered as empty and not tried again until its path, time or size
    // changes.
    last = {path, modified, size, {}};
    if (!info.exists()) return last.calls;
    try {
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        for (const QString& raw : TovoLoggerCommon::ReadAnsiLines(path)) {
            const QString line = raw.trimmed();
            // The line is trimmed first, so an indented apostrophe still marks it as a comment.
            if (line.isEmpty() || line.startsWith(QLatin1Char('\'')) || !line.contains(QLatin1Char('='))) continue;
            const QString group = line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
            const QStringList calls = line.section(QLatin1Char('='), 1).toUpper().split(separators, Qt::SkipEmptyParts);
            // Appending lets a group be spread over several lines.
            if (!group.isEmpty()) last.calls[group] += calls;
        }
    } catch (const std::exception&) {
        // An unreadable list counts no special station, as an empty one does.
        last.calls.clear();
    }
    return last.calls;
}

void CNALVOCUP::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"NALVOCUP", "Nalvo Cup", "GC", "CW", 2, "Zone", "N/A", "N/A", 2, 1, "3.0"}});
}

QString CNALVOCUP::DefaultContestExchange(ContestInstance&) { return QString::number(Api().IARUZone()); }

QString CNALVOCUP::SentExch(Contact&) { return ZerosText(Api().ContestSentExch(), 2); }
QString CNALVOCUP::RcvdExch(Contact& contact) { return QString::number(contact.ZN()); }
void CNALVOCUP::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

void CNALVOCUP::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CNALVOCUP::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    FillIfEmpty(sectionField, PaddedZone(ConvertZone(contact)));
}

QString CNALVOCUP::QsoErrorString(Contact& contact) {
    if (contact.Sect().isEmpty()) return QStringLiteral("ITU zone is missing");
    // A zone is stored in the one form its multiplier compares, however it was typed.
    contact.SetSect(PaddedZone(contact.Sect()));
    return QString();
}

// The base of 2, 3 or 4 points is tripled below 4000 kHz and doubled below 8000. Another continent
// gives 4 * 3 = 12 on 3510 kHz, 4 * 2 = 8 on 7010 and 4 on 14020.
int CNALVOCUP::ComputePoints(Contact& contact) {
    const double kHz = contact.Freq();
    if (kHz > 144000) return 100;
    ContestPlugInAPI& api = Api();
    // The country is asked first, because a station of the own country would normally pass the
    // continent test as well and get 3.
    const int base = api.IsSameCountry(contact) ? 2 : api.IsSameContinent(contact) ? 3 : 4;
    if (kHz < 4000) return base * 3;
    if (kHz < 8000) return base * 2;
    return base;
}

QString CNALVOCUP::MultSqlString(ContactFields& contact) {
    // A contact without a zone gets the one worked out by ConvertZone and keeps it.
    if (contact.Sect().isEmpty()) contact.SetSect(QString::number(ConvertZone(contact)));
    return Equals(QStringLiteral("Sect"), ZerosText(contact.Sect(), 2));
}

QString CNALVOCUP::MultSqlString2(ContactFields& contact) {
    const QString call = contact.CallSign();
    // kExit is the answer for a contact that cannot be this multiplier; maritime mobile calls get
    // it before the list is consulted.
    if (IsMaritimeMobile(call)) return kExit;
    const QMap<QString, QStringList> groups = SpecialCalls();
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        // A special call counts only under its own group's country.
        if (CountryFileSpelling(group.key()) != contact.CountryPrefix() || !group.value().contains(call)) continue;
        // The condition tests MiscText, so the call has to be stored there for later contacts to
        // be compared with it.
        contact.SetMiscText(call);
        return NalvoSpecialCondition(call, group.key() == QLatin1String("RA"));
    }
    return kExit;
}

QString CNALVOCUP::CabrilloString(Contact& contact) { return ZoneExchangeCabrilloLine(Api(), contact); }

QString CNALVOCUP::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq   Mode MyCall     Snt Exch    Call          Rec Exch  Mult Pts");
}

// The field widths here follow the columns of GenericPrintStringHeader, so the two have to be
// changed together.
QString CNALVOCUP::GenericPrintString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QDateTime ts = contact.Timestamp().toUTC();
    const QString sent = VB::Trim(api.ContestSentExch());
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(VB::FormatFixed(contact.Freq(), 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(4), 4);
    line += QLatin1Char(' ') + LeftIn(gStation ? gStation->MyCall() : api.MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 4);
    // Values longer than their field are written whole: never fewer than no blanks.
    line += QLatin1Char(' ') + ZerosText(sent, 2) + QString(qMax(0, 4 - int(sent.size())), QLatin1Char(' '));
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QLatin1Char(' ') + ZerosText(contact.Sect(), 2);
    // The zone is repeated under Mult only when it counted as a multiplier; otherwise two blanks
    // hold the column.
    line += QStringLiteral("   ") + (contact.IsMultiplier1() ? ZerosText(contact.Sect(), 2) : QStringLiteral("  "));
    line += QStringLiteral("   ") + RightIn(QString::number(contact.Points()), 2);
    return line;
}

void CNALVOCUP::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, Sect 500,"
                                     "IsMultiplier1 400, IsMultiplier2 400, Points 500"));
}

void CNALVOCUP::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SectionText 900"));
}
