// The station ports: their settings in the settings file, the manager's lookups by role, the
// summaries of the port list and the keying-register addresses.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "core/globals.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "platform/comm_port.h"
#include "platform/comm_port_array.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/globals.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/core/settings_fixture.h"

namespace {

// Fixture for ports stored in the settings file. Tests write keys with SetIni, load them through
// newFrom and GetSettings, and check the file with Ini or a second manager from Reread.
class PortSettingsTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        gPortManager = &manager;
    }
    void TearDown() override {
        gPortManager = nullptr;
        // The migration sets these globals for radios 1 and 2; they are reset so that they do not
        // reach later tests.
        gIsReverseCW[1] = gIsReverseCW[2] = false;
        // The device names are held per class, not per control, so an entry from one test would
        // otherwise still be found by the next.
        Platform::CommPort::ClearDeviceMap();
        SettingsFixture::TearDown();
    }
    QString Ini(const QString& section, const QString& key) const {
        // The default text tells a key that is absent from one that is stored empty.
        return Platform::IniFile(gIniFilePath).Read(section, key, "<missing>");
    }
    void SetIni(const QString& section, const QString& key, const QString& value) {
        Platform::IniFile(gIniFilePath).Write(section, key, value);
    }
    // A manager freshly read from the settings file.
    std::unique_ptr<TovoPortManager> Reread() {
        auto fresh = std::make_unique<TovoPortManager>();
        // newFrom builds the ports on the controls, and only then is there something for
        // GetSettings to fill. The new manager shares the control array with the fixture's own, so
        // what differs between the two comes from the file.
        fresh->newFrom(controls);
        fresh->GetSettings();
        return fresh;
    }

    // Declared before the manager, so the controls outlive the ports that were built on them.
    Platform::CommPortArray controls;
    TovoPortManager manager;
};

TEST_F(PortSettingsTest, AFreshFileGivesTheDefaultsAndHandshakingRTS) {
    manager.newFrom(controls);
    manager.GetSettings();
    // Eight COM ports, numbers 0 to 7, are followed by three LPT ports, numbers 8 to 10.
    ASSERT_EQ(manager.count(), 11);
    for (int n = 0; n <= 10; ++n) {
        SCOPED_TRACE(n);
        // The manager counts items from 1, the port counts its number from 0: item 1 is port 0,
        // COM1.
        const TovoPort* p = manager.item(n + 1);
        EXPECT_EQ(p->PortNumber(), n);
        EXPECT_EQ(p->IsComport(), n < 8);
        // The LPT ports have no serial control, so code that walks all ports must check for null.
        EXPECT_EQ(p->CommPort() != nullptr, n < 8);
        EXPECT_EQ(p->PortSpeed(), "4800");
        EXPECT_EQ(p->PortParity(), "N");
        EXPECT_EQ(p->PortDataBits(), "8");
        EXPECT_EQ(p->PortStopBits(), "2");
        EXPECT_EQ(p->DTRFunction(), "Handshake");
        EXPECT_EQ(p->RTSFunction(), "Handshake");
        EXPECT_EQ(p->PTTDelay(), 30);
        EXPECT_EQ(p->CWSpeed(), 30);
        EXPECT_EQ(p->AssociatedRadioNr(), 1);
        EXPECT_EQ(p->RadioName(), "Manual");
        EXPECT_EQ(p->TwoRadioProtocol(), "None");
        EXPECT_FALSE(p->IsMK2RPort());
        EXPECT_FALSE(p->IsActivePort());
        EXPECT_EQ(p->ShortDescription(), "");
    }
    // The serial control counts from 1, unlike the port that holds it: item 4 has port number 3
    // but control number 4.
    EXPECT_EQ(manager.item(4)->CommPort()->PortNumber(), 4);
    TovoPort* com1 = manager.item(1);
    // Handshaking is switched off first, so the RTS handshaking found below must come from
    // SetPortSettings.
    com1->CommPort()->SetHandshaking(Platform::comNone);
    com1->SetPortSettings();
    EXPECT_EQ(com1->CommPort()->Settings(), "4800,N,8,2");
    EXPECT_EQ(com1->CommPort()->Handshaking(), Platform::comRTS);
    // Loading marks even a fresh file as initialized, so the migration of older settings will not
    // run on it later.
    EXPECT_EQ(Ini("PTT", "NewVerInitialized"), "True");
}

