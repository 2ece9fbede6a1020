// Digital window 1 with the real fldigi, started once for the whole walk: opening the window with
// fldigi as its last engine starts fldigi in BPSK31, fldigi follows radio 1, the window shows what
// a station (a second fldigi on the same private sound server) sends, a message button sends
// through the entry window and the end of the transmission runs in fldigi's order, typing RTTY
// and PSK in the call field switches fldigi's modem, Run and S&P switch its AFC and lock, Align
// moves its carrier and the radio, Clr RX empties its receive text, and closing the window stores
// the modem and ends our fldigi. Skipped with a message where fldigi, Xvfb or pulseaudio is not
// installed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include <csignal>
#include <sys/types.h>

#include "digital/engines/fldigi_engine.h"
#include "digital/engines/fldigi_xmlrpc.h"
#include "logdb/message_files.h"
#include "digital/window/rx_box.h"
#include "radio/radio_interface.h"
#include "tests/core/qstring_print.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/fldigi_peer.h"
#include "tests/support/peer_skip.h"

namespace {

using EnginesFldigiLiveTest = FrameTest::DigitalFrameTest;

TEST_F(EnginesFldigiLiveTest, WindowOneRunsFldigiFromItsStartToItsEnd) {
    TestSupport::FldigiPeer peer;
    if (!peer.SkipReason().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << peer.SkipReason().toStdString();
    ASSERT_TRUE(peer.Error().isEmpty()) << peer.Error().toStdString();
    ASSERT_TRUE(peer.StartStation()) << peer.Error().toStdString();

    TestSupport::ScopedEnv ports("TOVO_TEST_PORTS", QByteArray("7362:") + QByteArray::number(TestSupport::FldigiPeer::FreePort()));
    TestSupport::ScopedEnv display("DISPLAY", peer.Display().toUtf8());
    TestSupport::ScopedEnv home("HOME", peer.Folder().toUtf8());
    Start();
    // Our fldigi's settings folder in the data folder, on the private sound server.
    ASSERT_TRUE(peer.PrepareConfigDir(DataFile(QStringLiteral("fldigi1"))));
    CommonWithVemb::SaveSetting(QStringLiteral("DI1LastUsedInterface"), QStringLiteral("Fldigi"));
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1Path"), QStringLiteral("Not Set"));  // the one on the search path
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("BPSK31"));
    const auto radio = gStation->leftradio();
    // Radio 1 without CAT: the logger holds the frequency the operator set.
    radio->SetRadioInterfaceType(0);
    radio->SetFrequency(14070.150, false, false, false, true);

    DigitalWindow* w = Open(1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Fldigi, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FldigiLoaded == 1 || !w->Fldigi; }, 40000)) << "fldigi did not come up";
    ASSERT_EQ(w->InterfaceType, "Fldigi");
    const qint64 pid = w->Fldigi->ProcessId();
    ASSERT_GT(pid, 0);
    radio->SetMode(QStringLiteral("USB"));
    clsFldigiXMLRPC* fldigi = w->Fldigi->Client();
    EXPECT_EQ(fldigi->sGetModemName(), "BPSK31");
    EXPECT_EQ(gDigitalMode1, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fldigi->dGetRFCarrierFrequency() == 14070150.0; }, 5000))
        << fldigi->dGetRFCarrierFrequency();

    // The station calls CQ; its call goes three times as the decoder needs a few characters, and
    // the CQ again until one copy came through clean.
    peer.StationCall(QStringLiteral("modem.set_by_name"), "<param><value><string>BPSK31</string></value></param>");
    EXPECT_TRUE(peer.StationRepeatUntil(QStringLiteral("CQ TEST DE K1ABC K1ABC K1ABC K"),
                                        [&] { return w->rtfRX[4]->toPlainText().contains(QLatin1String("K1ABC K")); }, 90000))
        << w->rtfRX[4]->toPlainText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Calltext->findItems(QStringLiteral("K1ABC"), Qt::MatchContains).isEmpty(); }, 5000))
        << "the call is grabbed";
    auto* entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(w->Callsend, Qt::LeftButton);
    EXPECT_EQ(entry->CallSign->text(), "K1ABC") << "Grab fills entry window 1's call field";
    entry->CallSign->clear();

    // The test's own line to our fldigi, apart from the window's.
    clsFldigiXMLRPC probe;
    probe.Initialize(FldigiEngine::PortFor(1));
    ASSERT_EQ(probe.sGetModemName(), "BPSK31");
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.StationText(QStringLiteral("main.get_trx_status")) == QLatin1String("rx"); }, 30000))
        << "the station is still sending";
    EXPECT_GT(probe.iGetNumCharactersinRXBuffer(), 0);

    // A message button sends through the entry window: fldigi transmits exactly the expanded
    // text, goes back to receive by itself, and the window ends the transmission in fldigi's order.
    gStation->SetMyCall(QStringLiteral("K1XYZ"));
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY1Buttons,
                                       {{QStringLiteral("TU"), QStringLiteral("{TX}TU DE {MYCALL}{RX}")}});
    QString echoAtEnd;
    const QMetaObject::Connection endSeen = QObject::connect(radio.get(), &RadioInterface::DigitalXmitStopped, [&] {
        echoAtEnd = w->rtfRX[4]->toPlainText();
    });
    const QString echoBefore = w->rtfRX[4]->toPlainText();
    QTest::mouseClick(w->Macro[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.sGetTRXStatus() == QLatin1String("tx"); }, 15000)) << "fldigi did not transmit";
    // The end steps as they reach the entry windows (the message's own start has been done).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Fldigi && w->Fldigi->FldigiTrxState() == QLatin1String("transmit"); }, 10000));
    auto steps = std::make_unique<EndStepsTest::Recorder>(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps->log.contains(QStringLiteral("N")); }, 60000))
        << "no end of transmission: " << steps->log.join(' ').toStdString();
    EXPECT_EQ(probe.sGetTRXStatus(), "rx");
    EXPECT_EQ(steps->log, QStringList({"M", "R 1", "swap 1", "N"}));
    steps.reset();
    QObject::disconnect(endSeen);
    EXPECT_EQ(echoAtEnd.mid(echoBefore.size()), "TU DE K1XYZ ") << echoAtEnd.toStdString();
    EXPECT_FALSE(gDigitalTransmitting);
    EXPECT_FALSE(gDigitalXmitOn);
    EXPECT_TRUE(radio->isRX());

    // The end of the transmission swapped the focus to entry window 2 (the last message counted
    // as radio 2's): the operator clicks back into entry window 1's call field.
    entry->activateWindow();
    QTest::mouseClick(entry->CallSign, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gStation->FocusWindowNr() == 1; }, 5000));

    // RTTY, then PSK, typed in entry window 1's call field with fldigi preferred for both.
    CommonWithVemb::SaveSetting(QStringLiteral("PreferredRTTYInterface"), QStringLiteral("FLDIGI"));
    CommonWithVemb::SaveSetting(QStringLiteral("PreferredPSKInterface"), QStringLiteral("FLDIGI"));
    struct {
        const char* typed;
        const char* modem;
        int modeNr;
    } const typedModes[] = {{"RTTY", "RTTY", 1}, {"PSK", "BPSK31", 2}};
    for (const auto& t : typedModes) {
        SCOPED_TRACE(t.typed);
        entry->CallSign->clear();
        QTest::keyClicks(entry->CallSign, QString::fromLatin1(t.typed));
        QTest::keyClick(entry->CallSign, Qt::Key_Return);
        EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join('|').toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.sGetModemName() == QLatin1String(t.modem); }, 10000))
            << probe.sGetModemName().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return gDigitalMode1 == t.modeNr; }, 10000)) << gDigitalMode1;
        EXPECT_EQ(w->InterfaceType, "Fldigi");
        EXPECT_EQ(w->Fldigi->ProcessId(), pid) << "the same fldigi goes on";
    }

    // Run and S&P with both options on: Run turns the AFC on and the lock off, S&P the reverse.
    CommonWithVemb::SaveSetting(QStringLiteral("MMTTYTurnAFCoffWithSP"), QStringLiteral("True"));
    w->mnuNetOnOffwithRun->setChecked(true);
    for (bool run : {true, false}) {
        SCOPED_TRACE(run ? "Run" : "S&P");
        if (entry->RunBox->isChecked() == run) QTest::mouseClick(entry->RunBox, Qt::LeftButton);
        QTest::mouseClick(entry->RunBox, Qt::LeftButton);
        ASSERT_EQ(entry->RunBox->isChecked(), run);
        // fldigi takes a switch over into its window a moment after it answered the call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return probe.bGetAFCStatus() == run && probe.bGetLockStatus() == !run; }, 10000))
            << "AFC " << probe.bGetAFCStatus() << " lock " << probe.bGetLockStatus();
    }

    // Align in USB: the carrier at 1600 Hz goes to 1500 Hz and radio 1 0.1 kHz up, which fldigi
    // follows.
    radio->SetMode(QStringLiteral("USB"));
    ASSERT_NEAR(radio->Frequency(), 14070.150, 1e-6);
    probe.iSetModemCarrier(1600);
    ASSERT_EQ(probe.iGetModemCarrier(), 1600);
    QTest::mouseClick(w->Alignbtn, Qt::LeftButton);
    EXPECT_EQ(probe.iGetModemCarrier(), 1500);
    EXPECT_NEAR(radio->Frequency(), 14070.250, 1e-6);
    EXPECT_NEAR(entry->SpotLocalCallFreq, 14070.250, 1e-6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.dGetRFCarrierFrequency() == 14070250.0; }, 5000))
        << probe.dGetRFCarrierFrequency();
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join('|').toStdString();

    // Clr RX: fldigi's receive text is emptied as well.
    QTest::mouseClick(w->ClearRx, Qt::LeftButton);
    // fldigi empties its text in its own window a moment after it answered the call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.iGetNumCharactersinRXBuffer() == 0; }, 10000))
        << probe.iGetNumCharactersinRXBuffer();

    // Closing stores fldigi's modem and ends our fldigi.
    CommonWithVemb::SaveSetting(QStringLiteral("Fldigi1LastUsedMode"), QStringLiteral("RTTY"));
    w->close();
    EXPECT_EQ(Get("Fldigi1LastUsedMode", "x"), "BPSK31");
    EXPECT_EQ(Get("DI1LastUsedInterface", "x"), "Fldigi");
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 20000)) << "our fldigi still runs";
}

}  // namespace
