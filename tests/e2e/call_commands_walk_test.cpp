// The real program on two hamlib TS-2000 emulations and a cluster node on loopback: the
// operator types commands into the call field and confirms them with Enter. A cluster command
// reaches the node; in a CW log a frequency tunes radio 1 and sets the mode for it, Alt+Enter
// makes it the split frequency, "/" and a frequency tunes radio 2, a mode name switches the
// mode, and a digital mode is refused.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <memory>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::Eventually;
using EndToEnd::ProgramDriver;

// The cluster node on this computer, on a port of its own (another run, or the operator's own
// node, may hold the port the program's "Local node" names): it takes one connection and keeps
// what it is sent.
class ClusterNode {
public:
    ClusterNode() { server.listen(QHostAddress::LocalHost, 0); }
    bool Listening() const { return server.isListening(); }
    quint16 Port() const { return server.serverPort(); }
    bool Heard(const QByteArray& bytes) {
        return Eventually([&] {
            if (!peer && server.waitForNewConnection(100)) peer.reset(server.nextPendingConnection());
            if (peer && peer->waitForReadyRead(100)) received += peer->readAll();
            return received.contains(bytes);
        }, 15000);
    }
    QByteArray received;

private:
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
};

class CallCommandsWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
    }
    // The dummy's frequency in Hz, as rigctl reads it.
    static QString DummyHz(TestSupport::Ts2000Emulation& rig) { return rig.Query({"f"}).section('\n', 0, 0).trimmed(); }
    // The rig heard the command after the first `from` commands of its log; where, or -1.
    static int HeardAfter(TestSupport::Ts2000Emulation& rig, const QString& command, int from) {
        int at = -1;
        Eventually([&] {
            at = rig.CommandsHeard().indexOf(command, from);
            return at >= 0;
        }, 10000);
        return at;
    }
    static QString Heard(TestSupport::Ts2000Emulation& rig, int from) {
        return rig.CommandsHeard().mid(from).filter(QRegularExpression(QStringLiteral("^(F[ABRT]|MD)"))).join(' ');
    }
    void Command(ProgramDriver& program, const QString& text, const QString& enter = QStringLiteral("Return")) {
        program.Type(text);
        program.Key(enter);
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return ProgramDriver::FocusName(s) == QLatin1String("CallSign") && ProgramDriver::FocusText(s).isEmpty();
        })) << text.toStdString() << ": the call field holds " << ProgramDriver::FocusText(program.LastState()).toStdString();
    }
};

