// The grab list as an operator reaches it in the running program: the digital window opened
// from the entry window's menu shows its transmit mark, the list's pop-up menu offers its
// three entries, and Grab with nothing selected gives the keyboard back to the entry window.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/support/program_driver.h"
#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class RxProgramWalk : public DigitalWalk {
protected:
    static QStringList RxWalkMenu(const QJsonObject& state) {
        QStringList items;
        for (const auto& item : state.value(QStringLiteral("menu")).toArray()) items << item.toString();
        return items;
    }
};

TEST_F(RxProgramWalk, TheGrabListAnswersItsMenuAndGrabInTheRunningProgram) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(program.Services().value(QStringLiteral("DigitalEntryTargets")).toBool());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QStringLiteral("DigitalInterface#1")); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();
    // Window 1 owns transmit, but no engine runs here: no "TX" mark says it would send.
    EXPECT_FALSE(Shown(program, QStringLiteral("TxDot")));

    program.RightClick(QStringLiteral("Calltext"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return RxWalkMenu(s).size() == 3; }))
        << QJsonDocument(program.LastState()).toJson().toStdString();
    const QStringList items = RxWalkMenu(program.LastState());
    EXPECT_EQ(items.value(0), QStringLiteral("mnuCallTextClear=Clear List"));
    EXPECT_EQ(items.value(1), QStringLiteral("mnuCalltextCallClear=Clear Selected Call"));
    EXPECT_TRUE(items.value(2).endsWith(QStringLiteral("=Sort Order")));
    program.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return RxWalkMenu(s).isEmpty(); }));

    // Grab with an empty list: nothing to grab, no message, the entry window has the keys.
    program.Click(QStringLiteral("Callsend"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) {
        return ProgramDriver::ModalClass(s).isEmpty() && ProgramDriver::ActiveClass(s) == QLatin1String("EntryWindow");
    })) << QJsonDocument(program.LastState()).toJson().toStdString();
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
