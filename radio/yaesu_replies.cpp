// The replies of the Yaesu radios: the text replies of the FT-450 and the FT-950/FT-2000
// family, the five-byte answers of the FT-817, FT-847, FT-857 and FT-897 (four BCD frequency
// bytes and a mode byte, the two latter with status bytes behind), and the binary status
// blocks of the older models that hold both VFOs, their modes and the radio's flags. Each
// reply becomes the radio object's state; the dispatcher raises the radio event afterwards.
//
// A status block comes from outside: a block shorter than its fields, or a BCD field with a
// digit above 9, is dropped with a trace line and the state keeps its values until the next
// poll. An FT-990 that sends frequencies off the bands has its port reopened only when that
// repeats, so a VFO parked on 60 m (which has no band number here) does not upset the link.

#include <QByteArray>
#include <QString>
#include <cmath>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "platform/comm_port.h"
#include "radio/radio_interface.h"
#include "radio/reply_fields.h"
#include "radio/tovo_port.h"

using RadioReplyFields::Column;
using RadioReplyFields::Columns;

namespace {

const QString kYaesuSource = QStringLiteral("RadioInterface");

// SO2V is derived as the case where neither SO2R nor SO1V is set; it has no test of its own here.
bool YaesuRepliesIsSO2V() { return !gSO2R && !gSO1V; }

qint64 YaesuRepliesNowMs() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

QString YaesuRepliesTrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Read as unsigned, so a byte of 0x80 or more does not turn negative in the shifts and masks of
// the parsers.
unsigned At(const QByteArray& bytes, int i) { return static_cast<unsigned char>(bytes.at(i)); }

// Bytes first..last as one big-endian number.
double BigEndian(const QByteArray& bytes, int first, int last) {
    // A double holds integers of this size exactly, so four bytes lose nothing. The bytes 01 02
    // give 1 * 256 + 2 = 258.
    double v = 0;
    for (int i = first; i <= last; ++i) v = v * 256 + At(bytes, i);
    return v;
}

// The BCD digits of the bytes in the given order (most significant first); false when a
// digit is not decimal.
bool BcdDigits(const QByteArray& bytes, std::initializer_list<int> order, double& value) {
    QString digits;
    // Each byte becomes two hex characters, so a valid BCD byte reads as its own digits: 0x14 0x02
    // 0x50 0x00 gives "14025000". A half-byte above 9 shows up as a letter and fails the check
    // below.
    for (int i : order) digits += RadioInterface::HexByte(int(At(bytes, i)));
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Written only on success; after a false return the caller's variable is as it was.
    value = digits.toDouble();
    return true;
}

// A signed 16-bit value from two bytes, high byte first.
int Signed16(unsigned high, unsigned low) {
    // The bytes FF F6 make 65526, whose low 15 bits are 32758; less 32768 that is -10.
    const int v = int(high * 256 + low);
    return v > 0x7FFF ? (v & 0x7FFF) - 32768 : v;
}

// Mode character of an IF or OI reply (column 21); empty: not listed.
QString TextReplyMode(QChar c, bool ft450, bool oi) {
    // Most characters mean the same for every caller. For 8, B, C and D the meaning depends on the
    // FT-450 and on whether the reply is an OI.
    switch (c.unicode()) {
        case '1': return QStringLiteral("LSB");
        case '2': return QStringLiteral("USB");
        case '3': return QStringLiteral("CW");
        case '4': return QStringLiteral("FM");
        case '5': return QStringLiteral("AM");
        case '6': return QStringLiteral("RTTY");
        case '7': return QStringLiteral("CW-R");
        case '8': return ft450 && oi ? QStringLiteral("PKT") : QStringLiteral("AFSK");
        case '9': return QStringLiteral("RTTY-R");
        case 'A': return QStringLiteral("PKT-FM");
        case 'B': return ft450 && !oi ? QStringLiteral("FM") : QStringLiteral("FM-N");
        case 'C': return ft450 && oi ? QStringLiteral("PKT-U") : QStringLiteral("AFSK-R");
        case 'D': return ft450 && !oi ? QStringLiteral("AM") : QStringLiteral("AM-N");
        default: return QString();
    }
}

// Mode byte of a five-byte answer; empty: unchanged.
QString FiveByteMode(int type, unsigned code) {
    // Several modes come with and without the top bit, such as 2 and 130 for CW, and not every
    // radio uses both. A code the model does not list yields an empty string, and the callers then
    // keep the old mode.
    const bool ft817 = type == 280, ft847 = type == 220, ft857 = type == 225 || type == 233;
    switch (code) {
        case 0: return QStringLiteral("LSB");
        case 1: return QStringLiteral("USB");
        case 2: case 130: return QStringLiteral("CW");
        case 3: case 131: return QStringLiteral("CW-R");
        case 4: return QStringLiteral("AM");
        case 132: return ft847 ? QStringLiteral("AM") : QString();
        case 6: case 134: return ft857 ? QStringLiteral("FM") : QString();
        case 8: return QStringLiteral("FM");
        case 136: return ft817 ? QString() : QStringLiteral("FM");
        case 10: case 138: return ft847 ? QString() : QStringLiteral("AFSK");
        case 12: return ft847 ? QString() : QStringLiteral("PKT");
        case 140: return ft817 ? QStringLiteral("PKT") : QString();
        default: return QString();
    }
}

// FT-100 mode (low three bits); block 2 reads 5 as RTTY.
QString FT100Mode(unsigned code, bool block2) {
    // The mask leaves eight values, each with a name, so this never returns an empty string: 13 &
    // 7 is 5.
    switch (code & 7) {
        case 0: return QStringLiteral("LSB");
        case 1: return QStringLiteral("USB");
        case 2: return QStringLiteral("CW");
        case 3: return QStringLiteral("CW-R");
        case 4: return QStringLiteral("AM");
        case 5: return block2 ? QStringLiteral("RTTY") : QStringLiteral("AFSK");
        case 6: return QStringLiteral("FM");
        default: return QStringLiteral("W-FM");
    }
}

// The mode code shared by the FT-840/890/900, FT-990 and FT-1000 family blocks; empty: unchanged.
QString StatusBlockMode(unsigned code, int highest) {
    static const char* const names[] = {"LSB", "USB", "CW", "AM", "FM", "RTTY", "AFSK"};
    // The limit protects the table as well as the meaning: callers pass 4 or 6, and with a limit
    // of 4 the codes 5 and 6 count as unknown.
    return int(code) <= highest ? QString::fromLatin1(names[code]) : QString();
}

}  // namespace

