/*
 * Links one digital window to its MMTTY engine: the control's signals become calls on the host
 * window, its radios and the station, and the window's requests go back as posted messages.
 * StartEngine obtains the control, sets its properties and connects it; from then on the XMMR_
 * handlers drive the work, and a failed start cycles through StartFailed and KickStep on a timer.
 * The switch word, its flags and the caption frequency live in per-window globals chosen by the
 * window number. Requests mostly change nothing locally: the stored switches follow when MMTTY
 * reports its new word.
 */
#include "digital/engines/mmtty_adapter.h"

#include <QStringList>
#include <exception>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmtty_globals.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"


namespace {

// A start-up that hangs is kicked this many times (56: 55 down to 0) in one retry, 100 ms apart.
constexpr int kMmttyKicksPerRetry = 55;
// With 56 kicks at this spacing a full retry lasts about 5.6 seconds, so ten retries take close to
// a minute.
constexpr int kMmttyKickIntervalMs = 100;
// Retries with help on before giving up.
constexpr int kMmttyMaxRetries = 10;
constexpr int kMmttyTimerMs = 500;

// Modes in which the tone is added to the radio frequency. The list shares no entry with the lower
// one; a mode found in neither gets no tone in the caption and leaves the digital offset as it
// was.
const QStringList& MmttyUpperSidebandModes() {
    static const QStringList modes = {"USB", "RTTY-R", "PSK", "AFSK-R", "CW-R"};
    return modes;
}
// Modes in which the tone is subtracted. PSK-R belongs here while RTTY-R is an upper mode, so the
// "-R" ending does not tell the side.
const QStringList& MmttyLowerSidebandModes() {
    static const QStringList modes = {"LSB", "RTTY", "PSK-R", "AFSK", "CW"};
    return modes;
}

// A number as the caption shows it after a connect: no needless zeros or point.
QString MmttyNumberText(double value) { return QString::number(value, 'g', 15); }

// The "#####.00" form: two decimals, no leading zero before the point.
QString MmttyCaptionNumber(double value) {
    // 0.5 becomes "0.50" and then ".50"; -0.25 becomes "-.25", since only the zero after the sign
    // is cut; 14080 stays "14080.00".
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    return text;
}

// The number a settings text begins with, 0 when none.
double MmttyLeadingNumber(const QString& text) {
    // "1500 Hz" gives 1500 and "12,5" stops at the comma and gives 12. A second point is still
    // collected, so "1.2.3" fails the conversion as a whole and gives 0, as a lone sign does.
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && (t.at(end).isDigit() || t.at(end) == QLatin1Char('.') ||
                              (end == 0 && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))))
        ++end;
    bool ok = false;
    const double n = t.left(end).toDouble(&ok);
    return ok ? n : 0;
}

// Rethrowing is the way to get at the type behind the pointer. A null pointer, or something thrown
// that is not a std::exception, ends in the general text.
QString MmttyErrorText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

}  // namespace

// Any number but 2 counts as window 1, so the later tests need only two cases. The frequency block
// has its full size from the start and can be indexed before the first report.
MmttyAdapter::MmttyAdapter(int windowNr, MmttyHost& host, QObject* parent)
    : QObject(parent), m_windowNr(windowNr == 2 ? 2 : 1), m_host(host), m_freqBlock(MmttyControl::kFreqBlockSize, 0) {
    // Single shot, because KickStep starts it again after each kick; a retry ends simply by not
    // restarting it.
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &MmttyAdapter::KickStep);
    if (m_windowNr == 1) {
        // Window 1 reads MMTTY's keying port twice a second from its load on.
        m_mmttyTimer.setInterval(kMmttyTimerMs);
        connect(&m_mmttyTimer, &QTimer::timeout, this, &MmttyAdapter::MMTTYtimer_Timer);
        m_mmttyTimer.start();
    }
}

MmttyAdapter::~MmttyAdapter() = default;

QString MmttyAdapter::WindowTag() const {
    return m_windowNr == 1 ? QStringLiteral("DigitalInterface") : QStringLiteral("DigitalIo2");
}

