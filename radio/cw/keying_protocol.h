#pragma once
// The messages between the logger and the keying program: calls, property gets and puts,
// their replies and the keying object's events, each a length-prefixed frame on a local socket.
// Serial ports that the logger owns are lent to the keying program as file descriptors on a
// second, datagram socket.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

class QLocalSocket;

namespace KeyingProtocol {

enum class Kind : quint8 { Call = 1, Get = 2, Put = 3, Reply = 4, Event = 5 };

struct Message {
    Kind kind = Kind::Call;
    quint32 id = 0;       // non-zero when a reply is awaited
    QString object;       // "CWInt", "Winkey" or "Host"
    QString member;       // member or event name; the error text in a failed reply
    QVariantList args;    // arguments; a reply's result is args[0]
    bool failed = false;  // a reply whose call threw
};

// The longest frame either side takes. The link's messages are a few hundred bytes; a peer
// that announces more is broken or hostile, and waiting for its bytes would hold them all.
inline constexpr quint32 kMaxFrameBytes = 64 * 1024;

// A frame that cannot be believed: too long, or a payload that does not read as a message.
// Nothing after it can be framed again, so the connection it came on is dropped.
class BadFrame : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QByteArray Encode(const Message& m);
// Takes one whole frame off the front of buffer, if there is one; throws BadFrame as soon
// as the frame's length shows it is too long, or when its payload does not read.
std::optional<Message> TakeFrame(QByteArray& buffer);

// Sends a file descriptor (with one byte of payload) on a datagram socket; returns success.
bool SendFd(int channel, int fd);
// Receives one file descriptor sent with SendFd; -1 when none is waiting.
int ReceiveFd(int channel);

}  // namespace KeyingProtocol
