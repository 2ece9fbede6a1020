// The fldigi engine with the real fldigi: our engine starts it in BPSK31, follows the radio's
// frequency, hears a station (a second fldigi on the same private sound server) and sends through
// it, then closes it. Skipped with a message where fldigi, Xvfb or pulseaudio is not installed.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include "core/globals.h"
#include "core/settings_store.h"
#include "digital/engines/fldigi_engine.h"
#include "tests/core/qstring_print.h"
#include "tests/core/settings_fixture.h"
#include "tests/support/fldigi_peer.h"
#include "tests/support/peer_skip.h"

namespace {

// Records what our engine hands the window; what arrives while fldigi transmits is kept apart.
class FldigiLiveHost : public FldigiHost {
public:
    RadioState radio;
    QString received;
    QString sent;
    bool transmitting = false;
    int transmitStarted = 0;
    int transmitEnded = 0;
    QList<std::pair<int, bool>> modes;
    QStringList captions;
    QStringList messages;

    RadioState FldigiRadioState() override { return radio; }
    void FldigiSetDigiOffset(double kHz) override { radio.digiOffsetKHz = kHz; }
    void PSKTextHandler(const QString& text, int) override { (transmitting ? sent : received) += text; }
    void FldigiCaption(const QString& caption, double) override { captions << caption; }
    void FldigiModeChanged(int digitalMode, bool revEnabled) override { modes << std::make_pair(digitalMode, revEnabled); }
    void FldigiTransmitStarted() override {
        transmitting = true;
        ++transmitStarted;
    }
    void FldigiTransmitEnded() override {
        transmitting = false;
        ++transmitEnded;
    }
    void FldigiStarted() override {}
    void FldigiStopped() override {}
    void FldigiLost() override {}
    void FldigiStatusMessage(const QString& text) override { messages << text; }
};

class FldigiLive : public SettingsTest::SettingsFixture {};

TEST_F(FldigiLive, StartsInBpsk31FollowsTheRadioHearsAStationSendsAndClosesStoringTheModem) {
    TestSupport::FldigiPeer peer;
    if (!peer.SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    ASSERT_TRUE(peer.StartStation()) << peer.Error().toStdString();
    LoadShippedTable();

    // Our fldigi: its settings folder in the data folder, prepared for the private sound server.
    ASSERT_TRUE(peer.PrepareConfigDir(DataFile(QStringLiteral("fldigi1"))));
    TestSupport::ScopedEnv ports("TOVO_TEST_PORTS", QByteArray("7362:") + QByteArray::number(TestSupport::FldigiPeer::FreePort()));
    TestSupport::ScopedEnv display("DISPLAY", peer.Display().toUtf8());
    TestSupport::ScopedEnv home("HOME", peer.Folder().toUtf8());
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
    gDigitalMode1 = 0;

    FldigiLiveHost host;
    host.radio.radioFrequencyKHz = host.radio.frequencyKHz = 14070.150;
    host.radio.mode = QStringLiteral("USB");
    FldigiEngine engine(1, &host);
    QSignalSpy started(&engine, &FldigiEngine::Started);
    engine.LoadFldigi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 40000));
    ASSERT_TRUE(started.first().first().toBool()) << "fldigi did not come up";
    clsFldigiXMLRPC* fldigi = engine.Client();
    EXPECT_EQ(fldigi->sGetModemName(), QStringLiteral("BPSK31"));
    EXPECT_EQ(gDigitalMode1, 2);
    ASSERT_FALSE(host.modes.isEmpty());
    EXPECT_EQ(host.modes.first(), std::make_pair(2, false));
    EXPECT_FALSE(fldigi->UsesOlderRxText());  // 4.1.23 reads received text the newer way
    EXPECT_TRUE(QTest::qWaitFor([&] { return fldigi->dGetRFCarrierFrequency() == 14070150.0; }, 5000))
        << fldigi->dGetRFCarrierFrequency();

    // The station calls CQ; the call goes three times as the decoder needs a few characters to
    // sync, and the CQ again until one copy came through clean.
    peer.StationCall(QStringLiteral("modem.set_by_name"), "<param><value><string>BPSK31</string></value></param>");
    EXPECT_TRUE(peer.StationRepeatUntil(QStringLiteral("CQ TEST DE K1ABC K1ABC K1ABC K"),
                                        [&] { return host.received.contains(QLatin1String("K1ABC")); }, 90000))
        << host.received.toStdString();
    QTest::qWaitFor([&] { return peer.StationText(QStringLiteral("main.get_trx_status")) == QLatin1String("rx"); }, 20000);

    // We answer as the window sends: the text, transmit, and the mark that returns fldigi to
    // receive once the text is out.
    fldigi->sAddStringtoTXBuffer(QStringLiteral("TU DE K1ABC"));
    fldigi->StartTX();
    fldigi->sAddStringtoTXBuffer(QStringLiteral("^r"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.transmitStarted == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.transmitEnded == 1; }, 30000));
    EXPECT_EQ(host.sent, QStringLiteral("TU DE K1ABC"));
    EXPECT_EQ(engine.FldigiTrxState(), QStringLiteral("receive"));
    EXPECT_EQ(fldigi->sGetTRXStatus(), QStringLiteral("rx"));
    EXPECT_TRUE(host.messages.isEmpty()) << host.messages.join('|').toStdString();

    // Closing stores fldigi's modem and ends our fldigi.
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    const qint64 pid = engine.ProcessId();
    ASSERT_GT(pid, 0);
    QSignalSpy stopped(&engine, &FldigiEngine::Stopped);
    engine.UnloadFldigi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 20000));
    EXPECT_EQ(CommonWithVemb::GetSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("x")), QStringLiteral("BPSK31"));
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_NE(::kill(pid_t(pid), 0), 0);
}

}  // namespace
