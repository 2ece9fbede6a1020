/*
 * Holds, for each contest key listed, the bands and modes in which contacts count, and answers
 * questions about them. A caller gets a row from Find by contest key, then passes that same row to
 * BandsOf and ModesOf, which turn its short texts into bit masks. All rows are parsed together on
 * the first such question and kept by row address, so later questions are only hash lookups.
 * ModeCondition goes the other way and turns a mode mask into an SQL condition, using the same
 * mode kinds as KindOfMode. The table never changes after start-up, which is what keeps the stored
 * pointers valid.
 */
#include "contest/contest_bands_modes.h"

#include <QHash>
#include <QStringList>

#include "core/band_plan.h"
#include "core/mode.h"
#include "logdb/walked_rows.h"

namespace ContestBandsModes {

namespace {

// One row a contest key the factory knows. The bands and modes are the sponsor's, as every
// entrant knows them; "own" keeps the contest's own set where its bands are not known for sure,
// and "all" modes where it is not known which modes it takes besides its registered ones. A
// digital contest takes every digital mode: which of them it allows is its own rules' matter.
const std::vector<Row> kTable = {
    {"9ACW", "160-10", "CW"},
    {"ALLASIACW", "160-10", "CW"},
    {"ALLASIASSB", "160-10", "PH"},
    {"AGCW", "80 40 20", "CW"},
    {"ANATOLRTTY", "80-10", "DIG"},
    {"ANARTSRTTY", "80-10", "DIG"},
    {"DRCGWWRTTY", "80-10", "DIG"},
    {"APSCW", "40 20 15", "CW"},
    {"APSSSB", "40 20 15", "PH"},
    {"ARCI", "own", "all"},
    {"ARIDX", "160-10", "CW PH DIG"},
    {"ARRLDXSSB", "160-10", "PH"},
    {"ARRLDXCW", "160-10", "CW"},
    {"ARRLRTTY", "80-10", "DIG"},
    {"ARRL-SCR", "160-10 6up", "all"},
    // A station at sea sends its ITU region (R1, R2, R3), a multiplier of its own.
    {"ARRL10M", "10", "CW PH", 1},
    {"ARRLVHFJAN", "6up", "all"},
    {"ARRLVHFJUN", "6up", "all"},
    {"ARRLVHFSEP", "6up", "all"},
    {"CQWWVHF", "6 2", "all"},
    {"ARRLUHFAUG", "222up", "all"},
    {"ARRL160", "160", "CW"},
    {"ASRUCHAMP", "own", "all"},
    {"BARTGSRTTY", "80-10", "DIG"},
    {"BARTGRTTYS", "80-10", "DIG"},
    {"DMCRTTY", "80-10", "DIG"},
    {"BAR75RTTYS", "80-10", "DIG"},
    {"BALTIC", "80", "CW PH"},
    {"BFRRCHCW", "own", "CW"},
    {"BFRRCHSSB", "own", "PH"},
    {"BSCI", "160-10", "CW PH"},
    {"CVADXCW", "160-10", "CW"},
    {"CVADXSSB", "160-10", "PH"},
    {"CQM", "160-10", "CW PH"},
    {"CQMMDX", "80-10", "CW"},
    {"CQSASSB", "own", "PH"},
    {"CQWPXCW", "160-10", "CW"},
    {"CQWPXSSB", "160-10", "PH"},
    {"CQWPXRTTY", "80-10", "DIG"},
    {"CQWWCW", "160-10", "CW"},
    {"CQWWSSB", "160-10", "PH"},
    {"CQWWRTTY", "80-10", "DIG"},
    {"GACW", "160-10", "CW"},
    {"CQ160CW", "160", "CW"},
    {"CQ160SSB", "160", "PH"},
    {"CISDXCW", "160-10", "CW"},
    {"CISDXSSB", "160-10", "PH"},
    {"CISDXRTTY", "160-10", "DIG"},
    {"CISDXQPSK", "160-10", "DIG"},
    {"CLARA", "own", "all"},
    {"CME", "own", "PH"},
    {"CNCW", "own", "CW"},
    {"CWJFMM", "own", "CW"},
    {"CWOPS", "160-10", "CW"},
    {"FOCBWQP", "160-10", "CW"},
    {"CWOPSOPEN", "160-10", "CW"},
    {"DARC10M", "10", "CW PH"},
    {"DARC10MDIG", "10", "DIG"},
    {"DIGCW", "own", "CW"},
    {"DIGSSB", "own", "PH"},
    {"DLDXRTTY", "80-10", "DIG"},
    {"DDFM50", "6", "CW PH"},
    {"DRUZHBA", "40 20", "PH"},
    {"DX", "all", "all"},
    {"EARTTY", "80-10", "DIG"},
    {"EAPSK", "80-10", "DIG"},
    {"EQSO", "own", "all"},
    {"EUHFC", "160-10", "CW PH"},
    {"KVP", "80", "CW PH"},
    {"EPCWWDX", "80-10", "DIG"},
    {"EUPSKDX", "80-10", "DIG"},
    {"EPCPSK63QP", "own", "DIG"},
    {"EPCRUDX", "160-10", "DIG"},
    {"EUSCW", "80 40 20", "CW"},
    {"EUSSSB", "80 40 20", "PH"},
    {"FD", "160-10 6up", "all"},
    {"FDREG1", "160-10", "CW PH"},
    {"NRRLNFD", "own", "all"},
    {"FOCCW", "own", "CW"},
    {"NALVOCUP", "own", "CW"},
    {"HADX", "160-10", "CW PH"},
    {"HBC", "40 20 15 10", "CW PH"},
    {"HELVETIA", "160-10", "CW PH"},
    {"HOLYLAND", "160-10", "all"},
    {"HSCCW", "own", "CW"},
    {"IARU", "160-10", "CW PH"},
    {"IOTA", "80-10", "CW PH"},
    {"JADOMESTIC", "own", "all"},
    {"JARTSWWRTY", "80-10", "DIG"},
    {"JIDXCW", "160-10", "CW"},
    {"JIDXSSB", "80-10", "PH"},
    {"JTDX", "160-10", "CW PH"},
    {"JTDXRTTY", "160-10", "DIG"},
    {"KINGEACW", "160-10", "CW"},
    {"KINGEASSB", "160-10", "PH"},
    {"LOTWRTTY", "own", "DIG"},
    {"LOTWCW", "own", "CW"},
    {"LOTWSSB", "own", "PH"},
    {"LZDX", "80-10", "CW PH"},
    {"MAKRORTTY", "80-10", "DIG"},
    {"NAQPCW", "160-10", "CW"},
    {"NAQPSSB", "160-10", "PH"},
    {"NAQPRTTY", "160-10", "DIG"},
    {"NAURYZDX", "own", "all"},
    {"NAVAL", "own", "all"},
    {"NRAUCW", "80 40", "CW"},
    {"NRAUSSB", "80 40", "PH"},
    {"NRAU10M", "10", "CW PH"},
    {"NRAUVHF", "6up", "all"},
    {"NRRLVINTER", "80 60 40", "all"},
    {"NRRLFYLKE", "80 60 40", "CW"},
    {"OCEANIACW", "160-10", "CW"},
    {"OCEANIASSB", "160-10", "PH"},
    {"OKOMDX", "160-10", "CW"},
    {"OKDXRTTY", "80-10", "DIG"},
    {"PABEKERCW", "own", "CW"},
    {"PABEKERSSB", "own", "PH"},
    {"PACC", "160-10", "CW PH"},
    {"PORTUGAL", "80-10", "CW PH"},
    {"QCWAQSO", "own", "all"},
    {"QSOPARTY", "own", "all"},
    {"RAC", "160-10 6 2", "CW PH"},
    {"OBRU", "own", "CW"},
    {"RCCCUP", "own", "all"},
    {"RDAC", "160-10", "CW PH"},
    {"REFCW", "80-10", "CW"},
    {"REFSSB", "80-10", "PH"},
    {"REGIOVHF", "6up", "all"},
    {"RFCCW", "own", "CW"},
    {"RFCSSB", "own", "PH"},
    {"RFCDIGI", "own", "DIG"},
    {"RFCHAMPCW", "own", "CW"},
    {"RFCHAMPSSB", "own", "PH"},
    {"VESKCUP", "80-10", "all"},
    {"ROPOCO", "80", "CW"},
    {"LZOPEN", "own", "CW"},
    {"LZFIELD60", "own", "CW"},
    {"LZDOMESTIC", "own", "CW"},
    {"RRCW", "80-10", "CW"},
    {"RRSSB", "80-10", "PH"},
    {"RRRTTY", "80-10", "DIG"},
    {"RRTC", "40 20 15 10", "all"},
    {"RRTCT", "40 20 15 10", "all"},
    {"RSGB160CW", "160", "CW"},
    {"RSGB1ST160", "160", "CW PH"},
    {"RSGB2ND160", "160", "CW"},
    {"RSGB2128", "15 10", "CW PH"},
    {"RSGB80MCC", "80", "all"},
    {"RSGBJUBILE", "own", "all"},
    {"RSGBBERU", "80-10", "CW"},
    {"RSGBLP", "80 40", "CW"},
    {"RUSSIANDX", "160-10", "CW PH"},
    {"RUSDXRTTY", "own", "DIG"},
    {"RUSDXPSK", "own", "DIG"},
    {"KPC", "own", "CW"},
    {"RUSYLOM", "own", "all"},
    {"RUCUPRTTY", "own", "DIG"},
    {"SACCW", "80-10", "CW"},
    {"SACSSB", "80-10", "PH"},
    {"SARTGNYRTY", "80 40", "DIG"},
    {"SARTGRTTY", "80 40 20", "DIG"},
    {"SCCRTTY", "own", "DIG"},
    {"SPDX", "160-10", "CW PH"},
    {"SPDXRTTY", "80-10", "DIG"},
    {"SPRINTCW", "80 40 20", "CW"},
    {"SPRINTSSB", "80 40 20", "PH"},
    {"SPRINTRTTY", "80 40 20", "DIG"},
    {"SPRINTLADD", "80 40 20", "CW"},
    {"SPRINTNS", "80 40 20", "CW"},
    {"SSCW", "160-10", "CW"},
    {"SSSSB", "160-10", "PH"},
    {"BREVANT", "160", "CW"},
    {"SYLRA", "own", "all"},
    {"TARAGRID", "160-10", "DIG"},
    {"TARAPSK", "160-10", "DIG"},
    {"TARARTTY", "160-10", "DIG"},
    {"TRCDX", "80-10", "CW PH"},
    {"UA2QP", "80 40 20", "all"},
    {"UBACW", "80-10", "CW"},
    {"UBASSB", "80-10", "PH"},
    {"UBAON", "80 6 2", "CW PH"},
    {"UBASPRING", "80 6 2", "CW PH"},
    {"UBAWINTER", "own", "all"},
    {"UKDXCW", "80-10", "CW"},
    {"UKDXSSB", "80-10", "PH"},
    {"UKDXRTTY", "80-10", "DIG"},
    {"UKRAINDX", "160-10", "CW PH"},
    {"UKRAINDIGI", "160-10", "DIG"},
    {"UKRAINRTTY", "160-10", "DIG"},
    {"UKRCHRTTY", "own", "DIG"},
    {"UKRCHCW", "own", "CW"},
    {"UKRCHSSB", "own", "PH"},
    {"UKRRTTYOPN", "own", "DIG"},
    {"UKRCUPLP", "own", "CW"},
    {"UNDX", "160-10", "CW PH"},
    {"UKSMG", "6", "all"},
    {"VHFREG1", "6up", "all"},
    {"VHFHELV26", "6up", "all"},
    {"VHFHGOB", "6up", "all"},
    {"VHFNAC", "6up", "all"},
    {"VHFCFO", "6up", "all"},
    {"VHFVESKCUP", "6up", "all"},
    {"DRESKRTTY", "own", "DIG"},
    {"WAECW", "80-10", "CW"},
    {"WAESSB", "80-10", "PH"},
    {"WAERTTY", "80-10", "DIG"},
    {"WAG", "80-10", "CW PH"},
    {"WRTC", "80-10", "CW PH"},
    {"WWPMC", "own", "CW PH"},
    {"WWIH", "80-10", "all"},
    {"XERTTY", "80-10", "DIG"},
    {"XMAS", "own", "all"},
    {"YOHFDX", "80-10", "CW PH"},
    {"YUDX", "own", "CW"},
    {"YV", "own", "CW PH"},
};

// Band index i sits in bit i, so index 1 (160 m) gives 2 and index 10 (10 m) gives 1024. Bit 0
// would stand for index 0, off the bands, and the parser below never sets it. The index must stay
// below 32 to fit the mask.
quint32 Bit(int bandIndex) { return quint32(1) << bandIndex; }

// The band index of a band name of the table (its wavelength in metres).
int IndexOfBandName(const QString& name) {
    // Built on the first call and then shared. Bands above 2 m have no name here: a row reaches
    // them only through "6up", "222up" or "all".
    static const QHash<QString, int> kIndex = {
        {QStringLiteral("160"), 1}, {QStringLiteral("80"), 2},  {QStringLiteral("60"), 3}, {QStringLiteral("40"), 4},
        {QStringLiteral("30"), 5},  {QStringLiteral("20"), 6},  {QStringLiteral("17"), 7}, {QStringLiteral("15"), 8},
        {QStringLiteral("12"), 9},  {QStringLiteral("10"), 10}, {QStringLiteral("6"), 11}, {QStringLiteral("4"), 12},
        {QStringLiteral("2"), 13},
    };
    // 0 is no band index, so it serves as the answer for an unknown name, and ParseBands tests for
    // it.
    return kIndex.value(name, 0);
}

// Joins the bands of all blank-separated words into one mask; order and repeats make no
// difference. For example "160-10 6 2" sets bits 1, 2, 4, 6, 8, 10, 11 and 13, which is 0x2D56.
Bands ParseBands(const char* text) {
    Bands bands;
    bands.ownSet = false;
    // 80, 40, 20, 15 and 10 m, mask 0x554. The words "80-10" and "160-10" are therefore not full
    // ranges: 60, 30, 17 and 12 m stay out, and a row that wants one of them must name it, as "80
    // 60 40" does.
    const quint32 five = Bit(2) | Bit(4) | Bit(6) | Bit(8) | Bit(10);
    for (const QString& token : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // This word overrides the whole text: bands gathered from earlier words are dropped and a
        // freshly made Bands is returned, without the ownSet = false given above.
        if (token == QLatin1String("own")) return Bands{};
        if (token == QLatin1String("all")) {
            // Starts at 1 to leave bit 0 clear. Unlike "160-10", this takes in the 60, 30, 17 and
            // 12 m bands too.
            for (int i = 1; i <= TovoLoggerCommon::kBandCount; ++i) bands.mask |= Bit(i);
        } else if (token == QLatin1String("160-10")) {
            bands.mask |= five | Bit(1);
        } else if (token == QLatin1String("80-10")) {
            bands.mask |= five;
        } else if (token == QLatin1String("6up") || token == QLatin1String("222up")) {
            // Index 11 is 6 m, so "6up" also covers 4 m (12) and 2 m (13). "222up" begins at 14,
            // the first index after 2 m. Both run to the last band the band plan knows.
            for (int i = token == QLatin1String("6up") ? 11 : 14; i <= TovoLoggerCommon::kBandCount; ++i)
                bands.mask |= Bit(i);
        } else {
            const int index = IndexOfBandName(token);
            // A misspelt band name in the table stops a build with asserts. Without asserts the
            // word adds no bit and the other words of the row still count.
            Q_ASSERT(index > 0);
            if (index > 0) bands.mask |= Bit(index);
        }
    }
    return bands;
}

// Joins the mode words with OR, so "CW PH" gives kCW | kPhone. An unknown word trips the assert,
// or is passed over in a build without asserts; a text with no known word gives 0.
unsigned ParseModes(const char* text) {
    unsigned kinds = 0;
    for (const QString& token : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token == QLatin1String("all")) kinds |= kAllModes;
        else if (token == QLatin1String("CW")) kinds |= kCW;
        else if (token == QLatin1String("PH")) kinds |= kPhone;
        else if (token == QLatin1String("DIG")) kinds |= kDigital;
        else Q_ASSERT(false);
    }
    return kinds;
}


}  // namespace

