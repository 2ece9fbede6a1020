// Multi-channel receive of the MMVARI engine window with its browser, offscreen against the fake
// modem: the channel lines and their geometry, the slots the sub-channels get, the frequency
// texts, clicks outside and in DXpedition mode, the hover word, the setting prompts, closing, and
// the clock calibration's waterfall feed.

#include <gtest/gtest.h>

#include <QApplication>

#include <QMouseEvent>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "core/errors.h"
#include "core/globals.h"
#include "core/window_persistence.h"
#include "digital/engines/engine_windows.h"
#include "digital/engines/mmvari_rx_browser.h"
#include "tests/digital_engines/mmvari_test_support.h"

using namespace MmvariTestSupport;

namespace {

// Runs the multi-channel browser against a fake modem, with no real window or hardware. A test
// seeds its settings first, loads the engine window, opens the browser through the window's own
// menu handler and then acts from one of two ends: it raises modem events by number, or it clicks,
// moves and triggers menu items. Results are read back from the properties and calls the fake
// recorded, the stored settings, the widgets, and the service log of calls taken and restarts.
// Window, modem, host and services come from the base fixture and are shared by the helpers here.
// Seeding has to precede loading, because the stored choices take effect while the windows open.
class MmvariBrowserTest : public MmvariWindowTest {
protected:
    void SetUp() override {
        MmvariWindowTest::SetUp();
        // Mode 2 stands for "not RTTY" in these tests; the tone reversal test switches to 1 for
        // RTTY. Both globals outlive a test, so TearDown puts them back.
        gDigitalMode1 = 2;
        gSO2V = false;
    }
    void TearDown() override {
        gDigitalMode1 = 0;
        gSO2V = false;
        MmvariWindowTest::TearDown();
    }
    // Engine window nr loaded with one channel and its browser open.
    MMVARIRXBrowser& Opened(int nr = 1) {
        // Set before loading, since the window is loaded with this channel count.
        host.channelCount = 1;
        Loaded(nr);
        window->mnuMultiChanRX_Click();
        EXPECT_NE(window->Browser(), nullptr);
        return *window->Browser();
    }
    // Fetch the modem after the window is loaded, and again after a reload, because the reference
    // belongs to one particular fake.
    FakeMmvari& Modem(int nr = 1) { return *engines.Last(nr); }
};

TEST_F(MmvariBrowserTest, TwentyFourChannelsMakeTheFrameAndWindowAndTheWindowSnapsBack) {
    // Without this seed the browser opens with 10 channels.
    Seed(QStringLiteral("PSKMultiRXNumofChannels"), 24);
    MMVARIRXBrowser& b = Opened();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("MMVARI Multi-RX Browser-1"));
    EXPECT_EQ(b.NumberofChannels, 24);
    // The lines are 300 twips apart, so 24 of them give 24 x 300 = 7200, plus 4 for the frame. The
    // window adds 890 around it: 7204 + 890 = 8094.
    EXPECT_EQ(b.FrameHeightTwips(), 7204);
    EXPECT_EQ(b.WindowHeightTwips(), 8094);
    EXPECT_EQ(b.height(), SharedCode::TwipsToPixels(8094));
    EXPECT_EQ(b.LineTopTwips(1), 1);
    // Line n starts at 1 + (n - 1) x 300, which gives 301 for the second.
    EXPECT_EQ(b.LineTopTwips(2), 301);
    EXPECT_EQ(b.ChannelNumber(24)->text(), QStringLiteral("24"));
    // The height follows from the channel count, so a resize that changes it is undone. Width
    // stays free, as the next resize shows.
    b.resize(b.width(), b.height() + 100);
    EXPECT_EQ(b.height(), SharedCode::TwipsToPixels(8094));
    const int textWidth = b.rtfRX(5)->width(), callLeft = b.Callsign(5)->x();
    b.resize(b.width() - 40, b.height());
    // The text box absorbs the whole change in width; the callsign box keeps its place relative to
    // the right edge and so moves left by the same 40 pixels.
    EXPECT_EQ(b.rtfRX(5)->width(), textWidth - 40);
    EXPECT_EQ(b.Callsign(5)->x(), callLeft - 40);
}