TEST_F(PortSettingsTest, ASavedPortReadsBackAndItsCWSpeedGoesToItsRadio) {
    manager.newFrom(controls);
    manager.GetSettings();
    TovoPort* com3 = manager.item(3);
    com3->SetIsOtherPort(true);
    com3->SetIsWinKey(true);
    // Radio 0 means that the port serves both radios.
    com3->SetAssociatedRadioNr(0);
    com3->SetCWSpeed(28);
    com3->SetPTTDelay(45);
    com3->SetDTRFunction("CW");
    com3->SetRTSFunction("PTT");
    com3->SetFSFunction("Band Lockout");
    com3->SetPortAddress(1000);
    TovoPort* com5 = manager.item(5);
    com5->SetIsOtherPort(true);
    com5->SetTwoRadioProtocol("OTRSP");
    TovoPort* com6 = manager.item(6);
    com6->SetRadioType(229);
    com6->SetRadioName("FT-1000MP");
    com6->SetIcomCode(88);
    com6->SetAssociatedRadioNr(2);
    com6->SetIsPTTviaRadioCw(true);
    manager.SaveSettings();

    // The keys end in the port number counted from 0, so COM3 is stored under 2.
    EXPECT_EQ(Ini("Ports", "IsWinKey2"), "True");
    EXPECT_EQ(Ini("Ports", "IsCWPort2"), "True");  // derived, for the digital windows
    EXPECT_EQ(Ini("Ports", "IsPTTPort2"), "True");
    // The CW speed is the radio's: the last port of radio 1 in port order saved 30.
    EXPECT_EQ(Ini("Ports", "CWSpeed1"), "<missing>");
    // Saving all ports lets the last port of radio 1 decide the shared speed, and its 30 is the
    // default, which leaves no key. Saving COM3 alone makes it the last writer, so its 28 stays.
    com3->SaveSettings();
    EXPECT_EQ(Ini("Ports", "CWSpeed1"), "28");  // both radios: radio 1's key
    // Nobody set the speed of COM5: choosing OTRSP on an other-port changed it from 4800 to 9600,
    // and the changed value is what is saved.
    EXPECT_EQ(Ini("Ports", "PortSpeed4"), "9600");
    EXPECT_EQ(Ini("Ports", "IsPTTviaRadio5"), "<missing>");  // the legacy flag is never written

    // A new manager is used so that the values checked below can only have come through the file.
    const auto again = Reread();
    const TovoPort* r3 = again->item(3);
    EXPECT_TRUE(r3->IsWinKey());
    EXPECT_EQ(r3->AssociatedRadioNr(), 0);
    EXPECT_EQ(r3->PTTDelay(), 45);
    EXPECT_EQ(r3->DTRFunction(), "CW");
    EXPECT_EQ(r3->RTSFunction(), "PTT");
    EXPECT_EQ(r3->FSFunction(), "Band Lockout");
    EXPECT_EQ(r3->PortAddress(), 1000);
    const TovoPort* r5 = again->item(5);
    EXPECT_EQ(r5->TwoRadioProtocol(), "OTRSP");
    EXPECT_TRUE(r5->IsMK2RPort());
    EXPECT_EQ(QStringList({r5->PortSpeed(), r5->PortParity(), r5->PortDataBits(), r5->PortStopBits()}),
              QStringList({"9600", "N", "8", "1"}));
    const TovoPort* r6 = again->item(6);
    EXPECT_EQ(r6->RadioType(), 229);
    EXPECT_EQ(r6->RadioName(), "FT-1000MP");
    EXPECT_EQ(r6->IcomCode(), 88);
    EXPECT_EQ(r6->AssociatedRadioNr(), 2);
    EXPECT_TRUE(r6->IsPTTviaRadioCw());
    // PTT by radio command is kept per mode, so switching it on for CW leaves SSB off.
    EXPECT_FALSE(r6->IsPTTviaRadioSsb());
}

