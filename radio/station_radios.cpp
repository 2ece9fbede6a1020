/*
 * Carries out the station's radio changes: who is active, what the VFOs hold, and which lines and
 * ports follow. Calls that take a radio number look it up in the program's station; the others
 * work on the station they are handed. The two radio swaps exchange the active and second radio
 * objects and then announce it with RadioChanged, except for certain models, where the station is
 * asked to swap VFO frequencies and the objects keep their roles.
 */
#include "radio/station_radios.h"

#include "core/globals.h"
#include "radio/radio_interface.h"
#include "station/station.h"

namespace {

// Radio model codes whose two VFOs are worked as two radios.
constexpr int kStationFT857 = 225;
constexpr int kStationFT897 = 233;
constexpr int kStationFT920 = 240;
constexpr int kStationFT990 = 250;
// After a swap, the radios' reports of the old state are ignored this long.
constexpr qint64 kSwapGuardMs = 900;

using RadioPtr = Station::RadioPtr;

}  // namespace

StationRadios& StationRadios::Instance() {
    static StationRadios radios;
    return radios;
}

int StationRadios::RadioNr(const RadioInterface& radio) { return radio.RadioNr(); }

std::optional<RadioServices::RadioReading> StationRadios::Reading(int radioNr) {
    if (!gStation) return std::nullopt;
    // Number 0 asks for the active radio. A missing station or radio gives an empty result here,
    // while SetMode throws for the same case.
    const RadioPtr r = radioNr == 0 ? gStation->ActiveRadio() : gStation->RadioFor(radioNr);
    if (!r) return std::nullopt;
    return RadioReading{r->Frequency(), r->TXFreq(), r->IsSplit(), r->Mode()};
}

void StationRadios::SetMode(int radioNr, const QString& mode) {
    if (!gStation) throw ObjectNotSetError();
    const auto radio = gStation->RadioFor(radioNr);
    if (!radio) throw ObjectNotSetError();
    radio->SetMode(mode, false, true);
}

std::shared_ptr<RadioInterface> StationRadios::NewRadio(int radioNr) {
    return std::make_shared<RadioInterface>(radioNr);
}

void StationRadios::GetFreqWithToggleCmd(RadioInterface& radio) { radio.GetFreqWithToggleCmd(); }

void StationRadios::BroadcastInfo(RadioInterface& radio, bool forced) { radio.BroadcastInfo(forced); }

void StationRadios::SetActiveRadio(Station& station, bool changed) {
    const RadioPtr radio = station.ActiveRadio();
    const RadioPtr left = station.leftradio();
    const RadioPtr right = station.rightradio();
    // The station must already have an active radio, since its number is read without a test.
    const int nr = radio->RadioNr();
    if (!gPortManager) return;
    gPortManager->SetActiveRadio(nr);

    StationPort* lpt = gPortManager->LPTPortFor(nr);
    if (!lpt || !left || !left->RadioControlPort()) return;

    // Both ports get the same levels, which tell whether radio 1 is the active one, not whether
    // the port's own radio is. With radio 2 active, pin 14 goes low and pin 3 high; pin 3 is left
    // alone on a port that serves the DVK.
    const bool radio1Transmits = radio->RadioNr() == 1;
    auto leftPins = left->RadioControlPort();
    leftPins->PinSet(14, radio1Transmits);
    if (!gPortManager->IsDVKFor(1)) leftPins->PinSet(3, !radio1Transmits);

    // Gives the right radio a port object before its pins are written below, so the pointer there
    // is not null.
    if (right && !right->RadioControlPort()) {
        // An unused parallel-port object: writes to it go nowhere.
        struct NoPins : ControlPinPort {
            void PinSet(int, bool) override {}
        };
        right->SetRadioControlPort(std::make_shared<NoPins>());
    }
    if (!gSO1V && right && gPortManager->LPTPortFor(2)) {
        auto rightPins = right->RadioControlPort();
        rightPins->PinSet(14, radio1Transmits);
        if (!gPortManager->IsDVKFor(2)) rightPins->PinSet(3, !radio1Transmits);
    }
    if (changed && lpt->AssociatedRadioNr() == 0) {
        radio->setLPTPort(true);
        radio->setRotorForms();
    }
}

