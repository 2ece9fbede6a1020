// The DXP-38 modem object: its frames on a real tty, the set-up from the settings, the reply
// parser on fixed chunks, the tuning indicator and the reset cycle on the test's clock.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <random>

#include "core/settings_store.h"
#include "digital/engines/dxp38_tnc.h"
#include "platform/msg_box.h"
#include "tests/core/settings_fixture.h"
#include "tests/digital_engines/dxp38_support.h"

namespace Dxp38Test {
namespace {

// The set-up with every setting at its fallback, command by command.
const char* const kDxp38FallbackSetUp[] = {
    "80 84",                          // SetFSKMode
    "80 85",                          // SetRTTYMode
    "80 E3 80 01",                    // SetPTTDelay
    "80 ED 80 01",                    // SetPTToffDelay
    "80 E8 80 20",                    // SetSquelchLevel
    "80 4D",                          // SetTuningInd: off
    "80 EB 80 02",                    // SetFilterWidth: wide
    "80 DB",                          // SetFSKPolarity: normal
    "80 E4 80 00",                    // SetBaudRate: 45
    "80 EC 80 08 80 4D 80 08 80 F7",  // SetToneFreqs: 2125, 2295
    "80 5B",                          // SetToneSense: normal
    "80 D3",                          // SetUSOS: on
    "80 6C 80 01",                    // SetRFGain: none
    "80 D1",                          // SetDiddles: on
    "80 89",                          // Letters
    "80 59",                          // SetEcho: on
};

QByteArray Dxp38SetUpBytes(const char* const* commands, size_t n) {
    QByteArray all;
    for (size_t i = 0; i < n; ++i) all += Bytes(commands[i]);
    return all;
}

// A host without a port: what the modem sends is only recorded.
class Dxp38BareHost : public Dxp38Host {
public:
    explicit Dxp38BareHost(ManualClock& clock, bool windowOne = true) : m_clock(clock), m_windowOne(windowOne) {}
    void SendCommand(const QByteArray& text) override { sent += text; }
    Dxp38TuningBox& Tuningind() override { return box; }
    void Form_Resize() override { ++resizes; }
    void mnuDXPTestMode_Click() override {
        if (!m_windowOne) Dxp38Host::mnuDXPTestMode_Click();
        ++testModeEntries;
        gDxpTestMode = true;
    }
    void UnloadHostForm() override { ++unloads; }
    void ShowHostForm() override { ++shows; }
    Dxp38Clock& Clock() override { return m_clock; }

    QByteArray sent;
    RecordingBox box;
    int resizes = 0;
    int testModeEntries = 0;
    int unloads = 0;
    int shows = 0;

private:
    ManualClock& m_clock;
    bool m_windowOne;
};

class Dxp38TncTest : public SettingsTest::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        LoadShippedTable();
        gDxpTestMode = false;
        Platform::MsgBoxRecorder::Clear();
        ASSERT_TRUE(pty.IsOpen());
    }
    void TearDown() override {
        gDxpTestMode = false;
        SettingsFixture::TearDown();
    }

    // The chunks through a fresh parser bound to host; the text returned for each.
    QStringList Parse(Dxp38TNC& modem, const std::vector<QByteArray>& chunks) {
        QStringList out;
        for (const auto& c : chunks) out << modem.ReadRecievedChr(c);
        return out;
    }

