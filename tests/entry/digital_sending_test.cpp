// A function-key message in a digital mode: what reaches the digital windows (the recording
// stand-in that answers for them) after the entry window's own digital macros, the hand-over
// of a "{CTRLF" message to the other radio, the sent time, and the transmitter by hand.

#include <QPushButton>

#include "contest/contest_rules_base.h"
#include "core/digital_window_active.h"
#include "core/mode.h"
#include "core/settings_store.h"
#include "core/startup_settings.h"
#include "entry/entry_keys.h"
#include "entry/message_sending.h"
#include "messages/digital_sending.h"
#include "tests/support/recording_digital_logger.h"
#include "messages/globals.h"
#include "contest/globals.h"
#include "tests/entry/logging_road_fixture.h"

namespace {

using LoggingRoadTest::RoadTest;
using Call = RecordingDigitalLogger::Call;

class DigitalSendingTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        OpenLog("CQWWCW");
        Start();
    }
    void Start() {
        MessageSending::Install();
        digital = &TestSupport::InstallRecordingDigitalLogger();
        digital->Calls.clear();
        digital->Engine[1] = digital->Engine[2] = QString();
        gMode->SetLogModeRule(0);  // the radio's mode is the contact's
        Tune(1, 14085, "RTTY");
        gTransmittingDI = 1;
        gPendingSCQ = false;
        gCtrlFxPending = false;
        w->RunBox->setChecked(true);
    }
    void TearDown() override {
        gEntryKeyTargets = EntryKeyTargets{};
        gSending = nullptr;
        gSO2R = false;
        gCTRLFXToggle = false;
        gIsSentTimeExchange = false;
        gTransmittingDI = 0;
        gPendingSCQ = false;
        gDigitalXmitOn = false;
        gLastSentRadioNr = 0;
        RoadTest::TearDown();
    }
    static void SetKey(EntryWindow* window, int key, const QString& message) {
        window->sendBtn[key]->setText(QStringLiteral("K%1").arg(key + 1));
        window->sendBtn[key]->setProperty("Tag", message);
    }
    QList<Call> Sent() const {
        QList<Call> sent;
        for (const Call& c : digital->Calls)
            if (c.route == QLatin1String("RouteSendRequest")) sent << c;
        return sent;
    }
    RecordingDigitalLogger* digital = nullptr;
};

TEST_F(DigitalSendingTest, TheDigitalWindowGetsTheTextAfterTheDigitalMacros) {
    w->CallSign->setText(QStringLiteral("K1ABC"));
    const struct {
        const char* message;
        const char* engine;   // the first digital window's engine
        const char* routes;   // what reached the digital windows, in order
        const char* sent;     // the text handed over ("-": none)
        int rate;             // the baud rate asked for (0: none)
    } cases[] = {
        {"{Baud:45}! 599 TEST", "", "SetLastSentCall RouteSendRequest", "K1ABC 599 TEST", 0},
        {"{baud:75}TU !", "", "SetLastSentCall RouteSendRequest", "TU K1ABC", 0},
        {"{GRAB}{SCQ}CQ TEST", "", "RouteGrabCall SetLastSentCall RouteSendRequest", "CQ TEST", 0},
        {"{ALIGN}", "MMTTY", "RouteAlign", "-", 0},
        {"{ALIGN} CQ", "MMVARI", "ClickEngineAlign", "-", 0},
        {"{ALIGN}", "", "", "-", 0},
        {"   {SCQ}", "", "SetLastSentCall", "-", 0},
    };
    for (const auto& c : cases) {
        digital->Calls.clear();
        digital->Engine[1] = QString::fromLatin1(c.engine);
        SetKey(w, 8, QString::fromLatin1(c.message));
        w->SendInfo(8);
        QStringList routes = digital->Routes();
        routes.removeAll(QStringLiteral("ChangeBaudRate"));
        EXPECT_EQ(routes.join(' '), QString::fromLatin1(c.routes)) << c.message;
        const auto sent = Sent();
        EXPECT_EQ(sent.isEmpty() ? QStringLiteral("-") : sent.first().text, QString::fromLatin1(c.sent)) << c.message;
    }
    // The baud macros asked the window that owns transmit for 45.45 and 75 baud.
    SetKey(w, 8, QStringLiteral("{Baud:45}RYRY"));
    digital->Calls.clear();
    w->SendInfo(8);
    ASSERT_EQ(digital->Calls.first().route, QStringLiteral("SetLastSentCall"));
    ASSERT_EQ(digital->Calls.at(1).route, QStringLiteral("ChangeBaudRate"));
    EXPECT_EQ(digital->Calls.at(1).text, QStringLiteral("1"));
    EXPECT_EQ(digital->Calls.at(1).number, 4545);
    EXPECT_EQ(Sent().first().caption, QStringLiteral("K9"));
    EXPECT_EQ(Sent().first().number, 8);
    EXPECT_TRUE(gPendingSCQ);  // from the "{SCQ}" above
    for (const auto& [rate, hundredths] : {std::pair{"45", 4545}, {"75", 7500}, {"110", 11000}, {"300X", 30000}})
        EXPECT_EQ(DigitalSending::BaudHundredths(QString::fromLatin1(rate)), hundredths) << rate;
    EXPECT_EQ(digital->LastSentCall(1), QStringLiteral("K1ABC"));
}

