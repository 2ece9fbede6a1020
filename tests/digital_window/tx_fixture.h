/*
 * Supplies the fixture and test doubles for transmit tests on a digital window. A test derived
 * from TxWindowTest opens a window, then joins it to an MMTTY adapter or an fldigi engine that the
 * fixture owns, or puts a recording port on the digital port global. What the window sends is then
 * read back from the recorded control calls, XML-RPC calls or port writes. The window holds plain
 * pointers to these engines and the program's globals point at fixture members, so TearDown has to
 * undo both before the members go.
 */
#pragma once
// The program started in-process with a digital window open, and the window's engines on their
// recording stand-ins: MMTTY's recording control, fldigi's fake XML-RPC server, a serial port
// whose writes are seen one by one.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "digital/engines/fldigi_engine.h"
#include "digital/engines/mmtty_adapter.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/digital_entry_targets.h"
#include "messages/globals.h"
#include "platform/comm_port.h"
#include "radio/globals.h"
#include "radio/tovo_port.h"
#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/digital_window/frame_fixture.h"

namespace TxTest {

// A window as far as its MMTTY adapter reaches it: nothing of it matters to the transmit path.
class TxMmttyHost : public MmttyHost {
public:
    void SetCaption(const QString&) override {}
    void RxComData(const QString&, int) override {}
    void ColourButton(MmttyButton, MmttyColour) override {}
    void SetAlignEnabled(bool) override {}
    void ClearTransmitBox() override {}
    void LoadRTTYini() override {}
    QString PortType() const override { return QStringLiteral("Soundcard"); }
    QString MmttyPath() const override { return {}; }
    QString KeyingType() const override { return QStringLiteral("AFSK"); }
    bool IsGiveMMTTYHelp() const override { return false; }
    bool IsLoading() const override { return false; }
    bool IsUnloading() const override { return false; }
    bool IsAborted() const override { return false; }
    void SetIsAborted(bool) override {}
    void SetIsTransmitting(bool) override {}
    void SetIsStopRequested(bool) override {}
    bool IsAutoTRXUpdate() const override { return false; }
    bool IsSfcEnabled() const override { return false; }
    QString SfcFrequencyText() const override { return {}; }
    QString DisplayCaptionFreq() const override { return QStringLiteral("Exact"); }
    void SetDigitalXmitOn(bool) override {}
    void SetDigitalTransmitting(bool) override {}
    void SetSendGuard(bool) override {}
    RadioInterface* WindowRadio() override { return nullptr; }
    RadioInterface* ActiveRadio() override { return nullptr; }
    void StationSetXmit(bool, const QString&) override {}
    bool IsMultiComputer() const override { return false; }
    void SetDotColors(int) override {}
    void RefocusEntryWindow() override {}
    void CloseDigitalPort() override {}
    void EnableTimer2() override {}
    void EndStepF() override {}
    void EndStepM() override {}
    void EndStepR(int, int) override {}
    bool IsDuelingHandOverDue() override { return false; }
    void EndStepD() override {}
    void EndStepN() override {}
};

// Ignores every notification from the engine and reports a default-constructed radio state, so a
// test sees fldigi only through the calls its fake server records.
class TxFldigiHost : public FldigiHost {
public:
    RadioState FldigiRadioState() override { return {}; }
    void FldigiSetDigiOffset(double) override {}
    void PSKTextHandler(const QString&, int) override {}
    void FldigiCaption(const QString&, double) override {}
    void FldigiModeChanged(int, bool) override {}
    void FldigiTransmitStarted() override {}
    void FldigiTransmitEnded() override {}
    void FldigiStarted() override {}
    void FldigiStopped() override {}
    void FldigiLost() override {}
    void FldigiStatusMessage(const QString&) override {}
};

// A serial port that remembers each write as it was handed over, and passes it on.
class TxRecordingPort : public Platform::CommPort {
public:
    // One entry per Output call, so the split into writes can be checked as well as the bytes:
    // "{TX}CQ TEST K1ABC{RX}" on a TNC leaves 15 entries, the TX row, thirteen single characters
    // and the RX row.
    QList<QByteArray> writes;
    void Output(const QByteArray& bytes) override {
        writes << bytes;
        Platform::CommPort::Output(bytes);
    }
    // Joins the writes in order, for checks where the split between them does not matter.
    QByteArray All() const {
        QByteArray all;
        for (const QByteArray& w : writes) all += w;
        return all;
    }
};

// The digital routes as the program will take them: an abort reaches the window it names.
class TxForwardingLogger : public RecordingDigitalLogger {
public:
    void AbortXmit(int digitalWindowNr) override {
        RecordingDigitalLogger::AbortXmit(digitalWindowNr);
        // Any number other than 2 goes to window 1, so 0 does too. When that window is not loaded,
        // the abort is recorded and goes no further.
        if (DigitalWindow* w = DigitalWindows::Loaded(digitalWindowNr == 2 ? 2 : 1)) w->AbortXmit();
    }
};

class TxWindowTest : public FrameTest::DigitalFrameTest {
protected:
    void SetUp() override {
        DigitalFrameTest::SetUp();
        SetIni("Radio", "Digital 2 Type", "Soundcard");
        // Saved before any join or ForwardAborts replaces them, so that TearDown can put them
        // back.
        m_programEngines = gMmttyEngines;
        m_programLogger = gDigitalLogger;
    }
    void TearDown() override {
        // The windows let go of their engines first, because the clear() calls below destroy the
        // objects these pointers refer to.
        for (int n : {2, 1})
            if (DigitalWindow* w = DigitalWindows::Loaded(n)) {
                w->Mmtty = nullptr;
                w->Fldigi = nullptr;
            }
        mmtty.clear();
        fldigi.clear();
        gMmttyEngines = m_programEngines;
        // Restored only while the fixture's own logger is installed; a logger put there by other
        // code stays.
        if (gDigitalLogger == &forwarding) gDigitalLogger = m_programLogger;
        // These globals outlive a single test, so each is reset here lest a keyed flag, a queued
        // text or a port owned by a finished test reach the next one.
        gDigitalPort1 = gDigitalPort2 = nullptr;
        gDigitalTransmitting = gDigitalXmitOn = gStartingXmit1 = gStartingXmit2 = false;
        gPendingSCQ = false;
        gFollowOnText.clear();
        QTCPartnerCall.clear();
        gLastSentKey = -1;
        gLastSentRadioNr = 0;
        gDuelingInterrupted = false;
        gDuelingCQs = false;
        gSO2R = false;
        gSO2RSingleTxLockout = 0;
        DigitalFrameTest::TearDown();
    }

