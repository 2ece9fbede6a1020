// The MMTTY adapter of a digital window against the recording engine and a recording window:
// start, events 9-23, the switch word, profiles, the start-up retries and the version check.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "core/globals.h"
#include "core/station_services.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_control.h"
#include "digital/engines/mmtty_globals.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "tests/support/fake_entry_window.h"
#include "tests/support/program_state_fixture.h"


namespace {

// The returned words become part of the log lines the tests compare, so ColourButton(Tx, Red) must
// read "Tx Red". Renaming one here breaks the expected lists further down. A value outside the
// four cases gives "?".
const char* MmttyColourName(MmttyColour c) {
    switch (c) {
        case MmttyColour::ButtonFace: return "Face";
        case MmttyColour::PaleGreen: return "PaleGreen";
        case MmttyColour::Green: return "Green";
        case MmttyColour::Red: return "Red";
    }
    return "?";
}

const char* MmttyButtonName(MmttyButton b) {
    switch (b) {
        case MmttyButton::Tx: return "Tx";
        case MmttyButton::Rx: return "Rx";
        case MmttyButton::Afc: return "Afc";
    }
    return "?";
}

// A digital window as far as the adapter reaches it: every call written to the log, every
// answer a field the test sets.
class MmttyRecordingHost : public MmttyHost {
public:
    // One list for calls of different kinds, so a test can compare the order between them and not
    // just that they happened. Captions, received text and the align state go to fields of their
    // own and never show up here.
    QStringList log;
    QStringList captions;
    QString received;
    // Gets one entry per RxComData call, so its length tells how many pieces the text arrived in,
    // which the joined string in received cannot show.
    QList<int> rxIndexes;
    QString portType = QStringLiteral("None");
    QString mmttyPath = QStringLiteral("Not Set");
    QString keyingType = QStringLiteral("AFSK");
    bool giveHelp = false, loading = false, unloading = false, aborted = false, autoTRX = false, sfc = false;
    bool multiComputer = false, duelingDue = false;
    QString sfcText = QStringLiteral("0");
    QString displayCaptionFreq = QStringLiteral("Exact");
    bool alignEnabled = true;
    // The host owns both radios and hands out raw pointers to them, so they must outlive any
    // adapter that still uses the host.
    std::shared_ptr<RadioInterface> radio1 = std::make_shared<RadioInterface>(1);
    std::shared_ptr<RadioInterface> radio2 = std::make_shared<RadioInterface>(2);
    // windowNr picks the radio of the adapter's own window and activeNr the radio that is active.
    // They are set independently, so a test can have window 1 running while radio 2 is active. Any
    // value other than 2 means radio 1.
    int windowNr = 1;
    int activeNr = 1;
    // Holds the last colour given to the AFC button and nothing about Tx or Rx. A test clears it
    // before an event; if it is still empty afterwards, the button was not touched.
    QString afcColour;

