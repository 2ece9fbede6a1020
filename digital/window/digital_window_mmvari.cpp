// The digital window with the MMVARI engine: the engine start that binds and shows the MMVARI
// engine window, and the window as that engine window's host.

#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <utility>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "core/window_registry.h"
#include "digital/engines/digital_setup_globals.h"
#include "digital/engines/mmvari_engine_window.h"
#include "core/startup_settings.h"
#include "digital/engines/mmtty_globals.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_serial_engines.h"
#include "digital/window/rx_box.h"
#include "messages/digital_sending.h"
#include "messages/globals.h"
#include "platform/key_codes.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// The entry window of that number as a widget (nullptr when it is not there).
QWidget* MmvariEntryWidget(int entryWindowNr) {
    // Any number other than 2 means entry window 1.
    EntryWindowServices* entry = entryWindowNr == 2 ? gEntryWindow2 : gEntryWindow1;
    // EntryWindowServices is reached as an interface, so the widget behind it is found by a
    // run-time cast; a null entry, or one that is no widget, gives nullptr.
    return dynamic_cast<QWidget*>(entry);
}

// Without a colour the button gets an empty palette and takes its colours from its surroundings
// again. With one, only the Button role changes and the other roles stay.
void MmvariButtonColour(QPushButton* button, const QColor* colour) {
    if (!colour) {
        button->setPalette(QPalette());
        return;
    }
    QPalette p = button->palette();
    p.setColor(QPalette::Button, *colour);
    button->setPalette(p);
}

void MmvariButtonBold(QPushButton* button, bool bold) {
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

}  // namespace

// ================================================================ the engine start

DigitalWindowMmvariHost& DigitalWindow::MmvariHostAdapter() {
    // Made at the first request and then reused, so later engine windows get the same adapter. It
    // refers back to this window and is of no use after it.
    if (!m_mmvariHost) m_mmvariHost = std::make_shared<DigitalWindowMmvariHost>(*this);
    return *m_mmvariHost;
}

void DigitalWindow::InitPSKInterface() {
    const bool two = m_twin.n == 2;
    TovoLoggerCommon::TraceStart(QStringLiteral("DigitalInterface InitPSK"), TovoLoggerCommon::kTraceDigital);
    // The channel count is one value for both windows, and only window 1 reads it, with 1 as the
    // default. Window 2 works with whatever is there when it starts.
    if (!two) gPSKChannelCount = CommonWithVemb::GetSetting(QStringLiteral("PSKNumberofChannels"), 1).toInt();
    // Window 2 loads its PSK settings here, before the engine window is made; window 1 does so
    // further down, after the engine start and with InterfaceType already set. A change to
    // LoadPSKini has to work at both points.
    if (two) LoadPSKini();
    MacroSetName = QStringLiteral("SoundcardPSK");
    LoadMacros(MacroSetName);
    setWindowTitle(two ? QStringLiteral("Digital Interface2  Soundcard (MMVARI)")
                       : QStringLiteral("Digital Interface Soundcard (MMVARI)"));
    // Said before the engine starts, so that its own word (not available) is the one that stays.
    ShowEngineInStatus(QStringLiteral("MMVARI"));
    SetInterfaceMenu();
    CommonWithVemb::Guard(this, "InitPSKInterface", [&] {
        // A window of its own beside this one (not inside it); this window's unload ends it.
        if (!PSKEngine) PSKEngine = new PskEngineWindow(m_twin.n, MmvariHostAdapter(), WindowRegistry::Owner());
        // An engine window left from an earlier start is used again: it is not rebuilt, but Load
        // and show run on it once more.
        PSKEngine->Load();
        PSKEngine->show();
    });
    // Indexed by the window number itself, 1 or 2, not counted from zero.
    gDigitalPortType[m_twin.n] = CommonWithVemb::GetSetting(m_twin.typeKey, QStringLiteral("None"));
    InterfaceType = QStringLiteral("MMVARI");
    CommonWithVemb::SaveSetting(m_twin.lastUsedKey, InterfaceType);
    if (!two) LoadPSKini();
    // Raised only after LoadPSKini has run for either window, so that method cannot rely on this
    // start having set it.
    PSKLoaded = true;
    ShowTxMark(m_txOwner);
    CommonWithVemb::RefocusEntryWindow();
    TovoLoggerCommon::TraceEnd(QStringLiteral("DigitalInterface InitPSK"), TovoLoggerCommon::kTraceDigital);
}

void DigitalWindow::UnloadPSKEngine() {
    if (!PSKEngine) return;
    // The member and the flag are cleared before Unload runs. Calls that come back through the
    // host meanwhile find a window without an engine, and a nested UnloadPSKEngine returns at
    // once. Since the delete is immediate, this must not be called from inside one of the engine
    // window's own methods.
    PskEngineWindow* engine = PSKEngine;
    PSKEngine = nullptr;
    PSKLoaded = false;
    engine->Unload();
    // Gone at once: it must not outlive this window, whose adapter it calls.
    delete engine;
}

