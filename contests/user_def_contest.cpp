/*
 * Reads user-defined contest files into the global UdcSettings and creates the rules object that
 * goes with them. RegisterUserDefinedContests does this for each .udc file in the folder,
 * LoadContestFile for a single one. Both set CurrentFile first, because LoadUserDefinedContest
 * takes its path from there, and create CUserChoice only after the load. Bad settings do not stop
 * a load: they are collected as Problem entries, with line numbers where known, for the error log,
 * status bar or message box. Registration leaves UdcSettings at the last file it managed to read,
 * so a contest must be loaded again before use.
 */
#include "contests/user_def_contest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>
#include <exception>

#include "contests/c_user_choice.h"
#include "contests/contest_factory.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"

namespace UserDefContest {

namespace {

// Written, ReadUdcValue and ContestNameOfFile all cut at this length, so a long value reads the
// same by each route.
constexpr int kMaxValueLength = 253;
constexpr int kContestNameLength = 10;
const QString kSection = QStringLiteral("Contest");
const QString kErrorTag = QStringLiteral("LoadUserChoiceContest");

// Holds the problems of the latest completed load only; each load replaces the whole list.
QList<Problem>& LastLoad() {
    static QList<Problem> problems;
    return problems;
}

// Gathers the problems of all files from one registration run, where LastLoad keeps just one
// file's. It is emptied when the next run starts.
QList<Problem>& Registration() {
    static QList<Problem> problems;
    return problems;
}

// The bonus files already reported since the last load. LoadUserDefinedContest empties the set, so
// a file still missing after a reload can be reported again.
QSet<QString>& ReportedBonusFiles() {
    static QSet<QString> names;
    return names;
}

// The problem boxes already shown, keyed by path and text. Unlike the bonus file names these
// survive a load; only Reset empties them.
QSet<QString>& BoxesShown() {
    static QSet<QString> shown;
    return shown;
}

// Where each key of the first [Contest] section stands, and the lines there that are no
// key=value, for the notes. The values themselves come from the settings-file reader.
struct KeyLine {
    int line = 0;
    QString raw;  // trimmed, quotes still on
};

struct FileLayout {
    bool hasSection = false;
    QHash<QString, KeyLine> keys;  // folded key name -> its first line
    QList<Problem> badLines;
};

// Finds positions, not settings: it walks the text once and records where each key stands. A file
// that cannot be opened gives an empty layout with hasSection false.
FileLayout ScanLayout(const QString& path, const QString& fileName) {
    FileLayout layout;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return layout;
    QString text = QString::fromUtf8(f.readAll());
    // The pairs must be folded before the single carriage returns. In the other order each CR LF
    // would become two line ends and the line numbers in the notes would be wrong.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The state only moves forward, so a second [Contest] section later in the file is never
    // entered.
    enum { Before, Inside, After } where = Before;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        // Any line starting with a bracket ends the section, even one without a closing bracket,
        // whose name is then taken as empty.
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            const QString name = close > 0 ? t.mid(1, close - 1).trimmed() : QString();
            // This test must stand before the next one. Swapped, the header that opens the section
            // would close it at once.
            if (where == Inside) where = After;
            if (where == Before && name.compare(kSection, Qt::CaseInsensitive) == 0) {
                where = Inside;
                layout.hasSection = true;
            }
            continue;
        }
        if (where != Inside || t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Covers both a line without an equals sign (-1) and one with nothing before it (0), such
        // as "=5".
        if (eq <= 0) {
            layout.badLines.append({fileName, i + 1,
                                    QStringLiteral("\"%1\" is not of the form key=value; the line is ignored").arg(t)});
            continue;
        }
        const QString key = t.left(eq).trimmed().toCaseFolded();
        // The first of several equal keys keeps its line. Keys are folded, so Mode and MODE are
        // the same key, and the value keeps its quotes so that its length can be checked later.
        if (!layout.keys.contains(key)) layout.keys.insert(key, {i + 1, t.mid(eq + 1).trimmed()});
    }
    return layout;
}

// Two characters are required, or a lone quote mark would count as both the opening and the
// closing one.
bool IsQuoted(const QString& v) {
    return v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front();
}

// The reading of one file: every key by its kind, each problem noted with its line.
class FileReader {
public:
    // Values come from the snapshot and line numbers from the layout, which are two separate
    // readings of the same path. The problem list is held by reference and must outlive the
    // reader.
    FileReader(const QString& path, QList<Problem>& problems)
        : m_snapshot(path), m_fileName(QFileInfo(path).fileName()), m_problems(problems) {
        m_layout = ScanLayout(path, m_fileName);
        // A path that does not exist gets no note here; only an existing file without the section
        // does.
        if (QFileInfo::exists(path) && !m_layout.hasSection)
            m_problems.append({m_fileName, 0, QStringLiteral("there is no [Contest] section; every key takes its default")});
        m_problems.append(m_layout.badLines);
    }

