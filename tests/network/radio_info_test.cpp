// The RadioInfo document of the running program: its exact line layout for a split radio, the
// second VFO of one rig worked as two and a networked station, well-formed whatever the
// operator typed; when it is sent; and the datagrams as an outside listener receives them.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUdpSocket>

#include "core/settings_store.h"
#include "entry/entry_window.h"
#include "core/text_utils.h"
#include "network/tovo_interface.h"
#include "tests/entry/logging_road_fixture.h"
#include "tests/support/xml_lint.h"
#include "tests/support/peer_skip.h"
#include "tests/support/reserved_ports.h"

namespace {

// Records the radio-state documents instead of sending them.
class RadioInfoRecorder : public BroadcastServices {
public:
    bool IsBroadcastRadio() const override { return on; }
    void BroadcastRadio(const QString& document) override { sent << document; }
    // Sending is on from the start; a test clears this to act as an operator who has broadcasting
    // switched off.
    bool on = true;
    QStringList sent;
};

// The fixed number 3 is what the networked case expects back in its StationNr line.
class RadioInfoNetwork : public LoggingRoadTest::FakeNetwork {
public:
    int MyStationNr() const override { return 3; }
};

class RadioInfoTest : public LoggingRoadTest::RoadTest {
protected:
    // The recorder dies with the fixture, so the global pointer must stop referring to it first.
    // The check leaves the pointer alone in tests that never called Record, where saved is still
    // null.
    void TearDown() override {
        if (gTovoInterface == &recorder) gTovoInterface = saved;
        LoggingRoadTest::RoadTest::TearDown();
    }
    // Call it once per test: a second call would store the recorder itself as the pointer to
    // restore.
    void Record() {
        saved = gTovoInterface;
        gTovoInterface = &recorder;
    }
    QString Focus() const { return TovoLoggerCommon::UnsignedHandle(w->winId()); }

