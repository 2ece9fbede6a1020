/*
 * Turns a logger's datagram into a RotorCommand, formats heading reports and decides whose
 * commands are accepted. ParseRotorCommand has CheckDocument read the whole text before a second
 * reader extracts the fields, so a document that breaks off halfway has no effect. ResolveHosts
 * builds a list of the kind SenderAllowed searches, and both pass addresses through Plain so that
 * equal hosts compare equal.
 */
#include "rotor-program/rotor_command.h"

#include <QHostInfo>
#include <QXmlStreamReader>

#include "rotor-program/rotor_module.h"

namespace RotorModule {

namespace {

bool Fail(QString* why, const QString& reason) {
    if (why) *why = reason;
    return false;
}

// A complete, well-formed document whose first node is the TovoRotor element.
bool CheckDocument(const QString& text, QString* why) {
    QXmlStreamReader xml(text);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // After the root is found, reading goes on only to bring out errors further down, which
        // hasError reports after the loop.
        if (rootSeen) continue;
        switch (token) {
            case QXmlStreamReader::StartDocument:
                // The reader gives this token even for text without a declaration; only a real
                // declaration supplies a version.
                if (!xml.documentVersion().isEmpty()) return Fail(why, "an XML declaration precedes the root");
                break;
            case QXmlStreamReader::Characters:
                if (!xml.isWhitespace()) return Fail(why, "text precedes the root");
                break;
            case QXmlStreamReader::StartElement:
                if (xml.name() != QLatin1String("TovoRotor"))
                    return Fail(why, "the root is " + xml.name().toString());
                rootSeen = true;
                break;
            case QXmlStreamReader::Invalid: break;
            default: return Fail(why, "another node precedes the root");
        }
    }
    if (xml.hasError()) return Fail(why, "not XML: " + xml.errorString());
    if (!rootSeen) return Fail(why, "no root element");
    return true;
}

// Reduces an IPv4 address mapped into IPv6 to plain IPv4, since the two forms of one host would
// not compare equal. Other addresses come back unchanged.
QHostAddress Plain(const QHostAddress& a) {
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : a;
}

}  // namespace

// Turn is the default kind, and a repeated child overwrites the earlier value. A stop, hwnd or
// stopprogram element ends the reading at once, so children after it are ignored; unknown elements
// are skipped.
std::optional<RotorCommand> ParseRotorCommand(const QString& text, QString* why) {
    if (!CheckDocument(text, why)) return std::nullopt;
    QXmlStreamReader xml(text);
    // Needs no end test, because CheckDocument has already proved that a root element exists.
    while (xml.readNext() != QXmlStreamReader::StartElement) {
    }
    RotorCommand cmd;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("goazi")) {
            cmd.heading = Val(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("rotor")) {
            cmd.rotor = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("offset")) {
            cmd.offset = Val(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("bidirectional")) {
            cmd.bidirectional = ToBoolean(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("stop")) {
            cmd.kind = RotorCommand::Kind::Stop;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("rotor"))
                    cmd.rotor = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml.skipCurrentElement();
            }
            return cmd;
        } else if (name == QLatin1String("hwnd")) {
            cmd.kind = RotorCommand::Kind::RegisterWindow;
            cmd.hwnd = static_cast<qint64>(Val(xml.readElementText(QXmlStreamReader::IncludeChildElements)));
            return cmd;
        } else if (name == QLatin1String("stopprogram")) {
            cmd.kind = RotorCommand::Kind::StopProgram;
            return cmd;
        } else {
            xml.skipCurrentElement();
        }
    }
    return cmd;
}

QByteArray HeadingReport(const QString& description, double heading) {
    return (description + " @ " + FormatWhole(heading) + QChar(0xB0)).toLatin1();
}

QList<QHostAddress> ResolveHosts(const QStringList& hosts) {
    QList<QHostAddress> out;
    for (const QString& host : hosts) {
        QHostAddress address;
        if (address.setAddress(host)) {
            out << Plain(address);
            continue;
        }
        // This lookup blocks the calling thread until it finishes or fails.
        const QHostInfo info = QHostInfo::fromName(host);
        for (const QHostAddress& a : info.addresses()) out << Plain(a);
    }
    return out;
}

bool SenderAllowed(const QHostAddress& sender, const QList<QHostAddress>& allowed) {
    const QHostAddress s = Plain(sender);
    // Loopback is accepted before the list is searched, so local commands work even with an empty
    // list.
    if (s.isLoopback()) return true;
    for (const QHostAddress& a : allowed)
        if (a == s) return true;
    return false;
}

}  // namespace RotorModule
