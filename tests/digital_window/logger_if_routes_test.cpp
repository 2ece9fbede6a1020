// The digital windows' routes: which window each route reaches, by the focus window, a radio
// or the window that owns transmit, with window 1, window 2 or both loaded; and the "TX" mark
// that follows the transmit owner.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>

#include "core/globals.h"
#include "digital/engines/mmvari_fake.h"
#include "digital/window/digital_logger_if.h"
#include "digital/window/digital_window.h"
#include "messages/globals.h"
#include "radio/radio_interface.h"
#include "station/station.h"
#include "tests/digital_window/frame_fixture.h"
#include "tests/windows/partial_call_fixture.h"

namespace LoggerIfRoutesTest {

using FrameTest::DigitalFrameTest;

struct LoggerIfRouteCase {
    const char* loaded;  // the windows loaded: "1", "2", "12"
    const char* route;
    int key;             // focus window, radio or argument of the route
    int transmittingDI;  // gTransmittingDI before the route
    bool twoWindow;
    bool netOption;      // "Net On/Off with Run Change" ticked in the loaded windows
    const char* reached; // LastRoute afterwards
};

class LoggerIfRoutesTest : public DigitalFrameTest {
protected:
    void TearDown() override {
        gTransmittingDI = 0;
        DigitalFrameTest::TearDown();
    }
    // Exactly the windows of the set loaded (others closed).
    void Load(const QString& set) {
        for (int n : {2, 1}) {
            const bool wanted = set.contains(QString::number(n));
            DigitalWindow* w = DigitalWindows::Loaded(n);
            if (w && !wanted) {
                delete w;
                QCoreApplication::processEvents();
            }
        }
        for (int n : {1, 2})
            if (set.contains(QString::number(n)) && !DigitalWindows::Loaded(n)) Open(n);
    }
    static void Run(DigitalWindowRoutes& routes, const LoggerIfRouteCase& c) {
        const QString route = QString::fromLatin1(c.route);
        if (route == QLatin1String("RouteGrabCall")) {
            gStation->SetFocusWindowNr(c.key);
            routes.RouteGrabCall(false, false);
        } else if (route == QLatin1String("RouteSendRequest")) {
            gStation->SetActiveRadio(c.key == 2 ? gStation->rightradio() : gStation->leftradio());
            routes.RouteSendRequest(QStringLiteral("TU"), QStringLiteral("F3"), 2);
        } else if (route == QLatin1String("RouteAbortXmit")) {
            routes.RouteAbortXmit(c.key);
        } else if (route == QLatin1String("RouteTXButton")) {
            routes.RouteTXButton();
        } else if (route == QLatin1String("RouteRXButton")) {
            routes.RouteRXButton();
        } else if (route == QLatin1String("RouteClearRX")) {
            routes.RouteClearRX();
        } else if (route == QLatin1String("RouteAFCOff")) {
            routes.RouteAFCOff(c.key);
        } else if (route == QLatin1String("RouteAFCOn")) {
            routes.RouteAFCOn(c.key);
        } else if (route == QLatin1String("RouteNetOff")) {
            routes.RouteNetOff(c.key);
        } else if (route == QLatin1String("RouteNetOn")) {
            routes.RouteNetOn(c.key);
        } else if (route == QLatin1String("RouteAlign")) {
            routes.RouteAlign(c.key);
        } else if (route == QLatin1String("RouteClearGrabList")) {
            routes.RouteClearGrabList(c.key);
        } else {
            FAIL() << c.route;
        }
    }
};

TEST_F(LoggerIfRoutesTest, EachRouteReachesTheWindowItsKeyNames) {
    gSO2R = true;
    Start();
    ASSERT_NE(gStation->rightradio(), nullptr);
    DigitalWindowRoutes& routes = DigitalWindowRoutes::Instance();
    ASSERT_EQ(gDigitalLogger, &routes) << "the program installs the windows' own routes";

    const LoggerIfRouteCase cases[] = {
        // Both windows loaded.
        {"12", "RouteGrabCall", 1, 1, false, false, "RouteGrabCall 1"},
        {"12", "RouteGrabCall", 2, 1, false, false, "RouteGrabCall 2"},
        {"12", "RouteSendRequest", 1, 2, false, false, "RouteSendRequest 2"},  // single window: the owner
        {"12", "RouteSendRequest", 1, 2, true, false, "RouteSendRequest 1"},   // two windows: radio 1's
        {"12", "RouteSendRequest", 1, 0, false, false, "RouteSendRequest 1"},  // no owner yet is window 1
        {"12", "RouteSendRequest", 2, 1, false, false, "RouteSendRequest 2"},
        {"12", "RouteAbortXmit", 0, 0, false, false, "RouteAbortXmit 1 2"},    // before any transmission: both
        {"12", "RouteAbortXmit", 2, 1, false, false, "RouteAbortXmit 2"},
        {"12", "RouteAbortXmit", 0, 2, false, false, "RouteAbortXmit 2"},
        {"12", "RouteTXButton", 0, 2, false, false, "RouteTXButton 2"},
        {"12", "RouteTXButton", 0, 0, false, false, "RouteTXButton 1"},
        {"12", "RouteRXButton", 0, 1, false, false, "RouteRXButton 1"},
        {"12", "RouteClearRX", 0, 2, false, false, "RouteClearRX 2"},
        {"12", "RouteAFCOff", 2, 1, false, false, "RouteAFCOff 2"},
        {"12", "RouteAFCOn", 1, 2, false, false, "RouteAFCOn 1"},
        {"12", "RouteNetOff", 2, 1, false, true, "RouteNetOff 2"},
        {"12", "RouteNetOn", 2, 1, false, false, "RouteNetOn none"},  // the option is off
        {"12", "RouteAlign", 2, 1, false, false, "RouteAlign 2"},
        {"12", "RouteClearGrabList", 2, 1, false, false, "RouteClearGrabList 2"},
        {"12", "RouteClearGrabList", 3, 1, false, false, "RouteClearGrabList none"},
        // Window 1 only: "window 2 if loaded, else window 1".
        {"1", "RouteGrabCall", 2, 1, false, false, "RouteGrabCall 1"},
        {"1", "RouteSendRequest", 2, 1, false, false, "RouteSendRequest 1"},
        {"1", "RouteSendRequest", 1, 2, false, false, "RouteSendRequest none"},
        {"1", "RouteAbortXmit", 0, 0, false, false, "RouteAbortXmit 1"},
        {"1", "RouteTXButton", 0, 2, false, false, "RouteTXButton none"},
        {"1", "RouteClearRX", 0, 2, false, false, "RouteClearRX none"},
        {"1", "RouteAFCOff", 2, 1, false, false, "RouteAFCOff 1"},
        {"1", "RouteNetOn", 2, 1, false, true, "RouteNetOn 1"},
        {"1", "RouteAlign", 2, 1, false, false, "RouteAlign 1"},
        // Window 2 only: window 1's routes find nothing.
        {"2", "RouteGrabCall", 1, 2, false, false, "RouteGrabCall none"},
        {"2", "RouteGrabCall", 2, 2, false, false, "RouteGrabCall 2"},
        {"2", "RouteAFCOn", 1, 2, false, false, "RouteAFCOn none"},
        {"2", "RouteTXButton", 0, 2, false, false, "RouteTXButton 2"},
        {"2", "RouteSendRequest", 1, 1, false, false, "RouteSendRequest none"},
    };
    for (const LoggerIfRouteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loaded << ' ' << c.route << " key " << c.key << " owner "
                                        << c.transmittingDI << " two windows " << c.twoWindow);
        Load(QString::fromLatin1(c.loaded));
        gTwoWindow = c.twoWindow;
        for (int n : {1, 2})
            if (DigitalWindow* w = DigitalWindows::Loaded(n)) w->mnuNetOnOffwithRun->setChecked(c.netOption);
        gTransmittingDI = c.transmittingDI;
        routes.LastRoute.clear();
        Run(routes, c);
        EXPECT_EQ(routes.LastRoute.toStdString(), c.reached);
    }
}

