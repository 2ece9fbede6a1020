/*
 * Keeps the program's picture of one radio and brings its CAT link into use. Set-up starts from
 * the interface type and port given beforehand, restores the saved settings, fills the command
 * slots, gives the serial line the values of the model and sends the start-up commands; a radio
 * whose line is not already open falls back to manual. The frequency getters choose between the
 * two stored VFOs by interface type, selected VFO and model, and the band and the descriptions
 * build on that choice. The station and the port manager are reached through globals that may be
 * null, so they are tested before use.
 */
#include "radio/radio_interface.h"

#include <QTimer>
#include <cmath>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "platform/comm_port.h"
#include "radio/cw/shared_block.h"
#include "radio/frequency_manager.h"
#include "radio/globals.h"
#include "radio/output_scheduler.h"
#include "radio/radio_command_manager.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"

using RadioCodes::CatCode;

RadioInterface::RadioInterface(int radioNr, QObject* parent) : QObject(parent), m_radioNr(radioNr) {}
RadioInterface::~RadioInterface() = default;

namespace {

QString RadioInterfaceTrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

qint64 Now() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

// Models that report on VFO A whichever VFO is selected.
bool AlwaysVfoA(int type, bool forDialFrequency) {
    // Types 225 and 233 answer differently by purpose: with VFO B selected, Frequency() still
    // reads VFO A, while RadioFrequency() follows the selection to VFO B.
    switch (type) {
        case 210: case 230: case 235: case 250: case 260: case 270: case 271: case 280: return true;
        case 225: case 233: return !forDialFrequency;
        default: return false;
    }
}

QString Kilohertz(double kHz) { return QString::number(kHz, 'f', 2); }

}  // namespace

// ================================================================ properties

int RadioInterface::CWSpeed() {
    // Zero means "not loaded yet", so the setting is read at the first call and kept from then on.
    // Without a saved value the speed is 12.
    if (m_cwSpeed == 0 && m_radioNr > 0)
        m_cwSpeed = CommonWithVemb::GetSetting(QStringLiteral("CW Speed ") + QString::number(m_radioNr), 12).toInt();
    return m_cwSpeed;
}

void RadioInterface::SetCWSpeed(int wpm) {
    // The comparison must come before the assignment below, or a new speed would never be saved.
    if (wpm != m_cwSpeed) CommonWithVemb::SaveSetting(QStringLiteral("CW Speed ") + QString::number(m_radioNr), wpm);
    m_cwSpeed = wpm;
}

void RadioInterface::SetIsRadioCodec(bool on) {
    // Writes the setting on a change alone. InitializeBody assigns the field directly, so loading
    // the value does not write it back.
    if (on != m_isRadioCodec)
        CommonWithVemb::SaveSetting(QStringLiteral("IsRadioCodec ") + QString::number(m_radioNr), on);
    m_isRadioCodec = on;
}

void RadioInterface::SetMicLevel(int level) {
    // Keeps the last non-zero level, so that there is still a value to return to after the
    // microphone was muted.
    if (level != 0) m_micLevel = level;
}

void RadioInterface::SetAFGain(int gain) {
    if (gain == 0) {
        m_mute = true;
        return;
    }
    m_mute = false;
    m_afGain = gain;
}

void RadioInterface::SetVFOAFrequency(double kHz) {
    // The new frequency is stored first because the outputs and rotor windows follow the radio's
    // band. False means not forced: an unchanged band needs no new output.
    m_vfoA = kHz;
    setLPTPort(false);
    setRotorForms();
}

void RadioInterface::SaveTrvrOffset() {
    // SetTrvrOffset changes the value in memory alone; it lasts beyond this run only after this
    // call. InitializeBody reads the same key back.
    CommonWithVemb::SaveSetting(QStringLiteral("OffsetRadio ") + QString::number(m_radioNr), m_trvrOffset);
}

