/*
 * Scores the CVA DX contests, with Brazilian states and countries as the multipliers. The received
 * exchange is kept in Exchange1 and the state in Sect; the state is looked up from the exchange,
 * or worked out from the call when Sect is empty. Club stations come from a text file in the data
 * folder and affect the checks, the points, the state multiplier and the proposed exchange.
 * Several methods write Sect into the contact, so the multiplier condition depends on what the
 * entry and checking steps left there.
 */
#include "contests/dx/c_cva_dx.h"

#include <QFileInfo>
#include <QHash>
#include <QLineEdit>

#include "contest/contest_plugin_api.h"
#include "core/globals.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "logdb/section_lists.h"
#include "platform/data_folder.h"
#include "station/station.h"

using namespace DxRules;

namespace {
const QString kCvaBrazil = QStringLiteral("PY");
const QString kCvaStates = QStringLiteral("BRASIL");

bool CvaIsBrazilian(const ContactFields& contact) { return contact.CountryPrefix() == kCvaBrazil; }

// The club file is read anew for each call that is not empty, so a changed file takes effect at
// the next check. The call is put in upper case to match the list.
bool CvaIsClubStation(const QString& call) { return !call.isEmpty() && CCVADX::ClubStations().contains(call.toUpper()); }

// The state of a PU call by the letter after its digit: ranges of letters, both ends included.
struct CvaLetterRange {
    char from;
    char to;
    const char* state;
};

QString CvaStateOfLetter(QChar letter, std::initializer_list<CvaLetterRange> ranges) {
    const ushort c = letter.unicode();
    // The first range that holds the letter wins. A letter in a gap, such as J for PU2, gives an
    // empty text, and so does a lower case letter.
    for (const CvaLetterRange& r : ranges)
        if (c >= ushort(r.from) && c <= ushort(r.to)) return QString::fromLatin1(r.state);
    return QString();
}
}  // namespace

void CCVADX::RegisterContests(ContestPlugInAPI& api) {
    RegisterRows(api, {
                          {"CVADXCW", "CVA DX CW", "CVA-DX-CW", "CW", 2, "Sect", "CountryPrefix", "N/A", 2, 2, "3.0"},
                          {"CVADXSSB", "CVA DX SSB", "CVA-DX-SSB", "SSB", 2, "Sect", "CountryPrefix", "N/A", 2, 2, "3.0"},
                      });
}

QStringList CCVADX::ClubStations() {
    const QString path = Platform::DataPath(kCvaClubStationsFile);
    QStringList calls;
    // Without the file no call counts as a club station.
    if (!QFileInfo::exists(path)) return calls;
    for (const QString& line : TovoLoggerCommon::ReadAnsiLines(path)) {
        // The first word of a line is the call: "ab1c some text" gives AB1C. Empty lines and lines
        // that start with an apostrophe are skipped.
        const QString call = VB::Trim(line).section(QLatin1Char(' '), 0, 0).toUpper();
        if (!call.isEmpty() && !call.startsWith(QLatin1Char('\''))) calls << call;
    }
    return calls;
}

