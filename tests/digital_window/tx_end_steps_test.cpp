// The end of a digital transmission: each engine adapter's order of the steps, the repeat timer
// re-armed by its Tag, the deferred "{END}" text run once, and the dueling-CQ hand-over to the
// other radio with Tag 32 or 64, at once in SO2R and after a settling pause otherwise.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "entry/entry_fields.h"
#include "entry/entry_keys.h"
#include "entry/entry_window.h"
#include "messages/macro_services.h"
#include "radio/radio_interface.h"
#include "tests/digital_window/end_steps_recorder.h"
#include "tests/digital_window/tx_fixture.h"
#include "timer-library/tovo_logger_timer.h"

namespace {

using TxTest::TxWindowTest;

// The entry windows as the steps reach them, each reach written down, then done for real. The
// deferred text's effect ({RUN}) is noted as "M" where it is first seen.
using TxEndTargets = EndStepsTest::LoggingTargets;

class TxEndStepsTest : public TxWindowTest {
protected:
    void TearDown() override {
        if (m_targets) gDigitalEntryTargets = m_program;
        gRunModeRequested = false;
        gFocusOther = gFocusOtherAlwaysSwap = false;
        gCallTypedSinceSend = false;
        gSentOnOtherWindow = false;
        TxWindowTest::TearDown();
    }
    TxEndTargets& Record() {
        m_program = gDigitalEntryTargets;
        m_targets = std::make_unique<TxEndTargets>(*m_program);
        gDigitalEntryTargets = m_targets.get();
        return *m_targets;
    }
    DigitalEntryTargets* m_program = nullptr;
    std::unique_ptr<TxEndTargets> m_targets;
};

// Each adapter's order: F, M, R, D, N as its table row says, N raising the radio's event and
// the TNC prompt only starting a pending SCQ; the repeat timer re-armed by its Tag.
TEST_F(TxEndStepsTest, EachAdapterRunsTheStepsInItsOrder) {
    struct Case {
        const char* adapter;
        int dot, timer;
        QStringList log;
        bool notified;
    } cases[] = {
        {"MMTTY1", 1, 1, {"swap 1", "M", "dot 1", "R 1", "press 1 0"}, true},
        {"MMTTY2", 1, 1, {"swap 1", "M", "dot 1", "R 1", "press 1 0"}, true},
        {"Fldigi", 0, 1, {"M", "R 1", "swap 1", "press 1 0"}, true},
        {"TNC", 1, 1, {"M", "dot 1", "R 1", "press 1 0"}, false},
    };
    Start();
    DigitalWindow* w = Open(1);
    TxEndTargets& targets = Record();
    QSignalSpy stopped(w->DIRadio().get(), &RadioInterface::DigitalXmitStopped);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapter);
        targets.Reset();
        stopped.clear();
        // The last message went out on radio 2: with both focus options the focus swaps once.
        gLastSentRadioNr = 2;
        gFocusOther = gFocusOtherAlwaysSwap = true;
        gFollowOnText = QStringLiteral("{RUN}");
        gRunModeRequested = false;
        gPendingSCQ = true;
        gRepeatTime = 20;
        w->RunEndSteps(QString::fromLatin1(c.adapter), 1, c.dot, c.timer);
        EXPECT_FALSE(gPendingSCQ);
        EXPECT_TRUE(w->SCQTimer->isActive());
        // The semi-automatic CQ presses the CQ key of entry window 1 when its time is up.
        ASSERT_TRUE(Until([&] { return targets.log.contains("press 1 0"); }));
        EXPECT_EQ(targets.log.join(" | ").toStdString(), c.log.join(" | ").toStdString());
        EXPECT_EQ(stopped.size(), c.notified ? 1 : 0);
        EXPECT_TRUE(gFollowOnText.isEmpty());
        // The deferred text ran once: a second end finds none.
        gRunModeRequested = false;
        w->EndStepM();
        EXPECT_FALSE(gRunModeRequested);
    }

    // Step R: a numeric Tag of 0 or more enables the repeat, "-1" disables it, a Tag that is no
    // number leaves it; the dot goes dark red.
    auto* entry = dynamic_cast<EntryWindow*>(gEntryWindow1);
    ASSERT_TRUE(entry && entry->RepeatTimer);
    struct TagCase {
        const char* tag;
        bool before, after;
    } tagCases[] = {{"3", false, true}, {"0", false, true}, {"-1", true, false}, {"abc", true, true}, {"abc", false, false}};
    for (const TagCase& c : tagCases) {
        SCOPED_TRACE(c.tag);
        entry->RepeatTimer->SetInterval(60000);
        entry->RepeatTimer->SetTag(QString::fromLatin1(c.tag));
        entry->RepeatTimer->SetEnabled(c.before);
        w->EndStepR(1, 1);
        EXPECT_EQ(entry->RepeatTimer->Enabled(), c.after);
        entry->RepeatTimer->SetEnabled(false);
    }
    EXPECT_EQ(entry->Reddot->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
}

