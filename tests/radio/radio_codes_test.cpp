// The CAT command slots: which command each model's set holds in each station mode, the
// fallback for an unknown model, the CI-V addresses and the operator's own filter commands.

#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "station/station.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/core/settings_fixture.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;

// The station modes a test can ask for. SetMode turns the chosen one into the three global flags,
// so a test has exactly one of them on at a time.
enum class StationMode { SO2R, SO2V, SO1V };

// What a slot holds, written as text ("MD2;"), or as "hex:" bytes for byte strings and
// "list:" for number lists.
QString Shown(const CatCode& c) {
    // The kind goes into the printed text, so a slot with the right bytes but the wrong kind still
    // fails its comparison. For example the bytes 00 00 00 01 0C print as "list:00 00 00 01 0C"
    // from a number list, but as "text:00 00 00 01 0C" from a text slot.
    switch (c.kind()) {
        case CatCode::Text:
            // The condition covers both tests before the "?": text that holds a zero byte or
            // starts with FE is really binary and is shown in hex, since it would be unreadable in
            // a failure message. Other text is shown as it stands, so an empty text command prints
            // as "".
            return c.Data().contains('\0') || c.Data().startsWith('\xFE') ? "text:" + c.Data().toHex(' ').toUpper()
                                                                           : c.ToText();
        case CatCode::Bytes: return "hex:" + c.Data().toHex(' ').toUpper();
        case CatCode::List: return "list:" + c.Data().toHex(' ').toUpper();
        case CatCode::Unset: return "unset";
    }
    // Reached only by a kind outside the four cases, as each of them returns.
    return {};
}

// Gives each test a station with two radios, and the global state that the set-up of the codes
// reads. That state outlives a test, so whatever a test changes in the mode flags, the reverse CW
// flags or the CI-V addresses is put back in TearDown.
class RadioCodesTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        // Several tests count the message boxes or expect none, so the recorder has to be empty
        // before they begin.
        Platform::MsgBoxRecorder::Clear();
        left = std::make_shared<RadioInterface>(1);
        right = std::make_shared<RadioInterface>(2);
        station.Setleftradio(left);
        station.Setrightradio(right);
        // The global is a plain pointer to a member of this fixture. It is set once both radios
        // are in the station, and TearDown clears it before the fixture is destroyed.
        gStation = &station;
    }
    void TearDown() override {
        gStation = nullptr;
        // The flags are indexed by radio number, so entries 1 and 2 are the ones in use here.
        gIsReverseCW[1] = gIsReverseCW[2] = false;
        SetMode(StationMode::SO1V);
        // Back to 0, because the table test expects 00 as the address byte of its CI-V frames. An
        // address left over from another test would change those rows.
        RadioCodes::IcomAddress[1] = RadioCodes::IcomAddress[2] = 0;
        Platform::MsgBoxRecorder::Clear();
        SettingsFixture::TearDown();
    }
    // Writes all three flags on each call, so switching from one mode to another never leaves the
    // earlier flag on.
    static void SetMode(StationMode mode) {
        gSO2R = mode == StationMode::SO2R;
        gSO2V = mode == StationMode::SO2V;
        gSO1V = mode == StationMode::SO1V;
    }
    // Radio 2 as the second VFO of radio 1's rig, or a radio of its own.
    void SecondVfo(bool on) { right->SetRadioInterfaceType(on ? 3 : 1); }

    ::Station station;
    // left is radio 1 and right is radio 2. The numbers match the radioNr that the RadioCodes
    // functions take.
    std::shared_ptr<RadioInterface> left, right;
};

// One row of the table test: the state to set up, the slot to look at and what it should hold.
struct SlotCase {
    const char* label;
    // The model number as SetUpRadioCodes takes it.
    int type;
    int radioNr;
    StationMode mode;
    bool reverseCW;
    // True makes radio 2 the second VFO of radio 1's rig (interface type 3), false makes it a
    // radio of its own (type 1).
    bool secondVfo;
    // A pointer to a member of RadioCodeSet, so a row can name any CatCode slot and one loop can
    // read them all.
    CatCode RadioCodeSet::*slot;
    // Written in the notation of Shown. An empty string stands for a text command with nothing in
    // it; a slot that was never filled would print as "unset" and fail the row.
    QString expected;
};

