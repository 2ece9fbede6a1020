// The digital window with fldigi as its engine, against a stand-in fldigi (a small program that
// waits, and a stand-in XML-RPC server playing fldigi's side): the start from the last engine,
// the radio and the caption, received text, a transmission fldigi started itself and its end,
// the Lock, Rev and AFC switches, and the close that stores the modem and ends the program.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocalServer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <mutex>
#include <utility>

#include "digital/engines/engine_windows.h"
#include "digital/engines/fldigi_engine.h"
#include "digital/window/digital_window_engines.h"
#include "digital/window/rx_box.h"
#include "entry/entry_window.h"
#include "contest/contest.h"
#include "core/mode.h"
#include "logdb/contact.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "station/station.h"
#include "messages/globals.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/digital_engines/fldigi_fake_server.h"
#include "tests/support/fldigi_peer.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/reserved_ports.h"

#include <csignal>
#include <sys/types.h>

namespace {

using FldigiTest::FakeServer;
using FldigiTest::RecordedCall;
using FldigiXmlRpc::Value;

// fldigi's side as the tests change it.
struct EnginesFldigiState {
    std::mutex mutex;
    QString modem = QStringLiteral("RTTY");
    QString trx = QStringLiteral("rx");
    QByteArray rxData;
    QString pidFile;  // the stand-in program's pid; it answers only while that file is there
    bool keepsModem = false;  // the modem asked for is not taken (fldigi still settling in its own)
};

QByteArray EnginesFldigiReply(EnginesFldigiState& s, const RecordedCall& call) {
    std::lock_guard<std::mutex> lock(s.mutex);
    const QString& m = call.method;
    if (m == QLatin1String("fldigi.name"))
        return QFile::exists(s.pidFile) ? FakeServer::Untyped(QStringLiteral("fldigi")) : FakeServer::Http("", 503);
    if (m == QLatin1String("fldigi.version")) return FakeServer::Untyped(QStringLiteral("4.1.23"));
    if (m == QLatin1String("modem.set_by_name")) {
        if (!s.keepsModem) s.modem = call.params.value(0).text;
        return FakeServer::Untyped(s.modem);
    }
    if (m == QLatin1String("modem.get_name")) return FakeServer::Untyped(s.modem);
    if (m == QLatin1String("modem.get_carrier")) return FakeServer::Answer(Value::Int(1000));
    if (m == QLatin1String("main.get_status1")) return FakeServer::Untyped(QStringLiteral("45 /170 "));
    if (m == QLatin1String("main.get_trx_status")) return FakeServer::Untyped(s.trx);
    if (m == QLatin1String("rx.get_data") || m == QLatin1String("tx.get_data")) {
        const QByteArray data = m == QLatin1String("rx.get_data") ? s.rxData : QByteArray();
        if (m == QLatin1String("rx.get_data")) s.rxData.clear();
        return FakeServer::Answer(Value::Base64(data));
    }
    if (m == QLatin1String("fldigi.terminate")) {
        QFile f(s.pidFile);
        if (f.open(QIODevice::ReadOnly)) ::kill(pid_t(f.readAll().trimmed().toLongLong()), SIGTERM);
        QFile::remove(s.pidFile);
        return FakeServer::Untyped(QString());
    }
    if (m.startsWith(QLatin1String("main.set_"))) return FakeServer::Answer(call.params.value(0));
    return FakeServer::Untyped(QString());
}

class EnginesFldigiWindowTest : public FrameTest::DigitalFrameTest {
protected:
    void SetUp() override {
        FrameTest::DigitalFrameTest::SetUp();
        m_oldPorts = qgetenv("TOVO_TEST_PORTS");
        qputenv("TOVO_TEST_PORTS", QStringLiteral("7362:%1,7366:%1").arg(server.Port()).toUtf8());
        server.SetReply([this](const RecordedCall& call) { return EnginesFldigiReply(fake, call); });
    }
    void TearDown() override {
        FrameTest::DigitalFrameTest::TearDown();
        qputenv("TOVO_TEST_PORTS", m_oldPorts);
        gDigitalXmitOn = gDigitalTransmitting = false;
    }
    // The program started with window 1 set to start fldigi in BPSK31 from the stand-in, and
    // radio 1 on CAT at 14070.150 kHz USB.
    void StartWithFldigi() {
        Start();
        const QString program = WriteDataFile(QStringLiteral("bin/fake-fldigi"), "#!/bin/sh\necho $$ > pid.txt\nexec sleep 120\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        fake.pidFile = DataFile(QStringLiteral("fldigi1/pid.txt"));
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), program);
        CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QStringLiteral("Fldigi"));
        CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
        const auto radio = gStation->leftradio();
        radio->SetRadioInterfaceType(1);
        radio->SetVFOAFrequency(14070.150);
        radio->SetMode(QStringLiteral("USB"));
    }
    // Window 1 with fldigi up and polled, radio 1 tuned back to USB after the window's load
    // put it in its RTTY mode.
    DigitalWindow* OpenFldigi() {
        DigitalWindow* w = Open(1);
        if (!w) return nullptr;
        gStation->leftradio()->SetMode(QStringLiteral("USB"));
        EXPECT_EQ(w->InterfaceType, "Fldigi");
        EXPECT_NE(w->Fldigi, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 10000));
        return w;
    }
    static bool Has(const std::vector<RecordedCall>& calls, const QString& method, const QString& param) {
        for (const RecordedCall& c : calls)
            if (c.method == method && (param.isNull() || (!c.params.isEmpty() && c.params.first().text == param))) return true;
        return false;
    }
    bool Called(const QString& method, const QString& param = QString()) const { return Has(server.Calls(), method, param); }

    FakeServer server;
    EnginesFldigiState fake;
    QByteArray m_oldPorts;
};

