#include "digital/engines/fldigi_engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSaveFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <optional>
#include <utility>

#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/engine_windows.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "platform/test_ports.h"

namespace {

constexpr int kFldigiRxTextMs = 200;
constexpr int kFldigiStatusMs1 = 400;
constexpr int kFldigiStatusMs2 = 600;
constexpr int kFldigiTrxMs1 = 400;
constexpr int kFldigiTrxMs2 = 500;
// fldigi needs a moment with its new modem before it reports it.
constexpr int kFldigiModemSettleMs = 400;
// The pause between storing the modem and ending fldigi.
constexpr int kFldigiBeforeTerminateMs = 300;
// How long fldigi may take to close by itself after "fldigi.terminate" before we end it.
constexpr int kFldigiEndGraceMs = 8000;
// How long fldigi may take to end after the request to end before it is killed.
constexpr int kFldigiKillAfterMs = 2000;

const char* const kFldigiNotSet = "Not Set";

bool FldigiUpperSideband(const QString& mode) {
    static const QStringList modes = {QStringLiteral("USB"), QStringLiteral("RTTY-R"), QStringLiteral("PSK"),
                                      QStringLiteral("AFSK-R"), QStringLiteral("CW-R")};
    return modes.contains(mode);
}

bool FldigiLowerSideband(const QString& mode) {
    static const QStringList modes = {QStringLiteral("LSB"), QStringLiteral("RTTY"), QStringLiteral("PSK-R"),
                                      QStringLiteral("AFSK"), QStringLiteral("CW")};
    return modes.contains(mode);
}

// The RTTY shift fldigi shows in its first status text ("45 /170 "): the number after "/".
int FldigiShiftFromStatus(const QString& status1) {
    static const QRegularExpression shift(QStringLiteral("/\\s*(\\d+)"));
    const auto m = shift.match(status1);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

struct FldigiModeRow {
    const char* adif;
    int number;
    bool rev;
};

const FldigiModeRow kFldigiModes[] = {
    {"RTTY", 1, true},     {"PSK31", 2, false},  {"PSK63", 3, false},  {"PSK125", 4, false},
    {"PSK250", 5, false},  {"QPSK31", 6, false}, {"QPSK63", 7, false}, {"QPSK125", 8, false},
    {"QPSK250", 9, false}, {"DOMINO", 12, true}, {"HELL", 13, false},  {"FMHELL", 14, false},
    {"HELL80", 15, false}, {"MT63", 16, false},  {"THOR", 17, false},  {"THRB", 18, false},
    {"THRBX", 19, false},  {"OLIVIA", 20, true}, {"MFSK8", 21, true},  {"MFSK16", 22, true},
};

}  // namespace

FldigiEngine::FldigiEngine(int windowNr, FldigiHost* host, QObject* parent)
    : QObject(parent), m_windowNr(windowNr == 2 ? 2 : 1), m_host(host) {
    for (QTimer* t : {&m_rxTextTimer, &m_statusTimer, &m_trxStatusTimer}) t->setSingleShot(false);
    m_rxTextTimer.setInterval(300);
    m_statusTimer.setInterval(m_windowNr == 2 ? kFldigiStatusMs2 : 500);
    m_trxStatusTimer.setInterval(m_windowNr == 2 ? kFldigiTrxMs2 : kFldigiTrxMs1);
    m_readyTimer.setInterval(kReadyPollMs);
    connect(&m_rxTextTimer, &QTimer::timeout, this, &FldigiEngine::PollFldigiRxText);
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        m_statusTimer.stop();
        if (!PollSilenced()) {
            FldigiUpdateFreq();
            GetFldigiMode();
        }
        if (m_fldigiLoaded && !m_unloading) m_statusTimer.start();
    });
    connect(&m_trxStatusTimer, &QTimer::timeout, this, &FldigiEngine::CheckFldigiTRXState);
    connect(&m_readyTimer, &QTimer::timeout, this, &FldigiEngine::ReadyPoll);
}

