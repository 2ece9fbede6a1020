#pragma once
// The per-port dialog: serial framing, what the DTR and RTS lines do (pins 17 and 16 on a
// parallel port), PTT delay, CI-V address, the radio or VFO the port serves, the digital
// window it feeds, Winkey, voice keyer, footswitch, external interrupts, PTT by radio command,
// the SO2R controller's protocol and, for a serial port, the device it opens. It edits one
// port of the configuration dialog's working port manager; nothing reaches the settings file
// from here. The controls follow each other as their values change (checking Winkey selects
// protocol "None", which hides the voice-keyer box), and OK refuses what cannot work before
// anything is written into the port.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TovoPort;
class TovoPortManager;

class ConfigurerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 13;

    explicit ConfigurerDialog(QWidget* parent = nullptr);

    // Set by the caller before Initialize.
    TovoPort* port = nullptr;
    TovoPortManager* Ports = nullptr;

    // Shows the port in the controls; fills in the standard CI-V and port addresses where the
    // port has none and clears the options its kind of port cannot have.
    void Initialize();

    // The serial-settings advice for a radio model ("" for none); the voice-keyer note on a
    // parallel port.
    static QString AdviceText(int radioType, bool parallelPort);
    // TS-480, TS-590 and TS-990 key digital modes through the accessory jack by command.
    static bool SupportsAccPtt(int radioType) { return radioType == 118 || radioType == 120 || radioType == 145; }

    QComboBox* BaudRate;
    QComboBox* Parity;
    QComboBox* DataBits;
    QComboBox* StopBits;
    QComboBox* DTR;
    QComboBox* RTS;
    QLineEdit* IcomCode;
    QComboBox* RadioNr;
    QLineEdit* PTTDelay;
    QComboBox* DigitalWndNr;
    QCheckBox* ExternalInterrupts;
    QCheckBox* Winkey;
    QCheckBox* DVK;
    QComboBox* TwoRadioProtocolCombo;
    QComboBox* FootSwitch;
    QLineEdit* PortAddress;
    QCheckBox* HdwAndSoftPtt;
    QCheckBox* DigitalAccPtt;
    QCheckBox* RadioDigitalPTT;
    QCheckBox* RadioSsbPTT;
    QCheckBox* RadioCwPTT;
    // Where a serial port is on this computer: a device path, or empty for the COM number's own.
    QComboBox* PortDevice;
    QLabel* Label1;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* HelpBtn;

    QLabel* SpeedLabel;
    QLabel* ParityLabel;
    QLabel* DatabitsLabel;
    QLabel* StopBitsLabel;
    QLabel* DTRLabel;
    QLabel* RTSLabel;
    QLabel* IcomLabel;
    QLabel* Label9;
    QLabel* PTTLabel;
    QLabel* DigWndNrLabel;
    QLabel* DigWndNrInfo;
    QLabel* TwoRadioLabel;
    QLabel* FSLabel;
    QLabel* PortAddressLabel;
    QLabel* DeviceLabel;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void HelpBtn_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void UpdateControls();
    // Spreads the designed places until every caption, box text and the model note shows whole.
    void FitToTexts();
    QString PortName() const;
    bool IsParallelPort() const;

    void DTR_Change();
    void RTS_Change();
    void Winkey_Click();
    void TwoRadioProtocolCombo_Click();
    void DigitalAccPtt_Click();
    void RadioDigitalPTT_Click();
};