QString CCVADX::GetPYStateFromCall(const ContactFields& contact) {
    const QString call = contact.CallSign();
    // Club stations come first and give CVA, whatever state their prefix stands for.
    if (CvaIsClubStation(call)) return QStringLiteral("CVA");
    if (!IsPlainHomeCall(call)) return QString();
    const QString prefix = contact.WPXPrefix();
    static const QHash<QString, QString> whole = {
        {"PP1", "ES"}, {"PP2", "GO"}, {"PP5", "SC"}, {"PP6", "SE"}, {"PP7", "AL"}, {"PP8", "AM"}, {"PQ2", "TO"},
        {"PQ8", "AP"}, {"PR7", "PB"}, {"PR8", "MA"}, {"PS7", "RN"}, {"PS8", "PI"}, {"PT2", "DF"}, {"PT7", "CE"},
        {"PT8", "AC"}, {"PT9", "MS"}, {"PY1", "RJ"}, {"PV8", "RR"}, {"PY2", "SP"}, {"PU3", "RS"}, {"PY3", "RS"},
        {"PU4", "MG"}, {"PY4", "MG"}, {"PY5", "PR"}, {"PY6", "BA"}, {"PY7", "PE"}, {"PY8", "PA"}, {"PY9", "MT"},
        {"PW8", "RO"}};
    // These prefixes belong to one state as a whole. PU3 and PU4 are among them, so the PU branch
    // below does not see those two.
    if (const auto it = whole.constFind(prefix); it != whole.constEnd()) return it.value();
    // The fourth character is read next, so a shorter call must stop here.
    if (call.size() <= 3) return QString();
    const QChar fourth = call.at(3);
    const QString three = prefix.left(3);
    // The other PU prefixes are shared, and the letter after the digit decides: a call that starts
    // with PU2A gives DF, PU2F gives GO and PU2K gives SP.
    if (prefix.left(2) == QLatin1String("PU")) {
        if (three == QLatin1String("PU1")) return CvaStateOfLetter(fourth, {{'A', 'I', "ES"}, {'J', 'Y', "RJ"}});
        if (three == QLatin1String("PU2"))
            return CvaStateOfLetter(fourth, {{'A', 'E', "DF"}, {'F', 'H', "GO"}, {'I', 'I', "TO"}, {'K', 'Y', "SP"}});
        if (three == QLatin1String("PU5")) return CvaStateOfLetter(fourth, {{'A', 'L', "SC"}, {'M', 'Y', "PR"}});
        if (three == QLatin1String("PU6")) return CvaStateOfLetter(fourth, {{'A', 'I', "SE"}, {'J', 'Y', "BA"}});
        if (three == QLatin1String("PU7"))
            return CvaStateOfLetter(fourth, {{'A', 'D', "AL"}, {'E', 'H', "PB"}, {'I', 'L', "RN"}, {'M', 'P', "CE"},
                                             {'R', 'Y', "PE"}});
        if (three == QLatin1String("PU8"))
            return CvaStateOfLetter(fourth, {{'A', 'C', "AM"}, {'D', 'F', "RO"}, {'G', 'I', "AP"}, {'J', 'L', "AC"},
                                             {'M', 'O', "MA"}, {'P', 'S', "PI"}, {'T', 'V', "RR"}, {'W', 'Y', "PA"}});
        if (three == QLatin1String("PU9")) return CvaStateOfLetter(fourth, {{'A', 'N', "MS"}, {'O', 'Y', "MT"}});
        if (three == QLatin1String("PU0")) return CvaStateOfLetter(fourth, {{'F', 'F', "PE"}});
        return QString();
    }
    if (three == QLatin1String("PY0")) return fourth == QLatin1Char('F') ? QStringLiteral("PE") : QStringLiteral("RN");
    return QString();
}

QString CCVADX::SentExch(Contact&) { return Api().ContestSentExch(); }

QString CCVADX::RcvdExch(Contact& contact) { return contact.Exchange1(); }

bool CCVADX::IsQsoNumbersByBand() { return Api().IsMultiMulti(); }

QString CCVADX::MultSqlString2(ContactFields& contact) {
    return Equals(QStringLiteral("CountryPrefix"), contact.CountryPrefix());
}

ScoreValue CCVADX::ComputeScore(int points, int mult1, int mult2, int) {
    // Each number is converted first, so the sum and the product are worked out in ScoreValue and
    // not in int. 1000 points with 20 states and 30 countries give 50000.
    return ScoreValue(points) * (ScoreValue(mult1) + ScoreValue(mult2));
}

QString CCVADX::SpecialInstructions() {
    return QStringLiteral("If your Sent Exchange was HQ, MIL, YL or TEEN make sure that CATEGORY-OVERLAY is in generated "
                          "log file and set to a proper name.");
}

QString CCVADX::DefaultContestExchange(ContestInstance&) {
    ContestPlugInAPI& api = Api();
    const QString sent = api.ContestSentExch();
    if (VB::Trim(sent).size() >= 5) return sent.left(4);
    return api.MyCountryPrefix() == kCvaBrazil ? api.MyState() : QStringLiteral("DX");
}

QString CCVADX::QsoErrorString(Contact& contact) {
    static const QStringList words = {"DX", "HQ", "MIL", "YL", "RB", "FD", "TEEN", "QRP", "CVA"};
    const QString exchange = contact.Exchange1();
    // These words pass for a station of any country. After them a Brazilian club station passes
    // with any exchange, and other Brazilian stations need a known state.
    if (words.contains(exchange)) return QString();
    if (!CvaIsBrazilian(contact)) return QStringLiteral("Missing/Invalid Exchange: CVA, DX, HQ, MIL, YL, TEEN, RB, FD or QRP !");
    if (CvaIsClubStation(contact.CallSign())) return QString();
    const QString key = Api().ValidateViaLookup(kCvaStates, exchange);
    if (key.isEmpty()) return QStringLiteral("Missing/Invalid Exchange: CVA or PY state !");
    // The key goes into both fields, so the state counted as a multiplier and the exchange in the
    // log agree.
    contact.SetSect(key);
    contact.SetExchange1(key);
    return QString();
}