// Keeps a handler's exception from running on into the signal or timer that called it. Only the
// status, kick and frequency block handlers ask for a message box, and only for window 1; the
// others go through GuardAlways with the window's tag and the handler's name.
template <class F>
void MmttyAdapter::Handle(const char* name, bool showErrors, F&& body) {
    if (!showErrors) {
        CommonWithVemb::GuardAlways(WindowTag(), name, std::forward<F>(body));
        return;
    }
    try {
        std::forward<F>(body)();
    } catch (...) {
        MsgBox(MmttyErrorText(std::current_exception()));
    }
}

// For code that cannot go on without a control. Inside Handle the exception is caught there;
// SendText and StartEngine have no such wrapper, so it would reach their caller.
MmttyControl& MmttyAdapter::Engine() const {
    if (!m_control) throw ObjectNotSetError();
    return *m_control;
}

// Returns a reference to the global itself, so a write here is at once seen by everything that
// reads DigitalMMTYIo's word for this window.
int& MmttyAdapter::SwitchBits() {
    return m_windowNr == 1 ? DigitalMMTYIo::gMMTTYSwitchBits1 : DigitalMMTYIo::gMMTTYSwitchBits2;
}
bool& MmttyAdapter::AfcOn() { return m_windowNr == 1 ? DigitalMMTYIo::gMMTTYAfcOn1 : DigitalMMTYIo::gMMTTYAfcOn2; }
bool& MmttyAdapter::NetOn() { return m_windowNr == 1 ? DigitalMMTYIo::gMMTTYNetOn1 : DigitalMMTYIo::gMMTTYNetOn2; }
bool& MmttyAdapter::RevOn() { return m_windowNr == 1 ? DigitalMMTYIo::gMMTTYRevOn1 : DigitalMMTYIo::gMMTTYRevOn2; }
double& MmttyAdapter::CaptionFrequency() {
    return m_windowNr == 1 ? DigitalMMTYIo::gCaptionFrequency1 : DigitalMMTYIo::gCaptionFrequency2;
}
int MmttyAdapter::PrevSwitchBits() const {
    return m_windowNr == 1 ? m_prevSwitchBits : DigitalMMTYIo::gMMTTYPrevBits2;
}

// For example "Small" and not on top add " -t -a -Z" to the path. The size is compared with regard
// to case, so "small" adds no size switch.
QString MmttyAdapter::CommandLine(const QString& path, const QString& windowSize, bool onTop) {
    QString line = path;
    if (windowSize == QLatin1String("Normal")) line += QStringLiteral(" -r");
    else if (windowSize == QLatin1String("Small")) line += QStringLiteral(" -t");
    else if (windowSize == QLatin1String("Medium1")) line += QStringLiteral(" -s");
    else if (windowSize == QLatin1String("Medium2")) line += QStringLiteral(" -u");
    if (!onTop) line += QStringLiteral(" -a");
    return line + QStringLiteral(" -Z");
}

// ================================================================ start and end

void MmttyAdapter::Connect() {
    // Runs once for each control created, which keeps a signal from being connected, and so
    // handled, twice. The connections end by themselves when the control is destroyed.
    MmttyControl* c = m_control.get();
    connect(c, &MmttyControl::Connected, this, &MmttyAdapter::XMMR_Connected);
    connect(c, &MmttyControl::CharacterReceived, this, &MmttyAdapter::XMMR_Character);
    connect(c, &MmttyControl::TransmitStateChanged, this, &MmttyAdapter::XMMR_TransmitState);
    connect(c, &MmttyControl::StatusReported, this, &MmttyAdapter::XMMR_Status);
    connect(c, &MmttyControl::FrequencyBlockReported, this, &MmttyAdapter::XMMR_FrequencyBlock);
    connect(c, &MmttyControl::SwitchesChanged, this, &MmttyAdapter::XMMR_Switches);
    if (m_windowNr == 1) {
        connect(c, &MmttyControl::ValueReported, this, &MmttyAdapter::XMMR_Value);
        connect(c, &MmttyControl::TextReported, this, &MmttyAdapter::XMMR_Text);
    }
}

// A control already held is kept together with its connections. The factory may return null, which
// is why the pointer is tested again before the status line is written.
bool MmttyAdapter::AcquireEngine() {
    if (!m_control) {
        m_control = Installed(gMmttyEngines).CreateMmttyControl(m_windowNr);
        if (m_control) Connect();
    }
    if (m_control) return true;
    TovoLoggerCommon::StatusBarMessage(DigitalMMTYIo::MmttyNotAvailableText(), false, false, m_windowNr);
    return false;
}

