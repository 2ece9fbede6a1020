#include "app/program_startup.h"
#include "platform/memory_reuse.h"

#include "core/text_utils.h"

#include "contests/contest_factory.h"
#include "logdb/log_queries.h"
#include "logdb/contact.h"
#include "contest/score.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

#include "core/band_plan.h"
#include "core/call_checks.h"
#include "core/call_sign.h"
#include "core/error_handler.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/scheduler.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "network/packet_interface.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/version.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/database_files.h"
#include "logdb/database_init.h"
#include "logdb/globals.h"
#include "logdb/network_record.h"
#include "network/globals.h"
#include "network/packet.h"
#include "network/spot_filter.h"
#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "platform/msg_box.h"
#include "platform/test_ports.h"
#include "radio/antenna_map.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/rotor_form_manager.h"
#include "radio/tovo_port_manager.h"
#include "windows/busted_call_checker.h"
#include "core/station_services.h"
#include "windows/hidden_main_window.h"
#include "windows/rotor_form.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QString kAlreadyRunning = QStringLiteral("Tovo Logger is already running.");
const QString kShuttingDown = QStringLiteral("Shutting down.");
// The host named in the warnings about known-bad controls.
const QString kDocumentationHost = CommonWithVemb::kProgramWebHost;

Platform::InstanceLock& ProgramLock() {
    static Platform::InstanceLock lock;
    return lock;
}

QPointer<QWidget>& FirstEntryWindowForm() {
    static QPointer<QWidget> form;
    return form;
}

// What Program_Initialize created; the globals point into it.
struct ProgramObjects {
    std::unique_ptr<BustedCallCheckerServices> bustedCallChecker;
    std::unique_ptr<PortManagerServices> portManager;
    std::unique_ptr<RotorFormManagerServices> rotorFormManager;
    std::unique_ptr<RotorForm> rotorForms[kRotorFormCount];
    std::unique_ptr<SpotFilter> spotFilter;
    std::unique_ptr<Mode> mode;
    std::unique_ptr<Station> station;
    std::unique_ptr<PacketInterfaceServices> packetInterface;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<AntennaMapServices> antennaMap;
    std::unique_ptr<BroadcastServices> tovoInterface;
};

ProgramObjects& Objects() {
    static ProgramObjects objects;
    return objects;
}

QString& Marker() {
    static QString marker;
    return marker;
}

QStringList& Steps() {
    static QStringList steps;
    return steps;
}

void SetMarker(const QString& marker) { Marker() = marker; }

void Step(const QString& name) { Steps() << name; }

// A step whose errors are ignored.
template <class F>
void IgnoringErrors(F&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

QString ShippedFolder() { return Platform::ShippedDataFolder(); }

// Copies the file and gives the copy the original's modification time, so a later release's
// newer file can be told from it.
bool CopyWithTime(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to)) return false;
    QFile copy(to);
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// A shipped file under its working name: renamed in the data folder when the old name is
// there, else copied from the shipped files. An existing working file is never touched.
void PutInPlace(const QString& oldName, const QString& newName) {
    const QString target = Platform::DataPath(newName);
    if (QFileInfo::exists(target)) return;
    const QString local = Platform::DataPath(oldName);
    if (QFileInfo(local).isFile()) {
        QFile::rename(local, target);
        return;
    }
    const QString shipped = ShippedFolder() + QLatin1Char('/') + oldName;
    if (QFileInfo(shipped).isFile()) CopyWithTime(shipped, target);
}

// A plain window that shows where the log is, so a start without an entry window is seen
// and can be ended by closing it.
QWidget* ShowPlaceholderWindow() {
    auto* window = new QMainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QFileInfo(DBInterface::gDatabaseName).fileName() + QStringLiteral(" - ") +
                           CommonWithVemb::kProgramTitle);
    auto* label = new QLabel(QStringLiteral("Log database: ") + QFileInfo(DBInterface::gDatabaseName).absoluteFilePath(),
                             window);
    label->setMargin(12);
    window->setCentralWidget(label);
    window->resize(480, 120);
    window->show();
    return window;
}