// The table itself, not a copy. Rows should be taken from it by reference, because the parsed
// answers are stored by row address.
const std::vector<Row>& Table() { return kTable; }

// Gives the row for a contest key, or nullptr when the table has none. The match is exact and
// case-sensitive. The pointer refers into the table and stays valid while the program runs, so the
// caller must not delete it.
const Row* Find(const QString& key) {
    static const QHash<QString, const Row*> kByKey = [] {
        QHash<QString, const Row*> byKey;
        // Keys must be unique in the table: on a duplicate, insert replaces the earlier entry and
        // the later row would win.
        for (const Row& row : kTable) byKey.insert(QString::fromLatin1(row.key), &row);
        return byKey;
    }();
    // Asked several times for every contact of a rescore, with the same key.
    thread_local QString lastKey;
    // Each thread remembers its own last lookup, so this shortcut needs no lock.
    thread_local const Row* lastRow = nullptr;
    // A null lastKey means nothing has been looked up yet on this thread. The test is needed
    // because Qt treats a null and an empty string as equal, so a first question with an empty key
    // would otherwise pass for a repeat.
    if (!lastKey.isNull() && key == lastKey) return lastRow;
    // A miss is remembered as well: asking again for a key without a row returns nullptr without
    // another search.
    lastRow = kByKey.value(key, nullptr);
    lastKey = key;
    return lastRow;
}

