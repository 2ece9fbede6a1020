/*
 * Turns the text of the shared block into timed key closures. SendCW walks the text, expands the
 * macros and hands each character's pattern to KeyMorsePattern, which splits it into key-down and
 * key-up periods timed by waitunit. Refresh reloads the shared block before each pattern step, so
 * a stop or a later send takes effect while text is going out. SendCW sets m_send before the first
 * Refresh, which compares it with the current send, and m_lastEnd carries the timing from one
 * period to the next.
 */
#include "keying-program/keying_engine.h"

#include <cmath>
#include <map>

#include "keying-program/cw_int.h"
#include "keying-program/key_timing.h"
#include "radio/cw/cw_timing.h"
#include "radio/cw/shared_block.h"

namespace Keylink {

namespace {

const std::map<QChar, QString>& Table() {
    static const std::map<QChar, QString> table{
        {'A', ".-"},      {'B', "-..."},    {'C', "-.-."},    {'D', "-.."},     {'E', "."},
        {'F', "..-."},    {'G', "--."},     {'H', "...."},    {'I', ".."},      {'J', ".---"},
        {'K', "-.-"},     {'L', ".-.."},    {'M', "--"},      {'N', "-."},      {'O', "---"},
        {'P', ".--."},    {'Q', "--.-"},    {'R', ".-."},     {'S', "..."},     {'T', "-"},
        {'U', "..-"},     {'V', "...-"},    {'W', ".--"},     {'X', "-..-"},    {'Y', "-.--"},
        {'Z', "--.."},    {'0', "-----"},   {'1', ".----"},   {'2', "..---"},   {'3', "...--"},
        {'4', "....-"},   {'5', "....."},   {'6', "-...."},   {'7', "--..."},   {'8', "---.."},
        {'9', "----."},   {'.', ".-.-.-"},  {QChar(0xC9), "..-.."}, {QChar(0xDC), "..--"},
        {'^', "..--."},   {'?', "..--.."},  {'[', "...-.-"},  {'$', "...-..-"}, {']', ".-..."},
        {QChar(0xC4), ".-.-"}, {'"', ".-..-."}, {'+', ".-.-."}, {'@', ".--.-."}, {QChar(0xC1), ".--.-"},
        {'_', ".--.-"},   {'\'', ".----."}, {'=', "-...-"},   {'-', "-....-"},  {'/', "-..-."},
        {';', "-.-.-."},  {'(', "-.--."},   {')', "-.--.-"},  {',', "--..--"},  {QChar(0xD1), "--.--"},
        {QChar(0xD6), "---."}, {':', "---..."}, {'~', "H"},
    };
    return table;
}

}  // namespace

KeyingEngine::KeyingEngine(CWInt& cw, KeyClock& clock, KeyingHardware& hardware)
    : m_cw(cw), m_clock(&clock), m_hardware(&hardware) {}

QString KeyingEngine::PatternOf(QChar c) {
    const auto it = Table().find(c.toUpper());
    return it == Table().end() ? QString() : it->second;
}

// With waitUnits at 120,000,000 and 20 wpm, wu is 6,000,000 and the unit 60,000,000 ns, or 60 ms.
// A speed of 0 counts as 1, which keeps the division valid.
qint64 KeyingEngine::UnitNs(int waitUnits, int wpm) {
    const double wu = std::nearbyint(static_cast<double>(waitUnits) / std::max(wpm, 1));
    return std::llround(wu * 10.0);
}

bool KeyingEngine::Refresh() {
    m_cw.RetrieveFromFileMap(true);
    return m_cw.IsSending() && m_cw.IsCurrentSend(m_send);
}

void KeyingEngine::KeyText(const QString& text) {
    for (const QChar c : text) KeyMorsePattern(MorsePattern(c.toUpper()));
}

void KeyingEngine::SendCW(quint64 send) {
    CW::RaisedPriority priority;
    m_send = send;
    try {
        m_cw.RetrieveFromFileMap(true);
        const int n0 = m_cw.NumToSend();
        QString text = CW::GetSendText();
        for (int i = 0; i < 1000 && i < text.size(); ++i) {
            if (!m_cw.IsSending() || !Refresh()) break;
            const QChar c = text[i].toUpper();
            if (c == '!') {
                for (int j = 1; j <= 100; ++j) {
                    if (!Refresh()) break;
                    // The call is read again for each letter, so a change made during keying
                    // applies from the next position on.
                    const QString call = m_cw.CallToSend();
                    if (j > call.size()) break;
                    KeyMorsePattern(MorsePattern(call[j - 1]));
                    m_cw.SetCallSent(call);
                }
                m_cw.RaiseCallFinished();
            } else if (c == '#') {
                const int style = m_cw.CutNumberStyle();
                const bool fill = m_cw.IsLeadingZeroFilled();
                // The number of positions is fixed from the number at the start of the send, while
                // the digits come from the current number; the size check below covers a number
                // that has become shorter.
                const int length = static_cast<int>(CW::CutNumber(style, QString::number(n0), fill).size());
                for (int k = 1; k <= 100; ++k) {
                    if (!Refresh() || k > length) break;
                    const QString cut = CW::CutNumber(style, QString::number(m_cw.NumToSend()), fill);
                    if (k <= cut.size()) KeyMorsePattern(MorsePattern(cut[k - 1]));
                }
            } else if (c == '*') {
                for (const QChar m : m_cw.MyCall()) {
                    if (!Refresh()) break;
                    KeyMorsePattern(MorsePattern(m.toUpper()));
                }
            } else if (c == '>' || c == '<') {
                m_cw.Setwpm(m_cw.wpm() + (c == '>' ? -2 : 2));
                CW::SetRecordSpeed(m_cw.wpm());
            } else if (c == ' ') {
                // Reported here because a bare space does not pass through MorsePattern, which
                // reports the other characters.
                m_cw.RaiseSentCharacter(" ");
                KeyMorsePattern(" ");
            } else {
                KeyMorsePattern(MorsePattern(c));
            }
            // Fetched again after each character while i keeps its place, so text appended during
            // the send is still keyed.
            text = CW::GetSendText();
        }
    } catch (const std::exception& e) {
        // The line is let go and the logger learns that sending ended.
        try {
            m_hardware->KeyUp();
        } catch (...) {
        }
        CW::LogError(QStringLiteral("sendCW: Error - %1").arg(QString::fromLocal8Bit(e.what())));
    }
    // Reached after a normal end, a stop or a caught exception alike, so the send's end is
    // reported in each case.
    m_cw.EndSend(send);
}

// A character without a table entry gives just "$", which keys nothing and adds a gap of two
// units.
QString KeyingEngine::MorsePattern(QChar c) {
    m_cw.RaiseSentCharacter(QString(c));
    return PatternOf(c) + "$";
}

// At weight 0.5, "A" arrives as ".-$": one unit down, one up, then three down and three up, the
// last gap including the space between letters. A higher weight lengthens the marks and shortens
// the gaps, and a dot with its gap stays at two units.
void KeyingEngine::KeyMorsePattern(const QString& pattern) {
    const double w = m_cw.weight();
    const double W = m_cw.ContestWordSpacing();
    int i = 0;
    while (i < pattern.size()) {
        // Checked once per step and not between a key down and its key up, so a stop cannot leave
        // the line keyed.
        if (!Refresh()) return;
        const QString at = pattern.mid(i, 3);
        const bool last2 = i + 2 == pattern.size();
        if (at == ".$ " || at == "-$ ") {
            KeyDownFor(at[0] == '.' ? 2 * w : 6 * w);
            KeyUpFor(W - 1 + 2 * (1 - w));
            i += 3;
        } else if ((at == ".$" || at == "-$") && last2) {
            KeyDownFor(at[0] == '.' ? 2 * w : 6 * w);
            KeyUpFor(2 + 2 * (1 - w));
            i += 2;
        } else if (at[0] == '.' || at[0] == '-') {
            KeyDownFor(at[0] == '.' ? 2 * w : 6 * w);
            KeyUpFor(2 * (1 - w));
            i += 1;
        } else if (at[0] == '$') {
            KeyUpFor(2);
            i += 1;
        } else if (at[0] == ' ') {
            // The letter before has already left three units of silence, so with W at 7 this adds
            // the missing four.
            KeyUpFor(W - 3);
            i += 1;
        } else {
            i += 1;
        }
    }
}

bool KeyingEngine::FootswitchHeld(double num, bool sleep) {
    if (!m_hardware->FootswitchPressed()) return false;
    m_cw.SetSentCharacters(QString());
    // Polls the switch once per period of num units until it is released.
    CW::SetCWControlString(m_cw.MyCall(), m_cw.CallToSend(), m_cw.wpm(), 0, true);
    while (m_hardware->FootswitchPressed()) waitunit(m_cw.waitUnits(), num, sleep);
    m_cw.RaiseFSOnDetected();
    return true;
}

void KeyingEngine::KeyDownFor(double num) {
    // Tested before keying, so a held footswitch keeps the line open and this element is dropped
    // once the switch is released.
    if (FootswitchHeld(num, false)) return;
    if (!m_hardware->KeyDown()) return;
    if (m_cw.IsMonitorOn()) CW::SpeakerTone(true);
    waitunit(m_cw.waitUnits(), num, false);
}

void KeyingEngine::KeyUpFor(double num) {
    // The line is released before the footswitch test, so it does not stay keyed while the switch
    // is held.
    if (!m_hardware->KeyUp()) return;
    if (FootswitchHeld(num, true)) return;
    if (m_cw.IsMonitorOn()) CW::SpeakerTone(false);
    waitunit(m_cw.waitUnits(), num, true);
}

void KeyingEngine::waitunit(int waitUnits, double num, bool) {
    qint64 now = m_clock->Now();
    // Within a chain, time spent between periods is absorbed: if the last ended at 100 ms and this
    // call comes at 100.4 ms, a 60 ms period is due at 160 ms. After a longer pause the chain
    // starts from now.
    if (now - m_lastEnd > kChainGapNs) m_lastEnd = now;
    const double wu = std::nearbyint(static_cast<double>(waitUnits) / std::max(m_cw.wpm(), 1));
    const qint64 due = m_lastEnd + std::llround(wu * num * 10.0);
    m_clock->SleepUntil(due);
    // The reload falls between sleeping and spinning, so with the real clock it uses the spin
    // margin instead of lengthening the element. If it overruns the deadline, the error is raised
    // when enabled; after a stop the spin is skipped.
    m_cw.RetrieveFromFileMap(true);
    if (m_clock->Now() > due && m_cw.IsRaiseSendingError()) m_cw.RaiseSendingError();
    if (m_cw.IsSending()) m_clock->SpinUntil(due);
    m_lastEnd = m_clock->Now();
}

}  // namespace Keylink
