#pragma once
// What the station object needs of the subsystems around it (radios and ports, the spot
// store, the network, the entry windows, sound and keying). Each is a small interface whose
// members carry the names the rest of the program uses; the subsystems that own them
// implement them, and tests use recording fakes.

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/errors.h"
// The pins of the station's ports, which the radios hold.
#include "radio/cw/control_pin_port.h"


class Contact;
class MultiStation;
class QLineEdit;
class PacketSpot;

// An upward service as start-up installed it; used before that, it is a fault of the program's
// wiring, not a state to skip quietly.
template <class Service>
Service& Installed(Service* service) {
    if (!service) throw ObjectNotSetError();
    return *service;
}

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
    // The operator's audio settings into the audio control (format, length, play device).
    virtual void SetUpWaveControl() {}
    // The recording device and input for a voice message, or for contact recording.
    virtual void SelectMessageRecordDevice() {}
    virtual void SelectQsoRecordDevice() {}
};

// The keying program's object, as far as the station sets it.
class KeyingServices {
public:
    virtual ~KeyingServices() = default;
    virtual void SetCWPort(int port) = 0;
    virtual void SetCWPortAddress(int address) = 0;
    // For the problem report: the keying program's version and its speed measure.
    virtual QString Version() { return {}; }
    virtual int waitUnits() { return 0; }
};

// The multi-computer network manager.
class MultiOpServices {
public:
    virtual ~MultiOpServices() = default;
    virtual void SetXmit(bool transmitting, const QString& caption) = 0;
    // A wake-up datagram naming that station arrived from senderAddress: the station, when
    // it sits at that address and is not connected, resumes its reconnection attempts.
    virtual void CheckForReConnect(int stationNr, const QString& senderAddress) {
        (void)stationNr, (void)senderAddress;
    }
    // The transmit interlock: another computer's transmission forbids this one to send now.
    virtual bool IsSendingProhibited() { return false; }
    // A contact deleted here, for the other computers.
    virtual void DeleteQSO(Contact& contact) { (void)contact; }
    // ---- logging road and serial numbers ----
    // Another computer is this computer's call-stack target.
    virtual bool IsStackingForOtherStations() const { return false; }
    // "ReserveNr": the number reserved here, and the focus radio's frequency (kHz).
    virtual void SendReserveNr(int nr, double kHz) { (void)nr, (void)kHz; }
    // "QSONRS": this computer's serial-number table to that station (-1: every station).
    virtual void SendQSONrs(int stationNr) { (void)stationNr; }
    // A logged contact to that station (-1: every station); oldTimestamp 1900-01-01 00:00:00
    // stands for none.
    virtual void SendQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
        (void)contact, (void)stationNr, (void)oldTimestamp;
    }
    // This computer's CQ frequency as the network shows it.
    virtual void SetMyCQFrequency(double kHz) { (void)kHz; }
    // ---- end logging road ----
    // ---- edits ----
    // The station of that number is working: true for this computer, and for another one
    // while it is connected. Throws TovoError for a number the network does not know.
    virtual bool IsStationWorking(int stationNr) {
        (void)stationNr;
        return false;
    }
    // An edited contact to that station (-1: every station); oldTimestamp is the time stamp
    // under which the other computers know it.
    virtual void SendReEditQSO(Contact& contact, int stationNr, const QDateTime& oldTimestamp) {
        (void)contact, (void)stationNr, (void)oldTimestamp;
    }
    // ---- spots ----
    // A spot for the other computers (the time as "yyyy-mm-dd hh:nn:ss").
    virtual void AddSpot(const QString& call, const QString& timeText, double kHz, const QString& comment,
                         double qsxKHz, const QString& spotter, bool isWorked) {
        (void)call, (void)timeText, (void)kHz, (void)comment, (void)qsxKHz, (void)spotter, (void)isWorked;
    }
    virtual void SendDeleteSpot(const QString& call, double kHz) { (void)call, (void)kHz; }
    virtual void SendBlacklist(const QString& call) { (void)call; }
    // ---- peer computers ----
    // This computer's station number (-1 while unknown).
    virtual int MyStationNr() const { return -1; }
    // The base of the local ports of outgoing connections.
    virtual int LastPort() const { return 0; }
    virtual void SetLastPort(int port) { (void)port; }
    // The address outgoing connections leave from ("" = any).
    virtual QString LocalAddress() const { return {}; }
    // The peer object of that station number; nullptr when none.
    virtual MultiStation* StationForStationNr(int stationNr) { (void)stationNr; return nullptr; }
    // The message to every peer but this computer.
    virtual void SendAll(const QString& text) { (void)text; }
    // "ECHOREQ" to every peer (their EchoSent becomes now).
    virtual void SendEchoReq() {}
    // "FREQ" with that frequency to every peer.
    virtual void SendFreq(double kHz) { (void)kHz; }
    // "LASTQAT" with the time of this computer's latest contact, to that station.
    virtual void SendLastQAT(int stationNr) { (void)stationNr; }
    // "CQFREQ" and "PASSFREQ" with this computer's own frequencies, to every peer.
    virtual void SendCQFreq(double kHz) { (void)kHz; }
    virtual void SendPassFreq(double kHz) { (void)kHz; }
    // ---- cluster ----
    // This computer is station 0, the one that talks to the cluster for all.
    virtual bool IsMaster() const { return true; }
    // A received cluster line (ending CR LF) for the other computers (master only).
    virtual void SendPacketString(const QString& line) { (void)line; }
    // A cluster command (with its CR LF) for the master to send to its node.
    virtual void SendPacketMessage(const QString& text) { (void)text; }
    // Asks the master to close its cluster port.
    virtual void SendClosePort() {}
    // The name of a networked station (-1: this computer), as cluster commands are marked.
    virtual QString StationName(int stationNr) const { (void)stationNr; return {}; }
};

