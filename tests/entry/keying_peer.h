#pragma once
// The keying program as the entry window's peer in a started program's tests. It runs as in
// the program and keys each message in real time (with no CW port it keys nothing, but takes
// the message's time all the same). A test never writes the keying block's state under its
// feet: it waits until the program has taken a message, ends the message with a stop request
// as the logger makes one, and waits for the program's report of the end, which reaches the
// entry windows as in the program. The waits poll with a long cap, for a loaded machine.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include "entry/entry_window.h"
#include "entry/globals.h"
#include "logdb/message_files.h"
#include "radio/cw/shared_block.h"
#include "radio/keying_link.h"

namespace LoggingRoadTest {

class KeyingPeer {
public:
    // Listens to the keying program's end-of-sending reports; false without a keying program.
    bool Attach(QObject* context) {
        CWInt* keying = KeyingObject();
        if (!keying) return false;
        QObject::connect(keying, &CWInt::StoppedSending, context, [this] { ++m_reports; });
        return true;
    }
    // Before a send: the reports that came so far are not its end.
    void Mark() { m_mark = m_reports; }
    // The program has taken the message sent after the mark: it keys it (or has already ended it).
    bool Taken() {
        return QTest::qWaitFor([&] { return m_reports > m_mark || CW::IsRecordSending(); }, kWaitMs);
    }
    // The program has reported the end of a message since the mark.
    bool Ended() {
        return QTest::qWaitFor([&] { return m_reports > m_mark; }, kWaitMs);
    }
    // Ends the message sent after the mark: a stop request once the program keys it, then its
    // report of the end.
    bool End() {
        if (!Taken()) return false;
        if (m_reports == m_mark) {
            const CW::ControlRecord r = CW::Record();
            CW::SetCWControlString(r.myCall, r.callToSend, r.speed, r.number, true);
        }
        return Ended();
    }
    int Reports() const { return m_reports; }

private:
    static constexpr int kWaitMs = 20000;
    int m_reports = 0;
    int m_mark = 0;
};

// The operator's CW keys, in the Run and the S&P rows both: the program reloads the buttons
// when the running state or the mode changes, and every reload shows these.
inline void StoreCwKeys(QStringList messages) {
    while (messages.size() < 12) messages << QString();
    QList<TovoLoggerCommon::MacroRow> rows;
    for (int row = 0; row < 24; ++row)
        rows << TovoLoggerCommon::MacroRow{QStringLiteral("K%1").arg(row % 12 + 1), messages[row % 12]};
    TovoLoggerCommon::ReplaceMacroRows(TovoLoggerCommon::kCWButtons, rows);
    for (EntryWindow* window : {dynamic_cast<EntryWindow*>(gEntryWindow1), dynamic_cast<EntryWindow*>(gEntryWindow2)})
        if (window) window->LoadButtons(false, true, false);
}

}  // namespace LoggingRoadTest
