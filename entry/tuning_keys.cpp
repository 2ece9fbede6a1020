// The keys that move a radio in search-and-pounce: the arrows tune, Ctrl/Alt with the arrows
// jump to the next spot or multiplier of the band map (on this window's radio or the other
// one), the Page keys change the band or the CW speed, and a few keys handle the CQ
// frequency, split, the VFOs, the filter and reverse CW.

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "contest/contest.h"
#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/mode.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "entry/key_commands.h"
#include "network/serial_numbers_table.h"
#include "logdb/contact.h"
#include "messages/globals.h"
#include "network/globals.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/spot_filter.h"
#include "platform/key_codes.h"
#include "platform/msg_box.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"

namespace {

using RadioPtr = std::shared_ptr<RadioInterface>;
using SpotPtr = std::shared_ptr<PacketSpot>;

// Binds the tuning chords to actions that move one of two radios and keep the entry windows in
// step. The spot and multiplier jumps are rows of kSpotSteps carried out by RunSpotStep, and the
// CW speed keys come from a small table in InstallTuningKeys; the other chords have handlers of
// their own. A handler fetches its radio and, where needed, the current spot list, and gives up
// quietly if either is null. SavedRxFreq, LastChangedRadioFreq and IsAltQPressed live in the
// window and carry information beyond a single key press.
const QString kCQSpot = QStringLiteral("CQ-Frequency");
// RunSpotStep both shows this text and compares the status panel with it, so the two uses must
// share this constant.
const QString kNoMoreSpots = QStringLiteral("No more spots.");

EntryWindow* TuningKeysAsEntryWindow(EntryWindowServices* s) { return dynamic_cast<EntryWindow*>(s); }

// Null without a station or when the other window is not an EntryWindow; callers have to test it.
EntryWindow* OtherWindowOf(const EntryWindow& w) {
    return gStation ? TuningKeysAsEntryWindow(gStation->OtherEntryWindow(w.RadioNr())) : nullptr;
}

// Tunes the radio's main receiver to a spot.
void Qsy(RadioInterface& radio, const SpotPtr& spot, bool makeActive) { radio.QsyMainReceiver(spot, makeActive); }

// Empty without a contest; the empty text is then passed on to the sub-band look-ups.
QString ContestMode() {
    const auto contest = gStation ? gStation->CurrentContest() : nullptr;
    return contest ? contest->Mode() : QString();
}

// ---------------------------------------------------------------- spot and multiplier steps

enum class Search { MultAbove, MultBelow, SpotAbove, SpotBelow };
// Names the call a search steps past, so that a jump does not find the spot the radio is already
// on. The first value reads the other window, the remaining three read this one.
enum class Past { OtherSpotOrCQ, CallFrameCall, CallOrSpot, SpotOrCQ };
// Says when the first hit is rejected and the search repeated from its frequency: not at all, when
// it is the very call being stepped past, or when it is the CQ pseudo spot.
enum class Skip { None, Own, CQ };

// One row describes one chord completely, so a new jump needs a row and no new handler. The last
// five flags other than keyCodeZero matter only when no spot is found.
struct SpotStep {
    const char* chord;
    // Selects the radio that is searched from and tuned, and with it the window whose call frame
    // is filled.
    bool otherRadio;
    Search search;
    // Reaches only the two spot searches; the multiplier searches take no such argument.
    bool localOnly;
    Past past;
    Skip skip;
    bool high;              // nothing found: the high edge, else the low edge
    bool lowEdgeCWCase;     // an SSB contest on 80 or 40 m goes to the CW sub-band's low edge
    bool makeActive;        // the radio tuned to the edge transmits
    bool activeInCWCase;    // ... and does so when the CW case applies
    // Consumes the key even if there turns out to be no radio or spot list.
    bool keyCodeZero;
};

// Down goes up in frequency: Ctrl+Down uses SpotAbove and falls back to the high edge. For rows
// with that edge, lowEdgeCWCase and activeInCWCase are not read. The registered actions keep
// references to these rows, so the table must last as long as they do.
const SpotStep kSpotSteps[] = {
    {"Ctrl+Alt+Shift+Down", true, Search::MultAbove, false, Past::OtherSpotOrCQ, Skip::CQ, true, true, true, true, false},
    {"Ctrl+Alt+Shift+Up", true, Search::MultBelow, false, Past::OtherSpotOrCQ, Skip::CQ, false, true, true, true, false},
    {"Ctrl+Alt+Down", false, Search::MultAbove, false, Past::CallFrameCall, Skip::Own, true, true, true, true, false},
    {"Ctrl+Alt+Up", false, Search::MultBelow, false, Past::CallFrameCall, Skip::Own, false, true, true, true, false},
    {"Alt+Shift+Down", false, Search::SpotAbove, true, Past::CallOrSpot, Skip::None, true, true, false, false, false},
    {"Alt+Shift+Up", false, Search::SpotBelow, true, Past::CallOrSpot, Skip::None, false, false, false, false, false},
    {"Ctrl+Shift+Down", true, Search::SpotAbove, false, Past::OtherSpotOrCQ, Skip::CQ, true, true, false, false, false},
    {"Ctrl+Shift+Up", true, Search::SpotBelow, false, Past::OtherSpotOrCQ, Skip::CQ, false, true, false, true, true},
    {"Ctrl+Down", false, Search::SpotAbove, false, Past::SpotOrCQ, Skip::None, true, true, true, true, false},
    {"Ctrl+Up", false, Search::SpotBelow, false, Past::SpotOrCQ, Skip::None, false, true, true, true, false},
};

// Returns null when the spot list finds nothing in that direction, which sends RunSpotStep to the
// band edge.
SpotPtr Find(PacketSpotManager& spots, const SpotStep& step, double kHz, const QString& call) {
    switch (step.search) {
    case Search::MultAbove: return spots.MultAbove(kHz, call);
    case Search::MultBelow: return spots.MultBelow(kHz, call);
    case Search::SpotAbove: return spots.SpotAbove(kHz, call, step.localOnly);
    case Search::SpotBelow: return spots.SpotBelow(kHz, call, step.localOnly);
    }
    return nullptr;
}

QString CallToStepPast(EntryWindow& w, EntryWindow* other, Past past) {
    switch (past) {
    // Searches on the other radio step past what its window shows; without that window the call is
    // empty.
    case Past::OtherSpotOrCQ: return other ? other->SpotOrCQ() : QString();
    case Past::CallFrameCall: return w.CallFrameCall();
    case Past::CallOrSpot: return w.CallOrSpot();
    case Past::SpotOrCQ: return w.SpotOrCQ();
    }
    return {};
}

// Finds the next spot from the radio's frequency, rejects an unwanted first hit once, then tunes
// to the result. With no spot left it may go to the sub-band edge, and it reports that there are
// no more spots.
void RunSpotStep(EntryWindow& w, const SpotStep& step, int& KeyCode) {
    if (step.keyCodeZero) KeyCode = 0;
    // Removes just its own earlier notice; a different message in the panel is kept.
    if (w.StatusPanels[0] && w.StatusPanels[0]->text() == kNoMoreSpots) w.StatusPanels[0]->clear();
    const RadioPtr radio = step.otherRadio ? w.OtherRadio() : w.WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!radio || !spots) return;
    EntryWindow* other = OtherWindowOf(w);
    const double from = radio->Frequency();
    QString past = CallToStepPast(w, other, step.past);
    SpotPtr spot = Find(*spots, step, from, past);
    // The spot being stepped past can lie slightly off the radio's reading. With the radio at
    // 14025.0 and that call at 14025.1, an upward search finds it again, so a second search starts
    // from 14025.1. Its result is taken as it is, and null leads to the edge.
    if (spot && step.skip == Skip::Own && spot->CallSign() == past) {
        spot = Find(*spots, step, spot->Freq(), past);
    } else if (spot && step.skip == Skip::CQ && spot->IsCQ()) {
        const RadioPtr own = w.WindowRadio();
        // The CQ spot is passed over only when both radios are on one band. On another band it
        // remains a valid target for the other radio.
        if (own && TovoLoggerCommon::BandFromFreq(own->Frequency()) == TovoLoggerCommon::BandFromFreq(from))
            spot = Find(*spots, step, spot->Freq(), kCQSpot);
    }
    if (spot) {
        // The other radio is tuned without becoming active and its own window gets the call. On
        // this window's radio the jump also makes it active.
        if (step.otherRadio) {
            if (other) other->CallFrame->setTitle(spot->CallSign());
            Qsy(*radio, spot, false);
        } else {
            w.SetCallFrameCall(spot->CallSign());
            Qsy(*radio, spot, true);
        }
        return;
    }
    // The other radio is sent to a band edge only in SO2R; otherwise it keeps its frequency and
    // just the message appears.
    if (!step.otherRadio || gSO2R) {
        const QString mode = ContestMode();
        double edge;
        bool active = step.makeActive;
        if (step.high) {
            edge = TovoLoggerCommon::SubBandHighEdge(from, mode);
        } else {
            const double band = TovoLoggerCommon::BandFromFreq(from);
            // In an SSB contest at 7150 kHz the band is 7, so the radio goes to the low edge of CW
            // rather than of SSB. At 14200 kHz the contest's own mode is used. 3.5 and 7 are exact
            // in binary, so a plain comparison works.
            const bool cwCase = step.lowEdgeCWCase && mode == QLatin1String("SSB") && (band == 3.5 || band == 7);
            edge = TovoLoggerCommon::SubBandLowEdge(from, cwCase ? QStringLiteral("CW") : mode);
            // Makes a difference for Ctrl+Shift+Up alone, the one row whose two flags differ: its
            // radio becomes active at the CW edge but not at the ordinary one.
            if (cwCase) active = step.activeInCWCase;
        }
        // An edge of zero or less is not tuned to; the message below still appears.
        if (edge > 0) radio->SetFrequency(edge, active, false, false, true);
    }
    TovoLoggerCommon::StatusBarMessage(kNoMoreSpots, true, false, w.RadioNr());
}

