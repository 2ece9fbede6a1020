// The "Hardware" tab: the port grid with its limits and row rules, the per-port dialog opened
// from a row, the station mode with the SO2R radio assignment, the telnet node list, and that
// only OK hands the edited ports to the station.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <set>

#include "config/configurer_dialog.h"
#include "config/globals.h"
#include "config/radio_models.h"
#include "logdb/database.h"
#include "logdb/edit_lookup_table.h"
#include "platform/comm_port.h"
#include "tests/config/config_fixture.h"

namespace {

using ConfigTest::PortsTest;
using Platform::MsgBoxRecorder;

using HardwareTabTest = PortsTest;

// Bit k set: row k's control is enabled.
int Enabled(QWidget* const* controls, int n) {
    int mask = 0;
    // For rows 0 and 1 enabled out of 8 the result is 1 | 2 = 0x03. A control also counts as
    // closed when the widget around it is disabled.
    for (int k = 0; k < n; ++k) mask |= controls[k]->isEnabled() ? 1 << k : 0;
    return mask;
}

// The lists take both text and order from the model table, with the model code as item data, so
// the position in a list and the code are different things: "TS-2000" is at position 8 and has
// code 130.
TEST_F(HardwareTabTest, EveryRadioListHoldsTheModelTableWithItsCodes) {
    Configurer& c = Open();
    const auto models = RadioModels();
    ASSERT_EQ(models.size(), 76u);
    std::set<int> codes;
    for (const RadioModel& m : models) codes.insert(m.code);
    // A set drops repeated codes, so equal sizes prove that each code belongs to one model. A
    // shared code could not lead back to the right list entry.
    EXPECT_EQ(codes.size(), models.size());
    // Samples include the first and the last entry, positions 0 and 75, so a list shifted by one
    // does not pass.
    const struct {
        int position;
        const char* name;
        int code;
    } spots[] = {{0, "None", 0},        {1, "Alinco DX-77", 600}, {8, "TS-2000", 130}, {30, "FT-1000MPSteppIR", 271},
                 {58, "IC-775", 390},   {74, "Omni VI", 399},     {75, "Omni VII", 525}};
    for (QComboBox* list : c.RadioCombo) {
        ASSERT_EQ(list->count(), 76);
        for (const auto& s : spots) {
            EXPECT_EQ(list->itemText(s.position), s.name);
            EXPECT_EQ(list->itemData(s.position).toInt(), s.code) << s.name;
        }
    }
}

// Each case sets up the program's ports, opens the dialog and compares which rows can still be
// used. A limit closes the rows without that role and leaves those that have it open, so that the
// role can be taken away again.
TEST_F(HardwareTabTest, GridLimitsTwoRadiosTwoDigitalOneInSO1VOnePacket) {
    struct Case {
        const char* name;
        bool so1v;
        std::vector<std::pair<int, int>> radios;  // port number, model code
        std::vector<int> digital;
        std::vector<int> packet;
        int radioLists, digitalBoxes, packetBoxes;  // enabled rows, bit k = COM(k+1)
    };
    // COM3 is bit 2. One digital port there closes its radio and packet controls, 0xFF less 0x04
    // giving 0xFB. In SO1V it also closes the other digital boxes, leaving 0x04. Digital ports 2
    // and 5 leave 0x04 + 0x20 = 0x24, and 0xDB for the other roles.
    const Case cases[] = {
        {"nothing configured", false, {}, {}, {}, 0xFF, 0xFF, 0xFF},
        // A radio port is no digital or packet port; with two radios the other lists close.
        {"radios on COM1 and COM2", false, {{0, 130}, {1, 120}}, {}, {}, 0x03, 0xFC, 0xFC},
        {"one radio", false, {{0, 130}}, {}, {}, 0xFF, 0xFE, 0xFE},
        {"one digital port, SO2R", false, {}, {2}, {}, 0xFB, 0xFF, 0xFB},
        {"one digital port, SO1V", true, {}, {2}, {}, 0xFB, 0x04, 0xFB},
        {"two digital ports", false, {}, {2, 5}, {}, 0xDB, 0x24, 0xDB},
        {"one packet port", false, {}, {}, {3}, 0xF7, 0xF7, 0x08},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Ports 0 to 7 are COM1 to COM8 and 8 to 10 are LPT1 to LPT3. All are reset so that no
        // role from the previous case counts towards a limit.
        for (int n = 0; n <= 10; ++n) Live(n) = TovoPort(n);
        for (auto [n, code] : k.radios) Live(n).SetRadioType(code);
        for (int n : k.digital) Live(n).SetIsDigitalPort(true);
        for (int n : k.packet) Live(n).SetIsPacketPort(true);
        gSO1V = k.so1v;
        gSO2R = !k.so1v;
        // Opened only after ports and mode are set, since the dialog works on its own copy of the
        // ports from then on.
        Configurer& c = Open();
        EXPECT_EQ(Enabled(reinterpret_cast<QWidget* const*>(c.RadioCombo), 8), k.radioLists);
        EXPECT_EQ(Enabled(reinterpret_cast<QWidget* const*>(c.DigitalPort), 8), k.digitalBoxes);
        EXPECT_EQ(Enabled(reinterpret_cast<QWidget* const*>(c.Packet), 8), k.packetBoxes);
        // "CW/Other" is never closed; "Set" only on a port with a role.
        EXPECT_EQ(Enabled(reinterpret_cast<QWidget* const*>(c.Other), 11), 0x7FF);
        // Covers the LPT rows as well, which have a "Set" button and a description, whereas the
        // radio, digital and packet masks above cover the 8 COM rows.
        for (int n = 0; n <= 10; ++n) {
            EXPECT_EQ(c.Adv[n]->isEnabled(), Live(n).IsActivePort()) << n;
            EXPECT_EQ(c.Description[n]->text(), Live(n).ShortDescription()) << n;
        }
    }
}

// What a screen reader says for a control: a control another names by its label (a list, whose
// own name is the entry it shows) by that label, any other by its own name.
QString SpokenName(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return {};
    // Asks for the objects that act as a label of this control. One with an empty name is passed
    // over, so the control's own name is used instead.
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).isEmpty()) return label->text(QAccessible::Name);
    return face->text(QAccessible::Name);
}

