// A newcomer's first contest in the real program, without a radio: an empty data folder, the
// station dialog, a CQ WW CW log from the File menu, a typed frequency, ten contacts with
// their exchanges, the Cabrillo file from the File menu, and the end of the run. Only key
// presses and mouse clicks reach the program; the log is read afterwards with sqlite3 and
// the Cabrillo file with a reader of this test's own.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <set>

#include "tests/support/program_driver.h"

namespace {

using EndToEnd::ProgramDriver;

// ---------------------------------------------------------------- what the operator knows

struct Worked {
    const char* call;
    const char* zone;       // as typed
    const char* continent;  // for the points
    const char* country;    // for the country multiplier
};

// Own station: DL1ABC, Germany, Europe, zone 14.
const char* const kOwnCall = "DL1ABC";
const char* const kOwnCountry = "DL";
const char* const kOwnContinent = "EU";

// The ten logged contacts in order; the seventh is a dupe of the first.
const Worked kContacts[] = {
    {"K1ABC", "5", "NA", "K"},    {"JA1ABC", "25", "AS", "JA"}, {"DL2XYZ", "14", "EU", "DL"},
    {"G3ABC", "14", "EU", "G"},   {"OH2ABC", "15", "EU", "OH"}, {"VK2ABC", "30", "OC", "VK"},
    {"K1ABC", "5", "NA", "K"},    {"ZS6ABC", "38", "AF", "ZS"}, {"PY1ABC", "11", "SA", "PY"},
    {"UA3ABC", "16", "EU", "UA"},
};

// CQ WW points: 0 within the own country, 1 within the own continent, 3 between continents;
// a dupe scores nothing. The multiplier is the sum of the distinct zones and countries.
struct Score {
    int points = 0;
    int zones = 0;
    int countries = 0;
    int Total() const { return points * (zones + countries); }
};

Score ExpectedScore() {
    Score s;
    std::set<QString> seenCalls, zones, countries;
    for (const Worked& c : kContacts) {
        if (!seenCalls.insert(c.call).second) continue;
        if (QString(c.country) == kOwnCountry)
            s.points += 0;
        else if (QString(c.continent) == kOwnContinent)
            s.points += 1;
        else
            s.points += 3;
        zones.insert(c.zone);
        countries.insert(c.country);
    }
    s.zones = int(zones.size());
    s.countries = int(countries.size());
    return s;
}

// ---------------------------------------------------------------- reading the results

QString Sqlite(const QString& database, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-separator"), QStringLiteral("|"), database, sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// One QSO line of a Cabrillo log: "QSO: freq mo date time call rst exch call rst exch [t]".
struct CabrilloQso {
    int kHz = 0;
    QString mode, date, time, sentCall, sentRst, sentExchange, call, rst, exchange;
};

struct CabrilloLog {
    QMap<QString, QString> tags;  // header tag: value (the last one of a repeated tag)
    QList<CabrilloQso> qsos;
    bool startAndEnd = false;
};

CabrilloLog ReadCabrillo(const QString& path) {
    CabrilloLog log;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return log;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    bool started = false, ended = false;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        const QString tag = line.left(colon).trimmed().toUpper();
        const QString value = line.mid(colon + 1).trimmed();
        if (tag == QLatin1String("START-OF-LOG")) started = true;
        if (tag == QLatin1String("END-OF-LOG")) ended = true;
        if (tag != QLatin1String("QSO")) {
            log.tags[tag] = value;
            continue;
        }
        const QStringList f = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 10) continue;
        CabrilloQso q;
        q.kHz = f[0].toInt();
        q.mode = f[1];
        q.date = f[2];
        q.time = f[3];
        q.sentCall = f[4];
        q.sentRst = f[5];
        q.sentExchange = f[6];
        q.call = f[7];
        q.rst = f[8];
        q.exchange = f[9];
        log.qsos << q;
    }
    log.startAndEnd = started && ended;
    return log;
}