    void SetCaption(const QString& caption) override { captions << caption; }
    void RxComData(const QString& text, int rxIndex) override {
        received += text;
        rxIndexes << rxIndex;
    }
    void ColourButton(MmttyButton button, MmttyColour colour) override {
        log << QStringLiteral("%1 %2").arg(MmttyButtonName(button), MmttyColourName(colour));
        if (button == MmttyButton::Afc) afcColour = MmttyColourName(colour);
    }
    void SetAlignEnabled(bool enabled) override { alignEnabled = enabled; }
    void ClearTransmitBox() override { log << QStringLiteral("clearTx"); }
    void LoadRTTYini() override { log << QStringLiteral("LoadRTTYini"); }
    QString PortType() const override { return portType; }
    QString MmttyPath() const override { return mmttyPath; }
    QString KeyingType() const override { return keyingType; }
    bool IsGiveMMTTYHelp() const override { return giveHelp; }
    bool IsLoading() const override { return loading; }
    bool IsUnloading() const override { return unloading; }
    bool IsAborted() const override { return aborted; }
    void SetIsAborted(bool on) override { aborted = on; }
    // The bool is formatted as a number, so the log reads "IsTransmitting 1" or "IsTransmitting
    // 0", not true or false. The other bool setters that write to the log do the same.
    void SetIsTransmitting(bool on) override { log << QStringLiteral("IsTransmitting %1").arg(on); }
    void SetIsStopRequested(bool on) override { log << QStringLiteral("IsStopRequested %1").arg(on); }
    bool IsAutoTRXUpdate() const override { return autoTRX; }
    bool IsSfcEnabled() const override { return sfc; }
    QString SfcFrequencyText() const override { return sfcText; }
    QString DisplayCaptionFreq() const override { return displayCaptionFreq; }
    void SetDigitalXmitOn(bool on) override { log << QStringLiteral("gDigitalXmitOn %1").arg(on); }
    void SetDigitalTransmitting(bool on) override { log << QStringLiteral("gDigitalTransmitting %1").arg(on); }
    void SetSendGuard(bool on) override { log << QStringLiteral("guard %1").arg(on); }
    RadioInterface* WindowRadio() override { return (windowNr == 2 ? radio2 : radio1).get(); }
    RadioInterface* ActiveRadio() override { return (activeNr == 2 ? radio2 : radio1).get(); }
    // The quotes make an empty caption visible: switching transmit off without a caption logs
    // Station.SetXmit 0 ''.
    void StationSetXmit(bool on, const QString& caption) override {
        log << QStringLiteral("Station.SetXmit %1 '%2'").arg(on).arg(caption);
    }
    bool IsMultiComputer() const override { return multiComputer; }
    void SetDotColors(int nr) override { log << QStringLiteral("dots %1").arg(nr); }
    void RefocusEntryWindow() override { log << QStringLiteral("refocus"); }
    void CloseDigitalPort() override { log << QStringLiteral("closePort"); }
    void EnableTimer2() override { log << QStringLiteral("Timer2"); }
    // The steps F, M, D and N log exactly one letter. The message test picks its steps out of the
    // log by line length 1, so a longer text here would drop out of that check.
    void EndStepF() override { log << QStringLiteral("F"); }
    void EndStepM() override { log << QStringLiteral("M"); }
    void EndStepR(int dot, int timer) override { log << QStringLiteral("R %1 %2").arg(dot).arg(timer); }
    // Only answers from the field and leaves no trace in the log, so the expected lists show the
    // effect of the answer but not the question.
    bool IsDuelingHandOverDue() override { return duelingDue; }
    void EndStepD() override { log << QStringLiteral("D"); }
    void EndStepN() override { log << QStringLiteral("N"); }
};

// A station with two entry windows that count their status lines.
struct MmttyStatusWindow : TestSupport::StatusWindow {
    int count = 0;
    void SetStatusBarText(const QString& t, const QString& p) override {
        StatusWindow::SetStatusBarText(t, p);
        ++count;
    }
};
struct MmttyStationView : StationView {
    MmttyStatusWindow windows[2];
    bool Exists() const override { return true; }
    QString MyCall() const override { return QStringLiteral("K1XX"); }
    int FocusWindowNr() override { return 1; }
    // The method is const but must return a window that can be written to, hence the cast. That is
    // valid as long as the station object itself is not declared const. Number 2 gives the second
    // window, any other number the first.
    EntryWindowServices* EntryWindowFor(int nr) const override {
        return const_cast<MmttyStatusWindow*>(&windows[nr == 2 ? 1 : 0]);
    }
    EntryWindowServices* FocusWindow() const override { return EntryWindowFor(1); }
    void ShowInfoMessage(const QString&) override {}
};

// Puts each test on the recording engines with the switch globals cleared. The usual order is
// Started(nr), then the host fields the case needs, then an event raised on the engine, then a
// look at the log, the captions and the globals.
class MmttyAdapterTest : public TestSupport::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ResetMmttyGlobals();
        // Must be saved before the next line overwrites the pointer. The test for a missing engine
        // needs the set that was installed before the recording one.
        programEngines = gMmttyEngines;
        gMmttyEngines = &engines;
        gTwoWindow = false;
        gSO2R = false;
        for (auto* r : {host.radio1.get(), host.radio2.get()}) {
            r->SetRadioInterfaceType(1);  // a CAT radio: the frequency is what it reports
            // With both radios at 14080 in USB, a mark tone of 2130 Hz gives the caption frequency
            // 14080 + 2.13 = 14082.13, which the caption tests count on.
            r->SetVFOAFrequency(14080);
            r->SetMode(QStringLiteral("USB"));
        }
    }
    void TearDown() override {
        // The adapter goes first, while the host, the engines and the globals it works with are
        // still in place.
        adapter.reset();
        ResetMmttyGlobals();
        gTwoWindow = false;
        gSO2R = false;
        ProgramStateTest::TearDown();
    }
    // Clears the switch words, the flags and the caption frequencies of both windows. gTwoWindow
    // and gSO2R are not included. Tests that loop over windows or cases call it again, because a
    // new adapter does not by itself start from cleared globals.
    static void ResetMmttyGlobals() {
        using namespace DigitalMMTYIo;
        gMMTTYSwitchBits1 = gMMTTYSwitchBits2 = gMMTTYPrevBits2 = 0;
        gMMTTYAfcOn1 = gMMTTYAfcOn2 = gMMTTYNetOn1 = gMMTTYNetOn2 = gMMTTYRevOn1 = gMMTTYRevOn2 = false;
        gCaptionFrequency1 = gCaptionFrequency2 = 0;
    }
    // An adapter of window nr whose engine has been started.
    RecordingMmttyControl& Started(int nr) {
        // Set before the adapter is built and started, so that a question for the window's radio
        // during the start already gets the right one.
        host.windowNr = nr;
        // The new adapter is complete before the assignment destroys the previous one, so for a
        // moment two adapters share this host.
        adapter = std::make_unique<MmttyAdapter>(nr, host);
        EXPECT_TRUE(adapter->StartEngine(QStringLiteral("/opt/mmtty/MMTTY.exe -r -Z")));
        RecordingMmttyControl* c = engines.Last(nr);
        // Drops what the start itself recorded, so the tests compare only what follows. Other host
        // fields, such as received, afcColour, loading and aborted, keep their values and must be
        // reset by the test.
        c->ClearCalls();
        host.log.clear();
        host.captions.clear();
        return *c;
    }
    // Returns a reference, as Net and Rev do, so a test can also set the flag of window nr, as in
    // Rev(c.nr) = c.rev.
    bool& Afc(int nr) { return nr == 1 ? DigitalMMTYIo::gMMTTYAfcOn1 : DigitalMMTYIo::gMMTTYAfcOn2; }
    bool& Net(int nr) { return nr == 1 ? DigitalMMTYIo::gMMTTYNetOn1 : DigitalMMTYIo::gMMTTYNetOn2; }
    bool& Rev(int nr) { return nr == 1 ? DigitalMMTYIo::gMMTTYRevOn1 : DigitalMMTYIo::gMMTTYRevOn2; }

    MmttyEngines* programEngines = nullptr;  // what the program's start installed
    // Declared before the host and the adapter, so it is destroyed after them; members go in
    // reverse order of declaration.
    RecordingMmttyEngines engines;
    MmttyRecordingHost host;
    std::unique_ptr<MmttyAdapter> adapter;
};

// ---------------------------------------------------------------- versions and MMTTY.INI

