/*
 * Carries out the steps that walks through the running program have in common: starting it,
 * answering its boxes, filling the station dialog, opening a log and reading back what it shows or
 * has stored. Input goes through ProgramDriver as clicks and keys, and a step that depends on an
 * earlier one first waits for the polled JSON state to show its effect. Settings go straight into
 * the ini file in the walk's home folder. Environment changes are only stored in the driver and
 * reach the program at its next Start, so they are made before it.
 */
#include "tests/support/program_walk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSharedMemory>
#include <QThread>

#include "platform/ini_file.h"
#include "radio/cw/shared_block.h"

namespace EndToEnd {

QString ActiveCaption(const QJsonObject& state) {
    return state.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString();
}

QStringList WindowCaptions(const QJsonObject& state, const QString& className) {
    QStringList captions;
    // The entries read class, colon, caption: for EntryWindow, "EntryWindow:Log 1" gives "Log 1".
    // The colon keeps out a class whose name only begins the same.
    const QString prefix = className + QLatin1Char(':');
    for (const auto& w : state.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(prefix)) captions << w.toString().mid(prefix.size());
    return captions;
}

bool IsEntryWindowReady(const QJsonObject& state) {
    // The inputs sent have run to their end: a menu command goes on working after its box has
    // closed (a rescore after its hours were answered).
    return ProgramDriver::InputsDone(state) && ProgramDriver::ModalClass(state).isEmpty() && ProgramDriver::ActiveClass(state) == QLatin1String("EntryWindow") &&
           state.value(QStringLiteral("popup")).toObject().isEmpty();
}

// The wait passed in has to poll this same driver, because the steps read LastState() afterwards
// and take it for the state that met the condition.
void OpenCqWwCwLog(ProgramDriver& program, const WaitFor& wait) {
    const auto fill = [&](const QString& name, const QString& text) {
        program.Click(name);
        program.Key(QStringLiteral("Ctrl+A"));
        program.Type(text);
    };
    // First start: the boxes of a new folder, then the station dialog.
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(wait([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }, 60000));
        const QJsonObject s = program.LastState();
        if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
        const QString text = ProgramDriver::ModalText(s);
        program.Key(QStringLiteral("Return"));
        // A box is told from the next by its title and text, so one Return is not followed by
        // another while the same box is still closing. If nothing changes in time, the next round
        // presses Return again.
        wait([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; }, 15000);
    }
    fill(QStringLiteral("CallSign"), QStringLiteral("DL1ABC"));
    fill(QStringLiteral("CQZone"), QStringLiteral("14"));
    fill(QStringLiteral("IARUZone"), QStringLiteral("28"));
    fill(QStringLiteral("ARRLSection"), QStringLiteral("DX"));
    program.Click(QStringLiteral("OKBtn"));
    ASSERT_TRUE(wait(IsEntryWindowReady, 15000)) << ProgramDriver::ModalText(program.LastState()).toStdString();

