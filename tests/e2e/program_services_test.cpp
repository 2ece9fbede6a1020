// The real program on an empty data folder installs every service its lower layers reach
// upward through before the operator sees the first window: a service left out would make a
// menu item or a key fail only when someone uses it.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "tests/support/program_driver.h"

namespace {

TEST(ProgramServicesTest, AFreshStartInstallsEveryService) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    EndToEnd::ProgramDriver program(home.path());
    ASSERT_TRUE(program.Start()) << program.Error().toStdString();
    // The first start opens the station dialog; start-up has wired the program by then.
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return !EndToEnd::ProgramDriver::ModalClass(s).isEmpty(); }))
        << "no first-start dialog";

    const QJsonObject services = program.Services();
    ASSERT_FALSE(services.isEmpty()) << "the program answered no service list";
    EXPECT_TRUE(services.contains(QStringLiteral("ConfigurationTargets")));
    for (auto it = services.begin(); it != services.end(); ++it)
        EXPECT_TRUE(it.value().toBool()) << "not installed: " << it.key().toStdString();

    EXPECT_TRUE(program.Signal(SIGTERM));
}

}  // namespace