TEST_F(DigitalSendingTest, ACtrlFOnlyMessageSendsNothingAndHandsOverToTheOtherWindow) {
    EntryWindow* w2 = TovoLoggerCommon::SecondEntryWindow();
    ASSERT_NE(w2, nullptr);
    ASSERT_NE(w2, w);
    Tune(2, 7045, "RTTY");
    gSO2R = true;
    gCTRLFXToggle = true;
    gStation->SetActiveRadio(gStation->RadioFor(1));
    SetKey(w, 4, QStringLiteral("{CTRLF3}"));
    SetKey(w, 2, QStringLiteral("TU WINDOW ONE"));
    SetKey(w2, 2, QStringLiteral("TU FROM RADIO 2"));
    w->SendInfo(4);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1) << digital->Routes().join(' ').toStdString();
    EXPECT_EQ(sent.first().text, QStringLiteral("TU FROM RADIO 2"));
    EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), 2);
    EXPECT_FALSE(gCtrlFxPending);
    // Without the toggle the hand-over message only sends nothing.
    gCTRLFXToggle = false;
    gStation->SetActiveRadio(gStation->RadioFor(1));
    digital->Calls.clear();
    // (The radio change reloaded the keys from the message file.)
    SetKey(w, 4, QStringLiteral("{CTRLF3}"));
    w->SendInfo(4);
    EXPECT_TRUE(Sent().isEmpty()) << Sent().first().text.toStdString();
}

// The shipped messages' {TX} and {RX} belong to the digital window: without one loaded they
// key nothing (no engine would ever end the keying) and the text goes on as it is.
TEST_F(DigitalSendingTest, TxAndRxKeyNothingWithoutADigitalWindow) {
    ASSERT_FALSE(TovoLoggerCommon::IsDigitalWindowLoaded());
    w->CallSign->setText(QStringLiteral("K1ABC"));
    SetKey(w, 8, QStringLiteral("{TX}! 599 TEST{RX}"));
    const auto radio = gStation->ActiveRadio();
    ASSERT_TRUE(radio && radio->isRX());
    w->SendInfo(8);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().text, QStringLiteral("K1ABC 599 TEST"));
    EXPECT_TRUE(radio->isRX()) << "the radio was keyed";
}

// The contest sends the time in its exchange; it counts how often it was asked.
class SentTimeRules : public ContestRulesBase {
public:
    int asked = 0;
    QString SetSentTimeForContact(Contact&) override {
        ++asked;
        return QStringLiteral("1200");
    }
};

TEST_F(DigitalSendingTest, TheExchangeKeyStoresTheSentTimeOnce) {
    auto rules = std::make_shared<SentTimeRules>();
    UseRules(QStringLiteral("TIMETEST"), rules);
    Start();
    gIsSentTimeExchange = true;
    SetKey(w, 1, QStringLiteral("! 599 {TIME2}"));
    w->CallSign->setText(QStringLiteral("K1"));
    w->SendInfo(1);  // a call of two characters is not yet a contact
    EXPECT_EQ(rules->asked, 0);
    w->CallSign->setText(QStringLiteral("K1ABC"));
    for (int i = 0; i < 2; ++i) w->SendInfo(1);
    EXPECT_EQ(rules->asked, 1);
    EXPECT_EQ(gStation->ContactFor(1)->MiscText(), QStringLiteral("1200"));
}

TEST_F(DigitalSendingTest, TheTransmitterByHandGoesOnAndBackToReceive) {
    const auto radio = gStation->RadioFor(1);
    gStation->SetActiveRadio(radio);
    radio->SetisRX(true);
    w->ToggleDigitalTransmit();
    EXPECT_FALSE(radio->isRX());
    EXPECT_TRUE(gDigitalXmitOn);
    w->ToggleDigitalTransmit();
    EXPECT_TRUE(radio->isRX());
    EXPECT_FALSE(gDigitalXmitOn);
    EXPECT_EQ(digital->Routes(), (QStringList{"RouteTXButton", "RouteRXButton"}));
    // "{ALT-T}" in a message does the same.
    digital->Calls.clear();
    SetKey(w, 8, QStringLiteral("{ALT-T}"));
    w->SendInfo(8);
    EXPECT_TRUE(digital->Routes().startsWith(QStringLiteral("RouteTXButton")));
    EXPECT_FALSE(radio->isRX());
}

}  // namespace