FldigiEngine::~FldigiEngine() {
    StopPolls();
    m_readyTimer.stop();
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        if (m_fldigiLoaded && m_client) m_client->FldigiTerminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

quint16 FldigiEngine::PortFor(int windowNr) { return Platform::FixedPort(windowNr == 2 ? 7366 : 7362); }

QString FldigiEngine::TitleFor(int windowNr) {
    return windowNr == 2 ? QStringLiteral("Fldigi Engine 2") : QStringLiteral("Fldigi Engine 1");
}

QString FldigiEngine::ConfigDirFor(int windowNr) {
    return QDir(Platform::DataFolder()).absoluteFilePath(windowNr == 2 ? QStringLiteral("fldigi2") : QStringLiteral("fldigi1"));
}

QString FldigiEngine::ProgramFor(int windowNr) {
    const QString path = windowNr == 2 ? CommonWithVemb::GetSetting(QStringLiteral("Fldigi2Path"), QString::fromLatin1(kFldigiNotSet))
                                       : CommonWithVemb::GetSetting(QStringLiteral("Fldigi1Path"), QString::fromLatin1(kFldigiNotSet));
    if (!path.isEmpty() && path != QLatin1String(kFldigiNotSet)) {
        const QFileInfo program(path);
        return program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("fldigi"));
}

namespace {

// fldigi's sound systems as fldigi_def.xml numbers them.
constexpr int kFldigiSoundPortAudio = 1;
constexpr int kFldigiSoundPulse = 2;
constexpr int kFldigiSoundFile = 3;

QString FldigiDefsPath(const QString& dir) { return QDir(dir).absoluteFilePath(QStringLiteral("fldigi_def.xml")); }

// The sound system this program last chose for fldigi itself, for want of anything better: kept
// beside fldigi's settings, which fldigi rewrites without elements it does not know.
QString FldigiOwnSoundChoicePath(const QString& dir) { return QDir(dir).absoluteFilePath(QStringLiteral("tovo_sound_choice")); }

int FldigiOwnSoundChoice(const QString& dir) {
    QFile in(FldigiOwnSoundChoicePath(dir));
    bool numbered = false;
    const int system = in.open(QIODevice::ReadOnly) ? in.readAll().trimmed().toInt(&numbered) : -1;
    return numbered ? system : -1;
}

bool FldigiNoteOwnSoundChoice(const QString& dir, int system) {
    QSaveFile out(FldigiOwnSoundChoicePath(dir));
    return out.open(QIODevice::WriteOnly) && out.write(QByteArray::number(system) + '\n') > 0 && out.commit();
}

// The text of one element of fldigi_def.xml; empty when absent.
QString FldigiDefsElement(const QByteArray& defs, const char* name) {
    const QRegularExpression element(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name)));
    const auto m = element.match(QString::fromUtf8(defs));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The PulseAudio server fldigi reaches when its own setting names none: the desktop's, as the
// sound library finds it (PULSE_SERVER, else the socket in the user's runtime folder).
QString FldigiDefaultPulseServer() {
    const QString named = qEnvironmentVariable("PULSE_SERVER");
    if (!named.isEmpty()) return named;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QStringLiteral("unix:") + QDir(runtime).absoluteFilePath(QStringLiteral("pulse/native"));
}

// A server named by a local socket is there when something listens on it; other server names
// (a network address) are left to fldigi.
bool FldigiPulseServerAnswers(const QString& server) {
    QString path = server.trimmed();
    if (path.startsWith(QLatin1String("unix:"))) path = path.mid(5);
    if (!path.startsWith(QLatin1Char('/'))) return true;
    QLocalSocket socket;
    socket.connectToServer(path);
    // A local socket connects at once or not at all.
    const bool up = socket.waitForConnected(100);
    socket.abort();
    return up;
}

// A sound card the kernel offers (ALSA), which fldigi's PortAudio side opens.
bool FldigiMachineHasSoundCard() {
    return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System | QDir::Files).isEmpty();
}

// The sound system this machine can give fldigi now: the desktop's sound server where it
// answers, else the sound card directly, else none. fldigi told to use a server that is not
// there stops at a box of its own and never answers the program.
int FldigiMachineSoundSystem() {
    if (FldigiPulseServerAnswers(FldigiDefaultPulseServer())) return kFldigiSoundPulse;
    if (FldigiMachineHasSoundCard()) return kFldigiSoundPortAudio;
    return kFldigiSoundFile;
}

}  // namespace