TEST_F(EnginesFldigiWindowTest, TheLastEngineStartsFldigiFollowsRadioOneAndShowsWhatItHears) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    // Our program, under its title among the engine processes, in the modem used last.
    EXPECT_EQ(DigitalMMTYIo::FindEngineProcess(QStringLiteral("Fldigi Engine 1")), w->Fldigi->ProcessId());
    EXPECT_EQ(fake.modem, "BPSK31");
    EXPECT_EQ(gDigitalMode1, 2);
    EXPECT_FALSE(w->FldigiRevCtrl->isEnabled()) << "no reverse in PSK31";
    EXPECT_EQ(w->FldigiLockCtrl->text(), "Lock");
    EXPECT_EQ(w->FldigiRevCtrl->text(), "Rev");
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "Fldigi");
    // The radio's dial in whole hertz, and the caption at the carrier above it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("main.set_rig_frequency")); }, 5000));
    bool exact = false;
    for (const RecordedCall& c : server.Calls())
        if (c.method == QLatin1String("main.set_rig_frequency")) exact = c.params.value(0).doubleValue == 14070150.0;
    EXPECT_TRUE(exact);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "14071.15  DI1 Fldigi - BPSK31"; }, 5000)) << w->windowTitle().toStdString();
    EXPECT_NEAR(gDigitalFreq1, 14071.15, 1e-6);

    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.rxData = "CQ TEST DE K1ABC K1ABC K1ABC K ";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->rtfRX[4]->toPlainText().contains("CQ TEST DE K1ABC K1ABC K1ABC K"); }, 5000))
        << w->rtfRX[4]->toPlainText().toStdString();
    ASSERT_EQ(w->Calltext->count(), 1);
    EXPECT_EQ(w->Calltext->item(0)->text().trimmed(), "K1ABC");
}

TEST_F(EnginesFldigiWindowTest, FldigisOwnTransmissionKeysTheStationAndItsEndRunsTheFldigiOrder) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("tune");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return gDigitalXmitOn; }, 5000));
    EXPECT_TRUE(w->IsWindowTransmitting());
    EXPECT_TRUE(gDigitalTransmitting);
    EXPECT_EQ(DigitalEngines::ButtonColour(w->cmdTx), QColor(255, 0, 0));
    EXPECT_FALSE(gStation->leftradio()->isRX()) << "the logger keyed the radio for fldigi's own button";

    w->rtfTx->setPlainText(QStringLiteral("typed ahead"));
    EndStepsTest::Recorder steps(w);
    server.ClearCalls();
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("rx");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gDigitalXmitOn; }, 5000));
    EXPECT_FALSE(w->IsWindowTransmitting());
    EXPECT_FALSE(gDigitalTransmitting);
    EXPECT_EQ(DigitalEngines::ButtonColour(w->cmdAbort), QColor(0, 192, 0));
    EXPECT_TRUE(w->rtfTx->toPlainText().isEmpty());
    EXPECT_TRUE(Called(QStringLiteral("text.clear_tx")));
    EXPECT_TRUE(gStation->leftradio()->isRX());
    // Deferred macros, the repeat of radio 1 without a dot, the focus, the radio told.
    EXPECT_EQ(steps.log, QStringList({"M", "R 1", "swap 1", "N"}));
    EXPECT_TRUE(gFollowOnText.isEmpty());
}