    // File > New: CQ WW CW.
    program.Click(QStringLiteral("mnu_File"));
    ASSERT_TRUE(wait([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
    }, 15000));
    program.Click(QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(wait([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }, 15000));
    ASSERT_TRUE(program.ChooseContest(QStringLiteral("CQWWCW"))) << program.Error().toStdString();
    program.Click(QStringLiteral("OkButton"));
    // Return is pressed only when three seconds passed without the entry window being ready, so a
    // program that needs no answer gets no stray key.
    for (int step = 0; step < 5 && !wait(IsEntryWindowReady, 3000); ++step) program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(IsEntryWindowReady(program.LastState())) << ProgramDriver::ModalText(program.LastState()).toStdString();
    for (const char* command : {"14025", "CW"}) {
        program.Click(QStringLiteral("CallSign"));
        program.Type(QString::fromLatin1(command));
        program.Key(QStringLiteral("Return"));
        // The emptied box shows that the first command was taken; typed earlier, the second would
        // be added to it.
        ASSERT_TRUE(wait([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }, 15000));
    }
    const auto f1 = [&] { return program.Text(QStringLiteral("sendBtn0")).value(QStringLiteral("text")).toString(); };
    // The polled state is ignored here: each poll asks for the button's text anew. RunBox is
    // clicked only if the button does not come to read CQ by itself.
    if (!wait([&](const QJsonObject&) { return f1() == QLatin1String("CQ"); }, 5000)) program.Click(QStringLiteral("RunBox"));
    ASSERT_TRUE(wait([&](const QJsonObject&) { return f1() == QLatin1String("CQ"); }, 15000)) << f1().toStdString();
}

// Tests before it sleeps, so a condition that already holds costs no time, even with ms at 0. When
// the time is up the test gets one last try. Unlike ProgramDriver::WaitFor, the time runs by the
// clock alone, whether or not the program is at work.
bool Eventually(const std::function<bool()>& test, int ms) {
    QElapsedTimer t;
    t.start();
    while (!test()) {
        if (t.elapsed() >= ms) return test();
        QThread::msleep(100);
    }
    return true;
}

namespace {

// SetUp creates this file empty, and StartAndFillStation removes it again because it needs the
// dialog.
const char* const kNoStationDialog = "I am QQ0QQQ.txt";

bool HasMenuOpen(const QJsonObject& state) {
    return state.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
}

// Replaces the text of a box of the window in front: click it, select all, type.
void FillBox(ProgramDriver& program, const QString& name, const QString& text) {
    program.Click(name);
    program.Key(QStringLiteral("Ctrl+A"));
    program.Type(text);
}

}  // namespace

void ProgramWalk::SetUp() {
    ASSERT_TRUE(home.isValid());
    QFile placeholder(home.filePath(kNoStationDialog));  // no station dialog at the start
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
}

// Returns once the entry window is active with no box in front, which is less than
// IsEntryWindowReady asks: inputs may still be at work. The callback runs in each round and again
// at each poll while a box closes, so it must bear being called many times.
void ProgramWalk::StartUntilReady(ProgramDriver& program, const std::function<void()>& meanwhile) {
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    QElapsedTimer t;
    t.start();
    // Looked at between rounds only, so a wait for a box to close may run past the 60 seconds.
    while (t.elapsed() < 60000 && program.IsRunning()) {
        if (meanwhile) meanwhile();
        const QJsonObject s = program.State();
        const QString text = ProgramDriver::ModalText(s);
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) {
                if (meanwhile) meanwhile();
                return ProgramDriver::ModalText(now) != text;
            });
            // The state in s is from before the answer, so a new one is read before the active
            // window is judged.
            continue;
        }
        if (ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow")) return;
    }
    FAIL() << "the entry window never came up";
}

void ProgramWalk::StartAndFillStation(ProgramDriver& program, const std::function<void()>& atDialog) {
    // Also passes when the file is already gone, as on a second start in the same home folder.
    ASSERT_TRUE(!QFile::exists(home.filePath(kNoStationDialog)) || QFile::remove(home.filePath(kNoStationDialog)));
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    for (int step = 0; step < 10; ++step) {
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }, 60000));
        const QJsonObject s = program.LastState();
        if (ProgramDriver::ModalClass(s) == QLatin1String("StationDialog")) break;
        const QString text = ProgramDriver::ModalText(s);
        program.Key(QStringLiteral("Return"));
        program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
    }
    FillBox(program, QStringLiteral("CallSign"), QStringLiteral("DL1ABC"));
    FillBox(program, QStringLiteral("CQZone"), QStringLiteral("14"));
    FillBox(program, QStringLiteral("IARUZone"), QStringLiteral("28"));
    FillBox(program, QStringLiteral("ARRLSection"), QStringLiteral("DX"));
    // Runs with the four boxes filled and the dialog still open, so the caller can change or check
    // them before OK.
    if (atDialog) atDialog();
    program.Click(QStringLiteral("OKBtn"));
    ASSERT_TRUE(program.WaitFor(IsEntryWindowReady)) << ProgramDriver::ModalText(program.LastState()).toStdString();
}

