// CAT, OTRSP and delay macros reaching radios and an SO2R controller over pseudo-terminals,
// and hamlib's TS-2000 emulation tuned by a macro.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

#include "messages/cat_macro_queue.h"
#include "messages/globals.h"
#include "messages/macro_expander.h"
#include "radio/globals.h"
#include "radio/radio_codes.h"
#include "radio/tovo_port_manager.h"
#include "tests/radio/radio_line_fixture.h"
#include "tests/support/hamlib_rig.h"
#include "tests/support/peer_skip.h"

namespace {

class CatMacroTest : public TestSupport::RadioLineFixture {
protected:
    void TearDown() override {
        Macros::CatMacroQueue::Instance().Clear();
        gPortManager = nullptr;
        RadioLineFixture::TearDown();
    }
    static QString Expand(const QString& text) { return TovoLoggerCommon::StringSubstitutions(text); }
};

TEST_F(CatMacroTest, TextCommandsReachTheRadioSplitAtSlashesWithHexEscapes) {
    BindLeft(130);  // TS-2000
    Sent();         // its start-up commands
    struct Row {
        const char* macro;
        QByteArray line;
    };
    const Row rows[] = {
        {"{CAT1ASC FA00014025000;/MD3;}", "FA00014025000;MD3;"},
        {"{CAT1ASC A;/B;/}", "A;B;"},  // the final empty command writes nothing
        {"{CAT1ASC <0D>}", "\r"},
        {"{CAT1ASC <0D}", "<0D"},
        {"{cat1hex 46 41 3B}", "FA;"},
        {"{CAT1HEX 4641/3B}", "FA;"},
        {"{CAT1HEX FEF}", ""},  // odd: nothing is sent
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Expand(QString::fromLatin1(row.macro)), "") << row.macro;
        EXPECT_EQ(Sent(), row.line) << row.macro;
    }
}

TEST_F(CatMacroTest, ConditionalFormsAndOneRadioStationsPickTheRadio) {
    BindLeft(130);
    Sent();
    // Radio 2 transmits: the "active" form of radio 1 is dropped, the "inactive" one is sent.
    station.SetActiveRadio(right);
    EXPECT_EQ(Expand("{CATA1ASC A;}{CATI1ASC B;}x"), "x");
    EXPECT_EQ(Sent(), "B;");
    // Without SO2R every CAT macro goes to radio 1.
    gSO2R = false;
    EXPECT_EQ(Expand("{CAT2ASC C;}"), "");
    EXPECT_EQ(Sent(), "C;");
}

TEST_F(CatMacroTest, HexBytesReachACIVRadioThroughItsQueue) {
    BindLeft(302);  // IC-718
    Sent();
    EXPECT_EQ(Expand("{CAT1HEX FE FE 5E E0 03 FD}"), "");
    QByteArray got;
    for (int tick = 0; tick < 6 && !got.contains(QByteArray::fromHex("FEFE5EE003FD")); ++tick) {
        left->TimerPop();
        got += Sent(100);
    }
    EXPECT_TRUE(got.contains(QByteArray::fromHex("FEFE5EE003FD"))) << got.toHex(' ').toStdString();
}

TEST_F(CatMacroTest, ADelayPutsHalfASecondBetweenCommandsWhileTheWindowKeepsAnswering) {
    BindLeft(130);
    Sent();
    int ticks = 0;
    QTimer ui;
    ui.setInterval(10);
    QObject::connect(&ui, &QTimer::timeout, [&] { ++ticks; });
    ui.start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(Expand("{CAT1ASC A;}{CATDELAY 10}{CAT1ASC B;}"), "");
    // The expansion does not wait: the second command follows from a timer.
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_EQ(pty.Read(2, 300), "A;");
    const qint64 first = clock.elapsed();
    EXPECT_TRUE(Macros::IsExpansionBusy());  // a sender waits for the pause
    // Another message meanwhile queues behind the pause.
    EXPECT_EQ(Expand("{CAT1ASC C;}"), "");
    QByteArray rest;
    while (rest.size() < 4 && clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rest += pty.Read(1, 5);
    }
    const qint64 second = clock.elapsed();
    EXPECT_EQ(rest, "B;C;");
    EXPECT_GE(second - first, 400);
    EXPECT_GE(ticks, 25);  // the 10 ms timer kept running during the pause
    EXPECT_FALSE(Macros::IsExpansionBusy());
}

TEST_F(CatMacroTest, OtrspAndStereoMacrosReachTheController) {
    TestSupport::PtyPair controllerLine;
    Platform::CommPort control;
    control.SetDeviceName(controllerLine.SlaveName());
    control.SetPortOpen(true);
    TovoPortManager manager;
    for (int n = 0; n <= 10; ++n) manager.Add(std::make_shared<TovoPort>(n));
    TovoPort* controller = manager.item(4);
    controller->SetIsOtherPort(true);
    controller->SetTwoRadioProtocol("OTRSP");
    controller->SetCommPort(&control);
    gPortManager = &manager;
    EXPECT_EQ(Expand("{OTRSP RX1S}"), "");
    // The blank after the name is part of the command.
    EXPECT_EQ(controllerLine.Read(6, 500), " RX1S\r");
    EXPECT_EQ(Expand("{STEREOON}"), "");
    EXPECT_EQ(controllerLine.Read(5, 500), "RX1S\r");
    EXPECT_TRUE(gStereoOn);
    Expand("{STEREOOFF}");
    EXPECT_FALSE(gStereoOn);
    EXPECT_EQ(controllerLine.Read(4, 500), "RX1\r");
}

