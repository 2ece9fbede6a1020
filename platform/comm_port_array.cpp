/*
 * Ports are made on demand in a map that owns them, and each one's event is re-emitted with its
 * index.
 */
#include "platform/comm_port_array.h"

namespace Platform {

CommPortArray::CommPortArray(QObject* parent) : QObject(parent) { Element(0); }

CommPortArray::~CommPortArray() = default;

CommPort* CommPortArray::Element(int index) {
    // Looking up a new index inserts an empty slot, so null means the port is still to be made.
    auto& slot = m_elements[index];
    if (!slot) {
        slot = std::make_unique<CommPort>();
        slot->SetIndex(index);
        CommPort* port = slot.get();
        connect(port, &CommPort::OnComm, this, [this, index] { emit OnComm(index); });
    }
    return slot.get();
}

void CommPortArray::CloseAll() {
    for (auto& [index, port] : m_elements)
        if (port->PortOpen()) port->SetPortOpen(false);
}

}  // namespace Platform
