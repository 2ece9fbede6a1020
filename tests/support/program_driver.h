#pragma once
// The real tovo-logger as a separate process on its own data folder, driven through its test
// control line with key presses and mouse clicks only, as an operator's hands would.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <functional>

namespace EndToEnd {

class ProgramDriver {
public:
    explicit ProgramDriver(QString home);
    ~ProgramDriver();

    // The program started: "tovo-logger", or a companion program beside it ("tovorotor").
    void SetProgram(const QString& name) {
        m_program = name;
        // Beside a running logger on the same folder, a control line of its own.
        m_controlPath = m_controlPath.replace(QStringLiteral("control.sock"), name + QStringLiteral(".sock"));
    }
    // An environment variable given to the program at its next start.
    void SetEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }
    // The UDP port this run uses in place of a fixed one (13010 rotor headings, 12040 rotor
    // commands): each driver takes free ports of its own, so walks side by side never share
    // one. A port the program reads from its settings (RotorStartPort) is the walk's to write.
    quint16 Port(quint16 fixed) const;
    // Starts the program and connects to its control line; false (with Error()) when either fails.
    bool Start();
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }
    QProcess& Process() { return m_process; }
    QString Error() const { return m_error; }

    // Input, carried out in order by the program.
    void Key(const QString& sequence);
    void Type(const QString& text);
    void Click(const QString& objectNameOrMenuText);
    void RightClick(const QString& objectName);
    // A key held down ("Shift") and let go.
    void Press(const QString& sequence);
    void Release(const QString& sequence);
    // A key pressed and let go at once, the release already waiting while the press is handled
    // (as a quick tap comes from the window system).
    void Tap(const QString& sequence);
    // A left click at a pixel of the widget.
    void ClickAt(const QString& objectName, int x, int y);

    // Names may end in "#n" for the widget in a window of radio n.

    // Sets ("yyyy-MM-dd HH:mm:ss") or moves on ("+seconds") the program's test clock, in order
    // with the inputs; false when the program refused (no test clock).
    bool MoveClock(const QString& argument);

    // What the program shows.
    QJsonObject State();
    QJsonObject Text(const QString& objectName);
    // Each visible window, the one in front first: how it stands on the screen (frame, smallest
    // usable size, screen, menu bar, controls its edge cuts, exchange captions).
    QJsonArray Windows();
    // A PNG picture of the window of that name ("." the one in front); false when none.
    bool Grab(const QString& windowName, const QString& file);
    // The close button of that window's title bar.
    void Close(const QString& windowName);
    // The window's frame dragged by its title bar to that top-left.
    void Move(const QString& windowName, int x, int y);
    // Each service the program installs at its start, and whether it is installed.
    QJsonObject Services();
    // The longest time in ms since the last ask that the program's windows went without their
    // events: "wall" by the clock, "cpu" by the processor time its windows' thread used.
    QJsonObject Stall();
    // Polls the state until the test holds or the time is up; the last state is kept. The time
    // counts while the program is idle, not while it is still carrying out the inputs it was
    // given (bounded all the same, so that a hung program ends the wait).
    bool WaitFor(const std::function<bool(const QJsonObject&)>& test, int ms = 15000);
    const QJsonObject& LastState() const { return m_last; }
    // Polls every few milliseconds for a wait's first half second instead of every 50 ms. Only
    // for a driver whose waits look for what its inputs bring about (or for no "pending" input):
    // a quick poll may otherwise see a box that the keys already sent are about to close.
    void SetQuickPolls(bool quick) { m_quickPolls = quick; }

    // Types the path into the file dialog in front and takes it; true once the dialog has gone.
    // The keys wait until the window system has made the dialog the active window: activated
    // while its name was being typed, the dialog lost the keys that followed to the window
    // behind it. A Return that only closes the path completer's list is followed by another.
    bool ChooseFile(const QString& path, int ms = 30000);
    // Chooses the contest of that key in the open File > New dialog: typed into its contest box
    // and taken with Return; true once the box shows it (else Error() tells what it shows).
    bool ChooseContest(const QString& key, int ms = 30000);

    // Helpers on a state.
    static QString ModalClass(const QJsonObject& s);
    static QString ModalText(const QJsonObject& s);
    static QString ActiveClass(const QJsonObject& s);
    static QString FocusName(const QJsonObject& s);
    static QString FocusText(const QJsonObject& s);
    // Every input sent before the state was read has run to its end (none waits, none is at work
    // or waiting in a box it raised).
    static bool InputsDone(const QJsonObject& s);

    // Ends the program with a signal and waits for it; true when it ended in time.
    bool Signal(int signalNumber, int ms = 15000);

private:
    QString Ask(const QString& line);

    QString m_home;
    QString m_program = QStringLiteral("tovo-logger");
    QString m_controlPath;
    QProcess m_process;
    QLocalSocket m_socket;
    QJsonObject m_last;
    bool m_quickPolls = false;
    QString m_error;
    QProcessEnvironment m_environment;
    QList<QPair<quint16, quint16>> m_ports;  // fixed, moved
};

}  // namespace EndToEnd