// The same model can give different commands by mode, radio number and VFO. Type 181 on radio 2
// sends "MD2;MD2;" for USB in SO2R, but "MD$2;MD$2;" in SO2V and SO1V. Type 240 has 01 as its
// fourth byte for USB on radio 1 and 81 on the second VFO.
TEST_F(RadioCodesTest, SlotsPerModelStationModeAndRadio) {
    // The CI-V rows show 00 as the third byte because IcomAddress is 0 here. Type 320 has the
    // default address 0x04, yet its frame still reads FE FE 00 E0, so set-up takes the address
    // from IcomAddress and not from the model's default.
    const std::vector<SlotCase> cases = {
        {"Kenwood base poll", 100, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollCode, "IF;FA;FB;"},
        {"Kenwood reverse CW", 130, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "MD7;"},
        {"TS-2000 antenna with rx antenna", 130, 1, StationMode::SO2R, false, false, &RadioCodeSet::Ant1RxAntCode,
         "AN1;EX01800001;"},
        {"TS-940 split", 140, 1, StationMode::SO2R, false, false, &RadioCodeSet::SplitOnCode, "SP1;"},
        {"TS-990 poll SO2R", 145, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollCode, "IF;FA;FB;AG0;OM0;SB;TR;"},
        {"TS-990 poll SO2V", 145, 1, StationMode::SO2V, false, false, &RadioCodeSet::PollCode,
         "IF;FA;FB;AG0;OM0;OM1;SB;TR;"},
        {"K2 no RTTY", 180, 1, StationMode::SO2R, false, false, &RadioCodeSet::RTTYModeCode, ""},
        {"K2 AFSK", 180, 1, StationMode::SO2R, false, false, &RadioCodeSet::AFSKModeCode, "MD6;"},
        {"K3 radio 2 SO2R", 181, 2, StationMode::SO2R, false, false, &RadioCodeSet::USBModeCode, "MD2;MD2;"},
        {"K3 radio 2 SO2V", 181, 2, StationMode::SO2V, false, true, &RadioCodeSet::USBModeCode, "MD$2;MD$2;"},
        {"K3 radio 2 SO1V", 181, 2, StationMode::SO1V, false, false, &RadioCodeSet::USBModeCode, "MD$2;MD$2;"},
        {"K3 radio 1 SO2V", 181, 1, StationMode::SO2V, false, false, &RadioCodeSet::USBModeCode, "MD2;MD2;"},
        {"K3 radio 2 SO2V reverse", 181, 2, StationMode::SO2V, true, true, &RadioCodeSet::CWModeCode, "MD$7;MD$7;"},
        {"KX3 RTTY", 182, 1, StationMode::SO2R, false, false, &RadioCodeSet::RTTYModeCode, "MD6;DT2;MD6;DT2;"},
        {"Flex main AM", 611, 1, StationMode::SO2R, false, false, &RadioCodeSet::AMModeCode, "ZZMD06;"},
        {"Flex reverse CW", 611, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "ZZMD03;"},
        {"Flex 610 radio 1 RIT", 610, 1, StationMode::SO2V, false, false, &RadioCodeSet::RITOnCode, "ZZRT1;"},
        {"Flex 610 radio 1 CW", 610, 1, StationMode::SO2V, false, false, &RadioCodeSet::CWModeCode, "ZZMD04;"},
        {"Flex 610 radio 2 SO2V RIT", 610, 2, StationMode::SO2V, false, true, &RadioCodeSet::RITOnCode, ""},
        {"Flex 610 radio 2 SO2V XIT", 610, 2, StationMode::SO2V, false, true, &RadioCodeSet::XITOffCode, ""},
        {"Flex 610 radio 2 SO2V CW", 610, 2, StationMode::SO2V, false, true, &RadioCodeSet::CWModeCode, "ZZME04;"},
        {"Flex 610 radio 2 SO2R AM", 610, 2, StationMode::SO2R, false, false, &RadioCodeSet::AMModeCode, "ZZMD06;"},
        {"Flex 610 radio 2 SO2V filter", 610, 2, StationMode::SO2V, false, true, &RadioCodeSet::SSBNarrowCode, "ZZFJ06;"},
        {"FT-100 poll", 200, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollCode,
         "text:00 00 00 01 FA 00 00 00 00 10"},
        {"FT-757 no PTT", 205, 1, StationMode::SO2R, false, false, &RadioCodeSet::TXCode, ""},
        {"FT-900 follow-up", 235, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollFollowUpCode,
         "text:00 00 00 00 FA"},
        {"FT-847 close", 220, 1, StationMode::SO2R, false, false, &RadioCodeSet::CloseCode, "text:00 00 00 00 80"},
        {"FT-857 reverse narrow CW", 225, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWNarrowCode,
         "list:83 00 00 00 07"},
        {"FT-897 poll", 233, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollCode,
         "list:00 00 00 00 03 00 68 00 00 BB 00 8D 00 00 BB"},
        {"FT-920 radio 1 USB", 240, 1, StationMode::SO2V, false, false, &RadioCodeSet::USBModeCode, "list:00 00 00 01 0C"},
        {"FT-920 second VFO USB", 240, 2, StationMode::SO2V, false, true, &RadioCodeSet::USBModeCode,
         "list:00 00 00 81 0C"},
        {"FT-920 second VFO reverse CW", 240, 2, StationMode::SO2V, true, true, &RadioCodeSet::CWModeCode,
         "list:00 00 00 83 0C"},
        {"FT-990 init is a list", 250, 1, StationMode::SO2R, false, false, &RadioCodeSet::InitCode, "list:00 00 00 00 05"},
        {"FT-990 ignores reverse CW", 250, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode,
         "text:00 00 00 03 0C"},
        {"FT-1000 wide CW", 260, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "list:00 00 00 03 0C"},
        {"FT-1000MP reverse CW", 270, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "list:00 00 00 03 0C"},
        {"FT-2000 second VFO narrow", 281, 2, StationMode::SO2V, false, true, &RadioCodeSet::CWNarrowCode, "NA11;"},
        {"FT-2000 second VFO USB", 281, 2, StationMode::SO2V, false, true, &RadioCodeSet::USBModeCode, "MD12;"},
        {"FTDX-5000 second VFO wide", 285, 2, StationMode::SO2V, false, true, &RadioCodeSet::SSBWideCode, "SH113;"},
        {"FTDX-9000 antenna 4", 290, 1, StationMode::SO2R, false, false, &RadioCodeSet::Ant4Code, "AN04;"},
        {"FT-450 VFO B", 202, 1, StationMode::SO2R, false, false, &RadioCodeSet::RxVFOBCode, "VS1;"},
        {"IC-756 reverse CW", 360, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, ""},
        {"IC-756PRO reverse CW", 370, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode,
         "hex:FE FE 00 E0 06 07 01 FD"},
        {"IC-735 no PTT", 320, 1, StationMode::SO2R, false, false, &RadioCodeSet::TXCode, ""},
        {"IC-735 mode without filter", 320, 1, StationMode::SO2R, false, false, &RadioCodeSet::USBModeCode,
         "hex:FE FE 00 E0 06 01 FD"},
        {"type 307 generic", 307, 1, StationMode::SO2R, false, false, &RadioCodeSet::RTTYRModeCode,
         "hex:FE FE 00 E0 06 08 01 FD"},
        {"IC-7800 RIT", 397, 1, StationMode::SO2R, false, false, &RadioCodeSet::ClearRITCode,
         "hex:FE FE 00 E0 21 00 00 00 00 FD"},
        {"IC-7200 data read", 393, 1, StationMode::SO2R, false, false, &RadioCodeSet::AFSKModeCode,
         "hex:FE FE 00 E0 06 00 01 FD FE FE 00 E0 1A 04 01 FD"},
        {"Omni VI PTT", 399, 1, StationMode::SO2R, false, false, &RadioCodeSet::TXCode, "hex:FE FE 00 E0 10 01 FD"},
        {"Omni VI keeps generic RTTY-R", 399, 1, StationMode::SO2R, false, false, &RadioCodeSet::RTTYRModeCode,
         "hex:FE FE 00 E0 06 08 01 FD"},
        {"Orion CW", 500, 1, StationMode::SO2R, false, false, &RadioCodeSet::CWModeCode, "*RMM2\r*RMF400\r"},
        {"Orion sub RIT off", 500, 2, StationMode::SO2V, false, true, &RadioCodeSet::RITOffCode, "*RSR0\r"},
        {"Orion sub RIT on", 500, 2, StationMode::SO2V, false, true, &RadioCodeSet::RITOnCode, "*RSR1\r"},
        {"Orion main RIT off", 500, 1, StationMode::SO2V, false, false, &RadioCodeSet::RITOffCode, "*RMR0\r"},
        {"Eagle VFO B transmit", 510, 1, StationMode::SO2R, false, false, &RadioCodeSet::TxVFOBCode, "*KVAAB\r"},
        {"Jupiter no PTT", 520, 1, StationMode::SO2R, false, false, &RadioCodeSet::TXCode, ""},
        {"Omni VII reverse CW", 525, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "list:2A 4D 35 35 0D"},
        {"Argonaut init", 540, 1, StationMode::SO2R, false, false, &RadioCodeSet::InitCode, "list:2A 58 0D"},
        {"Alinco reverse CW", 600, 1, StationMode::SO2R, true, false, &RadioCodeSet::CWModeCode, "AL2G2\r"},
        {"Alinco poll", 600, 1, StationMode::SO2R, false, false, &RadioCodeSet::PollCode, "AL3H\rAL3I\rAL3G\r"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Mode, VFO role and CW sense have to be in place before SetUpRadioCodes, because the set
        // is built from them during that call. Changing them afterwards would leave the old
        // commands in the slots.
        SetMode(c.mode);
        SecondVfo(c.secondVfo);
        gIsReverseCW[c.radioNr] = c.reverseCW;
        RadioCodes::SetUpRadioCodes(c.type, c.radioNr);
        // The slot is read through its member pointer; c.slot is evaluated first, then applied to
        // the radio's set.
        EXPECT_EQ(Shown(RadioCodes::Codes(c.radioNr).*c.slot), c.expected);
        // Switched off after each row, since the next row may use the other radio and would not
        // overwrite this entry.
        gIsReverseCW[c.radioNr] = false;
    }
    // Each type number in the table is a known one, so no row may bring up the invalid radio
    // warning.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(RadioCodesTest, BlocksAreFiveBytesAndCivFramesCarryTheAddress) {
    SetMode(StationMode::SO2R);
    // These models take their commands in blocks of five bytes, so every slot must hold whole
    // blocks. The poll of type 233, for instance, is 15 bytes, three blocks. A slot without a
    // command has size 0 and passes as well.
    for (int type : {200, 204, 205, 210, 220, 225, 230, 233, 235, 240, 250, 260, 270, 271, 280}) {
        RadioCodes::SetUpRadioCodes(type, 1);
        for (const RadioCodes::SlotInfo& s : RadioCodes::Slots()) {
            const CatCode& code = RadioCodes::Codes(1).*s.slot;
            EXPECT_EQ(code.Data().size() % 5, 0) << type << " " << s.name;
        }
    }
    // The address must be stored before the set-up call, which copies it into the frames: with
    // 0x5E the poll becomes FE FE 5E E0 03 FD.
    RadioCodes::IcomAddress[1] = 0x5E;  // IC-718
    RadioCodes::SetUpRadioCodes(302, 1);
    EXPECT_EQ(Shown(RadioCodes::Codes(1).PollCode), "hex:FE FE 5E E0 03 FD");
    RadioCodes::IcomAddress[1] = 0x7A;  // IC-7600
    RadioCodes::SetUpRadioCodes(394, 1);
    // This command is two frames in one slot, and both must carry the address 7A, not just the
    // first.
    EXPECT_EQ(Shown(RadioCodes::Codes(1).USBModeCode), "hex:FE FE 7A E0 06 01 01 FD FE FE 7A E0 1A 06 00 FD");
}

// IsSO2VDualRx is one flag for the whole program, written anew by each set-up. The test therefore
// reads it straight after each call.
TEST_F(RadioCodesTest, SecondReceiverModelsInSO2V) {
    SetMode(StationMode::SO2V);
    for (int type : {100, 130, 145, 181, 182, 200, 260, 270, 271, 281, 285, 290, 300, 360, 370, 373, 374, 394, 395,
                     397, 399, 500, 520, 600, 610, 611, 625}) {
        RadioCodes::SetUpRadioCodes(type, 1);
        // The models expected to report dual receive; the remaining types of the loop must turn
        // the flag off again, even right after a model that turned it on.
        const bool dual = std::set<int>{145, 181, 182, 260, 270, 271, 281, 285, 290, 360, 370, 373, 374, 394, 395,
                                        397, 500, 610, 611, 625}
                              .contains(type);
        EXPECT_EQ(RadioCodes::IsSO2VDualRx, dual) << type;
    }
    // Type 394 is in the dual receive list above, so a false here comes from the station mode and
    // not from the model.
    SetMode(StationMode::SO2R);
    RadioCodes::SetUpRadioCodes(394, 1);
    EXPECT_FALSE(RadioCodes::IsSO2VDualRx);
    RadioCodes::ClearRadioCodes(1);
    // Clearing leaves the slots unset, which is different from an empty command, and the radio
    // must not accept an unset slot as a code it can send.
    EXPECT_TRUE(RadioCodes::Codes(1).PollCode.IsUnset());
    EXPECT_FALSE(left->IsRadioCode(RadioCodes::Codes(1).PollCode));
}

// The fallback keeps an unknown type number from leaving a radio without commands.
TEST_F(RadioCodesTest, UnknownModelWarnsAndTakesTheKenwoodSet) {
    SetMode(StationMode::SO2R);
    RadioCodes::SetUpRadioCodes(100, 1);
    // A copy, taken before the next set-up overwrites radio 1's set; a reference would end up
    // being compared with itself.
    RadioCodeSet kenwood = RadioCodes::Codes(1);
    for (int type : {0, 999}) {
        RadioCodes::SetUpRadioCodes(type, 1);
        for (const RadioCodes::SlotInfo& s : RadioCodes::Slots())
            EXPECT_EQ(RadioCodes::Codes(1).*s.slot, kenwood.*s.slot) << type << " " << s.name;
    }
    // Both 0 and 999 fall back to the set of type 100, but the single box can only come from one
    // of them.
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u) << "type 0 is a port without radio: no message";
    const auto& box = Platform::MsgBoxRecorder::Boxes()[0];
    EXPECT_EQ(box.title, "Set Up Radio Codes");
    EXPECT_EQ(box.text, "Invalid RadioType number for Radio # 1 stored in the *.INI file.\r\n"
                        "Click OK, then reselect this radio in Configurer.");
    Platform::MsgBoxRecorder::Clear();
    // For a second VFO in SO2V an unknown type gives no message, yet radio 2 still gets the
    // fallback set, as its poll command shows.
    SetMode(StationMode::SO2V);
    SecondVfo(true);
    RadioCodes::SetUpRadioCodes(999, 2);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Shown(RadioCodes::Codes(2).PollCode), "IF;FA;FB;");
}