// The first entry window's start around the plain window, while no entry window is installed.
QWidget* LoadStartupWindow() {
    gIsStartupComplete = false;
    TovoLoggerCommon::Program_Initialize();
    if (gIsShuttingDown) return nullptr;
    QWidget* window = ShowPlaceholderWindow();
    FirstEntryWindowForm() = window;
    gIsStartupComplete = true;
    MainWindow* main = LoadMainWindow();
    main->BindRotorListener(Platform::FixedPort(13010));
    return window;
}

// The refusal of a folder where the program cannot write its files (the data folder, or the
// folder of the log database): the program cannot run there, and saying that another copy
// runs would send the operator looking for the wrong thing.
void ShowFolderProblem(const QString& folder, const QString& problem) {
    MsgBox(QStringLiteral("Tovo Logger cannot write in the folder ") + folder + QStringLiteral(": ") + problem +
               QStringLiteral(".") + kCrLf + kCrLf +
               QStringLiteral("The program keeps its log, its settings and its lock files there. Make the folder "
                              "writable, or start the program with TOVO_LOGGER_HOME naming a folder that is."),
           vbCritical, kShuttingDown);
}

}  // namespace

namespace SharedCode {

QStringList RequiredFiles() {
    return {QStringLiteral("libtovologgertimer.so"), QStringLiteral("libtovov5wave.so"), QStringLiteral("keylink")};
}

bool CheckRequiredFile(const QString& fileName, const QString& folder) {
    if (FileExists(folder + QLatin1Char('/') + fileName)) return true;
    MsgBox(QStringLiteral("Program start is aborted because necessary file is missing.") + kCr + kCr +
               QStringLiteral("This file was installed by the program installer.") + kCr + kCr +
               QStringLiteral("Missing file:  ") + fileName,
           vbCritical, QStringLiteral("Missing File"));
    return false;
}

bool CheckRequiredFiles(const QString& folder) {
    for (const QString& name : RequiredFiles())
        if (!CheckRequiredFile(name, folder)) return false;
    return true;
}

QString FileVersionText(const QString&) { return QString(); }

void CheckGridControlVersion() {
    if (FileVersionText(QStringLiteral("DBGRID32.OCX")) == QStringLiteral("5.1.98.13"))
        MsgBox(QStringLiteral("You have a bad DBGRID32.OCX file. Install fix from the ") + kDocumentationHost +
                   QStringLiteral(" Experimental Versions page."),
               vbCritical, QStringLiteral("Bad DBGRID32.OCX File"));
}

void CheckWinsockControlVersion() {
    const QString version = FileVersionText(QStringLiteral("MSWINSCK.OCX"));
    const QStringList bad = {QStringLiteral("6.1.98.12"), QStringLiteral("6.1.98.13"), QStringLiteral("6.1.98.14"),
                             QStringLiteral("6.1.98.15"), QStringLiteral("6.1.98.16")};
    if (bad.contains(version))
        MsgBox(QStringLiteral("You have a bad MSWINSCK.OCX file - it causes 10014 errors.  Install fix from the ") +
                   kDocumentationHost +
                   QStringLiteral(" Experimental Versions page.  It is called Tovo MswinsckV13.1.1."),
               vbCritical, QStringLiteral("Bad MSWINSCK.OCX File"));
}

QString ProgramLockPath() { return Platform::DataPath(QStringLiteral("Tovo Logger.lock")); }

QWidget* FirstEntryWindow() { return FirstEntryWindowForm().data(); }

void RequestProgramEnd() {
    gIsShuttingDown = true;
    // Before the event loop runs, the start sees the flag and returns false instead.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}

bool Main() {
    gIsShuttingDown = false;
    Platform::KeepFreedMemoryForReuse();

    const QString folder = Platform::DataFolder();
    if (const QString problem = Platform::FolderWriteProblem(folder); !problem.isEmpty()) {
        ShowFolderProblem(folder, problem);
        return false;
    }
    if (!ProgramLock().TryLock(ProgramLockPath())) {
        if (ProgramLock().HeldByOther())
            MsgBox(kAlreadyRunning, vbCritical, kShuttingDown);
        else
            ShowFolderProblem(folder, QStringLiteral("the lock file cannot be made there"));
        return false;
    }
    if (CommonWithVemb::IsCompiled()) TovoLoggerCommon::CloseKeylinkWindow();
    QDir::setCurrent(Platform::DataFolder());

    if (!CheckRequiredFiles(QCoreApplication::applicationDirPath())) return false;

    TovoLoggerCommon::SetIniFilePath();
    DBInterface::gDatabaseName = CommonWithVemb::GetSetting(QStringLiteral("Database Name"),
                                                            Platform::DataFolder() + QStringLiteral("/ham.db"));
    if (!HoldDatabaseLock(DBInterface::gDatabaseName)) {
        const QString databaseFolder = QFileInfo(DBInterface::gDatabaseName).absolutePath();
        if (const QString problem = Platform::FolderWriteProblem(databaseFolder); !problem.isEmpty())
            ShowFolderProblem(databaseFolder, problem);
        else
            MsgBox(kAlreadyRunning, vbCritical, kShuttingDown);
        return false;
    }

    QWidget* entry = gLoadFirstEntryWindowHook ? gLoadFirstEntryWindowHook() : LoadStartupWindow();
    FirstEntryWindowForm() = entry;
    // The start was ended (a refused database, a declined upgrade): no window on no database.
    if (gIsShuttingDown) return false;
    if (!entry) {
        // Never a running program without a window to end it by.
        entry = ShowPlaceholderWindow();
        LoadMainWindow();
    }
    FirstEntryWindowForm() = entry;
    if (entry && entry->isVisible()) {
        entry->activateWindow();
        // The field the window chose keeps the focus; the bare window takes no keys.
        if (QWidget* field = entry->focusWidget())
            field->setFocus();
        else
            entry->setFocus();
    }
    // A log number whose row is gone is no log to store contacts in: the operator is told and
    // chooses or makes one.
    if (auto* window = dynamic_cast<EntryWindow*>(entry))
        CommonWithVemb::Guard(QStringLiteral("EntryWindow"), "CheckOpenLog", [&] { LogDbCommands::CheckOpenLog(*window); });
    // Once the window is up and its first events ran, off the path of any key.
    QTimer::singleShot(200, qApp, [] {
        if (!gIsShuttingDown) Packet::PrepareSpotRoad();
    });
    return true;
}

void EndProgram() {
    gIsShuttingDown = true;
    // The entry window's unload first: it records which tool windows are open, and those
    // go with the hidden main window.
    if (QWidget* entry = FirstEntryWindowForm().data()) delete entry;
    // The radio-2 window has no parent: it goes with the program, not with window 1.
    if (auto* second = dynamic_cast<QWidget*>(gEntryWindow2)) delete second;
    UnloadMainWindow();
    TovoLoggerCommon::ReleaseProgramObjects();
    // Closed while the database driver still exists, before the lock says it is free.
    DBInterface::CloseLogDatabaseHandles();
    ReleaseDatabaseLock();
    ProgramLock().Unlock();
}

}  // namespace SharedCode

namespace TovoLoggerCommon {

QList<QPair<QString, QString>> ShippedFileRenames() {
    return {{QStringLiteral("ham.db.init"), QStringLiteral("ham.db")},
            {QStringLiteral("master.dta.init"), QStringLiteral("master.dta")},
            {QStringLiteral("cty.dat.init"), QStringLiteral("cty.dat")},
            {QStringLiteral("wl_cty.dat.init"), QStringLiteral("wl_cty.dat")},
            {QStringLiteral("Tovo Logger.ini.init"), QStringLiteral("Tovo Logger.ini")},
            {QStringLiteral("Tovo Logger Help.chm"), QStringLiteral("TovoLoggerHelp.chm")},
            {QStringLiteral("Tovo Logger.pdf"), QStringLiteral("TovoLogger.pdf")},
            {QStringLiteral("County.txt"), QStringLiteral("QSOPARTY.sec")}};
}

void PutShippedFilesInPlace() {
    QStringList renamedSources;
    for (const auto& [oldName, newName] : ShippedFileRenames()) {
        renamedSources << oldName;
        IgnoringErrors([&] { PutInPlace(oldName, newName); });
    }
    IgnoringErrors([] { QFile::remove(Platform::DataPath(QStringLiteral("Tallyfeeder.ini"))); });
    renamedSources << QStringLiteral("Tallyfeeder.ini.init");
    IgnoringErrors([] { PutInPlace(QStringLiteral("Tallyfeeder.ini.init"), QStringLiteral("Tallyfeed.ini")); });

    // Every other shipped file is the program's own (settings table, lists, pictures): the
    // data folder gets it when absent and a newer release's copy replaces an older one.
    const QDir shipped(ShippedFolder());
    if (!shipped.exists() || QFileInfo(shipped.absolutePath()) == QFileInfo(Platform::DataFolder())) return;
    QDirIterator it(shipped.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = shipped.relativeFilePath(from);
        if (renamedSources.contains(relative) || relative.endsWith(QStringLiteral(".init"))) continue;
        IgnoringErrors([&] {
            const QString to = Platform::DataPath(relative);
            const QFileInfo target(to);
            if (target.exists()) {
                if (target.lastModified() >= QFileInfo(from).lastModified()) return;
                QFile::remove(to);
            }
            CopyWithTime(from, to);
        });
    }
}

QString ProgramInitializeMarker() { return Marker(); }
QStringList ProgramInitializeSteps() { return Steps(); }

void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) {
    ProgramObjects& o = Objects();
    gPortManager = manager.get();
    o.portManager = std::move(manager);
}

void InstallTovoInterface(std::unique_ptr<BroadcastServices> broadcaster) {
    ProgramObjects& o = Objects();
    gTovoInterface = broadcaster.get();
    o.tovoInterface = std::move(broadcaster);
}

void ReleaseProgramObjects() {
    ProgramObjects& o = Objects();
    SetupContests::RemoveHooks();
    ScoreFramework::RemoveScoreHooks();
    gScore.reset();
    auto clear = [](auto*& global, const auto& owned) {
        if (global == owned.get()) global = nullptr;
    };
    clear(gBustedCallChecker, o.bustedCallChecker);
    TovoLoggerCommon::CallChecks().checkcallsign = nullptr;
    TovoLoggerCommon::CallChecks().activeContactBand = nullptr;
    TovoLoggerCommon::CallChecks().focusContactMode = nullptr;
    clear(gPortManager, o.portManager);
    clear(gRotorFormManager, o.rotorFormManager);
    for (int i = 0; i < kRotorFormCount; ++i)
        if (gRotorForms[i] == o.rotorForms[i].get()) gRotorForms[i] = nullptr;
    Packet::RemoveSpotRoad();
    clear(gSpotFilter, o.spotFilter);
    clear(gMode, o.mode);
    clear(gStation, o.station);
    clear(gPacketInterface, o.packetInterface);
    clear(gScheduler, o.scheduler);
    clear(gAntennaMap, o.antennaMap);
    clear(gTovoInterface, o.tovoInterface);
    o = ProgramObjects{};
    Steps().clear();
    Marker().clear();
}

namespace {

// The call-validity test asks the pattern checker about the active contact's band and the
// mode the focused entry window would log.
void InstallCallChecks() {
    TovoLoggerCommon::CallCheckServices& checks = TovoLoggerCommon::CallChecks();
    checks.checkcallsign = [](const QString& call, const QString& band, const QString& mode) {
        return gBustedCallChecker ? gBustedCallChecker->Checkcallsign(call, band, mode) : QStringLiteral("OK");
    };
    checks.activeContactBand = [] {
        const auto contact = gStation ? gStation->ActiveContact() : nullptr;
        return contact ? contact->Band() : 0.0;
    };
    checks.focusContactMode = [] {
        return gMode && gStation ? gMode->ContactMode(gStation->FocusWindowNr(), -1) : QString();
    };
}

void InitializeSteps() {
    ProgramObjects& o = Objects();
    gCountyLine.clear();
    SetMarker(QStringLiteral("After renaming done"));

    o.bustedCallChecker = std::make_unique<BustedCallChecker>();
    gBustedCallChecker = o.bustedCallChecker.get();
    Step(QStringLiteral("BustedCallChecker"));
    gBustedCallChecker->ComPat();
    InstallCallChecks();
    SetMarker(QStringLiteral("After BCC initialization"));

    // The contest factory, the registration of the built-in contests and the section lists
    // must be in place before the log database opens: opening registers the contests.
    SetupContests::InstallHooks();
    // The contact asks the log whether its QTCs are all sent or received.
    ContactHooks::IsQTCSntRcvd = [](Contact& contact) { return DBInterface::IsQTCSntRcvd(contact); };
    TovoLoggerCommon::InstallContactRecordHooks();
    ScoreFramework::InstallScoreHooks();
    Step(QStringLiteral("Database_Initialize"));
    try {
        DBInterface::Database_Initialize();
    } catch (...) {
        // A refused database: its message has been shown and the program ends.
        SharedCode::RequestProgramEnd();
        throw;
    }
    if (!gIsShuttingDown && !DBInterface::gLogDatabase) {
        MsgBox(QStringLiteral("The log database ") + DBInterface::gDatabaseName +
                   QStringLiteral(" could not be opened. The reason is in ErrorLog.txt in ") + Platform::DataFolder() +
                   QStringLiteral("."),
               vbCritical, QStringLiteral("Database Error"));
        SharedCode::RequestProgramEnd();
    }
    // Nothing more to start on when the program is to end.
    if (gIsShuttingDown) return;
    SetMarker(QStringLiteral("After Database_Initialize"));

    Step(QStringLiteral("LoadBandLists"));
    LoadBandLists();

    if (SharedCode::IsReadOnlyFile(gIniFilePath)) {
        CommonWithVemb::WriteErrorLog(gIniFilePath + QStringLiteral(" is read-only."), false);
        MsgBox(gIniFilePath + QStringLiteral(" is read-only.  ") + kCrLf +
                   QStringLiteral("No program settings or window settings will be saved.") + kCrLf +
                   QStringLiteral("Use Windows Explorer to change its properties"),
               vbCritical, gIniFilePath + QStringLiteral(" is read/only"));
    }
    CommonWithVemb::SaveSetting(QStringLiteral("LastVersionExecuted"), CommonWithVemb::VersionString());
    gWAEConfirmString = QStringLiteral("R");
    SetMarker(QStringLiteral("After WAEConfirmString"));

    // Empty until the first entry window gives it its serial controls.
    o.portManager = std::make_unique<TovoPortManager>();
    gPortManager = o.portManager.get();
    Step(QStringLiteral("PortManager"));
    o.rotorFormManager = std::make_unique<RotorFormManager>();
    gRotorFormManager = o.rotorFormManager.get();
    Step(QStringLiteral("RotorFormManager"));
    for (int i = 0; i < kRotorFormCount; ++i) {
        o.rotorForms[i] = std::make_unique<RotorForm>();
        gRotorForms[i] = o.rotorForms[i].get();
    }
    Step(QStringLiteral("RotorForms"));
    SetMarker(QStringLiteral("After Rotor Setup"));

    o.spotFilter = std::make_unique<SpotFilter>();
    gSpotFilter = o.spotFilter.get();
    Step(QStringLiteral("SpotFilter"));
    gSpotFilter->init();
    // Every spot (cluster, network, own) takes one road into the spot store.
    Packet::InstallSpotRoad();

    Step(QStringLiteral("LoadGlobalSettings"));
    LoadGlobalSettings();

    gSO1V = gIsNeverShow2ndWindow;
    gSO2V = !gSO2R && !gSO1V;
    if (gSO1V) {
        gTwoWindow = false;
        CommonWithVemb::SaveSetting(QStringLiteral("TwoWindow"), false);
    }
    gPacketTimeout = static_cast<int>(CommonWithVemb::GetSetting(QStringLiteral("Packet Timeout"), 60).toDouble());

    o.mode = std::make_unique<Mode>();
    gMode = o.mode.get();
    Step(QStringLiteral("Mode"));
    gMode->Initialize([](const QString& key, const QString& fallback) {
        return CommonWithVemb::GetSetting(key, fallback);
    });

    o.station = std::make_unique<Station>();
    gStation = o.station.get();
    Step(QStringLiteral("Station"));
    SetMarker(QStringLiteral("Before Station.Initialize"));
    if (gStationInitializeHook)
        gStationInitializeHook();
    else
        gStation->Initialize();
    SetMarker(QStringLiteral("After Station.Initialize"));

    const QString stored = CommonWithVemb::GetSetting(QStringLiteral("Operator"), QStringLiteral("None"));
    if (stored == QStringLiteral("None") || stored == QStringLiteral("QQ0QQQ")) {
        gOperator.clear();
        gOperator = OperatorCall();
        CommonWithVemb::SaveSetting(QStringLiteral("Operator"), gOperator);
    } else {
        gOperator = stored;
    }

    o.packetInterface = std::make_unique<PacketInterface>();
    gPacketInterface = o.packetInterface.get();
    Step(QStringLiteral("PacketInterface"));
    o.scheduler = std::make_unique<Scheduler>(gSchedulerWindows);
    gScheduler = o.scheduler.get();
    Step(QStringLiteral("Scheduler"));
    SetMarker(QStringLiteral("After New Scheduler"));

    const QPalette palette = QApplication::palette();
    gColorBlue = QColor(0, 0, 255);
    // The new-multiplier reds and greens of a typed call, dark enough to be read on the white
    // of a box (4.5:1 and more) in the hues that tell one multiplier from two.
    gColorRed = kCallRed;
    gColorGreen = kCallGreen;
    // Dupe grey, yet dark enough to be read on the white of a box and on a window's face
    // (4.5:1 and more), unlike the style's disabled text.
    gColorGrayText = QColor(102, 102, 102);
    gColorWindowText = palette.color(QPalette::Active, QPalette::WindowText);
    gColorBlack = QColor(0, 0, 0);
    gBackColorCyan = QColor(96, 255, 255);
    gBackColorLightBlue = QColor(134, 173, 247);
    gBackColorPink = QColor(255, 176, 176);
    gBackColorGreen = QColor(16, 192, 16);
    gBackColorButtonFace = palette.color(QPalette::Active, QPalette::Button);

    SetMarker(QStringLiteral("Before Antenna Mapper Setup"));
    o.antennaMap = std::make_unique<AntennaMap>();
    gAntennaMap = o.antennaMap.get();
    Step(QStringLiteral("AntennaMap"));
    gAntennaMap->init();
    SetMarker(QStringLiteral("After AntennaMapper.init"));

    gIsToRowErrorShown = false;
    gIsQsoNrExchangeOn = true;
    gLastLoggedTime = CW::UtcNow();
    gIsLoggedSwapDone = true;
    gTalkEnterFocusesEntry = true;

    IgnoringErrors([] { QDir::setCurrent(Platform::DataFolder()); });
    SetMarker(QStringLiteral("After Chdir App.Path"));
    gMultsEverySession = true;
    gQTCColorLimit = 10;
    gQTCRequestAuto = false;
}

}  // namespace

void Program_Initialize() {
    // Ended on every way out, so a failed start does not leave the trace indented.
    TraceScope trace(QStringLiteral("Program_Initialize"), kTraceGeneral);
    ReleaseProgramObjects();

    IgnoringErrors([] { CloseKeylinkWindow(); });
    PutShippedFilesInPlace();
    IgnoringErrors([] { SharedCode::CheckGridControlVersion(); });

    if (!CommonWithVemb::IsCompiled()) {
        InitializeSteps();
        return;
    }
    std::exception_ptr failure;
    try {
        InitializeSteps();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        CommonWithVemb::ErrorHandler(QStringLiteral("EntryWindow"), QStringLiteral("Program_Initialize - ") + Marker(),
                                     QString(), failure);
}

}  // namespace TovoLoggerCommon

ProgramStart& ProgramStart::Instance() {
    static ProgramStart start;
    return start;
}

void ProgramStart::Program_Initialize() { TovoLoggerCommon::Program_Initialize(); }

void ProgramStart::InitializeStation() {
    if (TovoLoggerCommon::gStationInitializeHook)
        TovoLoggerCommon::gStationInitializeHook();
    else if (gStation)
        gStation->Initialize();
}

void ProgramStart::RequestProgramEnd() { SharedCode::RequestProgramEnd(); }

QWidget* ProgramStart::FirstEntryWindow() { return SharedCode::FirstEntryWindow(); }

void ProgramStart::ReplacePortManager(std::unique_ptr<PortManagerServices> manager) {
    TovoLoggerCommon::ReplacePortManager(std::move(manager));
}

void ProgramStart::InstallTovoInterface(std::unique_ptr<BroadcastServices> broadcaster) {
    TovoLoggerCommon::InstallTovoInterface(std::move(broadcaster));
}
