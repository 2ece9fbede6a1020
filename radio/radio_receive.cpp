// The receiving half of radio control: the serial event of a radio's CAT port, the reply
// assemblers of every radio family, the dispatch of whole replies to the family's parser,
// and the checks all parsers share.
//
// A radio is outside input: whatever it sends, a buffer never grows beyond a few KiB (the
// oldest bytes go), and nothing waits on the user-interface thread: where a garbled stream
// must settle before the port is emptied, the emptying follows from a timer.

#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <QTimer>

#include "core/band_plan.h"
#include "core/error_handler.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/mode.h"
#include "station/station.h"
#include "core/status_trace.h"
#include "platform/comm_port.h"
#include "radio/frequency_manager.h"
#include "radio/radio_codes.h"
#include "radio/radio_command_manager.h"
#include "radio/radio_interface.h"
#include "radio/tovo_port.h"

namespace {

// Source name under which the receive path reports its errors; InterpretResponse reports under a
// name of its own.
const QString kReceiveSource = QStringLiteral("EntryWindow");

// The gap at 181 and 182 is deliberate: those two types have their own assembler and parser. The
// serial event, the dispatch and the tracking of frequency reads all ask this function, so a
// changed range moves a type in all three at once.
bool IsKenwoodText(int type) { return (type >= 100 && type <= 180) || (type >= 183 && type <= 199); }

// Whole length of a reply, code and closing ";" included: "FA00014025000;" is 2 + 11 + 1 = 14. An
// unknown code gives -1, which no real size equals, so RxCodedText drops that reply.
int KenwoodReplyLength(const QByteArray& code) {
    if (code == "IF") return 38;
    if (code == "FA" || code == "FB") return 14;
    if (code == "AG") return 7;
    if (code == "TB" || code == "SB" || code == "TR") return 4;
    if (code == "OM") return 5;
    return -1;
}

// The same table for four-letter codes: ZZFA is 4 + 11 digits + ";" = 16. Here too -1 means the
// reply is not passed on.
int FlexReplyLength(const QByteArray& code) {
    if (code == "ZZIF") return 41;
    if (code == "ZZFA" || code == "ZZFB") return 16;
    if (code == "ZZAG" || code == "ZZMG") return 8;
    if (code == "ZZME") return 7;
    if (code == "ZZDE" || code == "ZZMU" || code == "ZZSY" || code == "ZZRS" || code == "ZZSW") return 6;
    return -1;
}

// A plain char may be signed, so a byte of 144 could read as -112 and miss its comparison; the
// cast keeps it in 0 to 255. The caller must have checked that index i exists.
unsigned Byte(const QByteArray& bytes, qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); }

}  // namespace

// ================================================================ serial event

void RadioInterface::OnComm() {
    if (IsNoRadio()) return;
    try {
        OnCommBody();
    } catch (const Platform::CommPortError& e) {
        // A read error can come as an exception from a read as well as in the form of an event;
        // both ways end in ReportReadError, so they share one counter.
        if (e.Number() == Platform::comReadError) {
            ReportReadError();
            return;
        }
        CommonWithVemb::ErrorHandler(kReceiveSource, QStringLiteral("RadioInterface_OnComm"));
    } catch (...) {
        // Whatever a radio sends must not end the program, not even in a development run.
        CommonWithVemb::ErrorHandler(kReceiveSource, QStringLiteral("RadioInterface_OnComm"));
    }
}

