// The stored rotor values, start-up with and without settings, and the choice of rotor.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_manager.h"
#include "tests/rotor-program/rotor_test_support.h"

using namespace RotorTest;

namespace {

class StoredValueTest : public RotorStateTest {};

// The stored value reads port, type, description, split at the first two dashes. LoadINI returns
// true only for the rows that have all three, yet it keeps what it could read: "0-5" still sets
// type 5, and "123" still sets the port.
TEST_F(StoredValueTest, LoadsPortTypeAndDescription) {
    struct Case {
        QString value;
        bool defined;
        int type;
        QString description;
        int port;
    } cases[] = {
        {"0-5-Tower", true, 5, "Tower", 0},
        {"0-5", false, 5, "", 0},
        {"42-3-Mast", true, 3, "Mast", 42},
        {"0-5-North-East", true, 5, "North-East", 0},  // only the first two "-" separate
        {"0-", false, 0, "", 0},
        {"123", false, 0, "", 123},
        {"", false, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Platform::IniFile::WriteValue(IniPath(), "Rotors", "Com3", c.value.isEmpty() ? QString() : c.value);
        // A new rotor for each row keeps values from the row before out of the checks.
        Rotor rotor;
        rotor.SetPortNumber(3);
        EXPECT_EQ(rotor.LoadINI(), c.defined);
        EXPECT_EQ(rotor.RotorType(), c.type);
        EXPECT_EQ(rotor.Description(), c.description);
        EXPECT_EQ(rotor.port(), c.port);
    }
}

// SetPortNumber picks the key, here Com4, while Setport fills the first field of the value, here
// 42. The dash in the description must survive the round trip.
TEST_F(StoredValueTest, SavesWhatItLoadsAndForgetsTypeNone) {
    Rotor rotor;
    rotor.SetPortNumber(4);
    rotor.Setport(42);
    rotor.SetRotorType(kRotorYaesu);
    rotor.SetDescription("North-East");
    rotor.SaveINI();
    EXPECT_EQ(Platform::IniFile::ReadValue(IniPath(), "Rotors", "Com4"), "42-5-North-East");
    Rotor again;
    again.SetPortNumber(4);
    ASSERT_TRUE(again.LoadINI());
    EXPECT_EQ(again.Description(), "North-East");

    // Saving type none removes the key entirely instead of storing a type of 0.
    rotor.SetRotorType(kRotorNone);
    rotor.SaveINI();
    EXPECT_FALSE(Platform::IniFile(IniPath()).HasKey("Rotors", "Com4"));
}

class StartupTest : public RotorFormTest {};

TEST_F(StartupTest, WithoutSettingsNothingIsConfiguredAndCommandsAreIgnored) {
    Load();
    EXPECT_EQ(form->SelectedRotor(), nullptr);
    for (QAction* entry : form->mnu_Rotors) EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(form->windowTitle(), "Tovo Rotor Control");
    form->HandleRotorXML("<TovoRotor><rotor>Tower</rotor><goazi>90</goazi></TovoRotor>", 0);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_TRUE(Pty(1).Read(1, 100).isEmpty());
}

// The shipped file is moved, not copied: after the first start it is gone and its rotor is listed.
// On the second start settings exist, so the new shipped file stays where it is and is not read.
TEST_F(StartupTest, ShippedSettingsGoInPlaceOnlyWhenThereAreNone) {
    WriteDataFile("TovoRotor.ini.init", "[Rotors]\nCom1=0-5-Shipped\n");
    Load();
    EXPECT_EQ(form->mnu_Rotors[0]->text(), "Shipped");
    EXPECT_FALSE(QFile::exists(IniPath() + ".init"));
    delete form;

    WriteDataFile("TovoRotor.ini.init", "[Rotors]\nCom1=0-5-Other\n");
    Load();
    EXPECT_EQ(form->mnu_Rotors[0]->text(), "Shipped");
    EXPECT_TRUE(QFile::exists(IniPath() + ".init"));
}

// Menu entries and ports are indexed from 0, so Com3 is entry 2 and Com5 is entry 4.
TEST_F(StartupTest, RotorsComeFromTheSettingsAndOpenOnlyWhenDefined) {
    Load("[Rotors]\nCom3=0-5-Tower\nCom5=0-5\nSelected Rotor=3\n");
    EXPECT_TRUE(form->mnu_Rotors[2]->isVisible());
    EXPECT_EQ(form->mnu_Rotors[2]->text(), "Tower");
    EXPECT_TRUE(form->RotorComm(2)->PortOpen());
    // a type without a description: listed, but its port stays closed
    EXPECT_TRUE(form->mnu_Rotors[4]->isVisible());
    EXPECT_FALSE(form->RotorComm(4)->PortOpen());
    ASSERT_NE(form->SelectedRotor(), nullptr);
    EXPECT_EQ(form->SelectedRotor()->PortNumber(), 3);
    EXPECT_TRUE(form->mnu_Rotors[2]->isChecked());
}

// Without a stored selection the entry for port 2 is tried. With rotors on ports 1 and 3 only,
// that finds nothing and none is selected, whereas a single rotor is taken wherever it is, as with
// port 4.
TEST_F(StartupTest, SelectionFollowsTheStoredPortOrTriesTheSecondEntry) {
    struct Case {
        QByteArray ini;
        int selected;  // 0: none
    } cases[] = {
        {"[Rotors]\nCom1=0-5-A\nCom2=0-5-B\nCom3=0-5-C\nSelected Rotor=3\n", 3},
        {"[Rotors]\nCom1=0-5-A\nCom2=0-5-B\nCom3=0-5-C\n", 2},
        {"[Rotors]\nCom1=0-5-A\nCom3=0-5-C\n", 0},
        {"[Rotors]\nCom4=0-5-D\n", 4},  // the only rotor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        // Start-up writes its choice back to the settings, so the file is removed to keep one
        // row's selection from reaching the next.
        QFile::remove(IniPath());
        Load(c.ini);
        EXPECT_EQ(form->SelectedRotor() ? form->SelectedRotor()->PortNumber() : 0, c.selected);
        if (c.selected) {
            // The choice is stored even when the settings named none, as in the second row, where
            // 2 is written.
            EXPECT_EQ(Platform::IniFile::ReadValue(IniPath(), "Rotors", "Selected Rotor"), QString::number(c.selected));
        } else {
            // "*" means the selected rotor: with none, nothing turns
            form->HandleRotorXML("<TovoRotor><rotor>*</rotor><goazi>90</goazi></TovoRotor>", 0);
            EXPECT_TRUE(ReadPort(1, 1, 50).isEmpty());
            EXPECT_TRUE(ReadPort(3, 1, 50).isEmpty());
        }
        delete form;
    }
}

// When two rotors share a name, the lower port wins, even though port 4 is the selected one. Case
// must match, and an empty name finds nothing, although ports without a description exist.
TEST_F(StartupTest, RotorsAreFoundByNameAndByPort) {
    Load("[Rotors]\nCom2=0-5-Twin\nCom4=0-5-Twin\nSelected Rotor=4\n");
    RotorManager* m = RotorModule::gRotorManager;
    EXPECT_EQ(m->RotorNamed("Twin")->PortNumber(), 2);
    EXPECT_EQ(m->RotorNamed("twin"), nullptr);
    EXPECT_EQ(m->RotorNamed(""), nullptr);
    EXPECT_EQ(m->RotorFor(RotorManager::kSelectedRotorPort), form->SelectedRotor());
    EXPECT_EQ(m->RotorFor(20), nullptr);
    // The index for port 4 is 4 itself, not 3 as it would be in the form's menu array.
    EXPECT_EQ(m->RotorIndexFor(4), 4);
}

}  // namespace
