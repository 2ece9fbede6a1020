#pragma once
// A screen as an operator's desktop has it: a private X server (Xvfb) of a given size with a
// light window manager (openbox) on it, so that the windows of a program started there get the
// frames and title bars a real desktop draws around them, and are placed where that window
// manager lets them stand. The display number is one nobody holds, chosen at start; the
// operator's own display is never used.

#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

class WindowManagerDisplay {
public:
    explicit WindowManagerDisplay(const QSize& screen);
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // Why the display cannot be had because a program is not installed; empty when it can.
    QString Missing() const { return m_missing; }
    // Why the display did not come up; empty when it did.
    QString Error() const { return m_error; }
    bool IsUp() const { return m_missing.isEmpty() && m_error.isEmpty(); }
    // DISPLAY for the programs shown on it (":N").
    QString Display() const { return m_display; }
    // Holds the window manager still (as a busy machine may keep it from its turn for a while)
    // and lets it go on again: windows shown meanwhile are framed only once it goes on.
    void SetWindowManagerHeld(bool held);

private:
    bool StartServer(const QSize& screen);
    bool StartWindowManager();
    void End(QProcess& p);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server, m_manager;
    QString m_display, m_missing, m_error;
    bool m_held = false;
};

}  // namespace TestSupport
