#pragma once
// Waits for a condition another process brings about: asked at once, then again after short
// pauses that grow to 50 ms, so a quick answer is seen quickly and a slow one costs little.

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace TestSupport {

template <typename Test>
bool WaitUntil(Test test, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    int pause = 5;
    for (;;) {
        if (test()) return true;
        if (t.elapsed() >= timeoutMs) return false;
        QThread::msleep(pause);
        pause = std::min(pause * 2, 50);
    }
}

}  // namespace TestSupport
