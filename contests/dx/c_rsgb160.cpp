/*
 * Runs three contests from one set of methods, which branch on two questions: whether this is the
 * first contest, and which of the two stations is in the UK. The received serial number is kept in
 * NR and the district in Sect, where a typed district is replaced by its key from the lookup list.
 * One multiplier condition covers countries and the other districts. ComputePoints() reads the
 * resulting multiplier flags, so they must be set on the contact before it is scored.
 */
#include "contests/dx/c_rsgb160.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contests/dx/uk_side.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kRsgb160Districts = QStringLiteral("RSGB");

// The district is the last word of the sent exchange, in capitals: "001 ab" gives "AB".
QString Rsgb160OwnDistrict(ContestPlugInAPI& api) {
    return VB::Trim(TovoLoggerCommon::TextFromLast(api.ContestSentExch()).toUpper());
}
}  // namespace

void CRSGB160::RegisterContests(ContestPlugInAPI& api) {
    // IsFirstContest() compares with the first text of the middle row; the two must be changed
    // together, or that contest would be scored like the others.
    RegisterRows(api, {{"RSGB160CW", "RSGB 160 CW", "RSGB-1.8-CW", "CW", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                       {"RSGB1ST160", "RSGB 160 1-st", "RSGB-1st1.8", "BOTH", 3, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"},
                       {"RSGB2ND160", "RSGB 160 2-nd", "RSGB-2nd1.8", "CW", 2, "CountryPrefix", "SECT", "N/A", 1, 1, "2.0"}});
}

bool CRSGB160::IsFirstContest() const { return ContestName() == QLatin1String("RSGB1ST160"); }

int CRSGB160::Nummults() { return IsFirstContest() ? 0 : 1; }

// The first contest runs in both modes and counts a multiplier again on each band and mode; the
// others count it once per band.
int CRSGB160::IsMultPer(int) { return IsFirstContest() ? 3 : 1; }

// A UK operator replaces the second word with the own district. It has to stay last, because
// Rsgb160OwnDistrict() takes the last word.
QString CRSGB160::DefaultContestExchange(ContestInstance&) {
    return IsOwnStationUK(Api()) ? QStringLiteral("001 District") : QStringLiteral("001");
}

QString CRSGB160::SentExch(Contact& contact) {
    return IsOwnStationUK(Api()) ? Api().ContestSentExch() : Zeros(contact.SentNR(), 3);
}

QString CRSGB160::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3) + QLatin1Char(' ') + contact.Sect(); }

// Refuses one case: in the first contest, a station abroad meeting another station abroad.
bool CRSGB160::IsWorkable(ContactFields& contact) {
    return IsUKStation(contact) || !IsFirstContest() || IsOwnStationUK(Api());
}

int CRSGB160::ComputePoints(Contact& contact) {
    const bool meUK = IsOwnStationUK(Api());
    const bool heUK = IsUKStation(contact);
    if (!IsFirstContest()) {
        // For a UK contact the multiplier flags play no part here: the points depend on the own
        // side alone.
        if (heUK) return meUK ? 1 : 5;
        return contact.IsMult() ? 5 : 1;
    }
    if (!meUK && !heUK) return 0;
    // A UK contact without a received serial number scores nothing; a contact from abroad is not
    // held to this.
    if (heUK && contact.NR() == 0) return 0;
    // Either flag is enough for a UK station: a new country or a new district gives 8, and a
    // second contact with the same country on that band and mode gives 3.
    if (meUK) return contact.IsMult() || contact.IsMultZN() ? 8 : 3;
    return contact.IsMultZN() ? 8 : 3;
}

QString CRSGB160::MultSqlString(ContactFields& contact) {
    if (IsOwnStationUK(Api()) && !IsUKStation(contact))
        return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    return kExit;
}

QString CRSGB160::MultSqlString2(ContactFields& contact) {
    // Without a district there is nothing to look for in the log, so the condition stays empty.
    if (contact.Sect().isEmpty() || !IsUKStation(contact)) return QString();
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CRSGB160::Exchange1Changed(Contact& contact, QLineEdit*) {
    if (!IsUKStation(contact)) return;
    // A district missing from the list leaves Sect empty, which QsoErrorString() then reports as
    // not valid.
    contact.SetSect(contact.Sect().isEmpty() ? QString() : Api().ValidateViaLookup(kRsgb160Districts, contact.Sect()));
}

void CRSGB160::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    // A district already typed is not overwritten by the one from an earlier contact.
    if (!sectionField || !sectionField->text().isEmpty() || !IsUKStation(contact)) return;
    sectionField->setText(Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect")));
}

QString CRSGB160::QsoErrorString(Contact& contact) {
    if (IsUKStation(contact)) {
        if (contact.Sect().isEmpty() || Api().ValidateViaLookup(kRsgb160Districts, contact.Sect()).isEmpty())
            return QStringLiteral("Not a valid district");
        if (contact.NR() == 0) return QStringLiteral("Invalid serial number");
        return QString();
    }
    // UK contacts have returned above, so this contact is with a station abroad.
    if (IsFirstContest() && !IsOwnStationUK(Api())) return QStringLiteral("Only RSGB stations may be worked");
    return QString();
}

QDateTime CRSGB160::StartOfContest(const QDateTime& date) { return WeekendStart(date, 0.5); }

// Derived from the start, so moving the start moves the end with it.
QDateTime CRSGB160::EndOfContest(const QDateTime& date) { return StartOfContest(date).addDays(1); }

void CRSGB160::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1550, Callsign 1200, Freq 900, Mode 500, SNT 500, SentNR 500, RCV 500, NR 500, "
                                     "Sect 500, IsMultiplier1 400, IsMultiplier2 400, Points 500"));
}

void CRSGB160::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, SectionText 700"));
}

QString CRSGB160::CabrilloString(Contact& contact) {
    QString line = ContestPlugInAPI::CallPad(Api().MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 3) +
                   ContestPlugInAPI::StrPad(Zeros(contact.SentNR(), 3), 4);
    // A station abroad sends no district: its line has no field for one.
    if (IsOwnStationUK(Api())) line += ContestPlugInAPI::StrPad(Rsgb160OwnDistrict(Api()), 6);
    line += ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3) +
            ContestPlugInAPI::StrPad(Zeros(contact.NR(), 3), 4) + ContestPlugInAPI::StrPad(contact.Sect(), 5);
    // With several transmitters the line ends in a number: the networked computer for MULTI-MULTI,
    // the run value for MULTI-TWO. Other categories add nothing.
    const QString category = Api().OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI"))
        line += QString::number(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        line += QString::number(contact.Run1Run2());
    return line;
}

QString CRSGB160::GenericPrintStringHeader() {
    return QStringLiteral("Date     Time  Freq    Mode MyCall       RST  Snt      Call            RST  Rcvd      Pts");
}

QString CRSGB160::GenericPrintString(Contact& contact) {
    QString line = ReportPrintHead(contact);
    line += PrintedSerial(contact.SentNR());
    if (IsOwnStationUK(Api())) line += QStringLiteral("  ") + Rsgb160OwnDistrict(Api());
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += PrintedSerial(contact.NR());
    // A station abroad gets four blanks in place of a district, so the points stay in their
    // column.
    line += QStringLiteral("  ") + (IsUKStation(contact) ? LeftIn(contact.Sect(), 4) : QString(4, QLatin1Char(' ')));
    line += QStringLiteral("  ") + QString::number(contact.Points());
    return line;
}