// Sorts one serial event: read errors are counted, control-line changes go to the PTT logic, and
// received data goes to the assembler of the radio's type. The assembler takes bytes from the
// port, keeps an unfinished reply in m_rxBuffer and passes whole replies to InterpretResponse.
void RadioInterface::OnCommBody() {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line) return;
    const int event = line->CommEvent();
    if (event == Platform::comReadError) {
        ReportReadError();
        return;
    }
    // A change on CTS or DSR counts as PTT only on a port that serves PTT and is not a radio port;
    // on any other port the event ends here without effect.
    if (event == Platform::comEvCTS || event == Platform::comEvDSR) {
        if (!port->IsRadioPort() && port->IsPTTPort() && gStation) gStation->RaisePTTEvent();
        return;
    }
    if (event != Platform::comEvReceive) return;
    // A flush is under way: what arrives meanwhile is dropped with it.
    if (m_flushing) return;

    const int type = port->RadioType();
    // The assemblers with a tag of their own report every error of theirs under it.
    const auto tagged = [&](const char* tag, void (RadioInterface::*assembler)()) {
        // The exception stops here and does not reach OnComm, so the size check at the end of
        // OnCommBody still runs after a failed assembler. A port read error thrown inside such an
        // assembler is therefore reported under its tag and not counted by ReportReadError.
        try {
            (this->*assembler)();
        } catch (...) {
            CommonWithVemb::ErrorHandler(kReceiveSource, QString::fromLatin1(tag));
        }
    };
    if (IsKenwoodText(type)) {
        // The argument is the length of the reply code, and it also selects the length table: 2
        // for the Kenwood-style codes, 4 for the "ZZ" codes below.
        RxCodedText(2);
    } else if (type == 181 || type == 182) {
        tagged("RxK3Comm", &RadioInterface::RxK3Comm);
    } else if (type == 202 || type == 245 || type == 281 || type == 283 || type == 285 || type == 290) {
        tagged("RX Yaesu COM Port", &RadioInterface::RxYaesuComm);
    } else if (type == 610 || type == 611) {
        RxCodedText(4);
    } else if (type == 200) {
        RxFt100Comm();
    } else if (type == 204) {
        tagged("RxFt80cComm", &RadioInterface::RxFt80cComm);
    } else if (type == 205) {
        // The number handed to the binary assemblers is the exact reply length in bytes for that
        // model; these replies are recognised by their size alone.
        RxOneReadBinary(75);
    } else if (type == 210 || type == 235) {
        RxOneReadBinary(23);
    } else if (type == 230) {
        RxOneReadBinary(22);
    } else if (type == 240) {
        RxOneReadBinary(36);
    } else if (type == 220) {
        RxShortBinary(5);
    } else if (type == 225) {
        RxShortBinary(7);
    } else if (type == 233) {
        RxShortBinary(9);
    } else if (type == 280) {
        RxShortBinary(5);
    } else if (type == 250) {
        RxFT990Comm();
    } else if (type == 260 || type == 270 || type == 271) {
        RxFT1000Bin(type);
    } else if (type >= 300 && type <= 399) {
        RxIcomComm();
    } else if (type == 500 || type == 510) {
        RxTenTecComm();
    } else if (type == 520 || type == 525 || type == 540) {
        tagged("RxJupiter", &RadioInterface::RxJupiter);
    } else if (type == 600) {
        RxAlincoComm();
    }
    // Any other type has no assembler: its receive events are ignored.

    // What is left never grows beyond the cap: the oldest bytes go (whole bytes of a CI-V
    // buffer, two hex digits each).
    if (m_rxBuffer.size() > kReceiveBufferCap) {
        qsizetype drop = m_rxBuffer.size() - kReceiveBufferCap;
        // An odd excess is rounded up so that the cut takes whole digit pairs: 5 digits too many
        // remove 6. Cutting a pair in half would shift the remaining hex text by one digit.
        if (type >= 300 && type <= 399 && drop % 2) ++drop;
        m_rxBuffer.remove(0, drop);
    }
}

// Each error raises the counter and updates the status bar, while the log gets a line for the
// first ten only, so a port that keeps failing cannot fill it.
void RadioInterface::ReportReadError() {
    ++m_comReadErrorCount;
    TovoLoggerCommon::StatusBarMessage(
        QStringLiteral("**** 8020 error count = ") + QString::number(m_comReadErrorCount), true, false, 0);
    if (m_comReadErrorCount <= 10)
        CommonWithVemb::WriteErrorLog(
            QStringLiteral("COM port driver error detected: the serial port driver reported a read error; "
                           "first 10 lines shown - restart program to clear counter"));
}

// Without a port, or with a closed one, the result is empty, so an assembler simply appends
// nothing. How much one call returns depends on the line's InputLen setting.
QByteArray RadioInterface::ReadInput() {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    if (!line || !line->PortOpen()) return {};
    return line->Input();
}

// A missing or closed port counts as 0, which also ends the assemblers' "while something is
// waiting" loops.
int RadioInterface::PortInputCount() {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    return line && line->PortOpen() ? line->InBufferCount() : 0;
}

void RadioInterface::AppendReceived(const QByteArray& bytes) { m_rxBuffer += bytes; }