    // The value as written (trimmed, unquoted, cut), or "" when absent or empty.
    QString Written(const QString& key) {
        // The key is trimmed here and in Where, because some callers pass names with a trailing
        // blank, such as "PointsPerContact ".
        const QString value = m_snapshot.Read(kSection, key.trimmed()).left(kMaxValueLength);
        const KeyLine* where = Where(key);
        if (where) {
            // The raw text still has its quotes, so two characters come off before the comparison:
            // 255 characters including quotes are 253 of value and raise no note.
            const qsizetype length = where->raw.size() - (IsQuoted(where->raw) ? 2 : 0);
            if (length > kMaxValueLength)
                Note(key, QStringLiteral("%1: the value has %2 characters; only the first %3 are read")
                              .arg(key.trimmed())
                              .arg(length)
                              .arg(kMaxValueLength));
        }
        return value;
    }
    // A key written with nothing behind the equals sign counts as absent, so the checks below skip
    // it.
    bool Has(const QString& key) { return !Written(key).isEmpty(); }

    // An empty value gives the default, so a file cannot blank out a setting whose default is not
    // empty.
    QString Text(const QString& key, const QString& defaultValue) {
        const QString v = Written(key);
        return v.isEmpty() ? defaultValue : v;
    }
    QString Upper(const QString& key, const QString& defaultValue) { return Text(key, defaultValue).toUpper(); }

    int Number(const QString& key, int defaultValue) {
        const QString v = Written(key);
        if (v.isEmpty()) return defaultValue;
        const double n = VB::Val(v);
        // The limits follow the half-to-even rounding below: -32768.5 still rounds to -32768, but
        // 32767.5 would become 32768 and is refused. Written as a negated range, the test also
        // refuses a value that is not a number.
        if (!(n >= -32768.5 && n < 32767.5)) {
            Note(key, QStringLiteral("%1: %2 is outside the range -32768 to 32767; the default %3 is used")
                          .arg(key.trimmed(), v)
                          .arg(defaultValue));
            return defaultValue;
        }
        // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return int(VB::Round(n));
    }
    bool Switch(const QString& key, bool defaultValue) {
        const QString v = Written(key);
        if (v.isEmpty()) return defaultValue;
        // Only the word TRUE, in any case, switches on. Any other text, such as 1 or YES, means
        // off even where the default is on.
        return v.toUpper() == QLatin1String("TRUE");
    }
    bool NumericSwitch(const QString& key, bool defaultValue) {
        const QString v = Written(key);
        if (v.isEmpty()) return defaultValue;
        // Here any number other than 0 switches on, so 1 and -1 are alike.
        return VB::Val(v) != 0;
    }

    void Note(const QString& key, const QString& text) {
        const KeyLine* where = Where(key);
        m_problems.append({m_fileName, where ? where->line : 0, text});
    }

private:
    // The pointer leads into the layout's hash and stays valid because the hash is not changed
    // after the constructor.
    const KeyLine* Where(const QString& key) const {
        const auto it = m_layout.keys.constFind(key.trimmed().toCaseFolded());
        return it == m_layout.keys.cend() ? nullptr : &*it;
    }

