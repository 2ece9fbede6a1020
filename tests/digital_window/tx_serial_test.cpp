// A TNC and the DXP-38 modem on the window's digital port, a pseudo-terminal: what crosses the
// wire for a message, the typed keys and an abort.

#include <gtest/gtest.h>

#include <QTextEdit>

#include "digital/engines/dxp38_tnc.h"
#include "logdb/message_files.h"
#include "messages/macro_expander.h"
#include "tests/digital_window/tx_fixture.h"
#include "tests/support/pty_pair.h"

namespace {

using TxTest::TxRecordingPort;
using TxTest::TxWindowTest;

class TxSerialHost : public Dxp38Host {
public:
    void SendCommand(const QByteArray& text) override { commands << text; }
    Dxp38TuningBox& Tuningind() override { throw std::runtime_error("no tuning indicator here"); }
    void Form_Resize() override {}
    void UnloadHostForm() override {}
    void ShowHostForm() override {}
    QList<QByteArray> commands;
};

class TxSerialTest : public TxWindowTest {
protected:
    // The window's port on the pseudo-terminal, the window of the port type opened.
    DigitalWindow* OpenOn(const char* portType) {
        SetIni("Radio", "Digital 1 Type", QString::fromLatin1(portType));
        Start();
        DigitalWindow* w = Open(1);
        EXPECT_TRUE(pty.IsOpen());
        line.SetDeviceName(pty.SlaveName());
        line.SetPortOpen(true);
        port.SetCommPort(&line);
        gDigitalPort1 = &port;
        return w;
    }
    void TearDown() override {
        gDigitalPort1 = nullptr;
        if (line.PortOpen()) line.SetPortOpen(false);
        TxWindowTest::TearDown();
    }
    // What the far end has received so far, once at least n bytes are there.
    QByteArray FarEnd(int n) {
        QByteArray got;
        Until([&] {
            got += pty.Read(1, 10);
            return got.size() >= n;
        });
        return got;
    }

    TestSupport::PtyPair pty;
    TxRecordingPort line;
    TovoPort port{5};
};

// The TNC set: ordinary rows, then the TX, RX and ESC rows the transmit path sends.
QList<TovoLoggerCommon::MacroRow> TxTncRows() {
    QList<TovoLoggerCommon::MacroRow> rows;
    for (int i = 0; i < 24; ++i) rows << TovoLoggerCommon::MacroRow{QStringLiteral("F%1").arg(i + 1), QStringLiteral("-")};
    rows << TovoLoggerCommon::MacroRow{QStringLiteral("TX"), QStringLiteral("XMIT {MYCALL}\r")}
         << TovoLoggerCommon::MacroRow{QStringLiteral("RX"), QStringLiteral("\x03R\r")}
         << TovoLoggerCommon::MacroRow{QStringLiteral("ESC"), QStringLiteral("\x1b")};
    return rows;
}

// "{TX}CQ TEST K1ABC{RX}": row 24's expansion, the text one character per write, then row 25,
// byte for byte at the far end; the flags up while keyed and down after.
TEST_F(TxSerialTest, TncMessageCrossesTheWireBetweenTheTxAndRxRows) {
    DigitalWindow* w = OpenOn("Other");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->InterfaceType, "Other");
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kRTTY2Buttons, TxTncRows());
    w->LoadMacros(QStringLiteral("Other"));
    const QByteArray txRow = TovoLoggerCommon::StringSubstitutions(QStringLiteral("XMIT {MYCALL}\r")).toLatin1();
    const QByteArray rxRow = QByteArray("\x03R\r");
    ASSERT_FALSE(txRow.contains('{'));

    QString text = QStringLiteral("{TX}CQ TEST K1ABC{RX}");
    w->XmitMsg(text, QString(), 0);
    const QByteArray expected = txRow + "CQ TEST K1ABC" + rxRow;
    EXPECT_EQ(FarEnd(expected.size()), expected);
    ASSERT_EQ(line.writes.size(), 2 + 13);
    EXPECT_EQ(line.writes.first(), txRow);
    for (int i = 1; i <= 13; ++i) EXPECT_EQ(line.writes[i].size(), 1);
    EXPECT_EQ(line.writes.last(), rxRow);
    EXPECT_FALSE(gDigitalTransmitting || gDigitalXmitOn || w->IsWindowTransmitting() || gStartingXmit1);

    // Typed keys go out upper-cased, one by one; Esc stays home.
    line.writes.clear();
    w->rtfTx_KeyPress('k');
    w->rtfTx_KeyPress(27);
    EXPECT_EQ(FarEnd(1), "K");
    EXPECT_EQ(line.writes, QList<QByteArray>({"K"}));

    // An abort sends the ESC row through the entry window's digital sender.
    ForwardAborts();
    w->AbortXmit();
    bool escSent = false;
    for (const auto& call : forwarding.Calls) escSent |= call.route == "RouteSendRequest" && call.text.contains('\x1b');
    EXPECT_TRUE(escSent) << forwarding.Routes().join(" | ").toStdString();
    EXPECT_TRUE(w->AbortRequested());
}

// The DXP-38 gets its PTT commands from the modem and the whole text in one write.
TEST_F(TxSerialTest, Dxp38GetsTheTextInOneWrite) {
    DigitalWindow* w = OpenOn("Dxp38");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->InterfaceType, "Dxp38");
    TxSerialHost host;
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    w->Dxp38 = &modem;
    QString text = QStringLiteral("{TX}CQ TEST K1ABC{RX}");
    w->XmitMsg(text, QString(), 0);
    EXPECT_EQ(FarEnd(13), "CQ TEST K1ABC");
    EXPECT_EQ(line.writes, QList<QByteArray>({"CQ TEST K1ABC"}));
    EXPECT_FALSE(host.commands.isEmpty()) << "the modem's PTT on went through its host";
    EXPECT_FALSE(gDigitalTransmitting || gDigitalXmitOn || w->IsWindowTransmitting());
    w->Dxp38 = nullptr;
}

}  // namespace
