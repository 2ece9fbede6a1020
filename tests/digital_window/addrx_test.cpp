// The digital windows' additional receive windows in the started program: opening four per
// window and refusing a fifth, the lowest free slot, reopening at load in RTTY only, a TNC
// window on a pseudo-terminal from its configuration frame to received calls in the grab list,
// the attached panes with an MMTTY window and a TNC window and as one choice for both windows,
// and the window's own mouse: the end of a pause over the panes and the mouse-over field, and
// the sizing arrow between the first two boxes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "digital/engines/digital_multi_rx_window.h"
#include "digital/engines/mmtty_recording_engine.h"
#include "digital/window/digital_processing.h"
#include "digital/window/digital_window_mouse.h"
#include "digital/window/rx_box.h"
#include "logdb/globals.h"
#include "platform/comm_port.h"
#include "platform/msg_box.h"
#include "station/station.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

using FrameTest::DigitalFrameTest;

class AddRxWindowsTest : public DigitalFrameTest {
protected:
    void TearDown() override {
        DigitalFrameTest::TearDown();
        QCoreApplication::processEvents();
        gMmttyEngines = savedEngines;
        for (int n : {1, 2}) {
            DigitalMultiRx::OpenFlags(n).fill(0);
            DigitalMultiRx::Count(n) = 0;
            for (auto& w : DigitalMultiRx::Windows(n)) w = nullptr;
        }
        gAttachedRxWindowsOn = false;
        gQTCState = QStringLiteral("QSO");
    }
    // Settings of additional window slot of digital window n.
    void SetSlot(int n, int slot, const char* name, const QString& value) {
        SetIni("Configurer", DigitalMultiRx::Key(n, QString::fromLatin1(name), slot), value);
    }
    static DigitalMultiRXWindow* Slot(int n, int slot) { return DigitalMultiRx::Windows(n)[size_t(slot - 1)]; }
    // The menu entry clicked; the new window (when one opened) shown.
    static void OpenOne(DigitalWindow* w) {
        w->mnuOpenRXWindows->trigger();
        QCoreApplication::processEvents();
    }

    MmttyEngines* savedEngines = gMmttyEngines;
};