// The logger's own message through fldigi: the transmission the logger keyed is the one fldigi
// reports, and once fldigi is back to receive it has ended in fldigi's order and for the whole
// program (typed characters then no longer go to fldigi, the frequency poll runs again).
TEST_F(EnginesFldigiWindowTest, TheLoggersOwnMessageEndsInTheFldigiOrderAndLeavesNothingTransmitting) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    server.ClearCalls();
    QString message = QStringLiteral("{TX}K1ABC 599 14{RX}");
    w->XmitMsg(message, QString(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("main.tx")); }, 5000));
    EXPECT_TRUE(gDigitalTransmitting);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("tx");
    }
    // The window has seen fldigi transmit (the logger's keying set its own flags already).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi->FldigiTrxState() == QLatin1String("transmit"); }, 5000));
    EXPECT_TRUE(gDigitalTransmitting);
    EXPECT_FALSE(gStation->leftradio()->isRX());

    EndStepsTest::Recorder steps(w);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("rx");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi->FldigiTrxState() == QLatin1String("receive"); }, 5000));
    EXPECT_FALSE(w->IsWindowTransmitting());
    EXPECT_FALSE(gDigitalXmitOn);
    EXPECT_EQ(steps.log, QStringList({"M", "R 1", "swap 1", "N"}));
    EXPECT_FALSE(gDigitalTransmitting) << "the transmission is over";
    EXPECT_TRUE(gStation->leftradio()->isRX());
}

// The logger keys through fldigi and the operator presses RX before fldigi's poll has seen the
// transmission; fldigi's late report of it must not key the station again as fldigi's own TX
// button would. Once that transmission has ended, fldigi's own button keys the station again.
TEST_F(EnginesFldigiWindowTest, FldigisLateReportOfTheLoggersTransmissionKeysNothingButItsOwnButtonDoes) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    const auto radio = gStation->leftradio();
    // fldigi's state changes, and the window has seen it.
    const auto fldigiSays = [&](const char* trx, const char* seen) {
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.trx = QString::fromLatin1(trx);
        }
        return QTest::qWaitFor([&] { return w->Fldigi->FldigiTrxState() == QLatin1String(seen); }, 5000);
    };
    server.ClearCalls();
    w->cmdTx_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("main.tx")); }, 5000));
    EXPECT_FALSE(radio->isRX()) << "the logger keyed the station";
    w->cmdAbort_Click();
    ASSERT_TRUE(radio->isRX());
    ASSERT_FALSE(gDigitalTransmitting);

    ASSERT_TRUE(fldigiSays("tx", "transmit"));
    EXPECT_TRUE(radio->isRX()) << "fldigi's report of the logger's transmission keyed the station a second time";
    ASSERT_TRUE(fldigiSays("rx", "receive"));
    EXPECT_TRUE(radio->isRX());
    EXPECT_FALSE(w->IsFldigiTransmitting()) << "fldigi's end of transmission lets the logger's mark go";

    ASSERT_TRUE(fldigiSays("tx", "transmit"));
    EXPECT_FALSE(radio->isRX()) << "fldigi's own TX button keys the station";
    ASSERT_TRUE(fldigiSays("rx", "receive"));
    EXPECT_TRUE(radio->isRX());
}

// Esc stops the digital window also in receive. That abort does not concern the next
// transmission: its end tells the whole station (the second radio back to receive too). An
// abort during a transmission makes its end unkey the window's radio and is then used up.
TEST_F(EnginesFldigiWindowTest, AnAbortInReceiveLeavesTheNextTransmissionsEndToTheWholeStation) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    const auto left = gStation->leftradio();
    const auto right = gStation->rightradio();
    ASSERT_NE(right, nullptr);
    // One transmitter at a time: the station keys the second radio out of receive as well.
    const bool so2r = std::exchange(gSO2R, false);
    const auto restore = qScopeGuard([&] { gSO2R = so2r; });
    const auto fldigiSays = [&](const char* trx, const char* seen) {
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.trx = QString::fromLatin1(trx);
        }
        return QTest::qWaitFor([&] { return w->Fldigi->FldigiTrxState() == QLatin1String(seen); }, 5000);
    };
    w->AbortXmit();
    QString message = QStringLiteral("{TX}CQ TEST DE K1ABC{RX}");
    w->XmitMsg(message, QString(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !left->isRX(); }, 5000));
    EXPECT_FALSE(right->isRX()) << "the station keyed the transmitting radio alone";
    ASSERT_TRUE(fldigiSays("tx", "transmit"));
    ASSERT_TRUE(fldigiSays("rx", "receive"));
    EXPECT_TRUE(left->isRX());
    EXPECT_TRUE(right->isRX()) << "the end of transmission was taken for an abort";

    message = QStringLiteral("{TX}CQ TEST DE K1ABC");
    w->XmitMsg(message, QString(), 0);
    ASSERT_TRUE(fldigiSays("tx", "transmit"));
    w->AbortXmit();
    ASSERT_TRUE(fldigiSays("rx", "receive"));
    EXPECT_TRUE(left->isRX());
    EXPECT_FALSE(w->AbortRequested());
}

