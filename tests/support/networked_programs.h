#pragma once
// Several real tovo-logger processes as the computers of one networked station: each has its
// own data folder and its own loop-back address (the last part 11 for station 0, 12 for
// station 1 ...), the same StationIP list ("0:Run", "1:Mult", "2:Spare" ...) and networked-
// computer mode on. They run offscreen and are driven through their test control lines.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

#include "tests/support/loopback_block.h"
#include "tests/support/program_driver.h"

namespace TestSupport {

class NetworkedPrograms {
public:
    // count computers; names are given in station order.
    explicit NetworkedPrograms(int count, QStringList names = {"Run", "Mult", "Spare"});
    ~NetworkedPrograms();

    int Count() const { return int(m_computers.size()); }
    // The loop-back address of station n: 127.<this run's block>.0.<11 + n>, so runs side by
    // side on one machine never meet.
    QString Address(int n) const;
    QString Name(int n) const { return m_names.value(n); }
    QString Home(int n) const { return m_computers[size_t(n)].home->path(); }
    EndToEnd::ProgramDriver& Program(int n) { return *m_computers[size_t(n)].program; }

    // The data folder of station n made ready: a first run of the program made its files,
    // then the station list and networked-computer mode went in. False (with Error()) on failure.
    bool Prepare(int n);
    // From now on Prepare lists the other computers at their relay addresses (RelayAddress),
    // so that every connection between two computers runs through a NetworkRelay.
    void UseRelay() { m_throughRelay = true; }
    // Where the relay stands in for station n: 127.<this run's block>.1.<11 + n>.
    QString RelayAddress(int n) const;
    // Starts station n (on its prepared folder) and waits for its entry window, taking every
    // box of the start with Enter (their texts are kept in Boxes()).
    bool Start(int n);
    // An environment variable given to every computer at its next start.
    void SetEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }
    // Ends station n at once (SIGKILL).
    bool Kill(int n);
    // Ends station n as an operator's terminate signal does.
    bool Stop(int n);
    QString Error() const { return m_error; }
    QStringList Boxes(int n) const { return m_computers[size_t(n)].boxes; }

    // Config > Networked-Computer Tools > Show Connections on station n: the message window's
    // text (the window is closed again).
    QString ShowConnections(int n);
    // Waits until station n's connection list holds every line of the test.
    bool WaitForConnections(int n, const std::function<bool(const QString&)>& test, int ms, QString* last = nullptr);
    // The line of station `other` in a connection list ("" when none).
    static QString StationLine(const QString& connections, int other);

    // Config > Networked-Computer Tools > Trace Networked-Computer Messages on station n, the
    // trace going to path.
    bool StartTrace(int n, const QString& path);
    // Waits for the entry window of station n to be ready (no box, no menu).
    bool WaitForEntryWindow(int n, int ms = 20000);
    // Config > Networked-Computer Tools on station n, open for a click on one of its items.
    void OpenNetworkTools(int n);

private:
    struct Computer {
        std::unique_ptr<QTemporaryDir> home;
        std::unique_ptr<EndToEnd::ProgramDriver> program;
        QStringList boxes;
    };
    bool Launch(int n);
    std::vector<Computer> m_computers;
    QStringList m_names;
    QMap<QString, QString> m_environment;
    LoopbackBlock m_block;
    bool m_throughRelay = false;
    QString m_error;
};

// The link between the computers of a NetworkedPrograms run that UseRelay: it stands in for
// each station at its relay address, passes TCP connections and wake-up datagrams on to the
// station's own address (coming from the sender's relay address, so that every computer sees
// its peers where its station list puts them), and can cut computers off as a broken cable
// or switch does: their connections stay open but carry nothing (the bytes wait, as a kernel
// keeps unacknowledged bytes for its retransmissions), their new connections are refused and
// their datagrams are lost. Fail ends the connections of the cut computers, as a kernel does
// when its retries run out. It runs on a thread of its own, so the test may wait in any way
// meanwhile.
class NetworkRelay {
public:
    explicit NetworkRelay(const NetworkedPrograms& net);
    ~NetworkRelay();
    // Listening for every station; false (with Error()) when an address is taken.
    bool Start();
    QString Error() const { return m_error; }
    // Station n is cut off from all the others (until Heal).
    void Cut(int n);
    // The connections of the cut stations end (reset).
    void Fail();
    // Nothing is cut any more; the bytes that waited go on, as they do after a short cut.
    void Heal();
    // New connections and datagrams pass again, but the connections that outlived the cut
    // stay silent, as TCP's retransmission back-off keeps them for a minute or more after a
    // long cut; they still end when either side closes them.
    void HealKeepingOldConnectionsStalled();
    // Bytes that could not cross a cut so far (held back or lost).
    qint64 Dropped() const;
    // Connections the relay passed on to a station so far.
    int Passed() const;

private:
    class Worker;
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr;
    QString m_error;
};

}  // namespace TestSupport