// ---------------------------------------------------------------- CQ frequency and spots

// The call of Alt+D and Ctrl+Alt+D: the typed or framed call, or the CQ pseudo spot's.
QString SpotKeyCall(EntryWindow& w) {
    QString call = w.CallOrSpot();
    // The CQ pseudo spot is used only when CallOrSpot gives nothing, so a real call takes
    // precedence over the frame's title.
    if (call.isEmpty() && w.CallFrame->title() == kCQSpot) call = kCQSpot;
    return call;
}

// Goes to the CQ frequency of this band. When the radio is already there, or the band has no CQ
// spot, it goes to the latest spot instead, so repeated presses can lead back and forth.
void AltQ(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!radio || !spots) return;
    const double kHz = radio->Frequency();
    const SpotPtr cq = spots->FindspotOnThisBand(kCQSpot, kHz);
    if (!cq || TovoLoggerCommon::IsOnFrequency(cq->Freq(), kHz)) {
        if (const SpotPtr latest = spots->LatestSpotForAFreq(kHz)) Qsy(*radio, latest, true);
        return;
    }
    const auto contact = gStation ? gStation->CurrentContact(w.RadioNr()) : nullptr;
    const QString call = w.CallSign->text().trimmed();
    // A typed call is entered as a spot at the contact's frequencies before the wipe clears it and
    // before the radio moves away.
    if (!call.isEmpty() && contact) w.UpdateSpotTable(call, contact->Freq(), contact->XmitFrequency(), contact.get());
    w.mnu_EditWipe_Click();
    // Set after the wipe and before the retune, so code run by the retune already finds it set.
    w.IsAltQPressed = true;
    Qsy(*radio, cq, true);
}