// Empties the port 200 ms from now. Until then m_flushing makes OnCommBody ignore receive events,
// so the rest of a garbled reply cannot start a new one. With readAll the line is switched to
// unlimited reads at once; a non-empty traceLead has the dropped bytes traced.
void RadioInterface::FlushPortLater(bool readAll, const QString& traceLead) {
    TovoPort* port = CatPort();
    Platform::CommPort* line = port ? port->CommPort() : nullptr;
    // This check has to come before m_flushing is set: without a line no timer would be started,
    // and nothing here would clear the flag again.
    if (!line) return;
    m_flushing = true;
    // The port object may be gone by the time the timer fires; the guarded pointer then reads as
    // null.
    QPointer<Platform::CommPort> guardedLine(line);
    // Remembered before the next line overwrites it with 0; the timer needs it to restore the
    // normal read length.
    const int readLength = line->InputLen();
    if (readAll) line->SetInputLen(0);
    QTimer::singleShot(200, this, [this, guardedLine, readAll, readLength, traceLead] {
        // Cleared before anything that can return early or throw; otherwise receiving would stay
        // switched off for good.
        m_flushing = false;
        if (!guardedLine) return;
        CommonWithVemb::GuardAlways(kReceiveSource, "RadioInterface_OnComm", [&] {
            // Without readAll the read length may have been changed during the wait, so the
            // current value is the one put back. With readAll the current value is the 0 set
            // above, and the saved one is used instead.
            const int keep = guardedLine->InputLen();
            guardedLine->SetInputLen(0);
            const QByteArray dropped = guardedLine->PortOpen() ? guardedLine->Input() : QByteArray();
            guardedLine->SetInputLen(readAll ? readLength : keep);
            if (!traceLead.isEmpty()) TraceRadioLog(traceLead + FormatString(QVariant(dropped)));
        });
    });
}

// ================================================================ assemblers

// Kenwood, Elecraft K2 and Flex: replies end in ";" and are known by their code and length.
void RadioInterface::RxCodedText(int codeLength) {
    AppendReceived(ReadInput());
    // Each round takes one reply up to and including its ";". What follows the last ";" stays in
    // the buffer and is completed by later receive events.
    for (qsizetype end; (end = m_rxBuffer.indexOf(';')) >= 0;) {
        const QByteArray candidate = m_rxBuffer.left(end + 1);
        m_rxBuffer.remove(0, end + 1);
        const QByteArray code = candidate.left(codeLength);
        const int length = codeLength == 2 ? KenwoodReplyLength(code) : FlexReplyLength(code);
        // The length check catches replies that lost or gained characters: "FA0001402500;" has 13
        // characters where 14 are due and is dropped. It is already out of the buffer, so the next
        // reply starts clean.
        if (length == candidate.size()) InterpretResponse(candidate);
    }
}

void RadioInterface::RxYaesuComm() {
    AppendReceived(ReadInput());
    // p is the number of characters up to and including the first ";", and 0 when there is none,
    // since indexOf then gives -1. "IF...;" therefore enters the loop only from four characters
    // on.
    qsizetype p = m_rxBuffer.indexOf(';') + 1;
    while (p > 3) {
        const QByteArray candidate = m_rxBuffer.left(p);
        m_rxBuffer.remove(0, p);
        const QByteArray code = candidate.left(2);
        // Only these five codes reach the parser; any other reply has been removed from the buffer
        // and is forgotten.
        if (code == "IF" || code == "FR" || code == "FT" || code == "OI" || code == "VS") InterpretResponse(candidate);
        p = m_rxBuffer.indexOf(';') + 1;
    }
    // Too short to be a reply ("?;"): dropped; the rest waits for the next receive event.
    if (p >= 1 && p <= 3) m_rxBuffer.remove(0, p);
}

// Cuts the stream at each ";" and hands on every piece without checking code or length, so the
// parser has to judge the reply itself. An unfinished piece stays in the buffer.
void RadioInterface::RxK3Comm() {
    if (PortInputCount() > 0) AppendReceived(ReadInput());
    if (m_rxBuffer.size() < 2) return;
    for (qsizetype end; (end = m_rxBuffer.indexOf(';')) >= 0;) {
        const QByteArray reply = m_rxBuffer.left(end + 1);
        m_rxBuffer.remove(0, end + 1);
        InterpretResponse(reply);
    }
}

