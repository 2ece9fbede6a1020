#pragma once
// A stand-in MMTTY control that records every call made on it and answers as a test scripts
// it: property reads give the scripted answers, and the test raises the control's events
// (directly, or as the scripted reaction to a posted message). For the tests of the MMTTY
// adapter, the digital windows and the extra receive windows.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "digital/engines/mmtty_control.h"

class RecordingMmttyControl : public MmttyControl {
    Q_OBJECT
public:
    explicit RecordingMmttyControl(int windowNr = 1, QObject* parent = nullptr);

    // ---- the control ----
    void SetVisible(bool visible) override;
    void SetStartEnabled(bool on) override;
    void SetCommandLine(const QString& commandLine) override;
    QString KeyingPort() const override;
    void SetKeyingPort(const QString& port) override;
    void SetEngineTitle(const QString& title) override;
    bool IsConnected() const override { return m_connected; }
    void SetConnected(bool on) override;
    bool IsStarting() const override { return m_starting; }
    QString VersionText() const override { return m_versionText; }
    void SetTransmit(bool on) override;
    void SetSecondWindow(bool on) override;
    qint32 hWnd() const override { return m_hWnd; }
    qint32 EngineWindow(const QString& title) const override;
    void PostMmttyMessage(qint32 message, qint32 parameter) override;
    void StopTransmit(int how) override;
    void SendText(QString& text) override;

    // ---- what was done to it ----
    int WindowNr() const { return m_windowNr; }
    // Every call in order: "Visible False", "27 True", "11 <text>", "13 <text>", "14 <text>",
    // "10 True", "23 True", "6 True", "post <message> <parameter>", "31 <how>", "33 <text>".
    const QStringList& Calls() const { return m_calls; }
    // The posted messages alone.
    const std::vector<std::pair<int, int>>& Posted() const { return m_posted; }
    int PostedCount(int message) const;
    // How many times property 13 was read.
    int KeyingPortReads() const { return m_keyingPortReads; }
    bool IsVisible() const { return m_visible; }
    QString CommandLine() const { return m_commandLine; }
    QString EngineTitle() const { return m_title; }
    void ClearCalls();

    // ---- scripted answers ----
    // What property 10 reads; a put True does not change it unless ConnectOnStart is set.
    void SetConnectedAnswer(bool connected) { m_connected = connected; }
    // A put of True makes property 10 read True (MMTTY came up).
    void SetConnectOnStart(bool on) { m_connectOnStart = on; }
    void SetStartingAnswer(bool starting) { m_starting = starting; }
    void SetVersionText(const QString& text) { m_versionText = text; }
    void SetEngineWindowAnswer(qint32 handle) { m_engineWindow = handle; }
    // Message 11 is answered by event 16 with the posted word, as MMTTY confirms its switches.
    void SetEchoSwitches(bool on) { m_echoSwitches = on; }
    // Any other reaction to a posted message, run after the poster's call has returned.
    void OnPosted(int message, std::function<void(int parameter)> reaction);
    // The next call fails with this description (once).
    void FailNextCall(const QString& description) { m_failNext = description; }

    // ---- events raised by the test ----
    void RaiseConnected() { emit Connected(); }
    void RaiseCharacter(int code) { emit CharacterReceived(code); }
    // One event 10 per character of the text.
    void RaiseCharacters(const QString& text);
    void RaiseTransmitState(int state) { emit TransmitStateChanged(state); }
    void RaiseStatus(int code) { emit StatusReported(code); }
    void RaiseFrequencyBlock(int markHz, int spaceHz);
    void RaiseValue(int value) { emit ValueReported(value); }
    void RaiseSwitches(int word) { emit SwitchesChanged(word); }
    void RaiseText(const QString& text) { emit TextReported(text); }

private:
    void Record(const QString& call);

    int m_windowNr;
    QStringList m_calls;
    std::vector<std::pair<int, int>> m_posted;
    std::map<int, std::function<void(int)>> m_reactions;
    bool m_visible = true;
    bool m_startEnabled = false;
    QString m_commandLine;
    QString m_keyingPort;
    mutable int m_keyingPortReads = 0;
    QString m_title;
    bool m_connected = false;
    bool m_connectOnStart = false;
    bool m_starting = false;
    bool m_transmit = false;
    bool m_secondWindow = false;
    bool m_echoSwitches = false;
    QString m_versionText = QStringLiteral("Ver1.68");
    qint32 m_hWnd;
    qint32 m_engineWindow = 0;
    QString m_failNext;
};

// Hands out recording controls and keeps track of them for the test.
class RecordingMmttyEngines : public MmttyEngines {
public:
    std::unique_ptr<MmttyControl> CreateMmttyControl(int windowNr) override;
    // The last control made for the window; nullptr when none lives.
    RecordingMmttyControl* Last(int windowNr) const;
    int Created() const { return m_created; }

private:
    std::map<int, QPointer<RecordingMmttyControl>> m_last;
    int m_created = 0;
};
