// The single-operator call stack: while running, extra callers wait as local spots at the run
// frequency; the call frame shows the one that is next, the operator pushes the typed call
// onto the stack, and after each contact the next caller pops into the call field. The
// check window, the band map and networked partners offer calls and spots here too.

#include <QGroupBox>
#include <QLineEdit>

#include "contest/contest.h"
#include "core/digital_window_active.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/text_utils.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/logging_road.h"
#include "logdb/contact.h"
#include "messages/digital_sending.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "radio/radio_interface.h"

namespace {

// Stands in the call frame in place of a call when no caller waits. IsPseudoFrame and
// DropOwnFrameSpot compare against this exact text, so it must never be popped or logged as a
// call.
const QString kCallStackCQFrequency = QStringLiteral("CQ-Frequency");

// May be null; callers test it before use.
PacketSpotManager* Spots() { return PacketSpotManager::Current(); }

bool CallStackIsOn(const QString& key, const char* fallback) {
    return CommonWithVemb::GetSetting(key, QString::fromLatin1(fallback)).toUpper() == QStringLiteral("TRUE");
}

// The digital window keeps its own call stack (its setting turns it on).
bool IsDigitalCallStackOn() { return TovoLoggerCommon::IsDigitalWindowLoaded() && CallStackIsOn(QStringLiteral("EnableDigCallstack"), "False"); }

}  // namespace

namespace {

// A frame showing one of the spots that are never popped: the run frequency, the own call, a
// frequency a networked station holds.
bool IsPseudoFrame(const QString& frame, const QString& myCall) {
    // The test for an empty own call matters: without it, an empty frame would equal an unset own
    // call and pass for a pseudo spot.
    return frame == kCallStackCQFrequency || (!myCall.isEmpty() && frame == myCall) || frame.startsWith(QLatin1String("Busy@"));
}

}  // namespace

