/*
 * Plays a text table of operator steps against the running program: the first word of a line picks
 * the keystrokes, clicks or check that Run carries out. The helpers wait on the state the driver
 * reports, then compare with the screen, the ZUZOR table in ham.db, exported files or score
 * datagrams. A "me" line has to come before any line but "clock", because it launches the program.
 * Announced boxes and answers wait in two queues that AnswerBox empties from the front, and
 * leftovers fail the line. A step that returns false ends the table, while many mismatches are
 * only reported.
 */
#include "tests/support/road_table_runner.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUdpSocket>
#include <QDateTime>
#include <QElapsedTimer>
#include <csignal>
#include <utility>

#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "tests/support/program_driver.h"
#include "tests/tools/contest_file_reader.h"

namespace TestSupport {

// Sql starts the sqlite3 tool for each query, so a missing tool would otherwise appear as odd
// mismatches in the middle of a table. QProcess::execute gives a negative number when the tool
// cannot be started, which stops the test here.
void RoadTableTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"), {QStringLiteral("-version")}), 0)
        << "the sqlite3 tool is missing (scripts/install-deps installs it)";
}

using EndToEnd::ProgramDriver;

namespace {

// "key=value" tokens; "_" in a value stands for a blank.
QMap<QString, QString> Options(const QStringList& tokens) {
    QMap<QString, QString> map;
    for (const QString& t : tokens) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // A token without "=" or with nothing before it (eq is -1 or 0) is dropped. Only the first
        // "=" splits, and a repeated key keeps its last value. For example "sent=599_14" gives the
        // key "sent" with the value "599 14". The map is sorted by key, so the order of the tokens
        // is lost.
        if (eq > 0) map.insert(t.left(eq), t.mid(eq + 1).replace(QLatin1Char('_'), QLatin1Char(' ')));
    }
    return map;
}

bool IsBox(const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QMessageBox"); }

// All three conditions are needed before keys are sent: a modal dialog, another window in front or
// an open menu or list would take them instead of the entry window.
bool RoadTableIsEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
           s.value(QStringLiteral("popup")).toObject().isEmpty();
}

bool IsModal(const QJsonObject& s, const char* className) {
    return ProgramDriver::ModalClass(s) == QLatin1String(className);
}

}  // namespace

RoadTableRunner::RoadTableRunner(QString home) : m_home(std::move(home)) {}
RoadTableRunner::~RoadTableRunner() {
    // Without a Rows call no connection was ever registered. Otherwise the QSqlDatabase object has
    // to go first, since Qt expects that no object still uses a connection when removeDatabase is
    // called.
    if (!m_log) return;
    m_log.reset();
    QSqlDatabase::removeDatabase(m_logConnection);
}

// Starts a process of its own for each call. Columns are joined by "|" and rows by line breaks.
// The error output is appended to the result, so a faulty statement shows its message in the
// comparison that fails instead of looking like an empty answer. A tool still running after 15
// seconds yields a marker text.
QString RoadTableRunner::Sql(const QString& sql) const {
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-separator"), QStringLiteral("|"), QDir(m_home).absoluteFilePath(QStringLiteral("ham.db")), sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

// Gives one string per row with the columns joined by "|", as Sql does. A failure to open or to
// query comes back as a single row in angle brackets, so callers see it as a value that does not
// fit; LastRow turns it into -1.
QStringList RoadTableRunner::Rows(const QString& sql) {
    if (!m_log) {
        // A reading connection of the runner's own: no sqlite3 process for each look at the log.
        m_logConnection = QStringLiteral("road-table-runner-%1").arg(quintptr(this));
        // Qt keeps connections by name for the whole process. The runner's address in the name
        // keeps two living runners from taking over each other's connection.
        m_log = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_logConnection));
        m_log->setDatabaseName(QDir(m_home).absoluteFilePath(QStringLiteral("ham.db")));
        // The program may be writing when the runner reads. With the timeout a query waits up to
        // five seconds for the lock instead of failing at once.
        m_log->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    // Opening is tried again on each call until it succeeds, so an early failure does not stay
    // with the runner.
    if (!m_log->isOpen() && !m_log->open()) return {QStringLiteral("<") + m_log->lastError().text() + QLatin1Char('>')};
    QSqlQuery query(*m_log);
    if (!query.exec(sql)) return {QStringLiteral("<") + query.lastError().text() + QLatin1Char('>')};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// An empty log gives 0 through coalesce, so the first contact's rowid already lies above it. A
// failed read gives -1, which is below any mark taken from a readable log, so the waits for a new
// row go on instead of taking the failure for a contact.
int RoadTableRunner::LastRow() {
    bool ok = false;
    const int n = Rows(QStringLiteral("select coalesce(max(rowid), 0) from ZUZOR")).value(0).toInt(&ok);
    return ok ? n : -1;
}

// The mark has to be taken before the key that logs the contact; a mark taken afterwards might
// already include the new row, and the wait would run out.
bool RoadTableRunner::WaitForRow(int after, int ms) {
    // Polled through the program's state, so that the time it spends at work on the keys that
    // log the row does not count against the wait.
    return LastRow() > after || m_program->WaitFor([&](const QJsonObject&) { return LastRow() > after; }, ms);
}

// The argument goes to the driver as it is. Callers pass "+n" for n seconds forward, "until" and a
// time, or the text of a "clock" line. A refusal is reported here and also returned, so that no
// contact is entered at a wrong time.
bool RoadTableRunner::MoveClock(const QString& argument) {
    const bool moved = m_program->MoveClock(argument);
    EXPECT_TRUE(moved) << "the program's clock was not moved: " << argument.toStdString();
    return moved;
}

// Only message boxes and input boxes count. The file, station, log and configuration dialogs are
// modal too, but their own steps drive them, so the waits built on this test leave them alone.
bool RoadTableRunner::IsAsking(const QJsonObject& s) {
    return IsBox(s) || IsModal(s, "QInputDialog");
}

namespace {

// The key that presses a message box's button: its mnemonic, Enter for the default button.
QString AnswerKey(const QString& button) {
    if (button.isEmpty() || button.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0) return QStringLiteral("Return");
    if (button.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0) return QStringLiteral("Escape");
    // The first letter stands for the mnemonic: "Yes" gives "y" and "No" gives "n". A button whose
    // mnemonic is another letter cannot be named this way in a table.
    return button.left(1).toLower();
}

bool NothingPending(const QJsonObject& s) { return s.value(QStringLiteral("pending")).toInt() == 0; }
// A box that no key already sent is about to close.
bool AskingNow(const QJsonObject& s) { return RoadTableRunner::IsAsking(s) && NothingPending(s); }
// Stricter than NothingPending: an input may have been taken while the command it started is still
// at work, as an export is until it returns. Status and ExportBoxes need that difference.
bool AllInputsDone(const QJsonObject& s) { return NothingPending(s) && s.value(QStringLiteral("running")).toInt() == 0; }

}  // namespace

// Answers the box in s with the oldest announcement of its kind; input boxes and message boxes
// have separate queues, so their order relative to each other is not checked. With an empty queue
// the box stays open and false ends the table. A message that lacks the announced text is reported
// but still answered, so the program does not stay stuck behind it.
bool RoadTableRunner::AnswerBox(const QJsonObject& s) {
    const QString text = ProgramDriver::ModalText(s);
    if (IsModal(s, "QInputDialog")) {
        if (m_answers.empty()) {
            ADD_FAILURE() << "an input box that no \"answer\" line announces: " << text.toStdString();
            return false;
        }
        const QString answer = m_answers.front();
        m_answers.pop_front();
        m_boxesSeen << text;
        // The input box may open with a proposed value. Selecting it all makes the answer replace
        // that value; an empty answer needs Backspace, since typing nothing would leave the
        // proposal standing.
        m_program->Key(QStringLiteral("Ctrl+A"));
        if (answer.isEmpty())
            m_program->Key(QStringLiteral("Backspace"));
        else
            m_program->Type(answer);
        m_program->Key(QStringLiteral("Return"));
    } else {
        if (m_boxes.empty()) {
            ADD_FAILURE() << "a box that no \"box\" line announces: " << text.toStdString();
            return false;
        }
        const ExpectedBox box = m_boxes.front();
        m_boxes.pop_front();
        m_boxesSeen << text;
        EXPECT_TRUE(text.contains(box.text)) << "the box shows \"" << text.toStdString() << "\", not \""
                                             << box.text.toStdString() << "\"";
        m_program->Key(AnswerKey(box.answer));
    }
    // Waits until the key is taken and the text has changed, so the caller's next look does not
    // answer the same box twice. The result is not used: when a second box with the very same text
    // follows, this wait runs its five seconds and the caller then finds that box.
    m_program->WaitFor([&](const QJsonObject& now) { return NothingPending(now) && ProgramDriver::ModalText(now) != text; },
                       5000);
    return true;
}

// Gives true once the test holds and no box is asking, false when ms pass without either or when
// AnswerBox finds nothing announced. A box comes before the test: if both hold at the same moment,
// the box is answered first and the test is looked at again. Since ms starts over after each box,
// the whole call can last longer than ms.
bool RoadTableRunner::WaitAnswering(const std::function<bool(const QJsonObject&)>& test, int ms) {
    for (;;) {
        // A box the keys already sent are about to close is not one to answer; each box
        // answered is progress, and the wait for the test starts again after it.
        if (!m_program->WaitFor([&](const QJsonObject& s) { return (IsAsking(s) && NothingPending(s)) || test(s); }, ms))
            return false;
        // This is the state the wait ended on, so the decision below is about the same box or
        // window that ended it.
        const QJsonObject s = m_program->LastState();
        if (!IsAsking(s) || !NothingPending(s)) return true;
        if (!AnswerBox(s)) return false;
    }
}

bool RoadTableRunner::NoBoxesLeft(const char* after) {
    // Taken before the queues are cleared below. Clearing them charges a leftover to this line
    // only; otherwise the next line would report it again or use it for a box of its own.
    const bool none = m_boxes.empty() && m_answers.empty();
    for (const ExpectedBox& box : m_boxes)
        ADD_FAILURE() << after << ": no box showed \"" << box.text.toStdString() << "\"; boxes seen: "
                      << m_boxesSeen.join(QStringLiteral(" / ")).toStdString();
    for (const QString& answer : m_answers)
        ADD_FAILURE() << after << ": no input box took the answer \"" << answer.toStdString() << "\"";
    m_boxes.clear();
    m_answers.clear();
    return none;
}

// First lets the program take the keys already sent, then gives each announced box five seconds to
// appear. When one does not come the loop ends and NoBoxesLeft reports it. With nothing announced
// no box is waited for, so an unexpected one is found by the next step that needs the entry
// window.
bool RoadTableRunner::Settle(const char* after) {
    if (!m_program->WaitFor(NothingPending)) {
        ADD_FAILURE() << after << ": the program did not take the inputs";
        return false;
    }
    while (!m_boxes.empty() || !m_answers.empty()) {
        if (!m_program->WaitFor(AskingNow, 5000)) break;
        if (!AnswerBox(m_program->LastState())) return false;
    }
    return NoBoxesLeft(after);
}

void RoadTableRunner::Menu(const QString& menu, const QString& item) {
    // The popup reported in the state shows that the menu is really open; a click on the item
    // before that would find nothing to hit. Both arguments are control names such as "mnu_File",
    // not captions. A menu that stays shut is reported here, and callers notice the missing effect
    // through waits of their own.
    m_program->Click(menu);
    EXPECT_TRUE(m_program->WaitFor(
        [](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); }))
        << "menu " << menu.toStdString() << " did not open";
    m_program->Click(item);
}

