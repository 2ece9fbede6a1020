#pragma once
// The link to a DX cluster node over telnet: connects to the node chosen in the cluster
// window, turns the received bytes into clean text lines, answers nothing by itself and keeps
// repeated DX spot lines from being processed twice within two minutes. The cluster window
// owns the socket and hands it over.
//
// Received bytes are only taken in when they arrive; the window takes the lines in bounded
// batches, one batch a turn of its event loop (TakeLines), so that a flood from a busy node
// never holds the operator's keys while every line is still handled, in the order it came.
//
// A receive or socket error is reported on the status line and in the error log: a bad node
// must never stop the operator with a box.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QTimer;

class TelnetInterface : public QObject {
    Q_OBJECT
public:
    explicit TelnetInterface(QObject* parent = nullptr);
    ~TelnetInterface() override;

    // The link of the loaded cluster window; nullptr when none.
    static TelnetInterface* Current();

    // Received, filtered text not yet split into lines.
    QString commstring;
    bool AlreadyReceiving = false;

    QTcpSocket* CommPort() const;
    void SetCommPort(QTcpSocket* socket);
    // The cluster window's telnet timer, which drains the buffer.
    void SetTelnetTimer(QTimer* timer) { m_timer = timer; }

    // The socket's state as the classic socket control numbers it: 0 closed, 1 open,
    // 2 listening, 3 connection pending, 4 resolving host, 5 host resolved, 6 connecting,
    // 7 connected, 8 peer is closing, 9 error.
    int State() const;
    static QString StateText(int state);
    // Why the last connect failed, in a few words: the socket's error ("Connection refused"),
    // or the state it was left in when no answer came.
    QString FailureReason() const;
    // The host the socket talks (or talked) to.
    QString RemoteHost() const { return m_host; }

    // Connects to the node named by the setting "Telnet Port" (its NODE row's Key, "host"
    // or "host:port"; port 23 when none).
    void Initialize();
    // Closes an open socket and waits (events running) up to 4 s for it to close.
    void WaitForPort(int port);
    void ClosePort();
    void ErrorReceived() { ClosePort(); }
    // Takes bytesTotal bytes (from the socket, or from bytes when given) and the message
    // text into the buffer and hands on at most one line; answers the remaining length.
    int OnComm(int bytesTotal, const QString& message = {}, const QByteArray* bytes = nullptr);
    // Takes the bytes waiting on the socket into the buffer, nothing more.
    void Receive();
    // Whether the buffer holds a line ready to be handed on.
    bool HasLine() const;
    // Hands on up to maxLines lines, fewer when budgetMs pass first, as one spot batch (their
    // rows written together); answers the number of lines handed on.
    int TakeLines(int maxLines, int budgetMs);
    // Empties the buffer when it cannot be worked off; the lines dropped are reported on the
    // status line and in the error log, so that no spot the node sent is lost unseen.
    void DropBacklog(const QString& reason);
    // A complete line (ending CR LF): shown only when it repeats a recent spot, else handed on.
    void PacketArrived(const QString& line);

    // The received bytes as text: telnet negotiation and control bytes dropped, LF made CR
    // (dropped after a CR of the same chunk), the apostrophe made "-".
    static QString FilterBytes(const QByteArray& bytes);
    // A prompt without a line end ("login: ") is to be shown as a line.
    static bool IsLogonPrompt(const QString& buffer);

signals:
    // A line for the cluster window's processing (PacketWindow::Telnet_PacketArrived).
    void LineArrived(const QString& line);
    // A repeated spot line, only to be shown (PacketWindow::TelnetShowMessage).
    void RepeatArrived(const QString& line, int lineClass);

private:
    void ReportError(const QString& where, int number, const QString& description);
    bool IsTimerRunning() const;

    QPointer<QTcpSocket> m_socket;
    QPointer<QTimer> m_timer;
    QString m_host;
    quint16 m_port = 0;
    bool m_socketError = false;
    int m_processorCount = 0;
};
