/*
 * Brings the log database named by gDatabaseName into use: makes the default file when it is
 * missing, checks and opens the file, and brings its tables up to the form the program expects.
 * Database_Initialize drives this and calls the upgrade steps in a fixed order, because later
 * steps use columns and tables that earlier ones add. The steps work on the shared gLogDatabase
 * and may run again on an upgraded database, so their changes are written to be repeatable.
 * Ordinary errors mostly stay inside their step, while a request to end the program travels up as
 * an exception of its own. The last functions look after the country file and its data.
 */
#include "logdb/database_init.h"

#include "core/text_utils.h"

#include <QDir>
#include <QFileInfo>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/program_services.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/version.h"
#include "logdb/contest_table.h"
#include "logdb/globals.h"
#include "logdb/settings_table.h"
#include "logdb/logged_calls.h"
#include "logdb/lookup_table.h"
#include "logdb/section_lists.h"
#include "logdb/shared_routines.h"
#include "logdb/template_database.h"
#include "platform/data_folder.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"

namespace DBInterface {

namespace {

const QString kEntryWindow = QStringLiteral("EntryWindow");

// Holds the name of the database that last went through the full set of upgrade steps. It is empty
// at the start and after ForgetLastInitializedDatabase.
QString& LastInitialized() {
    static QString name;
    return name;
}

// Leaves the opening where the program is to end: the end itself is the ordinary one of the
// program's start or event loop, with the database closed and the locks given back there.
struct ProgramEnded {};

// Does not return: the throw unwinds to Database_Initialize, which swallows it and returns to its
// caller. ProgramEnded does not derive from std::exception, so handlers for ordinary errors do not
// take it for one.
[[noreturn]] void EndProgram() {
    Installed(gProgramServices).RequestProgramEnd();
    throw ProgramEnded{};
}

// A statement that is expected to fail when its change is already present.
void TryExecute(const QString& sql) {
    // Adding a column that exists, creating an index that exists or dropping a table that is gone
    // fails in SQLite, which is what makes the upgrade lists repeatable. Other database errors are
    // dropped here as well, so use this only where the code after it can live without the change.
    // Exceptions of other types go on to the caller.
    try {
        gLogDatabase->ExecuteStrict(sql);
    } catch (const DatabaseError&) {
    }
}

// A step that stops at its first error; the next step runs anyway.
template <class F>
void TryStep(F&& step) {
    try {
        step();
    } catch (const ProgramEnded&) {
        // The end of the program must get past the step; otherwise the following steps would run
        // on a database whose upgrade the operator has just declined.
        throw;
    } catch (const std::exception&) {
    }
}

// Calling an empty std::function throws, so a hook that nobody installed is skipped.
void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// The older program's version marks: a database below 5000070 comes from the previous
// major version, one below 9009005 needs the club check. They only mean something to a
// program whose own number has passed them.
bool IsBefore(double version, int mark) { return CommonWithVemb::VersionNumber() >= mark && version < mark; }

// The database's tables as the template makes them, for a table that a database lacks.
void CreateFromTemplate(const QString& table) {
    // The statements run one by one, so one that fails, say for an index name already taken, does
    // not keep the others from running.
    for (const QString& statement : TemplateTableStatements(table)) TryExecute(statement);
}

// The one message for a log database that cannot be opened: what is wrong, that the file
// is kept as it is, and the two ways on.
QString DamagedDatabaseMessage(const QString& path, const QString& reason) {
    // Made absolute so that the text and the sqlite3 command name the right file whatever the
    // working directory is.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const bool isDefault = absolute == QFileInfo(DefaultDatabasePath()).absoluteFilePath();
    QString text = absolute + QStringLiteral(" cannot be opened as a log database: ") + reason + QStringLiteral(".") +
                   kCrLf + kCrLf +
                   QStringLiteral("The program has not changed the file. Keep it: it may still hold your log.") +
                   kCrLf + kCrLf;
    // The advice differs because Database_Initialize makes a missing default database anew, but
    // for another missing file it only falls back to ham.db and ends the program.
    if (isDefault)
        text += QStringLiteral("To start with a new database, move or rename the file: the next start makes a new, "
                               "empty ham.db.");
    else
        text += QStringLiteral("To start with another database, move or rename the file, or change \"Database "
                               "Name\" in section [Configurer] of ") +
                gIniFilePath + QStringLiteral(".");
    text += kCrLf + kCrLf +
            QStringLiteral("To get back what it holds, recover it with the sqlite3 tool into a new file, and then "
                           "use that file in its place:") +
            kCrLf + QStringLiteral("    sqlite3 \"") + absolute + QStringLiteral("\" .recover | sqlite3 recovered.db");
    return text;
}

// Why the file cannot be the log: a damaged file, or a database without the log's table.
QString LogDatabaseFault(const QString& path) {
    // An empty result means the file can be used as the log. The file check comes first, so the
    // table is looked up only in a file that passed it. That lookup uses a read-only connection,
    // which is gone again before OpenLogDatabase opens the file for writing.
    const QString fault = Database::FileFault(path);
    if (!fault.isEmpty()) return fault;
    auto db = Database::Open(path, Database::Access::ReadOnly);
    if (!db->HasTable(QStringLiteral("ZUZOR"))) return QStringLiteral("it holds no log (there is no table ZUZOR)");
    return {};
}

// Sets gLogDatabase, gLogDatabaseRef and, when its file is there, gCallsDatabase. The file must
// exist by now: a missing one has no permissions and would be reported as read-only. An ordinary
// error is shown to the operator here and then thrown on as a DatabaseError, so the caller does
// not go on with the upgrade steps.
void OpenLogDatabase() {
    const QString path = gDatabaseName;
    try {
        // The owner's write permission is what the read-only attribute stands for.
        if (!(QFileInfo(path).permissions() & QFileDevice::WriteOwner)) {
            MsgBox(path + QStringLiteral(" is read-only. Change its properties to remove this attribute"));
            EndProgram();
        }
        // A damaged file is refused before anything is written to it, so it stays as it was
        // for a recovery. The database open already (opened again at a contest change) was
        // checked when it was first opened.
        const bool isOpen = gLogDatabase && QFileInfo(gLogDatabase->Path()) == QFileInfo(path);
        if (!isOpen)
            if (const QString fault = LogDatabaseFault(path); !fault.isEmpty()) throw DatabaseError(fault);
        // Reached only after the checks, so a refused file leaves gLogDatabase pointing at
        // whatever was open before.
        gLogDatabase = Database::Open(path);
        gCallsDatabasePath = Platform::DataFolder() + QStringLiteral("/Tovo_Calls.db");
        // Dropped first, so that the pointer stays null when the data folder has no calls file.
        // That file is optional and is opened for reading only.
        gCallsDatabase.reset();
        if (QFileInfo(gCallsDatabasePath).isFile())
            gCallsDatabase = Database::Open(gCallsDatabasePath, Database::Access::ReadOnly);
        gLogDatabaseRef = gLogDatabase;
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        MsgBox(DamagedDatabaseMessage(path, QString::fromUtf8(e.what())), vbCritical, QStringLiteral("Database Error"));
        throw DatabaseError(QStringLiteral("Error initializing ") + path, 2000);
    }
}

// Chooses between loading all defaults, adding only missing keys, and a warning that the defaults
// file is too old. It needs the Settings table, which UpgradeDatabaseSchema creates for a database
// that lacks it.
void LoadSettingsDefaults() {
    // This one key serves as the probe: a table without it is loaded in full, whatever version it
    // claims.
    const bool known =
        gLogDatabase->Scalar(QStringLiteral("select count(*) from Settings where Keyy = 'IsBroadcastContact'")).toInt() > 0;
    if (!known) {
        TovoLoggerCommon::LoadDefaultSettings();
        return;
    }
    // The table is loaded again when the defaults file is of a later release than the table,
    // and otherwise only completed: a key the file gained without a new release number still
    // reaches a database made before it. The operator's values live in the ini file and stay.
    const int tableVersion = int(VB::Val(CommonWithVemb::GetSetting(QStringLiteral("Version"), QString())));
    const int fileVersion = TovoLoggerCommon::DefaultSettingsVersion();
    // A table at 140 with a file at 140 is only completed. A table at 140 with a file at 142 fails
    // the second test and is loaded again. A table at 130 with a file at 136 fails here and also
    // below, which leads to the warning.
    if (tableVersion >= 137 && tableVersion >= fileVersion) {
        TovoLoggerCommon::AddMissingDefaultSettings();
        return;
    }
    if (fileVersion > 136) {
        TovoLoggerCommon::LoadDefaultSettings();
    } else {
        MsgBox(QStringLiteral("The Default Settings.txt file needs to be loaded but the copy in the program directory "
                              "is not the latest.") +
                   kCrLf +
                   QStringLiteral("The program may operate correctly but until this is resolved, the newer program "
                                  "settings will not be saved."),
               vbExclamation, QStringLiteral("Warning: File out of date"));
    }
}

}  // namespace

QString DefaultDatabasePath() { return Platform::DataFolder() + QStringLiteral("/ham.db"); }

// Empty until an opening has got as far as recording its name near the end of Database_Initialize.
QString LastInitializedDatabase() { return LastInitialized(); }

// Makes the next Database_Initialize run all its steps again, even for the same database name.
void ForgetLastInitializedDatabase() { LastInitialized().clear(); }

// Set gDatabaseName before calling. A normal return does not prove that the database is open: an
// error before the open, or the end of the program, also returns quietly, so callers have to look
// at gLogDatabase. A file that cannot be opened as a log comes out as a DatabaseError, after its
// message was shown.
void Database_Initialize() {
    // Ended on every way out: an opening that stops early must not leave the trace open.
    TovoLoggerCommon::TraceScope trace(QStringLiteral("Database_Initialize"), TovoLoggerCommon::kTraceGeneral);
    try {
        // Steps up to the open: errors go to the error handler.
        bool missing = false;
        const bool ready = CommonWithVemb::Guard(kEntryWindow, "Database_Initialize", [&] {
            MarkLoggedCallsNotLoaded();
            // Stored before the file is known to open; a caller that goes back to another database
            // has to store that name again.
            CommonWithVemb::SaveSetting(QStringLiteral("Database Name"), gDatabaseName);
            if (QFileInfo::exists(gDatabaseName)) return;
            // Both names are made absolute first, so a relative name is resolved against the
            // working directory before it is compared.
            if (QFileInfo(gDatabaseName).absoluteFilePath() == QFileInfo(DefaultDatabasePath()).absoluteFilePath())
                // The default database is made the first time, with the country list of the
                // data folder's country file (the shipped one on a first start).
                CreateTemplateDatabase(gDatabaseName, Platform::DataPath(QStringLiteral("wl_cty.dat")));
            else
                missing = true;
        });
        if (!ready) return;
        // Acted on outside the guarded block, which only notes the fact, so that the exception of
        // EndProgram does not pass through the error handler there.
        if (missing) {
            MsgBox(QStringLiteral("Reverting to ham.db because this database can not be found: ") + gDatabaseName);
            // The ini file gets the default name together with contest 0 of type DX, and this run
            // ends without opening a database.
            gDatabaseName = QStringLiteral("./ham.db");
            WriteDatabaseNameToIni();
            EndProgram();
        }
        OpenLogDatabase();

        // Quick changes, each skipped when already present.
        TryExecute(QStringLiteral("ALTER TABLE Prefixes ADD COLUMN IsCall BOOLEAN NOT NULL DEFAULT 0"));
        TryExecute(QStringLiteral("ALTER TABLE Antennas ADD COLUMN Ports TEXT(255) COLLATE NOCASE"));
        TryExecute(QStringLiteral("ALTER TABLE Antennas ADD COLUMN Offset TEXT(255) COLLATE NOCASE"));
        TryExecute(QStringLiteral("ALTER TABLE Antennas ADD COLUMN Bidirectional BOOLEAN NOT NULL DEFAULT 0"));
        TryExecute(QStringLiteral("ALTER TABLE Lookup ADD COLUMN SubType TEXT(9) COLLATE NOCASE"));
        // SQLite refuses a unique index when rows already repeat the three values together; such a
        // table goes on without it.
        TryExecute(QStringLiteral("CREATE UNIQUE INDEX TripleIndex ON Lookup (Type, Abbreviation, AutoNR)"));
        // A partial index: rows without a ZN are left out, which keeps it small and cheap to
        // maintain.
        TryExecute(QStringLiteral("CREATE INDEX ZNIndex ON ZUZOR (ZN) WHERE ZN IS NOT NULL"));
        // Set before the early return below, so it is in place after a reopening too.
        TovoLoggerCommon::SetSubBandRowsSource(SubBandRows);

        // Opening the same database again ends here, with only the quick changes repeated. The
        // names are compared as text, so another spelling of the same path goes through the full
        // steps once more.
        if (gDatabaseName == LastInitialized()) return;

        // Has to come first: the schema upgrade in the next step inserts a ContestInstance row
        // with a ContestNR, which fails while the column is missing. It may also end the program,
        // and then none of the steps below run.
        TryStep([] {
            if (!HasContestNRColumn()) AddContestNumbers();
        });
        TryStep(CheckDatabaseVersion);
        TryStep([] { Run(gLoadSectionListsHook); });
        TryStep(LoadARRLSectionsFile);
        TryStep(DeleteObsoleteBandModeRows);
        TryStep(UpgradeSubBandLists);
        // Comes after CheckDatabaseVersion, whose upgrade creates the Settings table when it is
        // missing.
        TryStep(LoadSettingsDefaults);
        TryStep([] { Run(gRegisterBuiltInContestsHook); });

        CommonWithVemb::Guard(kEntryWindow, "Database_Initialize", [] {
            // Recorded before the remaining checks, so an error in one of them does not make the
            // next opening repeat all the steps above.
            LastInitialized() = gDatabaseName;
            SetDefaultMessageFiles();
            // An empty table only brings this reminder; the database stays open and usable for
            // logging.
            if (gLogDatabase->Scalar(QStringLiteral("select count(*) from CtyPrefix")).toInt() == 0)
                MsgBox(QStringLiteral("It is necessary to reload the wl_cty.dat file into the current database.") +
                           kCrLf +
                           QStringLiteral("All callsign & zone determinations will not work properly until this is "
                                          "completed.") +
                           kCrLf +
                           QStringLiteral("To correct select: Tools, Import country list from downloaded file"),
                       vbOKOnly, QStringLiteral("Country file import required"));
            CheckCountryFilePresent();
        });
    } catch (const ProgramEnded&) {
        // The program ends here.
    }
}

// Compares the version stored in Lookup with the program's own number and upgrades the schema when
// the database is behind. Two older marks add a message each: advice on changed function keys, and
// a look at the club name.
void CheckDatabaseVersion() {
    try {
        Recordset version = gLogDatabase->OpenRecordset(
            QStringLiteral("select Abbreviation from Lookup where Type = 'DBVersion' and Key = 'DBVersion'"),
            RecordsetKind::Snapshot);
        // A database without a stored version is upgraded in any case: a failing read goes to the
        // handler below, and an empty text counts as 0, which is less than the program's number.
        const QVariant stored = version.Field(0);  // no row: no current record
        const double v = VB::Val(stored.toString());
        if (IsBefore(v, 5000070))
            MsgBox(QStringLiteral("V5 has 12 message buttons. V4 had 8.  If you had more than 8 function keys "
                                  "defined,for different S&P messages, you will need to revise your Fkey definitions "
                                  "so that the S&P definitions start on line 13, rather than line 9 as before.") +
                       kCrLf +
                       QStringLiteral("V5 has a new wave file driver.  Be sure to go to the SO2R/V tab of the "
                                      "configurer and set it up for your configuration.  If in doubt, set The top "
                                      "option to '1', and make sure that Microphone is in the Select Line to Mute "
                                      "textbox."),
                   vbOKOnly, QStringLiteral("Upgrade issues"));
        // A stored 10012010 is upgraded even when the program's own number is no higher. The
        // upgrade replaces the stored row, but v keeps the number read before, so the club check
        // below still judges the old database.
        if (v == 10012010 || v < CommonWithVemb::VersionNumber()) UpgradeDatabaseSchema();
        if (IsBefore(v, 9009005)) CheckClubName();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
        // Also reached when the upgrade has already run and CheckClubName then failed, so
        // UpgradeDatabaseSchema must bear being run twice in a row.
        UpgradeDatabaseSchema();
    }
}

// Gives a hint only and changes nothing. A club that still equals the template's own name suggests
// that the operator never entered one.
void CheckClubName() {
    Recordset rs = gLogDatabase->OpenRecordset(QStringLiteral("select Club from Station"), RecordsetKind::Snapshot);
    const QString club = rs.Field(QStringLiteral("Club")).toString();
    if (club == kTemplateClubName)
        MsgBox(QStringLiteral("Your current club is ") + club + QStringLiteral(".") + kCrLf +
                   QStringLiteral("If this is not correct, please change your club in the ") + kCrLf +
                   QStringLiteral("'Change Your Station Data' screen."),
               vbInformation, QStringLiteral("Check your club information"));
}

// Does not branch on the old version: the whole list runs on any database that needs it, and
// changes already present fail quietly or alter nothing. A statement added here must keep to that.
// Order counts where a later line uses a table or column made by an earlier one.
void UpgradeDatabaseSchema() {
    // Delete and insert share one step, so a failed delete skips the insert and the table does not
    // end up with two version rows.
    TryStep([] {
        gLogDatabase->ExecuteStrict(QStringLiteral("delete from Lookup where Key = 'DBVersion'"));
        gLogDatabase->ExecuteStrict(
            QStringLiteral("insert into Lookup (Type, Key, Abbreviation) values ('DBVersion', 'DBVersion', ?)"),
            {QString::number(CommonWithVemb::VersionNumber())});
    });
    TryExecute(QStringLiteral("DROP TABLE ContestBands"));
    TryStep(AddZoneColumns);
    TryStep(EnsureAntennasTable);
    TryStep(EnsureDeletedContactsLog);
    // Only the definitions in Contest go. Rows in ContestInstance or ZUZOR that carry these names
    // are left alone.
    for (const char* name : {"CROATIANCW", "RFC CW", "RFC SSB"})
        TryStep([name] { gLogDatabase->Execute(QStringLiteral("delete from Contest where Name = ?"), {QLatin1String(name)}); });

    // These columns have no default, so rows already there read as null in them, and code that
    // uses the columns must expect that.
    const char* added[] = {
        // Contest
        "ALTER TABLE Contest ADD COLUMN MasterDTA TEXT(255) COLLATE NOCASE",
        "ALTER TABLE Contest ADD COLUMN CWMessages TEXT(255) COLLATE NOCASE",
        "ALTER TABLE Contest ADD COLUMN SSBMessages TEXT(255) COLLATE NOCASE",
        "ALTER TABLE Contest ADD COLUMN DigiMessages TEXT(255) COLLATE NOCASE",
        "ALTER TABLE Contest ADD COLUMN CabrilloVersion TEXT(20) COLLATE NOCASE",
        // ContestInstance
        "ALTER TABLE ContestInstance ADD COLUMN StationCategory TEXT(20) COLLATE NOCASE",
        "ALTER TABLE ContestInstance ADD COLUMN AssistedCategory TEXT(20) COLLATE NOCASE",
        "ALTER TABLE ContestInstance ADD COLUMN TransmitterCategory TEXT(20) COLLATE NOCASE",
        "ALTER TABLE ContestInstance ADD COLUMN TimeCategory TEXT(20) COLLATE NOCASE",
        // PacketSpots
        "ALTER TABLE PacketSpots ADD COLUMN Sect TEXT(8) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN ZN TINYINT",
        "ALTER TABLE PacketSpots ADD COLUMN Exchange1 TEXT(20) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN GridSquare TEXT(6) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN MiscText TEXT(20) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN Continent TEXT(2) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN Name TEXT(20) COLLATE NOCASE",
        "ALTER TABLE PacketSpots ADD COLUMN NR INTEGER",
        "ALTER TABLE PacketSpots ADD COLUMN SunRise REAL",
        "ALTER TABLE PacketSpots ADD COLUMN SunSet REAL",
        "ALTER TABLE ContestInstance ADD COLUMN SubType TEXT(9) COLLATE NOCASE",
    };
    // Each statement is tried by itself: one column that exists already does not keep the later
    // ones from being added.
    for (const char* sql : added) TryExecute(QLatin1String(sql));

    // Call history and zone exceptions.
    TryStep([] {
        // Must come before the callHist list below, whose first statements alter this table.
        if (!gLogDatabase->HasTable(QStringLiteral("CallHist"))) CreateFromTemplate(QStringLiteral("CallHist"));
    });
    TryStep([] {
        // Database_Initialize counts the rows of this table at its end, so the table has to exist
        // by then even if it is empty.
        if (!gLogDatabase->HasTable(QStringLiteral("CtyPrefix"))) CreateFromTemplate(QStringLiteral("CtyPrefix"));
    });
    // The order inside the list matters: each new column precedes the index or update that uses
    // it. SQLite adds a NOT NULL column only with a default that is not null, hence the DEFAULT on
    // those lines. The two updates give old contacts definite values, so a ContactType of '0'
    // becomes '' and a missing Run1Run2 becomes 1; a second run finds nothing left to change.
    const char* callHist[] = {
        "ALTER TABLE CallHist ADD COLUMN CK SMALLINT",
        "CREATE INDEX CK ON CallHist (CK) WHERE CK IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN Sect TEXT(8) COLLATE NOCASE",
        "CREATE INDEX Sect ON CallHist (Sect) WHERE Sect IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN State TEXT(8) COLLATE NOCASE",
        "CREATE INDEX State ON CallHist (State) WHERE State IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN BirthDate TEXT COLLATE NOCASE",
        "CREATE INDEX Birthdate ON CallHist (BirthDate) WHERE BirthDate IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN Exchange1 TEXT(20) COLLATE NOCASE",
        "CREATE INDEX Exchange1 ON CallHist (Exchange1) WHERE Exchange1 IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN MiscText TEXT(20) COLLATE NOCASE",
        "CREATE INDEX MiscText ON CallHist (MiscText) WHERE MiscText IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN UserText TEXT(60) COLLATE NOCASE",
        "CREATE INDEX UserText ON CallHist (UserText) WHERE UserText IS NOT NULL",
        "CREATE INDEX Name ON CallHist (Name) WHERE Name IS NOT NULL",
        "ALTER TABLE CallHist ADD COLUMN LastUpdateNote TEXT(40) COLLATE NOCASE",
        // ZUZOR
        "ALTER TABLE ZUZOR ADD COLUMN IsMultiplier3 SMALLINT",
        "ALTER TABLE ZUZOR ADD COLUMN MiscText TEXT(20) COLLATE NOCASE",
        "ALTER TABLE ZUZOR ADD COLUMN Continent TEXT(2) COLLATE NOCASE",
        "ALTER TABLE ZUZOR ADD COLUMN IsRunQSO BOOLEAN NOT NULL DEFAULT 0",
        "ALTER TABLE ZUZOR ADD COLUMN ContactType TEXT(1) COLLATE NOCASE",
        "ALTER TABLE ZUZOR ADD COLUMN RoverLocation TEXT(10) COLLATE NOCASE",
        "ALTER TABLE ZUZOR ADD COLUMN RadioInterfaced SMALLINT",
        "ALTER TABLE ZUZOR ADD COLUMN NetworkedCompNr SMALLINT",
        "ALTER TABLE ZUZOR ADD COLUMN Run1Run2 TINYINT NOT NULL DEFAULT 1",
        "UPDATE ZUZOR set ContactType = '' where ContactType is null or ContactType = '0'",
        "UPDATE ZUZOR set Run1Run2 = 1 where Run1Run2 is null",
        "ALTER TABLE Contest ADD COLUMN Multiplier3Name TEXT(15) COLLATE NOCASE",
        // Station
        "ALTER TABLE Station ADD COLUMN CQZone TINYINT NOT NULL DEFAULT 0",
        "ALTER TABLE Station ADD COLUMN STXeq TEXT(50) COLLATE NOCASE",
        "ALTER TABLE Station ADD COLUMN SPowe TEXT(20) COLLATE NOCASE",
        "ALTER TABLE Station ADD COLUMN SAnte TEXT(30) COLLATE NOCASE",
        "ALTER TABLE Station ADD COLUMN SAntH1 TEXT(15) COLLATE NOCASE",
        "ALTER TABLE Station ADD COLUMN SAntH2 TEXT(15) COLLATE NOCASE",
        "ALTER TABLE Station ADD COLUMN RoverQTH TEXT(10) COLLATE NOCASE",
    };
    for (const char* sql : callHist) TryExecute(QLatin1String(sql));
    for (const char* table : {"Settings", "CallHistFileName"})
        TryStep([table] {
            if (!gLogDatabase->HasTable(QLatin1String(table))) CreateFromTemplate(QLatin1String(table));
        });
    // Needs the Multiplier3Name column that the list above adds.
    TryStep(FillMultiplier3Names);
    TryStep(UpgradeContestMultiplierNames);
}

// New columns start as null in the rows already there; CheckStarredPrefixes later turns a null
// IsStarred into 0.
void AddZoneColumns() {
    TryExecute(QStringLiteral("ALTER TABLE Prefixes ADD COLUMN CQZone TINYINT"));
    TryExecute(QStringLiteral("ALTER TABLE Prefixes ADD COLUMN IARUZone TINYINT"));
    TryExecute(QStringLiteral("ALTER TABLE CTYDAT ADD COLUMN IsStarred TINYINT"));
    TryExecute(QStringLiteral("ALTER TABLE Prefixes ADD COLUMN IsStarred TINYINT"));
}

// An existing table is left as it is, with the operator's entries. Otherwise the table and its
// rows are made in one transaction with strict statements, so an error leaves no half-filled table
// that the next run would take for complete.
void EnsureAntennasTable() {
    if (gLogDatabase->HasTable(QStringLiteral("Antennas"))) return;
    // All 16 antenna outputs get their row, whatever else the database holds.
    OneTransaction(*gLogDatabase, [] {
        for (const QString& statement : TemplateTableStatements(QStringLiteral("Antennas")))
            gLogDatabase->ExecuteStrict(statement);
        // Codes run from 0 to 15, each with an empty antenna name and no bands.
        for (int code = 0; code < 16; ++code)
            gLogDatabase->ExecuteStrict(QStringLiteral("insert into Antennas (Code, Antenna, Bands) values (?, '', '')"),
                                        {code});
    });
}

// Makes sure there is a contest and a log named DELETEDQS. The log has the fixed number -1, which
// cannot meet a number given by AddContestNumbers, since those start at 0.
void EnsureDeletedContactsLog() {
    SaveContestDefinition(QStringLiteral("DELETEDQS"), QStringLiteral("Deleted Qs"), QStringLiteral("DELETEDQ"),
                          QStringLiteral("MIXED"), 1, QStringLiteral("N/A"), QStringLiteral("N/A"),
                          QStringLiteral("N/A"), 1, 1, QStringLiteral("2.0"));
    // The definition above is saved on each call, but the log row is inserted only once; without
    // this test every upgrade would add another.
    if (gLogDatabase->Scalar(QStringLiteral("select count(*) from ContestInstance where ContestNR = -1")).toInt() > 0)
        return;
    gLogDatabase->Execute(
        QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                       "PowerCategory, ModeCategory, OverlayCategory, SentExchange, Operators, ContestNR) "
                       "values ('DELETEDQS', '1900-01-01 00:00:00', 'SINGLE-OP', 'ALL', 'HIGH', 'MIXED', 'N/A', "
                       "'001', ' ', -1)"));
}