// In a dialog: click the box, select all, type.
void RoadTableRunner::FillBox(const QString& name, const QString& text) {
    m_program->Click(name);
    m_program->Key(QStringLiteral("Ctrl+A"));
    // Typing an empty text would send no key and leave the selected value in place, so clearing a
    // box needs Backspace.
    if (text.isEmpty())
        m_program->Key(QStringLiteral("Backspace"));
    else
        m_program->Type(text);
}

void RoadTableRunner::ChooseFile(const QString& path) {
    EXPECT_TRUE(m_program->ChooseFile(path)) << m_program->Error().toStdString();
}

// The entry window in front without a box, the caret in the call field.
bool RoadTableRunner::EntryReady(const char* after) {
    // A box the table announced may still come (a contest's step after logging): it is answered.
    const bool ready = WaitAnswering(RoadTableIsEntryReady);
    // Read after the wait whether it succeeded or not, so that the messages below can name the box
    // or window that stood in the way.
    const QJsonObject s = m_program->LastState();
    EXPECT_FALSE(IsBox(s)) << after << ": " << ProgramDriver::ModalText(s).toStdString();
    EXPECT_TRUE(ready && RoadTableIsEntryReady(s)) << after << ": the entry window is not ready: "
                                          << ProgramDriver::ActiveClass(s).toStdString();
    if (!ready || !RoadTableIsEntryReady(s)) return false;
    // A box that has just closed hands the focus back to the box it came from once its window
    // is active again, which on a loaded machine can come after a click on the call field: the
    // operator then clicks again.
    bool inCall = ProgramDriver::FocusName(s) == QLatin1String("CallSign");
    // Skipped when the caret is already in the call field. Otherwise ten clicks of up to one
    // second each bound the retries.
    for (int click = 0; click < 10 && !inCall; ++click) {
        m_program->Click(QStringLiteral("CallSign"));
        inCall = m_program->WaitFor(
            [](const QJsonObject& now) { return ProgramDriver::FocusName(now) == QLatin1String("CallSign"); }, 1000);
    }
    EXPECT_TRUE(inCall) << after << ": focus " << ProgramDriver::FocusName(m_program->LastState()).toStdString();
    return inCall;
}

// Up to the station dialog; the one box a first start shows (the database has no country
// list yet) is answered, and the list imported once the station is entered.
bool RoadTableRunner::Launch() {
    // Each launch gets a new driver, so a restart does not see the last state of the process
    // before it. The settings, the environment and the clock below have to be in place before
    // Start, because the program reads them as it comes up.
    m_program = std::make_unique<ProgramDriver>(m_home);
    if (m_scoreFeed) {
        // The program sends its score document to the runner; the score reporter it starts
        // listens on a port of its own, where nothing comes.
        Platform::IniFile settings(QDir(m_home).absoluteFilePath(QStringLiteral("Tovo Logger.ini")));
        settings.Write(QStringLiteral("Network"), QStringLiteral("IsBroadcastScore"), QStringLiteral("True"));
        settings.Write(QStringLiteral("Network"), QStringLiteral("BroadcastScoreAddr"),
                       QStringLiteral("127.0.0.1:%1").arg(m_scoreFeed->localPort()));
        // Binding to port 0 lets the system pick a free port. Its number is kept because
        // ReadScoreFeed passes the reporter's own datagrams on to it.
        QUdpSocket idle;
        idle.bind(QHostAddress::LocalHost, 0);
        m_reporterPort = idle.localPort();
        Platform::IniFile reporter(QDir(m_home).absoluteFilePath(QStringLiteral("Tallyfeed.ini")));
        reporter.Write(QStringLiteral("ExternalBroadcast"), QStringLiteral("DestinationIPs"), QStringLiteral("127.0.0.1"));
        reporter.Write(QStringLiteral("ExternalBroadcast"), QStringLiteral("DestinationPort"), QString::number(m_reporterPort));
        reporter.Write(QStringLiteral("ExternalBroadcast"), QStringLiteral("WasSendRunning"), QStringLiteral("False"));
        // The loopback host keeps whatever the reporter might post on this machine.
        reporter.Write(QStringLiteral("ExternalBroadcast"), QStringLiteral("ScorePostURL"),
                       QStringLiteral("http://127.0.0.1:1/postscore.aspx"));
    }
    m_program->SetQuickPolls(true);
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it) m_program->SetEnvironment(it.key(), it.value());
    // The clock the runner moves on: the table's instant, or the present one.
    const QString start = !m_clock.isEmpty() ? m_clock
                                             : QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    m_program->SetEnvironment(QStringLiteral("TOVO_TEST_CLOCK"), start);
    if (!m_program->Start()) {
        ADD_FAILURE() << m_program->Error().toStdString();
        return false;
    }
    return true;
}

bool RoadTableRunner::Restart() {
    const bool ended = Stop();
    EXPECT_TRUE(ended) << "the program did not end cleanly";
    // The new process works in the same data folder, so it is started only after the old one has
    // ended. An end by signal or with a code other than 0 also counts as a failed restart and ends
    // the table.
    if (!ended || !Launch()) return false;
    // The program opens the log it had open; its first paint ends in the call field.
    return EntryReady("the restart");
}

// The result is not success or failure: true means that the program asked for the country list,
// false that it did not or that the start went wrong. A caller tells the last two apart by asking
// gtest for failures. Ten steps bound the loop, and a modal window other than the reload box or
// the station dialog is a failure.
bool RoadTableRunner::StartFresh() {
    if (!Launch()) return false;
    bool reloadAsked = false;
    for (int step = 0; step < 10; ++step) {
        if (!m_program->WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); })) break;
        const QJsonObject s = m_program->LastState();
        if (IsModal(s, "StationDialog")) return reloadAsked;
        const QString text = ProgramDriver::ModalText(s);
        if (!IsBox(s) || !text.contains(QStringLiteral("reload the wl_cty.dat file"))) {
            ADD_FAILURE() << "a box at the first start: " << text.toStdString();
            return false;
        }
        reloadAsked = true;
        m_program->Key(QStringLiteral("Return"));
        // Waits for the text to change, so the next step does not press Enter a second time for
        // the same box.
        m_program->WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    ADD_FAILURE() << "the start never reached the station dialog";
    return false;
}

// ASSERT_TRUE leaves the function with a plain return, which works only in a function returning
// void. Me therefore asks gtest for failures afterwards instead of reading a result.
void RoadTableRunner::ImportCountryList() {
    Menu(QStringLiteral("mnu_Tools"), QStringLiteral("mnu_ReloadCTYDAT"));
    ASSERT_TRUE(m_program->WaitFor([](const QJsonObject& s) { return IsModal(s, "QFileDialog"); }));
    ChooseFile(QDir(m_home).absoluteFilePath(QStringLiteral("wl_cty.dat")));
    EntryReady("country list import");
}

// The call and both zones are written each time. With first set the name is filled too, and the
// section becomes "DX" when none is given; later a section is touched only if the table names one.
// A state of "-" empties the box, while a missing state leaves it as it is. The method ends with
// OK and a ready entry window.
bool RoadTableRunner::FillStationDialog(const QString& call, const QString& cq, const QString& itu, bool first,
                                        const QString& section, const QString& state, const QString& grid) {
    FillBox(QStringLiteral("CallSign"), call);
    if (first) FillBox(QStringLiteral("NameText"), QStringLiteral("Tables"));
    if (first || !section.isEmpty()) FillBox(QStringLiteral("ARRLSection"), section.isEmpty() ? QStringLiteral("DX") : section);
    if (!state.isEmpty()) FillBox(QStringLiteral("State"), state == QLatin1String("-") ? QString() : state);
    if (!grid.isEmpty()) FillBox(QStringLiteral("GridSquare"), grid);
    FillBox(QStringLiteral("CQZone"), cq);
    FillBox(QStringLiteral("IARUZone"), itu);
    m_program->Click(QStringLiteral("OKBtn"));
    return EntryReady("station dialog");
}

