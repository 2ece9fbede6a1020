// The rotor bearing windows: the 21 slots and their users, the windows the radios open and
// close as their antennas change band, and the compass that follows the pointer.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "core/globals.h"
#include "core/startup_settings.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "radio/rotor_form_manager.h"
#include "tests/support/program_state_fixture.h"
#include "windows/rotor_form.h"

namespace {

// Antenna 1 turns "Tower", antenna 2 "Tower" and "Stack".
class RotorTestAntennas : public AntennaMapServices {
public:
    // Nothing to load: the answers below are fixed in code.
    void init() override {}
    QString PortFor(int code) const override {
        if (code == 1) return QStringLiteral("Tower");
        if (code == 2) return QStringLiteral("Tower, Stack");
        // Other codes, such as the -1 the tests use for a band without antennas, get the base
        // class's answer.
        return AntennaMapServices::PortFor(code);
    }
};

// The compass bearing the window's line points to, in degrees.
double RotorTestBearing(const RotorForm& form) {
    const double dx = form.Line1->property("X2").toDouble() - form.Line1->property("X1").toDouble();
    // Y1 minus Y2, the reverse of dx, because screen coordinates grow downwards and north has to
    // be positive.
    const double dy = form.Line1->property("Y1").toDouble() - form.Line1->property("Y2").toDouble();
    // With dx as the first argument the angle runs clockwise from north. A line to the left gives
    // -90, and adding 360 makes that 270; the fmod brings 360 and above back to 0, so the result
    // stays in 0 to 360.
    return std::fmod(std::atan2(dx, dy) * 180 / M_PI + 360, 360);
}

// Gives each test its own manager, windows, antennas and two radios. The program's globals hold
// plain pointers to these members, so SetUp sets them and TearDown must clear them before the
// fixture is destroyed.
class RotorWindowsTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        gIniFilePath = DataFile("Tovo Logger.ini");
        gRotorFormManager = &manager;
        for (int i = 0; i < kRotorFormCount; ++i) {
            forms[i] = std::make_unique<RotorForm>();
            gRotorForms[i] = forms[i].get();
        }
        gAntennaMap = &antennas;
        gDisplayMyRotors = true;
        gDisplayAllRotors = false;
    }
    void TearDown() override {
        for (auto*& form : gRotorForms) form = nullptr;
        gRotorFormManager = nullptr;
        gAntennaMap = nullptr;
        gDisplayMyRotors = gDisplayAllRotors = false;
        gIniFilePath.clear();
        ProgramStateTest::TearDown();
    }
    // The radio's antenna on the band of the frequency.
    static void Tune(RadioInterface& radio, int antenna, double kHz) {
        // The antenna goes in first, so that it is already in place when the new frequency moves
        // the radio to another band.
        radio.SetAntennaCode(antenna);
        radio.SetVFOAFrequency(kHz);
    }
    // Titles come in slot order, not in order of opening, so the lists the tests compare with
    // depend on which name took the lower slot.
    QStringList OpenWindows() const {
        QStringList open;
        for (const auto& form : forms)
            if (form->isVisible()) open << form->windowTitle();
        return open;
    }
    QString ErrorLog() const {
        QFile f(DataFile("ErrorLog.txt"));
        // A log that was never written reads as empty text, so a test looking for a message fails
        // on its own check.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    RotorFormManager manager;
    std::unique_ptr<RotorForm> forms[kRotorFormCount];
    RotorTestAntennas antennas;
    RadioInterface radio1{1}, radio2{2};
};

TEST_F(RotorWindowsTest, SlotsCountTheirUsers) {
    struct Step {
        char op;  // Add, Remove
        const char* name;
        int result, count;
    };
    // Tower takes slot 0 and Stack slot 1. The third Add of Tower still returns 0 but leaves the
    // count at 2. Remove returns the slot only when the last user leaves: the first call gives -1
    // with one user left, the second 0, and the third -1 because the name is gone. The freed slot
    // 0 then goes to "tower".
    const Step steps[] = {
        {'A', "Tower", 0, 1}, {'A', "Stack", 1, 1}, {'A', "Tower", 0, 2}, {'A', "Tower", 0, 2},
        {'R', "Tower", -1, 1}, {'R', "Tower", 0, 0}, {'R', "Tower", -1, 0}, {'A', "tower", 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + " " + s.name);
        EXPECT_EQ(s.op == 'A' ? manager.Add(s.name) : manager.Remove(s.name), s.result);
        EXPECT_EQ(manager.UseCount(s.name), s.count);
    }
    EXPECT_EQ(manager.GetIndex("Stack"), 1);
    EXPECT_EQ(manager.GetIndex("Tower"), -1) << "letter case counts";
    // Slots 0 and 1 are held by "tower" and "Stack", so the 19 new names fill slots 2 to 20 and
    // leave none of the 21 free.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(manager.Add(QString("R%1").arg(i)), i + 2);
    EXPECT_EQ(manager.Unusedindex(), -1);
    EXPECT_EQ(manager.Add("One too many"), -1);
    EXPECT_EQ(manager.GetIndex("One too many"), -1);
}

