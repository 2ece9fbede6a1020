// The MMVARI engine windows against the fake modem and a recording digital window: the
// display controls, the fake's own behaviour, the load from the settings, the transmit road,
// the end of transmission in its order, the dueling hand-over, and received text.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "audio-control/audio_device.h"
#include "audio-control/fake_audio.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/window_persistence.h"
#include "digital/engines/mmvari_control.h"
#include "digital/engines/mmvari_engine_window.h"
#include "digital/engines/mmvari_fake.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "radio/tovo_port_manager.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/fake_entry_window.h"

#include "tests/digital_engines/mmvari_test_support.h"

using namespace MmvariTestSupport;
using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

namespace {

// ---------------------------------------------------------------- controls and the fake

TEST(MmvariControls, ViewGivesHzFromItsLeftEdgeAndSpanAndButtonsToggle) {
    // The view is 300 pixels wide and spans 1500 Hz from a left edge of 500, so one pixel is 5 Hz.
    // Property 3 holds the edge and property 4 the span.
    XMMVView view;
    view.resize(300, 100);
    view.SetProperty(3, 500);
    view.SetProperty(4, 1500);
    QSignalSpy down(&view, &XMMVView::ButtonDown);
    QSignalSpy right(&view, &XMMVView::RightClick);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(300, 50));
    // The right button's press emits ButtonDown as well, so there are two of them for the two
    // clicks, but a single RightClick.
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down.at(0).at(1).toDouble(), 1000.0);  // 500 + 100 * 1500 / 300
    EXPECT_EQ(down.at(0).at(2).toInt(), 100);
    ASSERT_EQ(right.count(), 1);
    // x = 300 lies at the right end of the span: 500 + 300 * 1500 / 300 = 2000.
    EXPECT_EQ(right.at(0).at(0).toDouble(), 2000.0);

    XMMVBtn button(QStringLiteral("AFC"));
    button.SetToggling(true);
    QStringList order;
    // The handler reads the button's state while the signal is running, so "9 1" shows that the
    // state has already changed when PushedToggled is emitted. The shared list then shows that the
    // click signal comes after it.
    QObject::connect(&button, &XMMVBtn::PushedToggled, [&] { order << QStringLiteral("9 %1").arg(button.Pushed()); });
    QObject::connect(&button, &XMMVBtn::LButtonClick, [&] { order << QStringLiteral("click"); });
    button.Click();
    button.SetEnabled(false);
    button.Click();  // a disabled button does nothing
    EXPECT_EQ(order, (QStringList{"9 1", "click"}));
}

TEST(MmvariFake, NamesModesAndAnswersTransmitAndReceiveInTheModemsOrder) {
    FakeMmvari modem;
    ASSERT_EQ(modem.ModeCount(), FakeMmvari::ModeNames().size());
    for (int j = 0; j < modem.ModeCount(); ++j) EXPECT_EQ(modem.ModeName(j), FakeMmvari::ModeNames().at(j));

    // All three signals write into one list, so the checks below cover the order across the
    // signals as well as their values.
    QStringList events;
    QObject::connect(&modem, &MmvariModem::TransmitState, [&](int s) { events << QStringLiteral("e13(%1)").arg(s); });
    QObject::connect(&modem, &MmvariModem::TransmitSwitched, [&](int s) { events << QStringLiteral("e12(%1)").arg(s); });
    QObject::connect(&modem, &MmvariModem::TextReceived,
                     [&](int ch, const QString& t) { events << QStringLiteral("e22(%1,%2)").arg(ch).arg(t); });
    // With loop-back on, the fake hands the sent text back as received text on channel 0; that is
    // where e22(0,CQ K) comes from.
    modem.SetLoopBack(true);
    modem.SetTransmit(true);
    EXPECT_TRUE(events.isEmpty()) << "the events follow the current handler";
    modem.QueueText(QStringLiteral("CQ "));
    modem.SendCharacter('K');
    // QTRY_COMPARE runs the event loop until the lists match or it times out, which gives the
    // deferred start events their chance to arrive.
    QTRY_COMPARE(events, (QStringList{"e13(1)", "e12(1)"}));
    // This end waits for the queue: states 2 and 3 and the looped text come before the switch
    // event 12(0), and state 0 closes the sequence.
    modem.ReceiveWhenQueueEmpty();
    modem.DeliverPending();
    EXPECT_EQ(events, (QStringList{"e13(1)", "e12(1)", "e13(2)", "e13(3)", "e22(0,CQ K)", "e12(0)", "e13(0)"}));
    EXPECT_EQ(modem.Sent(), QStringLiteral("CQ K"));
    EXPECT_FALSE(modem.IsTransmitting());

    // Transmit off at once drops the queue.
    events.clear();
    modem.SetTransmit(true);
    modem.QueueText(QStringLiteral("LOST"));
    // The transmission is switched off before its start events were delivered. They still arrive
    // first, in order, but states 2 and 3 are left out and Sent() keeps the text of the first
    // transmission.
    modem.SetTransmit(false);
    modem.DeliverPending();
    EXPECT_EQ(events, (QStringList{"e13(1)", "e12(1)", "e12(0)", "e13(0)"}));
    EXPECT_EQ(modem.Sent(), QStringLiteral("CQ K"));
}

