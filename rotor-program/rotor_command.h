#pragma once
// The logger's command datagrams (an XML document with the root "TovoRotor") and the
// heading reports sent back.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct RotorCommand {
    enum class Kind { Turn, Stop, RegisterWindow, StopProgram };
    Kind kind = Kind::Turn;
    QString rotor;            // a description, a port number, or "*"
    double heading = 0;       // goazi
    double offset = 0;
    bool bidirectional = false;
    qint64 hwnd = 0;
};

namespace RotorModule {

// Reads one datagram. Returns nothing, with the reason in `why`, when the datagram is to
// be dropped: not well-formed XML, a declaration or anything else before the root, or
// another root. Throws RotorError when a child's text can't be applied (a bidirectional
// text that is no boolean). The rotor named inside a stop element is the one stopped.
std::optional<RotorCommand> ParseRotorCommand(const QString& text, QString* why = nullptr);

// The datagram bytes, system code page: "Tower @ 123°".
QByteArray HeadingReport(const QString& description, double heading);

// Addresses of host names or dotted addresses; names that don't resolve are left out.
QList<QHostAddress> ResolveHosts(const QStringList& hosts);

// Commands are taken from loopback and from the allowed addresses only.
bool SenderAllowed(const QHostAddress& sender, const QList<QHostAddress>& allowed);

}  // namespace RotorModule