// Brings the other radio to its band's CQ spot and makes it active. The flag is set in this
// window, the one where the key was pressed, and nothing is wiped. Without a CQ spot nothing
// changes.
void AltShiftQ(EntryWindow& w) {
    const RadioPtr other = w.OtherRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!other || !spots) return;
    if (const SpotPtr cq = spots->FindspotOnThisBand(kCQSpot, other->Frequency())) {
        w.IsAltQPressed = true;
        Qsy(*other, cq, true);
    }
}

void CtrlAltQ(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    const RadioPtr other = w.OtherRadio();
    // A CQ frequency of zero or less means that none is stored.
    if (!radio || gCQFrequency <= 0) return;
    // The radio already on the CQ band is preferred. With CQ at 14025, an other radio on 20 m is
    // retuned there; if it is on 15 m or missing, this window's radio moves instead.
    const bool otherBand =
        !other || TovoLoggerCommon::BandFromFreq(gCQFrequency) != TovoLoggerCommon::BandFromFreq(other->Frequency());
    (otherBand ? radio : other)->SetFrequency(gCQFrequency, true, false, false, true);
    w.IsAltQPressed = true;
}

void DeleteFramedSpot(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!radio || !spots) return;
    // Read once, so the spot is deleted and the look-up repeated at the same frequency even if the
    // dial is turning.
    const double kHz = radio->Frequency();
    spots->DeleteSpot(SpotKeyCall(w), kHz);
    // The frame is emptied before the look-up, so the deleted call is not still standing there
    // when another spot is sought.
    w.SetCallFrameCall(QString());
    if (gStation) gStation->CheckForSpotAtFrequency(kHz, w.RadioNr());
}

