/*
 * Rules for two VHF contests that share scoring by distance and one multiplier, the four-character
 * square, and differ in their log columns and print headers. ContestName tells them apart. The
 * work on locators is left to VhfLocator: it fills in the grid box, completes a short locator when
 * the contact is checked, scores the distance and builds the printed line. The square is kept in
 * the contact's Sect, which MultSqlString sets before it builds its condition.
 */
#include "contests/regional/c_vhf_cfo.h"

#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "contests/regional/vhf_locator.h"
#include "core/globals.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

void CVHFCFO::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"VHFCFO", "VHF CFO", "VHF-CFO", "BOTH", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                          {"VHFVESKCUP", "VHF VESK CUP", "VHF-VESKCUP", "BOTH", 2, "N/A", "N/A", "N/A", 1, 1, "2.0"},
                      });
}

// The name compared here must stay equal to the first text of the row in RegisterContests; if only
// one is changed, the contest loses its own columns and header.
bool CVHFCFO::IsVHFCFO() const { return ContestName() == QLatin1String("VHFCFO"); }
bool CVHFCFO::IsVHFVESKCUP() const { return ContestName() == QLatin1String("VHFVESKCUP"); }

int CVHFCFO::ComputePoints(Contact& contact) { return VhfLocator::CorePoints(contact, Api().MyGridSquare()); }

QString CVHFCFO::MultSqlString(ContactFields& object) {
    // The contact itself is changed: KP20AB leaves KP20 in Sect. A locator of another length
    // leaves Sect alone, and with Sect empty there is no multiplier to look for.
    if (object.GridSquare().size() == 6) object.SetSect(object.GridSquare().left(4));
    if (object.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), object.Sect());
}

// The first five characters of the stored exchange give way to the current serial number. With
// 59001 KP20AB stored and serial 12 the result is 012 KP20AB; the blank comes from the stored
// text, as none is added here. A stored text of five characters or fewer leaves the number alone.
QString CVHFCFO::SentExch(Contact& contact) { return Zeros(contact.SentNR(), 3) + Api().ContestSentExch().mid(5); }

QString CVHFCFO::RcvdExch(Contact& contact) { return Zeros(contact.NR(), 3) + QLatin1Char(' ') + contact.GridSquare(); }

void CVHFCFO::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit*, QLineEdit*, QLineEdit* gridField) {
    VhfLocator::PrefillGrid(contact, gridField, Api().MyGridSquare());
}

QString CVHFCFO::QsoErrorString(Contact& contact) {
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number!");
    // This may change the contact's locator, so it has to run before the locator is read and its
    // length tested.
    VhfLocator::CompleteShortGrid(contact, Api().MyGridSquare());
    QString grid = contact.GridSquare();
    if (grid.size() != 6) return QStringLiteral("6 character grid required!");
    if (!Api().IsValidGrid(grid, 6)) return QStringLiteral("Wrong format grid. Format = AA##AA");
    return QString();
}

void CVHFCFO::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 500, SntNrText 600, RCVText 500, RcvNrText 600, GridSquareText 1200"));
}

void CVHFCFO::LogInfo(LogItems& items) {
    if (IsVHFVESKCUP()) {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                         "GridSquare 1000, Sect 1000, IsMultiplier1 500, Points 600"));
    } else {
        AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, SentNR 500, RCV 500, NR 500, "
                                         "GridSquare 1000, MiscText 600, Points 600"));
    }
}

QString CVHFCFO::GenericPrintStringHeader() {
    // Any contest name other than the two registered ones gets an empty header.
    if (IsVHFCFO())
        return QStringLiteral("Date     Time    Freq     Mode MyCall        Snt Exchange    Call             Rcvd Exchange   "
                              "Pts Comment");
    if (IsVHFVESKCUP())
        return QStringLiteral("Date     Time    Freq     Mode MyCall         Rst Nr Grid    Call              RST Nr Grid     "
                              "Mult Pts Comment");
    return QString();
}

QString CVHFCFO::GenericPrintString(Contact& contact) {
    // Without a station object the line is still built, with an empty call and locator.
    const QString myCall = gStation ? gStation->MyCall() : QString();
    const QString ownGrid = gStation ? gStation->GridSquare() : QString();
    return VhfLocator::PrintLine(contact, myCall, ownGrid, {true, true});
}