bool FldigiEngine::PrepareConfigDir(const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    const QString path = FldigiDefsPath(dir);
    QByteArray defs;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return false;
        defs = in.readAll();
    }
    bool numbered = false;
    const int chosen = FldigiDefsElement(defs, "AUDIOIO").toInt(&numbered);
    // What this program chose itself for want of a server or card is chosen again at each start,
    // so that a server that answers again is used.
    const bool ownChoice = numbered && FldigiOwnSoundChoice(dir) == chosen;
    if (numbered) {
        // A sound system already chosen (by the operator or by fldigi itself) is kept, and so is
        // every other setting fldigi saved; only a sound server that is not there gives way, as
        // fldigi would hang on it.
        if (chosen != kFldigiSoundPulse && !ownChoice) return true;
        if (chosen == kFldigiSoundPulse) {
            QString server = FldigiDefsElement(defs, "PULSESERVER");
            if (server.isEmpty()) server = FldigiDefaultPulseServer();
            if (FldigiPulseServerAnswers(server)) return true;
        }
    }
    const int system = FldigiMachineSoundSystem();
    if (!FldigiNoteOwnSoundChoice(dir, system)) return false;
    if (numbered && system == chosen) return true;
    const QByteArray sound = "<AUDIOIO>" + QByteArray::number(system) + "</AUDIOIO>";
    static const QRegularExpression element(QStringLiteral("<AUDIOIO>[^<]*</AUDIOIO>"));
    const qsizetype end = defs.lastIndexOf("</FLDIGI_DEFS>");
    if (numbered)
        defs = QString::fromUtf8(defs).replace(element, QString::fromLatin1(sound)).toUtf8();
    else if (end < 0)
        defs = "<FLDIGI_DEFS><CHECK_FOR_UPDATES>0</CHECK_FOR_UPDATES>" + sound + "</FLDIGI_DEFS>\n";
    else
        defs.insert(end, sound);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(defs);
    return out.commit();
}

QString FldigiEngine::SoundProblem(const QString& dir) {
    QFile in(FldigiDefsPath(dir));
    const QByteArray defs = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    bool numbered = false;
    const int system = FldigiDefsElement(defs, "AUDIOIO").toInt(&numbered);
    // Short enough to be read whole on the status line of an entry window of its first size.
    // "Nothing here" only where the machine has nothing: fldigi set to sound files on a machine
    // with sound is told as fldigi's own choice, and what it could use instead.
    const int machine = FldigiMachineSoundSystem();
    if (numbered && system == kFldigiSoundFile && machine != kFldigiSoundFile)
        return machine == kFldigiSoundPulse ? QStringLiteral("Fldigi uses sound files, not the sound server")
                                            : QStringLiteral("Fldigi uses sound files, not the sound card");
    if (!numbered || system == kFldigiSoundFile || (system == kFldigiSoundPortAudio && !FldigiMachineHasSoundCard()))
        return QStringLiteral("Fldigi has no sound: no sound card or server here");
    if (system == kFldigiSoundPulse) {
        QString server = FldigiDefsElement(defs, "PULSESERVER");
        if (server.isEmpty()) server = FldigiDefaultPulseServer();
        if (!FldigiPulseServerAnswers(server)) return QStringLiteral("Fldigi has no sound: its sound server does not answer");
    }
    return {};
}

namespace {

QString FldigiPrefsPath(const QString& dir) { return QDir(dir).absoluteFilePath(QStringLiteral("fldigi.prefs")); }

// The number after "name:" on its own line of fldigi.prefs; none when absent.
std::optional<int> FldigiPrefsNumber(const QString& prefs, const char* name) {
    const QRegularExpression line(QStringLiteral("(?m)^%1:\\s*(-?\\d+)\\s*$").arg(QLatin1String(name)));
    const auto m = line.match(prefs);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toInt();
}

// fldigi's place for its window before it was ever moved.
constexpr int kFldigiFirstPlace = 50;

}  // namespace