    Platform::IniSnapshot m_snapshot;
    QString m_fileName;
    FileLayout m_layout;
    QList<Problem>& m_problems;
};

// The names each list setting knows.
const QStringList& LogInfoNames() {
    static const QStringList names = {"SentReport",    "SentNR",        "ReceiveReport", "NR",        "IsMultiplier1",
                                      "IsMultiplier2", "IsMultiplier3", "CountryPrefix", "GridSquare", "Exchange1",
                                      "MiscText",      "Points",        "opname",        "Comment"};
    return names;
}
const QStringList& EntryWindowInfoNames() {
    static const QStringList names = {"SNTText",       "SntNrText",   "RCVText",  "RcvNrText", "GridSquareText",
                                      "Exchange1Text", "CommentText", "NameText", "MiscText"};
    return names;
}
const QStringList& CabrilloNames() {
    // Names are compared with their case, which is why both SentNr and SentNR are listed.
    static const QStringList names = {"Space",     "SentExch",      "SNT",           "CallSign",     "RCV",
                                      "RcvNr",     "SentNr",        "SentNR",        "GridSquare",   "Exchange1",
                                      "Comment",   "Name",          "Misc",          "SentExchPart1", "SentExchPart2",
                                      "SentExchPart3"};
    return names;
}
const QStringList& PrintNames() {
    static const QStringList names = {"SNT",           "RCV",           "CallSign",      "RcvNr",      "SentNr",
                                      "SentNR",        "SentExch",      "SentExchPart1", "SentExchPart2", "SentExchPart3",
                                      "GridSquare",    "Exchange1",     "Name",          "Comment",    "Misc",
                                      "Points",        "Multiplier1",   "Multiplier2",   "Multiplier3"};
    return names;
}

// A list setting written in the file: it must give at least one name, width pair; names it
// does not know and widths of 0 or less are noted (the printed numbers take no width).
void CheckPairs(FileReader& reader, const QString& key, const QString& value, const QStringList& known,
                const QStringList& widthless = {}) {
    // Only a setting written in the file is checked; a default passes without a look.
    if (!reader.Has(key)) return;
    const QList<Field> fields = Pairs(value);
    if (fields.isEmpty()) {
        reader.Note(key, QStringLiteral("%1: no name, width pair can be read from \"%2\"; the setting is not used")
                             .arg(key, value));
        return;
    }
    // Each field gets at most one note: an unknown name is reported as such and its width is not
    // examined.
    for (const Field& f : fields) {
        if (!known.contains(f.name))
            reader.Note(key, QStringLiteral("%1: unknown name \"%2\" is skipped").arg(key, f.name));
        else if (f.width <= 0 && !widthless.contains(f.name))
            reader.Note(key, QStringLiteral("%1: %2 has the width %3; it is written without room")
                                 .arg(key, f.name)
                                 .arg(f.width));
    }
}

void CheckDayHour(FileReader& reader, const QString& key, const QString& value) {
    // Has and Note trim the key themselves; it is trimmed below only for the wording of the
    // message.
    if (!reader.Has(key) || DayHourOf(value)) return;
    reader.Note(key, QStringLiteral("%1: \"%2\" is not a weekday 1 (Sunday) to 7 (Saturday) and an hour; "
                                    "the contest weekend's Saturday is used")
                         .arg(key.trimmed(), value));
}

void CheckBonusFile(FileReader& reader, const QString& value) {
    if (value.isEmpty()) return;
    const QStringList parts = value.split(QLatin1Char(','));
    // The first part must be a number and the second must not be, as in "5, bonus.txt". Parts
    // after the second are not looked at.
    if (parts.size() < 2 || !VB::IsNumeric(parts[0]) || VB::IsNumeric(parts[1])) {
        reader.Note(QStringLiteral("BonusPoints2"),
                    QStringLiteral("BonusPoints2: \"%1\" is not of the form points, file name; it is not used").arg(value));
        return;
    }
    // An empty path means the name itself was refused, which gets a different note from a proper
    // name whose file is missing.
    const QString path = BonusFilePath(parts[1]);
    if (path.isEmpty())
        reader.Note(QStringLiteral("BonusPoints2"),
                    QStringLiteral("BonusPoints2: the bonus file \"%1\" must be a file of the data folder; it is not used")
                        .arg(parts[1].trimmed()));
    else if (!QFileInfo(path).isFile())
        reader.Note(QStringLiteral("BonusPoints2"),
                    QStringLiteral("BonusPoints2: the bonus file \"%1\" is missing").arg(parts[1].trimmed()));
}

void WriteToErrorLog(const QList<Problem>& problems) {
    for (const Problem& p : problems) CommonWithVemb::WriteErrorLog(kErrorTag + QStringLiteral(" - ") + p.Describe());
}

QString ProblemsText(const QList<Problem>& problems) {
    QStringList lines;
    for (const Problem& p : problems) lines << p.Describe();
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString Problem::Describe() const {
    return line > 0 ? QStringLiteral("%1 line %2: %3").arg(file).arg(line).arg(text) : file + QStringLiteral(": ") + text;
}

// Steps one part at a time and takes a name only when a number follows, so a stray part does not
// upset later pairs: "NR, 5, x, Points, 6" gives NR 5 and Points 6. Fewer than three parts give
// nothing, so "NR, 5" alone yields an empty list.
QList<Field> Pairs(const QString& setting) {
    QList<Field> fields;
    const QStringList parts = setting.split(QLatin1Char(','));
    if (setting.isEmpty() || parts.size() < 3) return fields;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (VB::IsNumeric(parts[i]) || !VB::IsNumeric(parts[i + 1])) continue;
        fields.append({parts[i].trimmed(), VB::ClampInt16(VB::Val(parts[i + 1]))});
    }
    return fields;
}

// Two numbers are needed, the first a whole weekday: "6, 0" is Friday at hour 0. A day of 6.5 or 8
// gives nothing, while the hour is passed on without a range check and may have a fraction.
std::optional<DayHour> DayHourOf(const QString& setting) {
    const QStringList parts = setting.split(QLatin1Char(','));
    if (parts.size() != 2 || !VB::IsNumeric(parts[0]) || !VB::IsNumeric(parts[1])) return std::nullopt;
    const double day = VB::Val(parts[0]);
    if (day != std::floor(day) || day < 1 || day > 7) return std::nullopt;
    return DayHour{int(day), VB::Val(parts[1])};
}

// Accepts a bare file name only and returns an empty string for anything else. Both kinds of slash
// are tested on every platform, and \"..\" needs its own test because it contains neither.
QString BonusFilePath(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || QDir::isAbsolutePath(trimmed) || trimmed.contains(QLatin1Char('/')) ||
        trimmed.contains(QLatin1Char('\\')) || trimmed == QLatin1String(".."))
        return {};
    return Platform::DataPath(trimmed);
}