// ---------------------------------------------------------------- the operator's hands

class NewcomerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
            << "the sqlite3 tool is missing (scripts/install-deps installs it)";
    }

    QString HomeFile(const QString& name) const { return QDir(home.path()).absoluteFilePath(name); }
    QString Database() const { return HomeFile(QStringLiteral("ham.db")); }

    static bool IsBox(const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QMessageBox"); }
    static bool EntryReady(const QJsonObject& s) {
        return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
               s.value(QStringLiteral("popup")).toObject().isEmpty();
    }

    // The start of a fresh data folder up to the station dialog. Returns whether the country
    // list must still be imported (the database came without one and said so).
    bool StartFresh(ProgramDriver& program) {
        UseTestClock(program);
        EXPECT_TRUE(program.Start()) << program.Error().toStdString();
        bool reloadAsked = false;
        for (int step = 0; step < 10; ++step) {
            EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }))
                << "no station dialog at the first start";
            const QJsonObject s = program.LastState();
            if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) return reloadAsked;
            // The only box a first start may show: the database has no country list yet.
            const QString text = ProgramDriver::ModalText(s);
            EXPECT_TRUE(IsBox(s) && text.contains(QStringLiteral("reload the wl_cty.dat file")))
                << "a box a newcomer cannot avoid: " << text.toStdString();
            reloadAsked = true;
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        ADD_FAILURE() << "the start never reached the station dialog";
        return reloadAsked;
    }

    // Replaces the text of a box of the window in front: click it, select all, type.
    static void FillBox(ProgramDriver& program, const QString& name, const QString& text) {
        program.Click(name);
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
    }

    // Fails on any message box; true when the entry window is ready for a call.
    static bool ExpectEntryReady(ProgramDriver& program, const char* after) {
        // A box the keys already sent are about to close is not one left standing.
        const bool ready = program.WaitFor([](const QJsonObject& s) {
            return EntryReady(s) || (IsBox(s) && s.value(QStringLiteral("pending")).toInt() == 0);
        });
        const QJsonObject s = program.LastState();
        EXPECT_FALSE(IsBox(s)) << after << ": " << ProgramDriver::ModalText(s).toStdString();
        EXPECT_TRUE(ready && EntryReady(s)) << after << ": the entry window is not ready: "
                                            << ProgramDriver::ActiveClass(s).toStdString() << " / "
                                            << ProgramDriver::FocusName(s).toStdString() << " "
                                            << QJsonDocument(s).toJson(QJsonDocument::Compact).toStdString();
        if (!ready || !EntryReady(s)) return false;
        // The operator puts the caret into the call field where it is not there already.
        if (ProgramDriver::FocusName(s) != QLatin1String("CallSign")) program.Click(QStringLiteral("CallSign"));
        const bool inCall =
            program.WaitFor([](const QJsonObject& now) { return ProgramDriver::FocusName(now) == QLatin1String("CallSign"); });
        EXPECT_TRUE(inCall) << after << ": focus " << ProgramDriver::FocusName(program.LastState()).toStdString();
        return inCall;
    }

    static void FillStationDialog(ProgramDriver& program) {
        FillBox(program, QStringLiteral("CallSign"), QString::fromLatin1(kOwnCall));
        FillBox(program, QStringLiteral("NameText"), QStringLiteral("Newcomer"));
        FillBox(program, QStringLiteral("CQZone"), QStringLiteral("14"));
        FillBox(program, QStringLiteral("IARUZone"), QStringLiteral("28"));
        FillBox(program, QStringLiteral("ARRLSection"), QStringLiteral("DX"));
        program.Click(QStringLiteral("OKBtn"));
    }

    // A menu item: a click on the menu bar's menu, then one on the item.
    static void Menu(ProgramDriver& program, const QString& menu, const QString& item) {
        const QString altKey = menu;
        program.Click(menu);
        EXPECT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }))
            << "menu " << altKey.toStdString() << " did not open";
        program.Click(item);
    }

    static void ChooseFile(ProgramDriver& program, const QString& path) {
        EXPECT_TRUE(program.ChooseFile(path)) << program.Error().toStdString();
    }

    // Tools > Import country list, choosing the data folder's wl_cty.dat in the file dialog.
    void ImportCountryList(ProgramDriver& program) {
        Menu(program, QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ReloadCTYDAT"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog"); }))
            << ProgramDriver::ModalText(program.LastState()).toStdString();
        ChooseFile(program, HomeFile(QStringLiteral("wl_cty.dat")));
        // The station's country is read again with the list in place: Config > Change Your Station Data, OK.
        ASSERT_TRUE(ExpectEntryReady(program, "country list import"));
        Menu(program, QStringLiteral("mnu_Config"), QStringLiteral("mnu_ToolsChangeStation"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("StationDialog"); }));
        program.Click(QStringLiteral("OKBtn"));
        ASSERT_TRUE(ExpectEntryReady(program, "station data"));
    }

    // File > New: a CQ WW CW log.
    void NewCqWwLog(ProgramDriver& program) {
        Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
        ASSERT_TRUE(program.WaitFor(
            [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }))
            << ProgramDriver::ModalText(program.LastState()).toStdString();
        // The key typed into the contest box picks it and Enter takes it.
        ASSERT_TRUE(program.ChooseContest(QStringLiteral("CQWWCW"))) << program.Error().toStdString();
        program.Click(QStringLiteral("OkButton"));
        ASSERT_TRUE(ExpectEntryReady(program, "File > New"));
    }

    // Call, Space, the zone, Enter; the zone box is pre-filled and typing replaces it. The
    // operator's pace: no one logs two contacts within two seconds, and the dupe and multiplier
    // checks compare a contact with those at least two whole seconds older, so a driver faster
    // than any hand would see every contact as new.
    void LogContact(ProgramDriver& program, const QString& call, const QString& zone) {
        KeepPace(program);
        program.Type(call.toLower());
        program.Key(QStringLiteral("Space"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("CQZoneText"); }))
            << call.toStdString() << ": focus " << ProgramDriver::FocusName(program.LastState()).toStdString();
        program.Type(zone);
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == zone; }))
            << call.toStdString() << ": the zone box holds " << ProgramDriver::FocusText(program.LastState()).toStdString();
        program.Key(QStringLiteral("Return"));
    }

    // Three seconds on the program's clock before each contact, none on the wall clock.
    void KeepPace(ProgramDriver& program) {
        ASSERT_TRUE(program.MoveClock(QStringLiteral("+3"))) << "the program runs without a test clock";
        clock = clock.addSecs(3);
    }

    // Every start runs on the test's clock, a minute on from where the last run left it.
    void UseTestClock(ProgramDriver& program) {
        clock = clock.addSecs(60);
        program.SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), clock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    static bool NothingPending(const QJsonObject& s) { return s.value(QStringLiteral("pending")).toInt() == 0; }

    int LoggedRows() {
        bool ok = false;
        const int n = Sqlite(Database(), QStringLiteral("select count(*) from ZUZOR")).toInt(&ok);
        return ok ? n : -1;
    }

    bool WaitForRows(int rows) {
        for (int i = 0; i < 200; ++i) {
            if (LoggedRows() == rows) return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir home;
    QDateTime clock = QDateTime::currentDateTimeUtc();
};

TEST_F(NewcomerTest, FirstContestWithoutARadioFromAnEmptyDataFolder) {
    int logged = 0;
    {
        ProgramDriver program(home.path());
        const bool importNeeded = StartFresh(program);
        ASSERT_FALSE(HasFailure());
        FillStationDialog(program);
        ASSERT_TRUE(ExpectEntryReady(program, "station dialog"));
        if (importNeeded) ImportCountryList(program);
        ASSERT_FALSE(HasFailure());
        NewCqWwLog(program);
        ASSERT_FALSE(HasFailure());

        // The radio without CAT control is tuned by typing its frequency.
        program.Type(QStringLiteral("14025"));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));

        // The first five contacts; a zone outside 1 to 40 is refused, then corrected.
        for (int i = 0; i < 5; ++i) {
            LogContact(program, kContacts[i].call, kContacts[i].zone);
            ASSERT_TRUE(WaitForRows(++logged)) << kContacts[i].call << ": " << ProgramDriver::ModalText(program.LastState()).toStdString();
            ASSERT_TRUE(ExpectEntryReady(program, kContacts[i].call));
        }
        // Killed between two logged contacts: both stay in the log.
        ASSERT_TRUE(program.Signal(SIGKILL));
    }
    ASSERT_EQ(LoggedRows(), 5);
    {
        ProgramDriver program(home.path());
        UseTestClock(program);
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        // A second start on the same data folder shows no box at all.
        ASSERT_TRUE(ExpectEntryReady(program, "second start"));
        // The radio comes back at the frequency saved at the last ordinary end: none here, so
        // the operator types it again.
        program.Type(QStringLiteral("14025"));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));

        for (int i = 5; i < 10; ++i) {
            if (QString(kContacts[i].call) == QLatin1String("ZS6ABC")) {
                // Zone 41 is refused (a warning in the status line), the corrected zone logs.
                LogContact(program, kContacts[i].call, QStringLiteral("41"));
                ASSERT_TRUE(program.WaitFor(NothingPending));
                EXPECT_EQ(LoggedRows(), logged) << "an invalid zone was logged";
                // Ctrl+A is one of the entry window's own keys: the operator selects with Shift.
                program.Click(QStringLiteral("CQZoneText"));
                program.Key(QStringLiteral("End"));
                program.Key(QStringLiteral("Shift+Home"));
                program.Type(kContacts[i].zone);
                KeepPace(program);
                program.Key(QStringLiteral("Return"));
            } else {
                LogContact(program, kContacts[i].call, kContacts[i].zone);
            }
            ASSERT_TRUE(WaitForRows(++logged)) << kContacts[i].call << ": " << ProgramDriver::ModalText(program.LastState()).toStdString();
            ASSERT_TRUE(ExpectEntryReady(program, kContacts[i].call));
        }

        // File > Generate Cabrillo File, saved in the data folder: the export's own questions
        // are answered as they come, the editor offered at the end is declined.
        Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnu_FileExportCabrillo"));
        const QString cabrilloPath = HomeFile(QStringLiteral("newcomer.log"));
        bool exported = false;
        for (int step = 0; step < 10 && !exported; ++step) {
            ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }))
                << "the export stopped without a word";
            const QJsonObject s = program.LastState();
            const QString text = ProgramDriver::ModalText(s);
            if (ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog")) {
                ChooseFile(program, cabrilloPath);
            } else if (text.contains(QStringLiteral("Export complete"))) {
                program.Key(QStringLiteral("Escape"));
                exported = true;
            } else {
                ASSERT_TRUE(text.contains(QStringLiteral("sent exchange")) || text.contains(QStringLiteral("category")))
                    << text.toStdString();
                program.Key(QStringLiteral("Return"));
            }
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
        }
        ASSERT_TRUE(exported);
        ASSERT_TRUE(ExpectEntryReady(program, "Cabrillo export"));

        // Operating goes on after the export, on the same radio and frequency.
        LogContact(program, QStringLiteral("W1AW"), QStringLiteral("5"));
        ASSERT_TRUE(WaitForRows(++logged)) << ProgramDriver::ModalText(program.LastState()).toStdString();
        ASSERT_TRUE(ExpectEntryReady(program, "W1AW"));

        // A terminate request ends the run as File > Exit does, without a question.
        ASSERT_TRUE(program.Signal(SIGTERM));
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.Process().exitCode(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(HomeFile(QStringLiteral("Tovo Logger.lock"))));
    EXPECT_FALSE(QFileInfo::exists(HomeFile(QStringLiteral("ham.db.lock"))));

    // The log, as sqlite3 reads it.
    const QString rows = Sqlite(Database(), QStringLiteral("select Call, Freq, Band, Mode, ZN from ZUZOR order by TS"));
    QStringList expected;
    for (const Worked& c : kContacts) expected << QStringLiteral("%1|14025.0|14.0|CW|%2").arg(c.call, c.zone);
    expected << QStringLiteral("W1AW|14025.0|14.0|CW|5");
    // The numbers as sqlite3 prints them: Freq and Band are REAL columns.
    QStringList actual = rows.split(QLatin1Char('\n'));
    for (QString& line : actual) {
        QStringList f = line.split(QLatin1Char('|'));
        if (f.size() == 5) {
            f[1] = QString::number(f[1].toDouble(), 'f', 1);
            f[2] = QString::number(f[2].toDouble(), 'f', 1);
        }
        line = f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(actual, expected);

    const Score score = ExpectedScore();
    // W1AW, logged after the export, is another North American station: 3 points, no new multiplier.
    EXPECT_EQ(Sqlite(Database(), QStringLiteral("select sum(Points) from ZUZOR")).toInt(), score.points + 3);
    EXPECT_EQ(Sqlite(Database(), QStringLiteral("select count(*) from ZUZOR where IsMultiplier1 <> 0")).toInt(), score.zones);
    EXPECT_EQ(Sqlite(Database(), QStringLiteral("select count(*) from ZUZOR where IsMultiplier2 <> 0")).toInt(),
              score.countries);

    // The Cabrillo file, as a sponsor's reader takes it.
    const CabrilloLog cabrillo = ReadCabrillo(HomeFile(QStringLiteral("newcomer.log")));
    EXPECT_TRUE(cabrillo.startAndEnd);
    EXPECT_EQ(cabrillo.tags.value(QStringLiteral("CONTEST")), QStringLiteral("CQ-WW-CW"));
    EXPECT_EQ(cabrillo.tags.value(QStringLiteral("CALLSIGN")), QString::fromLatin1(kOwnCall));
    ASSERT_EQ(cabrillo.qsos.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(kContacts[i].call);
        const CabrilloQso& q = cabrillo.qsos[i];
        // A contact logged without CAT control is written at its band edge.
        EXPECT_EQ(q.kHz, 14000);
        EXPECT_EQ(q.mode, QStringLiteral("CW"));
        EXPECT_EQ(q.sentCall, QString::fromLatin1(kOwnCall));
        EXPECT_EQ(q.sentRst, QStringLiteral("599"));
        EXPECT_EQ(q.sentExchange.toInt(), 14);
        EXPECT_EQ(q.call, QString::fromLatin1(kContacts[i].call));
        EXPECT_EQ(q.rst, QStringLiteral("599"));
        EXPECT_EQ(q.exchange.toInt(), QString(kContacts[i].zone).toInt());
    }
    const QString claimed = cabrillo.tags.value(QStringLiteral("CLAIMED-SCORE"));
    if (!claimed.isEmpty()) {
        EXPECT_EQ(claimed.toInt(), score.Total());
    }
}