// Title, port and command line are set before SetConnected(true), which begins the start, and the
// register messages follow it. A true result means the start was asked for; whether MMTTY came up
// is told later by XMMR_Connected or a status event.
bool MmttyAdapter::StartEngine(const QString& commandLine) {
    if (!AcquireEngine()) return false;
    MmttyControl& engine = Engine();
    engine.SetVisible(false);
    engine.SetStartEnabled(true);
    if (m_windowNr == 2) engine.SetConnected(false);
    engine.SetKeyingPort(QString());
    engine.SetCommandLine(commandLine);
    // Cleared before connecting: if the connected signal came from within SetConnected, clearing
    // it afterwards would wipe out what XMMR_Connected had set.
    m_connected = false;
    engine.SetEngineTitle(m_windowNr == 1 ? QStringLiteral("RTTY Engine 1") : QStringLiteral("RTTY Engine 2"));
    engine.SetConnected(true);
    UpdateMMTTYCaption();
    // Gives this start its own full count of retries.
    m_initRetries = 0;
    engine.PostMmttyMessage(MmttyMessages::kRegister, engine.hWnd());
    engine.PostMmttyMessage(MmttyMessages::kAfterRegister, 0);
    m_host.LoadRTTYini();
    // For window 1, CloseMMTTY posts the exit message only while this is 1.
    m_loaded = 1;
    // Must follow LoadRTTYini: the AFC flag read from MMTTY.INI then replaces the one taken from
    // the settings. Window 2 keeps the settings' flag.
    if (m_windowNr == 1) MMTTYAFCSetup();
    if (m_host.IsGiveMMTTYHelp()) engine.PostMmttyMessage(MmttyMessages::kRegister, engine.hWnd());
    return true;
}

// Stops the timer first so that no kick comes due for a control that is gone. No exit message is
// posted here; ExitMMTTY needs the control for that, so it has to be called earlier if MMTTY is to
// close.
void MmttyAdapter::ReleaseEngine() {
    m_retryTimer.stop();
    m_retryActive = false;
    m_loaded = 0;
    m_connected = false;
    m_control.reset();
}

// The control is kept, so a later StartEngine uses it again.
void MmttyAdapter::ExitMMTTY() {
    if (m_control) m_control->PostMmttyMessage(MmttyMessages::kExit, 0);
    m_loaded = 0;
}

// Window 1 asks MMTTY to exit only after a start has got as far as the loaded mark; window 2 asks
// whenever it has a control.
void MmttyAdapter::CloseMMTTY() {
    if (m_windowNr == 1 && m_loaded != 1) return;
    try {
        ExitMMTTY();
    } catch (...) {
        MsgBox(MmttyErrorText(std::current_exception()));
    }
}

void MmttyAdapter::SetupMMTTY() {
    if (m_control) m_control->PostMmttyMessage(MmttyMessages::kOpenSetup, 0);
}

void MmttyAdapter::mnusetupmmtty_Click() {
    // The port is closed before MMTTY is asked to open its setup. All steps share one guarded
    // body, so an exception in one skips those after it, the timer included.
    Handle("mnusetupmmtty_Click", false, [&] {
        m_host.CloseDigitalPort();
        SetupMMTTY();
        m_host.RefocusEntryWindow();
        m_host.EnableTimer2();
    });
}

// ================================================================ switches

void MmttyAdapter::SetMMTTYSwitch(int action, int bits, int bit) {
    // Posts a whole word, not a single bit, so the caller must pass the current word or the other
    // switches change too. With bits 5 and bit 4, action 0 posts 5 and action 1 posts 1; other
    // actions post nothing. The stored word is left alone until XMMR_Switches brings the new one.
    if (!m_control) return;
    if (action == 0) m_control->PostMmttyMessage(MmttyMessages::kSwitches, bits | bit);
    else if (action == 1) m_control->PostMmttyMessage(MmttyMessages::kSwitches, bits & ~bit);
}