QString Folder() { return Platform::DataPath(QStringLiteral("UserDefinedContests")); }

// Returns the highest index, not the count: three files give 2 and none gives -1, in which case
// names is left as it was. Sorting by name keeps the registration order steady.
int ListMatchingFiles(const QString& folder, const QString& pattern, QStringList& names) {
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    const QStringList found = dir.entryList();
    if (found.isEmpty()) return -1;
    names = found;
    return int(found.size()) - 1;
}

// The default decides the kind of the result: with a numeric default the value is turned into a
// number and back to text, otherwise it is returned as written. The value comes straight from
// CurrentFile, not from UdcSettings.
QString ReadUdcValue(const QString& key, const QString& defaultValue) {
    const QString v = Platform::IniFile::ReadValue(CurrentFile, kSection, key.trimmed()).left(kMaxValueLength);
    if (v.isEmpty()) return defaultValue;
    const QString d = defaultValue.toUpper();
    // TRUE and FALSE are tested by name as well, so a switch is returned as text whatever
    // IsNumeric says of them.
    const bool textDefault = !VB::IsNumeric(defaultValue) || d == QLatin1String("TRUE") || d == QLatin1String("FALSE");
    if (textDefault) return v;
    return VB::NumberText(VB::Val(v));
}

// Everything is read into a local Settings and a local problem list, and the globals are set only
// at the end. An exception on the way therefore leaves the previous contest's settings whole.
QList<Problem> LoadUserDefinedContest() {
    QList<Problem> problems;
    FileReader r(CurrentFile, problems);
    Settings s;
    s.Name = r.Upper("Name", "Default");
    s.DisplayName = r.Text("DisplayName", "Default");
    s.CabrilloName = r.Text("CabrilloName", "Default");
    s.Mode = r.Upper("Mode", "CW");
    s.DupeType = r.Number("DupeType", 2);
    for (int m = 0; m < 3; ++m) s.MultiplierName[m] = r.Text(QStringLiteral("Multiplier%1Name").arg(m + 1), "N/A");
    s.Period = r.Number("Period", 2);
    s.PointsPerContact = r.Text("PointsPerContact ", "1");
    s.ShowMyCountryStations = r.Switch("ShowMyCountryStations", true);
    s.ShowWarcBands = r.Switch("ShowWarcBands", false);
    s.ZoneType = r.Text("ZoneType", "CQ");
    s.SetSentExch = r.Text("SetSentExch", "");
    s.MultWindowType = r.Upper("MultWindowType", "OFF");
    s.CQZoneMultContest = r.Switch("CQZoneMultContest", false);
    s.NumMults = r.Number("NumMults ", 1);
    s.BonusPoints = r.Text("BonusPoints", "");
    s.MultSqlString[0] = r.Upper("MultSqlString", "N/A");
    s.MultSqlString[1] = r.Upper("MultSqlString2", "N/A");
    s.MultSqlString[2] = r.Upper("MultSqlString3", "N/A");
    s.QsoErrorString = r.Text("QsoErrorString", "");
    // For the list settings the default is the one Settings itself starts with, so it is kept in
    // one place.
    s.LogInfo = r.Text("LogInfo", s.LogInfo);
    s.FrameText = r.Text("FrameText", s.FrameText);
    s.EntryWindowInfo = r.Text("EntryWindowInfo", s.EntryWindowInfo);
    s.CabrilloFormat = r.Number("CabrilloFormat", 1);
    s.DefaultContestExchange = r.Text("DefaultContestExchange", "001");
    s.IsWorkable = r.Text("IsWorkable", "Any");
    s.SpecialInstructions = r.Text("SpecialInstructions", "");
    s.DupeSqlString = r.Number("DupeSqlString", 0);
    s.StartOfContest = r.Text("StartOfContest ", "6, 0");
    s.EndOfContest = r.Text("EndOfContest ", "7, 0");
    s.IsMultPer = r.Number("IsMultPer", 0);
    for (int m = 0; m < 3; ++m) s.IsMultNPer[m] = r.Number(QStringLiteral("IsMult%1Per").arg(m + 1), 0);
    s.MinimumOffTime = r.Number("MinimumOffTime", 30);
    s.UsesWAECountries = r.Switch("UsesWAECountries", false);
    s.SetSentTimeForContact = r.Switch("SetSentTimeForContact", false);
    s.ScoreSummaryMultNames = r.Text("ScoreSummaryMultNames", "Mult");
    s.CabrilloString = r.Text("CabrilloString", s.CabrilloString);
    s.WebAddress = r.Text("WebAddress", "");
    s.GenericPrintString = r.Text("GenericPrintString", s.GenericPrintString);
    s.GenericPrintStringHeader = r.Text("GenericPrintStringHeader", s.GenericPrintStringHeader);
    s.MultiplierBands = r.Number("MultiplierBands", 1);
    s.DigitalModeSqlString = r.Switch("DigitalModeSqlString", false);
    s.MultipleSessions = r.Text("MultipleSessions", " ");
    // This is the one switch given as a number; the others expect the word TRUE.
    s.ResetMultsEverySession = r.NumericSwitch("ResetMultsEverySession", false);
    s.CabrilloVersion = r.Text("CabrilloVersion", "2.0");
    s.BonusPoints2 = r.Text("BonusPoints2", "");
    // The first multiplier's key has no digit: DoNotCountMeAsMult, DoNotCountMeAsMult2,
    // DoNotCountMeAsMult3. Multiplier1Name and IsMult1Per, read above, do carry the 1.
    const QString suffix[3] = {QString(), QStringLiteral("2"), QStringLiteral("3")};
    for (int m = 0; m < 3; ++m) s.DoNotCountMeAsMult[m] = r.Switch("DoNotCountMeAsMult" + suffix[m], false);
    for (int m = 0; m < 3; ++m) s.CountMultOnlyFor[m] = r.Text("CountMultOnlyFor" + suffix[m], "");
    for (int m = 0; m < 3; ++m) s.DoNotCountMultOnlyFor[m] = r.Text("DoNotCountMultOnlyFor" + suffix[m], "");
    for (int m = 0; m < 3; ++m) s.CountMultOnlyForSec[m] = r.Text("CountMultOnlyForSec" + suffix[m], "");
    s.QsoNumbersByBand = r.Number("QsoNumbersByBand", 0);
    for (int m = 0; m < 3; ++m) s.MultMult[m] = r.Number("MultMult" + suffix[m], 1);

    // What the keys mean together, noted where an operator would look.
    if (s.Name.size() > kContestNameLength)
        r.Note("Name", QStringLiteral("Name: \"%1\" is longer than %2 characters; the contest is called %3")
                           .arg(s.Name)
                           .arg(kContestNameLength)
                           .arg(s.Name.left(kContestNameLength)));
    CheckPairs(r, "LogInfo", s.LogInfo, LogInfoNames());
    CheckPairs(r, "EntryWindowInfo", s.EntryWindowInfo, EntryWindowInfoNames());
    CheckPairs(r, "CabrilloString", s.CabrilloString, CabrilloNames());
    CheckPairs(r, "GenericPrintString", s.GenericPrintString, PrintNames(),
               {QStringLiteral("RcvNr"), QStringLiteral("SentNr"), QStringLiteral("SentNR")});
    CheckDayHour(r, "StartOfContest ", s.StartOfContest);
    CheckDayHour(r, "EndOfContest ", s.EndOfContest);
    CheckBonusFile(r, s.BonusPoints2);

    UdcSettings = s;
    // The flag also lives outside UdcSettings, so each load overwrites it;
    // RegisterUserDefinedContests has to save and restore it for that reason.
    gMultsEverySession = s.ResetMultsEverySession;
    ReportedBonusFiles().clear();
    LastLoad() = problems;
    return problems;
}