QSize FldigiEngine::WindowSize(const QString& dir) {
    QFile in(FldigiPrefsPath(dir));
    const QString prefs = in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    // Waterfall only, fldigi's window is 167 pixels high at any width.
    return QSize(FldigiPrefsNumber(prefs, "main_w").value_or(800), 167);
}

bool FldigiEngine::PlaceWindow(const QString& dir, const QPoint& topLeft) {
    const QString path = FldigiPrefsPath(dir);
    QString prefs;
    if (QFileInfo::exists(path)) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return false;
        prefs = QString::fromUtf8(in.readAll());
    }
    const auto x = FldigiPrefsNumber(prefs, "main_x"), y = FldigiPrefsNumber(prefs, "main_y");
    if (x && y && (*x != kFldigiFirstPlace || *y != kFldigiFirstPlace)) return true;
    // fldigi reads the place only from a file that has its version and channel lines; on its
    // first start it writes everything else itself.
    if (prefs.isEmpty())
        prefs = QStringLiteral("; FLTK preferences file format 1.0\n; vendor: w1hkj.com\n; application: fldigi\n\n[.]\n\n");
    if (!prefs.endsWith(QLatin1Char('\n'))) prefs += QLatin1Char('\n');
    for (const auto& [name, value] : {std::pair{"version", QString()}, std::pair{"dual_channels", QStringLiteral("YES")},
                                      std::pair{"main_x", QString::number(topLeft.x())},
                                      std::pair{"main_y", QString::number(topLeft.y())}}) {
        const QRegularExpression line(QStringLiteral("(?m)^%1:.*$").arg(QLatin1String(name)));
        const bool placeLine = QLatin1String(name).startsWith(QLatin1String("main_"));
        if (!line.match(prefs).hasMatch())
            prefs += QLatin1String(name) + QLatin1Char(':') + value + QLatin1Char('\n');
        else if (placeLine)
            prefs.replace(line, QLatin1String(name) + QLatin1Char(':') + value);
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(prefs.toUtf8());
    return out.commit();
}

namespace {

QString FldigiLastModeKey(int windowNr) {
    return windowNr == 2 ? QStringLiteral("Fldigi2LastUsedMode") : QStringLiteral("Fldigi1LastUsedMode");
}

QString FldigiLastModeNumberKey(int windowNr) {
    return windowNr == 2 ? QStringLiteral("Fldigi2LastUsedModeNr") : QStringLiteral("Fldigi1LastUsedModeNr");
}

const FldigiModeRow* FldigiModeRowOf(const QString& modemName) {
    const QString adif = clsFldigiXMLRPC::ConvertFldigiModeToADIF(modemName);
    for (const FldigiModeRow& row : kFldigiModes)
        if (adif == QLatin1String(row.adif)) return &row;
    return nullptr;
}

}  // namespace

QString FldigiEngine::LastModeKey() const { return FldigiLastModeKey(m_windowNr); }

QString FldigiEngine::LastModeNumberKey() const { return FldigiLastModeNumberKey(m_windowNr); }

QString FldigiEngine::LastModem(int windowNr) {
    return CommonWithVemb::GetSetting(FldigiLastModeKey(windowNr), QStringLiteral("RTTY"));
}

int FldigiEngine::DigitalModeOf(const QString& modemName) {
    const FldigiModeRow* row = FldigiModeRowOf(modemName);
    return row ? row->number : 0;
}

int FldigiEngine::StartingDigitalMode(int windowNr) {
    if (const int number = DigitalModeOf(LastModem(windowNr))) return number;
    const int kept = CommonWithVemb::GetSetting(FldigiLastModeNumberKey(windowNr), QStringLiteral("1")).toInt();
    return kept >= 1 && kept <= 22 ? kept : 1;
}

qint64 FldigiEngine::ProcessId() const { return m_process ? m_process->processId() : 0; }

bool FldigiEngine::IsRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

void FldigiEngine::Report(const QString& text) {
    if (m_host) m_host->FldigiStatusMessage(text);
}

