/*
 * Sets up the wave control for voice messages and contact recording, and decides which ear hears
 * which radio. The setters ask Control() for the control at the time of the call and do nothing
 * without one. The module remembers the last play radio and ear routing, so a repeated request
 * sends nothing. The routing is worked out by the helpers from the focused window, the sound mode
 * and the radio now transmitting. Install has to run before Current() yields a module.
 */
#include "radio/sound_module.h"

#include "audio-control/tovo_v5_wave.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "core/station_services.h"
#include "platform/msg_box.h"
#include "radio/cw/shared_block.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"

using TovoV5WAVELib::TovoV5Wave;

TovoV5Wave* SoundModule::Control() { return m_control ? m_control : gWaveControl; }

void SoundModule::SetUpWaveControl() {
    TovoV5Wave* wave = Control();
    if (!wave) return;
    wave->SetPlayAuto(false);
    // Card numbers count from 1 and device indexes from 0, so card 1 becomes index 0.
    wave->SetPlayDeviceIndex(gTXSoundCard - 1);
    wave->SetRecordBitsPerSample(gDVKRecordingBits == 1 ? 16 : gDVKRecordingBits == 2 ? 24 : 8);
    wave->SetPlayMuteDeviceSourceIndex(gDVKMuteLine);
    static constexpr int kRates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100};
    // A rate choice outside 0 to 6 leaves the control's present rate; choice 3 gives 22050.
    if (gDVKSampleRate >= 0 && gDVKSampleRate < 7) wave->SetRecordSamplesPerSecond(kRates[gDVKSampleRate]);
    wave->SetRecordMaxLengthSeconds(gDVKRecordLength);
    wave->SetRecordChannels(gDVKRecordChannels + 1);
}

void SoundModule::SelectQsoRecordDevice() {
    if (TovoV5Wave* wave = Control()) {
        wave->SetRecordDeviceIndex(gQSOSoundCard - 1);
        wave->SetRecordDeviceSourceIndex(gDVKQSOLine);
    }
}

void SoundModule::SelectMessageRecordDevice() {
    if (TovoV5Wave* wave = Control()) {
        wave->SetRecordDeviceIndex(gMessageSoundCard - 1);
        wave->SetRecordDeviceSourceIndex(gDVKInputLine);
    }
}

void SoundModule::SelectPlayDevice(int radioNr) {
    if (radioNr == m_lastPlayRadio) return;
    TovoV5Wave* wave = Control();
    if (!wave) return;
    try {
        const auto codec = [](const std::shared_ptr<RadioInterface>& radio) { return radio && radio->IsRadioCodec(); };
        // With this option both radios play through the first card on output 0. Otherwise radio 2
        // uses the second card, and a radio with its own codec gets output 0 instead of its side's
        // channel (1 left, 2 right).
        if (gSO2ROption == 1) {
            wave->SetPlayDeviceIndex(gTXSoundCard - 1);
            wave->SetSoundOut(gTXSoundCard - 1, 0);
        } else if (radioNr == 2) {
            wave->SetPlayDeviceIndex(gTXSoundCard2 - 1);
            wave->SetSoundOut(gTXSoundCard2 - 1, codec(gStation ? gStation->rightradio() : nullptr) ? 0 : 2);
        } else {
            wave->SetPlayDeviceIndex(gTXSoundCard - 1);
            wave->SetSoundOut(gTXSoundCard - 1, codec(gStation ? gStation->leftradio() : nullptr) ? 0 : 1);
        }
        // Recorded only once the control has taken the settings, so a selection that threw is
        // tried again on the next call.
        m_lastPlayRadio = radioNr;
    } catch (...) {
        MsgBox(QStringLiteral("Error playing wavefile.  Correct the audio device selection in the Configuration dialog."),
               vbCritical, QStringLiteral("Error Sending Wave File"));
    }
}

namespace {

// The radio that transmits now: the active one while CW is keyed or a wave message plays.
int TransmittingRadio() {
    if (!gStation || !gStation->ActiveRadio()) return 0;
    // The shared block is asked for its sending state only when it is open.
    const bool cw = CW::gTuneOn || (CW::IsSharedMemoryOpen() && CW::IsRecordSending());
    return cw || gWavePlaying ? gStation->ActiveRadio()->RadioNr() : 0;
}

bool RoutingInEffect() {
    // Options up to 2 leave the ears alone. Option 3 routes only while both radios are in CW, and
    // higher options route in any mode.
    if (gSO2ROption <= 2 || !gSO2R) return false;
    if (gSO2ROption != 3) return true;
    const auto left = gStation ? gStation->leftradio() : nullptr;
    const auto right = gStation ? gStation->rightradio() : nullptr;
    return left && right && left->IsCWMode() && right->IsCWMode();
}

// Left and right input routing (0 both ears, 1 left, 2 right, 3 muted); false: no change.
bool Routing(int window, int mode, int transmitting, bool dualReceive, int& left, int& right) {
    const auto set = [&](int l, int r) {
        left = l;
        right = r;
        return true;
    };
    // The focused window's radio in the ear it hears alone, the other muted.
    const auto own = [&] { return window == 1 ? set(0, 3) : set(3, 0); };
    // Mode 0 follows the focus. Mode 1 gives the operator the radio that is not transmitting, and
    // splits the ears when neither is. Mode 2 follows the focus until the focused radio transmits,
    // then changes over: window 1 gives (0, 3), and (3, 0) while radio 1 sends.
    switch (mode) {
    case 0:
        return own();
    case 1:
        if (transmitting == 1) return set(3, 0);
        if (transmitting == 2) return set(0, 3);
        if (transmitting == 0) return dualReceive ? own() : set(1, 2);
        return false;
    case 2:
        if (transmitting != 0 && transmitting != 1 && transmitting != 2) return false;
        if (window == 1) return transmitting == 1 ? set(3, 0) : set(0, 3);
        return transmitting == 2 ? set(0, 3) : set(3, 0);
    default:
        return false;
    }
}

}  // namespace

void SoundModule::SetSO2RAudioRouting(int windowNr) {
    if (!RoutingInEffect() || !gStation || windowNr != gStation->FocusWindowNr()) return;
    if (windowNr != 1 && windowNr != 2) return;
    const auto radio = windowNr == 1 ? gStation->leftradio() : gStation->rightradio();
    int left = 0, right = 0;
    if (!Routing(windowNr, gSO2RSoundMode, TransmittingRadio(), radio && radio->IsDualReceive(), left, right)) return;
    TovoV5Wave* wave = Control();
    if (!wave) return;
    // Only an input whose routing differs from the remembered one is sent.
    if (left != m_leftRouting) wave->SetSoundIn(gSO2RSoundCard - 1, gSO2RLeftRadioPort, left);
    if (right != m_rightRouting) wave->SetSoundIn(gSO2RSoundCard - 1, gSO2RRightRadioPort, right);
    m_leftRouting = left;
    m_rightRouting = right;
}

namespace SoundModules {

namespace {
SoundModule* gCurrent = nullptr;
}

void Install() {
    static SoundModule module;
    // Assigning over the static object clears the remembered radio and routing but keeps its
    // address, so pointers from an earlier Install stay valid.
    module = SoundModule();
    gCurrent = &module;
    gSoundModule = &module;
}

SoundModule* Current() { return gCurrent; }

}  // namespace SoundModules