TEST(MmttyVersion, BelowOneSixtyEightIsOutdated) {
    // 1.68 itself is the first version that passes, and a letter after it does no harm. Text with
    // no readable number after "Ver", including an empty string, counts as outdated, so an unknown
    // version leads to the update message.
    const struct {
        const char* text;
        bool outdated;
    } cases[] = {
        {"Ver1.67", true},   {"Ver1.68", false}, {"Ver1.68a", false}, {"Ver1.66E", true},
        {"Ver1.70", false},  {"Ver2.00", false}, {"Ver", true},       {"", true},
        {"VerBeta", true},   {"V1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitalMMTYIo::IsMmttyVersionOutdated(QString::fromLatin1(c.text)), c.outdated) << c.text;
}

TEST_F(MmttyAdapterTest, MmttyIniIsReadFromTheProgramsFolderWhateverItsName) {
    // The program file is not called "MMTTY.exe": the folder still holds MMTTY.INI.
    WriteDataFile("engines/mmtty/MMTTY.INI", "[Define]\r\nAFC=1\r\nTxNet=0\r\nRev=1\r\nSoundDevice=-1\r\n");
    host.mmttyPath = DataFile("engines/mmtty/mmtty168.exe");
    EXPECT_EQ(DigitalMMTYIo::MmttyIniPath(host.mmttyPath), DataFile("engines/mmtty/MMTTY.INI"));
    Started(1);
    adapter->MMTTYAFCSetup();
    EXPECT_TRUE(DigitalMMTYIo::gMMTTYAfcOn1);
    EXPECT_FALSE(DigitalMMTYIo::gMMTTYNetOn1);
    EXPECT_TRUE(DigitalMMTYIo::gMMTTYRevOn1);
    // AFC=1 adds 4 and Rev=1 adds 256, while TxNet=0 leaves out the 8, so the word is 260. The
    // flags and the word have to come out of the same read.
    EXPECT_EQ(DigitalMMTYIo::gMMTTYSwitchBits1, 4 | 256);
    EXPECT_EQ(DigitalMMTYIo::ReadMmttySoundDevice(host.mmttyPath), -1);
    // No file exists in that folder, and the read then gives 0, where the file above gave -1.
    EXPECT_EQ(DigitalMMTYIo::ReadMmttySoundDevice(DataFile("elsewhere/MMTTY.exe")), 0);

    // Only the value 1 switches on, with blanks around it ignored. Other numbers such as 2, words
    // such as "yes" and an empty value all mean off.
    const struct {
        const char* afc;
        bool on;
    } values[] = {{"1", true}, {"0", false}, {"2", false}, {"", false}, {"yes", false}, {" 1 ", true}};
    for (const auto& v : values) {
        WriteDataFile("engines/mmtty/MMTTY.INI", QByteArray("[Define]\r\nAFC=") + v.afc + "\r\n");
        // The adapter is the same one throughout, so this passes only if each call reads the file
        // again and keeps nothing from the last one.
        adapter->MMTTYAFCSetup();
        EXPECT_EQ(DigitalMMTYIo::gMMTTYAfcOn1, v.on) << v.afc;
    }
}

TEST_F(MmttyAdapterTest, MissingMmttyIniClearsTheFlags) {
    Started(1);
    DigitalMMTYIo::gMMTTYAfcOn1 = DigitalMMTYIo::gMMTTYNetOn1 = DigitalMMTYIo::gMMTTYRevOn1 = true;
    // Bit 8 is set beforehand to show that a missing file clears the three flags but leaves the
    // switch word alone. Flags and word may therefore disagree after this call.
    DigitalMMTYIo::gMMTTYSwitchBits1 = 8;
    host.mmttyPath = DataFile("nowhere/MMTTY.exe");
    adapter->MMTTYAFCSetup();
    EXPECT_FALSE(DigitalMMTYIo::gMMTTYAfcOn1);
    EXPECT_FALSE(DigitalMMTYIo::gMMTTYNetOn1);
    EXPECT_FALSE(DigitalMMTYIo::gMMTTYRevOn1);
    EXPECT_EQ(DigitalMMTYIo::gMMTTYSwitchBits1, 8);
}

// ---------------------------------------------------------------- start

TEST(MmttyCommandLine, SizeAndOnTopSwitches) {
    // The size picks one of -r, -t, -s and -u, and a size that is not known adds no switch at all.
    // -a appears when on-top is false, and -Z comes last in each line.
    const struct {
        const char* size;
        bool onTop;
        const char* line;
    } cases[] = {
        {"Normal", true, "C:/MMTTY/MMTTY.exe -r -Z"},   {"Small", false, "C:/MMTTY/MMTTY.exe -t -a -Z"},
        {"Medium1", true, "C:/MMTTY/MMTTY.exe -s -Z"},  {"Medium2", false, "C:/MMTTY/MMTTY.exe -u -a -Z"},
        {"Huge", true, "C:/MMTTY/MMTTY.exe -Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MmttyAdapter::CommandLine("C:/MMTTY/MMTTY.exe", c.size, c.onTop), QString::fromLatin1(c.line))
            << c.size;
}

TEST_F(MmttyAdapterTest, StartSetsTheControlUpRegistersAndReadsMmttyIni) {
    WriteDataFile("mmtty/MMTTY.INI", "[Define]\r\nAFC=1\r\nTxNet=1\r\nRev=0\r\n");
    for (int nr : {1, 2}) {
        SCOPED_TRACE(nr);
        ResetMmttyGlobals();
        host.windowNr = nr;
        host.mmttyPath = DataFile("mmtty/MMTTY.exe");
        // Help is on for window 2 only, so the one loop covers a start with help and one without.
        host.giveHelp = nr == 2;
        host.captions.clear();
        host.log.clear();
        adapter = std::make_unique<MmttyAdapter>(nr, host);
        ASSERT_TRUE(adapter->StartEngine("X -r -Z"));
        const RecordingMmttyControl* c = engines.Last(nr);
        // The handle is asked from the control, because its number is not fixed and the register
        // message has to carry exactly this one.
        const QString hWnd = QString::number(c->hWnd());
        // The whole list is compared, so an added, missing or moved call fails. The control is
        // hidden and set up first, the command line goes in through 11 before "10 True", and the
        // two posts follow after that.
        QStringList expected = {"Visible False", "27 True"};
        if (nr == 2) expected << "10 False";
        // The entry "13 " ends in a blank because its argument is empty; the blank is part of the
        // comparison.
        expected << "13 " << "11 X -r -Z" << QStringLiteral("14 RTTY Engine %1").arg(nr) << "10 True"
                 << "post 0 " + hWnd << "post 25 0";
        if (nr == 2) expected << "post 0 " + hWnd;  // help on
        EXPECT_EQ(c->Calls(), expected);
        EXPECT_EQ(host.captions, QStringList{"MMTTY Disconnected"});
        EXPECT_EQ(adapter->MMTTYLoaded(), 1);
        EXPECT_EQ(adapter->MMTTYInitRetries(), 0);
        EXPECT_EQ(host.log, QStringList{"LoadRTTYini"});
        // Only window 1 reads MMTTY.INI at the start.
        EXPECT_EQ(Afc(nr), nr == 1);
        EXPECT_EQ(Net(nr), nr == 1);
        // AFC=1 and TxNet=1 give 4 + 8 = 12, and Rev=0 adds nothing. Window 2 stays at 0 although
        // the same file is there to be read.
        EXPECT_EQ(nr == 1 ? DigitalMMTYIo::gMMTTYSwitchBits1 : DigitalMMTYIo::gMMTTYSwitchBits2, nr == 1 ? 12 : 0);
    }
}

TEST_F(MmttyAdapterTest, WithoutAnEngineTheStatusLineSaysSoOnceAndNothingStarts) {
    MmttyStationView station;
    // The station lives on this test's stack, so the old pointer is kept and put back at the end;
    // otherwise the global would point at a destroyed object.
    StationView* const installed = gStationView;
    gStationView = &station;
    // The engines the program installs at its start: MMTTY is not available on this platform.
    ASSERT_EQ(programEngines, &UnavailableMmttyEngines::Instance());
    gMmttyEngines = programEngines;
    for (int nr : {1, 2}) {
        // A separate adapter for each window that lives for one pass. The fixture's own adapter
        // stays empty in this test.
        MmttyAdapter a(nr, host);
        EXPECT_FALSE(a.StartEngine("X -r -Z"));
        EXPECT_EQ(a.Control(), nullptr);
        EXPECT_EQ(a.MMTTYLoaded(), 0);
        EXPECT_FALSE(a.IsMMTTYRetryActive());
        // Nothing is left to post to: the window's switches and exit are quiet.
        a.TurnMTYAFCOn();
        a.CloseMMTTY();
        EXPECT_EQ(station.windows[nr - 1].text, QStringLiteral("MMTTY: not available"));
        // A count of 1 proves that neither the AFC switch nor the close after the failed start
        // wrote the line again.
        EXPECT_EQ(station.windows[nr - 1].count, 1);
    }
    // The status line is the only notice: no window caption changes and no message box opens.
    EXPECT_TRUE(host.captions.isEmpty());
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    gStationView = installed;
}

// ---------------------------------------------------------------- event 9, 10, 12 (0, 1)

TEST_F(MmttyAdapterTest, ConnectedCaptionHandleAndVersionPerWindow) {
    const struct {
        int nr;
        bool help;
        const char* version;
        QStringList captions;
        int acks;
        bool outdated;
    } cases[] = {
        {1, false, "Ver1.68", {"14082.13  DI1 RTTY Mode - COM4"}, 1, false},
        {2, true, "Ver1.67", {"MMTTY Running", "14082.13  DI2 RTTY Mode - COM4"}, 2, true},
        {1, true, "Ver1.68a", {"14082.13  DI1 RTTY Mode - COM4"}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nr);
        // The recorder keeps its boxes from case to case, so without this the outdated version of
        // the second case would still be counted in the third.
        Platform::MsgBoxRecorder::Clear();
        RecordingMmttyControl& engine = Started(c.nr);
        host.giveHelp = c.help;
        host.portType = "COM4";
        // The version, the window handle and the connected answer are prepared before the event,
        // since the adapter asks the engine for them while handling it.
        engine.SetVersionText(c.version);
        engine.SetEngineWindowAnswer(0x77);
        engine.SetConnectedAnswer(true);
        // The connected caption contains a frequency, which needs a mark tone first: 14080 + 2.130
        // = 14082.13. The caption this block itself causes is dropped on the next line.
        engine.RaiseFrequencyBlock(2130, 2300);
        host.captions.clear();
        engine.RaiseConnected();
        EXPECT_TRUE(adapter->MMTTYConnected());
        // One acknowledgement without help and two with it, in either window. The extra "MMTTY
        // Running" caption, however, appears only in the window 2 case.
        EXPECT_EQ(engine.PostedCount(MmttyMessages::kConnectedAck), c.acks);
        EXPECT_EQ(host.captions, c.captions);
        EXPECT_EQ(adapter->MMTTYhWnd(), 0x77);
        const auto& boxes = Platform::MsgBoxRecorder::Boxes();
        // Stops the test on a wrong count, because the lines below read boxes[0], which does not
        // exist in an empty list.
        ASSERT_EQ(boxes.size(), c.outdated ? 1u : 0u);
        if (c.outdated) {
            EXPECT_EQ(boxes[0].title, "Please Update MMTTY!");
            EXPECT_TRUE(boxes[0].text.startsWith("The version of MMTTY that you are running is outdated.\r\n"));
            EXPECT_TRUE(boxes[0].text.endsWith("that effect the connection to Tovo Logger."));
        }
    }
}

TEST_F(MmttyAdapterTest, ReceivedCharactersGoToTheWindowsRxEntry) {
    for (int nr : {1, 2}) {
        host.received.clear();
        host.rxIndexes.clear();
        Started(nr).RaiseCharacters("CQ DE K1ABC K1ABC");
        EXPECT_EQ(host.received, "CQ DE K1ABC K1ABC");
        // The text has 17 characters and arrives in 17 calls, one per character. Each call carries
        // the entry index of its window, 4 for window 1 and 9 for window 2.
        EXPECT_EQ(host.rxIndexes, QList<int>(17, nr == 1 ? 4 : 9));
    }
}

TEST_F(MmttyAdapterTest, StatusCloseFailedAndStateChanged) {
    RecordingMmttyControl& engine = Started(1);
    // 0x10000 with only its low 16 bits kept is 0, so this is handled as status 0 and gives the
    // "Failed to close" caption.
    engine.RaiseStatus(0x10000);  // only the low 16 bits count
    engine.SetStartingAnswer(true);
    engine.RaiseStatus(1);
    // The starting answer is still true here. Status 1 now says running instead of initializing,
    // so a connected engine takes precedence over a starting one.
    engine.SetConnectedAnswer(true);
    engine.RaiseStatus(1);
    EXPECT_EQ(host.captions, (QStringList{"MMTTY Failed to close", "Initializing MMTTY", "MMTTY Running"}));
}

// ---------------------------------------------------------------- event 13

TEST_F(MmttyAdapterTest, FrequencyBlockSetsOffsetsAndCaptionPerWindow) {
    // Frequencies and offsets are in kHz, the tones in Hz. In manual mode the caption carries the
    // tone, 14080 + 2.13 in USB or 14080 - 2.13 in LSB, and the offset goes to 0. In the automatic
    // rows for USB the offset takes the mark tone, 2.13, and with REV the space tone with a minus
    // sign, -2.3. For window 2 alone the old offset of 1.0 stays and is taken off the dial:
    // 14079.00.
    const struct {
        const char* name;
        int nr;
        bool twoWindow, autoTRX, rev;
        const char* mode;
        const char* keying;
        const char* display;
        double vfo, digiBefore;
        double digiAfter;
        const char* caption;
        bool align;
    } cases[] = {
        {"manual USB: tone above the dial", 1, false, false, false, "USB", "AFSK", "Exact", 14080, 0.5, 0,
         "14082.13  DI1 RTTY Mode - None (MMTTY)", true},
        {"manual LSB: tone below the dial", 1, false, false, false, "LSB", "AFSK", "Exact", 14080, 0, 0,
         "14077.87  DI1 RTTY Mode - None (MMTTY)", true},
        {"auto USB: mark tone", 1, false, true, false, "USB", "AFSK", "Exact", 14080, 0, 2.13,
         "14080.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"auto RTTY with REV: space tone", 1, false, true, true, "RTTY", "AFSK", "Exact", 14080, 0, -2.3,
         "14080.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"auto AFSK-R", 1, false, true, false, "AFSK-R", "AFSK", "Exact", 7040, 0, 2.13,
         "7040.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"auto FM: offset left alone", 1, false, true, false, "FM", "AFSK", "Exact", 14080, 0.7, 0.7,
         "14080.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"FSK keying: the radio's frequency", 1, false, false, false, "USB", "FSK", "Exact", 14080, 0, 0,
         "14080.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"display Radio", 1, false, false, false, "USB", "AFSK", "Radio", 14080, 0, 0,
         "14080.00  DI1 RTTY Mode - None (MMTTY)", true},
        {"no frequency", 1, false, false, false, "USB", "AFSK", "Exact", 0, 0, 0, ".00  DI1 RTTY Mode - None (MMTTY)",
         true},
        {"window 2 in two-window mode", 2, true, true, false, "USB", "AFSK", "Exact", 14080, 0, 2.13,
         "14080.00  DI2 RTTY Mode - None (MMTTY)", true},
        {"window 2 in two-window mode, REV, LSB", 2, true, true, true, "LSB", "AFSK", "Exact", 14080, 0, -2.3,
         "14080.00  DI2 RTTY Mode - None (MMTTY)", true},
        {"window 2 alone, auto: no offsets, the dial frequency", 2, false, true, false, "USB", "AFSK", "Exact", 14080,
         1.0, 1.0, "14079.00  DI2 RTTY Mode - None (MMTTY)", false},
        {"window 2 alone, manual", 2, false, false, false, "USB", "AFSK", "Exact", 14080, 0.4, 0,
         "14082.13  DI2 RTTY Mode - None (MMTTY)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMmttyGlobals();
        RecordingMmttyControl& engine = Started(c.nr);
        gTwoWindow = c.twoWindow;
        host.autoTRX = c.autoTRX;
        Rev(c.nr) = c.rev;
        host.keyingType = c.keying;
        host.displayCaptionFreq = c.display;
        // Starts as the opposite of the expected state, so the check below cannot pass unless the
        // adapter really set it.
        host.alignEnabled = !c.align;
        // Has to come after Started, which sets the window number that WindowRadio goes by.
        RadioInterface* radio = host.WindowRadio();
        radio->SetMode(c.mode);
        radio->SetVFOAFrequency(c.vfo);
        radio->SetDigiOffset(c.digiBefore);
        engine.RaiseFrequencyBlock(2130, 2300);
        EXPECT_EQ(adapter->MarkFreq(), 2130);
        EXPECT_EQ(adapter->SpaceFreq(), 2300);
        EXPECT_EQ(adapter->ShiftFreq(), 170);
        // The adapter keeps the whole block of 64 values, not just the two tones; the shift is
        // worked out as 2300 - 2130 = 170.
        EXPECT_EQ(adapter->MMTTYFreqBlock().size(), 64);
        EXPECT_DOUBLE_EQ(radio->DigiOffset(), c.digiAfter);
        EXPECT_EQ(host.captions, QStringList{QString::fromLatin1(c.caption)});
        if (c.nr == 2) {
            EXPECT_EQ(host.alignEnabled, c.align);
        }
        // The number is read back from the first word of the expected caption. That word is
        // rounded to two decimals, so the stored frequency may differ from it by up to half of the
        // last digit, 0.005.
        EXPECT_NEAR(c.nr == 1 ? DigitalMMTYIo::gCaptionFrequency1 : DigitalMMTYIo::gCaptionFrequency2,
                    QString::fromLatin1(c.caption).section(' ', 0, 0).toDouble(), 0.005);
    }
}

TEST_F(MmttyAdapterTest, FrequencyBlockTakesTheSfcOffsetAndIsIgnoredWhileUnloading) {
    RecordingMmttyControl& engine = Started(1);
    host.sfc = true;
    host.sfcText = "1500";
    engine.RaiseFrequencyBlock(2125, 2295);
    // The SFC text is in Hz and the radio's offset in kHz, so "1500" becomes 1.5.
    EXPECT_DOUBLE_EQ(host.radio1->TrvrOffset(), 1.5);

    host.unloading = true;
    host.captions.clear();
    engine.RaiseFrequencyBlock(1000, 1170);
    EXPECT_EQ(adapter->MMTTYFreqBlock().at(0), 2125);  // window 1 guards before the copy
    EXPECT_EQ(adapter->MarkFreq(), 2125);
    EXPECT_TRUE(host.captions.isEmpty());

    host.unloading = false;
    RecordingMmttyControl& engine2 = Started(2);
    // A block taken in the normal way gives window 2 a known mark of 2125. The block that follows
    // during unloading can then show that the raw values change to 1000 while the mark stays.
    engine2.RaiseFrequencyBlock(2125, 2295);
    host.unloading = true;
    engine2.RaiseFrequencyBlock(1000, 1170);
    EXPECT_EQ(adapter->MMTTYFreqBlock().at(0), 1000);  // window 2 copies first
    EXPECT_EQ(adapter->MarkFreq(), 2125);
    host.unloading = false;
}

// ---------------------------------------------------------------- event 16 and the switches

TEST_F(MmttyAdapterTest, SwitchWordsSetTheFlagsAndTheAfcButton) {
    // Each word is the full state, not a change: 4 is AFC, 8 is Net and 256 is Rev. The steps
    // build on each other. The third one leaves the button alone because AFC was already on, and
    // the fourth colours it because 4 is missing from 8. Reordering the rows changes the expected
    // colours.
    const struct {
        int word;
        bool afc, net, rev;
        const char* afcColour;  // "" when the button is not touched
    } steps[] = {
        {4, true, false, false, "PaleGreen"},
        {4, true, false, false, ""},  // the same word twice changes nothing
        {4 | 8 | 256, true, true, true, ""},
        {8, false, true, false, "Face"},
        {0, false, false, false, ""},
        {16, false, false, false, ""},  // bits outside the three switches mean nothing here
    };
    for (int nr : {1, 2}) {
        SCOPED_TRACE(nr);
        ResetMmttyGlobals();
        RecordingMmttyControl& engine = Started(nr);
        int previous = 0;
        for (const auto& s : steps) {
            host.afcColour.clear();
            engine.RaiseSwitches(s.word);
            EXPECT_EQ(nr == 1 ? DigitalMMTYIo::gMMTTYSwitchBits1 : DigitalMMTYIo::gMMTTYSwitchBits2, s.word);
            // Holds the word that was current before this event, even when the new word is the
            // same, as in the second step.
            EXPECT_EQ(adapter->PrevSwitchBits(), previous);
            EXPECT_EQ(Afc(nr), s.afc) << s.word;
            EXPECT_EQ(Net(nr), s.net) << s.word;
            EXPECT_EQ(Rev(nr), s.rev) << s.word;
            EXPECT_EQ(host.afcColour, QString::fromLatin1(s.afcColour)) << s.word;
            previous = s.word;
        }
    }
}

TEST_F(MmttyAdapterTest, ASwitchWordAgreesWithAFlagLoadedFromTheSettings) {
    // Window 2 loads its AFC flag from its settings but starts with an empty word: MMTTY's
    // first report of AFC on must leave the flag on, not turn it off.
    RecordingMmttyControl& engine = Started(2);
    // The flag is on while the word is still 0. The report then changes the word from 0 to 4, and
    // a handler that flipped the flag for each changed bit would turn it off. It has to be set
    // from the bit itself.
    DigitalMMTYIo::gMMTTYAfcOn2 = true;
    engine.RaiseSwitches(4);
    EXPECT_TRUE(DigitalMMTYIo::gMMTTYAfcOn2);
    EXPECT_EQ(host.afcColour, "PaleGreen");
}

TEST_F(MmttyAdapterTest, SwitchOperationsPostTheWordAndLeaveItToMmttysAnswer) {
    RecordingMmttyControl& engine = Started(1);
    DigitalMMTYIo::gMMTTYSwitchBits1 = 8;
    // Operation 0 adds the bit, 8 | 4 = 12. Operation 1 removes it, 264 without 256 = 8. Operation
    // 2 posts nothing, which is why five calls leave four posts.
    adapter->SetMMTTYSwitch(0, 8, 4);
    adapter->SetMMTTYSwitch(1, 8 | 256, 256);
    adapter->SetMMTTYSwitch(2, 8, 4);
    adapter->TurnMTYRevOn();
    // Works from the stored word 8, not from the 264 just posted, and so posts 0 rather than 256.
    // The stored word moves only when MMTTY reports back, and in this test nothing does.
    adapter->TurnMTYNetOff();
    EXPECT_EQ(engine.Calls(), (QStringList{"post 11 12", "post 11 8", "post 11 264", "post 11 0"}));
    EXPECT_EQ(DigitalMMTYIo::gMMTTYSwitchBits1, 8);

    // The AFC-with-CQ rule changes the word itself; switching off only what it switched on.
    engine.ClearCalls();
    // Nothing has been switched on by this rule yet, so switching off does nothing. The call with
    // 0 then makes the word 8 | 4 = 12, and only after that does the same call with 1 take the 4
    // out again.
    adapter->MMTTYAFCWithCQ(1);
    EXPECT_TRUE(engine.Calls().isEmpty());
    adapter->MMTTYAFCWithCQ(0);
    EXPECT_EQ(DigitalMMTYIo::gMMTTYSwitchBits1, 12);
    EXPECT_TRUE(DigitalMMTYIo::gMMTTYAfcOn1);
    adapter->MMTTYAFCWithCQ(1);
    EXPECT_EQ(DigitalMMTYIo::gMMTTYSwitchBits1, 8);
    // Switching off changes the word but not the flag, which stays on until a report from MMTTY
    // clears it.
    EXPECT_TRUE(DigitalMMTYIo::gMMTTYAfcOn1);
    EXPECT_EQ(engine.Calls(), (QStringList{"post 11 12", "post 11 8"}));
}

TEST_F(MmttyAdapterTest, AfcOnGoesToMmttyAndItsAnswerTurnsTheButtonPaleGreen) {
    RecordingMmttyControl& engine = Started(1);
    // From here on the recording engine answers a posted switch word with a switch event, as the
    // flag can change only through such an answer.
    engine.SetEchoSwitches(true);
    adapter->TurnMTYAFCOn();
    EXPECT_EQ(engine.Calls(), QStringList{"post 11 4"});
    // The answer comes through the event loop, so the flag is not yet set when the call returns.
    // The wait lets events run and gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DigitalMMTYIo::gMMTTYAfcOn1; }, 5000));
    EXPECT_EQ(host.afcColour, "PaleGreen");

    // The "AFC" button: on, so it turns off; MMTTY's answer keeps the button as the click left it.
    host.log.clear();
    adapter->FldigiLockCtrl_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !DigitalMMTYIo::gMMTTYAfcOn1; }, 5000));
    // The first line comes from the click and the second from MMTTY's answer. Both say Face, so
    // the answer does not undo the click.
    EXPECT_EQ(host.log, (QStringList{"Afc Face", "Afc Face"}));
    EXPECT_EQ(engine.Calls().last(), "post 11 0");

    // "HAM": back to MMTTY's HAM default profile.
    adapter->FldigiRevCtrl_Click();
    EXPECT_EQ(engine.Calls().last(), "post 12 0");
}

// ---------------------------------------------------------------- event 11 and the end of transmission

TEST_F(MmttyAdapterTest, TransmitStateToTransmitPerWindow) {
    for (int nr : {1, 2}) {
        SCOPED_TRACE(nr);
        Started(nr);
        // Radio 2 is active in both passes, yet window 1 logs "dots 1". Going to transmit, the
        // dots follow the window and not the active radio.
        host.activeNr = 2;
        engines.Last(nr)->RaiseTransmitState(1);
        EXPECT_EQ(host.log, (QStringList{"guard 1", "gDigitalXmitOn 1", "IsTransmitting 1", "gDigitalTransmitting 1",
                                         "Tx Red", "Rx Face", nr == 1 ? "dots 1" : "dots 2", "guard 0"}));
    }
}

TEST_F(MmttyAdapterTest, BackToReceiveRunsTheEndOfTransmissionInTheMmttyOrder) {
    // These seven steps are the same for all cases, in either window. What depends on the window
    // and the radio setup comes after them and stands in each row.
    const QStringList before = {"guard 1", "Station.SetXmit 0 ''", "gDigitalXmitOn 0", "IsTransmitting 0", "F",
                                "gDigitalTransmitting 0", "IsStopRequested 0"};
    // The two numbers after R are the dot and the timer. With radio 2 active, window 1 gives "R 2
    // 2" normally but "R 1 1" under SO2R. Window 2 with radio 2 active gives "R 2 2" with two
    // windows and "R 2 1" with one. Window 1 clears the transmit box before R, window 2 after it.
    const struct {
        const char* name;
        int nr;
        bool so2r, twoWindow, dueling;
        int active;
        QStringList after;
    } cases[] = {
        {"window 1, radio 1 active", 1, false, false, false, 1,
         {"dots 1", "Tx Face", "Rx Green", "M", "clearTx", "R 1 1", "N", "guard 0"}},
        {"window 1, radio 2 active", 1, false, false, true, 2,
         {"dots 1", "Tx Face", "Rx Green", "M", "clearTx", "R 2 2", "D", "N", "guard 0"}},
        {"window 1, SO2R", 1, true, false, false, 2,
         {"dots 1", "Tx Face", "Rx Green", "M", "clearTx", "R 1 1", "N", "guard 0"}},
        {"window 2, two windows", 2, false, true, false, 2,
         {"Tx Face", "Rx Green", "M", "R 2 2", "clearTx", "N", "guard 0"}},
        {"window 2, one window", 2, false, false, false, 2,
         {"Tx Face", "Rx Green", "M", "R 2 1", "clearTx", "N", "guard 0"}},
        // Window 2 ends its transmit before a hand-over and keeps its send guard through it.
        {"window 2, dueling hand-over", 2, false, true, true, 1,
         {"Tx Face", "Rx Green", "M", "R 1 2", "clearTx", "Station.SetXmit 0 ''", "D", "N"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMmttyControl& engine = Started(c.nr);
        gSO2R = c.so2r;
        gTwoWindow = c.twoWindow;
        host.duelingDue = c.dueling;
        host.activeNr = c.active;
        engine.RaiseTransmitState(0);
        // Compares the complete log, so a step that runs twice or in another place fails, not only
        // one that is left out.
        EXPECT_EQ(host.log, before + c.after);
    }
}

TEST_F(MmttyAdapterTest, BackToReceiveAfterAnAbortAndWhileLoading) {
    for (bool multi : {false, true}) {
        RecordingMmttyControl& engine = Started(1);
        host.aborted = true;
        host.multiComputer = multi;
        engine.RaiseTransmitState(0);
        // The return to receive uses up the abort: the flag is cleared, so the next transmission
        // ends in the normal way.
        EXPECT_FALSE(host.aborted);
        // After an abort the station's transmit is switched off here only in a multi-computer
        // setup. Without an abort that step is also taken on a single computer, as the test above
        // shows.
        EXPECT_EQ(host.log.contains("Station.SetXmit 0 ''"), multi);
    }
    // Window 1 ignores transmit states while it loads; window 2 has no such guard.
    host.loading = true;
    Started(1).RaiseTransmitState(1);
    EXPECT_TRUE(host.log.isEmpty());
    Started(2).RaiseTransmitState(1);
    EXPECT_FALSE(host.log.isEmpty());
    host.loading = false;
}

// Profile n is posted as message 24 with n - 1, so {PROFILE3} gives 2. {PROFILE0} posts nothing
// and only asks for the HAM default later. Upper and lower case both work, and two macros for the
// same profile are both removed but posted once. {PROFILE9} is not a macro and stays in the text
// to be sent.
TEST_F(MmttyAdapterTest, ProfileMacrosSelectNowAndResetToHamDefaultAfterTheTransmission) {
    const struct {
        const char* message;
        const char* left;
        std::vector<std::pair<int, int>> posted;
        bool hamDefault;
    } cases[] = {
        {"{PROFILE0}CQ TEST {PROFILE3}", "CQ TEST ", {{24, 2}}, true},
        {"CQ {profile2} {PROFILE2}{PROFILE8}", "CQ  ", {{24, 1}, {24, 7}}, false},
        {"{PROFILE9} TU", "{PROFILE9} TU", {}, false},
        {"TU 599", "TU 599", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingMmttyControl& engine = Started(1);
        QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(adapter->CheckForProfiles(message), QString::fromLatin1(c.left));
        // The text is changed in place as well as returned, so a caller's own string loses its
        // macros too.
        EXPECT_EQ(message, QString::fromLatin1(c.left));
        EXPECT_EQ(engine.Posted(), c.posted);
        EXPECT_EQ(adapter->IsHamDefaultAfterTx(), c.hamDefault);
    }
}

TEST_F(MmttyAdapterTest, AMessageGoesOutByMethod33AndComesBackToReceive) {
    for (int nr : {1, 2}) {
        SCOPED_TRACE(nr);
        RecordingMmttyControl& engine = Started(nr);
        // Writes a line when the posted message is delivered, not when it is posted; the wait at
        // the end of the loop depends on that difference.
        engine.OnPosted(MmttyMessages::kHamDefault, [&](int) { host.log << "MMTTY HAM default"; });
        adapter->SendText("{PROFILE0}{PROFILE3}CQ DE K1XX K1XX K");
        // The profile has to be posted before the text goes out through 33, and the text must no
        // longer contain the macros.
        EXPECT_EQ(engine.Calls(), (QStringList{"post 24 2", "33 CQ DE K1XX K1XX K"}));
        engine.RaiseTransmitState(1);
        engine.RaiseTransmitState(0);
        // The HAM default asked for by {PROFILE0} is held back until the transmission has ended,
        // then posted once, and the request is cleared.
        EXPECT_EQ(engine.Calls().last(), "post 12 0");
        EXPECT_FALSE(adapter->IsHamDefaultAfterTx());
        const QStringList expected =
            nr == 1 ? QStringList{"F", "M", "clearTx", "R 1 1", "N"} : QStringList{"F", "M", "R 1 1", "clearTx", "N"};
        QStringList steps;
        // Keeps the single-letter steps, R with its numbers and the clearing of the transmit box.
        // The guard, button and flag lines are dropped, as the test of the full order covers them.
        for (const QString& line : host.log)
            if (line.size() == 1 || line.startsWith("R ") || line == "clearTx") steps << line;
        EXPECT_EQ(steps, expected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.log.contains("MMTTY HAM default"); }, 5000));
    }
}

// ---------------------------------------------------------------- event 12 (2): the start-up retries

TEST_F(MmttyAdapterTest, WithoutHelpAStartFailureStartsAgainAtOnce) {
    for (int nr : {1, 2}) {
        RecordingMmttyControl& engine = Started(nr);
        engine.RaiseStatus(2);
        // Starting again is a second "10 True" made inside the handler itself, with no timer in
        // between, so it is already recorded when RaiseStatus returns.
        EXPECT_EQ(engine.Calls(), QStringList{"10 True"});
        QStringList expected = {" MMTTY FAILED TO INITIALIZE! Retrying..."};
        if (nr == 1) expected << "MMTTY Disconnected";
        EXPECT_EQ(host.captions, expected);
        EXPECT_FALSE(adapter->IsMMTTYRetryActive());
    }
}

TEST_F(MmttyAdapterTest, ElevenStartFailuresEndWithUnableToInitialize) {
    for (int nr : {1, 2}) {
        SCOPED_TRACE(nr);
        Platform::MsgBoxRecorder::Clear();
        RecordingMmttyControl& engine = Started(nr);
        // Help is what selects the counted retries; without it a failure just starts the engine
        // again.
        host.giveHelp = true;
        engine.RaiseStatus(2);
        // The handler returns with only the first retry begun: the rest follow from the timer.
        EXPECT_EQ(adapter->MMTTYInitRetries(), 1);
        EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
        // Runs the event loop so that the retry timer can fire, until the final message box is
        // recorded or 10 seconds have passed.
        ASSERT_TRUE(QTest::qWaitFor([] { return !Platform::MsgBoxRecorder::Boxes().empty(); }, 10000));
        const auto& boxes = Platform::MsgBoxRecorder::Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unable to Initialize MMTTY.");
        EXPECT_EQ(boxes[0].title, "Unable to Get MMTTY Started!");
        // The count stops at 10. The first failure starts retry 1, the tenth starts retry 10, and
        // the eleventh brings the message box instead of another try. That also gives ten "10
        // True" calls, as the one from the start was cleared.
        EXPECT_EQ(adapter->MMTTYInitRetries(), 10);
        EXPECT_EQ(engine.Calls().count("10 True"), 10);
        EXPECT_TRUE(host.captions.contains(" MMTTY FAILED TO INITIALIZE! Retrying...#10"));
        EXPECT_FALSE(host.captions.contains(" MMTTY FAILED TO INITIALIZE! Retrying...#11"));
        // Window 1 clears its retry flag after giving up; window 2 keeps it, so its next
        // failure report only clears it.
        EXPECT_EQ(adapter->IsMMTTYRetryActive(), nr == 2);
        // One more failure after giving up behaves differently per window: window 1 shows the box
        // a second time, while window 2 uses the report up to clear its flag and the count of
        // boxes stays at 1.
        engine.RaiseStatus(2);
        EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), nr == 1 ? 2u : 1u);
        EXPECT_FALSE(adapter->IsMMTTYRetryActive() && nr == 2);
    }
}

TEST_F(MmttyAdapterTest, AHangingStartIsKickedAndAFailureDuringTheRetryEndsIt) {
    RecordingMmttyControl& engine = Started(1);
    host.giveHelp = true;
    // The engine claims to be still starting, so the retry does not end in a plain failure and the
    // adapter goes on to kick it.
    engine.SetStartingAnswer(true);
    const QString hWnd = QString::number(engine.hWnd());
    engine.RaiseStatus(2);
    // The handler has only begun the retry. The kicks, which register the window handle again,
    // come later from the timer.
    EXPECT_EQ(engine.PostedCount(MmttyMessages::kRegister), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.PostedCount(MmttyMessages::kRegister) >= 2; }, 5000));
    // The try number counts down, so #55 is the first kick and #54 the second.
    EXPECT_TRUE(host.captions.contains(" Retrying... Invoking Kick #1 Try #55"));
    EXPECT_TRUE(host.captions.contains(" Retrying... Invoking Kick #1 Try #54"));
    EXPECT_EQ(engine.Calls().first(), "10 True");
    EXPECT_EQ(engine.Calls().at(1), "post 0 " + hWnd);

    // A second failure ends this retry's kicks; MMTTY still down, the next retry begins.
    engine.RaiseStatus(2);
    EXPECT_FALSE(adapter->IsMMTTYRetryActive());
    // The ended retry does not stop the sequence. The timer finds MMTTY still down and begins
    // retry 2, which sets the flag again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adapter->MMTTYInitRetries() == 2; }, 5000));
    EXPECT_TRUE(adapter->IsMMTTYRetryActive());

    // MMTTY comes up: the kicks stop and no further retry follows.
    engine.SetStartingAnswer(false);
    engine.SetConnectedAnswer(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adapter->IsMMTTYRetryActive(); }, 5000));
    EXPECT_FALSE(adapter->IsRetryPending());
    // Success leaves the count where it was, at 2; it is not set back to 0 when MMTTY comes up.
    EXPECT_EQ(adapter->MMTTYInitRetries(), 2);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
}