// ================================================================ dispatch

QString RadioInterface::HexByte(int number) {
    // Works modulo 256 and pads to two upper-case digits: 10 gives "0A", and -1 gives "FF" through
    // the unsigned conversion.
    return QStringLiteral("%1").arg(unsigned(number) % 256, 2, 16, QLatin1Char('0')).toUpper();
}

// Picks the parser by radio type; a type not listed is ignored without a trace. Text replies are
// converted as Latin-1, where one byte becomes one character, so the column numbers of the parsers
// stay true.
void RadioInterface::InterpretYaesuResponse(const QByteArray& reply) {
    switch (RadioType()) {
        case 202: InterpretFT450Response(QString::fromLatin1(reply)); break;
        case 245: case 281: case 283: case 285: case 290: InterpretFT2000Response(QString::fromLatin1(reply)); break;
        case 280: InterpretFT817Response(reply); break;
        case 220: InterpretFT847Response(reply); break;
        case 225: InterpretFT857Response(reply); break;
        case 233: InterpretFT897Response(reply); break;
        case 200: InterpretFT100Response(reply); break;
        case 204: InterpretFT80cResponse(reply); break;
        case 205: InterpretFT757GXIIResponse(reply); break;
        case 210: case 230: case 235: InterpretFT890Response(reply); break;
        case 240: InterpretFT920Response(reply); break;
        case 250: InterpretFT990Response(reply); break;
        case 260: InterpretFT1000Response(reply); break;
        case 270: case 271: InterpretFT1000MPResponse(reply); break;
        default: break;
    }
}

// Sets the mode and tells whether it differs from the one before. Callers use the result to raise
// ModeChange, in some parsers only after the rest of the state is in place.
bool RadioInterface::TakeMode(const QString& mode) {
    const QString before = Mode();
    SetMode(mode);
    return mode != before;
}

// A minimum length, not an exact one: extra bytes at the end are accepted. Parsers call it before
// reading their fields, since At() does no checking that a caller could rely on.
bool RadioInterface::IsYaesuBlockComplete(const QByteArray& block, int length, const char* parser) const {
    if (block.size() >= length) return true;
    TraceRadioLog(QString::fromLatin1(parser) + QStringLiteral(" block too short, dropped: ") +
                  FormatString(QVariant(block)));
    return false;
}

// ================================================================ text replies

void RadioInterface::InterpretFT2000Response(const QString& reply) {
    try {
        // Exceptions stop here, so one bad reply is logged and the next poll starts afresh.
        InterpretYaesuText(reply, false);
    } catch (...) {
        CommonWithVemb::WriteErrorLog(QStringLiteral("InterpretFT2000Response - ErrRtn: ") + reply);
        CommonWithVemb::ErrorHandler(kYaesuSource, QStringLiteral("RadioInterface.InterpretFT2000Response"));
    }
}

void RadioInterface::InterpretFT450Response(const QString& reply) {
    try {
        // The conversion of a non-numeric FT-450 frequency throws on purpose and ends in the
        // handler below.
        InterpretYaesuText(reply, true);
    } catch (...) {
        CommonWithVemb::ErrorHandler(kYaesuSource, QStringLiteral("RadioInterface.InterpretFT450Response"));
    }
}

// Takes the RIT offset and the RIT and XIT flags from an IF or OI reply. On false nothing has been
// changed, and the caller has to drop the rest of the reply.
bool RadioInterface::ReadYaesuClarifier(const QString& reply, bool ft450, const QString& errorText) {
    const QString offset = Columns(reply, 15, 18);
    if (!ft450 && !VB::IsNumeric(offset)) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Radio sent invalid CAT data!"), true);
        CommonWithVemb::WriteErrorLog(errorText + reply);
        return false;
    }
    // The four digits are in Hz and the sign stands in the column before them: "-0120" becomes
    // -0.12 kHz.
    m_ritFrequency = VB::Val(offset) / 1000;
    if (Column(reply, 14) == QLatin1Char('-')) m_ritFrequency = -m_ritFrequency;
    m_isRITOn = Column(reply, 19) == QLatin1Char('1');
    m_isXITOn = Column(reply, 20) == QLatin1Char('1');
    return true;
}

