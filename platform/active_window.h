#pragma once
// A box or file dialog closing leaves the window system to pick the next active window, and
// with two entry windows open that can be the other radio's: the next call typed would then be
// logged on the wrong radio. Whoever shows a modal box keeps one of these for the box's life,
// so the window the operator worked in gets the keyboard back where it was.

#include <QPointer>
#include <QWidget>

namespace Platform {

class KeepActiveWindow {
public:
    KeepActiveWindow();
    ~KeepActiveWindow();
    KeepActiveWindow(const KeepActiveWindow&) = delete;
    KeepActiveWindow& operator=(const KeepActiveWindow&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

}  // namespace Platform