TEST_F(CallCommandsWalk, ClusterFrequencySplitOtherRadioAndModeCommands) {
    TestSupport::Ts2000Emulation rig1, rig2;
    rig1.RecordCommands();
    ASSERT_TRUE(rig1.Start(21200, "USB")) << rig1.Error().toStdString();
    ASSERT_TRUE(rig2.Start(21025, "CW")) << rig2.Error().toStdString();
    BindRadio(1, 130, "TS-2000", rig1.RadioDevice());
    BindRadio(2, 130, "TS-2000", rig2.RadioDevice());
    auto node = std::make_unique<ClusterNode>();
    ASSERT_TRUE(node->Listening());
    SetSetting("Network", "Packet Tab", "1");  // the cluster window's Telnet tab

    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(CaptionShows(program, "21200.00 USB TS-2000")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    // The node list's "Local node" moved to this walk's node, as the operator edits the list.
    EXPECT_EQ(Sqlite(QStringLiteral("update Lookup set Key = '127.0.0.1:%1' where Type = 'NODE' and Abbreviation = 'Local node'")
                         .arg(node->Port())),
              QString());

    // A cluster command with a call behind it reaches the node. The program's own "Local node"
    // entry names a node on this computer; the cluster window opens on its Telnet tab.
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowPacket"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return EndToEnd::WindowCaptions(s, QStringLiteral("PacketWindow")).filter(QStringLiteral("Telnet Window")).size() == 1;
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    // Back to the entry window's call field from the command line (on the tab bar Ctrl+Tab would
    // turn the tab). The window manager may hand the cluster window the front again: then once
    // more, once the keys sent have been handled (sent again over keys still waiting, Ctrl+Tab
    // would turn the tab twice on a slow machine).
    ASSERT_TRUE(Eventually([&] {
        if (ProgramDriver::ActiveClass(program.State()) == QLatin1String("PacketWindow")) {
            program.Click(QStringLiteral("PacketEntry"));
            program.Key(QStringLiteral("Ctrl+Tab"));
        }
        program.Key(QStringLiteral("Ctrl+Home"));
        program.WaitFor(ProgramDriver::InputsDone, 30000);
        return program.WaitFor([](const QJsonObject& s) {
            return EndToEnd::IsEntryWindowReady(s) && ProgramDriver::FocusName(s) == QLatin1String("CallSign");
        }, 1000);
    }, 60000)) << QJsonDocument(program.LastState()).toJson().toStdString();
    // Space in the call field moves on to the exchange, so the blank comes in pasted: the
    // operator writes the command in the name box of this general log, cuts it and pastes it
    // into the call field.
    program.Key(QStringLiteral("Space"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusName(s) == QLatin1String("NameText"); }))
        << ProgramDriver::FocusName(program.LastState()).toStdString();
    program.Type(QStringLiteral("SH/DX K1ABC"));
    program.Key(QStringLiteral("Shift+Home"));
    program.Key(QStringLiteral("Ctrl+X"));
    program.Key(QStringLiteral("Ctrl+Home"));
    program.Key(QStringLiteral("Ctrl+V"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s) == QLatin1String("SH/DX K1ABC"); }))
        << ProgramDriver::FocusText(program.LastState()).toStdString();
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(node->Heard("SH/DX K1ABC\r\n")) << node->received.constData();
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::FocusText(s).isEmpty(); }));

    // A CW log (File > New: CQ WW CW), worked from radio 1's window.
    Menu(program, QStringLiteral("mnu_File"), QStringLiteral("mnuSetLogType"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("LogTypeSelectionDialog"); }));
    ASSERT_TRUE(program.ChooseContest(QStringLiteral("CQWWCW"))) << program.Error().toStdString();
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) {
        return program.Text(QStringLiteral("ModeCategory")).value(QStringLiteral("text")).toString() == QLatin1String("CW");
    }));
    program.Click(QStringLiteral("OkButton"));
    // The window in front afterwards may be the cluster window; Ctrl+Left, radio 1's key, works
    // from there too.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
    program.Key(QStringLiteral("Ctrl+Left"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return EndToEnd::IsEntryWindowReady(s) &&
               s.value(QStringLiteral("active")).toObject().value(QStringLiteral("RadioNr")).toString() == QLatin1String("1");
    })) << QJsonDocument(program.LastState()).toJson().toStdString();

    // A frequency and Enter: radio 1 goes there, in the log's mode.
    int from = rig1.CommandsHeard().size();
    Command(program, QStringLiteral("14025"));
    EXPECT_TRUE(Eventually([&] { return DummyHz(rig1) == "14025000"; })) << DummyHz(rig1).toStdString();
    EXPECT_GE(HeardAfter(rig1, QStringLiteral("MD3;"), from), 0) << Heard(rig1, from).toStdString();
    // The emulation takes a mode command without handing it on: the rig's hand does it, so
    // that the mode the program polls back is the one it set.
    ASSERT_TRUE(rig1.SetMode("CW"));
    EXPECT_TRUE(CaptionShows(program, "14025.00 CW")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();

    // Alt+Enter: the split frequency, on VFO B with the radio sending on B; VFO A stays.
    from = rig1.CommandsHeard().size();
    Command(program, QStringLiteral("14027"), QStringLiteral("Alt+Return"));
    EXPECT_GE(HeardAfter(rig1, QStringLiteral("FB00014027000;"), from), 0) << Heard(rig1, from).toStdString();
    EXPECT_GE(HeardAfter(rig1, QStringLiteral("FT1;"), from), 0) << Heard(rig1, from).toStdString();
    EXPECT_EQ(rig1.CommandsHeard().indexOf(QStringLiteral("FA00014027000;"), from), -1) << Heard(rig1, from).toStdString();

    // "/" and a frequency: the other radio.
    Command(program, QStringLiteral("/7010"));
    EXPECT_TRUE(Eventually([&] { return DummyHz(rig2) == "7010000"; })) << DummyHz(rig2).toStdString();

    // Mode names, typed in lower case.
    from = rig1.CommandsHeard().size();
    Command(program, QStringLiteral("usb"));
    const int usb = HeardAfter(rig1, QStringLiteral("MD2;"), from);
    EXPECT_GE(usb, 0) << Heard(rig1, from).toStdString();
    ASSERT_TRUE(rig1.SetMode("USB"));
    EXPECT_TRUE(CaptionShows(program, " USB ")) << EndToEnd::ActiveCaption(program.LastState()).toStdString();
    Command(program, QStringLiteral("cw"));
    EXPECT_GT(HeardAfter(rig1, QStringLiteral("MD3;"), std::max(usb, from)), usb) << Heard(rig1, from).toStdString();

    // A CW log refuses a digital mode; the text stays for correction.
    program.Type(QStringLiteral("rtty"));
    program.Key(QStringLiteral("Return"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("QMessageBox"); }));
    EXPECT_EQ(EndToEnd::ActiveCaption(program.LastState()), "Mode Disabled");
    EXPECT_TRUE(ProgramDriver::ModalText(program.LastState()).contains("does not include Digital Modes!"));
    program.Key(QStringLiteral("Return"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return EndToEnd::IsEntryWindowReady(s) && ProgramDriver::FocusText(s) == QLatin1String("RTTY");
    })) << ProgramDriver::FocusText(program.LastState()).toStdString();

    EXPECT_TRUE(rig1.IsRunning() && rig2.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
