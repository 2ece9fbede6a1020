#pragma once
// The station's radios as radio control serves them to the code below it. Stateless: it reads
// the program's station, or the station it is handed.

#include "core/radio_services.h"

class StationRadios : public RadioServices {
public:
    static StationRadios& Instance();

    int RadioNr(const RadioInterface& radio) override;
    std::optional<RadioReading> Reading(int radioNr) override;
    void SetMode(int radioNr, const QString& mode) override;
    std::shared_ptr<RadioInterface> NewRadio(int radioNr) override;
    void GetFreqWithToggleCmd(RadioInterface& radio) override;
    void BroadcastInfo(RadioInterface& radio, bool forced) override;
    void SetActiveRadio(Station& station, bool changed) override;
    void SwapRadios(Station& station) override;
    void SwapRadiosWithoutSettingFrequency(Station& station) override;
    void SwapVFOFreqs(Station& station, bool raiseEvent) override;
    void SetXmit(Station& station, bool transmitting, const QString& caption) override;
    void ClearPTT(Station& station) override;
};
