// The attached panes as an operator reaches them in the real program: Window > Digital
// Interface, then Setup > Add. RX Windows > Enable Attached RX Windows, Layout > Side by Side
// and Open twice: panes "1" and "2" show inside the digital window, the others do not (the
// additional windows' own boxes carry the same names: "#1" asks the digital window of radio 1).

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class PanesWalk : public EndToEnd::ProgramWalk {
protected:
    static bool PanesShown(ProgramDriver& program, const QString& name) {
        return program.Text(name).value(QStringLiteral("found")).toBool();
    }
    // Setup > Add. RX Windows, then an entry of that menu (by name or caption).
    static void AddRxMenu(ProgramDriver& program, const QString& item) {
        program.ClickAt(QStringLiteral("MenuBar"), 18, 10);
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().contains(QStringLiteral("class"));
        })) << "the Setup menu did not open";
        program.Click(QStringLiteral("Add. RX Windows"));
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("popup")).toObject().value(QStringLiteral("name")).toString() == "mnuaddrxwin";
        })) << QJsonDocument(program.LastState()).toJson().toStdString();
        program.Click(item);
        ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) {
            return s.value(QStringLiteral("pending")).toInt() == 0 && s.value(QStringLiteral("running")).toInt() == 0;
        }));
    }
};

TEST_F(PanesWalk, TwoWindowsOpenedShowTheirPanesInTheDigitalWindow) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    // The sound-card engine's RTTY entry, where the additional windows belong.
    SetSetting("Configurer", "PSKMODE1", "5");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    Menu(program, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return PanesShown(program, QStringLiteral("DigitalInterface#1")); }))
        << ProgramDriver::ModalText(program.LastState()).toStdString();

    AddRxMenu(program, QStringLiteral("mnuEnableAttachedRXWins"));
    ASSERT_FALSE(HasFailure());
    AddRxMenu(program, QStringLiteral("Layout"));
    ASSERT_FALSE(HasFailure());
    program.Click(QStringLiteral("Side by Side"));
    ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Setting("Configurer", "IntRXLayout") == "DualSidebySide"; }));
    for (int k = 1; k <= 2; ++k) {
        AddRxMenu(program, QStringLiteral("mnuOpenRXWindows"));
        ASSERT_FALSE(HasFailure());
        const QString pane = QStringLiteral("Channelpause%1#1").arg(10 + k);
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return PanesShown(program, pane); }))
            << pane.toStdString() << " " << QJsonDocument(program.LastState()).toJson().toStdString();
        EXPECT_EQ(TextOf(program, pane), QString::number(k));
    }
    EXPECT_TRUE(PanesShown(program, QStringLiteral("rtfRX11#1")));
    EXPECT_TRUE(PanesShown(program, QStringLiteral("rtfRX12#1")));
    EXPECT_FALSE(PanesShown(program, QStringLiteral("rtfRX13#1")));
    EXPECT_FALSE(PanesShown(program, QStringLiteral("rtfRX14#1")));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