void BlacklistFramedSpot(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    PacketSpotManager* spots = PacketSpotManager::Current();
    if (!radio || !spots) return;
    const double kHz = radio->Frequency();
    // The spot must exist under the key made from this call and frequency; a call that is merely
    // typed cannot be blacklisted here.
    const SpotPtr spot = spots->item(PacketSpotManager::KeyFor(SpotKeyCall(w), kHz));
    if (!spot) return;
    // Copied before the spot is handed over, so the messages below do not depend on what
    // blacklisting does to it.
    const QString call = spot->CallSign();
    TovoLoggerCommon::BlacklistSpot(*spot);
    w.SetCallFrameCall(QString());
    if (gStation) gStation->CheckForSpotAtFrequency(kHz, w.RadioNr());
    // The call is added either way; this only decides whether the message warns that blacklisting
    // is switched off.
    const bool on = gSpotFilter && gSpotFilter->IsBlacklistSpots();
    TovoLoggerCommon::StatusBarMessage(on ? call + QStringLiteral(" added to blacklisted")
                                          : QStringLiteral("Blacklisting is OFF. ") + call + QStringLiteral(" added"),
                                       false, false, w.RadioNr());
}

// ---------------------------------------------------------------- split, VFOs and radio settings

void AltS(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    if (!radio) return;
    radio->SetFrequency(radio->SplitFrequency(), false, true, false, true);
    // Tested after the retune and with both frequencies read again, so the CQ spot carries the
    // radio's present values.
    if (radio->IsCQFrequency())
        w.AddCQFrequencySpot(radio->Frequency(), radio->SplitFrequency(), QStringLiteral("Self Spotted"));
}

// The first press switches split on. Later presses alternate between the receive frequency and the
// split frequency. Listening on 14195 with split 14205, one press keeps 14195 and goes to 14205,
// and the next returns to 14195. If the operator has meanwhile tuned to 14200, that becomes the
// new frequency to return to.
void CtrlS(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    if (!radio) return;
    if (!radio->IsSplit()) {
        radio->SetSplit(true);
        return;
    }
    const double kHz = radio->Frequency();
    const double split = radio->SplitFrequency();
    // With no receive frequency kept yet there is nothing to go back to: the first press keeps
    // this one, even when the rig already listens on its split frequency.
    if (w.SavedRxFreq <= 0 || TovoLoggerCommon::IsOnFrequency(w.SavedRxFreq, kHz) ||
        !TovoLoggerCommon::IsOnFrequency(kHz, split)) {
        // Kept before the retune, while the value read above is still where the operator was
        // listening.
        w.SavedRxFreq = kHz;
        radio->SetFrequency(split, false, true, false, true);
    } else {
        // The kept value is not cleared. On the next press it equals the radio's frequency, which
        // selects the branch above again.
        radio->SetFrequency(w.SavedRxFreq, false, true, false, true);
    }
}