TEST_F(RotorWindowsTest, RadiosSharingARotorOpenOneWindowUntilBothLeave) {
    Tune(radio1, 1, 14025);
    EXPECT_EQ(OpenWindows(), QStringList{"Tower"});
    Tune(radio2, 2, 21025);
    EXPECT_EQ(OpenWindows(), (QStringList{"Tower", "Stack"}));
    EXPECT_EQ(manager.UseCount("Tower"), 2);
    // Radio 1 gives up its use of Tower, but radio 2 still holds the rotor, so the window must
    // stay.
    Tune(radio1, -1, 7025);  // a band without antennas
    EXPECT_EQ(OpenWindows(), (QStringList{"Tower", "Stack"}));
    EXPECT_EQ(manager.UseCount("Tower"), 1);
    Tune(radio1, -1, 7030);  // the same band: nothing to do
    Tune(radio2, -1, 3525);
    EXPECT_EQ(OpenWindows(), QStringList{});

    // "Display My Rotors" turned off closes the windows at the next update, band or not.
    Tune(radio1, 1, 14025);
    // Stops the test here if nothing opened; otherwise the check for closed windows below would
    // pass without proving anything.
    ASSERT_EQ(OpenWindows(), QStringList{"Tower"});
    gDisplayMyRotors = false;
    radio1.setRotorForms();
    EXPECT_EQ(OpenWindows(), QStringList{});
    // With every rotor shown, band changes open nothing: the headings do.
    gDisplayMyRotors = true;
    gDisplayAllRotors = true;
    // A real change of band, from 14 to 21 MHz, so the empty list cannot be put down to an
    // unchanged band.
    Tune(radio1, 1, 21025);
    EXPECT_EQ(OpenWindows(), QStringList{});
}

TEST_F(RotorWindowsTest, TheTwentySecondRotorIsLogged) {
    // Adding names straight to the manager takes the slots without showing a window, so the empty
    // list at the end also proves that the refused rotor opened none.
    for (int i = 0; i < kRotorFormCount; ++i) manager.Add(QString("Mast %1").arg(i));
    Tune(radio1, 1, 14025);
    EXPECT_EQ(manager.GetIndex("Tower"), -1);
    EXPECT_TRUE(ErrorLog().contains("setLPTport: MAXROTORS exceeded"));
    EXPECT_EQ(OpenWindows(), QStringList{});
}

TEST_F(RotorWindowsTest, CompassFollowsThePointerAndReturnsToTheHeading) {
    RotorForm& form = *forms[0];
    form.Load("Tower");
    form.SetAziText("45");
    form.SetBearingLine(45);
    EXPECT_EQ(form.FillColor(), RotorForm::kPaleYellow);
    // Mouse events take pixels, so the circle's constants are divided by 15 first.
    const int px = RotorForm::kCircleLeft / 15, py = RotorForm::kCircleTop / 15, size = RotorForm::kCircleSize / 15;
    struct Case {
        const char* where;
        QPoint at;
        double angle;
    };
    // The points lie just inside the circle's bounding square, in line with its centre, so each
    // angle is a plain quarter turn.
    const Case cases[] = {{"right edge", {px + size - 1, py + size / 2}, 90},
                          {"bottom", {px + size / 2, py + size - 1}, 180},
                          {"top", {px + size / 2, py + 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mousePress(form.Compass, Qt::LeftButton, {}, c.at);
        const double angle = RotorTestBearing(form);
        // Wraps the difference into -180 to 180, so that bearings on both sides of north compare
        // as close. A reading of 359 for the top gives 899, then 179, then -1, where plain
        // subtraction would give 359. The 3 degrees allow for whole-pixel positions.
        EXPECT_NEAR(std::fmod(angle - c.angle + 540, 360) - 180, 0, 3) << angle;
        EXPECT_EQ(form.FillColor(), RotorForm::kLightBlue);
        QTest::mouseRelease(form.Compass, Qt::LeftButton, {}, c.at);
        EXPECT_NEAR(RotorTestBearing(form), 45, 0.01) << "back to the reported heading";
    }
    EXPECT_EQ(form.FillColor(), RotorForm::kLightBlue) << "kept after the drag";
    // Stopping brings back the colour the window had before the drag, and running again the one
    // the drag left.
    form.SetRun(false);
    EXPECT_EQ(form.FillColor(), RotorForm::kPaleYellow);
    form.SetRun(true);
    EXPECT_EQ(form.FillColor(), RotorForm::kLightBlue);

    // A window closed by its menu comes back with the next heading, where it stood.
    form.move(120, 80);
    // Read back rather than taken as 120, 80, since the window system may place the window
    // elsewhere.
    const QPoint place = form.pos();
    form.mnu_Exit->trigger();
    EXPECT_FALSE(form.isVisible());
    form.SetAziText("90");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.pos(), place);
}

}  // namespace
