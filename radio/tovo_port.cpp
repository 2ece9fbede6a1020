/*
 * Keeps the configuration of one serial or printer port and applies it to the control behind
 * m_commPort. GetSettings loads the fields from the settings store, SaveSettings writes them back
 * and copy gives a separate object with the same values. SetRTSDTR turns the fields into an open
 * port with its lines set, going through the shared keying object when the port does CW or drives
 * a WinKey, and SetXmit then switches PTT on the lines. The controller methods at the end build
 * text commands whose form depends on TwoRadioProtocol, and all of them go out through Send.
 */
#include "radio/tovo_port.h"

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "core/vb_compat.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/printer_port.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/output_scheduler.h"
#include "radio/tovo_port_manager.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// Case and outer spaces don't matter, but only the word counts: "true " is true, while "1" and an
// empty text are false.
bool IsTrue(const QString& text) { return text.trimmed().toUpper() == QLatin1String("TRUE"); }
int Number(const QString& text) { return VB::CInt(VB::Val(text)); }

const QString kNone = QStringLiteral("None");

}  // namespace

TovoPort::TovoPort(int portNumber) : m_portNumber(portNumber) {}
TovoPort::~TovoPort() = default;

OutputScheduler& TovoPort::Scheduler() {
    // Created on first use, so a port that never schedules output has no scheduler. The port owns
    // it, and the returned reference is valid only as long as the port lives.
    if (!m_scheduler) m_scheduler = std::make_unique<OutputScheduler>();
    return *m_scheduler;
}

// An empty protocol reads as None, so callers can compare with kNone alone and needn't test for
// both.
QString TovoPort::TwoRadioProtocol() const { return m_twoRadioProtocol.isEmpty() ? kNone : m_twoRadioProtocol; }

void TovoPort::SetTwoRadioProtocol(const QString& protocol) {
    m_twoRadioProtocol = protocol;
    // The flag means that some controller protocol is set, not MK2R in particular: OTRSP turns it
    // on too.
    m_isMK2RPort = TwoRadioProtocol() != kNone;
    // m_isOtherPort must already be set when this runs, otherwise the serial parameters stay as
    // they were.
    if (protocol == QLatin1String("OTRSP") && m_isOtherPort) {
        // The controller's serial parameters are fixed by its protocol.
        m_portSpeed = QStringLiteral("9600");
        m_portParity = QStringLiteral("N");
        m_portDataBits = QStringLiteral("8");
        m_portStopBits = QStringLiteral("1");
    }
}

bool TovoPort::IsPTTPort() const {
    return IsActivePort() && m_isOtherPort &&
           (m_dtrFunction == QLatin1String("PTT") || m_rtsFunction == QLatin1String("PTT"));
}

bool TovoPort::IsCWPort() const {
    if (!IsActivePort() || !m_isOtherPort) return false;
    // A WinKey port counts as a CW port whatever its line functions are. With DTR on CW and RTS on
    // PTT, both this method and IsPTTPort return true.
    return m_dtrFunction == QLatin1String("CW") || m_rtsFunction == QLatin1String("CW") || m_isWinKey;
}

// ---------------------------------------------------------------- open and close

void TovoPort::OpenPort() {
    if (!IsComport()) return;
    if (m_commPort && !m_commPort->PortOpen()) {
        try {
            // A control that is already open is left alone. A failure to open doesn't reach the
            // caller as an exception, so the caller has to look at the open state afterwards.
            m_commPort->SetPortOpen(true);
        } catch (const std::exception&) {
            // The open state below tells the caller.
        }
    }
    m_isPortOpen = m_commPort && m_commPort->PortOpen();
}

