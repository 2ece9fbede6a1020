#include "app/program_services.h"

#include "config/configuration_targets.h"
#include "config/station_dialog.h"
#include "core/radio_services.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "messages/message_wiring.h"
#include "radio/station_radios.h"

void InstallProgramServices() {
    gConfigurationTargets = &ProgramConfigurationTargets::Instance();
    gRadioServices = &StationRadios::Instance();
    EntryWindowStart::Install();
    EntryWiring::Install();
    ConfigWiring::Install();
    MessageWiring::Install();
    // The placeholder own call of a new database opens the station dialog at start.
    DialogCommands::InstallStationDialogHook();
}

QList<std::pair<QString, bool>> ProgramServiceStates() {
    return {
        {QStringLiteral("ConfigurationTargets"), gConfigurationTargets != nullptr},
        {QStringLiteral("RadioServices"), gRadioServices != nullptr},
    };
}
