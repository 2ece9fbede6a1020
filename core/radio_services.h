#pragma once
// The station's radios as the code below radio control sees them: what a radio reads, its
// mode set, and the station's switching between its radios. Radio control implements it and
// start-up installs it; the station object, the mode rules, the contest and the contact call
// through it.

#include <QString>
#include <memory>
#include <optional>

#include "core/station_services.h"

class RadioInterface;
class Station;

class RadioServices {
public:
    virtual ~RadioServices() = default;

    // What a radio reads now.
    struct RadioReading {
        double frequency = 0;    // receive frequency, kHz
        double txFrequency = 0;  // transmit frequency, kHz
        bool isSplit = false;
        QString mode;
    };

    // The radio's number: 1 the left radio, 2 the right one.
    virtual int RadioNr(const RadioInterface& radio) = 0;
    // The reading of the station's radio of that number (0: the transmitting radio); none
    // while the station has no such radio.
    virtual std::optional<RadioReading> Reading(int radioNr) = 0;
    // Sets the mode of the station's radio of that number (0 or 1: the left radio), queued, as
    // a contest's mode change does. Throws ObjectNotSetError when the station has no such radio.
    virtual void SetMode(int radioNr, const QString& mode) = 0;
    // A new radio object of that number, not yet bound to a port.
    virtual std::shared_ptr<RadioInterface> NewRadio(int radioNr) = 0;
    // Asks the radio for its frequency, toggling VFOs where the model needs it.
    virtual void GetFreqWithToggleCmd(RadioInterface& radio) = 0;
    // The radio's state document to outside programs (forced: even when unchanged).
    virtual void BroadcastInfo(RadioInterface& radio, bool forced) = 0;

    // ---- the station's switching; each is the station member of the same name ----
    // The station's transmitting radio was just set: drives the port manager and the parallel
    // port pins (changed: it is another radio than before).
    virtual void SetActiveRadio(Station& station, bool changed) = 0;
    virtual void SwapRadios(Station& station) = 0;
    virtual void SwapRadiosWithoutSettingFrequency(Station& station) = 0;
    virtual void SwapVFOFreqs(Station& station, bool raiseEvent) = 0;
    virtual void SetXmit(Station& station, bool transmitting, const QString& caption) = 0;
    virtual void ClearPTT(Station& station) = 0;
};
inline RadioServices* gRadioServices = nullptr;