// Keeps the rows for the five modes named here. A row whose Mode is null stays as well, because
// comparing null with <> is not true in SQL.
void DeleteObsoleteBandModeRows() {
    ExecuteSQL(QStringLiteral("delete from BandModeFrequency where Mode <> 'CW' and Mode <> 'LSB' and Mode <> 'USB' "
                              "and Mode <> 'RTTY' and Mode <> 'PSK31'"));
}

void FillMultiplier3Names() {
    Recordset rs = gLogDatabase->OpenRecordset(QStringLiteral("select * from Contest"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // The first row that already says N/A ends the whole pass, as the sign that the table was
        // filled before. Rows ahead of it are set to N/A whatever they held.
        if (rs.Field(QStringLiteral("Multiplier3Name")).toString() == QLatin1String("N/A")) return;
        rs.Edit();
        rs.SetField(QStringLiteral("Multiplier3Name"), QStringLiteral("N/A"));
        rs.Update();
    }
}

// Moves older multiplier names to the ones now in use. The Mode of the IARU contest doubles as the
// mark that this was done: once it reads 'Both', later calls return at once.
void UpgradeContestMultiplierNames() {
    Recordset iaru = gLogDatabase->OpenRecordset(QStringLiteral("select Mode from Contest where Name = 'IARU'"),
                                                 RecordsetKind::Snapshot);
    if (iaru.Field(QStringLiteral("Mode")).toString() == QLatin1String("Both")) return;
    // A contest with Multiplier1Name 'CQZone' gets 'ZN', and one with 'Country' gets
    // 'CountryPrefix'. No new name appears as an old one further down, so no row is changed twice
    // in the same column. Names not listed, such as 'N/A', stay.
    const char* statements[] = {
        "update Contest set Mode = 'Both' where Name = 'IARU'",
        "update Contest set Multiplier1Name = 'Sect' where Multiplier1Name = 'IARUZone'",
        "update Contest set Multiplier1Name = 'Sect' where Multiplier1Name = 'Section'",
        "update Contest set Multiplier1Name = 'CountryPrefix' where Multiplier1Name = 'Country'",
        "update Contest set Multiplier1Name = 'ZN' where Multiplier1Name = 'CQZone'",
        "update Contest set Multiplier1Name = 'WPXPrefix' where Multiplier1Name = 'Prefix'",
        "update Contest set Multiplier2Name = 'Sect' where Multiplier2Name = 'Section'",
        "update Contest set Multiplier2Name = 'CountryPrefix' where Multiplier2Name = 'Country'",
        "update Contest set Multiplier2Name = 'ZN' where Multiplier2Name = 'CQZone'",
    };
    for (const char* sql : statements) gLogDatabase->Execute(QLatin1String(sql));
}

// Finds out by trying: the statement cannot be prepared without the column, and that error means
// no. Comparing with null is never true in SQL, so the query returns no rows however large the log
// is.
bool HasContestNRColumn() {
    try {
        gLogDatabase->OpenRecordset(QStringLiteral("select * from ZUZOR where ContestNR <> null"),
                                    RecordsetKind::ForwardOnly);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Upgrades a database from before contest numbers: adds ContestNR to contacts and logs, numbers
// the logs, and rebuilds Lookup with an AutoNR column. It returns only after success; a refusal by
// the operator or a failure ends the program, because the rest of the opening counts on these
// columns.
void AddContestNumbers() {
    // The second button is the default, so pressing Enter without reading cancels and leaves the
    // database unchanged.
    if (MsgBox(QStringLiteral("A database upgrade is required.  You should make a copy of your database and then "
                              "upgrade. Do you want to upgrade now?"),
               vbOKCancel + vbDefaultButton2, QStringLiteral("DB Upgrade")) == vbCancel) {
        EndProgram();
    }
    // All or nothing: a failure half-way would leave a database that is neither old nor new.
    bool numbered = false;
    try {
        numbered = OneTransaction(*gLogDatabase, [] {
            gLogDatabase->ExecuteStrict(QStringLiteral("ALTER TABLE ZUZOR ADD COLUMN ContestNR SMALLINT"));
            gLogDatabase->ExecuteStrict(QStringLiteral("ALTER TABLE ContestInstance ADD COLUMN ContestNR SMALLINT"));
            // The order by StartDate makes the numbers follow the age of the logs.
            Recordset logs = gLogDatabase->OpenRecordset(
                QStringLiteral("select * from ContestInstance where ContestNR is null order by StartDate"));
            if (logs.Eof()) return false;
            int n = 0;
            for (; !logs.Eof(); logs.MoveNext()) {
                const QString name = logs.Field(QStringLiteral("ContestName")).toString();
                int number = 0;
                // Logs named DX, A and B, in that order of date, get 0, 1 and 2: DX has the fixed
                // number 0 and does not use up one of the running numbers. WriteDatabaseNameToIni
                // counts on the same pairing of 0 and DX.
                if (name != QLatin1String("DX")) number = ++n;
                logs.Edit();
                logs.SetField(QStringLiteral("ContestNR"), number);
                logs.Update();
                // The contacts of the log are found by contest name, as they have no number of
                // their own yet.
                gLogDatabase->Execute(QStringLiteral("update ZUZOR set ContestNR = ? where ContestName = ?"),
                                      {number, name});
            }
            // The list rows get their numbers from the old list's "index" column.
            gLogDatabase->ExecuteStrict(QStringLiteral("ALTER TABLE Lookup RENAME TO OldLookup"));
            // The old table had to be renamed first, since the template's statements create the
            // new one under the name Lookup.
            for (const QString& statement : TemplateTableStatements(QStringLiteral("Lookup")))
                gLogDatabase->ExecuteStrict(statement);
            // The old column name is in quotes because INDEX is a keyword in SQL.
            gLogDatabase->ExecuteStrict(QStringLiteral("insert into Lookup (AutoNR, Type, Key, Abbreviation) "
                                                       "select \"index\", Type, Key, Abbreviation from OldLookup"));
            // Dropped only after the strict copy has succeeded; an error before this undoes the
            // rename too, and Lookup is back under its own name.
            gLogDatabase->ExecuteStrict(QStringLiteral("DROP TABLE OldLookup"));
            return true;
        });
    } catch (const std::exception& e) {
        // By now the transaction has been undone, so the message can say that the database is as
        // it was. EndProgram then throws out of this handler, and the code below it is not
        // reached.
        CommonWithVemb::WriteErrorLog(QStringLiteral("AddContestNumbers - ") + QString::fromUtf8(e.what()));
        MsgBox(QStringLiteral("The database upgrade failed: ") + QString::fromUtf8(e.what()) + kCrLf +
                   gDatabaseName + QStringLiteral(" was left as it was. The program ends."),
               vbCritical, QStringLiteral("DB Upgrade"));
        EndProgram();
    }
    // Without logs to number the upgrade ends with the new columns.
    if (!numbered) return;
    MsgBox(QStringLiteral("The database upgrade is complete."), vbInformation, QStringLiteral("DB Upgrade"));
}

// Writes the current gDatabaseName, so set that first. The contest is reset along with it, because
// a contest number counts only within its own database; 0 with DX is the pair that
// AddContestNumbers gives to the general log.
void WriteDatabaseNameToIni() {
    Platform::IniFile ini(gIniFilePath);
    ini.Write(QStringLiteral("Configurer"), QStringLiteral("Database Name"), gDatabaseName);
    ini.Write(QStringLiteral("Configurer"), QStringLiteral("Contest NR"), QStringLiteral("0"));
    ini.Write(QStringLiteral("Configurer"), QStringLiteral("Contest Type"), QStringLiteral("DX"));
}

// Only tells the operator. The opening goes on, because country lookups can use what was imported
// into the database earlier.
void CheckCountryFilePresent() {
    const QString folder = Platform::DataFolder();
    if (QFileInfo::exists(folder + QStringLiteral("/wl_cty.dat"))) return;
    MsgBox(QStringLiteral("The  wl_cty.dat  file is missing from the program directory: ") + folder + kCrLf +
               QStringLiteral("Download the country file and place it into this directory to eliminate this message.") +
               kCrLf,
           vbCritical, QStringLiteral("Missing Country File"));
}

// True means more than the name says: the file is newer than the imported data and the operator
// has agreed to import it now. A No gives false, just like a file that is up to date.
bool IsCountryFileOutOfDate() {
    try {
        const QFileInfo file(Platform::DataFolder() + QStringLiteral("/wl_cty.dat"));
        if (!file.isFile()) throw FileError::NotFound(file.filePath());
        const QString stored = GetCountryFileDate();
        // The stored date is read as SQL text first and then, if that does not fit, in the looser
        // form of VB dates. Text that fits neither ends in the handler, which advises a new import
        // and gives false.
        QDateTime loaded = SqlToDateTime(stored);
        if (!loaded.isValid()) loaded = VB::CDate(stored);  // throws for a text that is no date
        // Equal times count as up to date. A file last changed at 12:00 UTC asks for an import
        // when the stored time is 11:59, but not when it is 12:00.
        if (file.lastModified().toUTC() <= loaded) return false;
        return MsgBox(QStringLiteral("The date/time of wl_cty.dat is newer than the country information loaded into ") +
                          gDatabaseName + QStringLiteral(". ") + kCrLf +
                          QStringLiteral("Some callsign & zone determinations may not be accurate until this is "
                                         "completed.") +
                          kCrLf + kCrLf + QStringLiteral("Would you like to import the country list now?"),
                      vbExclamation + vbYesNo, QStringLiteral("Out of Date Country File")) == vbYes;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("The date and time stored in ") + gDatabaseName +
                   QStringLiteral(" has different format than the current Windows regional settings.") + kCrLf +
                   QStringLiteral("To correct select: Tools, Import country list from downloaded file."),
               vbExclamation, QStringLiteral("Country File Import Required"));
        return false;
    }
}

// True means that no prefix is starred, not that some are. Nulls left by the added columns are
// first set to 0 in both tables, so later queries can compare IsStarred with plain numbers.
bool CheckStarredPrefixes() {
    ExecuteSQL(QStringLiteral("update Prefixes set IsStarred = 0 where IsStarred is null"));
    ExecuteSQL(QStringLiteral("update CTYDAT set IsStarred = 0 where IsStarred is null"));
    return gLogDatabase->Scalar(QStringLiteral("select count(*) from Prefixes where IsStarred = 1")).toInt() == 0;
}

}  // namespace DBInterface
