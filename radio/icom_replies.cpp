// The replies of the CI-V radios (the Icom models and the Omni VI). The program, the radio
// and any other controller share one bus: the radio repeats every frame it is sent, answers
// reads and acknowledges sets, and in transceive operation announces frequency changes to
// everyone. A frame arrives as hex text, two upper-case digits per byte, from the "FEFE"
// preamble to the "FD" end mark; positions below count hex digits from 1.
//
// Unlike the other families, the radio event is raised here: a radio being tuned in
// transceive operation sends a frequency frame for every step of the knob, and the windows
// that follow the radio must not be driven at that rate.

#include <QString>
#include <QTimer>
#include <algorithm>

#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"

namespace {

qint64 IcomNow() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

// Digits first..last (from 1); shorter or empty past the end of the frame.
QString Digits(const QString& frame, int first, int last) { return frame.mid(first - 1, last - first + 1); }

// The digits read as a decimal number: BCD bytes give their value; a hex letter ends the number
// (0x0C reads as 0, 0x1A as 1).
int DecimalNumber(QStringView digits) {
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int IcomRepliesNumber(const QString& frame, int first, int last) { return DecimalNumber(Digits(frame, first, last)); }

QString IcomMode(int code, int dataMode) {
    switch (code) {
        case 0: return dataMode ? QStringLiteral("AFSK") : QStringLiteral("LSB");
        case 1: return dataMode ? QStringLiteral("AFSK-R") : QStringLiteral("USB");
        case 2: return QStringLiteral("AM");
        case 3: return QStringLiteral("CW");
        case 4: return QStringLiteral("RTTY");
        case 5: return QStringLiteral("FM");
        case 6: return QStringLiteral("WFM");
        case 7: return QStringLiteral("CW-R");
        case 8: return QStringLiteral("RTTY-R");
        case 12: case 18: return QStringLiteral("PSK");
        case 13: case 19: return QStringLiteral("PSK-R");
        default: return QString();
    }
}

constexpr int kIC735 = 320;
constexpr int kIcomRepliesIC775 = 390;
constexpr int kIC7200 = 393;
constexpr int kOmniVI = 399;

}  // namespace

// ================================================================ decoders

double RadioInterface::DecodeIcomFrequency(const QString& digits) {
    const auto pair = [&](int i) { return qint64(DecimalNumber(QStringView(digits).mid(2 * i, 2))); };
    const qint64 p5 = digits.size() >= 9 ? pair(4) : 0;
    const qint64 hz = pair(0) + 100 * pair(1) + 10000 * pair(2) + 1000000 * pair(3) + 100000000 * p5;
    return double(hz) / 1000;
}

double RadioInterface::DecodeIcomRitFreq(const QString& digits) {
    const auto digit = [&](int i) { return DecimalNumber(QStringView(digits).mid(i - 1, 1)); };
    const int hz = 1000 * digit(3) + 100 * digit(4) + 10 * digit(1) + digit(2);
    const bool negative = digits.mid(5, 1) == QLatin1String("1");
    return (negative ? -hz : hz) / 1000.0;
}

bool RadioInterface::IsTransceiveFrame(const QString& frame) {
    return frame.size() == 22 && frame.endsWith(QLatin1String("FD")) && Digits(frame, 5, 6) == QLatin1String("00");
}

// ================================================================ frames

void RadioInterface::InterpretIcomResponse(const QString& frame) {
    if (m_interfaceType == 0 || m_interfaceType == 1) m_isVFOA = true;
    const bool toUs = Digits(frame, 5, 6) == QLatin1String("E0");
    // The second VFO of a rig worked as two sees the same frames on the same queue as the
    // main VFO, which answers for both.
    RadioCommandManager* queue = m_interfaceType != 3 ? m_cmdManager.get() : nullptr;

    // The plain acknowledgements carry no data. A refusal must still reach the queue, or a
    // refused set would count as done and never be sent again.
    if (toUs && frame.size() == 12 && frame.endsWith(QLatin1String("FD"))) {
        const QString answer = Digits(frame, 9, 10);
        if (queue && answer == QLatin1String("FA")) queue->GotBadResponse();
        if (queue && answer == QLatin1String("FB")) queue->GotGoodResponse();
        return;
    }
    if (frame.size() < 12 || Digits(frame, 11, 12) == QLatin1String("FD")) return;
    // The bus copies of the program's own commands are addressed to the radio.
    if (!toUs && !IsTransceiveFrame(frame)) return;

    const QString command = Digits(frame, 9, 10);
    const auto answered = [&] {
        if (queue && toUs) queue->GotGoodResponse();
    };
    if (command == QLatin1String("00") || command == QLatin1String("03") || command == QLatin1String("05")) {
        answered();
        IcomFrequencyFrame(frame);
    } else if (command == QLatin1String("01") || command == QLatin1String("04")) {
        answered();
        IcomModeFrame(frame);
        IsRadioTimeout(m_radioNr, false, false);
    } else if (command == QLatin1String("07")) {
        answered();
        IsRadioTimeout(m_radioNr, false, false);
    } else if (command == QLatin1String("0F")) {
        answered();
        IcomSplitFrame(frame);
    } else if (command == QLatin1String("14")) {
        answered();
        if (frame.size() >= 18) {
            const int level = IcomRepliesNumber(frame, 14, 16);
            if (level < 256) SetAFGain(level);
        }
    } else if (command == QLatin1String("1A")) {
        answered();
        const bool ic7200 = RadioType() == kIC7200;
        if (frame.size() >= (ic7200 ? 18 : 16) && IcomRepliesNumber(frame, 11, 12) == (ic7200 ? 4 : 6))
            m_icomDataMode = IcomRepliesNumber(frame, 13, 14);
    } else if (command == QLatin1String("21")) {
        answered();
        IcomRitFrame(frame);
    } else if (command == QLatin1String("FB")) {
        answered();
    } else {
        // A refusal with data, or an answer to a command this side does not read: the command
        // in flight goes again while it has retries left.
        if (queue) queue->GotBadResponse();
    }
}

void RadioInterface::IcomFrequencyFrame(const QString& frame) {
    if (IcomNow() < m_ignorePollsUntil || frame.size() <= 19) return;
    const bool ic735 = RadioType() == kIC735;
    // A field shorter (the IC-735: longer) than the radio's own is another radio's.
    if (Digits(frame, ic735 ? 21 : 19, ic735 ? 22 : 20) == QLatin1String("FD")) return;
    const double kHz = DecodeIcomFrequency(Digits(frame, 11, ic735 ? 18 : 20)) + Offsets();
    const bool hasMainSub = IsRadioCode(RadioCodes::Codes(m_radioNr).MainBandCode);
    if (m_isVFOA) {
        // In split a radio without main and sub bands reports the transmit VFO as well.
        if (kHz == m_vfoB && m_isSplit && !hasMainSub) return;
        if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz);
    } else {
        if (kHz == m_vfoA && m_isSplit && !hasMainSub) return;
        if (CheckVFOBFreq(kHz) && (RadioType() != kIcomRepliesIC775 || m_icomCnt < 12)) SetVFOBFrequency(kHz);
    }
    IsRadioTimeout(m_radioNr, false, false);
    NotifyIcomFrequency();
}

