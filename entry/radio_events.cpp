// The entry window's reaction to its radio: every frequency, mode or split report runs
// RadioInterrupt, which keeps the caption, the split label, Run/S&P and the unlogged call in
// step with the radio. Also the poll ticks of the two radios, the receive-frequency reset
// after a contact, and the station's PTT and VFO-swap events.

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "network/globals.h"
#include "network/multi_station.h"
#include "network/packet_spot_manager.h"
#include "radio/radio_interface.h"
#include "messages/digital_sending.h"

using CommonWithVemb::GetSetting;

namespace {

bool RadioEventsIsOn(const QString& key, const char* fallback) {
    return GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QLatin1String("TRUE");
}

double Band(double kHz) { return TovoLoggerCommon::BandFromFreq(kHz); }

// The window's property that holds where the radio was last judged (contest, band, mode).
const char* const kJudgedPlace = "BandAndModeJudged";

// A band or mode the contest does not count is told as soon as the radio is there, before a
// call is typed (and again when such a contact is logged); a band and mode that count take
// that warning away. Each place is judged once, so the warning does not come back over the
// country of a call typed since.
void TellWhetherCounted(EntryWindow& window, int radioNr, double kHz, const QString& mode) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    if (!contest || kHz <= 0) return;
    const QLabel* status = window.StatusPanels[0];
    const bool warned = status && status->text().endsWith(QLatin1String(" not in this contest: 0 points"));
    // Only the window the operator logs from speaks: a second window never used says nothing
    // about its radio's band. Its warning of an earlier turn goes when its radio leaves the place.
    if (gStation->FocusWindowNr() != radioNr) {
        if (warned && contest->NotCounted(kHz, mode).isEmpty())
            TovoLoggerCommon::StatusBarMessage(QString(), false, false, radioNr);
        return;
    }
    const QString place = contest->name() + QLatin1Char('|') +
                          QString::number(TovoLoggerCommon::BandIndexFromFreq(kHz)) + QLatin1Char('|') + mode;
    if (window.property(kJudgedPlace).toString() == place) return;
    window.setProperty(kJudgedPlace, place);
    const QString notCounted = contest->NotCounted(kHz, mode);
    if (!notCounted.isEmpty())
        TovoLoggerCommon::StatusBarMessage(notCounted, true, false, radioNr);
    else if (warned)
        TovoLoggerCommon::StatusBarMessage(QString(), false, false, radioNr);
}

}  // namespace

void EntryWindow::ConnectRadioEvents() {
    for (const auto& c : m_radioConnections) disconnect(c);
    m_radioConnections.clear();
    if (!stn) return;
    // Both windows hear both radios; only the window of the radio that reported does the work.
    for (const auto& radio : {stn->leftradio(), stn->rightradio()}) {
        if (!radio) continue;
        RadioInterface* r = radio.get();
        m_radioConnections << connect(r, &RadioInterface::RadioInterrupt, this, [this, r] {
            if (r->RadioNr() == m_radioNr) RadioInterrupt();
        });
        m_radioConnections << connect(r, &RadioInterface::ModeChange, this, [this, r] {
            if (ActiveRadio && r == ActiveRadio.get()) ActiveRadio_ModeChange();
        });
        m_radioConnections << connect(r, &RadioInterface::DigitalXmitStopped, this, [this, r] {
            if (ActiveRadio && r == ActiveRadio.get()) ActiveRadio_DigitalXmitStopped();
        });
    }
    m_radioConnections << connect(stn, &Station::PTTEvent, this, &EntryWindow::stn_PTTEvent);
    m_radioConnections << connect(stn, &Station::VFOFreqsSwapped, this, &EntryWindow::stn_VFOFreqsSwapped);
    m_radioConnections << connect(stn, &Station::SpotSelected, this, &EntryWindow::stn_SpotSelected);
    m_radioConnections << connect(stn, &Station::SpotsRefreshed, this, &EntryWindow::stn_SpotsRefreshed);
}

void EntryWindow::ReplaceFreshContact() { m_freshContact = std::make_shared<Contact>(); }

