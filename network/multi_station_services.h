#pragma once
// What a peer computer's message reader hands to the parts of the program around it that it
// does not own: the cluster link and window, the networked contacts and call stack, the
// partner keying on the entry windows, the info window's doubling check, and the program
// clock. Each is installed once at start-up by the part that owns it; while one is absent the
// messages for it change nothing.

#include <QDateTime>
#include <QString>

class MultiStation;
namespace MultiMessage {
class FieldReader;
}

// The DX-cluster link (telnet client or TNC) and the cluster window.
class ClusterLinkServices {
public:
    virtual ~ClusterLinkServices() = default;
    // A telnet client object exists.
    virtual bool HasTelnetClient() const = 0;
    // Text for the client's received-text buffer, handled as if the node had sent it.
    virtual void AppendTelnetText(const QString& text) = 0;
    // The cluster window is loaded.
    virtual bool IsClusterWindowLoaded() const = 0;
    // Sends a line to the node on behalf of that station.
    virtual void Output(const QString& text, int sendingStationNr) = 0;
    virtual void ClosePort() = 0;
};
inline ClusterLinkServices* gClusterLink = nullptr;

// Contacts, log resynchronisation and the call stack of the network.
class NetworkContactServices {
public:
    virtual ~NetworkContactServices() = default;
    // QSO, ReEditQSO, ReSyncQSO, QSODELETE, CHECKSUM, CONFIRMED, DELETEQS, LASTQAT and
    // STACKCALL from the sender; fields stand after the kind. Reads every field before it
    // acts; throws MultiMessage::MessageError to refuse the message.
    virtual void ContactMessage(MultiStation& sender, const QString& kind, MultiMessage::FieldReader& fields) = 0;
};
inline NetworkContactServices* gNetworkContacts = nullptr;

// The entry windows and the info window as the peers drive them.
class NetworkPartnerServices {
public:
    virtual ~NetworkPartnerServices() = default;
    // FUNCTIONKEY: radio radioNr becomes active, its entry window shows the call in its call
    // frame and sends function key keyIndex.
    virtual void SendPartnerFunctionKey(int radioNr, const QString& call, int keyIndex) = 0;
    // Another computer started to transmit without stopping the others: the info window's
    // one-shot doubling check is armed (100 ms).
    virtual void ArmDoublingCheck() {}
    // The radio's PTT delay (ms), waited between switching radios and changing their mode.
    virtual int PTTDelay(int radioNr) { (void)radioNr; return 30; }
};
inline NetworkPartnerServices* gNetworkPartner = nullptr;

// The clock the program reads (CW::UtcNow). An unprivileged program does not set the system
// clock; the master's time becomes an offset of the program's own clock.
class ProgramClockServices {
public:
    virtual ~ProgramClockServices() = default;
    // Makes utc the program's current time; false when the system refuses.
    virtual bool SetProgramUtc(const QDateTime& utc) = 0;
};
// nullptr: the offset of CW::UtcNow is set directly.
inline ProgramClockServices* gProgramClock = nullptr;