TEST_F(NewcomerTest, CommandsTypedInTheCallFieldChangeATimeAndAskNothingOutsideTheirLogs) {
    ProgramDriver program(home.path());
    const bool importNeeded = StartFresh(program);
    ASSERT_FALSE(HasFailure());
    FillStationDialog(program);
    ASSERT_TRUE(ExpectEntryReady(program, "station dialog"));
    if (importNeeded) ImportCountryList(program);
    ASSERT_FALSE(HasFailure());
    NewCqWwLog(program);
    ASSERT_FALSE(HasFailure());
    program.Type(QStringLiteral("14025"));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    for (int i = 0; i < 2; ++i) {
        LogContact(program, kContacts[i].call, kContacts[i].zone);
        ASSERT_TRUE(WaitForRows(i + 1));
        ASSERT_TRUE(ExpectEntryReady(program, kContacts[i].call));
    }
    const QString before = Sqlite(Database(), QStringLiteral("select TS from ZUZOR order by rowid"));
    const QStringList times = before.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(times.size(), 2) << before.toStdString();

    // An impossible time is refused and stays for correction; a good one moves the last contact.
    auto typed = [&](const QString& text) {
        return program.WaitFor([&](const QJsonObject& s) { return ProgramDriver::FocusText(s) == text; });
    };
    program.Type(QStringLiteral("t2575"));
    ASSERT_TRUE(typed(QStringLiteral("T2575")));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(ExpectEntryReady(program, "T2575"));
    EXPECT_TRUE(typed(QStringLiteral("T2575")));
    EXPECT_EQ(Sqlite(Database(), QStringLiteral("select TS from ZUZOR order by rowid")), before);
    // Ctrl+A is the quick-edit key here: the refused text is taken back one character at a time.
    for (int i = 0; i < 5; ++i) program.Key(QStringLiteral("Backspace"));
    ASSERT_TRUE(typed(QString()));
    program.Type(QStringLiteral("t0715"));
    ASSERT_TRUE(typed(QStringLiteral("T0715")));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    const QString after = Sqlite(Database(), QStringLiteral("select TS from ZUZOR order by rowid"));
    EXPECT_EQ(after, times[0] + QLatin1Char('\n') + times[1].left(11) + QStringLiteral("07:15:00")) << after.toStdString();

    // BONUS outside a QSO party only empties the field; ROVERQTH outside a rover log stays.
    program.Type(QStringLiteral("bonus"));
    ASSERT_TRUE(typed(QStringLiteral("BONUS")));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));
    program.Type(QStringLiteral("roverqth"));
    ASSERT_TRUE(typed(QStringLiteral("ROVERQTH")));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(ExpectEntryReady(program, "ROVERQTH"));
    EXPECT_TRUE(typed(QStringLiteral("ROVERQTH")));
    EXPECT_EQ(LoggedRows(), 2);
}