TEST_F(AddRxWindowsTest, FourPerWindowTheLowestFreeSlotAndReopeningInRttyOnly) {
    // The sound-card engine's RTTY entry: the windows come up in RTTY, where they reopen.
    SetIni("Configurer", "PSKMODE1", "5");
    Start();
    gSO2R = true;
    DigitalWindow* one = Open(1);
    DigitalWindow* two = Open(2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->mnuOpenRXWindows->text(), "Open Add. RX Window (4 Avail.)");
    for (int k = 1; k <= 4; ++k) {
        OpenOne(one);
        EXPECT_EQ(one->mnuOpenRXWindows->text(), QString("Open Add. RX Window (%1 Avail.)").arg(4 - k));
        DigitalMultiRXWindow* rx = Slot(1, k);
        ASSERT_NE(rx, nullptr);
        EXPECT_EQ(rx->windowTitle(), QString("DI1 RX Window %1").arg(k));
        EXPECT_EQ(rx->RxIndex, 10 + k);
        // A window of type "None" opens on its configuration frame.
        EXPECT_TRUE(rx->IsConfigurationShown());
    }
    EXPECT_EQ(two->mnuOpenRXWindows->text(), "Open Add. RX Window (4 Avail.)") << "each window counts its own";
    OpenOne(one);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Only 4 Additionl RX Windows can be opened"});
    EXPECT_EQ(gRxWindowCount1, 4);

    // Closing slot 2 frees it; the next one takes slot 2 again.
    QPointer<DigitalMultiRXWindow> second = Slot(1, 2);
    second->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }));
    EXPECT_EQ(one->mnuOpenRXWindows->text(), "Open Add. RX Window (1 Avail.)");
    EXPECT_EQ(gRxWindowOpen1, (std::array<int, 4>{1, 0, 1, 1}));
    OpenOne(one);
    ASSERT_NE(Slot(1, 2), nullptr);
    EXPECT_EQ(Slot(1, 2)->windowTitle(), "DI1 RX Window 2");
    EXPECT_EQ(gRxWindowCount1, 4);

    // Window 2 opens four of its own; slot 3 carries its window's number in caption, index and keys.
    for (int k = 1; k <= 4; ++k) OpenOne(two);
    EXPECT_EQ(two->mnuOpenRXWindows->text(), "Open Add. RX Window (0 Avail.)");
    EXPECT_EQ(Slot(2, 3)->windowTitle(), "DI2 RX Window 3");
    EXPECT_EQ(Slot(2, 3)->RxIndex, 23);
    EXPECT_EQ(Slot(2, 3)->rtfRX->objectName(), "rtfRX23");
    EXPECT_EQ(DigitalMultiRx::Key(2, "RXWindowTNCBaudRate", 3), "Dig2RXWindowTNCBaudRate3");

    // The last window closed gives back all four.
    for (int k = 1; k <= 4; ++k) Slot(2, k)->close();
    EXPECT_EQ(two->mnuOpenRXWindows->text(), "Open Add. RX Window (4 Avail.)");

    // Window 1 closed with its four open and loaded again in RTTY: they come back.
    delete one;
    QCoreApplication::processEvents();
    EXPECT_EQ(gRxWindowCount1, 0);
    EXPECT_EQ(Get("DigitalMode", "?"), "1");
    one = Open(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(gRxWindowCount1, 4);
    EXPECT_EQ(one->mnuOpenRXWindows->text(), "Open Add. RX Window (0 Avail.)");
    for (int k = 1; k <= 4; ++k) EXPECT_NE(Slot(1, k), nullptr) << k;

    // Closed again and loaded in PSK (the sound-card engine's PSK entry): the sections say
    // open, yet none comes back.
    delete one;
    QCoreApplication::processEvents();
    EXPECT_EQ(Get("PSKMODE1", "?"), "5") << "the engine that has no modem keeps the stored entry";
    SetIni("Configurer", "PSKMODE1", "4");
    one = Open(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(gDigitalMode1, 2);
    EXPECT_EQ(gRxWindowCount1, 0);
    EXPECT_EQ(one->mnuOpenRXWindows->text(), "Open Add. RX Window (4 Avail.)");
}

TEST_F(AddRxWindowsTest, TncWindowOnAPtyFromItsFrameToTheGrabList) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(5, pty.SlaveName());
    Platform::CommPort::SetDeviceFor(4, "/nonexistent/tovo-com4");
    Start();
    gStation->SetMyCall("W9XYZ");
    DigitalWindow* one = Open(1);
    ASSERT_TRUE(one);
    OpenOne(one);
    DigitalMultiRXWindow* rx = Slot(1, 1);
    ASSERT_NE(rx, nullptr);
    ASSERT_TRUE(rx->IsConfigurationShown());
    EXPECT_EQ(rx->TNCComPort->itemText(0), "NONE");
    EXPECT_EQ(rx->TNCComPort->itemText(4), "COM4*");
    EXPECT_EQ(rx->TNCComPort->itemText(5), "COM5");
    // The type is stored as it is chosen.
    rx->SetWindowType->setCurrentIndex(2);
    emit rx->SetWindowType->activated(2);
    EXPECT_EQ(Get("Dig1RxWindowType1", "?"), "TNC");

    // A port in use is refused and nothing of the port is stored.
    rx->TNCComPort->setCurrentIndex(4);
    rx->cmdSave->click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Com Port is already in Use"});
    EXPECT_EQ(Get("Dig1RXWindowTNCComPortName1", "?"), "NONE");
    EXPECT_TRUE(rx->IsConfigurationShown());

    // RTS and DTR: both or neither at "Handshake".
    Platform::MsgBoxRecorder::Clear();
    rx->TNCComPort->setCurrentIndex(5);
    rx->TNCRTSControl->setCurrentText("Handshake");
    rx->TNCDTRControl->setCurrentText("Always On");
    rx->cmdSave->click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"If either RTS or DTR are Handshake, both must be Handshake"});
    EXPECT_EQ(Get("Dig1RXWindowTNCComPortName1", "?"), "NONE");

    // 9600,N,8,1 with the own call as initialisation string: saved, and the window closes.
    Platform::MsgBoxRecorder::Clear();
    rx->TNCRTSControl->setCurrentText("Always On");
    rx->TNCBaudRate->setCurrentText("9600");
    rx->TNCParity->setCurrentText("N");
    rx->TNCDataBits->setCurrentText("8");
    rx->TNCStopBits->setCurrentText("1");
    rx->TNCInitString->setText("{MYCALL}");
    QPointer<DigitalMultiRXWindow> saved = rx;
    rx->cmdSave->click();
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(),
              QStringList{"This window needs to be closed and reopened before changes take effect."});
    EXPECT_EQ(Get("Dig1RXWindowTNCComPortName1", "?"), "COM5");
    EXPECT_EQ(Get("Dig1RxWindowTNCInitString1", "?"), "{MYCALL}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isNull(); }));
    EXPECT_EQ(gRxWindowCount1, 0);

    // Opened again, it opens its port and sends the expanded string once.
    Platform::MsgBoxRecorder::Clear();
    OpenOne(one);
    rx = Slot(1, 1);
    ASSERT_NE(rx, nullptr);
    EXPECT_FALSE(rx->IsConfigurationShown());
    ASSERT_TRUE(rx->MSComm1 && rx->MSComm1->PortOpen()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    EXPECT_EQ(rx->MSComm1->Settings(), "9600,N,8,1");
    EXPECT_TRUE(rx->TNCCmdWnd->isVisibleTo(rx));
    EXPECT_EQ(pty.Read(5, 3000), QByteArray("W9XYZ"));
    EXPECT_EQ(pty.Read(1, 200), QByteArray()) << "sent once";

    // Received text shows in its box, and the call enters window 1's grab list.
    pty.Write("CQ DE K1ABC K1ABC ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rx->rtfRX->toPlainText().contains("CQ DE K1ABC K1ABC"); }, 5000));
    EXPECT_EQ(rx->rtfRX->objectName(), "rtfRX11");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !one->Calltext->findItems("K1ABC", Qt::MatchExactly).isEmpty(); }, 5000));
    one->ClearRxWindows();
    EXPECT_TRUE(rx->rtfRX->toPlainText().isEmpty());

    // The command box writes each typed character; Enter empties it.
    QTest::keyClicks(rx->TNCCmdWnd, "MY");
    QTest::keyClick(rx->TNCCmdWnd, Qt::Key_Return);
    EXPECT_EQ(pty.Read(3, 3000), QByteArray("MY\r"));
    EXPECT_TRUE(rx->TNCCmdWnd->text().isEmpty());

    // Once the port is closed the menu sends nothing and says so on the status line, no box.
    rx->MSComm1->SetPortOpen(false);
    Platform::MsgBoxRecorder::Clear();
    rx->mnuSendInit->trigger();
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty());
    EXPECT_EQ(pty.Read(1, 200), QByteArray());
}

