// From a keystroke in the call field to the call's colour being set, on a CQ WW log of
// 10,000 contacts: the change chain of the call field (dupe test included) and the schedule
// tick that applies the multiplier colour. Each iteration is one keystroke, a letter typed
// or taken back. Also one radio event (the window's RadioInterrupt) on the same log. The median of the repetitions is the figure to quote:
//
//     ./build/bin/bench_entry --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// TOVO_BENCH_CONTACTS=100000 fills the log with that many contacts instead.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "bench/support/random_log.h"
#include "bench/support/started_program.h"
#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "app/program_startup.h"
#include "station/scheduler.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "logdb/contact.h"
#include "logdb/country_file.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace {

EntryWindow* gWindow = nullptr;

using BenchSupport::FillLog;
using BenchSupport::kBands;
using BenchSupport::kPrefixes;

// Arg: the call in the field before the measured keystrokes (its last letter is typed and
// taken back in turn).
void KeystrokeToColour(benchmark::State& state) {
    static const char* const calls[] = {"DL1DUP", "K1ABC", "ZL1AB"};  // dupe, worked, new mults
    const QString call = calls[state.range(0)];
    gWindow->CallSign->setText(call);
    // The chain really ran: the dupe is grey, the new country coloured as a multiplier.
    QTest::keyClick(gWindow->CallSign, state.range(0) == 0 ? 'E' : 'D');
    gScheduler->TimerPop();
    const QColor first = gWindow->CallColor();
    if ((state.range(0) == 0 && first != gColorGrayText) ||
        (state.range(0) == 2 && first != gColorRed && first != gColorGreen))
        state.SkipWithError("the call was not coloured");
    QTest::keyClick(gWindow->CallSign, Qt::Key_Backspace);
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            QTest::keyClick(gWindow->CallSign, Qt::Key_Backspace);
        else
            QTest::keyClick(gWindow->CallSign, state.range(0) == 0 ? 'E' : 'D');
        typed = !typed;
        gScheduler->TimerPop();
        benchmark::DoNotOptimize(gWindow->CallColor());
    }
    state.SetLabel(call.toStdString());
}
BENCHMARK(KeystrokeToColour)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One radio event in S&P with a call in the field: the radio steps 0.1 kHz up and down within
// the tuning tolerance, so the window keeps its call and does the whole of RadioInterrupt.
void RadioEvent(benchmark::State& state) {
    const auto radio = gStation->leftradio();
    gWindow->RunBox->setChecked(false);
    radio->SetFrequency(14025, false, false, false, true);
    gWindow->CallSign->setText(QStringLiteral("K1ABC"));
    bool up = false;
    for (auto _ : state) {
        up = !up;
        radio->SetFrequency(up ? 14025.1 : 14025, false, false, false, true);
    }
    if (gWindow->CallSign->text() != QLatin1String("K1ABC")) state.SkipWithError("the call was wiped");
}
BENCHMARK(RadioEvent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunOnStartedProgram(argc, argv, [](EntryWindow* window) {
        gWindow = window;
        const int contacts = qEnvironmentVariableIntValue("TOVO_BENCH_CONTACTS");
        FillLog(contacts > 0 ? contacts : 10000);
    });
}
