#include "tests/support/networked_programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <csignal>

#include "platform/ini_file.h"

namespace TestSupport {

using EndToEnd::ProgramDriver;

namespace {

bool IsEntryReady(const QJsonObject& s) {
    return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow") &&
           s.value(QStringLiteral("popup")).toObject().isEmpty();
}

bool HasPopup(const QJsonObject& s) {
    return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
}

}  // namespace

NetworkedPrograms::NetworkedPrograms(int count, QStringList names) : m_names(std::move(names)) {
    // A run number whose addresses no other run listens on: its computers' ports must be free.
    for (int attempt = 0; attempt < 50; ++attempt) {
        m_run = QRandomGenerator::global()->bounded(100, 250);
        bool free = true;
        for (int i = 0; i < count && free; ++i) {
            QTcpServer probe;
            free = probe.listen(QHostAddress(Address(i)), quint16(12070 + i));
        }
        if (free) break;
    }
    for (int i = 0; i < count; ++i) {
        Computer c;
        c.home = std::make_unique<QTemporaryDir>();
        m_computers.push_back(std::move(c));
    }
}

NetworkedPrograms::~NetworkedPrograms() {
    for (Computer& c : m_computers)
        if (c.program && c.program->IsRunning()) c.program->Signal(SIGKILL, 5000);
}

QString NetworkedPrograms::Address(int n) const { return QStringLiteral("127.%1.0.%2").arg(m_run).arg(11 + n); }

bool NetworkedPrograms::Launch(int n) {
    Computer& c = m_computers[size_t(n)];
    if (c.program && c.program->IsRunning()) {
        m_error = QStringLiteral("station %1 is running already").arg(n);
        return false;
    }
    c.program = std::make_unique<ProgramDriver>(c.home->path());
    c.program->SetEnvironment(QStringLiteral("TOVO_TEST_LOCAL_ADDRESS"), Address(n));
    for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it) c.program->SetEnvironment(it.key(), it.value());
    if (!c.program->Start()) {
        m_error = c.program->Error();
        return false;
    }
    return WaitForEntryWindow(n, 60000);
}

bool NetworkedPrograms::WaitForEntryWindow(int n, int ms) {
    Computer& c = m_computers[size_t(n)];
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && c.program->IsRunning()) {
        const QJsonObject s = c.program->State();
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            // A start's box (the country list, a first-start note): Enter takes its default.
            c.boxes << ProgramDriver::ModalText(s);
            c.program->Key(QStringLiteral("Return"));
            QThread::msleep(200);
            continue;
        }
        if (IsEntryReady(s)) return true;
        QThread::msleep(100);
    }
    m_error = QStringLiteral("station %1: no entry window; boxes: %2").arg(n).arg(c.boxes.join(QStringLiteral(" | ")));
    return false;
}

bool NetworkedPrograms::Prepare(int n) {
    const QString home = Home(n);
    {
        QFile placeholder(QDir(home).filePath(QStringLiteral("I am QQ0QQQ.txt")));  // no station dialog
        if (!placeholder.open(QIODevice::WriteOnly)) return false;
    }
    if (!Launch(n) || !Stop(n)) return false;
    QStringList rows;
    for (int i = 0; i < Count(); ++i)
        rows << QStringLiteral("insert into Lookup (Type, Abbreviation, Key) values ('StationIP', '%1:%2', '%3');")
                    .arg(i)
                    .arg(Name(i), Address(i));
    const int rc = QProcess::execute(QStringLiteral("sqlite3"), {QDir(home).filePath(QStringLiteral("ham.db")), rows.join(' ')});
    if (rc != 0) {
        m_error = QStringLiteral("sqlite3 could not write the station list (%1)").arg(rc);
        return false;
    }
    Platform::IniFile(QDir(home).filePath(QStringLiteral("Tovo Logger.ini")))
        .Write(QStringLiteral("Network"), QStringLiteral("MultiOp Mode"), QStringLiteral("True"));
    return true;
}

bool NetworkedPrograms::Start(int n) { return Launch(n); }

bool NetworkedPrograms::Kill(int n) { return Program(n).Signal(SIGKILL, 10000); }

bool NetworkedPrograms::Stop(int n) {
    if (!Program(n).Signal(SIGTERM, 30000)) {
        m_error = QStringLiteral("station %1 did not end").arg(n);
        return false;
    }
    return true;
}

void NetworkedPrograms::OpenNetworkTools(int n) {
    ProgramDriver& p = Program(n);
    p.Click(QStringLiteral("mnu_Config"));
    p.WaitFor(HasPopup, 5000);
    p.Click(QStringLiteral("mnu_ToolsMultiOp"));
    p.WaitFor([](const QJsonObject& s) {
        return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() ==
               QLatin1String("mnu_ToolsMultiOp");
    }, 5000);
}

QString NetworkedPrograms::ShowConnections(int n) {
    ProgramDriver& p = Program(n);
    if (!WaitForEntryWindow(n, 10000)) return {};
    OpenNetworkTools(n);
    p.Click(QStringLiteral("mnu_MultiShowConnections"));
    QString text;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && text.isEmpty()) {
        text = p.Text(QStringLiteral("MsgText")).value(QStringLiteral("text")).toString();
        if (text.isEmpty()) QThread::msleep(50);
    }
    // The message window closes with Esc, and the entry window has the keyboard again.
    p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ActiveClass(s) != QLatin1String("EntryWindow"); }, 2000);
    p.Key(QStringLiteral("Escape"));
    p.WaitFor([&](const QJsonObject&) {
        return p.Text(QStringLiteral("MsgText")).value(QStringLiteral("text")).toString().isEmpty();
    }, 3000);
    return text;
}

bool NetworkedPrograms::WaitForConnections(int n, const std::function<bool(const QString&)>& test, int ms,
                                           QString* last) {
    QElapsedTimer t;
    t.start();
    QString text;
    do {
        text = ShowConnections(n);
        if (test(text)) break;
        QThread::msleep(500);
    } while (t.elapsed() < ms);
    if (last) *last = text;
    return test(text);
}

QString NetworkedPrograms::StationLine(const QString& connections, int other) {
    const QString head = QStringLiteral("Station: %1:").arg(other);
    for (const QString& line : connections.split(QLatin1Char('\n')))
        if (line.startsWith(head)) return line.trimmed();
    return {};
}

bool NetworkedPrograms::StartTrace(int n, const QString& path) {
    ProgramDriver& p = Program(n);
    if (!WaitForEntryWindow(n, 10000)) return false;
    OpenNetworkTools(n);
    p.Click(QStringLiteral("mnu_MultiTraceMessages"));
    if (!p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QFileDialog"); },
                   10000)) {
        m_error = QStringLiteral("no file dialog for the trace");
        return false;
    }
    p.Key(QStringLiteral("Ctrl+A"));
    p.Type(path);
    for (int i = 0; i < 3; ++i) {
        p.Key(QStringLiteral("Return"));
        if (p.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) != QLatin1String("QFileDialog"); },
                      1500))
            break;
    }
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 5000) QThread::msleep(50);
    return QFile::exists(path) && WaitForEntryWindow(n, 10000);
}

}  // namespace TestSupport