// Each port's radio list and "Set" button is named by its port and its use: no two say the same,
// none says only "None" or "Set", and a button follows what its port is made to serve.
TEST_F(HardwareTabTest, AScreenReaderNamesEachRadioListAndSetButtonByItsPortAndUse) {
    // Two roles are set before opening, the radio only afterwards, so the names are tested both as
    // first built and after a change in the open dialog.
    Live(2).SetIsDigitalPort(true);
    Live(8).SetIsOtherPort(true);
    Configurer& c = Open();
    ChooseRadio(c, 0, "TS-2000");
    QStringList heard;
    for (QComboBox* list : c.RadioCombo) heard << SpokenName(list);
    for (QPushButton* button : c.Adv) heard << SpokenName(button);
    EXPECT_EQ(heard.size(), 19);
    // Equal names fall together in the set, so it is smaller than the list of 19, 8 radio lists
    // and 11 buttons, as soon as two controls say the same.
    EXPECT_EQ(QSet<QString>(heard.begin(), heard.end()).size(), heard.size()) << heard.join(" | ").toStdString();
    for (const QString& name : heard) {
        EXPECT_NE(name, "None");
        EXPECT_NE(name, "Set");
    }
    EXPECT_EQ(SpokenName(c.RadioCombo[0]), "Com1 radio model");
    EXPECT_EQ(SpokenName(c.RadioCombo[7]), "Com8 radio model");
    EXPECT_EQ(SpokenName(c.Adv[0]), "Com1 settings, TS-2000 radio");
    EXPECT_EQ(SpokenName(c.Adv[1]), "Com2 settings, unused");
    EXPECT_EQ(SpokenName(c.Adv[2]), "Com3 settings, digital interface");
    EXPECT_EQ(SpokenName(c.Adv[8]), "LPT1 settings, CW/other");
    EXPECT_EQ(SpokenName(c.Adv[10]), "LPT3 settings, unused");
}

