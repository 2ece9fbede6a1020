// Everything that asks whether a digital window is open, from the mode rules up to the entry
// window's keys, follows the loaded digital windows and the digital modes chosen in them.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <optional>

#include "contest/contest.h"
#include "contest/contest_rules_base.h"
#include "core/digital_window_active.h"
#include "core/globals.h"
#include "core/mode.h"
#include "entry/entry_fields.h"
#include "entry/entry_menus.h"
#include "entry/entry_wiring.h"
#include "logdb/call_matcher.h"
#include "logdb/globals.h"
#include "logdb/partial_call_file.h"
#include "logdb/partial_call_layout.h"
#include "messages/digital_sending.h"
#include "tests/support/recording_digital_logger.h"
#include "messages/macro_expander.h"
#include "radio/cw/shared_block.h"
#include "windows/log_window.h"
#include "tests/entry/keyboard_fixture.h"
#include "tests/support/loaded_digital_window.h"

namespace {

using namespace KeyboardTesting;

// Runs a table of probes, each turning one piece of program behaviour into text, against six
// combinations of loaded digital windows and chosen modes. A loaded window is an object that lives
// for one combination, while the modes are plain globals. RecordRoutes puts a recorder in place of
// gDigitalLogger, Reached turns its calls into text, and TearDown puts the former pointer back.
// The probes share one entry window, the radios and the recorder, so each sets or clears what it
// depends on before it reads a result. The second test uses the same loaded windows to check the
// frame text.
class DigitalWindowHooksTest : public KeyboardTest {
protected:
    void SetUp() override {
        KeyboardTest::SetUp();
        // The key commands as the real start wires them.
        EntryWiring::Install();
    }
    void TearDown() override {
        LogWindow::UnloadLog();
        gEntryMenuTargets = EntryMenuTargets{};
        gEntryFieldHooks = EntryFieldHooks{};
        // The recorder is a member of this fixture, so the global must stop pointing to it before
        // the fixture is destroyed.
        gDigitalLogger = m_logger;
        gDigitalMode1 = gDigitalMode2 = 0;
        CW::gTuneOn = false;
        gCallMatcher.reset();
        // The partial-call file lies in the test's data folder, so it is closed before the base
        // class tears down.
        DBInterface::CloseMasterDTA();
        KeyboardTest::TearDown();
    }
    // The digital windows' routes record what reached them from here on.
    void RecordRoutes() {
        m_logger = gDigitalLogger;
        gDigitalLogger = &routes;
    }

    // What reached the digital windows' routes, each with its number where it has one.
    QString Reached() const {
        // A call with number 0 appears by its name alone: SetTransmittingDI with 1 reads
        // "SetTransmittingDI1", a grab without a number just "RouteGrabCall".
        QStringList out;
        for (const auto& call : routes.Calls)
            out << call.route + (call.number ? QString::number(call.number) : QString());
        return out.join(QLatin1Char(' '));
    }