TEST_F(NewcomerTest, ATerminateSignalEndsTheStartEveryTime) {
    // During the first start-up box, twice over: each start ends without waiting for a click.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ProgramDriver program(home.path());
        ASSERT_TRUE(program.Start()) << program.Error().toStdString();
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }));
        ASSERT_TRUE(program.Signal(run == 0 ? SIGTERM : SIGINT));
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(QFileInfo::exists(HomeFile(QStringLiteral("Tovo Logger.lock"))));
    }
}

TEST_F(NewcomerTest, ATerminateSignalInTheMainLoopAsksNothingAndLogsNothing) {
    // In the main loop, with a call typed: it is not logged and no question is asked.
    ProgramDriver program(home.path());
    const bool importNeeded = StartFresh(program);
    (void)importNeeded;
    FillStationDialog(program);
    ASSERT_TRUE(ExpectEntryReady(program, "station dialog"));
    program.Type(QStringLiteral("k1abc"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s) == QLatin1String("K1ABC"); }));
    ASSERT_TRUE(program.Signal(SIGTERM));
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.Process().exitCode(), 0);
    EXPECT_EQ(LoggedRows(), 0);
    EXPECT_FALSE(QFileInfo::exists(HomeFile(QStringLiteral("ham.db.lock"))));
    // Settings and windows were saved: the entry window's place is in the settings file.
    QFile ini(HomeFile(QStringLiteral("Tovo Logger.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(ini.readAll()).contains(QStringLiteral("[EntryWindow]")));
}

}  // namespace