// Replies are cut purely by count, 40 bytes each, with no marker to check: 85 buffered bytes give
// two replies and leave 5 for the next event. The "UBound" in the trace is the last index, so 40
// bytes show as 39.
void RadioInterface::RxFt100Comm() {
    if (PortInputCount() > 0) {
        AppendReceived(ReadInput());
        TraceRadioLog(QStringLiteral("RxFt100Comm, UBound arr = ") + QString::number(m_rxBuffer.size() - 1) +
                      QStringLiteral(" Data = ") + FormatString(QVariant(m_rxBuffer)));
    }
    // Only decides whether the trace line for a second or later reply is written; the replies are
    // handled by a loop, not by recursion.
    bool again = false;
    while (m_rxBuffer.size() >= 40) {
        if (again) TraceRadioLog(QStringLiteral("Recursive call to RxFt100Comm()"));
        const QByteArray reply = m_rxBuffer.left(40);
        TraceRadioLog(QStringLiteral("calling InterpretResponse Ubound = ") + QString::number(m_rxBuffer.size() - 1) +
                      QStringLiteral(" - ") + FormatString(QVariant(reply)));
        m_rxBuffer.remove(0, 40);
        InterpretResponse(reply);
        TraceRadioLog(QStringLiteral("return from InterpretResponse Ubound = ") + QString::number(m_rxBuffer.size() - 1));
        again = true;
    }
}

// Waits for a block of 344 bytes, checks that it starts at the right byte, passes its first 31
// bytes to the parser and drops the other 313. Bytes beyond the block stay for the next one.
void RadioInterface::RxFt80cComm() {
    const QByteArray input = ReadInput();
    if (input.isEmpty()) return;
    AppendReceived(input);
    constexpr int kBlock = 344;
    bool again = false;
    while (m_rxBuffer.size() >= kBlock) {
        if (again) TraceRadioLog(QStringLiteral("Recursive call to RxFt80cComm()"));
        const QByteArray& b = m_rxBuffer;
        // The block has no start marker, so its position is judged by content: bytes 0 and 7 must
        // match, as must 13 and 24, byte 1 must be 0 with byte 8 or 16 equal to it, and 9 to 12
        // and 17 to 20 must each hold something other than 0. A shifted block is unlikely to meet
        // all of these.
        const bool aligned = (b[17] || b[18] || b[19] || b[20]) && b[1] == 0 && b[0] == b[7] && b[13] == b[24] &&
                             (b[1] == b[8] || b[1] == b[16]) && (b[9] || b[10] || b[11] || b[12]);
        // Taken now because b refers to m_rxBuffer itself, which is cleared or shortened further
        // down.
        const QString last = QString::number(b.size() - 1);
        if (!aligned) {
            TraceRadioLog(QStringLiteral("data not aligned, Len = ") + last + QStringLiteral(" - ") +
                          FormatString(QVariant(m_rxBuffer)));
            // Nothing in the data tells how far it is shifted, so everything is discarded and
            // assembly begins again with the next bytes. The status message is blanked after 400
            // ms.
            m_rxBuffer.clear();
            TovoLoggerCommon::StatusBarMessage(QStringLiteral("Radio Data Error"), false, false, 0);
            QTimer::singleShot(400, this, [] { TovoLoggerCommon::StatusBarMessage(QString(), false, false, 0); });
            return;
        }
        TraceRadioLog(QStringLiteral("radio data, Len = ") + last + QStringLiteral(" - ") +
                      FormatString(QVariant(m_rxBuffer)));
        const QByteArray reply = m_rxBuffer.left(31);
        m_rxBuffer.remove(0, kBlock);
        InterpretResponse(reply);
        IsRadioTimeout(m_radioNr, false, false);
        if (!m_rxBuffer.isEmpty())
            TraceRadioLog(QStringLiteral("Excess length in RxFt80cComm() Len = ") + QString::number(m_rxBuffer.size() - 1) +
                          QStringLiteral(" - ") + FormatString(QVariant(m_rxBuffer)));
        again = true;
    }
}

// Models whose receive threshold makes the port wait for a whole reply: one read is one reply.
void RadioInterface::RxOneReadBinary(int length) {
    const int type = RadioType();
    const QByteArray input = ReadInput();
    // For 205 and 240 the timeout call follows any read, even one of the wrong length; for the
    // other models it is made only when a full reply came in.
    const bool anyRead = type == 205 || type == 240;
    if (anyRead) IsRadioTimeout(m_radioNr, false, false);
    if (input.size() == length) {
        if (!anyRead) IsRadioTimeout(m_radioNr, false, false);
        InterpretResponse(input);
        return;
    }
    // A read of the wrong length cannot be completed by the next one, so it is given up and the
    // port is emptied after a pause. Types 205 and 240 do this with unlimited reads and no trace;
    // the others keep their read length and trace what was dropped.
    m_rxBuffer.clear();
    if (anyRead)
        FlushPortLater(true, QString());
    else
        FlushPortLater(false, QStringLiteral("RxFT890Bin clearing out Comm buffer, contents = "));
}