void EntryWindow::RadioTimer_Timer(int radioNr) {
    QTimer* timer = radioNr == 2 ? Radio2Timer : Radio1Timer;
    const auto radio = stn ? stn->RadioFor(radioNr) : nullptr;
    if (!timer || !radio) return;
    timer->stop();
    // The timer runs again even when the poll fails; the failure is reported after.
    std::exception_ptr failure;
    try {
        radio->TimerPop();
    } catch (...) {
        failure = std::current_exception();
    }
    timer->start();
    if (failure)
        CommonWithVemb::ErrorHandler(kEntryWindowName, radioNr == 2 ? QStringLiteral("Radio2Timer_Timer")
                                                                    : QStringLiteral("Radio1Timer_Timer"),
                                     QString(), failure);
}

void EntryWindow::RadioInterrupt() {
    CommonWithVemb::Guard(kEntryWindowName, "RadioInterrupt", [&] {
        const auto r = WindowRadio();
        if (!r || !stn) return;
        const double tx = r->TXFreq();
        const double rx = r->Frequency();
        if (GrabClearFreq == 0) GrabClearFreq = tx;

        // Serial numbers per band start again on each band.
        const auto contest = stn->CurrentContest();
        if (contest && contest->IsQsoNumbersByBand() && Band(rx) != Band(LastTXFreq)) {
            if (gEntryWindowHooks.ResetQSONrs) gEntryWindowHooks.ResetQSONrs(true);
        }

        const QString caption = RadioCaption();
        if (windowTitle() != caption) setWindowTitle(caption);

        if (gSO2R && !r->IsVFOA()) {
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Receiving on VFO B not recommended with SO2R"), true,
                                               false, m_radioNr);
            IsVFOBWarningShown = true;
        } else if (IsVFOBWarningShown) {
            TovoLoggerCommon::StatusBarMessage(QString(), false, false, m_radioNr);
            IsVFOBWarningShown = false;
        }

        // A change of split shows at the second report of it: one report may be a VFO still
        // being switched.
        if (!r->IsNoRadio()) {
            const bool split = r->IsSplit();
            if (split == m_lastSplit) {
                const auto contact = stn->ContactFor(m_radioNr);
                if (split && contact) contact->SetXmitFrequency(r->SplitFrequency());
                lbl_Split->setVisible(split);
            }
            m_lastSplit = split;
        }

        CWSpeed->setText(QString::number(r->CWSpeed()));
        SetRunBox();
        const bool cw = r->Mode().startsWith(QLatin1String("CW")) && Top(BearingInfo) > Top(CWSpeed) + HeightOf(CWSpeed);
        CWSpeed->setVisible(cw);
        CWUpDown1->setVisible(cw);
        CWSpeedLabel->setVisible(cw);

        if (std::abs(tx - LastTXFreq) > 2) LastChangedRadioFreq = LastTXFreq;
        if (tx != LastTXFreq) ShowEsmHint();

        const QString call = CallSign->text();
        const QString framed = CallFrameCall();
        const bool editing = gQuickEditRadioNr == m_radioNr;
        const auto contact = stn->ContactFor(m_radioNr);
        // QSY within the band with a dupe in the window.
        if (tx != LastTXFreq && call != framed && Band(tx) == Band(LastTXFreq) && !editing) {
            ReplaceFreshContact();
            if (!lbl_Dupe->isHidden()) {
                if (contact) UpdateSpotTable(call, contact->Freq(), contact->XmitFrequency(), contact.get());
                if (lbl_Split->isHidden()) WipeWindowForQSY();
            }
        }

        const auto active = ActiveRadio ? ActiveRadio : r;
        const auto second = SecondRadio;
        auto onCallFreq = [&](bool withSecond) {
            return TovoLoggerCommon::IsOnFrequency(active->Frequency(), SpotLocalCallFreq) ||
                   (withSecond && second && TovoLoggerCommon::IsOnFrequency(second->Frequency(), SpotLocalCallFreq)) ||
                   TovoLoggerCommon::IsOnFrequency(active->TXFreq(), SpotLocalCallFreq);
        };
        const QString typed = CallSign->text();
        const bool candidate = typed.size() > 2 && typed != CallFrameCall() && !VB::IsNumeric(typed) && !IsRunning();
        // S&P with a call that cannot be worked here: spotted and wiped once the radio moves.
        if (candidate && !onCallFreq(true) && Band(LastChangedRadioFreq) == Band(tx) && contact &&
            !contact->IsWorkable() && !editing) {
            UpdateSpotTable(typed, contact->Freq(), contact->XmitFrequency(), contact.get());
            WipeWindowForQSY();
            ReplaceFreshContact();
        }
        if (LastChangedRadioFreq == 0) LastChangedRadioFreq = tx;

        // The QSY wipe option: the unlogged call goes when the radio leaves its frequency.
        const QString typedNow = CallSign->text();
        if (typedNow.size() > 2 && typedNow != CallFrameCall() && !VB::IsNumeric(typedNow) && !IsRunning() &&
            !editing && gSpotAllCallsLocally && r->isRX()) {
            if (!onCallFreq(!gSO1V)) WipeOnQSY();
            ReplaceFreshContact();
        }

        // Networked: the active radio's frequency for the other computers.
        if (gMultiOpMode && gMultiOpManager && r->IsActive() && active->Frequency() != gLastNetworkFreq) {
            gLastNetworkFreq = active->Frequency();
            gMultiOpManager->SendFreq(gLastNetworkFreq);
            if (MultiStation* mine = gMultiOpManager->StationForStationNr(gMultiOpManager->MyStationNr()))
                mine->SetFreq(gLastNetworkFreq);
        }

        if (!RadioEventsIsOn(QStringLiteral("AutoTRXOfsetUpdate1"), "False") && !RadioEventsIsOn(QStringLiteral("AutoTRXOfsetUpdate2"), "False") &&
            std::abs(tx - LastTXFreq) > 0.02) {
            if (auto* focus = dynamic_cast<EntryWindow*>(stn->FocusWindow())) focus->raise();
        }

        if (TovoLoggerCommon::IsDigitalWindowLoaded() && RadioEventsIsOn(QStringLiteral("ClearGrabWindowonQSYALWAYS"), "False") &&
            TovoLoggerCommon::IsOffFrequency(tx, GrabClearFreq)) {
            if (gDigitalLogger) gDigitalLogger->RouteClearGrabList(stn->FocusWindowNr());
            GrabClearFreq = tx;
        }

        const auto radio1 = stn->RadioFor(1), radio2 = stn->RadioFor(2);
        if (mnu_DuelingCQs[0] && mnu_DuelingCQs[0]->isChecked() && radio1 && radio2) {
            const bool oneActive = radio1->IsActive();
            // A radio with no earlier reading has not been tuned: its first reading is no move.
            const auto moved = [](const auto& radio, double last) {
                return last > 0 && std::abs(radio->Frequency() - last) > 0.2;
            };
            if (oneActive ? moved(radio2, LastRadio2Freq) : moved(radio1, LastRadio1Freq))
                EntryMenus::Click(*this, QStringLiteral("mnu_DuelingCQs"), 0);
        }

        if (gARFF && stn->AreBothCallsBlank() && QDateTime::currentMSecsSinceEpoch() > gARFFNotBefore &&
            std::abs(rx - LastRxFreq) > 0.02) {
            const auto other = stn->ContactFor(m_radioNr == 2 ? 1 : 2);
            auto* own = dynamic_cast<EntryWindow*>(stn->EntryWindowFor(m_radioNr));
            if ((!other || other->CallSign().isEmpty()) && own && own->isEnabled() && own->isVisible())
                own->CallSign->setFocus();
        }

        LastTXFreq = tx;
        LastRxFreq = rx;
        LoadButtons(false, false, true);
        NoteRadioFrequencies();
        TellWhetherCounted(*this, m_radioNr, tx, gMode ? gMode->ContactMode(m_radioNr, tx) : r->Mode());
    });
}