// The cast gives nullptr both for a missing port and for a station port of another class, so
// callers must test the result.
TovoPort* RadioInterface::CatPort() const { return dynamic_cast<TovoPort*>(m_commPort.get()); }

// ================================================================ derived values

double RadioInterface::Frequency() const {
    // Interface type 3 stands for VFO B whatever is selected. Type 1 follows the selected VFO
    // unless the model reports on VFO A regardless; types 0 and 2 use VFO A.
    bool vfoB = m_interfaceType == 3;
    if (m_interfaceType == 1 && !m_isVFOA && !AlwaysVfoA(RadioType(), false)) vfoB = true;
    if (!vfoB) return m_vfoA;
    // An unset VFO B takes over VFO A's value for good, not just for this answer, so later readers
    // of m_vfoB see it too. This is why the field is mutable.
    if (m_vfoB == 0) m_vfoB = m_vfoA;
    return m_vfoB;
}

double RadioInterface::SplitFrequency() const {
    // Without split the answer is VFO B for type 3 and VFO A for the rest. With split it is the
    // opposite VFO: type 2 gives B, type 3 gives A, and types 0 and 1 go by m_isVFOA.
    if (!m_isSplit) return m_interfaceType == 3 ? m_vfoB : m_vfoA;
    switch (m_interfaceType) {
        case 0:
        case 1: return m_isVFOA ? m_vfoB : m_vfoA;
        case 2: return m_vfoB;
        default: return m_vfoA;
    }
}

double RadioInterface::RadioFrequency() const {
    // The same choice as in Frequency(), but with the dial rule for types 225 and 233, and an
    // unset VFO B is replaced by VFO A for this answer without being stored.
    bool vfoB = m_interfaceType == 3;
    if (m_interfaceType == 1 && !m_isVFOA && !AlwaysVfoA(RadioType(), true)) vfoB = true;
    const double vfo = vfoB ? (m_vfoB == 0 ? m_vfoA : m_vfoB) : m_vfoA;
    const double offset = m_trvrOffset + m_digiOffset;
    // Without an offset the mode does not matter. With one, a mode found in neither list below
    // ends in 0.
    if (offset == 0) return vfo;
    static const QStringList upper = {"USB", "RTTY-R", "PSK", "AFSK-R", "CW-R"};
    static const QStringList lower = {"LSB", "RTTY", "PSK-R", "AFSK", "CW"};
    // With an offset of 1.5 kHz and a logged 14080, USB gives a dial frequency of 14078.5 and LSB
    // gives 14081.5.
    if (upper.contains(Mode())) return vfo - offset;
    if (lower.contains(Mode())) return vfo + std::abs(offset);
    return 0;
}

double RadioInterface::Band() const { return TovoLoggerCommon::BandFromFreq(Frequency()); }

// Rounds to whole kHz before the integer division, so 13999.6 becomes 14000 and gives 14, not 13.
int RadioInterface::MHz() const { return static_cast<int>(std::llround(Frequency()) / 1000); }

std::shared_ptr<RadioInterface> RadioInterface::OtherRadio() const {
    if (!gStation) return nullptr;
    return gStation->RadioFor(m_radioNr == 1 ? 2 : 1);
}

// Without a port the type is 0, which lies outside every model range tested here.
int RadioInterface::RadioType() const { return m_commPort ? m_commPort->RadioType() : 0; }

// ================================================================ predicates

bool RadioInterface::IsIcom() const {
    const int t = RadioType();
    // The interface type is tested as well because a radio that fell back to manual can still hold
    // its port and so still report a model number.
    return m_interfaceType != 0 && m_commPort && t >= 300 && t <= 399;
}

bool RadioInterface::IsYaesu() const {
    const int t = RadioType();
    return m_interfaceType != 0 && m_commPort && t >= 200 && t <= 299;
}