    RecordingDigitalLogger routes;

private:
    // The pointer that RecordRoutes replaced; kept only to be put back, not owned.
    DigitalLoggerIf* m_logger = nullptr;
};

TEST_F(DigitalWindowHooksTest, FormerCallersFollowTheLoadedWindowsAndTheirModes) {
    ASSERT_NE(Start(), nullptr);
    RecordRoutes();
    // 400 calls in the partial-call file: 50 of them are offered, 350 beside a digital window.
    QStringList calls;
    // Gives QX000 to QX399. All of them begin with the "QX" asked for later, so the number offered
    // is set by the limit and not by how many calls match.
    for (int i = 0; i < 400; ++i) calls << QStringLiteral("QX%1").arg(i, 3, 10, QLatin1Char('0'));
    WriteDataFile(QStringLiteral("Master.DTA"), PartialCallLayout::Build(calls));
    // Three different values, so the tolerance returned tells which mode's rule was applied.
    gCWTuningTolerance = 0.1;
    gRTTYTuningTolerance = 0.2;
    gSSBTuningTolerance = 0.5;

    struct State {
        const char* name;
        bool one, two;  // digital window 1 / 2 loaded
        int mode1, mode2;
    };
    // "1 without mode" parts the callers that need only a loaded window from those that need a
    // digital mode as well; the last state shows that modes alone count for nothing.
    const State states[] = {
        {"none", false, false, 0, 0},        {"1 without mode", true, false, 0, 0},
        {"1 RTTY", true, false, 1, 0},       {"2 RTTY", false, true, 0, 1},
        {"both RTTY", true, true, 1, 1},     {"modes but none loaded", false, false, 1, 1},
    };
    struct Caller {
        const char* name;
        std::function<QString()> probe;
        // Entry i belongs to states[i], so a state that is added or moved needs the same change in
        // every caller's list.
        QStringList expected;  // one per state
    };
    const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    const auto radio = [] { return gStation->ActiveRadio(); };
    const Caller callers[] = {
        {"IsDigitalWindowLoaded 0/1/2",
         [] {
             QString s;
             // One digit for each number asked, 0 to 3. With window 2 alone the result is "1010":
             // 0 asks for either window, 1 is not loaded, 2 is, and 3 matches none.
             for (int n : {0, 1, 2, 3}) s += TovoLoggerCommon::IsDigitalWindowLoaded(n) ? '1' : '0';
             return s;
         },
         {"0000", "1100", "1100", "1010", "1110", "0000"}},
        {"IsDigitalWindowActive (available window's digital pair)",
         [&] { return yes(TovoLoggerCommon::IsDigitalWindowActive()); },
         {"no", "no", "yes", "yes", "yes", "no"}},
        {"mode rules: frequency tolerance",
         [&] {
             // In USB the voice tolerance 0.5 applies unless window 1 is loaded with its digital
             // mode, which gives 0.2. Window 2 alone in RTTY leaves 0.5, although
             // IsDigitalWindowActive says yes there.
             radio()->SetMode(QStringLiteral("USB"));
             return QString::number(TovoLoggerCommon::FrequencyTolerance());
         },
         {"0.5", "0.5", "0.2", "0.5", "0.2", "0.5"}},
        {"log queries: partial calls offered",
         [] {
             // A fresh matcher for each state, so no calls collected under the state before are
             // counted.
             gCallMatcher = std::make_shared<CallMatcher>();
             gCallMatcher->SetCopiedCall(QStringLiteral("QX"));
             return QString::number(
                 DBInterface::ReadMasterDTA(QStringLiteral("QX"), true, 12000).split(QStringLiteral("\r\n")).size());
         },
         {"50", "350", "350", "350", "350", "50"}},
        {"macros: frequency text",
         [&] {
             radio()->SetVFOAFrequency(14085);
             return TovoLoggerCommon::FrequencyText(radio().get(), false);
         },
         {"14085R0", "14085.00", "14085.00", "14085.00", "14085.00", "14085R0"}},
        {"radio: another radio made active while CW is sent",
         [&] {
             const auto left = gStation->leftradio();
             const auto right = gStation->rightradio();
             // Returned as text, so a missing radio shows up as a mismatch instead of a null
             // pointer being used below.
             if (!left || !right) return QStringLiteral("no second radio");
             const auto reset = [&] {
                 gStation->SetActiveRadio(left);
                 gStation->SetSecondRadio(right);
             };
             reset();
             // Tuning stands for CW being sent. It is switched on only around the change of radio,
             // which is refused without a digital window and goes through with one.
             CW::gTuneOn = true;
             right->MakeActiveRadio();
             CW::gTuneOn = false;
             const bool swapped = gStation->ActiveRadio() == right;
             // The left radio is made active again, since the later probes expect the entry window
             // of radio 1 to be in charge.
             reset();
             return yes(swapped);
         },
         {"no", "yes", "yes", "yes", "yes", "no"}},
        {"entry keys: Ctrl+Left and the green dot name window 1 to transmit",
         [&] {
             // The recorder keeps adding to its list, so the calls of the state before are dropped
             // first.
             routes.Calls.clear();
             w->CallSign->setFocus();
             Type("{Ctrl+Left}");
             return Reached();
         },
         {"", "SetTransmittingDI1 SetTransmittingDI1", "SetTransmittingDI1 SetTransmittingDI1", "",
          "SetTransmittingDI1 SetTransmittingDI1", ""}},
        {"entry keys: Alt+G grabs a call (the green dot names window 1 around it)",
         [&] {
             routes.Calls.clear();
             w->CallSign->setFocus();
             Type("{Alt+G}");
             return Reached();
         },
         {"", "SetTransmittingDI1 RouteGrabCall SetTransmittingDI1", "SetTransmittingDI1 RouteGrabCall SetTransmittingDI1",
          "RouteGrabCall", "SetTransmittingDI1 RouteGrabCall SetTransmittingDI1", ""}},
        {"macros: {TX} keys the radio only without a digital window",
         [] { return TovoLoggerCommon::StringSubstitutions(QStringLiteral("{TX}")); },
         {"", "{TX}", "{TX}", "{TX}", "{TX}", ""}},
        {"logging road: log then grab logs first beside a digital window",
         [&] {
             // The counter outlives a single run, so the six states use K1XYZ to K6XYZ and none
             // meets a call that an earlier state has logged. The remainder keeps it to one digit.
             static int calls = 0;
             w->RunBox->setChecked(true);
             w->CallSign->setText(QStringLiteral("K%1XYZ").arg(++calls % 10));
             // Both flags keep their value from the last run, so they are cleared for the result
             // to come from this call alone.
             w->NoCallPopped = w->LogFailed = false;
             w->LogThenGrab();
             const QString result = QStringLiteral("failed %1 popped %2 call %3")
                                        .arg(yes(w->LogFailed), yes(w->NoCallPopped), w->CallSign->text().isEmpty() ? "empty" : "kept");
             w->RunBox->setChecked(false);
             w->CallSign->clear();
             return result;
         },
         // Either window counts, also window 2 for the radio-1 entry window.
         {"failed no popped no call kept", "failed no popped yes call empty", "failed no popped yes call empty",
          "failed no popped yes call empty", "failed no popped yes call empty", "failed no popped no call kept"}},
        {"entry keys: Space while running with ESM marks the exchange sent",
         [&] {
             w->RunBox->setChecked(true);
             w->mnu_EnterSendsMessages->setChecked(true);
             w->CallSign->setText(QStringLiteral("K1ABC"));
             // Cleared first, so a "yes" can only come from the Space typed below.
             w->IsExchangeAlreadySent = false;
             w->CallSign->setFocus();
             Type(" ");
             const bool sent = w->IsExchangeAlreadySent;
             // The menu item, the run box and the call are put back, as the following states use
             // the same window.
             w->mnu_EnterSendsMessages->setChecked(false);
             w->RunBox->setChecked(false);
             w->CallSign->clear();
             return yes(sent);
         },
         {"yes", "no", "no", "no", "no", "yes"}},
    };

    for (const Caller& caller : callers) {
        for (size_t i = 0; i < std::size(states); ++i) {
            const State& s = states[i];
            // Both are destroyed at the end of each pass, which unloads the windows before the
            // next state is built.
            std::optional<TestSupport::LoadedDigitalWindow> one, two;
            if (s.one) one.emplace(1);
            if (s.two) two.emplace(2);
            gDigitalMode1 = s.mode1;
            gDigitalMode2 = s.mode2;
            // The probe runs while the windows are still loaded; a failure names both the caller
            // and the state.
            EXPECT_EQ(caller.probe(), caller.expected.value(int(i))) << caller.name << " / " << s.name;
        }
    }
}

// The frame above the exchange boxes: the Sweepstakes keep their own text, the Rookie Roundup
// only while no digital window is loaded; any other text is spread over the shown boxes.
TEST_F(DigitalWindowHooksTest, TheRookieRoundupKeepsItsFrameTextOnlyWithoutADigitalWindow) {
    ASSERT_NE(Start(), nullptr);
    class FramedRules : public ContestRulesBase {
    public:
        QString FrameText(Contact&) override { return QStringLiteral("Name Age State"); }
    };
    // The same rules object serves all cases, so only the contest's name and the loaded window can
    // change the outcome.
    gStation->CurrentContest()->Setcontestobj(std::make_shared<FramedRules>());
    const QString kept = QStringLiteral("Name Age State");
    const struct {
        const char* contest;
        int window;  // digital window loaded: 0 none
        bool keptAsItIs;
    } cases[] = {
        {"SSCW", 0, true}, {"SSCW", 1, true}, {"RRRTTY", 0, true},
        {"RRRTTY", 1, false}, {"RRRTTY", 2, false}, {"CQWWCW", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + " window " + std::to_string(c.window));
        gStation->CurrentContest()->Setname(QString::fromLatin1(c.contest));
        std::optional<TestSupport::LoadedDigitalWindow> digital;
        // With 0 the optional stays empty and no window is loaded.
        if (c.window) digital.emplace(c.window);
        const QString text = w->AdjustedFrameText();
        // Text spread over the boxes no longer equals the original, so comparing with it is enough
        // to tell the two treatments apart.
        EXPECT_EQ(text == kept, c.keptAsItIs) << text.toStdString();
    }
}

}  // namespace
