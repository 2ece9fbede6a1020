#include "platform/active_window.h"

#include <QApplication>

namespace Platform {

KeepActiveWindow::KeepActiveWindow() : m_window(QApplication::activeWindow()), m_focus(QApplication::focusWidget()) {
    if (m_focus && m_focus->window() != m_window) m_focus = nullptr;
}

KeepActiveWindow::~KeepActiveWindow() {
    if (!m_window || !m_window->isVisible()) return;
    // Another modal box opened from here is now the right place for the keyboard.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_window) return;
    if (QApplication::activeWindow() != m_window) m_window->activateWindow();
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled()) m_focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace Platform