// Collects bytes until exactly the given length is there. With length 5, reads of 3 and 2 bytes
// make a reply; reads of 3 and 4 make 7, and all of it is dropped, because nothing in the data
// shows where a reply begins.
void RadioInterface::RxShortBinary(int length) {
    const int type = RadioType();
    // For these two types the flag marks that a fresh reply is due: what is left of an earlier one
    // is thrown away before the first new bytes are added. The flag works once and is cleared
    // here, so later parts of the same reply are kept.
    if ((type == 233 || type == 280) && m_isNewReplyExpected) {
        m_rxBuffer.clear();
        m_isNewReplyExpected = false;
    }
    AppendReceived(ReadInput());
    if (m_rxBuffer.size() == length) {
        const QByteArray reply = m_rxBuffer;
        m_rxBuffer.clear();
        InterpretResponse(reply);
        IsRadioTimeout(m_radioNr, false, false);
    } else if (m_rxBuffer.size() > length) {
        m_rxBuffer.clear();
    }
}

void RadioInterface::RxFT990Comm() {
    // The port hands over one character per read and raises one receive event per arrival:
    // every character that arrived is taken here, one at a time, so the follow-up poll still
    // goes at exactly 32.
    do {
        const QByteArray input = ReadInput();
        if (input.isEmpty()) break;
        AppendReceived(input);
        // The comparison must be with exactly 32: a later count would send the poll again for each
        // further character of the same reply.
        if (m_rxBuffer.size() == 32) Output(RadioCodes::Codes(m_radioNr).PollFollowUpCode);
        if (m_rxBuffer.size() > 36) {
            // The names count from 1, the index from 0: c36 is the 36th byte, at index 35. A
            // 37-byte reply has to end in 9 and 144.
            const unsigned c36 = Byte(m_rxBuffer, 35);
            const unsigned c37 = Byte(m_rxBuffer, 36);
            const QByteArray reply = m_rxBuffer;
            m_rxBuffer.clear();
            if (reply.size() > 37 || (c36 == 9 && c37 == 144)) {
                InterpretResponse(reply);
            } else {
                LogCharCodes(QStringLiteral("Trailing Chars ") + QString::number(c36) + QStringLiteral(" - ") +
                             QString::number(c37));
                TovoPort* port = CatPort();
                if (Platform::CommPort* line = port ? port->CommPort() : nullptr) {
                    // With the wrong ending the port is closed and reopened and the loop is left.
                    // The buffer is already empty, so the count towards 32 and 37 starts again
                    // from the next character.
                    line->SetPortOpen(false);
                    line->SetPortOpen(true);
                }
                break;
            }
        }
    } while (PortInputCount() > 0);
    IsRadioTimeout(m_radioNr, false, false);
}

void RadioInterface::RxFT1000Bin(int type) {
    const QByteArray input = ReadInput();
    if (input.isEmpty()) return;
    AppendReceived(input);
    // The last two of the 37 bytes identify a properly placed reply: 16 and 0 for type 260, 3 and
    // 147 for types 270 and 271.
    const unsigned want35 = type == 260 ? 16 : 3;
    const unsigned want36 = type == 260 ? 0 : 147;
    for (bool first = true; first || m_rxBuffer.size() > 37; first = false) {
        if (m_rxBuffer.size() < 37) return;
        // The ending is checked before anything is passed on. If it is wrong the position in the
        // stream is lost, so the buffer is dropped and the port emptied later, without a trace.
        if (Byte(m_rxBuffer, 35) != want35 || Byte(m_rxBuffer, 36) != want36) {
            m_rxBuffer.clear();
            FlushPortLater(false, QString());
            return;
        }
        IsRadioTimeout(m_radioNr, false, false);
        // Copied before the cut, so bytes that follow the first 37 are still in what the parser
        // receives.
        const QByteArray reply = m_rxBuffer;
        m_rxBuffer.remove(0, 37);
        InterpretResponse(reply);
    }
}

