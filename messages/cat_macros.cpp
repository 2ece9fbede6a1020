// CAT and station-hardware macros: raw commands for the radios, pauses between them, OTRSP
// commands for the SO2R controller, tuning steps, transmit, RIT, stereo, antennas and audio.

#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "messages/cat_macro_queue.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "messages/macro_services.h"
#include "messages/macro_steps.h"
#include "network/globals.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"

namespace Macros::Steps {
namespace {

// CAT and OTRSP macros go to radio 1 unless the station works two radios.
int MacroRadio(int formRadio) { return gSO2R ? formRadio : 1; }

// Null when gPortManager is null or of another type; Otrsp and RitAndStereo then report
// NotAvailable instead of calling it.
TovoPortManager* PortManager() { return dynamic_cast<TovoPortManager*>(gPortManager); }

// Only letters, digits and "/" of a typed call reach a CAT command: a ";" would add commands.
QString CallForCat(const QString& call) {
    QString out;
    for (QChar c : call.toUpper())
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/') out += c;
    return out;
}

void Send(int radioNr, const QByteArray& command) { CatMacroQueue::Instance().Send(radioNr, command); }

// Spaces go first, then pairs of hex digits become bytes and a "/" ends a command. "FE FE/0D"
// becomes "FEFE/0D" and is sent as two commands, the bytes FE FE and then the byte 0D.
void SubCatHexCmdHandler(QString argument, int radioNr) {
    argument.remove(QLatin1Char(' '));
    if (QString(argument).remove(QLatin1Char('/')).size() % 2 != 0) {
        ReportMacroError(QStringLiteral(
            "Error: Cat macro command does not contain an even number of hex characters when spaces are removed."));
        return;
    }
    // A leading "/" would be read as part of the first pair and shift the pairs after it by one
    // character.
    if (argument.startsWith(QLatin1Char('/'))) argument.remove(0, 1);
    if (argument.isEmpty()) return;
    QByteArray buffer;
    while (argument.size() >= 2) {
        // The leading hexadecimal digits of the pair; none read as 0.
        const QString pair = argument.left(2);
        int value = 0;
        for (QChar c : pair) {
            bool ok = false;
            const int digit = QString(c).toInt(&ok, 16);
            if (!ok) break;
            value = value * 16 + digit;
        }
        buffer += char(value & 0xFF);
        argument.remove(0, 2);
        if (argument.startsWith(QLatin1Char('/'))) {
            Send(radioNr, buffer);
            buffer.clear();
            argument.remove(0, 1);
        }
    }
    Send(radioNr, buffer);
}

void SubCatAscCmdHandler(QString argument, int radioNr) {
    if (argument.startsWith(QLatin1Char('/'))) argument.remove(0, 1);
    if (argument.isEmpty()) return;
    QByteArray buffer;
    while (!argument.isEmpty()) {
        bool ok = false;
        // The size test comes first because argument[3] needs four characters. With "<ZZ>" the
        // conversion fails, ok stays false and the "<" is taken as an ordinary character.
        const int code = argument.size() >= 4 && argument[0] == u'<' && argument[3] == u'>'
                             ? argument.mid(1, 2).toInt(&ok, 16)
                             : -1;
        if (ok) {
            buffer += char(code & 0xFF);
            argument.remove(0, 4);
        } else {
            buffer += QString(argument[0]).toLatin1();
            argument.remove(0, 1);
        }
        if (argument.startsWith(QLatin1Char('/'))) {
            Send(radioNr, buffer);
            buffer.clear();
            argument.remove(0, 1);
        }
    }
    Send(radioNr, buffer);
}

// Takes the CAT macro at the position out of the text and sends its commands.
void CatMacro(QString& text, qsizetype position, int formRadio, int prefixLength, bool hex) {
    const qsizetype close = text.indexOf(QLatin1Char('}'), position + prefixLength);
    if (close < 0) {
        // Without its "}" the macro's length is unknown. Emptying the whole message keeps a
        // fragment of a radio command from being sent as text, and later searches in it find
        // nothing.
        text.clear();
        ReportMacroError(hex ? QStringLiteral("Error: CatHex macro command end terminator missing.")
                             : QStringLiteral("Error: CatAsc macro command end terminator missing."));
        return;
    }
    QString argument = text.mid(position + prefixLength, close - position - prefixLength);
    // The hex handler drops its spaces itself; in the text form just the leading ones go, as later
    // ones belong to the command.
    if (!hex)
        while (argument.startsWith(QLatin1Char(' '))) argument.remove(0, 1);
    text.remove(position, close - position + 1);
    if (hex)
        SubCatHexCmdHandler(argument, MacroRadio(formRadio));
    else
        SubCatAscCmdHandler(argument, MacroRadio(formRadio));
    if (!text.contains(QLatin1String(".WAV"), Qt::CaseInsensitive))
        WindowOperations().ResumeRepeat(ActiveRadioNr());
}

// Takes out macros whose condition the active radio does not meet: with radio 1 active, the first
// {CATA2 and the first {CATI1 in the text; with radio 2, the first {CATA1 and the first {CATI2.
// The prefixes stop before HEX or ASC and so match both. Without an active radio the number is 0
// and nothing is removed.
void RemoveInvalidCatCmds(QString& text) {
    const int r = ActiveRadioNr();
    const std::pair<const char*, int> conditional[] = {{"{CATA2", 1}, {"{CATA1", 2}, {"{CATI1", 1}, {"{CATI2", 2}};
    for (const auto& [prefix, when] : conditional) {
        if (r != when) continue;
        const qsizetype at = text.indexOf(QLatin1String(prefix), 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        if (close < 0) {
            text.clear();
            ReportMacroError(QStringLiteral("Error: ") + QLatin1String(prefix + 1) +
                             QStringLiteral(" macro command end terminator not found."));
            return;
        }
        text.remove(at, close - at + 1);
    }
}

// Takes a delay macro out of the text; its delay in 50 ms steps (0-20).
int DelayMacro(QString& text, qsizetype position, int prefixLength, const QString& name) {
    const qsizetype close = text.indexOf(QLatin1Char('}'), position + prefixLength);
    if (close < 0) {
        text.clear();
        ReportMacroError(QStringLiteral("Error: ") + name + QStringLiteral(" macro command end terminator missing."));
        return 0;
    }
    bool ok = false;
    const double value = text.mid(position + prefixLength, close - position - prefixLength).trimmed().toDouble(&ok);
    text.remove(position, close - position + 1);
    if (!ok) return 0;
    // The inner clamp brings a huge number into the range of int before it is rounded. "2.5"
    // rounds to 3 steps (150 ms), "30" is cut to 20 (1000 ms) and a negative number gives 0.
    return std::clamp(int(std::lround(std::clamp(value, -32768.0, 32767.0))), 0, 20);
}

}  // namespace

// Sends the commands found in one pass, then queues the pause. "{CAT1ASC A}{CATDELAY 4}{CAT1ASC
// B}" sends A and queues 200 ms in the first pass; the text has changed, so StringSubstitutions
// makes another pass, and B then waits behind the pause.
void CatBlock(QString& text) {
    const int active = ActiveRadioNr();
    // A command leaves the text in this step, so the "!" and "#" of an "ASC KY" command have to be
    // filled in before that. The replacements cover the whole text, not just the macro.
    if (Has(text, "ASC KY") && ContactModeOf(active) == QLatin1String("CW")) {
        const QString call = CallForCat(FocusCallField());
        const auto focusRadio = gStation ? gStation->FocusRadio() : nullptr;
        const int nr = focusRadio ? focusRadio->RadioNr() : 1;
        // While a call is typed, the number reserved for the focus radio counts; with an empty
        // field it is the sent number of that radio's last logged contact, or 0 without one. The
        // range test guards both arrays.
        const int serial = nr >= 1 && nr <= 2 ? (!FocusCallField().isEmpty()
                                                     ? gReservedQSONr[nr]
                                                     : (gLastLoggedContact[nr] ? gLastLoggedContact[nr]->SentNR() : 0))
                                              : 0;
        const QString number =
            gLeadingZeroFilled ? QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0')) : QString::number(serial);
        if (!FocusCallField().isEmpty())
            text.replace(QLatin1Char('!'), call);
        else
            text.remove(QLatin1Char('!'));
        text.replace(QLatin1Char('#'), number);
    }
    int delay = 0;
    if (Has(text, "{CATDELAY"))
        delay = DelayMacro(text, text.indexOf(QLatin1String("{CATDELAY"), 0, Qt::CaseInsensitive), 9,
                           QStringLiteral("CatDelay"));
    RemoveInvalidCatCmds(text);
    struct Form {
        const char* prefix;
        int radio;
        bool hex;
        int onlyWhen;  // 0 always, 1 the radio is active, -1 it is not
    };
    static const Form forms[] = {
        {"{CAT1HEX", 1, true, 0},   {"{CAT2HEX", 2, true, 0},    {"{CAT1ASC", 1, false, 0},
        {"{CAT2ASC", 2, false, 0},  {"{CATA1HEX", 1, true, 1},   {"{CATA2HEX", 2, true, 1},
        {"{CATA1ASC", 1, false, 1}, {"{CATA2ASC", 2, false, 1},  {"{CATI1HEX", 1, true, -1},
        {"{CATI2HEX", 2, true, -1}, {"{CATI1ASC", 1, false, -1}, {"{CATI2ASC", 2, false, -1}};
    // The table's order decides, not the order in the text, and a form is handled once a pass; a
    // second macro of the same form is left for the next pass.
    for (const Form& form : forms) {
        const qsizetype at = text.indexOf(QLatin1String(form.prefix), 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        CatMacro(text, at, form.radio, int(qstrlen(form.prefix)), form.hex);
    }
    if (delay > 0) CatMacroQueue::Instance().Pause(delay * 50);
}

// The 6 is the length of "{OTRSP". What follows up to the "}" is passed on untrimmed, and the
// macro is gone from the text whether or not there is a port manager to take it.
void Otrsp(QString& text, qsizetype position) {
    const qsizetype close = text.indexOf(QLatin1Char('}'), position + 6);
    if (close < 0) {
        text.clear();
        ReportMacroError(QStringLiteral("Error: OTRSP macro command end terminator missing."));
        return;
    }
    const QString command = text.mid(position + 6, close - position - 6);
    text.remove(position, close - position + 1);
    if (TovoPortManager* manager = PortManager())
        manager->SetOtrsp(command, gSO2R ? FocusWindowNr() : 1);
    else
        NotAvailable(QStringLiteral("SetOtrsp"));
}

void AdvancedSO2R(QString& text) {
    if (Take(text, "{ADVSO2RON}")) gAdvancedSO2R = true;
    // A text with both macros ends with the mode off, as this order sets it last.
    if (Take(text, "{ADVSO2ROFF}")) gAdvancedSO2R = false;
}

void QsyCQ(QString& text) {
    if (!Take(text, "{QSYCQ}")) return;
    const auto radio = gStation ? gStation->FocusRadio() : nullptr;
    const auto* spots = dynamic_cast<PacketSpotManager*>(gSpotManager);
    const auto spot = spots && radio ? spots->FindspotOnThisBand(QStringLiteral("CQ-Frequency"), radio->Frequency())
                                     : nullptr;
    WindowOperations().SetAltQPressed(FocusWindowNr());
    if (radio) radio->QsyMainReceiver(spot, true);
}

// {PGUP} lowers the active radio's frequency by gPageStepKHz, {PGDN} raises it. The wait for a
// {PGDELAY comes before the step and is made here, not in the CAT queue.
void PageSteps(QString& text) {
    for (const auto& [macro, sign] : {std::pair{"{PGUP}", -1.0}, std::pair{"{PGDN}", 1.0}}) {
        if (!Take(text, macro)) continue;
        if (Has(text, "{PGDELAY")) {
            const int delay = DelayMacro(text, text.indexOf(QLatin1String("{PGDELAY"), 0, Qt::CaseInsensitive), 8,
                                         QStringLiteral("PgDelay"));
            // A delay without its "}" refused the whole message: no step either.
            if (text.isEmpty()) return;
            if (delay > 0) CW::Wait(delay * 50);
        }
        if (const auto radio = ActiveRadio())
            radio->SetFrequency(radio->Frequency() + sign * gPageStepKHz, false, false, false, true);
    }
}

void Transmit(QString& text) {
    // The digital window is asked first, so while one is loaded {TX} stays in the text.
    if (TovoLoggerCommon::IsDigitalWindowLoaded() || !Take(text, "{TX}")) return;
    if (const auto radio = ActiveRadio()) radio->SetXmit(true);
}

void JumpRx(QString& text) {
    if (Take(text, "{JUMPRX}")) WindowOperations().FocusOtherEntryWindow();
    if (Take(text, "{JUMPRXTX}")) {
        WindowOperations().SecondEntryWindow();
        if (gStation) gStation->SwapRadios();
        // ActiveRadioNr is read after the swap, so the focus goes to the window of the radio that
        // is active by then.
        WindowOperations().FocusEntryWindow(ActiveRadioNr());
    }
}

void Beep(QString& text) {
    if (Take(text, "{BEEP}")) QApplication::beep();
}

void RitAndStereo(QString& text) {
    const auto radio = ActiveRadio();
    // Take stands before the radio test so that the macro leaves the text even without a radio.
    if (Take(text, "{CLEARRIT}") && radio) radio->ClearRIT();
    for (const auto& [macro, on] : {std::pair{"{STEREOON}", true}, std::pair{"{STEREOOFF}", false}}) {
        if (!Take(text, macro)) continue;
        gStereoOn = on;
        if (TovoPortManager* manager = PortManager())
            manager->SetStereo(FocusWindowNr(), on);
        else
            NotAvailable(QStringLiteral("SetStereo"));
        if (radio && !TovoLoggerCommon::IsDVKFor(radio->RadioNr()) && radio->RadioControlPort())
            radio->RadioControlPort()->PinSet(5, on);
    }
}

void AntennaAndAudio(QString& text) {
    const auto active = ActiveRadio();
    const auto inactive = gStation ? gStation->InActiveRadio() : nullptr;
    for (int n = 1; n <= 4; ++n) {
        const QByteArray macro = "{ANTRX" + QByteArray::number(n) + "TOGGLE}";
        if (Take(text, macro.constData()) && active) active->RadioAntRxAnt(n);
    }
    const struct {
        const char* macro;
        bool isActive;
        int state;
    } audio[] = {{"{ACTIVEAUDIOTOGGLE}", true, 0}, {"{INACTIVEAUDIOTOGGLE}", false, 0},
                 {"{ACTIVEAUDIOOFF}", true, 2},    {"{INACTIVEAUDIOOFF}", false, 2},
                 {"{ACTIVEAUDIOON}", true, 1},     {"{INACTIVEAUDIOON}", false, 1}};
    // The states passed on are 0 for toggle, 1 for on and 2 for off. With OFF and ON for the same
    // radio in one text, the table's order makes ON the last.
    for (const auto& a : audio) {
        if (!Take(text, a.macro)) continue;
        if (const auto radio = a.isActive ? active : inactive) radio->AFGainToggle(a.state);
    }
}

}  // namespace Macros::Steps
