/*
 * Passes the configuration dialog's requests on to the objects that own the work: the station, the
 * keying object, the port manager, the packet and spot objects and the reporting interface. The
 * adapter declares no data of its own; it reads global pointers at the moment of the call. Most
 * methods do nothing, or give 0 or false, when their object is null, so OK can run through with
 * parts of the program absent. Install ties the dialog to the window registry, the menu and the
 * radio retry path.
 */
#include "config/configuration_targets.h"

#include <QSet>
#include <QVariant>

#include "config/configurer.h"
#include "core/globals.h"
#include "core/program_services.h"
#include "core/settings_store.h"
#include "station/station.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "core/window_registry.h"
#include "entry/entry_menus.h"
#include "entry/entry_window.h"
#include "entry/globals.h"
#include "network/globals.h"
#include "network/packet_spot_manager.h"
#include "radio/globals.h"
#include "radio/keying_link.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port_manager.h"

ProgramConfigurationTargets& ProgramConfigurationTargets::Instance() {
    static ProgramConfigurationTargets targets;
    return targets;
}

void ProgramConfigurationTargets::ReplacePortManager(std::unique_ptr<PortManagerServices> manager) {
    // The pointer is moved on, so the caller gives up ownership and its own pointer is empty
    // afterwards. cmdOk_Click therefore works on through a raw pointer it took before the call.
    Installed(gProgramServices).ReplacePortManager(std::move(manager));
}

void ProgramConfigurationTargets::SetKeyerOption(const QString& member, const QVariant& value) {
    // Without a keying object the option is dropped silently; nothing here keeps it for later.
    CWInt* cw = KeyingObject();
    if (!cw) return;
    // These are the keying object's calls; the others its properties.
    static const QSet<QString> kCalls{QStringLiteral("ReversePaddles"), QStringLiteral("LeadTime"),
                                      QStringLiteral("TailTime"),       QStringLiteral("CharExtension"),
                                      QStringLiteral("KeyComp"),        QStringLiteral("HangTime")};
    // The match is exact and case-sensitive: LeadTime with 50 becomes Invoke("LeadTime", {50}),
    // while a name outside the set goes to Put as a property. A further keyer method must be added
    // to kCalls, or it would be written as a property.
    if (kCalls.contains(member))
        cw->Invoke(member, {value});
    else
        cw->Put(member, value);
}

void ProgramConfigurationTargets::InitializeParallelPort(int radioNr) {
    if (const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr) radio->InitializeParallelPort();
}

bool ProgramConfigurationTargets::IsPacketWindowLoaded() { return SharedCode::IsFormLoaded(QStringLiteral("PacketWindow")); }

void ProgramConfigurationTargets::InitializePacketInterface() {
    if (gPacketInterface) gPacketInterface->Initialize();
}

void ProgramConfigurationTargets::ClearPTT() {
    if (gStation) gStation->ClearPTT();
}

int ProgramConfigurationTargets::SetUpRadiosAndBandmaps() {
    // The cast gives null both for no window and for one that is not an EntryWindow. The result is
    // then 0, which cmdOk_Click takes as success, so OK goes on to its later steps.
    auto* first = dynamic_cast<EntryWindow*>(gEntryWindow1);
    return first ? first->SetUpRadiosAndBandmaps() : 0;
}

void ProgramConfigurationTargets::DeleteOldSpots(int ageMinutes, bool keepOwnSpots) {
    if (gSpotManager) gSpotManager->DeleteOldSpots(ageMinutes, keepOwnSpots);
}

void ProgramConfigurationTargets::InitAntennaMap() {
    if (gAntennaMap) gAntennaMap->init();
}

void ProgramConfigurationTargets::SetRTSDTR() {
    if (TovoPortManager* ports = ThePortManager()) ports->SetRTSDTR();
}

void ProgramConfigurationTargets::SpotsRefreshed() {
    if (gStation) emit gStation->SpotsRefreshed();
}

// The flags are the broadcaster's, read from the settings that the dialog stores.
bool ProgramConfigurationTargets::IsStartRotorProgram() {
    if (gTovoInterface) return gTovoInterface->IsStartRotorProgram();
    // Without the interface the stored text decides. toUpper lets True and true count alike, a
    // missing setting reads as False, and other text, such as 1, is false too.
    return CommonWithVemb::GetSetting(QStringLiteral("IsStartRotorProgram"), QStringLiteral("False")).toUpper() ==
           QLatin1String("TRUE");
}

