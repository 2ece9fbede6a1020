#include "digital/engines/dxp38_tnc.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/error_handler.h"
#include "core/errors.h"
#include "core/settings_store.h"
#include "core/vb_compat.h"
#include "platform/msg_box.h"

namespace {

// The error a call of a procedure the host does not have gives.
constexpr int kDxp38NoSuchProcedure = 438;

class Dxp38ProgramClock : public Dxp38Clock {
public:
    void After(int ms, QObject* context, std::function<void()> due) override {
        QTimer::singleShot(ms, context, std::move(due));
    }
};

// The texts of the status codes the modem answers with.
struct Dxp38Status {
    unsigned char code;
    const char* text;
};

constexpr Dxp38Status kDxp38StatusTexts[] = {
    {0xE8, "SQUELCH LEVEL SET"}, {0xEC, "MARK/SPACE SET"},   {0xC3, "USOS OFF"},
    {0xD3, "USOS ON"},           {0xC0, "CCITT CODE"},       {0xD0, "US CODE"},
    {0xC1, "DIDDLES OFF"},       {0xD1, "DIDDLES ON"},       {0x8A, "FORCED FIGS"},
    {0x89, "FORCED LTRS"},       {0xE4, "SPEED SET"},        {0xEB, "FILTER BW SET"},
    {0x5B, "NORMAL TONES"},      {0x4B, "REVERSE TONES"},    {0x59, "ECHO ON"},
    {0x49, "ECHO OFF"},          {0xE3, "PTT on delay set"}, {0xED, "PTT off delay set"},
    {0xDB, "Normal FSK"},        {0xCB, "Inverted FSK"},     {0x85, "RTTY Mode Enabled"},
};

constexpr unsigned char kDxp38EchoOn = 0x59;
constexpr unsigned char kDxp38EchoOff = 0x49;
constexpr unsigned char kDxp38TuningOff = 0x4D;
constexpr unsigned char kDxp38TuningOn = 0x5D;
constexpr unsigned char kDxp38TuningData = 0x7E;
constexpr unsigned char kDxp38Initialized = 0x09;

const QString kDxp38Crlf = QStringLiteral("\r\n");

// A switch setting: the number its text reads as (switches compare it with whole values only).
double Dxp38Switch(const QString& key, const char* fallback) {
    return VB::Val(CommonWithVemb::GetSetting(key, QString::fromLatin1(fallback)));
}

}  // namespace

Dxp38Clock& ProgramDxp38Clock() {
    static Dxp38ProgramClock clock;
    return clock;
}

// ---- The host's reset cycle ----

Dxp38Host::~Dxp38Host() = default;

void Dxp38Host::mnuDXPTestMode_Click() {
    throw TovoError(kDxp38NoSuchProcedure, QStringLiteral("Object doesn't support this property or method"));
}

bool Dxp38Host::StartResetCycle(int firstWaitMs) {
    // The modem answers a reset with the same code that starts one: taken during the cycle, the
    // answer would reset it again and again.
    if (m_resetRunning) return false;
    if (!m_resetContext) m_resetContext = std::make_unique<QObject>();
    m_resetRunning = true;
    if (firstWaitMs <= 0) {
        try {
            ResetCycleSendReset();
        } catch (...) {
            m_resetRunning = false;
            throw;
        }
        return true;
    }
    Clock().After(firstWaitMs, m_resetContext.get(), [this] {
        CommonWithVemb::GuardAlways("Dxp38TNC", "HardwareReset", [&] {
            try {
                ResetCycleSendReset();
            } catch (...) {
                m_resetRunning = false;
                throw;
            }
        });
    });
    return true;
}

void Dxp38Host::ResetCycleSendReset() {
    SendCommand(Dxp38TNC::Frames(QByteArray(1, static_cast<char>(kDxp38Initialized))));
    Clock().After(Dxp38TNC::kResetUnloadWaitMs, m_resetContext.get(), [this] { ResetCycleUnload(); });
}

void Dxp38Host::ResetCycleUnload() {
    const bool ok = CommonWithVemb::GuardAlways("Dxp38TNC", "HardwareReset", [&] { UnloadHostForm(); });
    if (!ok) {
        m_resetRunning = false;
        return;
    }
    Clock().After(Dxp38TNC::kResetShowWaitMs, m_resetContext.get(), [this] { ResetCycleShow(); });
}