TEST_F(LoggerIfRoutesTest, TheTransmitOwnerCarriesTheTxMarkAndFallsBackToWindowOne) {
    // The mark shows only on a window with an engine that runs: here MMVARI's stand-in modems.
    FakeMmvariEngines modems;
    MmvariEngines* const programModems = gMmvariEngines;
    gMmvariEngines = &modems;
    struct Restore {
        MmvariEngines* modems;
        ~Restore() {
            // The windows go before the stand-in modems they hold.
            for (int n : {2, 1})
                if (DigitalWindow* w = DigitalWindows::Loaded(n)) delete w;
            gMmvariEngines = modems;
        }
    } restore{programModems};
    Start();
    DigitalWindowRoutes& routes = DigitalWindowRoutes::Instance();
    DigitalWindow* w1 = Open(1);
    ASSERT_NE(w1, nullptr);

    // Radio 2 without window 2: window 1 owns transmit.
    routes.SetTransmittingDI(2);
    EXPECT_EQ(gTransmittingDI, 1);
    EXPECT_FALSE(w1->TxDot->isHidden());

    DigitalWindow* w2 = Open(2);
    ASSERT_NE(w2, nullptr);
    routes.SetTransmittingDI(2);
    EXPECT_EQ(gTransmittingDI, 2);
    EXPECT_TRUE(w1->TxDot->isHidden());
    EXPECT_FALSE(w2->TxDot->isHidden());

    routes.SetTransmittingDI(3);  // no such radio: nothing changes
    EXPECT_EQ(gTransmittingDI, 2);
    EXPECT_FALSE(w2->TxDot->isHidden());

    routes.SetTransmittingDI(1);
    EXPECT_EQ(gTransmittingDI, 1);
    EXPECT_FALSE(w1->TxDot->isHidden());
    EXPECT_TRUE(w2->TxDot->isHidden());

    // The last sent call is kept per radio; the system folder is none here.
    routes.SetLastSentCall(QStringLiteral("K1ABC"), 2);
    EXPECT_EQ(routes.LastSentCall(2), QStringLiteral("K1ABC"));
    EXPECT_EQ(routes.LastSentCall(1), QString());
    EXPECT_EQ(routes.SystemDirectory(), QString());
    EXPECT_EQ(routes.InterfaceType(1), w1->InterfaceType);
}

}  // namespace LoggerIfRoutesTest