// A number above its device count becomes -1: with two devices ":2" stays 2 and ":3" gives -1. In
// a pair the first number is checked against the inputs and the second against the outputs, as
// ":12+3" with 12 and 4 shows. A 0 is kept when it stands alone but becomes -1 in a pair, and a
// positive number in a pair gets a leading space.
TEST(MmvariSoundCard, TheTextIsSplitAtThePlusAndEachNumberParsed) {
    const struct {
        const char* stored;
        int inputs, outputs;
        const char* expected;
    } cases[] = {
        {":0", 2, 2, "0"},          {":2", 2, 2, "2"},           {":3", 2, 2, "-1"},
        {":-1", 2, 2, "-1"},        {":1+2", 2, 2, " 1, 2"},     {":1+ 2", 2, 2, " 1, 2"},
        {":0+1", 2, 2, "-1, 1"},    {":3+1", 2, 2, "-1, 1"},     {":1+3", 2, 2, " 1,-1"},
        {":-1+1", 2, 2, "-1, 1"},   {":12+3", 12, 4, " 12, 3"},
        // Three-digit numbers: reading two characters from each end would give 10 and 1.
        {":104+105", 120, 120, " 104, 105"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PskEngineWindow::SoundCardFromSetting(QString::fromLatin1(c.stored), c.inputs, c.outputs),
                  QString::fromLatin1(c.expected))
            << c.stored;
}

// ---------------------------------------------------------------- load

TEST_F(MmvariWindowTest, LoadingSetsTonesSquelchSoundCardAndPttPortFromTheSettings) {
    // All settings and the port are put in place before Loaded, because the window reads them
    // while it loads.
    Seed(QStringLiteral("PSKRXFreq0"), 300);  // below 500: the default tone
    Seed(QStringLiteral("PSKSoundCardNum1"), QStringLiteral(":3"));  // two output devices
    Seed(QStringLiteral("PSKSquelchlevel"), 250);
    Seed(QStringLiteral("RTSFunction2"), QStringLiteral("PTT"));
    host.port = std::make_unique<TovoPort>(2);  // COM3
    FakeMmvari& m = Loaded(1, false);
    // The index of property 83 is the channel, so this is channel 0's tone, and the stored 300 has
    // been replaced.
    EXPECT_EQ(m.Written(83, 0).toString(), QStringLiteral("1500"));
    EXPECT_EQ(m.Written(85, 0).toString(), QStringLiteral("250"));
    // The stored ":3" is above the device count of two and so ends as -1, by the rule tested for
    // SoundCardFromSetting.
    EXPECT_EQ(m.Written(22).toString(), QStringLiteral("-1"));
    // TovoPort counts from 0 while the port text and PTTPortNumber count from 1: port 2 is COM3
    // and number 3.
    EXPECT_EQ(m.Written(36).toString(), QStringLiteral("COM3"));
    // Index 0 of property 98 stands for RTS and index 1 for DTR. RTS carries PTT here, so the
    // first is True and the second False.
    EXPECT_EQ(m.Written(98, 0).toString(), QStringLiteral("True"));
    EXPECT_EQ(m.Written(98, 1).toString(), QStringLiteral("False"));
    EXPECT_EQ(window->PTTPortNumber, 3);
    // PTTLine is 1 when RTS carries PTT, 2 when DTR does and 0 when neither does.
    EXPECT_EQ(window->PTTLine, 1);
    // The shipped defaults of the modem's buffers and output.
    EXPECT_EQ(m.Written(24).toString(), QStringLiteral("12"));
    EXPECT_EQ(m.Written(25).toString(), QStringLiteral("12"));
    EXPECT_EQ(m.Written(26).toString(), QStringLiteral("16384"));
    // The order of the load: the modem is set up before it runs, and runs last.
    EXPECT_LT(m.calls.indexOf("p22=-1"), m.calls.indexOf("p4=True"));
    // A single write of p4 means that the load does not start the modem early and then start it
    // again after more settings.
    EXPECT_EQ(m.calls.filter(QRegularExpression("^p4=")).size(), 1);
    EXPECT_EQ(m.calls.last(), QStringLiteral("p4=True"));
    // The mode lists hold the modem's names in order; mode 4 of the default is chosen.
    ASSERT_EQ(window->ModeSelect(0).count(), FakeMmvari::ModeNames().size());
    EXPECT_EQ(window->ModeSelect(0).itemText(3), FakeMmvari::ModeNames().at(3));
    EXPECT_EQ(window->ModeSelect(0).currentIndex(), 4);
    EXPECT_EQ(host.modeCode, 2);  // mode index 4 is PSK
    EXPECT_EQ(window->objectName(), QStringLiteral("PSKEngine"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PSK Engine"));
    EXPECT_TRUE(window->isVisible());
    // Message boxes are recorded instead of shown, so an empty record means the load raised none.
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(MmvariWindowTest, PttLineAndPortTextFollowThePortsFunctionKeys) {
    const struct {
        int portNumber;  // 0 = COM1
        const char* rts;
        const char* dtr;
        bool tnc;
        const char* portStr;
        int line;
        const char* p98rts;  // "" when not written
    } cases[] = {
        {2, "PTT", "Handshake", false, "COM3", 1, "True"},
        {0, "Handshake", "PTT", false, "COM1", 2, "False"},
        {4, "CW", "Always On", false, "COM5", 0, ""},
        {2, "PTT", "Handshake", true, "NONE", 0, ""},
        {-1, "PTT", "PTT", false, "NONE", 0, ""},  // no digital port
    };
    for (const auto& c : cases) {
        // The row without a port still seeds port 2's keys with PTT on both lines, to show that
        // stored functions have no effect when no digital port is assigned.
        const int n = c.portNumber < 0 ? 2 : c.portNumber;
        Seed(QStringLiteral("RTSFunction%1").arg(n), QString::fromLatin1(c.rts));
        Seed(QStringLiteral("DTRFunction%1").arg(n), QString::fromLatin1(c.dtr));
        Seed(QStringLiteral("PSKTNCSoftwareControl"), c.tnc);
        host.port = c.portNumber < 0 ? nullptr : std::make_unique<TovoPort>(c.portNumber);
        FakeMmvari& m = Loaded(1, false);
        EXPECT_EQ(m.Written(36).toString(), QString::fromLatin1(c.portStr)) << c.portStr << c.line;
        EXPECT_EQ(window->PTTLine, c.line) << c.portStr;
        // A property that was not written reads back as empty text, which is what "" in the table
        // stands for.
        EXPECT_EQ(m.Written(98, 0).toString(), QString::fromLatin1(c.p98rts)) << c.portStr << c.line;
        // Destroys this row's window before the next row seeds its settings, so that every row is
        // tested by a load of its own.
        window.reset();
    }
}

// Under FSK keying the port text comes from the stored FSK port type and not from the digital
// port. The two halves differ in that type: EXTFSK on engine 1 locks the speed list, FSK8250 on
// engine 2 leaves it open.
TEST_F(MmvariWindowTest, FskKeyingTakesThePortTextOfItsOutputAndTheAlignToneAsTxTone) {
    host.keyingType = QStringLiteral("FSK");
    host.modeCode = 1;
    Seed(QStringLiteral("PSKMODE1"), 5);  // RTTY
    Seed(QStringLiteral("MMVARI1FSKPortType"), QStringLiteral("EXTFSK"));
    FakeMmvari& m = Loaded(1, false);
    EXPECT_EQ(m.Written(36).toString(), QStringLiteral("EXTFSK1"));
    EXPECT_EQ(m.Written(11).toString(), QStringLiteral("True"));
    // Property 8 carries the NET switch. FSK turns it off and disables its button, since the
    // transmit tone is fixed to the align tone.
    EXPECT_EQ(m.Written(8).toString(), QStringLiteral("False"));
    EXPECT_EQ(m.Written(2).toString(), QStringLiteral("1500"));  // the shipped RTTY align tone
    EXPECT_FALSE(window->BtnNET().Enabled());
    EXPECT_FALSE(window->IsSpeed0Enabled);
    EXPECT_EQ(m.Written(95, 0).toString(), QStringLiteral("170"));
    window.reset();

    Seed(QStringLiteral("MMVARI2FSKPortType"), QStringLiteral("FSK8250"));
    // Engine 2 puts its own digit before the channel number in a key: PSKMODE21 is engine 2,
    // channel number 1. Mode keys count channels from 1, while PSKRXFreq keys count from 0.
    Seed(QStringLiteral("PSKMODE21"), 5);
    FakeMmvari& m2 = Loaded(2, false);
    // The stored type is not used as the port name here: FSK8250 becomes MMVARIFSK2.
    EXPECT_EQ(m2.Written(36).toString(), QStringLiteral("MMVARIFSK2"));
    EXPECT_TRUE(window->IsSpeed0Enabled);
    EXPECT_FALSE(window->IsTXCarrierHereEnabled);
}

TEST_F(MmvariWindowTest, ColoursWithoutAStoredValueTakeTheDefaultPalette) {
    // The water levels are stored and the colours are not, so the test covers both a value read
    // from the settings and the fallback palette.
    Seed(QStringLiteral("PSKWaterLevelSettings"), QStringLiteral("A1A2A3A4A5A6"));
    Loaded(1);
    EXPECT_EQ(window->View().Property(30, 0).toInt(), 0);
    EXPECT_EQ(window->View().Property(30, 1).toInt(), 16776960);
    EXPECT_EQ(window->View().Property(30, 7).toInt(), 33023);
    EXPECT_EQ(window->View().Property(29, 1).toInt(), 65280);   // colour 13
    EXPECT_EQ(window->View().Property(29, 5).toInt(), 16711680);  // colour 17
    // The stored text is read as pairs of a letter and a digit, one pair for each level: the third
    // pair, A3, gives level 3 at index 2.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window->View().Property(32, i).toInt(), i + 1);
}

TEST_F(MmvariWindowTest, ChannelRowsSizesAndSavedSettingsFollowTheChannelCount) {
    host.channelCount = 3;
    Seed(QStringLiteral("PSKRXFreq1"), 1800);
    Seed(QStringLiteral("PSKRXFreq2"), 200);  // too low: channel 2's default
    FakeMmvari& m = Loaded(1, false);
    // The rows belong to the extra channels, as channel 0 has none. Three channels therefore show
    // rows 0 and 1 and hide row 2.
    EXPECT_TRUE(window->IsChannelRowShown(0));
    EXPECT_TRUE(window->IsChannelRowShown(1));
    EXPECT_FALSE(window->IsChannelRowShown(2));
    EXPECT_EQ(m.Written(83, 1).toString(), QStringLiteral("1800"));
    // A tone that is too low falls back to the default of its own channel, so channel 2 gets 1900
    // and not channel 0's 1500.
    EXPECT_EQ(m.Written(83, 2).toString(), QStringLiteral("1900"));
    // Channels outside the count are switched off explicitly. With a count of 3 the channels in
    // use are 0 to 2, so 3 and 8 must both be written False.
    EXPECT_EQ(m.Written(84, 3).toString(), QStringLiteral("False"));
    EXPECT_EQ(m.Written(84, 8).toString(), QStringLiteral("False"));
    EXPECT_FALSE(window->IsMultiChannelMenuShown);
    // 2550 twips is the table's entry for three channels. The sizes are kept in twips and
    // converted to pixels when they are applied.
    EXPECT_EQ(window->minimumHeight(), SharedCode::TwipsToPixels(2550));
    EXPECT_EQ(window->minimumWidth(), SharedCode::TwipsToPixels(6490));
    const int heights[] = {1980, 2250, 2550, 2790, 3500};
    // The table starts at index 0 but the channel count at 1, hence count - 1.
    for (int count = 1; count <= 5; ++count) EXPECT_EQ(PskEngineWindow::MinimumHeightTwips(count), heights[count - 1]);

    // The modem's tones and the chosen modes are kept, then read back at the next load.
    m.SetRxCarrier(1, 1750);
    // The tone is changed in the modem and the mode in its list, not in the settings. The values
    // saved below can therefore only be right if saving reads the live state.
    window->ModeSelect(1).setCurrentIndex(6);
    window->AFCoff();
    window->SavePSKSettings();
    // The default passed here, 1700, differs from the expected 1750, so a key that was never saved
    // would not pass unnoticed.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKRXFreq1"), 1700), QStringLiteral("1750"));
    // Mode keys count from 1, so PSKMODE2 belongs to channel 1, whose list was set to 6 above.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMODE2"), 4), QStringLiteral("6"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKAfcState1"), true), QStringLiteral("False"));
    // Destroying the window leaves the settings as the one place from which the second load can
    // take these values.
    window.reset();
    FakeMmvari& again = Loaded(1, false);
    EXPECT_EQ(again.Written(83, 1).toString(), QStringLiteral("1750"));
    EXPECT_EQ(window->ModeSelect(1).currentIndex(), 6);
    EXPECT_EQ(again.Written(89, 0).toString(), QStringLiteral("False"));
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

TEST_F(MmvariWindowTest, SecondInstanceReadsItsOwnKeys) {
    Seed(QStringLiteral("PSKRXFreq20"), 2200);
    Seed(QStringLiteral("PSKMODE21"), 0);
    // Engine 1's key holds a valid tone of its own. If engine 2 read it by mistake, the result
    // would be 1000 instead of 2200.
    Seed(QStringLiteral("PSKRXFreq0"), 1000);
    FakeMmvari& m = Loaded(2, false);
    EXPECT_EQ(window->objectName(), QStringLiteral("PSKEngine2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PSK Engine2"));
    EXPECT_EQ(m.Written(83, 0).toString(), QStringLiteral("2200"));
    EXPECT_EQ(host.modeCode, 11);
    // Each engine stores its mode code under its own key: DigitalMode for the first and
    // DigitalMode2 for the second.
    EXPECT_EQ(GetSetting(QStringLiteral("DigitalMode2"), 0), QStringLiteral("11"));
    EXPECT_EQ(window->findChild<XMMVBtn*>(QStringLiteral("Swap5"))->objectName(), QStringLiteral("Swap5"));
}

TEST_F(MmvariWindowTest, TheFirstChannelsModeGivesTheDigitalModeCode) {
    const int expected[] = {11, 10, 10, 2, 2, 1, 1, 22, 22, 7};  // 9: no code, the old one stays
    for (int index = 0; index < 10; ++index) {
        // 7 is set again on each turn and is not a code of the indices 0 to 8. A 7 after the load
        // therefore means that the load left the code alone, as it does for index 9.
        host.modeCode = 7;
        Seed(QStringLiteral("PSKMODE1"), index);
        Loaded(1);
        EXPECT_EQ(host.modeCode, expected[index]) << index;
        // The code is saved on every load, including the one that kept the old value.
        EXPECT_EQ(GetSetting(QStringLiteral("DigitalMode"), 0), QString::number(expected[index])) << index;
        window.reset();
    }
}

// ---------------------------------------------------------------- not available

TEST_F(MmvariWindowTest, WithoutMmvariTheWindowOpensSaysSoOnceAndSendsNothing) {
    MmvariStationView station;
    // gStationView is a global shared with other tests, so the old pointer is kept and put back at
    // the end, before the local station goes out of scope.
    StationView* const installed = gStationView;
    gStationView = &station;
    ASSERT_EQ(programEngines, &UnavailableMmvariEngines::Instance());
    // Installs the engines that report no modem; the windows below are built directly instead of
    // through Loaded, which returns a fake modem.
    gMmvariEngines = programEngines;
    for (int nr : {1, 2}) {
        PskEngineWindow w(nr, host);
        w.Load();
        w.Load();  // a second load of the same window does not repeat the line
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.IsModemAvailable());
        EXPECT_NE(w.findChild<XMMVView*>(QStringLiteral("XMMVView")), nullptr);
        // Drops what the two loads logged, so that an empty log below speaks for the three send
        // calls alone.
        host.log.clear();
        w.cmbTX_Click(QStringLiteral("CQ"), false);
        w.BtnTX_OnLButtonClick();
        w.SendTXString(QStringLiteral("CQ"));
        EXPECT_TRUE(host.log.isEmpty()) << host.log.join(" | ").toStdString();
        EXPECT_EQ(station.windows[nr - 1].text, QStringLiteral("MMVARI: not available"));
        // The windows are numbered from 1 and the station's records from 0. The count of 1 after
        // two loads shows that the line was not repeated.
        EXPECT_EQ(station.windows[nr - 1].count, 1);
    }
    gStationView = installed;
}

// ---------------------------------------------------------------- transmit and receive

TEST_F(MmvariWindowTest, ASendKeysTheStationAndTheModemThenReturnsToReceiveInOrder) {
    FakeMmvari& m = Loaded(1);
    m.SetLoopBack(true);
    window->cmbTX_Click(QStringLiteral("CQ"), false);  // PTT delay 0: no wait
    // The order matters: the send guard goes up first, the station is keyed next, and the guard
    // comes down after the buttons and the focus are set.
    EXPECT_EQ(host.log, (QStringList{"guard 1", "Station.SetXmit 1 'CQ'", "XmitOn 1", "buttons TX", "focusTx",
                                     "guard 0"}));
    // Property 14 switches the modem to transmit; a single write means one send keys it once.
    EXPECT_EQ(m.CallsOf("p14="), QStringList{"p14=True"});
    host.log.clear();
    m.DeliverPending();
    EXPECT_EQ(window->BtnTX().Caption(), QStringLiteral("RX"));
    EXPECT_TRUE(window->BtnTX().Pushed());
    // The first guard pair belongs to event 13(1). The other three entries come from event 12(1),
    // when the modem reports that it is transmitting.
    EXPECT_EQ(host.log, (QStringList{"guard 1", "guard 0", "XmitOn 1", "Transmitting 1", "dots 1 -1"}));

    // Text reaches the modem as a string and as single characters. Both must end up in one queue
    // in the order of the calls, giving "CQ DE K1ABC K".
    window->SendTXString(QStringLiteral("CQ DE K1ABC"));
    window->SendTXChar(' ');
    window->SendTXChar('K');
    host.log.clear();
    // Stopping does not cut the text off: what is queued is still sent, and the return to receive
    // happens when the modem's events arrive.
    window->StopTX();  // no CW identification stored
    EXPECT_TRUE(m.CallsOf("m63(").isEmpty());
    EXPECT_TRUE(m.CallsOf("m61(").isEmpty());
    m.DeliverPending();
    EXPECT_EQ(m.Sent(), QStringLiteral("CQ DE K1ABC K"));
    // With loop-back on, the text sent comes back on channel 0 and is written to box 0.
    EXPECT_EQ(host.box, (QList<QPair<int, QString>>{{0, QStringLiteral("CQ DE K1ABC K")}}));
    EXPECT_EQ(host.log, (QStringList{
                            "guard 1", "guard 0",  // 13(2) ReqRX
                            "guard 1", "guard 0",  // 13(3) Wait
                            // 12(0): back to receive, the steps in their order
                            "XmitOn 0", "Transmitting 0", "Station.SetXmit 0 ''", "M", "R 1", "buttons RX", "clearTx",
                            "F 1", "dots 1 0", "refocus", "colour 1", "focusActive", "N",
                            "guard 1", "guard 0",  // 13(0)
                        }));
    EXPECT_EQ(window->BtnTX().Caption(), QStringLiteral("TX"));
    EXPECT_FALSE(window->BtnTX().Pushed());
    // State 3 on the way back to receive sets holdTX, so a later event of the same sequence must
    // clear it before the next send.
    EXPECT_FALSE(window->holdTX);
}

TEST_F(MmvariWindowTest, APttDelayIsWaitedOnTheClockBeforeKeying) {
    // Radio 1's keying port asks for 40 ms between PTT and the signal.
    TovoPortManager ports;
    // The radio finds its PTT delay through the port manager, on a port whose RTS line has the CW
    // function and which is tied to radio 1. The check of PTTDelay() below proves that link before
    // the window relies on it.
    auto cw = std::make_shared<TovoPort>(1);
    cw->SetIsOtherPort(true);
    cw->SetRTSFunction(QStringLiteral("CW"));
    cw->SetAssociatedRadioNr(1);
    cw->SetPTTDelay(40);
    ports.Add(cw);
    // gPortManager is a global too, and ports is a local object. The old pointer has to be back in
    // place before the test returns.
    PortManagerServices* const installed = gPortManager;
    gPortManager = &ports;
    ASSERT_EQ(host.radio1->PTTDelay(), 40);

    FakeMmvari& m = Loaded(1);
    window->cmbTX_Click(QStringLiteral("CQ"), false);
    // The click returns with the wait still running. The guard is already up, but neither the
    // station nor the modem has been keyed.
    EXPECT_EQ(host.log, QStringList{"guard 1"});
    EXPECT_TRUE(m.CallsOf("p14=").isEmpty());
    // QTRY_VERIFY runs the event loop while it checks, so that the wait can end and the keying can
    // follow.
    QTRY_VERIFY(host.log.contains("Station.SetXmit 1 'CQ'"));
    const int keyed = host.log.indexOf("Station.SetXmit 1 'CQ'");
    // Counting starts at the keying entry, so the five steps are checked in sequence, whatever was
    // logged before them.
    EXPECT_EQ(host.log.mid(keyed, 5), (QStringList{"Station.SetXmit 1 'CQ'", "XmitOn 1", "buttons TX", "focusTx", "guard 0"}));
    EXPECT_EQ(m.CallsOf("p14="), QStringList{"p14=True"});

    // A window closed during the wait keys nothing and lets its guard go.
    m.DeliverPending();
    host.log.clear();
    window->cmbTX_Click(QStringLiteral("CQ"), false);
    window.reset();
    // Runs the queued events after the window is gone, so that a keying call left over from the
    // wait would show up in the log.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.log, (QStringList{"guard 1", "guard 0"}));
    gPortManager = installed;
}

TEST_F(MmvariWindowTest, WaitStateHoldsTransmitAndTheCwIdFollowsTheText) {
    Seed(QStringLiteral("PSKCWIDString"), QStringLiteral("DE K1XX"));
    FakeMmvari& m = Loaded(1);
    // Raise13 plays a state event of the modem without a transmission. State 3 holds transmit and
    // shows Wait; state 7 shows Tone and releases the hold.
    m.Raise13(3);
    EXPECT_TRUE(window->holdTX);
    EXPECT_EQ(window->BtnTX().Caption(), QStringLiteral("Wait"));
    m.Raise13(7);
    EXPECT_EQ(window->BtnTX().Caption(), QStringLiteral("Tone"));
    EXPECT_FALSE(window->holdTX);
    m.ClearCalls();
    window->StopTX();
    // With a stored identification StopTX adds m63 with the text and m61 after p20=True. Without
    // one, as in the plain send test, neither is called.
    EXPECT_EQ(m.calls, (QStringList{"p20=True", "m63(DE K1XX)", "m61(3)"}));
}

TEST_F(MmvariWindowTest, TheTxButtonMakesTheWindowRadioActiveAndKeysWithAnEmptyCaption) {
    host.windowRadioNr = 2;
    FakeMmvari& m = Loaded(2);
    window->BtnTX().Click();
    // Station.SetXmit is given no radio number, so the window's radio 2 is made active before it.
    // The caption is empty because the send came from the button and not from a message.
    EXPECT_EQ(host.log, (QStringList{"guard 1", "active 2", "Station.SetXmit 1 ''", "XmitOn 1", "buttons TX",
                                     "focusTx", "guard 0"}));
    EXPECT_EQ(m.CallsOf("p14="), QStringList{"p14=True"});
    m.DeliverPending();
    host.log.clear();
    // Instance 2's stop also resets its digital window.
    window->StopTX();
    // Engine 2 resets its digital window at once in StopTX, before the modem has reported the end.
    EXPECT_EQ(host.log, (QStringList{"buttons RX", "clearTx", "refocus"}));
    host.log.clear();
    m.DeliverPending();
    // The entries before "R 1" are not compared here. From there on "buttons RX" and "clearTx" are
    // missing, unlike with engine 1, because StopTX has already done both.
    const int r = host.log.indexOf("R 1");
    ASSERT_GE(r, 0);
    EXPECT_EQ(host.log.mid(r), (QStringList{"R 1", "F 2", "dots 2 -1", "colour 2", "refocus", "N", "focusActive",
                                            "guard 1", "guard 0"}));
}

TEST_F(MmvariWindowTest, AnAbortUnkeysTheWindowRadioItself) {
    FakeMmvari& m = Loaded(1);
    window->cmbTX_Click(QStringLiteral("CQ"), true);
    EXPECT_TRUE(host.log.contains("refocus"));  // from a button: the entry window keeps the focus
    m.DeliverPending();
    host.log.clear();
    window->AbortTX();
    // An abort goes to the modem as p35=0 and not through the orderly stop, so the end event has
    // to know which of the two it is finishing.
    EXPECT_EQ(m.CallsOf("p35="), QStringList{"p35=0"});
    m.DeliverPending();
    // After an abort the radio of the window is unkeyed directly, and the station's own unkeying
    // is not used.
    EXPECT_TRUE(host.log.contains("radio1.SetXmit 0"));
    EXPECT_FALSE(host.log.contains("Station.SetXmit 0 ''"));
    // The flag must be cleared by the end event; if it stayed set, the next normal end would also
    // take the abort's road.
    EXPECT_FALSE(window->IsAborted);
}

TEST_F(MmvariWindowTest, EndOfACqWithDuelingHandsOverAndKeepsTheSendGuard) {
    FakeMmvari& m = Loaded(1);
    window->cmbTX_Click(QStringLiteral("CQButton"), false);
    m.DeliverPending();
    window->StopTX();
    // The flag is set after StopTX and before the events are delivered, because the end event is
    // the point where the hand-over is decided.
    host.duelingDue = true;
    host.log.clear();
    m.DeliverPending();
    // The log ends with "D" and no "guard 0" follows, so the guard taken just before the unkeying
    // is still held when the hand-over begins.
    EXPECT_EQ(host.log.mid(host.log.size() - 3), (QStringList{"guard 1", "Station.SetXmit 0 ''", "D"}));
    EXPECT_TRUE(window->BtnTX().Pushed()) << "the hand-over leaves the button as it was";
    EXPECT_EQ(window->BtnTX().Caption(), QStringLiteral("TX"));
}

TEST_F(MmvariWindowTest, ReceivedTextReachesBoxZeroOrTheBrowser) {
    FakeMmvari& m = Loaded(1);
    m.Raise22(0, QStringLiteral("CQ DE K1ABC K1ABC"));
    m.Raise22(2, QStringLiteral("TEST"));
    m.Raise22(4, QStringLiteral("beyond the rows"));
    // Channels 0 and 2 go to the boxes of the same number; the text of channel 4 goes to no box.
    EXPECT_EQ(host.box, (QList<QPair<int, QString>>{{0, "CQ DE K1ABC K1ABC"}, {2, "TEST"}}));
    window->HoldRX = true;
    m.Raise22(0, QStringLiteral("held"));
    window->HoldRX = false;
    // Turns multi-channel receive on. From here on the other channels go to the browser through
    // services.processed, while channel 0 keeps its box.
    window->mnuMultiChanRX_Click();
    m.Raise22(3, QStringLiteral("\n"));
    m.Raise22(3, QStringLiteral("A"));
    m.Raise22(3, QString());
    m.Raise22(0, QStringLiteral("main"));
    // A line feed reaches the browser as a space, and an empty text is passed on as it is.
    EXPECT_EQ(services.processed, (QList<QPair<int, QString>>{{3, " "}, {3, "A"}, {3, ""}}));
    EXPECT_EQ(host.box.last(), (QPair<int, QString>{0, "main"}));
    window.reset();

    host.box.clear();
    FakeMmvari& m2 = Loaded(2);
    m2.Raise22(0, QStringLiteral("CQ DE K1ABC K1ABC"));
    m2.Raise22(1, QStringLiteral("X"));
    // Engine 2's boxes start at 5, so its channel 0 writes to box 5 and its channel 1 to box 6.
    EXPECT_EQ(host.box, (QList<QPair<int, QString>>{{5, "CQ DE K1ABC K1ABC"}, {6, "X"}}));
}

TEST_F(MmvariWindowTest, AfcNetAndTxToneFollowTheirSwitchesAndEvents) {
    FakeMmvari& m = Loaded(1);
    window->AFCoff();
    EXPECT_EQ(m.Written(89, 0).toString(), QStringLiteral("False"));
    // The button's colour shows the state: 0 with AFC off and 255 with it on.
    EXPECT_EQ(window->BtnAFC(0).Colour(), 0);
    window->AFCon();
    EXPECT_EQ(window->BtnAFC(0).Colour(), 255);
    // 0 releases the NET button. The 5 used further down leaves the button as it finds it but
    // still writes its state to the modem and to the settings.
    window->NetTriggerswitch(0);
    EXPECT_FALSE(window->BtnNET().Pushed());
    m.ClearCalls();
    window->NetTriggerswitch(5);  // leaves the button, still copies it to the modem
    EXPECT_FALSE(window->BtnNET().Pushed());
    EXPECT_EQ(m.calls, QStringList{"p8=False"});
    EXPECT_EQ(GetSetting(QStringLiteral("PSKNetState1"), true), QStringLiteral("False"));
    // This is the opposite direction: the modem reports NET, and the button follows it. Event 18
    // does the same for the transmit tone and its list.
    m.Raise20(1);
    EXPECT_TRUE(window->BtnNET().Pushed());
    m.Raise18(1750);
    EXPECT_EQ(window->CBTX().currentText(), QStringLiteral("1750"));
    m.ClearCalls();
    window->BtnAFC(0).Click();  // pushed → released
    // AFCon left the button pushed, so one click releases it. The single call also shows that the
    // change is not written twice.
    EXPECT_EQ(m.calls, QStringList{"p89(0)=False"});
}

TEST_F(MmvariWindowTest, KeysGoToTheEntryWindowAndUnloadSavesTheWindow) {
    Loaded(1);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(host.keysForwarded, 1);
    window->mnuMultiChanRX_Click();
    ASSERT_TRUE(window->IsBrowserLoaded());
    window->Unload();
    EXPECT_FALSE(window->IsBrowserLoaded());
    // Unloading the window closes the browser but keeps the stored choice True. A browser closed
    // by the operator stores False instead.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKUseMultiRX"), false), QStringLiteral("True"));
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

}  // namespace

// ---------------------------------------------------------------- modes, tuning and align

TEST(MmvariModes, TheEnginesModeIndexAndSpeedGiveTheDigitalModeCode) {
    struct Case {
        int index;
        const char* speed;
        int code;
    };
    // For indices 3 and 4 the code rises with the speed, from 2 at 31.25 to 5 at 250; indices 9
    // and 10 run from 6 to 9 in the same way. An index outside the list, such as 11 or -1, gives
    // 0.
    const Case cases[] = {{0, "31.25", 11}, {1, "31.25", 10}, {2, "250", 10},  {3, "31.25", 2},  {4, "62.5", 3},
                          {3, "125", 4},    {4, "250", 5},    {5, "45.45", 1}, {6, "200", 1},    {7, "15.625", 22},
                          {8, "31.25", 22}, {9, "31.25", 6},  {10, "62.5", 7}, {9, "125", 8},    {10, "250", 9},
                          {11, "31.25", 0}, {-1, "31.25", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PskEngineWindow::ModeCodeForModeIndex(c.index, QLatin1String(c.speed)), c.code)
            << "index " << c.index << " speed " << c.speed;

    // Event 15 on a speed change; the engine names QPSK in lower case.
    struct SpeedCase {
        const char* mode;
        const char* speed;
        int code;
    };
    // The last argument of ModeCodeForSpeed, 99 here, is what comes back for a mode whose code
    // does not depend on the speed, such as rtty-U and GMSK. A speed change then leaves their code
    // alone.
    const SpeedCase speeds[] = {{"BPSK", "125", 4},    {"bpsk", "62.5", 3},  {"BPSK", "31.25", 2}, {"qpsk-L", "125", 8},
                                {"qpsk-U", "62.5", 7}, {"QPSK-L", "31.25", 6}, {"qpsk-U", "250", 9}, {"rtty-U", "45.45", 99},
                                {"GMSK", "125", 99}};
    for (const SpeedCase& c : speeds)
        EXPECT_EQ(PskEngineWindow::ModeCodeForSpeed(QLatin1String(c.mode), QLatin1String(c.speed), 99), c.code)
            << c.mode << " " << c.speed;
}

TEST(MmvariModes, EachModeNameHasItsSpeedListAndAnUnknownNameNone) {
    const QStringList psk = {"31.25", "62.5", "125", "250"};
    const QStringList rtty = {"45.45", "50", "56", "75", "100", "110", "150", "200"};
    const QStringList mfsk = {"15.625", "31.25"};
    const QList<QPair<QString, QStringList>> cases = {
        {"GMSK", psk},  {"FSK", psk},   {"FSK-W", psk},  {"BPSK", psk},   {"bpsk", psk},   {"qpsk-L", psk},
        {"qpsk-U", psk}, {"rtty-L", rtty}, {"rtty-U", rtty}, {"mfsk-L", mfsk}, {"mfsk-U", mfsk}};
    // The list is formatted with the default locale, so the locale is fixed first; otherwise the
    // result would depend on the machine.
    QLocale::setDefault(QLocale::c());
    for (const auto& [name, list] : cases) EXPECT_EQ(PskEngineWindow::SpeedList(name), list) << name.toStdString();
    // Starts as true, so that the false checked below must have been written by SpeedList.
    bool known = true;
    EXPECT_TRUE(PskEngineWindow::SpeedList(QStringLiteral("Olivia"), &known).isEmpty());
    EXPECT_FALSE(known);
    // The fractions are written with the locale's decimal mark.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(PskEngineWindow::SpeedList(QStringLiteral("rtty-U")).first(), QStringLiteral("45,45"));
    // The default locale holds for the whole process, so it is set back for the tests that run
    // later.
    QLocale::setDefault(QLocale::c());
}

TEST(MmvariModes, TheDialFrequencyTextBecomesWholeHz) {
    // The cases vary the number of decimals, because a shorter fraction must not shift the digits:
    // 14070.2 gives 14070200, just as 14070.25 gives 14070250.
    const QList<QPair<double, qint64>> cases = {{14070.25, 14070250}, {7035.125, 7035125}, {14070, 14070000},
                                                {3500, 3500000},      {7035.1, 7035100},   {14070.2, 14070200},
                                                {0, 0}};
    for (const auto& [kHz, hz] : cases) EXPECT_EQ(PskEngineWindow::DialFrequencyHz(kHz), hz) << kHz;
    // From 100 MHz up the text's length rule would drop a digit; the Hz stay whole and right.
    const QList<QPair<double, qint64>> vhf = {{144174.5, 144174500},   {144070.25, 144070250}, {432100, 432100000},
                                              {1296200.125, 1296200125}, {50313.5, 50313500}};
    for (const auto& [kHz, hz] : vhf) EXPECT_EQ(PskEngineWindow::DialFrequencyHz(kHz), hz) << kHz;
    // The group is the sign with which a tone is added to the dial: 1 above it, -1 below it and 0
    // for neither. The -R ending does not always mean the same side: RTTY-R is 1, but PSK-R is -1.
    const QList<QPair<QString, int>> groups = {{"USB", 1},   {"RTTY-R", 1}, {"PSK", 1},  {"AFSK-R", 1}, {"CW-R", 1},
                                               {"LSB", -1},  {"RTTY", -1},  {"PSK-R", -1}, {"AFSK", -1}, {"CW", -1},
                                               {"FM", 0},    {"AM", 0}};
    for (const auto& [mode, group] : groups) EXPECT_EQ(PskEngineWindow::RadioModeGroup(mode), group) << mode.toStdString();
}

TEST_F(MmvariWindowTest, ChoosingAModeWritesItWithItsSpeedListAndEvent21SetsTheCodeAndButtons) {
    QLocale::setDefault(QLocale::c());
    FakeMmvari& modem = Loaded(1);
    // rtty-U with AFSK keying: code 1, the SHIFT menu, and NET left alone.
    window->ModeSelect(0).setCurrentIndex(6);
    window->ModeSelect_Click(0);
    EXPECT_EQ(modem.Written(81, 0).toString(), QStringLiteral("rtty-U"));
    EXPECT_EQ(window->Speed(0).count(), 8);
    // A newly chosen mode starts at the first speed of its list here, and for RTTY that is 45.45.
    EXPECT_EQ(modem.Written(82, 0).toDouble(), 45.45);
    modem.ClearCalls();
    // The test emits the modem's event itself, since the mode code and the menus are set by the
    // handler of this event.
    emit modem.ModeChanged(0, 6, QStringLiteral("rtty-U"));
    EXPECT_EQ(host.modeCode, 1);
    EXPECT_TRUE(host.log.contains(QStringLiteral("buttons SoundcardPSK")));
    EXPECT_TRUE(window->IsShiftMenuShown);
    EXPECT_TRUE(window->IsDemodulatorMenuShown);
    EXPECT_TRUE(modem.CallsOf(QStringLiteral("p8=")).isEmpty()) << modem.calls.join(' ').toStdString();
    EXPECT_EQ(GetSetting(QStringLiteral("DigitalMode"), 0), QStringLiteral("1"));

    // BPSK at 125: code 4, menus hidden; then the speed event follows a speed change.
    window->ModeSelect(0).setCurrentIndex(3);
    window->ModeSelect_Click(0);
    // Entry 2 of the PSK speeds is 125, and with BPSK that makes code 4.
    window->Speed(0).setCurrentIndex(2);
    window->Speed_Click(0);
    EXPECT_EQ(modem.Written(82, 0).toDouble(), 125.0);
    emit modem.ModeChanged(0, 3, QStringLiteral("BPSK"));
    EXPECT_EQ(host.modeCode, 4);
    EXPECT_FALSE(window->IsShiftMenuShown);
    EXPECT_FALSE(window->IsDemodulatorMenuShown);
    window->Speed(0).setCurrentIndex(1);
    // The event carries the channel and no speed, so the handler has to look the speed up: entry 1
    // is 62.5, which gives code 3.
    emit modem.SpeedChanged(0);
    EXPECT_EQ(host.modeCode, 3);
    // GMSK shows SHIFT; a mode event for another channel changes nothing.
    emit modem.ModeChanged(0, 0, QStringLiteral("GMSK"));
    EXPECT_EQ(host.modeCode, 11);
    EXPECT_TRUE(window->IsShiftMenuShown);
    // The digital mode code belongs to channel 0, so code 11 must survive a mode event of channel
    // 1.
    emit modem.ModeChanged(1, 5, QStringLiteral("rtty-L"));
    EXPECT_EQ(host.modeCode, 11);
}

TEST_F(MmvariWindowTest, RttyWithFskKeyingOnAnExternalPortDisablesTheSpeedList) {
    host.keyingType = QStringLiteral("FSK");
    Seed(QStringLiteral("MMVARI1FSKPortType"), QStringLiteral("EXTFSK"));
    FakeMmvari& modem = Loaded(1);
    // Here the lock on the speed list comes from a mode event while the window is open; the FSK
    // load test gets it from the stored mode.
    emit modem.ModeChanged(0, 5, QStringLiteral("rtty-L"));
    EXPECT_EQ(host.modeCode, 1);
    EXPECT_FALSE(window->Speed(0).isEnabled());
    EXPECT_FALSE(window->BtnNET().Enabled()) << "FSK RTTY has no NET";
}

TEST_F(MmvariWindowTest, TheRxToneEventFillsTheToneListsUnlessHeld) {
    host.channelCount = 2;
    FakeMmvari& modem = Loaded(1);
    // SetProperty takes the value first and then the index: channel 1 gets a gain of 12, shown
    // below as "12 dB".
    modem.SetProperty(87, 12, 1);
    modem.Raise19(0, 1620);
    EXPECT_EQ(window->CBRX().currentText(), QStringLiteral("1620"));
    modem.Raise19(1, 1777);
    EXPECT_EQ(window->AFreq(1).text(), QStringLiteral("1777"));
    EXPECT_EQ(window->Gain(1).text(), QStringLiteral("12 dB"));
    // With HoldRX set, the event's 900 must not replace the 1620 in the list.
    window->HoldRX = true;
    modem.Raise19(0, 900);
    EXPECT_EQ(window->CBRX().currentText(), QStringLiteral("1620"));
}

TEST_F(MmvariWindowTest, ThePeriodicUpdateSetsTheOffsetAndTheCaptionFrequency) {
    host.radio1->SetMode(QStringLiteral("USB"));
    host.radio1->frequency = 14070.0;
    FakeMmvari& modem = Loaded(1);
    modem.SetRxCarrier(0, 1500);
    modem.SetChannelMode(0, QStringLiteral("BPSK"));
    host.modeCode = 2;
    host.radio1->SetDigiOffset(2.0);
    emit modem.PeriodicUpdate(0, 0);
    EXPECT_EQ(host.radio1->DigiOffset(), 0.0) << "without auto offset a positive offset goes";
    // In USB the tone is added to the dial: 14070.0 + 1500 / 1000 = 14071.5.
    EXPECT_DOUBLE_EQ(host.captionFrequency, 14071.5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mode = BPSK DI1 14071.50 Center Frequency"));

    // RTTY in the lower group: the mark is half a shift from the tone.
    host.radio1->SetMode(QStringLiteral("LSB"));
    host.modeCode = 1;
    modem.SetRttyShift(0, 170);
    modem.SetRxCarrier(0, 2210);
    emit modem.PeriodicUpdate(0, 0);
    // In the lower group half the shift comes off the tone before it is subtracted from the dial:
    // 2210 - 170 / 2 = 2125 Hz, or 2.125 kHz.
    EXPECT_NEAR(host.captionFrequency, 14070.0 - 2.125, 1e-9);
    EXPECT_TRUE(window->windowTitle().endsWith(QLatin1String(" Mark Frequency")));

    // Auto offset: the radio's offset follows the tone and the caption is the radio's.
    host.autoOffset = true;
    emit modem.PeriodicUpdate(0, 0);
    EXPECT_NEAR(host.radio1->DigiOffset(), -2.125, 1e-9);
    EXPECT_DOUBLE_EQ(host.captionFrequency, 14070.0);
    host.radio1->SetMode(QStringLiteral("USB"));
    emit modem.PeriodicUpdate(0, 0);
    // In the upper group half the shift is added instead: 2210 + 85 = 2295 Hz, and the offset is
    // positive.
    EXPECT_NEAR(host.radio1->DigiOffset(), 2.295, 1e-9);
}

TEST_F(MmvariWindowTest, AlignRetunesTheRadioOntoTheToneAndMovesTheOtherChannels) {
    struct Case {
        const char* radioMode;
        bool selfSpot;
        const char* retune;  // empty: none
        int moved;           // Hz the channels 1-3 move
    };
    // Channel 0 sits at 1650, which is 150 Hz above the align tone of 1500. USB therefore raises
    // the dial by 0.150 and LSB lowers it by the same amount. FM belongs to neither sideband group
    // and is not retuned.
    const Case cases[] = {{"USB", false, "radio1.SetFrequency 14070.150 1001", -150},
                          {"LSB", true, "radio1.SetFrequency 14069.850 1001", -150},
                          {"FM", true, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radioMode);
        host.channelCount = 4;
        host.modeCode = 2;
        host.radio1->SetMode(QLatin1String(c.radioMode));
        host.radio1->frequency = 14070.0;
        host.selfSpot = c.selfSpot;
        // Cleared so that the last check sees this case's writes alone. The pair of writes is
        // expected for FM too, although nothing is retuned there.
        host.selfSpotWrites.clear();
        FakeMmvari& modem = Loaded(1);
        const int before[4] = {1650, 1700, 1900, 2100};
        for (int ch = 0; ch < 4; ++ch) modem.SetRxCarrier(ch, before[ch]);
        window->Alignbtn().SetPushed(true);
        window->Alignbtn().Click();
        const QStringList retunes = host.log.filter(QStringLiteral("SetFrequency"));
        if (*c.retune) {
            EXPECT_EQ(retunes, QStringList{QLatin1String(c.retune)});
            EXPECT_EQ(modem.RxCarrier(0), 1500);
            EXPECT_EQ(modem.Written(2).toInt(), 1500);
            EXPECT_EQ(host.log.filter(QStringLiteral("spotLocal")).size(), 1);
        } else {
            EXPECT_TRUE(retunes.isEmpty());
            EXPECT_EQ(modem.RxCarrier(0), 1650);
        }
        // The other channels move with channel 0 so that they stay on their signals after the
        // retune: 1700 becomes 1550.
        for (int ch = 1; ch < 4; ++ch) EXPECT_EQ(modem.RxCarrier(ch), before[ch] + c.moved) << ch;
        EXPECT_FALSE(window->Alignbtn().Pushed());
        // Off during the retune, then the value it had.
        EXPECT_EQ(host.selfSpotWrites, (QList<bool>{false, c.selfSpot}));
    }
}

TEST_F(MmvariWindowTest, TheUpdateFreqTickGivesTheViewTheDialInHzAndTheSideband) {
    host.radio1->SetMode(QStringLiteral("LSB"));
    Loaded(1);
    window->UpdateFreq_Tick();
    // Property 2 of the view is true for the lower sideband and property 1 takes the dial in Hz;
    // the tick refreshes both from the radio.
    EXPECT_TRUE(window->View().Property(2).toBool());
    host.radio1->SetMode(QStringLiteral("USB"));
    window->UpdateFreq_Tick();
    EXPECT_FALSE(window->View().Property(2).toBool());
    EXPECT_EQ(window->View().Property(1).toLongLong(), window->DialFreqHz);
}

// ---------------------------------------------------------------- spectrum, filters and multi-channel receive

TEST(MmvariSpectrum, SpanItemsCentreOnTheAlignToneAndSlotsSpreadTheChannels) {
    struct Case {
        int item, align, left, right;
    };
    // Items 0 to 4 reach 125, 250, 500, 1000 and 1500 Hz to each side of the align tone. The right
    // edge stops at 3000: 2900 + 250 would be 3150. Item 5 ignores the tone and takes the two
    // custom edges, 300 and 2400.
    const Case cases[] = {{0, 1500, 1375, 1625}, {1, 2900, 2650, 3000}, {2, 1500, 1000, 2000},
                          {3, 1500, 500, 2500},  {4, 1500, 0, 3000},    {5, 1500, 300, 2400}};
    for (const Case& c : cases) {
        const auto edges = PskEngineWindow::SpanEdges(c.item, c.align, 300, 2400);
        EXPECT_EQ(edges.first, c.left) << c.item;
        EXPECT_EQ(edges.second, c.right) << c.item;
    }
    int spacing = 0;
    // The range is divided evenly: (2700 - 250) / 10 = 245 Hz a slot. The first centre is 250 +
    // 122.5, cut to 372, and slot 1 runs from 495 to 740.
    const auto found = PskEngineWindow::MultiRXSlots(250, 2700, 10, &spacing);
    EXPECT_EQ(spacing, 245);
    ASSERT_EQ(found.size(), 10);
    EXPECT_EQ(found.at(0).centre, 372);
    EXPECT_EQ(found.at(1).centre, 617);
    EXPECT_EQ(found.at(1).low, 495);
    EXPECT_EQ(found.at(1).high, 740);

    // The tone is added to the dial or subtracted from it by the sign of the group, and the sum is
    // shown in MHz. With group 0 the tone itself is shown.
    EXPECT_EQ(PskEngineWindow::MultiRXFrequencyText(14070000, 1250, 1), QStringLiteral("14.071250"));
    EXPECT_EQ(PskEngineWindow::MultiRXFrequencyText(7035000, 1000, -1), QStringLiteral("7.034000"));
    EXPECT_EQ(PskEngineWindow::MultiRXFrequencyText(14070000, 1250, 0), QStringLiteral("1250"));
    EXPECT_EQ(PskEngineWindow::MultiRXFrequencyText(144174000, 1000, 1), QStringLiteral("144.175000"));
}

TEST_F(MmvariWindowTest, BandPassPresetsAndADragCallTheFilterWithTheirEdges) {
    FakeMmvari& modem = Loaded(1);
    modem.SetProperty(101, 1500, 0);
    window->mnuBPFOnOff_Click();
    ASSERT_TRUE(window->IsBPFOn);
    // The presets are centred on 1500 and reach 500, 250, 125 and 50 Hz to each side, so a higher
    // item is a narrower filter.
    const QList<QPair<int, QString>> presets = {{1, "m77(2,388,1000,2000,80)"}, {2, "m77(2,388,1250,1750,80)"},
                                                {3, "m77(2,388,1375,1625,80)"}, {4, "m77(2,388,1450,1550,80)"}};
    for (const auto& [item, call] : presets) {
        modem.ClearCalls();
        window->mnuBPF_Click(item);
        ASSERT_EQ(modem.CallsOf(QStringLiteral("m77(")).size(), 1);
        EXPECT_EQ(modem.CallsOf(QStringLiteral("m77(")).first().remove(' '), call);
        EXPECT_EQ(GetSetting(QStringLiteral("MMVARInBPF"), 0), QString::number(item));
    }
    // A drag over more than 50 Hz right of the scale sets the custom filter; a press on the
    // scale only shows the cursor.
    modem.ClearCalls();
    // The arguments are the frequency in Hz and the position in pixels. Position 100 is to the
    // right of the scale, while the press at 10 further down lands on it.
    window->XMMVView_ButtonDown(1200, 100);
    window->XMMVView_Moved(1230, 120);
    // 1200 to 1230 is a move of 30 Hz, which does not yet count as a drag.
    EXPECT_FALSE(window->XmviewDragging);
    window->XMMVView_Moved(1800, 300);
    window->XMMVView_ButtonUp(1800, 300);
    EXPECT_EQ(modem.CallsOf(QStringLiteral("m77(")).join(' ').remove(' '), QStringLiteral("m77(2,402,1200,1800,80)"));
    // 5 is the custom filter, after the four presets. Its edges are saved under their own keys.
    EXPECT_EQ(window->BPFIndex, 5);
    EXPECT_EQ(GetSetting(QStringLiteral("BPFStartFreq1"), 0), QStringLiteral("1200"));
    EXPECT_EQ(GetSetting(QStringLiteral("BPFEndFreq1"), 0), QStringLiteral("1800"));
    EXPECT_TRUE(modem.CallsOf(QStringLiteral("p83(0)")).isEmpty()) << "the drag does not tune";
    window->XMMVView_ButtonDown(900, 10);
    EXPECT_TRUE(window->View().Property(15).toBool());
    // A plain click tunes channel 0; switching off removes the filter.
    window->XMMVView_ButtonUp(1420, 200);
    EXPECT_EQ(modem.RxCarrier(0), 1420);
    modem.ClearCalls();
    window->mnuBPFOnOff_Click();
    EXPECT_EQ(modem.CallsOf(QStringLiteral("m72")).size(), 1);
    EXPECT_EQ(GetSetting(QStringLiteral("MMVARInBPF"), 0), QStringLiteral("0"));
}

TEST_F(MmvariWindowTest, ABrowserChannelCarriedToItsSlotEdgeReturnsToTheCentre) {
    FakeMmvari& modem = Loaded(1);
    // Multi-channel receive is set up by hand here, with the slots passed in directly, so the tone
    // event can be tested without opening the browser.
    window->UseMultiRX = true;
    window->TotalMultiRxChannels = 10;
    window->ChannelSlots = PskEngineWindow::MultiRXSlots(250, 2700, 10);
    // Channel 2 uses the second slot, 495 to 740 with its centre at 617. A tone inside, such as
    // 600, is left alone; a tone on either edge or beyond it goes back to the centre.
    const QList<QPair<int, int>> cases = {{600, 600}, {740, 617}, {495, 617}, {800, 617}};
    for (const auto& [tone, after] : cases) {
        modem.SetRxCarrier(2, tone);
        modem.Raise19(2, tone);
        EXPECT_EQ(modem.RxCarrier(2), after) << tone;
    }
    // The browser closed by the operator ends multi-channel receive at the next tick.
    window->MultiRXFormLoaded = true;
    host.browserLoaded = false;
    window->UpdateFreq_Tick();
    EXPECT_FALSE(window->UseMultiRX);
    EXPECT_EQ(modem.Written(84, 10).toString(), QStringLiteral("False"));
    // The default "x" would show up if the key had not been written.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKUseMultiRX"), QStringLiteral("x")), QStringLiteral("False"));
}

TEST_F(MmvariWindowTest, ARightClickDeletesANotchOrOpensThePopupWhoseItemsTuneAtTheClick) {
    host.channelCount = 4;
    FakeMmvari& modem = Loaded(1);
    // Property 22 names the notch at the click, counted from 1, with 0 for none; m75 counts from
    // 0, so 3 deletes notch 2. The return value tells whether the popup is to open.
    window->View().SetProperty(22, 3);
    EXPECT_FALSE(window->XMMVView_RightClick(1234));
    EXPECT_EQ(modem.CallsOf(QStringLiteral("m75(")).join(' ').remove(' '), QStringLiteral("m75(2)"));
    window->View().SetProperty(22, 0);
    modem.ClearCalls();
    EXPECT_TRUE(window->XMMVView_RightClick(1234));
    EXPECT_EQ(window->View().Property(12).toInt(), 0);
    EXPECT_FALSE(window->IsDeleteAllNotchesEnabled());
    window->mnuSetNotch_Click();
    window->mnuTXCarrierHere_Click();
    window->mnuRXFreqHere_Click(2);
    window->mnuDeleteAllNotches_Click();
    // The menu items are given no frequency and use the 1234 kept from the right click. The -1
    // passed to m75 stands for all notches.
    EXPECT_EQ(modem.calls.join(' ').remove(' '), QStringLiteral("m74(1234)p2=1234p83(2)=1234m75(-1)"));
}

TEST_F(MmvariWindowTest, ASwapButtonExchangesChannelZeroWithItsChannel) {
    host.channelCount = 4;
    FakeMmvari& modem = Loaded(1);
    modem.SetRxCarrier(0, 1500);
    modem.SetRxCarrier(2, 1900);
    modem.SetChannelMode(0, QStringLiteral("BPSK"));
    modem.SetChannelMode(2, QStringLiteral("rtty-L"));
    // The two AFC buttons start in different states; with equal ones a missing exchange would go
    // unseen.
    window->BtnAFC(0).SetPushed(true);
    window->BtnAFC(2).SetPushed(false);
    // The button's number is one less than its channel: Swap1 exchanges channels 0 and 2.
    auto* swap = window->findChild<XMMVBtn*>(QStringLiteral("Swap1"));
    ASSERT_NE(swap, nullptr);
    swap->Click();
    EXPECT_EQ(modem.RxCarrier(0), 1900);
    EXPECT_EQ(modem.RxCarrier(2), 1500);
    EXPECT_EQ(modem.ChannelMode(0), QStringLiteral("rtty-L"));
    EXPECT_EQ(modem.ChannelMode(2), QStringLiteral("BPSK"));
    EXPECT_FALSE(window->BtnAFC(0).Pushed());
    EXPECT_TRUE(window->BtnAFC(2).Pushed());
    EXPECT_FALSE(swap->Pushed());
    EXPECT_TRUE(host.log.contains(QStringLiteral("swap boxes 0 2")));
    window.reset();
    Loaded(2);
    // Engine 2's swap numbers start at 5: 7 is its third button and so stands for channel 3. With
    // its boxes also starting at 5, the exchange is between boxes 5 and 8.
    window->Swap_Click(7);
    window->Swap_Click(9);  // another index only releases its button
    EXPECT_EQ(host.log.filter(QStringLiteral("swap boxes")), QStringList{"swap boxes 5 8"});
}
