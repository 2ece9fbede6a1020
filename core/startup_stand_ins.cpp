/*
 * Assigns rotor descriptions to slots in a fixed table and shows a rotor's heading in a label.
 */
#include "core/startup_stand_ins.h"

#include <QLabel>
#include <QVBoxLayout>

int RotorFormManagerStandIn::GetIndex(const QString& description) {
    // An empty string marks a free slot, so an empty description never matches one.
    for (int i = 0; i < 21; ++i)
        if (!m_slots[i].isEmpty() && m_slots[i] == description) return i;
    return -1;
}

int RotorFormManagerStandIn::Add(const QString& description) {
    // Searching first keeps descriptions unique: adding A, B, A to an empty table returns 0, 1, 0.
    const int known = GetIndex(description);
    if (known >= 0) return known;
    for (int i = 0; i < 21; ++i) {
        if (m_slots[i].isEmpty()) {
            m_slots[i] = description;
            return i;
        }
    }
    return -1;
}

RotorWindowStandIn::RotorWindowStandIn() : AziLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("RotorForm"));
    AziLabel->setObjectName(QStringLiteral("AziLabel"));
    // Constructed on the window, the layout is installed at once and deleted with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AziLabel);
}

void RotorWindowStandIn::SetAziText(const QString& text) { AziLabel->setText(text); }

QString RotorWindowStandIn::AziText() const { return AziLabel->text(); }
