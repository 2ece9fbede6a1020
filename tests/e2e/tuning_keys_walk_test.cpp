// The real program with radio 1 on hamlib's TS-2000 emulation: the operator's arrow, band,
// last-frequency, reverse-CW, CW-speed and split keys act on the radio and the window, read back
// with rigctl, from what the emulation received, and from the window.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>
#include <csignal>

#include "tests/support/program_walk.h"
#include "tests/support/ts2000_emulation.h"
#include "tests/support/peer_skip.h"

namespace {

using EndToEnd::ActiveCaption;
using EndToEnd::Eventually;
using EndToEnd::ProgramDriver;

class TuningKeysWalk : public EndToEnd::ProgramWalk {
protected:
    void SetUp() override {
        if (const QString why = TestSupport::Ts2000Emulation::Unavailable(); !why.isEmpty())
            TOVO_SKIP_WITHOUT_PEER() << why.toStdString();
        ProgramWalk::SetUp();
    }
    // Radio 1 a TS-2000 emulation in CW on 14025 kHz; the program started on it with the caret
    // in the call field.
    void StartOnRig(TestSupport::Ts2000Emulation& rig, ProgramDriver& program) {
        rig.RecordCommands();
        ASSERT_TRUE(rig.Start(14025, "CW")) << rig.Error().toStdString();
        BindRadio(1, 130, "TS-2000", rig.RadioDevice());
        StartUntilReady(program);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(CaptionShows(program, "14025.00")) << ActiveCaption(program.LastState()).toStdString();
        program.Click(QStringLiteral("CallSign"));
    }
    static bool RigReads(TestSupport::Ts2000Emulation& rig, const QString& read, const QString& value) {
        return Eventually([&] { return rig.Reads(read) == value; }, 10000);
    }
    // A few more polls of the rig: the program has taken the rig's report of what it had
    // before (it asks again only once it has read the answer).
    static bool Polled(TestSupport::Ts2000Emulation& rig) {
        const auto polls = [&] { return rig.CommandsHeard().count(QStringLiteral("IF;")); };
        const qsizetype before = polls();
        return Eventually([&] { return polls() > before + 2; }, 30000);
    }
};

TEST_F(TuningKeysWalk, ArrowBandLastFrequencyReverseCWAndSpeedKeys) {
    TestSupport::Ts2000Emulation rig;
    ProgramDriver program(home.path());
    StartOnRig(rig, program);
    ASSERT_FALSE(HasFailure());

    // Up tunes down and Down tunes up, by the mode's small step.
    program.Key(QStringLiteral("Up"));
    ASSERT_TRUE(program.WaitFor([](const QJsonObject& s) { return ActiveCaption(s).contains("14024.98"); }))
        << ActiveCaption(program.LastState()).toStdString();
    program.Key(QStringLiteral("Down"));
    program.Key(QStringLiteral("Down"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ActiveCaption(s).contains("14025.02"); }))
        << ActiveCaption(program.LastState()).toStdString();
    // Ctrl+Page Up and Down change the band.
    static const QRegularExpression on20m(QStringLiteral("\\b14\\d{3}\\.\\d\\d"));
    program.Key(QStringLiteral("Ctrl+PgUp"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return !ActiveCaption(s).contains(on20m); }))
        << ActiveCaption(program.LastState()).toStdString();
    program.Key(QStringLiteral("Ctrl+PgDown"));
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ActiveCaption(s).contains(on20m); }))
        << ActiveCaption(program.LastState()).toStdString();

    // Two frequencies typed in the call field, then Alt+F8: back to the first. Alt+F8 goes back to
    // the frequency the program last saw polled, so each typed one is polled before the next.
    for (const char* typedKHz : {"14030", "14040"}) {
        program.Type(QString::fromLatin1(typedKHz));
        program.Key(QStringLiteral("Return"));
        ASSERT_TRUE(RigReads(rig, "f", QString::fromLatin1(typedKHz) + QStringLiteral("000"))) << rig.Reads("f").toStdString();
        const QString caption = QString::fromLatin1(typedKHz) + QStringLiteral(".00");
        ASSERT_TRUE(program.WaitFor([&](const QJsonObject& s) { return ActiveCaption(s).contains(caption); }));
        ASSERT_TRUE(Polled(rig)) << "the rig is no longer polled";
    }
    program.Key(QStringLiteral("Alt+F8"));
    EXPECT_TRUE(RigReads(rig, "f", "14030000")) << rig.Reads("f").toStdString();

    // Reverse CW: the radio in CW and the status line says which.
    program.Key(QStringLiteral("Ctrl+Alt+R"));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("Reverse CW Selected")))
        << TextOf(program, QStringLiteral("StatusPanel1")).toStdString();
    EXPECT_TRUE(program.WaitFor([](const QJsonObject& s) { return ActiveCaption(s).contains(" CW"); }))
        << ActiveCaption(program.LastState()).toStdString();

    // Page Up and Page Down change the CW speed and stop at 98 and 8.
    for (int i = 0; i < 50; ++i) program.Key(QStringLiteral("PgUp"));
    ASSERT_TRUE(program.WaitFor(ProgramDriver::InputsDone, 60000));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("CW Speed = 98")));
    for (int i = 0; i < 50; ++i) program.Key(QStringLiteral("PgDown"));
    ASSERT_TRUE(program.WaitFor(ProgramDriver::InputsDone, 60000));
    EXPECT_TRUE(Shows(program, QStringLiteral("StatusPanel1"), QStringLiteral("CW Speed = 8")));

    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

