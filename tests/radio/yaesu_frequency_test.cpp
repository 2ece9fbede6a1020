// Retuning the Yaesu radios: the bytes each model's branch of SetFrequency and
// SetSplitFrequency puts on a pseudo-terminal, in order, and the VFO, split and dual-receive
// state it leaves behind.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "tests/radio/radio_line_fixture.h"

namespace {

using RadioCodes::RadioCodeSet;

class YaesuFrequencyTest : public TestSupport::RadioLineFixture {
protected:
    void TearDown() override {
        gIsDualRxAlwaysOn = false;
        RadioLineFixture::TearDown();
    }
    // Radio 1 as that model on its own port, receiving on VFO A at 14000 kHz.
    void OwnPort(int type) {
        BindLeft(type);
        Ready(left);
    }
    // One rig worked as two: radio 1 its main VFO, radio 2 its second VFO on the same port.
    void OneRigAsTwo(int type) {
        gSO2R = false;
        gSO2V = true;
        auto port = OpenPort(type);
        left->SetCommPort(port);
        left->SetRadioInterfaceType(2);
        left->Initialize(1);
        right->SetCommPort(port);
        right->SetRadioInterfaceType(3);
        RadioCodes::SetUpRadioCodes(type, 2);
        Ready(left);
        Ready(right);
    }
    void Ready(const std::shared_ptr<RadioInterface>& radio) {
        radio->SetIsVFOA(true);
        radio->SetIsSplit(false);
        radio->SetVFOAFrequency(14000);
        radio->SetLastVFOAReading(14000);
        radio->SetMode(QStringLiteral("CW"));
        Sent(150);  // the start-up commands
    }
    static QByteArray Slot(int nr, RadioCodes::CatCode RadioCodeSet::*slot) { return (RadioCodes::Codes(nr).*slot).Data(); }
};

TEST_F(YaesuFrequencyTest, EachModelSendsItsFrequencyCommand) {
    struct Row {
        const char* label;
        int type;
        double kHz;
        std::function<QByteArray()> expected;
        bool polls;  // a poll follows: only the start is compared
    };
    const auto b = [](const char* hex) { return QByteArray::fromHex(hex); };
    const std::vector<Row> rows = {
        {"FT-100", 200, 14025, [&] { return Slot(1, &RadioCodeSet::RxVFOACode) + b("002540010A"); }, false},
        // Far beyond the radio's range the block is built for 470 MHz.
        {"FT-100 3 GHz", 200, 3000000, [&] { return Slot(1, &RadioCodeSet::RxVFOACode) + b("000000470A"); }, false},
        {"FT-450", 202, 7030, [] { return QByteArray("BS03;FA07030000;"); }, false},
        {"FT-2000", 281, 14025, [] { return QByteArray("FA14025000;"); }, false},
        {"FT-757GXII", 205, 14025, [&] { return Slot(1, &RadioCodeSet::RxVFOACode) + b("002540010A"); }, true},
        {"FT-890", 230, 7001.23, [&] {
             return Slot(1, &RadioCodeSet::RxVFOACode) + b("230170000A") + Slot(1, &RadioCodeSet::SplitOffCode);
         }, false},
        {"FT-817", 280, 7074, [&] { return b("0070740001"); }, true},
        {"FT-857", 225, 14025, [&] { return b("0140250001"); }, false},
        {"FT-920", 240, 14025, [&] { return b("002540010A"); }, false},
        {"FT-1000MP", 270, 14025, [&] { return b("002540010A"); }, false},
    };
    // Radio 2 is the active one: without the keying program's block a band change of the
    // active radio counts as one under CW being sent.
    station.SetActiveRadio(right);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        OwnPort(r.type);
        left->SetLastVFOAReading(r.kHz);  // no transverter look-up for a new band
        left->SetFrequency(r.kHz, false, false, false, false);
        const QByteArray sent = Sent(600);  // longer than the slowest model's gap
        const QByteArray expected = r.expected();
        if (r.polls)
            EXPECT_EQ(sent.left(expected.size()).toHex(' '), expected.toHex(' '));
        else
            EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
        EXPECT_DOUBLE_EQ(left->VFOAFrequency(), r.kHz);
    }
}

