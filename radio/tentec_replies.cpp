// The replies of the Ten-Tec radios outside CI-V and of the Alinco DX-77: the Orion and the
// Eagle answer in text lines ("@AF14025000"), the Jupiter, Omni VII and Argonaut in short
// binary frames, the DX-77 in "AL" texts. Readings are taken into the radio object; the
// caller tells the followers.

#include "core/error_handler.h"
#include "core/globals.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "core/vb_compat.h"
#include "platform/comm_port.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

using RadioCodes::CatCode;

namespace {

// Stamps m_lastReplyTime, using the station's clock when there is a station and the system tick
// count otherwise.
qint64 TentecRepliesNow() { return gStation ? gStation->Milliseconds() : TovoLoggerCommon::TickCount(); }

void TraceRadio(const QString& text) { TovoLoggerCommon::TraceLine(text, TovoLoggerCommon::kTraceRadioControl); }

// The mode a digit of the Orion and Eagle mode replies stands for; empty for any other.
QString StarMode(QChar digit, bool withRtty) {
    // The digit is a character, not a binary value. Callers keep the mode they have when the
    // result is empty; the Eagle passes false for withRtty, so a "6" changes nothing there.
    switch (digit.unicode()) {
        case '0': return QStringLiteral("USB");
        case '1': return QStringLiteral("LSB");
        case '2': return QStringLiteral("CW");
        case '3': return QStringLiteral("CW-R");
        case '4': return QStringLiteral("AM");
        case '5': return QStringLiteral("FM");
        case '6': return withRtty ? QStringLiteral("RTTY") : QString();
        default: return QString();
    }
}

// The mode byte of a Jupiter-family "M" frame; the Argonaut knows the first five.
QString BinaryMode(char code, bool jupiter) {
    // The codes are characters here too, but numbered differently from StarMode: "1" is USB in
    // this table and LSB in that one. Empty again means that the caller keeps its mode.
    switch (code) {
        case '0': return QStringLiteral("AM");
        case '1': return QStringLiteral("USB");
        case '2': return QStringLiteral("LSB");
        case '3': return QStringLiteral("CW");
        case '4': return QStringLiteral("FM");
        case '5': return jupiter ? QStringLiteral("CW-R") : QString();
        case '6': return jupiter ? QStringLiteral("RTTY") : QString();
        default: return QString();
    }
}

// The fifth character of a text slot replaced ("*KVABA" names the sub receiver's VFO there).
void ReplaceFifth(CatCode& slot, QChar c) {
    // Binary slots and texts of fewer than five characters stay as they are. With "N" the text
    // "*KVABA" becomes "*KVANA".
    if (!slot.IsText()) return;
    QString text = slot.ToText();
    if (text.size() < 5) return;
    text[4] = c;
    slot = CatCode::FromText(text);
}

double FrameFrequency(const QByteArray& b) {
    // High byte first, in hertz. The cast through quint8 keeps bytes from 0x80 up from being
    // sign-extended into the higher bits. The bytes 00 D6 01 28 make 14025000 Hz, returned as
    // 14025 kHz.
    const quint32 hz = (quint32(quint8(b[1])) << 24) | (quint32(quint8(b[2])) << 16) | (quint32(quint8(b[3])) << 8) |
                       quint32(quint8(b[4]));
    return hz / 1000.0;
}

// "A" or "B", the frequency in four bytes and CR: that VFO's frequency.
void TakeVfoFrame(RadioInterface& radio, const QByteArray& b) {
    // The length test comes first, as it guards both the CR test and the four frequency bytes read
    // afterwards. An incomplete frame changes neither VFO.
    if (b.size() < 6 || b.at(5) != '\r') return;
    if (b.at(0) == 'A')
        radio.SetVFOAFrequency(FrameFrequency(b));
    else
        radio.SetVFOBFrequency(FrameFrequency(b));
}

}  // namespace

// ================================================================ Orion

