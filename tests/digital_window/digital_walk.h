// What the walks through the digital window in the real program share: finding a window or
// control by name, opening digital window 1 from the Window menu, and the window's Setup menu.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "tests/support/program_walk.h"

class DigitalWalk : public EndToEnd::ProgramWalk {
protected:
    // No engine of the machine: fldigi is not looked for on the search path (a walk that wants
    // it gives its own), and the windows' last engine is MMVARI, which the program has none of,
    // so the window opens without an engine and says so.
    void SetUp() override {
        ProgramWalk::SetUp();
        for (const char* key : {"Fldigi1Path", "Fldigi2Path"})
            SetSetting(QStringLiteral("Radio"), QString::fromLatin1(key), QStringLiteral("/nonexistent/fldigi"));
        for (const char* key : {"DI1LastUsedInterface", "DI2LastUsedInterface"})
            SetSetting(QStringLiteral("Configurer"), QString::fromLatin1(key), QStringLiteral("MMVARI"));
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
