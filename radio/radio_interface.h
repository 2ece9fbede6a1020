#pragma once
// One radio (or, with one rig worked as two, one VFO): what the program believes about it
// (both VFOs, mode, split, RIT/XIT, receive or transmit, filters, antenna), the station port
// that carries its CAT link and the parallel port that carries its control pins. Two exist
// for the whole run, radio 1 (left) and radio 2 (right). Initialize sets one up from its
// port's radio model: command slots, serial link values and the start-up commands. The poll
// cycle, the reply parsers and the set operations of each make build on the members below.

#include <QObject>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

#include "radio/output_scheduler.h"
#include "radio/radio_codes.h"

class ControlPinPort;
class StationPort;
class TovoPort;
class FrequencyManager;
class RadioCommandManager;
class QTimer;
class PacketSpot;

// What a radio needs of the digital-mode windows besides whether one is open; without them
// none is starting or running a transmission.
class DigitalWindowState {
public:
    virtual ~DigitalWindowState() = default;
    // A digital window is inside its transmit-start handling.
    virtual bool IsStartingTransmit() const = 0;
    // A digital transmission is running.
    virtual bool IsTransmitting() const = 0;
};
inline DigitalWindowState* gDigitalWindowState = nullptr;

class RadioInterface : public QObject {
    Q_OBJECT
public:
    explicit RadioInterface(int radioNr = 1, QObject* parent = nullptr);
    ~RadioInterface() override;

    // ---- stored properties ----
    int RadioNr() const { return m_radioNr; }
    void SetRadioNr(int nr) { m_radioNr = nr; }
    // 0 manual (no CAT), 1 own port, 2 main VFO of a rig worked as two, 3 its second VFO.
    int RadioInterfaceType() const { return m_interfaceType; }
    void SetRadioInterfaceType(int t) { m_interfaceType = t; }

    // Millisecond clock values before which frequency reports / VFO-swap reports are ignored.
    qint64 IgnorePollsUntil() const { return m_ignorePollsUntil; }
    void SetIgnorePollsUntil(qint64 ms) { m_ignorePollsUntil = ms; }
    qint64 IgnoreSwapsUntil() const { return m_ignoreSwapsUntil; }
    void SetIgnoreSwapsUntil(qint64 ms) { m_ignoreSwapsUntil = ms; }

    std::shared_ptr<RadioCommandManager> CmdManager() const { return m_cmdManager; }
    void SetCmdManager(std::shared_ptr<RadioCommandManager> m) { m_cmdManager = std::move(m); }
    std::shared_ptr<FrequencyManager> FreqMgr() const { return m_freqMgr; }
    void SetFreqMgr(std::shared_ptr<FrequencyManager> m) { m_freqMgr = std::move(m); }

    std::shared_ptr<ControlPinPort> RadioControlPort() const { return m_controlPort; }
    void SetRadioControlPort(std::shared_ptr<ControlPinPort> port) { m_controlPort = std::move(port); }
    std::shared_ptr<ControlPinPort> AntennaControlPort() const { return m_antennaPort; }
    void SetAntennaControlPort(std::shared_ptr<ControlPinPort> port) { m_antennaPort = std::move(port); }
    QString CurrentRotorDesc() const { return m_currentRotorDesc; }
    void SetCurrentRotorDesc(const QString& d) { m_currentRotorDesc = d; }

    // Words per minute; a 0 is read from the setting "CW Speed <nr>" at the first look, and a
    // new value is saved there.
    int CWSpeed();
    void SetCWSpeed(int wpm);
    // The radio's own audio codec carries voice and digital audio ("IsRadioCodec <nr>").
    bool IsRadioCodec() const { return m_isRadioCodec; }
    void SetIsRadioCodec(bool on);
    int AntennaCode() const { return m_antennaCode; }
    void SetAntennaCode(int code) { m_antennaCode = code; }
    // Least gap between two CAT outputs (ms).
    int OutputMinDelay() const { return m_outputMinDelay; }
    void SetOutputMinDelay(int ms) { m_outputMinDelay = ms; }
    int MicLevel() const { return m_micLevel; }
    void SetMicLevel(int level);  // 0 is ignored
    int AFGain() const { return m_afGain; }
    void SetAFGain(int gain);  // 0 mutes and keeps the gain
    bool Mute() const { return m_mute; }
    void SetMute(bool on) { m_mute = on; }

