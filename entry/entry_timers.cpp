// The entry windows' periodic work: the one-second clock (window 1's tick runs window 2's),
// the fast scheduler tick, the CPU-load watch that sheds spots, spot ageing, and the one-shot
// tick that brings serial events of the keying program's ports onto this thread.
//
// The guards read the station's millisecond clock and the ticks read CW::UtcNow, so both
// can be driven by a test.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "contest/contest_instance.h"
#include "core/day_number.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/scheduler.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_network.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "entry/so2r_modes.h"
#include "logdb/contact.h"
#include "network/globals.h"
#include "network/multi_op_manager.h"
#include "network/multi_station.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/telnet_interface.h"
#include "platform/comm_port.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "timer-library/tovo_logger_timer.h"

namespace {

qint64 NowMs(Station* stn) { return stn ? stn->Milliseconds() : CW::Milliseconds(); }

// "hh:mm:ss" of a span in whole seconds.
QString Elapsed(qint64 seconds) {
    if (seconds < 0) seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

EntryWindow* Window(EntryWindowServices* w) { return dynamic_cast<EntryWindow*>(w); }

// Spots are shed and, when the limit was raised by hand, the operator is told how many.
void ShedSpots(EntryWindow& w, PacketSpotManager& spots, const QString& tail) {
    if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->EliminateDupeSkimmerSpots();
    const int before = spots.count();
    spots.RemoveOldSpots();
    if (w.CPULoadLimit != 10100)
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Removed %1 spots of %2").arg(before - spots.count()).arg(before) +
                                               tail,
                                           false, false, w.RadioNr());
}

}  // namespace

QString EntryWindow::RadioCaption() const {
    const auto r = WindowRadio();
    if (!r) return windowTitle();
    QString caption = r->FullDescription();
    // A digital mode is logged under its own name while the radio runs USB or LSB (or its RTTY
    // mode), and a forced mode whatever the radio runs: the caption shows the mode that is
    // logged, and the radio's mode it runs on.
    if (gMode && !r->Mode().isEmpty()) {
        const QString logged = gMode->ContactMode(m_radioNr, -1);
        const bool digital = logged == QLatin1String("RTTY") || TovoLoggerCommon::IsSoundCardDigitalMode(logged);
        const bool otherKind = TovoLoggerCommon::ModeKind(logged) != TovoLoggerCommon::ModeKind(r->Mode());
        const QString radioMode = QLatin1Char(' ') + r->Mode() + QLatin1Char(' ');
        const qsizetype at = caption.indexOf(radioMode);
        if ((digital || otherKind) && !logged.isEmpty() && logged != r->Mode() && at >= 0)
            caption.replace(at, radioMode.size(), QLatin1Char(' ') + logged + QStringLiteral(" on ") + r->Mode() + QLatin1Char(' '));
    }
    const auto instance = stn ? stn->CurrentContestInstance() : nullptr;
    if (instance && instance->IsRoverMode()) {
        if (!gCountyLine.isEmpty())
            caption += QStringLiteral("   County Line: ") + gCountyLine;
        else
            caption += QStringLiteral("   Rover QTH: ") + stn->RoverQTH();
    }
    return caption;
}

