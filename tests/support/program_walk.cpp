#include "tests/support/program_walk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QThread>

#include "platform/ini_file.h"

namespace EndToEnd {

QString ActiveCaption(const QJsonObject& state) {
    return state.value(QStringLiteral("active")).toObject().value(QStringLiteral("title")).toString();
}

QStringList WindowCaptions(const QJsonObject& state, const QString& className) {
    QStringList captions;
    const QString prefix = className + QLatin1Char(':');
    for (const auto& w : state.value(QStringLiteral("windows")).toArray())
        if (w.toString().startsWith(prefix)) captions << w.toString().mid(prefix.size());
    return captions;
}

bool IsEntryWindowReady(const QJsonObject& state) {
    return ProgramDriver::ModalClass(state).isEmpty() && ProgramDriver::ActiveClass(state) == QLatin1String("EntryWindow");
}

bool Eventually(const std::function<bool()>& test, int ms) {
    QElapsedTimer t;
    t.start();
    while (!test()) {
        if (t.elapsed() >= ms) return test();
        QThread::msleep(100);
    }
    return true;
}

void ProgramWalk::SetUp() {
    ASSERT_TRUE(home.isValid());
    QFile placeholder(home.filePath("I am QQ0QQQ.txt"));  // no station dialog at the start
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
}

void ProgramWalk::StartUntilReady(ProgramDriver& program) {
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && program.IsRunning()) {
        const QJsonObject s = program.State();
        const QString text = ProgramDriver::ModalText(s);
        if (!ProgramDriver::ModalClass(s).isEmpty()) {
            program.Key(QStringLiteral("Return"));
            program.WaitFor([&](const QJsonObject& now) { return ProgramDriver::ModalText(now) != text; });
            continue;
        }
        if (ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow")) return;
    }
    FAIL() << "the entry window never came up";
}

bool ProgramWalk::CaptionShows(ProgramDriver& program, const QString& part, int ms) {
    return program.WaitFor([&](const QJsonObject& s) { return ActiveCaption(s).contains(part); }, ms);
}

void ProgramWalk::BindRadio(int radioNr, int type, const QString& name, const QString& device, int speed) {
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

QString ProgramWalk::Setting(const QString& section, const QString& key, const QString& missing) const {
    return Platform::IniFile(home.filePath("Tovo Logger.ini")).Read(section, key, missing);
}

QString ProgramWalk::TextOf(ProgramDriver& program, const QString& name) {
    return program.Text(name).value(QStringLiteral("text")).toString();
}

bool ProgramWalk::Shows(ProgramDriver& program, const QString& name, const QString& text, int ms) {
    return Eventually([&] { return TextOf(program, name) == text; }, ms);
}

QString ProgramWalk::Sqlite(const QString& sql) const {
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), home.filePath(QStringLiteral("ham.db")), sql});
    if (!p.waitForFinished(15000)) return QStringLiteral("<sqlite3 did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError()).trimmed();
}

}  // namespace EndToEnd