// Parses one text reply of either family. The two-letter code picks the branch; a branch that
// rejects its reply returns early, and the others reach FollowRadioVFO at the end.
void RadioInterface::InterpretYaesuText(const QString& reply, bool ft450) {
    using TovoLoggerCommon::StatusBarMessage;
    const int type = RadioType();
    const QString lead = ft450 ? QStringLiteral("InterpretFT450Response - ") : QStringLiteral("InterpretResponse - ");
    const bool red = !ft450;
    if (ft450)
        TovoLoggerCommon::TraceLine(QStringLiteral("FT450 radio response ") + reply + QLatin1Char('.'),
                                    TovoLoggerCommon::kTraceRadioControl);
    else
        m_isDiversity = false;

    // Kept apart from the reply because the FT-450 rule below may exchange IF and OI, while the
    // column positions are the same for both.
    QString code = reply.left(2);
    // The FT-450 reports the selected VFO as IF: the object's VFO A follows the radio's VFO A.
    if (ft450 && !m_isVFOA) {
        if (code == QLatin1String("IF"))
            code = QStringLiteral("OI");
        else if (code == QLatin1String("OI"))
            code = QStringLiteral("IF");
    }
    const auto lengthOk = [&](int length) {
        // These replies have fixed columns, so any other length means a lost or doubled character
        // and the whole reply is refused.
        if (reply.size() == length) return true;
        StatusBarMessage(QStringLiteral("Radio sent invalid CAT data!"), red);
        CommonWithVemb::WriteErrorLog(lead + code + QStringLiteral(" string length error: ") + reply);
        return false;
    };
    const auto invalidData = [&](const QString& errorText) {
        StatusBarMessage(QStringLiteral("Radio sent invalid CAT data!"), red);
        CommonWithVemb::WriteErrorLog(errorText + reply);
    };
    const auto frequency = [&](const QString& errorText, double& kHz) {
        // Eight digits in Hz: "14025000" becomes 14025 kHz. The radio's own value is returned,
        // without the offsets that the callers add.
        const QString digits = Columns(reply, 6, 13);
        if (ft450) {
            kHz = VB::CDbl(digits) / 1000;  // not a number: a runtime error of the parser
            return true;
        }
        // Here a bad frequency gives a message and a log line instead of the exception used for
        // the FT-450.
        if (!VB::IsNumeric(digits)) {
            invalidData(errorText);
            return false;
        }
        kHz = VB::Val(digits) / 1000;
        return true;
    };
    const auto notVfoMode = [&](bool vfoA) {
        // Any other character means the displayed frequency does not come from a VFO. Returning
        // true makes the caller drop the reply, so a memory channel does not overwrite the VFO.
        if (Column(reply, 22) == QLatin1Char('0')) return false;
        if (!ft450)
            StatusBarMessage(QStringLiteral("Put radio in VFO mode"), true);
        else
            StatusBarMessage(vfoA ? QStringLiteral("Put the FT-450 VFOA in VFO mode")
                                  : QStringLiteral("Put the FT-450 VFOB in VFO mode"));
        return true;
    };
    const auto otherRadio = [&] { return OtherRadio(); };

    if (code == QLatin1String("FR") && !ft450) {
        if (!lengthOk(4)) return;
        const QChar d = reply.at(2);
        // This type gets its dual-receive flag cleared on each FR reply and uses different digits
        // for VFO B. An unlisted digit leaves the VFO selection unchanged.
        if (type == 245) {
            m_isDualReceive = false;
            if (d == QLatin1Char('0') || d == QLatin1Char('1'))
                m_isVFOA = true;
            else if (d == QLatin1Char('4') || d == QLatin1Char('5'))
                m_isVFOA = false;
        } else {
            if (d == QLatin1Char('0') || d == QLatin1Char('1')) {
                m_isDualReceive = false;
                m_isVFOA = true;
            } else if (d == QLatin1Char('2')) {
                // Both receivers are on, so the digit does not say which VFO counts as selected.
                // The active radio decides: number 1 means VFO A, any other or none means VFO B.
                m_isDualReceive = true;
                const auto active = gStation ? gStation->ActiveRadio() : nullptr;
                m_isVFOA = active && active->RadioNr() == 1;
            } else if (d == QLatin1Char('3')) {
                m_isDualReceive = false;
                m_isVFOA = false;
            }
            // The partner object shares the rig's receivers, so it gets the same flag.
            if (m_interfaceType != 1)
                if (const auto other = otherRadio()) other->SetIsDualReceive(m_isDualReceive);
        }
    } else if (code == QLatin1String("VS") && ft450) {
        if (!lengthOk(4)) return;
        // The second object does not read this reply itself; the object with interface type 2
        // passes the selection on to it.
        if (m_interfaceType == 3) return;
        m_isVFOA = reply.at(2) == QLatin1Char('0');
        if (m_interfaceType == 2)
            if (const auto other = otherRadio()) other->SetIsVFOA(m_isVFOA);
    } else if (code == QLatin1String("FT")) {
        if (!lengthOk(4)) return;
        if (m_interfaceType == 3) return;
        // Digit 0 means transmitting on VFO A, and split means transmit and receive differ. With
        // VFO A selected, digit 1 gives false != true, so split; digit 0 gives true != true, so no
        // split.
        m_isSplit = (reply.at(2) == QLatin1Char('0')) != m_isVFOA;
        if (m_interfaceType == 2)
            if (const auto other = otherRadio()) other->SetIsSplit(m_isSplit);
    } else if (code == QLatin1String("IF")) {
        if (!lengthOk(27)) return;
        // Reached by any IF reply of the right length, even one that is dropped in the next step
        // because the radio is not in VFO mode.
        IsRadioTimeout(m_radioNr, false, false);
        if (notVfoMode(true)) return;
        const QString errorText = lead + QStringLiteral("IF string error: ");
        double kHz = 0;
        if (!frequency(errorText, kHz)) return;
        // The offsets are added before the check, so the limits are applied to the same value that
        // is stored.
        if (CheckVFOAFreq(kHz + Offsets())) SetVFOAFrequency(kHz + Offsets());
        // The second object takes only the VFO A frequency from this reply. Its clarifier and mode
        // come from the OI reply.
        if (m_interfaceType == 3) return;
        if (!ReadYaesuClarifier(reply, ft450, errorText)) return;
        const QString mode = TextReplyMode(Column(reply, 21), ft450, false);
        // An unknown mode ends the parse for the FT-950 and FT-2000 family, while the FT-450 keeps
        // its old mode and goes on.
        if (mode.isEmpty() && !ft450) return;
        if (!mode.isEmpty()) SetMode(mode);
        // The comparison starts behind the frequency and the clarifier offset. Plain tuning
        // therefore raises nothing, but a change of the RIT or XIT flag raises the event just as a
        // new mode does.
        if (reply.mid(18) != m_lastIFReply.mid(18)) emit ModeChange();
        m_lastIFReply = reply;
    } else if (code == QLatin1String("OI")) {
        if (!lengthOk(27)) return;
        if (notVfoMode(false)) return;
        const QString errorText = lead + QStringLiteral("OI string error: ");
        double kHz = 0;
        if (!frequency(errorText, kHz)) return;
        if (CheckVFOBFreq(kHz + Offsets())) SetVFOBFrequency(kHz + Offsets());
        // The mirror image of the IF branch: the VFO B frequency is taken by every object, the
        // clarifier and mode only by the second one.
        if (m_interfaceType != 3) return;
        // For these two types the flags are cleared and the clarifier columns are not read;
        // m_ritFrequency keeps its value.
        if (!ft450 && (type == 281 || type == 285)) {
            m_isRITOn = false;
            m_isXITOn = false;
        } else if (!ReadYaesuClarifier(reply, ft450, errorText)) {
            return;
        }
        const QString mode = TextReplyMode(Column(reply, 21), ft450, true);
        if (mode.isEmpty() && !ft450) return;
        if (!mode.isEmpty()) SetMode(mode);
        if (reply.mid(18) != m_lastOIReply.mid(18)) emit ModeChange();
        m_lastOIReply = reply;
    } else {
        emit UnknownResponse(reply);
        const QString line = (ft450 ? QStringLiteral("InterpretFT450Response - UnknownResponse")
                                    : QStringLiteral("InterpretFT2000Response - UnknownResponse")) +
                             reply;
        CommonWithVemb::WriteErrorLog(line);
        TovoLoggerCommon::TraceLine(line, TovoLoggerCommon::kTraceRadioControl);
        // The FT-450 still goes on to FollowRadioVFO after an unknown reply; the other family
        // stops here.
        if (!ft450) return;
    }
    FollowRadioVFO();
}

