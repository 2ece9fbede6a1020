#pragma once
// What the station object needs of the subsystems around it (radios and ports, the spot
// store, the network, the entry windows, sound and keying). Each is a small interface whose
// members carry the names the rest of the program uses; the subsystems that own them
// implement them, and tests use recording fakes.

#include <QString>
#include <memory>

class Contact;
class PacketSpot;

// One parallel port's pins (pin 14 is a hardware-inverted control line, pin 3 a data line).
class ControlPinPort {
public:
    virtual ~ControlPinPort() = default;
    virtual void PinSet(int pin, bool value) = 0;
};

// A station port (the CAT link of a radio, or an LPT port serving radios).
class StationPort {
public:
    virtual ~StationPort() = default;
    virtual int RadioType() const = 0;         // radio model code (225 FT-857, 233 FT-897 …)
    virtual int AssociatedRadioNr() const = 0;  // 1, 2, or 0 for both radios
};

// The station's port manager.
class PortManagerServices {
public:
    virtual ~PortManagerServices() = default;
    virtual void SetActiveRadio(int radioNr) = 0;
    // The parallel port that serves that radio (or both radios); nullptr when none.
    virtual StationPort* LPTPortFor(int radioNr) = 0;
    virtual int CWAdjPortAddress(int radioNr) = 0;
    virtual bool IsDVKFor(int radioNr) = 0;
};

// Voice-message playback device selection.
class SoundServices {
public:
    virtual ~SoundServices() = default;
    virtual void SelectPlayDevice(int radioNr) = 0;
};

// The keying program's object, as far as the station sets it.
class KeyingServices {
public:
    virtual ~KeyingServices() = default;
    virtual void SetCWPort(int port) = 0;
    virtual void SetCWPortAddress(int address) = 0;
};

// The multi-computer network manager.
class MultiOpServices {
public:
    virtual ~MultiOpServices() = default;
    virtual void SetXmit(bool transmitting, const QString& caption) = 0;
};

// The UDP broadcaster.
class BroadcastServices {
public:
    virtual ~BroadcastServices() = default;
    virtual bool IsBroadcastRadio() const = 0;
};

// The spot store.
class SpotStoreServices {
public:
    virtual ~SpotStoreServices() = default;
    virtual std::shared_ptr<PacketSpot> CheckForSpotAtFrequency(double kHz, const QString& call,
                                                                bool ignorePseudoSpots,
                                                                const QString& availableCall) = 0;
    virtual std::shared_ptr<PacketSpot> CheckForCallStackedAtFrequency(double kHz, const QString& call,
                                                                       bool ignorePseudoSpots,
                                                                       const QString& availableCall) = 0;
};

// Sending of messages (CW through the keying program, voice, digital).
class SendingServices {
public:
    virtual ~SendingServices() = default;
    virtual bool IsSending() const = 0;
    // Stops every transmission of the entry window (keepRepeat keeps the CQ repeat running).
    virtual void StopSending(bool keepRepeat) = 0;
};
inline SendingServices* gSending = nullptr;

// What the station and the scheduler call on an entry window.
class EntryWindowServices {
public:
    virtual ~EntryWindowServices() = default;
    // Panel 1 of the status bar: the text, with the picture file shown beside it ("" = none).
    virtual void SetStatusBarText(const QString& text, const QString& picturePath) = 0;
    virtual QString CallOrSpot() const = 0;
    virtual void SetDupeColor() = 0;
    virtual void SetMultColor() = 0;
};

// The slow windows the scheduler refreshes; each call is made only while that window is open.
class SchedulerWindowServices {
public:
    virtual ~SchedulerWindowServices() = default;
    virtual bool IsWindowOpen(const QString& windowName) const = 0;
    virtual void LogRefreshDupeTable(const QString& call) = 0;      // "Log"
    virtual void LogRefreshLogTable() = 0;                          // "Log"
    virtual void SuperCheckRefreshCalls(const QString& call) = 0;   // "SuperCheckPartial"
    virtual void ShowNeededMultsForContest() = 0;                   // "AvailableMultsAndQs"
    virtual void RefreshScoreSummary() = 0;                         // "ScoreSummary"
    virtual void ShowMults(const std::shared_ptr<Contact>& contact, bool focus) = 0;  // "MultsByBand"
};