// Takes a call and options, as in "DL1ABC cq=14 itu=28 section=DX"; the zones default to 14 and
// 28. With no program running it starts one and fills the first station dialog. If the country
// list was asked for, it imports the list and goes on to the second half, which opens the station
// dialog again. With a program running only that second half happens.
bool RoadTableRunner::Me(const QString& spec) {
    const QStringList tokens = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto o = Options(tokens.mid(1));
    const QString cq = o.value(QStringLiteral("cq"), QStringLiteral("14"));
    const QString itu = o.value(QStringLiteral("itu"), QStringLiteral("28"));
    const QString section = o.value(QStringLiteral("section"));
    const QString state = o.value(QStringLiteral("state"));
    const QString grid = o.value(QStringLiteral("grid"));
    if (!m_program) {
        const bool importNeeded = StartFresh();
        // Needed because a false from StartFresh may simply mean that no list was wanted.
        // HasFailure covers the whole test so far, not just the start.
        if (::testing::Test::HasFailure()) return false;
        // Has to come before FillStationDialog, which ends by clicking OK.
        if (o.contains(QStringLiteral("zip"))) FillBox(QStringLiteral("Zip"), o.value(QStringLiteral("zip")));
        if (!FillStationDialog(tokens.value(0), cq, itu, true, section, state, grid)) return false;
        // The station's country is read again once the list is in place.
        if (!importNeeded) return true;
        ImportCountryList();
        if (::testing::Test::HasFailure()) return false;
    }
    Menu(QStringLiteral("mnu_Config"), QStringLiteral("mnu_ToolsChangeStation"));
    if (!m_program->WaitFor([](const QJsonObject& s) { return IsModal(s, "StationDialog"); })) {
        ADD_FAILURE() << "no station dialog: " << ProgramDriver::ModalText(m_program->LastState()).toStdString();
        return false;
    }
    if (o.contains(QStringLiteral("zip"))) FillBox(QStringLiteral("Zip"), o.value(QStringLiteral("zip")));
    return FillStationDialog(tokens.value(0), cq, itu, false, section, state, grid);
}

bool RoadTableRunner::OpenNewLogDialog() {
    Menu(QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
    if (!m_program->WaitFor([](const QJsonObject& s) { return IsModal(s, "LogTypeSelectionDialog"); })) {
        ADD_FAILURE() << "no File > New dialog: " << ProgramDriver::ModalText(m_program->LastState()).toStdString();
        return false;
    }
    return true;
}

// A miss is a failure for most callers. NotOffered passes false, because there the miss is the
// wanted result and a failure would spoil the test.
bool RoadTableRunner::SelectLogType(const QString& key, bool reportMissing) {
    if (m_program->ChooseContest(key)) return true;
    if (reportMissing) ADD_FAILURE() << "File > New offers no " << key.toStdString() << ": " << m_program->Error().toStdString();
    return false;
}

// On success the dialog stays open, and the caller goes on with its other boxes. On a miss it is
// closed with Escape, so that the program is not left inside it.
bool RoadTableRunner::ChooseLogType(const QString& key) {
    if (!OpenNewLogDialog()) return false;
    if (SelectLogType(key)) return true;
    m_program->Key(QStringLiteral("Escape"));
    return false;
}

bool RoadTableRunner::Offered(const QString& keys) {
    // The missing dialog is already reported. The table may still go on if the entry window is
    // ready.
    if (!OpenNewLogDialog()) return EntryReady("File > New");
    // One dialog for the whole list: each key is typed into the contest box in turn. A key
    // missing is a failure of its own, and the search goes on.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) SelectLogType(key);
    m_program->Key(QStringLiteral("Escape"));
    return EntryReady("File > New, closed");
}

bool RoadTableRunner::NotOffered(const QString& keys) {
    // Each key in a dialog opened anew: a key typed into the contest box that the box does
    // not take is not offered.
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!OpenNewLogDialog()) return EntryReady("File > New");
        // The second argument keeps the expected miss quiet; only a contest that can be chosen
        // after all is reported.
        EXPECT_FALSE(SelectLogType(key, false)) << "File > New offers " << key.toStdString();
        m_program->Key(QStringLiteral("Escape"));
        if (!EntryReady("File > New, closed")) return false;
    }
    return true;
}

// The first word of spec is the contest and the rest are "box=value" items. All options go back
// through o, including "sent", "proposed" and "then", which are no list boxes and are left for
// NewLog. The dialog is still open when this returns true.
bool RoadTableRunner::ChooseLists(const QString& spec, QMap<QString, QString>& o) {
    const QStringList tokens = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    o = Options(tokens.mid(1));
    if (!ChooseLogType(tokens.value(0))) return false;
    // A QSO party's state sets the category lists the other boxes choose from: it goes first.
    QStringList lists = o.keys();
    if (lists.removeOne(QStringLiteral("SectionCombo"))) lists.prepend(QStringLiteral("SectionCombo"));
    for (const QString& list : lists) {
        const auto it = o.find(list);
        if (it.key() == QLatin1String("sent") || it.key() == QLatin1String("proposed") ||
            it.key() == QLatin1String("then"))
            continue;
        m_program->Click(it.key());
        // The keys for the search have to reach the open list, so its popup is awaited before they
        // are typed, and its closing before the next box is clicked.
        m_program->WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); });
        // From the last item the typed search wraps to the first item that starts with the
        // text: SINGLE-OP, not SINGLE-OP-PORTABLE after the offered SINGLE-OP-ASSISTED.
        m_program->Key(QStringLiteral("End"));
        m_program->Type(it.value());
        m_program->Key(QStringLiteral("Return"));
        m_program->WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); });
        // A typed search that finds nothing gives no sign of it, so the choice is read back and
        // compared with what the table wanted.
        EXPECT_EQ(m_program->Text(it.key()).value(QStringLiteral("text")).toString(), it.value()) << it.key().toStdString();
    }
    return true;
}

bool RoadTableRunner::Proposes(const QString& spec) {
    // The party is chosen; every other box is read.
    const QStringList tokens = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString choose = tokens.value(0);
    QStringList checks;
    for (const QString& t : tokens.mid(1)) {
        // Only the party is handed to ChooseLists. A token such as "SectionCombo.items=AA,BB" does
        // not start with "SectionCombo=" and so becomes a check.
        if (t.startsWith(QLatin1String("SectionCombo=")))
            choose += QLatin1Char(' ') + t;
        else
            checks << t;
    }
    QMap<QString, QString> chosen;
    if (!ChooseLists(choose, chosen)) return false;
    const QMap<QString, QString> o = Options(checks);
    for (auto it = o.cbegin(); it != o.cend(); ++it) {
        // A key ending in ".items" (six characters, cut off below) compares the whole list instead
        // of the chosen text: the entries "AA" and "BB" are joined to "AA,BB". Blanks in the
        // expected value are written as "_", since Options split the line at blanks.
        const bool items = it.key().endsWith(QLatin1String(".items"));
        const QString box = items ? it.key().chopped(6) : it.key();
        const QJsonObject shown = m_program->Text(box);
        QString text = shown.value(QStringLiteral("text")).toString();
        if (items) {
            QStringList all;
            for (const QJsonValue v : shown.value(QStringLiteral("items")).toArray()) all << v.toString();
            text = all.join(QLatin1Char(','));
        }
        EXPECT_EQ(text, it.value()) << "File > New for " << choose.toStdString() << ": " << it.key().toStdString();
    }
    m_program->Click(QStringLiteral("CancelButton"));
    return EntryReady("File > New cancelled");
}

bool RoadTableRunner::NewLog(const QString& spec) {
    QMap<QString, QString> o;
    // Remembered beyond this step because Cabrillo, CabrilloRefused, Print and Edi name their
    // files after it.
    m_contest = spec.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!ChooseLists(spec, o)) return false;
    // Offered once the lists are chosen: a QSO party proposes by the party chosen.
    if (o.contains(QStringLiteral("proposed")))
        EXPECT_EQ(m_program->Text(QStringLiteral("SentExchange")).value(QStringLiteral("text")).toString(),
                  o.value(QStringLiteral("proposed")))
            << "the offered sent exchange";
    // Comes after the check of the proposed exchange, which this overwrites.
    if (o.contains(QStringLiteral("sent"))) FillBox(QStringLiteral("SentExchange"), o.value(QStringLiteral("sent")));
    m_program->Click(QStringLiteral("OkButton"));
    // The mark that separates this log's contacts from those already in ZUZOR: Total and Row look
    // only at rowids above it. It has to be taken before the first contact of the new log, or that
    // contact would be left out of the sums.
    m_logBase = LastRow();
    // A box the opened log raises (its rules checking what was entered) is answered first.
    if (!m_boxes.empty()) {
        while (!m_boxes.empty()) {
            // When an announced box does not appear within five seconds the loop ends, and
            // NoBoxesLeft below turns it into a failure that names the box.
            if (!m_program->WaitFor(AskingNow, 5000)) break;
            if (!AnswerBox(m_program->LastState())) return false;
        }
        if (!NoBoxesLeft("File > New")) return false;
    }
    // The dialog refused what it held and stays open: the operator puts the value in and
    // clicks OK again.
    if (o.contains(QStringLiteral("then"))) {
        FillBox(QStringLiteral("SentExchange"), o.value(QStringLiteral("then")));
        m_program->Click(QStringLiteral("OkButton"));
    }
    // The new log tuned the radio worked by hand to the contest's default: the operator tunes
    // again before the next contact.
    m_kHz.clear();
    m_mode.clear();
    return EntryReady("File > New");
}