TEST_F(MmvariBrowserTest, SwitchingOnSpreadsTheChannelsOverTheSearchBandAndClosingSwitchesOff) {
    MMVARIRXBrowser& b = Opened();
    FakeMmvari& m = Modem();
    EXPECT_TRUE(window->UseMultiRX);
    EXPECT_EQ(window->MultiRXMenuCaption, QStringLiteral("Close MultiRX Browser"));
    // The default passed here is the opposite of the expected value, so the check passes only if
    // the setting was really stored.
    EXPECT_EQ(GetSetting(QStringLiteral("PSKUseMultiRX"), false), QStringLiteral("True"));
    EXPECT_EQ(b.NumberofChannels, 10);
    EXPECT_EQ(window->ChannelSpacing, 245);
    // Neighbouring channels lie one spacing apart: 372 + 245 = 617.
    EXPECT_EQ(m.RxCarrier(1), 372);
    EXPECT_EQ(m.RxCarrier(2), 617);
    // Channel 10 is the last one in use with the default count, so 10 is on and 11 stays off.
    EXPECT_EQ(m.Written(84, 10).toString(), QStringLiteral("True"));
    EXPECT_EQ(m.Written(84, 11).toString(), QStringLiteral("False"));
    EXPECT_EQ(m.Written(85, 3).toInt(), 200);
    EXPECT_EQ(m.Written(89, 3).toString(), QStringLiteral("True"));
    EXPECT_EQ(m.Written(29).toInt(), 250);
    EXPECT_EQ(m.Written(30).toInt(), 12);
    // While the browser is open AFC is held on: the button is pushed and disabled, so the operator
    // cannot release it. Closing enables it again.
    EXPECT_TRUE(window->BtnAFC(0).Pushed());
    EXPECT_FALSE(window->BtnAFC(0).Enabled());

    // The operator closes the browser: multi-channel receive ends in the engine window.
    b.close();
    // The browser's own close must reach the engine window, otherwise the window would go on in
    // multi-channel mode without a browser.
    EXPECT_FALSE(window->UseMultiRX);
    EXPECT_FALSE(window->IsBrowserLoaded());
    EXPECT_EQ(window->MultiRXMenuCaption, QStringLiteral("Open MultiRX Browser"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKUseMultiRX"), true), QStringLiteral("False"));
    EXPECT_EQ(m.Written(84, 10).toString(), QStringLiteral("False"));
    // The AFC width goes from the 250 used for multi-channel receive to 50 for the single channel.
    EXPECT_EQ(m.Written(29).toInt(), 50);
    EXPECT_TRUE(window->BtnAFC(0).Enabled());

    // A stored choice opens the browser with the engine window.
    window.reset();
    // Seeded after the old window is gone, so nothing that window does while closing can overwrite
    // the value.
    Seed(QStringLiteral("PSKUseMultiRX"), true);
    Loaded(1);
    EXPECT_TRUE(window->IsBrowserLoaded());
}

TEST_F(MmvariBrowserTest, AChannelsToneShowsAsItsDialFrequencyInTheBrowser) {
    MMVARIRXBrowser& b = Opened();
    host.radio1->frequency = 14070.0;
    // With the dial at 14070000 Hz and a 600 Hz tone, USB adds (14070600, shown as 14.070600) and
    // LSB subtracts (14069400). FM, or the audio-only choice, shows the bare tone.
    window->DialFreqHz = 14070000;
    struct Case {
        const char* mode;
        bool audioOnly;
        const char* text;
    };
    const Case cases[] = {{"USB", false, "14.070600"}, {"LSB", false, "14.069400"}, {"FM", false, "600"},
                          {"USB", true, "600"}};
    for (const Case& c : cases) {
        host.radio1->SetMode(QLatin1String(c.mode));
        window->IsShowAudioFreqOnly = c.audioOnly;
        // The fake's carrier and the event carry the same 600, so the expected text does not
        // depend on which of the two is read.
        Modem().SetRxCarrier(2, 600);
        Modem().Raise19(2, 600);
        EXPECT_EQ(b.ChannelFrequency(2)->toPlainText(), QLatin1String(c.text)) << c.mode;
    }
    EXPECT_EQ(b.ChannelFrequency(2)->textColor(), QColor(0, 0, 255));
}

TEST_F(MmvariBrowserTest, AClickOutsideDxpeditionModeRetunesAndHighlightsOnly) {
    MMVARIRXBrowser& b = Opened();
    FakeMmvari& m = Modem();
    m.Raise22(3, QStringLiteral("CQ DE K1ABC"));
    EXPECT_EQ(b.rtfRX(3)->toPlainText(), QStringLiteral("CQ DE K1ABC"));
    QTest::mouseClick(b.rtfRX(3)->viewport(), Qt::LeftButton);
    // Channel 0 is the main receive channel; a click outside DXpedition mode moves it to the tone
    // of the clicked channel.
    EXPECT_EQ(m.RxCarrier(0), m.RxCarrier(3));
    EXPECT_EQ(b.LabelBackColour(3), b.HighlightColor);
    EXPECT_EQ(b.LineBoxColour(3), b.HighlightColor);
    EXPECT_EQ(b.LabelBackColour(4), b.ButtonFaceColour());
    EXPECT_TRUE(services.log.isEmpty()) << "no call is taken";
    // Clearing removes the highlight along with the text.
    b.mnuClear_Click();
    EXPECT_TRUE(b.rtfRX(3)->toPlainText().isEmpty());
    EXPECT_EQ(b.LabelBackColour(3), b.ButtonFaceColour());
}

TEST_F(MmvariBrowserTest, InDxpeditionModeARedLabelReversesTheRttyTonesOfItsChannel) {
    MMVARIRXBrowser& b = Opened();
    FakeMmvari& m = Modem();
    b.mnuDxpeditionMode_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXDxpeditionMode"), false), QStringLiteral("True"));
    m.SetChannelMode(3, QStringLiteral("rtty-U"));
    // In a mode other than RTTY the click must not turn the label red, even though the channel
    // itself is set to rtty-U.
    gDigitalMode1 = 2;
    b.ChannelNumber_Click(3);
    EXPECT_EQ(b.LabelBackColour(3), b.ButtonFaceColour()) << "only in RTTY";
    gDigitalMode1 = 1;
    // Kept to prove that neither the reversal nor the frequency box moves the main channel, unlike
    // the plain click in the test above.
    const int tone0 = m.RxCarrier(0);
    QTest::mouseClick(b.ChannelNumber(3), Qt::LeftButton);
    EXPECT_EQ(b.LabelBackColour(3), MMVARIRXBrowser::kRed);
    EXPECT_EQ(m.ChannelMode(3), QStringLiteral("rtty-L"));
    EXPECT_EQ(m.RxCarrier(0), tone0) << "no retune";
    b.ChannelFrequency_Click(5);
    EXPECT_EQ(b.LabelBackColour(3), MMVARIRXBrowser::kRed) << "highlighting keeps the red";
    EXPECT_EQ(m.RxCarrier(0), tone0) << "the frequency box only highlights";
    // A second click on the red label undoes the reversal, so the colour and the channel's
    // sideband change together.
    b.ChannelNumber_Click(3);
    EXPECT_EQ(b.LabelBackColour(3), b.ButtonFaceColour());
    EXPECT_EQ(m.ChannelMode(3), QStringLiteral("rtty-U"));
}

TEST_F(MmvariBrowserTest, InDxpeditionModeACallGoesToTheEntryWindowOfTheRadioAndTheTextToTheDigitalWindow) {
    Seed(QStringLiteral("DigitalSendSpaceonCallClick"), true);
    Seed(QStringLiteral("PSKMultiRXDxpeditionMode"), true);
    MMVARIRXBrowser& b = Opened();
    ASSERT_TRUE(b.IsDxpeditionMode());
    FakeMmvari& m = Modem();
    // The text is 20 + 23 + 60 = 103 characters long. Only the last 80 are replayed, which drops
    // the x's and the first "CQ " and keeps both copies of the call.
    const QString text = QString(20, QLatin1Char('x')) + QStringLiteral("CQ CQ DE DL1XYZ DL1XYZ ") + QString(60, QLatin1Char('y'));
    m.Raise22(2, text);
    b.Callsign(2)->setPlainText(QStringLiteral("dl1xyz"));
    // Emptied so that the loop below sees just what the click writes.
    host.box.clear();
    b.Callsign_Click(2);
    // The call is typed in lower case and arrives in upper case; the added space comes from the
    // setting seeded at the top.
    EXPECT_EQ(services.log, QStringList{"entry1 DL1XYZ +space"});
    QString replayed;
    for (const auto& [box, c] : host.box) {
        EXPECT_EQ(box, 0);
        // The replay goes out one character at a time, starting with a line break that separates
        // it from earlier text.
        EXPECT_EQ(c.size(), 1);
        replayed += c;
    }
    EXPECT_EQ(replayed, QStringLiteral("\r\n") + text.right(80));
    EXPECT_EQ(m.RxCarrier(0), m.RxCarrier(2));
    EXPECT_EQ(b.LabelBackColour(2), b.HighlightColor);

    services.wordUnderPointer = QStringLiteral("W1AW");
    QTest::mouseMove(b.rtfRX(4)->viewport(), QPoint(7, 7));
    EXPECT_EQ(b.HoverWord, QStringLiteral("W1AW"));
    // With the search in garbled text on, a known call found in a word is the word under the
    // pointer; when nothing is found the word itself is, not the word before it.
    Seed(QStringLiteral("FindCallsinGarbage"), QStringLiteral("True"));
    struct GarbageCase {
        const char* word;
        QStringList answers;
        const char* hover;
    };
    // The fake is asked once per two characters: 12 letters use up six answers, 4 letters two. A
    // full call survives the empty answers after it. A single letter followed by an empty answer
    // gives way to the whole word, while a single letter in the last answer is kept.
    const GarbageCase garbage[] = {{"XXXXXK1ABCYY", {"", "", "K1ABC", "", "", ""}, "K1ABC"},
                                   {"QQQQ", {"", ""}, "QQQQ"},
                                   {"ZZZZ", {"Z", ""}, "ZZZZ"},
                                   {"EEEE", {"", "E"}, "E"}};
    // Each row moves to a new pixel, 8 to 11, so no move repeats the position before it.
    int x = 8;
    for (const GarbageCase& c : garbage) {
        SCOPED_TRACE(c.word);
        services.wordUnderPointer = QLatin1String(c.word);
        services.garbageAnswers = c.answers;
        const QPoint at(x++, 7);
        QMouseEvent move(QEvent::MouseMove, at, b.rtfRX(4)->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(b.rtfRX(4)->viewport(), &move);
        EXPECT_EQ(b.HoverWord, QLatin1String(c.hover));
        EXPECT_TRUE(services.garbageAnswers.isEmpty()) << "one question per pair";
    }
    Seed(QStringLiteral("FindCallsinGarbage"), QStringLiteral("False"));
    // The word under the pointer: punctuation goes, a call is taken; not a call, nothing for radio 1.
    struct Case {
        const char* word;
        const char* taken;  // "" nothing
        bool highlighted;
    };
    const Case cases[] = {{"(K1ABC).", "entry1 K1ABC +space", true}, {"ABC", "", false}, {"599", "", false}};
    for (const Case& c : cases) {
        services.log.clear();
        // Moves the highlight to channel 1; otherwise the one left on channel 4 by the first case
        // would fail the two cases that expect none.
        b.HighlightChannelNumber(1, 0);
        services.wordUnderPointer = QLatin1String(c.word);
        // The move has to come before the click, since the move is what sets the hover word.
        b.rtfRX_MouseMove(4, QPoint(5, 5));
        b.rtfRX_Click(4);
        EXPECT_EQ(services.log.join(QString()), QLatin1String(c.taken)) << c.word;
        EXPECT_EQ(b.LabelBackColour(4) == b.HighlightColor, c.highlighted) << c.word;
    }
}

TEST_F(MmvariBrowserTest, TheSecondBrowserTakesAnyWordForRadioTwoButOnlyOfCallLength) {
    // The second window keeps its own DXpedition setting, under the same key with a 2 at the end.
    Seed(QStringLiteral("PSKMultiRXDxpeditionMode2"), true);
    MMVARIRXBrowser& b = Opened(2);
    FakeMmvari& m = Modem(2);
    EXPECT_EQ(b.MyInterfaceNumber(), 2);
    m.Raise22(1, QStringLiteral("ABC TEST"));
    host.box.clear();
    services.wordUnderPointer = QStringLiteral("ABC");
    b.rtfRX_MouseMove(1, {});
    b.rtfRX_Click(1);
    // "ABC" is refused for radio 1 in the test above but accepted here. No space follows it, as
    // that setting is not seeded.
    EXPECT_EQ(services.log, QStringList{"entry2 ABC"});
    // The second window's text goes to box 5, the first window's to box 0.
    EXPECT_EQ(host.box.first().first, 5);
    services.log.clear();
    host.box.clear();
    services.wordUnderPointer = QStringLiteral("ABCDEFGHIJKLM");
    b.rtfRX_MouseMove(1, {});
    b.rtfRX_Click(1);
    EXPECT_TRUE(services.log.isEmpty()) << "13 characters are no call";
    // A word too long for a call still replays the text and highlights the channel; only the entry
    // window is left alone.
    EXPECT_FALSE(host.box.isEmpty());
    EXPECT_EQ(b.LabelBackColour(1), b.HighlightColor);
}

TEST_F(MmvariBrowserTest, TheSetupPromptsAskUntilTheAnswerIsInRange) {
    MMVARIRXBrowser& b = Opened();
    FakeMmvari& m = Modem();
    Platform::MsgBoxRecorder::Clear();
    // Answers are used in order, one per prompt. The first two are refused, so three boxes appear
    // before 500 is accepted.
    for (const char* a : {"1001", "letters", "500"}) Platform::MsgBoxRecorder::QueueInput(QLatin1String(a));
    b.mnuSquelch_Click();
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 3u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().title, QStringLiteral("Seuelch Level"));
    // The one answer is written to each of the 10 open channels, not just to the selected one.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(m.Written(85, i).toInt(), 500) << i;
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXSquelchlevel"), 0), QStringLiteral("500"));

    Platform::MsgBoxRecorder::Clear();
    // Opening the browser already wrote p30, so the record is emptied before checking that 0
    // writes nothing.
    m.ClearCalls();
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("0"));
    b.mnuAFCLevel_Click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_TRUE(m.CallsOf(QStringLiteral("p30")).isEmpty()) << "0 leaves the level";
    for (const char* a : {"99", "300"}) Platform::MsgBoxRecorder::QueueInput(QLatin1String(a));
    b.mnuAFCWidth_Click();
    EXPECT_EQ(m.Written(29).toInt(), 300);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXAFCSearch"), 0), QStringLiteral("300"));

    // The engine window's own prompts: the channel count restarts the engine.
    Platform::MsgBoxRecorder::Clear();
    // 25 is one above the largest count, and an empty answer asks again, so only 12 is stored.
    for (const char* a : {"25", "", "12"}) Platform::MsgBoxRecorder::QueueInput(QLatin1String(a));
    window->mnuSetNumberOfRXChannels_Click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 3u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().front().title, QStringLiteral("Number of RX Channels"));
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXNumofChannels"), 0), QStringLiteral("12"));
    // One restart in the log shows that the refused answers did not restart the engine.
    EXPECT_EQ(services.log, QStringList{"restart 1"});
    // Cancel, unlike an empty answer, leaves the value and the engine as they are.
    Platform::MsgBoxRecorder::Clear();
    Platform::MsgBoxRecorder::QueueInput(QStringLiteral("30"));
    // Cancel ends the prompting even after a refused answer, so there are two boxes and no new
    // restart.
    Platform::MsgBoxRecorder::QueueInputCancel();
    window->mnuSetNumberOfRXChannels_Click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 2u);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXNumofChannels"), 0), QStringLiteral("12"));
    EXPECT_EQ(services.log, QStringList{"restart 1"});
    Platform::MsgBoxRecorder::QueueInputCancel();
    b.mnuSquelch_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("PSKMultiRXSquelchlevel"), 0), QStringLiteral("500"));
    // 200 and 2800 both lie outside the range accepted for the lower search limit.
    for (const char* a : {"200", "2800", "300"}) Platform::MsgBoxRecorder::QueueInput(QLatin1String(a));
    window->mnuSearchLowerFrq_Click();
    EXPECT_EQ(GetSetting(QStringLiteral("PSKSpectrumSearchLowerFrq"), 0), QStringLiteral("300"));
    for (const char* a : {"21", "15"}) Platform::MsgBoxRecorder::QueueInput(QLatin1String(a));
    window->mnuMultiRXAFCLevel_Click();
    EXPECT_EQ(m.Written(30).toInt(), 15);
}