// The UDP broadcaster: documents for outside programs, and the two companion programs (the
// rotor program and the score reporter) that it starts, steers and stops.
class BroadcastServices {
public:
    virtual ~BroadcastServices() = default;
    // ---- the settings of the same names, read when the broadcaster is initialised ----
    virtual bool IsBroadcastRadio() const = 0;
    // Score broadcasting is on (setting "IsBroadcastScore").
    virtual bool IsBroadcastScore() const { return false; }
    virtual void SetIsBroadcastScore(bool on) { (void)on; }
    // App-info broadcasting is on (setting "IsBroadcastAppInfo").
    virtual bool IsBroadcastAppInfo() const { return false; }
    // ---- logging road ----
    // Contact broadcasting is on.
    virtual bool IsBroadcastContact() const { return false; }
    // With contact broadcasting, the master also sends the other computers' contacts.
    virtual bool IsBroadcastAllQsos() const { return false; }
    // The rotor program is started with this program (setting "IsStartRotorProgram").
    virtual bool IsStartRotorProgram() const { return false; }
    virtual void SetIsStartRotorProgram(bool on) { (void)on; }
    // ---- documents, each one datagram per configured target ----
    // To each default address at the default port.
    virtual void Broadcast(const QString& document) { (void)document; }
    // The radio-state document to the radio targets.
    virtual void BroadcastRadio(const QString& document) { (void)document; }
    // Sends the appinfo document (the open database and log) to the app-info targets.
    virtual void BroadcastApp(const QString& document) { (void)document; }
    // Sends a contactinfo document to the configured listeners.
    virtual void BroadcastContact(const QString& document) { (void)document; }
    // Sends the score document to the score target.
    virtual void BroadcastScore(const QString& document) { (void)document; }
    // ---- the rotor program ----
    // Turns the named rotor ("*": the one selected in the rotor program) to the bearing.
    virtual void NewGoAzi(double bearing, const QString& rotor, double offset, bool bidirectional, double band) {
        (void)bearing, (void)rotor, (void)offset, (void)bidirectional, (void)band;
    }
    virtual void NewStopRotor(const QString& rotor, double band) { (void)rotor, (void)band; }
    // Tells a running rotor program which entry window (of that radio) has the focus.
    virtual void RegisterEntryWindow(int radioNr) { (void)radioNr; }
    virtual void StartRotorProgram() {}
    virtual void StopRotorProgram(int radioNr) { (void)radioNr; }
    // ---- the score reporter ----
    virtual void StartReportingProgram() {}
    virtual void StopReportingProgram() {}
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
    // ---- logging road ----
    // Removes the spot of exactly that call at that frequency.
    virtual void DeleteExactSpot(const QString& call, double kHz) { (void)call, (void)kHz; }
    // A logged contact: the cached dupe and multiplier data of its spots, then its stations
    // marked worked.
    virtual void UpdateStationsCachedData(Contact& contact) { (void)contact; }
    virtual void StationWorked(Contact& contact) { (void)contact; }
    // The spot is one of that call.
    virtual bool IsSpotOfCall(const std::shared_ptr<PacketSpot>& spot, const QString& call) {
        (void)spot, (void)call;
        return false;
    }
    // ---- spot loaders ----
    // Reloads the collection from table PacketSpots.
    virtual void Refresh(bool sort) { (void)sort; }
    // Deletes the spots older than ageMinutes from table and collection.
    virtual void DeleteOldSpots(int ageMinutes, bool keepOwnSpots) { (void)ageMinutes, (void)keepOwnSpots; }
    // Ages the collection only, a tenth of the way at a time (for a loaded program).
    virtual void RemoveOldSpots() {}
    // A CQ spot stands within the tuning tolerance of that frequency (kHz).
    virtual bool IsCQFrequency(double kHz) const { (void)kHz; return false; }
    // The spots in frequency order, for rules that change their marks in place.
    virtual const std::vector<std::shared_ptr<PacketSpot>>& Spots() const {
        static const std::vector<std::shared_ptr<PacketSpot>> none;
        return none;
    }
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
    // A refusal on panel 1: it stays there, over whatever the program would show meanwhile,
    // until the operator's next key in the window.
    virtual void HoldStatusBarText(const QString& text, const QString& picturePath) { SetStatusBarText(text, picturePath); }
    virtual QString CallOrSpot() const = 0;
    virtual void SetDupeColor() = 0;
    virtual void SetMultColor() = 0;
    // The window holds calls stacked by the digital call stack.
    virtual bool IsCallsStacked() const { return false; }
    // The "Running" box is ticked.
    virtual bool IsRunning() const { return false; }
    // The receive frequency the window last saw (kHz); a retune sets it ahead of the radio's report.
    virtual void SetLastRxFreq(double kHz) { (void)kHz; }
    // Fills the function-key buttons from the message set of the window's mode (shift: the
    // Shift key is held; force: also when the set shown has not changed).
    virtual void LoadButtons(bool shift, bool force) { (void)shift, (void)force; }
    // ---- for the network and the tool windows ----
    // The text of the call field.
    virtual QString CallSignText() const { return {}; }
    // The call field itself (its font for windows that show calls alike); nullptr when none.
    virtual QLineEdit* CallSignField() const { return nullptr; }
    // Edit > Wipe: the contact being worked is cleared from the window.
    virtual void EditWipe() {}
    // The window gave way to another computer's transmission and may send once it ends.
    virtual void SetReadyGo(bool ready) { (void)ready; }
    // The grid-square box takes the text (a square the rules read out of another box).
    virtual void SetGridSquareText(const QString& text) { (void)text; }
    // The Exchange1 box takes the text (an exchange the rules read from the log for the call).
    virtual void SetExchange1Text(const QString& text) { (void)text; }
    // The text of the received-number box, as the operator typed it.
    virtual QString ReceivedNumberText() const { return {}; }
    // The call box shows the colour of a contact that is exactly one new multiplier.
    virtual bool CallShowsSingleNewMultColor() const { return false; }
    // The received-number box takes the text (a serial the rules split off another box).
    virtual void SetReceivedNumberText(const QString& text) { (void)text; }
    // The keyboard moves on from the box that has it to the next entry field, as Tab does.
    virtual void NextTab() {}
    // The transmit and run dots show the radios' state again (greenDot: the run dot moves here).
    virtual void SetDotColors(bool greenDot) { (void)greenDot; }
    // The frequency a local spot of the next logged call takes (kHz); a digital window's
    // Align sets it to the frequency it retunes to.
    virtual void SetSpotLocalCallFreq(double kHz) { (void)kHz; }
    // The window's radio enters a digital mode ("RTTY", "PSK") or leaves it: the digital
    // window of the radio starts, keeps or ends its engine.
    virtual void ReInitializeDigitalPortorLoad(const QString& mode) { (void)mode; }
    virtual void CloseDigitalPortforModeChange() {}
};