// Exchanges the active radio's frequency with the remembered one, so a second press undoes the
// first. At 14030 with 14010 remembered, the radio goes to 14010 and 14030 is remembered. The
// active radio need not be this window's.
void AltF8(EntryWindow& w) {
    const RadioPtr active = gStation ? gStation->ActiveRadio() : nullptr;
    if (!active || w.LastChangedRadioFreq <= 0) return;
    // Must be read before the retune, or the way back would be lost.
    const double before = active->Frequency();
    active->SetFrequency(w.LastChangedRadioFreq, true, false, false, true);
    w.LastChangedRadioFreq = before;
}

void AltF10(EntryWindow& w, int& KeyCode) {
    // The key is consumed even when the swap is refused because CW is being sent.
    KeyCode = 0;
    if (CW::IsSending() || !gStation) return;
    gStation->SwapVFOFreqs(true);
    if (w.isEnabled()) {
        w.activateWindow();
        (w.LastControl ? w.LastControl : w.CallSign)->setFocus();
    }
}

// Alt+F5 and Alt+F6: the two radios exchange frequency, mode and call.
void ExchangeWithOtherRadio(EntryWindow& w, bool altF6, int& KeyCode) {
    if (gSO1V) return;
    // Alt+F6 works in SO2R only; elsewhere it is consumed without effect, while Alt+F5 goes on to
    // the single-rig path below.
    if (altF6 && !gSO2R) {
        KeyCode = 0;
        return;
    }
    Station* stn = gStation;
    const RadioPtr radio = w.WindowRadio();
    const RadioPtr other = w.OtherRadio();
    // The two must be different objects, since a radio cannot exchange values with itself.
    if (!stn || !radio || !other || radio == other) return;
    // With one rig worked as two, this window's radio has to be the active one before the retunes
    // begin.
    if (gSO2V && stn->ActiveRadio() != radio) stn->SwapRadios();
    // The other radio's values are saved before they are overwritten. With this radio on 14025 CW
    // and the other on 7150 LSB, the other gets 14025 CW first, and the saved 7150 LSB is written
    // here afterwards.
    const double otherKHz = other->Frequency();
    const QString otherMode = other->Mode();
    EntryWindow* otherWindow = OtherWindowOf(w);
    if (gSO2R) {
        other->SetFrequency(radio->Frequency(), true, false, false, true);
        other->SetMode(radio->Mode(), false, true);
        if (otherWindow) otherWindow->CallSign->setText(w.CallSign->text());
        // In SO2R the focus is swapped after the call has been copied across. The single-rig path
        // makes no such swap.
        w.SwapFocus();
    } else {
        other->SetFrequency(radio->Frequency(), false, false, false, true);
        // On a single Icom rig no mode is sent at this point; the mode saved from the other radio
        // is still set at the end.
        if (!other->IsIcom()) other->SetMode(radio->Mode(), false, true);
        if (otherWindow) otherWindow->CallSign->setText(w.CallSign->text());
    }
    // Cleared last, because both paths above copy the call from this field.
    w.CallSign->clear();
    if (gSO2R) {
        radio->SetFrequency(otherKHz, true, false, false, true);
    } else {
        // The rig needs the first retune done before it takes the second.
        CW::Wait(200);
        radio->SetFrequency(otherKHz, true, false, false, false);
    }
    radio->SetMode(otherMode, false, true);
}