void TovoPort::ClosePort() {
    if (!m_commPort || !IsComport()) return;
    if (m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
    m_isPortOpen = false;
}

std::shared_ptr<TovoPort> TovoPort::copy() const {
    auto p = std::make_shared<TovoPort>();
    p->SetAssociatedRadioNr(m_associatedRadioNr);
    // The copy points to the same control as this object, so opening or closing the port through
    // one is seen by the other.
    p->SetCommPort(m_commPort);
    p->SetCWSpeed(m_cwSpeed);
    p->SetDTRFunction(m_dtrFunction);
    p->SetFSFunction(m_fsFunction);
    p->SetIcomCode(m_icomCode);
    p->SetPortAddress(m_portAddress);
    p->SetIsDigitalPort(m_isDigitalPort);
    p->SetIsOtherPort(m_isOtherPort);
    p->SetIsPacketPort(m_isPacketPort);
    p->SetIsPTTviaRadioDigital(m_isPTTviaRadioDigital);
    p->SetIsPTTviaRadioSsb(m_isPTTviaRadioSsb);
    p->SetIsPTTviaRadioCw(m_isPTTviaRadioCw);
    p->SetIsDigitalAccPtt(m_isDigitalAccPtt);
    p->SetIsHdwAndSoftPtt(m_isHdwAndSoftPtt);
    p->SetIsWinKey(m_isWinKey);
    p->SetIsMK2RPort(m_isMK2RPort);
    // The order matters here. This setter recomputes the controller flag and, for an OTRSP port,
    // forces 9600,N,8,1. The serial fields are therefore copied after it, so that the copy ends up
    // with this port's own values.
    p->SetTwoRadioProtocol(TwoRadioProtocol());
    p->SetIsAllowExtInterrupts(m_isAllowExtInterrupts);
    p->SetIsDVK(m_isDVK);
    p->SetPortDataBits(m_portDataBits);
    p->SetPortNumber(m_portNumber);
    p->SetPortParity(m_portParity);
    p->SetPortSpeed(m_portSpeed);
    p->SetPortStopBits(m_portStopBits);
    p->SetPTTDelay(m_pttDelay);
    p->SetRadioType(m_radioType);
    p->SetRTSFunction(m_rtsFunction);
    p->SetAssociatedDigWndNr(m_associatedDigWndNr);
    p->SetPortDevice(m_portDevice);
    // The configuration dialog names the radio again when one is chosen.
    p->SetRadioName(QString());
    return p;
}

// ---------------------------------------------------------------- settings

void TovoPort::GetSettings(bool newVersion) {
    // The port number counts from zero and ends every key of this port. Port number 0, shown to
    // the user as port 1, reads PortSpeed0, PortParity0 and so on.
    const QString n = QString::number(m_portNumber);
    m_associatedRadioNr = Number(GetSetting(QStringLiteral("AssociatedRadionr") + n, QStringLiteral("1")));
    m_cwSpeed = Number(GetSetting(QStringLiteral("CWSpeed") + n, 30));
    m_dtrFunction = GetSetting(QStringLiteral("DTRFunction") + n, QStringLiteral("Handshake"));
    m_fsFunction = GetSetting(QStringLiteral("FSFunction") + n, QStringLiteral("None"));
    m_icomCode = Number(GetSetting(QStringLiteral("IcomCode") + n, QStringLiteral("0")));
    m_portAddress = Number(GetSetting(QStringLiteral("PortAddress") + n, QStringLiteral("0")));
    m_isDigitalPort = IsTrue(GetSetting(QStringLiteral("IsDigitalPort") + n, QStringLiteral("False")));
    m_isOtherPort = IsTrue(GetSetting(QStringLiteral("IsOtherPort") + n, QStringLiteral("False")));
    m_isPacketPort = IsTrue(GetSetting(QStringLiteral("IsPacketPort") + n, QStringLiteral("False")));
    m_isPTTviaRadioDigital = IsTrue(GetSetting(QStringLiteral("IsPTTviaRadioDigital") + n, QStringLiteral("False")));
    m_isPTTviaRadioSsb = IsTrue(GetSetting(QStringLiteral("IsPTTviaRadioSsb") + n, QStringLiteral("False")));
    m_isPTTviaRadioCw = IsTrue(GetSetting(QStringLiteral("IsPTTviaRadioCw") + n, QStringLiteral("False")));
    m_isDigitalAccPtt = IsTrue(GetSetting(QStringLiteral("IsDigitalAccPtt") + n, QStringLiteral("False")));
    m_isHdwAndSoftPtt = IsTrue(GetSetting(QStringLiteral("IsHdwAndSoftPtt") + n, QStringLiteral("False")));
    m_isPTTviaRadio = IsTrue(GetSetting(QStringLiteral("IsPTTviaRadio") + n, QStringLiteral("False")));
    m_isWinKey = IsTrue(GetSetting(QStringLiteral("IsWinKey") + n, QStringLiteral("False")));
    m_isMK2RPort = IsTrue(GetSetting(QStringLiteral("IsMK2RPort") + n, QStringLiteral("False")));
    m_twoRadioProtocol = GetSetting(QStringLiteral("TwoRadioProtocol") + n, QStringLiteral("None"));
    // The default above covers only a missing key. A key stored with empty text arrives here, and
    // None is written back so that the store holds an explicit value.
    if (m_twoRadioProtocol.isEmpty()) {
        m_twoRadioProtocol = kNone;
        SaveSetting(QStringLiteral("TwoRadioProtocol") + n, m_twoRadioProtocol);
    }
    // Settings of versions that knew only the controller flag.
    if (m_twoRadioProtocol == kNone && m_isMK2RPort) m_twoRadioProtocol = QStringLiteral("MK2R");
    m_isAllowExtInterrupts = IsTrue(GetSetting(QStringLiteral("IsAllowExtInterrupts") + n, QStringLiteral("False")));
    m_isDVK = IsTrue(GetSetting(QStringLiteral("IsDVK") + n, QStringLiteral("False")));
    m_portDataBits = GetSetting(QStringLiteral("PortDataBits") + n, QStringLiteral("8"));
    m_portParity = GetSetting(QStringLiteral("PortParity") + n, QStringLiteral("N"));
    m_portSpeed = GetSetting(QStringLiteral("PortSpeed") + n, QStringLiteral("4800"));
    m_portStopBits = GetSetting(QStringLiteral("PortStopBits") + n, QStringLiteral("2"));
    m_pttDelay = Number(GetSetting(QStringLiteral("PTTDelay") + n, QStringLiteral("30")));
    m_radioType = Number(GetSetting(QStringLiteral("RadioType") + n, QStringLiteral("0")));
    m_rtsFunction = GetSetting(QStringLiteral("RTSFunction") + n, QStringLiteral("Handshake"));
    m_radioName = GetSetting(QStringLiteral("RadioName") + n, QStringLiteral("Manual"));
    m_associatedDigWndNr = Number(GetSetting(QStringLiteral("AssociatedDigWndNr") + n, QStringLiteral("0")));
    if (IsComport()) m_portDevice = GetSetting(QStringLiteral("PortDevice") + n, QString()).trimmed();

    // Everything below converts old settings and needs the fields loaded above. Nothing here
    // records that the conversion has been done, so the caller's newVersion flag alone decides
    // whether it runs again and sets the combined PTT flag once more.
    if (!IsComport() || !IsRadioPort() || newVersion) return;
    // Once, for settings files of older versions: hardware and CAT PTT together, the one CAT
    // PTT flag spread over the three modes, and the one reverse-CW flag over both radios.
    m_isHdwAndSoftPtt = true;
    SaveSetting(QStringLiteral("IsHdwAndSoftPtt") + n, true);
    // This single flag is only read, for the conversion. SaveSettings writes the three flags per
    // mode and leaves the old key as it is.
    if (m_isPTTviaRadio) {
        m_isPTTviaRadioDigital = m_isPTTviaRadioSsb = m_isPTTviaRadioCw = true;
        SaveSetting(QStringLiteral("IsPTTviaRadioDigital") + n, true);
        SaveSetting(QStringLiteral("IsPTTviaRadioSsb") + n, true);
        SaveSetting(QStringLiteral("IsPTTviaRadioCw") + n, true);
    }
    if (GetSetting(QStringLiteral("Reverse CW Mode"), QStringLiteral("False")).toUpper() == QLatin1String("TRUE")) {
        // The array is indexed by radio number, 1 and 2.
        gIsReverseCW[1] = gIsReverseCW[2] = true;
        SaveSetting(QStringLiteral("ReverseCWModeRadio1"), QStringLiteral("True"));
        SaveSetting(QStringLiteral("ReverseCWModeRadio2"), QStringLiteral("True"));
    }
}

void TovoPort::SaveSettings() {
    const QString n = QString::number(m_portNumber);
    SaveSetting(QStringLiteral("AssociatedRadioNr") + n, m_associatedRadioNr);
    // The CW speed belongs to the radio the port serves.
    if (m_associatedRadioNr == 0 || m_associatedRadioNr == 1)
        SaveSetting(QStringLiteral("CWSpeed1"), m_cwSpeed);
    else if (m_associatedRadioNr == 2)
        SaveSetting(QStringLiteral("CWSpeed2"), m_cwSpeed);
    SaveSetting(QStringLiteral("DTRFunction") + n, m_dtrFunction);
    SaveSetting(QStringLiteral("FSFunction") + n, m_fsFunction);
    SaveSetting(QStringLiteral("IcomCode") + n, m_icomCode);
    SaveSetting(QStringLiteral("PortAddress") + n, m_portAddress);
    // This value, like IsPTTPort and IsRadioPort further down, is worked out from other fields at
    // the time of saving. GetSettings doesn't read the three keys back, so changing them in the
    // store has no effect on the port object.
    SaveSetting(QStringLiteral("IsCWPort") + n, IsCWPort());
    SaveSetting(QStringLiteral("IsDigitalPort") + n, m_isDigitalPort);
    SaveSetting(QStringLiteral("IsOtherPort") + n, m_isOtherPort);
    SaveSetting(QStringLiteral("IsPacketPort") + n, m_isPacketPort);
    SaveSetting(QStringLiteral("IsPTTPort") + n, IsPTTPort());
    SaveSetting(QStringLiteral("IsPTTviaRadioDigital") + n, m_isPTTviaRadioDigital);
    SaveSetting(QStringLiteral("IsPTTviaRadioSsb") + n, m_isPTTviaRadioSsb);
    SaveSetting(QStringLiteral("IsPTTviaRadioCw") + n, m_isPTTviaRadioCw);
    SaveSetting(QStringLiteral("IsDigitalAccPtt") + n, m_isDigitalAccPtt);
    SaveSetting(QStringLiteral("IsHdwAndSoftPtt") + n, m_isHdwAndSoftPtt);
    SaveSetting(QStringLiteral("IsWinKey") + n, m_isWinKey);
    SaveSetting(QStringLiteral("IsMK2RPort") + n, m_isMK2RPort);
    SaveSetting(QStringLiteral("TwoRadioProtocol") + n, TwoRadioProtocol());
    SaveSetting(QStringLiteral("IsAllowExtInterrupts") + n, m_isAllowExtInterrupts);
    SaveSetting(QStringLiteral("IsDVK") + n, m_isDVK);
    SaveSetting(QStringLiteral("IsRadioPort") + n, IsRadioPort());
    SaveSetting(QStringLiteral("PortDataBits") + n, m_portDataBits);
    SaveSetting(QStringLiteral("PortParity") + n, m_portParity);
    SaveSetting(QStringLiteral("PortSpeed") + n, m_portSpeed);
    SaveSetting(QStringLiteral("PortStopBits") + n, m_portStopBits);
    SaveSetting(QStringLiteral("PTTDelay") + n, m_pttDelay);
    SaveSetting(QStringLiteral("RadioType") + n, m_radioType);
    SaveSetting(QStringLiteral("RTSFunction") + n, m_rtsFunction);
    SaveSetting(QStringLiteral("RadioName") + n, m_radioName);
    SaveSetting(QStringLiteral("AssociatedDigWndNr") + n, m_associatedDigWndNr);
    if (IsComport()) SaveSetting(QStringLiteral("PortDevice") + n, m_portDevice);
}

// ---------------------------------------------------------------- lines

void TovoPort::SetXmit(bool on, ControlPinPort* radioControlPort, bool phoneMode) {
    // A voice keyer keys the radio itself in the phone modes; its pin is still cleared.
    if (radioControlPort && m_isOtherPort && !(m_isDVK && on && phoneMode)) radioControlPort->PinSet(16, on);
    // The printer port pin above needs no serial control, so this test comes after it. The voice
    // keyer exception covers that pin only: a DTR or RTS line set to PTT follows the on flag in
    // the phone modes too.
    if (!m_commPort) return;
    if (m_dtrFunction == QLatin1String("PTT")) m_commPort->SetDTREnable(on);
    if (m_rtsFunction == QLatin1String("PTT")) m_commPort->SetRTSEnable(on);
}

// Copies the global WinKey settings and this port's PTT delay into the shared keying object. Both
// callers run it before init or reinit, so the values are in place when the keyer is started.
void TovoPort::PushWinkeySettings() {
    CWInt* cw = KeyingObject();
    if (!cw) return;
    cw->SetIsWinkey(true);
    // The setting is a list index, not the value the keyer object takes: 0 gives 16, 1 gives 0, 2
    // gives 32 and 3 gives 48. Any other index leaves the mode unchanged.
    switch (gWinkeyKeyingMode) {
        case 0: cw->SetWinkeyKeyingMode(16); break;
        case 1: cw->SetWinkeyKeyingMode(0); break;
        case 2: cw->SetWinkeyKeyingMode(32); break;
        case 3: cw->SetWinkeyKeyingMode(48); break;
        default: break;
    }
    cw->SetIsWinkeyTwoLeadPot(gWinkeyTwoLeadPot);
    cw->SetIsWinkeyAutospace(gWinkeyAutospace);
    cw->SetIsWinkeyUse2ndOutput(gWinkeyUse2ndOutput);
    // The paddle-only choice includes the sidetone itself, so it switches both flags on even when
    // gWinkeySideTone is off.
    if (gWinkeyPaddleOnlySideTone) {
        cw->SetIsWinkeySidetone(true);
        cw->SetIsWinkeyPaddelOnlySidetone(true);
    } else {
        cw->SetIsWinkeySidetone(gWinkeySideTone);
        cw->SetIsWinkeyPaddelOnlySidetone(false);
    }
    cw->SetWinkeyPin5Func(QString::number(gWinkeyPin5Function));
    // The stored frequency index starts at 0 while the keying object expects it from 1, so a
    // stored 4 is passed as "5".
    cw->SetWinkeyToneFreq(QString::number(gWinkeyToneFrequency + 1));
    cw->SetPTTDelay(m_pttDelay);
    cw->ReversePaddles(gReversePaddles);
    cw->LeadTime(gWinkeyLeadTime);
    cw->TailTime(gWinkeyTailTime);
    cw->CharExtension(gWinkeyCharExtension);
    cw->KeyComp(gWinkeyKeyingCompensation);
    cw->HangTime(gWinkeyHangTime);
    cw->SetIgnoreWinkeyPot(gWinkeyIgnorePot);
    // The setting is a percentage and the keying object gets a fraction: 50 becomes 0.5. The
    // decimal point in the divisor keeps the division from dropping the fraction.
    cw->Setweight(gCWWeight / 100.0);
}

// Any number other than comPortAlreadyOpen gives the general text; callers with no error code at
// hand pass 0. The port is named by its number counted from 1, so m_portNumber 2 is reported as
// port 3.
void TovoPort::ReportOpenFailure(int errorNumber) const {
    const QString n = QString::number(m_portNumber + 1);
    if (errorNumber == Platform::comPortAlreadyOpen)
        MsgBox(QStringLiteral("Port ") + n + QStringLiteral(" is already open"), vbCritical, QStringLiteral("Open Error"));
    else
        MsgBox(QStringLiteral("Error opening port ") + n, vbCritical, QStringLiteral("Open Error"));
}

// Brings a serial port into its configured state, in one of three ways. A WinKey port is closed
// here and handed to the keyer object, and nothing further is set. A CW port is initialised by the
// keying object, whose control may then replace m_commPort before the lines are set. Any other
// port keeps its own control and is opened at the end if it is active.
void TovoPort::SetRTSDTR() {
    if (!IsComport()) return;
    // Tells the error handler how far the body got: 1 after Initialize, 2 after the control is
    // taken over, 3 once it is open and 4 after handshaking is cleared. A failure at step 1 on
    // m_portNumber 2 is reported as "SetRTSDTR -3 - 1".
    int step = 0;
    auto body = [&] {
        if (m_isWinKey) {
            // The keying program opens the port for the keyer.
            if (m_commPort && m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
            CWInt* cw = KeyingObject();
            if (!cw) return;
            PushWinkeySettings();
            cw->WinKeyObj()->init(m_portNumber + 1, false);
            // The open check applies only when this program runs the port itself. With ports going
            // through the keying program it is skipped, and no failure is reported from here.
            if (!gIsPortsViaKeyingProgram && !cw->WinKeyObj()->IsCommPortOpen()) ReportOpenFailure(0);
            return;
        }
        // Released before Initialize, because a serial port that is still held here can't be
        // opened by the keying object.
        if (m_commPort && m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
        if (IsCWPort()) {
            if (CWInt* cw = KeyingObject()) {
                cw->Initialize(m_portNumber + 1);
                step = 1;
                // Both programs key the same port: the keying program's control serves it
                // from now on.
                if (!gIsPortsViaKeyingProgram) m_commPort = cw->CommPort();
                step = 2;
                if (m_commPort && !m_commPort->PortOpen()) {
                    try {
                        m_commPort->SetPortOpen(true);
                    } catch (const Platform::CommPortError& e) {
                        // Handled here so that the user sees which port failed and why. The return
                        // leaves only the body, and the line functions below are not applied.
                        ReportOpenFailure(e.Number());
                        m_isPortOpen = false;
                        return;
                    }
                }
                step = 3;
            }
        }
        if (!m_commPort) return;
        // Cleared first because the branches below only ever switch handshaking on. Without this,
        // a port changed from Handshake to another function would keep its old flow control.
        m_commPort->SetHandshaking(Platform::comNone);
        step = 4;
        if (m_rtsFunction == QLatin1String("Always On"))
            m_commPort->SetRTSEnable(true);
        else if (m_rtsFunction == QLatin1String("Handshake"))
            m_commPort->SetHandshaking(Platform::comRTS);
        else
            m_commPort->SetRTSEnable(false);
        if (m_dtrFunction == QLatin1String("Always On"))
            m_commPort->SetDTREnable(true);
        else if (m_dtrFunction == QLatin1String("Handshake"))
            m_commPort->SetHandshaking(Platform::comRTS);
        else
            m_commPort->SetDTREnable(false);
        // Opened after the line functions are set, so the control already holds the wanted DTR and
        // RTS states. A CW port taken over above is normally open by now. An exception from this
        // call goes to the handler below with step 4.
        if (IsActivePort() && !m_commPort->PortOpen()) m_commPort->SetPortOpen(true);
        m_isPortOpen = m_commPort->PortOpen();
    };
    // Reported with the step reached, known only once the body has failed.
    if (!CommonWithVemb::IsCompiled()) {
        // When IsCompiled is false, an exception from the body passes straight to the caller
        // instead of being reported.
        body();
        return;
    }
    try {
        body();
    } catch (...) {
        CommonWithVemb::ErrorHandler(QStringLiteral("Configurer"),
                                     QStringLiteral("SetRTSDTR -%1 - %2").arg(m_portNumber + 1).arg(step));
    }
}

void TovoPort::KickWinkey() {
    CommonWithVemb::Guard(QStringLiteral("Configurer"), QStringLiteral("KickWinkey%1 - 0").arg(m_portNumber + 1), [&] {
        // Follows the same order as the WinKey branch of SetRTSDTR: release the port, push the
        // settings, then start the keyer. Here it is reinit instead of init, for a keyer that has
        // been set up before.
        if (m_commPort && m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
        CWInt* cw = KeyingObject();
        if (!cw) return;
        PushWinkeySettings();
        cw->WinKeyObj()->reinit(m_portNumber + 1);
        if (!gIsPortsViaKeyingProgram && !cw->WinKeyObj()->IsCommPortOpen()) ReportOpenFailure(0);
    });
}

void TovoPort::SetPortSettings() {
    if (!m_commPort) return;
    // Builds the usual settings text of speed, parity, data bits and stop bits. With the defaults
    // from GetSettings this is "4800,N,8,2".
    m_commPort->SetSettings(m_portSpeed + QLatin1Char(',') + m_portParity + QLatin1Char(',') + m_portDataBits +
                            QLatin1Char(',') + m_portStopBits);
    m_commPort->SetHandshaking(m_dtrFunction == QLatin1String("Handshake") ? Platform::comRTS : Platform::comNone);
}

// ---------------------------------------------------------------- descriptions and addresses

QString TovoPort::Description() const { return IsActivePort() ? ShortDescription() : QString(); }

QString TovoPort::Append(const QString& text, const QString& item) {
    return text.isEmpty() ? item : text + QLatin1Char(',') + item;
}

QString TovoPort::ShortDescription() const {
    if (!IsActivePort()) return {};
    QString text;
    if (IsRadioPort() || m_isPacketPort)
        text = m_portSpeed + QLatin1Char(',') + m_portParity + QLatin1Char(',') + m_portDataBits + QLatin1Char(',') +
               m_portStopBits;
    const QString handshake = QStringLiteral("Handshake");
    // Handshake is listed once even when both lines use it, and the serial branch below names only
    // lines with another function. DTR on Handshake and RTS on PTT gives "Handshake,RTS=PTT" after
    // any serial parameters.
    if (m_dtrFunction == handshake || m_rtsFunction == handshake) text = Append(text, handshake);
    if (IsComport()) {
        if (m_dtrFunction != handshake) text = Append(text, QStringLiteral("DTR=") + m_dtrFunction);
        if (m_rtsFunction != handshake) text = Append(text, QStringLiteral("RTS=") + m_rtsFunction);
    } else {
        text = Append(text, QStringLiteral("Pin17=CW"));
        text = Append(text, QStringLiteral("Pin16=PTT"));
    }
    // Radio number 0 is shown as Both. A packet port gets no Tx entry.
    if (!m_isPacketPort)
        text += QStringLiteral("Tx=") + (m_associatedRadioNr == 0 ? QStringLiteral("Both") : QString::number(m_associatedRadioNr));
    return text;
}

void TovoPort::SetOtherDefaults() {
    // A printer port has fixed pins, 17 for CW and 16 for PTT, as ShortDescription shows. Storing
    // them as line functions lets IsCWPort and IsPTTPort work for it without a special case.
    if (IsComport() || !m_isOtherPort) return;
    m_dtrFunction = QStringLiteral("CW");
    m_rtsFunction = QStringLiteral("PTT");
}

int TovoPort::AdjPortAddress() {
    // The base address is looked up once and kept. When none is found it stays 0, so the next call
    // tries again and the result is just the offset, 4 or 2.
    if (m_portAddress == 0) m_portAddress = CW::PortBaseAddress(m_portNumber + 1).value_or(0);
    // Gives the register that drives the output lines: modem control at base + 4 on a serial port,
    // control at base + 2 on a printer port. A base of 0x3F8 gives 0x3FC, and 0x378 gives 0x37A.
    return m_portAddress + (IsComport() ? 4 : 2);
}

int TovoPort::WindowNumber() const {
    TovoPortManager* manager = ThePortManager();
    if (!manager) return 0;
    // With two radios the radio number serves as the window number, so a port assigned to both
    // returns 0, the same as when there is no manager.
    if (manager->RadioCount() == 2) return m_associatedRadioNr;
    return manager->WindowNumberForPort(*this);
}

bool TovoPort::IsFSOn(ControlPinPort* radioControlPort) {
    try {
        if (auto* lpt = dynamic_cast<PrinterPort*>(radioControlPort);
            lpt && !IsComport() && m_isOtherPort && m_fsFunction != kNone) {
            // Pin 15 is pulled low by a pressed switch.
            if (!lpt->PinGet(15)) return true;
        }
        // Reached also when the printer port switch isn't pressed. The DSR line is ignored while
        // CW is being sent, and the switch then reads as off, as it does after any exception.
        if (m_commPort && m_fsFunction != kNone && !CW::IsSending()) return m_commPort->DSRHolding();
    } catch (...) {
    }
    return false;
}

// ---------------------------------------------------------------- SO2R controller

void TovoPort::Send(const QString& command) {
    if (!m_commPort) return;
    // The carriage return ends every controller command, so callers pass the bare text. Without a
    // control the command is dropped and the caller isn't told.
    m_commPort->Output(command + QLatin1Char('\r'));
}

void TovoPort::SetActiveRadio(int& radioNr) {
    const QString protocol = TwoRadioProtocol();
    if (protocol == QLatin1String("MK2R")) {
        Send(QStringLiteral("FT") + QString::number(radioNr));
    } else if (protocol == QLatin1String("OTRSP")) {
        // radioNr is a reference, so the caller's variable becomes 1 as well. Only the OTRSP
        // branch does this; MK2R uses the number as given.
        if (gSO1V) radioNr = 1;
        Send(QStringLiteral("TX") + QString::number(radioNr));
    }
}

void TovoPort::SetStereo(int& radioNr, bool on) {
    const QString protocol = TwoRadioProtocol();
    if (protocol == QLatin1String("MK2R")) {
        // The stereo form carries no radio number: radio 2 gives "FRS" with stereo on and "FR2"
        // with it off.
        Send(on ? QStringLiteral("FRS") : QStringLiteral("FR") + QString::number(radioNr));
    } else if (protocol == QLatin1String("OTRSP")) {
        // With gSO1V set, the stereo request is ignored and radio 1 is selected. Otherwise radio 2
        // gives "RX2S" in stereo and "RX2" without it.
        if (gSO1V) {
            radioNr = 1;
            Send(QStringLiteral("RX1"));
        } else {
            Send(QStringLiteral("RX") + QString::number(radioNr) + (on ? QStringLiteral("S") : QString()));
        }
    }
}

void TovoPort::SetAntenna(int& radioNr, int code) {
    // The antenna code is padded to two digits because it follows the radio number directly. Radio
    // 1 with code 5 gives "AS105" on MK2R and "AUX105" on OTRSP.
    const QString nn = QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
    const QString protocol = TwoRadioProtocol();
    if (protocol == QLatin1String("MK2R")) {
        Send(QStringLiteral("AS") + QString::number(radioNr) + nn);
    } else if (protocol == QLatin1String("OTRSP")) {
        if (gSO1V) radioNr = 1;
        Send(QStringLiteral("AUX") + QString::number(radioNr) + nn);
    }
}

bool TovoPort::SetDVK(int, int message) {
    // The result tells whether this port has an MK2R voice keyer, not whether anything was sent.
    // The sign selects the action: 3 sends "MP3", -3 sends "MR3" and 0 sends "MA". A number
    // outside -9 to 9 sends nothing and still returns true.
    if (TwoRadioProtocol() != QLatin1String("MK2R") || !m_isDVK) return false;
    if (message == 0)
        Send(QStringLiteral("MA"));
    else if (message >= 1 && message <= 9)
        Send(QStringLiteral("MP") + QString::number(message));
    else if (message >= -9 && message <= -1)
        Send(QStringLiteral("MR") + QString::number(-message));
    return true;
}

void TovoPort::RecMK2R(int message) {
    // Takes the message number as a positive value, so 3 sends the same "MR3" as SetDVK with -3,
    // but it doesn't depend on m_isDVK.
    if (TwoRadioProtocol() == QLatin1String("MK2R")) Send(QStringLiteral("MR") + QString::number(message));
}

void TovoPort::StopRecMK2R() {
    if (TwoRadioProtocol() == QLatin1String("MK2R")) Send(QStringLiteral("MRS"));
}

void TovoPort::SetMK2RPTT(int radioNr, bool on) {
    if (TwoRadioProtocol() != QLatin1String("MK2R")) return;
    // One command carries the PTT state of both radios, so the state of the other radio is filled
    // in from the last call. Radio 1 on sends "P10", radio 2 on after that sends "P11", and radio
    // 1 off then sends "P01". Any number other than 2 counts as radio 1.
    const bool one = radioNr == 2 ? m_mk2rPTT1 : on;
    const bool two = radioNr == 2 ? on : m_mk2rPTT2;
    Send(QStringLiteral("P") + (one ? QLatin1Char('1') : QLatin1Char('0')) + (two ? QLatin1Char('1') : QLatin1Char('0')));
    if (radioNr == 2)
        m_mk2rPTT2 = on;
    else
        m_mk2rPTT1 = on;
}

// Passes the text on whatever protocol is set, so the caller must know that the controller
// understands it.
void TovoPort::SetOtrsp(const QString& command) { Send(command); }

void TovoPort::MK2ROnComm() {
    if (!m_commPort || m_commPort->CommEvent() != Platform::comEvReceive) return;
    // FT is the prefix that SetActiveRadio sends on MK2R. The text is searched as a whole, so
    // several FT reports in one read lead to a single FTReceived call.
    if (m_commPort->InputText().contains(QLatin1String("FT"))) FTReceived();
}