    QString ErrorLog() const {
        QFile f(DataFile(QStringLiteral("ErrorLog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    TestSupport::PtyPair pty;
    ManualClock clock;
};

QByteArray Dxp38Chunk(const char* hex) { return Bytes(hex); }

}  // namespace

// Every command's frames cross the tty byte for byte.
TEST_F(Dxp38TncTest, CommandsCrossThePortAsFrames) {
    PortHost host(pty.SlaveName(), clock);
    host.port.SetDeviceName(pty.SlaveName());
    host.port.SetPortOpen(true);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    ScriptedModem dxp(pty, host);

    struct Row {
        const char* name;
        void (Dxp38TNC::*op)();
        const char* frames;
    };
    const Row rows[] = {
        {"SetFSKMode", &Dxp38TNC::SetFSKMode, "80 84"},
        {"SetRTTYMode", &Dxp38TNC::SetRTTYMode, "80 85"},
        {"PTTOn", &Dxp38TNC::PTTOn, "80 0D"},
        {"PTTOff", &Dxp38TNC::PTTOff, "80 0E"},
        {"Figures", &Dxp38TNC::Figures, "80 8A"},
        {"Letters", &Dxp38TNC::Letters, "80 89"},
        {"SetEchoOn", &Dxp38TNC::SetEchoOn, "80 59"},
        {"SetEchoOff", &Dxp38TNC::SetEchoOff, "80 49"},
        {"SetToneSenseNormal", &Dxp38TNC::SetToneSenseNormal, "80 5B"},
        {"SetToneSenseReverse", &Dxp38TNC::SetToneSenseReverse, "80 4B"},
        {"SetTuningindOn", &Dxp38TNC::SetTuningindOn, "80 5D"},
        {"SetTuningindOff", &Dxp38TNC::SetTuningindOff, "80 4D"},
        {"SetRFGainOff", &Dxp38TNC::SetRFGainOff, "80 6C 80 01"},
        {"SetRFGainMid", &Dxp38TNC::SetRFGainMid, "80 6C 80 02"},
        {"SetRFGainHigh", &Dxp38TNC::SetRFGainHigh, "80 6C 80 03"},
        {"SetFilterWidthNarrow", &Dxp38TNC::SetFilterWidthNarrow, "80 EB 80 00"},
        {"SetFilterWidthMid", &Dxp38TNC::SetFilterWidthMid, "80 EB 80 01"},
        {"SetFilterWidthWide", &Dxp38TNC::SetFilterWidthWide, "80 EB 80 02"},
    };
    for (const auto& r : rows) {
        (modem.*r.op)();
        EXPECT_EQ(Hex(dxp.Received(Bytes(r.frames).size())), QString::fromLatin1(r.frames)) << r.name;
    }
}

// The commands that read a setting, for listed and unlisted values.
TEST_F(Dxp38TncTest, CommandsFromSettings) {
    ManualClock unused;
    Dxp38BareHost host(unused);
    Dxp38TNC modem;
    modem.InitHostForm(&host);

    struct Row {
        const char* key;
        const char* value;
        void (Dxp38TNC::*op)();
        const char* frames;  // "" = nothing sent
    };
    const Row rows[] = {
        {"DXP38Echo", "0", &Dxp38TNC::SetEcho, "80 59"},
        {"DXP38Echo", "1", &Dxp38TNC::SetEcho, "80 49"},
        {"DXP38Echo", "2", &Dxp38TNC::SetEcho, ""},
        {"DXP38Echo", "0.5", &Dxp38TNC::SetEcho, ""},
        {"DXP38NorInvTones", "1", &Dxp38TNC::SetToneSense, "80 4B"},
        {"DXP38TuningInd", "0", &Dxp38TNC::SetTuningInd, "80 5D"},
        {"DXP38USOS", "0", &Dxp38TNC::SetUSOS, "80 D3"},
        {"DXP38USOS", "1", &Dxp38TNC::SetUSOS, "80 C3"},
        {"DXP38FSKPolarity", "1", &Dxp38TNC::SetFSKPolarity, "80 CB"},
        {"DXP38FSKPolarity", "1", &Dxp38TNC::SetDiddles, "80 C1"},
        {"DXP38FSKPolarity", "3", &Dxp38TNC::SetDiddles, ""},
        {"DXP38RFGain", "2", &Dxp38TNC::SetRFGain, "80 6C 80 03"},
        {"DXP38RFGain", "3", &Dxp38TNC::SetRFGain, ""},
        {"DXP38FilterWidth", "0", &Dxp38TNC::SetFilterWidth, "80 EB 80 00"},
        {"DXP38FilterWidth", "1", &Dxp38TNC::SetFilterWidth, "80 EB 80 01"},
        {"DXP38SquelchLevel", "7", &Dxp38TNC::SetSquelchLevel, "80 E8 80 07"},
        {"DXP38PTTDelay", "12", &Dxp38TNC::SetPTTDelay, "80 E3 80 12"},
        {"DXP38PTToffDelay", "150", &Dxp38TNC::SetPTToffDelay, "80 ED 80 50"},
        {"DXP38BaudRate", "1", &Dxp38TNC::SetBaudRate, "80 E4 80 01"},
        {"DXP38BaudRate", "4", &Dxp38TNC::SetBaudRate, "80 E4 80 04"},
        // 110 baud goes out with 45 baud's byte: the modem's own byte for it is not known.
        {"DXP38BaudRate", "5", &Dxp38TNC::SetBaudRate, "80 E4 80 00"},
        {"DXP38BaudRate", "6", &Dxp38TNC::SetBaudRate, ""},
        {"DXP38MarkFreq", "1275", &Dxp38TNC::SetToneFreqs, "80 EC 80 04 80 FB 80 08 80 F7"},
    };
    for (const auto& r : rows) {
        CommonWithVemb::SaveSetting(QString::fromLatin1(r.key), QString::fromLatin1(r.value));
        host.sent.clear();
        (modem.*r.op)();
        EXPECT_EQ(Hex(host.sent), QString::fromLatin1(r.frames)) << r.key << " = " << r.value;
        CommonWithVemb::DeleteSetting(QString::fromLatin1(r.key));
    }
}

TEST_F(Dxp38TncTest, TwoDigitBcd) {
    const struct {
        const char* value;
        int byte;
    } rows[] = {{"20", 0x20}, {"7", 0x07}, {"1", 0x01}, {"12", 0x12}, {"0", 0x00},  {"99", 0x99},
                {"150", 0x50}, {"100", 0x00}, {"", 0x00}, {"-5", 0x05}, {"12.4", 0x12}, {"abc", 0x00}};
    for (const auto& r : rows)
        EXPECT_EQ(static_cast<unsigned char>(Dxp38TNC::TwoDigitBcd(QString::fromLatin1(r.value))), r.byte) << r.value;
}

// The set-up with the fallbacks, byte for byte on the tty; PTT off 250 ms later by the clock,
// then the tuning indicator's centre.
TEST_F(Dxp38TncTest, InitializeSendsTheSetUpThenPttOffAfter250Ms) {
    CommonWithVemb::SaveSetting(QStringLiteral("DXP38TuningIndCenter"), QStringLiteral("7"));
    PortHost host(pty.SlaveName(), clock);
    ScriptedModem dxp(pty, host);
    host.Start();

    const QByteArray setUp = Dxp38SetUpBytes(kDxp38FallbackSetUp, std::size(kDxp38FallbackSetUp));
    EXPECT_EQ(Hex(dxp.Received(setUp.size())), Hex(setUp));
    EXPECT_EQ(host.modem->TuningIndCenter(), 0);

    clock.Advance(249);
    EXPECT_TRUE(dxp.Drain().isEmpty()) << "PTT off before its 250 ms";
    clock.Advance(1);
    EXPECT_EQ(Hex(dxp.Received(2)), "80 0E");
    EXPECT_EQ(host.modem->TuningIndCenter(), 7);
}

// An unlisted value leaves out only its own command.
TEST_F(Dxp38TncTest, InitializeGoesOnPastAnUnlistedValue) {
    CommonWithVemb::SaveSetting(QStringLiteral("DXP38Echo"), QStringLiteral("2"));
    Dxp38BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    modem.InitializeDXP38();
    clock.Advance(250);
    const QByteArray want = Dxp38SetUpBytes(kDxp38FallbackSetUp, std::size(kDxp38FallbackSetUp) - 1) + Dxp38Chunk("80 0E");
    EXPECT_EQ(Hex(host.sent), Hex(want));
}

// A closed port stops the set-up at its first command, and no PTT off follows.
TEST_F(Dxp38TncTest, InitializeOnAClosedPortStopsAtTheFailingCommand) {
    PortHost host(pty.SlaveName(), clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    EXPECT_THROW(modem.InitializeDXP38(), Platform::CommPortError);
    EXPECT_EQ(clock.Pending(), 0);
    EXPECT_EQ(host.events.size(), 1);
}

// The parser on fixed chunks: its results depend on how the port cut the bytes.
TEST_F(Dxp38TncTest, ParserOnFixedChunks) {
    struct Row {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList shown;
    };
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<Row> rows = {
        {"status after a frame byte", {Dxp38Chunk("80"), Dxp38Chunk("E8")}, {"", crlf + "SQUELCH LEVEL SET"}},
        {"frame byte and status joined", {Dxp38Chunk("80 E8")}, {""}},
        {"joined, then the next chunk is taken as a status", {Dxp38Chunk("80 E8"), "Q"}, {"", " "}},
        {"echo on", {Dxp38Chunk("80"), Dxp38Chunk("59")}, {"", crlf + "ECHO ON" + crlf}},
        {"echo off", {Dxp38Chunk("80"), Dxp38Chunk("49")}, {"", crlf + "ECHO OFF" + crlf}},
        {"mark and space", {Dxp38Chunk("80"), Dxp38Chunk("EC")}, {"", crlf + "MARK/SPACE SET"}},
        {"RTTY mode", {Dxp38Chunk("80"), Dxp38Chunk("85")}, {"", crlf + "RTTY Mode Enabled"}},
        {"PTT off delay", {Dxp38Chunk("80"), Dxp38Chunk("ED")}, {"", crlf + "PTT off delay set"}},
        {"CCITT", {Dxp38Chunk("80"), Dxp38Chunk("C0")}, {"", crlf + "CCITT CODE"}},
        {"US code", {Dxp38Chunk("80"), Dxp38Chunk("D0")}, {"", crlf + "US CODE"}},
        {"unknown code", {Dxp38Chunk("80"), Dxp38Chunk("42")}, {"", " "}},
        {"PTT echo has no text", {Dxp38Chunk("80"), Dxp38Chunk("0E")}, {"", " "}},
        {"two bytes after a frame byte", {Dxp38Chunk("80"), Dxp38Chunk("E8 E8")}, {"", " "}},
        {"plain text", {"CQ CQ", " DE K1ABC"}, {"CQ CQ", " DE K1ABC"}},
        {"tuning data", {Dxp38Chunk("80"), Dxp38Chunk("7E"), Dxp38Chunk("80"), Dxp38Chunk("05")}, {"", "", "", ""}},
        {"tuning data then text", {Dxp38Chunk("80"), Dxp38Chunk("7E"), Dxp38Chunk("80 05"), "RY"}, {"", "", "", "RY"}},
    };
    for (const auto& r : rows) {
        Dxp38BareHost host(clock);
        Dxp38TNC modem;
        modem.InitHostForm(&host);
        EXPECT_EQ(Parse(modem, r.chunks), r.shown) << r.name;
        EXPECT_TRUE(host.sent.isEmpty()) << r.name;
    }
}

// The tuning byte is drawn with the offset -v (v = b - 255 above 127) and a bar coloured by its
// distance from the centre.
TEST_F(Dxp38TncTest, TuningIndicator) {
    const QString face = QGuiApplication::palette().color(QPalette::Button).name();
    struct Row {
        const char* center;
        unsigned char b;
        QString printed;
        QString bar;  // "" = no bar
    };
    const Row rows[] = {
        {"0", 0x05, "-5", "Line -5 0 -5 255 #00ff00"},   {"0", 0xFE, "1", "Line 1 0 1 255 #00ff00"},
        {"0", 0x01, "-1", "Line -1 0 -1 255 #00ff00"},   {"0", 0x00, "0", "Line 0 0 0 255 #00ff00"},
        {"0", 0xFF, "0", "Line 0 0 0 255 #00ff00"},      {"0", 0x06, "-6", "Line -6 0 -6 255 #ffff00"},
        {"0", 0x13, "-19", "Line -19 0 -19 255 #ffff00"}, {"0", 0x14, "-20", "Line -20 0 -20 255 #ff0000"},
        {"0", 0xEB, "20", "Line 20 0 20 255 #ff0000"},   {"0", 0x80, "127", "Line 35 0 35 255 #ff0000"},
        {"0", 0x7F, "-127", "Line -35 0 -35 255 #ff0000"}, {"20", 0xDD, "34", "Line 34 0 34 255 #ffff00"},
        {"-35", 0xDC, "35", ""},
    };
    for (const auto& r : rows) {
        CommonWithVemb::SaveSetting(QStringLiteral("DXP38TuningIndCenter"), QString::fromLatin1(r.center));
        Dxp38BareHost host(clock);
        Dxp38TNC modem;
        modem.InitHostForm(&host);
        modem.InitializeDXP38();
        clock.Advance(250);
        Parse(modem, {Dxp38Chunk("80"), Dxp38Chunk("7E"), Dxp38Chunk("80"), QByteArray(1, static_cast<char>(r.b))});
        const int c = QString::fromLatin1(r.center).toInt();
        QStringList want = {"Cls",
                            "Scale -40 0 40 255",
                            "Print -40 0 -35",
                            QStringLiteral("Print %1 0 %2").arg(c - 4).arg(r.printed),
                            "Print 35.5 0 +35",
                            QStringLiteral("Line %1 0 %1 255 %2").arg(c).arg(face)};
        if (!r.bar.isEmpty()) want << r.bar;
        EXPECT_EQ(host.box.ops, want) << "centre " << r.center << ", byte " << int(r.b);
        EXPECT_FALSE(modem.FreqCount());
        EXPECT_FALSE(modem.TNCTrap());
    }
}

TEST_F(Dxp38TncTest, TuningOnAndOffShowAndHideTheIndicator) {
    Dxp38BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    EXPECT_EQ(Parse(modem, {Dxp38Chunk("80"), Dxp38Chunk("5D")}), QStringList({"", "\r\nFSK Tuning ON"}));
    EXPECT_TRUE(host.box.visible);
    EXPECT_EQ(Parse(modem, {Dxp38Chunk("80"), Dxp38Chunk("4D")}), QStringList({"", "\r\nFSK Tuning OFF"}));
    EXPECT_FALSE(host.box.visible);
    EXPECT_EQ(host.resizes, 2);
}

// "TE" then "ST>": one box, one test-mode entry, at the second chunk; the same object never
// shows the box again.
TEST_F(Dxp38TncTest, TestPromptOverTwoChunks) {
    Dxp38BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    EXPECT_EQ(modem.ReadRecievedChr("TE"), "TE");
    EXPECT_EQ(host.testModeEntries, 0);
    EXPECT_TRUE(Platform::MsgBoxRecorder::Boxes().empty());
    EXPECT_EQ(modem.ReadRecievedChr("ST>"), "ST>");
    EXPECT_EQ(host.testModeEntries, 1);
    ASSERT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].text,
              "Your DXP38 is in Test Mode.\r\nWhen the window opens Press ESC key to exit Test Mode.");
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes()[0].style, vbOKOnly);

    // In test mode the screen's "@" prompt is answered with a bare "T", once the box was seen
    // by another object (BypassSearch clear); this object already handled the prompt.
    EXPECT_EQ(modem.ReadRecievedChr("@"), "@");
    EXPECT_TRUE(host.sent.isEmpty());
    Dxp38TNC fresh;
    fresh.InitHostForm(&host);
    fresh.ReadRecievedChr("@ MENU");
    EXPECT_EQ(host.sent, "T");

    // Out of test mode again, the prompt enters it again without a second box.
    gDxpTestMode = false;
    modem.ReadRecievedChr("TEST>");
    EXPECT_EQ(host.testModeEntries, 2);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
}

// Window 2 has no test-mode entry: the call fails into the window's port event, which logs it
// under "OnComm" and drops the text.
TEST_F(Dxp38TncTest, WindowTwosTestPromptFailsIntoItsPortEvent) {
    PortHost host(pty.SlaveName(), clock, /*windowOne=*/false);
    ScriptedModem dxp(pty, host);
    host.Start();
    dxp.Received(1);
    ASSERT_TRUE(dxp.Send({"TEST>"}));
    EXPECT_EQ(host.shown, "");
    EXPECT_EQ(host.testModeEntries, 0);
    EXPECT_TRUE(ErrorLog().contains("OnComm) - 438 - Object doesn't support this property or method")) << ErrorLog().toStdString();
    ASSERT_TRUE(dxp.Send({"RYRY"}));
    EXPECT_EQ(host.shown, "RYRY");
}

// 80 | 09 from the modem: "Modem Initialized", then on the clock the reset cycle in its order:
// 80 09 after 1500 ms, the unload 3000 ms later, the show 5000 ms after that with a new modem
// object and its set-up. The modem's own 80 | 09 answering the reset starts nothing.
TEST_F(Dxp38TncTest, ResetReportStartsOneTimedResetCycle) {
    PortHost host(pty.SlaveName(), clock);
    ScriptedModem dxp(pty, host);
    host.Start();
    const QByteArray setUp = Dxp38SetUpBytes(kDxp38FallbackSetUp, std::size(kDxp38FallbackSetUp));
    dxp.Received(setUp.size());
    clock.Advance(250);
    dxp.Received(2);
    host.events.clear();

    ASSERT_TRUE(dxp.AnswerStatus(0x09));
    EXPECT_EQ(host.shown, "\r\nModem Initialized");
    EXPECT_TRUE(host.IsResetRunning());

    clock.Advance(1499);
    EXPECT_TRUE(dxp.Drain().isEmpty());
    clock.Advance(1);
    EXPECT_EQ(Hex(dxp.Received(2)), "80 09");

    // The modem reports its reset: shown, but no second cycle.
    host.shown.clear();
    ASSERT_TRUE(dxp.AnswerStatus(0x09));
    EXPECT_EQ(host.shown, "\r\nModem Initialized");
    ASSERT_TRUE(dxp.SendTuning(0x03));
    EXPECT_EQ(host.box.ops.value(3), "Print -4 0 -3");

    clock.Advance(2999);
    EXPECT_TRUE(host.port.PortOpen());
    clock.Advance(1);
    EXPECT_FALSE(host.port.PortOpen());
    EXPECT_FALSE(host.modem);
    clock.Advance(4999);
    EXPECT_FALSE(host.modem);
    clock.Advance(1);
    ASSERT_TRUE(host.modem);
    EXPECT_EQ(Hex(dxp.Received(setUp.size())), Hex(setUp));
    EXPECT_FALSE(host.IsResetRunning());
    clock.Advance(250);
    EXPECT_EQ(Hex(dxp.Received(2)), "80 0E");

    // The report came at 250 ms on the clock.
    QStringList want = {"1750 send 80 09", "4750 unload", "9750 show"};
    for (const char* command : kDxp38FallbackSetUp) want << QStringLiteral("9750 send ") + command;
    want << "10000 send 80 0E";
    EXPECT_EQ(host.events, want);
    EXPECT_TRUE(clock.Pending() == 0);

    // Once the cycle is over, the next report starts a new one.
    ASSERT_TRUE(dxp.AnswerStatus(0x09));
    EXPECT_TRUE(host.IsResetRunning());
}

// The test prompt on window 1: the box, the test-mode entry and its hard reset at once; the
// reload leaves test mode.
TEST_F(Dxp38TncTest, TestPromptOnWindowOneResetsTheModem) {
    PortHost host(pty.SlaveName(), clock);
    ScriptedModem dxp(pty, host);
    host.Start();
    dxp.Received(1);
    clock.Advance(250);
    dxp.Drain();
    host.events.clear();

    ASSERT_TRUE(dxp.Send({"TE", "ST>"}));
    EXPECT_EQ(host.shown, "TEST>");
    EXPECT_EQ(host.testModeEntries, 1);
    EXPECT_TRUE(gDxpTestMode);
    EXPECT_EQ(Platform::MsgBoxRecorder::Boxes().size(), 1u);
    EXPECT_EQ(Hex(dxp.Received(2)), "80 09");
    // The modem's screen prompt in test mode.
    ASSERT_TRUE(dxp.Send({"@"}));
    EXPECT_TRUE(dxp.Drain().isEmpty()) << "this object handled the prompt already";

    clock.Advance(8000);
    EXPECT_EQ(host.events.mid(0, 4), QStringList({"250 test mode", "250 send 80 09", "3250 unload", "8250 show"}));
    EXPECT_FALSE(gDxpTestMode);
}

// A reset asked for while one runs (the menu, a second report) starts nothing more.
TEST_F(Dxp38TncTest, HardwareResetWhileOneRunsDoesNothing) {
    Dxp38BareHost host(clock);
    Dxp38TNC modem;
    modem.InitHostForm(&host);
    modem.HardwareReset();
    EXPECT_EQ(Hex(host.sent), "80 09");
    clock.Advance(1000);
    modem.HardwareReset();
    Parse(modem, {Dxp38Chunk("80"), Dxp38Chunk("09")});
    clock.Advance(20000);
    EXPECT_EQ(Hex(host.sent), "80 09");
    EXPECT_EQ(host.unloads, 1);
    EXPECT_EQ(host.shows, 1);
    EXPECT_EQ(clock.started, std::vector<int>({3000, 5000}));
}

// A host closed during a cycle takes its pending steps with it.
TEST_F(Dxp38TncTest, AClosedHostEndsItsResetCycle) {
    auto host = std::make_unique<Dxp38BareHost>(clock);
    Dxp38TNC modem;
    modem.InitHostForm(host.get());
    modem.HardwareReset();
    host.reset();
    clock.Advance(10000);
    EXPECT_EQ(clock.Pending(), 0);
}

// Random bytes in random chunks, from a fixed seed: the parser never fails, its kept text stays
// within its bounds and at most one reset cycle runs at a time.
TEST_F(Dxp38TncTest, RandomChunkedStreamsStayBounded) {
    std::mt19937 rng(20261215);
    const QByteArray pieces[] = {Dxp38Chunk("80"), Dxp38Chunk("7E"), Dxp38Chunk("09"), Dxp38Chunk("E8"), Dxp38Chunk("5D"), Dxp38Chunk("4D"), "TEST>", "TE", "ST>", "@", "RY"};
    for (int stream = 0; stream < 200; ++stream) {
        Dxp38BareHost host(clock, stream % 2 == 0);
        Dxp38TNC modem;
        modem.InitHostForm(&host);
        gDxpTestMode = false;
        for (int n = 0; n < 200; ++n) {
            QByteArray chunk;
            const int len = 1 + static_cast<int>(rng() % 8);
            while (chunk.size() < len) {
                if (rng() % 3 == 0) chunk += pieces[rng() % std::size(pieces)];
                else chunk += static_cast<char>(rng() % 256);
            }
            chunk.truncate(len);
            if (rng() % 50 == 0) gDxpTestMode = !gDxpTestMode;
            QString shown;
            try {
                shown = modem.ReadRecievedChr(chunk);
            } catch (const TovoError& e) {
                // Only window 2's missing test-mode entry may fail.
                EXPECT_EQ(e.Number(), 438);
            }
            ASSERT_LE(modem.SearchStr().size(), 5);
            ASSERT_LE(modem.TempString().size(), 9) << "two chunks at most";
            ASSERT_LE(shown.size(), 32);
            ASSERT_LE(clock.Pending(), 2) << "one cycle and one PTT off at most";
            clock.Advance(rng() % 3000);
        }
        clock.Advance(20000);
        EXPECT_EQ(host.unloads, host.shows);
        EXPECT_LE(Platform::MsgBoxRecorder::Boxes().size(), 1u);
        Platform::MsgBoxRecorder::Clear();
    }
}

}  // namespace Dxp38Test
