#pragma once
// The MMTTY RTTY engine as the digital windows drive it: one control per window (four per
// extra receive window), reached through a handful of properties, three methods and the
// messages posted to it, answering with events. MMTTY itself is a Windows program behind an
// ActiveX control; here the control is this interface, written from what the windows expect
// of it, so the windows' logic works the same against whatever engine stands behind it.
// The running program installs an engine provider that has no MMTTY to offer; tests use the
// recording engine of mmtty_recording_engine.h.

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "core/station_services.h"

// Messages posted through PostMmttyMessage, and their parameters.
namespace MmttyMessages {
inline constexpr int kRegister = 0;         // the control's window handle; repeated while start-up hangs
inline constexpr int kExit = 2;             // 0
inline constexpr int kSendCharacter = 4;    // the character code
inline constexpr int kBaudRate = 8;         // baud rate x 100, after kBaudRateFirst
inline constexpr int kBaudRateFirst = 32774;
inline constexpr int kMarkTone = 9;         // Hz
inline constexpr int kSpaceTone = 10;       // Hz
inline constexpr int kSwitches = 11;        // the switch word
inline constexpr int kHamDefault = 12;      // 0: back to the HAM default profile
inline constexpr int kOpenSetup = 13;       // 0: MMTTY's own setup
inline constexpr int kSelectProfile = 24;   // 0-7: profile 1-8
inline constexpr int kAfterRegister = 25;   // 0
inline constexpr int kConnectedAck = 29;    // 1

// Bits of the switch word.
inline constexpr int kAfcBit = 4;
inline constexpr int kNetBit = 8;
inline constexpr int kRevBit = 256;
}  // namespace MmttyMessages

// What event 12 reports in its low 16 bits.
namespace MmttyStatus {
inline constexpr int kCloseFailed = 0;
inline constexpr int kStateChanged = 1;
inline constexpr int kStartFailed = 2;
}  // namespace MmttyStatus

// The engine control. Properties keep the control's dispatch numbers in their comments; the
// events are the signals at the end, in the order of their numbers.
class MmttyControl : public QObject {
    Q_OBJECT
public:
    // The frequency block of event 13 holds this many 32-bit values: 0 mark, 1 space (Hz).
    static constexpr int kFreqBlockSize = 64;

    explicit MmttyControl(QObject* parent = nullptr) : QObject(parent) {}
    ~MmttyControl() override = default;

    // Visible (put False before every start).
    virtual void SetVisible(bool visible) = 0;
    // Dispatch 27 (put True before every start).
    virtual void SetStartEnabled(bool on) = 0;
    // Dispatch 11: program path, size switch, optional " -a", then " -Z".
    virtual void SetCommandLine(const QString& commandLine) = 0;
    // Dispatch 13: emptied before the start and at unload; read back as MMTTY's keying port.
    virtual QString KeyingPort() const = 0;
    virtual void SetKeyingPort(const QString& port) = 0;
    // Dispatch 14: title of the engine's window, "RTTY Engine 1" or "RTTY Engine 2".
    virtual void SetEngineTitle(const QString& title) = 0;
    // Dispatch 10: True connects and starts MMTTY, False disconnects; reads connected.
    virtual bool IsConnected() const = 0;
    virtual void SetConnected(bool on) = 0;
    // Dispatch 25: start-up still in progress.
    virtual bool IsStarting() const = 0;
    // Dispatch 18: three leading characters, then the version with dots.
    virtual QString VersionText() const = 0;
    // Dispatch 23: True starts transmitting.
    virtual void SetTransmit(bool on) = 0;
    // Dispatch 6: True when window 2 switches to MMTTY.
    virtual void SetSecondWindow(bool on) = 0;
    // The control's own window handle, registered with MMTTY by message 0.
    virtual qint32 hWnd() const = 0;
    // The engine's window, found by its title; 0 when there is none.
    virtual qint32 EngineWindow(const QString& title) const = 0;

    // Dispatch 28.
    virtual void PostMmttyMessage(qint32 message, qint32 parameter) = 0;
    // Dispatch 31: stop transmitting; 0 on abort, 1 on a normal stop.
    virtual void StopTransmit(int how) = 0;
    // Dispatch 33: send the text.
    virtual void SendText(QString& text) = 0;

signals:
    void Connected();                                   // 9
    void CharacterReceived(int code);                   // 10
    void TransmitStateChanged(int state);               // 11: non-zero transmitting
    void StatusReported(int code);                      // 12: MmttyStatus in the low 16 bits
    void FrequencyBlockReported(const QList<qint32>& block);  // 13
    void ValueReported(int value);                      // 15
    void SwitchesChanged(int word);                     // 16
    void TextReported(const QString& text);             // 23
};

// Where a digital window gets its MMTTY control from. The program installs one that has
// none to give (MMTTY runs only on Windows); tests install the recording engine.
class MmttyEngines {
public:
    virtual ~MmttyEngines() = default;
    // A new control for digital window windowNr (1 or 2); nullptr when no MMTTY is available.
    virtual std::unique_ptr<MmttyControl> CreateMmttyControl(int windowNr) = 0;
    // Whether this provider can give a control at all: the windows neither offer nor start an
    // engine that cannot run here.
    virtual bool IsAvailable() const { return true; }
};
inline MmttyEngines* gMmttyEngines = nullptr;

// The provider the running program installs: there is no MMTTY on this platform.
class UnavailableMmttyEngines : public MmttyEngines {
public:
    static UnavailableMmttyEngines& Instance();
    std::unique_ptr<MmttyControl> CreateMmttyControl(int windowNr) override;
    bool IsAvailable() const override { return false; }
};

namespace DigitalMMTYIo {

// The text the status line shows when MMTTY is chosen and none is available.
QString MmttyNotAvailableText();

// Whether the version text of property 18 names an MMTTY older than 1.68: the text after its
// first three characters, dots removed, read as the number its leading digits form (none: 0).
bool IsMmttyVersionOutdated(const QString& versionText);

// MMTTY.INI beside the MMTTY program: the folder of mmttyPath followed by "/MMTTY.INI".
QString MmttyIniPath(const QString& mmttyPath);

// The switches MMTTY.INI's [Define] section records; all off when the file is missing.
struct MmttyIniSwitches {
    bool found = false;
    bool afc = false;
    bool net = false;
    bool rev = false;
};
MmttyIniSwitches ReadMmttyIniSwitches(const QString& mmttyPath);
// The sound device MMTTY.INI's [Define] section names ("SoundDevice", default 0); 0 when the
// file is missing.
int ReadMmttySoundDevice(const QString& mmttyPath);

}  // namespace DigitalMMTYIo