// Unlike SetMMTTYSwitch, this changes the stored word at once, with or without a control. Action 1
// does nothing when the AFC flag is off.
void MmttyAdapter::MMTTYAFCWithCQ(int action) {
    int& word = SwitchBits();
    if (action == 0) {
        word |= MmttyMessages::kAfcBit;
        if (m_control) m_control->PostMmttyMessage(MmttyMessages::kSwitches, word);
        AfcOn() = true;
    } else if (action == 1 && AfcOn()) {
        // The flag stays on while the bit goes off. Because the stored word already has its new
        // value, a report carrying that same word shows no AFC change and leaves flag and button
        // as they are.
        word &= ~MmttyMessages::kAfcBit;
        if (m_control) m_control->PostMmttyMessage(MmttyMessages::kSwitches, word);
    }
}

// The flags take the INI's values both ways, but the word only gains bits: one that is already set
// stays set when the INI says off.
void MmttyAdapter::MMTTYAFCSetup() {
    CommonWithVemb::Guard(QStringLiteral("DigitalMMTYIo"), "MMTTYAFCSetup", [&] {
        const DigitalMMTYIo::MmttyIniSwitches ini = DigitalMMTYIo::ReadMmttyIniSwitches(m_host.MmttyPath());
        AfcOn() = ini.afc;
        NetOn() = ini.net;
        RevOn() = ini.rev;
        int& word = SwitchBits();
        if (ini.afc) word |= MmttyMessages::kAfcBit;
        if (ini.net) word |= MmttyMessages::kNetBit;
        if (ini.rev) word |= MmttyMessages::kRevBit;
    });
}

void MmttyAdapter::FldigiLockCtrl_Click() {
    Handle("FldigiLockCtrl_Click", false, [&] {
        // The flag is only read here. It turns over when MMTTY's report reaches XMMR_Switches, so
        // a second click before that takes the same branch again.
        if (AfcOn()) {
            m_host.ColourButton(MmttyButton::Afc, MmttyColour::ButtonFace);
            TurnMTYAFCOff();
        } else {
            m_host.ColourButton(MmttyButton::Afc, MmttyColour::PaleGreen);
            TurnMTYAFCOn();
        }
    });
}

void MmttyAdapter::FldigiRevCtrl_Click() {
    Handle("FldigiRevCtrl_Click", false, [&] {
        if (m_control) m_control->PostMmttyMessage(MmttyMessages::kHamDefault, 0);
    });
}

// Edits the caller's text in place and also returns it. Macros are matched without regard to case
// and every copy is removed; one outside 0 to 8, such as {PROFILE9}, stays in the text.
QString MmttyAdapter::CheckForProfiles(QString& message) {
    if (!message.contains(QLatin1String("{PROFILE"), Qt::CaseInsensitive)) return message;
    const QString hamDefault = QStringLiteral("{PROFILE0}");
    if (message.contains(hamDefault, Qt::CaseInsensitive)) {
        // Profile 0 is not posted now but remembered; BackToReceive posts the default once the
        // transmission has ended.
        m_hamDefaultAfterTx = true;
        message.remove(hamDefault, Qt::CaseInsensitive);
    }
    // MMTTY is given a zero-based index, so {PROFILE3} posts 2. The order is by number and not by
    // place in the text: "{PROFILE5}{PROFILE2}" posts 1 and then 4.
    for (int profile = 1; profile <= 8; ++profile) {
        const QString macro = QStringLiteral("{PROFILE%1}").arg(profile);
        if (!message.contains(macro, Qt::CaseInsensitive)) continue;
        if (m_control) m_control->PostMmttyMessage(MmttyMessages::kSelectProfile, profile - 1);
        message.remove(macro, Qt::CaseInsensitive);
    }
    TovoLoggerCommon::TraceLine(QStringLiteral("Profile Change Started "), TovoLoggerCommon::kTraceDigital);
    return message;
}

// Taken by value because the macros are cut out of it. Profile messages are posted before the text
// goes out, and a message made only of macros still sends the empty rest.
void MmttyAdapter::SendText(QString text) {
    CheckForProfiles(text);
    Engine().SendText(text);
}

// ================================================================ caption and timer

