// What the walks through the digital window in the real program share: finding a window or
// control by name, opening digital window 1 from the Window menu, and the window's Setup menu.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "tests/support/program_walk.h"

class DigitalWalk : public EndToEnd::ProgramWalk {
protected:
    // A walk that wants fldigi gives its own.
    void SetUp() override {
        ProgramWalk::SetUp();
        WithoutMachineDigitalEngines();
    }
    static bool Shown(EndToEnd::ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    // Window > digital window 1, until it shows.
    static void OpenDigitalWindow(EndToEnd::ProgramDriver& program) {
        Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, QStringLiteral("DigitalInterface#1")); }))
            << EndToEnd::ProgramDriver::ModalText(program.LastState()).toStdString();
    }
    // The digital window's "Setup" title, clicked with the mouse, and an entry of it.
    static void SetupMenu(EndToEnd::ProgramDriver& program, const QString& item) {
        program.ClickAt(QStringLiteral("MenuBar"), 18, 10);
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        })) << "the Setup menu did not open";
        program.Click(item);
    }
    // Setup > Add. RX Windows, then an entry of that menu (by name or caption).
    static void AddRxMenu(EndToEnd::ProgramDriver& program, const QString& item) {
        SetupMenu(program, QStringLiteral("Add. RX Windows"));
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() == "mnuaddrxwin";
        })) << QJsonDocument(program.LastState()).toJson().toStdString();
        program.Click(item);
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("pending")).toInt() == 0 && s.value(QStringLiteral("running")).toInt() == 0;
        }));
    }
};