void ReverseCW(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    if (!radio) return;
    if (radio->CommPort()) {
        // The flags are indexed by radio number 1 or 2; a number other than 2 uses entry 1.
        const int nr = radio->RadioNr() == 2 ? 2 : 1;
        gReverseCWMode[nr] = !gReverseCWMode[nr];
        // The codes are set up again after the flag changes and before SetMode below, so the CW
        // command that follows is based on the new choice.
        RadioCodes::SetUpRadioCodes(radio->RadioType(), nr);
        TovoLoggerCommon::StatusBarMessage(
            gReverseCWMode[nr] ? QStringLiteral("Reverse CW Selected") : QStringLiteral("Standard CW Selected"), false,
            false, w.RadioNr());
    }
    // Sent without a control port as well; in that case the reverse setting is left unchanged.
    radio->SetMode(QStringLiteral("CW"), true, true);
}

// Ctrl+Page Up/Down: the next band of this window's radio, which transmits there; with Shift
// the other radio's, which does not. The window of the radio moved loses its status text.
void BandKey(EntryWindow& w, bool otherRadio, bool up) {
    const RadioPtr radio = otherRadio ? w.OtherRadio() : w.WindowRadio();
    if (!radio) return;
    if (up)
        radio->BandUp(!otherRadio);
    else
        radio->BandDown(!otherRadio);
    EntryWindow* window = otherRadio ? OtherWindowOf(w) : &w;
    // The text is cleared after the band change, and in the window whose radio moved; a missing
    // window or panel is skipped.
    if (window && window->StatusPanels[0]) window->StatusPanels[0]->clear();
}

void BandwidthKey(EntryWindow& w) {
    const RadioPtr radio = w.WindowRadio();
    if (!radio) return;
    radio->ToggleBandwidth();
    // The state is read back after the toggle, so the message reports what the radio object now
    // holds.
    TovoLoggerCommon::StatusBarMessage(radio->IsBandwidthNarrow() ? QStringLiteral("Bandwidth set to NARROW")
                                                                  : QStringLiteral("Bandwidth set to WIDE"),
                                       false, false, w.RadioNr());
}

void ShowRadioStatus(EntryWindow& w) {
    const auto left = gStation ? gStation->leftradio() : nullptr;
    const auto right = gStation ? gStation->rightradio() : nullptr;
    // A missing radio contributes an empty text, and the box is shown regardless.
    const QString text = (left ? left->StatusDescription() : QString()) + QStringLiteral("\n\n") +
                         (right ? right->StatusDescription() : QString());
    MsgBox(text, vbOKOnly | vbInformation, QStringLiteral("Radio Status"), &w);
}

void TuningKeysRegister(const char* chord, EntryKeyTargets::Action action) {
    gEntryKeyTargets.Actions.insert(QString::fromLatin1(chord), std::move(action));
}

}  // namespace

