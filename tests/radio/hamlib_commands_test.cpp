// Our mode, PTT and VFO-select commands beside the bytes hamlib's rigctl writes for the same
// act on the same model. rigctl reads the radio before and after each act; only the command
// for the act is compared.

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "radio/radio_codes.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/peer_skip.h"

namespace {

using RadioCodes::CatCode;
using RadioCodes::RadioCodeSet;
using TestSupport::HamlibRig;

// Checks that the mode, PTT and VFO commands in our radio code table agree with what hamlib's
// rigctl writes for the same act. A table of rows pairs a hamlib model with our radio type, the
// scripted replies rigctl reads from the simulated radio, a rigctl command line and one slot of
// our code set. For every row the test rebuilds the codes for radio 1, takes the slot's bytes,
// runs rigctl against the scripted radio and compares. The code set, the CI-V address and the
// reverse-CW flag are globals, so they must be set before the slot is read.
QByteArray Kenwood(const QByteArray& ifVfo = "0") {
    return "IF00014025000     +00000000002" + ifVfo + "000000;";
}

// One list serves the TS-2000, K3 and PowerSDR rows, so it also answers K3 and "ZZ" queries; the
// id tells the models apart. The VFO digit goes into the IF, FR and FT replies together, so that
// they agree on the VFO in use. The "TS-2000 VFO A" row passes "1", which makes selecting A a real
// change.
HamlibRig::Answers KenwoodAnswers(const QByteArray& id, const QByteArray& vfo = "0") {
    return {{"ID;", "ID" + id + ";"},      {"PS;", "PS1;"},          {"IF;", Kenwood(vfo)},
            {"AI;", "AI0;"},               {"FA;", "FA00014025000;"}, {"FB;", "FB00014025000;"},
            {"MD;", "MD4;"},               {"FR;", "FR" + vfo + ";"}, {"FT;", "FT" + vfo + ";"},
            {"SA;", "SA0000000;"},         {"K2;", "K20;"},          {"K3;", "K30;"},
            {"OM;", "OM ------------;"},   {"RVM;", "RVM04.67;"},    {"DT;", "DT0;"},
            {"MD$;", "MD$4;"},             {"BW;", "BW0240;"},       {"ZZTX;", "ZZTX0;"},
            {"ZZMD;", "ZZMD05;"}};
}

// Scripted replies for the FT-2000 rows. The main frequency and mode replies must tell the same
// story in IF, OI, FA, FB and MD0, so change them together.
HamlibRig::Answers YaesuTextAnswers() {
    return {{"ID;", "ID0251;"}, {"PS;", "PS1;"},     {"IF;", "IF001014025000+000000400000;"},
            {"AI;", "AI0;"},    {"FA;", "FA14025000;"}, {"FB;", "FB14025000;"},
            {"MD0;", "MD04;"},  {"FR;", "FR0;"},     {"FT;", "FT2;"},
            {"VS;", "VS0;"},    {"TX;", "TX0;"},     {"OI;", "OI001014025000+000000400000;"},
            {"SH0;", "SH016;"}, {"NA0;", "NA00;"},   {"EX029;", "EX0290;"}};
}

// The keys are single bytes, though the commands are five-byte blocks. Replies have no terminator
// and differ in length by query, from one byte for E7 to 32 for 10, so keep the length when
// changing a value.
HamlibRig::Answers YaesuBlockAnswers() {
    return {{QByteArray::fromHex("BB"), QByteArray::fromHex("0000")},
            {QByteArray::fromHex("03"), QByteArray::fromHex("0140250004")},
            {QByteArray::fromHex("E7"), QByteArray::fromHex("00")},
            {QByteArray::fromHex("F7"), QByteArray::fromHex("FF")},
            {QByteArray::fromHex("10"), QByteArray(32, '\0')},
            {QByteArray::fromHex("FA"), QByteArray(5, '\0')}};
}

// Queries and replies both end in a carriage return. The replies with binary bytes are built from
// hex because they contain a zero byte, at which a plain C string would be cut short.
HamlibRig::Answers TenTecAnswers() {
    return {{"?A\r", QByteArray::fromHex("4100D60EE80D")}, {"?B\r", QByteArray::fromHex("4200D60EE80D")},
            {"?M\r", "M00\r"},
            {"?V\r", "VER 1010-538\r"},
            {"?N\r", QByteArray::fromHex("4E000D")},
            {"?O\r", QByteArray::fromHex("4F000D")}};
}

// How hamlib's command is held against ours.
enum class Compare {
    Whole,        // byte for byte
    Head,         // the first `length` bytes: hamlib appends or changes filter, width or sub-receiver bytes
    Instruction,  // a Yaesu block's instruction byte: the parameter bytes are ignored by the radio
};

// Rows are filled by position, and the fields left off the end keep their defaults. A new field in
// the middle would shift the values of the rows that spell out the later ones.
struct Row {
    const char* label;
    int hamlibModel;
    int ourType;
    int icomAddress;
    HamlibRig::Framing framing;
    HamlibRig::Answers answers;
    QStringList command;
    // A pointer to member, so that a row can name its slot before the code set for its radio type
    // has been built.
    CatCode RadioCodeSet::*slot;
    // With no bytes given, our own first command is what rigctl is expected to write. Rows give
    // bytes where the two commands differ in a known, harmless part.
    QByteArray theirs;  // what rigctl writes; empty: our slot's first command
    Compare compare = Compare::Whole;
    // Used by Head alone. It must be set there: with 0 both sides would be cut to nothing and
    // would match.
    int length = 0;
    bool reverseCW = false;  // our command with reverse CW on
};

// A slot may hold several commands in a row. With semicolon framing "MD2;MD2;" gives "MD2;", which
// can then be held against hamlib's single command. Bytes in which the rig finds no command come
// back whole.
QByteArray FirstCommand(const HamlibRig& rig, const QByteArray& ours) {
    const QList<QByteArray> commands = rig.Commands(ours);
    return commands.isEmpty() ? ours : commands.first();
}

class HamlibCommandsTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        const QString why = HamlibRig::Unavailable();
        // An empty text means rigctl can be used; otherwise the text is the reason shown in the
        // message.
        if (!why.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        // These three flags are set as a group, with one of them on. TearDown turns gSO2R off and
        // gSO1V back on; gSO2V stays off.
        gSO2R = true;
        gSO2V = gSO1V = false;
        gIsReverseCW[1] = false;
    }
    // GoogleTest runs this even when SetUp skipped the test, so it must not rely on the flags
    // having been set.
    void TearDown() override {
        gSO2R = false;
        gSO1V = true;
        SettingsFixture::TearDown();
    }
};