TEST_F(RadioCodesTest, DefaultAddressesAndBcdPairs) {
    // Types 307 and 130 have no default address and give 0. For 307 that holds although its
    // commands are CI-V frames.
    const std::vector<std::pair<int, int>> addresses = {{300, 0x48}, {304, 0x58}, {320, 0x04}, {346, 0x80},
                                                        {394, 0x7A}, {397, 0x6A}, {399, 0x04}, {307, 0},
                                                        {130, 0}};
    for (const auto& [type, address] : addresses) EXPECT_EQ(RadioCodes::DefaultIcomAddress(type), address) << type;
    // Pairs of decimal digits are counted from the right, starting at 0, and returned as BCD.
    // 1402500 splits into 01 40 25 00, so pair 1 is 0x25, pair 0 is 0x00 and pair 3 is 0x01.
    EXPECT_EQ(RadioCodes::BCDDigitPair(1402500, 1), 0x25);
    EXPECT_EQ(RadioCodes::BCDDigitPair(1402500, 0), 0x00);
    EXPECT_EQ(RadioCodes::BCDDigitPair(1402500, 3), 0x01);
    // The sign is ignored: pair 2 of -1402500 is 0x40, the same as for the positive number.
    EXPECT_EQ(RadioCodes::BCDDigitPair(-1402500, 2), 0x40);
}