// ================================================================ the engine window's host

void DigitalWindowMmvariHost::PSKTextHandler(const QString& text, int channel) { m_window.PSKTextHandler(text, channel); }

// The multi-channel browser joins its host window later; until then none is ever loaded.
bool DigitalWindowMmvariHost::IsBrowserLoaded() const { return false; }
void DigitalWindowMmvariHost::RecieveDatafromMMVARI(const QString&, int) {}
void DigitalWindowMmvariHost::UnloadBrowser() {}

void DigitalWindowMmvariHost::SwapRxBoxes(int boxA, int boxB) {
    const auto box = [this](int index) -> RxBox* {
        // Box numbers run on across the windows, and mainBase is where this window's begin: with a
        // mainBase of 5, box 7 is rtfRX[2]. A number outside this window's boxes gives nullptr,
        // and then nothing is swapped.
        const int local = index - m_window.Twin().mainBase;
        return local >= 0 && local < int(m_window.rtfRX.size()) ? m_window.rtfRX[size_t(local)] : nullptr;
    };
    RxBox* a = box(boxA);
    RxBox* b = box(boxB);
    if (!a || !b || a == b) return;
    // Each box's whole text with its colours goes to the other, as the channels behind them did.
    const auto take = [](RxBox* from) {
        QTextCursor all(from->document());
        all.select(QTextCursor::Document);
        return all.selection();
    };
    // Both copies are taken before either box is cleared; otherwise the second box would get its
    // own text back. A fragment holds its own content, so clearing the box does not touch it.
    const QTextDocumentFragment textA = take(a), textB = take(b);
    for (const auto& [to, text] : {std::pair{a, textB}, std::pair{b, textA}}) {
        to->clear();
        QTextCursor(to->document()).insertFragment(text);
        to->ScrollToEnd();
    }
}

void DigitalWindowMmvariHost::ShowTransmitButtons(bool transmitting) {
    MmvariButtonBold(m_window.cmdTx, transmitting);
    MmvariButtonBold(m_window.cmdAbort, !transmitting);
}

void DigitalWindowMmvariHost::ColourReceiveButtons(int windowNr) {
    // This window is used directly when its own number is asked for; the other one is coloured
    // only if it is loaded.
    DigitalWindow* target = windowNr == m_window.WindowNr() ? &m_window : DigitalWindows::Loaded(windowNr);
    if (!target) return;
    const QColor green(0, 0xC0, 0);
    MmvariButtonColour(target->cmdTx, nullptr);
    MmvariButtonColour(target->cmdAbort, &green);
}

void DigitalWindowMmvariHost::ClearTransmitBox() { m_window.rtfTx->clear(); }
void DigitalWindowMmvariHost::FocusTransmitBox() { m_window.rtfTx->setFocus(); }

bool DigitalWindowMmvariHost::IsEntryWindowMinimised() const {
    // Window 2 belongs to entry window 2 only while gTwoWindow is on; otherwise it looks at entry
    // window 1, as window 1 does. An absent entry window counts as not minimised.
    QWidget* entry = MmvariEntryWidget(m_window.WindowNr() == 2 && gTwoWindow ? 2 : 1);
    return entry && entry->isMinimized();
}

int DigitalWindowMmvariHost::PSKChannelCount() const { return gPSKChannelCount; }

QString DigitalWindowMmvariHost::KeyingType() const {
    return CommonWithVemb::GetSetting(m_window.WindowNr() == 2 ? QStringLiteral("MMVARI2Type") : QStringLiteral("MMVARI1Type"),
                                      QStringLiteral("AFSK"));
}

int DigitalWindowMmvariHost::DigitalModeCode() const { return m_window.WindowNr() == 2 ? gDigitalMode2 : gDigitalMode1; }
// The conditional yields the variable itself, not a copy, so the assignment lands in the mode code
// of this window.
void DigitalWindowMmvariHost::SetDigitalModeCode(int code) { (m_window.WindowNr() == 2 ? gDigitalMode2 : gDigitalMode1) = code; }
TovoPort* DigitalWindowMmvariHost::DigitalPort() { return m_window.DigitalPort(); }
bool DigitalWindowMmvariHost::IsShuttingDown() const { return gIsShuttingDown; }
void DigitalWindowMmvariHost::SetDigitalXmitOn(bool on) { gDigitalXmitOn = on; }
void DigitalWindowMmvariHost::SetDigitalTransmitting(bool on) { gDigitalTransmitting = on; }
void DigitalWindowMmvariHost::SetSendGuard(bool on) { (m_window.WindowNr() == 2 ? gSendGuard2 : gSendGuard1) = on; }
void DigitalWindowMmvariHost::SetTransmittingDI(int windowNr) {
    if (gDigitalLogger) gDigitalLogger->SetTransmittingDI(windowNr);
}
void DigitalWindowMmvariHost::SetFocusWindowNr(int nr) {
    if (gStation) gStation->SetFocusWindowNr(nr);
}

