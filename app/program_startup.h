#pragma once
// The program's start: the checks before any window exists (a second running copy, a database
// that another copy holds, the companion files beside the program), the settings file and the
// database name; then the first entry window, whose initialisation runs Program_Initialize:
// the shipped files are put in place in the data folder, the database is opened and brought
// up to date, the settings are loaded and the program-wide objects are created once, in a
// fixed order, to live until the program ends.
//
// Another running copy is known by its lock file in the data folder, a database in use by the
// lock file beside it; a keying program left running by a crashed run is known by its pid file.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/program_services.h"

class BroadcastServices;
class PortManagerServices;

namespace SharedCode {

// Runs the start. false when the program must end (the reason has been shown: another copy
// runs, the data folder cannot be written, the database is refused or the operator ended the
// start); otherwise the first entry window is up and the event loop may run.
bool Main();

// The companion files that must be beside the program, in the order they are checked.
QStringList RequiredFiles();
// True when the file exists in the folder and is no folder; otherwise shows the missing-file
// message and returns false.
bool CheckRequiredFile(const QString& fileName, const QString& folder);
// Checks every required file in the folder, stopping at the first missing one.
bool CheckRequiredFiles(const QString& folder);

// A file's version as four numbers joined by "."; programs and libraries here carry no
// version resource, so the text is empty.
QString FileVersionText(const QString& fileName);
// Warn about known-bad versions of the grid and socket controls.
void CheckGridControlVersion();
void CheckWinsockControlVersion();

// The lock file that tells that the program runs on this data folder.
QString ProgramLockPath();

// Loads and shows the first entry window and returns it; InstallProgramServices() installs the
// entry window's loader. Its initialisation empties gIsStartupComplete and calls
// Program_Initialize; its load ends by setting gIsStartupComplete and loading the hidden main
// window (LoadMainWindow). The window returned belongs to the start from then on: EndProgram
// deletes it. Without a loader start-up does the same around a plain window that shows the
// open database.
inline std::function<QWidget*()> gLoadFirstEntryWindowHook;
// The first entry window once loaded (nullptr before).
QWidget* FirstEntryWindow();

// The end of the run, with the application object still alive: the windows and objects of
// the start are released and the locks given back.
void EndProgram();

// Asks for the program's end from wherever it is found that the run cannot go on (the
// operator declines a database upgrade, the log database is missing): the end is the
// ordinary one. Marks the program as shutting down, so no window opens from then on and the
// start returns false; a running event loop ends.
void RequestProgramEnd();

}  // namespace SharedCode

namespace TovoLoggerCommon {

// The second stage of the start; called once, by the first entry window's initialisation.
void Program_Initialize();

// Shipped files delivered under another name (old, new), in the order they are put in place.
QList<QPair<QString, QString>> ShippedFileRenames();
// Puts the shipped files in place in the data folder: each file of the list above under its
// working name when that name is absent (never over an existing file); then every other
// shipped file when absent or older than the shipped copy.
void PutShippedFilesInPlace();

// Takes the place of Station::Initialize at start-up when set (tests).
inline std::function<void()> gStationInitializeHook;

// The last progress marker of Program_Initialize, and the steps of its last run in the order
// they were taken.
QString ProgramInitializeMarker();
QStringList ProgramInitializeSteps();

// The configuration dialog's edited port manager becomes the program's (gPortManager); the
// one before is released.
void ReplacePortManager(std::unique_ptr<PortManagerServices> manager);
// The broadcaster made by the first entry window's load becomes the program's
// (gTovoInterface) until the program objects are released.
void InstallTovoInterface(std::unique_ptr<BroadcastServices> broadcaster);

// Deletes the objects that Program_Initialize created, clears their globals and forgets the
// steps taken.
void ReleaseProgramObjects();

}  // namespace TovoLoggerCommon

// The start as the parts it starts reach it (gProgramServices): each call goes to the function
// of the same name above.
class ProgramStart : public ProgramServices {
public:
    static ProgramStart& Instance();

    void Program_Initialize() override;
    // The test's stand-in (gStationInitializeHook) when set, else Station::Initialize.
    void InitializeStation() override;
    void RequestProgramEnd() override;
    QWidget* FirstEntryWindow() override;
    void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) override;
    void InstallTovoInterface(std::unique_ptr<BroadcastServices> broadcaster) override;
};
