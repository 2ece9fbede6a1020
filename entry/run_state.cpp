// Run and S&P: each entry window either calls CQ on its own frequency (Running) or answers
// other stations. The run frequency of each band is the "CQ-Frequency" pseudo spot in the
// spot store; a window goes Running when its radio is on it and back to S&P when it leaves,
// unless the operator has switched that off.

#include <QTableView>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "windows/log_window.h"
#include "network/globals.h"
#include "network/multi_station.h"
#include "network/packet.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "timer-library/tovo_logger_timer.h"
#include "windows/band_map.h"

namespace {

// Used both as the call of the pseudo spot and as the caption of the call frame, so the caption
// tests below depend on this exact text.
const QString kCQ = QStringLiteral("CQ-Frequency");
// The value in the note has blue first and red last, so FFFFC0 there is red C0, green FF, blue FF
// here.
const QColor kEditingBack(0xC0, 0xFF, 0xFF);  // &HFFFFC0

// The S&P field colour: that of the log window's dupe grid.
QColor SearchAndPounceBack() {
    // Without a loaded log window, or before it has its dupe grid, a fixed light yellow is used.
    if (LogWindow::Log* log = LogWindow::LoadedInstance())
        if (log->grd_Dupes) return log->grd_Dupes->palette().color(QPalette::Base);
    return QColor(0xFF, 0xFF, 0xE0);
}

QString UtcStamp() { return CW::UtcNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A click on the run label on the green dot.
class RunLabelClick : public QObject {
public:
    // The label is the parent, so the filter goes when the label does. The object name is what
    // ConnectRunLabel searches for.
    RunLabelClick(EntryWindow* w) : QObject(w->RunLabel), m_window(w) { setObjectName(QStringLiteral("RunLabelClick")); }

protected:
    // Returning false lets the label handle the event as well. The release of any mouse button
    // counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) m_window->RunLabel_Click();
        return false;
    }

private:
    EntryWindow* m_window;
};

}  // namespace

void EntryWindow::ConnectRunLabel() {
    // A second call finds the first filter by name and stops; two filters would toggle the run box
    // twice per click and so undo it.
    if (RunLabel->findChild<QObject*>(QStringLiteral("RunLabelClick"))) return;
    RunLabel->installEventFilter(new RunLabelClick(this));
}

// A window whose box does not exist yet counts as S&P.
bool EntryWindow::IsRunning() const { return RunBox && RunBox->isChecked(); }

// Sets colours and caption together. A changed caption calls RunLabel_Change by hand, which can
// lead back through RunBox_Click to this method, so m_lastRunLabel must be kept up to date to stop
// the circle.
void EntryWindow::SetRunStateLook(bool running) {
    EntryFields::SetTextColor(RunBox, running ? gColorBlue : gColorBlack);
    SetFieldBackColor(running ? QColor(Qt::white) : SearchAndPounceBack());
    const QString label = running ? QStringLiteral("Ru") : QStringLiteral("SP");
    if (RunLabel->text() != label) {
        RunLabel->setText(label);
        RunLabel_Change();
    }
}

// The digital windows follow a change between Run and S&P, through the focused entry window.
void EntryWindow::DigitalRunboxChangeOnFocus() {
    if (!TovoLoggerCommon::IsDigitalWindowLoaded()) return;
    Station* s = gStation;
    // Without a station or a focused window, this window takes the change itself.
    EntryWindowServices* focus = s ? s->EntryWindowFor(s->FocusWindowNr()) : nullptr;
    if (auto* entry = dynamic_cast<EntryWindow*>(focus ? focus : this)) entry->DigitalRunboxChange();
}

// ClearCQFrequency comes last because it reads the box and does nothing while the window is
// Running.
void EntryWindow::RunBox_MouseUp() {
    DigitalRunboxChangeOnFocus();
    RunBox_Click();
    ClearCQFrequency();
}

void EntryWindow::RunLabel_Click() {
    RunBox->setChecked(!RunBox->isChecked());
    RunBox_MouseUpx();
    ClearCQFrequency();
}

void EntryWindow::RunLabel_Change() {
    // A second change to the same caption does not run the click again: the chain ends.
    if (RunLabel->text() == m_lastRunLabel) return;
    // Stored before RunBox_Click, so that a repeated change to this caption returns at the test
    // above.
    m_lastRunLabel = RunLabel->text();
    DigitalRunboxChangeOnFocus();
    RunBox_Click();
}

void EntryWindow::RunBox_Click() {
    CommonWithVemb::Guard(kEntryWindowName, "RunBox_Click", [&] {
        m_lastRunLabel = RunLabel->text();
        // Returns the cursor to the last text field, but only in the window whose radio has the
        // focus; otherwise a change on the other radio would pull the cursor away from the
        // operator.
        if (stn && stn->FocusWindowNr() == m_radioNr && LastControl && LastControl->isVisible() &&
            LastControl->isEnabled() && qobject_cast<QLineEdit*>(LastControl))
            LastControl->setFocus();
        RunBox_MouseUpx();
        LoadButtons(false, false, false);
        const bool running = IsRunning();
        if (!running && CallFrame->title() == kCQ) SetCallFrameCall(QString());
        // Set to the caption that SetRunStateLook is about to write. The RunLabel_Change it
        // triggers then sees no difference and does not start this method again.
        m_lastRunLabel = running ? QStringLiteral("Ru") : QStringLiteral("SP");
        SetRunStateLook(running);
        // Must follow SetRunStateLook, which has just painted the fields in the Run or S&P colour.
        if (gQuickEditRadioNr == m_radioNr) SetFieldBackColor(kEditingBack);
        const auto r = WindowRadio();
        if (gMultiOpMode && gMultiOpManager && running && r) {
            // Other stations are told the transmit frequency, which under split differs from the
            // one listened on.
            gMultiOpManager->SetMyCQFrequency(r->TXFreq());
            gMultiOpManager->SendCQFreq(r->TXFreq());
        }
        if (gTovoInterface && gTovoInterface->IsBroadcastRadio() && r) r->BroadcastInfo(false);
    });
}