// Works on two places, the call field and the call frame. A typed call with an empty frame is only
// stacked. A typed call with a framed one changes places with it. An empty field pops the framed
// call and then frames the next. NoCallPopped tells a caller that passed reportError that nothing
// was there to pop.
void EntryWindow::SOCallStack(bool reportError, bool executeInSP) {
    CommonWithVemb::Guard(kEntryWindowName, "SOCallStack", [&] {
        const QString typed = CallSign->text().trimmed();
        if (typed.isEmpty() && SpotOrCQ().isEmpty()) {
            // Nothing waits: a caller that asks is told so.
            if (reportError) NoCallPopped = true;
            return;
        }
        // A plain number is a frequency, not a caller to stack.
        if (SharedCode::IsPlainNumber(typed)) return;
        if (!IsRunning() && !executeInSP) return;
        const auto radio = WindowRadio();
        if (!radio) return;
        const QString myCall = stn ? stn->MyCall() : QString();
        NoCallPopped = false;

        // Pseudo spots leave the frame; what remains there is the call to pop.
        auto cleanUp = [&](bool pop) {
            // The frame is read again after each deletion, as another pseudo spot may lie at the
            // same frequency. The limit of three rounds ends the loop even when the same spot
            // keeps coming back; line by line, a frame still pseudo after that counts as empty.
            for (int i = 0; i < 3 && IsPseudoFrame(SpotOrCQ(), myCall); ++i) {
                if (Spots()) Spots()->DeleteSpot(SpotOrCQ(), radio->Frequency());
                const auto next = Spots() ? Spots()->CheckForSpotAtFrequency(radio->Frequency(), QString(),
                                                                                      false, QString())
                                               : nullptr;
                SetCallFrameCall(next ? next->CallSign() : QString());
            }
            const QString framed = IsPseudoFrame(SpotOrCQ(), myCall) ? QString() : SpotOrCQ();
            if (framed.isEmpty() && reportError) {
                NoCallPopped = true;
                // Only a pop that finds nothing empties the stack. When pushing, the typed call is
                // about to be stacked.
                if (pop) CallsStacked = false;
            }
            // The loop may have deleted the run-frequency spot, so it is put back. The framed call
            // was copied beforehand, because this overwrites the frame.
            MarkCQFrequency();
            return framed;
        };
        auto putInCallField = [&](const QString& call) {
            CallSign->setText(call);
            DropOwnFrameSpot();
            CallSign->setText(CallSign->text().trimmed());
            // setText leaves the cursor at the end, so a five-character call normally gives 5.
            CallSelStart = CallSign->cursorPosition();
            CallSign_GotFocus();
        };
        // After a pop the frame shows the next caller, or the run frequency.
        auto frameNext = [&] {
            // The popped call is passed along and compared once more, so that it is not framed as
            // its own successor.
            const auto next = Spots() ? Spots()->CheckForSpotAtFrequency(radio->Frequency(), CallSign->text(),
                                                                                  true, QString())
                                           : nullptr;
            if (next && next->CallSign() != CallSign->text())
                SetCallFrameCall(next->CallSign());
            else if (IsRunning())
                SetCallFrameCall(kCallStackCQFrequency);
        };

        if (!typed.isEmpty() && SpotOrCQ().isEmpty()) {
            CallsStacked = true;
            // With nothing framed there is nothing to pop: the typed call becomes a spot and the
            // field is left empty for the next caller.
            UpdateSpotTable(typed, 0, 0, nullptr);
            Wipe_Click();
            return;
        }
        if (!typed.isEmpty()) {
            // Wiped first, since a later wipe would erase the popped call. The typed call is safe
            // in its own copy.
            Wipe_Click();
            const QString framed = cleanUp(false);
            if (!framed.isEmpty()) {
                // Set before the field is filled, because SetProspectiveCall leaves the call alone
                // while this flag is up.
                gStackedCallPopped = true;
                if (Spots()) Spots()->DeleteSpot(framed, radio->Frequency());
                putInCallField(framed);
            }
            // Has to follow putInCallField: that runs DropOwnFrameSpot, which clears the flag
            // while the frame shows the run frequency.
            CallsStacked = true;
            UpdateSpotTable(typed, 0, 0, nullptr);
            SetCallFrameCall(typed);
            return;
        }
        Wipe_Click();
        const QString framed = cleanUp(true);
        if (framed.isEmpty()) return;
        gStackedCallPopped = true;
        // With executeInSP the spot is kept; otherwise it is removed so that the same caller is
        // not offered twice.
        if (!executeInSP && Spots()) Spots()->DeleteSpot(framed, radio->Frequency());
        putInCallField(framed);
        frameNext();
    });
}

// Pushes without popping, and only while running. With the digital call stack on, the digital
// logger takes the call over, and neither the spot table nor the field is touched here.
void EntryWindow::StackAnother() {
    if (!IsRunning()) return;
    CallsStacked = true;
    if (IsDigitalCallStackOn()) {
        if (gDigitalLogger) gDigitalLogger->RouteGrabCall(false, true);
        return;
    }
    UpdateSpotTable(CallSign->text().trimmed(), 0, 0, nullptr);
    Wipe_Click();
}

// The frame is set again after the spot is added, so it ends on the run frequency even if adding
// the spot changes it. Without a radio only the frame changes.
void EntryWindow::MarkCQFrequency() {
    SetCallFrameCall(kCallStackCQFrequency);
    if (const auto radio = WindowRadio()) AddCQFrequencySpot(radio->Frequency(), radio->SplitFrequency(), QString());
    SetCallFrameCall(kCallStackCQFrequency);
}

// Removes the own call and "Busy@" spots from the frame but, unlike the clean-up in SOCallStack,
// leaves the run frequency standing. An empty frame is filled with the run frequency, and that in
// turn means no caller is stacked.
void EntryWindow::DropOwnFrameSpot() {
    const auto radio = WindowRadio();
    const QString myCall = stn ? stn->MyCall() : QString();
    auto isOwn = [&](const QString& frame) {
        return (!myCall.isEmpty() && frame == myCall) || frame.startsWith(QLatin1String("Busy@"));
    };
    for (int i = 0; i < 2 && radio && Spots() && isOwn(SpotOrCQ()); ++i) {
        Spots()->DeleteSpot(SpotOrCQ(), radio->Frequency());
        const auto next = Spots()->CheckForSpotAtFrequency(radio->Frequency(), QString(), false, QString());
        SetCallFrameCall(next ? next->CallSign() : QString());
    }
    if (SpotOrCQ().isEmpty()) {
        CallsStacked = false;
        MarkCQFrequency();
    }
    if (SpotOrCQ() == kCallStackCQFrequency) CallsStacked = false;
}

