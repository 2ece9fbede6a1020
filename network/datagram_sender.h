#pragma once
// How the networked computers' wake-up datagrams leave this computer: the hidden main window
// owns the UDP socket and names itself the sender while it is loaded.

#include <QString>

class DatagramSender {
public:
    virtual ~DatagramSender() = default;
    // One datagram to that address and port; a failure only reaches the Info window's status.
    virtual void SendToIP(const QString& ip, int port, const QString& data) = 0;
};

// The hidden main window while it is loaded; nullptr before its load and after its unload,
// when no wake-up datagrams go out.
inline DatagramSender* gDatagramSender = nullptr;
