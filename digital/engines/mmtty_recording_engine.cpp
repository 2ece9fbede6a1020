/*
 * Calls that change the control store their new state first, then go through Record, which logs
 * them and may throw the one scripted failure. Posted messages are also kept as number pairs and
 * can trigger answers that run later from the event loop, so a test must let that loop run to see
 * them. The provider at the end gives ownership of a new control to the caller and keeps only a
 * guarded pointer.
 */
#include "digital/engines/mmtty_recording_engine.h"

#include <QTimer>
#include <stdexcept>

namespace {
QString MmttyRecordingBool(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
}  // namespace

RecordingMmttyControl::RecordingMmttyControl(int windowNr, QObject* parent)
    : MmttyControl(parent), m_windowNr(windowNr), m_hWnd(0x4D00 + windowNr) {}

// The call is logged before the throw, so a failing call still shows in Calls(). The exchange
// empties m_failNext first, which makes the failure happen once; an empty description means none
// is pending.
void RecordingMmttyControl::Record(const QString& call) {
    m_calls << call;
    if (!m_failNext.isEmpty()) {
        const QString description = std::exchange(m_failNext, QString());
        throw std::runtime_error(description.toStdString());
    }
}

void RecordingMmttyControl::SetVisible(bool visible) {
    m_visible = visible;
    Record(QStringLiteral("Visible ") + MmttyRecordingBool(visible));
}

void RecordingMmttyControl::SetStartEnabled(bool on) {
    m_startEnabled = on;
    Record(QStringLiteral("27 ") + MmttyRecordingBool(on));
}

void RecordingMmttyControl::SetCommandLine(const QString& commandLine) {
    m_commandLine = commandLine;
    Record(QStringLiteral("11 ") + commandLine);
}

// Reads are counted apart and skip Record, so they neither appear in Calls() nor use up a pending
// failure.
QString RecordingMmttyControl::KeyingPort() const {
    ++m_keyingPortReads;
    return m_keyingPort;
}

void RecordingMmttyControl::SetKeyingPort(const QString& port) {
    m_keyingPort = port;
    Record(QStringLiteral("13 ") + port);
}

void RecordingMmttyControl::SetEngineTitle(const QString& title) {
    m_title = title;
    Record(QStringLiteral("14 ") + title);
}

void RecordingMmttyControl::SetConnected(bool on) {
    // False always disconnects, while True takes effect only with m_connectOnStart; without it the
    // start is logged and IsConnected() stays as it was.
    if (!on || m_connectOnStart) m_connected = on;
    Record(QStringLiteral("10 ") + MmttyRecordingBool(on));
}

void RecordingMmttyControl::SetTransmit(bool on) {
    m_transmit = on;
    Record(QStringLiteral("23 ") + MmttyRecordingBool(on));
}

void RecordingMmttyControl::SetSecondWindow(bool on) {
    m_secondWindow = on;
    Record(QStringLiteral("6 ") + MmttyRecordingBool(on));
}

qint32 RecordingMmttyControl::EngineWindow(const QString& title) const {
    return !m_title.isEmpty() && m_title.contains(title) ? m_engineWindow : 0;
}

void RecordingMmttyControl::PostMmttyMessage(qint32 message, qint32 parameter) {
    m_posted.emplace_back(message, parameter);
    // A scripted failure throws here, after the message has entered m_posted but before an answer
    // is scheduled.
    Record(QStringLiteral("post %1 %2").arg(message).arg(parameter));
    QPointer<RecordingMmttyControl> self(this);
    if (m_echoSwitches && message == MmttyMessages::kSwitches)
        QTimer::singleShot(0, this, [self, parameter] {
            if (self) self->RaiseSwitches(parameter);
        });
    const auto reaction = m_reactions.find(message);
    if (reaction != m_reactions.end()) {
        // Copied so that a later OnPosted for the same message cannot change the function already
        // waiting to run.
        auto react = reaction->second;
        QTimer::singleShot(0, this, [self, react, parameter] {
            if (self) react(parameter);
        });
    }
}

void RecordingMmttyControl::StopTransmit(int how) { Record(QStringLiteral("31 %1").arg(how)); }

void RecordingMmttyControl::SendText(QString& text) { Record(QStringLiteral("33 ") + text); }

int RecordingMmttyControl::PostedCount(int message) const {
    int n = 0;
    for (const auto& [m, p] : m_posted)
        if (m == message) ++n;
    return n;
}

// Scripted answers, reactions and the count of keying port reads survive this.
void RecordingMmttyControl::ClearCalls() {
    m_calls.clear();
    m_posted.clear();
}

void RecordingMmttyControl::OnPosted(int message, std::function<void(int)> reaction) {
    m_reactions[message] = std::move(reaction);
}

void RecordingMmttyControl::RaiseCharacters(const QString& text) {
    // Sends one event per UTF-16 unit, so a character outside the basic plane arrives as two
    // codes.
    for (const QChar c : text) RaiseCharacter(c.unicode());
}

void RecordingMmttyControl::RaiseFrequencyBlock(int markHz, int spaceHz) {
    QList<qint32> block(kFreqBlockSize, 0);
    block[0] = markHz;
    block[1] = spaceHz;
    emit FrequencyBlockReported(block);
}

std::unique_ptr<MmttyControl> RecordingMmttyEngines::CreateMmttyControl(int windowNr) {
    auto control = std::make_unique<RecordingMmttyControl>(windowNr);
    m_last[windowNr] = control.get();
    ++m_created;
    return control;
}

RecordingMmttyControl* RecordingMmttyEngines::Last(int windowNr) const {
    const auto it = m_last.find(windowNr);
    return it == m_last.end() ? nullptr : it->second.data();
}