// Only asks and changes no frame. A loaded digital window has its stacked calls checked instead of
// the ordinary spots.
bool EntryWindow::IsCallAtFrequency() {
    const auto radio = WindowRadio();
    if (!radio || !Spots()) return false;
    const auto spot = TovoLoggerCommon::IsDigitalWindowLoaded()
                          ? Spots()->CheckForCallStackedAtFrequency(radio->Frequency(), QString(), true, QString())
                          : Spots()->CheckForSpotAtFrequency(radio->Frequency(), QString(), true, QString());
    return spot != nullptr;
}

// ProspectLen is the length the typed text must reach before it is completed. After a deletion
// from 6 characters to 4 it becomes 5, so nothing is filled in until one more character is typed.
void EntryWindow::SetProspectiveCall(const QString& text, bool callChanged) {
    if (!CallStackIsOn(QStringLiteral("Auto Completion Mode"), "False") || gStackedCallPopped) return;
    const int typed = int(CallSign->text().size());
    if (typed >= ProspectLen && typed > 0) {
        ProspectLen = typed;
        if (text != CallSign->text()) {
            ProspectLen = int(text.size());
            SettingProspectiveCall = true;
            CallSign->setText(text);
            // With 3 characters typed and a 5-character call offered, the selection starts at 3
            // and covers 2, so the next key replaces the filled-in part.
            CallSign->setSelection(typed, int(text.size()) - typed);
            SettingProspectiveCall = false;
            // Called by hand once the flag is down and the selection is in place.
            CallSign_Change();
        }
    } else if (typed < ProspectLen && callChanged) {
        // The operator deleted characters: they are not filled back in, so completion waits
        // for the next character typed.
        ProspectLen = typed + 1;
    }
}

// ================================================================ offered calls

void EntryWindow::stn_CallStacked(const std::shared_ptr<Contact>& contact) {
    if (!contact) {
        SetCallFrameCall(QString());
        return;
    }
    const auto radio = WindowRadio();
    // A call stacked elsewhere is framed only if it lies on this radio's frequency; otherwise the
    // frame stays as it is.
    if (radio && TovoLoggerCommon::IsOnFrequency(contact->Freq(), radio->Frequency()))
        SetCallFrameCall(contact->CallSign());
}

void EntryWindow::stn_CallSelectedForPreload(const QString& call) {
    // Only the window with the focus takes the call, so one selection does not fill several
    // windows.
    if (!stn || stn->FocusWindowNr() != m_radioNr) return;
    mnu_EditWipe_Click();
    CallSign->setText(call);
    SpacePressed();
}

void EntryWindow::stn_CheckCallSelectedForPreload(const QString& call) {
    if (TovoLoggerCommon::FocusEntryWindow() != this) return;
    // Raised before setText, which signals the change while it is still running.
    SkipCheckUpdate = true;
    CallSign->setText(call);
}

void EntryWindow::stn_SpotSelectedForPreload(const std::shared_ptr<PacketSpot>& spot, int radioNr) {
    if (radioNr != m_radioNr || !spot || spot->IsCQ() || spot->IsBusy() || !stn) return;
    mnu_EditWipe_Click();
    // A temporary contact carries the spot's exchange data into the fields. The frequencies,
    // including the split one, go to the window's current contact afterwards, since the temporary
    // one is discarded.
    Contact offered;
    offered.SetCallSign(spot->CallSign());
    offered.SetExchange1(spot->Exchange1());
    offered.SetSect(spot->Sect());
    offered.Setname(spot->name());
    offered.SetNR(spot->NR());
    offered.SetMiscText(spot->MiscText());
    offered.SetContinent(spot->Continent());
    ShowContactInFields(offered);
    if (!IsESM()) SpacePressed();
    if (const auto contact = stn->CurrentContact(m_radioNr)) {
        contact->SetFreq(spot->Freq());
        contact->SetXmitFrequency(spot->QSXFreq());
    }
}