// hamlib's rigctld plays a dummy radio; rigctlcom shows it as a TS-2000 on a pseudo-terminal.
TEST_F(CatMacroTest, AMacroTunesHamlibsDummyRadioThroughTheTS2000Emulation) {
    const QString rigctld = QStandardPaths::findExecutable("rigctld");
    const QString rigctlcom = QStandardPaths::findExecutable("rigctlcom");
    const QString rigctl = TestSupport::HamlibRig::Rigctl();
    if (rigctld.isEmpty() || rigctlcom.isEmpty() || rigctl.isEmpty())
        TOVO_SKIP_WITHOUT_PEER() << "hamlib's rigctld, rigctlcom and rigctl are not installed (package libhamlib-utils): skipped";
    if (TestSupport::SocatPtyPair::Socat().isEmpty()) TOVO_SKIP_WITHOUT_PEER() << "socat is not installed: skipped";
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.serverPort());
    probe.close();
    const QString address = "127.0.0.1:" + port;
    QProcess daemon, emulation;
    const auto stop = qScopeGuard([&] {
        for (QProcess* p : {&emulation, &daemon}) {
            p->kill();
            p->waitForFinished(2000);
        }
    });
    daemon.start(rigctld, {"-m", "1", "-T", "127.0.0.1", "-t", port});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    const auto rigctlSays = [&](const QString& command) {
        QProcess p;
        p.start(rigctl, {"-m", "2", "-r", address, command});
        p.waitForFinished(5000);
        return QString::fromLatin1(p.readAllStandardOutput()).split('\n').value(0).trimmed();
    };
    QElapsedTimer up;
    up.start();
    while (rigctlSays("f").isEmpty() && up.elapsed() < 5000) QTest::qWait(100);
    // The dummy starts in FM with a 15 kHz passband, on which hamlib 4.5's rigctlcom ends at the
    // first "IF;": it is put in USB with a 2.4 kHz passband before the emulation takes it.
    QProcess narrow;
    narrow.start(rigctl, {"-m", "2", "-r", address, "M", "USB", "2400"});
    narrow.waitForFinished(5000);
    ASSERT_EQ(rigctlSays("m"), "USB") << "rigctld's dummy radio did not take the mode";
    TestSupport::SocatPtyPair pair;
    ASSERT_TRUE(pair.IsOpen());
    emulation.setProcessChannelMode(QProcess::MergedChannels);
    // At this level of detail the emulation logs each command it takes.
    emulation.start(rigctlcom, {"-m", "2", "-r", address, "-R", pair.EndA(), "-S", "9600", "-vvvv"});
    ASSERT_TRUE(emulation.waitForStarted(5000));
    // The emulation first reaches the daemon and only then opens its end of the pair; bytes
    // written before that are lost, so wait for its word that the end is open.
    QByteArray heard;
    QElapsedTimer opening;
    opening.start();
    while (!heard.contains("opened for application program") && opening.elapsed() < 15000 &&
           emulation.state() == QProcess::Running) {
        emulation.waitForReadyRead(200);
        heard += emulation.readAll();
    }

    // Radio 1, a TS-2000, on the other end; not initialised, so no poll reaches the emulation.
    auto line = std::make_shared<TovoPort>(0);
    line->SetRadioType(130);
    line->SetPortSpeed("9600");
    line->SetCommPort(&this->line);
    this->line.SetDeviceName(pair.EndB());
    line->SetPortSettings();
    this->line.SetPortOpen(true);
    left->SetCommPort(line);
    left->SetRadioInterfaceType(1);

    EXPECT_EQ(Expand("{CAT1ASC FA00014025000;/MD3;}"), "");
    QElapsedTimer t;
    t.start();
    QString frequency;
    while (t.elapsed() < 8000) {
        QTest::qWait(200);
        heard += emulation.readAll();
        if (emulation.state() == QProcess::NotRunning)
            FAIL() << "rigctlcom ended: " << (heard + emulation.readAll()).right(2000).toStdString();
        frequency = rigctlSays("f");
        if (frequency == "14025000" && heard.contains("MD3;")) break;
    }
    EXPECT_EQ(frequency, "14025000");
    // The mode command reached the emulation as the second command. hamlib 4.5's emulation
    // takes "MD" without passing it on (the dummy keeps its USB); a later one sets the mode.
    EXPECT_TRUE(heard.contains("MD3;")) << heard.right(2000).toStdString();
    const QString mode = rigctlSays("m");
    if (mode != "USB") {
        EXPECT_EQ(mode, "CW");
    }
}


}  // namespace