void Dxp38Host::ResetCycleShow() {
    CommonWithVemb::GuardAlways("Dxp38TNC", "HardwareReset", [&] { ShowHostForm(); });
    m_resetRunning = false;
}

// ---- The modem object ----

Dxp38TNC::Dxp38TNC(QObject* parent) : QObject(parent) {}

Dxp38TNC::~Dxp38TNC() = default;

void Dxp38TNC::InitHostForm(Dxp38Host* host) {
    m_host = host;
    m_bypassSearch = false;
}

Dxp38Host& Dxp38TNC::Host() const {
    if (!m_host) throw ObjectNotSetError();
    return *m_host;
}

void Dxp38TNC::SendCommand(const QByteArray& cmdData) { Host().SendCommand(cmdData); }

QByteArray Dxp38TNC::Frames(const QByteArray& bytes) {
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) {
        out.append(kFrame);
        out.append(b);
    }
    return out;
}

void Dxp38TNC::Send(std::initializer_list<unsigned char> bytes) {
    QByteArray raw;
    for (unsigned char b : bytes) raw.append(static_cast<char>(b));
    SendCommand(Frames(raw));
}

char Dxp38TNC::TwoDigitBcd(const QString& value) {
    // The digits of the whole number, at least two, of which the last two are read as hex.
    const int n = VB::ValLong(value);
    const QString digits = QString::number(std::abs(static_cast<qint64>(n))).rightJustified(2, QLatin1Char('0')).right(2);
    return static_cast<char>(digits.toInt(nullptr, 16));
}

// Fixed commands.
void Dxp38TNC::SetFSKMode() { Send({0x84}); }
void Dxp38TNC::SetRTTYMode() { Send({0x85}); }
void Dxp38TNC::PTTOn() { Send({0x0D}); }
void Dxp38TNC::PTTOff() { Send({0x0E}); }
void Dxp38TNC::Figures() { Send({0x8A}); }
void Dxp38TNC::Letters() { Send({0x89}); }
void Dxp38TNC::SetEchoOn() { Send({kDxp38EchoOn}); }
void Dxp38TNC::SetEchoOff() { Send({kDxp38EchoOff}); }
void Dxp38TNC::SetToneSenseNormal() { Send({0x5B}); }
void Dxp38TNC::SetToneSenseReverse() { Send({0x4B}); }
void Dxp38TNC::SetTuningindOn() { Send({kDxp38TuningOn}); }
void Dxp38TNC::SetTuningindOff() { Send({kDxp38TuningOff}); }
void Dxp38TNC::SetRFGainOff() { Send({0x6C, 0x01}); }
void Dxp38TNC::SetRFGainMid() { Send({0x6C, 0x02}); }
void Dxp38TNC::SetRFGainHigh() { Send({0x6C, 0x03}); }
void Dxp38TNC::SetFilterWidthNarrow() { Send({0xEB, 0x00}); }
void Dxp38TNC::SetFilterWidthMid() { Send({0xEB, 0x01}); }
void Dxp38TNC::SetFilterWidthWide() { Send({0xEB, 0x02}); }

// Commands from the settings.
void Dxp38TNC::SetEcho() {
    const double v = Dxp38Switch(QStringLiteral("DXP38Echo"), "0");
    if (v == 0) SetEchoOn();
    else if (v == 1) SetEchoOff();
}

void Dxp38TNC::SetToneSense() {
    const double v = Dxp38Switch(QStringLiteral("DXP38NorInvTones"), "0");
    if (v == 0) SetToneSenseNormal();
    else if (v == 1) SetToneSenseReverse();
}

void Dxp38TNC::SetTuningInd() {
    const double v = Dxp38Switch(QStringLiteral("DXP38TuningInd"), "1");
    if (v == 0) SetTuningindOn();
    else if (v == 1) SetTuningindOff();
}

void Dxp38TNC::SetUSOS() {
    const double v = Dxp38Switch(QStringLiteral("DXP38USOS"), "0");
    if (v == 0) Send({0xD3});
    else if (v == 1) Send({0xC3});
}