TEST_F(AddRxWindowsTest, SettingsThatAreNoEntryAndATncWithoutPortOrInitString) {
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(6, pty.SlaveName());
    // Slot 1: a TNC without a port. Slot 2: a TNC whose RTS/DTR are the load's fallback "None"
    // and whose init string is "None". Slot 3: a parity the port cannot take.
    SetSlot(1, 1, "RxWindowType", "TNC");
    SetSlot(1, 2, "RxWindowType", "TNC");
    SetSlot(1, 2, "RXWindowTNCComPortName", "COM6");
    SetSlot(1, 3, "RxWindowType", "TNC");
    SetSlot(1, 3, "RXWindowTNCComPortName", "COM6");
    SetSlot(1, 3, "RXWindowTNCParity", "Q");
    Start();
    DigitalWindow* one = Open(1);
    ASSERT_TRUE(one);
    OpenOne(one);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"TNC setup is not configured correctly!"});
    EXPECT_TRUE(Slot(1, 1)->IsConfigurationShown());
    Platform::MsgBoxRecorder::Clear();
    OpenOne(one);
    DigitalMultiRXWindow* rx = Slot(1, 2);
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->TNCRTSControl->currentIndex(), -1) << "a stored value that is no entry selects nothing";
    EXPECT_EQ(rx->TNCDTRControl->currentIndex(), -1);
    EXPECT_EQ(rx->TNCComPort->currentText(), "COM6");
    EXPECT_TRUE(Platform::MsgBoxRecorder::Texts().isEmpty()) << Platform::MsgBoxRecorder::Texts().join("|").toStdString();
    ASSERT_TRUE(rx->MSComm1 && rx->MSComm1->PortOpen());
    EXPECT_EQ(pty.Read(1, 300), QByteArray()) << "init string None sends nothing";

    // A port that cannot be set up: the message and the configuration frame.
    OpenOne(one);
    ASSERT_NE(Slot(1, 3), nullptr);
    EXPECT_EQ(Slot(1, 3)->TNCParity->currentIndex(), -1);
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"Port Error!! Check Setup!"});
    EXPECT_TRUE(Slot(1, 3)->IsConfigurationShown());
}