TEST_F(PortSettingsTest, SettingsOfOlderVersionsAreMigratedOnce) {
    // The old keys must be in the file before GetSettings, which migrates while it loads.
    SetIni("Ports", "RadioType3", "229");     // COM4: a radio
    SetIni("Ports", "IsPTTviaRadio3", "True");
    SetIni("Ports", "RadioType9", "229");     // LPT2: not a COM port, left alone
    SetIni("Ports", "IsMK2RPort7", "True");   // a controller port of the old kind
    SetIni("Radio", "Reverse CW Mode", "True");
    manager.newFrom(controls);
    manager.GetSettings();
    const TovoPort* com4 = manager.item(4);
    EXPECT_TRUE(com4->IsHdwAndSoftPtt());
    // The single old flag becomes three, one for each of digital, SSB and CW.
    EXPECT_TRUE(com4->IsPTTviaRadioDigital() && com4->IsPTTviaRadioSsb() && com4->IsPTTviaRadioCw());
    // Item 10 is port number 9, LPT2. It has a radio type in the file, but the migration passes
    // over it.
    EXPECT_FALSE(manager.item(10)->IsHdwAndSoftPtt());
    // The old key only said that the port was a controller; with no protocol stored, it is taken
    // as MK2R.
    EXPECT_EQ(manager.item(8)->TwoRadioProtocol(), "MK2R");
    EXPECT_TRUE(gIsReverseCW[1] && gIsReverseCW[2]);
    // The migrated values are in the file straight after loading, without a call to SaveSettings.
    EXPECT_EQ(Ini("Ports", "IsHdwAndSoftPtt3"), "True");
    EXPECT_EQ(Ini("Ports", "IsPTTviaRadioSsb3"), "True");
    EXPECT_EQ(Ini("Radio", "ReverseCWModeRadio2"), "True");
    EXPECT_EQ(Ini("PTT", "NewVerInitialized"), "True");

    // The operator's later choice stands: the migration does not run again.
    SetIni("Ports", "IsHdwAndSoftPtt3", "False");
    // The first load left NewVerInitialized at True. Without that mark a second load would migrate
    // again and could replace the stored False.
    EXPECT_FALSE(Reread()->item(4)->IsHdwAndSoftPtt());
}

TEST_F(PortSettingsTest, APortNamesItsDevice) {
    SetIni("Ports", "PortDevice4", "/dev/ttyUSB0");
    // GetSettings is not called here: the device name is already applied when newFrom builds the
    // ports.
    manager.newFrom(controls);
    EXPECT_EQ(manager.item(5)->CommPort()->DeviceName(), "/dev/ttyUSB0");
    // DeviceFor counts from 1 and the key from 0, so PortDevice4 belongs to COM5. A port without
    // an entry, such as COM6, gets the serial device one lower, ttyS5.
    EXPECT_EQ(Platform::CommPort::DeviceFor(5), "/dev/ttyUSB0");
    EXPECT_EQ(Platform::CommPort::DeviceFor(6), "/dev/ttyS5");
}

// ---------------------------------------------------------------- lookups

// A port of a set: its number and roles.
struct PortOf {
    // Counted from 0 as in TovoPort: 0 to 7 are COM1 to COM8, and 8 to 10 are LPT1 to LPT3.
    int number;
    // 1 or 2 for one radio, 0 for both.
    int radio = 1;
    const char* roles = "";  // R radio, O other, D digital, P packet, C CW line, T PTT line, F footswitch, W Winkey, V voice keyer
    int digitalWindow = 0;
};

