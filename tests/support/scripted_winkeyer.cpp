/*
 * Plays the keyer's end of a pseudo-terminal line: each Serve call takes what has arrived, adds it
 * to one growing record, and answers host opens or echoes keyed text, while Letters filters that
 * same record.
 */
#include "tests/support/scripted_winkeyer.h"

#include <QDir>

#include "platform/ini_file.h"

namespace TestSupport {

namespace {
bool IsKeyed(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '?'; }
}  // namespace

void ScriptedWinkeyer::Serve(int ms) {
    const QByteArray got = line.Read(1, ms);
    if (got.isEmpty()) return;
    received += got;
    // Host open (0x00 0x02): the keyer answers with its firmware revision.
    bool opened = false;
    // Counting over the whole record finds an open whose two bytes came in separate reads, and
    // opens keeps an earlier one from being answered twice.
    while (received.count(QByteArray("\x00\x02", 2)) > opens) {
        ++opens;
        line.Write(QByteArray(1, char(23)));
        opened = true;
    }
    // Bytes that came in the same read as a host open get no echo.
    if (opened || !echo) return;
    QByteArray echo;
    for (char c : got)
        if (IsKeyed(c)) echo += c;
    if (!echo.isEmpty()) line.Write(echo + QByteArray(1, char(0xC0)));
}

QByteArray ScriptedWinkeyer::Letters() const {
    QByteArray t;
    for (char c : received)
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') t += c;
    return t;
}

void UseWinkeyOnCom3(const QString& dataFolder, const PtyPair& keyerLine) {
    Platform::IniFile settings(QDir(dataFolder).filePath("Tovo Logger.ini"));
    settings.Write("Ports", "IsOtherPort2", "True");
    settings.Write("Ports", "IsWinKey2", "True");
    settings.Write("Ports", "PortDevice2", keyerLine.SlaveName());
    settings.Write("Configurer", "Enter Mode", "True");
    settings.Write("Radio", "Log Mode Rule", "0");
}

}  // namespace TestSupport
