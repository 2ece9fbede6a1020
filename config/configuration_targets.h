#pragma once
// The running program as the configuration dialog's OK reaches it: each call goes to the
// subsystem that owns it. Installed once at start-up with the Config menu's item.

#include "core/station_services.h"

class ProgramConfigurationTargets : public ConfigurationTargets {
public:
    static ProgramConfigurationTargets& Instance();

    void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) override;
    void SetKeyerOption(const QString& member, const QVariant& value) override;
    void InitializeParallelPort(int radioNr) override;
    bool IsPacketWindowLoaded() override;
    void InitializePacketInterface() override;
    void ClearPTT() override;
    int SetUpRadiosAndBandmaps() override;
    void DeleteOldSpots(int ageMinutes, bool keepOwnSpots) override;
    void InitAntennaMap() override;
    void SetRTSDTR() override;
    void SpotsRefreshed() override;
    bool IsStartRotorProgram() override;
    void SetIsStartRotorProgram(bool on) override;
    bool IsBroadcastScore() override;
    void SetIsBroadcastScore(bool on) override;
    void StartRotorProgram() override;
    void StartReportingProgram() override;
    bool IsDvkRadioPttEnabled(int radioNr) override;
    int RadioType(int radioNr) override;
    bool IsRadioModeAvailable(int radioNr, const QString& mode) override;
    bool IsRadioCodec(int radioNr) override;
    void SetIsRadioCodec(int radioNr, bool on) override;
    void ClearCachedMode() override;
    void ReopenOTRSPPorts() override;
};

namespace ConfigWiring {
// The Config menu's "Configure Ports, Mode Control, Audio, Other" opens the dialog.
void Install();
}  // namespace ConfigWiring
