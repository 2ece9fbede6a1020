#pragma once
// Acting in a modal dialog that the code under test opens and waits for: the action runs
// inside the dialog's own event loop, as soon as a dialog of that type is the active modal
// widget.

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

namespace TestSupport {

// Runs act once on the next modal dialog of type T; the action must close the dialog (a
// dialog left open is a failure, and is closed). The returned timer stops by itself;
// a test that never opens such a dialog deletes it.
template <class T>
QTimer* OnModalDialog(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
        // A dialog the action left open would hold the test for ever.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open after the test's action";
            dialog->done(0);
        }
    });
    timer->start();
    return timer;
}

}  // namespace TestSupport
