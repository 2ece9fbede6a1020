#pragma once
// The program's hidden main window: never shown, it owns what must outlive every visible
// window: the UDP sockets (rotor headings, the broadcast interface, the networked computers,
// the keying program's link), the audio record/play control and the rate graph's popup menu.

#include <QString>
#include <QWidget>
#include <functional>

#include "network/datagram_sender.h"

class QAction;
class QMenu;
class QUdpSocket;
namespace TovoV5WAVELib {
class TovoV5Wave;
}

class MainWindow : public QWidget, public DatagramSender {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Placed at the entry window's stored position (never above or left of the screen).
    void Form_Load();
    // Hands the audio control to the program and applies the audio settings; once, at the
    // end of the first entry window's load.
    void Initialize();
    // One datagram from MultiUDPSock to that address and port; a failure only reaches the
    // Info window's status.
    void SendToIP(const QString& ip, int port, const QString& data) override;
    // Listens for rotor headings on that local UDP port (13010); false when it cannot bind.
    bool BindRotorListener(quint16 port);

    QUdpSocket* RotorWinsock;
    QUdpSocket* UDPClient;
    QUdpSocket* MultiUDPSock;
    QUdpSocket* KeylinkOutgoing;
    QUdpSocket* KeylinkIncoming;
    TovoV5WAVELib::TovoV5Wave* TovoWave;
    QMenu* mnu_Graph;

    // The graph menu's items, in menu order: 30 and 60 minutes, 6/10/15/20 bars, the five
    // averaging choices.
    QList<QAction*> GraphMenuItems() const;

    // What one datagram does, as the socket handlers apply it (tests call these directly).
    void RotorHeadingArrived(const QString& datagram);
    // A wake-up datagram and the address it came from.
    void MultiUDPDatagramArrived(const QString& datagram, const QString& senderAddress);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void UDPClient_DataArrival();
    void MultiUDPSock_DataArrival();
    void RotorWinsock_DataArrival();
    void KeylinkIncoming_DataArrival();

private:
    void AddGraphItem(const QString& caption, std::function<void()> set);
    QList<QAction*> m_graphItems;
};

// The hidden main window of the program, once loaded.
inline MainWindow* gMainWindow = nullptr;

// Creates the hidden main window, runs its Load and Initialize; the first entry window calls
// it at the end of its load. While loaded it is the tool windows' owner (WindowRegistry::Owner)
// and the networked computers' datagram sender (gDatagramSender).
MainWindow* LoadMainWindow();
// Closes and deletes it (program end, tests).
void UnloadMainWindow();
