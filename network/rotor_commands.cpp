/*
 * Turns a bearing or a callsign into a short text command and hands one turn or stop to the
 * broadcaster for each rotor of the radio's antenna. Control runs from mnu_TurnRotorClick through
 * RotorCommand and RotorProgramCommand to SendRotorProgramCommand, which looks up the radio, its
 * antenna and the antenna's rotors. The command stays plain text along that path and is only taken
 * apart at its end. The XML builders form the matching datagrams, and two small helpers serve the
 * cluster windows.
 */
#include "network/rotor_commands.h"

#include <QStringList>

#include "contest/report_viewer.h"
#include "contest/score_document.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/text_utils.h"
#include "core/vb_compat.h"
#include "logdb/contact.h"
#include "network/globals.h"
#include "network/spot_filter.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"

namespace TovoLoggerCommon {

namespace {

// Numbers as the rotor program reads them on any machine: a decimal point, one decimal.
QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

// Rounds to the nearest whole degree and pads with zeros, so 7.6 becomes "008" and 45 becomes
// "045".
QString Bearing3(double value) { return QStringLiteral("%1").arg(qRound(value), 3, 10, QLatin1Char('0')); }

}  // namespace

QString XmlElement(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + XmlEscaped(value) + QStringLiteral("</") + name +
           QLatin1Char('>');
}

// The flag travels as "-1" for true and "0" for false, the Visual Basic form of a Boolean, not as
// "true" or "1".
QString GoAziDocument(double bearing, const QString& rotor, double offset, bool bidirectional, double band) {
    return QStringLiteral("<TovoRotor>") + XmlElement(QStringLiteral("rotor"), rotor) +
           XmlElement(QStringLiteral("goazi"), OneDecimal(bearing)) + XmlElement(QStringLiteral("offset"), OneDecimal(offset)) +
           XmlElement(QStringLiteral("bidirectional"), bidirectional ? QStringLiteral("-1") : QStringLiteral("0")) +
           XmlElement(QStringLiteral("freqband"), OneDecimal(band)) + QStringLiteral("</TovoRotor>");
}

// Here rotor and band sit inside a stop element, while GoAziDocument puts its fields directly
// under the root.
QString StopRotorDocument(const QString& rotor, double band) {
    return QStringLiteral("<TovoRotor><stop>") + XmlElement(QStringLiteral("rotor"), rotor) +
           XmlElement(QStringLiteral("freqband"), OneDecimal(band)) + QStringLiteral("</stop></TovoRotor>");
}

void SendRotorProgramCommand(const QString& command, int radioNr) {
    // Without a broadcaster this throws. RotorProgramCommand catches that in its guard; a direct
    // caller has to handle it.
    if (!gTovoInterface) throw ObjectNotSetError();
    // With no station or no such radio the command still goes out, with antenna -1 and band 0.
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    const int antenna = radio ? radio->AntennaCode() : -1;
    const double band = radio ? radio->Band() : 0;
    QStringList rotors;
    double offset = 0;
    bool bidirectional = false;
    if (gAntennaMap) {
        // The port is a comma-separated list: "1, 2," gives the rotors "1" and "2", because blank
        // parts are dropped and the rest trimmed.
        for (const QString& name : gAntennaMap->PortFor(antenna).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty()) rotors << name.trimmed();
        offset = VB::Val(gAntennaMap->OffsetFor(antenna));
        bidirectional = gAntennaMap->BidirectionalFor(antenna);
    }
    // An antenna without rotors turns the one selected in the rotor program.
    if (rotors.isEmpty() || rotors.first() == QLatin1String("-1")) rotors = QStringList{QStringLiteral("*")};
    for (const QString& rotor : rotors) {
        // Only the exact text "AR:0" stops. Anything else is taken as a turn whose bearing starts
        // after the three characters "GA:", so "GA:045" turns to 45.
        if (command == QLatin1String("AR:0"))
            gTovoInterface->NewStopRotor(rotor, band);
        else
            gTovoInterface->NewGoAzi(VB::Val(command.mid(3)), rotor, offset, bidirectional, band);
    }
}

void RotorProgramCommand(const QString& command, int radioNr) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "TovoRotor",
                          [&] { SendRotorProgramCommand(command, radioNr); });
}

void RotorCommand(const QString& countryPrefix, const QString& command, int radioNr) {
    (void)countryPrefix;  // named only on the status line of an outside rotor program's turn
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "RotorCommand", [&] {
        RotorProgramCommand(command, radioNr);
        // The outside rotor programs driven by a conversation with their windows do not exist
        // on this system: the command has reached the rotor program, and that is all.
    });
}

void mnu_TurnRotorClick(const QString& text, int radioNr, bool longPath) {
    CommonWithVemb::Guard(QStringLiteral("TovoLoggerCommon"), "mnu_TurnRotorClick", [&] {
        QString command, prefix;
        if (VB::IsNumeric(text)) {
            // Numbers are tested before calls, so "180" is a bearing although it is long enough
            // for a call. Both 0 and 360 are accepted, while 361 ends the lambda without a command
            // or a message.
            const double bearing = VB::Val(text);
            if (bearing > 360 || bearing < 0) return;
            command = QStringLiteral("GA:") + Bearing3(bearing);
        } else if (text.size() > 2) {
            // A temporary contact works out the heading. The call has to be set before the
            // headings and the prefix are read, since they follow from it.
            Contact contact;
            contact.SetCallSign(text);
            command = QStringLiteral("GA:") + Bearing3(longPath ? contact.LPHeading() : contact.Heading());
            prefix = contact.CountryPrefix();
        } else {
            StatusBarMessage(QStringLiteral("Enter full callsign"), false, false, radioNr);
            return;
        }
        RotorCommand(prefix, command, radioNr);
    });
}

// The setting is compared in upper case, so "True" and "true" both choose sh/qrz. Each result ends
// in a space so that a call can be appended directly.
QString ClusterLookupCommand() {
    return CommonWithVemb::GetSetting(QStringLiteral("DXSpider"), QStringLiteral("False")).toUpper() ==
                   QLatin1String("TRUE")
               ? QStringLiteral("sh/qrz ")
               : QStringLiteral("sh/buck ");
}

void ShowSpotFilterDescription() {
    if (!gSpotFilter) return;
    QString text = gSpotFilter->Description();
    // Pairs of CR and LF become one newline first, then the remaining lone CRs. In the reverse
    // order each pair would turn into two line breaks.
    LogCheck::ShowReportText(text.replace(kCrLf, QStringLiteral("\n")).replace(QChar(13), QChar(10)), false);
}

}  // namespace TovoLoggerCommon
