/*
 * Rules for a CW contest with serial numbers on both sides. Points depend on country and continent
 * alone, while the multiplier is the WPX prefix of a Serbian station, taken straight from the
 * contact. QsoErrorString also fills Sect from the prefix list, but neither the points nor the
 * multiplier condition reads that field.
 */
#include "contests/dx/c_yu_dx.h"

#include "contest/contest_plugin_api.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/lookup_table.h"

using namespace DxRules;

namespace {
bool YudxIsSerbian(const ContactFields& contact) { return contact.CountryPrefix() == QLatin1String("YU"); }
}  // namespace

void CYUDX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {{"YUDX", "YU DX", "YU-DX", "CW", 2, "Sect", "N/A", "N/A", 2, 1, "2.0"}});
}

// Serials are padded to four digits in both directions, so 7 becomes 0007.
QString CYUDX::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 4); }
QString CYUDX::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 4); }

int CYUDX::ComputePoints(Contact& contact) {
    // Country goes before continent, as a station in the own country would otherwise get 2 points
    // instead of 1.
    if (Api().IsSameCountry(contact)) return 1;
    return Api().IsSameContinent(contact) ? 2 : 4;
}

QString CYUDX::MultSqlString(ContactFields& contact) {
    // A maritime mobile call is excluded even when its country prefix is YU.
    if (!YudxIsSerbian(contact) || IsMaritimeMobile(contact.CallSign())) return kExit;
    return Equals(QStringLiteral("WPXPrefix"), contact.WPXPrefix());
}

QString CYUDX::QsoErrorString(Contact& contact) {
    // A number of 0 stands for nothing received.
    if (contact.NR() == 0) return QStringLiteral("Missing/Invalid Serial Number");
    // The prefix list only names the key; an unknown prefix is still a valid contact.
    if (contact.CallSign().size() > 2 && YudxIsSerbian(contact))
        contact.SetSect(DBInterface::ValidateInLookup(QStringLiteral("YUDX"), contact.WPXPrefix(), QString()));
    return QString();
}

void CYUDX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, SntNrText 700, RcvNrText 700"));
}

// Counted from the computed start, so moving the start moves the end too: 21:00 plus 17 hours is
// 14:00 on the next day.
QDateTime CYUDX::EndOfContest(const QDateTime& date) { return StartOfContest(date).addSecs(17 * 3600); }

void CYUDX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Mode 500, SNT 500, RCV 500, SentNR 600, NR 600, "
                                     "IsMultiplier1 400, Points 500"));
}

QString CYUDX::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time   Freq   Mode MyCall       Snt Exch   Call            Rec Exch Mult Pts");
}

QString CYUDX::GenericPrintString(Contact& contact) {
    const QString sent = VB::Trim(Api().ContestSentExch());
    QString line = ReportPrintHead(contact);
    // The sent exchange fills four places; a longer one is written whole, never cut or
    // followed by a negative number of blanks.
    line += QLatin1Char(' ') + ZerosText(sent, 2) + QString(qMax(0, 4 - int(sent.size())), QLatin1Char(' '));
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QLatin1Char(' ') + Zeros(contact.NR(), 4);
    // Three blanks and a three-character prefix such as YU1 take six places, the same as the blank
    // filler, so the points stay in line.
    line += contact.IsMultiplier1() ? QStringLiteral("   ") + contact.WPXPrefix() : QString(6, QLatin1Char(' '));
    line += QStringLiteral("  ") + RightIn(QString::number(contact.Points()), 2);
    return line;
}