// The station object as the code below it reads it: the own call, the entry windows and the
// info window's messages. Installed at start-up; the station itself exists only once
// Program_Initialize has created it, which Exists() tells; the other members need it (they
// throw ObjectNotSetError before).
class StationView {
public:
    virtual ~StationView() = default;
    virtual bool Exists() const = 0;
    virtual QString MyCall() const = 0;
    // The radio number of the entry window that has the focus (reading may make the focus
    // radio broadcast its state).
    virtual int FocusWindowNr() = 0;
    // That radio's entry window, and the focused one; nullptr when there is none.
    virtual EntryWindowServices* EntryWindowFor(int radioNr) const = 0;
    virtual EntryWindowServices* FocusWindow() const = 0;
    // A line for the info window's message list.
    virtual void ShowInfoMessage(const QString& text) = 0;
};
inline StationView* gStationView = nullptr;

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

// ---- Program-wide objects that start-up creates and that live until the program ends ----

// The busted-call pattern checker.
class BustedCallCheckerServices {
public:
    virtual ~BustedCallCheckerServices() = default;
    // Loads the call-sign pattern file "callsign.pat" of the data folder.
    virtual void ComPat() = 0;
    // The message of the first pattern matching the call for the band and mode; "OK" when
    // none matches; "" when the band or mode has no class.
    virtual QString Checkcallsign(const QString& call, const QString& band, const QString& mode) = 0;
};

