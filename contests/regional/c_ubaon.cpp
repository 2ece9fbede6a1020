/*
 * Carries the rules of three related contests in one class and tells them apart by ContestName().
 * Two questions steer almost every method: whether this is the winter contest, and whether the own
 * or the worked station is Belgian. Sect has a double role: it holds a Belgian station's section,
 * but a foreign station's serial in winter, so SpacePressed, QsoErrorString, the multiplier
 * conditions and the printed lines must agree on which of the two it is. Points, multiplier
 * conditions and score text likewise have to change together when a rule changes.
 */
#include "contests/regional/c_ubaon.h"

#include <QLineEdit>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/text_utils.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/country.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kUbaBelgium = QStringLiteral("ON");

// Keeps the printed column five characters wide on both sides of 1000: 7 gives "  007" and 1234
// gives " 1234". From 10000 on the field grows by one.
QString UbaSerial(int serial) {
    return serial < 1000 ? QStringLiteral("  ") + Zeros(serial, 3) : QLatin1Char(' ') + Zeros(serial, 4);
}

// A serial in its three-character column; from 1000 on written whole, never cut to a
// different number.
QString UbaCabrilloSerial(int serial) { return LeftIn(Zeros(serial, 3), 3) + QLatin1Char(' '); }

}  // namespace

void CUBAON::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"UBAON", "UBA ON", "UBA-ON", "BOTH", 3, "SECT", "N/A", "N/A", 1, 1, "2.0"},
                          {"UBASPRING", "UBA spring", "UBA-SPRING", "BOTH", 2, "SECT", "CountryPrefix", "N/A", 1, 1,
                           "2.0"},
                          {"UBAWINTER", "UBA winter", "UBA-WINTER", "BOTH", 3, "SECT", "CountryPrefix", "N/A", 1, 1,
                           "2.0"},
                      });
}

bool CUBAON::IsON(ContactFields& contact) { return contact.CountryPrefix() == kUbaBelgium; }

bool CUBAON::IsMeON() const { return Api().MyCountryPrefix() == kUbaBelgium; }

// Must stay in step with MultSqlString2 and Nummults, which draw the same line: a second
// multiplier exists for a Belgian station outside UBAON.
bool CUBAON::CountsCountries() const { return IsMeON() && !IsUBAON(); }

// In winter any contact is worth 3 points. In the other two contests one side has to be Belgian,
// otherwise the contact is worth 0.
int CUBAON::ComputePoints(Contact& contact) {
    if (IsUBAWINTER()) return 3;
    return IsMeON() || IsON(contact) ? 3 : 0;
}

// The multipliers are added before the product is taken: 90 points with 12 sections and 5
// countries give 90 * 17 = 1530.
ScoreValue CUBAON::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// Leaves m2 out where no countries count. This agrees with ComputeScore, which adds all the
// counts, because MultSqlString2 gives no condition in just those cases and the second count has
// nothing to collect.
QString CUBAON::ScoreSqlString() {
    return CountsCountries() ? QStringLiteral("(m1 + m2)  * TotalPoints as TotalScore")
                             : QStringLiteral("m1  * TotalPoints as TotalScore");
}

QString CUBAON::ScoreSummaryMultNames() {
    return CountsCountries() ? QStringLiteral("Sec, DXC") : QStringLiteral("Sec");
}

int CUBAON::Nummults() {
    if (IsUBAON()) return 1;
    if (IsUBASPRING() || IsUBAWINTER()) return IsMeON() ? 2 : 1;
    return 0;
}

int CUBAON::IsMultPer(int) { return TovoLoggerCommon::IsMultiModeContest() ? 3 : 1; }

QString CUBAON::MultSqlString(ContactFields& contact) {
    // The Belgian test is needed besides the empty one: in winter a foreign station's Sect is its
    // serial, which would otherwise count as a new section each time.
    if (!contact.Sect().isEmpty() && IsON(contact)) return Equals(QStringLiteral("Sect"), contact.Sect());
    return kExit;
}