// Turns the CI-V bytes into hex text and cuts it into frames, from "FEFE" to "FD". Reading and
// cutting alternate until the port has nothing waiting, so bytes that arrive while a frame is
// being interpreted are handled in the same call.
void RadioInterface::RxIcomComm() {
    static const char* const kHexDigits = "0123456789ABCDEF";
    for (;;) {
        // Byte by byte, until a frame end once a frame can be whole.
        while (PortInputCount() > 0) {
            const QByteArray bytes = ReadInput();
            if (bytes.isEmpty()) break;
            bool frameEnd = false;
            for (char c : bytes) {
                const unsigned b = static_cast<unsigned char>(c);
                if (b == 0xFC) {
                    // A collision on the bus: the command in flight has to go again.
                    m_rxBuffer.clear();
                    // The second VFO's interface, type 3, leaves this to the others.
                    if (m_interfaceType != 3 && m_cmdManager) m_cmdManager->GotBadResponse();
                    continue;
                }
                // High half first: the byte 0xA5 is stored as "A5". Sizes in this buffer are
                // therefore twice the number of bytes.
                m_rxBuffer += kHexDigits[b >> 4];
                m_rxBuffer += kHexDigits[b & 0xF];
                // More than 11 digits means at least 6 bytes, the size of the shortest complete
                // frame: two FE, two addresses, a command and FD.
                frameEnd = b == 0xFD && m_rxBuffer.size() > 11;
            }
            if (frameEnd) break;
        }
        for (;;) {
            const qsizetype start = m_rxBuffer.indexOf("FEFE");
            if (start < 0) break;
            // Whatever stands before the preamble is the tail of something broken and is cut off.
            // With no preamble in sight the text is left as it is, since "FEFE" may have arrived
            // only in part.
            m_rxBuffer.remove(0, start);
            // The search begins behind the four digits of the preamble. Without an end the frame
            // stays at the front of the buffer until more arrives.
            const qsizetype end = m_rxBuffer.indexOf("FD", 4);
            if (end < 0) break;
            const QByteArray frame = m_rxBuffer.left(end + 2);
            m_rxBuffer.remove(0, end + 2);
            if (frame.size() > 11) InterpretResponse(frame);
        }
        if (PortInputCount() == 0) return;
    }
}

// Replies end in a carriage return, which is removed from the buffer but not handed to the parser,
// unlike the ";" of the text radios.
void RadioInterface::RxTenTecComm() {
    AppendReceived(ReadInput());
    for (qsizetype cr; !m_rxBuffer.isEmpty() && (cr = m_rxBuffer.indexOf('\r')) >= 0;) {
        const QByteArray reply = m_rxBuffer.left(cr);
        m_rxBuffer.remove(0, cr + 1);
        InterpretResponse(reply);
    }
}

void RadioInterface::RxJupiter() {
    if (PortInputCount() > 0) AppendReceived(ReadInput());
    while (m_rxBuffer.size() >= 2) {
        // The frequency replies carry four binary bytes that may hold a 13 of their own.
        const char first = m_rxBuffer.at(0);
        // For "A" and "B" the letter is at index 0 and the binary bytes at 1 to 4, so the closing
        // carriage return can come at index 5 at the earliest. Other replies are searched from the
        // start.
        const qsizetype cr = m_rxBuffer.indexOf('\r', first == 'A' || first == 'B' ? 5 : 0);
        if (cr < 0) return;
        // The parser gets the buffer as it was before the cut: the reply, its carriage return and
        // anything that came after it.
        const QByteArray reply = m_rxBuffer;
        m_rxBuffer.remove(0, cr + 1);
        InterpretResponse(reply);
        IsRadioTimeout(m_radioNr, false, false);
    }
}

void RadioInterface::RxAlincoComm() {
    AppendReceived(ReadInput());
    for (;;) {
        const qsizetype before = m_rxBuffer.size();
        // Characters ahead of the first "AL" belong to no reply and are cut off; with "AL" already
        // in front, or absent, nothing is removed.
        if (const qsizetype al = m_rxBuffer.indexOf("AL"); al > 0) m_rxBuffer.remove(0, al);
        const QByteArray head = m_rxBuffer.left(4);
        // Data replies are known by their first four characters and have fixed lengths; 0 means
        // the buffer does not start with one of them.
        const int length = head == "AL3I" ? 11 : head == "AL3G" ? 13 : head == "AL3H" ? 34 : 0;
        if (length > 0 && m_rxBuffer.size() >= length) {
            const QByteArray reply = m_rxBuffer.left(length);
            m_rxBuffer.remove(0, length);
            InterpretResponse(reply);
        }
        if (m_rxBuffer.startsWith("AL")) {
            // An acknowledgement and its line end, or a refusal and the character after it.
            if (const qsizetype ok = m_rxBuffer.indexOf("OK"); ok >= 0 && m_rxBuffer.size() >= ok + 4)
                m_rxBuffer.remove(0, ok + 3);
            // "FAIL" has four letters, and the fifth place is the character after it. That one may
            // not have arrived yet, so the cut is limited to what the buffer holds.
            if (const qsizetype fail = m_rxBuffer.indexOf("FAIL"); fail >= 0)
                m_rxBuffer.remove(0, std::min(m_rxBuffer.size(), fail + 5));
        }
        // Text that never forms a reply is thrown away here, long before the general cap would
        // shorten it.
        if (m_rxBuffer.size() > 250) m_rxBuffer.clear();
        if (!(m_rxBuffer.contains("AL") && m_rxBuffer.contains("OK"))) return;
        // Another round only while the last one consumed something.
        if (m_rxBuffer.size() == before) return;
    }
}