TEST_F(HardwareTabTest, RowRulesOnTheWorkingPortsOnly) {
    // COM2 starts as a Winkey port in the program's ports, so its working copy has the flag that
    // the radio chosen below must clear.
    Live(1).SetIsWinKey(true);
    Live(1).SetIsOtherPort(true);
    Configurer& c = Open();

    // Radios on COM1 and COM2 close the other lists; COM2 back to "None" opens them again.
    ChooseRadio(c, 0, "TS-2000");
    ChooseRadio(c, 1, "Elecraft K3");
    // Choosing an entry sets both code and name on the working port; they have to change together,
    // as both are stored.
    EXPECT_EQ(Working(0).RadioType(), 130);
    EXPECT_EQ(Working(0).RadioName(), "TS-2000");
    // A Winkey port that gets a radio is no Winkey port any more.
    EXPECT_FALSE(Working(1).IsWinKey());
    // Two radios are the limit, so the list for COM3, which has none, is closed.
    EXPECT_FALSE(c.RadioCombo[2]->isEnabled());
    ChooseRadio(c, 1, "None");
    EXPECT_TRUE(c.RadioCombo[2]->isEnabled());

    // "CW/Other" on LPT1: the standard address and its fixed pins; unchecked, no Winkey or
    // SO2R controller is left on it.
    c.Other[8]->click();
    EXPECT_EQ(Working(8).PortAddress(), 888);
    EXPECT_EQ(Working(8).DTRFunction(), "CW");
    EXPECT_EQ(Working(8).RTSFunction(), "PTT");
    EXPECT_TRUE(c.Adv[8]->isEnabled());
    EXPECT_EQ(c.Description[8]->text(), Working(8).ShortDescription());
    // Set directly on the working port, so that unchecking the box with the next click has
    // something to remove.
    Working(8).SetIsMK2RPort(true);
    c.Other[8]->click();
    EXPECT_FALSE(Working(8).IsOtherPort());
    EXPECT_FALSE(Working(8).IsMK2RPort());

    c.DigitalPort[5]->click();
    EXPECT_TRUE(Working(5).IsDigitalPort());
    c.Packet[6]->click();
    EXPECT_TRUE(Working(6).IsPacketPort());
    // The program's ports have not moved.
    EXPECT_EQ(Live(0).RadioType(), 0);
    EXPECT_FALSE(Live(8).IsOtherPort());
    EXPECT_FALSE(Live(5).IsDigitalPort());
    // The working copy of COM2 lost its Winkey flag above, yet the program's port still has it:
    // the two are separate objects until OK.
    EXPECT_TRUE(Live(1).IsWinKey());

    // A stored model the table lacks leaves the list without a selection.
    Live(4).SetRadioType(777);
    // An unknown code must not show as "None" or as some other model, which would look like a real
    // choice.
    EXPECT_EQ(Open().RadioCombo[4]->currentIndex(), -1);
}