void FldigiEngine::LoadFldigi() {
    if (m_starting || m_fldigiLoaded) return;
    // A fldigi of ours left from an earlier start would hold the port.
    EndProcess();
    m_client = std::make_unique<clsFldigiXMLRPC>();
    m_client->Initialize(PortFor(m_windowNr));
    m_lastRigFrequencyText = QStringLiteral("0");
    m_lastSidebandMode.clear();
    m_lastModemName.clear();
    m_fldigiTrxState = QStringLiteral("receive");
    m_pollFailing = false;
    m_trxPollFailed = false;
    m_silenceTold = false;
    m_starting = true;

    const QString program = ProgramFor(m_windowNr);
    if (program.isEmpty()) {
        const QString setting = m_windowNr == 2 ? CommonWithVemb::GetSetting(QStringLiteral("Fldigi2Path"), QString::fromLatin1(kFldigiNotSet))
                                                : CommonWithVemb::GetSetting(QStringLiteral("Fldigi1Path"), QString::fromLatin1(kFldigiNotSet));
        StartFailed(QStringLiteral("Fldigi could not be found in this path: ") +
                    (setting == QLatin1String(kFldigiNotSet) ? QStringLiteral("fldigi") : setting));
        return;
    }
    const QString dir = ConfigDirFor(m_windowNr);
    if (!PrepareConfigDir(dir)) {
        StartFailed(QStringLiteral("Fldigi's settings folder cannot be written: ") + dir);
        return;
    }
    if (m_host)
        if (const std::optional<QPoint> place = m_host->FldigiWindowPlace(WindowSize(dir))) PlaceWindow(dir, *place);
    m_soundProblem = SoundProblem(dir);
    if (!m_soundProblem.isEmpty()) Report(m_soundProblem);
    // Whatever already answers on the port is not ours: talking to it, or ending it at close,
    // would meddle with another program. It is asked without waiting, as it may never answer.
    Ask(&FldigiEngine::PortChecked);
}

void FldigiEngine::Ask(Answered then) {
    if (Asking() || !m_client) return;
    m_question = new FldigiXmlRpc::PendingCall(m_client->Port(), QStringLiteral("fldigi.name"), {},
                                               std::min(kProbeTimeoutMs, m_client->CallTimeoutMs()), this);
    connect(m_question, &FldigiXmlRpc::PendingCall::Done, this, then);
}

bool FldigiEngine::AnswersAsFldigi(const FldigiXmlRpc::Response& r) {
    return r.outcome == FldigiXmlRpc::Response::Outcome::Parsed && r.params.size() == 1 &&
           !r.params[0].text.isEmpty();
}

void FldigiEngine::PortChecked(const FldigiXmlRpc::Response& r) {
    if (!m_starting || !m_client) return;
    if (AnswersAsFldigi(r)) {
        StartFailed(QStringLiteral("Another fldigi already answers on port %1. Close it, then choose Fldigi again.")
                        .arg(m_client->Port()));
        return;
    }
    // A program that takes the connection and never answers would keep fldigi from its port.
    if (r.outcome == FldigiXmlRpc::Response::Outcome::NoAnswer && r.reached) {
        StartFailed(QStringLiteral("Another program holds port %1 and does not answer as fldigi. Close it, then choose "
                                   "Fldigi again.")
                        .arg(m_client->Port()));
        return;
    }
    StartProcess();
}

void FldigiEngine::StartProcess() {
    const QString dir = ConfigDirFor(m_windowNr);
    m_process = new QProcess(this);
    m_process->setProgram(ProgramFor(m_windowNr));
    m_process->setArguments({QStringLiteral("--xmlrpc-server-port"), QString::number(PortFor(m_windowNr)),
                             QStringLiteral("--config-dir"), dir, QStringLiteral("--wo"), QStringLiteral("-ti"),
                             TitleFor(m_windowNr)});
    m_process->setWorkingDirectory(dir);
    // fldigi's chatter about the sound devices it probes is no business of the operator's.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::finished, this, &FldigiEngine::ProcessEnded);
    m_process->start();
    if (!m_process->waitForStarted(5000)) {
        StartFailed(QStringLiteral("Fldigi could not be started: ") + m_process->errorString());
        return;
    }
    // Our fldigi is found by its title among the engine processes this program started.
    DigitalMMTYIo::RegisterEngineProcess(TitleFor(m_windowNr), m_process);
    m_startClock.start();
    m_readyTimer.start();
}