void EntryWindow::GMTTimer_Timer() {
    CommonWithVemb::Guard(kEntryWindowName, "GMTTimer_Timer", [&] {
        if (!stn) stn = gStation;
        const qint64 now = NowMs(stn);
        if (HasClockTicked && now - LastClockTick < 700) return;
        HasClockTicked = true;
        LastClockTick = now;

        if (QAction* repeat = MenuItem(QStringLiteral("mnu_ConfigCQRepeat"))) repeat->setChecked(gCQRepeat);
        if (mnu_DuelingCQs[0]) mnu_DuelingCQs[0]->setChecked(gDuelingCQs);
        if (gQuickEditRadioNr != m_radioNr && gQTCState != QLatin1String("RQTC") && gQTCState != QLatin1String("SQTC"))
            ShowSentNr();

        const auto r = WindowRadio();
        // The caption follows the radio and the mode to be logged (a modem picked in fldigi).
        if (r && (r->IsNoRadio() || RadioCaption() != LastRadioCaption)) {
            LastRadioCaption = RadioCaption();
            const QString caption = LastRadioCaption;
            if (windowTitle() != caption) setWindowTitle(caption);
        }
        // A radio worked by hand raises no events of its own: the clock stands in for them.
        if (r && r->IsNoRadio() && stn) {
            if (stn->ActiveRadio() == r) {
                RadioInterrupt();
            } else {
                SetRunBox();
                LoadButtons(false, false, false);
            }
        }

        if (m_radioNr == 1) {
            if (stn) stn->RaiseGMTTimer();
            if (EntryWindow* second = Window(gEntryWindow2); second && second != this) second->GMTTimer_Timer();
            if (EntryNetwork* net = EntryNetwork::First()) net->PollNetworkSockets();
        }
        ShowBeacon(0);

        // Sending waits while the other station transmits; its end releases this window.
        EntryNetwork::ResumeAfterOtherStation(*this);
        if (ResetDupesTime != 2.0) CheckTourStart();

        const auto& last = gLastLoggedContact[m_radioNr == 2 ? 2 : 1];
        if (last && last->Timestamp().isValid()) {
            const QDateTime utc = CW::UtcNow();
            QString tip = QStringLiteral("Time since last QSO: ") + Elapsed(last->Timestamp().secsTo(utc));
            if (BandChangeTime.isValid())
                tip += QStringLiteral(",  band change: ") + Elapsed(BandChangeTime.secsTo(utc));
            ZUZORFrame->setToolTip(tip);
        }
        if (gIsShuttingDown) return;
        const bool minimized = isMinimized();
        if (minimized && !WasMinimized) Form_Resize();
        WasMinimized = minimized;
    });
}

void EntryWindow::CheckTourStart() {
    // A tour without a length has no next session.
    if (TourDurationMin <= 0 || ResetDupesTime == 2.0) return;
    const QDateTime start = DayNumber::ToDateTime(ResetDupesTime);
    const QDateTime now = CW::UtcNow();
    const qint64 length = 60LL * TourDurationMin;
    if (start.secsTo(now) < length) return;
    // The session that holds now, however many have passed since the last look.
    const QDateTime next = start.addSecs(start.secsTo(now) / length * length);
    ResetDupesTime = DayNumber::FromDateTime(next);
    const QString time = next.toString(QStringLiteral("H:mm:ss"));
    TovoLoggerCommon::StatusBarMessage(QStringLiteral("Session begins now at  ") + time +
                                           QStringLiteral(". Duration = ") + QString::number(TourDurationMin) +
                                           QStringLiteral(" minutes."),
                                       true, false, 0);
    if (PacketSpotManager* spots = PacketSpotManager::Current()) spots->ReSpotAll();
}

void EntryWindow::ScheduleTimer_Timer() {
    if (!stn) stn = gStation;
    const qint64 now = NowMs(stn);
    if (HasScheduleTicked && now - LastScheduleTick < 42) return;
    HasScheduleTicked = true;
    LastScheduleTick = now;
    if (ScheduleTimer) ScheduleTimer->SetEnabled(false);
    CommonWithVemb::Guard(kEntryWindowName, "ScheduleTimer_Timer", [&] {
        CheckWavePlaybackEnded();
        TovoPortManager* ports = ThePortManager();
        const auto active = stn ? stn->ActiveRadio() : nullptr;
        if (gSO2R) {
            const QString sent = CW::GetSentText();
            if (sent != LastSentText) {
                LastSentText = sent;
                TovoLoggerCommon::StatusBarMessage(sent, false, false, active ? active->RadioNr() : m_radioNr);
            }
        }
        const int focus = stn ? stn->FocusWindowNr() : 1;
        if (ports) ports->SetStereo(focus, gStereo);
        const int focusLine = focus == 2 ? 9 : 10;
        if (focusLine != LastFocusLine && ports && !ports->IsDVKFor(m_radioNr)) {
            const auto r = WindowRadio();
            if (ports->LPTPortFor(m_radioNr) && r && r->RadioControlPort()) {
                r->RadioControlPort()->PinSet(4, focus == 2);
                LastFocusLine = focusLine;
            }
        }
        if (ports && ports->FSCount() > 0 && active)
            if (auto* window = dynamic_cast<EntryWindow*>(stn->EntryWindowFor(active->RadioNr()))) window->FootSwitch();
        if (!active || !gScheduler || !stn) return;
        const bool sendingCW = CW::IsSending() && active->Mode().startsWith(QLatin1String("CW"));
        if (!sendingCW) {
            gScheduler->TimerPop();
        } else if (gSO2R && gScheduler->IsMult1Scheduled) {
            if (EntryWindow* focusWindow = Window(stn->FocusWindow())) focusWindow->SetMultColor();
            gScheduler->IsMult1Scheduled = false;
        }
    });
    if (ScheduleTimer) ScheduleTimer->SetEnabled(true);
}