// The columns are frequency, mode, call, "box=value" items, points per row, flags per row and an
// optional refusal; missing ones read as empty. For "14025|CW|DL1ABC|Zone=14|3|100" the runner
// tunes, types the call, fills the box Zone, presses Enter and expects one new row with 3 points
// and only the first multiplier. With a refusal it expects the status line to show that text
// instead.
bool RoadTableRunner::Qso(const QStringList& columns) {
    const QString kHz = columns.value(0).trimmed(), mode = columns.value(1).trimmed(), call = columns.value(2).trimmed();
    const QString refusal = columns.value(6).trimmed();
    // The radio without CAT control is tuned by typing its frequency, then its mode.
    if (kHz != m_kHz || mode != m_mode) {
        for (const QString& command : {kHz, mode}) {
            m_program->Type(command);
            m_program->Key(QStringLiteral("Return"));
            // A command that was accepted leaves the field empty. Text still standing there means
            // that the program did not take it, and a call typed behind it would be mixed up with
            // it.
            if (!m_program->WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); })) {
                ADD_FAILURE() << "the call field kept " << command.toStdString() << ": focus "
                              << ProgramDriver::FocusName(m_program->LastState()).toStdString() << " holds "
                              << ProgramDriver::FocusText(m_program->LastState()).toStdString() << ", status line "
                              << m_program->Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString().toStdString();
                return false;
            }
        }
        // A new log or station settles its radio after the window is back: a frequency typed
        // before that is overruled, so it is typed again until the caption shows it.
        for (int again = 0; again < 3; ++again) {
            // The title of the active window has to contain the frequency. Each of the three
            // rounds waits up to three seconds before the frequency and mode are typed once more.
            if (m_program->WaitFor([&](const QJsonObject& s) {
                    return s.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString().contains(kHz);
                }, 3000))
                break;
            for (const QString& command : {kHz, mode}) {
                m_program->Type(command);
                m_program->Key(QStringLiteral("Return"));
                m_program->WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); });
            }
        }
        m_kHz = kHz;
        m_mode = mode;
    }
    // Typed in lower case while the logged row is compared with the call as the table writes it. A
    // table in capitals thus also checks that the program capitalises the call.
    m_program->Type(call.toLower());
    m_program->Key(QStringLiteral("Space"));
    // The space bar ends the call, and the focus moving away shows that the program has dealt with
    // it. Boxes announced for this contact may come up at that point and are answered during the
    // wait.
    if (!WaitAnswering([](const QJsonObject& s) { return ProgramDriver::FocusName(s) != QLatin1String("CallSign"); })) {
        ADD_FAILURE() << "the space bar left the caret in the call field";
        return false;
    }
    for (const QString& item : columns.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString box = item.section(QLatin1Char('='), 0, 0);
        // Only the first "=" separates the box from its value; later ones stay in the value.
        // "Rcvd=001_JN58" types "001 JN58" into the box Rcvd.
        const QString value = item.section(QLatin1Char('='), 1).replace(QLatin1Char('_'), QLatin1Char(' '));
        // Ctrl+A is one of the entry window's own keys: the operator selects with Shift.
        m_program->Click(box);
        m_program->Key(QStringLiteral("End"));
        m_program->Key(QStringLiteral("Shift+Home"));
        m_program->Type(value);
        // The rules may keep only the start of what was typed (a number and a square typed as
        // one word leave the number): once every key is carried out, that counts as typed.
        if (!m_program->WaitFor([&](const QJsonObject& s) {
                const QString text = ProgramDriver::FocusText(s);
                // Of a typed "001 JN58" a remaining "001" is accepted, but only with nothing
                // pending, since the same text also stands there for a moment while the rest is
                // being typed. A box that ends up empty does not pass for a value that was typed.
                return ProgramDriver::FocusName(s) == box &&
                       (text == value || (NothingPending(s) && !text.isEmpty() && value.startsWith(text)));
            })) {
            ADD_FAILURE() << "box " << box.toStdString() << " holds "
                          << ProgramDriver::FocusText(m_program->LastState()).toStdString() << " in "
                          << ProgramDriver::FocusName(m_program->LastState()).toStdString();
            return false;
        }
    }
    // Taken before Enter, so each row above this mark belongs to the contact being entered.
    const int before = LastRow();
    // The settings of "again" and "rows" hold for one contact. Exchanging them for their defaults
    // here keeps the next contact from inheriting them, even when this one is refused or fails.
    const bool again = std::exchange(m_enterAgain, false);
    const int rows = std::exchange(m_rows, 1);
    const QStringList points = columns.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList flags = columns.value(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString status = QStringLiteral("StatusPanel1");
    // The clock moves once the contact is complete but before Enter, so the Enter that logs it
    // happens at the new time.
    if (!MoveClock(ClockBeforeEnter())) return false;
    m_program->Key(QStringLiteral("Return"));
    if (!refusal.isEmpty()) {
        // A refusal may end in a blank, which the table's column cannot hold: Status trims. The
        // list hint a refusal of a listed value ends with is read where the table writes it.
        Status(refusal, true);
        EXPECT_EQ(LastRow(), before) << "a refused contact was logged";
        bool logged = false;
        if (!m_boxes.empty() || again) {
            // The operator insists: Enter once more, and the box's answer decides.
            m_program->Key(QStringLiteral("Return"));
            if (!Settle("the contact entered again")) return false;
            // Points on a refused line mean that the second Enter should log the contact, and the
            // row checks at the end then apply as for any other. Without points the operator's
            // second try, or the answer to the box, is expected to leave the log unchanged.
            if (!points.isEmpty()) {
                logged = WaitForRow(before, 10000);
                EXPECT_TRUE(logged) << "the contact entered again was not logged";
                if (!logged) return false;
            }
        }
        if (!logged) {
            EXPECT_EQ(LastRow(), before) << "a refused contact was logged";
            // The operator clears what was typed: the boxes, then the call.
            QStringList boxes;
            for (const QString& item : columns.value(3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                boxes << item.section(QLatin1Char('='), 0, 0);
            // The call goes last, which leaves the caret where the next contact begins.
            boxes << QStringLiteral("CallSign");
            for (const QString& box : boxes) {
                m_program->Click(box);
                m_program->Key(QStringLiteral("End"));
                m_program->Key(QStringLiteral("Shift+Home"));
                m_program->Key(QStringLiteral("Backspace"));
                // Waits for the focus and the empty text together: an empty box alone could still
                // be the one cleared just before.
                if (!m_program->WaitFor([&](const QJsonObject& s) {
                        return ProgramDriver::FocusName(s) == box && ProgramDriver::FocusText(s).isEmpty();
                    })) {
                    ADD_FAILURE() << "box " << box.toStdString() << " was not cleared";
                    return false;
                }
            }
            return EntryReady("the cleared refusal");
        }
    } else if (!WaitAnswering([&](const QJsonObject&) { return LastRow() > before; }, 10000)) {
        // A fresh state, taken after the wait ran out. The message adds the call field, the rows
        // and the status line to it, because the reason for a missing contact can show in any of
        // them.
        const QJsonObject st = m_program->State();
        ADD_FAILURE() << "not logged: " << ProgramDriver::ModalText(st).toStdString() << " / focus "
                      << ProgramDriver::FocusName(st).toStdString() << "=" << ProgramDriver::FocusText(st).toStdString()
                      << " call=" << m_program->Text(QStringLiteral("CallSign")).value(QStringLiteral("text")).toString().toStdString()
                      << " / rows " << Sql(QStringLiteral("select group_concat(rowid || ' ' || Call, ', ') from ZUZOR")).toStdString()
                      << " / status line: " << m_program->Text(status).value(QStringLiteral("text")).toString().toStdString()
                      << " / " << QJsonDocument(st).toJson(QJsonDocument::Compact).toStdString();
        return false;
    }
    // Back in the call field, the contact's every row is written.
    // The boxes the table announced may come after the row is written (a contest's step after
    // logging); the entry window is ready once they are answered.
    const bool allBoxes = Settle(call.toLatin1().constData());
    const bool ready = EntryReady(call.toLatin1().constData());
    // Each row becomes six parts. A first multiplier worked for 3 points reads "DL1ABC|3|1|0|0|",
    // with the last part empty for an ordinary contact and "D" for a dupe. The comparison with 0
    // turns a multiplier number into a plain 1 or 0.
    const QStringList written =
        Rows(QStringLiteral("select Call, Points, IsMultiplier1 <> 0, IsMultiplier2 <> 0, IsMultiplier3 <> 0, "
                            "coalesce(ContactType, '') from ZUZOR where rowid > %1 order by rowid")
                 .arg(before));
    EXPECT_EQ(written.size(), rows) << "rows written: " << written.join(QStringLiteral(" / ")).toStdString();
    for (int i = 0; i < written.size(); ++i) {
        // The first row is compared even if the columns are empty. Further rows for which the
        // table gives neither points nor flags are only counted, by the check above.
        if (i > 0 && i >= points.size() && i >= flags.size()) break;
        const QStringList row = written[i].split(QLatin1Char('|'));
        // A failed query arrives as one text in angle brackets, without six parts. Stopping here
        // keeps the indexes below within the list.
        if (row.size() != 6) {
            ADD_FAILURE() << "the logged row: " << written[i].toStdString();
            return false;
        }
        EXPECT_EQ(row[0], call) << "row " << i + 1;
        const bool dupe = row[5] == QLatin1String("D");
        // "-": not checked here (rules the table leaves to other tables).
        if (points.value(i) != QLatin1String("-")) EXPECT_EQ(row[1], points.value(i)) << "points, row " << i + 1;
        if (flags.value(i) != QLatin1String("-")) {
            // A "-" among the flags leaves that one unchecked ("1-0").
            QString found = dupe ? QStringLiteral("D") : row[2] + row[3] + row[4];
            const QString expected = flags.value(i);
            // Traced for the flags 1, 1, 0 against "1-0": found is "110", its second character
            // becomes "-", and "1-0" matches. The lengths are compared first so that no index runs
            // past the end. A dupe's single "D" against three expected flags is left alone and
            // fails the comparison below.
            if (found.size() == expected.size())
                for (int f = 0; f < found.size(); ++f)
                    if (expected[f] == QLatin1Char('-')) found[f] = QLatin1Char('-');
            EXPECT_EQ(found, expected) << "flags, row " << i + 1;
        }
    }
    return ready && allBoxes;
}

bool RoadTableRunner::Total(const QString& spec) {
    const auto o = Options(spec.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    // Dupes are left out, and only rows since the log was opened count. nullif turns a 0 into
    // null, which count skips, so the last three sums are numbers of rows with a multiplier, not
    // sums of multiplier values.
    const QString sums = Sql(QStringLiteral("select coalesce(sum(Points), 0), count(nullif(IsMultiplier1, 0)), "
                                            "count(nullif(IsMultiplier2, 0)), count(nullif(IsMultiplier3, 0)) from ZUZOR "
                                            "where rowid > %1 and coalesce(ContactType, '') <> 'D'")
                             .arg(m_logBase));
    // An option the table leaves out expects 0. The line "total points=4 m1=1" thus expects
    // "4|1|0|0".
    const QString expected = QStringList{o.value(QStringLiteral("points"), QStringLiteral("0")),
                                         o.value(QStringLiteral("m1"), QStringLiteral("0")),
                                         o.value(QStringLiteral("m2"), QStringLiteral("0")),
                                         o.value(QStringLiteral("m3"), QStringLiteral("0"))}
                                 .join(QLatin1Char('|'));
    EXPECT_EQ(sums, expected) << "points|m1|m2|m3";
    return true;
}

// Compares chosen columns of the newest row in the current log. "Call=DL1ABC Points=3" selects
// both columns, each with null read as an empty text, and expects "DL1ABC|3". A wrong value is
// reported and the table goes on.
bool RoadTableRunner::Row(const QString& spec) {
    QStringList columns, expected;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString column = item.section(QLatin1Char('='), 0, 0);
        // The names are the table's own; anything but a plain column name is a fault of the table.
        if (column.isEmpty() || !item.contains(QLatin1Char('=')) ||
            !std::all_of(column.begin(), column.end(), [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); })) {
            ADD_FAILURE() << "row wants column=value items, not " << item.toStdString();
            return true;
        }
        // A column name cannot be bound as a value and goes into the statement as text, which is
        // why only letters, digits and "_" are let through above.
        columns << QStringLiteral("coalesce(%1, '')").arg(column);
        expected << item.section(QLatin1Char('='), 1).replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    if (columns.isEmpty()) {
        ADD_FAILURE() << "row names no column";
        return true;
    }
    // Sorting downwards with a limit of one picks the newest row, and the mark keeps rows of an
    // earlier log out. In a log without contacts the answer is empty and differs from what the
    // table expects.
    const QString got = Sql(QStringLiteral("select %1 from ZUZOR where rowid > %2 order by rowid desc limit 1")
                                .arg(columns.join(QStringLiteral(", ")))
                                .arg(m_logBase));
    EXPECT_EQ(got, expected.join(QLatin1Char('|'))) << "columns " << spec.toStdString();
    return true;
}

// Takes an export from its menu command back to the entry window. The path goes into the file
// dialog, and doneText is the text of the closing box; when it is empty, choosing the file already
// marks the export as done. Each Special Note box raises notes by one, and its text is kept in
// m_notes for "cabnote" lines, which therefore see the latest export. At most twelve steps are
// taken.
bool RoadTableRunner::ExportBoxes(const QString& path, const QString& doneText, int& notes) {
    bool done = false;
    m_notes.clear();
    for (int step = 0; step < 12; ++step) {
        if (!m_program->WaitFor([&](const QJsonObject& s) {
                // Until the export is marked as done, a ready entry window is no end: the program
                // may just be working between two boxes.
                return !ProgramDriver::ModalClass(s).isEmpty() || (done && RoadTableIsEntryReady(s));
            })) {
            ADD_FAILURE() << "the export stopped without a word";
            return false;
        }
        const QJsonObject s = m_program->LastState();
        if (done && RoadTableIsEntryReady(s)) {
            // The contest's special instructions may follow the export's last step: the export
            // is over once the command that started it has returned.
            if (!m_program->WaitFor([](const QJsonObject& now) { return AllInputsDone(now) || !ProgramDriver::ModalClass(now).isEmpty(); })) {
                ADD_FAILURE() << "the export command never returned";
                return false;
            }
            // If the wait ended on another box instead, the loop goes round again and handles it
            // like the ones before.
            if (AllInputsDone(m_program->LastState()) && RoadTableIsEntryReady(m_program->LastState())) return true;
            continue;
        }
        const QString text = ProgramDriver::ModalText(s);
        if (IsModal(s, "QFileDialog")) {
            ChooseFile(path);
            // An export that ends on the status line is done once its file is there.
            if (doneText.isEmpty()) done = true;
        } else if (!doneText.isEmpty() && text.contains(doneText)) {
            m_program->Key(QStringLiteral("Escape"));
            done = true;
        } else if (text.contains(QStringLiteral("Would you like to rescore it?"))) {
            // Rescoring is declined, so the export works with the points and multipliers the
            // contacts were logged with.
            m_program->Key(QStringLiteral("n"));
        } else if (text.contains(QStringLiteral("sent exchange")) || text.contains(QStringLiteral("category"))) {
            // The export's own questions, taken as offered.
            m_program->Key(QStringLiteral("Return"));
        } else if (text.startsWith(QLatin1String("Special Note: "))) {
            ++notes;
            // 14 is the length of "Special Note: ", so only the note itself is kept.
            m_notes << text.mid(14);
            m_program->Key(QStringLiteral("Return"));
        } else if (!m_boxes.empty() && IsAsking(s)) {
            // Reached only when none of the known texts above fits. An announced box whose text
            // contains "category" or "sent exchange" is therefore answered by the branch for the
            // export's own questions, and its "box" line stays open.
            if (!AnswerBox(s)) return false;
        } else {
            ADD_FAILURE() << "the export asks: " << text.toStdString();
            return false;
        }
        m_program->WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    ADD_FAILURE() << "the export never ended";
    return false;
}

// The expected "note=yes|no" against the Special Note boxes seen.
static void CheckNote(const QMap<QString, QString>& o, int notes) {
    if (o.contains(QStringLiteral("note")))
        EXPECT_EQ(notes > 0 ? QStringLiteral("yes") : QStringLiteral("no"), o.value(QStringLiteral("note")))
            << "the Special Note box";
}

bool RoadTableRunner::Cabrillo(const QString& spec) {
    const auto o = Options(spec.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    const QString path = QDir(m_home).absoluteFilePath(m_contest + QStringLiteral(".log"));
    // An old file of the same name could otherwise be read below as the result of an export that
    // wrote nothing.
    QFile::remove(path);
    Menu(QStringLiteral("mnu_File"), QStringLiteral("mnu_FileExportCabrillo"));
    int notes = 0;
    if (!ExportBoxes(path, QStringLiteral("Export complete"), notes)) return false;
    CheckNote(o, notes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << path.toStdString();
        return false;
    }
    // Kept in members because the "cabhead", "cabline" and "cabqtc" lines that follow in the table
    // search them. They hold the latest export only.
    m_cabrilloQsos.clear();
    m_cabrilloQtcs.clear();
    m_cabrilloHead.clear();
    QString claimed;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.startsWith(QLatin1String("QSO:"))) m_cabrilloQsos << line;
        if (line.startsWith(QLatin1String("QTC:"))) m_cabrilloQtcs << line;
        // Header lines are those before the first QSO: or QTC: line. That line itself is already
        // in one of the two lists when this test runs, so it stays out of the header, and so does
        // all that follows it.
        if (m_cabrilloQsos.isEmpty() && m_cabrilloQtcs.isEmpty()) m_cabrilloHead << line;
        if (line.startsWith(QLatin1String("CLAIMED-SCORE:"))) claimed = line.mid(14).trimmed();
    }
    if (o.contains(QStringLiteral("qsos"))) EXPECT_EQ(QString::number(m_cabrilloQsos.size()), o.value(QStringLiteral("qsos")));
    if (o.contains(QStringLiteral("qtcs"))) EXPECT_EQ(QString::number(m_cabrilloQtcs.size()), o.value(QStringLiteral("qtcs")));
    if (o.contains(QStringLiteral("score")) && !claimed.isEmpty()) EXPECT_EQ(claimed, o.value(QStringLiteral("score")));
    return EntryReady("Cabrillo export");
}

bool RoadTableRunner::Print(const QString& spec) {
    const auto o = Options(spec.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    const QString path = QDir(m_home).absoluteFilePath(m_contest + QStringLiteral(".TXT"));
    QFile::remove(path);
    // File > Export > Export to File (Generic) > ... order by QSO Time: each submenu once it
    // shows the next item.
    m_program->Click(QStringLiteral("mnu_File"));
    for (const char* item : {"mnu_FileExport", "mnu_FileExportToFile", "mnu_FileExportToFileByTime"}) {
        const QString name = QString::fromLatin1(item);
        const bool shown = m_program->WaitFor([&](const QJsonObject& s) {
            // An entry of the open menu starts with the item's name and "=". With the "=" in the
            // prefix, a look for "mnu_FileExport" does not stop at "mnu_FileExportToFile".
            for (const QJsonValue entry : s.value(QStringLiteral("menu")).toArray())
                if (entry.toString().startsWith(name + QLatin1Char('='))) return true;
            return false;
        });
        if (!shown) {
            ADD_FAILURE() << "no menu item " << item << ": "
                          << QJsonDocument(m_program->LastState()).toJson(QJsonDocument::Compact).toStdString();
            return false;
        }
        m_program->Click(name);
    }
    int notes = 0;
    // The empty text tells ExportBoxes that this export ends without a closing box.
    if (!ExportBoxes(path, QString(), notes)) return false;
    CheckNote(o, notes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << path.toStdString();
        return false;
    }
    // Empty lines are dropped, so the "lines" option counts only lines that hold something. The
    // list stays for the "printline" checks that follow.
    m_printed = QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    if (o.contains(QStringLiteral("lines"))) EXPECT_EQ(QString::number(m_printed.size()), o.value(QStringLiteral("lines")));
    return EntryReady("generic export");
}

// "key" presses one key or combination by its name, "type" enters its text character by character.
// Both go to whatever has the focus, so the table has to put it in the right place first. Settle
// then answers the boxes announced for the line.
bool RoadTableRunner::Keys(const QString& word, const QString& text) {
    if (word == QLatin1String("key"))
        m_program->Key(text);
    else
        m_program->Type(text);
    return Settle((word + QLatin1Char(' ') + text).toLatin1().constData());
}

bool RoadTableRunner::Command(const QString& text) {
    // Puts the caret into the call field first. Without it the command would be typed into
    // whichever box the line before had left in use.
    if (!EntryReady("before the command")) return false;
    m_program->Type(text);
    m_program->Key(QStringLiteral("Return"));
    if (!Settle("the command") || !EntryReady("the command")) return false;
    // A command that shows a box clears the call field only once the box has returned, which
    // the program may report after it has already answered that the box is gone.
    m_program->WaitFor(
        [](const QJsonObject& s) {
            return ProgramDriver::FocusName(s) == QLatin1String("CallSign") && ProgramDriver::FocusText(s).isEmpty();
        },
        3000);
    const QString left = m_program->Text(QStringLiteral("CallSign")).value(QStringLiteral("text")).toString();
    EXPECT_TRUE(left.isEmpty()) << "the call field kept " << left.toStdString() << "; status line: "
                                << m_program->Text(QStringLiteral("StatusPanel1")).value(QStringLiteral("text")).toString().toStdString();
    return true;
}

// Takes the control's name up to the first blank and the rest, blanks included, as the expected
// text. The value may arrive late, so it is asked for again for up to three seconds, and box keeps
// the last answer for the failure message.
bool RoadTableRunner::Field(const QString& item) {
    const QString name = item.section(QLatin1Char(' '), 0, 0);
    const QString expected = item.section(QLatin1Char(' '), 1);
    QJsonObject box;
    const bool shows = m_program->WaitFor([&](const QJsonObject&) {
        box = m_program->Text(name);
        return box.value(QStringLiteral("text")).toString() == expected;
    }, 3000);
    EXPECT_TRUE(shows) << "box " << name.toStdString()
                       << (box.value(QStringLiteral("found")).toBool() ? " shows \"" : " is not shown \"")
                       << box.value(QStringLiteral("text")).toString().toStdString() << "\", not \""
                       << expected.toStdString() << "\"";
    return true;
}

bool RoadTableRunner::ConfigurerShowing(const QString& control, const char* what) {
    Menu(QStringLiteral("mnu_Config"), QStringLiteral("mnu_ToolsConfigure"));
    if (!m_program->WaitFor([](const QJsonObject& s) { return IsModal(s, "Configurer"); })) {
        ADD_FAILURE() << "no configuration dialog: " << ProgramDriver::ModalText(m_program->LastState()).toStdString();
        return false;
    }
    // The tabs in turn until the one with the control shows.
    bool shown = false;
    // Text finds a control only once its tab is in view, which is how the right tab is recognised
    // without knowing its place. Twelve tabs bound the search.
    for (int tab = 0; tab < 12 && !shown; ++tab) {
        shown = m_program->Text(control).value(QStringLiteral("found")).toBool();
        if (shown) break;
        m_program->Key(QStringLiteral("Ctrl+Tab"));
        m_program->WaitFor(NothingPending);
    }
    if (!shown) {
        ADD_FAILURE() << "no " << what << " tab";
        // Closes the dialog again, which would otherwise stay in front of the entry window.
        m_program->Key(QStringLiteral("Escape"));
        return false;
    }
    return true;
}

bool RoadTableRunner::StationMode(const QString& mode) {
    // The place in the list is the number in the button's name: SO2V is so2r_0, SO2R is so2r_1 and
    // SO1V is so2r_2. A change of the order here would therefore choose another mode.
    const int index = QStringList{"SO2V", "SO2R", "SO1V"}.indexOf(mode);
    if (index < 0) {
        ADD_FAILURE() << "stationmode wants SO2V, SO2R or SO1V";
        return false;
    }
    const QString button = QStringLiteral("so2r_%1").arg(index);
    if (!ConfigurerShowing(button, "Station Mode")) return false;
    m_program->ClickAt(button, 8, 9);
    m_program->Click(QStringLiteral("cmdOk"));
    if (!EntryReady("Station Mode")) return false;
    // The second window comes up beside the first, or goes.
    const bool two = index != 2;
    // "CallSign#2" names the call field of the second entry window. It must be found for the two
    // modes with two windows and must be gone for SO1V.
    const bool shown = m_program->WaitFor(
        [&](const QJsonObject&) { return m_program->Text(QStringLiteral("CallSign#2")).value(QStringLiteral("found")).toBool() == two; },
        5000);
    EXPECT_TRUE(shown) << "the second entry window is " << (two ? "not shown" : "still shown");
    return shown;
}

bool RoadTableRunner::LogMode(const QString& mode) {
    // On the Mode Control tab.
    const QString rule = mode == QLatin1String("off") ? QStringLiteral("LogMode_3") : QStringLiteral("LogMode_4");
    if (!ConfigurerShowing(rule, "Mode Control")) return false;
    // On the button's mark: the middle of a wide button can lie beside its caption.
    m_program->ClickAt(rule, 8, 9);
    // Without a forced mode there is nothing to choose, so the list is used only for a mode given
    // by name. The choice is read back afterwards, as a search without a hit would not show by
    // itself.
    if (mode != QLatin1String("off")) {
        m_program->Click(QStringLiteral("LogModeCombo"));
        m_program->WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class")); });
        m_program->Type(mode);
        m_program->Key(QStringLiteral("Return"));
        m_program->WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("popup")).toObject().isEmpty(); });
        EXPECT_EQ(m_program->Text(QStringLiteral("LogModeCombo")).value(QStringLiteral("text")).toString(), mode)
            << "the forced log mode";
    }
    m_program->Click(QStringLiteral("cmdOk"));
    return EntryReady("Mode Control");
}