void RadioInterface::InterpretOrionResponse(const QString& reply) {
    // The text after a three-character code. Replies with a four-character code, such as "@RMR"
    // and "@SRM", cut their value from position 4 instead.
    const QString value = reply.mid(3);
    const auto status = [](const QString& text) { TovoLoggerCommon::StatusBarMessage(text, false, false, 0); };
    if (reply.startsWith(QLatin1String("@PV"))) {
        // The tuning knob's steps go back to the radio as one relative retune, once the line
        // is quiet: no command of ours waits for its answer and nothing more has arrived.
        if (m_interfaceType == 3) return;
        // Steps add up across replies, and the early return below leaves them in the sum, so a
        // fast turn of the knob is sent as one command later.
        m_orionStepSum += static_cast<qint64>(VB::Val(value));
        // A last reply older than the last output means that an answer is still due.
        if (m_lastReplyTime < m_lastOutputTime || PortInputCount() > 0) return;
        // Ten units go out for each step. Steps of 3 and 2 give "*A+50"; a sum of -4 gives
        // "*A-40", since a negative number brings its own sign and only a positive one needs the
        // plus added.
        const qint64 tenths = m_orionStepSum * 10;
        const QString command =
            (m_orionStepSum < 1 ? QStringLiteral("*A") : QStringLiteral("*A+")) + QString::number(tenths) + QLatin1Char('\r');
        const TovoPort* port = CatPort();
        if (Platform::CommPort* line = port ? port->CommPort() : nullptr; line && line->PortOpen())
            line->Output(command.toLatin1());
        // Cleared even when the port was closed, so those steps are not sent once it opens.
        m_orionStepSum = 0;
        return;
    }
    if (reply.startsWith(QLatin1String("@TM"))) {
        // Zero, which is also what unreadable text yields, leaves the microphone level alone.
        if (VB::Val(value) > 0) SetMicLevel(static_cast<int>(VB::Val(value)));
    } else if (reply.startsWith(QLatin1String("@AF"))) {
        // Hertz to kilohertz, then the offsets: "@AF14025000" gives 14025 plus Offsets(). The
        // check below therefore sees the shifted frequency, not the one the radio sent.
        const double f = VB::Val(value) / 1000 + Offsets();
        TraceRadio(QStringLiteral("Orion AF ") + VB::NumberText(f) + QStringLiteral(", ") + VB::NumberText(m_trvrOffset) +
                   QStringLiteral(", ") + VB::NumberText(m_digiOffset));
        if (CheckVFOAFreq(f)) {
            SetVFOAFrequency(f);
            IsRadioTimeout(m_radioNr, false, false);
        } else {
            status(QStringLiteral("Ignored freq = ") + VB::NumberText(f));
        }
    } else if (reply.startsWith(QLatin1String("@BF"))) {
        SetVFOBFrequency(VB::Val(value) / 1000 + Offsets());
        TraceRadio(QStringLiteral("Orion BF ") + VB::NumberText(m_vfoB) + QStringLiteral(", ") +
                   VB::NumberText(m_trvrOffset) + QStringLiteral(", ") + VB::NumberText(m_digiOffset));
    } else if (reply.startsWith(QLatin1String("@RMM")) || reply.startsWith(QLatin1String("@RSM"))) {
        // The main receiver belongs to the rig and its first VFO object, the sub receiver to the second.
        const bool mine = reply.startsWith(QLatin1String("@RMM")) ? (m_interfaceType == 1 || m_interfaceType == 2)
                                                                    : m_interfaceType == 3;
        // The mode digit is the last character, so "@RMM2" sets CW. A reply for the other
        // receiver, or with an unknown digit, leaves m_mode as it was.
        if (mine && !reply.isEmpty())
            if (const QString mode = StarMode(reply.back(), true); !mode.isEmpty()) m_mode = mode;
    } else if (reply.startsWith(QLatin1String("@RMR")) || reply.startsWith(QLatin1String("@RSR"))) {
        // While swaps are being ignored the RIT report is dropped whole, and it does not count as
        // a reply in m_lastReplyTime either.
        if (IsIgnoringSwap()) return;
        const bool mine = reply.startsWith(QLatin1String("@RMR")) ? (m_interfaceType == 1 || m_interfaceType == 2)
                                                                    : m_interfaceType == 3;
        if (mine) m_ritFrequency = VB::Val(reply.mid(4)) / 1000;
        // The on state is derived from the offset: "@RMR250" gives 0.25 kHz and on, "@RMR0" gives
        // off. For a reply meant for the other receiver it is worked out from the offset already
        // held.
        m_isRITOn = m_ritFrequency != 0;
    } else if (reply.startsWith(QLatin1String("@KV"))) {
        // In "@KVABA" the letters are the main receiver's VFO, the sub receiver's and the
        // transmitter's. The first two are kept because the "@UC" reply below can only be judged
        // with them.
        m_orionVfoAssignment = reply.mid(3, 2);
        const QChar sub = reply.size() > 4 ? reply.at(4) : QChar();
        // The command set belongs to the radio number. It is rewritten so that later split and VFO
        // commands keep the sub receiver where the radio now has it, instead of moving it to the
        // letter stored before.
        if (m_interfaceType != 3) {
            RadioCodes::RadioCodeSet& codes = RadioCodes::Codes(m_radioNr);
            ReplaceFifth(codes.SplitOnCode, sub);
            ReplaceFifth(codes.SplitOffCode, sub);
            // The VFO commands take only a real VFO letter, so "N" leaves their last one in place,
            // although the split commands above have taken it. The transmit commands are copied
            // after the change so that they match the receive commands.
            if (sub == QLatin1Char('A') || sub == QLatin1Char('B')) {
                ReplaceFifth(codes.RxVFOACode, sub);
                ReplaceFifth(codes.RxVFOBCode, sub);
                codes.TxVFOACode = codes.RxVFOACode;
                codes.TxVFOBCode = codes.RxVFOBCode;
            } else if (sub == QLatin1Char('N')) {
                TraceRadio(QStringLiteral("Orion Sub associated with None"));
                status(QStringLiteral("Orion Sub not associated with a VFO."));
            }
        }
        const QChar tx = reply.size() > 5 ? reply.at(5) : QChar();
        // Split means that the transmitter is on the VFO not in use: with A in use, "@KVABB" is
        // split and "@KVABA" is not. An object that is not active is set to no split whatever the
        // reply says.
        if (IsActive())
            m_isSplit = (tx == QLatin1Char('A') && !m_isVFOA) || (tx == QLatin1Char('B') && m_isVFOA);
        else
            m_isSplit = false;
    } else if (reply.startsWith(QLatin1String("@PK"))) {
        // Values above 127 are neither shown nor counted as a reply.
        if (VB::Val(value) > 127) return;
        status(QStringLiteral("Button: ") + value);
    } else if (reply.startsWith(QLatin1String("@SRM"))) {
        status(QStringLiteral("S-Meter: ") + reply.mid(4));
    } else if (reply.contains(QLatin1String("ORIO"))) {
        // The radio's greeting.
    } else if (reply.startsWith(QLatin1String("Vers"))) {
        m_radioID = reply.mid(7);
    } else if (reply.startsWith(QLatin1String("@UC"))) {
        // Both flags need "MS"; the VFO letters from the last "@KV" then decide. "AB" means dual
        // receive and "AA" diversity, and any other pair clears both, so a "@KV" has to come first
        // for either to be set.
        const bool ms = reply.mid(3, 2) == QLatin1String("MS");
        m_isDualReceive = ms && m_orionVfoAssignment == QLatin1String("AB");
        m_isDiversity = ms && m_orionVfoAssignment == QLatin1String("AA");
    } else if (reply.startsWith(QLatin1String("@UM"))) {
        SetAFGain(static_cast<int>(VB::Val(value)));
    } else {
        status(reply + QStringLiteral(" Unknown response."));
    }
    // Reached by unknown replies too, but not by the branches that return early. The knob branch
    // depends on it: without this stamp an answered command would look unanswered and the steps
    // would go on piling up unsent.
    m_lastReplyTime = TentecRepliesNow();
}