// fldigi killed while it transmits: the window leaves transmit at once (TX button back, radio
// unkeyed) and says so in its caption, the TX button and F2 send nothing, and Interface > Fldigi
// starts fldigi again.
TEST_F(EnginesFldigiWindowTest, AFldigiThatIsKilledLeavesTransmitAndStartsAgainFromTheMenu) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("tx");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return gDigitalXmitOn; }, 5000));
    ASSERT_EQ(DigitalEngines::ButtonColour(w->cmdTx), QColor(255, 0, 0));
    const qint64 pid = w->Fldigi->ProcessId();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi == nullptr; }, 5000));
    EXPECT_FALSE(gDigitalXmitOn);
    EXPECT_FALSE(w->IsWindowTransmitting());
    EXPECT_NE(DigitalEngines::ButtonColour(w->cmdTx), QColor(255, 0, 0));
    EXPECT_TRUE(gStation->leftradio()->isRX());
    // The caption names the modem fldigi ran (the stand-in's), which it comes back in.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DI1 BPSK31 Mode - Fldigi has ended"));
    EXPECT_EQ(w->InterfaceType, "Fldigi");
    EXPECT_EQ(w->FldigiLoaded, 0);

    // TX and a message: nothing is keyed, and no red button.
    QFile::remove(fake.pidFile);
    server.ClearCalls();
    w->XmitOn(QString());
    QString message = QStringLiteral("{TX}K1ABC 599 14{RX}");
    w->XmitMsg(message, QString(), 1);
    QTest::qWait(300);
    EXPECT_TRUE(server.Calls().empty()) << server.Methods().join(',').toStdString();
    EXPECT_NE(DigitalEngines::ButtonColour(w->cmdTx), QColor(255, 0, 0));

    // Interface > Fldigi.
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("rx");
    }
    w->PSKRTTYSwap(2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 15000));
    EXPECT_NE(w->Fldigi, nullptr);
    EXPECT_NE(w->Fldigi->ProcessId(), pid);
}

TEST_F(EnginesFldigiWindowTest, LockRevAndAfcSwitchFldigiAndTheButtonsShowIt) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    const QColor pale(192, 255, 192);
    struct {
        QPushButton* button;
        const char* method;
    } buttons[] = {{w->FldigiLockCtrl, "main.set_lock"}, {w->FldigiRevCtrl, "main.set_reverse"}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.method);
        b.button->setEnabled(true);
        for (bool on : {true, false}) {
            server.ClearCalls();
            QTest::mouseClick(b.button, Qt::LeftButton);
            bool sent = false;
            for (const RecordedCall& c : server.Calls())
                if (c.method == QLatin1String(b.method)) sent = (c.params.value(0).intValue != 0) == on;
            EXPECT_TRUE(sent) << on;
            EXPECT_EQ(DigitalEngines::ButtonColour(b.button) == pale, on);
        }
    }
    for (bool on : {true, false}) {
        server.ClearCalls();
        on ? w->TurnMTYAFCOn() : w->TurnMTYAFCOff();
        bool sent = false;
        for (const RecordedCall& c : server.Calls())
            if (c.method == QLatin1String("main.set_afc")) sent = (c.params.value(0).intValue != 0) == on;
        EXPECT_TRUE(sent) << on;
    }
    // NET is fldigi's lock: the Lock button shows it as its own click does, so a click after NET
    // on turns the lock off and the button back.
    auto lockSent = [&](bool on) {
        bool sent = false;
        for (const RecordedCall& c : server.Calls())
            if (c.method == QLatin1String("main.set_lock")) sent = (c.params.value(0).intValue != 0) == on;
        return sent;
    };
    for (bool on : {true, false, true}) {
        server.ClearCalls();
        on ? w->TurnMTYNetOn() : w->TurnMTYNetOff();
        EXPECT_TRUE(lockSent(on)) << on;
        EXPECT_EQ(w->Fldigi->IsFldigiLockOn(), on);
        EXPECT_EQ(DigitalEngines::ButtonColour(w->FldigiLockCtrl) == pale, on);
    }
    server.ClearCalls();
    QTest::mouseClick(w->FldigiLockCtrl, Qt::LeftButton);
    EXPECT_TRUE(lockSent(false));
    EXPECT_FALSE(w->Fldigi->IsFldigiLockOn());
    EXPECT_NE(DigitalEngines::ButtonColour(w->FldigiLockCtrl), pale);
    EXPECT_TRUE(w->FldigiLockCtrl->styleSheet().isEmpty());
}

