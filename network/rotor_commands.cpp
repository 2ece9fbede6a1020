#include "network/rotor_commands.h"

#include <QHostAddress>
#include <QStringList>
#include <QUdpSocket>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace TovoLoggerCommon {

namespace {

QString Element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
}

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

// The rotor targets: "address:port" entries, or the default addresses at the rotor port.
// A malformed entry ends the sending with its message; the entries before it were served.
void SendToRotorTargets(const QString& document) {
    const QStringList targets = CommonWithVemb::GetSetting(QStringLiteral("BroadcastRotorAddr"), QStringLiteral("Use_Default"))
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QUdpSocket socket;
    const QByteArray bytes = document.toLatin1();
    if (targets.isEmpty() || targets.first() == QLatin1String("Use_Default")) {
        const quint16 port = quint16(CommonWithVemb::GetSetting(QStringLiteral("RotorStartPort"), 12040).toInt());
        for (const QString& ip : CommonWithVemb::GetSetting(QStringLiteral("DestinationIPs"), QStringLiteral("127.0.0.1"))
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            socket.writeDatagram(bytes, QHostAddress(ip), port);
        return;
    }
    for (const QString& target : targets) {
        const QStringList parts = target.split(QLatin1Char(':'));
        if (parts.size() != 2) {
            MsgBox(QStringLiteral("BroadcastRotorAddr must be in the format IP_Address:PortNumber, such as 192.168.1.2:12040"),
                   vbCritical, QStringLiteral("Tovo Logger.ini Error"));
            return;
        }
        socket.writeDatagram(bytes, QHostAddress(parts[0]), quint16(parts[1].toInt()));
    }
}

}  // namespace

QString GoAziDocument(double bearing, const QString& rotor, double offset, bool bidirectional, double band) {
    return QStringLiteral("<TovoRotor>") + Element(QStringLiteral("rotor"), rotor) +
           Element(QStringLiteral("goazi"), OneDecimal(bearing)) + Element(QStringLiteral("offset"), OneDecimal(offset)) +
           Element(QStringLiteral("bidirectional"), bidirectional ? QStringLiteral("-1") : QStringLiteral("0")) +
           Element(QStringLiteral("freqband"), OneDecimal(band)) + QStringLiteral("</TovoRotor>");
}

QString StopRotorDocument(const QString& rotor, double band) {
    return QStringLiteral("<TovoRotor><stop>") + Element(QStringLiteral("rotor"), rotor) +
           Element(QStringLiteral("freqband"), OneDecimal(band)) + QStringLiteral("</stop></TovoRotor>");
}

void SendRotorProgramCommand(const QString& command, int radioNr) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    const double band = radio ? radio->Band() : 0;
    // The antenna map names no rotors yet: the program's selected rotor turns.
    const QStringList rotors = {QStringLiteral("*")};
    for (const QString& rotor : rotors) {
        if (command == QLatin1String("AR:0"))
            SendToRotorTargets(StopRotorDocument(rotor, band));
        else
            SendToRotorTargets(GoAziDocument(VB::Val(command.mid(3)), rotor, 0, false, band));
    }
}

void RotorCommand(const QString& countryPrefix, const QString& command, int radioNr) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "RotorCommand", [&] {
        CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "TovoRotor",
                              [&] { SendRotorProgramCommand(command, radioNr); });
        if (command == QLatin1String("AR:0"))
            StatusBarMessage(QStringLiteral("Stopped Rotor"), false, false, radioNr);
        else
            StatusBarMessage(QStringLiteral("Turning Rotor to ") + countryPrefix + QStringLiteral(" - ") +
                                 QString::number(qRound(VB::Val(command.mid(3)))) + QChar(0xB0),
                             false, false, radioNr);
    });
}

void mnu_TurnRotorClick(const QString& text, int radioNr, bool longPath) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "mnu_TurnRotorClick", [&] {
        QString command, prefix;
        if (VB::IsNumeric(text)) {
            const double bearing = VB::Val(text);
            if (bearing > 360 || bearing < 0) return;
            command = QStringLiteral("GA:") + QStringLiteral("%1").arg(qRound(bearing), 3, 10, QLatin1Char('0'));
        } else if (text.size() > 2) {
            Contact contact;
            contact.SetCallSign(text);
            const float heading = longPath ? contact.LPHeading() : contact.Heading();
            command = QStringLiteral("GA:") + QStringLiteral("%1").arg(qRound(heading), 3, 10, QLatin1Char('0'));
            prefix = contact.CountryPrefix();
        } else {
            StatusBarMessage(QStringLiteral("Enter full callsign"), false, false, radioNr);
            return;
        }
        RotorCommand(prefix, command, radioNr);
    });
}

QString ClusterLookupCommand() {
    return CommonWithVemb::GetSetting(QStringLiteral("DXSpider"), QStringLiteral("False")).toUpper() ==
                   QLatin1String("TRUE")
               ? QStringLiteral("sh/qrz ")
               : QStringLiteral("sh/buck ");
}

}  // namespace TovoLoggerCommon