QString CUBAON::MultSqlString2(ContactFields& contact) {
    if (IsUBAON()) return kExit;
    // Belgium itself is not a country multiplier; its stations count through their section.
    if (!IsON(contact) && IsMeON()) return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
    return kExit;
}

// Has to match the first refusal in QsoErrorString, or stations would be offered that cannot be
// logged.
bool CUBAON::IsWorkable(ContactFields& contact) { return IsUBAWINTER() || IsMeON() || IsON(contact); }

QString CUBAON::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CUBAON::RcvdExch(Contact& contact) { return contact.Sect(); }

QString CUBAON::QsoErrorString(Contact& contact) {
    const bool winter = IsUBAWINTER();
    const bool belgian = IsON(contact);
    if (!winter && !IsMeON() && !belgian) return QStringLiteral("Only ON stations allowed");
    // A Belgian station gives no serial in winter, so any number left in NR is reset. For the
    // others a zero is caught here: a foreign station's "000" in winter would pass the number test
    // at the end.
    if (winter && belgian)
        contact.SetNR(0);
    else if (IsNumber(contact.Sect()) && contact.Sect().toDouble() == 0)
        return QStringLiteral("Missing/Invalid qsonr!!");
    if (belgian) {
        if (contact.Sect().isEmpty()) return QStringLiteral("Empty section");
        // Only whether the lookup finds the section matters; Sect keeps the text it had.
        if (!Api().ValidateViaLookup(QStringLiteral("UBASECT"), contact.Sect()).isEmpty()) return QString();
        return QStringLiteral("Not a valid Section");
    }
    if (!winter) {
        // Outside winter a foreign station has no section. Clearing the field here keeps leftover
        // text out of the log and the printed lines.
        contact.SetSect(QString());
        return QString();
    }
    // What is left is a foreign station in winter, whose Sect must hold its serial.
    if (contact.Sect().isEmpty()) return QStringLiteral("Missing qsonr!!");
    if (IsNumber(contact.Sect())) return QString();
    return QStringLiteral("Invalid qsonr!!");
}

void CUBAON::SpacePressed(Contact& contact, bool isDupe, QLineEdit*, QLineEdit* sectionField, QLineEdit*,
                          QLineEdit*) {
    if (!sectionField) return;
    // The other branch is for a Belgian station working abroad in winter: there the section box
    // holds a serial, which is stored as a plain number, "007" as "7".
    if (IsON(contact) || !(IsUBAWINTER() && IsMeON())) {
        if (IsON(contact) && sectionField->text().isEmpty()) {
            const QString earlier = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Sect"));
            // A purely numeric earlier value looks like a serial rather than a section, so it is
            // offered again only for a dupe.
            if (isDupe || !IsNumber(earlier)) sectionField->setText(earlier);
        }
        contact.SetSect(sectionField->text());
    } else {
        contact.SetSect(QString::number(WholeVal(sectionField->text())));
    }
}

QString CUBAON::OwnSection() {
    const QString own = ExchangeLastWord(Api().ContestSentExch()).trimmed();
    return own.size() == 3 && own != QLatin1String("001") ? own : QStringLiteral("???");
}

QString CUBAON::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // An own station outside Belgium gets an empty section field of the same width, so the columns
    // after it keep their places.
    QString line = ContestPlugInAPI::CallPad(api.MyCall(), 13) + ContestPlugInAPI::StrPad(contact.SNT(), 4) +
                   UbaCabrilloSerial(contact.SentNR()) +
                   ContestPlugInAPI::StrPad(IsMeON() ? OwnSection() : QString(), 4) +
                   ContestPlugInAPI::CallPad(contact.CallSign(), 13) + ContestPlugInAPI::StrPad(contact.RCV(), 3);
    // Winter has no separate received serial: a foreign one stands in Sect and is written with the
    // next field.
    if (!IsUBAWINTER()) line += UbaCabrilloSerial(contact.NR());
    if (IsON(contact))
        line += QLatin1Char(' ') + ContestPlugInAPI::StrPad(contact.Sect(), 4);
    else
        line += ContestPlugInAPI::StrPadRightJustify(ZerosText(contact.Sect(), 3), 4);
    // Entries with several transmitters end the line with the one used: the networked computer's
    // number for multi-multi, the run number for multi-two. Other entries get nothing added.
    if (api.IsMultiMulti())
        line += QString::number(contact.ContactNetworkedCompNr());
    else if (api.IsMultiTwo())
        line += QString::number(contact.Run1Run2());
    return line;
}