// The window's Align and Clr RX buttons reach fldigi: its carrier to the align tone, its
// received text emptied.
TEST_F(EnginesFldigiWindowTest, TheAlignAndClrRxButtonsReachFldigi) {
    StartWithFldigi();
    CommonWithVemb::SaveSetting(QStringLiteral("DigitalFLDIGIAlignFreqOther"), QStringLiteral("1200"));
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    server.ClearCalls();
    QTest::mouseClick(w->Alignbtn, Qt::LeftButton);
    EXPECT_TRUE(Called(QStringLiteral("modem.set_carrier")));
    bool tone = false;
    for (const RecordedCall& c : server.Calls())
        if (c.method == QLatin1String("modem.set_carrier")) tone = c.params.value(0).intValue == 1200;
    EXPECT_TRUE(tone);
    EXPECT_FALSE(Called(QStringLiteral("text.clear_rx")));
    QTest::mouseClick(w->ClearRx, Qt::LeftButton);
    EXPECT_EQ(server.Count(QStringLiteral("text.clear_rx")), 1);
}

TEST_F(EnginesFldigiWindowTest, ClosingTheWindowStoresTheModemAndEndsOurFldigi) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    const qint64 pid = w->Fldigi->ProcessId();
    ASSERT_GT(pid, 0);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.modem = QStringLiteral("RTTY");
    }
    w->close();
    EXPECT_EQ(Get("Fldigi1LastUsedMode", "?"), "RTTY");
    EXPECT_EQ(Get("DI1LastUsedInterface", "?"), "Fldigi");
    EXPECT_TRUE(Called(QStringLiteral("rig.release_control")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000)) << "our fldigi still runs";
    EXPECT_EQ(DigitalWindows::Loaded(1), nullptr);
}

// A radio in AM has no sideband: fldigi's waterfall is left as it is at every poll and the caption
// shows the radio's own frequency; once the radio is in LSB the sideband goes to fldigi again.
TEST_F(EnginesFldigiWindowTest, AmSendsNoSidebandAndTheCaptionShowsTheRadioFrequency) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("main.set_wf_sideband"), QStringLiteral("USB")); }, 5000));
    gStation->leftradio()->SetMode(QStringLiteral("AM"));
    server.ClearCalls();
    // Three status polls in AM.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Count(QStringLiteral("modem.get_carrier")) >= 3; }, 10000));
    EXPECT_FALSE(Called(QStringLiteral("main.set_wf_sideband")));
    EXPECT_EQ(w->windowTitle(), "14070.15  DI1 Fldigi - BPSK31");
    EXPECT_NEAR(gDigitalFreq1, 14070.15, 1e-6);
    gStation->leftradio()->SetMode(QStringLiteral("LSB"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("main.set_wf_sideband"), QStringLiteral("LSB")); }, 5000));
}

// Window 2 runs a fldigi of its own: on port 7366 (only that port reaches the stand-in server
// here), in the folder fldigi2, titled "Fldigi Engine 2", following radio 2, with its own caption
// marker, RX box, mode number and last modem.
TEST_F(EnginesFldigiWindowTest, WindowTwoRunsItsOwnFldigiOnItsOwnPortFolderAndTitle) {
    const quint16 nobody = TestSupport::ReservedPort();
    qputenv("TOVO_TEST_PORTS", QStringLiteral("7362:%1,7366:%2").arg(nobody).arg(server.Port()).toUtf8());
    Start();
    const QString program = WriteDataFile(QStringLiteral("bin/fake-fldigi"),
                                          "#!/bin/sh\necho \"$@\" > args.txt\necho $$ > pid.txt\nexec sleep 120\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    fake.pidFile = DataFile(QStringLiteral("fldigi2/pid.txt"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi2Path"), program);
    CommonWithVemb::SaveSetting(QStringLiteral("DI2LastUsedInterface"), QStringLiteral("Fldigi"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi2LastUsedMode"), QStringLiteral("BPSK31"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    gTwoWindow = true;
    const auto radio = gStation->rightradio();
    ASSERT_NE(radio, nullptr);
    radio->SetRadioInterfaceType(1);
    radio->SetVFOAFrequency(7040.080);

    DigitalWindow* w = Open(2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->WindowNr(), 2);
    ASSERT_EQ(w->InterfaceType, "Fldigi");
    ASSERT_NE(w->Fldigi, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 10000));
    radio->SetMode(QStringLiteral("USB"));
    EXPECT_EQ(w->Fldigi->Client()->Port(), server.Port());
    EXPECT_EQ(DigitalMMTYIo::FindEngineProcess(QStringLiteral("Fldigi Engine 2")), w->Fldigi->ProcessId());
    EXPECT_EQ(DigitalMMTYIo::FindEngineProcess(QStringLiteral("Fldigi Engine 1")), 0);
    QFile args(DataFile(QStringLiteral("fldigi2/args.txt")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return args.exists() && args.size() > 0; }, 5000));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).trimmed(),
              QStringLiteral("--xmlrpc-server-port %1 --config-dir %2 --wo -ti Fldigi Engine 2")
                  .arg(server.Port())
                  .arg(DataFile(QStringLiteral("fldigi2"))));
    EXPECT_TRUE(QFile::exists(DataFile(QStringLiteral("fldigi2/fldigi_def.xml"))));
    EXPECT_FALSE(QFile::exists(DataFile(QStringLiteral("fldigi1"))));
    EXPECT_EQ(fake.modem, "BPSK31");
    EXPECT_EQ(gDigitalMode2, 2);
    EXPECT_FALSE(Called(QStringLiteral("fldigi.version"))) << "window 2 keeps the client's own way of reading text";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "7041.08  DI2 Fldigi - BPSK31"; }, 5000))
        << w->windowTitle().toStdString();
    EXPECT_NEAR(gDigitalFreq2, 7041.08, 1e-6);
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.rxData = "CQ TEST DE K1ABC K1ABC K ";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->rtfRX[4]->toPlainText().contains("CQ TEST DE K1ABC K1ABC K"); }, 5000))
        << w->rtfRX[4]->toPlainText().toStdString();

    const qint64 pid = w->Fldigi->ProcessId();
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.modem = QStringLiteral("RTTY");
    }
    w->close();
    EXPECT_EQ(Get("Fldigi2LastUsedMode", "?"), "RTTY");
    EXPECT_EQ(Get("DI2LastUsedInterface", "?"), "Fldigi");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000)) << "window 2's fldigi still runs";
}