const QList<Problem>& LastProblems() { return LastLoad(); }

// Follows FileNames, so it is empty until a registration has listed the folder.
QStringList FilePaths() {
    QStringList paths;
    const QDir folder(Folder());
    for (const QString& name : FileNames) paths << folder.filePath(name);
    return paths;
}

// Reads the name without loading the file, leaving the current settings alone. The fallback and
// the upper case match what LoadUserDefinedContest stores in Name.
QString ContestNameOfFile(const QString& path) {
    const QString name = Platform::IniFile::ReadValue(path, kSection, QStringLiteral("Name")).left(kMaxValueLength);
    return name.isEmpty() ? QStringLiteral("DEFAULT") : name.toUpper();
}

// Accepts the full name or its first ten characters: a file named SummerSprint answers to
// SUMMERSPRINT and SUMMERSPRI. The comparison is exact, so contestName must be in capitals.
bool IsFileOfContest(const QString& path, const QString& contestName) {
    const QString name = ContestNameOfFile(path);
    return name == contestName || name.left(kContestNameLength) == contestName;
}

// Starts from empty lists, so a repeated call does not pile up names or problems. Without any
// matching file it returns with FileCount at -1 and shows nothing.
void RegisterUserDefinedContests() {
    Registration().clear();
    FileNames.clear();
    FileCount = ListMatchingFiles(Folder(), QStringLiteral("*.udc"), FileNames);
    if (FileCount < 0) return;
    // The registration reads every file, but the flag belongs to the contest that is loaded.
    const bool multsEverySession = gMultsEverySession;
    for (const QString& path : FilePaths()) {
        CurrentFile = path;
        // A listed name may be gone by now; it is skipped without a note.
        if (!QFileInfo(path).isFile()) continue;
        // One file that fails is noted; the files after it still register.
        try {
            const QList<Problem> problems = LoadUserDefinedContest();
            Registration().append(problems);
            WriteToErrorLog(problems);
            // The object is given no path or settings, so it must be created after the load above.
            CUserChoice rules;
            if (DBInterface::gLogDatabase)
                DBInterface::OneTransaction(*DBInterface::gLogDatabase,
                                            [&] { SetupContests::InitializeContestPlugIn(rules); });
            else
                SetupContests::InitializeContestPlugIn(rules);
        } catch (const std::exception& e) {
            const Problem failed{QFileInfo(path).fileName(), 0,
                                 QStringLiteral("not registered: ") + QString::fromUtf8(e.what())};
            Registration().append(failed);
            WriteToErrorLog({failed});
        }
    }
    // Only this flag is put back; UdcSettings and CurrentFile stay as the loop left them.
    gMultsEverySession = multsEverySession;
    ShowRegistrationProblems();
}

