/*
 * Loads lists of valid exchange values from text files into table Lookup and applies the few fixed
 * changes that come without a file. RunSectionListStep takes one entry of the step table, asks
 * IsSectionListLoaded whether its check row is there, and if not hands the file to
 * ImportSectionList through ImportSectionFileProblem. ImportSectionList reads the lines, finds the
 * type line, then deletes the old rows and inserts the new ones in one transaction. Upgrade steps
 * skip that path and call their own function, which makes its own test. The steps work on the
 * global log database, which must be open before one is run.
 */
#include "logdb/section_lists.h"

#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "core/ansi_text.h"
#include "core/dialog_helpers.h"
#include "core/errors.h"
#include "core/file_utils.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/globals.h"
#include "logdb/lookup_table.h"
#include "logdb/shared_routines.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

// Whether the program's installation carries this file among its shipped data.
bool IsShippedFile(const QString& name) { return QFileInfo::exists(Platform::ShippedDataFolder() + QLatin1Char('/') + name); }

}  // namespace

namespace TovoLoggerCommon {

namespace {

// Joins the reason and the "Line n of file" note into the two lines of one message box.
const QString kSectionListsCrLf = QStringLiteral("\r\n");

// A line of a file that stops its import: the message and the line's number.
struct SectionListsBadLine {
    // Not derived from std::exception, so the general handler in ImportSectionList does not see
    // it; it needs the handler of its own there. It carries its line number along because it
    // leaves the import loop by a throw.
    QString text;
    int lineNr;
};

// The text after marker, upper-cased, cut to 9 characters and then at its first blank.
QString NameAfter(const QString& line, const QString& marker) {
    // The first match counts, and "TYPE=" is also part of "SUBTYPE=", so on a type line the name
    // must stand before the group. For "Type=QSOPARTY SubType=CA" and marker "TYPE=", the rest is
    // "QSOPARTY SUBTYPE=CA", its first 9 characters are "QSOPARTY " and the cut at the blank gives
    // "QSOPARTY". A line without the marker gives an empty name.
    const qsizetype pos = line.indexOf(marker, 0, Qt::CaseInsensitive);
    if (pos < 0) return {};
    QString name = line.mid(pos + marker.size()).trimmed().toUpper().left(9);
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.left(blank);
}

// The text may stand anywhere in the line, so a line that holds just "SUBTYPE=" passes as well,
// and a data line must not contain it.
bool IsTypeLine(const QString& line) { return line.contains(QStringLiteral("TYPE="), Qt::CaseInsensitive); }

// Turns a closed log into an exception the callers can report, where dereferencing the empty
// pointer would be undefined.
DBInterface::Database& SectionListsLogDatabase() {
    if (!DBInterface::gLogDatabase) throw ObjectNotSetError();
    return *DBInterface::gLogDatabase;
}

}  // namespace

// Splits the raw bytes first and converts each line by itself afterwards, so line ends are found
// before the code page matters. Both CR LF and bare LF files work.
QStringList ReadAnsiLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Asked only after the open has failed, to tell a missing file from one that is there but
        // can not be read.
        if (!file.exists()) throw FileError::NotFound(path);
        throw FileError::Access(path);
    }
    const QByteArray bytes = file.readAll();
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        lines << Ansi::ToUnicode(line);
    }
    // Splitting gives one piece more than there are line ends: "A\r\nB\r\n" splits into "A", "B"
    // and an empty piece, which is dropped here. An empty file gives a single empty piece and so
    // ends as an empty list. A last line without a line end is kept.
    if (bytes.isEmpty() || bytes.endsWith('\n')) lines.removeLast();
    return lines;
}

// Expects the number counted from 1, as an editor shows it. The promise that nothing was imported
// holds because the import runs in one transaction.
QString ImportStoppedAt(const QString& path, int lineNr) {
    return QStringLiteral("Line ") + QString::number(lineNr) + QStringLiteral(" of ") + path +
           QStringLiteral(": nothing was imported.");
}