    bool IsSplit() const { return m_isSplit; }
    void SetIsSplit(bool split) { m_isSplit = split; }
    bool IsDualReceive() const { return m_isDualReceive; }
    void SetIsDualReceive(bool on) { m_isDualReceive = on; }
    bool IsDiversity() const { return m_isDiversity; }
    void SetIsDiversity(bool on) { m_isDiversity = on; }
    bool IsVFOA() const { return m_isVFOA; }
    void SetIsVFOA(bool on) { m_isVFOA = on; }
    bool isRX() const { return m_isRx; }
    void SetisRX(bool rx) { m_isRx = rx; }
    QString name() const { return m_name; }
    void Setname(const QString& n) { m_name = n; }
    bool IsDead() const { return false; }
    int IcomCnt() const { return m_icomCnt; }
    void SetIcomCnt(int n) { m_icomCnt = n & 0xFF; }
    bool ResetRxFreq() const { return m_resetRxFreq; }
    void SetResetRxFreq(bool on) { m_resetRxFreq = on; }
    bool IsXITOn() const { return m_isXITOn; }
    void SetIsXITOn(bool on) { m_isXITOn = on; }
    bool IsRITOn() const { return m_isRITOn; }
    void SetIsRITOn(bool on) { m_isRITOn = on; }
    double RITFrequency() const { return m_ritFrequency; }
    void SetRITFrequency(double kHz) { m_ritFrequency = kHz; }
    bool IsBandwidthNarrow() const { return m_isBandwidthNarrow; }
    void SetIsBandwidthNarrow(bool on) { m_isBandwidthNarrow = on; }

    virtual QString Mode() const { return m_mode; }
    void SetMode(const QString& mode) { m_mode = mode; }
    double VFOAFrequency() const { return m_vfoA; }
    // Also refreshes the band-data and antenna outputs and the rotor windows.
    void SetVFOAFrequency(double kHz);
    double VFOBFrequency() const { return m_vfoB; }
    void SetVFOBFrequency(double kHz) { m_vfoB = kHz; }
    // Transverter and digital audio offsets between the dial and the logged frequency (kHz).
    double TrvrOffset() const { return m_trvrOffset; }
    void SetTrvrOffset(double kHz) { m_trvrOffset = kHz; }
    double DigiOffset() const { return m_digiOffset; }
    void SetDigiOffset(double kHz) { m_digiOffset = kHz; }
    void SaveTrvrOffset();

    virtual StationPort* CommPort() const { return m_commPort.get(); }
    void SetCommPort(std::shared_ptr<StationPort> port) { m_commPort = std::move(port); }
    // The CAT port as a station port of the port manager; nullptr when there is none.
    TovoPort* CatPort() const;
    // The entry window's poll timer of this radio; nullptr when the radio is not polled.
    QTimer* timer() const { return m_timer; }
    void Settimer(QTimer* t) { m_timer = t; }

    // The frequency last asked of SetFrequency (kHz).
    double RequestedFrequency() const { return m_requestedFrequency; }
    // Poll interval of a CI-V radio (ms), restored after fast polling.
    int PollInterval() const { return m_pollInterval; }
    bool IsNewReplyExpected() const { return m_isNewReplyExpected; }
    void SetIsNewReplyExpected(bool on) { m_isNewReplyExpected = on; }
    qint64 LastReplyTime() const { return m_lastReplyTime; }
    void SetLastReplyTime(qint64 ms) { m_lastReplyTime = ms; }
    qint64 LastOutputTime() const { return m_lastOutputTime; }
    // Time of the last CI-V command written, by the queue or by Output.
    qint64 LastQueueOutputTime() const { return m_lastQueueOutputTime; }

    // ---- derived values ----
    // The receive frequency.
    virtual double Frequency() const;
    // The transmit frequency: VFO B when split or when this is the second VFO of one rig.
    virtual double TXFreq() const { return (m_isSplit || m_interfaceType == 3) ? m_vfoB : m_vfoA; }
    // The frequency of the other VFO.
    double SplitFrequency() const;
    // The dial frequency with the transverter and digital offsets taken off.
    double RadioFrequency() const;
    double Band() const;
    int MHz() const;
    std::shared_ptr<RadioInterface> OtherRadio() const;
    int RadioType() const;

    // ---- predicates ----
    bool IsNoRadio() const { return m_interfaceType == 0; }
    bool IsIcom() const;
    bool IsYaesu() const;
    bool IsNoPollRadio() const { return RadioType() == 260; }
    bool IsCWMode() const { return Mode().startsWith(QLatin1String("CW")); }
    bool IsSSBMode() const { return Mode().endsWith(QLatin1String("SB")); }
    bool IsActive() const;
    bool IsWinKey() const;
    bool IsCQFrequency() const;
    // The slot holds something to send.
    bool IsRadioCode(const RadioCodes::CatCode& cmd) const;
    bool IsDvkRadioPttEnabled() const;
    bool IsSO2RCwRadio() const;

