/*
 * Scores, checks and prints contacts that exchange a serial number and a four-character grid, for
 * a CW, a phone and a digital log. The first two characters of the grid travel in the contact's
 * Sect: ComputePoints writes them there and MultSqlString asks the session for them. The digital
 * log, told by IsDigi(), drops the country limits and gains a test against working a station twice
 * running on one band.
 */
#include "contests/regional/c_rfc.h"

#include <QLineEdit>
#include <cmath>

#include "contest/contest_instance.h"
#include "contest/contest_plugin_api.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

// A serial right-aligned in four characters: " 999", "1000".
QString RfcSerial(int nr) { return nr < 1000 ? QLatin1Char(' ') + Zeros(nr, 3) : Zeros(nr, 4); }

}  // namespace

void CRFC::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"RFCCW", "RFC CW", "RFC-CW", "CW", 2, "Sect", "N/A", "N/A", 2, 1, "3.0"},
                          {"RFCSSB", "RFC SSB", "RFC-SSB", "SSB", 2, "Sect", "N/A", "N/A", 2, 1, "3.0"},
                          {"RFCDIGI", "RFC DIGI", "RFC-DIGI", "BOTH", 3, "Sect", "N/A", "N/A", 2, 1, "3.0"},
                      });
}

const QStringList& CRFC::Countries() {
    static const QStringList countries = {"4J", "ES", "LY", "YL", "EK", "ER", "EU", "EY",
                                          "EX", "EZ", "UA", "UA2", "UA9", "UK", "UN", "UR"};
    return countries;
}

bool CRFC::IsCISESLYYL(ContactFields& contact) const { return Countries().contains(contact.CountryPrefix()); }

bool CRFC::IsMeCISESLYYL() const { return Countries().contains(Api().MyCountryPrefix()); }

bool CRFC::IsWorkable(ContactFields& contact) { return IsDigi() || IsCISESLYYL(contact); }

QString CRFC::DefaultContestExchange(ContestInstance&) { return QStringLiteral("001 ") + Api().MyGridSquare().left(4); }

QString CRFC::SentExch(Contact& contact) {
    const auto log = gStation ? gStation->CurrentContestInstance() : nullptr;
    const QString sent = log ? log->SentExchange().trimmed() : QString();
    return sent.left(3) + Zeros(contact.SentNR(), 3);
}

QString CRFC::RcvdExch(Contact& contact) { return contact.Sect() + Zeros(contact.NR(), 3); }

void CRFC::SetRcvdExch(const QString& text, Contact& contact) { contact.SetSect(text); }

QString CRFC::MultSqlString(ContactFields& object) {
    // An object of another kind than Contact has its field cut from the grid and stored in Sect on
    // the way: KO85 gives KO. Without a grid the answer is an empty text, not the kExit a contact
    // gets.
    if (object.FieldsKind() != ContactFields::Kind::Contact) {
        const QString field = object.GridSquare().left(2);
        if (field.isEmpty()) return QString();
        object.SetSect(field);
        return InSession(Equals(QStringLiteral("Sect"), field), object);
    }
    // The grid is not read for a contact, so ComputePoints or SetRcvdExch must have filled Sect
    // before.
    if (object.Sect().isEmpty()) return kExit;
    return InSession(Equals(QStringLiteral("Sect"), object.Sect()), object);
}

int CRFC::DistancePoints(int km, bool north) {
    // The rising distance bands; north of 66 degrees each is worth 1.1 times as much, rounded.
    static const struct {
        // The limit itself belongs to the band below: 1000 km scores 31, 1001 km scores 35.
        int aboveKm;
        int points;
        // Stored, not computed: 35 times 1.1 is 38.5 and stands here as 38, which rounding halves
        // up would turn into 39.
        int northPoints;
    } bands[] = {{7000, 62, 68}, {6000, 57, 63}, {5000, 52, 57}, {4000, 47, 52},
                 {3000, 42, 46}, {2000, 38, 42}, {1000, 35, 38}, {-1, 31, 34}};
    // The rows must stay in falling order, as the first limit passed ends the search. The last
    // limit, -1, takes in 0 km.
    for (const auto& band : bands)
        if (km > band.aboveKm) return north ? band.northPoints : band.points;
    return 0;
}

int CRFC::ComputePoints(Contact& contact) {
    const QString grid = contact.GridSquare();
    // Written before the length test, so a grid of another length still sets Sect though it earns
    // no distance points.
    contact.SetSect(grid.left(2));
    int points = 0;
    if (grid.size() == 4) {
        // Adding 0.5 before the floor rounds to the nearest km: 1000.5 becomes 1001 and moves up a
        // band, 1000.4 stays at 1000.
        const int km = int(std::floor(contact.KMDistance(Api().MyGridSquare()) + 0.5));
        // The own latitude decides, not the worked station's; 66 itself or a missing station takes
        // the lower points.
        points = DistancePoints(km, gStation && gStation->Latitude() > 66);
    }
    if (contact.IsMult()) points += 100;
    return points;
}

QString CRFC::QsoErrorString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    if (!IsDigi() && !IsMeCISESLYYL())
        return QStringLiteral("Only CIS/ES/YL/LY stations can participate in this contest. But you are in ") +
               api.MyCountryPrefix();
    if (!IsWorkable(contact)) return QStringLiteral("Only CIS/ES/YL/LY stations allowed.");
    QString grid = contact.GridSquare();
    if (grid.size() != 4) return QStringLiteral("4 character grid required!");
    if (!api.IsValidGrid(grid, 4)) return QStringLiteral("Grid range is: AA00 - RR99");
    if (contact.NR() == 0) return QStringLiteral("Missing Serial Number");
    if (IsDigi()) {
        // The station of the contact just before, on the same band in another mode.
        const QString lastSent = api.LogGetColumn(contact.CallSign(), QStringLiteral("SentNR"));
        const QString lastFreq = api.LogGetColumn(contact.CallSign(), QStringLiteral("Freq"));
        // Serials one apart mean that no other contact came between: with 41 sent to this station
        // last, contact 42 on the same band is refused and 43 passes. A dupe is not reported here.
        if (!lastSent.isEmpty() && WholeVal(lastSent) == contact.SentNR() - 1 &&
            TovoLoggerCommon::BandFromFreq(VB::Val(lastFreq)) == contact.Band() && !contact.IsDupe())
            return QStringLiteral("Not allowed - you just worked this stn on same band/other mode.");
    }
    return QString();
}

// Both serials go through RfcSerial, so the columns after them keep their place when a serial
// grows from 999 to 1000.
QString CRFC::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    return ContestPlugInAPI::CallPad(api.MyCall(), 13) + RfcSerial(contact.SentNR()) + QStringLiteral("  ") +
           api.MyGridSquare().left(4) + QLatin1Char(' ') + ContestPlugInAPI::CallPad(contact.CallSign(), 14) +
           RfcSerial(contact.NR()) + QStringLiteral("  ") + contact.GridSquare().left(4);
}

void CRFC::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SntNrText 700, RcvNrText 800, GridSquareText 1000"));
    SetUpSessions(QStringLiteral("1500"), Hhmm{1500});
}

void CRFC::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    if (IsDigi()) AddColumns(items, QStringLiteral("Mode 600"));
    AddColumns(items, QStringLiteral("SentNR 600, GridSquare 800, IsMultiplier1 400, NR 600, Points 700"));
}