// Tabs become blanks in a copy first, so that a tab ends the name just as a blank does, also for
// callers that pass a raw line.
QString SectionListName(const QString& typeLine) {
    return NameAfter(QString(typeLine).replace(QLatin1Char('\t'), QLatin1Char(' ')), QStringLiteral("TYPE="));
}

// Empty when the line names no group; the rows are then stored with an empty SubType.
QString SectionListGroup(const QString& typeLine) {
    return NameAfter(QString(typeLine).replace(QLatin1Char('\t'), QLatin1Char(' ')), QStringLiteral("SUBTYPE="));
}

// Checks the file in stages (present, readable, type line, group, name) before the database is
// touched, then writes in one transaction. Problems come back in the result instead of being
// thrown, except that a closed log database throws. In the result, told separates what the
// operator has seen in a box from what the caller still has to report.
SectionImport ImportSectionList(QWidget* owner, const QString& path, const QString& expectedType, bool subtypeRequired,
                                bool replace, bool upperCase) {
    SectionImport result;
    // A problem the operator is shown in a box.
    const auto told = [&](const QString& text) {
        // The result is captured by reference, so these helpers fill the same object that the
        // import loop counts entries in.
        result.problem = text;
        result.told = true;
        // The count may already have risen inside the transaction that was undone, so it goes back
        // to 0 with it.
        result.entries = 0;
        return result;
    };
    // For a file that simply is not the wanted list: no box appears and told stays false, which
    // leaves it to the caller to report the problem.
    const auto untold = [&](const QString& text) {
        result.problem = text;
        result.entries = 0;
        return result;
    };
    const QString errorTitle = QStringLiteral("Error importing ") + path;
    if (!SharedCode::FileExists(path)) {
        const QString text = QStringLiteral("Missing file in program directory: ") + path + QStringLiteral("  ");
        MsgBox(text, vbOKOnly, {}, owner);
        // The two blanks at the end of the text stay in the problem; RunSectionListStep trims them
        // before it throws.
        return told(text);
    }
    QStringList lines;
    try {
        lines = ReadAnsiLines(path);
    } catch (const FileError& e) {
        MsgBox(e.Description(), vbCritical, errorTitle, owner);
        return told(e.Description());
    }
    // Done once for all lines, since the split into abbreviation and key below looks for blanks
    // alone.
    for (QString& line : lines) line.replace(QLatin1Char('\t'), QLatin1Char(' '));

    // The capital T is matched exactly, unlike the later search for "TYPE=", which ignores case. A
    // line above the type line must therefore not begin with T.
    qsizetype first = 0;
    while (first < lines.size() && !VB::LTrim(lines[first]).startsWith(QLatin1Char('T'))) ++first;
    // Also the way out for an empty file, where both sides are 0.
    if (first == lines.size()) return untold(QStringLiteral("No type line in ") + path);
    // Looks at the first type line alone; later type lines in the file are not held to having a
    // group.
    if (subtypeRequired && !lines[first].contains(QStringLiteral("SUBTYPE="), Qt::CaseInsensitive)) {
        const QString text = QStringLiteral(
            "First line of file must identify the type of file.  E.g. Type=QSOPARTY, SubType=CA  The name can be up "
            "to 9 characters.");
        MsgBox(text, vbCritical, QStringLiteral("File error"), owner);
        return told(text);
    }
    // These two change as the loop meets further type lines, and the lambdas below read them by
    // reference.
    QString name = SectionListName(lines[first]);
    QString group = SectionListGroup(lines[first]);
    // Case is ignored because names from a type line are upper-cased: the step table's "Anatol"
    // has to match "ANATOL". Names are also cut to 9 characters, so a longer expected type could
    // never match.
    const auto isExpected = [&](const QString& n) {
        return expectedType.isEmpty() || n.compare(expectedType, Qt::CaseInsensitive) == 0;
    };
    if (!isExpected(name))
        return untold(path + QStringLiteral(" holds list ") + name + QStringLiteral(", not ") + expectedType);

    // A path naming the states-and-provinces file replaces every list it holds, all groups.
    const bool wholeTypes = path.contains(QStringLiteral("STATESAND"), Qt::CaseInsensitive);
    // Clears the way for the list that name and group hold at the moment of the call. It must run
    // after both are set and before the first row of that list is inserted, otherwise it would
    // delete the new rows.
    const auto prepare = [&] {
        if (replace) DBInterface::DeleteLookupType(name, group);
        // Goes by the type alone, so in such a file a type should come up once: a second block of
        // the same type would remove the rows of the first.
        if (wholeTypes) DBInterface::ExecuteSQL(QStringLiteral("delete from Lookup where Type = ?"), {name});
    };

    // Stands before the try block, so a closed log reaches the caller as an exception and not as a
    // box about a line of the file.
    DBInterface::Database& db = SectionListsLogDatabase();
    int lineNr = static_cast<int>(first) + 1;
    try {
        DBInterface::OneTransaction(db, [&] {
            // Runs inside the transaction, so that a bad line further down brings the deleted rows
            // back too.
            prepare();
            // Prepared once and bound anew for each row, which spares parsing the statement for
            // every line of a long list.
            QSqlQuery insert(db.Connection());
            if (!insert.prepare(
                    QStringLiteral("insert into Lookup (Type, Key, Abbreviation, SubType) values (?, ?, ?, ?)")))
                throw DatabaseError(insert.lastError().text());
            // Starts after the first type line, which has been dealt with above.
            for (qsizetype i = first + 1; i < lines.size(); ++i) {
                lineNr = static_cast<int>(i) + 1;
                QString line = lines[i];
                // The apostrophe marks a comment only in the first column. This test comes before
                // the one for a type line, so a commented-out "TYPE=" starts no list.
                if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\''))) continue;
                if (upperCase) line = line.toUpper();
                // A further type line closes the current list and opens the next; rows after it
                // carry the new name and group.
                if (IsTypeLine(line)) {
                    name = SectionListName(line);
                    group = SectionListGroup(line);
                    // One foreign list aborts the whole file, including lists already read,
                    // because the throw leaves the transaction.
                    if (!isExpected(name))
                        throw SectionListsBadLine{QStringLiteral("Invalid Type: ") + name + QStringLiteral(" found in file. Aborting"),
                                      lineNr};
                    prepare();
                    StatusBarMessage(QStringLiteral("Loading ") + name + QStringLiteral(" - ") + group);
                    continue;
                }
                // A line "YT YK" gives Abbreviation YT and Key YK. When nothing stands before the
                // blank, the line is passed over and not counted.
                const QString abbreviation = TextBefore(line, QStringLiteral(" "));
                if (abbreviation.isEmpty()) continue;
                insert.bindValue(0, name);
                // The order of the statement is Type, Key, Abbreviation, SubType, so the last word
                // of the line is bound ahead of the first.
                insert.bindValue(1, TextFromLast(line, QStringLiteral(" ")));
                insert.bindValue(2, abbreviation);
                insert.bindValue(3, group);
                // A refused row is not skipped: it stops the import, and the database's own
                // message is shown together with the line.
                if (!insert.exec()) throw SectionListsBadLine{insert.lastError().text(), lineNr};
                ++result.entries;
            }
        });
    } catch (const SectionListsBadLine& bad) {
        const QString where = ImportStoppedAt(path, bad.lineNr);
        MsgBox(bad.text + kSectionListsCrLf + where, vbCritical, errorTitle, owner);
        return told(bad.text + kSectionListsCrLf + where);
    } catch (const std::exception&) {
        // Takes in whatever else can fail, such as the delete, the prepare or the commit. The line
        // is then the last one reached, not necessarily the cause.
        const ErrorInfo info = DescribeError(std::current_exception());
        const QString text = info.description + kSectionListsCrLf + ImportStoppedAt(path, lineNr);
        MsgBox(text, vbCritical, errorTitle, owner);
        return told(text);
    }
    // Also reached when the type line was followed by no rows; that counts as success with 0
    // entries.
    StatusBarMessage(QStringLiteral("Import Complete"));
    return result;
}