// ================================================================ five-byte answers

namespace {

// The frequency of a five-byte answer in kHz: eight BCD digits in units of 10 Hz.
bool FiveByteFrequency(const QByteArray& reply, double& kHz) {
    double v = 0;
    // The size test guards the four reads. The bytes 01 40 25 00 give 1402500, which divided by
    // 100 is 14025 kHz.
    if (reply.size() < 4 || !BcdDigits(reply, {0, 1, 2, 3}, v)) return false;
    kHz = v / 100;
    return true;
}

QString LengthErrorLine(const char* parser, const QByteArray& reply) {
    // The highest index is logged, not the count, so an empty reply shows as -1.
    return QString::fromLatin1(parser) + QStringLiteral(" Length Error: UBound(arr)= ") +
           QString::number(reply.size() - 1) + QStringLiteral("  Time =  ") +
           QString::number(TovoLoggerCommon::TickCount());
}

}  // namespace

void RadioInterface::InterpretFT817Response(const QByteArray& reply) {
    CommonWithVemb::GuardAlways(kYaesuSource, "InterpretFT817Response", [&] {
        // This answer has no clarifier fields, so RIT and XIT are cleared, even when the reply
        // then turns out too short.
        m_isRITOn = m_isXITOn = false;
        m_ritFrequency = 0;
        if (reply.size() < 5) {
            CommonWithVemb::WriteErrorLog(LengthErrorLine("InterpretFT817Response", reply));
            return;
        }
        double kHz = 0;
        // Leaves before the mode is read: a damaged frequency makes the mode byte behind it
        // doubtful too.
        if (!FiveByteFrequency(reply, kHz)) return;
        if (const QString mode = FiveByteMode(280, At(reply, 4)); !mode.isEmpty()) SetMode(mode);
        // The answer carries one frequency and does not say which VFO it belongs to, so it goes to
        // the one m_isVFOA names. The check sees the bare reading, and the offsets are added to
        // the stored value.
        if (m_isVFOA) {
            if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz + Offsets());
        } else if (CheckVFOBFreq(kHz)) {
            SetVFOBFrequency(kHz + Offsets());
        }
        TraceRadioLog(QStringLiteral("InterpretFT817Response exit: ") + YaesuRepliesTrueFalse(m_isVFOA) + QStringLiteral(", ") +
                      VB::NumberText(m_vfoA) + QStringLiteral(", ") + VB::NumberText(VFOBFrequency()) +
                      QStringLiteral(", ") + Mode());
    });
}

void RadioInterface::InterpretFT847Response(const QByteArray& reply) {
    if (!IsYaesuBlockComplete(reply, 5, "InterpretFT847Response")) return;
    m_isRITOn = m_isXITOn = false;
    m_ritFrequency = 0;
    double kHz = 0;
    // Remembered rather than acted on at once, because the mode byte is still taken when the
    // frequency is bad; the error is thrown after that.
    const bool numeric = FiveByteFrequency(reply, kHz);
    if (numeric) SetVFOBFrequency(kHz + Offsets());
    if (const QString mode = FiveByteMode(220, At(reply, 4)); !mode.isEmpty()) SetMode(mode);
    // There is no guard in this method, so the exception goes to whoever called the dispatcher.
    if (!numeric) throw TypeMismatchError(QStringLiteral("FT-847 frequency is not BCD"));
    // VFO A gets the same frequency as VFO B, but only if it passes the check.
    if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz + Offsets());
}

