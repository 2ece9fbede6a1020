/*
 * Rules for four VHF contests in one class, told apart by ContestName, with VhfLocator doing the
 * work on locators and distances. Two of them have no multiplier; Helvetia 26 counts the canton in
 * Sect, and the NAC counts the square, which the code writes into Sect itself. In the NAC a filled
 * Sect also marks the contact as a new square, so MultSqlString and ComputePoints both clear it
 * when the square is not new. MultSqlString can be entered a second time while it asks the log,
 * and m_judgingSquare marks that inner call.
 */
#include "contests/regional/c_vhf_reg1.h"

#include <QStringList>

#include "contest/contest_plugin_api.h"
#include "contests/regional/vhf_locator.h"
#include "core/grid_square.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "logdb/dupe_mult_queries.h"

using namespace RulesKit;

void CVHFREG1::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"VHFREG1", "VHF Region 1", "VHF-REG-1", "BOTH", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"VHFHGOB", "VHF HB OB", "VHF-HB-OB", "BOTH", 3, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"VHFNAC", "NAC", "NAC", "BOTH", 2, "SECT", "N/A", "N/A", 1, 1, "2.0"},
                          {"VHFHELV26", "VHF Helvetia 26", "VHF-HELVETIA-26", "BOTH", 2, "Sect", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

QString CVHFREG1::OwnGrid() const { return Api().MyGridSquare(); }

QString CVHFREG1::BigGrid(const QString& countryPrefix) const { return VhfLocator::BigGrid(countryPrefix, OwnGrid()); }

bool CVHFREG1::CheckCountryBigGrid(const QString& field, const QString& countryPrefix) const {
    return VhfLocator::CheckCountryBigGrid(field, countryPrefix);
}

const QStringList& CVHFREG1::WorkableNonEuropeanCountries() {
    // The list is built at the first call and kept until the program ends, so the returned
    // reference stays valid. The entries are compared whole with the contact's country prefix.
    static const QStringList list = {"EK", "A9", "ZC4", "4L", "YI", "4X", "JY", "9K", "OD",
                                     "JT", "A7", "UN",  "A4", "YK", "EY", "TA", "EZ", "A6"};
    return list;
}

QString CVHFREG1::MultWindowType() const { return IsVHFHELV() ? QStringLiteral("HELVETIA") : QString(); }

QString CVHFREG1::SectionADIFName() { return IsVHFHELV() ? QStringLiteral("COMMENT") : QStringLiteral("GRID"); }

bool CVHFREG1::IsWorkable(ContactFields& contact) {
    // Only VHF Region 1 limits who may be worked. Europe and Africa pass by continent and the rest
    // by the list: 4X passes, JA does not.
    if (ContestName() != QLatin1String("VHFREG1")) return true;
    const QString continent = ContinentOf(contact);
    if (continent == QLatin1String("EU") || continent == QLatin1String("AF")) return true;
    return WorkableNonEuropeanCountries().contains(contact.CountryPrefix());
}

QDateTime CVHFREG1::StartOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666); }
QDateTime CVHFREG1::EndOfContest(const QDateTime& date) { return FridayBefore(date, 0.9166666666666666 + 1.75); }

int CVHFREG1::ComputePoints(Contact& contact) {
    // The length is taken before CorePoints receives the contact, so the test below judges the
    // locator as it was on entry.
    const int length = int(contact.GridSquare().size());
    const int points = VhfLocator::CorePoints(contact, OwnGrid());
    // With a locator of another length the method ends here and Sect keeps its value. Past this
    // point the contact's multiplier flag must already be set, because it decides whether the
    // NAC's square stays.
    if (length != 4 && length != 6) return points;
    // Only a new square keeps its four characters in Sect, where the printed line and the later
    // contacts look for it.
    if (IsNAC() && !contact.IsMult()) contact.SetSect(QString());
    return points;
}

QString CVHFREG1::MultSqlString(ContactFields& contact) {
    if (IsNAC()) {
        const QString grid = contact.GridSquare();
        // JO65AB sets Sect to JO65. This happens at every call, so a square cleared earlier comes
        // back from the full locator and is judged again below.
        if (grid.size() == 6) contact.SetSect(grid.left(4));
        if (contact.Sect().isEmpty()) return kExit;
        // The condition is built before the test below may empty Sect, so the caller still gets
        // the one that names the square.
        const QString condition = Equals(QStringLiteral("Sect"), contact.Sect());
        // The logged row's own multiplier test runs after the points and would put the square
        // back into every row: only a new square may keep it, as the EDI file marks a row with
        // a square in Sect as a new one.
        if (!m_judgingSquare && !IsSpot(contact)) {
            // IsMultiplier needs this method's condition for the same contact. The flag makes that
            // inner call return the condition straight away; without it the test would start
            // itself again without end.
            m_judgingSquare = true;
            const bool isNew = DBInterface::IsMultiplier(contact);
            m_judgingSquare = false;
            // A square already in the log is taken out of the contact, while the condition
            // returned still asks for it.
            if (!isNew) contact.SetSect(QString());
        }
        return condition;
    }
    if (IsVHFHELV()) {
        // Only Swiss stations carry a canton that counts; a text in Sect from another country is
        // not looked up.
        if (contact.Sect().isEmpty() || contact.CountryPrefix() != QLatin1String("HB")) return kExit;
        return Equals(QStringLiteral("Sect"), contact.Sect());
    }
    return kExit;
}