TEST_F(AddRxWindowsTest, AttachedPanesMinimiseTheWindowsAndTakeOnlyMmttyText) {
    RecordingMmttyEngines engines;
    gMmttyEngines = &engines;
    TestSupport::PtyPair pty;
    ASSERT_TRUE(pty.IsOpen());
    Platform::CommPort::SetDeviceFor(7, pty.SlaveName());
    SetSlot(1, 1, "RxWindowType", "MMTTY");
    SetSlot(1, 1, "RxWindowMMTTYSize", "Small");
    SetSlot(1, 1, "RxWindowMMTTYPath", "/opt/mmtty/mmtty.exe");
    SetSlot(1, 2, "RxWindowType", "TNC");
    SetSlot(1, 2, "RXWindowTNCComPortName", "COM7");
    Start();
    DigitalWindow* one = Open(1);
    ASSERT_TRUE(one);
    OpenOne(one);
    OpenOne(one);
    DigitalMultiRXWindow* mmtty = Slot(1, 1);
    DigitalMultiRXWindow* tnc = Slot(1, 2);
    ASSERT_TRUE(mmtty && tnc);
    RecordingMmttyControl* control = engines.Last(1);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->CommandLine(), "/opt/mmtty/mmtty.exe -t -a");
    EXPECT_EQ(control->EngineTitle(), "DI1 RX Window 1 RTTY Engine");
    EXPECT_EQ(Platform::MsgBoxRecorder::Texts(), QStringList{"MMTTY could not be found in this path: /opt/mmtty/mmtty.exe"});

    QSignalSpy attached(one, &DigitalWindow::AttachedRxText);
    one->mnuEnableAttachedRXWins->trigger();
    EXPECT_TRUE(gAttachedRxWindowsOn);
    EXPECT_EQ(Get("EnableAttachedRXWins", "?"), "True");
    EXPECT_TRUE(one->mnuIntWinLayout->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mmtty->isMinimized() && tnc->isMinimized(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return one->Fracontainer->isVisible(); }));

    control->RaiseCharacters("RYRY ");
    EXPECT_TRUE(mmtty->rtfRX->toPlainText().contains("RYRY"));
    pty.Write("TNC TEXT ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tnc->rtfRX->toPlainText().contains("TNC TEXT"); }, 5000));
    QString fromPanes;
    for (const auto& call : attached) {
        EXPECT_EQ(call.at(1).toInt(), 11) << "only the MMTTY window's index";
        fromPanes += call.at(0).toString();
    }
    EXPECT_EQ(fromPanes, "RYRY ");

    // The arrangement is kept; off restores the windows and hides the panes.
    one->mnuLayoutIntRXWins[2]->trigger();
    EXPECT_EQ(Get("IntRXLayout", "?"), "DualSidebySide");
    EXPECT_TRUE(one->mnuLayoutIntRXWins[2]->isChecked());
    EXPECT_FALSE(one->mnuLayoutIntRXWins[1]->isChecked());
    one->mnuEnableAttachedRXWins->trigger();
    EXPECT_FALSE(gAttachedRxWindowsOn);
    EXPECT_FALSE(one->mnuIntWinLayout->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mmtty->isMinimized() && !tnc->isMinimized(); }));
    EXPECT_FALSE(one->Fracontainer->isVisible());
}

