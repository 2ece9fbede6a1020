#pragma once
// Line keying: the Morse table, element timing chained on absolute deadlines, the in-text
// macros, the stop flag and speed picked up from the shared record while sending, and the
// footswitch.

#include <QString>

namespace Keylink {

class CWInt;
class KeyClock;
class KeyingHardware;

class KeyingEngine {
public:
    KeyingEngine(CWInt& cw, KeyClock& clock, KeyingHardware& hardware);

    void SetClock(KeyClock& clock) { m_clock = &clock; }
    void SetHardware(KeyingHardware& hardware) { m_hardware = &hardware; }
    KeyClock& Clock() { return *m_clock; }

    // Keys the text of the shared block for a send until it ends, is stopped or a later
    // send begins.
    void SendCW(quint64 send);
    void KeyDownFor(double num);
    void KeyUpFor(double num);
    void waitunit(int waitUnits, double num, bool sleep);
    // The pattern of one character ("." "-" and a closing "$"); reports the character.
    QString MorsePattern(QChar c);
    void KeyMorsePattern(const QString& pattern);

    // The table's pattern of a character without the closing "$" (empty when it has none).
    static QString PatternOf(QChar c);
    // Length of one element unit in nanoseconds at a speed.
    static qint64 UnitNs(int waitUnits, int wpm);
    // A chain of elements restarts when the next one begins later than this after the last.
    static constexpr qint64 kChainGapNs = 1'500'000;

private:
    bool FootswitchHeld(double num, bool sleep);
    bool Refresh();
    void KeyText(const QString& text);

    CWInt& m_cw;
    KeyClock* m_clock;
    KeyingHardware* m_hardware;
    qint64 m_lastEnd = 0;
    quint64 m_send = 0;
};

}  // namespace Keylink
