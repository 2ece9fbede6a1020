// The real program on a 1024x768 screen: the digital window's Setup > Settings dialog opens wholly
// on the screen, and none of its pages needs a sideways scroll bar (an option half out of sight to
// the right is one the operator never finds).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <iostream>

#include "tests/support/program_walk.h"

namespace {

using EndToEnd::ProgramDriver;

// Turns an array of x, y, width and height into a rectangle, so [0, 0, 1024, 768] covers x 0 to
// 1023. Anything without exactly four elements gives a null QRect; contains() is false for one on
// either side, so missing geometry fails the check.
QRect SetupSmallRect(const QJsonValue& r) {
    const QJsonArray a = r.toArray();
    return a.size() == 4 ? QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()) : QRect();
}

class SetupDialogSmallScreenWalk : public EndToEnd::ProgramWalk {};

TEST_F(SetupDialogSmallScreenWalk, EveryPageFitsSidewaysAt1024x768) {
    SetSetting("Radio", "Digital 1 Type", "Soundcard");
    WithoutMachineDigitalEngines();
    ProgramDriver logger(home.path());
    OnScreen(logger, QSize(1024, 768));
    StartAndFillStation(logger);
    // A fatal assertion inside a helper only leaves that helper, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    Menu(logger, QStringLiteral("mnu_Window"), QStringLiteral("mnu_WindowDigitalInterface1"));
    ASSERT_TRUE(logger.WaitFor([&](const QJsonObject&) {
        return logger.Text(QStringLiteral("DigitalInterface#1")).value(QStringLiteral("found")).toBool();
    })) << ProgramDriver::ModalText(logger.LastState()).toStdString();
    // Whatever box the engine's start brings is answered first.
    logger.WaitFor([](const QJsonObject& s) { return !ProgramDriver::ModalClass(s).isEmpty(); }, 3000);
    // Return answers one box per turn. If another box follows at once, the wait runs out after 3
    // seconds and the next turn answers that one; the limit of three keeps a box that returns from
    // looping forever.
    for (int i = 0; i < 3 && !ProgramDriver::ModalClass(logger.State()).isEmpty(); ++i) {
        logger.Key(QStringLiteral("Return"));
        logger.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }, 3000);
    }
    Menu(logger, QStringLiteral("mnusetup"), QStringLiteral("mnusettings"));
    ASSERT_TRUE(logger.WaitFor(
        [](const QJsonObject& s) { return ProgramDriver::ModalClass(s) == QLatin1String("DigitalInterfaceSetup"); }))
        << ProgramDriver::ModalClass(logger.LastState()).toStdString() << ": "
        << ProgramDriver::ModalText(logger.LastState()).toStdString();

    // Each page in turn (Ctrl+Tab): the dialog on the screen and nothing scrolled sideways.
    QStringList saves;
    // The window list is fetched anew on each turn, because frame and contents belong to the page
    // now showing.
    for (int page = 0; page < 6; ++page) {
        QJsonObject dialog;
        for (const QJsonValue& v : logger.Windows())
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String("DigitalInterfaceSetup")) dialog = v.toObject();
        // Without this stop a missing dialog would pass the sideways check below, since an absent
        // array reads as empty.
        ASSERT_FALSE(dialog.isEmpty());
        SCOPED_TRACE("page " + std::to_string(page));
        const QRect frame = SetupSmallRect(dialog.value(QStringLiteral("frame")));
        EXPECT_TRUE(SetupSmallRect(dialog.value(QStringLiteral("screen"))).contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_TRUE(dialog.value(QStringLiteral("sideways")).toArray().isEmpty())
            << QJsonDocument(dialog.value(QStringLiteral("sideways")).toArray()).toJson(QJsonDocument::Compact).toStdString() << " in a dialog "
            << frame.width() << " px wide";
        for (const QJsonValue& t : dialog.value(QStringLiteral("texts")).toArray()) {
            const QString control = t.toObject().value(QStringLiteral("control")).toString();
            // Collects distinct names only, so a button seen again on a later turn does not raise
            // the count.
            if (control.startsWith(QLatin1String("QPushButton:cmdSave")) && !saves.contains(control)) saves << control;
        }
        logger.Key(QStringLiteral("Ctrl+Tab"));
    }
    std::cout << "[ measured ] pages with their own Save seen: " << saves.join(QStringLiteral(", ")).toStdString() << "\n";
    // Guards the loop itself: if Ctrl+Tab did nothing, the same page would be checked six times
    // and could pass. Two different Save buttons show that the page changed.
    EXPECT_GE(saves.size(), 2) << "the pages did not turn";
    logger.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(logger.WaitFor([](const QJsonObject& s) { return ProgramDriver::ModalClass(s).isEmpty(); }));
    ASSERT_TRUE(logger.Signal(SIGTERM, 30000));
}

}  // namespace