void StationRadios::SwapRadios(Station& station) {
    const RadioPtr active = station.ActiveRadio();
    const RadioPtr second = station.SecondRadio();
    if (!active || !second) return;
    if (!active->IsNoRadio() && active->RadioInterfaceType() != 1) {
        const int model = active->CommPort() ? active->CommPort()->RadioType() : 0;
        // For this model the frequencies change places and the radio objects keep their roles, so
        // nothing below runs.
        if (model == kStationFT920) {
            station.SwapVFOFreqs(true);
            return;
        }
        // These models get the swap command on the line and then go through the object exchange as
        // well.
        if (model == kStationFT857 || model == kStationFT897) {
            const int nr = active->RadioNr();
            active->Output(RadioCodes::Codes(nr == 1 ? 1 : 2).SwapVFOsCode);
        }
    }
    // Both objects get the same end time, because either may still receive a report from before
    // the swap. A swap at 5000 ms holds until 5900.
    const qint64 until = station.Milliseconds() + kSwapGuardMs;
    active->SetIgnoreSwapsUntil(until);
    second->SetIgnoreSwapsUntil(until);

    station.SetActiveRadio(second);
    station.SetSecondRadio(active);

    const RadioPtr now = station.ActiveRadio();
    // With a single radio the newly active object's own frequency is set again, as the rig must
    // follow the change of object.
    if (!gSO2R) now->SetFrequency(now->Frequency(), true, false, false, true);
    if (gSoundModule) gSoundModule->SelectPlayDevice(now->RadioNr());
    station.RadioChanged();
}

void StationRadios::SwapRadiosWithoutSettingFrequency(Station& station) {
    const RadioPtr active = station.ActiveRadio();
    const RadioPtr second = station.SecondRadio();
    if (!active || !second || !active->CommPort()) return;
    // Here too the frequencies are swapped in place of the objects.
    if (active->CommPort()->RadioType() == kStationFT990 && active->RadioInterfaceType() == 3) {
        station.SwapVFOFreqs(true);
        return;
    }
    station.SetActiveRadio(second);
    station.SetSecondRadio(active);
    const RadioPtr now = station.ActiveRadio();
    // With two VFOs as two radios, the focus moves to the new active radio's window before
    // RadioChanged is announced.
    if (gSO2V) station.SetFocusWindowNr(now->RadioNr());
    station.RadioChanged();
    if (gSoundModule) gSoundModule->SelectPlayDevice(now->RadioNr());
}

void StationRadios::SwapVFOFreqs(Station& station, bool raiseEvent) {
    const RadioPtr active = station.ActiveRadio();
    if (!active) return;
    const RadioPtr left = station.leftradio();
    const RadioPtr right = station.rightradio();
    if (gSO2R) {
        // Both values are read before the swap, so the crosswise setting below cannot pick up a
        // changed one.
        const double a = active->VFOAFrequency();
        const double b = active->VFOBFrequency();
        active->SwapVFOFreqs();
        active->SetVFOAFrequency(b);
        active->SetVFOBFrequency(a);
    } else if (left && right) {
        // With one rig behind two objects, A comes from the left and B from the right, and both
        // objects end up with the same pair: A 14025 and B 14030 become A 14030 and B 14025.
        const double a = left->VFOAFrequency();
        const double b = right->VFOBFrequency();
        active->SwapVFOFreqs();
        for (const RadioPtr& r : {left, right}) {
            r->SetVFOAFrequency(b);
            r->SetVFOBFrequency(a);
        }
    }
    if (raiseEvent) station.VFOsChanged();
}

void StationRadios::SetXmit(Station& station, bool transmitting, const QString& caption) {
    if (gMultiOpMode && gMultiOpManager) gMultiOpManager->SetXmit(transmitting, caption);
    if (const RadioPtr active = station.ActiveRadio()) active->SetXmit(transmitting);
    // Outside SO2R the second object is marked as receiving exactly when the active one is not
    // transmitting.
    if (const RadioPtr second = station.SecondRadio(); !gSO2R && second) second->SetisRX(!transmitting);
}

void StationRadios::ClearPTT(Station& station) {
    // The active radio comes last so that the CW keyer is left on its port. It needs no release of
    // its own in that third pass, since the first two have released left and right.
    const RadioPtr order[] = {station.leftradio(), station.rightradio(), station.ActiveRadio()};
    for (int i = 0; i < 3; ++i) {
        const RadioPtr& r = order[i];
        if (!r) continue;
        if (gCWInt) {
            gCWInt->SetCWPort(r->CWPortSelection());
            gCWInt->SetCWPortAddress(gPortManager ? gPortManager->CWAdjPortAddress(r->RadioNr()) : 0);
        }
        if (i < 2) r->SetXmit(false);
    }
}