void RadioInterface::InterpretFT857Response(const QByteArray& reply) {
    CommonWithVemb::GuardAlways(kYaesuSource, "InterpretFT857Response", [&] {
        if (!IsYaesuBlockComplete(reply, 7, "InterpretFT857Response")) return;
        m_isRITOn = m_isXITOn = false;
        m_ritFrequency = 0;
        double kHz = 0;
        if (!FiveByteFrequency(reply, kHz)) {
            TraceRadioLog(QStringLiteral("InterpretFT857Response not numeric, exiting"));
            return;
        }
        // Set only for interface type 2, so each mirrored setting below is skipped for the other
        // interface types with one test.
        const auto other = m_interfaceType == 2 ? OtherRadio() : nullptr;
        // VFO A is taken as selected on every answer, and the frequency further down goes to VFO A
        // for the same reason.
        m_isVFOA = true;
        if (other) other->SetIsVFOA(true);
        // Kept so that ModeChange can be raised at the very end, when split and frequency are up
        // to date as well.
        const QString before = Mode();
        if (const QString mode = FiveByteMode(225, At(reply, 4)); !mode.isEmpty()) {
            SetMode(mode);
            if (other) other->SetMode(mode);
        }
        m_isSplit = At(reply, 5) == 128;
        if (other) other->SetIsSplit(m_isSplit);
        if (CheckVFOAFreq(kHz)) SetVFOAFrequency(kHz + Offsets());
        if (Mode() != before) emit ModeChange();
    });
}

void RadioInterface::InterpretFT897Response(const QByteArray& reply) {
    CommonWithVemb::GuardAlways(kYaesuSource, "InterpretFT897Response", [&] {
        m_isRITOn = m_isXITOn = false;
        m_ritFrequency = 0;
        // The status bytes are read up to index 7, and an answer shorter than nine bytes is logged
        // and dropped before any of them is touched.
        if (reply.size() < 9) {
            CommonWithVemb::WriteErrorLog(LengthErrorLine("InterpretFT897Response", reply));
            return;
        }
        double kHz = 0;
        if (!FiveByteFrequency(reply, kHz)) return;
        const auto other = OtherRadio();
        const auto active = gStation ? gStation->ActiveRadio() : nullptr;
        // Both sides are worked out before anything changes, since the swap further down alters
        // which radio is active.
        const bool rightActive = gStation && active && active == gStation->rightradio();
        const bool leftActive = gStation && active && active == gStation->leftradio();
        // Unlike on the FT-857, the answer names the selected VFO, and both objects of a shared
        // rig follow it.
        m_isVFOA = At(reply, 5) == 128;
        if (m_interfaceType != 1 && other) other->SetIsVFOA(m_isVFOA);
        // There is one mode for the selected VFO, so it goes to the object on the active side:
        // interface type 2 when the left radio is active, type 3 when the right one is. A single
        // interface takes it in any case.
        if (m_interfaceType == 1 || (m_interfaceType == 3 && rightActive) || (m_interfaceType == 2 && leftActive)) {
            if (const QString mode = FiveByteMode(233, At(reply, 4)); !mode.isEmpty()) {
                SetMode(mode);
                if (gSO1V && m_interfaceType == 2 && other) other->SetMode(mode);
            }
        }
        // Only 0 and 128 are acted on; any other value leaves the split state as it was.
        if (const unsigned split = At(reply, 7); split == 0) {
            m_isSplit = false;
        } else if (split == 128) {
            m_isSplit = true;
            if (m_interfaceType == 2 && other) other->SetIsSplit(true);
        }
        // In SO2V the radio's selected VFO decides which object is the active radio; the swap
        // moves the keyboard focus to that radio's entry window.
        if (m_isVFOA) {
            if (CheckVFOAFreq(kHz)) {
                SetVFOAFrequency(kHz + Offsets());
                // VFO A belongs to the left side, so finding the right radio active means the
                // operator changed the VFO at the rig. The swap happens after the frequency is
                // stored, and not at all if the check refused it.
                if (YaesuRepliesIsSO2V() && rightActive) gStation->SwapRadiosWithoutSettingFrequency();
            }
        } else if (CheckVFOBFreq(kHz)) {
            SetVFOBFrequency(kHz + Offsets());
            if (YaesuRepliesIsSO2V() && leftActive) gStation->SwapRadiosWithoutSettingFrequency();
        }
    });
}

// ================================================================ status blocks