bool RadioInterface::IsActive() const {
    // Compares radio numbers, not objects, so two objects with the same number count as the same
    // radio.
    return gStation && gStation->ActiveRadio() && gStation->ActiveRadio()->RadioNr() == m_radioNr;
}

bool RadioInterface::IsWinKey() const {
    const TovoPort* port = CWPort();
    return port && port->IsWinKey();
}

bool RadioInterface::IsCQFrequency() const {
    const SpotStoreServices* spots = gSpotManager;
    // Both frequencies are tried, so in split a match on the transmit side is enough.
    return spots && (spots->IsCQFrequency(Frequency()) || spots->IsCQFrequency(TXFreq()));
}

bool RadioInterface::IsRadioCode(const CatCode& cmd) const {
    try {
        // An exception while reading the slot is traced and counts as an empty slot, so the caller
        // simply sends nothing.
        return cmd.HasCommand();
    } catch (...) {
        TraceRadioLog(QStringLiteral("Runtime error in IsRadioCode() for radio number: ") + QString::number(m_radioNr));
        return false;
    }
}

bool RadioInterface::IsDvkRadioPttEnabled() const {
    TovoPortManager* ports = ThePortManager();
    TovoPort* cat = CatPort();
    if (!ports || !ports->LPTPortFor(m_radioNr) || !cat) return false;
    // The second VFO of a shared rig counts here only in SO2R.
    if (m_interfaceType == 3 && !gSO2R) return false;
    if (!ports->IsDVKFor(m_radioNr)) return false;
    // Either handshake line set to "PTT" is enough; otherwise the port's own SSB setting decides.
    if (cat->DTRFunction() == QLatin1String("PTT") || cat->RTSFunction() == QLatin1String("PTT")) return true;
    return cat->IsPTTviaRadioSsb();
}

bool RadioInterface::IsSO2RCwRadio() const {
    const TovoPort* cat = CatPort();
    if (!cat) return false;
    if (m_interfaceType == 3 && !gSO2R) return false;
    return cat->DTRFunction() == QLatin1String("CW") && !IsNoRadio();
}

// ================================================================ port selections

TovoPort* RadioInterface::CWPort() const {
    TovoPortManager* ports = ThePortManager();
    return ports ? ports->CWPortFor(m_radioNr) : nullptr;
}

int RadioInterface::CWPortSelection() const {
    TovoPortManager* ports = ThePortManager();
    // The stored selection is used only while there is no port manager. Once one exists, a radio
    // without a CW port gives 0 whatever was stored.
    if (!ports) return m_cwPortSelection;
    const TovoPort* port = ports->CWPortFor(m_radioNr);
    return port ? port->PortNumber() + 1 : 0;
}

int RadioInterface::LPTPortSelection() const {
    TovoPortManager* ports = ThePortManager();
    const TovoPort* port = ports ? ports->LPTPortFor(m_radioNr) : nullptr;
    // Port numbers are shifted by one so that 0 can mean "no port": port number 0 gives 1.
    return port ? port->PortNumber() + 1 : 0;
}

int RadioInterface::PTTDelay() const {
    const TovoPort* port = CWPort();
    return port ? port->PTTDelay() : 0;
}

// ================================================================ descriptions

QString RadioInterface::Description() const {
    switch (m_interfaceType) {
        case 0: return m_radioNr == 1 ? QStringLiteral("Manual - A") : QStringLiteral("Manual - B");
        case 2: return m_name + QStringLiteral(" VFO A");
        case 3: return m_name + QStringLiteral(" VFO B");
        default: return m_name;
    }
}

