/*
 * Fills a list with port objects in port-number order and answers which of them does a job for a
 * radio by scanning it, so where several ports qualify their order decides. newFrom or CopyFrom
 * has to fill the list before settings are loaded, because loading only walks the ports already
 * there. Lookups read the ports' current roles on each call, so a changed role takes effect at
 * once. The transmit, stereo, antenna and recording requests first look up a port and then hand
 * the work to it. Besides the ports, only the last stereo request is remembered here.
 */
#include "radio/tovo_port_manager.h"

#include <QVariant>

#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "platform/comm_port.h"
#include "platform/comm_port_array.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/printer_port.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_comm.h"

namespace {


// False also means that there is no station or no such radio, so a caller that negates the result
// treats an unknown radio as being outside the tested mode.
bool RadioInMode(int radioNr, bool (*test)(const QString&)) {
    if (!gStation) return false;
    const auto radio = gStation->RadioFor(radioNr);
    return radio && test(radio->Mode());
}

// A prefix test in either case: "CW", "cw" and "CW-R" all match.
bool IsCWModeText(const QString& mode) { return mode.toUpper().startsWith(QLatin1String("CW")); }

}  // namespace

// The cast gives nullptr both when no manager is installed and when gPortManager is some other
// kind of port service, so callers test the result.
TovoPortManager* ThePortManager() { return dynamic_cast<TovoPortManager*>(gPortManager); }

TovoPortManager::TovoPortManager() = default;
TovoPortManager::~TovoPortManager() = default;

// The returned pointer stays valid when the vector grows, because it points to the port itself and
// not to the vector's element. The order of the Add calls fixes the positions that item() uses.
TovoPort* TovoPortManager::Add(PortPtr port) {
    m_ports.push_back(std::move(port));
    return m_ports.back().get();
}

TovoPort* TovoPortManager::item(int position) const {
    if (position < 1 || position > count()) return nullptr;
    return m_ports[static_cast<size_t>(position - 1)].get();
}

TovoPortManager::PortPtr TovoPortManager::Shared(const TovoPort* port) const {
    for (const PortPtr& p : m_ports)
        if (p.get() == port) return p;
    return nullptr;
}

// ---------------------------------------------------------------- construction and settings

TovoPortManager& TovoPortManager::newFrom(Platform::CommPortArray& controls) {
    // The manager drops its old ports here, and the stereo memory with them, so the first stereo
    // request to the new set is not taken for a repeat.
    m_ports.clear();
    m_lastStereo.clear();
    for (int n = 0; n <= 10; ++n) {
        auto port = std::make_shared<TovoPort>(n);
        if (n < 8) {
            if (gIsPortsViaKeyingProgram) {
                auto* link = new TovoComm(&controls);
                link->SetCommPort(n + 1);
                port->SetCommPort(link);
            } else {
                Platform::CommPort* control = controls.Element(n);
                // Only a closed control is given its number; one that is already open keeps the
                // number it has.
                if (!control->PortOpen()) control->SetCommPort(n + 1);
                port->SetCommPort(control);
            }
            // A station may name the device of a port ("/dev/ttyUSB0"); the keying program
            // is told the same devices when it starts.
            const QString device =
                CommonWithVemb::GetSetting(QStringLiteral("PortDevice") + QString::number(n), QString()).trimmed();
            if (!device.isEmpty()) Platform::CommPort::SetDeviceFor(n + 1, device);
        }
        // Adding 0 to 10 in order is what makes position = port number + 1 hold: COM1 is item(1),
        // LPT1 (number 8) is item(9).
        Add(std::move(port));
    }
    // Parallel ports find their registers at the address their station port names.
    PrinterPort::SetPortAddressLookup([](int index) {
        // The manager is looked up at each call rather than captured, so the lookup follows the
        // program's manager when another one replaces it. A port address of 0 falls through to the
        // standard base address, and an index without one yields 0.
        if (TovoPortManager* manager = ThePortManager())
            if (TovoPort* port = manager->item(index); port && port->PortAddress() != 0) return port->PortAddress();
        return CW::PortBaseAddress(index).value_or(0);
    });
    return *this;
}

