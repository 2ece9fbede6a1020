/*
 * Stands in for everything around the engine window, so that tests can compare what the window
 * asked for, and in what order, as plain text. The host and its two radios write to one shared
 * log, while received text goes to separate lists. The browser's services keep a log of their own
 * and supply answers prepared by the test. The fixture puts the fake engines, services and audio
 * into the program's globals in SetUp and takes them out in TearDown, after destroying the window.
 * Tests usually set the host's public fields or call Seed first, then Loaded, and afterwards
 * examine the logs.
 */
#pragma once
// The MMVARI engine window's test fixture: a recording digital window (host), a logging radio,
// a station view for the status line, and the fake modem installed for each test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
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
#include "digital/engines/mmvari_rx_browser.h"
#include "platform/ini_file.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/fake_entry_window.h"

namespace MmvariTestSupport {
using CommonWithVemb::GetSetting;
using CommonWithVemb::SaveSetting;

// A radio that writes its transmit switch to the host's log.
class MmvariLoggingRadio : public RadioInterface {
public:
    // The log is held by reference and belongs to the host, so a radio must not write after its
    // host is gone.
    MmvariLoggingRadio(int nr, QStringList& log) : RadioInterface(nr), m_log(log) {}
    // A bool is printed as 0 or 1, for example "radio1.SetXmit 1".
    void SetXmit(bool transmitting) override { m_log << QStringLiteral("radio%1.SetXmit %2").arg(RadioNr()).arg(transmitting); }
    // The receive frequency as the test sets it, and the retunes asked of the radio.
    double frequency = 0;
    double Frequency() const override { return frequency; }
    // The four flags are printed as digits without gaps, in parameter order. A retune to 14070
    // that sets only makeActive reads "radio1.SetFrequency 14070.000 1000". The frequency field is
    // not changed, so Frequency() keeps returning what the test put there.
    void SetFrequency(double kHz, bool makeActive, bool leaveSplit, bool switchToVfoB, bool removeQueued) override {
        m_log << QStringLiteral("radio%1.SetFrequency %2 %3%4%5%6")
                     .arg(RadioNr())
                     .arg(kHz, 0, 'f', 3)
                     .arg(makeActive)
                     .arg(leaveSplit)
                     .arg(switchToVfoB)
                     .arg(removeQueued);
    }

private:
    QStringList& m_log;
};

// A digital window as far as the engine window reaches it: every call written to the log.
class MmvariRecordingHost : public MmvariHost {
public:
    // Must stay declared above radio1 and radio2, whose initialisers bind a reference to it.
    QStringList log;
    // The pair is stored channel first, the reverse of the call's parameter order.
    QList<QPair<int, QString>> box;       // PSKTextHandler (channel, text)
    QList<QPair<int, QString>> browser;   // RecieveDatafromMMVARI
    int channelCount = 1;
    QString keyingType = QStringLiteral("AFSK");
    int modeCode = 2;
    // Empty unless a test creates one, so DigitalPort() returns null by default. The host keeps
    // ownership.
    std::unique_ptr<TovoPort> port;
    bool browserLoaded = false, duelingDue = false, minimised = false;
    int keysForwarded = 0;
    // Both radios share the host's log, which makes the order of radio calls and window calls
    // visible in a single list.
    std::shared_ptr<MmvariLoggingRadio> radio1 = std::make_shared<MmvariLoggingRadio>(1, log);
    std::shared_ptr<MmvariLoggingRadio> radio2 = std::make_shared<MmvariLoggingRadio>(2, log);
    // The window's radio and the active radio are separate numbers. MakeActiveRadio changes only
    // activeNr, so a test can have the window work on a radio that is not active.
    int windowRadioNr = 1;
    int activeNr = 1;

