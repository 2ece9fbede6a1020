// The attached panes as an operator reaches them in the real program: Window > Digital
// Interface, then Setup > Add. RX Windows > Enable Attached RX Windows, Layout > Side by Side
// and Open twice: panes "1" and "2" show inside the digital window, the others do not (the
// additional windows' own boxes carry the same names: "#1" asks the digital window of radio 1).

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>

#include "tests/digital_window/digital_walk.h"

namespace {

using EndToEnd::ProgramDriver;

class PanesWalk : public DigitalWalk {
protected:
};

TEST_F(PanesWalk, TwoWindowsOpenedShowTheirPanesInTheDigitalWindow) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    // The sound-card engine's RTTY entry, where the additional windows belong.
    SetSetting("Configurer", "PSKMODE1", "5");
    ProgramDriver program(home.path());
    StartUntilReady(program);
    ASSERT_FALSE(HasFailure());
    OpenDigitalWindow(program);
    ASSERT_FALSE(HasFailure());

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
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject&) { return Shown(program, pane); }))
            << pane.toStdString() << " " << QJsonDocument(program.LastState()).toJson().toStdString();
        EXPECT_EQ(TextOf(program, pane), QString::number(k));
    }
    EXPECT_TRUE(Shown(program, QStringLiteral("rtfRX11#1")));
    EXPECT_TRUE(Shown(program, QStringLiteral("rtfRX12#1")));
    EXPECT_FALSE(Shown(program, QStringLiteral("rtfRX13#1")));
    EXPECT_FALSE(Shown(program, QStringLiteral("rtfRX14#1")));
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