void EntryWindow::AddCQFrequencySpot(double rxKHz, double txKHz, const QString& comment) {
    QString stamp = UtcStamp();
    Packet::AddRow(kCQ, stamp, rxKHz, comment, txKHz, stn ? stn->MyCall() : QString(), true, true, nullptr);
}

// Brings call frame and pseudo spot in line with the box. S&P empties the frame, whatever call it
// held; Running adds a spot if the band has none or its spot lies on another frequency.
void EntryWindow::RunBox_MouseUpx() {
    const auto r = WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!r) return;
    const auto pseudo = spots ? spots->FindspotOnThisBand(kCQ, r->Frequency()) : nullptr;
    if (!IsRunning()) {
        SetCallFrameCall(QString());
    } else if (CallFrame->title() != kCQ) {
        if (!pseudo || !TovoLoggerCommon::IsOnFrequency(pseudo->Freq(), r->Frequency())) {
            SetCallFrameCall(kCQ);
            // The transmit frequency is stored with the spot in any case, but the comment names it
            // only under split: 14210 gives " QSX 14210.0".
            const double tx = r->SplitFrequency();
            const QString comment = r->IsSplit() ? QStringLiteral(" QSX ") + QString::number(tx, 'f', 1) : QString();
            AddCQFrequencySpot(r->Frequency(), tx, comment);
        }
    }
    BandMaps::ScheduleAll();
}

// Follows the radio's frequency: on the run frequency the window goes Running, off it back to S&P.
// With the automatic toggle off, only the repeat letter and the quick-edit colour are refreshed.
void EntryWindow::SetRunBox() {
    CommonWithVemb::Guard(kEntryWindowName, "SetRunBox", [&] {
        const auto r = WindowRadio();
        PacketSpotManager* spots = PacketSpotManager::Current();
        if (!r) return;
        if (!gIsRunSPAutoToggleOff) {
            const bool onRunFrequency = spots && spots->IsCQFrequency(r->Frequency());
            const bool dontRunCQ = mnu_ConfigDoNotRunCq && mnu_ConfigDoNotRunCq->isChecked();
            if (onRunFrequency) {
                // The menu choice against running on the CQ frequency gives way while the Alt+Q
                // flag is set.
                if (!dontRunCQ || IsAltQPressed) {
                    if (IsAltQPressed) {
                        // The flag lasts for several passes rather than one. From a count of 0,
                        // three passes raise it to 3, and the fourth clears the flag, still goes
                        // Running and leaves the count at 1.
                        if (m_altQCount > 2) {
                            IsAltQPressed = false;
                            m_altQCount = 0;
                        }
                        ++m_altQCount;
                    }
                    if (!RunBox->isChecked()) RunBox->setChecked(true);
                    SetRunStateLook(true);
                    const double cq = spots->CQFrequencyFor(r->TXFreq());
                    if (gMultiOpMode && gMultiOpManager && cq > 0) gMultiOpManager->SetMyCQFrequency(cq);
                }
            } else if (!(mnu_ConfigDontAutoSP && mnu_ConfigDontAutoSP->isChecked())) {
                RunBox->setChecked(false);
                // Only the CQ caption is removed, so a call sign shown there survives the change
                // to S&P.
                if (CallFrame->title() == kCQ) SetCallFrameCall(QString());
                SetRunStateLook(false);
                // Stops the repeat timer, so that a repeated CQ does not go out on a frequency the
                // operator has just tuned to.
                if (RepeatTimer) RepeatTimer->SetEnabled(false);
                RepeatMode->hide();
            }
        }
        // The dueling CQ choice wins over plain repeat when both are on.
        if (mnu_DuelingCQs[0] && mnu_DuelingCQs[0]->isChecked())
            RepeatMode->setText(QStringLiteral("D"));
        else if (gCQRepeat)
            RepeatMode->setText(QStringLiteral("R"));
        else
            RepeatMode->setText(QString());
        if (gQuickEditRadioNr == m_radioNr) SetFieldBackColor(kEditingBack);
    });
}

void EntryWindow::ClearCQFrequency() {
    // Callers may call this after any toggle, since a Running window keeps its spot.
    if (IsRunning()) return;
    const auto r = WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!r || !spots) return;
    const auto pseudo = spots->FindspotOnThisBand(kCQ, r->Frequency());
    if (!pseudo) return;
    // The spot is deleted only if the radio still transmits on its frequency. After tuning away on
    // the same band it stays, so the operator can return to it.
    if (TovoLoggerCommon::IsOnFrequency(pseudo->TXFreq(), r->SplitFrequency()))
        spots->DeleteSpot(pseudo->CallSign(), pseudo->Freq());
    if (gMultiOpMode && gMultiOpManager) {
        // The 0 goes out even when the spot above was kept, because this station is no longer
        // calling CQ.
        gMultiOpManager->SetMyCQFrequency(0);
        gMultiOpManager->SendCQFreq(0);
    }
}
