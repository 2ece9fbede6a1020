/*
 * Runs one digital-mode engine window: it loads a modem, applies the stored settings to it, draws
 * its spectrum, and passes text, tuning and transmit between the operator, the modem and the host.
 * The constructor builds the controls around a silent modem; Load swaps in a real one if the
 * engine factory supplies it, connects its signals and calls Initialize, and Unload saves the
 * settings and puts the silent one back. Clicks go to the modem and the settings store, while
 * modem signals return through the MMVARI_ handlers. IsLoading, HoldRX and IsRetuningChannel are
 * shared flags that stop handlers reacting to changes the window makes itself.
 */
#include "digital/engines/mmvari_engine_window.h"

#include <optional>
#include <QCloseEvent>
#include <QPair>
#include <cmath>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QStringList>

#include "audio-control/audio_device.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "core/window_persistence.h"
#include "digital/engines/digital_setup_dialog.h"
#include "digital/engines/engine_windows.h"
#include "digital/engines/mmvari_control.h"
#include "digital/engines/mmvari_rx_browser.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

namespace {

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

// A modem that takes every call and sends nothing: the window's controls work without MMVARI.
class MmvariSilentModem : public MmvariModem {
public:
    QVariant Property(int, int) const override { return {}; }
    void SetProperty(int, const QVariant&, int) override {}
    void Invoke(int, const QVariantList&) override {}
};

// The fallback is handed to the store as its default, so it does not replace a stored text that
// holds no number; such a text reads as 0. Decimals are cut off by the int conversion: a stored
// 12.7 gives 12.
int MmvariNumber(const QString& key, int fallback) {
    return int(VB::Val(GetSetting(key, fallback)));
}

// The word True, in any letter case and with blanks around it, counts as on. Any other stored text
// reads as off, including 1 and -1.
bool MmvariFlag(const QString& key, bool fallback) {
    return GetSetting(key, fallback).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// A tone below 500 Hz (or none) is not a usable receive tone: the channel's default is.
int MmvariTone(const QString& key, int fallback) {
    const int hz = MmvariNumber(key, fallback);
    // A stored 499 gives the fallback while a stored 500 is kept. High values are not limited
    // here.
    return hz < 500 ? fallback : hz;
}

// The leading number of a device text, 0 when it has none.
int MmvariDeviceNumber(const QString& text) { return int(VB::Val(text.trimmed())); }

// Indexed by channel and 200 Hz apart, so channels without a stored tone do not start on top of
// each other.
constexpr int kMmvariChannelDefaultTone[PskEngineWindow::kChannels] = {1500, 1700, 1900, 2100};
constexpr int kMmvariTwips = SharedCode::kTwipsPerPixel;
// How long the window may keep the focus, counted from its latest activation or menu choice,
// before the entry window gets it back.
constexpr int kMmvariTimer1Ms = 5000;
// Delay between the end of Load and the moment the stored FFT scale is applied.
constexpr int kMmvariTimer2Ms = 4000;
// Polling interval for the radio's dial frequency and for noticing that the multi-channel browser
// was closed.
constexpr int kMmvariUpdateFreqMs = 750;
constexpr int kMmvariReceiveGreen = 0xC000;

// The loaded engine window of each digital window.
PskEngineWindow* gMmvariLoadedWindows[2] = {nullptr, nullptr};

}  // namespace

// An instance number other than 2 is taken as 1, so m_instance - 1 is a valid index into
// gMmvariLoadedWindows wherever it is used.
PskEngineWindow::PskEngineWindow(int instance, MmvariHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_instance(instance == 2 ? 2 : 1), m_host(host) {
    setObjectName(m_instance == 1 ? QStringLiteral("PSKEngine") : QStringLiteral("PSKEngine2"));
    setWindowTitle(m_instance == 1 ? QStringLiteral("PSK Engine") : QStringLiteral("PSK Engine2"));
    // Set before the controls are built, because their handlers and the timers call Modem()
    // without testing for a missing modem.
    m_modem = std::make_unique<MmvariSilentModem>();
    BuildControls();
    BuildMenus();
    m_updateFreq.setInterval(kMmvariUpdateFreqMs);
    // This timer runs from construction on, also before Load and after Unload, so the tone is
    // copied from the modem only while a real one is present.
    connect(&m_updateFreq, &QTimer::timeout, this, [this] {
        // The hidden tone lists mirror the modem's tones.
        if (m_available) CBRX().setCurrentText(QString::number(Modem().RxCarrier(0)));
        UpdateFreq_Tick();
    });
    m_updateFreq.start();
    m_timer1.setInterval(kMmvariTimer1Ms);
    m_timer1.setSingleShot(true);
    // Starting a running QTimer begins its interval again, so each activation or menu click that
    // calls start() gives the operator a fresh five seconds in this window.
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        m_host.RefocusEntryWindow();
        m_timer1.stop();
    });
    m_timer2.setInterval(kMmvariTimer2Ms);
    m_timer2.setSingleShot(true);
    // Load starts the modem on scale 1 and does not read the stored scale. It is read and applied
    // here, after a pass through scale 0, and FFTScale then holds what the FFT Scale menu marks.
    connect(&m_timer2, &QTimer::timeout, this, [this] {
        Modem().SetFFTScale(0);
        FFTScale = MmvariNumber(QStringLiteral("MMVARIFFTScale"), 0);
        Modem().SetFFTScale(FFTScale);
        m_timer2.stop();
    });
}

// Gives null for a number other than 1 or 2, and also while that digital window is not loaded.
PskEngineWindow* PskEngineWindow::LoadedWindow(int n) {
    return n == 1 || n == 2 ? gMmvariLoadedWindows[n - 1] : nullptr;
}

PskEngineWindow::~PskEngineWindow() {
    // The entry is compared with this window first, so a newer window registered under the same
    // instance number keeps its place.
    if (gMmvariLoadedWindows[m_instance - 1] == this) gMmvariLoadedWindows[m_instance - 1] = nullptr;
    // SetupMultiRXWindows creates the browser without a parent, so Qt would not delete it together
    // with this window.
    if (m_browser) delete m_browser.data();
    // A send still waiting for its PTT delay will not start: its send guard goes off.
    if (m_pttWaitPending) m_host.SetSendGuard(false);
}

void PskEngineWindow::BuildControls() {
    m_topFrame = new QWidget(this);
    m_topFrame->setObjectName(QStringLiteral("TopFrame"));
    auto* bar = new QHBoxLayout(m_topFrame);
    bar->setContentsMargins(2, 2, 2, 2);
    // Buttons join the bar in the order of these calls, which is therefore their order from left
    // to right.
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = new XMMVBtn(caption, m_topFrame);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    m_btnTX = button(QStringLiteral("BtnTX"), QStringLiteral("TX"));
    m_btnTXOFF = button(QStringLiteral("BtnTXOFF"), QStringLiteral("TX OFF"));
    m_btnAFC[0] = button(QStringLiteral("BtnAFC0"), QStringLiteral("AFC"));
    m_btnNET = button(QStringLiteral("BtnNET"), QStringLiteral("NET"));
    m_alignBtn = button(QStringLiteral("Alignbtn"), QStringLiteral("Align"));
    m_btnAFC[0]->SetToggling(true);
    m_btnNET->SetToggling(true);
    // All channels get their controls here with the window as parent. Channel 0's then move into
    // the top bar, except its level meter, which LayoutControls places by hand; the other
    // channels' move into their own rows.
    for (int ch = 0; ch < kChannels; ++ch) {
        m_modeSelect[ch] = new QComboBox(this);
        m_modeSelect[ch]->setObjectName(QStringLiteral("ModeSelect%1").arg(ch));
        m_speed[ch] = new QComboBox(this);
        m_speed[ch]->setObjectName(QStringLiteral("Speed%1").arg(ch));
        m_afreq[ch] = new QLabel(this);
        m_afreq[ch]->setObjectName(QStringLiteral("AFreq%1").arg(ch));
        m_gain[ch] = new QLabel(this);
        m_gain[ch]->setObjectName(QStringLiteral("Gain%1").arg(ch));
        m_levels[ch] = new XMMVLvl(this);
        m_levels[ch]->setObjectName(QStringLiteral("XMMVLvl%1").arg(ch));
    }
    bar->addWidget(m_modeSelect[0]);
    bar->addWidget(m_speed[0]);
    bar->addWidget(m_afreq[0]);
    bar->addWidget(m_gain[0]);
    m_txFreq = new QLabel(m_topFrame);
    m_txFreq->setObjectName(QStringLiteral("TXFreq"));
    bar->addWidget(m_txFreq);
    bar->addStretch(1);
    m_view = new XMMVView(this);
    m_view->setObjectName(QStringLiteral("XMMVView"));
    // Swap buttons count from 0 in window 1 and from 5 in window 2, the same numbering the host
    // uses for its receive boxes. Row 1 of window 2 therefore has the button named Swap6, and
    // Swap_Click takes the offset off again.
    const int firstSwap = m_instance == 1 ? 0 : 5;
    for (int row = 0; row < kChannels - 1; ++row) {
        const int ch = row + 1;
        auto* r = new QWidget(this);
        r->setObjectName(QStringLiteral("channel%1").arg(row));
        auto* line = new QHBoxLayout(r);
        line->setContentsMargins(0, 0, 0, 0);
        auto* number = new QLabel(QString::number(ch), r);
        line->addWidget(number);
        m_modeSelect[ch]->setParent(r);
        m_speed[ch]->setParent(r);
        m_afreq[ch]->setParent(r);
        m_gain[ch]->setParent(r);
        m_levels[ch]->setParent(r);
        m_btnAFC[ch] = new XMMVBtn(QStringLiteral("AFC"), r);
        m_btnAFC[ch]->setObjectName(QStringLiteral("BtnAFC%1").arg(ch));
        m_btnAFC[ch]->SetToggling(true);
        m_channelViews[ch] = new XMMVView(r);
        m_channelViews[ch]->setObjectName(QStringLiteral("XMMVView%1").arg(ch));
        auto* swap = new XMMVBtn(QStringLiteral("Swap"), r);
        swap->setObjectName(QStringLiteral("Swap%1").arg(firstSwap + row));
        connect(swap, &XMMVBtn::PushedToggled, this, [this, i = firstSwap + row] { Swap_Click(i); });
        swap->SetToggling(true);
        for (QWidget* w : std::initializer_list<QWidget*>{m_modeSelect[ch], m_speed[ch], m_afreq[ch], m_gain[ch], m_levels[ch],
                                                          m_btnAFC[ch], m_channelViews[ch], swap})
            line->addWidget(w);
        m_rows[row] = r;
        // Rows stay hidden until Initialize knows how many channels are set up.
        r->hide();
    }
    m_cbRX = new QComboBox(this);
    m_cbRX->setObjectName(QStringLiteral("CBRX"));
    m_cbTX = new QComboBox(this);
    m_cbTX->setObjectName(QStringLiteral("CBTX"));
    for (QComboBox* c : {m_cbRX, m_cbTX}) {
        c->addItems({QStringLiteral("1200"), QStringLiteral("1500"), QStringLiteral("1750"), QStringLiteral("2000")});
        // An editable combo box takes a text that is not in its list, which is what lets
        // setCurrentText show an arbitrary tone such as 1537.
        c->setEditable(true);
        c->hide();
    }
    // textActivated comes from the operator's choice and not from setCurrentText, so
    // MMVARI_TxToneMoved can show a new tone here without sending it back to the modem.
    connect(m_cbTX, &QComboBox::textActivated, this, [this](const QString& text) {
        Modem().SetTxCarrier(MmvariDeviceNumber(text));
    });

    connect(m_btnTX, &XMMVBtn::LButtonClick, this, &PskEngineWindow::BtnTX_OnLButtonClick);
    connect(m_btnTX, &XMMVBtn::SecondAction, this, &PskEngineWindow::BtnTX_Tone);
    connect(m_btnTXOFF, &XMMVBtn::LButtonClick, this, &PskEngineWindow::BtnTXOFF_OnLButtonClick);
    connect(m_btnNET, &XMMVBtn::LButtonClick, this, &PskEngineWindow::BtnNET_OnLButtonClick);
    for (int ch = 0; ch < kChannels; ++ch)
        connect(m_btnAFC[ch], &XMMVBtn::PushedToggled, this, [this, ch] { BtnAFC_PushedToggled(ch); });
    connect(m_alignBtn, &XMMVBtn::LButtonClick, this, &PskEngineWindow::Alignbtn_OnLButtonClick);
    connect(m_view, &XMMVView::MouseHz, this, [this](double hz) {
        MouseFreq = hz;
        if (m_browser) m_browser->HighlightChannelNumber(0, 0);
    });
    connect(m_view, &XMMVView::RightClick, this, [this](double hz) {
        // The popup opens without waiting for it: its items act on the clicked frequency.
        if (XMMVView_RightClick(hz) && m_popup) {
            // The popup is not part of the menu bar, whose menus refresh themselves as they open,
            // so it has to be brought up to date here.
            RefreshMenus();
            m_popup->popup(QCursor::pos());
        }
    });
    connect(m_view, &XMMVView::ButtonDown, this, [this](int, double hz, int x) { XMMVView_ButtonDown(hz, x); });
    connect(m_view, &XMMVView::Moved, this, &PskEngineWindow::XMMVView_Moved);
    connect(m_view, &XMMVView::ButtonUp, this, [this](int, double hz, int x) { XMMVView_ButtonUp(hz, x); });
    for (int ch = 0; ch < kChannels; ++ch) {
        // activated is sent for the operator's choice and not when code sets the index. Initialize
        // and Swap_Click rely on this: the first calls the click handlers itself, the second must
        // not trigger them.
        connect(m_modeSelect[ch], &QComboBox::activated, this, [this, ch] { ModeSelect_Click(ch); });
        connect(m_speed[ch], &QComboBox::activated, this, [this, ch] { Speed_Click(ch); });
    }
    connect(m_cbRX, &QComboBox::textActivated, this, [this](const QString& text) {
        Modem().SetRxCarrier(0, MmvariDeviceNumber(text));
        m_host.RefocusEntryWindow();
    });
}

// ================================================================ load and unload

QString PskEngineWindow::Key(const char* one, const char* two) const {
    return QString::fromLatin1(m_instance == 1 ? one : two);
}

// Builds a numbered key from a base that differs per window. With the stem PSKMODE and the bases 1
// and 21, channel 2 reads PSKMODE3 in window 1 and PSKMODE23 in window 2.
QString PskEngineWindow::ChannelKey(const char* stem, int ch, int firstOne, int firstTwo) const {
    return QString::fromLatin1(stem) + QString::number((m_instance == 1 ? firstOne : firstTwo) + ch);
}

