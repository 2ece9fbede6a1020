#pragma once
// The CAT commands of macros on their way to the radios. A command goes out at once unless
// a "{CATDELAY" pause is still running; then it waits its turn behind the pause and the
// commands before it, and a timer sends it. So a pause never runs a nested event loop inside
// the expansion, and a message expanded while another message's commands still wait (a CQ
// repeat, the footswitch, another key) queues its commands behind them.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <deque>

namespace Macros {

class CatMacroQueue : public QObject {
    Q_OBJECT
public:
    // One command (each byte one character of the radio's command slot) for radio 1 or 2.
    void Send(int radioNr, const QByteArray& command);
    // A pause before the commands that follow.
    void Pause(int ms);
    // Commands or a pause are still waiting.
    bool IsBusy() const { return m_timer.isActive() || !m_items.empty(); }
    // Forgets what waits (tests, program end).
    void Clear();

    static CatMacroQueue& Instance();

private:
    CatMacroQueue();
    void Run();
    static void Output(int radioNr, const QByteArray& command);

    struct Item {
        int radioNr = 0;
        QByteArray command;
        int pauseMs = -1;  // 0 or more: a pause
    };
    std::deque<Item> m_items;
    QTimer m_timer;
};

}  // namespace Macros