void MmttyAdapter::UpdateMMTTYCaption() {
    // Goes by the control's own state, not by m_connected, so it can already say running before
    // XMMR_Connected has been handled.
    if (m_control && m_control->IsConnected()) m_host.SetCaption(QStringLiteral("MMTTY Running"));
    else if (m_control && m_control->IsStarting()) m_host.SetCaption(QStringLiteral("Initializing MMTTY"));
    else m_host.SetCaption(QStringLiteral("MMTTY Disconnected"));
}

void MmttyAdapter::MMTTYtimer_Timer() {
    Handle("MMTTYtimer_Timer", false, [&] {
        // The timer runs from construction on, so there may be no control yet. The value read is
        // not kept.
        if (m_control) (void)m_control->KeyingPort();
    });
}

// ================================================================ events

void MmttyAdapter::XMMR_Connected() {
    Handle("XMMR_Connected", false, [&] {
        MmttyControl& engine = Engine();
        engine.PostMmttyMessage(MmttyMessages::kConnectedAck, 1);
        if (m_host.IsGiveMMTTYHelp()) engine.PostMmttyMessage(MmttyMessages::kConnectedAck, 1);
        m_connected = true;
        if (m_windowNr == 2) UpdateMMTTYCaption();
        RadioInterface* active = m_host.ActiveRadio();
        // With the radio at 14080 and a mark of 2125 this shows 14082.125. The mark is 0 until the
        // first frequency block, and the tone is added whatever the sideband; XMMR_FrequencyBlock
        // later writes a caption that heeds the mode.
        const double frequency = (active ? active->Frequency() : 0) + m_markFreq / 1000.0;
        m_host.SetCaption(MmttyNumberText(frequency) + QStringLiteral("  DI%1 RTTY Mode - ").arg(m_windowNr) +
                          m_host.PortType());
        // The titles are the ones StartEngine gives the engine; change them in both places
        // together.
        m_engineWindow =
            engine.EngineWindow(m_windowNr == 1 ? QStringLiteral("RTTY Engine 1") : QStringLiteral("RTTY Engine 2"));
        // Comes last so that the connected flag, caption and engine window are in place before the
        // box appears.
        if (DigitalMMTYIo::IsMmttyVersionOutdated(engine.VersionText()))
            MsgBox(QStringLiteral("The version of MMTTY that you are running is outdated.\r\n"
                                  "It is suggested that you visit the MMTTY website and download\r\n"
                                  "the most current version of MMTTY as there have been changes\r\n"
                                  "that effect the connection to Tovo Logger."),
                   vbOKOnly, QStringLiteral("Please Update MMTTY!"));
    });
}

void MmttyAdapter::XMMR_Character(int code) {
    // One character at a time; code 0 gives a string holding a null character, not an empty
    // string.
    Handle("XMMR_Character", false, [&] { m_host.RxComData(QString(QChar(code)), RxIndex()); });
}

void MmttyAdapter::XMMR_TransmitState(int state) {
    Handle("XMMR_TransmitState", false, [&] {
        // Leaves before the guard is touched, so an event during window 1's loading changes
        // nothing.
        if (m_windowNr == 1 && m_host.IsLoading()) return;
        m_host.SetSendGuard(true);
        bool holdGuard = false;
        // Whatever happens, the guard is let go unless a hand-over holds it.
        struct Release {
            MmttyHost& host;
            // A reference, so the destructor sees the value assigned from BackToReceive below. If
            // that call throws, it is still false and the guard is let go.
            bool& hold;
            ~Release() {
                if (!hold) host.SetSendGuard(false);
            }
        } release{m_host, holdGuard};
        if (state != 0) {
            TovoLoggerCommon::TraceLine(QStringLiteral("MMTTY%1 Goes to TX State ").arg(m_windowNr),
                                        TovoLoggerCommon::kTraceDigital);
            m_host.SetDigitalXmitOn(true);
            m_host.SetIsTransmitting(true);
            m_host.SetDigitalTransmitting(true);
            RadioInterface* active = m_host.ActiveRadio();
            // Only window 1 switches the data codec on here, whereas BackToReceive switches it off
            // for either window under AFSK.
            if (m_windowNr == 1 && m_host.KeyingType() == QLatin1String("AFSK") && active) active->EnableDataCodec();
            m_host.ColourButton(MmttyButton::Tx, MmttyColour::Red);
            m_host.ColourButton(MmttyButton::Rx, MmttyColour::ButtonFace);
            m_host.SetDotColors(m_windowNr == 1 ? 1 : (active && active->RadioNr() == 2 ? 2 : 1));
            // The guard is released on this return; it covers the change to transmit, not the
            // transmission itself.
            return;
        }
        holdGuard = BackToReceive();
    });
}