// The pointer moving from a paused RX box onto the mouse-over field or onto a pane's frame lets
// the box print again, but not during QTC traffic; a press between the first two boxes shows
// the sizing arrow until the button is released.
TEST_F(AddRxWindowsTest, PointerOffAPausedBoxEndsItsPauseAndThePressBetweenBoxesShowsTheSizingArrow) {
    SetIni("Configurer", "PSKNumberofChannels", "2");
    Start();
    DigitalWindow* one = Open(1);
    ASSERT_TRUE(one);
    one->mnuEnableAttachedRXWins->trigger();
    OpenOne(one);
    ASSERT_TRUE(one->Fracontainer->isVisible());
    // The panes' frames come with the attached panes; where they are not built, a bare frame
    // of the same name in the container stands in for pane 1.
    QFrame* pane = one->Fracontainer->findChild<QFrame*>("FraRX1", Qt::FindDirectChildrenOnly);
    if (!pane) {
        pane = new QFrame(one->Fracontainer);
        pane->setObjectName("FraRX1");
        pane->show();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isVisible(); }));

    DigitalMouseJoins& joins = one->MouseJoins();
    const int box = one->Twin().mainBase;
    // A move with no button held, as the window system delivers it.
    auto moveOnto = [](QWidget* w) {
        const QPoint p = w->rect().center();
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    auto pausedUnderMouse = [&] {
        one->rtfRX_MouseMove(box, 0, QPoint(1, 1));
        one->ChannelpauseRtn(box, "True");
        return joins.ChannelPaused(box);
    };
    struct Case {
        const char* onto;
        const char* entryMode;
        bool pausedAfter;
    };
    for (const Case& c : {Case{"MouseOver", "QSO", false}, Case{"FraRX1", "QSO", false}, Case{"MouseOver", "SQTC", true},
                          Case{"FraRX1", "RQTC", true}}) {
        SCOPED_TRACE(std::string(c.onto) + " in " + c.entryMode);
        gQTCState = QString::fromLatin1(c.entryMode);
        ASSERT_TRUE(pausedUnderMouse());
        moveOnto(QString::fromLatin1(c.onto) == "MouseOver" ? static_cast<QWidget*>(one->MouseOver) : pane);
        EXPECT_EQ(joins.ChannelPaused(box), c.pausedAfter);
        one->ChannelpauseRtn(box, "False");
    }
    gQTCState = QStringLiteral("QSO");

    // The sizing arrow: pressed in the gap under the first box (whatever control lies there
    // passes the press on to the window), released anywhere.
    ASSERT_TRUE(one->rtfRX[0]->isVisible() && one->rtfRX[1]->isVisible());
    const QPoint gap = one->rtfRX[0]->mapTo(one, QPoint(one->rtfRX[0]->width() / 2, one->rtfRX[0]->height()));
    QWidget* under = one->childAt(gap);
    ASSERT_NE(under, nullptr);
    EXPECT_FALSE(qobject_cast<QTextEdit*>(under) || qobject_cast<QTextEdit*>(under->parentWidget())) << "the gap is no box";
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(one, gap));
    EXPECT_EQ(one->cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(one, gap));
    EXPECT_EQ(one->cursor().shape(), Qt::ArrowCursor);
    // A press on the window's surface above the boxes gives no arrow.
    const QPoint above = one->rtfRX[0]->mapTo(one, QPoint(one->rtfRX[0]->width() / 2, 0)) - QPoint(0, 2);
    QWidget* upper = one->childAt(above);
    QWidget* target = upper ? upper : one;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(one, above));
    EXPECT_EQ(one->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(one, above));
}

// Attached panes and their arrangement are one choice for both windows: turned on in window 1
// they minimise window 2's additional windows too, an arrangement chosen in window 2 is marked
// in window 1, and turned off in window 2 both windows' additional windows come back.
TEST_F(AddRxWindowsTest, AttachedPanesAndTheirArrangementApplyToBothWindows) {
    Start();
    gSO2R = true;
    DigitalWindow* one = Open(1);
    DigitalWindow* two = Open(2);
    ASSERT_TRUE(one && two);
    OpenOne(one);
    OpenOne(two);
    ASSERT_TRUE(Slot(1, 1) && Slot(2, 1));

    one->mnuEnableAttachedRXWins->trigger();
    for (DigitalWindow* w : {one, two}) {
        EXPECT_TRUE(w->mnuEnableAttachedRXWins->isChecked());
        EXPECT_TRUE(w->mnuIntWinLayout->isEnabled());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return Slot(1, 1)->isMinimized() && Slot(2, 1)->isMinimized(); }));

    two->mnuLayoutIntRXWins[2]->trigger();
    EXPECT_EQ(Get("IntRXLayout", "?"), "DualSidebySide");
    for (DigitalWindow* w : {one, two})
        EXPECT_EQ((std::array<bool, 3>{w->mnuLayoutIntRXWins[0]->isChecked(), w->mnuLayoutIntRXWins[1]->isChecked(),
                                       w->mnuLayoutIntRXWins[2]->isChecked()}),
                  (std::array<bool, 3>{false, false, true}));

    two->mnuEnableAttachedRXWins->trigger();
    EXPECT_EQ(Get("EnableAttachedRXWins", "?"), "False");
    for (DigitalWindow* w : {one, two}) {
        EXPECT_FALSE(w->mnuEnableAttachedRXWins->isChecked());
        EXPECT_FALSE(w->mnuIntWinLayout->isEnabled());
        EXPECT_FALSE(w->Fracontainer->isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Slot(1, 1)->isMinimized() && !Slot(2, 1)->isMinimized(); }));
}

}  // namespace
