/*
 * Keeps a name-to-slot table in which a name shares one slot between at most two users. Add and
 * Remove move the count between 1 and 2, and only the removal of the last user frees the slot for
 * Unusedindex to find.
 */
#include "radio/rotor_form_manager.h"

int RotorFormManager::GetIndex(const QString& description) {
    const auto it = m_entries.constFind(description);
    return it == m_entries.constEnd() ? -1 : it->slot;
}

int RotorFormManager::Add(const QString& description) {
    const auto it = m_entries.find(description);
    if (it != m_entries.end()) {
        // Set, not incremented: a third Add still leaves 2, so two Removes free the slot.
        it->count = 2;
        return it->slot;
    }
    // A rotor that found no free slot is not recorded, so no slot beyond 20 ever appears.
    const int slot = Unusedindex();
    if (slot >= 0) m_entries.insert(description, Entry{slot, 1});
    return slot;
}

int RotorFormManager::Remove(const QString& description) {
    const auto it = m_entries.find(description);
    if (it == m_entries.end()) return -1;
    if (it->count == 1) {
        // Copied first, because erase ends the entry's life.
        const int slot = it->slot;
        m_entries.erase(it);
        return slot;
    }
    it->count = 1;
    return -1;
}

int RotorFormManager::Unusedindex() {
    bool used[kSlots] = {};
    for (const Entry& e : m_entries) used[e.slot] = true;
    for (int slot = 0; slot < kSlots; ++slot)
        if (!used[slot]) return slot;
    return -1;
}

int RotorFormManager::UseCount(const QString& description) const {
    const auto it = m_entries.constFind(description);
    return it == m_entries.constEnd() ? 0 : it->count;
}