void ProgramConfigurationTargets::SetIsStartRotorProgram(bool on) {
    // With no interface the flag goes nowhere from here; cmdOk_Click also saves it as a setting,
    // which is what IsStartRotorProgram falls back on.
    if (gTovoInterface) gTovoInterface->SetIsStartRotorProgram(on);
}

bool ProgramConfigurationTargets::IsBroadcastScore() {
    if (gTovoInterface) return gTovoInterface->IsBroadcastScore();
    return CommonWithVemb::GetSetting(QStringLiteral("IsBroadcastScore"), QStringLiteral("False")).toUpper() ==
           QLatin1String("TRUE");
}

void ProgramConfigurationTargets::SetIsBroadcastScore(bool on) {
    if (gTovoInterface) gTovoInterface->SetIsBroadcastScore(on);
}

void ProgramConfigurationTargets::StartRotorProgram() {
    if (gTovoInterface) gTovoInterface->StartRotorProgram();
}

void ProgramConfigurationTargets::StartReportingProgram() {
    if (gTovoInterface) gTovoInterface->StartReportingProgram();
}

bool ProgramConfigurationTargets::IsDvkRadioPttEnabled(int radioNr) {
    (void)radioNr;
    return false;
}

int ProgramConfigurationTargets::RadioType(int radioNr) {
    TovoPortManager* ports = ThePortManager();
    TovoPort* port = ports ? ports->RadioPortFor(radioNr) : nullptr;
    return port ? port->RadioType() : 0;
}

bool ProgramConfigurationTargets::IsRadioModeAvailable(int radioNr, const QString& mode) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    // slot is a pointer to member that selects which of the radio's codes belongs to the mode. It
    // must be tested before .* applies it, since applying a null one is undefined.
    const auto slot = RadioCodes::DigitalModeSlot(mode);
    if (!radio || !slot) return false;
    // OK sets the radios up before it opens the new ports, and they take their CAT links once
    // the dialog has closed; a radio bound to a CAT port counts as the CAT radio it becomes.
    const bool cat = !radio->IsNoRadio() || radio->CatPort();
    return cat && radio->IsRadioCode(RadioCodes::Codes(radioNr).*slot);
}

bool ProgramConfigurationTargets::IsRadioCodec(int radioNr) {
    const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr;
    return radio && radio->IsRadioCodec();
}

void ProgramConfigurationTargets::SetIsRadioCodec(int radioNr, bool on) {
    if (const auto radio = gStation ? gStation->RadioFor(radioNr) : nullptr) radio->SetIsRadioCodec(on);
}

void ProgramConfigurationTargets::ClearCachedMode() {
    if (auto* spots = dynamic_cast<PacketSpotManager*>(gSpotManager)) spots->ClearCachedMode();
}

void ProgramConfigurationTargets::ReopenOTRSPPorts() {
    if (TovoPortManager* ports = ThePortManager()) ports->ReopenOTRSPPorts();
}

namespace {

// A Retry after a lost radio sets the radios up as the dialog's OK does.
class RadioSetUpThroughEntryWindow : public RadioSetUpServices {
public:
    void SetUpRadiosAndBandmaps() override { ProgramConfigurationTargets::Instance().SetUpRadiosAndBandmaps(); }
};

}  // namespace

namespace ConfigWiring {

void Install() {
    // Static because gRadioSetUp keeps only the address, which must stay valid after Install
    // returns.
    static RadioSetUpThroughEntryWindow radioSetUp;
    gRadioSetUp = &radioSetUp;
    // The factory makes a new dialog without a parent, so no parent widget deletes it; the
    // constructor has already run Form_Load when the pointer is returned.
    WindowRegistry::Register(QStringLiteral("Configurer"), []() -> QWidget* { return new Configurer; });
    gEntryMenuTargets.Items.insert(QStringLiteral("mnu_ToolsConfigure"),
                                   [](EntryWindow& w, int) { EntryMenuTools::Configure(w); });
}

}  // namespace ConfigWiring