void RadioInterface::InterpretFT100Response(const QByteArray& block) {
    // Reports are skipped while a hold is running, so a block sent before a command took effect
    // cannot restore the old state.
    if (YaesuRepliesNowMs() < m_ignorePollsUntil) {
        TraceRadioLog(QStringLiteral("FT100Response Ignoring Polls"));
        return;
    }
    if (!IsYaesuBlockComplete(block, 40, "InterpretFT100Response")) return;
    // The selection bit is set for VFO B, hence the negation.
    m_isVFOA = !(At(block, 1) & 4);
    m_isSplit = At(block, 0) & 1;
    if (m_interfaceType == 2)
        if (const auto other = OtherRadio()) other->SetIsSplit(m_isSplit);
    m_isRITOn = m_isXITOn = false;
    m_ritFrequency = 0;
    TraceRadioLog(QStringLiteral("InterpretFT100Response "));
    // The count is in steps of 1.25 Hz: 11220000 * 1.25 / 1000 is 14025 kHz.
    const double f1 = BigEndian(block, 9, 12) * 1.25 / 1000;
    const double f2 = BigEndian(block, 25, 28) * 1.25 / 1000;
    TraceRadioLog(QStringLiteral("InterpretFT100Response: VFOA = ") + VB::NumberText(f1) + QStringLiteral("  VFOB = ") +
                  VB::NumberText(f2));
    const QString mode1 = FT100Mode(At(block, 13), false);
    const QString mode2 = FT100Mode(At(block, 29), true);
    TraceRadioLog(QStringLiteral("InterpretFT100Response: Mode1  = ") + mode1);
    TraceRadioLog(QStringLiteral("InterpretFT100Response: Mode2  = ") + mode2);

    // With VFO B selected the two halves of the block change roles.
    const double vfoA = m_isVFOA ? f1 : f2;
    const double vfoB = m_isVFOA ? f2 : f1;
    if (CheckVFOAFreq(vfoA)) {
        SetVFOAFrequency(vfoA + Offsets());
        // Called only for a block with a plausible VFO A frequency, so garbage does not count as a
        // working link.
        IsRadioTimeout(m_radioNr, false, false);
    }
    if (CheckVFOBFreq(vfoB)) SetVFOBFrequency(vfoB + Offsets());
    // With VFO A selected, the second object reads block 2 and the others block 1. With VFO B
    // selected this turns round, in step with the frequencies above.
    const bool fromBlock2 = (m_interfaceType == 3) == m_isVFOA;
    const QString mode = fromBlock2 ? mode2 : mode1;
    SetMode(mode);
    // A separate last mode is kept for each half of the block, so a change of the selected VFO is
    // not compared with the mode of the other half.
    QString& last = fromBlock2 ? m_ft100LastMode2 : m_ft100LastMode1;
    if (mode != last) {
        emit ModeChange();
        TraceRadioLog((fromBlock2 ? QStringLiteral("InterpretFT100Response: Mode change, Mode2 = ")
                                  : QStringLiteral("InterpretFT100Response: Mode change, Mode1 = ")) +
                      mode);
        last = mode;
    }
    FollowRadioVFO();
}

void RadioInterface::InterpretFT80cResponse(const QByteArray& block) {
    if (!IsYaesuBlockComplete(block, 25, "InterpretFT80cResponse")) return;
    double a = 0, b = 0;
    // Both frequencies must decode before any state is touched, so a damaged block cannot update
    // one VFO and leave the other.
    if (!BcdDigits(block, {9, 10, 11, 12}, a) || !BcdDigits(block, {17, 18, 19, 20}, b)) {
        TraceRadioLog(QStringLiteral("InterpretFT80cResponse invalid BCD frequency, dropped: ") +
                      FormatString(QVariant(block)));
        return;
    }
    // Anything not between 100 and 35000 kHz counts as no frequency and becomes 0.
    const auto inRange = [](double kHz) { return kHz > 100 && kHz < 35000 ? kHz : 0.0; };
    m_isVFOA = !(At(block, 0) & 8);
    m_isSplit = At(block, 0) & 2;
    m_isRITOn = false;
    // The digits are in Hz here: 14025000 becomes 14025 kHz.
    const double fA = inRange(a / 1000), fB = inRange(b / 1000);
    QString mode;
    // Each mode has a bit of its own in this byte, so the values are powers of two rather than
    // consecutive codes.
    switch (At(block, 24) & 31) {
        case 1: mode = QStringLiteral("FM"); break;
        case 2: mode = QStringLiteral("AM"); break;
        case 4: mode = QStringLiteral("CW"); break;
        case 8: mode = QStringLiteral("USB"); break;
        case 16: mode = QStringLiteral("LSB"); break;
        default: break;
    }
    SetVFOAFrequency(fA + Offsets());
    SetVFOBFrequency(fB + Offsets());
    const bool changed = TakeMode(mode);
    FollowRadioVFO();
    // Raised last, so a handler that reads the radio finds the new frequencies, mode and VFO
    // already in place.
    if (changed) emit ModeChange();
}

void RadioInterface::InterpretFT757GXIIResponse(const QByteArray& block) {
    using TovoLoggerCommon::StatusBarMessage;
    if (!IsYaesuBlockComplete(block, 24, "InterpretFT757GXIIResponse")) return;
    const auto inRange = [](double kHz) { return kHz > 100 && kHz < 35000 ? kHz : 0.0; };
    m_isVFOA = !(At(block, 0) & 8);
    m_isSplit = At(block, 0) & 2;
    m_isRITOn = At(block, 0) & 4;
    double a = 0, b = 0, c = 0;
    // The bytes are stored with the least significant first, so they are listed backwards. Bytes
    // 13 down to 10 holding 01 40 25 00 give 1402500, which is 14025 kHz.
    if (!BcdDigits(block, {13, 12, 11, 10}, a)) {
        StatusBarMessage(QStringLiteral("FT-757 VFOA polling data invalid!!"), true);
        // A bad field does not end the parse here: the operator gets a message, this VFO becomes 0
        // and the other fields are still used.
        a = 0;
    }
    if (!BcdDigits(block, {18, 17, 16, 15}, b)) {
        StatusBarMessage(QStringLiteral("FT-757 VFOB polling data invalid!!"), true);
        b = 0;
    }
    const double fA = inRange(a / 100), fB = inRange(b / 100);
    const auto mode757 = [](unsigned code) -> QString {
        switch (code & 7) {
            case 0: return QStringLiteral("LSB");
            case 1: return QStringLiteral("USB");
            case 2: case 3: return QStringLiteral("CW");
            case 4: return QStringLiteral("AM");
            case 5: return QStringLiteral("FM");
            default: return QString();
        }
    };
    if (!BcdDigits(block, {23, 22, 21, 20}, c)) {
        StatusBarMessage(QStringLiteral("FT-757 RIT polling data invalid!!"), true);
        m_ritFrequency = 0;
    } else {
        const double clarified = std::nearbyint(c / 100);
        m_ritFrequency = m_isRITOn ? (m_isVFOA ? fA : fB) - clarified : 0;
    }
    SetVFOAFrequency(fA + Offsets());
    SetVFOBFrequency(fB + Offsets());
    // The mode byte of VFO B is used only by the second object while VFO B is selected; in every
    // other case it is that of VFO A.
    const bool changed = TakeMode(m_interfaceType == 3 && !m_isVFOA ? mode757(At(block, 19)) : mode757(At(block, 14)));
    FollowRadioVFO();
    if (changed) emit ModeChange();
}