// Takes in all datagrams that have arrived and keeps the newest score document, so a reader sees
// the latest score and not one from an earlier contact. Both kinds of datagram come to this one
// port, because Launch gave it to the program as the address for its broadcasts.
void RoadTableRunner::ReadScoreFeed() {
    while (m_scoreFeed->hasPendingDatagrams()) {
        // The buffer is made to the size of the waiting datagram, since UDP drops whatever does
        // not fit into a read.
        QByteArray datagram(int(m_scoreFeed->pendingDatagramSize()), '\0');
        m_scoreFeed->readDatagram(datagram.data(), datagram.size());
        if (datagram.contains("<dynamicresults>"))
            m_scoreDocument = QString::fromUtf8(datagram);
        else  // the score reporter's own documents (its stop at the end) go on to it
            m_scoreFeed->writeDatagram(datagram, QHostAddress::LocalHost, m_reporterPort);
    }
}

bool RoadTableRunner::Score(const QString& expected) {
    // The status bar.
    Field(QStringLiteral("StatusPanel3 ") + expected);
    // The score reporter's document of the last contact.
    if (!m_scoreFeed) {
        ADD_FAILURE() << "no score feed: the program started before the table's score line";
        return false;
    }
    static const QRegularExpression kScore(QStringLiteral("<score>([^<]*)</score>"));
    // Before the first document has come the match is empty and so differs from the expected
    // score, which keeps the loop below waiting.
    auto documentScore = [&] { return kScore.match(m_scoreDocument).captured(1); };
    QElapsedTimer waited;
    waited.start();
    while (documentScore() != expected && waited.elapsed() < 10000) {
        ReadScoreFeed();
        // The short wait lets the loop look at the clock and the feed about ten times a second, so
        // a score that never comes ends it after ten seconds.
        if (documentScore() != expected) m_scoreFeed->waitForReadyRead(100);
    }
    EXPECT_EQ(documentScore(), expected) << "the score document sent to the score reporter";
    // Window > Score Summary: its caption and its total.
    Menu(QStringLiteral("mnu_Window"), QStringLiteral("mnu_ViewScoreSummary"));
    if (!Settle("Window > Score Summary")) return false;
    QJsonObject summary;
    const bool shown = m_program->WaitFor([&](const QJsonObject&) {
        summary = m_program->Text(QStringLiteral("Scorelbl"));
        // The line break or the end of the text has to follow the number; otherwise an expected 12
        // would also be found in "Score: 120".
        return summary.value(QStringLiteral("text")).toString().contains(QStringLiteral("Score: ") + expected + QStringLiteral("\r\n")) ||
               summary.value(QStringLiteral("text")).toString().endsWith(QStringLiteral("Score: ") + expected);
    }, 5000);
    EXPECT_TRUE(shown) << "the Score Summary shows:\n" << summary.value(QStringLiteral("text")).toString().toStdString();
    EXPECT_EQ(summary.value(QStringLiteral("title")).toString(), QStringLiteral("Score - ") + expected + QStringLiteral(" Points"));
    // A key pressed in a tool window goes on to the entry window, which takes the keyboard back.
    m_program->Key(QStringLiteral("Shift"));
    return EntryReady("the Score Summary");
}