void RadioInterface::NotifyIcomFrequency() {
    const qint64 now = IcomNow();
    const qint64 since = now - m_lastIcomNotification;
    if (!m_hasIcomNotification || since > kIcomNotifyInterval || since < 0) {
        if (m_icomNotifyTimer) m_icomNotifyTimer->stop();
        m_hasIcomNotification = true;
        m_lastIcomNotification = now;
        InitiateInterrupt();
        return;
    }
    // Inside the interval: the followers learn the latest state when it ends, so the last
    // step of a tuning burst is never left untold.
    if (!m_icomNotifyTimer) {
        m_icomNotifyTimer = new QTimer(this);
        m_icomNotifyTimer->setSingleShot(true);
        connect(m_icomNotifyTimer, &QTimer::timeout, this, [this] { NotifyIcomFrequency(); });
    }
    if (!m_icomNotifyTimer->isActive())
        m_icomNotifyTimer->start(int(std::max<qint64>(1, kIcomNotifyInterval + 1 - since)));
}

void RadioInterface::IcomModeFrame(const QString& frame) {
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    if (!IsRadioCode(codes.ReadDataModeCode)) m_icomDataMode = 0;
    const bool takes = ((m_interfaceType == 1 || m_interfaceType == 2) && m_isVFOA) ||
                       (m_interfaceType == 3 && !m_isVFOA);
    if (!takes) return;
    const QString before = Mode();
    const QString mode = IcomMode(IcomRepliesNumber(frame, 11, 12), m_icomDataMode);
    if (!mode.isEmpty()) SetMode(mode);
    const int filter = IcomRepliesNumber(frame, 13, 14);
    if (RadioType() == kOmniVI) {
        if (filter == 2 || filter == 4) m_isBandwidthNarrow = false;
        if (filter == 3 || filter == 5) m_isBandwidthNarrow = true;
    } else {
        if (filter == 1) m_isBandwidthNarrow = false;
        if (filter == 2) m_isBandwidthNarrow = true;
    }
    if (Mode() != before) {
        emit ModeChange();
        InitiateInterrupt();
    }
}

void RadioInterface::IcomSplitFrame(const QString& frame) {
    const RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
    if (!IsRadioCode(codes.ReadSplitCode)) return;
    const QString value = Digits(frame, 11, 12);
    bool split = value == QLatin1String("01");
    // With a sub receiver worked as radio 2 the rig's split reads the other way round.
    const auto active = gStation ? gStation->ActiveRadio() : nullptr;
    if (gSO2V && active && active->RadioNr() == 2 && IsRadioCode(codes.DualRxOnCode) &&
        (value == QLatin1String("00") || value == QLatin1String("01")))
        split = !split;
    m_isSplit = split;
}

void RadioInterface::IcomRitFrame(const QString& frame) {
    if (IcomRepliesNumber(frame, 11, 12) == 0) {
        if (IcomNow() >= m_ignorePollsUntil && frame.size() > 17) m_ritFrequency = DecodeIcomRitFreq(Digits(frame, 13, 18));
    } else if (frame.size() > 13) {
        m_isRITOn = IcomRepliesNumber(frame, 13, 14) != 0;
    }
}
