#pragma once
// The sixteen rotors, one per serial port COM1 to COM16, in port order.

#include <QObject>
#include <QString>
#include <vector>

class Rotor;

class RotorManager : public QObject {
    Q_OBJECT
public:
    // The port number that stands for the rotor selected in the window.
    static constexpr int kSelectedRotorPort = 17;

    explicit RotorManager(QObject* parent = nullptr);
    ~RotorManager() override;

    int StartPort() const { return m_startPort; }
    void SetStartPort(int port) { m_startPort = port; }
    qint64 Hwnd() const { return m_hwnd; }
    void SetHwnd(qint64 hwnd) { m_hwnd = hwnd; }

    Rotor* Add(Rotor* rotor);
    Rotor* Item(int index) const;  // 1-based collection index
    int count() const { return static_cast<int>(m_rotors.size()); }
    void Remove(int index);
    const std::vector<Rotor*>& NewEnum() const { return m_rotors; }

    void Initialize();
    void CloseAll();
    Rotor* RotorFor(int port) const;
    int RotorIndexFor(int port) const;
    Rotor* RotorNamed(const QString& name) const;
    void GoAzi(int port, double heading);
    void StopRotor(int port);
    void OnComm(int port);
    void WriteStartPort(int port);

private:
    int m_startPort = 12040;
    qint64 m_hwnd = 0;
    std::vector<Rotor*> m_rotors;  // owned as QObject children
};
