/*
 * Keeps waiting contacts in a vector addressed from 1. StackContact empties it before adding, so
 * PopContact and DisplayCall, which use the front, then see the newest one.
 */
#include "network/stack_manager.h"

#include "core/globals.h"
#include "station/station.h"
#include "logdb/contact.h"

void StackManager::Add(const std::shared_ptr<Contact>& contact) { m_contacts.push_back(contact); }

std::shared_ptr<Contact> StackManager::item(int index) const {
    // With two contacts, item(2) reads element 1, while item(0) and item(3) give nullptr.
    if (index < 1 || index > count()) return nullptr;
    return m_contacts[size_t(index - 1)];
}

void StackManager::Remove(int index) {
    if (index < 1 || index > count()) return;
    m_contacts.erase(m_contacts.begin() + (index - 1));
}

void StackManager::RemoveContact(const Contact& contact) {
    for (auto it = m_contacts.begin(); it != m_contacts.end(); ++it) {
        if ((*it)->CallSign() == contact.CallSign() && (*it)->Freq() == contact.Freq()) {
            m_contacts.erase(it);
            return;
        }
    }
}

void StackManager::StackContact(const Contact& contact) {
    m_contacts.clear();
    auto copy = std::make_shared<Contact>();
    copy->CopyFrom(contact);
    m_contacts.push_back(copy);
    // Raised after the push, so a slot that asks for DisplayCall finds the new call.
    if (gStation) emit gStation->CallStacked(copy);
}

std::shared_ptr<Contact> StackManager::PopContact() {
    if (m_contacts.empty()) return nullptr;
    auto first = m_contacts.front();
    m_contacts.erase(m_contacts.begin());
    return first;
}

QString StackManager::DisplayCall() const { return m_contacts.empty() ? QString() : m_contacts.front()->CallSign(); }

void StackManager::Install() {
    gNewStackManager = [] { return std::make_shared<StackManager>(); };
    // A station that already has a stack keeps it, with the contacts on it.
    if (gStation && !gStation->Stack()) gStation->SetStack(std::make_shared<StackManager>());
}
