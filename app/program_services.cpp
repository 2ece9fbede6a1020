#include "app/program_services.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "config/configuration_targets.h"
#include "config/station_dialog.h"
#include "core/radio_services.h"
#include "core/station_services.h"
#include "entry/entry_window.h"
#include "entry/entry_wiring.h"
#include "messages/message_wiring.h"
#include "radio/station_radios.h"

void InstallProgramServices(ProgramHooks hooks) {
    gConfigurationTargets = &ProgramConfigurationTargets::Instance();
    gRadioServices = &StationRadios::Instance();

    if (hooks == ProgramHooks::Leave) return;
    EntryWindowStart::Install();
    EntryWiring::Install();
    ConfigWiring::Install();
    MessageWiring::Install();
    // The placeholder own call of a new database opens the station dialog at start.
    DialogCommands::InstallStationDialogHook();
}

QByteArray ProgramServicesDocument() {
    QJsonObject o;
    for (const auto& [name, installed] : ProgramServiceStates()) o.insert(name, installed);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QList<std::pair<QString, bool>> ProgramServiceStates() {
    return {
        {QStringLiteral("ConfigurationTargets"), gConfigurationTargets != nullptr},
        {QStringLiteral("RadioServices"), gRadioServices != nullptr},
    };
}
