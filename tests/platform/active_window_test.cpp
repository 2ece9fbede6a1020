#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/active_window.h"

namespace {

struct Window {
    QWidget frame;
    QLineEdit* first = new QLineEdit(&frame);
    QLineEdit* second = new QLineEdit(&frame);
    Window() {
        auto* layout = new QVBoxLayout(&frame);
        layout->addWidget(first);
        layout->addWidget(second);
        frame.show();
    }
};

bool Activate(QWidget& w) {
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// With two entry windows open, the window the operator worked in gets the keyboard back where
// it was after a box, even when the window system handed activation to the other one.
TEST(KeepActiveWindowTest, GivesTheKeyboardBackToTheWindowInUse) {
    Window one;
    Window two;
    ASSERT_TRUE(Activate(one.frame));
    one.second->setFocus();
    {
        const Platform::KeepActiveWindow keep;
        ASSERT_TRUE(Activate(two.frame));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &one.frame; }));
    EXPECT_EQ(QApplication::focusWidget(), one.second);

    // A window closed meanwhile is left alone.
    {
        const Platform::KeepActiveWindow keep;
        ASSERT_TRUE(Activate(two.frame));
        one.frame.hide();
    }
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &two.frame);
}

}  // namespace