// Builds a full set of eleven ports in which those not listed keep their defaults. No port gets a
// serial control, so lookups that need an open port find nothing here.
std::unique_ptr<TovoPortManager> ManagerOf(const std::vector<PortOf>& ports) {
    auto m = std::make_unique<TovoPortManager>();
    for (int n = 0; n <= 10; ++n) {
        auto port = std::make_shared<TovoPort>(n);
        for (const PortOf& s : ports) {
            if (s.number != n) continue;
            const QString roles = QString::fromLatin1(s.roles);
            port->SetAssociatedRadioNr(s.radio);
            // Radio type, line functions and footswitch are set only if their letter is present;
            // otherwise the constructor's defaults stay, such as Handshake for DTR and RTS.
            if (roles.contains('R')) port->SetRadioType(229);
            port->SetIsOtherPort(roles.contains('O'));
            port->SetIsDigitalPort(roles.contains('D'));
            port->SetIsPacketPort(roles.contains('P'));
            if (roles.contains('C')) port->SetDTRFunction("CW");
            if (roles.contains('T')) port->SetRTSFunction("PTT");
            if (roles.contains('F')) port->SetFSFunction("Normal");
            port->SetIsWinKey(roles.contains('W'));
            port->SetIsDVK(roles.contains('V'));
            port->SetAssociatedDigWndNr(s.digitalWindow);
        }
        // Ports are added in rising order, which keeps item n + 1 equal to port number n.
        m->Add(port);
    }
    return m;
}

