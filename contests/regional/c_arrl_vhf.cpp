/*
 * Scores, checks and formats the contacts of five VHF and UHF contests with one set of rules.
 * RegisterContests names the contests, and the methods for start, end and points branch on
 * ContestName() to tell them apart; the other methods treat them alike. QsoErrorString accepts a
 * grid of four or six characters, while the dupe and multiplier conditions look at the first four,
 * so a longer locator counts as its square. In rover mode the log columns and the Cabrillo line
 * also draw on the location stored with each contact.
 */
#include "contests/regional/c_arrl_vhf.h"

#include "contest/contest_plugin_api.h"
#include "contest/log_items.h"
#include "core/call_checks.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"

using namespace RulesKit;

namespace {

// The four-character square of a grid as typed or spotted.
QString ArrlVhfSquare(const QString& grid) { return grid.left(4); }

// A locator's letters run A-R in its field and A-X in its subsquare: "ZZ99" is no place on
// earth, and counting it would make a multiplier of a typing error.
bool ArrlVhfIsLetterAt(const QString& grid, int i, char16_t last) {
    // grid[i] below must lie inside the text, whereas mid() tolerates a position past the end.
    // QsoErrorString ensures this by testing the length before it asks for a letter.
    if (!TovoLoggerCommon::IsLetter(grid.mid(i, 1))) return false;
    // Upper-casing first lets a grid typed as "fn31" pass like "FN31".
    const char16_t c = grid[i].toUpper().unicode();
    return c >= u'A' && c <= last;
}

bool ArrlVhfIsDigitAt(const QString& grid, int i) { return IsNumber(grid.mid(i, 1)); }

// What is wrong with the letter pair at i ("" when both are letters from A to last): a pair
// of letters past the last says how far the letters run, since "must be alpha" of ZZ would
// leave the operator puzzling over two letters.
QString ArrlVhfLetterPairError(const QString& grid, int i, char16_t last, const QString& which) {
    if (ArrlVhfIsLetterAt(grid, i, last) && ArrlVhfIsLetterAt(grid, i + 1, last)) return QString();
    // With i = 0 and last = R, "ZZ" gets the message with the range, "Z9" the plain one and "FN"
    // none.
    if (TovoLoggerCommon::IsLetter(grid.mid(i, 1)) && TovoLoggerCommon::IsLetter(grid.mid(i + 1, 1)))
        return which + QStringLiteral(" 2 chars of grid must be letters A to ") + QChar(last);
    return which + QStringLiteral(" 2 chars of grid must be alpha");
}

}  // namespace

void CARRLVHF::RegisterContests(ContestPlugInAPI& api) {
    // The first string of a row is the name the methods below compare with ContestName(). A
    // contest added here without a branch of its own starts at 18:00, lasts 33 hours and scores 0
    // points.
    RegisterRows(api, {
                          {"ARRLVHFJAN", "ARRL VHF Jan", "ARRL-VHF-JAN", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "3.0"},
                          {"ARRLVHFJUN", "ARRL VHF Jun", "ARRL-VHF-JUN", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "3.0"},
                          {"ARRLVHFSEP", "ARRL VHF Sep", "ARRL-VHF-SEP", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "3.0"},
                          {"CQWWVHF", "CQ WW VHF", "CQ-VHF", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "3.0"},
                          {"ARRLUHFAUG", "ARRL UHF Aug", "ARRL-UHF-AUG", "BOTH", 2, "GridSquare", "N/A", "N/A", 1, 1, "3.0"},
                      });
}

QDateTime CARRLVHF::StartOfContest(const QDateTime& date) {
    const int hour = ContestName() == QLatin1String("ARRLVHFJAN") ? 19 : 18;
    return WeekendStart(date).addSecs(hour * 3600);
}

// The length is counted from StartOfContest, so a change of the start moves the end too. January
// runs from Saturday 19:00 to Monday 03:59, June and September from 18:00 to Monday 03:00, CQ WW
// VHF to Sunday 21:00 and the UHF contest to Sunday 18:00.
QDateTime CARRLVHF::EndOfContest(const QDateTime& date) {
    const QString name = ContestName();
    const QDateTime start = StartOfContest(date);
    if (name == QLatin1String("CQWWVHF")) return start.addSecs(27 * 3600);
    if (name == QLatin1String("ARRLUHFAUG")) return start.addSecs(24 * 3600);
    if (name == QLatin1String("ARRLVHFJAN")) return start.addSecs(32 * 3600 + 59 * 60);
    return start.addSecs(33 * 3600);
}