// A port carrying the radio, so that the operator codes know the make.
std::shared_ptr<TovoPort> CodesPortOf(int type) {
    // Only the radio type matters to the parser tests; the port is never opened here.
    auto port = std::make_shared<TovoPort>(0);
    port->SetRadioType(type);
    return port;
}

// The same typed text is read differently by make: as plain text, as CI-V bytes or as a number
// list. The make comes from the radio type of the port attached to the radio.
TEST_F(RadioCodesTest, OperatorCodesParseByMake) {
    struct Case {
        int type;
        QString text;
        QString expected;
    };
    // Numbers are typed in decimal, so 254 254 122 224 becomes FE FE 7A E0. The last two rows show
    // bad input "6 x 300 2.4": the CI-V parser drops "x" and 300, giving 06 02, while the list
    // parser puts 0 in their place, giving 06 00 00 02. Both cut 2.4 down to 2.
    const std::vector<Case> cases = {
        {130, "FL010007;{cr}", "FL010007;\r"},
        {181, "FW0240;IS 1400;", "FW0240;IS 1400;"},
        {394, "254 254 122 224 6 1 2 253", "hex:FE FE 7A E0 06 01 02 FD"},
        {281, "0 0 0 2 140 0 0 0", "list:00 00 00 02 8C 00 00 00"},
        {394, "6 x 300 2.4", "hex:06 02"},
        {240, "6 x 300 2.4", "list:06 00 00 02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        left->SetCommPort(CodesPortOf(c.type));
        left->SetRadioInterfaceType(1);
        // Starts with a recognisable value, so a parser that wrote nothing would show up as
        // "keep".
        CatCode slot = CatCode::FromText("keep");
        RadioCodes::ParseUserCode(c.text, slot, 1);
        EXPECT_EQ(Shown(slot), c.expected);
    }
    CatCode slot = CatCode::FromText("keep");
    // Empty input leaves the slot untouched; it does not clear the command.
    RadioCodes::ParseUserCode("", slot, 1);
    EXPECT_EQ(slot.ToText(), "keep");
    // Shown for editing: numbers in decimal; an empty CI-V value as one blank.
    left->SetCommPort(CodesPortOf(394));
    EXPECT_EQ(RadioCodes::CodeToText(CatCode::FromBytes(QByteArray::fromHex("0601")), 1), "6 1");
    EXPECT_EQ(RadioCodes::CodeToText(CatCode(), 1), " ");
    left->SetCommPort(CodesPortOf(240));
    // The reverse of parsing: 8C is shown as 140, so what the operator edits can be read back as
    // the same number.
    EXPECT_EQ(RadioCodes::CodeToText(CatCode::FromList(QByteArray::fromHex("00008C")), 1), "0 0 140");
    // A text slot is shown as text even for a model that uses lists, with the blanks at both ends
    // removed.
    EXPECT_EQ(RadioCodes::CodeToText(CatCode::FromText(" SH007; "), 1), "SH007;");
}

TEST_F(RadioCodesTest, StoredFilterCodeReachesItsSlotAndABlankAnswerRestoresTheDefault) {
    SetMode(StationMode::SO2R);
    // Written before Initialize, which builds the set and lays the stored commands over it. The
    // marker is in capitals here and in small letters in the parser test; both become a carriage
    // return.
    Platform::IniFile(gIniFilePath).Write("Radio", "SSB Narrow - 1", "FL010009;{CR}");
    left->SetCommPort(CodesPortOf(130));
    left->SetRadioInterfaceType(1);
    left->Initialize(1);  // the port's line is closed: the radio is manual, its set is the model's
    // The interface type drops from 1 to 0, but the codes are still set up, including the
    // operator's own command.
    EXPECT_EQ(left->RadioInterfaceType(), 0);
    EXPECT_EQ(RadioCodes::Codes(1).SSBNarrowCode.ToText(), "FL010009;\r");

    // The band map's "SSB Narrow" item: the box shows the stored command; a blank resets.
    Platform::MsgBoxRecorder::QueueInput(" ");
    // The answer has to be queued before this call, because the input box is answered from the
    // queue while the call runs.
    RadioCodes::SetSSBNarrowCode(1);
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Set Codes");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text, RadioCodes::SetCodesPrompt());
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].answerText, " ");
    // "<gone>" is the default for a missing key, so getting it back proves that the entry was
    // deleted and not merely emptied.
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("Radio", "SSB Narrow - 1", "<gone>"), "<gone>");
    // The slot is refilled at once with the model's own command, without another set-up.
    EXPECT_EQ(RadioCodes::Codes(1).SSBNarrowCode.ToText(), "FL010007;");

    // A new command is stored and used; the next set-up lays it over the model's again.
    Platform::MsgBoxRecorder::QueueInput("FL009009;");
    RadioCodes::SetCWWideCode(1);
    EXPECT_EQ(RadioCodes::Codes(1).CWWideCode.ToText(), "FL009009;");
    EXPECT_EQ(Platform::IniFile(gIniFilePath).Read("Radio", "CW Wide - 1", "<gone>"), "FL009009;");
    RadioCodes::SetUpRadioCodes(130, 1);
    EXPECT_EQ(RadioCodes::Codes(1).CWWideCode.ToText(), "FL009009;");
}

}  // namespace