namespace LoggerIfOwnCallTest {

// The own call in received text: the whole call, or a word holding its first four or more
// characters, unless such a fragment is a call of its own in the partial-call file.
class LoggerIfOwnCallTest : public PartialCallTest::PartialCallFileTest {};

TEST_F(LoggerIfOwnCallTest, FragmentsOfTheOwnCallAreItUnlessThePartialCallFileKnowsThem) {
    const QColor own(0x80, 0x40, 0x00);  // the shipped own-call colour
    station->SetMyCall(QStringLiteral("DL1XYZ"));
    DigitalWindowRoutes& routes = DigitalWindowRoutes::Instance();
    struct Case {
        QStringList known;  // calls of the partial-call file
        const char* word;
        bool isOwn;
    } cases[] = {
        {{"K1ABC"}, "DL1XYZ", true},
        {{"K1ABC"}, "DL1XYK", true},   // holds DL1X and DL1XY
        {{"K1ABC"}, "EDL1XQ", true},   // holds DL1X
        {{"DL1XY"}, "DL1XYK", false},  // DL1XY is somebody else
        {{"DL1XY"}, "DL1XYZ", true},   // the whole call always is
        {{"K1ABC"}, "DL2XYZ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WriteCalls(QStringLiteral("Master.DTA"), c.known);
        DBInterface::CloseMasterDTA();
        routes.ClearCallColourCache();
        bool known = false;
        QColor colour;
        try {
            colour = routes.CallStatusColor(QString::fromLatin1(c.word), 1, known);
        } catch (const std::exception&) {
            colour = QColor();  // a blank contest may refuse the later tests; it is no own call
        }
        EXPECT_EQ(colour == own, c.isOwn);
    }
}

}  // namespace LoggerIfOwnCallTest
