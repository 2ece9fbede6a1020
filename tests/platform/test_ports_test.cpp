// A test-driven run moves the fixed UDP ports where its list says; any other run keeps them.

#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/test_ports.h"

namespace {

struct TestPortsRestore {
    QByteArray testing = qgetenv("TOVO_TESTING"), control = qgetenv("TOVO_TEST_CONTROL"), ports = qgetenv("TOVO_TEST_PORTS");
    ~TestPortsRestore() {
        qputenv("TOVO_TESTING", testing);
        qputenv("TOVO_TEST_CONTROL", control);
        qputenv("TOVO_TEST_PORTS", ports);
    }
};

TEST(TestPorts, AListMovesOnlyItsOwnPortsOnATestDrivenRun) {
    const TestPortsRestore restore;
    struct Case {
        const char *testing, *control, *list;
        quint16 fixed, expected;
    } cases[] = {
        {"1", "", "13010:40123,12040:40124", 13010, 40123},
        {"1", "", "13010:40123,12040:40124", 12040, 40124},
        {"", "/tmp/x.sock", " 13010 : 40123 ", 13010, 40123},  // a driven run, blanks around
        {"1", "", "13010:40123", 12081, 12081},                  // not in the list
        {"1", "", "13010:0,13010:70000,13010,13010:x", 13010, 13010},  // unusable pairs
        {"", "", "13010:40123", 13010, 13010},                   // an operator's run keeps its ports
    };
    for (const Case& c : cases) {
        qputenv("TOVO_TESTING", c.testing);
        qputenv("TOVO_TEST_CONTROL", c.control);
        qputenv("TOVO_TEST_PORTS", c.list);
        EXPECT_EQ(Platform::FixedPort(c.fixed), c.expected) << c.testing << "/" << c.control << "/" << c.list;
    }
}

}  // namespace