TEST_F(EnginesFldigiWindowTest, AFldigiThatCannotStartLeavesTheWindowWithoutAnEngine) {
    StartWithFldigi();
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), DataFile(QStringLiteral("bin/none")));
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts().value(0), "Fldigi could not be found in this path: " + DataFile(QStringLiteral("bin/none")));
    EXPECT_EQ(w->InterfaceType, QString());
    EXPECT_EQ(w->Fldigi, nullptr);
    EXPECT_EQ(w->FldigiLoaded, 0);
}

// The contact takes its mode from the modem fldigi runs, in a log of a single digital contest
// whose own category is RTTY: in the CIS QPSK63 contest a QPSK63 contact is logged as QPSK63 (not
// as the BPSK neighbour nor as the contest's category) and goes to Cabrillo as the contest's "QM".
TEST_F(EnginesFldigiWindowTest, TheLoggedModeIsTheModemFldigiRuns) {
    StartWithFldigi();
    const auto db = DBInterface::gLogDatabase;
    ASSERT_NE(db, nullptr);
    constexpr int kLogNr = 7;
    db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                               "PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values "
                               "('CISDXQPSK', '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', 'RTTY', 'FIXED', '599 1932', 'NONE', ?)"),
                {kLogNr});
    gStation->ContestChanged(QStringLiteral("CISDXQPSK"), kLogNr);
    ASSERT_EQ(gStation->CurrentContest()->name(), "CISDXQPSK");
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    auto* entry = dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(1));
    ASSERT_NE(entry, nullptr);
    struct Case {
        const char* modem;  // as fldigi names it
        int modeNr;
        const char* call;
        const char* logged;
        const char* cabrillo;  // the QSO: line's start
    };
    const Case cases[] = {
        {"QPSK63", 7, "UR5AA", "QPSK63", "QSO: 14070 QM "},
        {"BPSK63", 3, "UA3AA", "PSK63", "QSO: 14070 PK "},
        {"QPSK31", 6, "UR5AB", "QPSK31", "QSO: 14070 QM "},
        {"RTTY", 1, "UA3AB", "RTTY", "QSO: 14070 RY "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modem);
        {
            // The operator picks the modem in fldigi; the window learns it at its next poll.
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.modem = QString::fromLatin1(c.modem);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == c.modeNr; }, 5000)) << "now " << gDigitalMode1;
        entry->CallSign->setFocus();
        QTest::keyClicks(entry->CallSign, QString::fromLatin1(c.call));
        QTest::keyClick(entry->CallSign, Qt::Key_Space);
        entry->Exchange1Text->setText(QStringLiteral("2500"));
        QTest::keyClick(entry->Exchange1Text, Qt::Key_Return);
        QTRY_COMPARE(entry->CallSign->text(), QString());
        EXPECT_EQ(db->Scalar(QStringLiteral("select Mode from ZUZOR where ContestNR = ? and Call = ?"),
                             {kLogNr, QString::fromLatin1(c.call)})
                      .toString(),
                  QString::fromLatin1(c.logged));
        ASSERT_TRUE(gLastLoggedContact[1]);
        EXPECT_TRUE(gLastLoggedContact[1]->CabrilloString(false).startsWith(QString::fromLatin1(c.cabrillo)))
            << gLastLoggedContact[1]->CabrilloString(false).toStdString();
    }
}

