#pragma once
// The reporter's window: receives the logger's score datagrams, keeps the latest document and
// posts it to the score service on its countdown or when the operator asks.

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkDatagram;
class QNetworkReply;
class QPushButton;
class QUdpSocket;
class TovoUDPMonitorSetupForm;

// The running settings, as read from section ExternalBroadcast; the setup dialog changes them.
struct ReporterSettings {
    QString ScorePostURL;
    QString ScoreReadURL;
    QString UpdateTime;
    int UseProxy = 0;
    QString ProxyAddress;
    QString ListeningIP;
    QString ListeningPort;
};

class TovoScoresForm : public QWidget {
    Q_OBJECT
public:
    static inline const QString kSection = QStringLiteral("ExternalBroadcast");
    static inline const QString kWindowSection = QStringLiteral("TovoScoresForm");

    // The command line names the settings file (see Common::ResolveIniPath).
    explicit TovoScoresForm(const QString& commandLine, QWidget* parent = nullptr);
    ~TovoScoresForm() override;

    QPushButton* btnRun = nullptr;
    QPushButton* btnRXRun = nullptr;
    QPushButton* SetupButton = nullptr;
    QPushButton* ShowResponse = nullptr;
    QLabel* CountdownLabel = nullptr;
    QLabel* InetStateLabel = nullptr;
    QLabel* Label1 = nullptr;
    QTimer UploadTimer;

    ReporterSettings& Settings() { return m_settings; }
    const QString& LastScoreXml() const { return m_lastScoreXml; }
    const QString& PostBody() const { return m_postBody; }
    const QString& LastResponse() const { return m_lastResponse; }
    bool IsSending() const { return m_isSending; }
    int Countdown() const { return m_countdown; }
    bool IsListening() const;
    quint16 ListeningPort() const;
    TovoUDPMonitorSetupForm* SetupDialog() const;

    // Datagrams count only from this computer or from the hosts named in DestinationIPs.
    bool AcceptsSender(const QHostAddress& sender) const;
    void ReceiveDatagram(const QNetworkDatagram& datagram);
    void HandleDatagram(const QString& text);
    void PostScore();

public slots:
    void UploadTimer_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void btnRun_Click();
    void btnRXRun_Click();
    void SetupButton_Click();
    void ShowResponse_Click();
    void ReceiveDatagrams();

private:
    void Load(const QString& commandLine);
    void Unload();
    // Empty when listening, otherwise why not.
    QString OpenUdpListener(const QString& address, const QString& port);
    void Inet1_StateChanged(int state);
    void ReplyFinished(QNetworkReply* reply);
    void ApplyProxy();

    ReporterSettings m_settings;
    QString m_lastScoreXml;
    QString m_postBody;
    QString m_lastResponse;
    bool m_isSending = false;
    int m_countdown = 0;
    bool m_unloaded = false;

    QNetworkAccessManager* Inet1 = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUdpSocket* m_socket = nullptr;
    QList<QHostAddress> m_acceptedSenders;
    QPointer<TovoUDPMonitorSetupForm> m_setup;
};