QString CUBAON::GenericPrintStringHeader() {
    if (IsUBAWINTER())
        return QStringLiteral("Date     Time   Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd   Mult  Pts");
    if (IsMeON())
        return QStringLiteral(
            "Date     Time  Freq   Mode MyCall       RST  Snt  Sect Call            RST  Rcvd    Sect  Mult Pts");
    return QStringLiteral("Date     Time  Freq   Mode MyCall       RST  Snt  Call            RST  Rcvd   Sect  Mult  Pts");
}

QString CUBAON::GenericPrintString(Contact& contact) {
    const QDateTime ts = contact.Timestamp();
    QString line = ts.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ') + ts.toString(QStringLiteral("HHmm"));
    line += RightIn(QString::number(contact.Freq(), 'f', 1), 9);
    line += QLatin1Char(' ') + LeftIn(contact.Mode().left(3), 3);
    // A call longer than its column is written whole.
    line += QLatin1Char(' ') + LeftIn(gStation->MyCall(), 12);
    line += RightIn(contact.SNT().left(3), 4);
    line += UbaSerial(contact.SentNR());
    if (IsMeON()) line += QStringLiteral("  ") + LeftIn(OwnSection(), 3);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    if (!IsUBAWINTER()) line += RightIn(Zeros(contact.NR(), 3), 6);
    line += QStringLiteral("  ") + RightIn(ZerosText(contact.Sect(), 3), 5);
    // Five blanks keep the points in their column when the contact brought no multiplier. A new
    // section is shown in preference to a new country, as there is room for one of them.
    QString mult = QStringLiteral("     ");
    if (contact.IsMultiplier1())
        mult = RightIn(ZerosText(contact.Sect(), 3), 5);
    else if (contact.IsMultiplier2() && !IsUBAON())
        mult = RightIn(contact.CountryPrefix(), 5);
    line += QStringLiteral("  ") + mult;
    line += QStringLiteral("  ") + QString::number(contact.Points());
    return line;
}

QString CUBAON::DefaultContestExchange(ContestInstance& log) {
    if (!IsMeON()) return QStringLiteral("001");
    // File > New asks for the log type chosen there, before it is the current contest.
    return log.ContestName() == QLatin1String("UBAWINTER") ? QStringLiteral("Section") : QStringLiteral("001 Section");
}

QString CUBAON::FrameText(Contact&) {
    return IsUBAWINTER() ? QStringLiteral("Snt      Nr        Rcv       Nr/Sect")
                         : QStringLiteral("Snt      Nr        Rcv       Nr   Section");
}

void CUBAON::EntryWindowInfo(LogItems& items) {
    // In winter one box takes either a section or a serial, so RcvNrText is not needed; a Belgian
    // station sends only its section then and needs no sent-number box either.
    if (IsUBAWINTER())
        AddColumns(items, IsMeON() ? QStringLiteral("SNTText 500, RCVText 500, SectionText 700")
                                   : QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, SectionText 700"));
    else
        AddColumns(items,
                   QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, SectionText 700"));
}

void CUBAON::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    if (TovoLoggerCommon::IsMultiModeContest()) AddColumns(items, QStringLiteral("Mode 500"));
    AddColumns(items, QStringLiteral("SNT 500, SentNR 500, RCV 500, NR 500, Sect 500, IsMultiplier1 400"));
    // UBAON has no second multiplier, so its log goes without the two columns that would show one.
    if (!IsUBAON()) AddColumns(items, QStringLiteral("CountryPrefix 500, IsMultiplier2 400"));
    AddColumns(items, QStringLiteral("Points 500"));
}