// Drops the entry count and the told flag, for callers that need just the reason.
QString ImportSectionFileProblem(QWidget* owner, const QString& path, const QString& expectedType,
                                 bool subtypeRequired, bool replace, bool upperCase) {
    return ImportSectionList(owner, path, expectedType, subtypeRequired, replace, upperCase).problem;
}

// An empty problem text is the sign of success throughout, so each failure path of the import has
// to set one.
bool ImportSectionFile(QWidget* owner, const QString& path, const QString& expectedType, bool subtypeRequired,
                       bool replace, bool upperCase) {
    return ImportSectionFileProblem(owner, path, expectedType, subtypeRequired, replace, upperCase).isEmpty();
}

QString ChooseSectionFile(const QString& title, bool save, const QString& startFile) {
    Platform::FileDialogRequest request;
    request.title = title;
    request.fileName = startFile;
    // The filter is made of pairs of label and pattern, all joined by "|", so the list must keep
    // an even number of parts in this order.
    request.filter = QStringList{QStringLiteral("SEC (Section) Files (*.SEC)"), QStringLiteral("*.SEC"),
                                 QStringLiteral("All files (*.*)"), QStringLiteral("*.*")}
                         .join(QLatin1Char('|'));
    request.save = save;
    return FileDialog(request);
}

}  // namespace TovoLoggerCommon

