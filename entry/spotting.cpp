// Spotting from the entry window: local spots into the band map (Store, Mark, the radio
// events), cluster spots (S&pot It), the cluster and call-book look-ups of the View menu, the
// rotor commands of the Tools menu, and the spot events of the station that fill the call
// frame.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "contest/contest.h"
#include "contest/i_contest.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/grid_square.h"
#include "core/number_utils.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "logdb/country.h"
#include "network/globals.h"
#include "network/packet.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/rotor_commands.h"
#include "network/spot_comment_dialog.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/radio_interface.h"
#include "windows/call_lookups.h"

namespace {

// Turns what the operator has typed or last logged into band-map rows, cluster spots, look-up
// commands and rotor turns, and updates the call frame when spots change. The window's radio
// supplies the frequencies and the station supplies the contact and the own call. Local spots are
// written with Packet::AddRow or through the contact, while cluster traffic needs a loaded packet
// window. Many of the button commands end by handing the keyboard back to the last used field, but
// their early exits leave the focus where it is.
const QString kSpottingCQ = QStringLiteral("CQ-Frequency");

QString SpottingUtcStamp() { return CW::UtcNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Rounds to 0.1 kHz: 14025.26 becomes 140252.6, then 140253, then 14025.3.
double Tenth(double kHz) { return std::round(kHz * 10) / 10; }

QString SpotInfoOf(EntryWindow&, Contact& contact) {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    const auto rules = contest ? contest->contestobj() : nullptr;
    // Without a station, a contest or its rules the text is empty. The contest's own code runs
    // here, so callers have to reckon with an exception.
    return rules ? rules->SpotInfo(contact) : QString();
}

void ReturnFocus(EntryWindow& w) {
    // A disabled field cannot take the keyboard, so the focus then stays where it is.
    if (w.LastControl && w.LastControl->isEnabled()) w.LastControl->setFocus();
}

}  // namespace

void EntryWindow::UpdateSpotTable(const QString& call, double freq, double splitFreq, Contact* contact) {
    CommonWithVemb::Guard(kEntryWindowName, "UpdateSpotTable", [&] {
        const auto r = WindowRadio();
        if (!r) return;
        // Zero stands for "use the radio's value", both here and for the split frequency.
        if (freq == 0) freq = r->Frequency();
        if (splitFreq == 0) splitFreq = r->SplitFrequency();
        const QString comment = (contact ? SpotInfoOf(*this, *contact) : QString()) + QStringLiteral(" Self Spotted");
        QString stamp = SpottingUtcStamp();
        Packet::AddRow(call, stamp, freq, comment, splitFreq, stn ? stn->MyCall() : QString(), false, true, contact);
        if (!stn) return;
        // The look-up follows the new row, so it can find the spot just added. It uses the radio's
        // present frequency, not freq, which may differ when the caller passed one. Stacked calls
        // are searched only when stacking is on, the radio is on a CQ frequency and a digital
        // window is loaded.
        if (CallsStacked && r->IsCQFrequency() && TovoLoggerCommon::IsDigitalWindowLoaded())
            stn->CheckForCallStackedAtFrequency(r->Frequency(), m_radioNr);
        else
            stn->CheckForSpotAtFrequency(r->Frequency(), m_radioNr);
    });
}

void EntryWindow::SpotItCommand(bool askComment, const QString& text) {
    const auto r = WindowRadio();
    if (!r || !stn) return;
    // The last contact and the typed call are read once, before any box opens, so the spot that
    // goes out is for the station the operator was asked about.
    const auto last = gLastLoggedContact[m_radioNr == 2 ? 2 : 1];
    const QString call = CallSign->text();
    auto qsxPart = [](double rx, double tx) {
        // Gives no text when transmit equals receive or is 0. Receiving on 14025 and transmitting
        // on 14030.04 gives QSX with 14030.
        return tx != rx && tx != 0 ? QStringLiteral("QSX ") + TovoLoggerCommon::DotDecimal(Tenth(tx)) : QString();
    };
    QString qsx;
    if (!call.isEmpty())
        qsx = qsxPart(r->Frequency(), r->TXFreq());
    else if (last)
        qsx = qsxPart(last->Freq(), last->XmitFrequency());
    // Checked before the comment box, so the operator is not asked for text that could not be
    // sent.
    PacketWindow* packet = PacketWindow::LoadedInstance();
    if (!packet) return;
    const auto contact = stn->ContactFor(m_radioNr);
    if (!call.isEmpty()) {
        QString said = qsx;
        if (askComment) {
            gSuspendRadioTimeout = true;
            const QString answer = InputBox(QStringLiteral("Enter Comment"), QStringLiteral("Packet Spot Comment"), qsx, this);
            // An empty answer cancels the spot. Any other answer replaces the preset QSX text
            // entirely, so the operator can edit or remove it.
            if (answer.isEmpty()) return;
            said = answer;
        } else if (contact) {
            try {
                // The assignment happens last, so if the contest's text throws, said still holds
                // the QSX part and the spot goes out with it.
                said = qsx + QLatin1Char(' ') + SpotInfoOf(*this, *contact);
            } catch (...) {
                // The contest's spot text is only an addition.
            }
        }
        const QString comment =
            said + QLatin1Char(' ') + (contact ? TovoLoggerCommon::ExpandSpotComment(gSpotCommentTemplate, *contact) : QString());
        packet->spot(call, Tenth(r->Frequency()), comment);
    } else if (last) {
        QString said = qsx;
        if (askComment) {
            gSuspendRadioTimeout = true;
            const QString answer =
                InputBox(QStringLiteral("Enter Comment"),
                         QStringLiteral("DX ") + last->CallSign() + QLatin1Char(' ') + QString::number(Tenth(last->Freq())),
                         qsx, this);
            if (answer.isEmpty()) return;
            said = answer;
        } else {
            // The caller's text is used only in this case: no call typed and no comment asked for.
            said = qsx + QLatin1Char(' ') + text;
        }
        const QString comment = said + QLatin1Char(' ') + TovoLoggerCommon::ExpandSpotComment(gSpotCommentTemplate, *last);
        // The spot carries the frequency stored with the contact, since the radio may have been
        // tuned elsewhere after logging.
        packet->spot(last->CallSign(), Tenth(last->Freq()), comment);
    }
    ReturnFocus(*this);
}

void EntryWindow::Store_Click() {
    const auto r = WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    // Both conditions are needed: a loaded digital window and the setting, which is compared
    // without regard to case and counts as off when absent.
    const bool digitalStack = TovoLoggerCommon::IsDigitalWindowLoaded() &&
                              CommonWithVemb::GetSetting(QStringLiteral("EnableDigCallstack"), QStringLiteral("False"))
                                      .toUpper() == QLatin1String("TRUE");
    // On a CQ frequency with digital call stacking in use, nothing is stored.
    if (r && spots && spots->IsCQFrequency(r->Frequency()) && digitalStack) return;
    if (const auto contact = stn ? stn->ContactFor(m_radioNr) : nullptr) contact->SpotContact(false);
    ReturnFocus(*this);
}

void EntryWindow::Mark_Click() {
    const auto r = WindowRadio();
    if (!r) return;
    // The clock is read once, so the time within the name and the row's own stamp cannot differ. A
    // mark made at 14:05:09 is named Busy@14:05:09, which also tells marks made in different
    // seconds apart.
    const QDateTime now = CW::UtcNow();
    QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    Packet::AddRow(QStringLiteral("Busy@") + now.toString(QStringLiteral("HH:mm:ss")), stamp, r->Frequency(),
                   QStringLiteral("Non-Counting Station"), r->SplitFrequency(), stn ? stn->MyCall() : QString(), true,
                   true, nullptr);
    ReturnFocus(*this);
}

void EntryWindow::Buck_Click() {
    const QString call = CallForLookup();
    if (call.isEmpty()) return;
    TovoLoggerCommon::ShowCallBookInfo(call);
    ReturnFocus(*this);
}

void EntryWindow::mnu_ShowArray_Click(int index) {
    // An empty target ends the command for every index, including 5, which takes its call from
    // CallForLookup instead.
    const QString target = CallOrSpot();
    if (target.isEmpty()) return;
    QString command;
    switch (index) {
        case 0: command = QStringLiteral("sh/dx/10 ") + target; break;
        case 1: command = TovoLoggerCommon::ClusterLookupCommand() + target; break;
        case 2: command = QStringLiteral("sh/sta ") + target; break;
        case 3: command = QStringLiteral("sh/qsl ") + target; break;
        case 4: {
            Country country;
            country.FindCountry(target);
            // The solar query needs a country prefix, so a call that matches no country sends
            // nothing.
            if (country.CountryPrefix().isEmpty()) return;
            command = QStringLiteral("sh/sun ") + country.CountryPrefix();
            break;
        }
        case 5: command = QStringLiteral("sh/dx ") + CallForLookup(); break;
        default: return;
    }
    if (PacketWindow* packet = PacketWindow::LoadedInstance()) packet->Output(command, true);
}

// Takes the text before the first blank: "CQ-Frequency 14025" gives "CQ-Frequency". An empty
// title, or one that starts with a blank, gives an empty string.
QString EntryWindow::SpotOrCQ() const { return CallFrame->title().section(QLatin1Char(' '), 0, 0).trimmed(); }

void EntryWindow::TurnRotor(bool isLongPath) {
    const QString typed = CallOrSpot();
    QString target = typed;
    const QString grid = GridSquareText->text();
    const QString ownGrid = stn ? stn->GridSquare() : QString();
    // A typed number is already a bearing and goes out as it is. Otherwise the grid decides,
    // provided its box is visible and both squares have 4 or 6 characters; a bearing of 47.6 is
    // sent as 48. Failing that, the call or spot itself is passed on.
    if (!VB::IsNumeric(typed) && !GridSquareText->isHidden() && (grid.size() == 4 || grid.size() == 6) &&
        (ownGrid.size() == 4 || ownGrid.size() == 6))
        target = QString::number(qRound(TovoLoggerCommon::GridBearing(ownGrid, grid)));
    TovoLoggerCommon::mnu_TurnRotorClick(target, m_radioNr, isLongPath);
    // A typed bearing is used up.
    if (VB::IsNumeric(typed)) CallSign->clear();
}

void EntryWindow::mnu_StopRotor_Click() { TovoLoggerCommon::RotorCommand(QString(), QStringLiteral("AR:0"), m_radioNr); }

void EntryWindow::stn_SpotSelected(const std::shared_ptr<PacketSpot>& spot, int radioNr, bool makeActive) {
    if (radioNr != m_radioNr) return;
    // The frame is filled before the window is shown, and this happens even when the window is not
    // to become active.
    stn_SpotAtFrequency(spot, radioNr);
    show();
    if (makeActive) {
        activateWindow();
        CallSign->setFocus();
        // The cursor goes to the end, so further typing extends the call.
        CallSign->setCursorPosition(CallSign->text().size());
    }
}

void EntryWindow::stn_SpotsRefreshed() {
    // Cleared before anything is looked up, so a spot that has gone does not linger in the title
    // when a test below returns early.
    CallFrame->setTitle(QString());
    const auto r = WindowRadio();
    if (!r || !gSpotManager) return;
    // The same three conditions as in UpdateSpotTable choose between stacked calls and ordinary
    // spots; change them together, or the frame may show a different spot after a refresh.
    const bool stacked = CallsStacked && r->IsCQFrequency() && TovoLoggerCommon::IsDigitalWindowLoaded();
    const auto spot = stacked ? gSpotManager->CheckForCallStackedAtFrequency(r->Frequency(), QString(), false, QString())
                              : gSpotManager->CheckForSpotAtFrequency(r->Frequency(), QString(), false, QString());
    if (!spot) {
        // With no spot here, a typed call still needs its multiplier display renewed, but only if
        // that window is open.
        if (!CallSign->text().isEmpty() && gSchedulerWindows && gSchedulerWindows->IsWindowOpen(QStringLiteral("AvailableMultsAndQs")))
            gSchedulerWindows->ShowNeededMultsForContest();
        return;
    }
    // A spot whose multipliers have not been counted yet is passed on with 0.
    SetCallFrameColor({spot->CallSign(), spot->IsDupe(), spot->CachedMultCount().value_or(0), spot->IsWorkable()});
}