QString EntryWindow::NotCountedHere() const {
    const auto r = WindowRadio();
    const auto contest = stn ? stn->CurrentContest() : nullptr;
    if (!r || !contest || stn->FocusWindowNr() != m_radioNr) return QString();
    const double tx = r->TXFreq();
    if (tx <= 0) return QString();
    return contest->NotCounted(tx, gMode ? gMode->ContactMode(m_radioNr, tx) : r->Mode());
}

void EntryWindow::NoteRadioFrequencies() {
    const auto radio1 = stn ? stn->RadioFor(1) : nullptr;
    const auto radio2 = stn ? stn->RadioFor(2) : nullptr;
    LastRadio1Freq = radio1 ? radio1->Frequency() : 0;
    LastRadio2Freq = radio2 ? radio2->Frequency() : 0;
}

void EntryWindow::ActiveRadio_ModeChange() {
    CommonWithVemb::Guard(kEntryWindowName, "ActiveRadio_ModeChange", [&] {
        const auto r = WindowRadio();
        if (!r) return;
        const bool cw = r->Mode().startsWith(QLatin1String("CW")) && Top(BearingInfo) > Top(CWSpeed) + HeightOf(CWSpeed);
        CWSpeed->setVisible(cw);
        CWUpDown1->setVisible(cw);
        CWSpeedLabel->setVisible(cw);
        const QString mode = gMode ? gMode->ContactMode(m_radioNr, r->TXFreq()) : r->Mode();
        if (mode != m_lastContactMode) {
            m_lastContactMode = mode;
            LoadButtons(false, true, false);
        }
        TellWhetherCounted(*this, m_radioNr, r->TXFreq(), mode);
    });
}

