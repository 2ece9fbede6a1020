/*
 * Runs the entry and cluster windows against a telnet node and a radio that live in the test
 * process, so tests can compare the exact bytes sent and the frequencies tuned. SetUp enters the
 * node's port as a Lookup row and puts the radio in the left place; a test then opens the window
 * with OpenOnNode, and LogOn, where used, comes after it. Both ends of the link share the test's
 * event loop, so bytes arrive only while events are processed, as in the qWaitFor calls. TearDown
 * deletes the window and resets shared globals for the next test.
 */
#pragma once
// The running program with a cluster node on 127.0.0.1 (a QTcpServer that records what it is
// sent), radio 1 as a recording radio, and the cluster window opened on that node.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "core/startup_settings.h"
#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/lookup_table.h"
#include "logdb/packet_spot.h"
#include "network/packet_spot_manager.h"
#include "network/packet_window.h"
#include "network/spot_comment_dialog.h"
#include "tests/entry/logging_road_fixture.h"

namespace ClusterFixture {

using LoggingRoadTest::RoadTest;
using Platform::MsgBoxRecorder;

// A cluster node on 127.0.0.1 that records every byte it receives.
class FakeNode {
public:
    FakeNode() {
        // Port 0 lets the system pick a free port, so Port() has a usable value only once
        // listening has begun.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
        });
    }
    quint16 Port() const { return server.serverPort(); }
    void Send(const QByteArray& bytes) {
        ASSERT_NE(peer, nullptr);
        peer->write(bytes);
        peer->flush();
    }
    // Searches everything since received was last cleared, so an old match counts at once; tests
    // clear it between steps. Gives up after 5 seconds.
    bool WaitFor(const QByteArray& bytes) {
        return QTest::qWaitFor([&] { return received.contains(bytes); }, 5000);
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
};

// Radio 1 as the cluster clicks tune it.
class FakeRadio : public RadioInterface {
public:
    FakeRadio() : RadioInterface(1) {}
    void SetFrequency(double kHz, bool makeActive, bool, bool, bool) override {
        tuned << kHz;
        active = makeActive;
        SetVFOAFrequency(kHz);
    }
    void SetSplitFrequency(double kHz) override { split << kHz; }
    void SetSplit(bool on) override { SetIsSplit(on); }
    QList<double> tuned, split;
    bool active = false;
};

inline const QByteArray kDxLine = "DX de N0XYZ:     14025.0  JA1ABC       QSX 14027.3                    1130Z\r\n";

class ClusterTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // A fatal failure in the base only returns from the base, so it is checked here before
        // more is built on it.
        if (HasFatalFailure()) return;
        EntryWiring::Install();
        gIsRandomizeSpots = false;
        gStation->SetMyCall("DL0TV");
        OpenLog("CQWPXCW");
        // Has to come before OpenOnNode, which looks for this name in the window's node list.
        db->Execute("insert into Lookup (Type, Key, Abbreviation) values ('NODE', ?, 'Fake node')",
                    {QString("127.0.0.1:%1").arg(node.Port())});
        DBInterface::SetPacketMyCall("DL0TV");
        radio = std::make_shared<FakeRadio>();
        oldRadio = gStation->leftradio();
        gStation->Setleftradio(radio);
        MsgBoxRecorder::Clear();
    }
    void TearDown() override {
        delete PacketWindow::LoadedInstance();
        // Null when SetUp stopped early; then no radio was replaced.
        if (oldRadio) gStation->Setleftradio(oldRadio);
        gSpotCommentTemplate.clear();
        SpotCommentDialog::ResetRemembered();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryKeyTargets = EntryKeyTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        gIsRandomizeSpots = true;
        RoadTest::TearDown();
    }
    // Window > Packet/Telnet, the telnet tab and the fake node chosen.
    PacketWindow* OpenOnNode(bool byKeys = false) {
        if (byKeys) {
            // As the operator does it: Alt+N, P in the entry window.
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            w->CallSign->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            QWidget* menu = QApplication::activePopupWidget();
            EXPECT_NE(menu, nullptr);
            if (menu) QTest::keyClick(menu, Qt::Key_P);
            QCoreApplication::processEvents();
        } else {
            EntryMenus::Click(*w, "mnu_WindowPacket");
        }
        PacketWindow* p = PacketWindow::LoadedInstance();
        // ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
        // followed by an early return that keeps a null window from being used.
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        EXPECT_TRUE(p->isVisible());
        p->PacketTab->setCurrentIndex(PacketWindow::kTelnetTab);
        EXPECT_FALSE(p->TelnetCombo->isHidden());
        const int index = p->TelnetCombo->findText("Fake node");
        EXPECT_GE(index, 0);
        p->TelnetCombo->setCurrentIndex(index);
        // In Qt, setCurrentIndex does not send activated, which is kept for a user's own choice,
        // so it is sent by hand.
        emit p->TelnetCombo->activated(index);
        return p;
    }
    void LogOn(PacketWindow* p) {
        ASSERT_EQ(p->btn[0]->text(), "DL0TV");
        QTest::mouseClick(p->btn[0], Qt::LeftButton);
        // Waiting comes before the clearing; otherwise the call could arrive afterwards and show
        // up in the test's own checks.
        ASSERT_TRUE(node.WaitFor("DL0TV\r\n"));
        node.received.clear();
    }
    // Reads the first fragment of the first matching line; with no match the colour is invalid and
    // equals no real one.
    static QColor ColorOfLine(QTextEdit* text, const QString& start) {
        for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
            if (b.text().startsWith(start)) return b.begin().fragment().charFormat().foreground().color();
        return {};
    }
    int Lines(QTextEdit* text, const QString& start) const {
        int n = 0;
        for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) n += b.text().startsWith(start);
        return n;
    }
    std::shared_ptr<PacketSpot> Spot(const QString& call, double kHz) const {
        // A missing store reads as no spot, so tests can poll this before a spot has arrived.
        PacketSpotManager* store = PacketSpotManager::Current();
        return store ? store->item(PacketSpotManager::KeyFor(call, kHz)) : nullptr;
    }

    FakeNode node;
    std::shared_ptr<FakeRadio> radio;
    std::shared_ptr<RadioInterface> oldRadio;
};


}  // namespace ClusterFixture
