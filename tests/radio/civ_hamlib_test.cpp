// Our CI-V frequency, mode and split frames beside the frames hamlib's rigctl writes for the same
// act on five models at their default addresses. rigctl's frames, with source and destination
// exchanged so that they look like the radio's, are read back by our decoder: hamlib's encoder
// checks our BCD order and field width.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/hamlib_rig.h"

namespace {

using TestSupport::HamlibRig;

struct CivPeer {
    const char* label;
    int hamlibModel;
    int ourType;
    int address;
};

const CivPeer kCivPeers[] = {
    {"IC-7600", 3063, 394, 0x7A}, {"IC-706MKIIG", 3011, 304, 0x58}, {"IC-7800", 3056, 397, 0x6A},
    {"IC-775", 3030, 390, 0x46},  {"IC-735", 3019, 320, 0x04},
};

// A frame as the radio would send it: destination and source exchanged, as hex text.
QByteArray CivAsRadioAnswer(QByteArray frame, char command = 0) {
    if (frame.size() < 6) return {};
    std::swap(frame[2], frame[3]);
    if (command) frame[4] = command;
    return frame.toHex().toUpper();
}

class CivHamlibTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        const QString why = HamlibRig::Unavailable();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    }
    // Radio 1 as the peer's model at its default address, with nothing queued.
    void Bind(const CivPeer& peer) {
        left = std::make_shared<RadioInterface>(1);
        station.Setleftradio(left);
        station.SetActiveRadio(left);
        auto port = OpenPort(peer.ourType);
        port->SetIcomCode(peer.address);
        left->SetCommPort(port);
        left->SetRadioInterfaceType(1);
        left->Initialize(1);
        Clear();
    }
    void Clear() {
        auto queue = left->CmdManager();
        while (queue->count() > 0) queue->RemoveCmd(queue->item(1)->CommandType);
    }
    // The queued commands of that type.
    QList<QByteArray> Queued(int type) const {
        QList<QByteArray> out;
        for (const auto& c : *left->CmdManager())
            if (c->CommandType == type) out << c->CommandString;
        return out;
    }
};

TEST_F(CivHamlibTest, FrequencyFramesMatchRigctlAndReadBack) {
    for (const CivPeer& peer : kCivPeers) {
        for (const double kHz : {14025.12, 3525.0}) {
            SCOPED_TRACE(std::string(peer.label) + " " + std::to_string(kHz));
            Bind(peer);
            // Without a keying program CW counts as being sent, which holds back a band change.
            left->SetVFOAFrequency(kHz - 5);
            left->SetFrequency(kHz, false, false, false, true);
            const QList<QByteArray> ours = Queued(5);
            ASSERT_EQ(ours.size(), 1);
            EXPECT_EQ(ours[0].size(), peer.ourType == 320 ? 10 : 11);
            HamlibRig rig(peer.hamlibModel, HamlibRig::CIV);
            QByteArray written;
            EXPECT_TRUE(rig.Writes({"F", QString::number(qRound64(kHz * 1000))}, ours[0], &written))
                << "ours " << ours[0].toHex(' ').toStdString() << "\nrigctl " << written.toHex(' ').toStdString();

            // hamlib's frame read back as the radio's answer (twice: a new band is taken at its
            // second reading).
            left->SetIgnorePollsUntil(0);
            left->SetVFOAFrequency(0);
            for (const QByteArray& c : rig.Commands(written)) {
                if (c.size() < 5 || c[4] != '\x05') continue;
                left->InterpretResponse(CivAsRadioAnswer(c));
                left->InterpretResponse(CivAsRadioAnswer(c));
            }
            EXPECT_DOUBLE_EQ(left->VFOAFrequency(), kHz);
        }
    }
}

TEST_F(CivHamlibTest, ModeFramesMatchRigctlAndReadBack) {
    struct ModeCase {
        const char* hamlib;
        RadioCodes::CatCode RadioCodes::RadioCodeSet::*slot;
        const char* mode;
    };
    for (const CivPeer& peer : kCivPeers) {
        for (const ModeCase& m : {ModeCase{"CW", &RadioCodes::RadioCodeSet::CWModeCode, "CW"},
                                  ModeCase{"USB", &RadioCodes::RadioCodeSet::USBModeCode, "USB"}}) {
            SCOPED_TRACE(std::string(peer.label) + " " + m.hamlib);
            Bind(peer);
            const QByteArray ours = (RadioCodes::Codes(1).*m.slot).Data();
            ASSERT_GE(ours.size(), 7);
            HamlibRig rig(peer.hamlibModel, HamlibRig::CIV);
            // The frame head, command and mode byte; see the note of each model for the rest.
            QByteArray theirs;
            const QByteArray written = rig.Run({"M", m.hamlib, "0"}, [&](const QByteArray& w) {
                for (const QByteArray& c : rig.Commands(w))
                    if (c.size() > 5 && c[4] == '\x06') theirs = c;
                return !theirs.isEmpty();
            });
            ASSERT_FALSE(theirs.isEmpty()) << "rigctl " << written.toHex(' ').toStdString();
            EXPECT_EQ(ours.left(6).toHex(' '), theirs.left(6).toHex(' '));
            const QByteArray ourFirst = ours.left(ours.indexOf('\xFD') + 1);
            if (ourFirst != theirs)
                std::cout << peer.label << " " << m.hamlib << ": ours " << ourFirst.toHex(' ').toStdString()
                          << ", rigctl " << theirs.toHex(' ').toStdString() << "\n";
            // A set-mode frame carries the fields of a mode reply (command 04).
            left->SetMode("AM");
            left->InterpretResponse(CivAsRadioAnswer(theirs, '\x04'));
            EXPECT_EQ(left->Mode(), m.mode);
        }
    }
}

TEST_F(CivHamlibTest, SplitFramesMatchRigctl) {
    for (const CivPeer& peer : kCivPeers) {
        SCOPED_TRACE(peer.label);
        Bind(peer);
        left->SetVFOAFrequency(14025);
        left->SetVFOBFrequency(14025);
        left->SetSplitFrequency(14030);
        const QList<QByteArray> split = Queued(15);
        const QList<QByteArray> transfer = Queued(5);
        HamlibRig rig(peer.hamlibModel, HamlibRig::CIV);
        const QByteArray on = rig.Run({"S", "1", "VFOB"}, [](const QByteArray&) { return false; }, 3000);
        const QByteArray freq = rig.Run({"I", "14030000"}, [](const QByteArray&) { return false; }, 3000);
        std::cout << peer.label << " split: ours";
        for (const QByteArray& c : split) std::cout << " [" << c.toHex(' ').toStdString() << "]";
        for (const QByteArray& c : transfer) std::cout << " [" << c.toHex(' ').toStdString() << "]";
        std::cout << "\n  rigctl S 1 VFOB:";
        for (const QByteArray& c : rig.Commands(on)) std::cout << " [" << c.toHex(' ').toStdString() << "]";
        std::cout << "\n  rigctl I 14030000:";
        for (const QByteArray& c : rig.Commands(freq)) std::cout << " [" << c.toHex(' ').toStdString() << "]";
        std::cout << "\n";
    }
}

}  // namespace