void EntryWindow::WipeOnQSY() {
    const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
    if (!contact) return;
    const QString call = contact->CallSign();
    contact->SpotContact(false);
    const auto contest = stn->CurrentContest();
    if (contest && !contest->QsoErrorString(m_radioNr).isEmpty()) {
        WipeWindowForQSY();
    } else {
        WipeWindowForQSY();
        TovoLoggerCommon::StatusBarMessage(call + QStringLiteral(" was NOT logged!"), true, false,
                                           stn->FocusWindowNr());
        if (contest && (contest->name() == QLatin1String("ANARTSRTTY") || contest->name() == QLatin1String("BARTGSRTTY")))
            if (gEntryRadioTargets.ClearExchangeTime) gEntryRadioTargets.ClearExchangeTime();
    }
    if (RadioEventsIsOn(QStringLiteral("ClearGrabWindowonQSY"), "False") && TovoLoggerCommon::IsDigitalWindowLoaded() &&
        gDigitalLogger)
        gDigitalLogger->RouteClearGrabList(stn->FocusWindowNr());
}

void EntryWindow::WipeWindowForQSY() {
    mnu_EditWipe_Click();
}

void EntryWindow::ResetRxFreqAfterLog() {
    QAction* item = MenuItem(QStringLiteral("mnu_ConfigResetRx"));
    const auto focus = stn ? stn->FocusRadio() : nullptr;
    const auto r = WindowRadio();
    if (!IsRunning() || !item || !item->isChecked() || !focus || !focus->IsSplit() || !r) return;
    double kHz;
    if (ActiveRadio && ActiveRadio->IsNoPollRadio()) {
        r->SetResetRxFreq(true);
        kHz = r->SplitFrequency();
    } else {
        r->SetFrequency(r->SplitFrequency(), false, true, false, true);
        kHz = r->Frequency();
    }
    AddCQFrequencySpot(kHz, r->SplitFrequency(), QStringLiteral("Self Spotted"));
    if (CallFrame->title().isEmpty()) SetCallFrameCall(QStringLiteral("CQ-Frequency"));
}

void EntryWindow::stn_PTTEvent() {
    CommonWithVemb::Guard(kEntryWindowName, "stn_PTTEvent", [&] {
        if (gSending) gSending->StopSending(false);
        CommonWithVemb::RefocusEntryWindow();
    });
}

void EntryWindow::stn_VFOFreqsSwapped() {
    const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr;
    if (contact && gEntryRadioTargets.ShowContact) gEntryRadioTargets.ShowContact(*this, *contact);
    if (CallSign->text().isEmpty() && CallSign->isVisible() && CallSign->isEnabled()) CallSign->setFocus();
}