// A log of a contest worked in PSK63 alone, opened while the window runs fldigi in RTTY, takes
// the window and fldigi into BPSK63, and the contact's mode with them.
TEST_F(EnginesFldigiWindowTest, ALogOfAContestOfOneModeTakesTheOpenWindowIntoThatMode) {
    StartWithFldigi();
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == 1; }, 5000)) << "now " << gDigitalMode1;
    const auto db = DBInterface::gLogDatabase;
    ASSERT_NE(db, nullptr);
    constexpr int kLogNr = 8;
    db->Execute(QStringLiteral("insert into ContestInstance (ContestName, StartDate, OperatorCategory, BandCategory, "
                               "PowerCategory, ModeCategory, StationCategory, SentExchange, SubType, ContestNR) values "
                               "('EUPSKDX', '2026-05-30', 'SINGLE-OP', 'ALL', 'HIGH', 'PSK', 'FIXED', 'ALBEBE', 'NONE', ?)"),
                {kLogNr});
    server.ClearCalls();
    gStation->ContestChanged(QStringLiteral("EUPSKDX"), kLogNr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("modem.set_by_name"), QStringLiteral("BPSK63")); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == 3; }, 5000)) << "now " << gDigitalMode1;
    EXPECT_EQ(gMode->ContactMode(1, -1), "PSK63");
}

// The radio's mode follows the modem fldigi actually runs after every start: one fldigi keeps
// although another was asked for, and one the operator picked in fldigi before fldigi was
// killed, which is also the modem it comes back in.
TEST_F(EnginesFldigiWindowTest, TheRadiosModeFollowsTheModemFldigiRunsAfterEachStart) {
    StartWithFldigi();
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.modem = QStringLiteral("BPSK31");
        fake.keepsModem = true;
    }
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 10000));
    const auto radio = gStation->leftradio();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio->Mode() == QLatin1String("USB"); }, 5000)) << radio->Mode().toStdString();
    EXPECT_EQ(gDigitalMode1, 2);
    // The caption's frequency is the radio's plus the carrier on the upper sideband.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().startsWith(QLatin1String("14071.15  DI1 Fldigi - BPSK31")); }, 5000))
        << w->windowTitle().toStdString();

    // The operator picks BPSK63 in fldigi, which is then killed and started again from the menu.
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.keepsModem = false;
        fake.modem = QStringLiteral("BPSK63");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == 3; }, 5000));
    const qint64 pid = w->Fldigi->ProcessId();
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi == nullptr; }, 5000));
    QFile::remove(fake.pidFile);  // the killed one answers no more
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.modem = QStringLiteral("BPSK31");  // a new fldigi comes up in its own first modem
    }
    w->PSKRTTYSwap(2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1; }, 15000));
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        EXPECT_EQ(fake.modem, QStringLiteral("BPSK63"));
    }
    EXPECT_EQ(gDigitalMode1, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio->Mode() == QLatin1String("USB"); }, 5000)) << radio->Mode().toStdString();
}

// A message without {TX} (from a message file older than the macro) pressed in receive is keyed
// and returns to receive, rather than waiting in fldigi to go out ahead of the next message; in
// a transmission it only adds its text.
TEST_F(EnginesFldigiWindowTest, AMessageWithoutTxIsKeyedInReceiveAndOnlyAddedInATransmission) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    server.ClearCalls();
    QString message = QStringLiteral("K1ABC 599 14 ");
    w->XmitMsg(message, QString(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("text.add_tx"), QStringLiteral(" ^R")); }, 5000))
        << server.Methods().join(',').toStdString();
    const QStringList methods = server.Methods();
    const qsizetype tx = methods.indexOf(QStringLiteral("main.tx"));
    EXPECT_GE(tx, 0) << methods.join(',').toStdString();
    EXPECT_TRUE(Called(QStringLiteral("text.add_tx"), QStringLiteral("K1ABC 599 14 ")));
    EXPECT_TRUE(gDigitalTransmitting);

    // Within a transmission the text joins it, and nothing is keyed again.
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.trx = QStringLiteral("tx");
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi->FldigiTrxState() == QLatin1String("transmit"); }, 5000));
    server.ClearCalls();
    QString more = QStringLiteral("TU ");
    w->XmitMsg(more, QString(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Called(QStringLiteral("text.add_tx"), QStringLiteral("TU ")); }, 5000));
    EXPECT_FALSE(Called(QStringLiteral("main.tx")));
    EXPECT_FALSE(Called(QStringLiteral("text.add_tx"), QStringLiteral(" ^R")));
}

