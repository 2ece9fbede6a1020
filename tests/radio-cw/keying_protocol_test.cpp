// Frames between the logger and the keying program: whole messages come through, and a frame
// that cannot be believed is refused before its bytes are waited for.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDataStream>
#include <QIODevice>
#include <functional>

#include "radio/cw/keying_protocol.h"

using KeyingProtocol::BadFrame;
using KeyingProtocol::Kind;
using KeyingProtocol::Message;

namespace {

QByteArray Header(quint32 length) {
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out << length;
    return head;
}

// A frame whose payload is written by hand, for values a sound peer never sends.
QByteArray Frame(const std::function<void(QDataStream&)>& body) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    body(out);
    return Header(static_cast<quint32>(payload.size())) + payload;
}

void Head(QDataStream& out, quint8 kind = 1) { out << kind << quint32(7) << QString("CWInt") << QString("sendstr"); }

TEST(KeyingFrames, WholeMessagesComeThroughInOrderAcrossSplitReads) {
    Message call;
    call.kind = Kind::Call;
    call.id = 9;
    call.object = "CWInt";
    call.member = "sendstr";
    call.args = {QString("CQ TEST"), QString("CW"), 0, true, 2.5, qint64(1) << 40, QVariant()};
    Message event;
    event.kind = Kind::Event;
    event.member = "OnComm";
    event.args = {3};
    const QByteArray stream = KeyingProtocol::Encode(call) + KeyingProtocol::Encode(event);

    QByteArray buffer;
    std::vector<Message> got;
    for (char byte : stream) {  // one byte per read, the worst a socket can do
        buffer.append(byte);
        while (auto m = KeyingProtocol::TakeFrame(buffer)) got.push_back(*m);
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(got[0].kind, Kind::Call);
    EXPECT_EQ(got[0].id, 9u);
    EXPECT_EQ(got[0].member, "sendstr");
    EXPECT_EQ(got[0].args, call.args);
    EXPECT_EQ(got[1].kind, Kind::Event);
    EXPECT_EQ(got[1].args, QVariantList{3});
}

TEST(KeyingFrames, FramesThatCannotBeBelievedAreRefused) {
    const QByteArray junk(100, 'x');
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        // Refused from the header alone: nothing after it is waited for or kept.
        {"4 GB announced", Header(0xFFFFFFFFu)},
        {"one byte over the limit", Header(KeyingProtocol::kMaxFrameBytes + 1) + junk},
        {"arguments announced beyond the frame",
         Frame([](QDataStream& out) { Head(out); out << quint32(0xFFFFFFFFu); })},
        {"a list inside an argument",
         Frame([](QDataStream& out) {
             Head(out);
             out << quint32(1) << QVariant(QStringList{"a"}) << false;
         })},
        {"a string list announcing 4 G entries",
         Frame([](QDataStream& out) {
             Head(out);
             out << quint32(1) << quint32(QMetaType::QStringList) << qint8(0) << quint32(0xFFFFFFFFu);
         })},
        {"an argument cut short",
         Frame([](QDataStream& out) { Head(out); out << quint32(1) << quint32(QMetaType::QString) << qint8(0) << quint32(400); })},
        {"a header cut short", Frame([](QDataStream& out) { out << quint8(1) << quint32(7); })},
        {"an unknown kind", Frame([](QDataStream& out) { Head(out, 9); out << quint32(0) << false; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray buffer = c.bytes;
        EXPECT_THROW(KeyingProtocol::TakeFrame(buffer), BadFrame);
    }
}

TEST(KeyingFrames, AFrameAtTheLimitIsWaitedFor) {
    QByteArray buffer = Header(KeyingProtocol::kMaxFrameBytes) + QByteArray(1000, '\0');
    EXPECT_FALSE(KeyingProtocol::TakeFrame(buffer).has_value());
    EXPECT_EQ(buffer.size(), 1004);
}

// A port lent to the keying program: the descriptor that arrives writes where the lent one does,
// and nothing waiting reads as -1 without blocking.
TEST(KeyingFrames, ALentDescriptorArrivesWorking) {
    int channel[2], pipeEnds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, channel), 0);
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_EQ(KeyingProtocol::ReceiveFd(channel[1]), -1);
    ASSERT_TRUE(KeyingProtocol::SendFd(channel[0], pipeEnds[1]));
    const int lent = KeyingProtocol::ReceiveFd(channel[1]);
    ASSERT_GE(lent, 0);
    EXPECT_NE(lent, pipeEnds[1]);
    ASSERT_EQ(::write(lent, "K", 1), 1);
    char got = 0;
    EXPECT_EQ(::read(pipeEnds[0], &got, 1), 1);
    EXPECT_EQ(got, 'K');
    for (int fd : {channel[0], channel[1], pipeEnds[0], pipeEnds[1], lent}) ::close(fd);
}

}  // namespace
