// The digital window with fldigi as its engine: the engine's start and end, and the window's
// answers to what fldigi's polls find (the window's side of FldigiHost).

#include <QAbstractButton>
#include <QLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/window_persistence.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "digital/engines/mmtty_globals.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_engines.h"
#include "digital/window/rx_box.h"
#include "messages/globals.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "station/station.h"
#include "platform/window_placement.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// Entry window 1's transmit dot in dark red (192, 0, 0), as the end of an fldigi transmission in
// window 1 leaves it.
void FldigiJoinRedDot() {
    auto* entry = dynamic_cast<QWidget*>(gEntryWindow1);
    if (!entry) return;
    if (auto* dot = entry->findChild<QWidget*>(QStringLiteral("Reddot"))) {
        QPalette p = dot->palette();
        p.setColor(QPalette::WindowText, QColor(192, 0, 0));
        dot->setPalette(p);
    }
}

}  // namespace

DigitalWindow::FldigiJoin::FldigiJoin(DigitalWindow& window) : QObject(&window), m_window(window) {
    m_engine = new FldigiEngine(window.WindowNr(), this, this);
    m_displayCaptionFreq = GetSetting(QStringLiteral("DisplayCaptionFreq"), QStringLiteral("Exact"));
    // A start that failed leaves nothing behind.
    connect(m_engine, &FldigiEngine::Started, this, [this](bool ok) {
        if (!ok) deleteLater();
    });
}

void DigitalWindow::FldigiJoin::Release() {
    if (m_released) return;
    m_released = true;
    connect(m_engine, &FldigiEngine::Stopped, this, &QObject::deleteLater);
    if (m_engine->FldigiLoaded() || m_engine->IsStarting() || m_engine->IsRunning())
        m_engine->UnloadFldigi();
    else
        deleteLater();
}

FldigiHost::RadioState DigitalWindow::FldigiJoin::FldigiRadioState() {
    RadioState state;
    state.digitalTransmitting = gDigitalTransmitting;
    state.autoTRXUpdate = m_window.AutoOffset();
    state.captionFromRadio = m_displayCaptionFreq == QLatin1String("Radio");
    const auto radio = m_window.DIRadio();
    if (!radio || m_released) return state;
    radio->UpdateNoRadioFrequency();
    state.radioFrequencyKHz = radio->RadioFrequency();
    state.frequencyKHz = radio->Frequency();
    state.mode = radio->Mode();
    state.digiOffsetKHz = radio->DigiOffset();
    return state;
}

void DigitalWindow::FldigiJoin::FldigiSetDigiOffset(double kHz) {
    if (m_released) return;
    if (const auto radio = m_window.DIRadio()) radio->SetDigiOffset(kHz);
}

void DigitalWindow::FldigiJoin::PSKTextHandler(const QString& text, int rxIndex) {
    if (!m_released) m_window.PSKTextHandler(text, rxIndex);
}

void DigitalWindow::FldigiJoin::FldigiCaption(const QString& caption, double captionFrequencyKHz) {
    if (m_released) return;
    m_window.setWindowTitle(caption);
    (m_window.WindowNr() == 2 ? DigitalMMTYIo::gCaptionFrequency2 : DigitalMMTYIo::gCaptionFrequency1) = captionFrequencyKHz;
}

void DigitalWindow::FldigiJoin::FldigiModeChanged(int digitalMode, bool revEnabled) {
    if (m_released) return;
    m_window.FldigiRevCtrl->setEnabled(revEnabled);
    if (digitalMode == m_modemMode) return;
    m_modemMode = digitalMode;
    // The window chose its RTTY side before fldigi answered; the modem fldigi actually runs (its
    // own last one, or one the operator picked in fldigi) decides the radio's mode, or the rig
    // would sit in RTTY while fldigi sends PSK.
    const auto radio = m_window.DIRadio();
    if (radio && gMode) radio->SetMode(gMode->RadioMode(radio->RadioNr(), -1), false, true);
}

void DigitalWindow::FldigiJoin::FldigiTransmitStarted() {
    if (m_released) return;
    DigitalWindow& w = m_window;
    gDigitalXmitOn = true;
    w.m_isWindowTransmitting = true;
    DigitalEngines::ColourButton(w.cmdTx, MmttyColour::Red);
    DigitalEngines::ColourButton(w.cmdAbort, MmttyColour::ButtonFace);
    if (gDigitalTransmitting) return;
    // fldigi's own TX button (or its tune) started it: the radio is keyed as the logger would,
    // and an abort asked for earlier does not concern it. A transmission the logger started has
    // keyed the station already, also where gDigitalTransmitting was let go before fldigi
    // reported it (the RX button pressed before the poll saw the transmission).
    if (!w.m_isFldigiTransmitting) {
        if (const auto radio = w.DIRadio()) radio->EnableDataCodec();
        if (Station* s = gStation) s->SetXmit(true, w.WindowNr() == 2 ? QString() : QStringLiteral("Fld TX Btn"));
        w.m_abortRequested = false;
    }
    gDigitalTransmitting = true;
}

