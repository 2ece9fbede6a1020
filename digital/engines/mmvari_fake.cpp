/*
 * Keeps property writes in a hash and logs them, like method calls, as text in calls. Writes to
 * p14 and p20 drive a small transmit state and queue signals as closures, which a zero-interval
 * timer runs from the event loop in the order queued. Text gathered by m62 and m69 counts as sent
 * when a p20 transmission ends, while switching p14 off discards it. The provider at the end hands
 * out such modems.
 */
#include "digital/engines/mmvari_fake.h"

namespace {
QString MmvariFakeValueText(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}
}  // namespace

FakeMmvari::FakeMmvari(QObject* parent) : MmvariModem(parent) {
    m_deliver.setSingleShot(true);
    m_deliver.setInterval(0);
    connect(&m_deliver, &QTimer::timeout, this, &FakeMmvari::DeliverPending);
    m_values.insert(Key(19, -1), int(ModeNames().size()));
    m_values.insert(Key(27, -1), 0x4D56);
    for (int j = 0; j < ModeNames().size(); ++j) m_values.insert(Key(80, j), ModeNames().at(j));
    for (int ch = 0; ch <= 24; ++ch) m_values.insert(Key(83, ch), 1500);
}

const QStringList& FakeMmvari::ModeNames() {
    // The modem's own names in its own order: the engine window maps index 0 to GMSK, 1-2 to
    // FSK, 3-4 to BPSK, 5-6 to RTTY, 7-8 to MFSK and 9-10 to QPSK.
    static const QStringList names = {"GMSK",   "FSK",    "FSK-W",  "BPSK",   "bpsk",  "rtty-L",
                                      "rtty-U", "mfsk-L", "mfsk-U", "qpsk-L", "qpsk-U"};
    return names;
}

QVariant FakeMmvari::Property(int id, int index) const { return m_values.value(Key(id, index)); }

QVariant FakeMmvari::Written(int id, int index) const {
    // The prefix includes the equals sign, so a search for "p8=" cannot hit "p80(3)=". Reading the
    // log backwards finds the latest write.
    const QString prefix = index >= 0 ? QStringLiteral("p%1(%2)=").arg(id).arg(index) : QStringLiteral("p%1=").arg(id);
    for (int i = calls.size() - 1; i >= 0; --i)
        if (calls.at(i).startsWith(prefix)) return calls.at(i).mid(prefix.size());
    return {};
}

QStringList FakeMmvari::CallsOf(const QString& prefix) const {
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith(prefix)) out << c;
    return out;
}

void FakeMmvari::SetProperty(int id, const QVariant& value, int index) {
    calls << (index >= 0 ? QStringLiteral("p%1(%2)=").arg(id).arg(index) : QStringLiteral("p%1=").arg(id)) +
                 MmvariFakeValueText(value);
    m_values.insert(Key(id, index), value);
    if (id == 14) {
        if (value.toBool() && !m_transmitting) {
            m_transmitting = true;
            Queue([this] { emit TransmitState(1); });
            Queue([this] { emit TransmitSwitched(1); });
        } else if (!value.toBool() && m_transmitting) {
            // Off at once: the queue is dropped.
            m_queue.clear();
            // Cleared at once, so an EndTransmission still pending from p20 finds nothing to end.
            m_transmitting = false;
            Queue([this] { emit TransmitSwitched(0); });
            Queue([this] { emit TransmitState(0); });
        }
    } else if (id == 20 && value.toBool() && m_transmitting) {
        Queue([this] { emit TransmitState(2); });
        Queue([this] { emit TransmitState(3); });
        Queue([this] { EndTransmission(); });
    } else if (id == 35) {
        m_queue.clear();
    }
}

void FakeMmvari::EndTransmission() {
    if (!m_transmitting) return;
    m_transmitting = false;
    const QString text = m_queue;
    m_sent += text;
    // State and queue are reset before the first signal, so text that a slot queues in answer is
    // not wiped here.
    m_queue.clear();
    if (m_loopBack && !text.isEmpty()) emit TextReceived(0, text);
    emit TransmitSwitched(0);
    emit TransmitState(0);
}

void FakeMmvari::Invoke(int method, const QVariantList& args) {
    QStringList texts;
    for (const QVariant& a : args) texts << MmvariFakeValueText(a);
    calls << QStringLiteral("m%1(%2)").arg(method).arg(texts.join(QLatin1Char(',')));
    if (method == 62 && !args.isEmpty()) m_queue += args.at(0).toString();
    else if (method == 69 && !args.isEmpty()) m_queue += QChar(char16_t(args.at(0).toInt()));
}

void FakeMmvari::Queue(std::function<void()> event) {
    m_pending << std::move(event);
    m_deliver.start();
}

void FakeMmvari::DeliverPending() {
    while (!m_pending.isEmpty()) {
        // Taken off the list before it runs; events that a slot queues meanwhile join the end and
        // go out in this same loop.
        auto event = m_pending.takeFirst();
        event();
    }
}

std::unique_ptr<MmvariModem> FakeMmvariEngines::CreateMmvariModem(int instance) {
    auto modem = std::make_unique<FakeMmvari>();
    (instance == 2 ? m_last2 : m_last1) = modem.get();
    ++created;
    return modem;
}