    RadioInfoRecorder recorder;
    BroadcastServices* saved = nullptr;
};

TEST_F(RadioInfoTest, DocumentLayoutForSplitSecondVfoAndNetwork) {
    RadioInfoNetwork network;
    const auto radio1 = gStation->RadioFor(1);
    const auto radio2 = gStation->RadioFor(2);
    struct Case {
        const char* what;
        // Puts the program into the state of the case and returns the radio whose document is
        // compared.
        std::function<std::shared_ptr<RadioInterface>()> set;
        QString lines;  // the inner lines
    };
    // The order matters, since state carries over: the third case expects the frequency and
    // antenna set in the first, and the operator and cleared running box set in the second.
    const Case cases[] = {
        {"split, running, an operator call that needs escaping",
         [&] {
             gOperator = "K1&<AB>";
             // Frequencies go in as kHz and come out in units of 10 Hz, rounded to the nearest:
             // 14025.004 gives 1402500, while 14027.006 gives 1402701 and not 1402700.
             radio1->SetVFOAFrequency(14025.004);
             radio1->SetVFOBFrequency(14027.006);
             radio1->SetIsSplit(true);
             radio1->SetAntennaCode(4);
             w->RunBox->setChecked(true);
             return radio1;
         },
         "\t<RadioNr>1</RadioNr>\r\n\t<Freq>1402500</Freq>\r\n\t<TXFreq>1402701</TXFreq>\r\n\t<Mode>CW</Mode>\r\n"
         "\t<OpCall>K1&amp;&lt;AB&gt;</OpCall>\r\n\t<IsRunning>True</IsRunning>\r\n\t<FocusEntry>%1</FocusEntry>\r\n"
         "\t<Antenna>4</Antenna>\r\n"},
        {"the second VFO of one rig: VFO B for both",
         [&] {
             gOperator = "N0XYZ";
             radio2->SetRadioInterfaceType(3);
             // VFO A is set to a different frequency so that a mix-up shows: it would give 700000,
             // whereas 7012.346 of VFO B gives 701235 in both lines.
             radio2->SetVFOAFrequency(7000);
             radio2->SetVFOBFrequency(7012.346);
             radio2->SetMode("LSB");
             radio2->SetAntennaCode(-1);
             w->RunBox->setChecked(false);
             return radio2;
         },
         "\t<RadioNr>2</RadioNr>\r\n\t<Freq>701235</Freq>\r\n\t<TXFreq>701235</TXFreq>\r\n\t<Mode>LSB</Mode>\r\n"
         "\t<OpCall>N0XYZ</OpCall>\r\n\t<IsRunning>False</IsRunning>\r\n\t<FocusEntry>%1</FocusEntry>\r\n"
         "\t<Antenna>-1</Antenna>\r\n"},
        {"a networked station names its number first",
         [&] {
             gMultiOpMode = true;
             gMultiOpManager = &network;
             // VFO B still holds 14027.006, so a TXFreq of 1402500 proves that without split the
             // transmit frequency follows VFO A.
             radio1->SetIsSplit(false);
             return radio1;
         },
         "\t<StationNr>3</StationNr>\r\n\t<RadioNr>1</RadioNr>\r\n\t<Freq>1402500</Freq>\r\n\t<TXFreq>1402500</TXFreq>\r\n"
         "\t<Mode>CW</Mode>\r\n\t<OpCall>N0XYZ</OpCall>\r\n\t<IsRunning>False</IsRunning>\r\n"
         "\t<FocusEntry>%1</FocusEntry>\r\n\t<Antenna>4</Antenna>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString doc = c.set()->XMLDescription();
        EXPECT_EQ(doc, "<?xml version=\"1.0\"?>\r\n<RadioInfo>\r\n" + c.lines.arg(Focus()) + "</RadioInfo>\r\n");
        EXPECT_EQ(TestSupport::XmlLintVerdict(doc.toUtf8()), "");
    }
}

TEST_F(RadioInfoTest, SentOnChangeWhenForcedAndNeverForRadio2OfOneRadio) {
    Record();
    const auto radio1 = gStation->RadioFor(1);
    // The first unforced call sends because no document went out before it; the second finds the
    // same content and sends nothing.
    radio1->BroadcastInfo(false);
    radio1->BroadcastInfo(false);
    EXPECT_EQ(recorder.sent.size(), 1) << "nothing changed";
    radio1->BroadcastInfo(true);
    EXPECT_EQ(recorder.sent.size(), 2);
    // A change reaches the listeners through the radio's interrupt, with broadcasting on only.
    radio1->SetMode("USB", false, false);
    ASSERT_EQ(recorder.sent.size(), 3);
    EXPECT_TRUE(recorder.sent.last().contains("\t<Mode>USB</Mode>\r\n"));
    recorder.on = false;
    radio1->SetMode("CW", false, false);
    EXPECT_EQ(recorder.sent.size(), 3);
    // The running box is a change of its own.
    recorder.on = true;
    // Unlike setChecked(), click() also emits clicked(), as a press by the operator does.
    w->RunBox->click();
    ASSERT_EQ(recorder.sent.size(), 4);
    EXPECT_TRUE(recorder.sent.last().contains("<IsRunning>True</IsRunning>"));

    gSO1V = true;
    // Even a forced send stays silent here, so the count remains 4.
    gStation->RadioFor(2)->BroadcastInfo(true);
    EXPECT_EQ(recorder.sent.size(), 4);
}

TEST_F(RadioInfoTest, DatagramsAsAnOutsideListenerReceivesThem) {
    const QString socat = QStandardPaths::findExecutable("socat");
    if (socat.isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "socat is not installed: skipped";
    const QString port = QString::number(TestSupport::ReservedPort());
    QProcess listener;
    listener.start(socat, {"-u", "UDP-RECV:" + port + ",bind=127.0.0.1", "STDOUT"});
    ASSERT_TRUE(listener.waitForStarted(5000));
    // A started process has not necessarily bound its port yet, and a UDP datagram sent too early
    // is lost without a retry.
    QThread::msleep(300);  // until it listens

    CommonWithVemb::SaveSetting("IsBroadcastRadio", true);
    CommonWithVemb::SaveSetting("BroadcastRadioAddr", "127.0.0.1:" + port);
    // This test needs the real sender, so it does not call Record(); with the recorder installed
    // the cast would give null.
    auto* udp = dynamic_cast<TovoInterface*>(gTovoInterface);
    ASSERT_NE(udp, nullptr);
    udp->Initialize(nullptr);
    const auto radio1 = gStation->RadioFor(1);
    // Set before the mode change, which triggers the sending, so that the datagram carries an
    // ampersand to escape.
    gOperator = "R&D";
    radio1->SetMode("USB", false, false);
    const QByteArray expected = radio1->XMLDescription().toUtf8();

    QByteArray heard;
    QElapsedTimer t;
    t.start();
    // The output may arrive in pieces, so reading goes on until the expected length is reached or
    // 5 s have passed.
    while (heard.size() < expected.size() && t.elapsed() < 5000) {
        listener.waitForReadyRead(100);
        heard += listener.readAllStandardOutput();
    }
    listener.kill();
    listener.waitForFinished(3000);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(TestSupport::XmlLintVerdict(heard), "");
}

}  // namespace