// The packet TNC link on the station port with the packet role.
class PacketInterfaceServices {
public:
    virtual ~PacketInterfaceServices() = default;
    // (Re)opens the packet port with its settings.
    virtual void Initialize() {}
    virtual void ClosePort() {}
    // A serial event of the packet port (fromTimer false), or the cluster window's tick.
    virtual void OnComm(bool fromTimer) { (void)fromTimer; }
    // Writes the text to the TNC unchanged.
    virtual void Output(const QString& text) { (void)text; }
};

// The station's antennas (table Antennas): which antenna serves a band, and what is known of
// each antenna (codes 0-15; -1 stands for "no antenna").
class AntennaMapServices {
public:
    virtual ~AntennaMapServices() = default;
    // Loads table Antennas.
    virtual void init() = 0;
    // The antenna after that one on the band of the frequency (kHz), wrapping; the band's first
    // antenna for a code not on the band (-1 when the band has none); 0 off every band.
    virtual int NextAntennaForBand(int antenna, double kHz) const { (void)antenna, (void)kHz; return -1; }
    // The antenna's name; "No Antenna Defined" for a negative code.
    virtual QString AntennaNameFor(int code) const {
        return code < 0 ? QStringLiteral("No Antenna Defined") : QString();
    }
    // The rotor names of the antenna with that code, comma-separated ("" when it has none);
    // for a negative code (no antenna) the code itself ("-1").
    virtual QString PortFor(int code) const { return code < 0 ? QString::number(code) : QString(); }
    // The antenna's heading offset in degrees, as decimal text; "0" for a negative code.
    virtual QString OffsetFor(int code) const { (void)code; return QStringLiteral("0"); }
    // The antenna radiates both ways; false for a negative code.
    virtual bool BidirectionalFor(int code) const { (void)code; return false; }
};

// Which of the 21 rotor windows shows which rotor (by the rotor's description, letter case
// counting), and how many users (the two radios, the heading listener) hold each.
class RotorFormManagerServices {
public:
    virtual ~RotorFormManagerServices() = default;
    // The window slot 0-20 of that rotor; -1 when unknown.
    virtual int GetIndex(const QString& description) = 0;
    // Registers a user of the rotor (a known one keeps its slot); -1 when no slot is free.
    virtual int Add(const QString& description) = 0;
    // Releases a user: the slot when the last one went (its window is to close), else -1.
    virtual int Remove(const QString& description) = 0;
    // The lowest free slot; -1 when all are taken.
    virtual int Unusedindex() = 0;
};

class QWidget;

// One rotor bearing window.
class RotorWindowServices {
public:
    virtual ~RotorWindowServices() = default;
    // The window itself (named "RotorForm"), for placing and showing it.
    virtual QWidget* Form() = 0;
    // Captions the window with the rotor's name, shows it and puts it where it last stood for
    // that rotor.
    virtual void Load(const QString& caption) = 0;
    // Remembers where the window stands for its rotor and closes it.
    virtual void Unload() = 0;
    // Shows the heading as text in the window's heading label.
    virtual void SetAziText(const QString& text) = 0;
    // Draws the bearing line from the compass centre.
    virtual void SetBearingLine(int degrees) = 0;
};

class QVariant;

