// Our RIT, XIT, VFO exchange, antenna, AF gain and sub-receiver commands beside what hamlib's
// rigctl writes for the same act on the same model. Where hamlib scales a level or words the
// act another way, the fields that carry it are compared (see the rows).

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "radio/frequency_manager.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/radio/frequency_fixture.h"
#include "tests/radio/ts2000_line_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/peer_skip.h"

namespace {

using TestSupport::HamlibRig;

HamlibRig::Answers VfoKenwoodAnswers(const QByteArray& id) {
    return {{"ID;", "ID" + id + ";"},  {"PS;", "PS1;"},          {"FV;", "FV1.04;"},
            {"DA;", "DA0;"},           {"IF;", "IF00014025000     +000000000020000000;"},
            {"AI;", "AI0;"},           {"FA;", "FA00014025000;"}, {"FB;", "FB00014025000;"},
            {"MD;", "MD3;"},           {"FR;", "FR0;"},          {"FT;", "FT0;"},
            {"K2;", "K20;"},           {"K3;", "K30;"},          {"OM;", "OM ------------;"},
            {"RVM;", "RVM04.67;"},     {"MD$;", "MD$3;"},        {"BW;", "BW0240;"},
            {"RT;", "RT0;"},           {"XT;", "XT0;"},          {"ZZMD;", "ZZMD03;"}};
}

HamlibRig::Answers VfoYaesuAnswers() {
    return {{"ID;", "ID0251;"}, {"PS;", "PS1;"},     {"IF;", "IF001014025000+000000300000;"},
            {"AI;", "AI0;"},    {"FA;", "FA14025000;"}, {"FB;", "FB14025000;"},
            {"MD0;", "MD03;"},  {"FR;", "FR0;"},     {"FT;", "FT2;"},
            {"VS;", "VS0;"},    {"TX;", "TX0;"},     {"OI;", "OI001014025000+000000300000;"},
            {"SH0;", "SH016;"}, {"NA0;", "NA00;"},   {"EX029;", "EX0290;"}};
}

HamlibRig::Answers VfoOrionAnswers() {
    return {{"?A\r", QByteArray::fromHex("4100D60EE80D")}, {"?B\r", QByteArray::fromHex("4200D60EE80D")},
            {"?M\r", "M00\r"},
            {"?V\r", "VER 1010-538\r"},
            {"?AF\r", "@AF14025000\r"}};
}

enum class VfoCompare {
    Whole,   // byte for byte
    Fields,  // without the "ZZ" of the Flex set
};

struct VfoRow {
    const char* label;
    int hamlibModel, ourType, icomAddress;
    HamlibRig::Framing framing;
    HamlibRig::Answers answers;
    QStringList command;
    std::function<void(RadioInterface&)> act;
    int write = 0;          // which of our commands is compared
    QByteArray theirs;      // what rigctl writes; empty: our command
    VfoCompare compare = VfoCompare::Whole;
};

class HamlibVfoTest : public TestSupport::RecordedRadioFixture {
protected:
    void SetUp() override {
        RecordedRadioFixture::SetUp();
        const QString why = HamlibRig::Unavailable();
        if (!why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
    }
    void TearDown() override {
        RadioCodes::IcomAddress[1] = 0;
        RecordedRadioFixture::TearDown();
    }
    // Our commands for the act, CI-V ones taken from the queue in their order.
    QList<QByteArray> Ours(const VfoRow& row, const HamlibRig& rig) {
        recorder.writes.clear();
        RadioCodes::IcomAddress[1] = row.icomAddress;
        // A fresh radio object: RIT, antenna memory and mute start from the beginning.
        left = std::make_shared<RadioInterface>(1);
        station.Setleftradio(left);
        station.SetActiveRadio(left);
        Bind(left, row.ourType);
        auto queue = std::make_shared<RadioCommandManager>();
        left->SetCmdManager(queue);
        left->SetVFOAFrequency(14025);
        left->SetMode("CW");
        row.act(*left);
        QList<QByteArray> out;
        for (const QByteArray& w : Writes()) out += rig.Commands(w);
        for (int i = 1; i <= queue->count(); ++i) out << queue->item(i)->CommandString;
        return out;
    }
};

struct VfoRunningWindow : TestSupport::StatusWindow {
    bool IsRunning() const override { return true; }
};

TEST_F(HamlibVfoTest, RitXitSwapAntennaAudioAndSubReceiverMatchRigctl) {
    using F = HamlibRig::Framing;
    VfoRunningWindow runningWindow;
    gEntryWindow1 = &runningWindow;
    const auto ritStep = [](double kHz) {
        return [kHz](RadioInterface& r) {
            r.SetIsRITOn(true);
            kHz > 0 ? r.TuneUp(false) : r.TuneDown(false);
        };
    };
    const auto toggleRIT = [](RadioInterface& r) { r.ToggleRIT(); };
    const auto toggleXIT = [](RadioInterface& r) { r.ToggleXIT(); };
    const auto swap = [](RadioInterface& r) { r.SwapVFOFreqs(); };
    const auto dual = [](RadioInterface& r) { r.ToggleDualReceive(); };
    const auto antenna1 = [](RadioInterface& r) { r.RadioAntRxAnt(1); };
    // The plain antenna command is the second request of a port (the first selects its
    // receive antenna).
    const auto antenna1Twice = [](RadioInterface& r) {
        r.RadioAntRxAnt(1);
        r.RadioAntRxAnt(1);
    };
    const auto audioOn = [](int gain) {
        return [gain](RadioInterface& r) {
            r.SetAFGain(gain);
            r.AFGainToggle(1);
        };
    };
    auto civ = [](const char* h) { return QByteArray::fromHex(h); };
    const std::vector<VfoRow> rows = {
        // Kenwood TS-2000: hamlib sets the RIT offset by the same up step from 0.
        {"TS-2000 RIT +20 Hz", 2014, 130, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"J", "20"}, ritStep(0.02)},
        {"TS-2000 RIT on", 2014, 130, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"U", "RIT", "1"}, toggleRIT},
        {"TS-2000 XIT on", 2014, 130, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"U", "XIT", "1"}, toggleXIT},
        // Ours also sets the menu item of the receive antenna: the antenna command compares.
        {"TS-2000 antenna 1", 2014, 130, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"Y", "1", "0"}, antenna1},
        // TS-590: the RIT step in both directions.
        {"TS-590 RIT +20 Hz", 2031, 120, 0, F::Semicolon, VfoKenwoodAnswers("021"), {"J", "20"}, ritStep(0.02)},
        {"TS-590 RIT -20 Hz", 2031, 120, 0, F::Semicolon, VfoKenwoodAnswers("021"), {"J", "-20"}, ritStep(-0.02)},
        // Elecraft K3.
        {"K3 RIT +20 Hz", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"J", "20"}, ritStep(0.02)},
        {"K3 RIT on", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"U", "RIT", "1"}, toggleRIT},
        {"K3 XIT on", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"U", "XIT", "1"}, toggleXIT},
        {"K3 antenna 1", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"Y", "1", "0"}, antenna1},
        {"K3 sub receiver on", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"U", "DUAL_WATCH", "1"}, dual},
        // hamlib scales the K3's AF gain 0-250: level 0.5 is our stored gain 125.
        {"K3 AF gain", 2029, 181, 0, F::Semicolon, VfoKenwoodAnswers("017"), {"L", "AF", "0.5"}, audioOn(125)},
        // PowerSDR: hamlib turns RIT and XIT on with the Kenwood words, ours with the "ZZ" set;
        // its AF gain runs 0-100.
        {"PowerSDR RIT on", 2048, 611, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"U", "RIT", "1"}, toggleRIT, 0,
         "RT1;", VfoCompare::Fields},
        {"PowerSDR AF gain", 2048, 611, 0, F::Semicolon, VfoKenwoodAnswers("019"), {"L", "AF", "0.5"}, audioOn(50)},
        // Yaesu FT-2000: AF gain 0-255.
        {"FT-2000 RIT +20 Hz", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"J", "20"}, ritStep(0.02)},
        {"FT-2000 RIT on", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"U", "RIT", "1"}, toggleRIT},
        {"FT-2000 XIT on", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"U", "XIT", "1"}, toggleXIT},
        {"FT-2000 VFO exchange", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"G", "XCHG"}, swap},
        {"FT-2000 antenna 1", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"Y", "1", "0"}, antenna1Twice, 1},
        {"FT-2000 AF gain", 1029, 281, 0, F::Semicolon, VfoYaesuAnswers(), {"L", "AF", "0.5"}, audioOn(128)},
        // IC-7600 at its default address.
        // IC-7800: the RIT offset is set with the same frame, least significant digits first.
        {"IC-7800 RIT +20 Hz", 3056, 397, 0x6A, F::CIV, {}, {"J", "20"}, ritStep(0.02)},
        {"IC-7800 RIT on", 3056, 397, 0x6A, F::CIV, {}, {"U", "RIT", "1"}, toggleRIT},
        {"IC-7800 XIT on", 3056, 397, 0x6A, F::CIV, {}, {"U", "XIT", "1"}, toggleXIT},
        {"IC-7600 VFO exchange", 3063, 394, 0x7A, F::CIV, {}, {"G", "XCHG"}, swap},
        {"IC-7600 sub receiver on", 3063, 394, 0x7A, F::CIV, {}, {"U", "DUAL_WATCH", "1"}, dual},
        {"IC-7600 antenna 1", 3063, 394, 0x7A, F::CIV, {}, {"Y", "1", "0"}, antenna1Twice, 1},
        {"IC-7600 AF gain", 3063, 394, 0x7A, F::CIV, {}, {"L", "AF", "0.5"}, audioOn(127),
         0, civ("FEFE7AE014010127FD")},
        // Ten-Tec Orion: the main receiver's RIT in Hz; AF gain 0-255.
        {"TT-565 RIT +20 Hz", 16008, 500, 0, F::CarriageReturn, VfoOrionAnswers(), {"J", "20"}, ritStep(0.02)},
        {"TT-565 AF gain", 16008, 500, 0, F::CarriageReturn, VfoOrionAnswers(), {"L", "AF", "0.5"}, audioOn(127)},
    };
    for (const VfoRow& row : rows) {
        SCOPED_TRACE(row.label);
        HamlibRig rig(row.hamlibModel, row.framing, row.answers);
        const QList<QByteArray> ours = Ours(row, rig);
        ASSERT_GT(ours.size(), row.write) << "we sent nothing";
        const QByteArray mine = ours.at(row.write);
        const QByteArray theirs = row.theirs.isEmpty() ? mine : row.theirs;
        QByteArray written;
        EXPECT_TRUE(rig.Writes(row.command, theirs, &written))
            << "ours " << mine.toHex(' ').toStdString() << " / rigctl wrote " << written.toHex(' ').toStdString()
            << " / " << written.toStdString();
        if (row.compare == VfoCompare::Fields) {
            QByteArray plain = mine;
            if (plain.startsWith("ZZ")) plain.remove(0, 2);
            EXPECT_EQ(plain.left(3), theirs.left(3));
            EXPECT_EQ(plain.right(2), theirs.right(2));
        } else {
            EXPECT_EQ(mine.toHex(' '), theirs.toHex(' '));
        }
    }
}

// Radio 1 as a TS-2000 on hamlib's dummy radio behind its TS-2000 emulation: a tuning step
// while searching and a band step reach the dummy.
using RigctlcomVfoTest = TestSupport::Ts2000LineFixture;

TEST_F(RigctlcomVfoTest, ATuningStepAndABandStepReachTheDummy) {
    ASSERT_TRUE(StartRig(14025, "CW"));
    auto memory = std::make_shared<FrequencyManager>();
    memory->Initialize(1);
    left->SetFreqMgr(memory);
    ASSERT_TRUE(Poll()) << rig.IsRunning();
    ASSERT_TRUE(Poll());
    ASSERT_DOUBLE_EQ(left->Frequency(), 14025);
    ASSERT_EQ(left->Mode(), "CW");

    // Searching (the Running box clear): the VFO moves by the CW step.
    left->TuneUp(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Reads("f") == "14025020"; }, 5000)) << rig.Reads("f").toStdString();

    // The next band up: where CW was last worked there.
    memory->AddReplace("CW", 21033);
    left->BandUp(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Reads("f") == "21033000"; }, 5000)) << rig.Reads("f").toStdString();
    EXPECT_TRUE(rig.IsRunning());
    memory->Release();
}

}  // namespace