const QList<Problem>& RegistrationProblems() { return Registration(); }

void ShowRegistrationProblems() {
    const QList<Problem>& problems = Registration();
    if (problems.isEmpty()) return;
    // The status bar has room for one problem, so the first is shown in full and the rest are
    // counted: four problems give \"and 3 more\".
    QString text = QStringLiteral("User-defined contests: ") + problems.first().Describe();
    if (problems.size() > 1)
        text += QStringLiteral(" (and %1 more problems, see ErrorLog.txt)").arg(problems.size() - 1);
    TovoLoggerCommon::StatusBarMessage(text, true);
}

// Returns a rules object even when the file has problems, since the settings concerned have fallen
// back to usable values by then.
std::unique_ptr<IContest> LoadContestFile(const QString& path) {
    CurrentFile = path;
    const QList<Problem> problems = LoadUserDefinedContest();
    if (!problems.isEmpty()) {
        const QString text = ProblemsText(problems);
        // Once per run for the same problems: the contest is loaded again for every window.
        if (!BoxesShown().contains(path + QLatin1Char('\n') + text)) {
            // The text is part of the key, so a file edited into different problems gets a new
            // box.
            BoxesShown().insert(path + QLatin1Char('\n') + text);
            MsgBox(QStringLiteral("The user-defined contest file ") + QFileInfo(path).fileName() +
                       QStringLiteral(" has problems; the settings concerned keep their defaults:\r\n\r\n") + text,
                   vbExclamation, QStringLiteral("User Defined Contest"));
        }
    }
    return std::make_unique<CUserChoice>();
}

// Puts the state back to that before any registration or load, with FileCount at -1 as for an
// empty folder. gMultsEverySession is not touched.
void Reset() {
    UdcSettings = Settings();
    FileNames.clear();
    FileCount = -1;
    CurrentFile.clear();
    LastLoad().clear();
    Registration().clear();
    ReportedBonusFiles().clear();
    BoxesShown().clear();
}

// Returns true the first time a name is asked about and false after that, until the next load or
// Reset. The caller shows its message only on true.
bool NoteMissingBonusFileOnce(const QString& fileName) {
    if (ReportedBonusFiles().contains(fileName)) return false;
    ReportedBonusFiles().insert(fileName);
    return true;
}

}  // namespace UserDefContest