void FldigiEngine::StartFailed(const QString& text) {
    m_readyTimer.stop();
    if (m_question) m_question->disconnect(this);
    EndProcess();
    m_starting = false;
    m_client.reset();
    ::MsgBox(text, vbOKOnly | vbCritical);
    if (m_host) m_host->FldigiStopped();
    emit Started(false);
}

void FldigiEngine::ReadyPoll() {
    if (!m_starting) {
        m_readyTimer.stop();
        return;
    }
    if (!IsRunning()) {
        StartFailed(QStringLiteral("Fldigi ended before it answered on port %1.").arg(m_client->Port()));
        return;
    }
    if (m_startClock.elapsed() >= m_startLimitMs) {
        StartFailed(QStringLiteral("Fldigi did not answer on port %1 within %2 seconds; it has been closed.")
                        .arg(m_client->Port())
                        .arg(m_startLimitMs / 1000));
        return;
    }
    Ask(&FldigiEngine::ReadyAnswered);
}

void FldigiEngine::ReadyAnswered(const FldigiXmlRpc::Response& r) {
    if (!m_starting || !m_client || !AnswersAsFldigi(r)) return;
    m_readyTimer.stop();
    ContinueStart();
}

void FldigiEngine::ProcessEnded() {
    if (m_unloading) return;  // the unload waits for this itself
    if (m_starting) {
        ReadyPoll();
        return;
    }
    if (!m_fldigiLoaded) return;
    StopPolls();
    m_fldigiLoaded = false;
    m_fldigiTrxState = QStringLiteral("receive");
    if (m_question) m_question->disconnect(this);
    EndProcess();
    m_client.reset();
    if (m_host) m_host->FldigiLost();
    emit Stopped();
}

bool FldigiEngine::PollSilenced() {
    if (!m_client || !m_client->Silenced()) return false;
    if (!m_silenceTold) Report(QStringLiteral("Fldigi does not answer on port %1").arg(m_client->Port()));
    m_silenceTold = true;
    Ask(&FldigiEngine::SilenceAnswered);
    return true;
}

void FldigiEngine::SilenceAnswered(const FldigiXmlRpc::Response& r) {
    if (!m_client || !AnswersAsFldigi(r)) return;
    m_client->Resume();
    m_silenceTold = false;
}

void FldigiEngine::ContinueStart() {
    m_fldigiLoaded = true;
    // Window 1 asks the version, which picks the way received text is read.
    if (m_windowNr == 1) m_client->sGetVersion();
    m_rxTextTimer.setInterval(kFldigiRxTextMs);
    m_statusTimer.setInterval(m_windowNr == 2 ? kFldigiStatusMs2 : kFldigiStatusMs1);
    m_client->sSetModembyName(LastModem(m_windowNr));
    QTimer::singleShot(kFldigiModemSettleMs, this, &FldigiEngine::FinishStart);
}

void FldigiEngine::FinishStart() {
    if (!m_starting || !m_client) return;
    GetFldigiMode();
    m_client->nTakeRigControl();
    m_starting = false;
    m_trxStatusTimer.start();
    m_statusTimer.start();
    m_rxTextTimer.start();
    if (m_host) m_host->FldigiStarted();
    emit Started(true);
}

void FldigiEngine::StopPolls() {
    m_rxTextTimer.stop();
    m_statusTimer.stop();
    m_trxStatusTimer.stop();
}