QString CVHFREG1::QsoErrorString(Contact& contact) {
    // The NAC exchange has no serial number, so a zero is an error only in the other three
    // contests.
    if (!IsNAC() && contact.NR() == 0) return QStringLiteral("Missing Serial Number!");
    // A short locator is completed in the contact first, because the checks that follow read it
    // from there.
    VhfLocator::CompleteShortGrid(contact, OwnGrid());
    QString grid = contact.GridSquare();
    if (grid.size() != 6) return QStringLiteral("6 character grid required!");
    QString message;
    if (!TovoLoggerCommon::IsValidGridSquare(grid, 6)) message = QStringLiteral("Wrong format grid. Format = AA##AA");
    // The canton is checked last and its message replaces the one about the locator: with both
    // wrong, only the canton is reported. An empty answer from the lookup counts as an invalid
    // canton.
    if (IsVHFHELV() && contact.CountryPrefix() == QLatin1String("HB") &&
        Api().ValidateViaLookup(QStringLiteral("HELVETIA"), contact.Sect()).isEmpty())
        message = QStringLiteral("Missing/Invalid canton!!");
    return message;
}

void CVHFREG1::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit* gridField) {
    VhfLocator::PrefillGrid(contact, gridField, OwnGrid());
}

QString CVHFREG1::SentExch(Contact& contact) {
    // With the default exchange 001 nothing is left after the fifth character, so serial 12 gives
    // just 012. A longer stored text adds what follows those five characters.
    return Zeros(contact.SentNR(), 3) + Api().ContestSentExch().mid(5);
}

QString CVHFREG1::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3) + QLatin1Char(' ') + contact.GridSquare(); }

// The labels stand over the boxes that EntryWindowInfo creates, so both must name the same fields
// in the same order. The NAC drops the two number fields, and Helvetia 26 adds the canton at the
// end.
QString CVHFREG1::FrameText(Contact&) {
    if (IsNAC()) return QStringLiteral("Snt      Rcv     Grid");
    if (IsVHFHELV()) return QStringLiteral("Snt      SntNR     Rcv     RcvNR      Grid               Canton");
    return QStringLiteral("Snt    SntNR    Rcv   RcvNR     Grid");
}

void CVHFREG1::EntryWindowInfo(LogItems& items) {
    if (IsNAC())
        AddColumns(items, QStringLiteral("SNTText 600, RCVText 600, GridSquareText 1400"));
    else if (IsVHFHELV())
        AddColumns(items, QStringLiteral("SNTText 420, SntNrText 500, RCVText 420, RcvNrText 500, GridSquareText 800, "
                                         "SectionText 400"));
    else
        AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, GridSquareText 1200"));
}

void CVHFREG1::LogInfo(LogItems& items) {
    // The NAC leaves out both serial numbers. It shares the Sect and multiplier columns with
    // Helvetia 26; there Sect holds the canton, here the square.
    if (IsNAC())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, GridSquare 1000, Sect 1000, "
                                         "IsMultiplier1 500, MiscText 600, Points 600"));
    else if (IsVHFHELV())
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                         "GridSquare 1000, Sect 1000, IsMultiplier1 500, MiscText 600, Points 600"));
    else
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                         "GridSquare 1000, MiscText 600, Points 600"));
}

ScoreValue CVHFREG1::ComputeScore(int points, int mult1, int, int) {
    // With 5000 points and 8 multipliers Helvetia 26 gives 40000, the NAC 5000 + 500 * 8 = 9000
    // and the other two 5000. Without a multiplier Helvetia 26 scores 0, while the NAC keeps its
    // points.
    if (IsVHFHELV()) return ScoreValue(points) * ScoreValue(mult1);
    if (IsNAC()) return ScoreValue(points) + 500 * ScoreValue(mult1);
    return points;
}

// The same three cases as in ComputeScore, written for the database; a change to one formula has
// to be made in both, or the two totals differ.
QString CVHFREG1::ScoreSqlString() {
    if (IsVHFHELV()) return QStringLiteral("m1 * TotalPoints as TotalScore");
    if (IsNAC()) return QStringLiteral("m1 * 500 + TotalPoints as TotalScore");
    return QStringLiteral("TotalPoints as TotalScore");
}

QString CVHFREG1::ScoreSummaryMultNames() { return IsVHFHELV() ? QStringLiteral("Can") : QString(); }

QString CVHFREG1::GenericPrintStringHeader() {
    // The header follows the flags that GenericPrintString passes: serial number columns are
    // missing in the NAC, and a Mult column appears in the NAC and Helvetia 26.
    if (IsNAC())
        return QStringLiteral("Date     Time    Freq     Mode MyCall        Exch        Call             Exch        Mult  Pts Comment");
    if (IsVHFHELV())
        return QStringLiteral("Date     Time    Freq     Mode MyCall         Rst Nr Grid    Call              RST Nr Grid     Mult Pts Comment");
    return QStringLiteral("Date     Time    Freq     Mode MyCall        Snt Exchange    Call             Rcvd Exchange   Pts Comment");
}

QString CVHFREG1::GenericPrintString(Contact& contact) {
    // The first flag is off for the NAC, which has no serial numbers; the second is on for the two
    // contests that count a multiplier.
    return VhfLocator::PrintLine(contact, Api().MyCall(), OwnGrid(), {!IsNAC(), IsNAC() || IsVHFHELV()});
}
