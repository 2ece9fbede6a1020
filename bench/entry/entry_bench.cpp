// From a keystroke in the call field to the call's colour being set, on a CQ WW log of
// 10,000 contacts: the change chain of the call field (dupe test included) and the schedule
// tick that applies the multiplier colour. Each iteration is one keystroke, a letter typed
// or taken back. The median of the repetitions is the figure to quote:
//
//     ./build/bin/bench_entry --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "contest/contest.h"
#include "contest/contest_instance.h"
#include "core/band_plan.h"
#include "core/globals.h"
#include "core/program_startup.h"
#include "core/scheduler.h"
#include "core/station.h"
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

const char* const kPrefixes[] = {"DL", "I", "K", "W", "VE", "UA", "VK", "BY", "VU", "N", "G", "F", "EA", "JA", "PY"};
const double kBands[] = {1810, 3510, 7010, 14010, 21010, 28010};

void FillLog(int contacts) {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto& db = *DBInterface::gLogDatabase;
    const int contestNr = gStation->CurrentContestInstance()->ContestNR();
    DBInterface::OneTransaction(db, [&] {
        for (int i = 0; i < contacts; ++i) {
            const QString prefix = kPrefixes[pick(15)];
            const double kHz = kBands[pick(6)];
            db.Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, "
                       "Exchange1) values (datetime('2024-01-01 00:00:00', ? || ' seconds'), ?, ?, ?, 'CW', ?, ?, ?, "
                       "1, '')",
                       {QString::number(i * 20), prefix + QString::number(pick(10)) + QString("A%1").arg(i), kHz,
                        TovoLoggerCommon::BandFromFreq(kHz), prefix, 1 + pick(40), contestNr});
        }
    });
    // A known dupe on 20 m.
    db.Execute("insert into ZUZOR (TS, Call, Freq, Band, Mode, CountryPrefix, ZN, ContestNR, Points, Exchange1) "
               "values ('2024-01-02 00:00:00', 'DL1DUPE', 14025, 14, 'CW', 'DL', 14, ?, 1, '')",
               {contestNr});
}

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TOVO_TESTING", "1");  // message boxes are recorded, never shown
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    QDir::setCurrent(dir.path());
    Platform::MsgBoxRecorder::SetRecording(true);

    EntryWindowStart::Install();
    if (!SharedCode::Main()) return 1;
    gWindow = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    if (!gWindow) return 1;
    gStation->leftradio()->SetVFOAFrequency(14025);
    gStation->leftradio()->SetMode("CW");
    gStation->ContestChanged("CQWWCW", 0);
    CountryFile::ImportInto(*DBInterface::gLogDatabase, Platform::DataPath("wl_cty.dat"));
    FillLog(10000);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedCode::EndProgram();
    return 0;
}
