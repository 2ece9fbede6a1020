/*
 * Packs messages into length-prefixed frames, unpacks them from a receive buffer, and passes file
 * descriptors over a socket. Encode writes the payload first, because its size goes in front;
 * TakeFrame reads the same fields in the same order and leaves the argument list to ReadArgs.
 * SendFd and ReceiveFd build on one shared message layout and keep no state between calls.
 */
#include "radio/cw/keying_protocol.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <QDataStream>
#include <QIODevice>
#include <cstring>
#include <string>

namespace KeyingProtocol {

QByteArray Encode(const Message& m) {
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // The stream writes the list as a 32-bit count and then its values, which ReadArgs takes
        // apart by hand, so both sides must change together.
        out << static_cast<quint8>(m.kind) << m.id << m.object << m.member << m.args << m.failed;
    }
    QByteArray frame;
    QDataStream head(&frame, QIODevice::WriteOnly);
    head << static_cast<quint32>(payload.size());
    // Appended raw, since streaming the array would put a second length before it; a 30-byte
    // payload makes a 34-byte frame.
    frame.append(payload);
    return frame;
}

namespace {

// The values the link carries. A container read by the stream reserves room for the count
// it announces before reading a single element, so none is taken from the peer.
bool IsPlainValue(quint32 type) {
    switch (type) {
        case QMetaType::UnknownType:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::QString: return true;
        default: return false;
    }
}

// With 23 bytes left, 23 / 5 allows four values, so a count of five throws before the loop.
void ReadArgs(QDataStream& in, qint64 payloadSize, QVariantList& args) {
    quint32 count = 0;
    in >> count;
    // Every value takes at least its type and its null flag, five bytes.
    if (in.status() != QDataStream::Ok || count > (payloadSize - in.device()->pos()) / 5)
        throw BadFrame("argument count beyond the frame");
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = in.device()->pos();
        quint32 type = 0;
        in >> type;
        if (!IsPlainValue(type)) throw BadFrame("argument of type " + std::to_string(type));
        // The type was only peeked at; QVariant reads it again itself, so the stream goes back to
        // it.
        in.device()->seek(at);
        QVariant value;
        in >> value;
        if (in.status() != QDataStream::Ok) throw BadFrame("argument cut short");
        args.push_back(value);
    }
}

}  // namespace

std::optional<Message> TakeFrame(QByteArray& buffer) {
    if (buffer.size() < 4) return std::nullopt;
    quint32 length = 0;
    {
        QDataStream head(buffer.left(4));
        head >> length;
    }
    if (length > kMaxFrameBytes)
        throw BadFrame("frame of " + std::to_string(length) + " bytes, longer than " + std::to_string(kMaxFrameBytes));
    // An incomplete frame stays in the buffer whole, to be tried again once more bytes have
    // arrived.
    if (buffer.size() < 4 + static_cast<qsizetype>(length)) return std::nullopt;
    const QByteArray payload = buffer.mid(4, length);
    buffer.remove(0, 4 + length);
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    Message m;
    quint8 kind = 0;
    in >> kind >> m.id >> m.object >> m.member;
    if (in.status() != QDataStream::Ok) throw BadFrame("message cut short");
    ReadArgs(in, payload.size(), m.args);
    in >> m.failed;
    if (in.status() != QDataStream::Ok) throw BadFrame("message cut short");
    if (kind < static_cast<quint8>(Kind::Call) || kind > static_cast<quint8>(Kind::Event))
        throw BadFrame("message of kind " + std::to_string(kind));
    m.kind = static_cast<Kind>(kind);
    return m;
}

namespace {

// A one-byte message with room for one descriptor beside it.
struct DescriptorMessage {
    DescriptorMessage() {
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
    }
    // msg points into this object's own iov and control, so a copy would still use the original's
    // buffers.
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;

    char byte = 'F';
    iovec iov{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
};

}  // namespace

bool SendFd(int channel, int fd) {
    DescriptorMessage m;
    msghdr& msg = m.msg;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
    // One byte sent is success; MSG_NOSIGNAL turns a closed peer into an error return instead of
    // SIGPIPE. The caller's fd stays open here.
    return ::sendmsg(channel, &msg, MSG_NOSIGNAL) == 1;
}

int ReceiveFd(int channel) {
    DescriptorMessage m;
    msghdr& msg = m.msg;
    // Returns at once when nothing waits. A received descriptor is new to this process, closed on
    // exec, and the caller's to close.
    if (::recvmsg(channel, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC) != 1) return -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(c), sizeof(int));
            return fd;
        }
    }
    return -1;
}

}  // namespace KeyingProtocol
