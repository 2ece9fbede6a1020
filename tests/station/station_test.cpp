/*
 * Runs a Station against fake radios, ports, sound, keyer and entry windows and checks the side
 * effects of its lookups, events, swaps and transmit control. The fakes write each call of
 * interest as a short text to one shared log, so a test can compare the exact order of calls made
 * on different objects. The fixture installs the fakes in the program's globals, gives the station
 * a left radio 1 and a right radio 2, and replaces its clock with a number the tests set by hand.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/globals.h"
#include "station/station.h"
#include "entry/globals.h"
#include "logdb/contact.h"
#include "network/globals.h"
#include "radio/globals.h"
#include "radio/radio_interface.h"
#include "tests/support/program_state_fixture.h"

namespace {

// Holds lines from every logging fake. It outlives the single test, so SetUp has to empty it.
QStringList gLog;

// The name prefix tells the two control ports apart: pin 14 set to false on port "L" is logged as
// "L.pin14=0".
struct FakePins : ControlPinPort {
    QString name;
    explicit FakePins(QString n) : name(std::move(n)) {}
    void PinSet(int pin, bool value) override { gLog << QString("%1.pin%2=%3").arg(name).arg(pin).arg(value); }
};

struct FakePort : StationPort {
    int type = 0, associated = 0;
    int RadioType() const override { return type; }
    int AssociatedRadioNr() const override { return associated; }
};

struct FakePortManager : PortManagerServices {
    FakePort lpt1, lpt2;
    bool hasLpt1 = false, hasLpt2 = false, dvk1 = false, dvk2 = false;
    void SetActiveRadio(int nr) override { gLog << QString("so2r.tx=%1").arg(nr); }
    // A null result stands for a radio without an LPT port. Any number other than 1 is taken as
    // radio 2.
    StationPort* LPTPortFor(int nr) override {
        if (nr == 1) return hasLpt1 ? &lpt1 : nullptr;
        return hasLpt2 ? &lpt2 : nullptr;
    }
    // Gives each radio an address of its own: 0x379 for radio 1 and 0x37a for radio 2, the values
    // the ClearPTT test expects.
    int CWAdjPortAddress(int nr) override { return 0x378 + nr; }
    bool IsDVKFor(int nr) override { return nr == 1 ? dvk1 : dvk2; }
};

// Replaces the calls that would reach hardware or other windows with log lines. State such as the
// VFO frequencies and the swap guard stays with RadioInterface, so the tests read real values
// back.
struct FakeRadio : RadioInterface {
    using RadioInterface::RadioInterface;
    void SetFrequency(double kHz, bool, bool, bool, bool) override {
        gLog << QString("r%1.tune=%2").arg(RadioNr()).arg(kHz);
    }
    void Output(const RadioCodes::CatCode& c) override {
        gLog << QString("r%1.out=%2").arg(RadioNr()).arg(c.ToText());
    }
    void SwapVFOFreqs() override { gLog << QString("r%1.swapvfo").arg(RadioNr()); }
    void SetXmit(bool tx) override { gLog << QString("r%1.xmit=%2").arg(RadioNr()).arg(tx); }
    void setLPTPort(bool) override { gLog << QString("r%1.lpt").arg(RadioNr()); }
    void setRotorForms() override { gLog << QString("r%1.rotor").arg(RadioNr()); }
    void BroadcastInfo(bool) override { gLog << QString("r%1.broadcast").arg(RadioNr()); }
};

struct FakeSound : SoundServices {
    void SelectPlayDevice(int nr) override { gLog << QString("sound=%1").arg(nr); }
};
struct FakeKeyer : KeyingServices {
    void SetCWPort(int p) override { gLog << QString("cwport=%1").arg(p); }
    // Written in base 16 without a prefix, so 0x379 appears as "cwaddr=379".
    void SetCWPortAddress(int a) override { gLog << QString("cwaddr=%1").arg(a, 0, 16); }
};
struct FakeBroadcast : BroadcastServices {
    bool IsBroadcastRadio() const override { return true; }
};
struct FakeWindow : EntryWindowServices {
    QString name;
    explicit FakeWindow(QString n) : name(std::move(n)) {}
    void SetStatusBarText(const QString&, const QString&) override {}
    // Returns the window's own name, so a result shows which window was asked.
    QString CallOrSpot() const override { return name; }
    void SetDupeColor() override { gLog << name + ".dupe"; }
    void SetMultColor() override { gLog << name + ".mult"; }
};

// Shared setup for two radios and two entry windows. Tests that need another operating mode change
// the mode globals themselves after SetUp.
class StationTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        gLog.clear();
        gSO2R = false;
        gSO2V = false;
        gSO1V = false;
        gTwoWindow = true;
        gEntryWindow1 = &w1;
        gEntryWindow2 = &w2;
        // Installed before the radios, because SetActiveRadio further down already calls the port
        // manager.
        gPortManager = &ports;
        gSoundModule = &sound;
        gCWInt = &keyer;
        gTovoInterface = nullptr;
        left = std::make_shared<FakeRadio>(1);
        right = std::make_shared<FakeRadio>(2);
        st.Setleftradio(left);
        st.Setrightradio(right);
        st.SetSecondRadio(right);
        st.SetActiveRadio(left);
        st.SetLeftContact(std::make_shared<Contact>());
        st.SetRightContact(std::make_shared<Contact>());
        // The lambda reads the member at each call, so a test moves time by assigning to now.
        st.SetMillisecondClock([this] { return now; });
        // Installing the radios writes to the log as well; clearing it last lets each test start
        // from an empty one.
        gLog.clear();
    }
    // The fakes are members of the fixture and die with it, so the globals must let go of them
    // here, before the base class finishes.
    void TearDown() override {
        gPortManager = nullptr;
        gSoundModule = nullptr;
        gCWInt = nullptr;
        gEntryWindow1 = gEntryWindow2 = nullptr;
        gTwoWindow = false;
        gSO1V = true;
        ProgramStateTest::TearDown();
    }
    Station st;
    FakePortManager ports;
    FakeSound sound;
    FakeKeyer keyer;
    FakeWindow w1{"w1"}, w2{"w2"};
    std::shared_ptr<FakeRadio> left, right;
    qint64 now = 10000;
};

TEST_F(StationTest, LookupsMapRadioAndWindowNumbers) {
    EXPECT_EQ(st.CurrentContact(1), st.LeftContact());
    // Only 1 selects the left contact here, while RadioFor below maps 0 to the left radio: the two
    // lookups treat 0 differently.
    for (int nr : {0, 2, 28}) EXPECT_EQ(st.CurrentContact(nr), st.RightContact()) << nr;
    EXPECT_EQ(st.RadioFor(0), left);
    EXPECT_EQ(st.RadioFor(28), right);
    st.SetFocusWindowNr(2);
    EXPECT_EQ(st.FocusContact(), st.RightContact());
    EXPECT_EQ(st.FocusWindow(), &w2);
    // With a single window the focus number 2 set above no longer counts: contact, window and
    // radio lookups fall back to the left side.
    gTwoWindow = false;
    EXPECT_EQ(st.FocusContact(), st.LeftContact());
    EXPECT_EQ(st.EntryWindowFor(2), &w1);
    EXPECT_EQ(st.NonFocusRadio(), left);
    EXPECT_EQ(st.InActiveRadio(), right);
    EXPECT_TRUE(st.AreBothCallsBlank());
    st.RightContact()->SetCallSign("QA1BC");
    EXPECT_FALSE(st.AreBothCallsBlank());
    st.SetGridSquare("ab12cd");
    EXPECT_EQ(st.GridSquare(), "AB12CD");
}

TEST_F(StationTest, EventsAreSynchronousOrderedAndReentrant) {
    QStringList order;
    auto same = st.LeftContact();
    // The nested event is delivered in full before the second listener runs, which gives the order
    // first, rejected 2, second.
    QObject::connect(&st, &Station::LeftContactChanged, [&](auto c) {
        order << "first";
        EXPECT_EQ(c, same);
        // A listener calling back into the station while the event is being delivered.
        st.RaiseRejectedQSONr(2);
    });
    QObject::connect(&st, &Station::LeftContactChanged, [&](auto) { order << "second"; });
    QObject::connect(&st, &Station::RejectedQSONr, [&](int nr) { order << QString("rejected %1").arg(nr); });
    st.SetLeftContact(same);  // the same object still raises its event
    EXPECT_EQ(order, QStringList({"first", "rejected 2", "second"}));
}

TEST_F(StationTest, FocusWindowRaisesOnceAndBroadcastsOnFirstRead) {
    FakeBroadcast bc;
    gTovoInterface = &bc;
    int swapped = 0;
    QObject::connect(&st, &Station::WindowFocusSwapped, [&](int nr) {
        ++swapped;
        EXPECT_EQ(nr, 2);
    });
    st.SetFocusWindowNr(2);
    // Setting the number it already has must raise nothing, so swapped stays at 1.
    st.SetFocusWindowNr(2);
    EXPECT_EQ(swapped, 1);
    EXPECT_EQ(st.FocusWindowNr(), 2);
    EXPECT_EQ(st.FocusWindowNr(), 2);
    EXPECT_EQ(gLog, QStringList({"r2.broadcast"}));
    // bc is local to this test, so the global is cleared before bc goes out of scope.
    gTovoInterface = nullptr;
}

TEST_F(StationTest, ActiveRadioDrivesPinsAndOutputs) {
    // With both ports present, the pins of both radios' control ports are written on each
    // activation.
    ports.hasLpt1 = ports.hasLpt2 = true;  // one LPT serving both radios
    left->SetRadioControlPort(std::make_shared<FakePins>("L"));
    right->SetRadioControlPort(std::make_shared<FakePins>("R"));
    st.SetActiveRadio(right);
    EXPECT_EQ(gLog, QStringList({"so2r.tx=2", "L.pin14=0", "L.pin3=1", "R.pin14=0", "R.pin3=1", "r2.lpt",
                                 "r2.rotor"}));
    gLog.clear();
    st.SetActiveRadio(right);  // same radio: pins again, no band outputs
    EXPECT_EQ(gLog, QStringList({"so2r.tx=2", "L.pin14=0", "L.pin3=1", "R.pin14=0", "R.pin3=1"}));

    gLog.clear();
    // The DVK flag and gSO1V change together, so the shorter list below is their joint effect: pin
    // 14 goes to 1 on the left port, pin 3 is not written and the right port is left alone.
    ports.dvk1 = true;
    gSO1V = true;
    st.SetActiveRadio(left);
    EXPECT_EQ(gLog, QStringList({"so2r.tx=1", "L.pin14=1", "r1.lpt", "r1.rotor"}));
}

TEST_F(StationTest, SwapRadiosGuardsRetunesAndRaises) {
    left->SetVFOAFrequency(14025);
    right->SetVFOAFrequency(7010);
    gLog.clear();  // a new VFO A refreshes the band outputs and rotor windows
    QStringList events;
    QObject::connect(&st, &Station::ActiveRadioChanged, [&](auto r) { events << QString::number(r->RadioNr()); });
    st.SwapRadios();
    EXPECT_EQ(st.ActiveRadio(), right);
    EXPECT_EQ(st.SecondRadio(), left);
    // The guard is the clock plus 900 on both radios: 10000 gives 10900, and the swap at 10100
    // gives 11000.
    EXPECT_EQ(left->IgnoreSwapsUntil(), 10900);
    EXPECT_EQ(right->IgnoreSwapsUntil(), 10900);
    EXPECT_EQ(gLog, QStringList({"so2r.tx=2", "r2.tune=7010", "sound=2"}));
    // Still before 10900: the guard does not hold back SwapRadios itself, it is only set anew.
    now = 10100;
    st.SwapRadios();  // a second swap right after: swaps again with its own guard
    EXPECT_EQ(st.ActiveRadio(), left);
    EXPECT_EQ(left->IgnoreSwapsUntil(), 11000);
    EXPECT_EQ(events, QStringList({"2", "1"}));

    gLog.clear();
    gSO2R = true;  // two rigs: no retuning
    st.SwapRadios();
    EXPECT_EQ(gLog, QStringList({"so2r.tx=2", "sound=2"}));
}

TEST_F(StationTest, SwapWithoutFrequencyNeedsAPortAndFollowsFocusInSO2V) {
    st.MakeRadioActive(2);
    EXPECT_EQ(st.ActiveRadio(), left) << "a radio without a station port does not swap";
    auto port = std::make_shared<FakePort>();
    // Only the left radio, active at this point, gets a port; the right one never does, and the
    // swap to it below still succeeds.
    left->SetCommPort(port);
    gSO2V = true;
    st.MakeRadioActive(1);
    EXPECT_EQ(st.ActiveRadio(), left);
    st.MakeRadioActive(2);
    EXPECT_EQ(st.ActiveRadio(), right);
    EXPECT_EQ(st.FocusWindowNr(), 2);
    EXPECT_EQ(right->IgnoreSwapsUntil(), 0) << "no swap guard";
}

TEST_F(StationTest, TransmitAndClearPTT) {
    st.SetXmit(true, "F1");
    EXPECT_FALSE(right->isRX());
    EXPECT_EQ(gLog, QStringList({"r1.xmit=1"}));
    gLog.clear();
    left->SetCWPortSelection(2);
    right->SetCWPortSelection(5);
    // For each radio the keyer is pointed at its port and address before transmit is dropped. The
    // last two entries return the keyer to radio 1, the active one. The address follows the radio
    // number, not the port selection: selection 5 on radio 2 gives 0x378 + 2 = 0x37a.
    st.ClearPTT();
    EXPECT_EQ(gLog, QStringList({"cwport=2", "cwaddr=379", "r1.xmit=0", "cwport=5", "cwaddr=37a", "r2.xmit=0",
                                 "cwport=2", "cwaddr=379"}));
}

// The rig's two frequencies are spread over both objects: 14000 in the left radio's VFO A and
// 14100 in the right radio's VFO B. After the swap both objects hold 14100 as VFO A, and the left
// one keeps 14000 as VFO B.
TEST_F(StationTest, VfoSwapOnOneRigExchangesBothRadioObjects) {
    left->SetVFOAFrequency(14000);
    right->SetVFOBFrequency(14100);
    int raised = 0;
    QObject::connect(&st, &Station::VFOFreqsSwapped, [&] { ++raised; });
    st.SwapVFOFreqs(true);
    EXPECT_EQ(left->VFOAFrequency(), 14100);
    EXPECT_EQ(right->VFOAFrequency(), 14100);
    EXPECT_EQ(left->VFOBFrequency(), 14000);
    EXPECT_EQ(raised, 1);
}

}  // namespace