void Dxp38TNC::SetFSKPolarity() {
    const double v = Dxp38Switch(QStringLiteral("DXP38FSKPolarity"), "0");
    if (v == 0) Send({0xDB});
    else if (v == 1) Send({0xCB});
}

void Dxp38TNC::SetDiddles() {
    // Diddles have no setting of their own: they follow the FSK polarity.
    const double v = Dxp38Switch(QStringLiteral("DXP38FSKPolarity"), "0");
    if (v == 0) Send({0xD1});
    else if (v == 1) Send({0xC1});
}

void Dxp38TNC::SetRFGain() {
    const double v = Dxp38Switch(QStringLiteral("DXP38RFGain"), "0");
    if (v == 0) SetRFGainOff();
    else if (v == 1) SetRFGainMid();
    else if (v == 2) SetRFGainHigh();
}

void Dxp38TNC::SetFilterWidth() {
    const double v = Dxp38Switch(QStringLiteral("DXP38FilterWidth"), "2");
    if (v == 0) SetFilterWidthNarrow();
    else if (v == 1) SetFilterWidthMid();
    else if (v == 2) SetFilterWidthWide();
}

void Dxp38TNC::SetSquelchLevel() {
    const char level = TwoDigitBcd(CommonWithVemb::GetSetting(QStringLiteral("DXP38SquelchLevel"), QStringLiteral("20")));
    SendCommand(Frames(QByteArray("\xE8", 1) + level));
}

void Dxp38TNC::SetPTTDelay() {
    const char delay = TwoDigitBcd(CommonWithVemb::GetSetting(QStringLiteral("DXP38PTTDelay"), QStringLiteral("1")));
    SendCommand(Frames(QByteArray("\xE3", 1) + delay));
}

void Dxp38TNC::SetPTToffDelay() {
    const char delay = TwoDigitBcd(CommonWithVemb::GetSetting(QStringLiteral("DXP38PTToffDelay"), QStringLiteral("1")));
    SendCommand(Frames(QByteArray("\xED", 1) + delay));
}

void Dxp38TNC::SetBaudRate() {
    const double v = Dxp38Switch(QStringLiteral("DXP38BaudRate"), "0");
    // 110 baud (index 5) goes out with 45 baud's byte: the modem's byte for it is not known.
    if (v == 0 || v == 5) Send({0xE4, 0x00});
    else if (v == 1) Send({0xE4, 0x01});
    else if (v == 2) Send({0xE4, 0x02});
    else if (v == 3) Send({0xE4, 0x03});
    else if (v == 4) Send({0xE4, 0x04});
}

void Dxp38TNC::SetToneFreqs() {
    const int mark = VB::ValLong(CommonWithVemb::GetSetting(QStringLiteral("DXP38MarkFreq"), QStringLiteral("2125")));
    const int space = VB::ValLong(CommonWithVemb::GetSetting(QStringLiteral("DXP38SpaceFreq"), QStringLiteral("2295")));
    QByteArray raw;
    raw.append('\xEC');
    raw.append(static_cast<char>((mark >> 8) & 0xFF));
    raw.append(static_cast<char>(mark & 0xFF));
    raw.append(static_cast<char>((space >> 8) & 0xFF));
    raw.append(static_cast<char>(space & 0xFF));
    SendCommand(Frames(raw));
}

void Dxp38TNC::InitializeDXP38() {
    SetFSKMode();
    SetRTTYMode();
    SetPTTDelay();
    SetPTToffDelay();
    SetSquelchLevel();
    SetTuningInd();
    SetFilterWidth();
    SetFSKPolarity();
    SetBaudRate();
    SetToneFreqs();
    SetToneSense();
    SetUSOS();
    SetRFGain();
    SetDiddles();
    Letters();
    SetEcho();
    Host().Clock().After(kPttOffWaitMs, this, [this] {
        CommonWithVemb::GuardAlways("Dxp38TNC", "InitializeDXP38", [&] {
            PTTOff();
            m_tuningIndCenter = VB::ValInt(CommonWithVemb::GetSetting(QStringLiteral("DXP38TuningIndCenter"), QStringLiteral("0")));
        });
    });
}

void Dxp38TNC::HardwareReset() { Host().StartResetCycle(0); }

