// Digital window 1 with the real fldigi: opening the window with fldigi as its last engine starts
// fldigi in BPSK31, fldigi follows radio 1, the window shows what a station (a second fldigi on
// the same private sound server) sends, and closing the window stores the modem and ends our
// fldigi. Skipped with a message where fldigi, Xvfb or pulseaudio is not installed.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include "digital/engines/fldigi_engine.h"
#include "digital/window/rx_box.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/fldigi_peer.h"

namespace {

// Sets an environment variable for the test's time.
class EnginesFldigiLiveEnv {
public:
    EnginesFldigiLiveEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnginesFldigiLiveEnv() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

using EnginesFldigiLiveTest = FrameTest::DigitalFrameTest;

TEST_F(EnginesFldigiLiveTest, WindowOneStartsFldigiInBpsk31HearsTheStationAndEndsItOnClose) {
    TestSupport::FldigiPeer peer;
    if (!peer.SkipReason().isEmpty()) GTEST_SKIP() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    ASSERT_TRUE(peer.StartStation()) << peer.Error().toStdString();

    EnginesFldigiLiveEnv ports("TOVO_TEST_PORTS", QByteArray("7362:") + QByteArray::number(TestSupport::FldigiPeer::FreePort()));
    EnginesFldigiLiveEnv display("DISPLAY", peer.Display().toUtf8());
    EnginesFldigiLiveEnv home("HOME", peer.Folder().toUtf8());
    Start();
    // Our fldigi's settings folder in the data folder, on the private sound server.
    ASSERT_TRUE(peer.PrepareConfigDir(DataFile(QStringLiteral("fldigi1"))));
    CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QStringLiteral("Fldigi"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
    const auto radio = gStation->leftradio();
    radio->SetRadioInterfaceType(1);
    radio->SetVFOAFrequency(14070.150);

    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Fldigi, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1 || !w->Fldigi; }, 40000)) << "fldigi did not come up";
    ASSERT_EQ(w->InterfaceType, "Fldigi");
    radio->SetMode(QStringLiteral("USB"));
    clsFldigiXMLRPC* fldigi = w->Fldigi->Client();
    EXPECT_EQ(fldigi->sGetModemName(), "BPSK31");
    EXPECT_EQ(gDigitalMode1, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fldigi->dGetRFCarrierFrequency() == 14070150.0; }, 5000))
        << fldigi->dGetRFCarrierFrequency();

    // The station calls CQ; its call goes three times as the decoder needs a few characters.
    peer.StationCall(QStringLiteral("modem.set_by_name"), "<param><value><string>BPSK31</string></value></param>");
    ASSERT_TRUE(peer.StationSend(QStringLiteral("CQ TEST DE K1ABC K1ABC K1ABC K")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->rtfRX[4]->toPlainText().contains(QLatin1String("K1ABC")); }, 45000))
        << w->rtfRX[4]->toPlainText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Calltext->findItems(QStringLiteral("K1ABC"), Qt::MatchContains).isEmpty(); }, 5000))
        << "the call is grabbed";

    // Closing stores fldigi's modem and ends our fldigi.
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    const qint64 pid = w->Fldigi->ProcessId();
    ASSERT_GT(pid, 0);
    w->close();
    EXPECT_EQ(Get("Fldigi1LastUsedMode", "x"), "BPSK31");
    EXPECT_EQ(Get("DI1LastUsedInterface", "x"), "Fldigi");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 20000)) << "our fldigi still runs";
}

}  // namespace