// The new manager gets port objects of its own, so editing their settings leaves the source's
// ports alone, but both sets refer to the same serial controls. The stereo memory is not carried
// over.
std::unique_ptr<TovoPortManager> TovoPortManager::CopyFrom(const TovoPortManager& manager) {
    auto copy = std::make_unique<TovoPortManager>();
    for (const PortPtr& p : manager.m_ports) copy->Add(p->copy());
    return copy;
}

void TovoPortManager::GetSettings() {
    // The flag is read once before the loop and written only after it, so all ports are loaded
    // under the same answer. Setting it earlier would not be wrong for this loop but would lose
    // the migration if loading stopped halfway. A missing entry counts as "False".
    const bool newVersion =
        Platform::IniFile(gIniFilePath).Read(QStringLiteral("PTT"), QStringLiteral("NewVerInitialized"), QStringLiteral("False"))
            .toUpper() == QLatin1String("TRUE");
    for (const PortPtr& p : m_ports) p->GetSettings(newVersion);
    if (!newVersion)
        Platform::IniFile::WriteValue(gIniFilePath, QStringLiteral("PTT"), QStringLiteral("NewVerInitialized"),
                                      QStringLiteral("True"));
}

void TovoPortManager::SaveSettings() {
    for (const PortPtr& p : m_ports) p->SaveSettings();
}

void TovoPortManager::ApplyPortDevices() {
    for (const PortPtr& p : m_ports) {
        if (!p->IsComport()) continue;
        const int number = p->PortNumber() + 1;
        const QString before = Platform::CommPort::DeviceFor(number);
        Platform::CommPort::SetDeviceFor(number, p->PortDevice());
        // What DeviceFor reports before and after is compared, so a port whose device did not
        // change keeps its line open.
        if (Platform::CommPort::DeviceFor(number) == before) continue;
        Platform::CommPort* line = p->CommPort();
        // The control may be carrying a different port number; its line is then not this port's
        // and stays open.
        if (line && line->PortOpen() && line->PortNumber() == number) p->ClosePort();
    }
}

void TovoPortManager::CleanUp(const TovoPort& port) {
    for (const PortPtr& p : m_ports) {
        // The match is exact, unlike Serves: a port for both radios (0) passes its values only to
        // other ports marked 0, not to those of radio 1 or 2.
        if (p->AssociatedRadioNr() != port.AssociatedRadioNr()) continue;
        p->SetPTTDelay(port.PTTDelay());
        p->SetCWSpeed(port.CWSpeed());
    }
}

// ---------------------------------------------------------------- lookups

bool TovoPortManager::Serves(const TovoPort& port, int radioNr) {
    return port.AssociatedRadioNr() == radioNr || port.AssociatedRadioNr() == 0;
}

