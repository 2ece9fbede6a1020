/*
 * Holds the rotors in one list and passes commands, given by port number, on to the rotor
 * concerned. Initialize fills the list; a command then looks its rotor up by the port number
 * stored in it, and does nothing when none is found. List positions count from 1 and are separate
 * from port numbers, though the two agree after Initialize.
 */
#include "rotor-program/rotor_manager.h"

#include <QApplication>

#include "rotor-program/rotor.h"
#include "rotor-program/rotor_form.h"
#include "rotor-program/rotor_module.h"

using namespace RotorModule;

RotorManager::RotorManager(QObject* parent) : QObject(parent) {}

RotorManager::~RotorManager() = default;

Rotor* RotorManager::Add(Rotor* rotor) {
    rotor->setParent(this);
    m_rotors.push_back(rotor);
    return rotor;
}

Rotor* RotorManager::Item(int index) const {
    return index >= 1 && index <= count() ? m_rotors[static_cast<size_t>(index - 1)] : nullptr;
}

void RotorManager::Remove(int index) {
    if (index < 1 || index > count()) return;
    // Deleting the rotor also detaches it from this parent. Later rotors move down one place:
    // after Remove(3) the old Item(4) is Item(3).
    delete m_rotors[static_cast<size_t>(index - 1)];
    m_rotors.erase(m_rotors.begin() + (index - 1));
}

void RotorManager::Initialize() {
    m_startPort = kCommandPort;
    ReportingHosts = ReadIni("Rotors", "RotorReportingIP", "127.0.0.1").split(' ', Qt::SkipEmptyParts);
    for (int port = 1; port <= 16; ++port) {
        auto* rotor = new Rotor;
        rotor->SetPortNumber(port);
        rotor->SetRotorType(kRotorNone);
        Add(rotor);
    }
}

void RotorManager::CloseAll() {
    for (Rotor* r : m_rotors) r->ClosePort();
    QCoreApplication::quit();
}

Rotor* RotorManager::RotorFor(int port) const {
    // Port 17 follows the window's selection instead of the list, and gives null without a window
    // or a selection.
    if (port == kSelectedRotorPort) return gRotorForm ? gRotorForm->SelectedRotor() : nullptr;
    for (Rotor* r : m_rotors)
        if (r->PortNumber() == port) return r;
    return nullptr;
}

int RotorManager::RotorIndexFor(int port) const {
    for (int i = 0; i < count(); ++i)
        if (m_rotors[static_cast<size_t>(i)]->PortNumber() == port) return i + 1;
    return 0;
}

Rotor* RotorManager::RotorNamed(const QString& name) const {
    // Setup clears the description of an unused port, so an empty name would otherwise match such
    // a rotor.
    if (name.isEmpty()) return nullptr;
    for (Rotor* r : m_rotors)
        if (r->Description() == name) return r;
    return nullptr;
}

void RotorManager::GoAzi(int port, double heading) {
    if (Rotor* r = RotorFor(port)) r->GoAzi(heading, r->Offset(), r->Bidirectional());
}

void RotorManager::StopRotor(int port) {
    if (Rotor* r = RotorFor(port)) r->StopRotor();
}

void RotorManager::OnComm(int port) {
    if (Rotor* r = RotorFor(port)) r->OnComm();
}

void RotorManager::WriteStartPort(int port) { WriteIni("Rotors", "Start Port", QString::number(port)); }
