#include "platform/active_window.h"

#include <QApplication>
#include <QTimer>

namespace Platform {

namespace {

void Restore(QWidget* window, QWidget* focus) {
    if (!window || !window->isVisible()) return;
    // Another modal box opened meanwhile is now the right place for the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return;
    if (QApplication::activeWindow() != window) window->activateWindow();
    if (focus && focus->isVisible() && focus->isEnabled() && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

KeepActiveWindow::KeepActiveWindow() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {
    if (m_focus && m_focus->window() != m_window) m_focus = nullptr;
}

KeepActiveWindow::~KeepActiveWindow() {
    if (!m_window) return;
    Restore(m_window, m_focus);
    // The window system reports the closed box's successor later, as an event of its own; the
    // window in use takes the keyboard back once those events are through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Restore(m_window, m_focus);
    QTimer::singleShot(0, m_window, [window = m_window, focus = m_focus] { Restore(window, focus); });
}

}  // namespace Platform