void RadioInterface::InterpretFT890Response(const QByteArray& block) {
    const int type = RadioType();
    // The shorter block of type 230 has its status byte one position earlier, which is why the
    // length and the index below both depend on the type.
    if (!IsYaesuBlockComplete(block, type == 230 ? 22 : 23, "InterpretFT890Response")) return;
    // The VFO B half repeats the layout of the VFO A half nine bytes later. Adding k lets the
    // second object read its own clarifier and mode with the same offsets.
    const int k = m_interfaceType == 3 ? 9 : 0;
    // Three bytes in steps of 10 Hz: 15 66 84 in hex is 1402500, so 14025 kHz before the offsets.
    const double fA = BigEndian(block, 1, 3) / 100 + Offsets();
    if (!CheckVFOAFreq(fA)) return;
    SetVFOAFrequency(fA);
    const double fB = BigEndian(block, 10, 12) / 100 + Offsets();
    // Checked after VFO A has been stored, so a bad VFO B ends the parse with the new VFO A
    // frequency kept and the flags and mode unchanged.
    if (!CheckVFOBFreq(fB)) return;
    SetVFOBFrequency(fB);
    if (type == 210) {
        m_isRITOn = m_isXITOn = false;
        m_ritFrequency = 0;
    } else {
        m_isRITOn = (At(block, 8 + k) & 0x32) != 0;
        m_isXITOn = false;
        // Steps of 10 Hz expressed in kHz: a value of 25 is 0.25 kHz.
        m_ritFrequency = Signed16(At(block, 4 + k), At(block, 5 + k)) * 0.01;
    }
    const unsigned s = At(block, type == 230 ? 17 : 18);
    m_isSplit = (s & 0x04) != 0;
    // The mask contains the split bit 0x04 too, so VFO A counts as selected only when there is no
    // split and neither 0x20 nor 0x40 is set.
    m_isVFOA = (s & 0x64) == 0;
    if (m_interfaceType == 2)
        if (const auto other = OtherRadio()) other->SetIsSplit(m_isSplit);
    // The top bit is removed before the lookup, and codes above 4 leave the mode unchanged.
    const QString mode = StatusBlockMode(At(block, 6 + k) & 0x7F, 4);
    const bool changed = !mode.isEmpty() && TakeMode(mode);
    FollowRadioVFO();
    if (changed) emit ModeChange();
}

void RadioInterface::InterpretFT920Response(const QByteArray& block) {
    if (IsIgnoringSwap()) return;
    if (!IsYaesuBlockComplete(block, 36, "InterpretFT920Response")) return;
    // The two VFO halves are fourteen bytes apart here, as the frequency fields at 1 and 15 show.
    const int k = m_interfaceType == 3 ? 14 : 0;
    const double fA = BigEndian(block, 1, 4) / 1000;
    if (CheckVFOAFreq(fA)) SetVFOAFrequency(fA + Offsets());
    // VFO B is stored without a check, while VFO A has to pass one.
    SetVFOBFrequency(BigEndian(block, 15, 18) / 1000 + Offsets());
    // Above 6 m the block's clarifier, mode and split fields mean nothing.
    if (m_vfoA - m_trvrOffset + m_digiOffset > 56000) return;
    const unsigned flags = At(block, 8 + k);
    m_isRITOn = flags & 2;
    m_isXITOn = flags & 1;
    const unsigned high = At(block, 5 + k);
    // Only 15 bits are kept and the top bit of the high byte supplies the sign. FF 9C gives 32668,
    // less 32768 is -100, so -0.1 kHz.
    const int o = int(high * 256 + At(block, 6 + k)) & 0x7FFF;
    m_ritFrequency = (high >= 128 ? o - 32768 : o) * 0.001;
    const unsigned modeByte = At(block, 7 + k);
    QString mode;
    switch (modeByte & 7) {
        // One code covers both sidebands, and bit 0x40 tells them apart.
        case 0: mode = modeByte & 0x40 ? QStringLiteral("USB") : QStringLiteral("LSB"); break;
        case 1: mode = QStringLiteral("CW"); break;
        case 2: mode = QStringLiteral("AM"); break;
        case 3: mode = QStringLiteral("FM"); break;
        case 4: mode = QStringLiteral("RTTY"); break;
        case 5: mode = QStringLiteral("RTTY-R"); break;
        case 6: mode = QStringLiteral("DATA-FM"); break;
        default: break;
    }
    if (!mode.isEmpty() && TakeMode(mode)) emit ModeChange();
    // Either of the two low bits is enough to count as split.
    m_isSplit = (At(block, 28) & 3) != 0;
    FollowRadioVFO();
}