// What the configuration dialog's OK and the band map's "Reset Radios" change in the running
// program, one call per owner in the order the dialog makes them. The program installs its own
// at start-up; tests install a recording fake.
class ConfigurationTargets {
public:
    virtual ~ConfigurationTargets() = default;
    // The dialog's edited copy becomes the program's port manager.
    virtual void ReplacePortManager(std::unique_ptr<PortManagerServices> manager) = 0;
    // A keying-object member set (a property) or called (a method) with one value.
    virtual void SetKeyerOption(const QString& member, const QVariant& value) = 0;
    // The radio's parallel port set up anew from the ports.
    virtual void InitializeParallelPort(int radioNr) = 0;
    virtual bool IsPacketWindowLoaded() = 0;
    // The packet TNC port reopened from the settings.
    virtual void InitializePacketInterface() = 0;
    virtual void ClearPTT() = 0;
    // The first entry window binds the radios and band maps anew; the radios' error, else 0.
    virtual int SetUpRadiosAndBandmaps() = 0;
    virtual void DeleteOldSpots(int ageMinutes, bool keepOwnSpots) = 0;
    virtual void InitAntennaMap() = 0;
    // The port manager gives every port its line functions again.
    virtual void SetRTSDTR() = 0;
    virtual void SpotsRefreshed() = 0;
    // The companion-program flags and starts; a start does nothing while the program runs.
    virtual bool IsStartRotorProgram() = 0;
    virtual void SetIsStartRotorProgram(bool on) = 0;
    virtual bool IsBroadcastScore() = 0;
    virtual void SetIsBroadcastScore(bool on) = 0;
    virtual void StartRotorProgram() = 0;
    virtual void StartReportingProgram() = 0;
    // The radio's parallel-port voice keyer has PTT enabled.
    virtual bool IsDvkRadioPttEnabled(int radioNr) = 0;
    // The radio's model code; 0 without one.
    virtual int RadioType(int radioNr) = 0;
    // The radio (1 left, 2 right) as now set up is under CAT control and has a command for
    // the radio mode ("RTTY", "PSK-R" ...).
    virtual bool IsRadioModeAvailable(int radioNr, const QString& mode) = 0;
    // The radio's own USB codec carries its audio.
    virtual bool IsRadioCodec(int radioNr) = 0;
    virtual void SetIsRadioCodec(int radioNr, bool on) = 0;
    virtual void ClearCachedMode() = 0;
    // Every OTRSP controller port closed, set and opened with its serial settings.
    virtual void ReopenOTRSPPorts() = 0;
};
inline ConfigurationTargets* gConfigurationTargets = nullptr;

// The entry window's set-up of both radios (types, ports, then Initialize), which the
// lost-radio message's Retry asks for. Installed at start-up.
class RadioSetUpServices {
public:
    virtual ~RadioSetUpServices() = default;
    virtual void SetUpRadiosAndBandmaps() = 0;
};

// ---- The program-wide service objects, created at start-up in its documented order ----

// Spots, the multi-computer network, the broadcasts and the packet TNC.
inline MultiOpServices* gMultiOpManager = nullptr;
inline BroadcastServices* gTovoInterface = nullptr;
inline SpotStoreServices* gSpotManager = nullptr;
inline PacketInterfaceServices* gPacketInterface = nullptr;

// This computer's number from the running network manager; none while no manager runs.
inline std::optional<int> RunningNetworkStationNr() {
    if (!gMultiOpManager) return std::nullopt;
    return gMultiOpManager->MyStationNr();
}

// The radio-1 and radio-2 entry windows.
inline EntryWindowServices* gEntryWindow1 = nullptr;
inline EntryWindowServices* gEntryWindow2 = nullptr;

// Radio control and the station hardware.
inline PortManagerServices* gPortManager = nullptr;
inline SoundServices* gSoundModule = nullptr;
// The keying program's object of the logger.
inline KeyingServices* gCWInt = nullptr;
// The rotor windows: which window shows which rotor, and the 21 windows themselves.
inline constexpr int kRotorFormCount = 21;
inline RotorFormManagerServices* gRotorFormManager = nullptr;
inline RotorWindowServices* gRotorForms[kRotorFormCount] = {};
// The antenna outputs per band.
inline AntennaMapServices* gAntennaMap = nullptr;
inline RadioSetUpServices* gRadioSetUp = nullptr;

// The busted-call pattern checker, created at start-up.
inline BustedCallCheckerServices* gBustedCallChecker = nullptr;