// Carries out the table line by line: the first word chooses the step, the rest is its argument,
// and empty lines and lines starting with "#" are skipped. A step that returns false ends the run,
// as later lines would build on a state that was not reached. The trace set for each line adds its
// number and text to failures reported while it runs.
void RoadTableRunner::Run(const QString& table) {
    // A table that checks the score everywhere has the program broadcast its score from its start.
    if (!m_program && !m_scoreFeed &&
        table.contains(QRegularExpression(QStringLiteral("^\\s*score "), QRegularExpression::MultilineOption))) {
        // The socket has to be bound before Launch, which writes its port into the program's
        // settings. That is why the table is searched for a score line before its first line is
        // carried out.
        m_scoreFeed = std::make_unique<QUdpSocket>();
        if (!m_scoreFeed->bind(QHostAddress::LocalHost, 0)) {
            ADD_FAILURE() << "no UDP port for the score feed";
            return;
        }
    }
    int lineNr = 0;
    for (const QString& raw : table.split(QLatin1Char('\n'))) {
        ++lineNr;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        SCOPED_TRACE(("table line " + QString::number(lineNr) + ": " + line).toStdString());
        if (word == QLatin1String("clock") && !m_program) {
            // Before the start the instant is only stored, and Launch hands it to the program.
            // Once the program runs, the same word moves its clock instead.
            m_clock = rest.trimmed();
            continue;
        }
        if (word != QLatin1String("me") && !m_program) {
            ADD_FAILURE() << "the table must begin with the own station";
            return;
        }
        bool goOn = true;
        if (word == QLatin1String("me")) {
            goOn = Me(rest);
            // The operator tunes again after changing the station: the runner does not know
            // which window has the focus once the dialog has closed.
            m_kHz.clear();
        } else if (word == QLatin1String("clock")) {
            goOn = MoveClock(rest.trimmed());
        } else if (word == QLatin1String("wait") && rest.trimmed().count(QLatin1Char(':')) == 2) {
            // Two colons mark a time of day, as in "wait 12:30:00". Other amounts are durations
            // and are handled by the next branch.
            goOn = MoveClock(QStringLiteral("until ") + rest.trimmed());
        } else if (word == QLatin1String("wait")) {
            const QString amount = rest.trimmed();
            // The last letter gives the unit: "2h" becomes +7200 and "1.5m" becomes +90. A number
            // without a letter counts as seconds.
            const int unit = amount.endsWith(QLatin1Char('h')) ? 3600 : amount.endsWith(QLatin1Char('m')) ? 60 : 1;
            bool ok = false;
            const double count = (!amount.isEmpty() && amount.back().isLetter() ? amount.chopped(1) : amount).toDouble(&ok);
            if (!ok) {
                ADD_FAILURE() << "wait wants a number of s, m or h";
                return;
            }
            goOn = MoveClock(QStringLiteral("+%1").arg(qint64(count * unit)));
        } else if (word == QLatin1String("box")) {
            // The text before the first "|" must appear in the box, and the part after it names
            // the button. Without a "|" the answer is empty and the box gets Enter.
            m_boxes.push_back({rest.section(QLatin1Char('|'), 0, 0).trimmed(), rest.section(QLatin1Char('|'), 1).trimmed()});
        } else if (word == QLatin1String("answer")) {
            m_answers.push_back(rest.trimmed());
        } else if (word == QLatin1String("rows")) {
            m_rows = rest.trimmed().toInt();
        } else if (word == QLatin1String("offered")) {
            goOn = Offered(rest.trimmed());
        } else if (word == QLatin1String("notoffered")) {
            goOn = NotOffered(rest.trimmed());
        } else if (word == QLatin1String("logmode")) {
            goOn = LogMode(rest.trimmed());
            // Closing the Configurer settles the radio again, possibly only after the next
            // keys: the operator tunes again, until the caption shows the frequency.
            m_kHz.clear();
        } else if (word == QLatin1String("stationmode")) {
            goOn = StationMode(rest.trimmed());
        } else if (word == QLatin1String("command")) {
            goOn = Command(rest.trimmed());
        } else if (word == QLatin1String("key") || word == QLatin1String("type")) {
            goOn = Keys(word, rest);
        } else if (word == QLatin1String("field")) {
            goOn = Field(rest);
        } else if (word == QLatin1String("status") || word == QLatin1String("status#2")) {
            // Cutting the first six letters off the word leaves nothing or "#2", which is added to
            // the panel's name below.
            const QString text = rest.trimmed();
            // "status#2": the status line of the second entry window.
            const QString panel = QStringLiteral("StatusPanel1") + word.mid(6);
            const bool shown = m_program->WaitFor([&](const QJsonObject&) {
                return m_program->Text(panel).value(QStringLiteral("text")).toString().trimmed() == text;
            }, 5000);
            EXPECT_TRUE(shown) << "status line: "
                               << m_program->Text(panel).value(QStringLiteral("text")).toString().toStdString();
        } else if (word == QLatin1String("cabhead")) {
            const QString text = line.mid(8);
            bool found = false;
            for (const QString& l : m_cabrilloHead) found = found || l.contains(text);
            EXPECT_TRUE(found) << "no header line holds \"" << text.toStdString() << "\"; lines:\n"
                               << m_cabrilloHead.join(QLatin1Char('\n')).toStdString();
        } else if (word == QLatin1String("cabnote")) {
            const QString text = line.mid(8);
            bool found = false;
            for (const QString& n : m_notes) found = found || n.contains(text);
            EXPECT_TRUE(found) << "no Special Note box held \"" << text.toStdString() << "\"; boxes:\n"
                               << m_notes.join(QLatin1Char('\n')).toStdString();
        } else if (word == QLatin1String("contest")) {
            goOn = NewLog(rest);
            // A new log settles the radio too: the operator tunes again.
            m_kHz.clear();
        } else if (word == QLatin1String("qso")) {
            goOn = Qso(rest.split(QLatin1Char('|')));
        } else if (word == QLatin1String("total")) {
            goOn = Total(rest);
        } else if (word == QLatin1String("row")) {
            goOn = Row(rest);
        } else if (word == QLatin1String("cabrillo") && rest.trimmed() == QLatin1String("none")) {
            // Tested before the plain "cabrillo" line, which would take "none" for an option and
            // expect a file.
            goOn = CabrilloRefused();
        } else if (word == QLatin1String("edi")) {
            goOn = Edi(rest);
        } else if (word == QLatin1String("cabrillo")) {
            goOn = Cabrillo(rest);
        } else if (word == QLatin1String("print")) {
            goOn = Print(rest);
        } else if (word == QLatin1String("printline")) {
            const QString text = line.mid(10);
            bool found = false;
            for (const QString& l : m_printed) found = found || l.contains(text);
            EXPECT_TRUE(found) << "no printed line holds \"" << text.toStdString() << "\"; lines:\n"
                               << m_printed.join(QLatin1Char('\n')).toStdString();
        } else if (word == QLatin1String("cabline")) {
            const QString text = line.mid(8);
            bool found = false;
            for (const QString& q : m_cabrilloQsos) found = found || q.contains(text);
            EXPECT_TRUE(found) << "no QSO: line holds \"" << text.toStdString() << "\"; lines:\n"
                               << m_cabrilloQsos.join(QLatin1Char('\n')).toStdString();
        } else if (word == QLatin1String("again")) {
            // Holds until the next contact, where Qso uses it up.
            m_enterAgain = true;
        } else if (word == QLatin1String("at")) {
            // Only remembered here; the clock moves when the next contact is about to be entered.
            m_stampAt = rest.trimmed();
        } else if (word == QLatin1String("cabqtc")) {
            const QString text = line.mid(7);
            bool found = false;
            for (const QString& q : m_cabrilloQtcs) found = found || q.contains(text);
            EXPECT_TRUE(found) << "no QTC: line holds \"" << text.toStdString() << "\"; lines:\n"
                               << m_cabrilloQtcs.join(QLatin1Char('\n')).toStdString();
        } else if (word == QLatin1String("opendb")) {
            goOn = OpenDatabaseAgain();
        } else if (word == QLatin1String("window")) {
            goOn = OpenToolWindow(rest.trimmed());
        } else if (word == QLatin1String("focus")) {
            goOn = FocusIn(rest.trimmed());
        } else if (word == QLatin1String("status")) {
            goOn = Status(rest.trimmed());
        } else if (word == QLatin1String("score")) {
            goOn = Score(rest.trimmed());
        } else if (word == QLatin1String("proposes")) {
            goOn = Proposes(rest.trimmed());
        } else if (word == QLatin1String("property")) {
            goOn = Property(rest.trimmed());
        } else if (word == QLatin1String("close")) {
            goOn = CloseWindow(rest.trimmed());
        } else if (word == QLatin1String("restart")) {
            goOn = Restart();
            // The new process has its radio in a state the runner does not know, so the next
            // contact tunes again.
            m_kHz.clear();
        } else {
            ADD_FAILURE() << "unknown table line";
        }
        if (!goOn) return;
        // Announced boxes belong to the next line that presses keys.
        static const QStringList kQuiet = {"box", "answer", "rows", "clock", "wait", "field", "status", "status#2", "total", "row",
                                           "cabhead", "cabline", "printline", "cabnote", "cabqtc"};
        // "at" and "again" are not among the quiet words, so a "box" line has to come after them,
        // between them and the contact it belongs to. Placed before them it would be reported as a
        // box that never showed.
        if (!kQuiet.contains(word) && !NoBoxesLeft("the line")) return;
    }
    // Catches announcements on the last lines of the table, after which no line with keys came to
    // use them.
    NoBoxesLeft("the end of the table");
}