RadioInterface* DigitalWindowMmvariHost::WindowRadio() { return m_window.DIRadio().get(); }
RadioInterface* DigitalWindowMmvariHost::ActiveRadio() {
    return gStation && gStation->ActiveRadio() ? gStation->ActiveRadio().get() : nullptr;
}
void DigitalWindowMmvariHost::MakeActiveRadio(RadioInterface* radio) {
    if (radio) radio->MakeActiveRadio();
}
void DigitalWindowMmvariHost::StationSetXmit(bool transmitting, const QString& caption) {
    if (gStation) gStation->SetXmit(transmitting, caption);
}

void DigitalWindowMmvariHost::SetDotColors(int entryWindowNr, int colour) {
    // The entry window's transmit dot, found by name as the window's load colours it; without a
    // colour the dot keeps the one it has.
    QWidget* entry = MmvariEntryWidget(entryWindowNr);
    // Found by object name, so renaming that widget would leave the dot uncoloured without an
    // error.
    QWidget* dot = entry ? entry->findChild<QWidget*>(QStringLiteral("Reddot")) : nullptr;
    if (!dot || colour < 0) return;
    QPalette p = dot->palette();
    // The colour number has red in its lowest byte, then green, then blue, the reverse of the
    // usual RRGGBB. 0x00C0FF gives red 255, green 192 and blue 0. Zero is a real colour, black;
    // only negative numbers mean none.
    p.setColor(QPalette::WindowText, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    dot->setPalette(p);
}

void DigitalWindowMmvariHost::RefocusEntryWindow() { CommonWithVemb::RefocusEntryWindow(); }

void DigitalWindowMmvariHost::FocusActiveWindow() {
    QWidget* active = gStation ? dynamic_cast<QWidget*>(gStation->ActiveWindow()) : nullptr;
    if (!active) return;
    // The window is activated first, as the keyboard focus takes hold only in an active window.
    active->activateWindow();
    active->setFocus();
}

void DigitalWindowMmvariHost::ForwardKey(QKeyEvent* event) {
    if (!event || !gToolWindowServices) return;
    const Platform::KeyStroke k = Platform::KeyStrokeFromEvent(*event);
    // A stroke with key code 0 is dropped instead of being passed on.
    if (k.KeyCode != 0) gToolWindowServices->HandleKey(k.KeyCode, k.Shift);
}

void DigitalWindowMmvariHost::EndStepM() { m_window.EndStepM(); }
// Passes 0 as the dot window number; the MMTTY join passes on a number from its caller there.
void DigitalWindowMmvariHost::EndStepR(int timerWindowNr) { m_window.EndStepR(0, timerWindowNr); }
void DigitalWindowMmvariHost::EndStepF(int windowRadioNr) { m_window.EndStepF(windowRadioNr); }
void DigitalWindowMmvariHost::EndStepN() { m_window.EndStepN(); }
bool DigitalWindowMmvariHost::IsDuelingHandOverDue() { return m_window.IsDuelingHandOverDue(); }
void DigitalWindowMmvariHost::EndStepD() { m_window.EndStepD(); }

void DigitalWindowMmvariHost::LoadButtonSet(const QString& name) {
    // The name and the loaded buttons change together, as in InitPSKInterface, so that
    // MacroSetName keeps naming the set on show.
    m_window.MacroSetName = name;
    m_window.LoadMacros(name);
}
bool DigitalWindowMmvariHost::IsAutoTRXUpdate() const { return m_window.AutoOffset(); }
void DigitalWindowMmvariHost::SetCaptionFrequency(double kHz) {
    (m_window.WindowNr() == 2 ? DigitalMMTYIo::gCaptionFrequency2 : DigitalMMTYIo::gCaptionFrequency1) = kHz;
}
// The entry window's self-spotting is its "Spot all calls locally" option.
bool DigitalWindowMmvariHost::IsSelfSpotOnTune() const { return gSpotAllCallsLocally; }
// Writes the shared option itself, so a change made from the engine window holds for the whole
// program, not just for this digital window.
void DigitalWindowMmvariHost::SetSelfSpotOnTune(bool on) { gSpotAllCallsLocally = on; }
void DigitalWindowMmvariHost::SetSpotLocalFrequency(double kHz) {
    // Chosen by the window's radio number, not its window number as in most of this host; any
    // radio number but 2 goes to entry window 1.
    if (EntryWindowServices* entry = m_window.RadioNr == 2 ? gEntryWindow2 : gEntryWindow1) entry->SetSpotLocalCallFreq(kHz);
}