    void PSKTextHandler(const QString& text, int channel) override { box << qMakePair(channel, text); }
    bool IsBrowserLoaded() const override { return browserLoaded; }
    void RecieveDatafromMMVARI(const QString& text, int channel) override { browser << qMakePair(channel, text); }
    void UnloadBrowser() override { log << QStringLiteral("unloadBrowser"); }
    void SwapRxBoxes(int a, int b) override { log << QStringLiteral("swap boxes %1 %2").arg(a).arg(b); }
    void ShowTransmitButtons(bool tx) override { log << (tx ? QStringLiteral("buttons TX") : QStringLiteral("buttons RX")); }
    void ColourReceiveButtons(int nr) override { log << QStringLiteral("colour %1").arg(nr); }
    void ClearTransmitBox() override { log << QStringLiteral("clearTx"); }
    void FocusTransmitBox() override { log << QStringLiteral("focusTx"); }
    bool IsEntryWindowMinimised() const override { return minimised; }
    int PSKChannelCount() const override { return channelCount; }
    QString KeyingType() const override { return keyingType; }
    int DigitalModeCode() const override { return modeCode; }
    // Kept as state and not logged, so a later DigitalModeCode() returns the new value.
    void SetDigitalModeCode(int code) override { modeCode = code; }
    TovoPort* DigitalPort() override { return port.get(); }
    bool IsShuttingDown() const override { return false; }
    void SetDigitalXmitOn(bool on) override { log << QStringLiteral("XmitOn %1").arg(on); }
    void SetDigitalTransmitting(bool on) override { log << QStringLiteral("Transmitting %1").arg(on); }
    void SetSendGuard(bool on) override { log << QStringLiteral("guard %1").arg(on); }
    void SetTransmittingDI(int nr) override { log << QStringLiteral("TransmittingDI %1").arg(nr); }
    void SetFocusWindowNr(int nr) override { log << QStringLiteral("focusWindow %1").arg(nr); }
    // Any number other than 2 selects radio 1, so the result is not null for a mistaken number.
    RadioInterface* WindowRadio() override { return windowRadioNr == 2 ? radio2.get() : radio1.get(); }
    RadioInterface* ActiveRadio() override { return activeNr == 2 ? radio2.get() : radio1.get(); }
    void MakeActiveRadio(RadioInterface* r) override {
        // A null radio leaves the active number alone, yet the call is still logged with that
        // number.
        activeNr = r ? r->RadioNr() : activeNr;
        log << QStringLiteral("active %1").arg(activeNr);
    }
    void StationSetXmit(bool on, const QString& caption) override {
        // The quotes make an empty caption visible: "Station.SetXmit 0 ''".
        log << QStringLiteral("Station.SetXmit %1 '%2'").arg(on).arg(caption);
    }
    void SetDotColors(int nr, int colour) override { log << QStringLiteral("dots %1 %2").arg(nr).arg(colour); }
    void RefocusEntryWindow() override { log << QStringLiteral("refocus"); }
    void FocusActiveWindow() override { log << QStringLiteral("focusActive"); }
    // Only the number of forwarded keys is kept; the event itself is not looked at.
    void ForwardKey(QKeyEvent*) override { ++keysForwarded; }
    // Each end step leaves its letter, R and F with a window number as well, so a test can read
    // the sequence of steps from the log.
    void EndStepM() override { log << QStringLiteral("M"); }
    void EndStepR(int nr) override { log << QStringLiteral("R %1").arg(nr); }
    void EndStepF(int nr) override { log << QStringLiteral("F %1").arg(nr); }
    void EndStepN() override { log << QStringLiteral("N"); }
    // The answer stays the same until the test changes duelingDue; asking does not use it up.
    bool IsDuelingHandOverDue() override { return duelingDue; }
    void EndStepD() override { log << QStringLiteral("D"); }
    // The prefix is the same as in ShowTransmitButtons, so compare whole entries such as "buttons
    // TX" and not only their start.
    void LoadButtonSet(const QString& name) override { log << QStringLiteral("buttons ") + name; }
    bool autoOffset = false;
    bool IsAutoTRXUpdate() const override { return autoOffset; }
    // -1 shows that no caption frequency has been set, which 0 could not do clearly.
    double captionFrequency = -1;
    void SetCaptionFrequency(double kHz) override { captionFrequency = kHz; }
    bool selfSpot = false;
    // Keeps every write in order, including repeated values, whereas selfSpot holds only the
    // latest one.
    QList<bool> selfSpotWrites;
    bool IsSelfSpotOnTune() const override { return selfSpot; }
    void SetSelfSpotOnTune(bool on) override {
        selfSpot = on;
        selfSpotWrites << on;
    }
    void SetSpotLocalFrequency(double kHz) override { log << QStringLiteral("spotLocal %1").arg(kHz, 0, 'f', 3); }
};

// The layers above the browser: a processor that prints each text into the channel's box and
// records it, and the entry windows and engine restarts written to a log.
class MmvariRecordingServices : public MmvariMultiRXServices {
public:
    QList<QPair<int, QString>> processed;  // RxComData (channel, text)
    QStringList log;
    QString wordUnderPointer;
    // Used up from the front, one for each search; once the list is empty the answer is an empty
    // string.
    QStringList garbageAnswers;  // MasterMatchinGarbage answers in order
    int activeRadio = 1;

    class Processor : public MmvariBrowserTextProcessor {
    public:
        // Holds references to the services and the browser, so both have to outlive the processor.
        Processor(MmvariRecordingServices& s, MMVARIRXBrowser& b) : m_s(s), m_b(b) {}
        // The text is recorded for any channel but printed only for 1 to NumberofChannels, because
        // the boxes are numbered from 1. With two channels, text for channel 3 appears in
        // processed and in no box.
        void RxComData(QString& text, int channel) override {
            m_s.processed << qMakePair(channel, text);
            if (channel >= 1 && channel <= m_b.NumberofChannels) m_b.rtfRX(channel)->insertPlainText(text);
        }
        // The position is ignored: the test decides which word lies under the pointer.
        QString RichWordOver(QTextEdit&, const QPoint&) override { return m_s.wordUnderPointer; }
        QString MasterMatchinGarbage(const QString&, const QString& pair, int, bool) override {
            m_s.log << QStringLiteral("garbage ") + pair;
            // takeFirst must not be called on an empty list, hence the check before it.
            return m_s.garbageAnswers.isEmpty() ? QString() : m_s.garbageAnswers.takeFirst();
        }

