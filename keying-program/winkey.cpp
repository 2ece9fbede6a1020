/*
 * Drives a serial keyer with short byte commands and acts on the bytes it sends back. Set-up has
 * two halves: init opens the port and asks for the revision, and HandleData runs init2 when the
 * answer comes. For sending, sendCW feeds text from the shared block until about 30 buffer
 * positions are used and keeps the rest in m_leftover, which HandleStatus feeds on as the keyer
 * reports room. Echoed characters tell when the call has gone out, and CallChanged can still alter
 * a call already handed over. The keying object must be set before any set-up or sending.
 */
#include "keying-program/winkey.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>

#include "keying-program/cw_int.h"
#include "keying-program/keylink_main.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"

namespace Keylink {

namespace {

// One function shared by all Winkey objects; while it is empty, Pause really waits.
std::function<void(int)>& PauseFunction() {
    static std::function<void(int)> f;
    return f;
}

// Only the low 8 bits of each value are kept, so an out-of-range value wraps instead of being
// refused: 300 is sent as 44 and -1 as 255.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v & 0xFF));
    return b;
}

}  // namespace

Winkey::Winkey(KeylinkMain* main, QObject* parent) : QObject(parent), m_main(main) {}

void Winkey::SetPauseFunction(std::function<void(int)> pause) { PauseFunction() = std::move(pause); }

