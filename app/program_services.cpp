#include "app/program_services.h"

#include "config/configuration_targets.h"
#include "config/station_dialog.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "entry/macro_window_operations.h"
#include "messages/message_wiring.h"

void InstallProgramServices() {
    gConfigurationTargets = &ProgramConfigurationTargets::Instance();
    EntryWindowStart::Install();
    EntryWiring::Install();
    ConfigWiring::Install();
    MessageWiring::Install();
    static EntryMacroWindowOperations macroWindowOperations;
    gMacroWindowOperations = &macroWindowOperations;
    // The placeholder own call of a new database opens the station dialog at start.
    DialogCommands::InstallStationDialogHook();
}

QList<std::pair<QString, bool>> ProgramServiceStates() {
    return {
        {QStringLiteral("ConfigurationTargets"), gConfigurationTargets != nullptr},
        {QStringLiteral("MacroWindowOperations"), gMacroWindowOperations != nullptr},
    };
}