TEST_F(HardwareTabTest, SetOpensThePortDialogAndItsPttDelaySpreadsToThePortsOfTheSameRadio) {
    // Ports 3 and 5 serve the same radio and port 0 does not, so the test can tell a delay copied
    // to the right ports from one copied to all.
    Live(3).SetIsOtherPort(true);
    Live(3).SetAssociatedRadioNr(2);
    Live(5).SetIsOtherPort(true);
    Live(5).SetAssociatedRadioNr(2);
    Configurer& c = Open();
    bool shown = false;
    // Queued before "Set" is clicked, because the click returns only after the port dialog is
    // closed; the timer fires while that dialog is waiting for input.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The top-level widgets include the configuration dialog and possibly hidden ones, so
            // only a visible port dialog is used.
            auto* d = qobject_cast<ConfigurerDialog*>(w);
            if (!d || !d->isVisible()) continue;
            shown = true;
            EXPECT_EQ(d->windowTitle(), "Com4");
            // The port dialog gets the address of the working port and changes it in place, not
            // the program's port.
            EXPECT_EQ(d->port, &Working(3));
            d->DTR->setCurrentText("PTT");
            d->RTS->setCurrentText("Always Off");
            d->PTTDelay->setText("75");
            // Closes the port dialog, which lets the click on "Set" below return.
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        }
    });
    c.so2r[1]->setChecked(true);
    c.Adv[3]->click();
    // Without this, a port dialog that did not open would skip every check inside the timer
    // unnoticed.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(gConfigSO2R);
    EXPECT_EQ(Working(3).DTRFunction(), "PTT");
    EXPECT_EQ(Working(5).PTTDelay(), 75);
    // Port 0 does not serve radio 2 and keeps its 30, while port 5 took over the 75 entered for
    // port 3.
    EXPECT_EQ(Working(0).PTTDelay(), 30);
    EXPECT_EQ(c.Description[3]->text(), Working(3).ShortDescription());
    // OK in the port dialog reaches the working copy only; the program's port changes with OK in
    // the configuration dialog.
    EXPECT_EQ(Live(3).PTTDelay(), 30);
}