// ================================================================ Eagle

void RadioInterface::InterpretEagleResponse(const QString& reply) {
    CommonWithVemb::Guard(QStringLiteral("RadioInterface"), "RadioInterface.InterpretEagleResponse", [&] {
        TraceRadio(QStringLiteral("InterpretEagleResponse =  ") + reply);
        const QString value = reply.mid(3);
        if (reply.startsWith(QLatin1String("@AF")) || reply.startsWith(QLatin1String("@BF"))) {
            const bool a = reply.startsWith(QLatin1String("@AF"));
            const double f = VB::Val(value) / 1000 + Offsets();
            TraceRadio((a ? QStringLiteral("Eagle AF ") : QStringLiteral("Eagle BF ")) + VB::NumberText(f) +
                       QStringLiteral(", ") + VB::NumberText(m_trvrOffset) + QStringLiteral(", ") +
                       VB::NumberText(m_digiOffset));
            // Each VFO has its own check, and a refused frequency is only shown in the status bar,
            // leaving the stored one in place.
            if (a ? CheckVFOAFreq(f) : CheckVFOBFreq(f)) {
                if (a)
                    SetVFOAFrequency(f);
                else
                    SetVFOBFrequency(f);
            } else {
                TovoLoggerCommon::StatusBarMessage(QStringLiteral("Ignored freq = ") + VB::NumberText(f), false, false, 0);
            }
        } else if (reply.startsWith(QLatin1String("@RMM"))) {
            if (m_interfaceType != 3 && !reply.isEmpty()) {
                const QString before = m_mode;
                if (const QString mode = StarMode(reply.back(), false); !mode.isEmpty()) m_mode = mode;
                // Outside SO2R the two objects share one rig, so the type 2 object hands its mode
                // on. This happens before ModeChange, so the partner already has the mode when the
                // followers are told.
                if (!gSO2R && m_interfaceType == 2)
                    if (const auto other = OtherRadio(); other && other.get() != this) other->SetMode(m_mode);
                if (m_mode != before) emit ModeChange();
            }
        } else if (reply.startsWith(QLatin1String("@KV"))) {
            // A "@KV" reply always puts the object on VFO A; only the transmit letter, the sixth
            // character, is read. mid() yields an empty text for a short reply, which counts as no
            // split.
            m_isVFOA = true;
            m_isSplit = reply.mid(5, 1) == QLatin1String("B");
        } else if (reply.startsWith(QLatin1String("Vers"))) {
            m_radioID = reply.mid(7);
            TraceRadio(QStringLiteral("Version String") + reply);
        } else {
            TovoLoggerCommon::StatusBarMessage(reply + QStringLiteral(" Unknown response."), false, false, 0);
        }
        IsRadioTimeout(m_radioNr, false, false);
    });
}