    // ---- port selections ----
    TovoPort* CWPort() const;
    // The CW port's number + 1 (1-11); 0 without one.
    int CWPortSelection() const;
    // Stands in for the port manager's answer where the station has none of its own.
    void SetCWPortSelection(int index) { m_cwPortSelection = index; }
    int LPTPortSelection() const;
    int PTTDelay() const;

    // ---- descriptions ----
    QString Description() const;
    QString FullDescription() const;
    QString StatusDescription() const;
    QString DXSpiderString() const;

    // ---- set-up ----
    // Sets the object up as radio nr from its interface type and port: command slots, serial
    // link values, the start-up and dual-receive commands.
    void Initialize(int nr);
    // Sends the closing command and closes the serial line.
    void ClosePort();
    // Makes this radio the station's active radio unless a transmission must not be cut.
    void MakeActiveRadio();

    // ---- frequency setting (frequency_setting.cpp; the makes' branches in frequency_*.cpp) ----
    // Tunes the receive VFO (or the VFO this object stands for) to a logged frequency: the
    // offsets come off, the dial frequency is checked (below 1800 kHz, and beyond what the
    // make can tune, it is refused with a status text) and the make's branch sends it.
    // makeActive: the tuned VFO or radio also transmits. leaveSplit: split and the transmit
    // VFO stay. switchToVfoB: the FT-897 first selects the VFO of this object.
    // removeQueuedCommands: a CI-V radio drops the frequency commands still queued.
    virtual void SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB,
                              bool removeQueuedCommands);
    // Puts the transmit frequency on the other VFO and switches split on; a frequency outside
    // every band is refused with a status text.
    virtual void SetSplitFrequency(double kHz);

    // One retune as the make's branch sees it.
    struct FrequencyRequest {
        double requested = 0;  // as logged (kHz)
        double dial = 0;       // what the radio is sent: the offsets taken off
        double stored = 0;     // what the VFO field records: the dial frequency plus the offsets
        bool makeActive = false;
        bool leaveSplit = false;
        bool switchVFO = false;
        bool replaceQueued = false;
    };
    // The VFO-B path: the second VFO of one rig, or a rig of its own receiving on VFO B.
    bool IsVFOBPath() const { return m_interfaceType == 3 || (m_interfaceType == 1 && !m_isVFOA); }
    // Transmit (or split) moves to the VFO just tuned.
    bool TransmitFollows(const FrequencyRequest& r) const { return (r.makeActive || m_isSplit) && !r.leaveSplit; }
    // A tuned radio that is to transmit becomes the active one, outside SO2R without a retune.
    void ApplySwapRule(bool makeActive);
    // The command slots of this radio number.
    const RadioCodes::RadioCodeSet& CodeSet() const { return RadioCodes::Codes(m_radioNr); }
    void SendSlot(RadioCodes::CatCode RadioCodes::RadioCodeSet::*slot) { Output(CodeSet().*slot); }
    // Puts a slot's command into the CI-V queue as that command type.
    void QueueSlot(RadioCodes::CatCode RadioCodes::RadioCodeSet::*slot, int commandType);
    // The next command on the port leaves no sooner than ms after the last one written; the
    // radio needs the time, and nothing blocks meanwhile.
    void HoldOutput(int ms);
    // Looks up the transverter offset of the frequency's band.
    void SetTransceiverOffset(double kHz);

    // ---- frequency encoders (the dial frequency, kHz) ----
    // Four packed-BCD digit pairs of the frequency in 10 Hz, least significant first.
    static QString BCDString(double kHz);
    // The same four bytes and the trailer (a Yaesu instruction) as a fifth.
    static QByteArray BCDByte(double kHz, int trailer);
    // Five packed-BCD pairs of the frequency in Hz (1 Hz always 0), least significant first;
    // four for the IC-735; empty below 100 kHz.
    QString IcomBCDString(double kHz) const;
    // A whole CI-V frame carrying the frequency: command 5 sets it, 0 transfers it (split).
    QByteArray IcomBCDByte(double kHz, int command, int address) const;
    // The older Yaesu clarifier-offset block.
    static QByteArray YaesuClarifierCmd(double offsetKHz);
    // The band-select text ("BS00;" ... "BS11;") of the frequency's band.
    static QString BandSelectCommand(double kHz);
    // Sends the FT-817 family's frequency block and records VFO A.
    void SendFT817Frequency(double dialKHz);
    // Puts the mode on the radio and returns it; "SSB" is the sideband of the frequency
    // (LSB below 8000 kHz). The queue flag matters only to rigs with a command queue.
    virtual QString SetMode(const QString& mode, bool force, bool queue);
    virtual void SetSplit(bool on);
    // A radio without CAT control takes the current contest's mode and, when forced or still
    // untuned, the default frequency of that mode for this radio.
    void SetManualRadioMode(bool forceFrequency);
    // Tells the radio's followers that its frequency, mode or split changed.
    void InitiateInterrupt();
    // Writes a command to the radio's CAT port.
    virtual void Output(const RadioCodes::CatCode& command);
    // Hands a CI-V command of that command type to the radio's command queue.
    virtual void QueueIcomCommand(const RadioCodes::CatCode& command, int commandType);
    virtual void SetXmit(bool transmitting);
    // CW is being keyed now. Without the shared block no keying program can key, although the
    // block's own reading counts a fresh block as sending.
    static bool IsKeyingCW();

    // ---- tuning and receiver operations (tuning_operations.cpp) ----
    // Tunes to a spot: its frequency, the contest's mode for it and, where this radio may
    // transmit there, its listening frequency as split; the spot becomes the selected one.
    // makeActive: in SO2V the tuned VFO also transmits.
    void QsyMainReceiver(const std::shared_ptr<PacketSpot>& spot, bool makeActive);
    // The next band up or down: the frequency last used there in the contact's mode, else the
    // band's step target; in SO2R the other radio's band is skipped.
    void BandUp(bool makeActive);
    void BandDown(bool makeActive);
    // One tuning step (five with largeStep) of the mode's step setting: the RIT offset while
    // RIT is on, else the VFO. CI-V radios take a step at most every kCivTuneIntervalMs.
    void TuneUp(bool largeStep);
    void TuneDown(bool largeStep);
    static constexpr int kCivTuneIntervalMs = 200;
    // RIT follows the Running box: on while running, off while searching.
    void SetRITOnOrOff();
    void ToggleRIT();
    void ClearRIT();
    void ToggleXIT();
    // Exchanges VFO A and VFO B on the radio: by its own command, or by retuning both.
    virtual void SwapVFOFreqs();
    // CI-V: both station radios receive on VFO A; the radio number's VFO-A command is queued.
    void SetIcomVFOA(int radioNr);
    // FT-897: reads both VFOs at start by selecting each in turn, once the polls brought the
    // first. Nothing waits: the checks run from a timer.
    virtual void GetFreqWithToggleCmd();
    // Sub receiver (dual watch) on or off.
    void ToggleDualReceive();
    // SO2V: which receiver the operator hears as the focus moves between the entry windows.
    void RxLeftOn();
    void RxLeftOff();
    void RxRightOn();
    void RxRightOff();

    // ---- audio, antenna, filter, codec and microphone (audio_filter_commands.cpp) ----
    // setAudio 1 audio on, 2 audio off, anything else toggles.
    void AFGainToggle(int setAudio);
    // Antenna port 1 to 4; where the model has a receive-antenna command per port, repeated
    // requests of one port alternate between it and the plain antenna command.
    void RadioAntRxAnt(int antennaPort);
    // Narrow and wide filter of the radio's mode; raises ModeChange.
    void ToggleBandwidth();
    void SetCWNarrow();
    void SetCWWide();
    void SetLSBNarrow();
    void SetLSBWide();
    void SetUSBNarrow();
    void SetUSBWide();
    void SetDigitalNarrow();
    void SetDigitalWide();
    // The radio's own USB audio codec, for voice or for data; one flag for both uses.
    void EnableVoiceCodec();
    void DisableVoiceCodec();
    void EnableDataCodec();
    void DisableDataCodec();
    bool IsCodecOn() const { return m_isCodecOn; }
    // Microphone gain to 0 (asking the radio for its gain first) and back to MicLevel.
    void MuteMic();
    void ResetMic();
    int LastAntennaPort() const { return m_lastAntennaPort; }

    // ---- outputs of the radio's state (radio_state_broadcast.cpp, antenna_outputs.cpp) ----
    // After a band change (or forced): the band's first antenna to the SO2R controller and to
    // the antenna pins of the radio's parallel port.
    virtual void setLPTPort(bool forced);
    // After a band change, or when "Display My Rotors" changed: closes the rotor windows of the
    // antenna left and opens those of the band's antenna.
    virtual void setRotorForms();
    // Steps to the band's next antenna and returns its name; "" while transmitting.
    QString NextAntenna();
    // Binds the radio's parallel-port objects and puts the port's control pins at rest.
    void InitializeParallelPort();
    // The RadioInfo document of the radio's state now.
    QString XMLDescription();
    // Sends the RadioInfo document when something in it changed since the last one, or when
    // forced. Radio 2 of a one-radio station sends nothing.
    virtual void BroadcastInfo(bool forced);

    // ---- poll cycle ----
    // One tick of the radio's poll timer: polls, and lets a CI-V radio's queue write one command.
    void TimerPop();
    // Polls the radio once (also right after a set operation) and checks the lost-radio clock.
    void GetInformation();
    // The CI-V poll: queues the next read of the rotation and the frequency read.
    void IcomGetInformation();
    void FT900GetInformation();
    // Makes a CI-V radio receive on VFO A / VFO B and read its frequency.
    void GetIcomVFOAFreq();
    void GetIcomVFOBFreq();
    // The FTDX-9000 writer: writes the text and sets the gap before the next command by what
    // it was (a frequency command in a new MHz needs a second).
    void FTDX9000Output(const QString& text);
    // Writes the FT-1000 family's 5-byte commands one at a time, spaced like any command.
    void ParseFT1000Output(const QByteArray& bytes);
    // Sends the command a macro put in the user CAT slot.
    void OutputCatCmd();
    // The lost-radio clock: restarts it (checkTimeout false, or while a suspension lasts) and
    // returns 200, or returns the milliseconds since it was started. suspendTimeout makes the
    // next 30 calls restarts.
    qint64 IsRadioTimeout(int radioNr, bool checkTimeout, bool suspendTimeout);
    // Suspends the lost-radio check of both station radios (after a long operation).
    void SuspendRadioTimeout();
    // Turns the radio into a manual one.
    void KillRadio();
    // The lost-radio message is up; the radio is not polled until it is answered.
    bool IsLostRadioReportOpen() const { return m_lostRadioReportOpen; }
    // Frequency of a manual radio after a digital engine moved its audio offset.
    void UpdateNoRadioFrequency();
    // A radio trace line with the radio's state; "" while tracing is off.
    QString TraceRadioLog(const QVariant& value) const;
    QString TraceRadioLog(const RadioCodes::CatCode& value) const;
    // A value as trace text: numbers in decimal, texts and byte lists as hexadecimal bytes.
    static QString FormatString(const QVariant& value);
    static QString FormatString(const RadioCodes::CatCode& value);
    // The pacing of the radio's CAT port; nullptr without a port.
    OutputScheduler* Scheduler() const;

    // ---- receive path (radio_receive.cpp) ----
    // The serial event of the radio's CAT port: a receive event runs the reply assembler of
    // the radio's family, which cuts whole replies out of what arrived and hands each on.
    void OnComm();
    // One whole reply: the text of a ";" family with its ";", the text of a carriage-return
    // family without the CR, the bytes of a binary reply, or a CI-V frame as hex text (two
    // upper-case digits per byte). Parses it, records the frequency memory, hands it to the
    // second VFO in SO2V and tells the followers.
    void InterpretResponse(const QByteArray& reply);
    // A VFO reading is taken once its band is confirmed: a reading on another band than the
    // previous one only when it comes again. Below 100 kHz never.
    bool CheckVFOAFreq(double kHz);
    bool CheckVFOBFreq(double kHz);
    double LastVFOAReading() const { return m_lastVFOAReading; }
    void SetLastVFOAReading(double kHz) { m_lastVFOAReading = kHz; }
    double LastVFOBReading() const { return m_lastVFOBReading; }
    void SetLastVFOBReading(double kHz) { m_lastVFOBReading = kHz; }
    // Skips exactly one reply after a VFO swap: true (and forgets the swap) while one is marked.
    bool IsIgnoringSwap();
    // With one rig worked as two, makes the radio object of the VFO selected on the rig active.
    void FollowRadioVFO();
    // Writes the decimal codes of the text's characters, each followed by a blank, to the error log.
    static void LogCharCodes(const QString& text);
    // Serial read errors seen on this radio's port since start.
    int ComReadErrorCount() const { return m_comReadErrorCount; }
    // What the assembler holds of a reply not yet complete.
    QByteArray ReceiveBuffer() const { return m_rxBuffer; }
    // Receive buffers never grow beyond this: the oldest bytes go first.
    static constexpr int kReceiveBufferCap = 4096;

    // ---- Kenwood, Elecraft and Flex replies (kenwood_replies.cpp) ----
    void InterpretKenwoodResponse(const QString& reply);
    void KenwoodIFResponse(const QString& reply);
    void InterpretK3Response(const QByteArray& reply);
    void InterpretFlexResponse(const QString& reply);
    // ---- Ten-Tec and Alinco replies (tentec_replies.cpp) ----
    void InterpretOrionResponse(const QString& reply);
    void InterpretEagleResponse(const QString& reply);
    // The whole receive buffer; its first reply starts at byte 0.
    void InterpretJupiterResponse(const QByteArray& buffer);
    void InterpretArgonautResponse(const QByteArray& buffer);
    void InterpretDx77(const QString& reply);
    // The model and firmware the radio named in its version reply.
    QString RadioID() const { return m_radioID; }

    // With one dual-receiver rig worked as two radios: the rig's split flag s turned into this
    // object's split and selected VFO, by its diversity and dual-receive state, the focus
    // window and the active radio. isVFOA and isSplit come in as the current values and stay
    // where the rule leaves them unchanged.
    void ResolveSO2VSplit(bool s, bool& isVFOA, bool& isSplit) const;

    // ---- CI-V replies (icom_replies.cpp) ----
    // One CI-V frame as hex text (two upper-case digits per byte, "FEFE" to "FD").
    void InterpretIcomResponse(const QString& frame);
    // A CI-V frequency field, least significant byte first, in kHz (four or five bytes).
    static double DecodeIcomFrequency(const QString& digits);
    // A CI-V RIT field (two BCD bytes, least significant first, and a sign byte) in kHz.
    static double DecodeIcomRitFreq(const QString& digits);
    // A frequency frame the radio sends unasked to every controller on the bus.
    static bool IsTransceiveFrame(const QString& frame);
    // Least time between two radio events raised by frequency frames (ms).
    static constexpr int kIcomNotifyInterval = 200;
    // ---- Yaesu replies (yaesu_replies.cpp) ----
    // Hands one whole reply of a Yaesu model to the parser of the port's radio type: the
    // text replies (FT-450, FT-950, FT-2000 family), the five-byte replies (FT-817, FT-847,
    // FT-857, FT-897) and the status blocks of the older models.
    void InterpretYaesuResponse(const QByteArray& reply);
    // A byte as two upper-case hexadecimal digits; 256 and more are taken modulo 256.
    static QString HexByte(int number);

    // The serial link values of a radio model (poll interval, InputLen, RThreshold, InputMode,
    // OutputMinDelay) at a baud rate.
    struct LinkValues {
        int pollInterval, inputLen, rThreshold, inputMode, outputMinDelay;
        bool operator==(const LinkValues&) const = default;
    };
    static LinkValues LinkValuesFor(int radioType, int baud);