QString RoadTableRunner::ClockBeforeEnter() {
    // Without an "at" line the clock goes on by a fixed number of seconds, so contacts entered one
    // after the other lie at different times.
    if (m_stampAt.isEmpty()) return QStringLiteral("+%1").arg(kSecondsPerContact);
    // The exchange empties the stored time, so one "at" line serves one contact.
    return QStringLiteral("until ") + std::exchange(m_stampAt, QString());
}

// Asks the program to end with SIGTERM and gives true only for a clean end: a normal exit with
// code 0, so a process killed by the signal itself does not pass. With no program there is nothing
// to end, which counts as success.
bool RoadTableRunner::Stop() {
    if (!m_program) return true;
    const bool ended = m_program->Signal(SIGTERM);
    if (m_scoreFeed) {
        // The score reporter the program started ends with it; one that stays is ended here.
        const QString lock = QDir(m_home).absoluteFilePath(QStringLiteral("Tallyfeeder.lock"));
        QElapsedTimer waited;
        waited.start();
        // The feed has to be read during this wait. The datagram that stops the reporter arrives
        // at the runner's port, and only ReadScoreFeed passes it on; without that the reporter
        // would still hold its lock after ten seconds.
        while (Platform::InstanceLock::Holder(lock, "tallyfeeder") > 0 && waited.elapsed() < 10000) {
            ReadScoreFeed();
            m_scoreFeed->waitForReadyRead(50);
        }
        if (const qint64 reporter = Platform::InstanceLock::Holder(lock, "tallyfeeder"); reporter > 0) {
            ADD_FAILURE() << "the score reporter outlived the program";
            ::kill(pid_t(reporter), SIGTERM);
        }
    }
    return ended && m_program->Process().exitStatus() == QProcess::NormalExit && m_program->Process().exitCode() == 0;
}

// The counterpart of Cabrillo for a contest without that format. A question about rescoring may
// come first and is declined; then the refusal has to appear within four steps, and any other box
// ends the table.
bool RoadTableRunner::CabrilloRefused() {
    const QString path = QDir(m_home).absoluteFilePath(m_contest + QStringLiteral(".log"));
    QFile::remove(path);
    Menu(QStringLiteral("mnu_File"), QStringLiteral("mnu_FileExportCabrillo"));
    bool refused = false;
    for (int step = 0; step < 4 && !refused; ++step) {
        if (!m_program->WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); })) break;
        const QString text = ProgramDriver::ModalText(m_program->LastState());
        if (text.contains(QStringLiteral("Would you like to rescore it?"))) {
            m_program->Key(QStringLiteral("n"));
        } else if (text.contains(QStringLiteral("Cabrillo not supported for this contest."))) {
            refused = true;
            m_program->Key(QStringLiteral("Return"));
        } else {
            ADD_FAILURE() << "the Cabrillo export asks: " << text.toStdString();
            return false;
        }
        m_program->WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    EXPECT_TRUE(refused) << "no refusal box";
    // Means something only because an older file was removed before the export was started.
    EXPECT_FALSE(QFile::exists(path)) << "a refused export wrote " << path.toStdString();
    return refused && EntryReady("the refused Cabrillo export");
}