// All rows share one test: a failed EXPECT lets the later rows run, while a failed ASSERT ends the
// whole table.
TEST_F(HamlibCommandsTest, ModePttAndVfoCommandsMatchRigctl) {
    using F = HamlibRig::Framing;
    auto civ = [](const char* h) { return QByteArray::fromHex(h); };
    const std::vector<Row> rows = {
        // Kenwood TS-2000
        {"TS-2000 USB", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019"), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"TS-2000 CW", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019"), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"TS-2000 PTT on", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019"), {"T", "1"}, &RadioCodeSet::TXCode},
        {"TS-2000 PTT off", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019"), {"T", "0"}, &RadioCodeSet::RXCode},
        {"TS-2000 VFO B", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019"), {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
        {"TS-2000 VFO A", 2014, 130, 0, F::Semicolon, KenwoodAnswers("019", "1"), {"V", "VFOA"},
         &RadioCodeSet::RxVFOACode},
        // Elecraft K3: ours sends each mode command twice; hamlib once.
        {"K3 USB", 2029, 181, 0, F::Semicolon, KenwoodAnswers("017"), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"K3 CW", 2029, 181, 0, F::Semicolon, KenwoodAnswers("017"), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"K3 PTT on", 2029, 181, 0, F::Semicolon, KenwoodAnswers("017"), {"T", "1"}, &RadioCodeSet::TXCode},
        {"K3 PTT off", 2029, 181, 0, F::Semicolon, KenwoodAnswers("017"), {"T", "0"}, &RadioCodeSet::RXCode},
        // PowerSDR speaks the Flex "ZZ" set; 06 is AM in its mode table.
        {"PowerSDR AM", 2048, 611, 0, F::Semicolon, KenwoodAnswers("019"), {"M", "AM", "0"}, &RadioCodeSet::AMModeCode},
        {"PowerSDR USB", 2048, 611, 0, F::Semicolon, KenwoodAnswers("019"), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"PowerSDR PTT on", 2048, 611, 0, F::Semicolon, KenwoodAnswers("019"), {"T", "1"}, &RadioCodeSet::TXCode},
        {"PowerSDR PTT off", 2048, 611, 0, F::Semicolon, KenwoodAnswers("019"), {"T", "0"}, &RadioCodeSet::RXCode},
        // Yaesu five-byte blocks.
        {"FT-817 USB", 1020, 280, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"FT-817 CW", 1020, 280, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"FT-817 PTT on", 1020, 280, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "1"}, &RadioCodeSet::TXCode,
         civ("0000000008"), Compare::Instruction},
        {"FT-817 PTT off", 1020, 280, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "0"}, &RadioCodeSet::RXCode},
        {"FT-817 VFO B", 1020, 280, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
        {"FT-857 USB", 1022, 225, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"FT-857 CW", 1022, 225, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"FT-857 PTT on", 1022, 225, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "1"}, &RadioCodeSet::TXCode},
        {"FT-857 PTT off", 1022, 225, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "0"}, &RadioCodeSet::RXCode},
        {"FT-857 VFO B", 1022, 225, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
        {"FT-1000MP USB", 1024, 270, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "USB", "0"},
         &RadioCodeSet::USBModeCode},
        // hamlib's CW on the FT-1000MP is the other sideband: our reverse-CW block.
        {"FT-1000MP CW", 1024, 270, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"M", "CW", "0"},
         &RadioCodeSet::CWModeCode, {}, Compare::Whole, 0, true},
        {"FT-1000MP PTT on", 1024, 270, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "1"}, &RadioCodeSet::TXCode},
        {"FT-1000MP PTT off", 1024, 270, 0, F::FiveByteBlocks, YaesuBlockAnswers(), {"T", "0"}, &RadioCodeSet::RXCode},
        // Yaesu text commands.
        {"FT-2000 USB", 1029, 281, 0, F::Semicolon, YaesuTextAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"FT-2000 CW", 1029, 281, 0, F::Semicolon, YaesuTextAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"FT-2000 PTT on", 1029, 281, 0, F::Semicolon, YaesuTextAnswers(), {"T", "1"}, &RadioCodeSet::TXCode},
        {"FT-2000 PTT off", 1029, 281, 0, F::Semicolon, YaesuTextAnswers(), {"T", "0"}, &RadioCodeSet::RXCode},
        // CI-V at the default addresses; hamlib leaves out the filter byte of the mode command
        // and follows it with its own data-mode command, so frame head, command and mode compare.
        {"IC-7600 USB", 3063, 394, 0x7A, F::CIV, {}, {"M", "USB", "0"}, &RadioCodeSet::USBModeCode, civ("FEFE7AE00601FD"),
         Compare::Head, 6},
        {"IC-7600 CW", 3063, 394, 0x7A, F::CIV, {}, {"M", "CW", "0"}, &RadioCodeSet::CWModeCode, civ("FEFE7AE00603FD"),
         Compare::Head, 6},
        {"IC-7600 PTT on", 3063, 394, 0x7A, F::CIV, {}, {"T", "1"}, &RadioCodeSet::TXCode},
        {"IC-7600 PTT off", 3063, 394, 0x7A, F::CIV, {}, {"T", "0"}, &RadioCodeSet::RXCode},
        {"IC-7600 sub receiver", 3063, 394, 0x7A, F::CIV, {}, {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
        {"IC-706MKIIG USB", 3011, 304, 0x58, F::CIV, {}, {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"IC-706MKIIG CW", 3011, 304, 0x58, F::CIV, {}, {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"IC-706MKIIG VFO B", 3011, 304, 0x58, F::CIV, {}, {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
        // Ten-Tec: the Orion sets the main receiver's mode; hamlib follows with a width command.
        {"TT-565 USB", 16008, 500, 0, F::CarriageReturn, TenTecAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"TT-565 CW", 16008, 500, 0, F::CarriageReturn, TenTecAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"TT-565 PTT on", 16008, 500, 0, F::CarriageReturn, TenTecAnswers(), {"T", "1"}, &RadioCodeSet::TXCode},
        {"TT-565 PTT off", 16008, 500, 0, F::CarriageReturn, TenTecAnswers(), {"T", "0"}, &RadioCodeSet::RXCode},
        // Jupiter and Omni VII: "*M" with the main and sub receiver's modes; ours sets both,
        // hamlib keeps the sub receiver's, so the main receiver's digit compares.
        {"TT-538 USB", 16002, 520, 0, F::CarriageReturn, TenTecAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode,
         "*M10\r", Compare::Head, 3},
        {"TT-538 CW", 16002, 520, 0, F::CarriageReturn, TenTecAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode,
         "*M30\r", Compare::Head, 3},
        {"TT-588 USB", 16011, 525, 0, F::CarriageReturn, TenTecAnswers(), {"M", "USB", "0"}, &RadioCodeSet::USBModeCode,
         "*M10\r", Compare::Head, 3},
        {"TT-588 CW", 16011, 525, 0, F::CarriageReturn, TenTecAnswers(), {"M", "CW", "0"}, &RadioCodeSet::CWModeCode,
         "*M30\r", Compare::Head, 3},
        // Alinco DX-77.
        {"DX-77 USB", 17001, 600, 0, F::CarriageReturn, {}, {"M", "USB", "0"}, &RadioCodeSet::USBModeCode},
        {"DX-77 CW", 17001, 600, 0, F::CarriageReturn, {}, {"M", "CW", "0"}, &RadioCodeSet::CWModeCode},
        {"DX-77 VFO B", 17001, 600, 0, F::CarriageReturn, {}, {"V", "VFOB"}, &RadioCodeSet::RxVFOBCode},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Written for every row, zero included, so that the address of an Icom row does not carry
        // over to the next radio.
        RadioCodes::IcomAddress[1] = row.icomAddress;
        // The flag has to be up while SetUpRadioCodes runs, since it is down again by the time the
        // slot is read.
        gIsReverseCW[1] = row.reverseCW;
        RadioCodes::SetUpRadioCodes(row.ourType, 1);
        // Cleared before the ASSERT below, which could leave the function with the flag still on.
        gIsReverseCW[1] = false;
        // The parentheses are needed: the call to Data() binds tighter than ".*" and would
        // otherwise apply to row.slot.
        const QByteArray ours = (RadioCodes::Codes(1).*row.slot).Data();
        ASSERT_FALSE(ours.isEmpty());
        HamlibRig rig(row.hamlibModel, row.framing, row.answers);
        // The rig must exist first, because its framing decides where our first command ends.
        const QByteArray theirs = row.theirs.isEmpty() ? FirstCommand(rig, ours) : row.theirs;
        QByteArray written;
        // This is the check against rigctl itself. What it wrote comes back in written, shown as
        // hex for the binary protocols and as text for the others.
        EXPECT_TRUE(rig.Writes(row.command, theirs, &written))
            << "rigctl wrote " << written.toHex(' ').toStdString() << " / " << written.toStdString();
        switch (row.compare) {
            // For a row without bytes of its own both sides are the same value, and the Writes
            // check above has done the comparing.
            case Compare::Whole: EXPECT_EQ(FirstCommand(rig, ours).toHex(' '), theirs.toHex(' ')); break;
            // For "TT-538 CW" the length is 3, so ours must begin with "*M3"; the sub receiver's
            // digit and the carriage return are left out.
            case Compare::Head: EXPECT_EQ(ours.left(row.length).toHex(' '), theirs.left(row.length).toHex(' ')); break;
            case Compare::Instruction:
                // The instruction is the last byte of a block, so the size is checked first. Ours
                // is taken unsplit here, and a slot with two blocks would fail.
                ASSERT_EQ(ours.size(), 5);
                // For "FT-817 PTT on" the expected block is 00 00 00 00 08, so our last byte must
                // be 08 whatever the four before it hold.
                EXPECT_EQ(ours.right(1).toHex(), theirs.right(1).toHex());
                break;
        }
    }
}

}  // namespace
