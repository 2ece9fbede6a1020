#pragma once
// Networked-computer mode as the first entry window runs it: the TCP sockets of the network
// (the listening socket, the accepted connections, one outgoing connection per station), the
// ten-second stats timer, the wipe-log timer, starting and ending the mode, this computer's
// networked number at start, and the commands of the networked-computer menus.

#include <QObject>
#include <QString>
#include <memory>

#include "network/multi_op_manager.h"

class EntryWindow;
class QTcpSocket;
class QTimer;

class EntryNetwork : public QObject {
    Q_OBJECT
public:
    static constexpr int kStatsIntervalMs = 10000;
    static constexpr int kWipelogIntervalMs = 60000;

    // Made by the first entry window at its load.
    explicit EntryNetwork(EntryWindow& window);
    ~EntryNetwork() override;
    // The first entry window's; nullptr before it loads.
    static EntryNetwork* First();
    // The network manager while networked-computer mode runs.
    static MultiOpManager* Manager();

    void GetMyNetworkedNumber();
    void SetUpMultiOp();
    // The wake-up datagrams' socket (the hidden main window's) on this computer's port; done
    // again once that window is loaded, since networked mode starts before it at load.
    void BindWakeUpSocket();
    void StartStopMultiUserMode();
    void RestartMultiUserMode();
    // The end of the program: every connection closed, the manager released.
    void CloseAll();
    void DataArrival(QTcpSocket* socket, int index);
    // Catches data whose socket event was missed, and announces the active radio's frequency
    // when it moved; each second.
    void PollNetworkSockets();
    void AnnounceFrequency();
    // One stats tick; true when it reconnected and sent the serial-number tables.
    bool StatsTimer_Timer();
    void StartStatsTimer();
    // A log wipe in networked mode: the serial-number tables rest for up to ten minutes.
    void StartWipelogTimer();
    void WipelogTimer_Timer();
    bool IsWipelogTimerRunning() const;
    // A window that gave way to another computer's transmission (ReadyGo) resumes once that
    // computer has stopped: status line cleared, the flag cleared, the CQ repeat run at once
    // when it is on. Each second.
    static void ResumeAfterOtherStation(EntryWindow& w);
    // Contest changed: in a multi-two or multi-one log, asks which station this is.
    void ChooseRunStation();

    // The pass frequency an operator's typed value stands for: 1-999 is kHz within the
    // radio's current 1000 kHz, anything else as typed.
    static double PassFrequencyFor(double typed, double radioKHz);

    MultiSocketArrays Sockets;

    // The check marks of the networked-computer items as the settings have them (each
    // entry window at its start).
    static void ShowMenuStates(EntryWindow& w);

    // Installs the menu commands and keys of networked mode; once at start-up.
    static void Install();

private:
    void ServerNewConnection();
    void ServerClose(int index);
    void ClientClose(int index);
    void WireClient(QTcpSocket* socket, int index);
    bool IsBound(QTcpSocket* socket) const;

    EntryWindow& m_window;
    std::unique_ptr<MultiOpManager> m_manager;
    QTimer* m_statsTimer = nullptr;
    QTimer* m_wipelogTimer = nullptr;
    int m_statsCount = 0;
    bool m_firstStatsTick = true;
    int m_wipelogTicks = 0;
};
