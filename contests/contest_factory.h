#pragma once
// Contest names to contest rules: the factory that makes a rules object from a contest name,
// the registration that writes every built-in contest's rows into table Contest, and the
// loading of the shipped section lists into table Lookup.
//
// The factory is the only place where rules classes are created by name. Its table maps each
// key (the first word of a contest name) to the name of a rules class; a class that exists is
// made by its creator in contest_factory.cpp. A key whose class does not exist yet is treated
// like any unknown key: the user-defined contest files are searched, else the operator is told
// and the general-logging class serves.
//
// The factory reaches the rest of the program through hooks: Contest creates its rules through
// it, and opening a log database runs LoadSectionLists and RegisterBuiltInContests. Start-up
// puts all three in place with InstallHooks before it opens the log database.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IContest;

namespace SetupContests {

// A new rules object for the contest name; never null.
std::unique_ptr<IContest> CreateContestObject(const QString& name);

// Creates every built-in rules class once and lets it register its contests, then registers
// the user-defined contests. A failing class is skipped.
void RegisterBuiltInContests();

// Gives the rules object a new logger-state object and initialises it with it (which
// registers the object's contests).
void InitializeContestPlugIn(IContest& rules);

// Runs the section-list loaders in order; a failing or missing loader does not stop the rest.
void LoadSectionLists();

// The general-logging class (also every fallback of the factory).
std::unique_ptr<IContest> CreateGeneralLoggingContest();

// ---- The factory's tables -------------------------------------------------------------

struct FactoryKey {
    const char* key;
    const char* className;
};
// Every key with its rules class, in the order of the table.
const std::vector<FactoryKey>& FactoryKeys();
// The rules class of a key (exact, case-sensitive); "" for none.
QString ClassOfKey(const QString& key);
// The keys that get the general-logging class without a message when the table has no class
// for them.
bool IsGeneralLoggingKey(const QString& key);
// The classes that register their contests when a database is opened, in registration order.
const QStringList& RegistrationOrder();
// Whether the class exists in this program.
bool IsClassBuilt(const QString& className);
// A new object of that class; null when it does not exist.
std::unique_ptr<IContest> CreateRulesClass(const QString& className);
// The keys of the table whose class does not exist yet, in table order.
QStringList KeysWithoutClass();

// ---- Section lists ------------------------------------------------------------------------

struct SectionLoader {
    QString name;        // the loader's procedure name, e.g. "LoadARISecFile"
    QString file;        // the file it imports from the data folder; "" for fixed rows or an upgrade
    QString lookupType;  // the Lookup type it fills; "" for an upgrade step
    std::function<void()> load;  // empty: the step does nothing
};

enum class SectionLoadResult { Loaded, NotLoaded, Failed };

struct SectionLoadReport {
    QString name;
    SectionLoadResult result = SectionLoadResult::NotLoaded;
    QString error;  // the failure's text
};

// The loaders in the order they run.
std::vector<SectionLoader>& SectionLoaders();
// Puts a loader into its named step; false when no step has that name.
bool SetSectionLoader(const QString& name, std::function<void()> load);
// Puts the built-in loaders back into every step.
void RestoreSectionLoaders();
// What each step of the last LoadSectionLists did, in order.
const QList<SectionLoadReport>& LastSectionLoadReport();

// ---- Where the user-defined contests plug in ------------------------------------------
// InstallHooks puts the user-defined contest files (contest/user_def_contest.h) here; a test
// may put its own.

struct UserDefinedContestHooks {
    // The user-defined contest files found at start-up, in order.
    std::function<QStringList()> fileNames;
    // Loads the file into the shared user-defined settings and creates its rules object.
    std::function<std::unique_ptr<IContest>(const QString& path)> load;
    // Registers the contests of every user-defined contest file.
    std::function<void()> registerAll;
};
inline UserDefinedContestHooks gUserDefinedContests;

// Makes CreateContestObject the factory of Contest, and LoadSectionLists and
// RegisterBuiltInContests the steps of the database opening.
void InstallHooks();
// Takes them out again.
void RemoveHooks();

}  // namespace SetupContests