bool MmttyAdapter::BackToReceive() {
    // Ends a transmission in a fixed order: radio and station off, transmit flags cleared, focus
    // and buttons, deferred macros, then repeat and hand-over. The caller keeps the send guard on
    // when this returns true, which happens only for a window 2 hand-over.
    TovoLoggerCommon::TraceLine(QStringLiteral("MMTTY%1 Goes to RX State ").arg(m_windowNr),
                                TovoLoggerCommon::kTraceDigital);
    RadioInterface* radio = m_host.WindowRadio();
    if (m_host.KeyingType() == QLatin1String("AFSK") && radio) radio->DisableDataCodec();
    // After an abort the window's radio is taken out of transmit directly, and the station is told
    // only by window 1 in a multi-computer setup. Clearing the mark lets the next end of
    // transmission take the normal way.
    if (m_host.IsAborted()) {
        if (radio) radio->SetXmit(false);
        if (m_windowNr == 1 && m_host.IsMultiComputer()) m_host.StationSetXmit(false, QString());
        m_host.SetIsAborted(false);
    } else {
        m_host.StationSetXmit(false, QString());
    }
    if (m_windowNr == 1)
        TovoLoggerCommon::TraceLine(QStringLiteral("MMTTY1InRXState SetXmit-False Sent to Logger"),
                                    TovoLoggerCommon::kTraceDigital);
    m_host.SetDigitalXmitOn(false);
    m_host.SetIsTransmitting(false);

    m_host.EndStepF();
    m_host.SetDigitalTransmitting(false);
    m_host.SetIsStopRequested(false);
    if (m_windowNr == 1) m_host.SetDotColors(1);
    m_host.ColourButton(MmttyButton::Tx, MmttyColour::ButtonFace);
    m_host.ColourButton(MmttyButton::Rx, MmttyColour::Green);
    m_host.EndStepM();
    const auto hamDefault = [&] {
        // The flag is cleared after posting, so one {PROFILE0} brings back the default once and
        // not after each later transmission.
        if (!m_hamDefaultAfterTx) return;
        if (m_control) m_control->PostMmttyMessage(MmttyMessages::kHamDefault, 0);
        m_hamDefaultAfterTx = false;
    };
    // Fetched here and not at the top, so that it reflects any change the steps above made to the
    // active radio.
    RadioInterface* active = m_host.ActiveRadio();
    const int activeNr = active && active->RadioNr() == 2 ? 2 : 1;
    bool holdGuard = false;
    // The windows differ in order: window 1 empties its transmit box before the repeat is
    // re-armed, window 2 after it.
    if (m_windowNr == 1) {
        m_host.ClearTransmitBox();
        hamDefault();
        if (gSO2R || activeNr == 1) m_host.EndStepR(1, 1);
        else m_host.EndStepR(2, 2);
        if (m_host.IsDuelingHandOverDue()) m_host.EndStepD();
    } else {
        hamDefault();
        // The dot follows the active radio and the timer follows the window layout: with radio 1
        // active this is (1, 2) in two-window mode and (1, 1) otherwise.
        m_host.EndStepR(activeNr, gTwoWindow ? 2 : 1);
        m_host.ClearTransmitBox();
        if (m_host.IsDuelingHandOverDue()) {
            // Window 2 ends its own transmit first and keeps its send guard through the hand-over.
            m_host.StationSetXmit(false, QString());
            m_host.EndStepD();
            holdGuard = true;
        }
    }
    m_host.EndStepN();
    return holdGuard;
}

void MmttyAdapter::XMMR_Status(int code) {
    Handle("XMMR_Status", m_windowNr == 1, [&] {
        // Only the low 16 bits count, so 0x10002 is handled as 2.
        switch (code & 0xFFFF) {
            case MmttyStatus::kCloseFailed: m_host.SetCaption(QStringLiteral("MMTTY Failed to close")); break;
            case MmttyStatus::kStateChanged: UpdateMMTTYCaption(); break;
            case MmttyStatus::kStartFailed: StartFailed(); break;
            default: break;
        }
    });
}

