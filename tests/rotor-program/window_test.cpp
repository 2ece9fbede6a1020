// The rotor window as the operator uses it: Turn, Stop, presets, the compass, the menus and
// the two dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "rotor-program/pro_c_config.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_manager.h"
#include "rotor-program/setup_dialog.h"
#include "tests/rotor-program/rotor_test_support.h"

using namespace RotorTest;
using Platform::MsgBoxRecorder;

namespace {

// Three rotors: COM1 is a Yaesu and selected, COM2 a DCU1, and COM3 is chosen by the subclass. In
// an entry such as "0-5-Tower" the second number is the type and the rest the description.
class WindowTest : public RotorFormTest {
protected:
    void SetUp() override {
        RotorFormTest::SetUp();
        // ThirdRotor is virtual and called here, not in a constructor, so a subclass's override
        // takes effect.
        Load("[Rotors]\nCom1=0-5-Tower\nCom2=0-1-Beam\nCom3=" + ThirdRotor() + "\nSelected Rotor=1\n"
             "[Buttons]\nButton 4=45\n");
    }
    // An M2 controller costs its start-up pause; only the tests that need one have it.
    virtual QByteArray ThirdRotor() const { return "0-5-Mast"; }
    // Reads the settings file itself, so a check through it proves the value was saved and not
    // just held in memory.
    QString Ini(const QString& section, const QString& key) {
        return Platform::IniFile::ReadValue(IniPath(), section, key);
    }
    // Fills the box without key events, so nothing turns until the test clicks or presses a key.
    void Type(const QString& heading) {
        form->Azimuth->setText(heading);
    }
};

// Headings past 360 are accepted up to a limit: 450 wraps to 90, while 455 is refused like an
// empty box. Fractions are rounded, so 123.6 goes out as 124.
TEST_F(WindowTest, TurnChecksTheHeadingBox) {
    struct Case {
        QString box;
        QByteArray sent;
    } cases[] = {{"450", "M090\r"}, {"455", ""}, {"", ""}, {"0", "M000\r"}, {"123.6", "M124\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        MsgBoxRecorder::Clear();
        Type(c.box);
        QTest::mouseClick(form->GoBtn, Qt::LeftButton);
        // A refused heading is given 50 ms to show that nothing goes out; a good one has up to
        // 1500 ms to arrive.
        EXPECT_EQ(ReadPort(1, 5, c.sent.isEmpty() ? 50 : 1500), c.sent);
        EXPECT_EQ(MsgBoxRecorder::Texts(),
                  c.sent.isEmpty() ? QStringList{"Invalid rotor heading specified"} : QStringList{});
    }
    // Enter in the box turns as well
    Type("10");
    QTest::keyClick(form->Azimuth, Qt::Key_Return);
    EXPECT_EQ(ReadPort(1, 5), "M010\r");
}

TEST_F(WindowTest, StopByButtonEscapeAndAltS) {
    // Each read takes the two bytes away, so every one of the three ways must send a stop of its
    // own.
    QTest::mouseClick(form->StopBtn, Qt::LeftButton);
    EXPECT_EQ(ReadPort(1, 2), "S\r");
    QTest::keyClick(form->Azimuth, Qt::Key_Escape);
    EXPECT_EQ(ReadPort(1, 2), "S\r");
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(ReadPort(1, 2), "S\r");
}

// Function keys count from 1 and presets from 0, so F6 is Preset[5], which has no setting and
// holds 180. With Shift held, F5 must not turn.
TEST_F(WindowTest, PresetsTurnByClickAndFunctionKey) {
    QTest::mouseClick(form->Preset[4], Qt::LeftButton);
    EXPECT_EQ(ReadPort(1, 5), "M045\r");
    QTest::keyClick(form->Azimuth, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(ReadPort(1, 5, 50).isEmpty());
    QTest::keyClick(form->Azimuth, Qt::Key_F6);
    EXPECT_EQ(ReadPort(1, 5), "M180\r");
    EXPECT_EQ(form->Azimuth->text(), "180");
}

// A preset the operator never set turns somewhere of its own: the ten are spread round the
// compass, and one he set keeps its heading.
TEST_F(WindowTest, UnsetPresetsSpreadRoundTheCompass) {
    QStringList headings;
    for (const QPushButton* b : form->Preset) headings << b->text();
    // The default is the index times 36, so Preset[5] is 180. Preset[4] would be 144 but is set to
    // 45 in the settings.
    EXPECT_EQ(headings, (QStringList{"0", "36", "72", "108", "45", "180", "216", "252", "288", "324"}));
    QTest::keyClick(form->Azimuth, Qt::Key_F2);
    EXPECT_EQ(ReadPort(1, 5), "M036\r");
}

TEST_F(WindowTest, PresetsAreSetFromTheirMenu) {
    // The right click picks the preset that the menu actions below work on, and the choice holds
    // for all of them.
    QTest::mouseClick(form->Preset[2], Qt::RightButton);
    // Stands in for a controller's reply; the preset takes the heading rounded, 271.6 to 272.
    emit form->SelectedRotor()->Position(271.6);
    form->mnu_ButtonSetCurrent->trigger();
    EXPECT_EQ(form->Preset[2]->text(), "272");
    EXPECT_EQ(Ini("Buttons", "Button 2"), "272");

    // The answer has to be queued before the trigger, because the input box takes it while the
    // action runs.
    MsgBoxRecorder::QueueInput("33");
    form->mnu_ButtonSetSpecific->trigger();
    EXPECT_EQ(form->Preset[2]->text(), "33");
    EXPECT_EQ(Ini("Buttons", "Button 2"), "33");
    // One box in total: setting the preset from the current heading asked nothing.
    ASSERT_EQ(MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Enter Heading");
    MsgBoxRecorder::QueueInput("");  // cancelled
    form->mnu_ButtonSetSpecific->trigger();
    EXPECT_EQ(form->Preset[2]->text(), "33");
}

TEST_F(WindowTest, CompassClicksTurnToTheClickedBearing) {
    struct Case {
        double dx, dy;  // from the centre, twips, y down
        double angle;
    } cases[] = {{0, -200, 0}, {200, 0, 90}, {0, 200, 180}, {-200, 0, 270}, {150, -150, 45}, {-150, 150, 225}};
    // Screen y grows downwards, so a point 200 above the centre has dy = -200 and is north.
    const QPointF c = form->CircleCentre();
    for (const Case& k : cases) EXPECT_NEAR(RotorForm::CompassAngle(c.x() + k.dx, c.y() + k.dy, c.x(), c.y()), k.angle, 0.01);

    // Pressing and moving change just the colour and the heading box; the turn goes out on
    // release. The first bytes read are M180, so an M090 sent on the press would fail the check.
    form->Form_MouseDown(c.x() + 250, c.y());
    EXPECT_EQ(form->CircleColor(), RotorForm::TurningColor());
    EXPECT_EQ(form->Azimuth->text(), "90");
    form->Form_MouseMove(c.x(), c.y() + 250);
    EXPECT_EQ(form->Azimuth->text(), "180");
    form->Form_MouseUp(c.x(), c.y() + 250);
    EXPECT_EQ(ReadPort(1, 5), "M180\r");
    EXPECT_NEAR(form->LineEnd().x(), c.x(), 0.01);
    EXPECT_NEAR(form->LineEnd().y(), c.y() + 250, 0.01);
    EXPECT_FALSE(RotorModule::IsDragging);

    // a click outside the circle turns nothing
    form->Form_MouseDown(10, 10);
    form->Form_MouseUp(10, 10);
    EXPECT_TRUE(ReadPort(1, 5, 50).isEmpty());
}

// The label is the signed offset followed by " (R)" when the turn was reversed, as 300 is with
// bidirectional on. With neither it is hidden.
TEST_F(WindowTest, HeadingShowsWithOffsetAndReverseMark) {
    Rotor* rotor = form->SelectedRotor();
    struct Case {
        double offset;
        double heading;
        bool bidirectional;
        QString label;
    } cases[] = {{10, 300, true, "+10 (R)"}, {0, 300, true, " (R)"}, {-15, 90, false, "-15"}, {0, 90, false, ""}};
    for (const Case& c : cases) {
        rotor->GoAzi(c.heading, c.offset, c.bidirectional);
        // The label is checked after a position report, so the test emits one itself instead of
        // feeding a reply.
        emit rotor->Position(123.4);
        // Asks about visibility relative to the form, so the answer does not depend on whether the
        // window is on screen.
        EXPECT_EQ(form->Offset->isVisibleTo(form), !c.label.isEmpty());
        if (!c.label.isEmpty()) {
            EXPECT_EQ(form->Offset->text(), c.label);
        }
    }
    EXPECT_EQ(form->AziLabel->text(), QString("123") + QChar(0xB0));
    EXPECT_EQ(form->windowTitle(), QString("Tower @ 123") + QChar(0xB0));
}

// The lower bound is allowed and the upper is not: -180 is taken, 180 refused. After a refused or
// empty answer the earlier offset stays, hence -180 in the last two rows.
TEST_F(WindowTest, OffsetAndRotationLimitEntriesAreChecked) {
    struct Case {
        QString answer;
        double offset;
        QString box;
    } offsets[] = {{"180", 0, "Invalid value. Must be -180 <= value < 180"}, {"-180", -180, ""}, {"abc", -180, "Invalid value. Must be -180 <= value < 180"}, {"", -180, ""}};
    for (const Case& c : offsets) {
        MsgBoxRecorder::Clear();
        MsgBoxRecorder::QueueInput(c.answer);
        form->mnu_SetupSetOffset->trigger();
        EXPECT_EQ(form->SelectedRotor()->Offset(), c.offset) << c.answer.toStdString();
        // The recorder holds the input box's own text first; mid(1) drops it and leaves the
        // complaint, if there was one.
        EXPECT_EQ(MsgBoxRecorder::Texts().mid(1).join(""), c.box);
    }

    MsgBoxRecorder::QueueInput("12");
    form->mnu_ToolsSetRotationLimits->trigger();
    EXPECT_EQ(RotorModule::RotationLimit, 12);
    MsgBoxRecorder::Clear();
    // The first value past the allowed 30. Both the variable and the saved setting must keep 12.
    MsgBoxRecorder::QueueInput("31");
    form->mnu_ToolsSetRotationLimits->trigger();
    EXPECT_EQ(RotorModule::RotationLimit, 12);
    EXPECT_EQ(Ini("Other", "Rotation Limit"), "12");
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Invalid limit entered. Must be in the range 0-30");
}

// Same window with type 2 on COM3, a controller that can be calibrated.
class M2WindowTest : public WindowTest {
    QByteArray ThirdRotor() const override { return "0-2-Orion"; }
};

TEST_F(M2WindowTest, RotorMenuChangesTheControlsShown) {
    // Takes the 22 "A" bytes and the carriage return off COM3, so the later read of four bytes
    // begins with "CAL".
    ReadPort(3, 23);  // the start-up command
    form->mnu_Rotors[1]->trigger();  // a DCU1: no Stop button, no compass
    EXPECT_EQ(form->SelectedRotor()->PortNumber(), 2);
    EXPECT_FALSE(form->StopBtn->isVisible());
    EXPECT_FALSE(form->AziLabel->isVisible());
    EXPECT_FALSE(form->mnu_Rotors[0]->isChecked());
    // The setting stores the port number, 2, not the menu index, 1.
    EXPECT_EQ(Ini("Rotors", "Selected Rotor"), "2");
    form->mnu_Rotors[2]->trigger();  // an M2Orion: can be calibrated
    EXPECT_TRUE(form->StopBtn->isVisible());
    EXPECT_TRUE(form->mnu_ToolsCalibrate->isVisible());
    form->mnu_ToolsCalibrate->trigger();
    EXPECT_EQ(ReadPort(3, 4), "CAL\r");
    form->mnu_Rotors[0]->trigger();
    EXPECT_FALSE(form->mnu_ToolsCalibrate->isVisible());

    form->Mnu_FileAlwaysOnTop->trigger();
    EXPECT_EQ(Ini("RotorForm", "AlwaysOnTop"), "TRUE");
    EXPECT_EQ(RotorModule::LastStatus(), "Always On Top ON");
}

TEST_F(WindowTest, PollingGoesOnPastAFailingController) {
    // Throws on any output, as a serial device that has failed would.
    class BrokenPort : public FakePort {
        void Output(const QByteArray&) override { throw RotorError(8020, "Error reading comm device"); }
    };
    // The form from SetUp has already loaded its rotors. A new one is needed so that the broken
    // port is in place before Form_Load.
    delete form;
    form = new RotorForm;
    form->SetRotorComm(0, std::make_unique<BrokenPort>());
    WriteDataFile("TovoRotor.ini", "[Rotors]\nCom1=0-5-Broken\nCom2=0-5-Good\n");
    form->Form_Load();
    form->RotorTimer->stop();
    // The broken rotor comes first, so its exception must not keep the good one from its poll. The
    // second tick shows that a failure does not end polling for later ticks either.
    for (int tick = 0; tick < 2; ++tick) {
        form->RotorTimer_Timer();
        EXPECT_EQ(ReadPort(2, 2), "C\r");
    }
    EXPECT_TRUE(RotorModule::LastStatus().contains("(Poll)"));
    EXPECT_TRUE(MsgBoxRecorder::Boxes().empty());
}

// Index 3 is COM 4. A refused OK leaves the dialog usable, so the same row is corrected step by
// step until it is accepted.
TEST_F(WindowTest, SetupDialogChecksRowsAndWritesTheRotors) {
    ::Setup setup(form);
    EXPECT_EQ(setup.RotorType[0]->currentText(), "Yaesu");
    EXPECT_EQ(setup.Description[0]->text(), "Tower");
    ASSERT_EQ(setup.RotorType[3]->count(), 12);

    setup.RotorType[3]->setCurrentIndex(setup.RotorType[3]->findText("Yaesu"));
    setup.cmdOk_Click();
    EXPECT_EQ(MsgBoxRecorder::Texts(), QStringList{"Com 4 must have a description"});
    EXPECT_EQ(MsgBoxRecorder::Boxes()[0].title, "Error in Setup");
    // Rotor names travel as element text in the XML commands, where "<" and "&" are markup.
    setup.Description[3]->setText("A<B");
    setup.cmdOk_Click();
    EXPECT_EQ(MsgBoxRecorder::Texts().last(), "Rotor description has illegal character >, < or &");

    setup.Description[3]->setText("South-West");
    setup.ComLabel_Click(1);  // COM2 cleared
    setup.cmdOk_Click();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    // The hyphen in the description survives, although hyphens also separate the fields of the
    // entry.
    EXPECT_EQ(Ini("Rotors", "Com4"), "0-5-South-West");
    EXPECT_EQ(Ini("Rotors", "Com2"), "");
    EXPECT_EQ(Ini("Rotors", "Start Port"), "12040");
    // The dialog wrote the settings; this call brings the form's menu and rotors into line with
    // them.
    form->UpdateRotorList();
    EXPECT_TRUE(form->mnu_Rotors[3]->isVisible());
    EXPECT_FALSE(form->mnu_Rotors[1]->isVisible());
    // SetUp asked for any free port, so the number is unknown here and differs from the saved
    // 12040; it just has to be bound.
    EXPECT_NE(form->CommandSocketPort(), 0);
    // The new rotor is found by its description, and a command without offset or bidirectional
    // elements still turns it.
    form->HandleRotorXML("<TovoRotor><rotor>South-West</rotor><goazi>200</goazi></TovoRotor>", 0);
    EXPECT_EQ(ReadPort(4, 5), "M200\r");
}

// South is checked first because SetUp sets the stop to "S". The delay may be typed with a decimal
// comma: "0,5" is used as 0.5 but saved as typed.
TEST_F(WindowTest, ProsistelCDialogKeepsStopAndDelay) {
    proCconfig dialog(form);
    EXPECT_TRUE(dialog.optSouth->isChecked());
    dialog.optNorth->setChecked(true);
    dialog.txtDelay->setText("0,5");
    dialog.cmdOk_Click();
    EXPECT_EQ(RotorModule::ProsistelCStop, "N");
    EXPECT_DOUBLE_EQ(RotorModule::ProsistelCDelay, 0.5);
    EXPECT_EQ(Ini("ProsisCconfig", "Ns"), "N");
    EXPECT_EQ(Ini("ProsisCconfig", "reTard"), "0,5");
}

}  // namespace