void ProgramWalk::NewLog(ProgramDriver& program, const QString& contest, const std::function<void()>& atDialog) {
    // A fatal assertion inside Menu leaves only Menu; this method goes on, and the wait below then
    // decides.
    Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(program.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
    ASSERT_TRUE(program.ChooseContest(contest)) << program.Error().toStdString();
    if (atDialog) atDialog();
    program.Click(QStringLiteral("OkButton"));
    // The selection dialog may still be in front while its OK is carried out; naming it keeps it
    // from being answered as a box.
    ASSERT_TRUE(AnswerBoxesUntilReady(program, QStringLiteral("LogTypeSelectionDialog")))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
}

// The readiness check comes before the count, so success after the last allowed box still counts.
// With boxes at 2, two boxes get a Return, and a third gives false and stays unanswered.
bool ProgramWalk::AnswerBoxesUntilReady(ProgramDriver& program, const QString& leavingDialog, int boxes) {
    const auto box = [&](const QJsonObject& s) {
        const QString modal = ProgramDriver::ModalClass(s);
        // With inputs still pending, the box seen may be about to close from a key already sent.
        return !modal.isEmpty() && modal != leavingDialog && s.value(QStringLiteral("pending")).toInt() == 0;
    };
    for (int answered = 0;; ++answered) {
        if (!program.WaitFor([&](const QJsonObject& s) { return IsEntryWindowReady(s) || box(s); }, 60000)) return false;
        if (IsEntryWindowReady(program.LastState())) return true;
        if (answered == boxes) return false;
        const QString text = ProgramDriver::ModalText(program.LastState());
        program.Key(QStringLiteral("Return"));
        // A second box can replace the first between two polls, so a changed text ends the wait as
        // well as a box that has gone.
        program.WaitFor([&](const QJsonObject& s) { return !box(s) || ProgramDriver::ModalText(s) != text; }, 30000);
    }
}

void ProgramWalk::Menu(ProgramDriver& program, const QString& menu, const QString& item) {
    program.Click(menu);
    ASSERT_TRUE(program.WaitFor(HasMenuOpen)) << "the menu " << menu.toStdString() << " did not open";
    program.Click(item);
}

void ProgramWalk::EnterCommand(ProgramDriver& program, const QString& text) {
    program.Click(QStringLiteral("CallSign"));
    program.Type(text);
    program.Key(QStringLiteral("Return"));
    // The click gave CallSign the focus, so the text looked at is that of the box just typed into.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }))
        << text.toStdString();
}

bool ProgramWalk::CaptionShows(ProgramDriver& program, const QString& part, int ms) {
    return program.WaitFor([&](const QJsonObject& s) { return ActiveCaption(s).contains(part); }, ms);
}

void ProgramWalk::BindRadio(int radioNr, int type, const QString& name, const QString& device, int speed) {
    // Radios count from 1 but the keys from 0: radio 2 writes RadioType1 and PortDevice1, while
    // AssociatedRadionr1 holds 2.
    const QString port = QString::number(radioNr - 1);
    SetSetting("Ports", "RadioType" + port, QString::number(type));
    SetSetting("Ports", "RadioName" + port, name);
    SetSetting("Ports", "PortSpeed" + port, QString::number(speed));
    SetSetting("Ports", "PortDevice" + port, device);
    SetSetting("Ports", "AssociatedRadionr" + port, QString::number(radioNr));
}

void ProgramWalk::SetSetting(const QString& section, const QString& key, const QString& value) {
    Platform::IniFile(home.filePath("Tovo Logger.ini")).Write(section, key, value);
}

// Keeps an fldigi installed on the machine out of the walk. UseFldigi writes Fldigi1Path too, so
// it has to come after this call to have effect.
void ProgramWalk::WithoutMachineDigitalEngines() {
    for (const char* key : {"Fldigi1Path", "Fldigi2Path"})
        SetSetting(QStringLiteral("Radio"), QString::fromLatin1(key), QStringLiteral("/nonexistent/fldigi"));
    for (const char* key : {"DI1LastUsedInterface", "DI2LastUsedInterface"})
        SetSetting(QStringLiteral("Configurer"), QString::fromLatin1(key), QStringLiteral("MMVARI"));
}

void ProgramWalk::UseFldigi(ProgramDriver& program, const QString& path, quint16 xmlRpcPort) {
    SetSetting(QStringLiteral("Radio"), QStringLiteral("Digital 1 Type"), QStringLiteral("Soundcard"));
    SetSetting(QStringLiteral("Radio"), QStringLiteral("Fldigi1Path"), path);
    // A second call keeps the socket already listening. As a member the server outlives this call,
    // so it is still there when the program starts and looks for its sound server.
    if (!m_soundServer) {
        m_soundServer = std::make_unique<QLocalServer>();
        m_soundServer->listen(home.filePath(QStringLiteral("sound.sock")));
    }
    program.SetEnvironment(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_soundServer->fullServerName());
    // This replaces the whole list that Start builds, since the driver's own variables are
    // inserted last. All four ports are therefore named again; with xmlRpcPort 40001, both 7362
    // and 7366 move to 40001.
    program.SetEnvironment(QStringLiteral("TOVO_TEST_PORTS"), QStringLiteral("13010:%1,12040:%2,7362:%3,7366:%3")
                                                                  .arg(program.Port(13010))
                                                                  .arg(program.Port(12040))
                                                                  .arg(xmlRpcPort));
}

void ProgramWalk::OnLaptopScreen(ProgramDriver& program) { OnScreen(program, QSize(1366, 768)); }

void ProgramWalk::OnScreen(ProgramDriver& program, const QSize& size) {
    // Start sets plain offscreen only where this variable is empty, so the value given here
    // stands.
    program.SetEnvironment(QStringLiteral("QT_QPA_PLATFORM"), ScreenPlatform(size));
}

QString ProgramWalk::ScreenPlatform(const QSize& size) {
    // One file serves the home folder: a later call overwrites it, and the size written last is
    // what a program started afterwards reads.
    QFile config(home.filePath(QStringLiteral("screen.json")));
    EXPECT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    // Closing writes out the buffered text, so the file is complete before its name is handed on.
    config.close();
    return QStringLiteral("offscreen:configfile=") + config.fileName();
}

QString ProgramWalk::Setting(const QString& section, const QString& key, const QString& missing) const {
    // The file is opened anew on each call, so a value written since the last one can be seen.
    return Platform::IniFile(home.filePath("Tovo Logger.ini")).Read(section, key, missing);
}

QString ProgramWalk::TextOf(ProgramDriver& program, const QString& name) {
    return program.Text(name).value(QStringLiteral("text")).toString();
}

bool ProgramWalk::Shows(ProgramDriver& program, const QString& name, const QString& text, int ms) {
    // Asks for the text alone and not for the state, so LastState() stays as it was.
    return Eventually([&] { return TextOf(program, name) == text; }, ms);
}

QString ProgramWalk::Sqlite(const QString& sql) const {
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), home.filePath(QStringLiteral("ham.db")), sql});
    // A sqlite3 that could not be started ends here too, with the same text as one that ran too
    // long.
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    // Errors are joined to the output, so a failed query does not look like an empty result.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

int ProgramWalk::KeyingRecordSpeed() const {
    QSharedMemory block(CW::StationBlockName(home.path()));
    // No block under this folder's name gives -1; attaching read-only keeps the test from changing
    // the record.
    if (!block.attach(QSharedMemory::ReadOnly)) return -1;
    // The bytes are copied, because the block's memory must not be read after detach.
    const QByteArray record(static_cast<const char*>(block.constData()), CW::kRecordLength);
    block.detach();
    return CW::ParseRecord(record).speed;
}

}  // namespace EndToEnd