void DigitalWindow::FldigiJoin::FldigiTransmitEnded() {
    if (m_released) return;
    DigitalWindow& w = m_window;
    // The radio that was active when the poll began gets its repeat back.
    const auto activeAtPoll = gStation ? gStation->ActiveRadio() : nullptr;
    const int activeNr = activeAtPoll && activeAtPoll->RadioNr() == 2 ? 2 : 1;
    w.m_isFldigiTransmitting = false;
    gDigitalXmitOn = false;
    w.m_isWindowTransmitting = false;
    DigitalEngines::ColourButton(w.cmdTx, MmttyColour::ButtonFace);
    DigitalEngines::ColourButton(w.cmdAbort, MmttyColour::Green);
    if (w.WindowNr() == 1) FldigiJoinRedDot();
    if (!gDigitalTransmitting) return;
    const auto radio = w.DIRadio();
    if (radio) radio->DisableDataCodec();
    if (w.m_abortRequested) {
        if (radio) radio->SetXmit(false);
        w.m_abortRequested = false;
    } else if (Station* s = gStation) {
        s->SetXmit(false, QString());
    }
    w.TXBufAlreadySent = false;
    if (m_engine->Client()) m_engine->Client()->nClearTX();
    w.rtfTx->clear();
    // fldigi's order: deferred macros, repeat re-arm (no dot), focus, the radio told.
    w.EndStepM();
    w.EndStepR(0, activeNr);
    gDigitalTransmitting = false;
    w.EndStepF(w.RadioNr);
    w.EndStepN();
}

void DigitalWindow::FldigiJoin::FldigiStarted() {
    if (m_released) return;
    DigitalWindow& w = m_window;
    w.FldigiLoaded = 1;
    w.InterfaceType = QStringLiteral("Fldigi");
    SaveSetting(w.m_twin.lastUsedKey, w.InterfaceType);
    w.MMTTYLoaded = 0;
    w.LoadRTTYini();
    DigitalEngines::ColourButton(w.FldigiLockCtrl, MmttyColour::ButtonFace);
    DigitalEngines::ColourButton(w.FldigiRevCtrl, MmttyColour::ButtonFace);
    w.setWindowTitle(QStringLiteral("DI%1 %2 Mode - ").arg(w.WindowNr()).arg(FldigiEngine::LastModem(w.WindowNr())) + w.InterfaceType);
    TovoLoggerCommon::TraceLine(QStringLiteral("DigitalInterface Fldigi Setup End"), TovoLoggerCommon::kTraceDigital);
}

void DigitalWindow::FldigiJoin::FldigiStopped() {
    if (m_released) return;
    DigitalWindow& w = m_window;
    // The window is left without an engine; this side goes once the engine has finished.
    m_released = true;
    w.FldigiLoaded = 0;
    if (w.InterfaceType == QLatin1String("Fldigi")) w.InterfaceType.clear();
    if (w.m_fldigiJoin == this) {
        w.m_fldigiJoin = nullptr;
        w.Fldigi = nullptr;
    }
}

void DigitalWindow::FldigiJoin::FldigiLost() {
    if (m_released) return;
    DigitalWindow& w = m_window;
    m_released = true;
    w.FldigiLoaded = 0;
    // The window stays an fldigi window, so that F2 says why nothing goes out and Interface >
    // Fldigi starts fldigi again.
    if (w.m_fldigiJoin == this) {
        w.m_fldigiJoin = nullptr;
        w.Fldigi = nullptr;
    }
    // Nothing can be sent any more: the window and the radio leave transmit.
    const bool keyed = gDigitalTransmitting || w.IsFldigiTransmitting();
    gDigitalXmitOn = false;
    gDigitalTransmitting = false;
    w.m_isWindowTransmitting = false;
    w.m_isFldigiTransmitting = false;
    w.TXBufAlreadySent = false;
    DigitalEngines::ColourButton(w.cmdTx, MmttyColour::ButtonFace);
    DigitalEngines::ColourButton(w.cmdAbort, MmttyColour::Green);
    if (keyed) {
        if (const auto radio = w.DIRadio()) radio->DisableDataCodec();
        if (Station* s = gStation) s->SetXmit(false, QString());
    }
    // The modem fldigi ran, which it comes back in.
    w.setWindowTitle(QStringLiteral("DI%1 %2 Mode - Fldigi has ended").arg(w.WindowNr()).arg(FldigiEngine::LastModem(w.WindowNr())));
    TovoLoggerCommon::StatusBarMessage(FldigiEndedText(), true, false, w.WindowNr());
    TovoLoggerCommon::TraceLine(QStringLiteral("DigitalInterface Fldigi ended by itself"), TovoLoggerCommon::kTraceDigital);
    deleteLater();
}