// The result lies between 1 and 4, so loops that run up to it stay inside the per-channel arrays.
int PskEngineWindow::ChannelCountForSetUp() const {
    // Five channels has its own window size but no channel set-up: channel 0 alone.
    const int count = m_host.PSKChannelCount();
    if (count < 1 || count >= 5) return 1;
    return count;
}

// To be called once for each newly created modem. The connections belong to the modem object, so
// they go when Unload replaces it; calling this twice on the same modem would run the handlers
// twice.
void PskEngineWindow::ConnectModem() {
    MmvariModem* m = m_modem.get();
    connect(m, &MmvariModem::TransmitSwitched, this, &PskEngineWindow::MMVARI_TransmitSwitched);
    connect(m, &MmvariModem::TransmitState, this, &PskEngineWindow::MMVARI_TransmitState);
    connect(m, &MmvariModem::TxToneMoved, this, &PskEngineWindow::MMVARI_TxToneMoved);
    connect(m, &MmvariModem::NetChanged, this, &PskEngineWindow::MMVARI_NetChanged);
    connect(m, &MmvariModem::TextReceived, this, &PskEngineWindow::MMVARI_TextReceived);
    connect(m, &MmvariModem::PeriodicUpdate, this, &PskEngineWindow::MMVARI_PeriodicUpdate);
    connect(m, &MmvariModem::SpeedChanged, this, &PskEngineWindow::MMVARI_SpeedChanged);
    connect(m, &MmvariModem::RxToneMoved, this, &PskEngineWindow::MMVARI_RxToneMoved);
    connect(m, &MmvariModem::ModeChanged, this, &PskEngineWindow::MMVARI_ModeChanged);
    connect(m, &MmvariModem::SpectrumReady, this, &PskEngineWindow::MMVARI_SpectrumReady);
    connect(m, &MmvariModem::Redraw, this, [this] { View().Redraw(EngineHandle); });
}

// May be called again on a loaded window: the modem is then kept, while the settings, ports and
// sizes are read and applied again. IsLoading keeps resize events from being saved and keeps mode
// and speed changes from spreading to the multi-channel receivers.
void PskEngineWindow::Load() {
    IsLoading = true;
    bool sayNotAvailable = false;
    if (!m_loaded) {
        // A null result means there is no engine here. The silent modem then stays in place and
        // the rest of the load runs unchanged.
        std::unique_ptr<MmvariModem> modem = Installed(gMmvariEngines).CreateMmvariModem(m_instance);
        m_available = modem != nullptr;
        if (m_available) {
            m_modem = std::move(modem);
            ConnectModem();
        } else {
            sayNotAvailable = true;
        }
        m_loaded = true;
        gMmvariLoadedWindows[m_instance - 1] = this;
    }
    MmvariModem& modem = Modem();
    EngineHandle = modem.DataHandle();
    modem.SetFFTScale(1);
    setWindowTitle(m_instance == 1 ? QStringLiteral("PSK Engine") : QStringLiteral("PSK Engine2"));
    // The minimum size is set before the stored size is restored, so the restored window cannot
    // come out smaller than its channel count needs.
    setHW();
    SharedCode::RestoreWindowPosition(this);
    SharedCode::RestoreWindowSize(this);

    FSKPortType = GetSetting(Key("MMVARI1FSKPortType", "MMVARI2FSKPortType"), QStringLiteral("Select"));
    // FSKPortType has to be read before this call, which uses it to decide whether the speed list
    // of channel 0 may be changed.
    Initialize();
    m_host.SetTransmittingDI(m_instance);

    // Fills PortStr and PTTLine. The FSK branch below may then replace PortStr with the name of a
    // keying port, so the two steps must keep this order.
    SetUpPTTPort();
    modem.SetFSKKeying(false);
    const QString keying = m_host.KeyingType();
    if (keying == QLatin1String("FSK") && (FSKPortType == QLatin1String("EXTFSK") || FSKPortType == QLatin1String("FSK8250"))) {
        // The port name carries the window number: window 2 with EXTFSK gives EXTFSK2, window 1
        // with FSK8250 gives MMVARIFSK1. Other port types keep the port found by SetUpPTTPort.
        PortStr = FSKPortType == QLatin1String("EXTFSK") ? QStringLiteral("EXTFSK%1").arg(m_instance)
                                                         : QStringLiteral("MMVARIFSK%1").arg(m_instance);
        modem.SetFSKKeying(true);
        SetFSKSettings();
    }

    modem.SetSoundCard(SoundCardText);
    IsOnTop = MmvariFlag(QStringLiteral("MMVARI On Top"), false);
    // Changing a window flag hides a visible window in Qt; the show() near the end brings it back,
    // and the attribute below lets that happen without taking the focus.
    setWindowFlag(Qt::WindowStaysOnTopHint, IsOnTop);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    modem.SetPTTPort(PortStr);
    // With PTTLine at 0 neither line is touched, so the modem keeps the RTS and DTR choices it
    // has.
    if (PTTLine == 1) {
        modem.SetPTTOnRTS(true);
        modem.SetPTTOnDTR(false);
    } else if (PTTLine == 2) {
        modem.SetPTTOnRTS(false);
        modem.SetPTTOnDTR(true);
    }
    // Initialize switches AFC for channel 0 alone, so the state of the other channels' buttons is
    // passed on here.
    for (int ch = 0; ch < kChannels; ++ch) modem.SetAFC(ch, BtnAFC(ch).Pushed());
    m_timer1.stop();

    // ChannelCountForSetUp also answers 1 for a host setting of five channels, so the host's own
    // count is tested as well. Multi-channel receive is for a window that truly has one channel.
    if (MmvariFlag(Key("PSKUseMultiRX", "PSKUseMultiRX2"), false) && ChannelCountForSetUp() == 1 &&
        m_host.PSKChannelCount() == 1) {
        UseMultiRX = true;
        modem.SetAFCWidth(200);
        TotalMultiRxChannels = qBound(0, MmvariNumber(QStringLiteral("PSKMultiRXNumofChannels"), 10), 24);
        // The extra channels are parked at 250 Hz until SetupMultiRXWindows moves them to the
        // centres of their slots.
        for (int ch = 1; ch <= TotalMultiRxChannels; ++ch) modem.SetRxCarrier(ch, 250);
        // Without its browser the window still loads, on its single channel.
        if (!CommonWithVemb::GuardAlways(this, "SetupMultiRXWindows", [&] { SetupMultiRXWindows(); })) {
            // SetupMultiRXWindows raises HoldRX and lowers it at its end. If it stops half way the
            // flag must be lowered here, or window 1 would go on dropping received text and tone
            // changes would be ignored.
            UseMultiRX = false;
            HoldRX = false;
        }
    } else {
        UseMultiRX = false;
    }

    // The modem is set running after its ports, sound card and channels have been configured.
    modem.SetRun(true);
    IsLoading = false;
    // Said last, so that no message of the load (the browser's set-up) hides it.
    if (sayNotAvailable)
        TovoLoggerCommon::StatusBarMessage(MmvariControls::MmvariNotAvailableText(), false, false, m_instance);
    SharedCode::RestoreWindowSize(this);
    // Resize events were ignored while IsLoading was set, so the controls are placed explicitly
    // once.
    LayoutControls();
    show();
    m_timer2.start();
    m_host.RefocusEntryWindow();
}

// Leaves three results: PortStr for the modem, PTTPortNumber counted from 1 with 0 for none, and
// PTTLine with 1 for RTS, 2 for DTR and 0 for neither. They are reset first, so an early return
// means no PTT port.
void PskEngineWindow::SetUpPTTPort() {
    TovoPort* port = m_host.DigitalPort();
    PortStr = QStringLiteral("NONE");
    PTTPortNumber = 0;
    PTTLine = 0;
    if (!port) return;
    if (MmvariFlag(QStringLiteral("PSKTNCSoftwareControl"), false)) {
        port->ClosePort();
        return;
    }
    // Ports 0-7 are COM1-COM8; their function keys carry the port number.
    PTTPortNumber = port->IsComport() ? port->PortNumber() + 1 : 0;
    if (PTTPortNumber <= 0) return;
    const QString n = QString::number(PTTPortNumber - 1);
    // RTS is looked at first, so it wins when both lines are set to PTT.
    if (GetSetting(QStringLiteral("RTSFunction") + n, QStringLiteral("Handshake")) == QLatin1String("PTT")) PTTLine = 1;
    else if (GetSetting(QStringLiteral("DTRFunction") + n, QStringLiteral("Handshake")) == QLatin1String("PTT")) PTTLine = 2;
    PortStr = QStringLiteral("COM%1").arg(PTTPortNumber);
    // The modem opens the port itself.
    port->ClosePort();
}

// A second call returns at once, so closing a window that is already unloaded saves nothing twice.
// The settings are written first, while the real modem can still be asked for its carriers.
void PskEngineWindow::Unload() {
    if (!m_loaded) return;
    SavePSKSettings();
    if (IsBrowserLoaded() && !m_host.IsShuttingDown()) {
        // The browser goes with its window; multi-channel receive comes back at the next load.
        MMVARIRXBrowser* browser = m_browser;
        // The member is cleared and the browser detached from this window before close(), so
        // whatever runs during closing no longer finds a browser here.
        m_browser = nullptr;
        browser->InitializeHostForm(nullptr, browser->MyInterfaceNumber());
        browser->close();
        for (int ch = 1; ch <= TotalMultiRxChannels; ++ch) Modem().SetSubChannel(ch, false);
        SaveSetting(Key("PSKUseMultiRX", "PSKUseMultiRX2"), true);
    }
    SharedCode::SaveWindowPosition(this);
    SharedCode::SaveWindowSize(this);
    if (m_instance == 1) SharedCode::SaveWindowIsOpen(false, objectName());
    // Replacing the modem destroys the real one together with its signal connections, and later
    // calls through Modem() reach an object that does nothing.
    m_modem = std::make_unique<MmvariSilentModem>();
    m_available = false;
    m_loaded = false;
    if (gMmvariLoadedWindows[m_instance - 1] == this) gMmvariLoadedWindows[m_instance - 1] = nullptr;
    emit Unloaded();
}

void PskEngineWindow::closeEvent(QCloseEvent* event) {
    // Closing takes the same path as an unload from code, so settings and the window's place are
    // saved either way.
    Unload();
    QWidget::closeEvent(event);
}

// ================================================================ settings

int PskEngineWindow::DefaultWaterfallColour(int index) {
    // Entries 0 to 11 and 12 to 17 go to two different view properties in Initialize. An index
    // outside the table gives 0.
    static constexpr int colours[18] = {0,        16776960, 16777215, 255,      16776960, 16711680,
                                        65535,    33023,    8388863,  255,      255,      255,
                                        0,        65280,    16777215, 8421504,  16776960, 16711680};
    return index >= 0 && index < 18 ? colours[index] : 0;
}

// Turns the stored device text into the modem's form. The text :0 becomes 0, and 1+2 becomes " 1,
// 2" when there are at least one input and two outputs. A single number above the output count
// gives -1.
QString PskEngineWindow::SoundCardFromSetting(const QString& stored, int inputCount, int outputCount) {
    QString text = stored;
    text.remove(QLatin1Char(':'));
    const int plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0) {
        if (MmvariDeviceNumber(text) > outputCount) return QStringLiteral("-1");
        return text;
    }
    // Input and output on either side of the "+", whatever their number of digits.
    int input = MmvariDeviceNumber(text.left(plus));
    int output = MmvariDeviceNumber(text.mid(plus + 1));
    // With a + in the text, 0 and numbers beyond the device count both become -1, so 0+2 gives
    // "-1, 2" when two outputs exist.
    if (input > inputCount || input == 0) input = -1;
    if (output > outputCount || output == 0) output = -1;
    // Non-negative numbers get a blank in the place of the sign, as Basic's Str function writes
    // them.
    const auto part = [](int n) { return n >= 0 ? QStringLiteral(" %1").arg(n) : QString::number(n); };
    return part(input) + QLatin1Char(',') + part(output);
}

// Works from the stored mode index before the mode lists are filled. The speed is not looked at,
// so indexes 3 and 4 give 2 whatever the speed; indexes 9 and 10 and unknown ones keep the host's
// present code. The result is both set and stored.
void PskEngineWindow::SetDigitalMode() {
    const int index = MmvariNumber(Key("PSKMODE1", "PSKMODE21"), 4);
    int code = m_host.DigitalModeCode();
    switch (index) {
        case 0: code = 11; break;
        case 1:
        case 2: code = 10; break;
        case 3:
        case 4: code = 2; break;
        case 5:
        case 6: code = 1; break;
        case 7:
        case 8: code = 22; break;
        default: break;
    }
    m_host.SetDigitalModeCode(code);
    SaveSetting(Key("DigitalMode", "DigitalMode2"), code);
}

