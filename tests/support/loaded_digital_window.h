#pragma once
// A digital window as the program finds it: an unparented form carrying that window's
// objectName. It counts as loaded from construction to destruction, shown or not, so a test
// opens and closes "the window" by the object's lifetime, without the real window class.

#include <QWidget>
#include <memory>

#include "core/digital_window_active.h"

namespace TestSupport {

class LoadedDigitalWindow {
public:
    // windowNr 1 (radio 1's window) or 2 (radio 2's).
    explicit LoadedDigitalWindow(int windowNr) : m_form(std::make_unique<QWidget>()) {
        m_form->setObjectName(windowNr == 2 ? TovoLoggerCommon::kDigitalWindow2Name
                                            : TovoLoggerCommon::kDigitalWindow1Name);
    }
    QWidget* Form() const { return m_form.get(); }

private:
    std::unique_ptr<QWidget> m_form;
};

}  // namespace TestSupport
