#include "app/program_services.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "app/program_startup.h"
#include "config/configuration_targets.h"
#include "config/station_dialog.h"
#include "core/radio_services.h"
#include "core/station_services.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmvari_control.h"
#include "digital/window/digital_window_addrx.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_entry_targets.h"
#include "digital/window/digital_window_mmvari_browser.h"
#include "entry/digital_entry_targets.h"
#include "entry/entry_window.h"
#include "entry/rx_click_entry.h"
#include "entry/entry_wiring.h"
#include "logdb/settings_table.h"
#include "entry/macro_window_operations.h"
#include "messages/message_wiring.h"
#include "radio/radio_interface.h"
#include "radio/station_radios.h"
#include "station/station_view.h"

void InstallProgramServices(ProgramHooks hooks) {
    gConfigurationTargets = &ProgramConfigurationTargets::Instance();
    gProgramServices = &ProgramStart::Instance();
    gStationView = &GlobalStationView::Instance();
    gSettingsCatalog = &DBInterface::LogSettingsCatalog::Instance();
    static EntryMacroWindowOperations macroWindowOperations;
    gMacroWindowOperations = &macroWindowOperations;
    gRadioServices = &StationRadios::Instance();
    // MMTTY runs only on Windows: the windows that choose it are told it is not available.
    gMmttyEngines = &UnavailableMmttyEngines::Instance();
    // MMVARI too: its engine windows open with their controls and say the modem is not available.
    gMmvariEngines = &UnavailableMmvariEngines::Instance();
    // The additional receive windows' TNC initialisation strings go through the macro expander.
    gMultiRxMacroExpander = &DigitalInitStringExpander::Instance();
    // The digital windows' transmit path, grab list and QTC panel reach the entry windows, and
    // the radios are told whether a digital transmission is starting or on the air.
    gDigitalEntryTargets = &EntryDigitalTargets::Instance();
    gDigitalWindowState = &DigitalWindows::TransmitState();
    // Words clicked and keys typed in received text reach the entry windows.
    gRxClickEntries = &EntryRxClickEntries::Instance();
    // The MMVARI browsers print through the digital windows' processor and reach the entry windows.
    gMmvariMultiRXServices = &DigitalWindowMmvariBrowserServices::Instance();

    if (hooks == ProgramHooks::Leave) return;
    SharedCode::gLoadFirstEntryWindowHook = EntryWindowStart::LoadFirstEntryWindow;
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
        {QStringLiteral("ProgramServices"), gProgramServices != nullptr},
        {QStringLiteral("StationView"), gStationView != nullptr},
        {QStringLiteral("SettingsCatalog"), gSettingsCatalog != nullptr},
        {QStringLiteral("MacroWindowOperations"), gMacroWindowOperations != nullptr},
        {QStringLiteral("RadioServices"), gRadioServices != nullptr},
        {QStringLiteral("MmttyEngines"), gMmttyEngines != nullptr},
        {QStringLiteral("MmvariEngines"), gMmvariEngines != nullptr},
        {QStringLiteral("DigitalEntryTargets"), gDigitalEntryTargets != nullptr},
        {QStringLiteral("RxClickEntries"), gRxClickEntries != nullptr},
        {QStringLiteral("MmvariMultiRXServices"), gMmvariMultiRXServices != nullptr},
    };
}
