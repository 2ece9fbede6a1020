// The digital window with MMTTY as its engine: the MMTTY branch of the engine start, the AFC
// switch, and the window's answers to the MMTTY adapter (the window's side of MmttyHost).

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "core/error_handler.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/window/digital_window.h"
#include "digital/window/digital_window_engines.h"
#include "messages/globals.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "station/station.h"

using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// Window 1 gives a digital port MMTTY has just been freed from this long before MMTTY takes it.
constexpr int kMmttyJoinPortPauseMs = 3000;

// Settings are stored as text, so only the word "True", in any letter case, counts as on; "1" or
// "yes" reads as off. The fallback goes through the same comparison, so it has to be spelled as a
// word too.
bool MmttyJoinFlag(const QString& key, const char* fallback) {
    return GetSetting(key, QString::fromLatin1(fallback)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Gives nullptr both without a port manager and when the manager has no digital port for this
// window, so callers test the result before using it.
TovoPort* MmttyJoinDigitalPort(int windowNr) {
    TovoPortManager* ports = ThePortManager();
    return ports ? ports->DigitalPortForDigitalInterface(windowNr) : nullptr;
}

}  // namespace

// As a QObject child of the window it is deleted along with it and needs no delete of its own.
// Children go in the base destructor, after the window's own members, so nothing here may reach
// into m_window while being destroyed.
DigitalWindow::MmttyJoin::MmttyJoin(DigitalWindow& window) : QObject(&window), m_window(window) {}

// Called by ContinueMmttyBranch on each start, just before StartEngine, so a changed setting is
// picked up by the next start and not by a running engine.
void DigitalWindow::MmttyJoin::ReadStartSettings() {
    const bool two = m_window.WindowNr() == 2;
    m_keyingType = GetSetting(two ? QStringLiteral("MMTTY2Type") : QStringLiteral("MMTTY1Type"), QStringLiteral("AFSK"));
    m_giveHelp = MmttyJoinFlag(QStringLiteral("GiveMMTTYHelp"), "False");
    m_displayCaptionFreq = GetSetting(QStringLiteral("DisplayCaptionFreq"), QStringLiteral("Exact"));
}

void DigitalWindow::MmttyJoin::SetCaption(const QString& caption) { m_window.setWindowTitle(caption); }

// The window's RxComData takes its text by a reference it can write to, so it works on a copy and
// the adapter's string stays as it was.
void DigitalWindow::MmttyJoin::RxComData(const QString& text, int rxIndex) {
    QString piece = text;
    m_window.RxComData(piece, rxIndex);
}

// The window's cmdAbort serves as the receive button. A value other than Tx and Rx ends at
// FldigiLockCtrl, so a new MmttyButton value would colour that one unless it gets a case here.
void DigitalWindow::MmttyJoin::ColourButton(MmttyButton button, MmttyColour colour) {
    QPushButton* target = button == MmttyButton::Tx    ? m_window.cmdTx
                          : button == MmttyButton::Rx  ? m_window.cmdAbort
                                                       : m_window.FldigiLockCtrl;
    DigitalEngines::ColourButton(target, colour);
}

void DigitalWindow::MmttyJoin::SetAlignEnabled(bool enabled) { m_window.Alignbtn->setEnabled(enabled); }

void DigitalWindow::MmttyJoin::ClearTransmitBox() {
    // Reset before the clear, because clear() signals the text change at once and whatever listens
    // to it should already see the flag down.
    m_window.TXBufAlreadySent = false;
    m_window.rtfTx->clear();
}

void DigitalWindow::MmttyJoin::LoadRTTYini() { m_window.LoadRTTYini(); }

QString DigitalWindow::MmttyJoin::PortType() const { return m_window.PortType(); }

QString DigitalWindow::MmttyJoin::MmttyPath() const {
    // "Not Set" is no file, so for window 1 without a path ContinueMmttyBranch stops at its file
    // test and shows this text in the message.
    if (m_window.WindowNr() == 1) return GetSetting(QStringLiteral("MMTTY1 Path"), QStringLiteral("Not Set"));
    // Window 2 without a path of its own looks for MMTTY in the program's folder.
    return GetSetting(QStringLiteral("MMTTY2 Path"), QDir(Platform::DataFolder()).absoluteFilePath(QStringLiteral("MMTTY.exe")));
}

bool DigitalWindow::MmttyJoin::IsLoading() const { return m_window.IsLoadingNow(); }
bool DigitalWindow::MmttyJoin::IsUnloading() const { return m_window.IsUnloadingNow(); }
bool DigitalWindow::MmttyJoin::IsAborted() const { return m_window.m_abortRequested; }
void DigitalWindow::MmttyJoin::SetIsAborted(bool on) { m_window.m_abortRequested = on; }
void DigitalWindow::MmttyJoin::SetIsTransmitting(bool on) { m_window.m_isWindowTransmitting = on; }
void DigitalWindow::MmttyJoin::SetIsStopRequested(bool on) { m_window.m_xmitStopRequested = on; }
bool DigitalWindow::MmttyJoin::IsAutoTRXUpdate() const { return m_window.AutoOffset(); }
bool DigitalWindow::MmttyJoin::IsSfcEnabled() const { return m_window.SFCEnabled(); }
QString DigitalWindow::MmttyJoin::SfcFrequencyText() const { return m_window.SFCOffsetText(); }
// This flag and gDigitalTransmitting are shared by both digital windows; only the send guard below
// is kept per window.
void DigitalWindow::MmttyJoin::SetDigitalXmitOn(bool on) { gDigitalXmitOn = on; }
void DigitalWindow::MmttyJoin::SetDigitalTransmitting(bool on) { gDigitalTransmitting = on; }
void DigitalWindow::MmttyJoin::SetSendGuard(bool on) { (m_window.WindowNr() == 2 ? gSendGuard2 : gSendGuard1) = on; }

RadioInterface* DigitalWindow::MmttyJoin::WindowRadio() { return m_window.DIRadio().get(); }

// A plain pointer that does not keep the radio alive: use it at once and do not store it. It is
// nullptr while there is no station.
RadioInterface* DigitalWindow::MmttyJoin::ActiveRadio() { return gStation ? gStation->ActiveRadio().get() : nullptr; }

void DigitalWindow::MmttyJoin::StationSetXmit(bool transmitting, const QString& caption) {
    if (Station* s = gStation) s->SetXmit(transmitting, caption);
}

// What counts is that a station number exists, not which one it is.
bool DigitalWindow::MmttyJoin::IsMultiComputer() const { return RunningNetworkStationNr().has_value(); }

void DigitalWindow::MmttyJoin::SetDotColors(int entryWindowNr) {
    if (EntryWindowServices* entry = entryWindowNr == 2 ? gEntryWindow2 : gEntryWindow1) entry->SetDotColors(false);
}

void DigitalWindow::MmttyJoin::RefocusEntryWindow() { CommonWithVemb::RefocusEntryWindow(); }

void DigitalWindow::MmttyJoin::CloseDigitalPort() {
    if (TovoPort* port = MmttyJoinDigitalPort(m_window.WindowNr())) port->ClosePort();
}

void DigitalWindow::MmttyJoin::EnableTimer2() { m_window.Timer2->start(); }
// The window's own radio number is filled in here; the MMVARI host's EndStepF takes it from its
// caller instead.
void DigitalWindow::MmttyJoin::EndStepF() { m_window.EndStepF(m_window.RadioNr); }
void DigitalWindow::MmttyJoin::EndStepM() { m_window.EndStepM(); }
void DigitalWindow::MmttyJoin::EndStepR(int dotWindowNr, int timerWindowNr) { m_window.EndStepR(dotWindowNr, timerWindowNr); }
bool DigitalWindow::MmttyJoin::IsDuelingHandOverDue() { return m_window.IsDuelingHandOverDue(); }
void DigitalWindow::MmttyJoin::EndStepD() { m_window.EndStepD(); }
void DigitalWindow::MmttyJoin::EndStepN() { m_window.EndStepN(); }

// ================================================================ the window's operations

void DigitalWindow::InitMmttyBranch() {
    TovoLoggerCommon::TraceStart(m_twin.formName + QStringLiteral(" MMTTY Setup"), TovoLoggerCommon::kTraceDigital);
    // The join is made once and kept for later starts. The adapter holds a reference to it, so it
    // must exist first.
    if (!m_mmttyJoin) m_mmttyJoin = new MmttyJoin(*this);
    if (!Mmtty) Mmtty = new MmttyAdapter(m_twin.n, *m_mmttyJoin, this);
    // Without an MMTTY the adapter has said so on the status line: the window keeps no engine
    // and nothing tries again, but still reads its RTTY-side settings to show its text.
    if (!Mmtty->AcquireEngine()) {
        delete Mmtty;
        Mmtty = nullptr;
        MMTTYLoaded = 0;
        InterfaceType.clear();
        LoadRTTYini();
        return;
    }
    Mmtty->Control()->SetKeyingPort(QString());
    if (TovoPort* port = MmttyJoinDigitalPort(m_twin.n)) {
        port->ClosePort();
        // Only window 1 waits after freeing the port; window 2 goes straight on, and so does
        // window 1 when it has no digital port.
        if (m_twin.n == 1) {
            // Much can happen during the pause. The QPointer turns null if the adapter is deleted,
            // the comparison with Mmtty catches one that has been replaced, and m_unloaded stops a
            // start in a closed window. With the window as context the timer does not fire after
            // its destruction.
            QPointer<MmttyAdapter> adapter = Mmtty;
            QTimer::singleShot(kMmttyJoinPortPauseMs, this, [this, adapter] {
                if (adapter && adapter == Mmtty && !m_unloaded) ContinueMmttyBranch();
            });
            // Without this return the branch would run twice, now and after the pause. Callers get
            // control back before MMTTY runs, so they can't take MMTTYLoaded as set yet.
            return;
        }
    }
    ContinueMmttyBranch();
}

// Second half of the start, reached directly or from the timer. The loaded flag, InterfaceType and
// the last used engine are set only after StartEngine succeeds, so a missing program or a failed
// start is not remembered as the engine in use.
void DigitalWindow::ContinueMmttyBranch() {
    const QString path = m_mmttyJoin->MmttyPath();
    // isFile() also turns down a folder, so the path must name the program itself.
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("MMTTY could not be found in this path: ") + path);
        return;
    }
    m_mmttyJoin->ReadStartSettings();
    const QString line = MmttyAdapter::CommandLine(path, GetSetting(QStringLiteral("MMTTY Window Size"), QStringLiteral("Normal")),
                                                   MmttyJoinFlag(QStringLiteral("MMTTY On Top"), "True"));
    if (!Mmtty->StartEngine(line)) return;
    MMTTYLoaded = 1;
    InterfaceType = QStringLiteral("MMTTY");
    SaveSetting(m_twin.lastUsedKey, InterfaceType);
    TovoLoggerCommon::TraceEnd(m_twin.formName + QStringLiteral(" MMTTY Setup"), TovoLoggerCommon::kTraceDigital);
    CommonWithVemb::RefocusEntryWindow();
}

// Works with no adapter or control present. The adapter itself stays, and InterfaceType keeps its
// value, so a caller that switches engines has to see to both.
void DigitalWindow::DisconnectMMTTY() {
    if (Mmtty && Mmtty->Control()) {
        Mmtty->Control()->SetKeyingPort(QString());
        Mmtty->Control()->SetConnected(false);
    }
    MMTTYLoaded = 0;
}

