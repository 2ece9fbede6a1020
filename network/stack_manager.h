#pragma once
// The call stack: the contact another computer (or a digital window) passed to this one to be
// worked next. It holds one contact at a time; the entry window offers its call.

#include <QString>
#include <memory>
#include <vector>

class Contact;

class StackManager {
public:
    // ---- the collection (addressed from 1, oldest first) ----
    void Add(const std::shared_ptr<Contact>& contact);
    std::shared_ptr<Contact> item(int index) const;
    int count() const { return int(m_contacts.size()); }
    void Remove(int index);
    const std::vector<std::shared_ptr<Contact>>& NewEnum() const { return m_contacts; }

    // Removes the first stacked contact of the same call and frequency (compared exactly).
    void RemoveContact(const Contact& contact);
    // Replaces whatever is stacked by a copy of the contact and raises Station.CallStacked.
    void StackContact(const Contact& contact);
    // Removes and returns the first contact; nullptr when the stack is empty.
    std::shared_ptr<Contact> PopContact();
    // The call of the first contact; "" when the stack is empty.
    QString DisplayCall() const;
    bool IsStackedCallAvailable() const { return !m_contacts.empty(); }

    // Makes each new Station's stack one of these; once at start-up.
    static void Install();

private:
    std::vector<std::shared_ptr<Contact>> m_contacts;
};