// A radio port marked for both radios (0) is not found for radio 1 or 2, since the numbers must be
// equal.
TovoPort* TovoPortManager::BaseRadioPortFor(int radioNr) const {
    for (const PortPtr& p : m_ports)
        if (p->IsRadioPort() && p->AssociatedRadioNr() == radioNr) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::RadioPortFor(int radioNr) const {
    TovoPort* port = BaseRadioPortFor(radioNr);
    // The second VFO of one radio uses radio 1's port.
    if (!port && radioNr == 2) port = BaseRadioPortFor(1);
    return port;
}

TovoPort* TovoPortManager::RadioPortNumber(int n) const {
    int seen = 0;
    // The && counts radio ports only. With radios on COM2 and COM5, n = 2 gives COM5; n = 0 or n =
    // 3 gives nullptr.
    for (const PortPtr& p : m_ports)
        if (p->IsRadioPort() && ++seen == n) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::CWPortFor(int radioNr) const {
    for (const PortPtr& p : m_ports)
        if (p->IsCWPort() && Serves(*p, radioNr)) return p.get();
    // Without a CW port serving this radio, the first CW port of the station is used, even if it
    // belongs to the other radio.
    for (const PortPtr& p : m_ports)
        if (p->IsCWPort()) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::PTTPortFor(int radioNr) const {
    for (const PortPtr& p : m_ports)
        if (p->IsPTTPort() && Serves(*p, radioNr)) return p.get();
    // With two radios there is no fallback, because another radio's PTT port would put the wrong
    // transmitter on the air.
    if (gSO2R) return nullptr;
    for (const PortPtr& p : m_ports)
        if (p->IsPTTPort()) return p.get();
    return nullptr;
}

// The radio number plays no part: one controller serves both radios. The loop does not stop at a
// match, so the last open controller port wins, and a closed one counts as absent.
TovoPort* TovoPortManager::SerialControlPortFor(int) const {
    TovoPort* found = nullptr;
    for (const PortPtr& p : m_ports)
        if (p->IsOtherPort() && p->IsMK2RPort() && p->CommPort() && p->CommPort()->PortOpen()) found = p.get();
    return found;
}

TovoPort* TovoPortManager::LPTPortFor(int radioNr) {
    for (const PortPtr& p : m_ports)
        if (!p->IsComport() && p->IsOtherPort() && Serves(*p, radioNr)) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::OtherPort(int radioNr) const {
    for (const PortPtr& p : m_ports)
        if (p->IsOtherPort() && Serves(*p, radioNr)) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::DigitalPortFor(int radioNr) const {
    TovoPort* lastOfRadio1 = nullptr;
    for (const PortPtr& p : m_ports) {
        if (!p->IsDigitalPort()) continue;
        if (p->AssociatedRadioNr() == radioNr) return p.get();
        // Kept in case no port has the exact number. With digital ports on COM3 and COM4, both for
        // radio 1, asking for radio 2 gives COM4, while asking for radio 1 gives COM3.
        if (p->AssociatedRadioNr() == 1) lastOfRadio1 = p.get();
    }
    return lastOfRadio1;
}

TovoPort* TovoPortManager::DigitalPortForDigitalInterface(int windowNr) const {
    for (const PortPtr& p : m_ports)
        if (p->IsDigitalPort() && p->AssociatedDigWndNr() == windowNr) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::DigitalPortForWindow(int n) const {
    // Number 0 stands for the first port in the list, and only while that port is not digital;
    // numbers from 1 count the digital ports in order.
    if (n == 0) return (!m_ports.empty() && !m_ports.front()->IsDigitalPort()) ? m_ports.front().get() : nullptr;
    int seen = 0;
    for (const PortPtr& p : m_ports)
        if (p->IsDigitalPort() && ++seen == n) return p.get();
    return nullptr;
}

TovoPort* TovoPortManager::PacketPort() const {
    for (const PortPtr& p : m_ports)
        if (p->IsPacketPort()) return p.get();
    return nullptr;
}

// A parallel port is preferred and ends the search. With footswitches on COM2, COM4 and LPT1 the
// answer is LPT1; without the one on LPT1 it is COM4, the last serial one.
TovoPort* TovoPortManager::FSPort_() const {
    TovoPort* lastCom = nullptr;
    for (const PortPtr& p : m_ports) {
        if (!p->IsFSPort()) continue;
        if (!p->IsComport()) return p.get();
        lastCom = p.get();
    }
    return lastCom;
}

TovoPort* TovoPortManager::FSPortBL() const {
    TovoPort* lastCom = nullptr;
    for (const PortPtr& p : m_ports) {
        if (!p->IsFSPort()) continue;
        // The preference is the same as in FSPort_, but footswitches with any other function are
        // passed over.
        if (p->FSFunction() != QLatin1String("Band Lockout") && p->FSFunction() != QLatin1String("Normal")) continue;
        if (!p->IsComport()) return p.get();
        lastCom = p.get();
    }
    return lastCom;
}

int TovoPortManager::CWAdjPortAddress(int radioNr) {
    TovoPort* port = CWPortFor(radioNr);
    return port ? port->AdjPortAddress() : 0;
}

// Gives a port index (port number + 1), or 0 unless one parallel other-port serves both radios and
// another serves radio 2 alone. With LPT1 for both and LPT2 for radio 2, the result is 9 + 1 = 10.
int TovoPortManager::SeparateAntennaPort() const {
    bool bothServed = false;
    for (const PortPtr& p : m_ports)
        if (!p->IsComport() && p->IsOtherPort() && p->AssociatedRadioNr() == 0) bothServed = true;
    if (!bothServed) return 0;
    int index = 0;
    for (const PortPtr& p : m_ports)
        if (!p->IsComport() && p->IsOtherPort() && p->AssociatedRadioNr() == 2) index = p->PortNumber() + 1;
    return index;
}

bool TovoPortManager::IsSharedOtherPort() const {
    TovoPort* one = OtherPort(1);
    // Compares the objects found, so a port for both radios counts as shared only if neither radio
    // has an earlier other-port of its own.
    return one && one == OtherPort(2);
}

// Counts digital ports up to and including the given one, which for a digital port is the number
// DigitalPortForWindow takes. With digital ports on COM2 and COM4, COM4 gives 2 and the
// non-digital COM3 gives 1. The port is matched by address, so a copy from another manager runs
// through the list and gives the total.
int TovoPortManager::WindowNumberForPort(const TovoPort& port) const {
    int n = 0;
    for (const PortPtr& p : m_ports) {
        if (p->IsDigitalPort()) ++n;
        if (p.get() == &port) break;
    }
    return n;
}

bool TovoPortManager::IsDVKFor(int radioNr) {
    TovoPort* lpt = LPTPortFor(radioNr);
    return lpt && lpt->IsDVK();
}

// ---------------------------------------------------------------- counts

int TovoPortManager::RadioCount() const {
    int n = 0;
    for (const PortPtr& p : m_ports) n += p->IsRadioPort() ? 1 : 0;
    return n;
}

int TovoPortManager::DigitalCount() const {
    int n = 0;
    for (const PortPtr& p : m_ports) n += p->IsDigitalPort() ? 1 : 0;
    return n;
}

int TovoPortManager::PacketCount() const {
    int n = 0;
    for (const PortPtr& p : m_ports) n += p->IsPacketPort() ? 1 : 0;
    return n;
}

int TovoPortManager::FSCount() const {
    int n = 0;
    for (const PortPtr& p : m_ports) n += p->IsFSPort() ? 1 : 0;
    return n;
}

QVariant TovoPortManager::NumRadios() const {
    const int n = RadioCount();
    return n > 0 ? QVariant(n) : QVariant();
}

// ---------------------------------------------------------------- actions

void TovoPortManager::SetRTSDTR() {
    if (CWInt* cw = KeyingObject()) {
        // The keyer is ended and its flag cleared before the ports run, because a Winkey port
        // hands itself to the keyer again in its own SetRTSDTR.
        cw->WinKeyObj()->term();
        cw->SetIsWinkey(false);
    }
    // With several Winkey ports the last one drives the one keyer.
    for (const PortPtr& p : m_ports) p->SetRTSDTR();
}

void TovoPortManager::KickWinkey() {
    CWInt* cw = KeyingObject();
    // The revision is checked before anything is ended, so an older keyer keeps running untouched.
    if (!cw || !cw->IsRunning() || cw->WinKeyObj()->Rev() < 23) return;
    cw->WinKeyObj()->term();
    cw->SetIsWinkey(false);
    for (const PortPtr& p : m_ports)
        if (p->IsWinKey()) p->KickWinkey();
}

void TovoPortManager::SetXmit(bool on, int radioNr, ControlPinPort* radioControlPort) {
    CWInt* cw = KeyingObject();
    // Outside CW a running Winkey gets the PTT as well, whether or not a PTT port exists. A radio
    // whose mode is unknown counts as outside CW here, and as not phone in the call below.
    if (cw && cw->IsRunning() && cw->IsWinkey() && !RadioInMode(radioNr, IsCWModeText))
        cw->WinKeyObj()->SetBufPTT(on, true);
    TovoPort* port = PTTPortFor(radioNr);
    if (!port) return;
    port->SetXmit(on, radioControlPort, RadioInMode(radioNr, TovoLoggerCommon::IsPhoneMode));
}

void TovoPortManager::SetActiveRadio(int radioNr) {
    // The port may rewrite the number to 1 in one-radio mode; that changes only this method's own
    // copy.
    if (TovoPort* controller = SerialControlPortFor(radioNr)) controller->SetActiveRadio(radioNr);
}

void TovoPortManager::SetStereo(int radioNr, bool on) {
    // Built before the port can rewrite the number, so repeats are recognized by what the caller
    // asked for: radio 1 with stereo on is "1True".
    const QString request = QString::number(radioNr) + (on ? QStringLiteral("True") : QStringLiteral("False"));
    if (request == m_lastStereo) return;
    TovoPort* controller = SerialControlPortFor(radioNr);
    if (!controller) return;
    controller->SetStereo(radioNr, on);
    // Remembered only once a controller was there to take it; a request made while none is open
    // goes out when it is repeated later.
    m_lastStereo = request;
}

void TovoPortManager::SetAntenna(int radioNr, int code) {
    // A band without antennas has no code (-1); "AS1-1" would be no command a controller knows.
    if (code < 0) return;
    if (TovoPort* controller = SerialControlPortFor(radioNr)) controller->SetAntenna(radioNr, code);
}

void TovoPortManager::SetOtrsp(const QString& command, int radioNr) {
    TovoPort* controller = SerialControlPortFor(radioNr);
    // The text is passed on as it stands, so it must not reach a controller that speaks MK2R.
    if (controller && controller->TwoRadioProtocol() == QLatin1String("OTRSP")) controller->SetOtrsp(command);
}

bool TovoPortManager::SetDVK(int radioNr, int message) {
    TovoPort* controller = SerialControlPortFor(radioNr);
    return controller && controller->SetDVK(radioNr, message);
}

// True means that an open controller port was found, not that a recording started.
bool TovoPortManager::RecMK2R(int radioNr, int message) {
    TovoPort* controller = SerialControlPortFor(radioNr);
    if (!controller) return false;
    controller->RecMK2R(message);
    return true;
}

bool TovoPortManager::StopRecMK2R(int radioNr) {
    TovoPort* controller = SerialControlPortFor(radioNr);
    if (!controller) return false;
    if (RadioInMode(2, TovoLoggerCommon::IsPhoneMode)) controller->StopRecMK2R();
    return true;
}

QString TovoPortManager::IsAnyFSOn(ControlPinPort* radioControlPort) {
    for (const PortPtr& p : m_ports) {
        if (!p->IsFSPort()) continue;
        // Only a parallel port is read through the radio's control port; a COM port gets nullptr
        // because its footswitch is on its own DSR line.
        if (p->IsFSOn(p->IsComport() ? nullptr : radioControlPort)) return p->FSFunction();
    }
    return {};
}

void TovoPortManager::CheckSo2v1vRadioNr() const {
    int catRadios = 0;
    for (const PortPtr& p : m_ports) catRadios += (p->RadioType() >= 100 && p->RadioType() <= 625) ? 1 : 0;
    // Only a setup with exactly one radio of type 100 to 625 is checked; its port must then be
    // marked 1, and a mark of 0 for both radios also brings up the message.
    if (catRadios != 1) return;
    for (const PortPtr& p : m_ports)
        if (p->RadioType() >= 100 && p->RadioType() <= 625 && p->AssociatedRadioNr() != 1)
            MsgBox(QStringLiteral("For SO1V or SO2V mode, the radio/VFO selector in the Com Port Config must be set to 1."));
}

void TovoPortManager::CheckIcomRadioAddr() const {
    int icoms = 0;
    for (const PortPtr& p : m_ports) icoms += (p->RadioType() >= 300 && p->RadioType() <= 399) ? 1 : 0;
    // The check applies to at most two radios of types 300 to 399; with three or more no port is
    // compared.
    if (icoms > 2) return;
    for (const PortPtr& p : m_ports) {
        if (p->RadioType() < 300 || p->RadioType() > 399) continue;
        const int standard = RadioCodes::DefaultIcomAddress(p->RadioType());
        if (p->IcomCode() == standard) continue;
        MsgBox(QStringLiteral("Icom code for COM") + QString::number(p->PortNumber() + 1) +
                   QStringLiteral(" is not set to the Icom default value of (") +
                   QString::number(standard, 16).toUpper() + QStringLiteral(")"),
               vbExclamation, QStringLiteral("Icom Warning!"));
    }
}

void TovoPortManager::ReopenOTRSPPorts() {
    for (const PortPtr& p : m_ports) {
        if (!p->IsMK2RPort() || p->TwoRadioProtocol() != QLatin1String("OTRSP")) continue;
        // OpenPort acts only on a closed control, so without closing first an open port would not
        // be reopened with the settings applied in between.
        p->ClosePort();
        p->SetPortSettings();
        p->OpenPort();
    }
}

// Controller ports set to MK2R are left as they are.
void TovoPortManager::CloseOTRSPPorts() {
    for (const PortPtr& p : m_ports)
        if (p->IsMK2RPort() && p->TwoRadioProtocol() == QLatin1String("OTRSP")) p->ClosePort();
}
