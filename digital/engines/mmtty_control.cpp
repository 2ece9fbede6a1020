#include "digital/engines/mmtty_control.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ini_file.h"

UnavailableMmttyEngines& UnavailableMmttyEngines::Instance() {
    static UnavailableMmttyEngines engines;
    return engines;
}

std::unique_ptr<MmttyControl> UnavailableMmttyEngines::CreateMmttyControl(int) { return nullptr; }

namespace DigitalMMTYIo {

namespace {

// "1" on; "0" or anything else off, as MMTTY writes its own switches.
bool MmttyIniFlag(const QString& value) {
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    return ok && n == 1;
}

}  // namespace

QString MmttyNotAvailableText() { return QStringLiteral("MMTTY: not available"); }

bool IsMmttyVersionOutdated(const QString& versionText) {
    const QString number = versionText.mid(3).remove(QLatin1Char('.'));
    int digits = 0;
    while (digits < number.size() && number.at(digits).isDigit() && number.at(digits).unicode() < 128) ++digits;
    // Past nine digits the number is far above any outdated version.
    if (digits > 9) return false;
    const int version = digits == 0 ? 0 : number.left(digits).toInt();
    return version < 168;
}

QString MmttyIniPath(const QString& mmttyPath) {
    // The folder of the configured program, whatever the program file is called.
    return QFileInfo(mmttyPath).dir().filePath(QStringLiteral("MMTTY.INI"));
}

MmttyIniSwitches ReadMmttyIniSwitches(const QString& mmttyPath) {
    MmttyIniSwitches switches;
    const QString path = MmttyIniPath(mmttyPath);
    if (!QFileInfo(path).isFile()) return switches;
    switches.found = true;
    const Platform::IniFile ini(path);
    const QString section = QStringLiteral("Define");
    switches.afc = MmttyIniFlag(ini.Read(section, QStringLiteral("AFC")));
    switches.net = MmttyIniFlag(ini.Read(section, QStringLiteral("TxNet")));
    switches.rev = MmttyIniFlag(ini.Read(section, QStringLiteral("Rev")));
    return switches;
}

int ReadMmttySoundDevice(const QString& mmttyPath) {
    const QString path = MmttyIniPath(mmttyPath);
    if (!QFileInfo(path).isFile()) return 0;
    const QString value =
        Platform::IniFile(path).Read(QStringLiteral("Define"), QStringLiteral("SoundDevice"), QStringLiteral("0"));
    // A leading number as MMTTY writes it ("-1" for the default device); anything else 0.
    int end = 0;
    const QString t = value.trimmed();
    if (end < t.size() && t.at(end) == QLatin1Char('-')) ++end;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128 && end < 9) ++end;
    return t.left(end).toInt();
}

}  // namespace DigitalMMTYIo