// ================================================================ dispatch

void RadioInterface::InterpretResponse(const QByteArray& reply) {
    // Sent before parsing, so listeners also get replies that the parser then fails on.
    emit ReplyFramed(reply);
    // A reply that cannot be read is dropped with a report; the radio's next answer follows.
    CommonWithVemb::GuardAlways(QStringLiteral("RadioInterface"), "RadioInterface_InterpretResponse",
                                [&] { InterpretResponseBody(reply); });
}

void RadioInterface::InterpretResponseBody(const QByteArray& reply) {
    const int type = RadioType();
    // The second VFO reads the replies its first VFO asked for: that one has judged them.
    if (m_interfaceType != 3) m_staleReply = IsStaleFrequencyReply(reply);
    // Text parsers get a Latin-1 string, which maps each byte to one character and so keeps
    // lengths and positions; the binary families and the K3 parser get the bytes themselves. The
    // type ranges must agree with those in OnCommBody, or a reply would reach the wrong parser.
    if (IsKenwoodText(type))
        InterpretKenwoodResponse(QString::fromLatin1(reply));
    else if (type == 181 || type == 182)
        InterpretK3Response(reply);
    else if (type == 610 || type == 611)
        InterpretFlexResponse(QString::fromLatin1(reply));
    else if (type >= 300 && type <= 399)
        InterpretIcomResponse(QString::fromLatin1(reply));
    else if (type >= 200 && type <= 299)
        InterpretYaesuResponse(reply);
    else if (type == 500)
        InterpretOrionResponse(QString::fromLatin1(reply));
    else if (type == 510)
        InterpretEagleResponse(QString::fromLatin1(reply));
    else if (type == 520 || type == 525)
        InterpretJupiterResponse(reply);
    else if (type == 540)
        InterpretArgonautResponse(reply);
    else if (type == 600)
        InterpretDx77(QString::fromLatin1(reply));

    // Runs after the parser, so the frequency passed on is the one this reply may just have
    // changed. Type 2 reports VFO A, type 3 VFO B, and type 1 reports only while VFO A is in use.
    if (m_freqMgr) {
        const QString mode = gMode ? gMode->ContactMode(m_radioNr, -1) : Mode();
        if ((m_interfaceType == 1 && m_isVFOA) || m_interfaceType == 2)
            m_freqMgr->AddReplace(mode, m_vfoA, QString());
        else if (m_interfaceType == 3)
            m_freqMgr->AddReplace(mode, m_vfoB, QString());
    }
    if (m_interfaceType == 2 && gStation) {
        const auto second = gStation->rightradio();
        // The comparison with this prevents an interface from passing the reply to itself without
        // end.
        if (second && second.get() != this) {
            // Has to be set before the call: an interface of type 3 does not judge staleness
            // itself. Judging twice would also take two entries from the list for a single reply.
            second->m_staleReply = m_staleReply;
            second->InterpretResponse(reply);
        }
    }
    if (!IsIcom()) InitiateInterrupt();
}

// ================================================================ shared checks

namespace {

// The frequency reads and sets of the Kenwood-style text radios: "FA;" reads VFO A,
// "FA00014025000;" sets it; the same for "FB". 0 VFO A, 1 VFO B, -1 neither.
int FrequencyVfo(const QByteArray& command) {
    if (command.size() < 2 || command[0] != 'F' || (command[1] != 'A' && command[1] != 'B')) return -1;
    return command[1] == 'A' ? 0 : 1;
}

// For other types nothing is noted and no reply is called stale, so both functions below must use
// this same test.
bool TracksFrequencyReads(int type) { return IsKenwoodText(type) || type == 181 || type == 182; }

// At most this many reads wait for their replies: a radio that stops answering leaves no
// growing list, and after a lost reply the list is right again within this many polls.
constexpr size_t kFrequencyReadsKept = 16;

}  // namespace