namespace {

// Each row read once: asked for every contact of a rescore.
struct Parsed {
    Bands bands;
    unsigned modes = 0;
};

// The parsed form of every table row, built on first use. The key is the row's address, not its
// contest key, so a copy of a row is not found here.
const QHash<const Row*, Parsed>& ParsedRows() {
    static const QHash<const Row*, Parsed> parsed = [] {
        QHash<const Row*, Parsed> rows;
        // The whole table is parsed in one go, so a wrong word in any row shows up at the first
        // question about any table row, whichever contest is in use.
        for (const Row& row : kTable) rows.insert(&row, Parsed{ParseBands(row.bands), ParseModes(row.modes)});
        return rows;
    }();
    return parsed;
}

}  // namespace

// Expects a row from Find or Table. A row held elsewhere, such as a copy, is parsed anew on each
// call: the same answer, only slower.
Bands BandsOf(const Row& row) {
    const auto it = ParsedRows().constFind(&row);
    return it != ParsedRows().constEnd() ? it->bands : ParseBands(row.bands);
}

// Works like BandsOf, with the same fallback for a row that is not in the table; the result is a
// mask of mode kinds.
unsigned ModesOf(const Row& row) {
    const auto it = ParsedRows().constFind(&row);
    return it != ParsedRows().constEnd() ? it->modes : ParseModes(row.modes);
}

