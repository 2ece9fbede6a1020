// Enter-sends-message: the next-key table, and Enter walking a Run and an S&P contact in a
// real window, with the message sent and the logging recorded.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>

#include "messages/digital_sending.h"
#include "tests/support/recording_digital_logger.h"
#include "tests/entry/keyboard_fixture.h"
#include "tests/support/loaded_digital_window.h"

using namespace KeyboardTesting;
using EnterSendsMessage::NextKey;
using EnterSendsMessage::State;

namespace {

constexpr int kPair = 4 + 1 * 120 + 120;  // HisCall (F5) then Exchange (F2)

TEST(EsmNextKey, TheTableOfRunAndSAndP) {
    struct Case {
        const char* what;
        State st;
        int expected;
        std::function<void(EsmSettings&)> roles = nullptr;
    };
    auto run = [](State s) {
        s.anyFieldFocused = true;
        s.running = true;
        return s;
    };
    auto sp = [](State s) {
        s.anyFieldFocused = true;
        return s;
    };
    State onCall;
    onCall.onCallField = true;
    State call = onCall;
    call.call = "K1ABC";
    State cw = call;
    cw.hisCallEmpty = true;
    State sent = call;
    sent.exchangeSent = true;
    State sentBoth = sent;
    sentBoth.tuSent = true;
    State refused = call;
    refused.dupeShown = true;
    State error = sent;
    error.error = true;
    State stacked = sent;
    stacked.callsStacked = true;
    stacked.nextCallMessage = "{LogThenPop}";
    State exchField;
    exchField.call = "K1ABC";
    State exchFieldSent = exchField;
    exchFieldSent.exchangeSent = true;
    State spError = exchField;
    spError.error = true;
    State spErrorDupe = call;
    spErrorDupe.error = spErrorDupe.dupeShown = true;
    State query = sent;
    query.call = "K1AB?";
    State ssb = cw;
    ssb.activeRadioSSB = true;
    auto noWorkDupes = [](EsmSettings& s) { s.workDupes = false; };

    const Case cases[] = {
        {"before any field had the focus", State{}, 0},
        {"Run: empty call field", run(onCall), 0},
        {"Run: a call", run(call), kPair},
        {"Run: '?' in the call, exchange already sent", run(query), kPair},
        {"Run: CW, no HisCall message", run(cw), 1},
        {"Run: SSB, no HisCall message", run(ssb), kPair},
        {"Run: exchange sent", run(sent), 2},
        {"Run: dupes refused", run(refused), 5, noWorkDupes},
        {"Run: dupes refused, no dupe key", run(refused), 1,
         [](EsmSettings& s) { s.workDupes = false; s.DupeButton = 12; }},
        {"Run: dupes worked", run(refused), kPair},
        // Not thanked and logged for want of a HisCall message.
        {"Run: dupes refused, CW, no HisCall message", run([&] { State r = cw; r.dupeShown = true; return r; }()), 5,
         noWorkDupes},
        {"Run: refused contact", run(error), 7},
        {"Run: refused contact, no Again key", run(error), kPair, [](EsmSettings& s) { s.AgainButton = 12; }},
        {"Run: both sent", run(sentBoth), 13},
        {"Run: stacked calls, LogThenPop key", run(stacked), 9, [](EsmSettings& s) { s.NextCallButton = 9; }},
        {"Run: stacked calls, no NextCall key", run(stacked), 2},
        {"S&P: on the call field", sp(call), 3},
        {"S&P: dupe on the call field", sp(refused), 13},
        {"S&P: error and dupe", sp(spErrorDupe), 13},
        {"S&P: error in the exchange", sp(spError), 7},
        {"S&P: error, no Again key", sp(spError), 1, [](EsmSettings& s) { s.AgainButton = 12; }},
        {"S&P: exchange to send", sp(exchField), 1},
        {"S&P: exchange sent", sp(exchFieldSent), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EsmSettings s;
        if (c.roles) c.roles(s);
        EXPECT_EQ(NextKey(c.st, s), c.expected);
    }
    EXPECT_EQ(EsmSettings::FirstKey(kPair), 4);
    EXPECT_EQ(EsmSettings::SecondKey(kPair), 1);
    EXPECT_EQ(EsmSettings::SecondKey(3), -1);
    EXPECT_EQ(EnterSendsMessage::CallSuffixLength("K1ABC"), 3);
    EXPECT_EQ(EnterSendsMessage::CallSuffixLength("PA/K1ABC/P"), 3);
    EXPECT_EQ(EnterSendsMessage::CallSuffixLength("K1"), 0);
    EXPECT_EQ(EnterSendsMessage::CallSuffixLength(""), 0);
}

class EsmTest : public KeyboardTest {
protected:
    void StartEsm(bool running) {
        SetIni("Configurer", "Enter Mode", "True");
        ASSERT_NE(Start(), nullptr);
        new FocusFollower(w);
        ASSERT_TRUE(w->IsESM());
        gStation->ActiveRadio()->SetMode("CW");
        w->RunBox->setChecked(running);
        rules = InstallRules();
        w->CallSign->setFocus();
    }
    void SetMessage(int index, const QString& message) { w->sendBtn[index]->setProperty("Tag", message); }

    std::shared_ptr<RulesWithError> rules;
};

struct Step {
    const char* keys;
    QStringList expected;
    std::function<void()> before = nullptr;
};

void Walk(EsmTest& t, QStringList& actions, const std::vector<Step>& steps,
          const std::function<void(const QString&)>& type) {
    (void)t;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        if (s.before) s.before();
        actions.clear();
        type(s.keys);
        EXPECT_EQ(actions, s.expected);
    }
}

TEST_F(EsmTest, RunContactsWalkCqPairTuAndLog) {
    StartEsm(true);
    SetMessage(4, "!");  // a HisCall message
    auto type = [&](const QString& k) { Type(k); };
    Walk(*this, actions,
         {
             {"{Enter}", {"send 0"}},                  // empty call: CQ
             {"K1ABC{Enter}", {"send 244"}},           // the pair; nothing logged yet
             {"{Enter}", {"send 2", "log"}},           // TU, then the contact is logged
             {"{Enter}", {"send 0"}},                  // back to CQ
             {"K1AB?{Enter}{Enter}", {"send 244", "send 244"}},  // "?" asks again and again
             {"{Ctrl+Shift+Enter}", {}, [&] { w->CallSign->clear(); }},  // after-send steps, no CQ sent
             // His call message empty in CW: the exchange alone, and logging.
             {"K1ABC{Enter}", {"send 1", "log"}, [&] { SetMessage(4, " "); }},
             // A refused dupe: the dupe key, nothing logged, with or without a HisCall message.
             // (the call field's own dupe test runs as the call is typed, so the dupe mark is
             // put up between the call and Enter)
             {"K1ABC", {},
              [&] {
                  SetIni("Configurer", "Work Dupes", "False");
                  w->LoadEsmSettings();
              }},
             {"{Enter}", {"send 5"}, [&] { w->lbl_Dupe->show(); }},
         },
         type);
    // The TU of an exchanged contact is still performed with Ctrl+Shift+Enter, without sending.
    w->lbl_Dupe->hide();
    w->CallSign->setText("K1ABC");
    w->IsExchangeAlreadySent = true;
    actions.clear();
    Type("{Ctrl+Shift+Enter}");
    EXPECT_EQ(actions, (QStringList{"log"}));
}

TEST_F(EsmTest, RefusedContactsAskAgainAndStackedCallsTakeTheNextCallKey) {
    StartEsm(true);
    SetMessage(4, "!");
    rules->error = "Bad exchange";
    Type("K1ABC{Enter}");
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 7"}));  // Again, nothing logged
    SetIni("Configurer", "AgainButton", "12");
    w->LoadEsmSettings();
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 244"}));  // no Again key: the pair

    rules->error.clear();
    SetIni("Configurer", "NextCallButton", "9");
    w->LoadEsmSettings();
    SetMessage(9, "TU {logthenpop}");
    w->CallsStacked = true;
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 9"}));  // the key's own macro logs and pops
    w->NoCallPopped = true;
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 2", "log"}));
}

TEST_F(EsmTest, SAndPContactsWalkMyCallExchangeAndLog) {
    StartEsm(false);
    auto type = [&](const QString& k) { Type(k); };
    Walk(*this, actions,
         {
             {"K1ABC{Enter}", {"send 3"}},   // own call; Space moves to the exchange
             {"{Enter}", {"send 1", "log"}},  // the exchange, then logged
         },
         type);
    EXPECT_EQ(w->CallSign->text(), "");

    // A refused exchange: Again; once the exchange went out, Enter logs without sending.
    logAccepts = false;
    w->CallSign->setFocus();
    Type("K1ABC{Enter}");
    ASSERT_EQ(w->LastControl, w->NameText);
    rules->error = "Bad";
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 7"}));
    rules->error.clear();
    w->IsExchangeAlreadySent = true;
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 13", "log"}));

    // An error with a dupe on the call field: "log it", nothing sent, nothing logged.
    w->CallSign->setFocus();
    w->IsExchangeAlreadySent = false;
    rules->error = "Bad";
    w->lbl_Dupe->show();
    actions.clear();
    Type("{Enter}");
    EXPECT_EQ(actions, (QStringList{"send 13"}));
}

TEST_F(EsmTest, TheHintLightsTheNextKeysAndTheLogItButton) {
    StartEsm(true);
    SetMessage(4, "!");
    auto lit = [&] {
        QStringList on;
        for (int i = 0; i < 12; ++i)
            if (w->sendBtn[i]->property("EsmHighlight").toBool()) on << QString::number(i);
        if (w->LogIt->property("EsmHighlight").toBool()) on << "LogIt";
        return on.join(",");
    };
    w->ShowEsmHint();
    EXPECT_EQ(lit(), "0");
    EXPECT_EQ(w->sendBtn[0]->palette().color(QPalette::Button), QColor(0x60, 0xFF, 0xFF));
    w->CallSign->setText("K1ABC");
    w->ShowEsmHint();
    EXPECT_EQ(lit(), "1,4");  // the pair lights both keys
    w->IsExchangeAlreadySent = w->IsTUAlreadySent = true;
    w->ShowEsmHint();
    EXPECT_EQ(lit(), "LogIt");  // "log it" lights no key
    // The hint line when the key rows are hidden; CQ repeat is named.
    w->IsFuncKeyRowHidden = true;
    SetIni("Configurer", "CQ Repeat", "True");
    w->LoadEsmSettings();
    w->CallSign->clear();
    w->EsmNextKey();
    EXPECT_EQ(w->FuncKeyDesc->text(), "S&&P Voice Call (rpt)");  // the keys' captions, from the shipped set
    w->CallSign->setText("K1ABC");
    w->IsExchangeAlreadySent = w->IsTUAlreadySent = false;
    w->EsmNextKey();
    EXPECT_EQ(w->FuncKeyDesc->text(), "His Call-S&&P Exch");
    // ESM off clears every key.
    w->mnu_EnterSendsMessages->setChecked(false);
    w->mnu_EnterSendsMessages_Click();
    EXPECT_EQ(lit(), "LogIt");  // the Log It button keeps its state, the keys go back
    EXPECT_EQ(CommonWithVemb::GetSetting("Enter Mode", "x"), "False");
    EXPECT_EQ(w->StatusPanels[0]->text(), "Enter sends messages mode is off.");
}

TEST_F(EsmTest, InsertWithADigitalWindowGrabsACallAndPressesEnter) {
    StartEsm(false);
    const TestSupport::LoadedDigitalWindow digital(1);
    // The digital window's grab puts its selected call into the entry window.
    struct GrabbingDigitalWindow : RecordingDigitalLogger {
        QStringList* actions = nullptr;
        EntryWindow* window = nullptr;
        void RouteGrabCall(bool insert, bool alt) override {
            EXPECT_TRUE(insert);
            EXPECT_FALSE(alt);
            *actions << "grab";
            window->CallSign->setText("K1ABC");
        }
    } grabber;
    grabber.actions = &actions;
    grabber.window = w;
    DigitalLoggerIf* const before = gDigitalLogger;
    gDigitalLogger = &grabber;
    const auto restore = qScopeGuard([before] { gDigitalLogger = before; });
    Type("{Insert}");
    EXPECT_EQ(actions, (QStringList{"grab", "send 3"}));
    // Without ESM the pair is sent after the grab.
    w->mnu_EnterSendsMessages->setChecked(false);
    w->CallSign->clear();
    actions.clear();
    Type("{Insert}");
    EXPECT_EQ(actions, (QStringList{"grab", "send 244"}));
}

}  // namespace