QString RadioInterface::FullDescription() const {
    const double kHz = Frequency();
    QString text;
    // From 1000000 kHz (1 GHz) up the text names the wavelength instead of the frequency:
    // centimetres up to and including 24250000 kHz, millimetres above.
    if (kHz < 1000000)
        text = Kilohertz(kHz);
    else if (kHz <= 24250000)
        text = QString::number(TovoLoggerCommon::WavelengthFromFreq(kHz)) + QStringLiteral(" cm");
    else
        text = QString::number(TovoLoggerCommon::MillimetresFromFreq(kHz)) + QStringLiteral(" mm");
    // Only the plus sign has to be added, since a negative number brings its own: 0.5 shows as
    // "+0.50" and -0.5 as "-0.50".
    if (m_isRITOn) text += (m_ritFrequency >= 0 ? QStringLiteral("+") : QString()) + Kilohertz(m_ritFrequency);
    if (m_isSplit) text += QStringLiteral(" (") + Kilohertz(SplitFrequency()) + QLatin1Char(')');
    return text + QLatin1Char(' ') + Mode() + QLatin1Char(' ') + Description() + QLatin1Char(' ') + gProgramModeLabel;
}

QString RadioInterface::StatusDescription() const {
    const QString crlf = QStringLiteral("\r\n");
    // Shows the stored VFO fields as they are, so an unset VFO B appears as 0 here, whereas
    // Frequency() would fill it from VFO A.
    return QStringLiteral("Radio # ") + QString::number(m_radioNr) + crlf + Description() + crlf +
           QStringLiteral("Split: ") + RadioInterfaceTrueFalse(m_isSplit) + crlf + QStringLiteral("VFOA: ") + QString::number(m_vfoA, 'g', 15) +
           crlf + QStringLiteral("VFOB: ") + QString::number(m_vfoB, 'g', 15) + crlf + QStringLiteral("IsVFOA: ") +
           RadioInterfaceTrueFalse(m_isVFOA) + crlf;
}

QString RadioInterface::DXSpiderString() const {
    const double kHz = Frequency();
    return QStringLiteral("on ") + QString::number(std::llround(TovoLoggerCommon::SubBandLowEdge(kHz, QString()))) +
           QLatin1Char('/') + QString::number(std::llround(TovoLoggerCommon::SubBandHighEdge(kHz, QString())));
}

// ================================================================ set-up

RadioInterface::LinkValues RadioInterface::LinkValuesFor(int t, int baud) {
    using Platform::comInputModeBinary;
    using Platform::comInputModeText;
    constexpr int text = comInputModeText;
    constexpr int bytes = comInputModeBinary;
    // Only this range depends on the baud rate. Type 397 at 19200 polls every 200 ms with a 50 ms
    // output gap; at 4800 it gets 250 ms for both, like the rest of the range.
    if (t >= 300 && t <= 399) {
        const bool fast = baud >= 9600;
        const bool ic7800 = t == 397;
        return {fast && ic7800 ? 200 : 250, 1, 1, bytes, fast ? (ic7800 ? 50 : 60) : 250};
    }
    // The values stand in the order of LinkValues: poll interval, InputLen, RThreshold, input
    // mode, output gap. Type 210 thus polls every 400 ms, reads all that has arrived (0), raises a
    // receive event at 23 bytes and leaves 150 ms between commands.
    switch (t) {
        case 101: return {500, 0, 1, text, 100};
        case 120: return {500, 0, 1, text, 40};
        case 145: return {400, 0, 1, text, 20};
        case 181: case 182: return {300, 0, 1, bytes, 40};
        case 200: return {400, 0, 40, bytes, 50};
        case 202: return {400, 0, 1, text, 200};
        case 204: return {1500, 0, 1, bytes, 300};
        case 205: return {500, 0, 75, bytes, 250};
        case 210: case 235: return {400, 0, 23, bytes, 150};
        case 220: return {500, 5, 1, bytes, 150};
        case 225: return {400, 7, 1, bytes, 150};
        case 230: return {400, 0, 22, bytes, 150};
        case 233: case 280: return {300, 0, 1, bytes, 200};
        case 240: return {500, 0, 36, bytes, 150};
        case 245: case 281: case 283: case 285: case 290: return {300, 0, 1, text, 150};
        case 260: case 270: case 271: return {270, 0, 1, bytes, 80};
        case 500: return {80, 0, 1, text, 80};
        case 510: return {300, 0, 1, text, 200};
        case 520: case 525: case 540: return {150, 0, 1, bytes, 50};
        case 600: return {300, 0, 1, text, 150};
        case 610: case 611: return {300, 0, 1, text, 5};
        default: break;
    }
    // Has to follow the switch, so that types such as 101 or 145 keep their own row and the others
    // from 100 to 199 share this one.
    if (t >= 100 && t <= 199) return {500, 0, 1, text, 75};
    return {500, 1, 1, text, 150};
}