void MmttyAdapter::StartFailed() {
    // With help off each failure just connects again, without counting. With help on, a failure
    // starts a counted retry whose kicks KickStep sends; if another failure clears the active
    // mark, the pending tick finds it cleared and begins the next retry.
    MmttyControl& engine = Engine();
    if (!m_host.IsGiveMMTTYHelp()) {
        m_host.SetCaption(QStringLiteral(" MMTTY FAILED TO INITIALIZE! Retrying..."));
        engine.SetConnected(true);
        if (m_windowNr == 1) UpdateMMTTYCaption();
        return;
    }
    if (m_retryActive) {
        // A failure during a retry ends that retry's kicks; its end decides what follows.
        m_retryActive = false;
        return;
    }
    // Set before SetConnected(true) below, so that a failure reported from within that call ends
    // this retry instead of nesting another one inside it.
    m_retryActive = true;
    // The count is raised after this test: values 0 to 9 each start a retry, and 10 gives up.
    if (m_initRetries >= kMmttyMaxRetries) {
        MsgBox(QStringLiteral("Unable to Initialize MMTTY."), vbOKOnly, QStringLiteral("Unable to Get MMTTY Started!"));
        if (m_windowNr == 1) m_retryActive = false;
        return;
    }
    ++m_initRetries;
    m_host.SetCaption(QStringLiteral(" MMTTY FAILED TO INITIALIZE! Retrying...#%1").arg(m_initRetries));
    engine.SetConnected(true);
    // The kicks run from the timer: this handler returns before the first one.
    m_kick = kMmttyKicksPerRetry;
    m_retryTimer.start(0);
}

void MmttyAdapter::KickStep() {
    Handle("XMMR_Status", m_windowNr == 1, [&] {
        if (!m_control) return;
        // The kicks go on only while the retry is active, the engine is still starting and kicks
        // remain. The counter runs from 55 to 0 and fails the test at -1; a connection made
        // meanwhile ends the series early.
        if (m_retryActive && m_control->IsStarting() && m_kick >= 0) {
            m_host.SetCaption(QStringLiteral(" Retrying... Invoking Kick #%1 Try #%2").arg(m_initRetries).arg(m_kick));
            m_control->PostMmttyMessage(MmttyMessages::kRegister, m_control->hWnd());
            --m_kick;
            m_retryTimer.start(kMmttyKickIntervalMs);
            return;
        }
        // Must be cleared before StartFailed is called, which would otherwise take the call for a
        // failure during a retry and return without starting the next one.
        m_retryActive = false;
        // Still not up: the next retry, begun from this timer's tick and not from within a handler.
        if (!m_control->IsConnected()) StartFailed();
    });
}