// Looks the frequency up in the contest's own table of kHz ranges, each row being low end, high
// end and points. A contact on 144200 is worth 1 point in June and 2 in CQ WW VHF; one on 1296100
// is worth 3 in June, 4 in January and 6 in the UHF contest.
int CARRLVHF::ComputePoints(Contact& contact) {
    const QString name = ContestName();
    const double kHz = contact.Freq();
    if (kHz < 0) return 0;
    if (name == QLatin1String("CQWWVHF")) return PointsFromBandTable(kHz, {{50000, 53999.99, 1}, {144000, 147999.99, 2}});
    if (name == QLatin1String("ARRLVHFJUN") || name == QLatin1String("ARRLVHFSEP"))
        return PointsFromBandTable(kHz, {{0, 221999.99, 1}, {222000, 901999.99, 2}, {902000, 2299999.99, 3}, {2299999.99, 1e300, 4}});
    if (name == QLatin1String("ARRLVHFJAN"))
        return PointsFromBandTable(kHz, {{0, 221999.99, 1}, {222000, 901999.99, 2}, {902000, 2299999.99, 4}, {2299999.99, 1e300, 8}});
    if (name == QLatin1String("ARRLUHFAUG"))
        return PointsFromBandTable(kHz, {{222000, 449999.99, 3}, {902000, 1299999.99, 6}, {2299999.99, 100000000, 12}});
    return 0;
}

// Each count becomes a ScoreValue before the arithmetic, so sum and product are not formed in int.
// 200 points with 45 grids give 9000.
ScoreValue CARRLVHF::ComputeScore(int points, int mult1, int mult2, int mult3) {
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

// Matching on the start of the field makes a logged "FN31PR" count for "FN31", so two subsquares
// of one square are a single multiplier.
QString CARRLVHF::MultSqlString(ContactFields& object) {
    return StartsWith(QStringLiteral("GridSquare"), ArrlVhfSquare(object.GridSquare()));
}

// Narrows the dupe search to the same square: a call logged from FN31 is no dupe when it turns up
// in FN32. The text opens with " and " because it continues a condition, and objects of another
// kind than Contact add nothing to it.
QString CARRLVHF::DupeSqlString(ContactFields& object) {
    if (object.FieldsKind() != ContactFields::Kind::Contact) return QString();
    return QStringLiteral(" and ") + Equals(QStringLiteral("left(GridSquare,4)"), ArrlVhfSquare(object.GridSquare())) +
           QStringLiteral(" ");
}

QString CARRLVHF::QsoErrorString(Contact& contact) {
    const QString grid = contact.GridSquare();
    if (grid.size() != 4 && grid.size() != 6) return QStringLiteral("4 or 6 digit grid required!");
    // The checks run from left to right and a later fault replaces an earlier one, so one message
    // comes out. "ZZ9A" is reported for its digits, and a bad subsquare hides both other faults.
    QString message = ArrlVhfLetterPairError(grid, 0, u'R', QStringLiteral("1st"));
    if (!ArrlVhfIsDigitAt(grid, 2) || !ArrlVhfIsDigitAt(grid, 3))
        message = QStringLiteral("2nd 2 chars of grid must be numeric");
    if (grid.size() == 4) return message;
    const QString subsquare = ArrlVhfLetterPairError(grid, 4, u'X', QStringLiteral("last"));
    return subsquare.isEmpty() ? message : subsquare;
}

QString CARRLVHF::DefaultContestExchange(ContestInstance&) { return ArrlVhfSquare(Api().MyGridSquare()); }

QString CARRLVHF::SentExch(Contact&) { return ArrlVhfSquare(Api().ContestSentExch()); }

QString CARRLVHF::RcvdExch(Contact& contact) { return contact.GridSquare(); }

QString CARRLVHF::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    // A rover's own grid changes during the contest, so it is read from the contact; the sent
    // exchange is one text for the whole log.
    const QString ownGrid = api.IsRoverMode() ? contact.RoverLocation() : ExchangeLastWord(ArrlVhfSquare(api.ContestSentExch()));
    return ContestPlugInAPI::CallPad(api.MyCall(), 17) + ContestPlugInAPI::StrPad(ownGrid, 6) +
           ContestPlugInAPI::CallPad(contact.CallSign(), 17) + ContestPlugInAPI::StrPad(contact.GridSquare(), 4);
}

void CARRLVHF::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 470, RCVText 470, GridSquareText 1100"));
}

void CARRLVHF::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900"));
    if (Api().IsRoverMode()) AddColumns(items, QStringLiteral("RoverLocation 800"));
    AddColumns(items, QStringLiteral("SNT 500, RCV 500, GridSquare 1000, Points 600, IsMultiplier1 400"));
}