// Applies the stored settings in a fixed order: the mode code comes first because the RTTY branch
// in step 5 tests it, and the mode lists must be filled before a channel can choose from them.
// Missing keys take the defaults given in each call.
void PskEngineWindow::Initialize() {
    TovoLoggerCommon::TraceLine(QStringLiteral("PSKEngine InitializePSK Dll Settings"), TovoLoggerCommon::kTraceDigital);
    MmvariModem& modem = Modem();
    // 1. channel 0
    ReceiveFreq[0] = MmvariTone(ChannelKey("PSKRXFreq", 0, 0, 20), kMmvariChannelDefaultTone[0]);
    modem.SetRxCarrier(0, ReceiveFreq[0]);
    modem.SetReady();
    SetDigitalMode();

    // 2. the mode lists
    const int modeCount = modem.ModeCount();
    QStringList names;
    for (int j = 0; j < modeCount; ++j) names << modem.ModeName(j);
    for (QComboBox* list : m_modeSelect) {
        QSignalBlocker block(list);
        list->clear();
        list->addItems(names);
    }

    // 3. channels
    const int count = ChannelCountForSetUp();
    for (int ch = 0; ch < count; ++ch) {
        // A negative stored index is read as 0.
        const int mode = qMax(0, MmvariNumber(ChannelKey("PSKMODE", ch, 1, 21), 4));
        const int speed = qMax(0, MmvariNumber(ChannelKey("PSKSpeed", ch, 1, 21), 0));
        // Choosing the mode runs its change (speed list, the modem's mode), then the stored speed.
        ModeSelect(ch).setCurrentIndex(mode < ModeSelect(ch).count() ? mode : -1);
        ModeSelect_Click(ch);
        // ModeSelect_Click has just chosen the first speed, which stays when the stored index does
        // not fit the list of the chosen mode.
        if (speed < Speed(ch).count()) {
            Speed(ch).setCurrentIndex(speed);
            Speed_Click(ch);
        }
        if (ch > 0) ReceiveFreq[ch] = MmvariTone(ChannelKey("PSKRXFreq", ch, 0, 20), kMmvariChannelDefaultTone[ch]);
    }
    // Row numbers are one below channel numbers: with three channels set up, rows 0 and 1 are
    // shown for channels 1 and 2.
    for (int row = 0; row < kChannels - 1; ++row) {
        m_rowShown[row] = row + 1 < count;
        m_rows[row]->setVisible(m_rowShown[row]);
    }
    for (int ch = 1; ch < count; ++ch) modem.SetRxCarrier(ch, ReceiveFreq[ch]);
    // Sub-channels 1 to 3 follow their rows and 4 to 8 are switched off. Multi-channel receive
    // turns on the ones it needs later.
    for (int ch = 1; ch <= 3; ++ch) modem.SetSubChannel(ch, m_rowShown[ch - 1]);
    for (int ch = 4; ch <= 8; ++ch) modem.SetSubChannel(ch, false);
    // The Multi-Channel Rx menu is offered when the window itself is set up with a single channel.
    IsMultiChannelMenuShown = count == 1;

    // 4. band-pass
    const int bpf = MmvariNumber(Key("MMVARInBPF", "MMVARInBPF2"), 0);
    if (bpf != 0) {
        IsBPFOn = true;
        // 5 is the custom filter, the one whose edges are stored. The presets work theirs out from
        // a centre in mnuBPF_Click.
        if (bpf == 5) {
            dblF1 = MmvariNumber(Key("BPFStartFreq1", "BPFStartFreq2"), 0);
            dblF2 = MmvariNumber(Key("BPFEndFreq1", "BPFEndFreq2"), 3000);
        }
        BPFCaption = QStringLiteral("Disable BPF");
    } else {
        IsBPFOn = false;
        BPFCaption = QStringLiteral("Enable BPF");
        View().SetProperty(15, true);
    }

    // 5. RTTY or not
    const QString keying = m_host.KeyingType();
    // Code 1 is what ModeCodeForModeIndex gives for rtty-L and rtty-U, so this branch is the RTTY
    // set-up with a shift of 170 Hz.
    if (m_host.DigitalModeCode() == 1) {
        Alignfreq = MmvariNumber(QStringLiteral("DigitalMMVARIAlignFreqRTTY"), m_instance == 1 ? 2210 : 1500);
        IsShiftMenuShown = true;
        RttyShift = 170;
        modem.SetRttyShift(0, 170);
        modem.SetRttyShiftAll(170);
        // With FSK keying through EXTFSK the speed of channel 0 is locked. With other keying
        // IsSpeed0Enabled keeps the value it had.
        if (keying == QLatin1String("FSK")) IsSpeed0Enabled = FSKPortType != QLatin1String("EXTFSK");
        Speed(0).setEnabled(IsSpeed0Enabled);
        IsDemodulatorMenuShown = true;
    } else {
        Alignfreq = MmvariNumber(QStringLiteral("DigitalMMVARIAlignFreqOther"), 1500);
        IsShiftMenuShown = false;
        IsDemodulatorMenuShown = false;
    }

    // 6. FIFOs, clocks, demodulator
    modem.SetRxFifo(MmvariNumber(Key("PSKRXFifo1", "PSKRXFifo2"), 12));
    modem.SetTxFifo(MmvariNumber(Key("PSKTXFifo1", "PSKTXFifo2"), 12));
    modem.SetRxClock(VB::Val(GetSetting(Key("PSKRXClockFq1", "PSKRXClockFq2"), 11025)));
    modem.SetTxClock(VB::Val(GetSetting(Key("PSKTXClockFq1", "PSKTXClockFq2"), 0)));
    // Just the exact text FFT selects demodulator 1; any other stored text selects 0.
    const bool fft = GetSetting(Key("MMVARI1RTTYDemodulator", "MMVARI2RTTYDemodulator"), QStringLiteral("IIR")) ==
                     QLatin1String("FFT");
    for (int ch = 0; ch < count; ++ch) modem.SetRttyDemodulator(ch, fft ? 1 : 0);

    // 7. sound devices
    std::shared_ptr<TovoV5WAVELib::AudioBackend> audio = TovoV5WAVELib::DefaultAudioBackend();
    // Without an audio backend the device counts are 0, so SoundCardFromSetting turns a stored
    // device number above 0 into -1.
    const int inputs = audio ? int(audio->InputDevices().size()) : 0;
    const int outputs = audio ? int(audio->OutputDevices().size()) : 0;
    SoundCardText = SoundCardFromSetting(GetSetting(Key("PSKSoundCardNum1", "PSKSoundCardNum2"), QStringLiteral(":0")),
                                         inputs, outputs);

    // 8.
    modem.SetSoundChannel(MmvariNumber(Key("PSKwSoundCH1", "PSKwSoundCH2"), 0));
    IsATCOn = MmvariFlag(QStringLiteral("MMVARIbATC"), false);
    modem.SetSquelch(0, MmvariNumber(QStringLiteral("PSKSquelchlevel"), m_instance == 1 ? 200 : 300));
    modem.SetDigitalOutput(MmvariNumber(QStringLiteral("PSKDigitalOutput"), 16384));
    modem.SetAFCWidth(MmvariNumber(QStringLiteral("PSKAFCSearch"), 50));
    modem.SetAFCLevel(MmvariNumber(QStringLiteral("PSKAFCLevel"), 12));
    CWIDText = GetSetting(QStringLiteral("PSKCWIDString"), QString());
    modem.SetSHPF(MmvariNumber(QStringLiteral("PSKSHPFStatus"), 0));
    modem.SetMFSKCenter(MmvariFlag(QStringLiteral("PSKMFSKHandelCenter"), false) ? QStringLiteral("True")
                                                                                 : QStringLiteral("False"));

    // 9. AFC, NET, markers, span
    if (MmvariFlag(Key("PSKAfcState1", "PSKAfcState2"), true)) AFCon();
    else AFCoff();
    // In window 1 this also writes the state back to the settings, because NetTriggerswitch stores
    // it.
    NetTriggerswitch(MmvariFlag(Key("PSKNetState1", "PSKNetState2"), true) ? 1 : 0);
    IsShowChannelMarkers = MmvariFlag(QStringLiteral("ShowChannelmarkerDisplay"), true);
    View().SetProperty(17, IsShowChannelMarkers);
    IsShowAudioFreqOnly = MmvariFlag(Key("ShowAudioFreqOnly1", "ShowAudioFreqOnly2"), false);
    const int lower = MmvariNumber(QStringLiteral("PSKSpectrumLowerFrq"), 0);
    const int upper = MmvariNumber(QStringLiteral("PSKSpectrumUpperFrq"), 3000);
    // A reversed or empty range is left out, and the view keeps the span it has.
    if (upper > lower) {
        View().SetProperty(3, lower);
        // The second property takes a width and not an upper edge: 500 to 2500 Hz is passed as 500
        // and 2000.
        View().SetProperty(4, upper - lower);
    }

    // 10. view
    ViewIndex = MmvariNumber(QStringLiteral("PSKFFTType"), 0);
    // Choices 2 and 3 share view type 2 and differ in the modem's view source, 1 or 2.
    // mnuFFTType_Click uses the same mapping and GetViewIndex turns it round, so the three must be
    // changed together.
    if (ViewIndex == 2) {
        View().SetProperty(8, 2);
        modem.SetViewSource(1);
    } else if (ViewIndex == 3) {
        View().SetProperty(8, 2);
        modem.SetViewSource(2);
    } else {
        View().SetProperty(8, ViewIndex);
        modem.SetViewSource(0);
    }
    SpanIndex = MmvariNumber(QStringLiteral("MMVARIFFTWidth"), 4);
    DisplayCaptionFreq = GetSetting(QStringLiteral("DisplayCaptionFreq"), QStringLiteral("Exact"));
    View().SetProperty(13, true);
    IsWaterfallAGC = MmvariFlag(QStringLiteral("MMVARIWaterfallAGC"), false);
    View().SetProperty(5, IsWaterfallAGC);

    // 11. TNC, colours, levels
    IsTNCSoftwareControl = MmvariFlag(QStringLiteral("PSKTNCSoftwareControl"), false);
    for (int i = 0; i < 12; ++i)
        View().SetProperty(30, MmvariNumber(QStringLiteral("PSKWaterfallColor%1").arg(i), DefaultWaterfallColour(i)), i);
    for (int i = 0; i < 6; ++i)
        View().SetProperty(29, MmvariNumber(QStringLiteral("PSKWaterfallColor%1").arg(i + 12), DefaultWaterfallColour(i + 12)),
                           i);
    const QStringList levels =
        GetSetting(QStringLiteral("PSKWaterLevelSettings"), QStringLiteral("A10A60A134A192A220A240")).split(QLatin1Char('A'));
    // The text begins with the separator, so splitting gives an empty first part and the levels
    // start at index 1. For the default text level 0 is 10 and level 5 is 240; missing parts give
    // 0.
    for (int i = 0; i < 6; ++i) View().SetProperty(32, i + 1 < levels.size() ? int(VB::Val(levels.at(i + 1))) : 0, i);

    // 12.
    SpectrumUBoundry = MmvariNumber(QStringLiteral("PSKSpectrumSearchUpperFrq"), 2700);
    // This pair bounds the range that SetupMultiRXWindows divides into channel slots.
    SpectrumLBoundry = MmvariNumber(QStringLiteral("PSKSpectrumSearchLowerFrq"), 250);
    IsAlignAfterLeftClick = MmvariFlag(Key("AlignafterLeftClick1", "AlignafterLeftClick2"), false);
    HoldRX = false;
}

// Must run while the real modem is still in place. It covers the channels that were set up, so the
// stored values of the other channels stay as they were.
void PskEngineWindow::SavePSKSettings() {
    const int count = ChannelCountForSetUp();
    for (int ch = 0; ch < count; ++ch) {
        // A list the engine could not fill (no modem here) keeps the operator's stored choice.
        if (ModeSelect(ch).currentIndex() >= 0) SaveSetting(ChannelKey("PSKMODE", ch, 1, 21), ModeSelect(ch).currentIndex());
        if (Speed(ch).currentIndex() >= 0) SaveSetting(ChannelKey("PSKSpeed", ch, 1, 21), Speed(ch).currentIndex());
        if (m_available) SaveSetting(ChannelKey("PSKRXFreq", ch, 0, 20), Modem().RxCarrier(ch));
    }
    // The AFC and NET states are taken from the buttons and not asked from the modem.
    SaveSetting(Key("PSKAfcState1", "PSKAfcState2"), BtnAFC(0).Pushed());
    SaveSetting(Key("PSKNetState1", "PSKNetState2"), BtnNET().Pushed());
    SaveSetting(QStringLiteral("PSKFFTType"), ViewIndex);
}

// View types 0 and 1 are the answer themselves. For the shared type 2 the modem's source decides:
// source 1 gives index 2 and source 2 gives index 3.
int PskEngineWindow::GetViewIndex() const {
    const int view = View().Property(8).toInt();
    if (view == 0 || view == 1) return view;
    return Modem().Property(1).toInt() + 1;
}

// With FSK keying in RTTY the transmit tone is fixed at the align frequency, so NET is switched
// off and locked and the popup may not move the transmit carrier. The stored NET choice is not
// written in that case, which lets the other branch read it back after a change of mode.
void PskEngineWindow::SetFSKSettings() {
    MmvariModem& modem = Modem();
    if (!(m_host.KeyingType() == QLatin1String("FSK") && m_host.DigitalModeCode() == 1)) {
        NetTriggerswitch(MmvariFlag(Key("PSKNetState1", "PSKNetState2"), true) ? 1 : 0);
        BtnNET().SetEnabled(true);
        IsTXCarrierHereEnabled = m_instance == 1;
    } else {
        BtnNET().SetPushed(false);
        BtnNET().SetColour(0);
        BtnNET().SetEnabled(false);
        modem.SetNet(false);
        modem.SetTxCarrier(MmvariNumber(QStringLiteral("DigitalMMVARIAlignFreqRTTY"), 2210));
        IsTXCarrierHereEnabled = false;
    }
}

// ================================================================ layout

int PskEngineWindow::MinimumHeightTwips(int channelCount) {
    static constexpr int heights[5] = {1980, 2250, 2550, 2790, 3500};
    // Counts outside 1 to 5 are pulled to the nearest end, so three channels need 2550 twips and a
    // count of 0 is treated as one channel.
    return heights[qBound(1, channelCount, 5) - 1];
}

// Sets the minimum size and then adds room for the channel rows to the height the window has at
// that moment. Two channels add one row; four add three rows and 210 twips. Because it adds to the
// present height, repeated calls keep growing the window unless a size is restored afterwards, as
// Load does.
void PskEngineWindow::setHW() {
    const int count = m_host.PSKChannelCount();
    setMinimumSize(SharedCode::TwipsToPixels(kMinimumWidthTwips),
                   SharedCode::TwipsToPixels(MinimumHeightTwips(count)));
    int grow = 0;
    const int rowHeight = m_rows[0]->sizeHint().height();
    if (count >= 2) grow += rowHeight;
    if (count >= 3) grow += rowHeight;
    if (count >= 4) grow += rowHeight + SharedCode::TwipsToPixels(210);
    resize(qMax(width(), minimumWidth()), qMax(height(), minimumHeight()) + grow);
}

void PskEngineWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Sizes that come from loading, from multi-channel set-up or from a minimised or maximised
    // window must not be stored as the operator's own size.
    if (IsLoading || HoldRX || isMinimized() || isMaximized()) return;
    LayoutControls();
    if (m_loaded) SharedCode::SaveWindowSize(this);
}