namespace DBInterface {

namespace {

using Check = SectionCheck;

// The provinces of the RTTY contest's list.
const char* const kRttyProvinces[] = {"AB", "NB", "NS", "QC", "ON", "MB", "SK",
                                      "BC", "NT", "NF", "LB", "NU", "YT", "PEI"};

// Takes the Key before the Abbreviation, the reverse of a line in a section file. SubType is not
// given and gets the column's default.
void InsertLookupPair(const QString& type, const QString& key, const QString& abbreviation) {
    ExecuteSQL(QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values (?, ?, ?)"), {type, key, abbreviation});
}

// The list counts as loaded while it has all its provinces, whatever they map to: the
// operator may have changed a mapping.
bool RttyProvincesPresent() {
    QString list;
    // Builds "'AB', 'NB', ..." for the IN clause. Pasting the values into the statement works
    // because they are fixed codes without quotes.
    for (const char* p : kRttyProvinces) list += (list.isEmpty() ? "'" : ", '") + QLatin1String(p) + "'";
    // Counts distinct abbreviations, so two rows for ON can not stand in for a missing NU. All 14
    // codes have to be found; 13 means the list is not complete.
    const int found = gLogDatabase
                          ->Scalar(QStringLiteral("select count(distinct Abbreviation) from Lookup where Type = "
                                                  "'CQWWRTTYS' and Abbreviation in (") +
                                   list + QStringLiteral(")"))
                          .toInt();
    return found == static_cast<int>(std::size(kRttyProvinces));
}

// Tries the change and takes a failure to mean that the column is already there, so it can be
// repeated on each opening. Table and column names can not be bound as parameters, so they are
// joined into the text and must be fixed names from the code.
void AddColumnIfMissing(const QString& table, const QString& column, const QString& type) {
    try {
        gLogDatabase->ExecuteStrict(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column +
                                    QLatin1Char(' ') + type);
    } catch (const std::exception&) {
    }
}

// The check row of a list is a code its current file brought in: a database holding an older
// file's list (without that code) loads the list again.
// clang-format off
const std::vector<SectionListStep> kSteps = {
    {"LoadARISecFile", "ARI.sec", "ARI", "ARI", "PS", "", Check::Present, true, nullptr},
    {"LoadAnatolSecFile", "Anatol.sec", "Anatol", "Anatol", "TA1", "", Check::Present, true, nullptr},
    {"LoadBARTGSecFile", "BARTG.SEC", "BARTG", "BARTG", "CF2", "", Check::Present, true, nullptr},
    {"LoadBRASILSecFile", "BRASIL.SEC", "BRASIL", "BRASIL", "ES", "", Check::Present, true, nullptr},
    {"LoadCISDXSecFile", "CISDX.sec", "CISDX", "CISDX", "3777", "", Check::Present, true, nullptr},
    {"LoadCNCWSecFile", "CNCW.sec", "CNCW", "CNCW", "SMR", "", Check::Present, true, nullptr},
    {"LoadQSOPARTYSecFile", "QSOPARTY.sec", "QSOPARTY", "QSOPARTY", "VER15", "AL", Check::Present, true, nullptr},
    {"LoadCQWWRTTYSProvinces", "", "CQWWRTTYS", "", "", "", Check::Upgrade, false, LoadCQWWRTTYSProvinces},
    {"LoadCTSecFileAV", "CT.sec", "CT", "CT", "AV", "", Check::Present, true, nullptr},
    {"AddDCAndYTLookupRows", "", "State, Province", "", "", "", Check::Upgrade, false, AddDCAndYTLookupRows},
    {"LoadDOKSecFile", "DOK.SEC", "DOK", "DOK", "Z", "", Check::Present, true, nullptr},
    {"LoadExchPointsSecFile", "ExchPoints.sec", "ExchPoint", "EXCHPOINT", "0101", "", Check::Present, true, nullptr},
    {"LoadHADXSecFile", "HADX.sec", "HADX", "HADX", "HB", "", Check::Present, true, nullptr},
    {"LoadHELVETIASecFile", "HELVETIA.sec", "HELVETIA", "HELVETIA", "AG", "", Check::Present, true, nullptr},
    {"LoadHOLYLANDSecFile", "HOLYLAND.sec", "HOLYLAND", "HOLYLAND", "H03AK", "", Check::Present, true, nullptr},
    {"LoadIARUSecFile", "IARU.sec", "IARU", "IARU", "OVSV", "", Check::Present, true, nullptr},
    {"LoadIOTASecFile", "IOTA.sec", "IOTA", "IOTA", "NA211", "", Check::Present, true, nullptr},
    {"LoadJASecFile", "JA.sec", "JA", "JA", "50", "", Check::Present, true, nullptr},
    {"LoadLZDXSecFile", "LZDX.sec", "LZDX", "LZDX", "LV", "", Check::Present, true, nullptr},
    {"LoadNAURSecFile", "NAUR.sec", "NAUR", "NAUR", "AB", "", Check::Present, true, nullptr},
    {"LoadNRAUSecFile", "NRAU.sec", "NRAU", "NRAU", "AA", "", Check::Present, true, nullptr},
    {"LoadFYLKESecFile", "FYLKE.sec", "FYLKE", "FYLKE", "OPP", "", Check::Present, true, nullptr},
    {"LoadOKOMDXSecFile", "OKOMDX.sec", "OKOMDX", "OKOMDX", "APA", "", Check::Present, true, nullptr},
    {"LoadONSecFile", "ON.SEC", "ON", "ON", "AN", "", Check::Present, true, nullptr},
    {"AddGridAndOperatorColumns", "", "", "", "", "", Check::Upgrade, false, AddGridAndOperatorColumns},
    {"LoadProvincieSecFile", "Provincie.sec", "PROVINCIE", "PROVINCIE", "GR", "", Check::Present, true, nullptr},
    {"LoadCTSecFileVS", "CT.sec", "CT", "CT", "VS", "", Check::Present, true, nullptr},
    {"LoadRCCSecFile", "RCC.sec", "RCC", "RCC", "RCC1000", "", Check::Present, true, nullptr},
    {"LoadRDACSecFile", "RDAC.sec", "RDAC", "RDAC", "RK01", "", Check::Present, true, nullptr},
    {"LoadRDACSPLOSecFile", "RDACSPLO.sec", "RDACSPLO", "RDACSPLO", "LO16", "", Check::Present, true, nullptr},
    {"LoadRDACUA2SecFile", "RDACUA2.sec", "RDACUA2", "RDACUA2", "KA02", "", Check::Present, true, nullptr},
    {"LoadREFSecFile", "REF.sec", "REF", "REF", "01", "", Check::PresentUnless99, true, nullptr},
    {"LoadRFCSecFile", "RFC.sec", "RFC", "RFC", "001", "", Check::Present, true, nullptr},
    {"LoadRSGBSecFile", "RSGB.sec", "RSGB", "RSGB", "PE", "", Check::Present, true, nullptr},
    {"LoadOBLASTSecFile", "OBLAST.sec", "OBLAST", "OBLAST", "7T", "", Check::KeyIsNotST, true, nullptr},
    {"LoadBFRRChampSecFile", "BFRRChamp.sec", "BFRRChamp", "BFRRChamp", "CT", "", Check::Present, true, nullptr},
    {"LoadRRTCSecFile", "RRTC.sec", "RRTC", "RRTC", "AAA", "", Check::Present, true, nullptr},
    {"LoadSACSecFile", "SAC.sec", "SAC", "SAC", "OH1", "", Check::Present, true, nullptr},
    {"LoadScandSecFile", "Scand.SEC", "Scand", "Scand", "JW0", "", Check::Present, true, nullptr},
    {"LoadYearsSecFile", "Years.sec", "Years", "Years", "2026", "", Check::Present, true, nullptr},
    {"LoadSPProvSecFile", "SPProv.sec", "SPProv", "SPProv", "B", "", Check::Present, true, nullptr},
    {"LoadStatesAndProvincesSecFile", "StatesAndProvinces.sec", "", "50SVER", "Ver23", "", Check::Present, false, nullptr},
    {"UpgradeProvinceLists", "", "", "", "", "", Check::Upgrade, false, UpgradeProvinceLists},
    {"LoadUBASECTSecFile", "UBASECT.SEC", "UBASECT", "UBASECT", "BRC", "", Check::Present, true, nullptr},
    {"LoadUKDXSecFile", "UKDX.sec", "UKDX", "UKDX", "BS", "", Check::Present, true, nullptr},
    {"LoadUKRAINIANSecFile", "UKRAINIAN.sec", "UKRAINIAN", "UKRAINIAN", "CH", "", Check::Present, true, nullptr},
    {"LoadKDACSecFile", "KDAC.sec", "KDAC", "KDAC", "A01", "", Check::Present, true, nullptr},
    {"LoadDreskSecFile", "Dresk.SEC", "Dresk", "Dresk", "AA1", "", Check::Present, true, nullptr},
    {"LoadWAESecFile", "WAE.sec", "WAE", "WAE", "AA1", "", Check::Present, true, nullptr},
    {"LoadWWPMCSecFile", "WWPMC.SEC", "WWPMC", "WWPMC", "BEN", "", Check::Present, true, nullptr},
    {"LoadEUAREACDSSecFile", "EUAREACDS.sec", "EUAREACDS", "EUAREACDS", "ALBEBE", "", Check::MapsToItself, true, nullptr},
    {"LoadEARTTYSecFile", "EARTTY.sec", "EARTTY", "EARTTY", "AB", "", Check::MapsToItself, true, nullptr},
    {"LoadEAPSKSecFile", "EAPSK.sec", "EAPSK", "EAPSK", "AB", "", Check::MapsToItself, true, nullptr},
    {"LoadYOSecFile", "YO.sec", "YO", "YO", "BU", "", Check::Present, true, nullptr},
    {"LoadYUDXSecFile", "YUDX.SEC", "YUDX", "YUDX", "YT0", "", Check::Present, true, nullptr},
    {"LoadYVSecFile", "YV.sec", "YV", "YV", "YV1", "", Check::Present, true, nullptr},
    {"LoadXESecFile", "XE.SEC", "XE", "XE", "AGS", "", Check::Present, true, nullptr},
    {"Load0099SecFile", "0099.sec", "0099", "0099", "ML", "", Check::Present, true, nullptr},
    {"Load0150SecFile", "0150.sec", "0150", "0150", "01", "", Check::Present, true, nullptr},
    {"Load0151SecFile", "0151.sec", "0151", "0151", "01", "", Check::Present, true, nullptr},
};
// clang-format on

}  // namespace

// Callers should keep the order: CT.sec stands in the table twice, with check rows AV and VS, and
// the second entry imports again only if the first has not brought in VS.
const std::vector<SectionListStep>& SectionListSteps() { return kSteps; }

// Looks up the step's check row, where an empty key stands for no such row. It only reads, so it
// may be called at any time while the log is open.
bool IsSectionListLoaded(const SectionListStep& step) {
    const QString type = QLatin1String(step.checkType);
    const QString abbreviation = QLatin1String(step.checkAbbreviation);
    const QString key = ValidateInLookup(type, abbreviation, QLatin1String(step.checkGroup));
    switch (step.check) {
        case Check::Present:
            return !key.isEmpty();
        case Check::MapsToItself:
            // A list that has the code but maps it to another key counts as out of date and is
            // loaded again.
            return key == abbreviation;
        case Check::PresentUnless99:
            // Two lookups: with 01 present and 99 absent the REF list is current; with both
            // present it is loaded again.
            return !key.isEmpty() && ValidateInLookup(type, QStringLiteral("99")).isEmpty();
        case Check::KeyIsNotST:
            // For OBLAST, 7T must be there, and a 7T that still leads to ST marks a list to be
            // replaced.
            return !key.isEmpty() && key != QLatin1String("ST");
        case Check::Upgrade:
            // Upgrades have no check row to judge by. RunSectionListStep sends them to their own
            // function before it would ask here.
            return false;
    }
    return false;
}

// Failures leave as exceptions, so the caller decides whether the remaining steps go on.
void RunSectionListStep(const SectionListStep& step) {
    // The upgrade functions use the database pointer without a test of their own, so this has to
    // come first.
    if (!gLogDatabase) throw ObjectNotSetError();
    // Must be settled before the file handling below, since an upgrade step has an empty file
    // name.
    if (step.check == Check::Upgrade) {
        if (step.upgrade) step.upgrade();
        return;
    }
    if (IsSectionListLoaded(step)) return;
    // The DOK file is read from the current folder, which is the data folder.
    const QString file = QLatin1String(step.file);
    // If the file is absent here but belongs to the shipped data, the code goes on and
    // ImportSectionList shows its box; if it is absent in both places, the exception below is the
    // only sign.
    const QString path = file == QLatin1String("DOK.SEC") ? file : Platform::DataPath(file);
    // A list the program does not ship (yet) is reported in the load report only: a box for each
    // of them at every first opening would stand between a newcomer and the log.
    if (!QFileInfo::exists(path) && !IsShippedFile(file))
        throw FileError(ErrNumber::FileNotFound, QStringLiteral("Missing file in program directory: ") + path);
    // Joins the deletion of the party list and the import, so that a file that can not be read
    // does not leave the operator without the old list.
    OneTransaction(*gLogDatabase, [&] {
        // The party list is built from its file alone: stray rows of an older list go first.
        if (QLatin1String(step.type) == QLatin1String("QSOPARTY"))
            ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'QSOPARTY'"));
        // There is no owner window at this point. Old rows are replaced and data lines upper-cased
        // for every file loaded through a step.
        const QString problem =
            TovoLoggerCommon::ImportSectionFileProblem(nullptr, path, QLatin1String(step.type), step.subtypeRequired,
                                                       true, true);
        // The import returns its problem as text, so it is thrown here to make the surrounding
        // transaction fail as well. The error number is the same for each problem; the text tells
        // them apart.
        if (!problem.isEmpty()) throw FileError(ErrNumber::FileNotFound, problem.trimmed());
    });
}

// Keeps the operator's mappings while all 14 codes are present. If one is missing the whole list
// is rebuilt with each code mapped to itself, and changed mappings are lost.
void LoadCQWWRTTYSProvinces() {
    if (RttyProvincesPresent()) return;
    OneTransaction(*gLogDatabase, [] {
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'CQWWRTTYS'"));
        for (const char* p : kRttyProvinces) InsertLookupPair(QStringLiteral("CQWWRTTYS"), QLatin1String(p), QLatin1String(p));
    });
}

// The State row DC serves as the mark that this has been done. It is written in the same
// transaction as the change from YK to YT, so the mark can not be there without the change.
void AddDCAndYTLookupRows() {
    if (!ValidateInLookup(QStringLiteral("State"), QStringLiteral("DC")).isEmpty()) return;
    OneTransaction(*gLogDatabase, [] {
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'Province' and Key = 'YK'"));
        InsertLookupPair(QStringLiteral("Province"), QStringLiteral("YT"), QStringLiteral("YT"));
        InsertLookupPair(QStringLiteral("State"), QStringLiteral("DC"), QStringLiteral("DC"));
    });
}

// Done when the Provincie row GR maps to GR. That row is written in the same transaction as the
// other changes, so a failure midway leaves the mark unset and the next run starts over.
void UpgradeProvinceLists() {
    if (ValidateInLookup(QStringLiteral("Provincie"), QStringLiteral("GR")) == QLatin1String("GR")) return;
    // The widened Key, Zip and State columns are the template's own here.
    OneTransaction(*gLogDatabase, [] {
        // These four codes belong to the Province list, which is rebuilt below, and must not be
        // found as states.
        for (const char* key : {"NF", "ON", "PE", "YT"})
            ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'State' and Key = ?"), {QLatin1String(key)});
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'Province'"));
        // Each pair is Key, then Abbreviation. YT appears twice so that both YT and YK lead to the
        // key YT: 15 rows for 14 keys.
        const char* const provinces[][2] = {{"AB", "AB"}, {"NF", "NF"}, {"PE", "PE"}, {"BC", "BC"}, {"NS", "NS"},
                                            {"QC", "QC"}, {"MB", "MB"}, {"NT", "NT"}, {"SK", "SK"}, {"NB", "NB"},
                                            {"NU", "NU"}, {"YT", "YT"}, {"YT", "YK"}, {"ON", "ON"}, {"LB", "LB"}};
        for (const auto& p : provinces)
            InsertLookupPair(QStringLiteral("Province"), QLatin1String(p[0]), QLatin1String(p[1]));
        ExecuteSQL(QStringLiteral("delete from Lookup where Type = 'Provincie'"));
        for (const char* p : {"GR", "FR", "DR", "OV", "GD", "UT", "FL", "NH", "ZH", "ZL", "NB", "LB"})
            InsertLookupPair(QStringLiteral("Provincie"), QLatin1String(p), QLatin1String(p));
        // Protected from a second insertion only by the test at the top, so that test must stay
        // ahead of it.
        ExecuteSQL(QStringLiteral("insert into Contest (Name, DisplayName, CabrilloName, Mode, DupeType, "
                                  "Multiplier1Name, Multiplier2Name, Period, PointsPerContact) "
                                  "values ('PACC', 'PACC', 'PACC', 'Both', 2, 'Section', 'Country', 2, 1)"));
    });
}

// Has no test of its own and runs on each pass; columns that exist are left as they are. NOCASE
// lets comparisons on them ignore the case of ASCII letters.
void AddGridAndOperatorColumns() {
    AddColumnIfMissing(QStringLiteral("ZUZOR"), QStringLiteral("GridSquare"), QStringLiteral("TEXT(6) COLLATE NOCASE"));
    AddColumnIfMissing(QStringLiteral("ZUZOR"), QStringLiteral("Operator"), QStringLiteral("TEXT(20) COLLATE NOCASE"));
}

// Not part of the step table, so it has to be called separately. A GTA row with another key does
// not count and leads to a new import.
void LoadARRLSectionsFile() {
    if (ValidateInLookup(QStringLiteral("SECTION"), QStringLiteral("GTA")) == QLatin1String("GTA")) return;
    // Start-up puts the shipped list in the data folder; a folder without it is passed over
    // without a box, as the other lists' loaders do.
    if (!QFileInfo::exists(Platform::DataPath(QStringLiteral("ARRL Sections.txt")))) return;
    // The result is not used: after a failed import GTA still does not map to itself, so the next
    // call tries again.
    TovoLoggerCommon::ImportSectionFile(nullptr, Platform::DataPath(QStringLiteral("ARRL Sections.txt")),
                                        QStringLiteral("SECTION"), false, true, true);
}

}  // namespace DBInterface