QString Dxp38TNC::ReadRecievedChr(const QByteArray& data) {
    // 1. The tuning byte after status 0x7E, possibly in a chunk of its own.
    if (m_freqCount) {
        m_tempString.append(data);
        if (m_tempString.size() < 2) return {};
        const int b = static_cast<unsigned char>(m_tempString.back());
        const int v = b > 127 ? b - 255 : b;
        DrawTuningIndicator(-v);
        m_freqCount = false;
        m_tncTrap = false;
        return {};
    }

    QString text = QString::fromLatin1(data);

    // 2. The chunk after a frame byte is a status code.
    if (m_tncTrap) {
        const int code = data.size() == 1 ? static_cast<unsigned char>(data[0]) : -1;
        if (code == kDxp38TuningData) {
            m_freqCount = true;
            return {};
        }
        text = QStringLiteral(" ");
        for (const auto& status : kDxp38StatusTexts) {
            if (status.code == code) {
                text = kDxp38Crlf + QString::fromLatin1(status.text);
                if (code == kDxp38EchoOn || code == kDxp38EchoOff) text += kDxp38Crlf;
                break;
            }
        }
        if (code == kDxp38TuningOff || code == kDxp38TuningOn) {
            const bool on = code == kDxp38TuningOn;
            text = kDxp38Crlf + QString::fromLatin1(on ? "FSK Tuning ON" : "FSK Tuning OFF");
            Host().Tuningind().SetVisible(on);
            Host().Form_Resize();
        } else if (code == kDxp38Initialized) {
            text = kDxp38Crlf + QStringLiteral("Modem Initialized");
            // The reset follows as a timer continuation; during one the code is the modem's
            // answer to it and starts nothing.
            Host().StartResetCycle(kResetAnswerWaitMs);
        }
        m_tncTrap = false;
    }

    // 3. The test-mode screen's prompt wants a "T" once the host is in test mode.
    if (!text.isEmpty() && text.at(0) == QLatin1Char('@') && gDxpTestMode && !m_bypassSearch) SendCommand("T");

    // 4. A frame byte: the next chunk is a status code; the rest of this one is not shown.
    if (!text.isEmpty() && text.at(0) == QChar(0x80)) {
        m_tncTrap = true;
        m_tempString.clear();
        return {};
    }

    // 5. The modem's test prompt, possibly split over chunks.
    m_searchStr += text;
    if (m_searchStr.contains(QStringLiteral("TEST>")) && !gDxpTestMode) {
        if (!m_bypassSearch)
            MsgBox(QStringLiteral("Your DXP38 is in Test Mode.\r\nWhen the window opens Press ESC key to exit Test Mode."),
                   vbOKOnly);
        m_bypassSearch = true;
        // The prompt is handled: kept, it would be found again in every later chunk, and on a
        // host without a test-mode entry each of those chunks would be lost with the failing call.
        m_searchStr.clear();
        Host().mnuDXPTestMode_Click();
    }

    // 6. Only the tail of the received text is kept.
    if (m_searchStr.size() > 5) m_searchStr.clear();
    return text;
}

void Dxp38TNC::DrawTuningIndicator(int offset) {
    Dxp38TuningBox& box = Host().Tuningind();
    const int c = m_tuningIndCenter;
    box.Cls();
    box.Scale(-40, 0, 40, 255);
    box.Print(-40, 0, QStringLiteral("-35"));
    box.Print(c - 4, 0, QString::number(offset));
    box.Print(35.5, 0, QStringLiteral("+35"));
    box.Line(c, 0, c, 255, QGuiApplication::palette().color(QPalette::Button));

    const int x = std::clamp(offset, -35, 35);
    const QColor red(255, 0, 0);
    const QColor yellow(255, 255, 0);
    const QColor green(0, 255, 0);
    QColor color;
    if (x >= -35 && x <= c - 20) color = red;
    else if (x >= c - 19 && x <= c - 6) color = yellow;
    else if (x >= c - 5 && x <= c + 5) color = green;
    else if (x >= c + 6 && x <= c + 19) color = yellow;
    else if (x >= c + 20 && x <= c + 35) color = red;
    if (color.isValid()) box.Line(x, 0, x, 255, color);
}