// Dueling CQs: a CQ that ends with an empty call field hands the next CQ to the other radio;
// in SO2R at once, otherwise after the settling pause; a typed call prevents it.
TEST_F(TxEndStepsTest, DuelingHandOverArmsTheOtherRadiosRepeat) {
    Start();
    gTwoWindow = true;
    Installed(gMacroWindowOperations).SecondEntryWindow();
    auto* entry1 = dynamic_cast<EntryWindow*>(gEntryWindow1);
    auto* entry2 = dynamic_cast<EntryWindow*>(gEntryWindow2);
    ASSERT_TRUE(entry1 && entry2 && entry2->RepeatTimer && entry1->RepeatTimer);
    DigitalWindow* w = Open(1);
    gDuelingCQTime = 1500;
    struct Case {
        bool so2r;
        int from;  // the active radio at the end
        const char* tag;
        bool typed;
    } cases[] = {{true, 1, "32", false}, {false, 2, "64", false}, {true, 1, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "SO2R " << c.so2r << " from radio " << c.from);
        gSO2R = c.so2r;
        gDuelingCQs = true;
        gDuelingInterrupted = false;
        gLastSentKey = 0;  // the CQ key
        gCallTypedSinceSend = c.typed;
        (c.from == 1 ? gStation->leftradio() : gStation->rightradio())->MakeActiveRadio();
        gStation->SetFocusWindowNr(c.from);
        ASSERT_EQ(gStation->ActiveRadio()->RadioNr(), c.from);
        EntryWindow* target = c.from == 1 ? entry2 : entry1;
        target->RepeatTimer->SetEnabled(false);
        target->RepeatTimer->SetTag(QStringLiteral("-1"));
        EXPECT_EQ(w->IsDuelingHandOverDue(), !c.typed);
        w->EndStepD();
        if (!c.tag) {
            EXPECT_EQ(target->RepeatTimer->Tag(), "-1");
            continue;
        }
        EXPECT_EQ(gStation->ActiveRadio()->RadioNr(), c.from == 1 ? 2 : 1) << "the other radio takes over";
        if (!c.so2r) {
            EXPECT_EQ(target->RepeatTimer->Tag(), "-1") << "outside SO2R the repeat is armed after the pause";
            ASSERT_TRUE(Until([&] { return target->RepeatTimer->Tag() != "-1"; }));
        }
        EXPECT_EQ(target->RepeatTimer->Tag(), c.tag);
        EXPECT_EQ(target->RepeatTimer->Interval(), 1500);
        EXPECT_TRUE(target->RepeatTimer->Enabled());
        EXPECT_EQ(target->RepeatMode->text(), "D");
        EXPECT_FALSE(gStartingXmit1);
        target->RepeatTimer->SetEnabled(false);
    }
}

}  // namespace
