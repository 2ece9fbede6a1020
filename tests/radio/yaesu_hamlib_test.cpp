// The Yaesu radios' frequency, mode and split commands beside the bytes hamlib's rigctl writes
// for the same act on the same model. Ours come from the real set operations on a radio bound
// to a pseudo-terminal; rigctl reads the radio around each act, and only the command for the
// act is held against ours.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/globals.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/peer_skip.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using TestSupport::HamlibRig;

HamlibRig::Answers YaesuHamlibTextAnswers() {
    return {{"ID;", "ID0251;"}, {"PS;", "PS1;"},        {"IF;", "IF001014025000+000000400000;"},
            {"AI;", "AI0;"},    {"FA;", "FA14025000;"}, {"FB;", "FB14025000;"},
            {"MD0;", "MD04;"},  {"FR;", "FR0;"},        {"FT;", "FT2;"},
            {"VS;", "VS0;"},    {"TX;", "TX0;"},        {"OI;", "OI001014025000+000000400000;"},
            {"SH0;", "SH016;"}, {"NA0;", "NA00;"},      {"EX029;", "EX0290;"},
            {"EX027;", "EX0271;"}, {"EX033;", "EX0331;"}, {"EX033EX0331;", "EX0331;"}};
}

// The reads hamlib makes before a set, answered with blocks of the lengths it waits for: the
// status block (instruction 10, at most 32 bytes for the models here; hamlib drops what is left
// over before its next command) and the flags (FA: five bytes, eight on the FT-100 and FT-920).
// Unanswered, each read costs hamlib its whole timeout and a few make it give up the act.
HamlibRig::Answers YaesuHamlibBlockAnswers(int hamlibModel) {
    const int flags = hamlibModel == 1021 || hamlibModel == 1014 ? 8 : 5;
    return {{QByteArray::fromHex("BB"), QByteArray::fromHex("0000")},
            {QByteArray::fromHex("03"), QByteArray::fromHex("0140250004")},
            {QByteArray::fromHex("E7"), QByteArray::fromHex("00")},
            {QByteArray::fromHex("F7"), QByteArray::fromHex("FF")},
            {QByteArray::fromHex("10"), QByteArray(32, '\0')},
            {QByteArray::fromHex("FA"), QByteArray(flags, '\0')}};
}

struct YaesuHamlibModel {
    const char* label;
    int hamlibModel;
    int ourType;
    // What rigctl is given for our USB and CW, where the backend differs from its defaults:
    // hamlib's FT-840/890/900 refuse their own default SSB passband and choose the CW filter by
    // the width (our CW is the 500 Hz code); on the FT-1000MP hamlib's "CW" is the lower
    // sideband, our CW the upper one, which hamlib names "CWR".
    const char* usb = "USB 0";
    const char* cw = "CW 0";
    // hamlib's FT-990 always writes CW as the 2.4 kHz code and sets the filter apart; ours is
    // the 500 Hz code: the instruction and the CW family are compared.
    bool cwFilterApart = false;
    // hamlib's FT-757GX backend writes no mode and no split command.
    bool hamlibSetsModeAndSplit = true;
};

const std::vector<YaesuHamlibModel>& YaesuHamlibModels() {
    static const std::vector<YaesuHamlibModel> models = {
        {"FT-817", 1020, 280},   {"FT-847", 1001, 220},  {"FT-857", 1022, 225},     {"FT-897", 1023, 233},
        {"FT-100", 1021, 200},   {"FT-450", 1027, 202},  {"FT-950", 1028, 245},     {"FT-2000", 1029, 281},
        // hamlib's FT-757GXII backend sets modem lines a pty lacks; its FT-757GX speaks the same set.
        // Its FTDX-5000 backend stops at a menu read our responder cannot answer: not compared.
        {"FT-757GXII", 1006, 205, "USB 0", "CW 0", false, false},
        {"FT-840", 1011, 210, "USB 2200", "CW 500"},
        {"FT-890", 1015, 230, "USB 2200", "CW 500"},
        {"FT-900", 1013, 235, "USB 2200", "CW 500"},
        {"FT-920", 1014, 240},
        {"FT-990", 1016, 250, "USB 0", "CW 0", true},
        {"FT-1000MP", 1024, 270, "USB 0", "CWR 0"},
    };
    return models;
}

bool IsYaesuText(int type) { return type == 202 || type == 245 || type == 281 || type == 285; }

