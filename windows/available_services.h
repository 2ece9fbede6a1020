#pragma once
// What the available window needs of neighbours that tune radios, drive the digital window,
// turn rotors and open the cluster window's menu. Each member has a working default on the
// radio object and the windows as they stand; start-up may install a fuller implementation,
// and tests install recording fakes.

#include <QString>
#include <memory>
#include <optional>

class PacketSpot;
class RadioInterface;

namespace AvailableWindow {

// A frequency a radio remembers for a band and mode.
struct BandModeFrequency {
    double kHz = 0;
    QString mode;
};

class Services {
public:
    virtual ~Services() = default;
    // Tunes the radio's main receiver to the spot: its frequency, mode and listening
    // frequency; makeActive makes the radio the active one.
    virtual void QsyMainReceiver(RadioInterface& radio, const std::shared_ptr<PacketSpot>& spot, bool makeActive);
    // The frequency the radio last used on the band of kHz in that mode; none by default.
    virtual std::optional<BandModeFrequency> BandModeFrequencyFor(RadioInterface& radio, double kHz,
                                                                  const QString& mode);
    // The digital window of that entry window (radio number) loads with, or switches to, the
    // engine of the mode ("RTTY" or "PSK"); closes its port for a mode change.
    virtual void ReInitializeDigitalPortorLoad(int windowNr, const QString& mode);
    virtual void CloseDigitalPortforModeChange(int windowNr);
    // Points the rotor of that radio ("GA:" and the heading) through the rotor program.
    virtual void RotorCommand(const QString& prefix, const QString& command, int radioNr);
    // Opens the cluster window's "Tools" menu when that window was left open.
    virtual void ShowPacketToolsMenu();
    // Qt hands windows logical buttons already, so a swapped mouse needs no mending here.
    virtual bool AreMouseButtonsSwapped() const { return false; }
};

// The installed services; the defaults when none is installed.
Services& CurrentServices();
void SetServices(Services* services);

}  // namespace AvailableWindow