    private:
        MmvariRecordingServices& m_s;
        MMVARIRXBrowser& m_b;
    };
    // The caller owns the processor, while its records go into this object and remain after the
    // processor is destroyed.
    std::unique_ptr<MmvariBrowserTextProcessor> CreateTextProcessor(MMVARIRXBrowser& b) override {
        return std::make_unique<Processor>(*this, b);
    }
    int ActiveRadioNr() override { return activeRadio; }
    void PutCallInEntryWindow(int radioNr, const QString& call, bool sendSpace) override {
        // Call and suffix are filled in by one arg call, so a percent sign inside the call text is
        // not taken for a placeholder. A result looks like "entry1 K1XX +space".
        log << QStringLiteral("entry%1 %2%3").arg(radioNr).arg(call, sendSpace ? QStringLiteral(" +space") : QString());
    }
    void RestartMmvariEngine(int windowNr) override { log << QStringLiteral("restart %1").arg(windowNr); }
};

// A station that always exists, with the focus on window 1 and two status windows whose text can
// be checked.
struct MmvariStationView : StationView {
    struct Window : TestSupport::StatusWindow {
        // Counts status writes, so a test can tell a repeated write of the same text from no write
        // at all.
        int count = 0;
        void SetStatusBarText(const QString& t, const QString& p) override {
            StatusWindow::SetStatusBarText(t, p);
            ++count;
        }
    } windows[2];
    bool Exists() const override { return true; }
    QString MyCall() const override { return QStringLiteral("K1XX"); }
    int FocusWindowNr() override { return 1; }
    // The interface wants a writable window from a const method, hence the cast. Number 2 gives
    // the second window and any other number the first.
    EntryWindowServices* EntryWindowFor(int nr) const override { return const_cast<Window*>(&windows[nr == 2 ? 1 : 0]); }
    EntryWindowServices* FocusWindow() const override { return EntryWindowFor(1); }
    void ShowInfoMessage(const QString&) override {}
};

class MmvariWindowTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        // The program's own pointer is saved before it is overwritten, as TearDown has to put it
        // back for the tests that follow.
        programEngines = gMmvariEngines;
        gMmvariEngines = &engines;
        programServices = gMmvariMultiRXServices;
        gMmvariMultiRXServices = &services;
        // Two outputs and two inputs are the default; a derived fixture can install another set
        // after this SetUp.
        audio = std::make_shared<TovoV5WAVELib::FakeAudioBackend>(QStringList{"Out A", "Out B"},
                                                                   QStringList{"In A", "In B"});
        TovoV5WAVELib::SetDefaultAudioSystem(audio, std::make_shared<TovoV5WAVELib::UnavailableMixer>());
        gTwoWindow = false;
        gSO2R = false;
        Platform::MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        // The window goes first, while the fake engines, services and audio are still installed,
        // so its closing code does not reach the program's own ones.
        window.reset();
        gMmvariEngines = programEngines;
        gMmvariMultiRXServices = programServices;
        TovoV5WAVELib::SetDefaultAudioSystem(nullptr, nullptr);
        gTwoWindow = false;
        SettingsFixture::TearDown();
    }
    // A stored setting; the setup dialog's keys that the table does not list yet are read
    // from the settings file's Configurer section, so they are written there.
    static void Seed(const QString& key, const QVariant& value) {
        // Keys known to the settings catalogue take the normal route; the return keeps them from
        // being written to the file section as well.
        if (Installed(gSettingsCatalog).Find(key)) {
            SaveSetting(key, value);
            return;
        }
        // A bool is spelled out as "True" or "False", because QVariant::toString would give
        // lower-case words.
        const QString text = value.typeId() == QMetaType::Bool ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                                                               : value.toString();
        Platform::IniFile(gIniFilePath).Write(QStringLiteral("Configurer"), key, text);
    }
    // Window of instance nr loaded with the fake modem; its calls and the host's log cleared
    // when clear is set.
    FakeMmvari& Loaded(int nr, bool clear = true) {
        window = std::make_unique<PskEngineWindow>(nr, host);
        window->Load();
        // Asked for after Load, so that the result is the modem which this window has just
        // obtained.
        FakeMmvari* m = engines.Last(nr);
        EXPECT_NE(m, nullptr);
        if (clear) {
            m->ClearCalls();
            host.log.clear();
        }
        return *m;
    }

    MmvariEngines* programEngines = nullptr;
    // A member, so each test starts with a new set of fake modems and none of the recorded calls
    // carry over.
    FakeMmvariEngines engines;
    std::shared_ptr<TovoV5WAVELib::FakeAudioBackend> audio;
    MmvariRecordingHost host;
    MmvariMultiRXServices* programServices = nullptr;
    MmvariRecordingServices services;
    // Declared last and therefore destroyed first, ahead of the host it was given, even if
    // TearDown has not already released it.
    std::unique_ptr<PskEngineWindow> window;
};

}  // namespace MmvariTestSupport
