// Our GS-232 and SPID bytes beside those of hamlib's rotctl for the same command, each
// program writing to a pseudo-terminal.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "tests/rotor-program/rotor_test_support.h"
#include "tests/support/peer_skip.h"

using namespace RotorTest;

namespace {

class HamlibTest : public RotorStateTest {
protected:
    void SetUp() override {
        RotorStateTest::SetUp();
        rotctl = QStandardPaths::findExecutable("rotctl");
        if (rotctl.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "hamlib's rotctl is not installed (package libhamlib-utils): skipped";
    }

    // The first `bytes` bytes rotctl sends for one command; `answer` is given to each
    // packet that ends in `answerAfter`, as the controller would.
    QByteArray Rotctl(int model, const QStringList& command, int bytes, const QByteArray& answer = {}) {
        TestSupport::PtyPair pty;
        QProcess p;
        p.start(rotctl, QStringList{"-m", QString::number(model), "-r", pty.SlaveName()} + command);
        if (!p.waitForStarted(5000)) return "rotctl did not start";
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < bytes && t.elapsed() < 5000) {
            const QByteArray part = pty.Read(1, 100);
            got += part;
            if (!answer.isEmpty() && part.endsWith(' ')) pty.Write(answer);
        }
        p.kill();
        p.waitForFinished(3000);
        return got.left(bytes);
    }

    QByteArray Ours(int type, const std::function<void(Rotor&)>& act) {
        FakePort port;
        Rotor rotor;
        rotor.SetRotorType(type);
        rotor.SetCommPort(&port);
        act(rotor);
        return port.TakeSent();
    }

    QString rotctl;
};

constexpr int kGs232aAzimuth = 609;
constexpr int kRot2Prog = 901;
constexpr int kRot1Prog = 902;

TEST_F(HamlibTest, SpidCommandsMatch) {
    // Rot2Prog asks for the controller's resolution first: 1 pulse per degree, at 0 degrees.
    const QByteArray status = Bytes({0x57, 3, 6, 0, 0, 1, 3, 6, 0, 0, 1, 0x20});
    const QByteArray turn = Rotctl(kRot2Prog, {"P", "90", "0"}, 26, status);
    const QByteArray poll = Ours(kRotorAlfaSpidROT2, [](Rotor& r) { r.Poll(); });
    EXPECT_EQ(turn.left(13), poll);
    EXPECT_EQ(turn.mid(13), Ours(kRotorAlfaSpidROT2, [](Rotor& r) { r.GoAzi(90, 0, false); }));

    EXPECT_EQ(Rotctl(kRot1Prog, {"S"}, 13), Ours(kRotorAlfaSpid, [](Rotor& r) { r.StopRotor(); }));
    EXPECT_EQ(Rotctl(kRot1Prog, {"p"}, 13), Ours(kRotorAlfaSpid, [](Rotor& r) { r.Poll(); }));
    // Rot1Prog: the same heading field and frame; hamlib fills the unused bytes differently.
    const QByteArray theirs = Rotctl(kRot1Prog, {"P", "90", "0"}, 13);
    const QByteArray ours = Ours(kRotorAlfaSpid, [](Rotor& r) { r.GoAzi(90, 0, false); });
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_EQ(theirs.left(4), ours.left(4));
    EXPECT_EQ(theirs.right(2), ours.right(2));
}

TEST_F(HamlibTest, Gs232CommandsMatch) {
    EXPECT_EQ(Rotctl(kGs232aAzimuth, {"S"}, 2), Ours(kRotorYaesu, [](Rotor& r) { r.StopRotor(); }));
    // hamlib turns with "W" and an elevation; the azimuth field is the same.
    const QByteArray theirs = Rotctl(kGs232aAzimuth, {"P", "7.4", "0"}, 9);
    const QByteArray ours = Ours(kRotorYaesu, [](Rotor& r) { r.GoAzi(7.4, 0, false); });
    EXPECT_EQ(theirs.mid(1, 3), ours.mid(1, 3));
    EXPECT_EQ(ours, "M007\r");
}

}  // namespace