class YaesuHamlibTest : public TestSupport::RadioLineFixture {
protected:
    void SetUp() override {
        RadioLineFixture::SetUp();
        if (const QString why = HamlibRig::Unavailable(); !why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    }
    HamlibRig Rig(const YaesuHamlibModel& m) const {
        const bool text = IsYaesuText(m.ourType);
        return HamlibRig(m.hamlibModel, text ? HamlibRig::Semicolon : HamlibRig::FiveByteBlocks,
                         text ? YaesuHamlibTextAnswers() : YaesuHamlibBlockAnswers(m.hamlibModel));
    }
    // What our radio of that model writes to tune VFO A to kHz, cut into commands.
    QList<QByteArray> OurTuning(const YaesuHamlibModel& m, double kHz) {
        BindLeft(m.ourType);
        left->SetIsVFOA(true);
        left->SetIsSplit(false);
        left->SetVFOAFrequency(kHz);
        left->SetLastVFOAReading(kHz);
        Sent(150);  // the start-up commands
        left->SetFrequency(kHz, false, false, false, false);
        return Rig(m).Commands(Sent(400));
    }
};

TEST_F(YaesuHamlibTest, FrequencyCommandsMatchRigctl) {
    for (const YaesuHamlibModel& m : YaesuHamlibModels()) {
        for (double kHz : {14025.0, 7074.0}) {
            SCOPED_TRACE(std::string(m.label) + " " + std::to_string(kHz));
            const QList<QByteArray> ours = OurTuning(m, kHz);
            // The command that carries the frequency: "FA" text, or the block with the model's
            // set-frequency instruction (0x01 for the FT-817 family, 0x0A or 0x8A for the others).
            const bool ft817Family = m.ourType == 220 || m.ourType == 225 || m.ourType == 233 || m.ourType == 280;
            QByteArray frequency;
            for (const QByteArray& c : ours) {
                const quint8 op = quint8(c.back());
                if (IsYaesuText(m.ourType) ? c.startsWith("FA")
                                           : c.size() == 5 && (ft817Family ? op == 0x01 : (op == 0x0A || op == 0x8A)))
                    frequency = c;
            }
            ASSERT_FALSE(frequency.isEmpty()) << QByteArray(ours.join()).toHex(' ').toStdString();
            HamlibRig rig = Rig(m);
            QByteArray written;
            if (IsYaesuText(m.ourType)) {
                // hamlib writes nine digits where ours, as the radios' manuals, has eight: the
                // frequencies in Hz are compared.
                const auto hz = [](const QByteArray& c) { return c.mid(2, c.size() - 3).toLongLong(); };
                const qint64 want = hz(frequency);
                const QByteArray all = rig.Run({"F", QString::number(qint64(kHz * 1000))}, [&](const QByteArray& w) {
                    for (const QByteArray& c : rig.Commands(w))
                        if (c.startsWith("FA") && c.size() > 3 && hz(c) == want) return true;
                    return false;
                });
                bool seen = false;
                for (const QByteArray& c : rig.Commands(all)) seen = seen || (c.startsWith("FA") && c.size() > 3 && hz(c) == want);
                EXPECT_TRUE(seen) << "ours " << frequency.toStdString() << " rigctl wrote " << all.toStdString();
                EXPECT_EQ(want, qint64(kHz * 1000));
                continue;
            }
            EXPECT_TRUE(rig.Writes({"F", QString::number(qint64(kHz * 1000))}, frequency, &written))
                << "ours " << frequency.toHex(' ').toStdString() << " rigctl wrote " << written.toHex(' ').toStdString()
                << " / " << written.toStdString();
        }
    }
}

TEST_F(YaesuHamlibTest, ModeAndSplitCommandsMatchRigctl) {
    struct Act {
        const char* name;
        CatCode RadioCodeSet::*slot;
    };
    const std::vector<Act> acts = {{"USB", &RadioCodeSet::USBModeCode},
                                   {"CW", &RadioCodeSet::CWModeCode},
                                   {"split", &RadioCodeSet::SplitOnCode}};
    for (const YaesuHamlibModel& m : YaesuHamlibModels()) {
        if (!m.hamlibSetsModeAndSplit) continue;
        RadioCodes::SetUpRadioCodes(m.ourType, 1);
        for (const Act& act : acts) {
            const QString name = QString::fromLatin1(act.name);
            const QStringList command = name == QLatin1String("split")
                                            ? QStringList{"S", "1", "VFOB"}
                                            : QStringList{"M"} + QString::fromLatin1(name == QLatin1String("USB") ? m.usb : m.cw).split(' ');
            SCOPED_TRACE(std::string(m.label) + " " + command.join(' ').toStdString());
            HamlibRig rig = Rig(m);
            QList<QByteArray> ours = rig.Commands((RadioCodes::Codes(1).*act.slot).Data());
            // The FT-450 goes split by transmitting on VFO B.
            if (ours.isEmpty() && act.slot == &RadioCodeSet::SplitOnCode)
                ours = rig.Commands(RadioCodes::Codes(1).TxVFOBCode.Data());
            // The FT-847 has no split command of ours: its split frequency sends nothing.
            if (ours.isEmpty() && m.ourType == 220) continue;
            ASSERT_FALSE(ours.isEmpty()) << "no command of ours";
            QByteArray written;
            if (m.cwFilterApart && act.slot == &RadioCodeSet::CWModeCode) {
                // The same instruction with a CW code (02 or 03) in the fourth byte.
                const auto cwMode = [&](const QByteArray& c) {
                    return c.size() == 5 && c.left(3) == ours.first().left(3) && c.back() == ours.first().back() &&
                           (c[3] == 2 || c[3] == 3);
                };
                ASSERT_TRUE(cwMode(ours.first())) << ours.first().toHex(' ').toStdString();
                written = rig.Run(command, [&](const QByteArray& w) {
                    const QList<QByteArray> all = rig.Commands(w);
                    return std::any_of(all.begin(), all.end(), cwMode);
                });
                const QList<QByteArray> all = rig.Commands(written);
                EXPECT_TRUE(std::any_of(all.begin(), all.end(), cwMode)) << written.toHex(' ').toStdString();
                continue;
            }
            EXPECT_TRUE(rig.Writes(command, ours.first(), &written))
                << "ours " << ours.first().toHex(' ').toStdString() << " rigctl wrote "
                << written.toHex(' ').toStdString() << " / " << written.toStdString();
        }
    }
}

}  // namespace