TEST_F(YaesuFrequencyTest, VfoAndTransmitFollowTheTunedVfo) {
    // An FT-2000 receiving on VFO B that is to transmit there: FB, receive and transmit on B.
    OwnPort(281);
    left->SetIsVFOA(false);
    left->SetFrequency(14025, true, false, false, false);
    EXPECT_EQ(Sent(), "FB14025000;" + Slot(1, &RadioCodeSet::RxVFOBCode) + Slot(1, &RadioCodeSet::TxVFOBCode));
    EXPECT_DOUBLE_EQ(left->VFOBFrequency(), 14025);
    EXPECT_FALSE(left->IsVFOA());

    // An FT-990's second VFO that is not the active radio: VFO B is selected for the block and
    // VFO A given back, twice, then the radio is polled.
    OneRigAsTwo(250);
    station.SetActiveRadio(left);
    right->SetFrequency(7025, false, false, false, false);
    const QByteArray expected = Slot(2, &RadioCodeSet::RxVFOBCode) + RadioInterface::BCDString(7025).toLatin1() + '\n' +
                                Slot(2, &RadioCodeSet::RxVFOACode) + Slot(2, &RadioCodeSet::RxVFOACode);
    EXPECT_EQ(Sent().left(expected.size()).toHex(' '), expected.toHex(' '));
    EXPECT_DOUBLE_EQ(right->VFOBFrequency(), 7025);

    // The FT-1000MP's second VFO made the transmitting one: sub VFO block, split and dual
    // receive on; it becomes the active radio.
    OneRigAsTwo(270);
    station.SetActiveRadio(left);
    station.SetSecondRadio(right);
    right->SetIsDualReceive(false);
    right->SetFrequency(7025, true, false, false, false);
    EXPECT_EQ(Sent().toHex(' '), (QByteArray::fromHex("002570008A") + Slot(2, &RadioCodeSet::SplitOnCode) +
                                  Slot(2, &RadioCodeSet::DualRxOnCode))
                                     .toHex(' '));
    EXPECT_FALSE(right->IsSplit());
    EXPECT_TRUE(right->IsDualReceive());
    EXPECT_FALSE(right->IsVFOA());
    EXPECT_EQ(station.ActiveRadio(), right);
}

TEST_F(YaesuFrequencyTest, SplitFrequencies) {
    // The FT-847 takes no split frequency.
    OwnPort(220);
    left->SetSplitFrequency(14030);
    EXPECT_EQ(Sent(), "");

    OwnPort(270);
    left->SetSplitFrequency(14030);
    EXPECT_EQ(Sent().toHex(' '), (QByteArray::fromHex("003040018A") + Slot(1, &RadioCodeSet::SplitOnCode)).toHex(' '));
    EXPECT_TRUE(left->IsSplit());

    OwnPort(280);
    left->SetSplitFrequency(14030);
    const QByteArray expected = Slot(1, &RadioCodeSet::RxVFOBCode) + QByteArray::fromHex("0140300001") +
                                Slot(1, &RadioCodeSet::RxVFOACode) + Slot(1, &RadioCodeSet::SplitOnCode);
    EXPECT_EQ(Sent().left(expected.size()).toHex(' '), expected.toHex(' '));

    // The FT-100 sets its mode on the transmit VFO before the frequency.
    OwnPort(200);
    left->SetSplitFrequency(14030);
    EXPECT_EQ(Sent().toHex(' '), (Slot(1, &RadioCodeSet::RxVFOBCode) + Slot(1, &RadioCodeSet::CWModeCode) +
                                  QByteArray::fromHex("003040010A") + Slot(1, &RadioCodeSet::RxVFOACode) +
                                  Slot(1, &RadioCodeSet::SplitOnCode))
                                     .toHex(' '));
}

}  // namespace
