/*
 * Scores, checks and formats contacts of the NA QSO parties, in which stations exchange a name and
 * a location. SpacePressed proposes a location, and QsoErrorString then checks it and writes the
 * accepted form back into the contact's Sect. MultSqlString reads that Sect, so it should run on a
 * checked contact, or two spellings of one state could count apart. CabrilloString writes a
 * contact as columns, while SetSentExch and SetRcvdExch cut the exchange out of a QSO line again,
 * so widths must agree on both sides.
 */
#include "contests/regional/c_na_qso.h"

#include <QLineEdit>
#include <algorithm>

#include "contest/contest_plugin_api.h"
#include "core/call_sign.h"
#include "core/globals.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/contact_fields.h"
#include "station/station.h"

using namespace RulesKit;

namespace {

const QString kNaQsoStates = QStringLiteral("50S13P");
const QString kNaQsoContinent = QStringLiteral("NA");

// The countries whose stations send a state or province: the USA, Canada, Alaska and Hawaii.
bool NaQsoSendsState(const QString& prefix) {
    return prefix == kUSA || prefix == kCanada || prefix == QLatin1String("KL") || prefix == QLatin1String("KH6");
}

// The columns of the QSO line, counted from 1, and their widths.
struct NaQsoColumn {
    int first;
    int width;
};
// Covers name and location together: 10 for the name, a blank and 3 for the location make 14.
constexpr NaQsoColumn kNaQsoSent{47, 14};
// One blank parts neighbouring columns: the call fills 62 to 76, and the name starts at 78.
constexpr NaQsoColumn kNaQsoCall{62, 15};
constexpr NaQsoColumn kNaQsoName{78, 10};
constexpr NaQsoColumn kNaQsoLocation{89, 3};

constexpr NaQsoColumn kNaQsoOwnCall{31, 15};

// A call longer than its column is written whole and moves the columns after it right: by how
// much the call standing at that column overflows it.
int NaQsoOverflow(const QString& line, NaQsoColumn call, int shift) {
    // Columns count from 1 but mid counts from 0, hence the - 1. A 17-character call in a column
    // of 15 gives 2; a call that fits, or a line too short to reach the column, gives 0.
    const QString word = line.mid(call.first - 1 + shift).section(QLatin1Char(' '), 0, 0);
    return std::max(0, int(word.size()) - call.width);
}

QString NaQsoField(const QString& line, NaQsoColumn column, int shift) {
    return line.mid(column.first - 1 + shift, column.width);
}

}  // namespace

void CNaQso::RegisterContests(ContestPlugInAPI& api) {
    // The three rows differ only in their names and mode, so a rule changed for the parties as a
    // whole has to be changed in each.
    RegisterRows(api, {
                          {"NAQPCW", "NA QSO CW", "NAQP-CW", "CW", 2, "Sect", "NA", "N/A", 1, 1, "2.0"},
                          {"NAQPSSB", "NA QSO SSB", "NAQP-SSB", "SSB", 2, "Sect", "NA", "N/A", 1, 1, "2.0"},
                          {"NAQPRTTY", "NA QSO RTTY", "NAQP-RTTY", "RTTY", 2, "Sect", "NA", "N/A", 1, 1, "2.0"},
                      });
}

int CNaQso::ComputePoints(Contact&) { return Api().ContestPointsPerContact(); }

ScoreValue CNaQso::ComputeScore(int points, int mult1, int mult2, int mult3) {
    // The points are converted first, so the product is formed as ScoreValue and not as int. With
    // 400 points and multipliers of 30, 5 and 0 the score is 400 * 35 = 14000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2) + ScoreValue(mult3));
}

bool CNaQso::IsWorkable(ContactFields& contact) {
    // A North American station may work everyone; a station elsewhere may work only North America.
    return Api().MyContinent() == kNaQsoContinent || ContinentOf(contact) == kNaQsoContinent;
}

QString CNaQso::MultSqlString(ContactFields& contact) {
    const QString sect = contact.Sect();
    if (sect.isEmpty()) return kExit;
    const QString prefix = contact.CountryPrefix();
    // This test and the opposite one in MultSqlString2 keep the two kinds apart, so a contact
    // counts as a state or as a country, never both.
    if (!NaQsoSendsState(prefix)) return kExit;
    const QString condition = RegionEquals(QStringLiteral("Sect"), sect, contact);
    // kExit is passed on bare: with a blank added it would no longer compare equal to the marker.
    return condition == kExit ? kExit : condition + QLatin1Char(' ');
}

QString CNaQso::MultSqlString2(ContactFields& contact) {
    const QString prefix = contact.CountryPrefix();
    if (ContinentOf(contact) != kNaQsoContinent || NaQsoSendsState(prefix)) return kExit;
    return Equals(QStringLiteral("CountryPrefix"), prefix) + QLatin1Char(' ');
}