// ================================================================ Jupiter, Omni VII, Argonaut

void RadioInterface::InterpretJupiterResponse(const QByteArray& b) {
    TraceRadioLog(QStringLiteral("InterpretJupiterResponse input buffer = ") + FormatString(QVariant(b)));
    // Must precede the switch, which reads the first byte.
    if (b.isEmpty()) return;
    switch (b.at(0)) {
        case 'A':
        case 'B':
            TakeVfoFrame(*this, b);
            break;
        case 'N':
        case 'O':
            if (b.size() >= 3) {
                // The split byte is the binary value 1, not the character "1" that the Argonaut
                // sends.
                if (b.at(2) == '\r') m_isSplit = b.at(1) == 1;
                // The type 2 object passes its split state on even when the frame had no CR in
                // place and the state is the old one.
                if (m_interfaceType == 2)
                    if (const auto other = OtherRadio(); other && other.get() != this) other->SetIsSplit(m_isSplit);
            }
            break;
        case 'M':
            // The CR is expected at the fourth byte; the third is not looked at.
            if (b.size() >= 4 && b.at(3) == '\r')
                if (const QString mode = BinaryMode(b.at(1), true); !mode.isEmpty()) m_mode = mode;
            break;
        case 'U':
            // Read as unsigned, so a gain byte of 200 stays 200 instead of turning negative.
            if (b.size() >= 3) SetAFGain(quint8(b.at(1)));
            break;
        default: break;
    }
}