namespace {

// ModelCodes must return what SetUpRadioCodes would have built, but without touching the radio's
// live set, the dual receive flag or the message boxes.
TEST_F(RadioCodesTest, AModelsTableIsBuiltApartFromTheRadiosOwnSets) {
    SetMode(StationMode::SO2V);
    SecondVfo(true);
    for (int radioNr : {1, 2}) {
        // Runs through unknown numbers as well as real models, so the fallback set is compared
        // too.
        for (int type = 0; type < 700; ++type) {
            RadioCodes::SetUpRadioCodes(type, radioNr);
            // Copied by value, since the next set-up replaces the contents of this radio's set.
            const RadioCodeSet built = RadioCodes::Codes(radioNr);
            // The running radio is another model, with its own dual-receive note.
            RadioCodes::SetUpRadioCodes(radioNr == 1 ? 120 : 394, radioNr);
            const RadioCodeSet running = RadioCodes::Codes(radioNr);
            const bool dualRx = RadioCodes::IsSO2VDualRx;
            // The set-up calls above may have warned about an unknown type. Without this, their
            // boxes would be blamed on ModelCodes.
            Platform::MsgBoxRecorder::Clear();
            const RadioCodeSet model = RadioCodes::ModelCodes(type, radioNr);
            for (const RadioCodes::SlotInfo& s : RadioCodes::Slots()) {
                // ASSERT ends the test at the first difference; with 700 types for two radios, one
                // mistake could otherwise print thousands of failures.
                ASSERT_EQ(model.*s.slot, built.*s.slot) << type << " " << radioNr << " " << s.name;
                ASSERT_EQ(RadioCodes::Codes(radioNr).*s.slot, running.*s.slot) << type << " " << s.name;
            }
            ASSERT_EQ(RadioCodes::IsSO2VDualRx, dualRx) << type;
            // Unlike the set-up, building a table for an unknown type must stay silent.
            ASSERT_TRUE(Platform::MsgBoxRecorder::Boxes().empty()) << type;
        }
    }
    // The six digital modes and their slots.
    const RadioCodeSet k2 = RadioCodes::ModelCodes(180, 1);
    QStringList offered;
    // HasCommand leaves out modes whose slot is empty, as RTTY is for type 180. The brackets
    // around the member access are needed, because a plain dot binds tighter than the member
    // pointer operator.
    for (const QString& mode : RadioCodes::DigitalRadioModes())
        if ((k2.*RadioCodes::DigitalModeSlot(mode)).HasCommand()) offered << mode + "=" + Shown(k2.*RadioCodes::DigitalModeSlot(mode));
    // Only two modes have a command on this model, and they come in the order of
    // DigitalRadioModes.
    EXPECT_EQ(offered, QStringList({"AFSK=MD6;", "AFSK-R=MD9;"}));
    // A name that is not a digital mode gives a null member pointer. A caller must check for that
    // before applying it to a set.
    EXPECT_EQ(RadioCodes::DigitalModeSlot("USB"), nullptr);
    EXPECT_EQ(RadioCodes::DigitalModeSlot("No Change"), nullptr);
}

}  // namespace