TEST_F(MmvariBrowserTest, TheClockCalibrationShowsTheClockAndDrawsEachSpectrumAsANewTopRow) {
    FakeMmvari& m = Loaded(1);
    // Set before the calibration starts, because the label shows the clock read from the modem.
    m.SetRxClock(11025.5);
    m.ClearCalls();
    QLabel label;
    MmvariClockSurface surface;
    window->mnuSetClock(&label, &surface);
    // Spaces are stripped from the record, so the check covers the calls, their arguments and
    // their order but not the spacing.
    EXPECT_EQ(m.calls.join(' ').remove(' '), QStringLiteral("p83(0)=1000p89(0)=Falsem66(1000,11025.5)m65(1024)"));
    EXPECT_EQ(label.text(), QStringLiteral("11025.5"));
    EXPECT_FALSE(window->BtnAFC(0).Pushed());
    m.spectrum = QList<int>(1024, 0);
    m.spectrum[500] = 1275;  // 0.2 x 1275 = 255
    // 0.2 x 2000 = 400 is held at index 255, and 0.2 x -50 = -10 at index 0, so no value reads
    // outside the palette.
    m.spectrum[200] = 2000;  // beyond the palette: its last colour
    m.spectrum[300] = -50;   // below: its first
    m.Raise16(7);
    // The handler fetches the spectrum with the number the event brought, here 7.
    EXPECT_TRUE(m.calls.last().startsWith(QStringLiteral("m68(7")));
    const auto& palette = DigitalMMTYIo::WaterfallPalette();
    // A reference, so the checks after the second spectrum see the updated picture without asking
    // for it again.
    const QImage& p = surface.Picture();
    EXPECT_EQ(p.pixel(500, 0), palette[255]);
    EXPECT_EQ(p.pixel(200, 0), palette[255]);
    EXPECT_EQ(p.pixel(300, 0), palette[0]);
    m.spectrum[500] = 0;
    m.Raise16(7);
    EXPECT_EQ(p.pixel(500, 1), palette[255]) << "the earlier row moved down";
    EXPECT_EQ(p.pixel(500, 0), palette[0]);
}

