#pragma once
// The rotor program's window: the selected rotor's heading on a compass, the heading box,
// Turn, Stop, ten presets, the menus, the poll timer and the two UDP sockets.

#include <QColor>
#include <QHostAddress>
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QUdpSocket;
class Rotor;
class RotorPort;
class RotorPanel;

class RotorForm : public QMainWindow {
    Q_OBJECT
public:
    // Twips (the window's unit of measure) per pixel.
    static constexpr double kTwips = 15.0;

    explicit RotorForm(QWidget* parent = nullptr);
    ~RotorForm() override;

    // Start-up: settings, presets, ports, rotor manager, sockets and the rotor list.
    void Form_Load();

    void UpdateRotorList();
    void HandleRotorXML(const QString& text, int index);
    // One datagram that arrived on a socket, with its sender.
    void RotorWinsock_Datagram(const QByteArray& data, const QHostAddress& sender, int index);
    void positionfor(double heading, int port);
    void SetRun(bool turning);
    void SetRotor(int index);
    void SetBearingLine(double heading);
    void ShowStatusText(const QString& text);

    Rotor* SelectedRotor() const { return m_selectedRotor; }
    void CloseCommandSocket();
    void BindCommandSocket();
    quint16 CommandSocketPort() const;
    RotorPort* RotorComm(int index) const;
    // Puts another port in place of serial control `index` (before Form_Load binds it).
    void SetRotorComm(int index, std::unique_ptr<RotorPort> port);

    // The compass bearing in degrees for a point, both in twips; 0 is up, clockwise.
    static double CompassAngle(double x, double y, double cx, double cy);
    // Where the bearing line ends for a heading, from a centre in twips.
    static QPointF BearingLineEnd(double heading, QPointF centre);

    // The compass geometry in twips, for the mouse handlers and their tests.
    QPointF CircleCentre() const;
    QRectF CircleSquare() const;
    QPointF LineEnd() const { return m_lineEnd; }
    QColor CircleColor() const { return m_circleColor; }
    QColor IdleColor() const { return m_idleColor; }
    static QColor TurningColor() { return QColor(0x78, 0xEB, 0xFF); }

    // Mouse on the window, positions in twips.
    void Form_MouseDown(double x, double y);
    void Form_MouseMove(double x, double y);
    void Form_MouseUp(double x, double y);

    // Controls, named as the window's design names them.
    QLabel* AziLabel = nullptr;
    QLabel* Offset = nullptr;
    QLineEdit* Azimuth = nullptr;
    QPushButton* GoBtn = nullptr;
    QPushButton* StopBtn = nullptr;
    std::array<QPushButton*, 10> Preset{};
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QTimer* RotorTimer = nullptr;
    std::array<QUdpSocket*, 2> RotorWinsock{};

    QAction* Mnu_FileAlwaysOnTop = nullptr;
    QAction* mnu_FileExit = nullptr;
    QAction* mnu_ToolsSetup = nullptr;
    QAction* mnu_SetupSetOffset = nullptr;
    QAction* mnu_ToolsBidirectional = nullptr;
    QAction* mnu_ToolsCalibrate = nullptr;
    QAction* mnu_ToolsProsistelC = nullptr;
    QAction* mnu_ToolsSetRotationLimits = nullptr;
    std::array<QAction*, 16> mnu_Rotors{};
    QMenu* mnuButton = nullptr;
    QAction* mnu_ButtonSetCurrent = nullptr;
    QAction* mnu_ButtonSetSpecific = nullptr;
    QAction* mnu_HelpHelp = nullptr;
    QAction* mnu_HelpAbout = nullptr;

public slots:
    void GoBtn_Click();
    void StopBtn_Click();
    void Preset_Click(int index);
    void Preset_MouseDown(int index, Qt::MouseButton button);
    void Mnu_FileAlwaysOnTop_Click();
    void mnu_ToolsSetup_Click();
    void mnu_SetupSetOffset_Click();
    void mnu_ToolsBidirectional_Click();
    void mnu_ToolsCalibrate_Click();
    void mnu_ToolsProsistelC_Click();
    void mnu_ToolsSetRotationLimits_Click();
    void mnu_Rotors_Click(int index);
    void mnu_ButtonSetCurrent_Click();
    void mnu_ButtonSetSpecific_Click();
    void mnu_HelpHelp_Click();
    void mnu_HelpAbout_Click();
    void RotorTimer_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void RotorWinsock_DataArrival(int index);
    void RotorWinsock_Error(int index);
    void SelectedRotor_Position(double heading);
    void SelectedRotor_Speed(double value);
    void ConnectSelectedRotor(Rotor* rotor);
    void ShowHeading(double heading);
    void SetPresetHeading(int index, int heading);
    void TurnToBox();
    static QString HelpPage();

    RotorPanel* m_panel = nullptr;
    std::array<std::unique_ptr<RotorPort>, 17> m_comm;
    Rotor* m_selectedRotor = nullptr;
    Rotor* m_foundRotor = nullptr;
    int m_menuPreset = 0;
    bool m_firstHeading = true;
    bool m_closingBoxShown = false;
    bool m_loaded = false;
    bool m_compassVisible = true;
    QColor m_idleColor;
    QColor m_circleColor;
    QPointF m_lineEnd;
    QList<QHostAddress> m_allowedSenders;

    friend class RotorPanel;
};