// The log database's function gives the same kinds, so a row is judged as the contact was.
unsigned KindOfMode(const QString& text) { return unsigned(DBInterface::ModeKindOf(text)); }

// Builds the SQL condition that keeps rows whose mode is of one of the given kinds. An empty
// result means no restriction, so the caller must check for it before joining it to a query with
// "and".
QString ModeCondition(unsigned kinds) {
    // Every bit of kAllModes has to be present; a mask with only some of them goes on to the list
    // below.
    if ((kinds & kAllModes) == kAllModes) return QString();
    // Alternatives on one value, which a rescore's walk answers from its rows.
    const QString kind = QLatin1String(DBInterface::kModeKindFunction) + QStringLiteral("(Mode) = ");
    // Kind 0 is always let through, whatever the mask, so rows that the mode function puts in none
    // of the three kinds still count. With a mask of 0 this is the only alternative left.
    QStringList counted{kind + QLatin1Char('0')};
    // The enum values go into the SQL as numbers, so they must equal what the database function
    // returns. For kCW | kPhone the result has three alternatives: 0, the value of kCW and the
    // value of kPhone.
    for (const unsigned k : {unsigned(kCW), unsigned(kPhone), unsigned(kDigital)})
        if (kinds & k) counted << kind + QString::number(k);
    // The brackets keep the alternatives together: "and" binds tighter than "or" in SQL, so
    // without them a condition joined in front would apply to the first alternative only.
    return QLatin1Char('(') + counted.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

}  // namespace ContestBandsModes