// Besides reporting an error, this changes Sect, so it is no mere query. A missing name returns
// before anything is changed.
QString CNaQso::QsoErrorString(Contact& contact) {
    if (contact.name().isEmpty()) return QStringLiteral("Missing/Invalid Name");
    // The lookup comes before the country test, so a known state or province is accepted whatever
    // the prefix, and its key replaces the text as typed.
    const QString key = Api().ValidateViaLookup(kNaQsoStates, contact.Sect());
    if (!key.isEmpty()) {
        contact.SetSect(key);
        return QString();
    }
    const QString prefix = contact.CountryPrefix();
    if (ContinentOf(contact) == kNaQsoContinent) {
        if (NaQsoSendsState(prefix)) return QStringLiteral("Missing/Invalid Section");
        // The other North American countries count by their prefix.
        contact.SetSect(prefix);
        return QString();
    }
    // Hawaii lies in Oceania, so the North American branch does not catch it, yet it still owes a
    // state.
    if (prefix == QLatin1String("KH6")) return QStringLiteral("Missing/Invalid Section");
    // Elsewhere the location is no multiplier, so text that failed the lookup is dropped.
    contact.SetSect(QString());
    return QString();
}

void CNaQso::SpacePressed(Contact& contact, bool, QLineEdit*, QLineEdit* sectionField, QLineEdit*, QLineEdit*) {
    if (!sectionField) return;
    const QString prefix = contact.CountryPrefix();
    // A US call does not tell the state, as holders keep their calls when they move, so nothing is
    // proposed.
    if (prefix == kUSA) return;
    if (prefix == kCanada) {
        const QString district = TovoLoggerCommon::CanadianPrefix(TovoLoggerCommon::WPXPrefix(contact.CallSign()));
        // setText replaces what was typed, whereas FillIfEmpty further down is for an empty field.
        // A district without a match in the lookup leaves the field blank.
        sectionField->setText(Api().ValidateViaLookup(kNaQsoStates, district));
    } else if (prefix == QLatin1String("KL")) {
        sectionField->setText(QStringLiteral("AK"));
    } else if (prefix == QLatin1String("KH6") || prefix == QLatin1String("HI")) {
        sectionField->setText(QStringLiteral("HI"));
    } else if (ContinentOf(contact) == kNaQsoContinent) {
        FillIfEmpty(sectionField, prefix);
    }
}

QString CNaQso::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CNaQso::RcvdExch(Contact& contact) { return contact.name() + QLatin1Char(' ') + contact.Sect(); }

QString CNaQso::SetSentExch(const QString& text) {
    return NaQsoField(text, kNaQsoSent, NaQsoOverflow(text, kNaQsoOwnCall, 0));
}

void CNaQso::SetRcvdExch(const QString& text, Contact& contact) {
    // Shifts add up from left to right: the own call moves everything after it, the other call
    // only the name and location. If the own call is 2 too long and the other 1, the call is read
    // from column 64, 16 wide, and the name from 81.
    const int afterOwn = NaQsoOverflow(text, kNaQsoOwnCall, 0);
    const int afterCall = afterOwn + NaQsoOverflow(text, kNaQsoCall, afterOwn);
    contact.SetCallSign(NaQsoField(text, {kNaQsoCall.first, kNaQsoCall.width + afterCall - afterOwn}, afterOwn).trimmed());
    contact.Setname(NaQsoField(text, kNaQsoName, afterCall).trimmed());
    contact.SetSect(NaQsoField(text, kNaQsoLocation, afterCall).trimmed());
}

QString CNaQso::CabrilloString(Contact& contact) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    QString text = ContestPlugInAPI::CallPad(api.MyCall(), 15) +
                   ContestPlugInAPI::StrPad(TovoLoggerCommon::TextBefore(sent, QStringLiteral(" ")), 10) +
                   ContestPlugInAPI::StrPad(TovoLoggerCommon::TextFromLast(sent, QStringLiteral(" ")), 3) +
                   ContestPlugInAPI::CallPad(contact.CallSign(), kNaQsoCall.width) +
                   ContestPlugInAPI::StrPad(contact.name(), kNaQsoName.width) +
                   ContestPlugInAPI::StrPad(contact.Sect(), kNaQsoLocation.width);
    // Only these two categories end the line with a transmitter number, taken from the networked
    // computer or from the run value.
    const QString category = api.OperatorCategory();
    if (category == QLatin1String("MULTI-MULTI"))
        text += VB::NumberText(contact.ContactNetworkedCompNr());
    else if (category == QLatin1String("MULTI-TWO"))
        text += QString::number(contact.Run1Run2());
    return text;
}

QString CNaQso::DefaultContestExchange(ContestInstance&) {
    // gStation may be null, which counts as an empty name and state and leads to the placeholder
    // text. A station named Tom Smith in OH gets "Tom OH".
    const QString name = gStation ? gStation->name() : QString();
    const QString state = gStation ? gStation->State().trimmed() : QString();
    const QString first = TovoLoggerCommon::TextBefore(name, QStringLiteral(" ")).trimmed();
    if (first.isEmpty() && state.isEmpty()) return QStringLiteral("NoName NoState");
    return first + QLatin1Char(' ') + state;
}

void CNaQso::EntryWindowInfo(LogItems& items) { AddColumns(items, QStringLiteral("NameText 1200, SectionText 615")); }

void CNaQso::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, Name 1200, Sect 500, IsMultiplier1 500, "
                                     "IsMultiplier2 500"));
}
