/*
 * Carries out tuning, digital window, rotor and menu requests by passing them to the radio, the
 * entry windows, the rotor function and the packet window. CurrentServices returns the object
 * given to SetServices, or one shared default object while none is set; setting null brings the
 * default back.
 */
#include "windows/available_services.h"

#include <QCursor>
#include <QMenu>

#include "core/globals.h"
#include "core/station_services.h"
#include "station/station.h"
#include "core/window_persistence.h"
#include "logdb/packet_spot.h"
#include "network/packet_window.h"
#include "network/rotor_commands.h"
#include "radio/radio_interface.h"

namespace AvailableWindow {

namespace {
// Not owned: whoever installs an object must keep it alive until another one, or null, takes its
// place.
Services* gInstalled = nullptr;
}  // namespace

void Services::QsyMainReceiver(RadioInterface& radio, const std::shared_ptr<PacketSpot>& spot, bool makeActive) {
    radio.QsyMainReceiver(spot, makeActive);
}

std::optional<BandModeFrequency> Services::BandModeFrequencyFor(RadioInterface& radio, double kHz,
                                                                const QString& mode) {
    (void)radio, (void)kHz, (void)mode;
    // Nothing is remembered by default, so a band button falls back to a sub-band edge.
    return std::nullopt;
}

void Services::ReInitializeDigitalPortorLoad(int windowNr, const QString& mode) {
    if (EntryWindowServices* entry = windowNr == 2 ? gEntryWindow2 : gEntryWindow1) entry->ReInitializeDigitalPortorLoad(mode);
}

void Services::CloseDigitalPortforModeChange(int windowNr) {
    if (EntryWindowServices* entry = windowNr == 2 ? gEntryWindow2 : gEntryWindow1) entry->CloseDigitalPortforModeChange();
}

void Services::RotorCommand(const QString& prefix, const QString& command, int radioNr) {
    TovoLoggerCommon::RotorCommand(prefix, command, radioNr);
}

void Services::ShowPacketToolsMenu() {
    if (!SharedCode::WasWindowOpen(QStringLiteral("PacketWindow"))) return;
    if (PacketWindow* packet = PacketWindow::LoadedInstance(); packet && packet->mnu_Tools)
        packet->mnu_Tools->popup(QCursor::pos());
}

Services& CurrentServices() {
    static Services defaults;
    return gInstalled ? *gInstalled : defaults;
}

void SetServices(Services* services) { gInstalled = services; }

}  // namespace AvailableWindow