// The first word is the band and the options are checks. For the contest ABC and the band 144 the
// file dialog gets ABC.edi, and the checks read ABC_144.edi, the name with the band added.
bool RoadTableRunner::Edi(const QString& spec) {
    const QStringList tokens = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString band = tokens.value(0);
    const auto o = Options(tokens.mid(1));
    QDir home(m_home);
    // All earlier EDI files of the contest go, whatever their band, so a file found afterwards
    // comes from this export.
    for (const QString& old : home.entryList({m_contest + QStringLiteral("*.edi")}, QDir::Files)) home.remove(old);
    const QString path = home.absoluteFilePath(m_contest + QStringLiteral(".edi"));
    m_program->Click(QStringLiteral("mnu_File"));
    for (const char* item : {"mnu_FileExport", "mnu_FileExportREG1TESTByBand"}) {
        const QString name = QString::fromLatin1(item);
        const bool shown = m_program->WaitFor([&](const QJsonObject& s) {
            for (const QJsonValue entry : s.value(QStringLiteral("menu")).toArray())
                if (entry.toString().startsWith(name + QLatin1Char('='))) return true;
            return false;
        });
        if (!shown) {
            ADD_FAILURE() << "no menu item " << item;
            return false;
        }
        m_program->Click(name);
    }
    int notes = 0;
    if (!ExportBoxes(path, QStringLiteral("Export complete"), notes)) return false;
    const QString bandPath = home.absoluteFilePath(m_contest + QLatin1Char('_') + band + QStringLiteral(".edi"));
    if (!QFile::exists(bandPath)) {
        ADD_FAILURE() << "no file " << bandPath.toStdString() << "; files: "
                      << home.entryList({QStringLiteral("*.edi")}).join(QLatin1Char(' ')).toStdString();
        return false;
    }
    const ContestFileReader::EdiFile edi = ContestFileReader::ReadEdi(bandPath.toStdString());
    EXPECT_TRUE(edi.lineEndsCrLf) << "the EDI file's lines end in CR LF";
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string value = QString(it.value()).replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
        // Has to be tested before the "record" prefix below, which "records" also starts with. The
        // number is compared twice: with the records actually read and with the count that the
        // file declares.
        if (it.key() == QLatin1String("records")) {
            EXPECT_EQ(std::to_string(edi.records.size()), value) << "records";
            EXPECT_EQ(std::to_string(edi.declaredRecords), value) << "[QSORecords;N]";
        } else if (it.key().startsWith(QLatin1String("record"))) {
            const size_t n = size_t(it.key().mid(6).toInt());
            std::string joined;
            // The table counts from 1, so "record1" is the first entry of the list. A number
            // outside the list leaves the text empty, and the comparison fails without reading
            // past the end. The fields are joined with ";" for the comparison.
            if (n >= 1 && n <= edi.records.size())
                for (size_t i = 0; i < edi.records[n - 1].size(); ++i) joined += (i ? ";" : "") + edi.records[n - 1][i];
            EXPECT_EQ(joined, value) << it.key().toStdString();
        } else {
            const auto found = edi.header.find(it.key().toStdString());
            EXPECT_TRUE(found != edi.header.end()) << "no header line " << it.key().toStdString();
            if (found != edi.header.end()) EXPECT_EQ(found->second, value) << it.key().toStdString();
        }
    }
    return EntryReady("EDI export");
}

// The program's own database opened again through File > Open Database; the log dialog that
// follows is confirmed as it stands. Announced boxes are answered wherever they come.
bool RoadTableRunner::OpenDatabaseAgain() {
    Menu(QStringLiteral("mnu_File"), QStringLiteral("mnu_FileOpen"));
    if (!m_program->WaitFor([](const QJsonObject& s) { return IsModal(s, "QFileDialog"); })) {
        ADD_FAILURE() << "File > Open Database showed no file dialog: "
                      << ProgramDriver::ModalText(m_program->LastState()).toStdString();
        return false;
    }
    ChooseFile(QDir(m_home).absoluteFilePath(QStringLiteral("ham.db")));
    // The log dialog is modal but no asking box, so it ends the wait, while announced message
    // boxes that come before it are answered on the way.
    if (!WaitAnswering([](const QJsonObject& s) { return IsModal(s, "LogTypeSelectionDialog") && !IsAsking(s); })) {
        ADD_FAILURE() << "no log dialog after File > Open Database: "
                      << ProgramDriver::ModalText(m_program->LastState()).toStdString();
        return false;
    }
    m_program->Click(QStringLiteral("OkButton"));
    if (!Settle("File > Open Database")) return false;
    // Opening a log again may settle the radio anew, so the next contact types both the frequency
    // and the mode.
    m_kHz.clear();
    m_mode.clear();
    return EntryReady("File > Open Database");
}

// Window > the item; the window must show the control named, and the keyboard goes back to the
// entry window's call field.
bool RoadTableRunner::OpenToolWindow(const QString& spec) {
    const QString item = spec.section(QLatin1Char(' '), 0, 0);
    const QString control = spec.section(QLatin1Char(' '), 1, 1);
    Menu(QStringLiteral("mnu_Window"), item);
    if (!Settle(item.toLatin1().constData())) return false;
    // The control is optional: with the item alone the step only opens the window. One that is not
    // found is reported, and the table goes on if the entry window gets ready.
    if (!control.isEmpty()) {
        const bool shown = m_program->WaitFor(
            [&](const QJsonObject&) { return m_program->Text(control).value(QStringLiteral("found")).toBool(); }, 5000);
        EXPECT_TRUE(shown) << "Window > " << item.toStdString() << " shows no " << control.toStdString();
    }
    // A key pressed in a tool window goes on to the entry window, which takes the keyboard back.
    m_program->Key(QStringLiteral("Shift"));
    return EntryReady("the window menu");
}

bool RoadTableRunner::Property(const QString& spec) {
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The name of the control and that of the property are single words; what is left is joined
    // with single blanks again, so an expected text may consist of several words.
    const QString name = parts.value(0), property = parts.value(1), expected = parts.mid(2).join(QLatin1Char(' '));
    const QJsonObject o = m_program->Text(name);
    EXPECT_TRUE(o.value(QStringLiteral("found")).toBool()) << name.toStdString() << " is not shown";
    // Going through a variant lets a number or a yes/no value be compared as text, so a set flag
    // reads "true".
    EXPECT_EQ(o.value(property).toVariant().toString(), expected) << name.toStdString() << "'s " << property.toStdString();
    return true;
}

bool RoadTableRunner::CloseWindow(const QString& name) {
    const bool shown = m_program->Text(name).value(QStringLiteral("found")).toBool();
    EXPECT_TRUE(shown) << "no window " << name.toStdString() << " to close";
    // There is nothing to close, and the failure is already noted, so the table may go on. A
    // window that stays open, on the other hand, ends it, because it could cover what follows.
    if (!shown) return true;
    m_program->Close(name);
    // The close request has to be taken first, and the window is then asked for again until it is
    // no longer found.
    const bool gone = m_program->WaitFor(
        [&](const QJsonObject& s) { return NothingPending(s) && !m_program->Text(name).value(QStringLiteral("found")).toBool(); });
    EXPECT_TRUE(gone) << "the window " << name.toStdString() << " stayed";
    return gone;
}

// The box that has the keyboard focus.
bool RoadTableRunner::Status(const QString& expected, bool listHintAfter) {
    const QString panel = QStringLiteral("StatusPanel1");
    auto reads = [&](const QString& shown) {
        if (shown == expected) return true;
        // "Missing/Invalid HA county! (county, two letters such as BA)" for "Missing/Invalid HA county!".
        static const QRegularExpression hint(QStringLiteral("^ \\([^()]* such as [^()]*\\)$"));
        // With listHintAfter set, the refusal may be followed by one hint in brackets. The pattern
        // has to cover the whole remainder, from the blank before the bracket to the closing one,
        // so any other ending still fails.
        return listHintAfter && shown.startsWith(expected) && hint.match(shown.mid(expected.size())).hasMatch();
    };
    // Read once the keys before it have been carried out: the contest's own warning, shown as
    // the exchange was typed, may already read the same while the Enter still waits its turn.
    const bool shown = WaitAnswering([&](const QJsonObject& s) {
        return AllInputsDone(s) && reads(m_program->Text(panel).value(QStringLiteral("text")).toString().trimmed());
    }, 5000);
    EXPECT_TRUE(shown) << "status line: " << m_program->Text(panel).value(QStringLiteral("text")).toString().toStdString();
    return true;
}

bool RoadTableRunner::FocusIn(const QString& qualifiedName) {
    // "#n": in the window of radio n.
    const QString name = qualifiedName.section(QLatin1Char('#'), 0, 0);
    // For "CallSign#2" the name is "CallSign" and the radio "2". Without "#" the radio stays
    // empty, and the control may be in the window of either radio.
    const QString radioNr = qualifiedName.section(QLatin1Char('#'), 1);
    // The window the window system holds active: keys typed go there, not to a guessed one.
    auto windowRadioNr = [](const QJsonObject& s) {
        // The variant turns the radio number into text whether the state holds it as a number or
        // as a string, so it can be compared with the table's word.
        return s.value(QStringLiteral("windowActive")).toObject().value(QStringLiteral("RadioNr")).toVariant().toString();
    };
    const bool there = m_program->WaitFor([&](const QJsonObject& s) {
        return ProgramDriver::FocusName(s) == name && (radioNr.isEmpty() || windowRadioNr(s) == radioNr);
    }, 3000);
    const QJsonObject& s = m_program->LastState();
    EXPECT_TRUE(there) << "the focus is in " << ProgramDriver::FocusName(s).toStdString() << " of the window of radio "
                       << windowRadioNr(s).toStdString() << ", not in " << qualifiedName.toStdString();
    return true;
}

}  // namespace TestSupport