TEST(PortLookups, EachRoleFindsItsPort) {
    using Lookup = std::function<TovoPort*(TovoPortManager&)>;
    struct Case {
        const char* what;
        std::vector<PortOf> ports;
        bool so2r;
        Lookup lookup;
        int expected;  // port number, -1 for none
    };
    // The rows fix which port wins. CW for radio 2 falls back to a port of radio 1 even in SO2R,
    // PTT only outside it. A footswitch on LPT1 beats one on COM3, and among COM ports the highest
    // wins. A digital lookup takes the radio's first port, but when it falls back to radio 1 it
    // takes the last, so ports 3 and 5 give 5.
    const Case cases[] = {
        {"radio 2 without its own port uses radio 1's", {{2, 1, "R"}}, false,
         [](TovoPortManager& m) { return m.RadioPortFor(2); }, 2},
        {"the base lookup has no fallback", {{2, 1, "R"}}, false,
         [](TovoPortManager& m) { return m.BaseRadioPortFor(2); }, -1},
        {"radio 2's own port", {{0, 1, "R"}, {3, 2, "R"}}, true,
         [](TovoPortManager& m) { return m.RadioPortFor(2); }, 3},
        {"the second radio port in port order", {{0, 1, "R"}, {3, 2, "R"}}, true,
         [](TovoPortManager& m) { return m.RadioPortNumber(2); }, 3},
        {"a CW port of radio 1 serves radio 2 too", {{1, 1, "OC"}}, true,
         [](TovoPortManager& m) { return m.CWPortFor(2); }, 1},
        {"a radio's own CW port first", {{1, 1, "OC"}, {4, 2, "OC"}}, true,
         [](TovoPortManager& m) { return m.CWPortFor(2); }, 4},
        {"a Winkey port is a CW port", {{5, 0, "OW"}}, true, [](TovoPortManager& m) { return m.CWPortFor(1); }, 5},
        {"CW lines only on an other-port", {{1, 1, "RC"}}, true, [](TovoPortManager& m) { return m.CWPortFor(1); }, -1},
        {"a PTT port of radio 1 serves radio 2 outside SO2R", {{1, 1, "OT"}}, false,
         [](TovoPortManager& m) { return m.PTTPortFor(2); }, 1},
        {"but not in SO2R", {{1, 1, "OT"}}, true, [](TovoPortManager& m) { return m.PTTPortFor(2); }, -1},
        {"a port of both radios", {{1, 0, "OT"}}, true, [](TovoPortManager& m) { return m.PTTPortFor(2); }, 1},
        {"parallel other-ports only", {{2, 2, "O"}, {9, 2, "O"}}, true,
         [](TovoPortManager& m) { return m.LPTPortFor(2); }, 9},
        {"the first other-port of the radio", {{2, 2, "O"}, {9, 0, "O"}}, true,
         [](TovoPortManager& m) { return m.OtherPort(2); }, 2},
        {"footswitch: LPT1 before COM3", {{2, 1, "OF"}, {8, 1, "OF"}}, true,
         [](TovoPortManager& m) { return m.FSPort_(); }, 8},
        {"footswitch: the last COM port", {{1, 1, "OF"}, {4, 1, "OF"}}, true,
         [](TovoPortManager& m) { return m.FSPort_(); }, 4},
        {"digital: the last of radio 1 when radio 2 has none", {{3, 1, "D"}, {5, 1, "D"}}, true,
         [](TovoPortManager& m) { return m.DigitalPortFor(2); }, 5},
        {"digital: the first of the radio", {{3, 2, "D"}, {5, 2, "D"}}, true,
         [](TovoPortManager& m) { return m.DigitalPortFor(2); }, 3},
        {"digital window 2", {{3, 1, "D", 1}, {5, 1, "D", 2}}, true,
         [](TovoPortManager& m) { return m.DigitalPortForDigitalInterface(2); }, 5},
        {"packet", {{6, 1, "P"}}, true, [](TovoPortManager& m) { return m.PacketPort(); }, 6},
        {"no controller without an open port", {{6, 1, "O"}}, true,
         [](TovoPortManager& m) { return m.SerialControlPortFor(1); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookups read this global, so it must be set before the call, not just described in
        // the row.
        gSO2R = c.so2r;
        auto m = ManagerOf(c.ports);
        // The pointer belongs to the manager, which lives until the end of this pass of the loop.
        TovoPort* found = c.lookup(*m);
        EXPECT_EQ(found ? found->PortNumber() : -1, c.expected);
    }
    // These are plain tests without a fixture to restore globals, so the flag is put back by hand.
    gSO2R = false;
}

TEST(PortLookups, CountsAddressesAndSharedPorts) {
    auto m = ManagerOf({{1, 1, "OC"}, {2, 1, "OF"}, {4, 2, "R"}, {8, 0, "O"}, {9, 2, "OV"}, {10, 2, "O"}});
    // Radio 2 has no CW port of its own, so the lookup falls back to radio 1's on COM2: 760 plus 4
    // is 764.
    EXPECT_EQ(m->CWAdjPortAddress(2), 764);  // COM2 at 760: its modem-control register
    EXPECT_EQ(m->item(2)->PortAddress(), 760);
    // For a printer port the offset is 2, not 4: 888 plus 2 is 890.
    EXPECT_EQ(m->item(9)->AdjPortAddress(), 890);  // LPT1 at 888: its control register
    EXPECT_EQ(m->item(9)->PortAddress(), 888);
    // The answer is an item number counted from 1, so port 10 gives 11. LPT2 is also an other-port
    // of radio 2, but the later one wins.
    EXPECT_EQ(m->SeparateAntennaPort(), 11);  // LPT3, the last LPT other-port of radio 2
    EXPECT_TRUE(m->IsSharedOtherPort() == false);
    // The voice keyer is on LPT2, but the lookup stops at LPT1, which also serves radio 2 and has
    // no keyer.
    EXPECT_TRUE(m->IsDVKFor(2) == false);  // radio 2's parallel port is LPT1 (both radios)
    EXPECT_EQ(m->RadioCount(), 1);
    EXPECT_EQ(m->FSCount(), 1);
    EXPECT_EQ(m->NumRadios().toInt(), 1);
    // With no ports the managers below answer with a null value, address 0 and a null pointer,
    // which callers must expect.
    EXPECT_TRUE(TovoPortManager().NumRadios().isNull());
    EXPECT_EQ(TovoPortManager().CWAdjPortAddress(1), 0);
    EXPECT_EQ(TovoPortManager().LPTPortFor(1), nullptr);
    EXPECT_TRUE(ManagerOf({{0, 0, "O"}})->IsSharedOtherPort());

    // The configuration dialog's copy: same configuration, own objects, no radio names.
    auto copy = TovoPortManager::CopyFrom(*m);
    ASSERT_EQ(copy->count(), 11);
    // Different pointers show that editing the copy leaves the ports in use untouched.
    EXPECT_NE(copy->item(2), m->item(2));
    EXPECT_EQ(copy->item(3)->FSFunction(), "Normal");
    EXPECT_EQ(copy->item(10)->IsDVK(), true);
    // CleanUp spreads a port's PTT delay and CW speed over its radio's ports.
    copy->item(5)->SetPTTDelay(77);
    // Item 5 is COM5 of radio 2, so its 77 reaches item 10, LPT2 of the same radio, while item 2
    // of radio 1 keeps 30.
    copy->CleanUp(*copy->item(5));
    EXPECT_EQ(copy->item(10)->PTTDelay(), 77);
    EXPECT_EQ(copy->item(2)->PTTDelay(), 30);
}

TEST(PortDescriptions, ShortDescriptionExamples) {
    // The radio part follows the rest with no separator, and radio 0 reads as Both. A packet port
    // shows no radio, and a port without a role gives an empty text. Two Handshake lines are
    // written once, and Handshake comes before any other line function. LPT2 shows CW on pin 17
    // even with DTR set to Always On.
    struct Case {
        int number;
        const char* roles;
        int radio;
        const char* dtr;
        const char* rts;
        const char* expected;
    } cases[] = {
        {0, "R", 1, "PTT", "CW", "4800,N,8,2,DTR=PTT,RTS=CWTx=1"},
        {0, "R", 2, "Handshake", "Handshake", "4800,N,8,2,HandshakeTx=2"},
        {3, "O", 0, "Always On", "Handshake", "Handshake,DTR=Always OnTx=Both"},
        {8, "O", 0, "CW", "PTT", "Pin17=CW,Pin16=PTTTx=Both"},
        {9, "O", 2, "Always On", "PTT", "Pin17=CW,Pin16=PTTTx=2"},
        {4, "P", 1, "Handshake", "PTT", "4800,N,8,2,Handshake,RTS=PTT"},
        {5, "", 1, "CW", "CW", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // PortOf takes the radio before the roles, the reverse of the order in Case.
        auto m = ManagerOf({{c.number, c.radio, c.roles}});
        TovoPort* p = m->item(c.number + 1);
        // Set after building, because the role letters can only give CW for DTR and PTT for RTS.
        p->SetDTRFunction(c.dtr);
        p->SetRTSFunction(c.rts);
        EXPECT_EQ(p->ShortDescription(), c.expected);
        EXPECT_EQ(p->Description(), c.expected);
    }
}

TEST(PortDescriptions, OTRSPForcesItsSerialParametersOnlyOnAnOtherPort) {
    TovoPort other(2), radio(3);
    other.SetIsOtherPort(true);
    radio.SetRadioType(229);
    other.SetTwoRadioProtocol("OTRSP");
    radio.SetTwoRadioProtocol("OTRSP");
    // Speed, parity, data bits and stop bits are joined, so one comparison covers all four: 9600,
    // N, 8, 1 against the untouched 4800, N, 8, 2.
    EXPECT_EQ(other.PortSpeed() + other.PortParity() + other.PortDataBits() + other.PortStopBits(), "9600N81");
    EXPECT_EQ(radio.PortSpeed() + radio.PortParity() + radio.PortDataBits() + radio.PortStopBits(), "4800N82");
    // The controller flag follows the protocol alone: it is set for OTRSP too, even on a radio
    // port, and None clears it.
    EXPECT_TRUE(radio.IsMK2RPort());
    radio.SetTwoRadioProtocol("None");
    EXPECT_FALSE(radio.IsMK2RPort());
    // An LPT other-port keys CW on pin 17 and PTT on pin 16.
    TovoPort lpt(8), com(1);
    lpt.SetIsOtherPort(true);
    com.SetIsOtherPort(true);
    // The same call gives different results by kind of port: the LPT port gets CW and PTT, the COM
    // port keeps handshaking on both lines.
    lpt.SetOtherDefaults();
    com.SetOtherDefaults();
    EXPECT_EQ(lpt.DTRFunction() + "/" + lpt.RTSFunction(), "CW/PTT");
    EXPECT_EQ(com.DTRFunction() + "/" + com.RTSFunction(), "Handshake/Handshake");
}

}  // namespace

namespace {

// Checks that report through message boxes. The recorder is static and keeps its boxes between
// tests, so it is cleared before and after each one.
class ConfigurationChecksTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        Platform::MsgBoxRecorder::Clear();
        ProgramStateTest::TearDown();
    }
    // Each tuple is the port number from 0, the radio type, the radio the port serves and the Icom
    // address; the other ports keep their defaults.
    static std::unique_ptr<TovoPortManager> Radios(const std::vector<std::tuple<int, int, int, int>>& radios) {
        auto m = std::make_unique<TovoPortManager>();
        for (int n = 0; n <= 10; ++n) m->Add(std::make_shared<TovoPort>(n));
        for (const auto& [number, type, radio, icom] : radios) {
            m->item(number + 1)->SetRadioType(type);
            m->item(number + 1)->SetAssociatedRadioNr(radio);
            m->item(number + 1)->SetIcomCode(icom);
        }
        return m;
    }
    // Gives the texts in recorded order, so a comparison checks wording, number and order of the
    // boxes at once.
    static QStringList Texts() {
        QStringList texts;
        for (const auto& box : Platform::MsgBoxRecorder::Boxes()) texts << box.text;
        return texts;
    }
};

TEST_F(ConfigurationChecksTest, IcomAddressesAndTheOneRadioSelector) {
    // IC-706MKIIG at its standard 58, IC-756PROII (standard 64) at 70.
    Radios({{0, 304, 1, 0x58}, {1, 373, 2, 0x70}})->CheckIcomRadioAddr();
    // Only the second radio is reported, since the first is at its standard address. The message
    // counts the port from 1, so port 1 is COM2, and gives the address in hexadecimal, 64.
    EXPECT_EQ(Texts(), QStringList{"Icom code for COM2 is not set to the Icom default value of (64)"});
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].title, "Icom Warning!");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].style, vbExclamation);
    // The recorder adds to its list, so it must be emptied before a check that expects no boxes.
    Platform::MsgBoxRecorder::Clear();
    Radios({{0, 304, 1, 1}, {1, 304, 1, 2}, {2, 304, 1, 3}})->CheckIcomRadioAddr();  // three: not tested
    EXPECT_TRUE(Texts().isEmpty());

    // One CAT radio set to radio 2 (or both) in a one-radio station: said once per such port.
    const QString selector = "For SO1V or SO2V mode, the radio/VFO selector in the Com Port Config must be set to 1.";
    Radios({{3, 229, 2, 0}})->CheckSo2v1vRadioNr();
    EXPECT_EQ(Texts(), QStringList{selector});
    Platform::MsgBoxRecorder::Clear();
    // This check and the next both expect silence, so one look at the recorder after them covers
    // the two.
    Radios({{3, 229, 1, 0}})->CheckSo2v1vRadioNr();
    Radios({{3, 229, 2, 0}, {4, 229, 2, 0}})->CheckSo2v1vRadioNr();  // two radios: nothing to say
    EXPECT_TRUE(Texts().isEmpty());
}

}  // namespace