    // The window's MMTTY on a recording control.
    RecordingMmttyControl* JoinMmtty(DigitalWindow* w) {
        // Installed before AcquireEngine, so that the adapter gets its control from the recording
        // set.
        gMmttyEngines = &engines;
        mmtty.push_back(std::make_unique<MmttyAdapter>(w->WindowNr(), mmttyHost));
        EXPECT_TRUE(mmtty.back()->AcquireEngine());
        w->InterfaceType = QStringLiteral("MMTTY");
        w->Mmtty = mmtty.back().get();
        RecordingMmttyControl* control = engines.Last(w->WindowNr());
        // Drops the calls made while acquiring, so a test sees just what its own actions cause.
        // The control can be null here, and the caller then gets null.
        if (control) control->ClearCalls();
        return control;
    }
    // The window's fldigi on the fake server, every call answered at once.
    void JoinFldigi(DigitalWindow* w) {
        // The reply is the string "tx" whatever the method, and it is set before the client
        // attaches so that even the first call finds an answer.
        server.SetReply([](const FldigiTest::RecordedCall&) {
            return FldigiTest::FakeServer::Answer(FldigiXmlRpc::Value::String(QStringLiteral("tx")));
        });
        fldigi.push_back(std::make_unique<FldigiEngine>(w->WindowNr(), &fldigiHost));
        fldigi.back()->AttachClient(server.Port());
        fldigi.back()->Client()->SetCallTimeoutMs(1000);
        w->InterfaceType = QStringLiteral("Fldigi");
        w->Fldigi = fldigi.back().get();
        // Forgets the calls made while attaching, so FldigiCalls starts with the test's own.
        server.ClearCalls();
    }
    // The XML-RPC calls so far: "method" or "method(text)".
    QStringList FldigiCalls() const {
        // Only a first parameter of string type is shown: a call with the text "CQ" gives
        // "method(CQ)", while one whose first parameter has another type gives the bare method
        // name. Later parameters are left out.
        QStringList out;
        for (const auto& c : server.Calls())
            out << (c.params.isEmpty() || c.params[0].type != FldigiXmlRpc::Value::Type::String
                        ? c.method
                        : c.method + QLatin1Char('(') + c.params[0].text + QLatin1Char(')'));
        return out;
    }
    // Takes effect from this call on, since SetUp leaves the logger as it was; TearDown takes it
    // out again.
    void ForwardAborts() { gDigitalLogger = &forwarding; }

    // Lets the program run until the condition holds (at most the limit).
    template <typename Test>
    static bool Until(Test test, int limitMs = 5000) {
        QElapsedTimer t;
        t.start();
        while (!test() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The condition is evaluated once more after the loop, even when it has just held. It must
        // therefore stay true when repeated, and one that reads data, as the serial tests' FarEnd
        // does, reads a second time.
        return test();
    }

    // Declared ahead of the engines that use them, the hosts, the recording set and the server are
    // destroyed after those engines.
    RecordingMmttyEngines engines;
    TxMmttyHost mmttyHost;
    std::vector<std::unique_ptr<MmttyAdapter>> mmtty;
    TxFldigiHost fldigiHost;
    FldigiTest::FakeServer server;
    std::vector<std::unique_ptr<FldigiEngine>> fldigi;
    TxForwardingLogger forwarding;

private:
    MmttyEngines* m_programEngines = nullptr;
    DigitalLoggerIf* m_programLogger = nullptr;
};

}  // namespace TxTest