void CCVADX::Exchange1Changed(Contact& contact, QLineEdit*) {
    // Sect follows the exchange when it changes. An unknown state leaves it empty, and
    // MultSqlString then tries the call.
    contact.SetSect(CvaIsBrazilian(contact) ? Api().ValidateViaLookup(kCvaStates, contact.Exchange1())
                                            : QStringLiteral("DX"));
}

void CCVADX::UpdateContactInfoFromContact(Contact& contact, QLineEdit* exchangeField) {
    if (exchangeField) exchangeField->setText(contact.Sect());
}

void CCVADX::SpacePressed(Contact& contact, bool, QLineEdit* exchangeField, QLineEdit*, QLineEdit*, QLineEdit*) {
    if (!exchangeField || !CvaIsBrazilian(contact) || !exchangeField->text().isEmpty()) return;
    // An exchange logged earlier goes before the state derived from the call.
    const QString logged = Api().LogGetColumn(contact.CallSign(), QStringLiteral("Exchange1"));
    exchangeField->setText(logged.isEmpty() ? GetPYStateFromCall(contact) : logged);
}

int CCVADX::ComputePoints(Contact& contact) {
    const QString exchange = contact.Exchange1();
    // The order decides: QRP gives 3 even for a club station, and a club station that sends HQ
    // gives 5 and not 10.
    if (exchange == QLatin1String("QRP")) return 3;
    if (QStringList{"HQ", "MIL", "RB", "FD"}.contains(exchange)) return 5;
    if (CvaIsClubStation(contact.CallSign())) return 10;
    // From outside Brazil, a Brazilian contact gives 3 and others 1, the own country included.
    if (Api().MyCountryPrefix() != kCvaBrazil) return CvaIsBrazilian(contact) ? 3 : 1;
    return Api().IsSameCountry(contact) ? 2 : 3;
}

QString CCVADX::MultSqlString(ContactFields& contact) {
    static const QStringList noState = {"DX", "HQ", "MIL", "RB", "FD", "TEEN", "QRP", "YL"};
    if (!CvaIsBrazilian(contact) || CvaIsClubStation(contact.CallSign())) return kExit;
    if (noState.contains(contact.Exchange1())) return kExit;
    // A missing state is taken from the call and kept in the contact; if none is found, no state
    // condition is made.
    if (contact.Sect().isEmpty() && contact.CallSign().size() >= 3) contact.SetSect(GetPYStateFromCall(contact));
    if (contact.Sect().isEmpty()) return kExit;
    return Equals(QStringLiteral("Sect"), contact.Sect());
}

void CCVADX::LogInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("TS 1500, Callsign 1200, Freq 900, SNT 500, RCV 500, Exchange1 500, "
                                     "IsMultiplier1 400, CountryPrefix 500, IsMultiplier2 400, Points 500"));
}

void CCVADX::EntryWindowInfo(LogItems& items) {
    AddColumns(items, QStringLiteral("SNTText 550, RCVText 550, Exchange1Text 700"));
}

QString CCVADX::GenericPrintString(Contact& contact) {
    QString line = ReportPrintHead(contact);
    line += QStringLiteral("  ") + LeftIn(VB::Trim(Api().ContestSentExch()), 5);
    line += QStringLiteral("  ") + LeftIn(contact.CallSign(), 15);
    line += RightIn(contact.RCV().left(3), 4);
    line += QStringLiteral("  ") + LeftIn(VB::Trim(contact.Exchange1()), 5);
    // Both multiplier cells take five places even when blank, so the points after them start in
    // the same column.
    line += QStringLiteral("  ") + (contact.IsMultiplier1() ? LeftIn(contact.Exchange1(), 5) : QString(5, QLatin1Char(' ')));
    line += QStringLiteral("  ") +
            (contact.IsMultiplier2() ? LeftIn(contact.CountryPrefix(), 5) : QString(5, QLatin1Char(' ')));
    line += QLatin1Char(' ') + QString::number(contact.Points());
    return line;
}
