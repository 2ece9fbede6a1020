#pragma once
// Section lists: the shipped text files of valid sections, counties, districts and other
// exchange values, each a Type of table Lookup. Opening a database for the first time in a
// run runs every step of SectionListSteps in order; a step imports its file only while its
// list is missing or out of date, so a database that has the list keeps the operator's edits.
//
// A section file: lines before the type line are ignored; the type line is the first line
// that begins with "T" (after blanks) and names the list ("TYPE=name", optionally
// "SUBTYPE=group"). Every other line gives one row: its first word the Abbreviation, its last
// word the Key. Blank lines and lines that begin with an apostrophe are skipped; a later line
// holding "TYPE=" starts the next list of the same file.
//
// One file is one transaction: a line that can not be imported leaves table Lookup as it was
// and the message names the file and the line.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace TovoLoggerCommon {

// Imports a section file. expectedType: every list of the file must have this name ("" for
// any); subtypeRequired: the type line must name a group; replace: a list's rows of that group
// (all groups for none) are deleted before it loads; upperCase: data lines are upper-cased.
// True when the file was read to its end.
bool ImportSectionFile(QWidget* owner, const QString& path, const QString& expectedType, bool subtypeRequired,
                       bool replace, bool upperCase);

// The same, telling why nothing was imported ("" when the file was read to its end).
QString ImportSectionFileProblem(QWidget* owner, const QString& path, const QString& expectedType,
                                 bool subtypeRequired, bool replace, bool upperCase);

// What an import did: why nothing was imported ("" when the file was read to its end), the
// entries (rows) it read, and whether the operator has been shown the problem in a box.
struct SectionImport {
    QString problem;
    int entries = 0;
    bool told = false;
};
SectionImport ImportSectionList(QWidget* owner, const QString& path, const QString& expectedType, bool subtypeRequired,
                                bool replace, bool upperCase);

// The lines of a text file in the program's code page, without their line ends. Throws
// FileError when the file can not be read.
QStringList ReadAnsiLines(const QString& path);

// The note that ends the message of an import stopped at a line.
QString ImportStoppedAt(const QString& path, int lineNr);

// The file dialog for section files, opening on startFile when one is given; "" when
// cancelled.
QString ChooseSectionFile(const QString& title, bool save, const QString& startFile = QString());

// The list name and group of a type line: the text after "TYPE=" and after "SUBTYPE=",
// upper-cased, cut to 9 characters and at the first blank.
QString SectionListName(const QString& typeLine);
QString SectionListGroup(const QString& typeLine);

}  // namespace TovoLoggerCommon

namespace DBInterface {

// When a step's list counts as loaded.
enum class SectionCheck {
    Present,          // the check row exists
    MapsToItself,     // the check row's Key is its Abbreviation
    PresentUnless99,  // the check row exists and no row 99 does
    KeyIsNotST,       // the check row exists and its Key is not "ST"
    Upgrade,          // a step of its own (fixed rows or a change of the database)
};

struct SectionListStep {
    const char* name;       // the loader's name
    const char* file;       // the file in the data folder; "" for an upgrade
    const char* type;       // the list the file must hold; "" for any
    const char* checkType;  // the row that tells the list is loaded
    const char* checkAbbreviation;
    const char* checkGroup;
    SectionCheck check;
    bool subtypeRequired;
    void (*upgrade)();  // the upgrade step's work
};

// The steps in the order they run.
const std::vector<SectionListStep>& SectionListSteps();

// Runs one step: imports its file unless its list counts as loaded. Throws when the list
// stays missing (the file is missing or holds no such list) or the step fails.
void RunSectionListStep(const SectionListStep& step);

// Whether the step's list counts as loaded.
bool IsSectionListLoaded(const SectionListStep& step);

// The fixed rows and upgrades among the steps.
void LoadCQWWRTTYSProvinces();
void AddDCAndYTLookupRows();
void UpgradeProvinceLists();
void AddGridAndOperatorColumns();

// The ARRL sections, unless the SECTION row GTA maps to itself.
void LoadARRLSectionsFile();

}  // namespace DBInterface