void MmttyAdapter::XMMR_FrequencyBlock(const QList<qint32>& block) {
    Handle("XMMR_FrequencyBlock", m_windowNr == 1, [&] {
        // While unloading, window 1 leaves the stored block untouched; window 2 still copies it
        // and stops before the tones are taken over.
        if (m_windowNr == 1 && m_host.IsUnloading()) return;
        // A short report is filled up with zeros and a long one cut, so the stored block keeps its
        // size and no old value remains.
        for (int i = 0; i < MmttyControl::kFreqBlockSize; ++i) m_freqBlock[i] = i < block.size() ? block.at(i) : 0;
        if (m_host.IsUnloading()) return;
        m_markFreq = m_freqBlock.at(0);
        m_spaceFreq = m_freqBlock.at(1);
        // Mark 2125 and space 2295 give 170; the result is negative when the space lies below the
        // mark.
        m_shiftFreq = m_spaceFreq - m_markFreq;

        RadioInterface* radio = m_host.WindowRadio();
        // The tones are already stored at this point; without a radio only the offsets and the
        // caption are skipped.
        if (!radio) throw ObjectNotSetError();
        const bool autoUpdate = m_host.IsAutoTRXUpdate();
        if (!autoUpdate && radio->DigiOffset() != 0) radio->SetDigiOffset(0);
        if (m_windowNr == 1) radio->UpdateNoRadioFrequency();
        if (m_host.IsSfcEnabled()) {
            const double sfc = MmttyLeadingNumber(m_host.SfcFrequencyText()) / 1000;
            // Compared first, so the offset is saved only when it has changed and not with every
            // block. A text of "1500" gives 1.5.
            if (radio->TrvrOffset() != sfc) {
                radio->SetTrvrOffset(sfc);
                radio->SaveTrvrOffset();
            }
        }
        const QString mode = radio->Mode();
        const bool upper = MmttyUpperSidebandModes().contains(mode);
        const bool lower = MmttyLowerSidebandModes().contains(mode);
        // A mark of 2125 gives +2.125 in USB and -2.125 in LSB; with REV on the space tone is used
        // instead. Window 2 sets the offset only in two-window mode.
        if (autoUpdate && (m_windowNr == 1 || gTwoWindow)) {
            const int tone = RevOn() ? m_spaceFreq : m_markFreq;
            if (upper) radio->SetDigiOffset(tone / 1000.0);
            else if (lower) radio->SetDigiOffset(-tone / 1000.0);
        }
        if (m_windowNr == 2) m_host.SetAlignEnabled(gTwoWindow);
        // Read after the offsets above are set, so the caption is worked out from the radio's
        // updated state.
        const double radioFrequency = m_windowNr == 2 && !gTwoWindow ? radio->RadioFrequency() : radio->Frequency();
        double& caption = CaptionFrequency();
        // The mark enters the caption only without FSK, without automatic update and when the
        // display is not set to "Radio". A radio at 14090 in LSB with mark 2100 gives 14087.9,
        // shown as "14087.90"; a frequency of 0 or less gives 0.
        if (m_host.KeyingType() != QLatin1String("FSK") && !autoUpdate &&
            m_host.DisplayCaptionFreq() != QLatin1String("Radio")) {
            if (upper) caption = radioFrequency > 0 ? radioFrequency + m_markFreq / 1000.0 : 0;
            else if (lower) caption = radioFrequency > 0 ? radioFrequency - m_markFreq / 1000.0 : 0;
            else caption = radioFrequency;
        } else {
            caption = radioFrequency;
        }
        m_host.SetCaption(MmttyCaptionNumber(caption) + QStringLiteral("  DI%1 RTTY Mode - ").arg(m_windowNr) +
                          m_host.PortType() + QStringLiteral(" (MMTTY)"));
    });
}

// Connected for window 1, but the reported value is not used.
void MmttyAdapter::XMMR_Value(int) {}

void MmttyAdapter::XMMR_Switches(int word) {
    Handle("XMMR_Switches", false, [&] {
        int& bits = SwitchBits();
        (m_windowNr == 1 ? m_prevSwitchBits : DigitalMMTYIo::gMMTTYPrevBits2) = bits;
        // Has a 1 for each switch that differs: a stored 5 and a reported 4 give 1. It must be
        // worked out before the stored word is overwritten.
        const int changed = bits ^ word;
        bits = word;
        // A changed switch takes MMTTY's state: a flag loaded from the settings that disagreed
        // with the word would otherwise be turned the wrong way.
        if (changed & MmttyMessages::kAfcBit) {
            AfcOn() = (word & MmttyMessages::kAfcBit) != 0;
            m_host.ColourButton(MmttyButton::Afc, AfcOn() ? MmttyColour::PaleGreen : MmttyColour::ButtonFace);
        }
        if (changed & MmttyMessages::kNetBit) NetOn() = (word & MmttyMessages::kNetBit) != 0;
        if (changed & MmttyMessages::kRevBit) RevOn() = (word & MmttyMessages::kRevBit) != 0;
        // Window 2 saves its AFC flag on every report, changed or not; window 1 saves nothing
        // here.
        if (m_windowNr == 2) {
            CommonWithVemb::SaveSetting(QStringLiteral("MMTTYAFC2"), AfcOn());
            TovoLoggerCommon::TraceLine(QStringLiteral("Profile Changed"), TovoLoggerCommon::kTraceDigital);
        }
    });
}

void MmttyAdapter::XMMR_Text(const QString&) {
    // The text itself is ignored; its arrival only prompts the same port read that the timer
    // makes.
    Handle("XMMR_Text", false, [&] {
        if (m_control) (void)m_control->KeyingPort();
    });
}