// Everything the operator reads about fldigi on the status line of an entry window of its first
// size is there whole: what to do is never cut off.
TEST_F(EnginesFldigiWindowTest, WhatTheOperatorReadsAboutFldigiFitsTheStatusLineWhole) {
    Start();
    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    auto* entry = dynamic_cast<EntryWindow*>(gStation->EntryWindowFor(1));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entry));
    QLabel* panel = entry->StatusPanels[0];
    QStringList texts;
    w->FldigiCanSend();  // no fldigi
    texts << panel->text() << DigitalWindow::FldigiJoin::FldigiEndedText();
    WriteDataFile(QStringLiteral("none/fldigi_def.xml"), "<FLDIGI_DEFS><AUDIOIO>3</AUDIOIO></FLDIGI_DEFS>");
    texts << FldigiEngine::SoundProblem(DataFile(QStringLiteral("none")));
    {
        QLocalServer sound;
        ASSERT_TRUE(sound.listen(DataFile(QStringLiteral("pulse.sock"))));
        TestSupport::ScopedEnv pulse("PULSE_SERVER", "unix:" + DataFile(QStringLiteral("pulse.sock")).toUtf8());
        texts << FldigiEngine::SoundProblem(DataFile(QStringLiteral("none")));
    }
    WriteDataFile(QStringLiteral("gone/fldigi_def.xml"),
                  "<FLDIGI_DEFS><AUDIOIO>2</AUDIOIO><PULSESERVER>unix:/nowhere/pulse/native</PULSESERVER></FLDIGI_DEFS>");
    texts << FldigiEngine::SoundProblem(DataFile(QStringLiteral("gone")));
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_FALSE(text.isEmpty());
        entry->SetStatusBarText(text, QString());
        QCoreApplication::processEvents();
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(text), panel->contentsRect().width())
            << "the panel is " << panel->contentsRect().width() << " px wide in a window " << entry->width() << " px wide";
    }
}

}  // namespace

namespace {

// Where fldigi's waterfall (its width, 167 pixels high) goes for the window standing there.
QRect EnginesFldigiWaterfallFor(DigitalWindow* w, const QRect& place, int width) {
    w->setGeometry(place);
    QCoreApplication::processEvents();
    const std::optional<QPoint> at = w->FldigiSide()->FldigiWindowPlace(QSize(width, 167));
    return at ? QRect(*at - (w->geometry().topLeft() - w->frameGeometry().topLeft()), QSize(width, 167)) : QRect();
}

QRect EnginesFldigiOnScreen(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

// fldigi's waterfall opens where it covers none of the window's panes and buttons; where the
// screen has no such place, it covers the least of them and never the last lines of received
// text, where new text arrives.
TEST_F(EnginesFldigiWindowTest, TheWaterfallLeavesThePanesAndButtonsAndNeverTheNewestText) {
    StartWithFldigi();
    DigitalWindow* w = OpenFldigi();
    ASSERT_NE(w, nullptr);
    const QRect screen = w->screen()->availableGeometry();
    const int width = std::min(800, screen.width());
    const struct {
        const char* what;
        QRect window;
        bool roomBeside;  // a place covering none of the window's controls exists
    } cases[] = {
        {"room below the window", QRect(screen.left(), screen.top() + 40, screen.width() / 2, screen.height() / 2 - 40), true},
        {"the window as high as the screen", QRect(screen.left() + 40, screen.top() + 30, screen.width() - 60, screen.height() - 40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect waterfall = EnginesFldigiWaterfallFor(w, c.window, width);
        ASSERT_FALSE(waterfall.isEmpty());
        EXPECT_TRUE(screen.contains(waterfall));
        QStringList covered;
        for (QWidget* control : w->findChildren<QWidget*>()) {
            if (control->window() != w || !control->isVisible()) continue;
            if (!qobject_cast<QAbstractButton*>(control) && !qobject_cast<QTextEdit*>(control)) continue;
            const QRect r = EnginesFldigiOnScreen(control);
            if (r.intersects(waterfall)) covered << control->objectName();
            // The last four lines of a receive pane.
            if (auto* rx = qobject_cast<RxBox*>(control)) {
                const int lines = 4 * rx->fontMetrics().lineSpacing();
                const QRect newest(r.left(), std::max(r.top(), r.bottom() + 1 - lines), r.width(), std::min(r.height(), lines));
                EXPECT_FALSE(newest.intersects(waterfall)) << rx->objectName().toStdString() << ": waterfall at " << waterfall.x() << ","
                                                           << waterfall.y();
            }
        }
        if (c.roomBeside) EXPECT_TRUE(covered.isEmpty()) << covered.join(", ").toStdString();
    }
}