void RadioInterface::Initialize(int nr) {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "RadioInterface Initialize", [&] { InitializeBody(nr); });
}

void RadioInterface::InitializeBody(int nr) {
    TovoLoggerCommon::TraceScope trace(QStringLiteral("RadioInterface.Initialize"), TovoLoggerCommon::kTraceGeneral);
    TraceRadioLog(QStringLiteral("Initialize() Enter"));
    // Set first, because the trace lines, setting keys and command slots used from here on go by
    // the radio number.
    m_radioNr = nr;
    // The old memories are written back before the new manager reads them.
    if (m_freqMgr) m_freqMgr->Release();
    m_freqMgr = std::make_shared<FrequencyManager>();
    m_freqMgr->Initialize(nr);
    m_isVFOA = true;
    m_isDualReceive = false;
    m_lastReplyTime = Now();
    // With checkTimeout false this restarts the lost-radio clock, so silence before the set-up is
    // not counted.
    IsRadioTimeout(nr, false, false);
    m_isNewReplyExpected = false;
    // Reads of a line set up anew are never answered on it.
    for (auto& reads : m_frequencyReads) reads.clear();

    const QString n = QString::number(nr);
    m_trvrOffset = SharedCode::LocaleVal(CommonWithVemb::GetSetting(QStringLiteral("OffsetRadio ") + n, QStringLiteral("0")));
    m_isRadioCodec =
        CommonWithVemb::GetSetting(QStringLiteral("IsRadioCodec ") + n, false).toUpper() == QLatin1String("TRUE");

    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    // A CAT radio needs a line that is already open at this point; otherwise its interface type is
    // changed to 0 and it stays manual until the type is set again.
    if (m_interfaceType == 0) {
        m_name = QStringLiteral("Manual");
    } else if (line && line->PortOpen()) {
        m_name = port->RadioName();
        port->OpenPort();
    } else {
        m_name = QStringLiteral("Manual");
        m_interfaceType = 0;
    }

    // Types 1 and 2 get a command manager of their own, while type 3 shares the left radio's, as
    // both stand for one rig. The left radio must therefore be initialized first, and initializing
    // it again leaves a type 3 object with the former manager until that one is set up again too.
    if (m_interfaceType == 1 || m_interfaceType == 2)
        m_cmdManager = std::make_shared<RadioCommandManager>();
    else if (m_interfaceType == 3 && gStation && gStation->leftradio())
        m_cmdManager = gStation->leftradio()->CmdManager();

    if (port) {
        RadioCodes::IcomAddress[nr == 1 ? 1 : 2] = port->IcomCode();
        port->SetPortSettings();
        RadioCodes::SetUpRadioCodes(port->RadioType(), nr);
    } else {
        RadioCodes::ClearRadioCodes(nr);
    }
    // A manual radio is finished here: it is not polled and gets no link values or start-up
    // commands, even if it has a port.
    if (m_interfaceType == 0) {
        m_isSplit = false;
        if (m_timer) m_timer->stop();
        return;
    }

    // The port cannot be null from here on: the interface type stayed non-zero only because an
    // open line was found on it.
    port->SetPortSettings();
    if (m_timer) m_timer->stop();
    const int type = port->RadioType();
    // The baud rate is the first comma-separated field of the line settings: "9600,n,8,1" gives
    // 9600.
    const int baud = line ? line->Settings().section(QLatin1Char(','), 0, 0).toInt() : port->PortSpeed().toInt();
    const LinkValues link = LinkValuesFor(type, baud);
    if (m_timer) m_timer->setInterval(link.pollInterval);
    if (line) {
        line->SetInputLen(link.inputLen);
        line->SetRThreshold(link.rThreshold);
        line->SetInputMode(link.inputMode);
    }
    m_outputMinDelay = link.outputMinDelay;
    if (type >= 300 && type <= 399) m_pollInterval = link.pollInterval;
    port->OpenPort();

    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(nr);
    const bool civ = type >= 300 && type <= 399;
    if (civ) {
        // CI-V radios start with split off, sent through their queue, and are not sent InitCode;
        // other makes get InitCode if the slot is filled.
        QueueIcomCommand(codes.SplitOffCode, 15);
    } else if (IsRadioCode(codes.InitCode)) {
        // Splitting removes the semicolons, so each is put back: "A;B;" goes out as "A;" and then
        // "B;". The empty piece after the last one is skipped.
        if (type == 101 && codes.InitCode.IsText()) {
            // The slow Kenwood takes one command at a time.
            for (const QString& command : codes.InitCode.ToText().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                Output(CatCode::FromText(command + QLatin1Char(';')));
        } else {
            Output(codes.InitCode);
        }
    }

    // Radio 2 gets the dual-receive command only in SO2R. If the slot is empty, m_isDualReceive
    // keeps the false set above, whatever gDualRx says.
    if (nr == 1 || gSO2R) {
        const CatCode& dual = gDualRx ? codes.DualRxOnCode : codes.DualRxOffCode;
        if (IsRadioCode(dual)) {
            SendStartupCommand(dual, 7);
            m_isDualReceive = gDualRx;
        }
    }
    // Forced, so the antenna outputs are set even if the band is the same as before.
    setLPTPort(true);
    // Started last, so that no timer poll gets in between the start-up commands.
    if (m_timer) m_timer->start();
    TraceRadioLog(QStringLiteral("Initialize() Exit"));
}

void RadioInterface::SendStartupCommand(const CatCode& command, int icomCommandType) {
    if (IsIcom())
        QueueIcomCommand(command, icomCommandType);
    else
        Output(command);
}

void RadioInterface::ClosePort() {
    TovoPort* port = CatPort();
    if (!port) return;
    // Must be sent while the line is still open, so it comes before draining and closing.
    Output(RadioCodes::Codes(m_radioNr).CloseCode);
    // What is still held for its gap goes out before the line closes.
    port->Scheduler().Drain();
    Platform::CommPort* line = port->CommPort();
    if (line && line->PortOpen()) port->ClosePort();
}

void RadioInterface::MakeActiveRadio() {
    // SwapRadios exchanges the two radios, so calling it for the radio already active would move
    // the activity away from it.
    if (!gStation || IsActive()) return;
    // Until the windows report their transmit state, an open one is taken as idle.
    if (TovoLoggerCommon::IsDigitalWindowLoaded() &&
        !(gDigitalWindowState && gDigitalWindowState->IsStartingTransmit())) {
        // With a digital window open and not starting a transmission, a running digital
        // transmission alone blocks the change; CW is not looked at.
        if (!(gDigitalWindowState && gDigitalWindowState->IsTransmitting())) gStation->SwapRadios();
        return;
    }
    // Reached without a digital window, or while one is starting to transmit; here CW being sent
    // blocks the change.
    if (!CW::IsSending()) gStation->SwapRadios();
}

void RadioInterface::InitiateInterrupt() {
    // Not forced, so the document goes out only when something in it changed, and before directly
    // connected receivers of the signal run.
    if (gTovoInterface && gTovoInterface->IsBroadcastRadio()) BroadcastInfo(false);
    emit RadioInterrupt();
}

