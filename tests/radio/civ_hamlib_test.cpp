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
#include "tests/support/peer_skip.h"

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

// The BCD frequency field of a set-frequency frame: command 05 or 00, or hamlib's VFO-targeted
// 25 with its VFO byte; empty for any other frame.
QByteArray CivFrequencyField(const QByteArray& frame) {
    if (frame.size() < 7) return {};
    const char command = frame[4];
    if (command == '\x05' || command == '\x00') return frame.mid(5, frame.size() - 6);
    if (command == '\x25') return frame.mid(6, frame.size() - 7);
    return {};
}

// Mode and filter bytes of a set-mode frame: command 06 (filter optional), or hamlib's 26 with
// its VFO byte, mode, data mode and filter. Empty for any other frame.
QByteArray CivModeFields(const QByteArray& frame) {
    if (frame.size() < 7) return {};
    if (frame[4] == '\x06') return frame.mid(5, frame.size() - 6);
    if (frame[4] == '\x26' && frame.size() >= 10) return frame.mid(6, 1) + frame.mid(8, 1);
    return {};
}

// The first of rigctl's frames that gives a non-empty field.
QByteArray CivFirstField(const HamlibRig& rig, const QByteArray& written, QByteArray (*field)(const QByteArray&)) {
    for (const QByteArray& c : rig.Commands(written))
        if (!field(c).isEmpty()) return c;
    return {};
}

// hamlib's field as the radio's answer to a read (command 03 or 04), as hex text.
QByteArray CivReadAnswer(int address, char command, const QByteArray& fields) {
    return (QByteArray("\xFE\xFE\xE0", 3) + char(address) + command + fields + '\xFD').toHex().toUpper();
}

class CivHamlibTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        const QString why = HamlibRig::Unavailable();
        if (!why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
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
            const QByteArray written = rig.Run({"F", QString::number(qRound64(kHz * 1000))}, [&](const QByteArray& w) {
                return !CivFirstField(rig, w, CivFrequencyField).isEmpty();
            });
            const QByteArray theirs = CivFirstField(rig, written, CivFrequencyField);
            ASSERT_FALSE(theirs.isEmpty()) << "rigctl " << written.toHex(' ').toStdString();
            // The IC-7800 backend sets the frequency with command 25 (the VFO in its own byte);
            // the radio takes 05 as well, so the frame head and the BCD field are compared there.
            if (theirs[4] == '\x05')
                EXPECT_EQ(ours[0].toHex(' '), theirs.toHex(' '));
            EXPECT_EQ(ours[0].left(4).toHex(' '), theirs.left(4).toHex(' '));
            EXPECT_EQ(CivFrequencyField(ours[0]).toHex(' '), CivFrequencyField(theirs).toHex(' '));

            // hamlib's field read back as the radio's answers (twice: a new band is taken at
            // its second reading); a 05 frame exactly as rigctl wrote it, addresses exchanged.
            left->SetIgnorePollsUntil(0);
            left->SetVFOAFrequency(0);
            const QByteArray answer = theirs[4] == '\x05' ? CivAsRadioAnswer(theirs)
                                                         : CivReadAnswer(peer.address, '\x03', CivFrequencyField(theirs));
            left->InterpretResponse(answer);
            left->InterpretResponse(answer);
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
            const QByteArray written = rig.Run({"M", m.hamlib, "0"}, [&](const QByteArray& w) {
                return !CivFirstField(rig, w, CivModeFields).isEmpty();
            });
            const QByteArray theirs = CivFirstField(rig, written, CivModeFields);
            ASSERT_FALSE(theirs.isEmpty()) << "rigctl " << written.toHex(' ').toStdString();
            // The mode byte always; the filter byte where hamlib sends one (it leaves it out of
            // 06 and puts it after the data-mode byte of 26 on the IC-7800).
            const QByteArray ourFields = CivModeFields(ours.left(ours.indexOf('\xFD') + 1));
            const QByteArray theirFields = CivModeFields(theirs);
            EXPECT_EQ(ours.left(4).toHex(' '), theirs.left(4).toHex(' '));
            EXPECT_EQ(ourFields.left(theirFields.size()).toHex(' '), theirFields.toHex(' '));
            // A set-mode frame carries the fields of a mode reply (command 04).
            left->SetMode("AM");
            left->InterpretResponse(CivReadAnswer(peer.address, '\x04', theirFields));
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
        ASSERT_EQ(transfer.size(), 1);
        HamlibRig rig(peer.hamlibModel, HamlibRig::CIV);

        // The transmit frequency: ours transfers it to the other VFO (command 00); hamlib
        // exchanges the VFOs and sets it (05, or 25 on the IC-7800). The BCD field is the same.
        const QByteArray freq = rig.Run({"I", "14030000"}, [&](const QByteArray& w) {
            return !CivFirstField(rig, w, CivFrequencyField).isEmpty();
        });
        const QByteArray theirs = CivFirstField(rig, freq, CivFrequencyField);
        ASSERT_FALSE(theirs.isEmpty()) << "rigctl " << freq.toHex(' ').toStdString();
        EXPECT_EQ(CivFrequencyField(transfer[0]).toHex(' '), CivFrequencyField(theirs).toHex(' '));
        EXPECT_EQ(transfer[0].left(4).toHex(' '), theirs.left(4).toHex(' '));

        // Split on: the IC-735 has no split command; hamlib's IC-775 and IC-735 backends write
        // none either.
        if (peer.ourType == 320) {
            EXPECT_TRUE(split.isEmpty());
            continue;
        }
        ASSERT_FALSE(split.isEmpty());
        EXPECT_EQ(split.last(), (RadioCodes::Codes(1).SplitOnCode).Data());
        if (peer.ourType == 390) continue;
        const QByteArray splitOn = QByteArray("\xFE\xFE", 2) + char(peer.address) + "\xE0\x0F\x01\xFD";
        EXPECT_TRUE(rig.Writes({"S", "1", "VFOB"}, splitOn));
        EXPECT_EQ(split.last().toHex(' '), splitOn.toHex(' '));
        // Read back as the radio's answer: split on where the model reads it.
        left->SetIsSplit(false);
        left->InterpretResponse(CivAsRadioAnswer(splitOn));
        EXPECT_EQ(left->IsSplit(), left->IsRadioCode(RadioCodes::Codes(1).ReadSplitCode));
    }
}

}  // namespace
