/*
 * Keeps macro CAT commands and the pauses between them in order. Send passes a command straight
 * through while nothing waits, else it joins a deque; Pause adds a timed entry, and the
 * single-shot timer calls Run to send what follows it. The timer works through events, so queued
 * commands need a running event loop.
 */
#include "messages/cat_macro_queue.h"

#include "core/globals.h"
#include "station/station.h"
#include "radio/radio_codes.h"
#include "radio/radio_interface.h"

namespace Macros {

CatMacroQueue::CatMacroQueue() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CatMacroQueue::Run);
}

CatMacroQueue& CatMacroQueue::Instance() {
    static CatMacroQueue* queue = new CatMacroQueue;  // lives as long as the program
    return *queue;
}

void CatMacroQueue::Send(int radioNr, const QByteArray& command) {
    if (!IsBusy()) {
        Output(radioNr, command);
        return;
    }
    m_items.push_back({radioNr, command, -1});
}

void CatMacroQueue::Pause(int ms) {
    m_items.push_back({0, {}, ms});
    if (!m_timer.isActive()) Run();
}

void CatMacroQueue::Clear() {
    m_timer.stop();
    m_items.clear();
}

void CatMacroQueue::Run() {
    while (!m_items.empty()) {
        const Item item = m_items.front();
        m_items.pop_front();
        // A pause of 0 ms still starts the timer and leaves the loop; the timeout calls Run again
        // for the rest.
        if (item.pauseMs >= 0) {
            m_timer.start(item.pauseMs);
            return;
        }
        Output(item.radioNr, item.command);
    }
}

// The command goes through radio 1's slot, copied to radio 2's, and the radio object sends
// the slot of its own number.
void CatMacroQueue::Output(int radioNr, const QByteArray& command) {
    RadioCodes::Codes(1).UserCatCode = RadioCodes::CatCode::FromText(QString::fromLatin1(command));
    RadioCodes::Codes(2).UserCatCode = RadioCodes::Codes(1).UserCatCode;
    if (!gStation) return;
    const auto radio = radioNr == 2 ? gStation->rightradio() : gStation->leftradio();
    if (radio) radio->OutputCatCmd();
}

}  // namespace Macros