// ---------------------------------------------------------------- close, setup, timer, window-1 events

TEST_F(MmttyAdapterTest, CloseSetupAndTheKeyingPortReads) {
    RecordingMmttyControl& engine1 = Started(1);
    adapter->CloseMMTTY();
    EXPECT_EQ(engine1.Calls(), QStringList{"post 2 0"});
    EXPECT_EQ(adapter->MMTTYLoaded(), 0);
    adapter->CloseMMTTY();  // window 1: only while MMTTY is loaded
    // The first close set the loaded state to 0, so the second one posts nothing and the count
    // stays at one call.
    EXPECT_EQ(engine1.Calls().size(), 1);

    engine1.ClearCalls();
    adapter->mnusetupmmtty_Click();
    EXPECT_EQ(engine1.Calls(), QStringList{"post 13 0"});
    EXPECT_EQ(host.log, (QStringList{"closePort", "refocus", "Timer2"}));

    // Window 1 reads MMTTY's keying port from its timer and on event 23; 15 is ignored.
    const int reads = engine1.KeyingPortReads();
    engine1.RaiseText("EXTFSK");
    EXPECT_EQ(engine1.KeyingPortReads(), reads + 1);
    engine1.RaiseValue(3);
    EXPECT_EQ(adapter->MMTTYtimer().interval(), 500);
    // More than reads + 1 means at least one read beyond the one that event 23 caused, and that
    // one has to come from the 500 ms timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine1.KeyingPortReads() > reads + 1; }, 5000));

    // Replaces the adapter of window 1, so the timer looked at below belongs to window 2, where it
    // must not run.
    RecordingMmttyControl& engine2 = Started(2);
    adapter->CloseMMTTY();
    adapter->CloseMMTTY();  // window 2: always
    EXPECT_EQ(engine2.Calls(), (QStringList{"post 2 0", "post 2 0"}));
    engine2.RaiseText("EXTFSK");
    EXPECT_EQ(engine2.KeyingPortReads(), 0);
    EXPECT_FALSE(adapter->MMTTYtimer().isActive());

    // An engine error while closing is shown to the operator.
    engine2.FailNextCall("MMTTY is gone");
    adapter->CloseMMTTY();
    ASSERT_FALSE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().back().text, "MMTTY is gone");
}

}  // namespace