void EntryWindow::CPULoadTimer_Timer() {
    if (!stn) stn = gStation;
    PacketSpotManager* spots = PacketSpotManager::Current();
    const qint64 now = NowMs(stn);
    if (!spots || !spots->IsAllowingSpots() || CPULoadTime == 0) {
        CPULoadCount = 1;
        CPULoadTime = now;
        return;
    }
    if (++CPULoadCount < 4) return;
    CPULoadCount = 0;
    if (now - CPULoadTime <= CPULoadLimit || spots->count() <= 500) {
        CPULoadTime = now;
        TelnetInterface* telnet = TelnetInterface::Current();
        const int backlog = gTelnetBacklogMinimum;
        if (telnet && backlog > 164 && backlog != kTelnetBacklogNone && backlog > 100000) {
            TovoLoggerCommon::InfoWindowMessage(
                QStringLiteral("Telnet buffer overrun.  Pending spots flushed. Buffer size was: ") + QString::number(backlog));
            CPULoadLimit = std::min(CPULoadLimit, 10100);
            telnet->DropBacklog(QStringLiteral("The program could not keep up."));
            if (spots->count() > 500)
                ShedSpots(*this, *spots,
                          QStringLiteral(" spots. Minimum Telnet buffer length was %1.").arg(backlog));
        }
        gTelnetBacklogMinimum = kTelnetBacklogNone;
        return;
    }
    ShedSpots(*this, *spots, QStringLiteral(" spots due to CPU loading."));
    gTelnetBacklogMinimum = kTelnetBacklogNone;
    CPULoadTime = now;
}

void EntryWindow::DeleteSpotTimer_Timer() {
    CommonWithVemb::Guard(kEntryWindowName, "DeleteSpotTimer_Timer", [&] {
        if (gPacketTimeout > 4 && CW::UtcNow().toLocalTime().time().minute() % 5 != 0) return;
        if (gSpotManager) gSpotManager->DeleteOldSpots(-1, false);
        if (gMultiOpMode && !gIsShuttingDown)
            if (auto* manager = dynamic_cast<MultiOpManager*>(gMultiOpManager)) manager->SendTime();
    });
}

void EntryWindow::CWPrt_OnComm(int index) {
    CommPortEventIndex = index;
    if (CommPortEventTimer) CommPortEventTimer->start();
}

void EntryWindow::CommPortEventTimer_Timer() {
    if (CommPortEventTimer) CommPortEventTimer->stop();
    try {
        TovoPortManager* ports = ThePortManager();
        TovoPort* port = ports ? ports->item(CommPortEventIndex + 1) : nullptr;
        if (!port) return;
        if (port->IsCWPort() && CW::IsSending()) return;
        Platform::CommPort* line = port->CommPort();
        if (line && line->CommEvent() <= 9999) CommPortDev_OnComm(CommPortEventIndex);
    } catch (...) {
        // A late event of a port that went away is of no use any more.
    }
}