// Shares the VFO frames with the Jupiter, but knows split only from "O" with the character "1",
// passes false so that mode codes "5" and "6" are ignored, and tells no partner object.
void RadioInterface::InterpretArgonautResponse(const QByteArray& b) {
    if (b.isEmpty()) return;
    switch (b.at(0)) {
        case 'A':
        case 'B':
            TakeVfoFrame(*this, b);
            break;
        case 'O':
            if (b.size() >= 3 && b.at(2) == '\r') m_isSplit = b.at(1) == '1';
            break;
        case 'M':
            if (b.size() >= 4 && b.at(3) == '\r')
                if (const QString mode = BinaryMode(b.at(1), false); !mode.isEmpty()) m_mode = mode;
            break;
        default: break;
    }
}

// ================================================================ Alinco DX-77

void RadioInterface::InterpretDx77(const QString& reply) {
    if (reply.startsWith(QLatin1String("AL3I"))) {
        if (reply.size() == 11)
            m_isSplit = reply.contains(QLatin1String("ON"));
        else
            TraceRadioLog(QStringLiteral("InterpretDx77 Split Length error!"));
    } else if (reply.startsWith(QLatin1String("AL3G"))) {
        // The flag set here decides how the two frequencies of a later "AL3H" reply are assigned.
        if (reply.size() == 13)
            m_isVFOA = reply.contains(QLatin1String("VFOA"));
        else
            TraceRadioLog(QStringLiteral("InterpretDx77 VFO Length error!"));
    } else if (reply.startsWith(QLatin1String("AL3H"))) {
        IsRadioTimeout(m_radioNr, false, false);
        // The fields below are cut at fixed positions, so another length would put digits into the
        // wrong field. The timeout call above is made even for a reply dropped here.
        if (reply.size() != 34) {
            TraceRadioLog(QStringLiteral("InterpretDx77 Stats Length error!"));
            return;
        }
        // Ten characters each in hertz, so "0014025000" becomes 14025 kHz before the offsets.
        const double f1 = VB::Val(reply.mid(13, 10)) / 1000 + Offsets();
        const double f2 = VB::Val(reply.mid(23, 10)) / 1000 + Offsets();
        // The first frequency is the VFO the radio receives on.
        const double a = m_isVFOA ? f1 : f2;
        // With B in use, a first frequency of 14030 and a second of 14025 give b = 14030 and a =
        // 14025.
        const double b = m_isVFOA ? f2 : f1;
        // The VFO in use is set first, and each frequency passes its own check, so one refused
        // value does not hold back the other.
        if (m_isVFOA) {
            if (CheckVFOAFreq(a)) SetVFOAFrequency(a);
            if (CheckVFOBFreq(b)) SetVFOBFrequency(b);
        } else {
            if (CheckVFOBFreq(b)) SetVFOBFrequency(b);
            if (CheckVFOAFreq(a)) SetVFOAFrequency(a);
        }
        // The reply carries a single mode. The type 2 object takes it only while A is in use and
        // type 3 only while B is; the frequencies above are taken by both.
        if ((m_interfaceType == 2 && !m_isVFOA) || (m_interfaceType == 3 && m_isVFOA)) return;
        static const char* const modes[] = {"LSB", "USB", "CW-R", "CW", "AM", "FM"};
        // Codes "00" to "05" index the table, so "03" is CW. Any other code matches nothing, which
        // keeps the mode and sends no ModeChange.
        const QString code = reply.mid(9, 2);
        const QString before = m_mode;
        for (int i = 0; i < 6; ++i)
            if (code == QStringLiteral("0%1").arg(i)) m_mode = QString::fromLatin1(modes[i]);
        if (m_mode != before) emit ModeChange();
    }
}