void RadioInterface::InterpretFT990Response(const QByteArray& block) {
    if (IsIgnoringSwap()) return;
    if (!IsYaesuBlockComplete(block, 33, "InterpretFT990Response")) return;
    // c(n): the character at position n, counted from 1.
    const auto c = [&](int n) { return At(block, n - 1); };
    // The second object reads its flags, clarifier and mode sixteen positions later, for example
    // flags at 21 instead of 5.
    const int k = m_interfaceType == 3 ? 16 : 0;
    const double a = (c(2) * 65536.0 + c(3) * 256 + c(4)) * 10 / 1000;
    const double b = (c(18) * 65536.0 + c(19) * 256 + c(20)) * 10 / 1000;
    // A block with a frequency outside every band is garbage from a link out of step: the
    // port is reopened when that repeats. 60 m counts as a band.
    if (TovoLoggerCommon::BandIndexFromFreq(a) == 0 || TovoLoggerCommon::BandIndexFromFreq(b) == 0) {
        TraceRadioLog(QStringLiteral("InterpretFT990Response frequency off the bands, dropped: ") +
                      FormatString(QVariant(block)));
        // Counts bad blocks in a row, since a good one resets it. The third reopens the port, and
        // a single odd block costs no more than one poll.
        if (++m_ft990OffBandBlocks >= 3) {
            m_ft990OffBandBlocks = 0;
            TovoPort* port = CatPort();
            // The port object or its line may be absent; then the count starts again and the block
            // is simply dropped.
            if (Platform::CommPort* line = port ? port->CommPort() : nullptr) {
                line->SetPortOpen(false);
                line->SetPortOpen(true);
            }
        }
        // Leaves before any field is stored, so an off-band block changes nothing but the counter.
        return;
    }
    m_ft990OffBandBlocks = 0;
    if (CheckVFOAFreq(a + Offsets())) SetVFOAFrequency(a + Offsets());
    SetVFOBFrequency(b + Offsets());
    const unsigned flags = c(5 + k);
    m_isRITOn = flags & 2;
    m_isXITOn = flags & 1;
    m_isSplit = c(33) & 1;
    m_ritFrequency = Signed16(c(6 + k), c(7 + k)) * 0.01;
    const QString mode = StatusBlockMode(c(8 + k) & 0x7F, 6);
    if (!mode.isEmpty() && TakeMode(mode)) emit ModeChange();
}

void RadioInterface::InterpretFT1000Response(const QByteArray& block) { InterpretFT1000Family(block, false); }

void RadioInterface::InterpretFT1000MPResponse(const QByteArray& block) { InterpretFT1000Family(block, true); }

// Both models share the status byte, the spacing of sixteen bytes and the mode table. They differ
// in frequency width, flag position, clarifier coding and the memory byte, which the mp switch
// selects.
void RadioInterface::InterpretFT1000Family(const QByteArray& block, bool mp) {
    if (IsIgnoringSwap()) return;
    // The extra byte required of the MP is the memory byte at index 33, read at the end.
    if (!IsYaesuBlockComplete(block, mp ? 34 : 33, mp ? "InterpretFT1000MPResponse" : "InterpretFT1000Response"))
        return;
    const int k = m_interfaceType == 3 ? 16 : 0;
    const unsigned status = At(block, 32);
    m_isDualReceive = status & 2;
    bool split = status & 1;
    bool vfoA = true;
    if (YaesuRepliesIsSO2V()) {
        // In SO2V, split together with dual receive is taken to mean that VFO B is in use.
        // ResolveSO2VSplit then settles the final split from the raw bit and this choice.
        vfoA = !(split && m_isDualReceive);
        // The rig has no diversity: its row of the rule does not apply.
        const bool diversity = m_isDiversity;
        m_isDiversity = false;
        ResolveSO2VSplit(status & 1, vfoA, split);
        // Put back at once, because the flag was cleared only for the length of that call.
        m_isDiversity = diversity;
    }
    // Assigned from the local copies only now, after the SO2V rule has had its say.
    m_isSplit = split;
    m_isVFOA = vfoA;

    // The plain model sends three bytes in 10 Hz steps. For the MP, 22440000 / 16 is 1402500, and
    // divided by 100 that is 14025 kHz.
    const auto frequency = [&](int first) {
        if (!mp) return BigEndian(block, first, first + 2) / 100;
        // 0.625 Hz steps: sixteen of them are 10 Hz.
        return std::nearbyint(BigEndian(block, first, first + 3) / 16) / 100;
    };
    const double fA = frequency(1) + Offsets();
    if (CheckVFOAFreq(fA)) SetVFOAFrequency(fA);
    SetVFOBFrequency(frequency(17) + Offsets());

    // The RIT and XIT bits are at byte 9 on the MP and at byte 4 on the other model, shifted by k
    // for the second object.
    const unsigned flags = At(block, (mp ? 9 : 4) + k);
    m_isRITOn = flags & 2;
    m_isXITOn = flags & 1;
    const unsigned high = At(block, 5 + k), low = At(block, 6 + k);
    if (!mp) {
        m_ritFrequency = Signed16(high, low) * 0.01;
    } else {
        const int u = int(high * 256 + low) & 0x7FFF;
        // A negative offset is stored with its bits inverted. FF 5F leaves 0x7F5F, which inverted
        // is 160, so -160 * 0.000625 = -0.1 kHz; a positive 160 gives 0.1.
        m_ritFrequency = high >= 128 ? -0.000625 * (u ^ 0x7FFF) : 0.000625 * u;
    }
    // Codes from 7 to 15 survive the mask but lie above the limit, so they leave the mode
    // unchanged.
    const QString mode = StatusBlockMode(At(block, 7 + k) & 0x0F, 6);
    if (!mode.isEmpty() && TakeMode(mode)) emit ModeChange();

    if (!mp) return;
    const unsigned memory = At(block, 33);
    // Bit 0x20 marks VFO mode. The empty message goes out once after a warning, so later blocks do
    // not wipe other messages from the status bar.
    if ((memory & 0x20) && m_ft1000MPNotVfoWarned) {
        TovoLoggerCommon::StatusBarMessage(QString());
        m_ft1000MPNotVfoWarned = false;
    } else if (!(memory & 0x20) && (memory & (0x08 | 0x10 | 0x40))) {
        TovoLoggerCommon::StatusBarMessage(QStringLiteral("Not VFO mode! Radio frequency incorrect."), true);
        m_ft1000MPNotVfoWarned = true;
    }
}
