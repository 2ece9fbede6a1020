#pragma once
// The reporter's setup: posting interval, the service's two addresses and the proxy.
// The listening address and port belong to the logger and are only shown.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct ReporterSettings;

class TovoUDPMonitorSetupForm : public QDialog {
    Q_OBJECT
public:
    // Edits the reporter's running settings; OK writes them to the settings file as well.
    explicit TovoUDPMonitorSetupForm(ReporterSettings& settings, QWidget* parent = nullptr);

    QComboBox* cbUpdateTime = nullptr;
    QLineEdit* tbURL = nullptr;
    QLineEdit* tbScoreReadURL = nullptr;
    QLineEdit* tbListeningIP = nullptr;
    QLineEdit* tbListeningPort = nullptr;
    QCheckBox* chkUseProxy = nullptr;
    QLineEdit* tbProxyAddress = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;

private slots:
    void btnDefault_Click();
    void btnCancel_Click();
    void btnOK_Click();

private:
    void LoadFields();

    ReporterSettings& m_settings;
};