// Places everything by hand from top to bottom: menu bar, button bar, level meter beside the
// spectrum, then the channel rows. The spectrum gets the height that is left, at least 10 pixels.
// It reads m_rowShown, so it has to run again after rows change.
void PskEngineWindow::LayoutControls() {
    const int px30 = SharedCode::TwipsToPixels(30);
    const int px50 = SharedCode::TwipsToPixels(50);
    const int px60 = SharedCode::TwipsToPixels(60);
    const int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar) m_menuBar->setGeometry(0, 0, width(), menuHeight);
    const int barHeight = m_topFrame->sizeHint().height() + menuHeight;
    m_topFrame->setGeometry(0, menuHeight, width(), barHeight - menuHeight);
    int rowsHeight = 0;
    // Reserves a gap of 50 twips above each shown row when working out the height left for the
    // spectrum.
    for (int row = 0; row < kChannels - 1; ++row)
        if (m_rowShown[row]) rowsHeight += px50 + m_rows[row]->sizeHint().height();
    const int top = barHeight + px30;
    const int meterWidth = SharedCode::TwipsToPixels(230);
    const int viewHeight = qMax(10, height() - barHeight - px60 - rowsHeight);
    m_levels[0]->setGeometry(0, top, meterWidth - 4 / kMmvariTwips, viewHeight);
    m_view->setGeometry(meterWidth, top, qMax(10, width() - meterWidth), viewHeight);
    int y = top + viewHeight;
    for (int row = 0; row < kChannels - 1; ++row) {
        if (!m_rowShown[row]) continue;
        const bool fourChannels = m_instance == 1 && m_host.PSKChannelCount() == 4;
        // With four channels in window 1 the gaps are 60, 50 and 0 twips. Their sum of 110 stays
        // below the 150 reserved above, so the last row still fits.
        y += fourChannels ? (row == 0 ? px60 : (row == 2 ? 0 : px50)) : px50;
        m_rows[row]->setGeometry(0, y, width(), m_rows[row]->sizeHint().height());
        y += m_rows[row]->sizeHint().height();
    }
}

// ================================================================ focus and keys

void PskEngineWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) {
        // Activation tells the host which digital window now transmits and starts the countdown
        // that hands the focus back. Deactivation stops the countdown, so the focus is not pulled
        // out of another window.
        if (m_instance == 1) m_host.SetFocusWindowNr(1);
        m_host.SetTransmittingDI(m_instance);
        m_timer1.start();
    } else {
        m_timer1.stop();
    }
}

// Keys pressed here belong to the host. The base class is not called, so QWidget's own key
// handling does not run.
void PskEngineWindow::keyPressEvent(QKeyEvent* event) { m_host.ForwardKey(event); }

// ================================================================ transmit

void PskEngineWindow::SendTXString(const QString& text) {
    if (m_instance == 1)
        TovoLoggerCommon::TraceLine(QStringLiteral("PSKEngine send data begins"), TovoLoggerCommon::kTraceDigital);
    Modem().QueueText(text);
    if (m_instance == 1)
        TovoLoggerCommon::TraceLine(QStringLiteral("PSKEngine send data begins"), TovoLoggerCommon::kTraceDigital);
}

// Keeps the low 16 bits: 0x10041 is sent as 0x41.
void PskEngineWindow::SendTXChar(int code) { Modem().SendCharacter(code & 0xFFFF); }

// Runs next at once when there is no active radio or no delay; otherwise it returns immediately
// and next runs later from the event loop. Callers set the send guard beforehand and next has to
// drop it. The timer is tied to this window, so next is not run once the window is destroyed.
template <class F>
void PskEngineWindow::AfterPTTDelay(F&& next) {
    RadioInterface* active = m_host.ActiveRadio();
    const int delay = active ? active->PTTDelay() : 0;
    if (delay <= 0) {
        next();
        return;
    }
    // The wait runs on the program clock and ends with the window when it closes first.
    m_pttWaitPending = true;
    QTimer::singleShot(delay, this, [this, next = std::forward<F>(next)]() mutable {
        // Cleared before next runs: from here on next is responsible for the send guard, and the
        // destructor no longer has to release it.
        m_pttWaitPending = false;
        next();
    });
}

void PskEngineWindow::cmbTX_Click(const QString& message, bool fromButton) {
    // Without a modem nothing keys the radio.
    if (!m_available) return;
    // The guard goes up before the PTT delay, so the wait itself is covered as well.
    // StartTransmitting takes it down again.
    m_host.SetSendGuard(true);
    AfterPTTDelay([this, message, fromButton] { StartTransmitting(message, fromButton); });
}

// Second half of cmbTX_Click, run after the PTT delay. Window 2 first makes its own radio the
// active one, because the codec step below works on the active radio. The station is then put into
// transmit before the modem is.
void PskEngineWindow::StartTransmitting(const QString& message, bool fromButton) {
    if (m_instance == 2) m_host.MakeActiveRadio(m_host.WindowRadio());
    if (m_host.KeyingType() == QLatin1String("AFSK"))
        if (RadioInterface* active = m_host.ActiveRadio()) active->EnableDataCodec();
    m_host.StationSetXmit(true, message);
    Modem().SetTransmit(true);
    m_host.SetDigitalXmitOn(true);
    m_host.ShowTransmitButtons(true);
    // After a button press the focus returns to the entry window. Otherwise it goes to the
    // transmit box, unless the entry window is minimised.
    if (fromButton) m_host.RefocusEntryWindow();
    else if (!m_host.IsEntryWindowMinimised()) m_host.FocusTransmitBox();
    BtnTX().SetCaption(QStringLiteral("TX"));
    m_host.SetSendGuard(false);
}

// Differs from cmbTX_Click in two ways: the data codec of this window's radio is enabled before
// the delay whatever the keying type, and no message goes along.
void PskEngineWindow::BtnTX_OnLButtonClick() {
    if (!m_available) return;
    m_host.SetSendGuard(true);
    if (RadioInterface* radio = m_host.WindowRadio()) radio->EnableDataCodec();
    AfterPTTDelay([this] { StartFromTXButton(); });
}

void PskEngineWindow::StartFromTXButton() {
    // Done for both windows here, whereas StartTransmitting does it for window 2.
    m_host.MakeActiveRadio(m_host.WindowRadio());
    m_host.StationSetXmit(true, QString());
    if (m_host.KeyingType() == QLatin1String("AFSK"))
        if (RadioInterface* active = m_host.ActiveRadio()) active->EnableDataCodec();
    Modem().SetTransmit(true);
    m_host.SetDigitalXmitOn(true);
    m_host.ShowTransmitButtons(true);
    m_host.FocusTransmitBox();
    BtnTX().SetCaption(QStringLiteral("TX"));
    m_host.SetSendGuard(false);
}

// Asks the modem to return to receive when its queue has run out instead of cutting it off, and
// adds the CW identification when a text for it is set.
void PskEngineWindow::StopTX() {
    MmvariModem& modem = Modem();
    modem.ReceiveWhenQueueEmpty();
    if (!CWIDText.isEmpty()) {
        modem.SetCWID(CWIDText);
        modem.SendCWID();
    }
    // Window 1 resets its buttons and transmit box later, when MMVARI_TransmitSwitched reports the
    // end of the transmission.
    if (m_instance == 2) {
        m_host.ShowTransmitButtons(false);
        m_host.ClearTransmitBox();
        m_host.RefocusEntryWindow();
    }
}

void PskEngineWindow::cmbRX_Click() {
    StopTX();
    m_host.RefocusEntryWindow();
}