void FldigiEngine::UnloadFldigi() {
    StopPolls();
    if (m_unloading) return;
    if (m_starting) {
        m_readyTimer.stop();
        m_starting = false;
        m_fldigiLoaded = false;
        EndProcess();
        m_client.reset();
        if (m_host) m_host->FldigiStopped();
        emit Stopped();
        return;
    }
    if (!m_fldigiLoaded || !m_client) {
        EndProcess();
        emit Stopped();
        return;
    }
    m_unloading = true;
    m_client->nReleaseRigControl();
    const QString modem = m_client->sGetModemName();
    // A fldigi that no longer answers gives no name; the stored one is kept then.
    if (!modem.isEmpty()) CommonWithVemb::SaveSetting(LastModeKey(), modem);
    QTimer::singleShot(kFldigiBeforeTerminateMs, this, [this] {
        if (m_client) m_client->FldigiTerminate();
        m_fldigiLoaded = false;
        if (m_host) m_host->FldigiStopped();
        if (!IsRunning()) {
            FinishUnload();
            return;
        }
        connect(m_process, &QProcess::finished, this, &FldigiEngine::FinishUnload, Qt::UniqueConnection);
        QPointer<QProcess> process = m_process;
        QTimer::singleShot(kFldigiEndGraceMs, this, [this, process] {
            if (process && process == m_process && m_unloading) FinishUnload();
        });
    });
}

void FldigiEngine::FinishUnload() {
    if (!m_unloading) return;
    m_unloading = false;
    EndProcess();
    m_client.reset();
    emit Stopped();
}

void FldigiEngine::EndProcess() {
    if (!m_process) return;
    QProcess* p = m_process;
    m_process = nullptr;
    if (DigitalMMTYIo::FindEngineProcess(TitleFor(m_windowNr)) == p->processId())
        DigitalMMTYIo::UnregisterEngineProcess(TitleFor(m_windowNr));
    p->disconnect(this);
    if (p->state() == QProcess::NotRunning) {
        p->deleteLater();
        return;
    }
    // The window goes on meanwhile: a fldigi that ignores the request is killed a little later.
    connect(p, &QProcess::finished, p, &QObject::deleteLater);
    p->terminate();
    QTimer::singleShot(kFldigiKillAfterMs, p, [p] {
        if (p->state() != QProcess::NotRunning) p->kill();
    });
}

void FldigiEngine::PollFldigiRxText() {
    m_rxTextTimer.stop();
    if (!m_client || !m_fldigiLoaded) return;
    if (PollSilenced()) {
        if (!m_unloading) m_rxTextTimer.start();
        return;
    }
    const QString status = m_client->LastTRXStatus();
    const bool asks = m_client->UsesOlderRxText() || status == QLatin1String("rx") || status == QLatin1String("tx") ||
                      status == QLatin1String("tune");
    const QString text = m_client->sGetRXText();
    // Without a known transmit state no text is asked for; a state poll that got no answer then
    // counts as this poll's failure.
    const bool failed = asks ? !m_client->LastCallOk() : m_trxPollFailed;
    if (failed) {
        // Reception goes on: fldigi may answer again at the next poll.
        if (!m_pollFailing) Report(QStringLiteral("Error rxtextstatus"));
        m_pollFailing = true;
    } else {
        m_pollFailing = false;
    }
    if (m_host)
        for (const QChar c : text) m_host->PSKTextHandler(QString(c), RxIndex());
    if (m_fldigiLoaded && !m_unloading) m_rxTextTimer.start();
}

