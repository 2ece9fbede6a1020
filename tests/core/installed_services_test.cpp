#include <gtest/gtest.h>

#include <functional>

#include "core/call_sign.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/settings_store.h"
#include "core/station_services.h"
#include "core/status_trace.h"
#include "tests/support/program_state_fixture.h"

namespace {

// The settings store and the status line reach the log database and the station only through
// the services that start-up installs: used before that, they throw instead of doing nothing.
class InstalledServices : public TestSupport::ProgramStateTest {
protected:
    void TearDown() override {
        gSettingsCatalog = savedCatalog;
        gStationView = savedView;
        gOperator.clear();
        ProgramStateTest::TearDown();
    }
    SettingsCatalog* savedCatalog = gSettingsCatalog;
    StationView* savedView = gStationView;
};

TEST_F(InstalledServices, CallsThrowWhileTheirServiceIsMissing) {
    ASSERT_NE(gSettingsCatalog, nullptr);
    ASSERT_NE(gStationView, nullptr);
    struct Case {
        const char* name;
        std::function<void()> uninstall;
        std::function<void()> call;
    };
    const auto noCatalog = [] { gSettingsCatalog = nullptr; };
    const auto noView = [] { gStationView = nullptr; };
    const Case cases[] = {
        {"GetSetting", noCatalog, [] { CommonWithVemb::GetSetting(QStringLiteral("Database Name"), QString()); }},
        {"GetSettingDefault", noCatalog, [] { CommonWithVemb::GetSettingDefault(QStringLiteral("Timeout"), 1); }},
        {"SaveSetting", noCatalog, [] { CommonWithVemb::SaveSetting(QStringLiteral("Timeout"), 1); }},
        {"DeleteSetting", noCatalog, [] { CommonWithVemb::DeleteSetting(QStringLiteral("Timeout")); }},
        {"OperatorCall", noView, [] { TovoLoggerCommon::OperatorCall(); }},
        {"StatusBarMessage", noView, [] { TovoLoggerCommon::StatusBarMessage(QStringLiteral("x"), false, false, 0); }},
        {"InfoWindowMessage", noView, [] { TovoLoggerCommon::InfoWindowMessage(QStringLiteral("x")); }},
    };
    for (const Case& c : cases) {
        c.call();  // installed: no station and no database yet, nothing to throw about
        c.uninstall();
        EXPECT_THROW(c.call(), ObjectNotSetError) << c.name;
        gSettingsCatalog = savedCatalog;
        gStationView = savedView;
    }
}

}  // namespace