namespace EntryKeyCommands {

void InstallTuningKeys() {
    // The CW speed: Page Up/Down the active radio's, with Shift by the larger step, with Alt
    // the inactive radio's.
    struct SpeedKey {
        const char* chord;
        bool up;
        // Selects gCWPgUpDnKeybdIncr2 in place of gCWPgUpDnKeybdIncr.
        bool secondStep;
        bool active;
    };
    static const SpeedKey kSpeedKeys[] = {
        {"PageUp", true, false, true},          {"PageDown", false, false, true},
        {"Shift+PageUp", true, true, true},     {"Shift+PageDown", false, true, true},
        {"Alt+PageUp", true, false, false},     {"Alt+PageDown", false, false, false},
    };
    for (const SpeedKey& k : kSpeedKeys)
        TuningKeysRegister(k.chord, [k](EntryWindow& w, int&, int) {
            // The step is looked up at each press, not at installation, so a changed setting
            // counts at once.
            const int step = k.secondStep ? gCWPgUpDnKeybdIncr2 : gCWPgUpDnKeybdIncr;
            if (k.up)
                w.IncreaseCWSpeed(step, k.active);
            else
                w.DecreaseCWSpeed(step, k.active);
        });

    // The arrows tune this window's radio by its small step: Up down the band, Down up.
    for (const char* chord : {"Up", "Shift+Up", "Down", "Shift+Down"}) {
        // The direction comes from the end of the chord: "Down" and "Shift+Down" tune up in
        // frequency, the other two tune down.
        const bool up = QByteArray(chord).endsWith("Down");
        TuningKeysRegister(chord, [up](EntryWindow& w, int& KeyCode, int) {
            // Consumed before the radio is looked up, so an arrow key does the same to the caller
            // with or without a radio.
            KeyCode = 0;
            if (const RadioPtr radio = w.WindowRadio()) up ? radio->TuneUp(false) : radio->TuneDown(false);
        });
    }
    TuningKeysRegister("Ctrl+PageUp", [](EntryWindow& w, int&, int) { BandKey(w, false, true); });
    TuningKeysRegister("Ctrl+PageDown", [](EntryWindow& w, int&, int) { BandKey(w, false, false); });
    TuningKeysRegister("Ctrl+Shift+PageUp", [](EntryWindow& w, int&, int) { BandKey(w, true, true); });
    TuningKeysRegister("Ctrl+Shift+PageDown", [](EntryWindow& w, int&, int) { BandKey(w, true, false); });
    TuningKeysRegister("Alt+'", [](EntryWindow& w, int&, int) { BandwidthKey(w); });

    // Captures a reference to the table row itself, not to a copy in the loop, so it stays valid
    // after this function returns.
    for (const SpotStep& step : kSpotSteps)
        TuningKeysRegister(step.chord, [&step](EntryWindow& w, int& KeyCode, int) { RunSpotStep(w, step, KeyCode); });

    TuningKeysRegister("Alt+Q", [](EntryWindow& w, int&, int) { AltQ(w); });
    TuningKeysRegister("Alt+Shift+Q", [](EntryWindow& w, int&, int) { AltShiftQ(w); });
    TuningKeysRegister("Ctrl+Alt+Q", [](EntryWindow& w, int&, int) { CtrlAltQ(w); });
    TuningKeysRegister("Alt+D", [](EntryWindow& w, int&, int) { DeleteFramedSpot(w); });
    // The suffix makes this a separate entry from the plain "Ctrl+Alt+D", which the station keys
    // register for dual receive.
    TuningKeysRegister("Ctrl+Alt+D (spot)", [](EntryWindow& w, int&, int) { BlacklistFramedSpot(w); });

    TuningKeysRegister("Alt+S", [](EntryWindow& w, int&, int) { AltS(w); });
    TuningKeysRegister("Ctrl+S", [](EntryWindow& w, int&, int) { CtrlS(w); });
    // Switches split on or off without retuning, whereas Ctrl+S moves between the two frequencies
    // once split is on.
    TuningKeysRegister("Ctrl+Alt+S", [](EntryWindow& w, int&, int) {
        if (const RadioPtr radio = w.WindowRadio()) radio->SetSplit(!radio->IsSplit());
    });
    TuningKeysRegister("Alt+F7", [](EntryWindow& w, int&, int) { w.SetFrequency(true, QString(), nullptr); });
    TuningKeysRegister("Alt+F8", [](EntryWindow& w, int&, int) { AltF8(w); });
    TuningKeysRegister("Alt+F10", [](EntryWindow& w, int& KeyCode, int) { AltF10(w, KeyCode); });
    TuningKeysRegister("Alt+F5", [](EntryWindow& w, int& KeyCode, int) { ExchangeWithOtherRadio(w, false, KeyCode); });
    TuningKeysRegister("Alt+F6", [](EntryWindow& w, int& KeyCode, int) { ExchangeWithOtherRadio(w, true, KeyCode); });
    TuningKeysRegister("Ctrl+Alt+R", [](EntryWindow& w, int&, int) { ReverseCW(w); });
    TuningKeysRegister("Ctrl+Alt+Y", [](EntryWindow& w, int&, int) { ShowRadioStatus(w); });
}

}  // namespace EntryKeyCommands