void FldigiEngine::FldigiUpdateFreq() {
    if (!m_client || !m_fldigiLoaded || !m_host) return;
    FldigiHost::RadioState radio = m_host->FldigiRadioState();
    if (radio.digitalTransmitting) return;
    if (!radio.autoTRXUpdate && radio.digiOffsetKHz != 0) m_host->FldigiSetDigiOffset(0);

    const bool upper = FldigiUpperSideband(radio.mode);
    const bool lower = FldigiLowerSideband(radio.mode);
    if (radio.mode != m_lastSidebandMode && (upper || lower)) {
        m_client->sSetWFSideBand(upper ? QStringLiteral("USB") : QStringLiteral("LSB"));
        m_lastSidebandMode = radio.mode;
    }

    const QString hz = QString::number(std::llround(radio.radioFrequencyKHz * 1000.0));
    if (hz != m_lastRigFrequencyText) {
        m_client->dSetRigRFCarrierFrequency(hz.toDouble());
        m_lastRigFrequencyText = hz;
    }

    const QString modem = m_client->sGetModemName();
    const double c = m_client->iGetModemCarrier();
    const double s = modem == QLatin1String("RTTY") ? FldigiShiftFromStatus(m_client->sGetStatus1()) : 0;
    if (radio.autoTRXUpdate) {
        if (upper)
            m_host->FldigiSetDigiOffset(modem == QLatin1String("RTTY") ? (c + s / 2) / 1000 : c / 1000);
        else if (lower)
            m_host->FldigiSetDigiOffset(modem == QLatin1String("RTTY") ? -(c - s / 2) / 1000 : -c / 1000);
    }

    const double f = radio.frequencyKHz;
    double caption = f;
    if (!radio.autoTRXUpdate && !radio.captionFromRadio) {
        if (upper)
            caption = f + (c + s / 2) / 1000;
        else if (lower)
            caption = f > 0 ? f - (c - s / 2) / 1000 : 0;
    }
    const QString marker = m_windowNr == 2 ? QStringLiteral("  DI2 ") : QStringLiteral("  DI1 ");
    m_host->FldigiCaption(QString::number(caption, 'f', 2) + marker + QStringLiteral("Fldigi - ") + modem, caption);
}

void FldigiEngine::GetFldigiMode() {
    if (!m_client || !m_host) return;
    const QString modem = m_client->sGetModemName();
    int& number = m_windowNr == 2 ? gDigitalMode2 : gDigitalMode1;
    const FldigiModeRow* row = FldigiModeRowOf(modem);
    if (row) {
        number = row->number;
        m_host->FldigiModeChanged(row->number, row->rev);
    }
    // The modem is kept as the last one as soon as it changes, not only at a tidy end: a fldigi
    // that was killed or crashed comes back in the modem it ran, and the window with the number
    // it had with it (a modem the table lacks leaves the number as it was).
    if (!modem.isEmpty() && modem != m_lastModemName) {
        m_lastModemName = modem;
        if (LastModem(m_windowNr) != modem) CommonWithVemb::SaveSetting(LastModeKey(), modem);
        if (number > 0 && CommonWithVemb::GetSetting(LastModeNumberKey(), QString()) != QString::number(number))
            CommonWithVemb::SaveSetting(LastModeNumberKey(), number);
    }
}

void FldigiEngine::CheckFldigiTRXState() {
    m_trxStatusTimer.stop();
    if (!m_client || !m_fldigiLoaded) return;
    if (PollSilenced()) {
        if (!m_unloading) m_trxStatusTimer.start();
        return;
    }
    const QString status = m_client->sGetTRXStatus();
    m_trxPollFailed = !m_client->LastCallOk();
    if ((status == QLatin1String("tx") || status == QLatin1String("tune")) && m_fldigiTrxState != QLatin1String("transmit")) {
        m_fldigiTrxState = QStringLiteral("transmit");
        if (!m_rxTextTimer.isActive()) m_rxTextTimer.start();
        if (m_host) m_host->FldigiTransmitStarted();
    } else if (status == QLatin1String("rx") && m_fldigiTrxState == QLatin1String("transmit")) {
        m_fldigiTrxState = QStringLiteral("receive");
        // The sent text is read only while fldigi says "tx"; what it sent after the last reading
        // would be lost from the window's echo, so it is read once more now.
        if (!m_client->UsesOlderRxText() && m_host)
            for (const QChar c : m_client->sGetTXText()) m_host->PSKTextHandler(QString(c), RxIndex());
        if (m_host) m_host->FldigiTransmitEnded();
    }
    if (m_fldigiLoaded && !m_unloading) m_trxStatusTimer.start();
}

bool FldigiEngine::FldigiLockCtrl_Click() {
    const bool on = !m_isFldigiLockOn;
    if (m_client) m_client->bSetLockStatus(on);
    m_isFldigiLockOn = on;
    return on;
}

bool FldigiEngine::FldigiRevCtrl_Click() {
    const bool on = !m_isFldigiRevOn;
    if (m_client) m_client->bSetReverseStatus(on);
    m_isFldigiRevOn = on;
    return on;
}