// Records, for each frequency read, how many frequency sets had been written before it. Example:
// with 4 sets written, "FA;" stores 4; a following "FA00014025000;" raises the count to 5, and the
// reply to that read is then known to be older than the set. Commands must be noted in the order
// they are sent.
void RadioInterface::NoteFrequencyCommands(const RadioCodes::CatCode& command) {
    if (!TracksFrequencyReads(RadioType()) || command.IsList()) return;
    const QByteArray text = command.ToText().toLatin1();
    // Splitting removes the ";", so a read is exactly two characters long and anything longer is a
    // set. The empty piece after the last ";" is skipped as neither VFO.
    for (const QByteArray& one : text.split(';')) {
        const int vfo = FrequencyVfo(one);
        if (vfo < 0) continue;
        if (one.size() == 2) {
            auto& reads = m_frequencyReads[vfo];
            reads.push_back(m_frequencyCommandsWritten);
            while (reads.size() > kFrequencyReadsKept) reads.pop_front();
        } else {
            // One counter serves both VFOs, so setting one of them also makes the outstanding
            // reads of the other stale.
            ++m_frequencyCommandsWritten;
        }
    }
}

// Matches a frequency reply with the oldest noted read of its VFO and tells whether a set was
// written after that read. Each call takes an entry from the list, so it must run once per reply.
bool RadioInterface::IsStaleFrequencyReply(const QByteArray& reply) {
    if (!TracksFrequencyReads(RadioType())) return false;
    const int vfo = FrequencyVfo(reply);
    if (vfo < 0 || reply.size() < 3) return false;
    auto& reads = m_frequencyReads[vfo];
    // A report nobody asked for (the radio's own, after a knob turn) is the newest there is.
    if (reads.empty()) return false;
    // Replies come in the order of the reads, so the front entry belongs to this one. It holds the
    // number of sets written when the read was noted.
    const qint64 writtenAfter = reads.front();
    reads.pop_front();
    return writtenAfter < m_frequencyCommandsWritten;
}

// Tells whether a reading can be believed. A jump to another band is refused once but remembered,
// so the next reading there is accepted: after 14025, a first 7010 gives false and a second gives
// true. Readings below 100 kHz are refused and not remembered.
bool RadioInterface::CheckVFOAFreq(double kHz) {
    if (kHz < 100) return false;
    if (kHz == m_lastVFOAReading) return true;
    const bool sameBand = float(TovoLoggerCommon::BandFromFreq(m_lastVFOAReading)) ==
                          float(TovoLoggerCommon::BandFromFreq(kHz));
    m_lastVFOAReading = kHz;
    return sameBand;
}

bool RadioInterface::CheckVFOBFreq(double kHz) {
    if (kHz < 100) return false;
    // 0 means no reading yet: the first one is taken as its own predecessor and accepted at once.
    if (m_lastVFOBReading == 0) m_lastVFOBReading = kHz;
    if (kHz == m_lastVFOBReading) return true;
    const bool sameBand = float(TovoLoggerCommon::BandFromFreq(m_lastVFOBReading)) ==
                          float(TovoLoggerCommon::BandFromFreq(kHz));
    m_lastVFOBReading = kHz;
    return sameBand;
}

// Asking uses the mark up: the first call after it was set returns true and clears it, the next
// returns false. Call it once per swap, not as a repeatable test.
bool RadioInterface::IsIgnoringSwap() {
    if (m_ignoreSwapsUntil == 0) return false;
    m_ignoreSwapsUntil = 0;
    return true;
}

// Brings the active radio in line with the VFO the set has selected: VFO A belongs to the left
// radio, VFO B to the right. Nothing happens when they already agree, during split, or in the SO2R
// and SO1V modes.
void RadioInterface::FollowRadioVFO() {
    if (gSO2R || gSO1V || !gStation || m_isSplit) return;
    const auto active = gStation->ActiveRadio();
    if (!active) return;
    if ((m_isVFOA && active == gStation->rightradio()) || (!m_isVFOA && active == gStation->leftradio()))
        gStation->SwapRadiosWithoutSettingFrequency();
}

// Writes each character as its decimal code, so characters that cannot be printed show up in the
// log too: "AB" becomes "65 66 ".
void RadioInterface::LogCharCodes(const QString& text) {
    QString line;
    for (QChar c : text) line += QString::number(c.unicode()) + QLatin1Char(' ');
    CommonWithVemb::WriteErrorLog(line);
}