QString DigitalWindow::FldigiJoin::FldigiEndedText() {
    return QStringLiteral("Fldigi has ended: Interface > Fldigi starts it again");
}

void DigitalWindow::FldigiJoin::FldigiStatusMessage(const QString& text) {
    if (!m_released) TovoLoggerCommon::StatusBarMessage(text, false, false, m_window.WindowNr());
}

std::optional<QPoint> DigitalWindow::FldigiJoin::FldigiWindowPlace(const QSize& size) {
    if (m_released) return std::nullopt;
    // fldigi's waterfall opens below the digital window where there is room, and, wherever it
    // goes, covers none of the program's windows, as a window of the program's own would.
    // fldigi may start before the window shows (a start with the window open): the window takes
    // its place first, and the waterfall keeps clear of it as of a window shown.
    // A window the operator has placed keeps its place.
    if (!m_window.isVisible() && !SharedCode::HasStoredPosition(&m_window)) m_window.PlaceBesideEntryWindow();
    const QRect window = Platform::FrameOf(&m_window);
    const QPoint client = m_window.geometry().topLeft() - window.topLeft();
    // Where the waterfall must cover part of the window, it leaves the buttons free (Clr RX,
    // Align, TX, RX, the message buttons) and covers received text at most.
    if (!m_window.isVisible() && m_window.layout()) m_window.layout()->activate();
    // The panes (received text, the text to send) are kept clear as the buttons are; the last
    // lines of received text, where new text arrives, are never covered where the screen has
    // any other place.
    const auto onScreen = [&](QWidget* w) { return QRect(m_window.geometry().topLeft() + w->mapTo(&m_window, QPoint(0, 0)), w->size()); };
    QList<QRect> keptClear, newestText;
    for (QAbstractButton* button : m_window.findChildren<QAbstractButton*>())
        if (button->window() == &m_window && button->isVisibleTo(&m_window)) keptClear << onScreen(button);
    for (QTextEdit* pane : m_window.findChildren<QTextEdit*>()) {
        if (pane->window() != &m_window || !pane->isVisibleTo(&m_window)) continue;
        keptClear << onScreen(pane);
        if (qobject_cast<RxBox*>(pane)) {
            const QRect r = onScreen(pane);
            const int lines = 4 * pane->fontMetrics().lineSpacing();
            newestText << QRect(r.left(), std::max(r.top(), r.bottom() + 1 - lines), r.width(), std::min(r.height(), lines));
        }
    }
    QWidget standIn;
    standIn.resize(size);
    // fldigi opens its window at the size it keeps: the place found is for that size.
    standIn.setMinimumSize(size);
    Platform::PlaceAnew(&standIn, size, QPoint(window.left(), window.bottom() + 1), {&m_window}, keptClear, newestText);
    // fldigi's place is that of its inside; the window manager puts its frame around it.
    return standIn.pos() + client;
}

// ================================================================ the window's operations

void DigitalWindow::InitFldigiBranch() {
    TovoLoggerCommon::TraceStart(QStringLiteral("DigitalInterface Fldigi Setup"), TovoLoggerCommon::kTraceDigital);
    if (TovoPortManager* ports = ThePortManager())
        if (TovoPort* port = ports->DigitalPortForDigitalInterface(m_twin.n)) port->ClosePort();
    MMTTYLoaded = 0;
    if (Fldigi) return;  // already running or starting: nothing to start again
    // The window shows its RTTY side while fldigi comes up (which may take many seconds).
    LoadRTTYini();
    m_fldigiJoin = new FldigiJoin(*this);
    Fldigi = m_fldigiJoin->Engine();
    // Returns at once; the engine reports its start (FldigiStarted) or its failure.
    Fldigi->LoadFldigi();
}

bool DigitalWindow::FldigiCanSend() {
    if (Fldigi && Fldigi->Client() && !Fldigi->IsStarting()) return true;
    TovoLoggerCommon::StatusBarMessage(Fldigi && Fldigi->IsStarting()
                                           ? QStringLiteral("Fldigi is still starting: nothing was sent.")
                                           : QStringLiteral("Nothing sent: fldigi is not running (Interface > Fldigi)"),
                                       true, false, WindowNr());
    return false;
}

void DigitalWindow::UnloadFldigi() {
    for (QTimer* t : {FldigiRxTextTimer, FldigiStatusTimer, FldigiTRXStatus}) t->stop();
    FldigiLoaded = 0;
    if (InterfaceType == QLatin1String("Fldigi")) InterfaceType.clear();
    FldigiJoin* join = m_fldigiJoin;
    m_fldigiJoin = nullptr;
    Fldigi = nullptr;
    if (join) join->Release();
}
