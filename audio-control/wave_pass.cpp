/*
 * Copies captured blocks to an output through two slots used in turn. Start queues two blocks of
 * silence, so both slots begin busy; OutputDone frees the oldest queued slot, and InputBlock fills
 * the slot whose turn it is. m_control serialises Start and Stop, while m_buffers guards the slot
 * state that the device callbacks change.
 */
#include "audio-control/wave_pass.h"

#include "audio-control/wave_device.h"

namespace TovoV5WAVELib {

CWavePass::CWavePass(std::shared_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {}

CWavePass::~CWavePass() {
    // Stop locks m_control itself, so the lock below can only be taken afterwards.
    Stop();
    std::lock_guard lock(m_control);
    m_input.reset();
    m_output.reset();
}

// Copies one sample over the other in each frame. For 16-bit stereo, routing 1 copies bytes 0-1 to
// 2-3 and routing 2 does the reverse. Other formats and routings pass unchanged, as does an
// incomplete last frame.
QByteArray CWavePass::Route(const QByteArray& input, const PcmFormat& format, int routing) {
    const int bytes = format.BytesPerSample();
    if (format.channels != 2 || bytes <= 0 || (routing != 1 && routing != 2)) return input;
    QByteArray out = input;
    char* p = out.data();
    const qsizetype frame = 2 * bytes;
    const qsizetype from = routing == 1 ? 0 : bytes;
    const qsizetype to = routing == 1 ? bytes : 0;
    for (qsizetype i = 0; i + frame <= out.size(); i += frame) memcpy(p + i + to, p + i + from, size_t(bytes));
    return out;
}

int CWavePass::Start(const PcmFormat& format, int deviceIndex, int sourceIndex) {
    std::lock_guard lock(m_control);
    if (m_running) return 0;
    CWaveDevice input;
    input.SelectRecordSource(*m_backend, deviceIndex, sourceIndex);
    if (!m_output || !m_input) {
        m_input.reset();
        m_output.reset();
        m_format = format;
        if (format.BlockAlign() > 0) {
            m_output = m_backend->OpenOutput(deviceIndex, format, [this] { OutputDone(); });
            if (m_output) m_input = m_backend->OpenInput(input.InputNumber(*m_backend), format);
        }
        if (!m_output || !m_input) {
            m_output.reset();
            return 4;
        }
    }
    {
        // Both slots are marked busy before the silence is written, since a completion may arrive
        // at once.
        std::lock_guard buffers(m_buffers);
        m_outputFree[0] = m_outputFree[1] = false;
        m_outputQueued = {0, 1};
        m_nextOutput = 0;
    }
    m_stopping = false;
    // Rounds down to whole frames but keeps at least one: 4-byte frames give 2048 bytes, 6-byte
    // frames 341 x 6 = 2046.
    const int blockBytes = std::max(1, kBlockBytes / m_format.BlockAlign()) * m_format.BlockAlign();
    // Unsigned 8-bit samples have their midpoint at 0x80; wider ones are silent at zero.
    const QByteArray silence(blockBytes, m_format.bitsPerSample == 8 ? char(0x80) : char(0));
    const bool written = m_output->Write(silence) && m_output->Write(silence);
    if (!written || !m_input->Start(blockBytes, [this](const QByteArray& block) { InputBlock(block); })) {
        m_stopping = true;
        m_output->Reset();
        return 5;
    }
    m_running = true;
    return 0;
}

void CWavePass::InputBlock(const QByteArray& block) {
    if (m_stopping) return;
    int index;
    {
        std::lock_guard lock(m_buffers);
        index = m_nextOutput;
        if (!m_outputFree[index]) return;  // the output is behind: this block is dropped
        m_outputFree[index] = false;
        m_outputQueued.push_back(index);
        m_nextOutput = 1 - index;
    }
    // The slot was queued before this write so that an early completion finds it; a failed write
    // takes it back and keeps its turn.
    if (!m_output->Write(Route(block, m_format, m_routing.load()))) {
        std::lock_guard lock(m_buffers);
        m_outputQueued.pop_back();
        m_outputFree[index] = true;
        m_nextOutput = index;
    }
}

void CWavePass::OutputDone() {
    std::lock_guard lock(m_buffers);
    if (m_outputQueued.empty()) return;
    m_outputFree[m_outputQueued.front()] = true;
    m_outputQueued.pop_front();
}

int CWavePass::Stop() {
    std::lock_guard lock(m_control);
    if (!m_running) return 0;
    // Set first, so blocks that arrive while the devices stop are ignored.
    m_stopping = true;
    m_input->Stop();
    m_output->Reset();
    {
        std::lock_guard buffers(m_buffers);
        m_outputFree[0] = m_outputFree[1] = true;
        m_outputQueued.clear();
    }
    m_running = false;
    return 0;
}

}  // namespace TovoV5WAVELib