// The menu item of the window's menu bar or popup with that text.
QAction* MmvariMenuItem(PskEngineWindow& w, const QString& text) {
    // Popup items come first, so they win when a text occurs in both menus.
    QList<QAction*> all = w.Popup()->actions();
    for (QMenu* menu : w.MenuBar()->findChildren<QMenu*>()) all += menu->actions();
    for (QAction* a : all)
        if (a->text() == text) return a;
    ADD_FAILURE() << "no item " << text.toStdString();
    // ADD_FAILURE does not end the test, and callers trigger the result at once. An empty action
    // lets them go on where a null pointer would crash.
    static QAction none;
    return &none;
}

TEST_F(MmvariBrowserTest, TheMenusReachTheViewFilterAndMultiChannelItems) {
    host.channelCount = 1;
    FakeMmvari& m = Loaded(1);
    MmvariMenuItem(*window, QStringLiteral("Sync"))->trigger();
    // The same choice leaves 2 in the view and the setting but 1 in the modem's property, so the
    // numbers are not interchangeable.
    EXPECT_EQ(window->View().Property(8).toInt(), 2);
    EXPECT_EQ(m.Written(1).toInt(), 1);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKFFTType"), 0), QStringLiteral("2"));
    MmvariMenuItem(*window, QStringLiteral("Square Amplitude"))->trigger();
    EXPECT_EQ(m.Written(38).toInt(), 1);
    EXPECT_EQ(GetSetting(QStringLiteral("MMVARIFFTScale"), 0), QStringLiteral("1"));
    window->Alignfreq = 2900;
    MmvariMenuItem(*window, QStringLiteral("500hz"))->trigger();
    // The 500 Hz view is centred on the align frequency: 2900 - 250 = 2650.
    EXPECT_EQ(window->View().Property(3).toInt(), 2650);
    EXPECT_EQ(window->View().Property(4).toInt(), 350);
    // Read beforehand, so the check proves a toggle whatever the starting state.
    const bool markers = window->IsShowChannelMarkers;
    MmvariMenuItem(*window, QStringLiteral("Turn Channel Markers On"))->trigger();
    EXPECT_EQ(window->View().Property(17).toBool(), !markers);
    MmvariMenuItem(*window, QStringLiteral("Align after Left Click"))->trigger();
    EXPECT_EQ(GetSetting(QStringLiteral("AlignafterLeftClick1"), false), QStringLiteral("True"));

    MmvariMenuItem(*window, QStringLiteral("Enable BPF"))->trigger();
    EXPECT_TRUE(window->IsBPFOn);
    // The narrow filter is laid around this 1500 Hz tone, 125 Hz to each side: 1375 to 1625.
    m.SetProperty(101, 1500, 0);
    m.ClearCalls();
    MmvariMenuItem(*window, QStringLiteral("Narrow 250hz"))->trigger();
    EXPECT_EQ(m.calls.join(' ').remove(' '), QStringLiteral("m77(2,388,1375,1625,80)"));
    MmvariMenuItem(*window, QStringLiteral("Turn Off Bandpass Filter"))->trigger();
    EXPECT_FALSE(window->IsBPFOn);
    EXPECT_EQ(GetSetting(QStringLiteral("MMVARInBPF"), 1), QStringLiteral("0"));

    MmvariMenuItem(*window, QStringLiteral("Open MultiRX Browser"))->trigger();
    EXPECT_TRUE(window->IsBrowserLoaded());
    // The menu is not opened on screen here, so its signal is sent by hand before the item is
    // looked up under its other caption.
    QMetaObject::invokeMethod(window->MenuBar()->findChild<QMenu*>(QStringLiteral("mnuMultiChannelRx")), "aboutToShow");
    MmvariMenuItem(*window, QStringLiteral("Close MultiRX Browser"))->trigger();
    EXPECT_FALSE(window->IsBrowserLoaded());
}

TEST_F(MmvariBrowserTest, WithoutTheBrowsersServicesTheWindowStaysOnItsSingleChannel) {
    gMmvariMultiRXServices = nullptr;
    host.channelCount = 1;
    Loaded(1);
    // The error reaches the caller, but the switch-on is undone first: the flag, the receive hold
    // and the stored setting all end up off.
    EXPECT_THROW(window->mnuMultiChanRX_Click(), ObjectNotSetError);
    EXPECT_FALSE(window->UseMultiRX);
    EXPECT_FALSE(window->HoldRX);
    EXPECT_EQ(GetSetting(QStringLiteral("PSKUseMultiRX"), true), QStringLiteral("False"));
    // A stored choice cannot open the browser either: the load reports it and goes on.
    window.reset();
    Seed(QStringLiteral("PSKUseMultiRX"), true);
    // Here the same error must not escape, or the engine window would fail to open because of a
    // stored choice.
    Loaded(1);
    EXPECT_FALSE(window->UseMultiRX);
    EXPECT_FALSE(window->HoldRX);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