signals:
    // Each whole reply the assembler cut out, before it is parsed (radio monitors, traces).
    void ReplyFramed(const QByteArray& reply);
    void RadioInterrupt();
    void UnknownResponse(const QString& text);
    void ModeChange();
    void RadioDied();
    void DigitalXmitStopped();

protected:
    void SetRequestedFrequency(double kHz) { m_requestedFrequency = kHz; }

private:
    // ---- the makes' frequency branches ----
    // Kenwood, Elecraft, Flex, Ten-Tec and Alinco (frequency_text.cpp).
    void SetFrequencyText(const FrequencyRequest& r);
    void SetSplitFrequencyText(const FrequencyRequest& r);
    // Yaesu, types 200 to 299 (frequency_yaesu.cpp).
    void SetFrequencyYaesu(const FrequencyRequest& r);
    void SetSplitFrequencyYaesu(const FrequencyRequest& r);
    // CI-V, types 300 to 399 with the IC-775 and the Omni VI (frequency_civ.cpp).
    void SetFrequencyCIV(const FrequencyRequest& r);
    void SetSplitFrequencyCIV(const FrequencyRequest& r);
    void SetFrequencyBody(FrequencyRequest r);
    void SetModeBody(QString text, bool force, bool queue);

    // ---- receive path ----
    void OnCommBody();
    void ReportReadError();
    // What the port holds now (all of it, or InputLen bytes); empty without an open port.
    QByteArray ReadInput();
    int PortInputCount();
    // Appends to the receive buffer, dropping the oldest bytes beyond the cap.
    void AppendReceived(const QByteArray& bytes);
    // Waits 200 ms without blocking, then reads and drops what the port holds.
    void FlushPortLater(bool readAll, const QString& traceLead);
    void RxCodedText(int codeLength);
    void RxYaesuComm();
    void RxK3Comm();
    void RxFt100Comm();
    void RxFt80cComm();
    void RxOneReadBinary(int length);
    void RxShortBinary(int length);
    void RxFT990Comm();
    void RxFT1000Bin(int type);
    void RxIcomComm();
    void RxTenTecComm();
    void RxJupiter();
    void RxAlincoComm();
    void InterpretResponseBody(const QByteArray& reply);
    void InterpretK3ResponseBody(const QByteArray& reply);
    void IcomFrequencyFrame(const QString& frame);
    void IcomModeFrame(const QString& frame);
    void IcomSplitFrame(const QString& frame);
    void IcomRitFrame(const QString& frame);
    // Raises the radio event for a frequency frame, at most once per kIcomNotifyInterval; a
    // change inside the interval is told when it ends.
    void NotifyIcomFrequency();
    // The offsets between dial and logged frequency (kHz).
    double Offsets() const { return m_trvrOffset + m_digiOffset; }

    void InitializeBody(int nr);
    void SendStartupCommand(const RadioCodes::CatCode& command, int icomCommandType);
    void OutputBody(const RadioCodes::CatCode& command);
    // Writes a command that is due on the line; false when nothing went out.
    bool WriteNow(const RadioCodes::CatCode& command);
    void SendPaced(const RadioCodes::CatCode& command);
    void GetInformationBody();
    void PollByType(int type);
    // Sends the next command of a poll text in rotation; the index advances.
    void SendRotated(QChar separator, int& index);
    // True when the radio was dropped and polling stops.
    bool ReportLostRadio();
    // The station's own poll timer where no window provides one.

    int m_radioNr;
    int m_interfaceType = 0;
    qint64 m_ignorePollsUntil = 0;
    qint64 m_ignoreSwapsUntil = 0;
    std::shared_ptr<RadioCommandManager> m_cmdManager;
    std::shared_ptr<FrequencyManager> m_freqMgr;
    std::shared_ptr<StationPort> m_commPort;
    std::shared_ptr<ControlPinPort> m_controlPort;
    std::shared_ptr<ControlPinPort> m_antennaPort;
    QString m_currentRotorDesc;
    int m_cwSpeed = 0;
    bool m_isRadioCodec = false;
    int m_antennaCode = 0;
    int m_outputMinDelay = 0;
    int m_micLevel = 0;
    int m_afGain = 0;
    bool m_mute = false;
    bool m_isSplit = false;
    bool m_isDualReceive = false;
    bool m_isDiversity = false;
    bool m_isVFOA = true;
    bool m_isRx = true;
    QString m_name = QStringLiteral("Manual");
    int m_icomCnt = 0;
    bool m_resetRxFreq = false;
    bool m_isXITOn = false;
    bool m_isRITOn = false;
    double m_ritFrequency = 0;
    bool m_isBandwidthNarrow = false;
    QString m_mode;
    double m_vfoA = 0;
    // Frequency fills an unset VFO B from VFO A when it reads it.
    mutable double m_vfoB = 0;
    double m_trvrOffset = 0;
    double m_digiOffset = 0;
    QTimer* m_timer = nullptr;
    double m_requestedFrequency = 0;
    int m_pollInterval = 0;
    bool m_isNewReplyExpected = false;
    qint64 m_lastReplyTime = 0;
    qint64 m_lastOutputTime = 0;
    int m_cwPortSelection = 0;

    // outputs of the radio's state
    struct SentState {
        double rx = 0, tx = 0;
        QString mode, opCall;
        bool running = false;
        int antenna = 0;
        quint64 focus = 0;
        bool operator==(const SentState&) const = default;
    };
    SentState StateToSend();
    SentState m_lastSent;
    float m_lastOutputBand = 0;
    float m_lastRotorBand = 0;
    bool m_lastDisplayMyRotors = false;

    // poll cycle
    qint64 m_lastQueueOutputTime = 0;
    int m_pollPhase = 0;
    int m_tenTecPollIndex = 0;
    int m_ftdx9000PollIndex = 0;
    int m_fastPollCountdown = 0;
    bool m_orionVfoAssign = false;
    int m_suspendCount = 0;
    bool m_clockStarted = false;
    qint64 m_clockStart = 0;
    mutable bool m_traceStarted = false;
    mutable qint64 m_traceStart = 0;
    double m_lastFAMHz = 0;
    double m_lastFBMHz = 0;
    bool m_queueTickPending = false;
    bool m_lostRadioReportOpen = false;

    // receive path
    QByteArray m_rxBuffer;
    double m_lastVFOAReading = 0;
    double m_lastVFOBReading = 0;
    int m_comReadErrorCount = 0;
    bool m_flushing = false;
    QString m_lastIFReply;

    // Which frequency reads are on their way, in the order the radio answers them: for each
    // read of VFO A ([0]) and VFO B ([1]) written, the number of frequency commands written
    // before it. A reply to a read written before the latest frequency command reports where
    // the radio was, not where it was sent: it moves neither the radio object nor the
    // display nor the band memory back.
    void NoteFrequencyCommands(const RadioCodes::CatCode& command);
    // Takes the oldest read the reply answers; true when it was written before the latest
    // frequency command.
    bool IsStaleFrequencyReply(const QByteArray& reply);
    qint64 m_frequencyCommandsWritten = 0;
    std::deque<qint64> m_frequencyReads[2];
    bool m_staleReply = false;  // the reply being read is such a stale one

    // Yaesu replies (yaesu_replies.cpp)
    void InterpretFT2000Response(const QString& reply);
    void InterpretFT450Response(const QString& reply);
    // The text parser of both: ft450 selects the FT-450's differences.
    void InterpretYaesuText(const QString& reply, bool ft450);
    // The clarifier fields of an IF or OI reply; false when they cannot be read.
    bool ReadYaesuClarifier(const QString& reply, bool ft450, const QString& errorText);
    void InterpretFT817Response(const QByteArray& reply);
    void InterpretFT847Response(const QByteArray& reply);
    void InterpretFT857Response(const QByteArray& reply);
    void InterpretFT897Response(const QByteArray& reply);
    void InterpretFT100Response(const QByteArray& reply);
    void InterpretFT80cResponse(const QByteArray& reply);
    void InterpretFT757GXIIResponse(const QByteArray& reply);
    void InterpretFT890Response(const QByteArray& reply);
    void InterpretFT920Response(const QByteArray& reply);
    void InterpretFT990Response(const QByteArray& reply);
    void InterpretFT1000Response(const QByteArray& reply);
    void InterpretFT1000MPResponse(const QByteArray& reply);
    void InterpretFT1000Family(const QByteArray& reply, bool mp);
    // A status block too short for its fields is dropped with a trace line.
    bool IsYaesuBlockComplete(const QByteArray& block, int length, const char* parser) const;
    // Sets the mode; true when it changed.
    bool TakeMode(const QString& mode);
    QString m_lastOIReply;
    QString m_ft100LastMode1;
    QString m_ft100LastMode2;
    bool m_ft1000MPNotVfoWarned = false;
    int m_ft990OffBandBlocks = 0;

    int m_k3DataSubMode = 0;
    QString m_flexLastMode;
    bool m_flexSY = false;
    bool m_flexSW = false;
    bool m_flexRS = false;
    // CI-V: the radio's data mode (0 off) and the last frequency event
    int m_icomDataMode = 0;
    qint64 m_lastIcomNotification = 0;
    bool m_hasIcomNotification = false;
    QTimer* m_icomNotifyTimer = nullptr;
    QString m_radioID;
    // tuning and receiver operations
    // Moves the RIT offset by step kHz with the make's command.
    void StepRIT(double step);
    void BandStep(bool up, bool makeActive);
    void TuneStep(bool up, bool largeStep);
    void SwapVFOsManual();
    void SwapVFOsByRetuning();
    void SwapVFOsManualIcom();
    // Checks every 50 ms until VFO A or B (both with needBoth) are read, at most 1500 ms, then
    // runs next.
    void AwaitVFOReadings(bool needBoth, qint64 start, std::function<void()> next);
    // Sends DiversityOffCode when diversity is on (dual receive goes off with it).
    void DiversityOff();
    // Sends DualRxOnCode; on the makes that need time to switch the sub receiver, the next
    // command waits 300 ms behind it.
    void SubReceiverOn();
    qint64 m_lastTuneUp = 0;
    qint64 m_lastTuneDown = 0;
    std::unique_ptr<OutputScheduler::WakeTimer> m_vfoReadTimer;
    // audio, antenna and codec
    void SendOrQueueFilter(RadioCodes::CatCode RadioCodes::RadioCodeSet::*civSlot,
                           RadioCodes::CatCode RadioCodes::RadioCodeSet::*otherSlot);
    bool m_isCodecOn = false;
    int m_lastAntennaPort = 0;
    bool m_antennaAlternate[5] = {false, false, false, false, false};

    // The Orion's tuning-knob steps not yet sent back, and its last VFO assignment.
    qint64 m_orionStepSum = 0;
    QString m_orionVfoAssignment;
};