// Goes further than cmbRX_Click: after StopTX the modem's transmit side is cleared too, and the TX
// button is put back without waiting for the modem's report.
void PskEngineWindow::BtnTXOFF_OnLButtonClick() {
    StopTX();
    Modem().ClearTransmit();
    BtnTX().SetCaption(QStringLiteral("TX"));
    BtnTX().SetPushed(false);
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::BtnTX_Tone() {
    Modem().SendTune();
    // Shown at once; MMVARI_TransmitState sets the caption again when the modem reports its state.
    BtnTX().SetCaption(QStringLiteral("Tone"));
}

void PskEngineWindow::AbortTX() {
    // Set before the modem is told to stop, because its answer may arrive during that call.
    // MMVARI_TransmitSwitched then unkeys the window's radio directly and clears the flag.
    IsAborted = true;
    Modem().SetTransmit(false);
    Modem().ClearTransmit();
    if (m_host.KeyingType() == QLatin1String("AFSK"))
        if (RadioInterface* active = m_host.ActiveRadio()) active->DisableDataCodec();
    m_host.ShowTransmitButtons(false);
    m_host.ClearTransmitBox();
    m_host.RefocusEntryWindow();
}

// ================================================================ AFC and NET

void PskEngineWindow::AFCon() {
    Modem().SetAFC(0, true);
    BtnAFC(0).SetPushed(true);
    // On the AFC and NET buttons colour 255 goes with on and 0 with off; the two are set together
    // wherever the code switches the button.
    BtnAFC(0).SetColour(255);
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::AFCoff() {
    Modem().SetAFC(0, false);
    BtnAFC(0).SetPushed(false);
    BtnAFC(0).SetColour(0);
    m_host.RefocusEntryWindow();
}

// The button has already changed its state when this runs, so the modem and the colour follow what
// Pushed() says now.
void PskEngineWindow::BtnAFC_PushedToggled(int channel) {
    XMMVBtn& b = BtnAFC(channel);
    Modem().SetAFC(channel, b.Pushed());
    b.SetColour(b.Pushed() ? 255 : 0);
    m_host.RefocusEntryWindow();
}

// 1 switches NET on and 0 switches it off. Any other value leaves the button as it is and just
// passes its present state to the modem. Window 1 also stores the state here.
void PskEngineWindow::NetTriggerswitch(int state) {
    if (state == 1) {
        BtnNET().SetPushed(true);
        BtnNET().SetColour(255);
    } else if (state == 0) {
        BtnNET().SetPushed(false);
        BtnNET().SetColour(0);
    }
    if (m_instance == 1) SaveSetting(QStringLiteral("PSKNetState1"), BtnNET().Pushed());
    Modem().SetNet(BtnNET().Pushed());
}

void PskEngineWindow::BtnNET_OnLButtonClick() {
    Modem().SetNet(BtnNET().Pushed());
    BtnNET().SetColour(BtnNET().Pushed() ? 255 : 0);
    // Stored for both windows, under each window's own key.
    SaveSetting(Key("PSKNetState1", "PSKNetState2"), BtnNET().Pushed());
    m_host.RefocusEntryWindow();
}

// ================================================================ events

void PskEngineWindow::MMVARI_TransmitSwitched(int on) {
    if (on == 1) {
        m_host.SetDigitalXmitOn(true);
        m_host.SetDigitalTransmitting(true);
        // The dots belong to an entry window number. Window 1 uses entry 1; window 2 follows the
        // number of the active radio and falls back to 1 when there is none.
        int entry = 1;
        if (m_instance == 2)
            if (RadioInterface* active = m_host.ActiveRadio()) entry = active->RadioNr() == 2 ? 2 : 1;
        m_host.SetDotColors(entry, -1);
        TovoLoggerCommon::TraceLine(QStringLiteral("PSKEngine switches to TX"), TovoLoggerCommon::kTraceDigital);
        return;
    }
    // Values other than 0 and 1 are ignored.
    if (on != 0) return;

    m_host.SetDigitalXmitOn(false);
    m_host.SetDigitalTransmitting(false);
    if (m_host.KeyingType() == QLatin1String("AFSK"))
        if (RadioInterface* active = m_host.ActiveRadio()) active->DisableDataCodec();
    RadioInterface* windowRadio = m_host.WindowRadio();
    // After AbortTX the window's radio is unkeyed directly; a normal end goes through the host's
    // StationSetXmit. The flag is cleared so that the next transmission ends normally.
    if (IsAborted) {
        if (windowRadio) windowRadio->SetXmit(false);
        IsAborted = false;
    } else {
        m_host.StationSetXmit(false, QString());
    }
    // The host's end steps run in the order M, R, F, N with the display updates in between. Step F
    // receives the number of the window's radio, 0 when there is none.
    m_host.EndStepM();
    m_host.EndStepR(m_instance == 2 && gTwoWindow ? 2 : 1);
    // Window 2 has already done this in StopTX or AbortTX.
    if (m_instance == 1) {
        m_host.ShowTransmitButtons(false);
        m_host.ClearTransmitBox();
    }
    const int windowRadioNr = windowRadio ? windowRadio->RadioNr() : 0;
    m_host.EndStepF(windowRadioNr);
    if (m_instance == 1) {
        m_host.SetDotColors(1, 0);
        m_host.RefocusEntryWindow();
        m_host.ColourReceiveButtons(1);
        m_host.FocusActiveWindow();
        TovoLoggerCommon::TraceLine(QStringLiteral("PSKEngine switches to RX"), TovoLoggerCommon::kTraceDigital);
        m_host.EndStepN();
        return;
    }
    if (windowRadioNr == 1) {
        m_host.SetDotColors(1, 0);
        m_host.ColourReceiveButtons(1);
    } else if (windowRadioNr == 2) {
        m_host.SetDotColors(2, -1);
        m_host.ColourReceiveButtons(2);
    }
    m_host.RefocusEntryWindow();
    m_host.EndStepN();
    m_host.FocusActiveWindow();
}

// The send guard is up while the button is brought into line with the modem's state and is dropped
// at the end, except when a duelling hand-over takes it over.
void PskEngineWindow::MMVARI_TransmitState(int state) {
    m_host.SetSendGuard(true);
    if (state != 0) {
        // States 1, 2 and 3 have their own captions, and any other value except 0 is shown as
        // Tone. Just state 3 sets holdTX.
        BtnTX().SetCaption(state == 1   ? QStringLiteral("RX")
                           : state == 2 ? QStringLiteral("ReqRX")
                           : state == 3 ? QStringLiteral("Wait")
                                        : QStringLiteral("Tone"));
        holdTX = state == 3;
    } else {
        holdTX = false;
        BtnTX().SetCaption(QStringLiteral("TX"));
        if (m_host.IsDuelingHandOverDue()) {
            // The hand-over keeps the send guard until the other radio's call has begun.
            m_host.StationSetXmit(false, QString());
            m_host.EndStepD();
            return;
        }
    }
    BtnTX().SetPushed(state != 0);
    m_host.SetSendGuard(false);
}

void PskEngineWindow::MMVARI_TxToneMoved(int hz) {
    CBTX().setCurrentText(QString::number(hz));
    m_txFreq->setText(QString::number(hz));
}

void PskEngineWindow::MMVARI_NetChanged(int state) {
    BtnNET().SetPushed(state != 0);
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::MMVARI_TextReceived(int channel, const QString& text) {
    const auto toBrowser = [&] {
        QString t = text;
        // The browser shows printable text only: anything else arrives as a blank.
        if (!t.isEmpty() && (t.at(0).unicode() < 32 || t.at(0).unicode() > 126)) t = QStringLiteral(" ");
        if (m_browser) m_browser->RecieveDatafromMMVARI(t, channel);
    };
    if (m_instance == 1) {
        // While HoldRX is up, during multi-channel set-up for example, window 1 drops received
        // text.
        if (HoldRX) return;
        if (UseMultiRX && channel > 0) toBrowser();
        else if (channel >= 0 && channel <= 3) m_host.PSKTextHandler(text, channel);
        return;
    }
    // Window 2's receive boxes are numbered from 5 in the host, so its channel 2 arrives as box 7.
    // With multi-channel receive on, channels above 0 go to the browser.
    if (channel <= 0 || !UseMultiRX) m_host.PSKTextHandler(text, channel + 5);
    else toBrowser();
}

// ================================================================ modes, tuning and align

namespace {

// A speed entry as a number, whichever decimal mark it was written with.
double MmvariSpeedValue(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLocale().decimalPoint(), QStringLiteral("."));
    return VB::Val(t);
}

// Speeds are compared with a small tolerance, since texts such as 45.45 have no exact binary
// value.
bool MmvariSpeedIs(const QString& text, double speed) { return qAbs(MmvariSpeedValue(text) - speed) < 1e-6; }

// The engine's mode names the window knows, in the engine's order (its indexes 0-10).
const QStringList& MmvariKnownModeNames() {
    static const QStringList names = {QStringLiteral("GMSK"),   QStringLiteral("FSK"),    QStringLiteral("FSK-W"),
                                      QStringLiteral("BPSK"),   QStringLiteral("bpsk"),   QStringLiteral("rtty-L"),
                                      QStringLiteral("rtty-U"), QStringLiteral("mfsk-L"), QStringLiteral("mfsk-U"),
                                      QStringLiteral("qpsk-L"), QStringLiteral("qpsk-U")};
    return names;
}

constexpr int kMmvariIcomModeWaitMs = 2000;

}  // namespace

QStringList PskEngineWindow::SpeedList(const QString& modeName, bool* known) {
    const auto texts = [](std::initializer_list<double> speeds) {
        QStringList list;
        // Ten significant digits in the short format keep 15.625 whole and write 50 without
        // trailing zeros.
        for (double s : speeds) list << QLocale().toString(s, 'g', 10);
        return list;
    };
    if (known) *known = true;
    if (modeName == QLatin1String("rtty-L") || modeName == QLatin1String("rtty-U"))
        return texts({45.45, 50, 56, 75, 100, 110, 150, 200});
    if (modeName == QLatin1String("mfsk-L") || modeName == QLatin1String("mfsk-U")) return texts({15.625, 31.25});
    if (MmvariKnownModeNames().contains(modeName)) return texts({31.25, 62.5, 125, 250});
    if (known) *known = false;
    return {};
}

void PskEngineWindow::FillSpeedList(int ch) {
    bool known = false;
    const QStringList list = SpeedList(ModeSelect(ch).currentText(), &known);
    // An unknown mode keeps the speeds now on show.
    if (!known) return;
    QSignalBlocker block(&Speed(ch));
    Speed(ch).clear();
    Speed(ch).addItems(list);
}

// Sends the chosen mode to the modem, refills the speed list and then selects the first speed. A
// caller that wants another speed, as Initialize does, has to set it after this call.
void PskEngineWindow::ModeSelect_Click(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    const QString name = ModeSelect(ch).currentText();
    if (MmvariKnownModeNames().contains(name)) {
        Modem().SetChannelMode(ch, name);
        FillSpeedList(ch);
    }
    if (Speed(ch).count() > 0) {
        Speed(ch).setCurrentIndex(0);
        Speed_Click(ch);
    }
    // Window 2 stores the mode of channel 0 at once; window 1 stores its own in SavePSKSettings.
    if (m_instance == 2 && ch == 0) SaveSetting(QStringLiteral("PSKMODE21"), ModeSelect(0).currentIndex());
    // The multi-channel receivers follow the mode of channel 0, which is read back from the modem.
    // HoldRX keeps the tone changes this may cause from being acted on.
    if (!IsLoading && UseMultiRX) {
        HoldRX = true;
        const QString mode = Modem().ChannelMode(0);
        for (int i = 1; i <= TotalMultiRxChannels; ++i) Modem().SetChannelMode(i, mode);
        HoldRX = false;
        LayoutControls();
    }
}

void PskEngineWindow::Speed_Click(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    // The text is turned back into a number by MmvariSpeedValue, which undoes the local decimal
    // mark.
    Modem().SetSpeed(ch, MmvariSpeedValue(Speed(ch).currentText()));
    if (!IsLoading && UseMultiRX) {
        HoldRX = true;
        const double speed = MmvariSpeedValue(Speed(0).currentText());
        for (int i = 1; i <= TotalMultiRxChannels; ++i) Modem().SetSpeed(i, speed);
        HoldRX = false;
        LayoutControls();
    }
}

// Turns the engine's mode index and the speed into the host's mode code. Index 3 at 62.5 gives 3
// and index 9 at 125 gives 8; a speed not named here falls to the code for 31.25. 0 stands for an
// unknown index and makes MMVARI_ModeChanged stop.
int PskEngineWindow::ModeCodeForModeIndex(int modeIndex, const QString& speedText) {
    switch (modeIndex) {
        case 0: return 11;
        case 1:
        case 2: return 10;
        case 3:
        case 4:
            if (MmvariSpeedIs(speedText, 62.5)) return 3;
            if (MmvariSpeedIs(speedText, 125)) return 4;
            if (MmvariSpeedIs(speedText, 250)) return 5;
            return 2;
        case 5:
        case 6: return 1;
        case 7:
        case 8: return 22;
        case 9:
        case 10:
            if (MmvariSpeedIs(speedText, 62.5)) return 7;
            if (MmvariSpeedIs(speedText, 125)) return 8;
            if (MmvariSpeedIs(speedText, 250)) return 9;
            return 6;
        default: return 0;
    }
}

// Uses the same codes as ModeCodeForModeIndex but starts from the mode's name. For modes other
// than PSK, and for speeds outside the four, it returns the current code, which the caller reads
// as no change.
int PskEngineWindow::ModeCodeForSpeed(const QString& modeText, const QString& speedText, int current) {
    if (modeText == QLatin1String("BPSK") || modeText == QLatin1String("bpsk")) {
        if (MmvariSpeedIs(speedText, 125)) return 4;
        if (MmvariSpeedIs(speedText, 62.5)) return 3;
        if (MmvariSpeedIs(speedText, 31.25)) return 2;
        if (MmvariSpeedIs(speedText, 250)) return 5;
        return current;
    }
    // The engine names its QPSK modes in lower case.
    if (modeText.compare(QLatin1String("qpsk-L"), Qt::CaseInsensitive) == 0 ||
        modeText.compare(QLatin1String("qpsk-U"), Qt::CaseInsensitive) == 0) {
        if (MmvariSpeedIs(speedText, 125)) return 8;
        if (MmvariSpeedIs(speedText, 62.5)) return 7;
        if (MmvariSpeedIs(speedText, 31.25)) return 6;
        if (MmvariSpeedIs(speedText, 250)) return 9;
    }
    return current;
}

// 1 means the audio tone is added to the dial frequency and -1 that it is subtracted. RTTY and PSK
// have their reverse variants on opposite sides: RTTY-R is upper, PSK-R is lower. Modes in neither
// list give 0, for which no offset is worked out.
int PskEngineWindow::RadioModeGroup(const QString& radioMode) {
    static const QStringList upper = {QStringLiteral("USB"), QStringLiteral("RTTY-R"), QStringLiteral("PSK"),
                                      QStringLiteral("AFSK-R"), QStringLiteral("CW-R")};
    static const QStringList lower = {QStringLiteral("LSB"), QStringLiteral("RTTY"), QStringLiteral("PSK-R"),
                                      QStringLiteral("AFSK"), QStringLiteral("CW")};
    if (upper.contains(radioMode)) return 1;
    if (lower.contains(radioMode)) return -1;
    return 0;
}

void PskEngineWindow::SetRadioModeForDigital() {
    RadioInterface* radio = m_host.WindowRadio();
    if (!radio || !gMode) return;
    QPointer<PskEngineWindow> self(this);
    const auto setMode = [self] {
        if (!self) return;
        // The radio and the mode object are fetched again, because two seconds may have passed
        // since the check above and either may have gone.
        RadioInterface* r = self->m_host.WindowRadio();
        if (r && gMode) r->SetMode(gMode->RadioMode(r->RadioNr(), -1), false, true);
    };
    // An Icom needs the mode change in the engine to settle before its own mode command.
    if (radio->IsIcom()) QTimer::singleShot(kMmvariIcomModeWaitMs, this, setMode);
    else setMode();
}

void PskEngineWindow::MMVARI_ModeChanged(int channel, int modeIndex, const QString& name) {
    Q_UNUSED(name);
    if (channel != 0 || channel >= ChannelCountForSetUp()) return;
    // Uses the speed on show at this moment; a later MMVARI_SpeedChanged can still refine the
    // code.
    const int code = ModeCodeForModeIndex(modeIndex, Speed(0).currentText());
    // An unknown mode leaves the host's code, the menus and the radio untouched.
    if (code == 0) return;
    m_host.SetDigitalModeCode(code);
    const QString keying = m_host.KeyingType();
    if (code == 1) {
        m_host.LoadButtonSet(QStringLiteral("SoundcardPSK"));
        IsShiftMenuShown = true;
        IsDemodulatorMenuShown = true;
        if (keying == QLatin1String("FSK")) {
            IsSpeed0Enabled = FSKPortType != QLatin1String("EXTFSK");
            Speed(0).setEnabled(IsSpeed0Enabled);
            SetFSKSettings();
        }
    } else {
        m_host.LoadButtonSet(QStringLiteral("SoundcardPSK"));
        // The shift menu is also offered for index 0, GMSK.
        IsShiftMenuShown = modeIndex == 0;
        IsDemodulatorMenuShown = false;
        IsSpeed0Enabled = true;
        Speed(0).setEnabled(true);
        // Outside RTTY this takes the branch that unlocks NET and reads its stored state back.
        SetFSKSettings();
    }
    SaveSetting(Key("DigitalMode", "DigitalMode2"), code);
    SetRadioModeForDigital();
}

void PskEngineWindow::MMVARI_SpeedChanged(int channel) {
    // The last test keeps the channel inside the control arrays, since multi-channel receive
    // numbers its channels up to 24.
    if (channel < 0 || channel > m_host.PSKChannelCount() || channel >= kChannels) return;
    const int current = m_host.DigitalModeCode();
    const int code = ModeCodeForSpeed(ModeSelect(channel).currentText(), Speed(channel).currentText(), current);
    if (code != current) m_host.SetDigitalModeCode(code);
}

void PskEngineWindow::MMVARI_RxToneMoved(int channel, int hz) {
    // The modem may report tones that this window is setting itself. Without this test the retune
    // in ControlMultiRXFrequency could call itself again through this handler.
    if (HoldRX || IsRetuningChannel) return;
    if (channel == 0) {
        CBRX().setCurrentText(QString::number(hz));
        return;
    }
    if (UseMultiRX && channel > 0) {
        ControlMultiRXFrequency(channel, hz);
        return;
    }
    if (channel < 0 || channel >= kChannels) return;
    m_afreq[channel]->setText(QString::number(hz));
    m_gain[channel]->setText(Modem().Property(87, channel).toString() + QStringLiteral(" dB"));
}

// Window 2 has no automatic offset unless two-window operation is on, whatever the host's setting
// says.
bool PskEngineWindow::IsAutoOffsetOn() const {
    if (m_instance == 2 && !gTwoWindow) return false;
    return m_host.IsAutoTRXUpdate();
}

// The half-shift correction is used in window 1 alone.
bool PskEngineWindow::IsShiftTermUsed() const { return m_instance == 1 && IsRTTY(); }

void PskEngineWindow::UpdateDigiOffset(RadioInterface& radio, int rx, int shift) {
    const int group = RadioModeGroup(radio.Mode());
    const bool rtty = IsShiftTermUsed();
    if (group > 0) radio.SetDigiOffset(rtty ? (rx + shift / 2.0) / 1000.0 : rx / 1000.0);
    else if (group < 0) radio.SetDigiOffset(rtty ? -((rx - shift / 2.0) / 1000.0) : -(rx / 1000.0));
}

// The modem's regular tick: redraws the views, levels and labels, lets the transmit tone follow
// when NET is on, updates the radio's offset and then builds the caption. The offset is handled
// before the frequency is read, so the caption uses the radio's state after the change.
void PskEngineWindow::MMVARI_PeriodicUpdate(int a, int b) {
    MmvariModem& modem = Modem();
    const int shown = ChannelCountForSetUp();
    View().Draw(EngineHandle);
    for (int ch = 0; ch < shown; ++ch) {
        Level(ch).DrawLevel(EngineHandle, ch);
        if (ch > 0) m_channelViews[ch]->DrawSubChannel(EngineHandle, ch);
        m_afreq[ch]->setText(QString::number(modem.RxCarrier(ch)));
        m_gain[ch]->setText(modem.Property(87, ch).toString() + QStringLiteral(" dB"));
    }
    const int rx = modem.RxCarrier(0);
    // With NET on, the transmit tone is pulled to the receive tone on each update, so a tone set
    // by hand lasts until the next one.
    if (BtnNET().Pushed()) modem.SetTxCarrier(rx);
    m_txFreq->setText(modem.Property(2).toString());
    RadioInterface* radio = m_host.WindowRadio();
    if (radio) radio->UpdateNoRadioFrequency();

    const int shift = modem.Property(95, 0).toInt();
    const bool autoOffset = IsAutoOffsetOn();
    if (radio) {
        if (!autoOffset) {
            if (radio->DigiOffset() > 0) radio->SetDigiOffset(0);
        } else {
            UpdateDigiOffset(*radio, rx, shift);
        }
    }

    double f = 0;
    if (radio) {
        const double F = (m_instance == 2 && !gTwoWindow) ? radio->RadioFrequency() : radio->Frequency();
        const int group = RadioModeGroup(radio->Mode());
        const bool rtty = IsShiftTermUsed();
        // With automatic offset or the caption choice Radio the radio's own frequency is shown.
        // Otherwise the tone is worked in: 14070 kHz and a tone of 1500 Hz give 14071.5 in an
        // upper mode and 14068.5 in a lower one. Without a radio the value stays 0.
        if (autoOffset || DisplayCaptionFreq == QLatin1String("Radio")) f = F;
        else if (F > 0) {
            if (group > 0) f = rtty ? F + (rx - shift / 2.0) / 1000.0 : F + rx / 1000.0;
            else if (group < 0) f = rtty ? F - (rx - shift / 2.0) / 1000.0 : F - rx / 1000.0;
            else f = F;
        }
    }
    CaptionFrequency = f;
    m_host.SetCaptionFrequency(f);
    QString text = VB::FormatFixed(f, 2);
    // "#####.00" writes no digit before the mark for a value below 1.
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    setWindowTitle(QStringLiteral("Mode = ") + modem.ChannelMode(0) + (m_instance == 1 ? QStringLiteral(" DI1 ")
                                                                                        : QStringLiteral(" DI2 ")) +
                   text + (IsRTTY() ? QStringLiteral(" Mark Frequency") : QStringLiteral(" Center Frequency")));
    if (m_instance == 2) m_alignBtn->SetEnabled(gTwoWindow);
    if (a != 0) modem.Invoke(68, {0, b, a});
}

qint64 PskEngineWindow::DialFrequencyHz(double kHz) {
    // Padding the frequency text with zeros by its length gives whole Hz on the HF bands only:
    // from 100 MHz up a fractional kHz lands a digit short (144174.5 would read 14417450 Hz) and
    // longer texts read 0. Whole Hz from the number itself agrees with every HF case and holds on
    // VHF and UHF too.
    if (!(kHz > 0)) return 0;
    // 14070.15 kHz gives 14070150. The product may land a hair beside the whole number, so it is
    // rounded and not cut off.
    return qint64(std::llround(kHz * 1000.0));
}

void PskEngineWindow::UpdateFreq_Tick() {
    RadioInterface* radio = m_host.WindowRadio();
    if (!radio) return;
    DialFreqHz = DialFrequencyHz(radio->RadioFrequency());
    View().SetProperty(1, DialFreqHz);
    // True in the lower group, where a higher tone means a lower radio frequency.
    View().SetProperty(2, RadioModeGroup(radio->Mode()) < 0);
    // A browser the operator closed ends multi-channel receive.
    if (UseMultiRX && !m_host.IsShuttingDown() && MultiRXFormLoaded && !IsBrowserLoaded()) ResetMultiRX();
}

void PskEngineWindow::Alignbtn_OnLButtonClick() {
    // The retune is no spot of the operator's own: self-spotting is off meanwhile and gets
    // back the value it had.
    const bool selfSpot = m_host.IsSelfSpotOnTune();
    m_host.SetSelfSpotOnTune(false);
    MmvariModem& modem = Modem();
    const int rx = modem.RxCarrier(0);
    // Read again on each click, so a changed align setting takes effect without loading the window
    // again.
    Alignfreq = IsRTTY() ? MmvariNumber(QStringLiteral("DigitalMMVARIAlignFreqRTTY"), m_instance == 1 ? 2210 : 1500)
                         : MmvariNumber(QStringLiteral("DigitalMMVARIAlignFreqOther"), 1500);
    RadioInterface* radio = m_host.WindowRadio();
    const int group = radio ? RadioModeGroup(radio->Mode()) : 0;
    // In a mode of neither group the direction of the retune is unknown, so no tone or frequency
    // moves and just the button and the self-spot flag are put back.
    if (group != 0) {
        // Taken before the carriers and the offset change, since both may alter what the radio
        // reports.
        const double startF = radio->Frequency();
        const int d = rx - Alignfreq;
        modem.SetRxCarrier(0, Alignfreq);
        modem.SetTxCarrier(Alignfreq);
        double target = 0;
        if (IsAutoOffsetOn()) {
            UpdateDigiOffset(*radio, Alignfreq, modem.Property(95, 0).toInt());
            target = radio->Frequency();
        } else {
            // Moves the radio by as much as the tone moved, so the signal stays tuned. From 1800
            // to 1500 Hz the difference is 300: a radio at 14070 goes to 14070.3 in an upper mode
            // and to 14069.7 in a lower one.
            target = group > 0 ? startF + d / 1000.0 : startF - d / 1000.0;
        }
        m_host.SetSpotLocalFrequency(target);
        radio->SetFrequency(target, true, false, false, true);
        const int count = m_host.PSKChannelCount();
        // The other channels shift by the same amount to stay on their signals: a channel at 2100
        // Hz goes to 1800 when the difference is 300.
        if (count >= 2 && count <= 4)
            for (int ch = 1; ch < count; ++ch) modem.SetRxCarrier(ch, modem.RxCarrier(ch) - d);
    }
    m_alignBtn->SetPushed(false);
    m_host.SetSelfSpotOnTune(selfSpot);
}

// ================================================================ spectrum, filters and multi-channel receive

namespace {
// Indexed by menu item, half the width the menu names: item 1, Wide 1000hz, reaches 500 Hz to
// either side. Entry 0 is a filler, as item numbers start at 1.
constexpr int kMmvariBPFHalfWidth[5] = {0, 500, 250, 125, 50};
// Half widths for FFT Width items 0 to 3, so 250hz reaches 125 Hz to either side of the align
// frequency.
constexpr int kMmvariSpanHalfWidth[4] = {125, 250, 500, 1000};
// Pointer columns up to this one belong to the view's scale, not the spectrum.
constexpr int kMmvariViewScaleColumns = 20;
// The pointer must move more than this before a press counts as a drag, so a slightly unsteady
// click still tunes.
constexpr double kMmvariDragStartHz = 50;
}  // namespace

// Items 0 to 3 centre the view on the align frequency: item 2 at 1500 shows 1000 to 2000. The
// right edge stops at 3000, so item 3 at 2210 shows 1210 to 3000. Item 5 takes the operator's own
// limits, and other items show 0 to 3000.
QPair<int, int> PskEngineWindow::SpanEdges(int item, int alignFreq, int lower, int upper) {
    if (item >= 0 && item <= 3) {
        const int half = kMmvariSpanHalfWidth[item];
        return {alignFreq - half, qMin(alignFreq + half, 3000)};
    }
    if (item == 5) return {lower, upper};
    return {0, 3000};
}

void PskEngineWindow::mnuFFTWidth_Click(int item) {
    const auto [left, right] = SpanEdges(item, Alignfreq, MmvariNumber(QStringLiteral("PSKSpectrumLowerFrq"), 0),
                                         MmvariNumber(QStringLiteral("PSKSpectrumUpperFrq"), 3000));
    View().SetProperty(3, left);
    View().SetProperty(4, right - left);
    SpanIndex = item;
    SaveSetting(QStringLiteral("MMVARIFFTWidth"), item);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

// Switching on just unlocks the presets and dragging; the filter itself is set by mnuBPF_Click or
// by a drag. Switching off removes the filter in the modem at once and stores 0.
void PskEngineWindow::mnuBPFOnOff_Click() {
    if (IsBPFOn) {
        IsBPFOn = false;
        Modem().Invoke(72);
        BPFCaption = QStringLiteral("Enable BPF ");
        BPFIndex = 0;
        SaveSetting(Key("MMVARInBPF", "MMVARInBPF2"), 0);
    } else {
        IsBPFOn = true;
        BPFCaption = QStringLiteral("Disable BPF");
    }
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuBPF_Click(int item) {
    if (item < 1 || item > 5) return;
    if (item <= 4) {
        // Presets lie around the centre the modem reports: item 2 with a centre of 1500 gives 1250
        // to 1750.
        const double centre = Modem().Property(101, 0).toDouble();
        dblF1 = centre - kMmvariBPFHalfWidth[item];
        dblF2 = centre + kMmvariBPFHalfWidth[item];
        Modem().Invoke(77, {2, 388, dblF1, dblF2, 80});
    } else {
        // The custom item uses the edges of the last drag in the spectrum.
        Modem().Invoke(77, {2, 388, XmviewStdragFreq, XmviewEndragFreq, 80});
        XmviewMouseDown = false;
        XmviewDragging = false;
        SaveSetting(Key("BPFStartFreq1", "BPFStartFreq2"), XmviewStdragFreq);
        SaveSetting(Key("BPFEndFreq1", "BPFEndFreq2"), XmviewEndragFreq);
    }
    SaveSetting(Key("MMVARInBPF", "MMVARInBPF2"), item);
    // Choosing any item locks Custom again until the next drag in XMMVView_ButtonUp supplies new
    // edges.
    IsBPFCustomEnabled = false;
    BPFIndex = item;
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::XMMVView_ButtonDown(double hz, int x) {
    MouseFreq = hz;
    // Without the band-pass option a press just notes the frequency; the tuning happens when the
    // button is released.
    if (!IsBPFOn) return;
    if (x > kMmvariViewScaleColumns) {
        View().SetProperty(15, false);
        XmviewMouseDown = true;
        XmviewStdragFreq = MouseFreq;
    } else {
        View().SetProperty(15, true);
    }
}

void PskEngineWindow::XMMVView_Moved(double hz, int x) {
    MouseFreq = hz;
    if (!IsBPFOn || x <= kMmvariViewScaleColumns) return;
    View().SetProperty(15, false);
    // Remembered until the button is released, so moving back near the starting point still counts
    // as a drag.
    if (XmviewMouseDown && qAbs(MouseFreq - XmviewStdragFreq) > kMmvariDragStartHz) XmviewDragging = true;
}

// Ends either a drag or a click. A drag sets and stores the custom filter and returns before any
// tuning; a click tunes channel 0 to the pointer and can then align the radio. Releases over the
// scale columns do not tune.
void PskEngineWindow::XMMVView_ButtonUp(double hz, int x) {
    MouseFreq = hz;
    if (IsBPFOn) {
        View().SetProperty(15, false);
        if (x > kMmvariViewScaleColumns) XmviewEndragFreq = MouseFreq;
        if (XmviewMouseDown && XmviewDragging) {
            Modem().Invoke(77, {2, 402, XmviewStdragFreq, XmviewEndragFreq, 80});
            XmviewMouseDown = false;
            XmviewDragging = false;
            IsBPFCustomEnabled = true;
            BPFIndex = 5;
            SaveSetting(Key("MMVARInBPF", "MMVARInBPF2"), 5);
            SaveSetting(Key("BPFStartFreq1", "BPFStartFreq2"), XmviewStdragFreq);
            SaveSetting(Key("BPFEndFreq1", "BPFEndFreq2"), XmviewEndragFreq);
            return;
        }
        XmviewMouseDown = false;
    }
    if (x <= kMmvariViewScaleColumns) return;
    Modem().SetRxCarrier(0, int(MouseFreq));
    if (IsAlignAfterLeftClick) Alignbtn_OnLButtonClick();
    // Restarts the polling interval, so the next dial reading comes a full 750 ms after the click.
    m_updateFreq.start();
    m_host.RefocusEntryWindow();
}

// Cuts the search range into equal slots. 250 to 2700 with 10 channels gives a spacing of 245: the
// first slot runs from 250 to 495 with its centre at 372, the last from 2455 to 2700. A count of 0
// gives an empty list and leaves spacing unset.
QList<PskEngineWindow::ChannelSlot> PskEngineWindow::MultiRXSlots(int lower, int upper, int count, int* spacing) {
    QList<ChannelSlot> result;
    if (count <= 0) return result;
    // Halves round to even, as the stored result always have.
    const int space = int(std::nearbyint(double(upper - lower) / count));
    if (spacing) *spacing = space;
    const int firstCentre = lower + int(std::nearbyint(space / 2.0));
    for (int i = 1; i <= count; ++i) {
        ChannelSlot slot;
        slot.low = lower + (i - 1) * space;
        slot.high = slot.low + space;
        slot.centre = firstCentre + (i - 1) * space;
        result << slot;
    }
    return result;
}

// Shows the radio frequency in MHz when the sum has 7 to 9 digits: dial 14070000 and tone 1500
// give 14.071500 in an upper mode. Other lengths, such as those from a dial of 0, and modes of
// group 0 show the plain tone.
QString PskEngineWindow::MultiRXFrequencyText(qint64 dialHz, int toneHz, int group) {
    if (group == 0) return QString::number(toneHz);
    QString text = QString::number(group > 0 ? dialHz + toneHz : dialHz - toneHz);
    if (text.size() >= 7 && text.size() <= 9) text.insert(text.size() - 6, QLatin1Char('.'));
    else text = QString::number(toneHz);
    return text;
}

// Writes the channel's frequency into the browser and then keeps the channel inside its slot.
// Showing audio only, or having no radio, is handled as group 0, which prints the tone.
void PskEngineWindow::ControlMultiRXFrequency(int channel, int hz) {
    if (channel <= 0) return;
    RadioInterface* radio = m_host.WindowRadio();
    const int group = IsShowAudioFreqOnly || !radio ? 0 : RadioModeGroup(radio->Mode());
    if (m_browser && channel <= m_browser->NumberofChannels) {
        QTextEdit* box = m_browser->ChannelFrequency(channel);
        QTextCharFormat blue;
        blue.setForeground(DigitalSetup::ColorFromValue(MMVARIRXBrowser::kBlue));
        QTextCursor all(box->document());
        all.select(QTextCursor::Document);
        all.insertText(MultiRXFrequencyText(DialFreqHz, hz, group), blue);
    }
    // Without a slot for this channel there is nothing to hold it to, and the at() below needs a
    // valid index.
    if (channel > ChannelSlots.size()) return;
    IsRetuningChannel = true;
    const ChannelSlot& slot = ChannelSlots.at(channel - 1);
    const int tone = Modem().RxCarrier(channel);
    // The edges count as outside: in the slot from 250 to 495 a tone of 495 sends the channel back
    // to 372. Without this, AFC could let a channel wander into its neighbour's range.
    if (tone >= slot.high || tone <= slot.low) Modem().SetRxCarrier(channel, slot.centre);
    IsRetuningChannel = false;
}

// Cleans up after the operator has closed the browser, when UpdateFreq_Tick notices it. The AFC
// width and level go back to the single-channel settings, and clearing MultiRXFormLoaded keeps the
// next tick from doing it all again.
void PskEngineWindow::ResetMultiRX() {
    HoldRX = true;
    MultiRXMenuCaption = QStringLiteral("Open MultiRX Browser");
    SaveSetting(Key("PSKUseMultiRX", "PSKUseMultiRX2"), false);
    BtnAFC(0).SetPushed(true);
    BtnAFC(0).SetEnabled(true);
    Modem().SetAFCWidth(MmvariNumber(QStringLiteral("PSKAFCSearch"), 50));
    Modem().SetAFCLevel(MmvariNumber(QStringLiteral("PSKAFCLevel"), 12));
    UseMultiRX = false;
    MultiRXFormLoaded = false;
    for (int ch = 1; ch <= TotalMultiRxChannels; ++ch) Modem().SetSubChannel(ch, false);
    HoldRX = false;
}

// Answers whether the popup should open. A right click on a notch removes that notch instead; the
// view numbers notches from 1 with 0 for none, while the modem call counts from 0.
bool PskEngineWindow::XMMVView_RightClick(double hz) {
    const int notch = View().Property(22).toInt();
    if (notch != 0) {
        Modem().Invoke(75, {notch - 1});
        return false;
    }
    // Kept for the popup's items, which run later, when the pointer is already somewhere else.
    ClickedFreq = hz;
    View().SetProperty(12, hz);
    // The popup itself is the window's menu; its marker goes when it closes.
    View().SetProperty(12, 0);
    return true;
}

bool PskEngineWindow::IsDeleteAllNotchesEnabled() const { return Modem().Property(56).toInt() != 0; }

void PskEngineWindow::mnuSetNotch_Click() {
    Modem().Invoke(74, {ClickedFreq});
    m_host.RefocusEntryWindow();
}

// The same modem call that removes a single notch takes -1 here for all of them.
void PskEngineWindow::mnuDeleteAllNotches_Click() {
    Modem().Invoke(75, {-1});
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuTXCarrierHere_Click() {
    Modem().SetTxCarrier(int(ClickedFreq));
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuRXFreqHere_Click(int ch) {
    if (ch >= 1 && ch <= 3) Modem().SetRxCarrier(ch, int(ClickedFreq));
    m_host.RefocusEntryWindow();
}

// Exchanges channel 0 with channel k in the modem, on the controls and in the host's receive
// boxes. The number passed in includes the window's offset: button 6 in window 2 gives k = 2.
void PskEngineWindow::Swap_Click(int i) {
    const int first = m_instance == 1 ? 0 : 5;
    const int k = i - first + 1;
    XMMVBtn* button = findChild<XMMVBtn*>(QStringLiteral("Swap%1").arg(i));
    if (k < 1 || k > 3) {
        if (button) button->SetPushed(false);
        return;
    }
    MmvariModem& modem = Modem();
    // Both values of a pair are read before either is written; otherwise the second channel would
    // get back its own value.
    const int tone0 = modem.RxCarrier(0), toneK = modem.RxCarrier(k);
    modem.SetRxCarrier(0, toneK);
    modem.SetRxCarrier(k, tone0);
    const QString mode0 = modem.ChannelMode(0), modeK = modem.ChannelMode(k);
    modem.SetChannelMode(0, modeK);
    modem.SetChannelMode(k, mode0);
    const QString text0 = ModeSelect(0).currentText(), textK = ModeSelect(k).currentText();
    // Setting the text in code does not run ModeSelect_Click, which would reset the speeds that
    // are exchanged next.
    ModeSelect(0).setCurrentText(textK);
    ModeSelect(k).setCurrentText(text0);
    const QVariant speed0 = modem.Property(82, 0), speedK = modem.Property(82, k);
    modem.SetProperty(82, speedK, 0);
    modem.SetProperty(82, speed0, k);
    // The AFC buttons change places; the modem keeps its own AFC switches.
    const bool pushed0 = BtnAFC(0).Pushed(), pushedK = BtnAFC(k).Pushed();
    const int colour0 = BtnAFC(0).Colour(), colourK = BtnAFC(k).Colour();
    BtnAFC(0).SetPushed(pushedK);
    BtnAFC(0).SetColour(colourK);
    BtnAFC(k).SetPushed(pushed0);
    BtnAFC(k).SetColour(colour0);
    // Uses the host's box numbers: in window 2 with k = 2, boxes 5 and 7 change places.
    m_host.SwapRxBoxes(first, first + k);
    if (button) button->SetPushed(false);
    m_host.RefocusEntryWindow();
}

// ---------------------------------------------------------------- multi-channel receive

MMVARIRXBrowser* PskEngineWindow::Browser() const { return m_browser.data(); }

// A browser that is on its way out counts as gone, even though the object may still exist.
bool PskEngineWindow::IsBrowserLoaded() const { return m_browser && !m_browser->IsClosing(); }

// Switches multi-channel receive on or off. On relies on SetupMultiRXWindows; off gives channel 0
// its own AFC settings back, closes the browser and turns off the sub-channels that were opened.
void PskEngineWindow::mnuMultiChanRX_Click() {
    const QString key = Key("PSKUseMultiRX", "PSKUseMultiRX2");
    if (!UseMultiRX) {
        // Nothing changes when the browser cannot be made.
        Installed(gMmvariMultiRXServices);
        HoldRX = true;
        UseMultiRX = true;
        SaveSetting(key, true);
        MultiRXMenuCaption = QStringLiteral("Close MultiRX Browser");
        SetupMultiRXWindows();
        HoldRX = false;
        return;
    }
    MultiRXMenuCaption = QStringLiteral("Open MultiRX Browser");
    SaveSetting(key, false);
    BtnAFC(0).SetPushed(true);
    BtnAFC(0).SetEnabled(true);
    Modem().SetAFCWidth(MmvariNumber(QStringLiteral("PSKAFCSearch"), 50));
    Modem().SetAFCLevel(MmvariNumber(QStringLiteral("PSKAFCLevel"), 12));
    if (m_browser) {
        MMVARIRXBrowser* browser = m_browser;
        // Cleared before close(), so code that runs during the closing finds no browser here.
        m_browser = nullptr;
        if (!browser->IsClosing()) browser->close();
    }
    for (int ch = 1; ch <= TotalMultiRxChannels; ++ch) Modem().SetSubChannel(ch, false);
    MultiRXFormLoaded = false;
    UseMultiRX = false;
}

// Replaces any open browser, divides the search range into slots, opens a new browser and starts
// one sub-channel per slot. HoldRX is up throughout, so the tone reports this causes are ignored.
// A caller that catches a failure has to lower HoldRX again, as Load does.
void PskEngineWindow::SetupMultiRXWindows() {
    Installed(gMmvariMultiRXServices);
    HoldRX = true;
    MultiRXMenuCaption = QStringLiteral("Close MultiRX Browser");
    MmvariModem& modem = Modem();
    if (m_browser) {
        MMVARIRXBrowser* old = m_browser;
        m_browser = nullptr;
        old->InitializeHostForm(nullptr, old->MyInterfaceNumber());
        if (!old->IsClosing()) old->close();
        for (int ch = 1; ch <= TotalMultiRxChannels; ++ch) modem.SetSubChannel(ch, false);
    }
    TotalMultiRxChannels = qBound(0, MmvariNumber(QStringLiteral("PSKMultiRXNumofChannels"), 10), 24);
    // Made with the same count that the loop below runs to, so each channel there has its slot.
    ChannelSlots = MultiRXSlots(SpectrumLBoundry, SpectrumUBoundry, TotalMultiRxChannels, &ChannelSpacing);
    auto* browser = new MMVARIRXBrowser;
    // The browser learns its owner and window number before Load runs.
    browser->InitializeHostForm(this, m_instance);
    m_browser = browser;
    browser->Load();
    browser->show();
    MultiRXFormLoaded = true;
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Initializing MultiRX Browser Started."), false, false, m_instance);
    View().SetProperty(17, IsShowChannelMarkers);
    const int squelch = MmvariNumber(QStringLiteral("PSKMultiRXSquelchlevel"), 200);
    for (int i = 1; i <= TotalMultiRxChannels; ++i) {
        modem.SetSubChannel(i, true);
        // The extra channels start with the mode of channel 0 and its value of property 82, the
        // one Swap_Click exchanges as the speed.
        modem.SetChannelMode(i, modem.ChannelMode(0));
        modem.SetProperty(82, modem.Property(82, 0), i);
        modem.SetSquelch(i, squelch);
        modem.SetAFC(i, true);
        modem.SetRxCarrier(i, ChannelSlots.at(i - 1).centre);
    }
    // Window 1 also switches off the channels above the new count, which an earlier, larger set-up
    // may have left on.
    if (m_instance == 1)
        for (int i = TotalMultiRxChannels + 1; i <= 24; ++i) modem.SetSubChannel(i, false);
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Initializing MultiRX Browser Completed."), false, false, m_instance);
    modem.SetAFCWidth(MmvariNumber(QStringLiteral("PSKMultiRXAFCSearch"), 250));
    modem.SetAFCLevel(MmvariNumber(QStringLiteral("PSKMultiRXAFCLevel"), 12));
    BtnAFC(0).SetPushed(true);
    // Locked while multi-channel receive is on; ResetMultiRX and mnuMultiChanRX_Click unlock it.
    BtnAFC(0).SetEnabled(false);
    // During loading Load starts the modem itself, after the remaining steps.
    if (!IsLoading) modem.SetRun(true);
    HoldRX = false;
}

namespace {
// Asks until the answer is a number from low to high; an empty answer asks again, Cancel
// gives none (the operator leaves the value as it is).
std::optional<int> MmvariAskNumber(const QString& prompt, const QString& title, int current, int low, int high,
                                   QWidget* parent) {
    for (;;) {
        bool cancelled = false;
        const QString text = InputBox(prompt, title, QString::number(current), parent, cancelled).trimmed();
        if (cancelled) return std::nullopt;
        // Text that is not a number is asked for again, just like an empty answer.
        if (text.isEmpty() || !VB::IsNumeric(text)) continue;
        const double value = VB::Val(text);
        // The range is tested before the decimals are cut off: with a limit of 24, 24.5 is refused
        // while 10.7 is accepted as 10.
        if (value >= low && value <= high) return int(value);
    }
}
}  // namespace

void PskEngineWindow::mnuSetNumberOfRXChannels_Click() {
    const std::optional<int> n = MmvariAskNumber(QStringLiteral("This is to set the number of channels\n displayed in the Multi-RX Window.   "
                                                 "(Default: 10)\n\nEnter a number between 2 and 24."),
                                  QStringLiteral("Number of RX Channels"),
                                  MmvariNumber(QStringLiteral("PSKMultiRXNumofChannels"), 10), 2, 24, this);
    if (!n) return;
    SaveSetting(QStringLiteral("PSKMultiRXNumofChannels"), *n);
    // The new count takes effect through the restart, when Load and SetupMultiRXWindows read the
    // setting again.
    Installed(gMmvariMultiRXServices).RestartMmvariEngine(m_instance);
}

void PskEngineWindow::mnuMultiRXAFCLevel_Click() {
    const std::optional<int> n = MmvariAskNumber(QStringLiteral("This is the signal level that the AFC\n should search for in dB.   "
                                                 "(Default: 12dB)\n\nEnter a number between 1 and 20."),
                                  QStringLiteral("AFC Level"), Modem().Property(30).toInt(), 1, 20, this);
    if (!n) return;
    SaveSetting(QStringLiteral("PSKMultiRXAFCLevel"), *n);
    // Passed to the running modem at once, so no restart is needed; the stored value serves the
    // next multi-channel set-up.
    Modem().SetAFCLevel(*n);
}

void PskEngineWindow::mnuMultiRXAFCSearch_Click() {
    const std::optional<int> n = MmvariAskNumber(QStringLiteral("This is the frequency width that the AFC\nshould search for signals in.  "
                                                 "(Default: 250hz)\n\nEnter a number between 100 and 500."),
                                  QStringLiteral("AFC Search Range"), Modem().Property(29).toInt(), 100, 500, this);
    if (!n) return;
    SaveSetting(QStringLiteral("PSKMultiRXAFCSearch"), *n);
    Modem().SetAFCWidth(*n);
}

// The present upper limit is the highest answer accepted, and mnuSearchUpperFrq_Click uses the
// lower limit in the same way, so the two cannot cross.
void PskEngineWindow::mnuSearchLowerFrq_Click() {
    const QString prompt = QStringLiteral(
        "Most spectrums do not use all of the frequency \nwidth shown.\n\nPlease enter the Lower Search Frequency. \nThis "
        "number MUST be 250hz or higher  (Default: 250hz)\n\nEnter a number between 250hz and 2700hz.");
    const std::optional<int> lower =
        MmvariAskNumber(prompt, QStringLiteral("Spectrum Sreach Frequencies"), SpectrumLBoundry, 250, SpectrumUBoundry, this);
    if (!lower) return;
    SpectrumLBoundry = *lower;
    SaveSetting(QStringLiteral("PSKSpectrumSearchLowerFrq"), SpectrumLBoundry);
    Installed(gMmvariMultiRXServices).RestartMmvariEngine(m_instance);
}

void PskEngineWindow::mnuSearchUpperFrq_Click() {
    const QString prompt = QStringLiteral(
        "Most spectrums do not use all of the frequency \nwidth shown.\n\nPlease enter the Upper Search Frequency. \nThis "
        "number MUST be \n2700hz or lower  (Default: 2700hz)\n\nEnter a number between 250hz and 2700hz.");
    const std::optional<int> upper =
        MmvariAskNumber(prompt, QStringLiteral("Spectrum Sreach Frequencies"), SpectrumUBoundry, SpectrumLBoundry, 2700, this);
    if (!upper) return;
    SpectrumUBoundry = *upper;
    SaveSetting(QStringLiteral("PSKSpectrumSearchUpperFrq"), SpectrumUBoundry);
    // The slots are worked out during multi-channel set-up, so the engine is restarted to apply
    // the new range.
    Installed(gMmvariMultiRXServices).RestartMmvariEngine(m_instance);
}

// ---------------------------------------------------------------- clock calibration

MmvariClockSurface::MmvariClockSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Waterfall"));
    const QSize size(SharedCode::TwipsToPixels(kWidthTwips), SharedCode::TwipsToPixels(kHeightTwips));
    setFixedSize(size);
    // The picture has exactly the widget's fixed size, so paintEvent can draw it without scaling.
    m_picture = std::make_unique<QImage>(size, QImage::Format_RGB32);
    Clear();
}

void MmvariClockSurface::Clear() {
    m_picture->fill(Qt::black);
    update();
}

// Scrolls the waterfall down by one line and writes the new line at the top. Column 0 of the new
// line is not written, and colours beyond the picture's width are dropped.
void MmvariClockSurface::AddRow(const QList<QRgb>& colours) {
    QImage& p = *m_picture;
    // The picture less one column and two rows, one row lower.
    const int w = p.width() - 1, h = p.height() - 2;
    if (w > 0 && h > 0) {
        // A separate copy is drawn because source and target overlap. The painter ends with this
        // block, before setPixel touches the picture.
        const QImage part = p.copy(0, 0, w, h);
        QPainter painter(&p);
        painter.drawImage(0, 1, part);
    }
    for (int x = 1; x < colours.size() && x < p.width(); ++x) p.setPixel(x, 0, colours.at(x));
    update();
}

void MmvariClockSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, *m_picture);
}

// Prepares the clock calibration: channel 0 goes to 1000 Hz with AFC off, so the tone under test
// is not followed. The label may be null. Once the surface is stored, MMVARI_SpectrumReady draws
// its lines there.
void PskEngineWindow::mnuSetClock(QLabel* clockLabel, MmvariClockSurface* waterfall) {
    MmvariModem& modem = Modem();
    modem.SetRxCarrier(0, 1000);
    modem.SetAFC(0, false);
    BtnAFC(0).SetPushed(false);
    const QVariant clock = modem.Property(15);
    modem.Invoke(66, {1000, clock});
    modem.Invoke(65, {1024});
    m_clockLabel = clockLabel;
    m_clockSurface = waterfall;
    if (clockLabel) clockLabel->setText(clock.toString());
    DigitalMMTYIo::BuildWaterfallPalette();
}

void PskEngineWindow::MMVARI_SpectrumReady(int a) {
    const QList<int> values = Modem().ReadSpectrum(a, 1024);
    // The spectrum has been read from the modem by now even when there is no surface to draw on.
    if (!m_clockSurface) return;
    const auto& palette = DigitalMMTYIo::WaterfallPalette();
    QList<QRgb> row(1024, qRgb(0, 0, 0));
    // A fifth of the value picks the colour, so 500 gives index 100, and ClampColourIndex is given
    // 255 as its limit. Point 0 stays black.
    for (int point = 1; point < 1024 && point < values.size(); ++point)
        row[point] = palette[DigitalMMTYIo::ClampColourIndex(255, int(std::nearbyint(0.2 * values.at(point))))];
    m_clockSurface->AddRow(row);
}

// ---------------------------------------------------------------- menus

void PskEngineWindow::BuildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    // Adds a set of items of which one can be marked at a time. Each item carries its position as
    // data, which the handler receives and RefreshMenus compares with the current choice.
    const auto items = [this](QMenu* menu, const QStringList& captions, auto handler) {
        auto* group = new QActionGroup(menu);
        for (int i = 0; i < captions.size(); ++i) {
            QAction* a = menu->addAction(captions.at(i), this, [this, handler, i] {
                CommonWithVemb::Guard(this, "mnu_Click", [&] { handler(i); });
            });
            a->setCheckable(true);
            a->setData(i);
            group->addAction(a);
        }
    };
    QMenu* type = m_menuBar->addMenu(QStringLiteral("FFT Type"));
    type->setObjectName(QStringLiteral("mnuFFTType"));
    // The order of the captions is the meaning of ViewIndex, so a new entry in the middle would
    // shift the stored choices.
    items(type, {QStringLiteral("Spectrum"), QStringLiteral("Waterfall"), QStringLiteral("Sync"), QStringLiteral("Wave Input")},
          [this](int i) { mnuFFTType_Click(i); });
    QMenu* width = m_menuBar->addMenu(QStringLiteral("FFT Width"));
    width->setObjectName(QStringLiteral("mnuFFTWidth"));
    // These positions are the item numbers SpanEdges expects, with User Defined as 5.
    items(width,
          {QStringLiteral("250hz"), QStringLiteral("500hz"), QStringLiteral("1000hz"), QStringLiteral("2000hz"),
           QStringLiteral("3000hz"), QStringLiteral("User Defined")},
          [this](int i) { mnuFFTWidth_Click(i); });
    QMenu* scale = m_menuBar->addMenu(QStringLiteral("FFT Scale"));
    scale->setObjectName(QStringLiteral("mnuFFTScale"));
    items(scale, {QStringLiteral("db"), QStringLiteral("Square Amplitude")}, [this](int i) { mnuFFTScale_Click(i); });
    QMenu* options = m_menuBar->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    // The name serves both for the guard around the handler and as the object name by which
    // RefreshMenus finds the item.
    const auto toggle = [&](const QString& caption, const QString& name, void (PskEngineWindow::*handler)()) {
        QAction* a = options->addAction(caption, this, [this, handler, name] {
            CommonWithVemb::Guard(this, name, [&] { (this->*handler)(); });
        });
        a->setObjectName(name);
        a->setCheckable(true);
    };
    toggle(QStringLiteral("Waterfall AGC"), QStringLiteral("mnuWaterfallAGC"), &PskEngineWindow::mnuWaterfallAGC_Click);
    toggle(QStringLiteral("Turn Channel Markers On"), QStringLiteral("mnuChannelMarkers"),
           &PskEngineWindow::mnuChannelMarkers_Click);
    toggle(QStringLiteral("Show Audio Frequency Only"), QStringLiteral("mnuShowAudioFreqOnly"),
           &PskEngineWindow::mnuShowAudioFreqOnly_Click);
    toggle(QStringLiteral("Align after Left Click"), QStringLiteral("mnuAlignAfterLeftClick"),
           &PskEngineWindow::mnuAlignAfterLeftClick_Click);
    QMenu* bpf = m_menuBar->addMenu(QStringLiteral("BPF"));
    bpf->setObjectName(QStringLiteral("mnuBPF"));
    // This item has no data and no check mark, so RefreshMenus passes over it when it marks and
    // enables the numbered presets.
    bpf->addAction(QStringLiteral("Enable BPF"), this, [this] { CommonWithVemb::Guard(this, "mnuBPFOnOff_Click", [&] { mnuBPFOnOff_Click(); }); })->setObjectName(QStringLiteral("mnuBPFOnOff"));
    const QStringList presets = {QStringLiteral("Wide 1000hz"), QStringLiteral("Middle 500hz"), QStringLiteral("Narrow 250hz"),
                                 QStringLiteral("Ultra Narrow 100hz"), QStringLiteral("Custom")};
    for (int k = 1; k <= 5; ++k) {
        QAction* a = bpf->addAction(presets.at(k - 1), this, [this, k] {
            CommonWithVemb::Guard(this, "mnuBPF_Click", [&] { mnuBPF_Click(k); });
        });
        a->setCheckable(true);
        a->setData(k);
    }
    m_multiMenu = m_menuBar->addMenu(QStringLiteral("Multi-Channel Rx"));
    m_multiMenu->setObjectName(QStringLiteral("mnuMultiChannelRx"));
    m_multiMenu->addAction(MultiRXMenuCaption, this, [this] { CommonWithVemb::Guard(this, "mnuMultiChanRX_Click", [&] { mnuMultiChanRX_Click(); }); })
        ->setObjectName(QStringLiteral("mnuMultiChanRX"));
    m_multiMenu->addAction(QStringLiteral("Set Number of RX Channels"), this, [this] { CommonWithVemb::Guard(this, "mnuSetNumberOfRXChannels_Click", [&] { mnuSetNumberOfRXChannels_Click(); }); });
    m_multiMenu->addAction(QStringLiteral("Set AFC Level"), this, [this] { CommonWithVemb::Guard(this, "mnuMultiRXAFCLevel_Click", [&] { mnuMultiRXAFCLevel_Click(); }); });
    m_multiMenu->addAction(QStringLiteral("Set AFC Search Range"), this, [this] { CommonWithVemb::Guard(this, "mnuMultiRXAFCSearch_Click", [&] { mnuMultiRXAFCSearch_Click(); }); });
    m_multiMenu->addAction(QStringLiteral("Set Lower Search Frequency"), this, [this] { CommonWithVemb::Guard(this, "mnuSearchLowerFrq_Click", [&] { mnuSearchLowerFrq_Click(); }); });
    m_multiMenu->addAction(QStringLiteral("Set Upper Search Frequency"), this, [this] { CommonWithVemb::Guard(this, "mnuSearchUpperFrq_Click", [&] { mnuSearchUpperFrq_Click(); }); });
    // Has to come after the menus are added, since it connects those found under the bar at this
    // point. Each refreshes its marks just before it opens.
    for (QMenu* menu : m_menuBar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, [this] { RefreshMenus(); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    m_popup->addAction(QStringLiteral("&Set notch on here"), this, [this] { CommonWithVemb::Guard(this, "mnuSetNotch_Click", [&] { mnuSetNotch_Click(); }); });
    m_popup->addAction(QStringLiteral("&Delete all notches"), this, [this] { CommonWithVemb::Guard(this, "mnuDeleteAllNotches_Click", [&] { mnuDeleteAllNotches_Click(); }); })
        ->setObjectName(QStringLiteral("mnuDeleteAllNotches"));
    m_popup->addAction(QStringLiteral("Set &TX Carrier on here"), this, [this] { CommonWithVemb::Guard(this, "mnuTXCarrierHere_Click", [&] { mnuTXCarrierHere_Click(); }); })
        ->setObjectName(QStringLiteral("mnuTXCarrierHere"));
    for (int ch = 1; ch <= 3; ++ch)
        m_popup->addAction(QStringLiteral("RX %1 Freq Here").arg(ch), this, [this, ch] {
            CommonWithVemb::Guard(this, "mnuRXFreqHere_Click", [&] { mnuRXFreqHere_Click(ch); });
        })
            ->setObjectName(QStringLiteral("mnuRXFreqHere%1").arg(ch));
    m_popup->addAction(QStringLiteral("Turn Off Bandpass Filter"), this, [this] { CommonWithVemb::Guard(this, "mnuTurnOffBPF_Click", [&] { mnuTurnOffBPF_Click(); }); });
}

// Copies the window's flags and choices into the menus. The click handlers change the flags
// without touching the items, so the marks are right once this has run.
void PskEngineWindow::RefreshMenus() {
    const auto mark = [this](const char* menuName, int item) {
        if (auto* menu = m_menuBar->findChild<QMenu*>(QLatin1String(menuName)))
            for (QAction* a : menu->actions())
                if (a->isCheckable() && a->data().isValid()) a->setChecked(a->data().toInt() == item);
    };
    mark("mnuFFTType", ViewIndex);
    mark("mnuFFTWidth", SpanIndex);
    mark("mnuFFTScale", FFTScale);
    mark("mnuBPF", BPFIndex);
    const auto check = [this](const char* name, bool on) {
        if (auto* a = m_menuBar->findChild<QAction*>(QLatin1String(name))) a->setChecked(on);
    };
    check("mnuWaterfallAGC", IsWaterfallAGC);
    check("mnuChannelMarkers", IsShowChannelMarkers);
    check("mnuShowAudioFreqOnly", IsShowAudioFreqOnly);
    check("mnuAlignAfterLeftClick", IsAlignAfterLeftClick);
    // The caption is stored with a trailing blank in some places, which is trimmed for display.
    if (auto* a = m_menuBar->findChild<QAction*>(QStringLiteral("mnuBPFOnOff"))) a->setText(BPFCaption.trimmed());
    if (auto* menu = m_menuBar->findChild<QMenu*>(QStringLiteral("mnuBPF")))
        for (QAction* a : menu->actions()) {
            // The on and off item has no data and reads as 0, so neither line disables it. Custom
            // also needs the edges of a fresh drag.
            const int k = a->data().toInt();
            if (k >= 1 && k <= 4) a->setEnabled(IsBPFOn);
            if (k == 5) a->setEnabled(IsBPFOn && IsBPFCustomEnabled);
        }
    m_multiMenu->menuAction()->setVisible(IsMultiChannelMenuShown);
    if (auto* a = m_menuBar->findChild<QAction*>(QStringLiteral("mnuMultiChanRX"))) a->setText(MultiRXMenuCaption);
    if (auto* a = m_popup->findChild<QAction*>(QStringLiteral("mnuDeleteAllNotches")))
        a->setEnabled(IsDeleteAllNotchesEnabled());
    if (auto* a = m_popup->findChild<QAction*>(QStringLiteral("mnuTXCarrierHere"))) a->setEnabled(IsTXCarrierHereEnabled);
    for (int ch = 1; ch <= 3; ++ch)
        if (auto* a = m_popup->findChild<QAction*>(QStringLiteral("mnuRXFreqHere%1").arg(ch)))
            a->setVisible(IsChannelRowShown(ch - 1));
}

void PskEngineWindow::mnuFFTType_Click(int item) {
    if (item < 0 || item > 3) return;
    // Items 0 and 1 are view types of their own with source 0; items 2 and 3 use view type 2 with
    // source 1 or 2.
    View().SetProperty(8, item <= 1 ? item : 2);
    Modem().SetViewSource(item <= 1 ? 0 : item - 1);
    ViewIndex = item;
    SaveSetting(QStringLiteral("PSKFFTType"), item);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuFFTScale_Click(int item) {
    // Item 2 is accepted as another way of asking for scale 1; other values outside 0 and 1 are
    // ignored.
    const int scale = item == 2 ? 1 : item;
    if (scale < 0 || scale > 1) return;
    Modem().SetFFTScale(scale);
    FFTScale = scale;
    SaveSetting(QStringLiteral("MMVARIFFTScale"), scale);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuWaterfallAGC_Click() {
    // The flag is the master copy: it is turned over first, then sent to the view and stored. The
    // item's check mark is set from it when the menu opens again.
    IsWaterfallAGC = !IsWaterfallAGC;
    View().SetProperty(5, IsWaterfallAGC);
    SaveSetting(QStringLiteral("MMVARIWaterfallAGC"), IsWaterfallAGC);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuChannelMarkers_Click() {
    IsShowChannelMarkers = !IsShowChannelMarkers;
    View().SetProperty(17, IsShowChannelMarkers);
    SaveSetting(QStringLiteral("ShowChannelmarkerDisplay"), IsShowChannelMarkers);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuShowAudioFreqOnly_Click() {
    // Nothing is sent to the modem or the view. ControlMultiRXFrequency reads the flag the next
    // time a channel's tone is reported.
    IsShowAudioFreqOnly = !IsShowAudioFreqOnly;
    SaveSetting(Key("ShowAudioFreqOnly1", "ShowAudioFreqOnly2"), IsShowAudioFreqOnly);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

void PskEngineWindow::mnuAlignAfterLeftClick_Click() {
    // Read in XMMVView_ButtonUp, where a click that tunes can go on to align the radio.
    IsAlignAfterLeftClick = !IsAlignAfterLeftClick;
    SaveSetting(Key("AlignafterLeftClick1", "AlignafterLeftClick2"), IsAlignAfterLeftClick);
    m_timer1.start();
    m_host.RefocusEntryWindow();
}

// Does what the off branch of mnuBPFOnOff_Click does, but without testing IsBPFOn, so it also
// clears the modem's filter when the option was already off.
void PskEngineWindow::mnuTurnOffBPF_Click() {
    Modem().Invoke(72);
    BPFIndex = 0;
    IsBPFOn = false;
    BPFCaption = QStringLiteral("Enable BPF ");
    SaveSetting(Key("MMVARInBPF", "MMVARInBPF2"), 0);
    m_host.RefocusEntryWindow();
}