// The event loop keeps running during the wait, so timers, serial input and logger requests can
// run in the middle of the caller. State read before a Pause may have changed after it. Pause(0)
// returns at once.
void Winkey::Pause(int ms) {
    if (PauseFunction()) {
        PauseFunction()(ms);
        return;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
}

// PortOpen is asked, not KeyingPort::IsOpen, which would also accept a port that is only lent for
// flipping its modem lines.
bool Winkey::IsPortOpen() const { return m_commPort && m_commPort->PortOpen(); }

// On a closed port the bytes are dropped without a log entry, so the setters may be called before
// init or after term.
void Winkey::Write(const QByteArray& bytes, const char* what) {
    if (!IsPortOpen()) return;
    try {
        m_commPort->Output(bytes);
    } catch (const Platform::CommPortError& e) {
        // A background program: the failure goes to the error log, not a message box.
        CW::LogError(QStringLiteral("%1: Error - %2 - %3").arg(what).arg(e.Number()).arg(e.Description()));
    }
}

void Winkey::PutInt(int value) { Write(Bytes({value}), "Winkey.PutInt"); }
// Latin-1 gives one byte per character, which the position counting in sendCW relies on.
void Winkey::PutChar(const QString& text) { Write(text.toLatin1(), "Winkey.PutChar"); }

// The port is closed and its lines dropped before the number and settings change. A failed open is
// only logged: m_commPort stays set but closed, and later writes are dropped.
void Winkey::OpenPort(int portNumber, int pauseBefore, int pauseAfter) {
    IsSendingCall = false;
    m_commPort = m_main->CommPortFor(portNumber);
    m_commPort->SetDTREnable(false);
    m_commPort->SetRTSEnable(false);
    if (m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
    m_commPort->SetCommPort(portNumber);
    Pause(pauseBefore);
    m_commPort->SetSettings("1200,N,8,1");
    m_commPort->SetInputLen(0);
    m_commPort->SetRThreshold(1);
    m_commPort->SetInputMode(Platform::comInputModeBinary);
    m_commPort->SetDTREnable(true);
    if (!m_commPort->PortOpen()) {
        // Noted before the attempt, so it names the last port tried even when opening fails.
        gLastInitPort = portNumber;
        try {
            m_commPort->SetPortOpen(true);
        } catch (const Platform::CommPortError& e) {
            CW::LogError(QStringLiteral("Winkey.init: Error - %1 - %2").arg(e.Number()).arg(e.Description()));
        }
    }
    Pause(pauseAfter);
}

// Returns without waiting for the keyer's answer. The flag is set and the detection timer started
// before the request is written, so both are ready when the revision byte arrives and HandleData
// goes on with init2.
void Winkey::init(int portNumber, bool closeFirst) {
    IsSendingCall = false;
    m_commPort = m_main->CommPortFor(portNumber);
    if (closeFirst) {
        if (m_commPort->PortOpen()) m_commPort->SetPortOpen(false);
        Pause(1000);
    }
    OpenPort(portNumber, 600, 0);
    for (int i = 0; i < 4; ++i) PutInt(0x13);
    Pause(1000);
    gRevision = 0;
    m_revisionExpected = true;
    m_main->WinkeyInit.start();
    Write(Bytes({0x00, 0x02}), "Winkey.PutInt");
}

// Unlike init, this sets the keyer up at once, using the gRevision already known. The request
// still draws on m_revisionExpected, so a revision byte that follows makes HandleData run init2 as
// well.
void Winkey::reinit(int portNumber) {
    OpenPort(portNumber, 500, 500);
    for (int i = 0; i < 4; ++i) PutInt(0x13);
    m_revisionExpected = true;
    Write(Bytes({0x00, 0x02}), "Winkey.PutInt");
    SetMode(0);
    MinSpeed = 10;
    SpeedRange = 45;
    SetPaddleSpeed(10, 45);
    EchoStr.clear();
    SetSidetone();
    m_cw->SetRadioNr(1);
    SetPinConfig();
    SetLeadTail();
    SetCharExtension();
    SetkeyComp();
    SetWeight();
    SetWPM(m_cw->wpm());
    GetPot();
    m_main->KeepAlive.start();
}

// Runs inside HandleData and takes about 1.75 s: seven pauses of 250 ms between the commands.
// SetRadioNr comes before SetPinConfig, which reads the radio number.
void Winkey::init2() {
    Rev = gRevision;
    m_cw->RaiseWinkeyVersionEvent(gRevision);
    Pause(250);
    SetMode(0);
    Pause(250);
    MinSpeed = 10;
    SpeedRange = 45;
    SetPaddleSpeed(10, 45);
    Pause(250);
    EchoStr.clear();
    Pause(250);
    SetSidetone();
    Pause(250);
    m_cw->SetRadioNr(1);
    SetPinConfig();
    Pause(250);
    SetLeadTail();
    Pause(250);
    SetCharExtension();
    SetkeyComp();
    SetWeight();
    GetPot();
    m_main->KeepAlive.start();
    m_paddleActive = false;
}

// Starts from 8 + 4 + 2 and takes off what isn't wanted. With autospace off, paddles not reversed,
// spacing 7, keying mode 0 and extra 0 the result is 14 - 2 - 8 = 4. The keying mode is added
// unshifted, so it must already have its final place value.
void Winkey::SetMode(int extra) {
    int mode = 14;
    if (!m_cw->IsWinkeyAutospace()) mode -= 2;
    if (!ReversePaddles) mode -= 8;
    if (m_cw->ContestWordSpacing() != 7) mode += 1;
    mode += m_cw->WinkeyKeyingMode() + extra;
    Write(Bytes({0x0E, mode}), "Winkey.PutInt");
}

void Winkey::SetWeight() {
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point and would otherwise go
    // out as 28.
    Write(Bytes({0x03, static_cast<int>(std::lround(m_cw->weight() * 100))}), "Winkey.PutInt");
}

void Winkey::GetPot() { PutInt(0x07); }

void Winkey::LoadDefaults() {
    Write(Bytes({0x0F, 0, 20, m_cw->WinkeyToneFreq().toInt(), 50, 0, 0, 16, 32, 0, 0, 18, 50, 50, 0, 127}),
          "Winkey.PutInt");
}

void Winkey::SetLeadTail() { Write(Bytes({0x04, LeadTime, TailTime}), "Winkey.PutInt"); }
void Winkey::SetCharExtension() { Write(Bytes({0x10, CharExtension}), "Winkey.PutInt"); }
void Winkey::SetkeyComp() { Write(Bytes({0x11, KeyComp}), "Winkey.PutInt"); }

// Sends the range but doesn't store it. Callers set MinSpeed to the same value, because HandleData
// adds it to each pot reading.
void Winkey::SetPaddleSpeed(int minSpeed, int range) {
    Write(Bytes({0x05, minSpeed, range, m_cw->IsWinkeyTwoLeadPot() ? 127 : 255}), "Winkey.PutInt");
}

// Sends the same bytes as HostClose, but also closes the port; HostClose leaves it open.
void Winkey::term() {
    if (!IsPortOpen()) return;
    Write(Bytes({0x00, 0x03}), "Winkey.PutInt");
    m_commPort->SetPortOpen(false);
}

void Winkey::SetBufWPM(int speed) {
    if (speed > 0) Write(Bytes({0x1C, speed}), "Winkey.PutInt");
}

void Winkey::SetWPM(int speed) {
    if (speed > 0) Write(Bytes({0x02, speed}), "Winkey.PutInt");
}

void Winkey::HostClose() { Write(Bytes({0x00, 0x03}), "Winkey.PutInt"); }
void Winkey::CancelWPM() { PutInt(0x1E); }
void Winkey::Tune() { Write(Bytes({0x0B, 0x01}), "Winkey.PutInt"); }
void Winkey::SendKeepAlive() { PutInt(0x13); }

void Winkey::SetSidetone() {
    // The top bit carries the paddle-only choice: tone 5 becomes 133.
    const int code = m_cw->WinkeyToneFreq().toInt() + (m_cw->IsWinkeyPaddelOnlySidetone() ? 128 : 0);
    Write(Bytes({0x01, code}), "Winkey.PutInt");
}

void Winkey::StoppedSending() {
    CallBeingSent.clear();
    EchoStr.clear();
    Write(Bytes({0x16, 0x00}), "Winkey.PutInt");
    SetWPM(m_manualSpeed);
    m_cw->StoppedSending();
}

// Emptying m_leftover matters as much as the command: otherwise HandleStatus would feed the rest
// of the stopped message.
void Winkey::StopSending() {
    CallBeingSent.clear();
    EchoStr.clear();
    m_leftover.clear();
    PutInt(0x0A);
    Pause(50);
}

void Winkey::ClearBuf() {
    CallBeingSent.clear();
    EchoStr.clear();
    m_leftover.clear();
    PutInt(0x0A);
}

// The low four bits choose the pins and the hang time sits above them. At revision 23 with pin 5
// function 0, sidetone on, no second output and HangTime 1, the base is 1 + 2 + 4 = 7 and the byte
// 7 + 16 = 23. A HangTime above 15 no longer fits.
void Winkey::SetPinConfig() {
    const bool radio2Output = m_cw->IsWinkeyUse2ndOutput() && m_cw->RadioNr() == 2;
    int base = 0;
    if (gRevision >= 20) {
        if (gRevision == 24) {
            base = 7;
            m_pttPin = true;
        } else {
            if (m_cw->WinkeyPin5Func().toInt() < 3) {
                base += 1;
                m_pttPin = true;
            }
            if (m_cw->IsWinkeySidetone()) base += 2;
            base += 4;
            if (radio2Output) base += 4;
        }
    } else {
        const QString f = m_cw->WinkeyPin5Func();
        if (f == "0") {
            base = 5;
            m_pttPin = true;
        } else if (f == "1") {
            base = 6;
        } else if (f == "2") {
            base = m_cw->RadioNr() == 2 ? 8 : 4;
        } else if (f == "3") {
            base = 4;
        }
    }
    const int pin = base + HangTime * 16;
    Write(Bytes({0x09, pin}), "Winkey.PutInt");
    m_configuredPin = m_currentPin = pin;
}

// Switching the PTT pin off changes m_currentPin but not m_configuredPin; the next initial sendCW
// sees the difference and restores the set-up. In the example of SetPinConfig the byte goes from
// 23 to 22.
void Winkey::SetBufPTT(bool on, bool disablePttPin) {
    if (disablePttPin && m_pttPin) {
        m_pttPin = false;
        int base = 4;
        if (gRevision >= 20) {
            base = (m_cw->IsWinkeySidetone() ? 2 : 0) + 4 +
                   (m_cw->IsWinkeyUse2ndOutput() && m_cw->RadioNr() == 2 ? 4 : 0);
        }
        m_currentPin = base + HangTime * 16;
        Write(Bytes({0x09, m_currentPin}), "Winkey.PutInt");
    }
    Write(Bytes({0x18, on ? 1 : 0}), "Winkey.PutInt");
}

void Winkey::SetPinAndBufWPM(int speed) {
    if (speed <= 0 || !IsPortOpen()) return;
    SetPinConfig();
    SetBufWPM(speed);
}

// With initial set, a new message starts from a cleared buffer, or is put off until HandleStatus
// sees the paddle released. Without it, a further piece of the same message is added and
// m_bufSpeed carries on.
void Winkey::sendCW(const QString& initialText, bool initial) {
    Q_UNUSED(initialText);  // the text is read from the shared block
    if (initial) {
        if (m_paddleActive) {
            m_sendPending = true;
            return;
        }
        m_bufSpeed = m_cw->wpm();
        ClearBuf();
        Write(Bytes({0x16, 0x00}), "Winkey.PutInt");
        Write(Bytes({0x16, 0x02, 0x00}), "Winkey.PutInt");
        m_echoSeen = false;
        SetBufWPM(m_bufSpeed);
        if (m_currentPin != m_configuredPin) SetPinConfig();
    }
    m_sendPending = false;
    m_feedPos = 1;
    PosCount = 1;
    CallBegin = -1;
    QString text = CW::GetSendText();
    m_main->KeepAlive.stop();
    // m_feedPos counts characters of the text from 1, PosCount the keyer's buffer positions. The
    // text is read again on each pass, so changes made in the shared block meanwhile are picked
    // up.
    while (m_feedPos <= text.size() && PosCount <= 30) {
        m_cw->RetrieveFromFileMap(false);
        text = CW::GetSendText();
        if (!CW::IsSending()) return;
        if (m_feedPos > text.size()) break;
        const QChar c = text[m_feedPos - 1].toUpper();
        const QString call = m_cw->CallToSend();
        if (c == '!') {
            if (!call.isEmpty() && PosCount == 1) {
                IsSendingCall = true;
                PutChar(call);
                if (CallBegin < 0) CallBegin = PosCount;
                PosCount += static_cast<int>(call.size());
                if (PosCount > 17) return;
                CallBeingSent = call;
                if (call.size() < 14) {
                    // A call at the start gets a field of 14 positions, so that CallChanged can
                    // lengthen it later. A call of 6 characters skips 8 more, and the following
                    // text starts at position 15.
                    Write(Bytes({0x16, 0x03, 14 - static_cast<int>(call.size())}), "Winkey.PutInt");
                    PosCount = CallBegin + 14;
                }
            } else if (!call.isEmpty()) {
                text.replace('!', call);
                CW::PutSendText(text);
                --m_feedPos;
            }
        } else if (c == '#') {
            m_cw->RetrieveFromFileMap(true);
            text.replace('#', CW::CutNumber(m_cw->CutNumberStyle(), QString::number(m_cw->NumToSend()),
                                            m_cw->IsLeadingZeroFilled()));
            CW::PutSendText(text);
            --m_feedPos;
        } else if (c == '*') {
            m_cw->RetrieveFromFileMap(true);
            text.replace('*', m_cw->MyCall());
            // Written back because the text is read again below. Stepping m_feedPos back cancels
            // the increment at the end of the loop, so the next pass starts with the first
            // inserted character.
            CW::PutSendText(text);
            --m_feedPos;
        } else if (c == '>' || c == '<') {
            if (PosCount >= 32) return;
            // A run of signs ends in one command: from 30, three '>' give 28, 26 and 24, and only
            // 24 is sent. As m_feedPos counts from 1, text[m_feedPos] is the next character.
            m_bufSpeed += (c == '>') ? -2 : 2;
            const bool runGoesOn = m_feedPos < text.size() && text[m_feedPos] == c;
            if (!runGoesOn) {
                SetBufWPM(m_bufSpeed);
                PosCount += 2;
            }
        } else {
            PutChar(QString(c));
            PosCount += 1;
        }
        ++m_feedPos;
        text = CW::GetSendText();
    }
    // Of 40 plain characters 30 are fed; m_feedPos is then 31 and the last 10 are kept.
    if (m_feedPos <= text.size()) m_leftover = text.mid(m_feedPos - 1);
    m_feedPos = 9999;
    // A message that is only '!' with no call sends nothing, so no echo would ever end it; it is
    // ended here.
    if (m_cw->CallToSend().isEmpty() && text == "!") {
        m_cw->SetIsSending(false);
        m_cw->StoppedSending();
    }
    m_main->KeepAlive.start();
    m_cw->RaiseMessageCompleted();
}

// A call in the buffer can only be extended or shortened at its end. With any other change the
// keying object gets back the call being sent.
void Winkey::CallChanged() {
    m_cw->RetrieveFromFileMap(true);
    QString now = m_cw->CallToSend();
    if (CallBegin < 0 || CallBeingSent.isEmpty() || now == CallBeingSent) return;
    if (now.size() < CallBeingSent.size()) {
        if (!CallBeingSent.startsWith(now)) {
            m_cw->SetCallToSend(CallBeingSent);
            return;
        }
        now = now.leftJustified(CallBeingSent.size(), ' ');
    } else {
        if (!now.startsWith(CallBeingSent)) {
            m_cw->SetCallToSend(CallBeingSent);
            return;
        }
        CallBeingSent = CallBeingSent.leftJustified(now.size(), ' ');
    }
    // Both strings now have equal length. From ABC to ABCDE, i stops at 4, so with CallBegin 1
    // position 4 is sent, then D and E. From ABCDE to ABC, i is also 4 and the last two positions
    // are skipped.
    int i = 1;
    while (i <= now.size() && now[i - 1] == CallBeingSent[i - 1]) ++i;
    Write(Bytes({0x16, 0x01, CallBegin + i - 1}), "CallChanged");
    for (int j = i; j <= CallBeingSent.size(); ++j) {
        if (now[j - 1] == ' ') {
            Write(Bytes({0x16, 0x03, static_cast<int>(CallBeingSent.size()) - i + 1}), "CallChanged");
            break;
        }
        PutChar(QString(now[j - 1]));
    }
    // Goes back behind the call's field, so later text continues where sendCW left off.
    Write(Bytes({0x16, 0x02, PosCount}), "CallChanged");
    CallBeingSent = now.trimmed();
}

void Winkey::OnComm() {
    if (!m_commPort) return;
    const int event = m_commPort->CommEvent();
    if (event == Platform::comReadError) {
        CW::LogError("Unexpected comReadError\nSee the serial driver's documentation on read errors\n"
                     "ask your driver vendor for a driver version that handles the above error");
        HandleData();
    } else if (event == Platform::comEvReceive) {
        HandleData();
    }
}

// Returns the last byte read, or 0 when there was nothing to read. A revision counts only when it
// arrives as a single byte; other data is sorted by value into echo, status and pot readings, and
// bytes outside those ranges are ignored.
int Winkey::HandleData() {
    if (!IsPortOpen() || m_commPort->InBufferCount() == 0) return 0;
    const QByteArray data = m_commPort->Input();
    if (data.size() == 1 && m_revisionExpected) {
        const int b = static_cast<unsigned char>(data[0]);
        if (b >= 4 && b <= 30) {
            // The answer to host open: the keyer's revision. At any other time such a byte is
            // not a revision and must not rerun the set-up.
            gRevision = b;
            // Cleared before init2, whose pauses run the event loop and can bring further bytes
            // into this method.
            m_revisionExpected = false;
            init2();
            return b;
        }
    }
    int last = 0;
    for (const char ch : data) {
        const int b = static_cast<unsigned char>(ch);
        last = b;
        if (b >= 30 && b <= 127) {
            const QString c(QChar::fromLatin1(ch));
            m_cw->RaiseSentCharacter(c);
            EchoStr += c;
            const QString call = m_cw->CallToSend();
            if (!call.isEmpty() && EchoStr.contains(call)) {
                m_cw->RaiseCallFinished();
                m_cw->SetCallSent(CallBeingSent);
                EchoStr.clear();
            }
            if (call.isEmpty()) EchoStr.clear();
            m_echoSeen = true;
        } else if (b >= 192 && b <= 223) {
            HandleStatus(b & 0x3F);
        } else if (b >= 128 && b <= 191) {
            if (m_potSeen && !m_cw->IgnoreWinkeyPot()) {
                // The low six bits count up from MinSpeed: with MinSpeed 10, byte 148 gives 20 +
                // 10 = 30. The first reading only sets m_potSeen and changes no speed.
                m_manualSpeed = (b & 0x3F) + MinSpeed;
                m_cw->RaiseWinkeyManualSpeed(m_manualSpeed);
            }
            m_potSeen = true;
        }
    }
    return last;
}

void Winkey::HandleStatus(int s) {
    if (s & 2) {
        m_paddleActive = true;
        if (m_cw->IsSending()) {
            m_cw->SetIsSending(false);
            CallBeingSent.clear();
            EchoStr.clear();
            PutInt(0x0A);
            m_cw->StoppedSending();
            m_cw->RaisePaddleInterrupt();
        }
    } else {
        m_paddleActive = false;
        if (m_sendPending) sendCW(QString(), true);
    }
    // m_echoSeen is cleared when a message starts, so a status that arrives before its first echo
    // can't end it or feed more text.
    if (!(s & 1) && m_echoSeen) {
        if (!m_leftover.isEmpty()) {
            QString chunk = m_leftover;
            if (chunk.count('>') + chunk.count('<') == chunk.size()) chunk.prepend('|');
            const QString rest = chunk.mid(9);
            // Emptied before sendCW, which may store an unfed tail of its own; the rest is then
            // appended behind that tail, keeping the order. Of 20 waiting characters, 9 go now and
            // 11 wait.
            m_leftover.clear();
            CW::PutSendText(chunk.left(9));
            sendCW(chunk.left(9), false);
            m_leftover += rest;
            return;
        }
        if (!(s & 4) && m_cw->IsSending()) m_cw->SetIsSending(false);
    }
    if (s & 1) m_cw->RaiseTwoThirdsFull();
}

}  // namespace Keylink