TEST_F(TuningKeysWalk, SplitKeys) {
    TestSupport::Ts2000Emulation rig;
    ProgramDriver program(home.path());
    StartOnRig(rig, program);
    ASSERT_FALSE(HasFailure());

    // Split. hamlib's emulation takes the TS-2000's split command ("FT1;", "FT0;") without
    // handing it to the dummy: what the keys set is read from what the emulation received. A
    // split the operator sets on the rig reaches the program through the rig's own report.
    const auto heard = [&](const char* command) { return rig.CommandsHeard().count(QString::fromLatin1(command)); };
    const auto heardMore = [&](const char* command, qsizetype before) {
        return Eventually([&] { return heard(command) > before; }, 10000);
    };
    const auto polled = [&] { return Polled(rig); };
    const auto splitShown = [&] { return program.Text(QStringLiteral("lbl_Split")).value(QStringLiteral("found")).toBool(); };
    const auto tail = [&] { return rig.CommandsHeard().mid(rig.CommandsHeard().size() - 16).join(' ').toStdString(); };
    const auto tunes = [&] { return rig.CommandsHeard().filter(QRegularExpression(QStringLiteral("^FA\\d+;$"))).size(); };
    // Split off on the rig: Ctrl+S and Ctrl+Alt+S each set it.
    for (const char* key : {"Ctrl+S", "Ctrl+Alt+S"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(polled());
        EXPECT_FALSE(splitShown());
        const qsizetype on = heard("FT1;");
        program.Key(QString::fromLatin1(key));
        EXPECT_TRUE(heardMore("FT1;", on)) << tail();
    }

    // The operator sets split on the rig: the window shows it.
    ASSERT_TRUE(rig.Dummy({"S", "1", "VFOB"}));
    ASSERT_TRUE(Eventually(splitShown)) << "the rig's split never showed";
    // Alt+S tunes to the split frequency and keeps split; so does Ctrl+S, which first keeps the
    // frequency it leaves (this dummy's two VFOs read alike, so the rig is on its split
    // frequency already). Ctrl+Alt+S leaves split.
    const qsizetype off = heard("FT0;");
    for (const char* key : {"Alt+S", "Ctrl+S"}) {
        SCOPED_TRACE(key);
        const qsizetype before = tunes();
        program.Key(QString::fromLatin1(key));
        EXPECT_TRUE(Eventually([&] { return tunes() > before; })) << tail();
        EXPECT_NE(TextOf(program, QStringLiteral("StatusPanel1")), "Freq less than 1800, input ignored");
    }
    EXPECT_EQ(heard("FT0;"), off) << "split was left";
    program.Key(QStringLiteral("Ctrl+Alt+S"));
    EXPECT_TRUE(heardMore("FT0;", off)) << tail();

    EXPECT_TRUE(rig.IsRunning());
    ASSERT_TRUE(program.Signal(SIGTERM, 30000));
}

}  // namespace