// The menu is set up when the SO2R button is clicked, from the radio ports of the working copy.
// The number of radios decides which items can be chosen, and the radio number of the ports
// decides which one is checked.
TEST_F(HardwareTabTest, SO2RMenuCaptionsAndChoiceForNoneOneAndTwoRadioPorts) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, const char*, int>> radios;  // port number, code, name, radio nr
        std::vector<const char*> enabled;
        const char* checked;
        std::vector<std::pair<const char*, const char*>> captions;
        std::vector<std::pair<int, int>> assigned;  // port number, radio nr after the menu is set up
    };
    // A lone radio with number 1 is on the left, so "Left Auto, Right Manual" is checked. With
    // number 0 it goes to the right and its port becomes radio 2. With two radios, Auto1 is the
    // lower port: COM1 serving radio 2 therefore checks "Left Auto2, Right Auto1".
    const Case cases[] = {
        {"no radio", {}, {"mnu_SO2RManualManual"}, "mnu_SO2RManualManual", {}, {}},
        {"one radio serving radio 1",
         {{2, 120, "TS-590", 1}},
         {"mnu_SO2RLeftManualRightAuto", "mnu_SO2RLeftAutoRightManual"},
         "mnu_SO2RLeftAutoRightManual",
         {{"mnu_SO2RLeftManualRightAuto", "SO2R - Left Manual, Right TS-590 - COM3"},
          {"mnu_SO2RLeftAutoRightManual", "SO2R - Left TS-590 - COM3, Right Manual"},
          {"mnu_SO2RLeftAuto1RightAuto2", "SO2R - Left TS-590 - COM3, Right N/A"},
          {"mnu_SO2RLeftAuto2RightAuto1", "SO2R - Left N/A, Right TS-590 - COM3"}},
         {{2, 1}}},
        {"one radio serving both",
         {{2, 120, "TS-590", 0}},
         {"mnu_SO2RLeftManualRightAuto", "mnu_SO2RLeftAutoRightManual"},
         "mnu_SO2RLeftManualRightAuto",
         {},
         {{2, 2}}},
        {"two radios, COM1 serving radio 2",
         {{0, 130, "TS-2000", 2}, {3, 181, "Elecraft K3", 1}},
         {"mnu_SO2RLeftAuto1RightAuto2", "mnu_SO2RLeftAuto2RightAuto1"},
         "mnu_SO2RLeftAuto2RightAuto1",
         {{"mnu_SO2RLeftAuto1RightAuto2", "SO2R - Left TS-2000 - COM1, Right Elecraft K3 - COM4"},
          {"mnu_SO2RLeftAuto2RightAuto1", "SO2R - Left Elecraft K3 - COM4, Right TS-2000 - COM1"}},
         {{0, 2}, {3, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int n = 0; n <= 10; ++n) Live(n) = TovoPort(n);
        for (auto [n, code, name, nr] : k.radios) {
            Live(n).SetRadioType(code);
            Live(n).SetAssociatedRadioNr(nr);
        }
        Configurer& c = Open();
        QTest::mouseClick(c.so2r[1], Qt::LeftButton);
        EXPECT_TRUE(c.so2r[1]->isChecked());
        for (QAction* a : c.mnu_SO2R->actions()) {
            // Entries that cannot be checked are no radio assignments and are left out of the
            // comparison.
            if (!a->isCheckable()) continue;
            const std::string name = a->objectName().toStdString();
            const bool enabled = std::find(k.enabled.begin(), k.enabled.end(), a->objectName()) != k.enabled.end();
            EXPECT_EQ(a->isEnabled(), enabled) << name;
            EXPECT_EQ(a->isChecked(), a->objectName() == k.checked) << name;
        }
        for (auto [item, caption] : k.captions)
            EXPECT_EQ(c.mnu_SO2R->findChild<QAction*>(item)->text(), caption) << item;
        // Read from the working ports after the click alone: setting up the menu can already
        // change a number, as from 0 to 2 for the radio serving both.
        for (auto [n, nr] : k.assigned) EXPECT_EQ(Working(n).AssociatedRadioNr(), nr) << n;
        // The open menu does not hold up the test, so it is closed here before the next round
        // opens another.
        c.mnu_SO2R->close();
    }

    // Choosing an item assigns the ports; SO2V puts a lone radio back on radio 1.
    Configurer& c = Open();
    // The ports are still those of the last case, COM1 for radio 2 and COM4 for radio 1.
    // Triggering "Left Auto1, Right Auto2" swaps them.
    QTest::mouseClick(c.so2r[1], Qt::LeftButton);
    c.mnu_SO2RLeftAuto1RightAuto2->trigger();
    c.mnu_SO2R->close();
    EXPECT_EQ(Working(0).AssociatedRadioNr(), 1);
    EXPECT_EQ(Working(3).AssociatedRadioNr(), 2);
    for (int n = 0; n <= 10; ++n) Live(n) = TovoPort(n);
    // A lone radio with number 2 would be left without a radio 1 in SO2V, so the click on that
    // mode must move it to 1 and clear the checks in the SO2R menu.
    Live(2).SetRadioType(120);
    Live(2).SetAssociatedRadioNr(2);
    Configurer& again = Open();
    QTest::mouseClick(again.so2r[0], Qt::LeftButton);
    EXPECT_EQ(Working(2).AssociatedRadioNr(), 1);
    for (QAction* a : again.mnu_SO2R->actions()) EXPECT_FALSE(a->isChecked());
}

// The same kind of edits are made twice, first ended with Cancel and then with OK, so what Cancel
// leaves alone is known to be what OK does change.
TEST_F(HardwareTabTest, OkStoresPortsAndStationModeCancelLeavesBoth) {
    gSO2R = true;
    gSO1V = false;
    const QByteArray before = IniBytes();
    {
        Configurer& c = Open();
        ChooseRadio(c, 2, "TS-2000");
        c.Other[9]->click();
        // A different station mode is chosen before Cancel, so gSO2R staying true shows that the
        // choice was held back.
        QTest::mouseClick(c.so2r[2], Qt::LeftButton);
        QTest::mouseClick(c.cmdCancel, Qt::LeftButton);
    }
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(Live(2).RadioType(), 0);
    EXPECT_FALSE(Live(9).IsOtherPort());
    EXPECT_TRUE(gSO2R);

    Configurer& c = Open();
    ChooseRadio(c, 2, "TS-2000");
    // Speed and device are put straight on the working port, as the port dialog would do, since OK
    // hands over the whole port and not just the grid's columns.
    Working(2).SetPortSpeed("38400");
    Working(2).SetPortDevice("/dev/ttyUSB7");
    QTest::mouseClick(c.so2r[0], Qt::LeftButton);
    QTest::mouseClick(c.cmdOk, Qt::LeftButton);
    // The keys end in the port number counted from 0, so port 2 gives "RadioType2", while CommPort
    // counts as in the name COM3 and is asked for 3.
    EXPECT_EQ(Ini("Ports", "RadioType2"), "130");
    EXPECT_EQ(Ini("Ports", "RadioName2"), "TS-2000");
    EXPECT_EQ(Ini("Ports", "PortSpeed2"), "38400");
    EXPECT_EQ(Ini("Ports", "PortDevice2"), "/dev/ttyUSB7");
    EXPECT_EQ(Platform::CommPort::DeviceFor(3), "/dev/ttyUSB7");
    EXPECT_EQ(Ini("Configurer", "SO2R"), "False");
    EXPECT_FALSE(gSO2R);
    EXPECT_TRUE(gSO2V);
    // The device map outlives the dialog; cleared here, it does not send COM3 to this device in
    // later tests.
    Platform::CommPort::ClearDeviceMap();
}

TEST_F(HardwareTabTest, TheStoredNodeIsFoundWhateverItsTextAndOkStoresTheChosenOne) {
    // The apostrophe would end a text literal in SQL. It is bound as a parameter here, and the
    // dialog has to cope with it when it looks up the stored node.
    for (const char* node : {"DX1", "O'Hare node", "ZZ"})
        db->Execute("insert into Lookup (Type, Abbreviation, Key) values ('NODE', ?, 'host:23')", {QString(node)});
    // Stored before the dialog opens, because the node to show is picked at that time.
    CommonWithVemb::SaveSetting("Telnet Port", "O'Hare node");
    Configurer& c = Open();
    for (const char* node : {"DX1", "O'Hare node", "ZZ"}) EXPECT_GE(c.TelnetCombo->findText(node), 0) << node;
    EXPECT_EQ(c.TelnetCombo->currentText(), "O'Hare node");
    c.TelnetCombo->setCurrentText("ZZ");
    QTest::mouseClick(c.cmdOk, Qt::LeftButton);
    EXPECT_EQ(CommonWithVemb::GetSetting("Telnet Port", ""), "ZZ");
}

TEST_F(HardwareTabTest, EditOpensTheNodeListAndTheListFollowsItsEdits) {
    Configurer& c = Open();
    bool shown = false;
    // As with the port dialog, the timer is set first, because the click on the edit button
    // returns only when the list editor is closed.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<EditLookupTable*>(w);
            if (!editor || !editor->isVisible()) continue;
            shown = true;
            EXPECT_EQ(editor->windowTitle(), "Change Telnet Cluster List");
            EXPECT_EQ(editor->Typ, "NODE");
            auto* m = editor->grd_LookupTable->model();
            EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Display Name");
            EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "IP Address or DNS Name");
            // The new node goes straight into the database while the editor is open, so the telnet
            // list can show it only by reading the table again.
            db->Execute("insert into Lookup (Type, Abbreviation, Key) values ('NODE', 'NEW1', 'new.host:7300')");
            editor->cmd_Ok_Click();
        }
    });
    QTest::mouseClick(c.EditTelnetList, Qt::LeftButton);
    ASSERT_TRUE(shown);
    // Looked up in the same dialog, without opening it again: the list must be refilled as soon as
    // the editor closes.
    EXPECT_GE(c.TelnetCombo->findText("NEW1"), 0);
}

}  // namespace
